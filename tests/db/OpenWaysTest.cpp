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
#include "UpgradeFixture.h"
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
    if (!oneEach)
        return "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) +
               " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(first + count - 1) +
               ") " + row + "SELECT 98, " + d + ", i, 2004, 2, printf('%03000d', i) FROM n";
    std::string saves;
    for (int i = first; i < first + count; ++i)
        saves += row + "VALUES (98, " + d + ", " + std::to_string(i) + ", 2004, 2, printf('" + d +
                 "-%02995d', " + std::to_string(i) + "));";
    return saves;
}

// The rows of every table of the schema, as the file holds them alone.
int64_t rowsOf(const fs::path& file) {
    rwdb::Database db(unchanging(file), kOpenUnchanging);
    int64_t rows = 0;
    for (const std::string& table : tablesOf(db, "main")) {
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
    int64_t rows;              // past the shipped database's; -1: not said (a damaged tree)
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
        ASSERT_EQ(rwdb::keepWriteRecord(source().string()), 0);
        {
            rwdb::Database writer(source().string(), SQLITE_OPEN_READWRITE);
            writer.exec(rowSaves(98713, 1, 50, false) + "; PRAGMA wal_checkpoint(TRUNCATE)");
            writer.exec("PRAGMA wal_autocheckpoint = 0; " + rowSaves(98712, 1, 100, false));
            writer.exec(rowSaves(98712, 101, 60, false));
            AnotherProgram reader(source());
            ASSERT_TRUE(reader.run("BEGIN; SELECT count(*) FROM ImportContactInfo;"))
                << reader.said();
            writer.exec(rowSaves(98712, 161, 100, false));
            writer.exec(rowSaves(98712, 261, 100, false));
            int log = 0, done = 0;
            ASSERT_EQ(sqlite3_wal_checkpoint_v2(writer.handle(), "main", SQLITE_CHECKPOINT_PASSIVE,
                                                &log, &done),
                      SQLITE_OK);
            ASSERT_GT(done, 0) << "the checkpoint took nothing in";
            ASSERT_LT(done, log) << "the checkpoint was not cut short";
            killed(false);
            reader.kill();
        }
        rwdb::stopKeepingWriteRecord(source().string());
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
         {{Kind::WithTheLog, true, 300, 305, ""}, {Kind::WithoutTheLog, true, 0, 5, ""}},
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

        const rwdb::OpenWays ways = rwdb::workOutWays(working().string(), refused, work().string());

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
            EXPECT_EQ(w.saves, want.saves);
            if (want.rows >= 0) EXPECT_EQ(w.rows, shipped + want.rows);
            if (*want.damagedTable)
                EXPECT_EQ(w.damagedTables, std::vector<std::string>{want.damagedTable});
            else
                EXPECT_TRUE(w.damagedTables.empty()) << w.damagedTables.front();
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
            EXPECT_EQ(rowsOf(working()), w.rows);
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
        const rwdb::OpenWays ways = rwdb::workOutWays(working().string(), refused,
                                                      (c.fullDisk ? full->path() : work()).string(),
                                                      [&] { return ++calls != c.stopAt; });

        EXPECT_TRUE(everyByte(folder_ / "Data") == before) << "a file was changed or made";
        ASSERT_EQ(ways.ways.size(), 2u);
        EXPECT_EQ(ways.stopped, c.stopAt > 0);
        const char* want[] = {c.withLog, c.alone};
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE("way " + std::to_string(i));
            EXPECT_EQ(ways.ways[i].workedOut, !*want[i]) << ways.ways[i].whyNot;
            EXPECT_NE(ways.ways[i].whyNot.find(want[i]), std::string::npos) << ways.ways[i].whyNot;
        }
        EXPECT_EQ(ways.preferred, *c.alone ? 2u : 1u);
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

}  // namespace
}  // namespace rwtest
