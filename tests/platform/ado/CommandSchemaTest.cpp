// Commands with typed parameters, schema rowsets, the catalog, and make-table queries.

#include <gtest/gtest.h>

#include "TempDb.h"
#include "ado/Catalog.h"
#include "ado/Command.h"
#include "ado/Recordset.h"
#include "ado/Sql.h"
#include "vb/Conversion.h"

using adotest::column;
using adotest::TempDb;
using vb::Variant;

namespace {

// The primary key of S names D before B, while the table declares B, A, C, D, so key order and
// column order can be told apart in the checks. Counter's AUTOINCREMENT makes SQLite create
// sqlite_sequence, the one system table the schema test expects. E has no key, which gives the
// case of an empty key rowset.
const char* kSchema = R"(
CREATE TABLE E (N LONG, T TEXT(5) COLLATE NOCASE, M LONGTEXT COLLATE NOCASE, C CHAR(20));
CREATE TABLE S (B TEXT(10) COLLATE NOCASE NOT NULL, A DECIMAL(12,4), C DATETIME, D LONG,
                PRIMARY KEY (D, B));
CREATE TABLE Counter (ID INTEGER PRIMARY KEY AUTOINCREMENT, X SHORT);
CREATE VIEW VS AS SELECT B, D FROM S;
INSERT INTO S VALUES ('b', 1.5, '2004-01-01 00:00:00', 1);
INSERT INTO Counter (X) VALUES (1);
)";

}  // namespace

// Parameters fill the question marks in the order they were appended. Their values stay set
// between executions, so each later step changes just the one it is about.
TEST(Command, TypedPositionalParameters) {
    TempDb db(kSchema);
    auto c = db.open();
    auto cmd = std::make_shared<ado::Command>();
    cmd->setActiveConnection(c);
    cmd->setCommandText("INSERT INTO E VALUES( ?,?,?,?)");
    ado::ParameterPtr p[4] = {
        cmd->CreateParameter("N", ado::adInteger, ado::adParamInput, 0),
        cmd->CreateParameter("T", ado::adVarChar, ado::adParamInput, 5),
        cmd->CreateParameter("M", ado::adLongVarChar, ado::adParamInput, 1500),
        cmd->CreateParameter("C", ado::adChar, ado::adParamInput, 20)};
    for (auto& q : p) cmd->Parameters().Append(q);
    p[0]->setValue(Variant("12"));
    // The size given to CreateParameter is a limit: this text is refused rather than cut to 5
    // characters. The same text fits M's 1500 below and is stored as plain data.
    p[1]->setValue(Variant("x'); DROP TABLE E; --"));  // too long for its 5 characters
    EXPECT_THROW(cmd->Execute(nullptr, nullptr, ado::adExecuteNoRecords), vb::Err);
    p[1]->setValue(Variant("it's"));
    p[2]->setValue(Variant("x'); DROP TABLE E; --"));
    p[3]->setValue(Variant::Null());
    long n = 0;
    cmd->Execute(&n, nullptr, ado::adExecuteNoRecords);
    EXPECT_EQ(n, 1);
    // Text that is no number cannot fill an adInteger parameter, although "12" could. The call
    // throws and adds no row, as the two rows counted later show.
    p[0]->setValue(Variant("abc"));
    EXPECT_THROW(cmd->Execute(), vb::Err);
    // A fraction is converted to the parameter's type, so 2.5 is stored as 2.
    p[0]->setValue(Variant(2.5));
    cmd->Execute();
    // C is NULL in both rows, and joining NULL with || would make the whole row NULL, which
    // group_concat leaves out; ifnull puts '-' there instead. The first row thus reads 12, it's,
    // the long text and a final '-'.
    EXPECT_EQ(db.raw("SELECT group_concat(N || T || M || ifnull(C, '-'), '|') FROM E"),
              "12it'sx'); DROP TABLE E; ---|2it'sx'); DROP TABLE E; ---");
    // Parameters are found by name without regard to case: "t" finds "T".
    EXPECT_EQ(cmd->Parameters()["t"]->Size(), 5);

    auto query = std::make_shared<ado::Command>();
    query->setActiveConnection(c);
    query->setCommandText("SELECT * FROM E WHERE T = ? AND N > ?");
    query->Parameters().Append(query->CreateParameter("t", ado::adVarWChar, ado::adParamInput, 5));
    query->Parameters().Append(query->CreateParameter("n", ado::adInteger));
    // T is declared NOCASE, so IT'S matches both stored rows; N > 5 then keeps 12 and drops 2,
    // leaving one record.
    query->Parameters()[0]->setValue(Variant("IT'S"));
    query->Parameters()[1]->setValue(Variant::Long(5));
    auto rs = query->Execute();
    EXPECT_EQ(rs->RecordCount(), 1);
    vb::VariantArray values = {Variant("it's"), Variant::Long(0)};
    // Values passed to Execute apply to that call alone. With N > 0 both rows match, yet the
    // recordset opened from the same command below finds one again, because the parameters still
    // hold 5.
    EXPECT_EQ(query->Execute(nullptr, &values)->RecordCount(), 2);
    auto opened = std::make_shared<ado::Recordset>();
    opened->setLockType(ado::adLockBatchOptimistic);
    opened->Open(query);
    EXPECT_EQ(opened->RecordCount(), 1);
    opened->Requery();  // with the same values
    EXPECT_EQ(opened->RecordCount(), 1);
}

TEST(Command, QuotingHelperKeepsTextAsText) {
    TempDb db(kSchema);
    auto c = db.open();
    c->Execute("INSERT INTO E (N, T) VALUES (1, " + ado::sqlQuoted("O'Br") + ")");
    EXPECT_EQ(ado::sqlQuoted("O'Br"), "'O''Br'");
    // The quote is doubled inside the literal and read back as one; the match with O'Br then rests
    // on the column's NOCASE.
    auto rs = c->Execute("SELECT N FROM E WHERE T = " + ado::sqlLiteral(Variant("o'br")));
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(ado::sqlLiteral(Variant(vb::Date::fromParts(2004, 9, 30))), "'2004-09-30 00:00:00'");
    EXPECT_EQ(ado::sqlLiteral(Variant(true)), "-1");
    // Seventeen significant digits are enough for a double to be read back as exactly the same
    // value.
    EXPECT_EQ(ado::sqlLiteral(Variant(0.1)), "0.10000000000000001");
    EXPECT_EQ(ado::sqlLiteral(Variant::Null()), "NULL");
}

TEST(Schema, RowsetsOfTablesColumnsAndKeys) {
    TempDb db(kSchema);
    auto c = db.open();
    auto tables = c->OpenSchema(ado::adSchemaTables);
    tables->setFilter(Variant("TABLE_TYPE <> 'SYSTEM TABLE'"));
    EXPECT_EQ(column(*tables, "TABLE_NAME"), "Counter,E,S,VS");
    EXPECT_EQ(column(*tables, "TABLE_TYPE"), "TABLE,TABLE,TABLE,VIEW");
    // Restrictions go by position, here the fourth for the table type, and an empty Variant leaves
    // its column unrestricted.
    auto system = c->OpenSchema(ado::adSchemaTables,
                                {Variant(), Variant(), Variant(), Variant("SYSTEM TABLE")});
    EXPECT_EQ(column(*system, "TABLE_NAME"), "sqlite_sequence");

    auto cols = c->OpenSchema(ado::adSchemaColumns, {Variant(), Variant(), Variant("s")});
    cols->setSort("ORDINAL_POSITION");
    EXPECT_EQ(column(*cols, "COLUMN_NAME"), "B,A,C,D");
    // These are ADO type numbers in declared order: adVarWChar, adNumeric, adDate and adInteger.
    EXPECT_EQ(column(*cols, "DATA_TYPE"), "202,131,7,3");
    EXPECT_EQ(column(*cols, "CHARACTER_MAXIMUM_LENGTH"), "10,-,-,-");
    // D is nullable although it belongs to the key: SQLite demands a value there only where NOT
    // NULL is declared, as for B.
    EXPECT_EQ(column(*cols, "IS_NULLABLE"), "False,True,True,True");
    EXPECT_EQ(column(*cols, "NUMERIC_SCALE"), "-,4,-,-");

    auto keys = c->OpenSchema(ado::adSchemaPrimaryKeys, {Variant(), Variant(), Variant("S")});
    EXPECT_EQ(column(*keys, "COLUMN_NAME"), "D,B");
    EXPECT_EQ(column(*keys, "PK_NAME"), "PrimaryKey,PrimaryKey");
    // A table without a key gives an empty rowset, not an error; so does an unknown table name
    // below.
    EXPECT_EQ(c->OpenSchema(ado::adSchemaPrimaryKeys, {Variant(), Variant(), Variant("E")})
                  ->RecordCount(),
              0);
    EXPECT_EQ(
        c->OpenSchema(ado::adSchemaColumns, {Variant(), Variant(), Variant("nope")})->RecordCount(),
        0);
}

TEST(Catalog, CopiesATableStructureIntoAnotherDatabase) {
    TempDb source(kSchema);
    TempDb target;
    auto from = std::make_shared<ado::Catalog>();
    from->setActiveConnection(source.open());
    auto to = std::make_shared<ado::Catalog>();
    // The catalog accepts a connection string as well as an open connection.
    to->setActiveConnection(target.connectionString());

    ado::TablePtr src = from->Tables()["s"];
    EXPECT_EQ(src->Type(), "TABLE");
    EXPECT_EQ(from->Tables()["VS"]->Type(), "VIEW");
    EXPECT_THROW(from->Tables()["nope"], vb::Err);

    // Numeric becomes Double, text keeps its width, the primary key is copied.
    auto copy = std::make_shared<ado::Table>(src->Name());
    for (long i = 0; i < src->Columns().Count(); ++i) {
        ado::ColumnPtr sc = src->Columns()[i];
        ado::ColumnPtr nc;
        if (sc->Type() == ado::adNumeric)
            nc = std::make_shared<ado::Column>(sc->Name(), ado::adDouble);
        else if (sc->Type() == ado::adVarWChar)
            nc = std::make_shared<ado::Column>(sc->Name(), sc->Type(), sc->DefinedSize());
        else
            nc = std::make_shared<ado::Column>(sc->Name(), sc->Type());
        // The attributes carry whether a column may be NULL; the IS_NULLABLE check below relies on
        // them to keep B required.
        nc->setAttributes(sc->Attributes());
        copy->Columns().Append(nc);
    }
    // The table is appended before its key, so the index goes to a table that already belongs to
    // the target catalog.
    to->Tables().Append(copy);
    for (long i = 0; i < src->Indexes().Count(); ++i) {
        ado::IndexPtr si = src->Indexes()[i];
        if (!si->PrimaryKey()) continue;
        auto ni = std::make_shared<ado::Index>(si->Name());
        ni->setPrimaryKey(true);
        // The index's own column order is followed, D then B. The type passed here is adVarWChar
        // even for D, whose column still reports 3, a Long, afterwards.
        for (long k = 0; k < si->Columns().Count(); ++k)
            ni->Columns().Append(si->Columns()[k]->Name(), ado::adVarWChar);
        copy->Indexes().Append(ni);
    }
    // A separate connection reads the result, so the checks see what is in the database and not
    // just the catalog's objects.
    auto c = target.open();
    auto cols = c->OpenSchema(ado::adSchemaColumns, {Variant(), Variant(), Variant("S")});
    EXPECT_EQ(column(*cols, "COLUMN_NAME"), "B,A,C,D");
    // Only A differs from the source: 131 (numeric) has become 5 (double).
    EXPECT_EQ(column(*cols, "DATA_TYPE"), "202,5,7,3");
    EXPECT_EQ(column(*cols, "IS_NULLABLE"), "False,True,True,True");
    auto keys = c->OpenSchema(ado::adSchemaPrimaryKeys, {Variant(), Variant(), Variant("S")});
    EXPECT_EQ(column(*keys, "COLUMN_NAME"), "D,B");
    EXPECT_EQ(to->Tables()["S"]->Indexes()["PrimaryKey"]->Columns().Count(), 2);
}

TEST(SelectInto, MakesATableWithTheDeclaredTypes) {
    TempDb db(kSchema);
    auto c = db.open();
    long n = 0;
    // The count reported for a make-table query is the number of rows copied, here the single row
    // of S.
    c->Execute("SELECT S.* INTO SActual FROM S", &n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(db.raw("SELECT group_concat(type) FROM pragma_table_info('SActual')"),
              "TEXT(10),DECIMAL(12,4),DATETIME,LONG");
    // Here & joins text, as in Jet, where SQLite's own & works on bits: 'k' & 1 gives "k1". Y and
    // Z have no declared type to copy, so theirs must come from the expressions.
    c->Execute("SELECT Counter.*, X * 1.5 AS Y, 'k' & X AS Z INTO CBak FROM Counter");
    auto rs = adotest::batchRs(c, "SELECT * FROM CBak");
    EXPECT_EQ(rs->Fields()["ID"].Type(), ado::adInteger);
    EXPECT_EQ(rs->Fields()["X"].Type(), ado::adSmallInt);
    EXPECT_EQ(rs->Fields()["Y"].Type(), ado::adDouble);
    EXPECT_EQ(rs->Fields()["Z"].Type(), ado::adVarWChar);
    EXPECT_EQ(vb::CStr(rs->Value("Z")), "k1");
    // Text keeps comparing without regard to case; a second make-table of the name fails.
    EXPECT_EQ(
        c->Execute("SELECT count(*) FROM SActual WHERE B = 'B'")->Fields()[0].Value().asLong(), 1);
    EXPECT_THROW(c->Execute("SELECT S.* INTO SActual FROM S"), vb::Err);
}
