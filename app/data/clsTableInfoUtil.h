#pragma once
// clsTableInfoUtil: the table, field and formula behind one cell of an entry form's printed
// layout, named by a position text "page:line:column" (2:14:C), from the layout table
// TABLE_INFO. The object has a connection holder of its own.

#include <memory>
#include <string>

#include "ado/Recordset.h"
#include "app/data/clsMyAdoUtils.h"

namespace app {

class clsTableInfoUtil {
  public:
    clsTableInfoUtil();
    ~clsTableInfoUtil();

    // table_name and field_name of the first layout row of the position.
    void getTableFieldName(const std::string& plc, std::string& TableName, std::string& FieldName);
    // CT_Fields of the first layout row of the position.
    std::string getCTFormula(const std::string& plc);
    // The open layout rows of the position (unopened after a failure that was ignored).
    ado::RecordsetPtr getTableInfo(const std::string& plc);

    std::string ColumnInfo;

  private:
    std::unique_ptr<clsMyAdoUtils> AdoUtil;
};

}  // namespace app
