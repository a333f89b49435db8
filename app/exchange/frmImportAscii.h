#pragma once
// frmImportAscii: the ASCII import window. "&Select File" runs one import: the file chosen in the
// Import folder is checked as a whole (AsciiCheck.h) and, only when it passes, stored in one
// transaction (AsciiStore.h); the run's log then shows in the status window. A rejected file
// shows the four-line box; a refused store "The import failed; no data was changed." with the
// reason in words (the database's own text in the box's detail). Neither leaves a log, and
// nothing of the file is stored.

#include <string>

#include "forms/Form.h"

namespace forms {
class CommandButton;
class Label;
class TextBox;
}  // namespace forms

namespace app {

class frmImportAscii : public forms::Form {
  public:
    explicit frmImportAscii(QWidget* parent = nullptr);

    forms::Label* Label1 = nullptr;
    forms::TextBox* txtFile = nullptr;
    forms::CommandButton* cmdAction = nullptr;
    forms::CommandButton* cmdClose = nullptr;

    std::string mstrDelimiter = ",";
    std::string mstrImportLog;      // the last run's log
    std::string mstrImportSummary;  // the last store's summary
    // Why the last file was rejected, with its line (empty after an accepted file).
    std::string lastRejection;

    void cmdAction_Click();
    void cmdClose_Click();

  protected:
    void Form_Load() override;
};

// The box of a rejected file. Its text is the same for every cause; `detail` (the rule and the
// line) unfolds beneath it.
void ShowImportRejected(const std::string& detail);

}  // namespace app
