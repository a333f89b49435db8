// The ASCII import (checkAsciiFile and storeAsciiFile, every row copied) of the county's rows of
// one program at its size (80 districts and 350 charter schools) and at five times it, the file
// written by the program's ASCII export: an import that costs what its rows cost grows five times
// at most.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "Common.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/exchange/AsciiCheck.h"
#include "app/exchange/AsciiCodec.h"
#include "app/exchange/AsciiExport.h"
#include "app/exchange/AsciiStore.h"
#include "build/DatabaseBuilder.h"

namespace exchangebench {
namespace {

namespace fs = std::filesystem;

// ---- the ASCII import of the charter block grant rows, at the county's size and five times it

constexpr int kAsciiRounds = 5;

// One import of the file's rows into the working database that `conn` is open on, check and
// store; the rows and status rows of the program are emptied first, so that every round copies
// the same rows. Dies unless every line's row was copied.
double programAsciiImport(const ado::ConnectionPtr& conn, const std::string& table,
                          const std::string& file, long rows) {
    // Both deletes run before the clock starts, so emptying the tables is never part of the
    // measured time. The table name is joined into the text because SQL cannot bind an identifier.
    app::paramquery::execute(conn, "DELETE FROM [" + table + "]", {});
    app::paramquery::execute(conn,
                             "DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO IN (SELECT FORM_NO "
                             "FROM OSB_VEMO_FORMS WHERE FORM_NAME = ?)",
                             {vb::Variant(table)});
    // The measured span opens the file, checks it and stores it. The second clock reading comes
    // before the row count is verified.
    const auto start = Clock::now();
    app::ascii::LineReader lines(file);
    const app::ascii::CheckedFile checked =
        app::ascii::checkAsciiFile(conn, lines, {kYear, kPeriod, kCounty, 2, kOffice, 0});
    if (!checked.accepted) die("the ASCII file was rejected: " + checked.rule);
    // The callback answers 1 whatever its two strings are, so the store runs through without
    // anyone to ask.
    const app::ascii::StoreResult stored = app::ascii::storeAsciiFile(
        conn, checked, [](const std::string&, const std::string&) -> int16_t { return 1; });
    const double s = secondsSince(start);
    // A round that copied fewer rows would look faster than it is, so a wrong count ends the run
    // instead of giving a time.
    if (!stored.stored || stored.copied != rows)
        die("the ASCII import stored " + std::to_string(stored.copied) + " of " +
            std::to_string(rows) + " rows: " + stored.failure);
    return s;
}

}  // namespace

void fillAsciiCounty(const std::string& path, int scale) {
    sqlite3* db = rawOpen(path);
    // One transaction spans every insert down to the COMMIT, which avoids a commit per row. With
    // the journal off there is no rollback, so this suits only a database that can be built again.
    rawExec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    // Both counts take the same factor, so the charters per district stay equal: 80 and 350 become
    // 400 and 1750 at scale 5.
    const int districts = kDistricts * scale, charters = kCharters * scale;
    {
        Statement lea(db,
                      "INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                      "SCHOOL_ID, LEA_TYPE, COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, "
                      "STAT_TYPE, DISTRICT_TYPE, CHARTER_ID, CS_BA_CHARTER_FILL_BY_DIST) VALUES "
                      "(2004, 98, ?1, ?2, ?3, 'Larchmere County', ?4, ?5, 'OPEN', 'UNIFIED', "
                      "?6, 0)");
        for (int d = 0; d < districts; ++d) {
            const std::string name = "District " + std::to_string(60001 + d);
            // Numbers bind first and texts after them, so 60001, 0 and 3 fill ?1 to ?3 and the
            // texts ?4 to ?6. A district's own row has school 0.
            lea.run({60001.0 + d, 0, 3}, {name, name, "N"});
        }
        // Charters are dealt to the districts in turn. With 80 districts, charter 80 returns to
        // district 60001, and 350 charters leave the first 30 districts with five each and the
        // others with four.
        for (int c = 0; c < charters; ++c)
            lea.run({60001.0 + c % districts, 9900001.0 + c, 4},
                    {"District " + std::to_string(60001 + c % districts),
                     "Charter " + std::to_string(9900001 + c), "Y"});
    }
    Statement district(db, formInsert(db, "ATT_SD"));
    for (int d = 0; d < districts; ++d)
        district.run({kYear, kPeriod, kCounty, 60001.0 + d, 0, 12.5 + d});
    // Each DOUBLE column is added with a leading comma, so the lists can follow FORM_NO directly
    // and may also be empty. All of them share ?8.
    std::string columns, values;
    for (const std::string& c : rawColumn(db,
                                          "SELECT name FROM pragma_table_info('ATT_CS_BG_U') "
                                          "WHERE type = 'DOUBLE'")) {
        columns += ", \"" + c + "\"";
        values += ", ?8";
    }
    // ?3 serves twice, so the residence county equals the charter's own county; only the residence
    // district, ?6, varies from row to row.
    Statement charter(db,
                      "INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                      "SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, "
                      "TYPE, FORM_NO" +
                          columns + ") VALUES (?1, ?2, ?3, ?4, ?5, ?3, ?6, ?7, 45" + values + ")");
    for (int c = 0; c < charters; ++c) {
        // The modulo wraps the neighbour: with 80 districts, a charter of 60080 gets 60001 as its
        // next district.
        const double own = 60001.0 + c % districts, next = 60001.0 + (c + 1) % districts;
        const std::vector<double> lea = {kYear, kPeriod, kCounty, own, 9900001.0 + c};
        // Copies the five key numbers and appends three, giving the eight values in the order of
        // ?1 to ?8.
        auto row = [&](double residence, double type, double figure) {
            std::vector<double> v = lea;
            v.insert(v.end(), {residence, type, figure});
            charter.run(v);
        };
        // Three rows per charter make 1050 rows for 350 charters. Charter index 100 gets the
        // figures 43.25, 12.5 and 1300.
        row(own, 1, 40.25 + c % 97);
        row(next, 11, 3.5 + c % 13);
        row(own, 2, 1200 + c % 401);
    }
    rawExec(db, "COMMIT");
    sqlite3_close(db);
}

app::ascii::ExportRequest asciiRequest(const std::string& database, const std::string& table,
                                       int32_t form, const std::string& file) {
    app::ascii::ExportRequest request{table, form, {}, kYear, kPeriod, 2, file};
    sqlite3* db = rawOpen(database, SQLITE_OPEN_READONLY);
    // The key values are literals here, while the rows were filled from kYear, kPeriod and
    // kCounty. They must agree, or the request holds no LEA. DISTINCT keeps a charter with several
    // rows from being listed more than once.
    for (const std::string& l :
         rawColumn(db, "SELECT DISTINCT SCHOOL_DISTRICT_ID || ',' || SCHOOL_ID FROM [" + table +
                           "] WHERE COUNTY_ID = 98 AND FISCAL_YEAR = 2004 AND PERIOD_ID = 2")) {
        const size_t comma = l.find(',');
        request.leas.push_back({l.substr(0, comma), l.substr(comma + 1), "98"});
    }
    sqlite3_close(db);
    return request;
}

// The file written by the program's ASCII export; interleaved rounds, medians.
void asciiImportLine(const std::string& folder, const std::function<void(const std::string&)>& use,
                     const char* what, const std::string& table, int32_t form) {
    struct Scale {
        int times;
        std::string database, file;
        long rows = 0;
        std::vector<double> seconds;
    };
    std::vector<Scale> scales;
    for (int times : {1, 5}) {
        // The database name leaves out the table, so calls for several tables in one folder share
        // a database, while each table has its own text file.
        Scale s{times,
                folder + "/ascii-" + std::to_string(times) + "x.mdb",
                folder + "/ascii-" + table + "-" + std::to_string(times) + "x.txt",
                0,
                {}};
        // A database already in the folder is used as it stands. A change to the filling takes
        // effect only once the old file is gone.
        if (!fs::exists(s.database)) {
            rwdb::buildDatabase(RW_DB_SOURCE_DIR, s.database);
            fillAsciiCounty(s.database, times);
        }
        // `use` has to come before adoUtils().Conn() is asked for, since the export and the import
        // work on whatever database that connection has open.
        use(s.database);
        const app::ascii::ExportRequest request = asciiRequest(s.database, table, form, s.file);
        sqlite3* db = rawOpen(s.database, SQLITE_OPEN_READONLY);
        // The count covers the whole table, so the import passes only if the exported request
        // reaches every row in it.
        s.rows = std::stol(rawColumn(db, "SELECT count(*) FROM [" + table + "]")[0]);
        sqlite3_close(db);
        // The export happens once, ahead of the rounds, because each round begins by deleting the
        // rows it reads.
        const app::ascii::ExportResult written =
            app::ascii::exportAsciiFile(app::adoUtils().Conn(), request);
        if (!written.exported) die("the ASCII export wrote nothing: " + written.failure);
        scales.push_back(std::move(s));
    }
    for (int round = 0; round < kAsciiRounds; ++round) {
        for (size_t k = 0; k < scales.size(); ++k) {
            // Odd rounds go through the scales backwards: 1x then 5x, next 5x then 1x. A slow
            // drift of the machine therefore does not always fall on the same scale.
            Scale& s = scales[round % 2 ? scales.size() - 1 - k : k];
            use(s.database);
            s.seconds.push_back(programAsciiImport(app::adoUtils().Conn(), table, s.file, s.rows));
        }
        std::fprintf(stderr, "  %s round %d: 1x %.3f s, 5x %.3f s\n", what, round + 1,
                     scales[0].seconds.back(), scales[1].seconds.back());
    }
    // Index 0 is 1x and index 1 is 5x, by the order of the loop that built them. Medians of 0.200
    // s and 1.000 s print a growth of 5.00.
    const double one = median(scales[0].seconds), five = median(scales[1].seconds);
    std::printf("%s: 1x %.3f s, 5x %.3f s, growth %.2f\n", what, one, five,
                one > 0 ? five / one : 0);
}

}  // namespace exchangebench
