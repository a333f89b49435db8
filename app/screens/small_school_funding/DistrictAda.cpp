/*
 * Asks the database for one district's attendance sums: the two public functions differ only in
 * the columns they name, and totalAda() runs the query for the record's key and returns the
 * figure.
 */
#include "app/screens/small_school_funding/DistrictAda.h"

#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "vb/Conversion.h"

namespace app {

namespace {

// sum becomes part of the SQL text, so pass only fixed column expressions like the two below. A
// missing row and a Null sum both come back as 0, which a caller cannot tell from a real zero.
double totalAda(const clsGlobalParam& gp, const char* sum) {
    // No condition on the school: the table holds one row per district and period.
    const Statement s = RecordKey::of(gp, key::Year | key::County | key::Period | key::District)
                            .where(std::string("select ") + sum + " as TOT_ADA from att_sd");
    ado::RecordsetPtr rs = paramquery::readDetached(s);
    if (!paramquery::hasRows(rs)) return 0;
    rs->MoveFirst();
    const vb::Variant total = rs->Value("TOT_ADA");
    return total.isNull() ? 0 : vb::CDbl(total);
}

}  // namespace

double GetElemTotalAda(const clsGlobalParam& gp) {
    return totalAda(gp,
                    "ELEM_REGSCHL_KINDER + ELEM_REGSCHL_GRADE1TO3 + ELEM_REGSCHL_GRADE4TO6 + "
                    "ELEM_REGSCHL_GRADE7TO8 + ELEM_REGSCHL_OPP + ELEM_REGSCHL_HOME + "
                    "ELEM_SP_EDU_SP_DAY_CLASS + ELEM_EXT_YEAR_SP_EDU_DAY_CLASS");
}

double GetHighTotalAda(const clsGlobalParam& gp) {
    return totalAda(gp,
                    "HIGH_REGSCHL_GRADE9TO12 + HIGH_REGSCHL_OPP + HIGH_REGSCHL_HOME + "
                    "HIGH_SP_EDU_SP_DAY_CLASS + HIGH_EXT_YEAR_SP_EDU_DAY_CLASS");
}

}  // namespace app
