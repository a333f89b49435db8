// A checkpoint cut short: a reader that holds a snapshot (another program, in a process of its
// own) stops SQLite's checkpoint part way, so the file holds some pages of the log and not the
// rest until a later checkpoint completes it. The record names the frame the checkpoint set out
// to take in and the last one it knows on the disk: a log that reaches both completes the file
// and is taken in; a copy of the log taken earlier, or no log, cannot, and the start refuses the
// file with every file as it lay, unless asked to open it as it lies. A file another program
// completed from the whole log opens. A start's own take-in cut off is the file's own at the next
// start, its record naming the file the whole log makes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include "AnotherProgram.h"
#include "CutShortFixture.h"
#include "UpgradeFixture.h"
#include "build/Sqlite.h"
#include "upgrade/CheckpointMoment.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/RawFile.h"
#include "upgrade/RecordingVfs.h"
#include "upgrade/WriteRecord.h"

namespace rwtest {
namespace {

using namespace upgradetest;

// Saves of `count` rows of 3000 bytes from `first` on (a page of the log each).
std::string rowsSave(int first, int count) {
    return upgradetest::rowsSave(98712, first, count);
}

int rowsIn(const fs::path& f) {
    return std::stoi(scalar(f,
                            "SELECT count(*) FROM ImportContactInfo WHERE county_id = 98 AND "
                            "school_district_id = 98712"));
}

// Whether the start opened `file` with every save: as current, the `rows` rows of the saves of
// district 98712 in it (the cut-short checkpoint's 100, 60, 100 and 100), nothing kept beside it
// as found, no log taken in that the record could not vouch for.
::testing::AssertionResult opensWithEverySave(const rwdb::DatabaseCheck& r, const fs::path& file,
                                              int rows = 360) {
    if (r.outcome != Outcome::Current)
        return ::testing::AssertionFailure() << "refused: " << r.reason << " (" << r.detail << ")";
    if (const int n = rowsIn(file); n != rows)
        return ::testing::AssertionFailure() << n << " rows instead of " << rows;
    if (!r.kept.empty()) return ::testing::AssertionFailure() << "kept " << r.kept.front().keptAs;
    if (!r.takenIn.empty()) return ::testing::AssertionFailure() << "took in " << r.takenIn;
    return ::testing::AssertionSuccess();
}

// The database, its log and its record copied to `to` (its folder made), as a kill leaves them.
void copyAsKilled(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    for (const char* side : {"", "-wal", "-record"}) {
        const fs::path file = from.string() + side;
        if (fs::exists(file))
            fs::copy_file(file, to.string() + side, fs::copy_options::overwrite_existing);
    }
}

// The log and the record of `from` copied beside `to` (both a database's path), over what is there.
void copyLogAndRecord(const fs::path& from, const fs::path& to) {
    for (const char* side : {"-wal", "-record"})
        fs::copy_file(from.string() + side, to.string() + side,
                      fs::copy_options::overwrite_existing);
}

// The rows the later saves of 'saved again' leave in the district.
const char kSavedAgain[] =
    "SELECT count(*) FROM ImportContactInfo WHERE county_id = 98 AND school_district_id = 98712 "
    "AND CONTACT = 'saved again'";

// The database write at which the hook copies the files as a kill there leaves them, or, after
// a power cut, with the record as its last sync left it on the disk (the log SQLite synced before
// the checkpoint wrote the file; the writes of the file before that one reached the disk).
int writesSeen = 0;
int copyAtWrite = 0;
fs::path copyFrom, copyTo;
bool powerCut = false;
std::string recordOnTheDisk;

void copyAtThatWrite() {
    if (++writesSeen != copyAtWrite) return;
    copyAsKilled(copyFrom, copyTo);
    if (powerCut)
        std::ofstream(copyTo.string() + "-record", std::ios::binary | std::ios::trunc)
            << recordOnTheDisk;
}

void keepTheRecordOnTheDisk(rwdb::RecordWriteStage stage) {
    if (stage == rwdb::RecordWriteStage::OnTheDisk)
        recordOnTheDisk = bytesOf(copyFrom.string() + "-record");
}

void copyAtDatabaseWrite(int n, const fs::path& from, const fs::path& to,
                         bool afterAPowerCut = false) {
    writesSeen = 0;
    copyAtWrite = n;
    copyFrom = from;
    copyTo = to;
    powerCut = afterAPowerCut;
    if (powerCut) recordOnTheDisk = bytesOf(from.string() + "-record");
    rwdb::setDatabaseWriteHook(copyAtThatWrite);
    rwdb::setRecordWriteHook(powerCut ? keepTheRecordOnTheDisk : nullptr);
}

class CutShortCheckpoint : public Upgrade {
  protected:
    fs::path source() const { return folder_ / "source" / "RADUZU.mdb"; }
    fs::path olderLog() const { return folder_ / "older-wal"; }
    fs::path betweenLog() const { return folder_ / "between-wal"; }
    // The database before an earlier save and its checkpoint, and as the cut-short checkpoint
    // began.
    fs::path olderFile() const { return folder_ / "older.mdb"; }
    fs::path fileAsItBegan() const { return folder_ / "as-it-began.mdb"; }

    // Through the program's record: 50 rows saved and taken into the file, 100 rows saved and the
    // log copied aside (a backup then), 60 rows, another program holding its snapshot, 100 rows
    // and the log copied aside again, 100 rows, a checkpoint that takes in the log up to the
    // reader's snapshot only. `atWrite`: the files are copied to `into` at that write of the
    // checkpoint into the file (a kill there, or a power cut), else once it is done.
    void cutShort(const fs::path& into, int atWrite = 0, bool afterAPowerCut = false) {
        fs::create_directories(source().parent_path());
        fs::copy_file(shippedPath(), source(), fs::copy_options::overwrite_existing);
        if (pageSize_ != 0)
            exec(source(), "PRAGMA journal_mode = DELETE; PRAGMA page_size = " +
                               std::to_string(pageSize_) + "; VACUUM");
        exec(source(), "PRAGMA journal_mode = WAL");
        fs::copy_file(source(), olderFile(), fs::copy_options::overwrite_existing);
        const auto copied = [](const fs::path& from, const fs::path& to) {
            return [from, to] { fs::copy_file(from, to, fs::copy_options::overwrite_existing); };
        };
        const std::string log = source().string() + "-wal";
        CutShortMoments at;
        at.taken = copied(source(), fileAsItBegan());
        at.first = copied(log, olderLog());
        at.between = copied(log, betweenLog());
        at.checkpoint = [&] {
            if (atWrite > 0) copyAtDatabaseWrite(atWrite, source(), into, afterAPowerCut);
        };
        at.done = [] {
            rwdb::setDatabaseWriteHook(nullptr);
            rwdb::setRecordWriteHook(nullptr);
        };
        at.cut = [&] {
            if (atWrite == 0) copyAsKilled(source(), into);
        };
        cutShortCheckpoint(source(), at);
        rwdb::setDatabaseWriteHook(nullptr);
        rwdb::setRecordWriteHook(nullptr);
        ASSERT_TRUE(fs::exists(into)) << "the checkpoint made no write " << atWrite;
        rwdb::stopKeepingWriteRecord(into.string());
    }

    // The page size cutShort gives the database; 0: the shipped database's.
    int pageSize_ = 0;

    rwdb::DatabaseCheck check(const fs::path& f, bool asItLies = false) {
        rwdb::CheckChoice choice;
        choice.asItLies = asItLies;
        rwdb::DatabaseCheck r = rwdb::checkWorkingDatabase(f.string(), shippedPath().string(),
                                                           std::time(nullptr), choice);
        rwdb::stopKeepingWriteRecord(f.string());
        return r;
    }
};

// What lies beside a file whose checkpoint was cut short: the log that reaches the frame the
// checkpoint set out to take in completes it, with nothing kept; a copy of the log from before
// (100 of the 360 rows) and no log at all cannot, and the file is refused with every file as it
// lay, the log it needs named; asked, the start opens it as it lies after keeping every file.
TEST_F(CutShortCheckpoint, OnlyALogThatReachesTheAttemptedFrameCompletesTheFile) {
    struct Case {
        const char* name;
        const char* log;  // "honest", "older", "between", "none" or "taken"
        bool asItLies;
    };
    const Case cases[] = {
        {"the log the checkpoint was taking in", "honest", false},
        {"the log of 100 rows put back", "older", false},
        // It reaches the frame the checkpoint set out to take in, not the last save.
        {"the log of 260 rows, copied after the reader began, put back", "between", false},
        {"no log", "none", false},
        {"the log of 100 rows put back, opened as it lies", "older", true},
        {"no log, opened as it lies", "none", true},
        // Another SQLite program opened the files after the kill: its checkpoint took the whole
        // log in and ended it.
        {"the log taken in whole by another program", "taken", false},
        {"the log taken in whole by another program, then the log of 100 rows put back", "taken",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "Data");
        cutShort(working());
        const std::string log = working().string() + "-wal";
        if (std::string(c.log) == "older")
            fs::copy_file(olderLog(), log, fs::copy_options::overwrite_existing);
        if (std::string(c.log) == "between")
            fs::copy_file(betweenLog(), log, fs::copy_options::overwrite_existing);
        if (std::string(c.log) == "none") fs::remove(log);
        const bool putBack = std::string(c.name).find("put back") != std::string::npos;
        if (std::string(c.log) == "taken") {
            exec(working(), "SELECT count(*) FROM sqlite_master");
            ASSERT_FALSE(fs::exists(log)) << "the other program left the log";
            if (putBack) fs::copy_file(olderLog(), log);
        }
        const auto before = snapshot(folder_ / "Data");

        const rwdb::DatabaseCheck r = check(working(), c.asItLies);

        if (std::string(c.log) == "taken") {
            ASSERT_EQ(r.outcome, Outcome::Current) << r.reason;
            EXPECT_EQ(rowsIn(working()), 360);
            EXPECT_EQ(r.takenIn, "");
            // The copy of the log from before is set aside: taken in, it would undo later pages.
            EXPECT_EQ(r.setAside.size(), putBack ? 1u : 0u);
            if (putBack) {
                EXPECT_NE(r.setAside.front().keptAs.find("-stale-"), std::string::npos);
            }
            continue;
        }
        if (std::string(c.log) == "honest") {
            EXPECT_TRUE(opensWithEverySave(r, working()));
            EXPECT_TRUE(r.setAside.empty());
            continue;
        }
        if (!c.asItLies) {
            ASSERT_EQ(r.outcome, Outcome::Unsettled) << r.reason;
            EXPECT_TRUE(r.needsLog);
            EXPECT_EQ(r.stray, log);
            EXPECT_NE(r.reason.find(log + " up to its frame "), std::string::npos) << r.reason;
            const std::string found = std::string(c.log) == "none" ? "no log is there"
                                      : std::string(c.log) == "older"
                                          ? "a copy taken before the checkpoint began"
                                          : "a copy taken before the last save the program knows";
            EXPECT_NE(r.reason.find(found), std::string::npos) << r.reason;
            // Nothing there says the program stopped: it may have ended cleanly beside a reader.
            EXPECT_EQ(r.reason.find("stopped"), std::string::npos) << r.reason;
            EXPECT_TRUE(snapshot(folder_ / "Data") == before) << "a file was changed or made";
            continue;
        }
        ASSERT_EQ(r.outcome, Outcome::Current) << r.reason;
        EXPECT_NE(r.openedAsItLay, "");
        // Every file at the database's name, kept byte for byte as it lay.
        std::set<std::string> kept;
        for (const rwdb::DatabaseCheck::Kept& k : r.kept) {
            const std::string name = fs::path(k.file).filename().string();
            kept.insert(name);
            EXPECT_EQ(bytesOf(k.keptAs), before.at(name)) << k.keptAs;
        }
        std::set<std::string> lay;
        for (const auto& [name, bytes] : before) lay.insert(name);
        EXPECT_TRUE(kept == lay) << "not every file was kept";
    }
}

// Starts that find the same files (a crash loop at the start, each start killed before it took
// the log in) keep them once: the second names the copies the first kept, with each file's size.
TEST_F(CutShortCheckpoint, TheSameFilesAreKeptOnceWhateverTheStartsThatFindThem) {
    fs::remove_all(folder_ / "Data");
    cutShort(working());
    fs::copy_file(olderLog(), working().string() + "-wal", fs::copy_options::overwrite_existing);
    const fs::path found = folder_ / "found" / "RADUZU.mdb";
    copyAsKilled(working(), found);
    std::vector<std::vector<std::string>> keptBy;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        for (const char* side : {"", "-wal", "-record"})
            fs::copy_file(found.string() + side, working().string() + side,
                          fs::copy_options::overwrite_existing);
        fs::remove(working().string() + "-shm");
        const rwdb::DatabaseCheck r = check(working(), true);
        ASSERT_EQ(r.outcome, Outcome::Current) << r.reason;
        std::vector<std::string> names;
        for (const rwdb::DatabaseCheck::Kept& k : r.kept) {
            names.push_back(k.keptAs);
            EXPECT_EQ(k.size, int64_t(fs::file_size(found.string() +
                                                    k.file.substr(working().string().size()))))
                << k.file;
        }
        keptBy.push_back(names);
    }
    EXPECT_EQ(keptBy[0], keptBy[1]);
    int copies = 0;
    for (const fs::path& f : filesIn(folder_ / "Data"))
        copies += f.filename().string().find("-as-found-") != std::string::npos;
    EXPECT_EQ(copies, 3) << "the database, its log and its record, once each";
}

// A kill at each write of the cut-short checkpoint into the file: the record names the frame it
// set out to take in before the first, so the next start takes the honest log in with every row
// and keeps nothing, and refuses the log of 100 rows put back.
TEST_F(CutShortCheckpoint, AKillAtEachWriteOfTheCheckpointIsJudgedByTheAttemptedFrame) {
    for (const int n : {1, 2, 5, 20}) {
        for (const bool older : {false, true}) {
            SCOPED_TRACE("killed at write " + std::to_string(n) + (older ? ", older log" : ""));
            fs::remove_all(folder_ / "Data");
            cutShort(working(), n);
            if (older)
                fs::copy_file(olderLog(), working().string() + "-wal",
                              fs::copy_options::overwrite_existing);

            const rwdb::DatabaseCheck r = check(working());

            if (older) {
                EXPECT_EQ(r.outcome, Outcome::Unsettled) << r.reason;
                continue;
            }
            EXPECT_TRUE(opensWithEverySave(r, working()));
        }
    }
}

// A kill at each write of the start's own take-in of a log the record vouched for (the log a
// cut-short checkpoint was taking in, or that of saves killed before any checkpoint, whose frames
// no sync put on the disk yet): the next start vouches for what it left, with every row, no copy
// kept and nothing to say.
TEST_F(CutShortCheckpoint, AKillInsideTheStartsOwnTakeInIsVouchedForAtTheNextStart) {
    const fs::path second = folder_ / "second" / "RADUZU.mdb";
    struct Case {
        const char* name;
        bool cutShort;
    };
    const Case cases[] = {{"after a cut-short checkpoint", true},
                          {"after saves killed before a checkpoint", false}};
    for (const Case& c : cases) {
        auto crashed = [&] {
            fs::remove_all(folder_ / "Data");
            if (c.cutShort) return cutShort(working());
            fs::create_directories(source().parent_path());
            fs::copy_file(shippedPath(), source(), fs::copy_options::overwrite_existing);
            exec(source(), "PRAGMA journal_mode = WAL");
            ASSERT_EQ(rwdb::keepWriteRecord(source().string()), 0);
            rwdb::Database writer(source().string(), SQLITE_OPEN_READWRITE);
            writer.exec("PRAGMA wal_autocheckpoint = 0; " + rowsSave(1, 160) + "; " +
                        rowsSave(161, 200));
            copyAsKilled(source(), working());
            rwdb::stopKeepingWriteRecord(source().string());
        };
        SCOPED_TRACE(c.name);
        crashed();
        copyAtDatabaseWrite(-1, {}, {});
        ASSERT_EQ(check(working()).outcome, Outcome::Current);
        const int writes = writesSeen;
        rwdb::setDatabaseWriteHook(nullptr);
        ASSERT_GT(writes, 2) << "the take-in wrote too little to be a test of it";
        for (const int n : {1, 2, writes / 2, writes}) {
            SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(writes));
            fs::remove_all(second.parent_path());
            crashed();
            copyAtDatabaseWrite(n, working(), second);
            ASSERT_EQ(check(working()).outcome, Outcome::Current);
            rwdb::setDatabaseWriteHook(nullptr);
            ASSERT_TRUE(fs::exists(second));
            // The record names the file the whole log makes, as SQLite alone makes it of a copy.
            const std::optional<rwdb::WriteRecord> named =
                rwdb::readWriteRecord(second.string()).record;
            ASSERT_TRUE(named && named->wholeKnown) << "the record predicts nothing";
            const fs::path whole = folder_ / "whole.mdb";
            for (const char* side : {"", "-wal"})
                fs::copy_file(second.string() + side, whole.string() + side,
                              fs::copy_options::overwrite_existing);
            exec(whole, "PRAGMA wal_checkpoint(TRUNCATE)");
            rwdb::FileDigest made;
            ASSERT_EQ(rwdb::digestOfFile(whole.string(), made), 0);
            EXPECT_TRUE(named->whole == made) << "the predicted digest is not the file's";

            const rwdb::DatabaseCheck r = check(second);

            EXPECT_TRUE(opensWithEverySave(r, second));
        }
    }
}

// The program writing the database in a process of its own, which the test may kill: 160 rows
// saved, then, once told that another program holds its moment of the file, 100 rows (200 where
// no save follows), a checkpoint that the reader cuts short, and `more` 100 rows after it. Then
// its connection closes as the program's does at its end, or it waits for its kill. It answers
// on `done` when it has come so far.
pid_t programThatSaves(const fs::path& f, bool more, bool killed, const int toldPipe[2],
                       const int donePipe[2]) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::close(toldPipe[1]);
    ::close(donePipe[0]);
    const int told = toldPipe[0], done = donePipe[1];
    int rc = 3;
    try {
        if (rwdb::keepWriteRecord(f.string()) != 0) ::_exit(2);
        auto writer = std::make_unique<rwdb::Database>(f.string(), SQLITE_OPEN_READWRITE);
        writer->exec("PRAGMA wal_autocheckpoint = 0; " + rowsSave(1, 160));
        char go = 0;
        if (::write(done, "1", 1) != 1 || ::read(told, &go, 1) != 1) ::_exit(2);
        writer->exec(rowsSave(161, more ? 100 : 200));
        int log = 0, taken = 0;
        sqlite3_wal_checkpoint_v2(writer->handle(), "main", SQLITE_CHECKPOINT_PASSIVE, &log,
                                  &taken);
        if (taken > 0 && taken < log) {
            if (more) writer->exec(rowsSave(261, 100));
            if (!killed) writer.reset();
            rc = 0;
        }
    } catch (const std::exception&) {
        rc = 2;
    }
    if (::write(done, rc == 0 ? "2" : "x", 1) != 1) ::_exit(2);
    // Waits for its kill; a test that ended first closed `told`, and it ends too.
    char end = 0;
    if (killed && rc == 0)
        while (::read(told, &end, 1) > 0) {
        }
    ::_exit(rc);
}

// Another SQLite program holds a moment of the file while the program saves, so the program's
// checkpoint is cut short; the program saves more or not, then ends cleanly with its log left
// (the reader holds it) or is killed. The other program ends last and, as SQLite's last
// connection, takes the whole log into the file and deletes it: every save is in the file, and the
// next start opens it with every row, no copy kept and nothing to say. Killed too, it leaves the
// log the program wrote, which the next start takes in whole.
TEST_F(CutShortCheckpoint, AFileAnotherProgramCompletedFromTheWholeLogOpensWithEverySave) {
    struct Case {
        const char* name;
        bool more;               // saves after the checkpoint
        bool killed;             // the program killed, not ended
        bool readerEnds = true;  // the other program ends, else it is killed
    };
    const Case cases[] = {
        {"no save after the checkpoint, the program ended", false, false},
        {"saves after the checkpoint, the program ended", true, false},
        {"no save after the checkpoint, the program killed", false, true},
        {"saves after the checkpoint, the program killed", true, true},
        {"saves after the checkpoint, the program and the other program killed", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "Data");
        fs::create_directories(folder_ / "Data");
        fs::copy_file(shippedPath(), working());
        exec(working(), "PRAGMA journal_mode = WAL");
        int told[2], done[2];
        ASSERT_EQ(::pipe2(told, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(done, O_CLOEXEC), 0);
        const pid_t program = programThatSaves(working(), c.more, c.killed, told, done);
        ::close(told[0]);
        ::close(done[1]);
        char said = 0;
        ASSERT_EQ(::read(done[0], &said, 1), 1);
        AnotherProgram reader(working());
        ASSERT_TRUE(reader.run("BEGIN; SELECT count(*) FROM ImportContactInfo;")) << reader.said();
        ASSERT_EQ(::write(told[1], "g", 1), 1);
        ASSERT_EQ(::read(done[0], &said, 1), 1);
        if (c.killed && said == '2') ::kill(program, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(program, &status, 0), program);
        ::close(told[1]);
        ::close(done[0]);
        ASSERT_EQ(said, '2') << "the checkpoint was not cut short";
        ASSERT_TRUE(fs::exists(working().string() + "-wal")) << "the program took its log in";
        if (c.readerEnds) {
            ASSERT_TRUE(reader.end()) << reader.said();
            ASSERT_FALSE(fs::exists(working().string() + "-wal")) << "the other program left it";
        } else {
            reader.kill();
        }

        const rwdb::DatabaseCheck r = check(working());

        EXPECT_TRUE(opensWithEverySave(r, working()));
        EXPECT_TRUE(r.setAside.empty());
    }
}

// A record of a checkpoint cut short beside a file it does not describe (the log since taken in
// and the file saved again) and no log is refused as a lost log is, its message giving each cause
// that fits and nothing of a stop; a record of no checkpoint, older than the file beside it, with
// no log, opens the file as it is.
TEST_F(CutShortCheckpoint, AnOlderRecordBesideALaterFileWithoutALog) {
    for (const bool cutShortRecord : {true, false}) {
        SCOPED_TRACE(cutShortRecord ? "a record of a checkpoint cut short"
                                    : "a record of no "
                                      "checkpoint");
        fs::remove_all(folder_ / "Data");
        if (cutShortRecord) {
            cutShort(working());
        } else {
            fs::create_directories(folder_ / "Data");
            fs::copy_file(shippedPath(), working());
            exec(working(), "PRAGMA journal_mode = WAL");
            usedByTheProgram(working(), rowsSave(1, 50));
            rwdb::stopKeepingWriteRecord(working().string());
        }
        // Another program takes the log in and saves again; the record stays as it was.
        exec(working(), kRowSave);
        ASSERT_FALSE(fs::exists(working().string() + "-wal"));
        const auto before = snapshot(folder_ / "Data");

        const rwdb::DatabaseCheck r = check(working());

        if (!cutShortRecord) {
            ASSERT_EQ(r.outcome, Outcome::Current) << r.reason;
            EXPECT_TRUE(r.kept.empty());
            EXPECT_EQ(r.takenIn, "");
            continue;
        }
        ASSERT_EQ(r.outcome, Outcome::Unsettled) << r.reason;
        EXPECT_TRUE(r.needsLog);
        for (const char* cause : {"no log is there", "another program may have taken it in",
                                  "an older one put back beside a later database"})
            EXPECT_NE(r.reason.find(cause), std::string::npos) << r.reason;
        EXPECT_EQ(r.reason.find("stopped"), std::string::npos) << r.reason;
        EXPECT_TRUE(snapshot(folder_ / "Data") == before) << "a file was changed or made";
    }
}

// An older record put back with the older log it names over a database whose rows were saved
// again since, in place: the log is never played over those saves (it would undo them), the file
// is refused with every file as it lay, the message naming both causes that fit.
TEST_F(CutShortCheckpoint, AnOlderRecordAndItsLogAreNeverPlayedOverSavesMadeSince) {
    fs::create_directories(folder_ / "Data");
    fs::copy_file(shippedPath(), working());
    exec(working(), "PRAGMA journal_mode = WAL");
    const fs::path older = folder_ / "older";
    fs::create_directories(older);
    ASSERT_EQ(rwdb::keepWriteRecord(working().string()), 0);
    {
        rwdb::Database program(working().string(), SQLITE_OPEN_READWRITE);
        program.exec("PRAGMA wal_autocheckpoint = 0; " + rowsSave(1, 40));
        copyLogAndRecord(working(), older / "RADUZU.mdb");
        for (int i = 1; i <= 20; ++i)
            program.exec(
                "UPDATE ImportContactInfo SET CONTACT = 'saved again' WHERE county_id = 98 "
                "AND school_district_id = 98712 AND school_id = " +
                std::to_string(i));
    }
    rwdb::stopKeepingWriteRecord(working().string());
    ASSERT_FALSE(fs::exists(working().string() + "-wal")) << "the program's end left its log";
    ASSERT_EQ(scalar(working(), kSavedAgain), "20");
    copyLogAndRecord(older / "RADUZU.mdb", working());
    const auto before = snapshot(folder_ / "Data");

    const rwdb::DatabaseCheck r = check(working());

    ASSERT_EQ(r.outcome, Outcome::Unsettled) << r.reason;
    EXPECT_TRUE(r.olderRecord);
    EXPECT_EQ(r.stray, working().string() + "-wal");
    for (const char* cause : {"older ones put back", "another program may have written"})
        EXPECT_NE(r.reason.find(cause), std::string::npos) << r.reason;
    EXPECT_TRUE(snapshot(folder_ / "Data") == before) << "a file was changed or made";
    fs::remove(working().string() + "-wal");
    EXPECT_EQ(scalar(working(), kSavedAgain), "20") << "saves were undone";
}

// A database file put back alone beside the record of a cut-short checkpoint and the whole log it
// was taking in: the file as it was when the checkpoint began is a moment of it, and the log
// completes it with every row; an older file (from before an earlier save was taken into it) is
// no such moment, and is refused with every file as it lay, in words that say so. With the option,
// it opens after every file is kept.
TEST_F(CutShortCheckpoint, AnOlderFilePutBackAloneBesideTheRecordAndTheWholeLogIsRefused) {
    struct Case {
        const char* name;
        bool older;  // else the file as the checkpoint began
        bool asItLies;
    };
    const Case cases[] = {
        {"the file as the checkpoint began", false, false},
        {"an older file", true, false},
        {"an older file, opened as it lies", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "Data");
        cutShort(working());
        fs::copy_file(c.older ? olderFile() : fileAsItBegan(), working(),
                      fs::copy_options::overwrite_existing);
        const auto before = snapshot(folder_ / "Data");

        const rwdb::DatabaseCheck r = check(working(), c.asItLies);

        if (!c.older) {
            EXPECT_TRUE(opensWithEverySave(r, working()));
            continue;
        }
        if (c.asItLies) {
            ASSERT_EQ(r.outcome, Outcome::Current) << r.reason;
            EXPECT_NE(r.openedAsItLay, "");
            EXPECT_EQ(r.kept.size(), 3u) << "the database, its log and its record";
            for (const rwdb::DatabaseCheck::Kept& k : r.kept)
                EXPECT_EQ(bytesOf(k.keptAs), before.at(fs::path(k.file).filename().string()));
            EXPECT_EQ(scalar(working(), "PRAGMA integrity_check"), "ok");
            continue;
        }
        ASSERT_EQ(r.outcome, Outcome::Unsettled) << r.reason;
        EXPECT_TRUE(r.otherMoment);
        EXPECT_FALSE(r.needsLog);
        EXPECT_EQ(r.stray, working().string() + "-wal");
        for (const char* cause : {"is not as that checkpoint leaves it",
                                  "an older copy put back alone", "older ones put back"})
            EXPECT_NE(r.reason.find(cause), std::string::npos) << r.reason;
        // The damage the log would have made is not what is said.
        EXPECT_EQ(r.reason.find("cannot be read"), std::string::npos) << r.reason;
        EXPECT_TRUE(snapshot(folder_ / "Data") == before) << "a file was changed or made";
    }
}

// The record of a cut-short checkpoint and the whole log it was taking in, kept aside, then put
// back over the database after the next start took that log in and 20 saves were made (of rows
// that checkpoint had taken in, in place, or of new rows): the log is never played over those
// saves; the file is refused with every file as it lay, the 20 saves in it.
TEST_F(CutShortCheckpoint, AnOlderMidCheckpointRecordAndLogOverALaterFileAreRefusedWithItsSaves) {
    struct Case {
        const char* name;
        const char* save;  // the i-th of the 20 saves, i after it and then `end`
        const char* end;
    };
    const Case cases[] = {
        {"saved in place",
         "UPDATE ImportContactInfo SET CONTACT = 'saved again' WHERE county_id = 98 AND "
         "school_district_id = 98712 AND school_id = ",
         ""},
        {"new rows saved",
         "INSERT INTO ImportContactInfo (county_id, school_district_id, FISCAL_YEAR, PERIOD_ID, "
         "CONTACT, school_id) VALUES (98, 98712, 2004, 2, 'saved again', 1000 + ",
         ")"},
    };
    const fs::path older = folder_ / "older-record";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "Data");
        fs::remove_all(older);
        cutShort(working());
        copyAsKilled(working(), older / "RADUZU.mdb");
        ASSERT_EQ(check(working()).outcome, Outcome::Current);
        ASSERT_EQ(rwdb::keepWriteRecord(working().string()), 0);
        {
            rwdb::Database program(working().string(), SQLITE_OPEN_READWRITE);
            for (int i = 1; i <= 20; ++i) program.exec(c.save + std::to_string(i) + c.end);
        }
        rwdb::stopKeepingWriteRecord(working().string());
        ASSERT_EQ(scalar(working(), kSavedAgain), "20");
        copyLogAndRecord(older / "RADUZU.mdb", working());
        const auto before = snapshot(folder_ / "Data");

        const rwdb::DatabaseCheck r = check(working());

        ASSERT_EQ(r.outcome, Outcome::Unsettled) << r.reason;
        EXPECT_TRUE(r.otherMoment);
        EXPECT_TRUE(snapshot(folder_ / "Data") == before) << "a file was changed or made";
        fs::remove(working().string() + "-wal");
        EXPECT_EQ(scalar(working(), kSavedAgain), "20") << "saves were undone";
    }
}

// A power cut at each write of a checkpoint a reader cuts short: the record SQLite's sync of the
// log is followed by names the frame the checkpoint sets out to take in and what the file held as
// it began, so the next start takes the log in with every save and keeps nothing, as after a kill
// there.
TEST_F(CutShortCheckpoint, APowerCutAtEachWriteOfACheckpointOpensWithEverySave) {
    for (const int n : {1, 2, 5, 20}) {
        SCOPED_TRACE("a power cut at write " + std::to_string(n));
        fs::remove_all(folder_ / "Data");
        cutShort(working(), n, true);

        const rwdb::DatabaseCheck r = check(working());

        EXPECT_TRUE(opensWithEverySave(r, working()));
    }
}

// After the older-record refusal (an older record and the log it names put back over a database
// that another program wrote since: vacuumed, or given large inserts), --open-as-it-lies keeps the
// database, the log and the record byte for byte, and opens the database whole: the log taken in
// where the database passes SQLite's check with it, else set aside.
TEST_F(CutShortCheckpoint, OpenedAsItLiesAfterTheOlderRecordRefusalTheThreeFilesAreKept) {
    struct Case {
        const char* name;
        std::string otherProgram;
    };
    const Case cases[] = {
        {"vacuumed", "VACUUM"},
        {"large inserts",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
         "i < 400) INSERT INTO ImportContactInfo (county_id, school_district_id, "
         "school_id, FISCAL_YEAR, PERIOD_ID, CONTACT) SELECT 98, 98714, i, 2004, "
         "2, printf('%03500d', i) FROM n"},
    };
    const fs::path older = folder_ / "older";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "Data");
        fs::remove_all(older);
        fs::create_directories(folder_ / "Data");
        fs::create_directories(older);
        fs::copy_file(shippedPath(), working());
        exec(working(), "PRAGMA journal_mode = WAL");
        ASSERT_EQ(rwdb::keepWriteRecord(working().string()), 0);
        {
            rwdb::Database program(working().string(), SQLITE_OPEN_READWRITE);
            program.exec("PRAGMA wal_autocheckpoint = 0; " + rowsSave(1, 200));
            copyLogAndRecord(working(), older / "RADUZU.mdb");
            program.exec(
                "UPDATE ImportContactInfo SET CONTACT = 'saved again' WHERE county_id = 98 AND "
                "school_district_id = 98712 AND school_id <= 20");
        }
        rwdb::stopKeepingWriteRecord(working().string());
        exec(working(), "DELETE FROM ImportContactInfo WHERE school_id > 150; " + c.otherProgram);
        copyLogAndRecord(older / "RADUZU.mdb", working());
        ASSERT_EQ(check(working()).outcome, Outcome::Unsettled);
        const auto before = snapshot(folder_ / "Data");

        const rwdb::DatabaseCheck r = check(working(), true);

        ASSERT_EQ(r.outcome, Outcome::Current) << r.reason << " " << r.detail;
        EXPECT_NE(r.openedAsItLay, "");
        std::set<std::string> kept;
        for (const rwdb::DatabaseCheck::Kept& k : r.kept) {
            const std::string name = fs::path(k.file).filename().string();
            kept.insert(name);
            EXPECT_EQ(bytesOf(k.keptAs), before.at(name)) << k.keptAs;
        }
        EXPECT_TRUE(kept ==
                    (std::set<std::string>{"RADUZU.mdb", "RADUZU.mdb-wal", "RADUZU.mdb-record"}));
        EXPECT_EQ(scalar(working(), "PRAGMA integrity_check"), "ok");
    }
}

// Asked to open a cut-short file without its log as it lies, where the file fails SQLite's check
// (a page the disk lost): there is no other choice to make, the file is refused as damaged, and
// the copies the option kept of the database and its record stay.
TEST_F(CutShortCheckpoint, OpenedAsItLiesADamagedFileIsRefusedAndItsCopiesStay) {
    fs::remove_all(folder_ / "Data");
    cutShort(working());
    fs::remove(working().string() + "-wal");
    const std::string root = scalar(fileAsItBegan(),
                                    "SELECT rootpage FROM sqlite_master WHERE "
                                    "name = 'ImportContactInfo'");
    {
        std::fstream f(working(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((std::stoll(root) - 1) * 4096);
        f.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
    }
    const auto before = snapshot(folder_ / "Data");

    const rwdb::DatabaseCheck r = check(working(), true);

    EXPECT_EQ(r.outcome, Outcome::Damaged) << r.reason;
    ASSERT_EQ(r.kept.size(), 2u) << "the database and its record";
    for (const rwdb::DatabaseCheck::Kept& k : r.kept) {
        EXPECT_TRUE(fs::exists(k.keptAs)) << k.keptAs;
        EXPECT_EQ(bytesOf(k.keptAs), before.at(fs::path(k.file).filename().string()));
    }
}

// A power cut inside a write of a checkpoint a reader cuts short leaves a page of it half written:
// the disk keeps each 512-byte sector whole, so the page's first sectors are the log's image of it
// and the rest as they were. SQLite alone opens every row (its recovery writes the page whole from
// the log); the start takes the log in with every save, keeps nothing, and notes the page. A
// sector that is neither as it was nor as the log has it is another moment's, and is refused.
TEST_F(CutShortCheckpoint, APageAPowerCutLeftHalfWrittenOpensWithEverySave) {
    struct Case {
        const char* name;
        bool otherSector;  // its last sector neither as it was nor as the log has it
    };
    const Case cases[] = {{"half as the log has it, half as it was", false},
                          {"and its last sector of neither", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "Data");
        cutShort(working(), 5, true);
        // A page the checkpoint wrote from its fifth write on, both halves changed: the source
        // holds the log's image of it.
        const std::string done = bytesOf(source()), cut = bytesOf(working());
        const size_t end = std::min(done.size(), cut.size());
        size_t at = 0;
        while (at + 4096 <= end && (done.compare(at, 2048, cut, at, 2048) == 0 ||
                                    done.compare(at + 2048, 2048, cut, at + 2048, 2048) == 0))
            at += 4096;
        ASSERT_LE(at + 4096, end) << "the checkpoint wrote no such page after its fourth write";
        std::string torn = done.substr(at, 2048) + cut.substr(at + 2048, 2048);
        if (c.otherSector) torn.replace(4096 - 512, 512, 512, '\xa5');
        {
            std::fstream f(working(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(std::streamoff(at));
            f.write(torn.data(), 4096);
        }
        const std::string page = std::to_string(at / 4096 + 1);
        if (!c.otherSector) {
            const fs::path alone = folder_ / "alone" / "RADUZU.mdb";
            fs::remove_all(alone.parent_path());
            copyAsKilled(working(), alone);
            fs::remove(alone.string() + "-record");
            EXPECT_EQ(scalar(alone, "PRAGMA integrity_check"), "ok");
            EXPECT_EQ(rowsIn(alone), 360);
        }
        const auto before = snapshot(folder_ / "Data");

        const rwdb::DatabaseCheck r = check(working());

        if (c.otherSector) {
            ASSERT_EQ(r.outcome, Outcome::Unsettled) << r.reason;
            EXPECT_TRUE(r.otherMoment);
            EXPECT_NE(r.reason.find("its page " + page + ","), std::string::npos) << r.reason;
            EXPECT_TRUE(snapshot(folder_ / "Data") == before) << "a file was changed or made";
            continue;
        }
        EXPECT_TRUE(opensWithEverySave(r, working()));
        EXPECT_NE(r.halfWritten.find("page " + page + " "), std::string::npos) << r.halfWritten;
    }
}

// Pages of other sizes than the digest's 4 KB blocks: of 8 KB, the record keeps the checkpoint's
// pages as of 4 KB, and an older file put back alone is refused with every file as it lay, the
// file as the checkpoint began taken in with every save; of 1 KB, whose pages share the digest's
// blocks (or of 2 KB), it keeps none, and a file beside the log is refused as one whose moment
// cannot be told rather than taken in unseen.
TEST_F(CutShortCheckpoint, AFilePutBackAloneIsJudgedWhateverItsPageSize) {
    struct Case {
        const char* name;
        int pageSize;
        bool older;  // else the file as the checkpoint began
        bool opens;
    };
    const Case cases[] = {
        {"8 KB pages, the file as the checkpoint began", 8192, false, true},
        {"8 KB pages, an older file", 8192, true, false},
        {"64 KB pages, an older file", 65536, true, false},
        {"1 KB pages, the file as the checkpoint began", 1024, false, false},
        {"1 KB pages, an older file", 1024, true, false},
        {"2 KB pages, the file as the checkpoint began", 2048, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "Data");
        pageSize_ = c.pageSize;
        cutShort(working());
        ASSERT_EQ(scalar(working(), "PRAGMA page_size"), std::to_string(c.pageSize));
        fs::copy_file(c.older ? olderFile() : fileAsItBegan(), working(),
                      fs::copy_options::overwrite_existing);
        const auto before = snapshot(folder_ / "Data");

        const rwdb::DatabaseCheck r = check(working());

        if (c.opens) {
            EXPECT_TRUE(opensWithEverySave(r, working()));
            continue;
        }
        ASSERT_EQ(r.outcome, Outcome::Unsettled) << r.reason;
        EXPECT_TRUE(r.otherMoment);
        EXPECT_FALSE(r.needsLog);
        EXPECT_NE(r.reason.find(c.pageSize < 4096 ? "cannot be told"
                                                  : "is not as that checkpoint leaves it"),
                  std::string::npos)
            << r.reason;
        EXPECT_TRUE(snapshot(folder_ / "Data") == before) << "a file was changed or made";
    }
}

// The record the start writes before it takes in the log a checkpoint cut short left: it names
// the log up to its last save, and the file, holding fewer of its frames, as it lies. Another
// program holding the file as the start ends keeps the log there; a copy of the folder made without
// it is refused as one whose log is lost, with every file as it lay; with the log it opens with
// every save.
std::string startsRecord;
void keepTheFirstRecord(rwdb::RecordWriteStage stage) {
    if (stage == rwdb::RecordWriteStage::Synced && startsRecord.empty())
        startsRecord = bytesOf(copyFrom.string() + "-record");
}

TEST_F(CutShortCheckpoint, AStartsRecordOfALogItHasNotTakenInYetNeedsThatLog) {
    for (const bool withLog : {true, false}) {
        SCOPED_TRACE(withLog ? "the log beside it" : "no log");
        fs::remove_all(folder_ / "Data");
        cutShort(working());
        const fs::path found = folder_ / "found" / "RADUZU.mdb";
        fs::remove_all(found.parent_path());
        copyAsKilled(working(), found);
        startsRecord.clear();
        copyFrom = working();
        rwdb::setRecordWriteHook(keepTheFirstRecord);
        ASSERT_EQ(check(working()).outcome, Outcome::Current);
        rwdb::setRecordWriteHook(nullptr);
        ASSERT_FALSE(startsRecord.empty());
        fs::remove_all(folder_ / "Data");
        copyAsKilled(found, working());
        std::ofstream(working().string() + "-record", std::ios::binary | std::ios::trunc)
            << startsRecord;
        if (!withLog) fs::remove(working().string() + "-wal");
        const auto before = snapshot(folder_ / "Data");

        const rwdb::DatabaseCheck r = check(working());

        if (withLog) {
            EXPECT_TRUE(opensWithEverySave(r, working()));
            continue;
        }
        ASSERT_EQ(r.outcome, Outcome::Unsettled) << r.reason;
        EXPECT_TRUE(r.needsLog);
        EXPECT_NE(r.reason.find("no log is there"), std::string::npos) << r.reason;
        EXPECT_TRUE(snapshot(folder_ / "Data") == before) << "a file was changed or made";
    }
}

// A checkpoint whose frame the record cannot name (a connection in exclusive locking mode keeps
// the log index in its own memory, where the file layer does not read it) writes nothing into
// the file, nor does the one at the connection's end: the log keeps every save, and the next
// start takes it in with every row.
TEST_F(CutShortCheckpoint, ACheckpointTheRecordCannotNameWritesNothing) {
    fs::remove_all(folder_ / "Data");
    fs::create_directories(folder_ / "Data");
    fs::copy_file(shippedPath(), working());
    exec(working(), "PRAGMA journal_mode = WAL");
    const std::string before = bytesOf(working());
    ASSERT_EQ(rwdb::keepWriteRecord(working().string()), 0);
    {
        rwdb::Database program(working().string(), SQLITE_OPEN_READWRITE);
        program.exec("PRAGMA locking_mode = EXCLUSIVE; PRAGMA wal_autocheckpoint = 0; " +
                     rowsSave(1, 100));
        int log = 0, done = 0;
        EXPECT_NE(sqlite3_wal_checkpoint_v2(program.handle(), "main", SQLITE_CHECKPOINT_PASSIVE,
                                            &log, &done),
                  SQLITE_OK);
        EXPECT_TRUE(bytesOf(working()) == before) << "the checkpoint wrote the file";
    }
    rwdb::stopKeepingWriteRecord(working().string());
    ASSERT_TRUE(fs::exists(working().string() + "-wal")) << "the log was taken in";
    EXPECT_TRUE(bytesOf(working()) == before) << "the connection's end wrote the file";

    const rwdb::DatabaseCheck r = check(working());

    EXPECT_TRUE(opensWithEverySave(r, working(), 100));
}

// A record the release before left after a crash keeps its page list by the hash of each 4 KB
// page's block: it is read still, and the file judged by whole pages: the file as the checkpoint
// left it and as it began are moments of it, an older file is not.
TEST_F(CutShortCheckpoint, APageListOfTheReleaseBeforeIsJudgedByWholePages) {
    fs::remove_all(folder_ / "Data");
    cutShort(working());
    std::optional<rwdb::WriteRecord> r = rwdb::readWriteRecord(working().string()).record;
    ASSERT_TRUE(r && r->momentKnown);
    const std::optional<std::vector<rwdb::PageBefore>> pages =
        rwdb::readPagesBefore(working().string(), *r);
    ASSERT_TRUE(pages && !pages->empty());
    // Each page's number and its block's hash as the checkpoint began, in that release's layout.
    const std::string began = bytesOf(fileAsItBegan());
    std::string list;
    auto put = [&](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) list.push_back(char(v >> (8 * i)));
    };
    for (const rwdb::PageBefore& p : *pages) {
        uint64_t h[2] = {0, 0};
        const size_t at = size_t(p.page - 1) * 4096;
        if (at + 4096 <= began.size()) rwdb::hashOfBlock(p.page - 1, began.data() + at, h);
        put(p.page, 4);
        put(h[0], 8);
        put(h[1], 8);
    }
    {
        std::fstream f(working().string() + "-record",
                       std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(12288);
        f.write(list.data(), std::streamsize(list.size()));
    }
    r->listPageSize = 0;
    crypto_generichash(r->pagesSum, 16, reinterpret_cast<const unsigned char*>(list.data()),
                       list.size(), nullptr, 0);
    const fs::path asLeft = folder_ / "as-left.mdb";
    fs::copy_file(working(), asLeft, fs::copy_options::overwrite_existing);
    struct Case {
        const char* name;
        fs::path file;
        bool holds;
    };
    const Case cases[] = {{"the file as the checkpoint left it", asLeft, true},
                          {"the file as the checkpoint began", fileAsItBegan(), true},
                          {"an older file", olderFile(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(c.file, working(), fs::copy_options::overwrite_existing);

        const rwdb::Moment m =
            rwdb::judgeMoment(working().string(), *r, working().string() + "-wal");

        EXPECT_EQ(m.verdict,
                  c.holds ? rwdb::Moment::Verdict::Holds : rwdb::Moment::Verdict::Differs)
            << m.detail;
    }
}

}  // namespace
}  // namespace rwtest
