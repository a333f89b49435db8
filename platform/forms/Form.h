#pragma once
// A window of the program. Subclasses override the event procedures (Form_Load, Form_Activate,
// Form_QueryUnload, ...). Show(vbModal) goes through the presenter, so tests drive modal windows
// without an event loop of their own.

#include <QDialog>
#include <QPointer>

#include "forms/Control.h"
#include "forms/ControlCollection.h"

class QMenuBar;

namespace forms {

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
    // window is hidden and loads afresh on its next Load or Show.
    bool Unload();
    // An unloaded window deletes itself (for windows created for one use).
    void setDeleteOnUnload(bool on) { deleteOnUnload_ = on; }
    bool isModalShown() const { return modalDepth_ > 0; }

    // The menus, created on first use. Once a window has menus its controls go on client().
    MenuBar* Menus();
    MenuItem* Menu(const QString& name, int index = -1) const;
    bool hasMenus() const { return menus_ != nullptr; }
    QWidget* client() const { return client_ ? client_ : const_cast<Form*>(this); }
    int ScaleWidth() const override;
    int ScaleHeight() const override;

    // What the real presenter runs for a modal show: Load, then the window's own event loop.
    void execModal();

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
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

  private:
    friend class ScriptedPresenter;
    bool unloadWith(int mode);

    bool loaded_ = false;
    bool deleteOnUnload_ = false;
    int pointer_ = 0;
    int modalDepth_ = 0;
    MenuBar* menus_ = nullptr;
    QWidget* client_ = nullptr;
};

}  // namespace forms
