#pragma once
// The plain list of an edit check's findings, shown modally through the presenter while the
// edit-check report is not installed (setErrorLogReportPresenter).

#include "ado/Recordset.h"

namespace app {

class clsGlobalParam;

// One line per finding in the recordset's order; returns when the window is closed. The
// recordset's position is not changed.
void showErrorLogList(const ado::RecordsetPtr& errors, clsGlobalParam& gp);

}  // namespace app
