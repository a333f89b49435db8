#pragma once
// The certified export made the way the export made it before (WholeCopyExport.cpp), for
// comparing with the export's own: the file from a whole copy of the working database, plain
// (unsealed), and the run's decisions taken pair by pair.

#include <optional>
#include <string>
#include <vector>

#include "app/export/ExportFile.h"
#include "app/export/ExportRun.h"
#include "app/export/ExportSelection.h"
#include "vb/DateTime.h"

namespace exporttest {

struct WholeCopyExport {
    std::vector<app::exporting::PreparedExport::Exported> exported;
    std::vector<app::exporting::ContentsRow> contents;
    struct Object {
        enum Kind { Table, View };
        Kind kind;
        std::string name;
    };
    std::vector<Object> drops;
};

// The run's input for a logon of the fixture county (98) at 5 Jan 2005 as a case of the export's
// tables gives it: its logon group, LEA, logon LEA, period and options. The names, the contact and
// the pairs are the case's own.
template <class Case>
app::exporting::ExportFileInput logonInput(const Case& c) {
    app::exporting::ExportFileInput in;
    in.stamp = vb::Date::fromParts(2005, 1, 5, 14, 3, 22);
    in.countyId = 98;
    in.districtId = c.district;
    in.schoolId = c.school;
    in.logonGroup = c.group;
    in.year = 2004;
    in.period = c.period;
    in.logonSchoolId = c.logonSchool;
    in.logonDistrictId = c.logonDistrict;
    in.partialSelection = c.partial;
    in.priorYearCorrection = c.correction;
    in.selpaAu = c.selpaAu;
    return in;
}

// Writes the plain file `file` for the input; throws on a refused statement.
WholeCopyExport WriteWholeCopyExport(const std::string& workingDb, const std::string& file,
                                     const app::exporting::ExportFileInput& in);

// The run's pairs as it decided them one status query at a time, on the shared connection, with
// the lines of its log.
struct PairByPair {
    app::exporting::ExportFileInput in;  // pairs and turnedDown only
    struct Line {
        std::string heading, lead, message;
        std::optional<size_t> accepted;  // into in.pairs
    };
    std::vector<Line> lines;
    // The log's body once the file's exported pairs are known.
    std::string log(const std::vector<app::exporting::PreparedExport::Exported>& exported) const;
};
PairByPair DecidePairByPair(app::exporting::ExportSelection& screen,
                            const app::exporting::ExportRunArgs& args);

}  // namespace exporttest
