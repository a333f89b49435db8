#include "app/status/StatusDb.h"

#include "app/data/AppState.h"
#include "app/data/clsMyAdoUtils.h"

namespace app::statusdb {

ado::ConnectionPtr conn() {
    return adoUtils().Conn();
}

std::string connectionString() {
    return adoUtils().ConnectionString;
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
