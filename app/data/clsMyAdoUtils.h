#pragma once
// clsMyAdoUtils: the holder of the program's one shared database connection, the catalog bound to
// it and the connection string both are built from. Main makes the program-wide holder (in
// AppState) right after the program-wide parameter record and opens it; Conn and cat reopen a
// closed connection on demand. Re-pointing is always CloseConn, ResetMDBFile, OpenConn.
//
// A failed open is reported once, through the central handler. Until the next OpenConn,
// ResetMDBFile or setConn, Conn and cat hand back the closed connection without trying again, so
// that every statement on it fails as a closed connection does, without another dialog.

#include <memory>
#include <optional>
#include <string>

#include "ado/Catalog.h"
#include "ado/Connection.h"
#include "ado/Field.h"
#include "ado/Recordset.h"
#include "app/data/clsMyCollection.h"
#include "vb/Err.h"
#include "vb/Variant.h"

namespace app {

class clsMyAdoUtils {
  public:
    // Builds the connection string from the program-wide record's MDBFile and stores it in
    // gstrConnectionString; does not open the connection.
    clsMyAdoUtils();
    ~clsMyAdoUtils();
    clsMyAdoUtils(const clsMyAdoUtils&) = delete;
    clsMyAdoUtils& operator=(const clsMyAdoUtils&) = delete;

    // "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>;Persist Security Info=False"
    std::string ConnectionString;

    // Points the holder at a database file without opening it; an empty name follows the
    // program-wide record's MDBFile and is handed back in `strMDBFileName`.
    void ResetMDBFile(std::string& strMDBFileName);
    void ResetMDBFile();

    // A new, unopened recordset: dynamic cursor, client side, page size 1, pessimistic lock.
    ado::RecordsetPtr getNewRecordSet();

    // The catalog; opens the connection first when it is not open.
    ado::CatalogPtr cat();
    // The shared connection; opens it first when it is not open. Callers must not close it.
    ado::ConnectionPtr Conn();
    void setConn(ado::ConnectionPtr aConn);
    void OpenConn();
    void CloseConn();
    // The error of the last open when it failed and nothing has re-pointed the holder since.
    const std::optional<vb::Err>& openFailure() const { return openFailure_; }

    // Schema helpers over the catalog (no open-on-demand).
    clsMyCollectionPtr getTables();
    clsMyCollectionPtr getFields(const std::string& TableName);
    clsMyCollectionPtr getPKFields(const std::string& TableName);
    // "NUMBER", "DATE", "STRING", "OTHER"; "NA" when a name is empty.
    std::string getFieldDataType(const std::string& TableName, const std::string& FieldName);
    // The same for an ADO field; "NA" when its value is Null.
    std::string getFieldDataTypeNew(const ado::Field& Field);

    // The first row's value of "Select <fld> from <Tname> where <WhereClause>"; the value is
    // read from the column named by fld from its tenth character on.
    vb::Variant Dlookup(const std::string& fld, const std::string& Tname,
                        const std::string& WhereClause);

  private:
    bool needsOpening() const;

    ado::ConnectionPtr conn_;
    ado::CatalogPtr cat_;
    std::optional<vb::Err> openFailure_;
};

// The class of an ADO data type code: "NUMBER", "DATE", "STRING" or "OTHER".
std::string dataTypeClass(int adoType);

}  // namespace app
