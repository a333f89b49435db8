// Controls named by the captions beside them (Captions.h).
#include "forms/Captions.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QWidget>
#include <cstdlib>

#include "forms/Label.h"
#include "forms/TextBox.h"

namespace forms {

namespace {

bool named(QWidget* w) {
    // A name given is the name read, without asking the toolkit; not for a combo box or a tab
    // strip, which the toolkit reads by their text.
    if (!w->accessibleName().trimmed().isEmpty() && !qobject_cast<QComboBox*>(w) &&
        !qobject_cast<QTabBar*>(w)) {
        return true;
    }
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a && !a->text(QAccessible::Name).trimmed().isEmpty();
}

// A label on the control's row: the nearest one ending left of the control's middle, or one
// beginning just right of it (a check box's caption); else the one right above it (a list's).
Label* captionBeside(QWidget* control) {
    QWidget* parent = control->parentWidget();
    if (!parent) return nullptr;
    const QRect at = control->geometry();
    // A shown caption that labels no control yet.
    QList<Label*> captions;
    for (auto* l : parent->findChildren<Label*>(Qt::FindDirectChildrenOnly)) {
        if (!l->isHidden() && !l->text().trimmed().isEmpty() && !l->buddy()) captions.append(l);
    }
    Label* best = nullptr;
    int bestGap = 0;
    for (auto* l : captions) {
        const QRect r = l->geometry();
        if (std::abs(r.center().y() - at.center().y()) > std::max(at.height(), 20)) continue;
        int gap;
        if (r.right() <= at.center().x()) {
            gap = at.left() - r.right();
        } else if (r.left() >= at.right() - 4 && r.left() - at.right() < 40) {
            gap = r.left() - at.right();
        } else {
            continue;
        }
        gap = std::abs(gap);
        if (!best || gap < bestGap) {
            best = l;
            bestGap = gap;
        }
    }
    if (best) return best;
    for (auto* l : captions) {
        const QRect r = l->geometry();
        const int gap = at.top() - r.bottom();
        if (gap < -2 || gap > 2 * r.height() + 8) continue;
        if (r.right() < at.left() || r.left() > at.right()) continue;
        if (!best || gap < bestGap) {
            best = l;
            bestGap = gap;
        }
    }
    return best;
}

}  // namespace

void nameByCaptions(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || w->focusPolicy() == Qt::NoFocus || named(w)) continue;
        // The edit inside a box: the box is the control with the caption.
        QWidget* control = w;
        if (qobject_cast<TextBox*>(w->parentWidget()) ||
            qobject_cast<QComboBox*>(w->parentWidget()))
            control = w->parentWidget();
        if (control != w && named(control)) {
            w->setAccessibleName(
                QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name));
            continue;
        }
        Label* caption = captionBeside(control);
        if (!caption) continue;
        const QString name = spokenCaption(caption->Caption());
        if (name.isEmpty()) continue;
        caption->setLabelFor(control);
        setReadName(control, name);
    }
}

void setReadName(QWidget* control, const QString& name) {
    if (auto* box = qobject_cast<TextBox*>(control)) {
        box->setAccessibleName(name);
        return;
    }
    control->setAccessibleName(name);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (QLineEdit* typed = combo->lineEdit()) typed->setAccessibleName(name);
    }
}

}  // namespace forms
