#pragma once
// What the program writes for its own work carries the id of the process that writes it, so that a
// later start can tell the leftovers of a run that ended without removing them (killed, power
// lost) from the work of a copy that still runs:
//   <temporary folder>/rollwerk-<kind>-<pid>-XXXXXX   a private folder (Seal.h MakePrivateFolder):
//                                                     an export's unsealed copy, an import's
//                                                     decrypted file, a downloaded component
//   <folder>/.<name>.rollwerk-<pid>-XXXXXX            a file written under a hidden name in its
//                                                     final folder, renamed when complete
//                                                     (files/WorkFile.h), or a folder of work for
//                                                     one file (the settings file's)
//   <folder>/.<name>.rollwerk-<pid>.unrecorded        an export file whose stamps the database
//                                                     does not hold yet
//   <database>.reconciled-<pid>, <previous database>.making-<pid>, <database>.copy-<pid>-<8 hex>
//                                                     copies of a database beside it, renamed
//                                                     when complete
// (each database copy with its -journal, -wal and -shm files). Each is made by the program, never
// found: a name that is taken (a file, a link) is an error naming it, never written through
// (upgrade/DatabaseCopy.h for the copies of a database). A start removes what ended runs left in
// these folders; a name of another form, a folder or file of another user, and the work of a
// process that still runs are never touched.

#include <string>
#include <vector>

namespace exchange {

// Whether a process with the id runs (a process of another user counts).
bool ProcessRunning(long pid);

// The temporary folder that private folders are made in: TMPDIR, else /tmp.
std::string TemporaryFolder();

// A write into the temporary folder (or a private folder in it) that the system refused, with
// its error number, in words: "the disk holding the temporary folder /tmp is full".
std::string TemporaryWriteRefusal(int systemError);

// "<database>.<step>-<pid>": a copy of a database written beside it by this process.
std::string DatabaseWorkName(const std::string& database, const std::string& step);

// The mark of an export file that is written but not yet recorded. It is made before the file
// gets its name and goes when the run ends, recorded or not; only a run that never got to its
// end leaves it, for the next start to settle.
class UnrecordedMark {
  public:
    UnrecordedMark() = default;
    // Makes the mark of `file` with the export's stamp ("yyyy-mm-dd hh:mm:ss"). Throws
    // SealError (FileFailure) when the folder refuses it.
    UnrecordedMark(const std::string& file, const std::string& stamp);
    ~UnrecordedMark();
    UnrecordedMark(const UnrecordedMark&) = delete;
    UnrecordedMark& operator=(const UnrecordedMark&) = delete;
    UnrecordedMark(UnrecordedMark&& other) noexcept;
    UnrecordedMark& operator=(UnrecordedMark&& other) noexcept;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

struct Leftovers {
    // The files and folders removed.
    std::vector<std::string> removed;
    // The marks of export files that ended runs may not have recorded: the caller settles each
    // (Remove the file when the database lacks its stamps) and removes the mark.
    struct Unrecorded {
        std::string mark;   // the mark's path
        std::string file;   // the export file it names (it may not exist)
        std::string stamp;  // the export's stamp as the mark holds it
    };
    std::vector<Unrecorded> unrecorded;
};

// Removes what ended runs left in the temporary folder and in `folders` (the folders the program
// writes its files in: Export, the working database's folder and the program's Data folder,
// Printouts, the settings folder).
Leftovers RemoveLeftovers(const std::vector<std::string>& folders);

}  // namespace exchange
