// The class-size figures of a district's kindergarten and grades one to three lines: read once,
// summed in Decimal (Worksheet.h).

#include "calc/district/ClassSizeFigures.h"

#include <string>

#include "ado/Recordset.h"
#include "calc/front/Worksheet.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

enum class Grade { Kinder, OneToThree };

struct Figures {
    Variant classes = Zero();  // sum of N
    Variant pupils = Zero();   // sum of A x N
    Variant excess = Zero();   // full- and part-period excess before the last rounding
};

// As a sum in SQL: a term with an empty operand adds nothing.
void addTo(Variant& sum, const Variant& term) {
    if (!term.isNull()) sum = sum + term;
}

vb::Decimal roundHalfAwayFromZero(const vb::Decimal& value, int places) {
    vb::Decimal factor = vb::Decimal::fromInt(1);
    for (int i = 0; i < places; ++i) factor = factor * vb::Decimal::fromInt(10);
    const vb::Decimal half = vb::Decimal::fromScaled(5, 1);
    const vb::Decimal away = (value.abs() * factor + half).floor() / factor;
    return value.isNegative() ? -away : away;
}

// A grades one to three part-period line's pupils: at least 1 when its excess shows in cents.
Variant countedPupils(const Variant& excess) {
    if (excess.isNull()) return excess;
    const vb::Decimal cents = roundHalfAwayFromZero(excess.asDecimal(), 2);
    if (compare(cents, vb::Decimal()) > 0 && compare(cents, vb::Decimal::fromInt(1)) < 0)
        return Variant(vb::Decimal::fromInt(1));
    return Variant(cents.round(0));
}

Figures readFigures(Grade grade, int32_t district, int32_t county, int32_t fiscalYear,
                    int32_t period) {
    const Variant limit = Variant(vb::Decimal::fromInt(grade == Grade::Kinder ? 33 : 30));
    WorksheetConnection db;
    // In ascending order of the class size, the order in which the part-period lines are counted.
    auto lines = db.query(
        "SELECT * FROM brl_sd_csp_new WHERE school_district_id = " + std::to_string(district) +
        " AND county_id = " + std::to_string(county) +
        " AND fiscal_year = " + std::to_string(fiscalYear) +
        " AND period_id = " + std::to_string(period) + " AND school_id = 0 AND GRADE = '" +
        (grade == Grade::Kinder ? "K" : "O") + "' ORDER BY AVG_CLASS_ENROLL_SIZE");
    Figures figures;
    for (; !lines->IsEOF(); lines->MoveNext()) {
        const Variant fullPeriod = lines->Value("FULL_PERIOD");
        const bool full = holds(Variant::Eq(fullPeriod, Variant::Long(0)));
        const bool part = holds(Variant::Eq(fullPeriod, Variant::Long(1)));
        if (!full && !part) continue;
        const Variant a = DecOf(*lines, "AVG_CLASS_ENROLL_SIZE");
        const Variant n = DecOf(*lines, "NO_CLASSES_SIZE");
        addTo(figures.classes, n);
        addTo(figures.pupils, a * n);
        if (!holds(Variant::Gt(a, limit))) continue;
        if (full) {
            addTo(figures.excess, a * n - limit * n);
            continue;
        }
        const Variant partExcess = (a - limit) * n * DecOf(*lines, "FRACTION_IN_SESSION");
        if (grade == Grade::Kinder) {
            addTo(figures.excess, partExcess);
        } else {
            const Variant pupils = countedPupils(partExcess);
            if (holds(Variant::Gt(pupils, Zero()))) addTo(figures.excess, pupils);
        }
    }
    return figures;
}

Variant classSizeFigure(Grade grade, int32_t district, int32_t county, int32_t fiscalYear,
                        int32_t period, int16_t selector) {
    if (selector != 1 && selector != 2) return Variant();
    const Figures figures = readFigures(grade, district, county, fiscalYear, period);
    if (selector == 2) return RoundValue(figures.excess, 0);
    if (holds(Variant::Eq(figures.classes, Zero()))) return Zero();
    return RoundValue(figures.pupils / figures.classes, 1);
}

}  // namespace

Variant KinderClassSizeFigures(int32_t district, int32_t county, int32_t fiscalYear, int32_t period,
                               int16_t selector) {
    return classSizeFigure(Grade::Kinder, district, county, fiscalYear, period, selector);
}

Variant GradeOneToThreeClassSizeFigures(int32_t district, int32_t county, int32_t fiscalYear,
                                        int32_t period, int16_t selector) {
    return classSizeFigure(Grade::OneToThree, district, county, fiscalYear, period, selector);
}

}  // namespace calc
