// The county community day school worksheet (CTYCDS): the community day school ADA of the county
// office and of its charter county programs funded at the state rate, the waiver above the
// revenue-limit funding, the 5th- and 6th-hour funding capped by the ADA the districts leave under
// their caps, the incentive for the 7th and 8th hours, and the split into the mandatorily
// expelled pupils' part and the prorated rest. The inputs are read once with the first row's keys;
// only the districts' stored worksheets are read per row.

#include <string>
#include <utility>

#include "ado/Recordset.h"
#include "calc/county/County.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// Shared by the rows of one run. The lines recordset is filtered and walked again by each addLines
// call, so its position and filter carry no meaning between calls; hasLines keeps the answer taken
// before the first filter.
struct Inputs {
    std::shared_ptr<ado::Recordset> param, attCoe, lines, hours, formO;
    bool hasLines = false;
};

Variant orZero(const Variant& value) {
    return value.isNull() ? Zero() : value;
}
// Used wherever a difference or a limit could fall below zero and the worksheet must show 0
// instead.
Variant notNegative(const Variant& value) {
    return holds(Variant::Lt(value, Zero())) ? Zero() : value;
}
bool isPositive(const Variant& value) {
    return holds(Variant::Gt(value, Zero()));
}

// Adds TotalAdjustADA of the adjustment lines the filter shows to the column, plainly.
Variant addLines(ado::Recordset& rs, ado::Recordset& lines, std::string_view column,
                 const char* filter) {
    // The base is read back from the row, so the column must already hold the attendance figure of
    // this calculation. With 12.5 in the column and lines of 1.25 and 0.75 the result is 14.5; a
    // second call for the same column would add the lines again.
    Variant sum = DecOf(rs, column);
    // Replaces the filter of the previous call. The loop has no MoveFirst and relies on the new
    // filter placing the cursor on the first line it shows, as ADO does.
    lines.setFilter(Variant(filter));
    for (; !lines.IsEOF(); lines.MoveNext()) sum = sum + DecOf(lines, "TotalAdjustADA");
    return Put(rs, column, sum);
}

// The districts' community day school ADA left under their caps: (sum of caps, sum of 5th-hour
// ADA) of the districts whose cap is above their ADA.
std::pair<Variant, Variant> districtsUnderCap(WorksheetConnection& db, ado::Recordset& rs) {
    // Runs for each row with that row's own keys. The alias FundRate carries the district's cap,
    // not a rate, and ADA carries the 5th-hour ADA alone, although a district with only 6th-hour
    // ADA is also selected.
    auto districts = db.query(
        "SELECT school_district_id as DCode, CommDaySchCap as FundRate, Ada5thHour as ADA FROM "
        "CdsSd  WHERE FISCAL_YEAR=" +
        KeyText(rs.Value("FISCAL_YEAR")) +
        " and (ADA5thHour > 0  or ADA6thHour > 0)  and County_ID=" +
        KeyText(rs.Value("COUNTY_ID")) + " AND Period_ID=" + KeyText(rs.Value("PERIOD_ID")) +
        " ORDER BY school_district_id, School_ID");
    Variant caps = Zero();
    Variant ada = Zero();
    if (!districts->IsEOF() && !districts->Value("FundRate").isNull()) {
        for (; !districts->IsEOF(); districts->MoveNext()) {
            const Variant cap = DecOf(*districts, "FundRate");
            const Variant five = DecOf(*districts, "ADA");
            // Districts at or over their cap are left out of both sums, so they cannot use up the
            // room of the others. Caps of 10 and 5 with ADA of 7 and 8 give 10 and 7, a room of 3;
            // summing both districts would give 15 and 15, no room at all.
            if (holds(Variant::Gt(cap, five))) {
                caps = caps + cap;
                ada = ada + five;
            }
        }
    }
    db.close(districts);
    return {notNegative(caps), ada};
}

// The steps depend on their order: several read back columns that an earlier step has just put
// into the row, and the adjustment lines are added on top of them. Step 1 must therefore set its
// columns afresh for each row.
void calculateRow(ado::Recordset& rs, WorksheetConnection& db, const Inputs& in) {
    ado::Recordset& param = *in.param;
    ado::Recordset& attCoe = *in.attCoe;
    const bool hasAttCoe = !attCoe.IsEOF();
    const bool annual = vb::CLng(rs.Value("Period_ID")) == 3;

    // 1. The county office's own attendance; all sums but the 7th hour take no Null.
    auto exact = [&](const char* a, const char* b) {
        return Required(DecOf(attCoe, a)) + Required(DecOf(attCoe, b));
    };
    if (hasAttCoe) {
        Put(rs, "ManExpCDS",
            exact("MandatoryExpelledPupilsElementary", "MandatoryExpelledPupilsHigh"));
        Put(rs, "AllOthCDS", exact("AllOtherPupilsElementary", "AllOtherPupilsHigh"));
        Put(rs, "MandExp5thHr", exact("Th5hourADAElementary1", "Th5hourADAHigh1"));
        Put(rs, "MandExp6thHr", exact("Th6hourADAElementary1", "Th6hourADAHigh1"));
        Put(rs, "NumPup7thHr",
            DecOf(attCoe, "Th7hourADAElementary") + DecOf(attCoe, "Th7hourADAHigh"));
        Put(rs, "NumPup8thHr", exact("Th8hourADAElementary", "Th8hourADAHigh"));
    } else {
        for (const char* column : {"ManExpCDS", "AllOthCDS", "MandExp5thHr", "MandExp6thHr",
                                   "NumPup7thHr", "NumPup8thHr"})
            Put(rs, column, Zero());
    }
    // 2. The charter county programs' hours.
    const Variant seventh = DecOf(*in.hours, "S7thHour");
    // The query is a sum without GROUP BY, so it returns a row even when no program matches, with
    // Null in it. The 7th-hour sum decides for both columns whether there is something to add.
    if (!seventh.isNull()) {
        Put(rs, "NumPup7thHr", DecOf(rs, "NumPup7thHr") + seventh);
        Put(rs, "NumPup8thHr", DecOf(rs, "NumPup8thHr") + DecOf(*in.hours, "S8thHour"));
    }
    // 3. Their adjustment lines.
    Variant expelled = DecOf(rs, "ManExpCDS");
    Variant others = DecOf(rs, "AllOthCDS");
    Variant expelled5 = DecOf(rs, "MandExp5thHr");
    Variant expelled6 = DecOf(rs, "MandExp6thHr");
    // Each call stores the raised column and also returns it, so the local values used below stay
    // equal to the row. Without lines they keep the figures read just above.
    if (in.hasLines) {
        expelled = addLines(rs, *in.lines, "ManExpCDS", "SNO = 21 or sno =22");
        others = addLines(rs, *in.lines, "AllOthCDS", "SNO = 23 or SNO =24");
        expelled5 = addLines(rs, *in.lines, "MandExp5thHr", "SNO = 25 OR SNO=26");
        expelled6 = addLines(rs, *in.lines, "MandExp6thHr", "SNO = 27 OR SNO = 28");
    }
    // 4.-5.
    const Variant totalAda = Put(rs, "TotCDSADA", expelled + others);
    const Variant rate = Put(rs, "JuvStateAvg", DecOf(param, "JuvStateAvg"));
    const Variant revLtFund = Put(rs, "TotCDSRevLtFund", RoundValue(totalAda * rate, 0));
    const Variant perDay = Put(rs, "DayOfOp", DecOf(param, "DayOpFactor"));
    // 6. The waiver.
    ado::Recordset& formO = *in.formO;
    Variant approved = Zero();
    Variant waiver = Zero();
    // The approved amount is the formO waiver times the year's factor. At the Annual period it is
    // further limited by the days of operation: 50000 approved against 150 days at 300 gives
    // 45000.
    if (!formO.IsEOF()) {
        approved = Put(rs, "AppWai",
                       DecOf(formO, "ApprovedWaiverAmount") * DecOf(param, "AppWaiverFactor"));
        if (annual) {
            const Variant days = Put(rs, "SumofDayofOp", DecOf(formO, "DaysofOperation"));
            const Variant byDays = Put(rs, "WaiFundDayOfOp", perDay * days);
            waiver = Put(rs, "WaiFund", LesserOf(approved, byDays));
        } else {
            for (const char* column : {"SumofDayofOp", "WaiFundDayOfOp", "WaiFund"})
                waiver = Put(rs, column, Zero());
        }
    } else {
        for (const char* column : {"AppWai", "SumofDayofOp", "WaiFundDayOfOp", "WaiFund"})
            Put(rs, column, Zero());
    }
    // 7.-8.
    Put(rs, "RevLtFund", revLtFund);
    // The Annual period compares the limited waiver, the other periods the approved amount. With
    // revenue-limit funding of 40000, a waiver of 45000 leaves 5000, while 50000 approved leaves
    // 10000. Without a form both amounts are 0, and the floor keeps the result from going
    // negative.
    const Variant aboveRevLt =
        Put(rs, "CDSRevLtFund", notNegative((annual ? waiver : approved) - revLtFund));
    // 9.-10. The ADA the districts leave under their caps.
    const auto [caps, districtAda] = districtsUnderCap(db, rs);
    Put(rs, "TotElemHighUnif", caps);
    Put(rs, "CDSADAGenDist", districtAda);
    const Variant countyCap =
        Put(rs, "CtyADAFundCap",
            notNegative(orZero(DecOf(rs, "TotElemHighUnif") - DecOf(rs, "CDSADAGenDist"))));
    // 11.-12.
    const Variant addRate = Put(rs, "AddFudnRate", orZero(DecOf(param, "AddFudnRate")));
    // The ceiling for the 5th- and 6th-hour funding. When the districts leave no room, countyCap
    // is 0 and so is this ceiling, whatever the hours are worth.
    const Variant maxFund = Put(rs, "MaxAddlnFund", RoundValue(countyCap * addRate, 0));
    const Variant expelledHours = Put(rs, "TotMandExpADA", expelled5 + expelled6);
    const Variant factor = Put(rs, "CommDaySchlFact", orZero(DecOf(param, "CommDaySchlFact")));
    const Variant expelledFund =
        Put(rs, "MultTotMandExpADA", RoundValue(expelledHours * factor, 0));
    // 13.-14. The other pupils by hour.
    if (hasAttCoe) {
        Put(rs, "AllADA5thHr",
            DecOf(attCoe, "Th5hourADAElementary2") + DecOf(attCoe, "Th5hourADAHigh2"));
        Put(rs, "AllADA6thHr",
            DecOf(attCoe, "Th6hourADAElementary2") + DecOf(attCoe, "Th6hourADAHigh2"));
        Put(rs, "TotAllOtADA", DecOf(rs, "AllADA5thHr") + DecOf(rs, "AllADA6thHr"));
    } else {
        for (const char* column : {"AllADA5thHr", "AllADA6thHr", "TotAllOtADA"})
            Put(rs, column, Zero());
    }
    if (in.hasLines) {
        const Variant five = addLines(rs, *in.lines, "AllADA5thHr", "SNO = 29 OR SNO = 30");
        const Variant six = addLines(rs, *in.lines, "AllADA6thHr", "SNO = 31 OR SNO = 32");
        // The total has to be stored again, because the value set above was taken before the
        // adjustment lines were added.
        Put(rs, "TotAllOtADA", five + six);
    }
    const Variant otherHours = DecOf(rs, "TotAllOtADA");
    // 15.-20.
    Put(rs, "CommDaySchlAddlnFund", orZero(DecOf(param, "AddFudnRate")));
    // Left unrounded here and rounded within the sum that follows, while expelledFund is already
    // in whole dollars. For example, 1200 and 400.4 give an additional amount of 1600.
    const Variant othersFund = Put(rs, "MultTotAllOthADAByFact", otherHours * factor);
    const Variant additional = Put(rs, "AddlnFund", RoundValue(expelledFund + othersFund, 0));
    const Variant capped =
        Put(rs, "TotAddlnFund5th6th", notNegative(LesserOf(maxFund, additional)));
    const Variant afterSixth =
        Put(rs, "Tot6thHrInstDay", DecOf(rs, "NumPup7thHr") + DecOf(rs, "NumPup8thHr"));
    const Variant incentive =
        Put(rs, "AftFull6thHrFundFact", orZero(DecOf(param, "IncentiveRate")));
    const Variant incentiveFund =
        Put(rs, "TotAftFull6thHourInstDay", notNegative(RoundValue(afterSixth * incentive, 0)));
    const Variant total = Put(rs, "CDSAddlnFund", aboveRevLt + capped + incentiveFund);
    // 21. The mandatorily expelled pupils' part, in three passes; pass 3 overrides pass 2.
    auto withWaiverShare = [&] {
        // Gives the expelled pupils their share of the waiver by ADA: 5000 over a total of 50 with
        // 10 expelled is 1000. It divides by totalAda, so a caller must know that this is not
        // zero.
        const Variant share = aboveRevLt / totalAda * expelled;
        // With no room under the caps the 5th- and 6th-hour funding in the total is 0, so
        // expelledFund is left out here too. Otherwise it is added: 1200 and a share of 1000 give
        // 2200.
        return IsZero(countyCap) ? RoundValue(share, 0) : RoundValue(expelledFund + share, 0);
    };
    Variant notDeficit;
    if (IsZero(totalAda)) {
        notDeficit = IsZero(countyCap) ? Zero() : expelledFund;
    } else {
        notDeficit = withWaiverShare();
    }
    notDeficit = Put(rs, "MandNotDeficit", notDeficit);
    // Pass 2 scales the expelled pupils' amount by the part of the additional funding that
    // survived the cap. With 1000 left of 1600, the factor is 0.625 and 1200 becomes 750. The
    // tests for positive amounts also keep the division from meeting a zero.
    if (isPositive(expelledFund) && isPositive(othersFund) &&
        holds(Variant::Ge(additional, capped)) && isPositive(additional))
        notDeficit = Put(rs, "MandNotDeficit", RoundValue(capped / additional, 7) * expelledFund);
    // Both groups being positive makes totalAda positive, so the division is defined. The inputs
    // are those of pass 1, so this brings its value back; the scaled amount of pass 2 stays only
    // when there is no waiver excess or one group has no ADA.
    if (isPositive(aboveRevLt) && isPositive(expelled) && isPositive(others))
        notDeficit = Put(rs, "MandNotDeficit", withWaiverShare());
    notDeficit = Put(rs, "MandNotDeficit", notNegative(notDeficit));
    // 22.-23.
    const Variant prorated = Put(rs, "CDSSubToDeficit", total - notDeficit);
    const Variant proration =
        Put(rs, "StateProrationFactor", DecOf(param, "CdsStateProrationFactor"));
    // Only the part outside notDeficit is prorated. A total of 9000 with 2200 set apart leaves
    // 6800; at a factor of 0.9 that is 6120, and the final amount is 8320.
    const Variant adjusted = Put(rs, "AdjCDSFunding", RoundValue(prorated * proration, 0));
    Put(rs, "TotCommDaySchlAddln", notNegative(RoundValue(notDeficit + adjusted, 0)));
}

}  // namespace

bool CalcCTYCDS(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        auto in = std::make_shared<Inputs>();
        const std::string lea = BuildWhereFyPeriodLea(rs);
        const std::string district = BuildWhereFyPeriodDistrict(rs);
        in->param = db->query(ParamOfYear(rs));
        in->attCoe = db->query("SELECT * FROM AttCoe" + lea);
        in->lines = db->query("SELECT * FROM scicsADA" + district +
                              " ORDER BY SNO, ADAADJUSTMENTKEY, School_ID");
        // Must be taken now: once addLines sets a filter, IsEOF tells about the filtered lines and
        // no longer about the whole set.
        in->hasLines = !in->lines->IsEOF();
        in->hours = db->query(
            "SELECT sum(Th7hourADAElementary+Th7hourADAHigh) as S7thHour,"
            "sum(Th8hourADAElementary+Th8hourADAHigh) as S8thHour FROM scics" +
            district);
        in->formO = db->query("SELECT * FROM CountyRevenueLimitFormO" + lea);
        // The step captures the connection as well as the inputs, because calculateRow opens a
        // districts query on it for each row.
        return [&rs, db, in] { calculateRow(rs, *db, *in); };
    });
}

}  // namespace calc
