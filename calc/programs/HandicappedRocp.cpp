// The handicapped ROC/P worksheet (HANDICAPPEDROCPPROCESS): per group (visually handicapped,
// deaf, orthopedically handicapped) the ADA at the state rate in whole dollars, at the Annual
// period no more than the reported expenditures; the three together prorated. Param and the
// LEA's SE_SDCOE_ROCPH row are read once with the keys of the row current on entry; without that
// row its ADA and expenditures count as 0. Each row's own period decides the expenditure limit.

#include <array>
#include <string>

#include "ado/Recordset.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "calc/programs/Programs.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::Variant;

struct Group {
    const char* ada;       // SE_SDCOE_ROCPH
    const char* spent;     // SE_SDCOE_ROCPH
    const char* rate;      // Param
    const char* prefix;    // the worksheet's columns: <prefix>ADA, Rate, Amt, Exp, Tot
};
constexpr std::array<Group, 3> kGroups = {{
    {"ADA_HADICAPPED_PERSONS", "EXP_HADICAPPED_PERSONS", "RocphandiVisually", "V"},
    {"ADA_DEAF_PERSONS", "EXP_DEAF_PERSONS", "RocphandiDeaf", "D"},
    {"ADA_ORTHO_HANDICAP", "EXP_ORTHO_HANDICAP", "RocphandiOrtho", "O"},
}};

constexpr int kAnnualPeriod = 3;

std::string col(const Group& g, const char* suffix) {
    return std::string(g.prefix) + suffix;
}

void calculateRow(ado::Recordset& rs, ado::Recordset& param, ado::Recordset& rocph) {
    const bool reported = !rocph.IsEOF();
    for (const Group& g : kGroups) Put(rs, col(g, "ADA"), reported ? DecOf(rocph, g.ada) : Zero());
    for (const Group& g : kGroups) Put(rs, col(g, "Rate"), DecOf(param, g.rate));
    for (const Group& g : kGroups)
        Put(rs, col(g, "Amt"), vb::RoundValue(DecOf(rs, col(g, "ADA")) * DecOf(rs, col(g, "Rate")), 0));
    for (const Group& g : kGroups)
        Put(rs, col(g, "Exp"), reported ? DecOf(rocph, g.spent) : Zero());
    const bool annual = holds(Variant::Eq(rs.Value("PERIOD_ID"), Variant::Long(kAnnualPeriod)));
    Variant total = Zero();
    for (const Group& g : kGroups) {
        const Variant amount = DecOf(rs, col(g, "Amt"));
        total = total + Put(rs, col(g, "Tot"),
                            annual ? LesserOf(amount, DecOf(rs, col(g, "Exp"))) : amount);
    }
    const Variant basis = Put(rs, "BAdj", total);
    const Variant factor =
        Put(rs, "StateProrationFactor", DecOf(param, "HandicappedROCPSftyStateProrationFactor"));
    Put(rs, "HRocpTot", basis * factor);  // not rounded
}

}  // namespace

bool CalcHANDICAPPEDROCPPROCESS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                                const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        const std::string lea = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto rocph = db->query("SELECT * FROM SE_SDCOE_ROCPH" + lea);
        return [&rs, db, param, rocph] { calculateRow(rs, *param, *rocph); };
    });
}

}  // namespace calc
