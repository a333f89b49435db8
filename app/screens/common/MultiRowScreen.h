#pragma once
// An entry screen with one row per district of residence for its LEA and period: the entry
// flow with the record list (RecordNavigator), Add New through the add-record dialog, and the
// residence header of its pages. The rows are read in key order; a new row takes the chosen
// residence and its names; Cancel drops a begun Add New and shows the current row again.

#include <memory>

#include "app/navigation/frmNewRec.h"
#include "app/screens/common/EntryScreen.h"
#include "app/screens/common/RecordNavigator.h"

namespace app {

class ResidenceHeader;

class MultiRowScreen : public EntryScreen {
  public:
    MultiRowScreen(EntryScreenSpec spec, ScreenContext context, QWidget* parent = nullptr);
    ~MultiRowScreen() override;

    RecordNavigator& navigator() { return *navigator_; }
    bool NewRecord() const { return newRecord_; }

    void cmdMove(RecordNavigator::Move move);
    void cmdAddNew_Click();
    // Position box and command states from the recordset.
    void ShowRecordPosition();

    // The add-record dialog (frmNewRec by default).
    std::function<NewRecordResult(const NewRecordRequest&)> addRecordDialog;
    // Shown at the first activation of each opening; empty for none.
    QString revalidationNotice;

  protected:
    Statement LoadQuery() const override;
    void SetNewRowKeys(ado::Recordset& rs) override;
    bool AddsRow() const override { return newRecord_; }
    void RowShown() override;
    void Edited() override;
    void Cancelled() override;
    void Deleted(bool rowsLeft) override;
    void ActivationNotice() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    // After the residence of the shown (or new) row was written, with its ids (0 and 0 when no
    // row is shown): the screen's own step (the grade span of the residence, ...).
    virtual void ResidenceShown(long /*county*/, long /*district*/) {}
    // What a row is about (by default its residence): shown from the current row, or cleared
    // when `fromRow` is false.
    virtual void ShowRowChoice(bool fromRow);
    // Add New's dialog: true when a choice was accepted; the choice is then shown.
    virtual bool ChooseNewRow();
    // The chosen columns of the row the first save after Add New adds.
    virtual void SetNewRowChoice(ado::Recordset& rs);

    // The residence written into every page's header ("" for none).
    void showResidence(const QString& county, const QString& district);
    void enablePages(bool on);

  private:
    void promptAddNew();

    std::unique_ptr<RecordNavigator> navigator_;
    bool newRecord_ = false;
    bool openAddNew_ = false;
    int32_t newCounty_ = 0;
    int32_t newDistrict_ = 0;
};

}  // namespace app
