#include "app/screens/district_attendance/ctlATT_SD_1.h"

namespace app {

namespace {

using forms::entry::BoxSpec;
using forms::entry::LabelSpec;

constexpr const char* kElem = "K;O;T;3;4;5;6;7;8";
constexpr const char* kHigh = "9;A;B;C";

constexpr const char* kA1 = "Kindergarten";
constexpr const char* kA2 = "Grades 1 - 3";
constexpr const char* kA3 = "Grades 4 - 6";
constexpr const char* kA4 = "Grades 7 - 8";
constexpr const char* kA5 = "Grades 9 - 12";
constexpr const char* kA6 = "Continuation Education";
constexpr const char* kA7 = "Opportunity Schools and Full-Day Opportunity Classes";
constexpr const char* kA8 = "Home and Hospital";
constexpr const char* kA9 = "Special Education - Special Day Class";
constexpr const char* kA10 = "Special Education - Skilled Nursing Facility [E.C. 56836.16]";
constexpr const char* kA11 = "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]";
constexpr const char* kA12 =
    "Special Ed - Nonpublic, Nonsectarian Schools - Licensed Childrens Institution [E.C. "
    "56836.16]";
constexpr const char* kA13 = "Community Day School (Divisor 70/135/180)";
constexpr const char* kA14 = "Extended Year Special Education - Special Day Class";
constexpr const char* kA15 =
    "Extend Year Special Education - Skilled Nursing Facility [E.C. 56836.16]";
constexpr const char* kA16 =
    "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]";
constexpr const char* kA17 =
    "Extended Year Prog - Nonpublic, Nonsectarian Schools - Licensed Childrens Institution "
    "[E.C. 56836.16]";

// The boxes in the slot order of the page's column properties: the elementary column, the high
// school column, then the skilled-nursing-facility boxes of lines.
// (column, box, caption, tag, tab index, left, top, tip)
const BoxSpec kBoxes[] = {
    {"ELEM_REGSCHL_KINDER", "", kA1, "K", 1, 6820, 960, "Kindergarten:"},
    {"ELEM_REGSCHL_GRADE1TO3", "", kA2, "O;T;3", 2, 6820, 1380, "Grades 1 - 3:"},
    {"ELEM_REGSCHL_GRADE4TO6", "", kA3, "4;5;6", 3, 6820, 1800, "Grades 4 - 6:"},
    {"ELEM_REGSCHL_GRADE7TO8", "", kA4, "7;8", 4, 6820, 2220, "Grades 7 - 8:"},
    {"ELEM_REGSCHL_GRADE9TO12", "", kA5, "disabled", 5, 6820, 2640, "Grades 9 - 12:"},
    {"ELEM_REGSCHL_CONT", "", kA6, "disabled", 6, 6820, 3060, "Continuation Education:"},
    {"ELEM_REGSCHL_OPP", "", kA7, kElem, 7, 6820, 3480,
     "Opportunity Schools and Full-Day Opportunity Classes:"},
    {"ELEM_REGSCHL_HOME", "", kA8, kElem, 8, 6820, 3900, "Home and Hospital:"},
    {"ELEM_SP_EDU_SP_DAY_CLASS", "", kA9, kElem, 9, 6820, 4320,
     "Special Education - Special Day Class:"},
    {"ELEM_SP_EDU_NONPUB_56366", "", kA11, kElem, 11, 6825, 5220, kA11},
    {"ELEM_SP_EDU_NONPUB_56836", "", kA12, kElem, 12, 6825, 5640, kA12},
    {"ELEM_COMM_DAYSCHL", "", kA13, kElem, 13, 6825, 6300,
     "Community Day School (Divisor 70/135/180):"},
    {"ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", "", kA14, kElem, 14, 6825, 7140,
     "Extended Year Special Education - Special Day Class:"},
    {"ELEM_EXT_YEAR_NONPUB_56366", "", kA16, kElem, 16, 6825, 8040, kA16},
    {"ELEM_EXT_YEAR_NONPUB_56836", "", kA17, kElem, 17, 6825, 8460, kA17},

    {"HIGH_REGSCHL_KINDER", "", kA1, "disabled", 18, 8440, 960, "Kindergarten:"},
    {"HIGH_REGSCHL_GRADE1TO3", "", kA2, "disabled", 19, 8440, 1380, "Grades 1 - 3:"},
    {"HIGH_REGSCHL_GRADE4TO6", "", kA3, "disabled", 20, 8440, 1800, "Grades 4 - 6:"},
    {"HIGH_REGSCHL_GRADE7TO8", "", kA4, "disabled", 21, 8440, 2220, "Grades 7 - 8:"},
    {"HIGH_REGSCHL_GRADE9TO12", "", kA5, kHigh, 22, 8440, 2640, "Grades 9 - 12:"},
    {"HIGH_REGSCHL_CONT", "", kA6, kHigh, 23, 8440, 3060, "Continuation Education:"},
    {"HIGH_REGSCHL_OPP", "", kA7, kHigh, 24, 8440, 3480,
     "Opportunity Schools and Full-Day Opportunity Classes:"},
    {"HIGH_REGSCHL_HOME", "", kA8, kHigh, 25, 8440, 3900, "Home and Hospital:"},
    {"HIGH_SP_EDU_SP_DAY_CLASS", "", kA9, kHigh, 26, 8440, 4320,
     "Special Education - Special Day Class:"},
    {"HIGH_SP_EDU_NONPUB_56366", "", kA11, kHigh, 28, 8445, 5220, kA11},
    {"HIGH_SP_EDU_NONPUB_56836", "", kA12, kHigh, 29, 8445, 5640,
     "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]"},
    {"HIGH_COMM_DAYSCHL", "", kA13, kHigh, 30, 8445, 6300,
     "Community Day School (Divisor 70/135/180):"},
    {"HIGH_EXT_YEAR_SP_EDU_DAY_CLASS", "", kA14, kHigh, 31, 8445, 7140,
     "Extended Year Special Education - Special Day Class:"},
    {"HIGH_EXT_YEAR_NONPUB_56366", "", kA16, kHigh, 33, 8445, 8040, kA16},
    {"HIGH_EXT_YEAR_NONPUB_56836", "", kA17, kHigh, 34, 8445, 8460, kA17},

    {"SpEdSNF56836Elem", "", kA10, kElem, 10, 6825, 4800, kA10},
    {"SpEdSNF56836High", "", kA10, kHigh, 27, 8445, 4800, kA10},
    {"ExtSpEdSNF56836Elem", "", kA15, kElem, 15, 6825, 7560, kA15},
    {"ExtSpEdSNF56836High", "", kA15, kHigh, 32, 8445, 7560, kA15},
};

// The lines: the caption (lblFields) and the line label (lblFields1), indexed by line number.
struct Line {
    int number;
    const char* caption;
    const char* tip;
    int top;
    int captionTop;
    int captionWidth;
    int captionHeight;
};

// The captions of get the width of the others, and those of room for
// a second line as have: the design's labels were made for a narrower font and
// would cut their text off.
constexpr int kWideCaption = 5805;
constexpr int kTwoLines = 420;

const Line kLines[] = {
    {1, kA1, "Kindergarten:", 960, 960, 5805, 300},
    {2, kA2, "Grades 1 - 3:", 1380, 1380, 5805, 300},
    {3, kA3, "Grades 4 - 6:", 1800, 1800, 5805, 300},
    {4, kA4, "Grades 7 - 8:", 2220, 2220, 5805, 300},
    {5, kA5, "Grades 9 - 12:", 2640, 2640, 5805, 300},
    {6, kA6, "Continuation Education:", 3060, 3060, 5805, 300},
    {7, kA7, "Opportunity Schools and Full-Day Opportunity Classes:", 3480, 3480, 5805, 300},
    {8, kA8, "Home and Hospital", 3900, 3900, 5805, 300},
    {9, kA9, "Special Education - Special Day Class:", 4320, 4320, 5805, 300},
    {10, kA10, kA10, 4800, 4800, kWideCaption, 300},
    {11, kA11, kA11, 5220, 5220, 5805, 300},
    {12, kA12, kA12, 5640, 5640, 5805, kTwoLines},
    {13, kA13, "Community Day School (Divisor 70/135/180):", 6300, 6300, 5805, 300},
    {14, kA14, "Extended Year Special Education - Special Day Class:", 7140, 7140, 5805, 300},
    {15, kA15, kA15, 7620, 7620, kWideCaption, kTwoLines},
    {16, kA16, kA16, 8040, 8040, 5805, kTwoLines},
    {17, kA17, kA17, 8460, 8460, 5805, kTwoLines},
};

const char* const kLineLabels[] = {"",     "A-1",  "A-2",  "A-3",  "A-4",  "A-5",
                                   "A-6",  "A-7",  "A-8",  "A-9",  "A-10", "A-11",
                                   "A-12", "A-13", "A-14", "A-15", "A-16", "A-17"};

std::vector<LabelSpec> labels() {
    std::vector<LabelSpec> out = {
        {"lblFieldsH", 0, "Regular Elementary and High School ADA", 180, 540, 8000, 300, "",
         LabelSpec::Bold},
        {"lblFieldsH", 1, "Extended Year ADA (Divisor 175)", 180, 6720, 8000, 300, "",
         LabelSpec::Bold},
        {"lblFieldsHE", -1, "Elementary", 6820, 300, 1500, 336, "", LabelSpec::BoldCentered},
        {"lblFieldsHH", -1, "High School", 8440, 300, 1500, 336, "", LabelSpec::BoldCentered},
    };
    for (const Line& l : kLines) {
        out.push_back({"lblFields", l.number, l.caption, 180, l.captionTop, l.captionWidth,
                       l.captionHeight, l.tip});
        out.push_back({"lblFields1", l.number, kLineLabels[l.number], l.number <= 9 ? 6100 : 6105,
                       l.top, 600, 300, "", LabelSpec::Bold});
    }
    return out;
}

}  // namespace

forms::entry::PageSpec ctlATT_SD_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlATT_SD_1");
    spec.width = 12615;
    spec.height = 10425;
    spec.contentWidth = 10800;
    spec.contentHeight = 9480;
    spec.boxes.assign(std::begin(kBoxes), std::end(kBoxes));
    spec.labels = labels();
    spec.frame.cornerHeight = forms::entry::FrameSettings::CornerHeight::BarWidth;
    return spec;
}

ctlATT_SD_1::ctlATT_SD_1(QWidget* parent) : forms::entry::EntryPage(Spec(), parent) {}

}  // namespace app
