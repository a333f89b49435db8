/*
 * Builds three ROC/P entry pages from design tables of captions, key labels, lines and boxes. Each
 * Spec() fills a fresh PageSpec, applies the settings shared through rocpFrame and goes to the
 * EntryPage constructor. Two of the pages then put a ResidenceHeader on their content area to show
 * the row's keys and names. The position of a key in its table is its index everywhere: in the
 * setters, in the name getters and in the look-ups that useRocpNames installs.
 */
#include "app/screens/rocp/RocpPages.h"

#include "app/screens/common/ResidenceHeader.h"

namespace app {

namespace {

using forms::entry::LabelSpec;
using forms::entry::LineBox;
using forms::entry::LineSpec;

// Captions and tips are kept apart because the tips end in a colon; kA2 serves as both. kA4BoxTip
// also spells "Full time" without the hyphen, so it cannot be replaced by kA4Tip.
constexpr const char* kA1 =
    "Prior Year concurrently enrolled annual ROC/P ADA in the small high school (First Year "
    "Applicant Only)";
constexpr const char* kA1Tip =
    "Prior Year concurrently enrolled annual ROC/P ADA in the small high school (First Year "
    "Applicant Only):";
constexpr const char* kA2 = "Total Grades 9 - 12  ADA in the small high school";
constexpr const char* kA3 = "Concurrently enrolled ROC/P ADA in the small high school";
constexpr const char* kA3Tip = "Concurrently enrolled ROC/P ADA in the small high school:";
constexpr const char* kA4 =
    "Number of ROC/P Full-time equivalent certificated employees at the small high school";
constexpr const char* kA4Tip =
    "Number of ROC/P Full-time equivalent certificated employees at the small high school:";
constexpr const char* kA4BoxTip =
    "Number of ROC/P Full time equivalent certificated employees at the small high school:";

// The frame of every ROC/P page.
void rocpFrame(forms::entry::PageSpec& spec) {
    spec.frame.pageUpAtTopEdge = true;
    spec.frame.contentDesignLeft = 0;
    spec.frame.contentDesignTop = 0;
    // No control of these pages has a tag: nothing of the LEA changes them.
    spec.leaRules.clear();
}

// The header's caption labels and its keys: ids right of the captions, names beyond.
const LabelSpec kSchoolCaptions[] = {
    {"lblFieldsHE", -1, "ROC/P", 180, 240, 3000, 285, "", LabelSpec::Bold},
    {"lblFieldsHH", 0, "School District", 180, 600, 3000, 285, "", LabelSpec::Bold},
    {"lblFieldsHH", 1, "Small High School", 180, 960, 3000, 285, "", LabelSpec::Bold},
};
// Order is the key index: 0 ROC/P, 1 member district, 2 school. The closing 2 goes with the keys
// shown as "00", the 0 with the district. An id label ends at 5520 + 900 = 6420, and its name
// starts at 6495 and ends at 9295, inside the content width of 9360.
const std::vector<HeaderKeySpec> kSchoolKeys = {
    {{"lblROP", 5520, 240, 900, 285}, {"lblROPName", 6495, 240, 2800, 285}, 2},
    {{"lblSD", 5520, 600, 900, 285}, {"lblSDName", 6495, 600, 2800, 285}, 0},
    {{"lblSchool", 5520, 960, 900, 285}, {"lblSchoolName", 6495, 960, 2800, 285}, 2},
};

const LabelSpec kDistrictLabels[] = {
    {"lblFieldsHE", 0, "ROC/P", 120, 240, 3000, 285, "", LabelSpec::Bold},
    {"lblFieldsHH", 0, "School District", 120, 600, 3000, 285, "", LabelSpec::Bold},
    // The line has no line label: the two arrays are there, empty.
    {"lblFields1", 1501, "", 6100, 1320, 600, 300},
    {"lblFields2", 1502, "", 6700, 1320, 120, 300},
};
// The same first two keys as on the school page, but with names 4200 wide: they end at 6495 + 4200
// = 10695, inside this page's content width of 10800.
const std::vector<HeaderKeySpec> kDistrictKeys = {
    {{"lblROP", 5520, 240, 900, 285}, {"lblROPName", 6495, 240, 4200, 285}, 2},
    {{"lblSD", 5520, 600, 900, 285}, {"lblSDName", 6495, 600, 4200, 285}, 0},
};

}  // namespace

// ---- Small High School ROC/P ADA ------------------------------------------------------------

forms::entry::PageSpec ctlRocpSchool_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlRocpSchool_1");
    spec.negativeFigures = false;  // ADA and employees
    spec.width = 8775;
    spec.height = 4485;
    spec.contentWidth = 9360;
    spec.contentHeight = 4305;
    spec.labels.assign(std::begin(kSchoolCaptions), std::end(kSchoolCaptions));
    // (label, caption, tip, top, boxes (column, tag, tab index, left, tip), caption height,
    // label left, caption tip)
    spec.lines = {
        {"A-1", kA1, kA1Tip, 1440, {{"PriorYearConcurrentlyEnrolledAnnualROCP", "", 0}}, 435},
        {"A-2", kA2, kA2, 2040, {{"TotalGrades9to12ADASmallHighSchool", "", 1}}},
        {"A-3", kA3, kA3Tip, 2520, {{"ConcurrentlyEnrolledAnnualROCPADASmallHighSchool", "", 2}}},
        {"A-4",
         kA4,
         kA4Tip,
         3000,
         {LineBox{"NumberROCPCertifiedEmployeesSmallHighSchool", "", 3, 0, kA4BoxTip}},
         435},
    };
    // One format for the boxes of all four lines: 1234.5 shows as 1,234.50. A-1 and A-4 pass a
    // caption height of 435 for their long captions; the other two lines keep the default.
    spec.lineLayout.format = "#,##0.00";
    spec.lineLayout.spacers = true;
    rocpFrame(spec);
    // The boxes come first in the tab order; the entry sentinel follows them.
    spec.frame.entrySentinelLast = true;
    return spec;
}

// The base is constructed first, which the header needs: picParent()->picChild() belongs to the
// finished page. header_ is a plain pointer that this class does not delete.
ctlRocpSchool_1::ctlRocpSchool_1(QWidget* parent)
    : forms::entry::EntryPage(Spec(), parent),
      header_(new ResidenceHeader(picParent()->picChild(), kSchoolKeys)) {}

// The text goes to the header under a fixed index; reordering kSchoolKeys would mean changing
// these three setters, the three getters below and useRocpNames together.
void ctlRocpSchool_1::setROP(const QString& text) {
    header_->setKey(0, text);
}
void ctlRocpSchool_1::setROP_DISTRICT(const QString& text) {
    header_->setKey(1, text);
}
void ctlRocpSchool_1::setROPSchool(const QString& text) {
    header_->setKey(2, text);
}
// The name getters return what the header holds for a key. frmRocpSchool stores these texts in a
// new row, so they end up in the table and not just on the page.
QString ctlRocpSchool_1::RopName() const {
    return header_->keyNameText(0);
}
QString ctlRocpSchool_1::SDName() const {
    return header_->keyNameText(1);
}
QString ctlRocpSchool_1::SchoolName() const {
    return header_->keyNameText(2);
}

// ---- Estimated Annual ADA -------------------------------------------------------------------

forms::entry::PageSpec ctlRocpSchool_2::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlRocpSchool_2");
    spec.negativeFigures = false;  // ADA
    spec.width = 4980;
    spec.height = 2835;
    spec.contentWidth = 10800;
    spec.contentHeight = 1320;
    // This page has a single line and no key header, so it needs neither labels nor look-ups. Its
    // format, set below, has no decimals, unlike that of the school page.
    spec.lines = {
        {"B-1", "Estimated Annual ADA", "Estimated Annual ADA:", 540,
         {{"EstimatedAnnualADA", "", 9}}},
    };
    spec.lineLayout.format = "#,##0";
    spec.lineLayout.spacers = true;
    rocpFrame(spec);
    return spec;
}

ctlRocpSchool_2::ctlRocpSchool_2(QWidget* parent) : forms::entry::EntryPage(Spec(), parent) {}

// ---- ROC/P ADA ------------------------------------------------------------------------------

forms::entry::PageSpec ctlRocpDistrict_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlRocpDistrict_1");
    spec.negativeFigures = false;  // ADA
    spec.width = 9120;
    spec.height = 2445;
    spec.contentWidth = 10800;
    spec.contentHeight = 3060;
    // assign replaces the whole list, so it has to come before the push_back below, which adds the
    // caption of the box.
    spec.labels.assign(std::begin(kDistrictLabels), std::end(kDistrictLabels));
    // The page has no lines: its one figure is a box placed directly, with its caption as a
    // separate label at the same top, 1320. The labels before it fill 6100 to 6700 and 6700 to
    // 6820, and the box starts at 6825. The second section of the format puts negative figures in
    // parentheses.
    spec.boxes = {
        {"AllocatedADA", "", "Estimated ROC/P ADA", "", 11, 6825, 1320, "Estimated ROC/P ADA:",
         "#,##0.00; (#,##0.00)"},
    };
    spec.labels.push_back({"lblFields", 1002, "Estimated ROC/P ADA", 120, 1320, 5805, 300,
                           "Estimated ROC/P ADA:"});
    rocpFrame(spec);
    return spec;
}

// As on the school page, the header is made after the base. kDistrictKeys has two entries, so only
// indexes 0 and 1 have labels here.
ctlRocpDistrict_1::ctlRocpDistrict_1(QWidget* parent)
    : forms::entry::EntryPage(Spec(), parent),
      header_(new ResidenceHeader(picParent()->picChild(), kDistrictKeys)) {}

void ctlRocpDistrict_1::setROP(const QString& text) {
    header_->setKey(0, text);
}
void ctlRocpDistrict_1::setROP_DISTRICT(const QString& text) {
    header_->setKey(1, text);
}

}  // namespace app
