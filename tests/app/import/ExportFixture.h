#pragma once
// The exporting installation of an import test: a database of the working schema that a test
// fills as the exporter's screens and certified export leave it (form rows with their
// certification keys, status rows, the contents list EXPORT_FILE_INFO, contacts, answers, notes),
// sealed into a certified export file with the export's own sealing. The catalogue and the LEA
// directory are dropped from the file, as the export drops them.

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/TestDatabase.h"

namespace importtest {

// An LEA and period of a form's rows.
struct Lea {
    int32_t county = 98;
    int32_t district = 98765;
    int32_t school = 0;
    int32_t year = 2004;
    int32_t period = 2;
};

class ExportingDatabase {
  public:
    ExportingDatabase() = default;

    const std::filesystem::path& path() const { return db_.databasePath(); }
    // A statement straight on the exporter's database.
    void exec(const std::string& sql) const;

    // Stamps CERT_KEY of every row of the table as the screens' save does. The program's
    // database must be of the same schema (its column lists are read).
    void stamp(const std::string& table) const;

    // The LEA's certified status row of the form and its contents row, as the export writes them.
    // `corrected` is PY_FORMS_CORRECTED ("" for Null).
    void certify(const std::string& formName, int32_t formNo, const Lea& lea,
                 const std::string& corrected = "") const;

    // The contact row, certification answers and form note that travel with an LEA's forms.
    void contact(const Lea& lea, const std::string& contact) const;
    void answers(const Lea& lea, const std::string& type, int16_t qn1) const;
    void note(const std::string& formName, const Lea& lea, const std::string& text) const;

    // Seals the database into `target` as the certified export does.
    void seal(const std::filesystem::path& target, const std::string& password = "KWZ") const;

  private:
    rwtest::TestDatabase db_;
};

// The key of a row as text for the certificate number's fold: a bitwise CRC-32 (reflected
// 0xEDB88320, all ones in and out) over the text from its second character, kept apart from the
// program's table-driven one.
int32_t referenceCrc(const std::string& text);

}  // namespace importtest
