#pragma once
// Every message box, input box, file dialog, printer dialog, the "Exception" dialog and every
// modal show of a window goes through one presenter. The program uses the Qt presenter; a test
// installs a ScriptedPresenter that records each call and answers from a queue, so no test ever
// waits on a modal window.

#include <QString>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace forms {

class Form;

// MsgBox buttons.
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
// Icons.
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
// Default button.
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
// Modality.
constexpr int vbApplicationModal = 0;
constexpr int vbSystemModal = 4096;
// Results.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// Common dialog flags that matter here.
constexpr int cdlOFNReadOnly = 0x1;
constexpr int cdlOFNOverwritePrompt = 0x2;
constexpr int cdlOFNHideReadOnly = 0x4;
constexpr int cdlOFNNoChangeDir = 0x8;
constexpr int cdlOFNPathMustExist = 0x800;
constexpr int cdlOFNFileMustExist = 0x1000;
constexpr int cdlOFNCreatePrompt = 0x2000;
// The error a cancelled common dialog raises when CancelError is set.
constexpr long cdlCancel = 32755;

struct FileDialogRequest {
    bool save = false;
    QString title;
    // As the windows give it: "Text (*.txt)|*.txt|All Files (*.*)|*.*".
    QString filter;
    int filterIndex = 1;  // 1-based
    QString defaultExt;   // "txt": added to a name typed without an extension
    QString initDir;
    QString fileName;
    int flags = 0;
};

struct FileDialogResult {
    bool accepted = false;
    QString fileName;     // the full path
    int filterIndex = 1;  // the filter in use when the dialog closed
};

// What the central error handler shows.
struct ErrorReport {
    long number = 0;
    QString description;
    QString project;
    QString source;  // the module
    QString procedure;
    QString version;
    long line = 0;
    // The technical text behind a description in words (a database's own message, the
    // statement): the dialog's detail, never its main text.
    QString detail;
    // Whether Retry is offered: an error that reached a window's event boundary cannot run its
    // event again, so its dialog offers Abort and Ignore only.
    bool retryOffered = true;
};

// The text of the "Exception" dialog, one line per item.
QString exceptionText(const ErrorReport& report);
constexpr const char* kExceptionTitle = "Exception";

// What the caller of the print dialog does about the print system, which the toolkit asks from
// the dialog on the window's thread with no bound of its own: about the printer chosen, as the
// dialog is made on it (it lists the printers and reads that one), as the user takes Print (it
// takes the choices) and as another printer is chosen (it reads that printer's state and
// options). Presenter::printerDialog.
struct PrintDialogGuard {
    // Restore: a choice the print system stopped answering while the toolkit read it leaves the
    // toolkit's pane on that printer in part: the toolkit reads the printer it had again.
    enum class Step { Open, Print, Choice, Restore };
    // Asked with the printer the toolkit is about to ask after and what the toolkit then does
    // (`toolkit`): the caller asks the print system about that printer first, within its own
    // bound, and runs `toolkit` only once it has answered, within the same bound (on Restore it
    // runs it within its bound at once: the printer answered before). False when it did not
    // answer, before `toolkit` (which has not run then) or while it ran. As it opens, on Print
    // and on Restore the dialog then ends there, as cancelled (on Print unless the toolkit took
    // the choices already); on a choice it stays up on the printer it had, list and pane alike,
    // and the caller has told the user why.
    std::function<bool(Step step, const QString& printer, const std::function<void()>& toolkit)>
        ask;
    // The dialog is the user's again after `ask`: another printer was chosen (or refused), or
    // its own checks kept it open after Print (a page range it cannot read).
    std::function<void()> back;
};

class Presenter {
  public:
    virtual ~Presenter() = default;
    // Returns vbOK ... vbNo.
    virtual int msgBox(const QString& prompt, int buttons, const QString& title) = 0;
    // The same box with a detail text the user can unfold beneath the prompt. A presenter
    // without a place for it shows the box alone.
    virtual int msgBoxWithDetail(const QString& prompt, int buttons, const QString& title,
                                 const QString& detail) {
        (void)detail;
        return msgBox(prompt, buttons, title);
    }
    // nullopt when the user cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    virtual FileDialogResult fileDialog(const FileDialogRequest& request) = 0;
    // The print dialog, opened on the printer's name and settings. It offers what a print job
    // of the program honours (printer, copies, collation, sides, colour, page order, the print
    // system's page set) and leaves the user's choices on `printer`; not a file, a page range
    // or the paper and orientation, which each report decides. False when cancelled (or ended
    // by `guard`).
    virtual bool printerDialog(QPrinter& printer, const PrintDialogGuard& guard = {}) = 0;
    // Returns when the window is hidden or unloaded.
    virtual void showModal(Form& form) = 0;
    // The topmost "Exception" dialog; returns vbAbort, vbRetry or vbIgnore.
    virtual int errorDialog(const ErrorReport& report) = 0;
    // The system beep of a refused key.
    virtual void beep();
};

// The presenter in use (the Qt presenter unless one was installed).
Presenter& presenter();
// Installs a presenter (not owned); nullptr goes back to the Qt presenter. Returns the previous.
Presenter* setPresenter(Presenter* presenter);

// Installs a presenter for a scope.
class PresenterScope {
  public:
    explicit PresenterScope(Presenter& p) : previous_(setPresenter(&p)) {}
    ~PresenterScope() { setPresenter(previous_); }
    PresenterScope(const PresenterScope&) = delete;
    PresenterScope& operator=(const PresenterScope&) = delete;

  private:
    Presenter* previous_;
};

// The application title that message boxes without a title of their own carry.
QString appTitle();
void setAppTitle(const QString& title);

// VB's MsgBox and InputBox. An empty title is the application title. InputBox answers "" when
// cancelled.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
// MsgBox with a detail text (the technical reason behind a plain prompt).
int MsgBox(const QString& prompt, int buttons, const QString& title, const QString& detail);
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());
// The system beep, through the presenter.
void Beep();

// Marks a dialog as the presenter's own (the windows do not count its activation as theirs).
void markPresenterDialog(QWidget* dialog);
bool isPresenterDialog(const QWidget* widget);

}  // namespace forms
