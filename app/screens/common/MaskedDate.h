#pragma once
// The one reader of the masked date boxes of the charter screens ("99/99/9999", prompt "_",
// month/day/year; "__/__/____" with nothing typed). A text is a date when its month, day and year
// parts (characters 1-2, 4-5 and 7-10, blanks and prompts around the digits not counting) are
// whole numbers that make a real date with a year of four digits: 13/01/2004, 02/30/2004,
// 12/31/____ and 01/02/04__ are none. Saving, the fiscal-year test and loading all read a text
// with it, so a date that passes the save's tests is the date stored and read back.

#include <QDate>
#include <QString>
#include <optional>

namespace app {

constexpr const char* kEmptyDateMask = "__/__/____";

// Nothing typed: the mask alone (or blanks in place of its prompts).
bool maskedDateEmpty(const QString& text);

// The date the text holds, or none (the empty mask included).
std::optional<QDate> maskedDate(const QString& text);

// The date box's own check: true for the empty mask and for a date.
bool CheckDateBox(const QString& text);

// Whether the date lies from July 1 of the report year through June 30 of the next year.
bool inFiscalYear(const QDate& date, int reportYear);

// A date as it is stored and as the box shows it: "MM/DD/YYYY".
QString storedDateText(const QDate& date);

// What a first-year answer of Yes requires of the date box: a date of the fiscal year, its
// prompt characters aside ("9_/1_/2004" is September 1, 2004). Returns the refusal's message, or
// an empty text when the date passes, with `stored` (when given) set to its stored form.
QString firstYearDateRefusal(const QString& text, int reportYear, QString* stored = nullptr);

}  // namespace app
