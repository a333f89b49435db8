#pragma once
// The child processes of the crash tests: the test program started again with "--child", running
// one of the program's write paths on a program folder, and ended half way by the system or by
// the parent:
//   export-copy   <program folder> <settings>   the certified export of the demo district;
//                 ended by the file size limit it sets once the signer has answered, while the
//                 county's rows are written into the unsealed export file
//   export-record <program folder> <settings>   the same export, waiting after the answers for a
//                 line on its input (the parent then holds the database's write lock), so that
//                 it stops between the file's name and its stamps, where the parent kills it
//   export-inside <program folder> <settings>   the same export, waiting after the answers for a
//                 line on its input, then killed from within the transaction that records it,
//                 at its commit: its contents rows and stamps written into the log, not committed
//   import        <sealed file> <limit>          the import of a certified export file; ended by
//                 the limit while the file is decrypted
//   ascii-export  <program folder> <settings> <file>  the ASCII export of the demo district's
//                 attendance into <file>; ended by a file size limit while the file is written
//   permanent     <reconciled> <working> <limit> making a reconciled database permanent; ended by
//                 the limit while a copy of a database is written
//   end                                          makes a private folder and ends the program as
//                 Abort in the "Exception" dialog does
//   upgrade       <working> <shipped>            the start's check of a working database of an
//                 earlier layout, which upgrades it; killed by the parent during the upgrade
//   mode-switch   <working>                      puts the working database into rollback-journal
//                 mode (as an earlier program left it) and runs the start's check on it, which
//                 switches it into write-ahead mode, again and again; killed by the parent
//   open          <working>                      opens the working database as the program does,
//                 saves a row (ImportContactInfo, district 98719) and waits; killed by the parent
//   saves         <working> <end>                saves through the data layer past a complete
//                 checkpoint and past SQLite's automatic one (CrashChild.cpp); ends where <end>
//                 says: waiting at "checkpointed" or "past", or by itself at a write of the
//                 database's record ("record:<n>:<before|half|synced>")
//   exit          <working> <count|n>            five saves through the data layer, then the
//                 connection closed as File > Exit closes it; "count" writes how many writes into
//                 the database file its checkpoint made ("database writes <k>"), a number ends it
//                 by itself at that write
//   foreign       <working> <plain|restart>      another program on the database: plain SQLite
//                 without the program's record saves three rows (district 98714) into its log
//                 ("restart": into a log it begins after emptying the last one) and waits
//   start-readonly <program folder> <settings>   starts the program on the folder with its Data
//                 folder read-only to the child (support/ReadOnlyFolder.h); writes the text of
//                 the message the start shows, then "shown"
// A child writes "ready" on its output when it has come as far as the parent waits for. A child
// that reaches its end answers 0; an unscripted dialog or error ends it with 2.

#include <string>

#include "app/exchange/AsciiExport.h"

namespace crashtest {

// Runs the child named by argv[2]; answers the exit code.
int runChild(int argc, char** argv);

// The ASCII export of the demo district's attendance into `file`, as the menu command asks it.
app::ascii::ExportRequest districtAttendanceExport(const std::string& file);

}  // namespace crashtest
