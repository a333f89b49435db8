/*
 * Passes the public properties to the presenter as a request and writes the answer back into them,
 * so the next call starts from the last choice. Each way of cancelling ends in one helper, which
 * either throws or returns false.
 */
#include "forms/CommonDialog.h"

#include <QPrinter>

#include "vb/Err.h"

namespace forms {

bool CommonDialog::cancelled() {
    if (CancelError) throw vb::Err(cdlCancel, "Cancel was selected.");
    return false;
}

bool CommonDialog::show(bool save) {
    FileDialogRequest r;
    r.save = save;
    r.title = DialogTitle;
    r.filter = Filter;
    r.filterIndex = FilterIndex;
    r.defaultExt = DefaultExt;
    r.initDir = InitDir;
    r.fileName = FileName;
    r.flags = Flags;
    FileDialogResult result = presenter().fileDialog(r);
    if (!result.accepted) {
        // Cleared before cancelled() is called, as that may throw: a caller that catches the error
        // finds FileName empty too.
        FileName.clear();
        return cancelled();
    }
    FileName = result.fileName;
    FilterIndex = result.filterIndex;
    return true;
}

bool CommonDialog::ShowPrinter() {
    QPrinter printer;
    if (!PrinterName.isEmpty()) printer.setPrinterName(PrinterName);
    if (!presenter().printerDialog(printer)) return cancelled();
    PrinterName = printer.printerName();
    return true;
}

}  // namespace forms
