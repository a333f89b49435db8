#pragma once
// The presenter of tests: records every call (kind, text, title, buttons, the window shown) and
// answers from a queue of scripted answers, in order. A call without a scripted answer, or with
// an answer of another kind, is reported through onFailure (a test hooks its framework there)
// and gets the harmless answer (Cancel, No, OK, Ignore; a cancelled input or file dialog; a modal
// window is hidden again) instead of waiting.

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "forms/Presenter.h"

namespace forms {

class ScriptedPresenter : public Presenter {
  public:
    enum class Kind { MsgBox, InputBox, FileDialog, PrinterDialog, ModalForm, ErrorDialog };

    struct Call {
        Kind kind;
        QString text;   // prompt; the "Exception" lines; the window's caption
        QString title;  // title; the file dialog's title; the window's name
        int buttons = 0;
        FileDialogRequest file;
        ErrorReport error;
        QString detail{};  // a message box's or the "Exception" dialog's detail text
    };

    ScriptedPresenter();

    // Answers, consumed in the order of the calls.
    ScriptedPresenter& answerMsgBox(int result);
    ScriptedPresenter& answerError(int result);  // vbAbort, vbRetry or vbIgnore
    ScriptedPresenter& answerInput(std::optional<QString> text);
    ScriptedPresenter& answerFile(std::optional<QString> path, int filterIndex = 1);
    // The print dialog: the printer picked (nullopt: cancelled); `choose`, when given, then sets
    // what else the user chose on the dialog's printer (copies, sides, ...), once the dialog's
    // `guard` let Print go on.
    ScriptedPresenter& answerPrinter(std::optional<QString> printerName,
                                     std::function<void(QPrinter&)> choose = {});
    // Runs in place of the window's event loop, after Load; it should hide or unload the window.
    ScriptedPresenter& answerModal(std::function<void(Form&)> action);

    const std::vector<Call>& calls() const { return calls_; }
    // The beeps heard (refused keys); no answer is scripted for them.
    int beeps() const { return beeps_; }
    const Call& last() const { return calls_.back(); }
    size_t pending() const { return answers_.size(); }
    void clear();

    // Called with a message for every unscripted or mismatched call. The default prints the
    // message and aborts the process, so a forgotten answer never blocks.
    std::function<void(const QString&)> onFailure;

    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    int msgBoxWithDetail(const QString& prompt, int buttons, const QString& title,
                         const QString& detail) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    FileDialogResult fileDialog(const FileDialogRequest& request) override;
    bool printerDialog(QPrinter& printer, const PrintDialogGuard& guard) override;
    void showModal(Form& form) override;
    int errorDialog(const ErrorReport& report) override;
    void beep() override { ++beeps_; }

  private:
    struct Answer {
        Kind kind;
        std::variant<int, std::optional<QString>, std::function<void(Form&)>> value;
        int filterIndex = 1;
        std::function<void(QPrinter&)> choose{};
    };
    std::optional<Answer> take(Kind kind, const Call& call);
    void fail(const QString& message);

    std::deque<Answer> answers_;
    std::vector<Call> calls_;
    int beeps_ = 0;
};

}  // namespace forms
