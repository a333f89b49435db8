#pragma once
// A sealed certified export file made straight from a working database, for tests that need one
// without an export run: every table of the database but the objects named in `drops` (each must
// exist), with all their rows, after the caller's statements on the file. Built and sealed by the
// export's own build (exchange::ExportBuild), so it opens as an exported file does. Throws
// SealError or vb::Err; nothing is left behind by a failure.

#include <functional>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "app/exchange/ExportBuild.h"

namespace rwtest {

// A table or view of a database.
struct DbObject {
    enum Kind { Table, View };
    Kind kind;
    std::string name;
};

// The database's tables (but the library's own) and views, names as stored, in schema order.
std::vector<DbObject> DatabaseObjects(const std::string& database);

void WriteSealedExport(const std::string& workingDb, const std::string& targetPath,
                       const std::string& password, const std::vector<DbObject>& drops,
                       const std::function<void(ado::Connection&)>& statements = {});

}  // namespace rwtest
