#pragma once
// frmNewUser: the contact window, the only writer of CONTACTS. Its mode is AppState's
// ContactWindowMode, set by the caller just before the window is shown:
//   "New User"       a new contact (School District or Charter School); closing brings back a
//                    new logon window, which preselects the new name;
//   "Edit"           the logged-on contact's name, phone, fax and e-mail (modal over the main
//                    window); a renamed contact is renamed in EXPORT_FILE_INFO too;
//   "ImportContact"  read-only display of the contact person that came with an LEA's certified
//                    data, handed in through the eight properties.

#include <string>

#include "app/data/clsGlobalParam.h"
#include "forms/Form.h"
#include "vb/Variant.h"

namespace forms {
class ComboBox;
class CommandButton;
class DataCombo;
class Frame;
class Label;
class MaskedBox;
}  // namespace forms

namespace app {

class frmNewUser : public forms::Form {
  public:
    // The program's one shared contact window ("New User" and "Edit").
    static frmNewUser& Shared();
    // Deletes the shared window (tests, between cases).
    static void DestroyShared();

    explicit frmNewUser(QWidget* parent = nullptr);
    ~frmNewUser() override;

    // Write-only properties, shown in "ImportContact" mode. Each keeps the text form of the value;
    // a Null raises Err 94 (invalid use of Null).
    void setContactName(const vb::Variant& v);
    void setUserGroup(const vb::Variant& v);
    void setCounty(const vb::Variant& v);
    void setSDist(const vb::Variant& v);
    void setSchool(const vb::Variant& v);
    void setPhone(const vb::Variant& v);
    void setFax(const vb::Variant& v);
    void setEmail(const vb::Variant& v);

    // True when the last showing ended with a save.
    bool Saved() const { return saved_; }

    // The controls.
    forms::Frame* Frame1 = nullptr;
    forms::MaskedBox* txtContact = nullptr;
    forms::ComboBox* cboUserGroup = nullptr;
    forms::DataCombo* cboCounty = nullptr;
    forms::Label* Label3 = nullptr;
    forms::DataCombo* cboSDistId = nullptr;
    forms::DataCombo* cboSchool = nullptr;
    forms::MaskedBox* txtPhone = nullptr;
    forms::MaskedBox* txtFax = nullptr;
    forms::MaskedBox* txtEmail = nullptr;
    forms::ComboBox* Combo1 = nullptr;
    forms::ComboBox* Combo2 = nullptr;
    forms::ComboBox* Combo3 = nullptr;
    forms::CommandButton* cmdSave = nullptr;
    forms::CommandButton* cmdCancel = nullptr;
    forms::CommandButton* cmdOK = nullptr;

    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdOK_Click();
    void cboUserGroup_Click();
    void cboCounty_Click();
    void cboSDistId_Click();

    // The phone and fax as the boxes give them: the digits typed, without the mask's literals.
    std::string phoneText() const;
    std::string faxText() const;

  protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

  private:
    void resetDesign();
    void loadEdit();
    void loadImportContact();
    void loadNewUser(bool fallback);
    void showGroup(int32_t group);
    bool bContactInputValid();
    bool nameTaken(const std::string& name);
    void saveNewUser();
    void saveEdit();
    void CloseAfterSave();
    void txtContact_KeyPress(int& KeyAscii);

    clsGlobalParam GParam;
    std::string mode_;
    std::string loadedContact_;
    bool saved_ = false;
    // The property texts, in their order.
    std::string propContactName_, propUserGroup_, propCounty_, propSDist_, propSchool_, propPhone_,
        propFax_, propEmail_;
};

}  // namespace app
