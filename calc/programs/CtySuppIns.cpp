// The county supplemental instruction worksheet (CTYSUPPINS) of a county office (SCHOOL_ID 0).
// The sources are read once with the first row's keys: Param, the office's Preload row, its
// AttCoe attendance and form O enrolments, and the core and remedial hours of its charter schools
// that are not funded directly. Each row then runs core instruction and LaCourt core instruction
// (caps of at least 1500 hours, small-enrolment tiers), intensive reading under the core cap and
// remedial instruction, each step reading back what it stored.

#include <array>
#include <string>

#include "ado/Recordset.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "calc/programs/ProgramCommon.h"
#include "calc/programs/Programs.h"
#include "vb/Err.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::Variant;

Variant rounded(const Variant& v) {
    return vb::RoundValue(v, 0);
}
bool lt(const Variant& a, const Variant& b) {
    return holds(Variant::Lt(a, b));
}
bool ge(const Variant& a, const Variant& b) {
    return holds(Variant::Ge(a, b));
}

// The state factors copied into the row, in their order.
constexpr std::array<const char*, 10> kFactors = {
    "SuppInsFactor1", "SuppInsFactor1a", "SuppInsFactor2", "SuppInsFactor3", "SuppInsFactor4",
    "SuppInsFactor5", "SuppInsFactor6",  "SuppInsFactor7", "SuppInsFactor8", "SuppInsFactor8a"};

// No hour cap of a county office is below this.
constexpr int kLeastHourCap = 1500;
// The share of the K-4 enrolment that the intensive reading cap shown on the form is taken from.
const char* const kReadingCapShare = "0.1";

// The charter sums of a county office: core and remedial instruction hours.
struct CharterSum {
    const char* table;
    const char* select;
};
// Both queries give their sums the same two aliases, although the tables name their columns
// differently, so one loop in CalcCTYSUPPINS can read either result. An entry added here must
// return NumPupHrs and RemedialHours too.
constexpr std::array<CharterSum, 2> kCharterSums = {{
    {"SciCs",
     "SELECT SUM(GradesKto12CoreInstructionElementary + GradesKto12CoreInstructionHigh)  AS "
     "NumPupHrs,\r"
     "SUM( Grades712RemedialInstructionElementary + Grades712RemedialInstructionHigh) As "
     "RemedialHours\r"
     " from SciCs "},
    {"AttCsBgCoe",
     "SELECT SUM(GradesK12CoreInstructionElementary + GradesK12CoreInstructionHigh)  AS "
     "NumPupHrs,\r"
     "SUM( Grades7to12RemedialInstructionElementary + Grades7to12RemedialInstructionHigh) As "
     "RemedialHours\r"
     " from AttCsBgCoe "},
}};

// Core instruction and LaCourt core instruction run the same steps on these columns.
struct CoreCategory {
    const char* hours;
    // Enrolment the hour cap is computed from; it may be another column than the one that chooses
    // between rate and tiers.
    const char* capEnrolment;
    const char* enrolment;  // decides the rate or the tiers
    const char* cap;
    const char* funded;
    const char* rate;
    // The three amount columns, then the factor columns that go with them. PutTiers is handed the
    // row and not Param, so these factors must already have been copied into the row.
    TierColumns tiers;
    const char* hourFigure;
    const char* basis;
    const char* prorated;
    // True rounds the prorated amount to a whole number; false keeps its decimals and also stores
    // the proration factor in the row.
    bool roundProrated;
};
// Core instruction must stay first: coreInstruction takes the intensive reading limit from entry
// 0. Core takes its cap from PYTRESKK4 and its tier decision from PYTRESKK1, while LaCourt uses
// one enrolment for both.
const std::array<CoreCategory, 2> kCore = {{
    {"NumPupHrs", "PYTRESKK4", "PYTRESKK1", "MaxFundHrs", "FundHrs", "TotCoreFund",
     {"TotCoreFundAdj1", "TotCoreFundAdj2", "TotCoreFundAdj3", "SuppInsFactor6", "SuppInsFactor7",
      "SuppInsFactor8"},
     "ActualHourCORE", "BAdj", "TotCoreFundAdj", false},
    {"NumPupHrsLaCourt", "PYTRESKKLaCourt", "PYTRESKKLaCourt", "MaxFundHrsLaCourt",
     "FundHrsLaCourt", "TotCoreFundLaCourt",
     {"TotCoreFundAdj1LaCourt", "TotCoreFundAdj2LaCourt", "TotCoreFundAdj3LaCourt",
      "SuppInsFactor6", "SuppInsFactor7", "SuppInsFactor8"},
     "ActualHourCORELaCourt", "BAdjLaCourt", "TotCoreFundAdjLaCourt", true},
}};

const TierColumns kReadingTiers = {"TotCoreFundAdjc1", "TotCoreFundAdjc2", "TotCoreFundAdjc3",
                                   "SuppInsFactor6",   "SuppInsFactor7",   "SuppInsFactor8"};

struct Sources {
    std::shared_ptr<ado::Recordset> param, preload, attendance, formO;
    Variant charterCore = Zero(), charterRemedial = Zero();
};

// Charter school hours go into core and remedial instruction only; LaCourt and intensive reading
// hours come from attendance alone. With no attendance row the charter hours still count and the
// other two are stored as 0, so the later steps find a value in all four columns.
void hours(ado::Recordset& rs, const Sources& s) {
    ado::Recordset& att = *s.attendance;
    if (!att.IsEOF()) {
        Put(rs, "NumPupHrs",
            s.charterCore + DecOf(att, "GradesKto12CoreInstructionElementary") +
                DecOf(att, "GradesKto12CoreInstructionHigh"));
        Put(rs, "NumPupHrsLaCourt", SumOf(att, {"Grades7to12CoreInstructionElementaryLaCourt",
                                                "Grades7to12CoreInstructionHighLaCourt"}));
        Put(rs, "NumPupHrsC",
            SumOf(att, {"GradesK4ElemIntensiveElementary", "GradesK4ElemIntensiveHigh"}));
        Put(rs, "NumPupHrsE1",
            s.charterRemedial + DecOf(att, "Grades712RemedialInstructionElementary") +
                DecOf(att, "Grades712RemedialInstructionHigh"));
        return;
    }
    Put(rs, "NumPupHrs", s.charterCore);
    Put(rs, "NumPupHrsLaCourt", Zero());
    Put(rs, "NumPupHrsC", Zero());
    Put(rs, "NumPupHrsE1", s.charterRemedial);
}

// Needs the factors, enrolments and hours already in the row. The first loop settles both caps,
// the second turns each into funded hours, an unprorated basis and a prorated amount.
void coreInstruction(ado::Recordset& rs, ado::Recordset& param) {
    for (const CoreCategory& c : kCore) {
        const Variant cap = Put(rs, c.cap, rounded(Required(DecOf(rs, c.capEnrolment)) *
                                                   DecOf(rs, "SuppInsFactor1a") *
                                                   Required(DecOf(rs, "SuppInsFactor2"))));
        // The product is rounded before it meets the minimum. An enrolment of 1000 with factors
        // 0.1 and 12 gives 1200 and is stored as 1500; with a factor of 20 it gives 2000 and
        // stays.
        if (lt(cap, Variant::Long(kLeastHourCap))) Put(rs, c.cap, Variant::Long(kLeastHourCap));
    }
    const Variant proration = DecOf(param, "CoreSuppInsStateProrationFactor");
    const Variant least = DecOf(rs, "SuppInsFactor3");
    // Enrolment equal to the threshold counts as large: with a threshold of 500, 500 pupils are
    // funded by the hourly rate and 499 through the tiers.
    const Variant threshold = DecOf(rs, "SuppInsFactor4");
    for (const CoreCategory& c : kCore) {
        const Variant cap = DecOf(rs, c.cap);
        // The cap is read back from the row because the first loop may have raised it. A cap of
        // 1500 against 1800 reported hours funds 1500; against 900 it funds 900.
        const Variant funded = Put(rs, c.funded, LesserOf(cap, DecOf(rs, c.hours)));
        const Variant enrolment = DecOf(rs, c.enrolment);
        Variant rate = Put(rs, c.rate, Zero());
        if (ge(enrolment, threshold))
            rate = Put(rs, c.rate, rounded(funded * DecOf(rs, "SuppInsFactor5")));
        // Compares pointers, not text, which works because c refers to the entries of kCore
        // itself. It holds for core instruction only, whose cap, held down to SuppInsFactor3,
        // becomes the hour limit that intensiveReading reads later.
        if (c.cap == kCore[0].cap)
            Put(rs, "ActualHourIntensiveReading", LesserOf(cap, least));
        PutTiers(rs, c.tiers, lt(enrolment, threshold), funded);
        // The greater of the cap and SuppInsFactor3, the opposite choice to the reading limit
        // above: a cap of 1500 and a factor of 2000 store 2000 here and 1500 there.
        Put(rs, c.hourFigure, lt(cap, least) ? least : cap);
        Put(rs, c.basis, Zero());
        // Below the threshold the basis comes from the tier columns, so PutTiers has to run first.
        const Variant basis = Put(rs, c.basis, ge(enrolment, threshold)
                                                   ? rate
                                                   : LastPositiveTier(rs, c.tiers, Zero()));
        if (c.roundProrated) {
            Put(rs, c.prorated, rounded(basis * proration));
        } else {
            // The one place StateProrationFactor is stored; LaCourt is prorated by the same Param
            // value without writing it again.
            Put(rs, c.prorated, basis * Put(rs, "StateProrationFactor", proration));
        }
    }
}

void intensiveReading(ado::Recordset& rs, ado::Recordset& param) {
    const Variant least = DecOf(rs, "SuppInsFactor3");
    Put(rs, "MaxFundHrsC", Zero());
    if (lt(DecOf(rs, "PYTRESKK4") * DecimalOf(kReadingCapShare) * DecOf(rs, "SuppInsFactor2"),
           least))
        Put(rs, "MaxFundHrsC", least);
    // The limit is the figure coreInstruction stored, not MaxFundHrsC, so this step has to follow
    // coreInstruction.
    const Variant funded =
        Put(rs, "FundHrsC", LesserOf(DecOf(rs, "ActualHourIntensiveReading"), DecOf(rs, "NumPupHrsC")));
    // Reading decides between rate and tiers on its own enrolment, PYTRESKK2 from Preload, so it
    // can be tiered while core instruction is paid by the rate, or the reverse.
    const Variant enrolment = DecOf(rs, "PYTRESKK2");
    const Variant threshold = DecOf(rs, "SuppInsFactor4");
    Variant rate = Put(rs, "TotCoreFundC", Zero());
    if (ge(enrolment, threshold))
        rate = Put(rs, "TotCoreFundC",
                   rounded(Required(funded) * Required(DecOf(rs, "SuppInsFactor5"))));
    PutTiers(rs, kReadingTiers, lt(enrolment, threshold), funded);
    const Variant t1 = DecOf(rs, kReadingTiers.first);
    const Variant t2 = DecOf(rs, kReadingTiers.second);
    const Variant t3 = DecOf(rs, kReadingTiers.third);
    // The largest of the four; on a tie the one named first.
    Put(rs, "BAdjC", Zero());
    Variant basis;
    // With a rate of 0 and tiers of 500, 800 and 800, the first two tests fail and the third picks
    // the second tier, 800.
    if (ge(rate, t1) && ge(rate, t2) && ge(rate, t3)) {
        basis = rate;
    } else if (ge(t1, t2) && ge(t1, t3)) {
        basis = t1;
    } else if (ge(t2, t3)) {
        basis = t2;
    } else {
        basis = t3;
    }
    basis = Put(rs, "BAdjC", basis);
    const Variant factor =
        Put(rs, "StateProrationFactorC", DecOf(param, "ElemIntensiveSuppInsStateProrationFactor"));
    Put(rs, "TotCoreFundAdjC", basis * factor);  // not rounded
}

// Remedial hours have no cap. Rounding happens twice, before and after proration: 101 hours at
// 4.25 give 429.25, stored as 429, and a factor of 0.9 makes 386.1, stored as 386. The total reads
// the core and reading amounts back from the row, so this step runs last.
void remedialAndTotal(ado::Recordset& rs, ado::Recordset& param) {
    const Variant basis =
        Put(rs, "BAdjTotRetn", rounded(DecOf(rs, "NumPupHrsE1") * DecOf(rs, "SuppInsFactor5")));
    const Variant factor = Put(rs, "StateProrationFactorTotRetn",
                               DecOf(param, "RemedialSuppInsStateProrationFactor"));
    Put(rs, "TotRetnFund", rounded(basis * factor));
    // The LaCourt amount is not part of the total.
    Put(rs, "TotSupp",
        DecOf(rs, "TotCoreFundAdj") + DecOf(rs, "TotCoreFundAdjC") + DecOf(rs, "TotRetnFund"));
}

// The order is fixed, since the steps pass their results through the row's columns: factors and
// enrolments first, then hours, core, reading and remedial instruction.
void calculateRow(ado::Recordset& rs, const Sources& s) {
    ado::Recordset& param = *s.param;
    for (const char* factor : kFactors) Put(rs, factor, DecOf(param, factor));
    ado::Recordset& formO = *s.formO;
    const bool hasFormO = !formO.IsEOF();
    // Without a form O row both enrolments are 0, which leaves the LaCourt cap at its minimum of
    // 1500 hours. The Preload enrolments below have no such fallback.
    Put(rs, "PYTRESKK1", hasFormO ? DecOf(formO, "TRESKCOE") : Zero());
    Put(rs, "PYTRESKKLaCourt", hasFormO ? DecOf(formO, "LATRESKCOE") : Zero());
    Put(rs, "PYTRESKK2", DecOf(*s.preload, "PYTRESKK122"));
    Put(rs, "PYTRESKK4", DecOf(*s.preload, "PYTRESKK4"));
    hours(rs, s);
    coreInstruction(rs, param);
    intensiveReading(rs, param);
    remedialAndTotal(rs, param);
}

}  // namespace

bool CalcCTYSUPPINS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto s = std::make_shared<Sources>();
        s->param = db->query(ParamOfYear(rs));
        s->preload = db->query(PreloadOfLea(rs, kCountyOfficeLea, " AND ROP=0"));
        s->attendance = db->query("SELECT * FROM AttCoe" + lea);
        s->formO = db->query("SELECT * FROM countyrevenuelimitformo" + lea);
        // The worksheet is a county office's: its own row only.
        if (!holds(Variant::Eq(rs.Value("SCHOOL_ID"), Variant::Long(0))))
            throw vb::Err(vb::errnum::InvalidProcedureCall);
        for (const CharterSum& c : kCharterSums) {
            auto sums = db->query(CharterSumQuery(c.select, c.table, "", rs, true));
            // A SUM over no matching rows still returns one row, holding Null, so testing for the
            // end of the rows is not enough.
            if (!sums->IsEOF() && !sums->Value("NumPupHrs").isNull()) {
                s->charterCore = s->charterCore + DecOf(*sums, "NumPupHrs");
                s->charterRemedial = s->charterRemedial + DecOf(*sums, "RemedialHours");
            }
            db->close(sums);
        }
        // The step holds the connection and the sources by shared pointer, which keeps the open
        // recordsets usable after this function has returned, for as long as rows are calculated.
        return [&rs, db, s] { calculateRow(rs, *s); };
    });
}

}  // namespace calc
