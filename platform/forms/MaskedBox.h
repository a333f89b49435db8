#pragma once
#include <QLineEdit>

#include "forms/Control.h"

namespace forms {

// A masked edit box (the date boxes: Mask "99/99/9999", PromptChar "_"). Mask characters: 9
// optional digit, 0 required digit, # digit or sign, ? letter, A/a letter or digit (required/
// optional), & / C any character (required/optional), \ makes the next character a literal; all
// other characters are literals. Text holds the whole text, literals and prompt characters
// included: an empty date box reads "__/__/____". Setting a Text that does not fit the mask
// raises vb::Err 380 and leaves the box as it was; setting "" empties it. A box with a mask and
// no position filled shows only its prompts and literals, which a screen reader reads as nothing:
// it is read "blank" (its description), with nothing selected, until a position is filled.
//
// Typing: a character that fills the input position before a literal moves the caret past the
// literal (after "09" it stands on the day); passedLiteral() then tells that the caret stands
// where a typed separator would have put it. A click anywhere in a box with a mask puts the caret
// on the first open position, where the next digit goes (a full box keeps it where the click put
// it; a selection dragged, double-clicked or extended with Shift stays). GotFocus of a click that
// brings the focus is raised once the press has placed the caret, so that a handler that pumps
// events cannot take the click's release before its press.
class MaskedBox : public Ctl<QLineEdit> {
    Q_OBJECT
  public:
    explicit MaskedBox(QWidget* parent = nullptr);

    QString Mask() const { return mask_; }
    // Characters a box without a mask takes (0: no limit); an edit of the user's past it (a key,
    // a paste) is refused whole with the beep and a tip (BoxTip.h), a text set by code is cut.
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int length);
    void setMask(const QString& mask);
    QString PromptChar() const { return prompt_; }
    void setPromptChar(const QString& prompt);

    QString Text() const;
    void setText(const QString& text);
    // The text without literals and prompt characters ("12312004" for "12/31/2004").
    QString ClipText() const;

    // The last key typed filled the position before a literal and the caret moved past that
    // literal by itself; any other key, click, caret move or text set clears it.
    bool passedLiteral() const { return passedLiteral_; }

    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);

  signals:
    void Change();
    void KeyPress(int& KeyAscii);
    void GotFocus();
    void LostFocus();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    struct Slot {
        QChar literal;  // null for an input position
        QChar kind;     // the mask character of an input position
    };
    void applyMask();
    // After every change of the text: a user's edit past MaxLength is undone.
    void edited();
    void caretAfterClick(QPoint at);
    void readBlankWhileEmpty();
    bool fits(const QString& text) const;
    bool isLiteral(int position) const;
    bool isOpen(int position) const;
    static bool accepts(QChar kind, QChar c);

    QString mask_;
    QString prompt_ = QStringLiteral("_");
    QList<Slot> slots_;
    bool passedLiteral_ = false;
    int maxLength_ = 0;
    QString kept_;  // the text after the last edit taken (a box without a mask)
    bool byCode_ = false;
    bool restoring_ = false;
    bool gotFocusPending_ = false;  // focus came by a press not yet handled
    bool keepSelection_ = false;    // the click in hand selects (drag, double click, Shift)
    QPoint pressedAt_;
};

}  // namespace forms
