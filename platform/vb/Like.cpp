/*
 * Implements VB's Like operator on code points instead of bytes, so that "?" consumes one whole
 * UTF-8 character. The text and the pattern are decoded, and lowercased in Text mode; compile
 * turns the pattern into a list of elements, and Like walks both lists, returning to the latest
 * star on a mismatch. A malformed bracket list raises Err 93 before any matching starts.
 */
#include "vb/Like.h"

#include <utility>
#include <vector>

#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/detail/Text.h"

namespace vb {
namespace {

struct Element {
    enum Kind { Literal, AnyChar, Digit, Star, Set, Nothing };
    explicit Element(Kind k) : kind(k) {}
    Kind kind;
    char32_t ch = 0;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool matches(char32_t c) const {
        switch (kind) {
            case Literal:
                return c == ch;
            case AnyChar:
                return true;
            case Digit:
                return c >= '0' && c <= '9';
            case Set: {
                bool in = false;
                for (auto [lo, hi] : ranges)
                    if (c >= lo && c <= hi) in = true;
                // "[!]" has no ranges, so in stays false and any one character matches.
                return in != negate;
            }
            // Star and Nothing never get here from Like, which handles both before it calls
            // matches.
            default:
                return false;
        }
    }
};

std::vector<char32_t> codePoints(std::string_view s, bool fold) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t c = detail::decodeUtf8(s, i);
        out.push_back(fold ? detail::toLower(c) : c);
    }
    return out;
}

std::vector<Element> compile(const std::vector<char32_t>& p) {
    std::vector<Element> out;
    for (size_t i = 0; i < p.size(); ++i) {
        char32_t c = p[i];
        if (c == '?') {
            out.emplace_back(Element::AnyChar);
        } else if (c == '#') {
            out.emplace_back(Element::Digit);
        } else if (c == '*') {
            // A run of stars matches the same texts as a single one, so only one is stored.
            if (out.empty() || out.back().kind != Element::Star) out.emplace_back(Element::Star);
        } else if (c == '[') {
            size_t j = i + 1;
            Element e(Element::Set);
            if (j < p.size() && p[j] == '!') {
                e.negate = true;
                ++j;
            }
            size_t first = j;
            while (j < p.size() && p[j] != ']') {
                char32_t lo = p[j];
                // A "-" makes a range only between two characters; in "[a-]" it stands for itself.
                // The characters ?, # and * are also plain inside brackets.
                if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
                    char32_t hi = p[j + 2];
                    if (hi < lo) throw Err(93, "Invalid pattern string");
                    e.ranges.emplace_back(lo, hi);
                    j += 3;
                } else {
                    e.ranges.emplace_back(lo, lo);
                    ++j;
                }
            }
            if (j >= p.size()) throw Err(93, "Invalid pattern string");
            if (j == first && !e.negate)
                e.kind = Element::Nothing;  // "[]" matches the empty string
            out.push_back(std::move(e));
            i = j;
        } else {
            Element e(Element::Literal);
            e.ch = c;
            out.push_back(std::move(e));
        }
    }
    return out;
}

}  // namespace

bool Like(std::string_view text, std::string_view pattern, CompareMode mode) {
    bool fold = mode == CompareMode::Text;
    std::vector<char32_t> t = codePoints(text, fold);
    std::vector<Element> p = compile(codePoints(pattern, fold));
    // Greedy matching with backtracking to the last star: every element but the star consumes
    // at most one character.
    size_t ti = 0, pi = 0, starP = SIZE_MAX, starT = 0;
    // Runs on after the text is used up, so that a trailing star or "[]" can still be passed over:
    // "ab" matches "ab*".
    while (ti < t.size() || pi < p.size()) {
        if (pi < p.size()) {
            const Element& e = p[pi];
            if (e.kind == Element::Star) {
                starP = pi++;
                starT = ti;
                continue;
            }
            if (e.kind == Element::Nothing) {
                ++pi;
                continue;
            }
            if (ti < t.size() && e.matches(t[ti])) {
                ++pi;
                ++ti;
                continue;
            }
        }
        // Lets the last star swallow one more character and tries again behind it. For "abcb" and
        // "a*b", the first "b" leaves text over, so the star grows to "bc" and the last "b"
        // matches. Once the star has reached the end of the text, there is nothing left to try.
        if (starP != SIZE_MAX && starT < t.size()) {
            pi = starP + 1;
            ti = ++starT;
            continue;
        }
        return false;
    }
    return true;
}

// Null on either side gives Null, not False, so the caller has to expect three outcomes.
Variant LikeVariant(const Variant& text, const Variant& pattern, CompareMode mode) {
    if (text.isNull() || pattern.isNull()) return Variant::Null();
    return Variant(Like(CStr(text), CStr(pattern), mode));
}

}  // namespace vb
