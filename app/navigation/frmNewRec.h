#pragma once
// frmNewRec ("Add New Record"): the dialog with which the multi-record entry screens begin a new
// row. The user chooses what the row is about (a county and district of residence, a ROC/P with
// a member district and small high school, a SELPA member district or administrative unit, or a
// block grant record type); the dialog checks that the choice is complete and that the screen's
// table holds no row for it yet, and hands the choice back. It never writes the database.
//
// The mode follows the form number of the program-wide parameter record (the open screen's);
// the pick lists are those of LeaLookups.h. The combos offer list entries only.
//
//     NewRecordRequest request{screen.GParam, "ATT_SD_BS"};
//     NewRecordResult r = frmNewRec::AddNewRecord(request);
//     if (r.Added && r.ResCountyId > 0 && r.ResDistrictId > 0) ... add the row ...

#include <cstdint>
#include <string>

#include "app/data/ParamQuery.h"
#include "app/data/clsGlobalParam.h"
#include "forms/Form.h"

namespace forms {
class ComboBox;
class CommandButton;
class DataCombo;
class Label;
class OptionButton;
}  // namespace forms

namespace app {

struct NewRecordRequest {
    // The opener's own record: the LEA, year and period of the duplicate test.
    clsGlobalParam GParam;
    // The table the opener adds the row to, in which the duplicate test looks.
    std::string Table;
    // Form 102 (infant funding): 1 the allocation page, 2 the transfer page, else neither.
    int16_t InfantFundingPage = 0;
    // Transfer page: 1 transfer in, any other value transfer out.
    int16_t InfantTransferType = 0;
    // Form 102: the SELPA region (SELPA_ID) of the LEA row the screen was opened for.
    std::string SelpaId;
};

struct NewRecordResult {
    // True when the choice was accepted; false after Cancel or closing the window.
    bool Added = false;
    int32_t ResCountyId = 0;       // county of residence, or the ROC/P
    int32_t ResDistrictId = 0;     // district of residence, ROC/P member, or SELPA AU's district
    int32_t SelectedSchoolId = 0;  // forms 95, 96: the small high school; 88, 89: the AU's school
    int32_t SelpaDistrictId = 0;   // form 102: the SELPA member district
    int32_t SelpaDistrictSchoolId = 0;
    int32_t SelpaAuId = 0;  // form 102 transfer: the SELPA AU
    int32_t SchoolId = 0;
    int16_t BlockGrantRecordType = 0;  // form 45: 1, 11 or 2
};

class frmNewRec : public forms::Form {
  public:
    explicit frmNewRec(NewRecordRequest request, QWidget* parent = nullptr);
    ~frmNewRec() override;

    // Shows a new dialog modally and returns the choice.
    static NewRecordResult AddNewRecord(const NewRecordRequest& request);

    const NewRecordResult& Result() const { return result_; }

    // The residence values shared with the entry pages (the program-wide ones).
    int32_t RES_COUNTY_ID() const;
    void setRES_COUNTY_ID(int32_t value);
    int32_t RES_SCHOOL_DISTRICT_ID() const;
    void setRES_SCHOOL_DISTRICT_ID(int32_t value);

    forms::OptionButton* Option1 = nullptr;
    forms::OptionButton* Option2 = nullptr;
    forms::Label* Label4 = nullptr;
    forms::ComboBox* Combo1 = nullptr;
    forms::Label* Label5 = nullptr;
    forms::Label* Label6 = nullptr;
    forms::Label* Label2 = nullptr;
    forms::DataCombo* dcoRES_COUNTY_ID = nullptr;
    forms::Label* Label1 = nullptr;
    forms::DataCombo* dcoRES_SCHOOL_DISTRICT_ID = nullptr;
    forms::Label* Label3 = nullptr;
    forms::DataCombo* dcoSCHOOL = nullptr;
    forms::CommandButton* cmdAddNew = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

    void dcoRES_COUNTY_ID_Change();
    void dcoRES_SCHOOL_DISTRICT_ID_Change();
    void cmdAddNew_Click();
    void cmdCancel_Click();

  protected:
    void Form_Load() override;

  private:
    enum class Mode {
        Residence,         // county and district of residence (also 7, 23, 26, 30)
        Tax,               // 29 and 30: the tax lists
        Rocp,              // 94 to 96
        InfantAllocation,  // 102, allocation page
        InfantTransfer,    // 102, transfer page
        SelpaAu,           // 88, 89
        BlockGrant,        // 45
    };
    void setUpBlockGrant();
    void setUpCombos();
    bool choiceComplete();
    Statement duplicateQuery() const;
    void handBack();

    NewRecordRequest request_;
    NewRecordResult result_;
    Mode mode_ = Mode::Residence;
    int32_t formNo_ = 0;
};

}  // namespace app
