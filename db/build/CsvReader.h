#pragma once

#include <string>
#include <vector>

namespace rwdb {

// Reads the records of a seed file: fields separated by commas, records by line breaks (LF or
// CR LF). A field may be quoted ("..."; "" inside stands for one quote), which lets it hold
// commas and line breaks. Lines that are entirely empty are skipped.
class CsvReader {
  public:
    struct Field {
        std::string text;
        bool quoted = false;  // an unquoted empty field is NULL, a quoted one ("") empty text
    };
    struct Record {
        int line = 0;  // line on which the record begins
        std::vector<Field> fields;
    };

    // fileName is used in error messages only.
    CsvReader(std::string content, std::string fileName);

    // The next record; false at the end. Throws BuildError on a malformed quoted field.
    bool next(Record& record);

  private:
    std::string content_;
    std::string fileName_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace rwdb
