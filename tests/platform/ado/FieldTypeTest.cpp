// Declared types come back as ADO types and Variant kinds; assigned values convert to them or
// are refused, as Jet refuses them.

#include <gtest/gtest.h>

#include "TempDb.h"
#include "ado/Recordset.h"
#include "vb/Conversion.h"

using adotest::TempDb;
using vb::Variant;
using vb::VarType;

namespace {

// The INSERT leaves out ID, so the counter gives this row 1, and the row added in a later test
// expects 2. Each column but ID has a value here, so no kind below is hidden by a Null.
const char* kSchema = R"(
CREATE TABLE V (ID INTEGER PRIMARY KEY AUTOINCREMENT, L LONG, S SHORT, I INTEGER, B BYTE,
                F SINGLE, D DOUBLE, C CURRENCY, M DECIMAL(10,2), T TEXT(5) COLLATE NOCASE,
                CH CHAR(3) COLLATE NOCASE, MEMO1 MEMO, LT LONGTEXT, DT DATETIME, Y YESNO);
INSERT INTO V (L, S, I, B, F, D, C, M, T, CH, MEMO1, LT, DT, Y)
VALUES (70000, 2, 3, 200, 0.1, 0.1, 12.3456, 8.28, 'abc', 'x', 'memo', 'long', '2004-09-30 15:05:07', -1);
)";

}  // namespace

TEST(FieldTypes, DeclaredTypesMapToAdoTypesAndKinds) {
    TempDb db(kSchema);
    auto rs = adotest::batchRs(db.open(), "SELECT * FROM V");
    // One expectation per column: what the field declares (type, size) and what its value is
    // (kind, and text through CStr). S SHORT and I INTEGER both come back as the two-byte
    // adSmallInt; the INTEGER of the counter key ID comes back as a four-byte adInteger.
    struct Case {
        const char* field;
        int type;
        long size;
        VarType kind;
        const char* text;
    } cases[] = {
        {"ID", ado::adInteger, 4, VarType::Long, "1"},
        {"L", ado::adInteger, 4, VarType::Long, "70000"},
        {"S", ado::adSmallInt, 2, VarType::Integer, "2"},
        {"I", ado::adSmallInt, 2, VarType::Integer, "3"},
        {"B", ado::adUnsignedTinyInt, 1, VarType::Byte, "200"},
        {"F", ado::adSingle, 4, VarType::Single, "0.1"},
        {"D", ado::adDouble, 8, VarType::Double, "0.1"},
        {"C", ado::adCurrency, 8, VarType::Currency, "12.3456"},
        {"M", ado::adNumeric, 19, VarType::Decimal, "8.28"},
        {"T", ado::adVarWChar, 5, VarType::String, "abc"},
        {"CH", ado::adChar, 3, VarType::String, "x"},
        {"MEMO1", ado::adLongVarWChar, 536870910, VarType::String, "memo"},
        {"LT", ado::adLongVarWChar, 536870910, VarType::String, "long"},
        {"DT", ado::adDate, 8, VarType::Date, "9/30/2004 3:05:07 PM"},
        {"Y", ado::adBoolean, 2, VarType::Boolean, "True"},
    };
    for (const Case& k : cases) {
        ado::Field f = rs->Fields()[k.field];
        EXPECT_EQ(f.Type(), k.type) << k.field;
        EXPECT_EQ(f.DefinedSize(), k.size) << k.field;
        EXPECT_EQ(f.Value().type(), k.kind) << k.field;
        EXPECT_EQ(vb::CStr(f.Value()), k.text) << k.field;
    }
    // Asked for as "id" although the column is ID: the lookup ignores case.
    EXPECT_TRUE(rs->Fields()["id"].IsAutoIncrement());
    EXPECT_EQ(rs->Fields()["M"].Precision(), 10);
    EXPECT_EQ(rs->Fields()["M"].NumericScale(), 2);
    EXPECT_TRUE(rs->Fields()["ID"].Attributes() & ado::adFldKeyColumn);

    // An empty result keeps the declared types.
    auto none = adotest::batchRs(db.open(), "Select * from V where 1 <> 1");
    // BOF and EOF together mean there is no row, so the type and size below can't have been taken
    // from a value.
    EXPECT_TRUE(none->IsBOF() && none->IsEOF());
    EXPECT_EQ(none->Fields()["C"].Type(), ado::adCurrency);
    EXPECT_EQ(none->Fields()["T"].DefinedSize(), 5);
}

// Both loops work on the single row of V and never call Update. The first reads each converted
// value back from the open edit; the second checks that a refusal leaves value and edit state
// alone.
TEST(FieldTypes, AssignmentConvertsOrRefuses) {
    TempDb db(kSchema);
    auto rs = adotest::batchRs(db.open(), "SELECT * FROM V");
    // Values are fitted to the column and not just stored: 1.23456 keeps four decimals as a
    // Currency and becomes 1.2346, and "8.285" in DECIMAL(10,2) is a tie that goes to the even
    // digit, 8.28. Numbers given as text may have spaces around them or a thousands comma.
    struct Ok {
        const char* field;
        Variant value;
        VarType kind;
        const char* text;
    } ok[] = {
        {"L", Variant("12"), VarType::Long, "12"},
        {"L", Variant(2.5), VarType::Long, "2"},  // half to even
        {"S", Variant(" 7 "), VarType::Integer, "7"},
        {"D", Variant("1,234.5"), VarType::Double, "1234.5"},
        {"C", Variant(1.23456), VarType::Currency, "1.2346"},
        {"M", Variant("8.285"), VarType::Decimal, "8.28"},
        {"T", Variant(12.5), VarType::String, "12.5"},
        {"DT", Variant("9/30/2004"), VarType::Date, "9/30/2004"},
        {"Y", Variant("True"), VarType::Boolean, "True"},
        {"Y", Variant(0.0), VarType::Boolean, "False"},
        {"T", Variant::Null(), VarType::Null, ""},
    };
    for (const Ok& k : ok) {
        rs->Fields()[k.field] = k.value;
        Variant v = rs->Fields()[k.field].Value();
        EXPECT_EQ(v.type(), k.kind) << k.field;
        // A Null is checked by kind alone; its text in the table is not compared.
        if (!v.isNull()) {
            EXPECT_EQ(vb::CStr(v), k.text) << k.field;
        }
    }
    // Ends the edit that the assignments above began. Without this the EditMode check at the end
    // of the test would find that edit and not the effect of the refusals.
    rs->CancelUpdate();

    // The overflow cases lie outside the range of the target: 3.0e9 is above 2147483647 for a
    // Long, 40000 above 32767 for an Integer, and -1 below 0 for a Byte. Texts too long for their
    // column, 7 characters into TEXT(5) and 4 into CHAR(3), give an ADO error number and not a VB
    // one.
    struct Bad {
        const char* field;
        Variant value;
        long number;
    } bad[] = {
        {"L", Variant("abc"), vb::errnum::TypeMismatch},
        {"L", Variant(""), vb::errnum::TypeMismatch},
        {"L", Variant(3.0e9), vb::errnum::Overflow},
        {"S", Variant::Long(40000), vb::errnum::Overflow},
        {"B", Variant::Long(-1), vb::errnum::Overflow},
        {"M", Variant("123456789"),
         vb::errnum::Overflow},  // DECIMAL(10,2) holds 8 digits before the point
        {"DT", Variant("not a date"), vb::errnum::TypeMismatch},
        {"T", Variant("toolong"), ado::adErrFieldTooSmall},
        {"CH", Variant("four"), ado::adErrFieldTooSmall},
    };
    for (const Bad& k : bad) {
        // Taken before the attempt, so that the value can be compared whether or not the
        // assignment throws.
        Variant before = rs->Fields()[k.field].Value();
        try {
            rs->Fields()[k.field] = k.value;
            ADD_FAILURE() << k.field << " took " << vb::CStr(k.value);
        } catch (const vb::Err& e) {
            EXPECT_EQ(e.Number, k.number) << k.field << ": " << e.Description;
            // The message has to name the field, so that a refusal can be traced to its column.
            EXPECT_NE(e.Description.find(k.field), std::string::npos) << e.Description;
        }
        EXPECT_TRUE(rs->Fields()[k.field].Value().identical(before)) << k.field;
    }
    // A refused assignment must not begin an edit either; nine refusals in a row leave the row
    // unedited.
    EXPECT_EQ(rs->EditMode(), ado::adEditNone);
}

// Sends a new row through the batch, then looks at it twice: as the text the database stores, and
// as values read by a second recordset on the same connection.
TEST(FieldTypes, StoredFormsReadBackExactly) {
    TempDb db(kSchema);
    auto c = db.open();
    auto rs = adotest::batchRs(c, "SELECT * FROM V");
    rs->AddNew();
    // Currency counts in ten-thousandths, so the comparison of scaled with 101 further down is
    // exact and involves no floating point.
    rs->setValue("C", Variant(vb::Currency::fromScaled(101)));  // 0.0101
    rs->setValue("M", Variant("0.07"));
    // 0.3f widened to a double is about 0.3000000119. The stored form must be the short 0.3 that
    // the raw query expects, and it must still read back as the same float.
    rs->setValue("F", Variant(0.3f));
    rs->setValue("DT", Variant(vb::Date::fromParts(2004, 2, 29, 23, 59, 58)));
    rs->setValue("Y", Variant(false));
    rs->setValue("T", Variant("Zz"));
    rs->Update();
    // Update only finishes the row inside the recordset; UpdateBatch writes it. The ID and the raw
    // queries below depend on this second step.
    rs->UpdateBatch();
    EXPECT_EQ(rs->Value("ID").asLong(), 2);  // the counter the database gave
    EXPECT_EQ(db.raw("SELECT DT FROM V WHERE ID = 2"), "2004-02-29 23:59:58");
    EXPECT_EQ(db.raw("SELECT Y FROM V WHERE ID = 2"), "0");
    EXPECT_EQ(db.raw("SELECT F FROM V WHERE ID = 2"), "0.3");

    auto back = adotest::batchRs(c, "SELECT * FROM V WHERE ID = 2");
    EXPECT_EQ(back->Value("C").asCurrency().scaled, 101);
    EXPECT_EQ(vb::CStr(back->Value("M")), "0.07");
    EXPECT_EQ(back->Value("F").asSingle(), 0.3f);
    EXPECT_EQ(vb::CStr(back->Value("DT")), "2/29/2004 11:59:58 PM");
    EXPECT_FALSE(back->Value("Y").asBoolean());
    // L was never assigned, so it must come back as Null and not as 0.
    EXPECT_TRUE(back->Value("L").isNull());
}

// Neither WHERE lets a row through, so the types have to be worked out from the expressions and
// the declared columns. SUM keeps the kind of its column, for example C gives Currency, while AVG
// of a Long gives a Double.
TEST(FieldTypes, ComputedColumnsHaveTypesEvenWithoutRows) {
    TempDb db(kSchema);
    auto c = db.open();
    const char* sql =
        "SELECT SUM(D) AS SD, SUM(L) AS SL, SUM(C) AS SC, COUNT(*) AS N, MAX(S) AS MS, AVG(L) AS "
        "AL "
        "FROM V WHERE 1 <> 1";
    auto rs = c->Execute(sql);
    auto ex = c->Execute(
        "SELECT 1 AS ONE, 2.5 AS HALF, 'x' AS X, D * 2 AS D2, CDbl(L) AS CD, CLng(D) AS CL, "
        "UCase(T) AS U, L + 1 AS L1, IIF(Y, C, 0) AS IC FROM V WHERE 1 <> 1");
    // Both arrays are declared by this one statement: cases goes with the aggregates in rs,
    // expressions with the plain select in ex.
    struct Case {
        const char* field;
        int type;
    } cases[] =
        {
            {"SD", ado::adDouble}, {"SL", ado::adInteger},  {"SC", ado::adCurrency},
            {"N", ado::adInteger}, {"MS", ado::adSmallInt}, {"AL", ado::adDouble},
        },
      expressions[] = {
          {"ONE", ado::adInteger}, {"HALF", ado::adDouble}, {"X", ado::adVarWChar},
          {"D2", ado::adDouble},   {"CD", ado::adDouble},   {"CL", ado::adInteger},
          {"U", ado::adVarWChar},  {"L1", ado::adInteger},  {"IC", ado::adCurrency},
      };
    // An ASSERT, because the values read at the end of the test need a current row.
    ASSERT_FALSE(rs->IsEOF());  // aggregates give one row
    for (const Case& k : cases) EXPECT_EQ(rs->Fields()[k.field].Type(), k.type) << k.field;
    EXPECT_TRUE(ex->IsEOF());
    for (const Case& k : expressions) EXPECT_EQ(ex->Fields()[k.field].Type(), k.type) << k.field;
    // Over no rows SUM is Null, while COUNT is 0.
    EXPECT_TRUE(rs->Value("SD").isNull());
    EXPECT_EQ(rs->Value("N").asLong(), 0);

    // An expression the layer cannot type takes the type of its first value.
    auto guess = c->Execute("SELECT unicode(T) AS G FROM V");
    // For the stored 'abc' unicode gives 97, the code of its first character; a whole number makes
    // the field an adInteger.
    EXPECT_EQ(guess->Fields()["G"].Type(), ado::adInteger);
}
