#pragma once
// frmInfantFunding: a SELPA's infant funding (form 102, table InfantFunding) on four tabs. Tabs 1
// ("Infant Funding") and 4 ("Programmatic Justification") show the record and use the first
// button row; tabs 2 ("Allocation", InfantFundingAllocation) and 3 ("Transfer",
// InfantFundingTransfer, listed by the chosen type) are record tabs with a button row each. Until
// the record is first saved the other tabs stay locked and a new record's allocated units come
// from the SELPA region's parameters. A save computes the operated totals, empties a
// justification that no redistribution needs, and numbers the form over all three tables; the
// justification page takes input only where units were redistributed.

#include "app/navigation/frmNewRec.h"
#include "app/screens/common/EntryScreen.h"
#include "app/screens/common/RecordTab.h"

namespace forms {
class ComboBox;
class Frame;
class Label;
}  // namespace forms

namespace app {

class ctlInfantFunding_1;
class ctlInfantFunding_2;
class ctlInfantFunding_3;
class ctlInfantFunding_4;

class frmInfantFunding : public EntryScreen {
  public:
    explicit frmInfantFunding(ScreenContext context, QWidget* parent = nullptr);
    ~frmInfantFunding() override;

    static EntryScreenSpec Spec();
    ctlInfantFunding_1* ctlInfantFunding_11() const;
    ctlInfantFunding_2* ctlInfantFunding_22() const;
    ctlInfantFunding_3* ctlInfantFunding_33() const;
    ctlInfantFunding_4* ctlInfantFunding_44() const;
    RecordTab& allocation() { return *allocation_; }
    RecordTab& transfer() { return *transfer_; }
    // Whether the record's allocated and operated units differ (the justification page opens).
    bool JustificationRequired() const { return justificationRequired_; }
    // 0 none chosen, 1 in, 2 out.
    int TransferType() const { return transferType_; }

    void cmdRecalculate_Click() override;
    void cmdEditCheck_Click() override;
    void cmdDelete_Click() override;
    void mnuFile_Print_Click() override;
    void cboTranType_Click();

    // The add-record dialog (frmNewRec by default).
    std::function<NewRecordResult(const NewRecordRequest&)> addRecordDialog;
    // The report choice, given the screen's record.
    std::function<void(const clsGlobalParam& gp)> printChoice;

    forms::Frame* FrameTransfer = nullptr;
    forms::Label* lblCaption = nullptr;
    forms::ComboBox* cboTranType = nullptr;

  protected:
    void Form_Load() override;
    bool SaveAllowed() override;
    void Calculated() override;
    void Certify() override;
    void DeleteDependents() override;
    QString DeleteQuestion() const override;
    void RowShown() override;
    void Edited() override;
    void Deleted(bool rowsLeft) override;
    void ActivationNotice() override;
    void TabChanged(int tab) override;
    bool SaveForClose() override;

  private:
    void presetAllocatedUnits();
    void deleteJustification();
    void showTransferHeader(const ado::Recordset* row, bool anyType);
    QString justificationText() const;
    std::string selpaRegion() const;

    std::unique_ptr<RecordTab> allocation_;
    std::unique_ptr<RecordTab> transfer_;
    bool justificationRequired_ = false;
    int transferType_ = 0;
    NewRecordResult chosen_;
};

void OpenInfantFunding(ScreenContext context, QWidget* owner);

}  // namespace app
