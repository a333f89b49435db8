// What the reports print: read back from the PDF files they write.
#include <sys/stat.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "ReportTestUtil.h"
#include "report/PreviewWindow.h"
#include "support/TestPresenter.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "win/Printers.h"

using namespace rpttest;
using rwtest::TestPresenter;
using vb::Variant;

namespace {

// Printouts land in a folder inside the test's own temporary one, so a test can count them and
// they vanish with it. The folder setting outlives the test and is therefore cleared afterwards.
class ReportOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        report::setPrintoutFolder(QDir(dir.path()).filePath("Printouts"));
    }
    void TearDown() override { report::setPrintoutFolder(QString()); }

    // A failed export is recorded without ending the test, so the caller's checks on the file
    // still run. Exports that keep the default name overwrite each other within a test.
    QString pdf(TestReport& rpt, const char* name = "out.pdf") {
        const QString path = QDir(dir.path()).filePath(name);
        EXPECT_TRUE(rpt.ExportPdf(path));
        return path;
    }

    QTemporaryDir dir;
};

// The findings of an edit check, as the error log lists them.
const char* kList = R"~({
  "name": "rptList", "caption": "Edit Check Report",
  "sections": [
    {"name": "Section2", "kind": "PageHeader", "height": 600, "controls": [
      {"type": "label", "name": "lblFormName", "caption": "lblFormName", "width": 9000,
       "height": 300, "alignment": "center", "font": {"size": 12, "bold": true}},
      {"type": "label", "name": "lblHidden", "caption": "Not for print", "top": 300,
       "width": 3000, "height": 280}
    ]},
    {"name": "Section1", "kind": "Detail", "height": 300, "controls": [
      {"type": "textbox", "name": "Text1", "dataField": "LINE_NAME", "width": 1500, "height": 280},
      {"type": "textbox", "name": "Text2", "dataField": "ADA", "dataFormat": "#,##0.00;(#,##0.00)",
       "left": 1500, "width": 2000, "height": 280, "alignment": "right"},
      {"type": "textbox", "name": "Text3", "dataField": "SINCE", "dataFormat": "mmm-dd-yyyy",
       "left": 4000, "width": 2000, "height": 280}
    ]}
  ]})~";

}  // namespace

// The amounts cover the sections of the number format: 1234.5 prints as 1,234.50 and -5.25 as
// (5.25). A Null prints nothing, so the second line ends after its amount and the third has a date
// right after its name.
TEST_F(ReportOutput, DetailRowsPrintFormattedValuesAndTheCaptionsSetAfterBinding) {
    const auto rs =
        fabricate({{"LINE_NAME", ado::adVarWChar}, {"ADA", ado::adDouble}, {"SINCE", ado::adDate}},
                  {{Variant("A-1"), Variant(1234.5), Variant(vb::DateSerial(2004, 9, 30))},
                   {Variant("A-2"), Variant(-5.25), Variant::Null()},
                   {Variant("B-1"), Variant::Null(), Variant(vb::DateSerial(2005, 1, 2))}});
    // Leaves the caller on row 3, away from where printing has to start. All three rows must print
    // all the same, and the position is checked again at the end.
    rs->MoveLast();
    TestReport rpt(kList);
    rpt.setDataSource(rs);
    // Both changes come after the data source is set and before the first output, and must replace
    // what the layout says.
    rpt.Sections("Section2").Controls("lblFormName").setCaption("District Attendance");
    rpt.Sections("Section2").Controls("lblHidden").setVisible(false);

    const QStringList text = lines(pdfText(pdf(rpt)));
    // Stops the test before text[3] could be read from a list that is too short.
    ASSERT_GE(text.size(), 4) << text.join('\n').toStdString();
    EXPECT_EQ(text[0], "District Attendance");
    EXPECT_EQ(text[1], "A-1 1,234.50 Sep-30-2004");
    EXPECT_EQ(text[2], "A-2 (5.25)");
    EXPECT_EQ(text[3], "B-1 Jan-02-2005");
    EXPECT_FALSE(text.join('\n').contains("Not for print"));
    // The caller's recordset keeps its place.
    EXPECT_EQ(rs->AbsolutePosition(), 3);
}

namespace {

// Counties and their schools: a group per county, the schools as detail rows, sums per county
// and for the report. The group level is given either by a chapter field or by a column.
const char* kGroupedTemplate = R"~({
  "name": "rptGrouped",
  "sections": [
    {"name": "Section4", "kind": "ReportHeader", "height": 300, "controls": [
      {"type": "label", "name": "lblTitle", "caption": "ADA by county", "width": 5000, "height": 280}]},
    {"name": "Header", "kind": "GroupHeader", "height": 300, %GROUP% "controls": [
      {"type": "label", "name": "lblCounty", "caption": "County", "width": 1000, "height": 280},
      {"type": "textbox", "name": "txtCounty", "dataField": "COUNTY_NAME", "left": 1000,
       "width": 3000, "height": 280}]},
    {"name": "Detail", "kind": "Detail", "height": 300, %DETAIL% "controls": [
      {"type": "textbox", "name": "txtSchool", "dataField": "SCHOOL_NAME", "left": 500,
       "width": 3000, "height": 280},
      {"type": "textbox", "name": "txtAda", "dataField": "ADA", "dataFormat": "0.00",
       "left": 4000, "width": 1500, "height": 280, "alignment": "right"}]},
    {"name": "Footer", "kind": "GroupFooter", "height": 300, "controls": [
      {"type": "label", "name": "lblTotal", "caption": "County total", "left": 500,
       "width": 3000, "height": 280},
      {"type": "function", "name": "fnAda", "dataField": "ADA", %MEMBER% "dataFormat": "0.00",
       "left": 4000, "width": 1500, "height": 280, "alignment": "right"},
      {"type": "function", "name": "fnCount", "function": "Count", "dataField": "ADA", %MEMBER%
       "left": 6000, "width": 1000, "height": 280}]},
    {"name": "Sect65", "kind": "ReportFooter", "height": 300, "controls": [
      {"type": "label", "name": "lblGrand", "caption": "Grand total", "width": 3000, "height": 280},
      {"type": "function", "name": "fnGrand", "dataField": "ADA", %MEMBER% "dataFormat": "0.00",
       "left": 4000, "width": 1500, "height": 280, "alignment": "right"}]}
  ]})~";

// An argument is either empty or a complete JSON member with its comma, since the placeholders
// stand between other members; either way the result parses. The member placeholder occurs in
// three functions, and replace fills them all.
std::string groupedLayout(const char* group, const char* detail, const char* member) {
    QString s = QString::fromLatin1(kGroupedTemplate);
    s.replace("%GROUP%", group).replace("%DETAIL%", detail).replace("%MEMBER%", member);
    return s.toStdString();
}

// Alpine sums to 10.10 + 20.20 = 30.30 over 2 schools. Butte has no rows and shows 0.00 and 0. In
// Colusa the Null of Gap is neither added nor counted, giving 1.50 and 1, and the grand total is
// 30.30 + 0.00 + 1.50 = 31.80.
const QStringList kGroupedLines = {
    "ADA by county",
    "County Alpine",
    "North 10.10",
    "South 20.20",
    "County total 30.30 2",
    "County Butte",
    "County total 0.00 0",
    "County Colusa",
    "West 1.50",
    "Gap",
    "County total 1.50 1",
    "Grand total 31.80",
};

}  // namespace

// A county row opens a group here, and the recordset in its Command1 field supplies the detail
// rows. The functions name the same member, so they add up the child rows and not the county rows,
// which have no ADA field.
TEST_F(ReportOutput, GroupsOverAChapterFieldSumTheirChildRows) {
    const std::vector<FieldDef> school = {{"SCHOOL_NAME", ado::adVarWChar}, {"ADA", ado::adDouble}};
    const auto alpine =
        fabricate(school, {{Variant("North"), Variant(10.1)}, {Variant("South"), Variant(20.2)}});
    // A chapter without rows still has its county row, so header and footer print with nothing
    // between them.
    const auto butte = fabricate(school, {});
    const auto colusa =
        fabricate(school, {{Variant("West"), Variant(1.5)}, {Variant("Gap"), Variant::Null()}});
    const auto counties = fabricate({{"COUNTY_ID", ado::adInteger},
                                     {"COUNTY_NAME", ado::adVarWChar},
                                     {"Command1", ado::adChapter}},
                                    {{Variant::Long(1), Variant("Alpine"), chapter(alpine)},
                                     {Variant::Long(2), Variant("Butte"), chapter(butte)},
                                     {Variant::Long(3), Variant("Colusa"), chapter(colusa)}});

    const std::string json =
        groupedLayout("", R"~("dataMember": "Command1",)~", R"~("dataMember": "Command1",)~");
    TestReport rpt(json.c_str());
    rpt.setDataSource(counties);
    EXPECT_EQ(lines(pdfText(pdf(rpt))), kGroupedLines);
}

// A flat recordset has no level for the counties, so a group is a run of rows with the same
// COUNTY_NAME. The header prints the value as Alpine, the spelling in the first row of the run,
// although the second row has it in capitals.
TEST_F(ReportOutput, GroupsByColumnsSumTheirRuns) {
    const auto rows = fabricate(
        {{"COUNTY_NAME", ado::adVarWChar},
         {"SCHOOL_NAME", ado::adVarWChar},
         {"ADA", ado::adDouble}},
        {{Variant("Alpine"), Variant("North"), Variant(10.1)},
         {Variant("ALPINE"), Variant("South"), Variant(20.2)},  // texts group without case
         {Variant("Colusa"), Variant("West"), Variant(1.5)},
         {Variant("Colusa"), Variant("Gap"), Variant::Null()}});
    const std::string json = groupedLayout(R"~("groupBy": ["COUNTY_NAME"],)~", "", "");
    TestReport rpt(json.c_str());
    rpt.setDataSource(rows);
    // Butte has no school and thus no row in flat data, so its header and its zero total drop out
    // of the expected lines; the rest, the grand total of 31.80 included, stays the same.
    QStringList expected = kGroupedLines;
    expected.removeAt(expected.indexOf("County Butte"));
    expected.removeAt(expected.indexOf("County total 0.00 0"));
    EXPECT_EQ(lines(pdfText(pdf(rpt))), expected);
}

TEST_F(ReportOutput, NestedChaptersBindByDataMemberAndSumOverTheInnermostRows) {
    // County -> District -> schools, as the SHAPE ... APPEND summaries give them.
    const std::vector<FieldDef> school = {{"SCHOOL_NAME", ado::adVarWChar}, {"ADA", ado::adDouble}};
    const std::vector<FieldDef> district = {{"SCHOOL_DISTRICT_NAME", ado::adVarWChar},
                                            {"ResDist", ado::adChapter}};
    // Two districts of different size, so that a sum that is not reset between them would show:
    // Elm has 1.25 + 2.50 = 3.75 and Oak 4.00.
    const auto east = fabricate(
        district, {{Variant("Elm"), chapter(fabricate(school, {{Variant("E1"), Variant(1.25)},
                                                               {Variant("E2"), Variant(2.5)}}))},
                   {Variant("Oak"), chapter(fabricate(school, {{Variant("O1"), Variant(4.0)}}))}});
    const auto counties =
        fabricate({{"COUNTY_NAME", ado::adVarWChar}, {"District", ado::adChapter}},
                  {{Variant("East"), chapter(east)}});
    // Three levels share one layout. COE is no field of the data: it names the outermost rows,
    // while District and ResDist are chapter fields. District_Header has height 0 and prints
    // nothing, but still marks its level. In the detail section, t2 takes the district's name from
    // the level above through its dataMember.
    const char* json = R"~({"name": "rptNested", "sections": [
      {"name": "COE_Header", "kind": "GroupHeader", "dataMember": "COE", "height": 300, "controls": [
        {"type": "textbox", "name": "t1", "dataField": "COUNTY_NAME", "width": 3000, "height": 280}]},
      {"name": "District_Header", "kind": "GroupHeader", "dataMember": "District", "height": 0},
      {"name": "ResDist_Detail", "kind": "Detail", "dataMember": "ResDist", "height": 300, "controls": [
        {"type": "textbox", "name": "t2", "dataField": "SCHOOL_DISTRICT_NAME",
         "dataMember": "District", "width": 2000, "height": 280},
        {"type": "textbox", "name": "t3", "dataField": "SCHOOL_NAME", "left": 2000, "width": 1000,
         "height": 280},
        {"type": "textbox", "name": "t4", "dataField": "ADA", "dataMember": "ResDist",
         "dataFormat": "0.00", "left": 3000, "width": 1000, "height": 280}]},
      {"name": "District_Footer", "kind": "GroupFooter", "height": 300, "controls": [
        {"type": "label", "name": "l1", "caption": "District", "width": 2000, "height": 280},
        {"type": "function", "name": "f1", "dataField": "ADA", "dataMember": "ResDist",
         "dataFormat": "0.00", "left": 3000, "width": 1000, "height": 280}]},
      {"name": "COE_Footer", "kind": "GroupFooter", "height": 300, "controls": [
        {"type": "label", "name": "l2", "caption": "County", "width": 2000, "height": 280},
        {"type": "function", "name": "f2", "dataField": "ADA", "dataFormat": "0.00",
         "left": 3000, "width": 1000, "height": 280},
        {"type": "function", "name": "f3", "function": "Max", "dataField": "SCHOOL_NAME",
         "left": 4000, "width": 1000, "height": 280}]}]})~";
    TestReport rpt(json);
    rpt.setDataSource(counties);
    // The county footer's functions have no dataMember and still reach the innermost rows: 1.25 +
    // 2.50 + 4.00 = 7.75, and the largest school name is O1. Summing the district rows could not
    // work, as they have no ADA field.
    EXPECT_EQ(lines(pdfText(pdf(rpt))),
              QStringList({"East", "Elm E1 1.25", "Elm E2 2.50", "District 3.75", "Oak O1 4.00",
                           "District 4.00", "County 7.75 O1"}));
}

namespace {

// Both text boxes of a detail row show the same N, as A-1 and B-1, at tops 0 and 300, so a row cut
// by a page end would leave its halves on different pages. The backslashes belong to JSON; the
// format itself is a quoted prefix and a 0.
const char* kPaged = R"~({
  "name": "rptPaged", "topMargin": 720, "bottomMargin": 720,
  "sections": [
    {"name": "RH", "kind": "ReportHeader", "height": 300, "controls": [
      {"type": "label", "name": "lblStart", "caption": "Start of report", "width": 4000, "height": 280}]},
    {"name": "Section1", "kind": "PageHeader", "height": 300, "controls": [
      {"type": "label", "name": "lblHead", "caption": "Running head", "width": 4000, "height": 280}]},
    {"name": "Section3", "kind": "Detail", "height": 600, "controls": [
      {"type": "textbox", "name": "txtA", "dataField": "N", "dataFormat": "\"A-\"0", "width": 2000, "height": 280},
      {"type": "textbox", "name": "txtB", "dataField": "N", "dataFormat": "\"B-\"0", "top": 300, "width": 2000, "height": 280}]},
    {"name": "Sec45", "kind": "PageFooter", "height": 300, "controls": [
      {"type": "label", "name": "Label1", "caption": "Page %p of %P", "width": 9360, "height": 280, "alignment": "center"},
      {"type": "label", "name": "Label2", "caption": "%d  %T", "width": 9360, "height": 280, "alignment": "right"}]},
    {"name": "RF", "kind": "ReportFooter", "height": 300, "controls": [
      {"type": "label", "name": "lblEnd", "caption": "End of report", "width": 4000, "height": 280}]}
  ]})~";

}  // namespace

TEST_F(ReportOutput, PagesCarryHeaderFooterAndTokensAndSectionsDoNotBreak) {
    std::vector<Row> rows;
    // At 600 twips a row, 40 rows take 24000 twips, more than the 15840 of a Letter page, so there
    // must be more than one page.
    for (int i = 1; i <= 40; ++i) rows.push_back({Variant::Long(i)});
    TestReport rpt(kPaged);
    rpt.setDataSource(fabricate({{"N", ado::adInteger}}, rows));
    const QString path = pdf(rpt);
    const int pages = pdfPages(path);
    ASSERT_GT(pages, 1);
    EXPECT_EQ(rpt.PageCount(), pages);

    // The date is matched exactly, but the time by its shape alone, since the moment of printing
    // is not known here.
    const QString today = QString::fromStdString(vb::Format(Variant(vb::Today()), "m/d/yyyy"));
    const QRegularExpression dateTime(QRegularExpression::escape(today) +
                                      "\\s+\\d{1,2}:\\d\\d:\\d\\d [AP]M");
    int printedRows = 0;
    for (int p = 1; p <= pages; ++p) {
        const QString page = pdfText(path, p);
        const QStringList l = lines(page);
        ASSERT_FALSE(l.isEmpty());
        // This holds for page 1 as well: the page header prints above the report header.
        EXPECT_EQ(l.first(), "Running head") << "page " << p;
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages))) << p;
        EXPECT_TRUE(page.contains(dateTime)) << page.toStdString();
        EXPECT_EQ(page.contains("Start of report"), p == 1);
        EXPECT_EQ(page.contains("End of report"), p == pages);
        // Each detail row prints whole on one page.
        const int a = int(page.count(QRegularExpression("\\bA-\\d+")));
        // A row split between pages would leave the page where it starts with one A more than it
        // has Bs.
        EXPECT_EQ(a, int(page.count(QRegularExpression("\\bB-\\d+")))) << "page " << p;
        printedRows += a;
    }
    // Together with the check per page, this shows that no row was lost or printed twice at a page
    // end.
    EXPECT_EQ(printedRows, 40);
}

TEST_F(ReportOutput, ASectionTallerThanThePageBreaksBetweenItsControls) {
    // One record whose lines run over three pages, as the entry-screen reports print.
    QString controls;
    // The labels stand 300 twips apart: the last has its top at 69 * 300 = 20700 and ends at
    // 20980, just inside the section's 21000.
    for (int i = 1; i <= 70; ++i) {
        controls += QStringLiteral(R"~({"type": "label", "name": "l%1", "caption": "Line %1",
            "top": %2, "width": 3000, "height": 280},)~")
                        .arg(i)
                        .arg((i - 1) * 300);
    }
    // Takes off the comma after the last label, which JSON does not allow.
    controls.chop(1);
    const std::string json = QStringLiteral(R"~({"name": "rptTall", "sections": [
            {"name": "Section3", "kind": "Detail", "height": 21000, "controls": [%1]}]})~")
                                 .arg(controls)
                                 .toStdString();
    TestReport rpt(json.c_str());
    const QString path = pdf(rpt);
    // The section's 21000 twips exceed one page body but fit into two, which hold 25920.
    EXPECT_EQ(pdfPages(path), 2);  // 12960 twips of body a page
    const QString all = pdfText(path);
    for (int i = 1; i <= 70; ++i)
        EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("\\bLine %1\\b").arg(i))), 1) << i;
}

// The note needs three lines in a box designed for one. The label at top 300 starts below the box
// as designed and has to move down; the one beside it shares the note's top and must stay level
// with its first line.
TEST_F(ReportOutput, GrowingLabelsPushWhatIsBelowThemDown) {
    const char* json = R"~({"name": "rptGrow", "sections": [
      {"name": "Section3", "kind": "Detail", "height": 600, "controls": [
        {"type": "label", "name": "lblNote", "caption": "first line\r\nsecond line\r\nthird line",
         "width": 3000, "height": 280, "canGrow": true},
        {"type": "label", "name": "lblBelow", "caption": "below", "top": 300, "width": 3000,
         "height": 280},
        {"type": "label", "name": "lblBeside", "caption": "beside", "left": 4000,
         "width": 3000, "height": 280}]}]})~";
    TestReport rpt(json);
    EXPECT_EQ(lines(pdfText(pdf(rpt))),
              QStringList({"first line beside", "second line", "third line", "below"}));
}

TEST_F(ReportOutput, AWordWiderThanItsGrowingBoxBreaksInsideTheBoxAndNothingIsLost) {
    // A run of 80 characters with no blank and no other break in a box 2000 twips wide; the
    // words around it wrap whole.
    const QString run = QString(40, QLatin1Char('W')) + QString(40, QLatin1Char('7'));
    const QString json = QStringLiteral(R"~({"name": "rptLong", "sections": [
      {"name": "Section3", "kind": "Detail", "height": 600, "controls": [
        {"type": "label", "name": "lblNote", "caption": "see %1 for more", "width": 2000,
         "height": 280, "canGrow": true},
        {"type": "label", "name": "lblBelow", "caption": "below", "top": 300, "width": 3000,
         "height": 280},
        {"type": "label", "name": "lblBeside", "caption": "beside", "left": 2100,
         "width": 1000, "height": 280}]}]})~")
                             .arg(run);
    TestReport rpt(json.toUtf8().constData());
    const QStringList printed = lines(pdfText(pdf(rpt)));
    // The first and last lines are checked by position and those between are joined, so there must
    // be enough lines for the run to have been cut at all.
    ASSERT_GE(printed.size(), 5) << printed.join('|').toStdString();
    EXPECT_EQ(printed.front(), "see beside");
    EXPECT_EQ(printed.back(), "below");
    // The lines between hold the run, cut into pieces that fit, then the last words.
    QString between;
    for (qsizetype i = 1; i + 1 < printed.size(); ++i) {
        // Half the run is 40 characters, and a line in between has to be shorter than that, so the
        // run cannot have been printed in one or two pieces.
        EXPECT_LT(printed[i].size(), run.size() / 2) << printed[i].toStdString();
        between += printed[i];
    }
    // The pieces are joined without a separator, so a character lost or doubled at a cut shows.
    // The missing blank before "for" also tells that these words begin a line of their own after
    // the end of the run.
    EXPECT_EQ(between, run + "for more") << printed.join('|').toStdString();
}

TEST_F(ReportOutput, OrientationIsSetPerJobAndThePrinterKeepsItsOwn) {
    // Portrait is the starting point the test relies on and the value it puts back at the end.
    ASSERT_EQ(win::PrinterOrientation(), win::vbPRORPortrait);
    TestReport rpt(kList);
    rpt.setDataSource(
        fabricate({{"LINE_NAME", ado::adVarWChar}, {"ADA", ado::adDouble}, {"SINCE", ado::adDate}},
                  {{Variant("A-1"), Variant(1.0), Variant::Null()}}));

    // The sizes are in points, as a Letter page upright (612 x 792) or on its side. In the first
    // two cases the report's own orientation wins over the program's; with the default, the
    // program's decides, so the same report prints both ways.
    struct Case {
        int report;
        int program;
        const char* size;
    } cases[] = {
        {report::rptOrientLandscape, win::vbPRORPortrait, "792 x 612"},
        {report::rptOrientPortrait, win::vbPRORLandscape, "612 x 792"},
        {report::rptOrientDefault, win::vbPRORLandscape, "792 x 612"},
        {report::rptOrientDefault, win::vbPRORPortrait, "612 x 792"},
    };
    for (const Case& c : cases) {
        win::SetPrinterOrientation(c.program);
        rpt.setOrientation(c.report);
        // The job is finished when the call returns: the number is positive, no asynchronous work
        // is left, and the file can be read at once.
        const long job = rpt.PrintReport(false);
        EXPECT_GT(job, 0);
        EXPECT_EQ(rpt.AsyncCount(), 0);
        const QString file = rpt.LastPrintFile();
        ASSERT_FALSE(file.isEmpty());
        EXPECT_EQ(QFileInfo(file).absolutePath(), report::PrintoutFolder());
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith("rptList-")) << file.toStdString();
        EXPECT_TRUE(pdfInfo(file).contains(c.size)) << c.report << " " << c.program;
        EXPECT_TRUE(pdfText(file).contains("A-1"));
        // The job's orientation never becomes the program's.
        EXPECT_EQ(win::PrinterOrientation(), c.program);
    }
    win::SetPrinterOrientation(win::vbPRORPortrait);
    // Four jobs of the same report in quick succession must give four files, so their names may
    // not collide.
    EXPECT_EQ(QDir(report::PrintoutFolder()).entryList({"*.pdf"}).size(), 4);
}

// A PDF holds a clerk's figures: whatever the umask, it is the clerk's alone, and a link found at
// its name is replaced, never written through.
TEST_F(ReportOutput, PdfFilesAreTheClerksAloneAndNoLinkIsWrittenThrough) {
    TestReport rpt(kList);
    rpt.setDataSource(
        fabricate({{"LINE_NAME", ado::adVarWChar}, {"ADA", ado::adDouble}, {"SINCE", ado::adDate}},
                  {{Variant("A-1"), Variant(1.0), Variant::Null()}}));
    // The link below points to this file, whose contents are read again at the end. Had an export
    // followed the link, a PDF would stand here.
    const QString outside = QDir(dir.path()).filePath("outside.mdb");
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the clerk's database");
    }
    const QString linked = QDir(dir.path()).filePath("linked.pdf");
    ASSERT_TRUE(QFile::link(outside, linked));
    // With this mask, a file created with the usual 0666 would end up as 0644, readable by others.
    // Mode 0600 can therefore only come from the code that writes the PDF. The mask belongs to the
    // whole process, so the old one is put back after the loop.
    const mode_t mask = ::umask(022);
    struct Case {
        const char* name;
        // Returns the path, so that prints and exports go through the same checks.
        std::function<QString()> write;  // the file written
    };
    const Case cases[] = {
        {"a print without a printer",
         [&] {
             rpt.PrintReport(false);
             return rpt.LastPrintFile();
         }},
        {"an export to a new name", [&] { return pdf(rpt, "new.pdf"); }},
        {"an export to a name a link holds", [&] { return pdf(rpt, "linked.pdf"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.write();
        ASSERT_FALSE(file.isEmpty());
        struct stat st {};
        // lstat looks at the name itself and does not follow a link: if linked.pdf were still a
        // link, the check for a regular file would fail.
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_TRUE(pdfText(file).contains("A-1"));
    }
    ::umask(mask);
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the clerk's database"));
}

TEST_F(ReportOutput, FailedOutputRaisesTheErrorEventWhoseHandlerMayKeepTheMessageBack) {
    TestPresenter presenter;
    TestReport rpt(kList);
    rpt.setDataSource(fabricate(
        {{"LINE_NAME", ado::adVarWChar}, {"ADA", ado::adDouble}, {"SINCE", ado::adDate}}, {}));
    // The folders in this path do not exist, so the file cannot be created.
    const QString unwritable = QDir(dir.path()).filePath("missing/folder/out.pdf");

    // The handler of the test report then keeps the message back. The event is still raised and
    // recorded, with no message box shown.
    rpt.suppressError = true;
    EXPECT_FALSE(rpt.ExportPdf(unwritable));
    ASSERT_EQ(rpt.errors.size(), 1u);
    EXPECT_EQ(rpt.errors[0].jobType, report::rptAsyncExport);
    EXPECT_EQ(presenter.calls().size(), 0u);

    // Left as it came, ShowError lets the runtime say what went wrong.
    rpt.suppressError = false;
    // The answer has to be in place before the export, because the box appears during that call.
    presenter.answerMsgBox(forms::vbOK);
    EXPECT_FALSE(rpt.ExportPdf(unwritable));
    ASSERT_EQ(presenter.calls().size(), 1u);
    EXPECT_TRUE(presenter.last().text.contains("missing")) << presenter.last().text.toStdString();

    // So does a print job whose printout folder cannot be made (no print system takes it: the
    // test main's).
    report::setPrintoutFolder(QDir(dir.path()).filePath("out.pdf/Printouts"));
    // A plain file now stands where the path needs a folder named out.pdf, so Printouts cannot be
    // made below it.
    QFile blocker(QDir(dir.path()).filePath("out.pdf"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    rpt.suppressError = true;
    const long job = rpt.PrintReport(false);
    // Two exports failed before this, so the print is the third entry. It carries the same number
    // as the call returned, by which a handler can tell which job failed, and no file is left as
    // the last printout.
    ASSERT_EQ(rpt.errors.size(), 3u);
    EXPECT_EQ(rpt.errors[2].jobType, report::rptAsyncPrint);
    EXPECT_EQ(rpt.errors[2].cookie, job);
    EXPECT_TRUE(rpt.LastPrintFile().isEmpty());
}

// The layout names Arial, a proportional face, together with fixedPitch, and the flag has to win.
// The font is read from the PDF itself; either of two name parts is accepted, as the fixed-pitch
// family depends on what is installed.
TEST_F(ReportOutput, AFixedPitchFontIsUsedWhereTheLayoutAsksForOne) {
    const char* json = R"~({"name": "rptFixed", "sections": [
      {"name": "Section3", "kind": "Detail", "height": 600, "controls": [
        {"type": "label", "name": "lblKinderFull", "caption": "  12    24.00    288",
         "width": 6000, "height": 280, "font": {"name": "Arial", "fixedPitch": true}}]}]})~";
    TestReport rpt(json);
    const QString path = pdf(rpt);
    const QString fonts = run("pdffonts", {path});
    EXPECT_TRUE(fonts.contains("Mono") || fonts.contains("Courier")) << fonts.toStdString();
    // The runs of blanks in the caption come back as single ones, so this checks the text and not
    // the columns.
    EXPECT_EQ(lines(pdfText(path)), QStringList{"12 24.00 288"});
}

TEST_F(ReportOutput, ThePreviewShowsModallyAndPrints) {
    TestPresenter presenter;
    TestReport rpt(kPaged);
    std::vector<Row> rows;
    for (int i = 1; i <= 30; ++i) rows.push_back({Variant::Long(i)});
    rpt.setDataSource(fabricate({{"N", ado::adInteger}}, rows));
    rpt.setCaption("Attendance - Alpine");

    int pages = 0;
    // The callback is stored first and runs inside Show, in place of a user at the modal window.
    // It has to unload the form itself. A failed ASSERT in it leaves the callback alone, and the
    // checks after Show still run.
    presenter.answerModal([&](forms::Form& form) {
        auto* preview = dynamic_cast<report::PreviewWindow*>(&form);
        ASSERT_NE(preview, nullptr);
        // Kept for the comparison at the end: the printout must have as many pages as the preview
        // showed.
        pages = preview->report().PageCount();
        preview->grab();  // paints the pages in view
        preview->Print();
        preview->Unload();
    });
    presenter.answerMsgBox(forms::vbOK);  // where the printout went
    rpt.Show(forms::vbModal);

    // The first call is the preview, under the caption set on the report, and the second is the
    // message naming the file.
    ASSERT_EQ(presenter.calls().size(), 2u);
    EXPECT_EQ(presenter.calls()[0].text, "Attendance - Alpine");
    EXPECT_GT(pages, 1);
    const QString file = rpt.LastPrintFile();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(presenter.calls()[1].text.contains(QDir::toNativeSeparators(file)));
    EXPECT_EQ(pdfPages(file), pages);
}

// A bare Enter prints nothing, wherever the focus stands in the preview: printing takes its
// button, its access key or Ctrl+P.
TEST_F(ReportOutput, ABareEnterInThePreviewPrintsNothing) {
    TestPresenter presenter;
    TestReport rpt(kPaged);
    rpt.setDataSource(fabricate({{"N", ado::adInteger}}, {{Variant::Long(1)}}));
    std::vector<std::string> visited;
    presenter.answerModal([&](forms::Form& form) {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // The focus where the window puts it, then on each control Tab reaches.
        for (int stop = 0; stop < 6; ++stop) {
            // The focus is asked for anew at every stop, and the name of the control is noted
            // before the keys are sent to it.
            QWidget* at = QApplication::focusWidget();
            ASSERT_NE(at, nullptr);
            visited.push_back(at->objectName().toStdString());
            QTest::keyClick(at, Qt::Key_Return);
            // Sent to whatever has the focus now, since the Enter before it may have moved the
            // focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        form.Unload();
    });
    rpt.Show(forms::vbModal);
    EXPECT_TRUE(rpt.LastPrintFile().isEmpty()) << "Enter printed";
    EXPECT_EQ(presenter.calls().size(), 1u);  // the preview itself, no printout's message
    // Without this the test could pass without Enter ever having been pressed on the print button.
    EXPECT_NE(std::find(visited.begin(), visited.end(), "cmdPrint"), visited.end());
}

// A screen reader reads the preview's pages line by line: each line is one run of the text's
// attributes (a reader speaking run by run would leave out each run's last character), and a
// bound value that came out empty reads as its column's "blank", so that a row with one figure
// is not heard as a row with the other; a date not given ("__/__/____" as its box shows it)
// reads "blank".
// The preview of `json` over `data` as a screen reader reads its pages: their text, and the run of
// attributes at the end of its first line (`start`, and `end` counted back from the text's end).
struct ReadPreview {
    QString text;
    // If no page text is found, both keep -1 and the text stays empty, which no expected value
    // matches.
    int start = -1;
    int end = -1;
};
ReadPreview readPreview(const char* json, const ado::RecordsetPtr& data) {
    TestPresenter presenter;
    TestReport rpt(json);
    rpt.setDataSource(data);
    ReadPreview read;
    presenter.answerModal([&](forms::Form& form) {
        // The pages are found by what they offer a screen reader, the Document role and a text
        // interface, and not by their class, so other widgets of the window are passed over.
        for (QWidget* w : form.findChildren<QWidget*>()) {
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(w);
            if (!reader || reader->role() != QAccessible::Document || !reader->textInterface())
                continue;
            QAccessibleTextInterface* t = reader->textInterface();
            read.text = t->text(0, t->characterCount());
            // The offset is that of the last character before the first line break, so the run
            // reported is the one that closes the first line.
            t->attributes(read.text.indexOf(QLatin1Char('\n')) - 1, &read.start, &read.end);
            // Counted from the end of the text, 0 means that the run reaches the very end,
            // whatever the length.
            read.end -= t->characterCount();
        }
        form.Unload();
    });
    rpt.Show(forms::vbModal);
    return read;
}

TEST_F(ReportOutput, ThePreviewIsReadLineByLineWithEachBlankCellByItsColumn) {
    const char* json = R"~({"name": "rptRead", "sections": [
      {"name": "Section1", "kind": "PageHeader", "height": 300, "controls": [
        {"type": "label", "name": "lblElem", "caption": "Elementary", "left": 3000, "width": 1500, "height": 280},
        {"type": "label", "name": "lblHigh", "caption": "High School", "left": 4800, "width": 1500, "height": 280},
        {"type": "label", "name": "lblDate", "caption": "Date", "left": 6600, "width": 1500, "height": 280}]},
      {"name": "Section3", "kind": "Detail", "height": 300, "controls": [
        {"type": "textbox", "name": "txtLine", "dataField": "LINE_NAME", "width": 2500, "height": 280},
        {"type": "textbox", "name": "txtElem", "dataField": "ELEM", "left": 3000, "width": 1500, "height": 280},
        {"type": "textbox", "name": "txtHigh", "dataField": "HIGH", "left": 4800, "width": 1500, "height": 280},
        {"type": "textbox", "name": "txtDate", "dataField": "STARTED", "left": 6600, "width": 1500, "height": 280}]}]})~";
    // The empty values fall in different columns: the first row lacks ELEM and the second HIGH.
    // Either row then has a single figure, and only the words read for the empty cell tell the two
    // apart.
    const ReadPreview read = readPreview(
        json,
        fabricate(
            {{"LINE_NAME", ado::adVarWChar},
             {"ELEM", ado::adDouble},
             {"HIGH", ado::adDouble},
             {"STARTED", ado::adVarWChar}},
            {{Variant("A-1 Kindergarten"), Variant::Null(), Variant(12.5), Variant("__/__/____")},
             {Variant("A-2 Grades 1 - 3"), Variant(7.0), Variant::Null(), Variant("09/01/2004")}}));
    // Cells are separated by tabs, and each line ends in a line break. "Elementary blank" takes
    // its word from the page header's label at the same left position, 3000; the date not given
    // has a label above it too, yet reads as a bare "blank".
    EXPECT_EQ(read.text.toStdString(),
              "Elementary\tHigh School\tDate\n"
              "A-1 Kindergarten\tElementary blank\t12.5\tblank\n"
              "A-2 Grades 1 - 3\t7\tHigh School blank\t09/01/2004\n");
    // A start of 0 and an end of 0 from the back mean one run of attributes over the whole text,
    // with no break at a line's end.
    EXPECT_EQ(read.start, 0);
    EXPECT_EQ(read.end, 0) << "the run ends before the text's end";
}

// A date not given on a line of its own below a question's answer (the County Program page: "Is
// this Charter School in its First Year ... No", then the date instruction commenced) is read
// "blank" after its line's caption, not as the answer's column.
TEST_F(ReportOutput, ADateNotGivenBelowAQuestionsAnswerIsReadBlankAlone) {
    // The answer "No" and the date box share the left position 6950, one right above the other, as
    // a column heading and its cell would.
    const char* json = R"~({"name": "rptDate", "sections": [
      {"name": "Section2", "kind": "Detail", "height": 900, "controls": [
        {"type": "label", "name": "lblFirstYear", "caption": "Is this Charter School in its First Year of Operation?", "left": 520, "top": 310, "width": 6300, "height": 240},
        {"type": "label", "name": "lblFirstYearAnswer", "caption": "No", "left": 6950, "top": 310, "width": 1800, "height": 240},
        {"type": "label", "name": "lblDater", "caption": "Enter Date (month, day, year) that instruction commenced", "left": 520, "top": 580, "width": 6300, "height": 240},
        {"type": "textbox", "name": "txtDater", "dataField": "Dater", "left": 6950, "top": 580, "width": 1800, "height": 220}]}]})~";
    const ReadPreview read =
        readPreview(json, fabricate({{"Dater", ado::adVarWChar}}, {{Variant("__/__/____")}}));
    // If the label above were taken as a heading, the second line would end in "No blank".
    EXPECT_EQ(read.text.toStdString(),
              "Is this Charter School in its First Year of Operation?\tNo\n"
              "Enter Date (month, day, year) that instruction commenced\tblank\n");
}

// A row whose caption grows to three lines (the edit-check report's findings) is read as one line,
// whole, its caption where it stands and then the rest of the row: not as a line of the row's first
// boxes with the others "blank", and then the caption's with the line's own "blank".
TEST_F(ReportOutput, ARowWhoseCaptionWrapsIsReadAsOneLine) {
    // The boxes of a row have the same top, but the caption and the message may grow. The caption
    // has 3600 twips at 8 points, too little for its text on one line, so its printed lines reach
    // below the other boxes of the row.
    const char* json =
        R"~({"name": "rptFindings", "font": {"name": "Arial", "size": 8}, "sections": [
      {"name": "Section2", "kind": "PageHeader", "height": 300, "controls": [
        {"type": "label", "name": "lblLine", "caption": "Line No", "width": 800, "height": 240},
        {"type": "label", "name": "lblCaption", "caption": "Field Caption", "left": 1300, "width": 3600, "height": 240},
        {"type": "label", "name": "lblType", "caption": "Type", "left": 4950, "width": 500, "height": 240},
        {"type": "label", "name": "lblMessage", "caption": "Message", "left": 5500, "width": 5300, "height": 240}]},
      {"name": "Section1", "kind": "Detail", "height": 280, "controls": [
        {"type": "textbox", "name": "Text1", "dataField": "LINE_NAME", "top": 20, "width": 800, "height": 240},
        {"type": "textbox", "name": "Text3", "dataField": "column_no", "left": 850, "top": 20, "width": 400, "height": 240},
        {"type": "textbox", "name": "Text2", "dataField": "CAPTION", "left": 1300, "top": 20, "width": 3600, "height": 240, "canGrow": true},
        {"type": "textbox", "name": "Text5", "dataField": "ERROR_TYPE", "left": 4950, "top": 20, "width": 500, "height": 240},
        {"type": "textbox", "name": "Text4", "dataField": "Error_msg", "left": 5500, "top": 20, "width": 5300, "height": 240, "canGrow": true}]}]})~";
    const QString caption = QStringLiteral(
        "ADA for Students Participating in the ORVWORKS Program Pursuant to E.C. 33117.5 Included "
        "in B-3 and B-4");
    const QString message = QStringLiteral(
        "OrvWORKS ADA reported on line D-3 cannot exceed the sum of ADA reported on lines B-3 plus "
        "B-4");
    const ReadPreview read =
        readPreview(json, fabricate({{"LINE_NAME", ado::adVarWChar},
                                     {"column_no", ado::adVarWChar},
                                     {"CAPTION", ado::adLongVarWChar},
                                     {"ERROR_TYPE", ado::adVarWChar},
                                     {"Error_msg", ado::adLongVarWChar}},
                                    {{Variant("D-3"), Variant("B"), Variant(caption.toStdString()),
                                      Variant("E"), Variant(message.toStdString())},
                                     {Variant("D-4"), Variant("B"), Variant("Short"), Variant("W"),
                                      Variant("Another")}}));
    // The caption must come back whole, without a tab or line break where it wrapped, between the
    // column letter and the type. The second row has a short caption and shows that a row of one
    // line is read the same way.
    EXPECT_EQ(read.text.toStdString(), ("Line No\tField Caption\tType\tMessage\n"
                                        "D-3\tB\t" +
                                        caption + "\tE\t" + message +
                                        "\n"
                                        "D-4\tB\tShort\tW\tAnother\n")
                                           .toStdString());
}

TEST_F(ReportOutput, TextPrintsAsTypedInTheFamiliesOfTheDesignedMetrics) {
    // Every font the runtime makes asks for the installed family with the design's metrics first
    // and draws one glyph per character: a font whose shaping joins "fi" or "ffi" into a
    // ligature glyph (as common sans faces do) would otherwise put U+FB01/U+FB03 into the text.
    struct Case {
        // The family is the one expected to be used, which need not be the one named: "arial" in
        // lower case and an unknown face both lead to the sans family, and fixedPitch turns Arial
        // into the mono one.
        const char* name;
        bool fixedPitch;
        bool bold;
        const char* family;
    } cases[] = {
        {"Arial", false, false, "Liberation Sans"},
        {"arial", false, true, "Liberation Sans"},
        {"Courier New", false, false, "Liberation Mono"},
        {"Times New Roman", false, true, "Liberation Serif"},
        {"Arial", true, false, "Liberation Mono"},
        {"Unknown Face", false, true, "Liberation Sans"},
    };
    QString controls;
    int top = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report::FontSpec spec;
        spec.name = c.name;
        spec.fixedPitch = c.fixedPitch;
        spec.bold = c.bold;
        const QFont font = spec.toQFont();
        EXPECT_TRUE(font.styleStrategy() & QFont::PreferNoShaping);
        // QFontInfo tells which font was actually matched, while QFont would repeat the name asked
        // for. The test therefore needs these families installed.
        EXPECT_EQ(QFontInfo(font).family(), c.family);
        // A comma goes before each label except the first. The value of top serves twice, as the
        // position and as the part of the name that keeps it unique: l0, l300, l600.
        controls += QStringLiteral(R"~(%1{"type": "label", "name": "l%2", "top": %3,
            "caption": "Unified fiscal Certificate office", "width": 9000, "height": 280,
            "font": {"name": "%4", "fixedPitch": %5, "bold": %6}})~")
                        .arg(controls.isEmpty() ? "" : ",")
                        .arg(top)
                        .arg(top)
                        .arg(c.name)
                        .arg(c.fixedPitch ? "true" : "false")
                        .arg(c.bold ? "true" : "false");
        top += 300;
    }
    const std::string json = QStringLiteral(R"~({"name": "rptTyped", "sections": [
        {"name": "Section3", "kind": "Detail", "height": %1, "controls": [%2]}]})~")
                                 .arg(top)
                                 .arg(controls)
                                 .toStdString();
    TestReport rpt(json.c_str());
    const QString path = pdf(rpt);
    const QStringList text = lines(pdfText(path));
    // The caption holds "fi" in three words and "ffi" in "office". One joined glyph in any of the
    // faces would make its line differ from what was typed.
    EXPECT_EQ(text, QStringList(std::size(cases), "Unified fiscal Certificate office"));
    // The faces embedded, by the names pdffonts gives them (first column, after two heading
    // lines).
    QStringList faces = run("pdffonts", {path}).split('\n', Qt::SkipEmptyParts).mid(2);
    for (QString& f : faces) f = f.section(' ', 0, 0);
    faces.sort();
    // Six labels share four faces: the regular sans is used once, the bold sans and the mono twice
    // each, and the bold serif once. The list is sorted because the order in the PDF does not
    // matter.
    EXPECT_EQ(faces, QStringList({"LiberationMono", "LiberationSans", "LiberationSans-Bold",
                                  "LiberationSerif-Bold"}));
}

TEST_F(ReportOutput, APageBreakAfterASectionStartsWhatFollowsOnANewPageAndAddsNoBlankOne) {
    // The break belongs to the group footer, so it is asked for after each group, the last one
    // included. Here groupBy is a single name, where the grouped template above gives a list.
    const char* json = R"~({
      "name": "rptBreak",
      "sections": [
        {"name": "Group", "kind": "GroupHeader", "groupBy": "G", "height": 300, "controls": [
          {"type": "textbox", "name": "TextG", "dataField": "G", "width": 3000, "height": 280}]},
        {"name": "Detail", "kind": "Detail", "height": 300, "controls": [
          {"type": "textbox", "name": "TextN", "dataField": "N", "width": 3000, "height": 280}]},
        {"name": "GroupEnd", "kind": "GroupFooter", "height": 300, "pageBreakAfter": true,
         "controls": [{"type": "label", "name": "LblEnd", "caption": "end of group",
                       "width": 3000, "height": 280}]},
        {"name": "ReportEnd", "kind": "ReportFooter", "height": 0}
      ]})~";
    TestReport rpt(json);
    rpt.setDataSource(fabricate({{"G", ado::adVarWChar}, {"N", ado::adInteger}},
                                {{Variant("first"), Variant::Long(1)},
                                 {Variant("first"), Variant::Long(2)},
                                 {Variant("second"), Variant::Long(3)}}));
    const QString path = pdf(rpt);
    // Two groups ask for two breaks, but after the second only a report footer of height 0
    // follows. A break carried out at once would give a third, empty page.
    ASSERT_EQ(pdfPages(path), 2);
    EXPECT_EQ(lines(pdfText(path, 1)), (QStringList{"first", "1", "2", "end of group"}));
    EXPECT_EQ(lines(pdfText(path, 2)), (QStringList{"second", "3", "end of group"}));
}

TEST_F(ReportOutput, ThePreviewIsWorkedByKeyboard) {
    TestReport rpt(kPaged);
    rpt.setDataSource(fabricate({{"N", ado::adInteger}}, {{Variant::Long(1)}}));
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    // A round shows the same report in a new preview with its own presenter, so the counted calls
    // start at zero for either way of closing.
    for (const Case& close :
         {Case{"Esc", Qt::Key_Escape, Qt::NoModifier}, Case{"Alt+C", Qt::Key_C, Qt::AltModifier}}) {
        SCOPED_TRACE(close.name);
        TestPresenter presenter;
        bool closed = false;
        presenter.answerModal([&](forms::Form& form) {
            form.show();
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            // Tab reaches every button of the bar.
            QStringList reached;
            // Twelve steps are meant to go round the window's stops; other controls on the way are
            // passed over, and a button met twice does no harm.
            for (int i = 0; i < 12; ++i) {
                QWidget* focused = QApplication::focusWidget();
                ASSERT_NE(focused, nullptr);
                if (auto* b = qobject_cast<QPushButton*>(focused)) reached << b->text();
                QTest::keyClick(focused, Qt::Key_Tab);
            }
            for (const char* caption : {"&Print...", "&Export...", "&Close"})
                EXPECT_TRUE(reached.contains(caption)) << caption;
            // Ctrl+P prints (no printer: into a file, and says where); Alt+E asks for a file.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
            EXPECT_FALSE(rpt.LastPrintFile().isEmpty());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
            // Waits for the third call, the file dialog, after the preview itself and the message
            // about the printout. Closing before it has come would leave the last check without
            // its call.
            EXPECT_TRUE(QTest::qWaitFor([&] { return presenter.calls().size() == 3; }));
            QTest::keyClick(QApplication::focusWidget(), close.key, close.mods);
            // Closing may take a turn of the event loop, so the window gets time to disappear; the
            // result is kept outside the callback and checked after Show.
            closed = QTest::qWaitFor([&] { return !form.isVisible(); });
        });
        presenter.answerMsgBox(forms::vbOK);  // where the printout went
        presenter.answerFile(std::nullopt);   // the export's file, cancelled
        rpt.Show(forms::vbModal);
        EXPECT_TRUE(closed);
        ASSERT_EQ(presenter.calls().size(), 3u);
        EXPECT_EQ(presenter.calls()[2].kind, forms::ScriptedPresenter::Kind::FileDialog);
    }
}

// The pages of a preview of several pages read by the keys of a text (forms/ReadingKeys.h), as a
// screen reader hears them: each key puts the caret where it says and brings its line into view;
// Page Down and Page Up go to the first line a screen's height from the caret's, Ctrl+Home and
// Ctrl+End to the first and the last line, Ctrl+Right and Ctrl+Left from word to word.
TEST_F(ReportOutput, ThePagesAreReadByTheKeysOfATextEachLineBroughtIntoView) {
    TestPresenter presenter;
    TestReport rpt(kPaged);
    std::vector<Row> rows;
    for (int i = 1; i <= 40; ++i) rows.push_back({Variant::Long(i)});
    rpt.setDataSource(fabricate({{"N", ado::adInteger}}, rows));
    presenter.answerModal([&](forms::Form& form) {
        // Small enough that the pages do not fit, so the caret's line comes into view by scrolling
        // alone.
        form.resize(700, 500);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QWidget* pages = nullptr;
        for (QWidget* w : form.findChildren<QWidget*>())
            if (w->accessibleName() == QLatin1String("Pages")) pages = w;
        ASSERT_NE(pages, nullptr);
        // The keys go to the pages, not to the buttons, and the caret read below is theirs.
        pages->setFocus();
        QAccessibleTextInterface* read =
            QAccessible::queryAccessibleInterface(pages)->textInterface();
        ASSERT_NE(read, nullptr);
        const QString text = read->text(0, read->characterCount());
        QStringList lines = text.split(QLatin1Char('\n'));
        // The text ends in a line break, so the split leaves an empty piece that is no line.
        lines.removeLast();  // after the last line's end
        // More lines than the loops below use, which go up to index 29.
        ASSERT_GT(lines.size(), 40);
        // The pages move inside this widget as they scroll, so its area is what can be seen of
        // them.
        const QWidget* viewport = pages->parentWidget();
        // The top of the caret's line on the pages, and whether it is in view.
        const auto top = [&] {
            // characterRect gives screen coordinates, which change with scrolling. Mapped to the
            // pages they stay fixed, so heights taken before and after a jump can be compared.
            const QRect r = read->characterRect(read->cursorPosition());
            return pages->mapFromGlobal(r.topLeft()).y();
        };
        const auto inView = [&] {
            // Here both rectangles are in screen coordinates, and the whole character must lie
            // inside the viewport, not just a part of it.
            const QRect r = read->characterRect(read->cursorPosition());
            return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()).contains(r);
        };
        const auto lineOfCaret = [&] {
            int start = 0, end = 0;
            return read->textAtOffset(read->cursorPosition(), QAccessible::LineBoundary, &start,
                                      &end);
        };
        const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(pages, k, m);
        };

        // Going to the end first gives Ctrl+Home a way to travel; at the start its check would
        // pass without any movement.
        key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(lineOfCaret(), lines.back());
        EXPECT_TRUE(inView()) << "Ctrl+End";
        key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(read->cursorPosition(), 0);
        EXPECT_EQ(lineOfCaret(), lines.front());
        EXPECT_TRUE(inView()) << "Ctrl+Home";

        // Down line by line past what the window shows, each line in view as it comes.
        for (qsizetype i = 1; i < 30; ++i) {
            key(Qt::Key_Down);
            // Ends the callback at the first wrong line, as every later comparison would be off as
            // well.
            ASSERT_EQ(lineOfCaret(), lines[i]);
            EXPECT_TRUE(inView()) << "Down to line " << i;
        }
        for (qsizetype i = 28; i >= 0; --i) {
            key(Qt::Key_Up);
            ASSERT_EQ(lineOfCaret(), lines[i]);
            EXPECT_TRUE(inView()) << "Up to line " << i;
        }

        // Page Down: the first line at least a screen's height down; Page Up back up again.
        const int height = viewport->height();
        const int from = top();
        key(Qt::Key_PageDown);
        EXPECT_TRUE(inView()) << "Page Down";
        const int down = top();
        // This and the check after the next Up pin down the target: its line lies at least a
        // screen's height below the start, and the line before it lies less than that.
        EXPECT_GE(down - from, height);
        const qsizetype reached = lines.indexOf(lineOfCaret());
        ASSERT_GT(reached, 0);
        key(Qt::Key_Up);
        EXPECT_LT(top() - from, height) << "a line before it a screen's height down";
        // Undoes the Up of the check, so that Page Up starts from the line Page Down had reached.
        key(Qt::Key_Down);
        key(Qt::Key_PageUp);
        EXPECT_TRUE(inView()) << "Page Up";
        // The mirror image of Page Down: the line reached is at least a screen's height above, and
        // the one after it is nearer than that.
        EXPECT_LE(top(), down - height);
        key(Qt::Key_Down);
        EXPECT_GT(top(), down - height) << "a line after it a screen's height up";

        // Ctrl+Right and Ctrl+Left: the first line's words one by one.
        const QStringList words = lines.front().split(QLatin1Char(' '));
        ASSERT_GT(words.size(), 1);
        key(Qt::Key_Home, Qt::ControlModifier);
        key(Qt::Key_Right, Qt::ControlModifier);
        // The caret stands after the first word and the blank: for "Running head" that is 7 + 1 =
        // 8, the start of the second word. Ctrl+Left from there must return to 0.
        EXPECT_EQ(read->cursorPosition(), int(words[0].size()) + 1);
        key(Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(read->cursorPosition(), 0);
        form.Unload();
    });
    rpt.Show(forms::vbModal);
}
