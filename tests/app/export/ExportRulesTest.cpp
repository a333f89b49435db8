// What a certified export file carries, logon group by logon group, over the demo county: the
// status rows, contents rows, form tables with their companions, signers' answers and contacts
// the file holds, each by its key, against the rows the export's rules say leave. The county's
// LEAs of the rows below each have a row of every table named here in both periods of 2004
// (their contacts but the charter 9801001's); the district 98722 fills in the basic aid supplement
// of its charter 9801004 (the demo's own), and this county administers the county office of
// county 97.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "WholeCopyExport.h"
#include "app/exchange/ExportBuild.h"
#include "app/exchange/Seal.h"
#include "app/export/ExportFile.h"
#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

namespace {

using app::exporting::ExportFileInput;
using app::exporting::ExportPair;

struct Lea {
    int county, district, school;
};
// The LEAs the fixture's rows belong to.
constexpr Lea kOffice{98, 10980, 0}, kUnified{98, 98765, 0}, kCharter{98, 98765, 9801001},
    kSchool{98, 98765, 9802004}, kElementary{98, 98711, 0}, kOtherCharter{98, 98711, 9801002},
    kHigh{98, 98722, 0}, kFilledCharter{98, 98722, 9801004}, kSelpa{98, 10980, 9809001},
    kOtherOffice{97, 10970, 0};
constexpr Lea kLeas[] = {kOffice,       kUnified, kCharter,       kSchool, kElementary,
                         kOtherCharter, kHigh,    kFilledCharter, kSelpa,  kOtherOffice};

std::string key(const Lea& l) {
    return std::to_string(l.county) + "/" + std::to_string(l.district) + "/" +
           std::to_string(l.school);
}

// The forms whose status rows the fixture holds: ATT_SD, BRL_SD_CSP_NEW (a district-level group),
// AttCsBgCoe (with its companion), CS_BA, SeCostPool (a SELPA form), Gate.
constexpr int kForms[] = {21, 24, 49, 50, 100, 131};

void fill(const std::filesystem::path& db) {
    std::string sql = "BEGIN;";
    // County 97's office is administered from county 98.
    sql += "UPDATE QVN_LEAS SET AU_COUNTY = 98 WHERE COUNTY_ID = 97 AND LEA_TYPE = 2;";
    int n = 0;
    for (int period : {1, 2})
        for (const Lea& l : kLeas) {
            const std::string lea = "2004, " + std::to_string(period) + ", " +
                                    std::to_string(l.county) + ", " + std::to_string(l.district) +
                                    ", " + std::to_string(l.school);
            const std::string cols =
                "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID";
            for (const char* t : {"ATT_SD", "CS_BA", "Gate", "AttCsBgCoe", "SeCostPool"})
                sql += std::string("INSERT INTO ") + t + " (" + cols + ") VALUES (" + lea + ");";
            sql += "INSERT INTO AttCsBgCoeAda (" + cols +
                   ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID) VALUES (" + lea + ", 98, 98765);";
            sql += "INSERT INTO BRL_SD_CSP_NEW (" + cols + ", GRADE) VALUES (" + lea + ", 'K');";
            sql += "INSERT INTO VemoLeaNotes (" + cols + ", TYPE) VALUES (" + lea + ", 'COUNTY');";
            if (l.district == kOffice.district && l.school == 0)
                sql += "INSERT INTO VemoLeaNotes (" + cols + ", TYPE) VALUES (" + lea + ", 'TAX');";
            if (l.school != kCharter.school)
                sql += "INSERT INTO ImportContactInfo (" + cols + ") VALUES (" + lea + ");";
            for (int form : kForms) {
                // At P-2: a certificate missing, a count missing, a form that reports no
                // corrections.
                const bool p2 = period == 2;
                const bool noCertificate = p2 && form == 21 && l.school == kSchool.school;
                const bool noCount =
                    p2 && form == 21 && l.district == kOffice.district && l.school == 0;
                const bool uncorrected =
                    p2 && form == 131 && l.district == kUnified.district && l.school == 0;
                sql += "INSERT INTO LEA_FORMS_STATUS (" + cols +
                       ", FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, "
                       "PY_FORMS_CORRECTED) VALUES (" +
                       lea + ", " + std::to_string(form) + ", " +
                       (noCertificate ? "NULL" : std::to_string(1000 + ++n)) + ", " +
                       (noCount ? "NULL" : "1") + ", 0, " + (uncorrected ? "'No'" : "'Yes'") + ");";
            }
        }
    // The same answers and contact a year before.
    sql +=
        "INSERT INTO VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, TYPE) VALUES (2003, 2, 98, 10980, 0, 'COUNTY');";
    sql +=
        "INSERT INTO ImportContactInfo (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID) VALUES (2003, 2, 98, 10980, 0);";
    sql += "COMMIT;";
    rwtest::exec(db, sql);
}

// Every LEA-keyed row of the file as "TABLE P/C/D/S", with the form of a status row ("#21"), the
// group of a contents row and the type of an answer after it; a row of another year than 2004
// begins with its year.
std::vector<std::string> keysIn(const std::filesystem::path& file) {
    std::vector<std::string> out;
    for (const std::string& table :
         rwtest::column(file, "SELECT name FROM sqlite_master WHERE type = 'table'")) {
        std::set<std::string> columns;
        for (const std::string& c :
             rwtest::column(file, "SELECT upper(name) FROM pragma_table_info('" + table + "')"))
            columns.insert(c);
        if (!columns.count("SCHOOL_DISTRICT_ID") || !columns.count("SCHOOL_ID")) continue;
        const std::string T = vb::UCase(table);
        const std::string extra = T == "LEA_FORMS_STATUS"   ? "' #' || FORM_NO"
                                  : T == "EXPORT_FILE_INFO" ? "' ' || form_group_name"
                                  : T == "VEMOLEANOTES"     ? "' ' || TYPE"
                                                            : "''";
        for (const std::string& row : rwtest::column(
                 file,
                 "SELECT CASE FISCAL_YEAR WHEN 2004 THEN '' ELSE FISCAL_YEAR || ':' END || "
                 "PERIOD_ID || '/' || COUNTY_ID || '/' || SCHOOL_DISTRICT_ID || '/' || "
                 "SCHOOL_ID || " +
                     extra + " FROM \"" + table + "\""))
            out.push_back(T + " " + row);
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct Case {
    const char* name;
    int group, district, school, logonSchool, logonDistrict, period;
    bool partial, correction, selpaAu;
    std::vector<std::pair<int, Lea>> pairs;  // form, LEA: the run's accepted pairs
    std::vector<std::string> rows;           // "TABLE key", as keysIn() gives them
};

// The answers and contacts of a county office's export: all of the period's in its county and in
// the districts it administers.
std::vector<std::string> countyPeriodRows(int period) {
    std::vector<std::string> rows;
    const std::string p = std::to_string(period) + "/";
    for (const Lea& l : kLeas) {
        rows.push_back("VEMOLEANOTES " + p + key(l) + " COUNTY");
        if (l.school != kCharter.school) rows.push_back("IMPORTCONTACTINFO " + p + key(l));
    }
    rows.push_back("VEMOLEANOTES " + p + key(kOffice) + " TAX");
    return rows;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ExportRules, EachLogonGroupsFileCarriesTheRowsItsRulesLetLeave) {
    const Case cases[] = {
        {"county office, whole selection",
         2,
         10980,
         0,
         0,
         10980,
         2,
         false,
         false,
         false,
         {{21, kUnified},
          {21, kSchool},
          {21, kOffice},
          {21, kOtherOffice},
          {50, kCharter},
          {50, kFilledCharter},
          {131, kUnified},
          {100, kSelpa},
          {100, kOtherOffice},
          {49, kCharter}},
         // Not the status rows without a certificate (the school) or a count (the office), nor
         // those of another county but for a SELPA form of a district it administers, nor the
         // charter its district fills in. Every school-level GATE row of the county.
         std::vector<std::string>{"LEA_FORMS_STATUS 2/98/98765/0 #21",
                                  "LEA_FORMS_STATUS 2/98/98765/9801001 #50",
                                  "LEA_FORMS_STATUS 2/98/98765/0 #131",
                                  "LEA_FORMS_STATUS 2/98/10980/9809001 #100",
                                  "LEA_FORMS_STATUS 2/97/10970/0 #100",
                                  "LEA_FORMS_STATUS 2/98/98765/9801001 #49",
                                  "EXPORT_FILE_INFO 2/98/98765/0 ATT_SD",
                                  "EXPORT_FILE_INFO 2/98/98765/9801001 CS_BA",
                                  "EXPORT_FILE_INFO 2/98/98765/0 Gate",
                                  "EXPORT_FILE_INFO 2/98/10980/9809001 SeCostPool",
                                  "EXPORT_FILE_INFO 2/97/10970/0 SeCostPool",
                                  "EXPORT_FILE_INFO 2/98/98765/9801001 AttCsBgCoe",
                                  "ATT_SD 2/98/98765/0",
                                  "CS_BA 2/98/98765/9801001",
                                  "GATE 2/98/98765/0",
                                  "GATE 2/98/98765/9801001",
                                  "GATE 2/98/98765/9802004",
                                  "GATE 2/98/98711/9801002",
                                  "GATE 2/98/98722/9801004",
                                  "GATE 2/98/10980/9809001",
                                  "SECOSTPOOL 2/98/10980/9809001",
                                  "SECOSTPOOL 2/97/10970/0",
                                  "ATTCSBGCOE 2/98/98765/9801001",
                                  "ATTCSBGCOEADA 2/98/98765/9801001"} +
             countyPeriodRows(2)},
        {"county office, partial selection, corrections",
         2,
         10980,
         0,
         0,
         10980,
         2,
         true,
         true,
         false,
         {{21, kUnified}, {131, kUnified}, {131, kElementary}},
         // The form that reports no corrections stays; GATE takes the selected LEA's rows alone.
         std::vector<std::string>{
             "LEA_FORMS_STATUS 2/98/98765/0 #21", "LEA_FORMS_STATUS 2/98/98711/0 #131",
             "EXPORT_FILE_INFO 2/98/98765/0 ATT_SD", "EXPORT_FILE_INFO 2/98/98711/0 Gate",
             "ATT_SD 2/98/98765/0", "GATE 2/98/98711/0"} +
             countyPeriodRows(2)},
        {"county auditor",
         7,
         10980,
         0,
         0,
         10980,
         2,
         false,
         false,
         false,
         {{21, kUnified}, {50, kFilledCharter}},
         // No contact at all, and of the answers the county's own taxes.
         {"LEA_FORMS_STATUS 2/98/98765/0 #21", "EXPORT_FILE_INFO 2/98/98765/0 ATT_SD",
          "ATT_SD 2/98/98765/0", "VEMOLEANOTES 2/98/10980/0 TAX"}},
        {"district filling its charter's basic aid",
         3,
         98722,
         0,
         0,
         98722,
         2,
         true,
         false,
         false,
         {{50, kFilledCharter}, {24, kHigh}},
         // The charter's basic aid under the county office's district id; the district-level
         // group takes every row of the district.
         {"LEA_FORMS_STATUS 2/98/10980/9801004 #50", "LEA_FORMS_STATUS 2/98/98722/0 #24",
          "EXPORT_FILE_INFO 2/98/10980/9801004 CS_BA",
          "EXPORT_FILE_INFO 2/98/98722/0 BRL_SD_CSP_NEW", "CS_BA 2/98/10980/9801004",
          "BRL_SD_CSP_NEW 2/98/98722/0", "BRL_SD_CSP_NEW 2/98/98722/9801004",
          "VEMOLEANOTES 2/98/98722/0 COUNTY", "VEMOLEANOTES 2/98/98722/9801004 COUNTY",
          "IMPORTCONTACTINFO 2/98/98722/0", "IMPORTCONTACTINFO 2/98/98722/9801004"}},
        {"district administering a SELPA",
         3,
         98711,
         0,
         0,
         98711,
         2,
         false,
         false,
         true,
         {{21, kElementary}, {21, kUnified}, {100, kSelpa}},
         // Another district's form stays, a SELPA form leaves; answers and contacts of every
         // district of a pair.
         {"LEA_FORMS_STATUS 2/98/98711/0 #21",
          "LEA_FORMS_STATUS 2/98/10980/9809001 #100",
          "EXPORT_FILE_INFO 2/98/98711/0 ATT_SD",
          "EXPORT_FILE_INFO 2/98/10980/9809001 SeCostPool",
          "ATT_SD 2/98/98711/0",
          "SECOSTPOOL 2/98/10980/9809001",
          "VEMOLEANOTES 2/98/98711/0 COUNTY",
          "VEMOLEANOTES 2/98/98711/9801002 COUNTY",
          "VEMOLEANOTES 2/98/98765/0 COUNTY",
          "VEMOLEANOTES 2/98/98765/9801001 COUNTY",
          "VEMOLEANOTES 2/98/98765/9802004 COUNTY",
          "VEMOLEANOTES 2/98/10980/0 COUNTY",
          "VEMOLEANOTES 2/98/10980/0 TAX",
          "VEMOLEANOTES 2/98/10980/9809001 COUNTY",
          "IMPORTCONTACTINFO 2/98/98711/0",
          "IMPORTCONTACTINFO 2/98/98711/9801002",
          "IMPORTCONTACTINFO 2/98/98765/0",
          "IMPORTCONTACTINFO 2/98/98765/9802004",
          "IMPORTCONTACTINFO 2/98/10980/0",
          "IMPORTCONTACTINFO 2/98/10980/9809001"}},
        {"charter school",
         4,
         98765,
         9801001,
         9801001,
         98765,
         2,
         false,
         false,
         false,
         {{50, kCharter}, {49, kCharter}, {50, kOtherCharter}},
         // Its own rows alone; its contact row is made.
         {"LEA_FORMS_STATUS 2/98/98765/9801001 #50", "LEA_FORMS_STATUS 2/98/98765/9801001 #49",
          "EXPORT_FILE_INFO 2/98/98765/9801001 CS_BA",
          "EXPORT_FILE_INFO 2/98/98765/9801001 AttCsBgCoe", "CS_BA 2/98/98765/9801001",
          "ATTCSBGCOE 2/98/98765/9801001", "ATTCSBGCOEADA 2/98/98765/9801001",
          "VEMOLEANOTES 2/98/98765/9801001 COUNTY", "IMPORTCONTACTINFO 2/98/98765/9801001"}},
        {"SELPA",
         5,
         10980,
         9809001,
         9809001,
         10980,
         2,
         false,
         false,
         false,
         {{100, kSelpa}, {100, kOtherOffice}, {100, kOffice}},
         // Not the logon district's other schools.
         {"LEA_FORMS_STATUS 2/98/10980/9809001 #100", "LEA_FORMS_STATUS 2/97/10970/0 #100",
          "EXPORT_FILE_INFO 2/98/10980/9809001 SeCostPool",
          "EXPORT_FILE_INFO 2/97/10970/0 SeCostPool", "SECOSTPOOL 2/98/10980/9809001",
          "SECOSTPOOL 2/97/10970/0", "VEMOLEANOTES 2/98/10980/9809001 COUNTY",
          "VEMOLEANOTES 2/97/10970/0 COUNTY", "IMPORTCONTACTINFO 2/98/10980/9809001",
          "IMPORTCONTACTINFO 2/97/10970/0"}},
        {"district, first period",
         3,
         98765,
         0,
         0,
         98765,
         1,
         false,
         false,
         false,
         {{21, kUnified}},
         {"LEA_FORMS_STATUS 1/98/98765/0 #21", "EXPORT_FILE_INFO 1/98/98765/0 ATT_SD",
          "ATT_SD 1/98/98765/0", "VEMOLEANOTES 1/98/98765/0 COUNTY",
          "VEMOLEANOTES 1/98/98765/9801001 COUNTY", "VEMOLEANOTES 1/98/98765/9802004 COUNTY",
          "IMPORTCONTACTINFO 1/98/98765/0", "IMPORTCONTACTINFO 1/98/98765/9802004"}},
    };
    rwtest::TestDatabase db;
    fill(db.databasePath());
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportFileInput in = exporttest::logonInput(c);
        in.districtName = "District";
        in.username = "Pat";
        for (const auto& [form, l] : c.pairs)
            in.pairs.push_back(ExportPair{form, l.district, l.school, l.county});

        const std::string sealed = out.filePath(QString("file%1").arg(&c - cases)).toStdString();
        {
            exchange::ExportBuild file(db.databasePath().string());
            app::exporting::FillExportFile(file, in);
            file.seal(sealed, "KWZ");
        }
        const exchange::OpenedExport opened = exchange::OpenSealed(sealed, "KWZ");
        std::vector<std::string> expected = c.rows;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keysIn(opened.path()), expected);
    }
}

}  // namespace
