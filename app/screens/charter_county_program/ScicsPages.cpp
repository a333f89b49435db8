/*
 * Describes the four pages of the county program charter screen as data: captions, boxes, tab
 * stops, labels, option groups and the rules that open or close them. The tables kALines and
 * kDLines are walked by ctlSciCs_1::Spec and daysPageSpec, while the other two pages list their
 * lines in place. kDLines also feeds scicsTrackColumns, so the boxes of the days page and the
 * columns of its track binding come from one list. pageFacts packs the period and the
 * days-reported answer into the facts that daysAccess reads; firstPageRule needs just the period.
 * ctlSciCs_1 adds behaviour at run time: it ties the date box to the first-year answer and scrolls
 * back to the top.
 */
#include "app/screens/charter_county_program/ScicsPages.h"

#include "forms/entry/BoxLook.h"

namespace app::scics {

namespace {

using forms::entry::BoxSpec;
using forms::entry::DisableControl;
using forms::entry::EnableControl;
using forms::entry::EntryPage;
using forms::entry::LabelSpec;
using forms::entry::LeaFacts;
using forms::entry::LineSpec;
using forms::entry::PageSpec;
using forms::entry::PlaceholderSpec;
using Design = BoxSpec::Design;

constexpr const char* kAda = "#,##0.00; (#,##0.00)";
// Whole numbers without decimals: 1234 shows as 1,234.
constexpr const char* kWhole = "#,##0";
// As kWhole, with parentheses around a negative number.
constexpr const char* kWholeParens = "#,##0;(#,##0)";

// ---- First page ---------------------------------------------------------------------------

// One line of the first page: its two boxes (Elementary, High School) on one top.
struct ALine {
    // The line number shown beside the boxes. It is plain text and is not derived from the
    // position in the table, so a line put in between needs the later ones renumbered by hand.
    const char* label;
    const char* caption;
    const char* tip;
    // The distance from the top of the page's content. Tops are absolute, so an added line does
    // not push the following ones down.
    int top;
    // The name of the Elementary box, by which code finds it again, as the constructor below does
    // with Box.
    const char* elem;
    // Holds "elem", with ";disabled" added where firstPageRule has to close the box. The High
    // School box has no such field: Spec tags each one "high".
    const char* elemTag;
    const char* high;
    // Kept per line because a few boxes stand slightly off their column: A-20 to A-24 start at
    // 6840 instead of 6825, and the High School boxes of A-16 and A-18 at 8400 instead of 8385.
    int elemLeft;
    int highLeft;
    // Must point to text that outlives the page spec; the entries use the constants above.
    const char* format;
};

// The order of the entries decides the tab order, since Spec numbers the boxes by position. Up to
// A-32 the lines come in pairs, a figure and then its classroom-based share. The last two lines
// are pupil hours and therefore use the whole-number format.
constexpr ALine kALines[] = {
    {"A-1", "County School Tuition Fund", "County School Tuition Fund:", 2100,
     "CountySchoolTuitionFundElementary", "elem", "CountySchoolTuitionFundHigh", 6825, 8385, kAda},
    {"A-2", "Classroom-based ADA Included in line A-1", "Classroom-based ADA Included in line A-1",
     2535, "ClassCountySchoolTuitionFundElementary", "elem", "ClassCountySchoolTuitionFundHigh",
     6825, 8385, kAda},
    {"A-3", "Juvenile Halls, Homes, and  Camps", "Juvenile Halls, Homes, and  Camps:", 2985,
     "JuvenileHallsHomesCampsElementary", "elem", "JuvenileHallsHomesCampsHigh", 6825, 8385, kAda},
    {"A-4", "Classroom-based ADA Included in line A-3", "Classroom-based ADA Included in line A-3",
     3405, "ClassJuvenileHallsHomesCampsElementary", "elem", "ClassJuvenileHallsHomesCampsHigh",
     6825, 8385, kAda},
    {"A-5", "County Group Home and Institution Pupils",
     "County Group Home and Institution Pupils:", 3840, "CountyGroupHomeInstitutionPupilsElementary",
     "elem", "CountyGroupHomeInstitutionPupilsHigh", 6825, 8385, kAda},
    {"A-6", "Classroom-based ADA Included in line A-5", "Classroom-based ADA Included in line A-5",
     4305, "ClassCountyGroupHomeInstitutionPupilsElementary", "elem",
     "ClassCountyGroupHomeInstitutionPupilsHigh", 6825, 8385, kAda},
    {"A-7",
     "Community Schools Pupils - Probation referred or on probation or parole [E.C. 1981(c)(1) "
     "and (2) and E.C. 1982]",
     "Community Schools Pupils - Probation referred or on probation or parole [E.C. 1981(c)(1) "
     "and (2) and E.C. 1982]",
     4755, "CommunitySchoolsPupilsElementary1", "elem", "CommunitySchoolsPupilsHigh1", 6825, 8385,
     kAda},
    {"A-8", "Classroom-based ADA Included in line A-7", "Classroom-based ADA Included in line A-7",
     5280, "ClassCommunitySchoolsPupilsElementary1", "elem", "ClassCommunitySchoolsPupilsHigh1",
     6825, 8385, kAda},
    {"A-9",
     "Community Schools Pupils - Pupils expelled under E.C. 48915 (c), E.C. 1981 (c)(3), and "
     "1982.5",
     "Community Schools Pupils - Pupils expelled under E.C. 48915 (c), E.C. 1981 (c)(3), and "
     "1982.5",
     5760, "CommunitySchoolsPupilsElementary2", "elem", "CommunitySchoolsPupilsHigh2", 6825, 8385,
     kAda},
    {"A-10", "Classroom-based ADA Included in line A-9", "Classroom-based ADA Included in line A-9",
     6195, "ClassCommunitySchoolsPupilsElementary2", "elem", "ClassCommunitySchoolsPupilsHigh2",
     6825, 8385, kAda},
    {"A-11", "Community Schools Pupils - Homeless [E.C. 1981(d)]",
     "Community Schools Pupils - Homeless [E.C. 1981(d)]:", 6645,
     "CommunitySchoolsPupilsElementary3", "elem", "CommunitySchoolsPupilsHigh3", 6825, 8385, kAda},
    {"A-12", "Classroom-based ADA Included in line A-11",
     "Classroom-based ADA Included in line A-11", 7020, "ClassCommunitySchoolsPupilsElementary3",
     "elem", "ClassCommunitySchoolsPupilsHigh3", 6825, 8385, kAda},
    {"A-13", "Opportunity Schools and Full-day Opportunity Classes",
     "Opportunity Schools and Full-day Opportunity Classes:", 7575, "OpportunitySchoolsElementary",
     "elem", "OpportunitySchoolsHigh", 6825, 8385, kAda},
    {"A-14", "Classroom-based ADA Included in line A-13",
     "Classroom-based ADA Included in line A-13", 8085, "ClassOpportunitySchoolsElementary", "elem",
     "ClassOpportunitySchoolsHigh", 6825, 8385, kAda},
    {"A-15", "Specialized Schools", "Specialized Schools:", 8535, "SpecializedSchoolsElementary",
     "elem;disabled", "SpecializedSchoolsHigh", 6825, 8385, kAda},
    {"A-16", "Classroom-based ADA Included in line A-15",
     "Classroom-based ADA Included in line A-15", 9000, "ClassSpecializedSchoolsElementary",
     "elem;disabled", "ClassSpecializedSchoolsHigh", 6825, 8400, kAda},
    {"A-17", "Technical, Agricultural and Natural Resource Conservation Schools",
     "Technical, Agricultural and Natural Resource Conservation Schools:", 9555,
     "TechAGNationalResourceElementary", "elem;disabled", "TechAGNationalResourceHigh", 6825, 8385,
     kAda},
    {"A-18", "Classroom-based ADA Included in line A-17",
     "Classroom-based ADA Included in line A-17", 9960, "ClassTechAGNationalResourceElementary",
     "elem;disabled", "ClassTechAGNationalResourceHigh", 6825, 8400, kAda},
    {"A-19", "ADA for Students in Orv-SAFE", "ADA for Students in Orv-SAFE", 10560,
     "ADAStudentsOrvSafeElementary", "elem", "ADAStudentsOrvSafeHigh", 6825, 8385, kAda},
    {"A-20", "Classroom-based ADA Included in line A-19",
     "Classroom-based ADA Included in line A-19", 10920, "ClassADAStudentsOrvSafeElementary",
     "elem", "ClassADAStudentsOrvSafeHigh", 6840, 8385, kAda},
    {"A-21", "Mandatory Expelled Pupils ADA", "Mandatory Expelled Pupils ADA", 11700,
     "MandatoryExpelledPupilsElementary", "elem", "MandatoryExpelledPupilsHigh", 6840, 8385, kAda},
    {"A-22", "Classroom-based ADA Included in line A-21",
     "Classroom-based ADA Included in line A-21", 12120, "ClassMandatoryExpelledPupilsElementary",
     "elem", "ClassMandatoryExpelledPupilsHigh", 6840, 8385, kAda},
    {"A-23", "All Other Pupils ADA", "All Other Pupils ADA", 12480, "AllOtherPupilsElementary",
     "elem", "AllOtherPupilsHigh", 6840, 8385, kAda},
    {"A-24", "Classroom-based ADA Included in line A-23",
     "Classroom-based ADA Included in line A-23", 12840, "ClassAllOtherPupilsElementary", "elem",
     "ClassAllOtherPupilsHigh", 6840, 8385, kAda},
    {"A-25", "5th hour ADA", "5th hour ADA:", 13860, "Th5hourADAElementary1", "elem",
     "Th5hourADAHigh1", 6825, 8385, kAda},
    {"A-26", "Classroom-based ADA Included in line A-25",
     "Classroom-based ADA Included in line A-25", 14280, "ClassTh5hourADAElementary1", "elem",
     "ClassTh5hourADAHigh1", 6825, 8385, kAda},
    {"A-27", "6th hour ADA", "6th hour ADA:", 14700, "Th6hourADAElementary1", "elem",
     "Th6hourADAHigh1", 6825, 8385, kAda},
    {"A-28", "Classroom-based ADA Included in line A-27",
     "Classroom-based ADA Included in line A-27", 15120, "ClassTh6hourADAElementary1", "elem",
     "ClassTh6hourADAHigh1", 6825, 8385, kAda},
    {"A-29", "5th hour ADA", "5th hour ADA:", 15900, "Th5hourADAElementary2", "elem",
     "Th5hourADAHigh2", 6825, 8385, kAda},
    {"A-30", "Classroom-based ADA Included in line A-29",
     "Classroom-based ADA Included in line A-29", 16320, "ClassTh5hourADAElementary2", "elem",
     "ClassTh5hourADAHigh2", 6825, 8385, kAda},
    {"A-31", "6th hour ADA", "6th hour ADA:", 16860, "Th6hourADAElementary2", "elem",
     "Th6hourADAHigh2", 6825, 8385, kAda},
    {"A-32", "Classroom-based ADA Included in line A-31",
     "Classroom-based ADA Included in line A-31", 17280, "ClassTh6hourADAElementary2", "elem",
     "ClassTh6hourADAHigh2", 6825, 8385, kAda},
    {"A-33", "Pupil Hours for 7th hour", "Pupil Hours for 7th hour:", 18180,
     "Th7hourADAElementary", "elem", "Th7hourADAHigh", 6825, 8385, kWhole},
    {"A-34", "Pupil Hours for 8th hour", "Pupil Hours for 8th hour:", 18600,
     "Th8hourADAElementary", "elem", "Th8hourADAHigh", 6825, 8385, kWhole},
};

// Follows the table, at present 34. Spec uses it to start the High School column's tab stops after
// the Elementary ones, so a new line moves them by itself.
constexpr int kALineCount = static_cast<int>(sizeof(kALines) / sizeof(kALines[0]));

// The first page's SetLEAType: the boxes tagged "disabled" closed (no box is opened: no grade
// span rule applies on this page), the date box by the first-year answer, and at Annual the
// cease-operation answer closed.
void firstPageRule(EntryPage& page, const LeaFacts& facts) {
    // Searches for the word anywhere in the tag, since tags hold several words: "elem;disabled"
    // matches, "elem" and "high" do not. On this page that closes the Elementary boxes of A-15 to
    // A-18.
    for (forms::Control* c : page.Controls()) {
        if (c->Tag().contains(QLatin1String("disabled"))) DisableControl(*c);
    }
    // With neither answer given, both tests fail and the date box keeps the state it had.
    if (forms::MaskedBox* date = page.DateBox(QStringLiteral("Dater"))) {
        if (page.OptionValue(QStringLiteral("Opt1"))) EnableControl(*date);
        if (page.OptionValue(QStringLiteral("Opt2"))) DisableControl(*date);
    }
    // Period 3 is Annual. The buttons are only closed here; nothing in this rule opens them again
    // for another period.
    if (facts.period == 3) {
        for (const char* name : {"OpDayYes", "OpDayNo"}) {
            if (forms::OptionButton* b = page.Option(QString::fromLatin1(name))) b->setEnabled(false);
        }
    }
}

// ---- Days page ------------------------------------------------------------------------------

struct DLine {
    // The column of the program's ADA. The column of its classroom-based share is this name with
    // "Class" in front, so a base must be chosen with both columns in mind.
    const char* base;
    // Shown without a colon; dNames adds one for the tip. Its length also decides in daysPageSpec
    // how tall the line becomes.
    const char* caption;
};

// The position of an entry fixes its line numbers, tab stops and place on the page. Entry 0 is D-3
// and D-4, entry 3 is D-9 and D-10, and the last of the 22 is D-45 and D-46. Adding an entry in
// the middle renumbers everything after it.
constexpr DLine kDLines[] = {
    {"CtySchlTutFund", "County School Tuition Fund"},
    {"JuvHallsHomes", "Juvenile Halls, Homes, and Camps"},
    {"CtyGrpHome", "County Group Home and Institution Pupils"},
    {"CommSchlProbation",
     "Community Schools Pupils - Probation referred or on probation or parole [E.C. 1981(c)(1) and "
     "(2) and E.C. 1982]"},
    {"CommSchlPup",
     "Community Schools Pupils - Pupils expelled under E.C. 48915(c), E.C. 1981(c)(3), and 1982.5"},
    {"CommSchlPupHomeless", "Community Schools Pupils - Homeless [E.C. 1981(d)]"},
    {"Opportunity", "Opportunity Schools and Full-day Oppurtunity Classes"},
    {"SpecializedSchool", "Specialized Schools"},
    {"Technical", "Technical, Agricultural and Natural Resource Conservation Schools"},
    {"OrvSafe", "Orv-SAFE"},
    {"CDSMandExp", "Community Day School - Mandatory Expelled"},
    {"CDSAllOtherPupil", "Community Day School - All other pupils"},
    {"CDSMandExp5thHr", "Community Day School - Mandatory expelled - 5th hour ADA"},
    {"CDSMandExp6thHr", "Community Day School - Mandatory expelled - 6th hour ADA"},
    {"CDSAllOtherPupil5thHr", "Community Day School - all other - 5th hour ADA"},
    {"CDSAllOtherPupil6thHr", "Community Day School - all other - 6th hour ADA"},
    {"ROCP", "Regional Occupational Centers/Programs [E.C. 52314.5]"},
    {"AdultsCorr", "Adults in Correctional Facilities [E.C. 1909]"},
    {"HandicappedAdults", "Handicapped Adults [E.C. 52570]"},
    {"Adults", "Adults [E.C. 52616.21]"},
    {"OrvWorksROCP", "OrvWORKS ROC/P ADA"},
    {"OrvWorksAdults", "OrvWORKS Adult ADA"},
};

// Names built once and kept: the page tables hold pointers to them.
struct DNames {
    // The column of the classroom-based share, for example "ClassROCP" for the base "ROCP".
    std::string classColumn;
    // The number of the program's own line; classLabel is the one that follows it.
    std::string label;
    std::string classLabel;
    std::string tip;
};

// Entry i belongs to kDLines[i]; callers index both with the same number. The vector is built on
// the first call and never changed afterwards, so pointers taken with c_str() stay good until the
// program ends. Returning a copy instead would leave the page specs with dangling text.
const std::vector<DNames>& dNames() {
    static const std::vector<DNames> names = [] {
        std::vector<DNames> out;
        // D-1 and D-2 are the two lines for the number of school days, which daysPageSpec writes
        // out itself.
        int line = 3;
        for (const DLine& d : kDLines) {
            out.push_back({std::string("Class") + d.base, "D-" + std::to_string(line),
                           "D-" + std::to_string(line + 1), std::string(d.caption) + ":"});
            // Each program takes two numbers, its own and that of its classroom-based share.
            line += 2;
        }
        return out;
    }();
    return names;
}

}  // namespace

// The answer is stored as a named flag of 1 or 0 under kDaysReported. daysAccess has to ask for it
// by the same constant.
LeaFacts pageFacts(int period, bool daysReported) {
    return LeaFacts(0, 12, period, {{kDaysReported, daysReported ? 1 : 0}});
}

// The columns of the days page, built once and handed out by reference; daysPageSpec takes its own
// copy. They must name the same boxes as the lines laid out there, which is why both are made from
// kDLines and dNames.
const forms::entry::TrackColumns& scicsTrackColumns() {
    static const forms::entry::TrackColumns columns = [] {
        forms::entry::TrackColumns t;
        t.letters = {QString()};
        // The multi-track school days come first, followed by a pair for each program: 1 + 2 * 22
        // = 45 bases. The single-track days are not among them.
        t.bases << QStringLiteral("NumberOfSchDayMT");
        // One index runs through both lists, which holds because dNames is made from kDLines in
        // the same order.
        for (size_t i = 0; i < std::size(kDLines); ++i) {
            t.bases << QString::fromLatin1(kDLines[i].base)
                    << QString::fromStdString(dNames()[i].classColumn);
        }
        return t;
    }();
    return columns;
}

// The section is open in every case; the facts decide the boxes and the track choices. At P-2
// without reported days both are closed. At P-2 with reported days both are open, and the waiver
// box with them. At Annual both are open whatever the flag says.
forms::entry::TrackAccess daysAccess(const LeaFacts& facts) {
    using forms::entry::TrackAccess;
    TrackAccess a;
    a.sectionOpen = true;
    // Either condition is enough, so a flag of 0 does not close the page at Annual.
    const bool open = facts.period == 3 || facts.flag(kDaysReported) != 0;
    a.boxes = open ? TrackAccess::Boxes::Open : TrackAccess::Boxes::Closed;
    a.choicesOpen = open;
    // Before Annual the waiver box opens with the choices; at Annual only with a track shown.
    a.waiverWithChoices = open && facts.period != 3;
    return a;
}

// Builds the description of the first page afresh at each call. The 34 lines come from kALines;
// the two questions, the date box and the headings above and between the lines are added by hand.
// The headings sit at fixed tops in the gaps of the table, so moving lines means moving them too.
PageSpec ctlSciCs_1::Spec() {
    PageSpec spec;
    spec.module = QStringLiteral("ctlSciCs_1");
    spec.negativeFigures = false;  // ADA and hours
    spec.width = 11655;
    spec.height = 18060;
    spec.contentWidth = 10800;
    // Tall enough for the last line, A-34, whose top is 18600.
    spec.contentHeight = 19260;
    spec.frame.pageUpAtTopEdge = true;
    spec.frame.cornerHeight = forms::entry::FrameSettings::CornerHeight::BarWidth;
    spec.frame.viewportTop = 120;
    // Lies beyond the line boxes, whose stops run from 12 to 79 (12 + 34 + 33). With two boxes a
    // line, the numbering would reach this index at 51 lines.
    spec.frame.exitTabIndex = 113;
    spec.lineLayout.captionLeft = 120;
    spec.lineLayout.captionWidth = 6000;
    spec.lineLayout.labelLeft = 6195;
    spec.lineLayout.labelWidth = 600;
    spec.lineLayout.boxLefts = {6825, 8385};
    // Goes by table position, so the index serves as line number and as offset for both tab
    // columns.
    for (int i = 0; i < kALineCount; ++i) {
        const ALine& a = kALines[i];
        // Elementary boxes take the stops 12 to 45 and High School boxes 46 to 79, so Tab runs
        // down one column before it enters the other. A-1 has 12 and 46, A-34 has 45 and 79.
        LineSpec line{a.label, a.caption, a.tip, a.top,
                      {{a.elem, a.elemTag, 12 + i, a.elemLeft},
                       {a.high, "high", 12 + kALineCount + i, a.highLeft}}};
        line.format = a.format;
        // A caption of more than 60 characters gets a taller space, so that it can wrap within its
        // width. The 65 characters of A-17 need it; the 52 of A-13 do not.
        if (std::string(a.caption).size() > 60) line.captionHeight = 390;
        spec.lines.push_back(line);
    }
    // The buttons are placed inside Frame1: its top of 360 plus their 120 gives 480, level with
    // the question's label. Moving the frame moves both buttons, but not the label.
    forms::entry::OptionGroupSpec ceased{{{"OpDayYes", "Yes", 8325, 120, 735, "", 171},
                                          {"OpDayNo", "No", 9185, 120, 615, "", 170}},
                                         "Frame1", 120, 360, 9975, 375, 169};
    // This group has no frame, so its buttons use the page's own coordinates and stand at 720 like
    // their label.
    forms::entry::OptionGroupSpec firstYear{{{"Opt1", "Yes", 8440, 720, 735, "", 173},
                                             {"Opt2", "No", 9299, 720, 615, "", 174}}};
    // Yes opens the date box, the next stop after the question.
    firstYear.opens = {"txtDater"};
    spec.optionGroups = {ceased, firstYear};
    // Tab stop 175 follows the two first-year buttons at 173 and 174, so the date comes straight
    // after the answer that opens it.
    spec.dateBoxes = {{"Dater", 8445, 960, 175}};
    // The "&" marks the access key of a question, and the last field names the button that belongs
    // to it: "&Year" goes with Opt1. Labels without that field are plain headings.
    spec.labels = {
        {"lblFieldsH", 2, "Did the charter school cease &operation during the current fiscal year?",
         125, 480, 5940, 195, "", LabelSpec::Plain, "OpDayYes"},
        {"lblFieldsH", 3, "Is this Charter School in its First &Year of Operation?", 120, 720, 4395,
         195, "", LabelSpec::Plain, "Opt1"},
        {"lblFieldsH", 1, "Enter Date (month, day, year) that instruction commenced", 120, 960,
         4920, 195},
        {"lblFieldsHE", 0, "Elementary", 6825, 1500, 1500, 255, "", LabelSpec::BoldCentered},
        {"lblFieldsHH", 0, "High School", 8445, 1500, 1500, 255, "", LabelSpec::BoldCentered},
        {"lblFieldsH", 4, "Elementary and High School (Use divisors 70/135/175)", 120, 1740, 6000,
         255, "", LabelSpec::Bold},
        {"lblFieldsH", 5, "Community Day School Program [E.C. 48664] (Use divisors 70/135/180)",
         120, 11400, 6000, 255, "", LabelSpec::Bold},
        {"lblFieldsH", 6, "Community Day School - Additional Funding", 120, 13260, 6000, 255, "",
         LabelSpec::Bold},
        {"lblFieldsH", 7, "Mandatory Expelled Pupils [E.C. 48915 (d)]", 120, 13560, 6000, 255, "",
         LabelSpec::Bold},
        {"lblFieldsH", 8, "All other Community Day School Pupils", 120, 15600, 6000, 255, "",
         LabelSpec::Bold},
        {"lblFieldsH", 9, "After-School Supervised Attendance", 120, 17880, 6000, 255, "",
         LabelSpec::Bold},
    };
    // Replaces the list of rules, so firstPageRule is the only one this page applies.
    spec.leaRules = {&firstPageRule};
    return spec;
}

// Keeps the date box in step with the first-year answer while the user works; firstPageRule does
// the same when the facts are applied. Both must agree on which answer opens the box.
ctlSciCs_1::ctlSciCs_1(QWidget* parent) : EntryPage(Spec(), parent) {
    // Connected first, so that the screen's handlers of OptionChosen see the date box set.
    connect(this, &EntryPage::OptionChosen, this, [this](const QString& name) {
        // Looked up at each answer. If the page has no such box, there is nothing to open or
        // empty.
        forms::MaskedBox* date = DateBox(QStringLiteral("Dater"));
        if (!date) return;
        if (name == QLatin1String("Opt1")) {
            EnableControl(*date);
        } else if (name == QLatin1String("Opt2")) {
            // Closing comes with emptying: a date typed under "Yes" must not stay in the box once
            // the answer is "No". Choosing "Yes" again therefore starts from the bare mask.
            DisableControl(*date);
            setDater(QStringLiteral("__/__/____"));
        }
    });
    // The first box of each column brings the questions and the column heads back into view.
    for (const char* column : {"CountySchoolTuitionFundElementary", "CountySchoolTuitionFundHigh"}) {
        // A name that matches no box is skipped, so a renamed column would lose the scrolling
        // without any error.
        if (forms::NumBox* box = Box(QString::fromLatin1(column))) {
            connect(box, &forms::NumBox::GotFocus, this, [this] { picParent()->VScroll1()->setValue(0); });
        }
    }
}

// Twelve lines in pairs, a figure and then its classroom-based share. The Elementary boxes are
// closed and the High School boxes open by their design state, and with no rules on this page that
// state does not depend on the period or any answer.
PageSpec rocpPageSpec() {
    struct BLine {
        const char* label;
        const char* caption;
        const char* tip;
        int top;
        const char* elem;
        const char* high;
    };
    // Static, because the specs are given bare pointers to these texts and the page is built after
    // this function has returned.
    static constexpr BLine lines[] = {
        {"B-1", "Regional Occupational Centers/Programs  (Use divisors 85/135/175)",
         "Regional Occupational Centers/Programs  (Use divisors 85/135/175):", 540, "ROCPElementary",
         "ROCPHigh"},
        {"B-2", "Classroom-based ADA Included in line B-1", "Classroom-based ADA Included in line B-1",
         1020, "ClassROCPElementary", "ClassROCPHigh"},
        {"B-3", "Adults in Correctional Facilities", "Adults in Correctional Facilities:", 1755,
         "AdultsCorrectionalFacilitiesElementary", "AdultsCorrectionalFacilitiesHigh"},
        {"B-4", "Classroom-based ADA Included in line B-3", "Classroom-based ADA Included in line B-3",
         2235, "ClassAdultsCorrectionalFacilitiesElementary",
         "ClassAdultsCorrectionalFacilitiesHigh"},
        {"B-5", "Handicapped Adults", "Handicapped Adults:", 2715, "HandicappedAdultsElementary",
         "HandicappedAdultsHigh"},
        {"B-6", "Classroom-based ADA Included in line B-5", "Classroom-based ADA Included in line B-5",
         3210, "ClassHandicappedAdultsElementary", "ClassHandicappedAdultsHigh"},
        {"B-7", "Adults [E.C. 53616.21]", "Adults [E.C. 53616.21]:", 3690, "AdultsElementary",
         "AdultsHigh"},
        {"B-8", "Classroom-based ADA Included in line B-7", "Classroom-based ADA Included in line B-7",
         4170, "ClassAdultsElementary", "ClassAdultsHigh"},
        {"B-9", "ADA  included in Line B-1 (ROC/P)", "ADA  included in Line B-1 (ROC/P):", 4905,
         "ADAIncludedROCPElementary", "ADAIncludedROCPHigh"},
        {"B-10", "Classroom-based ADA Included in line B-9",
         "Classroom-based ADA Included in line B-9", 5385, "ClassADAIncludedROCPElementary",
         "ClassADAIncludedROCPHigh"},
        {"B-11", "ADA - included in Line B-7 (Adults)", "ADA - included in Line B-7 (Adults)", 5865,
         "ADAIncludedAdultsElementary", "ADAIncludedAdultsHigh"},
        {"B-12", "Classroom-based ADA Included in line B-11",
         "Classroom-based ADA Included in line B-11", 6360, "ClassADAIncludedAdultsElementary",
         "ClassADAIncludedAdultsHigh"},
    };
    PageSpec spec;
    spec.module = QStringLiteral("ctlSciCs_2");
    spec.negativeFigures = false;  // ADA
    spec.width = 12885;
    spec.height = 8520;
    spec.contentWidth = 10800;
    spec.contentHeight = 6660;
    spec.frame.exitTabIndex = 52;
    spec.lineLayout.captionLeft = 120;
    spec.lineLayout.captionWidth = 6200;
    spec.lineLayout.labelLeft = 6435;
    spec.lineLayout.labelWidth = 540;
    // The format is set once for the whole page, as every line here holds ADA. The first page sets
    // it line by line because its last two lines are hours.
    spec.lineLayout.format = kAda;
    spec.lineLayout.boxLefts = {7005, 8625};
    const int count = static_cast<int>(std::size(lines));
    for (int i = 0; i < count; ++i) {
        const BLine& b = lines[i];
        // Elementary boxes get the stops 1 to 12 and High School boxes 13 to 24: B-1 has 1 and 13.
        // Only the last High School box stands at 8640 instead of 8625. The "disabled" in the tag
        // has no effect through firstPageRule here, since this page does not use it;
        // Design::Closed shuts the box.
        LineSpec line{b.label, b.caption, b.tip, b.top,
                      {{b.elem, "elem;disabled", 1 + i, 7005, nullptr, Design::Closed},
                       {b.high, "high", 1 + count + i, i == count - 1 ? 8640 : 8625, nullptr,
                        Design::Open}}};
        // Index 9 is B-10: from there on the numbers have one more character, so their labels
        // start 60 further left.
        if (i >= 9) line.labelLeft = 6375;
        spec.lines.push_back(line);
    }
    spec.labels = {
        {"lblFieldsHE", 0, "Elementary", 7065, 300, 1500, 330, "", LabelSpec::BoldCentered},
        {"lblFieldsHH", 0, "High School", 8685, 300, 1500, 330, "", LabelSpec::BoldCentered},
        {"lblFieldsH", 0, "Adult Education (Use divisors 70/135/175)", 120, 1455, 6000, 255, "",
         LabelSpec::Bold},
        {"lblFieldsH", 1, "ADA for Students in OrvWorks  [E.C. 331175] (Use divisors 85/135/175)",
         120, 4560, 6200, 255, "", LabelSpec::Bold},
    };
    // The design states hold on this screen: no rule changes them.
    spec.leaRules.clear();
    return spec;
}

// Nine lines written out one by one, because they differ in boxes, format and design state.
// Elementary boxes have the stops 1 to 9. The High School boxes open for typing have 10 to 13, and
// the closed cells of that column come after them.
PageSpec hoursPageSpec() {
    PageSpec spec;
    spec.module = QStringLiteral("ctlSciCs_3");
    spec.negativeFigures = false;  // hours
    spec.width = 10485;
    spec.height = 7620;
    spec.contentWidth = 10800;
    spec.contentHeight = 7200;
    // ST1, ST3, ST6 and the High School total stand behind the exit sentinel.
    spec.frame.exitTabIndex = 14;
    spec.lineLayout.captionLeft = 180;
    spec.lineLayout.captionWidth = 5805;
    spec.lineLayout.labelLeft = 6255;
    spec.lineLayout.labelWidth = 300;
    spec.lineLayout.boxLefts = {6825, 8445};
    auto open = Design::Open;
    auto closed = Design::Closed;
    // Builds one line with its own number format, since this page mixes kWhole and kWholeParens.
    // The boxes are taken by value and moved into the line.
    auto line = [](const char* label, const char* caption, const char* tip, int top,
                   const char* format, std::vector<forms::entry::LineBox> boxes) {
        LineSpec l{label, caption, tip, top, std::move(boxes)};
        l.format = format;
        return l;
    };
    // C-4 to C-7 have a single box. Their High School cells are filled further down, by a closed
    // box for C-6 and by placeholders for the other three, so that the grid has no holes. The
    // totals of C-8 are closed in both columns.
    spec.lines = {
        line("C-1", "Grades K - 12 Core Instruction", "Grades K - 12 Core Instruction", 1140, kWhole,
             {{"GradesKto12CoreInstructionElementary", "elem", 1, 6825, nullptr, open},
              {"GradesKto12CoreInstructionHigh", "high", 10, 8445, nullptr, open}}),
        line("C-2", "Grades 7 - 12 Remedial Instruction", "Grades 7 - 12 Remedial Instruction",
             1560, kWhole,
             {{"Grades712RemedialInstructionElementary", "elem", 2, 6825, nullptr, open},
              {"Grades712RemedialInstructionHigh", "high", 11, 8445, nullptr, open}}),
        line("C-3", "Grades 2 - 9 for Pupils Retained / Recommended for Retention",
             "Grades 2 - 9 for Pupils Retained / Recommended for Retention:", 2040, kWholeParens,
             {{"ELEM_SUMMERSCHL_RET_7TO9", "elem", 3, 6825, nullptr, open},
              {"HIGH_SUMMERSCHL_RET_7TO9", "high", 12, 8445, nullptr, open}}),
        line("C-4", "Grades 2 - 6 Pupils At Risk of Retention",
             "Grades 2 - 6 Pupils At Risk of Retention", 2460, kWholeParens,
             {{"ELEM_SUMMERSCHL_RET_2TO6", "P2", 4, 6825, nullptr, open}}),
        line("C-5", "Grades 2 - 6 Low PLOM Score", "Grades 2 - 6 Low PLOM Score", 2940,
             kWholeParens, {{"ELEM_SUMMERSCHL_PLOM_2TO6", "P2", 5, 6825, nullptr, open}}),
        line("C-6", "Grades K - 4 Elementary Intensive Reading",
             "Grades K - 4 Elementary Intensive Reading", 3420, kWhole,
             {{"GradesK4IntensiveReadingElementary", "high", 6, 6825, nullptr, closed}}),
        line("C-7", "Grades 7 - 8 Intensive Algebra Instruction Academies Program",
             "Grades 7 - 8 Intensive Algebra Instruction Academies Program", 3840, kWholeParens,
             {{"ELEM_SUMMERSCHL_7TO8_INT_PGM", "elem", 7, 6825, nullptr, closed}}),
        line("C-8", "Total Supplemental Instructional Hours",
             "Total Supplemental Instructional Hours", 4380, kWholeParens,
             {{"ELEM_SUPPL_INS_HR_TOT", "elem", 8, 6825, nullptr, closed},
              {"HIGH_SUPPL_INS_HR_TOT", "high", 18, 8445, nullptr, closed}}),
        line("C-9",
             "Apprentice Hours Pursuant to Section 3074 of the Labor Code  (60-Minute Clock Hours "
             "[E.C. 8152])",
             "Apprentice Hours Pursuant to Section 3074 of the Labor Code  (60-Minute Clock Hours "
             "[E.C. 8152])",
             5220, kWhole,
             {{"ApprenticeHoursPursuantElementary", "elem;disabled", 9, 6825, nullptr, closed},
              {"ApprenticeHoursPursuantHigh", "high", 13, 8445, nullptr, open}}),
    };
    // These two reach lines by position: index 7 is C-8 and index 8 is C-9. A line inserted before
    // them would silently shift both settings to the wrong line.
    spec.lines[7].labelLeft = 6240;
    spec.lines[8].captionHeight = 540;
    // The High School cell of C-6 shows its column's property but is bound to nothing by name.
    BoxSpec st5{"GradesK4IntensiveReadingHigh", "ST5", "Grades K - 4 Elementary Intensive Reading",
                "high", 14, 8445, 3420, "Grades K - 4 Elementary Intensive Reading", kWhole};
    // Closed like the Elementary box of the same line, so C-6 takes no typing in either column.
    st5.design = closed;
    spec.boxes = {st5};
    // Cells of no column: they only complete the grid.
    PlaceholderSpec st1{"ST1", 8445, 2460, "", "Grades 2 - 6 Pupils At Risk of Retention"};
    // The three placeholders get the stops 15 to 17, and the High School total has 18. Their tops
    // equal those of C-4, C-5 and C-7 (2460, 2940 and 3840) and must move with those lines.
    st1.tabIndex = 15;
    st1.format = kWholeParens;
    PlaceholderSpec st3{"ST3", 8445, 2940, "", "Grades 2 - 6 Low PLOM Score"};
    st3.tabIndex = 16;
    st3.format = kWholeParens;
    PlaceholderSpec st6{"ST6", 8445, 3840, "",
                        "Grades 7 - 8 Intensive Algebra Instruction Academies Program"};
    st6.tabIndex = 17;
    st6.format = kWholeParens;
    spec.placeholders = {st1, st3, st6};
    spec.labels = {
        {"lblFieldsHE", 0, "Elementary", 6820, 300, 1500, 336, "", LabelSpec::BoldCentered},
        {"lblFieldsHH", 0, "High School", 8440, 300, 1500, 336, "", LabelSpec::BoldCentered},
        {"lblFieldsH", 0,
         "Supplemental Instructional Hours - Summer School/Before School/ After "
         "School/Saturday/Intersession",
         180, 540, 5835, 480, "", LabelSpec::Bold},
        {"lblFieldsH", 1, "Apprentice Program", 180, 4800, 5835, 255, "", LabelSpec::Bold},
    };
    // With no rules, the Open and Closed states given above are the ones that hold.
    spec.leaRules.clear();
    return spec;
}

// Lays out the days page and joins it to its track columns and its access rule. The question,
// waiver and track list stand at fixed places at the top; below them 22 pairs of lines are stacked
// by a running top. Tab stops go from 1 at Option1 to 50 at the last share.
forms::entry::TrackPageSpec daysPageSpec() {
    forms::entry::TrackPageSpec t;
    t.tracks = scicsTrackColumns();
    // The page keeps the function, not a result, so access can be worked out anew whenever the
    // facts change.
    t.enabling = &daysAccess;
    PageSpec& spec = t.page;
    spec.module = QStringLiteral("ctlSciCs_4");
    spec.negativeFigures = false;  // days and ADA
    spec.width = 11805;
    spec.height = 10035;
    spec.contentWidth = 10560;
    spec.contentHeight = 21705;
    spec.frame.viewportTop = 120;
    spec.lineLayout.captionLeft = 240;
    spec.lineLayout.captionWidth = 7500;
    spec.lineLayout.labelLeft = 7905;
    spec.lineLayout.labelWidth = 480;
    spec.lineLayout.boxLefts = {8445};
    spec.lineLayout.format = kAda;
    const char* days = "Number of school days from July 1 through June 30";
    const char* daysTip = "Number of school days from July 1 through June 30:";
    // The single-track days, tagged "AS" and placed between the two options in tab order (1, 2,
    // 3). The controls that belong to multi track carry the tag "AM".
    LineSpec d1{"D-1", days, daysTip, 480, {{"NumberOfSchDayST", "AS", 2}}};
    d1.format = kWhole;
    d1.captionWidth = 7000;
    // The multi-track days. Both day lines show the same caption, so their column and tag are what
    // tell them apart. Stop 6 follows the waiver box (4) and the track list (5).
    LineSpec d2{"D-2", days, daysTip, 2160, {{"NumberOfSchDayMT", "AM", 6}}};
    d2.format = kWhole;
    d2.captionWidth = 7000;
    spec.lines = {d1, d2};
    // The top of the next line to be placed. It starts below the heading at 2640 and grows inside
    // the loop, so an added program moves the rest down; contentHeight is fixed and has to leave
    // room for it.
    int top = 2880;
    for (size_t i = 0; i < std::size(kDLines); ++i) {
        const DLine& d = kDLines[i];
        const DNames& n = dNames()[i];
        // Stops 1 to 6 belong to the controls above. Each program uses two: entry 0 has 7 and 8,
        // and entry 21 has 49 and 50.
        const int tab = 7 + static_cast<int>(2 * i);
        // The label and tip point into the strings of dNames, which outlive the page. Text built
        // in a local string here would be gone before the page is made.
        LineSpec program{n.label.c_str(), d.caption, n.tip.c_str(), top, {{d.base, "AM", tab}}};
        // Only the two long Community Schools captions, for probation and for expelled pupils,
        // exceed 70 characters and get the taller space. The 65 characters of "Technical" still
        // fit.
        if (std::string(d.caption).size() > 70) program.captionHeight = 390;
        // Moves past the program line before its share is placed: 480 after a tall caption, 390
        // while the height is 300 or less. With such heights entry 0 stands at 2880, its share at
        // 3270 and entry 1 at 3660.
        top += program.captionHeight > 300 ? 480 : 390;
        LineSpec share{n.classLabel.c_str(), "Classroom-based", "Classroom-based:", top,
                       {{n.classColumn.c_str(), "AM", tab + 1}}};
        top += 390;
        // The program goes in before its share, so the lines stay in the order of their numbers,
        // after D-1 and D-2.
        spec.lines.push_back(program);
        spec.lines.push_back(share);
    }
    // Both options form one group, so choosing one track mode releases the other. They are choices
    // in the sense of daysAccess and open with choicesOpen.
    spec.optionGroups = {{{{"Option1", "Sin&gle Track", 240, 240, 2000, "A", 1},
                           {"Option2", "&Multi Track", 240, 1080, 2000, "A", 3}}}};
    spec.checks = {{"CHECKSBEAppWa", 7920, 1200, "AM", 4}};
    // Five tracks can be picked here although the track columns hold just one entry in `letters`.
    // The list is tagged "AM", as it matters under multi track only.
    spec.lists = {{"cboTrack",
                   8445,
                   1560,
                   {"Track A", "Track B", "Track C", "Track D", "Track E"},
                   "AM",
                   5,
                   "Select Track:"}};
    spec.labels = {
        {"lblSBE", -1, "SBE Approved Waiver", 8400, 1200, 2000, 255},
        {"lblTrack", -1, "Select Track", 240, 1560, 2000, 255},
        {"lblHeading", -1, "ADA reported at Annual", 240, 2640, 2025, 195, "ADA reported at P-2:",
         LabelSpec::Bold},
    };
    return t;
}

}  // namespace app::scics
