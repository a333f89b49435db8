#include "app/print/PrintServices.h"

#include "app/data/clsGlobalParam.h"
#include "app/data/modValidationCalculation.h"
#include "app/print/EntryPrint.h"
#include "app/print/PrintState.h"
#include "app/print/SmallSchoolPrints.h"
#include "app/print/modMain.h"
#include "app/print/rptErrorLog.h"
#include "app/screens/common/ScreenPrint.h"
#include "report/Printing.h"
#include "vb/Strings.h"

namespace app {

namespace {

// The necessary small school screens preview their district's summary of those schools, as a
// print from a screen does; false for every other screen.
bool printSmallSchoolSummary(const clsGlobalParam& gp, const std::string& formName) {
    const std::string code = vb::UCase(formName);
    void (*print)(int32_t) = code == "BRL_SD_NSES_ADA"    ? &PrintNsesReport
                             : code == "BRL_SD_NSHS_ADA"  ? &PrintNshsReport
                             : code == "BRL_SD_NSCHS_ADA" ? &PrintNschsReport
                                                          : nullptr;
    if (!print) return false;
    printState().PrintCaller = "FORM";
    print(gp.DistrictID);
    printState().PrintCaller.clear();
    return true;
}

}  // namespace

void InstallPrintServices() {
    setErrorLogReportPresenter(ShowErrorLogReport);
    setScreenPrintHandler([](clsGlobalParam& gp, const std::string& formName, bool flag) {
        if (printSmallSchoolSummary(gp, formName)) return;
        std::string table = formName;
        mPrintForm(gp, table, flag);
    });
    // A print from a report's preview waits under the notice a print run shows.
    report::setDialogPrintWait([] { return std::make_shared<PrintWaitNotice>("Printing Report"); });
    report::setJobWaitNotice(ShowPrintJobWait);
}

void RunPrinterSetupDialog(QWidget* parent, const win::PrintDialogParts& parts) {
    report::PrinterSetupDialog(parent, parts,
                               [] { return std::make_shared<PrintWaitNotice>(kPrintSystemWait); });
}

}  // namespace app
