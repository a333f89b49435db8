#include "forms/Menu.h"

#include <QMenuBar>

namespace forms {

MenuItem::MenuItem(QObject* owner, MenuItem* parent, const QString& name, const QString& caption,
                   int index)
    : QObject(owner), parent_(parent), index_(index) {
    setObjectName(name);
    action_ = new QAction(this);
    action_->setObjectName(name);
    setCaption(caption);
    connect(action_, &QAction::triggered, this, [this] {
        // The check mark is the program's to set; a click only reports.
        if (action_->isCheckable()) action_->setChecked(checked_);
        emit Click();
    });
}

void MenuItem::setCaption(const QString& caption) {
    caption_ = caption;
    const bool separator = caption == "-";
    action_->setSeparator(separator);
    // A separator draws its line only; its "-" caption is not shown beside it.
    action_->setText(separator ? QString() : caption);
}

void MenuItem::setVisible(bool on) {
    visible_ = on;
    action_->setVisible(on);
    action_->setEnabled(enabled_);
}

void MenuItem::setEnabled(bool on) {
    enabled_ = on;
    action_->setEnabled(on);
}

void MenuItem::setChecked(bool on) {
    checked_ = on;
    // Without its mark an item shows nothing beside it, like the items never marked (a checkable
    // item would show an empty box, and be read as a check box not checked).
    action_->setCheckable(on);
    action_->setChecked(on);
}

QMenu* MenuItem::ensureMenu() {
    if (!menu_) {
        menu_ = new QMenu(menuParent_);
        action_->setMenu(menu_);
        // A menu that opens a submenu is clicked too, as the windows use to update their items.
        connect(menu_, &QMenu::aboutToShow, this, [this] { emit Click(); });
    }
    return menu_;
}

MenuItem* MenuItem::AddItem(const QString& name, const QString& caption, int index) {
    auto* item = new MenuItem(this, this, name, caption, index);
    item->menuParent_ = menuParent_;
    ensureMenu()->addAction(item->action_);
    children_.append(item);
    return item;
}

void MenuItem::trigger() {
    if (!enabled_ || !visible_ || action_->isSeparator()) return;
    if (menu_) {
        emit Click();
        return;
    }
    action_->trigger();
}

MenuBar::MenuBar(QMenuBar* bar) : QObject(bar), bar_(bar) {}

MenuItem* MenuBar::AddMenu(const QString& name, const QString& caption, int index) {
    auto* item = new MenuItem(this, nullptr, name, caption, index);
    item->menuParent_ = bar_;
    bar_->addAction(item->action_);
    top_.append(item);
    return item;
}

namespace {
MenuItem* findIn(const QList<MenuItem*>& items, const QString& name, int index) {
    for (MenuItem* m : items) {
        if ((index < 0 || m->Index() == index) &&
            m->Name().compare(name, Qt::CaseInsensitive) == 0) {
            return m;
        }
        if (MenuItem* hit = findIn(m->Items(), name, index)) return hit;
    }
    return nullptr;
}
}  // namespace

MenuItem* MenuBar::find(const QString& name, int index) const {
    return findIn(top_, name, index);
}

}  // namespace forms
