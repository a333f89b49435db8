// Times the Get Latest import of a large code-table file against the same work done with raw
// SQLite (split each line, bind its values to one prepared upsert, one transaction): first into an
// empty table, then once more over the stored rows. Prints the times and their ratio.
// Run: bench_getlatest [rows]

#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/navigation/GetLatest.h"
#include "win/Settings.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Reads the clock at the moment of the call, so a result has to be taken before any other work
// runs.
double ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// A directory table of the usual shape: a five-column key, names, grade span and flags.
constexpr const char* kTable =
    "CREATE TABLE QVN_LEAS (FISCAL_YEAR LONG NOT NULL, COUNTY_ID LONG NOT NULL, "
    "SCHOOL_DISTRICT_ID LONG NOT NULL, SCHOOL_ID LONG NOT NULL, LEA_TYPE SHORT NOT NULL, "
    "COUNTY_NAME TEXT(50) COLLATE NOCASE, SCHOOL_DISTRICT_NAME TEXT(100) COLLATE NOCASE, "
    "SCHOOL_NAME TEXT(100) COLLATE NOCASE, STAT_TYPE TEXT(10) COLLATE NOCASE, "
    "LOWEST_GRADE SHORT, HIGHEST_GRADE SHORT, CHARTER_NO LONG, "
    "PRIMARY KEY (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE))";
// Must equal the columns of kTable and the values writeFile puts after the table name: rawImport
// builds its placeholders and its binding loop from it.
constexpr int kColumns = 12;

// Both databases come from here, so the two imports face the same primary key, on which the upsert
// in rawImport depends.
void makeDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, kTable, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// No two rows share a key, because i / 40 and i % 40 together identify i. Row 85 gets county 28,
// district 10002, school 5 and charter number 85; row 84 divides by 7, so its last field is empty
// and the null path is exercised too.
void writeFile(const std::string& path, long rows) {
    std::ofstream out(path, std::ios::binary);
    out << "QVN_LEAS,FISCAL_YEAR,COUNTY_ID,SCHOOL_DISTRICT_ID,SCHOOL_ID,LEA_TYPE\r\n";
    for (long i = 0; i < rows; ++i) {
        out << "QVN_LEAS,2004," << (i % 58 + 1) << ',' << (10000 + i / 40) << ',' << (i % 40)
            << ",2,County " << (i % 58 + 1) << ",District " << i / 40 << ",School " << i
            << ",SCHL,0,12," << (i % 7 == 0 ? "" : std::to_string(i)) << "\r\n";
    }
    // The blank line closes the section; rawImport stops there and never reads the End line.
    out << "\r\nEnd,\r\n";
}

// The same file, done the shortest way SQLite allows.
void rawImport(const std::string& db, const std::string& file) {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    std::string sql = "INSERT INTO QVN_LEAS VALUES (?";
    for (int c = 1; c < kColumns; ++c) sql += ",?";
    // On a key already stored, coalesce keeps the old value wherever the incoming field is null,
    // so an empty field never erases data.
    sql +=
        ") ON CONFLICT DO UPDATE SET COUNTY_NAME = coalesce(excluded.COUNTY_NAME, COUNTY_NAME)"
        ", SCHOOL_DISTRICT_NAME = coalesce(excluded.SCHOOL_DISTRICT_NAME, SCHOOL_DISTRICT_NAME)"
        ", SCHOOL_NAME = coalesce(excluded.SCHOOL_NAME, SCHOOL_NAME)"
        ", STAT_TYPE = coalesce(excluded.STAT_TYPE, STAT_TYPE)"
        ", LOWEST_GRADE = coalesce(excluded.LOWEST_GRADE, LOWEST_GRADE)"
        ", HIGHEST_GRADE = coalesce(excluded.HIGHEST_GRADE, HIGHEST_GRADE)"
        ", CHARTER_NO = coalesce(excluded.CHARTER_NO, CHARTER_NO)";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    // One transaction spans the whole file; otherwise SQLite would commit after each row and the
    // commits would dominate the time.
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::getline(in, line);  // the section's first line
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        // Skips the table name that leads each line, so field 1 is FISCAL_YEAR.
        size_t start = line.find(',') + 1;
        for (int c = 1; c <= kColumns; ++c) {
            size_t end = line.find(',', start);
            // The last field has no comma after it. When it is empty, start already equals the
            // line's size, so end matches it and null is bound.
            if (end == std::string::npos) end = line.size();
            if (end == start)
                sqlite3_bind_null(st, c);
            else
                sqlite3_bind_text(st, c, line.data() + start, static_cast<int>(end - start),
                                  SQLITE_TRANSIENT);
            start = end + 1;
        }
        sqlite3_step(st);
        // Reset makes the statement ready for the next row but keeps its bindings, which is why
        // the loop above binds every column, nulls included.
        sqlite3_reset(st);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
    sqlite3_close(h);
}

}  // namespace

int main(int argc, char** argv) {
    const long rows = argc > 1 ? std::atol(argv[1]) : 200000;
    std::string dir = (fs::temp_directory_path() / "bench-getlatest-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so dir holds the real folder name from here on.
    if (!mkdtemp(dir.data())) return 1;
    fs::create_directories(fs::path(dir) / "Data");
    fs::create_directories(fs::path(dir) / "raw");
    // Each import has its own database, so neither finds rows the other has written.
    const std::string ours = dir + "/Data/RADUZU.mdb";
    const std::string raw = dir + "/raw/RADUZU.mdb";
    const std::string file = dir + "/latest.txt";
    makeDatabase(ours);
    makeDatabase(raw);
    writeFile(file, rows);

    // The program finds its database through the settings, kept in the bench's folder.
    win::SetSettingsDir(QString::fromStdString(dir));
    win::SaveSetting("OSB-QVN", "Setting", "Database", QString::fromStdString(ours));
    app::appState().gGlobalParam = std::make_unique<app::clsGlobalParam>();
    app::appState().gGlobalParam->BasePath = dir;
    app::appState().gAdoUtils = std::make_unique<app::clsMyAdoUtils>();

    int status = 0;
    // The passes differ only in what the databases hold: nothing is cleared between them, so the
    // second meets every key again.
    for (const char* pass : {"into an empty table", "over the stored rows"}) {
        auto start = Clock::now();
        const app::GetLatestRun run = app::ImportGetLatestFile(file);
        const double import = ms(start);
        start = Clock::now();
        // Opening the database, preparing the statement and closing are inside the measured time.
        rawImport(raw, file);
        const double direct = ms(start);
        // Success is read from the import's log; a failed pass still prints its times, then the
        // log, and makes the exit status 1.
        const bool ok = run.log.find("QVN_LEAS Imported Successfully") != std::string::npos;
        std::printf("%ld rows %-20s Get Latest %9.1f ms, raw SQLite %8.1f ms, ratio %5.1f%s\n",
                    rows, pass, import, direct, import / direct, ok ? "" : "  (FAILED)");
        if (!ok) {
            std::fprintf(stderr, "%s\n", run.log.c_str());
            status = 1;
        }
    }
    // The global objects made above are released before their folder is deleted.
    app::appState() = app::AppState{};
    win::SetSettingsDir({});
    fs::remove_all(dir);
    return status;
}
