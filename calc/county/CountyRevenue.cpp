// The county office revenue worksheet (CTYREVLMT), first part: the inputs, read on the row current
// at entry before the rows are walked; the charter ADA totals; and for each row the revenue limit
// from the prior-year rates, the ADA and the stored county worksheets, the deficit factors, the
// state aid. The transfers follow in CountyRevenueTransfers.cpp.

#include <array>
#include <string>

#include "ado/Recordset.h"
#include "calc/county/County.h"
#include "calc/county/CountyConstants.h"
#include "calc/county/CountyRevenue.h"
#include "calc/county/LineTotals.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using county::RevenueInputs;
using vb::RoundValue;
using vb::Variant;

// A county program of the attendance report: its columns, its charter line pair, and whether it
// counts for the minimum teacher salary (all but the Orv-SAFE ADA).
struct Program {
    // The two column names are read from AttCoe, while line points into the totals array built
    // from the charter lines, so one entry ties both sources of a program together.
    const char* elementary;
    const char* high;
    int line;  // the elementary line; the high line is the next
    bool minimumSalary;
};
constexpr std::array kPrograms = {
    Program{"CountySchoolTuitionFundElementary", "CountySchoolTuitionFundHigh", 1, true},
    Program{"JuvenileHallsHomesCampsElementary", "JuvenileHallsHomesCampsHigh", 3, true},
    Program{"CountyGroupHomeInstitutionPupilsElementary", "CountyGroupHomeInstitutionPupilsHigh", 5,
            true},
    Program{"CommunitySchoolsPupilsElementary1", "CommunitySchoolsPupilsHigh1", 7, true},
    Program{"CommunitySchoolsPupilsElementary2", "CommunitySchoolsPupilsHigh2", 9, true},
    Program{"CommunitySchoolsPupilsElementary3", "CommunitySchoolsPupilsHigh3", 11, true},
    Program{"OpportunitySchoolsElementary", "OpportunitySchoolsHigh", 13, true},
    Program{"SpecializedSchoolsElementary", "SpecializedSchoolsHigh", 15, true},
    Program{"TechAGNationalResourceElementary", "TechAGNationalResourceHigh", 17, true},
    Program{"ADAStudentsOrvSafeElementary", "ADAStudentsOrvSafeHigh", 19, false},
    Program{"MandatoryExpelledPupilsElementary", "MandatoryExpelledPupilsHigh", 21, true},
    Program{"AllOtherPupilsElementary", "AllOtherPupilsHigh", 23, true},
    Program{"ROCPElementary", "ROCPHigh", 33, true},
    Program{"AdultsCorrectionalFacilitiesElementary", "AdultsCorrectionalFacilitiesHigh", 35, true},
    Program{"HandicappedAdultsElementary", "HandicappedAdultsHigh", 37, true},
    Program{"AdultsElementary", "AdultsHigh", 39, true},
};

// The aliases of the districts' attendance sums, in the order added.
constexpr std::array kAttSdAliases = {
    "NewNpsLci", "A1E", "A1H", "A2E", "A2H", "A3E", "A3H", "A4E", "A4H",  "A5E",  "A5H",
    "A6E",       "A6H", "A7E", "A7H", "A8E", "A8H", "A9E", "A9H", "A12E", "A12H", "A13E",
    "A13H",      "B1E", "B1H", "B2E", "B2H", "B3E", "B3H", "B4E", "B4H"};

// Serves two attendance tables that differ, as used here, in the pair of community columns. The
// aliases must stay in step with kAttSdAliases, since attSdSum looks up each of those names;
// constant zeros fill the halves that have no column.
std::string attSdSumsSql(const char* communityElementary, const char* communityHigh,
                         const char* table) {
    // The text ends with the table name so that the caller can append its where clause directly.
    return std::string(
               "SELECT sum(ELEM_REGSCHL_KINDER) as A1E,0 as A1H, Sum(ELEM_REGSCHL_GRADE1TO3) as "
               "A2E,0 as A2H,  sum(ELEM_REGSCHL_GRADE4TO6) as A3E,0 as A3H,  "
               "sum(ELEM_REGSCHL_GRADE7TO8) as A4E,0 as A4H,  0 as "
               "A5E,sum(HIGH_REGSCHL_GRADE9TO12) "
               "as A5H,  0 as A6E,sum(HIGH_REGSCHL_CONT) as A6H,  sum(ELEM_REGSCHL_OPP) as "
               "A7E,sum(HIGH_REGSCHL_OPP) as A7H,  sum(ELEM_REGSCHL_HOME) as "
               "A8E,sum(HIGH_REGSCHL_HOME) as A8H,  sum(ELEM_SP_EDU_SP_DAY_CLASS) as "
               "A9E,sum(HIGH_SP_EDU_SP_DAY_CLASS) as A9H,  sum(") +
           communityElementary + ") as A12E,sum(" + communityHigh +
           ") as A12H,  sum(ELEM_EXT_YEAR_SP_EDU_DAY_CLASS) as "
           "A13E,sum(HIGH_EXT_YEAR_SP_EDU_DAY_CLASS) as A13H,  0 as B1E,sum(HIGH_REG_OCCU_ADA) as "
           "B1H,  0 as B2E,sum(HIGH_ADULT_EDU_CONCURR) as B2H,  0 as "
           "B3E,sum(HIGH_ADULT_EDU_NOT_CONCURR) as B3H,  0 as "
           "B4E,sum(HIGH_ADULT_STU_18TH_FULL_STUDY) as B4H,  "
           "sum(SpEdSNF56836Elem+SpEdSNF56836High+ExtSpEdSNF56836Elem+ExtSpEdSNF56836High) as "
           "NewNpsLci   FROM " +
           table;
}

// A sum that a Null column type would leave empty cannot be taken exactly.
Variant exactOrZero(ado::Recordset& sums, const char* column) {
    return Required(ZeroIfMissing(sums, column));
}

// Reads the single row of sums without moving it, so the same recordset can be used again for the
// next row of the worksheet.
Variant attSdSum(ado::Recordset& sums) {
    Variant sum = Zero();
    for (const char* alias : kAttSdAliases) sum = sum + exactOrZero(sums, alias);
    return sum;
}

// The total of the columns over every row of a worksheet, each through NullToZero.
Variant totalOf(ado::Recordset& rows, std::initializer_list<const char*> columns, Variant sum) {
    // Walks the recordset to its end, so it can be totalled once per query. The starting sum lets
    // a caller chain tables: the result of one call is passed in as the start of the next.
    for (; !rows.IsEOF(); rows.MoveNext()) {
        for (const char* column : columns) sum = sum + Dec(NullToZero(rows[column]));
    }
    return sum;
}

// A copy of a stored worksheet's column, 0 without its row or when empty.
Variant storedOrZero(ado::Recordset& stored, const char* column) {
    return stored.IsEOF() ? Zero() : ZeroIfMissing(stored, column);
}

Variant orZero(const Variant& value) {
    return value.isNull() ? Zero() : value;
}

// Fills the row from top to bottom. Many results pass on as local values, but some steps read
// columns back from the row, so those must be stored first. The array has one slot more than there
// are lines, so that line[n] is line n.
void revenueLimit(ado::Recordset& rs, const RevenueInputs& in,
                  const std::array<Variant, county::kLines + 1>& line) {
    ado::Recordset& param = *in.param;
    ado::Recordset& preload = *in.preload;
    ado::Recordset& attCoe = *in.attCoe;
    const bool hasAttCoe = !attCoe.IsEOF();

    // 1.-7.
    const Variant special = Put(rs, "TotSpSchlClass", storedOrZero(*in.spClass, "TotSpSchlClass"));
    const Variant prior11 = Put(rs, "PYBaseRevLtADA11", DecOf(preload, "PYBaseRevLtADA11"));
    const Variant cola = DecOf(param, "CtyRevLtCola");
    // The factor is multiplied in directly, so the product is the new rate itself, rounded to
    // cents. 5000.25 times 1.0213 gives 5106.76.
    const Variant baseRate = Put(rs, "BaseRevLtAADA", RoundValue(prior11 * cola, 2));
    // The ADA is rounded to a whole number before it meets the rate. An ADA of 120.4 counts as
    // 120, and at a rate of 5106.76 the amount is 612811.
    const Variant priorAda = Put(rs, "PYAnnADA", RoundValue(DecOf(preload, "PYAnnADA"), 0));
    const Variant district = Put(rs, "DistSerrevLt", RoundValue(baseRate * priorAda, 0));
    const Variant priorOther = Put(rs, "PYBaseRevLtADAOt", DecOf(preload, "PYBaseRevLtADAOt"));
    const Variant otherRate = Put(rs, "OtBaseRevLTADA", RoundValue(cola * priorOther, 2));

    // 8. Other-purpose ADA: preloaded at P-1 and P-2, counted at the Annual period.
    const int32_t period = vb::CLng(rs.Value("Period_ID"));
    Variant otherAda;
    // Periods 1 and 2 take one preloaded figure and ignore the attendance sources; another period
    // adds them up below.
    if (period == 1 || period == 2) {
        otherAda = RoundValue(DecOf(preload, "OtherPurposeP1P2"), 0);
    } else {
        Variant programs = Zero();
        if (hasAttCoe) {
            Variant stored = Zero();
            for (const Program& p : kPrograms)
                stored = stored + DecOf(attCoe, p.elementary) + DecOf(attCoe, p.high);
            programs = orZero(stored);
        }
        for (int n = 1; n <= 24; ++n) programs = programs + line[n];
        for (int n = 33; n <= 40; ++n) programs = programs + line[n];
        // The parts are added with their fractions and rounded once, so the rounding of single
        // sources cannot pile up. The charter and county-program totals were summed once in the
        // setup and are the same for each row.
        otherAda = RoundValue(attSdSum(*in.attSdSums) + attSdSum(*in.attSdSuppSums) +
                                  exactOrZero(*in.attCoeCcSeSums, "GTot") + programs + in.adaRl +
                                  in.adaBgu + in.adaCoe + in.adaAttCoeCh,
                              0);
    }
    otherAda = Put(rs, "OtPurpADA", otherAda);

    // 9.-10. The county program ADA without the Orv-SAFE lines; the specialized schools.
    Variant minimum = Zero();
    if (hasAttCoe) {
        // Each column is turned to 0 on its own when empty, so one empty program does not remove
        // the others from the sum.
        for (const Program& p : kPrograms) {
            if (p.minimumSalary)
                minimum =
                    minimum + ZeroIfMissing(attCoe, p.elementary) + ZeroIfMissing(attCoe, p.high);
        }
    }
    for (const Program& p : kPrograms) {
        if (p.minimumSalary) minimum = minimum + line[p.line] + line[p.line + 1];
    }
    minimum = Put(rs, "MinTeachSal", minimum);
    // The specialized schools' ADA from the attendance row alone, without the charter lines. It is
    // multiplied by the statewide average rate near the end.
    const Variant estimated =
        Put(rs, "EstAnnADA",
            hasAttCoe ? ZeroIfMissing(attCoe, "SpecializedSchoolsElementary") +
                            ZeroIfMissing(attCoe, "SpecializedSchoolsHigh")
                      : Zero());
    const Variant otherResult = Put(rs, "OtMultresult", RoundValue(otherRate * otherAda, 0));
    const Variant priorAmount = Put(rs, "PYAmt", ZeroIfMissing(preload, "PYAmt"));

    // 13. The county office revenue limit data.
    struct Copy {
        const char* column;
        const char* from;
    };
    // Pairs a result column with its source column in formO. UnEmpIns, RecptCtyBrd and FedCatAid
    // are read back from the row in steps 25 to 32, so this copy has to come before them.
    constexpr Copy kFormO[] = {{"UnEmpIns", "UnemploymentInsurance"},
                               {"RecptCtyBrd", "ReceiptsCountyBoardSupervisors"},
                               {"FedCatAid", "FederalCategoricalAidOtherThanSpecialEducation"},
                               {"Bills", "Expenditure"},
                               {"Payreq", "PaymentsRequired"},
                               {"CommSchlAccc", "EndingBalance"}};
    for (const Copy& c : kFormO)
        Put(rs, c.column, in.formO->IsEOF() ? Zero() : DecOf(*in.formO, c.from));

    // 14.-24.
    const Variant minimumAmount = Put(rs, "MinAmtEst", RoundValue(minimum * priorAmount, 0));
    const Variant priorAmount1 = Put(rs, "PYAmt1", DecOf(preload, "PYAmt1"));
    const Variant colaFactor = Put(rs, "ColaFact", cola);
    const Variant amount = Put(rs, "AmtRep", RoundValue(priorAmount1 * colaFactor, 0));
    const Variant cds = Put(rs, "RevLtFund", storedOrZero(*in.cds, "TotCDSRevLtFund"));
    const Variant bts = Put(rs, "IncFundTot", storedOrZero(*in.bts, "TotBTS"));
    // Adds the seven parts of the limit. The special classes, community day school and teacher
    // salary amounts come from stored worksheets and count as 0 when those have no row.
    const Variant before =
        Put(rs, "AdjrevLtBeforeDeficitFactor",
            RoundValue(special + district + otherResult + minimumAmount + amount + cds + bts, 0));
    const Variant deficit =
        Put(rs, "CtyRevLtCOLADeficitFactor", DecOf(param, "CtyRevLtCOLADeficitFactor"));
    // The two deficit factors are applied one after the other, with a rounding to whole dollars
    // after each. From 1000001, a factor of 0.9 gives 900001, and 0.95 then gives 855001.
    // Multiplying the factors first could end on another dollar.
    const Variant after = Put(rs, "AdjrevLtafterDeficitFactor", RoundValue(before * deficit, 0));
    const Variant deficit1 =
        Put(rs, "CtyRevLtCOLADeficitFactor1", DecOf(param, "CtyRevLtCOLADeficitFactor1"));
    const Variant adjusted = Put(rs, "AdjrevLt", RoundValue(after * deficit1, 0));

    // 25.-32.
    const bool addsPrior = county::AddsPriorYearRevenueLimit(vb::CLng(rs.Value("County_ID")));
    // Nonzero only for the counties named in AddsPriorYearRevenueLimit; for the others the column
    // is set to 0 and the total is unaffected.
    const Variant prior =
        Put(rs, "PYrevLt", addsPrior ? RoundValue(DecOf(preload, "PYrevLt"), 0) : Zero());
    const Variant base7576 = Put(rs, "UnEmpIns7576", DecOf(preload, "UnEmploymentIn197576"));
    // Only growth over the preloaded base figure is paid. With 95000 now and a base of 80000 the
    // added cost is 15000; with the two exchanged it is 0, not a deduction. UnEmpIns was put into
    // the row from formO in step 13.
    const Variant increase = DecOf(rs, "UnEmpIns") - base7576;
    const Variant cost = Put(
        rs, "AddlnCost", holds(Variant::Lt(increase, Zero())) ? Zero() : RoundValue(increase, 0));
    const Variant pers = Put(rs, "AmtsRep", storedOrZero(*in.pers, "PersTotPersAdj"));
    // The PERS adjustment is subtracted, so a positive stored amount lowers the limit. The deficit
    // factors have already been applied to the adjusted part and do not touch the other three.
    const Variant total = Put(rs, "TotRevLt", RoundValue(prior + adjusted + cost - pers, 0));
    const Variant local = Put(rs, "StateAidPort",
                              in.locRev->IsEOF() ? Zero() : DecOf(*in.locRev, "TotPropOtherSpEd"));
    const Variant sources =
        Put(rs, "TotSourrev", local + DecOf(rs, "RecptCtyBrd") + DecOf(rs, "FedCatAid"));
    // No floor is applied: a limit of 900 against sources of 1000 is stored as -100.
    Put(rs, "TotStateAid", total - sources);

    // 33.-35.
    const Variant stateAverage = DecOf(param, "StWideAvgBaseRevLt");
    Put(rs, "StWideAvgBaseRevLt", stateAverage);
    Put(rs, "StateWideBaserevLt", RoundValue(stateAverage * estimated, 0));
    // The transfer columns start from 0 for each row, so that nothing from an earlier calculation
    // remains when CalculateTransfers begins.
    for (const char* column :
         {"TransEdCalssRevLt", "NPSLCIRevLt1", "NPSLCIRevLt", "TransCtyCommRevLt"})
        Put(rs, column, Zero());
}

void calculateRow(ado::Recordset& rs, WorksheetConnection& db, const RevenueInputs& in) {
    // Gives these three columns a defined value before the first step that can fail; revenueLimit
    // replaces them later.
    for (const char* column : {"MinTeachSal", "EstAnnADA", "IncFundTot"})
        rs.setValue(column, Variant::Long(0));
    const auto line = county::PickLineTotals(*in.lines);
    // Must come before the transfers, because it ends by clearing four transfer columns. In the
    // other order it would wipe what had been put into them.
    revenueLimit(rs, in, line);
    county::CalculateTransfers(rs, db, in);
}

}  // namespace

bool CalcCTYREVLMT(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    // The keys are the row current at entry; the inputs are read before the rows are walked.
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        // Everything the rows share is read here, before the walk starts. Both pointers are
        // captured by the returned step, which keeps the connection and its recordsets alive while
        // the rows are calculated.
        auto db = std::make_shared<WorksheetConnection>();
        auto in = std::make_shared<RevenueInputs>();
        const std::string lea = BuildWhereFyPeriodLea(rs);
        const std::string county = BuildWhereFyCountyPeriod(rs);
        const std::string leaP2 = BuildWhereFyP2Lea(rs);
        // Fixes the period at 2 by hand, since the county clause above follows the period of the
        // current row.
        const std::string countyP2 = BuildWhereFy(rs) + " and period_id = 2 and county_id = " +
                                     KeyText(rs.Value("county_id"));
        in->periodClause = BuildWhereFyPeriod(rs);
        in->lines = db->query(county::LineTotalsSql(rs));
        in->param = db->query(ParamOfYear(rs));
        in->preload = db->query(PreloadOfLea(rs, 2));
        // This and the next four queries read results that other county worksheets have stored.
        // Those must have been calculated before this one, or their amounts enter as 0 or as they
        // were last stored.
        in->spClass = db->query("SELECT * FROM CtySpClass" + lea);
        in->pers = db->query("SELECT * FROM CtyPersSfty" + lea);
        in->locRev = db->query("SELECT * FROM CtyLocRev" + lea);
        in->cds = db->query("SELECT * FROM CtyCds" + lea);
        in->bts = db->query("SELECT * FROM CtyBts" + lea);
        in->attCoe = db->query("SELECT * FROM AttCoe" + lea);
        in->formO = db->query("SELECT * FROM CountyRevenueLimitFormO" + lea);
        in->attSdSums =
            db->query(attSdSumsSql("ELEM_COMM_DAYSCHL", "HIGH_COMM_DAYSCHL", "Att_Sd") + county);
        in->attSdSuppSums =
            db->query(attSdSumsSql("ELEM_SP_EDU_COMM", "HIGH_SP_EDU_COMM", "Att_Sd_SUPP") + county);
        // One row of sums over the office's residence rows. In the revenue limit only GTot is
        // used, for the other-purpose ADA.
        in->attCoeCcSeSums = db->query(
            "SELECT sum(NonPublicSchoolsLicensedChildrenInstitutionElementary) as "
            "A4E,SUM(NonPublicSchoolsLicensedChildrenInstitutionHigh) as A4H, "
            "Sum(NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended) as "
            "A5E,SUM(NonPublicSchoolsLicensedChildrenInstitutionHighExtended) as A5H,   "
            "sum(TotalADAElementary+TotalADAHigh) as GTot,sum(SpEdNpNs56366Elem) as "
            "NewNPSADAElem,sum(SpEdNpNs56366High) as NewNPSADAHigh,sum(SpEdExtYr56366Elem) as "
            "NewNPSExtendedADAElem,sum(SpEdExtYr56366High) as NewNPSExtendedADAHigh FROM "
            "ATTCOECCSE" +
            lea);
        // The residence rows in key order: the last one decides the Annual figures left in the row.
        const std::string byResidence = " ORDER BY RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID";
        // The charter school keys come first, so the residence rows of one school stay together.
        const std::string chartersOrder =
            " ORDER BY SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID";
        in->residence = db->query("SELECT * FROM ATTCOECCSE" + lea + byResidence);
        in->charters = db->query("SELECT * FROM ADAAttCoeCHCsSe" + county + chartersOrder);
        in->residenceP2 = db->query("Select * from attcoeccse" + leaP2 + byResidence);
        // The county-operated charter schools' P-2 ADA is their ADA worksheet's.
        in->chartersP2 = db->query("Select * from ADAAttCoeCHCsSe" + countyP2 + chartersOrder);

        in->adaAttCoeCh = Zero();
        // Null counts as 0 for a single row, and Required guards the figure before it enters the
        // running total.
        for (ado::Recordset& rows = *in->charters; !rows.IsEOF(); rows.MoveNext())
            in->adaAttCoeCh = in->adaAttCoeCh + Required(Dec(NullToZero(rows["GTot"])));
        // The loop has left the cursor past the last row, and later users expect to start at the
        // first. The test is needed because MoveFirst on an empty ADO recordset raises an error.
        if (!in->charters->IsBOF()) in->charters->MoveFirst();
        const auto rl = {"GKinderADA",    "GG1to3ADA",        "GG4to6ADA",
                         "GG7to8ADA",     "GG9to12ADA",       "GSpEdSDClassE",
                         "GSpEdSDClassH", "GExtSpEdSDClassE", "GExtSpEdSDClassH"};
        // The shorter list has the grade spans alone; the list for the ADARl tables also takes in
        // the special day classes and their extended year.
        const auto g5 = {"GKinderADA", "GG1to3ADA", "GG4to6ADA", "GG7to8ADA", "GG9to12ADA"};
        // The recordset is a temporary that lives until the end of the statement, which is long
        // enough because totalOf returns a plain sum.
        in->adaRl = totalOf(*db->query("SELECT * FROM ADARlR" + county), rl, Zero());
        // Starts from the total of the first table, so adaRl ends as the sum of both. Starting
        // from Zero here would lose the first one; adaBgu is built in the same way.
        in->adaRl = totalOf(*db->query("SELECT * FROM ADARlNR" + county), rl, in->adaRl);
        in->adaBgu = totalOf(*db->query("SELECT * FROM ADABguR" + county), g5, Zero());
        in->adaBgu = totalOf(*db->query("SELECT * FROM ADABguNR" + county), g5, in->adaBgu);
        in->adaCoe = totalOf(*db->query("SELECT * FROM ADACoe" + county), g5, Zero());
        // The keys were taken from the row current at entry, so the rows walked share these inputs
        // even when their own keys differ.
        return [&rs, db, in] { calculateRow(rs, *db, *in); };
    });
}

}  // namespace calc
