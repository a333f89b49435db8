/*
 * Hands out one static instance, built at the first call and shared by every caller.
 */
#include "app/status/StatusFlags.h"

namespace app {

StatusFlags& statusFlags() {
    static StatusFlags flags;
    return flags;
}

}  // namespace app
