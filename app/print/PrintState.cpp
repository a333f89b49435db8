#include "app/print/PrintState.h"

#include "app/data/frmWait.h"

namespace app {

PrintEngineState& printState() {
    static PrintEngineState state;
    return state;
}

void PrintEngineState::resetRun() {
    PrintRunActive = 0;
    PrintRunLog.clear();
    PrintCaller.clear();
    blankRun = BlankRun::None;
    BlankWithoutLea = 0;
}

PrintRunScope::PrintRunScope() {
    printState().resetRun();
}

PrintRunScope::~PrintRunScope() {
    printState().resetRun();
    ShowWaitMsg("");
}

}  // namespace app
