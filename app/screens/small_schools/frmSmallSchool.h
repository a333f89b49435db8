#pragma once
// frmBRL_SD_NSCHS_ADA, frmBRL_SD_NSES_ADA and frmBRL_SD_NSHS_ADA: the necessary small school
// screens (forms 110, 111, 112), one window configured by its SmallSchoolKind. One row per
// school of the district for the year and period, on the entry flow with the record list: Add
// New through the school picker, Save with the FTE and ADA warnings (advice only) and, for the
// continuation schools, the approval date checks (which refuse the save), Check/Save once the
// district attendance screen has passed its edit check and, for elementary and high schools,
// while the district's ADA is within the 2501 exception. No calculation runs.

#include <functional>

#include "app/screens/common/MultiRowScreen.h"
#include "app/screens/small_schools/SmallSchoolKinds.h"
#include "app/screens/small_schools/frmBRL_SD_NSES_ADA_NewRec.h"

namespace app {

class frmSmallSchool : public MultiRowScreen {
  public:
    frmSmallSchool(const SmallSchoolKind& kind, ScreenContext context, QWidget* parent = nullptr);

    static EntryScreenSpec Spec(const SmallSchoolKind& kind);
    const SmallSchoolKind& kind() const { return kind_; }
    SmallSchoolPage* schoolPage() const;

    // The school picker (frmBRL_SD_NSES_ADA_NewRec by default).
    std::function<SchoolPick(const clsGlobalParam& gp)> pickSchool;
    // The district's elementary plus high school ADA for the 2501 rule (districtAdaTotal by
    // default).
    std::function<double(const clsGlobalParam& gp)> districtAda;

  protected:
    Statement LoadQuery() const override;
    std::vector<std::string> RowKeyColumns() const override;
    void KeysShown(const std::vector<QString>& keys) override;
    bool ChooseNewRow() override;
    void SetNewRowNames(ado::Recordset& rs) override;
    bool SaveAllowed() override;
    bool CheckPrerequisite() override;

  private:
    const SmallSchoolKind& kind_;
    int32_t newSchool_ = 0;
};

// Why the district attendance screen (form 21) keeps Check/Save from running: no attendance row
// of the district, or an edit check not passed since its last change; "" when it has passed.
QString districtAttendanceRefusal(const clsGlobalParam& gp);
// Why Check/Save stops after its save ("" when the edit check may run): the district attendance
// prerequisite, then, for the kinds with the rule, the district ADA of a district that carries
// the 2501 exception (0 < ADA < 2501).
QString checkSaveRefusal(const SmallSchoolKind& kind, const clsGlobalParam& gp,
                         const std::function<double(const clsGlobalParam&)>& districtAda);
// Whether the district's open directory row of the year carries the 2501 ADA exception.
bool districtHasAdaException(const clsGlobalParam& gp);
// The district's elementary and high school ADA of its attendance row (0 without one).
double districtAdaTotal(const clsGlobalParam& gp);

// The approval date check of the continuation schools: "" and the date in the box's form
// ("07/01/2004") in `normalized`, or the refusal's message.
QString approvalDateRefusal(const QString& boxText, int32_t reportYear, QString* normalized);

void OpenBRL_SD_NSCHS_ADA(ScreenContext context, QWidget* owner);
void OpenBRL_SD_NSES_ADA(ScreenContext context, QWidget* owner);
void OpenBRL_SD_NSHS_ADA(ScreenContext context, QWidget* owner);

}  // namespace app
