// The child processes of the crash tests (CrashChild.h).
#include "CrashChild.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/certify/CertificationQuestions.h"
#include "app/certify/frmQuestions.h"
#include "app/data/AppState.h"
#include "app/data/ProgramFolder.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/exchange/Seal.h"
#include "app/export/ExportRun.h"
#include "app/export/ExportSelection.h"
#include "app/import/ImportRun.h"
#include "app/import/Reconciliation.h"
#include "app/shell/Main.h"
#include "app/status/StatusFixture.h"
#include "files/WorkRecord.h"
#include "forms/Buttons.h"
#include "forms/ScriptedPresenter.h"
#include "support/ReadOnlyFolder.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/RecordingVfs.h"
#include "upgrade/WriteRecord.h"
#include "vb/DateTime.h"
#include "vb/ErrorHandler.h"
#include "win/Process.h"
#include "win/Settings.h"

namespace crashtest {

namespace {

[[noreturn]] void stop(const std::string& why) {
    std::fprintf(stderr, "child: %s\n", why.c_str());
    std::fflush(nullptr);
    ::_exit(2);
}

void ready() {
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

// The working database as the program's start leaves it for the run: its record kept.
void asTheStartLeavesIt(const std::string& working) {
    if (const int error = rwdb::keepWriteRecord(working); error != 0)
        stop("no record of the working database: " + std::string(std::strerror(error)));
}

// From here on the system ends the process at the first write past `bytes` of any file.
void limitFileSize(rlim_t bytes) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit size{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &size) != 0) stop("no file size limit");
}

enum class ExportEnd { SizeLimit, WaitForRecord, InsideRecord };

// The demo district's certified export of its attendance forms, as the export window starts it.
int exportDistrict(const std::string& folder, const std::string& settings, ExportEnd end) {
    win::SetSettingsDir(QString::fromStdString(settings));
    app::setProgramFolder(QString::fromStdString(folder));
    app::AppState& st = app::appState();
    st.gGlobalParam = std::make_unique<app::clsGlobalParam>();
    st.gAdoUtils = std::make_unique<app::clsMyAdoUtils>();
    app::clsGlobalParam& p = app::globalParam();
    p.LogonUserGroup = 3;
    p.ReportYear = 2004;
    p.ReportPeriod = 2;
    p.CountyID = 98;
    p.DistrictID = 98765;
    p.BasePath = folder;
    p.Username = "Pat Quill";
    p.UserPhone = "9165550100";
    asTheStartLeavesIt(app::globalParam().MDBFile());
    app::adoUtils().OpenConn();

    app::clsGlobalParam gp = rwtest::leaRecord(0);
    gp.LogonUserGroup = 3;
    gp.PeriodText = "P-2";
    gp.DistrictName = "Larchmere Unified School District";
    app::QuestionsCancelled() = false;

    forms::ScriptedPresenter presenter;
    presenter.onFailure = [](const QString& message) { stop(message.toStdString()); };
    forms::PresenterScope scope(presenter);
    presenter.answerModal([end](forms::Form& f) {
        auto& q = dynamic_cast<app::frmQuestions&>(f);
        q.option("Option4")->setValue(true);
        q.cmdOK->click();  // the answers are stored
        ready();
        if (end == ExportEnd::WaitForRecord) {
            std::string go;
            std::getline(std::cin, go);
        } else if (end == ExportEnd::InsideRecord) {
            // On once the parent has read the database as the answers left it: a connection of
            // the parent's closing after the kill would take the log in before the next start.
            std::string go;
            std::getline(std::cin, go);
            // The working database's connection: the export's file has a connection of its own.
            // The stamps are written while the file is sealed and committed once it exists: the
            // run ends as that transaction, which has stamped a status row, commits.
            static bool stamped = false;
            sqlite3* working = app::adoUtils().Conn()->handle();
            sqlite3_update_hook(
                working,
                [](void*, int op, const char* db, const char* table, sqlite3_int64) {
                    if (op == SQLITE_UPDATE && std::string(db) == "main" &&
                        std::string(table) == "LEA_FORMS_STATUS")
                        stamped = true;
                },
                nullptr);
            sqlite3_commit_hook(
                working,
                [](void*) {
                    if (stamped) std::raise(SIGKILL);
                    return 0;
                },
                nullptr);
        } else {
            // Above the 32 KiB of a write-ahead index, below the 64 KiB of the export's file.
            limitFileSize(40 * 1024);
        }
    });

    app::exporting::ExportSelection sel(gp);
    sel.load();
    sel.leaTree().changeStatus(sel.leaTree().find("District(s)"));
    sel.programTree().changeStatus(sel.programTree().find("District-Attendance"));
    sel.arrangeSelectedLEAs();
    app::exporting::ExportRunArgs args;
    args.formNos = app::exporting::ExportSelection::getSelectedFormNos(sel.programTree());
    args.partialSelection = true;
    args.programExportType = 3;
    app::exporting::ExportCertified(sel, args);
    return 0;
}

// The ASCII export of the demo district's attendance into `file`, as the menu command starts it;
// ended by a file size limit while the file is written.
int exportAscii(const std::string& folder, const std::string& settings, const std::string& file) {
    win::SetSettingsDir(QString::fromStdString(settings));
    app::setProgramFolder(QString::fromStdString(folder));
    app::AppState& st = app::appState();
    st.gGlobalParam = std::make_unique<app::clsGlobalParam>();
    st.gAdoUtils = std::make_unique<app::clsMyAdoUtils>();
    asTheStartLeavesIt(app::globalParam().MDBFile());
    app::adoUtils().OpenConn();
    const app::ascii::ExportRequest r = districtAttendanceExport(file);
    // A first read sizes the write-ahead index, which the limit would otherwise stop.
    app::adoUtils().Conn()->Execute("SELECT COUNT(*) FROM ATT_SD", nullptr, 0);
    ready();
    // Above the record of its work file (files/WorkRecord.h), below the file's first buffer of
    // lines that the writer hands the system (the file is some 700 bytes).
    limitFileSize(400);
    const app::ascii::ExportResult result = app::ascii::exportAsciiFile(app::adoUtils().Conn(), r);
    std::fprintf(stderr, "child: the export ended: %s\n", result.failure.c_str());
    return 0;
}

int importFile(const std::string& file, rlim_t limit) {
    app::importing::ImportLogon logon;
    logon.logonGroup = 3;
    logon.reportYear = 2004;
    logon.reportPeriod = 2;
    logon.county = 98;
    logon.district = 98765;
    logon.logonDistrict = 98765;
    limitFileSize(limit);
    app::importing::ImportSealedFile(file, "KWZ", logon, vb::Now(),
                                     [](const std::string&) -> int16_t { return 6; });
    return 0;
}

// A private folder in use when the program is ended as Abort in the "Exception" dialog ends it.
[[noreturn]] void endWithWork() {
    exchange::MakePrivateFolder("rollwerk-import-");
    ready();
    win::EndProcess(3);
}

int makePermanent(const std::string& reconciled, const std::string& working, rlim_t limit) {
    asTheStartLeavesIt(working);
    limitFileSize(limit);
    const app::importing::Permanence done =
        app::importing::makeReconciledPermanent(reconciled, working);
    std::fprintf(stderr, "child: ended with outcome %d: %s\n", static_cast<int>(done.outcome),
                 done.detail.c_str());
    return 0;
}

int upgrade(const std::string& working, const std::string& shipped) {
    ready();
    const rwdb::DatabaseCheck r = rwdb::checkWorkingDatabase(working, shipped);
    std::fprintf(stderr, "child: the check ended with outcome %d: %s\n",
                 static_cast<int>(r.outcome), r.reason.c_str());
    return 0;
}

[[noreturn]] void switchModes(const std::string& working) {
    ready();
    for (;;) {
        sqlite3* db = nullptr;
        sqlite3_open(working.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        const rwdb::DatabaseCheck r = rwdb::checkWorkingDatabase(working, "");
        if (r.outcome != rwdb::DatabaseCheck::Outcome::Current) stop("the check said: " + r.reason);
    }
}

[[noreturn]] void openAndWait(const std::string& working) {
    asTheStartLeavesIt(working);
    auto conn = std::make_shared<ado::Connection>();
    conn->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + working);
    conn->Execute(
        "INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, FISCAL_YEAR, "
        "PERIOD_ID, CONTACT) VALUES (98, 98719, 1, 2004, 2, 'saved before the kill')");
    ready();
    for (;;) ::pause();
}

int startReadOnly(const std::string& folder, const std::string& settings) {
    const std::string refused = rwtest::makeFolderReadOnly(folder + "/Data");
    if (!refused.empty()) stop(refused);
    win::SetSettingsDir(QString::fromStdString(settings));
    app::setProgramFolder(QString::fromStdString(folder));
    forms::ScriptedPresenter presenter;
    presenter.onFailure = [](const QString& message) { stop(message.toStdString()); };
    forms::PresenterScope scope(presenter);
    presenter.answerMsgBox(forms::vbOK);
    app::Main(app::StartOptions{});
    if (presenter.calls().size() != 1) stop("no message was shown");
    std::fputs(presenter.last().text.toStdString().c_str(), stdout);
    std::fputs("\nshown\n", stdout);
    ::chmod((folder + "/Data").c_str(), 0755);
    return 0;
}

// One batch of many new rows written by the data layer in one transaction, larger than the page
// cache, so that its pages reach the write-ahead log before the commit; the child ends itself as
// the transaction comes to its commit, before SQLite writes it.
[[noreturn]] void writeBatch(const std::string& working) {
    asTheStartLeavesIt(working);
    auto conn = std::make_shared<ado::Connection>();
    conn->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + working);
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseClient);
    rs.Open("SELECT * FROM ImportContactInfo WHERE county_id = 98 AND school_district_id = 98712",
            conn, ado::adOpenStatic, ado::adLockBatchOptimistic, ado::adCmdText);
    const std::string longText(100, 'b');
    for (long i = 1; i <= 40000; ++i) {
        rs.AddNew();
        rs.setValue("county_id", vb::Variant::Long(98));
        rs.setValue("school_district_id", vb::Variant::Long(98712));
        rs.setValue("school_id", vb::Variant::Long(i));
        rs.setValue("FISCAL_YEAR", vb::Variant::Long(2004));
        rs.setValue("PERIOD_ID", vb::Variant::Long(2));
        rs.setValue("SCHOOL_DISTRICT_NAME", vb::Variant(longText));
        rs.setValue("SCHOOL_NAME", vb::Variant(longText));
        rs.setValue("CONTACT", vb::Variant("batch"));
        rs.Update();
    }
    sqlite3_commit_hook(
        conn->handle(),
        [](void*) {
            std::raise(SIGKILL);
            return 0;
        },
        nullptr);
    rs.UpdateBatch();
    stop("the batch was committed");
}

// The record write at which the child ends itself ("record:<n>:<before|half|synced>"), counted
// from the first.
int recordWrites = 0;
int endAtRecordWrite = 0;
rwdb::RecordWriteStage endAtStage = rwdb::RecordWriteStage::Before;

void onRecordWrite(rwdb::RecordWriteStage stage) {
    if (stage == rwdb::RecordWriteStage::Before) ++recordWrites;
    if (recordWrites == endAtRecordWrite && stage == endAtStage) std::raise(SIGKILL);
}

// Saves of 3000-byte rows through the data layer with SQLite's automatic checkpoint as the
// program has it: 50 saves of a row each, a complete checkpoint, 50 more (each grows the file, so
// writes page 1 into the log), then saves of 150 rows each past the 1000 pages of the automatic
// checkpoint, which then begins a new log. Each save says "saving <last row>" before it and
// "committed <last row>" once it is in. `end`: "checkpointed" or "past" waits there to be ended,
// "record:..." ends at that write of the record, "count" says how many writes there were.
[[noreturn]] void savesPastCheckpoints(const std::string& working, const std::string& end) {
    if (end.rfind("record:", 0) == 0) {
        const size_t colon = end.find(':', 7);
        endAtRecordWrite = std::stoi(end.substr(7, colon - 7));
        const std::string stage = end.substr(colon + 1);
        endAtStage = stage == "half"     ? rwdb::RecordWriteStage::Half
                     : stage == "synced" ? rwdb::RecordWriteStage::Synced
                                         : rwdb::RecordWriteStage::Before;
    }
    rwdb::setRecordWriteHook(onRecordWrite);
    asTheStartLeavesIt(working);
    auto conn = std::make_shared<ado::Connection>();
    conn->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + working);
    auto save = [&](int first, int count) {
        const std::string last = std::to_string(first + count - 1);
        std::fprintf(stdout, "saving %s\n", last.c_str());
        std::fflush(stdout);
        conn->Execute("WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) +
                      " UNION ALL SELECT i + 1 FROM n WHERE i < " + last +
                      ") INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, "
                      "FISCAL_YEAR, PERIOD_ID, CONTACT) SELECT 98, 98712, i, 2004, 2, "
                      "printf('%03000d', i) FROM n");
        std::fprintf(stdout, "committed %s\n", last.c_str());
        std::fflush(stdout);
    };
    for (int i = 1; i <= 50; ++i) save(i, 1);
    int log = 0, done = 0;
    if (sqlite3_wal_checkpoint_v2(conn->handle(), "main", SQLITE_CHECKPOINT_PASSIVE, &log, &done) !=
            SQLITE_OK ||
        log != done)
        stop("the checkpoint was not complete");
    for (int i = 51; i <= 100; ++i) save(i, 1);
    if (end == "checkpointed") {
        ready();
        for (;;) ::pause();
    }
    for (int first = 101; first < 101 + 10 * 150; first += 150) save(first, 150);
    if (end == "past") {
        ready();
        for (;;) ::pause();
    }
    std::fprintf(stdout, "record writes %d\n", recordWrites);
    ready();
    for (;;) ::pause();
}

// The database write at which the child ends itself, counted from the first after its saves.
int databaseWrites = 0;
int endAtDatabaseWrite = 0;

void onDatabaseWrite() {
    if (++databaseWrites == endAtDatabaseWrite) std::raise(SIGKILL);
}

// Five saves of a row each through the data layer, then the connection closed as File > Exit
// closes it: its checkpoint takes the log into the file. `end`: "count" says how many writes into
// the file the checkpoint made; a number ends the child at that write.
int savesThenExit(const std::string& working, const std::string& end) {
    asTheStartLeavesIt(working);
    auto conn = std::make_shared<ado::Connection>();
    conn->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + working);
    for (int i = 1; i <= 5; ++i) {
        conn->Execute(
            "INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, "
            "FISCAL_YEAR, PERIOD_ID, CONTACT) VALUES (98, 98712, " +
            std::to_string(i) + ", 2004, 2, printf('%03000d', " + std::to_string(i) + "))");
        std::fprintf(stdout, "committed %d\n", i);
        std::fflush(stdout);
    }
    if (end != "count") endAtDatabaseWrite = std::stoi(end);
    rwdb::setDatabaseWriteHook(onDatabaseWrite);
    conn->Close();
    conn.reset();
    std::fprintf(stdout, "database writes %d\n", databaseWrites);
    std::fflush(stdout);
    return 0;
}

// A checkpoint cut short, through the program's record: 100 rows of 3000 bytes saved and the log
// copied to `older` (a backup then), 60 rows, a reader holding its snapshot, 100 rows and the log
// copied to `older` with "-between" after it, 100 rows, a checkpoint that takes the log in up to
// the reader's snapshot only; then the child waits to be ended. `end`: a number ends it at that
// write of the checkpoint into the file instead.
[[noreturn]] void cutShortCheckpoint(const std::string& working, const std::string& older,
                                     const std::string& end) {
    asTheStartLeavesIt(working);
    sqlite3* writer = nullptr;
    sqlite3* reader = nullptr;
    if (sqlite3_open(working.c_str(), &writer) != SQLITE_OK ||
        sqlite3_open_v2(working.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        stop("cannot open " + working);
    auto exec = [](sqlite3* db, const std::string& sql) {
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            stop(sqlite3_errmsg(db));
    };
    auto rows = [](int first, int count) {
        return "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) +
               " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(first + count - 1) +
               ") INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, "
               "FISCAL_YEAR, PERIOD_ID, CONTACT) SELECT 98, 98712, i, 2004, 2, "
               "printf('%03000d', i) FROM n";
    };
    exec(writer, "PRAGMA wal_autocheckpoint = 0; " + rows(1, 100));
    std::error_code ec;
    std::filesystem::copy_file(working + "-wal", older,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) stop("cannot copy the log: " + ec.message());
    exec(writer, rows(101, 60));
    exec(reader, "BEGIN; SELECT count(*) FROM ImportContactInfo");
    exec(writer, rows(161, 100));
    std::filesystem::copy_file(working + "-wal", older + "-between",
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) stop("cannot copy the log: " + ec.message());
    exec(writer, rows(261, 100));
    if (!end.empty()) endAtDatabaseWrite = std::stoi(end);
    rwdb::setDatabaseWriteHook(onDatabaseWrite);
    int log = 0, done = 0;
    sqlite3_wal_checkpoint_v2(writer, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &done);
    if (done <= 0 || done >= log) stop("the checkpoint was not cut short");
    ready();
    for (;;) ::pause();
}

// Another program on the working database: plain SQLite, which keeps no record. `how`: "restart"
// first empties the log, so that its saves begin a new one. Three saves of a row each (district
// 98714), then it waits.
[[noreturn]] void foreignSaves(const std::string& working, const std::string& how) {
    sqlite3* db = nullptr;
    if (sqlite3_open(working.c_str(), &db) != SQLITE_OK) stop("cannot open " + working);
    sqlite3_busy_timeout(db, 5000);
    std::string sql = "PRAGMA wal_autocheckpoint = 0; ";
    if (how == "restart") sql += "PRAGMA wal_checkpoint(TRUNCATE); ";
    for (int i = 1; i <= 3; ++i)
        sql +=
            "INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, "
            "FISCAL_YEAR, PERIOD_ID, CONTACT) VALUES (98, 98714, " +
            std::to_string(i) + ", 2004, 2, 'another program'); ";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        stop(sqlite3_errmsg(db));
    ready();
    for (;;) ::pause();
}

}  // namespace

app::ascii::ExportRequest districtAttendanceExport(const std::string& file) {
    app::ascii::ExportRequest r;
    r.table = "ATT_SD";
    r.formNo = 21;
    r.leas = {{"98765", "0000000", "98"}};
    r.year = 2004;
    r.period = 2;
    r.logonGroup = 2;
    r.file = file;
    return r;
}

int runChild(int argc, char** argv) {
    vb::ScopedErrorHandler handler(
        [](const vb::Err& e, std::string_view module, std::string_view procedure) -> vb::ErrAction {
            stop(std::string(module) + "." + std::string(procedure) + ": " + e.Description);
        });
    const std::string what = argc > 2 ? argv[2] : "";
    auto arg = [&](int i) { return std::string(i < argc ? argv[i] : ""); };
    // The program records its work before it makes any (app::Main), in the settings folder the
    // parent gave (ROLLWERK_SETTINGS_DIR).
    files::SetRecordFolder(QFile::encodeName(win::WorkRecordFolder()).toStdString());
    if (what == "export-copy") return exportDistrict(arg(3), arg(4), ExportEnd::SizeLimit);
    if (what == "export-record") return exportDistrict(arg(3), arg(4), ExportEnd::WaitForRecord);
    if (what == "export-inside") return exportDistrict(arg(3), arg(4), ExportEnd::InsideRecord);
    if (what == "import") return importFile(arg(3), std::stoul(arg(4)));
    if (what == "ascii-export") return exportAscii(arg(3), arg(4), arg(5));
    if (what == "end") endWithWork();
    if (what == "permanent") return makePermanent(arg(3), arg(4), std::stoul(arg(5)));
    if (what == "upgrade") return upgrade(arg(3), arg(4));
    if (what == "mode-switch") switchModes(arg(3));
    if (what == "open") openAndWait(arg(3));
    if (what == "start-readonly") return startReadOnly(arg(3), arg(4));
    if (what == "update-batch") writeBatch(arg(3));
    if (what == "saves") savesPastCheckpoints(arg(3), arg(4));
    if (what == "exit") return savesThenExit(arg(3), arg(4));
    if (what == "foreign") foreignSaves(arg(3), arg(4));
    if (what == "cut-short") cutShortCheckpoint(arg(3), arg(4), arg(5));
    stop("no such child: " + what);
}

}  // namespace crashtest
