/*
 * Sets up the shared EntryScreen for one table shown on two pages, with a help topic for each page
 * that depends on the user group, and opens it as a modal window.
 */
#include "app/screens/programs/frmHighRiskYouth.h"

#include "app/data/clsGlobalParam.h"
#include "app/screens/programs/ctlHighRiskYouthPages.h"

namespace app {

namespace {

// The help topic of a tab: the county office's or everyone else's.
std::function<int32_t(const clsGlobalParam&)> helpByUserGroup(int32_t countyOffice,
                                                               int32_t others) {
    // The two numbers are captured by value, because the function is kept in the page slot and
    // called after this one has returned.
    return [countyOffice, others](const clsGlobalParam& gp) {
        return gp.UserGroup == 2 ? countyOffice : others;
    };
}

}  // namespace

EntryScreenSpec frmHighRiskYouth::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmHighRiskYouth";
    spec.table = "HighRiskYouth";
    spec.formNo = 132;
    // The calculation library has nothing to compute for this table.
    spec.calculate = false;
    EntryPageSlot offenders{"First Time Offenders", "ctlHighRisk_11", 0,
                            [](QWidget* parent) { return new ctlHighRisk_1(parent); }, {}};
    // User group 2 gets topic 183 and the other groups 184; the fixed help number in the slot is
    // 0.
    offenders.helpContextFor = helpByUserGroup(183, 184);
    EntryPageSlot transitioning{"Transitioning Youth", "ctlHighRisk_22", 0,
                                [](QWidget* parent) { return new ctlHighRisk_2(parent); }, {}};
    transitioning.helpContextFor = helpByUserGroup(185, 186);
    // The slots are copied into the list, so their help functions have to be set before this line.
    spec.pages = {offenders, transitioning};
    return spec;
}

frmHighRiskYouth::frmHighRiskYouth(ScreenContext context, QWidget* parent)
    : EntryScreen(Spec(), std::move(context), parent) {}

ctlHighRisk_1* frmHighRiskYouth::ctlHighRisk_11() const {
    // The lookup uses the instance name from Spec(), which differs from the class name by its last
    // digit.
    return dynamic_cast<ctlHighRisk_1*>(page(QStringLiteral("ctlHighRisk_11")));
}

ctlHighRisk_2* frmHighRiskYouth::ctlHighRisk_22() const {
    return dynamic_cast<ctlHighRisk_2*>(page(QStringLiteral("ctlHighRisk_22")));
}

void OpenHighRiskYouth(ScreenContext context, QWidget* owner) {
    auto* screen = new frmHighRiskYouth(std::move(context), owner);
    // Has to come before Show, as no code here deletes the screen.
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
