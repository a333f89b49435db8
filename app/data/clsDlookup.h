#pragma once
// clsDlookup: the value a field holds in the first row of a table that meets a condition, asked
// on the shared connection. Rows fetched for a table and condition are kept, so a repeated
// question is answered from memory; questions about the current table bypass that cache.

#include <map>
#include <optional>
#include <string>

#include "ado/Field.h"
#include "ado/Recordset.h"
#include "vb/Variant.h"

namespace app {

class clsDlookup {
  public:
    clsDlookup();
    ~clsDlookup();

    // Starts a new cache and a new, unopened current recordset.
    void setCurrentTable(const std::string& vData);
    // Shared with the caller, not copied.
    void setCurrentRecordset(ado::RecordsetPtr vData);

    // The field of the first row written as an SQL literal ('text', #date#, a number; Null as
    // 0, '' or ##); Empty when no row meets the condition. Query failures are raised.
    vb::Variant DlookupNz(const std::string& fld, const std::string& Tname,
                          const std::string& WhereClause);
    // The field itself (its Value is the field's value); nullopt when there is no row. For the
    // current table: the current row of the current recordset, the condition unused.
    std::optional<ado::Field> Dlookup(const std::string& fld, const std::string& Tname,
                                      const std::string& WhereClause);

  private:
    vb::Variant nzType(const ado::Field& field);
    static std::string cacheKey(const std::string& Tname, const std::string& WhereClause);
    // The rows kept for a question; nullptr when it has not been answered yet.
    ado::RecordsetPtr cachedRows(const std::string& key) const;
    // The rows of a question, read on the shared connection and disconnected.
    ado::RecordsetPtr fetch(const std::string& Tname, const std::string& WhereClause);

    std::map<std::string, ado::RecordsetPtr> cache_;  // key: upper-case table name + condition
    std::string currentTable_;
    ado::RecordsetPtr currentRecordset_;
};

}  // namespace app
