#pragma once
// frmAddSchool ("Add New Record"): a school district picks one of its necessary small schools
// before a record for that school is added to a table. It offers the schools that have rows on
// the necessary small school ADA screen of the kind, refuses to open while that screen has no
// rows or has not passed its edit check, and refuses a school for which the table already holds
// a row of the same kind. No screen opens it yet; the request below is the contract an opener
// meets.
//
//     std::optional<int32_t> school = frmAddSchool::AddSchool({screen.GParam, 1, "SomeTable"});

#include <cstdint>
#include <optional>
#include <string>

#include "app/data/clsGlobalParam.h"
#include "forms/Form.h"

namespace forms {
class CommandButton;
class DataCombo;
class Label;
}  // namespace forms

namespace app {

struct AddSchoolRequest {
    // The opener's own record: the LEA, year and period.
    clsGlobalParam GParam;
    // 1 elementary, 2 high, 3 continuation high.
    int16_t SmallSchoolKind = 0;
    // The table the opener adds the record to (with county_id, school_district_id, fiscal_year,
    // period_id, school_id and Type).
    std::string Table;
};

class frmAddSchool : public forms::Form {
  public:
    explicit frmAddSchool(AddSchoolRequest request, QWidget* parent = nullptr);

    // Shows a new dialog modally: the chosen school id, or nothing after Cancel, a refusal or
    // closing the window.
    static std::optional<int32_t> AddSchool(const AddSchoolRequest& request);

    std::optional<int32_t> ChosenSchool() const { return chosen_; }

    // The residence county shared with the entry pages (the program-wide value).
    int32_t RES_COUNTY_ID() const;
    void setRES_COUNTY_ID(int32_t value);

    forms::CommandButton* cmdCancel = nullptr;
    forms::CommandButton* cmdAddNew = nullptr;
    forms::DataCombo* dcoSchool_name = nullptr;
    forms::Label* Label1 = nullptr;

    void cmdAddNew_Click();
    void cmdCancel_Click();

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

  private:
    AddSchoolRequest request_;
    std::optional<int32_t> chosen_;
    bool noSchools_ = false;
    bool notPassed_ = false;
};

}  // namespace app
