// The charter worksheets' base rows, rebuilt for one school from its entry records or from the
// worksheets that earlier steps of the run saved: which records count, the keys and names taken
// from the directory, the figures copied or summed, and one set of rows however often it runs.

#include <gtest/gtest.h>

#include <string>

#include "BatchFixture.h"
#include "app/batch/BaseRevenue.h"

namespace batchtest {
namespace {

using app::batch::BaseRevenue;
using app::batch::StepArgs;
using app::batch::StepOutcome;

bool accept(const std::string&, ado::RecordsetPtr&, const ParamCollectionPtr&, std::string*) {
    return true;
}

class CharterRows : public BatchTest {
  protected:
    static app::batch::RunOptions charterRun() {
        auto o = districtRun();
        o.batchType = app::batch::kCharterType;
        return o;
    }
    static StepArgs school(const char* table, int16_t form, int32_t district, int32_t id) {
        StepArgs a;
        a.table = table;
        a.formNo = form;
        a.district = district;
        a.school = id;
        return a;
    }
    StepOutcome run(const StepArgs& a) {
        const auto r = BaseRevenue(conn(), charterRun(), a, accept);
        EXPECT_NE(r.outcome, StepOutcome::Failed) << r.reason;
        return r.outcome;
    }

    // Sycamore Ridge (98765/9801001) reports on the unified block grant form, Quillon Charter
    // (98733/9801005) on the elementary/high form, Harborview (98722/9801004) through revenue
    // limits, the county's Community Charter (10980/9801003) as a county office charter school;
    // Brackenridge Hill (98711/9802001) is no charter school.
    void SetUp() override {
        BatchTest::SetUp();
        // The block grant entry records, as the entry screen keeps them (form, record type).
        exec(
            "INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FORM_NO, TYPE, RES_SCHOOL_DISTRICT_ID) VALUES (2004, 2, 98, 98765, 9801001, 45, 2, 0), "
            "(2004, 2, 98, 98765, 9801001, 45, 1, 0), (2004, 2, 98, 98765, 9801001, 45, 11, "
            "98711), "
            "(2004, 2, 98, 98765, 9801001, 45, 11, 98722), (2004, 1, 98, 98765, 9801001, 45, 2, "
            "0), "
            "(2004, 2, 98, 98733, 9801005, 43, 2, 0), (2004, 2, 98, 98733, 9801005, 43, 1, 0)");
        exec(
            "INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID) VALUES (2004, 2, 98, 98722, 9801004), (2003, 2, 98, 98722, 9801004)");
        exec(
            "INSERT INTO AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID) VALUES (2004, 2, 98, 10980, 9801003), (2004, 2, 98, 98711, 9802001)");
        exec(
            "INSERT INTO AttCsBgCoeAda (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Res_County_Name, "
            "Res_School_District_Name) VALUES (2004, 2, 98, 10980, 9801003, 98, 98711, "
            "'Larchmere', 'Brackenridge'), (2004, 2, 98, 10980, 9801003, 98, 98722, 'Larchmere', "
            "'North Larchmere')");
        exec(
            "INSERT INTO SciCs (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
            "CountySchoolTuitionFundElementary, ClassCountySchoolTuitionFundElementary, "
            "ADAIncludedAdultsHigh) VALUES (2004, 2, 98, 10980, 9801003, 1.5, 0.5, 7.25)");
        exec(
            "INSERT INTO AttCoeCHCcSe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ResCountyName, "
            "ResSchoolDistName) VALUES (2004, 2, 98, 10980, 9801003, 98, 98733, "
            "'Larchmere', 'Quillon')");
        exec(
            "INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
            "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID) VALUES (2004, 2, 98, 98765, 9801001, 98, "
            "98711)");
    }
};

TEST_F(CharterRows, EachWorksheetTakesTheSchoolsRecordsOfItsKind) {
    struct Case {
        StepArgs args;
        long rows;
    } cases[] = {
        {school("ADAPenaltyFactorBGU", 300, 98765, 9801001), 1},  // unified hours record
        {school("ADAPenaltyFactorEHS", 301, 98765, 9801001), 0},
        {school("ADAPenaltyFactorEHS", 301, 98733, 9801005), 1},
        {school("ADAPenaltyFactorRL", 302, 98722, 9801004), 1},
        {school("ADAPenaltyFactorBGCOE", 303, 10980, 9801003), 1},
        {school("ADATrackEHS", 304, 98733, 9801005), 1},
        {school("ADATrackBGU", 305, 98765, 9801001), 1},
        {school("ADATrackRL", 306, 98722, 9801004), 1},
        {school("ADATrackBGCOE", 307, 10980, 9801003), 1},
        {school("ADAEhs", 54, 98733, 9801005), 1},  // the resident record
        {school("ADAEhs", 54, 98765, 9801001), 0},
        {school("ADABguR", 60, 98765, 9801001), 1},
        {school("ADABguNR", 69, 98765, 9801001), 1},  // two residence records, one row
        {school("ADARlR", 11, 98722, 9801004), 1},
        {school("ADARlNR", 12, 98722, 9801004), 1},
        {school("ADACoe", 53, 10980, 9801003), 1},
        {school("ADACoe", 53, 98711, 9802001), 0},  // not a charter school
        {school("ADABGCoeAllocation", 71, 10980, 9801003), 2},
        {school("ADAScics", 52, 10980, 9801003), 44},
        {school("ADAAttCoeCHCsSe", 74, 10980, 9801003), 1},
        {school("AdaCsBa", 317, 98765, 9801001), 1},
    };
    for (int pass = 1; pass <= 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.args.table + " " + std::to_string(c.args.school));
            EXPECT_EQ(run(c.args), c.rows ? StepOutcome::Saved : StepOutcome::NoRows);
            const std::string key = c.args.table +
                                    " WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 "
                                    "AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = " +
                                    std::to_string(c.args.district) +
                                    " AND SCHOOL_ID = " + std::to_string(c.args.school);
            EXPECT_EQ(count(key), c.rows);
            EXPECT_EQ(count(c.args.table + " WHERE SCHOOL_NAME IS NULL"), 0);
        }
    }
    EXPECT_EQ(vb::CStr(value("SELECT School_Name FROM ADABGUNR")),
              "Sycamore Ridge Charter Academy");
    EXPECT_EQ(vb::CStr(value("SELECT group_concat(Res_School_District_Name, '|') FROM "
                             "(SELECT Res_School_District_Name FROM ADABGCOEALLOCATION ORDER BY "
                             "RES_SCHOOL_DISTRICT_ID)")),
              "Brackenridge|North Larchmere");
    EXPECT_EQ(
        vb::CDbl(value("SELECT TotalReportedADA FROM ADASCICS WHERE AdaAdjustmentKey = 'A-1'")),
        1.5);
    EXPECT_EQ(vb::CDbl(value(
                  "SELECT ClassTotalReportedADA FROM ADASCICS WHERE AdaAdjustmentKey = 'A-1'")),
              0.5);
    EXPECT_EQ(
        vb::CDbl(value("SELECT TotalReportedADA FROM ADASCICS WHERE AdaAdjustmentKey = 'A-44'")),
        7.25);
    EXPECT_TRUE(
        value("SELECT TotalReportedADA FROM ADASCICS WHERE AdaAdjustmentKey = 'A-2'").isNull());
    EXPECT_EQ(vb::CStr(value("SELECT resSchoolDistname FROM ADAATTCOECHCSSE")), "Quillon");
    // The supplement records name the district of residence by id: its name is the directory's.
    EXPECT_EQ(vb::CStr(value("SELECT RES_SCHOOL_DISTRICT_NAME FROM ADACSBA")),
              "Brackenridge Elementary School District");
}

// A county office charter school with pupils from three districts of residence: each residence
// row is written under its own key, so every row keeps its own figures.
TEST_F(CharterRows, EachResidenceRowOfTheCountyOperatedWorksheetIsSavedUnderItsOwnKey) {
    exec(
        "INSERT INTO AttCoeCHCcSe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID) VALUES (2004, 2, 98, 10980, 9801003, "
        "98, 98711), (2004, 2, 98, 10980, 9801003, 98, 98722)");
    // Each row's figure is its district of residence, so a row written under another's key shows.
    const app::batch::Calculator calculate = [](const std::string&, ado::RecordsetPtr& rs,
                                                const ParamCollectionPtr&, std::string*) {
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
            rs->setValue("AKinderADAE", rs->Value("RES_SCHOOL_DISTRICT_ID"));
        return true;
    };
    const auto r = BaseRevenue(conn(), charterRun(),
                               school("ADAAttCoeCHCsSe", 74, 10980, 9801003), calculate);
    ASSERT_EQ(r.outcome, StepOutcome::Saved) << r.reason;
    EXPECT_EQ(vb::CStr(value("SELECT group_concat(RES_SCHOOL_DISTRICT_ID || ':' || "
                             "CAST(AKinderADAE AS INTEGER), ',') FROM (SELECT * FROM "
                             "ADAATTCOECHCSSE ORDER BY RES_SCHOOL_DISTRICT_ID)")),
              "98711:98711,98722:98722,98733:98733");
    EXPECT_EQ(count("ADAATTCOECHCSSE WHERE CERT_KEY IS NULL"), 0);
}

// The charter run's last step adds the school's summary row under the school's key and name.
TEST_F(CharterRows, TheCharterSummaryRowIsKeyedAndNamedBySchool) {
    ASSERT_EQ(run(school("AppSummary", 37, 98765, 9801001)), StepOutcome::Saved);
    EXPECT_EQ(vb::CStr(value("SELECT school_name FROM APPSUMMARY WHERE SCHOOL_ID = 9801001 AND "
                             "SCHOOL_DISTRICT_ID = 98765 AND PERIOD_ID = 2")),
              "Sycamore Ridge Charter Academy");
}

// The funding worksheets copy the grade spans of the ADA worksheets saved before them.
TEST_F(CharterRows, FundingRowsCopyTheSpansOfTheSavedAdaWorksheets) {
    const std::string key = "2004, 2, 98, 98765, 9801001, 'Sycamore Ridge Charter Academy'";
    const std::string spans =
        "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_NAME, "
        "GKinderADA, GG1to3ADA, GG4to6ADA, GG7to8ADA, GG9to12ADA";
    exec("INSERT INTO ADATrackBGU (" + spans + ", GKinderADA1, GG1to3ADA1) VALUES (" + key +
         ", 1, 2, 3, 4, 5, 10, NULL)");
    exec("INSERT INTO ADABGUR (" + spans + ") VALUES (" + key + ", 1, 2, 3, 4, 5)");
    exec("INSERT INTO ADAEHS (" + spans +
         ") VALUES (2004, 2, 98, 98733, 9801005, 'Quillon', 2, "
         "4, 6, 8, 0)");
    // The track worksheets, where the schema does not hold them yet, as far as the rows go.
    exec(
        "CREATE TABLE IF NOT EXISTS BlockGrantBGUTrack (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
        "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, SCHOOL_NAME TEXT, GKto3, G4to6ADA, G7to8, "
        "G9to12, GKto31, G4to6ADA1, G7to81, G9to121, GKto32, G4to6ADA2, G7to82, G9to122, GKto33, "
        "G4to6ADA3, G7to83, G9to123, GKto34, G4to6ADA4, G7to84, G9to124)");
    exec(
        "CREATE TABLE IF NOT EXISTS CatBlkFundBGUTrack (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
        "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, SCHOOL_NAME TEXT, GKto12A, GKto12B, GKto12C, "
        "GKto12D, GKto12E)");
    exec(
        "CREATE TABLE IF NOT EXISTS CatBlkFund (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
        "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, SCHOOL_NAME TEXT, GKto12)");

    const auto figure = [](const std::string& sql) {
        const vb::Variant v = value(sql);
        return v.isNull() ? std::string("Null") : vb::CStr(v);
    };
    struct Case {
        const char* arrange;
        StepArgs args;
        const char* figures;  // selected from the built row
        std::string expected;
    } cases[] = {
        {"", school("BlockGrantBGUTrack", 309, 98765, 9801001),
         "GKto3 || '/' || G4to6ADA || '/' || G9to12 || '/' || ifnull(GKto31, 'Null')",
         "3.0/3.0/5.0/Null"},
        {"", school("BlkFundEHS", 18, 98733, 9801005),
         "GKto3 || '/' || G4to6ADA || '/' || G7to8 || '/' || G9to12", "6.0/6.0/8.0/0.0"},
        {"", school("CatBlkFundBGUTrack", 313, 98765, 9801001),
         "GKto12A || '/' || ifnull(GKto12B, 'Null')", "15.0/Null"},
        {"", school("WsCsBg", 51, 98765, 9801001),
         "GKto3R || '/' || G9to12R || '/' || ifnull(GKto3NR, 'Null')", "3.0/5.0/0.0"},  // spans default to 0
        {"", school("CatBlkFund", 34, 98765, 9801001), "GKto12", "15"},
        // With non-resident rows too: one row per pair, the spans of both.
        {"INSERT INTO ADABGUNR (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "SCHOOL_NAME, GKinderADA, GG1to3ADA, GG4to6ADA, GG7to8ADA, GG9to12ADA) VALUES (2004, 2, "
         "98, 98765, 9801001, 'Sycamore Ridge Charter Academy', 10, 20, 30, 40, 50)",
         school("WsCsBg", 51, 98765, 9801001), "GKto3R || '/' || GKto3NR || '/' || G9to12NR",
         "3.0/30.0/50.0"},
        {"", school("CatBlkFund", 34, 98765, 9801001), "GKto12", "165"},
        // Non-resident rows alone.
        {"DELETE FROM ADABGUR", school("WsCsBg", 51, 98765, 9801001),
         "ifnull(GKto3R, 'Null') || '/' || GKto3NR", "0.0/30.0"},
        {"", school("CatBlkFund", 34, 98765, 9801001), "GKto12", "150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.table + " " + c.figures);
        if (*c.arrange) exec(c.arrange);
        ASSERT_EQ(run(c.args), StepOutcome::Saved);
        EXPECT_EQ(count(c.args.table), 1);
        EXPECT_EQ(figure(std::string("SELECT ") + c.figures + " FROM " + c.args.table), c.expected);
    }
}

}  // namespace
}  // namespace batchtest
