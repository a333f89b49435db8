#pragma once
// The tests' own statements on a connection of their own, opened from a connection string and
// closed again: beside the program's connections, as another user of the database would be.

#include <memory>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"

namespace rwtest {

// Runs statements without rows, in order.
inline void execute(const std::string& connectionString, const std::vector<std::string>& sqls) {
    auto conn = std::make_shared<ado::Connection>();
    conn->Open(connectionString);
    for (const std::string& sql : sqls) conn->Execute(sql, nullptr, ado::adExecuteNoRecords);
    conn->Close();
}

// The rows of a query: client-side, static, read-only, detached from the connection.
inline ado::RecordsetPtr readRows(const std::string& connectionString, const std::string& sql) {
    auto conn = std::make_shared<ado::Connection>();
    conn->Open(connectionString);
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(sql, conn, ado::adOpenStatic, ado::adLockReadOnly);
    rs->setActiveConnection(nullptr);
    conn->Close();
    return rs;
}

}  // namespace rwtest
