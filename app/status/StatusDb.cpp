#include "app/status/StatusDb.h"

#include "ado/Command.h"
#include "app/data/AppState.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsMyAdoUtils.h"

namespace app::statusdb {

ado::ConnectionPtr conn() {
    return adoUtils().Conn();
}

std::string connectionString() {
    return adoUtils().ConnectionString;
}

long execute(const std::string& sql, const vb::VariantArray& values) {
    auto cmd = std::make_shared<ado::Command>();
    cmd->setActiveConnection(conn());
    cmd->setCommandText(sql);
    cmd->setCommandType(ado::adCmdText);
    long affected = 0;
    cmd->Execute(&affected, &values, ado::adExecuteNoRecords);
    return affected;
}

ado::RecordsetPtr read(const std::string& sql) {
    return clsDataAccess().GetRecordset(sql, "", conn(), false, ado::adUseClient, ado::adOpenStatic,
                                        ado::adLockBatchOptimistic, ado::adCmdText);
}

bool isEmpty(const ado::RecordsetPtr& rs) {
    return !rs || rs->State() != ado::adStateOpen || (rs->IsBOF() && rs->IsEOF());
}

bool isZeroDate(const vb::Date& d) {
    return d.serial == 0.0;
}

vb::Variant dateValue(const vb::Date& d) {
    return isZeroDate(d) ? vb::Variant::Null() : vb::Variant(d);
}

Transaction::Transaction() : conn_(conn()) {
    conn_->BeginTrans();
    open_ = true;
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        conn_->RollbackTrans();
    } catch (const vb::Err&) {
    }
}

void Transaction::commit() {
    if (!open_) return;
    conn_->CommitTrans();
    open_ = false;
}

}  // namespace app::statusdb
