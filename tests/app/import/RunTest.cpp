// The import run over files made with the export's sealing: what arrives in the working
// database, the status rows and their certificate numbers, the overwrite answers, and a group
// that the database refuses half way.
#include <gtest/gtest.h>

#include "ImportFixture.h"

namespace importtest {
namespace {

// A district's attendance row and its certified status row.
void attendance(const ExportingDatabase& x, const Lea& lea, double kinder) {
    x.exec("insert into ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
           "ELEM_REGSCHL_KINDER, HIGH_REGSCHL_KINDER) values (" +
           std::to_string(lea.year) + ", " + std::to_string(lea.period) + ", " +
           std::to_string(lea.county) + ", " + std::to_string(lea.district) + ", " +
           std::to_string(lea.school) + ", " + std::to_string(kinder) + ", 1.25)");
    x.certify("ATT_SD", 21, lea);
}

class ImportRunTest : public ImportTest {};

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
    const std::string before = bytesOf(sealed);

    const auto outcome = import(sealed);
    ASSERT_TRUE(outcome.admitted) << outcome.refusal;
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(outcome.log, logBlock("School District Attendance", 1, 0));
    EXPECT_EQ(bytesOf(sealed), before) << "the chosen file is only read";

    EXPECT_EQ(working("select * from ATT_SD"), rwtest::query(exporter.path(), "select * from ATT_SD"));
    const std::string key = working("select CERT_KEY from ATT_SD")[0][0];
    const rwtest::Rows status = working(
        "select CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_MODIFIED_DATE, "
        "LAST_EDIT_CHECK_DATE, LAST_IMPORT_DATE from LEA_FORMS_STATUS where FORM_NO = 21");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0], (std::vector<std::string>{
                             std::to_string(referenceCrc(key)), "1", "0", "0",
                             "2005-01-05 10:00:00", "2005-01-05 10:30:00", "2005-03-11 00:00:00"}))
        << "the number is folded from the row that stands, not taken from the file (12345)";
    EXPECT_EQ(working("select FORM_NOTE from VEMO_FORM_NOTES")[0][0], "Counted twice, see letter");
    EXPECT_EQ(working("select TYPE, Qn1, Qn1Comments from VemoLeaNotes"),
              (rwtest::Rows{{"DISTRICT", "-1", "It's certified"}}));
    EXPECT_EQ(working("select CONTACT, PHONE from ImportContactInfo"),
              (rwtest::Rows{{"Ada Exporter", "(555)123-4567 * "}}));
    EXPECT_EQ(working("select FORM_NO, LAST_EDIT_CHECK_DATE from LEA_FORMS_STATUS where FORM_NO in "
                      "(95, 110) order by FORM_NO"),
              (rwtest::Rows{{"95", "2005-01-01 08:00:00"}, {"110", "<null>"}}))
        << "the dependent form counting records is no longer checked";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace importtest
