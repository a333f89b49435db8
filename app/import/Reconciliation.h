#pragma once
// Making a reconciled database the working database, as one step that either completes or leaves
// the working database as it was:
//   1. the reconciled file is opened read-only and must pass the integrity check and carry the
//      working database's schema version;
//   2. (the caller has closed every connection of its own) the working database's write-ahead
//      log is checkpointed;
//   3. the working database is backed up to the previous-database file beside it; an earlier
//      previous-database file is first renamed with a time stamp, never overwritten;
//   4. the reconciled file is copied to a temporary file beside the working one, flushed to disk,
//      stale -wal and -shm files of the working database are removed, and the copy is renamed over
//      the working database;
//   5. once it is in place, the previous-database files beyond the newest five are removed (the
//      dated ones that runs cut off after step 3 left count too).
// Both copies are written under work names into files made for them, never into one found there
// (upgrade/DatabaseCopy.h), and have the working database's mode. The reconciled file itself is
// only read.

#include <string>

namespace app::importing {

// The previous-database file: the working path up to the dot of its extension, then "OLD.mdb".
std::string previousDatabasePath(const std::string& workingPath);

// The schema version a database carries; -1 when it cannot be read.
int schemaVersion(const std::string& path);

// Step 1: empty when the file may be made permanent, else why not.
std::string checkReconciledFile(const std::string& reconPath, const std::string& workingPath);

struct Permanence {
    enum Outcome {
        Done,
        WorkingLocked,  // the working database could not be checkpointed or backed up
        CopyFailed,     // the reconciled file could not be copied over it
    };
    Outcome outcome = Done;
    std::string detail;
};

// Steps 2 to 4. The caller has checked the file (checkReconciledFile) and closed its connections.
Permanence makeReconciledPermanent(const std::string& reconPath, const std::string& workingPath);

}  // namespace app::importing
