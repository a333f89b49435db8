// Every report layout of app/print/reports against the real schema: the file loads, each bound
// column (DataField, per DataMember where a layout names one) is a column of the rows the report
// is printed from, and every control the print code fills by name is there. A layout that binds a
// column its rows lack prints nothing in that cell, or fails on the clerk's screen.

#include <QDir>
#include <map>
#include <set>

#include "PrintFixture.h"
#include "app/print/EntryPrint.h"
#include "app/print/EntryReports.h"
#include "app/print/PrintCommands.h"
#include "app/print/modMain.h"
#include "report/Layout.h"
#include "vb/Strings.h"

namespace printtest {
namespace {

// The rows of the layouts that the entry-report table does not print: each level (its
// DataMember, "" for the report's own rows) and the statement that gives its rows.
struct OtherSource {
    const char* report;
    std::map<std::string, std::string> levels;
};
const std::string kDistrictGroups =
    "select COUNTY_ID, county_name, school_district_id, SCHOOL_DISTRICT_NAME from ATT_SD_Summary";

// The summaries of one source, report by report: the groups and their rows.
std::vector<OtherSource> summaries(const std::vector<const char*>& reports,
                                   const std::string& groups, const std::string& source) {
    std::vector<OtherSource> out;
    for (const char* r : reports)
        out.push_back({r, {{"", "select " + groups + " from " + source},
                           {"command1", "select * from " + source}}});
    return out;
}

const std::string kResidenceGroups =
    "COUNTY_ID, county_name, school_district_id, school_district_name, res_county_id, "
    "res_county_name";
const std::string kCharterGroups = "COUNTY_ID, county_name, school_district_id, school_district_name";

std::vector<OtherSource> summarySources() {
    std::vector<OtherSource> out;
    for (auto part : {
             summaries({"rptATT_SD_BSSUMMARY_11", "rptATT_SD_BSSUMMARY_22", "rptATT_SD_BSSUMMARY_33"},
                       kResidenceGroups, "ATT_SD_BS_Summary"),
             summaries({"rptATT_SD_SUPPSUMMARY_11", "rptATT_SD_SUPPSUMMARY_22",
                        "rptATT_SD_SUPPSUMMARY_33"},
                       kResidenceGroups, "ATT_SD_SUPP_Summary"),
             summaries({"rptATT_CS_RLSUMMARY_11", "rptATT_CS_RLSUMMARY_22", "rptATT_CS_RLSUMMARY_33",
                        "rptATT_CS_RLSUMMARY_44", "rptATT_CS_RLSUMMARY_66", "rptATT_CS_RLSUMMARY_77"},
                       kCharterGroups, "ATT_CS_RL_Summary"),
             summaries({"rptATT_CS_BG_USUMMARY_11", "rptATT_CS_BG_USUMMARY_22",
                        "rptATT_CS_BG_USUMMARY_33", "rptATT_CS_BG_USUMMARY_44",
                        "rptATT_CS_BG_USUMMARY_55"},
                       kCharterGroups, "ATT_CS_BG_U_SUMM_1"),
             summaries({"rptATT_CS_BG_USUMMARY_66", "rptATT_CS_BG_USUMMARY_77",
                        "rptATT_CS_BG_USUMMARY_88", "rptATT_CS_BG_USUMMARY_99"},
                       kCharterGroups, "ATT_CS_BG_U_SUMM_2"),
             summaries({"rptTAXMISCSUMMARY"}, "ResDistrictType", "TaxMisc")})
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

const std::vector<OtherSource> kOtherSources = {
    {"rptATT_SDSUMMARY_11", {{"", kDistrictGroups}, {"command1", "select * from ATT_SD_Summary"}}},
    {"rptATT_SDSUMMARY_22", {{"", kDistrictGroups}, {"command1", "select * from ATT_SD_Summary"}}},
    {"rptATT_SDSUMMARY_33", {{"", kDistrictGroups}, {"command1", "select * from ATT_SD_Summary"}}},
    {"rptATT_SDSUMMARY_55", {{"", kDistrictGroups}, {"command1", "select * from ATT_SD_Summary"}}},
    {"rptATT_SDSUMMARY_66", {{"", kDistrictGroups}, {"command1", "select * from ATT_SD_Summary"}}},
    {"rptCSBACOUNTYSUMMARY_11",
     {{"", "select * from CS_County"},
      {"District", "select * from Cs_District"},
      {"ResCounty", "select * from cs_ResCounty"},
      {"ResDist_Grouping",
       "select FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, RES_COUNTY_ID, "
       "RES_SCHOOL_DISTRICT_ID, RES_SCHOOL_DISTRICT_NAME, 0 as Aggregate1, 0 as Aggregate2, "
       "0 as Aggregate3, 0 as Aggregate4, 0 as Aggregate5, 0 as Aggregate6 from csresDist1"},
      {"ResDist", "select * from csresDist1"}}},
    {"rptCS_BASUMMARY_11",
     {{"", "select * from CS_County"},
      {"District", "select * from Cs_District"},
      {"ResCounty", "select * from cs_ResCounty"},
      {"ResDistrict_Grouping",
       "select RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, RES_SCHOOL_DISTRICT_NAME from csresDist"},
      {"ResDistrict", "select * from csresDist"}}},
    {"rptCS_BACHARTERSUMMARY_11",
     {{"", "select FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
           "RES_COUNTY_ID, RES_COUNTY_NAME from CS_BA"},
      {"Charter", "select * from CS_BA"}}},
    {"rptATTCOECCSESUMMARY_11",
     {{"", "select RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ResCountyName, ResSchoolDistName "
           "from AttCoeCcSeSummary"},
      {"command1", "select * from AttCoeCcSeSummary"}}},
    {"rptATTCOECHCCSESUMMARY_11",
     {{"", "select RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ResCountyName, ResSchoolDistName "
           "from AttCoeCHCcSeSummary"},
      {"command1", "select * from AttCoeCHCcSeSummary"}}},
    {"rptATTCOECHCCSESUMMARY_22",
     {{"", "select RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ResCountyName, ResSchoolDistName "
           "from AttCoeCHCcSeSummary"},
      {"command1", "select * from AttCoeCHCcSeSummary"}}},
    {"rptROCPSUMMARY",
     {{"", "select ROP, ROPNAME, ROP_DISTRICT, ROPDISTNAME from RocpSchool"},
      {"command1", "select * from RocpSchool"}}},
    // The small-school summaries and the county-program print (SmallSchoolPrints.cpp).
    {"rptBRL_SD_NSES_ADASUMMARY_11",
     {{"", "select COUNTY_ID, county_name, DISTRICT_TYPE from BRL_SD_NSES_ADA_Summary"},
      {"command1", "select * from BRL_SD_NSES_ADA_Summary"}}},
    {"rptBRL_SD_NSHS_ADASUMMARY_11",
     {{"", "select COUNTY_ID, county_name, DISTRICT_TYPE from BRL_SD_NSHS_ADA_Summary"},
      {"command1", "select * from BRL_SD_NSHS_ADA_Summary"}}},
    {"rptBRL_SD_NSCHS_ADASUMMARY_11",
     {{"", "select COUNTY_ID, county_name, DISTRICT_TYPE from BRL_SD_NSCHS_ADA_Summary"},
      {"command1", "select * from BRL_SD_NSCHS_ADA_Summary"}}},
    {"rptSciCsTrack",
     {{"", "select * from SciCs"}, {"Command1", "select * from ScicsIncludeTrack"}}},
};

// The forms of the blank report run alone, by the table whose blank rows they print.
const std::map<std::string, std::string> kBlankForms = {
    {"rptCS_BA_Blank", "CS_BA"},
    {"rptJ7_1TO3_BLANK", "BRL_SD_CSP_NEW"},
    {"rptRocpSchoolBlank", "ROCPSCHOOLREVLOCAL"},
};

// Layouts only loaded: the error log prints the edit check's findings, made in memory; the
// certification prints build shaped commands of their own.
const std::set<std::string> kLoadedOnly = {"rptErrorLog", "rptCert", "rptCertPage", "rptVemoLeaNotes",
                                           "rptVemoLeaNotesCharter", "rptVemoLeaNotesDistrict"};

// The controls the print code fills by name, beyond the entry-report frame.
struct NamedControl {
    const char* report;
    const char* section;
    std::vector<const char*> controls;
};
const NamedControl kNamedControls[] = {
    {"rptATT_CS_RL", "Section3", {"lbl200", "txt200", "ln200"}},
    {"rptAttCsBgCoe", "Section3", {"lbl200", "txt200", "ln200"}},
    {"rptATT_CS_BG_U_33", "Section3", {"lbl200", "txt200", "ln200"}},
    {"rptATT_SDSUMMARY_11", "Sec45", {"lblVersion", "Label13"}},
    {"rptATT_SDSUMMARY_11", "Section1", {"lblFormName", "lblFiscalYear", "lblPeriod",
                                         "lblCountyID", "lblCountyName", "lblDistrictName",
                                         "lblDistrictID"}},
    {"rptBRL_SD_NSES_ADASUMMARY_11", "Section1", {"label1"}},
    {"rptBRL_SD_NSHS_ADASUMMARY_11", "Section1", {"label1"}},
    {"rptBRL_SD_NSCHS_ADASUMMARY_11", "Section1", {"label1"}},
    {"rptSciCsTrack",
     "Section3",
     {"lblScics1",  "lblScics2",  "lblScics3",  "lblScics4",  "lblScics5",  "lblScics6",
      "lblScics7",  "lblScics8",  "lblScics9",  "lblScics10", "lblScics11", "lblScics12",
      "lblScics13", "lblScics14", "lblScics15", "lblScics16", "lblScics17", "lblScics18",
      "lblScics19", "lblScics20", "lblScics21", "lblScics22", "lblScics23", "lblScics24",
      "lblScics25", "lblScics26", "lblScics27", "lblScics28", "lblScics29", "lblScics30",
      "lblScics31", "lblScics32", "lblScics33", "lblScics34", "lblScics35", "lblScics36",
      "lblScics37", "lblScics38", "lblScics39", "lblScics40", "lblScics41", "lblScics42",
      "lblScics43", "lblScics44", "lblScics45", "lblScics46"}},
    // The summaries' heading labels and the boxes the logon group hides.
    {"rptATT_SD_BSSUMMARY_11", "Section6", {"Text17", "Text18"}},
    {"rptATT_SD_SUPPSUMMARY_33", "Section6", {"Text17", "Text18"}},
    {"rptATT_CS_RLSUMMARY_11", "Section3", {"Text17", "Text20"}},
    {"rptATT_CS_BG_USUMMARY_99", "Section3", {"Text17", "Text20"}},
    {"rptATT_CS_BG_USUMMARY_99", "Sec45", {"lblVersion", "Label13"}},
    {"rptTAXMISCSUMMARY", "Section1", {"lblFormName", "lblFiscalYear", "lblPeriod", "lblCountyID",
                                       "lblCountyName", "lblDistrictName", "lblDistrictID"}},
    {"rptTAXMISCSUMMARY", "Sec45", {"lblVersion", "Label13"}},
    {"rptBRL_SD_CSP_NEW",
     "Section3",
     {"lblKinderFull", "lblKinderLess", "lblKinderFullTotal", "lblKinderLessTotal",
      "lblKinderComp", "lblGradeFull", "lblGradeLess", "lblGradeFullTotal", "lblGradeLessTotal",
      "lblGradeComp", "lblGrade48comp", "lblSmallSchool"}},
};

const std::vector<const char*> kHeaderLabels = {
    "lblFormName", "lblCountyName", "lblDistrictName", "lblCountyID", "lblDistrictID",
    "lblSchoolID", "lblFiscalYear", "lblPeriod",       "lblCertKey"};
const std::vector<const char*> kFooterLabels = {"lblVersion", "Label4"};

std::string upper(const QString& s) {
    return s.toUpper().toStdString();
}

// The upper-case column names of a statement's rows, on the real schema, with no row read.
std::set<std::string> columnsOf(app::Statement s) {
    s.sql = "select * from (" + s.sql + ") where 1 <> 1";
    ado::RecordsetPtr rs = app::OpenRows(s);
    std::set<std::string> names;
    for (long i = 0; i < rs->Fields().Count(); ++i) {
        const std::string name = vb::UCase(rs->Fields().Item(int(i)).Name());
        names.insert(name);
        // A joined column answers to its own name as well as to "table.column".
        if (const auto dot = name.rfind('.'); dot != std::string::npos)
            names.insert(name.substr(dot + 1));
    }
    return names;
}

std::set<std::string> columnsOfSql(const std::string& sql) {
    return columnsOf(app::Statement{sql, {}});
}

class LayoutLint : public PrintTest {
  protected:
    // The bound columns a layout's controls name, by DataMember (upper case).
    static std::map<std::string, std::set<std::string>> bound(const report::Definition& d) {
        std::map<std::string, std::set<std::string>> out;
        for (const auto& section : d.sections) {
            for (report::Control& c : section->Controls()) {
                if (c.DataField().isEmpty()) continue;
                const QString member =
                    c.DataMember().isEmpty() ? section->DataMember() : c.DataMember();
                out[upper(member)].insert(upper(c.DataField()));
            }
        }
        return out;
    }

    static bool hasControl(const report::Definition& d, const char* section, const char* name) {
        for (const auto& s : d.sections) {
            if (s->Name().compare(QLatin1String(section), Qt::CaseInsensitive) != 0) continue;
            for (report::Control& c : s->Controls())
                if (c.Name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
        }
        return false;
    }
};

TEST_F(LayoutLint, EveryLayoutBindsOnlyColumnsOfItsRowsAndHasTheControlsThePrintFills) {
    const QStringList files = QDir(kSourceLayouts).entryList({"*.json"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const QString name = file.chopped(5);
        const std::string report = name.toStdString();
        SCOPED_TRACE(report);
        report::Definition d;
        ASSERT_NO_THROW(d = report::loadLayout(name));
        if (kLoadedOnly.count(report)) continue;

        // The levels of the rows and their columns.
        std::map<std::string, std::set<std::string>> levels;
        const app::EntryReport* row = nullptr;
        for (const app::EntryReport& r : app::entryReports())
            if (r.reportName == report) row = &r;
        for (const app::EntryReport& r : app::entryReports())
            for (std::string_view other : r.companions)
                if (other == report) row = &r;
        // The charter block grant's other reports print its rows of one record type each.
        const std::map<std::string, int> blockGrantTypes = {{"rptATT_CS_BG_U_22", 11},
                                                             {"rptATT_CS_BG_U_33", 2}};
        if (const auto type = blockGrantTypes.find(report); type != blockGrantTypes.end()) {
            levels[""] = columnsOf(app::CharterBlockGrantRecordSource("ATT_CS_BG_U", type->second,
                                                                      2004, 98, 2, 98765, 9801001));
        } else if (row && std::none_of(kOtherSources.begin(), kOtherSources.end(),
                                       [&](const OtherSource& o) { return report == o.report; })) {
            // A report printed from rows of its own (the small-school summaries) is held
            // against those, though the entry-report table names it too.
            std::string form(row->key), table(row->key);
            // A form with a report choice prints this report on the choice's first answer.
            const int16_t choice = row->choice && row->reportName == report ? 1 : 0;
            levels[""] = columnsOf(app::BuildReportRecordSource(form, table, 2004, 98, 2, 98765,
                                                                0, false, choice, 0));
        }
        static const std::vector<OtherSource> summaryLevels = summarySources();
        for (const auto* sources : {&kOtherSources, &summaryLevels}) {
            for (const OtherSource& o : *sources) {
                if (report != o.report) continue;
                for (const auto& [member, sql] : o.levels)
                    levels[vb::UCase(member)] = columnsOfSql(sql);
            }
        }
        const auto blank = kBlankForms.find(report);
        if (blank != kBlankForms.end()) {
            app::BlankLea lea{98, 98765, 0, 98, 2004, 2, 0, 0, "UNIFIED"};
            // A bound column must be in the stored rows and in the blank row alike.
            const std::set<std::string> stored =
                columnsOf(app::BlankRecordSource(blank->second, lea));
            const std::set<std::string> made = columnsOf(app::BlankRow(blank->second, lea));
            for (const std::string& c : stored)
                if (made.count(c)) levels[""].insert(c);
        }
        ASSERT_FALSE(levels.empty()) << "no record source is known for this layout";

        for (const auto& [member, fields] : bound(d)) {
            ASSERT_TRUE(levels.count(member)) << "no rows for the data member " << member;
            for (const std::string& f : fields)
                EXPECT_TRUE(levels[member].count(f)) << "binds " << f << " its rows lack";
        }

        if (row || blank != kBlankForms.end()) {
            for (const char* c : kHeaderLabels)
                EXPECT_TRUE(hasControl(d, "Section1", c)) << "Section1." << c;
            for (const char* c : kFooterLabels)
                EXPECT_TRUE(hasControl(d, "Sec45", c)) << "Sec45." << c;
        }
        for (const NamedControl& n : kNamedControls) {
            if (report != n.report) continue;
            for (const char* c : n.controls)
                EXPECT_TRUE(hasControl(d, n.section, c)) << n.section << "." << c;
        }
    }
}

}  // namespace
}  // namespace printtest
