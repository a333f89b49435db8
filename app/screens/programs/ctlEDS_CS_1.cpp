#include "app/screens/programs/ctlEDS_CS_1.h"

namespace app {

namespace {

using forms::entry::LineSpec;

constexpr const char* kA1 =
    "Pupils who are eligible for free and reduced price meals pursuant to federal eligibility "
    "criteria";
constexpr const char* kA1Tip =
    "Pupils Who Are Eligible for Free and Reduced Price Meals pursuant to federal eligibility "
    "criteria:";
constexpr const char* kA2 =
    "English Language Learners. Children who do not speak English or whose natural language is "
    "not English and who are not able to perform ordinary classroom work in English";
constexpr const char* kA2Tip =
    "English Language Learners. Children who do not speak English or whose natural language is "
    "not English and who are not able to perform ordinary classroom work in English:";

// (label, caption, tip, top, boxes (column, tag, tab index), caption height)
const std::vector<LineSpec> kLines = {
    {"A-1", kA1, kA1Tip, 540, {{"PUPIL_FREE_MEAL", "high", 9}}, 600},
    {"A-2", kA2, kA2Tip, 1260, {{"ENGLISH_LEARNERS", "high", 13}}, 900},
};

}  // namespace

forms::entry::PageSpec ctlEDS_CS_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlEDS_CS_1");
    spec.negativeFigures = false;  // pupils
    spec.width = 10200;
    spec.height = 3000;
    spec.contentWidth = 10800;
    spec.contentHeight = 2640;
    spec.lines = kLines;
    // Whole counts of at most seven digits.
    spec.lineLayout.format = forms::entry::kHoursFormat;
    spec.lineLayout.spacers = true;
    spec.frame.contentDesignLeft = 0;
    spec.frame.contentDesignTop = 0;
    // The tag "high" is the design's; nothing of the LEA closes a box of this page.
    spec.leaRules.clear();
    return spec;
}

ctlEDS_CS_1::ctlEDS_CS_1(QWidget* parent) : forms::entry::EntryPage(Spec(), parent) {}

}  // namespace app
