/*
 * Builds a status bar from a row of sunken labels and one label for the simple text, all kept in
 * the bar at once. The style only switches which of them show, so a text set while hidden is there
 * when its label comes back.
 */
#include "forms/StatusBar.h"

#include "forms/Twips.h"
#include "vb/Err.h"

namespace forms {

StatusBar::StatusBar(QWidget* parent) : Ctl<QStatusBar>(parent) {
    setSizeGripEnabled(false);
    // The last panel stops as far inside the window's right edge as the first starts from its
    // left (the bar leaves its own room on the left only).
    setContentsMargins(0, 0, 2, 0);
    simple_ = new QLabel(this);
    addWidget(simple_, 1);
    simple_->hide();
}

int StatusBar::AddPanel(const QString& text, int widthTwips, const QString& key) {
    auto* label = new QLabel(text, this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // The count is taken before this panel joins the list: a third panel without a key becomes
    // Panel3, and PanelByKey finds it by that name.
    label->setObjectName(key.isEmpty() ? QStringLiteral("Panel%1").arg(panels_.size() + 1) : key);
    if (widthTwips > 0) label->setFixedWidth(twipsToPixels(widthTwips));
    addWidget(label, widthTwips > 0 ? 0 : 1);
    // A panel added under the simple text stays hidden until the style changes.
    label->setVisible(style_ == Normal);
    panels_.append(label);
    return PanelCount();
}

QLabel* StatusBar::panel(int panel) const {
    if (panel < 1 || panel > panels_.size()) throw vb::Err(35600, "Index out of bounds");
    return panels_[panel - 1];
}

QString StatusBar::PanelText(int p) const {
    return panel(p)->text();
}
void StatusBar::setPanelText(int p, const QString& text) {
    panel(p)->setText(text);
}

int StatusBar::PanelByKey(const QString& key) const {
    for (int i = 0; i < panels_.size(); ++i) {
        if (!key.isEmpty() && panels_[i]->objectName() == key) return i + 1;
    }
    return 0;
}

void StatusBar::setStyle(int style) {
    style_ = style;
    simple_->setVisible(style == Simple);
    for (QLabel* p : panels_) p->setVisible(style == Normal);
}

}  // namespace forms
