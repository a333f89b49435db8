/*
 * Renders a value as text under a VB format string, along one of two paths. Format looks for an
 * unquoted date letter: if there is one, the value becomes a Date and formatDate writes out the
 * tokens of parseDateFormat; if not, formatNumber picks a section by Null, sign and zero, and
 * renderNumber fills its placeholders. Numbers travel as decimal digits with an exponent, so
 * scaling by 100 or 1000 only moves the point, and rounding looks at decimal digits instead of
 * binary fractions. Nothing is kept between calls; the format is parsed again each time.
 */
#include "vb/Format.h"

#include <cstdio>
#include <vector>

#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Err.h"
#include "vb/detail/DateText.h"
#include "vb/detail/NumberText.h"
#include "vb/detail/Text.h"

namespace vb {
namespace {

// ---- number formats ------------------------------------------------------------------------

// A non-negative decimal number as digits: value = 0.digits * 10^point.
struct Digits {
    std::string d;  // no leading or trailing zeros; empty for 0
    // Counts the digits of d that stand before the decimal point. It is negative when zeros follow
    // the point: 0.05 is d "5" with point -1.
    int point = 0;
};

// Leading zeros are never stored; those behind the decimal point lower the exponent instead.
// "123.45" gives d "12345" and point 3, "0.05" gives "5" and -1, "100" gives "1" and 3.
Digits digitsOfPlain(const std::string& plain) {  // "123.45", "-0.5" (sign ignored)
    Digits out;
    int point = 0;
    bool seenPoint = false;
    for (char c : plain) {
        if (c == '-') continue;
        if (c == '.') {
            seenPoint = true;
            continue;
        }
        if (out.d.empty() && c == '0') {
            if (seenPoint) --point;
            continue;
        }
        out.d.push_back(c);
        if (!seenPoint) ++point;
    }
    while (!out.d.empty() && out.d.back() == '0') out.d.pop_back();
    // A text such as "0.00" has counted the exponent down to -2 by now; zero has to have point 0,
    // as the renderer writes as many integer digits as point says.
    out.point = out.d.empty() ? 0 : point;
    return out;
}

// Printing in scientific notation first limits v to `significant` digits, which hides binary
// noise: 0.1 + 0.2 at 15 digits becomes d "3", point 0.
Digits digitsOfFloating(double v, int significant) {
    Digits out;
    if (v == 0) return out;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, v < 0 ? -v : v);
    std::string s(buf);
    size_t e = s.find('e');
    int exp = std::atoi(s.c_str() + e + 1);
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') out.d.push_back(s[i]);
    while (!out.d.empty() && out.d.back() == '0') out.d.pop_back();
    // The printed exponent assumes one digit before the point, while Digits assumes none: 1.5e+02
    // is 0.15 * 10^3.
    out.point = exp + 1;
    return out;
}

// Rounds half away from zero to `frac` decimals.
void roundDigits(Digits& x, int frac) {
    // The number of leading digits that survive. For 2.675 to two decimals, d is "2675" and point
    // 1, so keep is 3, the digit at index 3 is '5', and the result is "268", that is 2.68.
    int keep = x.point + frac;
    if (keep >= static_cast<int>(x.d.size())) return;
    // The first digit lies at least two places beyond the last kept decimal, so the value is below
    // a tenth of that unit and rounds to zero. With keep 0 the first digit still decides: 0.5 to
    // no decimals becomes 1.
    if (keep < 0) {
        x = Digits{};
        return;
    }
    bool up = x.d[keep] >= '5';
    x.d.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && x.d[i] == '9') x.d[i--] = '0';
        if (i >= 0) {
            ++x.d[i];
        } else {
            // The carry ran past the first digit: 9.99 to one decimal turns "99" into "00", then
            // "100" with point 2, which is trimmed to "1" and means 10.
            x.d.insert(x.d.begin(), '1');
            ++x.point;
        }
    }
    while (!x.d.empty() && x.d.back() == '0') x.d.pop_back();
    if (x.d.empty()) x.point = 0;
}

// Only a Literal uses text. Commas produce no token; they end up in the grouping and scaleDown of
// the section.
struct NumToken {
    enum Kind { Literal, Zero, Hash, Point } kind;
    std::string text;
};

struct NumSection {
    std::vector<NumToken> tokens;
    bool grouping = false;
    int scaleDown = 0;  // times 1000
    int percent = 0;
    bool empty = true;
};

// Turns one section into tokens. The meaning of a comma depends on what follows it, so commas are
// counted in pendingCommas until the next character settles it: in "#,##0" a placeholder follows
// and grouping is switched on, in "0,.0" the point follows and the value is divided by 1000.
NumSection parseNumberSection(std::string_view f) {
    NumSection sec;
    sec.empty = f.empty();
    bool point = false;
    std::vector<NumToken>& t = sec.tokens;
    auto lastPlaceholderIndex = [&]() -> int {
        for (int i = static_cast<int>(t.size()) - 1; i >= 0; --i)
            if (t[i].kind == NumToken::Zero || t[i].kind == NumToken::Hash) return i;
        return -1;
    };
    int pendingCommas = 0;  // commas after the last integer placeholder
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '0' || c == '#') {
            if (pendingCommas && !point) sec.grouping = true;
            pendingCommas = 0;
            t.push_back({c == '0' ? NumToken::Zero : NumToken::Hash, {}});
        } else if (c == '.' && !point) {
            sec.scaleDown += pendingCommas;
            pendingCommas = 0;
            point = true;
            t.push_back({NumToken::Point, {}});
        } else if (c == ',') {
            // Commas before the first placeholder or after the decimal point have no effect.
            if (!point && lastPlaceholderIndex() >= 0) ++pendingCommas;
        } else if (c == '%') {
            ++sec.percent;
            // The sign is printed where it stands and also scales the value, once for each "%" in
            // the section.
            t.push_back({NumToken::Literal, "%"});
        } else if (c == '\\' && i + 1 < f.size()) {
            size_t start = i + 1, len = 1;
            // keep a whole UTF-8 character
            while (start + len < f.size() &&
                   (static_cast<unsigned char>(f[start + len]) & 0xC0) == 0x80)
                ++len;
            t.push_back({NumToken::Literal, std::string(f.substr(start, len))});
            i = start + len - 1;
        } else if (c == '"') {
            size_t end = f.find('"', i + 1);
            // A quote that is never closed takes the rest of the section as literal text.
            if (end == std::string_view::npos) end = f.size();
            t.push_back({NumToken::Literal, std::string(f.substr(i + 1, end - i - 1))});
            i = end;
        } else {
            // A plain literal ends the run of digits, so commas right before it scale the value,
            // as they do at the end of the section. A second "." also comes here and is printed as
            // text.
            if (pendingCommas && !point) {
                sec.scaleDown += pendingCommas;
                pendingCommas = 0;
            }
            t.push_back({NumToken::Literal, std::string(1, c)});
        }
    }
    sec.scaleDown += pendingCommas;
    return sec;
}

// Works in three steps: measure the placeholders, turn x into integer and fraction digits of the
// required lengths, then walk the tokens and put the digits in their places. x is a copy, so
// shifting and rounding it does not touch the caller's value. The sign is not handled here;
// formatNumber adds it.
std::string renderNumber(const NumSection& sec, Digits x) {
    const auto& t = sec.tokens;
    int firstInt = -1, lastInt = -1, pointAt = -1, minIntStart = -1;
    int fracCount = 0, minFrac = 0;
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (t[i].kind == NumToken::Point) {
            pointAt = i;
        } else if (t[i].kind == NumToken::Zero || t[i].kind == NumToken::Hash) {
            if (pointAt < 0) {
                if (firstInt < 0) firstInt = i;
                lastInt = i;
                if (t[i].kind == NumToken::Zero && minIntStart < 0) minIntStart = i;
            } else {
                ++fracCount;
                // The position of the last "0" sets the minimum, so a "#" before it is filled too:
                // ".#0" always shows two decimals.
                if (t[i].kind == NumToken::Zero) minFrac = fracCount;
            }
        }
    }
    int minInt = 0;
    // From the first "0" on, a "#" counts as a required digit as well: "0##" shows 5 as "005".
    if (minIntStart >= 0)
        for (int i = minIntStart; i <= lastInt; ++i)
            if (t[i].kind == NumToken::Zero || t[i].kind == NumToken::Hash) ++minInt;

    // Must come before rounding, since the decimals of the format apply to the scaled value: 0.125
    // under "0.0%" moves from point 0 to point 2 and prints "12.5%".
    x.point += 2 * sec.percent - 3 * sec.scaleDown;
    // Without this a zero under "0%" would keep point 2 and print "00%".
    if (x.d.empty()) x.point = 0;
    roundDigits(x, fracCount);

    std::string intDigits;
    // Digits missing on the right are zeros that Digits does not store: d "1" with point 3 gives
    // "100". A value below 1 yields no integer digit, so "#.00" shows 0.5 as ".50".
    for (int i = 0; i < x.point; ++i)
        intDigits.push_back(i < static_cast<int>(x.d.size()) ? x.d[i] : '0');
    while (static_cast<int>(intDigits.size()) < minInt) intDigits.insert(intDigits.begin(), '0');
    std::string fracDigits;
    for (int k = 0; k < fracCount; ++k) {
        int idx = x.point + k;
        // A negative idx stands for a zero between the decimal point and the first stored digit,
        // as in 0.05.
        fracDigits.push_back(idx >= 0 && idx < static_cast<int>(x.d.size()) ? x.d[idx] : '0');
    }
    // Drops zeros that only a "#" asked for: 1.5 under "0.##" becomes "1.5". The point itself is
    // still written, so 1 becomes "1.".
    while (static_cast<int>(fracDigits.size()) > minFrac && fracDigits.back() == '0')
        fracDigits.pop_back();

    std::string grouped;
    if (sec.grouping) {
        int n = static_cast<int>(intDigits.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) grouped.push_back(',');
            grouped.push_back(intDigits[i]);
        }
    } else {
        grouped = intDigits;
    }

    // Integer placeholders take the digits from the right; the leftmost one takes the rest.
    std::vector<std::string> intOut(t.size());
    // Each placeholder gets its own piece of text because literals may stand between them: 1234567
    // under "000-0000" gives "123-4567", and 12345678 gives "1234-5678", the first "0" taking
    // "12".
    if (firstInt >= 0) {
        int pos = static_cast<int>(grouped.size());
        for (int i = lastInt; i >= firstInt; --i) {
            if (t[i].kind != NumToken::Zero && t[i].kind != NumToken::Hash) continue;
            if (i == firstInt) {
                intOut[i] = grouped.substr(0, pos);
                pos = 0;
            } else if (pos > 0) {
                int start = pos - 1;
                // A separator goes with the digit to its right, so it uses up no placeholder:
                // "1,234" under "#,##0" is handed out as "1", ",2", "3", "4".
                if (start > 0 && grouped[start - 1] == ',' && start - 1 > 0) --start;
                intOut[i] = grouped.substr(start, pos - start);
                pos = start;
            }
        }
    }

    std::string out;
    int fracIdx = 0;
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        const NumToken& k = t[i];
        switch (k.kind) {
            case NumToken::Literal:
                out += k.text;
                break;
            case NumToken::Point:
                out.push_back('.');
                // With no integer placeholder to carry them, the integer digits go in just before
                // the point: 12.5 under ".00" gives "12.50".
                if (firstInt < 0 && !intDigits.empty()) out.insert(out.size() - 1, intDigits);
                break;
            case NumToken::Zero:
            case NumToken::Hash:
                if (pointAt < 0 || i < pointAt) {
                    out += intOut[i];
                } else {
                    if (fracIdx < static_cast<int>(fracDigits.size()))
                        out.push_back(fracDigits[fracIdx]);
                    // Advances even when the digit was trimmed, so that the placeholders stay in
                    // step with the decimals.
                    ++fracIdx;
                }
                break;
        }
    }
    if (firstInt < 0 && pointAt < 0) {
        // No digit placeholder at all: the format is literal text only.
    }
    return out;
}

// A ";" inside quotes or after a backslash does not split. The result has at least one element,
// even for an empty format, so sections[0] can be read without a check.
std::vector<std::string_view> splitSections(std::string_view f) {
    std::vector<std::string_view> out;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '"')
            quoted = !quoted;
        else if (f[i] == '\\' && !quoted)
            ++i;
        else if (f[i] == ';' && !quoted) {
            out.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(f.substr(start));
    return out;
}

// The value's decimal digits and sign, for the number formats.
bool numberOf(const Variant& v, Digits& x, bool& negative, bool& zero) {
    switch (v.type()) {
        case VarType::Boolean:
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long: {
            // True counts as -1, as in VB. n is a long long, so negating the lowest 32-bit value
            // does not overflow.
            long long n = v.type() == VarType::Boolean ? (v.asBoolean() ? -1 : 0) : CLng(v);
            negative = n < 0;
            x = digitsOfPlain(std::to_string(n < 0 ? -n : n));
            break;
        }
        case VarType::Single: {
            float f = v.asSingle();
            negative = f < 0;
            // Seven digits are what a Single holds reliably; at 15 digits, 0.1 would show as
            // 0.100000001490116.
            x = digitsOfFloating(f, 7);
            break;
        }
        case VarType::Double:
        case VarType::Date: {
            double d = CDbl(v);
            negative = d < 0;
            x = digitsOfFloating(d, 15);
            break;
        }
        case VarType::Currency:
            negative = v.asCurrency().scaled < 0;
            x = digitsOfPlain(v.asCurrency().toString());
            break;
        case VarType::Decimal:
            negative = v.asDecimal().isNegative();
            x = digitsOfPlain(v.asDecimal().toString());
            break;
        case VarType::String: {
            // Returning false makes formatNumber give the text back unchanged.
            if (!IsNumeric(v)) return false;
            double d = CDbl(v);
            negative = d < 0;
            x = digitsOfFloating(d, 15);
            break;
        }
        default:
            return false;
    }
    // Zero is judged before the format rounds: 0.001 under "0;-0;nil" uses the first section and
    // gives "0", not "nil".
    zero = x.d.empty();
    return true;
}

// Null has to be dealt with before numberOf, which has no case for it. An empty zero or negative
// section falls back to the first one.
std::string formatNumber(const Variant& v, std::string_view format) {
    std::vector<std::string_view> sections = splitSections(format);
    if (v.isNull()) {
        if (sections.size() >= 4) return renderNumber(parseNumberSection(sections[3]), Digits{});
        return {};
    }
    if (v.isEmpty()) return {};
    Digits x;
    bool negative = false, zero = false;
    if (!numberOf(v, x, negative, zero)) return v.isString() ? v.asString() : CStr(v);
    if (zero && sections.size() >= 3 && !sections[2].empty())
        return renderNumber(parseNumberSection(sections[2]), x);
    // The section supplies its own mark for negative values, so no "-" is added: -5 under "0;(0)"
    // gives "(5)", but under "0" it gives "-5".
    if (negative && sections.size() >= 2 && !sections[1].empty())
        return renderNumber(parseNumberSection(sections[1]), x);
    std::string s = renderNumber(parseNumberSection(sections[0]), x);
    return negative ? "-" + s : s;
}

// ---- date formats --------------------------------------------------------------------------

struct DateToken {
    char kind;  // 'd','m','y','h','n','s','w','q','a' (AM/PM), 'L' literal, 'M' minute
    // Length of the letter run, which selects the form: "d" is 1, "dddd" is 4. Literals and AM/PM
    // leave it at 0.
    int count = 0;
    std::string text;  // literal text, or the AM/PM designators "AM|PM"
};

// Setting bit 0x20 turns an ASCII capital into its small letter, so "Y" and "y" are the same.
bool isDateLetter(char c) {
    switch (c | 0x20) {
        case 'd':
        case 'm':
        case 'y':
        case 'h':
        case 'n':
        case 's':
        case 'w':
        case 'q':
        case 'c':
            return true;
        default:
            return false;
    }
}

bool startsWithNoCase(std::string_view s, size_t at, std::string_view what) {
    if (at + what.size() > s.size()) return false;
    for (size_t i = 0; i < what.size(); ++i)
        if ((s[at + i] | 0x20) != (what[i] | 0x20)) return false;
    return true;
}

// One date letter outside quotes is enough, so a number format must quote or escape words that
// contain one: 0 "days" is a number format, 0 days is a date format.
bool isDateFormat(std::string_view f) {
    bool quoted = false;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\\')
            ++i;
        else if (isDateLetter(c) || startsWithNoCase(f, i, "am/pm") ||
                 startsWithNoCase(f, i, "a/p"))
            return true;
    }
    return false;
}

std::vector<DateToken> parseDateFormat(std::string_view f) {
    std::vector<DateToken> t;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        char lc = static_cast<char>(c | 0x20);
        if (c == '"') {
            size_t end = f.find('"', i + 1);
            if (end == std::string_view::npos) end = f.size();
            t.push_back({'L', 0, std::string(f.substr(i + 1, end - i - 1))});
            i = end;
        } else if (c == '\\' && i + 1 < f.size()) {
            // Stepping i here keeps the escaped character from being read again as a date letter.
            t.push_back({'L', 0, std::string(1, f[++i])});
        } else if (startsWithNoCase(f, i, "am/pm")) {
            // The case of the first letter decides for the whole designator. The test stands
            // before the one for date letters, or the "m" in "am/pm" would be read as a month.
            bool lowerCase = c == 'a';
            t.push_back({'a', 0, lowerCase ? "am|pm" : "AM|PM"});
            i += 4;
        } else if (startsWithNoCase(f, i, "a/p")) {
            bool lowerCase = c == 'a';
            t.push_back({'a', 0, lowerCase ? "a|p" : "A|P"});
            i += 2;
        } else if (isDateLetter(c)) {
            size_t j = i;
            while (j < f.size() && (f[j] | 0x20) == lc) ++j;
            t.push_back({lc, static_cast<int>(j - i), {}});
            i = j - 1;
        } else {
            t.push_back({'L', 0, std::string(1, c)});
        }
    }
    // "m" right after an hour or right before a second is the minute.
    for (size_t i = 0; i < t.size(); ++i) {
        // Three or more letters ask for a month name, so they are never minutes. For shorter runs
        // the nearest token that is not a literal decides on either side: in "mm/dd/yyyy hh:mm"
        // the first "mm" meets "dd" and stays the month, the second follows "hh" and becomes
        // minutes.
        if (t[i].kind != 'm' || t[i].count > 2) continue;
        bool minute = false;
        for (size_t j = i; j-- > 0;) {
            if (t[j].kind == 'L') continue;
            minute = t[j].kind == 'h';
            break;
        }
        for (size_t j = i + 1; !minute && j < t.size(); ++j) {
            if (t[j].kind == 'L') continue;
            minute = t[j].kind == 's';
            break;
        }
        if (minute) t[i].kind = 'M';
    }
    return t;
}

std::string two(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string formatDate(Date date, std::string_view format) {
    std::vector<DateToken> tokens = parseDateFormat(format);
    // Settled before any output, because the AM/PM mark usually follows the hour that it changes.
    bool twelve = false;
    for (const DateToken& k : tokens)
        if (k.kind == 'a') twelve = true;
    int y, mo, d, h, mi, s;
    date.toParts(y, mo, d, h, mi, s);
    std::string out;
    for (const DateToken& k : tokens) {
        switch (k.kind) {
            case 'L':
                out += k.text;
                break;
            case 'd':
                if (k.count == 1)
                    out += std::to_string(d);
                else if (k.count == 2)
                    out += two(d);
                else if (k.count == 3)
                    out += std::string(detail::kDayNames[Weekday(date) - 1]).substr(0, 3);
                else if (k.count == 4)
                    out += detail::kDayNames[Weekday(date) - 1];
                else if (k.count == 5)
                    out += std::to_string(mo) + "/" + std::to_string(d) + "/" + std::to_string(y);
                else
                    out += std::string(detail::kDayNames[Weekday(date) - 1]) + ", " +
                           detail::kMonthNames[mo - 1] + " " + two(d) + ", " + std::to_string(y);
                break;
            case 'm':
                if (k.count == 1)
                    out += std::to_string(mo);
                else if (k.count == 2)
                    out += two(mo);
                else if (k.count == 3)
                    out += std::string(detail::kMonthNames[mo - 1]).substr(0, 3);
                else
                    out += detail::kMonthNames[mo - 1];
                break;
            case 'M':
            case 'n':
                out += k.count == 1 ? std::to_string(mi) : two(mi);
                break;
            case 'y':
                if (k.count == 1) {
                    // Day of the year counted from 1: for 1 March 2024 the difference is 60 days,
                    // which gives 61.
                    out += std::to_string(daysFromCivil(y, mo, d) - daysFromCivil(y, 1, 1) + 1);
                } else if (k.count == 2) {
                    out += two(y % 100);
                } else {
                    char buf[16];
                    std::snprintf(buf, sizeof buf, "%04d", y);
                    out += buf;
                }
                break;
            case 'h': {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                int hh = twelve ? (h % 12 == 0 ? 12 : h % 12) : h;
                out += k.count == 1 ? std::to_string(hh) : two(hh);
                break;
            }
            case 's':
                out += k.count == 1 ? std::to_string(s) : two(s);
                break;
            case 'w':
                if (k.count == 1) {
                    out += std::to_string(Weekday(date));
                } else {
                    // 1 January itself is zero weeks away, so the first week is number 1.
                    out += std::to_string(DateDiff("ww", Date::fromParts(y, 1, 1), date) + 1);
                }
                break;
            case 'q':
                // Integer division groups the months by three: May gives 4 / 3 + 1 = 2.
                out += std::to_string((mo - 1) / 3 + 1);
                break;
            case 'c':
                out += detail::dateToText(date);
                break;
            case 'a': {
                size_t bar = k.text.find('|');
                // Compares the 24-hour h, not the converted hour, so noon gets the second
                // designator and midnight the first.
                out += h < 12 ? k.text.substr(0, bar) : k.text.substr(bar + 1);
                break;
            }
        }
    }
    return out;
}

}  // namespace

// The format string, not the type of the value, chooses the path: a Date under "0.00" is shown as
// its serial number, and a number under "yyyy" is converted to a date.
std::string Format(const Variant& value, std::string_view format) {
    if (format.empty()) return value.isNull() ? std::string() : CStr(value);
    if (!isDateFormat(format)) return formatNumber(value, format);
    if (value.isNull() || value.isEmpty()) return {};
    Date d;
    switch (value.type()) {
        case VarType::Date:
            d = value.asDate();
            break;
        case VarType::String:
            // A text is tried as a date first, then as a number that serves as a date serial; if
            // it is neither, it comes back unchanged.
            if (TryParseDate(value.asString(), d)) break;
            if (!IsNumeric(value)) return value.asString();
            d = CDate(Variant(CDbl(value)));
            break;
        default:
            d = CDate(value);
            break;
    }
    return formatDate(d, format);
}

}  // namespace vb
