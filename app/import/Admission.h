#pragma once
// The admission checks of a certified export file: whether the logged-on user may import it into
// the selected LEA, year and period. Everything is checked before the run writes anything, on the
// file's plain copy (ImportFile.h):
//   - the database is sound (integrity check) and holds the tables and key columns the run reads,
//     each of its columns known to the working table of the same name;
//   - its status rows are of the logon's year and period, in the scope the logon group and the
//     selected LEA allow (QVN_LEAS of the working database), and of the prior-year mode;
//   - every contents row names a catalogue form (or COUNTYMODEL) of the logon's year and period
//     whose status row the file holds for the same LEA;
//   - every row of the groups' tables that the program stamps carries the certification key
//     recomputed from its values.
// Only a file that passes all of it is changed, and only in its copy: a district that fills in
// its charter schools' basic aid supplement gets those rows keyed back to itself.

#include <string>

#include "ado/Connection.h"
#include "app/import/ImportFile.h"

namespace app::importing {

struct Admission {
    bool admitted = false;
    // The rule that refused the file (for the log and the tests; the window shows the criteria
    // message).
    std::string refusal;
    // The basic aid supplement rows were keyed to the importing district.
    bool csBaRemapped = false;
};

Admission bDatabaseValid(const ado::ConnectionPtr& file, const ImportLogon& logon);

// The forms that may cross county and district lines.
bool isSelpaForm(int32_t formNo);

}  // namespace app::importing
