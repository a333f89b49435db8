#pragma once
// What the parts of bench_exchange share: the county they work on (the demo database with 80 more
// districts and 350 charter schools per scale), the raw side's reads, the seal's own costs as
// libsodium gives them, and the line of a work against its limit. Each part measures one thing:
// DistrictExport.cpp (a district's export and the county office's import of it),
// AsciiImport.cpp, CountyExport.cpp (the county office's whole county, with its selection limit in
// SelectionLimit.cpp) and PeakMemory.cpp (the peak memory of the ASCII export and of a print run,
// each in a process of its own).

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../RawSqlite.h"
#include "app/exchange/AsciiExport.h"

class QTemporaryDir;

namespace exchangebench {

using Clock = std::chrono::steady_clock;
using bench::die;
using bench::median;
using bench::rawExec;
using bench::rawOpen;

constexpr int kRounds = 7;
constexpr int kDistricts = 80;
constexpr int kCharters = 350;
constexpr int kOtherYears = 14;  // of the larger working database: 1990 to 2003, three periods
constexpr int kCounty = 98, kDistrict = 98765, kOffice = 10980, kYear = 2004, kPeriod = 2;
constexpr char kPassword[] = "KWZ";
constexpr char kStamp[] = "2005-01-05 14:03:22";

double secondsSince(Clock::time_point start);

// ---- raw SQLite

std::vector<std::string> rawColumn(sqlite3* db, const std::string& sql);
long rawCount(const std::string& file, const std::string& table);

// A statement prepared once, run with its values bound in order (numbers as numbers).
class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void run(const std::vector<double>& numbers, const std::vector<std::string>& texts = {});

  private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// ---- the county

// The program's working database: its setting, and the shared connection opened on it.
void useDatabase(const std::string& path);
// The insert of an attendance form's row: the LEA key, then one figure in every DOUBLE column.
std::string formInsert(sqlite3* db, const std::string& form);
// 80 districts and 350 charter schools (`scale` times as many) beside the demo county's LEAs,
// each with its attendance form (every figure filled), status row, signers' answers, contact and
// note: in the report year's second period, and with `years` > 0 in every period of that many
// years before it too. With `everyForm`, every other form of the catalogue an LEA of its type
// fills as well (a row of its table with every field filled, its status row and its note): the
// county as its clerks fill it.
void fillCounty(const std::string& path, int years, int scale = 1, bool everyForm = false);

// The directory of a county at `scale` times its size (80 districts and 350 charter schools per
// scale) and its attendance rows of the report period: each district its district attendance
// row, each charter school three charter block grant rows (its resident ADA, the ADA of pupils
// of the next district, its supplemental hours), every figure filled.
void fillAsciiCounty(const std::string& path, int scale);
// The ASCII export of `table` (form `form`) for every LEA of the county with rows in `database`,
// into `file`, as the county office asks for it.
app::ascii::ExportRequest asciiRequest(const std::string& database, const std::string& table,
                                       int32_t form, const std::string& file);

// ---- the seal's own costs, at the parameters the seal writes

// The key derivation.
double derivation();
// Encrypts the plain file in 64 KiB chunks into `sealed` and syncs it, as the seal does.
double rawSeal(const std::string& plain, const std::string& sealed);
// Authenticates and decrypts what rawSeal wrote into a plain file, as the reader does.
double rawUnseal(const std::string& sealed, const std::string& plain);
// Makes the raw seal's key (once, before the first rawSeal).
void makeRawKey();

// ---- the selection limit of the county office's export (SelectionLimit.cpp)

// What the raw selection is given: the working database, the status rows' row ids of the pairs
// the program's file holds, whether the county office exports its whole selection, and the
// exporting county office's names and contact as the file gives them.
struct Selection {
    std::string working;
    std::vector<int64_t> pairs;
    bool wholeCounty = true;
    std::string districtName, schoolName, contact, phone, fax, email;
};
// The row ids of the status rows in the plain export file `file`.
std::vector<int64_t> givenPairs(const std::string& file);
// Raw SQLite writing the new file `plain` (without journal or syncs, in one transaction) with
// exactly the program's tables and rows: the given status rows by their row ids from a keyed
// temporary table, the contents from them, the listed LEAs in a keyed temporary table, each
// table's rows by INSERT ... SELECT under their row ids, the indexes after the fill. The seconds
// it took.
double rawSelection(const Selection& in, const std::string& plain);
// Ends the bench unless the plain files `program` and `raw` hold the same layout, tables,
// indexes and rows, value for value (a figure bit for bit) and under the same row ids, but for
// the stamps a run writes with its own time where it writes them (CERTIFIED_DATE of the contents
// rows and of the exporting office's contact, LAST_EXPORT_DATE of the status rows). `what` names
// the raw side.
void checkSameFile(const std::string& program, const std::string& raw, const std::string& what);

// ---- the lines

// The medians of a limit's parts: the derivation, the sealing (or unsealing) of the bytes, the
// raw SQLite work.
struct Limit {
    std::vector<double> derivation, seal, rows;
    double total() const { return median(derivation) + median(seal) + median(rows); }
};
void line(const char* what, const std::vector<double>& whole, const Limit& limit);

// ---- the parts

// The district's export and the county office's import of it, and the export from a working
// database of many more years.
void districtLines(const QTemporaryDir& dir);
// The ASCII import of a program's rows of every LEA of the county at its size and at five times
// it; `use` makes a database the program's working database.
void asciiImportLine(const std::string& folder, const std::function<void(const std::string&)>& use,
                     const char* what, const std::string& table, int32_t form);
// The county office's export of its whole county against its three limits, at 1x, 5x and 10x in 11
// rounds (its 5x and 10x runs feel a busy machine most); other scales or rounds print the medians
// on stderr alone.
void countyExportLines(const QTemporaryDir& dir, const std::vector<int>& scales = {1, 5, 10},
                       int rounds = 11);
// The peak memory of the ASCII export and of the print run at the county's size and five times
// it, each measured in a child process running `program` with the arguments PeakMemoryChild takes.
void peakMemoryLines(const QTemporaryDir& dir, const std::string& program);
// The child's side: runs the work argv names on the database it names; true when argv asks for
// a child's work at all.
bool PeakMemoryChild(int argc, char** argv, int& status);

}  // namespace exchangebench
