// The refusal tip beside a box (BoxTip.h).
#include "forms/BoxTip.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <algorithm>

#include "forms/Notice.h"
#include "forms/Presenter.h"
#include "forms/UiJournal.h"

namespace forms {

namespace {

// A refusal beeps, goes to the journal and then reuses the window's one label, which moves from
// box to box. The label watches the refusing box, and the focused edit inside it, through event
// filters; a key, a lost focus or hiding takes the label down and removes both filters. Both
// widgets are held by guarded pointers, which turn null when a widget is destroyed.
constexpr const char* kTipName = "boxTip";

class BoxTip : public QLabel {
  public:
    explicit BoxTip(QWidget* window) : QLabel(window) {
        setObjectName(QLatin1String(kTipName));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAutoFillBackground(true);
        setFrameShape(QFrame::Box);
        setMargin(3);
        setTextFormat(Qt::PlainText);
        QPalette p = palette();
        p.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
        p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
        setPalette(p);
        hide();
        markAsNotice(this);
    }

    static BoxTip* of(const QWidget* window) {
        // The class declares no meta-object of its own, so the type alone would match a plain
        // QLabel; the name tells the tip apart.
        return window->findChild<BoxTip*>(QLatin1String(kTipName), Qt::FindDirectChildrenOnly);
    }

    const QWidget* box() const { return box_; }

    void showFor(QWidget* box, const QString& text) {
        // A repeated refusal by the same box keeps its filters; another box first releases the old
        // one, whose events would otherwise still dismiss the tip.
        if (box_ != box) {
            unwatch();
            box_ = box;
            watch(box);
        }
        // The edit inside a composite box gets its keys and its focus.
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus != box && box->isAncestorOf(focus) && focus != edit_) {
            if (edit_) edit_->removeEventFilter(this);
            edit_ = focus;
            watch(focus);
        }
        setText(text);
        // The size must be settled first, since place() reads width() and height().
        adjustSize();
        place();
        raise();
        // Each refusal is said, also one while the tip shows already, as beside the box.
        announceNotice(this, edit_ ? edit_.data() : box_.data());
    }

    void dismiss() {
        hide();
        unwatch();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ || watched == edit_) {
            switch (event->type()) {
                // The filter sees the key before the box does, so a key refused again hides the
                // tip and refuseWithTip then brings it back.
                case QEvent::KeyPress: {
                    const int key = static_cast<QKeyEvent*>(event)->key();
                    // A modifier alone is no key of the figure.
                    if (key < Qt::Key_Shift || key > Qt::Key_ScrollLock) dismiss();
                    break;
                }
                case QEvent::FocusOut:
                case QEvent::Hide:
                    dismiss();
                    break;
                default:
                    break;
            }
        }
        return QLabel::eventFilter(watched, event);
    }

  private:
    void watch(QWidget* w) { w->installEventFilter(this); }
    void unwatch() {
        if (box_) box_->removeEventFilter(this);
        if (edit_) edit_->removeEventFilter(this);
        box_ = nullptr;
        edit_ = nullptr;
    }

    // Right of the box; below it (above it at the window's foot) where the right has no room.
    void place() {
        const QWidget* window = parentWidget();
        const QRect at(box_->mapTo(window, QPoint(0, 0)), box_->size());
        const int gap = 2;
        // QRect::right() is the last pixel inside: a box at x 100, 80 wide, gives 179, so the tip
        // starts at 182.
        QPoint pos(at.right() + 1 + gap, at.top() + (at.height() - height()) / 2);
        if (pos.x() + width() > window->width()) {
            pos = QPoint(at.left(), at.bottom() + 1 + gap);
            if (pos.y() + height() > window->height()) pos.setY(at.top() - gap - height());
            // The outer max wins, so a tip wider than the window starts at 0 and loses its right
            // end.
            pos.setX(std::max(0, std::min(pos.x(), window->width() - width())));
        }
        pos.setY(std::max(0, pos.y()));
        move(pos);
    }

    QPointer<QWidget> box_;
    QPointer<QWidget> edit_;
};

}  // namespace

void refuseWithTip(QWidget* box, const QString& text) {
    Beep();
    journalShown("tip", box->objectName(), text);
    QWidget* window = box->window();
    if (window == box) return;
    BoxTip* tip = BoxTip::of(window);
    // The window owns the tip as its parent and deletes it.
    if (!tip) tip = new BoxTip(window);
    tip->showFor(box, text);
}

void refuseBeyondLength(QWidget* box, int maxLength) {
    refuseWithTip(box, QStringLiteral("At most %1 characters").arg(maxLength));
}

QString shownTip(const QWidget* box) {
    const BoxTip* tip = BoxTip::of(box->window());
    // isHidden() reports the tip's own state, so a tip in a window not on screen still counts.
    if (!tip || tip->isHidden() || tip->box() != box) return QString();
    return tip->text();
}

}  // namespace forms
