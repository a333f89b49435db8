#pragma once
// The entry columns the charter ADA worksheets read, as constant tables: the county-program
// programs (SciCs), the county-operated community school and special-education lines
// (AttCoeCHCcSe), the county office block grant record (AttCsBgCoe) and its allocation by
// district of residence (AttCsBgCoeAda), each with its classroom-based twins.

#include <string>
#include <vector>

namespace calc::charter {

using Columns = std::vector<std::string>;

// The five grade-span stems of the block grant worksheets' result columns ("KinderADA" ...).
const std::vector<std::string>& gradeSpanStems();

// The seventeen stems of the revenue-limit worksheets (ADARLR, ADARLNR) in the order every line
// writes them: the five grade spans, then special education.
const std::vector<std::string>& revenueLimitStems();

// A reported column with its classroom-based twin.
struct ColumnPair {
    std::string reported;
    std::string classroom;
};

// SciCs: the 44 program columns in line order, twins "Class" + name.
const std::vector<ColumnPair>& sciCsPrograms();
// AttCoeCHCcSe: the 14 reported columns with their twins.
const std::vector<ColumnPair>& attCoeChcCsePairs();
// AttCsBgCoe: per grade span the four kinds (regular, then the three extended-year kinds).
const std::vector<std::vector<ColumnPair>>& attCsBgCoeSpans();
// AttCsBgCoeAda: per grade span the four kinds summed into one allocation figure.
const std::vector<std::vector<ColumnPair>>& attCsBgCoeAdaSpans();

// A county office charter table whose sums make the school totals: the column groups summed over
// the whole year (one group per figure) and over one period (the groups the period query forms).
struct SchoolAdaTable {
    std::string name;
    std::vector<Columns> yearReported, yearClassroom;
    std::vector<Columns> periodReported, periodClassroom;
};
const std::vector<SchoolAdaTable>& schoolAdaTables();

}  // namespace calc::charter
