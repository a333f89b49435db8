// The data layer, the certification keys and the status save against raw SQLite, on the same file
// in the same run. Each work runs in interleaved pairs (the program's way, then the raw C API with
// prepared statements in one transaction, the order alternating), and the medians are compared.
// Prints one line per work with both medians and their ratio. Not a test: the numbers depend on
// the machine. Run: bench_data [rounds] [worksheet] [keys] [status] [record] (all parts by default)

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "RawSqlite.h"
#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/MarkTable.h"
#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/clsTableCols.h"
#include "app/status/CertKeys.h"
#include "app/status/FormsStatus.h"
#include "build/DatabaseBuilder.h"
#include "upgrade/RecordingVfs.h"
#include "vb/Date.h"
#include "vb/ErrorHandler.h"
#include "win/Settings.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kRows = 100000;        // rows of the worksheet table
constexpr int kValues = 40;           // DOUBLE columns beside the 5 key columns
constexpr long kBatchRows = 10000;    // rows changed and written by one batch
constexpr int kScreenQueries = 20;    // 1k-row screen queries per timing
constexpr long kKeyRows = 100000;     // district attendance rows that get certification keys
constexpr long kStatusLeas = 200000;  // status rows (one per LEA) beside the saved one
constexpr int kStatusSaves = 31;      // saves timed at least: one takes well under a millisecond

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ---- raw SQLite

using bench::die;
using bench::median;
using bench::rawExec;
using bench::rawOpen;

sqlite3_stmt* rawPrepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
        SQLITE_OK)
        die(sql.substr(0, 80) + ": " + sqlite3_errmsg(db));
    return st;
}

// What a raw program keeps of a query: every value as a double, in blocks (8 bytes a cell).
struct RawRows {
    std::vector<std::unique_ptr<double[]>> blocks;
    size_t used = 0;  // cells in the last block
    long rows = 0;
    static constexpr size_t kBlock = 1 << 16;
    void put(double v) {
        if (blocks.empty() || used == kBlock) {
            blocks.push_back(std::make_unique<double[]>(kBlock));
            used = 0;
        }
        blocks.back()[used++] = v;
    }
};

RawRows rawRead(sqlite3* db, sqlite3_stmt* st) {
    RawRows out;
    rawExec(db, "BEGIN");
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) out.put(sqlite3_column_double(st, i));
        ++out.rows;
    }
    sqlite3_reset(st);
    rawExec(db, "COMMIT");
    return out;
}

// ---- the worksheet table: 5 key columns and 40 DOUBLE columns

std::string valueName(int k) {
    return "V" + std::to_string(k + 1);
}

void makeWorksheet(const std::string& path) {
    sqlite3* db = rawOpen(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::string ddl =
        "CREATE TABLE WS (FISCAL_YEAR LONG NOT NULL, PERIOD_ID LONG NOT NULL, COUNTY_ID LONG NOT "
        "NULL, SCHOOL_DISTRICT_ID LONG NOT NULL, SCHOOL_ID LONG NOT NULL";
    std::string insert = "INSERT INTO WS VALUES (2004, 2, ?1, ?2, 0";
    for (int k = 0; k < kValues; ++k) {
        ddl += ", " + valueName(k) + " DOUBLE";
        insert += ", ?" + std::to_string(k + 3);
    }
    ddl += ", PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID))";
    rawExec(db, ddl);
    rawExec(db, "BEGIN");
    sqlite3_stmt* st = rawPrepare(db, insert + ")");
    std::mt19937 rng(14);
    std::uniform_int_distribution<int> cents(0, 9999999);
    for (long r = 0; r < kRows; ++r) {
        sqlite3_bind_int64(st, 1, r / 1000 + 1);  // 100 counties of 1000 districts
        sqlite3_bind_int64(st, 2, 10000 + r);
        for (int k = 0; k < kValues; ++k) sqlite3_bind_double(st, k + 3, cents(rng) / 100.0);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    rawExec(db, "COMMIT");
    sqlite3_close(db);
}

std::shared_ptr<ado::Connection> adoOpen(const std::string& path) {
    auto c = std::make_shared<ado::Connection>();
    c->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path +
            ";Persist Security Info=False");
    return c;
}

ado::RecordsetPtr batchRecordset(const std::shared_ptr<ado::Connection>& c,
                                 const std::string& sql) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(sql, c, ado::adOpenStatic, ado::adLockBatchOptimistic, ado::adCmdText);
    return rs;
}

// ---- peak memory, measured in a fresh process of its own

long rssBytes(const char* field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field)) * 1024;
    return 0;
}

void loadProject(const std::string& path);
void loadRaw(const std::string& path);

// In the child: the growth of the resident set while one load runs, printed in bytes.
int peakChild(const std::string& which, const std::string& path) {
    long before = rssBytes("VmRSS:");
    try {
        if (which == "project")
            loadProject(path);
        else
            loadRaw(path);
    } catch (const vb::Err& e) {
        die(e.Description);
    }
    std::printf("%ld\n", rssBytes("VmHWM:") - before);
    return 0;
}

// The bytes the load of `which` adds at its peak, run in a new process so that nothing of this
// one's heap is reused; -1 when it cannot be measured.
double peakBytesOf(const char* which, const std::string& path) {
    std::string command =
        "/proc/" + std::to_string(getpid()) + "/exe --peak " + which + " '" + path + "'";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return -1;
    long bytes = -1;
    if (std::fscanf(child, "%ld", &bytes) != 1) bytes = -1;
    pclose(child);
    return static_cast<double>(bytes);
}

// ---- the table of results

struct Result {
    std::string work;
    double project = 0, raw = 0;
    const char* unit = "ms";
    double goal = 0;
};

void print(const std::vector<Result>& results) {
    std::printf("\n%-58s %12s %12s %7s %6s\n", "work", "project", "raw SQLite", "ratio", "goal");
    for (const Result& r : results) {
        double ratio = r.raw > 0 ? r.project / r.raw : 0;
        std::printf("%-58s %9.2f %-2s %9.2f %-2s %7.2f %6.2f%s\n", r.work.c_str(), r.project,
                    r.unit, r.raw, r.unit, ratio, r.goal, ratio <= r.goal ? "" : "  (over)");
    }
}

template <class Project, class Raw>
Result pairs(const std::string& work, int rounds, double goal, Project project, Raw raw) {
    std::vector<double> p, r;
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            p.push_back(project());
            r.push_back(raw());
        } else {
            r.push_back(raw());
            p.push_back(project());
        }
    }
    Result out;
    out.work = work;
    out.project = median(p);
    out.raw = median(r);
    out.goal = goal;
    std::fprintf(stderr, "  %s: %.2f / %.2f\n", work.c_str(), out.project, out.raw);
    return out;
}

// ---- the worksheet works

void loadProject(const std::string& path) {
    auto c = adoOpen(path);
    auto rs = batchRecordset(c, "SELECT * FROM WS");
    if (rs->RecordCount() != kRows) die("the load missed rows");
}

void loadRaw(const std::string& path) {
    sqlite3* db = rawOpen(path);
    sqlite3_stmt* st = rawPrepare(db, "SELECT * FROM WS");
    RawRows rows = rawRead(db, st);
    if (rows.rows != kRows) die("the raw load missed rows");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// The first kBatchRows rows of `rs` edited field by field, by name, as a screen's binder writes
// its boxes back (the keys given their own values, the figures `add` more), and written by
// UpdateBatch. A function of its own, so that a profiler can be told to look at it alone:
// --toggle-collect='*measuredEdit*'.
[[gnu::noinline]] void measuredEdit(ado::Recordset& rs, const std::vector<std::string>& keys,
                                    const std::vector<std::string>& values, double add) {
    rs.MoveFirst();
    for (long r = 0; r < kBatchRows; ++r, rs.MoveNext()) {
        for (const std::string& name : keys) {
            ado::Field f = rs.Fields().Item(name);
            f = f.Value();
        }
        for (const std::string& name : values) {
            ado::Field f = rs.Fields().Item(name);
            f = vb::Variant(f.Value().asDouble() + add);
        }
    }
    rs.UpdateBatch();
}

void worksheetWorks(const std::string& path, int rounds, std::vector<Result>& results) {
    auto conn = adoOpen(path);
    sqlite3* raw = rawOpen(path);
    const std::string all = "SELECT * FROM WS";

    // Load every row into a client recordset.
    sqlite3_stmt* readAll = rawPrepare(raw, all);
    results.push_back(pairs(
        "load 100k rows x 45 columns into a client recordset", rounds, 1.3,
        [&] {
            auto start = Clock::now();
            auto rs = batchRecordset(conn, all);
            double ms = msSince(start);
            if (rs->RecordCount() != kRows) die("the load missed rows");
            return ms;
        },
        [&] {
            auto start = Clock::now();
            RawRows rows = rawRead(raw, readAll);
            double ms = msSince(start);
            if (rows.rows != kRows) die("the raw load missed rows");
            return ms;
        }));

    // Its peak memory, each in a fresh process.
    {
        std::vector<double> p, r;
        for (int i = 0; i < std::max(3, rounds / 2); ++i) {
            p.push_back(peakBytesOf("project", path));
            r.push_back(peakBytesOf("raw", path));
        }
        const double cells = static_cast<double>(kRows) * (5 + kValues);
        Result m;
        m.work = "peak memory of the 100k load (MiB)";
        m.project = median(p) / (1024.0 * 1024.0);
        m.raw = median(r) / (1024.0 * 1024.0);
        m.unit = "";
        m.goal = 2.0;
        std::fprintf(stderr, "  peak memory: %.1f B a cell / %.1f B a cell\n", median(p) / cells,
                     median(r) / cells);
        results.push_back(m);
    }

    // 10k rows of the whole table's client recordset edited field by field, every field of the
    // row given its value by name as a screen's binder writes its boxes back (the keys their own,
    // the 40 figures new ones), then written by UpdateBatch: the edit and the write are timed
    // together. The raw side updates the same rows by key in one transaction.
    const std::vector<std::string> keyNames = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID",
                                               "SCHOOL_DISTRICT_ID", "SCHOOL_ID"};
    std::vector<std::string> valueNames;
    for (int k = 0; k < kValues; ++k) valueNames.push_back(valueName(k));
    std::string update = "UPDATE WS SET ";
    for (int k = 0; k < kValues; ++k)
        update += (k ? ", " : "") + valueName(k) + " = ?" + std::to_string(k + 1);
    update +=
        " WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = ?41 AND SCHOOL_DISTRICT_ID = "
        "?42 AND SCHOOL_ID = 0";
    sqlite3_stmt* write = rawPrepare(raw, update);
    sqlite3_stmt* lastFigure = rawPrepare(
        raw, "SELECT " + valueName(kValues - 1) + " FROM WS WHERE SCHOOL_DISTRICT_ID = ?1");
    int generation = 0;
    results.push_back(pairs(
        "10k of 100k rows edited (45 fields each) and UpdateBatch", rounds, 1.2,
        [&] {
            // Each write starts alike, from an emptied log; emptied before the rows are read, as
            // a checkpoint by another connection counts as a change to them.
            rawExec(raw, "PRAGMA wal_checkpoint(TRUNCATE)");
            auto rs = batchRecordset(conn, all);
            if (rs->RecordCount() != kRows) die("the load missed rows");
            const double add = ++generation;
            auto start = Clock::now();
            measuredEdit(*rs, keyNames, valueNames, add);
            const double ms = msSince(start);
            // Every edited row written, and as edited: the last one's last figure as stored.
            rs->setFilter(vb::Variant::Long(ado::adFilterAffectedRecords));
            if (rs->RecordCount() != kBatchRows) die("the edit did not write every row");
            rs->MoveLast();
            sqlite3_bind_int64(lastFigure, 1, rs->Value("SCHOOL_DISTRICT_ID").asLong());
            if (sqlite3_step(lastFigure) != SQLITE_ROW ||
                sqlite3_column_double(lastFigure, 0) != rs->Value(valueNames.back()).asDouble())
                die("the edit wrote other figures");
            sqlite3_reset(lastFigure);
            return ms;
        },
        [&] {
            const double add = ++generation;
            rawExec(raw, "PRAGMA wal_checkpoint(TRUNCATE)");
            auto start = Clock::now();
            rawExec(raw, "BEGIN");
            for (long r = 0; r < kBatchRows; ++r) {
                for (int k = 0; k < kValues; ++k)
                    sqlite3_bind_double(write, k + 1, static_cast<double>(r % 977) + k + add);
                sqlite3_bind_int64(write, 41, r / 1000 + 1);
                sqlite3_bind_int64(write, 42, 10000 + r);
                if (sqlite3_step(write) != SQLITE_DONE) die("raw update failed");
                sqlite3_reset(write);
            }
            rawExec(raw, "COMMIT");
            return msSince(start);
        }));

    // The screen query: one LEA range by key prefix, in key order.
    const std::string screen =
        "SELECT * FROM WS WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? ORDER BY "
        "SCHOOL_DISTRICT_ID, SCHOOL_ID";
    sqlite3_stmt* screenRaw = rawPrepare(raw, screen);
    results.push_back(pairs(
        "1k-row screen query (key prefix, ORDER BY)", rounds, 1.2,
        [&] {
            auto start = Clock::now();
            for (int q = 0; q < kScreenQueries; ++q) {
                auto cmd = std::make_shared<ado::Command>();
                cmd->setActiveConnection(conn);
                cmd->setCommandText(screen);
                for (int32_t v : {2004, 2, q * 5 + 1})
                    cmd->Parameters().Append(cmd->CreateParameter(
                        "", ado::adInteger, ado::adParamInput, 0, vb::Variant::Long(v)));
                auto rs = std::make_shared<ado::Recordset>();
                rs->setCursorLocation(ado::adUseClient);
                rs->Open(cmd, ado::adOpenStatic, ado::adLockBatchOptimistic);
                if (rs->RecordCount() != 1000) die("the screen query missed rows");
            }
            return msSince(start) / kScreenQueries;
        },
        [&] {
            auto start = Clock::now();
            for (int q = 0; q < kScreenQueries; ++q) {
                sqlite3_bind_int(screenRaw, 1, 2004);
                sqlite3_bind_int(screenRaw, 2, 2);
                sqlite3_bind_int(screenRaw, 3, q * 5 + 1);
                RawRows rows = rawRead(raw, screenRaw);
                if (rows.rows != 1000) die("the raw screen query missed rows");
            }
            return msSince(start) / kScreenQueries;
        }));

    sqlite3_finalize(readAll);
    sqlite3_finalize(write);
    sqlite3_finalize(lastFigure);
    sqlite3_finalize(screenRaw);
    sqlite3_close(raw);
}

// ---- the program's works on the demo database

// The program-wide record and the shared connection pointed at `path`; errors printed.
class ProgramContext {
  public:
    explicit ProgramContext(const std::string& path) {
        if (!settings_.isValid()) die("no settings folder");
        win::SetSettingsDir(settings_.path());
        win::SaveSetting("OSB-QVN", "Setting", "Database", QString::fromStdString(path));
        auto& state = app::appState();
        state.gGlobalParam = std::make_unique<app::clsGlobalParam>();
        state.gAdoUtils = std::make_unique<app::clsMyAdoUtils>();
    }
    ~ProgramContext() {
        auto& state = app::appState();
        if (state.gAdoUtils) state.gAdoUtils->CloseConn();
        state.gAdoUtils.reset();
        state.gGlobalParam.reset();
        win::SetSettingsDir(QString());
    }
    ado::ConnectionPtr conn() { return app::adoUtils().Conn(); }

  private:
    QTemporaryDir settings_;
    vb::ScopedErrorHandler handler_{
        [](const vb::Err& e, std::string_view module, std::string_view procedure) -> vb::ErrAction {
            die(std::string(module) + "." + std::string(procedure) + ": " + e.Description);
        }};
};

// kKeyRows district attendance rows of one county and period, every figure filled.
void fillAttendance(const std::string& path) {
    sqlite3* db = rawOpen(path);
    std::vector<std::string> types;
    sqlite3_stmt* info = rawPrepare(db, "SELECT type FROM pragma_table_info('ATT_SD')");
    while (sqlite3_step(info) == SQLITE_ROW)
        types.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
    sqlite3_finalize(info);
    std::string insert = "INSERT INTO ATT_SD VALUES (2004, 2, 98, ?1, 0";
    for (size_t c = 5; c < types.size(); ++c) insert += ", ?" + std::to_string(c - 3);
    rawExec(db, "BEGIN");
    sqlite3_stmt* st = rawPrepare(db, insert + ")");
    std::mt19937 rng(13);
    std::uniform_int_distribution<int> cents(0, 999999);
    for (long r = 0; r < kKeyRows; ++r) {
        sqlite3_bind_int64(st, 1, 100000 + r);
        for (size_t c = 5; c < types.size(); ++c) {
            int at = static_cast<int>(c - 3);
            if (types[c] == "DOUBLE")
                sqlite3_bind_double(st, at, cents(rng) / 100.0);
            else if (types[c] == "DATETIME")
                sqlite3_bind_text(st, at, "2004-09-30 15:05:07", -1, SQLITE_STATIC);
            else if (types[c].rfind("TEXT", 0) == 0)
                sqlite3_bind_text(st, at, "x", -1, SQLITE_STATIC);
            else
                sqlite3_bind_int(st, at, cents(rng) % 100);
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    rawExec(db, "COMMIT");
    sqlite3_close(db);
}

void certificationKeys(const std::string& path, int rounds, std::vector<Result>& results) {
    fillAttendance(path);
    ProgramContext program(path);
    const std::string sql = "select * from ATT_SD order by SCHOOL_DISTRICT_ID";
    // The bytes the keys digest, once: the raw side checksums exactly these. The columns are
    // read once (a look-up of the table's columns per row would take minutes); the first row's
    // text is checked against the program's own.
    std::vector<std::string> texts;
    {
        auto cols = app::clsTableCols().getCols("ATT_SD");
        if (!cols) die("no columns of ATT_SD");
        auto rs = batchRecordset(program.conn(), sql);
        std::vector<int> fields;
        for (const std::string& name : cols->texts())
            if (name != "CERT_KEY") fields.push_back(rs->fieldIndex(name));
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
            std::string text;
            for (int f : fields) text += app::certValueText(rs->fieldValue(f));
            texts.push_back(std::move(text));
        }
        rs->MoveFirst();
        if (texts.empty() || texts.front() != app::fcnGetStringForCertKey("ATT_SD", *rs))
            die("the certification texts differ");
    }
    uLong sink = 0;
    bool checked = false;
    results.push_back(pairs(
        "certification keys of 100k district attendance rows", std::min(rounds, 3), 5.0,
        [&] {
            auto rs = batchRecordset(program.conn(), sql);
            auto start = Clock::now();
            app::SetCertKeysInRs("ATT_SD", rs, false);
            const double ms = msSince(start);
            if (!checked) {  // once: the keys are the checksums the raw side computes
                const int key = rs->fieldIndex("CERT_KEY");
                size_t i = 0;
                for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext(), ++i) {
                    const std::string& t = texts.at(i);
                    const uLong c = t.size() > 1
                                        ? crc32(0, reinterpret_cast<const Bytef*>(t.data()) + 1,
                                                static_cast<uInt>(t.size() - 1))
                                        : 0;
                    if (rs->fieldValue(key).asLong() != static_cast<int32_t>(c))
                        die("a certification key differs from the raw checksum");
                }
                checked = true;
            }
            return ms;
        },
        [&] {
            auto start = Clock::now();
            for (const std::string& t : texts)
                if (t.size() > 1)
                    sink ^= crc32(0, reinterpret_cast<const Bytef*>(t.data()) + 1,
                                  static_cast<uInt>(t.size() - 1));
            return msSince(start);
        }));
    if (sink == 1) std::fprintf(stderr, " ");  // keeps the checksums from being optimised away
}

// The save of one district's status row beside `leas` other LEAs' rows.
void fillStatus(sqlite3* db, long leas) {
    rawExec(db, "DELETE FROM LEA_FORMS_STATUS");
    rawExec(db, "BEGIN");
    sqlite3_stmt* st = rawPrepare(
        db,
        "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, "
        "LAST_MODIFIED_DATE, PY_REASON_CODE, PY_FORMS_CORRECTED) VALUES (2004, 2, ?1, ?2, 0, 110, "
        "?3, 1, 0, 0, '2004-09-30 15:05:07', 0, 'No')");
    for (long r = 0; r < leas; ++r) {
        sqlite3_bind_int64(st, 1, r % 58 + 1);
        sqlite3_bind_int64(st, 2, 200000 + r);
        sqlite3_bind_int64(st, 3, 1000 + r);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    rawExec(db, "COMMIT");
}

void statusSave(const std::string& path, int rounds, std::vector<Result>& results) {
    sqlite3* raw = rawOpen(path);
    ProgramContext program(path);
    app::clsGlobalParam gp;
    gp.ReportYear = 2004;
    gp.ReportPeriod = 2;
    gp.CountyID = 98;
    gp.DistrictID = 98765;
    gp.SchoolId = 0;
    gp.FormNo = 110;
    gp.NumRecord = 1;
    gp.LastModifiedDate = vb::Date::fromSerial(38260.5);
    int32_t certificate = 1;
    const char* key =
        " WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = "
        "98765 AND SCHOOL_ID = 0 AND FORM_NO = 110";
    sqlite3_stmt* read = rawPrepare(raw, std::string("SELECT * FROM LEA_FORMS_STATUS") + key);
    sqlite3_stmt* write = rawPrepare(
        raw, std::string("UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = ?, NUM_RECORD = 1, "
                         "NUM_ERROR = 0, NUM_WARNING = 0, LAST_MODIFIED_DATE = "
                         "'2004-09-30 12:00:00'") +
                 key);
    sqlite3_stmt* purge =
        rawPrepare(raw, "DELETE FROM LEA_FORMS_STATUS WHERE CERTIFICATE_NUMBER IS NULL");
    // Each save starts from an empty write-ahead log, as the batch write does: what the log holds
    // from the filling (200k rows or 2k) would otherwise weigh on the saves beside it.
    auto project = [&] {
        gp.CertKey = ++certificate;
        rawExec(raw, "PRAGMA wal_checkpoint(TRUNCATE)");
        auto start = Clock::now();
        if (!app::UpdateCOEFormsStatus(gp, false)) die("the status save failed");
        return msSince(start);
    };
    auto rawSave = [&] {
        rawExec(raw, "PRAGMA wal_checkpoint(TRUNCATE)");
        auto start = Clock::now();
        rawExec(raw, "BEGIN IMMEDIATE");
        while (sqlite3_step(read) == SQLITE_ROW) {
        }
        sqlite3_reset(read);
        sqlite3_bind_int(write, 1, ++certificate);
        sqlite3_step(write);
        sqlite3_reset(write);
        sqlite3_step(purge);
        sqlite3_reset(purge);
        rawExec(raw, "COMMIT");
        return msSince(start);
    };
    fillStatus(raw, kStatusLeas);
    project();  // the row of the saved LEA exists from here on
    results.push_back(
        pairs("a Save's status row and purge at 200k LEAs", rounds, 1.5, project, rawSave));

    // The same save beside 2k LEAs: a save should not grow with the number of LEAs.
    fillStatus(raw, kStatusLeas / 100);
    project();
    std::vector<double> small;
    for (int i = 0; i < rounds; ++i) small.push_back(project());
    Result flat;
    flat.work = "  the Save at 200k LEAs against at 2k LEAs (both project)";
    flat.project = results.back().project;
    flat.raw = median(small);
    flat.goal = 1.5;
    results.push_back(flat);

    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_finalize(purge);
    sqlite3_close(raw);
}

// ---- the record of the working database's writes

// One save's rows of ImportContactInfo: `count` contacts of 300 characters from school `first` on.
std::string contactRows(int first, int count) {
    return "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) +
           " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(first + count - 1) +
           ") INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, "
           "FISCAL_YEAR, PERIOD_ID, CONTACT) SELECT 98, 98712, i, 2004, 2, printf('%0300d', i) "
           "FROM n";
}

// `count` saves of `rows` contacts each, each its own transaction, from school `first` on. On a
// database with the program's mark (the record's side), each save writes it and tells the record,
// as every commit of the program does.
void saves(sqlite3* db, int first, int count, int rows) {
    const bool marked = ado::hasMarkTable(db);
    const std::string path = sqlite3_db_filename(db, "main");
    // Kept from save to save, as the program's connection keeps it.
    sqlite3_stmt* markStatement = nullptr;
    for (int i = 0; i < count; ++i) {
        if (!marked) {
            rawExec(db, contactRows(first + i * rows, rows));
            continue;
        }
        rawExec(db, "BEGIN IMMEDIATE; " + contactRows(first + i * rows, rows));
        const std::optional<ado::SaveMark> mark =
            ado::writeMark(db, true, "Larchmere Unified School District", "Contacts", nullptr,
                           std::time(nullptr), &markStatement);
        if (!mark) die("the mark was not written");
        rwdb::markCommitting(path, mark->commit, mark->time);
        rawExec(db, "COMMIT");
    }
    sqlite3_finalize(markStatement);
}

// The saved contacts deleted and the log taken in and emptied, for the next round.
void emptied(sqlite3* db) {
    rawExec(db,
            "DELETE FROM ImportContactInfo WHERE county_id = 98 AND school_district_id = 98712; "
            "PRAGMA wal_checkpoint(TRUNCATE)");
}

// A checkpoint that `reader`, holding its moment, cuts short: 1,000 rows saved, the reader's
// moment taken, 1,000 more saved, and the checkpoint, which stops at the reader's frame. SQLite's
// automatic checkpoints are off from here on.
void cutShortCheckpoint(sqlite3* db, sqlite3* reader) {
    rawExec(db, "PRAGMA wal_autocheckpoint = 0");
    saves(db, 1, 1, 1000);
    rawExec(reader, "BEGIN; SELECT count(*) FROM ImportContactInfo");
    saves(db, 1001, 1, 1000);
    int log = 0, done = 0;
    if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &done) !=
            SQLITE_OK ||
        done <= 0 || done >= log)
        die("the checkpoint was not cut short");
}

// Saves and a checkpoint through SQLite on a database whose record the program keeps
// (db/upgrade/RecordingVfs.h), against the same work on a copy of it whose record is not kept, in
// one process: the record's cost (the log's salts, the file's digest brought up to date from the
// pages a checkpoint writes, the record's writes and syncs).
void recordCost(const std::string& folder, int rounds, std::vector<Result>& results) {
    const std::string kept = folder + "/kept.mdb", plain = folder + "/plain.mdb";
    rwdb::buildDatabase(RW_DB_SOURCE_DIR, kept);
    sqlite3* db = rawOpen(kept);
    rawExec(db, "PRAGMA journal_mode = WAL");
    sqlite3_close(db);
    std::filesystem::copy_file(kept, plain);
    // The program's side keeps its mark; raw SQLite's does not.
    db = rawOpen(kept);
    if (!ado::makeMarkTable(db)) die("the mark's table cannot be made");
    sqlite3_close(db);
    if (rwdb::keepWriteRecord(kept) != 0) die("the record cannot be kept");
    auto work = [](const std::string& path) {
        return [path] {
            sqlite3* db = rawOpen(path);
            const auto start = Clock::now();
            saves(db, 1, 10, 1000);
            rawExec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
            const double ms = msSince(start);
            emptied(db);
            sqlite3_close(db);
            return ms;
        };
    };
    results.push_back(pairs("10 saves of 1,000 rows and a checkpoint, record kept", rounds, 1.2,
                            work(kept), work(plain)));
    // The checkpoint alone: the same log of 10 saves written into each file (not timed), then
    // only the checkpoint that takes it into the file.
    auto checkpoint = [](const std::string& path) {
        return [path] {
            sqlite3* db = rawOpen(path);
            rawExec(db, "PRAGMA wal_autocheckpoint = 0");
            saves(db, 1, 10, 1000);
            const auto start = Clock::now();
            rawExec(db, "PRAGMA wal_checkpoint(PASSIVE)");
            const double ms = msSince(start);
            emptied(db);
            sqlite3_close(db);
            return ms;
        };
    };
    results.push_back(pairs("a checkpoint alone, record kept", rounds, 1.15, checkpoint(kept),
                            checkpoint(plain)));
    // Saves after a checkpoint cut short by a reader holding its snapshot (another connection):
    // each commit writes the record (the log's last frame on the disk, the digest the whole log
    // gives the file), read through SQLite's own handle of the log.
    auto afterACutShortCheckpoint = [](const std::string& path) {
        return [path] {
            sqlite3* db = rawOpen(path);
            sqlite3* reader = rawOpen(path);
            cutShortCheckpoint(db, reader);
            const auto start = Clock::now();
            saves(db, 2001, 40, 100);
            const double ms = msSince(start);
            rawExec(reader, "COMMIT");
            sqlite3_close(reader);
            emptied(db);
            sqlite3_close(db);
            return ms;
        };
    };
    results.push_back(pairs("40 saves after a cut-short checkpoint, record kept", rounds, 1.2,
                            afterACutShortCheckpoint(kept), afterACutShortCheckpoint(plain)));
    // A thousand saves of 20 rows, each its own transaction, with the checkpoints SQLite makes of
    // them by itself (the default wal_autocheckpoint): the record's cost through a day of saves,
    // each checkpoint's start and end with it. `cutShort`: after a checkpoint that a reader
    // holding its moment cut short, the reader holding it through the saves, so that every commit
    // brings the record's prediction up to date and no checkpoint gets past the reader.
    // Each side in a fresh process, as a program that makes the saves is, its files synced
    // first, so that neither side flushes what the other left in the page cache.
    auto thousandSaves = [](const std::string& path, bool cutShort) {
        return [path, cutShort] {
            bench::synced(path);
            const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --saves '" +
                                        path + "' " + (cutShort ? "cut-short" : "plain");
            FILE* child = popen(command.c_str(), "r");
            double ms = -1;
            if (!child || std::fscanf(child, "%lf", &ms) != 1 || pclose(child) != 0 || ms < 0)
                die("the saves' side " + command + " gave no time");
            return ms;
        };
    };
    results.push_back(pairs("1,000 saves of 20 rows, automatic checkpoints, record kept", rounds,
                            1.2, thousandSaves(kept, false), thousandSaves(plain, false)));
    results.push_back(pairs("the same after a cut-short checkpoint, record kept", rounds, 1.2,
                            thousandSaves(kept, true), thousandSaves(plain, true)));
}

// In the child: a thousand saves of 20 rows on `path` (recordCost), its record kept where it has
// one (the copy whose record is not kept has none), with the milliseconds printed.
int savesChild(const std::string& path, bool cutShort) {
    if (std::filesystem::exists(path + "-record") && rwdb::keepWriteRecord(path) != 0)
        die("the record cannot be kept");
    sqlite3* db = rawOpen(path);
    sqlite3* reader = nullptr;
    if (cutShort) {
        reader = rawOpen(path);
        sqlite3_stmt* st = rawPrepare(db, "PRAGMA wal_autocheckpoint");
        const int automatic = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        cutShortCheckpoint(db, reader);
        sqlite3_wal_autocheckpoint(db, automatic);
    }
    const auto start = Clock::now();
    saves(db, 10001, 1000, 20);
    const double ms = msSince(start);
    // The log restarted: SQLite's own checkpoints took the saves in as they went.
    if (!cutShort && std::filesystem::file_size(path + "-wal") > 8u << 20)
        die("no automatic checkpoint took the saves in");
    if (reader) {
        rawExec(reader, "COMMIT");
        sqlite3_close(reader);
    }
    emptied(db);
    sqlite3_close(db);
    std::printf("%.3f\n", ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--peak") return peakChild(argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "--saves")
        return savesChild(argv[2], std::string(argv[3]) == "cut-short");
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir dir;
    if (!dir.isValid()) die("no temporary folder");
    const std::string worksheet = dir.filePath("worksheet.mdb").toStdString();
    const std::string demo = dir.filePath("RADUZU.mdb").toStdString();
    auto part = [&](const char* name) {
        if (argc <= 2) return true;
        for (int i = 2; i < argc; ++i)
            if (std::string(argv[i]) == name) return true;
        return false;
    };
    std::vector<Result> results;
    try {
        if (part("worksheet")) {
            std::fprintf(stderr, "filling %ld rows x %d columns...\n", kRows, 5 + kValues);
            makeWorksheet(worksheet);
            worksheetWorks(worksheet, rounds, results);
        }
        if (part("keys") || part("status")) rwdb::buildDatabase(RW_DB_SOURCE_DIR, demo);
        if (part("keys")) certificationKeys(demo, rounds, results);
        if (part("status")) statusSave(demo, std::max(rounds, kStatusSaves), results);
        if (part("record")) recordCost(dir.path().toStdString(), rounds, results);
    } catch (const vb::Err& e) {
        die(e.Description);
    } catch (const std::exception& e) {
        die(e.what());
    }
    print(results);
    return 0;
}
