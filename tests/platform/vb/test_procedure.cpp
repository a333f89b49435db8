/*
 * Checks how vb::Procedure runs a routine as a chain of steps and what becomes of a step that
 * throws. Each test installs an error handler for its own scope, runs steps that log what they
 * did, and compares the log with the expected order. Where a handler is asked, its answer decides
 * whether the step is repeated, skipped or ends the procedure.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "vb/Procedure.h"

using vb::ErrAction;

namespace {

// A handler that answers from a script and records what it was asked.
struct ScriptedHandler {
    explicit ScriptedHandler(std::vector<ErrAction> a = {}) : answers(std::move(a)) {}
    std::vector<ErrAction> answers;
    std::vector<std::string> seen;
    // The returned function holds this, so the ScriptedHandler must stay in place while it is
    // installed. The tests declare it before the ScopedErrorHandler, which is therefore destroyed
    // first.
    vb::ErrorHandler fn() {
        return [this](const vb::Err& e, std::string_view module, std::string_view proc) {
            seen.push_back(std::to_string(e.Number) + " " + std::string(module) + "." +
                           std::string(proc));
            // Once the script is used up, each further error is answered with Ignore, so a
            // one-entry Retry script cannot loop.
            ErrAction a = answers.empty() ? ErrAction::Ignore : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return a;
        };
    }
};

}  // namespace

TEST(Procedure, RetryRepeatsTheFailedStep) {
    ScriptedHandler h({ErrAction::Retry});
    vb::ScopedErrorHandler scope(h.fn());
    vb::Procedure proc("clsDataAccess", "GetRecordset");
    std::string log;
    int attempts = 0;
    EXPECT_TRUE(proc.step([&] { log += "1"; }));
    EXPECT_TRUE(proc.step([&] {
        ++attempts;
        log += "2";
        if (attempts == 1) throw vb::Err(13);
    }));
    proc.step([&] { log += "3"; });
    // The 2 stands twice because the step logs before it throws; step 1 is not run again.
    EXPECT_EQ(log, "1223");
    EXPECT_EQ(h.seen, std::vector<std::string>{"13 clsDataAccess.GetRecordset"});
}

TEST(Procedure, IgnoreGoesOnWithTheNextStep) {
    ScriptedHandler h({ErrAction::Ignore});
    vb::ScopedErrorHandler scope(h.fn());
    vb::Procedure proc("frmMain", "Form_Load");
    std::string log;
    EXPECT_FALSE(proc.step([&] {
        log += "a";
        throw std::runtime_error("disk gone");
        log += "never";
    }));
    proc.step([&] { log += "b"; });
    EXPECT_EQ(log, "ab");
    ASSERT_TRUE(proc.lastError());
    // An exception that is no vb::Err is reported as InternalError, with its what() text as the
    // description.
    EXPECT_EQ(proc.lastError()->Number, vb::errnum::InternalError);
    EXPECT_EQ(proc.lastError()->Description, "disk gone");
}

TEST(Procedure, AbortStopsTheProcedure) {
    ScriptedHandler h({ErrAction::Abort});
    vb::ScopedErrorHandler scope(h.fn());
    vb::Procedure proc("modMain", "Main");
    std::string log;
    try {
        proc.step([&] { throw vb::Err(5); });
        log += "after";
        FAIL() << "Abort must end the procedure";
    } catch (const vb::Abort& a) {
        EXPECT_EQ(a.error.Number, 5);
        // The error was thrown with a number alone; its Source is the module name given to the
        // Procedure.
        EXPECT_EQ(a.error.Source, "modMain");
    }
    EXPECT_EQ(log, "");
}

TEST(Procedure, AbortOfAnInnerProcedureIsNotSwallowedByAnOuterStep) {
    ScriptedHandler h({ErrAction::Abort});
    vb::ScopedErrorHandler scope(h.fn());
    vb::Procedure outer("modMain", "Outer");
    EXPECT_THROW(outer.step([] {
        vb::Procedure inner("modMain", "Inner");
        inner.step([] { throw vb::Err(9); });
    }),
                 vb::Abort);
    // The outer step must let the Abort through without asking again: a second question would find
    // the script empty and get Ignore.
    EXPECT_EQ(h.seen.size(), 1u);
}

TEST(Procedure, ResumeNextSkipsSilently) {
    ScriptedHandler h;
    vb::ScopedErrorHandler scope(h.fn());
    vb::Procedure proc("modGeneralRoutines", "CloseAdoRecordset", vb::Procedure::ResumeNext);
    int done = 0;
    EXPECT_FALSE(proc.step([] { throw vb::Err(91); }));
    EXPECT_TRUE(proc.step([&] { ++done; }));
    EXPECT_EQ(done, 1);
    // ResumeNext skips the failed step without asking the handler, yet lastError still keeps the
    // error.
    EXPECT_TRUE(h.seen.empty());
    ASSERT_TRUE(proc.lastError());
    EXPECT_EQ(proc.lastError()->Number, 91);
    EXPECT_EQ(proc.lastError()->Description, "Object variable or With block variable not set");
}

TEST(Procedure, DefaultHandlerIgnores) {
    vb::ScopedErrorHandler scope(nullptr);
    vb::Procedure proc("m", "p");
    int next = 0;
    EXPECT_FALSE(proc.step([] { throw vb::Err(11); }));
    proc.step([&] { ++next; });
    EXPECT_EQ(next, 1);
}
