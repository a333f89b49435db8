// Row totals of the attendance tables, reached through the dispatch by the names the screens
// pass. The column lists below are written down independently of the library's own tables, so a
// misspelt or misplaced column in either shows here.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "calc/front/GeneralRoutines.h"
#include "vb/Variant.h"

namespace {

using vb::Variant;

// One expected total: the column the library must write and the columns it must add up to get it.
// The order of the inputs has no effect on a correct sum, but it decides which power of two each
// input holds, because fill and expectedSum both work from positions.
struct Total {
    // Written by the calculation, and the name shown in the trace when a row's check fails. It
    // must not also be an input of another total, since fill would then write the column twice and
    // the expected sum would no longer hold.
    std::string column;
    // Each name may stand in one total of a table and only once there. A repeated name would be
    // overwritten with its later weight: a column listed at positions 0 and 2 would end up holding
    // 4, while expectedSum still counts 1 + 4 for it.
    std::vector<std::string> inputs;
};

// Everything the tests need to know about one table. To cover another table it is enough to add an
// entry to tableCases, since the recordset, its values and the expected results are all derived
// from this.
struct TableCase {
    // Passed to DispatchCalculation as it stands, and also used as the trace label, so a failure
    // inside the loops names its table.
    std::string tableName;
    // Needs at least one total, and the first one at least one input: the row test takes front()
    // of both to place its Null, which is undefined on an empty vector.
    std::vector<Total> totals;
    // These columns exist in the recordset so that adding one by mistake gives a wrong number.
    // ATT_SD_BS lists Elem_Comm_DaySchl here, for example, although ATT_SD counts it in
    // Elem_ADA_Tot; ATT_SD_BS counts ELEM_SP_EDU_COMM in that place.
    std::vector<std::string> outside;  // columns of the table that enter no total
};

const std::vector<TableCase>& tableCases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The longest totals have 24 inputs; with the largest factor they reach 5 * (2^24 - 1)
    // = 83886075, far below 2^53, so every sum is exact in a double and can be compared without a
    // tolerance.
    static const std::vector<TableCase> cases = {
        {"ATT_SD",
         {
             {"Elem_ADA_Tot",
              {"Elem_RegSchl_Kinder", "Elem_RegSchl_Grade1to3", "Elem_RegSchl_Grade4to6",
               "Elem_RegSchl_Grade7to8", "Elem_RegSchl_Opp", "Elem_RegSchl_Home",
               "Elem_Sp_Edu_Sp_Day_Class", "Elem_SP_Edu_NonPub_56366", "Elem_SP_Edu_NonPub_56836",
               "Elem_Comm_DaySchl", "Elem_Ext_Year_Sp_Edu_Day_Class", "Elem_Ext_Year_NonPub_56366",
               "Elem_Ext_Year_NonPub_56836", "SpEdSNF56836Elem", "ExtSpEdSNF56836Elem"}},
             {"High_ADA_Tot",
              {"High_RegSchl_Grade9to12", "High_RegSchl_Cont", "High_RegSchl_Opp",
               "High_RegSchl_Home", "High_SP_Edu_Sp_Day_Class", "High_SP_Edu_NonPub_56366",
               "High_SP_Edu_NonPub_56836", "High_Comm_DaySchl", "High_Adult_Edu_Concurr",
               "High_Adult_Edu_Not_Concurr", "High_Adult_Stu_18th_Full_Study",
               "High_Adult_Edu_Correctional", "High_Reg_Occu_Ada", "High_Ext_Year_Sp_Edu_Day_Class",
               "High_Ext_Year_NonPub_56366", "High_Ext_Year_NonPub_56836", "SpEdSNF56836High",
               "ExtSpEdSNF56836High"}},
             {"Elem_SummerSchl_Hr_Tot",
              {"Elem_SummerSchl_GradeK12_Core", "Elem_SummerSchl_Grade7to12",
               "Elem_SummerSchl_Risk_7to9", "Elem_SummerSchl_Risk_2to6",
               "ELEM_SUMMERSCHL_PLOM_2TO6", "Elem_SummerSchl_Int_K4",
               "Elem_SummerSchl_Grade7to8_Int"}},
             {"High_SummerSchl_Hr_Tot",
              {"High_SummerSchl_GradeK12_Core", "High_SummerSchl_Grade7to12",
               "High_SummerSchl_Risk_7to9"}},
         },
         {}},
        {"ATT_SD_BS",
         {
             {"Elem_ADA_Tot",
              {"Elem_RegSchl_Kinder", "Elem_RegSchl_Grade1to3", "Elem_RegSchl_Grade4to6",
               "Elem_RegSchl_Grade7to8", "Elem_RegSchl_Opp", "Elem_RegSchl_Home",
               "Elem_Sp_Edu_Sp_Day_Class", "Elem_SP_Edu_NonPub_56366", "Elem_SP_Edu_NonPub_56836",
               "ELEM_SP_EDU_COMM", "Elem_Ext_Year_Sp_Edu_Day_Class", "Elem_Ext_Year_NonPub_56366",
               "Elem_Ext_Year_NonPub_56836", "SpEdSNF56836Elem", "ExtSpEdSNF56836Elem"}},
             {"High_ADA_Tot",
              {"High_RegSchl_Grade9to12", "High_RegSchl_Cont", "High_RegSchl_Opp",
               "High_RegSchl_Home", "High_SP_Edu_Sp_Day_Class", "High_SP_Edu_NonPub_56366",
               "High_SP_Edu_NonPub_56836", "HIGH_SP_EDU_COMM", "High_Adult_Edu_Concurr",
               "High_Adult_Edu_Not_Concurr", "High_Adult_Stu_18th_Full_Study",
               "High_Adult_Edu_Correctional", "High_Reg_Occu_Ada", "High_Ext_Year_Sp_Edu_Day_Class",
               "High_Ext_Year_NonPub_56366", "High_Ext_Year_NonPub_56836", "SpEdSNF56836High",
               "ExtSpEdSNF56836High"}},
         },
         {"Elem_Comm_DaySchl", "High_Comm_DaySchl"}},
        {"SE_SDCOE_ROCPH",
         {
             {"ADA_Tot", {"ADA_HADICAPPED_PERSONS", "ADA_DEAF_PERSONS", "ADA_ORTHO_HANDICAP"}},
             {"Exp_Tot", {"EXP_HADICAPPED_PERSONS", "EXP_DEAF_PERSONS", "EXP_ORTHO_HANDICAP"}},
         },
         {}},
        {"GATE_ALL",
         {
             {"TotalADAElementary", {"NO_PUPILS_ONE_SEMESTER", "NO_PUPILS_TWO_SEMESTER"}},
         },
         {}},
        {"SciCs",
         {
             {"ELEM_SUPPL_INS_HR_TOT",
              {"ELEM_SUMMERSCHL_RET_7TO9", "ELEM_SUMMERSCHL_RET_2TO6", "ELEM_SUMMERSCHL_PLOM_2TO6",
               "ELEM_SUMMERSCHL_7TO8_INT_PGM", "GradesKto12CoreInstructionElementary",
               "Grades712RemedialInstructionElementary", "GradesK4IntensiveReadingElementary"}},
             {"HIGH_SUPPL_INS_HR_TOT",
              {"HIGH_SUMMERSCHL_RET_7TO9", "GradesKto12CoreInstructionHigh",
               "Grades712RemedialInstructionHigh"}},
         },
         {"HIGH_SUMMERSCHL_RET_2TO6", "HIGH_SUMMERSCHL_PLOM_2TO6", "GradesK4IntensiveReadingHigh",
          "HIGH_SUMMERSCHL_7TO8_INT_PGM", "ApprenticeHoursPursuantElementary",
          "ApprenticeHoursPursuantHigh"}},
        {"ATT_CS_RL",
         {
             {"Elem_ADA_Tot",
              {"Elem_RegSchl_Kinder", "Elem_RegSchl_Grade1to3", "Elem_RegSchl_Grade4to6",
               "Elem_RegSchl_Grade7to8", "ELEM_SP_ED_SP_DAY_CLASS", "ELEM_SP_ED_NONPUB_56366",
               "ELEM_SP_ED_NONPUB_56836", "SpDayElem", "ExtYrNpNSElem", "ExtYrNpNS1Elem"}},
             {"High_ADA_Tot",
              {"High_RegSchl_Grade9to12", "HIGH_SP_ED_SP_DAY_CLASS", "HIGH_SP_ED_NONPUB_56366",
               "HIGH_SP_ED_NONPUB_56836", "SpDayHigh", "ExtYrNpNSHigh", "ExtYrNpNS1High"}},
             {"ClassTotElem",
              {"AdaClassEK", "AdaClassE1to3", "AdaClassE4to6", "AdaClassE7to8", "AdaSpEdDayClassE",
               "AdaSpEdNps56366E", "AdaSpEdNps56836E", "ClassSpDayElem", "ClassExtYrNpNSElem",
               "ClassExtYrNpNS1Elem"}},
             {"ClassTotHigh",
              {"AdaClassH9to12", "AdaSpEdDayClassH", "AdaSpEdNps56366H", "AdaSpEdNps56836H",
               "ClassSpDayHigh", "ClassExtYrNpNSHigh", "ClassExtYrNpNS1High"}},
             {"NRES_ELEM_ADA_TOT",
              {"NRES_ELEM_KINDER", "NRES_ELEM_GRADE1TO3", "NRES_ELEM_GRADE4TO6",
               "NRES_ELEM_GRADE7TO8", "SpDayNRElem", "ExtYrNpNSNRElem", "ExtYrNpNS1NRElem",
               "TotSpEdSDCElem", "TotSpEdNPNS56366Elem", "TotSpEdNPNS56836Elem"}},
             {"NRES_HIGH_ADA_TOT",
              {"NRES_HIGH_GRADE9TO12", "SpDayNRHigh", "ExtYrNpNSNRHigh", "ExtYrNpNS1NRHigh",
               "TotSpEdSDCHigh", "TotSpEdNPNS56366High", "TotSpEdNPNS56836High"}},
             {"ClassTotNRElem",
              {"AdaNonResClassEK", "AdaNonResClassE1to3", "AdaNonResClassE4to6",
               "AdaNonResClassE7to8", "ClassSpDayNRElem", "ClassExtYrNpNSNRElem",
               "ClassExtYrNpNS1NRElem", "ClassTotSpEdSDCElem", "ClassTotSpEdNPNS56366Elem",
               "ClassTotSpEdNPNS56836Elem"}},
             {"ClassTotNRHigh",
              {"AdaNonResClassH9to12", "ClassSpDayNRHigh", "ClassExtYrNpNSNRHigh",
               "ClassExtYrNpNS1NRHigh", "ClassTotSpEdSDCHigh", "ClassTotSpEdNPNS56366High",
               "ClassTotSpEdNPNS56836High"}},
             {"ELEM_SUPPL_INS_HR_TOT",
              {"ELEM_SUMMERSCHL_GRADEK12_CORE", "ELEM_SUMMERSCHL_GRADE7TO12",
               "ELEM_SUMMERSCHL_RET_7TO9", "ELEM_SUMMERSCHL_RET_2TO6", "ELEM_SUMMERSCHL_PLOM_2TO6",
               "ELEM_SUMMERSCHL_INT_K4", "ELEM_SUMMERSCHL_7TO8_INT_PGM"}},
             {"HIGH_SUPPL_INS_HR_TOT",
              {"HIGH_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADE7TO12",
               "HIGH_SUMMERSCHL_RET_7TO9"}},
         },
         {"HIGH_SUMMERSCHL_RET_2TO6", "HIGH_SUMMERSCHL_PLOM_2TO6", "HIGH_SUMMERSCHL_INT_K4",
          "HIGH_SUMMERSCHL_7TO8_INT_PGM"}},
        {"ATT_CS_BG_U",
         {
             {"RES_ELEM_ADA_TOT",
              {"Kinder1", "G1to31", "G4to61", "G7to81", "Kinder2", "G1to32", "G4to62", "G7to82",
               "Kinder3", "G1to33", "G4to63", "G7to83", "Kinder4", "G1to34", "G4to64", "G7to84"}},
             {"RES_HIGH_ADA_TOT", {"G9to121", "G9to122", "G9to123", "G9to124"}},
             {"ClassTotElem",
              {"ClassKinder1", "ClassG1to31", "ClassG4to61", "ClassG7to81", "ClassKinder2",
               "ClassG1to32", "ClassG4to62", "ClassG7to82", "ClassKinder3", "ClassG1to33",
               "ClassG4to63", "ClassG7to83", "ClassKinder4", "ClassG1to34", "ClassG4to64",
               "ClassG7to84"}},
             {"ClassTotHigh", {"ClassG9to121", "ClassG9to122", "ClassG9to123", "ClassG9to124"}},
             {"ELEM_SUPPL_INS_HR_TOT",
              {"ELEM_SUMMERSCHL_GRADEK12_CORE", "ELEM_SUMMERSCHL_GRADE7TO12",
               "ELEM_SUMMERSCHL_RET_7TO9", "ELEM_SUMMERSCHL_RET_2TO6", "ELEM_SUMMERSCHL_PLOM_2TO6",
               "ELEM_SUMMERSCHL_7TO8_INT_PGM"}},
             {"HIGH_SUPPL_INS_HR_TOT",
              {"HIGH_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADE7TO12",
               "HIGH_SUMMERSCHL_RET_7TO9"}},
         },
         {"ELEM_SUMMERSCHL_INT_K4", "TYPE"}},
        {"AttCsBgCoe",
         {
             {"ADATotalsElementary",
              {"KindergartenElementary",
               "Grades1to3Elementary",
               "Grades4to6Elementary",
               "Grades7to8Elementary",
               "Kinder2",
               "G1to32",
               "G4to62",
               "G7to82",
               "Kinder3",
               "G1to33",
               "G4to63",
               "G7to83",
               "Kinder4",
               "G1to34",
               "G4to64",
               "G7to84",
               "AdaKNpsLci",
               "Ada1to3NpsLci",
               "Ada4to6NpsLci",
               "Ada7to8NpsLci",
               "AdaKNps",
               "Ada1to3Nps",
               "Ada4to6Nps",
               "Ada7to8Nps"}},
             {"ADATotalshigh",
              {"Grades9to12High", "G9to122", "G9to123", "G9to124", "Ada9to12NpsLci",
               "Ada9to12Nps"}},
             {"ClassTotElem",
              {"KClassRoomADAElem",     "G1to3ClassRoomADAElem", "G4to6ClassRoomADAElem",
               "G7to8ClassRoomADAElem", "ClassKinder2",          "ClassG1to32",
               "ClassG4to62",           "ClassG7to82",           "ClassKinder3",
               "ClassG1to33",           "ClassG4to63",           "ClassG7to83",
               "ClassKinder4",          "ClassG1to34",           "ClassG4to64",
               "ClassG7to84",           "ClassAdaKNpsLci",       "ClassAda1to3NpsLci",
               "ClassAda4to6NpsLci",    "ClassAda7to8NpsLci",    "ClassAdaKNps",
               "ClassAda1to3Nps",       "ClassAda4to6Nps",       "ClassAda7to8Nps"}},
             {"ClassTotHigh",
              {"G9to12ClassRoomADAHigh", "ClassG9to122", "ClassG9to123", "ClassG9to124",
               "ClassAda9to12NpsLci", "ClassAda9to12Nps"}},
             {"TotalSupplementalInstructionalHoursHigh",
              {"GradesK12CoreInstructionElementary", "Grades7to12RemedialInstructionElementary",
               "Grades7to9PupilsRetainedElementary", "ELEM_SUMMERSCHL_RET_2TO6",
               "ELEM_SUMMERSCHL_PLOM_2TO6"}},
             {"TotalSupplementalInstructionalHoursElementary",
              {"GradesK12CoreInstructionHigh", "Grades7to12RemedialInstructionHigh",
               "Grades7to9PupilsRetainedHigh"}},
         },
         {"HIGH_SUMMERSCHL_RET_2TO6", "HIGH_SUMMERSCHL_PLOM_2TO6"}},
        {"AttCoeCcSe",
         {
             {"TotalADAElementary",
              {"CountyCommunitySchoolsElemantary", "SpecialDayClassElementary",
               "SpecialDayClassExtendedYearElementary",
               "NonPublicSchoolsLicensedChildrenInstitutionElementary",
               "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended", "SpEdNpNs56366Elem",
               "SpEdExtYr56366Elem"}},
             {"TotalAdaHigh",
              {"CountyCommunitySchoolsHigh", "SpecialDayClassHigh",
               "SpecialDayClassExtendedYearHigh", "NonPublicSchoolsLicensedChildrenInstitutionHigh",
               "NonPublicSchoolsLicensedChildrenInstitutionHighExtended", "SpEdNpNs56366High",
               "SpEdExtYr56366High"}},
         },
         {}},
        {"AttCoeCHCcSe",
         {
             {"TotalADAElementary",
              {"CountyCommunitySchoolsElemantary", "SpecialDayClassElementary",
               "SpecialDayClassExtendedYearElementary",
               "NonPublicSchoolsLicensedChildrenInstitutionElementary",
               "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended", "SpEdNpNs56366Elem",
               "SpEdExtYr56366Elem"}},
             {"TotalADAHigh",
              {"CountyCommunitySchoolsHigh", "SpecialDayClassHigh",
               "SpecialDayClassExtendedYearHigh", "NonPublicSchoolsLicensedChildrenInstitutionHigh",
               "NonPublicSchoolsLicensedChildrenInstitutionHighExtended", "SpEdNpNs56366High",
               "SpEdExtYr56366High"}},
             {"ClassTotalADAElementary",
              {"ClassCountyCommunitySchoolsElemantary", "ClassSpecialDayClassElementary",
               "ClassSpecialDayClassExtendedYearElementary",
               "ClassNonPublicSchoolsLicensedChildrenInstitutionElementary",
               "ClassNPSLCIElementaryExtended", "ClassSpEdNpNs56366Elem",
               "ClassSpEdExtYr56366Elem"}},
             {"ClassTotalADAHigh",
              {"ClassCountyCommunitySchoolsHigh", "ClassSpecialDayClassHigh",
               "ClassSpecialDayClassExtendedYearHigh",
               "ClassNonPublicSchoolsLicensedChildrenInstitutionHigh", "ClassNPSLCIHighExtended",
               "ClassSpEdNpNs56366High", "ClassSpEdExtYr56366High"}},
         },
         {}},
    };
    return cases;
}

// The supplemental attendance table is totalled like the basic aid choice table.
const std::vector<TableCase>& allTableCases() {
    // The lambda is called at once, so the extended list is built a single time and can still be
    // const afterwards.
    static const std::vector<TableCase> cases = [] {
        std::vector<TableCase> all = tableCases();
        // Walks the list in tableCases, not the copy: push_back on the vector being iterated could
        // reallocate it and leave the loop with dangling iterators.
        for (const auto& table : tableCases()) {
            if (table.tableName != "ATT_SD_BS") continue;
            TableCase supplemental = table;
            // Only the name changes; totals and outside columns stay those of ATT_SD_BS, so an
            // edit to that entry alters what is expected of both tables.
            supplemental.tableName = "ATT_SD_SUPP";
            all.push_back(supplemental);
        }
        return all;
    }();
    return cases;
}

// Gives the columns for the fabricated recordset in order of first appearance: each total followed
// by its inputs, then the outside columns. A name that occurs twice yields one field. Names are
// compared exactly, so two spellings that differ in case count as two columns.
std::vector<std::string> columnsOf(const TableCase& table) {
    std::vector<std::string> columns;
    std::set<std::string> seen;
    auto add = [&](const std::string& c) {
        // insert reports in second whether the name was new; the set only answers that question,
        // while the vector keeps the order.
        if (seen.insert(c).second) columns.push_back(c);
    };
    for (const auto& total : table.totals) {
        add(total.column);
        for (const auto& input : total.inputs) add(input);
    }
    for (const auto& c : table.outside) add(c);
    return columns;
}

// Input i of a total holds 2^i times the row's factor, so the sum tells exactly which inputs
// were added; columns outside every total hold 0.5, which no sum of those may contain. Totals
// start out holding 7777, which must be replaced.
void fill(ado::Recordset& rs, const TableCase& table, double factor) {
    // Writes to the current row only and does not move the cursor; the caller steps to the next
    // row between calls.
    for (const auto& total : table.totals) {
        // No expected sum can equal 7777: it is divisible by neither 3 nor 5, and 7778 is not a
        // power of two, so with factors 1, 3 and 5 a total that was never written cannot pass by
        // chance.
        rs.setValue(total.column, Variant(7777.0));
        // With factor 3 the first four inputs hold 3, 6, 12 and 24. If the third were left out,
        // the total would be short by exactly 12, so the difference divided by the factor points
        // to the column at fault.
        for (size_t i = 0; i < total.inputs.size(); ++i)
            rs.setValue(total.inputs[i], Variant(std::ldexp(factor, static_cast<int>(i))));
    }
    // The proper sums are whole numbers, so one outside column added by mistake shows as a
    // fraction of .5 in the result.
    for (const auto& c : table.outside) rs.setValue(c, Variant(0.5));
}

// Closed form of the series written by fill: factor * (1 + 2 + ... + 2^(n-1)) = factor * (2^n -
// 1). ADA_Tot of SE_SDCOE_ROCPH has three inputs, so factor 5 gives 5 + 10 + 20 = 35 = 5 * 7. No
// inputs would give 0.
double expectedSum(const Total& total, double factor) {
    return factor * (std::ldexp(1.0, static_cast<int>(total.inputs.size())) - 1);
}

TEST(RowTotals, EveryRowGetsThePlainSumsOfItsOwnColumns) {
    for (const TableCase& table : allTableCases()) {
        SCOPED_TRACE(table.tableName);
        // The fill loop below starts without a MoveFirst, so it relies on the new recordset
        // standing on its first row. The row count must match the number of factors.
        auto rs = calctest::fabricate(columnsOf(table), 3);
        // A different factor for each row makes values carried over from another row visible: a
        // sum running on from row 1 into row 2 would come out as 4 times the weights instead of 3.
        const double factors[] = {1, 3, 5};
        for (double factor : factors) {
            fill(*rs, table, factor);
            rs->MoveNext();
        }
        // The third row's first input is Null: only its own total becomes Null.
        rs->MoveLast();
        // The loop above has left the cursor past the last row, so the MoveLast before this line
        // is needed to have a row to write to. The other totals of this row keep full inputs and
        // must still get their sums.
        rs->setValue(table.totals.front().inputs.front(), Variant::Null());
        rs->MoveFirst();
        // The call is made from the middle row, so that a calculation which leaves the cursor on
        // the first row, the last row or past the end fails the position check.
        rs->MoveNext();

        const CalcResult result = calc::DispatchCalculation(table.tableName, rs, nullptr);
        // An ASSERT ends the whole test, so tables later in the list are not checked once one
        // fails here; the traced table name tells how far it got.
        ASSERT_TRUE(result.isTrue()) << result.error().Description;
        EXPECT_EQ(rs->AbsolutePosition(), 2);

        rs->MoveFirst();
        for (int row = 0; row < 3; ++row, rs->MoveNext()) {
            for (size_t t = 0; t < table.totals.size(); ++t) {
                const Total& total = table.totals[t];
                SCOPED_TRACE(total.column + " of row " + std::to_string(row + 1));
                // row counts from 0 here, while AbsolutePosition and the trace text count from 1,
                // so row 2 is the third row, where the Null was set.
                if (row == 2 && t == 0) {
                    EXPECT_TRUE(rs->Value(total.column).isNull());
                } else {
                    EXPECT_EQ(calctest::number(*rs, total.column),
                              expectedSum(total, factors[row]));
                }
            }
        }
    }
}

// The recordset lacks every column the calculations name, and a missing column makes a call fail,
// as the SE_SDCOE_ROCPH check further down shows. Success here therefore means that columns are
// looked up only once there is a row.
TEST(RowTotals, EmptyRecordsetIsLeftAsItWas) {
    for (const TableCase& table : allTableCases()) {
        SCOPED_TRACE(table.tableName);
        auto rs = calctest::fabricate({"Unrelated"}, 0);  // no named column is read
        EXPECT_TRUE(calc::DispatchCalculation(table.tableName, rs, nullptr).isTrue());
        EXPECT_TRUE(rs->IsBOF() && rs->IsEOF());
    }
}

TEST(RowTotals, MissingColumnFailsAfterTheRowsBeforeIt) {
    // Five GATE rows, called on the third; the fourth row's sum fails (a text that is no number).
    auto rs = std::make_shared<ado::Recordset>();
    rs->Fields().Append("NO_PUPILS_ONE_SEMESTER", ado::adDouble, 0, ado::adFldIsNullable);
    rs->Fields().Append("NO_PUPILS_TWO_SEMESTER", ado::adVarWChar, 10, ado::adFldIsNullable);
    // Nullable and not set in the rows added below, so a row the calculation never wrote can be
    // told from one whose total is 0.
    rs->Fields().Append("TotalADAElementary", ado::adDouble, 0, ado::adFldIsNullable);
    rs->Open();
    // Stored as text, so the sum has to convert each value: "30" and "2" become numbers, "many"
    // cannot and stops the calculation at row 4.
    const char* secondSemester[] = {"30", "1", "2", "many", "4"};
    for (const char* pupils : secondSemester) {
        rs->AddNew();
        rs->setValue("NO_PUPILS_ONE_SEMESTER", Variant(12.0));
        rs->setValue("NO_PUPILS_TWO_SEMESTER", Variant(pupils));
        rs->Update();
    }
    // Starting on row 3 shows that the calculation goes back to the first row instead of beginning
    // at the caller's; otherwise row 1 would have no total.
    rs->setAbsolutePosition(3);

    // The lower-case name must reach the same routine as GATE_ALL. The totals checked below prove
    // that it did, since an unknown name could also give a false result but would write nothing.
    EXPECT_TRUE(calc::DispatchCalculation("gate_all", rs, nullptr).isFalse());
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    rs->MoveFirst();
    EXPECT_EQ(calctest::number(*rs, "TotalADAElementary"), 42);  // 12 + 30
    rs->setAbsolutePosition(3);
    // 12 + 2, from the last row before the failing one: totals already written are kept, not
    // rolled back.
    EXPECT_EQ(calctest::number(*rs, "TotalADAElementary"), 14);
    rs->MoveNext();
    // The failing row gets no partial sum, although its first input, 12, was readable.
    EXPECT_TRUE(rs->Value("TotalADAElementary").isNull());

    // A recordset without one of the named columns fails the same way.
    auto partial = calctest::fabricate({"ADA_Tot", "ADA_HADICAPPED_PERSONS"}, 2);
    // Only one of the three inputs of ADA_Tot is present and no column of Exp_Tot, so the first
    // row already fails.
    EXPECT_TRUE(calc::DispatchCalculation("SE_SDCOE_ROCPH", partial, nullptr).isFalse());
    EXPECT_EQ(partial->AbsolutePosition(), 1);
}

}  // namespace
