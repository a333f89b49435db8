#pragma once
// clsTableCols: the columns of a table of the database in use in their defined order, and its
// primary-key columns, read from the provider's schema on a connection of its own to the file
// that the program-wide record's MDBFile names. Nothing is cached.

#include <string>

#include "app/data/clsMyCollection.h"

namespace app {

class clsTableCols {
  public:
    // The column names in ascending ordinal position; empty for a name that is no table.
    clsMyCollectionPtr getCols(const std::string& table_name);
    // The primary-key column names in the order the provider lists them.
    clsMyCollectionPtr getPKeys(const std::string& table_name);
};

}  // namespace app
