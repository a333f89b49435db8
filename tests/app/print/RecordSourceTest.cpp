// The record sources of the entry reports and the small caption routines: their exact texts,
// the fiscal year in every join with the directory, and the rows they give on a database
// whose directory holds two years.

#include <algorithm>

#include "PrintFixture.h"
#include "app/print/EntryPrint.h"
#include "app/print/modMain.h"
#include "report/DataReport.h"
#include "vb/Conversion.h"

namespace printtest {
namespace {

// Checks record-source statements in two ways: the plain tests build one and compare its SQL text
// and bound values without opening a database, while the RecordSourceRows tests open it on the
// fixture's database and look at the rows. This helper gives the plain tests one fixed key: year
// 2004, county 1, period 2, district 61119, school 0. It takes form and table by value because the
// builder may rename the strings it is passed.
app::Statement source(std::string form, std::string table, int16_t choice = 0, int16_t taxType = 0,
                      bool detail = false) {
    return app::BuildReportRecordSource(form, table, 2004, 1, 2, 61119, 0, detail, choice, taxType);
}

std::vector<int32_t> longs(const vb::VariantArray& values) {
    std::vector<int32_t> out;
    for (const vb::Variant& v : values) out.push_back(vb::CLng(v));
    return out;
}

TEST(RecordSource, TheGeneralStatementJoinsTheDirectoryOnTheFiscalYear) {
    const app::Statement s = source("att_sd", "ATT_SD");
    EXPECT_EQ(s.sql,
              "select * from ATT_SD,qvn_leas where ATT_SD.FISCAL_YEAR = ? and ATT_SD.PERIOD_ID = ? "
              "and ATT_SD.COUNTY_ID = ? and ATT_SD.SCHOOL_DISTRICT_ID = ? and ATT_SD.SCHOOL_ID = ? "
              "and qvn_leas.FISCAL_YEAR = ? and qvn_leas.COUNTY_ID = ? and "
              "qvn_leas.SCHOOL_DISTRICT_ID = ? and qvn_leas.SCHOOL_ID = ?");
    // Year, period, county, district and school for the form's table, then the same without the
    // period for the directory. The builder is called with county 1 before period 2, yet the
    // statement binds the period first, so swapping the two arguments would show here as 1, 2
    // instead of 2, 1.
    EXPECT_EQ(longs(s.values), (std::vector<int32_t>{2004, 2, 1, 61119, 0, 2004, 1, 61119, 0}));
}

TEST(RecordSource, SpecialFormsKeepTheirOwnConditionsAndTheYearOfTheDirectory) {
    struct Case {
        const char* form;
        int16_t choice;
        int16_t taxType;
        bool detail;
        std::vector<const char*> contains;
        std::vector<int32_t> values = {};  // empty: not looked at
    };
    // Where values are listed, their order matters as much as the text. TAX binds its tax type 1
    // sixth, between the school of the entry table and the year of the directory; ROCPSCHOOL has
    // no school condition on its own table and so binds eight values; BRL_SD_CSP_NEW reads its
    // table alone and binds five.
    const std::vector<Case> cases = {
        {"ATT_CS_BG_U",
         0,
         0,
         false,
         {"select ATT_CS_BG_U.*, qvn_leas.CharterFundingType",
          "ATT_CS_BG_U.SCHOOL_ID = ? and ATT_CS_BG_U.type = 1 and", "qvn_leas.FISCAL_YEAR = ?"}},
        {"ATT_CS_RL",
         0,
         0,
         false,
         {"select iif(OptionDay=1, 'Yes' , 'No') as CEASE,ATT_CS_RL.*",
          "qvn_leas.FISCAL_YEAR = ?"}},
        {"TAX",
         0,
         1,
         false,
         {"ATT_SD.SCHOOL_ID = ? and ATT_SD.taxtype = ? and",
          "qvn_leas.SCHOOL_ID = ? order by TaxType,rescountyname,resschooldistname asc"},
         {2004, 2, 1, 61119, 0, 1, 2004, 1, 61119, 0}},
        {"SENPSLCI", 0, 0, true, {"code + chr(13) + Name", "qvn_leas.FISCAL_YEAR = ?"}},
        {"ROCPSCHOOL",
         0,
         0,
         false,
         {"where ATT_SD.FISCAL_YEAR = ? and ATT_SD.PERIOD_ID = ? and ATT_SD.COUNTY_ID = ? and "
          "ATT_SD.SCHOOL_DISTRICT_ID = ? and qvn_leas.FISCAL_YEAR = ? and qvn_leas.COUNTY_ID = ? "
          "and qvn_leas.SCHOOL_DISTRICT_ID = ? and qvn_leas.SCHOOL_ID = ?"},
         {2004, 2, 1, 61119, 2004, 1, 61119, 0}},
        {"DISTSCHLLIMITK12",
         0,
         0,
         false,
         {"((DISTSCHLLIMITK12.SCHOOL_DISTRICT_ID) = [qvn_leas].[SCHOOL_DISTRICT_ID])",
          "((DISTSCHLLIMITK12.FISCAL_YEAR) = [qvn_leas].[FISCAL_YEAR])"}},
        {"BRL_SD_CSP_NEW",
         0,
         0,
         false,
         {"select DISTINCT SCHOOL_DISTRICT_ID,PERIOD_ID,FISCAL_YEAR,COUNTY_ID,SCHOOL_ID from "
          "BRL_SD_CSP_NEW where FISCAL_YEAR = ? and PERIOD_ID = ? and COUNTY_ID = ? and "
          "SCHOOL_DISTRICT_ID = ? and SCHOOL_ID = ?"},
         {2004, 2, 1, 61119, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // TAX and ROCPSCHOOL get a table named differently from the form, so their expected pieces
        // show that the conditions carry the table's name while the form's name selects the
        // statement.
        const app::Statement s = source(
            c.form,
            c.form == std::string("TAX") || c.form == std::string("ROCPSCHOOL") ? "ATT_SD" : c.form,
            c.choice, c.taxType, c.detail);
        for (const char* piece : c.contains)
            EXPECT_NE(s.sql.find(piece), std::string::npos) << s.sql;
        if (!c.values.empty()) {
            EXPECT_EQ(longs(s.values), c.values);
        }
    }
}

// Of the choices tried, 2 alone switches to the allocation: the builder overwrites both strings
// passed in, and a caller that goes on using them sees the new name. Choice 1 keeps the names and
// adds the CEASE column; 0, 3 and 999 do neither.
TEST(RecordSource, TheAdaAllocationChoiceRenamesTheFormAndTheTable) {
    for (int16_t choice : {0, 1, 2, 3, 999}) {
        SCOPED_TRACE(choice);
        std::string form = "AttCsBgCoe", table = "AttCsBgCoe";
        const std::string text =
            app::BuildReportRecordSource(form, table, 2004, 1, 2, 61119, 0, false, choice, 0).sql;
        const bool allocation = choice == 2;
        EXPECT_EQ(form, allocation ? "ATTCSBGCOEADA" : "AttCsBgCoe");
        EXPECT_EQ(table, allocation ? "ATTCSBGCOEADA" : "AttCsBgCoe");
        EXPECT_EQ(text.find("as CEASE") != std::string::npos, choice == 1) << text;
        EXPECT_NE(text.find(allocation ? "from ATTCSBGCOEADA,qvn_leas" : "AttCsBgCoe,qvn_leas"),
                  std::string::npos)
            << text;
    }
}

TEST(RecordSource, TheCharterBlockGrantRowsOfEachTypeJoinOnTheYear) {
    const std::string hours =
        app::CharterBlockGrantRecordSource("ATT_CS_BG_U", 2, 2004, 1, 2, 61119, 0).sql;
    EXPECT_EQ(hours.rfind("select iif(Optionday=0,'No','Yes') as CEASE, ATT_CS_BG_U.Dater, ", 0),
              0u)
        << hours;
    EXPECT_NE(hours.find("ATT_CS_BG_U.type = 2 and"), std::string::npos) << hours;
    const std::string nonResident =
        app::CharterBlockGrantRecordSource("ATT_CS_BG_U", 11, 2004, 1, 2, 61119, 0).sql;
    EXPECT_NE(nonResident.find("ATT_CS_BG_U.type = 11 and"), std::string::npos);
    for (const std::string& t : {hours, nonResident})
        EXPECT_NE(t.find("qvn_leas.FISCAL_YEAR = ?"), std::string::npos) << t;
}

using RecordSourceRows = PrintTest;

TEST_F(RecordSourceRows, ADirectoryOfTwoYearsGivesEachEntryRowOnce) {
    sql("DROP TABLE Gate");
    sql("CREATE TABLE GATE (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, SCHOOL_DISTRICT_ID "
        "LONG, SCHOOL_ID LONG, GateParticipation LONG)");
    sql("INSERT INTO GATE VALUES (2004, 2, 98, 98765, 0, 1)");
    // Now the LEA stands in the directory for 2004 and 2005. A join on county, district and school
    // alone would pair the one entry row with both and give two rows; the year condition keeps it
    // at one.
    addDirectoryYear(2005);
    std::string form = "GATE", table = "GATE";
    ado::RecordsetPtr rs = app::OpenRows(
        app::BuildReportRecordSource(form, table, 2004, 98, 2, 98765, 0, false, 0, 0));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(vb::CStr(rs->Value("GateParticipation")), "YES");
    EXPECT_EQ(vb::CStr(rs->Value("qvn_leas.fiscal_year")), "2004");
}

TEST_F(RecordSourceRows, TheTaxStatementTakesTheRowsOfTheTaxTypeAskedFor) {
    sql("CREATE TABLE TAXROWS (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
        "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, TaxType LONG, rescountyname TEXT(50), "
        "resschooldistname TEXT(50))");
    // Row A differs from row B in the tax type, and row C from row B in the period. Asking for
    // period 2 and type 1 must give B alone, and type 0 must give A: zero is a type to match, not
    // a wish for all types.
    sql("INSERT INTO TAXROWS VALUES (2004, 2, 98, 98765, 0, 0, 'A', 'A')");
    sql("INSERT INTO TAXROWS VALUES (2004, 2, 98, 98765, 0, 1, 'B', 'B')");
    sql("INSERT INTO TAXROWS VALUES (2004, 1, 98, 98765, 0, 1, 'C', 'C')");
    for (int16_t taxType : {0, 1}) {
        SCOPED_TRACE(taxType);
        std::string form = "TAX", table = "TAXROWS";
        ado::RecordsetPtr rs = app::OpenRows(
            app::BuildReportRecordSource(form, table, 2004, 98, 2, 98765, 0, false, 0, taxType));
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(vb::CStr(rs->Value("rescountyname")), taxType ? "B" : "A");
    }
}

TEST(RecordSource, EveryStatementHasAValueForEachMark) {
    for (const char* form :
         {"ATT_SD", "ATT_CS_BG_U", "ATT_CS_RL", "GATE", "ATTCSBGCOE", "TAX", "ROCPSCHOOL",
          "BRL_SD_CSP_NEW", "ROCPSCHOOLREVLOCAL", "ROCPLOCAL", "DISTSCHLLIMITK12", "SENPSLCI",
          "SECOSTPOOL", "SELPAADAALLOC", "SPEDTAXALLOC"}) {
        SCOPED_TRACE(form);
        const app::Statement s = source(form, form);
        // Values are matched to marks by position, so a surplus on either side would break the
        // opening or put later values on the wrong columns.
        EXPECT_EQ(size_t(std::count(s.sql.begin(), s.sql.end(), '?')), s.values.size()) << s.sql;
        EXPECT_EQ(s.sql.find("2004"), std::string::npos) << s.sql;
    }
}

TEST(Captions, AppendSelectedSumLineAddsOnlyTheSelectedNumbers) {
    struct Case {
        vb::Variant a, b;
        // flagB comes before flagA, as in the call below, although the values go a, b: with 2 and
        // 3, true then false selects b and gives 3.
        bool flagB, flagA;
        const char* line;
    };
    const vb::Variant text("abc"), null = vb::Variant::Null();
    // Rounding comes after adding: 12.4 + 17.45 = 29.85 is printed as 30, where rounding first
    // would give 12 + 17 = 29. Text that is no number and Null count as 0, while "1,234" is read
    // as a number and printed with its separator again.
    for (const Case& c : {
             Case{vb::Variant("12.4"), vb::Variant(17.45), true, true, "30"},
             Case{vb::Variant(2.0), vb::Variant(3.0), true, false, "3"},
             Case{vb::Variant(2.0), vb::Variant(3.0), false, true, "2"},
             Case{vb::Variant(2.0), vb::Variant(3.0), false, false, "0"},
             Case{text, vb::Variant(5.0), false, true, "0"},
             Case{vb::Variant("1,234"), null, true, true, "1,234"},
             Case{text, text, true, true, "0"},
         }) {
        EXPECT_EQ(app::AppendSelectedSumLine(c.a, c.b, c.flagB, c.flagA, "x\r\n"),
                  std::string("x\r\n") + c.line + "\r\n");
    }
}

TEST(Captions, SetReportFormNameCaptionKeepsATitleThatNamesTheScreen) {
    report::Definition def = report::parseLayout(R"({"name": "t", "sections": [
        {"name": "Section1", "kind": "PageHeader", "height": 300, "controls": [
          {"type": "label", "name": "lblFormName", "width": 900, "height": 240}]},
        {"name": "Section3", "kind": "Detail", "height": 300}]})",
                                                 "test");
    report::DataReport r(std::move(def));
    struct Case {
        const char* title;
        const char* caption;
    };
    // An empty title gives the two names on two lines; a title that already holds the screen's
    // name, even in other letter case, stands alone; another title takes the place of the second
    // name.
    for (const Case& c : {Case{"", "Charter\r\nBlock Grant"},
                          Case{"CHARTER block grant, resident", "CHARTER block grant, resident"},
                          Case{"Resident", "Charter\r\nResident"}}) {
        app::SetReportFormNameCaption(c.title, r, "Charter", "Block Grant");
        EXPECT_EQ(r.Sections("section1").Controls("LBLFORMNAME").Caption(), c.caption);
    }
}

}  // namespace
}  // namespace printtest
