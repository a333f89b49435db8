// The class size penalties window: its tabs and panels, the class rows of the K-3 tab, the 4-8
// row, the excluded schools, and the status steps after a save, a delete and at closing. Its
// menus and controls are made in frmBRL_SD_CSP_NEWControls.cpp.
#include "app/screens/class_size/frmBRL_SD_CSP_NEW.h"

#include "ado/Transaction.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/WinHelp.h"
#include "app/data/WindowUtilities.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/frmWait.h"
#include "app/screens/class_size/TabFocusPage.h"
#include "app/screens/common/ScreenPrint.h"
#include "app/status/FormNotes.h"
#include "app/status/FormOpenClose.h"
#include "app/status/PYCorrection.h"
#include "app/status/StatusFlags.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Containers.h"
#include "forms/ListBox.h"
#include "forms/Menu.h"
#include "forms/NumBox.h"
#include "forms/Presenter.h"
#include "forms/TabStrip.h"
#include "forms/TextBox.h"
#include "forms/entry/BoxLook.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kModule = "frmBRL_SD_CSP_NEW";
// Shown both when a load finds no rows and when an edit is cancelled with none.
constexpr const char* kClickAddNew = "Click Add New to add a new record";

// Callers build on this text in two ways. They append further conditions beginning with " and", so
// it has to end inside its where clause, and the deletes overwrite its leading "select *" with
// "delete", so it has to begin with exactly those eight characters.
Statement leaRows(const clsGlobalParam& gp) {
    return RecordKey::of(gp, key::Record).where("select * from BRL_SD_CSP_NEW");
}

// A null field reads as 0, so the boxes, the duplicate check and the search all treat null and 0
// as the same value.
double num(const ado::RecordsetPtr& rs, const char* field) {
    const vb::Variant v = rs->Value(field);
    return v.isNull() ? 0.0 : vb::CDbl(v);
}

}  // namespace

// A form number or name given by the caller is kept; only 0 or an empty name gets the default. The
// controls are made here, before Form_Load fills and closes them.
frmBRL_SD_CSP_NEW::frmBRL_SD_CSP_NEW(ScreenContext context, QWidget* parent)
    : forms::Form(parent), context_(std::move(context)) {
    setName(kModule);
    if (context_.param.FormNo == 0) context_.param.FormNo = 24;
    if (context_.param.formname.empty()) context_.param.formname = "BRL_SD_CSP_NEW";
    buildMenus();
    buildControls();
}

frmBRL_SD_CSP_NEW::~frmBRL_SD_CSP_NEW() = default;

// Goes through the focus policy instead of setting the focus directly, so the control has to lie
// on a page. For a control that belongs to no page nothing happens.
void frmBRL_SD_CSP_NEW::toStop(QWidget* control) {
    if (forms::focus::FocusPage* page = forms::focus::pageOf(control))
        forms::focus::focusStop(*page, control);
}

// The boxes form a ring. For a less than full period it runs size, number of classes, fraction and
// back to size; for a full one it runs size, number of classes and back to size. The two 4-8 boxes
// point at each other. A null result means there is no box to go to, as when no period is chosen
// yet.
forms::NumBox* frmBRL_SD_CSP_NEW::successor(forms::NumBox* box) const {
    if (box == txtAVG_CLASS_ENROLL_SIZE) return txt_NO_CLASSES_SIZE;
    // A full second period has no fraction to enter: A-2 goes back to A-1.
    if (box == txt_NO_CLASSES_SIZE) {
        const auto less = chosenLessThanFull();
        if (!less) return nullptr;
        return *less ? txt_FRACTION : txtAVG_CLASS_ENROLL_SIZE;
    }
    if (box == txt_FRACTION) return txtAVG_CLASS_ENROLL_SIZE;
    if (box == txt_NO_PUPILS_ENROLL) return txt_NO_FULLTIME_TEACHERS;
    if (box == txt_NO_FULLTIME_TEACHERS) return txt_NO_PUPILS_ENROLL;
    return nullptr;
}

// Puts the list of tabs in place of the button that opens it. The strip counts its tabs from 1 and
// the list from 0, so with the third tab shown entry 2 is selected. loading_ is up meanwhile to
// mark the selection as made by the program and not by the user.
void frmBRL_SD_CSP_NEW::cmdCombo_Click() {
    vb::Procedure proc(kModule, "cmdCombo_Click");
    proc.step([&] {
        cmdtabcomb->setVisible(true);
        cmdTab->setVisible(true);
        cmdCombo->setVisible(false);
        loading_ = true;
        cmdtabcomb->setListIndex(SSTabGrade->SelectedTab() - 1);
        loading_ = false;
    });
}

// Hands the focus to a control of the shown tab, since the click has just hidden the button that
// had it.
void frmBRL_SD_CSP_NEW::cmdCombo_LostFocus() {
    const auto tab = shownTab();
    if (!tab) return;
    switch (*tab) {
        case ClassSizeTab::GradesKto3: cboGrade->SetFocus(); break;
        case ClassSizeTab::Grades4to8: txt_NO_PUPILS_ENROLL->SetFocus(); break;
        case ClassSizeTab::SmallSchools: lstAvailableSchools->SetFocus(); break;
    }
}

// The reverse of cmdCombo_Click: the list and its button go, the opening button comes back, and
// the layout is done again from the left edge.
void frmBRL_SD_CSP_NEW::cmdTab_Click() {
    vb::Procedure proc(kModule, "cmdTab_Click");
    proc.step([&] {
        cmdtabcomb->setVisible(false);
        cmdTab->setVisible(false);
        cmdCombo->setVisible(true);
        SSTabGrade->setLeft(0);
        ArrangeControls();
    });
}

// The tab is found by its caption, so the list entries have to stay equal to the strip's captions,
// as Form_Load fills them. Captions are asked for counting from 1, the enabled state counting from
// 0, hence i + 1 in one call and i in the other.
void frmBRL_SD_CSP_NEW::cmdtabcomb_Click() {
    vb::Procedure proc(kModule, "cmdtabcomb_Click");
    proc.step([&] {
        const QString chosen = cmdtabcomb->Text();
        for (int i = 0; i < SSTabGrade->TabCount(); ++i) {
            if (SSTabGrade->TabCaption(i + 1) != chosen) continue;
            // A tab closed by an open edit is not opened through the list either.
            if (!SSTabGrade->isTabEnabled(i)) {
                // The list goes back to the tab that is really shown, so that it doesn't name one
                // the user was kept out of. The return leaves the step at once, with no new
                // layout.
                loading_ = true;
                cmdtabcomb->setListIndex(SSTabGrade->SelectedTab() - 1);
                loading_ = false;
                return;
            }
            // Selecting the tab raises the strip's Click, and showTab does the rest: pages, panels
            // and rows.
            SSTabGrade->setSelectedTab(i + 1);
            break;
        }
        ArrangeControls();
    });
}

void frmBRL_SD_CSP_NEW::Form_Resize() {
    vb::Procedure proc(kModule, "Form_Resize");
    proc.step([&] { ArrangeControls(); });
}

// Computes every position from the current form size, so it can be run again at any time. Order
// matters, as later lines read what earlier ones set: picChild copies the place of picParent,
// Picture3 hangs from the top of picGrade4to8, and the two buttons stand at the right end of
// cmdtabcomb. With a Height() of 8400 the button panels get top 7100 and Picture3 gets 5800.
void frmBRL_SD_CSP_NEW::ArrangeControls() {
    if (!picParent) return;
    const int width = ScaleWidth();
    const int height = ScaleHeight();
    // A length the form is too small for is passed over; the other steps still run.
    auto fits = [](int length) { return length >= 0; };
    picParent->Move(-5, 0);
    if (fits(width)) picParent->setWidth(width);
    // A client height of 600 would give -100 here, so all seven heights stay as they were.
    if (fits(height - 700)) {
        for (forms::Control* c : std::initializer_list<forms::Control*>{
                 picParent, picChild, SSTabGrade, Picture1, Picture2, Picture4, Picture5}) {
            c->setHeight(height - 700);
        }
    }
    for (forms::PictureBox* p : {picGradKto3, picGrade4to8, picSmallSchools}) {
        if (fits(Height() - 1300)) p->setTop(Height() - 1300);
        if (fits(width - 100)) p->setWidth(width - 100);
    }
    picChild->Move(picParent->Left(), picParent->Top());
    if (fits(width)) {
        picChild->setWidth(width);
        SSTabGrade->setWidth(width);
    }
    SSTabGrade->setLeft(0);
    if (fits(width - 50)) {
        Picture5->setLeft(width - 50);
        Picture2->setLeft(width - 50);
        Picture3->setWidth(width - 50);
    }
    if (fits(picGrade4to8->Top() - 1300)) Picture3->setTop(picGrade4to8->Top() - 1300);
    if (fits(width - 500)) cmdtabcomb->setWidth(width - 500);
    // Read back from the list and not worked out from width, so the buttons stay at its end even
    // when the new width was passed over. A list 9500 wide puts them at 9485.
    cmdCombo->setLeft(cmdtabcomb->Width() - 15);
    cmdTab->setLeft(cmdtabcomb->Width() - 15);
}

// Turns the strip's count from 1 into the enum, whose values count from 0. Any other selection
// gives no tab, and the callers then do nothing.
std::optional<ClassSizeTab> frmBRL_SD_CSP_NEW::shownTab() const {
    switch (SSTabGrade->SelectedTab()) {
        case 1: return ClassSizeTab::GradesKto3;
        case 2: return ClassSizeTab::Grades4to8;
        case 3: return ClassSizeTab::SmallSchools;
    }
    return std::nullopt;
}

// The answer rests on the order in which Form_Load adds the entries: 0 is Kindergarten, 1 is
// Grades 1-3. With nothing selected the index is -1 and there is no grade.
std::optional<Grade> frmBRL_SD_CSP_NEW::chosenGrade() const {
    if (cboGrade->ListIndex() == 0) return Grade::Kindergarten;
    if (cboGrade->ListIndex() == 1) return Grade::Grades1to3;
    return std::nullopt;
}

// Has three answers: no value while nothing is chosen, false for a full second period and true for
// less than full. Test for a value before reading it, as "no choice" is not the same as "full".
std::optional<bool> frmBRL_SD_CSP_NEW::chosenLessThanFull() const {
    if (cboFullPeriod->ListIndex() < 0) return std::nullopt;
    return cboFullPeriod->ListIndex() == 1;
}

// The work is cut into separate steps, so that a failure in one, say in reading the schools,
// doesn't keep the later ones from closing the wait message and setting up the first tab.
void frmBRL_SD_CSP_NEW::Form_Load() {
    vb::Procedure proc(kModule, "Form_Load");
    proc.step([&] { ShowWaitMsg("Processing data...  Please wait"); });
    proc.step([&] {
        const clsGlobalParam& gp = GParam();
        setCaption(QString::fromStdString(gp.FormDisplayName + " \\ " + gp.FiscalYearText +
                                          " \\ " + gp.PeriodText + " \\ " + gp.CountyName +
                                          " \\ " + gp.DistrictName));
        Move(Left(), Top(), 11000, 8400);
        ArrangeControls();
        // Has to be set before ApplyGradeSpan runs in the last step, which decides from span_ what
        // may be opened.
        span_ = gradeSpanString(gp.GradeEditLow, gp.GradeEditHigh);
        appState().CurrentFormCaption = gp.formname;
    });
    proc.step([&] {
        loading_ = true;
        // One entry for each tab, in strip order with the strip's own captions: the selection by
        // index in cmdCombo_Click and the search by caption in cmdtabcomb_Click both depend on it.
        cmdtabcomb->Clear();
        for (int i = 1; i <= SSTabGrade->TabCount(); ++i) {
            cmdtabcomb->AddItem(SSTabGrade->TabCaption(i));
        }
        loading_ = false;
    });
    proc.step([&] {
        // Everything that needs a loaded row or an open edit starts closed; LoadGradeRecords,
        // cmdAddNew_Click and SetEditMode open it when there is something to work on.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 cmdMoveFirst, cmdMovePrevious, cmdMoveNext, cmdMoveLast, cmdAddNew, cmdDelete,
                 txtFIND, cmdFIND, cmdSave, txtAVG_CLASS_ENROLL_SIZE, txt_NO_CLASSES_SIZE}) {
            w->setEnabled(false);
        }
        forms::entry::DisableControl(*txt_FRACTION);
        Menu("mnuFile_Save")->setEnabled(false);
    });
    proc.step([&] {
        loading_ = true;
        // chosenGrade and chosenLessThanFull read these lists by position, so a new or moved entry
        // has to be followed there.
        cboGrade->Clear();
        cboGrade->AddItem("Kindergarten");
        cboGrade->AddItem("Grades 1-3");
        cboFullPeriod->Clear();
        cboFullPeriod->AddItem("Full Second Period");
        cboFullPeriod->AddItem("Less than Full Second Period");
        loading_ = false;
    });
    proc.step([&] { LoadSmallSchools(); });
    blnDataChanged_ = false;
    proc.step([&] { ShowWaitMsg(""); });
    // The screen opens on the K-3 tab with nothing chosen.
    proc.step([&] {
        for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->setVisible(i == 0);
        picGradKto3->setVisible(true);
        picGrade4to8->setVisible(false);
        picSmallSchools->setVisible(false);
        Menu("mnuFile_Save")->setEnabled(false);
        cmdCancel->setEnabled(false);
        // No period is chosen yet, so on the K-3 tab this finds the tab not open: it empties the
        // boxes, closes the row controls and blanks the counter.
        ApplyGradeSpan();
    });
}

// Runs in two passes when the strip shows another tab. Asked for the 4-8 tab (index 1) while the
// strip stands on 1, it selects 2 and returns; the Click brings it back with the strip already on
// 2, and that pass does the work. Without the return the rows would be loaded twice. The enum
// values double as indexes into pages_, so both have to keep the same order.
void frmBRL_SD_CSP_NEW::showTab(ClassSizeTab tab) {
    const int index = static_cast<int>(tab);
    if (SSTabGrade->SelectedTab() != index + 1) {
        SSTabGrade->setSelectedTab(index + 1);  // raises Click, which comes back here
        return;
    }
    for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->setVisible(static_cast<int>(i) == index);
    picGradKto3->setVisible(tab == ClassSizeTab::GradesKto3);
    picGrade4to8->setVisible(tab == ClassSizeTab::Grades4to8);
    picSmallSchools->setVisible(tab == ClassSizeTab::SmallSchools);
    if (tab == ClassSizeTab::SmallSchools) {
        for (forms::PictureBox* p : {Picture1, Picture2, Picture3}) p->raise();
    }
    forms::MenuItem* save = Menu("mnuFile_Save");
    switch (tab) {
        case ClassSizeTab::GradesKto3:
            // The choices of the last visit come back (and load their rows).
            if (savedGrade_ >= 0 && savedPeriod_ >= 0) {
                loading_ = true;
                cboGrade->setListIndex(savedGrade_);
                cboFullPeriod->setListIndex(savedPeriod_);
                loading_ = false;
            }
            // On this tab Save stays closed until SetEditMode opens it with the first edit.
            save->setEnabled(false);
            if (ApplyGradeSpan()) LoadGradeRecords(false, 0);
            break;
        case ClassSizeTab::Grades4to8: {
            if (SSTabGrade->SelectedTab() == 2 && picGradKto3) {
                // Kept while the 4-8 tab is shown, for the K-3 case above to put back.
                savedGrade_ = cboGrade->ListIndex();
                savedPeriod_ = cboFullPeriod->ListIndex();
            }
            const bool open = ApplyGradeSpan();
            // Unlike on the K-3 tab, Save is open here before any edit whenever the grade span
            // allows the tab; cmdSave2_Click itself turns away empty boxes.
            save->setEnabled(open);
            cmdSave2->setEnabled(open);
            if (open) LoadGradeRecords(false, 0);
            break;
        }
        case ClassSizeTab::SmallSchools: {
            const bool open = ApplyGradeSpan();
            save->setEnabled(open);
            cmdSave3->setEnabled(open);
            break;
        }
    }
}

// Opens or closes the controls of the shown tab by the grade span and tells whether the tab is
// open. Callers load rows only on true. Because it looks at the strip, the strip has to be on the
// right tab before the call.
bool frmBRL_SD_CSP_NEW::ApplyGradeSpan() {
    const auto tab = shownTab();
    if (!tab) return false;
    switch (*tab) {
        case ClassSizeTab::GradesKto3: {
            // Needs a chosen period as well as a grade that the span allows. When open, only Add
            // New is enabled here; the boxes and row buttons are left to LoadGradeRecords, which
            // knows whether there is a row.
            const bool open = chosenLessThanFull().has_value() &&
                              spanOpens(span_, ClassSizeTab::GradesKto3, chosenGrade());
            cmdAddNew->setEnabled(open);
            if (!open) {
                ClearClassBoxes();
                for (QWidget* w : std::initializer_list<QWidget*>{
                         txtAVG_CLASS_ENROLL_SIZE, txt_NO_CLASSES_SIZE, txt_FRACTION, cmdDelete,
                         cmdSave, cmdMoveFirst, cmdMovePrevious, cmdMoveNext, cmdMoveLast,
                         cmdFIND, txtFIND}) {
                    w->setEnabled(false);
                }
                Text2->setText({});
            }
            // Takes away the grey look the fraction box may have from an earlier full period.
            // LoadGradeRecords gives it back when the period calls for it.
            for (forms::NumBox* b : {txtAVG_CLASS_ENROLL_SIZE, txt_NO_CLASSES_SIZE, txt_FRACTION})
                b->setBackColor(forms::syscolor::WindowBackground);
            return open;
        }
        case ClassSizeTab::Grades4to8: {
            const bool open = spanOpens(span_, ClassSizeTab::Grades4to8);
            txt_NO_PUPILS_ENROLL->setEnabled(open);
            txt_NO_FULLTIME_TEACHERS->setEnabled(open);
            txt_NO_PUPILS_ENROLL->setBackColor(forms::syscolor::WindowBackground);
            txt_NO_FULLTIME_TEACHERS->setBackColor(forms::syscolor::WindowBackground);
            // Showing the tab starts without an edit, so there is nothing to cancel.
            cmdCancel2->setEnabled(false);
            // Delete is only ever closed here, not opened: that depends on a stored row, which
            // LoadGradeRecords looks for.
            if (!open) cmdDelete2->setEnabled(false);
            return open;
        }
        case ClassSizeTab::SmallSchools: {
            const bool open = spanOpens(span_, ClassSizeTab::SmallSchools);
            for (QWidget* w : std::initializer_list<QWidget*>{cmdLeft, cmdRight, cmdLeftAll,
                                                              cmdRightAll, cmdSave3,
                                                              lstAvailableSchools,
                                                              lstSelectedSchools}) {
                w->setEnabled(open);
            }
            return open;
        }
    }
    return false;
}

// The fraction starts at 1 for a full second period and at 0 otherwise. Comparing with an optional
// holding false keeps "nothing chosen" apart from "full": an empty optional is not equal to it, so
// the box gets 0.
void frmBRL_SD_CSP_NEW::ClearClassBoxes() {
    txtAVG_CLASS_ENROLL_SIZE->setValue(0.0);
    txt_NO_CLASSES_SIZE->setValue(0.0);
    txt_FRACTION->setValue(chosenLessThanFull() == std::optional<bool>(false) ? 1.0 : 0.0);
}

// Fills rsCSP_ with the rows of the shown tab and, on the K-3 tab, of the chosen grade and period.
// Moving, finding, cancelling, saving and deleting all work on that one recordset and its current
// row, so after any change to the table it has to be loaded again. A position counts from 1; 0, or
// one past the end, is ignored, and a valid one wins over moveLast.
void frmBRL_SD_CSP_NEW::LoadGradeRecords(bool moveLast, long position) {
    const auto tab = shownTab();
    if (!tab || *tab == ClassSizeTab::SmallSchools) return;
    Statement s = leaRows(GParam());
    if (*tab == ClassSizeTab::Grades4to8) {
        // The 4-8 figures are stored as a single row under grade 'F', apart from the class rows.
        s.sql += " and full_period = 0 and grade = 'F'";
    } else {
        const auto grade = chosenGrade();
        const auto less = chosenLessThanFull();
        if (!grade || !less) return;
        // Kindergarten is stored as 'K' and Grades 1-3 as 'O'. The period column runs against its
        // name: full_period is 1 for less than full and 0 for full. Grades 1-3 with a full second
        // period therefore reads grade = 'O' and full_period = 0. cmdSave_Click writes the same
        // codes.
        s.sql += *grade == Grade::Kindergarten ? " and grade = 'K' " : " and grade = 'O' ";
        s.sql += *less ? " and full_period = 1 " : " and full_period = 0 ";
    }
    // The stored key's order, so that a position means the same row after a reload.
    s.sql += " order by AVG_CLASS_ENROLL_SIZE, FRACTION_IN_SESSION, NO_CLASSES_SIZE";
    rsCSP_ = paramquery::readDetached(s);
    const bool any = paramquery::hasRows(rsCSP_);
    if (*tab == ClassSizeTab::Grades4to8) {
        // The 4-8 row borrows two class columns: AVG_CLASS_ENROLL_SIZE holds the pupils and
        // FRACTION_IN_SESSION the full-time teachers. With no row both boxes show 0 and Delete is
        // closed.
        txt_NO_PUPILS_ENROLL->setValue(any ? num(rsCSP_, "AVG_CLASS_ENROLL_SIZE") : 0.0);
        txt_NO_FULLTIME_TEACHERS->setValue(any ? num(rsCSP_, "FRACTION_IN_SESSION") : 0.0);
        cmdDelete2->setEnabled(any);
    } else {
        ClearClassBoxes();
        const bool less = chosenLessThanFull().value_or(false);
        if (!any) {
            txtAVG_CLASS_ENROLL_SIZE->setEnabled(false);
            txt_NO_CLASSES_SIZE->setEnabled(false);
            // Closed in both cases, but with a different look: white for a less than full period,
            // where a fraction can be entered once a row is added, and the disabled look for a
            // full one, where it stays 1.
            if (less) {
                txt_FRACTION->setEnabled(false);
                txt_FRACTION->setBackColor(forms::syscolor::WindowBackground);
            } else {
                forms::entry::DisableControl(*txt_FRACTION);
            }
            txtFIND->setEnabled(false);
            cmdFIND->setEnabled(false);
            Text2->setText(QStringLiteral("0 of 0"));
            for (QWidget* w : std::initializer_list<QWidget*>{cmdDelete, cmdSave, cmdMoveFirst,
                                                              cmdMovePrevious, cmdMoveNext,
                                                              cmdMoveLast}) {
                w->setEnabled(false);
            }
            Menu("mnuFile_Save")->setEnabled(false);
            forms::MsgBox(QString::fromLatin1(kClickAddNew), forms::vbInformation);
        } else {
            // The last row first, then the position, so that a valid position decides.
            if (moveLast) rsCSP_->MoveLast();
            if (position > 0 && position <= rsCSP_->RecordCount())
                rsCSP_->setAbsolutePosition(position);
            // Needs the cursor on its final row, hence after the moves above.
            ShowCurrentRecord();
            txtAVG_CLASS_ENROLL_SIZE->setEnabled(true);
            txt_NO_CLASSES_SIZE->setEnabled(true);
            fractionLook();
            UpdateRecordCounter();
            txtFIND->setEnabled(true);
            cmdFIND->setEnabled(true);
            cmdDelete->setEnabled(true);
        }
        // Open with or without rows: adding is the way out of an empty list.
        cmdAddNew->setEnabled(true);
    }
    // These flags describe work on the rows just replaced, so a fresh load drops them all. Code
    // that still needs one afterwards has to copy it first, as cmdSave_Click does with
    // blnAddMode_.
    blnAddMode_ = blnFindFound_ = blnFindBegun_ = blnDataChanged_ = false;
}

void frmBRL_SD_CSP_NEW::fractionLook() {
    // Open for a less than full second period; closed and grey for a full one, which is 1.
    const auto less = chosenLessThanFull();
    // Without a chosen period the box is left as it stands.
    if (!less) return;
    if (*less) {
        forms::entry::EnableControl(*txt_FRACTION);
    } else {
        forms::entry::DisableControl(*txt_FRACTION);
    }
}

// rsCSP_ has to stand on a row. Callers check for rows first, and the search goes back to a real
// row before calling this.
void frmBRL_SD_CSP_NEW::ShowCurrentRecord() {
    txtAVG_CLASS_ENROLL_SIZE->setValue(num(rsCSP_, "AVG_CLASS_ENROLL_SIZE"));
    txt_NO_CLASSES_SIZE->setValue(num(rsCSP_, "NO_CLASSES_SIZE"));
    txt_FRACTION->setValue(num(rsCSP_, "FRACTION_IN_SESSION"));
}

// Positions count from 1. On row 1 of 3 the counter reads "1 of 3" with First and Previous closed
// and Next and Last open; with a single row all four are closed. The closed buttons are what keeps
// cmdMove from stepping off either end.
void frmBRL_SD_CSP_NEW::UpdateRecordCounter() {
    const long p = rsCSP_->AbsolutePosition();
    const long n = rsCSP_->RecordCount();
    Text2->setText(QStringLiteral("%1 of %2").arg(p).arg(n));
    const bool back = n > 1 && p > 1;
    const bool on = n > 1 && p < n;
    cmdMoveFirst->setEnabled(back);
    cmdMovePrevious->setEnabled(back);
    cmdMoveNext->setEnabled(on);
    cmdMoveLast->setEnabled(on);
}

// The argument picks the move: 0 first, 1 previous, 2 next, anything else last. There is no check
// for the ends here, since UpdateRecordCounter closes the buttons that would pass them.
void frmBRL_SD_CSP_NEW::cmdMove(int how) {
    vb::Procedure proc(kModule, "cmdMove_Click");
    proc.step([&] {
        switch (how) {
            case 0: rsCSP_->MoveFirst(); break;
            case 1: rsCSP_->MovePrevious(); break;
            case 2: rsCSP_->MoveNext(); break;
            default: rsCSP_->MoveLast(); break;
        }
        ShowCurrentRecord();
        UpdateRecordCounter();
        // After a move by hand the next Find starts again from the first row.
        blnFindFound_ = blnFindBegun_ = false;
    });
}

void frmBRL_SD_CSP_NEW::EnableTabs() {
    for (int i = 0; i < SSTabGrade->TabCount(); ++i) SSTabGrade->setTabEnabled(i, true);
}

// Keeps the user on the shown tab while it has changes that are neither saved nor cancelled.
void frmBRL_SD_CSP_NEW::DisableTabOptions() {
    const int shown = SSTabGrade->SelectedTab() - 1;  // Qt's tab index counts from 0
    for (int i = 0; i < SSTabGrade->TabCount(); ++i) SSTabGrade->setTabEnabled(i, i == shown);
}

// Switches everything that leads away from the current edit: tabs, tab list, printing, printer
// setup and notes. Each edit that turns it off has to be matched by a save or cancel that turns it
// on, or the user stays shut in one tab.
void frmBRL_SD_CSP_NEW::setBrowse(bool on) {
    if (on) {
        EnableTabs();
    } else {
        DisableTabOptions();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cmdCombo, cmdTab, cmdtabcomb}) {
        w->setEnabled(on);
    }
    for (const char* m : {"mnuFile_Print", "mnuPrinterSetup", "mnuNote_Add"}) Menu(m)->setEnabled(on);
}

// Opens Save and Cancel and closes every way to another row, grade or period. This also protects
// the save: cmdSave_Click takes the row to replace from the cursor of rsCSP_, so the cursor
// mustn't move while the boxes are being edited.
void frmBRL_SD_CSP_NEW::SetEditMode() {
    cmdSave->setEnabled(true);
    Menu("mnuFile_Save")->setEnabled(true);
    cmdCancel->setEnabled(true);
    setBrowse(false);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAddNew, cmdDelete, cboGrade, cboFullPeriod,
                                                      cmdMoveFirst, cmdMovePrevious, cmdMoveNext,
                                                      cmdMoveLast, txtFIND, cmdFIND}) {
        w->setEnabled(false);
    }
}

// The 4-8 counterpart of SetEditMode. Save needs no opening, as showTab has done that, and there
// are no other rows to close off. Delete waits until the edit is saved or cancelled.
void frmBRL_SD_CSP_NEW::edited4to8() {
    setBrowse(false);
    cmdDelete2->setEnabled(false);
    cmdCancel2->setEnabled(true);
}

void frmBRL_SD_CSP_NEW::cmdAddNew_Click() {
    vb::Procedure proc(kModule, "cmdAddNew_Click");
    proc.step([&] {
        blnAddMode_ = true;
        // Remembered for cmdCancel_Click, with 0 when there was no row to return to. The cursor of
        // rsCSP_ itself isn't moved by adding.
        savedPosition_ = paramquery::hasRows(rsCSP_) ? rsCSP_->AbsolutePosition() : 0;
        Text2->setText(QStringLiteral("New"));
        txtAVG_CLASS_ENROLL_SIZE->setEnabled(true);
        txt_NO_CLASSES_SIZE->setEnabled(true);
        // The boxes have to be open before the focus is sent to one of them at the end.
        // ClearClassBoxes then supplies the fraction of 1 that a full period doesn't let the user
        // enter.
        fractionLook();
        ClearClassBoxes();
        SetEditMode();
        toStop(txtAVG_CLASS_ENROLL_SIZE);
    });
}

// Checks the values, looks for a duplicate among the loaded rows, writes in one transaction, then
// reloads and leaves edit mode. It returns true only when the row was stored; Form_QueryUnload
// relies on that to keep the window open after a refusal.
bool frmBRL_SD_CSP_NEW::cmdSave_Click() {
    vb::Procedure proc(kModule, "cmdSave_Click");
    const auto grade = chosenGrade();
    const auto less = chosenLessThanFull();
    if (!grade || !less) return false;
    const double size = txtAVG_CLASS_ENROLL_SIZE->number();
    const double classes = txt_NO_CLASSES_SIZE->number();
    const double fraction = txt_FRACTION->number();
    // An empty text means the values are accepted; otherwise it is the message for the user.
    const QString refusal = classRowRefusal(size, classes, fraction, *less);
    if (!refusal.isEmpty()) {
        forms::MsgBox(refusal, forms::vbInformation);
        return false;
    }
    // The loaded rows of the grade and period with the same size and fraction.
    bool duplicate = false;
    bool shownMatches = false;
    long shownPosition = 0;
    if (paramquery::hasRows(rsCSP_)) {
        // The place to return to after an update. An added row has none and is searched for by
        // value instead.
        shownPosition = blnAddMode_ ? 0 : rsCSP_->AbsolutePosition();
        // A clone has a cursor of its own, so walking it leaves rsCSP_ on the row being edited,
        // which the code below still needs.
        auto probe = rsCSP_->Clone();
        for (probe->MoveFirst(); !probe->IsEOF(); probe->MoveNext()) {
            if (num(probe, "AVG_CLASS_ENROLL_SIZE") == size &&
                num(probe, "FRACTION_IN_SESSION") == fraction) {
                duplicate = true;
            }
        }
        if (!blnAddMode_) {
            // In an update the loop also meets the shown row itself, so a match alone doesn't
            // prove a second row. Take a shown row with size 22, fraction 1 and 3 classes.
            // Changing it to 4 classes matches only in size and fraction, so it may be saved.
            // Changing its size to 25 when another row has 25 and 1 is refused, and so is a save
            // with all three values as they were.
            shownMatches = num(rsCSP_, "AVG_CLASS_ENROLL_SIZE") == size &&
                           num(rsCSP_, "FRACTION_IN_SESSION") == fraction &&
                           num(rsCSP_, "NO_CLASSES_SIZE") != classes;
        }
    }
    if (duplicate && (blnAddMode_ || !shownMatches)) {
        forms::MsgBox(QString::fromLatin1(blnAddMode_ ? "Record already exists. Cannot save"
                                                      : "Record already exists. Cannot update"),
                      forms::vbInformation);
        return false;
    }
    bool stored = false;
    proc.step([&] {
        const clsGlobalParam& gp = GParam();
        // In the order of the column list of the insert below; the two have to be changed
        // together.
        const vb::VariantArray values{
            vb::Variant::Long(gp.ReportYear), vb::Variant::Long(gp.ReportPeriod),
            vb::Variant::Long(gp.CountyID),   vb::Variant::Long(gp.DistrictID),
            vb::Variant::Long(gp.SchoolId),   vb::Variant(*grade == Grade::Kindergarten ? "K" : "O"),
            vb::Variant::Integer(*less ? 1 : 0), vb::Variant(size),
            vb::Variant(classes),             vb::Variant(fraction)};
        // Delete and insert share one transaction and are committed together, so an update can't
        // end with the old row gone and no new one. stored is set after the commit, and a failure
        // on the way leaves it false.
        ado::Transaction tx(adoUtils().Conn());
        if (!blnAddMode_ && paramquery::hasRows(rsCSP_)) {
            // The shown row is replaced by its new values.
            Statement del = leaRows(gp);
            // Turns "select * from ..." into "delete from ..." and keeps the key conditions.
            del.sql.replace(0, std::string("select *").size(), "delete");
            // The old row is named by the values in rsCSP_, not by the boxes, which already hold
            // the new ones. Grade, period, size and fraction together pick it out among the rows
            // of the key.
            del.append(" and grade = ? and full_period = ? and AVG_CLASS_ENROLL_SIZE = ? and "
                       "FRACTION_IN_SESSION = ?",
                       {rsCSP_->Value("GRADE"), rsCSP_->Value("FULL_PERIOD"),
                        rsCSP_->Value("AVG_CLASS_ENROLL_SIZE"),
                        rsCSP_->Value("FRACTION_IN_SESSION")});
            paramquery::execute(del);
        }
        paramquery::execute(
            "insert into BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, "
            "FRACTION_IN_SESSION) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            values);
        tx.commit();
        stored = true;
    });
    // Edit mode stays on, with the user's values still in the boxes for another try or a cancel.
    if (!stored) return false;
    // Copied because LoadGradeRecords clears blnAddMode_.
    const bool added = blnAddMode_;
    proc.step([&] {
        if (added) {
            // The new row is found again by its values.
            LoadGradeRecords(false, 0);
            for (rsCSP_->MoveFirst(); !rsCSP_->IsEOF(); rsCSP_->MoveNext()) {
                if (num(rsCSP_, "AVG_CLASS_ENROLL_SIZE") == size &&
                    num(rsCSP_, "FRACTION_IN_SESSION") == fraction)
                    break;
            }
            // The search compares exact numbers. Should the stored value come back slightly
            // different, it runs to the end, and the last row is shown so that there is a current
            // row for the two calls below.
            if (rsCSP_->IsEOF()) rsCSP_->MoveLast();
            ShowCurrentRecord();
            UpdateRecordCounter();
        } else {
            LoadGradeRecords(false, shownPosition);
        }
    });
    // Undoes SetEditMode. The row buttons, Find and Add New aren't listed because the reload has
    // already set them.
    cmdCancel->setEnabled(false);
    cmdSave->setEnabled(false);
    Menu("mnuFile_Save")->setEnabled(false);
    setBrowse(true);
    cboGrade->setEnabled(true);
    cboFullPeriod->setEnabled(true);
    proc.step([&] { statusAfterSave(); });
    blnFindBegun_ = false;
    toStop(cmdAddNew);
    // Only noted here; Form_Unload acts on it once, however many saves came before.
    if (context_.correctionMode) statusFlags().PYCorrectionPending = true;
    return true;
}

// Stores the one 4-8 row and, like cmdSave_Click, returns true only when that worked. Both figures
// are required: 0 in either box, which is also what an empty tab shows, is refused.
bool frmBRL_SD_CSP_NEW::cmdSave2_Click() {
    vb::Procedure proc(kModule, "cmdSave2_Click");
    const double pupils = txt_NO_PUPILS_ENROLL->number();
    const double teachers = txt_NO_FULLTIME_TEACHERS->number();
    if (pupils == 0 || teachers == 0) {
        forms::MsgBox(QStringLiteral("Invalid data. Cannot save"), forms::vbInformation);
        return false;
    }
    bool stored = false;
    proc.step([&] {
        const clsGlobalParam& gp = GParam();
        ado::Transaction tx(adoUtils().Conn());
        // Any earlier 4-8 row is removed and a new one written, so first save and update take the
        // same path. On a first save the delete finds nothing. One transaction covers both.
        Statement del = leaRows(gp);
        del.sql.replace(0, std::string("select *").size(), "delete");
        del.sql += " and grade = 'F'";
        paramquery::execute(del);
        // Seven values fill the seven marks: the five key values, then pupils and teachers. For
        // 500 pupils and 20 teachers the row gets 500 as AVG_CLASS_ENROLL_SIZE, 0 as
        // NO_CLASSES_SIZE and 20 as FRACTION_IN_SESSION, which is how LoadGradeRecords reads them
        // back.
        paramquery::execute(
            "insert into BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, "
            "FRACTION_IN_SESSION) values (?, ?, ?, ?, ?, 'F', 0, ?, 0, ?)",
            {vb::Variant::Long(gp.ReportYear), vb::Variant::Long(gp.ReportPeriod),
             vb::Variant::Long(gp.CountyID), vb::Variant::Long(gp.DistrictID),
             vb::Variant::Long(gp.SchoolId), vb::Variant(pupils), vb::Variant(teachers)});
        tx.commit();
        stored = true;
    });
    if (!stored) return false;
    // Also opens Delete again and gives cmdCancel2_Click the new values to return to.
    proc.step([&] { LoadGradeRecords(false, 0); });
    setBrowse(true);
    cmdCancel2->setEnabled(false);
    blnDataChanged_ = false;
    proc.step([&] { statusAfterSave(); });
    if (context_.correctionMode) statusFlags().PYCorrectionPending = true;
    return true;
}

// Both dates get the very same moment, as the second is copied and not read from the clock again.
// The error and warning counts go to 0, and everything is set before OnFormClose is handed the
// parameters.
void frmBRL_SD_CSP_NEW::statusAfterSave() {
    clsGlobalParam& gp = GParam();
    gp.LastModifiedDate = vb::Now();
    gp.EditCheckDate = gp.LastModifiedDate;
    gp.NumError = 0;
    gp.NumWarning = 0;
    OnFormClose(gp);
}

void frmBRL_SD_CSP_NEW::cmdSave3_Click() {
    // The lists are read again whatever the save returned, so the tab shows what is stored even
    // after a refusal.
    SaveSmallSchools();
    LoadSmallSchools();
    GParam().NumError = 0;
    GParam().NumWarning = 0;
}

void frmBRL_SD_CSP_NEW::mnuFile_Save_Click() {
    const auto tab = shownTab();
    if (!tab) return;
    // The results can be dropped here, since the saves tell the user about a refusal themselves.
    // The menu saves the schools without reading the lists again.
    if (*tab == ClassSizeTab::GradesKto3) cmdSave_Click();
    if (*tab == ClassSizeTab::Grades4to8) cmdSave2_Click();
    if (*tab == ClassSizeTab::SmallSchools) SaveSmallSchools();
}

// Serves both a cancelled Add New and a cancelled change. Nothing is read from the database: the
// values come back from the current row of rsCSP_, which the edit hasn't touched.
void frmBRL_SD_CSP_NEW::cmdCancel_Click() {
    vb::Procedure proc(kModule, "cmdCancel_Click");
    proc.step([&] {
        ClearClassBoxes();
        if (paramquery::hasRows(rsCSP_)) {
            // Returns to the row that was shown when Add New was clicked. When a change has been
            // noted the cursor is left alone, as it still stands on the row that was shown.
            if (!blnDataChanged_ && savedPosition_ > 0) rsCSP_->setAbsolutePosition(savedPosition_);
            ShowCurrentRecord();
            txtAVG_CLASS_ENROLL_SIZE->setEnabled(true);
            txt_NO_CLASSES_SIZE->setEnabled(true);
            fractionLook();
            UpdateRecordCounter();
            cmdDelete->setEnabled(true);
            txtFIND->setEnabled(true);
            cmdFIND->setEnabled(true);
        } else {
            // Cancelling the first row of an empty list leads back to the same state as a load
            // without rows.
            txtAVG_CLASS_ENROLL_SIZE->setEnabled(false);
            txt_NO_CLASSES_SIZE->setEnabled(false);
            forms::entry::DisableControl(*txt_FRACTION);
            txtFIND->setEnabled(false);
            cmdFIND->setEnabled(false);
            Text2->setText(QStringLiteral("0 of 0"));
            forms::MsgBox(QString::fromLatin1(kClickAddNew), forms::vbInformation);
        }
        cmdSave->setEnabled(false);
        Menu("mnuFile_Save")->setEnabled(false);
        blnAddMode_ = blnDataChanged_ = blnFindBegun_ = false;
        // From here on the steps SetEditMode took are undone; the move buttons were already set by
        // UpdateRecordCounter, if there is a row.
        setBrowse(true);
        cmdAddNew->setEnabled(true);
        cboGrade->setEnabled(true);
        cboFullPeriod->setEnabled(true);
        cmdCancel->setEnabled(false);
    });
}

// Brings back the figures from the loaded row without a new query, or zeros when nothing is
// stored. Delete opens again only if there is a row to delete.
void frmBRL_SD_CSP_NEW::cmdCancel2_Click() {
    blnDataChanged_ = false;
    setBrowse(true);
    cmdCancel2->setEnabled(false);
    const bool any = paramquery::hasRows(rsCSP_);
    txt_NO_PUPILS_ENROLL->setValue(any ? num(rsCSP_, "AVG_CLASS_ENROLL_SIZE") : 0.0);
    txt_NO_FULLTIME_TEACHERS->setValue(any ? num(rsCSP_, "FRACTION_IN_SESSION") : 0.0);
    cmdDelete2->setEnabled(any);
}

void frmBRL_SD_CSP_NEW::cmdCancel3_Click() {
    vb::Procedure proc(kModule, "cmdCancel3_Click");
    // Reading the lists again undoes the moves, and LoadSmallSchools also closes Cancel and opens
    // the tabs.
    proc.step([&] { LoadSmallSchools(); });
}

void frmBRL_SD_CSP_NEW::cmdDelete_Click() {
    deleteShownRow(false);
}

// Works for both tabs, because rsCSP_ always holds the rows of the one that was loaded. The flag
// changes just the name used for reporting and where the focus goes afterwards. Whether the
// excluded schools go too is found out first, as the question to the user depends on it.
void frmBRL_SD_CSP_NEW::deleteShownRow(bool grades4to8) {
    vb::Procedure proc(kModule, grades4to8 ? "cmdDelete2_Click" : "cmdDelete_Click");
    if (!paramquery::hasRows(rsCSP_)) return;
    bool withSchools = false;
    // A count that cannot be read has been reported: nothing is deleted.
    if (!proc.step([&] { withSchools = deleteTakesExcludedSchools(GParam()); })) return;
    const QString question =
        withSchools ? QStringLiteral("This will delete the excluded necessary schools.\r"
                                     "Do you really want to delete?")
                    : QStringLiteral("Do you really want to delete?");
    if (forms::MsgBox(question, forms::vbQuestion | forms::vbYesNo, QStringLiteral("Delete?")) !=
        forms::vbYes) {
        return;
    }
    bool deleted = false;
    proc.step([&] {
        const clsGlobalParam& gp = GParam();
        ado::Transaction tx(adoUtils().Conn());
        if (withSchools) {
            // The key here stops at the district, so the 'S' rows of all its schools are deleted,
            // while leaRows uses the key of the screen's own record.
            Statement s = RecordKey::of(gp, key::Year | key::Period | key::County | key::District)
                              .where("delete from BRL_SD_CSP_NEW");
            s.sql += " and GRADE = 'S'";
            paramquery::execute(s);
        }
        Statement del = leaRows(gp);
        del.sql.replace(0, std::string("select *").size(), "delete");
        // The same four values that cmdSave_Click uses to name a stored row, taken from the
        // current row.
        del.append(" and grade = ? and full_period = ? and AVG_CLASS_ENROLL_SIZE = ? and "
                   "FRACTION_IN_SESSION = ?",
                   {rsCSP_->Value("GRADE"), rsCSP_->Value("FULL_PERIOD"),
                    rsCSP_->Value("AVG_CLASS_ENROLL_SIZE"), rsCSP_->Value("FRACTION_IN_SESSION")});
        paramquery::execute(del);
        tx.commit();
        deleted = true;
    });
    if (!deleted) return;
    // The school lists are out of date only when their rows were deleted as well.
    if (withSchools) proc.step([&] { LoadSmallSchools(); });
    proc.step([&] { LoadGradeRecords(false, 0); });
    // Dates the change like statusAfterSave does, but leaves the error and warning counts as they
    // are.
    proc.step([&] {
        clsGlobalParam& gp = GParam();
        gp.LastModifiedDate = vb::Now();
        gp.EditCheckDate = gp.LastModifiedDate;
        OnFormClose(gp);
    });
    if (!grades4to8) toStop(cmdAddNew);
}

// Each click goes on to the next row with the wanted size. With sizes 20, 22, 22 and 25 and 22
// typed in, the first click stops at row 2 and the second at row 3. The third runs off the end,
// reports the search as completed and stays on row 3, and a fourth starts again from the top.
void frmBRL_SD_CSP_NEW::cmdFIND_Click() {
    vb::Procedure proc(kModule, "cmdFIND_Click");
    proc.step([&] {
        if (!paramquery::hasRows(rsCSP_)) return;
        // Taken before any move, so a search without a result can return to the row the user was
        // on.
        const long remembered = rsCSP_->AbsolutePosition();
        if (blnFindBegun_) {
            rsCSP_->MoveNext();
        } else {
            rsCSP_->MoveFirst();
            blnFindBegun_ = true;
        }
        // A changed search text starts from the first row again. This has to come after the step
        // above, whose MoveNext it overrides.
        if (blnFindChanged_) {
            rsCSP_->MoveFirst();
            blnFindChanged_ = false;
        }
        const std::string findText = txtFIND->Text().toStdString();
        // Val reads the number at the start of the text, so an empty box or plain words search for
        // 0, which also matches a null size.
        const double wanted = vb::Val(std::string_view(findText));
        while (!rsCSP_->IsEOF() && num(rsCSP_, "AVG_CLASS_ENROLL_SIZE") != wanted) rsCSP_->MoveNext();
        if (!rsCSP_->IsEOF()) {
            blnFindFound_ = true;
        } else {
            forms::MsgBox(QString::fromLatin1(blnFindFound_
                                                  ? "Average Class Enrollment Size search completed"
                                                  : "Average Class Enrollment Size was not found"),
                          forms::vbInformation);
            // Past the end there is no current row, and ShowCurrentRecord below needs one.
            rsCSP_->setAbsolutePosition(remembered);
            blnFindFound_ = blnFindBegun_ = false;
        }
        ShowCurrentRecord();
        UpdateRecordCounter();
    });
}

void frmBRL_SD_CSP_NEW::LoadSmallSchools() {
    // Both lists are read before either box is cleared, so a failed read leaves what was on the
    // screen.
    const SchoolLists lists = loadSchoolLists(GParam());
    lstAvailableSchools->Clear();
    for (const SchoolEntry& e : lists.available) {
        lstAvailableSchools->AddItem(e.text());
        // NewIndex is the place the entry just added has taken, so the id lands on the right line
        // whatever the order of the list. SaveSmallSchools reads the ids back from here, not from
        // the text.
        lstAvailableSchools->setItemData(lstAvailableSchools->NewIndex(), e.id);
    }
    lstSelectedSchools->Clear();
    for (const SchoolEntry& e : lists.excluded) {
        lstSelectedSchools->AddItem(e.text());
        lstSelectedSchools->setItemData(lstSelectedSchools->NewIndex(), e.id);
    }
    // The boxes now show what is stored, so there is no edit left to cancel or to hold the tabs
    // for.
    cmdCancel3->setEnabled(false);
    blnDataChanged_ = false;
    EnableTabs();
}

// Moves entries between the boxes only; nothing is written until SaveSmallSchools. right means
// from available to excluded.
void frmBRL_SD_CSP_NEW::MoveSchools(bool right, bool all) {
    forms::ListBox* from = right ? lstAvailableSchools : lstSelectedSchools;
    forms::ListBox* to = right ? lstSelectedSchools : lstAvailableSchools;
    // Nothing to move means no edit, so the tabs stay open and no question comes up at closing.
    if (all ? from->ListCount() == 0 : from->SelCount() == 0) return;
    // Only the strip is closed here, not the tab list beside it; cmdtabcomb_Click looks at the
    // same enabled state and so honours it.
    DisableTabOptions();
    cmdCancel3->setEnabled(true);
    blnDataChanged_ = true;
    // Copies the entry with its id and leaves the source alone; each caller below removes it in
    // its own way.
    auto move = [&](int i) {
        to->AddItem(from->List(i));
        to->setItemData(to->NewIndex(), from->ItemData(i));
    };
    if (all) {
        for (int i = 0; i < from->ListCount(); ++i) move(i);
        // Cleared after the loop, as removing entries during an upward walk would shift the ones
        // still to come.
        from->Clear();
        return;
    }
    // From the last selected entry to the first: entries moved together arrive reversed.
    for (int i = from->ListCount() - 1; i >= 0; --i) {
        if (!from->Selected(i)) continue;
        move(i);
        // Going downwards keeps the remaining indexes valid. With entries 1 and 3 selected, 3 is
        // removed first and 1 is still in its place; the other way round, removing 1 would turn 3
        // into 2.
        from->RemoveItem(i);
    }
}

// Returns false when the save failed or was refused, which keeps the window open at closing.
// Having nothing to save counts as success.
bool frmBRL_SD_CSP_NEW::SaveSmallSchools() {
    vb::Procedure proc(kModule, "SaveSmallSchools");
    std::vector<int32_t> ids;
    for (int i = 0; i < lstSelectedSchools->ListCount(); ++i)
        ids.push_back(static_cast<int32_t>(lstSelectedSchools->ItemData(i)));
    // True only when there are no schools in either box. No excluded school with 12 available
    // gives false: that is a choice of none, not a lack of schools.
    const bool empty = ids.empty() && lstAvailableSchools->ListCount() == 0;
    ExcludedSave result = ExcludedSave::Refused;
    if (!proc.step([&] { result = saveExcludedSchools(GParam(), ids, empty); })) return false;
    if (result == ExcludedSave::Refused) {
        forms::MsgBox(QStringLiteral("Records not saved for Class Size Penalties.\r\n"
                                     "Cannot perform this operation now"),
                      forms::vbInformation);
        // Puts all excluded entries back among the available ones. MoveSchools treats this as an
        // edit, so the tabs are opened and the flag is cleared after it, not before.
        MoveSchools(false, true);
        EnableTabs();
        blnDataChanged_ = false;
        return false;
    }
    forms::MsgBox(QString::fromLatin1(result == ExcludedSave::NothingToSave ? "No record(s) to save"
                                                                            : "Record(s) saved"),
                  forms::vbInformation);
    blnDataChanged_ = false;
    cmdCancel3->setEnabled(false);
    EnableTabs();
    clsGlobalParam& gp = GParam();
    // The dates and counts wait in the shared parameters until Form_Unload passes them to
    // OnFormClose.
    gp.LastModifiedDate = vb::Now();
    gp.EditCheckDate = gp.LastModifiedDate;
    gp.NumError = gp.NumWarning = 0;
    if (context_.correctionMode) statusFlags().PYCorrectionPending = true;
    return true;
}

void frmBRL_SD_CSP_NEW::mnuFile_Print_Click() {
    vb::Procedure proc(kModule, "mnuFile_Print_Click");
    proc.step([&] {
        // Asks the table and not rsCSP_, which holds just one grade and period: the report may
        // have rows even when the shown list is empty.
        if (!paramquery::hasRows(paramquery::query(leaRows(GParam())))) {
            forms::MsgBox(QStringLiteral("No records to print"), forms::vbInformation);
            return;
        }
        printScreenReport(GParam(), "BRL_SD_CSP_NEW", false);
    });
}

void frmBRL_SD_CSP_NEW::mnuHelp_Help_Click() {
    const auto tab = shownTab();
    if (!tab) return;
    // Indexed by the enum value, so the order has to be K-3, 4-8, small schools.
    const int32_t contexts[] = {53, 54, 118};
    ShowHelpContext(1, contexts[static_cast<int>(*tab)]);
}

void frmBRL_SD_CSP_NEW::mnuNote_Add_Click() {
    vb::Procedure proc(kModule, "mnuNote_Add_Click");
    proc.step([&] { ShowFormNote(GParam()); });
}

void frmBRL_SD_CSP_NEW::Form_QueryUnload(int& Cancel, int /*UnloadMode*/) {
    // Without changes the window closes with no question.
    if (!blnDataChanged_) return;
    const auto tab = shownTab();
    if (!tab) return;
    // Cancel keeps the screen open with the edits; so does a save that was refused.
    const int answer =
        forms::MsgBox(QStringLiteral("Do you want to save the data?"),
                      forms::vbQuestion | forms::vbYesNoCancel, QStringLiteral("Save Data?"));
    if (answer == forms::vbCancel) {
        Cancel = 1;
        return;
    }
    // The edits are given up; clearing the flag keeps the question from coming up again.
    if (answer != forms::vbYes) {
        blnDataChanged_ = false;
        return;
    }
    bool saved = false;
    // Only the shown tab can have changes, since an edit closes the other tabs, so one save is
    // enough.
    switch (*tab) {
        case ClassSizeTab::GradesKto3: saved = cmdSave_Click(); break;
        case ClassSizeTab::Grades4to8: saved = cmdSave2_Click(); break;
        case ClassSizeTab::SmallSchools: saved = SaveSmallSchools(); break;
    }
    if (!saved) {
        Cancel = 1;
        return;
    }
    blnDataChanged_ = false;
}

void frmBRL_SD_CSP_NEW::Form_Unload(int& /*Cancel*/) {
    vb::Procedure proc(kModule, "Form_Unload");
    clsGlobalParam& gp = GParam();
    long count = 0;
    proc.step([&] {
        // Counts the rows of the whole district under every grade code, the excluded schools
        // included.
        Statement s = RecordKey::of(gp, key::Year | key::Period | key::County | key::District)
                          .where("select count(*) as N from BRL_SD_CSP_NEW");
        auto rs = paramquery::query(s);
        count = paramquery::hasRows(rs) ? vb::CLng(rs->Value("N")) : 0;
    });
    proc.step([&] {
        if (statusFlags().PYCorrectionPending) {
            UpdatePYCorrectionStatus(static_cast<int16_t>(count), gp.ReportYear, gp.ReportPeriod,
                                     gp.CountyID, gp.DistrictID, 0,
                                     static_cast<int16_t>(gp.FormNo), true, true, true);
        }
    });
    // Outside the step, so it is cleared even when the update fails and isn't carried into the
    // next screen.
    statusFlags().PYCorrectionPending = false;
    proc.step([&] { OnFormClose(gp); });
    proc.step([&] {
        // With no records counted for the form, its status is handled as that of a deleted one,
        // after OnFormClose has run on the same parameters.
        if (gp.NumRecord == 0) ValidateDeleteFormStatus(gp);
    });
}

void OpenBRL_SD_CSP_NEW(ScreenContext context, QWidget* owner) {
    auto* screen = new frmBRL_SD_CSP_NEW(std::move(context), owner);
    // Nobody else keeps the pointer, so the window has to delete itself when it unloads. This is
    // set before Show, because a modal Show comes back only after the window has closed.
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
