// A client of the desktop tests' own that runs beside openbox and keeps a window of the program
// from the clerk after openbox has mapped and focused it, as a client of focus-stealing prevention
// or a user's script does (Desktop::startDecliningClient), or strikes keys at it as soon as it has
// the focus, as a fast clerk does. It acts on each window whose name begins
// with the one it was given, 10 ms after the X focus enters it during the 3 s after its first map,
// and again during the 3 s after each click of the clerk's (a raw press of XInput 2, wherever it
// falls), in the way it was given:
//   back      it sets the focus back to the window that had the focus when the window was made
//             (after the fact, each time the focus enters it);
//   iconify   it asks the window manager to iconify it (ICCCM's WM_CHANGE_STATE, as xdotool
//             windowminimize does), once;
//   withdraw  it unmaps it and tells the window manager so (ICCCM's withdrawal, made by another
//             client), once;
//   strike    it strikes the keys it was given as a clerk types them (xdotool's key, through the
//             X server's test extension, to the window with the focus), once: a clerk who types on
//             as the window comes, not one who keeps it away.
// A window mapped or focused before this client heard of it (a busy machine) is acted on as it
// hears of it. It writes "ready" once it listens, and a line "<way> <window> <server time>" each
// time it has acted (the X server's time just after its act took effect: for an iconify, once the
// window manager has unmapped the window). It tells the X server's time as the
// tests' window manager does: once the root's _RW_ASK_TIME is set to a number, the root's
// _RW_SERVER_TIME holds that number and the server's time of the change. It runs until it is
// ended.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gui/harness/XcbParts.h"

namespace {

xcb_connection_t* c = nullptr;
xcb_window_t root = 0;
xcb_window_t own = 0;  // a window of its own, whose property changes give the server's time
uint8_t xinput = 0;    // XInput's opcode

enum Atom { kWmName, kNetWmName, kUtf8String, kChangeState, kAskTime, kServerTime, kStamp, kCount };
const char* const kAtomNames[kCount] = {"WM_NAME",         "_NET_WM_NAME", "UTF8_STRING",
                                        "WM_CHANGE_STATE", "_RW_ASK_TIME", "_RW_SERVER_TIME",
                                        "_RW_CLIENT_STAMP"};
xcb_atom_t atoms[kCount];

enum Way { kBack, kIconify, kWithdraw, kStrike };
Way way = kBack;
std::string title;
std::vector<std::string> keys;  // what it strikes: xdotool's key names

using Clock = std::chrono::steady_clock;
constexpr auto kWatchFor = std::chrono::seconds(3);
constexpr auto kActAfter = std::chrono::milliseconds(10);

struct Watched {
    xcb_window_t opener = XCB_NONE;  // the focus when it was made
    Clock::time_point mappedAt{};
    bool mapped = false;  // it acts after a window's first map only
    bool acted = false;   // iconified or withdrawn
    bool iconifying = false;
};
std::map<xcb_window_t, Watched> windows;
// What it does next: to `window`, at `at`.
struct Due {
    xcb_window_t window = XCB_NONE;
    Clock::time_point at{};
};
Due pending;

std::string nameOf(xcb_window_t w) {
    for (const Atom property : {kNetWmName, kWmName}) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, atoms[property], XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        std::string name;
        if (r && r->format == 8)
            name.assign(static_cast<const char*>(xcb_get_property_value(r)),
                        size_t(xcb_get_property_value_length(r)));
        std::free(r);
        if (!name.empty()) return name;
    }
    return {};
}

xcb_window_t focusNow() {
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = r ? r->focus : xcb_window_t(XCB_NONE);
    std::free(r);
    return focus;
}

// The server's time now: an empty change to a property of its own window, whose notice carries
// it (the events that come meanwhile are handled as they come).
void handle(xcb_generic_event_t* event);
xcb_timestamp_t serverTimeNow() {
    xcb_change_property(c, XCB_PROP_MODE_APPEND, own, atoms[kStamp], XCB_ATOM_INTEGER, 32, 0,
                        nullptr);
    xcb_flush(c);
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == own &&
            p->atom == atoms[kStamp]) {
            const xcb_timestamp_t time = p->time;
            std::free(event);
            return time;
        }
        handle(event);
        std::free(event);
    }
    return 0;
}

void acted(const char* how, xcb_window_t w) {
    std::printf("%s %u %u\n", how, unsigned(w), unsigned(serverTimeNow()));
    std::fflush(stdout);
}

// To the root, as ICCCM has a client tell the window manager.
void toWindowManager(const void* event) {
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   static_cast<const char*>(event));
}

void act(xcb_window_t w) {
    Watched& watched = windows[w];
    if (way == kBack) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, watched.opener, XCB_CURRENT_TIME);
        return acted("back", w);
    }
    watched.acted = true;
    if (way == kStrike) {
        std::vector<char*> args{const_cast<char*>("xdotool"), const_cast<char*>("key")};
        for (std::string& k : keys) args.push_back(k.data());
        args.push_back(nullptr);
        const pid_t tool = fork();
        if (tool == 0) {
            execvp(args[0], args.data());
            _exit(127);
        }
        // The tool syncs with the X server as it ends: its keys are struck by then.
        if (tool > 0) waitpid(tool, nullptr, 0);
        return acted("strike", w);
    }
    if (way == kIconify) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = w;
        m.type = atoms[kChangeState];
        m.data.data32[0] = 3;  // IconicState
        toWindowManager(&m);
        watched.iconifying = true;  // told at its unmap
        return;
    }
    xcb_unmap_window(c, w);
    xcb_unmap_notify_event_t u{};
    u.response_type = XCB_UNMAP_NOTIFY;
    u.event = root;
    u.window = w;
    toWindowManager(&u);
    acted("withdraw", w);
}

// The focus as the FocusIn events told it last, and before that.
xcb_window_t focusedLast = XCB_NONE;
xcb_window_t focusedBefore = XCB_NONE;

// The focus has entered `w`: the client acts 10 ms from now, where it acts on `w`.
void actSoon(xcb_window_t w) {
    const auto it = windows.find(w);
    if (it == windows.end() || !it->second.mapped || it->second.acted ||
        Clock::now() - it->second.mappedAt > kWatchFor ||
        (way == kBack && (it->second.opener == XCB_NONE || it->second.opener == w)))
        return;
    pending = {w, Clock::now() + kActAfter};
}

void actIfDue() {
    if (pending.window == XCB_NONE || Clock::now() < pending.at) return;
    act(std::exchange(pending, {}).window);
}

void mapped(xcb_window_t w) {
    auto it = windows.find(w);
    if (it == windows.end() || it->second.mapped || nameOf(w).rfind(title, 0) != 0) return;
    it->second.mapped = true;
    it->second.mappedAt = Clock::now();
    // Focused already (this client slower than openbox).
    if (focusNow() == w) actSoon(w);
}

// A window made on the root: its map, name and focus followed, from now or, where it was mapped
// before this client heard of it (a busy machine), from its map.
void watch(xcb_window_t w) {
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &events);
    const xcb_window_t focus = focusNow();
    windows[w].opener = focus != w ? focus : focusedLast != w ? focusedLast : focusedBefore;
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool up = a && a->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(a);
    if (up) mapped(w);
}

void focusedIn(const xcb_focus_in_event_t* e) {
    if (e->mode == XCB_NOTIFY_MODE_GRAB || e->mode == XCB_NOTIFY_MODE_UNGRAB ||
        e->detail == XCB_NOTIFY_DETAIL_POINTER || e->detail == XCB_NOTIFY_DETAIL_INFERIOR)
        return;
    if (e->event != focusedLast) focusedBefore = std::exchange(focusedLast, e->event);
    mapped(e->event);  // focused, so mapped: where its map was missed (a busy machine)
    actSoon(e->event);
}

// The clerk clicked: each window acted on is watched again from now.
void clickedAnywhere() {
    for (auto& [w, watched] : windows) {
        if (!watched.mapped) continue;
        watched.mappedAt = Clock::now();
        watched.acted = false;
    }
}

void handle(xcb_generic_event_t* event) {
    switch (event->response_type & 0x7f) {
        case XCB_GE_GENERIC: {
            const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if (xinput && ge->extension == xinput && ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS)
                clickedAnywhere();
            break;
        }
        case XCB_CREATE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            if (e->parent == root && !e->override_redirect && e->window != own) watch(e->window);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (e->event == e->window) mapped(e->window);
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            const auto it = windows.find(e->window);
            if (e->event == e->window && it != windows.end() && it->second.iconifying) {
                it->second.iconifying = false;
                acted("iconify", e->window);
            }
            break;
        }
        case XCB_DESTROY_NOTIFY:
            windows.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
            break;
        case XCB_FOCUS_IN:
            focusedIn(reinterpret_cast<const xcb_focus_in_event_t*>(event));
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (p->window == root && p->atom == atoms[kAskTime])
                xcbparts::tellTime(c, root, atoms[kAskTime], atoms[kServerTime], p->time);
            break;
        }
        default:
            // Errors of requests about windows gone meanwhile, and events of no concern.
            break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool strikes = argc > 3 && std::strcmp(argv[1], "strike") == 0;
    if ((argc != 3 || (std::strcmp(argv[1], "back") != 0 && std::strcmp(argv[1], "iconify") != 0 &&
                       std::strcmp(argv[1], "withdraw") != 0)) &&
        !strikes) {
        std::fprintf(stderr,
                     "usage: rwdecliningclient back|iconify|withdraw <window name>\n"
                     "       rwdecliningclient strike <window name> <key>...\n");
        return 2;
    }
    way = strikes                                ? kStrike
          : std::strcmp(argv[1], "back") == 0    ? kBack
          : std::strcmp(argv[1], "iconify") == 0 ? kIconify
                                                 : kWithdraw;
    title = argv[2];
    keys.assign(argv + std::min(argc, 3), argv + argc);
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "rwdecliningclient: no X server\n");
        return 1;
    }
    root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcbparts::internAtoms(c, kAtomNames, atoms, kCount);
    own = xcb_generate_id(c);
    const uint32_t ownEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, own, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &ownEvents);
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootEvents);
    const char xi[] = "XInputExtension";
    xcb_query_extension_reply_t* ext =
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof xi - 1, xi), nullptr);
    xinput = ext && ext->present ? ext->major_opcode : 0;
    std::free(ext);
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } raw{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    if (xinput) xcb_input_xi_select_events(c, root, 1, &raw.head);
    // The windows made before it: on the root, and in openbox's frames.
    const auto children = [](xcb_window_t parent) {
        std::vector<xcb_window_t> found;
        if (xcb_query_tree_reply_t* t =
                xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr)) {
            const xcb_window_t* ids = xcb_query_tree_children(t);
            found.assign(ids, ids + xcb_query_tree_children_length(t));
            std::free(t);
        }
        return found;
    };
    for (const xcb_window_t top : children(root)) {
        if (top == own) continue;
        watch(top);
        for (const xcb_window_t inner : children(top)) watch(inner);
    }
    serverTimeNow();  // every request before it is done
    std::printf("ready\n");
    std::fflush(stdout);

    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            handle(event);
            std::free(event);
        }
        actIfDue();
        xcb_flush(c);
        if (xcb_connection_has_error(c)) return 0;
        int wait = -1;
        if (pending.window != XCB_NONE) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(pending.at - Clock::now());
            wait = int(std::max<long long>(0, left.count()));
        }
        poll(&fd, 1, wait);
    }
}
