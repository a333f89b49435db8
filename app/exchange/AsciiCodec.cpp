// The ASCII data file's format, writer side and reader side (AsciiCodec.h).

#include "app/exchange/AsciiCodec.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "app/data/ParamQuery.h"
#include "app/status/CertKeys.h"
#include "files/WorkFile.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace app::ascii {

namespace {

// Defines the ASCII file format in both directions: small functions split and build lines,
// FileWriter puts lines on disk, and LineReader gives them back. Export text goes from recordset
// values through headerLine and dataLine to writeLine, and the file appears under its own name
// only after commit. Reading goes the other way: readLine takes raw lines from a file or from
// memory, lookAhead holds back blank ones, and atEnd, peek and next work from that shared
// look-ahead state. The splitting functions hold no state and treat each comma as a separator,
// since the format has no quoting.
std::string upper(const std::string& s) {
    return vb::UCase(s);
}

bool isBlank(const std::string& s) {
    return vb::Trim(s).empty();
}

// Columns that keep their own name as caption whatever their line says.
bool keepsOwnName(const std::string& field) {
    static const std::set<std::string> exact = {
        "TYPE",        "FORM_NO",   "RES_SCHOOL_DISTRICT_ID", "RES_COUNTY_ID", "COUNTY_ID",
        "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "FISCAL_YEAR",     "PERIOD_ID"};
    static const std::set<std::string> anyCase = {"SELPALOCATION", "CODE",    "LCILICENSENUMBER",
                                                  "NPSNPATYPEID",  "LICENSENUMBER", "ROP",
                                                  "ROP_DISTRICT"};
    return exact.count(field) > 0 || anyCase.count(upper(field)) > 0;
}

}  // namespace

// The lists are static, so the returned reference stays valid for the whole run; a name without
// sub-tables gets the shared empty list, not an error.
const std::vector<std::string>& subTablesOf(const std::string& mainTable) {
    static const std::vector<std::string> none;
    static const std::vector<std::string> block = {"AttCsBgCoeAda"};
    static const std::vector<std::string> infant = {"InfantFundingAllocation",
                                                    "InfantFundingTransfer"};
    static const std::vector<std::string> county = {"AeCoe"};
    const std::string u = upper(mainTable);
    if (u == "ATTCSBGCOE") return block;
    if (u == "INFANTFUNDING") return infant;
    if (u == "ATTCOE") return county;
    return none;
}

bool isSubTable(const std::string& table) {
    const std::string u = upper(table);
    return u == "INFANTFUNDINGALLOCATION" || u == "INFANTFUNDINGTRANSFER" ||
           u == "ATTCSBGCOEADA" || u == "ROCPSCHOOLADA" || u == "AECOE";
}

int countColumns(const std::string& line, const std::string& delimiter) {
    if (isBlank(line) || delimiter.empty()) return 0;
    int matches = 0;
    // The final delimiter still opens a value: "A,,7," has three delimiters and counts as 4
    // values, the last one empty.
    for (size_t p = line.find(delimiter); p != std::string::npos; p = line.find(delimiter, p + 1))
        ++matches;
    return matches + 1;
}

std::string getColValue(const std::string& line, const std::string& delimiter, int column) {
    if (isBlank(line) || (delimiter != "," && delimiter != " ") || column < 1) return {};
    int n = 0;
    size_t start = 0;
    for (size_t p = line.find(delimiter); p != std::string::npos; p = line.find(delimiter, p + 1)) {
        // The n-th delimiter closes value n. For "A,,7" and column 2, the second comma is found
        // with start already at 2, so the result is the empty text between the commas.
        if (++n == column) return line.substr(start, p - start);
        start = p + 1;
    }
    // The last value has no delimiter behind it, so it is taken here: in "A,,7" two commas were
    // passed, column 3 equals n + 1 and the rest from position 3 is "7". A column further out
    // falls through to the empty result.
    if (column == n + 1 && start < line.size()) return line.substr(start);
    return {};
}

std::vector<std::string> valuesOf(const std::string& line) {
    std::vector<std::string> values;
    if (isBlank(line)) return values;
    size_t start = 0;
    for (size_t p = line.find(','); p != std::string::npos; p = line.find(',', start)) {
        values.emplace_back(line, start, p - start);
        start = p + 1;
    }
    // After a final comma start equals the line's length, which this constructor accepts and turns
    // into an empty value, so the count agrees with countColumns.
    values.emplace_back(line, start);
    return values;
}

std::string tableNameOf(const std::string& line) {
    const size_t comma = line.find(',');
    if (comma == std::string::npos)
        throw vb::Err(vb::errnum::InvalidProcedureCall, "The line names no table: it holds no comma",
                      "AsciiCodec");
    return line.substr(0, comma);
}

std::string dataPart(const std::string& line) {
    const size_t comma = line.find(',');
    return comma == std::string::npos ? line : line.substr(comma + 1);
}

bool isEndLine(const std::string& line) {
    // Because dataPart returns a line without a comma whole, both "End" and "X,End" match here,
    // while "End," does not: its data part is empty.
    return dataPart(line) == kEndLine;
}

bool isBlankData(const std::string& line) {
    return isBlank(dataPart(line));
}

std::string headerLine(const ado::ConnectionPtr& conn, const std::string& table, int32_t formNo,
                       const std::vector<std::string>& columns) {
    struct Caption {
        std::string column, lineName, field;
    };
    std::vector<Caption> page;
    // Set when any row of the page has column "B". The whole page must therefore be read before
    // the first caption is built, or early captions would miss their suffix.
    bool twoColumns = false;
    ado::RecordsetPtr rs = paramquery::query(
        conn,
        "SELECT LINE_ORDER, COLUMN_NO, LINE_NAME, FIELD_NAME FROM TABLE_INFO WHERE PAGE_NO = ? "
        "ORDER BY LINE_ORDER, COLUMN_NO",
        {vb::Variant(formNo)});
    for (; !rs->IsEOF(); rs->MoveNext()) {
        Caption c{certValueText(rs->Value("COLUMN_NO")), certValueText(rs->Value("LINE_NAME")),
                  certValueText(rs->Value("FIELD_NAME"))};
        if (c.column == "B") twoColumns = true;
        page.push_back(std::move(c));
    }
    std::string line = table;
    for (const std::string& column : columns) {
        std::string caption = column;
        // The first row for the field wins, in LINE_ORDER and then COLUMN_NO order; the break
        // keeps a later row from replacing it. A column with no row, or with an empty line name,
        // keeps its own name.
        for (const Caption& c : page) {
            if (upper(c.field) != upper(column)) continue;
            if (!c.lineName.empty() && !keepsOwnName(c.field)) {
                caption = c.lineName;
                // On a two-column page the same line name serves two fields, so a suffix tells
                // them apart: "Total" becomes "Total-E" for column A and "Total-H" for any other
                // column.
                if (twoColumns) caption += c.column == "A" ? "-E" : "-H";
            }
            break;
        }
        line += "," + caption;
    }
    return line;
}

// Values are joined as they are, without a check for commas or line ends; unwritableColumn is the
// test for that, on the same current row and the same columns.
std::string dataLine(const std::string& table, ado::Recordset& rs,
                     const std::vector<std::string>& columns) {
    std::string line = table;
    for (const std::string& column : columns) line += "," + certValueText(rs.Value(column));
    return line;
}

std::string unwritableColumn(ado::Recordset& rs, const std::vector<std::string>& columns) {
    for (const std::string& column : columns) {
        const vb::Variant v = rs.Value(column);
        // Only text can hold a separator or a foreign character, so numbers, dates and Nulls are
        // passed over.
        if (!v.isString()) continue;
        const std::string& text = v.asString();
        if (text.find_first_of(",\r\n") != std::string::npos) return column;
        // A character the code page lacks comes back from the round trip as something else.
        if (vb::fromWindows1252(vb::toWindows1252(text)) != text) return column;
    }
    return {};
}

namespace {

// Why a file could not be written, in words, with the number VB gives the failure.
[[noreturn]] void cannotWrite(const std::filesystem::path& target, int error) {
    long number = 75;  // path/file access error
    std::string why;
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            number = 61;  // disk full
            why = "the disk is full";
            break;
        case EACCES:
        case EPERM:
            number = vb::errnum::PermissionDenied;
            why = "the program may not write in that folder";
            break;
        case EROFS:
            number = vb::errnum::PermissionDenied;
            why = "the disk is read-only";
            break;
        case ENOENT:
        case ENOTDIR:
            number = vb::errnum::PathNotFound;
            why = "the folder does not exist";
            break;
        case EIO:
            why = "the disk could not be written";
            break;
        default:
            why = std::strerror(error);
            // The reason follows a colon in the middle of a sentence, so the system's text loses
            // its leading capital.
            if (!why.empty())
                why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    }
    throw WriteFailure(number,
                       "The file \"" + target.filename().string() +
                           "\" could not be written in the folder " + target.parent_path().string() +
                           ": " + why + ". Nothing was exported.",
                       "AsciiCodec");
}

}  // namespace

FileWriter::FileWriter(std::filesystem::path target) : target_(std::move(target)) {
    // A work file of this run's own beside the target (files/WorkFile.h), never one found there;
    // one that a killed run left stands in no later export's way, and the next start removes it.
    // The file holds the clerk's figures: the clerk's alone, whatever the umask.
    std::string work;
    const int fd = files::CreateWorkFile(target_.string(), 0600, work);
    if (fd < 0) cannotWrite(target_, errno);
    temp_ = work;
    // From here the stream owns the descriptor, and fclose closes both. Until then it has to be
    // closed by hand.
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int error = errno;
        ::close(fd);
        // The destructor does not run for an object whose constructor throws, so the work file is
        // removed here; errno was saved before these calls could change it.
        files::RemoveWork(temp_.string());
        cannotWrite(target_, error);
    }
}

FileWriter::~FileWriter() {
    if (file_) std::fclose(file_);
    // Also covers a commit that threw part-way: committed_ is still false then, so the work file
    // goes and the target is left alone.
    if (!committed_) files::RemoveWork(temp_.string());
}

void FileWriter::writeLine(const std::string& line) {
    const std::string bytes = vb::toWindows1252(line) + "\r\n";
    // The stream buffers, so success here does not prove the bytes are on the disk; a full disk
    // may show only at a later line or in commit.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) cannotWrite(target_, errno);
}

void FileWriter::commit() {
    // The last buffered lines reach the disk before the file takes the target's place: a disk
    // that fills up now is a failure like any other, and the earlier file stays.
    if (std::fflush(file_) != 0 || ::fsync(fileno(file_)) != 0) cannotWrite(target_, errno);
    const int closed = std::fclose(file_);
    // fclose gives up the stream even when it reports a failure. Clearing the pointer before the
    // check keeps the destructor from closing it a second time. No line can be written after this
    // point.
    file_ = nullptr;
    if (closed != 0) cannotWrite(target_, errno);
    if (const int error = files::RenameIntoPlace(temp_.string(), target_.string()); error != 0)
        cannotWrite(target_, error);
    // Set last, after the rename, since from then on the work file's name no longer belongs to
    // this writer.
    committed_ = true;
}

LineReader::LineReader(const std::filesystem::path& path) : decode_(true) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_)
        throw vb::Err(vb::errnum::FileNotFound, "File not found: " + path.string(), "AsciiCodec");
}

// file_ stays null, which is what sends readLine to the lines in memory, and decode_ stays false
// because this text is already decoded.
LineReader::LineReader(std::vector<std::string> lines) : memory_(std::move(lines)) {}

LineReader::~LineReader() {
    if (file_) std::fclose(file_);
}

bool LineReader::readLine(std::string& line) {
    line.clear();
    if (!file_) {
        if (memoryNext_ >= memory_.size()) return false;
        line = memory_[memoryNext_++];
        ++physical_;
        return true;
    }
    int c = std::getc(file_);
    // Only an end met before any character means no more lines, so "A" CR LF gives one line, and a
    // last line without a line end is still returned. A failed read passes on to the error check
    // below.
    if (c == EOF && !std::ferror(file_)) return false;
    ++physical_;
    for (; c != EOF; c = std::getc(file_)) {
        if (c == '\n') break;
        if (c == '\r') {
            const int after = std::getc(file_);
            // CR LF is taken as one line end. Any other character after a CR belongs to the next
            // line and is put back, so "A", CR, "B" reads as two lines.
            if (after != '\n' && after != EOF) std::ungetc(after, file_);
            break;
        }
        // Tested before the character is added: a line of exactly 32,767 passes, and the next
        // character raises the error.
        if (line.size() == kMaxLineLength)
            throw vb::Err(vb::errnum::InvalidProcedureCall,
                          "line " + std::to_string(physical_) + " is longer than 32,767 characters",
                          "AsciiCodec");
        line.push_back(static_cast<char>(c));
    }
    // A disk that fails part-way is no end of the file: the rest would be lost without a word.
    if (std::ferror(file_))
        throw vb::Err(57, "line " + std::to_string(physical_) + " could not be read from the disk",
                      "AsciiCodec");
    if (decode_) line = vb::fromWindows1252(line);
    return true;
}

void LineReader::lookAhead() {
    // A run of blank lines is counted, not kept; beyond a main section's worth of them the
    // file cannot be one this program reads, and the next blank line is given out as a line.
    while (!haveAhead_ && !sourceEnd_ && blankAhead_ <= 32767) {
        if (!readLine(ahead_)) {
            sourceEnd_ = true;
        } else if (isBlank(ahead_)) {
            ++blankAhead_;
        } else {
            haveAhead_ = true;
        }
    }
}

bool LineReader::atEnd() {
    lookAhead();
    // Blank lines count as lines only where text follows them.
    return !haveAhead_ && (blankAhead_ == 0 || sourceEnd_);
}

const std::string& LineReader::peek() {
    if (atEnd()) throw vb::Err(62, "Input past end of file", "AsciiCodec");
    static const std::string blank;
    // Counted blanks come before the waiting text. They were not stored, so a line of spaces is
    // given out as an empty one.
    return blankAhead_ > 0 ? blank : ahead_;
}

const std::string& LineReader::next() {
    if (atEnd()) throw vb::Err(62, "Input past end of file", "AsciiCodec");
    ++number_;
    if (blankAhead_ > 0) {
        --blankAhead_;
        current_.clear();
    } else {
        // The swap hands over the text without copying; ahead_ then holds the previous line until
        // readLine clears it. The returned reference is good only until the following call of
        // next.
        current_.swap(ahead_);
        haveAhead_ = false;
    }
    return current_;
}

std::vector<std::string> readLines(const std::filesystem::path& path) {
    LineReader in(path);
    std::vector<std::string> lines;
    while (!in.atEnd()) lines.push_back(in.next());
    return lines;
}

}  // namespace app::ascii
