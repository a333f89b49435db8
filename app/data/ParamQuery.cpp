/*
 * Turns SQL text and positional values into ADO commands and runs them with different cursors and
 * ways of reporting errors. The overloads without a connection fetch the shared one from
 * adoUtils(), so they raise Err 91 until the holder exists. The Statement overloads only unpack
 * the text and values and pass them on.
 */
#include "app/data/ParamQuery.h"

#include "app/data/AppState.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsMyAdoUtils.h"

namespace app {

// Nothing here counts the marks, so the caller keeps text and values in step: adding " and X = ?"
// with one value to a statement of one mark leaves two of each.
Statement& Statement::append(const std::string& text, const vb::VariantArray& more) {
    sql += text;
    values.insert(values.end(), more.begin(), more.end());
    return *this;
}

}  // namespace app

namespace app::paramquery {

ado::CommandPtr command(const ado::ConnectionPtr& conn, const std::string& sql,
                        const vb::VariantArray& values) {
    auto cmd = std::make_shared<ado::Command>();
    cmd->setActiveConnection(conn);
    cmd->setCommandText(sql);
    cmd->setCommandType(ado::adCmdText);
    // The parameters have no names and are matched by position, so the order of these appends
    // decides which '?' gets which value.
    for (const vb::Variant& v : values) {
        cmd->Parameters().Append(cmd->CreateParameter({}, ado::adVariant, ado::adParamInput, 0, v));
    }
    return cmd;
}

ado::CommandPtr command(const std::string& sql, const vb::VariantArray& values) {
    return command(adoUtils().Conn(), sql, values);
}

long execute(const ado::ConnectionPtr& conn, const std::string& sql,
             const vb::VariantArray& values) {
    long affected = 0;
    command(conn, sql, values)->Execute(&affected, nullptr, ado::adExecuteNoRecords);
    return affected;
}

long execute(const std::string& sql, const vb::VariantArray& values) {
    return execute(adoUtils().Conn(), sql, values);
}

ado::RecordsetPtr query(const ado::ConnectionPtr& conn, const std::string& sql,
                        const vb::VariantArray& values) {
    return command(conn, sql, values)->Execute();
}

ado::RecordsetPtr query(const std::string& sql, const vb::VariantArray& values) {
    return query(adoUtils().Conn(), sql, values);
}

ado::RecordsetPtr readDetached(const ado::ConnectionPtr& conn, const std::string& sql,
                               const vb::VariantArray& values) {
    auto rs = std::make_shared<ado::Recordset>();
    // The cursor location has to be set before Open. A client-side cursor holds the rows itself,
    // which lets them outlive the connection dropped below.
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(command(conn, sql, values), ado::adOpenStatic, ado::adLockBatchOptimistic);
    // Detached only after Open, because the rows are fetched through the command's connection.
    rs->setActiveConnection(nullptr);
    return rs;
}

ado::RecordsetPtr readDetached(const std::string& sql, const vb::VariantArray& values) {
    return readDetached(adoUtils().Conn(), sql, values);
}

ado::RecordsetPtr openShared(const std::string& sql, const vb::VariantArray& values) {
    ado::RecordsetPtr rs = adoUtils().getNewRecordSet();
    // Plain text needs the connection passed along; a command already carries its own, so that
    // branch passes none.
    if (values.empty()) {
        rs->Open(sql, adoUtils().Conn());
    } else {
        rs->Open(command(sql, values));
    }
    return rs;
}

ado::RecordsetPtr readReported(const std::string& sql, const vb::VariantArray& values) {
    return clsDataAccess().GetRecordset(Statement{sql, values}, adoUtils().Conn());
}

long execute(const Statement& s) {
    return execute(s.sql, s.values);
}

ado::RecordsetPtr query(const Statement& s) {
    return query(s.sql, s.values);
}

ado::RecordsetPtr readDetached(const Statement& s) {
    return readDetached(s.sql, s.values);
}

ado::RecordsetPtr openShared(const Statement& s) {
    return openShared(s.sql, s.values);
}

ado::RecordsetPtr readReported(const Statement& s) {
    return readReported(s.sql, s.values);
}

bool hasRows(const ado::RecordsetPtr& rs) {
    // The order of the tests matters: a null pointer or a closed recordset answers false before
    // IsBOF is asked, which ADO refuses on a closed recordset. The unopened result of readReported
    // can therefore be passed straight in.
    return rs && rs->State() == ado::adStateOpen && !(rs->IsBOF() && rs->IsEOF());
}

}  // namespace app::paramquery
