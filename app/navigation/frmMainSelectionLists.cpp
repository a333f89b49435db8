// The lists of marked LEAs and entry screens that the print, certification, summary and export
// commands of the main window loop over.
//
// The grids' recordsets are walked through clones: the walk neither moves the LEA grid (whose
// moves would make every listed LEA current in turn and rebuild the entry-screen grid for it) nor
// the entry-screen grid, so both stand where the user left them.

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/navigation/NavQuery.h"
#include "app/navigation/SelectionLists.h"
#include "app/shell/frmMain.h"
#include "forms/Screen.h"
#include "vb/Format.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kModule = "frmMain";

// The marked rows of a grid's recordset, walked on a clone.
template <typename Fields>
SelectionList markedRows(const ado::RecordsetPtr& rs, Fields fields, bool pumpEvents) {
    SelectionList list;
    if (!nav::hasRows(rs)) return list;
    ado::RecordsetPtr walk = rs->Clone();
    for (walk->MoveFirst(); !walk->IsEOF(); walk->MoveNext()) {
        if (isMarked(walk->Value("SELECTED"))) list.push_back(fields(*walk));
        if (pumpEvents) forms::DoEvents();
    }
    return list;
}

}  // namespace

SelectionList frmMain::GetSelected() {
    SelectionList list = GetExportSelected();
    if (!list.empty()) return list;
    vb::Procedure proc(kModule, "GetSelected");
    proc.step([&] {
        // None marked: the current LEA, as a marked row of it would be listed.
        if (rsDist && rsDist->State() == ado::adStateOpen && !rsDist->IsEOF() && !rsDist->IsBOF()) {
            list.push_back(leaGridFields(*rsDist, globalParam().UserGroup == 5));
        } else {
            const clsGlobalParam& g = globalParam();
            list.push_back({nav::num(g.DistrictID), vb::Format(vb::Variant(g.SchoolId), "0000000"),
                            g.DistrictName, g.SchoolId == 0 ? std::string() : g.SchoolName,
                            nav::num(g.CountyID), "", "", "", ""});
        }
        ++SelectedLeaCount;
    });
    return list;
}

SelectionList frmMain::GetExportSelected() {
    vb::Procedure proc(kModule, "GetExportSelected");
    SelectionList list;
    proc.step([&] {
        const bool selpa = globalParam().UserGroup == 5;
        list = markedRows(
            rsDist, [&](const ado::Recordset& row) { return leaGridFields(row, selpa); }, true);
        SelectedLeaCount = static_cast<int16_t>(SelectedLeaCount + list.size());
    });
    return list;
}

SelectionList frmMain::GetSelectedALL() {
    vb::Procedure proc(kModule, "GetSelectedALL");
    SelectionList list;
    ado::RecordsetPtr rs;
    proc.step([&] {
        const Statement query = selectedAllQuery(globalParam(), GParam);
        if (!query.sql.empty()) rs = nav::readDetached(query.sql, query.values);
    });
    if (!nav::hasRows(rs)) return list;
    vb::Procedure copy(kModule, "GetSelectedALL", vb::Procedure::ResumeNext);
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
        copy.step([&] {
            list.push_back(directoryFields(*rs));
            ++SelectedLeaCount;
        });
        forms::DoEvents();
    }
    return list;
}

SelectionList frmMain::GetSelectedProgram() {
    vb::Procedure proc(kModule, "GetSelectedProgram");
    SelectionList list;
    proc.step([&] { SelectedProgramCount = 0; });
    proc.step([&] {
        list = markedRows(
            rsForm, [](const ado::Recordset& row) { return formGridFields(row); }, false);
        SelectedProgramCount = static_cast<int16_t>(list.size());
    });
    proc.step([&] { mblnLEABathMode = false; });
    return list;
}

SelectionList frmMain::GetSelectedProgramALL() {
    vb::Procedure proc(kModule, "GetSelectedProgramALL");
    SelectionList list;
    proc.step([&] {
        const std::string sql = programsAllQuery(globalParam().LogonUserGroup);
        if (sql.empty()) return;
        ado::RecordsetPtr rs = nav::readDetached(sql);
        if (!nav::hasRows(rs)) return;
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
            list.push_back(catalogueFields(*rs));
            ++SelectedProgramCount;
        }
    });
    proc.step([&] { mblnLEABathMode = false; });
    return list;
}

}  // namespace app
