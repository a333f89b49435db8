#include "app/screens/district_attendance/ctlATT_SD_2.h"

#include "app/screens/district_attendance/AttSdPages.h"

namespace app {

namespace {

using forms::entry::LabelSpec;
using forms::entry::LineSpec;

constexpr const char* kHigh = "9;A;B;C";

constexpr const char* kB1 = "Regional Occupational Centers/Progs ADA (Divisor 85/135/175)";
constexpr const char* kB2 = "Concurrently Enrolled Secondary Students";
constexpr const char* kB3 = "Adults Enrolled, State Apportioned";
constexpr const char* kB4 =
    "Students 21 Years or Older and Students 19 or Older Not Continuously Enrolled Since Their "
    "18th Birthday, Participating in Full-Time Independent Study";
constexpr const char* kB5 = "Adults in Correctional Facilities ADA";
constexpr const char* kB6 = "ADA Totals";

constexpr const char* kB1Tip = "Regional Occupational Centers/Progs ADA (Divisor 85/135/175):";
constexpr const char* kB4Tip =
    "Students 21 Years or Older and Students 19 or Older Not continuously Enrolled Since Their "
    "18th Birthday, Participating in Full-Time Independent Study:";
constexpr const char* kB6Tip = "ADA Totals :";

// Lines B-1 to B-6, an elementary and a high school box each; the column properties run down the
// elementary column, then the high school column.
// (label, caption, tip of the boxes, top, boxes (column, tag, tab index), caption height, label
// left, caption tip)
// clang-format off
const std::vector<LineSpec> kLines = {
    {"B-1", kB1, kB1Tip, 540,
     {{"ELEM_REG_OCCU_ADA", "disabled", 11}, {"HIGH_REG_OCCU_ADA", kHigh, 35}}},
    {"B-2", kB2, kB2, 1380,
     {{"ELEM_ADULT_EDU_CONCURR", "disabled", 16}, {"HIGH_ADULT_EDU_CONCURR", kHigh, 36}}},
    {"B-3", kB3, kB3, 1800,
     {{"ELEM_ADULT_EDU_NOT_CONCURR", "disabled", 20}, {"HIGH_ADULT_EDU_NOT_CONCURR", kHigh, 37}}},
    {"B-4", kB4, kB4Tip, 2220,
     {{"ELEM_ADULT_STU_18TH_FULL_STUDY", "disabled", 24},
      {"HIGH_ADULT_STU_18TH_FULL_STUDY", kHigh, 38}},
     600},
    {"B-5", kB5, kB5, 2940,
     {{"ELEM_ADULT_EDU_CORRECTIONAL", "disabled", 28}, {"HIGH_ADULT_EDU_CORRECTIONAL", kHigh, 39}}},
    {"B-6", kB6, kB6Tip, 3360,
     {{"ELEM_ADA_TOT", "disabled", 32}, {"HIGH_ADA_TOT", "disabled", 40}},
     300, 0, kB6},
};
// clang-format on

const LabelSpec kHeadings[] = {
    {"lblFieldsHE", -1, "Elementary", 6820, 300, 1500, 336, "", LabelSpec::Bold},
    {"lblFieldsHH", -1, "High School", 8440, 300, 1500, 336, "", LabelSpec::Bold},
    {"lblFieldsH", 0, "Classes for Adults ADA (Divisor 85/135/175)", 180, 960, 8000, 300, "",
     LabelSpec::Bold},
};

}  // namespace

forms::entry::PageSpec ctlATT_SD_2::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlATT_SD_2");
    spec.negativeFigures = false;  // ADA
    spec.contentHeight = 4020;
    spec.labels.assign(std::begin(kHeadings), std::end(kHeadings));
    spec.lines = kLines;
    spec.lineLayout.labelStyle = LabelSpec::Bold;
    spec.frame = laterPageFrame();
    // B-1 is the ROC/P's own; a district whose adults are taught by the county office reports no
    // adult ADA of its own on B-2 to B-4.
    spec.leaRules.push_back(rocpRule({"txtELEM_REG_OCCU_ADA", "txtHIGH_REG_OCCU_ADA"}));
    spec.leaRules.push_back(
        directoryRule(kAdultEdCoeSql, CloseWhen::Found,
                      {"txtHIGH_ADULT_EDU_CONCURR", "txtHIGH_ADULT_EDU_NOT_CONCURR",
                       "txtHIGH_ADULT_STU_18TH_FULL_STUDY"}));
    return spec;
}

ctlATT_SD_2::ctlATT_SD_2(QWidget* parent) : forms::entry::EntryPage(Spec(), parent) {}

}  // namespace app
