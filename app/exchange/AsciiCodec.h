#pragma once
// The ASCII data file: one entry screen's rows as comma-separated text, written by the ASCII
// export and read by the ASCII import. This module is the one definition of the format, for the
// writer and the reader alike:
//   - text in Windows-1252 without a byte-order mark; every line ends CR LF (the reader also takes
//     LF alone and CR alone, so a file whose line ends were changed on the way still reads as
//     lines);
//   - a line holds at most kMaxLineLength characters: the reader refuses a longer one as soon as
//     it has read that far, without reading the rest;
//   - line 1: the main table's form code, then one caption per column (TABLE_INFO);
//   - one data line per row: the table name, then every column's value in the schema's column
//     order (getCols), CERT_KEY included, in the certification text form (certValueText), Null as
//     an empty field; no quoting, so a value may hold no comma, CR or LF. A floating-point value
//     has at most 15 significant digits (3922.76 for a computed 3922.7599999999998): what the
//     file's readers and a clerk who opens it expect. A file read and written again is the same
//     file; the values it brings in equal those written out to 15 significant digits;
//   - the three multi-table forms go on with a section per sub-table that has rows: a line "End",
//     the sub-table's header line, its data lines.
// The reader drops each line's text up to its first comma and splits the rest on commas.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "vb/Err.h"
#include "vb/Variant.h"

namespace app::ascii {

inline constexpr const char* kDelimiter = ",";
inline constexpr const char* kEndLine = "End";
// The longest line the reader takes: as many characters as its 16-bit character positions reach.
// The widest table writes lines of under 7,000.
inline constexpr size_t kMaxLineLength = 32767;

// The sub-tables of a main table, in file order (none for a single-table form). Compared without
// regard to case.
const std::vector<std::string>& subTablesOf(const std::string& mainTable);
// True when the name is one of the sub-tables (any case): a file never begins with one.
bool isSubTable(const std::string& table);

// ---- Splitting a line ------------------------------------------------------------------------

// The number of values: 0 for a blank line or an empty delimiter, else the delimiters plus one.
int countColumns(const std::string& line, const std::string& delimiter);
// The n-th value (from 1), exactly as it stands; "" for no value (beyond the last, after a final
// delimiter, a column below 1, a blank line, a delimiter other than "," or " ").
std::string getColValue(const std::string& line, const std::string& delimiter, int column);
// Every value of a comma-separated line at once, each as getColValue gives it, as many as
// countColumns counts: none for a blank line. The reader splits each data line once with it.
std::vector<std::string> valuesOf(const std::string& line);
// The text before the first comma. Err 5 for a line without one (it names no table).
std::string tableNameOf(const std::string& line);
// The text after the first comma; the whole line when it holds none.
std::string dataPart(const std::string& line);
// True when the data part is exactly "End" (letter case and blanks count).
bool isEndLine(const std::string& line);
// True for a line that is empty or only blanks after its first comma.
bool isBlankData(const std::string& line);

// ---- Writing -------------------------------------------------------------------------------

// The header line of `table` for the program whose FORM_NO is `formNo`: the table name and one
// caption per column of `columns`, from the TABLE_INFO rows of that page.
std::string headerLine(const ado::ConnectionPtr& conn, const std::string& table, int32_t formNo,
                       const std::vector<std::string>& columns);
// The data line of the recordset's current row: each value as its certification text (a Double
// at most 15 significant digits, "0.3" for 0.1 + 0.2; a Single at most 7).
std::string dataLine(const std::string& table, ado::Recordset& rs,
                     const std::vector<std::string>& columns);
// The first column of the current row whose text value cannot be written: it holds a comma, CR
// or LF, or a character outside Windows-1252. Empty when every value can be written.
std::string unwritableColumn(ado::Recordset& rs, const std::vector<std::string>& columns);

// A file that could not be written (FileWriter); its description names file, folder and reason.
class WriteFailure : public vb::Err {
  public:
    using vb::Err::Err;
};

// Writes the file under a temporary name in the target's folder and puts it in place on commit();
// a writer destroyed without commit() removes what it wrote, so no partial file is ever left.
// A failure to write raises WriteFailure naming the file, its folder and the reason in words
// ("the disk is full"), as Err 61 for a full disk, 70 for a folder the program may not write in, 76 for a missing folder
// and 75 for any other.
class FileWriter {
  public:
    explicit FileWriter(std::filesystem::path target);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // One line (UTF-8 in, Windows-1252 out) with its CR LF.
    void writeLine(const std::string& line);
    // Puts the file on the disk and in the target's place, replacing an earlier file.
    void commit();

  private:
    std::filesystem::path target_, temp_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
};

// ---- Reading -------------------------------------------------------------------------------

// A cursor over the lines of a file, read from the first as they are asked for: the file is never
// held whole. Lines come Windows-1252 decoded, without their line ends. Blank lines after the last
// line of text are no lines (atEnd() is true before them); a blank line before text is one.
// Reading a line longer than kMaxLineLength raises Err 5 naming the line, as soon as that many
// characters of it are read; a read that fails raises Err 57 naming the line (it is no end of the
// file).
class LineReader {
  public:
    // Err 53 when the file cannot be opened.
    explicit LineReader(const std::filesystem::path& path);
    // Lines already read (and decoded), as a file holding them would give them.
    explicit LineReader(std::vector<std::string> lines);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool atEnd();
    // The next line; Err 62 ("Input past end of file") at the end.
    const std::string& next();
    // The line next() gives next, without taking it; Err 62 at the end.
    const std::string& peek();
    // The number of the line last read (1 for the first).
    size_t lineNumber() const { return number_; }

  private:
    // Reads lines ahead until a line of text or the end; blank lines are only counted.
    void lookAhead();
    // One line from the source; false at its end.
    bool readLine(std::string& line);

    std::FILE* file_ = nullptr;
    std::vector<std::string> memory_;
    size_t memoryNext_ = 0;
    bool decode_ = false;
    bool sourceEnd_ = false;
    size_t blankAhead_ = 0;  // blank lines read ahead, before `ahead_`
    bool haveAhead_ = false;
    std::string ahead_, current_;
    size_t number_ = 0, physical_ = 0;  // lines given out; lines taken from the source
};

// Every line of a file (LineReader's lines). Err 53 when the file cannot be read.
std::vector<std::string> readLines(const std::filesystem::path& path);

}  // namespace app::ascii
