#pragma once
// ctlSeNpsLci_1: the page of the NPS/LCI placement screen, one placement: lines show the
// provider's name and code and the LCI's name, address and license (set by the screen, never
// typed), A-9 to A-12 take the ADA, tuition costs, pupil count and related costs. The two boxes
// tagged "C" (ADA, tuition) are an NPS's only: open for the type NPS, closed for NPA.

#include <QString>
#include <cstdint>

#include "app/screens/sped_placements/ctlSeCostPool_1.h"
#include "forms/entry/EntryPage.h"

namespace app {

class ctlSeNpsLci_1 : public forms::entry::EntryPage {
  public:
    // The provider type in the facts SetLEAType is given: 0 NPS, 1 NPA (any other value, or
    // none, leaves the "C" boxes as they are).
    static constexpr const char* kTypeFlag = "NpsNpaType";

    explicit ctlSeNpsLci_1(QWidget* parent = nullptr);

    static forms::entry::PageSpec Spec();

    // The eight value lines by member name (NpsName, NpsCode, LCIName, LCIAddress, LCICity,
    // LCIState, LCIZipCode, LCILicense): the label's caption, shown unchanged; "" for a name the
    // page does not have.
    QString Text(const QString& member) const;
    void setText(const QString& member, const QString& text);
    // All eight at once: the provider's name and code, the LCI's name, address lines and license
    // (its `code`); empty providers empty the lines.
    void showPlacement(const Provider& provider, const Provider& lci);

    // Lines name the provider by type: "NPS ..." for 0, "NPA ..." for any other.
    void SetCaptions(int16_t type);
};

}  // namespace app
