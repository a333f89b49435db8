// The tool tip of an item shown cut (ItemTips.h).
#include "forms/ItemTips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

namespace forms {

namespace {

class CutItemTips : public QObject {
  public:
    explicit CutItemTips(QAbstractItemView& view) : QObject(&view), view_(view) {
        view.viewport()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || watched != view_.viewport()) return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = view_.indexAt(help->pos());
        // The view's own way for an item with a tip of its own.
        if (!index.isValid() || index.data(Qt::ToolTipRole).isValid()) return false;
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect cell = view_.visualRect(index);
        if (!text.isEmpty() && isCut(index, cell)) {
            QToolTip::showText(help->globalPos(), text, view_.viewport(), cell);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }

  private:
    // Cut by its cell, or by the view's edge where the cell runs past it.
    bool isCut(const QModelIndex& index, const QRect& cell) const {
        const QRect shown = view_.viewport()->rect();
        if (cell.left() < shown.left()) return true;
        QAbstractItemDelegate* delegate = view_.itemDelegateForIndex(index);
        if (!delegate) return cell.right() > shown.right();
        // What the item needs, as the view lays it out: its check box, its icon, its text.
        QStyleOptionViewItem option;
        option.initFrom(&view_);
        option.font = view_.font();
        option.widget = &view_;
        const int icon = view_.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view_);
        option.decorationSize = view_.iconSize().isValid() ? view_.iconSize() : QSize(icon, icon);
        option.textElideMode = view_.textElideMode();
        const int need = delegate->sizeHint(option, index).width();
        return need > cell.width() || cell.left() + need - 1 > shown.right();
    }

    QAbstractItemView& view_;
};

}  // namespace

void tipCutItems(QAbstractItemView& view) {
    new CutItemTips(view);
}

}  // namespace forms
