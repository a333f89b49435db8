// The county run's LEA query and step list (CountyRun.h).

#include "app/batch/CountyRun.h"

#include <cmath>

#include "app/batch/DistrictRun.h"
#include "app/data/ParamQuery.h"

namespace app::batch {

namespace {

using paramquery::num;

// Twenty steps take settings 1 to 20 and countyFrame takes 21 and 22. A step added to the list
// needs a higher count here, or it would share a setting with the end of the pass.
constexpr int kParts = 22;
constexpr double kBarFrame = 7815;  // the width of the frame around the bar

// The bar after `count` of the 22 progress settings, and its text as read back from the widths.
int barWidth(int count) {
    // The count becomes a double before the division, since 1 / 22 in integers is 0. The cast to
    // int cuts the fraction: count 1 gives 355.2 and so 355, count 22 gives the full 7815.
    return static_cast<int>(static_cast<float>(static_cast<double>(count) / kParts * kBarFrame));
}
std::string barPercent(int count) {
    // The percentage comes from the truncated width, not from the count. Count 1 is 355 / 7815 =
    // 4.54 %, shown as "5 %"; count 20 is 7104 / 7815, shown as "91 %".
    const float share = static_cast<float>(barWidth(count)) / static_cast<float>(kBarFrame);
    return num(static_cast<int64_t>(std::lround(std::round(share * 100.0f)))) + " %";
}

}  // namespace

std::string countyLeaQuery(const RunOptions& options) {
    return "Select school_district_id, school_district_name from qvn_leas where  LEA_TYPE= 2 and "
           "stat_type='OPEN'  and COUNTY_ID=" +
           num(options.county) + "  and fiscal_year = " + num(options.year) +
           "  order by school_district_name ";
}

const std::vector<StepSpec>& countySteps() {
    static const std::vector<StepSpec> steps = [] {
        std::vector<StepSpec> s;
        // The returned reference points into the vector and holds only until the next push_back,
        // so each use ends within its own statement.
        auto add = [&s](const char* caption, const char* table, int16_t form) -> StepSpec& {
            StepSpec step;
            step.caption = caption;
            step.table = table;
            step.formNo = form;
            s.push_back(std::move(step));
            return s.back();
        };
        add("Handicapped ROCP Process", "HandicappedRocpProcess", 20).calls =
            whenPeriodRows("SE_SDCOE_ROCPH");
        add("County Office Begining Teachers Salary", "CtyBTS", 16);
        add("County Community Day School Funding", "CtyCDS", 15).abortBeforeCall = true;
        add("County Supplemental Instructional Hours", "CtySuppIns", 17);
        add("County PERS", "CtyPersSfty", 13);
        add("County Office Local Revenue", "CtyLocRev", 14);
        add("High Risk Youth Education and Public Safety Program", "HighRiskYouthBP", 213).calls =
            whenPeriodRows("HighRiskYouth");
        add("GATE Calculation", "GateProcess", 56).calls = whenPeriodRows("Gate");
        add("County Adult Education Funding", "CountyAdultEd", 316).abortBeforeCall = true;
        add("County Special Schools and Classes Report", "CtySpClass", 9).abortBeforeCall = true;
        add("County Office Revenue", "CtyRevLmt", 19);
        // The local revenue and the revenue limit again, on the figures of the first pass.
        add("County Office Local Revenue", "CtyLocRev", 14);
        add("County Office Revenue", "CtyRevLmt", 19);
        add("Apprenticeship Funding Report", "ApprenticePgm", 57);
        // Appends four steps carrying the district run's percentages and widths, which the loop
        // below overwrites. The loop must therefore stay after the last step is added.
        addRocpSteps(s);
        add("Tessary Summary", "AppSummary", 37);
        add("County Pupil Promotion Retention for Grades 2-9", "CountyPpr", 504).pumpsAfter = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            s[i].percent = barPercent(static_cast<int>(i) + 1);
            s[i].width = barWidth(static_cast<int>(i) + 1);
        }
        return s;
    }();
    return steps;
}

RunFrame countyFrame() {
    RunFrame frame;
    frame.title = "County Revenue Limits - Batch Process.. Date & Time:  ";
    frame.logFirstOnly = true;
    // The end of the pass stands at 21 parts, 7459 and "95 %", and the full bar at 22 parts, 7815
    // and "100 %".
    frame.endPercent = barPercent(kParts - 1);
    frame.endWidth = barWidth(kParts - 1);
    frame.fullPercent = barPercent(kParts);
    frame.fullWidth = barWidth(kParts);
    frame.pumpsAfterPass = 1;
    return frame;
}

}  // namespace app::batch
