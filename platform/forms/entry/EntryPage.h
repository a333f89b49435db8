#pragma once
// An entry page: the tab page of an entry screen that shows some columns of the screen's row,
// built from a PageSpec. It realises the contract between a screen and its pages:
//  - one column property per table column, named like the column (ColumnValue / setColumnValue):
//    the box's number; a write sets the suppress flag for that one write only, so that it raises
//    no PropChanged, and clears it when the write returns;
//  - SetLEAType, which applies the page's rules (the grade span first) to its boxes;
//  - Controls, through which the screen moves values by box name ("txt" + column);
//  - the events Change (declared, never raised), OnReachEnd (Tab passed the page's last stop),
//    OnEnter (the focus came into the page) and PropChanged (a box changed while no property
//    write was in progress: the user's change, or a load through Controls).
// Tab and Shift+Tab among the page's controls follow the page focus policy (focus/PageFocus.h):
// the page's stops are its open controls, those that stand behind txtDUMMYOnReachEnd in the tab
// order (the page's questions: track choices, first-year answers) first, then those from
// txtDUMMYOnReachEndFocus on; an option group is one stop. The policy raises OnEnter when the focus
// comes into the page (Tab or Shift+Tab from the window's own controls, a switch to the page, a
// click on its frame) and OnReachEnd when Tab passes its last stop. The two end boxes are named
// controls of the page that never take the focus. Enter moves on as Tab does.
// Besides numeric boxes a page may hold option groups, check boxes, date boxes, text boxes (one line or
// several) and lists. Every
// write by code (a column property, an answer, a date, a list pick, a check) runs inside the one
// write scope of the page: it raises no PropChanged, while a user's change of any of them does.

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Containers.h"
#include "forms/MaskedBox.h"
#include "forms/NumBox.h"
#include "forms/TextBox.h"
#include "forms/entry/PageSpec.h"
#include "forms/focus/PageFocus.h"
#include "forms/entry/Viewport.h"

namespace forms::entry {

class EntryPage : public UserControl, public focus::FocusPage {
    Q_OBJECT
  public:
    explicit EntryPage(PageSpec spec, QWidget* parent = nullptr);

    const PageSpec& spec() const { return spec_; }

    // Applies the page's rules in order; each call recomputes every tagged box from scratch.
    void SetLEAType(const LeaFacts& facts);

    // The program's current residence county and district, as decimal text ("0" until set).
    QString RES_COUNTY_ID() const;
    QString RES_SCHOOL_DISTRICT_ID() const;

    // The column property named `column` (without regard to case): Get gives the box's number (0
    // for an empty box, -1.5 for one that shows "(1.50)"); Let writes the number into the box.
    // Failures inside are skipped (a failed Get gives 0). A name the page does not have raises
    // Err 438.
    double ColumnValue(const QString& column) const;
    void setColumnValue(const QString& column, double value);
    // The columns in slot order.
    QStringList Columns() const;
    // The box of a column, or nullptr.
    NumBox* Box(const QString& column) const;
    bool suppressFlag() const { return suppress_; }

    // Runs `write` as a write by code: the suppress flag covers it and is cleared when it
    // returns, whether or not anything changed. Scopes nest.
    void writeByCode(const std::function<void()>& write);
    // The property Let of `name`: `set` as a write by code, its failure reported under
    // "<name>[Let]" and passed over.
    void letByCode(const QString& name, const std::function<void()>& set);

    // The page's other widgets by name (nullptr when it has none of that name).
    OptionButton* Option(const QString& name) const;
    CheckBox* Check(const QString& name) const;
    ComboBox* List(const QString& name) const;
    MaskedBox* DateBox(const QString& column) const;
    TextBox* TextField(const QString& column) const;
    Control* Placeholder(const QString& name) const;

    // Answers, checks, dates and list texts as properties. A write turns an option on (running
    // its reaction, as a click does, and turning the others of its group off) or off (nothing
    // else runs); a value or text the widget refuses leaves it as it was. Reads of a widget the
    // page lacks give false, 0 or "".
    bool OptionValue(const QString& name) const;
    void setOptionValue(const QString& name, bool on);
    int CheckValue(const QString& name) const;
    void setCheckValue(const QString& name, int value);
    QString DateText(const QString& column) const;
    void setDateText(const QString& column, const QString& text);
    QString FieldText(const QString& column) const;
    void setFieldText(const QString& column, const QString& text);
    QString ListText(const QString& name) const;
    void setListText(const QString& name, const QString& text);

    // The whole page for entry, or none of it; the controls keep their own states and values.
    void Enable() { setEnabled(true); }
    void Disable() { setEnabled(false); }

    // A question asked for (a refusal naming it): once the command that asks is over, its page
    // shown and the focus on its answer `option`; false when the page has no such answer.
    bool focusQuestion(const QString& option);
    // A list asked for, the same way; false when the page has no list `name`.
    bool focusList(const QString& name);

    // The page's first stop that is open for entry (a box, an option, a check box, a list);
    // nullptr when every one is closed.
    QWidget* firstOpenControl() const;

    // The page focus policy's view of the page.
    QWidget* pageWidget() override { return this; }
    std::vector<QWidget*> stopOrder() const override;
    void entered() override;
    void endReached() override;
    std::vector<Follower> followers() const override;
    QWidget* accessKeyTarget(QChar letter) const override;
    bool showPage() override { return ShowPage && ShowPage(); }

    Viewport* picParent() const { return viewport_; }
    TextBox* txtDUMMYOnReachEndFocus() const { return entry_; }
    TextBox* txtDUMMYOnReachEnd() const { return exit_; }

    // Called from every box's KeyPress with the key's character code (the program hands in its
    // key routine); the key then reaches the box unless it was set to 0.
    std::function<void(int& keyAscii)> BoxKeyPress;
    // Whether a Tab walk from another page stops on this page (the screen's rule); unset or true:
    // when it has an open control.
    std::function<bool()> StopsTabWalk;
    bool stopsWalk() const override { return !StopsTabWalk || StopsTabWalk(); }
    // Shows this page as a pick on the screen's strip does (the screen's); false when it cannot.
    std::function<bool()> ShowPage;
    // Where the residence ids come from (the program-wide values); 0 and 0 when not given.
    std::function<std::pair<long, long>()> ResidenceIds;

  signals:
    void Change();
    void OnReachEnd();
    void OnEnter();
    void PropChanged();
    // A box's column changed (the notification of the hosting framework).
    void PropertyChanged(const QString& column);
    // An option button became chosen, by a click or by code (before PropChanged).
    void OptionChosen(const QString& name);
    // A check box's value changed, by a click or by code.
    void CheckClicked(const QString& name);
    // An entry of a list was picked, by the user or by code.
    void ListPicked(const QString& name);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Every Tab among the page's controls: the page focus policy.
    bool focusNextPrevChild(bool next) override;

  private:
    bool focusAskedFor(QWidget* answer);
    struct Column {
        QString name;
        NumBox* box;
    };
    void addBox(const BoxSpec& spec);
    void addLabel(const LabelSpec& spec);
    void addPlaceholder(const PlaceholderSpec& spec);
    void addOptionGroup(const OptionGroupSpec& spec);
    void addCheck(const CheckSpec& spec);
    void addDateBox(const DateBoxSpec& spec);
    void addTextBox(const TextBoxSpec& spec);
    void addList(const ListSpec& spec);
    void userChange();
    void setDesignTabOrder();
    // Names every control for a screen reader and ties each caption to the control it names
    // (ReadNames.h); a figure box carries its whole name itself.
    void nameForReaders();
    QString residenceId(bool county) const;
    const Column* find(const QString& column) const;
    const Column& require(const QString& column) const;
    std::string module() const { return spec_.module.toStdString(); }

    PageSpec spec_;
    std::vector<Column> columns_;
    // Every control placed by tab index (boxes, widgets, placeholders), for the design order.
    std::vector<std::pair<int, Control*>> tabbed_;
    std::vector<OptionButton*> options_;
    std::vector<CheckBox*> checks_;
    std::vector<ComboBox*> lists_;
    std::vector<std::pair<QString, MaskedBox*>> dates_;
    std::vector<std::pair<QString, TextBox*>> fields_;
    std::vector<Control*> placeholders_;
    int writeDepth_ = 0;
    bool suppress_ = false;
    TextBox* entry_;
    TextBox* exit_;
    Viewport* viewport_;
};

}  // namespace forms::entry
