#pragma once
// An entry page: the tab page of an entry screen that shows some columns of the screen's row,
// built from a PageSpec. It realises the contract between a screen and its pages:
//  - one column property per table column, named like the column (ColumnValue / setColumnValue):
//    the box's number; a write sets the suppress flag for that one write only, so that it raises
//    no PropChanged, and clears it when the write returns;
//  - SetLEAType, which applies the page's rules (the grade span first) to its boxes;
//  - Controls, through which the screen moves values by box name ("txt" + column);
//  - the events Change (declared, never raised), OnReachEnd (the focus reached the last, hidden
//    box), OnEnter (the focus reached the first, hidden box) and PropChanged (a box changed while
//    no property write was in progress: the user's change, or a load through Controls).
// The focus chain runs from txtDUMMYOnReachEndFocus through the boxes in their tab order to
// txtDUMMYOnReachEnd; disabled boxes are passed over. Enter moves on as Tab does.

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "forms/Containers.h"
#include "forms/NumBox.h"
#include "forms/TextBox.h"
#include "forms/entry/PageSpec.h"
#include "forms/entry/Viewport.h"

namespace forms::entry {

class EntryPage : public UserControl {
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

    Viewport* picParent() const { return viewport_; }
    TextBox* txtDUMMYOnReachEndFocus() const { return entry_; }
    TextBox* txtDUMMYOnReachEnd() const { return exit_; }

    // Called from every box's KeyPress with the key's character code (the program hands in its
    // key routine); the key then reaches the box unless it was set to 0.
    std::function<void(int& keyAscii)> BoxKeyPress;
    // Where the residence ids come from (the program-wide values); 0 and 0 when not given.
    std::function<std::pair<long, long>()> ResidenceIds;

  signals:
    void Change();
    void OnReachEnd();
    void OnEnter();
    void PropChanged();
    // A box's column changed (the notification of the hosting framework).
    void PropertyChanged(const QString& column);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Column {
        QString name;
        NumBox* box;
    };
    void addBox(const BoxSpec& spec);
    void addLabel(const LabelSpec& spec);
    void setDesignTabOrder();
    void onEntryFocus();
    QString residenceId(bool county) const;
    const Column* find(const QString& column) const;
    const Column& require(const QString& column) const;
    std::string module() const { return spec_.module.toStdString(); }

    PageSpec spec_;
    std::vector<Column> columns_;
    bool suppress_ = false;
    TextBox* entry_;
    TextBox* exit_;
    Viewport* viewport_;
};

}  // namespace forms::entry
