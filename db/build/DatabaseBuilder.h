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
// complete, so a failed build leaves nothing behind and an existing outFile untouched. The
// database is in write-ahead mode (bytes 18 and 19 of its header are 2), as every working
// database copied from it stays.
// Throws BuildError for a fault in the sources and std::runtime_error for anything else (an
// unwritable folder, ...).
void buildDatabase(const std::string& dbSourceDir, const std::string& outFile);

// The schema's layout version, stored as the database's user_version. The program upgrades a
// working database of an earlier version at start (upgrade/DatabaseUpgrade.h) and refuses one of a
// later version; a reconciled copy is made permanent only when the two versions agree.
//
// Every change of the layout (a table, column, type, default, index or view of schema/) raises
// this number by one and comes with its upgrade step, its recorded layout and that layout's
// digest: upgrade/Steps.cpp says how, and test_db fails until they agree.
// Version 1 is the layout before AttCoeCHCcSe's residence names were renamed, APPSUMMARY got
// school_name and AeCoe was added (and every earlier layout built with version 1); version 2 the
// one before the charter block grant summaries read their grouped rows first.
inline constexpr int kSchemaVersion = 3;

}  // namespace rwdb
