#include "app/screens/programs/frmGate.h"

#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/clsGlobalParam.h"
#include "app/screens/programs/ctlGate_1.h"
#include "app/screens/small_school_funding/frmGateCharter.h"
#include "app/status/CertificateNumber.h"
#include "vb/Procedure.h"

namespace app {

namespace {

bool isCountyOffice(const clsGlobalParam& gp) {
    return gp.LogonUserGroup == 2 && gp.UserGroup == 2;
}

// The charter rows the certificate number takes in beside the own row.
Statement charterRows(const clsGlobalParam& gp) {
    const unsigned columns = isCountyOffice(gp) ? key::Year | key::Period | key::County
                                                : key::Year | key::Period | key::County |
                                                      key::District;
    return RecordKey::of(gp, columns).where("select * from Gate").append(" and SCHOOL_ID <> 0");
}

// The own row (the screen's one row, keys stamped, not yet written) and the charter rows
// of the database, in key order; NumRecord counts them all.
int32_t gateCertKey(clsGlobalParam& gp, const ado::RecordsetPtr& own) {
    ado::RecordsetPtr rows = paramquery::readDetached(charterRows(gp));
    if (paramquery::hasRows(own)) {
        // The recordset holds the own row alone (LoadQuery); the caller puts it back.
        own->MoveFirst();
        rows->AddNew();
        for (int i = 0; i < int(own->Fields().Count()); ++i) {
            const ado::Field f = own->Fields().Item(i);
            rows->setValue(f.Name(), f.Value());
        }
        rows->Update();
    }
    const int32_t number = GetGroupCertKey(rows, GetSortOrder(gp, "Gate"));
    gp.NumRecord = static_cast<int16_t>(paramquery::hasRows(rows) ? rows->RecordCount() : 0);
    return number;
}

}  // namespace

EntryScreenSpec frmGate::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmGate";
    spec.table = "Gate";
    spec.formNo = 131;
    spec.calculate = false;
    spec.checkSave = false;
    spec.saveRecordsCheck = true;
    spec.hiddenAsciiEntries = false;
    spec.groupCertKey = &gateCertKey;
    EntryPageSlot page{"Gate Participation", "ctlGate_11", 0,
                       [](QWidget* parent) { return new ctlGate_1(parent); },
                       // The entry sentinel's focus moves nowhere: the box follows the exit.
                       [](const clsGlobalParam&) { return false; }};
    page.helpContextFor = [](const clsGlobalParam& gp) { return gp.UserGroup == 2 ? 181 : 182; };
    spec.pages = {page};
    return spec;
}

frmGate::frmGate(ScreenContext context, QWidget* parent)
    : EntryScreen(Spec(), std::move(context), parent) {
    cmdCharter = new forms::CommandButton(picControl);
    cmdCharter->setName("cmdCharter");
    cmdCharter->setCaption("C&harter School");
    // Wider than the bar's other buttons, for its longer caption; the gap to Save stays.
    cmdCharter->Move(1092, 60, 1260, 312);
    // Nothing enables it: the picker is reached through code alone.
    cmdCharter->setEnabled(false);
    cmdCharter->setTabIndex(0);
    QObject::connect(cmdCharter, &forms::CommandButton::Click, this, [this] { cmdCharter_Click(); });
}

ctlGate_1* frmGate::ctlGate_11() const {
    return dynamic_cast<ctlGate_1*>(page(QStringLiteral("ctlGate_11")));
}

bool frmGate::countyOfficeMode() const {
    return isCountyOffice(context().param);
}

Statement frmGate::LoadQuery() const {
    // The own row only: charter rows filed under the district are the picker's.
    return RecordKey::of(context().param, key::Year | key::Period | key::County | key::District)
        .school(0)
        .where("Select * from Gate");
}

void frmGate::ResetDependentChecks(bool deleting) {
    // Inside the delete's transaction: a county office's delete takes every charter row of the
    // county for the year and period, whatever their district.
    if (!deleting || !countyOfficeMode()) return;
    paramquery::execute(RecordKey::of(context().param, key::Year | key::Period | key::County)
                            .where("delete from Gate")
                            .append(" and SCHOOL_ID <> 0"));
}

void frmGate::cmdCharter_Click() {
    vb::Procedure proc(module(), "cmdCharter_Click");
    proc.step([&] { OpenGateCharter(this); });
}

void OpenGate(ScreenContext context, QWidget* owner) {
    auto* screen = new frmGate(std::move(context), owner);
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
