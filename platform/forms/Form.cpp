#include "forms/Form.h"

#include <QApplication>
#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWindow>

#include "forms/Buttons.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "forms/Twips.h"

namespace forms {

namespace {

// Whether the window that was active before the one being activated now is one of the
// presenter's dialogs: closing a message box gives the activation back to its window, and that
// is no new activation of the window. Followed through the activation events, which every
// platform sends in the order the windows change; the focus-window signal comes before them
// under some window managers and after them elsewhere. No window of the program active (the user
// is in another program) counts as coming from outside.
class ActivationTracker : public QObject {
  public:
    static ActivationTracker& instance() {
        static auto* tracker = new ActivationTracker;
        return *tracker;
    }
    bool cameFromPresenterDialog() const { return previousWasPresenter_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow()) {
                previousWasPresenter_ = lastWasPresenter_;
                lastWasPresenter_ = isPresenterDialog(w);
            }
        }
        return false;
    }

  private:
    ActivationTracker() : QObject(qApp) {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
            if (!w) lastWasPresenter_ = false;
        });
    }
    bool lastWasPresenter_ = false;      // the window active now (or last) is a presenter dialog
    bool previousWasPresenter_ = false;  // the one active before it was
};

// A window's menu shortcuts come before the editing keys of the box that has the focus: under
// X11 a line edit takes Ctrl+E (end of line) for itself and the window's Clos&e never ran.
class MenuShortcutsFirst : public QObject {
  public:
    static void install() { static auto* filter = new MenuShortcutsFirst; (void)filter; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType()) return false;
        auto* form = qobject_cast<Form*>(static_cast<QWidget*>(watched)->window());
        if (!form || !form->hasMenus()) return false;
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* a : form->findChildren<QAction*>()) {
            if (a->isEnabled() && a->isVisible() && a->shortcuts().contains(pressed)) {
                // Left unaccepted, the key goes on to the window's shortcut.
                event->ignore();
                return true;
            }
        }
        return false;
    }

  private:
    MenuShortcutsFirst() : QObject(qApp) { qApp->installEventFilter(this); }
};

}  // namespace

Form::Form(QWidget* parent) : Ctl<QDialog>(parent) {
    // A window with a close box and a title, no "?" button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(false);
    ActivationTracker::instance();
    MenuShortcutsFirst::install();
}

Form::~Form() = default;

void Form::setMousePointer(int pointer) {
    pointer_ = pointer;
    forms::setMousePointer(this, pointer);
}

void Form::Load() {
    if (loaded_) return;
    loaded_ = true;
    Form_Load();
}

void Form::Show(int modal) {
    Load();
    if (!loaded_) return;  // Form_Load unloaded the window again
    if (modal == vbModal) {
        presenter().showModal(*this);
        return;
    }
    applyPendingTabOrder();
    show();
    raise();
    activateWindow();
}

void Form::execModal() {
    Load();
    if (!loaded_) return;
    applyPendingTabOrder();
    ++modalDepth_;
    QPointer<Form> self(this);
    exec();
    if (self) --modalDepth_;
}

bool Form::Unload() {
    return unloadWith(vbFormCode);
}

bool Form::unloadWith(int mode) {
    if (!loaded_) {
        hide();
        return true;
    }
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel) return false;
    Form_Unload(cancel);
    if (cancel) return false;
    loaded_ = false;
    if (modalDepth_ > 0) {
        QDialog::done(0);
    } else {
        hide();
    }
    emit Unloaded();
    if (deleteOnUnload_) deleteLater();
    return true;
}

MenuBar* Form::Menus() {
    if (!menus_) {
        auto* bar = new QMenuBar(this);
        menus_ = new MenuBar(bar);
        client_ = new QWidget(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setMenuBar(bar);
        layout->addWidget(client_);
    }
    return menus_;
}

MenuItem* Form::Menu(const QString& name, int index) const {
    return menus_ ? menus_->find(name, index) : nullptr;
}

int Form::ScaleWidth() const {
    return pixelsToTwips(client()->contentsRect().width());
}
int Form::ScaleHeight() const {
    return pixelsToTwips(client()->contentsRect().height());
}

bool Form::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowActivate:
            if (!ActivationTracker::instance().cameFromPresenterDialog()) Form_Activate();
            break;
        case QEvent::WindowDeactivate:
            // Losing the activation to a message box of the presenter is no deactivation either.
            if (!isPresenterDialog(QApplication::activeWindow())) Form_Deactivate();
            break;
        default:
            break;
    }
    return QDialog::event(event);
}

void Form::closeEvent(QCloseEvent* event) {
    if (!loaded_ || unloadWith(vbFormControlMenu)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void Form::reject() {
    unloadWith(vbFormControlMenu);
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc clicks the Cancel button; a window without one stays open.
        for (auto* b : findChildren<CommandButton*>()) {
            if (b->Cancel() && b->window() == this && b->isVisible() && b->isEnabled()) {
                b->click();
                return;
            }
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

}  // namespace forms
