// The classroom-based ADA checks of the county-operated charter community school screen
// (ATTCOECHCCSE) and of the block grant allocation rows (AttCsBgCoeAda), with the block grant rule
// set's failure row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "validate/RuleSetTesting.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSetFrame.h"
#include "validate/rules/ValidateATTCOECHCCSE.h"
#include "vb/Err.h"

using namespace validate;
using vb::Variant;
using vtest::N;
using vtest::v;
using vtest::Values;

namespace {

// The pairs in their order of evaluation: classroom-based line, column, the line's amount, the
// classroom-based amount, the line it is part of.
struct Pair {
    const char* Line;
    const char* Column;
    const char* Total;
    const char* Class;
    const char* Of;
};
// Both column names are written out because one does not always follow from the other: the last
// two pairs shorten the classroom-based name to ClassNPSLCI. The tests below pick entries by
// index, so the order matters: index 13 is line A-14, column B.
const Pair k201[] = {
    {"2", "A", "CountyCommunitySchoolsElemantary", "ClassCountyCommunitySchoolsElemantary", "1"},
    {"2", "B", "CountyCommunitySchoolsHigh", "ClassCountyCommunitySchoolsHigh", "1"},
    {"4", "A", "SpecialDayClassElementary", "ClassSpecialDayClassElementary", "3"},
    {"4", "B", "SpecialDayClassHigh", "ClassSpecialDayClassHigh", "3"},
    {"6", "A", "SpecialDayClassExtendedYearElementary",
     "ClassSpecialDayClassExtendedYearElementary", "5"},
    {"6", "B", "SpecialDayClassExtendedYearHigh", "ClassSpecialDayClassExtendedYearHigh", "5"},
    {"8", "A", "SpEdNpNs56366Elem", "ClassSpEdNpNs56366Elem", "7"},
    {"8", "B", "SpEdNpNs56366High", "ClassSpEdNpNs56366High", "7"},
    {"10", "A", "SpEdExtYr56366Elem", "ClassSpEdExtYr56366Elem", "9"},
    {"10", "B", "SpEdExtYr56366High", "ClassSpEdExtYr56366High", "9"},
    {"12", "A", "NonPublicSchoolsLicensedChildrenInstitutionElementary",
     "ClassNonPublicSchoolsLicensedChildrenInstitutionElementary", "11"},
    {"12", "B", "NonPublicSchoolsLicensedChildrenInstitutionHigh",
     "ClassNonPublicSchoolsLicensedChildrenInstitutionHigh", "11"},
    {"14", "A", "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended",
     "ClassNPSLCIElementaryExtended", "13"},
    {"14", "B", "NonPublicSchoolsLicensedChildrenInstitutionHighExtended",
     "ClassNPSLCIHighExtended", "13"},
};
const Pair k202[] = {
    {"2", "A", "KindergartenElementary", "KClassRoomADAElem", "1"},
    {"4", "A", "Grades1to3Elementary", "G1to3ClassRoomADAElem", "3"},
    {"6", "A", "Grades4to6Elementary", "G4to6ClassRoomADAElem", "5"},
    {"8", "A", "Grades7to8Elementary", "G7to8ClassRoomADAElem", "7"},
    {"10", "B", "Grades9to12High", "G9to12ClassRoomADAHigh", "9"},
    {"12", "A", "AdaKExYrSdc", "ClassAdaKExYrSdc", "11"},
    {"14", "A", "Ada1to3ExYrSdc", "ClassAda1to3ExYrSdc", "13"},
    {"16", "A", "Ada4to6ExYrSdc", "ClassAda4to6ExYrSdc", "15"},
    {"18", "A", "Ada7to8ExYrSdc", "ClassAda7to8ExYrSdc", "17"},
    {"20", "B", "Ada9to12ExYrSdc", "ClassAda9to12ExYrSdc", "19"},
    {"22", "A", "AdaKExYrSpEd56366", "ClassAdaKExYrSpEd56366", "21"},
    {"24", "A", "Ada1to3ExYrSpEd56366", "ClassAda1to3ExYrSpEd56366", "23"},
    {"26", "A", "Ada4to6ExYrSpEd56366", "ClassAda4to6ExYrSpEd56366", "25"},
    {"28", "A", "Ada7to8ExYrSpEd56366", "ClassAda7to8ExYrSpEd56366", "27"},
    {"30", "B", "Ada9to12ExYrSpEd56366", "ClassAda9to12ExYrSpEd56366", "29"},
    {"32", "A", "AdaKExYrSpEd56836", "ClassAdaKExYrSpEd56836", "31"},
    {"34", "A", "Ada1to3ExYrSpEd56836", "ClassAda1to3ExYrSpEd56836", "33"},
    {"36", "A", "Ada4to6ExYrSpEd56836", "ClassAda4to6ExYrSpEd56836", "35"},
    {"38", "A", "Ada7to8ExYrSpEd56836", "ClassAda7to8ExYrSpEd56836", "37"},
    {"40", "B", "Ada9to12ExYrSpEd56836", "ClassAda9to12ExYrSpEd56836", "39"},
    {"42", "A", "AdaKNpsLci", "ClassAdaKNpsLci", "41"},
    {"44", "A", "Ada1to3NpsLci", "ClassAda1to3NpsLci", "43"},
    {"46", "A", "Ada4to6NpsLci", "ClassAda4to6NpsLci", "45"},
    {"48", "A", "Ada7to8NpsLci", "ClassAda7to8NpsLci", "47"},
    {"50", "B", "Ada9to12NpsLci", "ClassAda9to12NpsLci", "49"},
    {"52", "A", "AdaKNps", "ClassAdaKNps", "51"},
    {"54", "A", "Ada1to3Nps", "ClassAda1to3Nps", "53"},
    {"56", "A", "Ada4to6Nps", "ClassAda4to6Nps", "55"},
    {"58", "A", "Ada7to8Nps", "ClassAda7to8Nps", "57"},
    {"60", "B", "Ada9to12Nps", "ClassAda9to12Nps", "59"},
};

// For the first entry of k201 this gives
// "A-2|A|E|ClassCountyCommunitySchoolsElemantary|Classroom-based ADA included in line A-1|Line A-2
// must be less than or equal to line A-1". The finding names the classroom-based column, not the
// line it is compared with.
std::string findingOf(const Pair& p) {
    const std::string line = std::string("A-") + p.Line;
    const std::string of = std::string("A-") + p.Of;
    return line + "|" + p.Column + "|E|" + p.Class + "|Classroom-based ADA included in line " + of +
           "|Line " + line + " must be less than or equal to line " + of;
}

// Inside this template and the next, N is the number of pairs, deduced from the array, and hides
// the Null value of the same name.
template <size_t N>
std::vector<std::string> columnsOf(const Pair (&pairs)[N]) {
    // The residence columns are not among the keys that makeRows adds by itself, so they have to
    // be listed here for the findings to carry them.
    std::vector<std::string> columns = {"RES_COUNTY_ID", "RES_SCHOOL_DISTRICT_ID"};
    for (const Pair& p : pairs) {
        columns.push_back(p.Total);
        columns.push_back(p.Class);
    }
    return columns;
}

// Every line 10, every classroom-based part at most its line.
template <size_t N>
Values passingRow(const Pair (&pairs)[N]) {
    // These are the default county and district again, so a test that needs to tell residence from
    // the keys sets other values.
    Values row = {{"RES_COUNTY_ID", v(19)}, {"RES_SCHOOL_DISTRICT_ID", v(64733)}};
    for (const Pair& p : pairs) {
        // Both sides get the same amount, so an untouched row also tests the limit: equal is
        // allowed.
        row[p.Total] = v(10.1);
        row[p.Class] = v(10.1);
    }
    return row;
}

// These tests call the rule set directly. The check state that ValidateTable would otherwise fill
// is therefore set before each test.
class CharterCommunitySchoolRules : public ::testing::Test {
  protected:
    void SetUp() override { vtest::setCheck("AttCoeCHCcSe", 42, "the where clause"); }
    // The four total columns are added although they have no entry in k201, so that a test can
    // give them values which would break the rule if they were compared.
    std::vector<std::string> columns() const {
        std::vector<std::string> c = columnsOf(k201);
        for (const char* total :
             {"TotalADAElementary", "TotalADAHigh", "ClassTotalADAElementary", "ClassTotalADAHigh"})
            c.push_back(total);
        return c;
    }
};

TEST_F(CharterCommunitySchoolRules, EachClassroomLineAboveItsLineIsOneFindingAndEqualPasses) {
    for (const Pair& p : k201) {
        SCOPED_TRACE(p.Class);
        Values row = passingRow(k201);
        // 10.11 > 10.1 only by the decimal cent.
        row[p.Class] = v(10.11);
        auto rows = vtest::makeRows(columns(), {row});
        auto errors = ValidateATTCOECHCCSE(rows, nullptr);
        // Comparing the whole list also shows that the other thirteen pairs stay silent when one
        // is broken.
        EXPECT_EQ(vtest::findings(*errors), std::vector<std::string>{findingOf(p)});
    }
}

// A comparison with Null on either side is not a finding. Treating Null as 0 would report 50
// against the missing amount of line A-1.
TEST_F(CharterCommunitySchoolRules, ANullSidePassesAndTheTotalLinesAreNeverCompared) {
    Values row = passingRow(k201);
    row["ClassCountyCommunitySchoolsElemantary"] = v(50);
    row["CountyCommunitySchoolsElemantary"] = N;
    row["ClassSpecialDayClassHigh"] = N;
    row["SpecialDayClassHigh"] = v(0);
    row["ClassTotalADAElementary"] = v(99);
    row["TotalADAElementary"] = v(1);
    // TotalADAHigh is not set here and keeps the 0 of makeRows, so 99 stands against 0 and still
    // must give nothing.
    row["ClassTotalADAHigh"] = v(99);
    auto rows = vtest::makeRows(columns(), {row});
    EXPECT_EQ(vtest::findings(*ValidateATTCOECHCCSE(rows, nullptr)), std::vector<std::string>{});
}

TEST_F(CharterCommunitySchoolRules, EmptyInputGivesEmptyErrors) {
    auto rows = vtest::makeRows(columns(), {});
    auto errors = ValidateATTCOECHCCSE(rows, nullptr);
    // The pointer is checked first because the next line dereferences it.
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->RecordCount(), 0);
}

TEST_F(CharterCommunitySchoolRules, FindingsFollowTheRowsWithKeysAndResidenceAndPositionComesBack) {
    Values first = passingRow(k201);
    // The two rows with findings get different residence values, so a finding that took them from
    // the wrong row would be noticed.
    first["RES_SCHOOL_DISTRICT_ID"] = v(100);
    first["ClassCountyCommunitySchoolsElemantary"] = v(11);
    first["ClassCountyCommunitySchoolsHigh"] = v(11);
    Values second = passingRow(k201);
    second["RES_COUNTY_ID"] = v(7);
    second["RES_SCHOOL_DISTRICT_ID"] = v(200);
    // 10.2 is above the 10.1 of its line, which breaks just the last pair of the table.
    second["ClassNPSLCIHighExtended"] = v(10.2);
    second["School_ID"] = Variant::Long(5);
    // The third row passes. It is there so that the caller can stand on a row that is not the last
    // one reported.
    Values third = passingRow(k201);
    auto rows = vtest::makeRows(columns(), {first, second, third});
    rows->MoveLast();

    auto errors = ValidateATTCOECHCCSE(rows, nullptr);

    // Findings come row by row, and within a row in the order of the table: two from the first
    // row, then one from the second.
    EXPECT_EQ(
        vtest::findings(*errors),
        (std::vector<std::string>{findingOf(k201[0]), findingOf(k201[1]), findingOf(k201[13])}));
    EXPECT_EQ(vtest::column(*errors, "Line_Name2"),
              (std::vector<std::string>{"A-002", "A-002", "A-014"}));
    // The residence county comes from RES_COUNTY_ID, so the second row gives 7, while CountyID
    // below stays 19 because it is copied from the key County_ID.
    EXPECT_EQ(vtest::column(*errors, "Res_County_ID"), (std::vector<std::string>{"19", "19", "7"}));
    EXPECT_EQ(vtest::column(*errors, "Res_School_District_ID"),
              (std::vector<std::string>{"100", "100", "200"}));
    // The school of the second row is 5 and appears in its finding alone, so the keys are read
    // again for each row.
    EXPECT_EQ(vtest::column(*errors, "School_ID"), (std::vector<std::string>{"0", "0", "5"}));
    EXPECT_EQ(vtest::column(*errors, "CountyID"), (std::vector<std::string>{"19", "19", "19"}));
    EXPECT_EQ(vtest::column(*errors, "Form_No"), (std::vector<std::string>{"42", "42", "42"}));
    EXPECT_EQ(vtest::column(*errors, "Where_Clause")[0], "the where clause");
    EXPECT_EQ(rows->AbsolutePosition(), 3);
}

// This rule set has no handler row. A failed read leaves as an exception, and the caller gets no
// recordset at all.
TEST_F(CharterCommunitySchoolRules, AMissingColumnEndsTheCheckWithoutAResult) {
    std::vector<std::string> c = columns();
    std::erase(c, std::string("ClassNPSLCIHighExtended"));
    Values row = passingRow(k201);
    // The value has to go along with the column, or makeRows would try to set a field that the
    // recordset does not have.
    row.erase("ClassNPSLCIHighExtended");
    auto rows = vtest::makeRows(c, {row});
    EXPECT_ANY_THROW(ValidateATTCOECHCCSE(rows, nullptr));
}

// The block grant rule set runs the check in its frame, with its handler, on each allocation row.
std::shared_ptr<ado::Recordset> checkAllocations(const std::shared_ptr<ado::Recordset>& rows) {
    // Giving the frame a label turns on the handler, so a failure inside the rules becomes a row
    // with that label after the findings made so far.
    return RunRuleSet({"ATT_CS_BG_COE"}, rows, nullptr, [](RuleSetContext& ctx) {
        // The check looks at the current row alone and ForEachRow moves the recordset, which is
        // why it is called once per row with the context's own recordset.
        ctx.ForEachRow([&] { ValidateAttCsBgCoeClassroomAda(ctx, ctx.CurrentValues()); });
    });
}

class BlockGrantClassroomAda : public ::testing::Test {
  protected:
    void SetUp() override { vtest::setCheck("AttCsBgCoe", 49, "the where clause"); }
};

// As above, one amount at a time goes from 10.1 to 10.11, so a swapped or missing column name in
// any of the thirty pairs is traced to its line.
TEST_F(BlockGrantClassroomAda, EachClassroomLineAboveItsLineIsOneFinding) {
    for (const Pair& p : k202) {
        SCOPED_TRACE(p.Class);
        Values row = passingRow(k202);
        row[p.Class] = v(10.11);
        auto errors = checkAllocations(vtest::makeRows(columnsOf(k202), {row}));
        EXPECT_EQ(vtest::findings(*errors), std::vector<std::string>{findingOf(p)});
    }
    // One finding is spelled out in full, because the loop compares against texts that the helper
    // puts together itself.
    EXPECT_EQ(findingOf(k202[29]),
              "A-60|B|E|ClassAda9to12Nps|Classroom-based ADA included in line A-59|"
              "Line A-60 must be less than or equal to line A-59");
}

// The first row has a Null once on the classroom-based side and once on the line's side, and
// neither gives a finding. The only finding comes from the second row, where 10.2 exceeds 10.1 on
// line A-20.
TEST_F(BlockGrantClassroomAda, NullSidesPassAndFindingsCarryResidenceButNoKeys) {
    Values first = passingRow(k202);
    first["ClassAda9to12ExYrSdc"] = N;
    first["Ada9to12ExYrSdc"] = v(0);
    first["ClassAdaKNps"] = v(3);
    first["AdaKNps"] = N;
    Values second = passingRow(k202);
    second["RES_COUNTY_ID"] = v(33);
    second["RES_SCHOOL_DISTRICT_ID"] = v(300);
    second["ClassAda9to12ExYrSdc"] = v(10.2);
    auto errors = checkAllocations(vtest::makeRows(columnsOf(k202), {first, second}));
    EXPECT_EQ(vtest::findings(*errors), std::vector<std::string>{findingOf(k202[9])});
    EXPECT_EQ(vtest::column(*errors, "Line_Name2"), std::vector<std::string>{"A-020"});
    EXPECT_EQ(vtest::column(*errors, "Res_County_ID"), std::vector<std::string>{"33"});
    EXPECT_EQ(vtest::column(*errors, "Res_School_District_ID"), std::vector<std::string>{"300"});
    // The key fields stay Null here although the rows have keys. In the charter school rule set
    // above the same fields are filled.
    for (const char* key : {"FiscalYear", "PeriodID", "CountyID", "SchoolDistrictID", "School_ID"})
        EXPECT_EQ(vtest::column(*errors, key), std::vector<std::string>{"<Null>"}) << key;
}

// The pairs are read one after another, so what was found before the missing column is kept and
// what comes after it is not evaluated.
TEST_F(BlockGrantClassroomAda, AMissingColumnKeepsEarlierFindingsAndEndsInTheFailureRow) {
    std::vector<std::string> c = columnsOf(k202);
    std::erase(c, std::string("ClassAdaKNpsLci"));  // the pair of A-42
    Values row = passingRow(k202);
    row.erase("ClassAdaKNpsLci");
    // 20 against 10.1 breaks the first pair, which is evaluated well before line A-42.
    row["KClassRoomADAElem"] = v(20);
    row["ClassAdaKNps"] = v(20);  // after the failing pair: never reached
    auto errors = checkAllocations(vtest::makeRows(c, {row}));
    EXPECT_EQ(
        vtest::findings(*errors),
        (std::vector<std::string>{findingOf(k202[0]), vtest::unexpectedRow("ATT_CS_BG_COE")}));
    // Index 1 is the handler row. It takes its description from the check state, but it belongs to
    // no allocation row, so its residence is Null.
    EXPECT_EQ(vtest::column(*errors, "Where_Clause_Description")[1], "the where clause");
    EXPECT_EQ(vtest::column(*errors, "Res_County_ID")[1], "<Null>");
}

}  // namespace
