// The program's mark: every commit the data layer makes on a database with the mark's table
// carries it, in the same transaction, and a save is one of the clerk's actions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDb.h"
#include "ado/Command.h"
#include "ado/MarkTable.h"
#include "ado/SaveMark.h"
#include "ado/Transaction.h"
#include "ado/detail/Database.h"

namespace {

using adotest::TempDb;

const char* kTable = "CREATE TABLE T (K LONG NOT NULL PRIMARY KEY, V TEXT(10) COLLATE NOCASE);";

// A database with the mark's table, as the start leaves every working database.
struct Marked : TempDb {
    Marked() : TempDb(kTable) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        ado::makeMarkTable(db);
        sqlite3_close(db);
    }
    std::string mark() const { return raw("SELECT COMMIT_NO || '/' || SAVE_NO FROM RW_SAVE_MARK"); }
};

// What the marks told to the observer were, as "commit/save work".
struct Observed {
    std::vector<std::string> marks;
    Observed() {
        ado::setMarkObserver([this](const std::string&, const ado::SaveMark& m) {
            marks.push_back(std::to_string(m.commit) + "/" + std::to_string(m.save) + " " + m.work);
        });
    }
    ~Observed() { ado::setMarkObserver({}); }
};

TEST(SaveMark, EveryCommitOfTheLayerCarriesItAndCountsOnlyTheClerksRows) {
    Marked db;
    Observed seen;
    auto conn = db.open();
    const int64_t unmarkedBefore = ado::detail::unmarkedCommits();
    long n = 0;
    // A write on its own is a commit of its own; the rows it reports are the clerk's alone.
    conn->Execute("INSERT INTO T (K, V) VALUES (1, 'a')", &n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(db.mark(), "1/1");
    // A statement of several in a transaction; a read, and a transaction that changes nothing,
    // commit nothing of the clerk's.
    {
        ado::Transaction tx(conn);
        conn->Execute("UPDATE T SET V = 'b' WHERE K = 1", &n);
        conn->Execute("INSERT INTO T (K, V) VALUES (2, 'c')");
        tx.commit();
    }
    EXPECT_EQ(n, 1);
    conn->Execute("SELECT * FROM T");
    {
        ado::Transaction tx(conn);
        conn->Execute("UPDATE T SET V = 'x' WHERE K = 99");
        tx.commit();
    }
    EXPECT_EQ(db.mark(), "2/2");
    // A recordset's batch of edits and a command with values.
    auto rs = adotest::batchRs(conn, "SELECT * FROM T ORDER BY K");
    rs->setValue("V", vb::Variant("d"));
    rs->UpdateBatch();
    auto cmd = std::make_shared<ado::Command>();
    cmd->setActiveConnection(conn);
    cmd->setCommandText("DELETE FROM T WHERE K = ?");
    ado::ParameterPtr key = cmd->CreateParameter("k", ado::adInteger, ado::adParamInput, 0);
    cmd->Parameters().Append(key);
    key->setValue(vb::Variant::Long(2));
    cmd->Execute(&n, nullptr, ado::adExecuteNoRecords);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(db.mark(), "4/4");
    // The mark is in the commit that carries it: a transaction rolled back keeps the one before.
    {
        ado::Transaction tx(conn);
        conn->Execute("INSERT INTO T (K, V) VALUES (3, 'e')");
    }
    EXPECT_EQ(db.mark(), "4/4");
    EXPECT_EQ(seen.marks.size(), 4u);
    EXPECT_EQ(ado::detail::unmarkedCommits(), unmarkedBefore);
}

TEST(SaveMark, ASaveIsOneOfTheClerksActionsAndNamesItsWork) {
    Marked db;
    Observed seen;
    auto conn = db.open();
    ado::setWorkDescriber([](const void* source, std::string& lea, std::string& work) {
        work = source ? "Described" : "Outside";
        lea = "Some District";
    });
    {
        // Two commits of one action: one save, the second commit named as the first.
        ado::SaveScope save("School District Attendance", "Larchmere Unified School District");
        conn->Execute("INSERT INTO T (K, V) VALUES (1, 'a')");
        conn->Execute("INSERT INTO T (K, V) VALUES (2, 'b')");
        {
            // An event handled inside it (a box's button) is an action of its own.
            ado::SaveScope inner({}, {}, &db);
            conn->Execute("INSERT INTO T (K, V) VALUES (3, 'c')");
        }
        conn->Execute("INSERT INTO T (K, V) VALUES (4, 'd')");
    }
    conn->Execute("INSERT INTO T (K, V) VALUES (5, 'e')");
    ado::setWorkDescriber({});
    EXPECT_EQ(seen.marks, (std::vector<std::string>{"1/1 School District Attendance",
                                                    "2/1 School District Attendance",
                                                    "3/2 Described",
                                                    "4/2 School District Attendance",
                                                    "5/3 Outside"}));
    EXPECT_EQ(db.raw("SELECT LEA || '|' || WORK FROM RW_SAVE_MARK"), "Some District|Outside");
}

TEST(SaveMark, ADatabaseWithoutTheMarksTableIsWrittenNoneAndAWritePastTheLayerIsCounted) {
    TempDb plain(kTable);
    Observed seen;
    auto conn = plain.open();
    conn->Execute("INSERT INTO T (K, V) VALUES (1, 'a')");
    EXPECT_TRUE(seen.marks.empty());
    EXPECT_EQ(plain.raw("SELECT count(*) FROM sqlite_master WHERE name = 'RW_SAVE_MARK'"), "0");

    Marked db;
    auto marked = db.open();
    const int64_t before = ado::detail::unmarkedCommits();
    sqlite3_exec(marked->handle(), "INSERT INTO T (K, V) VALUES (1, 'a')", nullptr, nullptr,
                 nullptr);
    EXPECT_EQ(ado::detail::unmarkedCommits(), before + 1);
}

}  // namespace
