// Notices a screen reader speaks (Notice.h).
#include "forms/Notice.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>

namespace forms {

namespace {

constexpr const char* kNotice = "rwNotice";
constexpr const char* kSaid = "rwSaidNotice";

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

QAccessibleInterface* noticeFactory(const QString&, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (label && label->property(kNotice).toBool()) return new NoticeReader(label);
    return nullptr;
}

}  // namespace

void markAsNotice(QLabel* label) {
    static const bool installed = (QAccessible::installFactory(noticeFactory), true);
    (void)installed;
    label->setProperty(kNotice, true);
    // A label already read as a plain label (its text set while a reader listened) is read
    // afresh, as a notice.
    if (QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
        read && read->role() != QAccessible::Notification) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(read));
    }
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
