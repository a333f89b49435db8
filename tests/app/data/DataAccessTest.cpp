// clsDataAccess: disconnected reads, batch saves, statements on connections of their own.
#include "DataFixture.h"
#include "ado/Catalog.h"
#include "app/data/clsDataAccess.h"
#include "vb/Procedure.h"

namespace {

using app::clsDataAccess;
using apptest::DataTest;

class DataAccessTest : public DataTest {
  protected:
    ado::RecordsetPtr reasons() {
        clsDataAccess da;
        return da.GetRecordset("SELECT * FROM PY_CORRECTION_REASON ORDER BY PY_REASON_CODE",
                               app::appState().gstrConnectionString, app::adoUtils().Conn());
    }
};

TEST_F(DataAccessTest, ReadsDisconnectedAndSavesOneBatch) {
    const long rows = count("PY_CORRECTION_REASON");
    auto rs = reasons();
    ASSERT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_EQ(rs->ActiveConnection(), nullptr);
    EXPECT_EQ(rs->RecordCount(), rows);

    rs->MoveFirst();
    rs->setValue("PY_REASON_DESC", vb::Variant("changed"));
    rs->Update();
    rs->AddNew();
    rs->setValue("PY_REASON_CODE", vb::Variant::Integer(900));
    rs->setValue("PY_REASON_DESC", vb::Variant("new"));
    rs->Update();
    EXPECT_EQ(count("PY_CORRECTION_REASON", "PY_REASON_DESC = 'changed'"), 0);

    clsDataAccess da;
    EXPECT_TRUE(
        da.SubmitRecordset(rs, app::appState().gstrConnectionString, app::adoUtils().Conn()));
    EXPECT_EQ(rs->ActiveConnection(), nullptr);
    EXPECT_EQ(count("PY_CORRECTION_REASON", "PY_REASON_DESC = 'changed'"), 1);
    EXPECT_EQ(count("PY_CORRECTION_REASON"), rows + 1);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DataAccessTest, OwnConnectionsAreOpenedFromTheStringAndClosed) {
    const long rows = count("CONTACTS");
    clsDataAccess da;
    auto rs = da.GetRecordset("SELECT * FROM CONTACTS", db_.connectionString());
    EXPECT_EQ(rs->ActiveConnection(), nullptr);
    EXPECT_EQ(rs->RecordCount(), rows);

    // Left connected: the recordset keeps its own open connection.
    auto live = da.GetRecordset("SELECT * FROM CONTACTS", db_.connectionString(), nullptr, true);
    ASSERT_NE(live->ActiveConnection(), nullptr);
    EXPECT_EQ(live->ActiveConnection()->State(), ado::adStateOpen);

    // A save without a connection object opens one of its own.
    rs->MoveFirst();
    rs->setValue("PHONE", vb::Variant("555-0199"));
    rs->Update();
    EXPECT_TRUE(da.SubmitRecordset(rs, db_.connectionString()));
    EXPECT_EQ(count("CONTACTS", "PHONE = '555-0199'"), 1);

    auto shared = app::adoUtils().Conn();
    da.ExecuteQuery("UPDATE CONTACTS SET FAX = 'x'", db_.connectionString());
    EXPECT_EQ(count("CONTACTS", "FAX = 'x'"), rows);
    EXPECT_EQ(app::adoUtils().Conn(), shared);
    EXPECT_EQ(shared->State(), ado::adStateOpen);

    EXPECT_TRUE(da.ZapTable("CONTACTS", db_.connectionString(), "USER_GROUP = 4"));
    EXPECT_EQ(count("CONTACTS", "USER_GROUP = 4"), 0);
    EXPECT_TRUE(da.ZapTable("CONTACTS", db_.connectionString()));
    EXPECT_EQ(count("CONTACTS"), 0);

    EXPECT_TRUE(da.GetConnectionString().empty());
    EXPECT_EQ(da.GetConnection(db_.connectionString()), nullptr);
    da.CloseConnection(shared);
    EXPECT_EQ(shared->State(), ado::adStateOpen);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DataAccessTest, ARefusedBatchIsReportedAndKeepsItsChanges) {
    auto rs = reasons();
    rs->MoveFirst();
    const vb::Variant existing = rs->Value("PY_REASON_CODE");
    rs->setValue("PY_REASON_DESC", vb::Variant("edited"));
    rs->Update();
    rs->AddNew();  // a second row with the key of the first: the batch is refused as a whole
    rs->setValue("PY_REASON_CODE", existing);
    rs->Update();

    answer_ = vb::ErrAction::Ignore;
    clsDataAccess da;
    EXPECT_FALSE(
        da.SubmitRecordset(rs, app::appState().gstrConnectionString, app::adoUtils().Conn()));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].module, "clsDataAccess");
    EXPECT_EQ(reports_[0].procedure, "SubmitRecordset");
    EXPECT_EQ(rs->ActiveConnection(), nullptr);
    EXPECT_EQ(count("PY_CORRECTION_REASON", "PY_REASON_DESC = 'edited'"), 0);

    // The edits are still pending: mending the key lets the same recordset save them.
    rs->setFilter(vb::Variant::Long(ado::adFilterPendingRecords));
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->setFilter(vb::Variant(""));
    rs->MoveLast();
    rs->setValue("PY_REASON_CODE", vb::Variant::Integer(901));
    rs->Update();
    EXPECT_TRUE(
        da.SubmitRecordset(rs, app::appState().gstrConnectionString, app::adoUtils().Conn()));
    EXPECT_EQ(count("PY_CORRECTION_REASON", "PY_REASON_DESC = 'edited'"), 1);
    EXPECT_EQ(count("PY_CORRECTION_REASON", "PY_REASON_CODE = 901"), 1);
}

TEST_F(DataAccessTest, RetryResendsTheBatchAndAbortLeavesTheCall) {
    auto rs = reasons();
    rs->MoveFirst();
    const vb::Variant existing = rs->Value("PY_REASON_CODE");
    rs->AddNew();
    rs->setValue("PY_REASON_CODE", existing);
    rs->Update();

    int calls = 0;
    vb::ScopedErrorHandler retryOnce([&](const vb::Err&, std::string_view, std::string_view) {
        return ++calls == 1 ? vb::ErrAction::Retry : vb::ErrAction::Abort;
    });
    clsDataAccess da;
    EXPECT_THROW((void)da.SubmitRecordset(rs, "", app::adoUtils().Conn()), vb::Abort);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(rs->ActiveConnection(), nullptr);
}

TEST_F(DataAccessTest, AFailedReadIsReportedAndGivesAnUnopenedRecordset) {
    clsDataAccess da;
    auto rs = da.GetRecordset("SELECT * FROM NoSuchTable", "", app::adoUtils().Conn());
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->State(), ado::adStateClosed);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].procedure, "GetRecordset");

    da.ExecuteQuery("DELETE FROM NoSuchTable", db_.connectionString());
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[1].procedure, "ExecuteQuery");
    // A statement answered with Ignore still ends ZapTable with true.
    EXPECT_TRUE(da.ZapTable("NoSuchTable", db_.connectionString()));
}

TEST_F(DataAccessTest, AddTableCopiesColumnsAndOnlyThePrimaryKey) {
    execute(
        "CREATE TABLE CopyMe (K LONG NOT NULL, AMOUNT DECIMAL(10,2), NAME TEXT(20), "
        "PRIMARY KEY (K))");
    execute("CREATE UNIQUE INDEX ByName ON CopyMe (NAME)");

    rwtest::TestDatabase other;
    auto target = std::make_shared<ado::Catalog>();
    auto conn = std::make_shared<ado::Connection>();
    conn->Open(other.connectionString());
    target->setActiveConnection(conn);

    clsDataAccess da;
    da.AddTable(*target, "CopyMe");
    EXPECT_TRUE(reports_.empty());

    target->Tables().Refresh();
    auto copy = target->Tables().Item("CopyMe");
    ASSERT_EQ(copy->Columns().Count(), 3);
    EXPECT_EQ(copy->Columns().Item("AMOUNT")->Type(), ado::adDouble);
    EXPECT_EQ(copy->Columns().Item("NAME")->Type(), ado::adVarWChar);
    EXPECT_EQ(copy->Columns().Item("NAME")->DefinedSize(), 20);
    int primary = 0, others = 0;
    for (long i = 0; i < copy->Indexes().Count(); ++i) {
        (copy->Indexes().Item(i)->PrimaryKey() ? primary : others)++;
    }
    EXPECT_EQ(primary, 1);
    EXPECT_EQ(others, 0);
    conn->Close();
}

}  // namespace
