// Row totals of the attendance entry tables. Each total is the plain Variant sum of a fixed list
// of columns of the same row, in the listed order: no rounding and no Null-to-zero, so a Null
// input makes that total Null and leaves the other totals of the row alone. Every row of the
// recordset is totalled; nothing else is read.

#include <exception>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "calc/front/FrontCalculations.h"
#include "vb/Variant.h"

namespace calc {

namespace {

// Fills total columns from lists of column names. Each Calc routine passes its recordset and one
// table of totals to totalRows, which walks the rows and applies the whole table to each; the
// parameter collection is ignored. The tables are constants shared by all calls, and the walk only
// refers to them. Adding a column to a total therefore means editing a list, not code, but the
// names are plain text that the compiler cannot check, so a misspelled one shows up only when a
// row is summed.
struct Total {
    // The column that is overwritten; its earlier value plays no part in the sum.
    std::string column;
    // Needs at least one name, because totalRows takes the first without checking for an empty
    // list.
    std::vector<std::string> inputs;
};
using Totals = std::vector<Total>;

// Sums every row's totals in their order, then moves back to the row the recordset stood on.
// An error ends the walk with false after that move; totals assigned before it stay.
bool totalRows(const std::shared_ptr<ado::Recordset>& CurrentValues, const Totals& totals) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        // Refers to the table instead of copying it, which holds because the tables here have
        // static lifetime.
        return [&rs, &totals] {
            // No table here lists a column that another of its totals writes, so the order of
            // totals does not change the results.
            for (const Total& total : totals) {
                // Starts from the first column's own value rather than a 0, so the loop below
                // begins at index 1. Values 12.5, 3.25 and 0 give 15.75.
                vb::Variant sum = rs.Value(total.inputs.front());
                for (size_t i = 1; i < total.inputs.size(); ++i)
                    sum = sum + rs.Value(total.inputs[i]);
                // Written once, after the whole list is added, so an error while reading an input
                // leaves this total's old value in place.
                rs.setValue(total.column, sum);
            }
        };
    });
}

// The district tables by district of residence name their community day school columns
// otherwise; the rest of the two ADA totals is the district attendance report's.
Total withCommunityDaySchool(Total total, const std::string& from, const std::string& to) {
    // Works on the by-value copy, so the shared constants keep their names. The new name takes the
    // old one's place in the order. The match is exact, including case, and a name that is not
    // found leaves the list unchanged without an error.
    for (std::string& input : total.inputs) {
        if (input == from) input = to;
    }
    return total;
}

// Used as it stands by CalcATT_SD and, with Elem_Comm_DaySchl renamed, by CalcATT_SD_BS and
// CalcATT_SD_SUPP, so an edit here changes all three.
const Total kSdElemAda{
    "Elem_ADA_Tot",
    {"Elem_RegSchl_Kinder", "Elem_RegSchl_Grade1to3", "Elem_RegSchl_Grade4to6",
     "Elem_RegSchl_Grade7to8", "Elem_RegSchl_Opp", "Elem_RegSchl_Home", "Elem_Sp_Edu_Sp_Day_Class",
     "Elem_SP_Edu_NonPub_56366", "Elem_SP_Edu_NonPub_56836", "Elem_Comm_DaySchl",
     "Elem_Ext_Year_Sp_Edu_Day_Class", "Elem_Ext_Year_NonPub_56366", "Elem_Ext_Year_NonPub_56836",
     "SpEdSNF56836Elem", "ExtSpEdSNF56836Elem"}};

// Shared in the same way as the elementary list. It has a single grade 9 to 12 column and adds
// continuation, adult education and Reg_Occu columns that have no elementary counterpart.
const Total kSdHighAda{
    "High_ADA_Tot",
    {"High_RegSchl_Grade9to12", "High_RegSchl_Cont", "High_RegSchl_Opp", "High_RegSchl_Home",
     "High_SP_Edu_Sp_Day_Class", "High_SP_Edu_NonPub_56366", "High_SP_Edu_NonPub_56836",
     "High_Comm_DaySchl", "High_Adult_Edu_Concurr", "High_Adult_Edu_Not_Concurr",
     "High_Adult_Stu_18th_Full_Study", "High_Adult_Edu_Correctional", "High_Reg_Occu_Ada",
     "High_Ext_Year_Sp_Edu_Day_Class", "High_Ext_Year_NonPub_56366", "High_Ext_Year_NonPub_56836",
     "SpEdSNF56836High", "ExtSpEdSNF56836High"}};

// Built on the first call and kept for later ones; the two ADA totals are copies of the shared
// constants.
const Totals& attSd() {
    static const Totals totals = {
        kSdElemAda,
        kSdHighAda,
        {"Elem_SummerSchl_Hr_Tot",
         {"Elem_SummerSchl_GradeK12_Core", "Elem_SummerSchl_Grade7to12",
          "Elem_SummerSchl_Risk_7to9", "Elem_SummerSchl_Risk_2to6", "ELEM_SUMMERSCHL_PLOM_2TO6",
          "Elem_SummerSchl_Int_K4", "Elem_SummerSchl_Grade7to8_Int"}},
        {"High_SummerSchl_Hr_Tot",
         {"High_SummerSchl_GradeK12_Core", "High_SummerSchl_Grade7to12",
          "High_SummerSchl_Risk_7to9"}},
    };
    return totals;
}

// ATT_SD_BS and ATT_SD_SUPP.
const Totals& attSdByResidence() {
    // Holds the two ADA totals only. The summer school hours totals of attSd are not among them,
    // so those columns stay untouched in both tables.
    static const Totals totals = {
        withCommunityDaySchool(kSdElemAda, "Elem_Comm_DaySchl", "ELEM_SP_EDU_COMM"),
        withCommunityDaySchool(kSdHighAda, "High_Comm_DaySchl", "HIGH_SP_EDU_COMM"),
    };
    return totals;
}

// Two parallel totals over the same three groups. The names must match the recordset's columns
// letter for letter, so HADICAPPED has to stay as it is spelled.
const Totals kSeSdCoeRocph = {
    {"ADA_Tot", {"ADA_HADICAPPED_PERSONS", "ADA_DEAF_PERSONS", "ADA_ORTHO_HANDICAP"}},
    {"Exp_Tot", {"EXP_HADICAPPED_PERSONS", "EXP_DEAF_PERSONS", "EXP_ORTHO_HANDICAP"}},
};

// Adds two pupil counts with equal weight, despite the ADA in the total's name: 30 and 12 give 42.
const Totals kGateAll = {
    {"TotalADAElementary", {"NO_PUPILS_ONE_SEMESTER", "NO_PUPILS_TWO_SEMESTER"}},
};

// The high school list is shorter: the 2 to 6, 7 to 8 and K4 columns count towards the elementary
// total alone. kAttCsRl writes totals of the same names but reads differently named core, remedial
// and K4 columns, so the lists cannot be swapped.
const Totals kSciCs = {
    {"ELEM_SUPPL_INS_HR_TOT",
     {"ELEM_SUMMERSCHL_RET_7TO9", "ELEM_SUMMERSCHL_RET_2TO6", "ELEM_SUMMERSCHL_PLOM_2TO6",
      "ELEM_SUMMERSCHL_7TO8_INT_PGM", "GradesKto12CoreInstructionElementary",
      "Grades712RemedialInstructionElementary", "GradesK4IntensiveReadingElementary"}},
    {"HIGH_SUPPL_INS_HR_TOT",
     {"HIGH_SUMMERSCHL_RET_7TO9", "GradesKto12CoreInstructionHigh",
      "Grades712RemedialInstructionHigh"}},
};

// The first eight totals form four pairs, an ADA total and its classroom total, with equally long
// lists: 10 elementary or 7 high school columns each. A column added to one side needs its
// counterpart on the other. Columns of resident and nonresident pupils go to separate totals, and
// no total here joins the two.
const Totals kAttCsRl = {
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
     {"NRES_ELEM_KINDER", "NRES_ELEM_GRADE1TO3", "NRES_ELEM_GRADE4TO6", "NRES_ELEM_GRADE7TO8",
      "SpDayNRElem", "ExtYrNpNSNRElem", "ExtYrNpNS1NRElem", "TotSpEdSDCElem",
      "TotSpEdNPNS56366Elem", "TotSpEdNPNS56836Elem"}},
    {"NRES_HIGH_ADA_TOT",
     {"NRES_HIGH_GRADE9TO12", "SpDayNRHigh", "ExtYrNpNSNRHigh", "ExtYrNpNS1NRHigh",
      "TotSpEdSDCHigh", "TotSpEdNPNS56366High", "TotSpEdNPNS56836High"}},
    {"ClassTotNRElem",
     {"AdaNonResClassEK", "AdaNonResClassE1to3", "AdaNonResClassE4to6", "AdaNonResClassE7to8",
      "ClassSpDayNRElem", "ClassExtYrNpNSNRElem", "ClassExtYrNpNS1NRElem", "ClassTotSpEdSDCElem",
      "ClassTotSpEdNPNS56366Elem", "ClassTotSpEdNPNS56836Elem"}},
    {"ClassTotNRHigh",
     {"AdaNonResClassH9to12", "ClassSpDayNRHigh", "ClassExtYrNpNSNRHigh", "ClassExtYrNpNS1NRHigh",
      "ClassTotSpEdSDCHigh", "ClassTotSpEdNPNS56366High", "ClassTotSpEdNPNS56836High"}},
    {"ELEM_SUPPL_INS_HR_TOT",
     {"ELEM_SUMMERSCHL_GRADEK12_CORE", "ELEM_SUMMERSCHL_GRADE7TO12", "ELEM_SUMMERSCHL_RET_7TO9",
      "ELEM_SUMMERSCHL_RET_2TO6", "ELEM_SUMMERSCHL_PLOM_2TO6", "ELEM_SUMMERSCHL_INT_K4",
      "ELEM_SUMMERSCHL_7TO8_INT_PGM"}},
    {"HIGH_SUPPL_INS_HR_TOT",
     {"HIGH_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADE7TO12", "HIGH_SUMMERSCHL_RET_7TO9"}},
};

// The last digit of a name is a block number from 1 to 4, not part of the grade range: G1to31 is
// grades 1 to 3 of block 1, and G9to121 is grades 9 to 12 of block 1. Four blocks of four grade
// spans make the 16 elementary columns. The elementary hours list has no INT_K4 column, unlike the
// one in kAttCsRl.
const Totals kAttCsBgU = {
    {"RES_ELEM_ADA_TOT",
     {"Kinder1", "G1to31", "G4to61", "G7to81", "Kinder2", "G1to32", "G4to62", "G7to82", "Kinder3",
      "G1to33", "G4to63", "G7to83", "Kinder4", "G1to34", "G4to64", "G7to84"}},
    {"RES_HIGH_ADA_TOT", {"G9to121", "G9to122", "G9to123", "G9to124"}},
    {"ClassTotElem",
     {"ClassKinder1", "ClassG1to31", "ClassG4to61", "ClassG7to81", "ClassKinder2", "ClassG1to32",
      "ClassG4to62", "ClassG7to82", "ClassKinder3", "ClassG1to33", "ClassG4to63", "ClassG7to83",
      "ClassKinder4", "ClassG1to34", "ClassG4to64", "ClassG7to84"}},
    {"ClassTotHigh", {"ClassG9to121", "ClassG9to122", "ClassG9to123", "ClassG9to124"}},
    {"ELEM_SUPPL_INS_HR_TOT",
     {"ELEM_SUMMERSCHL_GRADEK12_CORE", "ELEM_SUMMERSCHL_GRADE7TO12", "ELEM_SUMMERSCHL_RET_7TO9",
      "ELEM_SUMMERSCHL_RET_2TO6", "ELEM_SUMMERSCHL_PLOM_2TO6", "ELEM_SUMMERSCHL_7TO8_INT_PGM"}},
    {"HIGH_SUPPL_INS_HR_TOT",
     {"HIGH_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADE7TO12", "HIGH_SUMMERSCHL_RET_7TO9"}},
};

// The two hours totals hold the opposite of their names: the page shows the box of the
// "High" column under Elementary and the other under High School.
const Totals kAttCsBgCoe = {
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
     {"Grades9to12High", "G9to122", "G9to123", "G9to124", "Ada9to12NpsLci", "Ada9to12Nps"}},
    {"ClassTotElem", {"KClassRoomADAElem",     "G1to3ClassRoomADAElem", "G4to6ClassRoomADAElem",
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
};

// Copied into both county tables below. File-scope objects are initialized in the order they are
// defined, so this list must stay above those tables.
const std::vector<std::string> kCoeElemLines = {
    "CountyCommunitySchoolsElemantary",
    "SpecialDayClassElementary",
    "SpecialDayClassExtendedYearElementary",
    "NonPublicSchoolsLicensedChildrenInstitutionElementary",
    "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended",
    "SpEdNpNs56366Elem",
    "SpEdExtYr56366Elem"};
// Mirrors the elementary list line for line; the same rule about its place applies.
const std::vector<std::string> kCoeHighLines = {
    "CountyCommunitySchoolsHigh",
    "SpecialDayClassHigh",
    "SpecialDayClassExtendedYearHigh",
    "NonPublicSchoolsLicensedChildrenInstitutionHigh",
    "NonPublicSchoolsLicensedChildrenInstitutionHighExtended",
    "SpEdNpNs56366High",
    "SpEdExtYr56366High"};

// The high school total is spelled TotalAdaHigh here but TotalADAHigh in the next table.
const Totals kAttCoeCcSe = {
    {"TotalADAElementary", kCoeElemLines},
    {"TotalAdaHigh", kCoeHighLines},
};

// Adds classroom totals to the two ADA totals. Their lists are written out because the names are
// not simply the ADA names with Class in front: the extended-year institution line is shortened to
// ClassNPSLCIElementaryExtended.
const Totals kAttCoeChcCcSe = {
    {"TotalADAElementary", kCoeElemLines},
    {"TotalADAHigh", kCoeHighLines},
    {"ClassTotalADAElementary",
     {"ClassCountyCommunitySchoolsElemantary", "ClassSpecialDayClassElementary",
      "ClassSpecialDayClassExtendedYearElementary",
      "ClassNonPublicSchoolsLicensedChildrenInstitutionElementary", "ClassNPSLCIElementaryExtended",
      "ClassSpEdNpNs56366Elem", "ClassSpEdExtYr56366Elem"}},
    {"ClassTotalADAHigh",
     {"ClassCountyCommunitySchoolsHigh", "ClassSpecialDayClassHigh",
      "ClassSpecialDayClassExtendedYearHigh",
      "ClassNonPublicSchoolsLicensedChildrenInstitutionHigh", "ClassNPSLCIHighExtended",
      "ClassSpEdNpNs56366High", "ClassSpEdExtYr56366High"}},
};

}  // namespace

// The one district routine that also totals summer school hours.
bool CalcATT_SD(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    return totalRows(CurrentValues, attSd());
}

// Shares its table with CalcATT_SD_SUPP, so a change for one changes the other.
bool CalcATT_SD_BS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr&) {
    return totalRows(CurrentValues, attSdByResidence());
}

bool CalcATT_SD_SUPP(const std::shared_ptr<ado::Recordset>& CurrentValues,
                     const ParamCollectionPtr&) {
    return totalRows(CurrentValues, attSdByResidence());
}

bool CalcSE_SDCOE_ROCPH(const std::shared_ptr<ado::Recordset>& CurrentValues,
                        const ParamCollectionPtr&) {
    return totalRows(CurrentValues, kSeSdCoeRocph);
}

bool CalcGATE_ALL(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    return totalRows(CurrentValues, kGateAll);
}

bool CalcSCICS(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    return totalRows(CurrentValues, kSciCs);
}

bool CalcATT_CS_RL(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr&) {
    return totalRows(CurrentValues, kAttCsRl);
}

bool CalcATT_CS_BG_U(const std::shared_ptr<ado::Recordset>& CurrentValues,
                     const ParamCollectionPtr&) {
    return totalRows(CurrentValues, kAttCsBgU);
}

// The hours totals are crossed on purpose: 100 hours entered only in
// GradesK12CoreInstructionElementary end up in TotalSupplementalInstructionalHoursHigh. Swapping
// the lists to fit the names would put the figures under the wrong heading on the page.
bool CalcATTCSBGCOE(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr&) {
    return totalRows(CurrentValues, kAttCsBgCoe);
}

// Totals ADA only; CalcATTCOECHCCSE uses the same ADA lines and adds the classroom totals.
bool CalcATTCOECCSE(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr&) {
    return totalRows(CurrentValues, kAttCoeCcSe);
}

bool CalcATTCOECHCCSE(const std::shared_ptr<ado::Recordset>& CurrentValues,
                      const ParamCollectionPtr&) {
    return totalRows(CurrentValues, kAttCoeChcCcSe);
}

// The infant funding record's operated units: the total is taken from the severe and non-severe
// columns themselves, not from the two totals just written.
const Totals kInfantFunding = {
    {"InOpSDC1", {"InSeSDC1", "InNSeSDC1"}},
    {"InOpSDC2", {"InSeSDC2", "InNSeSDC2"}},
    {"InOpTotal", {"InOpRs", "InOpDIS", "InSeSDC1", "InSeSDC2", "InNSeSDC1", "InNSeSDC2"}}};

// With InOpRs 5, InOpDIS 6, InSeSDC1 2, InNSeSDC1 3, InSeSDC2 1 and InNSeSDC2 4, both InOpSDC
// columns become 5 and InOpTotal 21.
bool CalcINFANTFUNDING(const std::shared_ptr<ado::Recordset>& CurrentValues,
                       const ParamCollectionPtr&) {
    return totalRows(CurrentValues, kInfantFunding);
}

// The property tax records: the ERAF amount is added with the sign it is stored with.
bool CalcTAX(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    // Ten columns make one total, and a Null in one of them makes Total Null. With Secured 1000,
    // an ERAF amount stored as -300 and the rest 0, Total is 700.
    static const Totals totals = {
        {"Total",
         {"Secured", "Unsecured", "HOX", "Subventions", "DistributionTimberYieldTax",
          "DistributionPriorYearTax", "ReleasePriorYearTaxImpound", "SupplementalTax",
          "EducationalRevenueAugmentationFund", "PriorYearRestrictedMonie"}}};
    return totalRows(CurrentValues, totals);
}

bool CalcTAXMISC(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    // Writes a column also called Total, but from its own two inputs; nothing from the CalcTAX
    // list enters it.
    static const Totals totals = {{"Total", {"RoyaltiesBonuses", "FederalStateCountyLieuofTaxe"}}};
    return totalRows(CurrentValues, totals);
}

}  // namespace calc
