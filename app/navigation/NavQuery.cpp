#include "app/navigation/NavQuery.h"

#include <QWidget>
#include <cctype>

#include "ado/Command.h"
#include "ado/Connection.h"
#include "app/data/AppState.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Utilities.h"
#include "vb/Err.h"

namespace app::nav {

namespace {

ado::CommandPtr command(const std::string& sql, const vb::VariantArray& values) {
    auto cmd = std::make_shared<ado::Command>();
    cmd->setActiveConnection(adoUtils().Conn());
    cmd->setCommandText(sql);
    cmd->setCommandType(ado::adCmdText);
    for (const vb::Variant& v : values) {
        cmd->Parameters().Append(cmd->CreateParameter({}, ado::adVariant, ado::adParamInput, 0, v));
    }
    return cmd;
}

}  // namespace

ado::RecordsetPtr openShared(const std::string& sql, const vb::VariantArray& values) {
    ado::RecordsetPtr rs = adoUtils().getNewRecordSet();
    if (values.empty()) {
        rs->Open(sql, adoUtils().Conn());
    } else {
        rs->Open(command(sql, values));
    }
    return rs;
}

ado::RecordsetPtr readDetached(const std::string& sql, const vb::VariantArray& values) {
    if (values.empty()) {
        return clsDataAccess().GetRecordset(sql, appState().gstrConnectionString, adoUtils().Conn(),
                                            false, ado::adUseClient, ado::adOpenStatic,
                                            ado::adLockBatchOptimistic, ado::adCmdText);
    }
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(command(sql, values), ado::adOpenStatic, ado::adLockBatchOptimistic);
    rs->setActiveConnection(nullptr);
    return rs;
}

long execute(const std::string& sql, const vb::VariantArray& values) {
    long affected = 0;
    command(sql, values)->Execute(&affected, nullptr, ado::adExecuteNoRecords);
    return affected;
}

const std::string& tableName(const std::string& name) {
    bool plain = !name.empty();
    for (char c : name) {
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    }
    if (!plain) throw vb::Err(3078, "'" + name + "' is not a table name.");
    return name;
}

bool rowExistsWhileBusy(const std::string& sql, QWidget* busy) {
    struct Busy {
        explicit Busy(QWidget* w) : widget(w) {
            ScreenMouseEnabled(false);
            if (widget) widget->setEnabled(false);
        }
        ~Busy() {
            ScreenMouseEnabled(true);
            if (widget) widget->setEnabled(true);
        }
        QWidget* widget;
    } busyWhileReading(busy);
    return hasRows(readDetached(sql));
}

bool hasRows(const ado::RecordsetPtr& rs) {
    return rs && rs->State() == ado::adStateOpen && !(rs->IsBOF() && rs->IsEOF()) &&
           rs->RecordCount() > 0;
}

}  // namespace app::nav
