/*
 * Walks a byte position through the whole seed text in memory and hands out one record per call of
 * next(). Position and line counter carry over between calls, so a caller reads the header with
 * the first call and the data with the later ones.
 */
#include "build/CsvReader.h"

#include "build/DatabaseBuilder.h"

namespace rwdb {

CsvReader::CsvReader(std::string content, std::string fileName)
    : content_(std::move(content)), fileName_(std::move(fileName)) {
    // A UTF-8 byte order mark is stepped over, as it would otherwise become part of the first
    // field's text.
    if (content_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
}

bool CsvReader::next(Record& record) {
    const std::size_t n = content_.size();
    // Skip empty lines.
    while (pos_ < n && (content_[pos_] == '\n' || content_[pos_] == '\r')) {
        if (content_[pos_] == '\n') ++line_;
        ++pos_;
    }
    if (pos_ >= n) return false;

    record.line = line_;
    record.fields.clear();
    Field field;
    bool afterQuote = false;  // a quoted field has been closed; only a separator may follow
    while (true) {
        if (pos_ >= n || content_[pos_] == '\n' ||
            (content_[pos_] == '\r' && pos_ + 1 < n && content_[pos_ + 1] == '\n') ||
            (content_[pos_] == '\r' && pos_ + 1 >= n)) {
            record.fields.push_back(std::move(field));
            if (pos_ < n) {
                // A CR as the very last byte moves pos_ one past n, which is why the end tests use
                // >= and not ==.
                pos_ += content_[pos_] == '\r' ? 2 : 1;
                ++line_;
            }
            return true;
        }
        char c = content_[pos_];
        if (c == ',') {
            record.fields.push_back(std::move(field));
            field = Field();
            afterQuote = false;
            ++pos_;
            continue;
        }
        if (afterQuote)
            throw BuildError(fileName_, line_, "text after the closing quote of a field");
        // A quote opens a quoted field only as its first character: ab"c keeps its quote as plain
        // text, while "a""b" yields a"b.
        if (c == '"' && field.text.empty() && !field.quoted) {
            field.quoted = true;
            const int startLine = line_;
            ++pos_;
            while (true) {
                if (pos_ >= n) throw BuildError(fileName_, startLine, "quoted field is not closed");
                char q = content_[pos_++];
                if (q == '"') {
                    if (pos_ < n && content_[pos_] == '"') {
                        field.text += '"';
                        ++pos_;
                        continue;
                    }
                    break;
                }
                if (q == '\n') ++line_;
                field.text += q;
            }
            afterQuote = true;
            continue;
        }
        field.text += c;
        ++pos_;
    }
}

}  // namespace rwdb
