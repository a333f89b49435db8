#pragma once
// The desktop this test program runs its windows on, and the journal of the boxes it shows
// (forms/UiJournal.h), both set up by the test main
// (tests/support/TestMain.cpp) in a program registered with DESKTOP.
#include <QString>

#include "gui/harness/Desktop.h"

namespace gui {

extern Desktop* ownDesktop;
extern QString ownJournal;

}  // namespace gui
