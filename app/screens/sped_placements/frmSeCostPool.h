#pragma once
// frmSeCostPool: the extraordinary cost pool screen (table SeCostPool, form 100) on which a SELPA
// keeps one claim per student placed in a nonpublic school: the record list, Add New through the
// provider choice, Save, Check/Save, Delete, Cancel, Print, Note and Help of the entry flow. A
// claim needs two real dates and a student id that no other claim of the LEA and period has.

#include <functional>

#include "app/screens/common/MultiRowScreen.h"
#include "app/screens/sped_placements/ctlSeCostPool_1.h"
#include "app/screens/sped_placements/frmProviderChoice.h"

namespace app {

class frmSeCostPool : public MultiRowScreen {
  public:
    // The date test of a claim: "mm/dd/yyyy" naming a real day; the empty mask and 02/30/2004 fail.
    static bool CheckDateBox(const QString& text);
    explicit frmSeCostPool(ScreenContext context, QWidget* parent = nullptr);

    static EntryScreenSpec Spec();
    ctlSeCostPool_1* ctlSeCostPool_11() const;
    bool NecessarySmallSelpa() const { return necessarySmall_; }

    // The provider choice of Add New, given the screen's table.
    std::function<ProviderChoice(const std::string& table)> providerDialog;

  protected:
    Statement LoadQuery() const override;
    bool SaveAllowed() override;
    bool ChooseNewRow() override;
    void NewRowChosen(const NewRecordResult& chosen) override;
    void SetNewRowKeys(ado::Recordset& rs) override;
    void RowShown() override;
    void Cancelled() override;

  private:
    bool necessarySmall_ = false;
    ProviderChoice pending_;
};


void OpenSeCostPool(ScreenContext context, QWidget* owner);

}  // namespace app
