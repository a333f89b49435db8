// Certification keys and certificate numbers: the checksum, the text form of each column type,
// the stamping routines and the folds.
#include <gtest/gtest.h>

#include "StatusFixture.h"
#include "app/status/CertKeys.h"
#include "app/status/CertificateNumber.h"
#include "app/status/clsMyCRC32.h"
#include "vb/Date.h"
#include "vb/Strings.h"

using namespace app;

namespace rwtest {
namespace {

// The standard CRC-32 of all bytes, bit by bit (no table), as a second opinion.
int32_t standardCrc(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return static_cast<int32_t>(~c);
}

// What a key must be: the standard CRC-32 of the Windows-1252 text without its first byte.
int32_t expectedKey(const std::string& text) {
    const std::string bytes = vb::toWindows1252(text);
    return bytes.size() < 2 ? 0 : standardCrc(bytes.substr(1));
}

TEST(clsMyCRC32, TableAndDigests) {
    clsMyCRC32 crc;
    EXPECT_EQ(crc.tableEntry(0), 0u);
    EXPECT_EQ(crc.tableEntry(1), 0x77073096u);
    EXPECT_EQ(crc.tableEntry(255), 0x2D02EF8Du);
    const std::pair<const char*, int32_t> cases[] = {
        {"", 0},
        {"a", 0},                   // one character: nothing is digested
        {"abc", -1029100744},       // C2A92B38, the CRC of "bc"
        {"123456789", 1905600112},  // 71952670, the CRC of "23456789"
        {"123-45", 575777235},      // the fold of the keys 123 and -45: CRC of "23-45"
        {"x\xC3\xA9", 198489425},   // "xé": é is the one byte E9
    };
    for (const auto& [text, key] : cases) {
        EXPECT_EQ(crc.GetCRC32(text), key) << text;
        EXPECT_EQ(expectedKey(text), key) << text;
    }
    // Every length around the eight-byte and the 16- and 64-byte steps, in plain ASCII and with
    // a two-byte character first or last (in each of the steps as the length grows).
    for (const std::string tail : {"", "\xC3\xA9"}) {
        std::string text;
        for (int n = 0; n < 300; ++n) {
            text.push_back(static_cast<char>('0' + n % 43));
            EXPECT_EQ(crc.GetCRC32(text + tail), expectedKey(text + tail)) << text + tail;
            EXPECT_EQ(crc.GetCRC32(tail + text), expectedKey(tail + text)) << tail + text;
        }
    }
}

class CertKeys : public StatusTest {
  protected:
    void SetUp() override {
        StatusTest::SetUp();
        exec(
            "CREATE TABLE CertFixture (FISCAL_YEAR LONG NOT NULL, PERIOD_ID LONG NOT NULL, "
            "ID LONG NOT NULL, CERT_KEY LONG, S SHORT, SG SINGLE, D DOUBLE, C CURRENCY, "
            "DT DATETIME, B YESNO, T TEXT(20) COLLATE NOCASE, "
            "PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, ID))");
    }

    // A recordset over the table's rows, ready for edits.
    ado::RecordsetPtr open(const std::string& table, const std::string& order = "") {
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open("select * from " + table + order, conn(), ado::adOpenStatic,
                 ado::adLockBatchOptimistic);
        return rs;
    }
    void addRow(ado::Recordset& rs, int32_t id,
                std::vector<std::pair<const char*, vb::Variant>> values) {
        rs.AddNew();
        rs.setValue("FISCAL_YEAR", vb::Variant::Long(2004));
        rs.setValue("PERIOD_ID", vb::Variant::Long(2));
        rs.setValue("ID", vb::Variant::Long(id));
        for (const auto& [name, v] : values) rs.setValue(name, v);
        rs.Update();
    }
};

// Each column type in its text form, read back from the database with its declared type.
TEST_F(CertKeys, EveryColumnTypeInItsTextForm) {
    struct Case {
        std::vector<std::pair<const char*, vb::Variant>> values;
        std::string text;  // after "20042<id>"
    };
    const Case cases[] = {
        {{}, ""},  // every other value Null: nothing
        {{{"S", vb::Variant::Integer(-15)}, {"D", vb::Variant(12.5)}}, "-1512.5"},
        {{{"SG", vb::Variant(0.1f)}, {"D", vb::Variant(1.0 / 3.0)}}, "0.10.333333333333333"},
        {{{"SG", vb::Variant(1.0f / 3.0f)}, {"D", vb::Variant(1e15)}}, "0.33333331E+15"},
        {{{"D", vb::Variant(-0.0)}, {"C", vb::Variant(vb::Currency::fromDouble(1234.5678))}},
         "01234.5678"},
        {{{"C", vb::Variant(vb::Currency::fromDouble(3))}, {"B", vb::Variant(true)}}, "3True"},
        {{{"B", vb::Variant(false)}, {"T", vb::Variant(" a b ")}}, "False a b "},
        {{{"DT", vb::Variant(vb::Date::fromParts(2004, 9, 30, 15, 5, 7))}}, "9/30/2004 3:05:07 PM"},
        {{{"DT", vb::Variant(vb::Date::fromParts(2004, 9, 30))}, {"T", vb::Variant("")}},
         "9/30/2004"},
        {{{"S", vb::Variant::Integer(0)}}, "0"},  // 0 is not Null
    };
    {
        auto rs = open("CertFixture");
        int32_t id = 1;
        for (const auto& c : cases) addRow(*rs, id++, c.values);
        rs->UpdateBatch();
    }
    auto rs = open("CertFixture", " order by ID");
    std::vector<std::string> texts;
    for (size_t i = 0; i < std::size(cases); ++i, rs->MoveNext()) {
        const std::string expected = "20042" + std::to_string(i + 1) + cases[i].text;
        rs->setValue("CERT_KEY", vb::Variant::Long(12345));  // its own value never counts
        EXPECT_EQ(fcnGetStringForCertKey("CertFixture", *rs), expected) << i;
        texts.push_back(expected);
    }
    SetCertKeysInRs("CertFixture", rs, false);
    EXPECT_TRUE(rs->IsEOF());
    rs->MoveFirst();
    for (size_t i = 0; i < texts.size(); ++i, rs->MoveNext())
        EXPECT_EQ(rs->Value("CERT_KEY").asLong(), expectedKey(texts[i])) << texts[i];
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The keys stamped on a save, before the rows reach the database, are the keys the stored rows
// give when they are read again (as the certified import does): each value takes its column's
// type as soon as it is assigned.
TEST_F(CertKeys, KeysStampedBeforeTheSaveMatchTheStoredRows) {
    auto rs = open("CertFixture");
    addRow(*rs, 1,
           {{"S", vb::Variant(7.5)},         // a Double into a 16-bit column: rounded to even
            {"SG", vb::Variant(1.0 / 3.0)},  // a Double into a Single column
            {"D", vb::Variant(0.1 + 0.2)},
            {"C", vb::Variant(2.34567)},  // a Double into a Currency column
            {"DT", vb::Variant("9/30/2004 15:05:07")},
            {"B", vb::Variant::Integer(-1)},
            {"T", vb::Variant("\xE2\x82\xAC 5")}});  // the euro sign is the one byte 80
    addRow(*rs, 2,
           {{"D", vb::Variant(-1.5e15)},
            {"DT", vb::Variant(vb::Date::fromParts(1899, 12, 30, 8, 0, 0))}});
    // 2004 2 1, then 8, 0.3333333, 0.3, 2.3457, the date and time, True and the text.
    const std::string firstText = "20042180.33333330.32.34579/30/2004 3:05:07 PMTrue\xE2\x82\xAC 5";
    rs->MoveFirst();
    EXPECT_EQ(fcnGetStringForCertKey("CertFixture", *rs), firstText);
    rs->MoveNext();
    EXPECT_EQ(fcnGetStringForCertKey("CertFixture", *rs), "200422-1.5E+158:00:00 AM");
    SetCertKeysInRs("CertFixture", rs, false);
    std::vector<vb::Variant> stamped;
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) stamped.push_back(rs->Value("CERT_KEY"));
    rs->UpdateBatch();

    auto stored = open("CertFixture", " order by ID");
    SetCertKeysInRs("CertFixture", stored, false);
    stored->MoveFirst();
    for (const vb::Variant& key : stamped) {
        EXPECT_TRUE(key.identical(stored->Value("CERT_KEY")));
        stored->MoveNext();
    }
    stored->MoveFirst();
    EXPECT_EQ(stored->Value("CERT_KEY").asLong(), expectedKey(firstText));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The text runs values together and leaves its first character undigested.
TEST_F(CertKeys, KeysThatCoincide) {
    auto rs = open("CertFixture");
    addRow(*rs, 1, {{"S", vb::Variant::Integer(12)}, {"SG", vb::Variant(3.0f)}});
    addRow(*rs, 11, {{"S", vb::Variant::Integer(2)}, {"SG", vb::Variant(3.0f)}});
    SetCertKeysInRs("CertFixture", rs, false);
    rs->MoveFirst();
    const vb::Variant first = rs->Value("CERT_KEY");
    rs->MoveNext();
    EXPECT_TRUE(first.identical(rs->Value("CERT_KEY")));  // "2004 2 1 12 3" == "2004 2 11 2 3"

    rs->MoveFirst();
    rs->setValue("FISCAL_YEAR", vb::Variant::Long(3004));  // only the first digit changes
    SetCertKeysInRs("CertFixture", rs, true);
    EXPECT_TRUE(first.identical(rs->Value("CERT_KEY")));
    EXPECT_EQ(rs->AbsolutePosition(), 1);  // the current row only, and it stays there
}

// A column of the table that the recordset does not hold is reported on every row and left out
// of its text; the other columns still count.
TEST_F(CertKeys, AColumnTheRecordsetLacksIsReportedOnEveryRow) {
    exec("INSERT INTO CertFixture (FISCAL_YEAR, PERIOD_ID, ID, D) VALUES (2004, 2, 1, 1.5)");
    exec("INSERT INTO CertFixture (FISCAL_YEAR, PERIOD_ID, ID, D) VALUES (2004, 2, 2, 2.5)");
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open("select FISCAL_YEAR, PERIOD_ID, ID, CERT_KEY, D from CertFixture order by ID", conn(),
             ado::adOpenStatic, ado::adLockBatchOptimistic);
    SetCertKeysInRs("CertFixture", rs, false);
    EXPECT_EQ(errors.size(), 12u);  // S, SG, C, DT, B and T, on each of the two rows
    rs->MoveFirst();
    EXPECT_EQ(rs->Value("CERT_KEY").asLong(), expectedKey("2004211.5"));
    rs->MoveNext();
    EXPECT_EQ(rs->Value("CERT_KEY").asLong(), expectedKey("2004222.5"));
}

// A key column spelled otherwise is an ordinary column.
TEST_F(CertKeys, OnlyTheExactKeyColumnIsLeftOut) {
    exec("CREATE TABLE OtherKey (A LONG, Cert_Key LONG)");
    exec("INSERT INTO OtherKey VALUES (7, 99)");
    auto rs = open("OtherKey");
    EXPECT_EQ(fcnGetStringForCertKey("OtherKey", *rs), "799");
}

// A charter's block grant row of a district that fills the charter's figures digests the county
// office's district id.
TEST_F(CertKeys, CharterRowsOfAFillingDistrictCarryTheCountyOffice) {
    exec("DROP TABLE IF EXISTS CS_BA");  // a narrower table than the working one
    exec(
        "CREATE TABLE CS_BA (FISCAL_YEAR LONG, COUNTY_ID LONG, SCHOOL_DISTRICT_ID LONG, "
        "SCHOOL_ID LONG, CERT_KEY LONG, AMOUNT DOUBLE)");
    exec("INSERT INTO CS_BA VALUES (2004, 98, 98765, 9801001, 0, 5)");
    exec("INSERT INTO CS_BA VALUES (2004, 98, 98711, 9871101, 0, 5)");
    program().CountyID = 98;
    exec("UPDATE QVN_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = 0");
    exec(
        "UPDATE QVN_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1 WHERE SCHOOL_ID IN (9801001, "
        "9801004)");
    auto rs = open("CS_BA", " order by SCHOOL_ID");
    rs->MoveLast();
    EXPECT_EQ(fcnGetStringForCertKey("CS_BA", *rs), "2004989871198711015");
    rs->MoveFirst();
    EXPECT_EQ(fcnGetStringForCertKey("cs_ba", *rs), "2004981098098010015");
    SetCertKeysInRs("CS_BA", rs, true);
    const vb::Variant key = rs->Value("CERT_KEY");
    rs->setValue("SCHOOL_DISTRICT_ID", vb::Variant::Long(98722));  // also a filling district
    SetCertKeysInRs("CS_BA", rs, true);
    EXPECT_TRUE(key.identical(rs->Value("CERT_KEY")));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CertKeys, GroupFoldInKeyOrder) {
    auto rs = open("CertFixture");
    EXPECT_EQ(GetGroupCertKey(rs, GetSortOrder(program(), "CertFixture")), 0);  // no rows
    // Added out of key order: the fold still takes ID 1 (key 123) before ID 2 (key -45).
    addRow(*rs, 2, {{"CERT_KEY", vb::Variant::Long(-45)}});
    addRow(*rs, 3, {});  // a Null key adds nothing
    addRow(*rs, 1, {{"CERT_KEY", vb::Variant::Long(123)}});
    const std::string order = GetSortOrder(program(), "CertFixture");
    EXPECT_EQ(order, " Order by FISCAL_YEAR, PERIOD_ID, ID");
    EXPECT_EQ(GetGroupCertKey(rs, order), 575777235);  // CRC of "23-45"
    EXPECT_EQ(rs->Sort(), "");
    program().formname = "CertFixture";
    EXPECT_EQ(GetSortOrder(program(), ""), order);
    exec("CREATE TABLE NoKey (A LONG)");
    EXPECT_EQ(GetSortOrder(program(), "NoKey"), "");

    // genFormCertKey takes the order it is given.
    rs->setSort("ID");
    errors.clear();
    EXPECT_EQ(genFormCertKey(rs), expectedKey("123-45"));  // ID 3's Null key is reported...
    EXPECT_EQ(errors.size(), 1u);                          // ...and left out
    rs->setSort("");                                       // the order the rows were added in
    EXPECT_EQ(genFormCertKey(rs), expectedKey("-45123"));
}

// The fold follows the primary key as the schema lists it, not the order of the columns.
TEST_F(CertKeys, FoldFollowsThePrimaryKeyOrder) {
    exec(
        "CREATE TABLE KeyOrder (A LONG NOT NULL, B LONG NOT NULL, CERT_KEY LONG, "
        "PRIMARY KEY (B, A))");
    exec("INSERT INTO KeyOrder VALUES (1, 2, 11)");
    exec("INSERT INTO KeyOrder VALUES (2, 1, 22)");
    const std::string order = GetSortOrder(program(), "KeyOrder");
    EXPECT_EQ(order, " Order by B, A");
    EXPECT_EQ(GetGroupCertKey(open("KeyOrder", " order by A"), order), expectedKey("2211"));
}

TEST_F(CertKeys, WhereClauseByLogon) {
    clsGlobalParam gp = leaRecord(0);
    gp.SchoolId = 9801001;
    const std::string base = " Where PERIOD_ID = 2 and FISCAL_YEAR = 2004 and COUNTY_ID = 98";
    const struct {
        int logon, group;
        std::string expected;
    } cases[] = {
        {2, 3, base},
        {7, 4, base},
        {3, 3, base + " and SCHOOL_DISTRICT_ID = 98765"},
        {3, 4, base + " and SCHOOL_DISTRICT_ID = 98765 and SCHOOL_ID = 9801001"},
        {4, 4, base + " and SCHOOL_DISTRICT_ID = 98765 and SCHOOL_ID = 9801001"},
    };
    for (const auto& c : cases) {
        gp.LogonUserGroup = c.logon;
        gp.UserGroup = c.group;
        EXPECT_EQ(GetWhereClause(gp), c.expected) << c.logon << "/" << c.group;
    }
}

// The two-table form gives one number from either screen.
TEST_F(CertKeys, TwoTableFoldIsTheSameFromBothScreens) {
    // Tables of the test's own shape in place of the database's.
    for (const char* table : {"AttCsBgCoe", "AttCsBgCoeAda"}) {
        exec(std::string("DROP TABLE IF EXISTS ") + table);
        exec(std::string("CREATE TABLE ") + table +
             " (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, SCHOOL_DISTRICT_ID LONG, "
             "SCHOOL_ID LONG, LINE LONG, CERT_KEY LONG, PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, "
             "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LINE))");
    }
    exec("INSERT INTO AttCsBgCoe VALUES (2004, 2, 98, 10980, 0, 2, 555)");
    exec("INSERT INTO AttCsBgCoe VALUES (2004, 2, 98, 10980, 0, 1, -1234)");
    exec("INSERT INTO AttCsBgCoeAda VALUES (2004, 2, 98, 10980, 0, 1, 777)");
    clsGlobalParam gp = leaRecord(0, "ATTCSBGCOE");
    gp.DistrictID = 10980;  // the county office
    const std::string where = " where COUNTY_ID = 98 and SCHOOL_DISTRICT_ID = 10980";
    const int32_t coe = expectedKey("-1234555");
    const int32_t ada = expectedKey("777");
    const int32_t expected = expectedKey(std::to_string(coe) + std::to_string(ada));

    auto coeRows = open("AttCsBgCoe", where);
    EXPECT_EQ(getAttCsBgCoeGroupCertKey(gp, coeRows, true), expected);
    EXPECT_EQ(gp.NumRecord, 3);
    EXPECT_EQ(gp.formname, "ATTCSBGCOE");
    auto adaRows = open("AttCsBgCoeAda", where);
    gp.NumRecord = 0;
    EXPECT_EQ(getAttCsBgCoeGroupCertKey(gp, adaRows, false), expected);
    EXPECT_EQ(gp.NumRecord, 3);

    // Without allocation rows the form's number is the checksum of the block grant number alone.
    exec("DELETE FROM AttCsBgCoeAda");
    EXPECT_EQ(getAttCsBgCoeGroupCertKey(gp, open("AttCsBgCoe", where), true),
              expectedKey(std::to_string(coe)));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace rwtest
