// What a certified export file holds once sealed and opened again: the accepted pairs' status
// rows and form rows, the table of contents, the period's answers and contacts, the notes of the
// exported pairs, nothing of other LEAs, no view, no catalogue.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "app/exchange/ExportBuild.h"
#include "app/exchange/Seal.h"
#include "app/export/ExportFile.h"
#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"
#include "vb/Conversion.h"

namespace {

using app::exporting::ExportFileInput;
using app::exporting::ExportPair;
using app::exporting::FillExportFile;

// Each test seeds the working database `db`, fills an ExportFileInput, calls build() and then
// checks two results: the sealed file as read back through file() and col(), and `recorded`, the
// contents rows meant for the working database. The seeding helpers fix period 2 and county 98 to
// match districtExport(), so a row falls outside the export by its district, year or form.
class ExportFileTest : public ::testing::Test {
  protected:
    void sql(const std::string& s) { rwtest::query(db.databasePath(), s); }
    // `cert` and `records` are pasted into the statement as SQL text, so "NULL" stores a real
    // Null, which is how a test makes a status row without a certificate. Year, period and county
    // are fixed at 2004, 2 and 98.
    void status(int form, int district, int school, const std::string& cert = "7",
                const std::string& records = "3") {
        sql("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR) VALUES (2004, 2, 98, " +
            std::to_string(district) + ", " + std::to_string(school) + ", " +
            std::to_string(form) + ", " + cert + ", " + records + ", 0)");
    }
    // Works for tables that have the five LEA key columns. The other columns are left to their
    // defaults, and the year is a parameter so that a test can add last year's row beside this
    // one's.
    void formRow(const std::string& table, int year, int district, int school) {
        sql("INSERT INTO " + table +
            " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES (" +
            std::to_string(year) + ", 2, 98, " + std::to_string(district) + ", " +
            std::to_string(school) + ")");
    }
    // The input of a district logon (group 3) with no pairs yet; the test adds them. The fax is
    // left unset, and the phone has 13 digits so that its last three, 567, must come out as the
    // extension.
    ExportFileInput districtExport() {
        ExportFileInput in;
        in.stamp = vb::Date::fromParts(2005, 1, 5, 14, 3, 22);
        in.countyId = 98;
        in.districtId = 98765;
        in.districtName = "Larchmere Unified School District";
        in.logonGroup = 3;
        in.year = 2004;
        in.period = 2;
        in.username = "Pat O'Neil";
        in.phone = "9165551234567";
        in.email = "pat@example.org";
        return in;
    }
    // Builds, seals and opens the file; the file's rows are then read through `file`.
    app::exporting::PreparedExport build(const ExportFileInput& in) {
        // `made` ends with this method, so whatever needs the build has to be read before the
        // return. That is why the contents rows are copied into `recorded` here and not queried by
        // the tests from the returned value.
        exchange::ExportBuild made(db.databasePath().string());
        auto prepared = FillExportFile(made, in);
        const std::string target = out.filePath("RollwerkV4_05_2_98_98765").toStdString();
        made.seal(target, "KWZ");
        opened = exchange::OpenSealed(target, "KWZ");
        // What the working database is to record, while the build keeps it.
        recorded = rwtest::query(prepared.record, "SELECT * FROM EXPORT_FILE_INFO ORDER BY rowid");
        return prepared;
    }
    // The working database's row id of a form's status row in a district.
    int64_t rowOf(int form, int district) {
        // Needs a matching row to exist, since it takes the first result unchecked. The school is
        // not part of the search, so a test should hold one row per form and district when it uses
        // this.
        return std::stoll(rwtest::column(db.databasePath(),
                                         "SELECT rowid FROM LEA_FORMS_STATUS WHERE FORM_NO = " +
                                             std::to_string(form) + " AND SCHOOL_DISTRICT_ID = " +
                                             std::to_string(district))[0]);
    }
    // Reads the sealed file opened by the last build(), not the working database; a second build()
    // in the same test replaces what this sees.
    rwtest::Rows file(const std::string& s) { return rwtest::query(opened.path(), s); }
    std::vector<std::string> col(const std::string& s) { return rwtest::column(opened.path(), s); }

    rwtest::TestDatabase db;
    QTemporaryDir out;
    exchange::OpenedExport opened;
    // Values are in the table's column order, which the tests index directly: 4 is the district id
    // and 7 the district name.
    rwtest::Rows recorded;
};

// Around the one pair that must survive, each table gets rows that differ in a single respect:
// another district, another year, a missing certificate or a pair turned down. A filter that
// forgets one of these lets an extra row through and fails a check below.
TEST_F(ExportFileTest, DistrictFileCarriesExactlyItsPairs) {
    status(21, 98765, 0);              // accepted
    status(21, 98711, 0);              // another district's: nobody evaluated it
    status(41, 98765, 9801001, "NULL");  // accepted, but never certified
    status(25, 98765, 0);              // evaluated and turned down
    formRow("ATT_SD", 2004, 98765, 0);
    formRow("ATT_SD", 2004, 98711, 0);
    formRow("ATT_SD", 2003, 98765, 0);
    // This form row belongs to the accepted pair without a certificate. The pair is dropped, so
    // ATT_CS_RL must arrive in the file as an existing but empty table.
    formRow("ATT_CS_RL", 2004, 98765, 9801001);
    sql("CREATE VIEW some_view AS SELECT * FROM ATT_SD");
    sql("INSERT INTO VEMO_FORM_NOTES VALUES (2004, 2, 98, 98765, 0, 'ATT_SD', 'ours')");
    sql("INSERT INTO VEMO_FORM_NOTES VALUES (2004, 2, 98, 98711, 0, 'ATT_SD', 'theirs')");
    sql("INSERT INTO VEMO_FORM_NOTES VALUES (2003, 2, 98, 98765, 0, 'ATT_SD', 'last year')");
    sql("INSERT INTO VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, TYPE) VALUES (2004, 2, 98, 98765, 0, 'SD'), (2003, 2, 98, 98765, 0, 'SD'), "
        "(2004, 2, 98, 98711, 0, 'SD')");
    sql("INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, FISCAL_YEAR, "
        "PERIOD_ID, CONTACT) VALUES (98, 98711, 0, 2004, 2, 'someone else')");
    // An earlier contents row under the very key the export writes. The file must show the new row
    // alone, while the working database must still say 'old' after the build.
    sql("INSERT INTO EXPORT_FILE_INFO (form_group_name, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
        "SCHOOL_DISTRICT_ID, SCHOOL_ID, CONTACT) VALUES ('ATT_SD', 2004, 2, 98, 98765, 0, 'old')");

    ExportFileInput in = districtExport();
    in.pairs = {{21, 98765, 0, 98}, {41, 98765, 9801001, 98}};
    in.turnedDown = {{25, 98765, 0, 98}};
    const auto prepared = build(in);

    ASSERT_EQ(prepared.exported.size(), 1u);
    EXPECT_EQ(prepared.exported[0].pair, (ExportPair{21, 98765, 0, 98}));
    EXPECT_EQ(prepared.exported[0].numRecord, 3);
    EXPECT_EQ(file("SELECT FORM_NO, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM LEA_FORMS_STATUS"),
              (rwtest::Rows{{"21", "98765", "0"}}));
    // With school 0 both name columns hold the district's name. The certificate 7 comes from the
    // status row, and the phone 9165551234567 is cut into (916)555-1234 and extension 567.
    EXPECT_EQ(file("SELECT * FROM EXPORT_FILE_INFO"),
              (rwtest::Rows{{"ATT_SD", "2004", "2", "98", "98765", "0",
                             "Larchmere Unified School District", "Larchmere Unified School District",
                             "7", "2005-01-05 14:03:22", "Pat O'Neil", "(916)555-1234 * 567", "",
                             "pat@example.org", ""}}));
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].size(), 15u);
    EXPECT_EQ(col("SELECT FISCAL_YEAR || '/' || SCHOOL_DISTRICT_ID FROM ATT_SD"),
              std::vector<std::string>{"2004/98765"});
    EXPECT_EQ(col("SELECT COUNT(*) FROM ATT_CS_RL"), std::vector<std::string>{"0"});
    EXPECT_EQ(col("SELECT FORM_NOTE FROM VEMO_FORM_NOTES"), std::vector<std::string>{"ours"});
    EXPECT_EQ(col("SELECT FISCAL_YEAR || '/' || SCHOOL_DISTRICT_ID FROM VemoLeaNotes"),
              std::vector<std::string>{"2004/98765"});
    EXPECT_EQ(file("SELECT school_district_id, SCHOOL_DISTRICT_NAME, CERTIFIED_DATE, CONTACT, "
                   "PHONE, FAX, EMAIL FROM ImportContactInfo"),
              (rwtest::Rows{{"98765", "Larchmere Unified School District", "2005-01-05 14:03:22",
                             "Pat O'Neil", "(916)555-1234 * 567", "", "pat@example.org"}}));
    // Views are asked for too, so some_view would show up here. The table of the turned-down form
    // 25 must not appear either, whereas the one of the uncertified form 41 does.
    const auto kept = col("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                          "AND name NOT LIKE 'sqlite%' ORDER BY name COLLATE NOCASE");
    EXPECT_EQ(kept, (std::vector<std::string>{"ATT_CS_RL", "ATT_SD", "EXPORT_FILE_INFO",
                                              "ImportContactInfo", "LEA_FORMS_STATUS",
                                              "VEMO_FORM_NOTES", "VemoLeaNotes"}));
    // The working database is untouched: its contents and stamps are the run's to write.
    EXPECT_EQ(rwtest::scalar(db.databasePath(), "SELECT CONTACT FROM EXPORT_FILE_INFO"), "old");
    EXPECT_EQ(rwtest::scalar(db.databasePath(), "SELECT COUNT(*) FROM LEA_FORMS_STATUS"), "4");
}

// An LEA of two directory rows gets a contents row under each of its names in the file; the
// working database keeps the later alone, as it keeps one row per group and LEA.
TEST_F(ExportFileTest, AnLeaOfTwoDirectoryRowsIsRecordedOnceUnderItsLaterName) {
    // A second directory row for an LEA the test database already lists, with the same year and
    // ids but another name. One accepted pair therefore gives two contents rows in the file.
    sql("INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
        "SCHOOL_DISTRICT_NAME, SCHOOL_NAME) VALUES (2004, 98, 98765, 0, 9, 'Second Name', "
        "'Second Name')");
    status(21, 98765, 0);
    ExportFileInput in = districtExport();
    in.pairs = {{21, 98765, 0, 98}};
    build(in);

    EXPECT_EQ(
        file("SELECT form_group_name, SCHOOL_DISTRICT_NAME FROM EXPORT_FILE_INFO ORDER BY "
             "rowid"),
        (rwtest::Rows{{"ATT_SD", "Larchmere Unified School District"}, {"ATT_SD", "Second Name"}}));
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0][7], "Second Name");
}

// The run hands over the row id it read each status row under; the file takes the rows by their
// keys wherever a row id no longer names its pair's row (moved, gone, or read for another pair).
TEST_F(ExportFileTest, StatusRowsByTheRowIdsReadOrElseByTheirKeys) {
    status(21, 98765, 0);
    status(41, 98765, 9801001);
    status(25, 98765, 0);  // turned down
    status(21, 98711, 0);  // another district's
    // `theirs` has the right form but the wrong district, and `down` the right district and school
    // but the wrong form. Checking a row id against only part of the pair's key would let one of
    // them pass.
    const int64_t ours = rowOf(21, 98765), charter = rowOf(41, 98765), down = rowOf(25, 98765),
                  theirs = rowOf(21, 98711);
    const struct {
        const char* name;
        // Runs parallel to `pairs`: the id at an index is the one read for the pair at that index.
        // 999999 names no row at all.
        std::vector<int64_t> pairRows;
    } cases[] = {
        {"as read", {ours, charter}},
        {"another pair's row", {theirs, charter}},
        {"the turned-down pair's row", {down, charter}},
        {"gone", {ours, 999999}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases build to the same file name, so the previous case's file is removed first.
        QFile::remove(out.filePath("RollwerkV4_05_2_98_98765"));
        ExportFileInput in = districtExport();
        in.pairs = {{21, 98765, 0, 98}, {41, 98765, 9801001, 98}};
        in.turnedDown = {{25, 98765, 0, 98}};
        in.pairRows = c.pairRows;
        in.turnedDownRows = {down};
        const auto prepared = build(in);
        // The expected rows are the same in all four cases: a wrong id may neither lose its own
        // pair's row nor bring in the row it points to.
        EXPECT_EQ(file("SELECT FORM_NO, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM LEA_FORMS_STATUS ORDER "
                       "BY FORM_NO"),
                  (rwtest::Rows{{"21", "98765", "0"}, {"41", "98765", "9801001"}}));
        EXPECT_EQ(prepared.exported.size(), 2u);
    }
}

TEST_F(ExportFileTest, DistrictFillingACharterBasicAidSendsItUnderTheCountyOffice) {
    sql("UPDATE QVN_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1 WHERE SCHOOL_ID = 9801001");
    status(50, 98765, 9801001);
    formRow("CS_BA", 2004, 98765, 9801001);
    // A CS_BA row of another district's charter, which has no pair and must stay out of the file.
    formRow("CS_BA", 2004, 98711, 9801002);
    ExportFileInput in = districtExport();
    in.pairs = {{50, 98765, 9801001, 98}};
    const auto prepared = build(in);

    // The district id changes from 98765 to 10980 while the school id stays. The status row, the
    // form row and the contents row have to change together, or they would no longer match by key
    // within the file.
    EXPECT_EQ(file("SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID FROM LEA_FORMS_STATUS"),
              (rwtest::Rows{{"10980", "9801001"}}));
    EXPECT_EQ(file("SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID FROM CS_BA"),
              (rwtest::Rows{{"10980", "9801001"}}));
    EXPECT_EQ(file("SELECT form_group_name, SCHOOL_DISTRICT_ID FROM EXPORT_FILE_INFO"),
              (rwtest::Rows{{"CS_BA", "10980"}}));
    // The working database keeps the charter under its own district.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0][4], "98765");
}

TEST_F(ExportFileTest, CountyOfficeLeavesChartersFilledByTheirDistrictAndAuditorSendsNoContact) {
    // Only 9801002 is marked as filled in by its district. Its pair is accepted and certified like
    // the other charter's, so the mark alone accounts for its absence from the export.
    sql("UPDATE QVN_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1 WHERE SCHOOL_ID = 9801002");
    status(50, 98711, 9801002);
    status(50, 98765, 9801001);
    status(29, 10980, 0);
    sql("INSERT INTO VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, TYPE) VALUES (2004, 2, 98, 10980, 0, 'TAX'), (2004, 2, 98, 10980, 0, 'COE')");

    ExportFileInput coe = districtExport();
    coe.logonGroup = 2;
    coe.districtId = 10980;
    coe.pairs = {{50, 98711, 9801002, 98}, {50, 98765, 9801001, 98}};
    // The status rows found by their keys, and by the row ids the run read them under.
    for (const bool byRowIds : {false, true}) {
        SCOPED_TRACE(byRowIds ? "by row ids" : "by keys");
        // The first pass leaves `pairRows` empty, so the rows are found by key. The ids are listed
        // in the order of `coe.pairs`.
        if (byRowIds) coe.pairRows = {rowOf(50, 98711), rowOf(50, 98765)};
        auto prepared = build(coe);
        ASSERT_EQ(prepared.exported.size(), 1u);
        EXPECT_EQ(prepared.exported[0].pair.districtId, 98765);
        EXPECT_EQ(file("SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID FROM LEA_FORMS_STATUS"),
                  (rwtest::Rows{{"98765", "9801001"}}));
        EXPECT_EQ(col("SELECT COUNT(*) FROM ImportContactInfo"), std::vector<std::string>{"1"});
    }

    ExportFileInput auditor = coe;
    auditor.logonGroup = 7;
    auditor.pairs = {{29, 10980, 0, 98}};
    // The copy of `coe` still carries two row ids from the loop's second pass, which would not
    // line up with the auditor's single pair.
    auditor.pairRows.clear();
    build(auditor);
    EXPECT_EQ(col("SELECT COUNT(*) FROM ImportContactInfo"), std::vector<std::string>{"0"});
    // Both notes belong to the same LEA and period, so it is the type that keeps 'COE' out of the
    // auditor's file.
    EXPECT_EQ(col("SELECT TYPE FROM VemoLeaNotes"), std::vector<std::string>{"TAX"});
}

// The county office's attendance travels with its adult education lines, its own only.
TEST_F(ExportFileTest, CountyOfficeAttendanceCarriesItsAdultEducationLines) {
    status(26, 10980, 0);
    formRow("ATTCOE", 2004, 10980, 0);
    // No pair names AeCoe; its lines follow the ATTCOE pair. The 2003 line repeats the residence
    // district 98765 with an Ada of 9, so a missing year filter would show as a third line.
    sql("INSERT INTO AeCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Ada) VALUES (2004, 2, 98, 10980, 0, 98, 98765, 4), "
        "(2004, 2, 98, 10980, 0, 98, 98711, 7.5), (2003, 2, 98, 10980, 0, 98, 98765, 9)");
    ExportFileInput coe = districtExport();
    coe.logonGroup = 2;
    coe.districtId = 10980;
    coe.pairs = {{26, 10980, 0, 98}};
    const auto prepared = build(coe);
    ASSERT_EQ(prepared.exported.size(), 1u);
    // The Ada entered as 4 reads back as 4.0 because the column stores floating-point numbers.
    EXPECT_EQ(col("SELECT FISCAL_YEAR || '/' || RES_SCHOOL_DISTRICT_ID || '/' || Ada FROM AeCoe "
                  "ORDER BY RES_SCHOOL_DISTRICT_ID"),
              (std::vector<std::string>{"2004/98711/7.5", "2004/98765/4.0"}));
}

// The digits are cut by position: three, three, four, then the rest as the extension.
// 91655512349876 gives 916, 555, 1234 and 9876, and the fax drops the extension. Short input
// leaves later parts empty, as 91655 gives (916)55-. For empty or blank input the phone keeps its
// punctuation, but the fax becomes an empty text.
TEST(ContactNumbers, AreCutIntoTheirParts) {
    const struct {
        const char* digits;
        const char* phone;
        const char* fax;
    } cases[] = {
        {"9165551234", "(916)555-1234 * ", "(916)555-1234"},
        {"91655512349876", "(916)555-1234 * 9876", "(916)555-1234"},
        {"91655", "(916)55- * ", "(916)55-"},
        {"", "()- * ", ""},
        {"   ", "(   )- * ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::exporting::ContactPhone(c.digits), c.phone) << c.digits;
        EXPECT_EQ(app::exporting::ContactFax(c.digits), c.fax) << c.digits;
    }
}

}  // namespace
