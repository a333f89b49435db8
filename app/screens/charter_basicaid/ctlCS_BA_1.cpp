/*
 * Describes and builds a one-page entry form of six ADA lines with one box each, headed by the
 * district of residence. Spec gathers the tables above it into the page description, from which
 * the EntryPage base builds the controls. The constructor then puts the residence header on the
 * finished page. annualRule travels in the description as a rule on the LEA's facts and opens or
 * closes two of the boxes by period.
 */
#include "app/screens/charter_basicaid/ctlCS_BA_1.h"

#include "app/screens/common/ResidenceHeader.h"
#include "forms/entry/BoxLook.h"

namespace app {

namespace {

using forms::entry::LabelSpec;
using forms::entry::LineSpec;

// Each of these texts is used twice in kLines, as caption and as tip, so a change here changes
// both.
constexpr const char* kA1 = "Regular ADA Total";
constexpr const char* kA2 = "Classroom-based ADA reported in line A-1";
constexpr const char* kA3 =
    "Special Ed-NonPublic, Nonsectarian Schools/Licensed children's Institutions ADA per E.C. "
    "56836.16 reported in Regular ADA total";
constexpr const char* kA4 = "Classroom-based ADA reported in line A-3";
constexpr const char* kA5 = "Extended Year ADA Total";
constexpr const char* kA6 = "Classroom-based ADA reported in line A-5";

// (label, caption, tip, top, boxes (column, tag, tab index), caption height)
// clang-format off
const std::vector<LineSpec> kLines = {
    {"A-1", kA1, kA1, 1440, {{"ADA_TOT", "", 1}}, 195},
    {"A-2", kA2, kA2, 1920, {{"ClassADA", "", 2}}, 195},
    {"A-3", kA3, kA3, 2400, {{"SpEdRegADA", "", 3}}, 435},
    {"A-4", kA4, kA4, 3000, {{"ClassADASpEd", "", 4}}, 195},
    {"A-5", kA5, kA5, 3480, {{"ExtyrADA", "", 5}}, 195},
    {"A-6", kA6, kA6, 3960, {{"ClassADAExtYr", "", 6}}, 195},
};
// clang-format on

const LabelSpec kLabels[] = {
    {"Label1", -1, "County of Residence", 180, 240, 3000, 285, "", LabelSpec::Bold},
    {"Label2", -1, "District of Residence", 180, 720, 3000, 285, "District of Residence:",
     LabelSpec::Bold},
};

// Ids and names stand at tops 240 and 720, level with the two labels in kLabels.
const ResidenceHeaderLayout kHeader{
    {"lblRES_COUNTY_ID", 5520, 240, 850, 285},
    {"lblRES_SCHOOL_DISTRICT_ID", 5535, 720, 850, 285},
    {"lblRES_COUNTY_NAME", 6420, 240, 4275, 285},
    {"lblRES_SCHOOL_DISTRICT_NAME", 6420, 720, 4275, 285},
    true,
};

// The regular ADA is final before the Annual report: its two lines are closed then.
void annualRule(forms::entry::EntryPage& page, const forms::entry::LeaFacts& facts) {
    // Both states are set, so a box closed for period 3 opens again when the rule runs for another
    // period. Lines A-3 to A-6 are left alone.
    for (const char* column : {"ADA_TOT", "ClassADA"}) {
        forms::NumBox* box = page.Box(QString::fromLatin1(column));
        if (!box) continue;
        if (facts.period == 3) {
            forms::entry::DisableControl(*box);
        } else {
            forms::entry::EnableControl(*box);
        }
    }
}

}  // namespace

forms::entry::PageSpec ctlCS_BA_1::Spec() {
    // Static, because the constructor needs the result before the object exists.
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlCS_BA_1");
    spec.negativeFigures = false;  // ADA
    spec.width = 11955;
    spec.height = 7575;
    spec.contentWidth = 10800;
    spec.contentHeight = 5220;
    spec.labels.assign(std::begin(kLabels), std::end(kLabels));
    spec.lines = kLines;
    spec.lineLayout.captionWidth = 6000;
    // The line label ends at 7215 + 300 = 7515, which leaves 270 twips before the box at 7785.
    spec.lineLayout.labelLeft = 7215;
    spec.lineLayout.labelWidth = 300;
    spec.lineLayout.boxLefts = {7785};
    spec.frame.pageUpAtTopEdge = true;
    spec.frame.contentDesignLeft = 0;
    spec.frame.contentDesignTop = 30;
    spec.frame.viewportLeft = 50;
    spec.leaRules.push_back(&annualRule);
    return spec;
}

// The base is built before header_, so the inner widget that carries the header already exists
// here.
ctlCS_BA_1::ctlCS_BA_1(QWidget* parent)
    : forms::entry::EntryPage(Spec(), parent),
      header_(new ResidenceHeader(picParent()->picChild(), kHeader)) {}

}  // namespace app
