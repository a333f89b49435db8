#pragma once
// ctlGate_1: the page of the GATE screen, "Gate Participation": line A-1, the LEA's certificate
// that its GATE plan is approved and that it takes part, as one check box (GateParticipation, 1
// ticked, 0 cleared). The box stands behind the page's exit sentinel in the tab order: Tab from
// the page's start ends the page without passing it, and the box is reached with the mouse.

#include "forms/entry/EntryPage.h"

namespace app {

class ctlGate_1 : public forms::entry::EntryPage {
  public:
    explicit ctlGate_1(QWidget* parent = nullptr);

    static forms::entry::PageSpec Spec();
    forms::CheckBox* txtGateParticipation() const;
};

}  // namespace app
