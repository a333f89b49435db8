#include "app/screens/common/ScreenContext.h"

#include "app/data/AppState.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsMyAdoUtils.h"

namespace app {

ScreenContext currentScreenContext() {
    ScreenContext context;
    globalParam().CopyTo(context.param);
    context.correctionMode = appState().gstrPeriod.rfind("PY", 0) == 0;
    const clsGlobalParam& gp = context.param;
    auto row = clsDataAccess().GetRecordset(
        "select * from QVN_LEAS where fiscal_year = " + std::to_string(gp.ReportYear) +
            " and county_id = " + std::to_string(gp.CountyID) + " and school_district_id = " +
            std::to_string(gp.DistrictID) + " and school_id = " + std::to_string(gp.SchoolId),
        "", adoUtils().Conn());
    if (row && !(row->IsBOF() && row->IsEOF())) context.leaRow = row;
    return context;
}

}  // namespace app
