// Jet statements run as they are written: each case is a statement and the first value it gives.

#include <gtest/gtest.h>

#include "TempDb.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "vb/Conversion.h"

using adotest::TempDb;

namespace {

// The two rows differ where the cases need it: row 1 has a Null N and a set FLAG, row 2 has a Null
// CODE and AMT, a cleared FLAG and N = 255, which is FF in hex. DIST holds digits as text, for the
// comparisons of text with numbers.
const char* kSchema = R"(
CREATE TABLE T (ID LONG PRIMARY KEY, NAME TEXT(20) COLLATE NOCASE, CODE TEXT(10) COLLATE NOCASE,
                AMT DOUBLE, DIST TEXT(10) COLLATE NOCASE, FLAG YESNO, D DATETIME, N LONG);
INSERT INTO T VALUES (1, 'Alpha', 'A1', 1.5, '10980', -1, '2004-06-30 00:00:00', NULL);
INSERT INTO T VALUES (2, 'beta', NULL, NULL, '98765', 0, '2004-07-01 00:00:00', 255);
)";

// Gives the first field of the first row as text. A missing row and a Null get marks of their own,
// so that neither can pass for an empty text. Later rows are not looked at, so cases about how
// many rows match use count(*).
std::string first(ado::Connection& c, const std::string& sql) {
    auto rs = c.Execute(sql);
    if (rs->IsEOF()) return "<no row>";
    vb::Variant v = rs->Fields()[0].Value();
    return v.isNull() ? "<null>" : vb::CStr(v);
}

}  // namespace

// The cases only read, so they share one database and their order does not matter. Some results
// need a second look: str keeps a place for the sign, hence " 2: 255". Left(DIST, 2) > 9 finds
// both rows, 10 and 98, where a text comparison would lose '10'. Int rounds -2.5 down to -3 while
// Fix cuts it to -2, and Round takes ties to the even number, 2 and 4.
TEST(JetSql, StatementsGiveWhatJetGives) {
    TempDb db(kSchema);
    auto c = db.open();
    struct Case {
        const char* sql;
        const char* result;
    } cases[] = {
        // & concatenates, Null as ""; + concatenates texts and propagates Null
        {"SELECT NAME & ' (User Added)' FROM T WHERE ID = 1", "Alpha (User Added)"},
        {"SELECT CODE & NAME FROM T WHERE ID = 2", "beta"},
        {"SELECT CODE + NAME FROM T WHERE ID = 2", "<null>"},
        {"SELECT NAME + ':' + CODE FROM T WHERE ID = 1", "Alpha:A1"},
        {"SELECT CODE + chr(13) + NAME & ' (x)' FROM T WHERE ID = 1", "A1\rAlpha (x)"},
        {"SELECT str(ID) + ':' + str(N) FROM T WHERE ID = 2", " 2: 255"},
        {"SELECT Right('000000'+ Ltrim(str(DIST)),5)+ ' ' + Right('000000'+ Ltrim(str(ID)),7) "
         "FROM T WHERE ID = 1",
         "10980 0000001"},
        {"SELECT AMT + 1 FROM T WHERE ID = 1", "2.5"},
        {"SELECT D + 1 FROM T WHERE ID = 1", "7/1/2004"},
        // text functions against numbers compare as numbers
        {"SELECT count(*) FROM T WHERE mid(DIST,1,2) = 10", "1"},
        {"SELECT count(*) FROM T WHERE mid(DIST,1,2) <> 10", "1"},
        {"SELECT count(*) FROM T WHERE Left(DIST, 2) > 9", "2"},
        // text compares without regard to case
        {"SELECT count(*) FROM T WHERE NAME = 'ALPHA'", "1"},
        {"SELECT count(*) FROM T WHERE UCase(NAME) = 'beta'", "1"},
        // literals
        {"SELECT count(*) FROM T WHERE FLAG = True", "1"},
        {"SELECT count(*) FROM T WHERE FLAG = False", "1"},
        {"SELECT count(*) FROM T WHERE D = #6/30/2004#", "1"},
        {"SELECT count(*) FROM T WHERE D > #06/30/2004#", "1"},
        {"SELECT NAME FROM T WHERE NAME = \"beta\"", "beta"},
        {"SELECT [NAME] FROM [T] WHERE [T].[ID] = 1", "Alpha"},
        {"SELECT A.NAME\rFROM T A\rINNER JOIN T B on A.ID = B.ID\rWHERE A.ID= 2;", "beta"},
        // TOP, UNION with parenthesised members
        {"Select top 1 NAME FROM T ORDER BY ID DESC", "beta"},
        {"SELECT count(*) FROM ((SELECT NAME FROM T WHERE ID = 1) UNION (SELECT NAME FROM T WHERE "
         "ID = 2))",
         "2"},
        {"(SELECT NAME FROM T WHERE ID = 2) UNION (SELECT NAME FROM T WHERE ID = 2)", "beta"},
        {"(SELECT NAME FROM T WHERE ID = 2)", "beta"},
        // VB functions
        {"SELECT Hex(-1)", "FFFFFFFF"},
        {"SELECT Hex(N) FROM T WHERE ID = 2", "FF"},
        {"SELECT IIF(ISNULL(CODE), 'none', CODE) FROM T WHERE ID = 2", "none"},
        {"SELECT IIf(Len(Hex(N))=8, Hex(N), String$(8-Len(Hex(N)),'0') & Hex(N)) FROM T WHERE ID = "
         "2",
         "000000FF"},
        {"SELECT UCase(NAME) & LCase('X') FROM T WHERE ID = 2", "BETAx"},
        {"SELECT Trim('  a  ') & '|' & Space(2) & '|'", "a|  |"},
        {"SELECT CDbl('1.5') * 2", "3"},
        {"SELECT Val('12abc') + 1", "13"},
        {"SELECT Nz(CODE, 'x') FROM T WHERE ID = 2", "x"},
        {"SELECT Int(-2.5) & ' ' & Fix(-2.5)", "-3 -2"},
        {"SELECT Round(2.5) & ' ' & Round(3.5)", "2 4"},
        {"SELECT 7 Mod 3", "1"},
        {"SELECT Mid$('abcdef', 2, 3) & Left('xyz', 1)", "bcdx"},
        {"SELECT sum((cdbl(AMT) - 1) * cdbl(ID)) FROM T WHERE ID = 1", "0.5"},
        {"SELECT iif(FLAG = -1, 'YES', 'No') FROM T WHERE ID = 2", "No"},
    };
    for (const Case& k : cases) {
        // Caught for each case, so that a statement that is refused is reported with its text and
        // the rest still run.
        try {
            EXPECT_EQ(first(*c, k.sql), k.result) << k.sql;
        } catch (const vb::Err& e) {
            ADD_FAILURE() << k.sql << ": " << e.Description;
        }
    }
}

// The steps build on each other in one database: the delete leaves only row 1, the update renames
// it, and the view then reads the new name. Moving a step changes what the later ones expect.
TEST(JetSql, ActionStatements) {
    // A and B exist only to be dropped together below.
    TempDb db(std::string(kSchema) + "CREATE TABLE A (X LONG); CREATE TABLE B (X LONG);");
    auto c = db.open();
    long n = 0;
    c->Execute("DELETE * FROM T WHERE ID = 2", &n);
    // Execute puts the number of affected rows in its second argument; one row has ID 2.
    EXPECT_EQ(n, 1);
    c->Execute("update T set NAME='No', FLAG = False where ID = 1", &n);
    // No WHERE is needed, as only row 1 is left. False is stored as 0, so the joined text is No0.
    EXPECT_EQ(db.raw("SELECT NAME || FLAG FROM T"), "No0");
    // One statement drops two tables, one of them in brackets; the count from sqlite_master shows
    // that both went.
    c->Execute("Drop table [A], B");
    EXPECT_EQ(db.raw("SELECT count(*) FROM sqlite_master WHERE name IN ('A', 'B')"), "0");
    c->Execute("CREATE VIEW Named AS SELECT ID, NAME & '/' & CODE AS LABEL FROM T");
    // The view was written with the & operator and has to work when it is queried later: 'No', '/'
    // and the unchanged CODE 'A1' give No/A1.
    EXPECT_EQ(vb::CStr(c->Execute("SELECT LABEL FROM Named")->Fields()[0].Value()), "No/A1");
    c->Execute("DELETE * FROM T ");
    EXPECT_EQ(db.raw("SELECT count(*) FROM T"), "0");
}
