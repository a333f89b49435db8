#pragma once
// frmCS_BA: the basic aid supplement charter school screen (table CS_BA, form 50): one row per
// district of residence of the charter school's pupils, six ADA lines on one page, stored as
// entered. Check/Save first requires the school's block grant attendance (form 45) to have
// passed its own edit check since its last change, unless the logon district is exempt.

#include "app/screens/common/MultiRowScreen.h"

namespace app {

class ctlCS_BA_1;

class frmCS_BA : public MultiRowScreen {
  public:
    explicit frmCS_BA(ScreenContext context, QWidget* parent = nullptr);

    static EntryScreenSpec Spec();
    ctlCS_BA_1* ctlCS_BA_11() const;
    // The district type as the checks read it ("UNIF" taken as "UNIFIED").
    const std::string& DistrictType() const { return districtType_; }

  protected:
    bool CheckPrerequisite() override;
    ParamCollectionPtr CheckParameters() override;

  private:
    std::string districtType_;
};

// The logon district that files without the block grant prerequisite.
constexpr int32_t kExemptLogonDistrict = 67041;

// The refusal text of the block grant prerequisite for the LEA and period, or "" when the check
// may run.
QString blockGrantRefusal(const clsGlobalParam& gp, const std::string& districtType);

void OpenCS_BA(ScreenContext context, QWidget* owner);

}  // namespace app
