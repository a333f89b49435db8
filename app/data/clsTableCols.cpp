/*
 * Reads the column names or the primary key names of one table from the database's schema rowsets.
 * Both public methods go through schemaNames, which opens a private connection to the file MDBFile
 * names, walks the rowset into a collection and closes the connection again, so the shared
 * connection is not involved.
 */
#include "app/data/clsTableCols.h"

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/data/Required.h"
#include "app/data/clsGlobalParam.h"
#include "vb/Procedure.h"

namespace app {

namespace {

clsMyCollectionPtr schemaNames(const char* procedure, int schema, const std::string& table,
                               bool byOrdinal) {
    clsMyCollectionPtr result;
    ado::ConnectionPtr conn;
    ado::RecordsetPtr rs;
    vb::Procedure proc("clsTableCols", procedure);
    proc.step([&] { result = std::make_shared<clsMyCollection>(); });
    proc.step([&] {
        conn = std::make_shared<ado::Connection>();
        // ADO sorts only recordsets with a client-side cursor, so setSort below depends on this.
        conn->setCursorLocation(ado::adUseClient);
        conn->setProvider("Microsoft.Jet.OLEDB.4.0;");
        conn->Open("Data Source= " + globalParam().MDBFile() + " ;");
    });
    proc.step([&] {
        // The criteria are catalog, schema and table name; the two empty ones leave their columns
        // unrestricted.
        rs = required(conn).OpenSchema(schema, {vb::Variant(), vb::Variant(), vb::Variant(table)});
    });
    if (byOrdinal) proc.step([&] { required(rs).setSort("ORDINAL_POSITION"); });
    proc.step([&] {
        // MoveFirst raises an error on an empty recordset, so a table without matching rows
        // returns an empty collection here.
        if (required(rs).IsBOF() && rs->IsEOF()) return;
        rs->MoveFirst();
        while (!rs->IsEOF()) {
            required(result).Add(rs->Value("COLUMN_NAME"));
            rs->MoveNext();
        }
    });
    // This is a step of its own, so the connection is also closed after a failed read that the
    // procedure carries on from.
    proc.step([&] {
        rs.reset();
        if (conn && conn->State() == ado::adStateOpen) conn->Close();
    });
    return result;
}

}  // namespace

clsMyCollectionPtr clsTableCols::getCols(const std::string& table_name) {
    return schemaNames("getCols", ado::adSchemaColumns, table_name, true);
}

clsMyCollectionPtr clsTableCols::getPKeys(const std::string& table_name) {
    // Key names are not sorted and keep the order the provider returns.
    return schemaNames("getPKeys", ado::adSchemaPrimaryKeys, table_name, false);
}

}  // namespace app
