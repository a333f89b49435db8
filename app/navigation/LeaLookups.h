#pragma once
// Look-up lists of LEAs that windows bind to their combo boxes.

#include "ado/Recordset.h"

namespace app {

// The open county offices of the report year (county_id, county), chosen by the program-wide
// record's FormNo: 25 only the counties on the supplemental attendance exception list, 22 in
// county 41 only that county, 80 every county but the record's own, anything else all of them.
// Opened on the shared connection; a query that fails leaves the recordset unopened.
ado::RecordsetPtr getRS_CountiesForForm();

}  // namespace app
