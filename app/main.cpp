// rollwerk405: the program's process.

#include "app/print/PrintServices.h"
#include "app/shell/Forecasting.h"
#include "app/shell/Main.h"
#include "app/shell/frmLogon.h"
#include "forms/Application.h"
#include "forms/DesignFont.h"
#include "forms/Form.h"
#include "forms/UiJournal.h"

int main(int argc, char** argv) {
    forms::Application application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("4.0.5"));
    forms::useDesignFont();
    forms::startUiJournal();

    app::installForecastingSwitch();
    app::InstallPrintServices();
    app::StartOptions options;
    options.showLogon = [] {
        auto* logon = new app::frmLogon;
        logon->Show(forms::vbModal);
    };
    if (app::Main(options) != app::StartResult::Ran) return 0;

    // The program lives on while one of its windows is loaded (the main window after a logon,
    // the contact window after New User); closing the last one ends it.
    int code = 0;
    if (app::AnyProgramWindowVisible()) code = QApplication::exec();
    app::CleanUpBeforeExit();
    return code;
}
