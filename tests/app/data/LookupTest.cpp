// clsDlookup and clsTableInfoUtil on small fixtures.
#include "DataFixture.h"
#include "app/data/clsDlookup.h"
#include "app/data/clsTableInfoUtil.h"

namespace {

using apptest::DataTest;

// Row 1 has a value in each column and row 2 has nothing but its ID, so each kind of column can be
// asked once with a value and once with Null. No row has ID 3 at first, which gives the tests a
// condition that finds nothing.
class LookupTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        execute(
            "CREATE TABLE Look (ID LONG, NAME TEXT(20), AMOUNT DOUBLE, SEEN DATETIME, "
            "FLAG YESNO)");
        // SQL's doubled quote stores the name as O'Neil, so a lookup that answers 'O''Neil' has
        // doubled the quote again itself.
        execute("INSERT INTO Look VALUES (1, 'O''Neil', 2.5, '2004-09-30 15:05:07', -1)");
        execute("INSERT INTO Look (ID) VALUES (2)");
    }
};

TEST_F(LookupTest, DlookupNzWritesSqlLiteralsAndCachesPerQuestion) {
    app::clsDlookup look;
    struct Case {
        const char* field;
        const char* where;
        vb::Variant expected;
    };
    // The answers are ready to be set into a statement. Text comes in quotes with inner quotes
    // doubled, a date between # marks on the 12-hour clock (15:05:07 becomes 3:05:07 PM), a yes/no
    // value of -1 as True. Null becomes '' for text, 0 for a number and ## for a date, while a row
    // that does not exist gives Empty.
    const Case cases[] = {
        {"NAME", "ID = 1", vb::Variant("'O''Neil'")},
        {"AMOUNT", "ID = 1", vb::Variant(2.5)},
        {"SEEN", "ID = 1", vb::Variant("#9/30/2004 3:05:07 PM#")},
        {"NAME", "ID = 2", vb::Variant("''")},
        {"AMOUNT", "ID = 2", vb::Variant::Integer(0)},
        {"SEEN", "ID = 2", vb::Variant("##")},
        {"FLAG", "ID = 1", vb::Variant("True")},
        {"NAME", "ID = 3", vb::Variant()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(look.DlookupNz(c.field, "Look", c.where).identical(c.expected))
            << c.field << " " << c.where;
    }
    EXPECT_TRUE(reports_.empty());

    // Cached: a change in the table is not seen until a new cache is started.
    execute("UPDATE Look SET NAME = 'Changed' WHERE ID = 1");
    execute("INSERT INTO Look (ID, NAME) VALUES (3, 'Late')");
    // Both conditions were asked in the loop above, so the old name and the earlier Empty come
    // back although the table now holds other values.
    EXPECT_TRUE(look.DlookupNz("NAME", "Look", "ID = 1").identical(vb::Variant("'O''Neil'")));
    EXPECT_TRUE(look.DlookupNz("NAME", "Look", "ID = 3").isEmpty());
    // A field that does not exist gives Empty here because this table and condition were already
    // asked. Under the new cache below, the same field with ID = 2, not yet asked there, throws.
    EXPECT_TRUE(look.DlookupNz("NoSuchField", "Look", "ID = 1").isEmpty());
    // Naming a different current table starts the new cache. This test creates no table called
    // Other, so the name alone is enough.
    look.setCurrentTable("Other");
    EXPECT_TRUE(look.DlookupNz("NAME", "Look", "ID = 1").identical(vb::Variant("'Changed'")));
    EXPECT_TRUE(look.DlookupNz("NAME", "Look", "ID = 3").identical(vb::Variant("'Late'")));

    // Query failures are the caller's, and a question that failed is asked again; a Null
    // outside the typed kinds goes to the handler.
    EXPECT_THROW(look.DlookupNz("NoSuchField", "Look", "ID = 2"), vb::Err);
    // The second call must throw as the first did; a remembered failure would come back as an
    // answer instead.
    EXPECT_THROW(look.DlookupNz("NoSuchField", "Look", "ID = 2"), vb::Err);
    EXPECT_THROW(look.Dlookup("NoSuchField", "Look", "ID < 3"), vb::Err);
    EXPECT_THROW(look.Dlookup("NoSuchField", "Look", "ID < 3"), vb::Err);
    EXPECT_THROW(look.DlookupNz("NAME", "NoSuchTable", "ID = 1"), vb::Err);
    // An empty condition throws here, where Look is not the current table. The next test gets an
    // answer for a blank condition on the current table.
    EXPECT_THROW(look.DlookupNz("NAME", "Look", ""), vb::Err);
    // A yes/no column has no replacement for Null, so the Null itself is returned and the report
    // is made besides.
    EXPECT_TRUE(look.DlookupNz("FLAG", "Look", "ID = 2").isNull());
    // The single report also proves that the calls that threw above reported nothing themselves.
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].module, "clsDlookup");
    EXPECT_EQ(reports_[0].procedure, "nzType");
}

TEST_F(LookupTest, TheCurrentTableBypassesTheCache) {
    app::clsDlookup look;
    look.setCurrentTable("Look");
    // A blank condition on the current table is answered from the first row.
    EXPECT_TRUE(look.DlookupNz("NAME", "Look", " ").identical(vb::Variant("'O''Neil'")));
    execute("UPDATE Look SET NAME = 'Changed' WHERE ID = 1");
    // The same table was asked just before the update, so an answer kept from then would still be
    // O'Neil's.
    EXPECT_TRUE(look.DlookupNz("NAME", "Look", "ID = 1").identical(vb::Variant("'Changed'")));
    // Another letter case is another table for the cache decision.
    EXPECT_TRUE(look.DlookupNz("NAME", "LOOK", "ID = 1").identical(vb::Variant("'Changed'")));

    EXPECT_THROW(look.Dlookup("NAME", "Look", "ID = 1"), vb::Err);  // no recordset yet
    auto rs = query("SELECT * FROM Look ORDER BY ID");
    // Ordered by ID, the last row is ID 2. Getting 2 for a condition that asks for ID 1 is what
    // shows that the recordset's position decides.
    rs->MoveLast();
    look.setCurrentRecordset(rs);
    auto field = look.Dlookup("ID", "Look", "ID = 1");
    ASSERT_TRUE(field.has_value());
    EXPECT_EQ(vb::CLng(field->Value()), 2);  // the current row; the condition is not used

    // LOOK differs from the current table's name by case, so the condition is applied again and
    // finds row 1. SQLite ignores the case of table names and reads the same table.
    auto other = look.Dlookup("NAME", "LOOK", "ID = 1");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(vb::CStr(other->Value()), "Changed");
    // Without a matching row the optional is empty, so a caller has to test it before reading the
    // field's value.
    EXPECT_FALSE(look.Dlookup("NAME", "LOOK", "ID = 9").has_value());
}

TEST_F(DataTest, LayoutLookupReadsTheFirstRowOfAPosition) {
    // This row and the next share position 2:14:C, and this one was inserted first. The third row,
    // at 3:1:A, leaves CT_FIELDS Null for the formula check below.
    execute(
        "INSERT INTO TABLE_INFO (PAGE_NO, LINE_NO, COLUMN_NO, TABLE_NAME, FIELD_NAME, "
        "CT_FIELDS) VALUES (2, 14, 'C', 'ATT_SD', 'FIRST', 'A+B')");
    execute(
        "INSERT INTO TABLE_INFO (PAGE_NO, LINE_NO, COLUMN_NO, TABLE_NAME, FIELD_NAME) "
        "VALUES (2, 14, 'C', 'ATT_SD2', 'SECOND')");
    execute(
        "INSERT INTO TABLE_INFO (PAGE_NO, LINE_NO, COLUMN_NO, TABLE_NAME, FIELD_NAME) "
        "VALUES (3, 1, 'A', 'T', 'F')");
    app::clsTableInfoUtil info;
    std::string table = "unchanged", field = "unchanged";
    // The column letter is given in lower case and still finds the rows stored under C.
    info.getTableFieldName("2:14:c", table, field);
    EXPECT_EQ(table, "ATT_SD");
    EXPECT_EQ(field, "FIRST");
    EXPECT_EQ(info.getCTFormula("2:14:C"), "A+B");
    // The whole position gives both rows; the calls above take their values from the first.
    EXPECT_EQ(info.getTableInfo("2:14:C")->RecordCount(), 2);
    EXPECT_TRUE(reports_.empty());

    // No row: each field read reports; a Null formula reports once and gives "".
    table = field = "unchanged";
    // The two strings are filled by reference, and when no row is found they keep what the caller
    // put in them.
    info.getTableFieldName("9:9:Z", table, field);
    EXPECT_EQ(table, "unchanged");
    EXPECT_EQ(field, "unchanged");
    // One report comes from the table name and one from the field name.
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[1].module, "clsTableInfoUtil");
    EXPECT_EQ(reports_[1].procedure, "getTableFieldName");
    reports_.clear();
    EXPECT_EQ(info.getCTFormula("3:1:A"), "");
    EXPECT_EQ(reports_.size(), 1u);

    // A position that is not "number:number:column" cannot be asked.
    for (const char* bad : {"2:x:C", "2:14", "'1 OR 1=1':1:A"}) {
        // Each bad position breaks the pattern differently: a line that is no number, a missing
        // column, and SQL text in place of the page. Clearing first makes the count of one belong
        // to this position alone.
        reports_.clear();
        auto rs = info.getTableInfo(bad);
        // The caller still gets a recordset object, but a closed one, so it must look at the state
        // before reading rows.
        ASSERT_NE(rs, nullptr);
        EXPECT_EQ(rs->State(), ado::adStateClosed) << bad;
        ASSERT_EQ(reports_.size(), 1u) << bad;
        EXPECT_EQ(reports_[0].procedure, "getTableInfo");
    }
}

}  // namespace
