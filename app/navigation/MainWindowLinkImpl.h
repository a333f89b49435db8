#pragma once
// The main window as the status routines reach it (MainWindowLink): the window installs one of
// these while it exists.

#include "app/status/MainWindowLink.h"

namespace app {

class frmMain;

class MainWindowLinkImpl : public MainWindowLink {
  public:
    explicit MainWindowLinkImpl(frmMain& main) : main_(main) {}

    void setWindowEnabled(bool enabled) override;
    void setMenuVisible(const std::string& menuName, bool visible) override;
    bool menuChecked(const std::string& menuName) override;
    void setSelectionButtonVisible(int index, bool visible) override;
    void setSelectionButtonEnabled(int index, bool enabled) override;
    void setFormsGridEnabled(bool enabled) override;
    void RefreshLEAs() override;
    void refreshFormsByNumber(int32_t formNo) override;
    void refreshForms(const std::string& category) override;
    void refresh_dgForms() override;
    vb::Variant leaGridSchoolId() override;
    void restoreLeaGridRow() override;

  private:
    frmMain& main_;
};

}  // namespace app
