// The wide-row writer: rows written by key in groups of columns, all or nothing.

#include <gtest/gtest.h>

#include "BatchFixture.h"
#include "app/data/ParamQuery.h"
#include "app/data/WideRowWriter.h"

namespace batchtest {
namespace {

// Seeds two DISTBTS rows, reads them into a detached recordset and edits them there, so the table
// keeps its empty School_Name and TotBTS until a test calls writeWideRows. The tests then count
// rows in the table itself, not in the recordset.
class WideRows : public BatchTest {
  protected:
    void SetUp() override {
        BatchTest::SetUp();
        exec(
            "INSERT INTO DISTBTS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID) VALUES (2004, 2, 98, 98765, 0), (2004, 2, 98, 98722, 0)");
        rs = app::paramquery::readDetached(conn(),
                                           "SELECT * FROM DISTBTS ORDER BY SCHOOL_DISTRICT_ID");
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
            rs->setValue("School_Name",
                         vb::Variant("name " + vb::CStr(rs->Value("SCHOOL_DISTRICT_ID"))));
            // Each row gets its own fraction, 98.722 for district 98722, so a value written under
            // the wrong key would fail the counts.
            rs->setValue("TotBTS", vb::Variant(rs->Value("SCHOOL_DISTRICT_ID").asLong() / 1000.0));
        }
        // The rows are ordered by district, so this stops on the second, 98765. Starting away from
        // the first row lets a test see that the writer restores the position.
        rs->MoveFirst();
        rs->MoveNext();
    }
    ado::RecordsetPtr rs;
};

TEST_F(WideRows, EveryRowIsWrittenByItsKeyInGroupsOfColumns) {
    const auto write = app::writeWideRows(conn(), "DISTBTS", *rs, app::leaPeriodKey(), false, 2);
    ASSERT_TRUE(write.written) << write.failure;
    EXPECT_EQ(count("DISTBTS WHERE School_Name = 'name 98722' AND TotBTS = 98.722"), 1);
    EXPECT_EQ(count("DISTBTS WHERE School_Name = 'name 98765' AND TotBTS = 98.765"), 1);
    EXPECT_EQ(vb::CStr(rs->Value("SCHOOL_DISTRICT_ID")), "98765");  // the position stays
}

TEST_F(WideRows, ARefusedGroupOrAMissingRowWritesNothing) {
    // The trigger refuses TotBTS for 98765 alone, the later row of the recordset, so School_Name
    // must be rolled back for 98722 too.
    rawSql(
        "CREATE TRIGGER refuse BEFORE UPDATE OF TotBTS ON DISTBTS WHEN "
        "NEW.SCHOOL_DISTRICT_ID = 98765 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto write = app::writeWideRows(conn(), "DISTBTS", *rs, app::leaPeriodKey(), false, 2);
    EXPECT_FALSE(write.written);
    EXPECT_NE(write.failure.find("refused"), std::string::npos);
    EXPECT_EQ(count("DISTBTS WHERE School_Name IS NOT NULL"), 0);

    rawSql("DROP TRIGGER refuse");
    // The recordset still holds 98765 but the table no longer does; a key that matches no row must
    // fail the whole write.
    exec("DELETE FROM DISTBTS WHERE SCHOOL_DISTRICT_ID = 98765");
    write = app::writeWideRows(conn(), "DISTBTS", *rs, app::leaPeriodKey());
    EXPECT_FALSE(write.written);
    EXPECT_EQ(count("DISTBTS WHERE School_Name IS NOT NULL"), 0);
}

}  // namespace
}  // namespace batchtest
