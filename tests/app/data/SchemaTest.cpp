// clsTableCols: columns in their defined order and primary-key columns, from the file that the
// program-wide record names.
#include <filesystem>

#include "DataFixture.h"
#include "app/data/clsTableCols.h"

namespace {

using app::clsTableCols;
using apptest::DataTest;

TEST_F(DataTest, ColumnsComeInDefinedOrderAndKeysFromTheProvider) {
    // The columns are deliberately out of alphabetical order, so a list sorted by name would fail.
    execute("CREATE TABLE Ordered (B LONG, A TEXT(10), C DOUBLE)");
    clsTableCols cols;
    EXPECT_EQ(cols.getCols("Ordered")->Join(","), "B,A,C");
    // A table that does not exist gives an empty list and no report, the same as a table without a
    // primary key does for getPKeys.
    EXPECT_EQ(cols.getCols("NoSuchTable")->Count(), 0);
    EXPECT_EQ(cols.getPKeys("Ordered")->Count(), 0);
    EXPECT_EQ(cols.getPKeys("LEA_FORMS_STATUS")->Join(","),
              "FISCAL_YEAR,PERIOD_ID,COUNTY_ID,SCHOOL_DISTRICT_ID,SCHOOL_ID,FORM_NO");
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DataTest, SchemaFollowsTheReconciliationCopy) {
    auto& gp = app::globalParam();
    gp.BasePath = db_.folder().string();
    std::filesystem::create_directories(db_.folder() / "Data");
    // The copy lies under BasePath in Data, where the lookup goes in reconciliation mode.
    std::filesystem::copy_file(db_.databasePath(), db_.folder() / "Data" / "RADUZU_Recon.mdb");
    {
        auto conn = std::make_shared<ado::Connection>();
        conn->Open("Data Source=" + (db_.folder() / "Data" / "RADUZU_Recon.mdb").string());
        // This table exists in the copy alone, so finding its column X tells which of the two
        // files was read.
        conn->Execute("CREATE TABLE OnlyInRecon (X LONG)", nullptr, ado::adExecuteNoRecords);
        conn->Close();
    }
    clsTableCols cols;
    EXPECT_EQ(cols.getCols("OnlyInRecon")->Count(), 0);
    // The same object follows the switch, so the file is chosen anew at the call and not when cols
    // is created.
    gp.ReconciliationMode = true;
    EXPECT_EQ(cols.getCols("OnlyInRecon")->Join(","), "X");
    gp.ForecastingMode = true;
    gp.ReconciliationMode = false;
    // Forecasting mode by itself leads back to the main file, which has no such table.
    EXPECT_EQ(cols.getCols("OnlyInRecon")->Count(), 0);

    // A file that cannot be opened is reported under the procedure's name.
    gp.ReconciliationMode = true;
    // The folder does not exist, so opening the copy in it must fail.
    gp.BasePath = (db_.folder() / "nowhere").string();
    cols.getPKeys("CONTACTS");
    ASSERT_FALSE(reports_.empty());
    EXPECT_EQ(reports_[0].module, "clsTableCols");
    EXPECT_EQ(reports_[0].procedure, "getPKeys");
}

}  // namespace
