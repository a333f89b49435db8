#include "app/screens/district_attendance/ctlATT_SD_3.h"

#include "app/screens/district_attendance/AttSdPages.h"

namespace app {

namespace {

using forms::entry::BoxSpec;
using forms::entry::kHoursFormat;
using forms::entry::LabelSpec;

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

constexpr auto kClosed = BoxSpec::Design::Closed;

// (column, box, caption, tag, tab index, left, top, tip, format, width, height, look), in the
// slot order of the page's column properties. C-6 and C-7 elementary carry no tag: they keep the
// closed look of the layout.
const BoxSpec kBoxes[] = {
    {"ELEM_SUMMERSCHL_GRADEK12_CORE", "", kC1, "K;O;T;3;4;5;6;7;8", 12, 6820, 1260, kC1Tip,
     kHoursFormat},
    {"ELEM_SUMMERSCHL_GRADE7TO12", "", kC2, "7;8", 13, 6820, 1680, kC2Tip, kHoursFormat},
    {"ELEM_SUMMERSCHL_RISK_7TO9", "", kC3, "T;3;4;5;6;7;8", 14, 6820, 2100, kC3Tip, kHoursFormat},
    {"ELEM_SUMMERSCHL_RISK_2TO6", "", kC4, "T;3;4;5;6", 15, 6820, 2520, kC4, kHoursFormat},
    {"ELEM_SUMMERSCHL_PLOM_2TO6", "", kC5, "T;3;4;5;6", 16, 6825, 3000, kC5Tip, kHoursFormat},
    {"ELEM_SUMMERSCHL_INT_K4", "", kC6, "", 17, 6825, 3420, kC6Tip, kHoursFormat, 1500, 300,
     kClosed},
    {"ELEM_SUMMERSCHL_GRADE7TO8_INT", "", kC7, "", 18, 6825, 3840, kC7Tip, kHoursFormat, 1500, 300,
     kClosed},
    {"ELEM_SUMMERSCHL_HR_TOT", "", kC8, "elem;disabled", 19, 6840, 4260, kC8, kHoursFormat},
    {"HIGH_SUMMERSCHL_GRADEK12_CORE", "", kC1, "9;A;B;C", 20, 8440, 1260, kC1Tip, kHoursFormat},
    {"HIGH_SUMMERSCHL_GRADE7TO12", "", kC2, "9;A;B;C", 21, 8440, 1680, kC2Tip, kHoursFormat},
    {"HIGH_SUMMERSCHL_RISK_7TO9", "", kC3, "9", 22, 8440, 2100, kC3Tip, kHoursFormat},
    {"HIGH_SUMMERSCHL_RISK_2TO6", "", kC4, "disabled", 23, 8440, 2520, kC4, kHoursFormat},
    {"HIGH_SUMMERSCHL_PLOM_2TO6", "", kC5, "disabled", 24, 8445, 3000, kC5Tip, kHoursFormat},
    {"HIGH_SUMMERSCHL_INT_K4", "", kC6, "disabled", 25, 8445, 3420, kC6Tip, kHoursFormat},
    {"HIGH_SUMMERSCHL_GRADE7TO8_INT", "", kC7, "disabled", 26, 8445, 3840, kC7Tip, kHoursFormat},
    {"HIGH_SUMMERSCHL_HR_TOT", "", kC8, "disabled", 27, 8445, 4260, kC8, kHoursFormat},
};

struct Line {
    const char* label;
    const char* caption;
    const char* tip;
    int top;
    int labelLeft;
};

const Line kLines[] = {
    {"C-1", kC1, kC1Tip, 1260, 6100}, {"C-2", kC2, kC2Tip, 1680, 6100},
    {"C-3", kC3, kC3Tip, 2100, 6100}, {"C-4", kC4, kC4, 2520, 6100},
    {"C-5", kC5, kC5Tip, 3000, 6105}, {"C-6", kC6, kC6Tip, 3420, 6105},
    {"C-7", kC7, kC7Tip, 3840, 6105}, {"C-8", kC8, kC8, 4260, 6105},
};

std::vector<LabelSpec> labels() {
    std::vector<LabelSpec> out = {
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
    // The captions of C-4 to C-8 get the height of the others: the layout sized them to their
    // text in a smaller font.
    int index = 1;
    for (const Line& l : kLines) {
        out.push_back({"lblFields", 1000 + index, l.caption, 180, l.top, 5800, 300, l.tip});
        out.push_back({"lblFields1", 1500 + index, l.label, l.labelLeft, l.top, 600, 300, "",
                       LabelSpec::BoldCentered});
        ++index;
    }
    return out;
}

}  // namespace

forms::entry::PageSpec ctlATT_SD_3::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlATT_SD_3");
    spec.contentHeight = 5760;
    spec.boxes.assign(std::begin(kBoxes), std::end(kBoxes));
    spec.labels = labels();
    spec.frame = laterPageFrame();
    return spec;
}

ctlATT_SD_3::ctlATT_SD_3(QWidget* parent) : forms::entry::EntryPage(Spec(), parent) {}

}  // namespace app
