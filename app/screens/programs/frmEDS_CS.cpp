/*
 * Sets up the shared EntryScreen for one table with a single page, and opens it as a modal window.
 */
#include "app/screens/programs/frmEDS_CS.h"

#include "app/screens/programs/ctlEDS_CS_1.h"

namespace app {

EntryScreenSpec frmEDS_CS::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmEDS_CS";
    spec.table = "EDS_CS";
    spec.formNo = 48;
    spec.calculate = false;
    spec.checkSave = false;
    spec.saveRecordsCheck = true;
    spec.captionWithSchool = true;
    spec.pages = {
        {"Additional Funding", "ctlEDS_CS_11", 75,
         [](QWidget* parent) { return new ctlEDS_CS_1(parent); }, {}},
    };
    return spec;
}

frmEDS_CS::frmEDS_CS(ScreenContext context, QWidget* parent)
    : EntryScreen(Spec(), std::move(context), parent) {}

ctlEDS_CS_1* frmEDS_CS::ctlEDS_CS_11() const {
    // The name must match the instance name in the Spec() slot; a page of another type gives null.
    return dynamic_cast<ctlEDS_CS_1*>(page(QStringLiteral("ctlEDS_CS_11")));
}

void OpenEDS_CS(ScreenContext context, QWidget* owner) {
    auto* screen = new frmEDS_CS(std::move(context), owner);
    // Set before the modal Show, as nothing here deletes the screen.
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
