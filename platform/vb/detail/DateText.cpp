/*
 * Turns a Date into month/day/year text with a 12-hour clock, and reads such text and several
 * looser forms back into a Date. Writing goes through writeDateText, which the string versions
 * wrap. Reading splits the text into tokens, takes the time out first, then decides from the
 * order, digit count and size of the remaining numbers which is year, month and day. Both
 * directions share the convention that 30 December 1899 means no date, only a time.
 */
#include "vb/detail/DateText.h"

#include <charconv>
#include <vector>

#include "vb/Date.h"
#include "vb/detail/Text.h"

namespace vb::detail {

// The index is the month number less one. monthOf matches abbreviations by the first three
// letters, so these must stay distinct.
const char* const kMonthNames[12] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};
const char* const kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};

std::string dateToText(Date d) {
    std::string out;
    appendDateText(out, d);
    return out;
}

void appendDateText(std::string& out, Date d) {
    char buf[40];
    out.append(buf, writeDateText(buf, d));
}

// Writes no terminating zero; the caller takes the returned end pointer. out needs room for the
// longest text, such as the 22 characters of "12/31/9999 12:59:59 PM", with nothing here checking
// its size.
char* writeDateText(char* out, Date d) {
    int y, mo, day, h, mi, s;
    d.toParts(y, mo, day, h, mi, s);
    bool hasDate = !(y == 1899 && mo == 12 && day == 30);
    // Midnight is left out when there is a date, but on the day that stands for no date it must be
    // written, or the text would be empty: the result is "12:00:00 AM".
    bool hasTime = h != 0 || mi != 0 || s != 0 || !hasDate;
    char* p = out;
    auto number = [&p](int v) { p = std::to_chars(p, p + 12, v).ptr; };
    auto twoDigits = [&p](int v) {
        *p++ = static_cast<char>('0' + v / 10);
        *p++ = static_cast<char>('0' + v % 10);
    };
    if (hasDate) {
        number(mo);
        *p++ = '/';
        number(day);
        *p++ = '/';
        number(y);
    }
    if (hasTime) {
        if (hasDate) *p++ = ' ';
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        number(h % 12 == 0 ? 12 : h % 12);
        *p++ = ':';
        twoDigits(mi);
        *p++ = ':';
        twoDigits(s);
        *p++ = ' ';
        *p++ = h < 12 ? 'A' : 'P';
        *p++ = 'M';
    }
    return p;
}

namespace {

struct Token {
    enum Kind { Number, Word, Sep } kind;
    std::string text;
    // Only Number tokens fill value and digits. The digit count is kept apart because "04" and
    // "2004" are told apart by length.
    int value = 0;
    int digits = 0;
};

int monthOf(const std::string& word) {
    std::string w = lower(word);
    if (w.size() < 3) return 0;
    for (int m = 0; m < 12; ++m) {
        std::string name = lower(kMonthNames[m]);
        // Accepts the full name, its first three letters or "sept"; other shortenings give 0.
        if (w == name || (w.size() == 3 && name.compare(0, 3, w) == 0) || (w == "sept" && m == 8))
            return m + 1;
    }
    return 0;
}

bool dayWord(const std::string& word) {
    std::string w = lower(word);
    for (const char* d : kDayNames) {
        std::string name = lower(d);
        if (w == name || (w.size() == 3 && name.compare(0, 3, w) == 0)) return true;
    }
    return false;
}

bool validDay(int y, int m, int d) {
    // A year below 100 is refused, so a short year has to pass through fullYear first.
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    long days = daysFromCivil(y, m, d);
    long yy;
    int mm, dd;
    civilFromDays(days, yy, mm, dd);
    return mm == m;
}

int fullYear(const Token& t) {
    // Goes by the digits written, not the value: 29 means 2029 and 30 means 1930, while "0029"
    // stays 29 and fails in validDay.
    if (t.digits <= 2) return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return t.value;
}

}  // namespace

// out is written only on success, so it keeps its old value when the text is refused.
bool parseDateText(std::string_view text, Date& out) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            Token t{Token::Number, {}};
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                // Only the first six digits enter value, which keeps it from overflowing, while
                // digits goes on counting.
                if (t.digits < 6) t.value = t.value * 10 + (text[i] - '0');
                t.text.push_back(text[i++]);
                ++t.digits;
            }
            tokens.push_back(t);
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            Token t{Token::Word, {}};
            while (i < text.size() &&
                   ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z')))
                t.text.push_back(text[i++]);
            tokens.push_back(t);
        } else if (c == '/' || c == '-' || c == ':' || c == ',') {
            tokens.push_back(Token{Token::Sep, std::string(1, c)});
            ++i;
        } else if (c == ' ' || c == '\t') {
            ++i;
        } else {
            return false;
        }
    }
    if (tokens.empty()) return false;

    // The time: numbers joined by ':' and an optional AM/PM word.
    int hour = -1, minute = 0, second = 0;
    // Holds what is left once the time is taken out, so the time may stand before or after the
    // date.
    std::vector<Token> dateTokens;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Number && i + 2 < tokens.size() && tokens[i + 1].text == ":" &&
            tokens[i + 2].kind == Token::Number) {
            // A second time in the same text is refused.
            if (hour >= 0) return false;
            hour = t.value;
            minute = tokens[i + 2].value;
            // Leaves i on the last token used; the loop's own ++i then steps past it.
            i += 2;
            if (i + 2 < tokens.size() && tokens[i + 1].text == ":" &&
                tokens[i + 2].kind == Token::Number) {
                second = tokens[i + 2].value;
                i += 2;
            }
            if (i + 1 < tokens.size() && tokens[i + 1].kind == Token::Word) {
                std::string w = lower(tokens[i + 1].text);
                if (w == "am" || w == "a" || w == "pm" || w == "p") {
                    if (hour < 1 || hour > 12) return false;
                    bool pm = w[0] == 'p';
                    // 12 AM becomes 0 and 12 PM becomes 12, since the hour is taken modulo 12
                    // before the afternoon's 12 is added.
                    hour = hour % 12 + (pm ? 12 : 0);
                    ++i;
                }
            }
            if (hour > 23 || minute > 59 || second > 59) return false;
            continue;
        }
        dateTokens.push_back(t);
    }

    std::vector<Token> numbers;
    int month = 0;
    size_t seps = 0;
    for (const Token& t : dateTokens) {
        if (t.kind == Token::Number) {
            numbers.push_back(t);
        } else if (t.kind == Token::Word) {
            int m = monthOf(t.text);
            if (m && !month) {
                month = m;
            } else if (!dayWord(t.text)) {
                return false;
            }
        } else {
            // A colon that wasn't used up by a time makes the text invalid.
            if (t.text == ":") return false;
            ++seps;
        }
    }

    bool hasDate = !numbers.empty() || month;
    // The day that stands for no date, kept when the text holds only a time.
    int y = 1899, m = 12, d = 30;
    if (hasDate) {
        Date today = Date::today();
        int ty, tm, td, th, tmi, ts;
        today.toParts(ty, tm, td, th, tmi, ts);
        if (month) {
            m = month;
            if (numbers.size() == 2) {
                // "Jan 5, 2004", "5-Jan-2004", "Jan-05-2004": the year is the number that cannot
                // be a day, else the last one.
                const Token& a = numbers[0];
                const Token& b = numbers[1];
                if (a.digits > 2 || a.value > 31) {
                    y = fullYear(a);
                    d = b.value;
                } else {
                    d = a.value;
                    y = fullYear(b);
                }
            } else if (numbers.size() == 1) {
                const Token& a = numbers[0];
                // "Jan 2004" means the first of that month, while "Jan 5" takes the current year.
                if (a.digits > 2 || a.value > 31) {
                    y = fullYear(a);
                    d = 1;
                } else {
                    y = ty;
                    d = a.value;
                }
            } else {
                return false;
            }
        } else if (numbers.size() == 3) {
            const Token &a = numbers[0], &b = numbers[1], &c = numbers[2];
            // A first number of more than two digits means year, month, day. Otherwise month comes
            // first, unless it can only be a day: 25/12/2004 is swapped to 25 December.
            if (a.digits > 2) {
                y = fullYear(a);
                m = b.value;
                d = c.value;
            } else {
                m = a.value;
                d = b.value;
                y = fullYear(c);
                if (m > 12 && d <= 12) std::swap(m, d);
            }
        } else if (numbers.size() == 2) {
            const Token &a = numbers[0], &b = numbers[1];
            // Two numbers are month and year if the second cannot be a day: 5/2004 and 5/45 give 1
            // May 2004 and 1 May 1945. Otherwise they are month and day of the current year.
            if (b.digits > 2 || (b.value > 31 && a.value <= 12)) {
                m = a.value;
                y = fullYear(b);
                d = 1;
            } else {
                m = a.value;
                d = b.value;
                y = ty;
                if (m > 12 && d <= 12) std::swap(m, d);
            }
        } else {
            return false;
        }
        if (seps == 0 && !month) return false;  // bare numbers are no date
        if (!validDay(y, m, d)) return false;
    } else if (hour < 0) {
        return false;
    }
    // A date without a time means midnight; until here -1 marked that no time was found.
    if (hour < 0) hour = 0;
    out = Date::fromParts(y, m, d, hour, minute, second);
    return true;
}

}  // namespace vb::detail
