// The masked date reader of the charter screens: what is a date, what the first-year answer
// refuses, and the form a date is stored in.

#include <gtest/gtest.h>

#include "app/screens/common/MaskedDate.h"

namespace {

TEST(MaskedDate, ReadsOnlyRealDatesWithFourDigitYearsAndRefusesByTheFiscalYear) {
    constexpr const char* kInvalid = "Invalid date provided";
    constexpr const char* kRange =
        "Date Range should be between July 1st and June 30th of the current fiscal year.";
    struct Case {
        const char* text;
        bool checks;         // CheckDateBox
        const char* stored;  // the date as stored, "" for none
        const char* refusal; // for a first year of report year 2004, "" when accepted
    };
    const Case cases[] = {
        {"__/__/____", true, "", kRange},
        {"07/01/2004", true, "07/01/2004", ""},
        {"06/30/2005", true, "06/30/2005", ""},
        {"06/30/2004", true, "06/30/2004", kRange},
        {"07/01/2005", true, "07/01/2005", kRange},
        {"02/29/2004", true, "02/29/2004", kRange},
        {"1_/5_/2005", true, "01/05/2005", ""},
        {"_1/_5/2005", true, "01/05/2005", ""},
        {"02/29/2005", false, "", kInvalid},
        {"02/30/2004", false, "", kInvalid},
        {"13/01/2004", false, "", kInvalid},
        {"12/31/____", false, "", kInvalid},
        {"01/02/04__", false, "", kInvalid},
        {"01/02/__04", false, "", kInvalid},
        {"0a/02/2005", false, "", kInvalid},
        {"", false, "", kInvalid},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(app::CheckDateBox(text), c.checks) << c.text;
        const std::optional<QDate> date = app::maskedDate(text);
        EXPECT_EQ(date ? app::storedDateText(*date).toStdString() : std::string(), c.stored)
            << c.text;
        EXPECT_EQ(app::firstYearDateRefusal(text, 2004).toStdString(), c.refusal) << c.text;
    }
}

}  // namespace
