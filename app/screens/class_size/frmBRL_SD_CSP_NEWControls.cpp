// The class size penalties window's menus and controls (frmBRL_SD_CSP_NEW.h): the frame of tabs,
// pages and button panels, then every control of the three tabs from one table, in the order the
// window makes them. The screen's steps are in frmBRL_SD_CSP_NEW.cpp.
#include <QKeySequence>
#include <functional>
#include <variant>

#include "app/data/WindowUtilities.h"
#include "app/screens/class_size/TabFocusPage.h"
#include "app/screens/class_size/frmBRL_SD_CSP_NEW.h"
#include "app/screens/common/RecordNavigator.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Containers.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/Menu.h"
#include "forms/NumBox.h"
#include "forms/TabStrip.h"
#include "forms/TextBox.h"
#include "vb/Procedure.h"

namespace app {

namespace {

// The module half of the procedure names that wireBox builds: it is handed to vb::Procedure beside
// the box's name and event, such as "txt_FRACTION_KeyPress".
constexpr const char* kModule = "frmBRL_SD_CSP_NEW";
// In the same order as pages_ in buildControls, so that a tab and its body share an index. Keep
// the two in step when a tab is added or moved.
constexpr const char* kTabs[] = {"Grades K-3", "Grades 4-8", "Small Schools"};

// Where a control lies: a tab's body or its button panel.
enum class On { Kto3, Kto3Panel, G4to8, G4to8Panel, Schools, SchoolsPanel };

// Joins several lambdas into one visitor for std::visit. The using line puts their call operators
// into one overload set, and the type of the held variant member then picks the lambda. With no
// deduction guide here, Overloaded{...} relies on C++20 deducing the arguments of an aggregate.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

}  // namespace

// Builds the menus from one table, top to bottom. An item finds its menu by name among those
// already made, so a menu's row must stand before the rows that name it as parent.
void frmBRL_SD_CSP_NEW::buildMenus() {
    // One menu entry. A null parent makes a top-level menu, an empty key gives no shortcut and an
    // empty action leaves the item's Click unconnected.
    struct Item {
        const char* parent;
        const char* name;
        const char* caption;
        const char* key;
        std::function<void()> action;
        bool visible;
    };
    const Item items[] = {
        {nullptr, "mnuFile", "&File", "", {}, true},
        {"mnuFile", "mnuFile_Save", "&Save", "Ctrl+S", [this] { mnuFile_Save_Click(); }, true},
        {"mnuFile", "mnuFile_SaveAndCheck", "Chec&k/Save", "Ctrl+K", {}, true},
        {"mnuFile", "mnuSep0", "-", "", {}, false},
        {"mnuFile", "mnuFile_ImportAscii", "&Import ASCII", "Ctrl+I", {}, false},
        {"mnuFile", "mnuFile_ExportAscii", "Expor&t ASCII", "Ctrl+T", {}, false},
        {"mnuFile", "mnuSep1", "-", "", {}, true},
        {"mnuFile", "mnuFile_Print", "&Print", "Ctrl+P", [this] { mnuFile_Print_Click(); }, true},
        {"mnuFile", "mnuPrinterSetup", "Printer Set&up", "Ctrl+U", [] { ShowPrinterSetup(); },
         true},
        {"mnuFile", "mnuSep2", "-", "", {}, true},
        {"mnuFile", "mnuFile_Close", "Clos&e", "Ctrl+E", [this] { Unload(); }, true},
        {nullptr, "mnuNote", "&Note", "", {}, true},
        {"mnuNote", "mnuNote_Add", "Add &Note", "Ctrl+N", [this] { mnuNote_Add_Click(); }, true},
        {nullptr, "mnuHelp", "&Help", "", {}, true},
        {"mnuHelp", "mnuHelp_Help", "&Help", "F1", [this] { mnuHelp_Help_Click(); }, true},
    };
    forms::MenuBar* bar = Menus();
    for (const Item& i : items) {
        // For "mnuFile_Save" the parent is "mnuFile", made by the first row, so Menu() finds it.
        // "mnuFile" itself has no parent and goes on the bar.
        forms::MenuItem* item =
            i.parent ? Menu(i.parent)->AddItem(i.name, i.caption) : bar->AddMenu(i.name, i.caption);
        // Tests the first character and not the pointer, so a row without a shortcut must give ""
        // and never nullptr.
        if (*i.key) item->action()->setShortcut(QKeySequence(QString::fromLatin1(i.key)));
        item->setVisible(i.visible);
        // The connection keeps its own copy of the action, so it still works after the local table
        // is gone.
        if (i.action) QObject::connect(item, &forms::MenuItem::Click, this, i.action);
    }
    // The screen has no edit check.
    Menu("mnuFile_SaveAndCheck")->setEnabled(false);
}

// Works from the outside in, and the order matters. The pages must exist before the panels, which
// take their page as an argument; both must exist before the table, whose rows use them as
// parents; and the table must have filled the control members before the tab stops list them.
void frmBRL_SD_CSP_NEW::buildControls() {
    QWidget* area = client();
    // Takes the member by reference, so one call makes the box and stores it. The box is returned
    // so that the caller can chain its Move.
    auto picture = [](QWidget* parent, forms::PictureBox*& p, const char* name) {
        p = new forms::PictureBox(parent);
        p->setName(name);
        p->setBorderStyle(0);
        return p;
    };
    // The frame: the tab strip with the pages of the three tabs over it, the tab list and its
    // view buttons at the strip's right end, and the strips that edge the tab's body.
    picture(area, picParent, "picParent")->Move(-5, 0, 10800, 7000);
    picture(picParent, picChild, "picChild")->Move(-5, 0, 10800, 7000);
    // Made before its siblings the pages, edge strips and view buttons: Qt stacks a later child
    // above an earlier one, so these lie over the strip and stay visible.
    SSTabGrade = new forms::TabStrip(picChild);
    SSTabGrade->setName("SSTabGrade");
    SSTabGrade->setExpanding(false);  // the view button stays clear of the last caption
    for (const char* caption : kTabs) SSTabGrade->AddTab(QString::fromLatin1(caption));
    SSTabGrade->Move(0, 0, 10800, 7000);
    // Each tab's body is a page of the focus policy together with its button panel below.
    auto page = [&](TabFocusPage*& p, const char* name) {
        p = new TabFocusPage(picChild);
        p->setName(name);
        p->setBorderStyle(0);
        p->Move(60, 420, 10680, 5300);
    };
    // Held as TabFocusPage because setStops and setWayOut are called on them below, while pages_
    // keeps them only as picture boxes.
    TabFocusPage *pageKto3 = nullptr, *page4to8 = nullptr, *pageSchools = nullptr;
    page(pageKto3, "pagGradKto3");
    page(page4to8, "pagGrade4to8");
    page(pageSchools, "pagSmallSchools");
    pages_ = {pageKto3, page4to8, pageSchools};
    // Picture1 and Picture4 share the left edge, Picture2 and Picture5 the right one. Picture3 is
    // the thin line under the body: the pages end at 420 + 5300 = 5720 and it starts at 5800.
    picture(picChild, Picture1, "Picture1")->Move(0, 360, 45, 7000);
    picture(picChild, Picture4, "Picture4")->Move(0, 360, 45, 7000);
    picture(picChild, Picture2, "Picture2")->Move(10750, 360, 45, 7000);
    picture(picChild, Picture5, "Picture5")->Move(10750, 360, 45, 7000);
    picture(picChild, Picture3, "Picture3")->Move(0, 5800, 10750, 30);
    cmdtabcomb = new forms::ComboBox(picChild);
    cmdtabcomb->setName("cmdtabcomb");
    cmdtabcomb->setStyle(forms::ComboBase::DropdownList);
    cmdtabcomb->Move(0, 0, 10300, 315);
    // The window starts in the tab view: this list and cmdTab are hidden, and cmdCombo is the one
    // view button that shows.
    cmdtabcomb->setVisible(false);
    // Both view buttons get the same place, so only one of them should be visible at a time.
    auto viewButton = [this](forms::CommandButton*& b, const char* name, const char* caption,
                             const char* tip) {
        b = new forms::CommandButton(picChild);
        b->setName(name);
        b->setCaption(QString::fromLatin1(caption));
        b->setToolTipText(QString::fromLatin1(tip));
        b->Move(10285, 0, 480, 315);
    };
    viewButton(cmdCombo, "cmdCombo", "...", "Choose the grades from a list");
    viewButton(cmdTab, "cmdTab", "<>", "Choose the grades by their tabs");
    cmdTab->setVisible(false);
    QObject::connect(cmdCombo, &forms::CommandButton::Click, this, [this] { cmdCombo_Click(); });
    QObject::connect(cmdCombo, &forms::CommandButton::LostFocus, this,
                     [this] { cmdCombo_LostFocus(); });
    QObject::connect(cmdTab, &forms::CommandButton::Click, this, [this] { cmdTab_Click(); });
    // A Click that arrives while loading_ is set comes from the program filling or setting the
    // list, not from a choice by the user, and must not switch the tab.
    QObject::connect(cmdtabcomb, &forms::ComboBox::Click, this, [this] {
        if (!loading_) cmdtabcomb_Click();
    });

    // The button panels lie in one place below the tab's body.
    // Painted in their own colour: they lie over the tab strip's lower edge.
    auto panel = [&](forms::PictureBox*& p, TabFocusPage& body, const char* name) {
        // The panel is built with its page, which joins the two into one round of tab stops, but
        // its parent is the client area. Its position is therefore measured from there and not
        // from picChild. The three panels share one rectangle, so only the shown tab's panel
        // should be visible.
        p = new TabFocusPage(area, body);
        p->setName(name);
        p->setBorderStyle(0);
        p->Move(0, 7100, 10700, 1000);
        p->setBackColor(forms::syscolor::ButtonFace);
    };
    panel(picGradKto3, *pageKto3, "picGradKto3");
    panel(picGrade4to8, *page4to8, "picGrade4to8");
    panel(picSmallSchools, *pageSchools, "picSmallSchools");

    // The tabs' controls. A row without a member is a label; `text` is a label's or a button's
    // caption and a figure box's format; `digits` a box's whole digits; `event` the control's own
    // event (a button's or a list of choices' Click, a list's double click, the find box's
    // change).
    using Self = frmBRL_SD_CSP_NEW;
    using Member = std::variant<std::monostate, forms::NumBox * Self::*, forms::ComboBox * Self::*,
                                forms::CommandButton * Self::*, forms::TextBox * Self::*,
                                forms::ListBox * Self::*>;
    // One control of a tab. The type held in `member` decides which kind is made, and the pointer
    // says where to store it. `event` is a plain function pointer, so its lambdas capture nothing
    // and get the form as an argument; being written inside a member function, they may still use
    // its private members.
    struct Row {
        On on;
        Member member;
        const char* name;
        const char* text;
        int left, top, width, height;
        int digits;
        void (*event)(Self&);
    };
    const Row rows[] = {
        // Grades K-3.
        {On::Kto3,
         {},
         nullptr,
         "Select Kindergarten or Grades 1-3",
         120,
         240,
         3600,
         255,
         0,
         nullptr},
        {On::Kto3, &Self::cboGrade, "cboGrade", nullptr, 4140, 180, 3000, 315, 0,
         [](Self& f) {
             // No rows are loaded while the program itself sets the list, or when ApplyGradeSpan
             // returns false.
             if (!f.loading_ && f.ApplyGradeSpan()) f.LoadGradeRecords(false, 0);
         }},
        {On::Kto3,
         {},
         nullptr,
         "Select Full Second or Less than Full Second Period",
         120,
         720,
         3900,
         255,
         0,
         nullptr},
        {On::Kto3, &Self::cboFullPeriod, "cboFullPeriod", nullptr, 4140, 660, 3000, 315, 0,
         [](Self& f) {
             // The period can be chosen before any grade is. ListIndex is then below zero and
             // loading waits until cboGrade has a choice, whose own Click loads the rows.
             if (!f.loading_ && f.ApplyGradeSpan() && f.cboGrade->ListIndex() >= 0)
                 f.LoadGradeRecords(false, 0);
         }},
        {On::Kto3, {}, nullptr, "Average Class Enrollment Size", 120, 1320, 3900, 255, 0, nullptr},
        {On::Kto3, &Self::txtAVG_CLASS_ENROLL_SIZE, "txtAVG_CLASS_ENROLL_SIZE", "#,##0", 4140, 1260,
         1500, 300, 2, nullptr},
        {On::Kto3, {}, nullptr, "Number of Classes of this Size", 120, 1800, 3900, 255, 0, nullptr},
        {On::Kto3, &Self::txt_NO_CLASSES_SIZE, "txt_NO_CLASSES_SIZE", "#,##0", 4140, 1740, 1500,
         300, 4, nullptr},
        {On::Kto3, {}, nullptr, "Fraction of period in session", 120, 2280, 3900, 255, 0, nullptr},
        {On::Kto3, &Self::txt_FRACTION, "txt_FRACTION", "#,##0.00", 4140, 2220, 1500, 300, 1,
         nullptr},
        {On::Kto3Panel, &Self::cmdMoveFirst, "cmdMoveFirst", "|<", 180, 60, 1100, 360, 0,
         [](Self& f) { f.cmdMove(0); }},
        {On::Kto3Panel, &Self::cmdMovePrevious, "cmdMovePrevious", "<", 1320, 60, 1100, 360, 0,
         [](Self& f) { f.cmdMove(1); }},
        {On::Kto3Panel, &Self::Text2, "Text2", nullptr, 2460, 60, 1300, 360, 0, nullptr},
        {On::Kto3Panel, &Self::cmdMoveNext, "cmdMoveNext", ">", 3800, 60, 1100, 360, 0,
         [](Self& f) { f.cmdMove(2); }},
        {On::Kto3Panel, &Self::cmdMoveLast, "cmdMoveLast", ">|", 4940, 60, 1100, 360, 0,
         [](Self& f) { f.cmdMove(3); }},
        {On::Kto3Panel, &Self::txtFIND, "txtFIND", nullptr, 6300, 60, 1000, 360, 0,
         [](Self& f) { f.blnFindChanged_ = true; }},
        {On::Kto3Panel, &Self::cmdFIND, "cmdFIND", "Find", 7400, 60, 1100, 360, 0,
         [](Self& f) { f.cmdFIND_Click(); }},
        {On::Kto3Panel, &Self::cmdAddNew, "cmdAddNew", "Add New", 180, 540, 1100, 360, 0,
         [](Self& f) { f.cmdAddNew_Click(); }},
        {On::Kto3Panel, &Self::cmdSave, "cmdSave", "&Save", 1320, 540, 1100, 360, 0,
         [](Self& f) { f.cmdSave_Click(); }},
        {On::Kto3Panel, &Self::cmdCancel, "cmdCancel", "&Cancel", 2460, 540, 1100, 360, 0,
         [](Self& f) { f.cmdCancel_Click(); }},
        {On::Kto3Panel, &Self::cmdDelete, "cmdDelete", "Delete", 3600, 540, 1100, 360, 0,
         [](Self& f) { f.cmdDelete_Click(); }},
        {On::Kto3Panel, &Self::cmdClose, "cmdClose", "Clos&e", 4740, 540, 1100, 360, 0,
         [](Self& f) { f.Unload(); }},
        // Grades 4-8.
        {On::G4to8,
         {},
         nullptr,
         "Computations for Grades Four through Eight",
         120,
         240,
         6000,
         255,
         0,
         nullptr},
        {On::G4to8,
         {},
         nullptr,
         "Total number of pupils enrolled",
         120,
         720,
         5000,
         255,
         0,
         nullptr},
        {On::G4to8, &Self::txt_NO_PUPILS_ENROLL, "txt_NO_PUPILS_ENROLL", "#,##0", 5940, 660, 1500,
         300, 7, nullptr},
        {On::G4to8,
         {},
         nullptr,
         "Total number of full-time equivalent classroom teachers",
         120,
         1200,
         5000,
         255,
         0,
         nullptr},
        {On::G4to8, &Self::txt_NO_FULLTIME_TEACHERS, "txt_NO_FULLTIME_TEACHERS",
         "#,##0.0; (#,##0.0)", 5940, 1140, 1500, 300, 7, nullptr},
        {On::G4to8Panel, &Self::cmdSave2, "cmdSave2", "&Save", 180, 540, 1100, 360, 0,
         [](Self& f) { f.cmdSave2_Click(); }},
        {On::G4to8Panel, &Self::cmdCancel2, "cmdCancel2", "&Cancel", 1320, 540, 1100, 360, 0,
         [](Self& f) { f.cmdCancel2_Click(); }},
        {On::G4to8Panel, &Self::cmdDelete2, "cmdDelete2", "&Delete", 2460, 540, 1100, 360, 0,
         [](Self& f) { f.deleteShownRow(true); }},
        {On::G4to8Panel, &Self::cmdClose2, "cmdClose2", "Clos&e", 3600, 540, 1100, 360, 0,
         [](Self& f) { f.Unload(); }},
        // Small Schools.
        {On::Schools, {}, nullptr, "Available Schools", 120, 120, 4000, 255, 0, nullptr},
        {On::Schools, {}, nullptr, "Excluded Small Schools", 5940, 120, 4000, 255, 0, nullptr},
        {On::Schools, &Self::lstAvailableSchools, "lstAvailableSchools", nullptr, 120, 420, 4500,
         4800, 0, [](Self& f) { f.MoveSchools(true, false); }},
        {On::Schools, &Self::lstSelectedSchools, "lstSelectedSchools", nullptr, 5940, 420, 4500,
         4800, 0, [](Self& f) { f.MoveSchools(false, false); }},
        {On::Schools, &Self::cmdRightAll, "cmdRightAll", ">>", 4740, 1200, 1000, 360, 0,
         [](Self& f) { f.MoveSchools(true, true); }},
        {On::Schools, &Self::cmdRight, "cmdRight", ">", 4740, 1700, 1000, 360, 0,
         [](Self& f) { f.MoveSchools(true, false); }},
        {On::Schools, &Self::cmdLeft, "cmdLeft", "<", 4740, 2200, 1000, 360, 0,
         [](Self& f) { f.MoveSchools(false, false); }},
        {On::Schools, &Self::cmdLeftAll, "cmdLeftAll", "<<", 4740, 2700, 1000, 360, 0,
         [](Self& f) { f.MoveSchools(false, true); }},
        {On::SchoolsPanel, &Self::cmdSave3, "cmdSave3", "&Add/Update School(s)", 180, 540, 2000,
         360, 0, [](Self& f) { f.cmdSave3_Click(); }},
        {On::SchoolsPanel, &Self::cmdCancel3, "cmdCancel3", "&Cancel", 2300, 540, 1100, 360, 0,
         [](Self& f) { f.cmdCancel3_Click(); }},
        {On::SchoolsPanel, &Self::cmdClose3, "cmdClose3", "Clos&e", 3440, 540, 1100, 360, 0,
         [](Self& f) { f.Unload(); }},
    };
    // Indexed by the value of On, so the order must follow that enum exactly. On::G4to8Panel, for
    // example, is 3 and gives picGrade4to8.
    QWidget* const parents[] = {pageKto3,     picGradKto3, page4to8,
                                picGrade4to8, pageSchools, picSmallSchools};
    for (const Row& r : rows) {
        QWidget* parent = parents[static_cast<int>(r.on)];
        // The inner lambda copies the function pointer out of the row, because the connections
        // outlive the local table and a reference to the row would dangle. It calls the pointer
        // without a test, so a row whose event is connected must not leave it null.
        auto event = [this, &r] { return [this, event = r.event] { event(*this); }; };
        // Named, then set up by its kind, then placed.
        auto named = [&](auto* control) {
            // Labels have no name in the table and are left unnamed. The control comes back with
            // its own type, so the result can be assigned straight to the typed member.
            if (r.name) control->setName(r.name);
            return control;
        };
        auto place = [&](forms::Control& control) {
            control.Move(r.left, r.top, r.width, r.height);
        };
        // Makes the control of this row. Each branch but the label's also stores it through
        // this->*m, which is how the public control members stop being null.
        std::visit(Overloaded{
                       [&](std::monostate) {
                           forms::Label* l = named(new forms::Label(parent));
                           l->setCaption(QString::fromLatin1(r.text));
                           place(*l);
                       },
                       [&](forms::NumBox* Self::*m) {
                           // A figure box ignores `event`: its rows hold nullptr there, and
                           // wireBox connects its key and focus events instead.
                           forms::NumBox* b = this->*m = named(new forms::NumBox(parent));
                           b->setFormat(QString::fromLatin1(r.text));
                           // Limits only the digits before the decimal point: 2 for the average
                           // class size means at most 99, and 4 for the number of classes at most
                           // 9,999. The 1 for txt_FRACTION still leaves room for 9, so the digit
                           // count does not hold a fraction to one whole period.
                           b->setIntegerDigits(r.digits);
                           // Pupils, classes, teachers and a fraction of a period: never below
                           // zero.
                           b->setAllowNegative(false);
                           place(*b);
                           wireBox(b);
                       },
                       [&](forms::ComboBox* Self::*m) {
                           forms::ComboBox* c = this->*m = named(new forms::ComboBox(parent));
                           c->setStyle(forms::ComboBase::DropdownList);
                           place(*c);
                           // Connected without a null test, so a new list of choices needs an
                           // event in its row. The same holds for buttons and list boxes below.
                           QObject::connect(c, &forms::ComboBox::Click, this, event());
                       },
                       [&](forms::CommandButton* Self::*m) {
                           forms::CommandButton* b = this->*m =
                                                         named(new forms::CommandButton(parent));
                           b->setCaption(QString::fromLatin1(r.text));
                           place(*b);
                           QObject::connect(b, &forms::CommandButton::Click, this, event());
                       },
                       [&](forms::TextBox* Self::*m) {
                           forms::TextBox* t = this->*m = named(new forms::TextBox(parent));
                           place(*t);
                           // Text2 has no event and is skipped here. For txtFIND each change sets
                           // blnFindChanged_, which marks the search text as new.
                           if (r.event) QObject::connect(t, &forms::TextBox::Change, this, event());
                       },
                       [&](forms::ListBox* Self::*m) {
                           forms::ListBox* l = this->*m = named(new forms::ListBox(parent));
                           l->setMultiSelect(2);
                           place(*l);
                           // A double click does the same as the single arrow beside the list:
                           // MoveSchools(true, false) from the available schools, as cmdRight
                           // does, and MoveSchools(false, false) from the excluded ones, as
                           // cmdLeft does.
                           QObject::connect(l, &forms::ListBox::DblClick, this, event());
                       },
                   },
                   r.member);
    }
    // Text2 sits between the move buttons and is for reading only. Locked, it can still take the
    // focus, and it is one of the stops below.
    Text2->setLocked(true);
    nameRecordList(cmdMoveFirst, cmdMovePrevious, cmdMoveNext, cmdMoveLast, Text2);
    // The box has no label of its own in the table, so a screen reader needs this name to announce
    // it.
    txtFIND->setAccessibleName(QStringLiteral("Find"));
    cmdAddNew->setToolTipText("Add New Record");
    cmdDelete->setToolTipText("Delete Current Record");

    // The design's tab order of each tab: its body, then its panel, Close last. Tab from Close
    // (and Shift+Tab from the first stop) goes back to the tab strip; a click or a move by the
    // program elsewhere leaves the focus where it was put.
    pageKto3->setStops({cboGrade, cboFullPeriod, txtAVG_CLASS_ENROLL_SIZE, txt_NO_CLASSES_SIZE,
                        txt_FRACTION, txtFIND, cmdFIND, cmdMoveFirst, cmdMovePrevious, Text2,
                        cmdMoveNext, cmdMoveLast, cmdAddNew, cmdSave, cmdCancel, cmdDelete,
                        cmdClose});
    page4to8->setStops({txt_NO_PUPILS_ENROLL, txt_NO_FULLTIME_TEACHERS, cmdSave2, cmdCancel2,
                        cmdDelete2, cmdClose2});
    // Differs from the order in which the table makes the controls: there both lists come first,
    // while here the four arrow buttons stand between them, as they do on the screen. A control
    // added to the table must also be added to its page's stops.
    pageSchools->setStops({lstAvailableSchools, cmdRightAll, cmdRight, cmdLeft, cmdLeftAll,
                           lstSelectedSchools, cmdSave3, cmdCancel3, cmdClose3});
    for (TabFocusPage* p : {pageKto3, page4to8, pageSchools}) {
        // Runs when Tab or Shift+Tab leads out of the page's round of stops. If the strip is
        // hidden or disabled it cannot take the focus, so nothing is done here.
        p->setWayOut([this] {
            if (SSTabGrade->isEnabled() && SSTabGrade->isVisible())
                SSTabGrade->setFocus(Qt::TabFocusReason);
        });
    }

    // Connected last, so a Click raised while the tabs were being added cannot reach showTab
    // before the pages and controls exist. With no tab shown, shownTab gives nullopt and nothing
    // happens.
    QObject::connect(SSTabGrade, &forms::TabStrip::Click, this, [this] {
        if (const auto tab = shownTab()) showTab(*tab);
    });
}

// Gives a figure box its shared behaviour: a key marks the form as edited, and Enter moves on to
// the box that successor names. The three handlers work together through intLastKey_, which is one
// field for all the boxes and holds the last key pressed since a box was entered.
void frmBRL_SD_CSP_NEW::wireBox(forms::NumBox* b) {
    QObject::connect(b, &forms::NumBox::KeyPress, this, [this, b](int& key) {
        vb::Procedure proc(kModule, (b->Name() + "_KeyPress").toStdString());
        // A return inside the lambda leaves only this step.
        proc.step([&] {
            blnDataChanged_ = true;
            // The two tabs keep separate edit states: the pupils and teachers boxes belong to
            // Grades 4-8, and the rest to the K-3 class row.
            if (b == txt_NO_PUPILS_ENROLL || b == txt_NO_FULLTIME_TEACHERS) {
                edited4to8();
            } else {
                SetEditMode();
            }
            // Stored before the focus moves, because moving it raises LostFocus, which reads this
            // value. Any other key overwrites a pending Enter.
            intLastKey_ = key;
            if (key != 13) return;
            // Without a following box successor gives nullptr, and the focus stays where it is.
            if (forms::NumBox* next = successor(b)) toStop(next);
        });
    });
    // A box left while an Enter is pending sends the focus on, so that Enter and then a click
    // elsewhere still ends in the box that follows.
    QObject::connect(b, &forms::NumBox::LostFocus, this, [this, b] {
        vb::Procedure proc(kModule, (b->Name() + "_LostFocus").toStdString());
        proc.step([&] {
            // After any key but Enter, or with no key at all, the focus is left to go where the
            // user sent it.
            if (intLastKey_ != 13) return;
            if (forms::NumBox* next = successor(b)) toStop(next);
        });
    });
    // Clears the Enter that led into this box. Otherwise leaving it by a click, with nothing
    // typed, would find the old 13 and send the focus on to its successor instead of the place
    // clicked.
    QObject::connect(b, &forms::NumBox::GotFocus, this, [this] { intLastKey_ = 0; });
    b->setSelectOnEntry(true);  // the whole text, whether entered by Tab, Enter or a click
}

}  // namespace app
