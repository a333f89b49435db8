// The beginning teacher salary worksheet (DISTBTS). Every input is read once with the first
// row's keys, the three ADA sums and the directory flags before the rows; each line is read back
// from the row.

#include <iterator>
#include <string>

#include "ado/Recordset.h"
#include "calc/district/Addons.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// The district's own ADA: the revenue-limit lines of its attendance report.
constexpr const char* kOwnAda[] = {
    "ELEM_REGSCHL_KINDER",
    "ELEM_REGSCHL_GRADE1TO3",
    "ELEM_REGSCHL_GRADE4TO6",
    "ELEM_REGSCHL_GRADE7TO8",
    "HIGH_REGSCHL_GRADE9TO12",
    "HIGH_REGSCHL_CONT",
    "ELEM_REGSCHL_OPP",
    "HIGH_REGSCHL_OPP",
    "ELEM_REGSCHL_HOME",
    "HIGH_REGSCHL_HOME",
    "ELEM_SP_EDU_SP_DAY_CLASS",
    "HIGH_SP_EDU_SP_DAY_CLASS",
    "ELEM_SP_EDU_NONPUB_56366",
    "HIGH_SP_EDU_NONPUB_56366",
    "ELEM_SP_EDU_NONPUB_56836",
    "HIGH_SP_EDU_NONPUB_56836",
    "ELEM_COMM_DAYSCHL",
    "HIGH_COMM_DAYSCHL",
    "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS",
    "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS",
    "ELEM_EXT_YEAR_NONPUB_56366",
    "HIGH_EXT_YEAR_NONPUB_56366",
    "ELEM_EXT_YEAR_NONPUB_56836",
    "HIGH_EXT_YEAR_NONPUB_56836",
    "SpEdSNF56836Elem",
    "SpEdSNF56836High",
    "ExtSpEdSNF56836Elem",
    "ExtSpEdSNF56836High",
};
// The charter schools' funded ADA: the grade spans read an empty value as 0, the special
// education lines are taken as stored.
constexpr const char* kCharterGradeSpans[] = {"GKinderADA", "GG1to3ADA", "GG4to6ADA", "GG7to8ADA",
                                              "GG9to12ADA"};
constexpr const char* kCharterSpecialEducation[] = {
    "GSpEdSDClassE",      "GSpEdSDClassH",      "GSpEdNpNs56366E",    "GSpEdNpNs56366H",
    "GSpEdNpNs56836E",    "GSpEdNpNs56836H",    "GExtSpEdSDClassE",   "GExtSpEdSDClassH",
    "GExtSpEdNpNs56366E", "GExtSpEdNpNs56366H", "GExtSpEdNpNs56836E", "GExtSpEdNpNs56836H",
};

// Adds up every row the query returned, so several charter schools become one figure. The
// recordset is left at its end, and a recordset without rows gives 0.
Variant charterAda(ado::Recordset& rows) {
    Variant sum = Zero();
    for (; !rows.IsEOF(); rows.MoveNext()) {
        // An empty grade span must not spoil the sum: a row with an empty GKinderADA and 12.5 in
        // GG1to3ADA adds 12.5 for the two. The special education columns get no such conversion.
        for (const char* column : kCharterGradeSpans)
            sum = sum + Dec(NullToZero(rows.Fields().Item(column)));
        for (const char* column : kCharterSpecialEducation) sum = sum + DecOf(rows, column);
    }
    return sum;
}

// The ADA of basic aid choice or supplemental rows: the totals less the ROC/P and adult lines.
Variant attendanceAda(ado::Recordset& rows) {
    Variant sum = Zero();
    // ROC/P ADA comes out here because calculateRow prices it on its own line through rocpLines;
    // leaving it in would pay it twice. With totals of 100 and 80, ROC/P of 5 and adult lines of 3
    // together, the row adds 172.
    for (; !rows.IsEOF(); rows.MoveNext())
        sum = sum + DecOf(rows, "ELEM_ADA_TOT") + DecOf(rows, "HIGH_ADA_TOT") -
              DecOf(rows, "HIGH_REG_OCCU_ADA") - DecOf(rows, "HIGH_ADULT_EDU_CONCURR") -
              DecOf(rows, "HIGH_ADULT_EDU_NOT_CONCURR") -
              DecOf(rows, "HIGH_ADULT_STU_18TH_FULL_STUDY") -
              DecOf(rows, "HIGH_ADULT_EDU_CORRECTIONAL");
    return sum;
}

// Sums the ROC/P ADA that attendanceAda took out of the same recordset.
Variant rocpLines(ado::Recordset& rows) {
    Variant sum = Zero();
    // MoveFirst fails on a recordset without rows, so the empty case has to leave before it.
    if (hasNoRows(rows)) return sum;
    // The rewind is needed because attendanceAda has already walked these rows to the end, and
    // because this runs again for each worksheet row.
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext())
        sum = sum + DecOf(rows, "HIGH_REG_OCCU_ADA");
    return sum;
}

// "WHERE ... AND RES_County_ID = ... AND RES_School_District_ID = ..." of the row's period, or of
// period 2.
std::string residenceClause(ado::Recordset& rs, bool secondPeriod) {
    // The caller passes true at the annual period, in step with the period 2 clauses it picks for
    // the other ADA tables.
    const std::string period = secondPeriod ? std::string("\rAND Period_ID = 2 ")
                                            : "\rAND Period_ID = " + KeyText(rs.Value("PERIOD_ID"));
    // The row's own county and district are matched against the residence columns, so this finds
    // pupils who live in the district, whichever district reported them.
    return "\rWHERE Fiscal_Year = " + KeyText(rs.Value("FISCAL_YEAR")) + period +
           "\rAND RES_County_ID = " + KeyText(rs.Value("COUNTY_ID")) +
           "\rAND RES_School_District_ID = " + KeyText(rs.Value("SCHOOL_DISTRICT_ID"));
}

// Everything looked up before the rows, shared by all of them through one shared_ptr. calculateRow
// changes nothing here but the cursors of the two recordsets that rocpLines rewinds.
struct Inputs {
    // Declared first and so destroyed last: the recordsets below let go of their rows before the
    // connection goes.
    std::shared_ptr<WorksheetConnection> db;
    std::shared_ptr<ado::Recordset> param, preload, attendance, basicAidChoice, supplemental;
    // These stay false when the directory has no matching row; both parts of the worksheet then
    // come out as 0.
    bool bts = false, optionOne = false, optionTwo = false;
    Variant charter, basicAidChoiceAda, supplementalAda;
};

// Fills one row. Param is read whatever the flags say, so its row is needed even when both parts
// are 0; Preload is read only for part one and for option two.
void calculateRow(ado::Recordset& rs, Inputs& in) {
    ado::Recordset& param = *in.param;
    ado::Recordset& preload = *in.preload;
    Put(rs, "FundRateADA", DecOf(param, "FundRateADA"));
    // InflIncrease and COLA both come from BTSCola: part one multiplies by the first, part two by
    // the second.
    const Variant inflation = Put(rs, "InflIncrease", DecOf(param, "BTSCola"));
    const Variant cola = Put(rs, "COLA", DecOf(param, "BTSCola"));

    // Part one: the prior-year ADA.
    Variant partOne = Zero();
    if (in.bts) {
        const Variant rate = Put(rs, "FundRateADA", DecOf(param, "FundRateADA"));
        // The amount per ADA is rounded to cents before it meets the ADA, and the order matters
        // for the result. A rate of 250 and an increase of 0.021 give 5.25; 1000.4 ADA then give
        // 5252.1, stored as 5252, and 10.5 ROC/P ADA give 55.125, stored as 55, so TotBts1 is
        // 5307.
        const Variant perAda = Put(rs, "IncFund", RoundValue(rate * inflation, 2));
        const Variant ada = Put(rs, "ADAP21", DecOf(preload, "PYADAP22"));
        const Variant district = Put(rs, "TotDistIncFund", RoundValue(perAda * ada, 0));
        const Variant rocpAda = Put(rs, "RocpP2ADA", DecOf(preload, "P2ROCPADA"));
        const Variant rocp = Put(rs, "TotRocpIncFund", RoundValue(perAda * rocpAda, 0));
        partOne = Put(rs, "TotBts1", RoundValue(district + rocp, 0));
    } else {
        // With the flag off, the FundRateADA written at the top is replaced by 0 too, and partOne
        // ends up as the 0 of TotBts1.
        for (const char* column : {"IncFund", "FundRateADA", "ADAP21", "TotDistIncFund",
                                   "RocpP2ADA", "TotRocpIncFund", "TotBts1"})
            partOne = Put(rs, column, Zero());
    }

    // Part two: the current ADA, at option one's rate or option two's prior-year amount.
    Put(rs, "OptionOneRate", Zero());
    Put(rs, "PYTotBts2", Zero());
    Variant partTwo = Zero();
    if (in.optionOne || in.optionTwo) {
        Variant perAda;
        // Option one wins when both flags are set; the prior-year amount is then stored as 0 and
        // not used.
        if (in.optionOne) {
            const Variant rate = Put(rs, "OptionOneRate", DecOf(param, "OptionOneRate"));
            Put(rs, "PYTotBts2", Zero());
            perAda = Put(rs, "IncFund2", RoundValue(rate * cola, 2));
        } else {
            Put(rs, "OptionOneRate", Zero());
            // Option two applies the COLA to last year's stored amount instead of a rate: 6.10 at
            // 0.03 is 0.183, so IncFund2 becomes 0.18.
            const Variant base = Put(rs, "PYTotBts2", DecOf(preload, "PYTotBts2"));
            perAda = Put(rs, "IncFund2", RoundValue(base * cola, 2));
        }
        ado::Recordset& own = *in.attendance;
        // These three sums count even when the district has no attendance row of its own.
        Variant ada = in.basicAidChoiceAda + in.supplementalAda + in.charter;
        Variant rocpAda = Zero();
        // Only the current ATT_SD row is read and the cursor never moves, so each worksheet row
        // sees the same figures.
        if (!own.IsEOF()) {
            Variant ownAda = DecOf(own, kOwnAda[0]);
            for (size_t i = 1; i < std::size(kOwnAda); ++i)
                ownAda = ownAda + DecOf(own, kOwnAda[i]);
            ada = ownAda + ada;
            rocpAda = DecOf(own, "ELEM_REG_OCCU_ADA") + DecOf(own, "HIGH_REG_OCCU_ADA");
        }
        // The district's own ROC/P lines, if there are any, are joined by those of the
        // supplemental and choice pupils.
        rocpAda = rocpAda + rocpLines(*in.supplemental) + rocpLines(*in.basicAidChoice);
        const Variant currentAda = Put(rs, "ADAP22", ada);
        const Variant currentRocpAda = Put(rs, "RocpP2ADA2", rocpAda);
        // Unlike in part one, the district amount is not rounded here; the rounding to whole
        // dollars comes with TotBTS. At 0.18 per ADA, 1000.4 ADA give 180.072, while the ROC/P
        // amount beside it is rounded at once.
        const Variant district = Put(rs, "TotDistIncFund2", perAda * currentAda);
        const Variant rocp = Put(rs, "TotRocpIncFund2", RoundValue(perAda * currentRocpAda, 0));
        partTwo = Put(rs, "TotBts2", district + rocp);
    } else {
        for (const char* column : {"OptionOneRate", "PYTotBts2", "IncFund2", "ADAP22", "RocpP2ADA2",
                                   "TotDistIncFund2", "TotRocpIncFund2", "TotBts2"})
            partTwo = Put(rs, column, Zero());
    }
    Put(rs, "TotBTS", RoundValue(partOne + partTwo, 0));
}

}  // namespace

bool CalcDISTBTS(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    // The outer lambda does the look-ups and returns the step that computes a row. Since the keys
    // come from the first row, the rows passed in should share year, period, county and district.
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        // At the annual period every ADA input is the second period's.
        const bool annual = KeyText(rs.Value("PERIOD_ID")) == "3";
        const std::string lea = annual ? BuildWhereFyP2Lea(rs) : BuildWhereFyPeriodLea(rs);
        const std::string district =
            annual ? BuildWhereFyP2District(rs) : BuildWhereFyPeriodDistrict(rs);
        auto in = std::make_shared<Inputs>();
        in->db = std::make_shared<WorksheetConnection>();
        in->param = in->db->query(ParamOfYear(rs));
        in->preload = in->db->query(PreloadOfLea(rs, 3));
        in->attendance = in->db->query("SELECT * FROM ATT_SD" + lea);
        in->basicAidChoice = in->db->query("SELECT * FROM ATT_SD_BS" + lea);
        in->supplemental = in->db->query("SELECT * FROM ATT_SD_SUPP" + residenceClause(rs, annual));
        // The temporary recordset lives until the end of the statement, long enough for charterAda
        // to walk it. The sums of the two tables are added together.
        in->charter = charterAda(*in->db->query("SELECT * FROM ADARlR" + district));
        in->charter = in->charter + charterAda(*in->db->query("SELECT * FROM ADARlNR" + district));
        auto flags = in->db->query(
            "SELECT BTS,BTSOp1,BTSOp2 FROM QVN_Leas WHERE Fiscal_Year=" +
            KeyText(rs.Value("FISCAL_YEAR")) + " AND County_ID=" + KeyText(rs.Value("COUNTY_ID")) +
            " AND Stat_Type='OPEN' AND LEA_TYPE = 3 AND School_DISTRICT_ID=" +
            KeyText(rs.Value("SCHOOL_DISTRICT_ID")));
        if (!flags->IsEOF()) {
            // An empty flag is no Boolean: the calculation fails.
            in->bts = vb::CBool(flags->Value("BTS"));
            in->optionOne = vb::CBool(flags->Value("BTSOp1"));
            in->optionTwo = vb::CBool(flags->Value("BTSOp2"));
        }
        // Both recordsets stay in the inputs after this walk, because the rows still need their
        // ROC/P lines.
        in->basicAidChoiceAda = attendanceAda(*in->basicAidChoice);
        in->supplementalAda = attendanceAda(*in->supplemental);
        // The step holds its own shared_ptr to the inputs, which keeps the connection and
        // recordsets alive after this lambda returns; rs is owned by the caller and outlives the
        // walk.
        return [&rs, in] { calculateRow(rs, *in); };
    });
}

}  // namespace calc
