#pragma once
// A database file in a fresh temporary folder, made from a few DDL statements.

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "vb/Conversion.h"

namespace adotest {

class TempDb {
  public:
    explicit TempDb(const std::string& ddl = {}, const std::string& fileName = "test.mdb") {
        std::string tmpl = (std::filesystem::temp_directory_path() / "adotest-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
        dir = tmpl;
        path = (std::filesystem::path(dir) / fileName).string();
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        char* err = nullptr;
        // In write-ahead mode, as the program's databases are made.
        if (sqlite3_exec(db, ("PRAGMA journal_mode = WAL; PRAGMA user_version = 1;" + ddl).c_str(),
                         nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            sqlite3_close(db);
            throw std::runtime_error("fixture DDL: " + msg);
        }
        sqlite3_close(db);
    }
    ~TempDb() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempDb(const TempDb&) = delete;
    TempDb& operator=(const TempDb&) = delete;

    std::string connectionString() const {
        return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path +
               ";Persist Security Info=False";
    }
    std::shared_ptr<ado::Connection> open() const {
        auto c = std::make_shared<ado::Connection>();
        c->Open(connectionString());
        return c;
    }
    // One value read with the plain SQLite API, as text ("<null>" for Null).
    std::string raw(const std::string& sql) const {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            if (sqlite3_step(st) == SQLITE_ROW)
                out = sqlite3_column_type(st, 0) == SQLITE_NULL
                          ? "<null>"
                          : reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            else
                out = "<none>";
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    std::string dir;
    std::string path;
};

// A client-side, static, batch-optimistic recordset, as the program reads its rows.
inline std::shared_ptr<ado::Recordset> batchRs(const std::shared_ptr<ado::Connection>& c,
                                               const std::string& sql) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(sql, c, ado::adOpenStatic, ado::adLockBatchOptimistic, ado::adCmdText);
    return rs;
}

// The values of one field over the rows the recordset shows, from the first, as "a,b,-" (Null
// as "-"); the recordset is left at EOF.
inline std::string column(ado::Recordset& rs, const char* field) {
    std::string out;
    ado::Recordset::SilenceEvents quiet(rs);
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        if (!out.empty()) out += ",";
        vb::Variant v = rs.Value(field);
        out += v.isNull() ? "-" : vb::CStr(v);
    }
    return out;
}

}  // namespace adotest
