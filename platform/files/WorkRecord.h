#pragma once
// The record of the work the program makes (WorkFile.h), by which a start removes what runs that
// ended left behind (killed, the power lost) and nothing else.
//
// The record is a folder of small files, one for each piece of work: "<pid>-XXXXXX", holding what
// the work is (a file, a folder, a copy of a database, an export's mark) and its full name, and
// closed by a check sum. The program keeps it in its settings folder ("work"), so it lasts over a
// power cut and is the user's own. Its order of writing:
//   1. the record file is made (never found), written, put on the disk, and the folder synced;
//   2. only then is the work made, at the name the record holds (nothing was at it a moment
//      before; a name found taken withdraws the record, synced, before another is tried);
//   3. the work is renamed into its place (the folder synced) or removed (the folder synced);
//   4. only then does its record go.
// So after a crash at any instant there is no work file, or one a record names; a record cut
// short or damaged names no work (its work was not made before it was whole) and is dropped, and
// so is a record naming what is no longer there (renamed into place, or removed before its record
// went).
//
// The start (RemoveLeftovers) reads the records of processes that no longer run (ProcessRunning: a
// killed one that its parent has not collected yet has ended too): it removes each work named
// (only a file or folder of this user, of the kind recorded, never through a link), and drops
// the record once the work is gone. The records of a process that still runs, and every
// name no record holds, are left alone, however much they look like work. The making of a private
// folder removes so the folders of its kind first (CreatePrivateFolder, WorkFile.h): a start that
// never reaches the sweep leaves no more of them for it.

#include <string>
#include <vector>

namespace files {

// The record's folder for the work this process makes from now on (made, mode 0700, when the
// first record is written); empty: work is made without a record (a tool of the build). The
// program sets its settings folder's "work" (win::WorkRecordFolder) before it makes anything.
void SetRecordFolder(const std::string& folder);
std::string RecordFolder();

struct Leftovers {
    // The work removed.
    std::vector<std::string> removed;
    // The marks of export files that ended runs may not have recorded in the database: the
    // caller settles each (removes the file when the database lacks its stamps), then Settle.
    struct Unrecorded {
        std::string mark;    // the mark's path
        std::string file;    // the export file it names (it may not exist)
        std::string stamp;   // the export's stamp as the mark holds it
        std::string record;  // the record that names the mark
    };
    std::vector<Unrecorded> unrecorded;
};

// Removes the work that ended runs recorded in the record folder (RecordFolder).
Leftovers RemoveLeftovers();

// Removes the mark of a settled export and its record.
void Settle(const Leftovers::Unrecorded& mark);

// Removes every work file and folder this process made and still has (its marks aside, which the
// next start settles): for a process that ends without its destructors running.
void RemoveAllWork();

}  // namespace files
