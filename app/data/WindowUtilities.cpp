#include "app/data/WindowUtilities.h"

#include <chrono>
#include <thread>

#include <QApplication>

#include "forms/Application.h"
#include "forms/Screen.h"
#include "forms/focus/PageFocus.h"
#include "vb/Procedure.h"
#include "win/Printers.h"

namespace app {
namespace {

constexpr char kModule[] = "Utilities";
constexpr int kEnterKey = 13;

}  // namespace

void ScreenMouseEnabled(bool enabled) {
    vb::Procedure proc(kModule, "ScreenMouseEnabled");
    proc.step(
        [&] { forms::setScreenMousePointer(enabled ? forms::vbDefault : forms::vbHourglass); });
}

void Time_Process() {
    constexpr int kWaitMs = 1001;  // "more than one second"
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMs));
        return;
    }
    // The clerk's input waits until the command is over, as in DoEvents.
    forms::waitWithoutInput(kWaitMs);
}

void MySendKey(int16_t KeyAscii) {
    vb::Procedure proc(kModule, "MySendKey");
    proc.step([&] {
        if (KeyAscii == kEnterKey) forms::focus::enterAsTab(QApplication::focusWidget());
    });
}

void MySendKeyForm() {
    vb::Procedure proc(kModule, "MySendKeyForm");
    proc.step([&] { forms::focus::enterAsTab(QApplication::focusWidget()); });
}

void ShowPrinterSetup() {
    vb::Procedure proc("modMain", "ShowPrinterSetup");
    // Without a print system that has a printer to offer, the dialog says why instead of opening
    // (report::PrinterSetupDialog).
    proc.step([&] { win::ShowPrinterSetup(QApplication::activeWindow()); });
}

}  // namespace app
