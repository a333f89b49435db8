#pragma once
// Certification keys of a database file's rows, as the program's save stamps them and the
// certified import recomputes them: stamped into a file that a test fills, and checked on a file
// that an export made. The program's shared connection gives the tables' columns, so it must be
// open on a database of the same layout.
//
// Needs rwapp.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsTableCols.h"
#include "app/status/CertKeys.h"
#include "vb/Conversion.h"

namespace rwtest {

namespace certkeys {

// The rows of `table` that `where` picks (all for an empty one), read from the file detached.
inline ado::RecordsetPtr rowsOf(const ado::ConnectionPtr& conn, const std::string& table,
                                const std::string& where) {
    return app::paramquery::readDetached(
        conn, "select * from " + table + (where.empty() ? "" : " where " + where));
}

inline ado::ConnectionPtr open(const std::filesystem::path& path) {
    auto conn = std::make_shared<ado::Connection>();
    conn->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path.string());
    return conn;
}

}  // namespace certkeys

// Stamps CERT_KEY of the rows of `table` in the file that `where` picks (all for an empty one).
inline void StampCertKeys(const std::filesystem::path& path, const std::string& table,
                          const std::string& where = {}) {
    const ado::ConnectionPtr conn = certkeys::open(path);
    auto rs = certkeys::rowsOf(conn, table, where);
    app::SetCertKeysInRs(table, rs, false);
    const std::vector<std::string> keys = app::clsTableCols().getPKeys(table)->texts();
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
        std::string condition;
        vb::VariantArray values{rs->Value("CERT_KEY")};
        for (const std::string& k : keys) {
            condition += (condition.empty() ? " where " : " and ") + k + " = ?";
            values.push_back(rs->Value(k));
        }
        app::paramquery::execute(conn, "update " + table + " set CERT_KEY = ?" + condition, values);
    }
    conn->Close();
}

// How many rows of `table` in the file carry another CERT_KEY than the one recomputed from their
// values.
inline int WrongCertKeys(const std::filesystem::path& path, const std::string& table) {
    const ado::ConnectionPtr conn = certkeys::open(path);
    auto rs = certkeys::rowsOf(conn, table, {});
    std::vector<vb::Variant> stored;
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) stored.push_back(rs->Value("CERT_KEY"));
    app::SetCertKeysInRs(table, rs, false);
    int wrong = 0;
    size_t i = 0;
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext(), ++i)
        if (stored[i].isNull() || vb::CLng(stored[i]) != vb::CLng(rs->Value("CERT_KEY"))) ++wrong;
    conn->Close();
    return wrong;
}

}  // namespace rwtest
