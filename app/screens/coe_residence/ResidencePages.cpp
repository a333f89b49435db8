/*
 * Builds three data entry pages from tables of labels and lines. Each page's static Spec() gathers
 * its tables and positions into a PageSpec, the constructor hands that to EntryPage, and a
 * residence header is then placed on the page. The two county community school pages share their
 * labels and header layout, so a change to those moves both; the allocation page generates its
 * lines in loops. One page also has a grade rule, which reads a span stored in the page, so the
 * span has to be set before the rule runs.
 */
#include "app/screens/coe_residence/ResidencePages.h"

#include <deque>

#include "app/screens/common/ResidenceHeader.h"
#include "forms/entry/BoxLook.h"

namespace app {

namespace {

using forms::entry::LabelSpec;
using forms::entry::LineBox;
using forms::entry::LineSpec;

constexpr const char* kA1 = "County Community Schools [E.C. 1981(a) and (b); 1981 (c)(1), (2) and (3)]";
constexpr const char* kSdc = "Special Day Class";
constexpr const char* kSdcExt = "Special Day Class Extended Year";
constexpr const char* kNpNs = "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]";
constexpr const char* kNpNsExt =
    "Special Ed - Extended Year - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]";
constexpr const char* kNpsLci =
    "Special Ed - Non-Public Schools / Licensed Children's Institution [E.C. 56836.16]";

// ---- the county community school page

// A caption longer than its row wraps onto a second one, where the next line leaves room for it.
constexpr int kTwoRows = 480;

// clang-format off
const std::vector<LineSpec> kCcSeLines = {
    {"A-1", kA1, kA1, 1620,
     {{"CountyCommunitySchoolsElemantary", "elem", 1}, {"CountyCommunitySchoolsHigh", "high", 8}}},
    {"A-2", kSdc, "Special Day Class:", 2040,
     {{"SpecialDayClassElementary", "elem", 2}, {"SpecialDayClassHigh", "high", 9}}, 300, 0,
     "Special Day Class:"},
    {"A-3", kSdcExt, "Special Day Class Extended Year:", 2505,
     {{"SpecialDayClassExtendedYearElementary", "elem", 3},
      {"SpecialDayClassExtendedYearHigh", "high", 10}}, 300, 0,
     "Special Day Class Extended Year:"},
    {"A-4", kNpNs, kNpNs, 3000, {{"SpEdNpNs56366Elem", "elem", 4}, {"SpEdNpNs56366High", "high", 11}}},
    {"A-5", kNpNsExt, kNpNsExt, 3480,
     {{"SpEdExtYr56366Elem", "elem", 5}, {"SpEdExtYr56366High", "high", 12}}, kTwoRows},
    {"A-6", kNpsLci, kNpsLci, 4035,
     {{"NonPublicSchoolsLicensedChildrenInstitutionElementary", "elem", 6},
      {"NonPublicSchoolsLicensedChildrenInstitutionHigh", "high", 13}}},
    {"A-7",
     "Special Ed - Non-Public Schools / Licensed Children's Institution Extended Year    "
     "[E.C. 56836.16]",
     "Special Ed - Non-Public Schools / Licensed Children's Institution Extended Year    "
     "[E.C. 56836.16]",
     4470,
     {{"NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended", "elem", 7},
      {"NonPublicSchoolsLicensedChildrenInstitutionHighExtended", "high", 14}}, 480},
    {"A-8", "Total ADA", "Total ADA:", 5040,
     {{"TotalADAElementary", "disabled", 40}, {"TotalADAHigh", "disabled", 41}}, 300, 0,
     "Total ADA"},
};
// clang-format on

const LabelSpec kCcSeLabels[] = {
    {"Label1", -1, "County of Residence", 180, 360, 3000, 285, "County of Residence:",
     LabelSpec::Bold},
    {"Label2", -1, "District of Residence", 180, 720, 3000, 285, "District of Residence:",
     LabelSpec::Bold},
    {"Label3", -1, "Elementary", 7095, 1260, 1200, 285, "", LabelSpec::BoldCentered},
    {"Label4", -1, "High School", 8670, 1260, 1200, 285, "", LabelSpec::BoldCentered},
};

const ResidenceHeaderLayout kCcSeHeader{
    {"lblRES_COUNTY_ID", 3300, 360, 850, 285},
    {"lblRES_SCHOOL_DISTRICT_ID", 3300, 720, 850, 285},
    {"lblRES_COUNTY_NAME", 4300, 360, 5500, 285},
    {"lblRES_SCHOOL_DISTRICT_NAME", 4300, 720, 5500, 285},
    false,
};

// The residence's grades close a column: elementary above grade 8, high school below grade 9.
// The totals are closed whatever the span.
void gradeSpanBlocking(forms::entry::EntryPage& page, const forms::entry::LeaFacts&) {
    // The cast is to a reference, so a page of another class throws std::bad_cast: list this rule
    // only in the Spec() of ctlAttCoeCcSe_1. The span comes from the page itself, not from the
    // facts passed in.
    auto& ccse = dynamic_cast<ctlAttCoeCcSe_1&>(page);
    for (const LineSpec& line : kCcSeLines) {
        for (const LineBox& b : line.boxes) {
            forms::NumBox* box = page.Box(QString::fromLatin1(b.column));
            // Boxes the page does not hold are passed over. The totals must be skipped too, or the
            // test below would take their tag for the high school column and the last branch would
            // open them.
            if (!box || std::string(b.tag) == "disabled") continue;
            // Any tag but elem counts as high school. A residence of grades 9 to 12 closes
            // elementary (9 > 8) and one of grades 0 to 8 closes high school (8 < 9).
            const bool blocked = std::string(b.tag) == "elem" ? ccse.ElementaryBlocked()
                                                              : ccse.HighSchoolBlocked();
            if (blocked) {
                forms::entry::DisableControl(*box);
            } else {
                // Needed because the same boxes serve the next residence: a column closed for one
                // district must open again for another that has its grades.
                forms::entry::EnableControl(*box);
            }
        }
    }
}

// ---- the county-operated charter page

// The blanks push the reference onto the caption's second row; in the design font a blank is
// narrower than the design's, so the caption breaks the row there itself (the tip keeps them).
const std::string kChA1Text = "County Community Schools" + std::string(72, ' ') +
                              "[E.C. 1981(a); 1981(b)-SARB-referred; 1981(c)(1), (2) and (3)]";
const char* const kChA1 = kChA1Text.c_str();
// Same wording as kChA1Text with a line break for the blanks, so a change of text belongs in both.
const std::string kChA1CaptionText =
    "County Community Schools\n[E.C. 1981(a); 1981(b)-SARB-referred; 1981(c)(1), (2) and (3)]";
const char* const kChA1Caption = kChA1CaptionText.c_str();

std::string classOf(int line) {
    return "Classroom-based ADA included in line A-" + std::to_string(line);
}
// Named strings, because kChLines takes pointers from their c_str(): temporaries would be gone at
// once. They must stay above that table, as objects of one source file are initialized from top to
// bottom. Each number is a main line that has its classroom-based part right below it.
const std::string kClass1 = classOf(1), kClass3 = classOf(3), kClass5 = classOf(5),
                  kClass7 = classOf(7), kClass9 = classOf(9), kClass11 = classOf(11),
                  kClass13 = classOf(13);

// (label, caption, tip, top, boxes (column, tag, tab index), caption height)
// clang-format off
const std::vector<LineSpec> kChLines = {
    {"A-1", kChA1Caption, kChA1, 1380,
     {{"CountyCommunitySchoolsElemantary", "", 1}, {"CountyCommunitySchoolsHigh", "", 17}}, 480},
    {"A-2", kClass1.c_str(), kClass1.c_str(), 2025,
     {{"ClassCountyCommunitySchoolsElemantary", "", 2}, {"ClassCountyCommunitySchoolsHigh", "", 18}}},
    {"A-3", kSdc, "Special Day Class:", 2445,
     {{"SpecialDayClassElementary", "", 3}, {"SpecialDayClassHigh", "", 19}}},
    {"A-4", kClass3.c_str(), kClass3.c_str(), 2850,
     {{"ClassSpecialDayClassElementary", "", 4}, {"ClassSpecialDayClassHigh", "", 20}}},
    {"A-5", kSdcExt, "Special Day Class Extended Year:", 3240,
     {{"SpecialDayClassExtendedYearElementary", "", 5}, {"SpecialDayClassExtendedYearHigh", "", 21}}},
    {"A-6", kClass5.c_str(), kClass5.c_str(), 3645,
     {{"ClassSpecialDayClassExtendedYearElementary", "", 6},
      {"ClassSpecialDayClassExtendedYearHigh", "", 22}}},
    {"A-7", kNpNs, kNpNs, 4200, {{"SpEdNpNs56366Elem", "", 7}, {"SpEdNpNs56366High", "", 23}}},
    {"A-8", kClass7.c_str(), kClass7.c_str(), 4680,
     {{"ClassSpEdNpNs56366Elem", "", 8}, {"ClassSpEdNpNs56366High", "", 24}}},
    {"A-9", kNpNsExt, kNpNsExt, 5160, {{"SpEdExtYr56366Elem", "", 9}, {"SpEdExtYr56366High", "", 25}},
     kTwoRows},
    {"A-10", kClass9.c_str(), kClass9.c_str(), 5640,
     {{"ClassSpEdExtYr56366Elem", "", 10}, {"ClassSpEdExtYr56366High", "", 26}}},
    {"A-11", kNpsLci, kNpsLci, 6120,
     {{"NonPublicSchoolsLicensedChildrenInstitutionElementary", "", 11},
      {"NonPublicSchoolsLicensedChildrenInstitutionHigh", "", 27}}},
    {"A-12", kClass11.c_str(), kClass11.c_str(), 6525,
     {{"ClassNonPublicSchoolsLicensedChildrenInstitutionElementary", "", 12},
      {"ClassNonPublicSchoolsLicensedChildrenInstitutionHigh", "", 28}}},
    {"A-13",
     "Special Ed - Non-Public Schools / Licensed Children's Institution Extended Year  "
     "[E.C. 56836.16]",
     "Special Ed - Non-Public Schools / Licensed Children's Institution Extended Year  "
     "[E.C. 56836.16]",
     7080,
     {{"NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended", "", 13},
      {"NonPublicSchoolsLicensedChildrenInstitutionHighExtended", "", 29}}, 480},
    {"A-14", kClass13.c_str(), kClass13.c_str(), 7560,
     {{"ClassNPSLCIElementaryExtended", "", 14}, {"ClassNPSLCIHighExtended", "", 30}}},
    {"A-15", "Total ADA", "Total ADA:", 8235,
     {{"TotalADAElementary", "disabled", 15}, {"TotalADAHigh", "disabled", 31}}},
    {"A-16", "Classroom-based Total ADA", "Classroom-based Total ADA", 8640,
     {{"ClassTotalADAElementary", "disabled", 16}, {"ClassTotalADAHigh", "disabled", 32}}},
};
// clang-format on

// ---- the ADA allocation page

// Six sections of ten lines: for each grade span a total and the classroom-based ADA in it.
struct AllocationSection {
    const char* heading;
    // headingTop + headingHeight must not pass firstTop: the third section's heading ends at 8880
    // + 555 = 9435 and its lines start at 9600.
    int headingTop;
    int headingHeight;
    int firstTop;
    const char* suffix;  // the columns' suffix; nullptr for the first section's own names
};

const AllocationSection kAllocationSections[] = {
    {"Regular Elementary and High School", 960, 285, 1320, nullptr},
    {"Extended Year Special Education Special Day Class", 4920, 285, 5280, "ExYrSdc"},
    {"Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56366 (a) (7)]", 8880,
     555, 9600, "ExYrSpEd56366"},
    {"Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]", 13200, 390,
     13920, "ExYrSpEd56836"},
    {"NPS/LCI", 17520, 285, 17880, "NpsLci"},
    {"NPS", 21720, 285, 22080, "Nps"},
};

struct GradeSpan {
    const char* caption;
    const char* span;   // the span in the columns of sections 2 to 6
    const char* total;  // the first section's columns
    const char* classroom;
};

// Each span yields two lines, so another entry would renumber the lines after it and need 720 more
// height in every section. The text "K" is also compared in allocationLines to pick a tip.
const GradeSpan kAllocationSpans[] = {
    {"Total Kindergarten", "K", "KindergartenElementary", "KClassRoomADAElem"},
    {"Total Grades 1 - 3", "1to3", "Grades1to3Elementary", "G1to3ClassRoomADAElem"},
    {"Total Grades 4 - 6", "4to6", "Grades4to6Elementary", "G4to6ClassRoomADAElem"},
    {"Total Grades 7 - 8", "7to8", "Grades7to8Elementary", "G7to8ClassRoomADAElem"},
    {"Total Grades 9 - 12", "9to12", "Grades9to12High", "G9to12ClassRoomADAHigh"},
};

// Ten lines take 3600, which in the first section runs from 1320 to 4920, just where the second
// heading starts; a larger step would push lines into that heading.
constexpr int kAllocationRowStep = 360;

// Generates the lines by section, span and kind, 6 * 5 * 2 = 60 in all, with one number that runs
// on across sections while the top starts over in each.
std::vector<LineSpec> allocationLines() {
    std::vector<LineSpec> lines;
    int number = 1;
    for (size_t s = 0; s < std::size(kAllocationSections); ++s) {
        const AllocationSection& section = kAllocationSections[s];
        int top = section.firstTop;
        for (const GradeSpan& span : kAllocationSpans) {
            // The total comes first, so that number - 1 in the classroom-based line's texts names
            // the total right above it.
            for (const bool total : {true, false}) {
                const std::string line = "A-" + std::to_string(number);
                std::string caption =
                    total ? span.caption
                          : "Classroom-based ADA included in line A-" + std::to_string(number - 1);
                // The first two sections' tips end in a colon on their total lines and the
                // kindergarten classroom line, which also writes "Line".
                std::string tip = caption;
                if (s < 2 && total) tip += ":";
                if (s < 2 && !total && std::string(span.span) == "K") {
                    tip = "Classroom-based ADA included in Line A-" + std::to_string(number - 1) +
                          ":";
                }
                // A-22, the kindergarten classroom line of the third section, writes its reference
                // without the hyphen. This has to come before the next line, which copies the
                // caption into the tip.
                if (number == 22) caption = "Classroom-based ADA included in line A21";
                if (s >= 2) tip = caption;
                // For grades 1 to 3 the last section gives Ada1to3Nps and ClassAda1to3Nps; the
                // first section gives Grades1to3Elementary and G1to3ClassRoomADAElem.
                const std::string column =
                    section.suffix
                        ? std::string(total ? "Ada" : "ClassAda") + span.span + section.suffix
                        : std::string(total ? span.total : span.classroom);
                // The strings are local to this pass and end with it, so they go through keptText;
                // a plain c_str(), as in the constant tables, would dangle here. The tab index is
                // number - 1, which gives A-1 tab 0 and A-60 tab 59.
                lines.push_back(
                    {forms::entry::keptText(line), forms::entry::keptText(caption), forms::entry::keptText(tip), top, {{forms::entry::keptText(column), "", number - 1}}});
                top += kAllocationRowStep;
                ++number;
            }
        }
    }
    return lines;
}

std::vector<LabelSpec> allocationLabels() {
    std::vector<LabelSpec> labels = {
        {"lblFieldsHE", 0, "County of Residence", 240, 120, 2600, 285,
         "County of Residence:", LabelSpec::Bold},
        {"lblFieldsHH", 0, "District of Residence", 240, 480, 2600, 285,
         "District of Residence:", LabelSpec::Bold},
    };
    // The section headings share one name, so the index, 0 to 5 in table order, tells them apart.
    int index = 0;
    for (const AllocationSection& section : kAllocationSections) {
        labels.push_back({"lblSection", index++, section.heading, 120, section.headingTop, 6800,
                          section.headingHeight, "", LabelSpec::Bold});
    }
    return labels;
}

const ResidenceHeaderLayout kAllocationHeader{
    {"lblCountyID", 2955, 120, 800, 285},
    {"lblDistrictID", 2970, 480, 800, 285},
    {"lblCountyName", 3840, 120, 3100, 285},
    {"lblDistrictName", 3840, 480, 3100, 285},
    false,
};

}  // namespace

forms::entry::PageSpec ctlAttCoeBgADA_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlAttCoeBgADA_1");
    spec.negativeFigures = false;  // ADA
    spec.width = 7500;
    spec.height = 6000;
    spec.contentWidth = 7080;
    // The last line starts at 22080 + 9 * 360 = 25320 and has to lie within this height, so a
    // longer section table needs more.
    spec.contentHeight = 26000;
    spec.labels = allocationLabels();
    spec.lines = allocationLines();
    spec.lineLayout.captionLeft = 120;
    spec.lineLayout.captionWidth = 3900;
    spec.lineLayout.labelLeft = 4125;
    spec.lineLayout.boxLefts = {4965};
    spec.frame.pageUpAtTopEdge = true;
    // The boxes take the tabs 0 to 59 and the entry sentinel the 60th: focus entering the page
    // lands on A-1, and Tab from A-60 goes on through both sentinels to the tab strip.
    spec.frame.entrySentinelLast = true;
    spec.leaRules = {};
    return spec;
}

// Spec() can be called here because it is static: no page exists yet. The header is made after the
// base class is built, which picParent() depends on.
ctlAttCoeBgADA_1::ctlAttCoeBgADA_1(QWidget* parent)
    : forms::entry::EntryPage(Spec(), parent),
      header_(new ResidenceHeader(picParent()->picChild(), kAllocationHeader)) {}

forms::entry::PageSpec ctlAttCoeCcSe_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlAttCoeCcSe_1");
    spec.negativeFigures = false;  // ADA
    spec.contentWidth = 10200;
    // The bottom of the total line: top 5040 plus caption height 300.
    spec.contentHeight = 5340;
    spec.labels.assign(std::begin(kCcSeLabels), std::end(kCcSeLabels));
    spec.lines = kCcSeLines;
    spec.lineLayout.captionWidth = 5800;
    spec.lineLayout.labelLeft = 6105;
    spec.lineLayout.boxLefts = {6825, 8445};
    spec.frame.pageUpAtTopEdge = true;
    spec.leaRules = {&gradeSpanBlocking};
    return spec;
}

ctlAttCoeCcSe_1::ctlAttCoeCcSe_1(QWidget* parent)
    : forms::entry::EntryPage(Spec(), parent),
      header_(new ResidenceHeader(picParent()->picChild(), kCcSeHeader)) {}

// Stores the span and touches no box; the columns change when SetLEAType next runs the page's
// rules, so call this before it. Until the first call the span is 0 to 12, which leaves both
// columns open.
void ctlAttCoeCcSe_1::setResidenceGrades(int lowest, int highest) {
    lowest_ = lowest;
    highest_ = highest;
}

forms::entry::PageSpec ctlAttCoeCHCcSe_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlAttCoeCHCcSe_1");
    spec.negativeFigures = false;  // ADA
    spec.height = 9195;
    spec.contentWidth = 10200;
    spec.contentHeight = 8940;
    // A copy, so the change on the next line leaves kCcSeLabels and the other page as they are.
    spec.labels.assign(std::begin(kCcSeLabels), std::end(kCcSeLabels));
    // Entries 2 and 3 are the column headings, Elementary and High School. A-1 starts at 1380
    // here, not 1620, and a heading left at 1260 with its height of 285 would reach 1545, over
    // that line.
    spec.labels[2].top = spec.labels[3].top = 1020;
    // The tab indexes in this table go down the elementary column first, 1 to 16, and then down
    // the high school one, 17 to 32, so a new line shifts both runs.
    spec.lines = kChLines;
    spec.lineLayout.boxLefts = {6780, 8400};
    spec.frame.pageUpAtTopEdge = true;
    spec.leaRules = {};
    return spec;
}

ctlAttCoeCHCcSe_1::ctlAttCoeCHCcSe_1(QWidget* parent)
    : forms::entry::EntryPage(Spec(), parent),
      header_(new ResidenceHeader(picParent()->picChild(), kCcSeHeader)) {}

}  // namespace app
