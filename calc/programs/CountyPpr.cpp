// The county pupil promotion and retention worksheet (COUNTYPPR) of a county office. Param, the
// office's Preload row and the hours of its charter schools that are not funded directly are read
// once with the first row's keys. Retained pupils' hours are funded without a cap; at-risk and
// low-score pupils' hours up to the cap from the prior-year grades 2-6 enrolment. Nothing is
// rounded.

#include <array>
#include <string>

#include "ado/Recordset.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "calc/programs/ProgramCommon.h"
#include "calc/programs/Programs.h"

namespace calc {

namespace {

using vb::Variant;

// The charter sums of the three categories: retained, at-risk, low-score hours.
struct CharterSum {
    const char* table;
    const char* select;
};
constexpr std::array<CharterSum, 2> kCharterSums = {{
    {"SciCs",
     "SELECT SUM(ELEM_SUMMERSCHL_RET_7TO9 + HIGH_SUMMERSCHL_RET_7TO9) AS NumPupHrsE1,\r"
     "SUM(ELEM_SUMMERSCHL_RET_2TO6) AS RiskofReten,\r"
     "SUM(ELEM_SUMMERSCHL_PLOM_2TO6) AS LowPlomPupil from SciCs "},
    {"AttCsBgCoe",
     "SELECT SUM(Grades7to9PupilsRetainedElementary + Grades7to9PupilsRetainedHigh) AS "
     "NumPupHrsE1,\r"
     "SUM(ELEM_SUMMERSCHL_RET_2TO6) AS RiskofReten,\r"
     "SUM(ELEM_SUMMERSCHL_PLOM_2TO6) AS LowPlomPupil from AttCsBgCoe "},
}};

struct Totals {
    Variant retained = Zero(), atRisk = Zero(), lowScore = Zero();
};

void calculateRow(ado::Recordset& rs, ado::Recordset& param, ado::Recordset& preload,
                  const Totals& t) {
    const Variant rate = Put(rs, "SuppInsFactor5", DecOf(param, "SuppInsFactor5"));
    const Variant retained = Put(rs, "TotRetnFund", Put(rs, "NumPupHrsE1", t.retained) * rate);
    const Variant retainedFactor =
        Put(rs, "StateProrationFactorTotE1", DecOf(param, "PupilPromoStateProrationFactor"));
    const Variant retainedAmount = Put(rs, "AdjTotRetnFund", retained * retainedFactor);
    const Variant stored = DecOf(preload, "PYTRESK26");  // no Preload row fails here
    const Variant enrolment = Put(rs, "PYTRESK26", stored.isNull() ? Zero() : stored);
    const Variant f1c = Put(rs, "SuppInsFactor1c", DecOf(param, "SuppInsFactor1c"));
    const Variant f2 = Put(rs, "SuppInsFactor2", DecOf(param, "SuppInsFactor2"));
    const Variant cap = Put(rs, "MaxFundHrs", enrolment * f1c * f2);
    const Variant hours = Put(rs, "NumPupHrsE3", Put(rs, "RiskofReten", t.atRisk) +
                                                     Put(rs, "LowPlomPupil", t.lowScore));
    const Variant funded = Put(rs, "FundHrsE", LesserOf(cap, hours));
    const Variant plom = Put(rs, "TotPlomFund", funded * rate);
    const Variant plomFactor =
        Put(rs, "StateProrationFactorTotE", DecOf(param, "PupilPromoStateProrationFactor1"));
    const Variant plomAmount = Put(rs, "BAdjTotE", plom * plomFactor);
    Put(rs, "TotE", retainedAmount + plomAmount);
}

}  // namespace

bool CalcCOUNTYPPR(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto preload = db->query(PreloadOfLea(rs, kCountyOfficeLea));
        auto t = std::make_shared<Totals>();
        for (const CharterSum& c : kCharterSums) {
            auto sums = db->query(CharterSumQuery(c.select, c.table, "", rs, true));
            t->retained = t->retained + ZeroIfMissing(*sums, "NumPupHrsE1");
            t->atRisk = t->atRisk + ZeroIfMissing(*sums, "RiskofReten");
            t->lowScore = t->lowScore + ZeroIfMissing(*sums, "LowPlomPupil");
            db->close(sums);
        }
        return [&rs, db, param, preload, t] { calculateRow(rs, *param, *preload, *t); };
    });
}

}  // namespace calc
