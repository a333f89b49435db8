/*
 * Builds the descriptions of three entry pages: the two-column attendance grid of section A, the
 * supplemental hours grid and the days-of-operation page with its tracks. Local tables give the
 * lines, and loops turn each row into a numbered line with its boxes, tab positions and tips. The
 * finished spec is returned by value; the section A page takes its own in its constructor. Rules
 * stored in a spec run later against the live page and open or close controls from the period and
 * the ceased-operation answer, which daysFacts packs together. The shared track column list both
 * defines the tracks and supplies the boxes of lines C-3 to C-18, so its order matters.
 */
#include "app/screens/charter_rl/RevenueLimitPages.h"

#include <memory>
#include <string>
#include <vector>

#include "forms/entry/BoxLook.h"

namespace app::revenuelimit {

namespace {

using forms::entry::BoxSpec;
using forms::entry::DisableControl;
using forms::entry::EnableControl;
using forms::entry::EntryPage;
using forms::entry::LabelSpec;
using forms::entry::LeaFacts;
using forms::entry::LineBox;
using forms::entry::LineSpec;
using forms::entry::PageSpec;
using forms::entry::TrackPage;
using Design = BoxSpec::Design;

constexpr const char* kTrackAdaFormat = "#,##0.00; (#,##0.00)";
constexpr const char* kDaysFormat = "#,##0";
// For the two enrollment lines, A-25 and A-50, which count pupils and so show no decimals; the
// other lines of section A stay on the layout's default format.
constexpr const char* kCountFormat = "#,##0;(#,##0)";

// One line of section A: its caption, its two columns, their tips, which of them take entries
// and their tags (design data that nothing reads).
struct ALine {
    // In the same units as contentHeight, and rising from row to row. The last line stands at
    // 23100 in a page 23865 high, so a line added at the foot needs a higher contentHeight as
    // well.
    int top;
    const char* caption;
    // The column the box is bound to. Ten of these names are repeated in kAdaBoxes and compared
    // there letter for letter, so a renamed classroom-based column has to change in both tables.
    const char* elem;
    const char* high;
    const char* elemTip;  // nullptr: the caption
    const char* highTip;  // nullptr: the elementary box's
    // The two flags alone decide between Design::Open and Design::Closed. A-1 opens just the
    // elementary box, A-9 just the high school box, and the totals lines A-23, A-24, A-48 and A-49
    // open neither. The tags don't follow them strictly: the high school box of A-17 is tagged
    // "disabled;high" and is open.
    bool elemOpen;
    bool highOpen;
    const char* elemTag;
    const char* highTag;
};

// clang-format off
const ALine kSectionA[] = {
    {1200, "Total Kindergarten", "ELEM_REGSCHL_KINDER", "HIGH_REGSCHL_KINDER", nullptr, nullptr, true, false, "elem", "disabled;high"},
    {1620, "Classroom-based ADA included in line A-1", "AdaClassEK", "AdaClassHK", nullptr, nullptr, true, false, "elem", "disabled;high"},
    {2040, "Total Grades 1 - 3", "ELEM_REGSCHL_GRADE1TO3", "HIGH_REGSCHL_GRADE1TO3", nullptr, nullptr, true, false, "elem", "disabled;high"},
    {2460, "Classroom-based ADA included in line A-3", "AdaClassE1to3", "AdaClassH1to3", nullptr, nullptr, true, false, "elem", "disabled;high"},
    {2880, "Total Grades 4 - 6", "ELEM_REGSCHL_GRADE4TO6", "HIGH_REGSCHL_GRADE4TO6", nullptr, nullptr, true, false, "elem", "disabled;high"},
    {3300, "Classroom-based ADA included in line A-5", "AdaClassE4to6", "AdaClassH4to6", nullptr, nullptr, true, false, "elem", "disabled;high"},
    {3720, "Total Grades 7 - 8", "ELEM_REGSCHL_GRADE7TO8", "HIGH_REGSCHL_GRADE7TO8", nullptr, nullptr, true, false, "elem", "disabled;high"},
    {4140, "Classroom-based ADA included in line A-7", "AdaClassE7to8", "AdaClassH7to8", nullptr, nullptr, true, false, "elem", "disabled;high"},
    {4560, "Total Grades 9 - 12", "ELEM_REGSCHL_GRADE9TO12", "HIGH_REGSCHL_GRADE9TO12", nullptr, nullptr, false, true, "disabled;elem", "high"},
    {4980, "Classroom-based ADA included in line A-9", "AdaClassE9to12", "AdaClassH9to12", nullptr, nullptr, false, true, "disabled;elem", "high"},
    {5400, "Total Special Education - Special Day Class", "ELEM_SP_ED_SP_DAY_CLASS", "HIGH_SP_ED_SP_DAY_CLASS", nullptr, "Total Special Education - Special Day Class:", true, true, "elem", "high"},
    {5820, "Classroom-based ADA included in line A-11", "AdaSpEdDayClassE", "AdaSpEdDayClassH", nullptr, "Classroom-based ADA included in line A-11:", true, true, "elem", "high"},
    {6240, "Total Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]", "ELEM_SP_ED_NONPUB_56366", "HIGH_SP_ED_NONPUB_56366", nullptr, nullptr, true, true, "elem", "high"},
    {6600, "Classroom-based ADA included in line A-13", "AdaSpEdNps56366E", "AdaSpEdNps56366H", nullptr, nullptr, true, true, "elem", "high"},
    {7020, "Total Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]", "ELEM_SP_ED_NONPUB_56836", "HIGH_SP_ED_NONPUB_56836", nullptr, nullptr, true, true, "elem", "high"},
    {7440, "Classroom-based ADA included in line A-15", "AdaSpEdNps56836E", "AdaSpEdNps56836H", nullptr, nullptr, true, true, "elem", "high"},
    {8160, "Extended Year Special Education - Special Day Class", "SpDayElem", "SpDayHigh", "Extended Year Special Education - Special Day Class:", nullptr, true, true, "elem", "disabled;high"},
    {8580, "Classroom-based  ADA included in line A-17", "ClassSpDayElem", "ClassSpDayHigh", nullptr, nullptr, true, true, "elem", "disabled;high"},
    {9000, "Extended Year Program, Special Eucation, Nonpublic, Nonsectarian Schools [E.C.56366 (a)(7)]", "ExtYrNpNsElem", "ExtYrNpNsHigh", nullptr, nullptr, true, true, "elem", "disabled;high"},
    {9540, "Classroom-based ADA included in line A-19", "ClassExtYrNpNsElem", "ClassExtYrNpNsHigh", nullptr, nullptr, true, true, "elem", "disabled;high"},
    {9960, "Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]", "ExtYrNpNs1Elem", "ExtYrNpNs1High", nullptr, nullptr, true, true, "disabled;elem", "high"},
    {10500, "Classroom-based ADA included in line A-21", "ClassExtYrNpNs1Elem", "ClassExtYrNpNs1High", nullptr, nullptr, true, true, "disabled;elem", "high"},
    {10920, "ADA Totals", "ELEM_ADA_TOT", "HIGH_ADA_TOT", "ADA Totals:", nullptr, false, false, "elem", "high"},
    {11280, "Classroom-based ADA Totals", "ClassTotElem", "ClassTotHigh", "Classroom-based ADA Totals:", nullptr, false, false, "elem;disabled", "high;disabled"},
    {11640, "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A", "ELEM_GRADE1TO12_CUM_ENROLL", "HIGH_GRADE1TO12_CUM_ENROLL", nullptr, nullptr, true, true, "elem", "high"},
    {12240, "Total Kindergarten ", "NRES_ELEM_KINDER", "NRES_HIGH_KINDER", "Kindergarten :", nullptr, true, false, "elem", "high;disabled"},
    {12660, "Classroom-based ADA included in line A-26", "AdaNonResClassEK", "AdaNonResClassHK", nullptr, nullptr, true, false, "elem", "high;disabled"},
    {13080, "Total Grades 1 - 3 ", "NRES_ELEM_GRADE1TO3", "NRES_HIGH_GRADE1TO3", "Grades 1 - 3 :", nullptr, true, false, "elem", "disabled;high"},
    {13500, "Classroom-based ADA included in line A-28", "AdaNonResClassE1to3", "AdaNonResClassH1to3", nullptr, nullptr, true, false, "elem", "disabled;high"},
    {13920, "Total Grades 4 - 6 ", "NRES_ELEM_GRADE4TO6", "NRES_HIGH_GRADE4TO6", "Grades 4 - 6 :", nullptr, true, false, "elem", "disabled;high"},
    {14340, "Classroom-based ADA included in line A-30", "AdaNonResClassE4to6", "AdaNonResClassH4to6", nullptr, nullptr, true, false, "elem", "disabled;high"},
    {14760, "Total Grades 7 and 8", "NRES_ELEM_GRADE7TO8", "NRES_HIGH_GRADE7TO8", "Grades 7 and 8:", "Grades 7 and 8 :", true, false, "elem", "disabled;high"},
    {15180, "Classroom-based ADA included in line A-32", "AdaNonResClassE7to8", "AdaNonResClassH7to8", nullptr, nullptr, true, false, "elem", "disabled;high"},
    {15600, "Total Grades 9 - 12 ", "NRES_ELEM_GRADE9TO12", "NRES_HIGH_GRADE9TO12", "Grades 9 - 12 :", nullptr, false, true, "disabled;elem", "high"},
    {16020, "Classroom-based ADA included in line A-34", "AdaNonResClassE9to12", "AdaNonResClassH9to12", nullptr, nullptr, false, true, "disabled;elem", "high"},
    {16440, "Total Special Education - Special Day Class", "TotSpEdSDCElem", "TotSpEdSDCHigh", nullptr, "Total Special Education - Special Day Class:", true, true, "elem", "high"},
    {16860, "Classroom-based ADA included in line A-36", "ClassTotSpEdSDCElem", "ClassTotSpEdSDCHigh", nullptr, nullptr, true, true, "elem", "high"},
    {17280, "Total Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]", "TotSpEdNPNS56366Elem", "TotSpEdNPNS56366High", nullptr, nullptr, true, true, "elem", "high"},
    {17700, "Classroom-based ADA included in line A-38", "ClassTotSpEdNPNS56366Elem", "ClassTotSpEdNPNS56366High", nullptr, nullptr, true, true, "elem", "high"},
    {18120, "Total Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]", "TotSpEdNPNS56836Elem", "TotSpEdNPNS56836High", nullptr, nullptr, true, true, "elem", "high"},
    {18540, "Classroom-based ADA included in line A-40", "ClassTotSpEdNPNS56836Elem", "ClassTotSpEdNPNS56836High", nullptr, nullptr, true, true, "elem", "high"},
    {19320, "Extended Year Special Education - Special Day Class", "SpDayNRElem", "SpDayNRHigh", "Extended Year Special Education - Special Day Class:", nullptr, true, true, "elem", "disabled;high"},
    {19740, "Classroom-based  ADA included in line A-42", "ClassSpDayNRElem", "ClassSpDayNRHigh", nullptr, nullptr, true, true, "elem", "disabled;high"},
    {20160, "Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C.56366 (a)(7)]", "ExtYrNpNsNRElem", "ExtYrNpNsNRHigh", nullptr, nullptr, true, true, "elem", "disabled;high"},
    {20700, "Classroom-based ADA included in line A-44", "ClassExtYrNpNsNRElem", "ClassExtYrNpNsNRHigh", nullptr, nullptr, true, true, "elem", "disabled;high"},
    {21120, "Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]", "ExtYrNpNS1NRElem", "ExtYrNpNS1NRHigh", nullptr, nullptr, true, true, "disabled;elem", "high"},
    {21660, "Classroom-based ADA included in line A-46", "ClassExtYrNpNS1NRElem", "ClassExtYrNpNS1NRHigh", nullptr, nullptr, true, true, "disabled;elem", "high"},
    {22080, "ADA Totals", "NRES_ELEM_ADA_TOT", "NRES_HIGH_ADA_TOT", "ADA Totals:", nullptr, false, false, "elem;disabled", "high;disabled"},
    {22560, "Classroom-based ADA totals", "ClassTotNRElem", "ClassTotNRHigh", "Classroom-based ADA totals:", nullptr, false, false, "elem;disabled", "high;disabled"},
    {23100, "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A", "NRES_ELEM_GRADE1TO12_ENROLL", "NRES_HIGH_GRADE1TO12_ENROLL", nullptr, nullptr, true, true, "elem", "high"},
};
// clang-format on

// The classroom-based boxes of lines carry the design's own spelling.
const char* const kAdaBoxes[] = {"AdaClassEK",     "AdaClassHK",    "AdaClassE1to3", "AdaClassH1to3",
                                 "AdaClassE4to6",  "AdaClassH4to6", "AdaClassE7to8", "AdaClassH7to8",
                                 "AdaClassE9to12", "AdaClassH9to12"};

// Takes the result of a lookup by name directly, so a null pointer is skipped and one rule can
// name a control that the page lacks. The price is that a misspelt name changes nothing and raises
// no error.
void enable(forms::Control* c, bool on) {
    if (c) c->setEnabled(on);
}

}  // namespace

// The counterpart of daysRule, which reads the period back through facts.period and the answer
// through facts.flag(kCeasedOperation), 1 meaning that operation ceased. The two leading arguments
// are fixed, and neither rule in this unit looks at them.
LeaFacts daysFacts(int period, bool ceasedOperation) {
    return LeaFacts(0, 12, period, {{kCeasedOperation, ceasedOperation ? 1 : 0}});
}

// ---- Section A --------------------------------------------------------------------------------

PageSpec sectionAPageSpec() {
    PageSpec spec;
    spec.module = QStringLiteral("ctlATT_CS_RL_1");
    spec.negativeFigures = false;  // ADA and enrollment
    spec.contentWidth = 10380;
    spec.contentHeight = 23865;
    spec.frame.pageUpAtTopEdge = true;
    spec.frame.wholeBoxIntoView = false;
    spec.frame.viewportTop = 60;
    // The question's frame and buttons stand behind the exit sentinel: Tab never reaches them.
    spec.frame.exitTabIndex = 150;
    // boxLefts holds one position for each column, elementary first. The boxes below pass 0 as
    // their own left and so leave the placing to this list, in the order in which line.boxes names
    // them.
    spec.lineLayout.captionLeft = 180;
    spec.lineLayout.labelLeft = 6105;
    spec.lineLayout.boxLefts = {6825, 8445};
    // The line number comes from the row's place in kSectionA, not from a field. Inserting or
    // moving a row therefore renumbers the labels after it, shifts the tests on n in this loop,
    // and makes captions such as "included in line A-13" point at the wrong line unless they are
    // edited too.
    int n = 0;
    for (const ALine& a : kSectionA) {
        ++n;
        const std::string label = "A-" + std::to_string(n);
        // The classroom-based lines tip their caption with a colon.
        const bool colon = (n <= 10 && n % 2 == 0) || n == 14 || n == 16 || n == 47;
        // A tip given in the table wins, then the caption with a colon, then the bare caption. A-2
        // has none of its own, so it shows "Classroom-based ADA included in line A-1:". keptText
        // is needed because the spec holds plain character pointers, while the joined std::string
        // is gone at the end of the statement.
        const char* elemTip = a.elemTip        ? a.elemTip
                              : colon ? forms::entry::keptText(std::string(a.caption) + ":")
                                      : a.caption;
        // Falls back to the tip already worked out for the elementary box, not to the caption, so
        // the high school box of A-2 gets the colon too. A-11 shows the other case: its elementary
        // tip is the bare caption, and its high school tip comes from the table with a colon.
        const char* highTip = a.highTip ? a.highTip : elemTip;
        LineSpec line{forms::entry::keptText(label), a.caption, elemTip, a.top, {}};
        line.captionTip = elemTip;
        if (n == 25 || n == 50) line.format = kCountFormat;
        // Lines keep their line labels a little to the right.
        if ((n >= 17 && n <= 22) || (n >= 42 && n <= 47)) line.labelLeft = 6195;
        // The extended-year nonpublic school captions take two rows: their lines leave room.
        if (n == 19 || n == 21 || n == 44 || n == 46) line.captionHeight = 435;
        // Tab runs down one column and then the other: the fifty elementary boxes take 12 to 61
        // and the high school boxes 62 to 111, all below the exit index of 150. The ranges touch,
        // so a fifty-first row would give its elementary box 62, which is already the high school
        // box of A-1; the base of 61 would have to rise first.
        LineBox elem{a.elem, a.elemTag, 11 + n, 0, elemTip, a.elemOpen ? Design::Open : Design::Closed};
        LineBox high{a.high, a.highTag, 61 + n, 0, highTip, a.highOpen ? Design::Open : Design::Closed};
        // High school A-9 is reached by Tab from the foot of the elementary column.
        if (n == 9) high.scrollTopOnFocus = true;
        // The order fixes the columns: the first box goes to the first entry of boxLefts and the
        // second to the next. Swapping them would put high school figures under the Elementary
        // heading.
        line.boxes = {elem, high};
        spec.lines.push_back(line);
    }
    forms::entry::OptionGroupSpec question{{{"OpDayYes", "Yes", 8205, 60, 735, "", 222},
                                            {"OpDayNo", "No", 9065, 60, 615, "", 223}},
                                           "Frame1", 120, 0, 9975, 375, 221};
    spec.optionGroups = {question};
    // Several labels share the name lblFieldsH, so the number after it tells them apart (0, 2, 3,
    // 4 and 1514); -1 marks a name that occurs once on the page. The question's label names
    // OpDayYes in its last field, which ties its shortcut letter to that button.
    spec.labels = {
        {"lblFieldsH", 2, "Did the charter school cease &operation during the current fiscal year?",
         200, 60, 7800, 255, "", LabelSpec::Bold, "OpDayYes"},
        {"lblFieldsHE", -1, "Elementary", 7080, 600, 1200, 255, "", LabelSpec::Bold},
        {"lblFieldsHH", -1, "High School", 8670, 600, 1200, 255, "", LabelSpec::Bold},
        {"lblFieldsH", 0, "Regular Elementary and High School - Resident", 180, 900, 4470, 195, "",
         LabelSpec::Bold},
        {"lblFieldsH", 3, "Extended Year ADA (Divisor 175)", 180, 7800, 2835, 195, "",
         LabelSpec::Bold},
        {"lblFieldsH", 1514, "Regular Elementary and High School - Non-Resident", 180, 12000, 4470,
         195, "", LabelSpec::Bold},
        {"lblFieldsH", 4, "Extended Year ADA (Divisor 175)", 180, 18960, 2835, 195, "",
         LabelSpec::Bold},
    };
    // The tags are inert here: at Annual the question is closed, nothing else changes.
    spec.leaRules = {[](EntryPage& page, const LeaFacts& facts) {
        // Period 3 is Annual. In other periods the rule leaves at once and the buttons keep the
        // state they had, because it only closes them and has no branch that opens them.
        if (facts.period != 3) return;
        enable(page.Option(QStringLiteral("OpDayYes")), false);
        enable(page.Option(QStringLiteral("OpDayNo")), false);
    }};
    // The classroom-based boxes of keep the design's box names.
    spec = forms::entry::withLinesLaidOut(std::move(spec));
    // This has to follow withLinesLaidOut, which fills spec.boxes from the lines; before that call
    // the loop would find nothing to rename. The first three letters of the column give way to
    // "txtADA", so AdaClassEK gets the box name txtADAClassEK. Only the box name changes, and the
    // column stays as it was. The non-resident AdaNonRes columns are not in the list and keep the
    // name the layout gave them.
    for (BoxSpec& b : spec.boxes) {
        for (const char* column : kAdaBoxes) {
            if (std::string(b.column) == column) {
                b.box = forms::entry::keptText("txtADA" + std::string(column).substr(3));
            }
        }
    }
    return spec;
}

ctlATT_CS_RL_1::ctlATT_CS_RL_1(QWidget* parent) : EntryPage(sectionAPageSpec(), parent) {}

// ---- Supplemental instructional hours ---------------------------------------------------------

PageSpec hoursPageSpec() {
    PageSpec spec;
    spec.module = QStringLiteral("ctlATT_CS_RL_2");
    spec.negativeFigures = false;  // hours
    spec.contentWidth = 10800;
    spec.contentHeight = 6780;
    spec.frame.pageUpAtTopEdge = true;
    spec.frame.wholeBoxIntoView = false;
    spec.frame.viewportTop = 0;
    spec.lineLayout.captionLeft = 180;
    spec.lineLayout.labelLeft = 6105;
    spec.lineLayout.boxLefts = {6825, 8445};
    spec.lineLayout.format = forms::entry::kHoursFormat;
    // Both columns of a line share one stem: SUMMERSCHL_RET_2TO6 becomes ELEM_SUMMERSCHL_RET_2TO6
    // and HIGH_SUMMERSCHL_RET_2TO6. The left position is given for each row because B-6 and B-8
    // stand at 6840, slightly off the column's usual 6825.
    struct BLine {
        int top;
        const char* caption;
        const char* stem;
        bool elemOpen;
        bool highOpen;
        const char* elemTag;
        int elemLeft;
    };
    const BLine lines[] = {
        {1380, "Grades K - 12 Core Instruction", "SUMMERSCHL_GRADEK12_CORE", true, true, "elem", 6825},
        {1800, "Grades 7 - 12 Remedial Instruction", "SUMMERSCHL_GRADE7TO12", true, true, "elem", 6825},
        {2220, "Grades 2 - 9 for Pupils Retained / Recommended for Retention", "SUMMERSCHL_RET_7TO9",
         true, true, "elem", 6825},
        {2640, "Grades 2 - 6 Pupils At Risk of Retention", "SUMMERSCHL_RET_2TO6", true, false, "P2",
         6825},
        {3120, "Grades 2 - 6 Low PLOM Score", "SUMMERSCHL_PLOM_2TO6", true, false, "P2", 6825},
        {3600, "Grades K - 4 Elementary Intensive Reading Program", "SUMMERSCHL_INT_K4", false, false,
         "elem", 6840},
        {4020, "Grades 7 - 8 Intensive Algebra Instruction Academies Program",
         "SUMMERSCHL_7TO8_INT_PGM", false, false, "elem", 6825},
        {4440, "Total Supplemental Instructional Hours", "SUPPL_INS_HR_TOT", false, false, "elem",
         6840},
    };
    int n = 0;
    for (const BLine& b : lines) {
        ++n;
        const char* tip = n == 3 ? forms::entry::keptText(std::string(b.caption) + ":") : b.caption;
        LineSpec line{forms::entry::keptText("B-" + std::to_string(n)), b.caption, tip, b.top, {}};
        // With eight rows the elementary boxes take tab positions 18 to 25 and the high school
        // boxes 26 to 33. A ninth row would give its elementary box 26, the position of the high
        // school box of B-1, so the second base must grow along with the table.
        line.boxes = {
            {forms::entry::keptText(std::string("ELEM_") + b.stem), b.elemTag, 17 + n, b.elemLeft, nullptr,
             b.elemOpen ? Design::Open : Design::Closed},
            {forms::entry::keptText(std::string("HIGH_") + b.stem), b.highOpen ? "high" : "disabled;high", 25 + n,
             8445, nullptr, b.highOpen ? Design::Open : Design::Closed},
        };
        spec.lines.push_back(line);
    }
    const char* heading =
        "Supplemental Instruction Hours - Summer School/Before School/After "
        "School/Saturday/Intersession";
    spec.labels = {
        {"lblFieldsHE", -1, "Elementary", 6820, 300, 1500, 336, "", LabelSpec::BoldCentered},
        {"lblFieldsHH", -1, "High School", 8440, 300, 1500, 336, "", LabelSpec::BoldCentered},
        {"lblFieldsH", -1, heading, 180, 660, 6435, 480, heading, LabelSpec::Bold},
    };
    // Which boxes take entries is the design's, in every period and for every district.
    spec.leaRules = {};
    return spec;
}

// ---- Days of operation ------------------------------------------------------------------------

const forms::entry::TrackColumns& revenueLimitTracks() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and daysPageSpec can hold on to the bases while it builds its lines.
    static const forms::entry::TrackColumns tracks = [] {
        forms::entry::TrackColumns t;
        t.letters = {"A", "B", "C", "D", "E"};
        t.bases = {"NumberOfSchDayMT"};
        // The nesting sets the order that daysPageSpec relies on. Index 0 is the days column;
        // eight resident names follow, then eight non-resident ones, each total directly before
        // its classroom-based partner. Index 1 is AdaKto12Res, 4 is ClassAdaSdcRes, 9 is
        // AdaKto12NRes and 16 is ClassAdaExYrNRes. Reordering the loops would put columns under
        // the wrong captions without any error.
        for (const char* who : {"Res", "NRes"}) {
            for (const char* kind : {"Kto12", "Sdc", "Nps", "ExYr"}) {
                for (const char* cls : {"", "Class"}) {
                    t.bases << QString::fromLatin1(cls) + "Ada" + kind + who;
                }
            }
        }
        return t;
    }();
    return tracks;
}

namespace {

// SetLEAType of the days page: the period and the answer, then the mode found, then the mode
// buttons (before Annual).
void daysRule(EntryPage& p, const LeaFacts& facts) {
    // The cast is unchecked and holds because daysPageSpec installs this rule on a TrackPage spec.
    // Put into the spec of a plain EntryPage, it would be undefined behavior.
    auto& page = static_cast<TrackPage&>(p);
    const forms::entry::TrackPageSpec& t = page.trackSpec();
    const bool annual = facts.period == 3;
    const bool ceased = facts.flag(kCeasedOperation) != 0;
    auto named = [](const forms::Control& c, const QString& name) {
        return c.Name().compare(name, Qt::CaseInsensitive) == 0;
    };
    for (forms::Control* c : page.Controls()) {
        const QString tag = c->Tag();
        // A control takes part through a capital A or B in its tag; the match is case-sensitive.
        // The boxes, the list, the waiver and the mode buttons carry A, AS or AM and the frame B,
        // so a new control without either letter keeps its state whatever the period or answer.
        if (!tag.contains(QLatin1Char('A')) && !tag.contains(QLatin1Char('B'))) continue;
        const bool choice =
            named(*c, t.waiver) || named(*c, t.singleOption) || named(*c, t.multiOption);
        // First pass, a broad setting that the mode branches below then narrow. At Annual
        // everything tagged is opened whatever the answer. Before Annual the answer opens or
        // closes the rest, while the waiver and mode buttons are left for the last lines of the
        // rule.
        if (annual) {
            if (choice) {
                c->setEnabled(true);
            } else {
                EnableControl(*c);
            }
        } else if (!choice) {
            if (ceased) {
                EnableControl(*c);
            } else {
                DisableControl(*c);
            }
        }
    }
    // Covers the waiver, the track list and the seventeen track boxes, but neither C-1 nor the
    // mode buttons, which the branches set separately. It must run after the first pass, whose
    // result it overrides.
    auto trackControls = [&](bool on) {
        enable(page.Check(t.waiver), on);
        enable(page.List(t.list), on);
        for (const QString& base : page.tracks().bases) enable(page.Box(base), on);
    };
    forms::NumBox* single = page.Box(t.singleDays);
    // An empty box reads 0: it holds no single-track days.
    if (single && single->number() > 0) {
        // Single-track days win over a shown track: with 180 in C-1 the track controls close even
        // if a track is still selected. This branch looks at neither the period nor the answer.
        trackControls(false);
        single->setEnabled(true);
    } else if (!page.SelectedTrack().isEmpty()) {
        // A track shown (a stored multi-track row): the page as Multi Track leaves it, C-1
        // closed, wherever the days are reported.
        if (annual || ceased) {
            // Outside these two cases the branch changes nothing, since the first pass has already
            // closed the boxes and the list.
            trackControls(true);
            enable(single, false);
        }
    } else {
        // No days in C-1 and no track shown means that no mode is chosen yet, so the entry boxes
        // stay closed even at Annual. The mode buttons, opened in the first pass, are then the way
        // in.
        trackControls(false);
        enable(single, false);
    }
    // At Annual the mode buttons keep the enabled state from the first pass, and the waiver keeps
    // what the mode branch gave it. Before Annual the lines below have the last word: with
    // operation ceased and days in C-1, trackControls(false) closes the waiver and the final line
    // opens it again.
    if (annual) return;
    enable(page.Option(t.singleOption), ceased);
    enable(page.Option(t.multiOption), ceased);
    enable(page.Check(t.waiver), ceased);
}

}  // namespace

forms::entry::TrackPageSpec daysPageSpec() {
    forms::entry::TrackPageSpec t;
    t.tracks = revenueLimitTracks();
    t.rules = {&daysRule};
    t.emergencyWaiver.clear();
    // A reference, so the settings below land in the value that is returned; with a copy they
    // would be lost.
    PageSpec& spec = t.page;
    spec.module = QStringLiteral("ctlATT_CS_RL_3");
    spec.negativeFigures = false;  // days and ADA
    spec.contentWidth = 10560;
    spec.contentHeight = 13000;
    spec.frame.pageUpAtTopEdge = true;
    spec.frame.wholeBoxIntoView = false;
    spec.frame.viewportTop = 120;
    spec.frame.frameTag = "B";
    // The waiver box and the two mode buttons stand behind the exit sentinel.
    spec.frame.exitTabIndex = 20;
    spec.lineLayout.captionLeft = 240;
    spec.lineLayout.captionWidth = 7500;
    spec.lineLayout.labelLeft = 7920;
    spec.lineLayout.labelWidth = 420;
    spec.lineLayout.boxLefts = {8445};
    spec.lineLayout.format = kTrackAdaFormat;
    const char* days = "Number of school days from July 1 through June 30";
    // C-1 and C-2 share a caption but not a column: the first holds single-track days, the second
    // the days of the track shown. C-2's column is also the first entry of the track bases, which
    // is why the loop below starts one further on.
    LineSpec c1{"C-1", days, "", 480, {{"NumberOfSchDayST", "AS", 1}}};
    c1.format = kDaysFormat;
    LineSpec c2{"C-2", days, "", 2040, {{"NumberOfSchDayMT", "AM", 3}}};
    c2.format = kDaysFormat;
    spec.lines = {c1, c2};
    const char* captions[] = {"Total Regular ADA Grades K-12",
                              "Classroom-based ADA",
                              "Total Special Education - Special Day Class",
                              "Classroom-based ADA",
                              "Total Special Education Nonpublic Nonsectarian Schools ADA",
                              "Classroom-based ADA",
                              "Total Extended Year Special Education ADA",
                              "Classroom-based ADA"};
    const int tops[] = {3600, 3960, 4320, 4680, 5580, 5940, 6840, 7200,
                        8280, 8640, 9000, 9360, 10260, 10620, 11520, 11880};
    const QStringList& bases = revenueLimitTracks().bases;
    // Position k selects the column, caption, top and tab index together. For k = 9 that is
    // bases[10], ClassAdaKto12NRes, labelled C-12, with caption 9 % 8 = 1 ("Classroom-based ADA"),
    // top 8640 and tab position 13. The captions serve the resident and non-resident halves alike,
    // while the tops are listed for all sixteen lines.
    for (int k = 0; k < 16; ++k) {
        const std::string base = bases[k + 1].toStdString();
        const bool classroomSdc = base == "ClassAdaSdcRes" || base == "ClassAdaSdcNRes";
        // True for k = 7 and k = 15, the extended-year classroom lines C-10 and C-18, whose boxes
        // alone carry a tip here.
        const bool exYrClass = k % 8 == 7;
        LineBox box{forms::entry::keptText(base), classroomSdc ? "A" : "AM", 4 + k, 0,
                    exYrClass ? "Classroom-based:" : ""};
        // These boxes have no key handler: Enter is the box's own.
        box.enterMovesOn = false;
        spec.lines.push_back({forms::entry::keptText("C-" + std::to_string(k + 3)), captions[k % 8], "", tops[k], {box}});
    }
    // The buttons have empty captions; their wording stands in lblSingle and lblMulti, which name
    // Option1 and Option2 in their last field. Renaming a button means changing its label as well,
    // and the name by which daysRule looks it up.
    spec.optionGroups = {{{{"Option1", "", 240, 240, 255, "A", 63},
                           {"Option2", "", 240, 1080, 255, "A", 64}}}};
    spec.checks = {{"CHECKSBEAppWa", 7920, 1200, "AM", 61}};
    // The five entries follow the order of the track letters A to E. Tab position 2 puts the list
    // between C-1 and C-2, so the track is picked before its days are entered.
    spec.lists = {{"cboTrack",
                   8445,
                   1560,
                   {"Track A", "Track B", "Track C", "Track D", "Track E"},
                   "AM",
                   2,
                   "",
                   1500}};
    const char* nps =
        "Special Ed - Nonpublic Nonsectarian Schools ADA per EC 56366(a)(7) and Nopublic "
        "Nonsectarian Schools Licensed Children's Institutions ADA per EC 56836.16 - Reported at "
        "Annual";
    const char* exYr =
        "Extended Year Special Education ADA: Special Day Class and Nonpublic Nonsectarian Schools "
        "EC 56366(a)(7) and Nonpublic Nonsectarian Schools EC 56836.16 -  Reported At Annual";
    const char* p2 = "Regular and Special Education Special Day Class ADA - Reported at P-2";
    spec.labels = {
        {"lblSingle", -1, "Sin&gle Track", 540, 240, 2000, 255, "", LabelSpec::Plain, "Option1"},
        {"lblMulti", -1, "&Multi Track", 600, 1080, 2000, 255, "", LabelSpec::Plain, "Option2"},
        {"lblSBE", -1, "SBE Approved Waiver", 8400, 1200, 2000, 255},
        {"lblTrack", -1, "Select Track", 240, 1560, 2000, 255},
        {"lblRes", -1, "RESIDENT", 240, 3000, 10000, 255, "", LabelSpec::BoldCentered},
        {"lblResP2", -1, p2, 240, 3300, 8000, 255, "", LabelSpec::Bold},
        {"lblResNps", -1, nps, 240, 5040, 8000, 480, "", LabelSpec::Bold},
        {"lblResExYr", -1, exYr, 240, 6300, 8000, 480, "", LabelSpec::Bold},
        {"lblNRes", -1, "NON-RESIDENT", 240, 7680, 10000, 255, "", LabelSpec::BoldCentered},
        {"lblNResP2", -1, p2, 240, 7980, 8000, 255, "", LabelSpec::Bold},
        {"lblNResNps", -1, nps, 240, 9720, 8000, 480, "", LabelSpec::Bold},
        {"lblNResExYr", -1, exYr, 240, 10980, 8000, 480, "", LabelSpec::Bold},
    };
    return t;
}

}  // namespace app::revenuelimit
