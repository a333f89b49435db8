#pragma once
// The certified export file made the way the export made it from a whole copy of the working
// database (WholeCopyExport.cpp), plain (unsealed), for comparing with the export's own file.

#include <string>
#include <vector>

#include "app/export/ExportFile.h"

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

// Writes the plain file `file` for the input; throws on a refused statement.
WholeCopyExport WriteWholeCopyExport(const std::string& workingDb, const std::string& file,
                                     const app::exporting::ExportFileInput& in);

}  // namespace exporttest
