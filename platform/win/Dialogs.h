#pragma once
// How the windows of this layer take their place among the program's: Printer Setup runs modally
// through the program's window level (the toolkit's modal dialog of the window it belongs to,
// which takes the keys typed right after the command that opened it), and the help window, an
// ordinary window of the desktop beside the program's, is told to the level as it opens (the keys
// typed after the command are its own). The level lives above this layer, so the program hands
// it over at its start, with the one reading of a window's frame on the screen that help is
// placed by and the one reader of the text the program shows, which reads help's text as a
// document. Without it (this layer alone, as in its tests) the toolkit's modal loop stands in, a
// window's own rectangle for its frame and the toolkit's own reading of the text.

#include <QRect>
#include <functional>

class QDialog;
class QTextEdit;
class QWidget;

namespace win {

struct DialogLevel {
    // Runs `dialog`, opened at the clerk's command, modally and returns its result.
    std::function<int(QDialog& dialog)> run;
    // A window of this layer opens at the clerk's command (before it shows).
    std::function<void(QWidget& window)> opening;
    // A window's outer frame on the screen (forms::windowFrame).
    std::function<QRect(const QWidget& window)> frame;
    // A text of this layer read by a screen reader as a document, line by line
    // (forms::readAsDocument); before it is first read.
    std::function<void(QTextEdit& text)> readAsDocument;
};

// Set once, on the UI thread, before any window of this layer opens.
void SetDialogLevel(DialogLevel level);

int RunDialog(QDialog& dialog);
// Tells the level (when there is one) that `window` opens.
void WindowOpening(QWidget& window);
// `text` read as a document where the level gives the reader.
void ReadAsDocument(QTextEdit& text);
// `window`'s outer frame on the screen, as the level reads it.
QRect WindowFrame(const QWidget& window);

}  // namespace win
