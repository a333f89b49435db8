#include "forms/QtPresenter.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <optional>
#include <utility>

#include "forms/FileDialogView.h"
#include "forms/Form.h"
#include "forms/UiJournal.h"
#include "forms/focus/WindowLevel.h"

namespace forms {

namespace {

Q_LOGGING_CATEGORY(lcDialogs, "rollwerk.dialogs")

QMessageBox::Icon iconOf(int buttons) {
    switch (buttons & 0x70) {
        case vbCritical:
            return QMessageBox::Critical;
        case vbQuestion:
            return QMessageBox::Question;
        case vbExclamation:
            return QMessageBox::Warning;
        case vbInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

struct ButtonSet {
    QList<QMessageBox::StandardButton> buttons;
    QList<int> results;
};

ButtonSet buttonsOf(int style) {
    using B = QMessageBox;
    switch (style & 0x7) {
        case vbOKCancel:
            return {{B::Ok, B::Cancel}, {vbOK, vbCancel}};
        case vbAbortRetryIgnore:
            return {{B::Abort, B::Retry, B::Ignore}, {vbAbort, vbRetry, vbIgnore}};
        case vbYesNoCancel:
            return {{B::Yes, B::No, B::Cancel}, {vbYes, vbNo, vbCancel}};
        case vbYesNo:
            return {{B::Yes, B::No}, {vbYes, vbNo}};
        case vbRetryCancel:
            return {{B::Retry, B::Cancel}, {vbRetry, vbCancel}};
        default:
            return {{B::Ok}, {vbOK}};
    }
}

QString plain(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    return t;
}

int runBox(QMessageBox& box, const ButtonSet& set, int style) {
    markPresenterDialog(&box);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> made;
    for (auto b : set.buttons) made.append(box.addButton(b));
    // The toolkit's Cancel has no access key of its own, beside Yes and No that have theirs.
    if (const int cancel = static_cast<int>(set.buttons.indexOf(QMessageBox::Cancel)); cancel >= 0)
        made[cancel]->setText(QStringLiteral("&Cancel"));
    int def = (style & 0xF00) >> 8;
    if (def < made.size()) box.setDefaultButton(static_cast<QPushButton*>(made[def]));
    if (style & vbSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    journalShown("box", box.windowTitle(), box.text());
    // Modal through the window level, so that no key typed right after the one that brought the
    // box up is lost.
    focus::runModal(box);
    int i = static_cast<int>(made.indexOf(box.clickedButton()));
    if (i >= 0) return set.results[i];
    // Closed without a button: the answer of the Cancel button (or the only one).
    int cancel = static_cast<int>(set.results.indexOf(vbCancel));
    return cancel >= 0 ? vbCancel : set.results.last();
}

}  // namespace

int QtPresenter::msgBox(const QString& prompt, int buttons, const QString& title) {
    QMessageBox box(iconOf(buttons), title, plain(prompt), QMessageBox::NoButton,
                    focus::ownerWindow());
    return runBox(box, buttonsOf(buttons), buttons);
}

int QtPresenter::msgBoxWithDetail(const QString& prompt, int buttons, const QString& title,
                                  const QString& detail) {
    QMessageBox box(iconOf(buttons), title, plain(prompt), QMessageBox::NoButton,
                    focus::ownerWindow());
    if (!detail.isEmpty()) box.setDetailedText(plain(detail));
    return runBox(box, buttonsOf(buttons), buttons);
}

std::optional<QString> QtPresenter::inputBox(const QString& prompt, const QString& title,
                                             const QString& defaultText) {
    QInputDialog dialog(focus::ownerWindow());
    markPresenterDialog(&dialog);
    dialog.setWindowTitle(title);
    dialog.setLabelText(plain(prompt));
    dialog.setTextValue(defaultText);
    journalShown("input", title, dialog.labelText());
    if (focus::runModal(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

FileDialogResult QtPresenter::fileDialog(const FileDialogRequest& r) {
    QFileDialog dialog(focus::ownerWindow(), r.title, r.initDir);
    // The toolkit's own dialog on every desktop: a platform's native one is a window of another
    // program, which the keys held for the dialog cannot reach.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.save || !(r.flags & cdlOFNFileMustExist) ? QFileDialog::AnyFile
                                                                  : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(r.flags & cdlOFNOverwritePrompt));
    const QStringList filters = setNameFilters(dialog, r.filter, r.filterIndex);
    fitColumns(dialog);
    if (!r.defaultExt.isEmpty()) dialog.setDefaultSuffix(r.defaultExt);
    if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
    FileDialogResult result;
    journalShown("file", r.title, r.fileName);
    // Through the window level, as the dialog of the command that opened it: the name a fast
    // clerk typed right after that command is the dialog's.
    if (focus::runDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    result.accepted = true;
    result.fileName = dialog.selectedFiles().first();
    result.filterIndex =
        std::max(1, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return result;
}

namespace {

// The toolkit's print dialog, which asks its caller before the toolkit asks the print system.
class PrintDialog : public QPrintDialog {
  public:
    PrintDialog(QPrinter& printer, QWidget* owner, const PrintDialogGuard& guard)
        : QPrintDialog(&printer, owner), guard_(guard) {
        guardPrinterChoice();
    }
    void accept() override {
        if (!guard_.ask) return QPrintDialog::accept();
        bool taken = false;
        guard_.ask(PrintDialogGuard::Step::Print,
                   printers_ ? printers_->currentText() : printer()->printerName(), [&] {
                       taken = true;
                       QPrintDialog::accept();
                   });
        // Not taken: the print system did not answer; the caller knows why.
        if (!taken) return reject();
        if (result() != Accepted && guard_.back) guard_.back();
    }

  private:
    // The toolkit reads a printer's state and options as soon as it is chosen in the list: its
    // own slot runs only once the caller has been asked, and a printer the print system does
    // not answer about is not taken. The list, the pane and its slot are found as Qt 6.4.2
    // (Debian's 6.4.2+dfsg-10) builds them (its QUnixPrintWidget and _q_printerChanged), with the
    // printer support reading a printer by libcups 2.4.2; where they are not, the choice
    // is the toolkit's alone, and the log says so once.
    void guardPrinterChoice() {
        printers_ = findChild<QComboBox*>(QStringLiteral("printers"));
        QObject* pane = printers_ ? printers_->parent() : nullptr;
        while (pane && qstrcmp(pane->metaObject()->className(), "QUnixPrintWidget") != 0)
            pane = pane->parent();
        if (!guard_.ask) return;
        if (!pane || !disconnect(printers_, SIGNAL(currentIndexChanged(int)), pane,
                                 SLOT(_q_printerChanged(int)))) {
            static bool said = false;
            if (!std::exchange(said, true))
                qCWarning(lcDialogs) << "The print dialog's list of printers or its pane was not "
                                        "found: a printer chosen there is asked after by the "
                                        "toolkit alone, with no bound";
            return;
        }
        chosen_ = printers_->currentIndex();
        connect(printers_, &QComboBox::currentIndexChanged, this, [this, pane](int index) {
            const auto read = [&](int at) {
                return
                    [=] { QMetaObject::invokeMethod(pane, "_q_printerChanged", Q_ARG(int, at)); };
            };
            bool toolkitRan = false;
            const bool answered =
                guard_.ask(PrintDialogGuard::Step::Choice, printers_->itemText(index), [&] {
                    toolkitRan = true;
                    read(index)();
                });
            if (answered) {
                chosen_ = index;
            } else {
                const QSignalBlocker quiet(printers_);
                printers_->setCurrentIndex(chosen_);
                // The pane took the refused printer in part: it reads the one it had again.
                if (toolkitRan && !guard_.ask(PrintDialogGuard::Step::Restore,
                                              printers_->itemText(chosen_), read(chosen_)))
                    return reject();
            }
            if (guard_.back) guard_.back();
        });
    }

    const PrintDialogGuard& guard_;
    QComboBox* printers_ = nullptr;
    int chosen_ = -1;  // the printer the toolkit has
};

}  // namespace

bool runPrintDialog(QPrinter& printer, const PrintDialogGuard& guard,
                    const std::function<void(QPrintDialog& dialog)>& shape, QWidget* owner) {
    // Made, the dialog lists the printers and reads the one it opens on.
    std::optional<PrintDialog> dialog;
    const auto make = [&] { dialog.emplace(printer, owner ? owner : focus::ownerWindow(), guard); };
    if (guard.ask) {
        const bool answered = guard.ask(PrintDialogGuard::Step::Open, printer.printerName(), make);
        if (guard.back) guard.back();
        if (!answered) return false;
    } else {
        make();
    }
    if (!dialog) return false;
    if (shape) shape(*dialog);
    return focus::runDialog(*dialog) == QDialog::Accepted;
}

bool QtPresenter::printerDialog(QPrinter& printer, const PrintDialogGuard& guard) {
    // Copies with collation and the options pane only: no file, no page range, and no page
    // setup (the report's own paper and orientation would overrule it).
    return runPrintDialog(printer, guard, [](QPrintDialog& dialog) {
        dialog.setOptions(QAbstractPrintDialog::PrintCollateCopies);
    });
}

void QtPresenter::showModal(Form& form) {
    form.execModal();
}

int QtPresenter::errorDialog(const ErrorReport& report) {
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kExceptionTitle),
                    exceptionText(report), QMessageBox::NoButton, focus::ownerWindow());
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!report.detail.isEmpty()) box.setDetailedText(plain(report.detail));
    if (!report.retryOffered) {
        return runBox(box, {{QMessageBox::Abort, QMessageBox::Ignore}, {vbAbort, vbIgnore}},
                      vbAbortRetryIgnore | vbSystemModal);
    }
    return runBox(box, buttonsOf(vbAbortRetryIgnore), vbAbortRetryIgnore | vbSystemModal);
}

}  // namespace forms
