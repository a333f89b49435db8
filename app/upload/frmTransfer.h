#pragma once
// frmTransfer: "Submit Datafile", the upload of one certified export file to the state's
// submission server. "&Select File" refreshes the signed submission-password component, asks it
// whether the county password may submit for the county, and only then lets the user choose the
// file in Export, confirm it and upload it; the upload's log shows in the status window.
// "&Advanced.." opens the upload account's settings (Submission.h has the accounts and the work).
//
// States: idle; busy while the component downloads or the file uploads (file box, "&Advanced..",
// "&Select File" and "&Close" disabled, closing refused); configuring after a change of a
// configuration box ("&Select File" and "&Close" disabled until "&OK" or "&Cancel").
// The county password lives only in the window, upper case, at most 8 characters.

#include <string>

#include "app/upload/Submission.h"
#include "forms/Form.h"

namespace forms {
class CommandButton;
class Frame;
class Label;
class TextBox;
}  // namespace forms

namespace app::upload {

class frmTransfer : public forms::Form {
  public:
    explicit frmTransfer(QWidget* parent = nullptr);

    forms::TextBox* txtExportMDB = nullptr;
    forms::TextBox* txtLeaPassword = nullptr;
    forms::Label* lblStatus = nullptr;
    forms::CommandButton* cmdSelectFile = nullptr;
    forms::CommandButton* cmdCancel = nullptr;
    forms::CommandButton* cmdConfigure = nullptr;
    forms::Frame* Frame1 = nullptr;
    forms::TextBox* txtServer = nullptr;
    forms::TextBox* txtDirectory = nullptr;
    forms::TextBox* txtPort = nullptr;
    forms::TextBox* txtUsername = nullptr;
    forms::TextBox* txtPassword = nullptr;
    forms::CommandButton* cmdOkFTP = nullptr;
    forms::CommandButton* cmdCancelFTP = nullptr;

    void TerminateTransfer();
    void objFTP_Status(const std::string& Message);
    void LoadParameters();
    void SaveParameters();
    void ExportFile(const std::string& path);
    bool GetOsbFtpStuff();
    bool GetOsbDll();

    void cmdSelectFile_Click();
    void cmdCancel_Click();
    void cmdConfigure_Click();
    void cmdOkFTP_Click();
    void cmdCancelFTP_Click();

    // The stored account as the window holds it, and the county password it will send.
    const UploadAccount& account() const { return account_; }
    const std::string& countyPassword() const { return countyPassword_; }
    bool busy() const { return busy_; }
    bool changed() const { return changed_; }

  protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

  private:
    void setExpanded(bool expanded);
    void fillConfiguration();
    void configurationChanged();
    void enableCommands(bool enabled);
    void setBusy(bool busy);
    void txtLeaPassword_Change();
    void txtPort_KeyPress(int& KeyAscii);

    UploadAccount account_;
    ComponentAccount component_;
    std::unique_ptr<SubmitComponent> dll_;
    std::string countyPassword_;
    std::string dataFile_;
    bool busy_ = false;
    bool changed_ = false;
};

// The main window's "&Upload Certified Data": a new upload screen, shown modally.
void mnuUploadCertifiedData_Click();

}  // namespace app::upload
