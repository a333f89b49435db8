// ValidateTable on a working database: form number, where clause, dispatch, the rows of checks
// that cannot run their rules, and the caller's recordset afterwards; then the built component.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "com/Components.h"
#include "com/Registry.h"
#include "support/StagedComponents.h"
#include "support/TestDatabase.h"
#include "validate/RuleSetTesting.h"
#include "validate/front/GeneralRoutines.h"
#include "vb/Err.h"

using vb::Variant;
using vtest::Values;

namespace fs = std::filesystem;

namespace {

const std::vector<std::string>& kYouthColumns = vtest::kHighRiskYouthColumns;
// Hours of 10 with the days left at 0 break the FT rule once, which gives a single row to look at.
const Values kFinding = {{"SuppAcademicHoursFT", Variant(10.0)}};  // one A-1 finding
// This is the clause built from the default keys of makeRows, in that order. A change to those
// defaults has to be repeated here.
const std::string kWhere =
    "Fiscal_Year = 2004 AND Period_ID = 2 AND County_ID = 19 AND School_District_ID = 64733 AND "
    "School_ID = 0";

// The connection string is shared by the whole process, so it is set before and cleared after each
// test. The database is a member, and since the framework creates a new fixture object for every
// test, no test sees another's database.
class ValidateTableTest : public ::testing::Test {
  protected:
    void SetUp() override { com::StoreConnectionString(db_.connectionString()); }
    void TearDown() override { com::StoreConnectionString(""); }

    rwtest::TestDatabase db_;
};

// The lookup of the form number and the rule set ignores case, but Table_Name must keep the
// spelling of the caller. All three spellings reach form 132.
TEST_F(ValidateTableTest, FindingsCarryFormNumberWhereClauseAndTheNameAsPassed) {
    for (const char* name : {"HighRiskYouth", "HIGHRISKYOUTH", "highriskyouth"}) {
        SCOPED_TRACE(name);
        auto errors =
            validate::ValidateTable(name, vtest::makeRows(kYouthColumns, {kFinding}), nullptr);
        ASSERT_NE(errors, nullptr);
        ASSERT_EQ(errors->RecordCount(), 1);
        errors->MoveFirst();
        EXPECT_EQ(errors->Value("Table_Name").asString(), name);
        EXPECT_EQ(errors->Value("Form_No").asLong(), 132);
        EXPECT_EQ(errors->Value("Where_Clause").asString(), kWhere);
        EXPECT_EQ(errors->Value("Where_Clause_Description").asString(), kWhere);
        EXPECT_EQ(errors->Value("SchoolDistrictID").asLong(), 64733);
    }
}

TEST_F(ValidateTableTest, EachCheckStartsAfresh) {
    // This first run leaves a table name, form 132 and a where clause in the shared state.
    // Anything not reset would show up in the cases that follow.
    validate::ValidateTable("HighRiskYouth", vtest::makeRows(kYouthColumns, {{}}), nullptr);
    struct Case {
        const char* name;
        bool rows;
        int formNo;
        std::string where;
    } cases[] = {
        {"SeNpsLci", true, 101, kWhere},  // no rule set, but a catalogue row
        {"NoSuchTable", true, 0, kWhere},
        {"HighRiskYouth", false, 132, ""},  // an empty recordset builds no where clause
        {"RocpSchool", false, 95, ""},      // two catalogue rows: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = vtest::makeRows(kYouthColumns,
                                    c.rows ? std::vector<Values>{{}} : std::vector<Values>{});
        auto errors = validate::ValidateTable(c.name, rows, nullptr);
        // The state is read after the call, because a check that returns no recordset has no rows
        // in which to see the form number and where clause.
        const validate::CheckState& check = validate::CurrentCheck();
        EXPECT_EQ(check.TableName, c.name);
        EXPECT_EQ(check.FormNo, c.formNo);
        EXPECT_EQ(check.WhereClause, c.where);
        if (std::string(c.name) == "HighRiskYouth") {
            ASSERT_NE(errors, nullptr);
            // A known rule set with no input rows returns an empty recordset, in contrast to the
            // null pointer of a name without a rule set.
            EXPECT_EQ(errors->RecordCount(), 0);
        } else if (std::string(c.name) != "RocpSchool") {
            EXPECT_EQ(errors, nullptr);
        }
    }
}

// The check walks all rows of the caller's own recordset, so it must neither leave the position
// moved nor leave an edit open.
TEST_F(ValidateTableTest, TheRecordsetComesBackOnItsRowUnchanged) {
    std::vector<Values> rows(5);
    // The values 400 to 404 are all above 365 and so give five findings. Being different, they
    // also show below that no row was changed or swapped.
    for (int i = 0; i < 5; ++i) rows[i]["NumberOfSchDaysTY"] = Variant(400.0 + i);
    auto input = vtest::makeRows(kYouthColumns, rows);
    input->Move(2);
    auto errors = validate::ValidateTable("HighRiskYouth", input, nullptr);
    EXPECT_EQ(errors->RecordCount(), 5);
    EXPECT_EQ(input->AbsolutePosition(), 3);
    EXPECT_EQ(input->EditMode(), ado::adEditNone);
    input->MoveFirst();
    for (int i = 0; i < 5; ++i, input->MoveNext())
        EXPECT_EQ(input->Value("NumberOfSchDaysTY").asDouble(), 400.0 + i);
}

// The where clause is built from the first row even though the caller stands on the second, whose
// keys are complete. The failure ends the check before its rules run: the second row would
// otherwise add a finding.
TEST_F(ValidateTableTest, AFirstRowWithANullKeyGivesOneUnexpectedErrorRow) {
    struct Case {
        const char* name;
        // The AttCoe rule set has no handler of its own, yet a row comes back, so this one is made
        // by ValidateTable while it builds the where clause.
        const char* label;
    } cases[] = {{"HighRiskYouth", "HighRiskYouth"}, {"AttCoe", "ATTCOE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = vtest::makeRows(kYouthColumns, {{{"School_ID", Variant::Null()}}, kFinding});
        input->MoveLast();
        auto errors = validate::ValidateTable(c.name, input, nullptr);
        ASSERT_NE(errors, nullptr);
        EXPECT_EQ(vtest::findings(*errors),
                  std::vector<std::string>{vtest::unexpectedRow(c.label)});
        // The failure text takes the place of the clause that could not be built, and it names the
        // key that was Null.
        EXPECT_EQ(vtest::column(*errors, "Where_Clause"),
                  std::vector<std::string>{"Invalid use of Null in School_ID"});
        EXPECT_EQ(input->AbsolutePosition(), 2);
    }
}

TEST_F(ValidateTableTest, EachBuiltNameReachesItsRuleSet) {
    // A row without the rules' columns: each handler names its rule set; the two without a
    // handler let the failure out.
    struct Case {
        // The label tells which rule set was reached, and it can differ from the table name: SciCs
        // answers as Sci_Cs and SE_SDCOE_ROCPH as SeSdCoeRocpH.
        const char* name;
        const char* label;  // nullptr: no handler
    } cases[] = {
        {"att_sd", "ATT_SD"},
        {"ATT_SD_BS", "ATT_SD_BS"},
        {"ATT_SD_SUPP", "ATT_SD_SUPP"},
        {"SciCs", "Sci_Cs"},
        {"HighRiskYouth", "HighRiskYouth"},
        {"SE_SDCOE_ROCPH", "SeSdCoeRocpH"},
        {"ATTCOE", nullptr},
        {"AeCoe", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one row has complete keys, so the where clause succeeds and the failure can arise
        // only once the rule set reads its first missing column.
        auto input = vtest::makeRows({}, {{}});
        if (!c.label) {
            EXPECT_THROW(validate::ValidateTable(c.name, input, nullptr), vb::Err);
            continue;
        }
        auto errors = validate::ValidateTable(c.name, input, nullptr);
        ASSERT_NE(errors, nullptr);
        EXPECT_EQ(vtest::findings(*errors),
                  std::vector<std::string>{vtest::unexpectedRow(c.label)});
        // The same name without rows must give an empty recordset, since there is then no column
        // to read.
        EXPECT_EQ(validate::ValidateTable(c.name, vtest::makeRows({}, {}), nullptr)->RecordCount(),
                  0);
    }
}

// The last two rule sets that the dispatch named before they were built now answer for their
// tables: a check of either never ends in the "not built" row.
TEST_F(ValidateTableTest, TheBlockGrantRuleSetsAreBuilt) {
    for (const char* name : {"ATT_CS_BG_U", "AttCsBgCoe"}) {
        SCOPED_TRACE(name);
        auto errors = validate::ValidateTable(name, vtest::makeRows({}, {}), nullptr);
        // A null result has no recordset to pass on to column(), which takes a reference.
        if (!errors) continue;
        for (const std::string& where : vtest::column(*errors, "Where_Clause"))
            EXPECT_EQ(where.find("is not built"), std::string::npos) << where;
    }
}

TEST_F(ValidateTableTest, ADatabaseThatCannotBeOpenedEndsTheCheck) {
    // This replaces the string stored by SetUp. The file name lies in the test's own folder, where
    // no such database exists. The failure must reach the caller as an exception, unlike the Null
    // key, which becomes an error row.
    com::StoreConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                               (db_.folder() / "missing.mdb").string());
    EXPECT_THROW(
        validate::ValidateTable("HighRiskYouth", vtest::makeRows(kYouthColumns, {{}}), nullptr),
        vb::Err);
}

// ---- through the component library, created by programmatic identifier

TEST_F(ValidateTableTest, TheComponentLibraryChecksThroughItsInterface) {
    const fs::path registry = db_.folder() / "components.ini";
    // The path must be set before add(), which is given no path and writes to the registry in
    // force. The file in the test folder keeps the entry apart from any other registry.
    com::Registry::setPath(registry);
    com::Registry::add("OSBValidate2004P2.clsValidate", rwtest::stagedLibrary("OSBValidate2004P2"));
    auto check = com::createValidate("OSBValidate2004P2.clsValidate");
    ASSERT_NE(check, nullptr);
    // The string is passed through the interface, so that the loaded component gets it by the same
    // route as a real caller's.
    check->setConnectionString(db_.connectionString());
    EXPECT_EQ(check->ConnectionString(), db_.connectionString());

    // The first row passes and the second gives one finding. Starting on the second row checks
    // that the position also survives the call through the library.
    const auto input = vtest::makeRows(kYouthColumns, {{}, kFinding});
    input->MoveLast();
    ValidateResult result = check->Validate("HighRiskYouth", input, nullptr);
    ASSERT_FALSE(result.isRaised());
    ASSERT_NE(result.Errors, nullptr);
    EXPECT_EQ(vtest::column(*result.Errors, "Line_Name"), std::vector<std::string>{"A-1"});
    EXPECT_EQ(vtest::column(*result.Errors, "Form_No"), std::vector<std::string>{"132"});
    EXPECT_EQ(input->AbsolutePosition(), 2);

    // Not raised together with null Errors means that there was no rule set to run, which a caller
    // must keep apart from a failure.
    result = check->Validate("NoSuchTable", input, nullptr);
    EXPECT_FALSE(result.isRaised());
    EXPECT_EQ(result.Errors, nullptr);

    // The county office rule set has no handler: its failure comes back raised.
    result = check->Validate("ATTCOE", input, nullptr);
    // Here null Errors comes with the raised flag. The exception does not cross the component
    // boundary but is carried in the result.
    ASSERT_TRUE(result.isRaised());
    EXPECT_EQ(result.Errors, nullptr);

    // The new string is set on one object and the check runs on a freshly created one. The failure
    // there shows that the string is not kept per object.
    check->setConnectionString("Data Source=" + (db_.folder() / "missing.mdb").string());
    result = com::createValidate("OSBValidate2004P2.clsValidate")
                 ->Validate("HighRiskYouth", input, nullptr);
    EXPECT_TRUE(result.isRaised());
    // The registry path is shared by the process, so it is reset for the tests that follow.
    com::Registry::setPath({});
}

}  // namespace
