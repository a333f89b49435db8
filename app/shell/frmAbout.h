#pragma once
// frmAbout: the product title, fiscal year, version and issuing department; System Info launches
// the system information program where the machine names one.

#include <cstdint>
#include <string>

#include "forms/Form.h"

namespace forms {
class CommandButton;
class Label;
class PictureBox;
}  // namespace forms

namespace app {

// The registry root of the machine's own values.
inline constexpr int32_t kHKeyLocalMachine = static_cast<int32_t>(0x80000002u);

class frmAbout : public forms::Form {
  public:
    explicit frmAbout(QWidget* parent = nullptr);

    // The About box the entry screens show (the main window makes a new one each time).
    static frmAbout& Shared();

    forms::PictureBox* Picture3 = nullptr;
    forms::Label* lblSplashName = nullptr;
    forms::Label* lblVersion = nullptr;
    forms::Label* Label1 = nullptr;
    forms::Label* Label6 = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdSysInfo = nullptr;

    // Launches the program that the machine's values "PATH" of SOFTWARE\Microsoft\Shared
    // Tools\MSINFO or "MSINFO" of SOFTWARE\Microsoft\Shared Tools Location (a folder holding
    // MSINFO32.EXE) name; otherwise says "System information is unavailable at this time".
    void StartSysInfo();
    // Reads one value of the machine's registry as text; true on success. A missing key or value
    // answers false with KeyVal empty. The machine's values are kept in the settings folder, in
    // the file named after the root key (HKEY_LOCAL_MACHINE.ini), one section per key path.
    bool GetKeyValue(int32_t KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                     std::string& KeyVal);

    void cmdOK_Click();
    void cmdSysInfo_Click();

  protected:
    void Form_Load() override;
};

}  // namespace app
