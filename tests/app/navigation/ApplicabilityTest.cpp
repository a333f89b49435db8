// Whether an entry screen applies to the current LEA: the charter rule over the charter type,
// funding type and the district's basic aid flag; the all-charter district rule; the necessary
// small school rule of the Annual period.

#include "NavFixture.h"
#include "app/navigation/Applicability.h"

namespace navtest {
namespace {

// Each case is checked against this whole list, so a screen that wrongly applies fails the test
// just as one that is wrongly refused.
const char* const kCharterCodes[] = {"EDS_CS",       "CS_BA", "ATT_CS_RL", "ATT_CS_BG_U",
                                     "ATTCOECHCCSE", "SCICS", "ATTCSBGCOE"};

// One row of the charter table. The first three values are SQL literals pasted into an update, so
// a text brings its own quotes ('D') and NULL stands bare; districtType goes into the parameter
// object and is plain text.
struct CharterCase {
    const char* type;     // CHARTER_TYPE, "NULL" for Null
    const char* funding;  // CharterFundingType
    const char* fill;     // CS_BA_CHARTER_FILL_BY_DIST
    const char* districtType;
    // The full set of codes expected to apply: a code left out is expected to be refused, and {}
    // refuses them all.
    std::set<std::string> applies;
};

class ApplicabilityTest : public NavTest {};

// Rows are best read in pairs. Type 2 with 'D' and fill 0 gives three screens; fill -1 leaves only
// CS_BA, and a Null fill takes that away too. With 'N', type 6 still has ATT_CS_RL while type 2
// has nothing.
TEST_F(ApplicabilityTest, CharterScreensFollowTypeFundingAndFill) {
    const CharterCase cases[] = {
        {"1", "NULL", "0", "UNIFIED", {"EDS_CS", "ATTCOECHCCSE", "SCICS", "ATTCSBGCOE"}},
        {"2", "'D'", "0", "UNIFIED", {"EDS_CS", "CS_BA", "ATT_CS_BG_U"}},
        {"2", "'N'", "0", "UNIFIED", {}},
        {"6", "'N'", "0", "UNIFIED", {"ATT_CS_RL"}},
        {"6", "'L'", "0", "UNIFIED", {"EDS_CS", "CS_BA", "ATT_CS_BG_U"}},
        {"6", "'X'", "0", "UNIFIED", {}},
        {"2", "'D'", "-1", "UNIFIED", {"CS_BA"}},
        {"2", "'D'", "NULL", "UNIFIED", {}},
        {"NULL", "'D'", "0", "UNIFIED", {}},
        {"7", "'X'", "0", "UNIFIED", {"EDS_CS", "ATTCSBGCOE"}},
        // The block grant screen takes the whole district type, exactly.
        {"2", "'D'", "0", "UNIF", {"EDS_CS", "CS_BA"}},
        {"2", "'D'", "0", "unified", {"EDS_CS", "CS_BA"}},
    };
    for (const CharterCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.funding + " " + c.fill + " " + c.districtType);
        exec(std::string("update QVN_LEAS set CHARTER_TYPE = ") + c.type +
             ", CharterFundingType = " + c.funding + ", CS_BA_CHARTER_FILL_BY_DIST = " + c.fill +
             " where SCHOOL_ID = 9801001");
        // DistrictType is set on the object atLea returns, after the move to the school, so that
        // the rule finds it in g().
        atLea(4, 4, 98765, 9801001).DistrictType = c.districtType;
        for (const char* code : kCharterCodes) {
            EXPECT_EQ(app::IsCharterFormApplicable(code, g()), c.applies.count(code) == 1) << code;
        }
    }
}

TEST_F(ApplicabilityTest, CharterScreensNeedAnOpenCharterSchool) {
    // A district, a closed charter school, a code of no charter screen.
    atLea(3, 3, 98765, 0).DistrictType = "UNIFIED";
    for (const char* code : kCharterCodes) EXPECT_FALSE(app::IsCharterFormApplicable(code, g()));
    exec("update QVN_LEAS set STAT_TYPE = 'CLOSED' where SCHOOL_ID = 9801001");
    atLea(4, 4, 98765, 9801001).DistrictType = "UNIFIED";
    EXPECT_FALSE(app::IsCharterFormApplicable("EDS_CS", g()));
    // Only the table changes here, with no new atLea, yet the next answer turns to true: the rule
    // depends on STAT_TYPE as stored at the time of the call.
    exec("update QVN_LEAS set STAT_TYPE = 'OPEN' where SCHOOL_ID = 9801001");
    EXPECT_TRUE(app::IsCharterFormApplicable("eds_cs", g()));
    EXPECT_FALSE(app::IsCharterFormApplicable("ATT_SD", g()));
}

TEST_F(ApplicabilityTest, AnAllCharterDistrictKeepsItsElevenDistrictScreens) {
    atLea(3, 3, 98733);
    g().AllCharterDistrict = true;
    for (const char* code : {"ATT_SD", "ATT_SD_BS", "ATT_SD_SUPP", "BRL_SD_CSP_NEW",
                             "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA", "BRL_SD_NSCHS_ADA",
                             "SE_SDCOE_ROCPH", "gate", "HIGHRISKYOUTH", "ROCPSCHOOL"}) {
        EXPECT_TRUE(app::IsDistrictAttendanceFormApplicable(code, g())) << code;
    }
    // A district screen outside the eleven. The same code is accepted once the flag is cleared, so
    // it is the flag that refuses it.
    EXPECT_FALSE(app::IsDistrictAttendanceFormApplicable("SMALL SCHOOL FUNDING MODEL", g()));
    g().AllCharterDistrict = false;
    EXPECT_TRUE(app::IsDistrictAttendanceFormApplicable("SMALL SCHOOL FUNDING MODEL", g()));
}

struct SmallSchoolCase {
    const char* name;
    int period;
    bool migrant;
    // Pasted in as the last four values of the insert, so their order must stay that of its column
    // list.
    const char* attRow;  // elem, elem SNF, high, high SNF; nullptr: no ATT_SD row
    bool elementary;     // BRL_SD_NSES_ADA
    bool high;           // BRL_SD_NSHS_ADA
};

// In period 3 a non-migrant district gets each screen from its own pair of values: "0, 0, 1.5, 0"
// opens the high school screen but not the elementary one. A Null is enough too: "NULL, 0" opens
// the elementary screen where "0, 0" does not. Period 2 needs neither migrants nor a row.
TEST_F(ApplicabilityTest, SmallSchoolsInTheAnnualPeriodNeedMigrantsOrExtendedYearAda) {
    const SmallSchoolCase cases[] = {
        {"P-2", 2, false, nullptr, true, true},
        {"Annual, neither", 3, false, nullptr, false, false},
        {"Annual, high ADA only", 3, false, "0, 0, 1.5, 0", false, true},
        {"Annual, a Null elementary value", 3, false, "NULL, 0, 0, 0", true, false},
        {"Annual, migrant district", 3, true, nullptr, true, true},
    };
    for (const SmallSchoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        exec(std::string("update QVN_LEAS set MigrantPopulation = ") + (c.migrant ? "-1" : "0") +
             " where SCHOOL_DISTRICT_ID = 98711");
        // Without this the row of one case would still be there for the next, and a case with no
        // row would see it.
        exec("delete from ATT_SD");
        if (c.attRow) {
            exec(std::string("insert into ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                             "SCHOOL_DISTRICT_ID, SCHOOL_ID, elem_ext_year_sp_edu_day_class, "
                             "ExtSpEdSnf56836Elem, high_ext_year_sp_edu_day_class, "
                             "ExtSpEdSnf56836High) values (2004, 3, 98, 98711, 0, ") +
                 c.attRow + ")");
        }
        atLea(3, 3, 98711).ReportPeriod = c.period;
        EXPECT_EQ(app::IsSmallSchoolFormApplicable("BRL_SD_NSES_ADA", g()), c.elementary);
        EXPECT_EQ(app::IsSmallSchoolFormApplicable("BRL_SD_NSHS_ADA", g()), c.high);
    }
    // The code is compared as given: in lower case only the migrant test can pass.
    exec(
        "insert into ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "elem_ext_year_sp_edu_day_class) values (2004, 3, 98, 98711, 0, 4)");
    // The last case left the district migrant, which alone would let the lower-case code through.
    exec("update QVN_LEAS set MigrantPopulation = 0 where SCHOOL_DISTRICT_ID = 98711");
    EXPECT_FALSE(app::IsSmallSchoolFormApplicable("brl_sd_nses_ada", g()));
}

}  // namespace
}  // namespace navtest
