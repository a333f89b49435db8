/*
 * Holds one borrowed pointer for the whole program; installing returns the old one, so a caller
 * can put it back.
 */
#include "app/status/MainWindowLink.h"

namespace app {

namespace {
MainWindowLink* installed = nullptr;
}

MainWindowLink* mainWindowLink() {
    return installed;
}

MainWindowLink* setMainWindowLink(MainWindowLink* link) {
    MainWindowLink* previous = installed;
    installed = link;
    return previous;
}

}  // namespace app
