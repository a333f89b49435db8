// SHAPE commands: the hierarchies of the grouped reports' commands, chapters, SUMs and errors.

#include <gtest/gtest.h>

#include "TempDb.h"
#include "ado/Command.h"
#include "ado/Recordset.h"
#include "vb/Conversion.h"

using adotest::TempDb;
using vb::Variant;

namespace {

// Only the columns the commands read. The summary sources are stored queries (or tables) whose
// duplicate columns carry their table's name, as Jet names them ("QVN_LEAS.COUNTY_ID").
const char* kSchema = R"(
CREATE TABLE RocpSchool (COUNTY_ID LONG, FISCAL_YEAR LONG, PERIOD_ID LONG, SCHOOL_DISTRICT_ID LONG,
  ROP LONG, ROPNAME TEXT(40) COLLATE NOCASE, ROP_DISTRICT LONG, ROPDISTNAME TEXT(40) COLLATE NOCASE,
  SCHOOL_ID LONG, HIGHSCHOOL TEXT(40) COLLATE NOCASE);
INSERT INTO RocpSchool VALUES (1, 2004, 2, 100, 20, 'Coast ROP', 100, 'Alder', 11, 'Bay High'),
  (1, 2004, 2, 100, 10, 'Valley ROP', 100, 'Alder', 12, 'Hill High'),
  (1, 2004, 2, 100, 10, 'VALLEY ROP', 100, 'Alder', 13, 'Lake High'),
  (1, 2004, 2, 200, 10, 'Valley ROP', 200, 'Birch', 21, 'Ridge High'),
  (1, 2004, 1, 100, 10, 'Valley ROP', 100, 'Alder', 14, 'Other Period');

CREATE TABLE CS_County (COUNTY_ID LONG, FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_NAME TEXT(40));
INSERT INTO CS_County VALUES (1, 2004, 2, 'Alpine');
CREATE TABLE Cs_District (COUNTY_ID LONG, FISCAL_YEAR LONG, PERIOD_ID LONG,
  SCHOOL_DISTRICT_ID LONG, SCHOOL_DISTRICT_NAME TEXT(40));
INSERT INTO Cs_District VALUES (1, 2004, 2, 100, 'Alder'), (1, 2004, 2, 200, 'Birch'),
  (1, 2004, 2, 300, 'Cedar'), (1, 2004, 2, 400, 'Dune');
CREATE TABLE cs_ResCounty (COUNTY_ID LONG, FISCAL_YEAR LONG, PERIOD_ID LONG,
  SCHOOL_DISTRICT_ID LONG, RES_COUNTY_ID LONG, RES_COUNTY_NAME TEXT(40));
INSERT INTO cs_ResCounty VALUES (1, 2004, 2, 100, 1, 'Alpine'), (1, 2004, 2, 100, 2, 'Butte'),
  (1, 2004, 2, 200, 1, 'Alpine'), (1, 2004, 2, 300, 1, 'Alpine');
CREATE TABLE csresDist1 (COUNTY_ID LONG, FISCAL_YEAR LONG, PERIOD_ID LONG,
  SCHOOL_DISTRICT_ID LONG, RES_COUNTY_ID LONG, RES_SCHOOL_DISTRICT_ID LONG,
  RES_SCHOOL_DISTRICT_NAME TEXT(40), ADA_TOT DOUBLE, ClassADA DOUBLE, SpEdRegADA DOUBLE,
  ClassADASpEd DOUBLE, ExtyrADA DOUBLE, ClassADAExtYr DOUBLE);
INSERT INTO csresDist1 VALUES (1, 2004, 2, 100, 1, 10, 'Ash', 10.1, 1, 0, 0, 0, 0),
  (1, 2004, 2, 100, 1, 10, 'Ash', 20.2, NULL, 0, 0, 0, 0),
  (1, 2004, 2, 100, 1, 11, 'Elm', 5, NULL, 0, 0, 0, 0),
  (1, 2004, 2, 100, 2, 20, 'Fir', 3, 3, 0, 0, 0, 0),
  (1, 2004, 2, 200, 1, 10, 'Ash', 7, 7, 0, 0, 0, 0),
  (1, 2004, 2, 300, 1, 10, 'Ash', 9, 9, 0, 0, 0, 0);
CREATE VIEW csresDist AS SELECT * FROM csresDist1;
CREATE TABLE CS_BA (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, SCHOOL_DISTRICT_ID LONG,
  SCHOOL_ID LONG, RES_COUNTY_ID LONG, RES_COUNTY_NAME TEXT(40), RES_SCHOOL_DISTRICT_ID LONG,
  ADA_TOT DOUBLE);
INSERT INTO CS_BA VALUES (2004, 2, 1, 100, 5, 1, 'Alpine', 10, 1), (2004, 2, 1, 100, 5, 2, 'Butte', 20, 2),
  (2004, 2, 1, 100, 5, 1, 'Alpine', 11, 3), (2004, 2, 1, 100, 6, 1, 'Alpine', 12, 4);

CREATE TABLE QVN_LEAS (FISCAL_YEAR LONG, COUNTY_ID LONG, SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG,
  COUNTY_NAME TEXT(40), SCHOOL_DISTRICT_NAME TEXT(40), SCHOOL_NAME TEXT(40));
INSERT INTO QVN_LEAS VALUES (2004, 1, 100, 5, 'Alpine', 'Alder', 'Sun'),
  (2004, 1, 100, 6, 'Alpine', 'Alder', 'Moon'), (2004, 1, 200, 7, 'Alpine', 'Birch', 'Star'),
  (2004, 2, 300, 8, 'Butte', 'Cedar', 'Sky');
CREATE TABLE ATT_CS_BG_U (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG,
  SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, RES_KINDER DOUBLE);
INSERT INTO ATT_CS_BG_U VALUES (2004, 2, 1, 100, 5, 1.5), (2004, 2, 1, 100, 6, 2.5),
  (2004, 2, 1, 200, 7, 3.5), (2004, 2, 2, 300, 8, 4.5), (2004, 1, 1, 100, 5, 9);
CREATE VIEW ATT_CS_BG_U_SUMM_1 AS SELECT q.FISCAL_YEAR AS "QVN_LEAS.FISCAL_YEAR",
  q.COUNTY_ID AS "QVN_LEAS.COUNTY_ID", q.SCHOOL_DISTRICT_ID AS "QVN_LEAS.SCHOOL_DISTRICT_ID",
  q.SCHOOL_ID AS "QVN_LEAS.SCHOOL_ID", q.COUNTY_NAME, q.SCHOOL_DISTRICT_NAME, q.SCHOOL_NAME,
  a.PERIOD_ID AS "ATT_CS_BG_U.PERIOD_ID", a.RES_KINDER
  FROM QVN_LEAS q INNER JOIN ATT_CS_BG_U a ON a.FISCAL_YEAR = q.FISCAL_YEAR
  AND a.COUNTY_ID = q.COUNTY_ID AND a.SCHOOL_ID = q.SCHOOL_ID;

CREATE TABLE TaxMisc (county_id LONG, fiscal_year LONG, period_id LONG,
  RESSCHOOLDISTNAME TEXT(40) COLLATE NOCASE, ResDistrictType TEXT(20) COLLATE NOCASE, Total DOUBLE);
INSERT INTO TaxMisc VALUES (1, 2004, 2, 'Oak', 'ELEMENTARY', 1), (1, 2004, 2, 'Ash', 'UNIFIED', 2),
  (1, 2004, 2, 'Birch', 'ELEMENTARY', 3), (1, 2004, 2, 'Cedar', 'unified', 4),
  (2, 2004, 2, 'Aspen', 'HIGH', 5);

CREATE TABLE ATT_SD_BS_Summary ("qvn_leas.county_id" LONG, "qvn_leas.fiscal_year" LONG,
  "qvn_leas.school_district_id" LONG, "ATT_SD_BS.period_id" LONG, COUNTY_ID LONG,
  county_name TEXT(40), school_district_id LONG, school_district_name TEXT(40),
  res_county_id LONG, res_county_name TEXT(40), res_school_district_id LONG);
INSERT INTO ATT_SD_BS_Summary VALUES (1, 2004, 100, 2, 1, 'Alpine', 100, 'Alder', 1, 'Alpine', 10),
  (1, 2004, 100, 2, 1, 'Alpine', 100, 'Alder', 2, 'Butte', 20),
  (1, 2004, 100, 2, 1, 'Alpine', 100, 'Alder', 1, 'Alpine', 11),
  (1, 2004, 200, 2, 1, 'Alpine', 200, 'Birch', 1, 'Alpine', 10),
  (1, 2004, 200, 3, 1, 'Alpine', 200, 'Birch', 1, 'Alpine', 12);

CREATE TABLE AttCoeCcSeSummary (county_id LONG, fiscal_year LONG, period_id LONG,
  RES_COUNTY_ID LONG, RES_SCHOOL_DISTRICT_ID LONG, ResCountyName TEXT(40),
  ResSchoolDistName TEXT(40), SCHOOL_DISTRICT_ID LONG);
INSERT INTO AttCoeCcSeSummary VALUES (1, 2004, 2, 2, 20, 'Butte', 'Fir', 100),
  (1, 2004, 2, 1, 11, 'Alpine', 'Elm', 100), (1, 2004, 2, 1, 10, 'Alpine', 'Ash', 100),
  (1, 2004, 2, 1, 10, 'Alpine', 'Ash', 200);

CREATE TABLE BRL_SD_NSES_ADA_Summary ("qvn_leas.county_id" LONG,
  "qvn_leas.school_district_id" LONG, "qvn_leas.fiscal_year" LONG,
  "BRL_SD_NSES_ADA.period_id" LONG, COUNTY_ID LONG, county_name TEXT(40),
  DISTRICT_TYPE TEXT(20), school_id LONG);
INSERT INTO BRL_SD_NSES_ADA_Summary VALUES (1, 100, 2004, 2, 1, 'Alpine', 'ELEMENTARY', 51),
  (1, 100, 2004, 2, 1, 'Alpine', 'UNIFIED', 52), (1, 100, 2004, 2, 1, 'Alpine', 'ELEMENTARY', 53);

CREATE TABLE ScicsIncludeTrack ("scics.county_id" LONG, "scics.school_id" LONG,
  "scics.school_district_id" LONG, "scics.fiscal_year" LONG, "scics.period_id" LONG,
  "scics.CERT_KEY" TEXT(20), CountySchoolTuitionFundElementary DOUBLE, Dater DATETIME,
  OptionDay LONG, MyTrack TEXT(10));
INSERT INTO ScicsIncludeTrack VALUES (1, 5, 100, 2004, 2, 'K1', 1.5, '2004-09-30 00:00:00', 1, 'A'),
  (1, 5, 100, 2004, 2, 'K1', 1.5, '2004-09-30 00:00:00', 1, 'B'),
  (1, 6, 100, 2004, 2, 'K2', 0, NULL, 0, NULL);

CREATE TABLE EXPORT_FILE_INFO (FORM_GROUP_NAME TEXT(20) COLLATE NOCASE, FISCAL_YEAR LONG,
  PERIOD_ID LONG, COUNTY_ID LONG, SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, CERTIFICATE LONG,
  CONTACT TEXT(40));
INSERT INTO EXPORT_FILE_INFO VALUES ('ATT_SD', 2004, 2, 1, 100, 0, 255, 'Ann'),
  ('ATT_SD', 2004, 2, 1, 100, 0, -1, 'Bob'), ('ATT_SD', 2004, 2, 1, 100, 0, NULL, 'Cy'),
  ('TAX', 2004, 2, 1, 100, 0, 7, 'Di');
CREATE TABLE VEMO_FORM_GROUP_CERT (FORM_GROUP TEXT(20) COLLATE NOCASE, SNO LONG,
  form_TITLE1 TEXT(40), CERT_CONTENT TEXT(200));
INSERT INTO VEMO_FORM_GROUP_CERT VALUES ('att_sd', 1, 'Title A', 'a'), ('ATT_SD', 1, 'Title B', 'b'),
  ('ATT_SD', 2, 'Title C', 'c');

CREATE TABLE VemoLeaNotes (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG,
  SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, SCHOOL_DISTRICT_NAME TEXT(40), SCHOOL_NAME TEXT(40),
  TYPE TEXT(10) COLLATE NOCASE, Qn1 LONG);
INSERT INTO VemoLeaNotes VALUES (2004, 2, 7, 61630, 0, 'Alder', NULL, 'DISTRICT', 1),
  (2004, 2, 7, 61630, 0, 'Alder', NULL, 'DISTRICT', 0),
  (2004, 2, 7, 61700, 0, 'Birch', NULL, 'DISTRICT', NULL),
  (2004, 2, 7, 61700, 0, 'Birch', NULL, 'COUNTY', 1);
)";

// Ends in a semicolon because connect() appends "Data Source=" and the path straight after it;
// without it the two settings would run together.
const std::string kShapeProvider = "Provider=MSDATASHAPE; Data Provider=Microsoft.JET.OLEDB.4.0;";

// The county office's basic aid supplement summary: five levels down to the single rows.
const std::string kBasicAidCounty =
    "  SHAPE {SELECT * FROM `CS_County`  where county_id = 1  and fiscal_year = 2004 and "
    "period_id = 2  }  AS COE APPEND (( SHAPE {SELECT * FROM `Cs_District`  where county_id = 1  "
    "and fiscal_year = 2004 and period_id = 2  and school_district_id <> 300}  AS District APPEND "
    "(( SHAPE {SELECT * FROM `cs_ResCounty`  where county_id = 1  and fiscal_year = 2004 and "
    "period_id = 2  }  AS ResCounty APPEND (( SHAPE {SELECT * FROM `csresDist1`  where county_id "
    "= 1  and fiscal_year = 2004 and period_id = 2  }  AS ResDist COMPUTE ResDist, "
    "SUM(ResDist.'ADA_TOT') AS Aggregate1,SUM(ResDist.'classada') AS "
    "Aggregate2,SUM(ResDist.'SpEdRegADA') AS Aggregate3,SUM(ResDist.'ClassADASpEd') AS "
    "Aggregate4,SUM(ResDist.'ExtyrADA') AS Aggregate5,SUM(ResDist.'ClassADAExtYr') AS Aggregate6  "
    "By 'FISCAL_YEAR','PERIOD_ID','COUNTY_ID','SCHOOL_DISTRICT_ID','RES_COUNTY_ID','RES_SCHOOL_"
    "DISTRICT_ID','RES_SCHOOL_DISTRICT_NAME') AS ResDist_Grouping RELATE 'FISCAL_YEAR' TO "
    "'FISCAL_YEAR','PERIOD_ID' TO 'PERIOD_ID','COUNTY_ID' TO 'COUNTY_ID','SCHOOL_DISTRICT_ID' TO "
    "'SCHOOL_DISTRICT_ID','RES_COUNTY_ID' TO 'RES_COUNTY_ID') AS ResDist_Grouping) AS ResCounty "
    "RELATE 'FISCAL_YEAR' TO 'FISCAL_YEAR','PERIOD_ID' TO 'PERIOD_ID','COUNTY_ID' TO "
    "'COUNTY_ID','SCHOOL_DISTRICT_ID' TO 'SCHOOL_DISTRICT_ID') AS ResCounty) AS District RELATE "
    "'FISCAL_YEAR' TO 'FISCAL_YEAR','PERIOD_ID' TO 'PERIOD_ID','COUNTY_ID' TO 'COUNTY_ID') AS "
    "District ";

// Begins at the brace, without the SHAPE keyword, so that one test case can put "SHAPE " before it
// and another can wrap it as "SHAPE (SHAPE ...) AS Command1". CERTIFICATE is padded to eight hex
// digits: 255 gives FF and then 000000FF, while -1 gives FFFFFFFF. The row with a Null certificate
// (Cy) and the row of the TAX group (Di) fall to the WHERE, so just Ann and Bob are left to group.
const std::string kCertificateSelect =
    "{SELECT FORM_GROUP_NAME, CONTACT, Right(String$(8, '0') & Hex(CERTIFICATE), 8) AS "
    "CERTIFICATE FROM EXPORT_FILE_INFO WHERE PERIOD_ID = 2 AND FISCAL_YEAR = 2004 AND COUNTY_ID = "
    "1 AND SCHOOL_DISTRICT_ID = 100 AND SCHOOL_ID = 0 AND CERTIFICATE IS NOT NULL AND "
    "FORM_GROUP_NAME = 'ATT_SD'}  AS Command1 APPEND ({SELECT * FROM VEMO_FORM_GROUP_CERT WHERE "
    "FORM_GROUP = 'ATT_SD' AND SNO = 1}  AS Command2 RELATE 'FORM_GROUP_NAME' TO 'FORM_GROUP') "
    "AS Command2";

// Cuts at each comma with no trimming and no quoting, so the field lists of the cases must be
// written without spaces around the commas. For "ROP,ROP_DISTRICT" the first pass takes characters
// 0 to 2 and sets start to 4; the second finds no comma, takes the rest and sets start to 17, past
// the size of 16.
std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> out;
    size_t start = 0;
    // The test is "<=" so that the piece after a last comma is still taken when it is empty. An
    // empty list therefore gives one empty name, not an empty vector.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        // Treating the end of the text as a comma lets the last piece go through the same lines,
        // and then moves start one past the size, which ends the loop.
        if (comma == std::string::npos) comma = list.size();
        out.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// Reads a chapter field of the current row as the recordset it holds. It uses EXPECT and not
// ASSERT because GoogleTest's ASSERT macros return without a value and do not compile in a
// function that returns one. The failure is recorded and the caller gets a null pointer, which it
// has to check before use or accept a crash.
std::shared_ptr<ado::Recordset> chapter(ado::Recordset& rs, const std::string& name) {
    Variant v = rs.Value(name);
    EXPECT_TRUE(v.isObject()) << name;
    // The cast also gives null when the object is something other than a Recordset. No failure is
    // recorded here for that; in tree() it shows up as "?" in the text compared.
    return v.isObject() ? std::dynamic_pointer_cast<ado::Recordset>(v.asObject()) : nullptr;
}

// The hierarchy as text: the fields of `levels[0]` of each row, then in brackets the rows of the
// chapter `levels[1]` shown by `levels[2]`, and so on; rows apart by "; ", Null as "-".
std::string tree(ado::Recordset& rs, const std::vector<std::string>& levels, size_t at = 0) {
    // Even places of levels hold field lists and odd places hold chapter names, so each recursion
    // moves on by two. The list must have an odd length: if it ended with a chapter name, the call
    // below would read levels past its end as soon as that chapter had a row.
    std::string out;
    // The guard lives until the function returns, so it covers the whole walk over this recordset.
    // A chapter is another recordset and gets a guard of its own in the recursive call.
    ado::Recordset::SilenceEvents quiet(rs);
    // Empty chapters are walked too, so MoveFirst on a recordset without rows has to leave it at
    // EOF and not raise; the expected "400[]" of the basic aid case depends on it. The walk ends
    // with rs at EOF, and a caller that wants values afterwards must move it back first.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        if (!out.empty()) out += "; ";
        std::string row;
        for (const std::string& f : split(levels[at])) {
            // The comma depends on the row having text already, so an empty value is visible when
            // it follows one that is not empty. The empty SCHOOL_ID of the certification case
            // shows as the two commas in "07  61630,,Alder".
            if (!row.empty()) row += ",";
            Variant v = rs.Value(f);
            // Null is tested before CStr, because VB's CStr does not accept Null. The dash also
            // keeps Null apart from an empty text: a missing track gives "6,-[-]", while an empty
            // SCHOOL_ID gives nothing between its commas. Other values take their VB text, so the
            // stored date 2004-09-30 at midnight reads 9/30/2004.
            row += v.isNull() ? "-" : vb::CStr(v);
        }
        // The deepest level has no chapter name after it, which ends the recursion.
        if (at + 1 < levels.size()) {
            // The chapter belongs to the row rs stands on, so it must be read before the loop's
            // MoveNext.
            auto child = chapter(rs, levels[at + 1]);
            // A question mark stands for a chapter that could not be read, so it cannot be taken
            // for an empty one, which gives "[]".
            row += "[" + (child ? tree(*child, levels, at + 2) : "?") + "]";
        }
        out += row;
    }
    return out;
}

// Names are returned in field order, since the caller compares the whole vector and so checks the
// order of the columns as well as their names.
std::vector<std::string> fieldNames(ado::Recordset& rs) {
    std::vector<std::string> out;
    for (long i = 0; i < rs.Fields().Count(); ++i)
        out.push_back(rs.Fields()[static_cast<int>(i)].Name());
    return out;
}

// One database serves the whole suite, so a test must leave its rows as they were: the expected
// texts and counts of the others rest on them. Connections are not shared between tests; each call
// of open() makes a new one on the same file.
class Shape : public ::testing::Test {
  protected:
    // GoogleTest runs this once before the first test of the suite, so the schema script is
    // executed once and not for each test.
    static void SetUpTestSuite() { db_ = new TempDb(kSchema); }
    static void TearDownTestSuite() {
        delete db_;
        // Cleared after the delete so that no stale pointer stays behind; if the suite is run
        // again in the same process, SetUpTestSuite fills it anew.
        db_ = nullptr;
    }

    // The path comes from the shared database, so this can be called only between SetUpTestSuite
    // and TearDownTestSuite.
    std::shared_ptr<ado::Connection> connect() const {
        auto c = std::make_shared<ado::Connection>();
        c->Open(kShapeProvider + "Data Source=" + db_->path);
        return c;
    }
    // Opens a SHAPE text the way most tests here need it. The connection is created in the call
    // and no test gets hold of it, so everything read later, chapters included, has to work from
    // what the recordset itself keeps. An error in the text leaves through here as a vb::Err,
    // which the callers catch where they expect or report it.
    std::shared_ptr<ado::Recordset> open(const std::string& text) const {
        auto rs = std::make_shared<ado::Recordset>();
        // Set before Open, because in ADO the cursor location takes effect when the recordset is
        // opened.
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(text, connect());
        return rs;
    }

    // Static because SetUpTestSuite is a static function and runs before any fixture object
    // exists.
    static TempDb* db_;
};

TempDb* Shape::db_ = nullptr;

}  // namespace

// Each case opens one command and compares its whole hierarchy as text. Groups come in the order
// in which their first row appears, not sorted: TaxMisc by name runs Ash UNIFIED, Birch
// ELEMENTARY, Cedar unified, Oak ELEMENTARY, which gives "UNIFIED[Ash; Cedar]; ELEMENTARY[Birch;
// Oak]". Rows need not be neighbours to share a group, and the group keeps the spelling of its
// first row.
TEST_F(Shape, EachReportCommandGivesItsHierarchy) {
    // In the county office case, district 100 and county 1 have 10.1 and 20.2 for residence
    // district 10, so Aggregate1 is 30.3; its ClassADA values 1 and Null give 1, and the lone Null
    // of district 11 gives "-". District 300 is left out by the parent select, so its child rows
    // hang on no parent and do not appear. District 400 has no child rows and keeps an empty
    // chapter.
    struct Case {
        // Shown with each failure of the case, so it says what the case is there to prove.
        const char* what;
        std::string command;
        // Field and chapter names are spelled here in another case than in the tables in places
        // ("ropdistname", "command1"), which also checks that lookup by name ignores case.
        std::vector<std::string> levels;
        // The exact output of tree(), so the order of groups and of rows inside them counts as
        // much as the values.
        std::string expected;
    } cases[] = {
        {"ROC/P small schools, district: groups in the inner ORDER BY, names without case",
         " SHAPE {SELECT * FROM `RocpSchool`  where county_id = 1 And FISCAL_YEAR = 2004 And "
         "period_id = 2 and SCHOOL_DISTRICT_ID = 100 ORDER BY ROP ASC  }  AS Command1 COMPUTE "
         "Command1 BY 'ROP', 'ROPNAME', 'ROP_DISTRICT', 'ROPDISTNAME'",
         {"ROP,ROPNAME,ROP_DISTRICT,ropdistname", "command1", "SCHOOL_id,HIGHSCHOOL"},
         "10,Valley ROP,100,Alder[12,Hill High; 13,Lake High]; 20,Coast ROP,100,Alder[11,Bay "
         "High]"},
        {"ROC/P small schools, county: a member district of its own is a group of its own",
         " SHAPE {SELECT * FROM `RocpSchool`  where county_id = 1 And FISCAL_YEAR = 2004 And "
         "period_id = 2 ORDER BY ROP ASC  }  AS Command1 COMPUTE Command1 BY 'ROP', 'ROPNAME', "
         "'ROP_DISTRICT', 'ROPDISTNAME'",
         {"ROP,ROP_DISTRICT", "Command1", "SCHOOL_ID"},
         "10,100[12; 13]; 10,200[21]; 20,100[11]"},
        {"basic aid, county office: five levels, a district without rows has an empty chapter",
         kBasicAidCounty,
         {"COUNTY_ID", "District", "SCHOOL_DISTRICT_ID", "ResCounty", "RES_COUNTY_ID",
          "ResDist_Grouping", "RES_SCHOOL_DISTRICT_ID,Aggregate1,Aggregate2", "ResDist", "ADA_TOT"},
         "1[100[1[10,30.3,1[10.1; 20.2]; 11,5,-[5]]; 2[20,3,3[3]]]; 200[1[10,7,7[7]]]; 400[]]"},
        {"basic aid, school district: the grouping relates on the county of residence alone",
         " SHAPE {SELECT * FROM `CS_County`  where county_id = 1  and fiscal_year = 2004 and "
         "period_id = 2   }  AS County APPEND (( SHAPE {SELECT * FROM `Cs_District`  where "
         "county_id = 1  and fiscal_year = 2004 and period_id = 2 and school_district_id = 100  } "
         " AS District APPEND (( SHAPE {SELECT * FROM `cs_ResCounty`  where county_id = 1  and "
         "fiscal_year = 2004 and period_id = 2 and school_district_id = 100  }  AS ResCounty "
         "APPEND (( SHAPE {SELECT * FROM `csresDist`  where county_id = 1  and fiscal_year = 2004 "
         "and period_id = 2 and school_district_id = 100   }  AS ResDistrict COMPUTE ResDistrict "
         "BY 'RES_COUNTY_ID','RES_SCHOOL_DISTRICT_ID','RES_SCHOOL_DISTRICT_NAME') AS "
         "ResDistrict_Grouping RELATE 'RES_COUNTY_ID' TO 'RES_COUNTY_ID') AS "
         "ResDistrict_Grouping) AS ResCounty RELATE 'FISCAL_YEAR' TO 'FISCAL_YEAR','PERIOD_ID' "
         "TO 'PERIOD_ID','COUNTY_ID' TO 'COUNTY_ID','SCHOOL_DISTRICT_ID' TO "
         "'SCHOOL_DISTRICT_ID') AS ResCounty) AS District RELATE 'FISCAL_YEAR' TO "
         "'FISCAL_YEAR','PERIOD_ID' TO 'PERIOD_ID','COUNTY_ID' TO 'COUNTY_ID') AS District",
         {"COUNTY_NAME", "District", "SCHOOL_DISTRICT_NAME", "ResCounty", "RES_COUNTY_NAME",
          "ResDistrict_Grouping", "RES_SCHOOL_DISTRICT_NAME", "ResDistrict", "ADA_TOT"},
         "Alpine[Alder[Alpine[Ash[10.1; 20.2]; Elm[5]]; Butte[Fir[3]]]]"},
        {"basic aid, charter school: by county of residence",
         " SHAPE {SELECT * FROM `CS_BA` WHERE school_district_id = 100 and   SCHOOL_ID = 5  and "
         "fiscal_year = 2004 and period_id = 2}  AS Charter COMPUTE Charter BY "
         "'FISCAL_YEAR','PERIOD_ID','COUNTY_ID','SCHOOL_DISTRICT_ID','SCHOOL_ID' "
         ",'RES_COUNTY_ID','RES_COUNTY_NAME'                ",
         {"RES_COUNTY_ID,RES_COUNTY_name", "Charter", "RES_SCHOOL_DISTRICT_ID,ADA_TOT"},
         "1,Alpine[10,1; 11,3]; 2,Butte[20,2]"},
        {"charter block grant, county office: a stored query's qualified names",
         " SHAPE {SELECT * FROM `ATT_CS_BG_U_SUMM_1` where qvn_leas.county_id = 1  and "
         "qvn_leas.fiscal_year = 2004 and ATT_CS_BG_U.period_id = 2}   AS Command1 COMPUTE "
         "Command1 BY 'QVN_LEAS.COUNTY_ID','county_name','QVN_LEAS.school_district_id',"
         "'school_district_name'",
         {"qvn_leas.county_id,county_name,QVN_LEAS.school_district_id,school_district_name",
          "command1", "QVN_LEAS.school_ID,school_name,RES_KINDER"},
         "1,Alpine,100,Alder[5,Sun,1.5; 6,Moon,2.5]; 1,Alpine,200,Birch[7,Star,3.5]"},
        {"charter block grant, charter school",
         " SHAPE {SELECT * FROM `ATT_CS_BG_U_SUMM_1` where qvn_leas.school_id =  5 and "
         "qvn_leas.school_district_id =  100 and  qvn_leas.county_id = 1  and "
         "qvn_leas.fiscal_year = 2004 and ATT_CS_BG_U.period_id = 2}   AS Command1 COMPUTE "
         "Command1 BY 'QVN_LEAS.COUNTY_ID','county_name','QVN_LEAS.school_district_id',"
         "'school_district_name'",
         {"school_district_name", "Command1", "school_name"},
         "Alder[Sun]"},
        {"miscellaneous tax: district types without case, rows in the inner order",
         "SHAPE {SELECT * FROM `TaxMisc`  where county_id = 1  and fiscal_year = 2004 and   "
         "period_id = 2 ORDER BY RESSCHOOLDISTNAME ASC }  AS Command1 COMPUTE Command1 BY "
         "'ResDistrictType'",
         {"ResDistrictType", "Command1", "RESSCHOOLDISTNAME"},
         "UNIFIED[Ash; Cedar]; ELEMENTARY[Birch; Oak]"},
        {"district attendance by district of residence, school district",
         " SHAPE {SELECT * FROM `ATT_SD_BS_Summary` where qvn_leas.school_district_id =  100 and "
         " qvn_leas.county_id = 1  and qvn_leas.fiscal_year = 2004 and ATT_SD_BS.period_id = 2}  "
         " AS Command1 COMPUTE Command1 BY "
         "'COUNTY_ID','county_name','school_district_id','school_district_name','res_county_id',"
         "'res_county_name'",
         {"school_district_id,res_county_name", "Command1", "res_school_district_id"},
         "100,Alpine[10; 11]; 100,Butte[20]"},
        {"district attendance, county office: the four grouping columns of ATT_SD",
         " SHAPE {SELECT * FROM `ATT_SD_BS_Summary` where qvn_leas.county_id = 1  and "
         "qvn_leas.fiscal_year = 2004 and ATT_SD_BS.period_id = 2}   AS Command1 COMPUTE "
         "Command1 BY 'COUNTY_ID','county_name','school_district_id','SCHOOL_DISTRICT_NAME'",
         {"COUNTY_ID,school_district_id", "Command1", "res_school_district_id"},
         "1,100[10; 20; 11]; 1,200[10]"},
        {"county community schools: several LEAs of one district of residence in one group",
         "SHAPE {SELECT *  FROM `AttCoeCcSeSummary`  where county_id = 1  and fiscal_year = 2004 "
         "and   period_id = 2 ORDER BY RES_COUNTY_ID,RES_SCHOOL_DISTRICT_ID ASC }  AS Command1 "
         "COMPUTE Command1 BY 'RES_COUNTY_ID','RES_SCHOOL_DISTRICT_ID','ResCountyName',"
         "'ResSchoolDistName'",
         {"RES_COUNTY_ID,RES_SCHOOL_DISTRICT_ID,ResSchoolDistName", "Command1",
          "SCHOOL_DISTRICT_ID"},
         "1,10,Ash[100; 200]; 1,11,Elm[100]; 2,20,Fir[100]"},
        {"necessary small elementary schools",
         " SHAPE {SELECT * FROM `BRL_SD_NSES_ADA_Summary` where qvn_leas.county_id = 1  and "
         "qvn_leas.school_district_id = 100 and qvn_leas.fiscal_year = 2004 and "
         "BRL_SD_NSES_ADA.period_id = 2}   AS Command1 COMPUTE Command1 BY "
         "'COUNTY_ID','county_name','DISTRICT_TYPE'",
         {"county_name,DISTRICT_TYPE", "Command1", "school_id"},
         "Alpine,ELEMENTARY[51; 53]; Alpine,UNIFIED[52]"},
        {"charter county program: one parent per SciCs row, its tracks in the chapter",
         " SHAPE {SELECT * FROM `ScicsIncludeTrack` where scics.school_id = 5 and "
         "scics.school_district_id = 100  and scics.county_id = 1  and scics.fiscal_year = 2004 "
         "and SCICS.period_id = 2}   AS Command1 COMPUTE Command1 BY 'scics.COUNTY_ID', "
         "'scics.school_id', 'CountySchoolTuitionFundElementary', 'Dater', 'OptionDay', "
         "'scics.CERT_KEY' ",
         {"scics.school_id,scics.CERT_KEY,Dater", "Command1", "MyTrack"},
         "5,K1,9/30/2004[A; B]"},
        {"charter county program, a school without tracks: one row of empty track columns",
         " SHAPE {SELECT * FROM `ScicsIncludeTrack` where scics.school_id = 6 and "
         "scics.school_district_id = 100  and scics.county_id = 1  and scics.fiscal_year = 2004 "
         "and SCICS.period_id = 2}   AS Command1 COMPUTE Command1 BY 'scics.COUNTY_ID', "
         "'scics.school_id', 'CountySchoolTuitionFundElementary', 'Dater', 'OptionDay', "
         "'scics.CERT_KEY' ",
         {"scics.school_id,Dater", "Command1", "MyTrack"},
         "6,-[-]"},
        {"certificate page: three levels, texts relate without regard to case",
         "SHAPE " + kCertificateSelect + " COMPUTE Command1 BY 'CERTIFICATE'",
         {"CERTIFICATE", "Command1", "CONTACT", "Command2", "form_TITLE1"},
         "000000FF[Ann[Title A; Title B]]; FFFFFFFF[Bob[Title A; Title B]]"},
        {"certificate page, the appended shape in parentheses",
         "SHAPE (SHAPE " + kCertificateSelect + ") AS Command1 COMPUTE Command1 BY 'CERTIFICATE'",
         {"CERTIFICATE", "Command1", "CONTACT", "Command2", "form_TITLE1"},
         "000000FF[Ann[Title A; Title B]]; FFFFFFFF[Bob[Title A; Title B]]"},
        {"certification exceptions: groups over computed columns",
         "SHAPE {select *, iif(qn1=1,'YES','NO') as qn1, iif(SCHOOL_ID<=0,'',SCHOOL_ID) as "
         "SCHOOL_ID, iif(COUNTY_ID < 10,'0' & COUNTY_ID & '  ' & SCHOOL_DISTRICT_ID ,COUNTY_ID & "
         "'  ' & SCHOOL_DISTRICT_ID) as SCHOOL_DISTRICT_ID from VemoLeaNotes where COUNTY_ID = 7 "
         "and FISCAL_YEAR = 2004 and PERIOD_ID = 2 and TYPE = 'DISTRICT'}  AS Command1 COMPUTE "
         "Command1 BY 'FISCAL_YEAR','PERIOD_ID','COUNTY_ID','SCHOOL_DISTRICT_ID','SCHOOL_ID',"
         "'SCHOOL_DISTRICT_NAME','SCHOOL_NAME'",
         {"SCHOOL_DISTRICT_ID,SCHOOL_ID,SCHOOL_DISTRICT_NAME", "Command1", "qn1"},
         "07  61630,,Alder[YES; NO]; 07  61700,,Birch[NO]"},
    };
    for (const Case& k : cases) {
        // All cases share the same expectations below, so without the trace a failure would not
        // tell which command it belongs to.
        SCOPED_TRACE(k.what);
        std::shared_ptr<ado::Recordset> rs;
        // Catching the error here turns a command that does not open into one failure and lets the
        // remaining cases run. Only the open is covered: a vb::Err raised while tree() walks the
        // rows would leave the test.
        try {
            rs = open(k.command);
        } catch (const vb::Err& e) {
            ADD_FAILURE() << e.Description;
            // rs is still null when open() raised, so the checks below must be skipped.
            continue;
        }
        // Source has to give back the command as it was passed, leading blanks included, not a
        // parsed or tidied form.
        EXPECT_EQ(rs->Source(), k.command);
        EXPECT_EQ(tree(*rs, k.levels), k.expected);
    }
}

TEST_F(Shape, GroupRowsCarryChapterSumsAndByColumnsTyped) {
    // The select has no district or period condition, so all six rows of csresDist1 take part and
    // one group gathers rows of several districts. The column names are quoted in three ways, with
    // apostrophes, a backquote pair and square brackets, and each must name the same kind of
    // column.
    auto rs = open(
        " SHAPE {SELECT * FROM `csresDist1`  where county_id = 1 }  AS ResDist COMPUTE ResDist, "
        "SUM(ResDist.'ADA_TOT') AS Aggregate1, SUM(ResDist.`ClassADA`) AS Aggregate2 BY "
        "'RES_SCHOOL_DISTRICT_ID', [RES_SCHOOL_DISTRICT_NAME]");
    // A group row has the COMPUTE list first, chapter and then sums in the order written, and the
    // BY columns after it.
    EXPECT_EQ(fieldNames(*rs),
              (std::vector<std::string>{"ResDist", "Aggregate1", "Aggregate2",
                                        "RES_SCHOOL_DISTRICT_ID", "RES_SCHOOL_DISTRICT_NAME"}));
    EXPECT_EQ(rs->Fields()["ResDist"].Type(), ado::adChapter);
    // Attributes is a set of flags, so the one bit is tested and others may be set beside it.
    EXPECT_TRUE(rs->Fields()["ResDist"].Attributes() & ado::adFldIsChapter);
    EXPECT_EQ(rs->Fields()["Aggregate1"].Type(), ado::adDouble);
    // The BY columns keep the type of their source column: LONG comes as adInteger and TEXT(40) as
    // adVarWChar.
    EXPECT_EQ(rs->Fields()["RES_SCHOOL_DISTRICT_ID"].Type(), ado::adInteger);
    EXPECT_EQ(rs->Fields()["RES_SCHOOL_DISTRICT_NAME"].Type(), ado::adVarWChar);
    // Three residence districts appear in the six rows: 10 (Ash), 11 (Elm) and 20 (Fir).
    EXPECT_EQ(rs->RecordCount(), 3);
    // Ash: 10.1 + 20.2 + 7 + 9 exactly; Elm: one row whose ClassADA is Null.
    EXPECT_EQ(rs->Value("Aggregate1").type(), vb::VarType::Double);
    // EXPECT_EQ compares doubles without tolerance, so a sum that is off in its last bit fails
    // here.
    EXPECT_EQ(rs->Value("Aggregate1").asDouble(), 46.3);
    // The four Ash rows have ClassADA 1, Null, 7 and 9; the Null is passed over and does not make
    // the sum Null, so the result is 17.
    EXPECT_EQ(rs->Value("Aggregate2").asDouble(), 17.0);
    // Elm is the second group because its row is the first after the two Ash rows that open the
    // table.
    rs->MoveNext();
    EXPECT_EQ(rs->Value("RES_SCHOOL_DISTRICT_NAME").asString(), "Elm");
    EXPECT_EQ(rs->Value("Aggregate1").asDouble(), 5.0);
    // With nothing but Null to add, the sum is Null and not 0, as in SQL.
    EXPECT_TRUE(rs->Value("Aggregate2").isNull());
}

// The command gives a single county row, so rs stays on it for the whole test and the chapters are
// read from there. Each step below depends on where the one before left districts and counties.
TEST_F(Shape, ChapterReadsAreRecordsetsOnTheirFirstRowAndReadOnly) {
    auto rs = open(kBasicAidCounty);
    // open() sets no lock type, so this is what a SHAPE recordset reports without being asked for
    // one.
    EXPECT_EQ(rs->LockType(), ado::adLockReadOnly);
    auto districts = chapter(*rs, "District");
    // ASSERT, because the lines below use the pointer and would crash on null.
    ASSERT_TRUE(districts);
    // Districts 100, 200 and 400; the command itself excludes 300.
    EXPECT_EQ(districts->RecordCount(), 3);
    districts->MoveLast();
    // A second read of the same field starts again on the first row.
    EXPECT_EQ(chapter(*rs, "District")->Value("SCHOOL_DISTRICT_ID").asLong(), 100);
    // The first recordset still stands on its last row, so two reads of one chapter field do not
    // share a position.
    EXPECT_EQ(districts->Value("SCHOOL_DISTRICT_ID").asLong(), 400);
    // districts stands on 400, which has no row in cs_ResCounty.
    auto none = chapter(*districts, "ResCounty");
    EXPECT_TRUE(none->IsBOF() && none->IsEOF());
    EXPECT_EQ(none->RecordCount(), 0);
    // The six columns of cs_ResCounty and the appended chapter ResDist_Grouping make seven.
    EXPECT_EQ(none->Fields().Count(), 7);  // the fields of the level, all the same

    // Back to district 100, the one whose chapter holds two counties, so that the filter below has
    // a row to hide.
    districts->MoveFirst();
    auto counties = chapter(*districts, "ResCounty");
    // Setting the filter also leaves the recordset on the first row that passes it, so Butte can
    // be read without a move.
    counties->setFilter(Variant("RES_COUNTY_ID = 2"));
    EXPECT_EQ(counties->RecordCount(), 1);
    EXPECT_EQ(counties->Value("RES_COUNTY_NAME").asString(), "Butte");
    // The clone shows both counties of district 100: it does not take over the filter, which would
    // leave 1, nor does it widen to the rows of other districts.
    EXPECT_EQ(counties->Clone()->RecordCount(), 2);  // a clone of a chapter keeps to it
    // Caught by hand because the error number is checked; the two calls on the parent below need
    // only raise.
    try {
        counties->setValue("RES_COUNTY_NAME", Variant("X"));
        ADD_FAILURE() << "a chapter took an edit";
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.Number, ado::adErrFeatureNotAvailable);
    }
    // The parent recordset refuses changes as well as its chapters, and it cannot be run again
    // through Requery.
    EXPECT_THROW(rs->AddNew(), vb::Err);
    EXPECT_THROW(rs->Requery(), vb::Err);
}

// The same text goes three ways over one connection: a Recordset opened on a Command,
// Command.Execute and Connection.Execute. Each has to recognise the SHAPE text and give the same
// hierarchy.
TEST_F(Shape, OpensThroughCommandsAndExecuteToo) {
    const std::string text =
        "SHAPE {SELECT * FROM TaxMisc WHERE county_id = 1 ORDER BY RESSCHOOLDISTNAME} AS Command1 "
        "COMPUTE Command1 BY 'ResDistrictType'";
    const std::vector<std::string> levels = {"ResDistrictType", "Command1", "RESSCHOOLDISTNAME"};
    const std::string expected = "UNIFIED[Ash; Cedar]; ELEMENTARY[Birch; Oak]";
    auto c = connect();
    auto cmd = std::make_shared<ado::Command>();
    cmd->setActiveConnection(c);
    cmd->setCommandText(text);
    cmd->setCommandType(ado::adCmdText);
    auto viaOpen = std::make_shared<ado::Recordset>();
    viaOpen->setCursorLocation(ado::adUseClient);
    // No connection is passed, so the recordset has to take it from the command's active
    // connection.
    viaOpen->Open(cmd);
    EXPECT_EQ(tree(*viaOpen, levels), expected);
    // The recordset returned by Execute is a temporary; it lives to the end of the full
    // expression, so the reference tree() works on stays valid during the walk.
    EXPECT_EQ(tree(*cmd->Execute(), levels), expected);
    EXPECT_EQ(tree(*c->Execute(text), levels), expected);
}

// Each command breaks one rule, and the error must name the place or the name at fault. Mistakes
// in the text give adErrCommandSyntax, a column the rows lack gives adErrItemNotFound, a select
// the database refuses gives adErrProvider with its text, and a statement that returns no rows
// gives adErrInvalidArgument.
TEST_F(Shape, BadCommandsRaiseClearErrors) {
    const std::string sel = "{SELECT * FROM TaxMisc}";
    // The RELATE keyword is left out, so the parser meets a quoted column name where the keyword
    // belongs.
    const std::string noRelate =
        "SHAPE " + sel + " AS C APPEND (" + sel + " AS D 'county_id' TO 'county_id') AS D";
    // The position is computed from the command so that it follows changes to sel. find() counts
    // from 0 and the message from 1: the quote is at index 72, so the text says character 73. The
    // words after "near" are the 24 characters from that place on, which is why the second name
    // breaks off at 'county_i.
    const std::string at = "at character " + std::to_string(noRelate.find("'county_id'") + 1) +
                           ", near ''county_id' TO 'county_i': expected RELATE.";
    struct Case {
        std::string command;
        long number;
        // A part of the description, not the whole, so a message may carry more text around it.
        std::string message;
    } cases[] = {
        {noRelate, ado::adErrCommandSyntax, at},
        {"SHAPE {SELECT * FROM TaxMisc AS C COMPUTE C BY 'county_id'", ado::adErrCommandSyntax,
         "expected a '}' closing the select"},
        {"SHAPE " + sel + " AS C APPEND (" + sel + " AS D RELATE 'county_id' TO 'county_id' AS D",
         ado::adErrCommandSyntax, "expected ')' closing the APPEND item"},
        {"SHAPE " + sel + " AS C COMPUTE D BY 'county_id'", ado::adErrCommandSyntax,
         "COMPUTE names 'D', which is not the alias of the rows it groups ('C')"},
        {"SHAPE " + sel + " AS C COMPUTE C, COUNT(C.'Total') AS N BY 'county_id'",
         ado::adErrCommandSyntax, "the aggregate COUNT is not supported"},
        {"SHAPE " + sel + " AS C COMPUTE C, SUM(X.'Total') AS N BY 'county_id'",
         ado::adErrCommandSyntax, "SUM(X...) names another alias"},
        {"SHAPE " + sel + " AS C COMPUTE C BY 'county_id", ado::adErrCommandSyntax,
         "expected a closing '"},
        {"SHAPE " + sel + " AS C COMPUTE C BY 'county_id' 'period_id'", ado::adErrCommandSyntax,
         "expected the end of the command"},
        {"SHAPE " + sel + " AS C COMPUTE C BY 'NOPE'", ado::adErrItemNotFound,
         "BY names the column 'NOPE', which the rows of 'C' do not have"},
        {"SHAPE " + sel + " AS C APPEND (" + sel + " AS D RELATE 'county_id' TO 'NOPE') AS D",
         ado::adErrItemNotFound, "RELATE names the column 'NOPE', which the rows of 'D'"},
        {"SHAPE {SELECT * FROM NoSuchTable} AS C COMPUTE C BY 'county_id'", ado::adErrProvider,
         "SELECT * FROM NoSuchTable"},
        {"SHAPE {DELETE FROM TaxMisc} AS C COMPUTE C BY 'county_id'", ado::adErrInvalidArgument,
         "is no query"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.command);
        try {
            open(k.command);
            // Reached only when open() returned, which means that a bad command was accepted.
            ADD_FAILURE() << "no error";
        } catch (const vb::Err& e) {
            EXPECT_EQ(e.Number, k.number);
            // The description is printed on failure, since the comparison with npos alone would
            // not show what the message was.
            EXPECT_NE(e.Description.find(k.message), std::string::npos) << e.Description;
        }
    }
    // The DELETE case must be refused before it runs, not after: all five rows of TaxMisc, four of
    // county 1 and one of county 2, have to be there still.
    EXPECT_EQ(db_->raw("SELECT COUNT(*) FROM TaxMisc"), "5");
}
