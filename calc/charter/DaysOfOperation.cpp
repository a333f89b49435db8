// The days-of-operation adjustment factors (ADAPenaltyFactorEHS, -BGU, -BGCOE, -RL): per single
// track and track A to E the days short of a full year as a fraction of it.
//
// A unified or elementary/high-school school's days stand in its record-type-2 row; where that
// row is missing or holds no days, the screen has written them into the resident row (else the
// non-resident row) of the same form, and that row serves.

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

constexpr std::array<const char*, 6> kPrefixes = {"Single", "A", "B", "C", "D", "E"};
constexpr std::array<const char*, 6> kDaysColumns = {
    "NumberOfSchDayST",  "ANumberOfSchDayMT", "BNumberOfSchDayMT",
    "CNumberOfSchDayMT", "DNumberOfSchDayMT", "ENumberOfSchDayMT"};

bool holdsDays(ado::Recordset& row) {
    for (const char* column : kDaysColumns) {
        const Variant days = DecOf(row, column);
        if (!days.isNull() && !IsZero(days)) return true;
    }
    return false;
}

// The rows that may hold the school's days, the one that serves current.
std::shared_ptr<ado::Recordset> daysRow(WorksheetConnection& db, ado::Recordset& rs,
                                        size_t variant) {
    if (variant == kBgcoe)
        return db.query("SELECT * FROM attcsbgcoe WHERE Fiscal_Year=" + inlineSchoolKeys(rs));
    if (variant == kRl)
        return db.query("SELECT * FROM att_cs_rl WHERE Fiscal_Year=" + inlineSchoolKeys(rs));
    const std::string form = std::to_string(variant == kEhs ? kEhsForm : kBguForm);
    auto rows = db.query(
        "SELECT * FROM att_cs_bg_u WHERE type IN (" + std::to_string(kDaysRowType) + ", " +
        std::to_string(kResidentType) + ", " + std::to_string(kNonResidentType) +
        ") and form_no = " + form + " and Fiscal_Year=" + inlineSchoolKeys(rs) +
        " ORDER BY CASE type WHEN " + std::to_string(kDaysRowType) + " THEN 0 WHEN " +
        std::to_string(kResidentType) + " THEN 1 ELSE 2 END");
    if (hasNoRows(*rows)) return rows;
    for (; !rows->IsEOF(); rows->MoveNext())
        if (holdsDays(*rows)) return rows;
    rows->MoveFirst();
    return rows;
}

}  // namespace

namespace charter {

std::string inlineSchoolKeys(ado::Recordset& rs) {
    return KeyText(rs.Value("FISCAL_YEAR")) + "  AND Period_ID=  " +
           KeyText(rs.Value("PERIOD_ID")) + " AND County_ID=" + KeyText(rs.Value("COUNTY_ID")) +
           " AND School_District_ID= " + KeyText(rs.Value("SCHOOL_DISTRICT_ID")) +
           " and school_id = " + KeyText(rs.Value("SCHOOL_ID"));
}

std::string factorRowQuery(size_t variant, ado::Recordset& rs) {
    return std::string("SELECT * FROM ") + kFactorTables[variant] + " WHERE  Fiscal_Year=" +
           inlineSchoolKeys(rs);
}

}  // namespace charter

bool CalcADAPENALTYFACTOR(const std::shared_ptr<ado::Recordset>& CurrentValues,
                          const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        const size_t variant =
            variantFromSource(rs, kFactorTables);
        auto source = daysRow(*db, rs, variant);
        return [&rs, db, source] {
            const Variant normal = Dec(Variant::Long(kNormalDays));
            std::array<Variant, 6> actual;
            for (const char* prefix : kPrefixes) Put(rs, std::string(prefix) + "Normal", normal);
            for (size_t i = 0; i < kPrefixes.size(); ++i)
                actual[i] = Put(rs, std::string(kPrefixes[i]) + "Actual", Zero());
            for (size_t i = 0; i < kPrefixes.size(); ++i) {
                const Variant days = DecOf(*source, kDaysColumns[i]);
                if (holds(Variant::Lt(days, normal)))
                    actual[i] = Put(rs, std::string(kPrefixes[i]) + "Actual", days);
            }
            std::array<Variant, 6> diff;
            for (size_t i = 0; i < kPrefixes.size(); ++i)
                diff[i] = Put(rs, std::string(kPrefixes[i]) + "DiffOp", normal - actual[i]);
            for (size_t i = 0; i < kPrefixes.size(); ++i) {
                Variant penalty = holds(Variant::Gt(diff[i], Zero()))
                                      ? Dec(vb::RoundValue(diff[i] / normal, 6))
                                      : Zero();
                if (holds(Variant::Ge(penalty, Dec(Variant::Long(1))))) penalty = Zero();
                Put(rs, std::string(kPrefixes[i]) + "Penalty", penalty);
            }
        };
    });
}

}  // namespace calc
