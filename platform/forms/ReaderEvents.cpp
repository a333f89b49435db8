// What the toolkit tells a screen reader of a window disabled as a whole (ReaderEvents.h).
#include "forms/ReaderEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <utility>
#include <vector>

#include "forms/Notice.h"

namespace forms {

namespace {

// A control disabled with the window it lies in (its root: the window whose own setEnabled(false)
// disabled it; a window that belongs to it, a menu's, counts as a control), as the reader knows
// it.
struct Untold {
    QPointer<QWidget> control;
    const QWidget* root = nullptr;
    bool untold = false;  // its disabling was kept off the bus
    bool heard = false;   // the reader was told something else of it while it was disabled
};

struct Record {
    QHash<const QWidget*, Untold> controls;
    // The controls of each root; a root's entry stays once made (its removal is tied to it).
    QHash<const QWidget*, QVector<const QWidget*>> byRoot;
};

Record& record() {
    static Record r;
    return r;
}

// The window whose own setEnabled(false) disabled `control`; nullptr when another widget's did
// (a container's).
const QWidget* rootOf(const QWidget* control) {
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (w->testAttribute(Qt::WA_ForceDisabled)) return w->isWindow() ? w : nullptr;
    return nullptr;
}

// The control's entry, made for `root` when it has none (nullptr when it has no root).
Untold* entryOf(QWidget* control) {
    Record& r = record();
    auto it = r.controls.find(control);
    if (it != r.controls.end() && it->control == control) return &*it;
    const QWidget* root = rootOf(control);
    if (!root) return nullptr;
    if (!r.byRoot.contains(root)) {
        QObject::connect(root, &QObject::destroyed, qApp, [root] {
            Record& r = record();
            for (const QWidget* c : r.byRoot.take(root)) r.controls.remove(c);
        });
    }
    r.byRoot[root].push_back(control);
    Untold entry;
    entry.control = control;
    entry.root = root;
    return &*r.controls.insert(control, entry);
}

bool onlyEnabling(const QAccessibleEvent* event) {
    if (event->type() != QAccessible::StateChanged) return false;
    QAccessible::State disabled;
    disabled.disabled = true;
    return static_cast<const QAccessibleStateChangeEvent*>(event)->changedStates() == disabled;
}

void filter(QAccessibleEvent* event);

// Passes the event on to the accessibility bus.
void forward(QAccessibleEvent* event) {
    // The toolkit has brought a table's own record up to date before the handler runs, and the
    // bus passes nothing of a table's model change: telling it again would do the first twice.
    if (event->type() == QAccessible::TableModelChanged) return;
    // The toolkit's call with no handler on its hook is the way to the bus: the filter is off the
    // hook for that call alone, and back on however it ends. What the bus raises inside the call
    // goes to it straight.
    struct OffTheHook {
        OffTheHook() { QAccessible::installUpdateHandler(nullptr); }
        ~OffTheHook() { QAccessible::installUpdateHandler(&filter); }
    } off;
    QAccessible::updateAccessibility(event);
}

// `root` enabled again: the controls it leaves disabled that the reader was not told of are told
// now; its record of them goes.
void rootEnabled(const QWidget* root) {
    Record& r = record();
    auto it = r.byRoot.find(root);
    if (it == r.byRoot.end()) return;
    const QVector<const QWidget*> controls = std::exchange(*it, {});
    for (const QWidget* c : controls) {
        const auto e = r.controls.find(c);
        if (e == r.controls.end() || e->root != root) continue;
        const Untold entry = *e;
        r.controls.erase(e);
        if (!entry.untold || !entry.control || entry.control->isEnabled() ||
            !entry.control->isVisible())
            continue;
        QAccessible::State disabled;
        disabled.disabled = true;
        QAccessibleStateChangeEvent told(entry.control, disabled);
        forward(&told);
    }
}

// Whether the event goes on to the bus as it is; keeps the record the filter needs.
bool passes(QAccessibleEvent* event) {
    auto* widget = qobject_cast<QWidget*>(event->object());
    if (!widget || !QAccessible::isActive()) return true;
    const bool disabledByRoot =
        !widget->isEnabled() && !widget->testAttribute(Qt::WA_ForceDisabled);
    if (!onlyEnabling(event)) {
        // Told of while disabled with its root (its focus taken at the disabling, its text
        // changed): the reader may read it disabled now.
        if (disabledByRoot)
            if (Untold* e = entryOf(widget)) e->heard = true;
        return true;
    }
    if (disabledByRoot) {
        // The toolkit tells each control's disabling before its root's own.
        Untold* e = entryOf(widget);
        if (!e) return true;
        e->untold = true;
        return false;
    }
    if (!widget->isEnabled()) return true;  // its own disabling, or its root's
    // Enabled: with its root (before the root's own change) or on its own.
    Record& r = record();
    bool told = true;
    if (const auto e = r.controls.find(widget); e != r.controls.end()) {
        if (e->control == widget && e->untold) told = e->heard;
        r.controls.erase(e);
    }
    if (r.byRoot.contains(widget)) {
        if (told) forward(event);
        rootEnabled(widget);
        return false;
    }
    return told;
}

// The focus as the reader is told it. A focus that moves on within one pass of the event loop
// (a page shown anew hands it to its tab strip and back to the box) is told once, where it ends,
// and the caret and selection of the control it ends on after it, those it had as it took the
// focus included: a reader skips a focus that comes again later as a duplicate, and one that
// hears a box's caret move before its focus takes the box for the one it is in already and says
// only its figure.
struct HeldText {
    QAccessible::Event type;
    int first, second;
};
struct HeldFocus {
    bool held = false;
    bool focus = false;  // a focus is held (else only the text of a control taking it)
    QPointer<QObject> object;
    int child = -1;
    std::vector<HeldText> text;  // of `object`, in order
};

HeldFocus& heldFocus() {
    static HeldFocus h;
    return h;
}

// The control the reader was told has the focus last.
QPointer<QObject>& toldFocus() {
    static QPointer<QObject> told;
    return told;
}

void tellHeldFocus() {
    HeldFocus held = std::exchange(heldFocus(), {});
    if (!held.object || !QAccessible::isActive()) return;
    if (held.focus) {
        QAccessibleEvent focus(held.object, QAccessible::Focus);
        if (held.child >= 0) focus.setChild(held.child);
        toldFocus() = held.object;
        if (passes(&focus)) forward(&focus);
    }
    for (const HeldText& t : held.text) {
        if (t.type == QAccessible::TextCaretMoved) {
            QAccessibleTextCursorEvent moved(held.object, t.first);
            forward(&moved);
        } else {
            QAccessibleTextSelectionEvent selected(held.object, t.first, t.second);
            forward(&selected);
        }
    }
}

void hold(HeldFocus& h) {
    if (!h.held) QTimer::singleShot(0, qApp, &tellHeldFocus);
    h.held = true;
}

// Whether the event waits for the focus held; keeps what tellHeldFocus tells.
bool holds(QAccessibleEvent* event) {
    HeldFocus& h = heldFocus();
    if (event->type() == QAccessible::Focus && event->child() >= 0) {
        // A cell of a grid or a list: told as it comes, its index is the model's now (the focus
        // held before it first).
        if (h.held) tellHeldFocus();
        toldFocus() = event->object();
        return false;
    }
    if (event->type() == QAccessible::Focus) {
        hold(h);
        if (h.object != event->object()) h.text.clear();
        h.focus = true;
        h.object = event->object();
        h.child = event->child();
        return true;
    }
    const bool text = event->type() == QAccessible::TextCaretMoved ||
                      event->type() == QAccessible::TextSelectionChanged;
    const bool edited = event->type() == QAccessible::TextInserted ||
                        event->type() == QAccessible::TextRemoved ||
                        event->type() == QAccessible::TextUpdated;
    if (!text && !edited) return false;
    auto* w = qobject_cast<QWidget*>(event->object());
    // The text and caret of a box whose page went (its figure written again as it lost the
    // focus): a reader would follow them there, out of the page the focus is in, and say them.
    if (w && !w->isVisible()) return true;
    // The text, caret and selection of the box the clerk leaves, as it gives up the focus (its
    // figure written again): a reader that has not heard of the next box yet says "Text
    // unselected." or "Selection deleted." of it.
    if (w && !w->hasFocus() && toldFocus() == event->object()) return true;
    if (!text) return false;
    if (!h.held) {
        // A control taking the focus moves its caret before its focus is told.
        if (!w || !w->hasFocus() || toldFocus() == event->object()) return false;
        hold(h);
        h.object = event->object();
    }
    if (event->object() != h.object) return true;
    if (event->type() == QAccessible::TextCaretMoved) {
        h.text.push_back(
            {event->type(), static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition(), 0});
    } else {
        auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        h.text.push_back({event->type(), selection->selectionStart(), selection->selectionEnd()});
    }
    return true;
}

// Whether the event tells a focus of a control whose window is disabled as a whole: none the
// clerk has. The toolkit tells one as the disabling takes the focus from the control, and one of a
// table's current cell as its rows are read afresh meanwhile; a reader would leave the control for
// it, and say it again as the focus comes back.
bool focusOfADisabledWindow(const QAccessibleEvent* event) {
    const auto* w = qobject_cast<const QWidget*>(event->object());
    return event->type() == QAccessible::Focus && w && !w->window()->isEnabled();
}

// What the filter does with an event once a removal it held is dealt with.
void pass(QAccessibleEvent* event) {
    if (focusOfADisabledWindow(event) || holds(event)) return;
    // A notice shown again as it was heard (Notice.h) is one wait said once.
    if (event->type() == QAccessible::ObjectShow &&
        !noteShowing(qobject_cast<QWidget*>(event->object())))
        return;
    if (passes(event)) forward(event);
}

// A removal of text held until the next event: a key typed over a selection removes it and
// inserts the key's character in its place, and a reader says "Selection deleted." of a removal
// of selected text, where the clerk who sees the box sees only the figure typed.
struct HeldRemoval {
    QPointer<QObject> object;
    int child = -1;
    int position = 0;
    QString text;
};

HeldRemoval& heldRemoval() {
    static HeldRemoval h;
    return h;
}

void tellHeldRemoval() {
    const HeldRemoval held = std::exchange(heldRemoval(), {});
    if (!held.object || !QAccessible::isActive()) return;
    QAccessibleTextRemoveEvent removed(held.object, held.position, held.text);
    removed.setChild(held.child);
    pass(&removed);
}

// Whether the event is held, or dropped, as a removal a typed key's insertion replaces; a removal
// held before any other event is passed on first.
bool replaces(QAccessibleEvent* event) {
    if (HeldRemoval& held = heldRemoval(); held.object) {
        const bool inserted =
            event->type() == QAccessible::TextInserted && event->object() == held.object &&
            static_cast<QAccessibleTextInsertEvent*>(event)->changePosition() == held.position;
        if (inserted)
            heldRemoval() = {};
        else
            tellHeldRemoval();
    }
    if (event->type() != QAccessible::TextRemoved || !event->object()) return false;
    auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
    heldRemoval() = {event->object(), event->child(), removed->changePosition(),
                     removed->textRemoved()};
    QTimer::singleShot(0, qApp, &tellHeldRemoval);
    return true;
}

// The controls kept off the bus now, each as often as it is.
QHash<const QObject*, int>& keptOff() {
    static QHash<const QObject*, int> kept;
    return kept;
}

void filter(QAccessibleEvent* event) {
    if (keptOff().contains(event->object())) return;
    if (!replaces(event)) pass(event);
}

}  // namespace

void readWindowsDisabledAsAWhole() {
    static const bool installed = (QAccessible::installUpdateHandler(&filter), true);
    (void)installed;
}

KeptOffTheBus::KeptOffTheBus(QObject* control) : control_(control) {
    readWindowsDisabledAsAWhole();
    if (control) ++keptOff()[control];
}

KeptOffTheBus::~KeptOffTheBus() {
    if (!control_) return;
    auto it = keptOff().find(control_.data());
    if (it != keptOff().end() && --*it == 0) keptOff().erase(it);
}

}  // namespace forms
