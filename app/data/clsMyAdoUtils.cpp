/*
 * Holds one connection and one catalog over the same database file, opens them on demand and
 * answers lookups and schema questions. The constructor and ResetMDBFile only set the connection
 * string and put fresh, closed objects in place; OpenConn makes the open connection and then binds
 * the catalog to it. Conn and cat ask needsOpening first, which also looks at the stored failure,
 * so one failed open stops further automatic attempts. getTables, getFields and getFieldDataType
 * use the catalog as it stands and need the connection opened beforehand.
 */
#include "app/data/clsMyAdoUtils.h"

#include "app/data/AppState.h"
#include "app/data/Required.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsTableCols.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kModule = "clsMyAdoUtils";

std::string jetConnectionString(const std::string& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file + ";Persist Security Info=False";
}

}  // namespace

// A code that is not listed, such as adBoolean or adBinary, falls through to OTHER.
std::string dataTypeClass(int adoType) {
    switch (adoType) {
        case ado::adSmallInt:
        case ado::adInteger:
        case ado::adSingle:
        case ado::adDouble:
        case ado::adCurrency:
        case ado::adDecimal:
        case ado::adTinyInt:
        case ado::adUnsignedTinyInt:
        case ado::adUnsignedSmallInt:
        case ado::adUnsignedInt:
        case ado::adBigInt:
        case ado::adUnsignedBigInt:
        case ado::adNumeric:
            return "NUMBER";
        case ado::adDate:
        case ado::adDBDate:
        case ado::adDBTime:
        case ado::adDBTimeStamp:
            return "DATE";
        case ado::adChar:
        case ado::adWChar:
        case ado::adVarChar:
        case ado::adLongVarChar:
        case ado::adVarWChar:
        case ado::adLongVarWChar:
            return "STRING";
        default:
            return "OTHER";
    }
}

clsMyAdoUtils::clsMyAdoUtils() {
    vb::Procedure proc(kModule, "Class_Initialize");
    proc.step([&] { conn_ = std::make_shared<ado::Connection>(); });
    // The program-wide record must already exist and hold its paths: MDBFile is read once here,
    // and a later change of mode or file is not followed until ResetMDBFile.
    proc.step([&] { ConnectionString = jetConnectionString(globalParam().MDBFile()); });
    proc.step([&] { appState().gstrConnectionString = ConnectionString; });
    proc.step([&] { cat_ = std::make_shared<ado::Catalog>(); });
}

clsMyAdoUtils::~clsMyAdoUtils() = default;

void clsMyAdoUtils::ResetMDBFile() {
    std::string name;
    ResetMDBFile(name);
}

void clsMyAdoUtils::ResetMDBFile(std::string& strMDBFileName) {
    vb::Procedure proc(kModule, "ResetMDBFile");
    proc.step([&] {
        if (strMDBFileName.empty()) strMDBFileName = globalParam().MDBFile();
    });
    proc.step([&] {
        conn_ = std::make_shared<ado::Connection>();
        // Without this reset needsOpening would stay false after a failed open, and Conn would
        // never try the new file on demand.
        openFailure_.reset();
    });
    proc.step([&] { ConnectionString = jetConnectionString(strMDBFileName); });
    // The new catalog stays unbound until OpenConn gives it an active connection, so the schema
    // helpers cannot read the new file before that.
    proc.step([&] { cat_ = std::make_shared<ado::Catalog>(); });
}

ado::RecordsetPtr clsMyAdoUtils::getNewRecordSet() {
    ado::RecordsetPtr rs;
    vb::Procedure proc(kModule, "getNewRecordSet");
    proc.step([&] {
        // Built in a local and handed to rs last, so a property that fails to set leaves the
        // caller with null rather than a half-configured recordset. The properties come before any
        // Open because ADO does not let cursor type, location and lock type change on an open
        // recordset.
        auto made = std::make_shared<ado::Recordset>();
        made->setCursorType(ado::adOpenDynamic);
        made->setCursorLocation(ado::adUseClient);
        made->setPageSize(1);
        made->setLockType(ado::adLockPessimistic);
        rs = std::move(made);
    });
    return rs;
}

bool clsMyAdoUtils::needsOpening() const {
    // A missing connection counts as closed. After a failed open the second half is false, so Conn
    // returns the closed object at once.
    return (!conn_ || conn_->State() != ado::adStateOpen) && !openFailure_;
}

ado::CatalogPtr clsMyAdoUtils::cat() {
    vb::Procedure proc(kModule, "cat[Get]");
    proc.step([&] {
        // The catalog is bound inside OpenConn, so the opening has to come before cat_ is handed
        // out.
        if (needsOpening()) OpenConn();
    });
    return cat_;
}

ado::ConnectionPtr clsMyAdoUtils::Conn() {
    vb::Procedure proc(kModule, "Conn[Get]");
    proc.step([&] {
        if (needsOpening()) OpenConn();
    });
    return conn_;
}

void clsMyAdoUtils::setConn(ado::ConnectionPtr aConn) {
    vb::Procedure proc(kModule, "Conn[Set]");
    proc.step([&] {
        conn_ = std::move(aConn);
        // The stored failure belongs to the former connection. With it cleared, a null or closed
        // replacement makes the next Conn call OpenConn, which puts a connection of its own in
        // place.
        openFailure_.reset();
    });
}

void clsMyAdoUtils::OpenConn() {
    vb::Procedure proc(kModule, "OpenConn");
    // An explicit call is a real attempt even after an earlier failure; only the automatic
    // openings are held back.
    openFailure_.reset();
    // Once reported, a failed open is kept: the later steps and every Conn() until the next
    // explicit open or re-pointing get the closed connection, without another attempt (a locked
    // file would cost the busy timeout each time) and without another dialog.
    auto failed = [&] {
        openFailure_ = proc.lastError().value_or(vb::Err(ado::adErrObjectClosed));
    };
    // The previous object is let go, not closed: whoever re-points the holder closes it first.
    if (!proc.step([&] { conn_ = std::make_shared<ado::Connection>(); })) return failed();
    if (!proc.step([&] { required(conn_).setConnectionString(ConnectionString); })) {
        return failed();
    }
    if (!proc.step([&] { required(conn_).Open(); })) return failed();
    proc.step([&] {
        if (!cat_) cat_ = std::make_shared<ado::Catalog>();
        if (required(conn_).State() != ado::adStateOpen) {
            throw vb::Err(ado::adErrObjectClosed,
                          "Operation is not allowed when the object is closed.");
        }
        cat_->setActiveConnection(conn_);
    });
    // Only the connection's state counts here: if binding the catalog fails on an open connection,
    // no failure is stored and Conn goes on handing that connection out.
    if (!conn_ || conn_->State() != ado::adStateOpen) failed();
}

void clsMyAdoUtils::CloseConn() {
    vb::Procedure proc(kModule, "CloseConn");
    proc.step([&] {
        // A null or closed connection is left alone, so the call can be repeated. No failure is
        // stored, so after a plain close the next Conn opens again.
        if (conn_ && conn_->State() == ado::adStateOpen) conn_->Close();
    });
}

clsMyCollectionPtr clsMyAdoUtils::getTables() {
    auto result = std::make_shared<clsMyCollection>();
    vb::Procedure proc(kModule, "getTables");
    proc.step([&] {
        auto& tables = required(cat_).Tables();
        // ADO positions run from 0 to Count - 1, while the collection being filled numbers its
        // items from 1.
        for (long i = 0, n = tables.Count(); i < n; ++i) result->Add(tables.Item(i)->Name());
    });
    return result;
}

clsMyCollectionPtr clsMyAdoUtils::getFields(const std::string& TableName) {
    auto result = std::make_shared<clsMyCollection>();
    vb::Procedure proc(kModule, "getFields");
    proc.step([&] {
        auto& columns = required(required(cat_).Tables().Item(TableName)).Columns();
        for (long i = 0, n = columns.Count(); i < n; ++i) result->Add(columns.Item(i)->Name());
    });
    return result;
}

clsMyCollectionPtr clsMyAdoUtils::getPKFields(const std::string& TableName) {
    clsMyCollectionPtr result;
    vb::Procedure proc(kModule, "getPKFields");
    // clsTableCols opens a connection of its own to the file MDBFile names, so conn_ need not be
    // open for this.
    proc.step([&] { result = clsTableCols().getPKeys(TableName); });
    return result;
}

std::string clsMyAdoUtils::getFieldDataType(const std::string& TableName,
                                            const std::string& FieldName) {
    std::string result;
    vb::Procedure proc(kModule, "getFieldDataType");
    proc.step([&] {
        // The names are tested before the catalog is touched, so an empty one gives NA even
        // without a catalog.
        if (TableName.empty() || FieldName.empty()) {
            result = "NA";
            return;
        }
        result = dataTypeClass(
            required(required(required(cat_).Tables().Item(TableName)).Columns().Item(FieldName))
                .Type());
    });
    return result;
}

std::string clsMyAdoUtils::getFieldDataTypeNew(const ado::Field& Field) {
    std::string result;
    vb::Procedure proc(kModule, "getFieldDataTypeNew");
    // The value is tested before the type, so the answer can change from row to row: a numeric
    // field gives NUMBER in one record and NA in the next where it is Null.
    proc.step([&] { result = Field.Value().isNull() ? "NA" : dataTypeClass(Field.Type()); });
    return result;
}

vb::Variant clsMyAdoUtils::Dlookup(const std::string& fld, const std::string& Tname,
                                   const std::string& WhereClause) {
    vb::Variant result;
    ado::RecordsetPtr rs;
    vb::Procedure proc(kModule, "Dlookup");
    proc.step([&] { rs = getNewRecordSet(); });
    proc.step([&] {
        // Conn() is used rather than conn_, so a closed connection is opened on demand before the
        // query runs.
        required(rs).Open("Select " + fld + " from " + Tname + " where " + WhereClause, Conn());
    });
    // The column is named by fld without its first nine characters ("DISTINCT x" gives x).
    proc.step(
        [&] { result = required(rs).Fields().Item(fld.size() > 9 ? fld.substr(9) : "").Value(); });
    proc.step([&] { rs.reset(); });
    return result;
}

}  // namespace app
