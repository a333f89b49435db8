// The X server's input to windows beneath the modal window (X11Input.h). The events are read as
// the X protocol lays them out (32 bytes each); the one call made back to the server (send an
// event) goes through the X library the toolkit's platform plugin has loaded already.
#include "forms/focus/X11Input.h"

#include <dlfcn.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QWidget>
#include <array>
#include <cstring>
#include <deque>

#include "forms/Presenter.h"
#include "forms/focus/HeldKeys.h"
#include "forms/focus/WindowLevel.h"

namespace forms::focus::x11 {

namespace {

// The X protocol's event codes and the offsets of the fields read.
constexpr unsigned char kKeyPress = 2;
constexpr unsigned char kKeyRelease = 3;
constexpr unsigned char kButtonPress = 4;
constexpr unsigned char kFocusIn = 9;
constexpr unsigned char kFocusOut = 10;
constexpr unsigned char kSentFlag = 0x80;
constexpr unsigned char kNotifyPointer = 5;  // a focus that only follows the pointer
constexpr size_t kFocusWindowAt = 4;
constexpr size_t kEventWindowAt = 12;
constexpr size_t kChildWindowAt = 16;
constexpr size_t kEventSize = 32;

quint32 read32(const unsigned char* at) {
    quint32 v = 0;
    std::memcpy(&v, at, sizeof v);
    return v;
}
void write32(unsigned char* at, quint32 v) {
    std::memcpy(at, &v, sizeof v);
}

// xcb_send_event and xcb_flush of the library the platform plugin uses, and its connection.
struct Server {
    using Send = unsigned int (*)(void*, quint8, quint32, quint32, const char*);
    using Flush = int (*)(void*);
    Send send = nullptr;
    Flush flush = nullptr;
    void* connection = nullptr;
};

const Server& server() {
    static const Server s = [] {
        Server x;
        auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        void* lib = app ? dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD) : nullptr;
        if (!lib) return x;
        x.send = reinterpret_cast<Server::Send>(dlsym(lib, "xcb_send_event"));
        x.flush = reinterpret_cast<Server::Flush>(dlsym(lib, "xcb_flush"));
        x.connection = app->connection();
        if (!x.send || !x.flush || !x.connection) x = Server{};
        return x;
    }();
    return s;
}

struct Kept {
    std::deque<std::array<unsigned char, kEventSize>> events;
    QPointer<QWidget> window;  // the modal window they are kept for
    int sentBack = 0;          // sent again and not back from the server yet
    bool scheduled = false;
    quint32 focused = 0;          // the window the server focused last (0: none)
    QPointer<QWidget> beepedFor;  // the box whose typed-ahead keys beeped already
};

Kept& kept() {
    static Kept k;
    return k;
}

// The menus shown last, by the X window each had, and the window each belongs to.
struct Popup {
    quint32 id;
    QPointer<QWidget> owner;
};
constexpr size_t kPopupsKept = 8;

std::deque<Popup>& popups() {
    static std::deque<Popup> p;
    return p;
}

QWidget* widgetOf(quint32 id) {
    if (!id) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->internalWinId() == id) return w;
    }
    return nullptr;
}

void sendBack();

void sendBackSoon() {
    Kept& k = kept();
    if (k.scheduled) return;
    k.scheduled = true;
    QMetaObject::invokeMethod(qApp, [] { sendBack(); }, Qt::QueuedConnection);
}

// The keys kept go to the modal window once the server has focused it.
void sendBack() {
    Kept& k = kept();
    k.scheduled = false;
    if (k.events.empty() || k.sentBack > 0) return;
    if (!k.window || !k.window->isVisible()) {
        // The window they were for closed before it had the focus.
        k.events.clear();
        Beep();
        return;
    }
    const quint32 to = k.window->internalWinId();
    if (k.focused != to) return;
    const Server& s = server();
    if (!s.send) {
        k.events.clear();
        return;
    }
    for (auto& e : k.events) {
        write32(e.data() + kEventWindowAt, to);
        write32(e.data() + kChildWindowAt, 0);
        s.send(s.connection, 0, to, 0, reinterpret_cast<const char*>(e.data()));
        ++k.sentBack;
    }
    k.events.clear();
    s.flush(s.connection);
}

}  // namespace

bool filterEvent(unsigned char* event) {
    Kept& k = kept();
    const unsigned char type = event[0] & 0x7f;
    if (type == kFocusIn || type == kFocusOut) {
        if (event[1] == kNotifyPointer) return false;
        const quint32 window = read32(event + kFocusWindowAt);
        if (type == kFocusIn) {
            k.focused = window;
            if (!k.events.empty()) sendBackSoon();
        } else if (k.focused == window) {
            k.focused = 0;
        }
        return false;
    }
    if (type != kKeyPress && type != kKeyRelease && type != kButtonPress) return false;
    const bool sent = event[0] & kSentFlag;
    if (sent && type != kButtonPress && k.sentBack > 0) {
        // One of ours back from the server: the toolkit takes it, as typed to the modal window.
        if (--k.sentBack == 0 && !k.events.empty()) sendBackSoon();
        return false;
    }
    const quint32 to = read32(event + kEventWindowAt);
    QWidget* target = widgetOf(to);
    const bool gone = !target;
    if (gone || isClosedMenu(target)) {
        // A menu closed by the command it ran (its window may be gone), given keys typed on while
        // it held the keyboard: they were typed in the window the menu belongs to.
        for (const Popup& p : popups()) {
            if (p.id == to) target = p.owner;
        }
        // The toolkit drops input to a window it no longer has: it is readdressed to the window
        // the menu belonged to.
        if (gone && target && target->internalWinId() && type != kButtonPress) {
            write32(event + kEventWindowAt, static_cast<quint32>(target->internalWinId()));
            write32(event + kChildWindowAt, 0);
        }
    }
    QWidget* top = modalTop();
    const bool beneath = target && top && beneathModal(target);
    if (type == kButtonPress) {
        if (!beneath) return false;
        Beep();
        QMetaObject::invokeMethod(qApp, [] { raiseModalChain(); }, Qt::QueuedConnection);
        return true;
    }
    // Keys typed while kept ones wait go behind them, whichever window they reached.
    const bool waiting = !k.events.empty() || k.sentBack > 0;
    if (waiting && k.window && k.window->isVisible() && (beneath || target == k.window)) {
        k.events.emplace_back();
        std::memcpy(k.events.back().data(), event, kEventSize);
        k.events.back()[0] = type;
        return true;
    }
    if (!beneath) return false;
    if (isBox(top)) {
        // Typed before the box had the focus: one beep for the box, whatever was typed.
        if (type == kKeyPress && k.beepedFor != top) {
            k.beepedFor = top;
            Beep();
        }
        return true;
    }
    if (k.window != top) {
        k.events.clear();
        k.window = top;
    }
    k.events.emplace_back();
    std::memcpy(k.events.back().data(), event, kEventSize);
    k.events.back()[0] = type;
    if (k.focused == top->internalWinId()) sendBackSoon();
    return true;
}

void regainFocus() {
    const Kept& k = kept();
    const QWindow* active = QGuiApplication::focusWindow();
    if (!k.focused || (active && active->isVisible())) return;
    const QWidget* focused = widgetOf(k.focused);
    const Server& s = server();
    if (!focused || !focused->isVisible() || !s.send) return;
    // The event the server sends when it focuses a window from outside it.
    constexpr unsigned char kNotifyNonlinear = 3;
    constexpr size_t kModeAt = 8;
    constexpr unsigned char kNotifyNormal = 0;
    std::array<unsigned char, kEventSize> e{};
    e[0] = kFocusIn;
    e[1] = kNotifyNonlinear;
    write32(e.data() + kFocusWindowAt, k.focused);
    e[kModeAt] = kNotifyNormal;
    s.send(s.connection, 0, k.focused, 0, reinterpret_cast<const char*>(e.data()));
    s.flush(s.connection);
}

void popupShown(QWidget* popup) {
    const auto id = static_cast<quint32>(popup->internalWinId());
    QWidget* parent = popup->parentWidget();
    if (!id || !parent) return;
    auto& p = popups();
    p.push_back({id, parent->window()});
    if (p.size() > kPopupsKept) p.pop_front();
}

int keptKeyCount() {
    return static_cast<int>(kept().events.size()) + kept().sentBack;
}

}  // namespace forms::focus::x11
