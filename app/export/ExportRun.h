#pragma once
// The certified export run: the selection read back from the export screen's model, every
// selected program walked against every selected LEA and each pair decided on the period's status
// rows (read once), the signer's questions once for the run with the answers stored for every LEA
// that exports, the sealed file written into the Export folder, and the export stamps and the
// contents rows in the working database in one transaction, written while the file is sealed and
// committed only once it exists. The seal's key is derived from the run's start on. The run's log
// goes to the status window.
//
// A failure before the file exists leaves neither file nor stamp. A stamp transaction that fails
// (and is not retried) rolls back and removes the file it was meant to record, so no file claims
// an export the working database does not know of. A run killed between the file's name and its
// stamps leaves a mark beside the file (files/WorkFile.h): the next start removes that file and
// names it in the status window (SettleUnrecordedExports).

#include <cstdint>
#include <string>
#include <vector>

#include "files/WorkRecord.h"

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

// At start: the export files of ended runs that got their name but not their stamps (the run was
// killed between the two) are removed, so that no file claims an export the working database does
// not know of. Answers the status window's text that names each one removed; empty when none was.
// The marks go either way.
std::string SettleUnrecordedExports(const std::vector<files::Leftovers::Unrecorded>& marks);

}  // namespace app::exporting
