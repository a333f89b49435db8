/*
 * Runs queries, batch updates and statements over ADO, each call on the connection it is given or
 * on one it opens and closes itself. A call attaches the connection to objConn, does its work in
 * steps of a vb::Procedure, and lets guard objects undo the attachment however it ends. objConn,
 * token_ and complete_ are members that these calls reset, so one object can serve one call at a
 * time. AddTable works apart from this, on ADO catalogs.
 */
#include "app/data/clsDataAccess.h"

#include "app/data/Required.h"
#include "app/data/clsMyAdoUtils.h"
#include "forms/Screen.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kModule = "clsDataAccess";

// Closes a connection that the call opened for itself, also when the call is left by Abort.
class OwnConnection {
  public:
    ~OwnConnection() { close(); }
    void open(const std::string& connectionString, int cursorLocation = -1) {
        conn = std::make_shared<ado::Connection>();
        // -1 leaves the connection's own cursor location as it is; another value is set before
        // Open.
        if (cursorLocation != -1) conn->setCursorLocation(cursorLocation);
        conn->Open(connectionString);
    }
    // The connection a call works on: the one it was given, else one of its own opened here.
    ado::ConnectionPtr use(const ado::ConnectionPtr& given, const std::string& connectionString,
                           int cursorLocation = -1) {
        // A given connection is not stored in conn, so close() and the destructor never touch what
        // belongs to the caller.
        if (given) return given;
        open(connectionString, cursorLocation);
        return conn;
    }
    void close() {
        if (conn && conn->State() == ado::adStateOpen) {
            // The destructor calls this, and an exception that left it would end the program, so
            // an error from Close is dropped and the pointer is released all the same.
            try {
                conn->Close();
            } catch (const vb::Err&) {
            }
        }
        conn.reset();
    }
    ado::ConnectionPtr conn;
};

}  // namespace

clsDataAccess::clsDataAccess() = default;
// The handler registered in attach() holds this, so it has to be off the connection before the
// object is gone.
clsDataAccess::~clsDataAccess() {
    detach();
}

// Detaching first keeps at most one handler registered, and takes it off the former connection
// while objConn still points there.
void clsDataAccess::attach(const ado::ConnectionPtr& connection) {
    detach();
    objConn = connection;
    if (objConn) {
        token_ = objConn->onExecuteComplete(
            [this](const ado::ExecuteCompleteEvent& e) { objConn_ExecuteComplete(e); });
    }
}

// May be called repeatedly: 0 in token_ means that no handler is registered.
void clsDataAccess::detach() {
    if (objConn && token_) objConn->removeHandler(token_);
    token_ = 0;
    objConn.reset();
}

void clsDataAccess::objConn_ExecuteComplete(const ado::ExecuteCompleteEvent&) {
    complete_ = true;
}

// The layer's opens and executes are synchronous: they have completed, and reported so, when
// they return, so nothing waits on the completion flag.
ado::RecordsetPtr clsDataAccess::GetRecordset(const std::string& strSQLQuery,
                                              const std::string& strConnect,
                                              ado::ConnectionPtr objConnection,
                                              bool blnLeaveConnected, int CursorLoc, int CursorType,
                                              int LockType, int CmdType) {
    return read(strSQLQuery, {}, strConnect, objConnection, blnLeaveConnected, CursorLoc,
                CursorType, LockType, CmdType);
}

ado::RecordsetPtr clsDataAccess::GetRecordset(const Statement& statement,
                                              ado::ConnectionPtr objConnection,
                                              bool blnLeaveConnected, int CursorLoc, int CursorType,
                                              int LockType) {
    return read(statement.sql, statement.values, "", objConnection, blnLeaveConnected, CursorLoc,
                CursorType, LockType, ado::adCmdText);
}

ado::RecordsetPtr clsDataAccess::read(const std::string& strSQLQuery,
                                      const vb::VariantArray& values, const std::string& strConnect,
                                      const ado::ConnectionPtr& objConnection,
                                      bool blnLeaveConnected, int CursorLoc, int CursorType,
                                      int LockType, int CmdType) {
    ado::RecordsetPtr rs;
    // Locals are destroyed in reverse order, so detachAtEnd takes the handler off before own
    // closes the connection.
    OwnConnection own;
    struct Detach {
        clsDataAccess* self;
        ~Detach() { self->detach(); }
    } detachAtEnd{this};

    vb::Procedure proc(kModule, "GetRecordset");
    proc.step([&] { complete_ = false; });
    proc.step([&] { attach(own.use(objConnection, strConnect, CursorLoc)); });
    proc.step([&] {
        rs = std::make_shared<ado::Recordset>();
        required(rs).setActiveConnection(objConn);
        // These have to be in place before Open: the plain query below passes unspecified cursor
        // and lock types, which leaves the ones set here to count.
        rs->setCursorLocation(CursorLoc);
        rs->setCursorType(CursorType);
        rs->setLockType(LockType);
    });
    proc.step([&] {
        if (values.empty()) {
            required(rs).Open(strSQLQuery, ado::ConnectionPtr(), ado::adOpenUnspecified,
                              ado::adLockUnspecified, CmdType);
        } else {
            // Here the text and its values travel as one command on objConn, and CmdType plays no
            // part.
            required(rs).Open(paramquery::command(objConn, strSQLQuery, values));
        }
    });
    proc.step([&] {
        if (blnLeaveConnected) {
            // Without this reset the destructor of own would close the connection under the
            // recordset. For a connection given by the caller, conn is null already.
            own.conn.reset();  // the recordset keeps it open
            return;
        }
        // Disconnecting comes first, because closing an ADO connection also closes the recordsets
        // still attached to it.
        required(rs).setActiveConnection(nullptr);
        own.close();
    });
    return rs;
}

bool clsDataAccess::SubmitRecordset(const ado::RecordsetPtr& rsSet, const std::string& strConnect,
                                    ado::ConnectionPtr objConnection) {
    bool written = false;
    // Destroyed after disconnectAtEnd, so the recordset is off the connection before that is
    // closed.
    OwnConnection own;
    // Whatever happens, the recordset goes back disconnected with what it still holds.
    struct Disconnect {
        clsDataAccess* self;
        const ado::RecordsetPtr& rs;
        ~Disconnect() {
            if (rs) rs->setActiveConnection(nullptr);
            self->detach();
        }
    } disconnectAtEnd{this, rsSet};

    vb::Procedure proc(kModule, "SubmitRecordset");
    proc.step([&] { complete_ = false; });
    if (!proc.step([&] { attach(own.use(objConnection, strConnect)); })) {
        return false;
    }
    forms::DoEvents();
    if (!proc.step([&] {
            // Raised inside the step so that a missing recordset is reported like other failures;
            // past this block rsSet is known to be set.
            if (!rsSet) throw vb::Err(vb::errnum::ObjectNotSet);
            rsSet->setActiveConnection(objConn);
        })) {
        return false;
    }
    forms::DoEvents();
    proc.step([&] { rsSet->setMarshalOptions(ado::adMarshalModifiedOnly); });
    forms::DoEvents();
    // A refused batch is the caller's to know: it is reported (Retry sends it again) and the
    // recordset keeps every pending change.
    written = proc.step([&] { rsSet->UpdateBatch(ado::adAffectAll); });
    return written;
}

void clsDataAccess::ExecuteQuery(const std::string& strSQLQuery, const std::string& strConnect,
                                 ado::ConnectionPtr objConnection) {
    OwnConnection own;
    struct Detach {
        clsDataAccess* self;
        ~Detach() { self->detach(); }
    } detachAtEnd{this};

    vb::Procedure proc(kModule, "ExecuteQuery");
    proc.step([&] { complete_ = false; });
    proc.step([&] { attach(own.use(objConnection, strConnect)); });
    proc.step([&] {
        // Reached with objConn null when the connection step failed and was passed over; the error
        // then takes the place of a call through a null pointer.
        if (!objConn) throw vb::Err(vb::errnum::ObjectNotSet);
        objConn->Execute(strSQLQuery, nullptr, ado::adExecuteNoRecords);
    });
    proc.step([&] { own.close(); });
}

std::string clsDataAccess::GetConnectionString() {
    std::string result;
    vb::Procedure proc(kModule, "GetConnectionString");
    proc.step([] {});
    return result;
}

ado::ConnectionPtr clsDataAccess::GetConnection(const std::string&) {
    vb::Procedure proc(kModule, "GetConnection");
    proc.step([] {});
    return nullptr;
}

void clsDataAccess::CloseConnection(const ado::ConnectionPtr&) {
    vb::Procedure proc(kModule, "CloseConnection");
    proc.step([] {});
}

bool clsDataAccess::ZapTable(const std::string& sTable, const std::string& strConnect,
                             const std::string& sWhere) {
    vb::Procedure proc(kModule, "ZapTable");
    proc.step([&] {
        // With sTable "T" and sWhere "Id=1" the statement is DELETE * FROM T WHERE Id=1; an empty
        // sWhere deletes every row of the table.
        std::string sql = "DELETE * FROM " + sTable + " ";
        if (!sWhere.empty()) sql += "WHERE " + sWhere;
        ExecuteQuery(sql, strConnect);
    });
    return true;
}

// Builds the new table in a fixed order: columns first, then the table into dbsNew, then its
// primary key, which is appended to a table the catalog already holds. The source definition is
// read through holder, whose connection is closed last.
void clsDataAccess::AddTable(ado::Catalog& dbsNew, const std::string& TableName) {
    vb::Procedure proc(kModule, "AddTable");
    std::unique_ptr<clsMyAdoUtils> holder;
    ado::TablePtr source;
    auto table = std::make_shared<ado::Table>(TableName);
    proc.step([&] {
        holder = std::make_unique<clsMyAdoUtils>();
        source = required(required(holder).cat()).Tables().Item(TableName);
    });
    proc.step([&] {
        auto& columns = required(source).Columns();
        for (long i = 0, n = columns.Count(); i < n; ++i) {
            const auto& from = columns.Item(i);
            std::shared_ptr<ado::Column> to;
            // A numeric column becomes a double in the copy, so its precision and scale are not
            // carried over.
            if (from->Type() == ado::adNumeric) {
                to = std::make_shared<ado::Column>(from->Name(), ado::adDouble);
            } else if (from->Type() == ado::adVarWChar) {
                // Only this type is given its length; the remaining types are created from name
                // and type alone.
                to = std::make_shared<ado::Column>(from->Name(), from->Type(), from->DefinedSize());
            } else {
                to = std::make_shared<ado::Column>(from->Name(), from->Type());
            }
            to->setAttributes(from->Attributes());
            table->Columns().Append(to);
        }
    });
    proc.step([&] { dbsNew.Tables().Append(table); });
    proc.step([&] {
        auto& indexes = required(source).Indexes();
        for (long i = 0, n = indexes.Count(); i < n; ++i) {
            const auto& from = indexes.Item(i);
            // Only the primary key is copied, its columns in their order; other indexes of the
            // source are left behind.
            if (!from->PrimaryKey()) continue;
            auto index = std::make_shared<ado::Index>(from->Name());
            index->setPrimaryKey(true);
            for (long c = 0, m = from->Columns().Count(); c < m; ++c) {
                index->Columns().Append(from->Columns().Item(c)->Name(), ado::adVarWChar);
            }
            table->Indexes().Append(index);
        }
    });
    proc.step([&] {
        if (holder) holder->CloseConn();
    });
}

}  // namespace app
