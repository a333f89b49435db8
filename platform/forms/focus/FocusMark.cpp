#include "forms/focus/FocusMark.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <iterator>

namespace forms::focus {

FocusMark* FocusMark::install(QAbstractItemView* view) {
    if (FocusMark* mark = of(view)) return mark;
    return new FocusMark(view);
}

FocusMark* FocusMark::of(const QAbstractItemView* view) {
    return view ? view->findChild<FocusMark*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

FocusMark::FocusMark(QAbstractItemView* view) : QObject(view), view_(view) {
    view->installEventFilter(this);
    // The frame reaches past the cell or item the view repaints by itself when the current row
    // moves or the rows scroll: the whole inside is drawn again.
    auto repaint = [this] {
        if (alive()) view_->viewport()->update();
    };
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    // The focus goes on from the menu bar to another control without the view hearing of it.
    connect(qApp, &QApplication::focusChanged, this, [this] { refresh(); });
    setSelectionColours(false);
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    // The view is this mark's parent: compared as the object it is, without a cast.
    static constexpr QEvent::Type kChanges[] = {QEvent::FocusIn,        QEvent::FocusOut,
                                                QEvent::EnabledChange,  QEvent::ActivationChange,
                                                QEvent::WindowActivate, QEvent::WindowDeactivate,
                                                QEvent::Show,           QEvent::Hide};
    if (watched == parent() && std::ranges::find(kChanges, event->type()) != std::end(kChanges))
        refresh();
    return QObject::eventFilter(watched, event);
}

bool FocusMark::alive() const {
    // A view being destroyed is only a QWidget by then, and its focus leaves it from ~QWidget,
    // before this mark (its child) goes: nothing of the view's own may be touched.
    return qobject_cast<const QAbstractItemView*>(parent()) != nullptr;
}

void FocusMark::refresh() {
    if (!alive()) return;
    // The window's focus control, whether or not the window is active (it gets the activation
    // back with the focus where it was). The menu bar takes the focus while its menus are walked
    // by key (Alt) and gives it back when they close.
    const QWidget* window = view_->window();
    const QWidget* focus = window ? window->focusWidget() : nullptr;
    const bool held =
        view_->isEnabled() && (focus == view_ || (held_ && qobject_cast<const QMenuBar*>(focus)));
    // Like a caret, the frame is only in the active window: one frame on the screen.
    const bool on = held && view_->isActiveWindow();
    if (held == held_ && on == shown_) return;
    if (held != held_) setSelectionColours(held);
    held_ = held;
    shown_ = on;
    view_->viewport()->update();
}

void FocusMark::setSelectionColours(bool focused) {
    QPalette pal = view_->palette();
    const QPalette app = QApplication::palette(view_);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight,
                     app.color(group, focused ? QPalette::Highlight : QPalette::Midlight));
        pal.setColor(group, QPalette::HighlightedText,
                     focused ? app.color(group, QPalette::HighlightedText)
                             : pal.color(group, QPalette::Text));
    }
    view_->setPalette(pal);
}

QRect FocusMark::frameRect() const {
    const QRect inside = view_->viewport()->rect();
    const QModelIndex current = view_->currentIndex();
    QRect r;
    if (current.isValid()) {
        if (auto* table = qobject_cast<QTableView*>(view_)) {
            // A grid marks its whole current row, its shown columns (the header's length).
            const QHeaderView* head = table->horizontalHeader();
            r = QRect(-head->offset(), table->rowViewportPosition(current.row()), head->length(),
                      table->rowHeight(current.row()));
        } else {
            // A list's or tree's item, across to the right edge (an item is as wide as its text).
            r = view_->visualRect(current);
            if (r.isValid()) r.setRight(inside.right());
        }
        r = r.intersected(inside);
    }
    if (r.width() <= 2 * kFrameWidth || r.height() <= 2 * kFrameWidth) r = inside;
    return r;
}

void FocusMark::paint() const {
    if (!shown_) return;
    const QRect r = frameRect();
    // The ink of the rows stands out against their background and the highlight alike.
    const QColor ink = view_->palette().color(QPalette::Text);
    const int k = kFrameWidth;
    QPainter p(view_->viewport());
    p.fillRect(QRect(r.left(), r.top(), r.width(), k), ink);
    p.fillRect(QRect(r.left(), r.bottom() - k + 1, r.width(), k), ink);
    p.fillRect(QRect(r.left(), r.top(), k, r.height()), ink);
    p.fillRect(QRect(r.right() - k + 1, r.top(), k, r.height()), ink);
}

}  // namespace forms::focus
