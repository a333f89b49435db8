// The heading the print engine writes on an entry report for a charter school: the title block
// by report and funding type, the school part of the CDS code and district line, the district
// id of the basic aid charter report, its orientation, and the labels written again from the
// entry row when the status row cannot be read.

#include "PrintFixture.h"
#include "app/print/modMain.h"

namespace printtest {
namespace {

class EntryHeader : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        for (const char* table : {"CS_BA", "GATE"}) {
            if (rows(std::string("select name from sqlite_master where name = '") + table +
                     "' collate nocase")
                    .empty()) {
                sql(std::string("CREATE TABLE ") + table +
                    " (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, SCHOOL_DISTRICT_ID "
                    "LONG, SCHOOL_ID LONG, GateParticipation LONG)");
            }
        }
        sql("INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID) VALUES (2004, 2, 98, 98722, 9801004)");
        sql("INSERT INTO GATE (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, GateParticipation) VALUES (2004, 2, 98, 98765, 9801001, 1)");
        for (const char* school : {"98722, 9801004", "98765, 9801001"}) {
            sql(std::string("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                            "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, "
                            "NUM_RECORD) VALUES (2004, 2, 98, ") +
                school + ", 21, 700716, 1)");
        }
        writeFrameLayout("rptCS_BA");
        writeFrameLayout("rptGATE");
    }

    // Prints the form for the charter school and reads the heading of the preview.
    struct Heading {
        std::string formName, districtName, districtId, schoolId, certKey;
        int orientation = 0;
    };
    Heading print(const char* form, int32_t district, int32_t school) {
        for (app::clsGlobalParam* r : {&app::globalParam(), &gp}) {
            r->formname = form;
            r->DistrictID = district;
            r->SchoolId = school;
            r->FormDisplayName = "Charter Screen";
            r->FormDisplayTitle = "Charter Screen Title";
        }
        Heading h;
        presenter.answerModal([&h](forms::Form& form) {
            auto* preview = dynamic_cast<report::PreviewWindow*>(&form);
            ASSERT_NE(preview, nullptr);
            report::Section& header = preview->report().Sections("Section1");
            auto caption = [&](const char* name) {
                return header.Controls(name).Caption().toStdString();
            };
            h = {caption("lblFormName"),   caption("lblDistrictName"),
                 caption("lblDistrictID"), caption("lblSchoolID"),
                 caption("lblCertKey"),    preview->report().Orientation()};
            form.Hide();
        });
        std::string table = form;
        app::mPrintForm(gp, table, false);
        return h;
    }
};

TEST_F(EntryHeader, ACharterSchoolIsNamedWithItsFundingTypeAndCdsCode) {
    // The basic aid charter report: display name above the title, the county office's district
    // id (a charter of the county is filled in by its district), landscape.
    Heading h = print("CS_BA", 98722, 9801004);
    EXPECT_EQ(h.formName,
              "Charter Screen\r\nCharter Screen Title\r\n Direct Funded Charter School -- No");
    EXPECT_EQ(h.districtId, "10980");
    EXPECT_EQ(h.schoolId, "9801004  0904");
    EXPECT_EQ(h.districtName,
              "District: North Larchmere Union High School District : Harborview Charter High "
              "School");
    EXPECT_EQ(h.certKey, "Certificate Number: 000AB12C");
    EXPECT_EQ(h.orientation, report::rptOrientLandscape);

    // Another report: the title alone above the funding line; the school's own district; portrait.
    h = print("GATE", 98765, 9801001);
    EXPECT_EQ(h.formName, "Charter Screen Title\r\n Direct Funded Charter School -- Yes");
    EXPECT_EQ(h.districtId, "98765");
    EXPECT_EQ(h.schoolId, "9801001  0901");
    EXPECT_EQ(h.orientation, report::rptOrientPortrait);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EntryHeader, WithoutItsStatusRowTheLabelsComeFromTheEntryRowAndThePrintGoesOn) {
    sql("ALTER TABLE LEA_FORMS_STATUS RENAME TO LEA_FORMS_STATUS_AWAY");
    const Heading h = print("GATE", 98765, 9801001);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(h.certKey, "");  // as designed: the entry row holds no certificate number
    EXPECT_EQ(h.districtId, "98765");
    EXPECT_EQ(h.schoolId, "9801001  0901");
    EXPECT_EQ(h.districtName,
              "District: Larchmere Unified School District : Sycamore Ridge Charter Academy");
}

}  // namespace
}  // namespace printtest
