/*
 * Turns an LEA and a few values into SQL statements and runs them on the exporter's own database,
 * so a test can compose a file's content row by row. Form rows go in first, then their keys are
 * stamped, and the status and contents rows are added by certify. Sealing comes last, as it writes
 * out what the database holds at that moment. A separate CRC gives tests a second way to compute a
 * key's number.
 */
#include "ExportFixture.h"

#include "app/exchange/ExportBuild.h"
#include "support/CertKeys.h"
#include "support/SealedExport.h"
#include "support/SqliteQuery.h"

namespace importtest {

namespace {

// The order is year, period, county, district, school, and a caller's column list must follow it.
// The default Lea gives "2004, 2, 98, 98765, 0".
std::string leaValues(const Lea& lea) {
    return std::to_string(lea.year) + ", " + std::to_string(lea.period) + ", " +
           std::to_string(lea.county) + ", " + std::to_string(lea.district) + ", " +
           std::to_string(lea.school);
}

}  // namespace

void ExportingDatabase::exec(const std::string& sql) const {
    rwtest::query(path(), sql);
}

void ExportingDatabase::stamp(const std::string& table) const {
    rwtest::StampCertKeys(path(), table);
}

void ExportingDatabase::certify(const std::string& formName, int32_t formNo, const Lea& lea,
                                const std::string& corrected) const {
    // Null is written bare and other text in quotes, so "Yes" becomes 'Yes' and an empty argument
    // is not stored as an empty string.
    const std::string py = corrected.empty() ? "null" : "'" + corrected + "'";
    exec("insert into LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, "
         "LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE, PY_REASON_CODE, PY_FORMS_CORRECTED) values (" +
         leaValues(lea) + ", " + std::to_string(formNo) +
         ", 12345, 1, 0, 2, '2005-01-05 10:00:00', '2005-01-05 10:30:00', 0, " + py + ")");
    // Carries the same certificate number, 12345, as the status row, so the two rows agree.
    exec("insert into EXPORT_FILE_INFO (form_group_name, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
         "SCHOOL_DISTRICT_ID, SCHOOL_ID, CERTIFICATE, CERTIFIED_DATE, CONTACT, IMPORTED) values ('" +
         formName + "', " + leaValues(lea) + ", 12345, '2005-01-06 09:00:00', 'Ada Exporter', '')");
}

void ExportingDatabase::contact(const Lea& lea, const std::string& contact) const {
    exec("insert into ImportContactInfo (county_id, school_district_id, school_id, FISCAL_YEAR, "
         "PERIOD_ID, SCHOOL_DISTRICT_NAME, CONTACT, PHONE) values (" +
         std::to_string(lea.county) + ", " + std::to_string(lea.district) + ", " +
         std::to_string(lea.school) + ", " + std::to_string(lea.year) + ", " +
         std::to_string(lea.period) + ", 'District', '" + contact + "', '(555)123-4567 * ')");
}

void ExportingDatabase::answers(const Lea& lea, const std::string& type, int16_t qn1) const {
    exec("insert into VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, TYPE, Qn1, Qn1Comments) values (" +
         leaValues(lea) + ", '" + type + "', " + std::to_string(qn1) + ", 'It''s certified')");
}

void ExportingDatabase::note(const std::string& formName, const Lea& lea,
                             const std::string& text) const {
    // There is no column list, so the values must match the table's own column order. A single
    // quote inside the text has to arrive doubled.
    exec("insert into VEMO_FORM_NOTES values (" + leaValues(lea) + ", '" + formName + "', '" +
         text + "')");
}

void ExportingDatabase::seal(const std::filesystem::path& target,
                             const std::string& password) const {
    rwtest::WriteSealedExport(path().string(), target.string(), password,
                                {{rwtest::DbObject::Table, "OSB_VEMO_FORMS"},
                                 {rwtest::DbObject::Table, "QVN_LEAS"}});
}

int32_t referenceCrc(const std::string& text) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 1; i < text.size(); ++i) {
        // The cast keeps bytes from 0x80 up from being sign-extended into the upper bits of crc.
        crc ^= static_cast<unsigned char>(text[i]);
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied only for a set bit.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // With fewer than two characters nothing is folded. For "X123456789" the fold covers
    // "123456789" and gives 0xCBF43926, returned as the negative number -873187034.
    return text.size() < 2 ? 0 : static_cast<int32_t>(~crc);
}

}  // namespace importtest
