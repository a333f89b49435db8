// Making a reconciled database permanent (Reconciliation.h).

#include "app/import/Reconciliation.h"

#include "ado/MarkTable.h"
#include "files/WorkFile.h"
#include "build/Sqlite.h"
#include "upgrade/DatabaseCopy.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace app::importing {

namespace fs = std::filesystem;

namespace {

class Db {
  public:
    Db(const std::string& path, int flags) {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "cannot open";
            sqlite3_close(db_);
            db_ = nullptr;
            throw std::runtime_error(path + ": " + why);
        }
        sqlite3_busy_timeout(db_, 0);
    }
    ~Db() { sqlite3_close(db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    sqlite3* get() const { return db_; }

    // The first column of the first row as text ("" without a row).
    std::string value(const char* sql) const {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        std::string out;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(st, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        return out;
    }
    void exec(const char* sql) const {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string why = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw std::runtime_error(why);
        }
    }

  private:
    sqlite3* db_ = nullptr;
};

// The whole database, write-ahead log included, into a new file `target` with the mode `mode`
// (DatabaseCopy.h: never a file found at that name), in the journal mode of what it is for.
void backupInto(const std::string& source, const std::string& target, unsigned mode,
                rwdb::CopyFor purpose) {
    Db from(source, SQLITE_OPEN_READONLY);
    try {
        rwdb::copyDatabase(from.get(), target, mode, purpose);
    } catch (const rwdb::SqliteError& e) {
        throw std::runtime_error(e.what());
    }
}

void renameToNew(const std::string& from, const std::string& to) {
    try {
        rwdb::renameToNew(from, to);
    } catch (const rwdb::SqliteError& e) {
        throw std::runtime_error(e.what());
    }
}

void removeQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// How many of the databases as they were before a reconciled one was made permanent are kept.
constexpr size_t kPreviousKept = 5;

// Once the new database is in place: the previous databases beyond the newest five go, those that
// runs cut off after their copy left among them.
void removeOlderPrevious(const std::string& workingPath) {
    const std::string stem = fs::path(workingPath).stem().string() + "OLD";
    size_t found = 0;
    for (const std::string& copy : rwdb::keptCopies(workingPath)) {
        if (fs::path(copy).filename().string().rfind(stem, 0) != 0) continue;  // an upgrade's
        if (++found > kPreviousKept) removeQuietly(copy);
    }
}

// The database made permanent goes on from the working database's mark, whichever of the two
// held the later one, with the commit that makes it permanent: a start never takes it for an older
// moment than the one it replaces.
void markThePermanent(const std::string& workingPath, const std::string& made) {
    std::optional<ado::SaveMark> was;
    {
        Db working(workingPath, SQLITE_OPEN_READONLY);
        was = ado::readMark(working.get());
    }
    Db db(made, SQLITE_OPEN_READWRITE);
    db.exec("BEGIN IMMEDIATE");
    int rc = SQLITE_OK;
    if (!ado::makeMarkTable(db.get(), &rc)) throw std::runtime_error(sqlite3_errmsg(db.get()));
    if (was) {
        const std::string sql =
            "UPDATE main.RW_SAVE_MARK SET COMMIT_NO = max(COMMIT_NO, " +
            std::to_string(was->commit) + "), SAVE_NO = max(SAVE_NO, " +
            std::to_string(was->save) + ") WHERE MARK_ID = 1";
        db.exec(sql.c_str());
    }
    if (!ado::writeMark(db.get(), true, was ? was->lea : std::string(), "Make permanent", &rc))
        throw std::runtime_error(sqlite3_errmsg(db.get()));
    db.exec("COMMIT");
}

}  // namespace

std::string previousDatabasePath(const std::string& workingPath) {
    const fs::path p(workingPath);
    return (p.parent_path() / (p.stem().string() + "OLD.mdb")).string();
}

int schemaVersion(const std::string& path) {
    try {
        Db db(path, SQLITE_OPEN_READONLY);
        return std::stoi(db.value("PRAGMA user_version"));
    } catch (const std::exception&) {
        return -1;
    }
}

std::string checkReconciledFile(const std::string& reconPath, const std::string& workingPath) {
    try {
        Db recon(reconPath, SQLITE_OPEN_READONLY);
        if (recon.value("PRAGMA integrity_check") != "ok") return "the reconciled file is damaged";
        const int version = std::stoi(recon.value("PRAGMA user_version"));
        if (version != schemaVersion(workingPath))
            return "the reconciled file is of another schema version";
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

Permanence makeReconciledPermanent(const std::string& reconPath, const std::string& workingPath) {
    Permanence result;
    const std::string previous = previousDatabasePath(workingPath);
    const std::string previousTemp = files::DatabaseWorkName(previous, "making");
    // Both copies are the clerk's figures as the working database is: its mode is theirs.
    const unsigned mode = rwdb::filePermissions(workingPath);
    bool made = false;
    try {
        {
            // Every page of the log into the database: the backup below then holds it all.
            Db working(workingPath, SQLITE_OPEN_READWRITE);
            if (working.value("PRAGMA wal_checkpoint(TRUNCATE)") == "1")
                throw std::runtime_error("the log could not be checkpointed");
        }
        backupInto(workingPath, previousTemp, mode, rwdb::CopyFor::Keeping);
        made = true;
        if (fs::exists(fs::symlink_status(previous))) {
            const std::string stamp =
                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")).toStdString();
            const fs::path p(previous);
            // A name no file has: a rename would replace one without a word.
            fs::path kept = p.parent_path() / (p.stem().string() + "-" + stamp + ".mdb");
            for (int n = 2; fs::exists(fs::symlink_status(kept)); ++n)
                kept = p.parent_path() /
                       (p.stem().string() + "-" + stamp + "-" + std::to_string(n) + ".mdb");
            renameToNew(previous, kept.string());
        }
        renameToNew(previousTemp, previous);
    } catch (const std::exception& e) {
        if (made) files::RemoveWork(previousTemp);
        result.outcome = Permanence::WorkingLocked;
        result.detail = e.what();
        return result;
    }
    const std::string temp = files::DatabaseWorkName(workingPath, "reconciled");
    made = false;
    try {
        backupInto(reconPath, temp, mode, rwdb::CopyFor::Working);
        made = true;
        markThePermanent(workingPath, temp);
        for (const char* suffix : {"-wal", "-shm", "-journal"}) removeQuietly(workingPath + suffix);
        if (const int error = files::RenameIntoPlace(temp, workingPath); error != 0)
            throw std::runtime_error(workingPath + ": " + std::strerror(error));
    } catch (const std::exception& e) {
        if (made) files::RemoveWork(temp);
        result.outcome = Permanence::CopyFailed;
        result.detail = e.what();
        return result;
    }
    removeOlderPrevious(workingPath);
    return result;
}

}  // namespace app::importing
