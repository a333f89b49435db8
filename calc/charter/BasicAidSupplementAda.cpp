// The basic aid supplement ADA adjustment worksheet (ADACSBA): per district of residence, the
// regular, special-education and extended-year ADA of CS_BA funded at the school's
// funding-determination percentage (no classroom-based threshold, no approval test). At Annual
// the regular ADA is the period-2 row's of the same district of residence.

#include <string>

#include "ado/Recordset.h"
#include "calc/charter/AdaLines.h"
#include "calc/charter/CharterAda.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using namespace charter;
using vb::Variant;

// The middle part of the result column names, in the index order of the arrays a to e below: index
// 1 gives CSpEdADA, DSpEdADA and so on.
const char* const kCategories[] = {"", "SpEd", "ExtYr"};

// A missing entry row counts as 0, while a Null in a row that exists stays Null and carries
// through the lines computed from it.
Variant entryOr0(ado::Recordset& entry, const char* column) {
    return hasNoRows(entry) ? Zero() : DecOf(entry, column);
}

}  // namespace

bool CalcADACSBA(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string w = BuildWhereFyPeriodLea(rs);
        const std::string w2 = BuildWhereFyP2Lea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto preload = db->query(PreloadOfLea(rs, 4, " AND ROP=0"));
        Variant sbeFact = FirstOr(*preload, "SBEFact", Zero());
        // Zero() above covers only a missing Preload row; a Null SBEFact needs this second test,
        // or lines D, E and F would turn Null.
        if (sbeFact.isNull()) sbeFact = Zero();
        // An SBEFact of 70 gives 0.70, and 66.666 gives 0.67.
        const Variant factor = vb::RoundValue(sbeFact / Dec(Variant::Long(100)), 2);
        return [&rs, db, w, w2, factor] {
            // Read inside the row step because the district of residence changes from row to row,
            // unlike the school keys in w and w2.
            const std::string residence =
                " and res_county_id = " + KeyText(rs.Value("RES_COUNTY_ID")) +
                " and res_school_district_id = " + KeyText(rs.Value("RES_SCHOOL_DISTRICT_ID"));
            auto p2 = db->query("SELECT * FROM Cs_Ba " + w2 + residence);
            auto cur = db->query("SELECT * FROM Cs_Ba " + w + residence);
            // A Null period does not compare equal, so it takes the current period's row.
            ado::Recordset& regular =
                holds(Variant::Eq(rs.Value("PERIOD_ID"), Variant::Long(kAnnual))) ? *p2 : *cur;
            Variant a[3], b[3], c[3], e[3];
            a[0] = Put(rs, "AADA", entryOr0(regular, "ADA_TOT"));
            b[0] = Put(rs, "BADA", entryOr0(regular, "ClassADA"));
            // Special-education and extended-year figures stay with the row's own period, even at
            // Annual.
            a[1] = Put(rs, "ASpEdADA", entryOr0(*cur, "SpEdRegADA"));
            a[2] = Put(rs, "AExtYrADA", entryOr0(*cur, "ExtyrADA"));
            b[1] = Put(rs, "BSpEdADA", entryOr0(*cur, "ClassADASpEd"));
            b[2] = Put(rs, "BExtYrADA", entryOr0(*cur, "ClassADAExtYr"));
            for (int i = 0; i < 3; ++i)
                c[i] = Put(rs, std::string("C") + kCategories[i] + "ADA", a[i] - b[i]);
            Variant d[3];
            for (int i = 0; i < 3; ++i)
                d[i] = Put(rs, std::string("D") + kCategories[i] + "ADA", factor);
            // With A 100, B 60 and factor 0.70, C is 40, E is 28 and F is 88.
            for (int i = 0; i < 3; ++i)
                e[i] = Put(rs, std::string("E") + kCategories[i] + "ADA", c[i] * d[i]);
            for (int i = 0; i < 3; ++i)
                Put(rs, std::string("F") + kCategories[i] + "ADA", b[i] + e[i]);
            // regular refers to one of these two recordsets, so both stay open until the lines are
            // written.
            db->close(cur);
            db->close(p2);
        };
    });
}

}  // namespace calc
