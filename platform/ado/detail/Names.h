#pragma once
// Table, column and keyword names compare without regard to case (internal).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ado::detail {

inline char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The bytes of a text of `n` bytes, 0 < n <= 8, in one word (all of them, some twice), without a
// loop: equal texts of one length give equal words, and so do texts that differ only where both
// words hold a byte of them.
inline uint64_t wordOf(const char* p, size_t n) {
    if (n >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        return (uint64_t{head} << 32) | tail;
    }
    return (uint64_t{static_cast<unsigned char>(p[0])} << 16) |
           (uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
           static_cast<unsigned char>(p[n - 1]);
}

inline uint64_t word8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Inline wherever it is used: a field found by its name is one call of this.
[[gnu::always_inline]] inline bool iequals(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    // Names are mostly written as declared: the same bytes, compared a word at a time.
    if (n <= 8) {
        if (n == 0 || wordOf(a.data(), n) == wordOf(b.data(), n)) return true;
    } else {
        size_t i = 0;
        while (i + 8 < n && word8(a.data() + i) == word8(b.data() + i)) i += 8;
        if (i + 8 >= n && word8(a.data() + n - 8) == word8(b.data() + n - 8)) return true;
    }
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i] && asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

inline std::string lowerName(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiLower(c);
    return out;
}

// `text` between `quote` characters, each quote inside doubled (SQL's quoting).
inline std::string quoted(std::string_view text, char quote) {
    std::string out(1, quote);
    for (char c : text) {
        out += c;
        if (c == quote) out += quote;
    }
    out += quote;
    return out;
}

// A name quoted for SQLite: "name".
inline std::string quoteName(std::string_view name) {
    return quoted(name, '"');
}

// Characters (UTF-8 code points) in a text, for the width of text columns.
inline size_t charCount(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace ado::detail
