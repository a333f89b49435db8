#include "app/navigation/GetLatest.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/Transaction.h"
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

bool blank(const std::string& line) {
    return vb::Trim(line).empty();
}

std::string beforeFirstComma(const std::string& line) {
    const size_t comma = line.find(',');
    return comma == std::string::npos ? line : line.substr(0, comma);
}

// " (line 7)", or " (line 7: why)".
std::string lineNote(int line, const std::string& why = {}) {
    return " (line " + std::to_string(line) + (why.empty() ? "" : ": " + why) + ")";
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

// The tables the state's code-table file carries (names match without regard to case): the LEA
// directory, the prior-year correction reasons, the county lists of the tax form, and the codes
// of non-public schools, non-public agencies and licensed children's institutions.
const std::vector<std::string> kCodeTables = {
    "QVN_LEAS", "PY_CORRECTION_REASON", "taxcoe", "taxcoe1", "QVNNPS", "QVNNPA", "QVNLCI",
};

const std::string* codeTable(const std::string& name) {
    for (const std::string& t : kCodeTables)
        if (vb::UCase(t) == vb::UCase(name)) return &t;
    return nullptr;
}

// A name from the file as the log shows it: a junk line is cut to a readable length (at a
// character boundary of its UTF-8 text).
std::string shown(const std::string& name) {
    constexpr size_t kLongest = 60;
    if (name.size() <= kLongest) return name;
    size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut) + "...";
}

// The fields of a line at every comma, untrimmed.
void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    size_t start = 0;
    for (size_t at = line.find(','); at != std::string_view::npos; at = line.find(',', start)) {
        fields.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    fields.push_back(line.substr(start));
}

// The rows of one section written into its table: each row overwrites the stored row with the
// same key (trimmed, without regard to case for text keys; the first in key order when several
// match) with its non-empty values, or is added. One update and one insert statement, prepared
// once; the caller holds the transaction.
class SectionWriter {
  public:
    SectionWriter(const ado::ConnectionPtr& conn, const std::string& table) {
        const std::string name = nav::tableName(table);
        // The row every line is converted in, typed like the table's columns.
        scratch_ = std::make_shared<ado::Recordset>();
        scratch_->setCursorLocation(ado::adUseClient);
        scratch_->Open("Select * from " + name + " where 1 <> 1", conn, ado::adOpenKeyset,
                       ado::adLockBatchOptimistic);
        scratch_->setActiveConnection(nullptr);
        scratch_->AddNew();
        const long columns = scratch_->Fields().Count();
        std::string set, list, marks, where, order;
        for (int k = 0; k < columns; ++k) {
            const std::string& c = scratch_->Fields().Item(k).Name();
            set += (k ? ", " : "") + c + " = coalesce(?, " + c + ")";
            list += (k ? ", " : "") + c;
            marks += k ? ", ?" : "?";
        }
        for (const std::string& key : clsTableCols().getPKeys(table)->texts()) {
            const int k = scratch_->Fields().IndexOf(key);
            if (k < 0) continue;
            keys_.push_back(k);
            textKey_.push_back(dataTypeClass(scratch_->Fields().Item(k).Type()) == "STRING");
            where += (where.empty() ? "" : " and ") + key + " = ?";
            order += (order.empty() ? "" : ", ") + key;
        }
        if (keys_.empty()) throw vb::Err(3265, "The table " + name + " has no primary key.");
        // The stored keys, once: the look-up of each row is then a search in memory.
        ado::RecordsetPtr stored =
            paramquery::query(conn, "Select " + order + " from " + name + " order by " + order);
        for (; !stored->IsEOF(); stored->MoveNext()) {
            vb::VariantArray key;
            for (size_t i = 0; i < keys_.size(); ++i)
                key.push_back(stored->Fields().Item(static_cast<int>(i)).Value());
            stored_.emplace(matchKey(key), std::move(key));
        }
        update_ = paramquery::command(conn, "Update " + name + " set " + set + " where " + where);
        insert_ = paramquery::command(
            conn, "Insert into " + name + " (" + list + ") values (" + marks + ")");
    }

    long columns() const { return scratch_->Fields().Count(); }

    // Writes the row of `values` (the data line after its table name), one per column; an empty
    // value leaves its column out. vb::Err when a value does not fit its column, a key value is
    // blank or the database refuses the row.
    void put(const std::vector<std::string_view>& values) {
        row_.clear();
        ado::Fields& fields = scratch_->Fields();
        for (size_t k = 0; k < values.size(); ++k) {
            ado::Field f = fields.Item(static_cast<int>(k));
            f.setValue(values[k].empty() ? vb::Variant::Null()
                                         : vb::Variant(std::string(values[k])));
            row_.push_back(f.Value());
        }
        vb::VariantArray key;
        for (int k : keys_) {
            const vb::Variant& v = row_[static_cast<size_t>(k)];
            if (v.isNull() || blank(vb::CStr(v))) throw vb::Err(94, "A key value is blank.");
            key.push_back(v);
        }
        const std::string match = matchKey(key);
        const auto found = stored_.find(match);
        if (found == stored_.end()) {
            insert_->Execute(nullptr, &row_, ado::adExecuteNoRecords);
            stored_.emplace(match, std::move(key));
        } else {
            row_.insert(row_.end(), found->second.begin(), found->second.end());
            update_->Execute(nullptr, &row_, ado::adExecuteNoRecords);
        }
    }

  private:
    // Key values as the look-up compares them: text trimmed and without regard to case.
    std::string matchKey(const vb::VariantArray& key) const {
        std::string m;
        for (size_t i = 0; i < key.size(); ++i) {
            const std::string text = key[i].isNull() ? std::string() : vb::CStr(key[i]);
            m += textKey_[i] ? vb::UCase(vb::Trim(text)) : text;
            m += '\x1f';
        }
        return m;
    }

    ado::RecordsetPtr scratch_;
    std::vector<int> keys_;
    std::vector<bool> textKey_;
    std::unordered_map<std::string, vb::VariantArray> stored_;
    ado::CommandPtr update_;
    ado::CommandPtr insert_;
    vb::VariantArray row_;
};

class Importer {
  public:
    // `end`: the index of the terminator line, which the file check found to be the last
    // non-blank line.
    Importer(const std::vector<std::string>& lines, size_t end, const GetLatestProgressFn& progress,
             std::string& log)
        : lines_(lines), end_(end), progress_(progress), log_(log) {}

    // The import pass; the log gets one line per table (and per failure).
    void run() {
        conn_ = std::make_shared<ado::Connection>();
        conn_->Open(adoUtils().ConnectionString);
        size_t pos = 0;
        for (;;) {
            while (pos < end_ && blank(lines_[pos])) ++pos;
            if (pos >= end_) break;
            const size_t header = pos++;
            const size_t first = pos;
            while (pos < end_ && !blank(lines_[pos])) ++pos;
            if (first == pos) {
                improper(beforeFirstComma(lines_[header]), header, "no data lines");
            } else {
                section(first, pos);
            }
        }
        conn_->Close();
    }

  private:
    void improper(const std::string& table, size_t at, const std::string& why = {}) {
        log_ += "Improper Data Provided for Table " + shown(table) + ". Import Failed" +
                lineNote(static_cast<int>(at + 1), why) + kCRLF;
    }

    void report(const std::string& table, size_t at) {
        if (progress_)
            progress_({table, static_cast<long>(at + 1), static_cast<long>(lines_.size())});
    }

    // The data lines [first, last) of one section, in one transaction.
    void section(size_t first, size_t last) {
        const std::string named = beforeFirstComma(lines_[first]);
        report(named, first);
        const std::string* table = codeTable(named);
        if (!table) return improper(named, first, "not a code table");
        size_t at = first;
        try {
            ado::Transaction transaction(conn_);
            SectionWriter writer(conn_, *table);
            std::vector<std::string_view> values;
            for (; at < last; ++at) {
                const std::string& line = lines_[at];
                const std::string rest = line.substr(line.find(',') + 1);
                if (CountColumns(rest, ",") != writer.columns()) {
                    log_ += "Ascii File Do not match with the Columns in the table " +
                            shown(named) + lineNote(static_cast<int>(at + 1)) + kCRLF;
                    return;  // the transaction rolls back
                }
                splitFields(rest, values);
                writer.put(values);
                if ((at - first + 1) % kProgressRows == 0) report(named, at);
            }
            transaction.commit();
        } catch (const std::exception&) {
            return improper(named, at);
        }
        log_ += shown(named) + " Imported Successfully" + kCRLF;
    }

    static constexpr size_t kProgressRows = 2000;

    const std::vector<std::string>& lines_;
    const size_t end_;
    const GetLatestProgressFn& progress_;
    std::string& log_;
    ado::ConnectionPtr conn_;
};

}  // namespace

long CountColumns(const std::string& line, const std::string& delimiter) {
    if (blank(line) || delimiter.empty()) return 0;
    long count = 1;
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

GetLatestRun ImportGetLatestFile(const std::string& path, const GetLatestProgressFn& progress) {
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
    std::vector<std::pair<std::string, size_t>> names;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (blank(lines[i])) continue;
        if (lines[i].find(',') == std::string::npos) return formatFailure(static_cast<int>(i + 1));
        names.emplace_back(beforeFirstComma(lines[i]), i);
    }
    if (names.size() < 2) return formatFailure(0);
    clsTableCols schema;
    std::set<std::string> existing;  // each name is looked up once, not once per row
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        const std::string& name = names[i].first;
        if (existing.count(name)) continue;
        if (schema.getCols(name)->Count() < 1) {
            run.outcome = GetLatestOutcome::MissingTable;
            run.log = logHeader() + shown(name) + "  : TableName Not Available in the Database" +
                      lineNote(static_cast<int>(names[i].second + 1)) + kCRLF + kCRLF +
                      "Import Aborted!";
            return run;
        }
        existing.insert(name);
    }
    if (names.back().first != "End")
        return formatFailure(static_cast<int>(names.back().second + 1));

    run.outcome = GetLatestOutcome::Imported;
    run.log = logHeader();
    Importer(lines, names.back().second, progress, run.log).run();
    run.log += kCRLF + "Operation Completed.";
    return run;
}

}  // namespace app
