#pragma once
// How the windows of this layer take their place among the program's: Printer Setup's print
// dialog is made and run by the program as it runs its own print dialog (modal through its window
// level, the print system it asks bounded around the toolkit's questions, which the toolkit asks
// on the window's thread with no bound of its own), and the help window, an ordinary window of
// the desktop beside the program's, is told to the level as it opens (the keys typed after the
// command are its own). The level lives above this layer, so the program hands it over at its
// start, with the one reading of a window's frame on the screen that help is placed by and the
// one reader of the text the program shows, which reads help's text as a document. Without it
// (this layer alone, as in its tests) the toolkit's modal loop stands in, the toolkit's own print
// dialog (its questions unbounded), a window's own rectangle for its frame and the toolkit's own
// reading of the text.

#include <QRect>
#include <functional>

class QDialog;
class QPrintDialog;
class QPrinter;
class QTextEdit;
class QWidget;

namespace win {

// A print dialog of this layer (Printer Setup's) in its parts, which the program puts together:
// the printer object is made on the printer the print system names (the one chosen in Printer
// Setup while it is installed, else its default, else its first), `configure` puts this layer's
// settings on it, `shape` sets the dialog's title, options and buttons once it is made, and
// `take` takes what the dialog chose once it is accepted.
struct PrintDialogParts {
    std::function<void(QPrinter& printer)> configure;
    std::function<void(QPrintDialog& dialog)> shape;
    std::function<void(QPrinter& printer)> take;
};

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
    // Makes and runs the print dialog of `parts`, opened at the clerk's command over `parent`, as
    // the program runs its own (report::PrinterSetupDialog).
    std::function<void(QWidget* parent, const PrintDialogParts& parts)> printDialog;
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
// Runs the print dialog of `parts` as the level runs it; false where the level gives no way.
bool RunPrintDialog(QWidget* parent, const PrintDialogParts& parts);

}  // namespace win
