// The import run over files made with the export's sealing: what arrives in the working
// database, the status rows and their certificate numbers, the overwrite answers, and a group
// that the database refuses half way.
#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "app/data/ParamQuery.h"
#include "app/status/CertKeys.h"
#include "vb/Conversion.h"

namespace importtest {
namespace {

// A district's attendance row and its certified status row.
void attendance(const ExportingDatabase& x, const Lea& lea, double kinder) {
    // std::to_string writes a double with six decimals, so 102.5 goes into the statement as
    // 102.500000. The row's key columns and the status row certified below come from the same
    // `lea`, which is what ties the two together.
    x.exec("insert into ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
           "ELEM_REGSCHL_KINDER, HIGH_REGSCHL_KINDER) values (" +
           std::to_string(lea.year) + ", " + std::to_string(lea.period) + ", " +
           std::to_string(lea.county) + ", " + std::to_string(lea.district) + ", " +
           std::to_string(lea.school) + ", " + std::to_string(kinder) + ", 1.25)");
    // Form 21 is certified here, once per district, so a caller adds only the stamp of ATT_SD
    // after its last attendance row and before it seals the file.
    x.certify("ATT_SD", 21, lea);
}

// A charter's basic aid supplement row for one district of residence.
void supplement(const ExportingDatabase& x, const Lea& lea, int32_t resDistrict, double ada) {
    // Unlike attendance(), this certifies nothing: a charter may have several rows, one per
    // district of residence, under a single status row of form 50. The caller certifies that form
    // once per charter and stamps CS_BA when the rows are in.
    x.exec("insert into CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
           "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ADA_TOT) values (" +
           std::to_string(lea.year) + ", " + std::to_string(lea.period) + ", " +
           std::to_string(lea.county) + ", " + std::to_string(lea.district) + ", " +
           std::to_string(lea.school) + ", 98, " + std::to_string(resDistrict) + ", " +
           std::to_string(ada) + ")");
}

// Only the district is set; year, period, county and school keep the defaults of Lea, so rows made
// from this match working rows written out as 2004, 2, 98 and school 0.
Lea district(int32_t id) {
    Lea lea;
    lea.district = id;
    return lea;
}

// A charter is told from its district by the school number alone. Both are needed, since status
// rows, answers and contacts are looked up by district and school together.
Lea charter(int32_t districtId, int32_t school) {
    Lea lea;
    lea.district = districtId;
    lea.school = school;
    return lea;
}

class ImportRunTest : public ImportTest {
  protected:
    // Call this before import(): the logon is passed on as it stands then. The group is set in the
    // logon and in the program's context, so both describe the same county office user. The tests
    // whose file holds figures of several districts use it, as the fixture's own logon is that of
    // one district.
    void countyOfficeLogon() {
        logon.logonGroup = 2;
        logon.district = 10980;
        program().LogonUserGroup = 2;
    }
};

// Follows one district through export, sealing and import. The working database has no attendance
// row for it beforehand, so the run asks nothing and copies one row. Everything that travels
// beside the figures is then checked: status row, note, signers' answers and contact.
TEST_F(ImportRunTest, RoundTripBringsRowsStatusNoteAnswersAndContactAndLeavesTheFileAsItWas) {
    const Lea lea;
    attendance(exporter, lea, 102.5);
    exporter.stamp("ATT_SD");
    exporter.note("ATT_SD", lea, "Counted twice, see letter");
    exporter.answers(lea, "DISTRICT", -1);
    exporter.contact(lea, "Ada Exporter");
    // Forms that depend on the district's attendance: one counts records, one does not.
    exec("insert into LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, FORM_NO, NUM_RECORD, LAST_EDIT_CHECK_DATE) values "
         "(2004, 2, 98, 98765, 0, 110, 2, '2005-01-01 08:00:00'), "
         "(2004, 2, 98, 98765, 0, 95, 0, '2005-01-01 08:00:00')");
    const auto sealed = file("RollwerkV4_05_2_98_98765_Jan_06_2005_09_00_00");
    exporter.seal(sealed);
    // Taken after sealing and before the import, so the later comparison covers whatever the run
    // might do to the file, including opening it for writing.
    const std::string before = bytesOf(sealed);

    const auto outcome = import(sealed);
    ASSERT_TRUE(outcome.admitted) << outcome.refusal;
    EXPECT_TRUE(questions.empty());
    // One record is counted although a note, answers and a contact came in as well: the counts are
    // those of the group's figures only.
    EXPECT_EQ(outcome.log, logBlock("School District Attendance", 1, 0));
    EXPECT_EQ(bytesOf(sealed), before) << "the chosen file is only read";

    // Whole rows are compared, every column in table order, so a column the import dropped or
    // converted would show, CERT_KEY among them.
    EXPECT_EQ(working("select * from ATT_SD"), rwtest::query(exporter.path(), "select * from ATT_SD"));
    const std::string key = working("select CERT_KEY from ATT_SD")[0][0];
    const rwtest::Rows status = working(
        "select CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_MODIFIED_DATE, "
        "LAST_EDIT_CHECK_DATE, LAST_IMPORT_DATE from LEA_FORMS_STATUS where FORM_NO = 21");
    ASSERT_EQ(status.size(), 1u);
    // With one row in the group, the certificate number is the fold of that row's CERT_KEY alone.
    // The edit check time, 10:30, is the file's own, while the last date is the day the fixture
    // gives as the day of import, 2005-03-11.
    EXPECT_EQ(status[0], (std::vector<std::string>{
                             std::to_string(referenceCrc(key)), "1", "0", "0",
                             "2005-01-05 10:00:00", "2005-01-05 10:30:00", "2005-03-11 00:00:00"}))
        << "the number is folded from the row that stands, not taken from the file (12345)";
    EXPECT_EQ(working("select FORM_NOTE from VEMO_FORM_NOTES")[0][0], "Counted twice, see letter");
    EXPECT_EQ(working("select TYPE, Qn1, Qn1Comments from VemoLeaNotes"),
              (rwtest::Rows{{"DISTRICT", "-1", "It's certified"}}));
    EXPECT_EQ(working("select CONTACT, PHONE from ImportContactInfo"),
              (rwtest::Rows{{"Ada Exporter", "(555)123-4567 * "}}));
    // Form 110 has NUM_RECORD 2 and loses its check date; form 95 has 0 and keeps it. Without the
    // second row, a run that cleared the date of every dependent form would pass as well.
    EXPECT_EQ(working("select FORM_NO, LAST_EDIT_CHECK_DATE from LEA_FORMS_STATUS where FORM_NO in "
                      "(95, 110) order by FORM_NO"),
              (rwtest::Rows{{"95", "2005-01-01 08:00:00"}, {"110", "<null>"}}))
        << "the dependent form counting records is no longer checked";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// One sealed file is imported again and again over differently prepared working rows. A question
// is put when the first row of a group already stands in the working database, and its answer
// holds for the whole group; 1 and 2 settle the groups that follow too. The log, the figures and
// the status rows must all tell the same story.
TEST_F(ImportRunTest, OverwriteAnswersDecidePerGroupAndForTheRestOfTheRun) {
    // Two groups: the attendance of three districts, then two charters' supplement rows.
    for (int32_t id : {98711, 98722, 98765}) attendance(exporter, district(id), 50);
    supplement(exporter, charter(98765, 9801001), 98765, 7.5);
    supplement(exporter, charter(98765, 9802004), 98765, 8.5);
    exporter.certify("CS_BA", 50, charter(98765, 9801001));
    exporter.certify("CS_BA", 50, charter(98765, 9802004));
    exporter.stamp("ATT_SD");
    exporter.stamp("CS_BA");
    // The contact belongs to the county office's own id, 10980, for which this file holds no
    // figures. That is why it can be expected in every case, even after No to All.
    exporter.contact(district(10980), "Ada Exporter");
    const auto sealed = file("several-groups");
    exporter.seal(sealed);
    countyOfficeLogon();

    const std::string attendanceName = "School District Attendance";
    const std::string supplementName = "Basic Aid Supplement Charter School";
    struct Case {
        const char* name;
        std::vector<int32_t> workingDistricts;  // attendance rows the working database has
        bool workingSupplement;                 // the first charter's row is there too
        std::deque<int16_t> answers;
        size_t questions;
        std::string log;
        const char* kinder;  // the districts' kindergarten figures afterwards, in district order
        long supplementRows;
    };
    // The file has attendance for 98711, 98722 and 98765. With 98711 and 98765 already present,
    // Yes gives 1 copied and 2 overwritten. With 98765 alone present the first row is new, so no
    // question comes and the counts are 2 and 1. Likewise the second charter's supplement row is
    // always new, which makes Yes there 1 and 1.
    const Case cases[] = {
        {"No declines the group for all its districts; the next group asks again",
         {98711, 98765}, true, {7, 6}, 2,
         logBlock(attendanceName, 0, 0) + logBlock(supplementName, 1, 1), "1.0|1.0|", 2},
        {"a question closed without a button counts as No",
         {98711, 98765}, true, {0, 6}, 2,
         logBlock(attendanceName, 0, 0) + logBlock(supplementName, 1, 1), "1.0|1.0|", 2},
        {"No to All writes nothing more, not even new rows", {98711, 98765}, true, {6, 2}, 2,
         logBlock(attendanceName, 1, 2) + logBlock(supplementName, 0, 0), "50.0|50.0|50.0|", 1},
        {"Yes to All asks once", {98711, 98765}, true, {1}, 1,
         logBlock(attendanceName, 1, 2) + logBlock(supplementName, 1, 1), "50.0|50.0|50.0|", 2},
        {"a new first row asks nothing and later rows are overwritten", {98765}, false, {}, 0,
         logBlock(attendanceName, 2, 1) + logBlock(supplementName, 2, 0), "50.0|50.0|50.0|", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty tables, since the rows, status rows and contact of the case
        // before would otherwise count as earlier ones. The sealed file can be shared because an
        // import leaves it unchanged.
        for (const char* table : {"ATT_SD", "CS_BA", "LEA_FORMS_STATUS", "ImportContactInfo"})
            exec(std::string("delete from ") + table);
        // The planted figure is 1 and the file's is 50, so the value found afterwards tells whose
        // row stands.
        for (int32_t id : c.workingDistricts)
            exec("insert into ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, ELEM_REGSCHL_KINDER) values (2004, 2, 98, " + std::to_string(id) +
                 ", 0, 1)");
        if (c.workingSupplement)
            exec("insert into CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ADA_TOT) values (2004, 2, 98, "
                 "98765, 9801001, 98, 98765, 1)");
        // Both members outlive an import. Answers left unused by one case would be given to the
        // next, and its questions would be added to the earlier ones.
        answers = c.answers;
        questions.clear();
        const auto outcome = import(sealed);
        ASSERT_TRUE(outcome.admitted) << outcome.refusal;
        // The count matters on its own: the fixture answers Yes once the queue is empty, so in the
        // last two cases a needless question would leave log and figures just as expected.
        EXPECT_EQ(questions.size(), c.questions);
        if (!questions.empty()) {
            EXPECT_EQ(questions.front(), "Record for " + attendanceName + " already exists, Overwrite?");
        }
        EXPECT_EQ(outcome.log, c.log);
        std::string kinder;
        for (const auto& row : working("select ELEM_REGSCHL_KINDER from ATT_SD order by SCHOOL_DISTRICT_ID"))
            kinder += row[0] + "|";
        EXPECT_EQ(kinder, c.kinder);
        EXPECT_EQ(count("CS_BA"), c.supplementRows);
        // A status row exactly for each LEA whose rows went ahead.
        const long statusRows = count("LEA_FORMS_STATUS where FORM_NO = 21");
        // rfind from position 0 tests whether the log starts with the skipped attendance block. If
        // it does, no district got a status row; otherwise all three did, new and overwritten
        // alike.
        EXPECT_EQ(statusRows, c.log.rfind(logBlock(attendanceName, 0, 0), 0) == 0 ? 0 : 3);
        EXPECT_EQ(count("ImportContactInfo"), 1) << "the contact comes whatever the answers";
    }
}

// A trigger lets two districts' rows in and stops the third, so the failure comes when part of the
// group is already written. The group must vanish as a whole, status rows included, while the next
// group goes in as usual.
TEST_F(ImportRunTest, AGroupTheDatabaseRefusesHalfWayIsRolledBackAndTheRunGoesOn) {
    for (int32_t id : {98711, 98722, 98765}) attendance(exporter, district(id), 50);
    supplement(exporter, charter(98765, 9801001), 98765, 7.5);
    exporter.certify("CS_BA", 50, charter(98765, 9801001));
    exporter.stamp("ATT_SD");
    exporter.stamp("CS_BA");
    const auto sealed = file("refused-half-way");
    exporter.seal(sealed);
    countyOfficeLogon();
    // In SQLite, raise(abort) undoes the failing statement but not the earlier ones of the
    // transaction. The rows of 98711 and 98722 would therefore stay if the import did not roll
    // back the group itself.
    rawSql("create trigger refuse_third before insert on ATT_SD when new.SCHOOL_DISTRICT_ID = "
           "98765 begin select raise(abort, 'district refused'); end");

    const auto outcome = import(sealed);
    ASSERT_TRUE(outcome.admitted) << outcome.refusal;
    // Cutting at the first count line leaves the heading and the failure line of the first group.
    // logBlock() cannot build this text, as with both counts zero it would write the skipped line
    // instead.
    EXPECT_EQ(outcome.log.substr(0, outcome.log.find("\tNumber")),
              "Import Group: School District Attendance\r\n\tImport failed, nothing of this group "
              "was imported: the database refused the change (district refused)\r\n");
    // The counts fall back to zero with the rollback, though two rows had been accepted before the
    // refusal. The search can only match the failed group's block, because the other one reports 1
    // copied.
    EXPECT_NE(outcome.log.find("\tNumber of Records Copied = 0\r\n\tNumber of Records Overwritten = 0"),
              std::string::npos);
    EXPECT_NE(outcome.log.find(logBlock("Basic Aid Supplement Charter School", 1, 0)), std::string::npos);
    EXPECT_EQ(count("ATT_SD"), 0) << "the first two districts' rows went with the third";
    EXPECT_EQ(count("LEA_FORMS_STATUS where FORM_NO = 21"), 0);
    EXPECT_EQ(count("LEA_FORMS_STATUS where FORM_NO = 50"), 1);
    EXPECT_EQ(count("CS_BA"), 1);
}

// The rows change their district on the way in, from 10980 to 98722, while school and district of
// residence stay. What depends on the district must follow: the status row is filed under the new
// one, and the keys must equal those computed from the rows as they now stand.
TEST_F(ImportRunTest, SupplementRowsUnderTheCountyOfficeComeHomeToTheFillingDistrict) {
    // North Larchmere (98722) fills in the supplement of its charter 9801004; the export ships
    // those rows under the county office's district id (10980).
    const Lea own = district(98722);
    // The school number is what remains the same in the file and in the working database; only the
    // district id differs from the one the rows come home to.
    const Lea shipped = charter(10980, 9801004);
    attendance(exporter, own, 50);
    supplement(exporter, shipped, 98733, 3.25);
    supplement(exporter, shipped, 98711, 2.5);
    exporter.certify("CS_BA", 50, shipped);
    exporter.stamp("ATT_SD");
    exporter.stamp("CS_BA");
    const auto sealed = file("filled-by-district");
    exporter.seal(sealed);
    const std::string before = bytesOf(sealed);
    // The district is held in three places, the logon's two fields and the program's context, and
    // all are moved to 98722 before the import. The user group stays that of a district, as set by
    // SetUp().
    logon.district = 98722;
    logon.logonDistrict = 98722;
    program().LogonDistrictID = 98722;

    const auto outcome = import(sealed);
    ASSERT_TRUE(outcome.admitted) << outcome.refusal;
    EXPECT_EQ(bytesOf(sealed), before);
    EXPECT_EQ(working("select SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_SCHOOL_DISTRICT_ID from CS_BA "
                      "order by RES_SCHOOL_DISTRICT_ID"),
              (rwtest::Rows{{"98722", "9801004", "98711"}, {"98722", "9801004", "98733"}}));
    // The order counts, because the certificate number is folded from the keys joined one after
    // the other. The file got the row for 98733 first, but by district of residence 98711 leads,
    // so keys[0] is the row for 98711.
    const rwtest::Rows keys =
        working("select CERT_KEY from CS_BA order by RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID");
    EXPECT_EQ(working("select CERTIFICATE_NUMBER, NUM_RECORD from LEA_FORMS_STATUS where FORM_NO = 50 "
                      "and SCHOOL_DISTRICT_ID = 98722 and SCHOOL_ID = 9801004"),
              (rwtest::Rows{{std::to_string(referenceCrc(keys[0][0] + keys[1][0])), "2"}}));
    // The keys stay what the district's own screen computes for the rows.
    auto rs = app::paramquery::readDetached(conn(), "select * from CS_BA order by RES_SCHOOL_DISTRICT_ID");
    // The same function that the status code offers for a form's rows computes the keys anew in
    // this recordset. Finding the imported keys again shows that the district would see its
    // certified figures as unchanged.
    app::SetCertKeysInRs("CS_BA", rs, false);
    rs->MoveFirst();
    EXPECT_EQ(vb::CStr(rs->Value("CERT_KEY")), keys[0][0]);
    rs->MoveNext();
    EXPECT_EQ(vb::CStr(rs->Value("CERT_KEY")), keys[1][0]);
    // A status row left under the county office's id would describe rows that are no longer there.
    EXPECT_EQ(count("LEA_FORMS_STATUS where SCHOOL_DISTRICT_ID = 10980"), 0);
}

// One form here spans two tables: a main row in AttCsBgCoe and two rows by district of residence
// in AttCsBgCoeAda. They make one group with one log entry and one status row, which counts 1 + 2
// = 3 records.
TEST_F(ImportRunTest, AMultiTableGroupFoldsItsTablesAndCountsItsCompanionRows) {
    const Lea coeCharter = charter(10980, 9801003);
    exporter.exec("insert into AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                  "SCHOOL_ID, KindergartenElementary) values (2004, 2, 98, 10980, 9801003, 12.5)");
    for (int32_t res : {98711, 98765})
        exporter.exec("insert into AttCsBgCoeAda (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                      "SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, "
                      "KindergartenElementary) values (2004, 2, 98, 10980, 9801003, 98, " +
                      std::to_string(res) + ", 4)");
    // The form is certified once, under its main table, while both tables are stamped, since each
    // holds rows with keys of their own.
    exporter.certify("AttCsBgCoe", 49, coeCharter);
    exporter.stamp("AttCsBgCoe");
    exporter.stamp("AttCsBgCoeAda");
    const auto sealed = file("county-charter");
    exporter.seal(sealed);
    countyOfficeLogon();
    // The Annual row of the same form and school, counting records: no longer checked after a
    // second-period import.
    exec("insert into LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, FORM_NO, NUM_RECORD, LAST_EDIT_CHECK_DATE) values (2004, 3, 98, 10980, "
         "9801003, 49, 1, '2005-01-01 08:00:00')");

    const auto outcome = import(sealed);
    ASSERT_TRUE(outcome.admitted) << outcome.refusal;
    EXPECT_EQ(outcome.log, logBlock("County Office Charter School Block Grant Attendance", 3, 0));
    EXPECT_EQ(working("select * from AttCsBgCoe"), rwtest::query(exporter.path(), "select * from AttCsBgCoe"));
    const std::string mainKey = working("select CERT_KEY from AttCsBgCoe")[0][0];
    const rwtest::Rows ada = working("select CERT_KEY from AttCsBgCoeAda order by RES_SCHOOL_DISTRICT_ID");
    // The two keys are indexed below, so the test has to stop here if a companion row is absent.
    ASSERT_EQ(ada.size(), 2u);
    // The certificate number is folded in two steps. Each table's keys, joined in row order, give
    // one number per table; those numbers are then written in decimal, main table first, joined
    // without a separator and folded again. Swapping the tables or folding all three keys at once
    // would give another text to fold.
    const int32_t mainNumber = referenceCrc(mainKey);
    const int32_t adaNumber = referenceCrc(ada[0][0] + ada[1][0]);
    EXPECT_EQ(working("select CERTIFICATE_NUMBER, NUM_RECORD from LEA_FORMS_STATUS where "
                      "FORM_NO = 49 and PERIOD_ID = 2"),
              (rwtest::Rows{{std::to_string(referenceCrc(std::to_string(mainNumber) +
                                                         std::to_string(adaNumber))),
                             "3"}}));
    EXPECT_EQ(working("select LAST_EDIT_CHECK_DATE from LEA_FORMS_STATUS where PERIOD_ID = 3")[0][0],
              "<null>");
}

// Which edit check result stands after an import depends on the kind of form and on the rows
// already there. A kind-3 form takes the file's result even over an earlier row; a kind-2 form
// does so only when the LEA had no rows, because a merged set is not what the file's check had
// looked at.
TEST_F(ImportRunTest, StatusRowsTakeOverTheFilesEditCheckByKindAndEarlierRows) {
    struct Case {
        const char* name;
        const char* group;
        int32_t formNo;
        bool workingRowBefore;
        const char* checked;  // LAST_EDIT_CHECK_DATE afterwards
        const char* errors;   // NUM_ERROR, NUM_WARNING afterwards
    };
    const Case cases[] = {
        {"a kind-3 form takes the file's result over", "ATT_SD", 21, true, "2005-01-05 10:30:00",
         "0|0|"},
        {"a kind-2 form new to the LEA takes it over", "CS_BA", 50, false, "2005-01-05 10:30:00",
         "0|0|"},
        {"a kind-2 form merged into earlier rows is not checked", "CS_BA", 50, true, "<null>",
         "3|4|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh exporting database per case keeps the rows of one case out of the next one's
        // file.
        ExportingDatabase x;
        const bool supplementForm = c.formNo == 50;
        const Lea lea = supplementForm ? charter(98765, 9801001) : district(98765);
        if (supplementForm) {
            supplement(x, lea, 98711, 4);
            // The attendance branch needs no such call, as attendance() has already certified its
            // form.
            x.certify("CS_BA", 50, lea);
            x.stamp("CS_BA");
        } else {
            attendance(x, lea, 9);
            x.stamp("ATT_SD");
        }
        // The position of the case in the array goes into the name, giving kind-0, kind-1 and
        // kind-2, so no case seals onto the file of another.
        const auto sealed = file(std::string("kind-") + std::to_string(&c - cases));
        x.seal(sealed);
        for (const char* table : {"ATT_SD", "CS_BA", "LEA_FORMS_STATUS"})
            exec(std::string("delete from ") + table);
        // The earlier supplement row is for residence district 98722 and the file's is for 98711,
        // so the two stand side by side and NUM_RECORD becomes 2. The earlier attendance row has
        // the same key as the file's and is replaced, which leaves 1.
        if (c.workingRowBefore) {
            exec(supplementForm
                     ? "insert into CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                       "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID) values (2004, 2, 98, "
                       "98765, 9801001, 98, 98722)"
                     : "insert into ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                       "SCHOOL_ID) values (2004, 2, 98, 98765, 0)");
        }
        // This status row is planted in every case, also where no figures were planted: a form
        // counts as new to the LEA by its figures, not by its status row. The values 3, 4 and
        // 2004-12-01 differ from the file's, so a result of 0 and 0 must come from the file and 3
        // and 4 from here.
        exec("insert into LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
             "SCHOOL_ID, FORM_NO, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE) values (2004, 2, "
             "98, 98765, " + std::to_string(lea.school) + ", " + std::to_string(c.formNo) +
             ", 3, 4, '2004-12-01 00:00:00')");
        const auto outcome = import(sealed);
        ASSERT_TRUE(outcome.admitted) << outcome.refusal;
        const rwtest::Rows status = working(
            "select LAST_EDIT_CHECK_DATE, NUM_ERROR, NUM_WARNING, NUM_RECORD from LEA_FORMS_STATUS "
            "where FORM_NO = " + std::to_string(c.formNo));
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(status[0][0], c.checked);
        EXPECT_EQ(status[0][1] + "|" + status[0][2] + "|", c.errors);
        EXPECT_EQ(status[0][3], c.workingRowBefore && supplementForm ? "2" : "1")
            << "the rows that stand after the merge";
    }
}

// Two groups with matching rules of their own. The first is certified for the district with school
// 0, yet its rows lie under two schools and both must arrive. In the second, grade F is matched by
// LEA and grade although the remaining key columns differ.
TEST_F(ImportRunTest, DistrictWideGroupsTakeEverySchoolAndAGradeFRowMeetsTheLeasGradeFRow) {
    for (int32_t school : {9802004, 9802005})
        exporter.exec("insert into BRL_SD_NSES_ADA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                      "SCHOOL_DISTRICT_ID, SCHOOL_ID, NumberOfTeacher) values (2004, 2, 98, 98765, " +
                      std::to_string(school) + ", 2)");
    exporter.certify("BRL_SD_NSES_ADA", 111, district(98765));
    exporter.exec("insert into BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                  "SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, FRACTION_IN_SESSION) values "
                  "(2004, 2, 98, 98765, 0, 'F', 0, 25, 3)");
    exporter.certify("BRL_SD_CSP_NEW", 24, district(98765));
    exporter.stamp("BRL_SD_NSES_ADA");
    exporter.stamp("BRL_SD_CSP_NEW");
    const auto sealed = file("district-wide");
    exporter.seal(sealed);
    // Class size 10 and fraction 2 differ from the file's 25 and 3. Matched on the full key, the
    // file's row would be new and two grade-F rows would stand; the single row read back below
    // shows that it replaced this one.
    exec("insert into BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, FRACTION_IN_SESSION) values "
         "(2004, 2, 98, 98765, 0, 'F', 0, 10, 2)");

    const auto outcome = import(sealed);
    ASSERT_TRUE(outcome.admitted) << outcome.refusal;
    // Only the group with an earlier row asks. No answer was queued, so the fixture says Yes and
    // the overwrite goes ahead.
    EXPECT_EQ(questions, (std::vector<std::string>{
                             "Record for Class Size Penalties already exists, Overwrite?"}));
    EXPECT_EQ(working("select AVG_CLASS_ENROLL_SIZE, FRACTION_IN_SESSION from BRL_SD_CSP_NEW"),
              (rwtest::Rows{{"25.0", "3.0"}}))
        << "the earlier grade-F row is overwritten, its further key columns too";
    EXPECT_EQ(working("select SCHOOL_ID from BRL_SD_NSES_ADA order by SCHOOL_ID"),
              (rwtest::Rows{{"9802004"}, {"9802005"}}));
    // The one status row of the district counts the rows of both its schools.
    EXPECT_EQ(working("select NUM_RECORD from LEA_FORMS_STATUS where FORM_NO = 111")[0][0], "2");
}

// Forms 43 and 45 share the code ATT_CS_BG_U: the log names the one the file's status row holds.
TEST_F(ImportRunTest, TheLogNamesTheFormThatTheFilesStatusRowHolds) {
    struct Case {
        int32_t formNo;
        const char* name;
    };
    const Case cases[] = {
        {45, "Charter School Block Grant Attendance"},
        {43, "Charter School Block Grant Attendance - Elementary/High School"},
    };
    const Lea school = charter(98765, 9801001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formNo);
        ExportingDatabase x;
        // The form number stands in the data row as well as in the status row certified next, and
        // both take it from the same case, so the file is consistent in itself.
        x.exec("insert into ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
               "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO, Kinder1) values "
               "(2004, 2, 98, 98765, 9801001, 98, 98765, 1, " + std::to_string(c.formNo) + ", 20)");
        x.certify("ATT_CS_BG_U", c.formNo, school);
        x.stamp("ATT_CS_BG_U");
        const auto sealed = file("block-grant-" + std::to_string(c.formNo));
        x.seal(sealed);
        // Removes the row of the case before, or one that was there from the start, for this
        // charter. The import then finds nothing to overwrite, asks nothing and logs 1 copied and
        // 0 overwritten.
        exec("delete from ATT_CS_BG_U where FISCAL_YEAR = 2004 and PERIOD_ID = 2 and COUNTY_ID = 98 "
             "and SCHOOL_DISTRICT_ID = 98765 and SCHOOL_ID = 9801001");
        const auto outcome = import(sealed);
        ASSERT_TRUE(outcome.admitted) << outcome.refusal;
        EXPECT_EQ(outcome.log, logBlock(c.name, 1, 0));
        // Asking for both form numbers and expecting one row shows also that no status row was
        // made for the other form sharing the code.
        EXPECT_EQ(working("select FORM_NO from LEA_FORMS_STATUS where FISCAL_YEAR = 2004 and "
                          "PERIOD_ID = 2 and COUNTY_ID = 98 and SCHOOL_DISTRICT_ID = 98765 and "
                          "SCHOOL_ID = 9801001 and FORM_NO in (43, 45)"),
                  (rwtest::Rows{{std::to_string(c.formNo)}}));
        // Without this, the status row of form 45 would still be there when the case of form 43
        // expects a single row.
        exec("delete from LEA_FORMS_STATUS where FISCAL_YEAR = 2004 and PERIOD_ID = 2 and "
             "COUNTY_ID = 98 and SCHOOL_DISTRICT_ID = 98765 and SCHOOL_ID = 9801001");
    }
}

// The signers' answers and the contact with its certified date come in with their LEA's figures:
// an LEA whose figures are all kept keeps its answers and contact, and a district whose funding
// model group is declined keeps its model. An LEA without figures in the file (the county office
// that certified the file) takes the file's. An LEA of which one group is taken and another kept
// takes the file's answers, and the log names the groups it kept.
TEST_F(ImportRunTest, AnswersAndContactsComeInWithTheirFiguresAndStayWithFiguresKept) {
    struct Signer {
        Lea lea;
        const char* type;
    };
    // The four signers stand for the four situations: 98711 has attendance only, 98765 has
    // attendance and a funding model, the charter has a supplement row, and 10980 has no figures
    // in the file. The expected strings below follow this order.
    const Signer signers[] = {{district(98711), "DISTRICT"},
                              {district(98765), "DISTRICT"},
                              {charter(98765, 9801001), "CHARTER"},
                              {district(10980), "COUNTY"}};
    for (int32_t id : {98711, 98765}) attendance(exporter, district(id), 50);
    exporter.exec("insert into COUNTYMODEL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                  "SCHOOL_ID, FundingModel) values (2004, 2, 98, 98765, 0, 2)");
    exporter.certify("COUNTYMODEL", 113, district(98765));
    supplement(exporter, charter(98765, 9801001), 98765, 7.5);
    exporter.certify("CS_BA", 50, charter(98765, 9801001));
    for (const char* table : {"ATT_SD", "COUNTYMODEL", "CS_BA"}) exporter.stamp(table);
    for (const Signer& s : signers) {
        exporter.answers(s.lea, s.type, -1);
        exporter.contact(s.lea, "Ada Exporter");
    }
    const auto sealed = file("answers-with-figures");
    exporter.seal(sealed);
    countyOfficeLogon();

    struct Case {
        const char* name;
        std::deque<int16_t> answers;  // to the attendance, then the funding model question
        const char* signers;  // per signer in the order above: "new" (the file's) or "kept"
        const char* model;    // FundingModel of 98765 afterwards
        const char* kept;     // the log's line of 98765 after the walk, "" for none
    };
    const char* keptLine =
        "Larchmere Unified School District: certification answers and contact details taken from "
        "this file; figures kept from the earlier file: ";
    // These strings need names of their own: a Case holds only the pointer from c_str(), which
    // stays valid as long as the string lives.
    const std::string attendanceKept = std::string(keptLine) + "School District Attendance\r\n";
    const std::string modelKept = std::string(keptLine) + "County Small School Funding Model\r\n";
    // Take the answers 6 and 7. The attendance of 98711 and 98765 is written, but the model of
    // 98765 is not; one group taken is enough for 98765 to get the file's answers, and the log
    // names the model as kept. With 7 and 6, 98711 has nothing taken and keeps its own, without a
    // log line, as it is not of both kinds.
    const Case cases[] = {
        {"Yes to both", {6, 6}, "new|new|new|new|", "2", ""},
        {"No to both: the districts keep theirs", {7, 7}, "kept|kept|new|new|", "1", ""},
        {"No to All: every LEA with figures keeps its own", {2}, "kept|kept|kept|new|", "1", ""},
        {"Yes to the attendance, No to the model: 98765 takes the file's answers",
         {6, 7},
         "new|new|new|new|",
         "1",
         modelKept.c_str()},
        {"No to the attendance, Yes to the model: 98765 takes the file's answers",
         {7, 6},
         "kept|new|new|new|",
         "2",
         attendanceKept.c_str()},
    };
    const std::string lea98 = " where FISCAL_YEAR = 2004 and PERIOD_ID = 2 and COUNTY_ID = 98";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CS_BA is emptied and gets no earlier row afterwards, so the charter's group never asks
        // and two answers suffice. Its row is written in every case but No to All, the only one
        // that expects the charter to keep its answers.
        for (const char* table : {"ATT_SD", "COUNTYMODEL", "CS_BA", "LEA_FORMS_STATUS",
                                  "VemoLeaNotes", "ImportContactInfo"})
            exec(std::string("delete from ") + table + lea98);
        for (int32_t id : {98711, 98765})
            exec("insert into ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, ELEM_REGSCHL_KINDER) values (2004, 2, 98, " + std::to_string(id) +
                 ", 0, 1)");
        exec("insert into COUNTYMODEL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
             "SCHOOL_ID, FundingModel) values (2004, 2, 98, 98765, 0, 1)");
        // Every signer gets earlier answers and an earlier contact that differ from the file's:
        // Qn1 is 0 against -1, and the contact is Bo Before against Ada Exporter. The rows must
        // exist for each, as the loop after the import reads the first row without checking for
        // one.
        for (const Signer& s : signers) {
            const std::string key = std::to_string(s.lea.district) + ", " + std::to_string(s.lea.school);
            exec("insert into VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, TYPE, Qn1) values (2004, 2, 98, " + key + ", '" + s.type + "', 0)");
            exec("insert into ImportContactInfo (FISCAL_YEAR, PERIOD_ID, county_id, "
                 "school_district_id, school_id, CONTACT, CERTIFIED_DATE) values (2004, 2, 98, " +
                 key + ", 'Bo Before', '2004-12-01 00:00:00')");
        }
        answers = c.answers;
        const auto outcome = import(sealed);
        ASSERT_TRUE(outcome.admitted) << outcome.refusal;
        std::string got;
        for (const Signer& s : signers) {
            const std::string lea = lea98 + " and SCHOOL_DISTRICT_ID = " +
                                    std::to_string(s.lea.district) +
                                    " and SCHOOL_ID = " + std::to_string(s.lea.school);
            const std::string qn1 =
                working("select Qn1 from VemoLeaNotes" + lea + " and TYPE = '" + s.type + "'")[0][0];
            const std::string contact = working("select CONTACT from ImportContactInfo" + lea)[0][0];
            // Answers and contact have to come from the same side. A mixture, such as new answers
            // beside the old contact, is neither "new" nor "kept" and puts both values into the
            // text, so a failure shows what was found.
            got += qn1 == "-1" && contact == "Ada Exporter" ? "new|"
                   : qn1 == "0" && contact == "Bo Before"   ? "kept|"
                                                            : qn1 + "/" + contact + "|";
        }
        EXPECT_EQ(got, c.signers);
        EXPECT_EQ(working("select FundingModel from COUNTYMODEL" + lea98 +
                          " and SCHOOL_DISTRICT_ID = 98765 and SCHOOL_ID = 0")[0][0],
                  c.model);
        // The line comes once, after the last group's block, and only for an LEA of both kinds.
        const size_t walked = outcome.log.rfind("\r\n\r\n");
        // Adding 4 to npos would wrap round to 3 and compare a meaningless piece of the log. The
        // blank line found is the end of the last group's block, since the line about kept figures
        // ends with a single line break; with no such line the rest is empty.
        ASSERT_NE(walked, std::string::npos) << outcome.log;
        EXPECT_EQ(outcome.log.substr(walked + 4), c.kept) << outcome.log;
    }
}

}  // namespace
}  // namespace importtest
