#pragma once
// How the windows of this layer take their place among the program's: Printer Setup runs modally
// through the program's window level (the toolkit's modal dialog of the window it belongs to,
// which takes the keys typed right after the command that opened it), and the help window, a
// window of its own beside the program's, is told to the level as it opens (the keys typed after
// the command are its own) and once it shows (the window manager keeps it over the window it was
// opened from). The level lives above this layer, so the program hands it over at its start,
// with the one reading of a window's frame on the screen that help is placed by. Without it (this
// layer alone, as in its tests) the toolkit's modal loop stands in, and a window's own rectangle
// for its frame.

#include <QRect>
#include <functional>

class QDialog;
class QWidget;

namespace win {

struct DialogLevel {
    // Runs `dialog`, opened at the clerk's command, modally and returns its result.
    std::function<int(QDialog& dialog)> run;
    // A window of this layer opens at the clerk's command (before it shows), and has shown.
    std::function<void(QWidget& window)> opening;
    std::function<void(QWidget& window)> shown;
    // A window's outer frame on the screen (forms::windowFrame).
    std::function<QRect(const QWidget& window)> frame;
};

// Set once, on the UI thread, before any window of this layer opens.
void SetDialogLevel(DialogLevel level);

int RunDialog(QDialog& dialog);
// Tells the level (when there is one) that `window` opens, or has shown.
void WindowOpening(QWidget& window);
void WindowShown(QWidget& window);
// `window`'s outer frame on the screen, as the level reads it.
QRect WindowFrame(const QWidget& window);

}  // namespace win
