/*
 * Turns a grade range into a string of one-character codes and tests a box's tag against that
 * string by substring search.
 */
#include "forms/entry/GradeSpan.h"

#include "vb/Strings.h"

namespace forms::entry {

QString gradeCode(int grade) {
    static const char* const kCodes[] = {"K", "O", "T", "3", "4", "5", "6",
                                         "7", "8", "9", "A", "B", "C"};
    if (grade >= 0 && grade <= 12) return QString::fromLatin1(kCodes[grade]);
    return QString::number(grade);
}

QString gradeSpanCodes(int low, int high) {
    QString codes;
    for (int g = low; g <= high; ++g) codes += gradeCode(g);
    return codes;
}

bool tagMatchesSpan(const QString& tag, const QString& spanCodes) {
    if (tag.trimmed().isEmpty()) return false;
    const std::string codes = spanCodes.toStdString();
    for (const std::string& element : vb::Split(tag.toStdString(), ";")) {
        // An element of several codes matches as one unbroken run: "45" is found in "KOT345678",
        // "46" is not.
        if (vb::InStr(1, codes, element) > 0) return true;
    }
    return false;
}

}  // namespace forms::entry
