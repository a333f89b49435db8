#pragma once
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "forms/Control.h"

namespace forms {

// A text box: single-line, or MultiLine (set before use; switching keeps the text). MaxLength 0
// means no limit (a box bound to a text column has its column's size). An edit of the user's that
// would run past MaxLength (a key, a paste, whatever pastes it) is refused whole, with the beep
// and the tip "At most 255 characters" beside the box (BoxTip.h): the text and the caret stay as
// they were; no part of a paste is kept. A text set by code is cut to MaxLength. Locked makes it
// read-only. Change is raised for every change of the text, typed or set by code, and not for a
// refused edit.
class TextBox : public Ctl<QWidget> {
    Q_OBJECT
  public:
    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& text);
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int length);
    bool Locked() const { return locked_; }
    void setLocked(bool locked);
    bool MultiLine() const { return multi_; }
    void setMultiLine(bool on);
    // Characters shown in place of the text (password boxes); empty for none.
    QString PasswordChar() const { return password_; }
    void setPasswordChar(const QString& ch);

    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString& text);

    // The name a screen reader reads; the edit inside, which takes the focus, carries it too.
    void setAccessibleName(const QString& name);

    QLineEdit* lineEdit() const { return line_; }
    QPlainTextEdit* plainEdit() const { return plain_; }

  signals:
    void Change();
    void KeyPress(int& KeyAscii);
    void GotFocus();
    void LostFocus();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* editor() const;
    void build(const QString& text);
    // After every change of the editor's text: a user's edit past the limit is undone.
    void edited();

    QPointer<QLineEdit> line_;
    QPointer<QPlainTextEdit> plain_;
    int maxLength_ = 0;
    bool locked_ = false;
    QString password_;
    bool sending_ = false;
    bool multi_ = false;
    QString kept_;  // the text after the last edit taken
    bool byCode_ = false;
    bool restoring_ = false;
};

}  // namespace forms
