// A county office's GATE report lists the county's open charter schools that have GATE rows for
// the year and period.

#include "app/data/AppState.h"
#include "app/data/RecordKey.h"
#include "app/data/clsGlobalParam.h"
#include "app/print/EntryPrint.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace app {

// Called through the GATE row's extra pointer; the schools are joined into the text of one label,
// not bound as report rows.
void FillGateSchoolsList(report::DataReport& report) {
    const clsGlobalParam& g = globalParam();
    // Both groups must be 2; otherwise the label is left just as the layout has it, not hidden.
    if (g.LogonUserGroup != 2 || g.UserGroup != 2) return;
    Statement s{
        "SELECT d.county_id as COUNTY_ID, D.SCHOOL_DISTRICT_ID as DISTRICT_ID, D.SCHOOL_ID, "
        " d.SCHOOL_DISTRICT_NAME as DISTRICT_NAME, D.SCHOOL_NAME  FROM  QVN_LEAS d   WHERE "
        "D.Stat_type = 'OPEN'",
        {}};
    RecordKey::of(g, key::Year | key::County, "d").appendAnd(s);
    s.append(
        " and LEA_TYPE= 4  AND CHARTER_ID = 'Y'  AND school_id  "
        "in (select school_id from Gate where school_id <> 0");
    // This condition falls inside the subquery on Gate, so it takes no "d" prefix, and the closing
    // bracket must be appended after it.
    RecordKey::of(g, key::Year | key::Period | key::County).appendAnd(s);
    s.append(" ) order by SCHOOL_NAME ");
    ado::RecordsetPtr rs = OpenRows(s);
    std::string list;
    if (rs->RecordCount() > 0) rs->MoveFirst();
    while (!rs->IsEOF()) {
        const vb::Variant district = rs->Value("DISTRICT_ID");
        const vb::Variant name = rs->Value("SCHOOL_NAME");
        // A null district or name leaves its column empty; a school id of 1234 is listed as
        // 0001234.
        list += (district.isNull() ? std::string() : vb::CStr(district)) + "    " +
                vb::Format(rs->Value("SCHOOL_ID"), "0000000") + "    " +
                (name.isNull() ? std::string() : vb::CStr(name)) + "\r\n";
        rs->MoveNext();
    }
    setLabel(report, "Section3", "SchoolsList",
             "Charter Schools Funded Through Revenue Limits\r\n\r\n" + list);
    // The list is tested, not the label's text, which always holds the heading.
    if (vb::Trim(list).empty()) setLabelVisible(report, "Section3", "SchoolsList", false);
}

}  // namespace app
