/*
 * Runs two attendance screens from one class: each static function returns a configuration with
 * its own table, form number and two page designs, and the Open functions pass it to a common
 * opener. When a row comes into view, ResidenceShown writes its residence into the shared
 * parameter record, works out the grade span and then sets the boxes of the pages from that
 * record. The pages are found by position, so their order in the configuration matters.
 */
#include "app/screens/residence_attendance/ResidenceAttendanceScreen.h"

#include "app/screens/common/EntryPages.h"
#include "app/screens/common/ResidenceGradeSpan.h"
#include "app/screens/residence_attendance/ResidencePages.h"
#include "vb/Conversion.h"

namespace app {

namespace {

// The design is captured by value, since the page is created later, when the screen calls the
// factory.
EntryPageSlot slot(const char* caption, const char* instance, int32_t help,
                   ResidencePageDesign design) {
    return {caption,
            instance,
            help,
            [design](QWidget* parent) { return new ResidencePage(design, parent); },
            {}};
}

// The settings common to both screens; the caller adds the pages. The table name serves as the
// module name too.
EntryScreenSpec residenceScreen(const char* table, int32_t formNo) {
    EntryScreenSpec spec;
    spec.module = table;
    spec.table = table;
    spec.formNo = formNo;
    spec.switcherOffWithoutRows = true;
    return spec;
}

// A Null name becomes an empty string and does not reach CStr.
std::string textOf(const vb::Variant& v) {
    return v.isNull() ? std::string() : vb::CStr(v);
}

void open(EntryScreenSpec spec, ScreenContext context, QWidget* owner) {
    auto* screen = new ResidenceAttendanceScreen(std::move(spec), std::move(context), owner);
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace

EntryScreenSpec ResidenceAttendanceScreen::frmATT_SD_BS() {
    EntryScreenSpec spec = residenceScreen("ATT_SD_BS", 22);
    spec.pages = {
        slot("Regular ADA", "ctlATT_SD_BS_11", 47, ResidencePageDesign::ctlATT_SD_BS_1),
        slot("ROC/P, Adult and Other ADA", "ctlATT_SD_BS_22", 48,
             ResidencePageDesign::ctlATT_SD_BS_2),
    };
    return spec;
}

EntryScreenSpec ResidenceAttendanceScreen::frmATT_SD_SUPP() {
    EntryScreenSpec spec = residenceScreen("ATT_SD_SUPP", 25);
    spec.hiddenAsciiEntries = false;
    spec.pages = {
        slot("Regular ADA", "ctlATT_SD_SUPP_11", 34, ResidencePageDesign::ctlATT_SD_SUPP_1),
        slot("ROC/P, Adult and Other ADA", "ctlATT_SD_SUPP_22", 50,
             ResidencePageDesign::ctlATT_SD_SUPP_2),
    };
    return spec;
}

ResidenceAttendanceScreen::ResidenceAttendanceScreen(EntryScreenSpec spec, ScreenContext context,
                                                     QWidget* parent)
    : MultiRowScreen(std::move(spec), std::move(context), parent) {}

ResidencePage* ResidenceAttendanceScreen::regularPage() const {
    // Relies on the regular page being first in the configuration; null when there are no pages.
    return pages().empty() ? nullptr : dynamic_cast<ResidencePage*>(pages().front());
}

ResidencePage* ResidenceAttendanceScreen::otherPage() const {
    return pages().size() < 2 ? nullptr : dynamic_cast<ResidencePage*>(pages()[1]);
}

void ResidenceAttendanceScreen::ResidenceShown(long county, long district) {
    // Without a row the pages are off and keep the boxes they had.
    if (county == 0 && district == 0) return;
    // A reference, so the writes below reach the record that SetLEAType reads.
    clsGlobalParam& gp = GParam();
    gp.RescountyId = static_cast<int32_t>(county);
    gp.ReschdistId = static_cast<int32_t>(district);
    // A begun Add New has no stored names to read, so the record keeps the names it had while its
    // ids change.
    if (!NewRecord() && hasRow()) {
        const ado::RecordsetPtr& rs = recordset();
        gp.ResCountyName = textOf(rs->Value("RES_COUNTY_NAME"));
        gp.ResDistName = textOf(rs->Value("RES_SCHOOL_DISTRICT_NAME"));
    }
    // Must run after the ids are set and before SetLEAType, which opens the boxes from the record;
    // in the other order they would follow the previous row's span.
    applyResidenceGradeSpan(gp, county, district);
    for (forms::entry::EntryPage* p : pages()) SetLEAType(*p, gp);
}

void OpenATT_SD_BS(ScreenContext context, QWidget* owner) {
    open(ResidenceAttendanceScreen::frmATT_SD_BS(), std::move(context), owner);
}

void OpenATT_SD_SUPP(ScreenContext context, QWidget* owner) {
    open(ResidenceAttendanceScreen::frmATT_SD_SUPP(), std::move(context), owner);
}

}  // namespace app
