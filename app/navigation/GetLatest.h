#pragma once
// The Get Latest import: rows of code tables from a comma-separated text file into the local
// database. The file is made of sections, each a first line, one data line per row ("Table,v1,
// v2,...", one value per column in the table's column order) and one blank line, and ends with
// the line "End,". A row whose primary key is stored already overwrites that row's columns with
// its non-empty values; any other row is added.
//
// The whole file is checked before anything is written (layout, table names, terminator); a file
// that fails changes nothing. Only the LEA directory and the code lists may be written (a fixed
// list in GetLatest.cpp; never contacts, status, notes, logs, configuration or entry tables): a
// section for any other table is refused whole. Each section is written in one transaction and
// checked as it goes (value count, values that their columns accept, key values), so a table is
// either written completely or not at all. A run of blank lines counts as one, and the
// terminator ends the last section whether or not a blank line comes before it. Line ends may be
// LF, CR LF or CR. Every failure is logged with its line number.

#include <functional>
#include <string>

namespace app {

enum class GetLatestOutcome {
    NoFile,         // "Import file is not available"
    InvalidFile,    // not a .txt file, empty, a blank first line, or not a text file at all
    FormatFailure,  // the file's layout is wrong; the log says so
    MissingTable,   // a line names a table the database does not have; the log names it
    Imported,       // the sections were imported (each with its own line in the log)
};

struct GetLatestRun {
    GetLatestOutcome outcome = GetLatestOutcome::NoFile;
    // The status log, lines ended by CR LF.
    std::string log;
};

// How far the import has come: the section's table as the file names it, and the line reached
// (1-based) of the file's lines.
struct GetLatestProgress {
    std::string table;
    long line = 0;
    long lines = 0;
};
using GetLatestProgressFn = std::function<void(const GetLatestProgress&)>;

// Checks and imports the file. Nothing is shown; the caller shows the boxes and the log.
// `progress` is called when a section begins and every few thousand rows, between rows, outside
// any statement; a window uses it to show the progress and keep painting.
GetLatestRun ImportGetLatestFile(const std::string& path, const GetLatestProgressFn& progress = {});

// The number of fields of a line: 0 for a blank line or an empty delimiter, else the delimiter's
// occurrences plus one.
long CountColumns(const std::string& line, const std::string& delimiter);

// The n-th field (from 1) of a line, untrimmed and unquoted; "" for a blank line, a delimiter
// other than "," or " ", or an n beyond the last field.
std::string GetColValue(const std::string& line, const std::string& delimiter, int n);

}  // namespace app
