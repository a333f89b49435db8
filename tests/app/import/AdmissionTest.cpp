// Which files the admission checks let in, by logon group, and that a refused file leaves the
// working database exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ImportFixture.h"

namespace importtest {
namespace {

namespace fs = std::filesystem;

// A district's attendance row, stamped, with its status and contents rows.
void districtAttendance(const ExportingDatabase& x, const Lea& lea, const std::string& corrected = "") {
    // Fills the five key columns and a single amount. The 40.5 matters to the case that edits it
    // after stamping.
    x.exec("insert into ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
           "ELEM_REGSCHL_KINDER) values (" +
           std::to_string(lea.year) + ", " + std::to_string(lea.period) + ", " +
           std::to_string(lea.county) + ", " + std::to_string(lea.district) + ", " +
           std::to_string(lea.school) + ", 40.5)");
    // Stamping must follow the insert, because it gives keys to rows already in the table.
    x.stamp("ATT_SD");
    x.certify("ATT_SD", 21, lea, corrected);
}

// Changes one bit of the middle byte in place, so the file keeps its length and only its content
// differs. In a file of 8192 bytes, that is the byte at offset 4096.
void flipByte(const fs::path& path) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(static_cast<std::streamoff>(fs::file_size(path) / 2));
    char c = 0;
    f.read(&c, 1);
    // The read moved the position one byte on. Seeking back puts the write over the same byte, and
    // a file stream also needs a seek between reading and writing.
    f.seekp(static_cast<std::streamoff>(fs::file_size(path) / 2));
    c = static_cast<char>(c ^ 0x20);
    f.write(&c, 1);
}

class Admission : public ImportTest {};

// Each case builds an exporter's database, seals it, optionally damages the file, sets the logon
// and imports. Both the verdict and, for a refusal, the unchanged working tables are checked.
TEST_F(Admission, FilesByLogonGroupAndRefusalsLeaveTheWorkingDatabaseAsItWas) {
    using app::importing::ImportLogon;
    using File = std::function<void(const ExportingDatabase&)>;
    using Who = std::function<void(ImportLogon&)>;
    using Damage = std::function<void(const fs::path&)>;
    struct Case {
        const char* name;
        bool admitted;
        File file;
        Who who;          // the logon, when not the district's
        Damage afterSeal;  // what happens to the sealed file
        // The password given to the import, not to the sealing. Sealing uses its default KWZ for
        // every case, so "ABC" fails to match.
        const char* password;
    };
    // The defaults (county 98, district 98765, year 2004, period 2) must stay equal to the logon
    // set in the loop, or the admitted cases would be refused.
    const Lea own;
    Lea otherDistrict;
    otherDistrict.district = 98711;
    Lea otherPeriod;
    otherPeriod.period = 1;
    Lea otherCounty;
    otherCounty.county = 97;
    otherCounty.district = 10970;
    // Runs on top of the district logon, so county 98, year 2004 and period 2 stay in force.
    const Who selpa = [](ImportLogon& l) {
        l.logonGroup = 5;
        l.district = 10980;
        l.school = 9809001;
        l.logonDistrict = 10980;
    };
    const Who countyOffice = [](ImportLogon& l) {
        l.logonGroup = 2;
        l.district = 10980;
    };
    const Who priorYear = [](ImportLogon& l) { l.priorYearMode = true; };
    // The parameter is deduced as a const ExportingDatabase, so these lambdas can call only its
    // const methods.
    const File ownAttendance = [&](auto& x) { districtAttendance(x, own); };
    const char* kwz = "KWZ";
    const Case cases[] = {
        {"the district's own file", true, ownAttendance, nullptr, nullptr, kwz},
        {"a wrong password", false, ownAttendance, nullptr, nullptr, "ABC"},
        {"a byte changed after sealing", false, ownAttendance, nullptr, flipByte, kwz},
        {"a truncated file", false, ownAttendance, nullptr,
         [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 100); }, kwz},
        {"a status row of another period", false,
         [&](auto& x) { districtAttendance(x, otherPeriod); }, nullptr, nullptr, kwz},
        {"a district importing another district's form", false,
         [&](auto& x) {
             districtAttendance(x, own);
             // The file also holds the district's own form, so the refusal shows that one foreign
             // form is enough to turn down the whole file.
             districtAttendance(x, otherDistrict);
         },
         nullptr, nullptr, kwz},
        {"a county office importing its districts' forms", true,
         [&](auto& x) {
             // The same content as the case before; only the logon differs, and with it the
             // verdict.
             districtAttendance(x, own);
             districtAttendance(x, otherDistrict);
         },
         countyOffice, nullptr, kwz},
        {"a county office importing another county's form", false,
         [&](auto& x) { districtAttendance(x, otherCounty); }, countyOffice, nullptr, kwz},
        {"a charter school importing a district's form", false, ownAttendance,
         [](ImportLogon& l) {
             l.logonGroup = 4;
             l.school = 9801001;
         },
         nullptr, kwz},
        {"a county auditor importing a form other than taxes", false, ownAttendance,
         [](ImportLogon& l) { l.logonGroup = 7; }, nullptr, kwz},
        {"a SELPA importing a member district's SELPA form", true,
         [&](auto& x) { x.certify("SeCostPool", 100, own); }, selpa, nullptr, kwz},
        {"a SELPA importing a SELPA form of a district outside its region", false,
         [&](auto& x) { x.certify("SeCostPool", 100, otherCounty); }, selpa, nullptr, kwz},
        {"a SELPA importing a form other than a SELPA form", false, ownAttendance, selpa, nullptr,
         kwz},
        {"prior-year correction mode, a row marked not corrected", false,
         [&](auto& x) { districtAttendance(x, own, "No"); }, priorYear, nullptr, kwz},
        {"prior-year correction mode, a corrected row", true,
         [&](auto& x) { districtAttendance(x, own, "Yes"); }, priorYear, nullptr, kwz},
        {"outside prior-year correction mode, a corrected row", false,
         [&](auto& x) { districtAttendance(x, own, "Yes"); }, nullptr, nullptr, kwz},
        {"a contents row naming a table outside the catalogue", false,
         [&](auto& x) {
             districtAttendance(x, own);
             // Added beside a valid form, so this contents row is the only thing wrong with the
             // file.
             x.exec("insert into EXPORT_FILE_INFO (form_group_name, FISCAL_YEAR, PERIOD_ID, "
                    "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) values ('CONTACTS', 2004, 2, 98, "
                    "98765, 0)");
         },
         nullptr, nullptr, kwz},
        {"a contents row without its status row", false,
         [&](auto& x) {
             districtAttendance(x, own);
             // Leaves the attendance row and its contents row in place, with nothing in the status
             // table to match them.
             x.exec("delete from LEA_FORMS_STATUS");
         },
         nullptr, nullptr, kwz},
        {"a row edited after its key was stamped", false,
         [&](auto& x) {
             districtAttendance(x, own);
             // The key was computed while the value was 40.5 and is not stamped again, so it no
             // longer fits the row.
             x.exec("update ATT_SD set ELEM_REGSCHL_KINDER = 41.5");
         },
         nullptr, nullptr, kwz},
        {"a row without a key", false,
         [&](auto& x) {
             districtAttendance(x, own);
             x.exec("update ATT_SD set CERT_KEY = null");
         },
         nullptr, nullptr, kwz},
        {"a file without the contact table", false,
         [&](auto& x) {
             districtAttendance(x, own);
             x.exec("drop table ImportContactInfo");
         },
         nullptr, nullptr, kwz},
        {"a form table of another layout", false,
         [&](auto& x) {
             districtAttendance(x, own);
             // The column is added after stamping, and the row's original values and key stay as
             // they were.
             x.exec("alter table ATT_SD add column SMUGGLED TEXT(10)");
         },
         nullptr, nullptr, kwz},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new exporter's database for each case, so no rows or altered tables carry over.
        ExportingDatabase x;
        c.file(x);
        // The case's index in the array makes the file name unique. The subtraction works only
        // because c is a reference into cases, not a copy.
        const fs::path sealed = file(std::string("case-") + std::to_string(&c - cases));
        x.seal(sealed);
        // A nullptr entry in the table becomes an empty std::function, which tests false and is
        // skipped.
        if (c.afterSeal) c.afterSeal(sealed);
        // The fixture's logon outlives a case, so it is reset here. Otherwise priorYearMode or a
        // school set by one case would still hold in the next.
        logon = {};
        logon.logonGroup = 3;
        logon.reportYear = 2004;
        logon.reportPeriod = 2;
        logon.county = 98;
        logon.district = 98765;
        logon.logonDistrict = 98765;
        // Must come after the defaults, since the case's function overrides only some of them.
        if (c.who) c.who(logon);
        // Clears what an earlier admitted case may have imported, so that each case starts with
        // these two tables empty.
        exec("delete from ATT_SD");
        exec("delete from LEA_FORMS_STATUS");
        // Taken after the deletes and just before the import, so any difference found later comes
        // from the import itself.
        const std::string before = workingTables();
        const auto outcome = import(sealed, c.password);
        EXPECT_EQ(outcome.admitted, c.admitted) << outcome.refusal;
        if (!c.admitted) {
            EXPECT_EQ(workingTables(), before);
        }
    }
    // Checked once for all cases. The message is evaluated only when the check fails, so front()
    // is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace importtest
