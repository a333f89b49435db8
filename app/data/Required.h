#pragma once
// The object behind a reference that an earlier step should have set; Err 91 when that step
// failed and was ignored, so the next step reports instead of crashing.

#include <memory>

#include "vb/Err.h"

namespace app {

template <class T>
T& required(const std::shared_ptr<T>& p) {
    if (!p) throw vb::Err(vb::errnum::ObjectNotSet);
    return *p;
}

template <class T>
T& required(const std::unique_ptr<T>& p) {
    if (!p) throw vb::Err(vb::errnum::ObjectNotSet);
    return *p;
}

}  // namespace app
