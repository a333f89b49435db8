// The error recordset, its helpers, the rule-set frame and the rule conditions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "validate/RuleSetTesting.h"
#include "validate/front/Condition.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSetFrame.h"
#include "vb/Err.h"

using namespace validate;
using vb::Variant;

namespace {

// The expected table is compared by index, so a field inserted, dropped or moved shifts the rows
// after it and fails here even when its own name and type are right.
TEST(ErrorRecordset, HasTheTwentyFieldsInOrderAndStartsEmpty) {
    struct F {
        const char* name;
        int type;
        // A size of 0 means the defined size is left unchecked. That is so for the integer fields,
        // while the text fields must match exactly.
        long size;
    } expected[] = {
        {"FiscalYear", ado::adInteger, 0},    {"PeriodID", ado::adInteger, 0},
        {"CountyID", ado::adInteger, 0},      {"SchoolDistrictID", ado::adInteger, 0},
        {"School_ID", ado::adInteger, 0},     {"Table_Name", ado::adVarChar, 30},
        {"FieldName", ado::adVarChar, 255},   {"Where_Clause", ado::adVarChar, 255},
        {"Error_Check", ado::adVarChar, 70},  {"Form_No", ado::adInteger, 0},
        {"Line_Name", ado::adVarChar, 50},    {"Error_Msg", ado::adVarChar, 255},
        {"Error_Type", ado::adVarChar, 10},   {"Where_Clause_Description", ado::adVarChar, 255},
        {"Res_County_ID", ado::adInteger, 0}, {"Res_School_District_ID", ado::adInteger, 0},
        {"Line_Name2", ado::adVarChar, 50},   {"Caption", ado::adVarChar, 512},
        {"Column_No", ado::adVarChar, 10},    {"Caption2", ado::adVarChar, 255},
    };
    auto errors = CreateErrorRecordset();
    EXPECT_EQ(errors->State(), ado::adStateOpen);
    EXPECT_EQ(errors->RecordCount(), 0);
    EXPECT_TRUE(IsEmpty(*errors));
    ASSERT_EQ(errors->Fields().Count(), 20);
    for (int i = 0; i < 20; ++i) {
        const ado::Field f = errors->Fields().Item(i);
        EXPECT_EQ(f.Name(), expected[i].name);
        EXPECT_EQ(f.Type(), expected[i].type) << f.Name();
        if (expected[i].size) {
            EXPECT_EQ(f.DefinedSize(), expected[i].size) << f.Name();
        }
    }
}

TEST(ErrorRecordset, AddErrorRecordWritesLineNamesAndTheCheckInProgress) {
    // AddErrorRecord receives no table name, form number or where clause. It takes them from the
    // shared check state, which therefore has to be set before the first record is added.
    vtest::setCheck("AttCsBgCoe", 49, "Fiscal_Year = 2004 AND School_ID = 0");
    // Line_Name2 pads the line to three characters with zeros: "1" gives "001", "13" gives "013"
    // and "123" stays as it is. The untrimmed " 1" is already two characters long, so it gets one
    // zero and becomes "0 1".
    struct Case {
        const char* section;
        const char* line;
        const char* lineName;
        const char* lineName2;
    } cases[] = {
        {"A", "1", "A-1", "A-001"},
        {"B", "13", "B-13", "B-013"},
        {"A", "123", "A-123", "A-123"},
        {" D ", " 1", "D-1", "D-0 1"},  // the line is trimmed for Line_Name only
    };
    auto errors = CreateErrorRecordset();
    for (const Case& c : cases) {
        AddErrorRecord(*errors, c.section, c.line, "B", "W", "FIELD", "Caption text");
    }
    // One Update after the loop is enough for the four records. Adding the next record stores the
    // one before it, so just the last is still pending here.
    errors->Update();
    ASSERT_EQ(errors->RecordCount(), 4);
    errors->MoveFirst();
    // The rows are read back against the same array, which also fixes their order as the order of
    // the calls.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineName);
        EXPECT_EQ(errors->Value("Line_Name").asString(), c.lineName);
        EXPECT_EQ(errors->Value("Line_Name2").asString(), c.lineName2);
        EXPECT_EQ(errors->Value("Column_No").asString(), "B");
        EXPECT_EQ(errors->Value("Error_Type").asString(), "W");
        EXPECT_EQ(errors->Value("FieldName").asString(), "FIELD");
        EXPECT_EQ(errors->Value("Caption").asString(), "Caption text");
        EXPECT_EQ(errors->Value("Error_Check").asString(), ".");
        EXPECT_EQ(errors->Value("Table_Name").asString(), "AttCsBgCoe");
        EXPECT_EQ(errors->Value("Form_No").asLong(), 49);
        EXPECT_EQ(errors->Value("Where_Clause").asString(), "Fiscal_Year = 2004 AND School_ID = 0");
        EXPECT_EQ(errors->Value("Where_Clause_Description").asString(),
                  "Fiscal_Year = 2004 AND School_ID = 0");
        // Fields that AddErrorRecord does not fill must stay Null rather than become 0 or an empty
        // text, so a later reader can tell "not given" from a real zero.
        for (const char* unset : {"Caption2", "Error_Msg", "FiscalYear", "School_ID",
                                  "Res_County_ID", "Res_School_District_ID"}) {
            EXPECT_TRUE(errors->Value(unset).isNull()) << unset;
        }
        errors->MoveNext();
    }
}

// The first row has the default keys and the second has county 7 and a Null school. A copy from
// the wrong row would show as county 19 and school 0.
TEST(ErrorRecordset, CopyKeyFieldsCopiesTheCurrentRowNullAsNull) {
    auto rows =
        vtest::makeRows({}, {{}, {{"County_ID", Variant(7)}, {"School_ID", Variant::Null()}}});
    rows->MoveNext();
    auto errors = CreateErrorRecordset();
    AddErrorRecord(*errors, "A", "1", "A", "E", "F", "");
    // The keys go into the record that is still being added, so the copy has to come after
    // AddErrorRecord and before Update.
    CopyKeyFields(*rows, *errors);
    errors->Update();
    EXPECT_EQ(errors->Value("FiscalYear").asLong(), 2004);
    EXPECT_EQ(errors->Value("PeriodID").asLong(), 2);
    EXPECT_EQ(errors->Value("CountyID").asLong(), 7);
    EXPECT_EQ(errors->Value("SchoolDistrictID").asLong(), 64733);
    EXPECT_TRUE(errors->Value("School_ID").isNull());
}

// ---- the frame

const RuleSetFrame kWithHandler{"LABEL"};

// An empty recordset must give a recordset without rows, not a null pointer, whether or not the
// frame has a handler.
TEST(RuleSetFrame, EmptyInputGivesAnEmptyRecordsetWithoutRunningRules) {
    auto empty = vtest::makeRows({"X"}, {});
    bool ran = false;
    for (const RuleSetFrame& frame : {kWithHandler, RuleSetFrame{}}) {
        auto errors = RunRuleSet(frame, empty, nullptr, [&](RuleSetContext&) { ran = true; });
        ASSERT_NE(errors, nullptr);
        EXPECT_EQ(errors->RecordCount(), 0);
    }
    EXPECT_FALSE(ran);
    // The two rule sets that read the row first run into their handler row instead.
    auto errors = RunRuleSet({"LABEL", false}, empty, nullptr,
                             [](RuleSetContext& ctx) { ctx.CurrentValues().Value("Fiscal_Year"); });
    // With the second member false the rules do run on empty input. Reading Fiscal_Year without a
    // current row then fails, and the handler turns that failure into its row.
    EXPECT_EQ(vtest::findings(*errors), std::vector<std::string>{vtest::unexpectedRow("LABEL")});
}

// Findings already reported must survive a later failure in the same run, and the handler row
// comes after them.
TEST(RuleSetFrame, AFailureAfterTwoFindingsKeepsThemAndAddsTheHandlerRow) {
    vtest::setCheck("ATT_SD", 21, "the where clause");
    auto rows = vtest::makeRows({"X"}, {{}});
    // The text is longer than the 50 characters that the handler row keeps of it, so the cut can
    // be seen.
    const std::string longText(80, 'x');
    auto rules = [&](RuleSetContext& ctx) {
        ctx.Report({"B-7", "A", kError, "F1", "C1", "first"});
        // KeyFields::None leaves the key fields of this finding Null, and the last argument is
        // appended to the message: "second" becomes "second Track - A". The call before it uses
        // the defaults and copies the keys.
        ctx.Report({"D-2", "B", kWarning, "F2", "C2", "second"}, KeyFields::None, " Track - A");
        throw vb::Err(5, longText);
    };
    auto errors = RunRuleSet(kWithHandler, rows, nullptr, rules);
    EXPECT_EQ(vtest::findings(*errors),
              (std::vector<std::string>{"B-7|A|E|F1|C1|first", "D-2|B|W|F2|C2|second Track - A",
                                        vtest::unexpectedRow("LABEL")}));
    // Just the first finding has a fiscal year. The second asked for no keys, and the handler row
    // has none either.
    EXPECT_EQ(vtest::column(*errors, "FiscalYear"),
              (std::vector<std::string>{"2004", "<Null>", "<Null>"}));
    // In the handler row Where_Clause carries the text of the failure, cut from 80 to 50
    // characters, in place of the where clause of the check.
    EXPECT_EQ(
        vtest::column(*errors, "Where_Clause"),
        (std::vector<std::string>{"the where clause", "the where clause", std::string(50, 'x')}));
    // The description still holds the check's own where clause in all three rows, so the handler
    // row can be traced to its data.
    EXPECT_EQ(vtest::column(*errors, "Where_Clause_Description"),
              std::vector<std::string>(3, "the where clause"));

    // Without a handler the failure ends the check.
    EXPECT_THROW(RunRuleSet({}, rows, nullptr, rules), vb::Err);
}

TEST(RuleSetFrame, ForEachRowVisitsEveryRowAndPutsTheRecordsetBack) {
    std::vector<vtest::Values> five(5);
    for (int i = 0; i < 5; ++i) five[i]["X"] = Variant(double(i + 1));
    auto rows = vtest::makeRows({"X"}, five);
    // Move counts from the current row. From row 1 a move of 2 ends on row 3, the position
    // expected again after the run.
    rows->Move(2);  // the third row
    std::vector<double> seen;
    RunRuleSet(kWithHandler, rows, nullptr, [&](RuleSetContext& ctx) {
        ctx.ForEachRow([&] { seen.push_back(ctx.CurrentValues().Value("X").asDouble()); });
    });
    // The visit starts at row 1 although the recordset stood on row 3, so no row is skipped.
    EXPECT_EQ(seen, (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(rows->AbsolutePosition(), 3);

    // BOF and EOF come back as they were.
    rows->MoveLast();
    // Moving on from the last row sets EOF, where there is no current row to return to. The guard
    // has to restore that state as well as a row number.
    rows->MoveNext();
    { RowPosition keep(*rows); }
    EXPECT_TRUE(rows->IsEOF());
    rows->MoveFirst();
    rows->MovePrevious();
    { RowPosition keep(*rows); }
    EXPECT_TRUE(rows->IsBOF());
}

// ---- conditions

TEST(Condition, ComparesExactDecimalsWithThreeValuedLogic) {
    // Comparisons with Null give Null, not False. False AND Null is still False and True OR Null
    // is still True, because the other side already decides the result.
    const Variant N = Variant::Null();
    struct Case {
        const char* when;
        std::vector<Variant> values;  // in the order the columns first appear
        Tri expected;
    } cases[] = {
        {"A + B = C", {Variant(10.1), Variant(20.2), Variant(30.3)}, Tri::True},
        {"C < A + B", {Variant(30.3), Variant(10.1), Variant(20.2)}, Tri::False},
        {"A > 0 AND B = 0", {Variant(1.0), N}, Tri::Null},
        {"A > 0 AND B = 0", {Variant(0.0), N}, Tri::False},
        {"A <> 0 OR B <> 0", {N, Variant(2.0)}, Tri::True},
        {"A <> 0 OR B <> 0", {N, Variant(0.0)}, Tri::Null},
        {"(A <> 0 OR B <> 0) AND (A < 1 OR A > 365)", {Variant(0.5), N}, Tri::True},
        {"A >= 365 AND A <= 365", {Variant(365)}, Tri::True},
        {"a + 2.5 > A", {Variant(0.0)}, Tri::True},  // one column, whatever the case
        {"A + B > 0", {Variant(5.0), N}, Tri::Null},
    };
    // As binary doubles 10.1 + 20.2 falls just below 30.3, so the first case is True only when the
    // sum is made in decimals.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const Condition condition(c.when);
        // The values are matched to columns by position, so the counts must agree before Evaluate
        // is called. In "C < A + B" the first value belongs to C, and "a + 2.5 > A" takes a single
        // value.
        ASSERT_EQ(condition.Columns().size(), c.values.size());
        EXPECT_EQ(condition.Evaluate(c.values), c.expected);
    }
    // Malformed text must be refused by the constructor, before there are any values: an empty
    // text, a missing operand, an open bracket, trailing text, a column without a comparison, or
    // the operator "/".
    for (const char* bad : {"", "A >", "A > 0 AND", "(A > 0", "A > 0 B", "A", "A / B"}) {
        EXPECT_THROW(Condition{bad}, vb::Err) << bad;
    }
}

}  // namespace
