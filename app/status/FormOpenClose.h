#pragma once
// The second path to the status rows, used by the class size penalties screen, the main window and
// the new-user window: loading a status row into a record when a window opens, recomputing keys,
// certificate number and status when the class size penalties screen saves, deletes or closes,
// and the clean-up when that screen closes without rows.

#include "ado/Recordset.h"

namespace forms {
class ComboBox;
}

namespace app {

class clsGlobalParam;

// Loads NumRecord, NumError, NumWarning (0 for Null) and LastModifiedDate, EditCheckDate (the zero
// date for Null) from the status row of the record's key, then arranges the window named by
// AppState's CurrentFormCaption: "frmMain" (menus, selection buttons, grid), "New User" and
// "Update User" (their list of user groups, `cboUserGroup`); any other window disables the main
// window.
void OnFormOpen(clsGlobalParam& gp, forms::ComboBox* cboUserGroup = nullptr);

// Stamps and stores the certification key of each of the screen's rows for the LEA and period,
// sets CertKey and NumRecord, writes the status row, enables the main window and refreshes its
// list of screens.
void OnFormClose(clsGlobalParam& gp);

// Inserts or updates the status row from the record (forms 110 to 112: the district's row). A
// zero date leaves its column as it was. True when the row was written.
bool UpdateFormStatus(const clsGlobalParam& gp);

// The import variant: rewrites an existing row once while the import-update flag is set.
void UpdateFormStatusImportASCII(clsGlobalParam& gp);

// The clean-up of a form whose screen closes with no rows for the LEA and period: a status row
// never saved loses its certificate number and counts (and, but for form 24, the form's rows of
// the key are deleted); a saved one is replaced by a bare row of its key. Then the LEA's
// corrected flag is brought up to date and the main window's lists are re-read.
void ValidateDeleteFormStatus(const clsGlobalParam& gp);

}  // namespace app
