// The X server's events before the toolkit (X11Input.h).
#include "forms/focus/X11Input.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "forms/focus/TypeAhead.h"
#include "forms/focus/WindowEvents.h"

namespace forms::focus::x11 {

namespace {

// The mark of a key given again, in the byte the protocol leaves unused; its number rides in the
// child window, which the toolkit does not read for keys.
constexpr uint8_t kGivenAgain = 0x52;
constexpr uint8_t kSentFlag = 0x80;

QWidget* widgetOf(xcb_window_t id) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->internalWinId() == id) return w;
    }
    return nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// A key given again goes out with a message after it to a window of the reader's own: the X
// server handles the two requests in order and puts their events in the program's one stream in
// that order, through the toolkit's queue, so a key that has not come back by its message never
// will (its window's id is gone, the server refused it).
class Reader : public QAbstractNativeEventFilter {
  public:
    explicit Reader(xcb_connection_t* connection) : connection_(connection) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        mark_ = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, mark_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        netWmState_ = atom(connection, "_NET_WM_STATE");
        demandsAttention_ = atom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION");
        readMapping();
        xcb_flush(connection);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & ~kSentFlag;
        switch (kind) {
            case XCB_KEY_PRESS:
            case XCB_KEY_RELEASE: {
                const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
                if ((event->response_type & kSentFlag) && key->pad0 == kGivenAgain) {
                    // One dropped as lost already is not the toolkit's.
                    if (key->child != awaited_) return true;
                    awaited_ = 0;
                    keyBack();
                    return false;
                }
                return keyGiven({widgetOf(key->event), kind == XCB_KEY_PRESS,
                                 QByteArray(reinterpret_cast<const char*>(key), sizeof *key),
                                 plain(*key, kind == XCB_KEY_PRESS)});
            }
            case XCB_CLIENT_MESSAGE: {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
                if (m->window != mark_) return false;
                if (awaited_ != 0 && m->data.data32[0] == awaited_) {
                    awaited_ = 0;
                    keyLost();
                }
                return true;
            }
            case XCB_MAPPING_NOTIFY:
                readMapping();
                return false;
            case XCB_PROPERTY_NOTIFY: {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (p->atom == netWmState_ && widgetOf(p->window)) {
                    if (demandsAttention(p->window)) {
                        attention_.insert(p->window);
                    } else {
                        attention_.remove(p->window);
                    }
                    focusMoved();
                }
                return false;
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
                if (handingTo_ == 0 || focus->event != handingTo_) return false;
                // Held back until the hand-over (the toolkit never saw the focus come in, so it
                // is not told that it went either).
                if (kind == XCB_FOCUS_IN) {
                    withheld_ = *focus;
                } else {
                    withheld_.reset();
                }
                return true;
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
        if (++serial_ == 0) serial_ = 1;
        awaited_ = serial_;
        key.response_type = given.press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        key.event = to;
        key.child = serial_;
        key.pad0 = kGivenAgain;
        xcb_send_event(connection_, 0, to, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&key));
        xcb_client_message_event_t after;
        std::memset(&after, 0, sizeof after);
        after.response_type = XCB_CLIENT_MESSAGE;
        after.format = 32;
        after.window = mark_;
        after.type = XCB_ATOM_INTEGER;
        after.data.data32[0] = serial_;
        xcb_send_event(connection_, 0, mark_, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&after));
        xcb_flush(connection_);
    }

    void holdFocusFor(QWidget* window) {
        handingTo_ = window ? static_cast<xcb_window_t>(window->winId()) : 0;
        if (!window) giveWithheld();
    }

    void takeFocus(QWidget& window) {
        const auto id = static_cast<xcb_window_t>(window.winId());
        handingTo_ = 0;
        if (withheld_ && focused_ == id) {
            giveWithheld();
            return;
        }
        withheld_.reset();
        // The program holds the focus (it is on the window going): a window of its own may take
        // it without the window manager, as the protocol allows.
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    // The focus's coming in that was held back goes to the toolkit, through the server, after
    // whatever the program does before it reads its events again.
    void giveWithheld() {
        if (!withheld_) return;
        const xcb_focus_in_event_t focus = *withheld_;
        withheld_.reset();
        xcb_send_event(connection_, 0, focus.event, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&focus));
        xcb_flush(connection_);
    }

    // The first keysym of each keycode: another layout's keysyms of a key are of the same kind
    // (characters, or the keys that edit and move).
    void readMapping() {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        firstKeycode_ = setup->min_keycode;
        const uint8_t count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, firstKeycode_, count), nullptr);
        keysyms_.clear();
        if (reply && reply->keysyms_per_keycode > 0) {
            const xcb_keysym_t* all = xcb_get_keyboard_mapping_keysyms(reply);
            for (int i = 0; i < count; ++i) keysyms_.push_back(all[i * reply->keysyms_per_keycode]);
        }
        std::free(reply);
    }
    // A plain key (GivenKey): by its keysym, and by the modifiers held.
    bool plain(const xcb_key_press_event_t& key, bool press) const {
        const size_t at = size_t(key.detail) - firstKeycode_;
        if (key.detail < firstKeycode_ || at >= keysyms_.size()) return false;
        const xcb_keysym_t sym = keysyms_[at];
        const bool altOrLogo = (sym >= 0xffe7 && sym <= 0xffee);  // Meta, Alt, Super, Hyper
        if (!press) return !altOrLogo;
        if (key.state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4)) return false;
        if (sym > 0x20 && sym < 0xff00) return true;  // a character (Latin-1, other scripts)
        if (sym >= 0x1000000) return true;            // a character by its Unicode number
        switch (sym) {
            case 0xff08:  // BackSpace
            case 0xff09:  // Tab
            case 0xfe20:  // ISO_Left_Tab (Shift+Tab)
            case 0xff50:  // Home
            case 0xff51:  // Left
            case 0xff52:  // Up
            case 0xff53:  // Right
            case 0xff54:  // Down
            case 0xff57:  // End
            case 0xffff:  // Delete
            case 0xffe1:  // Shift_L
            case 0xffe2:  // Shift_R
            case 0xffe3:  // Control_L
            case 0xffe4:  // Control_R
                return true;
            default:
                // The keypad's figures and signs (with NumLock off, its moves), not its Enter.
                return sym >= 0xff95 && sym <= 0xffb9;
        }
    }

    // The window manager's state of `window` holds "demands attention" (asked at once: it
    // changes seldom).
    bool demandsAttention(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, netWmState_, XCB_ATOM_ATOM, 0, 64), nullptr);
        bool found = false;
        if (reply && reply->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            const int n = xcb_get_property_value_length(reply) / 4;
            found = std::find(atoms, atoms + n, demandsAttention_) != atoms + n;
        }
        std::free(reply);
        return found;
    }

    xcb_connection_t* connection_;
    xcb_window_t focused_ = 0;
    bool seen_ = false;
    xcb_window_t mark_ = 0;  // the window the message after a key goes to
    uint32_t serial_ = 0;    // the number of the key given again last
    uint32_t awaited_ = 0;   // the key given again and not back yet (0: none)
    xcb_atom_t netWmState_ = XCB_ATOM_NONE;
    xcb_atom_t demandsAttention_ = XCB_ATOM_NONE;
    QSet<xcb_window_t> attention_;  // the program's windows demanding attention
    xcb_window_t handingTo_ = 0;    // a hand-over under way: the focus's coming in held back
    std::optional<xcb_focus_in_event_t> withheld_;  // the focus's coming in held back
    uint8_t firstKeycode_ = 8;
    std::vector<xcb_keysym_t> keysyms_;  // of each keycode from firstKeycode_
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
                  },
                  [](const QWidget& window) {
                      return reader()->attention_.contains(
                          static_cast<xcb_window_t>(window.internalWinId()));
                  },
                  {},
                  {},
                  [](QWidget* window) { reader()->holdFocusFor(window); },
                  [](QWidget& window) { reader()->takeFocus(window); }});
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
