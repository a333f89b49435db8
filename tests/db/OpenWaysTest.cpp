// The ways a refused working database can be opened in: worked out on copies, nothing at the
// database's name written or made, each with the saves and rows the fixture put into it; and
// each way taken opens what it was worked out to hold, after every file is kept as found.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "AnotherProgram.h"
#include "CutShortFixture.h"
#include "UpgradeFixture.h"
#include "build/DatabaseBuilder.h"
#include "build/Sqlite.h"
#include "support/FullFolder.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/OpenWays.h"
#include "upgrade/RecordingVfs.h"

namespace rwtest {
namespace {

using namespace upgradetest;
using Kind = rwdb::OpenWay::Kind;
using Way = rwdb::CheckChoice::Way;

// `count` saves of one row of 3000 bytes each (a page of its own) of district `district`, from
// school `first` on, each its own commit where `oneEach`.
std::string rowSaves(int district, int first, int count, bool oneEach) {
    const std::string row =
        "INSERT INTO ImportContactInfo (county_id, school_district_id, "
        "school_id, FISCAL_YEAR, PERIOD_ID, CONTACT) ";
    const std::string d = std::to_string(district);
    if (!oneEach) return rowsSave(district, first, count);
    std::string saves;
    for (int i = first; i < first + count; ++i)
        saves += row + "VALUES (98, " + d + ", " + std::to_string(i) + ", 2004, 2, printf('" + d +
                 "-%02995d', " + std::to_string(i) + "));";
    return saves;
}

// The rows of every table of the schema but the program's mark, as the file holds them alone.
int64_t rowsOf(const fs::path& file) {
    rwdb::Database db(unchanging(file), kOpenUnchanging);
    int64_t rows = 0;
    for (const std::string& table : tablesOf(db, "main")) {
        if (ado::isBookkeeping(table)) continue;
        rwdb::Statement st(db.handle(), "SELECT count(*) FROM \"" + table + "\"");
        st.step();
        rows += sqlite3_column_int64(st.get(), 0);
    }
    return rows;
}

// Every file in the folder with its bytes, the log's index too.
std::map<std::string, std::string> everyByte(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::path& f : filesIn(folder)) files[f.filename().string()] = bytesOf(f);
    return files;
}

// The page numbers the frames of the log `log` write.
std::set<uint32_t> pagesOfTheLog(const fs::path& log) {
    const std::string bytes = bytesOf(log);
    const auto be32 = [&](size_t at) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
        return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    };
    std::set<uint32_t> pages;
    const size_t page = be32(8);
    for (size_t at = 32; at + 24 + page <= bytes.size(); at += 24 + page) pages.insert(be32(at));
    return pages;
}

// What a way was worked out to hold, from what the fixture wrote.
struct Holds {
    Kind kind;
    bool passes;
    int64_t saves;
    int64_t rows;              // of the clerk's tables; -1: not said (a damaged tree)
    const char* damagedTable;  // "": none
};

class WaysToOpen : public Upgrade {
  public:
    using Upgrade::working;
    fs::path source() const { return folder_ / "source" / "RADUZU.mdb"; }
    fs::path work() const { return folder_ / "work"; }

    void freshSource() {
        fs::remove_all(folder_ / "Data");
        fs::remove_all(source().parent_path());
        fs::create_directories(folder_ / "Data");
        fs::create_directories(source().parent_path());
        fs::copy_file(shippedPath(), source());
        exec(source(), "PRAGMA journal_mode = WAL");
    }

    // The files of `source()` copied to the working database's name, as a kill leaves them.
    void killed(bool withIndex) {
        for (const char* side : {"", "-wal", "-shm", "-record"}) {
            const fs::path from = source().string() + side;
            if (fs::exists(from) && (withIndex || std::string(side) != "-shm"))
                fs::copy_file(from, working().string() + side);
        }
    }

    // Through the program's record, 5 rows saved and taken into the file, then 300 saves of a row
    // each into the log, and a kill; then another program changes one byte of the first row's
    // text, in a page the log does not write: the record describes the file no more.
    void oneByteChangedByAnotherProgram() {
        freshSource();
        ASSERT_EQ(rwdb::keepWriteRecord(source().string()), 0);
        {
            rwdb::Database program(source().string(), SQLITE_OPEN_READWRITE);
            program.exec(rowSaves(98715, 1, 5, true) + "PRAGMA wal_checkpoint(TRUNCATE);");
            program.exec("PRAGMA wal_autocheckpoint = 0; " + rowSaves(98712, 1, 300, true));
            killed(true);
        }
        rwdb::stopKeepingWriteRecord(source().string());
        std::string bytes = bytesOf(working());
        const size_t at = bytes.find("98715-0");
        ASSERT_NE(at, std::string::npos);
        const uint32_t pageSize = (uint32_t(uint8_t(bytes[16])) << 8) | uint8_t(bytes[17]);
        const uint32_t page = uint32_t(at / pageSize + 1);
        ASSERT_EQ(pagesOfTheLog(working().string() + "-wal").count(page), 0u)
            << "the log writes the page changed";
        std::fstream f(working(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(at + 100));
        f.put(bytes[at + 100] == '7' ? '8' : '7');
    }

    // Through the program's record: 50 rows saved and taken into the file, then saves of 100, 60,
    // 100 and 100 rows into the log, another program holding its moment after the second, and a
    // checkpoint that takes the log in up to that moment only; the files copied as a kill leaves
    // them. The file before the 50 rows is `olderFile()`.
    fs::path olderFile() const { return folder_ / "older.mdb"; }
    void cutShortCheckpoint() {
        freshSource();
        fs::copy_file(source(), olderFile(), fs::copy_options::overwrite_existing);
        CutShortMoments at;
        at.cut = [this] { killed(false); };
        upgradetest::cutShortCheckpoint(source(), at);
    }

    rwdb::DatabaseCheck check(rwdb::CheckChoice choice = {}) {
        rwdb::DatabaseCheck r = rwdb::checkWorkingDatabase(
            working().string(), shippedPath().string(), std::time(nullptr), choice);
        rwdb::stopKeepingWriteRecord(working().string());
        return r;
    }
};

// For each cause of the refusal: the ways are worked out on copies in the work folder, which is
// left as it was, with nothing at the database's name written or made; each holds the saves and
// rows the fixture wrote into it, and the default way is the one that passes with the most saves.
// Then each way worked out, taken on the same files made again, opens what it said it holds
// (its rows; a way that fails the check is refused as damaged, the log left where it lay), after
// every file as found is kept, and says what it did with the log.
TEST_F(WaysToOpen, EachWayHoldsWhatTheFixtureWroteAndTakenOpensJustThat) {
    struct Case {
        const char* name;
        std::function<void(WaysToOpen&)> make;
        bool rwdb::DatabaseCheck::*cause;
        int64_t savesKnown;
        std::vector<Holds> ways;
        size_t preferred;
    };
    const Case cases[] = {
        {"a byte changed by another program in a page the log does not write",
         [](WaysToOpen& t) { t.oneByteChangedByAnotherProgram(); },
         &rwdb::DatabaseCheck::olderRecord,
         300,
         {{Kind::WithTheLog, true, 300, 305, ""},
          {Kind::WithoutTheLog, true, 0, 5, ""},
          {Kind::NotHad, false, 0, 0, ""}},
         0},
        // The log's pages over the file from before the 50 rows leave their table's tree
        // pointing at pages the file does not hold.
        {"an older file put back alone beside the record and the log",
         [](WaysToOpen& t) {
             t.cutShortCheckpoint();
             fs::copy_file(t.olderFile(), t.working(), fs::copy_options::overwrite_existing);
         },
         &rwdb::DatabaseCheck::otherMoment,
         4,
         {{Kind::WithTheLog, false, 4, -1, "ImportContactInfo"},
          {Kind::WithoutTheLog, true, 0, 0, ""},
          {Kind::NotHad, false, 0, 0, ""}},
         1},
        // The checkpoint wrote only pages whose last frame lies before the reader's moment: the
        // leaves of the first two saves' rows, not the tree's root nor page 1, which later saves
        // wrote again. The file alone reads as it was before the log, with those pages unused.
        {"the log removed after a checkpoint cut short",
         [](WaysToOpen& t) {
             t.cutShortCheckpoint();
             fs::remove(t.working().string() + "-wal");
         },
         &rwdb::DatabaseCheck::needsLog,
         0,
         {{Kind::WithoutTheLog, true, 0, 50, ""}, {Kind::NotHad, false, 0, 0, ""}},
         0},
    };
    const int64_t shipped = rowsOf(shippedPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(*this);
        const rwdb::DatabaseCheck refused = check();
        ASSERT_EQ(refused.outcome, Outcome::Unsettled) << refused.reason;
        ASSERT_TRUE(refused.*c.cause) << refused.reason;
        const auto before = everyByte(folder_ / "Data");

        const rwdb::OpenWays ways = rwdb::workOutWays(working().string(), refused, askedOf(refused), work().string(), {},
                                                          shippedPath().string());

        EXPECT_TRUE(everyByte(folder_ / "Data") == before) << "a file was changed or made";
        EXPECT_TRUE(filesIn(work()).empty()) << "the copies were left";
        EXPECT_EQ(ways.savesKnown, c.savesKnown);
        EXPECT_EQ(ways.preferred, c.preferred);
        EXPECT_FALSE(ways.stopped);
        ASSERT_EQ(ways.ways.size(), c.ways.size());
        for (size_t i = 0; i < c.ways.size(); ++i) {
            const rwdb::OpenWay& w = ways.ways[i];
            const Holds& want = c.ways[i];
            SCOPED_TRACE("way " + std::to_string(i));
            ASSERT_EQ(w.kind, want.kind);
            if (want.kind == Kind::NotHad) {
                EXPECT_FALSE(w.workedOut);
                EXPECT_NE(w.needs, "");
                continue;
            }
            ASSERT_TRUE(w.workedOut) << w.whyNot;
            EXPECT_EQ(w.passes, want.passes) << w.damage;
            EXPECT_EQ(w.damage.empty(), want.passes) << w.damage;
            EXPECT_EQ(w.commits, want.saves);
            if (want.rows >= 0) {
                EXPECT_EQ(w.rows, want.rows);
            }
            if (*want.damagedTable) {
                EXPECT_EQ(w.damagedTables, std::vector<std::string>{want.damagedTable});
            } else {
                EXPECT_TRUE(w.damagedTables.empty()) << w.damagedTables.front();
            }
        }

        for (const rwdb::OpenWay& w : ways.ways) {
            if (!w.workedOut) continue;
            const bool withLog = w.kind == Kind::WithTheLog;
            SCOPED_TRACE(withLog ? "taken with the log" : "taken without the log");
            c.make(*this);
            ASSERT_EQ(check().outcome, Outcome::Unsettled);
            const auto found = everyByte(folder_ / "Data");
            rwdb::CheckChoice choice;
            choice.asItLies = true;
            choice.way = withLog ? Way::WithTheLog : Way::WithoutTheLog;

            const rwdb::DatabaseCheck r = check(choice);

            std::set<std::string> kept, lay;
            for (const rwdb::DatabaseCheck::Kept& k : r.kept) {
                const std::string name = fs::path(k.file).filename().string();
                kept.insert(name);
                EXPECT_EQ(bytesOf(k.keptAs), found.at(name)) << k.keptAs;
            }
            // The log's index is SQLite's to rebuild; every other file is kept.
            for (const auto& [name, bytes] : found)
                if (!name.ends_with("-shm")) lay.insert(name);
            EXPECT_TRUE(kept == lay) << "not every file was kept as found";
            const std::string log = working().string() + "-wal";
            if (!w.passes) {
                EXPECT_EQ(r.outcome, Outcome::Damaged) << r.reason;
                EXPECT_EQ(bytesOf(log), found.at("RADUZU.mdb-wal")) << "the log was not left";
                EXPECT_EQ(bytesOf(working()), found.at("RADUZU.mdb"));
                continue;
            }
            ASSERT_EQ(r.outcome, Outcome::Current) << r.reason << ": " << r.detail;
            EXPECT_EQ(scalar(working(), "PRAGMA integrity_check"), "ok");
            EXPECT_EQ(rowsOf(working()) - shipped, w.rows);
            const bool logFound = found.count("RADUZU.mdb-wal") > 0;
            if (withLog || !logFound) {
                EXPECT_TRUE(r.setAside.empty()) << r.setAside.front().keptAs;
            } else {
                ASSERT_FALSE(r.setAside.empty());
                EXPECT_EQ(r.setAside.front().file, log);
                EXPECT_NE(r.setAside.front().keptAs.find("-not-taken-in-"), std::string::npos);
                EXPECT_EQ(bytesOf(r.setAside.front().keptAs), found.at("RADUZU.mdb-wal"));
            }
            const std::string said = withLog    ? "with the log beside it taken in"
                                     : logFound ? "the log beside it set aside as " + log
                                                : "alone";
            EXPECT_NE(r.openedAsItLay.find(said), std::string::npos) << r.openedAsItLay;
        }
    }
}

// A way that cannot be worked out says why, and nothing at the database's name changes: a work
// folder on a full disk, a stop before the first step or before the log's copy; and the log the
// clerk asks for where none lies is refused before anything is kept.
TEST_F(WaysToOpen, AWayNotWorkedOutSaysWhyAndChangesNothing) {
    oneByteChangedByAnotherProgram();
    const rwdb::DatabaseCheck refused = check();
    ASSERT_TRUE(refused.olderRecord) << refused.reason;
    const auto before = everyByte(folder_ / "Data");
    struct Case {
        const char* name;
        int stopAt;  // the call of goOn that answers false (0: none)
        bool fullDisk;
        const char* withLog;  // the way with the log: why not ("": worked out)
        const char* alone;
    };
    const Case cases[] = {
        {"a full disk", 0, true, "no room on the disk", "no room on the disk"},
        {"stopped at once", 1, false, "stopped", "stopped"},
        {"stopped before the log is copied", 3, false, "stopped", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<FullFolder> full;
        if (c.fullDisk) {
            full = std::make_unique<FullFolder>(folder_ / "full");
            if (!full->ready()) {
                ADD_FAILURE() << full->why;
                continue;
            }
        }
        int calls = 0;
        const rwdb::OpenWays ways = rwdb::workOutWays(working().string(), refused, askedOf(refused),
                                                      (c.fullDisk ? full->path() : work()).string(),
                                                      [&] { return ++calls != c.stopAt; });

        EXPECT_TRUE(everyByte(folder_ / "Data") == before) << "a file was changed or made";
        // With the log, without it, and the database the record was written for.
        ASSERT_EQ(ways.ways.size(), 3u);
        EXPECT_EQ(ways.stopped, c.stopAt > 0);
        const char* want[] = {c.withLog, c.alone};
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE("way " + std::to_string(i));
            EXPECT_EQ(ways.ways[i].workedOut, !*want[i]) << ways.ways[i].whyNot;
            EXPECT_NE(ways.ways[i].whyNot.find(want[i]), std::string::npos) << ways.ways[i].whyNot;
        }
        EXPECT_EQ(ways.preferred, *c.alone ? ways.ways.size() : 1u);
    }

    // The log removed: there is no way with it to take.
    cutShortCheckpoint();
    fs::remove(working().string() + "-wal");
    ASSERT_TRUE(check().needsLog);
    const auto lay = everyByte(folder_ / "Data");
    rwdb::CheckChoice choice;
    choice.asItLies = true;
    choice.way = Way::WithTheLog;
    const rwdb::DatabaseCheck r = check(choice);
    EXPECT_EQ(r.outcome, Outcome::Unsettled) << r.reason;
    EXPECT_TRUE(r.kept.empty());
    EXPECT_TRUE(everyByte(folder_ / "Data") == lay) << "a file was changed or made";
}

// A working database refused as damaged, and the copies kept beside it (keptCopies), each last
// written at its own time: newest first, one damaged too, one of the earlier layout 2, one of this
// layout, one of a later layout, one of another program's.
class DamagedFile : public WaysToOpen {
  public:
    struct Copy {
        const char* name;
        int hoursOld;
    };
    static constexpr Copy kDamaged{"RADUZUOLD-20261230-090000.mdb", 1};
    static constexpr Copy kEarlier{"RADUZU-version2-20261215-090000.mdb", 2};
    static constexpr Copy kCurrent{"RADUZUOLD.mdb", 3};
    static constexpr Copy kLater{"RADUZUOLD-20261201-090000.mdb", 4};
    static constexpr Copy kForeign{"RADUZUOLD-20261101-090000.mdb", 5};

    fs::path beside(const Copy& copy) const { return folder_ / "Data" / copy.name; }

    // The source with 5 saves taken into it, and the copies made from it or built alone.
    void keptCopies() {
        freshSource();
        exec(source(), rowSaves(98715, 1, 5, true) + "PRAGMA wal_checkpoint(TRUNCATE);");
        fs::copy_file(source(), beside(kCurrent));
        fs::copy_file(source(), beside(kDamaged));
        overwritePageOf(beside(kDamaged), "ImportContactInfo");
        buildFromLayout(beside(kEarlier), 2);
        exec(beside(kEarlier), rowSaves(98714, 1, 3, true));
        fs::copy_file(source(), beside(kLater));
        exec(beside(kLater), "PRAGMA user_version = " + std::to_string(rwdb::kSchemaVersion + 1));
        exec(beside(kForeign), "CREATE TABLE Notes (line TEXT)");
        const auto now = fs::file_time_type::clock::now();
        for (const Copy& c : {kDamaged, kEarlier, kCurrent, kLater, kForeign})
            fs::last_write_time(beside(c), now - std::chrono::hours(c.hoursOld));
    }

    // A page of CONTACTS garbled in the file, and 3 saves in the log beside it as a kill leaves
    // it (no record): the start takes the log in, and its check fails with the log and without.
    void garbledBesideALog() {
        keptCopies();
        rwdb::Database writer(source().string(), SQLITE_OPEN_READWRITE);
        writer.exec("PRAGMA wal_autocheckpoint = 0; " + rowSaves(98712, 1, 3, true));
        fs::copy_file(source(), working());
        overwritePageOf(working(), "CONTACTS");
        fs::copy_file(source().string() + "-wal", working().string() + "-wal");
    }

    // The schema's first page garbled past SQLite's header in a file the program's record
    // describes, with nothing beside it: the start cannot read which tables it has.
    void schemaGarbledBesideTheRecord() {
        keptCopies();
        fs::copy_file(source(), working());
        usedByTheProgram(working(), rowSaves(98712, 1, 3, true));
        rwdb::stopKeepingWriteRecord(working().string());
        ASSERT_TRUE(fs::exists(working().string() + "-record"));
        schemaGarbled(working());
    }

    static void schemaGarbled(const fs::path& file) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(100);
        const std::string garbage(400, '\x5a');
        f.write(garbage.data(), std::streamsize(garbage.size()));
    }

    const std::vector<std::pair<const char*, void (DamagedFile::*)()>> damages = {
        {"a table's page garbled beside a log", &DamagedFile::garbledBesideALog},
        {"the schema's page garbled beside the record", &DamagedFile::schemaGarbledBesideTheRecord},
    };
};

// Each kept copy is a way, newest first, worked out on a copy in the work folder with nothing
// beside the database written or made meanwhile: what SQLite's check says of it and the rows the
// fixture wrote into it; a copy the start would not open says why. The default way is the newest
// copy that passes the check, and none where none worked out does; a stop leaves the rest.
TEST_F(DamagedFile, EachKeptCopyIsAWayAndTheNewestThatPassesIsTheDefault) {
    struct Holds {
        const Copy& copy;
        bool workedOut;
        bool passes;
        int version;
        int64_t rows;  // of the clerk's tables (-1: not said)
        const char* damagedTable;
        const char* whyNot;
    };
    const int64_t shipped = rowsOf(shippedPath());
    const Holds want[] = {
        {kDamaged, true, false, rwdb::kSchemaVersion, -1, "ImportContactInfo", ""},
        {kEarlier, true, true, 2, 3 - shipped, "", ""},
        {kCurrent, true, true, rwdb::kSchemaVersion, 5, "", ""},
        {kLater, false, false, rwdb::kSchemaVersion + 1, 0, "", "later layout"},
        {kForeign, false, false, 0, 0, "", "no database of the program's"},
    };
    for (const auto& [name, make] : damages) {
        SCOPED_TRACE(name);
        (this->*make)();
        const rwdb::DatabaseCheck refused = check();
        ASSERT_EQ(refused.outcome, Outcome::Damaged) << refused.reason;
        const auto before = everyByte(folder_ / "Data");
        int steps = 0, changed = 0;

        // Before each step, what was made for the last one is there.
        const rwdb::OpenWays ways =
            rwdb::workOutWays(working().string(), refused, askedOf(refused), work().string(), [&] {
                ++steps;
                changed += everyByte(folder_ / "Data") != before;
                return true;
            }, shippedPath().string());

        EXPECT_GT(steps, int(std::size(want)));
        EXPECT_EQ(changed, 0) << "a file was changed or made while the ways were worked out";
        EXPECT_TRUE(everyByte(folder_ / "Data") == before) << "a file was changed or made";
        EXPECT_TRUE(filesIn(work()).empty()) << "the copies were left";
        EXPECT_EQ(ways.savesKnown, 0);
        EXPECT_EQ(ways.preferred, 1u);
        ASSERT_EQ(ways.ways.size(), std::size(want));
        for (size_t i = 0; i < ways.ways.size(); ++i) {
            const rwdb::OpenWay& w = ways.ways[i];
            const Holds& h = want[i];
            SCOPED_TRACE(h.copy.name);
            EXPECT_EQ(w.kind, Kind::KeptCopy);
            EXPECT_EQ(w.copy, beside(h.copy).string());
            EXPECT_EQ(w.workedOut, h.workedOut) << w.whyNot;
            EXPECT_NE(w.whyNot.find(h.whyNot), std::string::npos) << w.whyNot;
            EXPECT_EQ(w.version, h.version);
            if (!h.workedOut) continue;
            EXPECT_EQ(w.passes, h.passes) << w.damage;
            EXPECT_EQ(w.commits, 0);
            if (h.rows >= 0) {
                EXPECT_EQ(w.rows, h.rows);
            }
            if (*h.damagedTable) {
                EXPECT_EQ(w.damagedTables, std::vector<std::string>{h.damagedTable});
            } else {
                EXPECT_TRUE(w.damagedTables.empty()) << w.damagedTables.front();
            }
        }
    }

    // Stopped before the second copy's check (each copy and each check is a step): the copies
    // from there on are not worked out, and the one that was fails the check, so none is taken.
    int calls = 0;
    const rwdb::DatabaseCheck again = check();
    const rwdb::OpenWays stopped = rwdb::workOutWays(working().string(), again, askedOf(again),
                                                     work().string(), [&] { return ++calls != 4; });
    EXPECT_TRUE(stopped.stopped);
    ASSERT_EQ(stopped.ways.size(), std::size(want));
    EXPECT_TRUE(stopped.ways[0].workedOut);
    for (size_t i = 1; i < stopped.ways.size(); ++i)
        EXPECT_NE(stopped.ways[i].whyNot.find("stopped"), std::string::npos) << want[i].copy.name;
    EXPECT_EQ(stopped.preferred, stopped.ways.size());
    EXPECT_TRUE(filesIn(work()).empty()) << "the copies were left";
}

// A kept copy taken: the files at the database's name are kept byte for byte as found, then go;
// the database opened holds what the copy holds (one of an earlier layout upgraded), and the copy
// is as it was. A copy the start would not open, one not kept beside the database, or a file
// another program has open, is refused with every file as it lay and nothing kept.
TEST_F(DamagedFile, AKeptCopyTakenOpensJustWhatItHoldsAfterTheDamagedFilesAreKept) {
    struct Case {
        size_t damage;     // in `damages`
        const char* copy;  // beside the database ("": the shipped database, kept elsewhere)
        Outcome outcome;
        const char* reason;  // of a refusal
        bool held = false;   // another program reads the damaged file meanwhile
    };
    const Case cases[] = {
        {0, kCurrent.name, Outcome::Current, ""},
        {0, kEarlier.name, Outcome::Upgraded, ""},
        {1, kCurrent.name, Outcome::Current, ""},
        {0, kDamaged.name, Outcome::Damaged, "fails SQLite's check"},
        {0, kLater.name, Outcome::Damaged, "later layout"},
        {0, "", Outcome::Damaged, "no copy kept beside it"},
        {0, kCurrent.name, Outcome::InUse, "has it open", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(damages[c.damage].first) + ", " + (*c.copy ? c.copy : "shipped"));
        (this->*damages[c.damage].second)();
        ASSERT_EQ(check().outcome, Outcome::Damaged);
        std::unique_ptr<AnotherProgram> other;
        if (c.held) {
            other = std::make_unique<AnotherProgram>(working());
            ASSERT_TRUE(other->run("BEGIN; SELECT count(*) FROM ImportContactInfo;"))
                << other->said();
        }
        const auto found = everyByte(folder_ / "Data");
        const fs::path copy = *c.copy ? folder_ / "Data" / c.copy : shippedPath();
        const bool opens = c.outcome == Outcome::Current || c.outcome == Outcome::Upgraded;
        const auto holds = opens ? contentOf(copy) : decltype(contentOf(copy)){};
        const std::string copyBytes = bytesOf(copy);
        rwdb::CheckChoice choice;
        choice.way = Way::KeptCopy;
        choice.keptCopy = copy.string();

        const rwdb::DatabaseCheck r = check(choice);

        EXPECT_TRUE(bytesOf(copy) == copyBytes) << "the copy was changed";
        if (other) other->kill();
        if (!opens) {
            EXPECT_EQ(r.outcome, c.outcome);
            EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
            EXPECT_TRUE(r.wentBackTo.empty());
            EXPECT_TRUE(r.kept.empty());
            EXPECT_TRUE(everyByte(folder_ / "Data") == found) << "a file was changed or made";
            continue;
        }
        ASSERT_EQ(r.outcome, c.outcome) << r.reason << ": " << r.detail;
        EXPECT_EQ(r.wentBackTo, copy.string());
        EXPECT_TRUE(contentOf(working()) == holds) << "the database is not the copy";
        EXPECT_EQ(scalar(working(), "PRAGMA integrity_check"), "ok");
        std::set<std::string> kept, lay, now;
        for (const rwdb::DatabaseCheck::Kept& k : r.kept) {
            const std::string name = fs::path(k.file).filename().string();
            kept.insert(name);
            EXPECT_TRUE(bytesOf(k.keptAs) == found.at(name)) << k.keptAs << " is not as found";
            now.insert(fs::path(k.keptAs).filename().string());
        }
        // What lay at the database's name is kept (the log's index is SQLite's to rebuild), and
        // besides those copies, the kept copies and the file now at that name with its record
        // (and the copy an upgrade keeps), nothing is there.
        for (const auto& [name, bytes] : found)
            if (name.starts_with("RADUZU.mdb") && !name.ends_with("-shm")) lay.insert(name);
        EXPECT_TRUE(kept == lay) << "not every file was kept as found";
        for (const auto& [name, bytes] : found)
            if (!name.starts_with("RADUZU.mdb")) now.insert(name);
        now.insert({"RADUZU.mdb", "RADUZU.mdb-record"});
        if (!r.copy.empty()) now.insert(fs::path(r.copy).filename().string());
        std::set<std::string> there;
        for (const fs::path& f : filesIn(folder_ / "Data")) there.insert(f.filename().string());
        EXPECT_TRUE(there == now) << "a file was left at a name of its own";
    }
}

// The copy chosen cannot be written beside the database (its disk is full once the damaged file
// and its record are kept): the damaged file and its record are where they lay, refused, saying
// why; the copies kept of them as found stay, and nothing else is left.
TEST_F(DamagedFile, ACopyThatFindsNoRoomLeavesTheDamagedFileWhereItLay) {
    FullFolder data(folder_ / "Data");
    ASSERT_TRUE(data.ready()) << data.why;
    // Files small enough for a small disk: the program's tables alone in pages of 512 bytes, and a
    // copy of them kept with 30 rows of 1000 bytes more.
    std::string schema = "PRAGMA page_size = 512; ";
    for (const char* table : {"QVN_LEAS", "OSB_VEMO_FORMS", "LEA_FORMS_STATUS", "CONTACTS",
                              "ComponentType", "ComponentConfiguration"})
        schema += "CREATE TABLE " + std::string(table) + " (x); ";
    schema += "PRAGMA user_version = " + std::to_string(rwdb::kSchemaVersion) + "; ";
    exec(beside(kCurrent),
         schema +
             "CREATE TABLE Lines (line TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
             "SELECT i + 1 FROM n WHERE i < 30) INSERT INTO Lines SELECT printf('%01000d', i) "
             "FROM n;");
    exec(working(), schema);
    usedByTheProgram(working(), "INSERT INTO CONTACTS VALUES (1)");
    rwdb::stopKeepingWriteRecord(working().string());
    schemaGarbled(working());
    ASSERT_EQ(check().outcome, Outcome::Damaged);
    // Room for what is kept as found, in the disk's blocks of 4096 bytes, and a block more.
    auto blocks = [](const fs::path& f) { return (fs::file_size(f) + 4095) / 4096; };
    const auto room = blocks(working()) + blocks(working().string() + "-record") + 1;
    ASSERT_LT(room, blocks(beside(kCurrent)));
    data.fill();
    const fs::path filler = data.path() / "filler";
    fs::resize_file(filler, fs::file_size(filler) - room * 4096);
    const auto found = everyByte(data.path());
    rwdb::CheckChoice choice;
    choice.way = Way::KeptCopy;
    choice.keptCopy = beside(kCurrent).string();

    const rwdb::DatabaseCheck r = check(choice);

    EXPECT_EQ(r.outcome, Outcome::Damaged);
    EXPECT_TRUE(r.noRoom);
    EXPECT_NE(r.reason.find("could not be copied"), std::string::npos) << r.reason;
    EXPECT_TRUE(r.wentBackTo.empty());
    ASSERT_EQ(r.kept.size(), 2u);
    auto now = everyByte(data.path());
    for (const rwdb::DatabaseCheck::Kept& k : r.kept) {
        const std::string name = fs::path(k.file).filename().string();
        EXPECT_TRUE(bytesOf(k.keptAs) == found.at(name)) << k.keptAs << " is not as found";
        now.erase(fs::path(k.keptAs).filename().string());
    }
    EXPECT_TRUE(now == found) << "a file is not where it lay, or one was left";
}

}  // namespace
}  // namespace rwtest
