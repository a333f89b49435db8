// Controls named by the captions beside them (Captions.h).
#include "forms/Captions.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "forms/Label.h"
#include "forms/TextBox.h"
#include "forms/Twips.h"
#include "forms/focus/TypeAhead.h"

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

// A label on the control's row that labels no control yet.
Label* captionBeside(QWidget* control) {
    QWidget* parent = control->parentWidget();
    if (!parent) return nullptr;
    QList<Label*> labels;
    std::vector<PlacedCaption> captions;
    auto inTwips = [](const QRect& r) {
        return TwipsRect{pixelsToTwips(r.left()), pixelsToTwips(r.top()), pixelsToTwips(r.width()),
                         pixelsToTwips(r.height())};
    };
    for (auto* l : parent->findChildren<Label*>(Qt::FindDirectChildrenOnly)) {
        if (l->isHidden() || l->buddy()) continue;
        labels.append(l);
        captions.push_back({inTwips(l->geometry()), spokenCaption(l->Caption())});
    }
    const int found = captionOnRow(inTwips(control->geometry()), captions);
    return found < 0 ? nullptr : labels[found];
}

constexpr const char* kShownOnly = "rwShownChildrenOnly";

class ShownChildrenReader : public QAccessibleWidget {
  public:
    explicit ShownChildrenReader(QWidget* container) : QAccessibleWidget(container) {}
    int childCount() const override { return int(shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> all = shown();
        return index >= 0 && index < int(all.size()) ? all[size_t(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> all = shown();
        const auto at = std::find(all.begin(), all.end(), child);
        return at == all.end() ? -1 : int(at - all.begin());
    }

  private:
    std::vector<QAccessibleInterface*> shown() const {
        std::vector<QAccessibleInterface*> out;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* c = QAccessibleWidget::child(i);
            auto* w = c ? qobject_cast<QWidget*>(c->object()) : nullptr;
            if (c && !(w && w->isHidden())) out.push_back(c);
        }
        return out;
    }
};

constexpr const char* kPage = "rwPage";

class PageReader : public QAccessibleWidget {
  public:
    explicit PageReader(QWidget* page) : QAccessibleWidget(page, QAccessible::PageTab) {}
};

constexpr const char* kGroup = "rwGroup";

class GroupReader : public QAccessibleWidget {
  public:
    explicit GroupReader(QWidget* container)
        : QAccessibleWidget(container, QAccessible::Grouping) {}
};

constexpr const char* kWindow = "rwWindow";

// A window of the program read as the top-level window it is: a frame, modal while the program
// holds it modal, as a window of the desktop is; the toolkit would read each as a dialog, whose
// every caption a reader speaks when it is activated. A box the program raises on its own (a
// question, a refusal) is the dialog it is.
class WindowReader : public QAccessibleWidget {
  public:
    explicit WindowReader(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
    // Decided as the window shows and kept: a reader keeps the role it first reads of a window,
    // and a window shown is a box or not for good.
    QAccessible::Role role() const override {
        if (decided_) return role_;
        const QAccessible::Role now =
            focus::isBox(widget()) ? QAccessible::Dialog : QAccessible::Window;
        if (widget()->isVisible()) {
            role_ = now;
            decided_ = true;
        }
        return now;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (widget()->windowModality() != Qt::NonModal) s.modal = true;
        return s;
    }

  private:
    mutable bool decided_ = false;
    mutable QAccessible::Role role_ = QAccessible::Window;
};

QAccessibleInterface* pageFactory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (w && w->property(kPage).toBool()) return new PageReader(w);
    if (w && w->property(kGroup).toBool()) return new GroupReader(w);
    // A notice window (the wait) is read as the notice it is (Notice.h).
    if (w && w->isWindow() && w->property(kWindow).toBool() && !focus::isNotice(w))
        return new WindowReader(w);
    if (w && w->property(kShownOnly).toBool()) return new ShownChildrenReader(w);
    return nullptr;
}

// The factory of the readers made here, installed once.
void installReaders() {
    static const bool installed = (QAccessible::installFactory(pageFactory), true);
    (void)installed;
}

// `w` read afresh by the readers made here.
void readAfresh(QWidget* w) {
    if (QAccessibleInterface* read = QAccessible::queryAccessibleInterface(w);
        read && !dynamic_cast<PageReader*>(read) && !dynamic_cast<ShownChildrenReader*>(read) &&
        !dynamic_cast<WindowReader*>(read) && !dynamic_cast<GroupReader*>(read))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(read));
}

// Two tops closer than this stand on one row (a line is 420 twips, 28 pixels).
constexpr int kRowSlack = 150;
constexpr int kLine = 420;
// A check box's caption begins this near its right edge at most.
constexpr int kBesideRight = 600;

}  // namespace

bool isLineLabel(const QString& caption) {
    static const QRegularExpression line(QStringLiteral("^[A-Z]{1,3}(-\\d+[a-z]?)?$"));
    return line.match(caption.trimmed()).hasMatch();
}

bool standsOnRow(const TwipsRect& control, const TwipsRect& caption) {
    const int middleY = caption.top + caption.height / 2;
    return middleY >= control.top &&
           middleY <= control.top + std::max(std::min(control.height, kLine), 0);
}

int captionOnRow(const TwipsRect& control, const std::vector<PlacedCaption>& captions) {
    const int right = control.left + control.width;
    const int middleX = control.left + control.width / 2;
    const int lineBottom = control.top + std::max(std::min(control.height, kLine), 0);
    auto usable = [](const PlacedCaption& c) {
        return !c.text.trimmed().isEmpty() && !isLineLabel(c.text);
    };
    int best = -1;
    int bestGap = 0;
    bool bestRight = false;
    bool bestWithin = false;
    for (size_t i = 0; i < captions.size(); ++i) {
        const PlacedCaption& c = captions[i];
        if (!usable(c)) continue;
        const int middleY = c.at.top + c.at.height / 2;
        if (middleY < control.top - kRowSlack || middleY > lineBottom + kRowSlack) continue;
        const bool within = standsOnRow(control, c.at);
        const int cRight = c.at.left + c.at.width;
        int gap;
        bool onRight = false;
        if (cRight <= middleX) {
            gap = std::abs(control.left - cRight);
        } else if (c.at.left >= right - kRowSlack && c.at.left - right < kBesideRight) {
            gap = std::abs(c.at.left - right);
            onRight = true;
        } else {
            continue;
        }
        if (best >= 0 && bestWithin && !within) continue;
        if (best < 0 || (within && !bestWithin) || gap < bestGap ||
            (gap == bestGap && onRight && !bestRight)) {
            best = static_cast<int>(i);
            bestGap = gap;
            bestRight = onRight;
            bestWithin = within;
        }
    }
    if (best >= 0) return best;
    // A list's caption above it.
    for (size_t i = 0; i < captions.size(); ++i) {
        const PlacedCaption& c = captions[i];
        if (!usable(c)) continue;
        const int gap = control.top - (c.at.top + c.at.height);
        if (gap < -30 || gap > 2 * c.at.height + 120) continue;
        if (c.at.left + c.at.width < control.left || c.at.left > right) continue;
        if (best < 0 || gap < bestGap) {
            best = static_cast<int>(i);
            bestGap = gap;
        }
    }
    return best;
}

void nameAsPage(QWidget* page, const QString& caption) {
    installReaders();
    const QString name = spokenCaption(caption);
    if (page->property(kPage).toBool() && page->accessibleName() == name) return;
    page->setAccessibleName(name);
    if (page->property(kPage).toBool()) return;
    page->setProperty(kPage, true);
    readAfresh(page);
}

void readAsGroup(QWidget* container, const QString& name) {
    installReaders();
    container->setAccessibleName(name);
    container->setProperty(kGroup, true);
    readAfresh(container);
}

void readAsWindow(QWidget* window) {
    installReaders();
    if (window->property(kWindow).toBool()) return;
    window->setProperty(kWindow, true);
    readAfresh(window);
}

void readShownChildrenOnly(QWidget* container) {
    installReaders();
    container->setProperty(kShownOnly, true);
    readAfresh(container);
}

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
