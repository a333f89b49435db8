// The upgrade steps, one per layout version (UpgradeStep.h). A change of db/schema adds its step
// at the end of the list and raises kSchemaVersion (build/DatabaseBuilder.h says what else).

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
    };
    return steps;
}

}  // namespace rwdb
