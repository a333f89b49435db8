// Raw SQLite's side of bench_start's start after a kill, a program of its own that links SQLite
// alone, so that its process holds nothing but SQLite and is timed from within as the program's
// side is: from the open of the file (its log beside it, taken in) to its close (the checkpoint
// the last connection makes, the log deleted). Prints the milliseconds, the processor time in
// milliseconds, the bytes it asked the system for meanwhile and the peak memory the work added,
// in kB.
// Run: bench_raw_start row <database> <contact id> <phone>: the contact's phone read, and
//                                                          found as the log has it
//      bench_raw_start tables <database>: SQLite's quick_check of each table of the file
//      bench_raw_start table <database> <table>: SQLite's quick_check of that table
//      bench_raw_start whole <database>: SQLite's integrity_check of the whole file

#include <chrono>
#include <string>
#include <vector>

#include "RawSqlite.h"

namespace {

std::vector<std::string> column(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        bench::die(sql + ": " + sqlite3_errmsg(db));
    std::vector<std::string> out;
    int rc = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(st, 0);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    if (rc != SQLITE_DONE) bench::die(sql + ": " + sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return out;
}

std::string quoted(const std::string& name) {
    std::string out = "'";
    for (char c : name) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

void work(const std::string& what, sqlite3* db, char** argv) {
    if (what == "row") {
        const auto phone = column(db, std::string("SELECT PHONE FROM CONTACTS WHERE id = ") +
                                          std::to_string(std::atoll(argv[3])));
        if (phone.size() != 1 || phone[0] != argv[4]) bench::die("the log's row was not read");
    } else if (what == "tables") {
        // Every table the import's save writes: each of the file's tables.
        for (const std::string& table :
             column(db, "SELECT name FROM sqlite_schema WHERE type = 'table'")) {
            const auto check = column(db, "PRAGMA quick_check(" + quoted(table) + ")");
            if (check.empty() || check[0] != "ok") bench::die(table + " fails quick_check");
        }
    } else if (what == "table") {
        const auto check = column(db, std::string("PRAGMA quick_check(") + quoted(argv[3]) + ")");
        if (check.empty() || check[0] != "ok")
            bench::die(std::string(argv[3]) + " fails quick_check");
    } else if (what == "whole") {
        const auto check = column(db, "PRAGMA integrity_check");
        if (check.empty() || check[0] != "ok") bench::die("the file fails integrity_check");
    } else {
        bench::die("no such work: " + what);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (argc < 3 || (what == "row" && argc != 5) || (what == "table" && argc != 4))
        bench::die(
            "run: bench_raw_start row|tables|table|whole <database> [<contact id> <phone> "
            "| <table>]");
    const bench::WorkPeak peak;
    const long long bytes = bench::bytesRead();
    const double cpu = bench::cpuMs();
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = bench::rawOpen(argv[2]);
    work(what, db, argv);
    if (sqlite3_close(db) != SQLITE_OK) bench::die("the close failed");
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpuTaken = bench::cpuMs() - cpu;
    const long long read = bench::bytesRead() - bytes;
    std::printf("%.3f %.3f %lld %ld\n", ms, cpuTaken, read, peak.kb());
    return 0;
}
