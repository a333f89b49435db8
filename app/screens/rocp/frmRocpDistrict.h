#pragma once
// frmRocpDistrict: the "ROC/P ADA" screen (table RocpDistrict, form 94): one row per ROC/P and
// member school district or county office for the LEA and period, the estimated ROC/P ADA
// allocated to it. It has no edit check: every save records the check as passed, with no
// errors and no warnings. No window of the program opens it; it works once a caller does.

#include "app/screens/common/MultiRowScreen.h"

namespace app {

class ctlRocpDistrict_1;

class frmRocpDistrict : public MultiRowScreen {
  public:
    explicit frmRocpDistrict(ScreenContext context, QWidget* parent = nullptr);

    static EntryScreenSpec Spec();
    ctlRocpDistrict_1* ctlRocpDistrict_11() const;

  protected:
    Statement LoadQuery() const override;
    void SetNewRowKeys(ado::Recordset& rs) override;
    std::vector<std::string> RowKeyColumns() const override;
    void SetNewRowNames(ado::Recordset& rs) override;
};

}  // namespace app
