#pragma once
#include <QLabel>
#include <functional>

class QShortcut;

#include "forms/Control.h"

namespace forms {

// A label. Caption is shown as plain text; a single "&" marks the access key and is not shown
// ("&&" shows one "&"). AutoSize fits the width to the caption (the height too with WordWrap).
class Label : public Ctl<QLabel> {
    Q_OBJECT
  public:
    enum : int { LeftJustify = 0, RightJustify = 1, Center = 2 };

    explicit Label(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    bool WordWrap() const { return wordWrap(); }
    void setWordWrap(bool on);
    int Alignment() const { return alignment_; }
    void setAlignment(int alignment);
    // The caption's access key (Alt and the letter after its "&", shown underlined) runs `onKey`
    // while the label is shown: a question's label gives the focus to its answers.
    void setAccessKeyTarget(std::function<void()> onKey);
    // The control this caption stands beside: a screen reader reads the caption as the control's
    // label (its buddy). A caption with an access key of its own keeps the key's target instead,
    // and no key is made: the shown text stays as it was.
    void setLabelFor(QWidget* control);
    // 0 transparent, 1 opaque (BackColor painted).
    int BackStyle() const { return autoFillBackground() ? 1 : 0; }
    void setBackStyle(int style) { setAutoFillBackground(style != 0); }

  signals:
    void Click();
    void DblClick();

  protected:
    OleColor defaultBackColor() const override { return syscolor::ButtonFace; }
    OleColor defaultForeColor() const override { return syscolor::ButtonText; }
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void fit();
    void showCaption();
    QString caption_;
    QShortcut* accessKey_ = nullptr;
    bool autoSize_ = false;
    int alignment_ = LeftJustify;
};

// The caption without its access-key marks: "&Save" -> "Save", "A && B" -> "A & B".
QString stripAccessKey(const QString& caption);

// The caption as a screen reader speaks it: without its access-key marks and a closing colon.
QString spokenCaption(const QString& caption);

}  // namespace forms
