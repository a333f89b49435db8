#pragma once
// What the desktop tests' own X programs (DecliningWm.cpp, DecliningClient.cpp) share: their
// atoms interned at once, a CARDINAL of the root read, and the answer to a test's ask of the X
// server's time (the root's _RW_ASK_TIME set to a number: the root's _RW_SERVER_TIME holds that
// number and the server's time of the change).
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace xcbparts {

inline void internAtoms(xcb_connection_t* c, const char* const* names, xcb_atom_t* atoms, int n) {
    std::vector<xcb_intern_atom_cookie_t> cookies(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        cookies[size_t(i)] = xcb_intern_atom(c, 0, uint16_t(std::strlen(names[i])), names[i]);
    for (int i = 0; i < n; ++i) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, cookies[size_t(i)], nullptr);
        atoms[i] = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
    }
}

// The root's CARDINAL `property` (0 without it).
inline uint32_t rootNumber(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, property, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    uint32_t value = 0;
    if (r && r->format == 32 && xcb_get_property_value_length(r) == 4)
        value = *static_cast<const uint32_t*>(xcb_get_property_value(r));
    std::free(r);
    return value;
}

// The answer to the ask `asked` (_RW_ASK_TIME) in `answer` (_RW_SERVER_TIME), set at the server's
// time `time`.
inline void tellTime(xcb_connection_t* c, xcb_window_t root, xcb_atom_t asked, xcb_atom_t answer,
                     xcb_timestamp_t time) {
    const uint32_t value[] = {rootNumber(c, root, asked), time};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, answer, XCB_ATOM_CARDINAL, 32, 2, value);
}

}  // namespace xcbparts
