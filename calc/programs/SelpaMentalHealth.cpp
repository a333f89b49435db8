// The SELPA mental health worksheet (SELPAMENTALHEALTH): each row's prior-year SELPA total ADA
// (its own SELPA parameters, looked up per row) times the state's mental health rate (Param of
// the fiscal year of the row current on entry). Errors are not handled here: they reach the
// caller of Calculate as its raised outcome. The program's pending messages are processed after
// each row.

#include <string>

#include "ado/Recordset.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "calc/programs/Programs.h"

namespace calc {

bool CalcSELPAMENTALHEALTH(const std::shared_ptr<ado::Recordset>& CurrentValues,
                           const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    WalkSettings settings;
    settings.nothingOffTheRows = true;
    settings.errorsEscape = true;
    settings.pumpAfterEachRow = true;
    return walkRows(
        rs, KeysFrom::CurrentRow,
        [&]() -> RowStep {
            auto db = std::make_shared<WorksheetConnection>();
            auto param = db->query("Select * from Param where Fiscal_Year = " +
                                   KeyText(rs.Value("FISCAL_YEAR")));
            return [&rs, db, param] {
                const vb::Variant ada = Put(
                    rs, "PriorYearSelpaTotalAda",
                    db->lookUp("Select * from LeaSelpaParams" + BuildWhereFyLea(rs),
                               [](ado::Recordset& selpa) { return DecOf(selpa, "TotalK12ADA"); }));
                const vb::Variant rate =
                    Put(rs, "MentalHealthRate", DecOf(*param, "MentalHealthRate"));
                Put(rs, "MentalHealthApportionment", ada * rate);
            };
        },
        settings);
}

}  // namespace calc
