#pragma once
// The working copy behind a certified export file: the working database compacted into a private
// folder, cut down there by the caller, compacted again and sealed into the Export folder.
//
// Order: the constructor copies (VACUUM INTO a fresh 0700 folder; a busy working database raises
// SealError::Locked with "<path> is currently open and locked by another process."); the caller
// runs its statements on connection() and names what to drop, one DROP per object; seal() closes
// the connection, compacts the copy (VACUUM) and seals it to the target (Seal.h). The private
// folder goes with the object, so a failure anywhere leaves neither a copy nor a target file.

#include <functional>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Enums.h"

namespace exchange {

struct DbObject {
    enum Kind { Table, View };
    Kind kind;
    std::string name;
};

class ExportCopy {
  public:
    // `busyTimeoutMs`: how long the copy waits for a writer of the working database to finish.
    explicit ExportCopy(const std::string& workingDb, int busyTimeoutMs = 5000);
    ~ExportCopy();
    ExportCopy(const ExportCopy&) = delete;
    ExportCopy& operator=(const ExportCopy&) = delete;

    // The copy's file, inside the private folder.
    const std::string& path() const { return path_; }
    // A connection of its own on the copy, opened on first use.
    const ado::ConnectionPtr& connection();
    // Drops each object by its own statement; a refused drop raises vb::Err.
    void drop(const std::vector<DbObject>& objects);
    // Compacts the copy and seals it to `targetPath`; the private folder is gone afterwards.
    void seal(const std::string& targetPath, const std::string& password);

  private:
    void closeConnection();
    std::string folder_, path_;
    ado::ConnectionPtr conn_;
};

// The whole step as the export calls it: copy, the caller's statements, the drops, compaction
// and seal. Throws SealError or vb::Err; nothing is left behind by a failure.
void WriteSealedExport(const std::string& workingDb, const std::string& targetPath,
                       const std::string& password, const std::vector<DbObject>& drops,
                       const std::function<void(ado::Connection&)>& statements = {});

}  // namespace exchange
