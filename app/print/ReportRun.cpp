// The "&Reports" command and its run, the selection check that the print commands share, and the
// "&ROCP" command.

#include <array>
#include <functional>

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/frmWait.h"
#include "app/navigation/NavigationState.h"
#include "app/print/EntryPrint.h"
#include "app/print/PrintCommands.h"
#include "app/print/PrintState.h"
#include "app/print/SmallSchoolPrints.h"
#include "app/print/modMain.h"
#include "app/shell/Main.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmStatus.h"
#include "forms/DataGrid.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Procedure.h"

namespace app {
namespace {

// Prints the marked programs for the marked LEAs and ties the print menu items to their handlers.
// A click passes the selection rules, then PrintSelectedReports loops over the programs and,
// inside each, over the LEAs, printing one pair at a time. The pair travels in shared state:
// takeProgram and then takeLea write the program-wide record, and printPair picks a print by its
// form number. The outcomes are appended to printState().PrintRunLog, gathered per program and
// shown once when the run ends. The order counts, because takeLea decides by the form number that
// takeProgram has just stored.
constexpr const char* kModule = "frmMain";
// A std::string rather than a literal, so that expressions such as kCrLf + "\t\t" + heading
// compile; two literals cannot be added.
const std::string kCrLf = "\r\n";
constexpr const char* kSelectLeas = "Select one or more LEA(s) and try again";
constexpr const char* kSelectPrograms = "Select one or more program(s) and try again";

void information(const std::string& text) {
    forms::MsgBox(QString::fromStdString(text), forms::vbInformation,
                  QString::fromLatin1(kAppTitle));
}

// ---- The selection rules, first match wins

struct SelectionRule {
    // A plain function pointer: a test can capture nothing and has to decide from the facts it is
    // given.
    bool (*holds)(const SelectionFacts&);
    bool proceed;
    // An empty text means that CheckPrintSelection shows no message box.
    const char* message;
    // Copied into printState().BlankWithoutLea by CheckPrintSelection, whether or not the run
    // proceeds.
    bool blankWithoutLea;
};

// An LEA counts as missing only when the command asks for the LEA check; with checkLeas false the
// first three rules cannot hold.
bool noLea(const SelectionFacts& f) {
    return f.checkLeas && !f.leaMarked;
}

// The order carries meaning. With neither an LEA nor a program marked, a BlankRun::Reports run
// stops at the second rule and is asked for programs, while an ordinary run falls to the third and
// is asked for LEAs. With a program marked and no LEA, a blank run proceeds by the first rule and
// an ordinary one is refused by the third. The last rule holds for everything and has to stay
// last.
const std::array<SelectionRule, 5> kSelectionRules = {{
    // A blank run may print headed without an LEA.
    {[](const SelectionFacts& f) {
         return noLea(f) && f.checkPrograms && f.programMarked && f.blank != BlankRun::None;
     },
     true, "", true},
    {[](const SelectionFacts& f) {
         return noLea(f) && f.checkPrograms && !f.programMarked && f.blank == BlankRun::Reports;
     },
     false, kSelectPrograms, false},
    {[](const SelectionFacts& f) { return noLea(f); }, false, kSelectLeas, false},
    {[](const SelectionFacts& f) { return f.checkPrograms && !f.programMarked; }, false,
     kSelectPrograms, false},
    {[](const SelectionFacts&) { return true; }, true, "", false},
}};

// Whether a copy of the recordset has a marked row; the recordset keeps its row.
bool anyMarked(const ado::RecordsetPtr& rs) {
    // A missing or empty recordset counts as nothing marked, and MoveFirst is not tried on it.
    if (!rs || rs->RecordCount() == 0) return false;
    ado::RecordsetPtr copy = rs->Clone();
    for (copy->MoveFirst(); !copy->IsEOF(); copy->MoveNext())
        if (isMarked(copy->Value("SELECTED"))) return true;
    return false;
}

// ---- One pair of program and LEA

using SelectionRow = std::vector<std::string>;

// Selection rows are read by position: for an LEA 0 is the district id, 1 the school id, 2 the
// district name and 4 the county id; for a program 1 is the form number. A row that is too short
// gives an empty string instead of a read past its end.
std::string field(const SelectionRow& row, size_t i) {
    return i < row.size() ? row[i] : std::string();
}

// Empty text becomes 0, so together with field a missing school column reads as school 0, which
// means the district itself.
int32_t number(const std::string& text) {
    return text.empty() ? 0 : vb::CLng(vb::Variant(text));
}

// These form numbers show column 6 of the selection row instead of the school number in the log.
bool isSelpaProgram(int32_t formNo) {
    return formNo == 100 || formNo == 101 || formNo == 102;
}

// The record's LEA, year, period and form, printed straight to the printer.
ScreenReportArgs runArgs(const SelectionRow& lea) {
    // District and school come from the selection row, but county, year and period from the
    // program-wide record, so takeLea and takeProgram must have run for this pair first.
    const clsGlobalParam& g = globalParam();
    ScreenReportArgs a;
    a.countyId = g.CountyID;
    a.countyName = g.CountyName;
    a.districtId = number(field(lea, 0));
    a.districtName = field(lea, 2);
    a.schoolId = number(field(lea, 1));
    a.reportYear = g.ReportYear;
    a.fiscalYearCaption = FiscalYearCaption(g.FiscalYearText);
    a.periodId = g.ReportPeriod;
    a.periodText = g.PeriodText;
    a.formNo = int16_t(g.FormNo);
    a.formName = g.formname;
    a.formDisplayName = g.FormDisplayName;
    a.formDisplayTitle = g.FormDisplayTitle;
    return a;
}

// The small-school summaries by form number, printed as a run prints them.
void smallSchools(frmMain&, const SelectionRow&) {
    clsGlobalParam& g = globalParam();
    // Any caller other than "FORM" makes the summary print go to the printer and the log instead
    // of a preview. It is cleared only after the print, because the print reads it more than once.
    printState().PrintCaller = "MAIN";
    switch (g.FormNo) {
        case 111: PrintNsesReport(g.DistrictID); break;
        case 112: PrintNshsReport(g.DistrictID); break;
        // The run table sends 110 to 112 here, so this branch stands for 110.
        default: PrintNschsReport(g.DistrictID); break;
    }
    printState().PrintCaller.clear();
}

// This print takes its mode as an argument and does not look at PrintCaller, so nothing has to be
// set or cleared around it.
void countyProgram(frmMain&, const SelectionRow&) {
    PrintSciCsReport(globalParam().DistrictID, "MAIN");
}

void programReport(frmMain&, const SelectionRow& lea) {
    PrintEntryScreenReport(runArgs(lea));
}

void infantFunding(frmMain&, const SelectionRow& lea) {
    // One LEA gets three reports in a fixed order, sharing one set of arguments. District and
    // school are taken again from the record, where takeLea has put the ids and the name of the
    // directory row.
    const clsGlobalParam& g = globalParam();
    ScreenReportArgs a = runArgs(lea);
    a.districtId = g.DistrictID;
    a.districtName = g.DistrictName;
    a.schoolId = g.SchoolId;
    const std::pair<const char*, void (*)(const ScreenReportArgs&)> prints[] = {
        {" Infant Funding Allocation ", &PrintInfantFundingAllocationData},
        {" Infant Funding Transfer ", &PrintInfantFundingTransfer},
        {" Infant Funding Justification ", &PrintInfantFundingJustification},
    };
    for (const auto& [heading, print] : prints) {
        // Each heading opens a new log line by itself, and the print then appends its outcome to
        // that line. That is why an infant print without rows ends its text without a line break.
        printState().PrintRunLog += kCrLf + "\t\t" + heading;
        print(a);
    }
}

// This print works from main.GParam, so the copy that PrintSelectedReports makes just before the
// call has to be up to date.
void entryScreen(frmMain& main, const SelectionRow&) {
    std::string form = globalParam().formname;
    mPrintForm(main.GParam, form, false);
}

struct RunPrint {
    // Both ends belong to the range; a single form has the same number twice.
    int32_t firstFormNo, lastFormNo;
    void (*print)(frmMain&, const SelectionRow&);
};

// By form number, tested in order; any other number prints through the entry-screen print.
const std::array<RunPrint, 4> kRunPrints = {{
    {110, 112, &smallSchools},  // the necessary small school prints
    {55, 55, &countyProgram},   // the charter county-program print
    {102, 102, &infantFunding},
    {94, 94, &programReport},
}};

void printPair(frmMain& main, const SelectionRow& lea) {
    const int32_t formNo = globalParam().FormNo;
    // The first matching range prints and ends the search. Form 111 lies in 110 to 112 and goes to
    // smallSchools; form 41 matches no range and goes to entryScreen.
    for (const RunPrint& r : kRunPrints) {
        if (formNo >= r.firstFormNo && formNo <= r.lastFormNo) return r.print(main, lea);
    }
    entryScreen(main, lea);
}

// The LEA's open directory row of the record's year into the program-wide record. Without one
// the LEA cannot be printed: the answer says why ("" when the row was taken).
std::string takeLea(const SelectionRow& lea) {
    clsGlobalParam& g = globalParam();
    // The values stand in the order of the placeholders: year, county, district, school. Both
    // queries below share them, so a change to one WHERE clause has to be made in the other too.
    const std::vector<vb::Variant> key{
        vb::Variant::Long(g.ReportYear), vb::Variant::Long(number(field(lea, 4))),
        vb::Variant::Long(number(field(lea, 0))), vb::Variant::Long(number(field(lea, 1)))};
    ado::RecordsetPtr row = OpenRows(Statement{
        "select * from qvn_leas   where FISCAL_YEAR = ? and COUNTY_ID = ? and "
        "SCHOOL_DISTRICT_ID = ? and SCHOOL_ID = ? and stat_type = 'OPEN' order by LEA_TYPE",
        key});
    // The second query drops the OPEN condition to tell an LEA that is absent from the directory
    // from one whose row has another status. Both answers return before the record is written, so
    // it still holds the previous LEA afterwards.
    if (row->RecordCount() == 0) {
        ado::RecordsetPtr any = OpenRows(Statement{
            "select stat_type from qvn_leas where FISCAL_YEAR = ? and COUNTY_ID = ? and "
            "SCHOOL_DISTRICT_ID = ? and SCHOOL_ID = ? order by LEA_TYPE",
            key});
        const std::string year = std::to_string(g.ReportYear);
        if (any->RecordCount() == 0) return "it is not in the LEA directory of " + year;
        return "its LEA directory row of " + year + " is not open (" +
               vb::TextOf(any->Value("stat_type")) + ")";
    }
    g.DistrictID = vb::CLng(row->Value("school_district_id"));
    g.CountyID = vb::CLng(row->Value("county_id"));
    g.ReportYear = vb::CLng(row->Value("fiscal_year"));
    g.CountyName = vb::TextOf(row->Value("county_name"));
    g.DistrictName = vb::TextOf(row->Value("school_district_name"));
    // The school is kept only for forms that are filed by school. For any other form SchoolId
    // becomes 0, so that a school of the previous LEA cannot slip into the keys of this print. The
    // first group also takes the school's name, which the form 55 print puts into its heading.
    switch (g.FormNo) {
        case 41: case 43: case 45: case 47: case 48: case 49: case 50: case 55:
            g.SchoolId = vb::CLng(row->Value("SCHOOL_ID"));
            g.SchoolName = vb::TextOf(row->Value("school_name"));
            break;
        case 100: case 101: case 102:
            g.SchoolId = vb::CLng(row->Value("SCHOOL_ID"));
            break;
        default:
            g.SchoolId = 0;
    }
    return std::string();
}

// Built from the selection row and not from the record, so it is right for an LEA that takeLea
// refused as well. District 12345 with school 1234 gives "LEA: 12345-0001234" after the tab; with
// school 0 it gives "LEA: 12345".
std::string leaLineHead(const SelectionRow& lea, int32_t formNo) {
    std::string head = "\tLEA: " + field(lea, 0);
    if (isSelpaProgram(formNo)) return head + "-" + field(lea, 6);
    const int32_t school = number(field(lea, 1));
    if (school != 0) head += "-" + vb::Format(vb::Variant::Long(school), "0000000");
    return head;
}

// The catalogue row of the program into the program-wide record; its display name.
std::string takeProgram(const SelectionRow& program) {
    clsGlobalParam& g = globalParam();
    ado::RecordsetPtr row = OpenRows(Statement{"select * from osb_vemo_forms where form_no = ?",
                                               {vb::Variant::Long(number(field(program, 1)))}});
    // The form number steers what follows: which school fields takeLea keeps, which print
    // printPair picks and how the log names the LEA. The display name that is returned becomes the
    // program's heading in the log.
    g.FormNo = vb::CLng(row->Value("form_no"));
    g.FormDisplayName = vb::TextOf(row->Value("form_display_name"));
    g.formname = vb::TextOf(row->Value("form_name"));
    g.FormDisplayTitle = vb::TextOf(row->Value("form_title1"));
    return g.FormDisplayName;
}

}  // namespace

bool CheckPrinter(frmMain&) {
    // Without a printer the jobs go to PDF files the user is told about: nothing to refuse here.
    return true;
}

// Works on the facts alone, without a window or shared state, so the rules can be tried out with
// any combination of flags.
SelectionOutcome ApplySelectionRules(const SelectionFacts& facts) {
    for (const SelectionRule& rule : kSelectionRules) {
        if (rule.holds(facts)) return {rule.proceed, rule.message, rule.blankWithoutLea};
    }
    return {true, "", false};
}

bool CheckPrintSelection(frmMain& main, bool checkLeas, bool checkPrograms) {
    // A recordset is searched for marks only when its check is asked for; otherwise its flag is
    // false and the rules pass over it.
    const SelectionFacts facts{checkLeas, checkLeas && anyMarked(main.rsDist), checkPrograms,
                               checkPrograms && anyMarked(main.rsForm), printState().blankRun};
    const SelectionOutcome outcome = ApplySelectionRules(facts);
    // Written on every check, so a 1 left by an earlier blank run does not carry over into the
    // next command.
    printState().BlankWithoutLea = outcome.blankWithoutLea ? 1 : 0;
    if (!outcome.message.empty()) information(outcome.message);
    return outcome.proceed;
}

void PrintSelectedReports(frmMain& main) {
    PrintRunScope scope;
    // Taken before the first print, so the log shows when the run began and not when it ended.
    const std::string stamp = vb::Format(vb::Now(), "mmm-dd-yyyy hh:mm:ss");
    // Both counts start from zero, so the numbers of an earlier run cannot satisfy the checks
    // below.
    main.SelectedLeaCount = 0;
    main.SelectedProgramCount = 0;
    // In ADO a position of -1 means unknown, as with an empty recordset; there is then no list to
    // read the selection from.
    if (!main.rsDist || main.rsDist->AbsolutePosition() == -1) {
        forms::MsgBox(QStringLiteral("Operation not valid. Cannot continue"), forms::vbCritical,
                      QString::fromLatin1(kAppTitle));
        return;
    }
    const SelectionList leas = main.GetSelected();
    // The LEAs are tested first, so when both selections are empty the message asks for LEAs. A
    // single message is shown per attempt.
    if (main.SelectedLeaCount == 0 || leas.empty()) return information(kSelectLeas);
    const SelectionList programs = main.GetSelectedProgram();
    if (main.SelectedProgramCount == 0 || programs.empty()) return information(kSelectPrograms);

    ShowWaitMsg("Printing Reports");
    // This function does not switch the mouse on again itself. Its caller does so in a separate
    // step, which also covers the early returns above.
    main.EnableMouse(false);
    std::string body;
    for (const SelectionRow& program : programs) {
        // Has to come before the LEA loop, since every pair below reads the form number it stores.
        // The heading is kept aside and put in front of the program's log lines afterwards.
        const std::string heading = takeProgram(program) + kCrLf;
        for (const SelectionRow& lea : leas) {
            if (const std::string why = takeLea(lea); !why.empty()) {
                // The run goes on with the next LEA; the log says which one it left out.
                printState().PrintRunLog +=
                    leaLineHead(lea, globalParam().FormNo) + "\t- not printed: " + why + kCrLf;
                ++printState().tally.notPrinted;
                continue;
            }
            // The window's copy starts from a fresh object before it is filled, so no value of the
            // previous pair can remain in it.
            main.GParam = clsGlobalParam();
            globalParam().CopyTo(main.GParam);
            // Written without a line break: the print appends its outcome to the same line.
            printState().PrintRunLog += leaLineHead(lea, globalParam().FormNo);
            // -1 is True in Visual Basic. The flag is up just for the print of this one pair.
            printState().PrintRunActive = -1;
            printPair(main, lea);
            printState().PrintRunActive = 0;
            // A print may have closed the wait message itself, as the form 112 summary does when
            // it has no rows, so it is put up again before the next pair.
            ShowWaitMsg("");
            ShowWaitMsg("Printing Reports");
        }
        body += heading + printState().PrintRunLog + kCrLf + kCrLf;
        // The lines have moved into the body, so the next program starts with an empty log and
        // does not repeat them.
        printState().PrintRunLog.clear();
    }
    const std::string log =
        FinishRunLog("Reports Printing.. Date & Time: " + stamp + kCrLf + kCrLf + body + kCrLf);
    // The run's scope is ended after the log is finished and before the status window opens.
    scope.end();
    ShowRunStatus(log);
}

void mnuNew_Reports_Click(frmMain& main) {
    vb::Procedure proc(kModule, "mnuNew_Reports_Click");
    bool proceed = false;
    int row = 0;
    vb::Variant bookmark;
    // The grid's row and bookmark are noted before anything else happens, because both the refusal
    // and the end of a run put them back. `proceed` is set last: a step that breaks off halfway
    // leaves it false, and nothing is printed.
    proc.step([&] {
        if (!CheckPrinter(main)) return;
        row = main.dgLEA->Row();
        bookmark = main.dgLEA->Bookmark();
        if (!CheckPrintSelection(main, true, true)) {
            main.dgLEA->setRow(row);
            main.dgLEA->addSelBookmark(bookmark);
            return;
        }
        navigationState().SavedFormPosition = int16_t(main.rsForm->AbsolutePosition());
        appState().gintLeaGridPosition = int16_t(main.rsDist->AbsolutePosition());
        main.EnableMouse(false);
        proceed = true;
    });
    if (!proceed) return;
    // Retry runs the whole run again; Ignore goes on below with the window enabled again.
    proc.step([&] { PrintSelectedReports(main); });
    // A step of its own, apart from the print, so that an error ignored there does not leave the
    // window disabled. The steps below are separate for the same reason: failing to restore the
    // row does not cost the focus.
    proc.step([&] { main.EnableMouse(true); });
    proc.step([&] {
        main.dgLEA->setRow(row);
        main.dgLEA->addSelBookmark(bookmark);
    });
    proc.step([&] { main.SetFocus(); });
    proc.step([&] {
        for (const char* item : {"mnuSelpaReports", "mnuCertSELPA", "mnuSELPACalc",
                                 "mnuBatchProcess"})
            main.mnu(item).setVisible(false);
    });
}

void mnu_ROCP_Click(frmMain& main) {
    vb::Procedure proc(kModule, "mnu_ROCP_Click");
    proc.step([&] {
        for (int i = 0; i < 3; ++i) forms::DoEvents();
        if (!CheckPrinter(main)) return;
        // The command prints nothing: its check mark is on for no longer than this.
        forms::MenuItem& item = main.mnu("mnu_ROCP");
        item.setChecked(true);
        item.setChecked(false);
    });
}

namespace {

// The county, district and charter revenue-limit commands: the program has no print window for
// them, so each says so after its printer check and leaves its item unchecked.
void revenueLimits(frmMain& main, const char* item, const char* procedure, bool pumpFirst) {
    // The handler's own name is passed in, so an error is reported under the menu command that was
    // clicked and not under this shared function.
    vb::Procedure proc(kModule, procedure);
    proc.step([&] {
        if (pumpFirst) {
            for (int i = 0; i < 3; ++i) forms::DoEvents();
        }
        if (!CheckPrinter(main)) return;
        information("No report available");
        main.mnu(item).setChecked(false);
    });
}

}  // namespace

void mnu_CtyLimits_Click(frmMain& main) {
    revenueLimits(main, "mnu_CtyLimits", "mnu_CtyLimits_Click", false);
}

void mnu_DstLimits_Click(frmMain& main) {
    revenueLimits(main, "mnu_DstLimits", "mnu_DstLimits_Click", false);
}

void mnu_CharterLmt_Click(frmMain& main) {
    revenueLimits(main, "mnu_CharterLmt", "mnu_CharterLmt_Click", true);
}

// Meant to be called once per window: a second call would connect every item twice, and each click
// would then run its handler twice.
void ConnectPrintCommands(frmMain& main) {
    const std::pair<const char*, void (*)(frmMain&)> commands[] = {
        {"mnuNew_Reports", &mnuNew_Reports_Click},
        {"mnuNew_BlankReports", &mnuNew_BlankReports_Click},
        {"mnuNew_SummaryPrint", &mnuNew_SummaryPrint_Click},
        {"mnu_ROCP", &mnu_ROCP_Click},
        {"mnu_CtyLimits", &mnu_CtyLimits_Click},
        {"mnu_DstLimits", &mnu_DstLimits_Click},
        {"mnu_CharterLmt", &mnu_CharterLmt_Click},
    };
    for (const auto& [item, handler] : commands) {
        // The handler is copied into the lambda because `commands` is gone once this function
        // returns. Passing &main as the context object makes Qt drop the connection when the
        // window is destroyed, so the captured reference is not used after that.
        QObject::connect(&main.mnu(item), &forms::MenuItem::Click, &main,
                         [&main, handler = handler] { handler(main); });
    }
}

}  // namespace app
