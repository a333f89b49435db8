#pragma once
// frmATT_SD: the school district attendance screen (table ATT_SD, form 21), one row per district
// and period on four pages. It is the entry-screen flow with its table, pages, help topics and
// dependent forms, plus two rules of its own: the second page is entered only by districts whose
// grade span leaves grades 0 to 8, and at the Annual period Check/Save first asks about zeroing
// the necessary small school records when the extended-year ADA is zero.

#include "app/screens/common/EntryScreen.h"

namespace app {

class ctlATT_SD_1;

class frmATT_SD : public EntryScreen {
  public:
    explicit frmATT_SD(ScreenContext context, QWidget* parent = nullptr);

    static EntryScreenSpec Spec();
    ctlATT_SD_1* ctlATT_SD_11() const;

  protected:
    bool BeforeCheckSave() override;
};

// The opener's entry for form code "ATT_SD": shows the screen modally for the context.
void OpenATT_SD(ScreenContext context, QWidget* owner);

}  // namespace app
