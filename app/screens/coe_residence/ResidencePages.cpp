#include "app/screens/coe_residence/ResidencePages.h"

#include "app/screens/common/ResidenceHeader.h"
#include "forms/entry/BoxLook.h"

namespace app {

namespace {

using forms::entry::LabelSpec;
using forms::entry::LineBox;
using forms::entry::LineSpec;

constexpr const char* kA1 = "County Community Schools [E.C. 1981(a) and (b); 1981 (c)(1), (2) and (3)]";
constexpr const char* kSdc = "Special Day Class";
constexpr const char* kSdcExt = "Special Day Class Extended Year";
constexpr const char* kNpNs = "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]";
constexpr const char* kNpNsExt =
    "Special Ed - Extended Year - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]";
constexpr const char* kNpsLci =
    "Special Ed - Non-Public Schools / Licensed Children's Institution [E.C. 56836.16]";

// ---- the county community school page

// clang-format off
const std::vector<LineSpec> kCcSeLines = {
    {"A-1", kA1, kA1, 1620,
     {{"CountyCommunitySchoolsElemantary", "elem", 1}, {"CountyCommunitySchoolsHigh", "high", 8}}},
    {"A-2", kSdc, "Special Day Class:", 2040,
     {{"SpecialDayClassElementary", "elem", 2}, {"SpecialDayClassHigh", "high", 9}}, 300, 0,
     "Special Day Class:"},
    {"A-3", kSdcExt, "Special Day Class Extended Year:", 2505,
     {{"SpecialDayClassExtendedYearElementary", "elem", 3},
      {"SpecialDayClassExtendedYearHigh", "high", 10}}, 300, 0,
     "Special Day Class Extended Year:"},
    {"A-4", kNpNs, kNpNs, 3000, {{"SpEdNpNs56366Elem", "elem", 4}, {"SpEdNpNs56366High", "high", 11}}},
    {"A-5", kNpNsExt, kNpNsExt, 3480,
     {{"SpEdExtYr56366Elem", "elem", 5}, {"SpEdExtYr56366High", "high", 12}}},
    {"A-6", kNpsLci, kNpsLci, 4035,
     {{"NonPublicSchoolsLicensedChildrenInstitutionElementary", "elem", 6},
      {"NonPublicSchoolsLicensedChildrenInstitutionHigh", "high", 13}}},
    {"A-7",
     "Special Ed - Non-Public Schools / Licensed Children's Institution Extended Year    "
     "[E.C. 56836.16]",
     "Special Ed - Non-Public Schools / Licensed Children's Institution Extended Year    "
     "[E.C. 56836.16]",
     4470,
     {{"NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended", "elem", 7},
      {"NonPublicSchoolsLicensedChildrenInstitutionHighExtended", "high", 14}}, 480},
    {"A-8", "Total ADA", "Total ADA:", 5040,
     {{"TotalADAElementary", "disabled", 40}, {"TotalADAHigh", "disabled", 41}}, 300, 0,
     "Total ADA"},
};
// clang-format on

const LabelSpec kCcSeLabels[] = {
    {"Label1", -1, "County of Residence", 180, 360, 3000, 285, "County of Residence:",
     LabelSpec::Bold},
    {"Label2", -1, "District of Residence", 180, 720, 3000, 285, "District of Residence:",
     LabelSpec::Bold},
    {"Label3", -1, "Elementary", 7095, 1260, 1200, 285, "", LabelSpec::BoldCentered},
    {"Label4", -1, "High School", 8670, 1260, 1200, 285, "", LabelSpec::BoldCentered},
};

const ResidenceHeaderLayout kCcSeHeader{
    {"lblRES_COUNTY_ID", 3300, 360, 850, 285},
    {"lblRES_SCHOOL_DISTRICT_ID", 3300, 720, 850, 285},
    {"lblRES_COUNTY_NAME", 4300, 360, 5500, 285},
    {"lblRES_SCHOOL_DISTRICT_NAME", 4300, 720, 5500, 285},
    false,
};

// The residence's grades close a column: elementary above grade 8, high school below grade 9.
// The totals are closed whatever the span.
void gradeSpanBlocking(forms::entry::EntryPage& page, const forms::entry::LeaFacts&) {
    auto& ccse = dynamic_cast<ctlAttCoeCcSe_1&>(page);
    for (const LineSpec& line : kCcSeLines) {
        for (const LineBox& b : line.boxes) {
            forms::NumBox* box = page.Box(QString::fromLatin1(b.column));
            if (!box || std::string(b.tag) == "disabled") continue;
            const bool blocked = std::string(b.tag) == "elem" ? ccse.ElementaryBlocked()
                                                              : ccse.HighSchoolBlocked();
            if (blocked) {
                forms::entry::DisableControl(*box);
            } else {
                forms::entry::EnableControl(*box);
            }
        }
    }
}

// ---- the county-operated charter page

// The blanks push the reference onto the caption's second row.
const std::string kChA1Text = "County Community Schools" + std::string(72, ' ') +
                              "[E.C. 1981(a); 1981(b)-SARB-referred; 1981(c)(1), (2) and (3)]";
const char* const kChA1 = kChA1Text.c_str();

std::string classOf(int line) {
    return "Classroom-based ADA included in line A-" + std::to_string(line);
}
const std::string kClass1 = classOf(1), kClass3 = classOf(3), kClass5 = classOf(5),
                  kClass7 = classOf(7), kClass9 = classOf(9), kClass11 = classOf(11),
                  kClass13 = classOf(13);

// (label, caption, tip, top, boxes (column, tag, tab index), caption height)
// clang-format off
const std::vector<LineSpec> kChLines = {
    {"A-1", kChA1, kChA1, 1380,
     {{"CountyCommunitySchoolsElemantary", "", 1}, {"CountyCommunitySchoolsHigh", "", 17}}, 480},
    {"A-2", kClass1.c_str(), kClass1.c_str(), 2025,
     {{"ClassCountyCommunitySchoolsElemantary", "", 2}, {"ClassCountyCommunitySchoolsHigh", "", 18}}},
    {"A-3", kSdc, "Special Day Class:", 2445,
     {{"SpecialDayClassElementary", "", 3}, {"SpecialDayClassHigh", "", 19}}},
    {"A-4", kClass3.c_str(), kClass3.c_str(), 2850,
     {{"ClassSpecialDayClassElementary", "", 4}, {"ClassSpecialDayClassHigh", "", 20}}},
    {"A-5", kSdcExt, "Special Day Class Extended Year:", 3240,
     {{"SpecialDayClassExtendedYearElementary", "", 5}, {"SpecialDayClassExtendedYearHigh", "", 21}}},
    {"A-6", kClass5.c_str(), kClass5.c_str(), 3645,
     {{"ClassSpecialDayClassExtendedYearElementary", "", 6},
      {"ClassSpecialDayClassExtendedYearHigh", "", 22}}},
    {"A-7", kNpNs, kNpNs, 4200, {{"SpEdNpNs56366Elem", "", 7}, {"SpEdNpNs56366High", "", 23}}},
    {"A-8", kClass7.c_str(), kClass7.c_str(), 4680,
     {{"ClassSpEdNpNs56366Elem", "", 8}, {"ClassSpEdNpNs56366High", "", 24}}},
    {"A-9", kNpNsExt, kNpNsExt, 5160, {{"SpEdExtYr56366Elem", "", 9}, {"SpEdExtYr56366High", "", 25}}},
    {"A-10", kClass9.c_str(), kClass9.c_str(), 5640,
     {{"ClassSpEdExtYr56366Elem", "", 10}, {"ClassSpEdExtYr56366High", "", 26}}},
    {"A-11", kNpsLci, kNpsLci, 6120,
     {{"NonPublicSchoolsLicensedChildrenInstitutionElementary", "", 11},
      {"NonPublicSchoolsLicensedChildrenInstitutionHigh", "", 27}}},
    {"A-12", kClass11.c_str(), kClass11.c_str(), 6525,
     {{"ClassNonPublicSchoolsLicensedChildrenInstitutionElementary", "", 12},
      {"ClassNonPublicSchoolsLicensedChildrenInstitutionHigh", "", 28}}},
    {"A-13",
     "Special Ed - Non-Public Schools / Licensed Children's Institution Extended Year  "
     "[E.C. 56836.16]",
     "Special Ed - Non-Public Schools / Licensed Children's Institution Extended Year  "
     "[E.C. 56836.16]",
     7080,
     {{"NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended", "", 13},
      {"NonPublicSchoolsLicensedChildrenInstitutionHighExtended", "", 29}}, 480},
    {"A-14", kClass13.c_str(), kClass13.c_str(), 7560,
     {{"ClassNPSLCIElementaryExtended", "", 14}, {"ClassNPSLCIHighExtended", "", 30}}},
    {"A-15", "Total ADA", "Total ADA:", 8235,
     {{"TotalADAElementary", "disabled", 15}, {"TotalADAHigh", "disabled", 31}}},
    {"A-16", "Classroom-based Total ADA", "Classroom-based Total ADA", 8640,
     {{"ClassTotalADAElementary", "disabled", 16}, {"ClassTotalADAHigh", "disabled", 32}}},
};
// clang-format on

}  // namespace

forms::entry::PageSpec ctlAttCoeCcSe_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlAttCoeCcSe_1");
    spec.contentWidth = 10200;
    spec.contentHeight = 5340;
    spec.labels.assign(std::begin(kCcSeLabels), std::end(kCcSeLabels));
    spec.lines = kCcSeLines;
    spec.lineLayout.captionWidth = 5800;
    spec.lineLayout.labelLeft = 6105;
    spec.lineLayout.boxLefts = {6825, 8445};
    spec.frame.pageUpAtTopEdge = true;
    spec.leaRules = {&gradeSpanBlocking};
    return spec;
}

ctlAttCoeCcSe_1::ctlAttCoeCcSe_1(QWidget* parent)
    : forms::entry::EntryPage(Spec(), parent),
      header_(new ResidenceHeader(picParent()->picChild(), kCcSeHeader)) {}

void ctlAttCoeCcSe_1::setResidenceGrades(int lowest, int highest) {
    lowest_ = lowest;
    highest_ = highest;
}

forms::entry::PageSpec ctlAttCoeCHCcSe_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlAttCoeCHCcSe_1");
    spec.height = 9195;
    spec.contentWidth = 10200;
    spec.contentHeight = 8940;
    spec.labels.assign(std::begin(kCcSeLabels), std::end(kCcSeLabels));
    spec.labels[2].top = spec.labels[3].top = 1020;
    spec.lines = kChLines;
    spec.lineLayout.boxLefts = {6780, 8400};
    spec.frame.pageUpAtTopEdge = true;
    spec.leaRules = {};
    return spec;
}

ctlAttCoeCHCcSe_1::ctlAttCoeCHCcSe_1(QWidget* parent)
    : forms::entry::EntryPage(Spec(), parent),
      header_(new ResidenceHeader(picParent()->picChild(), kCcSeHeader)) {}

}  // namespace app
