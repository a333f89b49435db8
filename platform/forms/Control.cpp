/*
 * Maps VB-style properties onto Qt widgets and keeps one tab order for each owner. A control
 * enlists itself with the nearest owner above it when it is made; the list is a child object of
 * that owner's widget, found again through a dynamic property. A change to a list only marks the
 * outermost owner, and a zero timer then walks the nested lists and rebuilds Qt's focus chain in
 * one go. Positions are stored as twips together with the pixels they led to, so both must be
 * updated together.
 */
#include "forms/Control.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "forms/Palette.h"
#include "forms/Screen.h"
#include "forms/Twips.h"
#include "forms/focus/PageFocus.h"
#include "forms/focus/Walker.h"

namespace forms {

namespace {

// One control of an owner's tab order, with the parent it had when its owner was last found:
// its owner is looked for again only when that parent changed.
struct TabItem {
    // Turns null when the widget is destroyed, which is how compact() finds dead entries.
    QPointer<QWidget> widget;
    // Only compared and replaced, never dereferenced, since the old parent may be gone by then.
    QWidget* parent;
    bool operator==(const QWidget* w) const { return widget.data() == w; }
};

// The tab order of one owner, kept on the owner widget as a child object.
class TabOrderList : public QObject {
  public:
    // Being a child of the owner's widget, the list is deleted along with it.
    explicit TabOrderList(QWidget* root) : QObject(root), root(root) {}
    QWidget* root;
    std::vector<TabItem> items;
};

constexpr const char* kTabOrderProperty = "_rwTabOrder";

QWidget* ownerOf(const QWidget* w) {
    if (w->isWindow()) return nullptr;  // a window belongs to no other window's controls
    // Frames and picture boxes are passed over, so a control in a frame belongs to the form or
    // page around that frame. A window ends the climb even if it is no ControlOwner.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (dynamic_cast<ControlOwner*>(p) || p->isWindow()) return p;
    }
    return nullptr;
}

TabOrderList* listOf(QWidget* root, bool create) {
    auto* list = qobject_cast<QObject*>(root->property(kTabOrderProperty).value<QObject*>());
    // The class has no Q_OBJECT of its own, so the property holds a plain QObject pointer. The
    // static cast relies on nothing but a TabOrderList being stored under that name.
    if (list || !create) return static_cast<TabOrderList*>(list);
    auto* made = new TabOrderList(root);
    root->setProperty(kTabOrderProperty, QVariant::fromValue<QObject*>(made));
    return made;
}

// Drops deleted controls and controls that have moved to another owner.
void compact(TabOrderList* list) {
    auto& v = list->items;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](TabItem& item) {
                               QWidget* w = item.widget.data();
                               if (!w) return true;
                               if (w->parentWidget() == item.parent) return false;
                               // Remembered even if the owner turns out to be the same, so a move
                               // between two frames of one page costs a single climb.
                               item.parent = w->parentWidget();
                               return ownerOf(w) != list->root;
                           }),
            v.end());
}

// Outermost owners waiting for the timer. A window may be destroyed before it fires, hence the
// guarded pointers.
std::vector<QPointer<QWidget>>& dirtyRoots() {
    static std::vector<QPointer<QWidget>> roots;
    return roots;
}

// A nested owner's controls sit in the middle of the outer owner's chain, so a rebuild has to
// start from the top, not from the owner that changed.
QWidget* outermostOwner(QWidget* root) {
    QWidget* top = root;
    while (!top->isWindow()) {
        QWidget* up = ownerOf(top);
        if (!up) break;
        top = up;
    }
    return top;
}

// Puts an owner's controls into Qt's focus chain in tab order, a nested owner's controls right
// where the nested owner stands. Returns the last focusable widget placed.
QWidget* applyChain(QWidget* root, QWidget* prev) {
    TabOrderList* list = listOf(root, false);
    if (!list) return prev;
    compact(list);
    for (const auto& item : list->items) {
        QWidget* w = item.widget.data();
        if (w->focusPolicy() != Qt::NoFocus) {
            if (prev) QWidget::setTabOrder(prev, w);
            prev = w;
        }
        // Outside the focus test on purpose of order: a page that takes no focus itself is still
        // entered. With A, such a page holding X and Y, then B, the chain becomes A, X, Y, B.
        if (dynamic_cast<ControlOwner*>(w)) prev = applyChain(w, prev);
    }
    return prev;
}

void markDirty(QWidget* root) {
    auto& roots = dirtyRoots();
    // A list that is not empty means a timer is already under way, so many changes within one
    // event lead to one rebuild.
    bool schedule = roots.empty();
    QWidget* top = outermostOwner(root);
    if (std::find(roots.begin(), roots.end(), top) == roots.end()) roots.emplace_back(top);
    if (schedule) QTimer::singleShot(0, [] { applyPendingTabOrder(); });
}

TabOrderList* registered(QWidget* self) {
    QWidget* root = ownerOf(self);
    if (!root) return nullptr;
    TabOrderList* list = listOf(root, true);
    // Dead and moved controls go first, so that the positions callers work out count only the
    // owner's present controls.
    compact(list);
    auto it = std::find(list->items.begin(), list->items.end(), self);
    if (it == list->items.end()) {
        // Reached by a control that was made without a parent or has come from another owner: it
        // joins at the end when its tab order is first asked for or set.
        list->items.push_back({QPointer<QWidget>(self), self->parentWidget()});
        markDirty(root);
    }
    return list;
}

// A control just made: at the end of its owner's tab order (it cannot be in it yet).
void enlist(QWidget* self) {
    QWidget* root = ownerOf(self);
    if (!root) return;
    listOf(root, true)->items.push_back({QPointer<QWidget>(self), self->parentWidget()});
    markDirty(root);
}

}  // namespace

void setTabOrder(const std::vector<Control*>& order) {
    if (order.empty()) return;
    // The first control decides whose list is rearranged.
    TabOrderList* list = registered(order.front()->asWidget());
    if (!list) return;
    // As setTabIndex(0), setTabIndex(1), ... would leave it, in one pass over the list.
    QHash<const QWidget*, size_t> at;
    for (size_t i = 0; i < list->items.size(); ++i) at.insert(list->items[i].widget.data(), i);
    std::vector<bool> taken(list->items.size(), false);
    std::vector<TabItem> items;
    items.reserve(list->items.size() + order.size());
    for (Control* c : order) {
        QWidget* w = c->asWidget();
        auto it = at.constFind(w);
        if (it == at.constEnd()) {
            // A control of another owner is left out and keeps its place there.
            if (ownerOf(w) != list->root) continue;
            // The number given to a newcomer is at or past the old size, so if it is named again
            // the test against taken.size() fails and it is not added twice. With 3 old items and
            // 1 placed so far it gets 4.
            at.insert(w, list->items.size() + items.size());
            items.push_back({QPointer<QWidget>(w), w->parentWidget()});
            continue;
        }
        if (*it < taken.size()) {
            // A control named twice keeps its first place.
            if (taken[*it]) continue;
            taken[*it] = true;
            items.push_back(list->items[*it]);
        }
    }
    // The controls not named follow in their old order: A B C D with C, A asked for becomes C A B
    // D.
    for (size_t i = 0; i < list->items.size(); ++i) {
        if (!taken[i]) items.push_back(list->items[i]);
    }
    list->items = std::move(items);
    markDirty(list->root);
}

void applyPendingTabOrder() {
    // Copied and emptied before the walk, so that a root marked from here on starts a new timer.
    auto roots = dirtyRoots();
    dirtyRoots().clear();
    for (const auto& r : roots) {
        if (r) applyChain(r.data(), nullptr);
    }
}

void focusFirstInside(QWidget* container) {
    if (auto* page = dynamic_cast<focus::FocusPage*>(container)) {
        focus::enter(*page);
        return;
    }
    if (container->focusPolicy() != Qt::NoFocus) {
        container->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A page met first takes the focus in through its policy.
    if (focus::windowTab(container, true, container)) return;
    // Qt's focus chain runs through the whole window, so each candidate must also be tested for
    // lying inside the container.
    if (QWidget* first = focus::walkChain(container, true, [container](const QWidget* w) {
            return container->isAncestorOf(w) && focus::takesTab(w, container);
        })) {
        first->setFocus(Qt::TabFocusReason);
    }
}

std::vector<QWidget*> focus::controlsInTabOrder(QWidget* owner) {
    std::vector<QWidget*> controls;
    TabOrderList* list = listOf(owner, false);
    if (!list) return controls;
    // Run before copying, so no null pointer gets into the result.
    compact(list);
    for (const auto& item : list->items) controls.push_back(item.widget.data());
    return controls;
}

Control::Control(QWidget* self) : self_(self) {
    // Ctl constructs W with its parent before Control, so the owner can already be found here.
    // Without a parent nothing is enlisted yet; registered() makes up for it later.
    enlist(self_);
}

Control::~Control() = default;

Control* Control::of(QObject* object) {
    // A cast across to the sibling base class: a plain Qt widget, or null, gives null.
    return dynamic_cast<Control*>(object);
}

QString Control::Name() const {
    return self_->objectName();
}
void Control::setName(const QString& name) {
    self_->setObjectName(name);
}

bool Control::Enabled() const {
    // isEnabled() would also be false while a container is disabled. This attribute reflects the
    // control's own setting, so disabling a frame leaves Enabled of its boxes as it was.
    return !self_->testAttribute(Qt::WA_ForceDisabled);
}
void Control::setEnabled(bool enabled) {
    self_->setEnabled(enabled);
}

bool Control::Visible() const {
    // isVisible() would also be false while the window or a frame around the control is hidden.
    return !self_->isHidden();
}
void Control::setVisible(bool visible) {
    self_->setVisible(visible);
}

OleColor Control::BackColor() const {
    return back_.value_or(defaultBackColor());
}

void Control::setBackColor(OleColor color) {
    // A page opens and closes its boxes again and again as its rules run; the palette is only
    // made anew when the colour is another.
    if (back_ == color) return;
    // An unset back_ equals no colour, so the first call gets this far even when it names the
    // default colour.
    back_ = color;
    QPalette pal = self_->palette();
    QColor c = toQColor(color, QApplication::palette());
    // All colour groups: a disabled control shows its back colour (the grey of a disabled box).
    for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button}) pal.setColor(role, c);
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        const QColor style = QApplication::palette().color(QPalette::Disabled, role);
        pal.setColor(QPalette::Disabled, role, readableDisabledText(style, c));
    }
    self_->setPalette(pal);
    // Without this a plain child widget lets its parent's background show through.
    self_->setAutoFillBackground(true);
}

OleColor Control::ForeColor() const {
    return fore_.value_or(defaultForeColor());
}

void Control::setForeColor(OleColor color) {
    fore_ = color;
    // Starts from the widget's present palette. Back colour and disabled text are set in
    // setBackColor, the other text colours here, so the two calls can come in either order.
    QPalette pal = self_->palette();
    QColor c = toQColor(color, QApplication::palette());
    // Active and inactive only: disabled text keeps the style's grey.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            pal.setColor(group, role, c);
        }
    }
    self_->setPalette(pal);
}

QString Control::ToolTipText() const {
    return self_->toolTip();
}
void Control::setToolTipText(const QString& text) {
    self_->setToolTip(text);
}

int Control::TabIndex() const {
    TabOrderList* list = registered(self_);
    // A window, or a control without a parent, has no owner and reads as 0.
    if (!list) return 0;
    auto it = std::find(list->items.begin(), list->items.end(), self_);
    return static_cast<int>(it - list->items.begin());
}

void Control::setTabIndex(int index) {
    TabOrderList* list = registered(self_);
    if (!list) return;
    auto& v = list->items;
    v.erase(std::find(v.begin(), v.end(), self_));
    // Clamped after the removal, so the largest index is the end of the shortened list: in A B C,
    // index 9 for A leaves B C, becomes 2 and gives B C A.
    int at = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + at, TabItem{QPointer<QWidget>(self_), self_->parentWidget()});
    markDirty(list->root);
}

bool Control::TabStop() const {
    return (self_->focusPolicy() & Qt::TabFocus) != 0;
}

void Control::setTabStop(bool stop) {
    // A control that takes no focus at all stays that way; setting TabStop must not make it
    // focusable.
    if (self_->focusPolicy() == Qt::NoFocus) return;
    // Without the tab stop the control can still be focused by a click.
    self_->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
}

int Control::read(const Axis& axis, int pixels) const {
    // 100 twips lie between 6 and 7 pixels. While the widget stands at the pixel recorded by
    // Move(), 100 is read back, not 90 or 105.
    if (axis.set && axis.pixels == pixels) return axis.twips;
    return pixelsToTwips(pixels);
}

// A window's Left/Top/Width/Height are its outer frame, as for any window of the program.
QRect Control::outer() const {
    return self_->isWindow() ? windowFrame(*self_) : self_->geometry();
}

void Control::setOuter(const QRect& r) {
    if (!self_->isWindow()) {
        self_->setGeometry(r);
        return;
    }
    QRect frame = windowFrame(*self_);
    QRect inner = self_->geometry();
    // For a window, move() places the frame but resize() sets the inner size, so the border must
    // be taken off. A frame 816 wide around an inner 800 gives 16; asking for 416 then resizes to
    // 400.
    int dw = frame.width() - inner.width();
    int dh = frame.height() - inner.height();
    self_->move(r.topLeft());
    self_->resize(std::max(0, r.width() - dw), std::max(0, r.height() - dh));
}

int Control::Left() const {
    return read(left_, outer().x());
}
int Control::Top() const {
    return read(top_, outer().y());
}
int Control::Width() const {
    return read(width_, outer().width());
}
int Control::Height() const {
    return read(height_, outer().height());
}

void Control::setLeft(int twips) {
    // The other three values pass through their getters, which return the twips as written, so
    // setting one side does not round the others.
    Move(twips, Top(), Width(), Height());
}
void Control::setTop(int twips) {
    Move(Left(), twips, Width(), Height());
}
void Control::setWidth(int twips) {
    Move(Left(), Top(), twips, Height());
}
void Control::setHeight(int twips) {
    Move(Left(), Top(), Width(), twips);
}
void Control::Move(int left, int top) {
    Move(left, top, Width(), Height());
}

void Control::Move(int left, int top, int width, int height) {
    QRect r(twipsToPixels(left), twipsToPixels(top), std::max(0, twipsToPixels(width)),
            std::max(0, twipsToPixels(height)));
    setOuter(r);
    // Read back instead of taken from r, since a minimum size, for one, can leave the widget
    // larger than asked. The twips have to be paired with the pixels it really has, or read()
    // would discard them at once.
    QRect now = outer();
    left_ = {left, now.x(), true};
    top_ = {top, now.y(), true};
    width_ = {width, now.width(), true};
    height_ = {height, now.height(), true};
}

int Control::ScaleWidth() const {
    return pixelsToTwips(self_->contentsRect().width());
}
int Control::ScaleHeight() const {
    return pixelsToTwips(self_->contentsRect().height());
}

void Control::SetFocus() {
    // A rebuild still waiting is done first, so a Tab pressed right after this follows the new
    // order.
    applyPendingTabOrder();
    self_->setFocus(Qt::OtherFocusReason);
}

QWidget* Control::ownerWidget() const {
    return ownerOf(self_);
}

}  // namespace forms
