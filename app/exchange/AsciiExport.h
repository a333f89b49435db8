#pragma once
// The ASCII export: the rows of one program (an entry screen's table and, for the three
// multi-table forms, its sub-tables) of the report year and period for the selected LEAs, written
// as one ASCII data file (AsciiCodec.h), and the per-LEA lines of the run's log.
//
// Streamed: each row is checked and written as it is read, LEA by LEA, so the export holds one
// LEA's rows at a time whatever the size of the county. All or nothing all the same: a text value
// the format cannot carry (a comma, a line break, a character outside Windows-1252) stops the
// export with a message naming table, LEA and column, and what was written goes; the file is
// written under a temporary name beside the target and renamed at the end, so a failure or a
// program without rows leaves no file, and an earlier file of the same name stays as it was.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ado/Connection.h"

namespace app::ascii {

// One selected LEA as the main window's selection gives it.
struct ExportLea {
    std::string districtId;
    std::string schoolId;  // seven digits; zero for a district or county office
    std::string countyId;
};

struct ExportRequest {
    std::string table;  // the program's form code (FORM_NAME)
    int32_t formNo = 0;
    std::vector<ExportLea> leas;
    int32_t year = 0, period = 0, logonGroup = 0;
    std::filesystem::path file;
};

struct ExportResult {
    bool exported = false;    // at least one LEA had main rows: the file was written
    std::string body;         // the per-LEA log lines, each ended by CR LF
    std::string closingNote;  // the note of the SELPA-wide tables
    std::string failure;      // why nothing was written; empty on success
    bool fileFailure = false;  // the file could not be written: the failure names its folder
};

// SELPA-wide tables: not limited to a county, labelled with the school in parentheses.
bool isSelpaWide(const std::string& table);
// District-wide tables: an LEA's rows are its district's, whatever their school.
bool isDistrictWide(const std::string& table);

// Writes the file. Reads through `conn` only; a refused read or write comes back as failure.
ExportResult exportAsciiFile(const ado::ConnectionPtr& conn, const ExportRequest& request);

// The run's log as the status window shows it. `when` is the date and time text of the header
// ("mmm-dd-yyyy  hh:mm:ss"), `groupName` the program's display name.
std::string exportLog(const ExportResult& result, const std::string& when,
                      const std::string& file, const std::string& groupName);

}  // namespace app::ascii
