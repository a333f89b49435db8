// The certified export file's name by logon group, and which status rows may leave.
#include <gtest/gtest.h>

#include "app/export/ExportName.h"
#include "vb/DateTime.h"

namespace {

using app::exporting::ExportFileName;
using app::exporting::ExportNameParts;
using app::exporting::IsExportable;

// Each case changes only the group, county and flags of the shared base, so a difference in the
// expected name comes from those. Groups 2 and 7 leave the district out, group 4 adds the school
// after it, and the flags put SELPA after the version and C after the period. A one-digit county
// is padded, 7 to 07, while 123 stays as it is.
TEST(ExportName, PartsFollowTheLogonGroupWithEnglishMonthsAndWholeSeconds) {
    ExportNameParts base;
    base.major = 4;
    base.minor = 0;
    base.revision = 5;
    base.period = 2;
    base.county = 19;
    base.district = 64733;
    base.school = 1234567;
    base.stamp = QDateTime(QDate(2005, 1, 5), QTime(14, 3, 22));
    struct Case {
        const char* name;
        int group;
        int county;
        bool selpa, corrected;
        const char* expected;
    } cases[] = {
        {"district", 3, 19, false, false, "RollwerkV4_05_2_19_64733_Jan_05_2005_14_03_22"},
        {"county office, one-digit county", 2, 7, false, false, "RollwerkV4_05_2_07_Jan_05_2005_14_03_22"},
        {"auditor, three-digit county", 7, 123, false, false, "RollwerkV4_05_2_123_Jan_05_2005_14_03_22"},
        {"charter", 4, 19, false, false, "RollwerkV4_05_2_19_64733_1234567_Jan_05_2005_14_03_22"},
        {"selpa, corrected", 5, 19, true, true, "RollwerkV4_05SELPA_2C_19_64733_Jan_05_2005_14_03_22"},
    };
    for (const Case& c : cases) {
        ExportNameParts p = base;
        p.logonGroup = c.group;
        p.county = c.county;
        p.selpa = c.selpa;
        p.corrected = c.corrected;
        EXPECT_EQ(ExportFileName(p), c.expected) << c.name;
    }
    // County 19 from the base is used here, and the time 00:00:09 shows that zero hours and
    // minutes keep both digits.
    base.logonGroup = 2;
    base.stamp = QDateTime(QDate(2005, 12, 31), QTime(0, 0, 9));
    EXPECT_EQ(ExportFileName(base), "RollwerkV4_05_2_19_Dec_31_2005_00_00_09");
}

TEST(ExportName, ExportableRowsByCase) {
    // A date serial counts days, with the time as a fraction: 10:00 adds 10/24, and one second is
    // 1/86400.
    const double serial = vb::DateSerial(2005, 1, 5).serial + vb::TimeSerial(10, 0, 0).serial;
    const vb::Variant at(vb::Date::fromSerial(serial));
    const vb::Variant secondBefore(vb::Date::fromSerial(serial - 1.0 / 86400));
    const vb::Variant null = vb::Variant::Null();
    struct Case {
        const char* name;
        vb::Variant records, errors, modified, checked;
        bool exportable;
    } cases[] = {
        {"checked at the moment of the change", vb::Variant(3), vb::Variant(0), at, at, true},
        {"checked a second before the change", vb::Variant(3), vb::Variant(0), at, secondBefore, false},
        {"no records", vb::Variant(0), vb::Variant(0), at, at, false},
        {"errors", vb::Variant(3), vb::Variant(1), at, at, false},
        {"null count", null, vb::Variant(0), at, at, false},
        {"never checked", vb::Variant(3), vb::Variant(0), at, null, false},
        {"never changed", vb::Variant(3), vb::Variant(0), null, at, false},
    };
    // A row leaves with records, no errors and a check no earlier than the change; equal times
    // pass, and a null count or date keeps it back.
    for (const Case& c : cases)
        EXPECT_EQ(IsExportable(c.records, c.errors, c.modified, c.checked), c.exportable) << c.name;
}

}  // namespace
