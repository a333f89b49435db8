#pragma once
// Menus: a form's menu bar holds top-level items; an item with children opens a submenu. A
// Caption of "-" makes a separator line.

#include <QAction>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>

class QMenuBar;

namespace forms {

class MenuItem : public QObject {
    Q_OBJECT
  public:
    QString Name() const { return objectName(); }
    int Index() const { return index_; }
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool Visible() const { return visible_; }
    void setVisible(bool on);
    // The item's own setting: Qt reports a hidden action as disabled, VB keeps the two apart.
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool Checked() const { return checked_; }
    void setChecked(bool on);
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // A child item (its parent then opens a submenu).
    MenuItem* AddItem(const QString& name, const QString& caption, int index = -1);
    QList<MenuItem*> Items() const { return children_; }
    MenuItem* ParentItem() const { return parent_; }

    // Clicks the item as a user would (nothing when it is disabled or has a submenu).
    void trigger();

    QAction* action() const { return action_; }
    QMenu* menu() const { return menu_; }

  signals:
    void Click();

  private:
    friend class MenuBar;
    MenuItem(QObject* owner, MenuItem* parent, const QString& name, const QString& caption,
             int index);
    QMenu* ensureMenu();

    MenuItem* parent_;
    int index_;
    QString tag_;
    QAction* action_;
    QPointer<QMenu> menu_;
    QList<MenuItem*> children_;
    QWidget* menuParent_ = nullptr;
    bool checked_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    QString caption_;
};

// The menus of one window.
class MenuBar : public QObject {
    Q_OBJECT
  public:
    explicit MenuBar(QMenuBar* bar);

    MenuItem* AddMenu(const QString& name, const QString& caption, int index = -1);
    // Any item of the tree by name (and index, for a menu control array), without regard to case.
    MenuItem* find(const QString& name, int index = -1) const;
    QList<MenuItem*> Menus() const { return top_; }
    QMenuBar* bar() const { return bar_; }

  private:
    QMenuBar* bar_;
    QList<MenuItem*> top_;
};

}  // namespace forms
