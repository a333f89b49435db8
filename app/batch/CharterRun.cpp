// The charter run's LEA query and step list (CharterRun.h).

#include "app/batch/CharterRun.h"

#include "app/data/ParamQuery.h"

namespace app::batch {

namespace {

using paramquery::num;

// The county-program ADA worksheet: only for schools whose district id begins with 10.
std::vector<StepArgs> countyProgramSchools(const LeaContext& lea, const StepArgs& base) {
    // The test is on the leading decimal digits of the id, not on a number range: 1062166 and 105
    // both begin with 10 and pass, 2010 does not.
    const std::string id = num(lea.district);
    // The length check comes first because a one-digit id has no two-digit prefix to compare. An
    // empty list means the step has no call for this school, and a list holding base means one
    // call with the arguments unchanged.
    if (id.size() < 2 || std::stoi(id.substr(0, 2)) != 10) return {};
    return {base};
}

// The basic aid supplement worksheet: for the charter schools of a district that is unified,
// elementary or high in the year and county.
std::vector<StepArgs> basicAidSupplementSchools(const LeaContext& lea, const StepArgs& base) {
    // Only the presence of a row counts, none of its columns is read. The condition names the
    // district but no school, so the charter schools of one district all get the same answer.
    // ucase makes the district type match in any letter case.
    const auto rows = paramquery::readDetached(
        lea.conn,
        "select * from qvn_leas where (ucase(district_type) = 'UNIFIED' or ucase(district_type) "
        "= 'ELEMENTARY' or ucase(district_type) = 'HIGH') and  school_district_id = " +
            num(lea.district) +
            " and lea_type = 4 and charter_id = 'Y' and stat_type = 'OPEN' "
            " and fiscal_year = " +
            num(lea.options.year) + " and county_id = " + num(lea.options.county));
    return paramquery::hasRows(rows) ? std::vector<StepArgs>{base} : std::vector<StepArgs>{};
}

// One call for a school whose funding type is exactly "D". Any other value, an empty one or a
// lower-case "d" included, gives no call.
std::vector<StepArgs> directFunded(const LeaContext& lea, const StepArgs& base) {
    return lea.fundingType == "D" ? std::vector<StepArgs>{base} : std::vector<StepArgs>{};
}

}  // namespace

// Builds one of three queries that share the column list and the condition, each narrower than the
// one before. Group 2 ignores district and school, group 3 ignores school, and any other group
// falls through to the single-school query. The column school_name has to stay in the list, since
// charterFrame names it as the name column.
std::string charterLeaQuery(const RunOptions& options, int32_t district, int32_t school) {
    const std::string condition = " LEA_TYPE= 4 and stat_type='OPEN' and charter_id = 'Y'  ";
    const std::string county = " and COUNTY_ID=" + num(options.county);
    if (options.logonUserGroup == 2)
        return "Select school_district_id,school_id, school_name,charterFundingType from "
               "qvn_leas where " +
               condition + county + "  and fiscal_year = " + num(options.year) +
               "  order by school_name asc";
    // With county 10, district 500 and group 3 the condition becomes COUNTY_ID=10 and
    // school_district_id = 500, so all open charter schools of that one district are listed by
    // name.
    if (options.logonUserGroup == 3)
        return "Select school_district_id,school_id, school_name,charterFundingType from "
               "qvn_leas where " +
               condition + county + " and school_district_id = " + num(district) +
               " and fiscal_year = " + num(options.year) + "   order by school_name asc";
    return "Select school_district_id, school_id, school_name,charterFundingType from qvn_leas "
           "where " +
           condition + county + " and school_district_id = " + num(district) +
           " and school_id = " + num(school) + " and fiscal_year = " + num(options.year) +
           "   order by school_name asc";
}

// The list is built on the first call and kept for the life of the program. Later calls return a
// reference to the same vector, so nothing that depends on one run or one school may be stored in
// it; such conditions go into the calls functions, which get the school's context each time.
const std::vector<StepSpec>& charterSteps() {
    static const std::vector<StepSpec> steps = [] {
        // Holds the columns in which the steps differ as plain data. Settings that only a few
        // steps need are made by index after the loop.
        struct Row {
            const char* caption;
            const char* table;
            int16_t form;
            const char* percent;
            int width;
        };
        // Three rows share this caption and differ in table and form (34, 8 and 4), so a caption
        // doesn't identify a step.
        const char* categorical = "Charter School Block Grant Categorical Funding Unified ";
        // The order of the rows is the order of the steps, and the index assignments further down
        // count on it. A row put in or taken out before position 32 means moving those indices
        // too. Percent text and bar width are separate values, neither derived from the other: "80
        // %" stands beside 7000, while 80 % of the frame's full 7750 would be 6200.
        const Row rows[] = {
            {"Charter School DAYS OF OPERATION ADJUSTMENT Factor - Block Grant Unified",
             "ADAPenaltyFactorBGU", 300, "0 %", 50},
            {"Charter School DAYS OF OPERATION ADJUSTMENT Factor - Block Grant EHS",
             "ADAPenaltyFactorEHS", 301, "1 %", 51},
            {"Charter School DAYS OF OPERATION ADJUSTMENT Factor - Block Grant Revenue Limit",
             "ADAPenaltyFactorRL", 302, "2 %", 100},
            {"Charter School DAYS OF OPERATION ADJUSTMENT Factor - Block Grant COE",
             "ADAPenaltyFactorBGCOE", 303, "3 %", 200},
            {"ADA Adjustment Worksheet - Track - Block Grant Unifed", "ADATrackBGU", 305, "4 %",
             300},
            {"ADA Adjustment Worksheet - Track - Block Grant Unifed - EHS", "ADATrackEHS", 304,
             "5 %", 400},
            {"ADA Adjustment Worksheet - Track - Revenue Limit", "ADATrackRL", 306, "6 %", 500},
            {"ADA Adjustment Worksheet - Track - Block Grant COE", "ADATrackBGCOE", 307, "7 %",
             700},
            {"Charter School Block Grant Funding - Unified - Track", "BlockGrantBGUTrack", 309,
             "8 %", 1000},
            {"Charter School Block Grant Funding - EHS - Track", "BlockGrantEHSTrack", 308, "9 %",
             1200},
            {"Charter School Categorical Block Grant Funding - Unified - Track",
             "CatBlkFundBGUTrack", 313, "10 %", 1800},
            {"Charter School Categorical Block Grant Funding - EHS - Track", "CatBlkFundEhsTrack",
             312, "11 %", 2000},
            {"Local Revenue Detail by District of Residence", "InLieuPropTax", 75, "12 %", 2500},
            {"Charter School Block Grant Funding - COE - Track", "BlockGrantBGCOETrack", 310,
             "13 %", 1600},
            {"Charter School Categorical Block Grant Funding - COE - Track", "CatBlkFundBGCOETrack",
             315, "14 %", 2220},
            {"ADA Adjustment Worksheet - Block Grant COE", "ADACoe", 53, "17 %", 2700},
            {"ADA Adjustment Worksheet -  COE Revenue Limit", "ADAScics", 52, "18 %", 3100},
            {"ADA Adjustment Worksheet - Block Grant COE - Allocation", "ADABGCoeAllocation", 71,
             "19 %", 3200},
            {"ADA Adjustment Worksheet - County Operated Charter Schools Program",
             "ADAAttCoeCHCsSe", 74, "20 %", 3500},
            {"ADA Adjustment Worksheet - Block Grant Elementary/High School", "ADAEhs", 54, "21 %",
             3700},
            {"ADA Adjustment Worksheet - Block Grant Unifed - Resident", "ADABguR", 60, "22 %",
             4000},
            {"ADA Adjustment Worksheet - Block Grant Unifed - Non-Resident", "ADABguNR", 69, "30 %",
             4200},
            {"ADA Adjustment Worksheet - Revenue Limit - Resident", "ADARlR", 11, "40 %", 4700},
            {"ADA Adjustment Worksheet - Revenue Limit - Non-Resident", "ADARlNR", 12, "50 %",
             5250},
            {"ADA Adjustment Worksheet - Basic Aid Supplement", "AdaCsBa", 317, "55 %", 2500},
            {"Charter School Block Grant Funding EHS ", "BlkFundEHS", 18, "60 %", 5500},
            {"Charter School Block Grant Funding  Unified ", "WsCsBg", 51, "70 %", 5700},
            {"Charter School Block Grant Categorical Funding EHS ", "CatBlkFundEhs", 3, "75 %",
             6000},
            {categorical, "CatBlkFund", 34, "80 %", 7000},
            {categorical, "CatBlkFundCoe", 8, "81 %", 7200},
            {categorical, "BlkFund", 4, "82 %", 7300},
            {"(Direct-Funded) Charter School Supplemental Instruction", "SuppIns", 63, "85 %",
             7500},
            {"Tessary Summary", "AppSummary", 37, "90 %", 7600},
        };
        std::vector<StepSpec> s;
        for (const Row& r : rows) {
            StepSpec step;
            step.caption = r.caption;
            step.table = r.table;
            step.formNo = r.form;
            step.percent = r.percent;
            step.width = r.width;
            // Set for every step here and taken back below for the last two.
            step.abortBeforeCall = true;
            s.push_back(std::move(step));
        }
        // Positions count from zero, so 16 is the seventeenth row, form 52 with table ADAScics. It
        // keeps abortBeforeCall from the loop and adds abortOnlyWhenCalled, as its condition can
        // leave it without a call.
        s[16].calls = countyProgramSchools;
        s[16].abortOnlyWhenCalled = true;
        s[18].pumpsAfter = 2;
        // Position 24 is form 317, the Basic Aid Supplement worksheet. Its caption and its
        // progress are both tied to the call, so the two flags belong together with the condition.
        s[24].calls = basicAidSupplementSchools;
        s[24].captionOnlyWhenCalled = true;
        s[24].progressOnlyWhenCalled = true;
        s[30].pumpsAfter = 2;
        // Position 31 is form 63, the direct-funded supplemental instruction, and 32 is the
        // closing summary, form 37.
        s[31].calls = directFunded;
        s[31].abortBeforeCall = false;
        s[32].abortBeforeCall = false;
        s[32].pumpsAfter = 0;
        return s;
    }();
    return steps;
}

// endPercent and endWidth repeat the values of the last step, "90 %" and 7600. If that step's
// progress changes, these have to change with it. The step widths stay below fullWidth, 7750.
RunFrame charterFrame() {
    RunFrame frame;
    frame.title = "Charter Revenue Limits - Batch Process.. Date & Time:  ";
    frame.nameColumn = "school_name";
    frame.bySchool = true;
    frame.endPercent = "90 %";
    frame.endWidth = 7600;
    frame.fullWidth = 7750;
    frame.emptyList = "No Charter listed";
    return frame;
}

}  // namespace app::batch
