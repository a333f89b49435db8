// The X server's events before the toolkit (X11Input.h).
#include "forms/focus/X11Input.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstring>

#include "forms/focus/TypeAhead.h"
#include "forms/focus/WindowEvents.h"

namespace forms::focus::x11 {

namespace {

// The mark of a key given again, in the byte the protocol leaves unused.
constexpr uint8_t kGivenAgain = 0x52;
constexpr uint8_t kSentFlag = 0x80;

QWidget* widgetOf(xcb_window_t id) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->internalWinId() == id) return w;
    }
    return nullptr;
}

class Reader : public QAbstractNativeEventFilter {
  public:
    explicit Reader(xcb_connection_t* connection) : connection_(connection) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & ~kSentFlag;
        switch (kind) {
            case XCB_KEY_PRESS:
            case XCB_KEY_RELEASE: {
                const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
                if ((event->response_type & kSentFlag) && key->pad0 == kGivenAgain) {
                    keyBack();
                    return false;
                }
                return keyGiven({widgetOf(key->event), kind == XCB_KEY_PRESS,
                                 QByteArray(reinterpret_cast<const char*>(key), sizeof *key)});
            }
            case XCB_FOCUS_IN:
            case XCB_FOCUS_OUT: {
                const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
                // A focus that only follows the pointer is none.
                if (focus->detail == XCB_NOTIFY_DETAIL_POINTER) return false;
                if (kind == XCB_FOCUS_IN) {
                    focused_ = focus->event;
                    seen_ = true;
                    noteSystemFocus(focus->event);
                } else if (focused_ == focus->event) {
                    focused_ = 0;
                }
                focusMoved();
                return false;
            }
            default:
                return false;
        }
    }

    void giveAgain(QWidget& window, const GivenKey& given) {
        xcb_key_press_event_t key;
        if (given.event.size() != sizeof key) return;
        std::memcpy(&key, given.event.constData(), sizeof key);
        const auto to = static_cast<xcb_window_t>(window.internalWinId());
        key.response_type = given.press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        key.event = to;
        key.child = XCB_NONE;
        key.pad0 = kGivenAgain;
        xcb_send_event(connection_, 0, to, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&key));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_window_t focused_ = 0;
    bool seen_ = false;
};

Reader*& reader() {
    static Reader* r = nullptr;
    return r;
}

}  // namespace

void install() {
    if (reader() || !qGuiApp) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    reader() = new Reader(x11->connection());
    qGuiApp->installNativeEventFilter(reader());
    setKeySystem({[](QWidget& window, const GivenKey& key) { reader()->giveAgain(window, key); },
                  [](const QWidget& window) {
                      return reader()->focused_ == static_cast<xcb_window_t>(window.internalWinId());
                  }});
}

bool reportsFocus() {
    return reader() && reader()->seen_;
}

quint64 focusedWindow() {
    return reader() ? reader()->focused_ : 0;
}

void keepOver(QWidget& window) {
    const QWindow* owner = window.windowHandle() ? window.windowHandle()->transientParent() : nullptr;
    if (!reader() || !owner) return;
    const auto over = static_cast<xcb_window_t>(owner->winId());
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_change_property(reader()->connection_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &over);
    xcb_flush(reader()->connection_);
}

}  // namespace forms::focus::x11
