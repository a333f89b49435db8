/*
 * Handles UTF-8 text by code point: counting, locating, changing case and comparing. Nearly
 * everything rests on decodeUtf8, which moves the caller's index forward by at least one byte, so
 * the loops here end even on malformed input. Case changes decode a character, map it with toLower
 * or toUpper, and encode it again with appendUtf8. No state is kept between calls.
 */
#include "vb/detail/Text.h"

namespace vb::detail {

// The caller must ensure i < s.size(). A bad lead byte, a cut-off sequence or a wrong continuation
// byte yields U+FFFD and consumes one byte, so decoding resumes at the very next byte. The cut-off
// pair E2 82 therefore counts as two characters.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: five for a length of 2, four for 3, three for 4.
    char32_t cp = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc >> 6) != 0x2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

size_t codePointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        decodeUtf8(s, i);
        ++n;
    }
    return n;
}

// An index beyond the last character gives s.size(). Malformed bytes count as in codePointCount,
// so the two agree on positions.
size_t byteOffset(std::string_view s, size_t index) {
    size_t i = 0;
    while (index > 0 && i < s.size()) {
        decodeUtf8(s, i);
        --index;
    }
    return i;
}

// Latin letters with a simple case pair: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic
// basics. Enough for the names and texts the program handles.
char32_t toLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    // 0xD7 is the multiplication sign, which sits among the letters but has no case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    // The lower-case partner lies back in Latin-1, so this must come before the range test below,
    // whose pairs are neighbours.
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        // In these two stretches the capitals have odd numbers: U+0141 maps to U+0142. In the rest
        // of the block they are even: U+0100 maps to U+0101.
        bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddLower) return (c % 2 == 1) ? c + 1 : c;
        return (c % 2 == 0) ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

char32_t toUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0xE0) return c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        char32_t l = toLower(c);
        if (l != c) return c;  // already upper case
        // Tries the preceding code point and keeps it only if toLower maps it back to c. This
        // leaves the letters toLower excludes, such as U+0131, unchanged without a second list.
        char32_t candidate = c - 1;
        return toLower(candidate) == c ? candidate : c;
    }
    // 0x3C2 is the final sigma; subtracting 32 would give the unassigned 0x3A2.
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

std::string lower(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b));
            ++i;
        } else {
            // A malformed byte is written back as the three-byte U+FFFD, so the result can be
            // longer than the input.
            appendUtf8(out, toLower(decodeUtf8(s, i)));
        }
    }
    return out;
}

std::string upper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b));
            ++i;
        } else {
            appendUtf8(out, toUpper(decodeUtf8(s, i)));
        }
    }
    return out;
}

int compareText(std::string_view a, std::string_view b, CompareMode mode) {
    if (mode == CompareMode::Binary) {
        int c = a.compare(b);  // UTF-8 byte order is code point order
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // The two indexes advance separately, since paired characters may differ in byte length. The
    // first difference between lower-cased code points decides; if one text runs out first, it
    // sorts first, so "abc" against "ABCD" gives -1.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x = toLower(decodeUtf8(a, i));
        char32_t y = toLower(decodeUtf8(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace vb::detail
