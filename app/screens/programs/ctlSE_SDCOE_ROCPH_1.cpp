/*
 * Builds a page with two columns of boxes, ADA and expenditures, over the same four lines, from
 * two constant tables. Spec() copies the tables into a PageSpec and attaches one rule that depends
 * on the reporting period; the constructor hands the result to EntryPage, so the class adds no
 * state of its own. The rule finds its boxes by a letter in their tag, so the tags in the table
 * and the test in the rule have to change together.
 */
#include "app/screens/programs/ctlSE_SDCOE_ROCPH_1.h"

#include "forms/entry/BoxLook.h"

namespace app {

namespace {

using forms::entry::BoxSpec;
using forms::entry::LabelSpec;

// The pattern after the semicolon is for negative figures: 1234.5 reads 1,234.50, and -2 would
// read (2.00).
constexpr const char* kAdaFormat = "#,##0.00; (#,##0.00)";
// Whole dollars, with no second pattern for negatives: 1234567 reads 1,234,567.
constexpr const char* kDollarFormat = "#,##0";

// (column, box, caption, tag, tab index, left, top, tip, format)
const BoxSpec kBoxes[] = {
    {"ADA_HADICAPPED_PERSONS", "", "Visually Handicapped Persons ", "", 10, 6360, 1380,
     "Visually Handicapped Persons:", kAdaFormat},
    {"ADA_DEAF_PERSONS", "", "Deaf Persons", "", 14, 6345, 1800, "Deaf Persons:", kAdaFormat},
    {"ADA_ORTHO_HANDICAP", "", "Orthopedically Handicapped Persons", "", 18, 6345, 2220,
     "Orthopedically Handicapped Persons:", kAdaFormat},
    {"ADA_TOT", "", "Total", "disabled", 22, 6345, 2640, "Total:", kAdaFormat},
    {"EXP_HADICAPPED_PERSONS", "", "Visually Handicapped Persons ", "A", 23, 8445, 1380,
     "Visually Handicapped Persons:", kDollarFormat},
    {"EXP_DEAF_PERSONS", "", "Deaf Persons", "A", 24, 8445, 1800, "Deaf Persons:",
     kDollarFormat},
    {"EXP_ORTHO_HANDICAP", "", "Orthopedically Handicapped Persons", "A", 25, 8445, 2220,
     "Orthopedically Handicapped Persons:", kDollarFormat},
    {"EXP_TOT", "", "Total", "disabled;A", 26, 8445, 2640, "Total:", kDollarFormat},
};

// clang-format off
const LabelSpec kLabels[] = {
    {"lblFieldsHE", -1, "Average Daily Attendance  Accumulated in Regular School Year", 6345, 60,
     1500, 1050, "", LabelSpec::Centered},
    {"lblFieldsHH", -1, "Expenditures for       Program       [Only for Annual]", 8445, 60, 1500,
     1050, "", LabelSpec::Centered},
    {"lblFields", 1000, "[E.C. 41881 and 52315]", 180, 840, 2040, 195},
    {"lblFields", 1001, "Visually Handicapped Persons ", 180, 1380, 5805, 300,
     "Visually Handicapped Persons:"},
    {"lblFields", 1002, "Deaf Persons", 180, 1800, 5805, 300, "Deaf Persons:"},
    {"lblFields", 1003, "Orthopedically Handicapped Persons", 180, 2220, 5805, 300,
     "Orthopedically Handicapped Persons:"},
    {"lblFields", 1004, "Total", 180, 2640, 5805, 300, "Total"},
    {"lblFields1", 1501, "A-1", 5640, 1380, 600, 300, "", LabelSpec::BoldCentered},
    {"lblFields1", 1502, "A-2", 5625, 1800, 600, 300, "", LabelSpec::BoldCentered},
    {"lblFields1", 1503, "A-3", 5625, 2220, 600, 300, "", LabelSpec::BoldCentered},
    {"lblFields1", 1504, "A-4", 5625, 2640, 600, 300, "", LabelSpec::BoldCentered},
    {"lblFields1", 1505, "$", 7815, 1380, 600, 300, "", LabelSpec::Centered},
    {"lblFields1", 1506, "$", 7800, 1800, 600, 300, "", LabelSpec::Centered},
    {"lblFields1", 1507, "$", 7800, 2220, 600, 300, "", LabelSpec::Centered},
    {"lblFields1", 1508, "$", 7800, 2640, 600, 300, "", LabelSpec::Centered},
    {"lblFields2", 1501, "", 6700, 540, 120, 300},
    {"lblFields2", 1502, "", 6700, 960, 120, 300},
    {"lblFields2", 1503, "", 6700, 1380, 120, 300},
    {"lblFields2", 1504, "", 6700, 1800, 120, 300},
};
// clang-format on

// The expenditures are reported for the whole year: closed before the Annual period. A box
// closed here stays closed for the page's life.
void expendituresAtAnnual(forms::entry::EntryPage& page, const forms::entry::LeaFacts& facts) {
    // Periods 1 and 2 are P-1 and P-2. On another value the rule returns and leaves the boxes as
    // it found them; it never opens one.
    if (facts.period != 1 && facts.period != 2) return;
    for (forms::Control* c : page.Controls()) {
        // A capital A anywhere in the tag counts, so both "A" and "disabled;A" match. The search
        // must stay case-sensitive: "disabled" holds a small a, and would bring in the ADA total
        // as well.
        if (c->Tag().contains(QLatin1Char('A'), Qt::CaseSensitive)) {
            forms::entry::DisableControl(*c);
        }
    }
}

}  // namespace

forms::entry::PageSpec ctlSE_SDCOE_ROCPH_1::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlSE_SDCOE_ROCPH_1");
    spec.negativeFigures = false;  // ADA, and expenditures in a format without negatives
    spec.width = 10200;
    spec.height = 8040;
    spec.contentWidth = 10800;
    spec.contentHeight = 3780;
    // The array bounds give the count, so a row added to either table needs no change here.
    spec.boxes.assign(std::begin(kBoxes), std::end(kBoxes));
    spec.labels.assign(std::begin(kLabels), std::end(kLabels));
    spec.frame.contentDesignLeft = 0;
    spec.frame.contentDesignTop = 0;
    // The rule gets the page and the facts as arguments and keeps nothing between calls, so a
    // plain function pointer is enough.
    spec.leaRules = {&expendituresAtAnnual};
    return spec;
}

// Spec() is static, so it can run here before the base class is built.
ctlSE_SDCOE_ROCPH_1::ctlSE_SDCOE_ROCPH_1(QWidget* parent)
    : forms::entry::EntryPage(Spec(), parent) {}

}  // namespace app
