#pragma once
// The busy spell of a window is the platform's (forms/Scoped.h): the window disabled and, if
// asked, the hourglass on for the guard's lifetime, and on every way out the enabled state and
// the pointer it found given back.

#include "forms/Scoped.h"

namespace app {

using forms::BusySpell;

}  // namespace app
