// The certification commands chosen from the main window's menu after a logon.

#include <QTemporaryDir>

#include "WindowsFixture.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmStatus.h"
#include "forms/Buttons.h"
#include "forms/LogView.h"
#include "forms/Menu.h"
#include "report/DataReport.h"
#include "support/StatusWindow.h"

namespace {

using app::frmMain;

// Runs the certification command through the real main window, with the printouts going to a
// temporary folder and the layouts read from the source tree. Both folders are settings shared by
// the whole process, so TearDown clears them before the next test. The test first triggers the two
// refusals, then a run that prints.
class CertificationCommands : public shelltest::WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        ASSERT_TRUE(printouts_.isValid());
        report::setPrintoutFolder(printouts_.path());
        report::setLayoutFolder(RW_SOURCE_DIR "/app/print/reports");
    }
    void TearDown() override {
        report::setPrintoutFolder(QString());
        report::setLayoutFolder(QString());
        WindowsTest::TearDown();
    }
    QTemporaryDir printouts_;
};

TEST_F(CertificationCommands, TheLetterRunWantsMarkedLeasAndProgramsAndShowsItsLog) {
    logOnAs("Dana Whitfield");
    frmMain& main = frmMain::Instance();
    // After these two clicks no LEA and no program is marked. The command checks the LEAs first,
    // so their message comes before the one about programs.
    main.cmdSelection_Click(1);
    main.cmdSelection_Click(3);
    presenter_.answerMsgBox(forms::vbOK);
    main.mnu("mnuNew_Certification").trigger();
    EXPECT_EQ(presenter_.messages().back(), "Select one or more LEA(s) and try again");
    main.cmdSelection_Click(2);
    presenter_.answerMsgBox(forms::vbOK);
    main.mnu("mnuNew_Certification").trigger();
    EXPECT_EQ(presenter_.messages().back(), "Select one or more program(s) and try again");

    const app::clsGlobalParam& g = app::globalParam();
    // The rows must carry the year and period that the logon set, or the run would not find them.
    const std::string key = std::to_string(g.ReportYear) + ", " + std::to_string(g.ReportPeriod);
    // Clears the way for the row inserted next, so that form 21 has one status for the district,
    // with no errors and an export later than its check.
    exec("DELETE FROM LEA_FORMS_STATUS WHERE SCHOOL_DISTRICT_ID = 98765 AND FORM_NO = 21");
    exec(
        "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, FORM_NO, NUM_RECORD, NUM_ERROR, LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE, "
        "LAST_EXPORT_DATE) VALUES (" +
        key + ", 98, 98765, 0, 21, 2, 0, #1/10/2005#, #1/10/2005#, #1/11/2005#)");
    exec(
        "INSERT INTO EXPORT_FILE_INFO (form_group_name, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
        "SCHOOL_DISTRICT_ID, SCHOOL_ID, CERTIFICATE, CONTACT) VALUES ('ATT_SD', " +
        key + ", 98, 98765, 0, 255, 'Dana Whitfield')");
    main.cmdSelection_Click(0);
    std::string log;
    // This has to be set up before the trigger, because the run fills log when its status window
    // opens.
    rwtest::answerStatusWindow(presenter_, log);
    main.mnu("mnuNew_Certification").trigger();
    // The status window shows the log's lines.
    std::erase(log, '\r');
    EXPECT_NE(log.find("Certification Group: School District Attendance\n\n"
                       "\tLEA: 98765 - Certification Letter Generated"),
              std::string::npos)
        << log;
    // The two other marked screens have no records: their letters are not printed.
    EXPECT_TRUE(log.ends_with("\nPrint Operation Ended: 2 report(s) not printed.")) << log;
    // The main window must be usable again once the run is over.
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(QDir(printouts_.path()).entryList({"rptCertPage*.pdf"}, QDir::Files).size(), 1);
}

}  // namespace
