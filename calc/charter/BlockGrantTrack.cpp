// Block grant by track (BlockGrantEHSTrack, -BGU, -BGCOE, -RL): per track A to E the funding of
// each grade span at the state rates, the in-lieu property tax, the state aid and the 175-day
// adjustment, and the row's grand totals.
//
// The in-lieu tax of a unified, elementary/high-school or revenue-limit school is the district's
// tax per ADA on the track's ADA, at most the funding at state rates; a county office school's is
// the sum its local revenue by district of residence stored, the same in every track. Either is
// capped at the track's funding.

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

// Per grade span: the base row's ADA column, the rate column (named as in Param) and the funding
// column, each with the track's suffix.
struct Span {
    const char *ada, *rate, *funding;
};
constexpr std::array<Span, 4> kSpans = {{
    {"GKto3", "BGPADAKto3", "TotGKto3Fund"},
    {"G4to6ADA", "BGPADAG4to6", "TotG4to6"},
    {"G7to8", "BGPADA7to8", "TotG7to8"},
    {"G9to12", "BGPADA9to12", "TotG9to12"},
}};

std::string col(const char* base, size_t track) {
    return std::string(base) + kTrackSuffixes[track];
}
std::string trackCol(size_t track, const char* what) {
    return std::string("Track") + kTrackLetters[track] + what;
}

Variant round(const Variant& value, int places) {
    return Dec(vb::RoundValue(value, static_cast<int16_t>(places)));
}

}  // namespace

namespace charter {

Variant districtTaxPerAda(WorksheetConnection& db, const std::string& fyWhere, ado::Recordset& rs) {
    const Variant district = rs.Value("SCHOOL_DISTRICT_ID");
    std::string taxed = KeyText(district);
    for (const auto& [own, substitute] : kTaxDistrictSubstitutes)
        if (holds(Variant::Eq(district, Variant::Long(own)))) {
            taxed = std::to_string(substitute);
            break;
        }
    const std::string sql =
        "SELECT * FROM Preload " + fyWhere + " and county_id = " + KeyText(rs.Value("COUNTY_ID")) +
        " and school_district_id = " + taxed + " and school_id = 0 ORDER BY " +
        rowsWithFirst("Period_ID", KeyText(rs.Value("PERIOD_ID"))) + ", Period_ID";
    return db.lookUp(sql,
                     [](ado::Recordset& preload) { return FirstOr(preload, "TaxPerADA", Zero()); });
}

}  // namespace charter

bool CalcBLOCKGRANTTRACK(const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        const std::string leaWhere = BuildWhereFyPeriodLea(rs);
        const std::string fyWhere = BuildWhereFy(rs);
        const size_t variant = variantFromSource(rs, {"BlockGrantEHSTrack", "BlockGrantBGUTrack",
                                                      "BlockGrantBGCOETrack", "BlockGrantRLTrack"});
        const std::string factorSql = factorRowQuery(variant, rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto inLieu = db->query("SELECT sum(DistTotal) as DistTOT FROM InLieuPropTax" + leaWhere);
        auto factors = db->query(factorSql);
        return [&rs, db, param, inLieu, factors, fyWhere, variant] {
            // Rates, funding by span and track, track totals.
            for (size_t t = 0; t < kTrackSuffixes.size(); ++t)
                for (const Span& span : kSpans)
                    Put(rs, col(span.rate, t), DecOf(*param, span.rate));
            for (const Span& span : kSpans)
                for (size_t t = 0; t < kTrackSuffixes.size(); ++t)
                    Put(rs, col(span.funding, t),
                        round(DecOf(rs, col(span.ada, t)) * DecOf(rs, col(span.rate, t)), 2));
            for (size_t t = 0; t < kTrackSuffixes.size(); ++t) {
                Variant total = DecOf(rs, col(kSpans[0].funding, t));
                for (size_t s = 1; s < kSpans.size(); ++s)
                    total = total + DecOf(rs, col(kSpans[s].funding, t));
                Put(rs, col("TotCatADAFund", t), total);
            }

            // In-lieu tax per track before the cap.
            const bool countyOffice = variant == kBgcoe;
            if (countyOffice) {
                Put(rs, "taxperada", Zero());
                for (size_t t = 0; t < kTrackLetters.size(); ++t)
                    Put(rs, trackCol(t, "CharterADA"), Zero());
                const Variant total = ZeroIfMissing(*inLieu, "DistTOT");
                for (size_t t = 0; t < kTrackSuffixes.size(); ++t)
                    Put(rs, col("ActinLieuPropTax", t), total);
            } else {
                const Variant tax = Put(rs, "taxperada", districtTaxPerAda(*db, fyWhere, rs));
                std::array<Variant, 5> ada;
                for (size_t t = 0; t < kTrackSuffixes.size(); ++t) {
                    ada[t] = DecOf(rs, col(kSpans[0].ada, t));
                    for (size_t s = 1; s < kSpans.size(); ++s)
                        ada[t] = ada[t] + DecOf(rs, col(kSpans[s].ada, t));
                    Put(rs, trackCol(t, "CharterADA"), ada[t]);
                }
                for (size_t t = 0; t < kTrackSuffixes.size(); ++t) {
                    const Variant byAda = ada[t] * tax;
                    Variant atStateRates =
                        DecOf(*param, kSpans[0].rate) * DecOf(rs, col(kSpans[0].ada, t));
                    for (size_t s = 1; s < kSpans.size(); ++s)
                        atStateRates = atStateRates + DecOf(*param, kSpans[s].rate) *
                                                          DecOf(rs, col(kSpans[s].ada, t));
                    Put(rs, col("ActinLieuPropTax", t),
                        round(holds(Variant::Lt(byAda, atStateRates)) ? byAda : atStateRates, 0));
                }
            }

            // Cap, state aid, the 175-day adjustment and the grand totals.
            for (size_t t = 0; t < kTrackSuffixes.size(); ++t) {
                const Variant funding = DecOf(rs, col("TotCatADAFund", t));
                if (holds(Variant::Ge(DecOf(rs, col("ActinLieuPropTax", t)), funding)))
                    Put(rs, col("ActinLieuPropTax", t), funding);
            }
            for (size_t t = 0; t < kTrackSuffixes.size(); ++t)
                Put(rs, col("TotStAidBG", t),
                    round(
                        DecOf(rs, col("TotCatADAFund", t)) - DecOf(rs, col("ActinLieuPropTax", t)),
                        0));
            for (size_t t = 0; t < kTrackLetters.size(); ++t)
                Put(rs, trackCol(t, "175Adj"),
                    DecOf(*factors, std::string(kTrackLetters[t]) + "Penalty"));
            for (size_t t = 0; t < kTrackLetters.size(); ++t)
                Put(rs, trackCol(t, "175AdjBG"),
                    round(DecOf(rs, trackCol(t, "175Adj")) * DecOf(rs, col("TotStAidBG", t)), 0));
            for (size_t t = 0; t < kTrackLetters.size(); ++t)
                Put(rs, trackCol(t, "Tax"),
                    round(DecOf(rs, trackCol(t, "175Adj")) * DecOf(rs, col("ActinLieuPropTax", t)),
                          0));
            Variant aid = DecOf(rs, trackCol(0, "175AdjBG"));
            Variant tax = DecOf(rs, trackCol(0, "Tax"));
            for (size_t t = 1; t < kTrackLetters.size(); ++t) {
                aid = aid + DecOf(rs, trackCol(t, "175AdjBG"));
                tax = tax + DecOf(rs, trackCol(t, "Tax"));
            }
            Put(rs, "GrandTotStAidBG", round(aid, 0));
            Put(rs, "GrandTrackTax", tax);
        };
    });
}

}  // namespace calc
