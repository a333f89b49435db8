#pragma once
// The two pages of the high-risk youth screen, built alike from one table of five lines:
// ctlHighRisk_1 "First Time Offenders" (A-1 to A-5, the columns ending in FT) and ctlHighRisk_2
// "Transitioning Youth" (B-1 to B-5, the columns ending in TY). Each box holds a whole number.
// No control carries a tag, so SetLEAType leaves every box open whatever the LEA.

#include "forms/entry/EntryPage.h"

namespace app {

class ctlHighRisk_1 : public forms::entry::EntryPage {
  public:
    explicit ctlHighRisk_1(QWidget* parent = nullptr);
    static forms::entry::PageSpec Spec();
};

class ctlHighRisk_2 : public forms::entry::EntryPage {
  public:
    explicit ctlHighRisk_2(QWidget* parent = nullptr);
    static forms::entry::PageSpec Spec();
};

}  // namespace app
