#pragma once
// A window of the program. Subclasses override the event procedures (Form_Load, Form_Activate,
// Form_QueryUnload, ...). Show(vbModal) goes through the presenter, so tests drive modal windows
// without an event loop of their own. Form_Activate runs once an activation is complete (the
// focus in place), so that a message box it shows is a window like any other.
//
// The focus, as in a desktop window: a window keeps the control that had its focus last. While the
// window is disabled (a busy spell) the toolkit takes the focus off that control; the control is
// told so as a loss of activation (no LostFocus; its text, caret and selection stay), and the
// window gives the focus back the same way when it is enabled again or activated again (after a
// message box or a window it opened closes; the window level does it, WindowLevel.h). A control
// that can no longer take it hands it on to the next one in the tab order, as Tab would. A control
// the program gives the focus to while the window is inactive is entered (GotFocus) when the
// window is activated again. The window itself never holds the focus, and the focused control
// shows its focus mark whether the focus came by key, by click or by code.
//
// Esc clicks the window's way out (escapeButton). However small a clerk makes a window, its
// buttons stay whole inside it: a window that sets no least size of its own gets the box around
// the buttons it shows when it is first shown (those inside its pages, which scroll, excepted).
// A window is shown whole on its screen: one larger than the screen leaves room for (a design for
// 96 dpi on a screen of 144 dpi) is shown at the size that fits, down to that least size.

#include <QDialog>
#include <QPointer>

#include "forms/Control.h"
#include "forms/ControlCollection.h"

class QMenuBar;

namespace forms {

namespace focus {
class WindowEvents;
}
class CommandButton;
class MenuBar;
class MenuItem;

constexpr int vbModeless = 0;
constexpr int vbModal = 1;

// Why a window unloads (QueryUnload's UnloadMode).
constexpr int vbFormControlMenu = 0;  // the user closed it (close box, system menu)
constexpr int vbFormCode = 1;         // the program unloaded it
constexpr int vbAppWindows = 2;       // the session ends
constexpr int vbAppTaskManager = 3;
constexpr int vbFormOwner = 5;  // its owner closes

class Form : public Ctl<QDialog>, public ControlOwner {
    Q_OBJECT
  public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    ControlCollection Controls() const { return ControlCollection(this); }
    int MousePointer() const { return pointer_; }
    void setMousePointer(int pointer);

    // Runs Form_Load once, without showing the window.
    void Load();
    bool Loaded() const { return loaded_; }
    // Modeless: shows and returns. Modal: returns when the window is hidden or unloaded.
    void Show(int modal = vbModeless);
    void Hide() { hide(); }
    // Asks QueryUnload (mode vbFormCode) and Unload; false when either cancelled. An unloaded
    // window is hidden and loads afresh on its next Load or Show, its focus at the first control
    // of its tab order.
    bool Unload();
    // An unloaded window deletes itself (for windows created for one use).
    void setDeleteOnUnload(bool on) { deleteOnUnload_ = on; }
    bool isModalShown() const { return modalDepth_ > 0; }
    // Its QueryUnload or Unload is running.
    bool isClosing() const { return closing_; }

    // The menus, created on first use. Once a window has menus its controls go on client().
    MenuBar* Menus();
    MenuItem* Menu(const QString& name, int index = -1) const;
    bool hasMenus() const { return menus_ != nullptr; }
    QWidget* client() const { return client_ ? client_ : const_cast<Form*>(this); }
    int ScaleWidth() const override;
    int ScaleHeight() const override;

    // What the real presenter runs for a modal show: Load, then the window's own event loop.
    void execModal();

    // The focus to the control that had it last (the first in the tab order when there is none).
    void SetFocus() override;
    // The control that had the focus last while the window is loaded (nullptr for none).
    QWidget* lastFocus() const { return lastFocus_.data(); }

    // The button Esc clicks: the one marked Cancel, else the window's Close button, else its
    // Cancel button (by caption); nullptr for a window without any, which Esc leaves open. Only
    // a button that is shown and open counts.
    CommandButton* escapeButton() const;

    // Ctrl+Tab and Ctrl+PgDn (1), Ctrl+Shift+Tab and Ctrl+PgUp (-1): the next or previous page,
    // as a click on its tab (after the last the first). By default the first tab strip of the
    // window that is shown and open; false when the window has none.
    virtual bool stepPage(int delta);

  signals:
    void Unloaded();

  protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {
        (void)Cancel;
        (void)UnloadMode;
    }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }

    OleColor defaultBackColor() const override { return syscolor::ButtonFace; }
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;
    // Tab from the window's own controls: into a page through its focus policy (PageFocus.h).
    bool focusNextPrevChild(bool next) override;

  private:
    friend class ScriptedPresenter;
    friend class focus::WindowEvents;
    bool unloadWith(int mode);
    // Load for a show: the keys typed from now on are the window's, its load included. False
    // when its load unloaded it again; that opening, and one whose load throws, ends here.
    bool loadToShow();
    // The least size of the window's area, set at its first showing (see the header's top).
    void keepLeastSize();

    bool loaded_ = false;
    bool deleteOnUnload_ = false;
    bool leastSizeKept_ = false;
    bool closing_ = false;
    int pointer_ = 0;
    int modalDepth_ = 0;
    MenuBar* menus_ = nullptr;
    QWidget* client_ = nullptr;
    QPointer<QWidget> lastFocus_;
};

}  // namespace forms
