#pragma once
// Command button, check box and option button.

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "forms/Control.h"

namespace forms {

// Caption with "&" before the access key. Default: Enter on the form clicks it; Cancel: Esc
// clicks it (the form does that). A button set to (setReturnPresses) is pressed by Return or Enter
// while it has the focus, as by Space: a screen's command buttons, where a clerk on the keyboard
// reaches them by Tab; elsewhere Return is left to the window (a report's Print button with the
// focus prints nothing on it). Click is raised for a user click, an access key, Enter/Esc on the
// form and for setValue(true) from code.
class CommandButton : public Ctl<QPushButton> {
    Q_OBJECT
  public:
    explicit CommandButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    bool Default() const { return isDefault(); }
    void setDefault(bool on);
    bool Cancel() const { return cancel_; }
    void setCancel(bool on) { cancel_ = on; }
    // Setting True clicks the button, as a user would.
    void setValue(bool on);
    bool ReturnPresses() const { return returnPresses_; }
    void setReturnPresses(bool on) { returnPresses_ = on; }

  signals:
    void Click();
    void GotFocus();
    void LostFocus();

  protected:
    OleColor defaultBackColor() const override { return syscolor::ButtonFace; }
    OleColor defaultForeColor() const override { return syscolor::ButtonText; }
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The end of an animated click (an assistive tool's press, an access key): beneath a modal
    // window, where the toolkit lets no key or click reach the button, only an assistive tool's
    // press gets here, and it is refused with a beep, as a click there would be.
    void timerEvent(QTimerEvent* event) override;

  private:
    bool cancel_ = false;
    bool returnPresses_ = false;
    bool animated_ = false;  // the click being made ends an animated one
};

// Three values: 0 unchecked, 1 checked, 2 grayed. A user click toggles between checked and
// unchecked (a grayed box becomes checked); Click is raised whenever the value changes, by the
// user or by code.
class CheckBox : public Ctl<QCheckBox> {
    Q_OBJECT
  public:
    enum : int { Unchecked = 0, Checked = 1, Grayed = 2 };

    explicit CheckBox(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    int Value() const;
    void setValue(int value);  // vb::Err 380 for a value other than 0, 1, 2

  signals:
    void Click();
    void GotFocus();
    void LostFocus();

  protected:
    OleColor defaultBackColor() const override { return syscolor::ButtonFace; }
    OleColor defaultForeColor() const override { return syscolor::ButtonText; }
    void nextCheckState() override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// Option buttons directly in one container form a group (those of a frame inside it are a group
// of their own): choosing one clears the others, and a click on the chosen one leaves it chosen.
// A group may have none chosen (an unanswered question): setValue(false) clears a button. Click
// is raised when the button becomes chosen, by the user or by code. Tab comes into a group at its
// chosen button (the one that had the focus last where none is chosen).
class OptionButton : public Ctl<QRadioButton> {
    Q_OBJECT
  public:
    explicit OptionButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    bool Value() const { return isChecked(); }
    void setValue(bool on);

  signals:
    void Click();
    void GotFocus();
    void LostFocus();

  protected:
    OleColor defaultBackColor() const override { return syscolor::ButtonFace; }
    OleColor defaultForeColor() const override { return syscolor::ButtonText; }
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void joinContainerGroup();
    void tabToTheChoice();
};

}  // namespace forms
