// ADACSBA of Sycamore Ridge (98765, 9801001) by district of residence: D = RV(SBEFact / 100, 2)
// for every category, E = C x D and F = B + E unrounded (RV: RoundValue).

#include <string>

#include "CharterFixture.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace chartertest;

class BasicAidSupplementAda : public CharterWorksheets {
  protected:
    void csBa(int period, int resDistrict, const std::string& values) {
        execute({std::string("INSERT INTO CS_BA (") + kKeyColumns +
                 ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ADA_TOT, ClassADA, SpEdRegADA, "
                 "ClassADASpEd, ExtyrADA, ClassADAExtYr) VALUES (" +
                 schoolKey(kSycamore, kSycamoreSchool, period) + ", 98, " +
                 std::to_string(resDistrict) + ", " + values + ")"});
    }
    std::shared_ptr<ado::Recordset> worksheet(int period, std::vector<std::string> residences) {
        return baseRows("ADACSBA", kSycamore, kSycamoreSchool, period,
                        static_cast<int>(residences.size()),
                        ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID", residences);
    }
};

TEST_F(BasicAidSupplementAda, FactorAndLinesByCase) {
    struct Case {
        const char* name;
        const char* sbeFact;  // nullptr: no Preload row
        const char* adaTot;
        const char* classAda;
        double d, e, f;
    } cases[] = {
        {"SecondPeriod", "70", "100", "40", 0.7, 42, 82},
        {"NoPreloadRow", nullptr, "100", "40", 0, 0, 40},
        {"NullFactor", "NULL", "100", "40", 0, 0, 40},
        // 0.125 + 0.00000000001 rounds up.
        {"HalfRoundsUp", "12.5", "100", "40", 0.13, 7.8, 47.8},
        // E keeps every decimal: 10.33 x 0.7.
        {"EUnrounded", "70", "10.33", "0", 0.7, 7.231, 7.231},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sbeFact) preload(kSycamore, kSycamoreSchool, c.sbeFact);
        csBa(2, kMeadowlark, std::string(c.adaTot) + ", " + c.classAda + ", 0, 0, 0, 0");
        auto rs = worksheet(2, {"98, " + std::to_string(kMeadowlark)});
        EXPECT_TRUE(calc::DispatchCalculation("AdaCsBa", rs, nullptr).isTrue());
        expectRow(*rs, {{"DADA", c.d}, {"DSpEdADA", c.d}, {"DExtYrADA", c.d}, {"EADA", c.e},
                        {"FADA", c.f}});
        execute({"DELETE FROM CS_BA", "DELETE FROM ADACSBA", "DELETE FROM Preload"});
    }
}

// Annual: regular ADA from each district's P-2 row (0 without one), the other categories from
// the Annual row; a Null entry column stays Null down to F.
TEST_F(BasicAidSupplementAda, AnnualTakesRegularAdaFromTheSecondPeriod) {
    preload(kSycamore, kSycamoreSchool, "70", 3);
    csBa(2, kMeadowlark, "100, 30, 0, 0, 0, 0");
    csBa(3, kMeadowlark, "120, 35, 5, 1, 2, NULL");
    csBa(3, 98722, "50, 50, 0, 0, 0, 0");
    auto rs = worksheet(3, {"98, " + std::to_string(kMeadowlark), "98, 98722"});
    EXPECT_TRUE(calc::DispatchCalculation("ADACSBA", rs, nullptr).isTrue());
    expectRow(*rs, {{"AADA", 100}, {"BADA", 30}, {"CADA", 70}, {"EADA", 49}, {"FADA", 79},
                    {"ASpEdADA", 5}, {"BSpEdADA", 1}, {"ESpEdADA", 2.8}, {"FSpEdADA", 3.8},
                    {"AExtYrADA", 2}, {"BExtYrADA", kNull}, {"FExtYrADA", kNull}});
    rs->MoveNext();
    expectRow(*rs, {{"AADA", 0}, {"BADA", 0}, {"FADA", 0}});
}

}  // namespace
