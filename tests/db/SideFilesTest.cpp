// What the start does with a journal or a log beside the working database, judged from what the
// files hold and the program's record of its writes: what a crash left of the file's own writes is
// taken in; what the record contradicts (an earlier copy of the file's own log, another copy's log
// or journal) is set aside and kept; where the record cannot tell, it is taken in as SQLite takes
// it after both files are kept byte for byte; and a judgement that leaves the file failing SQLite's
// integrity check gives way to the other choice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <regex>

#include "UpgradeFixture.h"
#include "build/Sqlite.h"
#include "support/PowerCut.h"
#include "support/TestDatabase.h"
#include "support/Wait.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/JournalCheck.h"
#include "upgrade/RecordingVfs.h"
#include "upgrade/WriteRecord.h"

namespace rwtest {
namespace {

using namespace upgradetest;

// A connection that saves `first`, then has its log copied to `keep` (a backup taken then), then
// saves `second` and ends as any connection does (the log taken into the file and deleted).
void logCopiedBetween(const fs::path& f, const std::string& first, const fs::path& keep,
                      const std::string& second) {
    rwdb::Database db(f.string(), SQLITE_OPEN_READWRITE);
    db.exec("PRAGMA wal_autocheckpoint = 0; " + first);
    fs::copy_file(f.string() + "-wal", keep, fs::copy_options::overwrite_existing);
    db.exec(second);
}

// Saves in place of one row, each giving it another phone number.
std::string phoneSave(const char* phone) {
    return std::string("UPDATE CONTACTS SET PHONE = '") + phone + "' WHERE COUNTY_ID = 98";
}

// The record as the next start finds it: this process, which wrote the files, is gone.
void programEnded(const fs::path& f) {
    rwdb::stopKeepingWriteRecord(f.string());
}

// A journal or a log beside the database that its record contradicts, and a link or a folder at
// such a name, is set aside: kept beside it byte for byte under a name that says what it is, never
// played into it; the start goes on with the file as it lies. The record contradicts what it knows
// was not written for the file as it is: another copy's log or journal (even of a copy that differs
// by row saves only), an older journal of the file, and a copy of the file's own log from before
// its later saves (put back after a clean end, or after a checkpoint that took the later saves in),
// which would undo those saves. Without a record (a database an earlier program left), a journal
// whose page 1 is not the file's is another copy's.
TEST_F(Upgrade, AJournalOrLogTheRecordContradictsIsSetAsideKeptAsItWasAndTheFileUsedAsItIs) {
    const fs::path shipped = shippedPath();
    const fs::path other = folder_ / "other.mdb", image = folder_ / "image.mdb";
    const fs::path saved = folder_ / "saved.mdb-wal";
    auto copyOfShipped = [&](const fs::path& to, const char* mode) {
        fs::remove(to);
        fs::copy_file(shipped, to);
        exec(to, std::string("PRAGMA journal_mode = ") + mode);
    };
    // Another copy of the database, saved to in place since, killed after `save`.
    auto anotherCopysLog = [&](const fs::path& f, const std::string& save) {
        copyOfShipped(other, "WAL");
        exec(other, "UPDATE CONTACTS SET PHONE = '9165550133' WHERE COUNTY_ID = 98");
        killedAfterASave(other, image, save);
        fs::copy_file(image.string() + "-wal", f.string() + "-wal");
    };
    auto anotherCopysJournal = [&](const fs::path& f) {
        copyOfShipped(other, "DELETE");
        exec(other, "UPDATE CONTACTS SET PHONE = '9165550133' WHERE COUNTY_ID = 98");
        rwtest::powerCutImage(other, image,
                              "UPDATE QVN_LEAS SET SCHOOL_DISTRICT_NAME = 'Other copy' WHERE "
                              "FISCAL_YEAR = 2004 AND COUNTY_ID = 98; " +
                                  kLargeSave);
        ASSERT_TRUE(hotJournal(image.string() + "-journal"));
        fs::copy_file(image.string() + "-journal", f.string() + "-journal");
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* beside;  // what is set aside: the name's ending
        const char* kind;    // what its new name says it is
    };
    const Case cases[] = {
        {"another copy's log, the two differing by row saves only",
         [&](const fs::path& f) {
             copyOfShipped(f, "WAL");
             usedByTheProgram(f, kRowSave);
             anotherCopysLog(f, "DELETE FROM CONTACTS WHERE COUNTY_ID = 98");
         },
         "-wal", "unknown"},
        {"another copy's log that renames the county's districts",
         [&](const fs::path& f) {
             copyOfShipped(f, "WAL");
             usedByTheProgram(f, kRowSave);
             anotherCopysLog(f,
                             "UPDATE QVN_LEAS SET SCHOOL_DISTRICT_NAME = 'Other copy' WHERE "
                             "FISCAL_YEAR = 2004 AND COUNTY_ID = 98");
         },
         "-wal", "unknown"},
        {"another copy's journal",
         [&](const fs::path& f) {
             copyOfShipped(f, "WAL");
             usedByTheProgram(f, kRowSave);
             anotherCopysJournal(f);
         },
         "-journal", "unknown"},
        // A save cut off by a power cut, the journal it left kept somewhere, the file saved to
        // once more (rollback-journal mode) and the old journal put back.
        {"an older journal of this file",
         [&](const fs::path& f) {
             copyOfShipped(f, "DELETE");
             ASSERT_EQ(rwdb::keepWriteRecord(f.string()), 0);
             rwtest::powerCutImage(f, image, kLargeSave);
             ASSERT_TRUE(hotJournal(image.string() + "-journal"));
             exec(f, kRowSave);
             fs::copy_file(image.string() + "-journal", f.string() + "-journal");
         },
         "-journal", "unknown"},
        // The same from a backup of two logs back: two later runs each began a log and ended it.
        {"the file's own log of two logs back, put back after later runs",
         [&](const fs::path& f) {
             copyOfShipped(f, "WAL");
             usedByTheProgram(f, phoneSave("9165550101"));
             logCopiedBetween(f, phoneSave("9165550102"), saved, phoneSave("9165550103"));
             exec(f, phoneSave("9165550104"));
             exec(f, phoneSave("9165550105"));
             fs::copy_file(saved, f.string() + "-wal");
         },
         "-wal", "stale"},
        // A restore of missing files from a backup taken between two saves.
        {"the file's own log from before a later save, put back after a clean end",
         [&](const fs::path& f) {
             copyOfShipped(f, "WAL");
             usedByTheProgram(f, phoneSave("9165550101"));
             logCopiedBetween(f, phoneSave("9165550102"), saved, phoneSave("9165550103"));
             fs::copy_file(saved, f.string() + "-wal");
         },
         "-wal", "stale"},
        // The same while the program still had the file open, after a checkpoint took the later
        // save in: the folder as a kill leaves it, with the earlier copy of the log in it.
        {"the file's own log from before a later save, put back after a checkpoint",
         [&](const fs::path& f) {
             copyOfShipped(f, "WAL");
             usedByTheProgram(f, phoneSave("9165550101"));
             rwdb::Database db(f.string(), SQLITE_OPEN_READWRITE);
             db.exec("PRAGMA wal_autocheckpoint = 0; " + phoneSave("9165550102"));
             fs::copy_file(f.string() + "-wal", saved, fs::copy_options::overwrite_existing);
             db.exec(phoneSave("9165550103") + "; PRAGMA wal_checkpoint(PASSIVE)");
             const fs::path copy = folder_ / "copy";
             fs::create_directories(copy);
             fs::copy_file(f, copy / "RADUZU.mdb");
             fs::copy_file(rwdb::recordPath(f.string()), copy / "RADUZU.mdb-record");
             fs::copy_file(saved, copy / "RADUZU.mdb-wal");
             db.close();
             programEnded(f);
             for (const fs::path& g : filesIn(folder_ / "Data")) fs::remove(g);
             for (const fs::path& g : filesIn(copy)) fs::rename(g, folder_ / "Data" / g.filename());
         },
         "-wal", "stale"},
        {"a link at the log's name",
         [&](const fs::path& f) {
             copyOfShipped(f, "WAL");
             usedByTheProgram(f, kRowSave);
             fs::create_symlink(folder_ / "elsewhere.mdb-wal", f.string() + "-wal");
         },
         "-wal", "not-a-file"},
        {"a folder at the journal's name",
         [&](const fs::path& f) {
             copyOfShipped(f, "WAL");
             usedByTheProgram(f, kRowSave);
             fs::create_directory(f.string() + "-journal");
         },
         "-journal", "not-a-file"},
        {"another copy's journal beside a database an earlier program left",
         [&](const fs::path& f) {
             programEnded(f);
             copyOfShipped(f, "DELETE");
             anotherCopysJournal(f);
         },
         "-journal", "of-another-state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        programEnded(working());
        for (const fs::path& f : filesIn(folder_ / "Data")) fs::remove_all(f);
        c.make(working());
        programEnded(working());
        const fs::path placed = working().string() + c.beside;
        const bool plain = fs::is_regular_file(fs::symlink_status(placed));
        const std::string bytes = plain ? bytesOf(placed) : std::string();
        const std::string database = bytesOf(working());
        const auto before = contentOf(working());

        const rwdb::DatabaseCheck r =
            rwdb::checkWorkingDatabase(working().string(), shipped.string());
        ASSERT_EQ(r.outcome, Outcome::Current) << r.reason << ": " << r.detail;
        ASSERT_FALSE(r.setAside.empty());
        const rwdb::DatabaseCheck::SetAside& aside = r.setAside.front();
        EXPECT_EQ(aside.file, placed.string());
        const std::regex name(
            std::regex_replace(placed.filename().string(), std::regex("\\."), "\\.") + "-" +
            c.kind + "-[0-9]{8}-[0-9]{6}");
        EXPECT_TRUE(std::regex_match(fs::path(aside.keptAs).filename().string(), name))
            << aside.keptAs;
        EXPECT_EQ(fs::path(aside.keptAs).parent_path(), placed.parent_path());
        // What the record knows is said as it knows it, never as another copy's.
        if (std::string(c.kind) == "stale" || std::string(c.kind) == "unknown") {
            EXPECT_EQ(aside.reason.find("another copy"), std::string::npos) << aside.reason;
        }
        if (plain) {
            EXPECT_TRUE(bytesOf(aside.keptAs) == bytes) << "not kept as it was";
            // The database as the start found it is kept beside it too.
            ASSERT_EQ(r.kept.size(), 1u);
            EXPECT_EQ(r.kept.front().file, working().string());
            EXPECT_TRUE(bytesOf(r.kept.front().keptAs) == database);
        } else {
            EXPECT_TRUE(fs::is_symlink(aside.keptAs) || fs::is_directory(aside.keptAs));
        }
        EXPECT_TRUE(r.takenIn.empty()) << r.takenIn;
        EXPECT_FALSE(fs::exists(fs::symlink_status(placed))) << "it is still where SQLite reads it";
        EXPECT_TRUE(contentOf(working()) == before) << "the file took in what was set aside";
        EXPECT_FALSE(fs::exists(folder_ / "elsewhere.mdb-wal")) << "a file was made through a link";
    }
}

// What a kill or a power cut left of the file's own writes is taken in: the start opens it as
// SQLite itself would, at its last commit, which the file then holds, in write-ahead mode. Among
// them the cases a check of page 1 must not mistake for another copy's: a journal cut off before
// it kept page 1, a log whose saves left page 1 alone, a checkpoint cut off half way.
TEST_F(Upgrade, WhatACrashLeftOfTheFilesOwnWritesIsTakenIn) {
    const std::string inPlace =
        "UPDATE ImportContactInfo SET CONTACT = 'TYPED' WHERE county_id = 98 AND "
        "school_district_id = 98713";
    struct Case {
        const char* name;
        const char* mode;  // the file's journal mode before
        std::function<void(const fs::path& source, const fs::path& f)> make;
    };
    const Case cases[] = {
        {"a power cut in the middle of a save, rollback-journal mode", "DELETE",
         [](const fs::path& source, const fs::path& f) {
             rwtest::powerCutImage(source, f, kLargeSave);
             ASSERT_TRUE(hotJournal(f.string() + "-journal"));
         }},
        {"a power cut while a save wrote its pages into the file, page 1 among them", "DELETE",
         [](const fs::path& source, const fs::path& f) {
             rwtest::powerCutImage(source, f, kLargeSave);
             ASSERT_TRUE(hotJournal(f.string() + "-journal"));
             pageOneWrittenBySave(f);
         }},
        {"a power cut in the middle of a save that left page 1 alone, rollback-journal mode",
         "DELETE",
         [&](const fs::path& source, const fs::path& f) {
             rwtest::powerCutImage(source, f, inPlace);
             ASSERT_TRUE(hotJournal(f.string() + "-journal"));
         }},
        {"a power cut in the middle of a save, write-ahead mode", "WAL",
         [](const fs::path& source, const fs::path& f) {
             rwtest::powerCutImage(source, f, kLargeSave);
         }},
        {"a kill after a save", "WAL",
         [](const fs::path& source, const fs::path& f) {
             killedAfterASave(source, f, kLargeSave);
         }},
        {"a kill after saves that left page 1 alone", "WAL",
         [&](const fs::path& source, const fs::path& f) {
             killedAfterASave(source, f, inPlace + "; " + inPlace);
         }},
        {"a checkpoint cut off after it copied page 1", "WAL",
         [](const fs::path& source, const fs::path& f) {
             killedAfterASave(source, f, kLargeSave + "; DELETE FROM CONTACTS");
             checkpointCutAfterPageOne(f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        programEnded(working());
        for (const fs::path& f : filesIn(folder_ / "Data")) fs::remove_all(f);
        const fs::path source = folder_ / "source.mdb";
        fs::copy_file(shippedPath(), source, fs::copy_options::overwrite_existing);
        // Rows of its own, of another district than the saves below write.
        exec(source, std::string("PRAGMA journal_mode = ") + c.mode + "; " +
                         std::regex_replace(kLargeSave, std::regex("98711"), "98713"));
        c.make(source, working());
        const fs::path reference = folder_ / "reference";
        fs::remove_all(reference);
        copyWithSideFiles(working(), reference);
        const auto committed = contentAsSqliteOpensIt(reference / working().filename());

        const rwdb::DatabaseCheck r =
            rwdb::checkWorkingDatabase(working().string(), shippedPath().string());
        ASSERT_EQ(r.outcome, Outcome::Current) << r.reason << ": " << r.detail;
        // The file itself, read without what lies beside it, holds the last commit.
        EXPECT_TRUE(contentOf(working()) == committed) << "not the file's last commit";
        EXPECT_FALSE(fs::exists(working().string() + "-journal"));
        EXPECT_TRUE(r.setAside.empty()) << r.setAside.front().keptAs;
        EXPECT_EQ(modeOf(working()), 2);
    }
}

// The newer copy of the record, in its block of the record file.
void damageNewestRecordCopy(const fs::path& f) {
    const fs::path record = rwdb::recordPath(f.string());
    std::string bytes = bytesOf(record);
    const std::optional<rwdb::WriteRecord> r = rwdb::readWriteRecord(f.string()).record;
    ASSERT_TRUE(r);
    const size_t at = (r->sequence % 2) * 4096 + 40;
    ASSERT_LT(at, bytes.size());
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    std::ofstream(record, std::ios::binary | std::ios::trunc) << bytes;
}

// Where the record cannot tell whether the log beside the file was written for it as it is (no
// record, an older record put back, its newest copy damaged, a file it does not describe), the log
// is taken in as SQLite takes it, after the database and the log are kept byte for byte beside it
// and named; nothing is set aside, and the start says why it took the log in.
TEST_F(Upgrade, WhereTheRecordCannotTellTheLogIsTakenInAfterTheFilesAreKept) {
    const fs::path shipped = shippedPath();
    const fs::path other = folder_ / "other.mdb", image = folder_ / "image.mdb";
    const fs::path kept = folder_ / "kept.mdb", saved = folder_ / "saved.mdb-wal";
    const fs::path oldRecord = folder_ / "old-record";
    auto copyOfShipped = [&](const fs::path& to) {
        fs::remove(to);
        fs::copy_file(shipped, to);
        exec(to, "PRAGMA journal_mode = WAL");
    };
    // The file as a kill leaves it after `save` through the program's record.
    auto killedByTheProgram = [&](const fs::path& f, const std::string& save) {
        killedAfterASave(f, image, save);
        for (const char* side : {"", "-wal", "-shm"})
            fs::copy_file(image.string() + side, f.string() + side,
                          fs::copy_options::overwrite_existing);
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;  // in the start's words of why
    };
    const Case cases[] = {
        {"no record beside the file, and another copy's log",
         [&](const fs::path& f) {
             copyOfShipped(f);
             copyOfShipped(other);
             killedAfterASave(other, image, phoneSave("9165550144"));
             fs::copy_file(image.string() + "-wal", f.string() + "-wal");
         },
         "no record"},
        {"an older record put back beside the file's own log",
         [&](const fs::path& f) {
             copyOfShipped(f);
             usedByTheProgram(f, phoneSave("9165550101"));
             fs::copy_file(rwdb::recordPath(f.string()), oldRecord,
                           fs::copy_options::overwrite_existing);
             exec(f, phoneSave("9165550102"));
             killedByTheProgram(f, phoneSave("9165550103"));
             programEnded(f);
             fs::copy_file(oldRecord, rwdb::recordPath(f.string()),
                           fs::copy_options::overwrite_existing);
         },
         "describes other contents"},
        {"the newest copy of the record damaged",
         [&](const fs::path& f) {
             copyOfShipped(f);
             usedByTheProgram(f, phoneSave("9165550101"));
             exec(f, "PRAGMA wal_checkpoint(TRUNCATE)");
             // A log of a process that keeps no record: the record's older copy names none.
             programEnded(f);
             killedAfterASave(f, image, phoneSave("9165550102"));
             for (const char* side : {"", "-wal", "-shm"})
                 fs::copy_file(image.string() + side, f.string() + side,
                               fs::copy_options::overwrite_existing);
             damageNewestRecordCopy(f);
         },
         "damaged"},
        // A way back: the damaged file moved away without what lies beside it, a copy made of it
        // before the save put in its place, and the save's log put back.
        {"this file's log put back beside a copy made of it",
         [&](const fs::path& f) {
             copyOfShipped(f);
             usedByTheProgram(f, kRowSave);
             fs::copy_file(f, kept, fs::copy_options::overwrite_existing);
             logOfASave(f, kLargeSave, saved);
             programEnded(f);
             fs::rename(f, folder_ / "damaged.mdb");
             fs::copy_file(kept, f);
             fs::copy_file(saved, f.string() + "-wal");
         },
         "describes other contents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        programEnded(working());
        for (const fs::path& f : filesIn(folder_ / "Data")) fs::remove_all(f);
        c.make(working());
        programEnded(working());
        const std::string database = bytesOf(working());
        const std::string log = bytesOf(working().string() + "-wal");
        const fs::path reference = folder_ / "reference";
        fs::remove_all(reference);
        copyWithSideFiles(working(), reference);
        const auto committed = contentAsSqliteOpensIt(reference / working().filename());

        const rwdb::DatabaseCheck r =
            rwdb::checkWorkingDatabase(working().string(), shipped.string());
        ASSERT_EQ(r.outcome, Outcome::Current) << r.reason << ": " << r.detail;
        EXPECT_TRUE(r.setAside.empty()) << r.setAside.front().keptAs;
        EXPECT_TRUE(contentOf(working()) == committed) << "not what SQLite takes of the two";
        EXPECT_NE(r.takenIn.find(c.says), std::string::npos) << r.takenIn;
        ASSERT_EQ(r.kept.size(), 2u);
        EXPECT_EQ(r.kept[0].file, working().string());
        EXPECT_TRUE(bytesOf(r.kept[0].keptAs) == database) << "the database was not kept as found";
        EXPECT_EQ(r.kept[1].file, working().string() + "-wal");
        EXPECT_TRUE(bytesOf(r.kept[1].keptAs) == log) << "the log was not kept as found";
        EXPECT_EQ(fs::path(r.kept[1].keptAs).parent_path(), working().parent_path());
    }
}

// A judgement of a log that leaves the database failing SQLite's integrity check gives way to the
// other choice where that passes: a log taken in that mixes another state's pages with the file's
// is set aside again; a log set aside from a file that cannot do without it is taken in after all.
TEST_F(Upgrade, TheOtherChoiceIsMadeWhereTheJudgementLeavesTheFileFailingItsCheck) {
    const fs::path shipped = shippedPath();
    const fs::path other = folder_ / "other.mdb", image = folder_ / "image.mdb";
    const std::string table =
        "CREATE TABLE Notes (k INTEGER PRIMARY KEY, v TEXT, w TEXT); CREATE INDEX NotesV ON "
        "Notes (v); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
        "200) INSERT INTO Notes (v, w) SELECT 'a' || i, 'x' FROM n";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool takenIn;  // the log ends in the file
    };
    const Case cases[] = {
        // The file took in a save of an indexed column; the other copy's log holds the table's
        // pages from before it, with another column saved: the index and the table disagree.
        {"another copy's log that would undo half a save",
         [&](const fs::path& f) {
             fs::copy_file(shipped, other, fs::copy_options::overwrite_existing);
             exec(other, "PRAGMA journal_mode = WAL; " + table);
             fs::copy_file(other, f);
             exec(f, "UPDATE Notes SET v = 'b' || k");
             killedAfterASave(other, image, "UPDATE Notes SET w = 'y'");
             fs::copy_file(image.string() + "-wal", f.string() + "-wal");
         },
         false},
        // The record describes the file as the cut-off checkpoint left it (as the record of a
        // start would), and names no log: the log is set aside, the file alone is damaged.
        {"the file's own log set aside from a checkpoint cut off half way",
         [&](const fs::path& f) {
             fs::copy_file(shipped, other, fs::copy_options::overwrite_existing);
             exec(other, "PRAGMA journal_mode = WAL; " + table);
             killedAfterASave(other, f, kLargeSave + "; DELETE FROM Notes WHERE k % 3 = 0");
             checkpointCutAfterPageOne(f);
             fs::rename(f.string() + "-wal", image.string() + "-wal-aside");
             ASSERT_EQ(rwdb::keepWriteRecord(f.string()), 0);
             programEnded(f);
             fs::rename(image.string() + "-wal-aside", f.string() + "-wal");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        programEnded(working());
        for (const fs::path& f : filesIn(folder_ / "Data")) fs::remove_all(f);
        c.make(working());
        programEnded(working());

        const rwdb::DatabaseCheck r =
            rwdb::checkWorkingDatabase(working().string(), shipped.string());
        ASSERT_EQ(r.outcome, Outcome::Current) << r.reason << ": " << r.detail;
        {
            rwdb::Database db(unchanging(working()), kOpenUnchanging);
            rwdb::Statement check(db.handle(), "PRAGMA integrity_check");
            ASSERT_TRUE(check.step());
            EXPECT_EQ(check.text(0), "ok");
        }
        EXPECT_EQ(r.setAside.empty(), c.takenIn)
            << (r.setAside.empty() ? ""
                                   : r.setAside.front().keptAs + ": " + r.setAside.front().reason);
        EXPECT_EQ(r.takenIn.empty(), !c.takenIn) << r.takenIn;
        EXPECT_FALSE(fs::exists(working().string() + "-wal") && !c.takenIn);
        EXPECT_FALSE(r.kept.empty()) << "the files as found were not kept";
    }
}

// A link, a folder or a named pipe at the record's name refuses the file at once, naming what is
// there; nothing is opened through it and nothing is written.
TEST_F(Upgrade, AnythingButAFileAtTheRecordsNameIsRefusedAtOnce) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    const fs::path elsewhere = folder_ / "elsewhere";
    const Case cases[] = {
        {"a named pipe",
         [](const fs::path& record) { ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0); },
         "a named pipe"},
        {"a link", [&](const fs::path& record) { fs::create_symlink(elsewhere, record); },
         "a link"},
        {"a folder", [](const fs::path& record) { fs::create_directory(record); }, "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        programEnded(working());
        for (const fs::path& f : filesIn(folder_ / "Data")) fs::remove_all(f);
        fs::copy_file(shippedPath(), working());
        const fs::path record = rwdb::recordPath(working().string());
        c.make(record);
        const auto before = snapshot(folder_ / "Data");

        const rwdb::DatabaseCheck r =
            rwdb::checkWorkingDatabase(working().string(), shippedPath().string());
        EXPECT_EQ(r.outcome, Outcome::NoRecord);
        EXPECT_EQ(r.stray, record.string());
        EXPECT_NE(r.reason.find(c.says), std::string::npos) << r.reason;
        EXPECT_TRUE(snapshot(folder_ / "Data") == before);
        EXPECT_FALSE(fs::exists(elsewhere));
    }
}

// Asking whether another program holds the file, while a connection of this process reads it,
// leaves that connection's locks as they were: another process still sees them.
TEST_F(Upgrade, AskingWhoHoldsTheFileLeavesThisProcesssLocks) {
    fs::copy_file(shippedPath(), working());
    exec(working(), "PRAGMA journal_mode = WAL");
    rwdb::Database reader(working().string(), SQLITE_OPEN_READONLY);
    reader.exec("BEGIN; SELECT count(*) FROM sqlite_master");
    EXPECT_EQ(rwdb::heldElsewhere(working().string()), 0) << "this process's own locks count";
    const pid_t child = ::fork();
    if (child == 0) ::_exit(rwdb::heldElsewhere(working().string()) == long(::getppid()) ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the reader's locks were gone once this process had asked";
}

// A program that has the file open is named by its program file, also once a package update has
// replaced that file while it runs (the system then calls it "... (deleted)").
TEST_F(Upgrade, AProgramWhoseFileWasReplacedIsNamedAsItIs) {
    const fs::path program = folder_ / "dbbrowser";
    fs::copy_file("/bin/sleep", program);
    fs::permissions(program, fs::perms::owner_all);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(program.c_str(), "dbbrowser", "30", nullptr);
        ::_exit(127);
    }
    ASSERT_TRUE(waitFor([&] {
        std::error_code ec;
        return fs::read_symlink("/proc/" + std::to_string(child) + "/exe", ec) == program;
    }));
    const std::string named = "dbbrowser (process " + std::to_string(child) + ")";
    EXPECT_EQ(rwdb::processName(child), named);
    fs::remove(program);
    EXPECT_EQ(rwdb::processName(child), named);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace rwtest
