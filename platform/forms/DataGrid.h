#pragma once
// A data grid bound to an ado::Recordset (DataSource). Binding makes one column per field; the
// grid shows the rows the recordset lets through (its Filter and Sort) and follows its current
// row both ways: choosing a row in the grid moves the recordset there, and a move of the
// recordset makes its row the grid's current row. Either way RowColChange is raised, unless code
// holds a Quiet guard. (A recordset whose events are silenced does not tell the grid it moved;
// syncRow() catches up.) The record-selector strip, column -1, is the row header; it marks the
// current row. The grid is for display and choice: cells are not edited in it.
// By keyboard: the arrow keys move the current row, Tab and Shift+Tab leave the grid, and Enter
// on the current row raises what a click in its record selector raises (MouseDown in the strip at
// that row, then Click), Space what a click in the current cell raises. A screen reader hears the
// current cell when the grid takes the focus, and each move to another, each cell after its
// column's heading (a blank one as "blank"). The cell it was told is not told again while it
// reads as it did and no other control's focus was told between, as a clerk who sees the grid
// sees no change: not as the rows are read afresh (a refresh of the recordset, a new one bound),
// nor as the focus comes back to it from its window disabled as a whole. The focus shows as every
// list's does (forms/focus/FocusMark.h): the current row framed and in the highlight colour while
// the grid has the focus, in grey otherwise.

#include <QStringList>
#include <QTableView>
#include <memory>
#include <vector>

#include "ado/Recordset.h"
#include "forms/Control.h"

namespace forms {

class DataGrid;
class RecordsetModel;

// One column of the grid (a handle owned by the grid).
class GridColumn {
  public:
    int ColIndex() const { return index_; }
    QString DataField() const { return dataField_; }
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // A column 0 wide or not Visible is not drawn: the grid shows, and a screen reader reads,
    // only the others; its Value and Text are read all the same.
    int Width() const;  // twips
    void setWidth(int twips);
    bool Visible() const;
    void setVisible(bool on);
    // VB Format text for the cells ("00", "0000000", "#,##0.00"); empty shows the value as CStr.
    QString NumberFormat() const { return numberFormat_; }
    void setNumberFormat(const QString& format);
    // The value and the shown text in the grid's current row (Null and "" without one).
    vb::Variant Value() const;
    QString Text() const;

  private:
    friend class DataGrid;
    friend class RecordsetModel;
    GridColumn(DataGrid* grid, int index, QString field);
    // Draws the column or takes it out of the view, as its width and Visible say.
    void showAsSet();
    DataGrid* grid_;
    int index_;
    QString dataField_;
    QString caption_;
    QString numberFormat_;
    int widthTwips_ = -1;
    int widthPixels_ = -1;  // -1: as wide as its contents
    int lastPixels_ = 0;    // the width it had when it was last drawn
    bool visible_ = true;
};

class DataGrid : public Ctl<QTableView> {
    Q_OBJECT
  public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    ado::RecordsetPtr DataSource() const { return rs_; }
    // Binds (nullptr unbinds); the columns are made afresh from the fields.
    void setDataSource(ado::RecordsetPtr recordset);
    // Re-reads the rows after the recordset changed (rows added or deleted, Filter, Sort,
    // Requery); the columns keep their settings.
    void Refresh();
    // Binds the same recordset again: columns made afresh.
    void ReBind() { setDataSource(rs_); }

    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    // By index (vb::Err 6147 out of range) or by field name or caption without regard to case
    // (vb::Err 6147 when there is none).
    GridColumn* Columns(int index) const;
    GridColumn* Columns(const QString& name) const;

    // The current row as a display row: 0 is the top row in view; negative when no row is
    // current. Setting it moves the recordset (vb::Err 6148 for a row not in view).
    int Row() const;
    void setRow(int displayRow);
    int Col() const;
    void setCol(int col);
    // Display row under y and column under x (twips in the grid): -1 over the headings or below
    // the last row; column -1 is the record-selector strip.
    int RowContaining(int yTwips) const;
    int ColContaining(int xTwips) const;
    int VisibleRows() const;

    // The bookmark of the current row; rows marked as selected by bookmark.
    vb::Variant Bookmark() const;
    void addSelBookmark(const vb::Variant& bookmark);
    int SelBookmarkCount() const;
    void clearSelBookmarks();

    // Makes the grid's current row the recordset's again (after moves it was not told of).
    void syncRow();

    class Quiet {
      public:
        explicit Quiet(DataGrid& g) : g_(g) { ++g_.quiet_; }
        ~Quiet() { --g_.quiet_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

      private:
        DataGrid& g_;
    };

    // What a cell shows (used by the model and by GridColumn::Text).
    QString cellText(int row, int col) const;
    // Whether a screen reader reads the cell at `index` by what it shows alone: the current cell
    // a move along its row came to, which a reader hears with the heading of its column.
    bool readAlone(const QModelIndex& index) const { return alongRow_ && index == currentIndex(); }
    vb::Variant cellValue(int row, int col) const;

  signals:
    void RowColChange(int lastRow, int lastCol);
    // Mouse press in the grid, the headings and the record-selector strip included (x, y in
    // twips in the grid's coordinates; button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl).
    void MouseDown(int button, int shift, int x, int y);
    void Click();
    void DblClick();
    // A click on a column's heading: the index of its field, hidden columns counted.
    void HeadClick(int colIndex);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    friend class GridColumn;
    void unbind();
    // Reads the rows afresh; with `fields` >= 0 the columns too, each field drawn.
    void refresh(int fields);
    void followRecordset(int reason);
    void viewRowChanged(int row, int previousRow, int previousCol);
    // The current cell as a reader reads it: its row and field, and its row's cells after their
    // headings (empty without a current cell).
    QStringList readCell() const;
    int topRow() const;
    int recordsetRow() const;  // 0-based row of the recordset's current record, -1 without
    void selectRow(int row);

    ado::RecordsetPtr rs_;
    ado::RecordsetPtr reader_;  // a clone that reads the cells without moving rs_
    RecordsetModel* model_;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    int moveToken_ = 0;
    int quiet_ = 0;
    bool syncing_ = false;
    // The current cell came by a move along its row: a reader hears its heading from the grid's.
    bool alongRow_ = false;
    // The current cell as a reader was told it last (readCell), while no other control's focus
    // was told since.
    QStringList told_;
};

}  // namespace forms
