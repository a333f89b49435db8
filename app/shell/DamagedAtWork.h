#pragma once
// A damaged page of the working database met while the program runs: no "Exception" box and no
// step by hand. The data layer tells of it as the statement fails (ado::setDamagedFileHandler);
// the record owes a whole check from then on (rwdb::oweWholeCheck), so that whatever ends this run
// the next start checks the file whole and shows its ways. Once the error has reached the
// handler of the procedure that met it, the program closes its database, checks it as a start
// does (whole), and shows the window of the ways (frmOpenWays.h) saying what it met and whether
// the save in hand was made; the way taken, the database opens again and the step that met the
// page runs again on it. Cancel, or a database with no way to take, ends the program with status
// 1, every file as it lay.

#include "forms/ErrorDialog.h"

namespace app {

// The program settles a damaged page of its working database so from now on: the data layer's
// handler, and the central error handler's first question (`handler`, before it is installed).
void SettleDamageAtWork(forms::ErrorHandlerSettings& handler);

}  // namespace app
