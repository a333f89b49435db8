#pragma once
#include <QLabel>
#include <QList>
#include <QStatusBar>

#include "forms/Control.h"

namespace forms {

// A status bar with panels numbered from 1, or one simple text across the bar (Style 1).
class StatusBar : public Ctl<QStatusBar> {
    Q_OBJECT
  public:
    enum : int { Normal = 0, Simple = 1 };

    explicit StatusBar(QWidget* parent = nullptr);

    // Width in twips; 0 lets the panel take the room that is left.
    int AddPanel(const QString& text = QString(), int widthTwips = 0, const QString& key = {});
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QString PanelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    int PanelByKey(const QString& key) const;  // 0 when there is none

    int Style() const { return style_; }
    void setStyle(int style);
    QString SimpleText() const { return simple_->text(); }
    void setSimpleText(const QString& text) { simple_->setText(text); }

  private:
    QLabel* panel(int panel) const;
    QList<QLabel*> panels_;
    QLabel* simple_;
    int style_ = Normal;
};

}  // namespace forms
