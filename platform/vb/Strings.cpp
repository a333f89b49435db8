/*
 * Turns character positions into UTF-8 byte offsets with byteOffset, cuts the bytes there, and
 * turns byte positions back into character counts with codePointCount. InStr, Replace and Split
 * search through findText and, where they must step over a match, matchLength; both need the same
 * mode and the same text. The code page functions share one table for both directions. No state is
 * kept between calls.
 */
#include "vb/Strings.h"

#include <cstdio>

#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/detail/Text.h"

namespace vb {
namespace {

using detail::byteOffset;
using detail::codePointCount;

// Must run before a length is cast to size_t: -1 would become a huge count and pass for "the whole
// text".
void requireNonNegative(long n) {
    if (n < 0) throw Err(errnum::InvalidProcedureCall);
}

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined bytes, which map to the code points
// of the same value as the system's conversion does.
const char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Byte 0x80 gives U+20AC; 0x81 has a 0 in the table and gives U+0081.
char32_t fromCp1252(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80]) return kHigh[b - 0x80];
    return b;
}

// The inverse of fromCp1252, so each byte survives the way there and back. U+20AC stands at index
// 0 and gives 0x80; U+0081 matches no entry but meets the 0 at index 1 and gives 0x81.
int toCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c) return 0x80 + i;
        if (kHigh[i] == 0 && c == static_cast<char32_t>(0x80 + i)) return 0x80 + i;
    }
    return '?';
}

// Byte position of `find` in `s` at or after byte `from`, npos when absent.
size_t findText(std::string_view s, std::string_view find, size_t from, CompareMode mode) {
    if (mode == CompareMode::Binary) return s.find(find, from);
    std::string ls = detail::lower(s.substr(from));
    std::string lf = detail::lower(find);
    size_t pos = ls.find(lf);
    // Returned before `from` is added, which would turn npos into a position that looks valid.
    if (pos == std::string::npos) return pos;
    // Map the position in the folded text back: folding keeps the character count.
    size_t chars = codePointCount(std::string_view(ls).substr(0, pos));
    // The count applies to the unfolded tail: with `from` 2 and three characters of two bytes each
    // before the match, the result is 2 + 6 = 8.
    return from + byteOffset(s.substr(from), chars);
}

// Byte length in `s` (from `at`) of the match of `find`, which may differ in bytes when folded.
size_t matchLength(std::string_view s, size_t at, std::string_view find, CompareMode mode) {
    if (mode == CompareMode::Binary) return find.size();
    return byteOffset(s.substr(at), codePointCount(find));
}

}  // namespace

std::string Left(std::string_view s, long length) {
    requireNonNegative(length);
    return std::string(s.substr(0, byteOffset(s, static_cast<size_t>(length))));
}

std::string Right(std::string_view s, long length) {
    requireNonNegative(length);
    size_t n = codePointCount(s);
    // Keeps n - length from wrapping below zero. With 5 characters and length 2 the code below
    // skips 3.
    if (static_cast<size_t>(length) >= n) return std::string(s);
    return std::string(s.substr(byteOffset(s, n - length)));
}

std::string Mid(std::string_view s, long start) {
    if (start < 1) throw Err(errnum::InvalidProcedureCall);
    return std::string(s.substr(byteOffset(s, static_cast<size_t>(start - 1))));
}

std::string Mid(std::string_view s, long start, long length) {
    if (start < 1) throw Err(errnum::InvalidProcedureCall);
    requireNonNegative(length);
    // The length is counted within the rest, so start and length are never added and a very large
    // length cannot overflow. Mid("abcdef", 3, 2) skips 2 characters, leaves "cdef" and gives
    // "cd".
    std::string_view rest = s.substr(byteOffset(s, static_cast<size_t>(start - 1)));
    return std::string(rest.substr(0, byteOffset(rest, static_cast<size_t>(length))));
}

long Len(std::string_view s) {
    return static_cast<long>(codePointCount(s));
}

long InStr(std::string_view s, std::string_view find, CompareMode mode) {
    return InStr(1, s, find, mode);
}

long InStr(long start, std::string_view s, std::string_view find, CompareMode mode) {
    if (start < 1) throw Err(errnum::InvalidProcedureCall);
    size_t n = codePointCount(s);
    // Tested before the empty `find`: InStr(4, "abc", "") gives 0, while InStr(3, "abc", "") gives
    // 3. An empty `s` has n = 0 and so gives 0 for every start.
    if (static_cast<size_t>(start) > n) return 0;
    if (find.empty()) return start;
    size_t from = byteOffset(s, static_cast<size_t>(start - 1));
    size_t pos = findText(s, find, from, mode);
    if (pos == std::string_view::npos) return 0;
    // The match position is in bytes: for "a" in "éa" it is 2, with one character before it, so
    // the result is 2.
    return static_cast<long>(codePointCount(s.substr(0, pos))) + 1;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with, long start,
                    long count, CompareMode mode) {
    if (start < 1 || count < -1) throw Err(errnum::InvalidProcedureCall);
    // Text before `start` is dropped, not copied: Replace("abcabc", "a", "x", 4) gives "xbc".
    std::string_view rest = s.substr(byteOffset(s, static_cast<size_t>(start - 1)));
    // An empty `find` would match at `at` with length 0, and the loop would never move on.
    if (find.empty() || count == 0) return std::string(rest);
    std::string out;
    size_t at = 0;
    long done = 0;
    while (count < 0 || done < count) {
        size_t pos = findText(rest, find, at, mode);
        if (pos == std::string_view::npos) break;
        out.append(rest.substr(at, pos - at));
        out.append(with);
        // The search goes on in `rest` behind the match, so inserted text is not searched again:
        // Replace("aa", "a", "aa") gives "aaaa" and ends.
        at = pos + matchLength(rest, pos, find, mode);
        ++done;
    }
    out.append(rest.substr(at));
    return out;
}

std::string LTrim(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string() : std::string(s.substr(a));
}

std::string RTrim(std::string_view s) {
    size_t b = s.find_last_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(0, b + 1));
}

std::string Trim(std::string_view s) {
    return LTrim(RTrim(s));
}
std::string UCase(std::string_view s) {
    return detail::upper(s);
}
std::string LCase(std::string_view s) {
    return detail::lower(s);
}

std::string Space(long n) {
    requireNonNegative(n);
    return std::string(static_cast<size_t>(n), ' ');
}

std::string String(long n, std::string_view c) {
    requireNonNegative(n);
    if (c.empty()) throw Err(errnum::InvalidProcedureCall);
    // Cut by character, not by byte, so that a first character of several bytes is repeated whole.
    std::string_view first = c.substr(0, byteOffset(c, 1));
    std::string out;
    out.reserve(first.size() * static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) out.append(first);
    return out;
}

// A code outside 0 to 255 raises Err 5 in Chr, even when n is 0.
std::string String(long n, int code) {
    return String(n, Chr(code));
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter, long limit,
                               CompareMode mode) {
    std::vector<std::string> parts;
    if (limit < -1) throw Err(errnum::InvalidProcedureCall);
    if (s.empty() || limit == 0) return parts;
    if (delimiter.empty()) {
        parts.emplace_back(s);
        return parts;
    }
    size_t at = 0;
    for (;;) {
        // Stops one short of the limit because the rest is added after the loop: Split("a,b,c",
        // ",", 2) gives "a" and "b,c".
        if (limit > 0 && static_cast<long>(parts.size()) == limit - 1) break;
        size_t pos = findText(s, delimiter, at, mode);
        if (pos == std::string_view::npos) break;
        parts.emplace_back(s.substr(at, pos - at));
        at = pos + matchLength(s, pos, delimiter, mode);
    }
    // Added even when nothing is left, so a text that ends in the delimiter has an empty last
    // element: "a," gives "a" and "".
    parts.emplace_back(s.substr(at));
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(delimiter);
        out.append(parts[i]);
    }
    return out;
}

std::string Chr(long code) {
    // The range must be checked before the cast to unsigned char, which would turn 256 into 0.
    if (code < 0 || code > 255) throw Err(errnum::InvalidProcedureCall);
    std::string out;
    detail::appendUtf8(out, fromCp1252(static_cast<unsigned char>(code)));
    return out;
}

int Asc(std::string_view s) {
    if (s.empty()) throw Err(errnum::InvalidProcedureCall);
    size_t i = 0;
    return toCp1252(detail::decodeUtf8(s, i));
}

std::string ChrW(long code) {
    if (code < 0 || code > 0x10FFFF) throw Err(errnum::InvalidProcedureCall);
    std::string out;
    detail::appendUtf8(out, static_cast<char32_t>(code));
    return out;
}

long AscW(std::string_view s) {
    if (s.empty()) throw Err(errnum::InvalidProcedureCall);
    size_t i = 0;
    return static_cast<long>(detail::decodeUtf8(s, i));
}

int StrComp(std::string_view a, std::string_view b, CompareMode mode) {
    return detail::compareText(a, b, mode);
}

Variant StrCompVariant(const Variant& a, const Variant& b, CompareMode mode) {
    if (a.isNull() || b.isNull()) return Variant::Null();
    return Variant(static_cast<int16_t>(StrComp(CStr(a), CStr(b), mode)));
}

std::string Hex(int32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<uint32_t>(v));
    return buf;
}

Variant Hex(const Variant& v) {
    switch (v.type()) {
        case VarType::Null:
            return Variant::Null();
        case VarType::Empty:
            return Variant("0");
        case VarType::Byte:
        case VarType::Boolean:
        // The cast to uint16_t keeps a negative value at four digits: -1 becomes 65535 and prints
        // "FFFF", where sign extension to int would print eight digits.
        case VarType::Integer: {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%X", static_cast<uint16_t>(CInt(v)));
            return Variant(std::string(buf));
        }
        default:
            return Variant(Hex(CLng(v)));
    }
}

std::string Str(const Variant& v) {
    if (v.isNull()) throw Err(errnum::InvalidUseOfNull);
    std::string s = CStr(v);
    // Texts, Dates and Booleans go back without the blank that stands in the place of a plus sign:
    // the number 5 gives " 5", -5 gives "-5", but the text "5" stays "5".
    if (v.isString() || v.type() == VarType::Date || v.type() == VarType::Boolean) return s;
    return (s.empty() || s[0] != '-') ? " " + s : s;
}

std::string toWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // The loop header has no increment: an ASCII byte moves i by one, and decodeUtf8 moves it past
    // the whole character otherwise.
    for (size_t i = 0; i < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(toCp1252(detail::decodeUtf8(utf8, i))));
    }
    return out;
}

// The reserved size is only a lower bound, since bytes from 0x80 up take two or three bytes in
// UTF-8.
std::string fromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) detail::appendUtf8(out, fromCp1252(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace vb
