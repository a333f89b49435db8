// A window manager of the desktop tests' own, for the rows where the window manager declines to
// activate a window the program opens, as one with focus-stealing prevention does
// (Desktop::useDecliningWindowManager). No frames: it maps what asks to be mapped and raises it,
// honours every ConfigureRequest, and keeps _NET_ACTIVE_WINDOW (the window holding the X focus),
// _NET_CLIENT_LIST and _NET_CLIENT_LIST_STACKING on the root. It focuses a window as it maps and
// when its program asks (_NET_ACTIVE_WINDOW), and another as the focused one goes, except the
// windows it declines: every window mapped once the root holds the property
// _RW_DECLINE_NEW_WINDOWS (Desktop::declineNewWindows), in the way its value says:
//   1  maps and raises them but never focuses them, and marks them
//      _NET_WM_STATE_DEMANDS_ATTENTION;
//   2  maps, raises and focuses them, and at once gives the focus back to the window that had it
//      (as a client of focus-stealing prevention does at each new window's map);
//   3  keeps them minimized at their map: never mapped, ICCCM's IconicState.
// It never focuses a declined window on its program's asking. A pager's request (source 2, as
// xdotool windowactivate sends) is honoured for every window, mapping one kept minimized, which
// then is active as any other. It tells the X server's time for a test that waits on that clock:
// once the root's _RW_ASK_TIME is set to a number, the root's _RW_SERVER_TIME holds that number and
// the server's time of the change. It runs until it is ended.
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "gui/harness/XcbParts.h"

namespace {

xcb_connection_t* c = nullptr;
xcb_window_t root = 0;

enum Atom {
    kSupported,
    kSupportingWmCheck,
    kActiveWindow,
    kClientList,
    kClientListStacking,
    kWmState,
    kDemandsAttention,
    kWmName,
    kUtf8String,
    kIcccmState,
    kDecline,
    kAskTime,
    kServerTime,
    kAtomCount
};
const char* const kAtomNames[kAtomCount] = {"_NET_SUPPORTED",
                                            "_NET_SUPPORTING_WM_CHECK",
                                            "_NET_ACTIVE_WINDOW",
                                            "_NET_CLIENT_LIST",
                                            "_NET_CLIENT_LIST_STACKING",
                                            "_NET_WM_STATE",
                                            "_NET_WM_STATE_DEMANDS_ATTENTION",
                                            "_NET_WM_NAME",
                                            "UTF8_STRING",
                                            "WM_STATE",
                                            "_RW_DECLINE_NEW_WINDOWS",
                                            "_RW_ASK_TIME",
                                            "_RW_SERVER_TIME"};
xcb_atom_t atoms[kAtomCount];

std::vector<xcb_window_t> stack;  // the managed windows, the bottom one first
enum Declining { kNot, kMarked, kFocusGivenBack, kMinimized };
std::map<xcb_window_t, Declining> declined;  // the windows declined, each in its way
Declining declining = kNot;                  // how a window mapped now is declined
xcb_window_t active = XCB_NONE;

void setWindows(xcb_window_t w, Atom property, const xcb_window_t* ids, size_t n) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atoms[property], XCB_ATOM_WINDOW, 32,
                        uint32_t(n), ids);
}

bool managed(xcb_window_t w) {
    return std::find(stack.begin(), stack.end(), w) != stack.end();
}

void publishLists() {
    setWindows(root, kClientList, stack.data(), stack.size());
    setWindows(root, kClientListStacking, stack.data(), stack.size());
}

void setActive(xcb_window_t w) {
    if (w == active) return;
    active = w;
    setWindows(root, kActiveWindow, &active, 1);
}

std::vector<xcb_atom_t> netState(xcb_window_t w) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, atoms[kWmState], XCB_ATOM_ATOM, 0, 64), nullptr);
    std::vector<xcb_atom_t> state;
    if (r && r->format == 32) {
        const auto* a = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        state.assign(a, a + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return state;
}

// action: 0 removes, 1 adds, 2 toggles (as in a _NET_WM_STATE request).
void changeState(xcb_window_t w, uint32_t action, xcb_atom_t atom) {
    if (atom == XCB_ATOM_NONE) return;
    std::vector<xcb_atom_t> state = netState(w);
    const auto at = std::find(state.begin(), state.end(), atom);
    const bool has = at != state.end();
    const bool want = action == 2 ? !has : action == 1;
    if (has == want) return;
    if (want) {
        state.push_back(atom);
    } else {
        state.erase(at);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atoms[kWmState], XCB_ATOM_ATOM, 32,
                        uint32_t(state.size()), state.data());
}

void raise(xcb_window_t w) {
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    stack.erase(std::remove(stack.begin(), stack.end(), w), stack.end());
    stack.push_back(w);
    publishLists();
}

// _NET_ACTIVE_WINDOW follows at the window's FocusIn.
void focus(xcb_window_t w) {
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
}

void setIcccmState(xcb_window_t w, uint32_t state) {
    const uint32_t value[] = {state, XCB_NONE};  // no icon window
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atoms[kIcccmState], atoms[kIcccmState], 32, 2,
                        value);
}

void manage(xcb_window_t w) {
    if (managed(w)) return;
    const uint32_t events = XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &events);
    setIcccmState(w, 1);  // NormalState
    stack.push_back(w);
    if (declining != kNot) declined[w] = declining;
}

void mapRequested(xcb_window_t w) {
    manage(w);
    const auto how = declined.find(w);
    if (how != declined.end() && how->second == kMinimized) {
        setIcccmState(w, 3);  // IconicState: left unmapped
        return;
    }
    xcb_map_window(c, w);
    raise(w);
    if (how == declined.end()) {
        focus(w);
    } else if (how->second == kMarked) {
        changeState(w, 1, atoms[kDemandsAttention]);
    } else {
        const xcb_window_t back = active;
        focus(w);
        if (managed(back)) focus(back);
    }
}

// A window unmapped or destroyed: out of the lists; the focus, if it held it, to the topmost
// window not declined.
void gone(xcb_window_t w, bool destroyed) {
    if (!managed(w)) return;
    stack.erase(std::remove(stack.begin(), stack.end(), w), stack.end());
    declined.erase(w);
    if (!destroyed) setIcccmState(w, 0);  // WithdrawnState
    publishLists();
    if (active != w) return;
    setActive(XCB_NONE);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (!declined.count(*it)) {
            focus(*it);
            return;
        }
    }
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                        XCB_CURRENT_TIME);
}

void configureRequested(const xcb_configure_request_event_t* e) {
    // The values in the order of their bits in the mask, as the request carries them.
    uint32_t values[7];
    int n = 0;
    const uint16_t m = e->value_mask;
    if (m & XCB_CONFIG_WINDOW_X) values[n++] = uint32_t(e->x);
    if (m & XCB_CONFIG_WINDOW_Y) values[n++] = uint32_t(e->y);
    if (m & XCB_CONFIG_WINDOW_WIDTH) values[n++] = e->width;
    if (m & XCB_CONFIG_WINDOW_HEIGHT) values[n++] = e->height;
    if (m & XCB_CONFIG_WINDOW_BORDER_WIDTH) values[n++] = e->border_width;
    if (m & XCB_CONFIG_WINDOW_SIBLING) values[n++] = e->sibling;
    if (m & XCB_CONFIG_WINDOW_STACK_MODE) values[n++] = e->stack_mode;
    xcb_configure_window(c, e->window, m, values);
    if ((m & XCB_CONFIG_WINDOW_STACK_MODE) && !(m & XCB_CONFIG_WINDOW_SIBLING) &&
        e->stack_mode == XCB_STACK_MODE_ABOVE && managed(e->window))
        raise(e->window);
}

void clientMessage(const xcb_client_message_event_t* e) {
    if (!managed(e->window) || e->format != 32) return;
    if (e->type == atoms[kActiveWindow]) {
        const bool pager = e->data.data32[0] == 2;
        if (pager || !declined.count(e->window)) {
            // One kept minimized is mapped first (the server maps it before it takes the focus).
            if (declined.count(e->window) && declined[e->window] == kMinimized) {
                setIcccmState(e->window, 1);
                xcb_map_window(c, e->window);
            }
            raise(e->window);
            focus(e->window);
        }
    } else if (e->type == atoms[kWmState]) {
        changeState(e->window, e->data.data32[0], e->data.data32[1]);
        changeState(e->window, e->data.data32[0], e->data.data32[2]);
    }
}

// The window the X focus is on (or within) is the active one; a window activated no longer
// demands attention.
void focusedIn(const xcb_focus_in_event_t* e) {
    if (e->mode == XCB_NOTIFY_MODE_GRAB || e->mode == XCB_NOTIFY_MODE_UNGRAB) return;
    if (e->detail == XCB_NOTIFY_DETAIL_POINTER || e->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT ||
        e->detail == XCB_NOTIFY_DETAIL_NONE || !managed(e->event))
        return;
    setActive(e->event);
    changeState(e->event, 0, atoms[kDemandsAttention]);
}

// How the root's _RW_DECLINE_NEW_WINDOWS says to decline (kNot without it).
Declining declineValue() {
    const uint32_t value = xcbparts::rootNumber(c, root, atoms[kDecline]);
    return value <= kMinimized ? Declining(value) : kMarked;
}

// The windows already up (left by the manager before) are managed as they stand.
void adoptMapped() {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        if (a && !a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE)
            manage(children[i]);
        std::free(a);
    }
    std::free(tree);
    publishLists();
}

void announce() {
    const xcb_window_t check = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, check, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    static const char name[] = "rwdecliningwm";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, check, atoms[kWmName], atoms[kUtf8String], 8,
                        sizeof name - 1, name);
    setWindows(check, kSupportingWmCheck, &check, 1);
    const xcb_atom_t supported[] = {atoms[kSupported],          atoms[kSupportingWmCheck],
                                    atoms[kActiveWindow],       atoms[kClientList],
                                    atoms[kClientListStacking], atoms[kWmState],
                                    atoms[kDemandsAttention]};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atoms[kSupported], XCB_ATOM_ATOM, 32,
                        sizeof supported / sizeof supported[0], supported);
    setWindows(root, kActiveWindow, &active, 1);
    // Last: the harness takes the manager to be up once this is on the root.
    setWindows(root, kSupportingWmCheck, &check, 1);
}

}  // namespace

int main() {
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "rwdecliningwm: no X server\n");
        return 1;
    }
    root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (xcb_generic_error_t* error = xcb_request_check(
            c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &events))) {
        std::fprintf(stderr, "rwdecliningwm: another window manager holds the screen\n");
        std::free(error);
        return 1;
    }
    xcbparts::internAtoms(c, kAtomNames, atoms, kAtomCount);
    xcb_delete_property(c, root, atoms[kDecline]);
    adoptMapped();
    announce();
    xcb_flush(c);

    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        switch (event->response_type & 0x7f) {
            case XCB_MAP_REQUEST:
                mapRequested(reinterpret_cast<xcb_map_request_event_t*>(event)->window);
                break;
            case XCB_CONFIGURE_REQUEST:
                configureRequested(reinterpret_cast<xcb_configure_request_event_t*>(event));
                break;
            case XCB_UNMAP_NOTIFY:
                gone(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window, false);
                break;
            case XCB_DESTROY_NOTIFY:
                gone(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window, true);
                break;
            case XCB_CLIENT_MESSAGE:
                clientMessage(reinterpret_cast<xcb_client_message_event_t*>(event));
                break;
            case XCB_FOCUS_IN:
                focusedIn(reinterpret_cast<xcb_focus_in_event_t*>(event));
                break;
            case XCB_PROPERTY_NOTIFY: {
                const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (p->window == root && p->atom == atoms[kDecline]) declining = declineValue();
                if (p->window == root && p->atom == atoms[kAskTime])
                    xcbparts::tellTime(c, root, atoms[kAskTime], atoms[kServerTime], p->time);
                break;
            }
            default:
                // Errors of requests about windows gone meanwhile, and events of no concern.
                break;
        }
        std::free(event);
        xcb_flush(c);
    }
    return 0;
}
