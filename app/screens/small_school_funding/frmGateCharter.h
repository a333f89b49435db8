#pragma once
// frmGateCharter ("GATE - Schools List"): the county's charter schools that take part in GATE.
// Left, the open charter schools funded through the county ('N') that do not take part yet;
// right, those that do. "&Add / Update Charter School(s)" replaces every charter row of the
// county for the year and period by the right list's schools (participation 0, each under its
// own district), then stores the GATE status row of the LEA whose screen is open, counting as a
// passed check: the delete, the inserts and the status row in one transaction, so that a
// refused write leaves the county's rows as they were and says no "Record(s) saved". A save is
// refused while the county has no GATE row at all for the year and period.
//
// The dialog works on its own copy of the program-wide record (the LEA, year, period and form).

#include <memory>

#include "app/data/clsGlobalParam.h"
#include "forms/Form.h"

namespace forms {
class CommandButton;
class Label;
class ListBox;
}  // namespace forms

namespace app {

class TwoLists;

class frmGateCharter : public forms::Form {
  public:
    explicit frmGateCharter(QWidget* parent = nullptr);
    ~frmGateCharter() override;

    forms::Label* Label1 = nullptr;
    forms::ListBox* lstSchools = nullptr;
    forms::Label* Label2 = nullptr;
    forms::ListBox* lstSelected = nullptr;
    forms::CommandButton* cmdRightAll = nullptr;
    forms::CommandButton* cmdRight = nullptr;
    forms::CommandButton* cmdLeft = nullptr;
    forms::CommandButton* cmdLeftAll = nullptr;
    forms::CommandButton* cmdAddNew = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

    TwoLists& lists() { return *lists_; }
    bool Changed() const { return changed_; }
    // The dialog's record, with the status values of its last save.
    const clsGlobalParam& PickerParam() const { return picker_; }
    // Always false: the dialog keeps no copy state.
    bool GetCopyStatus() const { return false; }

    void cmdAddNew_Click();
    void cmdCancel_Click();

    // Item data of a list item: the school's district and the school.
    static long itemData(int32_t districtId, int32_t schoolId);

  protected:
    void Form_Load() override;

  private:
    void LoadSchools();
    bool SaveSchools();

    clsGlobalParam picker_;
    std::unique_ptr<TwoLists> lists_;
    bool changed_ = false;
};

void OpenGateCharter(QWidget* owner);

}  // namespace app
