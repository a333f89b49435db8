// Writing changes back: one transaction per batch, all or nothing, nothing typed lost.

#include <gtest/gtest.h>

#include <functional>

#include "TempDb.h"
#include "ado/Recordset.h"
#include "vb/Conversion.h"

using adotest::TempDb;
using vb::Variant;

namespace {

const char* kSchema = R"(
CREATE TABLE K (ID LONG PRIMARY KEY, NAME TEXT(10) COLLATE NOCASE NOT NULL, ADA DOUBLE,
                CERT_KEY LONG DEFAULT 0);
INSERT INTO K VALUES (1, 'one', 1.0, 0), (2, 'two', 2.0, 0), (3, 'three', 3.0, 0);
CREATE TABLE L (A LONG, B TEXT(10) COLLATE NOCASE);
INSERT INTO L VALUES (1, 'x'), (1, 'x'), (2, 'y');
)";

// The program's usual way: read, disconnect, edit, reconnect, submit.
std::shared_ptr<ado::Recordset> disconnected(const std::shared_ptr<ado::Connection>& c,
                                             const std::string& sql) {
    auto rs = adotest::batchRs(c, sql);
    rs->setActiveConnection(nullptr);
    return rs;
}

}  // namespace

TEST(Batch, WritesInsertsUpdatesAndDeletesTogether) {
    TempDb db(kSchema);
    auto c = db.open();
    auto rs = disconnected(c, "SELECT * FROM K ORDER BY ID");
    rs->setValue("NAME", Variant("uno"));  // row 1
    rs->MoveNext();
    rs->Delete();  // row 2
    rs->AddNew();
    rs->setValue("ID", Variant::Long(4));
    rs->setValue("NAME", Variant("four"));
    rs->Update();
    EXPECT_EQ(db.raw("SELECT NAME FROM K WHERE ID = 1"), "one");  // nothing written yet
    rs->setActiveConnection(c);
    rs->setMarshalOptions(ado::adMarshalModifiedOnly);
    rs->UpdateBatch();
    EXPECT_EQ(
        db.raw("SELECT group_concat(ID || NAME || CERT_KEY) FROM (SELECT * FROM K ORDER BY ID)"),
        "1uno0,3three0,4four0");
    EXPECT_EQ(rs->Value("CERT_KEY").asLong(), 0);  // the database's default shows on the new row
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->setFilter(Variant::Long(ado::adFilterAffectedRecords));
    EXPECT_EQ(rs->RecordCount(), 2);  // the updated and the added row are visible; the deleted went
}

TEST(Batch, RefusedBatchWritesNothingAndKeepsEveryChange) {
    TempDb db(kSchema);
    auto c = db.open();
    auto rs = disconnected(c, "SELECT * FROM K ORDER BY ID");
    rs->setValue("ADA", Variant(10.0));  // row 1: fine on its own
    rs->Update();
    rs->MoveLast();
    rs->Delete();  // row 3
    rs->AddNew();
    rs->setValue("ID", Variant::Long(2));  // a duplicate key
    rs->setValue("NAME", Variant("dup"));
    rs->Update();
    rs->setActiveConnection(c);
    try {
        rs->UpdateBatch();
        FAIL() << "the duplicate key was taken";
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.Number, ado::adErrProvider);
        EXPECT_NE(e.Description.find("INSERT INTO"), std::string::npos) << e.Description;
        EXPECT_EQ(e.Description.find("dup"), std::string::npos) << "values stay out of messages";
    }
    EXPECT_EQ(db.raw("SELECT group_concat(ID || ':' || ADA) FROM K"), "1:1.0,2:2.0,3:3.0");
    rs->setFilter(Variant::Long(ado::adFilterPendingRecords));
    EXPECT_EQ(rs->RecordCount(), 2);  // the change and the new row (the deleted row is hidden)
    rs->setFilter(Variant::Long(ado::adFilterConflictingRecords));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value("NAME").asString(), "dup");

    // The user corrects the key and submits again.
    rs->setValue("ID", Variant::Long(5));
    rs->Update();
    rs->UpdateBatch();
    EXPECT_EQ(db.raw("SELECT group_concat(ID || ':' || ifnull(ADA, '')) FROM (SELECT * FROM K "
                     "ORDER BY ID)"),
              "1:10.0,2:2.0,5:");
}

TEST(Batch, RowsOfATableWithoutKeyAreWrittenOnceEach) {
    TempDb db(kSchema);
    auto c = db.open();
    auto rs = disconnected(c, "SELECT * FROM L");
    EXPECT_EQ(rs->Fields().Count(), 2);     // the rowid is fetched, not shown
    rs->setValue("B", Variant("changed"));  // the first of two equal rows
    rs->MoveNext();
    rs->MoveNext();
    rs->Delete();
    rs->setActiveConnection(c);
    rs->UpdateBatch();
    EXPECT_EQ(db.raw("SELECT group_concat(A || B) FROM L"), "1changed,1x");
}

TEST(Batch, RowChangedMeanwhileIsRefused) {
    TempDb db(kSchema);
    auto c = db.open();
    auto rs = disconnected(c, "SELECT * FROM K ORDER BY ID");
    db.open()->Execute("UPDATE K SET NAME = 'other' WHERE ID = 1");
    rs->setValue("NAME", Variant("mine"));
    rs->MoveNext();
    rs->setValue("ADA", Variant(20.0));
    rs->Update();
    rs->setActiveConnection(c);
    try {
        rs->UpdateBatch();
        FAIL();
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.Number, ado::adErrRowNotLocated);
        EXPECT_NE(e.Description.find("Row cannot be located for updating"), std::string::npos);
    }
    EXPECT_EQ(db.raw("SELECT NAME || ADA FROM K WHERE ID = 2"), "two2.0");  // the other row neither
    rs->MoveFirst();
    EXPECT_EQ(rs->Value("NAME").asString(), "mine");
    EXPECT_EQ(rs->Status() & ado::adRecModified, ado::adRecModified);

    // A change to another column of the same row does not collide.
    auto again = disconnected(c, "SELECT * FROM K WHERE ID = 1");
    db.open()->Execute("UPDATE K SET ADA = 5 WHERE ID = 1");
    again->setValue("CERT_KEY", Variant::Long(77));
    again->setActiveConnection(c);
    again->UpdateBatch();
    EXPECT_EQ(db.raw("SELECT NAME || ADA || CERT_KEY FROM K WHERE ID = 1"), "other5.077");
}

// A batch over rows that nothing has touched since they were read skips the check of each
// row's values; what this connection itself did since (a statement, a transaction undone after
// the read) still makes the check run and refuse the row.
TEST(Batch, ARowChangedMeanwhileByTheSameConnectionIsRefusedToo) {
    const std::pair<const char*, std::function<std::shared_ptr<ado::Recordset>(
                                     const std::shared_ptr<ado::Connection>&)>>
        cases[] = {
            {"changed by a statement",
             [](const std::shared_ptr<ado::Connection>& c) {
                 auto rs = disconnected(c, "SELECT * FROM K WHERE ID = 1");
                 c->Execute("UPDATE K SET NAME = 'other' WHERE ID = 1");
                 return rs;
             }},
            {"read in a transaction undone since",
             [](const std::shared_ptr<ado::Connection>& c) {
                 c->BeginTrans();
                 c->Execute("UPDATE K SET NAME = 'passing' WHERE ID = 1");
                 auto rs = disconnected(c, "SELECT * FROM K WHERE ID = 1");
                 c->RollbackTrans();
                 return rs;
             }},
        };
    for (const auto& [what, read] : cases) {
        TempDb db(kSchema);
        auto c = db.open();
        auto rs = read(c);
        const std::string before = db.raw("SELECT NAME FROM K WHERE ID = 1");
        rs->setValue("NAME", Variant("mine"));
        rs->setActiveConnection(c);
        EXPECT_THROW(rs->UpdateBatch(), vb::Err) << what;
        EXPECT_EQ(db.raw("SELECT NAME FROM K WHERE ID = 1"), before) << what;
        EXPECT_EQ(rs->Value("NAME").asString(), "mine") << what;
    }

    // Untouched since the read: written.
    TempDb db(kSchema);
    auto c = db.open();
    auto rs = disconnected(c, "SELECT * FROM K ORDER BY ID");
    rs->setValue("NAME", Variant("mine"));
    rs->setActiveConnection(c);
    rs->UpdateBatch();
    EXPECT_EQ(db.raw("SELECT NAME FROM K WHERE ID = 1"), "mine");
}

// A changed row edited again keeps the originals of the columns each edit changed: the batch
// finds it by its key as read, checks every changed column and CancelBatch restores them all.
TEST(Batch, ARowEditedAgainKeepsTheOriginalsOfEveryChangedColumn) {
    TempDb db(kSchema);
    auto c = db.open();
    const int name = 1, ada = 2;
    auto editTwice = [&](const std::string& sql, int second, const Variant& value) {
        auto rs = disconnected(c, sql);
        rs->setValue("NAME", Variant("uno"));
        rs->MoveNext();
        rs->MoveFirst();
        rs->setFieldValue(second, value);
        rs->Update();
        EXPECT_EQ(rs->originalValue(name).asString(), "one");
        EXPECT_EQ(rs->originalValue(0).asLong(), 1);
        return rs;
    };
    auto rs = editTwice("SELECT * FROM K ORDER BY ID", ada, Variant(10.0));
    EXPECT_EQ(rs->originalValue(ada).asDouble(), 1.0);
    db.open()->Execute("UPDATE K SET ADA = 5 WHERE ID = 1");
    rs->setActiveConnection(c);
    EXPECT_THROW(rs->UpdateBatch(), vb::Err);  // the second edit's column changed meanwhile
    rs->CancelBatch();
    rs->MoveFirst();
    EXPECT_EQ(rs->Value("NAME").asString(), "one");
    EXPECT_EQ(rs->Value("ADA").asDouble(), 1.0);

    db.open()->Execute("UPDATE K SET ADA = 1 WHERE ID = 1");
    const auto submit = [&](const std::shared_ptr<ado::Recordset>& edited) {
        edited->setActiveConnection(c);
        edited->UpdateBatch();
    };
    submit(editTwice("SELECT * FROM K ORDER BY ID", ada, Variant(10.0)));
    EXPECT_EQ(db.raw("SELECT NAME || ADA FROM K WHERE ID = 1"), "uno10.0");
    // The key changed by the second edit: the row is found by the key it was read with.
    db.open()->Execute("UPDATE K SET NAME = 'one' WHERE ID = 1");
    submit(editTwice("SELECT * FROM K WHERE ID = 1", 0, Variant::Long(10)));
    EXPECT_EQ(db.raw("SELECT group_concat(ID || NAME) FROM (SELECT * FROM K ORDER BY ID)"),
              "2two,3three,10uno");
}

TEST(Batch, ChangesWithoutABaseTableAreRefusedNotDropped) {
    TempDb db(kSchema);
    auto c = db.open();
    auto rs = adotest::batchRs(c, "SELECT COUNT(*) AS N, SUM(ADA) AS TOTAL FROM K");
    rs->setValue("TOTAL", Variant(1.0));
    EXPECT_THROW(rs->UpdateBatch(), vb::Err);
    EXPECT_EQ(rs->Status() & ado::adRecModified, ado::adRecModified);

    // An expression beside table columns: the table columns are written.
    auto mixed = adotest::batchRs(c, "SELECT ID, NAME, ADA * 2 AS TWICE FROM K WHERE ID = 1");
    mixed->setValue("TWICE", Variant(5.0));
    mixed->setValue("NAME", Variant("uno"));
    mixed->UpdateBatch();
    EXPECT_EQ(db.raw("SELECT NAME || ADA FROM K WHERE ID = 1"), "uno1.0");
}

TEST(Batch, CancelBatchRestoresTheRowsAsRead) {
    TempDb db(kSchema);
    auto rs = disconnected(db.open(), "SELECT * FROM K ORDER BY ID");
    rs->setValue("NAME", Variant("x"));
    rs->MoveNext();
    rs->Delete();
    rs->AddNew();
    rs->setValue("ID", Variant::Long(9));
    rs->Update();
    rs->CancelBatch();
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->MoveFirst();
    EXPECT_EQ(rs->Value("NAME").asString(), "one");
    EXPECT_EQ(rs->Status(), ado::adRecUnmodified);
}

TEST(Batch, OptimisticLockWritesEachRowAtOnce) {
    TempDb db(kSchema);
    auto c = db.open();
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorType(ado::adOpenDynamic);
    rs->setCursorLocation(ado::adUseClient);
    rs->setLockType(ado::adLockOptimistic);
    rs->Open("SELECT * FROM K ORDER BY ID", c);
    rs->setValue("NAME", Variant("uno"));
    rs->Move(0);  // commits the row
    EXPECT_EQ(db.raw("SELECT NAME FROM K WHERE ID = 1"), "uno");
    rs->AddNew();
    rs->setValue("ID", Variant::Long(1));  // refused: the row stays new and editable
    rs->setValue("NAME", Variant("dup"));
    EXPECT_THROW(rs->Update(), vb::Err);
    EXPECT_EQ(rs->EditMode(), ado::adEditAdd);
    rs->setValue("ID", Variant::Long(7));
    rs->Update();
    EXPECT_EQ(db.raw("SELECT NAME FROM K WHERE ID = 7"), "dup");
    rs->MoveFirst();
    rs->Delete();
    EXPECT_EQ(db.raw("SELECT count(*) FROM K WHERE ID = 1"), "0");
    rs->MoveNext();
    EXPECT_EQ(rs->Value("ID").asLong(), 2);

    auto ro = std::make_shared<ado::Recordset>();
    ro->Open("SELECT * FROM K", c);
    EXPECT_THROW(ro->setValue("NAME", Variant("no")), vb::Err);
}

TEST(Batch, UpdateBatchInsideACallersTransaction) {
    TempDb db(kSchema);
    auto c = db.open();
    auto rs = adotest::batchRs(c, "SELECT * FROM K WHERE ID = 1");
    c->BeginTrans();
    rs->setValue("ADA", Variant(7.0));
    rs->UpdateBatch();
    c->RollbackTrans();
    EXPECT_EQ(db.raw("SELECT ADA FROM K WHERE ID = 1"), "1.0");
}

TEST(Batch, EachRowWritesOnlyItsChangedColumnsAndSameValuesInOtherStoredFormsDoNotCollide) {
    // Another program stored these in other forms of the values the layer reads: a Currency
    // with more decimals than it keeps, a Single as its full double, a date as a US text.
    TempDb db(R"(
CREATE TABLE F (ID LONG PRIMARY KEY, C CURRENCY, S SINGLE, D DATETIME, T TEXT(10) COLLATE NOCASE);
INSERT INTO F VALUES (1, 1.23456, 0.100000001490116, '9/30/2004', 'abc'),
                     (2, 2.5, 0.25, '2004-09-30 00:00:00', 'abc'),
                     (3, 7.12345, 0.5, '2004-09-30 00:00:00', 'abc');
)");
    auto c = db.open();
    auto rs = disconnected(c, "SELECT * FROM F ORDER BY ID");
    EXPECT_EQ(vb::CStr(rs->Value("C")), "1.2346");
    rs->setValue("C", Variant(vb::Currency::fromScaled(10000)));  // row 1: C
    rs->MoveNext();
    rs->setValue("S", Variant(0.75f));  // row 2: S and D
    rs->setValue("D", Variant(vb::CDate(Variant("10/1/2004"))));
    rs->MoveNext();
    rs->setValue("C", Variant(vb::Currency::fromScaled(30000)));  // row 3: C, as row 1
    rs->Update();
    db.open()->Execute("UPDATE F SET C = 9 WHERE ID = 2");  // a column row 2 does not change
    rs->setActiveConnection(c);
    rs->UpdateBatch();
    EXPECT_EQ(db.raw("SELECT group_concat(ID || ':' || C || ':' || S || ':' || D, ' ') FROM "
                     "(SELECT * FROM F ORDER BY ID)"),
              "1:1:0.100000001490116:9/30/2004 2:9:0.75:2004-10-01 00:00:00 "
              "3:3:0.5:2004-09-30 00:00:00");

    // A text changed meanwhile only in its case is a change all the same.
    db.open()->Execute("UPDATE F SET T = 'ABC' WHERE ID = 1");
    auto again = disconnected(c, "SELECT * FROM F WHERE ID = 1");
    db.open()->Execute("UPDATE F SET T = 'Abc' WHERE ID = 1");
    again->setValue("T", Variant("mine"));
    again->setActiveConnection(c);
    EXPECT_THROW(again->UpdateBatch(), vb::Err);
    EXPECT_EQ(db.raw("SELECT T FROM F WHERE ID = 1"), "Abc");
}

TEST(Batch, AnEmptyTextIsWrittenAsATextNotNull) {
    TempDb db(kSchema);
    auto c = db.open();
    auto rs = disconnected(c, "SELECT * FROM L ORDER BY A");
    rs->setValue("B", Variant(""));  // an update
    rs->AddNew();
    rs->setValue("A", Variant::Long(3));
    rs->setValue("B", Variant(""));  // an insert
    rs->Update();
    rs->setActiveConnection(c);
    rs->UpdateBatch();
    EXPECT_EQ(db.raw("SELECT count(*) FROM L WHERE B = ''"), "2");
    rs->MoveFirst();
    EXPECT_TRUE(rs->Value("B").isString());
}

// A worksheet row of 175 figures changes them all at once: more columns than one SQL function
// takes as arguments, so the check of another connection's change runs in groups — and still
// sees a change in the last group.
TEST(Batch, AWideRowChangedWholeIsWrittenAndStillChecked) {
    std::string ddl = "CREATE TABLE W (ID LONG PRIMARY KEY";
    std::string values = "INSERT INTO W VALUES (1";
    for (int i = 0; i < 175; ++i) {
        ddl += ", C" + std::to_string(i) + " DOUBLE";
        values += ", 0";
    }
    TempDb db(ddl + ");\n" + values + ");\n");
    auto c = db.open();
    const auto changeAll = [](ado::Recordset& rs, double v) {
        for (int i = 0; i < 175; ++i) rs.setValue("C" + std::to_string(i), Variant(v));
    };
    auto rs = disconnected(c, "SELECT * FROM W");
    changeAll(*rs, 1.5);
    rs->setActiveConnection(c);
    rs->UpdateBatch();
    EXPECT_EQ(db.raw("SELECT C0 || '/' || C174 FROM W"), "1.5/1.5");

    auto later = disconnected(c, "SELECT * FROM W");
    db.open()->Execute("UPDATE W SET C170 = 9 WHERE ID = 1");
    changeAll(*later, 2.5);
    later->setActiveConnection(c);
    try {
        later->UpdateBatch();
        FAIL();
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.Number, ado::adErrRowNotLocated);
    }
    EXPECT_EQ(db.raw("SELECT C0 || '/' || C170 FROM W"), "1.5/9.0");
}
