// The class-size figures of Larchmere Unified (98765), period 2, from its class size lines.
// A: average class enrolment, N: classes, F: fraction of the period in session.

#include <string>

#include "DistrictFixture.h"
#include "calc/district/ClassSizeFigures.h"
#include "vb/Conversion.h"

namespace {

using namespace districttest;

struct Line {
    const char* grade;
    int fullPeriod;  // 0 full second period, 1 less
    double a, n, f;
};

struct Case {
    const char* name;
    std::vector<Line> lines;
    double average;  // selector 1
    double excess;   // selector 2
};

double figure(const vb::Variant& v) {
    return v.isNull() || v.isEmpty() ? kNull : vb::CDbl(v);
}

TEST_F(DistrictWorksheets, ClassSizeFiguresOfKindergartenAndGradesOneToThree) {
    // Lines of the grade that do not count: another district, another period, an excluded small
    // school row ('S', its own SCHOOL_ID) and the other grade.
    execute(
        {"INSERT INTO BRL_SD_CSP_NEW VALUES (2004, 2, 98, 98711, 0, 'K', 0, 40, 5, 1, NULL), "
         "(2004, 1, 98, 98765, 0, 'K', 0, 40, 5, 1, NULL), "
         "(2004, 1, 98, 98765, 0, 'O', 0, 40, 5, 1, NULL), "
         "(2004, 2, 98, 98765, 9802005, 'S', 0, 0, 0, 0, NULL)"});
    const Case kinder[] = {
        {"NoLines", {}, 0, 0},
        {"TwoFullPeriodClassesOf35", {{"K", 0, 35, 2, 1}}, 35, 4},
        // 0.4 + 0.3 is rounded once: 1 pupil, where each line rounded alone would give none.
        {"PartPeriodExcessIsRoundedOnlyAtTheEnd",
         {{"K", 1, 34, 1, 0.4}, {"K", 1, 34, 1, 0.3}},
         34,
         1},
        {"OnePartPeriodClassOf34AtFourTenths", {{"K", 1, 34, 1, 0.4}}, 34, 0},
        // (30 * 3 + 36 * 1) / 4 = 31.5, weighted by classes, not by the fraction; 3 * 0.2 = 0.6.
        {"PartPeriodAverageWeightedByClasses",
         {{"K", 1, 30, 3, 0.5}, {"K", 1, 36, 1, 0.2}},
         31.5,
         1},
        // (33 * 2 + 34) / 3 = 33.33: the classes of 33 count in the average, not in the excess.
        {"ClassesAtTheLimit", {{"K", 0, 33, 2, 1}, {"K", 0, 34, 1, 1}}, 33.3, 1},
        {"FullAndPartPeriod", {{"K", 0, 35, 2, 1}, {"K", 1, 35, 1, 0.25}}, 35, 5},
    };
    const Case gradesOneToThree[] = {
        {"NoLines", {}, 0, 0},
        // (32 * 2 + 30) / 3 = 31.33; 2 * 2 = 4.
        {"FullPeriodExcessAboveThirty", {{"O", 0, 32, 2, 1}, {"O", 0, 30, 1, 1}}, 31.3, 4},
        {"PartPeriodLineCountsAtLeastOnePupil", {{"O", 1, 31, 1, 0.4}}, 31, 1},
        // 3 * 0.5 = 1.50 counts 2, 5 * 0.5 = 2.50 counts 2: halves to even.
        {"WholePupilsHalfToEven", {{"O", 1, 33, 1, 0.5}, {"O", 1, 35, 1, 0.5}}, 34, 4},
        // 3 * 0.835 = 2.505 is 2.51 in cents (halves away from zero), so 3 pupils; in binary
        // doubles the product is 2.50499.. and would count 2.
        {"CentsHalfAwayFromZero", {{"O", 1, 33, 1, 0.835}}, 33, 3},
        {"ProductBelowACentCountsNothing", {{"O", 1, 31, 1, 0.004}}, 31, 0},
    };
    auto run = [&](const Case& c, bool kinderGrade) {
        SCOPED_TRACE(c.name);
        execute(
            {"DELETE FROM BRL_SD_CSP_NEW WHERE SCHOOL_DISTRICT_ID = 98765 AND PERIOD_ID = 2 "
             "AND GRADE = '" +
             std::string(kinderGrade ? "K" : "O") + "'"});
        for (const Line& l : c.lines) {
            execute({"INSERT INTO BRL_SD_CSP_NEW VALUES (2004, 2, 98, 98765, 0, '" +
                     std::string(l.grade) + "', " + std::to_string(l.fullPeriod) + ", " +
                     std::to_string(l.a) + ", " + std::to_string(l.n) + ", " + std::to_string(l.f) +
                     ", NULL)"});
        }
        auto of =
            kinderGrade ? calc::KinderClassSizeFigures : calc::GradeOneToThreeClassSizeFigures;
        EXPECT_EQ(figure(of(98765, 98, 2004, 2, 1)), c.average);
        EXPECT_EQ(figure(of(98765, 98, 2004, 2, 2)), c.excess);
        EXPECT_TRUE(of(98765, 98, 2004, 2, 3).isEmpty());
    };
    for (const Case& c : kinder) run(c, true);
    for (const Case& c : gradesOneToThree) run(c, false);
}

}  // namespace
