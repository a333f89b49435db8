#pragma once
// The files the program writes are made by it, never found: a name that is taken (a file, a
// folder, a link, even one that leads nowhere) is never written through. A file that must not be
// seen half written is written under a work name beside its target and renamed when complete;
// the rename is followed by a sync of the folder, so that after a power cut the folder holds the
// old file or the new one, never a name without its data.
//
// A work name carries the id of the process that writes it, so that a later start can tell what
// an ended run left (app/exchange/WorkFiles.h removes those) from the work of a copy that runs:
//   <folder>/.<name>.rollwerk-<pid>-XXXXXX
//
// The functions answer 0 or the system's error number; the callers say the failure in their own
// terms.

#include <string>

namespace files {

// The folder part of `path` ("." when it has none).
std::string FolderOf(const std::string& path);

// A mkstemp/mkdtemp template of a work name for `target`, in the target's folder.
std::string HiddenWorkTemplate(const std::string& target);

// The process id in a work name of the form above (the name without its folder); 0 when the
// name is of another form.
long HiddenWorkOwner(const std::string& name);

// Makes the file `path` for writing with exactly the permission bits `mode` (the process's
// umask takes none away). The descriptor, or -1 with errno set: EEXIST when anything is at the
// name.
int CreateNew(const std::string& path, unsigned mode);

// Makes a work file for `target` (HiddenWorkTemplate) with exactly the bits `mode`; `path`
// receives its name. The descriptor, or -1 with errno set.
int CreateWorkFile(const std::string& target, unsigned mode, std::string& path);

// Writes all of `size` bytes; 0 or the error number.
int WriteAll(int fd, const void* data, size_t size);

// Puts the folder's entries on the disk.
int SyncFolder(const std::string& folder);

// Gives the complete file `from` the name `to`, replacing what has that name (a link there is
// replaced, never followed), and syncs the folder of `to`. The file's data must be on the disk
// already (fsync before the rename).
int RenameIntoPlace(const std::string& from, const std::string& to);

// The same for a name that must not exist yet: EEXIST when something has it.
int RenameToNew(const std::string& from, const std::string& to);

}  // namespace files
