#pragma once
// How the windows of this layer take their place among the program's: Printer Setup runs
// modally, and the help window belongs to the program's modal window while one is up. The
// program's window level does both (it holds the keys typed right after the command that opened
// a dialog for that dialog), but it lives above this layer, so the program hands it over at its
// start. Without it (this layer alone, as in its tests) the toolkit's modal loop and modal widget
// stand in.

#include <functional>

class QDialog;
class QWidget;

namespace win {

struct DialogLevel {
    // Runs `dialog`, opened at the clerk's command, modally and returns its result.
    std::function<int(QDialog& dialog)> run;
    // The program's modal window on top, nullptr when none.
    std::function<QWidget*()> modalTop;
};

// Set once, on the UI thread, before any window of this layer opens.
void SetDialogLevel(DialogLevel level);

int RunDialog(QDialog& dialog);
QWidget* ModalWindow();

}  // namespace win
