#pragma once
// clsDataAccess: the program's recordset class, made anew for each piece of work.
// GetRecordset reads a query into a client-side recordset (as a rule handed back disconnected),
// SubmitRecordset writes all its pending changes in one batch, ExecuteQuery runs a statement
// that returns no rows. Each works on the connection it is given (the shared Conn in almost every
// call) or on a connection of its own opened from the connection string and closed again.

#include <memory>
#include <string>

#include "ado/Catalog.h"
#include "ado/Connection.h"
#include "ado/Enums.h"
#include "ado/Recordset.h"
#include "app/data/ParamQuery.h"

namespace app {

class clsDataAccess {
  public:
    clsDataAccess();
    ~clsDataAccess();
    clsDataAccess(const clsDataAccess&) = delete;
    clsDataAccess& operator=(const clsDataAccess&) = delete;

    // The rows of the query; disconnected unless blnLeaveConnected. A failure goes to the central
    // handler; answered with Ignore, the recordset comes back unopened (never nullptr).
    ado::RecordsetPtr GetRecordset(const std::string& strSQLQuery, const std::string& strConnect,
                                   ado::ConnectionPtr objConnection = nullptr,
                                   bool blnLeaveConnected = false, int CursorLoc = ado::adUseClient,
                                   int CursorType = ado::adOpenStatic,
                                   int LockType = ado::adLockBatchOptimistic,
                                   int CmdType = ado::adCmdText);
    // The same for a statement with values for its '?' marks, on the given connection.
    ado::RecordsetPtr GetRecordset(const Statement& statement, ado::ConnectionPtr objConnection,
                                   bool blnLeaveConnected = false, int CursorLoc = ado::adUseClient,
                                   int CursorType = ado::adOpenStatic,
                                   int LockType = ado::adLockBatchOptimistic);

    // Sends every pending change of `rsSet` in one batch (all or nothing). True when the batch
    // was written. A refused batch is reported through the central error handler (Retry sends
    // it again) and answers false; the recordset then keeps its pending changes, so the caller
    // must stop before it stamps keys or writes status rows. Either way the recordset is
    // disconnected afterwards.
    [[nodiscard]] bool SubmitRecordset(const ado::RecordsetPtr& rsSet,
                                       const std::string& strConnect,
                                       ado::ConnectionPtr objConnection = nullptr);

    void ExecuteQuery(const std::string& strSQLQuery, const std::string& strConnect,
                      ado::ConnectionPtr objConnection = nullptr);

    std::string GetConnectionString();
    ado::ConnectionPtr GetConnection(const std::string& strConnect);
    void CloseConnection(const ado::ConnectionPtr& objConnection);

    // "DELETE * FROM <sTable> " (+ "WHERE <sWhere>") on a connection of its own.
    bool ZapTable(const std::string& sTable, const std::string& strConnect,
                  const std::string& sWhere = {});

    // Copies the structure of `TableName` of the database in use into `dbsNew`.
    void AddTable(ado::Catalog& dbsNew, const std::string& TableName);

  private:
    ado::RecordsetPtr read(const std::string& sql, const vb::VariantArray& values,
                           const std::string& strConnect, const ado::ConnectionPtr& objConnection,
                           bool blnLeaveConnected, int CursorLoc, int CursorType, int LockType,
                           int CmdType);
    void attach(const ado::ConnectionPtr& connection);
    void detach();
    void objConn_ExecuteComplete(const ado::ExecuteCompleteEvent& e);

    ado::ConnectionPtr objConn;
    int token_ = 0;
    bool complete_ = false;
};

}  // namespace app
