#include "app/data/frmWait.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <utility>

#include "ado/Connection.h"
#include "forms/Application.h"
#include "forms/Buttons.h"
#include "forms/Label.h"
#include "forms/Notice.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "forms/Twips.h"
#include "forms/UiJournal.h"
#include "forms/focus/TypeAhead.h"
#include "forms/focus/WindowLevel.h"
#include "vb/Procedure.h"

namespace app {
namespace {

QPointer<frmWait>& instance() {
    static QPointer<frmWait> w;
    return w;
}

void paintNow(QWidget* window) {
    // The clerk's input waits until the spell is over.
    forms::DoEvents();
    QWindow* handle = window->windowHandle();
    if (handle && !handle->isExposed()) {
        // A window shown for the first time needs the window system's answer before it can be
        // drawn; wait for it briefly, without taking input meanwhile.
        constexpr int kExposeWaitMs = 250;
        forms::waitWithoutInput(kExposeWaitMs, [handle = QPointer<QWindow>(handle)] {
            return !handle || handle->isExposed();
        });
    }
    window->repaint();
}

// Over the middle of the window the clerk works in (else of the screen), whole on the screen: no
// window manager places it.
void placeOverWork(QWidget& notice) {
    QWidget* work = forms::focus::ownerWindow();
    QScreen* screen = work ? work->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    QRect place(QPoint(), notice.size());
    place.moveCenter(work ? forms::windowFrame(*work).center() : room.center());
    notice.move(forms::fittedToRoom(place, QMargins(), room, notice.size()).topLeft());
}

// What the wait window says as a wait of its own begins over it ("": it is not up).
std::string saidNow() {
    const frmWait* w = frmWait::Existing();
    return w && w->isVisible() ? w->lblMsg->Caption().toStdString() : std::string();
}

// A wait of its own over: the notice says again what it said before, or goes, where it still
// says `said`.
void sayAgain(const std::string& before, const char* said) {
    const frmWait* w = frmWait::Existing();
    if (w && w->isVisible() && w->lblMsg->Caption() == QLatin1String(said)) ShowWaitMsg(before);
}

constexpr int kCaptionTwips = 300;
constexpr int kWidthTwips = 4800;
constexpr int kHeightTwips = 1200 + kCaptionTwips;
// Give up, below the notice's text.
constexpr int kGiveUpTopTwips = 1320;
constexpr int kGiveUpHeightTwips = 360;
constexpr int kWithGiveUpTwips = kGiveUpTopTwips + kGiveUpHeightTwips + 120;

// How long a pass of a wait for another program's lock lets the events through before the call
// tries the lock again, and how long after the last ask, while the program is at its events, the
// wait counts as over (a call on SQLite's own handle, whose end the data layer does not see).
constexpr int kLockPassMs = 50;
constexpr int kLockOverMs = 500;

// The wait for another program's lock as the clerk sees it (ShowLockWaits).
class LockWaitShown : public QObject {
  public:
    int waits = 0;  // the calls waiting: one, and any a call's events meanwhile began
    bool givenUp = false;

    LockWaitShown() {
        over_.setSingleShot(true);
        connect(&over_, &QTimer::timeout, this, [this] { end(); });
    }

    // A wait asked about: shown, if it is not yet.
    void asked() {
        over_.start(kLockOverMs);
        if (up_) return;
        up_ = true;
        givenUp = false;
        beeped_ = false;
        before_ = saidNow();
        // From before it shows: showing it lets events through.
        qApp->installEventFilter(this);
        ShowWaitMsg(kLockWait);
        // Once shown: the window system takes clicks on it as large as it is then.
        frmWait::Instance().showGiveUp(true);
    }

    // Over: the notice says again what it said before, or goes.
    void end() {
        over_.stop();
        waits = 0;
        if (!std::exchange(up_, false)) return;
        qApp->removeEventFilter(this);
        frmWait* w = frmWait::Existing();
        if (!w) return;
        w->showGiveUp(false);
        sayAgain(before_, kLockWait);
    }

    // The clerk's input but on the wait window is dropped, one beep a wait; no window closes at
    // the window manager's asking.
    bool eventFilter(QObject* watched, QEvent* event) override {
        bool press = false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::TouchBegin:
                press = true;
                break;
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::ContextMenu:
                break;
            case QEvent::Close:
                if (!event->spontaneous() || onTheNotice(watched)) return false;
                event->ignore();
                return true;
            default:
                return false;
        }
        if (onTheNotice(watched)) return false;
        if (press && !std::exchange(beeped_, true)) forms::Beep();
        return true;
    }

  private:
    static bool onTheNotice(QObject* watched) {
        const frmWait* w = frmWait::Existing();
        if (!w) return false;
        if (auto* widget = qobject_cast<QWidget*>(watched)) return widget->window() == w;
        return watched == w->windowHandle();
    }

    bool up_ = false;
    bool beeped_ = false;
    std::string before_;  // what the notice said as the wait began ("": none)
    QTimer over_;
};

LockWaitShown& lockWaitShown() {
    static auto* shown = new LockWaitShown;
    return *shown;
}

// The clerk's Give up: its click, or Escape (forms/focus/TypeAhead.h, offerGiveUp).
void giveUp() {
    lockWaitShown().givenUp = true;
}

ado::LockWaitAnswer askAboutLockWait(const std::string&, bool first) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return ado::LockWaitAnswer::NotShown;
    LockWaitShown& s = lockWaitShown();
    // A wait asked again after it counted as over is one again.
    if (first || s.waits == 0) ++s.waits;
    s.asked();
    {
        // The clerk's click on Give up is taken; held keys stay where they are.
        forms::focus::InputHeldOff heldOff;
        QCoreApplication::processEvents();
    }
    forms::waitWithoutInput(kLockPassMs, [&s] { return s.givenUp; });
    return s.givenUp ? ado::LockWaitAnswer::GiveUp : ado::LockWaitAnswer::Wait;
}

void lockWaitEnded() {
    LockWaitShown& s = lockWaitShown();
    if (s.waits > 1) {
        --s.waits;
        return;
    }
    s.end();
}

}  // namespace

frmWait::frmWait() {
    setName(QStringLiteral("frmWait"));
    setCaption(QStringLiteral("Please Wait ... "));
    // A notice, not a place to click: transparent to input, so that the X server gives a click on
    // it to the window beneath, which drops it once its busy spell is over. The window manager
    // does not frame it (its frame would take the click); its caption bar and border are its own.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                   Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint);
    // The window the user works in keeps the activation.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(forms::twipsToPixels(kWidthTwips), forms::twipsToPixels(kHeightTwips));
    auto* border = new QFrame(this);
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    border->setGeometry(rect());
    border_ = border;
    auto* caption = new QLabel(windowTitle(), this);
    caption->setAutoFillBackground(true);
    QPalette bar = caption->palette();
    bar.setColor(QPalette::Window, bar.color(QPalette::Active, QPalette::Highlight));
    bar.setColor(QPalette::WindowText, bar.color(QPalette::Active, QPalette::HighlightedText));
    caption->setPalette(bar);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setContentsMargins(forms::twipsToPixels(60), 0, 0, 0);
    caption->setGeometry(1, 1, width() - 2, forms::twipsToPixels(kCaptionTwips) - 1);
    lblMsg = new forms::Label(this);
    lblMsg->setName(QStringLiteral("lblMsg"));
    lblMsg->setFont(QFont(QStringLiteral("Courier New"), 10));
    lblMsg->setAlignment(forms::Label::Center);
    lblMsg->setWordWrap(true);
    lblMsg->Move(120, 240 + kCaptionTwips, 4560, 720);
    cmdGiveUp = new forms::CommandButton(this);
    cmdGiveUp->setName(QStringLiteral("cmdGiveUp"));
    // No access key: the keys struck meanwhile are the window's beneath, but Escape.
    cmdGiveUp->setCaption(QStringLiteral("Give up"));
    cmdGiveUp->setFocusPolicy(Qt::NoFocus);
    constexpr int kGiveUpWidthTwips = 1200;
    cmdGiveUp->Move((kWidthTwips - kGiveUpWidthTwips) / 2, kGiveUpTopTwips, kGiveUpWidthTwips,
                    kGiveUpHeightTwips);
    cmdGiveUp->hide();
    QObject::connect(cmdGiveUp, &forms::CommandButton::Click, &giveUp);
    // The window takes no focus: a screen reader hears its caption and notice as it shows.
    forms::markAsNoticeWindow(this, lblMsg);
}

void frmWait::showGiveUp(bool on) {
    cmdGiveUp->setVisible(on);
    forms::focus::offerGiveUp(on ? this : nullptr, &giveUp);
    setFixedSize(forms::twipsToPixels(kWidthTwips),
                 forms::twipsToPixels(on ? kWithGiveUpTwips : kHeightTwips));
    border_->setGeometry(rect());
    // Told to the window system as it stands, without making the window again.
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowTransparentForInput, !on);
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle()) {
        handle->setFlags(flags);
        // The window held modal keeps the clerk's clicks from every window but its own: Give up
        // is the wait's own.
        handle->setTransientParent(on ? QGuiApplication::modalWindow() : nullptr);
    }
}

void ShowLockWaits() {
    ado::setLockWait({askAboutLockWait, lockWaitEnded});
}

frmWait& frmWait::Instance() {
    QPointer<frmWait>& w = instance();
    if (!w) w = new frmWait;
    return *w;
}

frmWait* frmWait::Existing() {
    return instance().data();
}

PrintSystemWait::PrintSystemWait() {
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [this] {
        const std::string now = saidNow();
        // The print system has answered already when the notice tells the jobs a print waits for.
        if (now.find(" print job") != std::string::npos) return;
        before_ = now;
        ShowWaitMsg(kPrintSystemWait);
    });
    timer->start(kPrintSystemSlowMs);
    timer_.reset(timer);
}

PrintSystemWait::~PrintSystemWait() {
    timer_.reset();
    if (before_) sayAgain(*before_, kPrintSystemWait);
}

void ShowWaitMsg(const std::string& notice) {
    vb::Procedure proc("modMain", "ShowWaitMsg", vb::Procedure::ResumeNext);
    if (!notice.empty()) {
        frmWait* w = nullptr;
        bool anew = false;
        proc.step([&] {
            w = &frmWait::Instance();
            const QString text = QString::fromStdString(notice);
            // A notice shown as it was is not said again.
            anew = !w->isVisible() || w->lblMsg->Caption() != text;
            w->lblMsg->setCaption(text);
            // The journal keeps every text the wait said, in order.
            if (anew) forms::journalShown("wait", w->Caption(), text);
        });
        proc.step([&] {
            w->Load();
            if (anew) forms::announceNoticeWindow(w);
            if (!w->isVisible()) placeOverWork(*w);
            w->show();
            w->raise();
        });
        proc.step([&] { paintNow(w); });
        return;
    }
    proc.step([&] {
        if (frmWait* w = frmWait::Existing()) {
            w->lblMsg->setCaption(QString());
            w->Unload();
        }
    });
    proc.step([&] { forms::setScreenMousePointer(forms::vbDefault); });
}

}  // namespace app
