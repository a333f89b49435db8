#pragma once
// ctlSeCostPool_1: the page of the extraordinary cost pool screen, one claim: six lines that show
// the nonpublic school (set by the screen, never typed), the student's birth and placement dates,
// the student id and two amounts. The threshold box is open only for a necessary small SELPA.

#include <QString>

#include "forms/entry/EntryPage.h"

namespace app {

// The school of a claim.
struct Provider {
    QString name, address, city, state, zip, code;
};

class ctlSeCostPool_1 : public forms::entry::EntryPage {
  public:
    explicit ctlSeCostPool_1(QWidget* parent = nullptr);

    static forms::entry::PageSpec Spec();

    void showProvider(const Provider& p);
    Provider shownProvider() const;
    // True opens the threshold box (window colour), false closes it (grey); its value stays.
    void txtThreSmallSELPA_Enable(bool on);
};

}  // namespace app
