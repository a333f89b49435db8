#pragma once
// A parameter record (clsGlobalParam) for a test, written as one expression instead of field by
// field: 2004-05 and the period as the Period menu sets them, then the LEA, its names and the
// entry screen as the main window fills them when it opens a screen.
//
//   app::ScreenContext c;
//   c.param = rwtest::ParamRecord(1)
//                 .lea(98, 98765, 0)
//                 .names("Larchmere County", "Larchmere Unified School District")
//                 .form(21, "ATT_SD", "School District Attendance");
//
// Needs rwapp.

#include <functional>
#include <string>

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"

namespace rwtest {

class ParamRecord {
  public:
    // Period 1 is "P-1", 2 "P-2", 3 "Annual".
    explicit ParamRecord(int period = 2) {
        record_.ReportYear = 2004;
        period_(period);
    }

    ParamRecord& period(int id) {
        period_(id);
        return *this;
    }
    // The LEA by its keys.
    ParamRecord& lea(int county, int district, int school) {
        record_.CountyID = county;
        record_.DistrictID = district;
        record_.SchoolId = school;
        return *this;
    }
    // The names of its county, district and school, as the screen's caption and prints show them.
    ParamRecord& names(const std::string& county, const std::string& district,
                       const std::string& school = {}) {
        record_.CountyName = county;
        record_.DistrictName = district;
        record_.SchoolName = school;
        return *this;
    }
    // The entry screen: its form number, its table (formname) and its shown name.
    ParamRecord& form(int number, const std::string& name, const std::string& displayName = {}) {
        record_.FormNo = number;
        record_.formname = name;
        record_.FormDisplayName = displayName;
        return *this;
    }
    // Any other field.
    ParamRecord& with(const std::function<void(app::clsGlobalParam&)>& set) {
        set(record_);
        return *this;
    }
    // The record also becomes the program-wide one (as the opener leaves it for a screen).
    ParamRecord& intoProgram() {
        record_.CopyTo(app::globalParam());
        return *this;
    }

    const app::clsGlobalParam& record() const { return record_; }
    operator app::clsGlobalParam() const { return record_; }

  private:
    void period_(int id) {
        record_.ReportPeriod = id;
        record_.PeriodText = id == 1 ? "P-1" : id == 2 ? "P-2" : id == 3 ? "Annual" : "";
    }

    app::clsGlobalParam record_;
};

}  // namespace rwtest
