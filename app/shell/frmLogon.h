#pragma once
// frmLogon: the user says who prepares the data by choosing a contact; there is no password.
// Logon copies the contact's scope into the program-wide record and shows the main window;
// New User opens the contact window; Get Latest the code-table update; Exit ends the program.
//
// Main shows a new window modally:   auto* w = new app::frmLogon; w->Show(forms::vbModal);
// An unloaded logon window is deleted when the next one is made.

#include <string>

#include "ado/Recordset.h"
#include "forms/Form.h"
#include "vb/Variant.h"

namespace forms {
class CommandButton;
class DataCombo;
class DataGrid;
class Label;
class PictureBox;
}  // namespace forms

namespace app {

class frmLogon : public forms::Form {
  public:
    explicit frmLogon(QWidget* parent = nullptr);
    ~frmLogon() override;

    // The name of an open LEA row of that district, or "".
    std::string getDistrictName(const vb::Variant& distid);

    // The controls, as the window's design names them.
    forms::PictureBox* Picture3 = nullptr;
    forms::Label* Label1 = nullptr;
    forms::Label* lblSplashName = nullptr;
    forms::Label* Label6 = nullptr;
    forms::Label* lblVersion = nullptr;
    forms::Label* Label2 = nullptr;
    forms::DataCombo* dcmUser = nullptr;
    forms::CommandButton* cmdLogon = nullptr;
    forms::CommandButton* cmdNewUser = nullptr;
    forms::CommandButton* cmdGetLatest = nullptr;
    forms::CommandButton* cmdExit = nullptr;
    forms::DataGrid* dgUser = nullptr;

    // The contact list (COUNTY, COUNTY_ID, id, CONTACT, ...), open while the window is loaded.
    ado::RecordsetPtr contactList() const { return rsUser_; }

    void cmdLogon_Click();
    void cmdNewUser_Click();
    void cmdGetLatest_Click();
    void cmdExit_Click();

  protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

  private:
    bool copyContactScope();

    ado::RecordsetPtr rsUser_;
};

}  // namespace app
