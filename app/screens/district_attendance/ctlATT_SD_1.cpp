#include "app/screens/district_attendance/ctlATT_SD_1.h"

#include "app/screens/district_attendance/AttSdLines.h"

namespace app {

namespace {

using forms::entry::LabelSpec;
using forms::entry::LineSpec;
using namespace attsd;

constexpr const char* kA12 =
    "Special Ed - Nonpublic, Nonsectarian Schools - Licensed Childrens Institution [E.C. "
    "56836.16]";
constexpr const char* kA17 =
    "Extended Year Prog - Nonpublic, Nonsectarian Schools - Licensed Childrens Institution "
    "[E.C. 56836.16]";

// The captions of have room for two lines; those of are one line high
// as designed but as wide as the others: in the design font their text needs more than the
// 4155 and 5070 twips laid out for them.
constexpr int kTwoLines = 420;
constexpr int kOneLine = 195;

// Lines: an elementary and a high school box each. The column properties run down
// the elementary column, then the high school column, then the skilled-nursing-facility boxes of
// A-10 and A-15 (slots 35 to 38). From A-10 on the line labels and boxes stand 5 twips further
// right.
// (label, caption, tip of the boxes, top, boxes (column, tag, tab index, left, own tip, look,
// slot), caption height, label left, caption tip, format, caption width, box top)
// clang-format off
const std::vector<LineSpec> kLines = {
    {"A-1", "Kindergarten", "Kindergarten:", 960,
     {{"ELEM_REGSCHL_KINDER", "K", 1}, {"HIGH_REGSCHL_KINDER", "disabled", 18}}},
    {"A-2", "Grades 1 - 3", "Grades 1 - 3:", 1380,
     {{"ELEM_REGSCHL_GRADE1TO3", "O;T;3", 2}, {"HIGH_REGSCHL_GRADE1TO3", "disabled", 19}}},
    {"A-3", "Grades 4 - 6", "Grades 4 - 6:", 1800,
     {{"ELEM_REGSCHL_GRADE4TO6", "4;5;6", 3}, {"HIGH_REGSCHL_GRADE4TO6", "disabled", 20}}},
    {"A-4", "Grades 7 - 8", "Grades 7 - 8:", 2220,
     {{"ELEM_REGSCHL_GRADE7TO8", "7;8", 4}, {"HIGH_REGSCHL_GRADE7TO8", "disabled", 21}}},
    {"A-5", "Grades 9 - 12", "Grades 9 - 12:", 2640,
     {{"ELEM_REGSCHL_GRADE9TO12", "disabled", 5}, {"HIGH_REGSCHL_GRADE9TO12", kHigh, 22}}},
    {"A-6", "Continuation Education", "Continuation Education:", 3060,
     {{"ELEM_REGSCHL_CONT", "disabled", 6}, {"HIGH_REGSCHL_CONT", kHigh, 23}}},
    {"A-7", kA7, "Opportunity Schools and Full-Day Opportunity Classes:", 3480,
     {{"ELEM_REGSCHL_OPP", kElem, 7}, {"HIGH_REGSCHL_OPP", kHigh, 24}}},
    {"A-8", "Home and Hospital", "Home and Hospital:", 3900,
     {{"ELEM_REGSCHL_HOME", kElem, 8}, {"HIGH_REGSCHL_HOME", kHigh, 25}},
     300, 0, "Home and Hospital"},
    {"A-9", "Special Education - Special Day Class", "Special Education - Special Day Class:", 4320,
     {{"ELEM_SP_EDU_SP_DAY_CLASS", kElem, 9}, {"HIGH_SP_EDU_SP_DAY_CLASS", kHigh, 26}}},
    {"A-10", kA10, kA10, 4800,
     {{"SpEdSNF56836Elem", kElem, 10, 6825, nullptr, {}, 35},
      {"SpEdSNF56836High", kHigh, 27, 8445, nullptr, {}, 36}},
     kOneLine, 6105},
    {"A-11", kA11, kA11, 5220,
     {{"ELEM_SP_EDU_NONPUB_56366", kElem, 11, 6825}, {"HIGH_SP_EDU_NONPUB_56366", kHigh, 28, 8445}},
     300, 6105},
    {"A-12", kA12, kA12, 5640,
     {{"ELEM_SP_EDU_NONPUB_56836", kElem, 12, 6825},
      {"HIGH_SP_EDU_NONPUB_56836", kHigh, 29, 8445,
       "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]"}},
     kTwoLines, 6105},
    {"A-13", kA13, "Community Day School (Divisor 70/135/180):", 6300,
     {{"ELEM_COMM_DAYSCHL", kElem, 13, 6825}, {"HIGH_COMM_DAYSCHL", kHigh, 30, 8445}},
     300, 6105},
    {"A-14", kA14, "Extended Year Special Education - Special Day Class:", 7140,
     {{"ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", kElem, 14, 6825},
      {"HIGH_EXT_YEAR_SP_EDU_DAY_CLASS", kHigh, 31, 8445}},
     300, 6105},
    {"A-15", kA15, kA15, 7620,
     {{"ExtSpEdSNF56836Elem", kElem, 15, 6825, nullptr, {}, 37},
      {"ExtSpEdSNF56836High", kHigh, 32, 8445, nullptr, {}, 38}},
     kOneLine, 6105, nullptr, nullptr, 0, 7560},
    {"A-16", kA16, kA16, 8040,
     {{"ELEM_EXT_YEAR_NONPUB_56366", kElem, 16, 6825},
      {"HIGH_EXT_YEAR_NONPUB_56366", kHigh, 33, 8445}},
     300, 6105},
    {"A-17", kA17, kA17, 8460,
     {{"ELEM_EXT_YEAR_NONPUB_56836", kElem, 17, 6825},
      {"HIGH_EXT_YEAR_NONPUB_56836", kHigh, 34, 8445}},
     kTwoLines, 6105},
};
// clang-format on

const LabelSpec kHeadings[] = {
    {"lblFieldsH", 0, "Regular Elementary and High School ADA", 180, 540, 8000, 300, "",
     LabelSpec::Bold},
    {"lblFieldsH", 1, "Extended Year ADA (Divisor 175)", 180, 6720, 8000, 300, "", LabelSpec::Bold},
    {"lblFieldsHE", -1, "Elementary", 6820, 300, 1500, 336, "", LabelSpec::BoldCentered},
    {"lblFieldsHH", -1, "High School", 8440, 300, 1500, 336, "", LabelSpec::BoldCentered},
};

}  // namespace

forms::entry::PageSpec ctlATT_SD_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlATT_SD_1");
    spec.negativeFigures = false;  // ADA
    spec.width = 12615;
    spec.height = 10425;
    spec.contentWidth = 10800;
    spec.contentHeight = 9480;
    spec.labels.assign(std::begin(kHeadings), std::end(kHeadings));
    spec.lines = kLines;
    spec.lineLayout.captionWidth = 5805;
    spec.lineLayout.labelStyle = LabelSpec::Bold;
    spec.lineLayout.captionIndex = 1;
    spec.lineLayout.labelIndex = 1;
    spec.frame.cornerHeight = forms::entry::FrameSettings::CornerHeight::BarWidth;
    return spec;
}

ctlATT_SD_1::ctlATT_SD_1(QWidget* parent) : forms::entry::EntryPage(Spec(), parent) {}

}  // namespace app
