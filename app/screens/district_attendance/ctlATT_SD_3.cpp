#include "app/screens/district_attendance/ctlATT_SD_3.h"

#include "app/screens/district_attendance/AttSdPages.h"

namespace app {

namespace {

using forms::entry::LabelSpec;
using forms::entry::LineSpec;

constexpr const char* kC1 = "Grades K - 12 Core Instruction";
constexpr const char* kC2 = "Grades 7 - 12 Remedial Instruction";
constexpr const char* kC3 = "Grades 2 - 9 for Pupils Retained/Recommended for Retention";
constexpr const char* kC4 = "Grades 2 - 6 Pupils at Risk of Retention";
constexpr const char* kC5 = "Grades 2 - 6 Low PLOM Score";
constexpr const char* kC6 = "Grades K - 4 Elementary Intensive Reading";
constexpr const char* kC7 = "Grades 7 - 8 Intensive Algebra Instruction Academies";
constexpr const char* kC8 = "Total Supplemental Instructional Hours";

constexpr const char* kC1Tip = "Grades K - 12 Core Instruction:";
constexpr const char* kC2Tip = "Grades 7 - 12 Remedial Instruction:";
constexpr const char* kC3Tip = "Grades 2 - 9 for Pupils Retained/Recommended for Retention:";
constexpr const char* kC5Tip =
    "Grades 2 - 6 Low PLOM Score (Report only hours served prior to January 1, 2003):";
constexpr const char* kC6Tip = "Grades K - 4 Elementary Intensive Reading:";
constexpr const char* kC7Tip = "Grades 7 - 8 Intensive Algebra Instruction Academies:";

constexpr auto kClosed = forms::entry::BoxSpec::Design::Closed;
using forms::entry::kFitText;
constexpr int kFitHeight = 195;

// Lines C-1 to C-8, an elementary and a high school box each, in hours; the column properties run
// down the elementary column, then the high school column. C-6 and C-7 elementary carry no tag:
// they keep the closed look of the layout.
// The captions of C-4 to C-8 are sized to their text.
// (label, caption, tip, top, boxes (column, tag, tab index, left, own tip, look), caption height,
// label left, caption tip, format, caption width)
// clang-format off
const std::vector<LineSpec> kLines = {
    {"C-1", kC1, kC1Tip, 1260,
     {{"ELEM_SUMMERSCHL_GRADEK12_CORE", "K;O;T;3;4;5;6;7;8", 12},
      {"HIGH_SUMMERSCHL_GRADEK12_CORE", "9;A;B;C", 20}}},
    {"C-2", kC2, kC2Tip, 1680,
     {{"ELEM_SUMMERSCHL_GRADE7TO12", "7;8", 13}, {"HIGH_SUMMERSCHL_GRADE7TO12", "9;A;B;C", 21}}},
    {"C-3", kC3, kC3Tip, 2100,
     {{"ELEM_SUMMERSCHL_RISK_7TO9", "T;3;4;5;6;7;8", 14}, {"HIGH_SUMMERSCHL_RISK_7TO9", "9", 22}}},
    {"C-4", kC4, kC4, 2520,
     {{"ELEM_SUMMERSCHL_RISK_2TO6", "T;3;4;5;6", 15}, {"HIGH_SUMMERSCHL_RISK_2TO6", "disabled", 23}},
     kFitHeight, 0, nullptr, nullptr, kFitText},
    {"C-5", kC5, kC5Tip, 3000,
     {{"ELEM_SUMMERSCHL_PLOM_2TO6", "T;3;4;5;6", 16, 6825},
      {"HIGH_SUMMERSCHL_PLOM_2TO6", "disabled", 24, 8445}},
     kFitHeight, 6105, nullptr, nullptr, kFitText},
    {"C-6", kC6, kC6Tip, 3420,
     {{"ELEM_SUMMERSCHL_INT_K4", "", 17, 6825, nullptr, kClosed},
      {"HIGH_SUMMERSCHL_INT_K4", "disabled", 25, 8445}},
     kFitHeight, 6105, nullptr, nullptr, kFitText},
    {"C-7", kC7, kC7Tip, 3840,
     {{"ELEM_SUMMERSCHL_GRADE7TO8_INT", "", 18, 6825, nullptr, kClosed},
      {"HIGH_SUMMERSCHL_GRADE7TO8_INT", "disabled", 26, 8445}},
     kFitHeight, 6105, nullptr, nullptr, kFitText},
    {"C-8", kC8, kC8, 4260,
     {{"ELEM_SUMMERSCHL_HR_TOT", "elem;disabled", 19, 6840},
      {"HIGH_SUMMERSCHL_HR_TOT", "disabled", 27, 8445}},
     kFitHeight, 6105, nullptr, nullptr, kFitText},
};
// clang-format on

const LabelSpec kHeadings[] = {
    {"lblFieldsH", -1,
     "Supplemental Instructional Hours - Summer School/Before School/After "
     "School/Saturday/Intersession",
     120, 540, 7995, 480,
     "Supplemental Instructional Hours - Summer School / Before School/ After "
     "School/Saturday/Intersession",
     LabelSpec::Bold},
    {"lblFieldsHE", -1, "Elementary", 6820, 300, 1500, 336, "", LabelSpec::BoldCentered},
    {"lblFieldsHH", -1, "High School", 8440, 300, 1500, 336, "", LabelSpec::BoldCentered},
};

}  // namespace

forms::entry::PageSpec ctlATT_SD_3::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlATT_SD_3");
    spec.negativeFigures = false;  // hours
    spec.contentHeight = 5760;
    spec.labels.assign(std::begin(kHeadings), std::end(kHeadings));
    spec.lines = kLines;
    spec.lineLayout.format = forms::entry::kHoursFormat;
    spec.frame = laterPageFrame();
    return spec;
}

ctlATT_SD_3::ctlATT_SD_3(QWidget* parent) : forms::entry::EntryPage(Spec(), parent) {}

}  // namespace app
