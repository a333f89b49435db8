/*
 * Turns typed text into either a finished integer, for the "&H" and "&O" forms, or a normalized
 * decimal string that is left unconverted. parseNumberText trims blanks, hands radix digits to
 * radixValue, and otherwise scans once from left to right: prefixes, digits, exponent, trailing
 * sign, closing parenthesis. Text left over after the last step makes the whole parse fail.
 */
#include "vb/detail/NumberText.h"

namespace vb::detail {
namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
int digitValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Larger than both bases passed by parseNumberText, so the d >= base test in radixValue
    // rejects it.
    return 99;
}
}  // namespace

bool radixValue(std::string_view digits, int base, int64_t& out) {
    uint64_t v = 0;
    for (char c : digits) {
        int d = digitValue(c);
        if (d >= base) return false;
        v = v * base + d;
        // Checked after each digit, so v stays far below the 64-bit limit however long the text
        // is.
        if (v > 0xFFFFFFFFull) return false;
    }
    // Hex goes by digit count, leading zeros included: "FFFF" gives -1, but "0FFFF" gives 65535.
    // Octal goes by value, so "177777" gives -1.
    bool narrow = base == 16 ? digits.size() <= 4 : v <= 0xFFFF;
    if (narrow && v <= 0xFFFF)
        out = static_cast<int16_t>(static_cast<uint16_t>(v));
    else
        out = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}

bool parseNumberText(std::string_view t, NumberText& out) {
    size_t i = 0, n = t.size();
    while (i < n && isBlank(t[i])) ++i;
    while (n > i && isBlank(t[n - 1])) --n;
    if (i >= n) return false;
    out = NumberText{};

    if (t[i] == '&' && i + 1 < n) {
        char k = t[i + 1];
        int base = (k == 'H' || k == 'h') ? 16 : (k == 'O' || k == 'o') ? 8 : 0;
        if (!base) return false;
        std::string_view digits = t.substr(i + 2, n - i - 2);
        if (digits.empty()) return false;
        if (!radixValue(digits, base, out.radixValue)) return false;
        out.radix = true;
        return true;
    }

    bool neg = false, sign = false, paren = false, dollar = false;
    // Leading sign, parenthesis and currency sign, in any order, each at most once.
    for (;;) {
        if (i >= n) return false;
        char c = t[i];
        if ((c == '+' || c == '-') && !sign && !paren) {
            sign = true;
            neg = c == '-';
        } else if (c == '(' && !sign && !paren) {
            paren = true;
        } else if (c == '$' && !dollar) {
            // Blanks are skipped once a prefix has been seen, so "- $ 5" is accepted.
            dollar = true;
        } else if (!isBlank(c) || (!sign && !paren && !dollar)) {
            break;
        }
        ++i;
    }
    std::string mant;
    bool point = false, digits = false;
    for (; i < n; ++i) {
        char c = t[i];
        if (isDigit(c)) {
            mant.push_back(c);
            digits = true;
        } else if (c == ',' && digits && !point) {
            // thousands separator
        } else if (c == '.' && !point) {
            point = true;
            mant.push_back('.');
        } else {
            break;
        }
    }
    if (!digits) return false;
    std::string exp;
    if (i < n && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        size_t j = i + 1;
        exp = "e";
        if (j < n && (t[j] == '+' || t[j] == '-')) exp.push_back(t[j++]);
        if (j >= n || !isDigit(t[j])) return false;
        while (j < n && isDigit(t[j])) exp.push_back(t[j++]);
        i = j;
    }
    // A trailing sign counts only if none came before: "5-" gives "-5", while "-5-" fails at the
    // final i != n test.
    if (i < n && (t[i] == '+' || t[i] == '-') && !sign && !paren) {
        sign = true;
        neg = t[i] == '-';
        ++i;
    }
    if (paren) {
        while (i < n && isBlank(t[i])) ++i;
        if (i >= n || t[i] != ')') return false;
        ++i;
        neg = true;
    }
    if (i != n) return false;
    // For example, "($1,234.50)" becomes "-1234.50" and "1.5D+3" becomes "1.5e+3".
    out.plain = (neg ? "-" : "") + mant + exp;
    return true;
}

}  // namespace vb::detail
