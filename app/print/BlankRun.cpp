// File > Print > "&Blank Reports": the blank forms of the marked programs for the marked LEAs,
// their record sources and their heading.

#include <QFileInfo>
#include <array>
#include <optional>

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyCollection.h"
#include "app/data/clsTableCols.h"
#include "app/data/frmWait.h"
#include "app/navigation/NavigationState.h"
#include "app/print/DataReports.h"
#include "app/print/EntryPrint.h"
#include "app/print/PrintCommands.h"
#include "app/print/PrintState.h"
#include "app/print/modMain.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmStatus.h"
#include "forms/Menu.h"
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
// Eight no-break spaces in UTF-8, two bytes each, so the string is 16 bytes long. They follow
// "Fiscal Year:" in the heading of forms printed without an LEA.
const std::string kNbsp8 = [] {
    std::string s;
    for (int i = 0; i < 8; ++i) s += "\xC2\xA0";
    return s;
}();

using vb::Variant;

// ---- The blank forms, by form name

enum class Blank {
    Entry,         // the entry-screen report of the form (GetReport)
    Own,           // a report of its own (`report`)
    BlockGrant,    // the charter block grant's three reports
    EntryRoutine,  // the entry-screen report routine in blank mode: it has no report to give
    None,          // no blank form
};

// Each blank form prints in its layout's orientation, as its filled report does, so that every
// column is on the paper.
struct BlankForm {
    std::string_view name;  // upper case
    Blank kind;
    std::string_view report = {};
    bool hideBoxes = false;  // the detail's bound boxes (names beginning with "T") print nothing
};

// Compared in upper case; what is not listed prints its entry-screen report, when it has one.
constexpr std::array kBlankForms = {
    BlankForm{"BRL_SD_NSCHS_ADA", Blank::Own, "rptBRL_SD_NSCHS_ADA"},
    BlankForm{"BRL_SD_NSES_ADA", Blank::Own, "rptBRL_SD_NSES_ADA"},
    BlankForm{"BRL_SD_NSHS_ADA", Blank::Own, "rptBRL_SD_NSHS_ADA"},
    BlankForm{"BRL_SD_CSP_NEW", Blank::Own, "rptJ7_1TO3_BLANK"},
    BlankForm{"ROCPSCHOOL", Blank::Own, "rptRocpSchool"},
    BlankForm{"ROCPSCHOOLREVLOCAL", Blank::Own, "rptRocpSchoolBlank"},
    BlankForm{"ROCPLOCAL", Blank::EntryRoutine},
    BlankForm{"ATT_CS_BG_U", Blank::BlockGrant, {}, true},
    BlankForm{"CS_BA", Blank::Own, "rptCS_BA_Blank"},
    BlankForm{"ATT_CS_RL", Blank::Entry, {}, true},
    BlankForm{"ATTCSBGCOE", Blank::Entry, {}, true},
    // The county-program report is laid out nowhere.
    BlankForm{"SCICS", Blank::None},
    BlankForm{"INFANTFUNDING", Blank::None},
    BlankForm{"SECOSTPOOL", Blank::None},
    BlankForm{"SENPSLCI", Blank::None},
    BlankForm{"MIGRANTCERT", Blank::None},
    BlankForm{"TAX", Blank::None},
};

// Looks the form up by its upper-cased name, so the names in kBlankForms must be in upper case to
// be found. "RocpLocal" becomes "ROCPLOCAL" and gives EntryRoutine; a name that is not listed
// gives the shared Entry row. The reference stays valid because both the table and that row live
// as long as the program.
const BlankForm& blankForm(const std::string& formName) {
    static const BlankForm entry{"", Blank::Entry};
    const std::string key = vb::UCase(formName);
    for (const BlankForm& f : kBlankForms)
        if (f.name == key) return f;
    return entry;
}

// The reports of the own forms, by class name.
std::unique_ptr<report::DataReport> makeOwn(std::string_view name) {
    // The names are compared exactly and must agree with the report names in kBlankForms and with
    // the three block grant names in reportsFor. A name without a line here gives null, which
    // reportsFor takes as no report.
    if (name == "rptBRL_SD_NSCHS_ADA") return report::New<rptBRL_SD_NSCHS_ADA>();
    if (name == "rptBRL_SD_NSES_ADA") return report::New<rptBRL_SD_NSES_ADA>();
    if (name == "rptBRL_SD_NSHS_ADA") return report::New<rptBRL_SD_NSHS_ADA>();
    if (name == "rptJ7_1TO3_BLANK") return report::New<rptJ7_1TO3_BLANK>();
    if (name == "rptRocpSchool") return report::New<rptRocpSchool>();
    if (name == "rptRocpSchoolBlank") return report::New<rptRocpSchoolBlank>();
    if (name == "rptCS_BA_Blank") return report::New<rptCS_BA_Blank>();
    if (name == "rptATT_CS_BG_U_11") return report::New<rptATT_CS_BG_U_11>();
    if (name == "rptATT_CS_BG_U_22") return report::New<rptATT_CS_BG_U_22>();
    if (name == "rptATT_CS_BG_U_33") return report::New<rptATT_CS_BG_U_33>();
    return nullptr;
}

// Tests whether the layout file is on disk, so that a report without one is left out before it is
// created. The length is passed along because a string_view need not end in a zero byte.
bool laidOut(std::string_view name) {
    return QFileInfo::exists(report::layoutPath(QString::fromUtf8(name.data(), name.size())));
}

// ---- Record sources

enum class Shape { Cease, CountyProgram, BlockGrant, Generic };

// The shape decides the select list, whether the school is a condition, and whether the blank row
// takes the form's own defaults. Case does not matter: "SciCS" gives CountyProgram, and a table
// not named here is Generic.
Shape shapeOf(const std::string& table) {
    const std::string key = vb::UCase(table);
    if (key == "ATT_CS_RL" || key == "ATTCSBGCOE") return Shape::Cease;
    if (key == "SCICS") return Shape::CountyProgram;
    if (key == "ATT_CS_BG_U") return Shape::BlockGrant;
    return Shape::Generic;
}

// BlankReportsClick1 reads the county, district and school names from the rows by these column
// names. The Generic query does not need the list, since its "*" brings in the directory columns
// as well.
const char* const kDirectoryColumns =
    "qvn_leas.CHARTER_ID, qvn_leas.CharterFundingType, qvn_leas.COUNTY_NAME, "
    "qvn_leas.SCHOOL_DISTRICT_NAME, qvn_leas.SCHOOL_NAME";
// A Null OptionDay is not equal to 1 and so prints "No", like any value other than 1.
const char* const kCease = "iif(OptionDay=1, 'Yes' , 'No') as CEASE";
// Type 1 is the resident text and 11 the non-resident one; whatever else is stored, such as 2 or
// Null, falls through to the supplemental hours text.
const char* const kTypo =
    "IIF(TYPE = 1,'Elementary and High School ADA - Resident',IIF(TYPE=11,'Elementary and High "
    "School - Non Resident','Supplemental Instructional Hours')) as TYPO";
// Form number 43 gives the elementary and high school text and any other number the unified one.
// BlankRow words the same two texts itself, so a change here belongs there too.
const char* const kTypo1 =
    "IIF(form_no = 43,'Block Grant - Elementary/High School','Block Grant - Unified') as TYPO1";

// The value a column of the blank row takes: the LEA's key, a fixed placement value, or Null.
struct ListEntry {
    const char* column;  // exact, case included
    Variant (*value)(const BlankLea&);
};
// columnList asks this list first, and a column found here keeps this value whatever formDefaults
// says. The functions are called once per LEA, so the key columns follow the LEA at hand.
const std::array<ListEntry, 10> kColumnList = {{
    {"COUNTY_ID", [](const BlankLea& l) { return Variant::Long(l.countyId); }},
    {"SCHOOL_DISTRICT_ID", [](const BlankLea& l) { return Variant::Long(l.districtId); }},
    {"PERIOD_ID", [](const BlankLea& l) { return Variant::Long(l.period); }},
    {"FISCAL_YEAR", [](const BlankLea& l) { return Variant::Long(l.reportYear); }},
    {"SCHOOL_ID", [](const BlankLea& l) { return Variant::Long(l.schoolId); }},
    {"SelpaLocation", [](const BlankLea& l) { return Variant::Long(l.selpaCounty); }},
    {"LicenseNumber", [](const BlankLea&) { return Variant::Long(213); }},
    {"NpsNpaTypeId", [](const BlankLea&) { return Variant::Long(213); }},
    {"Code", [](const BlankLea&) { return Variant::Long(213); }},
    {"LCILicenseNumber", [](const BlankLea&) { return Variant::Long(213); }},
}};

// The values the blank row of a form gives columns of its own (names without regard to case);
// the first row whose form matches, "" matching every form.
struct FormDefault {
    std::string_view form;
    std::vector<std::pair<const char*, Variant (*)(const BlankLea&)>> columns;
};
// The row with the empty form name must stay last: columnList stops at the first row that matches,
// and the empty name matches every table, so a row placed after it would not be reached.
const std::vector<FormDefault>& formDefaults() {
    static const std::vector<FormDefault> table = {
        {"BRL_SD_CSP", {{"AVG_CLASS_ENROLL", [](const BlankLea&) { return Variant::Long(0); }}}},
        {"BRL_SD_CSP_NEW",
         {{"GRADE", [](const BlankLea&) { return Variant("F"); }},
          {"FULL_PERIOD", [](const BlankLea&) { return Variant::Long(1); }},
          {"AVG_CLASS_ENROLL_SIZE", [](const BlankLea&) { return Variant::Long(22); }},
          {"NO_CLASSES_SIZE", [](const BlankLea&) { return Variant::Long(32); }},
          {"FRACTION_IN_SESSION", [](const BlankLea&) { return Variant::Long(1); }}}},
        {"SECOSTPOOL",
         {{"SelpaLocation", [](const BlankLea&) { return Variant::Long(1); }},
          {"LicenseNumber", [](const BlankLea&) { return Variant::Long(1); }}}},
        {"ATT_CS_BG_U",
         {{"FORM_NO",
           [](const BlankLea& l) { return Variant::Long(l.districtType == "UNIFIED" ? 45 : 43); }},
          {"TYPE", [](const BlankLea&) { return Variant::Long(54554); }},
          {"RES_COUNTY_ID", [](const BlankLea&) { return Variant::Long(1); }},
          {"RES_SCHOOL_DISTRICT_ID", [](const BlankLea&) { return Variant::Long(1); }}}},
        {"SENPSLCI",
         {{"SelpaLocation", [](const BlankLea&) { return Variant::Long(1); }},
          {"NpsNpaTypeId", [](const BlankLea&) { return Variant::Long(1); }},
          {"Code", [](const BlankLea&) { return Variant::Long(1); }},
          {"LCILicenseNumber", [](const BlankLea&) { return Variant::Long(1); }}}},
        {"ROCPDISTRICT",
         {{"ROP", [](const BlankLea&) { return Variant::Long(1); }},
          {"ROP_DISTRICT", [](const BlankLea&) { return Variant::Long(1); }}}},
        {"ROCPSCHOOL",
         {{"ROP", [](const BlankLea&) { return Variant::Long(1); }},
          {"ROP_DISTRICT", [](const BlankLea&) { return Variant::Long(1); }}}},
        {"ROCPSCHOOLREVLOCAL",
         {{"ROP", [](const BlankLea&) { return Variant::Long(1); }},
          {"ROP_DISTRICT", [](const BlankLea&) { return Variant::Long(1); }}}},
        {"",
         {{"res_school_district_id", [](const BlankLea& l) { return Variant::Long(l.resDistrictId); }},
          {"res_county_id", [](const BlankLea& l) { return Variant::Long(l.resCountyId); }}}},
    };
    return table;
}

// Gives the column names of a table as plain strings, in the order of the collection, which
// becomes the order of the select list. A missing list and an empty one are treated alike and
// throw, which ends the whole print run, not just this form.
std::vector<std::string> columnsOf(const std::string& table) {
    clsTableCols cols;
    clsMyCollectionPtr list = cols.getCols(table);
    std::vector<std::string> out;
    // The collection counts from 1, as Visual Basic collections do, hence the bound that includes
    // Count.
    for (int32_t i = 1; list && i <= list->Count(); ++i) out.push_back(vb::CStr(list->Item(i)));
    if (out.empty()) {
        // mnuNew_BlankReports_Click recognises this error by the words "Selectable columns" at its
        // start and shows the text to the user. Rewording the start here would silence that
        // message.
        throw vb::Err(vb::errnum::InternalError,
                      "Selectable columns are not defined for this entry screen or entry screen "
                      "not implemented");
    }
    return out;
}

// The column list: each column of the table with its blank value, bound.
Statement columnList(const std::string& table, const BlankLea& lea, bool defaults) {
    // The text and its bound values grow together, one value for each question mark and in the
    // same order. With county 5, the columns COUNTY_ID and GRADE give "? as COUNTY_ID,Null as
    // GRADE" and the single value 5. When defaults is false, own stays null and kColumnList alone
    // supplies values.
    Statement s;
    const FormDefault* own = nullptr;
    if (defaults) {
        for (const FormDefault& d : formDefaults()) {
            // The first match wins. ATT_CS_BG_U finds its own row, while ATT_CS_RL has none and
            // ends at the row with the empty name.
            if (d.form.empty() || d.form == vb::UCase(table)) {
                own = &d;
                break;
            }
        }
    }
    for (const std::string& column : columnsOf(table)) {
        if (!s.sql.empty()) s.sql += ",";
        const ListEntry* entry = nullptr;
        for (const ListEntry& e : kColumnList)
            if (column == e.column) entry = &e;
        std::optional<Variant> value;
        if (entry) value = entry->value(lea);
        // The form's values fill just the columns that kColumnList leaves open. RES_COUNTY_ID, for
        // example, is 1 in the blank row of ATT_CS_BG_U but the LEA's resCountyId in that of
        // ATT_CS_RL.
        if (own && !entry) {
            for (const auto& [name, make] : own->columns)
                if (vb::UCase(column) == vb::UCase(name)) value = make(lea);
        }
        // A column without a value is still selected, as Null, so that a report box bound to it
        // finds its field and prints empty.
        if (value) {
            s.append("? as " + column, {*value});
        } else {
            s.append("Null as " + column);
        }
    }
    return s;
}

// The LEA's open directory row of the year.
Statement& leaConditions(Statement& s, const BlankLea& lea) {
    // Adds the where clause, so the statement passed in must end with its from clause, and further
    // conditions must begin with "and". The four values stand in the order of the question marks;
    // swapping two would not fail but would look up another LEA.
    return s.append(
        " where qvn_leas.stat_type = 'OPEN' and qvn_leas.school_district_id = ? and "
        "qvn_leas.county_id = ? and qvn_leas.school_id = ? and qvn_leas.fiscal_year = ?",
        {Variant::Long(lea.districtId), Variant::Long(lea.countyId), Variant::Long(lea.schoolId),
         Variant::Long(lea.reportYear)});
}

// ---- Printing one form

struct Job {
    // The job owns its report, which is destroyed with the list of jobs at the end of the
    // program's turn.
    std::unique_ptr<report::DataReport> report;
};

// Hides the controls of the detail section whose names begin with T in either case, so a control
// named "txtAda" disappears and one named "lblAda" stays. The rows still run through the report,
// so the lines and fixed captions of the detail print without figures.
void hideBoundBoxes(report::DataReport& r) {
    report::Section& detail = r.Sections(QStringLiteral("Section3"));
    for (report::Control& c : detail.Controls())
        if (c.Name().startsWith(QLatin1Char('T'), Qt::CaseInsensitive)) c.setVisible(false);
    r.Refresh();
}

// Prints one report that already has its data source and heading, then unloads it. The report must
// stay loaded until PrintAndWait has returned, so the unloading comes last.
void print(Job& job, const std::string& program) {
    report::DataReport& r = *job.report;
    // The layout's own orientation; one that leaves it to the program prints portrait.
    if (r.Orientation() == report::rptOrientDefault) r.setOrientation(report::rptOrientPortrait);
    r.Refresh();
    forms::DoEvents();
    Time_Process();
    // The lines are added to those of the earlier reports of the run; mnuNew_BlankReports_Click
    // puts the whole text into its log at the end.
    printState().PrintRunLog += JobLines(PrintAndWait(r), "", program);
    r.Unload();
}

struct ProgramRow {
    // Serves both as the key into kBlankForms and as the name of the table that the record source
    // reads.
    std::string formName;
    std::string displayName;
    std::string title;
};

// The reports of one program, or none (and why not).
std::vector<Job> reportsFor(const ProgramRow& program, const std::string& districtType,
                            bool withoutLea) {
    // An empty result means that the program has no blank form for this LEA; the caller then
    // writes that into the log instead of printing. A report that GetReport or makeOwn cannot give
    // is left out rather than stored as null, so each job in the list has a report.
    const BlankForm& form = blankForm(program.formName);
    std::vector<Job> jobs;
    auto own = [&](std::string_view name) {
        if (!laidOut(name)) return;
        if (auto r = makeOwn(name)) jobs.push_back({std::move(r)});
    };
    switch (form.kind) {
        case Blank::Entry:
            if (auto r = GetReport(program.formName)) jobs.push_back({std::move(r)});
            break;
        case Blank::Own:
            own(form.report);
            break;
        case Blank::BlockGrant: {
            // The non-resident form only for unified districts and runs without an LEA.
            std::vector<std::string_view> names = {"rptATT_CS_BG_U_11"};
            // A unified district gets three reports, 11, 22 and 33; any other district type gets
            // 11 and 33, unless the run is without an LEA.
            if (withoutLea || districtType == "UNIFIED") names.push_back("rptATT_CS_BG_U_22");
            names.push_back("rptATT_CS_BG_U_33");
            // All layouts are checked before the first report is made. If one is missing, the
            // program counts as having no blank form, so an incomplete set is not printed.
            for (std::string_view n : names)
                if (!laidOut(n)) return {};
            for (std::string_view n : names) own(n);
            break;
        }
        case Blank::EntryRoutine:
        case Blank::None:
            break;
    }
    return jobs;
}

}  // namespace

// Selects the rows the LEA already has in the form's table, each beside the LEA's directory row.
// The two sources are listed without a join condition, so both must be narrowed to the same LEA by
// the conditions below; dropping those on either side would multiply the rows. A table name cannot
// be a bound value and is written into the text, while the LEA's keys are bound.
Statement BlankRecordSource(const std::string& table, const BlankLea& lea) {
    const Shape shape = shapeOf(table);
    Statement s;
    switch (shape) {
        case Shape::Cease:
            s.sql = std::string("select ") + kCease + "," + kDirectoryColumns + ", a.* from " +
                    table + " as A, qvn_leas";
            break;
        case Shape::CountyProgram:
            s.sql = std::string("select ") + kDirectoryColumns + ", a.* from " + table +
                    " as A, qvn_leas";
            break;
        case Shape::BlockGrant:
            s.sql = std::string("select top 1 ") + kCease + ", " + kTypo + ", " + kTypo1 + ", " +
                    kDirectoryColumns + ", A.* from " + table + " as A, qvn_leas";
            break;
        case Shape::Generic: {
            // The list goes in with its values before the where clause is added, because its
            // question marks come first in the text. The " ,*" after it adds the columns of both
            // the table and the directory.
            const Statement list = columnList(table, lea, false);
            s.append("select top 1 " + list.sql, list.values);
            s.append(" ,* from " + table + " as A, qvn_leas");
            break;
        }
    }
    leaConditions(s, lea);
    // These repeat the LEA's key for the form's table and add the period, which the directory
    // conditions do not have.
    s.append(" and A.fiscal_year = ? and A.county_id = ? and A.period_id = ? and "
             "A.school_district_id = ?",
             {Variant::Long(lea.reportYear), Variant::Long(lea.countyId), Variant::Long(lea.period),
              Variant::Long(lea.districtId)});
    // The charter tables print the school's own rows, never another school's of the district.
    if (shape != Shape::Generic) s.append(" and A.school_id = ?", {Variant::Long(lea.schoolId)});
    // Goes with the "top 1" of these two shapes and decides which row that is: with rows for
    // schools 0 and 12 of a district, the Generic query takes school 0. The other two shapes have
    // no "top 1" and return all rows of the school.
    if (shape == Shape::Generic || shape == Shape::BlockGrant)
        s.append(" order by A.school_id, A.period_id");
    return s;
}

// Stands in for BlankRecordSource when the table holds nothing for the LEA. It reads the directory
// alone and supplies the table's columns as constants under their own names, so the report finds
// its fields. It too comes back empty if the LEA has no open directory row for the year.
Statement BlankRow(const std::string& table, const BlankLea& lea) {
    const Shape shape = shapeOf(table);
    // For a Generic table the columns outside kColumnList stay Null; the other shapes also take
    // the values of formDefaults.
    const Statement list = columnList(table, lea, shape != Shape::Generic);
    Statement s{"select ", {}};
    // With no table row to compute them from, CEASE and the two type texts are given as fixed
    // values under the names that the report's boxes use.
    if (shape == Shape::Cease || shape == Shape::BlockGrant) s.append("'No' as CEASE, ");
    if (shape == Shape::BlockGrant) {
        // The question mark of TYPO1 precedes those of the column list, so its value has to be
        // appended before the list's values.
        s.append("'Supplemental Instructional Hours' as TYPO, ? as TYPO1, ",
                 {Variant(lea.districtType == "UNIFIED" ? "Block Grant - Unified"
                                                        : "Block Grant - Elementary/High School")});
    }
    s.append(list.sql, list.values);
    s.append(", qvn_leas.* from qvn_leas");
    return leaConditions(s, lea);
}

void BlankReportsClick1(report::DataReport& report, const ado::RecordsetPtr& rows,
                        const clsGlobalParam& record, const std::string& formTitle,
                        const std::string& displayName, bool withoutLea) {
    // Writes the heading, window caption and job name of one report from the current row, so the
    // caller must have placed rows on a record. Without an LEA the row is not read at all, and the
    // heading is left open for the reader to fill in.
    vb::Procedure proc(kModule, "BlankReportsClick1");
    if (!withoutLea) {
        proc.step([&] {
            const Variant name = rows->Value("school_district_name");
            setLabel(report, "Section1", "lblDistrictName",
                     name.isNull() ? "" : "District: " + vb::TextOf(name));
        });
        proc.step([&] {
            // County 5 is shown as "05".
            setLabel(report, "Section1", "lblCountyID", vb::Format(rows->Value("county_id"), "00"));
        });
        proc.step([&] {
            setLabel(report, "Section1", "lblCountyName",
                     "County: " + vb::TextOf(rows->Value("county_name")));
        });
        proc.step([&] {
            setLabel(report, "Section1", "lblDistrictID",
                     vb::TextOf(rows->Value("school_district_id")));
        });
        proc.step([&] {
            const Variant school = rows->Value("school_id");
            // A Null or zero school means that the LEA is the district itself. Null is tested
            // first so that it is not converted to a number.
            if (school.isNull() || vb::CDbl(school) == 0) {
                setLabel(report, "Section1", "lblSchoolID", "");
                return;
            }
            setLabel(report, "Section1", "lblSchoolID", vb::Format(school, "0000000"));
            // Reads back the district caption set in the first step and extends it, as in
            // "District: North : Hill School". The step that sets lblDistrictName must therefore
            // run before this one, or it would overwrite the school name.
            setLabel(report, "Section1", "lblDistrictName",
                     labelCaption(report, "Section1", "lblDistrictName") + " : " +
                         vb::TextOf(rows->Value("school_name")));
        });
        proc.step([&] {
            setLabel(report, "Section1", "LBLFISCALYEAR", FiscalYearCaption(record.FiscalYearText));
        });
        proc.step([&] { setLabel(report, "Section1", "LBLPERIOD", record.PeriodText); });
    } else {
        // Sets just the captions, with no names after them. The county, district and school number
        // labels are not touched and keep what the layout gives them.
        proc.step([&] { setLabel(report, "Section1", "lblDistrictName", "District: "); });
        proc.step([&] { setLabel(report, "Section1", "lblCountyName", "County: "); });
        proc.step([&] { setLabel(report, "Section1", "LBLFISCALYEAR", "Fiscal Year:" + kNbsp8); });
        proc.step([&] { setLabelVisible(report, "Section1", "LBLPERIOD", false); });
    }
    proc.step([&] { setLabel(report, "Section1", "lblFormName", formTitle); });
    proc.step([&] { setLabel(report, "Sec45", "lblVersion", VersionCaption(record.ReportYear)); });
    proc.step([&] { setLabel(report, "Sec45", "label4", TitleLine()); });
    // Builds a caption of the form name, year, period, county and district, parted by backslashes,
    // with the school added after a colon when there is one. The print job is then named from the
    // same parts.
    proc.step([&] {
        std::string caption =
            displayName + " \\ " + record.FiscalYearText + " \\ " + record.PeriodText;
        if (!withoutLea) {
            caption += " \\ " + vb::TextOf(rows->Value("county_name")) + " \\ " +
                       vb::TextOf(rows->Value("school_district_name"));
            const Variant school = rows->Value("school_id");
            if (!school.isNull() && vb::CDbl(school) != 0)
                caption += " : " + vb::TextOf(rows->Value("school_name"));
        }
        report.setCaption(QString::fromStdString(caption));
        // Stays empty for a run without an LEA, so the job name carries no county, district or
        // school from the row that merely feeds the report.
        JobLea lea;
        if (!withoutLea) {
            lea.county = vb::TextOf(rows->Value("county_name"));
            lea.district = vb::TextOf(rows->Value("school_district_name"));
            const Variant school = rows->Value("school_id");
            if (!school.isNull() && vb::CDbl(school) != 0)
                lea.school = vb::TextOf(rows->Value("school_name"));
        }
        NameJobs(report, PrintJobName(displayName, record.FiscalYearText, record.PeriodText, lea));
    });
}

// Runs the whole command: it checks the printer and the selection, prints each marked program for
// each marked LEA, then shows the run's log. The programs are the inner loop, so the forms of one
// LEA come out together.
void mnuNew_BlankReports_Click(frmMain& main) {
    PrintRunScope scope;
    PrintEngineState& state = printState();
    state.blankRun = BlankRun::Reports;
    forms::MenuItem& item = main.mnu("mnuNew_BlankReports");
    // The destructor takes the check mark off the menu item on every way out, including the early
    // returns below.
    struct Mark {
        forms::MenuItem& item;
        ~Mark() { item.setChecked(false); }
    } mark{item};
    item.setChecked(true);
    // A list that is not loaded is recorded as position -1.
    navigationState().SavedFormPosition = int16_t(main.rsForm ? main.rsForm->AbsolutePosition() : -1);
    appState().gintLeaGridPosition = int16_t(main.rsDist ? main.rsDist->AbsolutePosition() : -1);
    // Shared by the normal end and the return for an empty selection. The two checks that follow
    // can return without it, since the mouse is not yet disabled and no wait message is up.
    auto restore = [&] {
        main.EnableMouse(true);
        ShowWaitMsg("");
        main.SyncRS2SavedValues();
        main.SetFocus();
    };
    if (!CheckPrinter(main)) return;
    if (!CheckPrintSelection(main, true, true)) return;
    // Set to zero before the selection is read, so that counts left by an earlier run cannot pass
    // the test below.
    main.SelectedLeaCount = 0;
    main.SelectedProgramCount = 0;
    main.GetSelected();
    main.GetSelectedProgram();
    if (main.SelectedLeaCount <= 0 || main.SelectedProgramCount <= 0) return restore();
    const bool withoutLea = state.BlankWithoutLea == 1;
    // Taken before printing, so the log gives the time the run began, however long it lasts.
    const std::string stamp = vb::Format(vb::Now(), "mmm-dd-yyyy hh:mm:ss");
    const clsGlobalParam& record = main.GParam;
    const std::string districtType = globalParam().DistrictType;

    std::string leaText, programText;
    bool failed = false;
    try {
        // A clone has its own current record, so the loops can walk through both lists without
        // moving the rows the main window stands on.
        ado::RecordsetPtr leas = main.rsDist->Clone();
        ado::RecordsetPtr programs = main.rsForm->Clone();
        main.EnableMouse(false);
        ShowWaitMsg("Printing Blank Reports...");
        for (leas->MoveFirst(); !leas->IsEOF(); leas->MoveNext()) {
            const bool marked = isMarked(leas->Value("SELECTED"));
            // Without an LEA the marks do not count: the first row is taken whether marked or not,
            // and the break at the end of the loop stops after it. That row still supplies the
            // keys for the record source.
            if (!marked && !withoutLea) continue;
            BlankLea lea;
            lea.countyId = vb::CLng(leas->Value("COUNTY_ID"));
            lea.districtId = vb::CLng(leas->Value("district_id"));
            lea.schoolId = vb::CLng(leas->Value("school_id"));
            // The column is not in every LEA list. When it is absent, Null or empty the county
            // becomes 0, which keeps CLng from being given an empty text.
            const Variant selpa = leas->Fields().Contains("SELPA_COUNTY") ? leas->Value("SELPA_COUNTY")
                                                                           : Variant();
            lea.selpaCounty = selpa.isNull() || vb::TextOf(selpa).empty() ? 0 : vb::CLng(selpa);
            lea.reportYear = record.ReportYear;
            lea.period = record.ReportPeriod;
            lea.resCountyId = record.RescountyId;
            lea.resDistrictId = record.ReschdistId;
            lea.districtType = districtType;
            const std::string leaType = vb::TextOf(leas->Value("district_type"));
            if (!withoutLea) {
                // District 1234 is logged as "01234", and its school 56 as "01234-0000056". For
                // user group 5 the SELPA takes the place of the school number.
                leaText += "\t" + vb::Format(Variant::Long(lea.districtId), "00000");
                if (globalParam().UserGroup == 5)
                    leaText += "-" + vb::TextOf(leas->Value("selpa_ID"));
                else if (lea.schoolId != 0)
                    leaText += "-" + vb::Format(Variant::Long(lea.schoolId), "0000000");
                leaText += kCrLf;
            }
            // Emptied for each LEA, so the log names every marked program once instead of once per
            // LEA; what remains is the text of the last LEA's pass.
            programText.clear();
            for (programs->MoveFirst(); !programs->IsEOF(); programs->MoveNext()) {
                if (!isMarked(programs->Value("SELECTED"))) continue;
                const ProgramRow program{vb::TextOf(programs->Value("Form_Name")),
                                         vb::TextOf(programs->Value("Form_Display_Name")),
                                         vb::TextOf(programs->Value("form_title1"))};
                // Settled before any query. A program without a blank form is logged and passed
                // over here, so the error that columnsOf throws for a table without defined
                // columns cannot end the run on its account.
                std::vector<Job> jobs = reportsFor(program, leaType, withoutLea);
                if (jobs.empty()) {
                    // The ROC/P local form has no report of its own to print blank.
                    const bool routine = blankForm(program.formName).kind == Blank::EntryRoutine;
                    programText += "\t" + program.displayName +
                                   (routine ? " - No report available" : " - no blank form available") +
                                   kCrLf;
                    continue;
                }
                programText += "\t" + program.displayName + kCrLf;
                ado::RecordsetPtr rows = OpenRows(BlankRecordSource(program.formName, lea));
                // An LEA that has already entered data gets its own row; one that has not gets the
                // made-up row. Either way the reports are bound to the same column names.
                if (rows->RecordCount() == 0) rows = OpenRows(BlankRow(program.formName, lea));
                if (rows->RecordCount() == 0) continue;  // the LEA's directory row is not open
                const bool hide = blankForm(program.formName).hideBoxes;
                for (Job& job : jobs) {
                    // A program of several reports names each by its own part.
                    const std::string name =
                        jobs.size() > 1 ? ReportPartName(program.displayName,
                                                         job.report->Caption().toStdString())
                                        : program.displayName;
                    // The reports of a program share one set of rows, and the report before may
                    // have left it at its end. The heading reads the current row, so it must be
                    // back on the first; the count test above ensures there is one.
                    rows->MoveFirst();
                    job.report->setDataSource(rows);
                    BlankReportsClick1(*job.report, rows, record, program.title, name, withoutLea);
                    // Comes after the data source and heading are set and before printing, since
                    // hiding the boxes has no effect on a page already printed.
                    if (hide) hideBoundBoxes(*job.report);
                    print(job, name);
                }
            }
            if (withoutLea) break;
        }
    } catch (const vb::Err& e) {
        failed = true;
        // True when the text begins with these words, which is how columnsOf reports a table
        // without columns. Other errors show just the general message below.
        if (e.Description.rfind("Selectable columns", 0) == 0) {
            forms::MsgBox(QString::fromStdString(e.Description), forms::vbInformation,
                          QString::fromLatin1(kAppTitle));
        }
    } catch (const std::exception&) {
        failed = true;
    }
    // A failed run ends here without a log. Forms already printed before the error are not taken
    // back, and the mouse and wait message are reset by hand because restore is not called on this
    // path.
    if (failed) {
        ShowWaitMsg("");
        forms::MsgBox(QStringLiteral("Print job cannot be completed"), forms::vbExclamation,
                      QString::fromLatin1(kAppTitle));
        main.SyncRS2SavedValues();
        main.EnableMouse(true);
        forms::setScreenMousePointer(forms::vbDefault);
        return;
    }
    std::string entry = "Blank Reports Printing.. Date & Time: " + stamp + kCrLf + kCrLf;
    // Left out of a run without an LEA, for which no LEA lines were collected.
    if (!withoutLea) entry += "Selected LEA(s) " + kCrLf + kCrLf + leaText + kCrLf;
    entry += "Selected Program(s)" + kCrLf + kCrLf + programText + kCrLf;
    // Where each form went when no printer is installed, and what did not print, in print order.
    if (!state.PrintRunLog.empty()) entry += state.PrintRunLog + kCrLf;
    entry = FinishRunLog(entry, LastLine::AtTheStart);
    // The run's print log has been copied into entry by now, so ending the scope first loses
    // nothing that the status window shows.
    scope.end();
    ShowRunStatus(entry);
    restore();
}

}  // namespace app
