// The special-education and revenue-limit checks as the dispatch reaches them: each name finds its
// rule set and its handler, the findings carry the call's table name, form number and where
// clause, and one component object checks two tables in a row without carrying anything over.

#include <string>
#include <vector>

#include "RulesFixture.h"
#include "com/Components.h"
#include "com/Registry.h"
#include "support/StagedComponents.h"
#include "validate/front/GeneralRoutines.h"
#include "vb/Err.h"

using vb::Variant;
using vrules::L;
using vrules::v;
using vtest::Values;

namespace {

const std::string kWhere =
    "Fiscal_Year = 2004 AND Period_ID = 2 AND County_ID = 19 AND School_District_ID = 64733 AND "
    "School_ID = 0";

ParamCollectionPtr singleTrack() {
    auto p = std::make_shared<ParamCollection>();
    p->Add(Variant(true), "SingleTrack");
    return p;
}

class DispatchTest : public vrules::RulesTest {};

TEST_F(DispatchTest, EachNameReachesItsRuleSetAndItsHandler) {
    // A row without the rules' columns (or a table they read dropped): each handler row names its
    // rule set; the two allocations let the failure out.
    struct Case {
        const char* name;
        const char* line;  // of the handler row; nullptr: no handler
        const char* label;
        int formNo;
        const char* drop = nullptr;
    } cases[] = {
        {"ATT_CS_RL", "A-1", "ATT_CS_RL", 41},
        {"SeCostPool", "A-1", "SeCostPool", 100},
        {"InfantFunding", "A-1", "InfantFunding", 102, "InfantFundingAllocation"},
        {"brl_sd_nses_ada", "A-1", "BRL_SD_NSES", 111},
        {"BRL_SD_NSHS_ADA", "A-1", "BRL_SD_NSHS", 112},
        {"BRL_SD_NSCHS_ADA", "A-1", "BRL_SD_NSCHS", 110},
        {"DistSchlLimitK12", "A-1", "DistSchlLimitK12", 0, "DistSchlLimitK12"},
        {"CS_BA", "A-1", "CS_BA", 50},
        {"CharterRevenueLimitK12", "A-1", "CharterRevenueLimitK12", 0},
        {"RocpSchool", "A-1", "RocpSchool", 95},
        {"CountyRevenueLimitFormO", "C-6", "COUNTYREVENUELIMITFORMO", 139},
        {"SPEDTAXALLOC", nullptr, nullptr, 134},
        {"SelpaAdaAlloc", nullptr, nullptr, 135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.drop) exec(std::string("DROP TABLE ") + c.drop);
        auto input = vtest::makeRows({}, {{}});
        if (!c.line) {
            EXPECT_THROW(validate::ValidateTable(c.name, input, singleTrack()), vb::Err);
            EXPECT_EQ(validate::CurrentCheck().FormNo, c.formNo);
            continue;
        }
        auto errors = validate::ValidateTable(c.name, input, singleTrack());
        ASSERT_NE(errors, nullptr);
        EXPECT_EQ(vrules::rowsOf(*errors, {"Line_Name", "FieldName", "Table_Name", "Form_No",
                                           "Where_Clause_Description", "Error_Msg"}),
                  std::vector<std::string>{std::string(c.line) + "|" + c.label + "|" + c.name +
                                           "|" + std::to_string(c.formNo) + "|" + kWhere + "|" +
                                           std::string(validate::kUnexpectedError)});
    }
    // Without the track choice the charter revenue-limit check gives no recordset.
    EXPECT_EQ(validate::ValidateTable("ATT_CS_RL", vtest::makeRows({}, {{}}), nullptr), nullptr);
    // A Null key in the first row: form O's row stands on its own line.
    auto errors = validate::ValidateTable(
        "CountyRevenueLimitFormO", vtest::makeRows({}, {{{"County_ID", vtest::N}}}), nullptr);
    EXPECT_EQ(vtest::column(*errors, "Line_Name"), std::vector<std::string>{"C-6"});
}

TEST_F(DispatchTest, OneComponentChecksTablesInARowWithoutCarryingAnythingOver) {
    com::Registry::setPath(db_.folder() / "components.ini");
    com::Registry::add("OSBValidate2004P2.clsValidate", rwtest::stagedLibrary("OSBValidate2004P2"));
    auto component = com::createValidate("OSBValidate2004P2.clsValidate");
    ASSERT_NE(component, nullptr);
    component->setConnectionString(db_.connectionString());
    auto where = [](int period, int county, int school) {
        return "Fiscal_Year = 2004 AND Period_ID = " + std::to_string(period) +
               " AND County_ID = " + std::to_string(county) +
               " AND School_District_ID = 64733 AND School_ID = " + std::to_string(school);
    };
    auto placed = [](const ValidateResult& result) {
        EXPECT_FALSE(result.isRaised());
        if (!result.Errors) return std::vector<std::string>{"no recordset"};
        return vrules::rowsOf(*result.Errors,
                              {"Table_Name", "Form_No", "Where_Clause_Description", "FieldName"});
    };

    // A single-track charter school at Annual without days.
    auto school = vtest::makeRows(valueColumns("ATT_CS_RL"), {{{"Period_ID", L(3)}}});
    EXPECT_EQ(placed(component->Validate("ATT_CS_RL", school, singleTrack())),
              std::vector<std::string>{"ATT_CS_RL|41|" + where(3, 19, 0) + "|NumberOfSchDaySt"});
    // A cost pool claim of another county, without a cost.
    insert("SeCostPool", {{"County_ID", L(20)},
                          {"TotalNonPubSinglePlace", v(0)},
                          {"StudentPlacementDate", Variant(vb::Date::fromParts(2000, 1, 1))}});
    EXPECT_EQ(
        placed(component->Validate("SeCostPool", rows("SELECT * FROM SeCostPool"), nullptr)),
        std::vector<std::string>{"SeCostPool|100|" + where(2, 20, 0) + "|TotalNonPubSinglePlace"});
    // The school list has no catalogue row: its form number is not the cost pool's.
    EXPECT_EQ(placed(component->Validate("DistSchlLimitK12",
                                         vtest::makeRows({}, {{{"School_ID", L(1001)}}}), nullptr)),
              std::vector<std::string>{"DistSchlLimitK12|0|" + where(2, 19, 1001) + "|Type"});
    // No track choice: no recordset, and no failure.
    EXPECT_EQ(placed(component->Validate("ATT_CS_RL", school, nullptr)),
              std::vector<std::string>{"no recordset"});
    // The allocations have no handler: their failure comes back raised.
    const ValidateResult raised =
        component->Validate("SPEDTAXALLOC", vtest::makeRows({}, {{}}), nullptr);
    EXPECT_TRUE(raised.isRaised());
    EXPECT_EQ(raised.Errors, nullptr);
    com::Registry::setPath({});
}

}  // namespace
