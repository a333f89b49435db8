#include "app/navigation/LeaLookups.h"

#include <string>

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "vb/Procedure.h"

namespace app {

ado::RecordsetPtr getRS_CountiesForForm() {
    // Every step that fails is passed over; the caller gets whatever recordset there is.
    vb::Procedure proc("modLeaLookups", "getRS_CountiesForForm", vb::Procedure::ResumeNext);
    ado::RecordsetPtr rs;
    std::string sql;
    proc.step([&] { rs = adoUtils().getNewRecordSet(); });
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        sql =
            "SELECT DISTINCT county_id, county_name AS county FROM qvn_leas "
            "WHERE LEA_TYPE = 2 AND stat_type = 'OPEN' AND fiscal_year = " +
            std::to_string(g.ReportYear);
        if (g.FormNo == 25) {
            sql += " AND EXCEPTION_ATT_SUPP_LIST = -1";
        } else if (g.FormNo == 22 && g.CountyID == 41) {
            sql += " AND county_id = 41";
        } else if (g.FormNo == 80) {
            sql += " AND county_id <> " + std::to_string(g.CountyID);
        }
    });
    proc.step([&] {
        if (rs) rs->Open(sql, adoUtils().Conn());
    });
    return rs;
}

}  // namespace app
