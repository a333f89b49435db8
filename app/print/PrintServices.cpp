#include "app/print/PrintServices.h"

#include "app/data/modValidationCalculation.h"
#include "app/print/modMain.h"
#include "app/print/rptErrorLog.h"
#include "app/screens/common/ScreenPrint.h"

namespace app {

void InstallPrintServices() {
    setErrorLogReportPresenter(ShowErrorLogReport);
    setScreenPrintHandler([](clsGlobalParam& gp, const std::string& formName, bool flag) {
        std::string table = formName;
        mPrintForm(gp, table, flag);
    });
}

}  // namespace app
