#pragma once
// frmSeNpsLci: the NPS/LCI placement screen (table SeNpsLci, form 101) on which a SELPA keeps its
// placements of pupils of licensed children's institutions with nonpublic schools (NPS) or
// agencies (NPA). The user first picks the provider type; the record list then holds that type's
// placements, Add New takes a provider and an LCI from the provider choice, and Save, Delete,
// Cancel, Report, Summary, Note and Help are the entry flow's. The status row counts and
// certifies the placements of both types. There is no edit check for the table: Check/Save saves
// and says so, recording no check. Copy Data looks for the previous period's placements and says
// what it found; it copies nothing. No menu opens the screen.

#include <cstdint>
#include <functional>

#include "app/screens/common/MultiRowScreen.h"
#include "app/screens/sped_placements/ctlSeNpsLci_1.h"
#include "app/screens/sped_placements/frmProviderChoice.h"

namespace forms {
class ComboBox;
class Label;
}  // namespace forms

namespace app {

class frmSeNpsLci : public MultiRowScreen {
  public:
    explicit frmSeNpsLci(ScreenContext context, QWidget* parent = nullptr);

    static EntryScreenSpec Spec();
    ctlSeNpsLci_1* ctlSeNpsLci_11() const;
    // The provider type chosen: 0 NPS, 1 NPA, -1 before the first choice.
    int16_t NpsNpaType() const { return type_; }

    // The Type list ("NPS", "NPA"), nothing chosen when the window opens. It is closed while the
    // page holds an unsaved edit or a new placement waits to be saved.
    forms::Label* lblCaption = nullptr;
    forms::ComboBox* cboType = nullptr;

    void cboType_Click();
    void mnu_Report_Click();
    void mnu_Summary_Click();
    void mnu_Copy_Click();

    // The provider choice of Add New, given the provider type.
    std::function<ProviderChoice(int16_t type)> providerDialog;

  protected:
    Statement LoadQuery() const override;
    bool ChooseNewRow() override;
    void NewRowChosen(const NewRecordResult& chosen) override;
    void SetNewRowKeys(ado::Recordset& rs) override;
    void RowShown() override;
    void Edited() override;
    void Cancelled() override;
    bool CheckPrerequisite() override;
    ado::RecordsetPtr StatusRows(const ado::RecordsetPtr& shown) override;
    forms::entry::LeaFacts PageFacts(const forms::entry::EntryPage& page) const override;
    void ActivationNotice() override;
    void Form_Activate() override;

  private:
    void buildTypeList();
    void buildMenus();

    int16_t type_ = -1;
    ProviderChoice pending_;
};

}  // namespace app
