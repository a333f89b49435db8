// The block grant funding summaries of unified (WSCSBG) and elementary/high-school (BLKFUNDEHS)
// charter schools: per grade span the block grant of the funded ADA in whole dollars, the
// in-lieu tax (district tax per ADA on the ADA, at most the funding at state rates, at most the
// block grant), the state aid, and the days-of-operation reduction of both, from the single-track
// factor where the school fell short of 175 days, else from the totals of its block grant by
// track. One design for the three tables; they differ in columns, in the row the queries key on
// and, for county office schools (BLKFUND), in the in-lieu tax: the sum of the school's local
// revenue by district of residence, of a charter type 7 school only the districts whose tax covers
// the block grant of their ADA, added as a 32-bit whole number at every step.

#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "calc/charter/BlockGrant.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using namespace charter;
using vb::Variant;

// The Param rates of the spans K-3, 4-6, 7-8, 9-12.
constexpr std::array<const char*, 4> kParamRates = {"BGPADAKTO3", "BGPADAG4TO6", "BGPADA7TO8",
                                                    "BGPADA9TO12"};

// One set of funded ADA by span (residents, non-residents) and the block grant columns it makes.
struct AdaGroup {
    std::array<const char*, 4> ada, amount;
    const char* total;
};

struct FundingTable {
    KeysFrom keys;
    std::array<const char*, 4> rates;
    std::vector<AdaGroup> groups;
    const char* blockGrant;  // the total the cap and the state aid use
    const char* tax;
    const char* aid;
    const char* trackTable;
    const char* factorTable;
    bool countyOffice = false;  // in-lieu tax from InLieuPropTax, no tax per ADA
};

const FundingTable kUnified{KeysFrom::FirstRow,
                            {"GKto3ADA", "G4to6ADA", "G7to8ADA", "G9to12ADA"},
                            {{{"GKto3R", "G4to6R", "G7to8R", "G9to12R"},
                              {"GKto3BGR", "G4to6BGR", "G7to8BGR", "G9to12BGR"},
                              "TotBGR"},
                             {{"GKto3NR", "G4to6NR", "G7to8NR", "G9to12NR"},
                              {"GKto3BGNR", "G4to6BGNR", "G7to8BGNR", "G9to12BGNR"},
                              "TotBGNR"}},
                            "TotBG",
                            "TotTax",
                            "TotStAid",
                            "BlockGrantBGUTrack",
                            "ADAPenaltyFactorBGU"};

const FundingTable kElementaryHigh{KeysFrom::CurrentRow,
                                   {"BGPADAKto3", "BGPADAG4to6", "BGPADA7to8", "BGPADA9to12"},
                                   {{{"GKto3", "G4to6ADA", "G7to8", "G9to12"},
                                     {"TotGKto3Fund", "TotG4to6", "TotG7to8", "TotG9to12"},
                                     "TotCatADAFund"}},
                                   "TotCatADAFund",
                                   "ActinLieuPropTax",
                                   "TotStAidBG",
                                   "BlockGrantEHSTrack",
                                   "ADAPenaltyFactorEHS"};

const FundingTable kCountyOffice{KeysFrom::CurrentRow,
                                 {"BGPADAKto3", "BGPADAG4to6", "BGPADA7to8", "BGPADA9to12"},
                                 {{{"GKto3", "G4to6ADA", "G7to8", "G9to12"},
                                   {"TotGKto3Fund", "TotG4to6", "TotG7to8", "TotG9to12"},
                                   "TotCatADAFund"}},
                                 "TotCatADAFund",
                                 "ActinLieuPropTax",
                                 "TotStAidBG",
                                 "BlockGrantBGCOETrack",
                                 "ADAPenaltyFactorBGCOE",
                                 true};

// The county office school's in-lieu tax before rounding and cap.
Variant countyOfficeInLieu(ado::Recordset& school, ado::Recordset& inLieuSum,
                           ado::Recordset& inLieuRows) {
    if (!holds(Variant::Eq(Required(school.Value("charter_type")),
                           Variant::Long(kPartialInLieuCharterType))))
        return DecOf(inLieuSum, "DistTOT");
    int32_t running = 0;
    if (!hasNoRows(inLieuRows))
        for (inLieuRows.MoveFirst(); !inLieuRows.IsEOF(); inLieuRows.MoveNext())
            if (holds(Variant::Ge(DecOf(inLieuRows, "TaxRate"), DecOf(inLieuRows, "SuppTaxRate"))))
                running =
                    vb::CLng(Variant::Long(running) + Required(DecOf(inLieuRows, "DistTotal")));
    return Dec(Variant::Long(running));
}

Variant wholeDollars(const Variant& value) {
    return Dec(vb::RoundValue(value, 0));
}

bool fundingSummary(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const FundingTable& table) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, table.keys, [&]() -> RowStep {
        const std::string fyWhere = BuildWhereFy(rs);
        const std::string leaWhere = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto track = db->query(std::string("SELECT * FROM ") + table.trackTable + leaWhere);
        const bool trackFound = !hasNoRows(*track);
        auto single = db->query(std::string("SELECT * FROM ") + table.factorTable + " " + leaWhere +
                                " and singlepenalty > 0");
        const bool singleFound = !hasNoRows(*single);
        std::shared_ptr<ado::Recordset> inLieuSum, inLieuRows, school;
        if (table.countyOffice) {
            inLieuSum = db->query("SELECT sum(DistTotal) as DistTOT FROM InLieuPropTax" + leaWhere);
            inLieuRows = db->query("SELECT * FROM InLieuPropTax" + leaWhere);
            school = db->query("SELECT * FROM Qvn_leas" + BuildWhereFyLea(rs));
        }
        return [&rs, &table, db, param, track, trackFound, single, singleFound, fyWhere, inLieuSum,
                inLieuRows, school] {
            for (size_t s = 0; s < kParamRates.size(); ++s)
                Put(rs, table.rates[s], DecOf(*param, kParamRates[s]));
            std::vector<Variant> totals;
            for (const AdaGroup& group : table.groups) {
                Variant total = Zero();
                for (size_t s = 0; s < kParamRates.size(); ++s)
                    total = total +
                            Put(rs, group.amount[s],
                                wholeDollars(DecOf(rs, table.rates[s]) * DecOf(rs, group.ada[s])));
                totals.push_back(Put(rs, group.total, total));
            }
            Variant blockGrant = totals.front();
            if (totals.size() > 1) {
                for (size_t g = 1; g < totals.size(); ++g) blockGrant = blockGrant + totals[g];
                blockGrant = Put(rs, table.blockGrant, blockGrant);
            }

            Variant tax;
            if (table.countyOffice) {
                tax = countyOfficeInLieu(*school, *inLieuSum, *inLieuRows);
                tax = Put(rs, table.tax, wholeDollars(tax.isNull() ? Zero() : tax));
            } else {
                const Variant taxPerAda = Put(rs, "TaxPerADA", districtTaxPerAda(*db, fyWhere, rs));
                Variant ada = Zero(), atStateRates = Zero();
                for (const AdaGroup& group : table.groups)
                    for (size_t s = 0; s < kParamRates.size(); ++s) {
                        ada = ada + DecOf(rs, group.ada[s]);
                        atStateRates =
                            atStateRates + DecOf(*param, kParamRates[s]) * DecOf(rs, group.ada[s]);
                    }
                Put(rs, "TotalCharterADA", ada);
                const Variant byAda = ada * taxPerAda;
                tax = Put(
                    rs, table.tax,
                    wholeDollars(holds(Variant::Lt(byAda, atStateRates)) ? byAda : atStateRates));
            }
            if (holds(Variant::Ge(tax, blockGrant))) tax = Put(rs, table.tax, blockGrant);
            const Variant aid = Put(rs, table.aid, blockGrant - tax);

            for (const char* column :
                 {"TrackBlockGrant", "TrackInLieu", "AdjustedInlieu", "SinglePenaltyFactor"})
                Put(rs, column, Zero());
            Variant aidReduction = Zero(), taxReduction = Zero();
            if (singleFound) {
                const Variant factor = DecOf(*single, "SinglePenalty");
                aidReduction = Put(rs, "TrackBlockGrant", aid * factor);
                taxReduction = Put(rs, "TrackInLieu", wholeDollars(tax * factor));
                Put(rs, "SinglePenaltyFactor", factor);
            } else if (trackFound) {
                aidReduction = Put(rs, "TrackBlockGrant", DecOf(*track, "GrandTotStAidBG"));
                taxReduction = Put(rs, "TrackInLieu", DecOf(*track, "GrandTrackTax"));
            }
            aidReduction = Put(rs, "TrackBlockGrant", wholeDollars(aidReduction));
            const Variant adjustedTax = Put(rs, "AdjustedInlieu", tax - taxReduction);
            if (holds(Variant::Lt(adjustedTax, Zero()))) Put(rs, "AdjustedInlieu", Zero());
            const Variant adjustedAid = Put(rs, "STTotStAid", aid - aidReduction);
            if (holds(Variant::Lt(adjustedAid, Zero()))) Put(rs, "STTotStAid", Zero());
        };
    });
}

}  // namespace

bool CalcWSCSBG(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    return fundingSummary(CurrentValues, kUnified);
}

bool CalcBLKFUNDEHS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr&) {
    return fundingSummary(CurrentValues, kElementaryHigh);
}

}  // namespace calc

namespace calc {

bool CalcBLKFUND(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    return fundingSummary(CurrentValues, kCountyOffice);
}

}  // namespace calc
