#pragma once
// frmFEFHFundingModel ("New Necessary Small School Funding Model selection"): a district's
// necessary small schools divided between "Fund as Necessary Small School" (FundingModel 0) and
// "Fund as Revenue Limit" (1). The dialog works on the record its opener hands over (the
// opener's own: the form name it sets during a save stays there). A district user gets the own
// district at once; a county user picks one.
//
// Each list item carries its table and school as item data, so that a school that has rows in
// both tables (and stands in the lists twice) takes each table's value from the list holding
// that table's item. "&Update Funding Model" writes FundingModel of every listed school, stamps
// CERT_KEY of every row of the district and period again and stores the certificate numbers of
// forms 111 and 112, all in one transaction: a refused write changes nothing and says no
// "Record(s) saved". In the Annual period a district without a migrant population works on its
// P-2 rows.

#include <cstdint>
#include <memory>

#include "forms/Form.h"

namespace forms {
class CommandButton;
class DataCombo;
class Label;
class ListBox;
}  // namespace forms

namespace app {

class clsGlobalParam;
class TwoLists;

class frmFEFHFundingModel : public forms::Form {
  public:
    explicit frmFEFHFundingModel(clsGlobalParam& globeParam, QWidget* parent = nullptr);
    ~frmFEFHFundingModel() override;

    forms::Label* Label3 = nullptr;
    forms::DataCombo* dcoDistrict = nullptr;
    forms::Label* Label2 = nullptr;
    forms::ListBox* lstNSSSchools = nullptr;
    forms::Label* Label1 = nullptr;
    forms::ListBox* lstRevSchools = nullptr;
    forms::CommandButton* cmdRightAll = nullptr;
    forms::CommandButton* cmdRight = nullptr;
    forms::CommandButton* cmdLeft = nullptr;
    forms::CommandButton* cmdLeftAll = nullptr;
    forms::CommandButton* cmdAddNew = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

    TwoLists& lists() { return *lists_; }
    bool Changed() const { return changed_; }
    // Whether the lists show the record's period (true) or P-2 (false).
    bool CurrentPeriod() const { return currentPeriod_; }

    void cmdAddNew_Click();
    void cmdCancel_Click();
    // The district in the combo changed: its lists are read again, unsaved moves dropped.
    void dcoDistrict_Change();

    // Item data of a list item: the table (0 elementary, 1 high school) and the school.
    static long itemData(int table, int32_t schoolId);

  protected:
    void Form_Load() override;

  private:
    void LoadSchools();
    // True once everything is written.
    bool SaveSchools();
    int32_t districtId() const;
    int32_t period() const;

    clsGlobalParam& gp_;
    std::unique_ptr<TwoLists> lists_;
    bool changed_ = false;
    bool currentPeriod_ = true;
};

// Opens the dialog modally for the opener's record.
void OpenFundingModel(clsGlobalParam& globeParam, QWidget* owner);

}  // namespace app
