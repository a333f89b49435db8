// Categorical block grant funding (CATBLKFUND, CATBLKFUNDCOE, CATBLKFUNDEHS) of unified, county
// office and elementary/high-school charter schools: the ADA part at the state rate, the
// disadvantaged-pupil part (free-meal pupils and English learners at the amount per pupil, at
// least the minimum grant the free-meal count selects), less the days-of-operation reduction of
// the ADA part (single-track factor, else the by-track total), times the state proration factor.
// One design; the three tables differ only in the by-track and factor tables they read.

#include <string>

#include "ado/Recordset.h"
#include "calc/charter/BlockGrant.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using namespace charter;
using vb::Variant;

// Up to this many free-meal pupils the lesser minimum grant applies.
constexpr int kFewDisadvantaged = 10;

Variant wholeDollars(const Variant& value) {
    return Dec(vb::RoundValue(value, 0));
}

bool categoricalFunding(const std::shared_ptr<ado::Recordset>& CurrentValues,
                        const char* trackTable, const char* factorTable) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        const std::string where = BuildWhereFyPeriodLea(rs);
        auto pupils = db->query("SELECT * FROM EDS_CS" + where);
        const bool pupilsFound = !hasNoRows(*pupils);
        auto track = db->query(std::string("SELECT * FROM ") + trackTable + where);
        const bool trackFound = !hasNoRows(*track);
        auto single = db->query(std::string("SELECT * FROM ") + factorTable + " " + where +
                                " and singlepenalty > 0");
        const bool singleFound = !hasNoRows(*single);
        auto param = db->query(ParamOfYear(rs));
        return [&rs, db, pupils, pupilsFound, track, trackFound, single, singleFound, param] {
            const Variant perPupil = Put(rs, "AmtPerDisAdvStu", DecOf(*param, "AmtPerDisAdvStu"));
            const Variant rate = Put(rs, "GpAdaKto12", DecOf(*param, "GpAdaKto12"));
            Variant freeMeal = Zero(), learners = Zero();
            if (pupilsFound) {
                freeMeal = DecOf(*pupils, "PUPIL_FREE_MEAL");
                learners = DecOf(*pupils, "ENGLISH_LEARNERS");
            }
            freeMeal = Put(rs, "FreeMeal", freeMeal);
            Put(rs, "EnglangLearn", learners);
            const Variant disadvantaged = Put(rs, "TotDisAdvSty", freeMeal + learners);
            const Variant adaPart =
                Put(rs, "TotCatADAFund", wholeDollars(DecOf(rs, "GKto12") * rate));
            if (holds(Variant::Eq(freeMeal, Zero())))
                Put(rs, "MinBlkGrant", Zero());
            else if (holds(Variant::Gt(freeMeal, Zero())) &&
                     holds(Variant::Le(freeMeal, Variant::Long(kFewDisadvantaged))))
                Put(rs, "MinBlkGrant", DecOf(*param, "DisAdv1to10"));
            else if (holds(Variant::Gt(freeMeal, Variant::Long(kFewDisadvantaged))))
                Put(rs, "MinBlkGrant", DecOf(*param, "DisAdv11andmore"));
            const Variant minimum = DecOf(rs, "MinBlkGrant");
            const Variant byCount = Put(rs, "FundPerDis", wholeDollars(disadvantaged * perPupil));
            const Variant pupilPart = Put(rs, "TotEduDisBlkGrant",
                                          holds(Variant::Gt(byCount, minimum)) ? byCount : minimum);
            const Variant beforeReduction = Put(rs, "TotCatBlkFund", adaPart + pupilPart);
            Variant reduction = Put(rs, "TrackBlockGrant", Zero());
            if (singleFound)
                reduction = Put(rs, "TrackBlockGrant", adaPart * DecOf(*single, "SinglePenalty"));
            else if (trackFound)
                reduction = Put(rs, "TrackBlockGrant", DecOf(*track, "StTotCatBlkFund"));
            reduction = Put(rs, "TrackBlockGrant", wholeDollars(reduction));
            const Variant adjusted = Put(rs, "BAdj", beforeReduction - reduction);
            const Variant proration =
                Put(rs, "StateProrationFactor", DecOf(*param, "CatBlkFundStateProrationFactor"));
            Put(rs, "STTotCatBlkFund", wholeDollars(adjusted * proration));
        };
    });
}

}  // namespace

bool CalcCATBLKFUND(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr&) {
    return categoricalFunding(CurrentValues, "CatBlkFundBGUTrack", "ADAPenaltyFactorBGU");
}

bool CalcCATBLKFUNDCOE(const std::shared_ptr<ado::Recordset>& CurrentValues,
                       const ParamCollectionPtr&) {
    return categoricalFunding(CurrentValues, "CatBlkFundBGCOETrack", "ADAPenaltyFactorBGCOE");
}

bool CalcCATBLKFUNDEHS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                       const ParamCollectionPtr&) {
    return categoricalFunding(CurrentValues, "CatBlkFundEHSTrack", "ADAPenaltyFactorEHS");
}

}  // namespace calc
