// The pages of the county office charter block grant screen (CoeBlockGrantPages.h).
#include "app/screens/charter_bg_coe/CoeBlockGrantPages.h"

#include <deque>
#include <string>

#include "forms/entry/BoxLook.h"

namespace app::coeblockgrant {

namespace {

using Design = forms::entry::BoxSpec::Design;
using forms::entry::EntryPage;
using forms::entry::LabelSpec;
using forms::entry::LeaFacts;
using forms::entry::LineBox;
using forms::entry::LineSpec;
using forms::entry::PageSpec;
using forms::entry::PlaceholderSpec;

// The two ADA formats differ only in the blank that the first puts before a negative figure's
// bracket. Lines A-1 to A-10, A-61 and the days page use the first; A-11 to A-60 and A-62 use the
// second.
constexpr const char* kBlankAdaFormat = "#,##0.00; (#,##0.00)";
constexpr const char* kAdaFormat = "#,##0.00;(#,##0.00)";
constexpr const char* kWholeFormat = "#,##0";
constexpr int kElem = 0;
constexpr int kHigh = 1;

std::string lineLabel(int line) {
    return "A-" + std::to_string(line);
}

// One line of page 1: its box in one column, a grey filler in the other.
struct Line {
    // The lines are filled by position in the two builders below, so a field added or moved here
    // has to be moved there too.
    int number;
    std::string column;
    std::string caption;
    std::string boxTip;
    std::string captionTip;
    // Top of the label and caption. The box and its filler stand at boxTop, which differs from it
    // in lines A-21 to A-30 only.
    int top;
    int boxTop;
    int column2;  // kElem or kHigh
    int left;
    int fillerLeft;
    int tab;
    const char* tag;
    const char* format;
};

// Adds one line and the filler for its unused column. Texts put together at run time go through
// keptText before they enter the spec; tag and format are literals, which live as long as the
// program, and go in directly.
void addLine(PageSpec& spec, const Line& l) {
    LineSpec line{forms::entry::keptText(lineLabel(l.number)), forms::entry::keptText(l.caption), forms::entry::keptText(l.boxTip), l.top, {}};
    line.captionTip = forms::entry::keptText(l.captionTip);
    line.format = l.format;
    // Set only where it differs, so the other lines leave the box level with the caption. Line
    // A-21 has its caption at 10920 and its box at 11040.
    if (l.boxTop != l.top) line.boxTop = l.boxTop;
    line.boxes.push_back(LineBox{forms::entry::keptText(l.column), l.tag, l.tab, l.left});
    spec.lines.push_back(line);
    // The filler is named after the line number, such as "GTMaskNum11", which keeps the names
    // distinct over the sixty lines.
    PlaceholderSpec filler{forms::entry::keptText("GTMaskNum" + std::to_string(l.number)), l.fillerLeft, l.boxTop};
    filler.tip = "";
    spec.placeholders.push_back(filler);
}

// The ten lines of a grade-span section: each span's total, then its classroom-based part.
struct Span {
    const char* stem;
    const char* total;  // the total line's caption
};

// Tab positions: the Elementary column from top to bottom, then the High School column.
int elementaryTab(int line) {
    const int section = (line - 1) / 10;
    const int inSection = (line - 1) % 10;
    return 2 + section * 8 + inSection;
}

// Goes on where the elementary column ends: A-9 gives 50, A-10 gives 51, A-19 gives 52 and A-60
// gives 61. Any line other than the last two of a section would fall outside its pair.
int highTab(int line) {
    const int section = (line - 1) / 10;
    const int inSection = (line - 1) % 10;  // 8 or 9
    return 50 + section * 2 + (inSection - 8);
}

// The regular lines.
void regularLines(PageSpec& spec) {
    // Totals and classroom-based parts alternate, and the loop tells them apart by position alone,
    // so the order of this table matters.
    struct R {
        const char* column;
        const char* caption;
    };
    const R lines[] = {
        {"KindergartenElementary", "Total Kindergarten"},
        {"KClassRoomADAElem", "Classroom-based ADA included in line A-1"},
        {"Grades1to3Elementary", "Total Grades 1 - 3"},
        {"G1to3ClassRoomADAElem", "Classroom-based ADA included in line A-3"},
        {"Grades4to6Elementary", "Total Grades 4 - 6"},
        {"G4to6ClassRoomADAElem", "Classroom-based ADA included in line A-5"},
        {"Grades7to8Elementary", "Total Grades 7 - 8"},
        {"G7to8ClassRoomADAElem", "Classroom-based ADA included in line A-7"},
        {"Grades9to12High", "Total Grades 9 - 12"},
        {"G9to12ClassRoomADAHigh", "Classroom-based ADA included in line A-9"},
    };
    for (int i = 0; i < 10; ++i) {
        const int n = i + 1;
        // Only the last two entries, grades 9 - 12, have their box in the High School column; the
        // filler then takes the elementary one.
        const bool high = i >= 8;
        const bool total = i % 2 == 0;
        const std::string caption = lines[i].caption;
        // A total's tip ends in a colon, a classroom-based line's does not.
        const std::string tip = total ? caption + ":" : caption;
        // Lines are 420 twips apart: A-1 at 1440, A-10 at 1440 + 9 * 420 = 5220, above the next
        // heading at 5760.
        const int top = 1440 + 420 * i;
        const int left = high ? 8445 : (n == 1 ? 6840 : 6825);
        // top is passed twice, for the caption and for the box, because they are level in this
        // section.
        addLine(spec, {n, lines[i].column, caption, tip, tip, top, top, high ? kHigh : kElem,
                       left, high ? 6840 : 8400, high ? highTab(n) : elementaryTab(n),
                       high ? "high" : "elem", kBlankAdaFormat});
    }
}

// Lines: three extended-year sections (names ending 2, 3, 4), then the NPS/LCI and
// the NPS sections.
void specialLines(PageSpec& spec) {
    // One total caption for each grade span, indexed by span. The trailing blank in the fourth is
    // part of the text shown.
    const char* totals[] = {"Total Kindergarten", "Total Grades 1 - 3", "Total Grades 4 - 6",
                            "Total Grades 7 - 8 ", "Total Grades 9 - 12"};
    // The column names follow two patterns: these stems serve the three extended-year sections,
    // npsStems the last two.
    const char* gridStems[] = {"Kinder", "G1to3", "G4to6", "G7to8", "G9to12"};
    const char* npsStems[] = {"K", "1to3", "4to6", "7to8", "9to12"};
    // Top of the first box of each section, for lines A-11, A-21, A-31, A-41 and A-51.
    const int sectionTops[] = {6240, 11040, 15600, 20160, 24720};
    for (int section = 0; section < 5; ++section) {
        const bool extended = section < 3;
        for (int i = 0; i < 10; ++i) {
            // Section 2 with i = 3 gives 11 + 20 + 3, line A-34. Within a section two lines share
            // a span, the total at even i and its classroom-based part at odd i.
            const int n = 11 + section * 10 + i;
            const int span = i / 2;
            const bool classroom = i % 2 == 1;
            const bool high = span == 4;
            std::string column;
            if (extended) {
                // The section's digit is joined straight to the stem: A-11 is "Kinder2", A-12 is
                // "ClassKinder2" and A-40 is "ClassG9to124", which is the stem "G9to12" and a 4.
                column = std::string(classroom ? "Class" : "") + gridStems[span] +
                         std::to_string(section + 2);
            } else {
                // A-41 gives "AdaKNpsLci" and A-60 gives "ClassAda9to12Nps".
                column = std::string(classroom ? "ClassAda" : "Ada") + npsStems[span] +
                         (section == 3 ? "NpsLci" : "Nps");
            }
            std::string caption;
            if (classroom) {
                // The kindergarten and grades 7 - 8 parts have two blanks after "based".
                const bool wide = span == 0 || span == 3;
                // The part refers to the total on the line before it, so A-12 says "included in
                // line A-11".
                caption = std::string(wide ? "Classroom-based  ADA" : "Classroom-based ADA") +
                          " included in line A-" + std::to_string(n - 1);
            } else {
                caption = totals[span];
                // A-27 alone spells out "7 and 8" in its caption; both of its tips are set back
                // below to the wording of the other sections.
                if (n == 27) caption = "Total Grades 7 and 8";
            }
            std::string boxTip = caption;
            if (n == 27) boxTip = "Total Grades 7 - 8 ";
            // The box tip of a classroom-based part ends in a colon in the extended-year sections
            // only, while its caption tip does so in all five.
            if (classroom && extended) boxTip += ":";
            std::string captionTip = caption;
            // A-27 is a total, so this and the classroom-based case that follows never meet on one
            // line.
            if (n == 27) captionTip = "Total Grades 7 - 8 ";
            if (classroom) captionTip = caption + ":";
            // The last line, A-60, comes to 24720 + 3780 = 28500, which leaves room for A-61 at
            // 29040.
            const int boxTop = sectionTops[section] + 420 * i;
            // In lines the captions stand above their boxes.
            const int top = section == 1 ? boxTop - 120 : boxTop;
            // The left edges vary by a few twips from line to line, so each box is given its own
            // and none relies on the layout's boxLefts.
            int left;
            if (high) {
                left = (n == 19 || n == 20) ? 8400 : 8460;
            } else {
                left = (n >= 11 && n <= 16) ? 6765 : 6780;
            }
            // The high school tab order is asked for only where span is 4, that is at i of 8 or 9,
            // the range highTab needs.
            addLine(spec, {n, column, caption, boxTip, captionTip, top, boxTop,
                           high ? kHigh : kElem, left, high ? 6780 : 8460,
                           high ? highTab(n) : elementaryTab(n), "1", kAdaFormat});
        }
    }
}

// The totals have a figure in both columns, so they need no filler and do not go through addLine.
// All four boxes are made closed to typing.
void totalLines(PageSpec& spec) {
    LineSpec a61{"A-61", "ADA Totals", "ADA Totals:", 29040,
                 {{"ADATotalsElementary", "W", 103, 6780, nullptr, Design::Closed},
                  {"ADATotalshigh", "W", 104, 8445, nullptr, Design::Closed}}};
    a61.captionTip = "ADA Totals:";
    a61.format = kBlankAdaFormat;
    a61.labelLeft = 6150;
    LineSpec a62{"A-62", "Classroom-based ADA totals", "Classroom-based ADA totals:", 29490,
                 {{"ClassTotElem", "W", 168, 6765, nullptr, Design::Closed},
                  {"ClassTotHigh", "W", 169, 8460, nullptr, Design::Closed}}};
    a62.captionTip = "Classroom-based ADA totals:";
    a62.format = kAdaFormat;
    spec.lines.push_back(a61);
    spec.lines.push_back(a62);
}

// The date box follows the first-year answer; the ceased-operation answer is closed at Annual.
void firstPageRule(EntryPage& page, const LeaFacts& facts) {
    if (forms::MaskedBox* date = page.DateBox(QStringLiteral("Dater"))) {
        if (page.OptionValue(QStringLiteral("Opt1"))) forms::entry::EnableControl(*date);
        if (page.OptionValue(QStringLiteral("Opt2"))) forms::entry::DisableControl(*date);
    }
    if (facts.period != 3) return;
    for (const char* name : {"OpDayYes", "OpDayNo"}) {
        if (forms::OptionButton* b = page.Option(QString::fromLatin1(name))) b->setEnabled(false);
    }
}

}  // namespace

// Packs the ceased-operation answer as a flag of 1 or 0 under kCeasedOperation, the key under
// which daysAccess looks it up.
LeaFacts pageFacts(int period, bool ceasedOperation) {
    return LeaFacts(0, 12, period, {{kCeasedOperation, ceasedOperation ? 1 : 0}});
}

// ---- Elementary and High School ---------------------------------------------------------------

PageSpec ctlAttCsBgCoe_1::Spec() {
    PageSpec spec;
    spec.module = QStringLiteral("ctlAttCsBgCoe_1");
    spec.negativeFigures = false;  // ADA
    spec.contentWidth = 10800;
    // Has to reach past the last line, A-62 at 29490.
    spec.contentHeight = 30000;
    spec.frame.viewportTop = 120;
    // One past the second box of A-61, which holds 104.
    spec.frame.exitTabIndex = 105;
    spec.lineLayout.captionLeft = 120;
    spec.lineLayout.labelLeft = 6105;
    spec.lineLayout.labelWidth = 600;
    spec.lineLayout.boxLefts = {6825, 8445};
    // These three calls add the lines in order, so spec.lines runs from A-1 to A-62.
    regularLines(spec);
    specialLines(spec);
    totalLines(spec);
    spec.dateBoxes = {{"Dater", 8445, 720, 1}};
    // This question stands in a frame of its own, apart from the first-year one, so that answering
    // one does not clear the other.
    forms::entry::OptionGroupSpec ceased{{{"OpDayYes", "Yes", 8325, 120, 735, "", 210},
                                          {"OpDayNo", "No", 9120, 120, 615, "", 209}},
                                         "Frame1", 120, 0, 9975, 495, 208};
    forms::entry::OptionGroupSpec firstYear{{{"Opt1", "Yes", 8440, 480, 735, "", 203},
                                             {"Opt2", "No", 9240, 480, 615, "", 204}}};
    // Yes opens the date box, the next stop after the question.
    firstYear.opens = {"txtDater"};
    spec.optionGroups = {ceased, firstYear};
    // An ampersand in a caption marks the access key, as in "&Year", and the last field names the
    // option button the label goes with.
    spec.labels = {
        {"lblCeased", -1,
         "Did the charter school cease &operation during the current fiscal year?", 240, 120,
         7900, 255, "", LabelSpec::Bold, "OpDayYes"},
        {"lblFirstYear", -1, "Is this Charter School in its First &Year of Operation?", 240, 480,
         7900, 255, "", LabelSpec::Bold, "Opt1"},
        {"lblDater", -1, "Enter Date (month, day, year) that instruction commenced", 240, 720,
         7000, 255, "", LabelSpec::Bold},
        {"lblDaterLine", -1, "A", 7980, 720, 300, 255, "", LabelSpec::Bold},
        {"lblRegular", -1, "Regular Elementary and High School", 180, 1140, 6000, 255, "",
         LabelSpec::Bold},
        {"lblElem", -1, "Elementary", 6825, 1140, 1500, 255, "", LabelSpec::BoldCentered},
        {"lblHigh", -1, "High School", 8445, 1140, 1500, 255, "", LabelSpec::BoldCentered},
        {"lblSection2", -1, "Extended Year Special Education Special Day Class (Divisor 175 Days)",
         120, 5760, 6500, 255, "Extended Year Special Education - Special Day Class:",
         LabelSpec::Bold},
        {"lblSection3", -1,
         "Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)] "
         "(Divisor 175 Days)",
         120, 10440, 5900, 480,
         "Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)] "
         "(Divisor 175 Days)",
         LabelSpec::Bold},
        {"lblSection4", -1,
         "Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16] "
         "(Divisor 175 Days)",
         120, 15120, 5900, 480,
         "Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16] "
         "(Divisor 175 Days)",
         LabelSpec::Bold},
        {"lblNpsLci", -1,
         "Special Ed - Nonpublic, Nonsectarian Schools/Licensed Children's Institutions ADA [E.C. "
         "56836.16]",
         120, 19680, 5175, 435,
         "Special Ed - Nonpublic, Nonsectarian Schools/Licensed Children's Institutions ADA [E.C. "
         "56836.16]",
         LabelSpec::Bold},
        {"lblNps", -1, "Special Ed - Nonpublic, Nonsectarian Schools ADA [E.C. 56366(a)(7)]", 120,
         24360, 6255, 315, "Special Ed - Nonpublic, Nonsectarian Schools ADA [E.C. 56366(a)(7)]",
         LabelSpec::Bold},
    };
    spec.leaRules = {&firstPageRule};
    return spec;
}

// Follows a choice as it is made, where firstPageRule sets the same box from the page's facts.
ctlAttCsBgCoe_1::ctlAttCsBgCoe_1(QWidget* parent) : EntryPage(Spec(), parent) {
    // Connected first, so that the screen's handlers of OptionChosen see the date box set.
    connect(this, &EntryPage::OptionChosen, this, [this](const QString& name) {
        forms::MaskedBox* date = DateBox(QStringLiteral("Dater"));
        if (!date) return;
        if (name == QLatin1String("Opt1")) {
            forms::entry::EnableControl(*date);
        } else if (name == QLatin1String("Opt2")) {
            forms::entry::DisableControl(*date);
            // This is the empty mask: choosing No also removes a date entered earlier, so none
            // stays behind in the closed box.
            setDater(QString::fromLatin1("__/__/____"));
        }
    });
}

// ---- Supplemental Instructional Hours -------------------------------------------------------

PageSpec hoursPageSpec() {
    // The page is described by table alone: two columns of boxes, elementary first, on six lines.
    PageSpec spec;
    spec.module = QStringLiteral("ctlAttCsBgCoe_2");
    spec.negativeFigures = false;  // hours
    spec.width = 11655;
    spec.height = 7635;
    spec.contentWidth = 10800;
    spec.contentHeight = 7380;
    spec.frame.pageUpAtTopEdge = true;
    spec.frame.pageLeftAtLeftEdge = false;
    // Follows the last total box, which has 31. The closed high school boxes of B-4 and B-5 hold
    // 33 and 34, outside the run.
    spec.frame.exitTabIndex = 32;
    spec.lineLayout.captionLeft = 180;
    spec.lineLayout.labelLeft = 6255;
    spec.lineLayout.labelWidth = 420;
    // The boxes below give no left edge of their own, so the first of each pair goes to 6825 and
    // the second to 8445.
    spec.lineLayout.boxLefts = {6825, 8445};
    spec.lineLayout.format = kWholeFormat;
    struct B {
        const char* label;
        const char* caption;
        const char* tip;
        int top;
        LineBox elem;
        LineBox high;
        const char* format;
    };
    // Only B-4 and B-5 use this format; the other four lines show whole numbers.
    const char* hoursFormat = forms::entry::kHoursFormat;
    const B lines[] = {
        {"B-1", "Grades K - 12 Core Instruction", "Grades K-12 Core Instruction:", 1080,
         {"GradesK12CoreInstructionElementary", "elem", 1},
         {"GradesK12CoreInstructionHigh", "high", 6}, kWholeFormat},
        {"B-2", "Grades 7 - 12 Remedial Instruction", "Grades 7 - 12 Remedial Instruction", 1500,
         {"Grades7to12RemedialInstructionElementary", "elem", 2},
         {"Grades7to12RemedialInstructionHigh", "high", 7}, kWholeFormat},
        {"B-3", "Grades 2 - 9 for Pupils Retained/Recommended for Retention",
         "Grades 2 - 9 for Pupils Retained/Recommended for Retention", 1920,
         {"Grades7to9PupilsRetainedElementary", "elem", 3},
         {"Grades7to9PupilsRetainedHigh", "high", 8}, kWholeFormat},
        {"B-4", "Grades 2 - 6 Pupils At Risk of Retention",
         "Grades 2 - 6 Pupils At Risk of Retention", 2400, {"ELEM_SUMMERSCHL_RET_2TO6", "P2", 4},
         {"HIGH_SUMMERSCHL_RET_2TO6", "disabled;high", 33, 0, nullptr, Design::Closed},
         hoursFormat},
        {"B-5", "Grades 2 - 6 Low PLOM Score", "Grades 2 - 6 Low PLOM Score", 2880,
         {"ELEM_SUMMERSCHL_PLOM_2TO6", "P2", 5},
         {"HIGH_SUMMERSCHL_PLOM_2TO6", "disabled;high", 34, 0, nullptr, Design::Closed},
         hoursFormat},
        // The row keeps the elementary total in ...High and the high school total in
        // ...Elementary; the boxes stand where their figures belong.
        {"B-6", "Total Supplemental Instructional Hours", "Total Supplemental Instructional Hours",
         3360,
         {"TotalSupplementalInstructionalHoursHigh", "elem;disabled", 30, 0, nullptr,
          Design::Closed},
         {"TotalSupplementalInstructionalHoursElementary", "high;disabled", 31, 0, nullptr,
          Design::Closed},
         kWholeFormat},
    };
    for (const B& b : lines) {
        LineSpec line{b.label, b.caption, b.tip, b.top, {b.elem, b.high}};
        // The caption's tip repeats the caption, while the box has its own: B-1 shows "K - 12" in
        // one and "K-12" with a closing colon in the other.
        line.captionTip = b.caption;
        line.format = b.format;
        spec.lines.push_back(line);
    }
    spec.labels = {
        {"lblHeading", -1,
         "Supplemental Instructional Hours [Summer School/Before School/After "
         "School/Saturday/Intersession]",
         180, 540, 8100, 255, "", LabelSpec::Bold},
        {"lblElem", -1, "Elementary", 6820, 300, 1500, 255, "", LabelSpec::BoldCentered},
        {"lblHigh", -1, "High School", 8440, 300, 1500, 255, "", LabelSpec::BoldCentered},
    };
    // The screen never sets this page up: every box keeps the state it is made with.
    spec.leaRules = {};
    return spec;
}

// ---- Days of Operation ----------------------------------------------------------------------

const forms::entry::TrackColumns& coeTracks() {
    // Built once, on the first call, and shared from then on through the reference returned.
    static const forms::entry::TrackColumns tracks = [] {
        forms::entry::TrackColumns t;
        t.letters = {"A", "B", "C", "D", "E"};
        // The columns kept once for each of the five tracks. Every multi-track box of daysPageSpec
        // has to be named here, 31 in all: these ten, twenty from the loops and the number of
        // days. The order differs from the page's, which starts with kindergarten.
        t.bases = {"G1to3ADA", "G1to3ClassADA", "G4to6ADA", "G4to6ClassADA", "G7to8ADA",
                   "G7to8ClassADA", "G9to12ADA", "G9to12ClassADA", "KADA", "KClassADA"};
        // Two kinds, each with five totals and five classroom-based parts, give names such as
        // "AdaKExYrMulti" and "ClassAda9to12NpsLciMulti".
        for (const char* kind : {"ExYrMulti", "NpsLciMulti"}) {
            for (const char* cls : {"", "Class"}) {
                for (const char* span : {"K", "1to3", "4to6", "7to8", "9to12"}) {
                    t.bases << QString::fromLatin1(cls) + "Ada" + span + kind;
                }
            }
        }
        // The single-track count, NumberOfSchDayST, is left out because it does not belong to a
        // track.
        t.bases << QStringLiteral("NumberOfSchDayMT");
        return t;
    }();
    return tracks;
}

// Decides from the period and the ceased-operation flag. Period 1 without the flag leaves the
// boxes closed; with the flag they open, and the waiver still goes with the choices. Period 3
// opens the boxes whatever the flag says.
forms::entry::TrackAccess daysAccess(const LeaFacts& facts) {
    using forms::entry::TrackAccess;
    const bool annual = facts.period == 3;
    const bool open = annual || facts.flag(kCeasedOperation) != 0;
    TrackAccess a;
    a.boxes = open ? TrackAccess::Boxes::Open : TrackAccess::Boxes::Closed;
    a.sectionOpen = open;
    // The track choices can be made even while the boxes are closed.
    a.choicesOpen = true;
    a.reachEnd = true;
    // Before Annual the waiver opens with the choices; at Annual only with a track shown.
    a.waiverWithChoices = !annual;
    return a;
}

forms::entry::TrackPageSpec daysPageSpec() {
    forms::entry::TrackPageSpec t;
    t.tracks = coeTracks();
    // This has to be one of the bases in coeTracks, as it is there.
    t.trackDays = QStringLiteral("NumberOfSchDayMT");
    t.enabling = &daysAccess;
    t.emergencyWaiver.clear();
    t.reachEndNeedsChoice = false;
    // A reference into t, so all that is set on spec is part of the value returned.
    PageSpec& spec = t.page;
    spec.module = QStringLiteral("ctlAttCsBgCoe_3");
    spec.negativeFigures = false;  // days and ADA
    spec.width = 11295;
    spec.height = 16020;
    spec.contentWidth = 10560;
    spec.contentHeight = 15800;
    spec.frame.contentDesignLeft = 120;
    spec.frame.contentDesignTop = -240;
    spec.frame.viewportTop = 120;
    spec.frame.pageUpAtTopEdge = true;
    spec.frame.frameTag = "B";
    // The thirty lines of the loop take tabs 3 to 32, so this is the next one. The options, the
    // track list and the waiver follow from 34 to 37.
    spec.frame.exitTabIndex = 33;
    spec.lineLayout.captionLeft = 240;
    spec.lineLayout.captionWidth = 7500;
    spec.lineLayout.labelLeft = 7920;
    spec.lineLayout.labelWidth = 420;
    spec.lineLayout.boxLefts = {8445};
    spec.lineLayout.format = kBlankAdaFormat;
    const char* days = "Number of school days from July 1 through June 30";
    const char* daysTip = "Number of school days from July 1 through June 30:";
    // C-1 belongs to the Single Track choice above it and is the only box tagged "AS". C-2, the
    // thirty ADA boxes, the track list and the waiver are tagged "AM".
    LineSpec c1{"C-1", days, daysTip, 480, {{"NumberOfSchDayST", "AS", 1}}};
    c1.format = kWholeFormat;
    c1.captionTip = days;
    LineSpec c2{"C-2", days, daysTip, 2160, {{"NumberOfSchDayMT", "AM", 2}}};
    c2.format = kWholeFormat;
    c2.captionTip = days;
    spec.lines = {c1, c2};
    // Used again for each block of ten lines, in the order of the regular columns and of spans.
    const char* captions[] = {"Kindergarten", "Classroom-based", "Grades 1 - 3", "Classroom-based",
                              "Grades 4 - 6", "Classroom-based", "Grades 7 -  8", "Classroom-based",
                              "Grades 9 - 12", "Classroom-based"};
    // One entry for each pass of the loop. The spacing is uneven, and the blocks start at 2880,
    // 7320 and 11880, below their headings at 2520, 6720 and 11160.
    const int tops[] = {2880,  3270,  3660,  4050,  4440,  4830,  5220,  5640,  6000,  6360,
                        7320,  7680,  8100,  8490,  8880,  9240,  9660,  10050, 10440, 10800,
                        11880, 12270, 12660, 13080, 13440, 13830, 14220, 14640, 15000, 15360};
    const char* regular[] = {"KADA",     "KClassADA",     "G1to3ADA", "G1to3ClassADA",
                             "G4to6ADA", "G4to6ClassADA", "G7to8ADA", "G7to8ClassADA",
                             "G9to12ADA", "G9to12ClassADA"};
    const char* spans[] = {"K", "1to3", "4to6", "7to8", "9to12"};
    // k = 13 gives line C-16 with tab 16: it falls in the second block with i = 3, so the column
    // is "ClassAda1to3ExYrMulti".
    for (int k = 0; k < 30; ++k) {
        std::string column;
        if (k < 10) {
            column = regular[k];
        } else {
            const char* kind = k < 20 ? "ExYrMulti" : "NpsLciMulti";
            const int i = k % 10;
            column = std::string(i % 2 ? "ClassAda" : "Ada") + spans[i / 2] + kind;
        }
        const std::string caption = captions[k % 10];
        // caption and column end with each pass of the loop, so the spec is given kept copies of
        // them.
        LineSpec line{forms::entry::keptText("C-" + std::to_string(k + 3)), forms::entry::keptText(caption), forms::entry::keptText(caption + ":"),
                      tops[k], {{forms::entry::keptText(column), "AM", 3 + k}}};
        // Only the first line of each block, kindergarten (C-3, C-13 and C-23), has a caption tip
        // without a colon.
        line.captionTip = k % 10 == 0 ? forms::entry::keptText(caption) : forms::entry::keptText(caption + ":");
        spec.lines.push_back(line);
    }
    spec.optionGroups = {{{{"Option1", "Sin&gle Track", 300, 240, 2000, "A", 34},
                           {"Option2", "&Multi Track", 300, 1080, 2000, "A", 35}}}};
    // The five entries stand in the order of the letters A to E in coeTracks.
    spec.lists = {{"cboTrack",
                   8445,
                   1560,
                   {"Track A", "Track B", "Track C", "Track D", "Track E"},
                   "AM",
                   36,
                   ""}};
    spec.checks = {{"CHECKSBEAppWa", 7920, 1200, "AM", 37}};
    spec.labels = {
        {"Label2", -1, "SBE Approved Waiver", 8400, 1200, 2000, 255},
        {"Label1", -1, "Select Track", 240, 1560, 2000, 255},
        {"lblRegular", -1, "Regular ADA - Reported at P-2", 240, 2520, 4000, 255, "",
         LabelSpec::Bold},
        {"lblExYr", -1,
         "Extended Year Special Education ADA: Special Day Class + Nonpublic Nonsectarian "
         "Schools EC 56366(a)(7) + Nonpublic Nonsectarian Schools EC 56836.16 - Reported at "
         "Annual",
         240, 6720, 7575, 615, "", LabelSpec::Bold},
        {"lblNpsLci", -1,
         "Special Ed - Nonpublic Nonsectarian Schools Licensed Children's Institutions ADA per "
         "EC 56836.16 + Nonpublic Nonsectarian Schools ADA per EC 56366(a)(7) - Reported at "
         "Annual",
         240, 11160, 7710, 585, "", LabelSpec::Bold},
    };
    return t;
}

}  // namespace app::coeblockgrant
