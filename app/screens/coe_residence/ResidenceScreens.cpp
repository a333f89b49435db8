/*
 * Sets up three entry screens with a row per district of residence, and the functions that open
 * them modally. Each Spec() names the table, the form number and a factory for the page, and
 * MultiRowScreen works from it. On the community school screen a newly shown residence leads to a
 * directory query, whose grade span goes to the page before its rules close a column. The
 * allocation dialog first gets its opener's context rewritten for its own form.
 */
#include "app/screens/coe_residence/ResidenceScreens.h"

#include "app/data/ParamQuery.h"
#include "app/screens/coe_residence/ResidencePages.h"
#include "app/screens/common/ResidenceHeader.h"
#include "app/status/CertificateNumber.h"
#include "vb/Conversion.h"

namespace app {

// Only the first row counts; the sort fixes which one that is when the directory holds several
// spans for a district: of (0, 8) and (9, 12) it is (0, 8).
std::pair<int, int> residenceGradeSpan(int32_t reportYear, long county, long district) {
    auto rs = paramquery::query(
        "SELECT DISTINCT Lowest_Grade, Highest_Grade FROM Qvn_Leas WHERE Fiscal_Year = ? AND "
        "County_ID = ? AND LEA_TYPE = 3 AND School_District_ID = ? "
        "ORDER BY Lowest_Grade, Highest_Grade",
        {vb::Variant::Long(reportYear), vb::Variant::Long(static_cast<int32_t>(county)),
         vb::Variant::Long(static_cast<int32_t>(district))});
    // On the page, (0, 0) leaves the elementary column open and closes the high school one, since
    // 0 is below 9.
    if (!paramquery::hasRows(rs)) return {0, 0};
    rs->MoveFirst();
    const vb::Variant low = rs->Value("Lowest_Grade");
    const vb::Variant high = rs->Value("Highest_Grade");
    // A Null stands for the widest bound, so it closes no column.
    return {low.isNull() ? 0 : vb::CInt(low), high.isNull() ? 12 : vb::CInt(high)};
}

// ---- frmAttCoeCcSe

EntryScreenSpec frmAttCoeCcSe::Spec() {
    EntryScreenSpec spec;
    spec.module = "AttCoeCcSe";
    spec.table = "AttCoeCcSe";
    spec.formNo = 88;
    spec.checkSave = false;
    spec.saveRecordsCheck = true;
    spec.checkResetOnSaveAndDelete = {88};
    spec.residenceCountyNameColumn = "ResCountyName";
    spec.residenceDistrictNameColumn = "ResSchoolDistName";
    // The instance name is the key that ctlAttCoeCcSe_11() passes to page(); if the two differ,
    // ResidenceShown finds no page and does nothing.
    spec.pages = {
        {"ADA", "ctlAttCoeCcSe_11", 79, [](QWidget* parent) { return new ctlAttCoeCcSe_1(parent); },
         {}},
    };
    return spec;
}

frmAttCoeCcSe::frmAttCoeCcSe(ScreenContext context, QWidget* parent)
    : MultiRowScreen(Spec(), std::move(context), parent) {}

ctlAttCoeCcSe_1* frmAttCoeCcSe::ctlAttCoeCcSe_11() const {
    return dynamic_cast<ctlAttCoeCcSe_1*>(page(QStringLiteral("ctlAttCoeCcSe_11")));
}

void frmAttCoeCcSe::ResidenceShown(long county, long district) {
    ctlAttCoeCcSe_1* p = ctlAttCoeCcSe_11();
    if (!p) return;
    // Without a residence (an empty list) the columns stay as they were.
    if (county <= 0 || district <= 0) return;
    try {
        const auto [lowest, highest] = residenceGradeSpan(GParam().ReportYear, county, district);
        // Stored before SetLEAType below, whose rule reads it from the page. If the query throws,
        // neither runs.
        p->setResidenceGrades(lowest, highest);
    } catch (const std::exception&) {
        // A directory that cannot be read leaves the columns as they were.
        return;
    }
    p->SetLEAType(forms::entry::LeaFacts());
}

// ---- frmAttCoeCHCcSe

EntryScreenSpec frmAttCoeCHCcSe::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmAttCoeCHCcSe";
    spec.table = "AttCoeCHCcSe";
    spec.formNo = 47;
    // Form_Load then adds the school's name to the window's caption.
    spec.captionWithSchool = true;
    spec.residenceCountyNameColumn = "ResCountyName";
    spec.residenceDistrictNameColumn = "ResSchoolDistName";
    spec.pages = {
        {"ADA", "ctlAttCoeCHCcSe_11", 144,
         [](QWidget* parent) { return new ctlAttCoeCHCcSe_1(parent); }, {}},
    };
    return spec;
}

frmAttCoeCHCcSe::frmAttCoeCHCcSe(ScreenContext context, QWidget* parent)
    : MultiRowScreen(Spec(), std::move(context), parent) {}

ctlAttCoeCHCcSe_1* frmAttCoeCHCcSe::ctlAttCoeCHCcSe_11() const {
    return dynamic_cast<ctlAttCoeCHCcSe_1*>(page(QStringLiteral("ctlAttCoeCHCcSe_11")));
}

// ---- frmAttCoeBgADA

EntryScreenSpec frmAttCoeBgADA::Spec() {
    EntryScreenSpec spec;
    spec.module = "AttCoeBgADA";
    spec.table = "AttCsBgCoeAda";
    spec.formNo = 49;
    spec.caption = "ADA Allocation";
    spec.widthPixels = 640;
    spec.calculate = false;
    spec.checkSave = false;
    // Leaves just the Help menu, hides Check/Save and keeps the pending correction flag for the
    // opener to handle.
    spec.ownerFormDialog = true;
    spec.residenceCountyNameColumn = "Res_County_Name";
    spec.residenceDistrictNameColumn = "Res_School_District_Name";
    // Form 49's number folds the block grant rows and the allocation rows together.
    spec.groupCertKey = [](clsGlobalParam& gp, const ado::RecordsetPtr& rows) {
        return getAttCsBgCoeGroupCertKey(gp, rows, false);
    };
    spec.pages = {
        {"ADA",
         "ctlAttCoeBgADA_11",
         35,
         [](QWidget* parent) { return new ctlAttCoeBgADA_1(parent); },
         {}},
    };
    return spec;
}

frmAttCoeBgADA::frmAttCoeBgADA(ScreenContext context, QWidget* parent)
    : MultiRowScreen(Spec(), std::move(context), parent) {}

ctlAttCoeBgADA_1* frmAttCoeBgADA::ctlAttCoeBgADA_11() const {
    return dynamic_cast<ctlAttCoeBgADA_1*>(page(QStringLiteral("ctlAttCoeBgADA_11")));
}

ScreenContext allocationContext(ScreenContext context, const AllocationOwnerRow& row) {
    // A reference into this function's own copy, so the caller's context keeps its keys.
    clsGlobalParam& gp = context.param;
    gp.ReportYear = row.FiscalYear;
    gp.ReportPeriod = row.PeriodId;
    gp.CountyID = row.CountyId;
    gp.DistrictID = row.SchoolDistrictId;
    gp.SchoolId = row.SchoolId;
    // Set here, the number and the name stay: EntryScreen fills them from the spec only when they
    // are 0 or empty, and would otherwise use the table's name, AttCsBgCoeAda.
    gp.FormNo = 49;
    gp.formname = "ATTCSBGCOE";
    // The dialog records no correction of its own: the block grant screen does.
    context.correctionMode = false;
    return context;
}

void OpenAttCoeBgADA(ScreenContext context, const AllocationOwnerRow& row, QWidget* owner) {
    auto* dialog = new frmAttCoeBgADA(allocationContext(std::move(context), row), owner);
    // Set before the modal Show; the screen is deleted once unloaded, so the pointer is not used
    // after that call.
    dialog->setDeleteOnUnload(true);
    dialog->Show(forms::vbModal);
}

void OpenAttCoeCcSe(ScreenContext context, QWidget* owner) {
    auto* screen = new frmAttCoeCcSe(std::move(context), owner);
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

void OpenAttCoeCHCcSe(ScreenContext context, QWidget* owner) {
    auto* screen = new frmAttCoeCHCcSe(std::move(context), owner);
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
