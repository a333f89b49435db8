// The ways of a refused database judged by the moment each holds: the program's mark every save of
// the program writes into the database, read from each way's copy. A log put back over a file
// saved since is never taken in over those saves, the way holding the latest save that passes is
// the default, a file another program completed holding the program's last save opens unasked,
// and where no way of the log passes, a copy kept beside the database is chosen first.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "AnotherProgram.h"
#include "CutShortFixture.h"
#include "UpgradeFixture.h"
#include "ado/MarkTable.h"
#include "build/DatabaseBuilder.h"
#include "build/Sqlite.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/OpenWays.h"
#include "upgrade/RecordingVfs.h"

namespace rwtest {
namespace {

using namespace upgradetest;
using Kind = rwdb::OpenWay::Kind;
using Way = rwdb::CheckChoice::Way;

// One save of the program's: its statements and its mark in one transaction, the mark told to the
// record before the commit, as the data layer makes every save.
void save(rwdb::Database& db, const fs::path& file, const std::string& statements) {
    db.exec("BEGIN IMMEDIATE");
    db.exec(statements);
    const std::optional<ado::SaveMark> mark =
        ado::writeMark(db.handle(), true, "Larchmere Unified School District",
                       "School District Attendance");
    ASSERT_TRUE(mark) << sqlite3_errmsg(db.handle());
    rwdb::markCommitting(file.string(), mark->commit, mark->time);
    db.exec("COMMIT");
}

std::string oneRow(int district, int school, int bytes) {
    return "INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, FISCAL_YEAR, "
           "PERIOD_ID, CONTACT) VALUES (98, " +
           std::to_string(district) + ", " + std::to_string(school) + ", 2004, 2, printf('%0" +
           std::to_string(bytes) + "d', " + std::to_string(school) + "))";
}

std::string rowsOfDistrict(int district) {
    return "SELECT count(*) FROM ImportContactInfo WHERE county_id = 98 AND school_district_id = " +
           std::to_string(district);
}

constexpr int kTaken = 98713, kInLog = 98712, kLater = 98714;

class Moments : public Upgrade {
  protected:
    fs::path source() const { return folder_ / "source" / "RADUZU.mdb"; }
    fs::path backup() const { return folder_ / "backup"; }
    fs::path work() const { return folder_ / "work"; }

    void freshSource() {
        fs::remove_all(folder_ / "Data");
        fs::remove_all(source().parent_path());
        fs::remove_all(backup());
        fs::create_directories(folder_ / "Data");
        fs::create_directories(source().parent_path());
        fs::create_directories(backup());
        fs::copy_file(shippedPath(), source());
        exec(source(), "PRAGMA journal_mode = WAL");
    }

    // Through the program's record, marked saves: 50 rows taken into the file, 100 saves of a row
    // into the log, another program holding its moment, 100 saves more and a checkpoint cut short
    // at that moment; `cut` runs then, the reader still holding; then the reader is killed and
    // `after` makes its saves on the same connection, which closes last (the log taken in).
    void cutShortThen(const std::function<void()>& cut,
                      const std::function<void(rwdb::Database&)>& after) {
        freshSource();
        ASSERT_EQ(rwdb::keepWriteRecord(source().string()), 0);
        {
            rwdb::Database writer(source().string(), SQLITE_OPEN_READWRITE);
            writer.exec("PRAGMA wal_autocheckpoint = 0");
            save(writer, source(), rowsSave(kTaken, 1, 50));
            writer.exec("PRAGMA wal_checkpoint(TRUNCATE)");
            for (int i = 1; i <= 100; ++i) save(writer, source(), oneRow(kInLog, i, 100));
            AnotherProgram reader(source());
            ASSERT_TRUE(reader.run("BEGIN; SELECT count(*) FROM ImportContactInfo;"))
                << reader.said();
            for (int i = 101; i <= 200; ++i) save(writer, source(), oneRow(kInLog, i, 100));
            int log = 0, done = 0;
            ASSERT_EQ(sqlite3_wal_checkpoint_v2(writer.handle(), "main",
                                                SQLITE_CHECKPOINT_PASSIVE, &log, &done),
                      SQLITE_OK);
            ASSERT_GT(done, 0);
            ASSERT_LT(done, log) << "the checkpoint was not cut short";
            cut();
            reader.kill();
            after(writer);
        }
        rwdb::stopKeepingWriteRecord(source().string());
    }

    void copyTo(const fs::path& folder, std::initializer_list<const char*> sides) {
        for (const char* side : sides)
            fs::copy_file(source().string() + side,
                          (folder / "RADUZU.mdb").string() + side,
                          fs::copy_options::overwrite_existing);
    }

    rwdb::DatabaseCheck check(rwdb::CheckChoice choice = {}) {
        rwdb::DatabaseCheck r = rwdb::checkWorkingDatabase(
            working().string(), shippedPath().string(), std::time(nullptr), choice);
        rwdb::stopKeepingWriteRecord(working().string());
        return r;
    }

    rwdb::OpenWays ways(const rwdb::DatabaseCheck& refused) {
        return rwdb::workOutWays(working().string(), refused, askedOf(refused), work().string(), {},
                                 shippedPath().string());
    }

    static size_t indexOf(const rwdb::OpenWays& w, Kind kind) {
        for (size_t i = 0; i < w.ways.size(); ++i)
            if (w.ways[i].kind == kind) return i;
        return w.ways.size();
    }

    // The way taken as the clerk takes it.
    rwdb::DatabaseCheck take(const rwdb::OpenWay& way) {
        rwdb::CheckChoice choice;
        choice.asItLies = true;
        choice.way = way.kind == Kind::WithTheLog   ? Way::WithTheLog
                     : way.kind == Kind::KeptCopy ? Way::KeptCopy
                                                  : Way::WithoutTheLog;
        choice.keptCopy = way.copy;
        return check(choice);
    }
};

// A cut-short checkpoint's record and log, copied as the program runs and put back later over the
// database saved 200 times since: refused, and the way chosen first keeps every later save; the
// log, whose last save is older than the file's, cannot be taken in. The variants: saves in place,
// inserts small and large, and a vacuum after them.
TEST_F(Moments, AnOlderRecordAndLogPutBackNeverUndoTheLaterSaves) {
    struct Variant {
        const char* name;
        std::function<void(rwdb::Database&, const fs::path&)> later;
        const char* kept;  // the query that finds every later save in the file
        const char* want;
    };
    const Variant variants[] = {
        {"200 saves in place",
         [](rwdb::Database& db, const fs::path& f) {
             for (int i = 1; i <= 200; ++i)
                 save(db, f,
                      "UPDATE ImportContactInfo SET CONTACT = printf('later-%03d', " +
                          std::to_string(i) + ") WHERE county_id = 98 AND school_district_id = " +
                          std::to_string(kTaken) + " AND school_id = " +
                          std::to_string((i - 1) % 50 + 1));
         },
         "SELECT count(*) FROM ImportContactInfo WHERE school_district_id = 98713 AND CONTACT = "
         "printf('later-%03d', 150 + school_id)",
         "50"},
        {"200 saves of 100 bytes",
         [](rwdb::Database& db, const fs::path& f) {
             for (int i = 1; i <= 200; ++i) save(db, f, oneRow(kLater, i, 100));
         },
         "SELECT count(*) FROM ImportContactInfo WHERE school_district_id = 98714", "200"},
        {"200 saves of 3000 bytes",
         [](rwdb::Database& db, const fs::path& f) {
             for (int i = 1; i <= 200; ++i) save(db, f, oneRow(kLater, i, 3000));
         },
         "SELECT count(*) FROM ImportContactInfo WHERE school_district_id = 98714", "200"},
        {"200 saves and a vacuum",
         [](rwdb::Database& db, const fs::path& f) {
             for (int i = 1; i <= 200; ++i) save(db, f, oneRow(kLater, i, 100));
             db.exec("VACUUM");
         },
         "SELECT count(*) FROM ImportContactInfo WHERE school_district_id = 98714", "200"},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        cutShortThen([&] { copyTo(backup(), {"-wal", "-record"}); },
                     [&](rwdb::Database& db) { v.later(db, source()); });
        // The file as the program left it, and beside it the record and log of before.
        copyTo(folder_ / "Data", {""});
        for (const char* side : {"-wal", "-record"})
            fs::copy_file(backup() / (std::string("RADUZU.mdb") + side),
                          working().string() + side);
        const rwdb::DatabaseCheck refused = check();
        ASSERT_EQ(refused.outcome, rwdb::DatabaseCheck::Outcome::Unsettled) << refused.reason;

        const rwdb::OpenWays w = ways(refused);

        const size_t withLog = indexOf(w, Kind::WithTheLog), alone = indexOf(w, Kind::WithoutTheLog);
        ASSERT_LT(withLog, w.ways.size());
        ASSERT_LT(alone, w.ways.size());
        // Over the vacuumed file the log's pages make no database SQLite's check passes.
        if (w.ways[withLog].passes) {
            EXPECT_FALSE(w.ways[withLog].takeable);
            EXPECT_NE(w.ways[withLog].whyNotTaken.find("would undo the 200 saves"),
                      std::string::npos)
                << w.ways[withLog].whyNotTaken;
        }
        ASSERT_EQ(w.preferred, alone);
        EXPECT_EQ(w.latest, alone);
        ASSERT_TRUE(w.ways[alone].mark);
        EXPECT_EQ(w.ways[alone].mark->save, 401);
        EXPECT_EQ(w.ways[alone].mark->work, "School District Attendance");

        const rwdb::DatabaseCheck r = take(w.ways[alone]);
        ASSERT_EQ(r.outcome, rwdb::DatabaseCheck::Outcome::Current) << r.reason;
        EXPECT_EQ(scalar(working(), v.kept), v.want);
        EXPECT_EQ(scalar(working(), rowsOfDistrict(kInLog)), "200");
        EXPECT_EQ(scalar(working(), rowsOfDistrict(kTaken)), "50");
    }
}

// The program's checkpoint is cut short by a reader, which still holds the file as the program
// ends; the reader ends; another SQLite program writes a table of its own and, ending last, takes
// the whole log in. The file holds the program's last save as the record names it: the start takes
// it unasked, with the other program's table.
TEST_F(Moments, AFileAnotherProgramCompletedHoldingTheLastSaveOpensUnasked) {
    freshSource();
    ASSERT_EQ(rwdb::keepWriteRecord(source().string()), 0);
    {
        AnotherProgram reader(source());
        {
            rwdb::Database program(source().string(), SQLITE_OPEN_READWRITE);
            program.exec("PRAGMA wal_autocheckpoint = 0");
            save(program, source(), rowsSave(kTaken, 1, 50));
            ASSERT_TRUE(reader.run("BEGIN; SELECT count(*) FROM ImportContactInfo;"))
                << reader.said();
            for (int i = 1; i <= 100; ++i) save(program, source(), oneRow(kInLog, i, 100));
            int log = 0, done = 0;
            ASSERT_EQ(sqlite3_wal_checkpoint_v2(program.handle(), "main",
                                                SQLITE_CHECKPOINT_PASSIVE, &log, &done),
                      SQLITE_OK);
            ASSERT_LT(done, log) << "the checkpoint was not cut short";
        }
        rwdb::stopKeepingWriteRecord(source().string());
        reader.kill();
    }
    AnotherProgram other(source());
    ASSERT_TRUE(other.run("CREATE TABLE theirs (x); INSERT INTO theirs VALUES (1);"))
        << other.said();
    ASSERT_TRUE(other.end()) << other.said();
    ASSERT_FALSE(fs::exists(source().string() + "-wal")) << "the other program left its log";
    copyTo(folder_ / "Data", {"", "-record"});
    const rwdb::DatabaseCheck refused = check();
    ASSERT_EQ(refused.outcome, rwdb::DatabaseCheck::Outcome::Unsettled) << refused.reason;

    const rwdb::OpenWays w = ways(refused);

    ASSERT_TRUE(w.recordedMark);
    const size_t alone = indexOf(w, Kind::WithoutTheLog);
    ASSERT_EQ(w.unasked, alone);
    const rwdb::DatabaseCheck r = take(w.ways[alone]);
    ASSERT_EQ(r.outcome, rwdb::DatabaseCheck::Outcome::Current) << r.reason;
    EXPECT_EQ(scalar(working(), rowsOfDistrict(kInLog)), "100");
    EXPECT_EQ(scalar(working(), "SELECT count(*) FROM theirs"), "1");
}

// After a kill, another process changes the type byte of a page of the file that the log does not
// write: no way of the log passes SQLite's check. The copy kept beside the database is chosen
// first and, taken, is what opens; with no copy beside it nothing is offered.
TEST_F(Moments, WhereNoWayOfTheLogPassesAKeptCopyIsChosenFirst) {
    for (const bool copyBeside : {true, false}) {
        SCOPED_TRACE(copyBeside ? "a copy beside it" : "no copy beside it");
        freshSource();
        ASSERT_EQ(rwdb::keepWriteRecord(source().string()), 0);
        {
            rwdb::Database program(source().string(), SQLITE_OPEN_READWRITE);
            save(program, source(), rowsSave(kTaken, 1, 50));
            program.exec("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA wal_autocheckpoint = 0");
            if (copyBeside) {
                fs::copy_file(source(), folder_ / "Data" / "RADUZUOLD.mdb");
                exec(folder_ / "Data" / "RADUZUOLD.mdb", "PRAGMA journal_mode = DELETE");
            }
            for (int i = 1; i <= 20; ++i) save(program, source(), oneRow(kInLog, i, 100));
            copyTo(folder_ / "Data", {"", "-wal", "-record"});
        }
        rwdb::stopKeepingWriteRecord(source().string());
        // A leaf of the 50 rows, which no frame of the log writes, no b-tree page any more.
        std::string bytes = bytesOf(working());
        const size_t at = bytes.find(std::string(2995, '0') + "10");
        ASSERT_NE(at, std::string::npos);
        const size_t pageSize = 4096, page = at / pageSize;
        {
            std::fstream f(working(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(std::streamoff(page * pageSize));
            f.put(char(0x07));
        }
        const rwdb::DatabaseCheck refused = check();
        ASSERT_EQ(refused.outcome, rwdb::DatabaseCheck::Outcome::Unsettled) << refused.reason;

        const rwdb::OpenWays w = ways(refused);

        EXPECT_TRUE(w.noLogWayPasses);
        for (const rwdb::OpenWay& way : w.ways) {
            if (way.kind == Kind::WithTheLog || way.kind == Kind::WithoutTheLog) {
                EXPECT_FALSE(way.passes);
            }
        }
        const size_t copy = indexOf(w, Kind::KeptCopy);
        if (!copyBeside) {
            EXPECT_EQ(copy, w.ways.size());
            EXPECT_EQ(w.preferred, w.ways.size()) << "a damaged way was chosen first";
            continue;
        }
        ASSERT_LT(copy, w.ways.size());
        ASSERT_EQ(w.preferred, copy);
        const rwdb::DatabaseCheck r = take(w.ways[copy]);
        ASSERT_EQ(r.outcome, rwdb::DatabaseCheck::Outcome::Current) << r.reason;
        EXPECT_EQ(scalar(working(), "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(scalar(working(), rowsOfDistrict(kTaken)), "50");
    }
}

}  // namespace
}  // namespace rwtest

namespace rwtest {
namespace {

// Cancel is heard within the work's steps, not only between them: each copy asks between its
// runs and SQLite's check of a way asks as it goes, so that a stop in the middle of either ends
// the work there, the way said not worked out, no copy left and nothing at the database's name
// changed.
TEST_F(Moments, AStopInTheMiddleOfACopyOrACheckEndsTheWorkThere) {
    freshSource();
    {
        rwdb::Database db(source().string(), SQLITE_OPEN_READWRITE);
        db.exec(rowsSave(kTaken, 1, 2000));
    }
    exec(source(), "PRAGMA journal_mode = DELETE");
    copyTo(folder_ / "Data", {""});
    fs::copy_file(working(), folder_ / "Data" / "RADUZUOLD.mdb");
    exec(working(), "PRAGMA user_version = " + std::to_string(rwdb::kSchemaVersion + 1));
    rwdb::DatabaseCheck refused = check();
    ASSERT_EQ(refused.outcome, rwdb::DatabaseCheck::Outcome::Later) << refused.reason;
    const auto before = snapshot(folder_ / "Data");
    int asked = 0;
    const rwdb::OpenWays all =
        rwdb::workOutWays(working().string(), refused, askedOf(refused), work().string(), {},
                          shippedPath().string(), [&] { return ++asked, true; });
    ASSERT_EQ(all.ways.size(), 1u);
    ASSERT_TRUE(all.ways[0].workedOut) << all.ways[0].whyNot;
    // A copy of some 6 MB in runs of a MiB, and a check that asks as it goes.
    ASSERT_GT(asked, 20);
    for (const int stopAt : {3, asked - 2}) {
        SCOPED_TRACE("stopped at the question " + std::to_string(stopAt));
        int calls = 0;
        const rwdb::OpenWays w =
            rwdb::workOutWays(working().string(), refused, askedOf(refused), work().string(), {},
                              shippedPath().string(), [&] { return ++calls < stopAt; });
        EXPECT_TRUE(w.stopped);
        EXPECT_EQ(calls, stopAt) << "the work went on past the stop";
        ASSERT_EQ(w.ways.size(), 1u);
        EXPECT_FALSE(w.ways[0].workedOut);
        EXPECT_NE(w.ways[0].whyNot.find("stopped"), std::string::npos) << w.ways[0].whyNot;
        EXPECT_TRUE(filesIn(work()).empty()) << "a copy was left";
        EXPECT_TRUE(snapshot(folder_ / "Data") == before);
    }
}

}  // namespace
}  // namespace rwtest

namespace rwtest {
namespace {

// A working database of today's layout made before the mark gets its table at the start, the
// layout number as it was; one that has it is not written at a clean start.
TEST_F(Moments, ADatabaseMadeBeforeTheMarkGetsItAtTheStartAndAMarkedOneIsNotWritten) {
    freshSource();
    exec(source(), "DROP TABLE RW_SAVE_MARK");
    copyTo(folder_ / "Data", {""});
    rwdb::DatabaseCheck r = check();
    ASSERT_EQ(r.outcome, rwdb::DatabaseCheck::Outcome::Current) << r.reason;
    EXPECT_EQ(r.markMissing, "");
    EXPECT_EQ(scalar(working(), "SELECT COMMIT_NO || '/' || SAVE_NO FROM RW_SAVE_MARK"), "0/0");
    EXPECT_EQ(scalar(working(), "PRAGMA user_version"), std::to_string(rwdb::kSchemaVersion));
    const std::string bytes = bytesOf(working());
    r = check();
    ASSERT_EQ(r.outcome, rwdb::DatabaseCheck::Outcome::Current) << r.reason;
    EXPECT_EQ(bytesOf(working()), bytes) << "a clean start wrote the file";
}

}  // namespace
}  // namespace rwtest
