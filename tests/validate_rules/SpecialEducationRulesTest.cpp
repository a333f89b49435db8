// The extraordinary cost pool claims (SeCostPool) and the county office's tax and SELPA ADA
// allocations (SPEDTAXALLOC, SELPAADAALLOC), on rows read from the working database.

#include <string>
#include <vector>

#include "RulesFixture.h"
#include "validate/front/RuleSets.h"
#include "vb/Err.h"

using vb::Variant;
using vrules::L;
using vrules::t;
using vrules::v;
using vtest::N;
using vtest::Values;

namespace {

// Runs the cost pool and allocation checks on small sets of rows and compares the findings, their
// keys and the cursor afterwards. The cost pool tests store claims with claim() and read them back
// through claims() in licence order, which fixes the order of the expected findings. The
// allocation tests store nothing and build their recordsets with vtest::makeRows. Inputs are often
// placed on the last row first, to show that a check covers the rows before the cursor too.
// Failures surface in two ways: the cost pool check adds a handler row, the allocation checks
// throw vb::Err.
Variant day(int year, int month, int dayOfMonth, int hour = 0) {
    return Variant(vb::Date::fromParts(year, month, dayOfMonth, hour));
}

constexpr const char* kCost =
    "A-10|A|W|TotalNonPubSinglePlace|Total Nonpublic School Costs for this Student|Must be "
    "greater than Zero";
constexpr const char* kPlacement =
    "A-8|A|W|StudentPlacementDate|Student Placement Date|Student placement date ineligible for "
    "Extraordinary Cost Pool";

class CostPoolTest : public vrules::RulesTest {
  protected:
    // The base SetUp has to run as well, because it opens the connection that claim() inserts
    // through and stores the connection string.
    void SetUp() override {
        RulesTest::SetUp();
        check("SeCostPool", 100);
    }
    // The school is the one key a test varies, so that a finding can be traced to its claim; the
    // other keys come from the fixture.
    void claim(const char* license, const Variant& name, const Variant& cost, const Variant& placed,
               int school = 0) {
        insert("SeCostPool", {{"LicenseNumber", t(license)},
                              {"Name", name},
                              {"TotalNonPubSinglePlace", cost},
                              {"StudentPlacementDate", placed},
                              {"School_ID", L(school)}});
    }
    std::shared_ptr<ado::Recordset> claims() {
        // The order is part of the contract with the tests: without it the findings could come
        // back in another sequence than L1, L2, L3.
        return rows("SELECT * FROM SeCostPool ORDER BY LicenseNumber");
    }
};

// The cost rule fires at 0 and below, not on Null and not at 0.01. The date rule fires before 1
// July 1998: 30 June is reported, 1 July passes with or without an hour. L1 breaks both and L2
// neither, which gives cost, date, cost, date for L1, L1, L3 and L5.
TEST_F(CostPoolTest, EachClaimIsWarnedAboutItsCostAndPlacementDate) {
    claim("L1", t("Oakridge School"), v(0), day(1998, 6, 30), 1);  // both, the cost first
    claim("L2", t("Birch Hall"), N, day(1998, 7, 1));              // nothing
    claim("L3", N, v(-5), day(2001, 1, 1));                        // a negative cost
    claim("L4", t("Cedar House"), v(0.01), day(1998, 7, 1, 9));    // nothing
    claim("L5", t("Elm Court"), v(1200), day(1997, 12, 31));       // the date
    auto input = claims();
    // Starts the check on L5; the findings for L1 and L3 show that it does not begin at the
    // current row.
    input->MoveLast();
    auto errors = validate::ValidateSECOSTPOOL(input, nullptr);
    EXPECT_EQ(vtest::findings(*errors),
              (std::vector<std::string>{kCost, kPlacement, kCost, kPlacement}));
    // Each names its claim in the where clause and carries the claim's keys.
    const std::string where = std::string("|") + vrules::kWhere + "|2004|2|19|64733|";
    // vrules::kPlacement is the list of fields to read, not the finding text of the same name in
    // this file. The claim's licence and name stand in Where_Clause, separated by two blanks, and
    // the check's own clause in Where_Clause_Description. A Null name leaves just "L3" and the
    // blanks.
    EXPECT_EQ(vrules::rowsOf(*errors, vrules::kPlacement),
              (std::vector<std::string>{
                  "A-010|L1  Oakridge School" + where + "1|<Null>|<Null>",
                  "A-008|L1  Oakridge School" + where + "1|<Null>|<Null>",
                  "A-010|L3  " + where + "0|<Null>|<Null>",
                  "A-008|L5  Elm Court" + where + "0|<Null>|<Null>",
              }));
    // Positions count from 1, so 5 is the last of the five claims: the caller's cursor is where it
    // was before the check.
    EXPECT_EQ(input->AbsolutePosition(), 5);
    EXPECT_EQ(validate::ValidateSECOSTPOOL(vtest::makeRows({}, {}), nullptr)->RecordCount(), 0);
}

TEST_F(CostPoolTest, AClaimWithoutPlacementDateEndsTheCheckAfterItsCostWarning) {
    claim("L1", t("Oakridge School"), v(10), day(1990, 1, 1));
    claim("L2", t("Birch Hall"), v(0), N);
    claim("L3", t("Cedar House"), v(0), day(1990, 1, 1));  // not checked any more
    auto errors = validate::ValidateSECOSTPOOL(claims(), nullptr);
    // L1 passes on cost 10 and is reported for its date. L2 gets its cost warning before the Null
    // date fails, and that finding is kept ahead of the handler row. L3 would have added two more.
    EXPECT_EQ(vtest::findings(*errors),
              (std::vector<std::string>{kPlacement, kCost, vtest::unexpectedRow("SeCostPool")}));
    // The last row is the handler row: it has no school, since the failure is not tied to a
    // claim's keys.
    EXPECT_EQ(vrules::rowsOf(*errors, {"School_ID", "Where_Clause_Description"}).back(),
              std::string("<Null>|") + vrules::kWhere);
}

// Adds no set-up of its own: the tests here run different checks, so each calls check() itself.
class AllocationTest : public vrules::RulesTest {};

TEST_F(AllocationTest, TaxPercentagesAddUpToExactly100) {
    check("SPEDTAXALLOC", 134);
    const std::string finding =
        "A-1|A|E|TaxPer|Percentage of Tax Allocation|Sum of all Percentages must equal 100";
    struct Case {
        std::vector<Variant> percentages;
        bool fires;
    } cases[] = {
        {{v(33.33), v(33.33), v(33.34)}, false},  // 100 in decimals, not in binary
        {{v(33.33), v(33.33), v(33.33)}, true},
        {{v(100)}, false},
        {{v(99.99)}, true},
        {{v(50), N, v(10)}, false},  // an empty percentage: no finding
    };
    // 33.33 + 33.33 + 33.34 has to count as exactly 100, whereas three times 33.33 is 99.99 and is
    // reported. The Null case adds up to 60 without its empty share, yet gives no finding.
    for (const Case& c : cases) {
        std::vector<Values> rows;
        // Districts are numbered 1, 2, 3, so the last row's district equals the number of rows,
        // which the key comparison below uses.
        int district = 0;
        for (const Variant& p : c.percentages)
            rows.push_back({{"TaxPer", p}, {"School_District_ID", L(++district)}});
        auto input = vtest::makeRows({"TaxPer"}, rows);
        // Move is relative to the current row, so this reaches the last row only from the first
        // one.
        input->Move(static_cast<long>(rows.size()) - 1);  // the keys of the row it came on
        auto errors = validate::ValidateSPEDTAXALLOC(input, nullptr);
        EXPECT_EQ(vtest::findings(*errors),
                  c.fires ? std::vector<std::string>{finding} : std::vector<std::string>{})
            << c.percentages.size() << " rows";
        if (c.fires) {
            EXPECT_EQ(vtest::column(*errors, "SchoolDistrictID"),
                      std::vector<std::string>{std::to_string(rows.size())});
        }
        EXPECT_EQ(input->AbsolutePosition(), static_cast<long>(rows.size()));
    }
    EXPECT_EQ(
        validate::ValidateSPEDTAXALLOC(vtest::makeRows({"TaxPer"}, {}), nullptr)->RecordCount(), 0);
}

TEST_F(AllocationTest, SelpaSharesAddUpToTheFirstRowsTotals) {
    check("SELPAADAALLOC", 135);
    const std::string a3 =
        "A-3|A|E|DistADA|Attendance COE allocated to this SELPA|Sum of all A-3 must equal A-1";
    const std::string a4 =
        "A-4|A|E|ADAAdjust|Attendance County Operated COE allocated to this SELPA|Sum of all A-4 "
        "must equal A-2";
    const std::vector<std::string> columns = {"AttCoe", "AttCOEOP", "DistADA", "ADAAdjust"};
    struct Case {
        const char* name;
        std::vector<Values> rows;
        std::vector<std::string> findings;
    } cases[] = {
        {"shares that add up",
         {{{"AttCoe", v(10.5)}, {"AttCOEOP", v(0.3)}, {"DistADA", v(4.25)}, {"ADAAdjust", v(0.1)}},
          {{"AttCoe", v(99)}, {"DistADA", v(6.25)}, {"ADAAdjust", v(0.2)}}},
         {}},
        {"both differ, A-3 first",
         {{{"AttCoe", v(10.5)}, {"AttCOEOP", v(1)}, {"DistADA", v(4.25)}},
          {{"DistADA", v(6.26)}, {"ADAAdjust", v(0.99)}}},
         {a3, a4}},
        {"an empty share", {{{"AttCoe", v(10.5)}, {"DistADA", N}}, {{"DistADA", v(1)}}}, {}},
    };
    // In the first case 4.25 + 6.25 = 10.5 and 0.1 + 0.2 = 0.3, a sum that misses 0.3 in binary
    // floating point but has to pass. In the second, 10.51 against 10.5 and 0.99 against 1 give
    // both findings. A Null share suppresses its finding.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = vtest::makeRows(columns, c.rows);
        // The totals must come from the first row even when the cursor is elsewhere: taking the
        // last row's 99 in the first case would report 10.5 as a difference.
        input->MoveLast();
        auto errors = validate::ValidateSELPAADAALLOC(input, nullptr);
        EXPECT_EQ(vtest::findings(*errors), c.findings);
    }
    EXPECT_EQ(validate::ValidateSELPAADAALLOC(vtest::makeRows(columns, {}), nullptr)->RecordCount(),
              0);
}

TEST_F(AllocationTest, WithoutAHandlerAFailureEndsTheCheck) {
    check("SELPAADAALLOC", 135);
    // An empty total to allocate, and a missing column.
    EXPECT_THROW(
        validate::ValidateSELPAADAALLOC(
            vtest::makeRows({"AttCoe", "AttCOEOP", "DistADA", "ADAAdjust"}, {{{"AttCoe", N}}}),
            nullptr),
        vb::Err);
    // The inner braces make one row without values of its own, so the check meets a row that lacks
    // TaxPer.
    EXPECT_THROW(validate::ValidateSPEDTAXALLOC(vtest::makeRows({"Other"}, {{}}), nullptr),
                 vb::Err);
}

}  // namespace
