// The ADA allocation dialog of the county office charter block grant screen: its sixty lines
// bound to the table's columns, the focus chain through them, and form 49's status row after
// saves and deletes (the certificate number over the block grant and allocation rows, their
// count and the time; the error counts and the check date as the block grant's check left them).

#include <QSignalSpy>

#include "ResidenceFixture.h"
#include "app/screens/coe_residence/ResidencePages.h"
#include "app/screens/coe_residence/ResidenceScreens.h"
#include "app/screens/common/ResidenceHeader.h"
#include "app/status/CertificateNumber.h"
#include "app/status/StatusFlags.h"
#include "app/status/ctlTabCombo.h"
#include "forms/Menu.h"
#include "support/OwnConnection.h"

namespace {

using coetest::kCharter;
using coetest::kOffice;

constexpr const char* kLea =
    "FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 10980 AND "
    "SCHOOL_ID = 9801003";

class AllocationDialog : public coetest::ResidenceTest {
  protected:
    void SetUp() override {
        ResidenceTest::SetUp();
        // The saved block grant row, and form 49's status row as its edit check left it.
        execute(
            "INSERT INTO AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, KindergartenElementary, CERT_KEY) VALUES (2004, 2, 98, 10980, "
            "9801003, 40, 123456)");
    }
    void addStatusRow() {
        execute(
            "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, "
            "NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, "
            "PY_REASON_CODE, PY_FORMS_CORRECTED) VALUES (2004, 2, 98, 10980, 9801003, 49, "
            "777, 1, 2, 1, '2005-01-10 08:00:00', '2005-01-09 08:00:00', 0, 'No')");
    }
    void addStoredRow(int32_t residence, double kinder) {
        execute(
            "INSERT INTO AttCsBgCoeAda (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, "
            "KindergartenElementary, CERT_KEY) VALUES (2004, 2, 98, 10980, 9801003, 98, " +
            std::to_string(residence) + ", " + std::to_string(kinder) + ", " +
            std::to_string(1000 + residence) + ")");
    }

    // The block grant screen's context: its record still holds the counts it opened with.
    app::frmAttCoeBgADA& openDialog() {
        app::ScreenContext c = context(49, "ATTCSBGCOE");
        c.param.NumError = 7;
        c.param.NumWarning = 8;
        c.correctionMode = true;
        c = app::allocationContext(std::move(c), {2004, 2, 98, kOffice, kCharter});
        return open<app::frmAttCoeBgADA>(std::move(c), "AttCsBgCoeAda");
    }
    app::ctlAttCoeBgADA_1& page() {
        return *static_cast<app::frmAttCoeBgADA&>(*screen_).ctlAttCoeBgADA_11();
    }

    // Form 49's number as the certificate routine makes it from the stored rows.
    std::string expectedNumber() {
        app::clsGlobalParam gp = context(49, "ATTCSBGCOE", kOffice, kCharter).param;
        auto rows = rwtest::readRows(db_.connectionString(),
                                     "SELECT * FROM AttCsBgCoeAda WHERE " + std::string(kLea));
        return std::to_string(app::getAttCsBgCoeGroupCertKey(gp, rows, false));
    }
    std::string form49(const char* columns) { return status(49, columns, kOffice, kCharter); }
};

TEST_F(AllocationDialog, SixtyLinesBoundToTheTablesColumnsInLineOrder) {
    std::vector<std::string> columns;
    for (auto rs = query("SELECT name FROM pragma_table_info('AttCsBgCoeAda')"); !rs->IsEOF();
         rs->MoveNext()) {
        columns.push_back(vb::CStr(rs->Value("name")));
    }
    // The keys and the names first, the certification key last.
    ASSERT_EQ(columns.size(), 70u);
    const std::vector<std::string> ada(columns.begin() + 9, columns.end() - 1);

    app::ctlAttCoeBgADA_1 built;
    std::vector<std::string> shown;
    for (const QString& c : built.Columns()) shown.push_back(c.toStdString());
    EXPECT_EQ(shown, ada);

    struct Line {
        const char* column;
        const char* caption;
        const char* tip;
        int top;
    } lines[] = {
        {"KindergartenElementary", "Total Kindergarten", "Total Kindergarten:", 1320},
        {"KClassRoomADAElem", "Classroom-based ADA included in line A-1",
         "Classroom-based ADA included in Line A-1:", 1680},
        {"G9to12ClassRoomADAHigh", "Classroom-based ADA included in line A-9",
         "Classroom-based ADA included in line A-9", 4560},
        {"AdaKExYrSdc", "Total Kindergarten", "Total Kindergarten:", 5280},
        {"ClassAdaKExYrSdc", "Classroom-based ADA included in line A-11",
         "Classroom-based ADA included in Line A-11:", 5640},
        {"Ada9to12ExYrSdc", "Total Grades 9 - 12", "Total Grades 9 - 12:", 8160},
        {"ClassAdaKExYrSpEd56366", "Classroom-based ADA included in line A21",
         "Classroom-based ADA included in line A21", 9960},
        {"Ada1to3ExYrSpEd56836", "Total Grades 1 - 3", "Total Grades 1 - 3", 14640},
        {"ClassAdaKNps", "Classroom-based ADA included in line A-51",
         "Classroom-based ADA included in line A-51", 22440},
        {"ClassAda9to12Nps", "Classroom-based ADA included in line A-59",
         "Classroom-based ADA included in line A-59", 25320},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.column);
        forms::NumBox* box = built.Box(l.column);
        ASSERT_NE(box, nullptr);
        // A screen reader hears the line's caption in the box's name (with its line label).
        EXPECT_NE(box->accessibleName().toStdString().find(l.caption), std::string::npos)
            << box->accessibleName().toStdString();
        EXPECT_EQ(box->ToolTipText().toStdString(), l.tip);
        EXPECT_EQ(box->Top(), l.top);
        EXPECT_TRUE(box->isEnabled());
    }
}

TEST_F(AllocationDialog, TabRunsThroughTheLinesAndFromTheLastOnToTheTabStrip) {
    addStoredRow(98711, 1);
    app::frmAttCoeBgADA& dialog = openDialog();
    app::ctlAttCoeBgADA_1& p = page();
    const std::pair<const char*, const char*> steps[] = {
        {"G9to12ClassRoomADAHigh", "AdaKExYrSdc"},
        {"ClassAda9to12ExYrSdc", "AdaKExYrSpEd56366"},
        {"Ada9to12Nps", "ClassAda9to12Nps"},
    };
    for (const auto& [from, to] : steps) {
        p.Box(from)->SetFocus();
        QTest::keyClick(p.Box(from), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), p.Box(to)) << from;
    }
    // A-60 passes each sentinel once; the one tab is chosen again and the focus rests on A-1.
    QSignalSpy entered(&p, &forms::entry::EntryPage::OnEnter);
    QSignalSpy reachedEnd(&p, &forms::entry::EntryPage::OnReachEnd);
    QTest::keyClick(p.Box("ClassAda9to12Nps"), Qt::Key_Tab);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(reachedEnd.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), p.Box("KindergartenElementary"));
    EXPECT_EQ(dialog.ctlTabCombo1->CurrentIndex(), 1);
    EXPECT_TRUE(p.isVisible());
}

TEST_F(AllocationDialog, EveryButtonOfTheBottomRowLiesWholeInsideTheDialog) {
    // The dialog is narrower than the other entry windows; the row of record and window buttons
    // centred in it must still show every button whole.
    addStoredRow(98711, 1);
    app::frmAttCoeBgADA& dialog = openDialog();
    QApplication::processEvents();
    const app::RecordNavigator& n = dialog.navigator();
    for (QWidget* b : std::initializer_list<QWidget*>{
             n.cmdMoveFirst, n.cmdMovePrevious, n.cmdMoveNext, n.cmdMoveLast, n.cmdAddNew,
             dialog.cmdRecalculate, dialog.cmdDelete, dialog.cmdCancel, dialog.cmdClose}) {
        if (!b->isVisibleTo(&dialog)) continue;
        const QPoint at = b->mapTo(&dialog, QPoint(0, 0));
        EXPECT_GE(at.x(), 0) << b->objectName().toStdString();
        EXPECT_LE(at.x() + b->width(), dialog.width()) << b->objectName().toStdString();
    }
    // Widened to fit the row, not beyond the other entry windows.
    EXPECT_LE(dialog.width(), 740);
}

TEST_F(AllocationDialog, SaveFoldsBothTablesIntoForm49AndKeepsItsCheck) {
    addStatusRow();
    presenter_.answerMsgBox(forms::vbOK);
    app::frmAttCoeBgADA& dialog = openDialog();
    EXPECT_EQ(presenter_.messages(), std::vector<std::string>{"Click Add New to add a new record"});
    EXPECT_EQ(dialog.Caption(), "ADA Allocation");
    EXPECT_EQ(counter(), " 0 of 0 ");
    EXPECT_FALSE(page().isEnabled());
    // A dialog of the block grant's form: no print, note or check of its own.
    EXPECT_EQ(dialog.Menu("mnuFile"), nullptr);
    EXPECT_EQ(dialog.Menu("mnuNote"), nullptr);
    EXPECT_NE(dialog.Menu("mnuHelp_Help"), nullptr);
    EXPECT_TRUE(dialog.cmdEditCheck->isHidden());
    EXPECT_EQ(dialog.spec().pages.front().helpContext, 35);

    choices_ = {98711};
    dialog.navigator().cmdAddNew->click();
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_EQ(page().header().districtNameText(), "Brackenridge Elementary School District");
    // The focus goes to the first line.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), page().Box("KindergartenElementary"));
    type(page(), "KindergartenElementary", "10.5");
    type(page(), "ClassAda9to12Nps", "2.25");
    dialog.cmdRecalculate->click();

    auto row = query("SELECT * FROM AttCsBgCoeAda WHERE " + std::string(kLea));
    ASSERT_EQ(row->RecordCount(), 1);
    EXPECT_EQ(vb::CLng(row->Value("RES_SCHOOL_DISTRICT_ID")), 98711);
    EXPECT_EQ(vb::CStr(row->Value("Res_County_Name")), "Larchmere County");
    EXPECT_EQ(vb::CStr(row->Value("Res_School_District_Name")),
              "Brackenridge Elementary School District");
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("KindergartenElementary")), 10.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("ClassAda9to12Nps")), 2.25);
    EXPECT_FALSE(row->Value("CERT_KEY").isNull());
    EXPECT_FALSE(dialog.Changed());

    // Number and count over both tables; the block grant's counts and check date stay.
    EXPECT_EQ(form49("CERTIFICATE_NUMBER"), expectedNumber());
    EXPECT_EQ(form49("NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, "
                     "LAST_MODIFIED_DATE > LAST_EDIT_CHECK_DATE"),
              "2|2|1|1/10/2005 8:00:00 AM|1");
    EXPECT_EQ(count("LEA_FORMS_STATUS", "FORM_NO = 49"), 1);

    // A second residence refolds the number.
    choices_ = {98722};
    dialog.navigator().cmdAddNew->click();
    type(page(), "Grades9to12High", "3");
    dialog.cmdRecalculate->click();
    EXPECT_EQ(counter(), "2 of 2");
    EXPECT_EQ(form49("CERTIFICATE_NUMBER"), expectedNumber());
    EXPECT_EQ(form49("NUM_RECORD, NUM_ERROR"), "3|2");
}

TEST_F(AllocationDialog, DeleteRefoldsForm49AndLeavesTheRestOfTheForm) {
    addStatusRow();
    addStoredRow(98711, 1);
    addStoredRow(98722, 2);
    execute(
        "INSERT INTO VEMO_FORM_NOTES (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, FORM_NAME, FORM_NOTE) VALUES (2004, 2, 98, 10980, 9801003, 'ATTCSBGCOE', "
        "'a note')");
    app::frmAttCoeBgADA& dialog = openDialog();
    EXPECT_EQ(counter(), "1 of 2");

    presenter_.answerMsgBox(forms::vbNo);
    dialog.cmdDelete->click();
    EXPECT_EQ(count("AttCsBgCoeAda", kLea), 2);

    presenter_.answerMsgBox(forms::vbYes);
    dialog.cmdDelete->click();
    EXPECT_EQ(count("AttCsBgCoeAda", kLea), 1);
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_EQ(page().header().districtIdText(), "98722");
    EXPECT_EQ(form49("CERTIFICATE_NUMBER"), expectedNumber());
    EXPECT_EQ(form49("NUM_RECORD"), "2");

    // The last row: the block grant's number and count alone, nothing reset, the note kept.
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    dialog.cmdDelete->click();
    EXPECT_EQ(count("AttCsBgCoeAda", kLea), 0);
    EXPECT_EQ(presenter_.messages().back(), "Click Add New to add a new record");
    EXPECT_EQ(counter(), " 0 of 0 ");
    EXPECT_EQ(form49("CERTIFICATE_NUMBER"), expectedNumber());
    EXPECT_EQ(form49("NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE"),
              "1|2|1|1/10/2005 8:00:00 AM");
    EXPECT_NE(form49("CERTIFICATE_NUMBER"), "777");
    EXPECT_EQ(count("VEMO_FORM_NOTES", "FORM_NAME = 'ATTCSBGCOE'"), 1);
    EXPECT_EQ(count("AttCsBgCoe", kLea), 1);
}

TEST_F(AllocationDialog, WithoutAStatusRowDeleteAddsNoneAndSaveAddsOne) {
    addStoredRow(98711, 1);
    addStoredRow(98722, 2);
    app::frmAttCoeBgADA& dialog = openDialog();
    presenter_.answerMsgBox(forms::vbYes);
    dialog.cmdDelete->click();
    EXPECT_EQ(count("AttCsBgCoeAda", kLea), 1);
    EXPECT_EQ(form49("NUM_RECORD"), "<none>");

    dialog.cmdRecalculate->click();
    EXPECT_EQ(form49("CERTIFICATE_NUMBER"), expectedNumber());
    EXPECT_EQ(form49("NUM_RECORD, LAST_EDIT_CHECK_DATE"), "2|<Null>");
}

TEST_F(AllocationDialog, ClosingWithEditsAsksAndSavesAsSaveDoes) {
    addStatusRow();
    addStoredRow(98711, 1);
    // The block grant screen saved in correction mode before it opened the dialog.
    app::statusFlags().PYCorrectionPending = true;
    app::frmAttCoeBgADA& dialog = openDialog();
    type(page(), "KindergartenElementary", "6");
    presenter_.answerMsgBox(forms::vbYes);
    dialog.cmdClose->click();
    EXPECT_EQ(presenter_.messages().back(), "Do you want to save the data?");
    auto row = query("SELECT KindergartenElementary FROM AttCsBgCoeAda WHERE " + std::string(kLea));
    EXPECT_DOUBLE_EQ(vb::CDbl(row->Value("KindergartenElementary")), 6);
    EXPECT_EQ(form49("CERTIFICATE_NUMBER"), expectedNumber());
    EXPECT_EQ(form49("NUM_ERROR"), "2");
    // The block grant screen's pending correction is still its own to record.
    EXPECT_TRUE(app::statusFlags().PYCorrectionPending);
    app::statusFlags().PYCorrectionPending = false;
}

TEST(AllocationContext, TakesTheRowsKeysAndForm49AndKeepsTheStatusValues) {
    app::ScreenContext c;
    c.param.FormNo = 12;
    c.param.formname = "OTHER";
    c.param.NumError = 3;
    c.param.CountyName = "Larchmere County";
    c.correctionMode = true;
    const app::ScreenContext made = app::allocationContext(c, {2004, 2, 98, kOffice, kCharter});
    EXPECT_EQ(made.param.ReportYear, 2004);
    EXPECT_EQ(made.param.ReportPeriod, 2);
    EXPECT_EQ(made.param.CountyID, 98);
    EXPECT_EQ(made.param.DistrictID, kOffice);
    EXPECT_EQ(made.param.SchoolId, kCharter);
    EXPECT_EQ(made.param.FormNo, 49);
    EXPECT_EQ(made.param.formname, "ATTCSBGCOE");
    EXPECT_EQ(made.param.NumError, 3);
    EXPECT_EQ(made.param.CountyName, "Larchmere County");
    EXPECT_FALSE(made.correctionMode);
}

}  // namespace
