/*
 * Sets one user, district and period both in the program's context and in the logon handed to the
 * import, so the two agree unless a test changes them before it calls import(). That call passes
 * the logon, a fixed date and a callback that records the question and takes the reply from the
 * front of `answers`. Results are read back by the database file's path, and logBlock() builds the
 * text a group's log entry is compared with.
 */
#include "ImportFixture.h"

#include <fstream>
#include <sstream>

#include "support/SqliteQuery.h"
#include "vb/DateTime.h"

namespace importtest {

void ImportTest::SetUp() {
    StatusTest::SetUp();
    folder_ = rwtest::makeTempFolder("import");
    program().LogonUserGroup = 3;
    program().ReportYear = 2004;
    program().ReportPeriod = 2;
    program().LogonDistrictID = 98765;
    program().CountyID = 98;
    logon.logonGroup = 3;
    logon.reportYear = 2004;
    logon.reportPeriod = 2;
    logon.county = 98;
    logon.district = 98765;
    logon.school = 0;
    logon.logonDistrict = 98765;
    conn();  // the shared connection opens on the working database
}

// The error code overload keeps a folder that cannot be removed from throwing here, so the base
// fixture's TearDown still runs.
void ImportTest::TearDown() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    StatusTest::TearDown();
}

app::importing::ImportOutcome ImportTest::import(const std::filesystem::path& path,
                                                 const std::string& password) {
    // The fixed date makes LAST_IMPORT_DATE predictable: tests expect 2005-03-11 00:00:00.
    const vb::Date when = vb::DateSerial(2005, 3, 11);
    return app::importing::ImportSealedFile(path.string(), password, logon, when,
                                            [this](const std::string& question) -> int16_t {
                                                questions.push_back(question);
                                                if (answers.empty()) return 6;
                                                const int16_t a = answers.front();
                                                answers.pop_front();
                                                return a;
                                            });
}

rwtest::Rows ImportTest::working(const std::string& sql) const {
    return rwtest::query(db.databasePath(), sql);
}

std::string ImportTest::workingTables() const {
    std::string out;
    for (const char* table : {"ATT_SD", "CS_BA", "AttCsBgCoe", "AttCsBgCoeAda", "LEA_FORMS_STATUS",
                              "VEMO_FORM_NOTES", "VemoLeaNotes", "ImportContactInfo",
                              "COUNTYMODEL"}) {
        out += std::string("[") + table + "]\n";
        // Ordering by the first six columns keeps the text independent of the order rows were
        // written in; a table listed here needs at least six columns.
        for (const auto& row : working(std::string("select * from ") + table + " order by 1, 2, 3, 4, 5, 6")) {
            for (const auto& v : row) out += v + "|";
            out += "\n";
        }
    }
    return out;
}

std::string ImportTest::bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string logBlock(const std::string& name, long copied, long overwritten) {
    std::string block = "Import Group: " + name + "\r\n";
    // Only a group with both counts zero gets the skipped line; 0 copied and 1 overwritten does
    // not.
    if (copied == 0 && overwritten == 0) block += "\tProgram Skipped.\r\n";
    return block + "\tNumber of Records Copied = " + std::to_string(copied) +
           "\r\n\tNumber of Records Overwritten = " + std::to_string(overwritten) + "\r\n\r\n";
}

}  // namespace importtest
