#pragma once
#include <QTextEdit>

#include "forms/Control.h"

namespace forms {

// A rich text box (the status log). Text is the plain text; SelStart/SelLength/SelText address
// it; the font is the widget's font. LoadFile/SaveFile read and write plain text (UTF-8) and raise
// vb::Err 75 when the file cannot be read or written; SaveFile writes the file whole or not at
// all, the clerk's alone.
class RichTextBox : public Ctl<QTextEdit> {
    Q_OBJECT
  public:
    explicit RichTextBox(QWidget* parent = nullptr);

    QString Text() const { return toPlainText(); }
    void setText(const QString& text);
    bool Locked() const { return isReadOnly(); }
    // A locked box still shows that it has the focus: its caret, which the arrow keys move (and
    // select with) as in any box.
    void setLocked(bool locked);
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString& text);

    void LoadFile(const QString& path);
    void SaveFile(const QString& path) const;

  signals:
    void Change();
    void GotFocus();
    void LostFocus();

  protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace forms
