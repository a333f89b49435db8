// The district adult education worksheet (AESD): the current-year adult base revenue limit per
// ADA, the adult ADA cap with allowed and approved growth, the funded adult ADA and its prorated
// entitlement, and the welfare-to-work ADA funded above the cap. Param, the district's Preload
// row, its ATT_SD row and its DistrictLimitK12 row are read once with the keys of the row current
// on entry; each row's own period decides the period rules.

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

// Null makes gt, lt and eq all false, so !lt(x, 0) also holds for an empty x. Where that matters,
// Required has to rule out Null first.
bool gt(const Variant& a, const Variant& b) {
    return holds(Variant::Gt(a, b));
}
bool lt(const Variant& a, const Variant& b) {
    return holds(Variant::Lt(a, b));
}
bool eq(const Variant& a, const Variant& b) {
    return holds(Variant::Eq(a, b));
}
bool isPeriod(ado::Recordset& rs, int period) {
    return eq(rs.Value("PERIOD_ID"), Variant::Long(period));
}

constexpr int kP1 = 1, kP2 = 2, kAnnual = 3;

// The prior-year cap from the three statutory caps; an empty cap where the choice needs it
// cannot be chosen from.
Variant priorYearCap(const Variant& cap1, const Variant& cap2, const Variant& cap3) {
    // Caps (100, 90, 5) give 90, (100, 0, 5) give 100, and (100, 0, -1) give 0. A negative cap 2
    // gives 0 without looking at cap 3, so an empty cap 3 raises the error only when cap 2 is
    // exactly 0.
    if (gt(Required(cap2), Zero())) return cap2;
    if (eq(cap2, Zero()) && !lt(Required(cap3), Zero())) return cap1;  // cap 3 above 0 or 0
    return Zero();
}

// Clamps the column at 0 from below.
void notBelowZero(ado::Recordset& rs, const char* column) {
    // An empty column is left empty, because Null is not below 0.
    if (lt(DecOf(rs, column), Zero())) Put(rs, column, Zero());
}

// Computes one row from top to bottom. Put returns what the row holds after the write, so the
// locals carry the stored figures into later steps. Param and preload must have a row; att and
// limit are tested for one.
void calculateRow(ado::Recordset& rs, ado::Recordset& param, ado::Recordset& preload,
                  ado::Recordset& att, ado::Recordset& limit) {
    const Variant stored = DecOf(preload, "PYAdltBaseRevLt");
    const Variant base = Put(rs, "PYAdltBaseRevLt", stored.isNull() ? Zero() : stored);
    const Variant maximum = Put(rs, "MaxAdltRevLt", DecOf(param, "MaxAdltRevLtFactor"));
    Put(rs, "COLAPerADA", DecOf(param, "COLAPerADA"));
    // The difference may be negative, and base plus full always leads back to the maximum: a base
    // of 2,000 or of 2,200 with a maximum of 2,100 gives 100 or -100, and 2,100 in the next step.
    const Variant full = Put(rs, "FullColaPerAda", maximum - base);
    const Variant adultBase = Put(rs, "AdultBaseRevLt", base + full);
    const Variant estimated = Put(rs, "EstAddColaAmtPerAda", DecOf(param, "EstAddColaAmtPerAda"));
    const Variant rate = Put(rs, "CyAdultBrlPerAda", adultBase + estimated);
    // The three caps are copied first because the choice below reads them from the row.
    for (const char* cap : {"StatutoryAdultCapAda", "StatutoryAdultCapAda2", "StatutoryAdultCapAda3"})
        Put(rs, cap, DecOf(preload, cap));
    const Variant priorCap =
        Put(rs, "PYAdultCapADA",
            priorYearCap(DecOf(rs, "StatutoryAdultCapAda"), DecOf(rs, "StatutoryAdultCapAda2"),
                         DecOf(rs, "StatutoryAdultCapAda3")));
    const Variant growthFactor = Put(rs, "AllowGthFactor", DecOf(param, "AllowGthFactor"));
    const Variant growth = Put(rs, "AllowGthADA", vb::RoundValue(priorCap * growthFactor, 2));
    const Variant approved = Put(rs, "OSBApproveGthADA", DecOf(param, "OSBApproveGthADA"));
    const Variant cap = Put(rs, "TotalCapAda", priorCap + growth + approved);

    // P1 takes the prior-year ADA even when an attendance row exists. In other periods an
    // attendance row with one of the three columns empty gives Null, while a missing row gives 0.
    Variant actual;
    if (isPeriod(rs, kP1)) {
        actual = DecOf(preload, "PYAdultADA");
    } else if (att.IsEOF()) {
        actual = Zero();
    } else {
        actual = SumOf(att, {"HIGH_ADULT_EDU_CONCURR", "HIGH_ADULT_EDU_NOT_CONCURR",
                             "HIGH_ADULT_STU_18TH_FULL_STUDY"});
    }
    actual = Put(rs, "ActAnnAdultPgmADA", actual);
    // Funds the lesser of cap and actual: a cap of 1,025 and an actual of 1,050 give 1,025.00.
    const Variant funded =
        Put(rs, "AdultEdBlkEntit", vb::RoundValue(lt(cap, actual) ? cap : actual, 2));
    const Variant entitlement =
        Put(rs, "AdjAdultBlkEntit1", vb::RoundValue(rate * funded, 0));
    const Variant proration =
        Put(rs, "DistAdltProrationFactor", DecOf(param, "AeSdStateProrationFactor"));
    // Applied to the entitlement already rounded to whole units, so the two roundings cannot be
    // merged: 21,530.125 becomes 21,530, and times 0.97 it becomes 20,884.
    const Variant prorated = Put(rs, "AdjAdultBlkEntit", vb::RoundValue(entitlement * proration, 0));

    const bool p1OrP2 = isPeriod(rs, kP1) || isPeriod(rs, kP2);
    const Variant programAda = limit.IsEOF() ? Variant() : DecOf(limit, "AdltPgADA");
    // The test on programAda also catches Null, so an empty column gives 0 like a missing row.
    const Variant approve =
        Put(rs, "ApproveOrvWORKS", limit.IsEOF() || !gt(programAda, Zero()) || p1OrP2
                                       ? Zero()
                                       : vb::RoundValue(programAda, 2));
    const Variant welfare = Put(rs, "ActualOrvWORKSADA", p1OrP2 || att.IsEOF()
                                                             ? Zero()
                                                             : DecOf(att, "HIGH_ADA_ORVWORK2"));
    // At Annual this is the ADA left unfunded by the cap, 25 in the example of 1,050 against
    // 1,025. Since funded is rounded and actual is not, it can fall just below 0: 10.006 less
    // 10.01 is -0.004.
    const Variant above =
        Put(rs, "MaxOrvWORKSADA", isPeriod(rs, kAnnual) ? actual - funded : Zero());
    Variant allowed;
    // Outside P1 and P2 the two branches together pick the least of the three figures: approve 30,
    // welfare 40 and above 25 give 25; approve 40, welfare 30 and above 50 give 30. In P1 and P2
    // approve and above are both 0, and so is the result.
    if (p1OrP2 || lt(approve, welfare)) {
        allowed = LesserOf(approve, above);
    } else {
        allowed = lt(above, approve) && lt(above, welfare) ? above : welfare;
    }
    Put(rs, "AllowedOrvWORKSADA", allowed);
    // Has to come before the entitlement, which reads this column back from the row.
    notBelowZero(rs, "AllowedOrvWORKSADA");
    Put(rs, "OrvWORKSEntitlement", vb::RoundValue(rate * DecOf(rs, "AllowedOrvWORKSADA"), 0));
    notBelowZero(rs, "OrvWORKSEntitlement");
    // Only the first part carries the proration factor; the OrvWORKS part is added in full.
    Put(rs, "TotalAdEdBlkEntit", prorated + DecOf(rs, "OrvWORKSEntitlement"));
}

}  // namespace

bool CalcAESD(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto preload = db->query(PreloadOfLea(rs, kDistrictLea));
        // The clause follows the table name directly, so lea must begin with its own space.
        auto att = db->query("SELECT * FROM ATT_SD" + lea);
        auto limit = db->query("SELECT * FROM DistrictLimitK12" + lea);
        // Holding the recordsets alone would not be enough: the destructor of db closes them even
        // while other pointers to them exist, so the step keeps db too.
        return [&rs, db, param, preload, att, limit] {
            calculateRow(rs, *param, *preload, *att, *limit);
        };
    });
}

}  // namespace calc
