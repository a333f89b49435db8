#pragma once
// frmBRL_SD_NSES_ADA_NewRec ("Add New Record"): the school picker of the three necessary small
// school screens. It offers the district's qualifying schools of the report year (by the form
// number of the opener's record), refuses an empty choice and a school that the screen's table
// already holds for the LEA, year and period, and hands the chosen school back. It never writes.
//
//     SchoolPick pick = frmBRL_SD_NSES_ADA_NewRec::PickSchool(screen.GParam());
//     if (pick.accepted) ... begin a row for pick.schoolId ...

#include <cstdint>

#include "app/data/clsGlobalParam.h"
#include "forms/Form.h"

namespace forms {
class CommandButton;
class DataCombo;
class Label;
}  // namespace forms

namespace app {

struct SmallSchoolKind;

struct SchoolPick {
    bool accepted = false;  // CloseMode
    int32_t schoolId = 0;
};

class frmBRL_SD_NSES_ADA_NewRec : public forms::Form {
  public:
    explicit frmBRL_SD_NSES_ADA_NewRec(const clsGlobalParam& gp, QWidget* parent = nullptr);

    // Shows a new picker modally for the opener's record and returns its answer.
    static SchoolPick PickSchool(const clsGlobalParam& gp);

    bool CloseMode() const { return pick_.accepted; }
    int32_t SchoolId() const { return pick_.schoolId; }

    forms::Label* lblSchool = nullptr;
    forms::DataCombo* dcoSCHOOL = nullptr;
    forms::CommandButton* cmdAddNew = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

    void cmdAddNew_Click();
    void cmdCancel_Click();

  protected:
    void Form_Load() override;

  private:
    clsGlobalParam gp_;
    const SmallSchoolKind* kind_;
    SchoolPick pick_;
};

}  // namespace app
