#pragma once
// Grade codes of the entry boxes. A box's Tag lists, separated by ";", the codes of the grades its
// line concerns: "K" kindergarten, "O" grade 1, "T" grade 2, the digits 3 to 9, "A", "B", "C" for
// grades 10 to 12; "disabled" is a tag that no grade span matches.

#include <QString>

namespace forms::entry {

// The code of one grade (0 kindergarten .. 12); a number outside 0..12 is written as its digits.
QString gradeCode(int grade);

// The codes of every grade from low to high, in increasing order ("KOT345678" for 0 to 8);
// empty when low exceeds high.
QString gradeSpanCodes(int low, int high);

// True when one of the tag's elements occurs in the span's codes (case counts; elements are
// taken as written, so " A" does not match "A"). A tag of blanks only matches nothing.
bool tagMatchesSpan(const QString& tag, const QString& spanCodes);

}  // namespace forms::entry
