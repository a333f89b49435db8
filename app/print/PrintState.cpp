#include "app/print/PrintState.h"

namespace app {

PrintEngineState& printState() {
    static PrintEngineState state;
    return state;
}

}  // namespace app
