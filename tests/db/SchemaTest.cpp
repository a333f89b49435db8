// The working database as db/ builds it: keys, binding column orders, absent tables.
#include <gtest/gtest.h>

#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"

namespace rwtest {
namespace {

std::string joined(const std::vector<std::string>& values) {
    std::string result;
    for (const auto& v : values) result += (result.empty() ? "" : ",") + v;
    return result;
}

// Primary-key columns in key order.
std::string keyOf(const TestDatabase& db, const std::string& table) {
    return joined(column(db.databasePath(), "SELECT name FROM pragma_table_info('" + table +
                                                "') WHERE pk > 0 ORDER BY pk"));
}

TEST(Schema, TablesHaveTheirKeys) {
    TestDatabase db;
    const std::pair<const char*, const char*> cases[] = {
        {"QVN_LEAS", "FISCAL_YEAR,COUNTY_ID,SCHOOL_DISTRICT_ID,SCHOOL_ID,LEA_TYPE"},
        {"OSB_VEMO_FORMS", "FORM_NO"},
        {"LEA_FORMS_STATUS",
         "FISCAL_YEAR,PERIOD_ID,COUNTY_ID,SCHOOL_DISTRICT_ID,SCHOOL_ID,FORM_NO"},
        {"VEMO_FORM_NOTES",
         "FISCAL_YEAR,PERIOD_ID,COUNTY_ID,SCHOOL_DISTRICT_ID,SCHOOL_ID,FORM_NAME"},
        {"VemoLeaNotes", "FISCAL_YEAR,PERIOD_ID,COUNTY_ID,SCHOOL_DISTRICT_ID,SCHOOL_ID,TYPE"},
        {"ImportContactInfo", "county_id,school_district_id,school_id,FISCAL_YEAR,PERIOD_ID"},
        {"CONTACTS", "id"},
        {"ComponentType", "ComponentTypeID"},
        {"PY_CORRECTION_REASON", "PY_REASON_CODE"},
        {"taxcoe", "county_id,loc_county_id"},
        {"taxcoe1", "county_id,loc_county_id"},
        // Keyless: rows go in by position, or duplicates are legal.
        {"Error_Log", ""},
        {"EXPORT_FILE_INFO", ""},
        {"TABLE_INFO", ""},
        {"ComponentConfiguration", ""},
    };
    for (const auto& [table, key] : cases) {
        EXPECT_EQ(
            scalar(db.databasePath(),
                   std::string("SELECT count(*) FROM sqlite_master WHERE name = '") + table + "'"),
            "1")
            << table;
        EXPECT_EQ(keyOf(db, table), key) << table;
    }
}

TEST(Schema, PositionallyBoundTablesKeepTheirColumnOrder) {
    TestDatabase db;
    auto columns = [&](const char* table) {
        Rows rows = query(db.databasePath(),
                          std::string("SELECT name, type FROM pragma_table_info('") + table + "')");
        std::string result;
        for (const auto& row : rows) result += (result.empty() ? "" : " ") + row[0] + ":" + row[1];
        return result;
    };
    EXPECT_EQ(columns("Error_Log"),
              "FiscalYear:LONG PeriodID:LONG CountyID:LONG SchoolDistrictID:LONG SchoolID:LONG "
              "TableName:TEXT(30) FieldName:TEXT(64) WhereClause:TEXT(255) ErrorCheck:TEXT(70) "
              "FormNum:LONG Type:LONG EntityID:LONG LineName:TEXT(10) ErrorMsg:LONGTEXT "
              "ErrorType:CHAR(20) WhereClauseDescription:TEXT(255) ResCountyID:LONG "
              "ResSchoolID:LONG");
    EXPECT_EQ(
        joined(column(db.databasePath(), "SELECT name FROM pragma_table_info('EXPORT_FILE_INFO')")),
        "form_group_name,FISCAL_YEAR,PERIOD_ID,COUNTY_ID,SCHOOL_DISTRICT_ID,SCHOOL_ID,"
        "SCHOOL_NAME,SCHOOL_DISTRICT_NAME,CERTIFICATE,CERTIFIED_DATE,CONTACT,PHONE,FAX,EMAIL,"
        "IMPORTED");
    // The positional insert of the edit check must run as written.
    EXPECT_NO_THROW(query(db.databasePath(),
                          "INSERT INTO Error_Log VALUES (2004, 1, 98, 98765, 0, 'ATT_SD', 'X', '', "
                          "'', 21, 0, 0, 'A-1', 'message', 'E', '', NULL, NULL)"));
}

TEST(Schema, DirectoryHasNoPeriodAndMakeTableTargetsAreAbsent) {
    TestDatabase db;
    EXPECT_EQ(scalar(db.databasePath(),
                     "SELECT count(*) FROM pragma_table_info('QVN_LEAS') WHERE name = 'PERIOD_ID' "
                     "COLLATE NOCASE"),
              "0");
    // SELECT ... INTO these names must find them absent.
    EXPECT_EQ(scalar(db.databasePath(),
                     "SELECT count(*) FROM sqlite_master WHERE name COLLATE NOCASE IN ("
                     "'ParamActual', 'PreloadActual', 'LeaSelpaParamsActual') "
                     "OR name LIKE '%\\_BAK' ESCAPE '\\'"),
              "0");
}

TEST(Schema, TextComparesWithoutRegardToCase) {
    TestDatabase db;
    EXPECT_EQ(scalar(db.databasePath(),
                     "SELECT count(*) FROM OSB_VEMO_FORMS WHERE FORM_NAME = 'att_sd' "
                     "AND SELECTED = 'NO'"),
              "1");
}

// The purge after every save finds the placeholder rows through an index of their own, not by
// reading every LEA's status rows; the other status queries keep the primary key.
TEST(Schema, StatusPurgeSearchesThePlaceholderIndex) {
    TestDatabase db;
    auto plan = [&](const std::string& sql) {
        std::string details;
        for (const auto& row : query(db.databasePath(), "EXPLAIN QUERY PLAN " + sql))
            details += row[3];
        return details;
    };
    EXPECT_EQ(plan("DELETE FROM LEA_FORMS_STATUS where CERTIFICATE_NUMBER is null"),
              "SEARCH LEA_FORMS_STATUS USING INDEX LEA_FORMS_STATUS_PLACEHOLDERS "
              "(CERTIFICATE_NUMBER=?)");
    EXPECT_EQ(plan("SELECT * FROM LEA_FORMS_STATUS WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 "
                   "AND COUNTY_ID = 98 AND CERTIFICATE_NUMBER is not null")
                  .find("PLACEHOLDERS"),
              std::string::npos);
}

// The batch clearing deletes from every catalogue table marked for it ('S' or 'RS'): a marked
// table the database does not have would make every Start and Delete fail.
TEST(Schema, EveryTableMarkedForTheBatchClearingExists) {
    TestDatabase db;
    const auto missing = column(
        db.databasePath(),
        "SELECT FORM_NAME FROM OSB_VEMO_FORMS WHERE (COE LIKE '%S' OR SCHD LIKE '%S' OR "
        "CHARTER LIKE '%S' OR SELPA LIKE '%S') AND lower(FORM_NAME) NOT IN "
        "(SELECT lower(name) FROM sqlite_master WHERE type = 'table') ORDER BY FORM_NAME");
    EXPECT_EQ(joined(missing), "");
}

// The build makes the shipped database from the same sources and puts it into the program folder
// as its template; the program folder has a working database. The tests' database is the shipped
// one as the program's first start makes it a working database: with the program's mark.
TEST(Schema, TheShippedDatabaseIsBuiltAndStagedAsTheTemplate) {
    const std::filesystem::path stage(RW_STAGE_DIR);
    const std::filesystem::path shipped(RW_DATABASE_TEMPLATE);
    ASSERT_TRUE(std::filesystem::exists(shipped));
    ASSERT_TRUE(std::filesystem::exists(stage / "Data" / "RADUZU.mdb"));
    TestDatabase db;
    const char* sql =
        "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE tbl_name <> "
        "'RW_SAVE_MARK' ORDER BY name)";
    EXPECT_EQ(scalar(db.databasePath(), "SELECT count(*) FROM RW_SAVE_MARK"), "1");
    EXPECT_EQ(scalar(shipped, sql), scalar(db.databasePath(), sql));
    EXPECT_EQ(scalar(stage / "Template" / "RADUZU.mdb", sql), scalar(db.databasePath(), sql));
}

}  // namespace
}  // namespace rwtest
