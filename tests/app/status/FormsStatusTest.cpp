// Status rows of LEA_FORMS_STATUS through save, check, delete and reset, the per-district forms,
// the county model form, a refused write, and the catalogue look-up.
#include <gtest/gtest.h>

#include "StatusFixture.h"
#include "app/status/FormOpenClose.h"
#include "app/status/FormsStatus.h"
#include "vb/Conversion.h"
#include "vb/Date.h"

using namespace app;

namespace rwtest {
namespace {

class FormsStatus : public StatusTest {
  protected:
    void SetUp() override {
        StatusTest::SetUp();
        gp = leaRecord(21);
        exec("DELETE FROM LEA_FORMS_STATUS");
    }

    std::string key(int form, int school = 0, int district = 98765) {
        return "LEA_FORMS_STATUS where FISCAL_YEAR = 2004 and PERIOD_ID = 2 and COUNTY_ID = 98 "
               "and SCHOOL_DISTRICT_ID = " +
               std::to_string(district) + " and SCHOOL_ID = " + std::to_string(school) +
               " and FORM_NO = " + std::to_string(form);
    }
    vb::Variant column(const std::string& name, int form = 21, int school = 0) {
        return value("select " + name + " from " + key(form, school));
    }
    void placeholder(int form, int district) {
        exec(
            "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FORM_NO, PY_FORMS_CORRECTED, PY_REASON_CODE) VALUES (2004, 2, 98, " +
            std::to_string(district) + ", 0, " + std::to_string(form) + ", 'No', 0)");
    }

    clsGlobalParam gp;
    const vb::Date d1 = vb::Date::fromParts(2004, 10, 1, 9, 0, 0);
    const vb::Date d2 = vb::Date::fromParts(2004, 10, 2, 9, 0, 0);
    const vb::Date d3 = vb::Date::fromParts(2004, 10, 3, 9, 0, 0);
};

TEST_F(FormsStatus, SaveCheckSaveDeleteAndReset) {
    placeholder(22, 98711);  // another LEA's and form's placeholder
    placeholder(21, 98765);  // this form's own placeholder is filled, not purged

    // Save: the row gets the status, no edit-check date, no correction.
    gp.CertKey = -5;
    gp.NumRecord = 1;
    gp.LastModifiedDate = d1;
    ASSERT_TRUE(UpdateCOEFormsStatus(gp, false));
    EXPECT_EQ(vb::CLng(column("CERTIFICATE_NUMBER")), -5);
    EXPECT_EQ(vb::CLng(column("NUM_RECORD")), 1);
    EXPECT_TRUE(column("LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_EQ(vb::CLng(column("PY_REASON_CODE")), 0);
    EXPECT_EQ(vb::CStr(column("PY_FORMS_CORRECTED")), "No");
    EXPECT_EQ(count(key(22, 0, 98711)), 0);  // purged

    // Check/Save: both dates are the same instant and the counts are the check's.
    gp.NumError = 0;
    gp.NumWarning = 2;
    gp.LastModifiedDate = gp.EditCheckDate = d2;
    ASSERT_TRUE(UpdateCOEFormsStatus(gp, true));
    EXPECT_EQ(vb::CDate(column("LAST_EDIT_CHECK_DATE")), d2);
    EXPECT_EQ(vb::CDate(column("LAST_MODIFIED_DATE")), d2);
    EXPECT_EQ(vb::CLng(column("NUM_WARNING")), 2);

    // A later save leaves the check older than the change.
    gp.LastModifiedDate = d3;
    ASSERT_TRUE(UpdateCOEFormsStatus(gp, false));
    EXPECT_EQ(vb::CDate(column("LAST_EDIT_CHECK_DATE")), d2);
    EXPECT_EQ(vb::CDate(column("LAST_MODIFIED_DATE")), d3);
    EXPECT_EQ(count(key(21)), 1);

    // Deleting one record of several: number, count and date; the check columns stay.
    gp.CertKey = 77;
    gp.NumRecord = 3;
    gp.LastModifiedDate = d1;
    ASSERT_TRUE(UpdateSetCOEFormsStatus(gp, false));
    EXPECT_EQ(vb::CLng(column("CERTIFICATE_NUMBER")), 77);
    EXPECT_EQ(vb::CDate(column("LAST_MODIFIED_DATE")), d1);
    EXPECT_EQ(vb::CLng(column("NUM_WARNING")), 2);

    // Reset: only this row, everything but the key cleared.
    placeholder(25, 98765);
    exec(
        "UPDATE LEA_FORMS_STATUS SET PY_FORMS_CORRECTED = 'Yes', PY_REASON_CODE = 3, "
        "PY_CORRECTION_NOTE = 'n', LAST_EXPORT_DATE = '2004-10-05 00:00:00' WHERE FORM_NO = 21");
    exec("UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = 9 WHERE FORM_NO = 25");
    ASSERT_TRUE(UpdateSetCOEFormsStatus(gp, true));
    for (const char* c :
         {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING", "LAST_MODIFIED_DATE",
          "LAST_EDIT_CHECK_DATE", "LAST_EXPORT_DATE", "LAST_IMPORT_DATE", "PY_CORRECTION_NOTE"}) {
        EXPECT_TRUE(column(c).isNull()) << c;
    }
    EXPECT_EQ(vb::CLng(column("PY_REASON_CODE")), 0);
    EXPECT_EQ(vb::CStr(column("PY_FORMS_CORRECTED")), "No");
    EXPECT_EQ(vb::CLng(column("CERTIFICATE_NUMBER", 25)), 9);

    // A key without a row stays without one.
    gp.FormNo = 41;
    ASSERT_TRUE(UpdateSetCOEFormsStatus(gp, false));
    EXPECT_EQ(count(key(41)), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Forms 110 to 112 keep the district's row whatever school the record names.
TEST_F(FormsStatus, PerDistrictFormsUseSchoolZero) {
    gp.FormNo = 110;
    gp.SchoolId = 9801001;
    gp.CertKey = 1;
    gp.LastModifiedDate = d1;
    ASSERT_TRUE(UpdateCOEFormsStatus(gp, false));
    ASSERT_TRUE(UpdateCOEFormsStatus(gp, false));
    EXPECT_EQ(count(key(110, 0)), 1);
    EXPECT_EQ(count(key(110, 9801001)), 0);
    gp.FormNo = 111;  // the closing path's new row too
    ASSERT_TRUE(UpdateFormStatus(gp));
    EXPECT_EQ(count(key(111, 0)), 1);
}

// The county model form keeps one row per district with model rows, each with its own count.
TEST_F(FormsStatus, CountyModelFormHasOneRowPerDistrict) {
    for (const char* row : {"98765, 1", "98765, 2", "98711, 1", "98722, 1"})
        exec(std::string("INSERT INTO COUNTYMODEL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                         "SCHOOL_DISTRICT_ID, SCHOOL_ID, CERT_KEY) VALUES (2004, 2, 98, ") +
             row + ", 0)");
    placeholder(113, 98733);  // a district without model rows any more
    exec("UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = 1");
    gp.FormNo = 113;
    gp.CertKey = 4242;
    gp.LastModifiedDate = d1;
    ASSERT_TRUE(UpdateCOEFormsStatus(gp, false));
    EXPECT_EQ(count("LEA_FORMS_STATUS where FORM_NO = 113"), 3);
    const std::pair<int, int> counts[] = {{98765, 2}, {98711, 1}, {98722, 1}};
    for (const auto& [district, n] : counts) {
        EXPECT_EQ(vb::CLng(value("select NUM_RECORD from " + key(113, 0, district))), n)
            << district;
        EXPECT_EQ(vb::CLng(value("select CERTIFICATE_NUMBER from " + key(113, 0, district))), 4242);
    }

    exec("DELETE FROM COUNTYMODEL");
    ASSERT_TRUE(UpdateCOEFormsStatus(gp, false));
    EXPECT_EQ(count("LEA_FORMS_STATUS where FORM_NO = 113"), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A write the database refuses is reported, keeps nothing and purges nothing.
TEST_F(FormsStatus, RefusedWriteStopsTheStatusStep) {
    placeholder(22, 98711);
    rawSql(
        "CREATE TRIGGER refuse BEFORE INSERT ON LEA_FORMS_STATUS BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    gp.CertKey = 3;
    gp.LastModifiedDate = d1;
    EXPECT_FALSE(UpdateCOEFormsStatus(gp, false));
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(count(key(21)), 0);
    EXPECT_EQ(count(key(22, 0, 98711)), 1);
}

TEST_F(FormsStatus, CatalogueNumberOfAFormCode) {
    EXPECT_EQ(getFormDetails("att_sd"), 21);
    EXPECT_EQ(getFormDetails("ATT_SD"), 21);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(getFormDetails("o'brien' or 1=1 --"), 0);  // looked up literally: no such form
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace rwtest
