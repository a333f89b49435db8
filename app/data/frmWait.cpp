#include "app/data/frmWait.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "forms/Application.h"
#include "forms/Label.h"
#include "forms/Notice.h"
#include "forms/Screen.h"
#include "forms/Twips.h"
#include "forms/UiJournal.h"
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
    constexpr int kCaptionTwips = 300;
    setFixedSize(forms::twipsToPixels(4800), forms::twipsToPixels(1200 + kCaptionTwips));
    auto* border = new QFrame(this);
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    border->setGeometry(rect());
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
    // The window takes no focus: a screen reader hears its caption and notice as it shows.
    forms::markAsNoticeWindow(this, lblMsg);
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
        frmWait* w = frmWait::Existing();
        const bool up = w && w->isVisible();
        // The print system has answered already when the notice tells the jobs a print waits for.
        if (up && w->lblMsg->Caption().contains(QLatin1String(" print job"))) return;
        before_ = up ? w->lblMsg->Caption().toStdString() : std::string();
        ShowWaitMsg(kPrintSystemWait);
    });
    timer->start(kPrintSystemSlowMs);
    timer_.reset(timer);
}

PrintSystemWait::~PrintSystemWait() {
    timer_.reset();
    frmWait* w = frmWait::Existing();
    if (!before_ || !w || !w->isVisible() ||
        w->lblMsg->Caption() != QLatin1String(kPrintSystemWait))
        return;
    ShowWaitMsg(*before_);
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
