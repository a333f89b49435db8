#include "app/screens/district_attendance/ctlATT_SD_2.h"

#include "app/screens/district_attendance/AttSdPages.h"

namespace app {

namespace {

using forms::entry::BoxSpec;
using forms::entry::LabelSpec;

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

// (column, box, caption, tag, tab index, left, top, tip), in the slot order of the page's column
// properties.
const BoxSpec kBoxes[] = {
    {"ELEM_REG_OCCU_ADA", "", kB1, "disabled", 11, 6820, 540, kB1Tip},
    {"ELEM_ADULT_EDU_CONCURR", "", kB2, "disabled", 16, 6820, 1380, kB2},
    {"ELEM_ADULT_EDU_NOT_CONCURR", "", kB3, "disabled", 20, 6820, 1800, kB3},
    {"ELEM_ADULT_STU_18TH_FULL_STUDY", "", kB4, "disabled", 24, 6820, 2220, kB4Tip},
    {"ELEM_ADULT_EDU_CORRECTIONAL", "", kB5, "disabled", 28, 6820, 2940, kB5},
    {"ELEM_ADA_TOT", "", kB6, "disabled", 32, 6820, 3360, kB6Tip},
    {"HIGH_REG_OCCU_ADA", "", kB1, kHigh, 35, 8440, 540, kB1Tip},
    {"HIGH_ADULT_EDU_CONCURR", "", kB2, kHigh, 36, 8440, 1380, kB2},
    {"HIGH_ADULT_EDU_NOT_CONCURR", "", kB3, kHigh, 37, 8440, 1800, kB3},
    {"HIGH_ADULT_STU_18TH_FULL_STUDY", "", kB4, kHigh, 38, 8440, 2220, kB4Tip},
    {"HIGH_ADULT_EDU_CORRECTIONAL", "", kB5, kHigh, 39, 8440, 2940, kB5},
    {"HIGH_ADA_TOT", "", kB6, "disabled", 40, 8440, 3360, kB6Tip},
};

struct Line {
    const char* label;
    const char* caption;
    const char* tip;
    int top;
    int captionHeight;
};

const Line kLines[] = {
    {"B-1", kB1, kB1Tip, 540, 300},  {"B-2", kB2, kB2, 1380, 300}, {"B-3", kB3, kB3, 1800, 300},
    {"B-4", kB4, kB4Tip, 2220, 600}, {"B-5", kB5, kB5, 2940, 300}, {"B-6", kB6, kB6, 3360, 300},
};

std::vector<LabelSpec> labels() {
    std::vector<LabelSpec> out = {
        {"lblFieldsHE", -1, "Elementary", 6820, 300, 1500, 336, "", LabelSpec::Bold},
        {"lblFieldsHH", -1, "High School", 8440, 300, 1500, 336, "", LabelSpec::Bold},
        {"lblFieldsH", 0, "Classes for Adults ADA (Divisor 85/135/175)", 180, 960, 8000, 300, "",
         LabelSpec::Bold},
    };
    int index = 1;
    for (const Line& l : kLines) {
        out.push_back(
            {"lblFields", 1000 + index, l.caption, 180, l.top, 5800, l.captionHeight, l.tip});
        out.push_back(
            {"lblFields1", 1500 + index, l.label, 6100, l.top, 600, 300, "", LabelSpec::Bold});
        ++index;
    }
    return out;
}

}  // namespace

forms::entry::PageSpec ctlATT_SD_2::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlATT_SD_2");
    spec.contentHeight = 4020;
    spec.boxes.assign(std::begin(kBoxes), std::end(kBoxes));
    spec.labels = labels();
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
