#pragma once
// The files the program writes are made by it, never found: a name that is taken (a file, a
// folder, a link, even one that leads nowhere) is never written through. A file that must not be
// seen half written is written under a work name beside its target and renamed when complete;
// the rename is followed by a sync of the folder, so that after a power cut the folder holds the
// old file or the new one, never a name without its data.
//
// What the program makes for its own work carries the id of the process that makes it:
//   <folder>/.<name>.rollwerk-<pid>-XXXXXX     a file written under a hidden name beside its
//                                              target and renamed when complete, or a folder of
//                                              work for one file (the settings file's)
//   <temporary folder>/rollwerk-<kind>-<pid>-XXXXXX
//                                              a private folder (mode 0700): an export's unsealed
//                                              copy, an import's decrypted file, a downloaded
//                                              component
//   <folder>/.<name>.rollwerk-<pid>.unrecorded the mark of an export file whose stamps the
//                                              database does not hold yet
//   <database>.reconciled-<pid>, <database>.making-<pid>, <database>.copy-<pid>-<8 hex>
//                                              copies of a database beside it, renamed when
//                                              complete (with the -journal, -wal and -shm SQLite
//                                              keeps beside them)
// Each is written into the record of the program's work (WorkRecord.h) before it is made, and
// leaves the record once it has its final name or is gone: a later start removes what a run that
// ended left, wherever it lies, and nothing else.
//
// The functions answer 0 or the system's error number, or a descriptor (-1 with errno set); the
// callers say the failure in their own terms.

#include <cstddef>
#include <string>

namespace files {

// The folder part of `path` ("." when it has none).
std::string FolderOf(const std::string& path);

// The folder that private folders are made in: TMPDIR, else /tmp.
std::string TemporaryFolder();

// Whether a process with the id runs (a process of another user counts); one that has ended and
// waits for its parent to collect its end (a zombie) does not.
bool ProcessRunning(long pid);

// "<database>.<step>-<pid>": the work name of a copy of a database written beside it by this
// process ("reconciled", "making"; "copy", to which the caller adds "-<8 hex>").
std::string DatabaseWorkName(const std::string& database, const std::string& step);

// Makes the file `path` for writing with exactly the permission bits `mode` (the process's
// umask takes none away): a file of the program's own that is no work (one inside a private
// folder or a folder of work). The descriptor, or -1 with errno set: EEXIST when anything is at
// the name.
int CreateNew(const std::string& path, unsigned mode);

// Makes a work file for `target` (the hidden name above) with exactly the bits `mode`; `path`
// receives its name. The descriptor, or -1 with errno set.
int CreateWorkFile(const std::string& target, unsigned mode, std::string& path);

// Makes a folder of work for `target` (the hidden name above, mode 0700); `path` receives its
// name. 0 or the error number.
int CreateWorkFolder(const std::string& target, std::string& path);

// Makes a private folder "<prefix><pid>-XXXXXX" (`prefix` is "rollwerk-<kind>-") in the
// temporary folder, mode 0700; `path` receives its name. 0 or the error number. The folders of
// that kind that runs no longer alive left, wherever their records say they lie (a run killed
// while it worked in one), are removed first, as the start's sweep removes them (WorkRecord.h); a
// live run's are never touched.
int CreatePrivateFolder(const std::string& prefix, std::string& path);

// Makes the file of a copy of a database at its work name `path` (DatabaseWorkName) with exactly
// the bits `mode`. The descriptor, or -1 with errno set: EEXIST when anything is at the name.
int CreateDatabaseWork(const std::string& path, unsigned mode);

// Writes all of `size` bytes; 0 or the error number.
int WriteAll(int fd, const void* data, size_t size);

// Puts the folder's entries on the disk.
int SyncFolder(const std::string& folder);

// Gives the complete file `from` the name `to`, replacing what has that name (a link there is
// replaced, never followed), and syncs the folder of `to`; work renamed so has left the record.
// The file's data must be on the disk already (fsync before the rename).
int RenameIntoPlace(const std::string& from, const std::string& to);

// The same for a name that must not exist yet: EEXIST when something has it.
int RenameToNew(const std::string& from, const std::string& to);

// Removes the work file or folder `path` this process made (a folder with what is in it, a copy
// of a database with its side files) and, once that is on the disk, its record. Removing what is
// not there is no error.
int RemoveWork(const std::string& path);

// The file `target` written whole with the bits `mode`: a work file beside it, on the disk, then
// renamed into its place. On a failure the earlier file is as it was and no work file is left.
int WriteWhole(const std::string& target, const void* data, size_t size, unsigned mode);

// Adds the bytes at the end of the file `path` of this user's (a log that grows), made with
// exactly the bits `mode` when it is not there, opened as OwnFile.h says: a link, a folder, a
// pipe, a device or another user's file at the name is refused (ELOOP, EISDIR, ENXIO, EACCES),
// never written through nor waited on. 0 or the error number.
int AppendTo(const std::string& path, const void* data, size_t size, unsigned mode);

// The mark of an export file that is written but not yet recorded in the database:
// ".<name>.rollwerk-<pid>.unrecorded" beside it, holding the export's stamp. It is made before
// the file gets its name and goes when the run ends, recorded or not; only a run that never got
// to its end leaves it, and the next start settles it (WorkRecord.h).
std::string UnrecordedMarkName(const std::string& file);

class UnrecordedMark {
  public:
    UnrecordedMark() = default;
    ~UnrecordedMark() { reset(); }
    UnrecordedMark(const UnrecordedMark&) = delete;
    UnrecordedMark& operator=(const UnrecordedMark&) = delete;
    UnrecordedMark(UnrecordedMark&& other) noexcept;
    UnrecordedMark& operator=(UnrecordedMark&& other) noexcept;

    // Makes the mark of `file` with the export's stamp ("yyyy-mm-dd hh:mm:ss"), on the disk when
    // this returns (a mark made earlier goes first): 0 or the error number, EEXIST when anything
    // is at the mark's name.
    int make(const std::string& file, const std::string& stamp);
    // Removes the mark.
    void reset();

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace files
