// The clearing of calculated worksheets: the rows of the logon scope, year and period in every
// worksheet table the catalogue marks for the batch type, all or nothing.

#include <gtest/gtest.h>

#include <string>

#include "BatchFixture.h"
#include "app/batch/Clearing.h"

namespace batchtest {
namespace {

using app::batch::ClearCalculatedWorksheets;
using app::batch::ClearScope;

class Clearing : public BatchTest {
  protected:
    void SetUp() override {
        BatchTest::SetUp();
        storeRows();
    }
    void storeRows() {
        // Worksheet rows of the county office (10980), two districts, another period and year.
        for (const char* table : {"REVCALC", "DISTMEALS"})
            exec(std::string("INSERT OR REPLACE INTO ") + table +
                 " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES "
                 "(2004, 2, 98, 10980, 0), (2004, 2, 98, 98765, 0), (2004, 2, 98, 98722, 0), "
                 "(2004, 1, 98, 98765, 0), (2003, 2, 98, 98765, 0)");
    }
    static ClearScope scope(const char* type, int16_t group, int32_t district) {
        ClearScope s;
        s.batchType = type;
        s.logonUserGroup = group;
        s.year = 2004;
        s.period = 2;
        s.logonCounty = 98;
        s.logonDistrict = district;
        return s;
    }
    // The districts whose rows of the year and period are left, in both tables.
    std::string left() {
        std::string text;
        for (const char* table : {"REVCALC", "DISTMEALS"}) {
            auto rs = rows(std::string("SELECT SCHOOL_DISTRICT_ID FROM ") + table +
                           " WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 ORDER BY 1");
            for (; !rs->IsEOF(); rs->MoveNext())
                text += vb::CStr(rs->Fields().Item(0).Value()) + " ";
            text += "| ";
        }
        return text + std::to_string(count("REVCALC WHERE PERIOD_ID <> 2 OR FISCAL_YEAR <> 2004"));
    }
};

TEST_F(Clearing, EachScopeClearsItsOwnRowsOfTheYearAndPeriod) {
    struct Case {
        const char* name;
        ClearScope scope;
        const char* left;
    } cases[] = {
        {"a county office clears every other district", scope(app::batch::kDistrictType, 2, 10980),
         "10980 | 10980 | 2"},
        {"a district clears its own rows", scope(app::batch::kDistrictType, 3, 98765),
         "10980 98722 | 10980 98722 | 2"},
        {"a district cannot clear county worksheets", scope(app::batch::kCountyType, 3, 98765),
         "10980 98722 98765 | 10980 98722 98765 | 2"},
        {"a type that is none of the three", scope("Other", 2, 10980),
         "10980 98722 98765 | 10980 98722 98765 | 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeRows();
        const auto result = ClearCalculatedWorksheets(conn(), c.scope);
        EXPECT_TRUE(result.cleared) << result.failure;
        EXPECT_EQ(left(), c.left);
    }
}

// Every worksheet table the catalogue marks for a run exists, so each run's clearing succeeds;
// a charter school's clearing takes its own rows of the charter worksheets.
TEST_F(Clearing, EveryMarkedTableIsClearedAndACharterSchoolClearsItsOwnRows) {
    for (const char* type :
         {app::batch::kCountyType, app::batch::kDistrictType, app::batch::kCharterType}) {
        SCOPED_TRACE(type);
        const auto result = ClearCalculatedWorksheets(conn(), scope(type, 2, 10980));
        EXPECT_TRUE(result.cleared) << result.failure;
    }
    for (const char* table : {"ADABGUR", "ADATRACKBGU", "WSCSBG"})
        exec(std::string("INSERT INTO ") + table +
             " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES "
             "(2004, 2, 98, 98765, 9801001), (2004, 2, 98, 98711, 9801002)");
    auto school = scope(app::batch::kCharterType, 4, 98765);
    school.logonSchool = 9801001;
    ASSERT_TRUE(ClearCalculatedWorksheets(conn(), school).cleared);
    for (const char* table : {"ADABGUR", "ADATRACKBGU", "WSCSBG"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(count(std::string(table) + " WHERE SCHOOL_ID = 9801001"), 0);
        EXPECT_EQ(count(std::string(table) + " WHERE SCHOOL_ID = 9801002"), 1);
    }
}

TEST_F(Clearing, ATableThatCannotBeClearedLeavesEveryTableAsItWas) {
    exec(
        "INSERT INTO OSB_VEMO_FORMS (FORM_NO, FORM_NAME, SCHD) VALUES (9999, 'NoSuchWorksheet', "
        "'S')");
    const auto result =
        ClearCalculatedWorksheets(conn(), scope(app::batch::kDistrictType, 3, 98765));
    EXPECT_FALSE(result.cleared);
    EXPECT_NE(result.failure.find("NoSuchWorksheet"), std::string::npos);
    EXPECT_EQ(left(), "10980 98722 98765 | 10980 98722 98765 | 2");
}

}  // namespace
}  // namespace batchtest
