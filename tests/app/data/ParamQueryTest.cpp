// The statements with positional values: values never change what a statement does, on the
// shared connection or on a connection the caller names.
#include "DataFixture.h"
#include "app/data/ParamQuery.h"

namespace {

using apptest::DataTest;
namespace pq = app::paramquery;

TEST_F(DataTest, ValuesGoInAsValuesOnTheSharedAndOnAGivenConnection) {
    // Pasted between quotes, this text would end the literal, make the condition true for each row
    // and comment out the rest.
    const std::string hostile = "x' OR 1=1 --";
    // As a bound value the text is compared whole and matches no description, so no row is
    // changed.
    EXPECT_EQ(pq::execute("UPDATE PY_CORRECTION_REASON SET PY_REASON_DESC = ? WHERE "
                          "PY_REASON_DESC = ?",
                          {vb::Variant("never"), vb::Variant(hostile)}),
              0);
    EXPECT_EQ(count("PY_CORRECTION_REASON", "PY_REASON_DESC = 'never'"), 0);

    EXPECT_EQ(pq::execute("INSERT INTO PY_CORRECTION_REASON (PY_REASON_CODE, PY_REASON_DESC) "
                          "VALUES (?, ?)",
                          {vb::Variant::Integer(901), vb::Variant(hostile)}),
              1);
    auto rs = pq::readDetached(
        "SELECT PY_REASON_DESC FROM PY_CORRECTION_REASON WHERE "
        "PY_REASON_CODE = ?",
        {vb::Variant::Long(901)});
    // The recordset has let go of its connection, yet its rows can still be read below.
    EXPECT_EQ(rs->ActiveConnection(), nullptr);
    ASSERT_TRUE(pq::hasRows(rs));
    EXPECT_EQ(rs->Value("PY_REASON_DESC").asString(), hostile);

    // A second connection to the same file finds the row inserted through the shared one.
    auto own = std::make_shared<ado::Connection>();
    own->Open(db_.connectionString());
    EXPECT_EQ(pq::query(own, "SELECT * FROM PY_CORRECTION_REASON WHERE PY_REASON_DESC = ?",
                        {vb::Variant(hostile)})
                  ->RecordCount(),
              1);
    // The condition 1 = 0 holds for no row, so hasRows must answer False for a result that is
    // there but empty.
    EXPECT_FALSE(pq::hasRows(
        pq::query(own, "SELECT * FROM PY_CORRECTION_REASON WHERE 1 = ?", {vb::Variant::Long(0)})));
    own->Close();
    EXPECT_TRUE(reports_.empty());
}

}  // namespace
