#pragma once
// The common dialog of a window: set its properties, call ShowOpen or ShowSave (or ShowPrinter),
// read FileName. Goes through the presenter. With CancelError, cancelling raises vb::Err 32755.

#include <QString>

#include "forms/Presenter.h"

namespace forms {

class CommonDialog {
  public:
    QString DialogTitle;
    QString Filter;  // "Text (*.txt)|*.txt"
    int FilterIndex = 1;
    QString DefaultExt;
    QString InitDir;
    QString FileName;  // in: proposed name; out: the chosen full path ("" when cancelled)
    int Flags = 0;
    bool CancelError = false;
    QString PrinterName;  // ShowPrinter: in the printer to open on, out the chosen printer

    // True when the user chose a file (or printer); false when cancelled without CancelError.
    bool ShowOpen() { return show(false); }
    bool ShowSave() { return show(true); }
    bool ShowPrinter();

  private:
    bool show(bool save);
    bool cancelled();
};

}  // namespace forms
