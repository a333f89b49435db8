// File > Print > "&Summary": the grouped summary reports of the marked programs for the LEA that
// is current in the LEA grid, one status-log line per program.

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <functional>

#include "ado/Connection.h"
#include "ado/Reader.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/frmWait.h"
#include "app/navigation/NavigationState.h"
#include "app/print/DataReports.h"
#include "app/print/EntryPrint.h"
#include "app/print/PrintCommands.h"
#include "app/print/PrintState.h"
#include "app/shell/Main.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmStatus.h"
#include "forms/DataGrid.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "report/DataReport.h"
#include "report/Layout.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {
namespace {

constexpr const char* kModule = "frmMain";
const std::string kCrLf = "\r\n";

// ---- What has a summary, and the line of what has none

constexpr std::array<int32_t, 11> kSummarySet = {21, 22, 23, 25, 29, 30, 41, 43, 47, 50, 95};

struct NotApplicable {
    std::vector<int32_t> formNos;
    int tabs;
    const char* message;
};
const std::vector<NotApplicable>& notApplicable() {
    static const std::vector<NotApplicable> table = {
        {{110, 212}, 1, " - Not Applicable"},
        {{80, 111}, 2, " - Not Applicable"},
        {{28, 49, 55, 90, 92, 112}, 3, " - Not Applicable"},
        {{7, 27, 45, 48, 100}, 4, " - Not Applicable"},
        {{24, 88, 89}, 4, " - Not Applicable "},
        {{26, 94, 101}, 6, " - Not Applicable"},
    };
    return table;
}

std::string logLine(const std::string& displayName, int tabs, const std::string& message) {
    return "\t" + displayName + std::string(size_t(tabs), '\t') + message + kCrLf + kCrLf;
}

std::string notApplicableLine(int32_t formNo, const std::string& displayName) {
    for (const NotApplicable& n : notApplicable()) {
        for (int32_t f : n.formNos)
            if (f == formNo) return logLine(displayName, n.tabs, n.message);
    }
    return logLine(displayName, 5, " - Not Applicable");
}

// ---- The branches

// The values one summary is headed with; every key and heading comes from the LEA current in
// the LEA grid (the program-wide record).
struct Summary {
    std::string formName;
    std::string title;
    std::string displayName;
    std::string fiscalYear;
    std::string period;
    const clsGlobalParam& g;
};

struct Branch {
    const char* name;
    bool upperCase;  // compared in upper case; else exactly as written (trimmed either way)
    // The report of each pass, by the logon group.
    std::function<std::vector<const char*>(const Summary&)> reports;
    int tabsNoRecords;
    int tabsPrinted;
    // The SHAPE command of a pass (from 0), "" when the logon group has none.
    std::function<std::string(const Summary&, size_t)> command;
    // The heading labels beyond the shared ones.
    void (*heading)(report::DataReport&, const ado::RecordsetPtr&, const Summary&);
};

std::string digits(int32_t v) {
    return std::to_string(v);
}

// The county office's or the district's rows of a district attendance source, grouped by
// `groups`, in `order` every time.
std::string districtCommand(const Summary& s, const char* order, const char* groups) {
    const clsGlobalParam& g = s.g;
    std::string where;
    if (g.LogonUserGroup == 2) {
        where = "county_id = " + digits(g.CountyID);
    } else if (g.LogonUserGroup == 3) {
        where = "school_district_id = " + digits(g.DistrictID) + " and county_id = " +
                digits(g.CountyID);
    } else {
        return "";
    }
    return " SHAPE {SELECT * FROM `" + s.formName + "_Summary` where " + where +
           " and fiscal_year = " + digits(g.ReportYear) + " and period_id = " +
           digits(g.ReportPeriod) + " order by " + order + "}   AS Command1 COMPUTE Command1 BY " +
           groups;
}

std::string districtAttendanceCommand(const Summary& s, size_t) {
    return districtCommand(s, "county_id, school_district_id",
                           "'COUNTY_ID','county_name','school_district_id','SCHOOL_DISTRICT_NAME'");
}

void districtAttendanceHeading(report::DataReport& r, const ado::RecordsetPtr& rs,
                               const Summary& s) {
    setLabel(r, "Section1", "lblCountyID", vb::Format(rs->Value("county_id"), "00"));
    setLabel(r, "Section1", "lblCountyName", "County: " + vb::TextOf(rs->Value("county_name")));
    if (s.g.LogonUserGroup != 3) return;
    setLabel(r, "Section1", "lblDistrictName", "District: " + s.g.DistrictName);
    setLabel(r, "Section1", "lblDistrictID", digits(s.g.DistrictID));
    // The page header names the district: its group lines would say it again.
    r.Sections(QStringLiteral("Section6")).setVisible(false);
    r.Sections(QStringLiteral("Section7")).setVisible(false);
}

std::vector<const char*> districtAttendanceReports(const Summary&) {
    return {"rptATT_SDSUMMARY_11", "rptATT_SDSUMMARY_22", "rptATT_SDSUMMARY_33",
            "rptATT_SDSUMMARY_55", "rptATT_SDSUMMARY_66"};
}

// Headed with the LEA of the logon: its district and county.
void leaHeading(report::DataReport& r, const ado::RecordsetPtr&, const Summary& s) {
    const clsGlobalParam& g = s.g;
    setLabel(r, "Section1", "lblDistrictName", "District: " + g.DistrictName);
    setLabel(r, "Section1", "lblDistrictID", digits(g.DistrictID));
    setLabel(r, "Section1", "lblCountyID", vb::Format(vb::Variant::Long(g.CountyID), "00"));
    setLabel(r, "Section1", "lblCountyName", "County: " + g.CountyName);
}

// ---- Basic aid choice and supplemental attendance, by district of residence

std::string residenceCommand(const Summary& s, size_t) {
    return districtCommand(
        s, "county_id, school_district_id, res_county_id, res_school_district_id",
        "'COUNTY_ID','county_name','school_district_id','school_district_name','res_county_id',"
        "'res_county_name'");
}

void residenceHeading(report::DataReport& r, const ado::RecordsetPtr& rs, const Summary& s) {
    setLabel(r, "Section1", "lblCountyID", vb::Format(rs->Value("county_id"), "00"));
    setLabel(r, "Section1", "lblCountyName", "County: " + vb::TextOf(rs->Value("county_name")));
    if (s.g.LogonUserGroup == 2) return;
    setLabel(r, "Section1", "lblDistrictName", "District: " + s.g.DistrictName);
    setLabel(r, "Section1", "lblDistrictID", digits(s.g.DistrictID));
    // The county of residence stays under the district the page header names.
    setLabelVisible(r, "Section6", "Text17", false);
    setLabelVisible(r, "Section6", "Text18", false);
}

std::vector<const char*> basicAidChoiceReports(const Summary&) {
    return {"rptATT_SD_BSSUMMARY_11", "rptATT_SD_BSSUMMARY_22", "rptATT_SD_BSSUMMARY_33"};
}

std::vector<const char*> supplementalReports(const Summary&) {
    return {"rptATT_SD_SUPPSUMMARY_11", "rptATT_SD_SUPPSUMMARY_22", "rptATT_SD_SUPPSUMMARY_33"};
}

// ---- Charter schools: the revenue-limit and block grant forms, school by school

std::string charterCommand(const Summary& s, const std::string& source) {
    const clsGlobalParam& g = s.g;
    std::string where;
    switch (g.LogonUserGroup) {
        case 2: where = "county_id = " + digits(g.CountyID); break;
        case 3:
            where = "school_district_id = " + digits(g.DistrictID) +
                    " and county_id = " + digits(g.CountyID);
            break;
        case 4:
            where = "school_id = " + digits(g.SchoolId) + " and school_district_id = " +
                    digits(g.DistrictID) + " and county_id = " + digits(g.CountyID);
            break;
        default: return "";
    }
    return " SHAPE {SELECT * FROM `" + source + "` where " + where + " and fiscal_year = " +
           digits(g.ReportYear) + " and period_id = " + digits(g.ReportPeriod) +
           " order by school_district_id, school_id}   AS Command1 COMPUTE Command1 BY "
           "'COUNTY_ID','county_name','school_district_id','school_district_name'";
}

void charterHeading(report::DataReport& r, const ado::RecordsetPtr& rs, const Summary& s) {
    const clsGlobalParam& g = s.g;
    switch (g.LogonUserGroup) {
        case 2:
            setLabelVisible(r, "Section1", "lblDistrictName", false);
            setLabelVisible(r, "Section1", "lblDistrictID", false);
            break;
        case 3:
            setLabel(r, "Section1", "lblDistrictName", "District: " + g.DistrictName);
            setLabel(r, "Section1", "lblDistrictID", digits(g.DistrictID));
            break;
        case 4:
            setLabel(r, "Section1", "lblDistrictID", digits(g.DistrictID));
            setLabel(r, "Section1", "lblSchoolID",
                     vb::Format(vb::Variant::Long(g.SchoolId), "0000000"));
            setLabel(r, "Section1", "lblDistrictName",
                     "District: " + vb::TextOf(rs->Value("school_district_name")) + " : " +
                         g.SchoolName);
            // The page header names the school: its own lines would say it again.
            setLabelVisible(r, "Section3", "Text17", false);
            setLabelVisible(r, "Section3", "Text20", false);
            break;
        default: break;
    }
    if (g.LogonUserGroup == 3 || g.LogonUserGroup == 4) {
        r.Sections(QStringLiteral("Section6")).setVisible(false);
        r.Sections(QStringLiteral("Section7")).setVisible(false);
    }
    setLabel(r, "Section1", "lblCountyID", vb::Format(rs->Value("county_id"), "00"));
    setLabel(r, "Section1", "lblCountyName", "County: " + vb::TextOf(rs->Value("county_name")));
}

std::vector<const char*> charterRevenueLimitReports(const Summary&) {
    return {"rptATT_CS_RLSUMMARY_11", "rptATT_CS_RLSUMMARY_22", "rptATT_CS_RLSUMMARY_33",
            "rptATT_CS_RLSUMMARY_44", "rptATT_CS_RLSUMMARY_66", "rptATT_CS_RLSUMMARY_77"};
}

// Two series: from the first source, the rest from the second.
constexpr size_t kBlockGrantFirstSeries = 5;

std::vector<const char*> blockGrantReports(const Summary&) {
    return {"rptATT_CS_BG_USUMMARY_11", "rptATT_CS_BG_USUMMARY_22", "rptATT_CS_BG_USUMMARY_33",
            "rptATT_CS_BG_USUMMARY_44", "rptATT_CS_BG_USUMMARY_55", "rptATT_CS_BG_USUMMARY_66",
            "rptATT_CS_BG_USUMMARY_77", "rptATT_CS_BG_USUMMARY_88", "rptATT_CS_BG_USUMMARY_99"};
}

std::string blockGrantCommand(const Summary& s, size_t pass) {
    return charterCommand(s, pass < kBlockGrantFirstSeries ? "ATT_CS_BG_U_SUMM_1"
                                                           : "ATT_CS_BG_U_SUMM_2");
}

// ---- Miscellaneous taxes: every row of the county, by type of the district of residence

std::string taxMiscCommand(const Summary& s, size_t) {
    const clsGlobalParam& g = s.g;
    return "SHAPE {SELECT * FROM `TaxMisc`  where county_id = " + digits(g.CountyID) +
           "  and fiscal_year = " + digits(g.ReportYear) + " and   period_id = " +
           digits(g.ReportPeriod) +
           " ORDER BY RESSCHOOLDISTNAME ASC }  AS Command1 COMPUTE Command1 BY 'ResDistrictType'";
}

// ---- Basic aid supplement charter schools

const char* const kBasicAidTail =
    " }  AS ResDistrict COMPUTE ResDistrict BY 'RES_COUNTY_ID','RES_SCHOOL_DISTRICT_ID',"
    "'RES_SCHOOL_DISTRICT_NAME') AS ResDistrict_Grouping RELATE 'RES_COUNTY_ID' TO "
    "'RES_COUNTY_ID') AS ResDistrict_Grouping) AS ResCounty RELATE 'FISCAL_YEAR' TO "
    "'FISCAL_YEAR','PERIOD_ID' TO 'PERIOD_ID','COUNTY_ID' TO 'COUNTY_ID','SCHOOL_DISTRICT_ID' TO "
    "'SCHOOL_DISTRICT_ID') AS ResCounty) AS District RELATE 'FISCAL_YEAR' TO 'FISCAL_YEAR',"
    "'PERIOD_ID' TO 'PERIOD_ID','COUNTY_ID' TO 'COUNTY_ID') AS District";

std::string basicAidCommand(const Summary& s, size_t) {
    const clsGlobalParam& g = s.g;
    const std::string county = " where county_id = " + digits(g.CountyID) + "  and fiscal_year = " +
                               digits(g.ReportYear) + " and period_id = " + digits(g.ReportPeriod);
    if (g.LogonUserGroup == 2) {
        // The districts that fill in their charters' forms, of the report year and county.
        std::string exclusions;
        ado::RecordsetPtr rs = OpenRows(Statement{
            "select distinct school_district_id from qvn_leas where cs_ba_charter_fill_by_dist "
            "<> 0 and fiscal_year = ? and county_id = ? order by school_district_id",
            {vb::Variant::Long(g.ReportYear), vb::Variant::Long(g.CountyID)}});
        for (; !rs->IsEOF(); rs->MoveNext())
            exclusions += " and school_district_id <> " +
                          digits(vb::CLng(rs->Value("school_district_id")));
        return "  SHAPE {SELECT * FROM `CS_County` " + county +
               "  }  AS COE APPEND (( SHAPE {SELECT * FROM `Cs_District` " + county + " " +
               exclusions + "}  AS District APPEND (( SHAPE {SELECT * FROM `cs_ResCounty` " +
               county + "  }  AS ResCounty APPEND (( SHAPE {SELECT * FROM `csresDist1` " + county +
               "  }  AS ResDist COMPUTE ResDist, SUM(ResDist.'ADA_TOT') AS Aggregate1,"
               "SUM(ResDist.'classada') AS Aggregate2,SUM(ResDist.'SpEdRegADA') AS Aggregate3,"
               "SUM(ResDist.'ClassADASpEd') AS Aggregate4,SUM(ResDist.'ExtyrADA') AS Aggregate5,"
               "SUM(ResDist.'ClassADAExtYr') AS Aggregate6  By 'FISCAL_YEAR','PERIOD_ID',"
               "'COUNTY_ID','SCHOOL_DISTRICT_ID','RES_COUNTY_ID','RES_SCHOOL_DISTRICT_ID',"
               "'RES_SCHOOL_DISTRICT_NAME') AS ResDist_Grouping RELATE 'FISCAL_YEAR' TO "
               "'FISCAL_YEAR','PERIOD_ID' TO 'PERIOD_ID','COUNTY_ID' TO 'COUNTY_ID',"
               "'SCHOOL_DISTRICT_ID' TO 'SCHOOL_DISTRICT_ID','RES_COUNTY_ID' TO 'RES_COUNTY_ID') "
               "AS ResDist_Grouping) AS ResCounty RELATE 'FISCAL_YEAR' TO 'FISCAL_YEAR',"
               "'PERIOD_ID' TO 'PERIOD_ID','COUNTY_ID' TO 'COUNTY_ID','SCHOOL_DISTRICT_ID' TO "
               "'SCHOOL_DISTRICT_ID') AS ResCounty) AS District RELATE 'FISCAL_YEAR' TO "
               "'FISCAL_YEAR','PERIOD_ID' TO 'PERIOD_ID','COUNTY_ID' TO 'COUNTY_ID') AS District ";
    }
    if (g.LogonUserGroup == 3) {
        const std::string district = county + " and school_district_id = " + digits(g.DistrictID) + " ";
        return " SHAPE {SELECT * FROM `CS_County` " + county +
               "   }  AS County APPEND (( SHAPE {SELECT * FROM `Cs_District` " + district +
               " }  AS District APPEND (( SHAPE {SELECT * FROM `cs_ResCounty` " + district +
               " }  AS ResCounty APPEND (( SHAPE {SELECT * FROM `csresDist` " + district + " " +
               kBasicAidTail;
    }
    if (g.LogonUserGroup == 4) {
        return " SHAPE {SELECT * FROM `CS_BA` WHERE school_district_id = " + digits(g.DistrictID) +
               " and   SCHOOL_ID = " + digits(g.SchoolId) + "  and fiscal_year = " +
               digits(g.ReportYear) + " and period_id = " + digits(g.ReportPeriod) +
               "}  AS Charter COMPUTE Charter BY 'FISCAL_YEAR','PERIOD_ID','COUNTY_ID',"
               "'SCHOOL_DISTRICT_ID','SCHOOL_ID' ,'RES_COUNTY_ID','RES_COUNTY_NAME'";
    }
    return "";
}

std::vector<const char*> basicAidReports(const Summary& s) {
    switch (s.g.LogonUserGroup) {
        case 4: return {"rptCS_BACHARTERSUMMARY_11"};
        case 3: return {"rptCS_BASUMMARY_11"};
        default: return {"rptCSBACOUNTYSUMMARY_11"};
    }
}

void basicAidHeading(report::DataReport& r, const ado::RecordsetPtr& rs, const Summary& s) {
    const clsGlobalParam& g = s.g;
    setLabel(r, "Section1", "lblCountyID", vb::Format(rs->Value("county_id"), "00"));
    setLabel(r, "Section1", "lblCountyName", "County: " + g.CountyName);
    if (g.LogonUserGroup == 3) {
        setLabel(r, "Section1", "lblDistrictName", "District: " + g.DistrictName);
        setLabel(r, "Section1", "lblDistrictID", digits(g.DistrictID));
        for (const char* section : {"Section4", "Section5", "Section6"})
            r.Sections(QString::fromLatin1(section)).setVisible(false);
    } else if (g.LogonUserGroup == 4) {
        setLabel(r, "Section1", "lblDistrictName",
                 "District: " + g.DistrictName + " : " + g.SchoolName);
        setLabel(r, "Section1", "lblDistrictID", digits(g.DistrictID));
        setLabel(r, "Section1", "lblSchoolID", vb::Format(vb::Variant::Long(g.SchoolId), "0000000"));
    }
}

// ---- ROC/P small schools

std::string rocpCommand(const Summary& s, size_t) {
    const clsGlobalParam& g = s.g;
    const bool own = (g.LogonUserGroup == 3 && g.UserGroup == 3) ||
                     (g.LogonUserGroup == 2 && g.UserGroup == 2);
    const bool county = g.LogonUserGroup == 2 && g.UserGroup == 3;
    if (!own && !county) return "";
    return " SHAPE {SELECT * FROM `RocpSchool`  where county_id = " + digits(g.CountyID) +
           " And FISCAL_YEAR = " + digits(g.ReportYear) + " And period_id = " +
           digits(g.ReportPeriod) +
           (own ? " and SCHOOL_DISTRICT_ID = " + digits(g.DistrictID) : std::string()) +
           " ORDER BY ROP ASC  }  AS Command1 COMPUTE Command1 BY 'ROP', 'ROPNAME', "
           "'ROP_DISTRICT', 'ROPDISTNAME'";
}

std::vector<const char*> rocpReports(const Summary&) {
    return {"rptROCPSUMMARY"};
}

void rocpHeading(report::DataReport& r, const ado::RecordsetPtr& rs, const Summary& s) {
    const clsGlobalParam& g = s.g;
    leaHeading(r, rs, s);
    r.setCaption(QString::fromStdString(s.displayName + " \\ " + s.fiscalYear + " \\ " +
                                        s.period + " \\ County: " + g.CountyName +
                                        " \\ District: " + g.DistrictName));
}

// ---- County community schools

std::string communityCommand(const Summary& s, const char* source) {
    const clsGlobalParam& g = s.g;
    return std::string("SHAPE {SELECT *  FROM `") + source + "`  where county_id = " +
           digits(g.CountyID) + "  and fiscal_year = " + digits(g.ReportYear) +
           " and   period_id = " + digits(g.ReportPeriod) +
           " ORDER BY RES_COUNTY_ID,RES_SCHOOL_DISTRICT_ID ASC }  AS Command1 COMPUTE Command1 BY "
           "'RES_COUNTY_ID','RES_SCHOOL_DISTRICT_ID','ResCountyName','ResSchoolDistName'";
}


// In the order of the dispatch: the first match wins.
const std::vector<Branch>& branches() {
    static const std::vector<Branch> table = {
        {"TAXMISC", true,
         [](const Summary&) { return std::vector<const char*>{"rptTAXMISCSUMMARY"}; }, 7, 2,
         &taxMiscCommand, &leaHeading},
        {"ATTCOECCSE", true,
         [](const Summary&) { return std::vector<const char*>{"rptATTCOECCSESUMMARY_11"}; }, 2,
         2, [](const Summary& s, size_t) { return communityCommand(s, "AttCoeCcSeSummary"); },
         &leaHeading},
        {"ATTCOECHCCSE", true,
         [](const Summary&) {
             return std::vector<const char*>{"rptATTCOECHCCSESUMMARY_11",
                                             "rptATTCOECHCCSESUMMARY_22"};
         },
         2, 2, [](const Summary& s, size_t) { return communityCommand(s, "AttCoeCHCcSeSummary"); },
         &leaHeading},
        {"ATT_SD", false, &districtAttendanceReports, 4, 4, &districtAttendanceCommand,
         &districtAttendanceHeading},
        {"ATT_SD_BS", false, &basicAidChoiceReports, 3, 3, &residenceCommand, &residenceHeading},
        {"ATT_SD_SUPP", false, &supplementalReports, 4, 4, &residenceCommand, &residenceHeading},
        {"ATT_CS_RL", false, &charterRevenueLimitReports, 3, 3,
         [](const Summary& s, size_t) { return charterCommand(s, s.formName + "_Summary"); },
         &charterHeading},
        {"ATT_CS_BG_U", false, &blockGrantReports, 3, 3, &blockGrantCommand, &charterHeading},
        {"CS_BA", false, &basicAidReports, 4, 4, &basicAidCommand, &basicAidHeading},
        {"ROCPSCHOOL", true, &rocpReports, 1, 1, &rocpCommand, &rocpHeading},
    };
    return table;
}

bool matches(const char* name, bool upperCase, const std::string& formName) {
    const std::string trimmed = vb::Trim(formName);
    return (upperCase ? vb::UCase(trimmed) : trimmed) == name;
}

// The summaries with event code of their own (the printer-error event, landscape when made).
std::unique_ptr<report::DataReport> makeSummaryReport(std::string_view name) {
    if (name == "rptROCPSUMMARY") return report::New<rptROCPSUMMARY>();
    if (name == "rptCS_BASUMMARY_11") return report::New<rptCS_BASUMMARY_11>();
    if (name == "rptCS_BACHARTERSUMMARY_11") return report::New<rptCS_BACHARTERSUMMARY_11>();
    if (name == "rptCSBACOUNTYSUMMARY_11") return report::New<rptCSBACOUNTYSUMMARY_11>();
    return report::New<report::DataReport>(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

// The LEA a summary is of, as its job names it: the county for the county office, which sums all
// of it; the district of a district logon, and the school of a charter school's.
JobLea summaryLea(const clsGlobalParam& g) {
    const bool district = g.LogonUserGroup == 3 || g.LogonUserGroup == 4;
    JobLea lea = DirectoryLea(g.ReportYear, g.CountyID, g.DistrictID,
                              g.LogonUserGroup == 4 ? g.SchoolId : 0);
    if (lea.county.empty()) lea.county = g.CountyName;
    if (!district) lea.district.clear();
    return lea;
}

// "School District Attendance Summary".
std::string programSummary(const Summary& s) {
    std::string title = s.displayName;
    if (title.size() < 8 || title.compare(title.size() - 8, 8, " Summary") != 0)
        title += " Summary";
    return title;
}

// The title of a section that could not be made: the series numbers its sections as their
// footers do, from 1.
std::string sectionTitle(const Summary& s, size_t pass, size_t sections) {
    const std::string title = programSummary(s);
    return sections > 1 ? title + ", Section " + std::to_string(pass + 1) : title;
}

// The title a summary report is known by in its job and its log line: the program's summary and,
// where the report is one of a series, the section its footer names ("School District
// Attendance Summary, Section 2").
std::string summaryTitle(report::DataReport& r, const Summary& s) {
    std::string title = programSummary(s);
    report::Section* footerSection = r.Sections().find(QStringLiteral("Sec45"));
    report::Control* label =
        footerSection ? footerSection->Controls().find(QStringLiteral("Label10")) : nullptr;
    if (!label) return title;
    const std::string footer = label->Caption().toStdString();
    if (footer.rfind("Section ", 0) == 0) {
        const size_t end = footer.find(' ', 8);
        title += ", " + footer.substr(0, end);
    }
    return title;
}

// The lines one program's summary leaves in the run's log: its own line (the outcome of the
// whole) and one line per report it printed or meant to print, so that a run broken part-way
// says which of its reports were taken.
struct BranchLog {
    std::string reports;  // a line per report, in print order
    int planned = 0;      // the reports the program's summary has
    std::vector<report::PrintOutcome> jobs;  // of the reports it sent or saved, in order
    int refusals = 0;                        // the reports it could not make

    // The reports a summary that failed part-way leaves unprinted (at least the one it failed
    // at); those it sent, saved or named before are counted already.
    int left() const { return std::max(1, planned - int(jobs.size()) - refusals); }

    void add(const report::PrintOutcome& job, const std::string& title) {
        reports += JobLines(job, "", title);
        jobs.push_back(job);
    }
    // A report the program could not make (its layout missing, its rows unreadable): its line
    // says why, and the run's end counts it.
    void refused(const std::string& title, const std::string& why) {
        // One line: the reason, without the statement a database error carries after it.
        const std::string reason = why.substr(0, why.find_first_of("\r\n"));
        reports += "\t- " + title + ": not printed: " + reason + kCrLf;
        ++refusals;
        ++printState().tally.notPrinted;
    }
    // " - Report Printed" when every report was printed, else what became of them, each job as
    // it ended.
    static std::string outcome(const std::vector<report::PrintOutcome>& ended, int refusals) {
        using Result = report::PrintOutcome::Result;
        int printed = 0, saved = 0, failed = refusals;
        for (const report::PrintOutcome& job : ended) {
            if (job.result == Result::Printed) {
                ++printed;
            } else if (job.result == Result::Saved) {
                ++saved;
            } else {
                ++failed;  // refused, held by the print system, or still under way
            }
        }
        if (saved == 0 && failed == 0) return " - Report Printed";
        if (printed == 0 && failed == 0) return " - Report Saved as PDF";
        std::string parts;
        auto part = [&](int n, const char* what) {
            if (n == 0) return;
            parts += (parts.empty() ? "" : ", ") + std::to_string(n) + " " + what;
        };
        part(printed, "printed");
        part(saved, "saved as PDF");
        part(failed, "not printed");
        const bool none = printed == 0 && saved == 0;
        return (none ? " - No report printed: " : " - Not all reports printed: ") + parts;
    }
    // The program's line (`message` after its tabs, else the outcome of its reports), the report
    // lines, the blank line.
    std::string text(const std::string& displayName, int tabs,
                     const std::string& message = std::string()) const {
        const std::string head = "\t" + displayName + std::string(size_t(tabs), '\t');
        const std::string line = !message.empty()
                                     ? head + message + kCrLf
                                     : JobsLine(jobs, [head, n = refusals](const auto& ended) {
                                           return head + outcome(ended, n) + kCrLf;
                                       });
        return line + reports + kCrLf;
    }
};

// Prints the report of one pass; false when the pass has no rows (or the logon group no
// summary).
bool printPass(const Branch& b, const Summary& s, size_t pass, const char* report,
               BranchLog& lines) {
    const std::string command = b.command(s, pass);
    ado::RecordsetPtr rs;
    // The summary's own connection, for the length of one pass.
    auto conn = std::make_shared<ado::Connection>();
    struct Closing {
        std::shared_ptr<ado::Connection>& c;
        ~Closing() {
            if (c->State() == ado::adStateOpen) c->Close();
        }
    } closing{conn};
    // A county's summary is read forward as its pages are laid out, a group at a time; here
    // only its first row is read, for the heading (or whole, for a command read otherwise).
    const bool forward = !command.empty() && ado::Reader::readsForward(command);
    if (!command.empty()) {
        conn->Open("Provider=MSDATASHAPE; Data Provider=Microsoft.JET.OLEDB.4.0;Data Source=" +
                   s.g.MDBFile());
        if (forward) {
            ado::Reader first(conn, command);
            if (first.next()) rs = first.row();
        } else {
            rs = std::make_shared<ado::Recordset>();
            rs->setCursorLocation(ado::adUseClient);
            rs->Open(command, conn);
        }
    }
    // A logon group without a summary prints nothing, like a period without rows.
    if (!rs || rs->RecordCount() < 1) return false;
    const QString name = QString::fromLatin1(report);
    if (!QFileInfo::exists(report::layoutPath(name)))
        throw vb::Err(vb::errnum::FileNotFound, "no report available");
    std::unique_ptr<report::DataReport> r = makeSummaryReport(report);
    rs->MoveFirst();
    if (forward)
        r->setDataSource(report::DataReport::ForwardSource{conn, command});
    else
        r->setDataSource(rs);
    r->setOrientation(report::rptOrientLandscape);
    const std::string title = summaryTitle(*r, s);
    // The job is named for what it prints (the ROC/P summary's caption is its own, below).
    r->setCaption(QString::fromStdString(title));
    NameJobs(*r, PrintJobName(title, s.g.FiscalYearText, s.period, summaryLea(s.g)));
    setLabel(*r, "Section1", "lblFormName", s.title);
    setLabel(*r, "Section1", "LBLFISCALYEAR", s.fiscalYear);
    setLabel(*r, "Section1", "LBLPERIOD", s.period);
    b.heading(*r, rs, s);
    setLabel(*r, "Sec45", "lblVersion", VersionCaption(s.g.ReportYear));
    setLabel(*r, "Sec45", "Label13", TitleLine());
    lines.add(PrintAndWait(*r), title);
    r->Unload();
    return true;
}

// Runs the passes of one branch; a pass without rows ends it with its line. A report that cannot
// be made has its own line and the next goes on, so that the program's line and the report
// lines say which of its reports printed and which did not.
void runBranch(const Branch& b, const Summary& s, std::string& log, BranchLog& lines) {
    const std::vector<const char*> reports = b.reports(s);
    lines.planned = int(reports.size());
    for (size_t pass = 0; pass < reports.size(); ++pass) {
        bool noRows = false;
        try {
            noRows = !printPass(b, s, pass, reports[pass], lines);
        } catch (const vb::Err& e) {
            lines.refused(sectionTitle(s, pass, reports.size()), e.Description);
        } catch (const std::exception& e) {
            lines.refused(sectionTitle(s, pass, reports.size()), e.what());
        }
        if (noRows) {
            log += lines.text(s.displayName, b.tabsNoRecords, " - No Records to Print");
            lines = BranchLog();
            return;
        }
    }
    log += lines.text(s.displayName, b.tabsPrinted);
    lines = BranchLog();
}

void mnuFile_Summary_Print_Click(const std::string& formName, const std::string& title,
                                 const std::string& displayName, std::string& log) {
    ShowWaitMsg("Generating the Report and Printing...");
    const clsGlobalParam& g = globalParam();
    const Summary s{formName, title, displayName, FiscalYearCaption(g.FiscalYearText),
                    g.PeriodText, g};
    BranchLog lines;
    try {
        for (const Branch& b : branches()) {
            if (matches(b.name, b.upperCase, formName)) {
                runBranch(b, s, log, lines);
                ShowWaitMsg("");
                return;
            }
        }
    } catch (const vb::Err& e) {
        // The run goes on with the next program; the reports printed before stay said, and the
        // run's end counts the rest as not printed.
        log += lines.text(displayName, 0, " - not printed: " + e.Description);
        printState().tally.notPrinted += lines.left();
    } catch (const std::exception& e) {
        log += lines.text(displayName, 0, std::string(" - not printed: ") + e.what());
        printState().tally.notPrinted += lines.left();
    }
    ShowWaitMsg("");
}

}  // namespace

void mnuNew_SummaryPrint_Click(frmMain& main) {
    vb::Procedure proc(kModule, "mnuNew_SummaryPrint_Click");
    proc.step([&] {
        PrintRunScope scope;
        navigationState().SavedFormPosition = int16_t(main.rsForm ? main.rsForm->AbsolutePosition() : -1);
        appState().gintLeaGridPosition = int16_t(main.rsDist ? main.rsDist->AbsolutePosition() : -1);
        const int row = main.dgLEA->Row();
        const vb::Variant bookmark = main.dgLEA->Bookmark();
        auto back = [&] {
            main.EnableMouse(true);
            main.dgLEA->setRow(row);
            main.dgLEA->addSelBookmark(bookmark);
            main.SetFocus();
        };
        if (!CheckPrinter(main)) return;
        if (!CheckPrintSelection(main, false, true)) return;
        if (!main.rsDist || main.rsDist->AbsolutePosition() == -1) {
            forms::MsgBox(QStringLiteral("Operation not valid. Cannot continue"), forms::vbCritical,
                          QString::fromLatin1(kAppTitle));
            main.SetFocus();
            return;
        }
        const std::string stamp = vb::Format(vb::Now(), "mmm-dd-yyyy hh:mm:ss");
        main.SelectedProgramCount = 0;
        const SelectionList programs = main.GetSelectedProgram();
        if (main.SelectedProgramCount == 0) {
            forms::MsgBox(QStringLiteral("Select one or more program(s) and try again"),
                          forms::vbInformation, QString::fromLatin1(kAppTitle));
            ShowWaitMsg("");
            return back();
        }
        main.EnableMouse(false);
        std::string log;
        for (const std::vector<std::string>& program : programs) {
            const int32_t formNo = vb::CLng(vb::Variant(program.size() > 1 ? program[1] : "0"));
            ado::RecordsetPtr row = OpenRows(Statement{
                "select * from osb_vemo_forms where form_no = ?", {vb::Variant::Long(formNo)}});
            const std::string name = vb::TextOf(row->Value("FORM_NAME"));
            const std::string display = vb::TextOf(row->Value("FORM_DISPLAY_NAME"));
            if (std::find(kSummarySet.begin(), kSummarySet.end(), formNo) != kSummarySet.end()) {
                mnuFile_Summary_Print_Click(name, vb::TextOf(row->Value("FORM_TITLE1")), display,
                                            log);
            } else {
                log += notApplicableLine(formNo, display);
            }
        }
        const std::string status = FinishRunLog("Summary Reports Printing.. Date & Time: " + stamp +
                                                kCrLf + kCrLf + log + kCrLf + kCrLf);
        scope.end();
        ShowRunStatus(status);
        back();
    });
}

}  // namespace app
