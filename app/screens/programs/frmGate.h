#pragma once
// frmGate: the GATE screen (table Gate, form 131). The page binds the LEA's own row (SCHOOL_ID
// 0), which the first save adds when it is missing. There is no calculation and no edit check:
// Check/Save stays disabled, and every save records the check as passed, with no errors and no
// warnings. The certificate number covers the own row and the charter rows filed under the
// district, or, for a county office on its own record, every charter row of the county; a county
// office's delete takes those charter rows with its own row, a district's delete its own row only.
// "C&harter School" would open the county's charter school picker; it stays disabled.

#include "app/screens/common/EntryScreen.h"

namespace app {

class ctlGate_1;

class frmGate : public EntryScreen {
  public:
    explicit frmGate(ScreenContext context, QWidget* parent = nullptr);

    static EntryScreenSpec Spec();
    ctlGate_1* ctlGate_11() const;
    void cmdCharter_Click();

    forms::CommandButton* cmdCharter = nullptr;

  protected:
    Statement LoadQuery() const override;
    void ResetDependentChecks(bool deleting) override;

  private:
    // A county office working on its own record.
    bool countyOfficeMode() const;
};

void OpenGate(ScreenContext context, QWidget* owner);

}  // namespace app
