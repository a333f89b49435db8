// How the windows of this layer take their place among the program's (Dialogs.h).
#include "win/Dialogs.h"

#include <QDialog>
#include <QWidget>

namespace win {

namespace {

// Built empty on the first call and shared from then on; while a function in it is unset, the
// callers below fall back or do nothing.
DialogLevel& level() {
    static DialogLevel l;
    return l;
}

}  // namespace

void SetDialogLevel(DialogLevel l) {
    level() = std::move(l);
}

int RunDialog(QDialog& dialog) {
    if (level().run) return level().run(dialog);
    return dialog.exec();
}

void WindowOpening(QWidget& window) {
    if (level().opening) level().opening(window);
}

void ReadAsDocument(QTextEdit& text) {
    if (level().readAsDocument) level().readAsDocument(text);
}

QRect WindowFrame(const QWidget& window) {
    return level().frame ? level().frame(window) : window.geometry();
}

bool RunPrintDialog(QWidget* parent, const PrintDialogParts& parts) {
    // False means no dialog was shown, so the caller may run its own; true says only that the
    // level was called, not that the clerk accepted.
    if (!level().printDialog) return false;
    level().printDialog(parent, parts);
    return true;
}

}  // namespace win
