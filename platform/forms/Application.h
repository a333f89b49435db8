#pragma once
// The program's application object, and with it the event boundary of every window: an error
// that an event handler lets out (a click, a key, a timer, a queued call) never unwinds through
// the toolkit, which would end the program. It is logged with the program's other diagnostics
// (category "rollwerk.events", on the error output: window, control, event, error number and
// text) and shown in the "Exception" dialog through the central error handler, named after the
// window and the control that got the event, offering Abort and Ignore (no event can be run
// again); the program goes on with the next event (Abort ends it, as everywhere).

#include <QApplication>
#include <functional>

#include "vb/Err.h"

namespace forms {

class Application : public QApplication {
  public:
    // Also turns off the toolkit's cache of style pixmaps (see Application.cpp: with a window's
    // own palettes it only grew).
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// What the boundary does with an error that reached it: the central handler is asked, with the
// receiver's window as module and "<control>_<event>" as procedure.
void reportAtEventBoundary(QObject* receiver, const QEvent* event, const vb::Err& err);

// The program's nested wait that takes none of the clerk's input: the events go through
// meanwhile (paints, timers, queued calls, the window system's), the clerk's keys and clicks wait
// for the program to wait for input again, and so do the keys held for a window
// (focus::InputHeldOff). It returns once `done` says so, asked after each event it lets through
// (a call queued from another thread wakes it), or once `ms` have passed: 0 lets the events
// pending now through once, a negative bound waits for `done` alone. DoEvents, a print system's
// spell, a wait for a window's first exposure, the keyring's answer and the second of a command's
// pause are all this wait.
void waitWithoutInput(int ms, const std::function<bool()>& done = {});

}  // namespace forms
