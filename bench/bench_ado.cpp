// Times the data layer on a worksheet-sized table: reading 100,000 rows into a recordset and
// writing 10,000 changed rows back in one batch. Run: bench_ado [rows] [changed rows]

#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ado/Connection.h"
#include "ado/Recordset.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fractional milliseconds since `since`; on the steady clock a change of the system time cannot
// bend a timing.
double ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Builds the table through the plain SQLite API, before the data layer opens the file. The BEGIN
// that ends the CREATE text stays open until the COMMIT after the loop, so the inserts share one
// transaction instead of each paying for its own.
void fill(const std::string& path, long rows) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE WS (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
                 "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, NAME TEXT(60) COLLATE NOCASE, "
                 "ADA_TOT DOUBLE, ADA_ELEM DOUBLE, ADA_HIGH DOUBLE, AMOUNT CURRENCY, "
                 "LAST_CHANGED DATETIME, CERT_KEY LONG, "
                 "PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID));"
                 "BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // The one bound number makes the whole row: 10000 gives county 10000 % 58 + 1 = 25, ADA_TOT
    // 2500 and AMOUNT 15000. It is also the district id, which keeps the primary key unique.
    sqlite3_prepare_v2(db,
                       "INSERT INTO WS VALUES (2004, 2, ?1 % 58 + 1, ?1, 0, 'District ' || ?1, "
                       "?1 * 0.25, ?1 * 0.125, ?1 * 0.125, ?1 * 1.5, '2004-09-30 15:05:07', 0)",
                       -1, &st, nullptr);
    for (long i = 0; i < rows; ++i) {
        sqlite3_bind_int64(st, 1, 10000 + i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    long rows = argc > 1 ? std::atol(argv[1]) : 100000;
    long changed = argc > 2 ? std::atol(argv[2]) : 10000;
    // mkdtemp writes the real name over the six X's in place, so `dir` must stay a modifiable
    // string.
    std::string dir = (std::filesystem::temp_directory_path() / "bench-ado-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    std::string path = dir + "/bench.mdb";
    fill(path, rows);

    try {
        auto conn = std::make_shared<ado::Connection>();
        conn->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path +
                   ";Persist Security Info=False");
        // Started after the connection is open, so the load time covers only the query and its
        // rows.
        auto start = Clock::now();
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open("SELECT * FROM WS ORDER BY SCHOOL_DISTRICT_ID", conn, ado::adOpenStatic,
                 ado::adLockBatchOptimistic, ado::adCmdText);
        double load = ms(start);
        std::printf("load     %7ld rows into a recordset: %8.1f ms\n", rs->RecordCount(), load);

        start = Clock::now();
        // Detached here and attached again before UpdateBatch, so this timing holds no database
        // work.
        rs->setActiveConnection(nullptr);
        int ada = rs->Fields().IndexOf("ADA_TOT"), key = rs->Fields().IndexOf("CERT_KEY");
        long n = 0;
        // Stops at the end of the rows or at `changed`, whichever comes first; `n` is then the
        // number of rows really edited, which the later lines print.
        for (rs->MoveFirst(); !rs->IsEOF() && n < changed; rs->MoveNext(), ++n) {
            rs->Fields()[ada] = vb::Variant(rs->Fields()[ada].Value().asDouble() + 1.0);
            rs->Fields()[key] = vb::Variant::Long(static_cast<int32_t>(n));
        }
        rs->Update();
        double edit = ms(start);
        std::printf("edit     %7ld rows in memory:        %8.1f ms\n", n, edit);

        start = Clock::now();
        rs->setActiveConnection(conn);
        rs->UpdateBatch();
        double batch = ms(start);
        std::printf("write    %7ld rows in one batch:     %8.1f ms\n", n, batch);

        start = Clock::now();
        // With the default 100,000 rows the county test keeps 1,724; ADA_TOT starts at 2500, so
        // the second test drops none.
        rs->setFilter(vb::Variant("COUNTY_ID = 7 AND ADA_TOT > 100"));
        long filtered = rs->RecordCount();
        rs->setFilter(vb::Variant(""));
        rs->setSort("COUNTY_ID ASC, ADA_TOT DESC");
        double view = ms(start);
        std::printf("filter (%ld rows) and sort:       %8.1f ms\n", filtered, view);
    } catch (const vb::Err& e) {
        std::fprintf(stderr, "failed: %s\n", e.Description.c_str());
        std::filesystem::remove_all(dir);
        return 1;
    }
    // `rs` and `conn` ended with the try block, so they no longer hold the database when its
    // folder goes.
    std::filesystem::remove_all(dir);
    return 0;
}
