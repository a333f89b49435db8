#pragma once
// The check of an ASCII data file before anything of it is stored: one pass over its lines into
// typed empty recordsets of its tables ("SELECT * ... WHERE 1 <> 1"), then the rules. Any rule
// that fails rejects the whole file; the rejection names the rule and the line for the detail
// text of the box, whose own text stays the same for every cause.
//
// The stages, each a table of rules:
//   - the first line names a catalogue form that is no sub-table; every data line carries one
//     value per column, and one in each column the table declares NOT NULL (its key columns); a
//     blank line, a line over 32,767 characters or a main section over 32,767 lines rejects, as
//     soon as it is read;
//   - each value goes into its typed column (a value the type or the declared TEXT(n) refuses
//     rejects; integer columns take whole numbers only), and the key columns are looked up in the
//     LEA directory of the report year (key look-ups); the database does not change during a
//     check, so each look-up is asked of it once per run, however many lines repeat it;
//   - row rules, once per row: period, year, county and logon scope; dates; the rules of TAX,
//     ATT_CS_BG_U, EDS_CS, TAXMISC, GATE_ALL and the class size penalties table; the code and
//     name look-ups of the special education and ROC/P tables;
//   - the sub-table sections of the three multi-table forms: a section must be the one expected
//     and pass its own rules (an absent section is accepted).
// Names compare without regard to case; values go into the look-ups as parameters.

#include <cstdint>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/exchange/AsciiCodec.h"

namespace app::ascii {

// What the rows must agree with: the report, the county of the highlighted LEA (the logon
// county), and the logon scope.
struct CheckScope {
    int32_t year = 0, period = 0, county = 0;
    int32_t logonGroup = 0, logonDistrict = 0, logonSchool = 0;
};

struct CheckedSection {
    std::string table;  // as the database names it
    ado::RecordsetPtr rows;
};

struct CheckedFile {
    bool accepted = false;
    std::string rule;  // the rule that rejected the file
    size_t line = 0;   // the line it rejected (0: the file as a whole)
    std::string table;           // the main table as the catalogue names it
    int32_t formNo = 0;
    std::string formDisplayName;
    ado::RecordsetPtr rows;               // the main rows, typed, CERT_KEY Null
    std::vector<CheckedSection> sections;  // the sections, in file order
};

// Checks a file as its lines are read (AsciiCodec LineReader): a rule that fails stops the
// reading, so the lines after it are never read. Reads the database through `conn` only; writes
// nothing.
CheckedFile checkAsciiFile(const ado::ConnectionPtr& conn, LineReader& in, const CheckScope& scope);
// The same over lines in memory.
CheckedFile checkAsciiFile(const ado::ConnectionPtr& conn, const std::vector<std::string>& lines,
                           const CheckScope& scope);

}  // namespace app::ascii
