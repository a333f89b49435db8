#pragma once
// One step of the upgrade: what brings a database of layout `from` to layout from + 1 (Steps.cpp
// holds them, DatabaseUpgrade.h says how they run). The steps of a run share one transaction on
// the working database ("main"), with the shipped database attached read-only as "shipped"; a
// step that throws undoes the whole run. Views, indexes and triggers are gone while steps run
// (the shipped ones come after the last).
//
// A step states its changes as the layout of its version declares them, never by reading the
// shipped layout, which is the latest one and may be several versions further. Each change is
// made only when the database still lacks it: databases built in the course of one version may
// already have some of its changes.

#include <functional>
#include <string>
#include <vector>

#include "build/Sqlite.h"

namespace rwdb {

class UpgradeContext {
  public:
    explicit UpgradeContext(Database& db) : db_(db) {}

    void exec(const std::string& sql) { db_.exec(sql); }
    bool hasTable(const std::string& table);
    bool hasColumn(const std::string& table, const std::string& column);

    // The column `from` of `table` is called `to` from now on; its values stay. Nothing when the
    // table already has `to`.
    void renameColumn(const std::string& table, const std::string& from, const std::string& to);
    // Appends a column, declared as in the schema ("TEXT(100) COLLATE NOCASE"); its rows hold
    // Null or the declared default. Nothing when the table has it.
    void addColumn(const std::string& table, const std::string& column,
                   const std::string& declaration);
    // Runs a CREATE TABLE statement unless the table is there.
    void createTable(const std::string& table, const std::string& createStatement);
    // Gives `table` the layout `columns` (what follows the table's name in its CREATE TABLE:
    // "(A LONG NOT NULL, B TEXT(5) COLLATE NOCASE, ..., PRIMARY KEY (A))"), for what ALTER TABLE
    // cannot do: a column anywhere but at the end, a column's type, default, NOT NULL, key or
    // collation changed. Every row is copied, each column that both layouts have keeping its
    // values (by name); a new column holds Null or its default. The new layout must have every
    // column of the old one (a step never drops a column's values): rename first, then rebuild.
    // Nothing when the table has that layout already.
    void rebuildTable(const std::string& table, const std::string& columns);

    // The tables whose columns a step renamed or whose rows it rebuilt, in that order (each once):
    // the ones whose values the upgrade test follows (kMovedRows, tests/db/UpgradeTest.cpp).
    const std::vector<std::string>& movedTables() const { return moved_; }

  private:
    void moved(const std::string& table);

    Database& db_;
    std::vector<std::string> moved_;
};

struct UpgradeStep {
    int from;  // the layout version the step starts from
    std::function<void(UpgradeContext&)> run;
};

// The steps in order of their versions, from 1 to kSchemaVersion - 1.
const std::vector<UpgradeStep>& upgradeSteps();

}  // namespace rwdb
