#include "forms/DataGrid.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <optional>

#include "forms/ReaderEvents.h"
#include "forms/Twips.h"
#include "forms/focus/FocusMark.h"
#include "vb/Conversion.h"
#include "vb/ErrorHandler.h"
#include "vb/Format.h"

namespace forms {

namespace {

constexpr long kInvalidColumn = 6147;
constexpr long kInvalidRow = 6148;

int vbButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 1;
    }
}

int vbShift(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

// The rows of the grid's recordset, read through the grid's reading clone, in the columns the
// grid draws: a column not drawn (made invisible, or 0 wide) is no column of the model, so that
// neither the arrow keys nor a screen reader's view of the table meets it. The grid's columns
// (GridColumn, ColIndex) keep their places among all the fields.
class RecordsetModel : public QAbstractTableModel {
  public:
    explicit RecordsetModel(DataGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(drawn_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const int col = field(index.column());
        if (role == Qt::DisplayRole) return grid_->cellText(index.row(), col);
        if (role == Qt::AccessibleTextRole) {
            // What a screen reader reads of a cell: its column's heading as the grid shows it,
            // then what it shows, "blank" for nothing (otherwise heard as nothing at all). A
            // reader reading a whole row (the focus come back to the grid, a move to another
            // row) says no heading of its own, and a figure or an answer says nothing alone (a
            // toggle of SELECTED is heard "SELECTED No"). The cell a move along its row came to
            // is read by what it shows alone: the reader says the heading of the column it comes
            // to with it.
            const QString shown = grid_->cellText(index.row(), col).trimmed();
            const QString read = shown.isEmpty() ? QStringLiteral("blank") : shown;
            if (grid_->readAlone(index)) return read;
            return grid_->Columns(col)->Caption() + QLatin1Char(' ') + read;
        }
        if (role == Qt::TextAlignmentRole) {
            vb::Variant v = grid_->cellValue(index.row(), col);
            bool number = v.isNumeric() && v.type() != vb::VarType::Boolean;
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (number ? Qt::AlignRight : Qt::AlignLeft));
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole) return {};
        if (o == Qt::Horizontal) {
            const int col = field(section);
            return col < 0 ? QVariant() : QVariant(grid_->Columns(col)->Caption());
        }
        // The record-selector strip marks the current row, with a pointer the design fonts have.
        return section == currentRow_ ? QStringLiteral("\u25BA") : QString();
    }
    // The rows read afresh; with `fields` >= 0, the columns too, every field drawn.
    void reset(int rows, int fields = -1) {
        beginResetModel();
        rows_ = rows;
        if (fields >= 0) {
            drawn_.resize(static_cast<size_t>(fields));
            for (int i = 0; i < fields; ++i) drawn_[static_cast<size_t>(i)] = i;
        }
        endResetModel();
    }
    void setCurrentRow(int row) {
        int old = currentRow_;
        currentRow_ = row;
        if (old >= 0 && old < rows_) emit headerDataChanged(Qt::Vertical, old, old);
        if (row >= 0 && row < rows_) emit headerDataChanged(Qt::Vertical, row, row);
    }
    void columnChanged(int col) {
        const int at = viewColumn(col);
        if (at < 0) return;
        if (rows_ > 0) emit dataChanged(index(0, at), index(rows_ - 1, at));
        emit headerDataChanged(Qt::Horizontal, at, at);
    }
    // The field (ColIndex) drawn in the view's column `at`, -1 for none.
    int field(int at) const {
        return at >= 0 && at < columnCount() ? drawn_[static_cast<size_t>(at)] : -1;
    }
    // The view's column of field `col`, -1 while it is not drawn.
    int viewColumn(int col) const {
        const auto it = std::lower_bound(drawn_.begin(), drawn_.end(), col);
        return it != drawn_.end() && *it == col ? static_cast<int>(it - drawn_.begin()) : -1;
    }
    // Draws field `col` among the others in field order, or takes it out.
    void setDrawn(int col, bool drawn) {
        const auto it = std::lower_bound(drawn_.begin(), drawn_.end(), col);
        const int at = static_cast<int>(it - drawn_.begin());
        const bool now = it != drawn_.end() && *it == col;
        if (drawn == now) return;
        if (drawn) {
            beginInsertColumns({}, at, at);
            drawn_.insert(it, col);
            endInsertColumns();
        } else {
            beginRemoveColumns({}, at, at);
            drawn_.erase(it);
            endRemoveColumns();
        }
    }

  private:
    DataGrid* grid_;
    int rows_ = 0;
    int currentRow_ = -1;
    std::vector<int> drawn_;  // the fields drawn, in field order
};

GridColumn::GridColumn(DataGrid* grid, int index, QString field)
    : grid_(grid), index_(index), dataField_(field), caption_(std::move(field)) {}

void GridColumn::setCaption(const QString& caption) {
    caption_ = caption;
    grid_->model_->columnChanged(index_);
}

int GridColumn::Width() const {
    const int at = grid_->model_->viewColumn(index_);
    // A column not drawn keeps the width it was given, or the one it had when it was drawn.
    const int px = at >= 0 ? grid_->columnWidth(at)
                           : std::max(0, widthPixels_ < 0 ? lastPixels_ : widthPixels_);
    if (widthTwips_ >= 0 && px == widthPixels_) return widthTwips_;
    return pixelsToTwips(px);
}

void GridColumn::setWidth(int twips) {
    widthTwips_ = std::max(0, twips);
    widthPixels_ = twipsToPixels(widthTwips_);
    showAsSet();
}

bool GridColumn::Visible() const {
    return visible_;
}
void GridColumn::setVisible(bool on) {
    visible_ = on;
    showAsSet();
}

void GridColumn::showAsSet() {
    RecordsetModel* model = grid_->model_;
    const bool drawn = visible_ && widthPixels_ != 0;
    if (!drawn) {
        if (const int at = model->viewColumn(index_); at >= 0) lastPixels_ = grid_->columnWidth(at);
        model->setDrawn(index_, false);
        return;
    }
    const bool was = model->viewColumn(index_) >= 0;
    model->setDrawn(index_, true);
    const int at = model->viewColumn(index_);
    if (widthPixels_ > 0) {
        grid_->setColumnWidth(at, widthPixels_);
    } else if (!was) {
        // Drawn again at the width it had.
        if (lastPixels_ > 0) {
            grid_->setColumnWidth(at, lastPixels_);
        } else {
            grid_->resizeColumnToContents(at);
        }
    }
}

void GridColumn::setNumberFormat(const QString& format) {
    numberFormat_ = format;
    grid_->model_->columnChanged(index_);
}

vb::Variant GridColumn::Value() const {
    int row = grid_->recordsetRow();
    return row < 0 ? vb::Variant::Null() : grid_->cellValue(row, index_);
}

QString GridColumn::Text() const {
    int row = grid_->recordsetRow();
    return row < 0 ? QString() : grid_->cellText(row, index_);
}

DataGrid::DataGrid(QWidget* parent) : Ctl<QTableView>(parent) {
    model_ = new RecordsetModel(this);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setMinimumWidth(16);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    focus::FocusMark::install(this);
    for (QWidget* w : {viewport(), verticalHeader()->viewport(), horizontalHeader()->viewport()}) {
        w->installEventFilter(this);
    }
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                const int beforeCol = model_->field(before.column());
                if (now.row() != before.row()) {
                    viewRowChanged(now.row(), before.row(), beforeCol);
                } else if (!quiet_ && !syncing_) {
                    emit RowColChange(before.row(), beforeCol);
                }
            });
    // Another control's focus is told meanwhile: this one's is told anew.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != this) told_.clear();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int col) { emit HeadClick(model_->field(col)); });
}

DataGrid::~DataGrid() {
    unbind();
}

void DataGrid::unbind() {
    if (rs_ && moveToken_) rs_->removeHandler(moveToken_);
    moveToken_ = 0;
    rs_.reset();
    reader_.reset();
}

void DataGrid::setDataSource(ado::RecordsetPtr recordset) {
    syncing_ = true;
    unbind();
    columns_.clear();
    rs_ = std::move(recordset);
    if (rs_ && rs_->State() == ado::adStateOpen) {
        for (long i = 0; i < rs_->fieldCount(); ++i) {
            QString name = QString::fromStdString(rs_->Fields().Item(static_cast<int>(i)).Name());
            columns_.push_back(
                std::unique_ptr<GridColumn>(new GridColumn(this, static_cast<int>(i), name)));
        }
        moveToken_ = rs_->onMoveComplete(
            [this](const ado::MoveCompleteEvent& e) { followRecordset(e.reason); });
    }
    syncing_ = false;
    refresh(ColumnCount());
    resizeColumnsToContents();
}

void DataGrid::Refresh() {
    refresh(-1);
}

void DataGrid::refresh(int fields) {
    syncing_ = true;
    reader_.reset();
    int rows = 0;
    if (rs_ && rs_->State() == ado::adStateOpen) {
        reader_ = rs_->Clone();
        reader_->setFilter(rs_->Filter());
        reader_->setSort(rs_->Sort());
        rows = static_cast<int>(reader_->RecordCount());
    }
    model_->reset(rows, fields);
    alongRow_ = false;
    syncing_ = false;
    syncRow();
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    alongRow_ = previous.isValid() && current.isValid() && current.row() == previous.row();
    // The toolkit tells a reader of the current cell at every change, and the rows read afresh
    // (a screen closed, the lists refreshed under it) make it anew: the cell a reader was told
    // already, as it still reads, is not told again.
    const QStringList now = hasFocus() && QAccessible::isActive() ? readCell() : QStringList();
    const bool told = !now.isEmpty() && now == told_;
    const std::optional<KeptOffTheBus> quiet =
        told ? std::optional<KeptOffTheBus>(std::in_place, this) : std::nullopt;
    if (!now.isEmpty()) told_ = now;
    Ctl<QTableView>::currentChanged(current, previous);
}

QStringList DataGrid::readCell() const {
    const QModelIndex at = currentIndex();
    if (!at.isValid()) return {};
    QStringList read = {QString::number(at.row()), QString::number(model_->field(at.column()))};
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int field = model_->field(c);
        if (field < 0 || field >= ColumnCount()) continue;
        read << columns_[size_t(field)]->Caption() + QLatin1Char(' ') + cellText(at.row(), field);
    }
    return read;
}

GridColumn* DataGrid::Columns(int index) const {
    if (index < 0 || index >= ColumnCount()) throw vb::Err(kInvalidColumn, "Invalid column index");
    return columns_[index].get();
}

GridColumn* DataGrid::Columns(const QString& name) const {
    for (const auto& c : columns_) {
        if (c->DataField().compare(name, Qt::CaseInsensitive) == 0) return c.get();
    }
    for (const auto& c : columns_) {
        if (c->Caption().compare(name, Qt::CaseInsensitive) == 0) return c.get();
    }
    throw vb::Err(kInvalidColumn, "Invalid column name: " + name.toStdString());
}

vb::Variant DataGrid::cellValue(int row, int col) const {
    if (!reader_ || row < 0 || col < 0 || col >= ColumnCount()) return vb::Variant::Null();
    try {
        if (reader_->AbsolutePosition() != row + 1) reader_->setAbsolutePosition(row + 1);
        return reader_->fieldValue(col);
    } catch (const vb::Err&) {
        return vb::Variant::Null();
    }
}

QString DataGrid::cellText(int row, int col) const {
    vb::Variant v = cellValue(row, col);
    if (v.isNull() || v.isEmpty() || v.isObject()) return QString();
    try {
        const QString& format = columns_[col]->NumberFormat();
        return QString::fromStdString(format.isEmpty() ? vb::CStr(v)
                                                       : vb::Format(v, format.toStdString()));
    } catch (const vb::Err&) {
        return QString();
    }
}

int DataGrid::recordsetRow() const {
    if (!rs_ || rs_->State() != ado::adStateOpen) return -1;
    long pos = rs_->AbsolutePosition();
    return pos >= 1 ? static_cast<int>(pos - 1) : -1;
}

void DataGrid::selectRow(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else {
        QModelIndex at = model_->index(row, std::max(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(
            at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(at);
    }
    model_->setCurrentRow(row);
}

void DataGrid::syncRow() {
    syncing_ = true;
    selectRow(recordsetRow());
    syncing_ = false;
}

void DataGrid::followRecordset(int reason) {
    if (syncing_) return;
    const int before = currentIndex().row();
    const int beforeCol = model_->field(currentIndex().column());
    const bool rowsChanged = reason == ado::adRsnAddNew || reason == ado::adRsnDelete ||
                             reason == ado::adRsnRequery || reason == ado::adRsnUndoAddNew ||
                             reason == ado::adRsnUpdate;
    if (rowsChanged || !reader_ || reader_->RecordCount() != rs_->RecordCount() ||
        rs_->Sort() != reader_->Sort() || !rs_->Filter().identical(reader_->Filter())) {
        Refresh();
    } else {
        syncRow();
    }
    if (!quiet_ && currentIndex().row() != before) emit RowColChange(before, beforeCol);
}

void DataGrid::viewRowChanged(int row, int previousRow, int previousCol) {
    if (syncing_) return;
    if (row >= 0 && rs_) {
        syncing_ = true;
        try {
            rs_->setAbsolutePosition(row + 1);
        } catch (const vb::Err& e) {
            // The recordset refused to move (an edit it could not keep): stay on its row.
            syncing_ = false;
            vb::handleError(e, "DataGrid", "RowColChange");
            syncRow();
            return;
        }
        syncing_ = false;
    }
    model_->setCurrentRow(row);
    if (!quiet_) emit RowColChange(previousRow, previousCol);
}

int DataGrid::topRow() const {
    int r = rowAt(0);
    return r < 0 ? 0 : r;
}

int DataGrid::Row() const {
    int cur = currentIndex().row();
    return cur < 0 ? -1 : cur - topRow();
}

void DataGrid::setRow(int displayRow) {
    int target = topRow() + displayRow;
    if (displayRow < 0 || target >= model_->rowCount()) {
        throw vb::Err(kInvalidRow, "Invalid row number");
    }
    setCurrentIndex(model_->index(target, std::max(0, currentIndex().column())));
}

int DataGrid::Col() const {
    return model_->field(currentIndex().column());
}

void DataGrid::setCol(int col) {
    if (col < 0 || col >= ColumnCount()) throw vb::Err(kInvalidColumn, "Invalid column index");
    // A column not drawn cannot be the current one: the current column stays.
    const int at = model_->viewColumn(col);
    int row = currentIndex().row();
    if (row >= 0 && at >= 0) setCurrentIndex(model_->index(row, at));
}

int DataGrid::RowContaining(int yTwips) const {
    QPoint p = viewport()->mapFrom(this, QPoint(0, twipsToPixels(yTwips)));
    if (p.y() < 0) return -1;
    int r = rowAt(p.y());
    return r < 0 ? -1 : r - topRow();
}

int DataGrid::ColContaining(int xTwips) const {
    QPoint p = viewport()->mapFrom(this, QPoint(twipsToPixels(xTwips), 0));
    if (p.x() < 0) return -1;  // the record-selector strip
    return model_->field(columnAt(p.x()));
}

int DataGrid::VisibleRows() const {
    int h = viewport()->height();
    int size = verticalHeader()->defaultSectionSize();
    return size > 0 ? std::min(model_->rowCount() - topRow(), h / size) : 0;
}

vb::Variant DataGrid::Bookmark() const {
    return recordsetRow() < 0 ? vb::Variant::Null() : rs_->Bookmark();
}

void DataGrid::addSelBookmark(const vb::Variant& bookmark) {
    if (!reader_) return;
    reader_->setBookmark(bookmark);
    long pos = reader_->AbsolutePosition();
    if (pos < 1) return;
    selectionModel()->select(model_->index(static_cast<int>(pos - 1), 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int DataGrid::SelBookmarkCount() const {
    return static_cast<int>(selectionModel()->selectedRows().size());
}

void DataGrid::clearSelBookmarks() {
    clearSelection();
}

void DataGrid::paintEvent(QPaintEvent* event) {
    Ctl<QTableView>::paintEvent(event);
    focus::FocusMark::of(this)->paint();
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool space = event->key() == Qt::Key_Space;
    const int row = currentIndex().row();
    if (!(enter || space) || (event->modifiers() & ~Qt::KeypadModifier) || row < 0) {
        Ctl<QTableView>::keyPressEvent(event);
        return;
    }
    event->accept();
    if (space) {
        // What a click in the current cell raises (the SELECTED cell toggles).
        const QPoint at = viewport()->mapTo(this, visualRect(currentIndex()).center());
        emit MouseDown(1, 0, pixelsToTwips(at.x()), pixelsToTwips(at.y()));
        emit Click();
        return;
    }
    QHeaderView* strip = verticalHeader();
    const QPoint at =
        strip->mapTo(this, QPoint(strip->width() / 2, strip->sectionViewportPosition(row) +
                                                          strip->sectionSize(row) / 2));
    emit MouseDown(1, 0, pixelsToTwips(at.x()), pixelsToTwips(at.y()));
    emit Click();
}

void DataGrid::focusInEvent(QFocusEvent* event) {
    alongRow_ = false;
    // The focus given back on the cell told, as it read then, with no other control's focus
    // between (the window enabled again after a busy spell): the reader never heard it leave,
    // and would say the table and its row again. The toolkit tells the focus once this returns.
    const bool toldAlready = !told_.isEmpty() && readCell() == told_;
    if (toldAlready) {
        auto* quiet = new KeptOffTheBus(this);
        QMetaObject::invokeMethod(
            qApp, [quiet] { delete quiet; }, Qt::QueuedConnection);
    }
    Ctl<QTableView>::focusInEvent(event);
    // The toolkit tells a screen reader of the grid taking the focus, not of its current cell
    // (only of a move to another): the cell is told once the focus is.
    if (toldAlready || !QAccessible::isActive()) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QModelIndex at = currentIndex();
            if (!hasFocus() || !at.isValid()) return;
            QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(this);
            QAccessibleTableInterface* table = grid ? grid->tableInterface() : nullptr;
            QAccessibleInterface* cell = table ? table->cellAt(at.row(), at.column()) : nullptr;
            if (!cell) return;
            // Told already where a change of the current cell came first.
            QStringList now = readCell();
            if (now == told_) return;
            told_ = std::move(now);
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(grid->indexOfChild(cell));
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

void DataGrid::focusOutEvent(QFocusEvent* event) {
    // Told again when it comes back, but from a window disabled as a whole (ReaderEvents.h).
    if (window()->isEnabled()) told_.clear();
    Ctl<QTableView>::focusOutEvent(event);
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(event);
            QPoint p = w->mapTo(this, m->position().toPoint());
            emit MouseDown(vbButton(m->button()), vbShift(m->modifiers()), pixelsToTwips(p.x()),
                           pixelsToTwips(p.y()));
            break;
        }
        case QEvent::MouseButtonRelease:
            // The press has made its row current already.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) emit Click();
            break;
        case QEvent::MouseButtonDblClick:
            emit DblClick();
            break;
        default:
            break;
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace forms
