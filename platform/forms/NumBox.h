#pragma once
// GTMaskNum, the numeric entry box of the entry pages.
//
// Text is the box's number as plain text: an optional minus sign, digits and a decimal point, no
// thousands separators or parentheses ("-1.5", "1234.50", "" for an empty box), so that reading
// its leading number gives the value. While the box has the focus it shows that text for editing;
// without the focus it shows the value in its display Format ("#,##0.00;(#,##0.00)" shows -1.5 as
// "(1.50)"). Typing is checked as it happens: a key that would not leave a number within the digit
// limits (IntegerDigits before the point, DecimalPlaces after it) and within what the box's column
// stores exactly (storedAs: a Double holds 15 significant digits, a Currency 4 decimals within
// +-922,337,203,685,477.5807) is refused and never stored.
//
// A figure is typed as the box shows it or plainly: "(1,234.50)" and "-1234.50" are -1234.5 in a
// box that takes negatives (an opening bracket is the minus sign, the closing one is passed
// over), a group separator in the whole part is left out. A refused key beeps and shows a tip
// beside the box that says what the box takes ("Whole numbers only", "At most 2 decimals", "No
// negative figures": refusalOf, BoxTip.h); the figure stays as it was. A refused key that would
// change the figure's size or sign (a digit, the decimal point, or a sign in front: "131.25" in a
// whole-number box, "(5)" in a box without negatives) refuses every key typed after it too, with
// the same tip, until a key that types no character (an editing or moving key, Ctrl+A, whether
// or not it changes anything), a click, or the focus leaves, whichever character began it: the
// box keeps what was typed before it, never the digits joined across it. Kept on purpose, as on
// the desktop: a whole-number box that refused a decimal point refuses the digits after it, with
// its tip still shown, until a key that is not a digit, so that 12.5 stays 12 and never becomes
// 125. A modifier pressed alone (Shift, Ctrl) ends nothing.
//
// A paste (Ctrl+V, Shift+Insert, the window system's selection by the middle button) is one
// unit: its surrounding blanks left out, it is taken whole where the box would take the same text
// typed to its end, and refused whole otherwise, with the beep and the tip. No part of a paste is
// kept: "1.234" pasted into a box of 2 decimals leaves the box as it was, where the same keys
// typed keep "1.23". The box shows its whole figure: one wider than the box is drawn in a smaller
// font.
//
// Code may set Text in either form ("(1.50)" and "1,234.50" are taken as -1.5 and 1234.5); a text
// with no number in front, or with one its column cannot hold exactly ("999999999999999.99" for a
// Double), empties the box (or gives 0 without AllowNull). Change is raised for
// every change of Text, typed or set by code, before the setting returns; a setting that leaves
// Text as it was raises nothing. KeyPress gets the character code first and may change or swallow
// it. With TabOnEnter, Enter moves the focus on at once as Tab does (once, also when the KeyPress
// handler moved it on itself). With AutoSelect, the text is selected on entering by Tab;
// with SelectOnEntry, on every entry, a click included (once the click has placed the caret).
// The box shows its edit text, places the caret and raises GotFocus once the toolkit has told a
// screen reader of the focus (in the event loop's next turn), and in any case before it takes a
// key, a click or a setting: a reader hears the focus before the text changes.

#include <QLineEdit>

#include "forms/Control.h"
#include "vb/Variant.h"

namespace forms {

// The type of the column a numeric box is bound to.
enum class StoredAs { Double, Currency };

class NumberValidator;

class NumBox : public Ctl<QLineEdit> {
    Q_OBJECT
  public:
    explicit NumBox(QWidget* parent = nullptr);

    QString Format() const { return format_; }
    void setFormat(const QString& format);
    // Decimals that may be typed; -1 (the default) takes them from the display format.
    int DecimalPlaces() const;
    void setDecimalPlaces(int places);
    int IntegerDigits() const { return integerDigits_; }
    void setIntegerDigits(int digits);
    bool AllowNull() const { return allowNull_; }
    void setAllowNull(bool on) { allowNull_ = on; }
    bool AllowNegative() const { return allowNegative_; }
    void setAllowNegative(bool on);
    StoredAs storedAs() const { return storedAs_; }
    void setStoredAs(StoredAs type);
    bool TabOnEnter() const { return tabOnEnter_; }
    void setTabOnEnter(bool on) { tabOnEnter_ = on; }
    bool AutoSelect() const { return autoSelect_; }
    void setAutoSelect(bool on) { autoSelect_ = on; }
    bool SelectOnEntry() const { return selectOnEntry_; }
    void setSelectOnEntry(bool on) { selectOnEntry_ = on; }

    // The focus, and the entry at once: code that sets the focus goes on with the box entered.
    void SetFocus() override;

    QString Text() const { return text_; }
    void setText(const QString& text);
    // The value: a Double, or Null for an empty box that allows it (0 otherwise).
    vb::Variant Value() const;
    void setValue(double value);
    void setValue(const vb::Variant& value);  // Null and Empty empty the box
    double number() const;                    // 0 for an empty box
    // What the box shows without the focus.
    QString DisplayText() const;
    // Why the box would refuse `candidate` as its edit text (its tip), "" when it would take it.
    QString refusalOf(const QString& candidate) const;

    // Selection in the shown text (the edit text while focused).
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
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The box entered: the caret placed, GotFocus raised (once, when the entry is still to
    // come); its edit text is shown as the focus comes.
    void enter();
    void store(const QString& plain);
    void refresh();
    void selectWhole();
    void typeChar(QKeyEvent* event, QChar c, bool asTyped);
    void passOn(QKeyEvent* event, const QString& text, bool asTyped);
    bool refusedDeletion(QKeyEvent* event);
    // Beeps and shows why; with restToo the keys after it are refused for the same reason.
    void refuse(bool restToo, const QString& why);
    // Decimals that may be typed, within what the column holds.
    int typedDecimals() const;
    void paste(const QString& text);
    // The edit text with the selection (or nothing, at the caret) replaced by `inserted`.
    QString withInserted(const QString& inserted) const;
    bool acceptable(const QString& candidate) const;
    void fitShown();
    int textRoom() const;

    QString format_;
    int decimalPlaces_ = -1;
    int integerDigits_ = 15;
    bool allowNull_ = true;
    bool allowNegative_ = true;
    StoredAs storedAs_ = StoredAs::Double;
    bool tabOnEnter_ = false;
    bool autoSelect_ = false;
    bool selectOnEntry_ = false;
    bool clickedInto_ = false;  // entered by a press whose release is still to come
    bool editing_ = false;
    bool entering_ = false;   // focused, its entry still to come
    Qt::FocusReason entryReason_ = Qt::OtherFocusReason;
    bool refusing_ = false;  // a key that changes the figure's size was refused: the rest too
    QString runRefusal_;     // why, while refusing_
    bool fitting_ = false;
    bool ownFontSet_ = false;  // a font set on the box itself, not taken from its container
    QFont ownFont_;
    QString text_;
    NumberValidator* validator_;
};

// The plain text of a number: up to 15 significant digits, no exponent ("0.3", "-1234.5").
QString plainNumber(double value);
// Reads a text in plain or display form ("(1.50)", "1,234.50", " -2 ") into plain form; "" when
// no number stands in front.
QString toPlainNumber(const QString& text);

}  // namespace forms
