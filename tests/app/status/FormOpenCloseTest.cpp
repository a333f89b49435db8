// The second status path: loading a status row on opening, the class size penalties screen's
// closing status, and the clean-up when it closes without rows.
#include <gtest/gtest.h>

#include "StatusFixture.h"
#include "app/status/CertKeys.h"
#include "app/status/FormOpenClose.h"
#include "app/status/MainWindowLink.h"
#include "app/status/clsMyCRC32.h"
#include "vb/Conversion.h"
#include "vb/Date.h"

using namespace app;

namespace rwtest {
namespace {

// The main window as the status routines see it: every request is recorded.
struct FakeMain : MainWindowLink {
    FakeMain() : previous(setMainWindowLink(this)) {}
    ~FakeMain() override { setMainWindowLink(previous); }
    void setWindowEnabled(bool on) override { calls.push_back(on ? "enable" : "disable"); }
    void setMenuVisible(const std::string& n, bool on) override {
        calls.push_back((on ? "show " : "hide ") + n);
    }
    bool menuChecked(const std::string& n) override { return checked == n; }
    void setSelectionButtonVisible(int i, bool on) override {
        calls.push_back((on ? "show button " : "hide button ") + std::to_string(i));
    }
    void setSelectionButtonEnabled(int i, bool on) override {
        calls.push_back((on ? "enable button " : "disable button ") + std::to_string(i));
    }
    void setFormsGridEnabled(bool on) override {
        calls.push_back(on ? "enable grid" : "disable grid");
    }
    void RefreshLEAs() override { calls.push_back("RefreshLEAs"); }
    void refreshFormsByNumber(int32_t n) override { calls.push_back("forms " + std::to_string(n)); }
    void refreshForms(const std::string& c) override { calls.push_back("category " + c); }
    void refresh_dgForms() override { calls.push_back("refresh_dgForms"); }
    vb::Variant leaGridSchoolId() override { return vb::Variant("0"); }
    void restoreLeaGridRow() override { calls.push_back("restore row"); }

    MainWindowLink* previous;
    std::vector<std::string> calls;
    std::string checked;
};

class FormOpenClose : public StatusTest {
  protected:
    void SetUp() override {
        StatusTest::SetUp();
        gp = leaRecord(24, "BRL_SD_CSP_NEW");
        gp.LogonUserGroup = 2;
        gp.UserGroup = 3;
        exec("DELETE FROM LEA_FORMS_STATUS");
        // A small table of its own in place of the class size lines.
        exec("DROP TABLE IF EXISTS BRL_SD_CSP_NEW");
        exec(
            "CREATE TABLE BRL_SD_CSP_NEW (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
            "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, LINE LONG, AMOUNT DOUBLE, CERT_KEY LONG, "
            "PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
            "LINE))");
    }
    std::string key(int form = 24) {
        return "LEA_FORMS_STATUS where FISCAL_YEAR = 2004 and PERIOD_ID = 2 and COUNTY_ID = 98 and "
               "SCHOOL_DISTRICT_ID = 98765 and SCHOOL_ID = 0 and FORM_NO = " +
               std::to_string(form);
    }
    vb::Variant column(const std::string& name) {
        return value("select " + name + " from " + key());
    }

    clsGlobalParam gp;
    FakeMain main;
};

TEST_F(FormOpenClose, OpeningLoadsTheStatusRow) {
    gp.NumRecord = 9;
    gp.LastModifiedDate = vb::Date::fromParts(2004, 1, 1);
    OnFormOpen(gp);  // no row: zeros and zero dates
    EXPECT_EQ(gp.NumRecord, 0);
    EXPECT_EQ(gp.LastModifiedDate.serial, 0.0);

    exec(
        "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, FORM_NO, NUM_ERROR, LAST_EDIT_CHECK_DATE) VALUES (2004, 2, 98, 98765, 0, 24, "
        "4, '2004-10-02 08:30:00')");
    OnFormOpen(gp);
    EXPECT_EQ(gp.NumRecord, 0);  // Null
    EXPECT_EQ(gp.NumError, 4);
    EXPECT_EQ(gp.EditCheckDate, vb::Date::fromParts(2004, 10, 2, 8, 30, 0));
    EXPECT_EQ(gp.LastModifiedDate.serial, 0.0);
    EXPECT_EQ(main.calls, (std::vector<std::string>{"disable", "disable"}));

    main.calls.clear();
    appState().CurrentFormCaption = "frmMain";
    OnFormOpen(gp);
    EXPECT_EQ(main.calls,
              (std::vector<std::string>{"hide mnuLEA_SD_Revenue", "hide mnuLEA_COE_Auditor",
                                        "hide mnuLEA_COE", "hide button 2", "hide button 3",
                                        "disable grid", "disable button 0", "disable button 1",
                                        "disable button 2", "disable button 3", "enable"}));
}

// Closing the class size penalties screen stamps its district's rows, stores the number and
// refreshes the main window's list by the form's category.
TEST_F(FormOpenClose, ClosingStampsTheRowsAndWritesTheStatus) {
    exec("INSERT INTO BRL_SD_CSP_NEW VALUES (2004, 2, 98, 98765, 0, 2, 1.5, NULL)");
    exec("INSERT INTO BRL_SD_CSP_NEW VALUES (2004, 2, 98, 98765, 0, 1, 2, NULL)");
    exec("INSERT INTO BRL_SD_CSP_NEW VALUES (2004, 2, 98, 98711, 0, 1, 3, NULL)");  // not counted
    gp.LastModifiedDate = gp.EditCheckDate = vb::Date::fromParts(2004, 10, 3, 12, 0, 0);
    OnFormClose(gp);
    ASSERT_TRUE(errors.empty()) << errors.front();

    clsMyCRC32 crc;
    const int32_t k1 = crc.GetCRC32("200429898765012");
    const int32_t k2 = crc.GetCRC32("200429898765021.5");
    EXPECT_EQ(vb::CLng(value("select CERT_KEY from BRL_SD_CSP_NEW where SCHOOL_DISTRICT_ID = "
                             "98765 and LINE = 1")),
              k1);
    EXPECT_TRUE(
        value("select CERT_KEY from BRL_SD_CSP_NEW where SCHOOL_DISTRICT_ID = 98711").isNull());
    const int32_t number = crc.GetCRC32(std::to_string(k1) + std::to_string(k2));
    EXPECT_EQ(gp.CertKey, number);
    EXPECT_EQ(gp.NumRecord, 2);
    EXPECT_EQ(vb::CLng(column("CERTIFICATE_NUMBER")), number);
    EXPECT_EQ(vb::CLng(column("NUM_RECORD")), 2);
    EXPECT_TRUE(column("PY_FORMS_CORRECTED").isNull());  // this path sets no correction columns
    EXPECT_EQ(main.calls, (std::vector<std::string>{"enable", "category R"}));

    // A zero date leaves the stored one; forms 29 to 31 refresh by number.
    gp.LastModifiedDate = vb::Date{};
    ASSERT_TRUE(UpdateFormStatus(gp));
    EXPECT_EQ(vb::CDate(column("LAST_MODIFIED_DATE")), vb::Date::fromParts(2004, 10, 3, 12, 0, 0));
    gp.FormNo = 30;
    main.calls.clear();
    OnFormClose(gp);
    EXPECT_EQ(main.calls.back(), "forms 30");
}

// Closing without rows: a status row never saved loses its number and counts (the form's table
// is left alone for form 24); a saved one becomes a bare row of its key.
TEST_F(FormOpenClose, CleanUpAfterTheLastRow) {
    auto status = [&](const char* modified) {
        exec("DELETE FROM LEA_FORMS_STATUS");
        exec(std::string("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                         "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, "
                         "LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE, PY_FORMS_CORRECTED, "
                         "PY_REASON_CODE, PY_CORRECTION_NOTE) VALUES (2004, 2, 98, 98765, 0, ") +
             std::to_string(gp.FormNo) + ", 5, 1, " + modified +
             ", '2004-10-01 00:00:00', 'Yes', 3, 'why')");
    };
    program().ReportYear = 2004;
    program().ReportPeriod = 2;
    program().CountyID = 98;
    program().DistrictID = 98765;
    program().LogonUserGroup = 2;
    program().UserGroup = 3;
    exec("UPDATE QVN_LEAS SET PY_LEA_CORRECTED = 'Yes'");

    // Case A, form 24: only the four status columns.
    exec("INSERT INTO BRL_SD_CSP_NEW VALUES (2004, 2, 98, 98765, 0, 1, 2, NULL)");
    status("NULL");
    ValidateDeleteFormStatus(gp);
    EXPECT_TRUE(column("CERTIFICATE_NUMBER").isNull());
    EXPECT_TRUE(column("NUM_RECORD").isNull());
    EXPECT_FALSE(column("LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_EQ(vb::CStr(column("PY_FORMS_CORRECTED")), "Yes");
    EXPECT_EQ(count("BRL_SD_CSP_NEW"), 1);
    EXPECT_EQ(main.calls, (std::vector<std::string>{"RefreshLEAs", "category A", "refresh_dgForms",
                                                    "restore row"}));

    // Case B: the row holds only its key and no correction; the LEA is no longer corrected.
    status("'2004-10-02 00:00:00'");
    ValidateDeleteFormStatus(gp);
    EXPECT_EQ(count(key()), 1);
    for (const char* c : {"CERTIFICATE_NUMBER", "NUM_RECORD", "LAST_MODIFIED_DATE",
                          "LAST_EDIT_CHECK_DATE", "PY_CORRECTION_NOTE"}) {
        EXPECT_TRUE(column(c).isNull()) << c;
    }
    EXPECT_EQ(vb::CStr(column("PY_FORMS_CORRECTED")), "No");
    EXPECT_EQ(vb::CStr(value("select PY_LEA_CORRECTED from QVN_LEAS where SCHOOL_DISTRICT_ID = "
                             "98765 and SCHOOL_ID = 0")),
              "No");

    // Case A for another form also deletes the LEA's rows of its table.
    gp.FormNo = 23;
    status("NULL");
    ValidateDeleteFormStatus(gp);
    EXPECT_EQ(count("BRL_SD_CSP_NEW"), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace rwtest
