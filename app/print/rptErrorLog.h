#pragma once
// rptErrorLog: the findings of an edit check, one line per error or warning (line, column,
// field caption, type, message), headed with the LEA and screen checked. The edit check shows it
// in a modal preview the user reads and prints from.

#include "ado/Recordset.h"
#include "app/data/clsGlobalParam.h"
#include "app/print/DataReports.h"

namespace app {

class rptErrorLog : public ProgramReport {
  public:
    rptErrorLog() : ProgramReport("rptErrorLog", PrinterErrors::Full) {}

    // The parameter record of the screen checked; set it before Init.
    clsGlobalParam GParam;

    // Writes the heading and footer labels, shows the key fields the screen's findings need and
    // sizes the preview window. A failing step goes to the central error handler (rptErrorLog,
    // Init); passed over, its label keeps its design caption.
    void Init();
};

// Shows the findings (sorted as the report lists them) on a new rptErrorLog for the record of
// the screen checked, modally; returns when the user has closed the preview.
void ShowErrorLogReport(const ado::RecordsetPtr& errors, clsGlobalParam& gp);

}  // namespace app
