#pragma once
// The error number a call raises.

#include "vb/Err.h"

namespace rwtest {

// The Number of the vb::Err that `f` raises, 0 when it raises none.
template <class F>
long errNumber(F&& f) {
    try {
        f();
    } catch (const vb::Err& e) {
        return e.Number;
    }
    return 0;
}

}  // namespace rwtest
