#pragma once
// ctlAdoNav: a navigator bar bound to one recordset: first, previous, next, last, the position of
// the current row ("3 of 10"), Add New, Delete after a question, and Update / Cancel of the
// current row (hidden buttons; the host calls the methods). It follows the recordset's move and
// field-change notifications and raises events so that the host refreshes its boxes. It writes
// nothing but the bound recordset; the recordset's own lock type decides when changes reach the
// database.

#include <functional>

#include "ado/Recordset.h"
#include "forms/Containers.h"

namespace forms {
class CommandButton;
class TextBox;
}  // namespace forms

namespace app {

class ctlAdoNav : public forms::UserControl {
  public:
    explicit ctlAdoNav(QWidget* parent = nullptr);
    ~ctlAdoNav() override;

    const ado::RecordsetPtr& rs() const { return rs_; }
    void setRs(ado::RecordsetPtr recordset);

    // Commits the current row (Null numbers other than currency become 0).
    void Update();
    // Abandons the changes of the current row or the new row and goes back to the row it was on.
    void Cancel();
    // A recordset set up for the control (dynamic, client side, page size 1, optimistic), unopened.
    ado::RecordsetPtr newRecordSet();

    bool CanAdd() const { return canAdd_; }
    void setCanAdd(bool on);
    bool CanDelete() const { return canDelete_; }
    void setCanDelete(bool on);
    bool Dirty() const { return dirty_; }
    void setDirty(bool on);

    // Events.
    std::function<void(const ado::RecordsetPtr&)> OnAddNew;
    std::function<void()> NextRecord;
    std::function<void()> PreviousRecord;
    std::function<void()> LastRecord;
    std::function<void()> FirstRecord;
    std::function<void()> OnDeleteRecord;

    forms::CommandButton* cmdMoveFirst = nullptr;
    forms::CommandButton* cmdMovePrevious = nullptr;
    forms::TextBox* Text2 = nullptr;
    forms::CommandButton* cmdMoveNext = nullptr;
    forms::CommandButton* cmdMoveLast = nullptr;
    forms::CommandButton* cmdAddNew = nullptr;
    forms::CommandButton* cmdDelete = nullptr;
    forms::CommandButton* cmdUpdate = nullptr;
    forms::CommandButton* cmdCancel = nullptr;
    forms::CommandButton* cmdRefresh = nullptr;

    // The hidden buttons' and the visible buttons' actions.
    void cmdMoveFirst_Click();
    void cmdMovePrevious_Click();
    void cmdMoveNext_Click();
    void cmdMoveLast_Click();
    void cmdAddNew_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();

  private:
    void EnableNavigation(bool on);
    void rs_MoveComplete();
    void rs_WillChangeField();
    void detach();
    static void raise(const std::function<void()>& event);

    ado::RecordsetPtr rs_;
    int moveToken_ = 0;
    int changeToken_ = 0;
    bool canAdd_ = true;
    bool canDelete_ = false;
    bool dirty_ = false;
    bool adding_ = false;
    int16_t positionBeforeAdd_ = 0;
};

}  // namespace app
