/*
 * Sets up the shared EntryScreen for one table with a single page, leaving the calculation and
 * check settings at their defaults, and opens it as a modal window.
 */
#include "app/screens/programs/frmSE_SDCOE_ROCPH.h"

#include "app/screens/programs/ctlSE_SDCOE_ROCPH_1.h"

namespace app {

EntryScreenSpec frmSE_SDCOE_ROCPH::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmSE_SDCOE_ROCPH";
    spec.table = "SE_SDCOE_ROCPH";
    spec.formNo = 130;
    // The fixed help number, 92, is the same topic that the function below gives to groups other
    // than 2.
    EntryPageSlot page{"Attendance/Expenditures", "ctlSE_SDCOE_ROCPH_11", 92,
                       [](QWidget* parent) { return new ctlSE_SDCOE_ROCPH_1(parent); }, {}};
    // The county office's topic, and the districts'.
    page.helpContextFor = [](const clsGlobalParam& gp) { return gp.UserGroup == 2 ? 136 : 92; };
    spec.pages = {page};
    return spec;
}

frmSE_SDCOE_ROCPH::frmSE_SDCOE_ROCPH(ScreenContext context, QWidget* parent)
    : EntryScreen(Spec(), std::move(context), parent) {}

ctlSE_SDCOE_ROCPH_1* frmSE_SDCOE_ROCPH::ctlSE_SDCOE_ROCPH_11() const {
    // The name has to stay equal to the one in the Spec() slot.
    return dynamic_cast<ctlSE_SDCOE_ROCPH_1*>(page(QStringLiteral("ctlSE_SDCOE_ROCPH_11")));
}

void OpenSE_SDCOE_ROCPH(ScreenContext context, QWidget* owner) {
    auto* screen = new frmSE_SDCOE_ROCPH(std::move(context), owner);
    // Set before Show, since the pointer is not kept after this function.
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
