// The upgrade steps, one per layout version (UpgradeStep.h; DatabaseUpgrade.h says how they run).
//
// How to add a version. Every change of the layout (a table, column, type, default, index or view
// of db/schema) raises kSchemaVersion (build/DatabaseBuilder.h) by one and comes with:
//   1. its step at the end of the list below, `from` the version before, stating each change as
//      the new version's layout declares it (never by reading the shipped layout, which may be
//      several versions further):
//        - db.createTable for a new table, db.addColumn for a new column at the end of a table,
//          db.renameColumn for a column's new name;
//        - db.rebuildTable for every other change of a table: a column anywhere but at the end, a
//          changed type, default, NOT NULL, key or collation (renames first);
//        - db.exec("INSERT INTO <table> SELECT ... FROM shipped.<table> ...") for new reference
//          rows;
//      never a DROP of a table or column that holds values; the views and indexes of the shipped
//      database take the place of the old ones by themselves;
//   2. the new layout recorded (the file of the version before stays):
//          build/db/mkdb --layout build/db/RADUZU.mdb > tests/db/layouts/<new version>.sql
//   3. that file's digest added to kLayoutDigests in tests/db/UpgradeTest.cpp:
//          sha256sum tests/db/layouts/<new version>.sql
//      A recorded layout is what the databases of a released program have, so it never changes
//      once released: a step is added instead;
//   4. for every table the step renames a column of or rebuilds, rows as the clerk typed them in
//      the old layout and the same rows as today's schema holds them (kMovedRows,
//      tests/db/UpgradeTest.cpp).
// test_db fails until all four agree with db/schema.

#include "upgrade/UpgradeStep.h"

namespace rwdb {

const std::vector<UpgradeStep>& upgradeSteps() {
    static const std::vector<UpgradeStep> steps = {
        {1,
         [](UpgradeContext& db) {
             // The county-operated charter residence rows name their county and district as the
             // files carry them.
             db.renameColumn("AttCoeCHCcSe", "Res_County_Name", "ResCountyName");
             db.renameColumn("AttCoeCHCcSe", "Res_School_District_Name", "ResSchoolDistName");
             // A charter school's apportionment summary row carries the school's name.
             db.addColumn("APPSUMMARY", "school_name", "TEXT(100) COLLATE NOCASE");
             // The county office's adult education lines by district of residence.
             db.createTable("AeCoe", R"(CREATE TABLE AeCoe (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    RES_COUNTY_ID LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID LONG NOT NULL,
    RES_COUNTY_NAME TEXT(50) COLLATE NOCASE,
    RES_SCHOOL_DISTRICT_NAME TEXT(100) COLLATE NOCASE,
    Ada DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,
                 RES_SCHOOL_DISTRICT_ID)
))");
         }},
        {2,
         [](UpgradeContext&) {
             // The charter block grant summaries read the schools' grouped rows before their
             // directory rows: a change of views alone, which the shipped database brings.
         }},
    };
    return steps;
}

}  // namespace rwdb
