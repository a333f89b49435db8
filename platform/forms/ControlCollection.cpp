/*
 * Walks the widget tree once, on construction, and answers every look-up from the list made then.
 * Controls added later do not appear in it, and pointers to controls deleted since are not
 * cleared, so a collection is best fetched anew for each use.
 */
#include "forms/ControlCollection.h"

#include <algorithm>

#include "vb/Err.h"

namespace forms {

namespace {

void collect(const QWidget* parent, QList<Control*>& out) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) continue;
        // A plain Qt widget is not listed itself, but its children are still searched. The walk
        // goes depth first: a frame is followed by its contents, then by its next sibling.
        Control* c = Control::of(w);
        if (c) out.append(c);
        // A nested owner keeps its controls to itself.
        if (!dynamic_cast<ControlOwner*>(w)) collect(w, out);
    }
}

}  // namespace

ControlCollection::ControlCollection(const QWidget* root) {
    collect(root, items_);
}

Control* ControlCollection::Item(int position) const {
    if (position < 0 || position >= items_.size()) {
        throw vb::Err(vb::errnum::SubscriptOutOfRange, "Subscript out of range");
    }
    return items_[position];
}

Control* ControlCollection::find(const QString& name, int index) const {
    for (Control* c : items_) {
        // A negative index accepts any element, so the first control of that name is found.
        if (index >= 0 && c->Index() != index) continue;
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0) return c;
    }
    return nullptr;
}

Control* ControlCollection::Item(const QString& name, int index) const {
    Control* c = find(name, index);
    if (!c) {
        throw vb::Err(730, "Control '" + name.toStdString() + "' not found");
    }
    return c;
}

QList<Control*> ControlCollection::Array(const QString& name) const {
    QList<Control*> out;
    for (Control* c : items_) {
        if (c->Index() >= 0 && c->Name().compare(name, Qt::CaseInsensitive) == 0) out.append(c);
    }
    // Places in the result match Index only when the array has no gaps: elements 0, 2 and 5 end up
    // at 0, 1 and 2.
    std::sort(out.begin(), out.end(),
              [](Control* a, Control* b) { return a->Index() < b->Index(); });
    return out;
}

}  // namespace forms
