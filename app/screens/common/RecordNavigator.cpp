/*
 * Builds the record list's buttons and position box, either in the window's own button panel or in
 * a separate row, and opens or closes them for a row count and position. A click goes out through
 * the callbacks onMove, onAddNew and the like; the owner moves its data and then reports the new
 * position. NavigatorState::of turns that position into flags, and apply writes them to the
 * buttons and the File menu. Enabling, showing or hiding a move button also updates its shortcut,
 * because a ButtonKey watches it.
 */
#include "app/screens/common/RecordNavigator.h"

#include <QAction>
#include <QEvent>
#include <QPointer>
#include <vector>

#include "app/screens/common/EntryScreen.h"
#include "forms/Menu.h"

namespace app {

namespace {

// The room the list takes left of the window's buttons: narrow move buttons around the counter,
// then Add New, so that the whole row stays inside the 740-pixel window.
constexpr int kWidth = 1500;

// A key for a button of the bottom row that has no access key: a File menu item with the shortcut
// (a window without a File menu takes the shortcut alone), named in the button's tool tip too.
// The navigators of one window (a record tab's row has its own) share the item: it presses the
// one button that is shown and open, and is open itself only while there is one.
class ButtonKey : public QObject {
  public:
    // Finds the window's key object by name, or makes it at the first call; later calls add their
    // button to it, and their caption and key go unused. The button needs its tool tip before this
    // call, since the shortcut is appended to it ("Move First" becomes "Move First (Alt+Home)"),
    // and a second bind of one button would append it twice.
    static void bind(EntryScreen& screen, forms::CommandButton* button, const char* name,
                     const char* caption, const char* key) {
        auto* k =
            screen.findChild<ButtonKey*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!k) k = new ButtonKey(screen, name, caption, key);
        k->buttons_.emplace_back(button);
        button->installEventFilter(k);
        button->setToolTipText(QStringLiteral("%1 (%2)").arg(
            button->ToolTipText(), k->action_->shortcut().toString(QKeySequence::NativeText)));
        k->refresh();
    }

  protected:
    // Keeps the shortcut in step with the buttons without any call from the navigator. Hiding a
    // row hides its buttons too, so a switch of tabs arrives here as Hide and Show events. The
    // event is passed on, so the button still handles it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::EnabledChange:
            case QEvent::Show:
            case QEvent::Hide:
                refresh();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    ButtonKey(EntryScreen& screen, const char* name, const char* caption, const char* key)
        : QObject(&screen) {
        setObjectName(QString::fromLatin1(name));
        if (forms::MenuItem* file = screen.Menu(QStringLiteral("mnuFile"))) {
            // The separator is shared by the record items, so it is added with the first of them
            // alone.
            if (!screen.Menu(QStringLiteral("mnuSepRecord"))) file->AddItem("mnuSepRecord", "-");
            item_ = file->AddItem(QString::fromLatin1(name), QString::fromLatin1(caption));
            action_ = item_->action();
        } else {
            action_ = new QAction(QString::fromLatin1(caption), &screen);
            screen.addAction(action_);
        }
        action_->setShortcut(QKeySequence(QString::fromLatin1(key)));
        // The button is looked up when the key is pressed, so the same shortcut serves whichever
        // row is shown then. Pressing goes through click(), which takes the same path as the
        // mouse.
        connect(action_, &QAction::triggered, this, [this] {
            if (forms::CommandButton* b = pressable()) b->click();
        });
    }
    // Takes the first bound button that is both visible and enabled. The QPointers turn null when
    // a button is destroyed, and such entries are skipped.
    forms::CommandButton* pressable() const {
        for (const auto& b : buttons_)
            if (b && b->isVisible() && b->isEnabled()) return b.data();
        return nullptr;
    }
    void refresh() {
        const bool open = pressable() != nullptr;
        if (item_) {
            item_->setEnabled(open);
        } else {
            action_->setEnabled(open);
        }
    }

    QPointer<forms::MenuItem> item_;
    QAction* action_ = nullptr;
    std::vector<QPointer<forms::CommandButton>> buttons_;
};

}  // namespace

// Without a row or a current position everything but Add New stays closed, which is the default of
// the struct. Row 1 of 5 gives "1 of 5" with Next and Last open; row 5 of 5 opens First and
// Previous; row 3 opens all four.
NavigatorState NavigatorState::of(long count, long position) {
    NavigatorState s;
    if (count < 1 || position < 1) {
        s.counter = QStringLiteral(" 0 of 0 ");
        return s;
    }
    s.counter = QStringLiteral("%1 of %2").arg(position).arg(count);
    s.remove = s.cancel = s.save = true;
    // A single row has nowhere to move to, but can still be deleted, cancelled and saved.
    if (count == 1) return s;
    s.first = s.previous = position > 1;
    s.next = s.last = position < count;
    return s;
}

// Shares the window's button panel. cmdDelete, cmdClose and the other row commands of the
// navigator stay null here, and apply and Edited read that as a sign to use the window's own
// buttons.
RecordNavigator::RecordNavigator(EntryScreen& screen) : screen_(screen) {
    forms::PictureBox* panel = screen.picControl;
    // The window's own buttons move right to make room for the list.
    for (forms::CommandButton* b : {screen.cmdRecalculate, screen.cmdEditCheck, screen.cmdDelete,
                                    screen.cmdCancel, screen.cmdClose}) {
        b->setLeft(b->Left() + kWidth);
    }
    // Panel and header grow by the same amount as the buttons moved, or the rightmost ones would
    // be cut off.
    panel->setWidth(panel->Width() + kWidth);
    screen.picFormheader->setWidth(screen.picFormheader->Width() + kWidth);

    // Each entry refers to a member pointer, so the loop below fills in cmdMoveFirst and the
    // others while it creates the buttons.
    struct Spec {
        forms::CommandButton*& button;
        const char* name;
        const char* caption;
        const char* tip;
        int left;
        int width;
    };
    const Spec buttons[] = {
        {cmdMoveFirst, "cmdMoveFirst", "|<", "Move First", 60, 375},
        {cmdMovePrevious, "cmdMovePrevious", "<", "Move Previous", 435, 375},
        {cmdMoveNext, "cmdMoveNext", ">", "Move Next", 1870, 375},
        {cmdMoveLast, "cmdMoveLast", ">|", "Move Last", 2245, 375},
        {cmdAddNew, "cmdAddNew", "&Add New", "Add New Record", 2700, 1152},
    };
    for (const Spec& s : buttons) {
        s.button = new forms::CommandButton(panel);
        s.button->setName(s.name);
        s.button->setCaption(s.caption);
        s.button->setToolTipText(s.tip);
        s.button->Move(s.left, 60, s.width, 312);
        s.button->setReturnPresses(true);
    }
    screen.cmdDelete->setCaption(QStringLiteral("&Delete"));
    screen.cmdDelete->setToolTipText(QStringLiteral("Delete Current Record"));
    Text2 = new forms::TextBox(panel);
    Text2->setName("Text2");
    Text2->setLocked(true);
    Text2->setTabStop(false);
    // Fills the gap between the moves: Previous ends at 435 + 375 = 810 and Next starts at 1870,
    // while the box spans 840 to 1840.
    Text2->Move(840, 60, 1000, 312);

    // Comes last, as it uses the four move buttons, Add New, the box and the tool tips set above.
    connectMoves();
}

// Builds a complete row of its own, so several can live in one window. The suffix keeps the
// control names apart, while the shortcuts are shared through ButtonKey.
RecordNavigator::RecordNavigator(EntryScreen& screen, forms::PictureBox* row, const QString& suffix)
    : screen_(screen) {
    struct Spec {
        forms::CommandButton*& button;
        const char* name;
        const char* caption;
        const char* tip;
        int left;
        int width;
    };
    const Spec buttons[] = {
        {cmdMoveFirst, "cmdMoveFirst", "|<", "Move First", 0, 330},
        {cmdMovePrevious, "cmdMovePrevious", "<", "Move Previous", 330, 330},
        {cmdMoveNext, "cmdMoveNext", ">", "Move Next", 1710, 330},
        {cmdMoveLast, "cmdMoveLast", ">|", "Move Last", 2040, 330},
        {cmdAddNew, "cmdAddNew", "&Add New", "Add New Record", 2400, 960},
        {cmdDelete, "cmdDelete", "&Delete", "Delete Current Record", 3380, 960},
        {cmdRecalculate, "cmdRecalculate", "&Save", "", 4360, 960},
        {cmdEditCheck, "cmdEditCheck", "Chec&k/Save", "", 5340, 1100},
        {cmdCancel, "cmdCancel", "&Cancel", "", 6460, 960},
        {cmdClose, "cmdClose", "Clos&e", "", 7440, 960},
    };
    int tab = 0;
    for (const Spec& s : buttons) {
        s.button = new forms::CommandButton(row);
        s.button->setName(QString::fromLatin1(s.name) + suffix);
        s.button->setCaption(s.caption);
        s.button->setToolTipText(s.tip);
        s.button->Move(s.left, 90, s.width, 312);
        // Tab order follows the table from 0 for Move First to 9 for Close, so the order of the
        // entries matters.
        s.button->setTabIndex(tab++);
        s.button->setReturnPresses(true);
    }
    Text2 = new forms::TextBox(row);
    Text2->setName(QStringLiteral("Text") + suffix);
    Text2->setLocked(true);
    Text2->setTabStop(false);
    Text2->Move(660, 90, 1050, 312);
    // Holds a reference to the callback member, not a copy: the owner can set onSave or onDelete
    // after construction, and an unset one does nothing. The navigator must therefore stay at its
    // address as long as its buttons can be clicked.
    auto call = [](const std::function<void()>& f) {
        return [&f] {
            if (f) f();
        };
    };
    QObject::connect(cmdDelete, &forms::CommandButton::Click, &screen, call(onDelete));
    QObject::connect(cmdRecalculate, &forms::CommandButton::Click, &screen, call(onSave));
    QObject::connect(cmdEditCheck, &forms::CommandButton::Click, &screen, call(onCheck));
    QObject::connect(cmdCancel, &forms::CommandButton::Click, &screen, call(onCancel));
    QObject::connect(cmdClose, &forms::CommandButton::Click, &screen,
                     [&screen] { screen.cmdClose_Click(); });
    connectMoves();
}

void nameRecordList(forms::CommandButton* first, forms::CommandButton* previous,
                    forms::CommandButton* next, forms::CommandButton* last,
                    forms::TextBox* position) {
    first->setAccessibleName(QStringLiteral("First record"));
    previous->setAccessibleName(QStringLiteral("Previous record"));
    next->setAccessibleName(QStringLiteral("Next record"));
    last->setAccessibleName(QStringLiteral("Last record"));
    position->setAccessibleName(QStringLiteral("Record"));
}

// Shared end of both constructors. The moves get a shortcut because their captions are symbols
// without an access key; Add New has one in its caption.
void RecordNavigator::connectMoves() {
    nameRecordList(cmdMoveFirst, cmdMovePrevious, cmdMoveNext, cmdMoveLast, Text2);
    ButtonKey::bind(screen_, cmdMoveFirst, "mnuRecord_First", "Move &First", "Alt+Home");
    ButtonKey::bind(screen_, cmdMovePrevious, "mnuRecord_Previous", "Move Pre&vious", "Alt+PgUp");
    ButtonKey::bind(screen_, cmdMoveNext, "mnuRecord_Next", "Move Ne&xt", "Alt+PgDown");
    ButtonKey::bind(screen_, cmdMoveLast, "mnuRecord_Last", "Move &Last", "Alt+End");
    // The callback is tested at the click, so it may be set after construction.
    auto move = [this](Move m) {
        return [this, m] {
            if (onMove) onMove(m);
        };
    };
    QObject::connect(cmdMoveFirst, &forms::CommandButton::Click, &screen_, move(Move::First));
    QObject::connect(cmdMovePrevious, &forms::CommandButton::Click, &screen_, move(Move::Previous));
    QObject::connect(cmdMoveNext, &forms::CommandButton::Click, &screen_, move(Move::Next));
    QObject::connect(cmdMoveLast, &forms::CommandButton::Click, &screen_, move(Move::Last));
    QObject::connect(cmdAddNew, &forms::CommandButton::Click, &screen_, [this] {
        if (onAddNew) onAddNew();
    });
}

void RecordNavigator::EnableMoveButtons(bool on) {
    for (forms::CommandButton* b : {cmdMoveFirst, cmdMovePrevious, cmdMoveNext, cmdMoveLast}) {
        b->setEnabled(on);
    }
}

// The flags say what the position allows, and the screen's spec can still close a command: Add New
// needs addsRows, Delete needs deletesRows and Check/Save needs checkSave.
void RecordNavigator::apply(const NavigatorState& s) {
    Text2->setText(s.counter);
    cmdMoveFirst->setEnabled(s.first);
    cmdMovePrevious->setEnabled(s.previous);
    cmdMoveNext->setEnabled(s.next);
    cmdMoveLast->setEnabled(s.last);
    cmdAddNew->setEnabled(s.addNew && screen_.spec().addsRows);
    // cmdClose exists only in a row of its own, so it tells the two layouts apart. The early
    // return keeps the window's buttons out of this row's state.
    if (cmdClose) {
        // A row of its own: the File menu's Check/Save keeps its state, as it follows the tab.
        cmdDelete->setEnabled(s.remove && screen_.spec().deletesRows);
        cmdCancel->setEnabled(s.cancel);
        cmdRecalculate->setEnabled(s.save);
        cmdEditCheck->setEnabled(s.save && screen_.spec().checkSave);
        if (forms::MenuItem* save = screen_.Menu("mnuFile_Save")) save->setEnabled(s.save);
        return;
    }
    screen_.cmdDelete->setEnabled(s.remove && screen_.spec().deletesRows);
    screen_.cmdCancel->setEnabled(s.cancel);
    screen_.cmdRecalculate->setEnabled(s.save);
    screen_.cmdEditCheck->setEnabled(s.save && screen_.spec().checkSave);
    // A dialog without the File menu has only the buttons.
    if (forms::MenuItem* save = screen_.Menu("mnuFile_Save")) save->setEnabled(s.save);
    // The menu entry has one condition more than the button, checkSaveInMenu, so the button can be
    // open while the entry is closed.
    if (forms::MenuItem* check = screen_.Menu("mnuFile_SaveAndCheck"))
        check->setEnabled(s.save && screen_.spec().checkSave && screen_.spec().checkSaveInMenu);
}

void RecordNavigator::ShowRecordPosition(long count, long position) {
    apply(NavigatorState::of(count, position));
}

// Counts the unsaved row as if it were there: with 3 saved rows it shows "4 of 4", and with none
// "1 of 1". Moves, Add New and Delete are then closed, which leaves Save and Cancel as the ways
// out.
void RecordNavigator::ShowNewRow(long count) {
    NavigatorState s = NavigatorState::of(count + 1, count + 1);
    s.first = s.previous = s.next = s.last = false;
    s.addNew = s.remove = false;
    apply(s);
}

// Save and Cancel keep their state. The closed buttons open again with the next
// ShowRecordPosition.
void RecordNavigator::Edited() {
    EnableMoveButtons(false);
    cmdAddNew->setEnabled(false);
    (cmdDelete ? cmdDelete : screen_.cmdDelete)->setEnabled(false);
}

}  // namespace app
