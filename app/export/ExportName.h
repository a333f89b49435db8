#pragma once
// The certified export file's name and the test whether a status row may leave.
//
// Name: "RollwerkV", major version, "_", minor and revision, "SELPA" for a SELPA export, "_" and
// the period, "C" for corrected LEAs in correction mode, "_" and the county (at least two
// digits), the LEA parts by logon group (3 and 5: district; 4: district and school; 2 and 7:
// none), "_" and the export time as Mon_dd_yyyy_hh_mm_ss. Months are English whatever the
// system's language, so that names sort and read the same at every installation.

#include <QDateTime>
#include <cstdint>
#include <string>

#include "app/shell/Version.h"
#include "vb/Variant.h"

namespace app::exporting {

struct ExportNameParts {
    int major = kVersionMajor, minor = kVersionMinor, revision = kVersionRevision;
    bool selpa = false;
    int32_t period = 0;
    bool corrected = false;
    int32_t county = 0;
    int32_t logonGroup = 0;
    int32_t district = 0;  // the screen's DistrictID
    int32_t school = 0;    // the program-wide SchoolId
    QDateTime stamp;       // whole seconds
};

std::string ExportFileName(const ExportNameParts& p);

// The file dialogs that pick a certified export file (the import's, the submission's): first the
// names the three editions' exports are written under, by their prefixes and without an
// extension, as export files are named ("RollwerkV*." in the windows' way: a copy named
// "RollwerkV4_05_copy.txt" is not one), then every file.
QString ExportFileFilter();

// A status row may leave when NUM_RECORD > 0, NUM_ERROR = 0, LAST_MODIFIED_DATE is set and
// LAST_EDIT_CHECK_DATE is not earlier than it; a Null count or edit-check date says no.
bool IsExportable(const vb::Variant& numRecord, const vb::Variant& numError,
                  const vb::Variant& lastModified, const vb::Variant& lastEditCheck);

}  // namespace app::exporting
