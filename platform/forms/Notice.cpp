// Notices a screen reader speaks (Notice.h).
#include "forms/Notice.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <utility>
#include <vector>

#include "forms/Form.h"
#include "forms/focus/TypeAhead.h"

namespace forms {

namespace {

constexpr const char* kNotice = "rwNotice";
constexpr const char* kSaid = "rwSaidNotice";
constexpr const char* kNoticeText = "rwNoticeText";

class NoticeReader : public QAccessibleWidget {
  public:
    explicit NoticeReader(QLabel* label) : QAccessibleWidget(label, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    // Read as a child of the container of the control it stands beside, where it has one: a
    // reader names no window or page of it that the control does not share.
    QAccessibleInterface* parent() const override {
        if (beside_ && beside_->parentWidget())
            return QAccessible::queryAccessibleInterface(beside_->parentWidget());
        return QAccessibleWidget::parent();
    }
    void standBeside(QWidget* control) { beside_ = control; }

  private:
    QPointer<QWidget> beside_;
};

// A notice window: named by its caption and its text as last announced.
class NoticeWindowReader : public QAccessibleWidget {
  public:
    NoticeWindowReader(QWidget* window, QLabel* text)
        : QAccessibleWidget(window, QAccessible::Notification), text_(text) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return told_.isNull() ? now() : told_;
        return QAccessibleWidget::text(t);
    }
    // Told anew, unless it is the notice heard last, hidden in this pass of the event loop and
    // shown again (a run that takes its notice down and puts it up again between its steps).
    void tell() {
        if (!widget()->isVisible() && now() == heard_) return;
        told_ = now();
        heard_.clear();
    }
    // A showing noted as heard; one as heard last is not told again.
    bool noteShowing() {
        const QString name = text(QAccessible::Name);
        return std::exchange(heard_, name) != name;
    }
    // Hidden: once the pass of the event loop is over with it still hidden, and unloaded (a
    // notice stepped aside for a window that asks the clerk stays loaded), its wait is over.
    void hidden() {
        QTimer::singleShot(0, widget(), [w = widget()] {
            auto* read =
                dynamic_cast<NoticeWindowReader*>(QAccessible::queryAccessibleInterface(w));
            const auto* form = qobject_cast<const Form*>(w);
            if (read && !w->isVisible() && !(form && form->Loaded())) read->heard_.clear();
        });
    }

  private:
    QString now() const {
        const QString caption = widget()->windowTitle().trimmed();
        return text_ ? caption + QLatin1Char(' ') + text_->text() : caption;
    }

    QPointer<QLabel> text_;
    QString told_;
    QString heard_;  // its name at the showing told last
};

QAccessibleInterface* noticeFactory(const QString&, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (label && label->property(kNotice).toBool()) return new NoticeReader(label);
    auto* window = qobject_cast<QWidget*>(object);
    if (window && window->isWindow()) {
        if (auto* text = window->property(kNoticeText).value<QLabel*>())
            return new NoticeWindowReader(window, text);
    }
    return nullptr;
}

void installFactory() {
    static const bool installed = (QAccessible::installFactory(noticeFactory), true);
    (void)installed;
}

// `widget` read afresh (it was read before it became a notice, while a reader listened).
void readAfresh(QWidget* widget) {
    if (QAccessibleInterface* read = QAccessible::queryAccessibleInterface(widget);
        read && read->role() != QAccessible::Notification) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(read));
    }
}

bool isNoticeUp(const QWidget* n) {
    return n->isVisible() && focus::isNotice(n) && qobject_cast<const Form*>(n);
}

// The windows that ask the clerk during a wait, and the notices that stepped aside for them.
struct StepAside : QObject {
    std::vector<QPointer<QWidget>> asking;
    std::vector<QPointer<QWidget>> notices;
    // A notice window hides: its reader is told. A window that asks hides: the notices may come
    // back.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide) return false;
        if (!watched->property(kNoticeText).isValid()) {
            comeBackSoon();
        } else if (auto* read = dynamic_cast<NoticeWindowReader*>(
                       QAccessible::queryAccessibleInterface(watched))) {
            read->hidden();
        }
        return false;
    }
    bool askerUp() {
        std::erase_if(asking, [](const QPointer<QWidget>& a) { return !a || !a->isVisible(); });
        return !asking.empty();
    }
    // A notice is up, or one that stepped aside is still the program's.
    bool waitAnnounced() {
        std::erase_if(notices, [](const QPointer<QWidget>& n) {
            const auto* form = qobject_cast<const Form*>(n.data());
            return !form || !form->Loaded() || form->isVisible();
        });
        return !notices.empty() || noticeUp();
    }
    void stepAside() {
        if (!askerUp()) return;
        for (QWidget* n : QApplication::topLevelWidgets()) {
            if (!isNoticeUp(n)) continue;
            notices.emplace_back(n);
            n->hide();
        }
    }
    void comeBackSoon() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (askerUp() || !waitAnnounced()) return;
                for (const QPointer<QWidget>& n : std::exchange(notices, {})) {
                    n->show();
                    n->raise();
                }
            },
            Qt::QueuedConnection);
    }
};

StepAside& stepping() {
    static auto* s = new StepAside;
    return *s;
}

}  // namespace

bool noticeUp() {
    const QWidgetList all = QApplication::topLevelWidgets();
    return std::any_of(all.begin(), all.end(), isNoticeUp);
}

bool asksTheClerk(QWidget& window) {
    StepAside& s = stepping();
    if (focus::isNotice(&window)) {
        if (s.askerUp())
            QMetaObject::invokeMethod(
                &s, [&s] { s.stepAside(); }, Qt::QueuedConnection);
        return false;
    }
    const bool asks = std::find(s.asking.begin(), s.asking.end(), &window) != s.asking.end();
    if (!asks) {
        if (!qobject_cast<QDialog*>(&window) || !s.waitAnnounced()) return false;
        s.asking.emplace_back(&window);
        window.installEventFilter(&s);
        QObject::connect(&window, &QObject::destroyed, &s, [&s] { s.comeBackSoon(); });
    }
    s.stepAside();
    return true;
}

void markAsNotice(QLabel* label) {
    installFactory();
    label->setProperty(kNotice, true);
    // A label already read as a plain label (its text set while a reader listened) is read
    // afresh, as a notice.
    readAfresh(label);
}

void markAsNoticeWindow(QWidget* window, QLabel* text) {
    installFactory();
    window->setProperty(kNoticeText, QVariant::fromValue(text));
    window->installEventFilter(&stepping());
    readAfresh(window);
}

void announceNoticeWindow(QWidget* window) {
    auto* read = dynamic_cast<NoticeWindowReader*>(QAccessible::queryAccessibleInterface(window));
    if (!read) return;
    read->tell();
    if (!QAccessible::isActive()) return;
    QAccessibleEvent named(window, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    // A window that shows already is told as shown anew; one about to show, by its showing.
    if (!window->isVisible()) return;
    QAccessibleEvent shown(window, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

bool noteShowing(QWidget* window) {
    if (!window || !window->isWindow() || !window->property(kNoticeText).isValid()) return true;
    auto* read = dynamic_cast<NoticeWindowReader*>(QAccessible::queryAccessibleInterface(window));
    return !read || read->noteShowing();
}

void sayNotice(QWidget* control, const QString& text) {
    if (!control || !QAccessible::isActive()) return;
    QWidget* window = control->window();
    // One unseen notice per window, a label that is never shown.
    auto* said = window->findChild<QLabel*>(QLatin1String(kSaid), Qt::FindDirectChildrenOnly);
    if (!said) {
        said = new QLabel(window);
        said->setObjectName(QLatin1String(kSaid));
        said->hide();
        markAsNotice(said);
    }
    said->setText(text);
    if (auto* read = dynamic_cast<NoticeReader*>(QAccessible::queryAccessibleInterface(said)))
        read->standBeside(control);
    // Told as shown, which is what a reader speaks; it stays hidden on the window.
    QAccessibleEvent shown(said, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void announceNotice(QLabel* label, QWidget* beside) {
    if (auto* read = dynamic_cast<NoticeReader*>(QAccessible::queryAccessibleInterface(label)))
        read->standBeside(beside);
    // Shown anew: the showing is what the bus tells a screen reader.
    if (label->isVisible()) label->hide();
    label->show();
    QAccessibleEvent alert(label, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

}  // namespace forms
