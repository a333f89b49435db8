// The meals for needy pupils, PERS and school safety, and unemployment insurance worksheets
// (DISTMEALS, PERSSFTY, REVUNEMPLOYMENT): inputs read once with the first row's keys, each line
// read back from the row.

#include <string>

#include "ado/Recordset.h"
#include "calc/district/Addons.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// The one district whose meals amount is capped, and the cap.
constexpr long kCappedMealsDistrict = 6448;
constexpr long kMealsCap = 160000;

// A missing limit row counts as 0 pupils, whereas Param and Preload are read without such a check
// and must have a row.
void mealsRow(ado::Recordset& rs, ado::Recordset& param, ado::Recordset& preload,
              ado::Recordset& limit) {
    const Variant previous = Put(rs, "PyAmtMeal", DecOf(preload, "PyAmtMeal"));
    const Variant factor = Put(rs, "MealsFactor", DecOf(param, "MealsFactor"));
    // Four decimals are kept per pupil because the pupil count magnifies any rounding. An amount
    // of 0.1512 at a factor of 1.0252 is 0.15501, stored as 0.1550; 200000 pupils then give 31000.
    const Variant perPupil = Put(rs, "AmtPupil", RoundValue(previous * factor, 4));
    const Variant pupils = Put(
        rs, "PupilPart", limit.IsEOF() ? Zero() : DecOf(limit, "PupilParticipationMealsForNeedy"));
    const Variant meals = Put(rs, "MealsNedy", RoundValue(perPupil * pupils, 0));
    const Variant cap = Variant(static_cast<int32_t>(kMealsCap));
    // The full amount is already in MealsNedy and is overwritten only when it exceeds the cap: for
    // district 6448, 175000 becomes 160000, while exactly 160000 stays as it is.
    if (holds(Variant::Eq(rs.Value("SCHOOL_DISTRICT_ID"),
                          Variant(static_cast<int32_t>(kCappedMealsDistrict)))) &&
        holds(Variant::Gt(meals, cap)))
        Put(rs, "MealsNedy", cap);
}

// Computes the PERS block first and the safety block second. They share the RestorationFactor
// column, which the safety block may overwrite, so the PERS amounts have to be finished before
// that.
void persRow(ado::Recordset& rs, ado::Recordset& param, ado::Recordset& limit) {
    // Stores one limit figure and returns it as read back. Without a limit row every figure is 0,
    // and so are the salaries and both adjustments built on them.
    auto copied = [&](const char* column, const char* source) {
        return Put(rs, column, limit.IsEOF() ? Zero() : DecOf(limit, source));
    };
    const Variant persSalaries = copied("PersTotSal", "TotalSalariesEmployeesPERS");
    const Variant persFederal = copied("PersFedFund", "PositionsSupportedFederalFund");
    const Variant persNutrition = copied("PersChildNut", "PositionsSupportedFund");
    const Variant persOther = copied("PersTotSalExcl", "PositionsSupportedExtenOfEmployer");
    const Variant safetySalaries = copied("SftyTotSal", "TotalSalariesSchoolSafetyPersonnel");
    const Variant safetyFederal = copied("SftyFedFund", "PositionsSupportedFederalFund1");
    const Variant safetyNutrition = copied("SftyChildNut", "PositionsSupportedFund1");
    const Variant safetyOther = copied("SftyTotSalExcl", "PositionsSupportedExtenOfEmployer1");
    // The district's own safety rate comes from the limit row, while the rate it is compared with
    // comes from Param.
    const Variant safetyCurrentRate = copied("SftyCurrentRate", "PERSssp");

    const Variant persExclusion = Put(rs, "PersExclusion", persFederal + persNutrition + persOther);
    const Variant persSubject = Put(rs, "PersTotAdj", persSalaries - persExclusion);
    const Variant persRate = Put(rs, "PersRate", DecOf(param, "PersRate"));
    const Variant persCurrentRate = Put(rs, "PersCurrentRate", DecOf(param, "PersCurrentRate"));
    Put(rs, "PersChange", persRate - persCurrentRate);
    // Uses the difference of the two rates itself, not the value read back from PersChange. The
    // sign is kept: 1000000 of salaries at 0.1302 less 0.1000 give 30200, and a current rate above
    // the PERS rate gives a negative amount.
    const Variant persAdj =
        Put(rs, "PersAdj", RoundValue(persSubject * (persRate - persCurrentRate), 0));
    // Not const, because a safety rate above the state's later replaces it with 1.
    // RestorationFactorPERS keeps the Param value in its own column.
    Variant restoration = Put(rs, "RestorationFactor", DecOf(param, "RestorationFactor"));
    const Variant persRestoration =
        Put(rs, "RestorationFactorPERS", DecOf(param, "RestorationFactor"));
    Put(rs, "EstimatedRestoration", RoundValue(persAdj * restoration, 0));
    Put(rs, "PersTotPersAdj", RoundValue(persAdj * persRestoration, 0));

    const Variant safetyExclusion =
        Put(rs, "SftyExclusion", safetyFederal + safetyNutrition + safetyOther);
    const Variant safetySubject = Put(rs, "SftyTotAdj", safetySalaries - safetyExclusion);
    const Variant safetyRate = Put(rs, "SftyRate", DecOf(param, "SftyRate"));
    // The subtraction runs the other way round from PERS: here it is the district's current rate
    // less the Param rate.
    const Variant safetyChange = Put(rs, "SftyChange", safetyCurrentRate - safetyRate);
    const Variant safetyAdj = Put(rs, "SftyAdj", RoundValue(safetySubject * safetyChange, 0));
    Variant beforeAdj = Put(rs, "SftyTotPersAdjBeforeAdj", safetyAdj);
    // A district whose safety rate is above the state's gets the whole amount, positive, with
    // no restoration factor; below it, a negative amount at the restoration factor.
    const bool above = holds(Variant::Gt(safetyCurrentRate, safetyRate));
    // The product already has the right sign unless the exclusions exceed the salaries. A subject
    // amount of -50000 at a change of 0.02 gives -1000, which is stored as 1000.
    if (above) {
        if (holds(Variant::Lt(beforeAdj, Zero())))
            beforeAdj = Put(rs, "SftyTotPersAdjBeforeAdj", -beforeAdj);
        // Only the column and the safety amount change to 1; EstimatedRestoration was computed
        // earlier with the Param factor.
        restoration = Put(rs, "RestorationFactor", Variant(static_cast<int32_t>(1)));
    } else if (holds(Variant::Lt(safetyCurrentRate, safetyRate))) {
        // The mirror case: a negative subject amount times a negative change is positive and is
        // turned negative.
        if (holds(Variant::Gt(beforeAdj, Zero())))
            beforeAdj = Put(rs, "SftyTotPersAdjBeforeAdj", -beforeAdj);
    }
    // Below the state rate, 200000 at a change of -0.02 gives -4000, and a factor of 0.9 makes it
    // -3600. Equal rates also take the second form, with an adjustment of 0.
    Put(rs, "SftyTotPersAdj",
        above ? RoundValue(beforeAdj, 0) : RoundValue(beforeAdj * restoration, 0));
}

void unemploymentRow(ado::Recordset& rs, ado::Recordset& preload, ado::Recordset& limit) {
    const Variant insurance =
        Put(rs, "UnEmpIns", limit.IsEOF() ? Zero() : DecOf(limit, "UnemploymentInsurance"));
    // Without a Preload row the read fails; an empty number column reads as 0.
    const Variant expense =
        Put(rs, "ActUnEmpExp", Dec(NullToZero(preload.Fields().Item("UnEmploymentIn197576"))));
    // The difference is stored first and replaced by 0 when negative: 50000 less 62000 is -12000,
    // so the row ends with 0. Without a limit row the insurance is 0, and a positive expense leads
    // to the same result.
    const Variant addOn = Put(rs, "TotUnEmpRev", insurance - expense);
    if (holds(Variant::Lt(addOn, Zero()))) Put(rs, "TotUnEmpRev", Zero());
}

}  // namespace

bool CalcDISTMEALS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto preload = db->query(PreloadOfLea(rs, 3));
        auto limit = db->query("SELECT * FROM DistrictLimitK12" + lea);
        // Capturing the shared_ptrs by value keeps the connection and its recordsets open for as
        // long as the step exists. No step moves a cursor, so all rows use the same inputs.
        return [&rs, db, param, preload, limit] { mealsRow(rs, *param, *preload, *limit); };
    });
}

bool CalcPERSSFTY(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    // Preload is not queried here, so this worksheet does not depend on a Preload row.
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto limit = db->query("SELECT * FROM DistrictLimitK12" + lea);
        return [&rs, db, param, limit] { persRow(rs, *param, *limit); };
    });
}

bool CalcREVUNEMPLOYMENT(const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    // The mirror image of PERSSFTY: Preload is needed for the expense, and Param is not read at
    // all.
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto preload = db->query(PreloadOfLea(rs, 3));
        auto limit = db->query("SELECT * FROM DistrictLimitK12" + lea);
        return [&rs, db, preload, limit] { unemploymentRow(rs, *preload, *limit); };
    });
}

}  // namespace calc
