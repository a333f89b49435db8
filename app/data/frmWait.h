#pragma once
// frmWait: the program's one wait window, a one-line notice ("Please wait...") shown without an
// owner while the program works. ShowWaitMsg shows and hides it.

#include <memory>
#include <optional>
#include <string>

#include <QObject>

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

// While one lives, a wait for the print system that the clerk sees once it has lasted
// kPrintSystemSlowMs: the notice up then says kPrintSystemWait (a notice that tells the jobs a
// print waits for says the print system answered, and stays), or one of its own shows when none
// is up (Printer Setup's question); as it ends, the notice up says again what it said before, or
// its own goes. Its timer is heard while the windows repaint (forms::waitWithoutInput).
class PrintSystemWait {
  public:
    PrintSystemWait();
    ~PrintSystemWait();
    PrintSystemWait(const PrintSystemWait&) = delete;
    PrintSystemWait& operator=(const PrintSystemWait&) = delete;

  private:
    std::unique_ptr<QObject> timer_;
    std::optional<std::string> before_;  // what the notice said when it said the wait ("": none)
};
inline constexpr int kPrintSystemSlowMs = 1000;
inline constexpr const char* kPrintSystemWait = "Waiting for the print system";

// A notice of at least one character: shows it in the wait window (a second call only changes
// the notice) and lets the window paint before the caller goes on. An empty notice unloads the
// window and gives every window its default mouse pointer again. Never fails its caller.
void ShowWaitMsg(const std::string& notice);

}  // namespace app
