#include "app/navigation/GetLatest.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <filesystem>
#include <memory>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/clsTableCols.h"
#include "app/navigation/NavQuery.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

namespace app {

namespace {

const std::string kCRLF = "\r\n";
const std::string kDelimiter = ",";

bool blank(const std::string& line) {
    return vb::Trim(line).empty();
}

std::string beforeFirstComma(const std::string& line) {
    const size_t comma = line.find(',');
    return comma == std::string::npos ? line : line.substr(0, comma);
}

std::string lineNote(int line) {
    return " (line " + std::to_string(line) + ")";
}

std::string logHeader() {
    return "Get Latest Process...." + kCRLF + "Date & Time: " + vb::CStr(vb::Variant(vb::Now())) +
           kCRLF + kCRLF;
}

// The file's lines, split at LF, CR LF or CR (a line end after the last line ends it and makes
// no empty line of its own). False for a file that is no text: it holds NUL bytes.
bool readLines(const std::string& path, std::vector<std::string>& lines) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) throw vb::Err(53, "File not found");
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\0')) return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(bytes);
    std::string text =
        utf8.hasError() ? vb::fromWindows1252(bytes.toStdString()) : decoded.toStdString();
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) {
        text.resize(text.size() - 2);
    } else if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    lines.clear();
    if (text.empty()) return true;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    lines.push_back(current);
    return true;
}

bool isTextType(int type) {
    switch (type) {
        case ado::adBSTR:
        case ado::adChar:
        case ado::adWChar:
        case ado::adVarChar:
        case ado::adVarWChar:
        case ado::adLongVarWChar:
        case 201:  // adLongVarChar
            return true;
        default:
            return false;
    }
}

// One section being read: the rows as the table's columns take them.
struct Section {
    std::string table;
    ado::RecordsetPtr rows;  // detached, typed like the table
    std::vector<int> lineOfRow;
    bool failed = false;
};

class Importer {
  public:
    explicit Importer(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // The import pass; the log gets one line per table (and per failure).
    void run(std::string& log) {
        while (!eof()) {
            const std::string first = next();
            if (vb::Trim(first) == "End,") return;
            if (eof()) return;
            std::string line = next();
            Section section;
            section.table = beforeFirstComma(line);
            if (!prepare(section, log)) {
                skipSection(line);
                continue;
            }
            // The line last read is only taken as a row while another line follows it.
            while (!blank(line) && !eof()) {
                readRow(section, line, lineNumber(), log);
                if (section.failed) {
                    skipSection(line);
                    break;
                }
                line = next();
            }
            if (!section.failed && write(section, log)) {
                log += section.table + " Imported Successfully" + kCRLF;
            }
        }
    }

  private:
    bool eof() const { return pos_ >= lines_.size(); }
    std::string next() { return lines_[pos_++]; }
    // The 1-based number of the line last read.
    int lineNumber() const { return static_cast<int>(pos_); }

    // Reads on to the next blank line or the end of the file.
    void skipSection(std::string& line) {
        while (!blank(line) && !eof()) line = next();
    }

    bool prepare(Section& s, std::string& log) {
        try {
            auto conn = std::make_shared<ado::Connection>();
            conn->Open(adoUtils().ConnectionString);
            s.rows = std::make_shared<ado::Recordset>();
            s.rows->setCursorLocation(ado::adUseClient);
            s.rows->Open("Select * from " + nav::tableName(s.table) + " where 1 <> 1", conn,
                         ado::adOpenKeyset, ado::adLockBatchOptimistic);
            s.rows->setActiveConnection(nullptr);
            conn->Close();
            return true;
        } catch (const std::exception&) {
            log += "Improper Data Provided for Table " + s.table + ". Import Failed" +
                   lineNote(lineNumber()) + kCRLF;
            return false;
        }
    }

    void readRow(Section& s, const std::string& line, int lineNo, std::string& log) {
        const long columns = s.rows->Fields().Count();
        const size_t comma = line.find(',');
        const std::string values =
            comma == std::string::npos ? std::string() : line.substr(comma + 1);
        const int16_t count = CountColumns(values, kDelimiter);
        if (count != columns) {
            log += "Ascii File Do not match with the Columns in the table " + s.table +
                   lineNote(lineNo) + kCRLF;
            s.failed = true;
            return;
        }
        s.rows->AddNew();
        try {
            for (int k = 1; k <= count; ++k) {
                if (blank(values)) break;
                const std::string value = GetColValue(values, kDelimiter, k);
                if (!value.empty()) s.rows->Fields().Item(k - 1).setValue(vb::Variant(value));
            }
            s.rows->Update();
            s.lineOfRow.push_back(lineNo);
        } catch (const std::exception&) {
            s.rows->CancelUpdate();
            log += "Improper Data Provided for Table " + s.table + ". Import Failed" +
                   lineNote(lineNo) + kCRLF;
            s.failed = true;
        }
    }

    // Every row of the section in one transaction: all of them or none.
    bool write(Section& s, std::string& log) {
        clsTableCols schema;
        const std::vector<std::string> keys = schema.getPKeys(s.table)->texts();
        const std::vector<std::string> columns = schema.getCols(s.table)->texts();
        auto improper = [&](int line) {
            log += "Improper Data Provided for Table " + s.table + ". Import Failed" +
                   lineNote(line) + kCRLF;
            return false;
        };
        if (keys.empty() || columns.empty())
            return improper(s.lineOfRow.empty() ? 0 : s.lineOfRow[0]);
        ado::Recordset& rows = *s.rows;
        if (rows.RecordCount() == 0) return true;
        // Keys first: a row without a key value stops the table before anything is written.
        size_t r = 0;
        for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext(), ++r) {
            for (const std::string& key : keys) {
                const vb::Variant v = rows.Value(key);
                if (v.isNull() || blank(vb::CStr(v))) return improper(s.lineOfRow[r]);
            }
        }
        std::string select;
        for (const std::string& c : columns) select += (select.empty() ? "" : ",") + c;
        auto conn = std::make_shared<ado::Connection>();
        conn->Open(adoUtils().ConnectionString);
        conn->BeginTrans();
        r = 0;
        try {
            for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext(), ++r) {
                std::string where;
                vb::VariantArray keyValues;
                for (const std::string& key : keys) {
                    const ado::Field f = rows.Fields().Item(key);
                    if (!where.empty()) where += " and ";
                    if (isTextType(f.Type())) {
                        where += "Trim(" + key + ") = ?";
                        keyValues.emplace_back(vb::Trim(vb::CStr(f.Value())));
                    } else {
                        where += key + " = ?";
                        keyValues.push_back(f.Value());
                    }
                }
                auto stored = std::make_shared<ado::Recordset>();
                stored->setCursorLocation(ado::adUseClient);
                stored->Open(paramquery::command(conn,
                                                 "Select " + select + " from " +
                                                     nav::tableName(s.table) + " where " + where,
                                                 keyValues),
                             ado::adOpenKeyset, ado::adLockOptimistic);
                if (stored->IsEOF()) {
                    stored->AddNew();
                } else {
                    stored->MoveFirst();
                }
                for (int k = 0; k < static_cast<int>(rows.Fields().Count()); ++k) {
                    const vb::Variant v = rows.Fields().Item(k).Value();
                    if (v.isNull() || (v.isString() && v.asString().empty())) continue;
                    stored->Fields().Item(rows.Fields().Item(k).Name()).setValue(v);
                }
                stored->Update();
            }
            conn->CommitTrans();
        } catch (const std::exception&) {
            conn->RollbackTrans();
            return improper(r < s.lineOfRow.size() ? s.lineOfRow[r] : 0);
        }
        return true;
    }

    std::vector<std::string> lines_;
    size_t pos_ = 0;
};

}  // namespace

int16_t CountColumns(const std::string& line, const std::string& delimiter) {
    if (blank(line) || delimiter.empty()) return 0;
    int16_t count = 1;
    for (size_t at = line.find(delimiter); at != std::string::npos;
         at = line.find(delimiter, at + delimiter.size())) {
        ++count;
    }
    return count;
}

std::string GetColValue(const std::string& line, const std::string& delimiter, int n) {
    if (blank(line) || (delimiter != "," && delimiter != " ") || n < 1) return {};
    size_t start = 0;
    for (int field = 1; field < n; ++field) {
        const size_t at = line.find(delimiter, start);
        if (at == std::string::npos) return {};
        start = at + delimiter.size();
    }
    const size_t end = line.find(delimiter, start);
    return end == std::string::npos ? line.substr(start) : line.substr(start, end - start);
}

GetLatestRun ImportGetLatestFile(const std::string& path) {
    GetLatestRun run;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) {
        run.outcome = GetLatestOutcome::NoFile;
        return run;
    }
    if (path.size() < 4 || vb::UCase(path.substr(path.size() - 4)) != ".TXT") {
        run.outcome = GetLatestOutcome::InvalidFile;
        return run;
    }
    std::vector<std::string> lines;
    if (!readLines(path, lines) || lines.empty() || blank(lines[0])) {
        run.outcome = GetLatestOutcome::InvalidFile;
        return run;
    }
    auto formatFailure = [&](int line) {
        run.outcome = GetLatestOutcome::FormatFailure;
        run.log = logHeader() + "Cannot process due to an Invalid File Format." +
                  (line > 0 ? lineNote(line) : std::string()) + kCRLF + kCRLF + "Import Aborted!";
        return run;
    };
    // The check: every further non-blank line names its table before a comma; the last one is
    // the terminator.
    std::vector<std::pair<std::string, int>> names;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (blank(lines[i])) continue;
        if (lines[i].find(',') == std::string::npos) return formatFailure(static_cast<int>(i + 1));
        names.emplace_back(beforeFirstComma(lines[i]), static_cast<int>(i + 1));
    }
    if (names.size() < 2) return formatFailure(0);
    clsTableCols schema;
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        if (schema.getCols(names[i].first)->Count() < 1) {
            run.outcome = GetLatestOutcome::MissingTable;
            run.log = logHeader() + names[i].first + "  : TableName Not Available in the Database" +
                      lineNote(names[i].second) + kCRLF + kCRLF + "Import Aborted!";
            return run;
        }
    }
    if (names.back().first != "End") return formatFailure(names.back().second);

    run.outcome = GetLatestOutcome::Imported;
    run.log = logHeader();
    Importer(std::move(lines)).run(run.log);
    run.log += kCRLF + "Operation Completed.";
    return run;
}

}  // namespace app
