#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

#include "TempDb.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/detail/Database.h"
#include "support/ReadOnlyFolder.h"
#include "support/SqliteQuery.h"

using adotest::TempDb;

namespace {

std::string openError(const std::string& connectionString) {
    auto c = std::make_shared<ado::Connection>();
    try {
        c->Open(connectionString);
    } catch (const vb::Err& e) {
        EXPECT_EQ(c->State(), ado::adStateClosed);
        return e.Description;
    }
    return "<opened>";
}

}  // namespace

TEST(Connection, OpenFailuresNameTheFileAndCreateNothing) {
    TempDb db("CREATE TABLE T (ID LONG);");
    std::string missing = db.dir + "/missing.mdb";
    std::string text = db.dir + "/notes.mdb";
    std::string empty = db.dir + "/empty.mdb";
    std::ofstream(text) << "This is not a database, just some text long enough to be read.";
    std::ofstream{empty};

    struct Case {
        std::string file;
        std::string says;
    } cases[] = {
        {missing, "Could not find file"},
        {text, "is not a database"},
        {empty, "is not a database"},
    };
    for (const Case& c : cases) {
        std::string msg = openError("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + c.file +
                                    ";Persist Security Info=False");
        EXPECT_NE(msg.find(c.says), std::string::npos) << c.file << ": " << msg;
        EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(std::filesystem::file_size(empty), 0u);
    EXPECT_NE(openError("Provider=Other.Provider;Data Source=" + db.path).find("Provider"),
              std::string::npos);
}

TEST(Connection, FileLockedByAnotherProgram) {
    TempDb db("CREATE TABLE T (ID LONG);");
    sqlite3* other = nullptr;
    sqlite3_open(db.path.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; INSERT INTO T VALUES (1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    int before = ado::busyTimeout();
    ado::setBusyTimeout(100);
    std::string msg = openError(db.connectionString());
    ado::setBusyTimeout(before);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_NE(msg.find("locked"), std::string::npos) << msg;
    EXPECT_NE(msg.find(db.path), std::string::npos) << msg;
}

TEST(Connection, BothProviderFormsOpenTheFileAndReportTheCompletedString) {
    TempDb db("CREATE TABLE T (ID LONG);", "RADUZU.mdb");
    auto jet = std::make_shared<ado::Connection>();
    jet->Open(db.connectionString());
    EXPECT_EQ(jet->State(), ado::adStateOpen);
    EXPECT_EQ(jet->ConnectionString(), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + db.path +
                                           ";Persist Security Info=False");
    EXPECT_EQ(ado::connectionStringValue(jet->ConnectionString(), " data source "), db.path);

    auto shape = std::make_shared<ado::Connection>();
    shape->Open("Provider=MSDATASHAPE; Data Provider=Microsoft.JET.OLEDB.4.0;Data Source=" +
                db.path);
    EXPECT_EQ(shape->DataSource(), db.path);
    EXPECT_NE(shape->ConnectionString().find("Data Provider=Microsoft.JET.OLEDB.4.0"),
              std::string::npos);

    // The schema helpers' form: provider set apart, blanks around the file name.
    auto own = std::make_shared<ado::Connection>();
    own->setProvider("Microsoft.Jet.OLEDB.4.0;");
    own->Open("Data Source= " + db.path + " ;");
    EXPECT_EQ(own->DataSource(), db.path);
    EXPECT_EQ(db.raw("PRAGMA journal_mode"), "wal");  // as it was made

    own->Close();
    EXPECT_EQ(own->State(), ado::adStateClosed);
    EXPECT_THROW(own->Execute("SELECT 1"), vb::Err);
}

TEST(Connection, ExecuteCompleteReportsSuccessAndFailure) {
    TempDb db("CREATE TABLE T (ID LONG);");
    auto c = db.open();
    std::vector<std::pair<long, int>> seen;
    int token = c->onExecuteComplete([&](const ado::ExecuteCompleteEvent& e) {
        seen.emplace_back(e.recordsAffected, e.status);
    });
    long affected = 0;
    c->Execute("INSERT INTO T VALUES (1)", &affected);
    EXPECT_EQ(affected, 1);
    EXPECT_THROW(c->Execute("INSERT INTO Missing VALUES (1)"), vb::Err);
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open("SELECT * FROM T", c);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(1L, ado::adStatusOK));
    EXPECT_EQ(seen[1].second, ado::adStatusErrorsOccurred);
    EXPECT_EQ(seen[2].second, ado::adStatusOK);
    c->removeHandler(token);
    c->Execute("DELETE FROM T");
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Connection, FailureCarriesProviderMessageAndStatement) {
    TempDb db("CREATE TABLE T (ID LONG PRIMARY KEY);");
    auto c = db.open();
    c->Execute("INSERT INTO T VALUES (1)");
    try {
        c->Execute("INSERT INTO T VALUES (1)");
        FAIL();
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.Number, ado::adErrProvider);
        EXPECT_NE(e.Description.find("UNIQUE"), std::string::npos) << e.Description;
        EXPECT_NE(e.Description.find("INSERT INTO T VALUES (1)"), std::string::npos);
    }
    EXPECT_THROW(c->Execute("SELECT 1; SELECT 2"), vb::Err);
}

TEST(Connection, TransactionsNestAndRollBack) {
    TempDb db("CREATE TABLE T (ID LONG);");
    auto c = db.open();
    EXPECT_EQ(c->BeginTrans(), 1);
    c->Execute("INSERT INTO T VALUES (1)");
    EXPECT_EQ(c->BeginTrans(), 2);
    c->Execute("INSERT INTO T VALUES (2)");
    c->RollbackTrans();
    c->CommitTrans();
    EXPECT_EQ(db.raw("SELECT group_concat(ID) FROM T"), "1");
    EXPECT_THROW(c->CommitTrans(), vb::Err);

    // Another connection sees only committed rows, and both can work on the file.
    auto other = db.open();
    c->BeginTrans();
    c->Execute("INSERT INTO T VALUES (3)");
    EXPECT_EQ(other->Execute("SELECT count(*) FROM T")->Fields()[0].Value().asLong(), 1);
    c->RollbackTrans();
    other->Execute("INSERT INTO T VALUES (4)");
    EXPECT_EQ(db.raw("SELECT group_concat(ID) FROM T"), "1,4");
}

namespace {

// Byte 18 of an SQLite header: 1 for a rollback journal, 2 for WAL.
int journalFormat(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    char header[20] = {};
    f.read(header, sizeof header);
    return header[18];
}

}  // namespace

// No connection switches a file's journal mode at its open or its close: a file in write-ahead
// mode stays so, its log taken in as the last connection closes, and one in rollback-journal mode
// stays so. One in write-ahead mode on storage that cannot be written opens all the same, read as
// it is, with nothing made beside it.
TEST(Connection, AFileKeepsItsJournalModeAndReadOnlyStorageOpensOneInWriteAheadMode) {
    namespace fs = std::filesystem;
    TempDb db("CREATE TABLE T (ID LONG); INSERT INTO T VALUES (7);");
    auto first = db.open();
    auto second = db.open();
    first->Execute("INSERT INTO T VALUES (8)");
    first->Close();
    second->Close();
    EXPECT_EQ(journalFormat(db.path), 2);
    EXPECT_FALSE(fs::exists(db.path + "-wal"));
    EXPECT_FALSE(fs::exists(db.path + "-shm"));

    TempDb rollback("PRAGMA journal_mode = DELETE; CREATE TABLE T (ID LONG);");
    rollback.open()->Execute("INSERT INTO T VALUES (1)");
    EXPECT_EQ(journalFormat(rollback.path), 1);

    // A copy in a folder this process cannot write (read-only storage), opened by a child.
    const fs::path folder = fs::path(db.dir) / "readonly";
    fs::create_directory(folder);
    fs::copy_file(db.path, folder / "copy.mdb");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!rwtest::makeFolderReadOnly(folder).empty()) ::_exit(2);
        try {
            auto c = std::make_shared<ado::Connection>();
            c->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                    (folder / "copy.mdb").string());
            auto rs = c->Execute("SELECT group_concat(ID) AS IDS FROM T");
            ::_exit(rs->Value("IDS").asString() == "7,8" ? 0 : 1);
        } catch (...) {
            ::_exit(1);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "the folder could not be made read-only";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the copy on read-only storage did not open";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "a file was made beside it";
}

TEST(Connection, AClosedConnectionsHandleServesTheNextWhileAnotherHasTheFileOpen) {
    TempDb db("CREATE TABLE T (ID LONG);");
    auto shared = db.open();
    // sqlite3_total_changes counts a handle's writes since it was opened: it tells the handle
    // taken over from a new one.
    const auto changes = [](ado::Connection& c) {
        return sqlite3_total_changes(c.database().handle());
    };
    auto first = db.open();
    first->Execute("INSERT INTO T VALUES (1)");
    first->Close();
    auto second = db.open();
    EXPECT_EQ(changes(*second), 1);

    // One closed inside a transaction is closed for good: its work is undone, nothing carries on.
    second->BeginTrans();
    second->Execute("INSERT INTO T VALUES (2)");
    second->Close();
    auto third = db.open();
    EXPECT_EQ(changes(*third), 0);
    EXPECT_EQ(db.raw("SELECT group_concat(ID) FROM T"), "1");
    third->Execute("INSERT INTO T VALUES (3)");
    EXPECT_EQ(db.raw("SELECT group_concat(ID) FROM T"), "1,3");

    // Without another connection a closed one keeps nothing open.
    third->Close();
    shared->Close();
    auto alone = db.open();
    EXPECT_EQ(changes(*alone), 0);
}

// A page of the file written over (a disk fault), met by the first statement that reads it: the
// error names the file, says it is damaged, and carries what the program advises for the file
// (the copies to go back to) before the statement.
TEST(Connection, ADamagedPageIsNamedWithTheFileAndTheProgramsAdvice) {
    TempDb db(
        "CREATE TABLE T (ID LONG, Name TEXT(20) COLLATE NOCASE);"
        "INSERT INTO T VALUES (1, 'one'), (2, 'two');");
    rwtest::overwritePageOf(db.path, "T");
    auto conn = db.open();
    for (const std::string advice : {"", "Copies of it kept beside it: one.mdb"}) {
        SCOPED_TRACE(advice);
        std::string seen;
        ado::setDamagedFileHandler([&](const std::string& file, bool) {
            seen = file;
            return advice;
        });
        std::string message;
        try {
            conn->Execute("SELECT Name FROM T WHERE ID = 2");
        } catch (const vb::Err& e) {
            message = e.Description;
        }
        ado::setDamagedFileHandler({});
        const std::string named = "The database file '" + db.path + "' is damaged (";
        EXPECT_EQ(message.rfind(named, 0), 0u) << message;
        EXPECT_EQ(seen, db.path);
        const std::string after =
            advice.empty() ? "\nStatement: " : ").\n" + advice + "\nStatement: ";
        EXPECT_NE(message.find(after), std::string::npos) << message;
        EXPECT_NE(message.find("SELECT Name FROM T"), std::string::npos) << message;
    }
}
