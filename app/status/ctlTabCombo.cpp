#include "app/status/ctlTabCombo.h"

#include <QEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>

#include "forms/Buttons.h"
#include "forms/Captions.h"
#include "forms/ComboBox.h"
#include "forms/ControlCollection.h"
#include "forms/TabStrip.h"
#include "vb/Err.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kModule = "ctlTabCombo";
constexpr int kHeight = 315;       // twips
constexpr int kButtonWidth = 495;  // twips

// The list view's picture: a box with a drop-down arrow.
QIcon comboPicture() {
    QPixmap pixmap(20, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(1, 4, 17, 9);
    p.setBrush(Qt::black);
    const QPoint arrow[] = {QPoint(12, 7), QPoint(17, 7), QPoint(14, 10)};
    p.drawPolygon(arrow, 3);
    return QIcon(pixmap);
}

// The tab view's picture: two tabs over a base line.
QIcon tabPicture() {
    QPixmap pixmap(20, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.drawRect(1, 4, 7, 8);
    p.drawRect(8, 6, 7, 6);
    p.drawLine(0, 12, 19, 12);
    return QIcon(pixmap);
}

// The focus goes to the page, or to the first control inside it that takes it.
void focusInto(QWidget* page) {
    forms::focusFirstInside(page);
}

}  // namespace

ctlTabCombo::ctlTabCombo(QWidget* parent) : forms::UserControl(parent) {
    setName("ctlTabCombo");
    cboCtl = new forms::ComboBox(this, forms::ComboBase::DropdownList);
    cboCtl->setName("cboCtl");
    cboCtl->setVisible(false);
    tabCtl = new forms::TabStrip(this);
    tabCtl->setName("tabCtl");
    tabCtl->setFocusPolicy(Qt::TabFocus);
    cmdTab = new forms::CommandButton(this);
    cmdTab->setName("cmdTab");
    cmdTab->setIcon(tabPicture());
    cmdTab->setVisible(false);
    cmdCombo = new forms::CommandButton(this);
    cmdCombo->setName("cmdCombo");
    cmdCombo->setIcon(comboPicture());
    // The picture buttons switch between the two views of the pages.
    cboCtl->setAccessibleName(QStringLiteral("Pages"));
    cmdTab->setAccessibleName(QStringLiteral("Show the pages as tabs"));
    cmdCombo->setAccessibleName(QStringLiteral("Show the pages as a list"));
    cboCtl->setTabIndex(0);
    tabCtl->setTabIndex(1);
    cmdTab->setTabIndex(2);
    cmdCombo->setTabIndex(3);
    setFocusProxy(tabCtl);
    tabCtl->installEventFilter(this);

    QObject::connect(tabCtl, &forms::TabStrip::Click, this, [this] { tabCtl_Click(); });
    QObject::connect(cboCtl, &forms::ComboBox::Click, this, [this] { cboCtl_Click(); });
    QObject::connect(cmdCombo, &forms::CommandButton::Click, this, [this] { cmdCombo_Click(); });
    QObject::connect(cmdTab, &forms::CommandButton::Click, this, [this] { cmdTab_Click(); });

    // Creation: an empty strip, the tab view.
    {
        QSignalBlocker block(tabCtl);
        tabCtl->ClearTabs();
    }
    view_ = QStringLiteral("Tab");
    setHeight(kHeight);
}

QWidget* ctlTabCombo::ParentForm() const {
    QWidget* result = nullptr;
    vb::Procedure proc(kModule, "ParentForm");
    proc.step([&] { result = parentForm_.data(); });
    return result;
}

void ctlTabCombo::setParentForm(QWidget* form) {
    vb::Procedure proc(kModule, "ParentForm");
    proc.step([&] { parentForm_ = form; });
}

QString ctlTabCombo::cbotext() const {
    QString result;
    vb::Procedure proc(kModule, "cbotext");
    proc.step([&] { result = cboCtl->Text(); });
    return result;
}

void ctlTabCombo::resizeEvent(QResizeEvent* event) {
    forms::UserControl::resizeEvent(event);
    if (sizing_) return;
    sizing_ = true;
    try {
        layout();
    } catch (...) {
    }
    sizing_ = false;
}

void ctlTabCombo::layout() {
    const int w = ScaleWidth();
    const int inner = std::max(0, w - 500);
    cboCtl->Move(50, 0, inner, kHeight);
    cmdTab->Move(inner, 0, kButtonWidth, kHeight);
    cmdCombo->Move(inner, 0, kButtonWidth, kHeight);
    tabCtl->Move(50, 0, inner, kHeight);
    if (Height() != kHeight) {
        setHeight(kHeight);
        // A resize that came from Move records the height Move was given once this handler
        // returns; setting it again afterwards makes Height read 315.
        QTimer::singleShot(0, this, [this] {
            if (Height() != kHeight) setHeight(kHeight);
        });
    }
}

bool ctlTabCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabCtl && event->type() == QEvent::FocusIn) tabCtl_GotFocus();
    return forms::UserControl::eventFilter(watched, event);
}

void ctlTabCombo::AddItem(const QString& caption, const QString& controlName) {
    vb::Procedure proc(kModule, "AddItem");
    proc.step([&] { cboCtl->AddItem(caption); });
    proc.step([&] {
        QSignalBlocker block(tabCtl);
        tabCtl->AddTab(caption);
    });
    proc.step([&] { arrayAdd(controlName); });
    // Read as a page from the first: a reader that read it as a plain container before it shows
    // keeps its controls there, and says no page when the focus comes into it.
    if (!parentForm_) return;
    if (forms::Control* page = forms::ControlCollection(parentForm_).find(controlName))
        forms::nameAsPage(page->asWidget(), caption);
}

void ctlTabCombo::arrayAdd(const QString& name) {
    vb::Procedure proc(kModule, "arrayAdd");
    proc.step([&] {
        if (count_ > 100) throw vb::Err(vb::errnum::SubscriptOutOfRange);
        names_[static_cast<size_t>(count_)] = name;
        ++count_;
    });
}

void ctlTabCombo::DelItem() {
    vb::Procedure proc(kModule, "DelItem");
    proc.step([&] {
        QSignalBlocker blockList(cboCtl);
        QSignalBlocker blockStrip(tabCtl);
        cboCtl->Clear();
        tabCtl->ClearTabs();
        // Forgetting the names keeps tab n, entry n - 1 and slot n - 1 on one page afterwards.
        names_.fill(QString());
        count_ = 0;
    });
}

void ctlTabCombo::VisibleCtl(const QString& source) {
    vb::Procedure proc(kModule, "VisibleCtl");
    forms::Control* picked = nullptr;
    if (!proc.step([&] {
            if (!parentForm_) throw vb::Err(vb::errnum::ObjectNotSet);
            const forms::ControlCollection controls(parentForm_);
            for (int i = 0; i < count_; ++i)
                controls.Item(names_[static_cast<size_t>(i)])->setVisible(false);
            int slot = -1;
            if (source == QLatin1String("Tab1")) {
                slot = tabCtl->SelectedTab() - 1;
                current_ = static_cast<int16_t>(tabCtl->SelectedTab());
            } else if (source == QLatin1String("Combo1")) {
                slot = cboCtl->ListIndex();
                current_ = static_cast<int16_t>(slot + 1);
            }
            if (slot < 0) return;
            if (slot >= count_) throw vb::Err(vb::errnum::SubscriptOutOfRange);
            picked = controls.Item(names_[static_cast<size_t>(slot)]);
        })) {
        return;
    }
    if (!picked) return;
    // A page that cannot be shown or take the focus yet (the screen is loading) is passed over.
    try {
        forms::nameAsPage(picked->asWidget(), tabCtl->TabCaption(current_));
        picked->setVisible(true);
        focusInto(picked->asWidget());
    } catch (...) {
    }
}

void ctlTabCombo::raiseTabClick() {
    if (TabClick) TabClick();
}

void ctlTabCombo::tabCtl_Click() {
    vb::Procedure proc(kModule, "tabCtl_Click");
    proc.step([&] { VisibleCtl(QStringLiteral("Tab1")); });
    proc.step([&] { raiseTabClick(); });
}

void ctlTabCombo::tabCtl_GotFocus() {
    vb::Procedure proc(kModule, "tabCtl_GotFocus");
    proc.step([&] {
        view_ = QStringLiteral("Tab");
        VisibleCtl(QStringLiteral("Tab1"));
    });
}

void ctlTabCombo::cboCtl_Click() {
    vb::Procedure proc(kModule, "cboCtl_Click");
    proc.step([&] {
        view_ = QStringLiteral("Combo");
        VisibleCtl(QStringLiteral("Combo1"));
    });
    proc.step([&] { raiseTabClick(); });
}

void ctlTabCombo::cmdCombo_Click() {
    vb::Procedure proc(kModule, "cmdCombo_Click");
    proc.step([&] {
        cboCtl->setVisible(true);
        cmdTab->setVisible(true);
        tabCtl->setVisible(false);
        cmdCombo->setVisible(false);
        {
            // The list shows the current page; switching the view is no pick.
            QSignalBlocker block(cboCtl);
            cboCtl->setListIndex(tabCtl->SelectedTab() - 1);
        }
        view_ = QStringLiteral("Combo");
        setFocusProxy(cboCtl);
    });
}

void ctlTabCombo::cmdTab_Click() {
    vb::Procedure proc(kModule, "cmdTab_Click");
    proc.step([&] {
        tabCtl->setVisible(true);
        cmdCombo->setVisible(true);
        cboCtl->setVisible(false);
        cmdTab->setVisible(false);
        if (cboCtl->ListIndex() >= 0) {
            QSignalBlocker block(tabCtl);
            tabCtl->setSelectedTab(cboCtl->ListIndex() + 1);
        }
        current_ = static_cast<int16_t>(tabCtl->SelectedTab());
        view_ = QStringLiteral("Tab");
        setFocusProxy(tabCtl);
    });
}

void ctlTabCombo::NextControl() {
    vb::Procedure proc(kModule, "NextControl");
    proc.step([&] {
        if (view_ == QLatin1String("Tab")) {
            const int tabs = tabCtl->TabCount();
            if (tabs < 1) return;
            const int next = tabCtl->SelectedTab() == tabs ? 1 : tabCtl->SelectedTab() + 1;
            {
                QSignalBlocker block(tabCtl);
                tabCtl->setSelectedTab(next);
            }
            current_ = static_cast<int16_t>(next);
            tabCtl_Click();
        } else if (view_ == QLatin1String("Combo")) {
            const int entries = cboCtl->ListCount();
            if (entries < 1) return;
            const int next = cboCtl->ListIndex() == entries - 1 ? 0 : cboCtl->ListIndex() + 1;
            {
                QSignalBlocker block(cboCtl);
                cboCtl->setListIndex(next);
            }
            current_ = static_cast<int16_t>(next + 1);
            cboCtl_Click();
        }
    });
}

int16_t ctlTabCombo::CurrentIndex() const {
    int16_t result = 1;
    vb::Procedure proc(kModule, "CurrentIndex");
    proc.step([&] { result = current_ < 1 ? int16_t{1} : current_; });
    return result;
}

void ctlTabCombo::EnableCtl(bool enabled) {
    vb::Procedure proc(kModule, "EnableCtl");
    proc.step([&] {
        if (!parentForm_) throw vb::Err(vb::errnum::ObjectNotSet);
        const forms::ControlCollection controls(parentForm_);
        for (int i = 0; i < count_; ++i)
            controls.Item(names_[static_cast<size_t>(i)])->setEnabled(enabled);
    });
}

void ctlTabCombo::cboCTL_Enable() {
    for (forms::Control* c :
         {static_cast<forms::Control*>(tabCtl), static_cast<forms::Control*>(cboCtl),
          static_cast<forms::Control*>(cmdTab), static_cast<forms::Control*>(cmdCombo)})
        c->setEnabled(true);
    setEnabled(true);
}

void ctlTabCombo::cboCTL_Disable() {
    for (forms::Control* c :
         {static_cast<forms::Control*>(tabCtl), static_cast<forms::Control*>(cboCtl),
          static_cast<forms::Control*>(cmdTab), static_cast<forms::Control*>(cmdCombo)})
        c->setEnabled(false);
}

int16_t ctlTabCombo::TabNumber() const {
    return tabCtl->TabCount() < 1 ? int16_t{0} : static_cast<int16_t>(tabCtl->SelectedTab());
}

}  // namespace app
