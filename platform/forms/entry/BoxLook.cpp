/*
 * Both looks go through one helper, which takes the enabled state and its matching colour and runs
 * under the procedure name of the look asked for.
 */
#include "forms/entry/BoxLook.h"

#include "forms/Control.h"
#include "vb/Procedure.h"

namespace forms::entry {

namespace {

void setLook(Control& control, bool enabled, OleColor back) {
    vb::Procedure proc("modEntryPage", enabled ? "EnableControl" : "DisableControl",
                       vb::Procedure::ResumeNext);
    // Two steps, not one: within a single step a failing setEnabled would take the colour change
    // with it.
    proc.step([&] { control.setEnabled(enabled); });
    proc.step([&] { control.setBackColor(back); });
}

}  // namespace

void DisableControl(Control& control) {
    setLook(control, false, kDisabledGrey);
}

void EnableControl(Control& control) {
    setLook(control, true, syscolor::WindowBackground);
}

}  // namespace forms::entry
