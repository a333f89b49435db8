/*
 * Puts numbering from 1, keys and tags on Qt's tab bar. Key and tag sit in each tab's own data as
 * a list of two strings, so they go with the tab and no separate index needs updating.
 */
#include "forms/TabStrip.h"

#include "vb/Err.h"

namespace forms {

TabStrip::TabStrip(QWidget* parent) : Ctl<QTabBar>(parent) {
    setDrawBase(true);
    setExpanding(false);
    // The page chooser; each tab is read by its caption.
    setAccessibleName(QStringLiteral("Pages"));
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        // Qt gives -1 once the last tab is gone, which is no selection to report.
        if (index >= 0) emit Click();
    });
}

int TabStrip::checked(int tab) const {
    if (tab < 1 || tab > count()) throw vb::Err(35600, "Index out of bounds");
    return tab - 1;
}

int TabStrip::AddTab(const QString& caption, const QString& key, const QString& tag) {
    // Several tabs may go without a key; without the first test the second of them would be
    // refused.
    if (!key.isEmpty() && TabByKey(key) != 0) {
        throw vb::Err(35602, "Key is not unique in collection");
    }
    int i = addTab(caption);
    setTabData(i, QStringList{key, tag});
    return i + 1;
}

void TabStrip::RemoveTab(int tab) {
    removeTab(checked(tab));
}

void TabStrip::ClearTabs() {
    // Removing the current tab makes Qt select a neighbour, which would raise Click.
    QSignalBlocker block(this);
    while (count() > 0) removeTab(0);
}

QString TabStrip::TabCaption(int tab) const {
    return tabText(checked(tab));
}
void TabStrip::setTabCaption(int tab, const QString& caption) {
    setTabText(checked(tab), caption);
}

QString TabStrip::TabKey(int tab) const {
    return tabData(checked(tab)).toStringList().value(0);
}
QString TabStrip::TabTag(int tab) const {
    return tabData(checked(tab)).toStringList().value(1);
}

int TabStrip::TabByKey(const QString& key) const {
    for (int i = 0; i < count(); ++i) {
        if (tabData(i).toStringList().value(0) == key) return i + 1;
    }
    return 0;
}

void TabStrip::setSelectedTab(int tab) {
    setCurrentIndex(checked(tab));
}

}  // namespace forms
