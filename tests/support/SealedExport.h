#pragma once
// A sealed certified export file made straight from a working database, for tests that need one
// without an export run: every table of the database but the objects named in `drops` (each must
// exist), with all their rows, after the caller's statements on the file. Built and sealed by the
// export's own file (exchange::ExportCopy), so it opens as an exported file does. Throws SealError
// or vb::Err; nothing is left behind by a failure.

#include <functional>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "app/exchange/ExportCopy.h"

namespace rwtest {

void WriteSealedExport(const std::string& workingDb, const std::string& targetPath,
                       const std::string& password, const std::vector<exchange::DbObject>& drops,
                       const std::function<void(ado::Connection&)>& statements = {});

}  // namespace rwtest
