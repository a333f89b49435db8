// The batch screen's state and commands (BatchScreen.h).

#include "app/batch/BatchScreen.h"

#include "app/batch/CharterRun.h"
#include "app/batch/Clearing.h"
#include "app/batch/CountyRun.h"
#include "app/batch/DistrictRun.h"
#include "app/data/ParamQuery.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/Err.h"

namespace app::batch {

namespace {

using paramquery::num;

// Keeps the state that the batch window mirrors and carries out its commands, telling the window
// of changes through changed(). start() locks the buttons, makes the checks that fit the user
// group and type, clears the old worksheets and only then lets runType() calculate. runType()
// builds a BatchRun on the stack and points run_ at it while it works, which is how abort() and
// closeRequest() reach a run in progress. Both can be called in the middle of start(), because the
// waits and the pump let events run on the same thread. Button states therefore matter as guards
// and not just as display.
int ask(const std::string& text, int buttons) {
    return forms::MsgBox(QString::fromStdString(text), buttons);
}

// A recordset without rows stands at BOF and EOF at once; testing EOF alone would also be true for
// one that has merely been read to its end.
bool found(const ado::RecordsetPtr& rs) {
    return rs && !(rs->IsBOF() && rs->IsEOF());
}

}  // namespace

BatchScreen::BatchScreen(clsGlobalParam context, BatchScreenServices services)
    : gp_(std::move(context)), services_(std::move(services)) {}

// An empty string stands for "nothing chosen", which start() and deleteWorksheets() test for. Any
// index outside the list gives it, including the -1 that load() sets when the user group has no
// types.
std::string BatchScreen::type() const {
    return s_.selected < 0 || s_.selected >= static_cast<int>(s_.types.size())
               ? std::string()
               : s_.types[static_cast<size_t>(s_.selected)];
}

void BatchScreen::changed() {
    if (services_.changed) services_.changed();
}

// The idle state, used after loading, on a type change, at the beginning of Start and when an
// abort test ends a run. It also folds the window back to the height without the tax boxes, but
// leaves the tax figures, miscEnabled and typeEnabled as they are.
void BatchScreen::setControls() {
    s_.step.clear();
    s_.status.clear();
    s_.percent.clear();
    s_.abortEnabled = false;
    s_.startEnabled = s_.closeEnabled = s_.deleteEnabled = s_.frame1Enabled = true;
    // Only group 3 with the district type has tax figures to enter; start() demands them under the
    // same condition.
    const bool tax = gp_.LogonUserGroup == 3 && type() == kDistrictType;
    s_.frame2Enabled = s_.taxEnabled = tax;
    s_.barVisible = true;
    s_.barWidth = 0;
    s_.windowHeight = 3075;
    changed();
}

void BatchScreen::load() {
    switch (gp_.LogonUserGroup) {
        case 2:
            s_.types = {kCountyType, kDistrictType, kCharterType};
            break;
        case 3:
            s_.types = {kDistrictType, kCharterType};
            break;
        case 4:
            s_.types = {kCharterType};
            break;
        default:
            s_.types.clear();
    }
    // The first entry is preselected, so for group 2 the screen opens on the county type.
    s_.selected = s_.types.empty() ? -1 : 0;
    // Group 3 finds its stored tax figures in the boxes. A missing row or a null column gives 0,
    // and a local property tax of 0 makes start() refuse a district run.
    if (gp_.LogonUserGroup == 3) {
        auto rs = paramquery::readDetached(
            services_.conn, "SELECT * FROM DistLoRev WHERE FISCAL_YEAR = " + num(gp_.ReportYear) +
                                " AND PERIOD_ID = " + num(gp_.ReportPeriod) +
                                " AND SCHOOL_DISTRICT_ID = " + num(gp_.DistrictID) +
                                " AND SCHOOL_ID = " + num(gp_.SchoolId) +
                                " AND COUNTY_ID = " + num(gp_.CountyID));
        auto number = [&](const char* column) {
            const vb::Variant v = rs->Value(column);
            return v.isNull() ? 0.0 : vb::CDbl(v);
        };
        s_.localPropertyTax = rs->IsEOF() ? 0 : number("LoPropTax");
        s_.miscFund = rs->IsEOF() ? 0 : number("MiscFund");
    }
    setControls();
}

// The index is stored unchecked, since type() treats one that is out of range as no choice. The
// idle state is set again because the tax boxes depend on the type.
void BatchScreen::chooseType(int index) {
    s_.selected = index;
    setControls();
}

// Does not call changed(). The figures take effect when start() checks them and runType() copies
// them into the run options.
void BatchScreen::setTaxFigures(double localPropertyTax, double miscFund) {
    s_.localPropertyTax = localPropertyTax;
    s_.miscFund = miscFund;
}

// Opens the lower part of the window, where the next setControls() closes it again. Outside period
// 3 the miscellaneous box is locked for good, as the screen's period does not change.
void BatchScreen::taxParam() {
    if (gp_.LogonUserGroup != 3) return;
    s_.windowHeight = 4890;
    if (gp_.ReportPeriod != 3) s_.miscEnabled = false;
    changed();
}

// Once the list is open again, so that the clerk is where the type is chosen.
void BatchScreen::askedForType() {
    if (services_.focusType) services_.focusType();
}

// Undoes the lock that start() puts on the controls. Without withTax the tax boxes keep their
// present state, which after that lock is disabled.
void BatchScreen::reenable(bool withTax) {
    s_.startEnabled = s_.closeEnabled = s_.deleteEnabled = true;
    s_.frame1Enabled = s_.frame2Enabled = true;
    s_.abortEnabled = false;
    if (withTax) s_.taxEnabled = true;
    changed();
}

// True means that the run may go on, either because there is nothing to ask or because the clerk
// answered Yes. The two tables are judged together: 3 rows without FundingModel 0 in one and none
// in the other bring up the question, while a single row with 0 in either table prevents it.
bool BatchScreen::smallSchoolsChecked() {
    if (type() != kDistrictType || (gp_.LogonUserGroup != 2 && gp_.LogonUserGroup != 3))
        return true;
    bool anyRows = false, anySelection = false;
    for (const char* table : {"brl_sd_nshs_ada", "brl_sd_nses_ada"}) {
        std::string sql = std::string("Select * from ") + table + " where ";
        // A group 3 user is asked about the own district only, a group 2 user about the whole
        // county.
        if (gp_.LogonUserGroup == 3) sql += " school_district_id = " + num(gp_.DistrictID) + " and";
        sql += " COUNTY_ID=" + num(gp_.CountyID) + "  and fiscal_year = " + num(gp_.ReportYear) +
               " and period_id = " + num(gp_.ReportPeriod);
        auto rs = paramquery::readDetached(services_.conn, sql);
        if (!found(rs)) continue;
        anyRows = true;
        // The filter narrows the rows already read, so found() now tells whether any of them has
        // FundingModel 0.
        rs->setFilter(vb::Variant("FundingModel = 0"));
        if (found(rs)) anySelection = true;
    }
    if (!anyRows || anySelection) return true;
    return ask("There were no selections made in the Small School Funding Model.  \r\nIf you have "
               "necessary small schools that should be funded using the small school funding "
               "model, please make appropriate selections in the Small School Funding Model "
               "located in the Tools menu. \r\nClick Yes to Continue Processing or No to Exit "
               "Processing",
               forms::vbYesNo + forms::vbQuestion) == forms::vbYes;
}

bool BatchScreen::taxRowsPresent() {
    const std::string scope = " COUNTY_ID=" + num(gp_.CountyID) +
                              "  and fiscal_year = " + num(gp_.ReportYear) +
                              " and period_id = " + num(gp_.ReportPeriod);
    const bool countyRows = found(paramquery::readDetached(
        services_.conn, "Select * from tax where taxtype =0 and " + scope));
    const bool districtRows = found(paramquery::readDetached(
        services_.conn, "Select * from tax where taxtype =1 and " + scope));
    // County rows are waived for county 2 and for the district type; district rows are needed in
    // every case. A county run for county 5 with only district rows is refused with "County", one
    // for county 2 without district rows with "District".
    const bool county = countyRows || gp_.CountyID == 2 || type() == kDistrictType;
    if (county && districtRows) return true;
    const char* whom = !county && !districtRows ? "County and District"
                       : county                 ? "District"
                                                : "County";
    ask(std::string("Local Property Taxes is required! for ") + whom + " to continue the process",
        forms::vbInformation);
    return false;
}

void BatchScreen::start() {
    setControls();
    // Events run during the waits and the calculation, so the buttons must be off before the first
    // of them, or a second Start or Delete could cut into this one. Each way out below has to call
    // reenable().
    s_.startEnabled = s_.closeEnabled = s_.deleteEnabled = false;
    s_.frame1Enabled = s_.frame2Enabled = s_.taxEnabled = s_.abortEnabled = false;
    changed();
    if (type().empty()) {
        ask("Please select a Batch process type!", forms::vbQuestion + forms::vbOKOnly);
        reenable(false);
        askedForType();
        return;
    }
    if (!smallSchoolsChecked()) {
        reenable(false);
        return;
    }
    // Written as "not greater than 0" so that zero, negative and NaN figures are all refused. The
    // tax boxes are opened again on the way out so that the figure can be entered.
    if (gp_.LogonUserGroup == 3 && type() == kDistrictType && !(s_.localPropertyTax > 0)) {
        ask("Local Property Taxes is required!", forms::vbInformation);
        reenable(true);
        return;
    }
    if (gp_.LogonUserGroup == 2 && (type() == kCountyType || type() == kDistrictType) &&
        !taxRowsPresent()) {
        reenable(false);
        return;
    }
    s_.barVisible = true;
    s_.barWidth = 0;
    s_.percent.clear();
    s_.step = "Initializing...";
    changed();
    if (services_.wait) services_.wait(2);

    // Clearing comes after all checks, so a refused Start leaves the old worksheets in place. Once
    // it has succeeded they are gone, even if the run is then aborted.
    ClearScope scope;
    scope.batchType = type();
    scope.logonUserGroup = static_cast<int16_t>(gp_.LogonUserGroup);
    scope.year = gp_.ReportYear;
    scope.period = gp_.ReportPeriod;
    scope.logonCounty = gp_.lnglogonCounty;
    scope.logonDistrict = gp_.lnglogonDistrict;
    scope.logonSchool = gp_.lnglogonSchool;
    const ClearResult cleared = ClearCalculatedWorksheets(services_.conn, scope, [this] {
        if (services_.pump) services_.pump();
        s_.percent = "0 %";
        s_.step = "Loading...";
        changed();
    });
    if (services_.wait) services_.wait(4);
    // Calculating over worksheets that were not cleared could mix old rows with new ones, so a
    // failure ends Start here.
    if (!cleared.cleared) {
        ask("The calculated worksheets could not be cleared, so nothing was calculated:\r\n" +
                cleared.failure,
            forms::vbExclamation);
        reenable(gp_.LogonUserGroup == 3);
        return;
    }
    s_.percent = "0 %";
    s_.step = "Loading...";
    changed();
    // Returns only when the run has finished or was aborted, so the buttons stay locked for its
    // whole length.
    runType();
    reenable(gp_.LogonUserGroup == 3);
}

void BatchScreen::runType() {
    RunOptions options;
    options.batchType = type();
    options.year = gp_.ReportYear;
    options.period = gp_.ReportPeriod;
    options.county = gp_.CountyID;
    options.logonUserGroup = static_cast<int16_t>(gp_.LogonUserGroup);
    options.localPropertyTax = s_.localPropertyTax;
    options.miscFund = s_.miscFund;
    RunView view;
    // These callbacks hold a pointer to the screen, which must therefore outlive the run.
    view.showStatus = [this](const std::string& t) {
        s_.status = t;
        changed();
    };
    view.showStep = [this](const std::string& t) {
        s_.step = t;
        changed();
    };
    view.showProgress = [this](const std::string& p, int w) {
        s_.percent = p;
        s_.barWidth = w;
        changed();
    };
    // The engine calls this once it has tried to read the LEA list, so Abort stays disabled during
    // the checks and the clearing.
    view.enableAbort = [this] {
        s_.abortEnabled = true;
        changed();
    };
    view.pump = services_.pump;
    view.idle = [this] { setControls(); };
    BatchRun run(services_.conn, options, view, services_.calculate, services_.clock);
    run_ = &run;
    // The last branch takes whatever is neither charter nor county. That can only be the district
    // type, since start() has already turned away an empty one.
    const RunResult result =
        type() == kCharterType ? run.run(charterLeaQuery(options, gp_.DistrictID, gp_.SchoolId),
                                         charterSteps(), charterFrame())
        : type() == kCountyType
            ? run.run(countyLeaQuery(options), countySteps(), countyFrame())
            : run.run(districtLeaQuery(options, gp_.DistrictID), districtSteps(), kDistrictTitle);
    // Reset before the log is shown, because the BatchRun is a local object and running() must
    // answer false from here on.
    run_ = nullptr;
    if (!result.aborted && services_.showLog) services_.showLog(result.closingBlock);
}

void BatchScreen::deleteWorksheets() {
    s_.barWidth = 0;
    s_.status.clear();
    s_.percent.clear();
    s_.step.clear();
    changed();
    if (type().empty()) {
        ask(" Please select a Batch process type!", forms::vbQuestion + forms::vbOKOnly);
        askedForType();
        return;
    }
    const std::string what = type() == kDistrictType ? "district"
                             : type() == kCountyType ? "county"
                                                     : "charter";
    if (ask("Are you sure you want to delete all calculated " + what + " revenue limits ?",
            forms::vbYesNo + forms::vbQuestion) != forms::vbYes)
        return;
    s_.step = "Deletion in progress...";
    // The type list is locked as well, because the clearing and the wait let events run and the
    // type must not change under them.
    s_.startEnabled = s_.deleteEnabled = s_.closeEnabled = s_.typeEnabled = false;
    changed();
    // With the figure at 0, the next district Start is refused until a positive local property tax
    // is set again.
    if (type() == kDistrictType && gp_.LogonUserGroup == 3) s_.localPropertyTax = s_.miscFund = 0;
    ClearScope scope;
    scope.batchType = type();
    scope.logonUserGroup = static_cast<int16_t>(gp_.LogonUserGroup);
    scope.year = gp_.ReportYear;
    scope.period = gp_.ReportPeriod;
    scope.logonCounty = gp_.lnglogonCounty;
    scope.logonDistrict = gp_.lnglogonDistrict;
    scope.logonSchool = gp_.lnglogonSchool;
    const ClearResult cleared = ClearCalculatedWorksheets(services_.conn, scope, services_.pump);
    if (services_.wait) services_.wait(6);
    s_.startEnabled = s_.deleteEnabled = s_.closeEnabled = s_.typeEnabled = true;
    s_.status.clear();
    s_.percent.clear();
    s_.step = cleared.cleared ? "Deletion Completed..." : std::string();
    changed();
    if (!cleared.cleared)
        ask("The calculated worksheets could not be deleted; nothing was deleted:\r\n" +
                cleared.failure,
            forms::vbExclamation);
}

// Only asks for the stop. The run goes on until its next abort test, and a step being calculated
// is finished and saved first. Abort is disabled meanwhile so that it cannot be asked for twice.
void BatchScreen::abort() {
    if (ask(" Are you sure you want to abort this operation?",
            forms::vbYesNo + forms::vbQuestion) != forms::vbYes)
        return;
    s_.step = "Stopping ...Please wait";
    s_.percent.clear();
    s_.barVisible = false;
    s_.frame1Enabled = false;
    s_.startEnabled = s_.closeEnabled = s_.deleteEnabled = s_.abortEnabled = false;
    changed();
    if (run_) run_->requestAbort();
}

// An enabled Abort button serves as the sign that a run can be stopped; without it the window
// closes unasked. After a Yes the run ends as aborted, so no log is shown.
bool BatchScreen::closeRequest() {
    if (!s_.abortEnabled) return true;
    if (ask(" Are you sure you want abort this operation?", forms::vbYesNo + forms::vbQuestion) !=
        forms::vbYes)
        return false;
    if (run_) run_->requestAbort();
    return true;
}

}  // namespace app::batch
