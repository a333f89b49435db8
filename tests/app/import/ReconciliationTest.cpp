// The reconciliation window: which files it takes, working on a reconciled file, and making one
// permanent with the working database in use, locked, or of another schema version.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "ImportFixture.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/import/Reconciliation.h"
#include "app/import/frmReconciliation.h"
#include "forms/Buttons.h"
#include "forms/TextBox.h"
#include "support/SqliteQuery.h"
#include "support/TestPresenter.h"

namespace importtest {
namespace {

namespace fs = std::filesystem;

class ReconciliationWindow : public ImportTest {
  protected:
    void SetUp() override {
        ImportTest::SetUp();
        program().BasePath = db.folder().string();
        fs::create_directories(file("elsewhere"));
    }

    // A reconciled copy with a contact row of its own.
    fs::path reconciled(const std::string& name = "RADUZU_Recon.mdb") {
        const fs::path path = file("elsewhere") / name;
        fs::copy_file(recon.databasePath(), path, fs::copy_options::overwrite_existing);
        rwtest::query(path, "insert into ImportContactInfo (county_id, school_district_id, "
                            "school_id, FISCAL_YEAR, PERIOD_ID, CONTACT) values (98, 98765, 0, "
                            "2004, 2, 'reconciled')");
        return path;
    }

    std::string contactsOf(const fs::path& path) {
        std::string out;
        for (const auto& row : rwtest::query(path, "select CONTACT from ImportContactInfo order by CONTACT"))
            out += row[0] + "|";
        return out;
    }

    rwtest::TestPresenter presenter;
    rwtest::TestDatabase recon;
};

TEST_F(ReconciliationWindow, ChoicesItRefusesAndAReconciledFileToWorkOn) {
    struct Case {
        const char* name;
        std::optional<std::string> chosen;  // none: the dialog is cancelled
        const char* message;                // "" for none
    };
    const std::string missing = (file("elsewhere") / "RADUZU_Recon.mdb").string();
    const std::string working = db.databasePath().string();
    const Case cases[] = {
        {"cancelled", std::nullopt, ""},
        {"not a database name", file("elsewhere/RADUZU_Recon.txt").string(),
         "Reconciliation operation Cannot be Processed. Invalid File Selected."},
        {"no such file", missing, "Reconciliation File is Not Available!"},
        {"the working database itself", working,
         "Reconciliation operation Cannot be Processed. Invalid File Selected."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::frmReconciliation window;
        if (c.chosen) {
            presenter.answerFile(QString::fromStdString(*c.chosen));
        } else {
            presenter.answerFile(std::nullopt);
        }
        if (*c.message) presenter.answerMsgBox(forms::vbOK);
        const size_t before = presenter.messages().size();
        window.cmdfile_Click();
        if (*c.message) {
            ASSERT_EQ(presenter.messages().size(), before + 1);
            EXPECT_EQ(presenter.messages().back(), c.message);
        } else {
            EXPECT_EQ(presenter.messages().size(), before);
            EXPECT_TRUE(window.txtFileName->Text().isEmpty());
        }
        EXPECT_TRUE(window.isEnabled());
        EXPECT_FALSE(program().ReconciliationMode);
    }

    const fs::path lower = reconciled("raduzu_recon.mdb");
    app::frmReconciliation window;
    presenter.answerFile(QString::fromStdString(lower.string()));
    window.cmdfile_Click();
    EXPECT_FALSE(window.GetCancel());
    EXPECT_TRUE(program().ReconciliationMode);
    EXPECT_EQ(program().MDBFile(), lower.string()) << "every connection opened now reads it";
    EXPECT_EQ(vb::CStr(value("select CONTACT from ImportContactInfo")), "reconciled");
}

TEST_F(ReconciliationWindow, MakingPermanentKeepsTheOldDatabaseAndTakesTheReconciledOne) {
    const fs::path recon = reconciled();
    const std::string reconBytes = bytesOf(recon);
    const fs::path working = db.databasePath();
    const fs::path previous = working.parent_path() / "RADUZUOLD.mdb";
    fs::copy_file(working, previous);  // an earlier previous database
    // A row the shared connection has written and not yet checkpointed.
    exec("insert into ImportContactInfo (county_id, school_district_id, school_id, FISCAL_YEAR, "
         "PERIOD_ID, CONTACT) values (98, 98711, 0, 2004, 2, 'working')");
    ASSERT_TRUE(fs::exists(working.string() + "-wal"));

    app::frmReconciliation window;
    window.chkPerm->setValue(forms::CheckBox::Checked);
    presenter.answerFile(QString::fromStdString(recon.string())).answerMsgBox(forms::vbOK);
    window.cmdfile_Click();
    EXPECT_EQ(presenter.messages().back(),
              "You have selected the Reconciled file to be made permanent.\nAre you sure you want "
              "to continue?");
    EXPECT_FALSE(window.GetCancel());
    EXPECT_FALSE(program().ReconciliationMode);
    EXPECT_EQ(vb::CStr(value("select CONTACT from ImportContactInfo")), "reconciled")
        << "the shared connection is open on the working database, which holds the reconciled data";
    EXPECT_EQ(contactsOf(previous), "working|");
    // The database made permanent goes on from the one it replaced: a later moment, by its mark.
    const std::string mark = "SELECT COMMIT_NO || ' ' || WORK FROM RW_SAVE_MARK";
    const std::string was = rwtest::scalar(previous, mark);
    EXPECT_EQ(rwtest::scalar(working, mark),
              std::to_string(std::stoll(was) + 1) + " Make permanent")
        << "the earlier one: " << was;
    size_t stamped = 0;
    for (const auto& entry : fs::directory_iterator(working.parent_path()))
        if (entry.path().filename().string().rfind("RADUZUOLD-", 0) == 0) {
            ++stamped;
            EXPECT_EQ(contactsOf(entry.path()), "") << "the earlier previous database, renamed";
        }
    EXPECT_EQ(stamped, 1u);
    EXPECT_EQ(bytesOf(recon), reconBytes);
}

TEST_F(ReconciliationWindow, ALockedOrForeignSetupLeavesTheWorkingDatabaseAsItWas) {
    const fs::path recon = reconciled();
    const fs::path working = db.databasePath();
    exec("insert into ImportContactInfo (county_id, school_district_id, school_id, FISCAL_YEAR, "
         "PERIOD_ID, CONTACT) values (98, 98711, 0, 2004, 2, 'working')");

    {
        // Another program holds the working database.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(working.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        app::frmReconciliation window;
        window.chkPerm->setValue(forms::CheckBox::Checked);
        presenter.answerFile(QString::fromStdString(recon.string()))
            .answerMsgBox(forms::vbOK)
            .answerMsgBox(forms::vbOK);
        window.cmdfile_Click();
        EXPECT_EQ(presenter.messages().back(),
                  working.string() +
                      " is currently open and locked by another process. Please log out now!");
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_TRUE(window.isEnabled());
    }
    EXPECT_FALSE(program().ReconciliationMode);
    EXPECT_EQ(vb::CStr(value("select CONTACT from ImportContactInfo")), "working");
    EXPECT_FALSE(fs::exists(working.parent_path() / "RADUZUOLD.mdb"));

    rwtest::query(recon, "PRAGMA user_version = 99");
    app::frmReconciliation window;
    window.chkPerm->setValue(forms::CheckBox::Checked);
    presenter.answerFile(QString::fromStdString(recon.string()))
        .answerMsgBox(forms::vbOK)
        .answerMsgBox(forms::vbOK);
    window.cmdfile_Click();
    EXPECT_EQ(presenter.messages().back(),
              "Reconciliation operation Cannot be Processed. Invalid File Selected.");
    EXPECT_EQ(vb::CStr(value("select CONTACT from ImportContactInfo")), "working");

    app::frmReconciliation asked;
    asked.chkPerm->setValue(forms::CheckBox::Checked);
    presenter.answerFile(QString::fromStdString(recon.string())).answerMsgBox(forms::vbCancel);
    asked.cmdfile_Click();
    EXPECT_TRUE(asked.isEnabled());
    EXPECT_EQ(vb::CStr(value("select CONTACT from ImportContactInfo")), "working");
    asked.cmdCancel_Click();
    EXPECT_TRUE(asked.GetCancel());
}

// Making a reconciled file permanent writes its two copies into files made for them, with the
// working database's mode: a link planted at either work name stops it with the name said, and
// nothing is written through the link.
TEST_F(ReconciliationWindow, MakingPermanentWritesItsCopiesIntoFilesOfItsOwn) {
    using app::importing::Permanence;
    const fs::path recon = reconciled();
    const fs::path working = db.databasePath();
    const fs::path previous = working.parent_path() / "RADUZUOLD.mdb";
    const fs::path outside = file("outside.mdb");
    const std::string pid = std::to_string(::getpid());
    app::adoUtils().CloseConn();
    struct Case {
        const char* name;
        fs::path planted;  // a link to `outside`; empty for none
        Permanence::Outcome outcome;
    };
    const Case cases[] = {
        {"a link at the previous database's work name", previous.string() + ".making-" + pid,
         Permanence::WorkingLocked},
        {"a link at the reconciled copy's work name", working.string() + ".reconciled-" + pid,
         Permanence::CopyFailed},
        {"no link", {}, Permanence::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove(previous, ignored);
        fs::remove(outside, ignored);
        std::ofstream(outside) << "the clerk's own file";
        fs::permissions(working,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        if (!c.planted.empty()) fs::create_symlink(outside, c.planted);
        const std::string workingBytes = bytesOf(working);

        const Permanence done =
            app::importing::makeReconciledPermanent(recon.string(), working.string());
        EXPECT_EQ(done.outcome, c.outcome) << done.detail;
        EXPECT_EQ(bytesOf(outside), "the clerk's own file");
        if (!c.planted.empty()) {
            EXPECT_NE(done.detail.find(c.planted.string()), std::string::npos) << done.detail;
            EXPECT_TRUE(fs::is_symlink(c.planted));
            EXPECT_EQ(bytesOf(working), workingBytes) << "the working database was replaced";
            fs::remove(c.planted);
        } else {
            EXPECT_EQ(contactsOf(working), "reconciled|");
            // The clerk's figures, before and after, are readable by whom the database was.
            for (const fs::path& kept : {working, previous})
                EXPECT_EQ(fs::status(kept).permissions(),
                          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
                    << kept;
        }
    }
}

// Each run that makes a file permanent keeps the working database as it was; the newest five of
// those copies stay (copies that runs cut off left among them), older ones go once the new
// database is in place, and a run that fails removes none. The copies of an upgrade are another
// matter and stay.
TEST_F(ReconciliationWindow, MakingPermanentKeepsTheNewestFiveEarlierDatabases) {
    using app::importing::Permanence;
    const fs::path recon = reconciled();
    const fs::path working = db.databasePath();
    const fs::path data = working.parent_path();
    app::adoUtils().CloseConn();
    // Seven earlier ones, oldest first, and an upgrade's copy older than all of them.
    const auto now = fs::file_time_type::clock::now();
    std::vector<fs::path> earlier;
    for (int i = 0; i < 7; ++i) {
        const fs::path p = data / ("RADUZUOLD-2005010" + std::to_string(i + 1) + "-090000.mdb");
        fs::copy_file(working, p);
        fs::last_write_time(p, now - std::chrono::hours(24 * (10 - i)));
        earlier.push_back(p);
    }
    const fs::path upgradeCopy = data / "RADUZU-version1-20041231-090000.mdb";
    fs::copy_file(working, upgradeCopy);
    fs::last_write_time(upgradeCopy, now - std::chrono::hours(24 * 30));
    auto previousCopies = [&] {
        std::set<fs::path> found;
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().rfind("RADUZUOLD", 0) == 0 &&
                e.path().extension() == ".mdb")
                found.insert(e.path());
        return found;
    };

    // A run whose copy cannot be made into place removes nothing.
    const fs::path planted = working.string() + ".reconciled-" + std::to_string(::getpid());
    fs::create_symlink(file("outside.mdb"), planted);
    const Permanence failed =
        app::importing::makeReconciledPermanent(recon.string(), working.string());
    EXPECT_EQ(failed.outcome, Permanence::CopyFailed);
    EXPECT_EQ(previousCopies().size(), 8u) << "a failed run removed an earlier database";
    fs::remove(planted);

    const Permanence done =
        app::importing::makeReconciledPermanent(recon.string(), working.string());
    ASSERT_EQ(done.outcome, Permanence::Done) << done.detail;
    // The one just made, the one the failed run made, and the three newest of the seven.
    const std::set<fs::path> left = previousCopies();
    EXPECT_EQ(left.size(), 5u);
    EXPECT_TRUE(left.count(data / "RADUZUOLD.mdb"));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(left.count(earlier[i]), i >= 4 ? 1u : 0u) << earlier[i];
    EXPECT_TRUE(fs::exists(upgradeCopy));
}

}  // namespace
}  // namespace importtest
