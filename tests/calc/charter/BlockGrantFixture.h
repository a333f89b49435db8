#pragma once
// The block grant worksheet tests: the charter fixture with rows of the days-of-operation and
// track columns of the entry tables.

#include <map>
#include <string>
#include <vector>

#include "CharterFixture.h"

namespace chartertest {

// Days columns, single track first, then tracks A to E.
inline const std::vector<std::string>& daysColumns() {
    static const std::vector<std::string> c = {"NumberOfSchDayST",  "ANumberOfSchDayMT",
                                               "BNumberOfSchDayMT", "CNumberOfSchDayMT",
                                               "DNumberOfSchDayMT", "ENumberOfSchDayMT"};
    return c;
}

// Each track's reported and classroom-based columns of the five grade spans.
inline std::vector<std::string> trackColumns() {
    std::vector<std::string> c;
    for (const char* t : {"A", "B", "C", "D", "E"})
        for (const std::string s : {"K", "1to3", "4to6", "7to8", "9to12"}) {
            const std::string g = s == "K" ? "K" : "G" + s;
            for (const std::string& base :
                 {s == "K" ? std::string("KADA") : g + "ADA", "Ada" + s + "ExYrMulti",
                  "Ada" + s + "NpsLciMulti", s == "K" ? std::string("KClassAda") : g + "ClassADA",
                  "ClassAda" + s + "ExYrMulti", "ClassAda" + s + "NpsLciMulti"})
                c.push_back(t + base);
        }
    return c;
}

class BlockGrantWorksheets : public CharterWorksheets {
  protected:
    // A unified/EHS entry row of the school (every days and track column 0 but those given).
    void bgRow(int district, long school, int period, int form, int type,
               const std::map<std::string, std::string>& values) {
        std::vector<std::string> columns = daysColumns();
        for (const auto& c : trackColumns()) columns.push_back(c);
        entryRow("ATT_CS_BG_U", std::string(kKeyColumns) + ", FORM_NO, TYPE",
                 schoolKey(district, school, period) + ", " + std::to_string(form) + ", " +
                     std::to_string(type),
                 columns, values);
    }
    // The county office school's entry row, likewise.
    void coeRow(int period, const std::map<std::string, std::string>& values) {
        std::vector<std::string> columns = daysColumns();
        for (const auto& c : trackColumns()) columns.push_back(c);
        entryRow("AttCsBgCoe", kKeyColumns, schoolKey(kCountyOffice, kCountySchool, period),
                 columns, values);
    }
};

}  // namespace chartertest
