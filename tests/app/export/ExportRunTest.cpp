// The certified export run over the demo database: the pairs a district's selection gives, their
// log lines, the signer's questions, the sealed file, and the stamps that the working database
// takes only together and only once the file exists.
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <fstream>

#include "FullDisk.h"
#include "app/certify/CertificationQuestions.h"
#include "app/certify/frmQuestions.h"
#include "app/exchange/Seal.h"
#include "app/export/ExportRun.h"
#include "app/export/ExportSelection.h"
#include "app/export/frmExport.h"
#include "app/shell/frmStatus.h"
#include "app/status/StatusFixture.h"
#include "files/WorkRecord.h"
#include "forms/Buttons.h"
#include "forms/LogView.h"
#include "forms/TreeView.h"
#include "forms/Twips.h"
#include "support/ProjectVersion.h"
#include "support/StatusWindow.h"
#include "support/ToolTips.h"

#include <QTest>
#include <sqlite3.h>

namespace {

using app::exporting::ExportCertified;
using app::exporting::ExportRunArgs;
using app::exporting::ExportSelection;

// Tests queue their answers to dialogs on the presenter first and then call the run, because the
// dialogs open inside that call and nobody is there to answer them later.
class ExportRunTest : public rwtest::StatusTest {
  protected:
    // The base class sets up first. The export folder lies in a temporary directory, so what
    // exportFiles() lists comes from this test alone. The cancel flag is reset because it is
    // reached through a function and not held by the fixture, so a test in which the signer
    // cancels could leave it set for the next one.
    void SetUp() override {
        StatusTest::SetUp();
        ASSERT_TRUE(base.isValid());
        QDir(base.path()).mkdir("Export");
        auto& p = program();
        p.LogonUserGroup = 3;
        p.ReportYear = 2004;
        p.ReportPeriod = 2;
        p.CountyID = 98;
        p.DistrictID = 98765;
        p.BasePath = base.path().toStdString();
        p.Username = "Pat Quill";
        p.UserPhone = "9165550100";
        gp = rwtest::leaRecord(0);
        gp.LogonUserGroup = 3;
        gp.PeriodText = "P-2";
        gp.DistrictName = "Larchmere Unified School District";
        app::QuestionsCancelled() = false;
    }
    // A status row of district 98765 for P-2 of 2004.
    void status(int form, const std::string& records, const std::string& editCheck) {
        // The count goes into the statement as bare SQL and the edit check as quoted text. Errors
        // are fixed at 0 and the last change at 10:00:00, so a test makes a row exportable or not
        // through the count and the check time alone: 10:00:00 passes, 09:59:59 does not.
        exec("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
             "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, "
             "LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE) VALUES (2004, 2, 98, 98765, 0, " +
             std::to_string(form) + ", 11, " + records + ", 0, '2004-10-01 10:00:00', '" +
             editCheck + "')");
    }
    // The district and its attendance forms selected, as Start hands them to the run.
    ExportRunArgs selectDistrictAttendance(ExportSelection& sel) {
        // The trees are loaded before their nodes are looked up by key, and the arguments are
        // taken last, since they describe the selection as it stands at that moment.
        sel.load();
        sel.leaTree().changeStatus(sel.leaTree().find("District(s)"));
        sel.programTree().changeStatus(sel.programTree().find("District-Attendance"));
        return sel.startArgs(false);
    }
    // Picks an option before pressing OK. The cast is to a reference, so a different form opening
    // at this point throws instead of being answered by mistake.
    void answerQuestions() {
        presenter.answerModal([](forms::Form& f) {
            auto& q = dynamic_cast<app::frmQuestions&>(f);
            q.option("Option4")->setValue(true);
            q.cmdOK->click();
        });
    }
    // The window's text reaches the member shown only when the window opens during the run, so
    // read it after the run has returned.
    void closeStatus() { rwtest::answerStatusWindow(presenter, shown); }
    // Hidden files are listed too, because the marks of unfinished exports have names that begin
    // with a dot and a leftover one must fail the comparison.
    QStringList exportFiles() {
        return QDir(base.path() + "/Export").entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir base;
    app::clsGlobalParam gp;
    rwtest::TestPresenter presenter;
    std::string shown;
};

// Three rows are selected and one qualifies. The test follows that one through the log, the
// stamps, the contents row and the sealed file, and checks that the other two are reported but
// left unstamped.
TEST_F(ExportRunTest, ExportsTheExportablePairAndStampsItOnceTheFileExists) {
    status(21, "3", "2004-10-01 10:00:00");  // edit check at the moment of the change
    status(22, "0", "2004-10-01 10:00:00");
    status(25, "2", "2004-10-01 09:59:59");  // edit check one second before the change
    ExportSelection sel(gp);
    const ExportRunArgs args = selectDistrictAttendance(sel);
    // The arguments name the selected forms whether or not their rows qualify; the run itself
    // sorts out 22 and 25.
    ASSERT_EQ(args.formNos, "(21,22,25)");
    answerQuestions();
    closeStatus();
    // The record's commit changes how the shared connection keeps pages and takes its log in,
    // for that commit only.
    sqlite3* shared = app::adoUtils().Conn()->handle();
    auto setting = [&](const char* pragma) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(shared, pragma, -1, &st, nullptr), SQLITE_OK);
        const int value = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return value;
    };
    // Read before the run and compared after it, so the test depends on no particular default
    // values.
    const std::vector<int> settings{setting("PRAGMA main.cache_size"),
                                    setting("PRAGMA main.wal_autocheckpoint")};

    const auto result = ExportCertified(sel, args);

    EXPECT_EQ((std::vector<int>{setting("PRAGMA main.cache_size"),
                                setting("PRAGMA main.wal_autocheckpoint")}),
              settings);
    ASSERT_FALSE(result.fileName.empty());
    // Only the start of the name is compared, through period 2, county 98 and district 98765,
    // because the rest holds the time of the run. rfind with position 0 returns 0 only for a match
    // at the very start.
    EXPECT_EQ(result.fileName.rfind("RollwerkV" + rwtest::exportNameVersion() + "_2_98_98765_", 0),
              0u)
        << result.fileName;
    EXPECT_EQ(exportFiles(), QStringList{QString::fromStdString(result.fileName)});
    std::string plain = result.log;  // the window shows lines, not their CR LF ends
    std::erase(plain, '\r');
    EXPECT_EQ(shown, plain);
    const std::string lead = "\t\tLEA: 98765\t\t";
    // Form 22 has a row with a count of 0 and gets the same edit check line as form 25 with its
    // outdated check. The line about no records to export belongs to a form without a status row,
    // as the test of refused runs shows.
    for (const std::string& line :
         {"Certified Data FileName: " + program().ExportPath() + result.fileName + "\r\n\r\n" +
              "Export Group: School District Attendance\r\n" + lead +
              "-- Number of Records Exported = 3\r\n",
          "Export Group: Basic Aid Choice Attendance\r\n" + lead +
              "-- Export Failed due to Error(s) in Edit Check.\r\n",
          "Export Group: Supplemental Attendance\r\n" + lead +
              "-- Export Failed due to Error(s) in Edit Check.\r\n"})
        EXPECT_NE(result.log.find(line), std::string::npos) << line << "\n---\n" << result.log;
    EXPECT_EQ(result.log.rfind("Export Date & Time: ", 0), 0u);

    // Stamped: the exported pair only, with the file's contents row.
    EXPECT_EQ(count("LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE IS NOT NULL"), 1);
    // With the total of one above, this shows that the single stamp is on form 21 and that 22 and
    // 25 have none.
    EXPECT_EQ(count("LEA_FORMS_STATUS WHERE FORM_NO = 21 AND LAST_EXPORT_DATE IS NOT NULL"), 1);
    // The contact is the user name set on the program in SetUp.
    EXPECT_EQ(count("EXPORT_FILE_INFO WHERE form_group_name = 'ATT_SD' AND SCHOOL_DISTRICT_ID = "
                    "98765 AND CONTACT = 'Pat Quill'"),
              1);
    EXPECT_EQ(count("VemoLeaNotes WHERE SCHOOL_DISTRICT_ID = 98765"), 1);

    // The file opens and lists the same pair; the signer's answers travel with it.
    auto opened = exchange::OpenSealed(program().ExportPath() + result.fileName, "KWZ");
    // The contents table inside the file must agree with the working database: one group, ATT_SD,
    // and no trace of the forms that failed.
    EXPECT_EQ(rwtest::column(opened.path(), "SELECT form_group_name FROM EXPORT_FILE_INFO"),
              std::vector<std::string>{"ATT_SD"});
    EXPECT_EQ(rwtest::scalar(opened.path(), "SELECT COUNT(*) FROM VemoLeaNotes"), "1");
}

// A status row whose figures or dates are stored in another form than the program writes them
// (dates as day numbers, a count with a fraction) is judged on the values the data layer reads.
TEST_F(ExportRunTest, StatusRowsStoredInAnotherFormAreJudgedOnTheValuesTheDataLayerReads) {
    // The values go into the statement unquoted, so the caller chooses how each is stored: 38261.5
    // as a number, a date in its own quotes as text.
    auto stored = [&](int form, const char* records, const char* modified, const char* checked) {
        exec(
            "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, "
            "LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE) VALUES (2004, 2, 98, 98765, 0, " +
            std::to_string(form) + ", 11, " + records + ", 0, " + modified + ", " + checked + ")");
    };
    // 1 Oct 2004 at noon is day 38261.5; the edit check half a day after it, or a day before.
    stored(21, "3", "38261.5", "38262.0");
    // The log below reports this count as 2. Reading it with halves rounded up would give 3, and
    // comparing the stored value directly would not show which number the data layer yields.
    stored(22, "2.5", "'2004-10-01 10:00:00'", "'2004-10-01 10:00:00'");
    // The check, 38260.5, is exactly one day before the change, 38261.5, so this row has to fail
    // although both dates are stored as numbers.
    stored(25, "2", "38261.5", "38260.5");
    ExportSelection sel(gp);
    const ExportRunArgs args = selectDistrictAttendance(sel);
    answerQuestions();
    closeStatus();

    const auto result = ExportCertified(sel, args);

    ASSERT_FALSE(result.fileName.empty());
    const std::string lead = "\t\tLEA: 98765\t\t";
    for (const std::string& line : {"Export Group: School District Attendance\r\n" + lead +
                                        "-- Number of Records Exported = 3\r\n",
                                    "Export Group: Basic Aid Choice Attendance\r\n" + lead +
                                        "-- Number of Records Exported = 2\r\n",
                                    "Export Group: Supplemental Attendance\r\n" + lead +
                                        "-- Export Failed due to Error(s) in Edit Check.\r\n"})
        EXPECT_NE(result.log.find(line), std::string::npos) << line << "\n---\n" << result.log;
    // Forms 21 and 22 are stamped; 25 is not.
    EXPECT_EQ(count("LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE IS NOT NULL"), 2);
}

// The failure comes at the stamp, when the file has already been written. The run must then take
// back both the file and its contents row, or the folder would hold an export that the database
// knows nothing of.
TEST_F(ExportRunTest, ARefusedStampLeavesNeitherFileNorStamp) {
    status(21, "3", "2004-10-01 10:00:00");
    // The trigger fires only for updates that name LAST_EXPORT_DATE, so the inserted status row
    // and the reads before the stamp are untouched. RAISE(ABORT) fails the statement with the text
    // "refused", which the message's detail must pass on.
    rawSql("CREATE TRIGGER refuse BEFORE UPDATE OF LAST_EXPORT_DATE ON LEA_FORMS_STATUS "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ExportSelection sel(gp);
    const ExportRunArgs args = selectDistrictAttendance(sel);
    answerQuestions();
    // A message box is answered here and no status window is queued, because a failed run ends
    // with the message.
    presenter.answerMsgBox(forms::vbOK);

    const auto result = ExportCertified(sel, args);

    EXPECT_TRUE(result.fileName.empty());
    EXPECT_TRUE(exportFiles().isEmpty()) << exportFiles().join(",").toStdString();
    EXPECT_EQ(count("LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE IS NOT NULL"), 0);
    // The contents row must be gone as well, which shows that it and the stamps are kept or
    // dropped together.
    EXPECT_EQ(count("EXPORT_FILE_INFO"), 0);
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_EQ(presenter.messages().size(), 1u);
    EXPECT_NE(presenter.messages()[0].find("was removed. Nothing was exported.\r\nThe database "
                                           "refused the change."),
              std::string::npos)
        << presenter.messages()[0];
    // The message itself stays in plain words; SQLite's own text and the failed statement appear
    // only in the detail.
    EXPECT_TRUE(presenter.last().detail.startsWith("refused\nStatement: UPDATE"))
        << presenter.last().detail.toStdString();
}

// The disk fills up under the temporary file, before anything reaches the export folder. Both
// cases must end with the same message and leave the temporary folder, the export folder and the
// database as they were.
TEST_F(ExportRunTest, AFullDiskUnderTheFileIsNamedWithItsReasonAndLeavesNothing) {
    status(21, "3", "2004-10-01 10:00:00");
    // A folder of the test's own lets the limit apply to it alone and lets the test demand that it
    // is completely empty afterwards.
    const std::string tmp = base.filePath("tmp").toStdString();
    QDir().mkpath(QString::fromStdString(tmp));
    const char* old = std::getenv("TMPDIR");
    // The value is copied before setenv, which may invalidate the pointer that getenv returned.
    // After that the pointer only tells whether the variable was set at all.
    const std::string previous = old ? old : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    const struct {
        const char* name;
        // 0 fails at the first write; 40 * 1024 = 40960 lets the file begin and fails it while
        // rows are going in.
        size_t allowed;
    } cases[] = {
        {"full before the file's first page", 0},
        {"full while the rows are written", 40 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExportSelection sel(gp);
        const ExportRunArgs args = selectDistrictAttendance(sel);
        answerQuestions();
        presenter.answerMsgBox(forms::vbOK);
        // Declared outside the inner block so that the limit ends with that block and the checks
        // below run without it.
        app::exporting::ExportRunResult result;
        {
            exporttest::FullDisk full(tmp, c.allowed);
            result = ExportCertified(sel, args);
        }
        EXPECT_TRUE(result.fileName.empty());
        ASSERT_FALSE(presenter.messages().empty());
        // The presenter keeps the messages of both cases, so the last one belongs to the current
        // case.
        EXPECT_EQ(presenter.messages().back(),
                  "The certified export file could not be written in the temporary folder " + tmp +
                      ": the disk is full. Nothing was exported.");
        // Unlike the refused stamp, a full disk is not reported as a database error.
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(exportFiles().isEmpty()) << exportFiles().join(",").toStdString();
        EXPECT_TRUE(QDir(QString::fromStdString(tmp))
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                        .isEmpty());
        EXPECT_EQ(count("LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE IS NOT NULL"), 0);
        EXPECT_EQ(count("EXPORT_FILE_INFO"), 0);
    }
    // A variable that was not set is removed again, since an empty value is not the same as none
    // for later tests in this process.
    if (old) {
        setenv("TMPDIR", previous.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    // No queued answer is left over, so the questions and the message box did appear in both
    // cases.
    EXPECT_EQ(presenter.pending(), 0u);
}

// A mark is a small hidden file beside the exports that names a file whose stamps may be missing.
// Settling compares the mark's stamp with the database to decide whether the export stays.
TEST_F(ExportRunTest, AtStartAnExportFileWithoutItsStampsIsRemovedAndNamedAndARecordedOneStays) {
    status(21, "3", "2004-10-01 10:00:00");
    ExportSelection sel(gp);
    const ExportRunArgs args = selectDistrictAttendance(sel);
    answerQuestions();
    closeStatus();
    const auto result = ExportCertified(sel, args);
    ASSERT_FALSE(result.fileName.empty());
    // The list includes hidden files, so a finished run must have removed its own mark.
    EXPECT_EQ(exportFiles(), QStringList{QString::fromStdString(result.fileName)})
        << "the run left its mark behind";

    const std::string folder = program().ExportPath();
    const std::string recorded = folder + result.fileName;
    // Read back from the database as stored, so that the first mark carries exactly the stamp that
    // the finished run recorded.
    const std::string stamp = rwtest::scalar(
        db.databasePath(), "SELECT LAST_EXPORT_DATE FROM LEA_FORMS_STATUS WHERE FORM_NO = 21");
    const std::string unrecorded = folder + "RollwerkV4_05_2_98_98765_Jan_05_2005_14_03_22";
    { std::ofstream(unrecorded) << "sealed"; }
    // Marks as runs killed after the rename leave them: one whose stamps went in, one whose did
    // not, and one killed before its file got the name.
    const std::vector<files::Leftovers::Unrecorded> marks = {
        {folder + ".a.unrecorded", recorded, stamp, ""},
        {folder + ".b.unrecorded", unrecorded, "2005-01-05 14:03:22", ""},
        {folder + ".c.unrecorded", folder + "RollwerkV4_05_2_98_98765_Jan_05_2005_15_00_00",
         "2005-01-05 15:00:00", ""},
    };
    // Each temporary stream closes at the end of its statement, so the marks are on disk before
    // the settling starts.
    for (const auto& m : marks) std::ofstream(m.mark) << m.stamp << "\n";

    // The first mark's stamp is in the database, so its file stays. The second's is not, so its
    // file is removed and named. The third points to a file that does not exist, so there is
    // nothing to remove or report.
    const std::string log = app::exporting::SettleUnrecordedExports(marks);

    // The whole text is compared, which also proves that the first and third marks add no lines.
    EXPECT_EQ(log, "The certified export file " + unrecorded +
                       " was written, but the program ended before the export was recorded in "
                       "the database. The file was removed: export the data again.\r\n\r\n");
    // The recorded export alone is left: the other file and all three marks are gone.
    EXPECT_EQ(exportFiles(), QStringList{QString::fromStdString(result.fileName)});
}

// The three parts share one database and run in order, each undoing or adding to what the one
// before set up. The checks at the end cover them together.
TEST_F(ExportRunTest, NothingIsWrittenWhenRefusedOrCancelledOrNothingExports) {
    // Corrected LEA outside correction mode.
    exec("UPDATE QVN_LEAS SET PY_LEA_CORRECTED = 'Yes' WHERE SCHOOL_DISTRICT_ID = 98765");
    // This row would be exported on its own merits, so the refusal in the first part can only come
    // from the corrected LEA.
    status(21, "3", "2004-10-01 10:00:00");
    {
        ExportSelection sel(gp);
        const ExportRunArgs args = selectDistrictAttendance(sel);
        presenter.answerMsgBox(forms::vbOK);
        EXPECT_TRUE(ExportCertified(sel, args).refused);
        EXPECT_EQ(presenter.messages(), std::vector<std::string>{
                                            "LEA(s) have corrected programs. Cannot export in this mode"});
    }
    // Without this the second part would stop at the same refusal and never reach the signer's
    // questions.
    exec("UPDATE QVN_LEAS SET PY_LEA_CORRECTED = 'No'");
    // The signer cancels.
    {
        ExportSelection sel(gp);
        const ExportRunArgs args = selectDistrictAttendance(sel);
        presenter.answerModal(
            [](forms::Form& f) { dynamic_cast<app::frmQuestions&>(f).cmdCancel->click(); });
        EXPECT_TRUE(ExportCertified(sel, args).refused);
    }
    // Nothing exportable: the log without a file name, no questions.
    exec("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 2");
    {
        ExportSelection sel(gp);
        const ExportRunArgs args = selectDistrictAttendance(sel);
        // No answer to the questions is queued, because a run with nothing to export must go
        // straight to the status window.
        closeStatus();
        const auto result = ExportCertified(sel, args);
        EXPECT_EQ(result.log.find("Certified Data FileName"), std::string::npos);
        // Form 21 has a row, now with 2 errors, and gets this line. The other selected forms have
        // no status row at all and get the one checked next.
        EXPECT_NE(result.log.find("-- Export Failed due to Error(s) in Edit Check."), std::string::npos);
        EXPECT_NE(result.log.find("\t\tLEA: 98765\t\t-- No Records to Export.\r\n"), std::string::npos);
    }
    EXPECT_TRUE(exportFiles().isEmpty());
    EXPECT_EQ(count("LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE IS NOT NULL"), 0);
    // The cancelled questions must not have stored any answers either.
    EXPECT_EQ(count("VemoLeaNotes"), 0);
    EXPECT_EQ(presenter.pending(), 0u);
}

}  // namespace

namespace {

using app::exporting::frmExport;

// Drives the same run through its window. Selections are made on the tree nodes as a user makes
// them, so the rules by which checks spread between parents and children are tested along with the
// run.
class ExportWindowTest : public ExportRunTest {
  protected:
    // ASSERT_NE needs a function that returns nothing, and it leaves only this helper: the calling
    // test goes on after a missing key.
    static void check(forms::TreeView* view, const char* key, Qt::CheckState state = Qt::Checked) {
        forms::TreeNode* node = view->Node(key);
        ASSERT_NE(node, nullptr) << key;
        node->setCheckState(0, state);  // what a click on the node's check box does
    }
    // The key must exist, as the node is used without a check.
    static Qt::CheckState stateOf(forms::TreeView* view, const char* key) {
        return view->Node(key)->checkState(0);
    }
    // For a Start that ends in a message box. The answer is queued first because the click does
    // not return until the box is closed.
    void start(frmExport& form, const std::string& expected) {
        presenter.answerMsgBox(forms::vbOK);
        form.cmdStart->click();
        EXPECT_EQ(presenter.messages().back(), expected);
    }
};

// Goes through the refusals in the order Start makes them: no LEA, then no program, then a choice
// of both that do not fit together. Only then comes a selection that exports.
TEST_F(ExportWindowTest, StartChecksTheSelectionThenExportsThroughTheQuestions) {
    status(21, "3", "2004-10-01 10:00:00");
    frmExport form(gp, false, false);
    form.Load();
    EXPECT_EQ(form.Caption(), "Export Certified");
    EXPECT_EQ(stateOf(form.tvwLEA, "root"), Qt::Unchecked);
    start(form, "Select one or more LEA(s) and try again");

    check(form.tvwLEA, "District(s)");
    // Checking the group carries down to its district, while the root shows a partial check
    // because other groups are still unchecked.
    EXPECT_EQ(stateOf(form.tvwLEA, "002:District(s):Larchmere Unified School District"), Qt::Checked);
    EXPECT_EQ(stateOf(form.tvwLEA, "root"), Qt::PartiallyChecked);
    start(form, "Select one or more program(s) and try again");

    // Charter programs with only a district selected leave no form that fits an LEA.
    check(form.tvwProgram, "Charter");
    start(form, "Make proper selections and try again");
    // Cleared again so that the run below has the district attendance forms as its only programs.
    check(form.tvwProgram, "Charter", Qt::Unchecked);
    EXPECT_EQ(stateOf(form.tvwProgram, "Charter"), Qt::Unchecked);

    check(form.tvwProgram, "District-Attendance");
    answerQuestions();
    closeStatus();
    form.cmdStart->click();
    EXPECT_EQ(exportFiles().size(), 1);
    EXPECT_EQ(count("LEA_FORMS_STATUS WHERE LAST_EXPORT_DATE IS NOT NULL"), 1);
    // The window must accept input again once the run is over.
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(presenter.pending(), 0u);
}

TEST_F(ExportWindowTest, ASpaceTogglesTheCurrentNodeAsAClickAndEscCancels) {
    frmExport form(gp, false, false);
    form.Show();
    // Key events and focus need an active window, so the test waits for it before sending them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The keyboard's current node, as Tab or an arrow leaves it: not selected.
    forms::TreeNode* district = form.tvwLEA->Node("District(s)");
    form.tvwLEA->setFocus(Qt::TabFocusReason);
    // NoUpdate moves the current node without selecting it, which is the state the assertion after
    // it confirms. Space must therefore work on the current node, not the selected one.
    form.tvwLEA->setCurrentItem(district, 0, QItemSelectionModel::NoUpdate);
    ASSERT_EQ(form.tvwLEA->SelectedItem(), nullptr);
    // A Qt item view normally answers a typed letter by jumping to an item that starts with it,
    // and the next Space would then toggle the wrong node.
    QTest::keyClick(form.tvwLEA, Qt::Key_C);  // typing never moves it
    EXPECT_EQ(form.tvwLEA->currentItem(), district);
    EXPECT_EQ(stateOf(form.tvwLEA, "District(s)"), Qt::Unchecked);
    QTest::keyClick(form.tvwLEA, Qt::Key_Space);
    EXPECT_EQ(stateOf(form.tvwLEA, "District(s)"), Qt::Checked);
    // The selection behind the window must change with the check box, since the run reads the
    // selection and not the view.
    EXPECT_EQ(form.selection().leaTree().state("root"), app::exporting::Check::Some);
    QTest::keyClick(form.tvwLEA, Qt::Key_Space);
    EXPECT_EQ(stateOf(form.tvwLEA, "002:District(s):Larchmere Unified School District"),
              Qt::Unchecked);
    // Esc must unload the form, not merely hide it.
    QTest::keyClick(form.tvwLEA, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Loaded());
}

// The program tree names forms 43 and 45 whole (they differ only at the end), the window opens as
// wide as the names need within the screen, a name that runs past a tree's edge shows whole as
// its tool tip and one shown whole has none, and the trees share a wider window.
TEST_F(ExportWindowTest, TheTreesShowWholeNamesAndWidenWithTheWindow) {
    frmExport form(gp, false, false);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    forms::TreeView* tree = form.tvwProgram;
    // Expanded first so that the names in the lower levels count towards the width the column
    // needs.
    tree->expandAll();
    QStringList blockGrant;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0).startsWith("Charter School Block Grant Attendance"))
            blockGrant << (*it)->text(0);
    ASSERT_EQ(blockGrant.size(), 2);
    EXPECT_NE(blockGrant[0], blockGrant[1]);

    // Whole in its column; shown whole, or as wide as the screen lets the window be.
    const int need = static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0);
    // The width settles through the event loop, so it is polled instead of read once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree->header()->sectionSize(0) >= need; }));
    const int screen = form.screen()->availableGeometry().width();
    EXPECT_TRUE(tree->viewport()->width() >= need || form.frameGeometry().width() >= screen - 1)
        << "a tree of " << tree->viewport()->width() << " px for names of " << need
        << " px in a window of " << form.frameGeometry().width() << " px";

    // value(0) gives a null pointer for an empty result, which the next assertion reports instead
    // of a crash.
    QTreeWidgetItem* longest =
        tree->findItems(blockGrant.last(), Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(longest, nullptr);
    // 9360 twips are 6.5 inches, or 624 pixels at 96 dpi.
    form.Move(form.Left(), form.Top(), 9360,
              form.Height());  // as designed: narrower than the names
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->viewport()->width() < need; }));
    EXPECT_EQ(rwtest::toolTipAt(*tree, tree->indexFromItem(longest)), longest->text(0));
    EXPECT_EQ(rwtest::toolTipAt(*tree, tree->indexFromItem(tree->topLevelItem(0))), "");

    // A wider window: both trees wider by half of it, the buttons at its bottom right.
    const int before = tree->width(), lea = form.tvwLEA->width();
    // The window grows by 3000 twips and each tree should take 1500 of them, 100 pixels at 96 dpi.
    // The checks allow 2 pixels for rounding.
    form.Move(form.Left(), form.Top(), 9360 + 3000, form.Height() + 1500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->width() > before; }));
    EXPECT_NEAR(tree->width() - before, forms::twipsToPixels(1500), 2);
    EXPECT_NEAR(form.tvwLEA->width() - lea, forms::twipsToPixels(1500), 2);
    EXPECT_GT(tree->viewport()->height(), 0);
    const QWidget* area = form.Cancel->parentWidget();
    // In Qt right() is the left edge plus the width minus 1, so even an exact margin comes out one
    // pixel larger here; the tolerance covers that too.
    EXPECT_NEAR(area->width() - form.Cancel->geometry().right(), forms::twipsToPixels(225), 2);
    EXPECT_NEAR(form.tvwLEA->geometry().bottom() + forms::twipsToPixels(105),
                form.cmdStart->geometry().top(), 2);
}

}  // namespace
