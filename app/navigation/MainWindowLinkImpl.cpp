/*
 * Passes the calls of the link on to frmMain's own controls and methods. It holds nothing but a
 * reference to the window, so it must not be used after the window is gone.
 */
#include "app/navigation/MainWindowLinkImpl.h"

#include "app/shell/frmMain.h"
#include "forms/Buttons.h"
#include "forms/DataGrid.h"
#include "forms/Menu.h"

namespace app {

void MainWindowLinkImpl::setWindowEnabled(bool enabled) {
    main_.setEnabled(enabled);
}

void MainWindowLinkImpl::setMenuVisible(const std::string& menuName, bool visible) {
    main_.mnu(menuName.c_str()).setVisible(visible);
}

bool MainWindowLinkImpl::menuChecked(const std::string& menuName) {
    return main_.mnu(menuName.c_str()).Checked();
}

void MainWindowLinkImpl::setSelectionButtonVisible(int index, bool visible) {
    // Only 0 to 3 reach a button; any other index is ignored, so -1 or 4 changes nothing.
    if (index >= 0 && index < 4) main_.cmdSelection[index]->setVisible(visible);
}

void MainWindowLinkImpl::setSelectionButtonEnabled(int index, bool enabled) {
    if (index >= 0 && index < 4) main_.cmdSelection[index]->setEnabled(enabled);
}

void MainWindowLinkImpl::setFormsGridEnabled(bool enabled) {
    main_.dgForms->setEnabled(enabled);
}

void MainWindowLinkImpl::RefreshLEAs() {
    main_.RefreshLEAs();
}

void MainWindowLinkImpl::refreshFormsByNumber(int32_t formNo) {
    main_.refreshFormsByNumbers(std::to_string(formNo));
}

void MainWindowLinkImpl::refreshForms(const std::string& category) {
    main_.refreshForms(category);
}

void MainWindowLinkImpl::refresh_dgForms() {
    main_.refresh_dgForms();
}

vb::Variant MainWindowLinkImpl::leaGridSchoolId() {
    // A negative row means the grid has no current row; the answer is then Null, not an empty
    // text.
    if (main_.dgLEA->Row() < 0) return vb::Variant::Null();
    return vb::Variant(main_.dgLEA->Columns(QStringLiteral("school_id"))->Text().toStdString());
}

void MainWindowLinkImpl::restoreLeaGridRow() {
    // Goes back to the row number that dgLEARowValue holds at the time of the call.
    main_.dgLEA->setRow(main_.dgLEARowValue);
}

}  // namespace app
