#pragma once
// How the dialogs of this layer take their place among the program's: Printer Setup runs
// modally through the program's window level (it holds the keys typed right after the command
// that opened a dialog for that dialog, and makes it modal to the window it belongs to), which
// lives above this layer, so the program hands it over at its start. Without it (this layer
// alone, as in its tests) the toolkit's modal loop stands in. The help window belongs to no
// window (Help.h).

#include <functional>

class QDialog;

namespace win {

struct DialogLevel {
    // Runs `dialog`, opened at the clerk's command, modally and returns its result.
    std::function<int(QDialog& dialog)> run;
};

// Set once, on the UI thread, before any window of this layer opens.
void SetDialogLevel(DialogLevel level);

int RunDialog(QDialog& dialog);

}  // namespace win
