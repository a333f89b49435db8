/*
 * Holds the navigation values in one static object, built on first use.
 */
#include "app/navigation/NavigationState.h"

namespace app {

NavigationState& navigationState() {
    static NavigationState state;
    return state;
}

void resetNavigationState() {
    navigationState() = NavigationState{};
}

}  // namespace app
