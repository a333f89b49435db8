#pragma once
// Table lists for the schema rowsets and the catalog (internal).

#include <string>
#include <utility>
#include <vector>

namespace ado::detail {

class Database;

// "TABLE", "VIEW", "SYSTEM TABLE" (the database's own tables) or "ACCESS TABLE" (MSys...).
std::string tableType(const std::string& name, bool view);

// Every table and view (name, is a view), by name without regard to case.
std::vector<std::pair<std::string, bool>> listTables(Database& db);

}  // namespace ado::detail
