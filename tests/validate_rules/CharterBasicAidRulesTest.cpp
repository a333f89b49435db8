// The basic aid supplement charter rule set (CS_BA) against the school's block grant attendance,
// and the charter revenue limit K-12 rule set.

#include <string>
#include <vector>

#include "RulesFixture.h"
#include "validate/front/RuleSets.h"

using vb::Variant;
using vrules::L;
using vrules::t;
using vrules::v;
using vtest::N;
using vtest::Values;

namespace {

// These are the columns of the entry rows handed to the rule set. Each total is followed by its
// classroom-based figure, the pairing of lines A-1/A-2, A-3/A-4 and A-5/A-6 in the sum findings.
const std::vector<std::string> kCsBaColumns = {
    "RES_COUNTY_ID", "RES_SCHOOL_DISTRICT_ID", "ADA_TOT",  "ClassADA",
    "SpEdRegADA",    "ClassADASpEd",           "ExtyrADA", "ClassADAExtYr"};

// Totals and classroom-based columns alternate in line order, and a digit from 1 to 4 completes
// each name. Kinder1 is line A-1, ClassKinder1 is A-2, ClassG9to121 is A-10 and Kinder2 starts the
// next ten at A-11.
const char* const kGradeSpans[] = {"Kinder", "ClassKinder", "G1to3", "ClassG1to3",
                                   "G4to6",  "ClassG4to6",  "G7to8", "ClassG7to8",
                                   "G9to12", "ClassG9to12"};
// Section B in line order, B-1 to B-10. These names are complete as they stand, so they get no
// digit.
const char* const kSpecialEducation[] = {
    "RES_ELEM_SP_ED_KINDER",      "ClassB2Elem", "RES_ELEM_SP_ED_56836_1TO3", "ClassB4Elem",
    "RES_ELEM_SP_ED_56836_4TO6",  "ClassB6Elem", "RES_ELEM_SP_ED_56836_7TO8", "ClassB8Elem",
    "RES_HIGH_SP_ED_56836_9TO12", "ClassB10High"};

// Gives fifty names: ten spans for each of four digits, then the ten of section B. The table
// definition and the inserted records both take their columns from here, so a column added or
// renamed here reaches both.
std::vector<std::string> blockGrantColumns() {
    std::vector<std::string> columns;
    // The digit is the outer loop, so the names come out in line order, A-1 to A-40.
    for (int digit = 1; digit <= 4; ++digit)
        for (const char* span : kGradeSpans) columns.push_back(span + std::to_string(digit));
    for (const char* c : kSpecialEducation) columns.emplace_back(c);
    return columns;
}

// The six sum findings before their ending.
const std::string kS[] = {
    "A-1|A|E|ADA_TOT|Regular ADA Total|Sum of Regular ADA totals must be less than or equal to "
    "Charter School Block Grant ADA totals (A-1 + A-3 + A-5 + A-7 + A-9)",
    "A-2|A|E|ClassADA|Classroom-based ADA reported in line A-1|Sum of Classroom ADA totals must be "
    "less than or equal to Charter School Block Grant Classroom-based ADA totals (A-2 + A-4 + A-6 "
    "+ A-8 + A-10)",
    "A-3|A|E|SpEdRegADA|Special Ed-NonPublic Nonsectarian Schools/Licensed childrens Institutions "
    "ADA per E.C. 56836.16 reported in Regular ADA Total|Sum of Special Ed ADA totals must be less "
    "than or equal to Charter School Block Grant ADA totals (B-1 + B-3 + B-5 + B-7 + B-9)",
    "A-4|A|E|ClassADASpEd|Classroom-based ADA reported in line A-3|Sum of Classroom ADA totals "
    "must be less than or equal to Charter School Block Grant Classroom-based ADA totals (B-2 + "
    "B-4 + B-6 + B-8 + B-10)",
    "A-5|A|E|ExtyrADA|Extended year ADA Total|Sum of Extended year ADA totals must be less than or "
    "equal to Charter School Block Grant ADA totals (A-11 + A-13 + A-15 + A-17 + A-19 + A-21 + "
    "A-23 + A-25 + A-27 + A-29 + A-31 + A-33 + A-35 + A-37 + A-39)",
    "A-6|A|E|ClassADAExtYr|Classroom-based ADA reported in line A-5|Sum of Classroom ADA totals "
    "must be less than or equal to Charter School Block Grant Classroom-based ADA totals (A-12 + "
    "A-14 + A-16 + A-18 + A-20 + A-22 + A-24 + A-26 + A-28 + A-30 + A-32 + A-34 + A-36 + A-38 + "
    "A-40)",
};
// The numbers in `which` are those of the findings A-1 to A-6, counted from 1, hence the i - 1.
// Their order is the order expected from the rule set, and a number outside 1 to 6 would read past
// kS.
std::vector<std::string> sums(const char* ending, std::vector<int> which = {1, 2, 3, 4, 5, 6}) {
    std::vector<std::string> out;
    for (int i : which) out.push_back(kS[i - 1] + ending);
    return out;
}
// Both endings start with a space because sums() appends them directly to the message. They tell
// which records the sums were held against: type 1 for resident, type 11 for non-resident.
const char* const kResident = " for Resident";
const char* const kNonResident = " for Non Resident";

// Builds the two parameters the rule set looks up by key. The collection takes the value first and
// the key second. The default district 64733 is one that gets checked, unlike 67041 in a later
// test.
ParamCollectionPtr params(const Variant& districtType, const Variant& logonDistrict = L(64733)) {
    auto p = std::make_shared<ParamCollection>();
    p->Add(districtType, "DistrictType");
    p->Add(logonDistrict, "LogonDistrictID");
    return p;
}

// The entry rows by district of residence: 10.1 + 20.1 regular ADA (30.2, which binary floating
// point does not make 30.2), 5 classroom-based, 3 special education, 1, 4 extended year, 2.
const std::vector<Values> kEntries = {
    {{"RES_COUNTY_ID", L(19)},
     {"RES_SCHOOL_DISTRICT_ID", L(61000)},
     {"ADA_TOT", v(10.1)},
     {"ClassADA", v(5)},
     {"SpEdRegADA", v(3)},
     {"ClassADASpEd", v(1)},
     {"ExtyrADA", v(4)},
     {"ClassADAExtYr", v(2)}},
    {{"RES_COUNTY_ID", L(20)}, {"RES_SCHOOL_DISTRICT_ID", L(62000)}, {"ADA_TOT", v(20.1)}},
};

// Each test starts with two resident records and one non-resident record. Over the two resident
// ones regular ADA is 10 + 10.2 + 10 = 30.2, and the other five sums are 5, 3, 1, 4 and 2, just
// what kEntries adds up to. The non-resident record holds 1 in Kinder1 and 0 elsewhere, so all six
// entry sums exceed it.
class CsBaTest : public vrules::RulesTest {
  protected:
    void SetUp() override {
        RulesTest::SetUp();
        check("CS_BA", 50);
        // The block grant screen's table comes with its own screens; here it has what is read.
        std::string ddl =
            "CREATE TABLE IF NOT EXISTS ATT_CS_BG_U (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID "
            "LONG, SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, TYPE LONG";
        for (const std::string& c : blockGrantColumns()) ddl += ", " + c + " DOUBLE";
        exec(ddl + ")");
        // Resident records that cover the entries exactly, and non-resident ones that do not.
        blockGrant(1, {{"Kinder1", v(10)}, {"G1to31", v(10.2)}});
        // A second record of the same type makes the rule set add across records as well as across
        // columns: neither record covers the 30.2 by itself.
        blockGrant(1, {{"G1to31", v(10)},
                       {"ClassKinder1", v(5)},
                       {"RES_ELEM_SP_ED_KINDER", v(3)},
                       {"ClassB2Elem", v(1)},
                       {"Kinder2", v(4)},
                       {"ClassKinder2", v(2)}});
        blockGrant(11, {{"Kinder1", v(1)}});
    }

    // A block grant record of the school of the type, every column 0 unless `values` says.
    void blockGrant(int type, const Values& values) {
        // Zeros go in first and the caller's values last, so a test can replace a 0 with a figure
        // or with Null. The difference matters, since a Null changes the outcome of a sum and a 0
        // just adds nothing.
        Values row = {{"TYPE", L(type)}};
        for (const std::string& c : blockGrantColumns()) row[c] = v(0);
        for (const auto& [name, value] : values) row[name] = value;
        insert("ATT_CS_BG_U", row);
    }

    std::vector<std::string> findings(const std::vector<Values>& entries,
                                      const ParamCollectionPtr& p) {
        // The result is dereferenced without a check, so the rule set has to return a recordset
        // even when it fails; the failure is then one of its rows.
        auto errors = validate::ValidateCS_BA(vtest::makeRows(kCsBaColumns, entries), p);
        return vtest::findings(*errors);
    }
};

// Works on a copy, so kEntries stays as it is for the other cases. `row` counts from 0 and must be
// 0 or 1; a column the row lacks is added, one it has is replaced.
std::vector<Values> entriesWith(size_t row, const Values& values) {
    std::vector<Values> entries = kEntries;
    for (const auto& [name, value] : values) entries[row][name] = value;
    return entries;
}

// Sums are compared as decimals: 10.1 + 20.1 against 30.2 must find nothing. The district type is
// matched without regard to case, as both "Unified" and "UNIFIED" select the non-resident records.
TEST_F(CsBaTest, EntrySumsAgainstTheBlockGrantRecordsOfTheDistrictType) {
    const std::string classroom =
        "A-1|A|E|ClassADA|Classroom-based ADA included in line A-1|Line A-2 must be less than or "
        "equal to line A-1";
    // The margins are small on purpose. An extended year entry of 0.01 in the second row makes
    // 4.01 against 4, which gives finding 5. Classroom-based ADA of 20.2 exceeds that row's own
    // 20.1 and also lifts the sum to 25.2 against 5, so the row's finding comes first and the
    // sum's after it.
    struct Case {
        const char* name;
        std::vector<Values> entries;
        Variant districtType;
        std::vector<std::string> findings;
    } cases[] = {
        {"resident records cover the entries", kEntries, t("ELEMENTARY"), {}},
        {"any other text reads as resident", kEntries, t(""), {}},
        {"a unified district: the non-resident records", kEntries, t("Unified"),
         sums(kNonResident)},
        {"a sum 0.01 above", entriesWith(1, {{"ExtyrADA", v(0.01)}}), t("HIGH"),
         sums(kResident, {5})},
        {"a row's classroom-based ADA above its total, then the sum",
         entriesWith(1, {{"ClassADA", v(20.2)}}),
         t("HIGH"),
         {classroom, sums(kResident, {2}).front()}},
        {"an empty entry: its sum finds nothing", entriesWith(0, {{"SpEdRegADA", N}}), t("UNIFIED"),
         sums(kNonResident, {1, 2, 4, 5, 6})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing whole vectors checks the order and the number of findings as well as their
        // text.
        EXPECT_EQ(findings(c.entries, params(c.districtType)), c.findings);
    }

    // A per-row finding names its residence; a sum finding the first row's keys alone.
    auto errors = validate::ValidateCS_BA(
        vtest::makeRows(kCsBaColumns, entriesWith(1, {{"ClassADA", v(20.2)}, {"School_ID", L(7)}})),
        params(t("HIGH")));
    // This is the part both findings share. School_ID 7 is set on the second row alone, so the 7
    // must appear with that row's finding and the sum finding must show 0, with no residence.
    const std::string where =
        std::string("|") + vrules::kWhere + "|" + vrules::kWhere + "|2004|2|19|64733|";
    EXPECT_EQ(vrules::rowsOf(*errors, vrules::kPlacement),
              (std::vector<std::string>{"A-001" + where + "7|20|62000",
                                        "A-002" + where + "0|<Null>|<Null>"}));
}

// Separates two effects of Null. For the first column of a sum it counts as a shortfall and is
// reported; for a later column it leaves the total unknown and nothing is reported.
TEST_F(CsBaTest, MissingBlockGrantFiguresAreFindings) {
    // No record of the type: every first alias is Null.
    exec("DELETE FROM ATT_CS_BG_U WHERE TYPE = 1");
    EXPECT_EQ(findings(kEntries, params(t("ELEMENTARY"))), sums(kResident));
    // A Null first alias is a finding, a Null among the others makes the total unknown.
    blockGrant(1, {{"Kinder1", N},
                   {"G1to31", v(31)},
                   {"ClassG1to31", N},
                   {"ClassKinder1", v(5)},
                   {"RES_ELEM_SP_ED_KINDER", v(3)},
                   {"ClassB2Elem", v(1)},
                   {"Kinder2", v(4)},
                   {"ClassKinder2", v(2)}});
    // Kinder1 is the first column of sum 1, so its Null is reported although G1to31 holds 31, more
    // than the 30.2 entered. ClassG1to31 is a later column of sum 2, so that sum is silent. The
    // other four are equal to their entries.
    EXPECT_EQ(findings(kEntries, params(t("ELEMENTARY"))), sums(kResident, {1}));
}

// Dropping the table turns a read of the block grant records into a failure row. An empty result
// for district 67041 therefore proves that the records were not read, and the 99 against 10.1 that
// the row rule was skipped too.
TEST_F(CsBaTest, TheLogonDistrictThatIsNotCheckedAndTheFailureRow) {
    // Nothing is checked for it, and the block grant records are not read.
    exec("DROP TABLE ATT_CS_BG_U");
    EXPECT_EQ(findings(entriesWith(0, {{"ClassADA", v(99)}}), params(t("UNIFIED"), L(67041))),
              std::vector<std::string>{});

    // Classroom-based ADA of 99 against 10.1 is found while going through the rows. The missing
    // table stops the check only after that, so the failure row comes last.
    const std::string failure = vtest::unexpectedRow("CS_BA");
    // The per-row findings before the failure stay.
    EXPECT_EQ(findings(entriesWith(0, {{"ClassADA", v(99)}}), params(t("UNIFIED"))),
              (std::vector<std::string>{
                  "A-1|A|E|ClassADA|Classroom-based ADA included in line A-1|Line A-2 must be "
                  "less than or equal to line A-1",
                  failure}));
    auto noLogon = std::make_shared<ParamCollection>();
    noLogon->Add(t("UNIFIED"), "DistrictType");
    // No collection, no logon district, a Null district type and a logon district that is not a
    // number each end in the failure row. The first is written ParamCollectionPtr() because the
    // elements of a braced list in a range loop must share one type. kEntries has no row finding,
    // so the failure stands alone.
    for (const ParamCollectionPtr& p :
         {ParamCollectionPtr(), noLogon, params(N), params(t("UNIFIED"), t("abc"))}) {
        EXPECT_EQ(findings(kEntries, p), std::vector<std::string>{failure});
    }
    // An empty input reads no parameter.
    EXPECT_EQ(validate::ValidateCS_BA(vtest::makeRows(kCsBaColumns, {}), nullptr)->RecordCount(),
              0);
}

// Unlike CS_BA, this rule set leaves the stepping to its caller: it checks the row the recordset
// stands on and must not move it.
TEST_F(CsBaTest, CharterRevenueLimitChecksTheCurrentRowOnly) {
    check("CharterRevenueLimitK12", 0);
    // NonResidentClassrommBasedADA is spelled this way in the finding too, so the column and the
    // expected text have to change together.
    const std::vector<std::string> columns = {"TotalNonResidentADA",
                                              "NonResidentClassrommBasedADA"};
    const std::string finding =
        "A-2|A|E|NonResidentClassrommBasedADA|Non-Resident classroom based ADA|Line A-2 must be "
        "less than or equal to line A-1";
    // Equal figures pass, 5.01 against 5 is a finding, and a Null total is not compared.
    auto rows = vtest::makeRows(
        columns, {{{"TotalNonResidentADA", v(5)}, {"NonResidentClassrommBasedADA", v(5)}},
                  {{"TotalNonResidentADA", v(5)}, {"NonResidentClassrommBasedADA", v(5.01)}},
                  {{"TotalNonResidentADA", N}, {"NonResidentClassrommBasedADA", v(5.01)}}});
    std::vector<std::string> found;
    for (int row = 0; row < 3; ++row) {
        const auto errors = validate::ValidateCHARTERREVENUELIMITK12(rows, nullptr);
        for (const std::string& f : vtest::findings(*errors)) found.push_back(f);
        // AbsolutePosition counts from 1, hence row + 1. Had the rule set moved the recordset, the
        // next pass would check the wrong row.
        EXPECT_EQ(rows->AbsolutePosition(), row + 1);
        rows->MoveNext();
    }
    // One finding from three calls shows that each call looked at one row; a check of the whole
    // set would have reported the second row three times.
    EXPECT_EQ(found, std::vector<std::string>{finding});
}

}  // namespace
