#pragma once
// The record list of the entry screens that hold one row per district of residence (or other
// choice): the four move buttons, the position box, Add New, and the state table that decides
// which record commands are open. The window owns it; it places its controls left of the
// window's own buttons and leaves the data to the window through its callbacks.

#include <QString>
#include <functional>

#include "forms/Buttons.h"
#include "forms/Containers.h"
#include "forms/TextBox.h"

namespace app {

class EntryScreen;

// What the state table opens for a row count and a 1-based position.
struct NavigatorState {
    QString counter;
    bool first = false, previous = false, next = false, last = false;
    bool addNew = true, remove = false, cancel = false, save = false;

    static NavigatorState of(long count, long position);
};

// The move buttons show symbols ("|<", "<", ">", ">|"): the names a screen reader says for them
// and for the position box, for every record list (the navigator's own and a screen's that lays
// its list out by itself).
void nameRecordList(forms::CommandButton* first, forms::CommandButton* previous,
                    forms::CommandButton* next, forms::CommandButton* last,
                    forms::TextBox* position);

class RecordNavigator {
  public:
    enum class Move { First, Previous, Next, Last };

    explicit RecordNavigator(EntryScreen& screen);
    // A button row of its own (a record tab of a screen whose first tab holds the record): the
    // moves, the position box, Add New, Delete, Save, Check/Save, Cancel and Close on `row`, each
    // name ending in `suffix` ("cmdMoveFirst2"). The File menu's Save follows its state; Close
    // closes the window.
    RecordNavigator(EntryScreen& screen, forms::PictureBox* row, const QString& suffix);

    // Applies the state table (ShowRecordPosition).
    void ShowRecordPosition(long count, long position);
    void EnableMoveButtons(bool on);
    // A row begun by Add New: shown as the one after the last.
    void ShowNewRow(long count);
    // A typed change: no move, no Add New, no Delete until it is saved or cancelled.
    void Edited();

    std::function<void(Move)> onMove;
    std::function<void()> onAddNew;
    // The commands of a row of its own.
    std::function<void()> onDelete, onSave, onCheck, onCancel;

    forms::CommandButton* cmdMoveFirst = nullptr;
    forms::CommandButton* cmdMovePrevious = nullptr;
    forms::TextBox* Text2 = nullptr;
    forms::CommandButton* cmdMoveNext = nullptr;
    forms::CommandButton* cmdMoveLast = nullptr;
    forms::CommandButton* cmdAddNew = nullptr;
    // A row of its own only (nullptr otherwise).
    forms::CommandButton* cmdDelete = nullptr;
    forms::CommandButton* cmdRecalculate = nullptr;
    forms::CommandButton* cmdEditCheck = nullptr;
    forms::CommandButton* cmdCancel = nullptr;
    forms::CommandButton* cmdClose = nullptr;

  private:
    void connectMoves();
    void apply(const NavigatorState& state);

    EntryScreen& screen_;
};

}  // namespace app
