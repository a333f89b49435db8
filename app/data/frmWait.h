#pragma once
// frmWait: the program's one wait window, a one-line notice ("Please wait...") shown without an
// owner while the program works. ShowWaitMsg shows and hides it.

#include <string>

#include "forms/Form.h"

namespace forms {
class Label;
}

namespace app {

class frmWait : public forms::Form {
  public:
    // The one wait window, made on first use.
    static frmWait& Instance();
    // The wait window when one was made, else nullptr.
    static frmWait* Existing();

    forms::Label* lblMsg = nullptr;

  private:
    frmWait();
};

// A notice of at least one character: shows it in the wait window (a second call only changes
// the notice) and lets the window paint before the caller goes on. An empty notice unloads the
// window and gives every window its default mouse pointer again. Never fails its caller.
void ShowWaitMsg(const std::string& notice);

}  // namespace app
