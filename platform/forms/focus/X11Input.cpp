// The X server's events before the toolkit (X11Input.h).
#include "forms/focus/X11Input.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "forms/focus/TypeAhead.h"

namespace forms::focus::x11 {

namespace {

// The mark of a key given again, in the byte the protocol leaves unused; its number rides in the
// child window, which the toolkit does not read for keys.
constexpr uint8_t kGivenAgain = 0x52;
constexpr uint8_t kSentFlag = 0x80;

// A reply of the server's, freed as it goes.
struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr)};
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A key given again goes out with a message after it to a window of the reader's own, not back by
// which it never will; an empty change to its property asks the time, which the notice carries.
// Mapped off the screen past the window manager, it holds the focus for a window not viewable yet.
class Reader : public QAbstractNativeEventFilter {
  public:
    explicit Reader(xcb_connection_t* connection) : connection_(connection) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        root_ = screen->root;
        ownWindow_ = xcb_generate_id(connection);
        const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_KEY_PRESS |
                                          XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, ownWindow_, screen->root, -10, -10, 1,
                          1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(connection, ownWindow_);
        timeAtom_ = atom(connection, "ROLLWERK_MAP_TIME");
        netWmState_ = atom(connection, "_NET_WM_STATE");
        activeWindow_ = atom(connection, "_NET_ACTIVE_WINDOW");
        demandsAttention_ = atom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION");
        const char xi[] = "XInputExtension";
        const Reply<xcb_query_extension_reply_t> ext{xcb_query_extension_reply(
            connection, xcb_query_extension(connection, sizeof xi - 1, xi), nullptr)};
        xinput_ = ext && ext->present ? ext->major_opcode : 0;
        // A click on another client's window (the window manager's frame) reaches no window of
        // the program; its raw press, given to the root's listeners whoever takes it, is read.
        struct {
            xcb_input_event_mask_t head;
            uint32_t bits;
        } raw{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
        if (xinput_) xcb_input_xi_select_events(connection, screen->root, 1, &raw.head);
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
                    if (key->child != inFlightSerial_) return true;
                    inFlightSerial_ = 0;
                    return !keyBack();
                }
                pressedOn_ = 0;
                return keyGiven({QWidget::find(key->event), kind == XCB_KEY_PRESS,
                                 QByteArray(reinterpret_cast<const char*>(key), sizeof *key),
                                 plain(*key, kind == XCB_KEY_PRESS), told(key->time),
                                 kind == XCB_KEY_PRESS && escape(*key)});
            }
            case XCB_BUTTON_PRESS: {
                const auto* b = reinterpret_cast<const xcb_button_press_event_t*>(event);
                return clickedOn(told(b->time), b->detail, b->event);
            }
            case XCB_BUTTON_RELEASE:
                return releaseDropped(
                    reinterpret_cast<const xcb_button_release_event_t*>(event)->detail);
            case XCB_GE_GENERIC: {
                // XInput 2's events (the toolkit reads the pointer through them) carry the time;
                // the clerk's click is its press, or the raw press of a click anywhere.
                const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
                if (ge->extension != xinput_ || !xinput_) return false;
                const auto* b = reinterpret_cast<const xcb_input_button_press_event_t*>(event);
                const qint64 time = told(b->time);
                if (ge->event_type == XCB_INPUT_BUTTON_PRESS)
                    return clickedOn(time, b->detail, b->event);
                if (ge->event_type == XCB_INPUT_BUTTON_RELEASE) return releaseDropped(b->detail);
                if (ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS) clickedOn(time, b->detail, 0);
                return false;
            }
            case XCB_MAP_NOTIFY: {
                const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(event);
                if (m->event != m->window || !QWidget::find(m->window)) return false;
                focusIfViewable(m->window);
                mapped_.remove(m->window);
                withdrawn_.remove(m->window);
                lost_.remove(m->window);
                askTime({m->window, {}});
                return false;
            }
            case XCB_UNMAP_NOTIFY: {
                const auto* u = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
                if (u->event != u->window) return false;
                mapped_.remove(u->window);
                // Unmapped while shown: another client withdrew or iconified it (the program's own
                // hiding comes first); the modal window is mapped again unless the clerk's last
                // press, with no key since, was on it (the clerk's iconify).
                if (const QWidget* w = QWidget::find(u->window); w && w->isVisible()) {
                    withdrawn_.insert(u->window);
                    lost_[u->window] = 0;
                    if (w == QApplication::activeModalWidget() && pressedOn_ != u->window)
                        xcb_map_window(connection_, u->window);
                    focusMoved();
                }
                // A time still to come is of a map that is over.
                for (Stamp& s : stamps_) {
                    if (s.mapped == u->window) s.mapped = 0;
                }
                return false;
            }
            case XCB_DESTROY_NOTIFY: {  // gone: nothing of it is timed or kept
                const auto w = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
                lost_.remove(w);
                withdrawn_.remove(w);
                mapped_.remove(w);
                return false;
            }
            case XCB_EXPOSE:
                focusIfViewable(reinterpret_cast<const xcb_expose_event_t*>(event)->window);
                return false;
            case XCB_CLIENT_MESSAGE: {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
                // A request to activate a window of the program (its own, a pager's): X11Input.h.
                if (m->type == activeWindow_) return QWidget::find(m->window) != nullptr;
                if (m->window != ownWindow_) return false;
                if (inFlightSerial_ != 0 && m->data.data32[0] == inFlightSerial_) {
                    inFlightSerial_ = 0;
                    keyLost();
                }
                return true;
            }
            case XCB_MAPPING_NOTIFY:
                readMapping();
                return false;
            case XCB_PROPERTY_NOTIFY: {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                const qint64 time = told(p->time);
                if (p->window == ownWindow_) {
                    if (p->atom == timeAtom_ && !stamps_.empty()) {
                        const Stamp s = std::move(stamps_.front());
                        stamps_.pop_front();
                        if (s.mapped != 0) mapped_[s.mapped] = time;
                        if (s.heard) s.heard(time);
                        focusMoved();
                    }
                    return true;
                }
                if (p->atom == netWmState_ && QWidget::find(p->window)) focusMoved();
                return false;
            }
            case XCB_FOCUS_IN:
            case XCB_FOCUS_OUT: {
                const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
                // A focus that only follows the pointer is none.
                if (focus->detail == XCB_NOTIFY_DETAIL_POINTER) return false;
                if (kind == XCB_FOCUS_IN) {
                    focused_ = focus->event;
                    lost_.remove(focus->event);
                } else if (focused_ == focus->event) {
                    focused_ = 0;
                    lost_[focus->event] = 0;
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
        if (++serial_ == 0) serial_ = 1;
        inFlightSerial_ = serial_;
        key.response_type = given.press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        key.event = to;
        key.child = serial_;
        key.pad0 = kGivenAgain;
        xcb_send_event(connection_, 0, to, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&key));
        xcb_client_message_event_t after{};
        after.response_type = XCB_CLIENT_MESSAGE;
        after.format = 32;
        after.window = ownWindow_;
        after.type = XCB_ATOM_INTEGER;
        after.data.data32[0] = serial_;
        xcb_send_event(connection_, 0, ownWindow_, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&after));
        xcb_flush(connection_);
    }

    // The server's time asked: `s` hears it (its notice's), in the order asked.
    struct Stamp {
        xcb_window_t mapped = 0;  // the window whose map it times (0: none, or unmapped since)
        std::function<void(qint64)> heard;
    };
    void askTime(Stamp s) {
        stamps_.push_back(std::move(s));
        xcb_change_property(connection_, XCB_PROP_MODE_APPEND, ownWindow_, timeAtom_,
                            XCB_ATOM_INTEGER, 32, 0, nullptr);
        xcb_flush(connection_);
    }
    void stamp(std::function<void(qint64)> heard) { askTime({0, std::move(heard)}); }

    // The program holds the focus (on the window going): a window of its own may take it without
    // the window manager, as the protocol allows; one not viewable yet once it is (mapped with its
    // frame, or exposed), else after kRefusedAfterMs the window it belongs to, or the manager.
    void takeFocus(QWidget& window) {
        const auto id = static_cast<xcb_window_t>(window.winId());
        const QWindow* up =
            window.windowHandle() ? window.windowHandle()->transientParent() : nullptr;
        const auto owner = up ? static_cast<xcb_window_t>(up->winId()) : xcb_window_t(0);
        pending_ = viewable(id) ? 0 : id;
        setFocus(pending_ ? ownWindow_ : id);
        if (!pending_) return;
        QTimer::singleShot(kRefusedAfterMs, qApp, [this, id, owner] {
            if (std::exchange(pending_, 0) != id || focused_ != ownWindow_) return;
            setFocus(owner && viewable(owner) ? owner : xcb_window_t(XCB_INPUT_FOCUS_POINTER_ROOT));
        });
    }
    void focusIfViewable(xcb_window_t window) {
        if (window == pending_ && viewable(window)) setFocus(std::exchange(pending_, 0));
    }
    bool viewable(xcb_window_t window) {
        const Reply<xcb_get_window_attributes_reply_t> a{xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr)};
        return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    void setFocus(xcb_window_t id) {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    // The clerk's press of `button` at `time` on `window` (0: under the pointer); the wheel's none.
    // True when the queue drops it: the toolkit sees neither it nor its release.
    bool clickedOn(qint64 time, uint32_t button, xcb_window_t window) {
        if (button >= 4 && button <= 7) return false;
        QWidget* on = window ? QWidget::find(window) : nullptr;
        if (!window) {
            const Reply<xcb_query_pointer_reply_t> p{xcb_query_pointer_reply(
                connection_, xcb_query_pointer(connection_, root_), nullptr)};
            const xcb_window_t frame = p ? p->child : 0;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (frame && w->isVisible() && frameOf(xcb_window_t(w->internalWinId())) == frame)
                    on = w;
            }
        }
        if (on) on = on->window();
        pressedOn_ = on ? xcb_window_t(on->internalWinId()) : 0;
        const bool dropped = clicked(on, time) && window;
        if (dropped) droppedButton_ = button;
        return dropped;
    }
    bool releaseDropped(uint32_t button) {
        if (button != droppedButton_) return false;
        droppedButton_ = 0;
        return true;
    }
    // The window on the root that holds `window` (its frame, or itself).
    xcb_window_t frameOf(xcb_window_t window) {
        for (;;) {
            const Reply<xcb_query_tree_reply_t> t{
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr)};
            const xcb_window_t parent = t ? t->parent : root_;
            if (parent == root_ || parent == 0) return window;
            window = parent;
        }
    }

    // The time of an event read: the server's clock moved on, and what waits for the next is told.
    qint64 told(xcb_timestamp_t t) {
        const qint64 at = serverTime(t);
        for (qint64& lost : lost_) lost = lost ? lost : at;
        for (auto& heard : std::exchange(nextTimes_, {})) heard(at);
        return at;
    }
    // The server's time (ms, wrapping at 2^32) as a steady count; the latest read is its clock now.
    qint64 serverTime(xcb_timestamp_t t) {
        const qint64 at = lastRaw_ ? lastRead_ + int32_t(t - lastRaw_) : qint64(t);
        if (!lastRaw_ || at > lastRead_) {
            lastRaw_ = t;
            lastRead_ = at;
        }
        return at;
    }

    // The first keysym of each keycode: another layout's keysyms of a key are of the same kind
    // (characters, or the keys that edit and move).
    void readMapping() {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        firstKeycode_ = setup->min_keycode;
        const uint8_t count = setup->max_keycode - setup->min_keycode + 1;
        const Reply<xcb_get_keyboard_mapping_reply_t> reply{xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, firstKeycode_, count), nullptr)};
        keysyms_.clear();
        if (reply && reply->keysyms_per_keycode > 0) {
            const xcb_keysym_t* all = xcb_get_keyboard_mapping_keysyms(reply.get());
            for (int i = 0; i < count; ++i) keysyms_.push_back(all[i * reply->keysyms_per_keycode]);
        }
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
        // BackSpace, Tab, Shift+Tab, Home, the arrows, End, Delete, Shift and Ctrl alone.
        static constexpr xcb_keysym_t kMoves[] = {0xff08, 0xff09, 0xfe20, 0xff50, 0xff51,
                                                  0xff52, 0xff53, 0xff54, 0xff57, 0xffff,
                                                  0xffe1, 0xffe2, 0xffe3, 0xffe4};
        if (std::find(std::begin(kMoves), std::end(kMoves), sym) != std::end(kMoves)) return true;
        // The keypad's figures and signs (with NumLock off, its moves), not its Enter.
        return sym >= 0xff95 && sym <= 0xffb9;
    }

    // Escape alone (GivenKey): no Shift, Ctrl, Alt or logo key held.
    bool escape(const xcb_key_press_event_t& key) const {
        const size_t at = size_t(key.detail) - firstKeycode_;
        constexpr uint16_t kHeld =
            XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
        return at < keysyms_.size() && keysyms_[at] == 0xff1b && !(key.state & kHeld);
    }

    // The window manager's state of `window` holds "demands attention" (asked as the queue asks).
    bool demandsAttention(xcb_window_t window) {
        const Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, netWmState_, XCB_ATOM_ATOM, 0, 64), nullptr)};
        if (!reply || reply->format != 32) return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int n = xcb_get_property_value_length(reply.get()) / 4;
        return std::find(atoms, atoms + n, demandsAttention_) != atoms + n;
    }

    xcb_connection_t* connection_;
    xcb_window_t focused_ = 0;
    xcb_window_t ownWindow_ = 0;   // the message after a key goes to it; its property times
    uint32_t serial_ = 0;          // the number of the key given again last
    uint32_t inFlightSerial_ = 0;  // that of the key given again and not back yet (0: none)
    xcb_atom_t netWmState_ = XCB_ATOM_NONE;
    xcb_atom_t activeWindow_ = XCB_ATOM_NONE;
    xcb_atom_t demandsAttention_ = XCB_ATOM_NONE;
    xcb_atom_t timeAtom_ = XCB_ATOM_NONE;
    uint8_t xinput_ = 0;                                  // XInput's opcode (0: none)
    std::deque<Stamp> stamps_;                            // asked, not heard yet
    std::vector<std::function<void(qint64)>> nextTimes_;  // told the next time read
    xcb_window_t root_ = 0;
    xcb_window_t pressedOn_ = 0;          // the window of the clerk's last press, with no key since
    uint32_t droppedButton_ = 0;          // the button of a press dropped, until its release
    QHash<xcb_window_t, qint64> mapped_;  // mapped, at the server's time
    // Lost the focus, or unmapped: timed by the next event read, however late (0: none yet).
    QHash<xcb_window_t, qint64> lost_;
    QSet<xcb_window_t> withdrawn_;  // unmapped while the program shows them
    xcb_window_t pending_ = 0;      // takes the focus once viewable
    xcb_timestamp_t lastRaw_ = 0;   // the latest time read (0: none yet), as a steady count
    qint64 lastRead_ = 0;
    uint8_t firstKeycode_ = 8;
    std::vector<xcb_keysym_t> keysyms_;  // of each keycode from firstKeycode_
};

Reader* g_reader = nullptr;

}  // namespace

void install() {
    if (g_reader || !qGuiApp) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    g_reader = new Reader(x11->connection());
    qGuiApp->installNativeEventFilter(g_reader);
    const auto id = [](const QWidget& w) { return static_cast<xcb_window_t>(w.internalWinId()); };
    Reader* r = g_reader;
    setKeySystem({
        .giveAgain = std::bind_front(&Reader::giveAgain, r),
        .focused = [r, id](const QWidget& w) { return r->focused_ == id(w); },
        .keptAway =
            [r, id](const QWidget& w) {
                return r->withdrawn_.contains(id(w)) || r->demandsAttention(id(w));
            },
        .now = [r] { return r->lastRead_; },
        .stamp = std::bind_front(&Reader::stamp, r),
        .declinedAt =
            [r, id](const QWidget& w, auto heard) {
                if (const qint64 lost = r->lost_.value(id(w), 0)) return heard(lost);
                r->nextTimes_.push_back(std::move(heard));
                r->askTime({});
            },
        .mappedAt = [r, id](const QWidget& w) { return r->mapped_.value(id(w), 0); },
        // The toolkit's time of a key is the server's.
        .struck =
            [r](const QKeyEvent& k) { return k.timestamp() ? r->serverTime(k.timestamp()) : 0; },
        .screenReader = {},
        .takeFocus = std::bind_front(&Reader::takeFocus, r),
    });
}

}  // namespace forms::focus::x11
