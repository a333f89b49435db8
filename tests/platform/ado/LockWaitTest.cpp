// A call that meets another program's lock: the quiet second, then the program asked at each try
// until the lock is let go or the wait given up, and what each way leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "TempDb.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "support/HeldDatabase.h"

using adotest::TempDb;

namespace {

using Held = rwtest::HeldDatabase;

// The file's tables for a hold of the kind: one held whole is in rollback-journal mode.
std::string tables(Held::Kind kind) {
    return kind == Held::WriteLock ? "CREATE TABLE T (ID LONG);"
                                   : "CREATE TABLE T (ID LONG); PRAGMA journal_mode = DELETE;";
}

// The program's side, as a test sets it: what it was asked and told.
struct Program {
    int asks = 0;
    int firsts = 0;
    int ended = 0;
    std::chrono::steady_clock::time_point firstAsk;
    std::function<ado::LockWaitAnswer(int ask)> answer;
    std::function<void()> onEnded;

    Program() {
        ado::setLockWait({[this](const std::string&, bool first) {
                              if (first && firsts++ == 0)
                                  firstAsk = std::chrono::steady_clock::now();
                              return answer(++asks);
                          },
                          [this] {
                              ++ended;
                              if (onEnded) onEnded();
                          }});
    }
    ~Program() { ado::setLockWait({}); }
};

long rows(const std::string& path, int value) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM T WHERE ID = ?1", -1, &st, nullptr);
    sqlite3_bind_int(st, 1, value);
    const long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

}  // namespace

TEST(LockWait, TheProgramIsAskedAfterAQuietSecondUntilTheLockIsLetGoOrTheWaitGivenUp) {
    enum Call { Write, Read, Open };
    enum Way { LetGo, GiveUp, NotShown };
    struct Case {
        const char* name;
        Held::Kind hold;
        Call call;
        Way way;
        const char* says;  // a part of the error; nullptr: the call succeeds
    } cases[] = {
        {"a write waits until the lock is let go", Held::WriteLock, Write, LetGo, nullptr},
        {"a write given up", Held::WriteLock, Write, GiveUp, "was given up"},
        {"a read of a file held whole waits", Held::WholeFile, Read, LetGo, nullptr},
        {"a read of a file held whole given up", Held::WholeFile, Read, GiveUp, "was given up"},
        {"an open of a file held whole given up", Held::WholeFile, Open, GiveUp,
         "was not opened: The wait for another program"},
        {"a wait the program does not show ends at the busy timeout", Held::WriteLock, Write,
         NotShown, "stayed locked"},
    };
    const int timeoutBefore = ado::busyTimeout();
    // Long enough for the program to be asked, short for the wait it leaves alone.
    ado::setBusyTimeout(ado::kQuietLockWaitMs + 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDb db(tables(c.hold));
        std::shared_ptr<ado::Connection> conn = c.call == Open ? nullptr : db.open();
        Held holder(db.path, c.hold, "INSERT INTO T VALUES (99)");
        Program program;
        int refusedInTheWait = 0;
        program.answer = [&](int ask) {
            // The waiting connection takes no other call meanwhile.
            if (conn) {
                try {
                    conn->Execute("SELECT count(*) FROM T");
                } catch (const vb::Err& e) {
                    refusedInTheWait +=
                        e.Description.find("locked by another program") != std::string::npos;
                }
            }
            if (c.way == GiveUp) return ado::LockWaitAnswer::GiveUp;
            if (c.way == NotShown) return ado::LockWaitAnswer::NotShown;
            if (ask == 3) holder.letGo();
            return ado::LockWaitAnswer::Wait;
        };
        // Told the wait is over once its error is read: a call the program makes then, on the
        // same connection, changes nothing of what the failed call says.
        program.onEnded = [&] {
            if (conn && c.hold == Held::WriteLock) conn->Execute("SELECT count(*) FROM T");
        };

        const auto began = std::chrono::steady_clock::now();
        std::string error;
        try {
            if (c.call == Write) conn->Execute("INSERT INTO T VALUES (1)");
            if (c.call == Read) {
                EXPECT_EQ(adotest::column(*adotest::batchRs(conn, "SELECT * FROM T"), "ID"), "");
            }
            if (c.call == Open) db.open();
        } catch (const vb::Err& e) {
            error = e.Description;
        }
        holder.letGo();

        ASSERT_GE(program.asks, 1);
        EXPECT_EQ(program.firsts, 1) << "one wait, asked first once";
        EXPECT_GE(program.firstAsk - began, std::chrono::milliseconds(ado::kQuietLockWaitMs));
        EXPECT_EQ(refusedInTheWait, conn ? program.asks : 0);
        EXPECT_EQ(program.ended, c.way == NotShown ? 0 : 1);
        if (!c.says) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(program.asks, 3) << "the call went on once the lock was let go";
        } else {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            EXPECT_EQ(ado::lockWaitGivenUp(error), c.way == GiveUp) << error;
        }
        // What was given up or refused wrote nothing; the other program's write went with it.
        EXPECT_EQ(rows(db.path, 1), c.call == Write && !c.says ? 1 : 0);
        EXPECT_EQ(rows(db.path, 99), 0);
    }
    ado::setBusyTimeout(timeoutBefore);
}

TEST(LockWait, AWaitInACallOnSqlitesOwnHandleEndsAtTheLayersNextCall) {
    TempDb db("CREATE TABLE T (ID LONG);");
    auto conn = db.open();
    Held holder(db.path, Held::WriteLock, "INSERT INTO T VALUES (99)");
    Program program;
    program.answer = [&](int ask) {
        if (ask == 2) holder.letGo();
        return ado::LockWaitAnswer::Wait;
    };
    ASSERT_EQ(sqlite3_exec(conn->handle(), "INSERT INTO T VALUES (1)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(program.ended, 0);
    conn->Execute("SELECT count(*) FROM T");
    EXPECT_EQ(program.ended, 1);
    EXPECT_EQ(rows(db.path, 1), 1);
}
