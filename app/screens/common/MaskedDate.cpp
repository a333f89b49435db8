// The reader of the masked date boxes (MaskedDate.h).
#include "app/screens/common/MaskedDate.h"

namespace app {

namespace {

// A part of the text as a whole number: digits only once the blanks around them are gone.
std::optional<int> part(const QString& text, int from, int length) {
    const QString digits = text.mid(from, length).trimmed();
    if (digits.isEmpty()) return std::nullopt;
    for (const QChar c : digits) {
        if (!c.isDigit()) return std::nullopt;
    }
    return digits.toInt();
}

QString withoutPrompts(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t;
}

}  // namespace

bool maskedDateEmpty(const QString& text) {
    return withoutPrompts(text).trimmed() == QLatin1String("/  /");
}

std::optional<QDate> maskedDate(const QString& text) {
    const QString t = withoutPrompts(text);
    if (t.size() > 10 || t.mid(2, 1) != QLatin1String("/") || t.mid(5, 1) != QLatin1String("/"))
        return std::nullopt;
    const std::optional<int> month = part(t, 0, 2);
    const std::optional<int> day = part(t, 3, 2);
    const std::optional<int> year = part(t, 6, 4);
    if (!month || !day || !year) return std::nullopt;
    // A year of fewer than four digits is one a date reader would widen: no date.
    if (*year < 1000) return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid()) return std::nullopt;
    return date;
}

bool CheckDateBox(const QString& text) {
    return maskedDateEmpty(text) || maskedDate(text).has_value();
}

bool inFiscalYear(const QDate& date, int reportYear) {
    return date >= QDate(reportYear, 7, 1) && date <= QDate(reportYear + 1, 6, 30);
}

QString storedDateText(const QDate& date) {
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

QString firstYearDateRefusal(const QString& text, int reportYear, QString* stored) {
    if (!CheckDateBox(text)) return QStringLiteral("Invalid date provided");
    const std::optional<QDate> date = maskedDate(text);
    if (!date || !inFiscalYear(*date, reportYear)) {
        return QStringLiteral(
            "Date Range should be between July 1st and June 30th of the current fiscal year.");
    }
    if (stored) *stored = storedDateText(*date);
    return {};
}

}  // namespace app
