// The four class size penalty worksheets: grades four to eight (G48CLSPENALTY), the kindergarten
// class size average and penalty (GKCLSPENALTYO31, GKPENALTY) and grades one to three
// (G13PENALTY). Every input is read once, with the keys of the row current at entry; the steps
// are the worksheet's lines, each read back from the row.

#include <string>

#include "ado/Recordset.h"
#include "calc/district/ClassSizeFigures.h"
#include "calc/district/Unclassified.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// A penalty is an amount never below 0.
void floorPenalty(ado::Recordset& rs) {
    // The value is read back from the row, so this must run after Penalty has been stored. A class
    // average below the limit makes the product negative, and that ends here as 0.
    if (holds(Variant::Lt(DecOf(rs, "Penalty"), Zero()))) Put(rs, "Penalty", Zero());
}

// The arguments of the class-size figures: the row's district, county, year and period.
struct DistrictPeriod {
    // The order of the four fields matters, because districtPeriodOf fills them by position and
    // all have the same type.
    int32_t district, county, fiscalYear, period;
};

// The class-size functions take plain 32-bit keys instead of a where clause, so the row's values
// are converted here.
DistrictPeriod districtPeriodOf(ado::Recordset& rs) {
    return {vb::CLng(rs.Value("SCHOOL_DISTRICT_ID")), vb::CLng(rs.Value("COUNTY_ID")),
            vb::CLng(rs.Value("FISCAL_YEAR")), vb::CLng(rs.Value("PERIOD_ID"))};
}

// Each call reads the class lines again on a connection of its own. The worksheets therefore call
// it while preparing their inputs and not in the step that runs per row.
Variant kinderFigure(ado::Recordset& rs, int16_t selector) {
    const DistrictPeriod k = districtPeriodOf(rs);
    return KinderClassSizeFigures(k.district, k.county, k.fiscalYear, k.period, selector);
}

Variant gradeOneToThreeFigure(ado::Recordset& rs, int16_t selector) {
    const DistrictPeriod k = districtPeriodOf(rs);
    return GradeOneToThreeClassSizeFigures(k.district, k.county, k.fiscalYear, k.period, selector);
}

// Holds references only. The recordsets belong to the step built in CalcG48CLSPENALTY, which makes
// a new G48Inputs for each row, so it must not be kept beyond that call.
struct G48Inputs {
    ado::Recordset& preload;
    ado::Recordset& param;
    ado::Recordset& gradeF;  // the grades four to eight line: pupils, teachers
    ado::Recordset& revcalc;
};

// Turns the pupils per teacher into a total excess, compares that with the statewide figure and
// prices it when it reaches the figure. For example, 640 pupils and 20 teachers give a ratio of
// 32. With a 1964 figure of 28 the greater limit is 29.9, so the excess is 2.1 per teacher and 42
// in total.
void g48Row(ado::Recordset& rs, G48Inputs& in) {
    const bool hasLine = !in.gradeF.IsEOF();
    Variant teachers =
        Put(rs, "PupEnroll", hasLine ? DecOf(in.gradeF, "fraction_in_session") : Zero());
    // An empty teacher count is stored again as 0, so that the zero test below catches it and the
    // total becomes 0 instead of empty.
    if (teachers.isNull()) teachers = Put(rs, "PupEnroll", Zero());
    const Variant figure1964 = Put(rs, "PupEnroll1964", DecOf(in.preload, "CSPSPupilEnroll1964"));
    // Made from text so that the limit is exactly 29.9 in Decimal, which a binary floating-point
    // number cannot hold.
    const Variant floor = DecimalOf("29.9");
    // Pupils per teacher above the greater of the 1964 figure and 29.9: the figures the ratio
    // test below compares the ratio with.
    Variant averageExcess = Zero();
    // Without a line or without teachers the excess stays 0, which also avoids the division by
    // zero.
    if (hasLine && !IsZero(teachers)) {
        const Variant ratio = DecOf(in.gradeF, "avg_class_enroll_size") / teachers;
        averageExcess = ratio - GreaterOf(figure1964, floor);
    }
    const Variant average = Put(rs, "AvgExcessEnroll", averageExcess);
    const Variant total = Put(rs, "TotExcesEnroll", average * teachers);
    const Variant statewide =
        Put(rs, "StwideAvgG48Penalty", DecOf(in.param, "StWideAvgG48Penalty"));
    // A total equal to the statewide figure takes this branch too.
    if (holds(Variant::Ge(total, statewide))) {
        // The quotient keeps its decimals: a total of 42 over a statewide figure of 10 gives 4.2,
        // and the next step multiplies it back to 42. A statewide figure of 0 gives 0 here, and
        // with it a penalty of 0.
        const Variant classes =
            Put(rs, "ClassHandleExcess", IsZero(statewide) ? Zero() : total / statewide);
        const Variant full = Put(rs, "FullClassHandleExcess", classes * statewide);
        const Variant factor = Put(rs, "ADAFactor", DecOf(in.param, "ADAFactorG48Penalty"));
        // Rounded to whole ADA before the state ratio is applied: 42 x 0.97 = 40.74 becomes 41.
        // The product with the state ratio is then kept unrounded until the penalty itself.
        const Variant ada =
            Put(rs, "FullClassHandleExcesstimesADAFactor", RoundValue(full * factor, 0));
        const Variant stateRatio =
            Put(rs, "StateDistrictRatio", DecOf(in.preload, "CSPStateDistRatio"));
        const Variant scaled = Put(rs, "StateDistrictRatiotimes", stateRatio * ada);
        const Variant base = Put(rs, "BaseRevLt", ZeroIfMissing(in.revcalc, "TotBaseRevLt"));
        Put(rs, "Penalty", RoundValue(scaled * base, 0));
        if (hasLine) {
            // No teachers on the line divides by zero here and fails the calculation.
            const Variant ratio = DecOf(in.gradeF, "avg_class_enroll_size") / teachers;
            // A ratio below either limit cancels the penalty just stored, while a ratio equal to
            // the limit leaves it standing.
            if (holds(Variant::Gt(figure1964, ratio))) Put(rs, "Penalty", Zero());
            if (holds(Variant::Gt(floor, ratio))) Put(rs, "Penalty", Zero());
        }
    } else {
        // Every column the other branch fills is set to 0, so that the row does not keep values it
        // held before.
        for (const char* column : {"ClassHandleExcess", "FullClassHandleExcess", "ADAFactor",
                                   "FullClassHandleExcesstimesADAFactor", "StateDistrictRatio",
                                   "StateDistrictRatiotimes", "BaseRevLt", "Penalty"})
            Put(rs, column, Zero());
    }
    floorPenalty(rs);
}

}  // namespace

bool CalcG48CLSPENALTY(const std::shared_ptr<ado::Recordset>& CurrentValues,
                       const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        const std::string district = BuildWhereFyPeriodDistrict(rs);
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto preload = db->query(PreloadOfLea(rs, 3, " AND ROP=0"));
        auto param = db->query(ParamOfYear(rs));
        // g48Row reads only the first line and never moves on, so with several lines the order
        // decides which one counts: the one with the smallest AVG_CLASS_ENROLL_SIZE.
        auto gradeF = db->query("SELECT * from   brl_sd_csp_new  " + district +
                                " and school_id = 0 and grade = 'F' and full_period= 0"
                                " ORDER BY AVG_CLASS_ENROLL_SIZE, FRACTION_IN_SESSION");
        auto revcalc = db->query("SELECT * FROM RevCalc" + lea);
        // The step captures db although it does not use it, so that the connection object lives as
        // long as the recordsets read from it.
        return [&rs, db, preload, param, gradeF, revcalc] {
            G48Inputs inputs{*preload, *param, *gradeF, *revcalc};
            g48Row(rs, inputs);
        };
    });
}

bool CalcGKCLSPENALTYO31(const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        const std::string district = BuildWhereFyPeriodDistrict(rs);
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto count = db->query(
            "SELECT sum(no_classes_size) as ClassSize from   brl_sd_csp_new  " + district +
            " and avg_class_enroll_size > 33 and school_id = 0 and grade = 'K' ");
        auto revcalc = db->query("SELECT * FROM RevCalc" + lea);
        const Variant average = kinderFigure(rs, 1);
        Variant classes = count->IsEOF() ? Zero() : DecOf(*count, "ClassSize");
        // A sum over no matching lines still returns one row, with an empty value, so the
        // end-of-file test alone would not give 0.
        if (classes.isNull()) classes = Zero();
        db->close(count);
        return [&rs, db, param, revcalc, average, classes] {
            // For example, an average of 34.5 is 3.5 above 31. Two large classes make 7, a factor
            // of 0.97 gives 6.79, rounded to 7, and a base of 5000 gives a penalty of 35000.
            const Variant avg = Put(rs, "AvgClassEnroll", average);
            const Variant limit = Put(rs, "EnrollmentSize31", Variant(vb::Decimal::fromInt(31)));
            const Variant above = Put(rs, "A1minusA2", avg - limit);
            const Variant large = Put(rs, "NoKClassHExEnroll", classes);
            const Variant excess = Put(rs, "A3timesA4", above * large);
            const Variant factor = Put(rs, "ADAFactor", DecOf(*param, "ADAFactorG48Penalty"));
            const Variant ada = Put(rs, "A5timesA6", RoundValue(excess * factor, 0));
            const Variant base = Put(rs, "BaseRevLt", ZeroIfMissing(*revcalc, "TotBaseRevLt"));
            Put(rs, "Penalty", RoundValue(ada * base, 0));
            floorPenalty(rs);
        };
    });
}

bool CalcGKPENALTY(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto revcalc = db->query("SELECT * FROM RevCalc" + lea);
        // Selector 2 is the excess over 33, already in whole pupils. One full-period line of 2
        // classes averaging 35 gives 70 - 66 = 4.
        const Variant pupils = kinderFigure(rs, 2);
        return [&rs, db, param, revcalc, pupils] {
            const Variant excess = Put(rs, "EnrollmentSize33", pupils);
            const Variant factor = Put(rs, "ADAFactor", DecOf(*param, "ADAFactorG48Penalty"));
            const Variant ada = Put(rs, "A1timesA2", RoundValue(excess * factor, 0));
            const Variant base = Put(rs, "BaseRevLt", ZeroIfMissing(*revcalc, "TotBaseRevLt"));
            Put(rs, "Penalty", RoundValue(ada * base, 0));
            floorPenalty(rs);
        };
    });
}

bool CalcG13PENALTY(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        const std::string district = BuildWhereFyPeriodDistrict(rs);
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto preload = db->query(PreloadOfLea(rs, 3, " AND ROP=0"));
        auto param = db->query(ParamOfYear(rs));
        auto revcalc = db->query("SELECT * FROM RevCalc" + lea);
        auto large =
            db->query("SELECT no_classes_size from   brl_sd_csp_new  " + district +
                      " and avg_class_enroll_size > 32 and school_id = 0 and grade = 'O' ");
        // Only the existence of a class above 32 matters, and it must be tested before the
        // recordset is closed.
        const bool largeClass = !hasNoRows(*large);
        db->close(large);
        const Variant average = gradeOneToThreeFigure(rs, 1);
        const Variant pupils = gradeOneToThreeFigure(rs, 2);
        // Either condition is enough. The average arrives rounded to 1 decimal, so 30.04 counts as
        // 30.0 and does not pass.
        const bool applies =
            holds(Variant::Gt(average, Variant(vb::Decimal::fromInt(30)))) || largeClass;
        return [&rs, db, preload, param, revcalc, pupils, applies] {
            const Variant excess = Put(rs, "EnrollmentSize30", pupils);
            const Variant factor = Put(rs, "ADAFactor", DecOf(*param, "ADAFactorG48Penalty"));
            const Variant ada = Put(rs, "A1timesA2", RoundValue(excess * factor, 0));
            const Variant stateRatio =
                Put(rs, "StateDistRatio", DecOf(*preload, "CSPStateDistRatio1to3"));
            // Unlike the grades four to eight worksheet, this one rounds again after the state
            // ratio: 4 x 0.6 = 2.4 becomes 2.
            const Variant scaled = Put(rs, "A3timesA4", RoundValue(ada * stateRatio, 0));
            const Variant base = Put(rs, "BaseRevLt", ZeroIfMissing(*revcalc, "TotBaseRevLt"));
            // The lines above are filled even when no penalty applies. One class of 32 and one of
            // 26 show an excess of 2, but the average is 29 and no class is above 32, so the
            // penalty is 0.
            Put(rs, "Penalty", applies ? RoundValue(scaled * base, 0) : Zero());
            floorPenalty(rs);
        };
    });
}

}  // namespace calc
