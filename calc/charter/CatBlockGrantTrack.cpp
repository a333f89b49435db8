// Categorical block grant by track (CatBlkFundEHSTrack, -BGU, -BGCOE, -RL): per track A to E the
// K-12 ADA at the state's rate in whole dollars, its 175-day adjustment by the track's
// days-of-operation factor, and the total of the adjustments.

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

// Puts the track letter last, so "GKto12" on track A becomes "GKto12A", while trackCol sets it in
// the middle, as in "TrackA175Adj".
std::string ofTrack(const char* base, size_t track) {
    return std::string(base) + kTrackLetters[track];
}
std::string trackCol(size_t track, const char* what) {
    return std::string("Track") + kTrackLetters[track] + what;
}
Variant wholeDollars(const Variant& value) {
    return Dec(vb::RoundValue(value, 0));
}

}  // namespace

bool CalcCATBLKFUNDTRACK(const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        // The number returned goes on to factorRowQuery, so the names must keep the order EHS,
        // BGU, BGCOE, RL that the block grant by track uses too.
        const size_t variant = variantFromSource(rs, {"CatBlkFundEhsTrack", "CatBlkFundBGUTrack",
                                                      "CatBlkFundBGCOETrack", "CatBlkFundRLTrack"});
        const std::string factorSql = factorRowQuery(variant, rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto factors = db->query(factorSql);
        // The step shares ownership of db and both recordsets, so they live on after the enclosing
        // lambda returns; rs is held by reference only.
        return [&rs, db, param, factors] {
            const size_t tracks = kTrackLetters.size();
            for (size_t t = 0; t < tracks; ++t)
                Put(rs, ofTrack("GpAdaKto12", t), DecOf(*param, "GpAdaKto12"));
            // Reads the rate back from the row, so the loop above must run first. Each track is
            // rounded before its factor applies: 10.25 ADA at 101 gives 1035.25, stored as 1035,
            // and a factor of 0.02 then makes 20.7, stored as 21.
            for (size_t t = 0; t < tracks; ++t)
                Put(rs, ofTrack("TotCatAdaFund", t),
                    wholeDollars(DecOf(rs, ofTrack("GKto12", t)) *
                                 DecOf(rs, ofTrack("GpAdaKto12", t))));
            for (size_t t = 0; t < tracks; ++t)
                Put(rs, trackCol(t, "175Adj"),
                    DecOf(*factors, std::string(kTrackLetters[t]) + "Penalty"));
            // Adds the amounts already rounded: 20.4 and 30.4 count as 20 + 30 = 50, not 51.
            Variant total = Zero();
            for (size_t t = 0; t < tracks; ++t)
                total = total + Put(rs, trackCol(t, "175AdjBG"),
                                    wholeDollars(DecOf(rs, ofTrack("TotCatAdaFund", t)) *
                                                 DecOf(rs, trackCol(t, "175Adj"))));
            // The categorical block grant funding takes this column as its reduction when it finds
            // no single-track factor above zero.
            Put(rs, "StTotCatBlkFund", wholeDollars(total));
        };
    });
}

}  // namespace calc
