/*
 * Builds the page layouts of the charter block grant screen (ADA, two NPS/LCI pages, days of
 * operation, supplemental hours) as spec objects, and holds the rules that open and close their
 * boxes. A spec function runs once per call and only fills in data; the rules stored in it run
 * later against a live page, with the LeaFacts that pageFacts packs from the row. The record type
 * steers them: types 1 and 11 open the attendance pages, type 2 opens the hours page. The days
 * page also looks at the period and the ceased-operation answer. The hours page is the one class
 * here, since its first-year answer has to drive its date box.
 */
#include "app/screens/charter_block_grant/BlockGrantPages.h"

#include "forms/entry/BoxLook.h"
#include "vb/Procedure.h"

namespace app::blockgrant {

namespace {

using forms::entry::DisableControl;
using forms::entry::EnableControl;
using forms::entry::EntryPage;
using forms::entry::LabelSpec;
using forms::entry::LeaFacts;
using forms::entry::LeaRule;
using forms::entry::LineSpec;
using forms::entry::PageSpec;
using forms::entry::PlaceholderSpec;

// The part after the semicolon formats a negative figure, in parentheses: 1234.5 shows as
// 1,234.50.
constexpr const char* kTrackAdaFormat = "#,##0.00; (#,##0.00)";
constexpr const char* kDaysFormat = "#,##0";

// Boxes tagged `tag` open for resident and non-resident rows. `closeOthers`: every other nonzero
// record type closes them (else only supplemental hours rows do). Record type 0 leaves them.
LeaRule recordTypeRule(const char* tag, bool closeOthers) {
    // The tag is copied into a QString held by the closure, because the rule outlives this call
    // and runs whenever the page is given new facts. The two flags of the outer function end up as
    // three outcomes per row: open, close, or leave alone.
    return [tag = QString::fromLatin1(tag), closeOthers](EntryPage& page, const LeaFacts& facts) {
        const long type = facts.flag(kRecordType);
        if (type == 0) return;
        const bool open = type == 1 || type == 11;
        // The rows that are neither attendance nor type 2 part ways here. With type 5, for
        // example, the ADA page (closeOthers true) goes on and closes its boxes, while the NPS/LCI
        // page (closeOthers false) returns and leaves them as the previous row had them. Type 2
        // closes the boxes on both.
        if (!open && !closeOthers && type != 2) return;
        for (forms::Control* c : page.Controls()) {
            // The match is on the exact tag, so boxes tagged "W", such as the totals, are never
            // opened or closed by this rule and stay as designed.
            if (c->Tag() != tag) continue;
            if (open) {
                EnableControl(*c);
            } else {
                DisableControl(*c);
            }
        }
    };
}

// The captions of the ten lines of a grade-span group.
struct Span {
    const char* stem;     // Kinder, G1to3, ...
    const char* caption;  // "Total Kindergarten " ...
    // True puts the span's box in the High School column and numbers it in that column's tab
    // sequence; the Elementary column then gets the placeholder.
    bool high;
};
// The order is the order of the lines on the page. Each entry makes two lines per group, the grade
// span itself and its classroom-based part, so a sixth entry would shift the numbering that
// adaPageSpec derives from ten lines a group.
constexpr Span kSpans[] = {{"Kinder", "Total Kindergarten ", false},
                           {"G1to3", "Total Grades 1 - 3 ", false},
                           {"G4to6", "Total Grades 4 - 6 ", false},
                           {"G7to8", "Total Grades 7 - 8 ", false},
                           {"G9to12", "Total Grades 9 - 12 ", true}};

}  // namespace

// Gathers all that the rules in this file read: the two flags and the period. The first two
// arguments are fixed, as no rule here looks at them. The bool is stored as 0 or 1, which is why
// daysAccess tests it against 0.
LeaFacts pageFacts(int recordType, int period, bool ceasedOperation) {
    return LeaFacts(0, 12, period, {{kRecordType, recordType}, {kCeasedOperation, ceasedOperation}});
}

// ---- ADA page -------------------------------------------------------------------------------

PageSpec adaPageSpec() {
    PageSpec spec;
    spec.module = QStringLiteral("ctlATT_CS_BG_U_1");
    spec.negativeFigures = false;  // ADA
    spec.width = 13140;
    spec.height = 11520;
    spec.contentWidth = 10440;
    // The last line, A-43, stands at 20460, so this has to grow with any line placed below it.
    spec.contentHeight = 21105;
    spec.frame.pageUpAtTopEdge = true;
    spec.frame.viewportTop = 60;
    spec.lineLayout.captionLeft = 180;
    spec.lineLayout.boxLefts = {6820, 8440};
    // Each group takes ten lines of 420 (4200) and is followed by the next heading, 480 high: 960
    // + 4200 = 5160 is the top of the second heading, and 5160 + 480 = 5640 the first line under
    // it. Changing the line step therefore means moving these tops and the heading labels
    // together.
    const int groupTops[] = {960, 5640, 10320, 15000};
    // Tab runs down the whole Elementary column before the High School column. Four groups with
    // eight elementary lines use 1 to 32, and A-43 takes 33; the two high school lines of each
    // group use 34 to 41, and A-43 takes 42. The fixed 33, 34 and 42 depend on these counts.
    int elemTab = 1;
    int highTab = 34;
    int unused = 1;
    for (int g = 0; g < 4; ++g) {
        int top = groupTops[g];
        // Numbering restarts from the group, so the third group (g = 2) begins at A-21 whatever
        // happened before it.
        int lineNo = g * 10 + 1;
        for (const Span& s : kSpans) {
            for (int cls = 0; cls < 2; ++cls) {
                // The name is built from the class prefix, the stem and the group number counted
                // from 1. For g = 1, the Grades 1 - 3 pair gives G1to32 on line A-13 and
                // ClassG1to32 on line A-14, whose caption refers back to A-13. These names
                // identify the boxes, so a changed stem changes ten-line groups all the way down
                // the page.
                const std::string column = std::string(cls ? "Class" : "") + s.stem +
                                           std::to_string(g + 1);
                const std::string caption =
                    cls ? "Classroom-based ADA included in line A-" + std::to_string(lineNo - 1)
                        : std::string(s.caption);
                // The specs hold plain const char pointers, while these strings are locals that
                // die at the end of the iteration. Passing them through keptText is what lets the
                // pointers be used after this function returns; c_str() of the local would dangle.
                const char* col = forms::entry::keptText(column);
                const char* cap = forms::entry::keptText(caption);
                const char* label = forms::entry::keptText("A-" + std::to_string(lineNo));
                LineSpec line{label, cap, cap, top, {}};
                const int tab = s.high ? highTab++ : elemTab++;
                const int left = s.high ? 8440 : 6820;
                line.boxes.push_back({col, "1", tab, left});
                spec.lines.push_back(line);
                // The column that does not apply to the span gets a cell that shows 0.00 and is
                // bound to no figure. The counter runs through all groups, giving Unused1 to
                // Unused40.
                spec.placeholders.push_back({forms::entry::keptText("Unused" + std::to_string(unused++)),
                                             s.high ? 6820 : 8440, top});
                spec.placeholders.back().text = "0.00";
                top += 420;
                ++lineNo;
            }
        }
    }
    // Both total lines are closed by design and tagged "W", so recordTypeRule("1", ...) passes
    // them by and they cannot be typed into, not even on an attendance row.
    spec.lines.push_back({"A-41", "ADA Totals", "ADA Totals", 19560,
                          {{"RES_ELEM_ADA_TOT", "W", 100, 6820, nullptr,
                            forms::entry::BoxSpec::Design::Closed},
                           {"RES_HIGH_ADA_TOT", "W", 101, 8440, nullptr,
                            forms::entry::BoxSpec::Design::Closed}}});
    spec.lines.push_back({"A-42", "Classroom-based ADA totals", "Classroom-based ADA totals",
                          20010,
                          {{"ClassTotElem", "W", 102, 6820, nullptr,
                            forms::entry::BoxSpec::Design::Closed},
                           {"ClassTotHigh", "W", 103, 8440, nullptr,
                            forms::entry::BoxSpec::Design::Closed}}});
    LineSpec enrol{"A-43",
                   "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A",
                   "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A",
                   20460,
                   {{"RES_ELEM_GRADE1TO12_ENROLL", "1", 33, 6820},
                    {"RES_HIGH_GRADE1TO12_ENROLL", "1", 42, 8440}}};
    // Enrollment counts pupils, so this line drops the decimals that the ADA lines show.
    enrol.format = "#,##0;(#,##0)";
    spec.lines.push_back(enrol);
    // The four headings share one name and are told apart by the index 0 to 3; -1 marks a label
    // that stands alone under its name.
    spec.labels = {
        {"lblHeading", 0, "Regular Elementary and High School", 180, 420, 6000, 240, "",
         LabelSpec::Bold},
        {"lblHeading", 1, "Extended Year Special Education Special Day Class (Divisor 175 Days)",
         180, 5160, 6500, 480, "", LabelSpec::Bold},
        {"lblHeading", 2,
         "Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]  "
         "(Divisor 175 Days)",
         180, 9840, 6500, 480, "", LabelSpec::Bold},
        {"lblHeading", 3,
         "Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]  "
         "(Divisor 175 Days)",
         180, 14520, 6500, 480, "", LabelSpec::Bold},
        {"lblElem", -1, "Elementary", 7095, 660, 1200, 240, "", LabelSpec::Bold},
        {"lblHigh", -1, "High School", 8670, 660, 1200, 240, "", LabelSpec::Bold},
    };
    // Line A-43 carries the tag "1" like the grade lines, so the enrollment boxes open and close
    // with them.
    spec.leaRules = {recordTypeRule("1", true)};
    return spec;
}

// ---- NPS/LCI page ---------------------------------------------------------------------------

PageSpec npsLciPageSpec() {
    PageSpec spec;
    spec.module = QStringLiteral("ctlAttCsBgU4");
    spec.negativeFigures = false;  // ADA
    spec.contentWidth = 10440;
    spec.contentHeight = 9780;
    spec.frame.viewportTop = -60;
    spec.frame.pageUpAtTopEdge = true;
    spec.lineLayout.captionLeft = 240;
    spec.lineLayout.labelLeft = 6000;
    spec.lineLayout.boxLefts = {6840, 8460};
    struct B1 {
        const char* label;
        const char* caption;
        const char* column;
        const char* tip;
        bool high;
        int tab;
        const char* unused;
    };
    // Lines B-1 to B-10 are listed by hand because their column names follow no single pattern,
    // unlike B-11 to B-20 below. The tab numbers leave a gap for those: elementary runs 1 to 8
    // here and 9 to 16 below, high school 17 and 18 here and 19 and 20 below.
    const B1 upper[] = {
        {"B-1", "Kindergarten", "RES_ELEM_SP_ED_KINDER", "Special Education ADA Included in A-1:",
         false, 1, "unused1"},
        {"B-2", "Classroom-based ADA included in line B-1", "ClassB2Elem",
         "Classroom-based ADA included in line B-1:", false, 2, "unused2"},
        {"B-3", "Grades 1 - 3", "RES_ELEM_SP_ED_56836_1TO3", "Grades 1 - 3:", false, 3, "unused3"},
        {"B-4", "Classroom-based ADA included in line B-3", "ClassB4Elem",
         "Classroom-based ADA included in line B-3:", false, 4, "unused4"},
        {"B-5", "Grades 4 - 6", "RES_ELEM_SP_ED_56836_4TO6", "Grades 4 - 6:", false, 5, "unused5"},
        {"B-6", "Classroom-based ADA included in line B-5", "ClassB6Elem",
         "Classroom-based ADA included in line B-5:", false, 6, "unused6"},
        {"B-7", "Grades 7 - 8", "RES_ELEM_SP_ED_56836_7TO8", "Grades 7 - 8:", false, 7, "unused7"},
        {"B-8", "Classroom-based ADA included in line B-7", "ClassB8Elem",
         "Classroom-based ADA included in line B-7:", false, 8, "unused8"},
        {"B-9", "Grades 9 - 12", "RES_HIGH_SP_ED_56836_9TO12", "Grades 9 - 12:", true, 17,
         "unused9"},
        {"B-10", "Classroom-based ADA included in line B-9", "ClassB10High",
         "Classroom-based ADA included in line B-9:", true, 18, "unused110"},
    };
    int top = 1440;
    for (const B1& b : upper) {
        LineSpec line{b.label, b.caption, b.tip, top, {{b.column, "1", b.tab, b.high ? 8460 : 6840}}};
        line.captionTip = forms::entry::keptText(std::string(b.caption) + ":");
        spec.lines.push_back(line);
        spec.placeholders.push_back({b.unused, b.high ? 6840 : 8460, top});
        top += 360;
    }
    const char* spans[] = {"K", "1to3", "4to6", "7to8", "9to12"};
    const char* captions[] = {"Kindergarten", "Grades 1 - 3", "Grades 4 - 6", "Grades 7 - 8",
                              "Grades 9 - 12"};
    const char* tips[] = {"Kindergarten:", "Grades 1 - 3:", "Grades 4 - 6:", "Graides 7 - 8:",
                          "Grades 9 - 12:"};
    // The ten upper lines end at 1440 + 10 * 360 = 5040; the second heading stands at 5160 and its
    // lines start here.
    top = 5640;
    int line = 11;
    int labelNo = 1;
    for (int s = 0; s < 5; ++s) {
        const bool high = s == 4;
        for (int cls = 0; cls < 2; ++cls) {
            // For s = 1 this gives Ada1to3SpEdNpsExLci on line B-13 and ClassAda1to3SpEdNpsExLci
            // on line B-14, the latter captioned as included in line B-13.
            const std::string column = std::string(cls ? "ClassAda" : "Ada") + spans[s] +
                                       "SpEdNpsExLci";
            const std::string caption =
                cls ? "Classroom-based ADA included in line B-" + std::to_string(line - 1)
                    : std::string(captions[s]);
            // Elementary spans continue after the upper half's tab 8: s = 0 gives 9 and 10, s = 3
            // gives 15 and 16. The high school pair gets 19 and 20, after the upper half's 17 and
            // 18, so Tab finishes the Elementary column over both halves first.
            const int tab = high ? 19 + cls : 9 + s * 2 + cls;
            LineSpec l{forms::entry::keptText("B-" + std::to_string(line)), forms::entry::keptText(caption),
                       cls ? forms::entry::keptText(caption) : tips[s], top,
                       {{forms::entry::keptText(column), "1", tab, high ? 8460 : 6840}}};
            l.captionTip = "";
            spec.lines.push_back(l);
            PlaceholderSpec cell{forms::entry::keptText("Label" + std::to_string(labelNo++)), high ? 6840 : 8460,
                                 top};
            // The lower half fills its empty column with labels, where the upper half uses the
            // default kind of placeholder.
            cell.kind = PlaceholderSpec::Kind::Label;
            spec.placeholders.push_back(cell);
            top += 360;
            ++line;
        }
    }
    spec.labels = {
        {"lblHeading1", -1,
         "Special Ed - Nonpublic, Nonsectarian Schools/Licensed Children's Institutions ADA per "
         "E.C. 56836.16 included in Section A",
         180, 720, 6735, 480, "", LabelSpec::Bold},
        {"lblElem", -1, "Elementary", 6825, 900, 1500, 330, "", LabelSpec::BoldCentered},
        {"lblHigh", -1, "High School", 8445, 900, 1500, 330, "", LabelSpec::BoldCentered},
        {"lblHeading2", -1,
         "Special Ed - Nonpublic, Nonsectarian Schools ADA per E.C. 56366(a)(7) reported in "
         "Section A",
         180, 5160, 10215, 360, "", LabelSpec::Bold},
    };
    // Unlike the ADA page, a row of some other nonzero type leaves these boxes as they are; only
    // type 2 closes them.
    spec.leaRules = {recordTypeRule("1", false)};
    return spec;
}

// ---- Elementary and high school NPS/LCI page ------------------------------------------------

PageSpec ehsNpsLciPageSpec() {
    PageSpec spec;
    spec.module = QStringLiteral("ctlAttCsBgEhs4");
    spec.negativeFigures = false;  // ADA
    spec.contentWidth = 10200;
    spec.contentHeight = 6180;
    spec.frame.pageUpAtTopEdge = true;
    spec.lineLayout.captionLeft = 120;
    spec.lineLayout.labelLeft = 6045;
    spec.lineLayout.boxLefts = {6765, 8385};
    const char* spans[] = {"KINDER", "1TO3", "4TO6", "7TO8", "9TO12"};
    const char* captions[] = {"Kindergarten", "Grades 1 - 3", "Grades 4 - 6", "Grades 7 - 8",
                              "Grades 9 - 12"};
    // Two tops per grade span: tops[2 * s] for the grade line and tops[2 * s + 1] for its
    // classroom-based line.
    const int tops[] = {1320, 1786, 2252, 2718, 3184, 3650, 4116, 4582, 5048, 5520};
    using Design = forms::entry::BoxSpec::Design;
    for (int s = 0; s < 5; ++s) {
        // Every line has a box in both columns, and just one of the two is open: High School for
        // Grades 9 - 12, Elementary for the rest. Since this page has no rules, the design set
        // here is not changed by the record type or the period.
        const bool high = s == 4;
        const Design elem = high ? Design::Closed : Design::Open;
        const Design hi = high ? Design::Open : Design::Closed;
        const std::string span = spans[s];
        // Labels and names come from the span's position: s = 1 makes line B-3 with
        // ELEM_SP_ED_56836_1TO3 and HIGH_SP_ED_56836_1TO3, then line B-4 with ClassB4Elem and
        // ClassB4High. Inserting a span would rename the classroom-based boxes of all spans after
        // it.
        LineSpec grade{forms::entry::keptText("B-" + std::to_string(2 * s + 1)), captions[s],
                       forms::entry::keptText(std::string(captions[s]) + ":"), tops[2 * s],
                       {{forms::entry::keptText("ELEM_SP_ED_56836_" + span), "", 4 * s + 1, 0, nullptr, elem},
                        {forms::entry::keptText("HIGH_SP_ED_56836_" + span), "", 4 * s + 11, 0, nullptr, hi}}};
        spec.lines.push_back(grade);
        const std::string n = std::to_string(2 * s + 2);
        const std::string cap =
            "Classroom-based ADA included in Line B-" + std::to_string(2 * s + 1);
        LineSpec cls{forms::entry::keptText("B-" + n), forms::entry::keptText(cap), forms::entry::keptText(cap + ":"), tops[2 * s + 1],
                     {{forms::entry::keptText("ClassB" + n + "Elem"), "", 2 * s + 2, 0, nullptr, elem},
                      {forms::entry::keptText("ClassB" + n + "High"), "", 2 * s + 12, 0, nullptr, hi}}};
        spec.lines.push_back(cls);
    }
    spec.labels = {
        {"lblHeading", -1,
         "Special Ed-Nonpublic, Nonsectarian Schools/ Licensed Children's Institutions ADA per "
         "[E.C. 56836.16] included in Section A",
         180, 660, 6135, 540, "", LabelSpec::Bold},
        {"lblElem", -1, "Elementary", 6820, 300, 1500, 336, "", LabelSpec::BoldCentered},
        {"lblHigh", -1, "High School", 8440, 300, 1500, 336, "", LabelSpec::BoldCentered},
    };
    // Nothing on the page follows the LEA or the record.
    spec.leaRules = {};
    return spec;
}

// ---- Days of operation page -----------------------------------------------------------------

const forms::entry::TrackColumns& blockGrantTracks() {
    // Built on the first call and shared from then on, so callers get a reference that stays
    // valid.
    static const forms::entry::TrackColumns tracks = [] {
        forms::entry::TrackColumns t;
        t.letters = {"A", "B", "C", "D", "E"};
        // Each base is also the name of a box tagged "M" on the days page, 31 in all: the school
        // days, ten P-2 figures and twenty built below. The names must match those in daysPageSpec
        // letter for letter. The order differs, since the loop lists five spans and then their
        // five classroom-based figures while the page alternates them, so an index here does not
        // give a line there. The single-track days are left out, as they belong to no track.
        t.bases = {"NumberOfSchDayMT", "KADA", "KClassADA", "G1to3ADA", "G1to3ClassADA",
                   "G4to6ADA", "G4to6ClassADA", "G7to8ADA", "G7to8ClassADA", "G9to12ADA",
                   "G9to12ClassADA"};
        for (const char* kind : {"ExYrMulti", "NpsLciMulti"}) {
            for (const char* cls : {"", "Class"}) {
                for (const char* span : {"K", "1to3", "4to6", "7to8", "9to12"}) {
                    t.bases << QString::fromLatin1(cls) + "Ada" + span + kind;
                }
            }
        }
        return t;
    }();
    return tracks;
}

// Works out what the days page lets the user do from record type, period and the ceased answer. An
// attendance row (type 1) in period 2 with no ceased answer gets closed boxes but open track
// choices; with the answer Yes, or in period 3, which is Annual, the boxes open as well. A type 2
// row has both closed in any period.
forms::entry::TrackAccess daysAccess(const LeaFacts& facts) {
    using forms::entry::TrackAccess;
    const long type = facts.flag(kRecordType);
    const bool open = facts.period == 3 || facts.flag(kCeasedOperation) != 0;
    const bool attendance = type == 1 || type == 11;
    TrackAccess a;
    // With no record type known yet, boxes keeps the default of TrackAccess instead of being
    // forced open or closed.
    if (type != 0) {
        a.boxes = attendance && open ? TrackAccess::Boxes::Open : TrackAccess::Boxes::Closed;
    }
    // This follows the period and the ceased answer alone, so it can be true on a row whose boxes
    // are closed, such as a type 2 row at Annual.
    a.sectionOpen = open;
    a.choicesOpen = attendance;
    // The page serves the attendance rows: past its end the hours row's Tab goes nowhere.
    a.reachEnd = type != 2;
    return a;
}

forms::entry::TrackPageSpec daysPageSpec() {
    forms::entry::TrackPageSpec t;
    t.tracks = blockGrantTracks();
    t.enabling = &daysAccess;
    // A reference into t, so that all the settings below are part of the returned value.
    PageSpec& spec = t.page;
    spec.module = QStringLiteral("ctlATT_CS_BG_U_3");
    spec.negativeFigures = false;  // days and ADA
    // Wide enough for the waiver caption right of its check box (it ends at 10695).
    spec.contentWidth = 10700;
    spec.contentHeight = 15900;
    // One past the last figure: the thirty ADA lines take tabs 7 to 36. Adding a line means
    // raising this too.
    spec.frame.exitTabIndex = 37;
    spec.lineLayout.captionLeft = 240;
    spec.lineLayout.captionWidth = 7500;
    spec.lineLayout.labelLeft = 7905;
    spec.lineLayout.labelWidth = 420;
    spec.lineLayout.boxLefts = {8445};
    spec.lineLayout.format = kTrackAdaFormat;
    const char* days = "Number of school days from July 1 through June 30";
    const char* daysTip = "Number of school days from July 1 through June 30:";
    // C-1 holds the days of a single-track school and is tagged "S"; C-2, the track list, the SBE
    // waiver check box and the ADA lines belong to the multi-track choice and are tagged "M". Both
    // day lines replace the page's two-decimal format with whole numbers.
    LineSpec c1{"C-1", days, daysTip, 960, {{"NumberOfSchDayST", "S", 2}}};
    c1.format = kDaysFormat;
    LineSpec c2{"C-2", days, daysTip, 2400, {{"NumberOfSchDayMT", "M", 6}}};
    c2.format = kDaysFormat;
    spec.lines = {c1, c2};
    const char* captions[] = {"Kindergarten", "Classroom-based", "Grades 1 - 3", "Classroom-based",
                              "Grades 4 - 6", "Classroom-based", "Grades 7 -  8", "Classroom-based",
                              "Grades 9 - 12", "Classroom-based"};
    // One row of ten tops for each section: P-2, extended year and NPS/LCI. The jump between the
    // rows leaves space for the section's heading.
    const int tops[] = {3000,  3360,  3780,  4170,  4560,  4950,  5340,  5760,  6120,  6480,
                        7560,  7920,  8340,  8730,  9120,  9480,  9900,  10290, 10680, 11040,
                        12120, 12510, 12900, 13320, 13680, 14070, 14460, 14880, 15240, 15600};
    const char* p2[] = {"KADA",     "KClassADA", "G1to3ADA",  "G1to3ClassADA", "G4to6ADA",
                        "G4to6ClassADA", "G7to8ADA", "G7to8ClassADA", "G9to12ADA",
                        "G9to12ClassADA"};
    const char* spans[] = {"K", "1to3", "4to6", "7to8", "9to12"};
    // k selects the section by tens and the line within it by k % 10, where even is the grade span
    // and odd its classroom-based part. For k = 23 the kind is NpsLciMulti and i is 3, which gives
    // ClassAda1to3NpsLciMulti on line C-26 with tab 30.
    for (int k = 0; k < 30; ++k) {
        std::string column;
        if (k < 10) {
            column = p2[k];
        } else {
            const char* kind = k < 20 ? "ExYrMulti" : "NpsLciMulti";
            const int i = k % 10;
            column = std::string(i % 2 ? "ClassAda" : "Ada") + spans[i / 2] + kind;
        }
        const char* caption = captions[k % 10];
        spec.lines.push_back({forms::entry::keptText("C-" + std::to_string(k + 3)), caption,
                              forms::entry::keptText(std::string(caption) + ":"), tops[k],
                              {{forms::entry::keptText(column), "M", 7 + k}}});
    }
    spec.optionGroups = {{{{"Option1", "Sin&gle Track", 240, 720, 2000, "A", 81},
                           {"Option2", "&Multi Track", 240, 1440, 2000, "A", 82}}}};
    spec.checks = {{"CHECKSBEAppWa", 7920, 1560, "M", 80}, {"chkJ13", 7920, 360, "chk", 125}};
    spec.lists = {{"cboTrack",
                   8445,
                   1920,
                   {"Track A", "Track B", "Track C", "Track D", "Track E"},
                   "M",
                   5,
                   "Select Track:"}};
    spec.labels = {
        {"lblJ13", -1, "OSB Approved Emergency Conditions Waiver (Form J-13A)", 8280, 360, 2415,
         495},
        {"lblSBE", -1, "SBE Approved Waiver", 8400, 1560, 2000, 255},
        {"lblTrack", -1, "Select Track", 240, 1920, 2000, 255},
        {"lblP2", -1, "ADA reported at P-2", 240, 2760, 1725, 195, "", LabelSpec::Bold},
        {"lblExYr", -1,
         "Extended Year Special Education ADA: Special Day Class + Nonpublic Nonsectarian "
         "Schools EC 56366(a)(7) + Nonpublic Nonsectarian Schools EC 56836.16 - Reported at "
         "Annual",
         240, 7080, 8175, 495, "", LabelSpec::Bold},
        {"lblNps", -1,
         "Special Ed - Nonpublic Nonsectarian Schools Licensed Children's Institutions ADA per "
         "EC 56836.16 + Nonpublic Nonsectarian Schools ADA per EC 56366(a)(7) - Reported at "
         "Annual",
         240, 11520, 8175, 465, "", LabelSpec::Bold},
    };
    return t;
}

// ---- Supplemental instructional hours page --------------------------------------------------

PageSpec ctlATT_CS_BG_U_2::Spec() {
    PageSpec spec;
    spec.module = QStringLiteral("ctlATT_CS_BG_U_2");
    spec.negativeFigures = false;  // hours
    // Wide enough for the question's frame (it ends at 10095).
    spec.contentWidth = 10095;
    spec.contentHeight = 5700;
    spec.frame.exitTabIndex = 45;
    spec.lineLayout.captionLeft = 180;
    spec.lineLayout.labelLeft = 6105;
    spec.lineLayout.boxLefts = {6840, 8445};
    spec.lineLayout.format = forms::entry::kHoursFormat;
    using Design = forms::entry::BoxSpec::Design;
    // One row of the hours table. An empty elemTag closes the elementary box by design, and a null
    // high column turns the High School cell into a placeholder, which then takes highTab as its
    // tab index.
    struct D {
        const char* label;
        const char* caption;
        int top;
        const char* elem;
        const char* elemTag;
        int elemTab;
        const char* high;  // nullptr: a placeholder
        int highTab;
        int elemLeft;
    };
    const D lines[] = {
        {"D-1", "Grades K - 12 Core Instruction", 1740, "ELEM_SUMMERSCHL_GRADEK12_CORE", "2", 2,
         "HIGH_SUMMERSCHL_GRADEK12_CORE", 8, 6840},
        {"D-2", "Grades 7 - 12 Remedial Instruction", 2160, "ELEM_SUMMERSCHL_GRADE7TO12", "2", 3,
         "HIGH_SUMMERSCHL_GRADE7TO12", 9, 6840},
        {"D-3", "Grades 2 - 9 for Pupils Retained/Recommended for Retention", 2580,
         "ELEM_SUMMERSCHL_RET_7TO9", "2", 4, "HIGH_SUMMERSCHL_RET_7TO9", 10, 6840},
        {"D-4", "Grades 2 - 6 Pupils At Risk of Retention", 3000, "ELEM_SUMMERSCHL_RET_2TO6", "2",
         5, nullptr, 23, 6825},
        {"D-5", "Grades 2 - 6 Low PLOM Score", 3480, "ELEM_SUMMERSCHL_PLOM_2TO6", "2", 6, nullptr,
         24, 6825},
        {"D-6", "Grades 7 - 8 Intensive Algebra Instruction Academies Program", 3900,
         "ELEM_SUMMERSCHL_7TO8_INT_PGM", "", 7, nullptr, 25, 6825},
    };
    // One name for each row below without a high school column. The array is indexed by a running
    // count with no check, so another such row needs another name here.
    const char* unused[] = {"unused1", "unused3", "unused5"};
    int u = 0;
    for (const D& d : lines) {
        // D-3 alone has a tip that differs from its caption. The label is wrapped in a std::string
        // because comparing two const char pointers would compare addresses.
        const char* tip = std::string(d.label) == "D-3"
                              ? "Grades 2 - 9 for Pupils Retained/Recommended for Retention:"
                              : d.caption;
        LineSpec line{d.label, d.caption, tip, d.top, {}};
        // D-6 has no tag, so it starts closed, and the rule below, which looks for tags "2" and
        // "Z", never opens it.
        const Design elemDesign = *d.elemTag ? Design::Open : Design::Closed;
        line.boxes.push_back({d.elem, d.elemTag, d.elemTab, d.elemLeft, nullptr, elemDesign});
        if (d.high) {
            line.boxes.push_back({d.high, "2", d.highTab, 8445});
        } else {
            PlaceholderSpec cell{unused[u++], 8445, d.top, "0", tip};
            cell.format = forms::entry::kHoursFormat;
            cell.tabIndex = d.highTab;
            spec.placeholders.push_back(cell);
        }
        spec.lines.push_back(line);
    }
    spec.lines.push_back({"D-7", "Total Supplemental Instructional Hours",
                          "Total Supplemental Instructional Hours", 4320,
                          {{"ELEM_SUPPL_INS_HR_TOT", "W", 22, 6840, nullptr, Design::Closed},
                           {"HIGH_SUPPL_INS_HR_TOT", "W", 26, 8445, nullptr, Design::Closed}}});
    spec.dateBoxes = {{"Dater", 8445, 840, 1}};
    forms::entry::OptionGroupSpec ceased{{{"OpDayYes", "Yes", 8325, 120, 735, "", 51},
                                          {"OpDayNo", "No", 9120, 120, 615, "", 52}},
                                         "Frame1", 120, 0, 9975, 495, 50};
    forms::entry::OptionGroupSpec firstYear{{{"Opt1", "Yes", 8440, 600, 735, "", 46},
                                             {"Opt2", "No", 9240, 600, 615, "", 47}}};
    // Yes opens the date box, the next stop after the question.
    firstYear.opens = {"txtDater"};
    spec.optionGroups = {ceased, firstYear};
    spec.labels = {
        {"lblCeased", -1,
         "Did the charter school cease &operation during the current fiscal year?", 200, 120, 8000,
         255, "", LabelSpec::Bold, "OpDayYes"},
        {"lblFirstYear", -1, "Is this Charter School in its First &Year of Operation?", 180, 600,
         7000, 255, "", LabelSpec::Bold, "Opt1"},
        {"lblDater", -1, "Enter Date (month, day, year) that instruction commenced", 180, 840,
         7000, 255, "", LabelSpec::Bold},
        {"lblSection", -1,
         "Supplemental Instructional Hours - Summer School/Before School/After "
         "School/Saturday/Intersession",
         180, 1260, 6315, 480,
         "Supplemental Instructional Hours - Summer School / Before School/ After "
         "School/Saturday/Intersession",
         LabelSpec::Bold},
        {"lblElem", -1, "Elementary", 7095, 1260, 1200, 255, "", LabelSpec::Bold},
        {"lblHigh", -1, "High School", 8670, 1260, 1200, 255, "", LabelSpec::Bold},
    };
    // Runs each time the page is given facts. It sets the tagged boxes first, then the two
    // questions, then the date box from the answer already chosen.
    spec.leaRules = {[](EntryPage& page, const LeaFacts& facts) {
        // There is no exception for type 0 here: a row without a record type closes the page,
        // where recordTypeRule would leave it alone.
        const bool hours = facts.flag(kRecordType) == 2;
        for (forms::Control* c : page.Controls()) {
            const QString tag = c->Tag();
            if (tag != QLatin1String("2") && tag != QLatin1String("Z")) continue;
            if (hours) {
                EnableControl(*c);
            } else {
                DisableControl(*c);
            }
        }
        auto enable = [&](const char* name, bool on) {
            if (forms::OptionButton* b = page.Option(QString::fromLatin1(name))) b->setEnabled(on);
        };
        // The return matters: the lines after it open the first-year question without looking at
        // the record type again.
        if (!hours) {
            for (const char* n : {"Opt1", "Opt2", "OpDayYes", "OpDayNo"}) enable(n, false);
            return;
        }
        enable("Opt1", true);
        enable("Opt2", true);
        forms::MaskedBox* date = page.DateBox(QStringLiteral("Dater"));
        // The date box follows the answer that is already on the page. While neither button is
        // chosen, both tests fail and the box keeps its state.
        if (date && page.OptionValue(QStringLiteral("Opt1"))) EnableControl(*date);
        if (date && page.OptionValue(QStringLiteral("Opt2"))) DisableControl(*date);
        // At Annual the cease question is closed: the row keeps the answer it holds.
        enable("OpDayYes", facts.period != 3);
        enable("OpDayNo", facts.period != 3);
    }};
    return spec;
}

// Keeps the date box in step with the first-year question while the user answers it; the rule in
// Spec does the same when facts arrive, but does not clear the date. The ceased-operation buttons
// raise the same signal and fall through both tests.
ctlATT_CS_BG_U_2::ctlATT_CS_BG_U_2(QWidget* parent) : EntryPage(Spec(), parent) {
    // Connected first, so that the screen's handlers of OptionChosen see the date box set.
    connect(this, &EntryPage::OptionChosen, this, [this](const QString& name) {
        forms::MaskedBox* date = DateBox(QStringLiteral("Dater"));
        if (!date) return;
        if (name == QLatin1String("Opt1")) {
            EnableControl(*date);
        } else if (name == QLatin1String("Opt2")) {
            DisableControl(*date);
            // Puts back the empty mask, so that a date typed before the answer changed to No does
            // not stay in the closed box, where the user could no longer remove it.
            setDateText(QStringLiteral("Dater"), QStringLiteral("__/__/____"));
        }
    });
}

// Puts the cursor in the first hours box, D-1 Elementary, passing over the date box even though
// that has the lower tab index. On a row that is not of type 2 the page rule has closed the box,
// and the focus stays where it was.
void ctlATT_CS_BG_U_2::MoveToFirstTextBox() {
    vb::Procedure proc(spec().module.toStdString(), "MoveToFirstTextBox",
                       vb::Procedure::ResumeNext);
    proc.step([&] {
        forms::NumBox* box = Box(QStringLiteral("ELEM_SUMMERSCHL_GRADEK12_CORE"));
        // isVisibleTo(this) asks whether the box would show once the page does, so the test also
        // holds while the page itself is still hidden; isVisible() would be false then.
        if (box && box->isEnabled() && box->isVisibleTo(this)) box->SetFocus();
    });
}

}  // namespace app::blockgrant
