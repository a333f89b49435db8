#pragma once
// The tests' own statements on the program's shared connection (clsMyAdoUtils::Conn), so that
// they see and change what the program's code sees, in its transactions too. A fixture derives
// from SharedConnectionAccess to have them as members.

#include <memory>
#include <string>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/data/clsMyAdoUtils.h"
#include "vb/Conversion.h"
#include "vb/Variant.h"

namespace rwtest {

struct SharedConnectionAccess {
    // A statement without rows.
    static void exec(const std::string& sql) {
        app::adoUtils().Conn()->Execute(sql, nullptr, ado::adExecuteNoRecords);
    }

    // The rows of a query: client-side, static, read-only.
    static ado::RecordsetPtr rows(const std::string& sql) {
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(sql, app::adoUtils().Conn(), ado::adOpenStatic, ado::adLockReadOnly);
        return rs;
    }

    // The first column of the first row; Empty when there is no row.
    static vb::Variant value(const std::string& sql) {
        auto rs = rows(sql);
        if (rs->IsEOF()) return vb::Variant::Empty();
        return rs->Fields().Item(0).Value();
    }

    // The rows of "select count(*) from <fromWhere>".
    static long count(const std::string& fromWhere) {
        return vb::CLng(value("select count(*) from " + fromWhere));
    }
};

}  // namespace rwtest
