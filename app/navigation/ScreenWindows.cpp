#include "app/navigation/ScreenWindows.h"

#include "app/screens/charter_basicaid/frmCS_BA.h"
#include "app/screens/charter_bg_coe/frmAttCsBgCoe.h"
#include "app/screens/charter_block_grant/frmATT_CS_BG_U.h"
#include "app/screens/class_size/frmBRL_SD_CSP_NEW.h"
#include "app/screens/charter_rl/frmATT_CS_RL.h"
#include "app/screens/charter_county_program/frmSciCs.h"
#include "app/screens/coe_residence/ResidenceScreens.h"
#include "app/screens/district_attendance/frmATT_SD.h"
#include "app/screens/programs/frmEDS_CS.h"
#include "app/screens/programs/frmGate.h"
#include "app/screens/programs/frmHighRiskYouth.h"
#include "app/screens/programs/frmSE_SDCOE_ROCPH.h"
#include "app/screens/infant_funding/frmInfantFunding.h"
#include "app/screens/residence_attendance/ResidenceAttendanceScreen.h"
#include "app/screens/rocp/frmRocpSchool.h"
#include "app/screens/small_school_funding/frmFEFHFundingModel.h"
#include "app/screens/sped_placements/frmSeCostPool.h"
#include "app/screens/small_schools/frmSmallSchool.h"

namespace app {

std::vector<ScreenWindow>& screenWindows() {
    static std::vector<ScreenWindow> windows = {
        {"ATT_SD", &OpenATT_SD},
        {"CS_BA", &OpenCS_BA},
        // The attendance screens by district of residence.
        {"ATT_SD_BS", &OpenATT_SD_BS},
        {"ATT_SD_SUPP", &OpenATT_SD_SUPP},
        {"ATTCOECCSE", &OpenAttCoeCcSe},
        {"ATTCOECHCCSE", &OpenAttCoeCHCcSe},
        // The special-education placement screens.
        {"SECOSTPOOL", &OpenSeCostPool},
        // The charter block grant attendance screen.
        {"ATT_CS_BG_U", &OpenATT_CS_BG_U},
        // The county office charter block grant screen.
        {"ATTCSBGCOE", &OpenAttCsBgCoe},
        // The ROC/P small high school screen, ROC/P special education, charter additional
        // funding.
        {"ROCPSCHOOL", &OpenRocpSchool},
        {"SE_SDCOE_ROCPH", &OpenSE_SDCOE_ROCPH},
        {"EDS_CS", &OpenEDS_CS},
        // The infant funding screen.
        {"INFANTFUNDING", &OpenInfantFunding},
        {"BRL_SD_CSP_NEW", &OpenBRL_SD_CSP_NEW},
        // The necessary small school screens.
        {"BRL_SD_NSCHS_ADA", &OpenBRL_SD_NSCHS_ADA},
        {"BRL_SD_NSES_ADA", &OpenBRL_SD_NSES_ADA},
        {"BRL_SD_NSHS_ADA", &OpenBRL_SD_NSHS_ADA},
        // The charter revenue-limit attendance screen.
        {"ATT_CS_RL", &OpenATT_CS_RL},
        // The charter county-program attendance screen.
        {"SCICS", &OpenSciCs},
        // GATE participation, high-risk youth, and the small-school funding model dialog.
        {"GATE", &OpenGate},
        {"HIGHRISKYOUTH", &OpenHighRiskYouth},
        {"SMALL SCHOOL FUNDING MODEL",
         [](ScreenContext context, QWidget* owner) { OpenFundingModel(context.param, owner); }},
    };
    return windows;
}

const ScreenOpener* findScreenWindow(const std::string& code) {
    for (const ScreenWindow& w : screenWindows()) {
        if (code == w.code) return &w.open;
    }
    return nullptr;
}

}  // namespace app
