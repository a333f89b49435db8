// Which LEAs the main window lists for each pair of logon group and working group.

#include "NavFixture.h"
#include "app/navigation/LeaList.h"
#include "app/navigation/NavQuery.h"

namespace navtest {
namespace {

using Leas = std::set<std::string>;  // "district/school"

// One row of the scope table, filled by position, so the order of these fields must match the rows
// below. The logon and working groups pick the rule, and the remaining inputs narrow it.
struct ScopeCase {
    const char* rule;
    int logon;
    int working;
    int district;
    int school;
    bool selpaAu;
    int auCounty;
    const char* region;
    Leas expected;
};

// The whole region: four districts, the county office 10980 and its school 9809001. Rules F1, G1
// and H all expect this same set.
const Leas kSelpaRegion = {"10980/0", "10980/9809001", "98711/0", "98722/0", "98733/0", "98765/0"};

class LeaListTest : public NavTest {
  protected:
    // Runs the statement with its values passed apart from the SQL text. Because the rows go into
    // a set, neither their order nor a repeated row affects the comparison.
    Leas listed() {
        const app::Statement s = app::leaListQuery(g(), own_);
        ado::RecordsetPtr rs = app::nav::openShared(s.sql, s.values);
        Leas out;
        for (size_t i = 0; i < column(rs, "DISTRICT_ID").size(); ++i) {
            out.insert(column(rs, "DISTRICT_ID")[i] + "/" + column(rs, "SCHOOL_ID")[i]);
        }
        return out;
    }
    app::clsGlobalParam own_;
};

TEST_F(LeaListTest, EachRuleListsItsScope) {
    // F1 and F2 differ only in auCounty: 0 gives the six entries of the region, 98 leaves 10980/0
    // and 10980/9809001.
    const ScopeCase cases[] = {
        {"A2", 2, 2, 10980, 0, false, 0, "", {"10980/0"}},
        {"A3", 2, 3, 10980, 0, false, 0, "", {"98711/0", "98722/0", "98733/0", "98765/0"}},
        // Not the charter filled in by its district, nor the necessary small schools.
        {"A4",
         2,
         4,
         10980,
         0,
         false,
         0,
         "",
         {"98765/9801001", "98711/9801002", "10980/9801003", "98733/9801005", "10980/9801006"}},
        {"A7", 2, 7, 10980, 0, false, 0, "", {"10980/0"}},
        {"B", 3, 3, 98765, 0, false, 0, "", {"98765/0"}},
        {"C", 3, 4, 98765, 0, false, 0, "", {"98765/9801001"}},
        {"D", 4, 4, 98765, 9801001, false, 0, "", {"98765/9801001"}},
        {"E", 7, 7, 10980, 0, false, 0, "", {"10980/0"}},
        {"F1", 2, 5, 10980, 0, false, 0, "", kSelpaRegion},
        {"F2", 2, 5, 10980, 0, false, 98, "", {"10980/0", "10980/9809001"}},
        {"G1", 3, 5, 10980, 0, true, 0, "", kSelpaRegion},
        // A SELPA AU district without a SELPA row of its own falls back on the region.
        {"G1 fallback", 3, 5, 98765, 0, true, 0, "SR98", kSelpaRegion},
        {"G1 fallback, no region", 3, 5, 98765, 0, true, 0, "", {}},
        {"G2", 3, 5, 98765, 0, false, 0, "", {"98765/0"}},
        {"H", 5, 5, 10980, 9809001, false, 0, "SR98", kSelpaRegion},
        {"H, a quote in the region", 5, 5, 10980, 9809001, false, 0, "O'Neil", {}},
    };
    for (const ScopeCase& c : cases) {
        SCOPED_TRACE(c.rule);
        app::clsGlobalParam& p = atLea(c.logon, c.working, c.district, c.school);
        p.bSelpaAu = c.selpaAu;
        p.AuCountyId = c.auCounty;
        p.AURegion = c.region;
        p.DistrictType = "UNIFIED";
        // A fresh record for each row, so nothing but the district and region set here reaches the
        // query through own_.
        own_ = app::clsGlobalParam();
        own_.DistrictID = c.district;
        own_.AURegion = c.region;
        EXPECT_EQ(listed(), c.expected);
    }
}

TEST_F(LeaListTest, APairWithoutARuleListsTheWholeCounty) {
    atLea(4, 2, 98765, 9801001);
    // The set holds distinct district/school pairs, so this equals the row count only while no
    // open LEA of the county appears twice.
    EXPECT_EQ(static_cast<long>(listed().size()),
              count("QVN_LEAS where COUNTY_ID = 98 and STAT_TYPE = 'OPEN'"));
}

TEST_F(LeaListTest, HeadingsAndArraySearch) {
    EXPECT_STREQ(app::leaListHeading(6), "County Offices of Education - Charter School(s)");
    EXPECT_STREQ(app::leaListHeading(5), "SELPA LEA(s)");
    // A group without a heading gives a null pointer, not an empty string, so a caller has to test
    // for it.
    EXPECT_EQ(app::leaListHeading(9), nullptr);
    // The search ignores case: "b" finds "B".
    EXPECT_TRUE(app::bInArray({"a", "B"}, "b"));
    EXPECT_FALSE(app::bInArray({"a", "B"}, "c"));
    // An empty string is an ordinary element here and matches another empty one.
    EXPECT_TRUE(app::bInArray({""}, ""));
}

}  // namespace
}  // namespace navtest
