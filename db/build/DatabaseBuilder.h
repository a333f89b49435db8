#pragma once

#include <stdexcept>
#include <string>

namespace rwdb {

// A fault in the database sources. what() reads "<file>:<line>: <detail>" (without the line when
// the fault belongs to the file as a whole).
class BuildError : public std::runtime_error {
  public:
    BuildError(const std::string& file, int line, const std::string& detail);

    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& detail() const { return detail_; }

  private:
    std::string file_;
    int line_;
    std::string detail_;
};

// Builds the database that <dbSourceDir>/manifest.txt describes (schema files, then seed files)
// into outFile. The file is written under a temporary name beside outFile and renamed when it is
// complete, so a failed build leaves nothing behind and an existing outFile untouched.
// Throws BuildError for a fault in the sources and std::runtime_error for anything else (an
// unwritable folder, ...).
void buildDatabase(const std::string& dbSourceDir, const std::string& outFile);

// The schema's layout version, stored as the database's user_version. The program upgrades a
// working database of an earlier version at start (upgrade/DatabaseUpgrade.h) and refuses one of a
// later version; a reconciled copy is made permanent only when the two versions agree.
//
// Every change of the layout (a table, column, type, default, index or view of schema/) raises
// this number by one and comes with three things, or test_db fails:
//   1. the step from the version before in upgrade/Steps.cpp, which brings a database of that
//      layout to the new one without losing a row (rename, add, create; never drop a column
//      that holds data);
//   2. the new layout recorded as tests/db/layouts/<new version>.sql:
//          build/db/mkdb --layout build/db/RADUZU.mdb > tests/db/layouts/<new version>.sql
//      (the file of the version before stays: the tests upgrade a database of each recorded
//      layout and compare it with the shipped one);
//   3. the test rows of the step's renamed or moved columns in tests/db/UpgradeTest.cpp.
// Version 1 is the layout before AttCoeCHCcSe's residence names were renamed, APPSUMMARY got
// school_name and AeCoe was added (and every earlier layout built with version 1).
inline constexpr int kSchemaVersion = 2;

}  // namespace rwdb
