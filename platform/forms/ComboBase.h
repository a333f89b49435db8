#pragma once
#include <QComboBox>

#include "forms/Control.h"

class QLineEdit;
class QTimer;

namespace forms {

// What the combo boxes share: Style 0 dropdown combo (the text can be typed), 1 simple combo,
// 2 dropdown list (list only); the selection in the typed text; KeyPress, GotFocus, LostFocus
// and DropDown. Typed text is completed from the list as it is typed; one Enter takes the
// completion shown and is the window's Enter too (its default button). A screen reader hears the
// text so completed once the typing stops, as it stands then: the completion writes the whole
// text anew at each key, which a reader would say whole at every letter. Escape while the list is
// open closes the list only, however the key reaches the combo or its window. A choice made in a
// dropdown list while it is closed is told to a screen reader (Notice.h). A reader reads a list
// beside its caption (a label whose buddy it is) by that caption alone and says no choice of it:
// the caption is read with the choice ("County of Residence Larchmere County"), kept so as the
// choice changes and as the list takes the focus. A list with no entries is read as empty as it
// takes the focus (its description), and an arrow key in it says so, where the key finds nothing
// to choose.
class ComboBase : public Ctl<QComboBox> {
    Q_OBJECT
  public:
    enum : int { DropdownCombo = 0, SimpleCombo = 1, DropdownList = 2 };

    explicit ComboBase(QWidget* parent = nullptr);

    int Style() const { return style_; }
    void setStyle(int style);

    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);

  signals:
    void DropDown();
    void KeyPress(int& KeyAscii);
    void GotFocus();
    void LostFocus();

  protected:
    // Called once for each line edit the combo makes (a style that can be typed in).
    virtual void lineEditMade(QLineEdit* edit) { (void)edit; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showPopup() override;

  private:
    void takeInlineCompletion(QKeyEvent* key);
    // Whether the text typed is completed from the list as it is typed.
    bool completesInline() const;
    // Started at each character so typed: the text is said once it runs out.
    QTimer* typingPause();
    // The captions of this list read with its choice.
    void readCaptionsWithChoice();
    // Its description while it has no entries: that it is empty.
    void readEmptiness();
    // A key that moves the choice, in a list that has none to move to: said so.
    bool saysEmpty(QKeyEvent* key);
    bool listOpen() const;
    // Escape with the list open: the list closes and the key goes no further.
    bool closesList(QKeyEvent* key);

    int style_ = DropdownCombo;
    QObject* hooked_ = nullptr;
    QTimer* typing_ = nullptr;  // made at the first key typed to complete
    bool inFocus_ = false;
};

}  // namespace forms
