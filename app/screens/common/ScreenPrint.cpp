/*
 * Keeps one program-wide print handler and sends print requests to it, or shows a message when
 * none is installed.
 */
#include "app/screens/common/ScreenPrint.h"

#include "forms/Presenter.h"

namespace app {

namespace {

ScreenPrintHandler& handler() {
    // A function-local static is built on first use, so installing works even during static
    // initialisation.
    static ScreenPrintHandler h;
    return h;
}

}  // namespace

ScreenPrintHandler setScreenPrintHandler(ScreenPrintHandler h) {
    ScreenPrintHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

void printScreenReport(clsGlobalParam& gp, const std::string& formName, bool flag) {
    if (handler()) {
        handler()(gp, formName, flag);
        return;
    }
    forms::MsgBox(QStringLiteral("No report available"), forms::vbInformation);
}

}  // namespace app
