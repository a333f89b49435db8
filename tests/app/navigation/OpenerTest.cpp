// The opener's table: which form codes it knows, which open no window, which windows exist, and
// the tests of the rows that read the directory or the LEA row; what opening writes into the
// program-wide record.

#include "NavFixture.h"
#include "app/navigation/LeaRow.h"
#include "app/navigation/NavQuery.h"
#include "app/navigation/ScreenOpener.h"
#include "app/navigation/ScreenWindows.h"

namespace navtest {
namespace {

class OpenerTest : public NavTest {
  protected:
    bool applies(const char* code, const app::LeaRow& lea = {}) {
        const app::ScreenRule* rule = app::findScreenRule(code);
        EXPECT_TRUE(rule) << code;
        return rule && app::screenApplies(*rule, g(), lea);
    }
};

TEST_F(OpenerTest, TheTableKnowsItsCodesAndTheirWindows) {
    std::vector<std::string> withoutWindow;
    for (const app::ScreenRule& rule : app::screenRules()) {
        if (!rule.window) withoutWindow.push_back(rule.code);
    }
    EXPECT_EQ(withoutWindow,
              (std::vector<std::string>{"MIGRANTCERT", "ATTCOE", "ROCPLOCAL",
                                        "COUNTYREVENUELIMITFORMO", "ROCPSCHOOLREVLOCAL",
                                        "CROSSCTYREVLT", "DISTRICTLIMITK12", "COUNTYMODEL", "TAX",
                                        "TAXMISC", "SPEDTAXALLOC", "SELPAADAALLOC"}));
    EXPECT_EQ(app::screenRules().size(), 34u);
    EXPECT_FALSE(app::findScreenRule("SCHA"));
    EXPECT_FALSE(app::findScreenRule("att_sd"));
    // Every window row belongs to a code of the table that has a window.
    for (const app::ScreenWindow& w : app::screenWindows()) {
        const app::ScreenRule* rule = app::findScreenRule(w.code);
        ASSERT_TRUE(rule) << w.code;
        EXPECT_TRUE(rule->window) << w.code;
    }
    EXPECT_TRUE(app::findScreenWindow("ATT_SD"));
    // Every code of the catalogue the table names is in the catalogue.
    for (const app::ScreenRule& rule : app::screenRules()) {
        EXPECT_EQ(
            count("OSB_VEMO_FORMS where UCase(FORM_NAME) = '" + std::string(rule.code) + "'") > 0,
            true)
            << rule.code;
    }
}

TEST_F(OpenerTest, DistrictTestsReadTheDistrictRow) {
    struct Case {
        const char* code;
        int district;
        bool applies;
    };
    const Case cases[] = {
        {"ATT_SD_BS", 98711, true},      {"ATT_SD_BS", 98765, false},
        {"ATT_SD_SUPP", 98765, true},    {"ATT_SD_SUPP", 98722, false},
        {"SE_SDCOE_ROCPH", 98722, true}, {"SE_SDCOE_ROCPH", 98711, false},
        {"HIGHRISKYOUTH", 98722, true},  {"HIGHRISKYOUTH", 98765, false},
        {"GATE", 98765, true},           {"MIGRANTCERT", 98765, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.district));
        atLea(3, 3, c.district);
        app::readDistrictFlags(g());
        EXPECT_EQ(applies(c.code), c.applies);
    }
    // The all-charter district keeps its district screens, not the funding model.
    atLea(3, 3, 98733).DistrictType = "ELEM";
    app::readDistrictFlags(g());
    EXPECT_TRUE(g().AllCharterDistrict);
    EXPECT_TRUE(applies("GATE"));
    EXPECT_FALSE(applies("SMALL SCHOOL FUNDING MODEL"));
}

TEST_F(OpenerTest, GradeSpanAndClassSizePenalties) {
    atLea(3, 3, 98765);
    exec(
        "update QVN_LEAS set LOWEST_GRADE = NULL, HIGHEST_GRADE = NULL where "
        "SCHOOL_DISTRICT_ID = 98765 and LEA_TYPE = 3");
    EXPECT_TRUE(applies("ATT_SD"));
    EXPECT_EQ(g().GradeEditLow, 0);
    EXPECT_EQ(g().GradeEditHigh, 12);
    for (int low : {8, 9}) {
        exec("update QVN_LEAS set LOWEST_GRADE = " + std::to_string(low) +
             ", SMALL_DISTRICT = -1 where SCHOOL_DISTRICT_ID = 98765 and LEA_TYPE = 3");
        EXPECT_EQ(applies("BRL_SD_CSP_NEW"), low == 8) << low;
        EXPECT_TRUE(g().SmallDistrict);
    }
}

TEST_F(OpenerTest, RocpAllocationSelpaAllocationAndInfantFunding) {
    // A district of a small ROC/P of type 2; a county office allocates for types other than 3.
    atLea(3, 3, 98765);
    app::readDistrictFlags(g());
    EXPECT_EQ(g().RocpType, 2);
    EXPECT_TRUE(g().SmallRocp);
    EXPECT_TRUE(applies("ROCPSCHOOL"));
    g().UserGroup = 2;
    EXPECT_TRUE(applies("ROCPSCHOOL"));
    g().RocpType = 3;
    EXPECT_FALSE(applies("ROCPSCHOOL"));
    g().UserGroup = 5;
    EXPECT_FALSE(applies("ROCPSCHOOL"));

    atLea(3, 2, 10980);
    EXPECT_FALSE(applies("SELPAADAALLOC"));
    g().LogonUserGroup = 2;
    EXPECT_TRUE(applies("SELPAADAALLOC"));
    EXPECT_TRUE(applies("SPEDTAXALLOC"));

    atLea(5, 5, 10980, 9809001);
    app::LeaRow lea;
    lea.set("SELPA_AU_REGION", vb::Variant("SR98"));
    lea.set("SELPA_ID", vb::Variant("SR98"));
    EXPECT_TRUE(applies("INFANTFUNDING", lea));
    lea.set("SELPA_ID", vb::Variant("SR98-01"));
    EXPECT_FALSE(applies("INFANTFUNDING", lea));
}

TEST_F(OpenerTest, OpeningTakesTheRowAndLeavesNothingOfThePreviousScreen) {
    struct Case {
        const char* shown;
        int32_t key;
    };
    for (const Case& c : {Case{"FFFFFFFF", -1}, Case{"80000000", INT32_MIN}, Case{"0000000A", 10},
                          Case{"000000ff", 255}, Case{"", 0}}) {
        EXPECT_EQ(app::certificateKey(vb::Variant(c.shown)), c.key) << c.shown;
    }
    EXPECT_EQ(app::certificateKey(vb::Variant::Null()), 0);

    // A status row never saved: Null counts and dates.
    app::clsGlobalParam& p = atLea(3, 3, 98765);
    p.NumRecord = 7;
    p.NumError = 2;
    p.GradeEditLow = 9;
    p.AllCharterDistrict = true;
    p.RocpId = 5;
    ado::RecordsetPtr row = app::nav::readDetached(
        "select 'ATT_SD' as FORM_NAME, 'Title' as FORM_TITLE1, 'Shown' as FORM_DISPLAY_NAME, 21 as "
        "FORM_NO, NULL as LAST_MODIFIED_DATE, NULL as LAST_EDIT_CHECK_DATE, NULL as NUM_ERROR, "
        "NULL as NUM_RECORD, NULL as NUM_WARNING, '0000000A' as CERTIFICATE_NUMBER");
    ASSERT_TRUE(app::nav::hasRows(row));
    app::takeScreenRow(p, *row);
    EXPECT_EQ(p.formname, "ATT_SD");
    EXPECT_EQ(p.FormNo, 21);
    EXPECT_EQ(p.NumRecord, 0);
    EXPECT_EQ(p.NumError, 0);
    EXPECT_EQ(p.CertKey, 10);
    EXPECT_EQ(p.GradeEditLow, 0);
    EXPECT_EQ(p.GradeEditHigh, 12);
    // The district's flags come from its row, or go back to nothing without one.
    app::readDistrictFlags(p);
    EXPECT_FALSE(p.AllCharterDistrict);
    EXPECT_EQ(p.RocpId, 98901);
    p.DistrictID = 12345;
    app::readDistrictFlags(p);
    EXPECT_EQ(p.RocpId, 0);
    EXPECT_FALSE(p.SmallRocp);
}

}  // namespace
}  // namespace navtest
