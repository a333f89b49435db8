#include "app/navigation/ScreenWindows.h"

#include "app/screens/charter_basicaid/frmCS_BA.h"
#include "app/screens/class_size/frmBRL_SD_CSP_NEW.h"
#include "app/screens/coe_residence/ResidenceScreens.h"
#include "app/screens/district_attendance/frmATT_SD.h"
#include "app/screens/residence_attendance/ResidenceAttendanceScreen.h"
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
        {"BRL_SD_CSP_NEW", &OpenBRL_SD_CSP_NEW},
        // The necessary small school screens.
        {"BRL_SD_NSCHS_ADA", &OpenBRL_SD_NSCHS_ADA},
        {"BRL_SD_NSES_ADA", &OpenBRL_SD_NSES_ADA},
        {"BRL_SD_NSHS_ADA", &OpenBRL_SD_NSHS_ADA},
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
