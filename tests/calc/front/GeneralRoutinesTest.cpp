/*
 * Tests the helpers that calculations share: the builders that turn the current row's keys into
 * WHERE text, the conversion of one key to text, the reading of Null fields as zero, and the
 * closing of recordsets and connections. The builder tests take their row from keyRow, whose seven
 * values all differ, so a builder that reads the wrong column shows up in the text. Errors are
 * expected as vb::Err and told apart by their Number. Only the closing test needs a TestDatabase;
 * the others fill their recordsets by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "Fixtures.h"
#include "ado/Connection.h"
#include "calc/front/GeneralRoutines.h"
#include "support/TestDatabase.h"
#include "vb/Err.h"

namespace {

using vb::Variant;

// A row of fiscal year 2004, period 2, county 19, district 501, school 0, SELPA administrative
// unit 10190 / 7.
std::shared_ptr<ado::Recordset> keyRow() {
    // The second argument is the number of rows: 1 here, 0 where a test wants a recordset without
    // a current row.
    auto rs = calctest::fabricate({"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID",
                                   "SCHOOL_ID", "SelpaAuDist", "SelpaAuDistSchoolId"},
                                  1);
    // The names below differ in case from the column list (period_id for PERIOD_ID), so this row
    // can be filled only while field lookup ignores case.
    rs->Fields().Item("FISCAL_YEAR").setValue(Variant::Long(2004));
    rs->setValue("period_id", Variant::Long(2));
    rs->setValue("County_ID", Variant::Long(19));
    rs->setValue("School_District_ID", Variant::Long(501));
    rs->setValue("School_ID", Variant::Long(0));
    rs->setValue("SelpaAuDist", Variant::Long(10190));
    rs->setValue("SelpaAuDistSchoolId", Variant::Long(7));
    return rs;
}

// Texts are compared character by character, so clause order, blanks and letter case all count:
// FyCountyPeriod puts the county before the period, and the builder by LEA type writes a blank
// after each later carriage return.
TEST(WhereBuilders, GiveCarriageReturnJoinedClausesOfTheCurrentRow) {
    auto rs = keyRow();
    const std::string fy = "\rWHERE Fiscal_Year = 2004";
    const struct {
        const char* name;
        std::string (*build)(ado::Recordset&);
        std::string text;
    } cases[] = {
        {"FyPeriodLea", calc::BuildWhereFyPeriodLea,
         fy + "\rAND Period_ID = 2\rAND County_ID = 19\rAND School_District_ID = 501"
              "\rAND School_ID = 0"},
        {"FyLea", calc::BuildWhereFyLea,
         fy + "\rAND County_ID = 19\rAND School_District_ID = 501\rAND School_ID = 0"},
        // The second period is fixed, with its trailing blank.
        {"FyP2Lea", calc::BuildWhereFyP2Lea,
         fy + "\rAND Period_ID = 2 \rAND County_ID = 19\rAND School_District_ID = 501"
              "\rAND School_ID = 0"},
        {"FyP2District", calc::BuildWhereFyP2District,
         fy + "\rAND Period_ID = 2 \rAND County_ID = 19\rAND School_District_ID = 501"},
        {"FyPeriodDistrict", calc::BuildWhereFyPeriodDistrict,
         fy + "\rAND Period_ID = 2\rAND County_ID = 19\rAND School_District_ID = 501"},
        {"FyPeriod", calc::BuildWhereFyPeriod, fy + "\rAND Period_ID = 2"},
        {"FyCountyPeriod", calc::BuildWhereFyCountyPeriod,
         fy + "\rAND County_ID = 19\rAND Period_ID = 2"},
        {"Fy", calc::BuildWhereFy, fy},
        {"SelpaAu", calc::BuildWhereSelpaAu,
         fy + "\rAND Period_ID = 2\rAND County_ID = 19\rAND School_District_ID = 501"
              "\rAND School_ID = 0\rAND SelpaAuDist = 10190\rAND SelpaAuDistSchoolId = 7"},
        // The administrative unit's district and school, in the row's county.
        {"SelpaAuLea", calc::BuildWhereSelpaAuLea,
         fy + "\rAND Au_County = 19\rAND School_District_ID = 10190\rAND School_ID = 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.build(*rs), c.text);
    }

    // Period 3 does not reach the second-period builders.
    rs->setValue("PERIOD_ID", Variant::Long(3));
    // The search for a single digit is enough because no other key in this text (2004, 19, 501, 0)
    // contains a 3.
    EXPECT_EQ(calc::BuildWhereFyP2Lea(*rs).find('3'), std::string::npos);

    // The type decides how far the text narrows: 5 stops at the county, 2 and 3 go on to the
    // district, 4 to the school. The row has no rop or lea_type column, so those values cannot
    // come from it. The row is in period 3 by now, yet no text names a period.
    const std::pair<int32_t, std::string> byType[] = {
        {2, fy + "\r AND County_ID = 19\r and rop = 0 and school_id = 0 and lea_type = 2 AND "
                 "School_District_ID = 501"},
        {3, fy + "\r AND County_ID = 19\r and lea_type = 3 AND School_District_ID = 501"},
        {4, fy + "\r AND County_ID = 19\r and lea_type = 4 AND School_District_ID = 501"
                 "\rAND School_ID = 0"},
        {5, fy + "\r AND County_ID = 19"},
    };
    // The result is a Variant, so its type is asserted before it is read as a string; a failure
    // there ends the test and skips the remaining types.
    for (const auto& [type, text] : byType) {
        SCOPED_TRACE(type);
        const Variant where = calc::BuildWhereByLeaType(*rs, type);
        ASSERT_TRUE(where.isString());
        EXPECT_EQ(where.asString(), text);
    }
}

TEST(WhereBuilders, EmptyRecordsetGivesNoTextAndNullKeysRaise) {
    auto empty = calctest::fabricate({"Fiscal_Year"}, 0);  // no other column: none is read
    EXPECT_EQ(calc::BuildWhereFyPeriodLea(*empty), "");
    EXPECT_EQ(calc::BuildWhereByLeaType(*empty, 4).asString(), "");

    // The year before the county is valid, so this also shows that a Null further on raises an
    // error instead of returning the clauses built so far.
    auto rs = keyRow();
    rs->setValue("COUNTY_ID", Variant::Null());
    try {
        calc::BuildWhereFyCountyPeriod(*rs);
        FAIL() << "a Null key is no value";
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.Number, vb::errnum::InvalidUseOfNull);
    }
}

// Keys may arrive as integers, doubles or text: 19.0 loses its decimals and " 501 " its blanks.
TEST(WhereBuilders, KeyTextIsAlwaysANumber) {
    EXPECT_EQ(calc::KeyText(Variant::Long(-15)), "-15");
    EXPECT_EQ(calc::KeyText(Variant(19.0)), "19");
    EXPECT_EQ(calc::KeyText(Variant(" 501 ")), "501");
    // A text that is no number never reaches a statement.
    try {
        // The text starts with a digit, so a conversion that stopped at the first non-digit would
        // accept it as 1; the whole text has to be numeric.
        calc::KeyText(Variant("1 OR 1=1"));
        FAIL() << "not a number";
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.Number, vb::errnum::TypeMismatch);
    }
}

// Only five of the field types get a zero, and adDecimal and adNumeric share one. Small integer,
// currency, text and date fields stay Null, so callers reading those must still expect Null.
TEST(NullToZero, NullReadsAsAZeroOfTheFieldsTypeOrStaysNull) {
    struct Case {
        int type;
        vb::VarType result;
    } cases[] = {
        {ado::adInteger, vb::VarType::Integer}, {ado::adSingle, vb::VarType::Single},
        {ado::adDouble, vb::VarType::Double},   {ado::adDecimal, vb::VarType::Decimal},
        {ado::adNumeric, vb::VarType::Decimal}, {ado::adSmallInt, vb::VarType::Null},
        {ado::adCurrency, vb::VarType::Null},   {ado::adVarWChar, vb::VarType::Null},
        {ado::adDate, vb::VarType::Null},
    };
    auto rs = std::make_shared<ado::Recordset>();
    // Each field is named after its index in cases, so F3 is the adDecimal one. Fields are
    // appended before Open, as ADO requires for a recordset built by hand.
    for (size_t i = 0; i < std::size(cases); ++i)
        rs->Fields().Append("F" + std::to_string(i), cases[i].type, 10, ado::adFldIsNullable);
    rs->Fields().Append("Seven", ado::adDouble);
    rs->Open();
    rs->AddNew();
    // Only this field is given a value; the F fields are left unset in the new row and so read as
    // Null.
    rs->setValue("Seven", Variant(7.0));
    rs->Update();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].type);
        const Variant v = calc::NullToZero(rs->Fields().Item("F" + std::to_string(i)));
        EXPECT_EQ(v.type(), cases[i].result);
        // Comparing with Null yields Null rather than True, so only the typed zeros are compared
        // with 0.
        if (!v.isNull()) {
            EXPECT_TRUE(Variant::Eq(v, Variant::Long(0)).truthy());
        }
    }
    EXPECT_TRUE(calc::NullToZero(rs->Fields().Item("Seven")).identical(Variant(7.0)));
}

// Both routines take the caller's own pointer and reset it, whether it was null, closed or open.
TEST(Closing, ClosesWhatIsOpenAndAlwaysLetsGo) {
    rwtest::TestDatabase db;
    std::shared_ptr<ado::Recordset> none;
    calc::CloseAdoRecordset(none);
    EXPECT_EQ(none, nullptr);

    auto open = calctest::openRows(db.connectionString(), "SELECT * FROM QVN_LEAS");
    auto closed = std::make_shared<ado::Recordset>();
    // A second reference keeps the recordset alive after the reset, so its state can still be
    // checked.
    std::shared_ptr<ado::Recordset> keep = open;
    calc::CloseAdoRecordset(open);
    calc::CloseAdoRecordset(closed);
    EXPECT_EQ(open, nullptr);
    EXPECT_EQ(closed, nullptr);
    EXPECT_EQ(keep->State(), ado::adStateClosed);

    auto cn = std::make_shared<ado::Connection>();
    cn->Open(db.connectionString());
    std::shared_ptr<ado::Connection> keepConnection = cn;
    calc::CloseAdoConnection(cn);
    EXPECT_EQ(cn, nullptr);
    EXPECT_EQ(keepConnection->State(), ado::adStateClosed);
    // No expectation follows: the call passes if a null connection raises nothing.
    std::shared_ptr<ado::Connection> noConnection;
    calc::CloseAdoConnection(noConnection);
}

}  // namespace
