#pragma once
#include <QTabBar>

#include "forms/Control.h"

namespace forms {

// A tab strip. Tabs are numbered from 1 as in the designs; each has a Caption, a Key and a Tag.
// Click is raised when the selected tab changes, by the user or by code.
class TabStrip : public Ctl<QTabBar> {
    Q_OBJECT
  public:
    explicit TabStrip(QWidget* parent = nullptr);

    int AddTab(const QString& caption, const QString& key = QString(), const QString& tag = {});
    void RemoveTab(int tab);
    void ClearTabs();
    int TabCount() const { return count(); }
    QString TabCaption(int tab) const;
    void setTabCaption(int tab, const QString& caption);
    QString TabKey(int tab) const;
    QString TabTag(int tab) const;
    int TabByKey(const QString& key) const;  // 0 when there is none

    int SelectedTab() const { return currentIndex() + 1; }  // 0 with no tabs
    void setSelectedTab(int tab);                           // vb::Err 35600 out of range

  signals:
    void Click();

  private:
    int checked(int tab) const;
};

}  // namespace forms
