/*
 * Stands in for the user at every dialog: a test queues answers, and the program's calls use them
 * up. The answer methods each store a Kind with a value of the type that belongs to it. The
 * presenter's methods describe their call and pass it to take, which records it, removes the front
 * answer and checks its Kind before the value is read. When take returns nothing the failure has
 * been reported already, and the method falls back to an answer that changes as little as it can.
 * showModal also runs the window itself, from Load to hiding.
 */
#include "forms/ScriptedPresenter.h"

#include <QPrinter>
#include <cstdio>
#include <cstdlib>

#include "forms/Form.h"
#include "forms/focus/TypeAhead.h"

namespace forms {

namespace {

const char* kindName(ScriptedPresenter::Kind k) {
    switch (k) {
        case ScriptedPresenter::Kind::MsgBox:
            return "MsgBox";
        case ScriptedPresenter::Kind::InputBox:
            return "InputBox";
        case ScriptedPresenter::Kind::FileDialog:
            return "file dialog";
        case ScriptedPresenter::Kind::PrinterDialog:
            return "printer dialog";
        case ScriptedPresenter::Kind::ModalForm:
            return "modal window";
        case ScriptedPresenter::Kind::ErrorDialog:
            return "Exception dialog";
    }
    // Reached only by a value outside the enum; a Kind added later needs its own case above.
    return "?";
}

// The answer that does no harm when a test forgot one.
int harmlessAnswer(int buttons) {
    // The low three bits hold the set of buttons. The mask drops the icon and other flags joined
    // to them, so vbYesNo with vbCritical still gives vbNo.
    switch (buttons & 0x7) {
        case vbOKCancel:
        case vbYesNoCancel:
        case vbRetryCancel:
            return vbCancel;
        case vbYesNo:
            return vbNo;
        case vbAbortRetryIgnore:
            return vbIgnore;
        default:
            return vbOK;
    }
}

}  // namespace

ScriptedPresenter::ScriptedPresenter() {
    // A handler set in place of this one may return, and the call then goes on with its fallback
    // answer.
    onFailure = [](const QString& message) {
        std::fprintf(stderr, "ScriptedPresenter: %s\n", qPrintable(message));
        std::abort();
    };
}

// The type stored must be the one that the method for this Kind takes out with std::get: an int
// here, and for errors.
ScriptedPresenter& ScriptedPresenter::answerMsgBox(int result) {
    answers_.push_back({Kind::MsgBox, result});
    return *this;
}

ScriptedPresenter& ScriptedPresenter::answerError(int result) {
    answers_.push_back({Kind::ErrorDialog, result});
    return *this;
}

// An empty optional is an answer too, a cancelled box, and takes its place in the queue like any
// other.
ScriptedPresenter& ScriptedPresenter::answerInput(std::optional<QString> text) {
    answers_.push_back({Kind::InputBox, std::move(text)});
    return *this;
}

ScriptedPresenter& ScriptedPresenter::answerFile(std::optional<QString> path, int filterIndex) {
    answers_.push_back({Kind::FileDialog, std::move(path), filterIndex});
    return *this;
}

ScriptedPresenter& ScriptedPresenter::answerPrinter(std::optional<QString> printerName,
                                                    std::function<void(QPrinter&)> choose) {
    // The 1 only fills filterIndex, which a printer answer does not use, so that `choose` lands in
    // its own member.
    answers_.push_back({Kind::PrinterDialog, std::move(printerName), 1, std::move(choose)});
    return *this;
}

ScriptedPresenter& ScriptedPresenter::answerModal(std::function<void(Form&)> action) {
    answers_.push_back({Kind::ModalForm, std::move(action)});
    return *this;
}

// Answers not yet used go without a report, so a test that cares reads pending() first. onFailure
// stays as set.
void ScriptedPresenter::clear() {
    answers_.clear();
    calls_.clear();
    beeps_ = 0;
}

void ScriptedPresenter::fail(const QString& message) {
    if (onFailure) onFailure(message);
}

std::optional<ScriptedPresenter::Answer> ScriptedPresenter::take(Kind kind, const Call& call) {
    // Recorded before any check, so calls() also shows the calls that had no fitting answer.
    calls_.push_back(call);
    const QString what = QStringLiteral("%1 \"%2\" (title \"%3\")")
                             .arg(QString::fromLatin1(kindName(kind)), call.text, call.title);
    if (answers_.empty()) {
        fail(QStringLiteral("no answer scripted for %1").arg(what));
        return std::nullopt;
    }
    // The answer is used up even if its kind is wrong. With an InputBox answer queued before a
    // MsgBox one, a first msgBox call fails and gets the fallback, and a second one gets the
    // MsgBox answer.
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    if (a.kind != kind) {
        fail(QStringLiteral("the next answer is for a %1, but the call is %2")
                 .arg(QString::fromLatin1(kindName(a.kind)), what));
        return std::nullopt;
    }
    return a;
}

int ScriptedPresenter::msgBox(const QString& prompt, int buttons, const QString& title) {
    auto a = take(Kind::MsgBox, {Kind::MsgBox, prompt, title, buttons, {}, {}, {}});
    // take lets through only an answer of the Kind asked for, so the variant holds an int here.
    return a ? std::get<int>(a->value) : harmlessAnswer(buttons);
}

int ScriptedPresenter::msgBoxWithDetail(const QString& prompt, int buttons, const QString& title,
                                        const QString& detail) {
    // Shares its Kind with msgBox, so answerMsgBox serves both and only the recorded detail
    // differs.
    auto a = take(Kind::MsgBox, {Kind::MsgBox, prompt, title, buttons, {}, {}, detail});
    return a ? std::get<int>(a->value) : harmlessAnswer(buttons);
}

std::optional<QString> ScriptedPresenter::inputBox(const QString& prompt, const QString& title,
                                                   const QString& defaultText) {
    Call call{Kind::InputBox, prompt, title, 0, {}, {}};
    // Call has no field for a default text, so a test finds it in file.fileName.
    call.file.fileName = defaultText;
    auto a = take(Kind::InputBox, call);
    return a ? std::get<std::optional<QString>>(a->value) : std::nullopt;
}

FileDialogResult ScriptedPresenter::fileDialog(const FileDialogRequest& request) {
    auto a = take(Kind::FileDialog,
                  {Kind::FileDialog, request.filter, request.title, request.flags, request, {}});
    FileDialogResult r;
    if (!a) return r;
    const auto& path = std::get<std::optional<QString>>(a->value);
    if (!path) return r;
    r.accepted = true;
    r.fileName = *path;
    r.filterIndex = a->filterIndex;
    // A name without an extension gets the default one, as the dialog adds it.
    if (!request.defaultExt.isEmpty() && !r.fileName.section('/', -1).contains('.')) {
        // Only the part after the last slash is searched for a dot: with "txt" as the default,
        // "/a.b/log" becomes "/a.b/log.txt", while "log.dat" stays as it is.
        r.fileName += '.' + request.defaultExt;
    }
    return r;
}

bool ScriptedPresenter::printerDialog(QPrinter& printer, const PrintDialogGuard& guard) {
    auto a = take(Kind::PrinterDialog,
                  {Kind::PrinterDialog, printer.printerName(), {}, 0, {}, {}});
    if (!a) return false;
    const auto& name = std::get<std::optional<QString>>(a->value);
    if (!name) return false;
    // Taking the choices is what the toolkit does as Print is taken.
    const auto take = [&] {
        // The name is set first, so `choose` works on the printer picked and has the last word on
        // its settings.
        printer.setPrinterName(*name);
        if (a->choose) a->choose(printer);
    };
    if (!guard.ask) {
        take();
        return true;
    }
    // Stays false if the guard never runs the callback: the printer is then unchanged and the
    // dialog counts as cancelled. The callback refers to locals of this method, so the guard must
    // run it before `ask` returns.
    bool taken = false;
    guard.ask(PrintDialogGuard::Step::Print, *name, [&] {
        taken = true;
        take();
    });
    return taken;
}

void ScriptedPresenter::showModal(Form& form) {
    // Taken before Load, so a dialog that Load itself opens needs its answer queued after this
    // window's. The caption recorded is also the one from before Load.
    auto a = take(Kind::ModalForm, {Kind::ModalForm, form.Caption(), form.Name(), 0, {}, {}});
    form.Load();
    // A form that is not loaded after Load is never shown; its answer is used up and the action
    // does not run.
    if (!form.Loaded()) return;
    applyPendingTabOrder();
    ++form.modalDepth_;
    form.show();
    // The script is the clerk at the window as shown: nothing waits for it to take the focus.
    focus::notExpected(&form);
    if (a) std::get<std::function<void(Form&)>>(a->value)(form);
    --form.modalDepth_;
    // The form is still read after the action, which may hide or unload it but must not delete it.
    // A window left open is reported only if an action ran, as take has already reported a missing
    // one.
    if (form.isVisible()) {
        if (a) fail(QStringLiteral("the modal window \"%1\" was left open").arg(form.Name()));
        form.hide();
    }
}

int ScriptedPresenter::errorDialog(const ErrorReport& report) {
    auto a = take(Kind::ErrorDialog, {Kind::ErrorDialog,
                                      exceptionText(report),
                                      QString::fromLatin1(kExceptionTitle),
                                      vbAbortRetryIgnore | vbCritical | vbSystemModal,
                                      {},
                                      report,
                                      report.detail});
    // The same answer harmlessAnswer gives for these buttons.
    return a ? std::get<int>(a->value) : vbIgnore;
}

}  // namespace forms
