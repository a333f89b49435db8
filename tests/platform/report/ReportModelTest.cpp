// Layout files, the lookup of sections and controls, the events and the binding faults.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ReportTestUtil.h"
#include "report/Layout.h"
#include "report/PagePainter.h"
#include "support/ErrNumber.h"

using namespace rpttest;
using vb::Variant;

namespace {

// The position of the entries matters to the tests: Section3 is the third section and txt200 its
// second control, and both are looked up by number as well as by name.
const char* kEntry = R"~({
  "name": "rptEntry", "caption": "Entry",
  "sections": [
    {"name": "Section4", "kind": "ReportHeader", "height": 0},
    {"name": "Section1", "kind": "PageHeader", "height": 600, "controls": [
      {"type": "label", "name": "lblFormName", "caption": "lblformname", "width": 9000, "height": 300},
      {"type": "label", "name": "lblCertKey", "top": 300, "width": 3000, "height": 300}
    ]},
    {"name": "Section3", "kind": "Detail", "height": 300, "controls": [
      {"type": "label", "name": "lbl200", "caption": "Cease?", "width": 3000, "height": 280},
      {"type": "textbox", "name": "txt200", "dataField": "CEASE", "left": 3000, "width": 1000, "height": 280},
      {"type": "line", "name": "ln200", "left": 3000, "top": 280, "width": 1000}
    ]},
    {"name": "Sec45", "kind": "PageFooter", "height": 300},
    {"name": "Sect65", "kind": "ReportFooter", "height": 0}
  ]})~";

using rwtest::errNumber;

}  // namespace

// Lookup ignores case, while Name() gives back the spelling of the layout, so "SECTION3" finds
// "Section3".
TEST(ReportModel, SectionsAndControlsByNameWithoutCaseOrByIndex) {
    TestReport rpt(kEntry);
    EXPECT_EQ(rpt.Sections().Count(), 5);
    EXPECT_EQ(rpt.Sections("SECTION3").Name(), "Section3");
    EXPECT_EQ(rpt.Sections(3).Name(), "Section3");  // 1-based, in print order
    EXPECT_EQ(rpt.Sections("section1").Controls("LBLCERTKEY").Name(), "lblCertKey");
    EXPECT_EQ(rpt.Sections(3).Controls().Count(), 3);
    EXPECT_EQ(rpt.Sections(3).Controls(2).Name(), "txt200");

    // Set through one lookup and read through another with different spelling, which shows that
    // both reach the report's own control and not a copy.
    rpt.Sections("Section3").Controls("Txt200").setVisible(false);
    EXPECT_FALSE(rpt.Sections(3).Controls("txt200").Visible());

    // What the report does not have is an error the caller's handler gets.
    EXPECT_EQ(errNumber([&] { rpt.Sections("Section9"); }), vb::errnum::SubscriptOutOfRange);
    EXPECT_EQ(errNumber([&] { rpt.Sections("Section3").Controls("lbl201"); }),
              vb::errnum::SubscriptOutOfRange);
    // Index 0 lies below the first section, and 4 is one past the three controls of Section3.
    EXPECT_EQ(errNumber([&] { rpt.Sections(0); }), vb::errnum::SubscriptOutOfRange);
    EXPECT_EQ(errNumber([&] { rpt.Sections(3).Controls(4); }), vb::errnum::SubscriptOutOfRange);
    // The number was checked above; this second round looks at the description, which has to name
    // the control asked for.
    try {
        rpt.Sections("Section3").Controls("lbl201");
    } catch (const vb::Err& e) {
        EXPECT_NE(e.Description.find("lbl201"), std::string::npos) << e.Description;
    }
}

// Each layout holds one fault, and the description must contain the word for it. An unknown key
// such as "heigth" is refused, not ignored, and the names "a" and "A" clash because lookup ignores
// case. The last text breaks off in mid-JSON, where the source's name is what can be checked.
TEST(ReportModel, LayoutFaultsNameTheFileAndTheFault) {
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {R"~({"name": "r", "sections": [{"name": "D", "kind": "Detail", "heigth": 10}]})~",
         "heigth"},
        {R"~({"name": "r", "sections": [{"name": "D", "kind": "Detail"},
                                      {"name": "P", "kind": "PageHeader"}]})~",
         "print order"},
        {R"~({"name": "r", "sections": [{"name": "P", "kind": "PageHeader"}]})~", "no Detail"},
        {R"~({"name": "r", "sections": [{"name": "G", "kind": "GroupHeader"},
                                      {"name": "D", "kind": "Detail"}]})~",
         "GroupFooter"},
        {R"~({"name": "r", "sections": [{"name": "D", "kind": "Detail", "controls": [
              {"type": "textbox", "name": "t"}]}]})~",
         "dataField"},
        {R"~({"name": "r", "sections": [{"name": "D", "kind": "Detail", "controls": [
              {"type": "label", "name": "a"}, {"type": "label", "name": "A"}]}]})~",
         "two controls"},
        {R"~({"name": "r", "sections": [{"name": "D", "kind": "Detail", "controls": [
              {"type": "label", "name": "a", "alignment": "middle"}]}]})~",
         "alignment"},
        {R"~({"name": "r", "sections": [{"name": "D", "kind": "Detail"},)~", "test layout"},
    };
    for (const Case& c : cases) {
        try {
            report::parseLayout(c.json, QStringLiteral("test layout"));
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const vb::Err& e) {
            EXPECT_EQ(e.Number, report::errLayout);
            EXPECT_NE(e.Description.find(c.says), std::string::npos) << e.Description;
            // The second argument of parseLayout names the source in messages, so a fault can be
            // traced to its layout.
            EXPECT_NE(e.Description.find("test layout"), std::string::npos) << e.Description;
        }
    }
}

TEST(ReportModel, ReportsLoadTheirLayoutFromTheLayoutFolder) {
    QTemporaryDir dir;
    QFile file(QDir(dir.path()).filePath("rptEntry.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kEntry);
    file.close();
    // Must come before the report is made by name: "rptEntry" is then read from rptEntry.json in
    // this folder, which was closed above so that its text is on disk.
    report::setLayoutFolder(dir.path());
    report::DataReport rpt("rptEntry");
    EXPECT_EQ(rpt.Name(), "rptEntry");
    EXPECT_EQ(rpt.Caption(), "Entry");
    EXPECT_EQ(errNumber([] { report::DataReport missing("rptNone"); }), vb::errnum::FileNotFound);
    // The folder setting outlives the test, while the folder itself is deleted with dir.
    report::setLayoutFolder(QString());
}

TEST(ReportModel, InitializeRunsOnceBeforeAnythingElse) {
    // Lazily, on first use: the handler sees the design and its changes stand.
    TestReport rpt(kEntry);
    rpt.onInitialize = [](TestReport& r) {
        r.setOrientation(report::rptOrientLandscape);
        r.Sections("Section3").Controls("lbl200").setVisible(false);
    };
    // This call is the first use, so the handler runs before it answers, and the answer is already
    // landscape.
    EXPECT_EQ(rpt.Orientation(), report::rptOrientLandscape);
    EXPECT_FALSE(rpt.Sections("Section3").Controls("lbl200").Visible());
    // If the handler ran again on a later use, it would bring back landscape and hide the label;
    // the two checks and the count of 1 rule that out.
    rpt.setOrientation(report::rptOrientPortrait);
    rpt.Sections("Section3").Controls("lbl200").setVisible(true);
    EXPECT_EQ(rpt.Orientation(), report::rptOrientPortrait);
    EXPECT_EQ(rpt.initializeCount, 1);

    // New has run the handler by the time it returns, without any use of the report.
    auto made = report::New<TestReport>(kEntry);
    EXPECT_EQ(made->initializeCount, 1);
    EXPECT_EQ(errNumber([&] { made->setOrientation(3); }), vb::errnum::InvalidPropertyValue);

    // A handler that fails reaches the code that made the report.
    TestReport failing(kEntry);
    // The control lbl201 is not in the layout, so the handler raises an error, and the first use
    // of the report passes it on.
    failing.onInitialize = [](TestReport& r) { r.Sections("Section3").Controls("lbl201"); };
    EXPECT_EQ(errNumber([&] { failing.Sections(); }), vb::errnum::SubscriptOutOfRange);
}

// The setters accept a wrong name, and the fault comes at Refresh: they stand outside the try
// block, where an error of theirs would fail the test. The first case has a wrong field, the
// second a right field under an unknown member; both give 3265, ADO's number for an item not
// found.
TEST(ReportModel, BindingFaultsReachTheCaller) {
    const auto rs = fabricate({{"CEASE", ado::adVarWChar}}, {{Variant("N")}});
    struct Case {
        const char* field;
        const char* member;
        const char* says;
    } cases[] = {
        {"CEASED", "", "DataField 'CEASED'"},
        {"CEASE", "Command9", "DataMember 'Command9'"},
    };
    for (const Case& c : cases) {
        TestReport rpt(kEntry);
        rpt.setDataSource(rs);
        rpt.Sections("Section3").Controls("txt200").setDataField(c.field);
        rpt.Sections("Section3").Controls("txt200").setDataMember(c.member);
        try {
            rpt.Refresh();
            ADD_FAILURE() << "bound " << c.field;
        } catch (const vb::Err& e) {
            EXPECT_EQ(e.Number, 3265);
            EXPECT_NE(e.Description.find(c.says), std::string::npos) << e.Description;
        }
    }
    // Without a data source a bound control has nothing to bind to.
    TestReport unbound(kEntry);
    EXPECT_EQ(errNumber([&] { unbound.Refresh(); }), 3265);
    // A closed recordset is refused as ADO refuses it.
    auto closed = std::make_shared<ado::Recordset>();
    // This recordset was created but never opened; 3704 is ADO's number for an operation on a
    // closed object.
    TestReport rpt(kEntry);
    rpt.setDataSource(closed);
    EXPECT_EQ(errNumber([&] { rpt.Refresh(); }), 3704);
}

// With 15:05:07 as the time, %T prints 3:05:07 PM and %t leaves out the seconds; %d and %D are the
// short and the long date. A doubled percent sign prints one, while an unknown token such as %x
// and a percent sign at the end stay as they are.
TEST(ReportModel, PageTokensAsTheRuntimeFormatsThem) {
    report::detail::PageContext ctx;
    ctx.page = 2;
    ctx.pageCount = 5;
    ctx.title = "Edit Check";
    ctx.printed = vb::Date::fromParts(2004, 9, 30, 15, 5, 7);
    struct Case {
        const char* text;
        const char* printed;
    } cases[] = {
        {"Page %p of %P", "Page 2 of 5"},
        {"%d  %T", "9/30/2004  3:05:07 PM"},
        {"%D %t", "September 30, 2004 3:05 PM"},
        {"%i: 100%% %x", "Edit Check: 100% %x"},
        {"50%", "50%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report::detail::expandTokens(c.text, ctx), c.printed) << c.text;
}
