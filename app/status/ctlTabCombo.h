#pragma once
// ctlTabCombo: the page switcher of the tabbed entry screens. It lists the screen's pages as tabs
// of a strip and as entries of a drop-down list (a picture button at its right end switches
// between the two views); picking a page hides every registered page of the hosting form, shows
// the picked one, puts the focus into it and raises TabClick. The pages are the screen's own
// controls, found by name among the hosting form's controls.

#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "forms/Containers.h"

namespace forms {
class ComboBox;
class CommandButton;
class TabStrip;
}  // namespace forms

namespace app {

class ctlTabCombo : public forms::UserControl {
  public:
    explicit ctlTabCombo(QWidget* parent = nullptr);

    QWidget* ParentForm() const;
    void setParentForm(QWidget* form);
    QString cbotext() const;
    // The next page in the current view (after the last the first), as a pick.
    void NextControl();
    // The current page number, at least 1.
    int16_t CurrentIndex() const;
    void AddItem(const QString& caption, const QString& controlName);
    // Empties the list and the strip and forgets the registered pages.
    void DelItem();
    void EnableCtl(bool enabled);
    void cboCTL_Enable();
    void cboCTL_Disable();
    // The selected tab's number; 0 without tabs.
    int16_t TabNumber() const;

    // Raised once for every pick of a page (a tab, a list entry, NextControl).
    std::function<void()> TabClick;

    // "Tab" or "Combo".
    const QString& View() const { return view_; }
    // The current page number as kept (0 until a page was shown).
    int16_t currentPage() const { return current_; }

    forms::ComboBox* cboCtl = nullptr;
    forms::TabStrip* tabCtl = nullptr;
    forms::CommandButton* cmdTab = nullptr;
    forms::CommandButton* cmdCombo = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void layout();
    void arrayAdd(const QString& name);
    void VisibleCtl(const QString& source);
    void tabCtl_Click();
    void tabCtl_GotFocus();
    void cboCtl_Click();
    void cmdCombo_Click();
    void cmdTab_Click();
    void raiseTabClick();

    QString view_ = QStringLiteral("Tab");
    int16_t current_ = 0;
    std::array<QString, 101> names_{};
    int16_t count_ = 0;
    QPointer<QWidget> parentForm_;
    bool sizing_ = false;
};

}  // namespace app
