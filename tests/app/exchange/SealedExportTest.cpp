// The certified export file: built from the working database, sealed into the Export folder and
// opened again by the reader; refusals of a wrong password, altered bytes and cut files; failures that
// leave neither a file nor a temporary behind.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/exchange/ExportBuild.h"
#include "app/exchange/Seal.h"
#include "support/SealedExport.h"
#include "vb/Err.h"
#include "win/Settings.h"

namespace {

using rwtest::DbObject;
using exchange::SealError;

// A failed ASSERT returns from this helper only, not from the test that called it, so the caller
// runs on with the failure recorded.
void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
}

// Gives the first column of the first row as text, which is why counts are compared with strings
// such as "3". A Null comes back as "", while a statement that does not compile or yields no row
// gives "<error>", so neither can pass for an empty value. The read-only open never creates a
// database that is not there.
std::string scalar(const std::string& dbPath, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
    }
    // The statement goes before the connection: sqlite3_close refuses to close while a statement
    // is outstanding. Finalizing a null statement does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Gives each test a working database and an empty Export folder of its own, and steers the
// process's temporary files into a folder that traces() can list.
class SealedExport : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        privateBase_ = tmp_.filePath("private");
        exportDir_ = tmp_.filePath("Export");
        QDir().mkpath(privateBase_);
        QDir().mkpath(exportDir_);
        // TMPDIR belongs to the whole process, so its old value is kept for TearDown. From here on
        // a temporary made under it lands in privateBase_, where one left behind shows in
        // traces(). tmp_ itself was made earlier, with the fixture, and so lies outside.
        const char* old = std::getenv("TMPDIR");
        oldTmp_ = old ? old : "";
        // Kept apart from the text because an unset TMPDIR and an empty one both leave oldTmp_
        // empty, yet have to be restored differently.
        hadTmp_ = old != nullptr;
        setenv("TMPDIR", privateBase_.toUtf8().constData(), 1);
        win::SetSettingsDir(tmp_.filePath("settings"));
        working_ = tmp_.filePath("RADUZU.mdb").toStdString();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(working_.c_str(), &db), SQLITE_OK);
        // Three status rows, two of district 64733 and one of 11111, so a prune by district leaves
        // two. The doubled quote stores O'Brien, a value that would break if it were pasted
        // unescaped into SQL text. The view gives the tests an object that is not a table.
        exec(db,
             "CREATE TABLE LEA_FORMS_STATUS (FORM_NO LONG, SCHOOL_DISTRICT_ID LONG, NOTE TEXT);"
             "INSERT INTO LEA_FORMS_STATUS VALUES (21, 64733, 'kept row'), (21, 11111, "
             "'pruned row'), (41, 64733, 'O''Brien');"
             "CREATE TABLE QVN_LEAS (school_district_id LONG, name TEXT);"
             "INSERT INTO QVN_LEAS VALUES (64733, 'Marker district name');"
             "CREATE VIEW Program AS SELECT * FROM QVN_LEAS;");
        sqlite3_close(db);
    }
    void TearDown() override {
        if (hadTmp_) setenv("TMPDIR", oldTmp_.c_str(), 1);
        else unsetenv("TMPDIR");
        win::SetSettingsDir(QString());
    }

    // Only forms the path and creates nothing. Calls with the same name give the same path, so a
    // test may call it again instead of keeping the result.
    std::string target(const char* name = "RollwerkV4_05_2_19_64733_Jan_05_2005_14_03_22") {
        return (exportDir_ + "/" + name).toStdString();
    }
    // Everything in the Export folder and in the private folders' parent, hidden names included.
    QStringList traces() const {
        // Full paths, those of the Export folder first. Files put directly into tmp_, such as the
        // working database or a test's plain input, are not listed, so an empty result means that
        // neither watched folder holds anything.
        QStringList all;
        for (const QString& d : {exportDir_, privateBase_})
            for (const QString& e :
                 QDir(d).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                all << d + "/" + e;
        return all;
    }
    // A file that cannot be opened reads as no bytes, the same as an empty file.
    static QByteArray bytes(const std::string& path) {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Truncates first, so a path used again from case to case holds the latest bytes alone. The
    // QFile flushes and closes as it goes out of scope.
    static void write(const std::string& path, const QByteArray& data) {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

    QTemporaryDir tmp_;
    QString privateBase_, exportDir_;
    std::string working_, oldTmp_;
    bool hadTmp_ = false;
};

TEST_F(SealedExport, ExportOpensInAPrivateFolderWithOnlyWhatThePruningKept) {
    const std::string file = target();
    rwtest::WriteSealedExport(working_, file, "KWZ",
                                {{DbObject::Table, "QVN_LEAS"}, {DbObject::View, "Program"}},
                                [](ado::Connection& c) {
                                    c.Execute("DELETE FROM LEA_FORMS_STATUS WHERE "
                                              "SCHOOL_DISTRICT_ID <> 64733");
                                });
    // The sealed file alone is left, so whatever the build wrote on the way was gone by the time
    // the helper returned.
    EXPECT_EQ(traces(), QStringList{QString::fromStdString(file)});
    const QByteArray sealed = bytes(file);
    EXPECT_TRUE(sealed.startsWith("RWEXPORT"));
    // This row does leave in the export, as the query below shows, so its text must not be
    // readable in the sealed bytes.
    EXPECT_FALSE(sealed.contains("kept row"));

    {
        // The inner block sets the lifetime of the opened copy: its folder exists until the
        // closing brace, and the traces() check after it shows that the destructor removed it.
        exchange::OpenedExport opened = exchange::OpenSealed(file, "KWZ");
        struct stat st {};
        ASSERT_EQ(stat(opened.folder().c_str(), &st), 0);
        // Full access for the owner and none for group or others, since the folder holds the
        // unsealed database.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // The inner query fixes the order that group_concat sees: form 21 gives "kept row", then
        // form 41 gives "O'Brien". The row of district 11111 was pruned.
        EXPECT_EQ(scalar(opened.path(), "SELECT group_concat(NOTE, '|') FROM (SELECT NOTE FROM "
                                        "LEA_FORMS_STATUS ORDER BY FORM_NO)"),
                  "kept row|O'Brien");
        EXPECT_EQ(scalar(opened.path(), "SELECT count(*) FROM sqlite_master WHERE name IN "
                                        "('QVN_LEAS', 'Program')"),
                  "0");
        // With a write-ahead log the database could depend on side files; in delete mode the one
        // file is complete.
        EXPECT_EQ(scalar(opened.path(), "PRAGMA journal_mode"), "delete");
        EXPECT_EQ(bytes(file), sealed);  // the chosen file is only read
    }
    EXPECT_EQ(traces(), QStringList{QString::fromStdString(file)});
    // The working database keeps everything.
    EXPECT_EQ(scalar(working_, "SELECT count(*) FROM LEA_FORMS_STATUS"), "3");
}

// The file is one self-contained database laid out as the working database, whatever its build
// did: pages that the build's statements freed are gone with what they held, and a working
// database of another page size or vacuum setting gives its own to the file.
TEST_F(SealedExport, TheFileHasNoFreePagesAndTheWorkingDatabasesLayout) {
    struct Case {
        const char* name;
        const char* working;     // made on the working database first
        const char* statements;  // on the file
        const char* pageSize;
        const char* autoVacuum;
    };
    const Case cases[] = {
        {"rows the build deleted", "", "DELETE FROM LEA_FORMS_STATUS WHERE NOTE LIKE 'gone%'",
         "4096", "0"},
        {"another page size and vacuum setting",
         "PRAGMA journal_mode = DELETE; PRAGMA page_size = 8192; PRAGMA auto_vacuum = FULL; "
         "VACUUM",
         "", "8192", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // c refers into the array, so the pointer difference is the case's index: working-0.mdb,
        // then working-1.mdb. Each case thus changes a copy of its own and leaves working_ alone.
        const std::string working = tmp_.filePath(QString("working-%1.mdb").arg(&c - cases)).toStdString();
        ASSERT_TRUE(QFile::copy(QString::fromStdString(working_), QString::fromStdString(working)));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(working.c_str(), &db), SQLITE_OK);
        // 3000 rows on top of the fixture's three, 3003 in all. At some 35 bytes each they take
        // about 25 pages of 4096 bytes, so deleting them frees whole pages and not merely room
        // within one.
        exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                 "INSERT INTO LEA_FORMS_STATUS SELECT 21, i, 'gone with the build ' || i FROM n");
        // The order inside the second case's text matters. SQLite changes the page size of a
        // filled database only when VACUUM rebuilds it, and not in write-ahead mode; the move from
        // no vacuum setting to FULL needs the rebuild too. The first case's text is empty and runs
        // nothing.
        exec(db, c.working);
        sqlite3_close(db);
        const std::string file = target(c.name);
        rwtest::WriteSealedExport(working, file, "KWZ", {}, [&](ado::Connection& conn) {
            // A case without statements makes no Execute call at all.
            if (*c.statements) conn.Execute(c.statements);
        });
        exchange::OpenedExport opened = exchange::OpenSealed(file, "KWZ");
        // Deleting rows normally puts their emptied pages on SQLite's free list, still part of the
        // file; a count of 0 shows that the build did not leave them there.
        EXPECT_EQ(scalar(opened.path(), "PRAGMA freelist_count"), "0");
        EXPECT_EQ(scalar(opened.path(), "PRAGMA page_size"), c.pageSize);
        EXPECT_EQ(scalar(opened.path(), "PRAGMA auto_vacuum"), c.autoVacuum);
        EXPECT_EQ(scalar(opened.path(), "PRAGMA integrity_check"), "ok");
        const bool deleted = *c.statements != 0;
        // Searches the raw file, not the tables, because SQLite may leave deleted text in unused
        // space where no query sees it. The second case keeps its rows, which proves that the
        // search does find the text when it is present.
        EXPECT_EQ(bytes(opened.path()).contains("gone with the build"), !deleted);
        EXPECT_EQ(scalar(opened.path(), "SELECT count(*) FROM LEA_FORMS_STATUS"),
                  deleted ? "3" : "3003");
    }
}

// A carried table is the working database's own: a table with row ids keeps each row's id, one
// without row ids stays one (its rows by their key), and a view or the library's own table is
// no table to carry.
TEST_F(SealedExport, ACarriedTableKeepsItsRowIdsOrItsKeyAsTheWorkingDatabaseDefinesIt) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(working_.c_str(), &db), SQLITE_OK);
    // The row ids are given out of order and with gaps, so that renumbered rows would show.
    // ANALYZE makes SQLite create sqlite_stat1, the library's own table that the build must not
    // offer.
    exec(db,
         "CREATE TABLE ids (n LONG, note TEXT);"
         "INSERT INTO ids (rowid, n, note) VALUES (7, 1, 'seven'), (3, 2, 'three'), "
         "(42, 3, 'forty-two');"
         "CREATE TABLE keyed (k LONG PRIMARY KEY, note TEXT) WITHOUT ROWID;"
         "INSERT INTO keyed VALUES (2, 'two'), (1, 'one');"
         "ANALYZE;");
    sqlite3_close(db);
    const std::string file = target();
    {
        exchange::ExportBuild build(working_);
        // The table was created as "ids": names are matched without regard to case.
        EXPECT_TRUE(build.has("IDS"));
        EXPECT_TRUE(build.has("keyed"));
        EXPECT_FALSE(build.has("Program"));
        // Shows that the view really is in the working database, so has() answered false because
        // of its kind and not because the name is absent.
        const auto objects = rwtest::DatabaseObjects(working_);
        EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [](const DbObject& o) {
            return o.kind == DbObject::View && o.name == "Program";
        }));
        EXPECT_FALSE(build.has("sqlite_stat1"));
        // "w" stands for the row and ?1 is bound to 2. The rows with n = 2 and n = 3 leave under
        // their ids 3 and 42, and id 7 with n = 1 stays. Numbered afresh they would read 1 and 2.
        build.carry("ids", "w.n >= ?1", {int64_t{2}});
        build.carry("keyed");
        build.seal(file, "KWZ");
    }
    exchange::OpenedExport opened = exchange::OpenSealed(file, "KWZ");
    EXPECT_EQ(scalar(opened.path(),
                     "SELECT group_concat(rowid || ':' || note, '|') FROM (SELECT "
                     "rowid, note FROM ids ORDER BY rowid)"),
              "3:three|42:forty-two");
    // Needs no ORDER BY: a table without row ids is stored by its key, so a scan gives 1 before 2
    // although they were inserted the other way round.
    EXPECT_EQ(scalar(opened.path(), "SELECT group_concat(k || ':' || note, '|') FROM keyed"),
              "1:one|2:two");
    // SQLite keeps the text of the CREATE statement, so this compares the definition itself, the
    // WITHOUT ROWID clause included.
    EXPECT_EQ(scalar(opened.path(), "SELECT sql FROM sqlite_master WHERE name = 'keyed'"),
              "CREATE TABLE keyed (k LONG PRIMARY KEY, note TEXT) WITHOUT ROWID");
}

// A carry takes exactly the rows that leave, under their row ids, however many of the table
// they are: all, all but a few (a table with a key is copied whole and the others taken out
// again), a few, none. A row whose condition is Null stays behind, and a row id named twice
// leaves once. The same for a table with a key and one without an index.
TEST_F(SealedExport, ACarryTakesTheLeavingRowsUnderTheirRowIdsAtEveryShareOfTheTable) {
    // Rows k = 1..40 under the row id 3k, n = k but Null for k = 20.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(working_.c_str(), &db), SQLITE_OK);
    // The text up to the first blank is the table's name, the rest its columns. "keyed" still has
    // row ids; its text primary key gives it an automatic index, which "plain" lacks. Row ids in
    // steps of three, 3 to 120, make any renumbering visible.
    for (const std::string table :
         {"plain (n LONG, note TEXT)", "keyed (n LONG, note TEXT PRIMARY KEY)"})
        exec(db, ("CREATE TABLE " + table +
                  "; WITH RECURSIVE i(k) AS (SELECT 1 UNION ALL SELECT "
                  "k + 1 FROM i WHERE k < 40) INSERT INTO " +
                  table.substr(0, table.find(' ')) +
                  " (rowid, n, note) SELECT 3 * k, nullif(k, 20), 'row ' || k FROM i")
                     .c_str());
    sqlite3_close(db);
    // Either where or rowids is set, the other is null. leaves states the same choice again in C++
    // over k, so the expected rows do not come from the SQL under test.
    struct Case {
        const char* name;
        const char* where;   // over the row as "w"
        const char* rowids;  // or, the leaving rows' ids as a query ("%t" the table)
        std::function<bool(int k)> leaves;
    };
    // k = 20 has a Null n, so "w.n < 40" is not true for it: with k = 40 it makes the two that
    // stay, and 38 leave. The "SELECT 3" adds the row id of k = 1, which n < 40 already chose, and
    // UNION ALL keeps the repeat.
    const Case cases[] = {
        {"every row by a condition", "1 = 1", nullptr, [](int) { return true; }},
        {"all but two by a condition", "w.n < 40", nullptr,
         [](int k) { return k < 40 && k != 20; }},
        {"a few by a condition", "w.n IN (2, 39)", nullptr,
         [](int k) { return k == 2 || k == 39; }},
        {"none by a condition", "w.n > 40", nullptr, [](int) { return false; }},
        {"all but two by row id, one named twice", nullptr,
         "SELECT rowid FROM working.%t WHERE n < 40 UNION ALL SELECT 3",
         [](int k) { return k < 40 && k != 20; }},
        {"a few by row id", nullptr, "SELECT rowid FROM working.%t WHERE n IN (2, 39)",
         [](int k) { return k == 2 || k == 39; }},
    };
    for (const std::string table : {"plain", "keyed"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(table + ", " + c.name);
            // The case names come round again for the second table, so its sealed file has to take
            // the place of the one already there.
            const std::string file = target(c.name);
            {
                exchange::ExportBuild build(working_);
                if (c.where) {
                    build.carry(table, c.where);
                } else {
                    std::string rowids = c.rowids;
                    // Puts the table's name in place of the two characters "%t"; a rowids query
                    // must therefore contain that mark.
                    build.carryRows(table, rowids.replace(rowids.find("%t"), 2, table));
                }
                build.seal(file, "KWZ");
            }
            // Builds the expected text in row id order: the case of 2 and 39 gives "6:2|117:39".
            // The Null row, when it leaves, reads "60:" with nothing after the colon.
            std::string left;
            for (int k = 1; k <= 40; ++k)
                if (c.leaves(k))
                    left += (left.empty() ? "" : "|") + std::to_string(3 * k) + ":" +
                            (k == 20 ? "" : std::to_string(k));
            exchange::OpenedExport opened = exchange::OpenSealed(file, "KWZ");
            // The inner ifnull is needed because Null joined to text is Null and group_concat
            // would drop that row unseen. The outer one covers the case where no row leaves.
            EXPECT_EQ(scalar(opened.path(),
                             "SELECT ifnull(group_concat(rowid || ':' || ifnull(n, "
                             "''), '|'), '') FROM (SELECT rowid, n FROM " +
                                 table + " ORDER BY rowid)"),
                      left);
            EXPECT_EQ(scalar(opened.path(), "PRAGMA freelist_count"), "0");
        }
    }
}

// The build reads the working database and never writes it: a statement on the build's
// connection that tries is refused, and the working database keeps its rows.
TEST_F(SealedExport, TheBuildCannotWriteTheWorkingDatabase) {
    {
        exchange::ExportBuild build(working_);
        // "working" is the name under which the build's connection sees the working database.
        EXPECT_THROW(build.connection()->Execute("DELETE FROM working.QVN_LEAS"), vb::Err);
    }
    EXPECT_EQ(scalar(working_, "SELECT count(*) FROM QVN_LEAS"), "1");
}

TEST_F(SealedExport, AWorkingDatabaseInAFolderOfAnyNameIsReadWhereItIs) {
    // Characters that a file name taken as a URI would read otherwise.
    const QString folder = tmp_.filePath("Data 50% #1 ?mode=rw&x='y'");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string working = (folder + "/RADUZU.mdb").toStdString();
    ASSERT_TRUE(QFile::copy(QString::fromStdString(working_), QString::fromStdString(working)));
    rwtest::WriteSealedExport(working, target(), "KWZ", {{DbObject::View, "Program"}});
    exchange::OpenedExport opened = exchange::OpenSealed(target(), "KWZ");
    // The stored row shows that the right database was opened, not an empty one created under a
    // misread name.
    EXPECT_EQ(scalar(opened.path(), "SELECT name FROM QVN_LEAS"), "Marker district name");
    // No journal or other side file stays in the clerk's folder, hidden names included.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"RADUZU.mdb"});
}

TEST_F(SealedExport, ContentOfEverySizeAroundTheChunkEdgesComesBackWhole) {
    // A chunk holds 65536 bytes of content. The sizes cover an empty file, a single byte, one byte
    // short of a chunk, exactly one, one byte into the second, and exactly two, where the last
    // chunk is full.
    for (int size : {0, 1, 65535, 65536, 65537, 2 * 65536}) {
        SCOPED_TRACE(size);
        QByteArray data(size, '\0');
        for (int i = 0; i < size; ++i) data[i] = static_cast<char>(i * 31 + size);
        const std::string plain = tmp_.filePath("plain.bin").toStdString();
        write(plain, data);
        exchange::SealFile(plain, target("sized"), "pw");
        exchange::OpenedExport opened = exchange::OpenSealed(target("sized"), "pw");
        EXPECT_EQ(bytes(opened.path()), data);
    }
}

TEST_F(SealedExport, WrongPasswordAlteredByteOrCutFileIsRefusedAndLeavesNothing) {
    QByteArray data(150000, '\0');
    // The pattern repeats every 253 bytes, which does not divide 65536, so the chunks differ: the
    // second starts with the value 9, the first with 0.
    for (int i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i % 253);
    const std::string plain = tmp_.filePath("plain.bin").toStdString();
    write(plain, data);
    const std::string good = tmp_.filePath("good").toStdString();
    exchange::SealFile(plain, good, "KWZ");
    const QByteArray sealed = bytes(good);
    // 150000 bytes make two full chunks and a third of 18928. Each chunk grows by 17 bytes when
    // sealed, so the whole is 64 + 51 + 150000 = 150115. The assertion guards the offsets below,
    // which would hit other fields if the layout changed.
    const int header = 64, chunk = 65536 + 17;
    ASSERT_EQ(sealed.size(), header + 3 * 17 + data.size());

    // Changes the lowest bit of one byte in a copy, the smallest damage a byte can take; sealed
    // stays as it was for the next case.
    auto flipped = [&](int at) {
        QByteArray b = sealed;
        b[at] = static_cast<char>(b[at] ^ 0x01);
        return b;
    };
    struct Case {
        const char* name;
        QByteArray file;
        const char* password;
        SealError::Kind kind;
    };
    // NotSealed is for a header that no export file could have, Refused for a plausible one whose
    // password or content does not fit. The cut after whole chunks keeps 64 + 2 * 65553 = 131170
    // bytes: both chunks left are intact, so only the missing end can give it away.
    const Case cases[] = {
        {"wrong password", sealed, "KWY", SealError::Refused},
        {"magic altered", flipped(0), "KWZ", SealError::NotSealed},
        {"salt altered", flipped(25), "KWZ", SealError::Refused},
        {"chunk size altered", flipped(36), "KWZ", SealError::Refused},
        {"chunk size out of range", flipped(39), "KWZ", SealError::NotSealed},
        {"first chunk altered", flipped(header + 100), "KWZ", SealError::Refused},
        {"last byte altered", flipped(sealed.size() - 1), "KWZ", SealError::Refused},
        {"cut after whole chunks", sealed.left(header + 2 * chunk), "KWZ", SealError::Refused},
        {"cut inside a chunk", sealed.left(sealed.size() - 5), "KWZ", SealError::Refused},
        {"cut inside the header", sealed.left(40), "KWZ", SealError::NotSealed},
        {"bytes after the final chunk", sealed + QByteArray("x"), "KWZ", SealError::Refused},
    };
    const std::string bad = tmp_.filePath("bad").toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(bad, c.file);
        // A try block and not EXPECT_THROW, because the kind of the error is checked as well as
        // its type.
        try {
            exchange::OpenSealed(bad, c.password);
            ADD_FAILURE() << "opened";
        } catch (const SealError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
        }
        EXPECT_EQ(bytes(bad), c.file);
        EXPECT_TRUE(traces().isEmpty()) << traces().join(", ").toStdString();
    }
    // The file that the cases were derived from still opens. The temporary OpenedExport lives to
    // the end of the full expression, so its folder is still there while bytes() reads.
    EXPECT_EQ(bytes(exchange::OpenSealed(good, "KWZ").path()), data);
}

TEST_F(SealedExport, HeaderThatAsksForMoreWorkThanAGenuineFileIsRefusedBeforeAnyIsDone) {
    const std::string plain = tmp_.filePath("plain.bin").toStdString();
    write(plain, QByteArray(1000, 'x'));
    const std::string good = tmp_.filePath("good").toStdString();
    exchange::SealFile(plain, good, "KWZ");
    const QByteArray sealed = bytes(good);
    // Writes v with the lowest byte first: 442 * 1024 = 452608 becomes 00 E8 06 00. The memory
    // figure at offset 16 counts KiB, and the passes stand at offset 12.
    auto withU32 = [&](int at, uint32_t v) {
        QByteArray b = sealed;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
        return b;
    };
    struct Case {
        const char* name;
        QByteArray file;
    };
    // A derivation with these would take seconds and hundreds of MiB before the file could be
    // refused; the writer never asks for more than 2 passes over 64 MiB.
    const Case cases[] = {
        {"memory of 442 MiB", withU32(16, 442u * 1024)},
        {"memory of 1 GiB", withU32(16, 1024u * 1024)},
        {"ten passes", withU32(12, 10)},
    };
    const std::string bad = tmp_.filePath("bad").toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(bad, c.file);
        try {
            exchange::OpenSealed(bad, "KWZ");
            ADD_FAILURE() << "opened";
        } catch (const SealError& e) {
            // The password is the right one, and a key derived with altered figures would end in
            // Refused. NotSealed shows that the header itself was turned away.
            EXPECT_EQ(e.kind(), SealError::NotSealed) << e.what();
        }
        EXPECT_TRUE(traces().isEmpty()) << traces().join(", ").toStdString();
    }
}

TEST_F(SealedExport, FailuresOnTheWayLeaveNeitherFileNorTemporary) {
    // The caller's statements fail.
    EXPECT_THROW(rwtest::WriteSealedExport(
                     working_, target(), "KWZ", {},
                     [](ado::Connection& c) { c.Execute("DELETE FROM NO_SUCH_TABLE"); }),
                 vb::Err);
    EXPECT_TRUE(traces().isEmpty()) << traces().join(", ").toStdString();

    // A statement on a table the file does not carry reaches the working database, which the
    // build only reads.
    EXPECT_THROW(rwtest::WriteSealedExport(
                     working_, target(), "KWZ", {{DbObject::Table, "QVN_LEAS"}},
                     [](ado::Connection& c) { c.Execute("DELETE FROM QVN_LEAS"); }),
                 vb::Err);
    EXPECT_EQ(scalar(working_, "SELECT count(*) FROM QVN_LEAS"), "1");
    EXPECT_TRUE(traces().isEmpty()) << traces().join(", ").toStdString();

    // An object to drop that is not there.
    EXPECT_THROW(rwtest::WriteSealedExport(working_, target(), "KWZ",
                                             {{DbObject::Table, "NO_SUCH_TABLE"}}),
                 vb::Err);
    EXPECT_TRUE(traces().isEmpty()) << traces().join(", ").toStdString();

    // The final name is taken by a folder: the rename fails.
    QDir().mkpath(QString::fromStdString(target()));
    // Here the statements succeed and the sealing fails, hence SealError and not vb::Err. The
    // folder in the way is all that traces() finds afterwards.
    EXPECT_THROW(rwtest::WriteSealedExport(working_, target(), "KWZ", {}), SealError);
    EXPECT_EQ(traces(), QStringList{QString::fromStdString(target())});
    // Clears the name for the next step and empties the Export folder, which the last check needs.
    QDir().rmdir(QString::fromStdString(target()));

    // The disk refuses the sealed bytes half way.
    const std::string plain = tmp_.filePath("big.bin").toStdString();
    // Written before the limit is set, since at 300000 bytes this input would itself exceed it.
    write(plain, QByteArray(300000, 'x'));
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with
    // EFBIG, which SealFile can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit goes down. With the hard limit untouched, the old value can be put back
    // without special rights.
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        exchange::SealFile(plain, target(), "KWZ");
        ADD_FAILURE() << "sealed past the file size limit";
    } catch (const SealError& e) {
        EXPECT_EQ(e.kind(), SealError::FileFailure) << e.what();
        // The folder written into and the system's reason, for the clerk's message.
        EXPECT_EQ(e.folder(), exportDir_.toStdString());
        EXPECT_EQ(e.systemError(), EFBIG);
    }
    // The limit holds for the whole process, so it is lifted before anything else is written.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(traces().isEmpty()) << traces().join(", ").toStdString();
}

TEST_F(SealedExport, BusyWorkingDatabaseGivesTheLockedMessage) {
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(working_.c_str(), &writer), SQLITE_OK);
    // The journal mode matters: with a write-ahead log, readers could go on beside an exclusive
    // transaction, and the build would not find the database locked.
    exec(writer, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; "
                 "INSERT INTO QVN_LEAS VALUES (1, 'uncommitted');");
    try {
        // The constructor itself has to throw; the failure line after it runs only if the build
        // got hold of the locked database.
        exchange::ExportBuild build(working_, 0);
        ADD_FAILURE() << "copied a locked database";
    } catch (const SealError& e) {
        EXPECT_EQ(e.kind(), SealError::Locked);
        EXPECT_EQ(std::string(e.what()),
                  working_ + " is currently open and locked by another process.");
    }
    // The writer's connection is still usable after the refused build, and its uncommitted row is
    // dropped.
    exec(writer, "ROLLBACK;");
    sqlite3_close(writer);
    EXPECT_TRUE(traces().isEmpty()) << traces().join(", ").toStdString();
}

TEST_F(SealedExport, ExportPasswordIsTheSettingWithTheInstallationValueBehindIt) {
    // The settings folder is new for this test, so nothing is stored yet and the installation's
    // value answers. The second call sees the setting saved in between, so the first answer is not
    // held on to.
    EXPECT_EQ(exchange::ExportPassword(), "KWZ");
    win::SaveSetting("OSB-QVN", "Setting", "ExportPassword", "QRS");
    EXPECT_EQ(exchange::ExportPassword(), "QRS");
}

}  // namespace
