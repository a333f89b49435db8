#pragma once
// The certified export run: the selection read back from the export screen's model, every
// selected program walked against every selected LEA and each pair decided, the signers'
// questions once per LEA that exports, the sealed file written into the Export folder, and only
// then, in one transaction, the export stamps and the contents rows in the working database. The
// run's log goes to the status window.
//
// A failure before the file exists leaves neither file nor stamp. A stamp transaction that fails
// (and is not retried) rolls back and removes the file it was meant to record, so no file claims
// an export the working database does not know of.

#include <cstdint>
#include <string>

namespace app::exporting {

class ExportSelection;

struct ExportRunArgs {
    std::string formNos;  // "(21,41,50)"
    bool selpaExport = false;
    bool partialSelection = false;
    bool priorYearCorrection = false;
    int16_t programExportType = 0;
};

// What the run did, for the caller and the tests.
struct ExportRunResult {
    bool refused = false;      // corrected LEAs outside correction mode, or the questions left
    std::string fileName;      // the file written; empty when none
    std::string log;           // the log shown
};

ExportRunResult ExportCertified(ExportSelection& screen, const ExportRunArgs& args);

}  // namespace app::exporting
