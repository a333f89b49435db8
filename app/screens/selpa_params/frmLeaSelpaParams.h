#pragma once
// frmLeaSelpaParams: the SELPA parameter screen of forecasting mode. For each district row of
// the SELPA parameters in the logon's scope it shows the state's values (LeaSelpaParamsActual,
// never written) beside the user's (LeaSelpaParams), one row at a time. Save stores the user's
// row with A-5 the sum of; Restore puts the state's rows back for the whole scope.
// The screen keeps no status row, stamps no key, runs no calculation or edit check, and adds or
// deletes no row.
//
// The state row beside a user row is the one with the same key (year, SELPA county, district,
// district region); a user row without one shows empty state boxes.

#include <optional>

#include "app/screens/common/MultiRowScreen.h"

namespace app {

class ctlLeaSelpaParams_1;

class frmLeaSelpaParams : public MultiRowScreen {
  public:
    explicit frmLeaSelpaParams(ScreenContext context, QWidget* parent = nullptr);

    static EntryScreenSpec Spec();
    ctlLeaSelpaParams_1* ctlLeaSelpaParams_11() const;
    const ado::RecordsetPtr& stateRows() const { return state_; }

    void cmdRestore_Click();

    forms::CommandButton* cmdRestore = nullptr;

  protected:
    Statement LoadQuery() const override;
    bool SaveAllowed() override;
    void PageFromRow(forms::entry::EntryPage& page, RowFill why) override;
    void PageToRow(forms::entry::EntryPage& page) override;
    void RowShown() override;
    void Form_Load() override;

  private:
    void readStateRows();
    bool findStatePartner();

    int32_t group_;
    ado::RecordsetPtr state_;
};

// The scope of the screen's rows for a logon group ("head where ..." with its values): the
// SELPA county and year, and for a district (3) its id, for a SELPA (5) its region; a county
// office (2) sees the whole county. Other groups have none.
std::optional<Statement> selpaScope(const std::string& head, int32_t group,
                                    const clsGlobalParam& own);

// A user box's number: display forms ("1,234.50", "(1.50)") taken as numbers, an empty box 0;
// nothing for a text that is no number.
std::optional<double> selpaBoxNumber(const QString& text);

void OpenLeaSelpaParams(ScreenContext context, QWidget* owner);

}  // namespace app
