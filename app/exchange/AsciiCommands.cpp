// The main window's transfer and tools commands (AsciiCommands.h).

#include "app/exchange/AsciiCommands.h"

#include <QDir>

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/ProgramFolder.h"
#include "app/data/WindowUtilities.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/frmWait.h"
#include "app/exchange/AsciiExport.h"
#include "forms/Scoped.h"
#include "app/exchange/frmImportAscii.h"
#include "app/screens/selpa_params/frmLeaSelpaParams.h"
#include "app/screens/small_school_funding/frmFEFHFundingModel.h"
#include "app/shell/Main.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmStatus.h"
#include "app/upload/frmTransfer.h"
#include "forms/Buttons.h"
#include "forms/DataGrid.h"
#include "forms/ErrorDialog.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

// Runs the main window's menu commands for ASCII export and import, preloads, SELPA parameters and
// the funding model, and ties them to their menu items. Each handler first checks the selection,
// county or mode it depends on, where it has such a condition, and leaves early when it is not
// met. The rest combines the program-wide parameters from globalParam with the window's own
// GParam, so which of the two a line reads matters. ConnectAsciiCommands is the link between the
// menu and the handlers.
constexpr const char* kModule = "frmMain";

QString title() {
    return QString::fromLatin1(kAppTitle);
}

void inform(const std::string& text, int icon = forms::vbInformation) {
    forms::MsgBox(QString::fromStdString(text), icon, title());
}

}  // namespace

void mnuNew_ExportASCII_Click(frmMain& main) {
    vb::Procedure proc(kModule, "mnuNew_ExportASCII_Click");
    // Taken before the file dialog opens, so the time in the transfer log is when the command was
    // chosen, not when the export ended.
    const std::string started = vb::Format(vb::Variant(vb::Now()), "hh:mm:ss");
    const SelectionList leas = main.GetSelected();
    if (leas.empty()) {
        inform("Select one or more LEA(s) and try again");
        return;
    }
    const SelectionList programs = main.GetSelectedProgram();
    if (programs.empty()) {
        inform("Select a program and try again");
        return;
    }
    if (programs.size() > 1) {
        inform("Only one program can be selected for export. Try again");
        return;
    }
    std::string display = programs[0][0];
    // The display name is proposed as a file name, where a slash would read as a folder: "A/B"
    // becomes "A B". Only this copy changes; the log below still shows the name as selected.
    for (char& c : display)
        if (c == '/' || c == '"') c = ' ';
    forms::FileDialogRequest request;
    request.save = true;
    request.filter = QStringLiteral("Text (*.txt)|*.txt");
    // A name typed without an extension becomes a text file, which the import's dialog lists.
    request.defaultExt = QStringLiteral("txt");
    request.fileName = QString::fromStdString(display);
    request.initDir = QDir(ProgramFolder()).filePath(QStringLiteral("Export"));
    const forms::FileDialogResult chosen = forms::presenter().fileDialog(request);
    // A cancelled dialog skips the export but still reaches AfterDataWindow, unlike the early
    // returns above.
    if (chosen.accepted && !chosen.fileName.isEmpty()) {
        const clsGlobalParam& g = globalParam();
        ascii::ExportRequest r;
        r.table = programs[0][2];
        // The selected program's row holds the display name at 0, the form number as text at 1 and
        // the table name at 2.
        r.formNo = vb::CLng(vb::Variant(programs[0][1]));
        // Relies on the column order of GetSelected; at() raises an error for a row with fewer
        // than five columns instead of reading past its end.
        for (const auto& lea : leas) r.leas.push_back({lea.at(0), lea.at(1), lea.at(4)});
        r.year = g.ReportYear;
        r.period = g.ReportPeriod;
        r.logonGroup = g.LogonUserGroup;
        r.file = chosen.fileName.toStdString();
        ascii::ExportResult result;
        {
            forms::BusySpell busy(main);
            clsMyAdoUtils own;  // the export reads through a connection of its own
            result = ascii::exportAsciiFile(own.Conn(), r);
        }
        if (!result.failure.empty()) {
            const forms::FailureText why = forms::describeFailure(result.failure);
            // A database failure gets a general sentence, with its particulars passed separately
            // as detail. A file failure already has a text that names file, folder and reason, so
            // it is shown as it stands.
            if (why.database && !result.fileFailure) {
                forms::MsgBox(
                    QStringLiteral("The export failed; no file was written.\r\n") + why.sentence(),
                    forms::vbCritical, title(), why.detail);
            } else {
                inform(result.failure, forms::vbCritical);
            }
        } else {
            const std::string when =
                vb::Format(vb::Variant(vb::Now()), "mmm-dd-yyyy") + "  " + started;
            TransferStatus(ascii::exportLog(result, when, r.file.string(), programs[0][0]));
        }
    }
    main.AfterDataWindow();
}

void mnuNew_ImportASCII_Click(frmMain& main) {
    // Import goes on only while the program-wide county and the window's county are the same;
    // otherwise nothing is opened or refreshed.
    if (globalParam().CountyID != main.GParam.CountyID) {
        inform("Keep your Highlighted County to Logon County and try again.", forms::vbCritical);
        return;
    }
    vb::Procedure proc(kModule, "mnuNew_ImportASCII_Click", vb::Procedure::ResumeNext);
    {
        forms::BusySpell busy(main, forms::BusySpell::KeepPointer);
        // The window is modal, so this step lasts until it is closed. The refresh is a step of its
        // own and, under ResumeNext, still runs when the first one fails, so the grids show
        // whatever was imported.
        proc.step([&] {
            frmImportAscii window;
            window.Show(forms::vbModal);
        });
        proc.step([&] { main.RefreshTopandBottomGrid(false); });
    }
    main.AfterDataWindow();
}

// Opens no window: it only looks for preload rows within the user's reach and speaks up when there
// are none.
void mnuPreload_Click(frmMain& main) {
    const clsGlobalParam& g = globalParam();
    if (!g.ForecastingMode) return;
    const clsGlobalParam& own = main.GParam;
    Statement s{"SELECT Preload.* FROM Preload INNER JOIN QVN_LEAS ON Preload.FISCAL_YEAR = "
                "QVN_LEAS.FISCAL_YEAR AND Preload.COUNTY_ID = QVN_LEAS.COUNTY_ID AND "
                "Preload.SCHOOL_DISTRICT_ID = QVN_LEAS.SCHOOL_DISTRICT_ID AND Preload.SCHOOL_ID = "
                "QVN_LEAS.SCHOOL_ID WHERE Preload.COUNTY_ID = ? AND Preload.FISCAL_YEAR = ?",
                {vb::Variant(own.CountyID), vb::Variant(own.ReportYear)}};
    // Each group narrows the one before: group 3 is held to its district, group 4 to district and
    // school. For group 4 the values are county, year, district, school, in the order of the
    // question marks, which any added condition must keep.
    if (g.LogonUserGroup == 3 || g.LogonUserGroup == 4)
        s.append(" AND Preload.SCHOOL_DISTRICT_ID = ?", {vb::Variant(own.DistrictID)});
    if (g.LogonUserGroup == 4) s.append(" AND Preload.SCHOOL_ID = ?", {vb::Variant(own.SchoolId)});
    if (!paramquery::hasRows(paramquery::readReported(s)))
        inform("Preloads are not available for the selected Lea type.");
}

void mnuSelpaParams_Click(frmMain& main) {
    const clsGlobalParam& g = globalParam();
    if (!g.ForecastingMode) return;
    const clsGlobalParam& own = main.GParam;
    Statement s{"SELECT * FROM LeaSelpaParams WHERE AU_county = ? AND fiscal_year = ?",
                {vb::Variant(own.CountyID), vb::Variant(own.ReportYear)}};
    // Groups 3 and 5 exclude each other, so at most one condition is added; every other group sees
    // all rows of the county and year.
    if (g.LogonUserGroup == 3) s.append(" AND school_district_id = ?", {vb::Variant(own.DistrictID)});
    if (g.LogonUserGroup == 5) s.append(" AND SELPA_AURegion = ?", {vb::Variant(own.AURegion)});
    // Must come after the conditions, because an AND behind ORDER BY is not valid SQL. It has no
    // parameter, so it goes straight onto the text.
    s.sql += " ORDER BY Selpa_DistrictRegion";
    if (!paramquery::hasRows(paramquery::readReported(s))) {
        inform("No matching SELPA parameters available for this login. Cannot continue..");
        return;
    }
    ScreenContext context = currentScreenContext();
    // The context starts from the current screen's, and its parameters are then replaced by those
    // the query above used, so the screen opens for the same county and year that were just
    // checked.
    context.param = own;
    ShowWaitMsg("Processing data...  Please wait");
    OpenLeaSelpaParams(std::move(context), &main);
}

void mnuSchoolFundingModel_Click(frmMain& main) {
    vb::Procedure proc(kModule, "mnuSchoolFundingModel_Click");
    forms::BusySpell busy(main, forms::BusySpell::KeepPointer);
    proc.step([&] { OpenFundingModel(main.GParam, &main); });
    proc.step([&] { Time_Process(); });
    proc.step([&] {
        // Ends the busy state here instead of at the end of the function, and lets waiting events
        // run before the grids are refreshed.
        busy.end();
        forms::DoEvents();
        forms::DoEvents();
    });
    proc.step([&] { main.RefreshTopandBottomGrid(true); });
}

void ConnectAsciiCommands(frmMain& main) {
    auto on = [&main](const char* item, std::function<void()> run) {
        // Passing main as the context object makes Qt drop the connection when the window is
        // destroyed, so the handlers, which hold main by reference, are not called after that.
        QObject::connect(&main.mnu(item), &forms::MenuItem::Click, &main, run);
    };
    on("mnuNew_ExportASCII", [&main] { mnuNew_ExportASCII_Click(main); });
    on("mnuNew_ImportASCII", [&main] { mnuNew_ImportASCII_Click(main); });
    on("mnuPreload", [&main] { mnuPreload_Click(main); });
    on("mnuSelpaParams", [&main] { mnuSelpaParams_Click(main); });
    on("mnuUploadCertifiedData", [] { upload::mnuUploadCertifiedData_Click(); });
    on("mnuSchoolFundingModel", [&main] { mnuSchoolFundingModel_Click(main); });
}

}  // namespace app
