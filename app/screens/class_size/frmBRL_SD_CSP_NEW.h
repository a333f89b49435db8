#pragma once
// frmBRL_SD_CSP_NEW: the class size penalties screen (table BRL_SD_CSP_NEW, form 24). Three tabs,
// each opened by the district's grade span: "Grades K-3" (class rows by grade, period, average
// class size and fraction in session, with a counter, find, add, save, cancel and delete),
// "Grades 4-8" (the district's one 'F' row of pupils and teachers) and "Small Schools" (the
// excluded necessary small schools, grade 'S' rows). Every stored class row or delete brings
// the status row up to date as an edit check passed at that moment; closing writes it again and
// resets it when no row is left. No calculation and no edit check run.

#include <array>
#include <optional>

#include "ado/Recordset.h"
#include "app/screens/class_size/ClassSizeRules.h"
#include "app/screens/common/ScreenContext.h"
#include "forms/Form.h"

namespace forms {
class ComboBox;
class CommandButton;
class ListBox;
class NumBox;
class PictureBox;
class TabStrip;
class TextBox;
}  // namespace forms

namespace app {

class frmBRL_SD_CSP_NEW : public forms::Form {
  public:
    explicit frmBRL_SD_CSP_NEW(ScreenContext context, QWidget* parent = nullptr);
    ~frmBRL_SD_CSP_NEW() override;

    clsGlobalParam& GParam() { return context_.param; }
    bool Changed() const { return blnDataChanged_; }
    const ado::RecordsetPtr& rows() const { return rsCSP_; }
    // The shown tab (by caption), or nullopt for none.
    std::optional<ClassSizeTab> shownTab() const;
    void showTab(ClassSizeTab tab);

    forms::PictureBox *picParent = nullptr, *picChild = nullptr;
    forms::TabStrip* SSTabGrade = nullptr;
    forms::PictureBox *Picture1 = nullptr, *Picture2 = nullptr, *Picture3 = nullptr,
                      *Picture4 = nullptr, *Picture5 = nullptr;
    // The list view of the tabs and the two buttons that switch between the views.
    forms::ComboBox* cmdtabcomb = nullptr;
    forms::CommandButton *cmdCombo = nullptr, *cmdTab = nullptr;
    forms::PictureBox* picGradKto3 = nullptr;
    forms::PictureBox* picGrade4to8 = nullptr;
    forms::PictureBox* picSmallSchools = nullptr;
    forms::ComboBox* cboGrade = nullptr;
    forms::ComboBox* cboFullPeriod = nullptr;
    forms::NumBox* txtAVG_CLASS_ENROLL_SIZE = nullptr;
    forms::NumBox* txt_NO_CLASSES_SIZE = nullptr;
    forms::NumBox* txt_FRACTION = nullptr;
    forms::NumBox* txt_NO_PUPILS_ENROLL = nullptr;
    forms::NumBox* txt_NO_FULLTIME_TEACHERS = nullptr;
    forms::TextBox* Text2 = nullptr;
    forms::TextBox* txtFIND = nullptr;
    forms::CommandButton *cmdAddNew = nullptr, *cmdSave = nullptr, *cmdCancel = nullptr,
                         *cmdDelete = nullptr, *cmdClose = nullptr, *cmdFIND = nullptr;
    forms::CommandButton *cmdMoveFirst = nullptr, *cmdMovePrevious = nullptr,
                         *cmdMoveNext = nullptr, *cmdMoveLast = nullptr;
    forms::CommandButton *cmdSave2 = nullptr, *cmdCancel2 = nullptr, *cmdDelete2 = nullptr,
                         *cmdClose2 = nullptr;
    forms::ListBox* lstAvailableSchools = nullptr;
    forms::ListBox* lstSelectedSchools = nullptr;
    forms::CommandButton *cmdRightAll = nullptr, *cmdRight = nullptr, *cmdLeft = nullptr,
                         *cmdLeftAll = nullptr;
    forms::CommandButton *cmdSave3 = nullptr, *cmdCancel3 = nullptr, *cmdClose3 = nullptr;

    void cmdCombo_Click();
    void cmdTab_Click();
    void cmdtabcomb_Click();
    // Every tab open; only the shown tab open (while an edit or a move is unsaved).
    void EnableTabs();
    void DisableTabOptions();

    void cmdAddNew_Click();
    // The K-3 save; true when the row was stored.
    bool cmdSave_Click();
    // The 4-8 save; true when the row was stored.
    bool cmdSave2_Click();
    void cmdSave3_Click();
    void mnuFile_Save_Click();
    void cmdCancel_Click();
    void cmdCancel2_Click();
    void cmdCancel3_Click();
    void cmdDelete_Click();
    void cmdFIND_Click();
    void cmdMove(int how);  // 0 first, 1 previous, 2 next, 3 last
    void MoveSchools(bool right, bool all);
    // The excluded schools saved; false when refused (or failed).
    bool SaveSmallSchools();
    void LoadSmallSchools();
    void mnuFile_Print_Click();
    void mnuHelp_Help_Click();
    void mnuNote_Add_Click();

  protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_Resize() override;

  private:
    void buildControls();
    void buildMenus();
    void wireBox(forms::NumBox* box);
    // The focus to `control`, a stop of a tab, when it is open there.
    void toStop(QWidget* control);
    // The box that Enter moves to; nullptr for none.
    forms::NumBox* successor(forms::NumBox* box) const;
    void cmdCombo_LostFocus();
    void ArrangeControls();
    std::optional<Grade> chosenGrade() const;
    std::optional<bool> chosenLessThanFull() const;
    bool ApplyGradeSpan();
    void LoadGradeRecords(bool moveLast, long position);
    void ShowCurrentRecord();
    void fractionLook();
    void UpdateRecordCounter();
    void ClearClassBoxes();
    void SetEditMode();
    void edited4to8();
    // Browse: every tab, the view switch, Print, Printer Setup and Add Note open; else closed
    // but for the shown tab.
    void setBrowse(bool on);
    void statusAfterSave();
    void deleteShownRow(bool grades4to8);

    ScreenContext context_;
    QString span_;
    ado::RecordsetPtr rsCSP_;
    bool blnDataChanged_ = false;
    bool blnAddMode_ = false;
    bool blnFindChanged_ = false, blnFindBegun_ = false, blnFindFound_ = false;
    long savedPosition_ = 0;
    int savedGrade_ = 0, savedPeriod_ = 0;
    bool loading_ = false;
    int intLastKey_ = 0;
    std::array<forms::PictureBox*, 3> pages_{};  // the body of each tab, in tab order
};

void OpenBRL_SD_CSP_NEW(ScreenContext context, QWidget* owner);

}  // namespace app
