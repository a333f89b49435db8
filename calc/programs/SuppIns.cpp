// The supplemental instruction worksheet (SUPPINS). The sources are read once with the first
// row's keys: Param, the LEA's Preload row, the district's ATT_SD row and the hours of the charter
// schools the row stands for, summed over the four charter attendance tables. Each row then runs
// the core category, the two tiered categories (intensive reading, intensive algebra), pupil
// promotion and retention and remedial instruction, each step reading back what it stored.
// Which branch a row takes is decided by its own SCHOOL_ID: 0 a district, any other a charter.

#include <array>
#include <optional>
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

// The rounding to 0 decimals used by the rest of this worksheet. Caps and amounts are stored
// already rounded and then read again by later steps, so moving a call changes the results that
// follow it.
Variant rounded(const Variant& v) {
    return vb::RoundValue(v, 0);
}

// The state factors copied into the row, in their order.
constexpr std::array<const char*, 19> kFactors = {
    "SuppInsFactor1",          "SuppInsFactor1a",         "SuppInsFactor1b",
    "SuppInsFactor1c",         "SuppInsFactor2",          "SuppInsFactor3",
    "SuppInsFactor4",          "SuppInsFactor4a",         "SuppInsFactor5",
    "SuppInsFactor6",          "SuppInsFactor7",          "SuppInsFactor8",
    "SuppInsFactor6Intensive", "SuppInsFactor7Intensive", "SuppInsFactor8Intensive",
    "SuppInsFactor6Reading",   "SuppInsFactor7Reading",   "SuppInsFactor8Reading",
    "SuppInsFactor8a"};

// The charter attendance tables and the sums each gives (one aggregate row), in the order they
// are read. Lines are joined by a carriage return.
struct CharterTable {
    // The entries below are filled by position, so the order of these five fields must stay as it
    // is.
    const char* table;
    // Text up to and including the FROM clause, without a WHERE. The columns are renamed to shared
    // aliases, so one reader serves all four tables although their own column names differ.
    const char* select;
    // The start of the school condition. It leaves one parenthesis open, to be closed after the
    // school's id.
    const char* schoolPiece;
    // True only when the select above yields NumPupHrsC. The flag has to follow the SQL, because
    // the reader asks for that column by name when it is set.
    bool hasReading;
    // The same rule for NumPupHrsD: AttCsBgCoe gives neither column, ATT_CS_BG_U gives only this
    // one.
    bool hasAlgebra;
};
constexpr std::array<CharterTable, 4> kCharterTables = {{
    {"ATT_CS_BG_U",
     "SELECT SUM(ELEM_SUMMERSCHL_GRADEK12_CORE + HIGH_SUMMERSCHL_GRADEK12_CORE)  AS NumPupHrs,\r"
     "SUM( ELEM_SUMMERSCHL_GRADE7TO12 + HIGH_SUMMERSCHL_GRADE7TO12) As RemedialHours,\r"
     "SUM( ELEM_SUMMERSCHL_RET_7TO9 + HIGH_SUMMERSCHL_RET_7TO9) As NumPupHrsE1,\r"
     "SUM( ELEM_SUMMERSCHL_RET_2TO6) As NumPupHrsE2,\r"
     "0 As RiskofReten,\r"
     "SUM( ELEM_SUMMERSCHL_PLOM_2TO6 ) As LowPlomPupil,\r"
     "SUM( ELEM_SUMMERSCHL_7TO8_INT_PGM) As NumPupHrsD from ATT_CS_BG_U ",
     " And ((ATT_CS_BG_U.SCHOOL_ID) = ", false, true},
    {"SciCs",
     "SELECT SUM(GradesKto12CoreInstructionElementary + GradesKto12CoreInstructionHigh)  AS "
     "NumPupHrs,\r"
     "SUM( Grades712RemedialInstructionElementary + Grades712RemedialInstructionHigh) As "
     "RemedialHours,\r"
     "SUM( ELEM_SUMMERSCHL_RET_7TO9 + HIGH_SUMMERSCHL_RET_7TO9) As NumPupHrsE1,\r"
     "SUM( ELEM_SUMMERSCHL_RET_2TO6) As NumPupHrsE2,\r"
     "0 As RiskofReten,\r"
     "SUM( ELEM_SUMMERSCHL_PLOM_2TO6) As LowPlomPupil,\r"
     "SUM( ELEM_SUMMERSCHL_7TO8_INT_PGM) As NumPupHrsD,\r"
     "SUM( GradesK4IntensiveReadingElementary) As NumPupHrsC from SciCs ",
     " And ((SciCs.SCHOOL_ID) = ", true, true},
    {"AttCsBgCoe",
     "SELECT SUM(GradesK12CoreInstructionElementary + GradesK12CoreInstructionHigh)  AS "
     "NumPupHrs,\r"
     "SUM( Grades7to12RemedialInstructionElementary + Grades7to12RemedialInstructionHigh) As "
     "RemedialHours,\r"
     "SUM( Grades7to9PupilsRetainedElementary + Grades7to9PupilsRetainedHigh) As NumPupHrsE1,\r"
     "SUM( ELEM_SUMMERSCHL_RET_2TO6) As NumPupHrsE2,\r"
     "0 As RiskofReten,\r"
     "SUM( ELEM_SUMMERSCHL_PLOM_2TO6 ) As LowPlomPupil from AttCsBgCoe",
     " And ((AttcsBgCoe.SCHOOL_ID) = ", false, false},
    {"ATT_CS_RL",
     "SELECT SUM(ELEM_SUMMERSCHL_GRADEK12_CORE + HIGH_SUMMERSCHL_GRADEK12_CORE)  AS NumPupHrs,\r"
     "SUM( ELEM_SUMMERSCHL_GRADE7TO12 + HIGH_SUMMERSCHL_GRADE7TO12) As RemedialHours,\r"
     "SUM( ELEM_SUMMERSCHL_RET_7TO9 + HIGH_SUMMERSCHL_RET_7TO9) As NumPupHrsE1,\r"
     "SUM( ELEM_SUMMERSCHL_RET_2TO6) As NumPupHrsE2,\r"
     "0 As RiskofReten,\r"
     "SUM( ELEM_SUMMERSCHL_PLOM_2TO6 ) As LowPlomPupil,\r"
     "SUM( ELEM_SUMMERSCHL_7TO8_INT_PGM) As NumPupHrsD,\r"
     "SUM( ELEM_SUMMERSCHL_INT_K4) As NumPupHrsC from ATT_CS_RL ",
     " And ((ATT_CS_RL.SCHOOL_ID) = ", true, true},
}};

// The hours of the charter schools a row stands for: a district's charter schools that are not
// funded directly, or a directly funded charter school's own rows.
struct CharterHours {
    // Starting from zero, not from an empty value, lets a table without matching rows leave the
    // totals as they are.
    Variant core = Zero(), reading = Zero(), algebra = Zero(), retained = Zero(),
            atRisk = Zero(), lowScore = Zero(), remedial = Zero();
};

// Adds up the same seven figures over the four tables, one query each. The district flag is passed
// on to CharterSumQuery, which builds the condition for the schools. It runs once per worksheet,
// and the rows then share the result.
CharterHours readCharterHours(WorksheetConnection& db, ado::Recordset& rs, bool district) {
    CharterHours h;
    for (const CharterTable& t : kCharterTables) {
        auto sums = db.query(CharterSumQuery(t.select, t.table, t.schoolPiece, rs, district));
        // A SUM without GROUP BY returns one row even when nothing matches, with Null in its sums,
        // so testing for the end alone is not enough. A Null NumPupHrs makes the whole table count
        // as nothing.
        if (!sums->IsEOF() && !sums->Value("NumPupHrs").isNull()) {
            h.core = h.core + DecOf(*sums, "NumPupHrs");
            if (t.hasReading) h.reading = h.reading + DecOf(*sums, "NumPupHrsC");
            if (t.hasAlgebra) h.algebra = h.algebra + DecOf(*sums, "NumPupHrsD");
            h.retained = h.retained + DecOf(*sums, "NumPupHrsE1");
            h.atRisk = h.atRisk + DecOf(*sums, "NumPupHrsE2");
            h.lowScore = h.lowScore + DecOf(*sums, "LowPlomPupil");
            h.remedial = h.remedial + DecOf(*sums, "RemedialHours");
        }
        db.close(sums);
    }
    return h;
}

// The value, or 0 for a Null.
Variant zeroIfNull(const Variant& v) {
    return v.isNull() ? Zero() : v;
}

// Strictly greater than zero: a tier column holding 0 counts as no tier.
bool positive(const Variant& v) {
    return holds(Variant::Gt(v, Zero()));
}

// What the first row's keys brought in, shared by the rows that follow. The charter hours stay
// empty when the first SCHOOL_ID is below 0, and attendance is set only when it is 0. coreHours
// checks both before it uses them.
struct Sources {
    std::shared_ptr<ado::Recordset> param, preload, attendance;
    std::optional<CharterHours> charter;
};

// Stores the hours that the later steps read from the row: NumPupHrs for the core category, C and
// D for the two tiered categories, E1 to E3 and RemedialHours for promotionAndRemedial. A district
// adds its own attendance to the charter hours.
void coreHours(ado::Recordset& rs, const Sources& s, bool district) {
    if (!s.charter) throw vb::Err(vb::errnum::ObjectNotSet);
    const CharterHours& h = *s.charter;
    if (district) {
        // Reached when a district row follows a first row that was a charter, since ATT_SD was not
        // read then. A charter row does not need it and so does not test it.
        if (!s.attendance) throw vb::Err(vb::errnum::ObjectNotSet);
        ado::Recordset& att = *s.attendance;
        if (!att.IsEOF()) {
            Put(rs, "NumPupHrs",
                SumOf(att, {"ELEM_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADEK12_CORE"}) +
                    h.core);
            Put(rs, "NumPupHrsC",
                SumOf(att, {"ELEM_SUMMERSCHL_INT_K4", "HIGH_SUMMERSCHL_INT_K4"}) + h.reading);
            Put(rs, "NumPupHrsE1",
                SumOf(att, {"ELEM_SUMMERSCHL_RISK_7TO9", "HIGH_SUMMERSCHL_RISK_7TO9"}) +
                    h.retained);
            const Variant atRisk = Put(
                rs, "NumPupHrsE2",
                SumOf(att, {"ELEM_SUMMERSCHL_RISK_2TO6", "HIGH_SUMMERSCHL_RISK_2TO6"}) + h.atRisk);
            // RiskofReten is a copy of NumPupHrsE2, so the sum in NumPupHrsE3 is the at-risk hours
            // plus the low-score hours: 30 and 50 give 80.
            const Variant risk = Put(rs, "RiskofReten", atRisk);
            const Variant low =
                Put(rs, "LowPlomPupil", DecOf(att, "ELEM_SUMMERSCHL_PLOM_2TO6") + h.lowScore);
            Put(rs, "NumPupHrsD",
                SumOf(att, {"ELEM_SUMMERSCHL_GRADE7TO8_INT", "HIGH_SUMMERSCHL_GRADE7TO8_INT"}) +
                    h.algebra);
            Put(rs, "RemedialHours",
                ZeroIfMissing(att, "ELEM_SUMMERSCHL_GRADE7TO12") +
                    ZeroIfMissing(att, "HIGH_SUMMERSCHL_GRADE7TO12") + h.remedial);
            Put(rs, "NumPupHrsE3", risk + low);
            return;
        }
    }
    // A district without its attendance row, and a charter row: the charter totals alone.
    Put(rs, "NumPupHrs", h.core);
    Put(rs, "NumPupHrsC", h.reading);
    Put(rs, "NumPupHrsD", h.algebra);
    Put(rs, "NumPupHrsE1", h.retained);
    // The inner Put hands its value to the outer one, so both columns receive the same figure.
    Put(rs, "RiskofReten", Put(rs, "NumPupHrsE2", h.atRisk));
    Put(rs, "LowPlomPupil", h.lowScore);
    Put(rs, "RemedialHours", h.remedial);
    Put(rs, "NumPupHrsE3", h.atRisk + h.lowScore);
}

// Has to run before the other three steps: it copies the state factors into the row and, through
// coreHours, stores the hours they read. Its result is TotCoreFundAdj.
void coreInstruction(ado::Recordset& rs, const Sources& s, bool district) {
    ado::Recordset& param = *s.param;
    for (const char* factor : kFactors) Put(rs, factor, DecOf(param, factor));
    // A Null prior-year enrolment becomes 0, which makes the cap 0 and puts a district at its
    // least cap.
    const Variant enrolment = Put(rs, "PYTRESKK12C", zeroIfNull(DecOf(*s.preload, "PYTRESKK12")));
    // The cap in hours is enrolment times two factors. With 1000 pupils and factors of 0.1 and 120
    // it would be 12000 hours.
    const Variant cap = Put(rs, "MaxFundHrs", rounded(enrolment * DecOf(rs, "SuppInsFactor1") *
                                                      DecOf(rs, "SuppInsFactor2")));
    // Only a district is lifted to the least cap in SuppInsFactor3. With a cap of 900 and a least
    // cap of 1500, a district gets 1500 and a charter stays at 900.
    const Variant actual =
        Put(rs, "ActualHourCORE", district ? GreaterOf(cap, DecOf(rs, "SuppInsFactor3")) : cap);
    // Must come before the next line, which reads the NumPupHrs stored here.
    coreHours(rs, s, district);
    // Hours above the cap are not funded, and unused cap is not funded either: the lesser of the
    // two counts.
    const Variant funded = Put(rs, "FundHrs", LesserOf(actual, DecOf(rs, "NumPupHrs")));

    // An enrolment equal to the threshold belongs to the upper side, which is funded by rate. The
    // lower side is funded by tiers.
    const bool atOrAbove = holds(Variant::Ge(enrolment, DecOf(rs, "SuppInsFactor4")));
    const bool below = holds(Variant::Lt(enrolment, DecOf(rs, "SuppInsFactor4")));
    // Stored as 0 first, so a district below the threshold keeps 0 here and takes its amount from
    // the tiers instead.
    Variant rate = Put(rs, "TotCoreFund", Zero());
    if (!district || atOrAbove)
        rate = Put(rs, "TotCoreFund", rounded(funded * DecOf(rs, "SuppInsFactor5")));
    const Variant proration = DecOf(param, "CoreSuppInsStateProrationFactor");
    const TierColumns tiers = {"TotCoreFundAdj1", "TotCoreFundAdj2", "TotCoreFundAdj3",
                               "SuppInsFactor6",  "SuppInsFactor7",  "SuppInsFactor8"};
    // A charter is paid by rate whatever its enrolment. Its tier columns are set to 0 so that they
    // do not keep values from an earlier run.
    if (!district) {
        const Variant basis = Put(rs, "BAdj", rate);
        const Variant factor = Put(rs, "StateProrationFactor", proration);
        Put(rs, "TotCoreFundAdj", basis * factor);  // a charter's amount is not rounded
        for (const char* tier : {tiers.first, tiers.second, tiers.third}) Put(rs, tier, Zero());
        return;
    }
    PutTiers(rs, tiers, below, funded);
    Variant basis = Put(rs, "BAdj", Zero());
    // At or above the threshold the basis is the rate funding, below it the amount
    // LastPositiveTier picks from the tier columns, with 0 handed in. PutTiers must therefore have
    // run.
    basis = Put(rs, "BAdj", atOrAbove ? rounded(rate) : LastPositiveTier(rs, tiers, Zero()));
    const Variant factor = Put(rs, "StateProrationFactor", proration);
    // A district's amount is rounded after proration: a basis of 1001 and a factor of 0.95 give
    // 950.95, stored as 951.
    Put(rs, "TotCoreFundAdj", rounded(basis * factor));
}

// A tiered category: its cap, least cap, funded hours, rate funding, tiers and proration.
struct TieredCategory {
    // Apart from the tiers, the fields are names of columns, filled by position. Two names in the
    // wrong order would still compile and would send amounts to the wrong columns.
    const char* hours;
    // The enrolment that sets the cap. It may differ from thresholdEnrolment, which only decides
    // between rate and tiers.
    const char* capEnrolment;
    const char* capFactor;
    const char* cap;
    const char* actualCap;
    const char* funded;
    const char* thresholdEnrolment;
    const char* threshold;
    const char* rate;
    // Three result columns followed by the three factor columns that belong to them.
    TierColumns tiers;
    const char* basis;
    // A column of Param; the next field is the row's column that keeps a copy of it.
    const char* paramProration;
    const char* proration;
    const char* prorated;
};

// The cap rests on PYTRESKK4 but the threshold test on PYTRESKK12E, so both must be in the row
// before cappedRate runs.
const TieredCategory kReading = {
    "NumPupHrsC", "PYTRESKK4", "SuppInsFactor1a", "MaxFundHrsC", "ActualHourIntensiveReading",
    "FundHrsC", "PYTRESKK12E", "SuppInsFactor4", "TotCoreFundC",
    {"TotCoreFundAdjC", "TotCoreFundAdjC1", "TotCoreFundAdjC2", "SuppInsFactor6Reading",
     "SuppInsFactor7Reading", "SuppInsFactor8Reading"},
    "BAdjC3", "ElemIntensiveSuppInsStateProrationFactor", "StateProrationFactorC3",
    "TotCoreFundAdjC3"};

// One enrolment, PYTRESK78, serves both the cap and the threshold, and the threshold is this
// category's own factor, SuppInsFactor4a.
const TieredCategory kAlgebra = {
    "NumPupHrsD", "PYTRESK78", "SuppInsFactor1b", "MaxFundHrsD", "ActualHourIntensiveAlgebra",
    "FundHrsD", "PYTRESK78", "SuppInsFactor4a", "TotCoreFundD",
    {"TotCoreFundAdjD1", "TotCoreFundAdjD2", "TotCoreFundAdjD3", "SuppInsFactor6Intensive",
     "SuppInsFactor7Intensive", "SuppInsFactor8Intensive"},
    "BAdjD", "IntensiveAlgebraStateProrationFactor", "StateProrationFactorD", "TotCoreFundAdjD"};

// What cappedRate leaves for the tier step. The rate is 0 for a district that is not at or above
// the threshold.
struct TierState {
    Variant rate, funded;
    bool atOrAbove, below;
};

// The part both tiered categories share: cap, least cap, funded hours and rate funding. The
// factors, the enrolments and the category's hours must already be in the row. With 200 pupils and
// factors of 0.05 and 120 the cap is 1200; a least cap of 1500 raises it to 1500, and 1300 actual
// hours are then funded in full.
TierState cappedRate(ado::Recordset& rs, const TieredCategory& c, bool district) {
    const Variant cap = Put(rs, c.cap, rounded(DecOf(rs, c.capEnrolment) * DecOf(rs, c.capFactor) *
                                               DecOf(rs, "SuppInsFactor2")));
    // Unlike in the core category, charters get the least cap here too.
    const Variant actual = Put(rs, c.actualCap, GreaterOf(cap, DecOf(rs, "SuppInsFactor3")));
    const Variant funded = Put(rs, c.funded, LesserOf(actual, DecOf(rs, c.hours)));
    const Variant enrolment = DecOf(rs, c.thresholdEnrolment);
    const Variant threshold = DecOf(rs, c.threshold);
    TierState t{Zero(), funded, holds(Variant::Ge(enrolment, threshold)),
                holds(Variant::Lt(enrolment, threshold))};
    if (!district || t.atOrAbove)
        t.rate = rounded(funded * DecOf(rs, "SuppInsFactor5"));
    t.rate = Put(rs, c.rate, t.rate);
    return t;
}

void intensiveReading(ado::Recordset& rs, const Sources& s, bool district) {
    const TieredCategory& c = kReading;
    // The row's column and its source differ in name: PYTRESKK12E is filled from Preload's
    // PYTRESKK12L.
    Put(rs, "PYTRESKK12E", zeroIfNull(DecOf(*s.preload, "PYTRESKK12L")));
    Put(rs, "PYTRESKK4", zeroIfNull(DecOf(*s.preload, "PYTRESKK4")));
    const TierState t = cappedRate(rs, c, district);
    // Cleared for both kinds of row: a charter returns with these zeros, a district has PutTiers
    // run over them afterwards.
    for (const char* tier : {c.tiers.first, c.tiers.second, c.tiers.third}) Put(rs, tier, Zero());
    const Variant proration = DecOf(*s.param, c.paramProration);
    if (!district) {
        const Variant basis = Put(rs, c.basis, t.rate);
        // Here a charter's amount is rounded, unlike its core amount.
        Put(rs, c.prorated, rounded(basis * Put(rs, c.proration, proration)));
        return;
    }
    PutTiers(rs, c.tiers, t.below, t.funded);
    Variant basis = Put(rs, c.basis, Zero());
    // The choice is made by amount, not by threshold as in the other two categories: positive rate
    // funding is handed in along with the tiers, otherwise 0.
    basis = Put(rs, c.basis, LastPositiveTier(rs, c.tiers, positive(t.rate) ? t.rate : Zero()));
    const Variant factor = Put(rs, c.proration, proration);
    // A tiered amount is paid without proration.
    bool tiered = false;
    for (const char* tier : {c.tiers.first, c.tiers.second, c.tiers.third})
        tiered = tiered || positive(DecOf(rs, tier));
    // Proration is skipped only when a tier is positive and the rate funding is 0. With a factor
    // of 0.9, a tier amount of 8000 stays 8000, while rate funding of 8000 becomes 7200.
    Put(rs, c.prorated, tiered && IsZero(t.rate) ? rounded(basis) : rounded(basis * factor));
}

// Follows the core category's pattern: the threshold chooses between rate and tiers, and the
// proration factor applies to either. Charter and district share the last two lines, so both
// amounts are rounded.
void intensiveAlgebra(ado::Recordset& rs, const Sources& s, bool district) {
    const TieredCategory& c = kAlgebra;
    Put(rs, "PYTRESK78", zeroIfNull(DecOf(*s.preload, "PYTRESK78")));
    const TierState t = cappedRate(rs, c, district);
    const Variant proration = DecOf(*s.param, c.paramProration);
    Variant basis;
    if (!district) {
        basis = Put(rs, c.basis, t.rate);
        for (const char* tier : {c.tiers.first, c.tiers.second, c.tiers.third})
            Put(rs, tier, Zero());
    } else {
        PutTiers(rs, c.tiers, t.below, t.funded);
        Put(rs, c.basis, Zero());
        // The rate was already rounded in cappedRate.
        basis = Put(rs, c.basis, t.atOrAbove ? t.rate : LastPositiveTier(rs, c.tiers, Zero()));
    }
    const Variant factor = Put(rs, c.proration, proration);
    Put(rs, c.prorated, rounded(basis * factor));
}

// Runs last, because TotSupp adds the amounts the three earlier steps stored. Districts and
// charters are treated alike here; they differ only in the hours coreHours gave them.
void promotionAndRemedial(ado::Recordset& rs, const Sources& s) {
    ado::Recordset& param = *s.param;
    const Variant rate = DecOf(rs, "SuppInsFactor5");
    // Retained hours are paid at the full rate without a cap, in contrast to the hours in
    // NumPupHrsE3 below.
    const Variant retained = Put(rs, "TotRetnFund", rounded(DecOf(rs, "NumPupHrsE1") * rate));
    const Variant retainedFactor =
        Put(rs, "StateProrationFactorTotE1", DecOf(param, "PupilPromoStateProrationFactor"));
    const Variant lowFactor =
        Put(rs, "StateProrationFactorTotE", DecOf(param, "PupilPromoStateProrationFactor1"));
    const Variant retainedAmount = Put(rs, "AdjTotRetnFund", rounded(retained * retainedFactor));
    // Stored for its own sake. The at-risk hours reach TotE through NumPupHrsE3, so adding this
    // amount as well would count them twice.
    Put(rs, "TotRisk", rounded(DecOf(rs, "NumPupHrsE2") * rate));
    const Variant enrolment = Put(rs, "PYTRESK26", ZeroIfMissing(*s.preload, "PYTRESK26"));
    // No least cap applies here, so an enrolment of 0 funds no hours.
    const Variant cap = Put(rs, "MaxFundHrsE", rounded(enrolment * DecOf(rs, "SuppInsFactor1c") *
                                                       DecOf(rs, "SuppInsFactor2")));
    const Variant funded = Put(rs, "FundHrsE", LesserOf(cap, DecOf(rs, "NumPupHrsE3")));
    const Variant plom = Put(rs, "TotPlomFund", rounded(funded * rate));
    const Variant plomAmount = Put(rs, "BAdjTotE", rounded(lowFactor * plom));
    const Variant total = Put(rs, "TotE", rounded(plomAmount + retainedAmount));

    const Variant remedial = Put(rs, "BAdjRem", rounded(DecOf(rs, "RemedialHours") * rate));
    const Variant remedialFactor =
        Put(rs, "StateProrationFactorRem", DecOf(param, "RemedialSuppInsStateProrationFactor"));
    Put(rs, "TotalRemedialFund", rounded(remedial * remedialFactor));

    // The remedial amount stays in its own column and is not part of this total. A charter's
    // unrounded core amount can leave decimals in it.
    Put(rs, "TotSupp", DecOf(rs, "TotCoreFundAdj") + DecOf(rs, "TotCoreFundAdjC3") +
                           DecOf(rs, "TotCoreFundAdjD") + total);
}

}  // namespace

// The outer function runs once, on the first row, and returns the step that is then run for each
// row. The step holds the connection and the sources by shared pointer, so they outlive the setup.
bool CalcSUPPINS(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto s = std::make_shared<Sources>();
        s->param = db->query(ParamOfYear(rs));
        const Variant school = rs.Value("SCHOOL_ID");
        const bool charterFirst = holds(Variant::Gt(school, Variant::Long(0)));
        s->preload = db->query(PreloadOfLea(rs, charterFirst ? 4 : 3));
        // An id of 0 reads the district's charter schools, an id above 0 the school's own rows.
        // Below 0 nothing is read, and coreHours then raises ObjectNotSet.
        if (holds(Variant::Eq(school, Variant::Long(0))) || charterFirst)
            s->charter = readCharterHours(*db, rs, !charterFirst);
        if (holds(Variant::Eq(school, Variant::Long(0))))
            s->attendance = db->query("SELECT * FROM ATT_SD" + lea);
        return [&rs, db, s] {
            // Decided again for each row, although the sources remain those chosen by the first
            // row.
            const bool district = holds(Variant::Eq(rs.Value("SCHOOL_ID"), Variant::Long(0)));
            // The order matters: each step reads columns that earlier ones stored in the row.
            coreInstruction(rs, *s, district);
            intensiveReading(rs, *s, district);
            intensiveAlgebra(rs, *s, district);
            promotionAndRemedial(rs, *s);
        };
    });
}

}  // namespace calc
