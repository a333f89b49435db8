#pragma once
// A machine whose every core is busy: one process per core spinning until the object ends (or
// the test process dies, which ends them with it). A desktop test instantiated as "UnderLoad/"
// runs with it (DesktopWalk), alone (test_gui's SERIAL setting), so that the program's windows,
// the window manager and the X server all wait for a core as on a clerk's loaded machine.

#include <sys/types.h>

#include <vector>

namespace gui {

class BusyCores {
  public:
    BusyCores();
    ~BusyCores();
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    size_t count() const { return spinners_.size(); }

  private:
    std::vector<pid_t> spinners_;
};

// Whether the running test is one instantiated to run under load.
bool runningUnderLoad();

}  // namespace gui
