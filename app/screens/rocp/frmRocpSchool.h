#pragma once
// frmRocpSchool: the "Small High School ROC/P ADA" screen (table RocpSchool, forms 95 for a
// school district, 96 for a county office): one row per ROC/P, member district and small high
// school for the LEA and period, lines, stored as entered. Check/Save first requires
// the LEA's own attendance screen (form 21 for a district, 26 for a county office) to have passed
// its edit check since its last change.

#include "app/screens/common/MultiRowScreen.h"

namespace app {

class ctlRocpSchool_1;

class frmRocpSchool : public MultiRowScreen {
  public:
    explicit frmRocpSchool(ScreenContext context, QWidget* parent = nullptr);

    static EntryScreenSpec Spec();
    ctlRocpSchool_1* ctlRocpSchool_11() const;
    // Cancel, then back on a row the focus on A-1.
    void cmdCancel_Click() override;

    // The estimated annual ROC/P ADA (line B-1) of the LEA for a ROC/P in the period; 0 when
    // there is none or it cannot be read.
    double getEstAnnualROCPAda(const QString& rop) const;
    // The certificate number over the screen's rows and the LEA's estimated annual ADA rows.
    int32_t getRocpSmallGroupCertKey();

  protected:
    Statement LoadQuery() const override;
    std::vector<std::string> RowKeyColumns() const override;
    std::vector<int32_t> ChosenKeys(const NewRecordResult& chosen) const override;
    void SetNewRowNames(ado::Recordset& rs) override;
    bool CheckPrerequisite() override;
    ParamCollectionPtr CheckParameters() override;
};

// The refusal of the attendance prerequisite for the record's user group, LEA and period, or ""
// when the check may run (no prerequisite for the group, or an attendance form with rows that
// passed its last edit check; formCheckState, FormsStatus.h).
QString attendanceRefusal(const clsGlobalParam& gp);

void OpenRocpSchool(ScreenContext context, QWidget* owner);

}  // namespace app
