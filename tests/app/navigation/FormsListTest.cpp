// The entry-screen list: the kind of LEA a form is entered by, the status rows made for the
// logon group's forms, and the list with its certificate numbers.

#include "NavFixture.h"
#include "app/navigation/FormsList.h"
#include "app/navigation/NavQuery.h"

namespace navtest {
namespace {

class FormsListTest : public NavTest {
  protected:
    std::set<std::string> statusForms() {
        ado::RecordsetPtr rs = app::nav::readDetached(
            "select FORM_NO from LEA_FORMS_STATUS where COUNTY_ID = 98 and SCHOOL_DISTRICT_ID = " +
            std::to_string(g().DistrictID) + " and SCHOOL_ID = " + std::to_string(g().SchoolId));
        return columnSet(rs, "FORM_NO");
    }
    ado::RecordsetPtr list(const std::string& numbers, const std::string& category,
                           bool priorYearP2 = false) {
        const app::Statement s =
            app::formsListQuery(g(), numbers, category, app::formKind(g()).flag, priorYearP2);
        return app::nav::openShared(s.sql, s.values);
    }
};

TEST_F(FormsListTest, TheKindOfLeaChoosesTheCatalogueColumn) {
    struct Case {
        int logon, working, district;
        const char* flag;
        const char* heading;
    };
    const Case cases[] = {
        {2, 4, 98765, "COE", "Charter School(s)"},
        {2, 2, 10980, "COE", "County Offices of Education"},
        {7, 7, 10980, "COE", "County Auditor"},
        {3, 3, 98765, "SCHD", "District(s)"},
        {4, 4, 10980, "COE", "Charter School(s)"},
        {4, 4, 98765, "CHARTER", "Charter School(s)"},
        {5, 5, 10980, "SELPA", "SELPA LEA(s)"},
        {9, 9, 98765, "SCHD", "School District(s)"},
    };
    for (const Case& c : cases) {
        atLea(c.logon, c.working, c.district);
        const app::FormKind kind = app::formKind(g());
        EXPECT_STREQ(kind.flag, c.flag) << c.logon << "/" << c.working;
        EXPECT_STREQ(kind.heading, c.heading) << c.logon << "/" << c.working;
    }
    EXPECT_EQ(app::formNumberList(" 29, 30,x;drop"), "29,30");
}

TEST_F(FormsListTest, StatusRowsAreMadeOnceForTheLogonGroupsForms) {
    // A district logon: attendance and revenue forms of districts, charter forms, SELPA forms.
    atLea(3, 3, 98765);
    app::Initialize_Forms_status(false);
    const std::set<std::string> district = statusForms();
    EXPECT_EQ(district.size(),
              static_cast<size_t>(count(
                  "OSB_VEMO_FORMS where (SCHD = 'Y' and CATEGORY in ('A', 'R')) or (CHARTER = 'Y' "
                  "and CATEGORY = 'CA') or (SELPA = 'Y' and CATEGORY = 'S')")));
    EXPECT_TRUE(district.count("21") && district.count("41") && district.count("100"));
    EXPECT_FALSE(district.count("29"));
    EXPECT_EQ(vb::CStr(value("select PY_FORMS_CORRECTED & '/' & PY_REASON_CODE from "
                             "LEA_FORMS_STATUS where SCHOOL_DISTRICT_ID = 98765 and FORM_NO = 21")),
              "No/0");
    // An existing row is left as it is; a second call makes nothing new.
    exec(
        "update LEA_FORMS_STATUS set PY_FORMS_CORRECTED = 'Yes', PY_REASON_CODE = 2 where "
        "SCHOOL_DISTRICT_ID = 98765 and FORM_NO = 21");
    const long rows = count("LEA_FORMS_STATUS");
    app::Initialize_Forms_status(false);
    EXPECT_EQ(count("LEA_FORMS_STATUS"), rows);
    EXPECT_EQ(vb::CStr(value("select PY_REASON_CODE from LEA_FORMS_STATUS where "
                             "SCHOOL_DISTRICT_ID = 98765 and FORM_NO = 21")),
              "2");

    // A charter school only while the charter attendance item is checked; a county office's
    // charter school gets the charter forms the county office files.
    atLea(4, 4, 98765, 9801001);
    app::Initialize_Forms_status(false);
    EXPECT_TRUE(statusForms().empty());
    app::Initialize_Forms_status(true);
    EXPECT_EQ(statusForms(), (std::set<std::string>{"41", "43", "45", "48", "50"}));
    atLea(4, 4, 10980, 9801003);
    app::Initialize_Forms_status(true);
    EXPECT_EQ(statusForms(),
              (std::set<std::string>{"41", "43", "45", "47", "48", "49", "50", "55"}));
    // An auditor: the tax forms.
    atLea(7, 7, 10980);
    app::Initialize_Forms_status(false);
    EXPECT_EQ(statusForms(), (std::set<std::string>{"29", "30"}));
}

TEST_F(FormsListTest, TheListJoinsTheStatusRowsOfTheCategoryInCatalogueOrder) {
    atLea(3, 3, 98765);
    app::Initialize_Forms_status(false);
    ado::RecordsetPtr rs = list("", "A");
    EXPECT_EQ(column(rs, "FORM_NAME"),
              (std::vector<std::string>{"ATT_SD", "ATT_SD_BS", "ATT_SD_SUPP"}));
    // The certificate number as 8 hexadecimal digits; a Null stays Null.
    for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
             {"255", "000000FF"}, {"-1", "FFFFFFFF"}, {"NULL", "<null>"}}) {
        exec("update LEA_FORMS_STATUS set CERTIFICATE_NUMBER = " + stored +
             " where SCHOOL_DISTRICT_ID = 98765 and FORM_NO = 21");
        EXPECT_EQ(column(list("", "A"), "CERTIFICATE_NUMBER")[0], shown);
    }
    // A form whose year flag is off, or whose period text does not fit, is not listed.
    exec("update OSB_VEMO_FORMS set FY_2004 = 'N' where FORM_NO = 22");
    exec("update OSB_VEMO_FORMS set REPORTING_PERIOD = 'Annual' where FORM_NO = 25");
    EXPECT_EQ(column(list("", "A"), "FORM_NAME"), std::vector<std::string>{"ATT_SD"});
    // A status row whose reason has no row of its own is left out, but not from the list of
    // form numbers.
    exec("update LEA_FORMS_STATUS set PY_REASON_CODE = 77 where FORM_NO = 21");
    EXPECT_TRUE(column(list("", "A"), "FORM_NAME").empty());
    EXPECT_EQ(column(list("21", ""), "FORM_NAME"), std::vector<std::string>{"ATT_SD"});
}

}  // namespace
}  // namespace navtest
