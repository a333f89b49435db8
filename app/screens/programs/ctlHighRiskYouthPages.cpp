#include "app/screens/programs/ctlHighRiskYouthPages.h"

#include <deque>
#include <string>
#include <vector>

namespace app {

namespace {

using forms::entry::BoxSpec;
using forms::entry::LabelSpec;

// One line of both pages: its prompt, the column's stem (FT or TY follows) and the box's tip.
struct Line {
    const char* prompt;
    const char* stem;
    const char* tip;
};

const Line kLines[] = {
    {"Maximum number of instructional days/year", "NumberOfSchDays",
     "Maximum number of instructional days/year:"},
    {"Number of Supplemental Academic Hours", "SuppAcademicHours",
     "Number of Supplemental Academic Hours:"},
    {"Number of Non-academic Supervised Activity Hours on instructional days",
     "NonAcademicHoursInsDays",
     "Number of Non-academic Supervised Activity Hours on instructional days:"},
    {"Number of Non-academic Supervised Activity Hours on non-instructional days",
     "NonAcademicHoursNonInsDays",
     "Number of Non-academic Supervised Activity Hours on non-instructional days:"},
    {"Total Student Days of Enrollment", "DaysOfEnrollment", "Total Student Days of Enrollment:"},
};

constexpr int kTops[] = {540, 975, 1410, 1845, 2280};
constexpr int kPromptIndex[] = {1001, 1002, 0, 1, 2};
constexpr int kLabelIndex[] = {1501, 1502, 0, 1, 2};

// What sets the two pages apart.
struct Page {
    const char* module;
    const char* heading;
    char letter;         // of the line labels
    const char* suffix;  // of every column
    const char* fourthTip;
    int secondTop;  // the second prompt's top and width
    int secondWidth;
};

// The names and texts live on after the page's table is made: the page keeps pointers to them.
struct Texts {
    std::vector<std::string> columns, tips, prompts, promptTips, labels;
};

forms::entry::PageSpec specOf(const Page& p) {
    static std::deque<Texts> kept;
    kept.emplace_back();
    Texts& t = kept.back();
    for (int i = 0; i < 5; ++i) {
        t.columns.push_back(std::string(kLines[i].stem) + p.suffix);
        t.tips.push_back(i == 3 ? p.fourthTip : kLines[i].tip);
        t.prompts.push_back(kLines[i].prompt);
        t.promptTips.push_back(std::string(kLines[i].prompt) + ":");
        t.labels.push_back(std::string(1, p.letter) + "-" + std::to_string(i + 1));
    }
    forms::entry::PageSpec spec;
    spec.module = QString::fromLatin1(p.module);
    spec.negativeFigures = false;  // days, hours and days of enrollment
    spec.width = 10200;
    spec.height = 3600;
    spec.contentWidth = 9000;
    spec.contentHeight = 2800;
    spec.labels.push_back({"lblFields", 3, p.heading, 180, 240, 5805, 300, "", LabelSpec::Bold});
    for (int i = 0; i < 5; ++i) {
        const int top = i == 1 ? p.secondTop : kTops[i];
        const int width = i == 1 ? p.secondWidth : (i == 0 ? 5800 : 5805);
        spec.labels.push_back({"lblFields", kPromptIndex[i], t.prompts[size_t(i)].c_str(), 180,
                               top, width, 300, t.promptTips[size_t(i)].c_str()});
        spec.labels.push_back({"lblFields1", kLabelIndex[i], t.labels[size_t(i)].c_str(), 6585,
                               kTops[i], 600, 300, "", LabelSpec::BoldCentered});
        BoxSpec box{t.columns[size_t(i)].c_str(), "", t.prompts[size_t(i)].c_str(), "", i + 1,
                    7200, kTops[i], t.tips[size_t(i)].c_str(), "#,##0"};
        spec.boxes.push_back(box);
    }
    // A box whose top lies on the visible top pages back; one on the left edge stays; only the
    // box's top (left) edge is compared with the band.
    spec.frame.pageUpAtTopEdge = true;
    spec.frame.pageLeftAtLeftEdge = false;
    spec.frame.wholeBoxIntoView = false;
    spec.frame.contentDesignLeft = 0;
    spec.frame.contentDesignTop = 0;
    return spec;
}

const Page kOffenders{"ctlHighRisk_1", "First Time Offenders [E.C. 47760]", 'A', "FT",
                      "# of Non-academic Supervised Activity Hours on non-instructional days:",
                      975, 5800};
const Page kTransitioning{
    "ctlHighRisk_2", "Transitioning Youth [E.C. 47765]", 'B', "TY",
    "Number of Non-academic Supervised Activity Hours on non-instructional days:", 960, 5805};

}  // namespace

forms::entry::PageSpec ctlHighRisk_1::Spec() {
    static const forms::entry::PageSpec spec = specOf(kOffenders);
    return spec;
}

forms::entry::PageSpec ctlHighRisk_2::Spec() {
    static const forms::entry::PageSpec spec = [] {
        forms::entry::PageSpec s = specOf(kTransitioning);
        // Nothing on this page carries a tag or a fiscal-year token: nothing to close or name.
        s.leaRules.clear();
        return s;
    }();
    return spec;
}

ctlHighRisk_1::ctlHighRisk_1(QWidget* parent) : forms::entry::EntryPage(Spec(), parent) {}

ctlHighRisk_2::ctlHighRisk_2(QWidget* parent) : forms::entry::EntryPage(Spec(), parent) {}

}  // namespace app
