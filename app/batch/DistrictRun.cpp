// The district run's LEA query and step list (DistrictRun.h).

#include "app/batch/DistrictRun.h"

#include "app/data/ParamQuery.h"

namespace app::batch {

namespace {

using paramquery::num;

// The condition starts with a space and holds no period, so callers put it straight after "where"
// and add their own period test where they need one.
std::string districtFilter(const LeaContext& lea) {
    return " school_district_id = " + num(lea.district) +
           " and   COUNTY_ID=" + num(lea.options.county) +
           " and fiscal_year = " + num(lea.options.year);
}

ado::RecordsetPtr read(const LeaContext& lea, const std::string& sql) {
    return paramquery::readDetached(lea.conn, sql);
}

bool found(const ado::RecordsetPtr& rs) {
    // An empty ADO recordset is at its beginning and its end at once. The test doesn't move the
    // cursor, so a caller can ask first and then still read from the first row.
    return !(rs->IsBOF() && rs->IsEOF());
}

// One call when the query finds rows.
auto whenRows(std::function<std::string(const LeaContext&)> sql) {
    // The query builder is captured by value because the returned function is kept in the static
    // step list, long after whenRows has returned. The query itself is built and run anew for each
    // district, and base is passed on unchanged.
    return [sql](const LeaContext& lea, const StepArgs& base) {
        return found(read(lea, sql(lea))) ? std::vector<StepArgs>{base} : std::vector<StepArgs>{};
    };
}

// The district's schools of a small-school table, one call each with its type. In period 3 a
// district without a migrant population is calculated from its period 2 rows.
auto smallSchools(const char* table, int16_t type) {
    // Only the pointer to the table name is captured, so the name has to outlive the step list, as
    // the string literals passed here do.
    return [table, type](const LeaContext& lea, const StepArgs& base) {
        bool currentPeriod = true;
        const auto migrant =
            read(lea, "select * from qvn_leas where school_district_id = " + num(lea.district) +
                          " and stat_type = 'OPEN' and lea_type = 3 and migrantpopulation = -1 and "
                          "fiscal_year = " +
                          num(lea.options.year));
        // The migrant query runs in every period, but its answer counts only in period 3. Period 1
        // reads its own rows; period 3 reads period 3 when the district has a migrant row and
        // period 2 when it has none.
        if (lea.options.period == 3) currentPeriod = found(migrant);
        const auto schools =
            read(lea, std::string("Select school_district_id,school_id from ") + table +
                          " where fundingmodel =0 and " + districtFilter(lea) +
                          (currentPeriod ? " and period_id = " + num(lea.options.period) +
                                               " order by school_district_id,school_id "
                                         : std::string(" and period_id = 2  order by "
                                                       "school_district_id,school_id ")));
        std::vector<StepArgs> calls;
        for (; !schools->IsEOF(); schools->MoveNext()) {
            const vb::Variant school = schools->Value("school_id");
            // A row without a school is passed over silently, unlike the ROC/P rows, which leave a
            // note.
            if (school.isNull()) continue;
            StepArgs args = base;
            args.district = schools->Value("school_district_id").asLong();
            args.school = school.asLong();
            // Both small-school steps use form 66 and table BrlSdNshs, so this type, 1 for high
            // and 2 for elementary, is what tells their calls apart.
            args.feFhType = type;
            calls.push_back(args);
        }
        return calls;
    };
}

std::vector<StepArgs> continuationSchools(const LeaContext& lea, const StepArgs& base) {
    // Neither the period nor stat_type is in this condition, so the calls are the same in each
    // period and a school is listed whatever its status.
    const auto schools =
        read(lea, "Select school_district_id,school_id from qvn_leas where  school_district_id = " +
                      num(lea.district) + " and COUNTY_ID=" + num(lea.options.county) +
                      " and fiscal_year = " + num(lea.options.year) +
                      " and schl_type = 'CONTINUATION' order by school_district_id,school_id ");
    std::vector<StepArgs> calls;
    for (; !schools->IsEOF(); schools->MoveNext()) {
        if (schools->Value("school_id").isNull()) continue;
        StepArgs args = base;
        args.district = schools->Value("school_district_id").asLong();
        args.school = schools->Value("school_id").asLong();
        calls.push_back(args);
    }
    return calls;
}

// Makes exactly one call for each district, with no query. The copy differs from base only in the
// logon group, which the other steps of this run leave as base has it.
std::vector<StepArgs> localRevenue(const LeaContext& lea, const StepArgs& base) {
    StepArgs args = base;
    args.logUserGroup = lea.options.logonUserGroup;
    return {args};
}

// The district's own supplement rows, or those reached through the charter schools that name it
// as their DeniedLEA (the first of them gives the denial code).
std::vector<StepArgs> basicAidSupplement(const LeaContext& lea, const StepArgs& base) {
    // The sort order matters here, because only the first row is used. If charter schools of
    // districts 450 and 620 both name district 700 as DeniedLEA, the denial code is 450.
    const auto denial = read(lea, "Select * from qvn_leas where  DeniedLEA = " + num(lea.district) +
                                      " and   COUNTY_ID=" + num(lea.options.county) +
                                      " and fiscal_year = " + num(lea.options.year) +
                                      " and lea_type = 4 and stat_type = 'OPEN' and charter_id = "
                                      "'Y' and charter_type = 2 order by school_district_id, "
                                      "school_id");
    const auto supplement =
        read(lea, "Select * from ADACsBa where  school_district_id = " + num(lea.district) +
                      " and   COUNTY_ID=" + num(lea.options.county) + " and fiscal_year = " +
                      num(lea.options.year) + " and period_id = " + num(lea.options.period) +
                      "  order by res_county_id,res_school_district_id asc");
    StepArgs args = base;
    // Denial rows win over the district's own supplement rows. In the example above district 700
    // gets 450; without such charter schools but with rows of its own in ADACsBa it gets 700; with
    // neither the step has no call.
    if (found(denial)) {
        args.denialCode = denial->Value("school_district_id").asLong();
    } else if (found(supplement)) {
        args.denialCode = lea.district;
    } else {
        return {};
    }
    return {args};
}

// The grade is a code placed between quotes in the query, so it has to be a plain literal. The two
// kindergarten steps, forms 39 and 42, share the code "K" and so are called or left out together.
auto classSizeRows(const char* grade) {
    return whenRows([grade](const LeaContext& lea) {
        return std::string("Select * from brl_sd_csp_new where grade = '") + grade + "' and " +
               districtFilter(lea) + " and period_id = " + num(lea.options.period);
    });
}

// The order text follows the period number directly, so it has to begin with a space or be empty.
// It can't change the outcome, because whenRows only asks whether there is a row.
auto periodRows(const char* table, const char* order) {
    return whenRows([table, order](const LeaContext& lea) {
        return std::string("Select * from ") + table + " where " + districtFilter(lea) +
               " and period_id = " + num(lea.options.period) + order;
    });
}

// The ROC/P steps' row walks. A Null id skips its row with a line in the log; a Null name
// reads as "".
int32_t idOf(ado::Recordset& row, const char* column, bool& missing) {
    // The flag is only ever set, never reset, so one flag can gather the result of several
    // columns. The 0 returned with it is no id and must not be used once missing is true.
    const vb::Variant v = row.Value(column);
    if (v.isNull()) {
        missing = true;
        return 0;
    }
    return v.asLong();
}
std::string nameOf(ado::Recordset& row, const char* column) {
    const vb::Variant v = row.Value(column);
    return v.isNull() ? std::string() : v.asString();
}

std::string rocpCondition(const LeaContext& lea) {
    return districtFilter(lea) + " and period_id = " + num(lea.options.period);
}

// Tells rocpCalls which columns the rows carry beyond the district, the ROC/P id and its name. The
// kind has to fit the query: the rows read for Rocp have no school or member district column, so
// asking for one would fail.
enum class RocpRow { SmallSchool, Rocp, Participation };

std::vector<StepArgs> rocpCalls(const LeaContext& lea, const StepArgs& base,
                                const ado::RecordsetPtr& rows, RocpRow kind) {
    std::vector<StepArgs> calls;
    for (; !rows->IsEOF(); rows->MoveNext()) {
        // Declared inside the loop so that a Null id in one row doesn't drop the rows after it.
        bool missing = false;
        StepArgs args = base;
        args.district = idOf(*rows, "school_district_id", missing);
        args.rocp = idOf(*rows, "ROP", missing);
        args.rocpName = nameOf(*rows, "ROPNAME");
        if (kind == RocpRow::SmallSchool) {
            args.school = idOf(*rows, "School_id", missing);
            args.rocpDist = idOf(*rows, "ROp_DIstrict", missing);
            args.rocpDistName = nameOf(*rows, "ROPDISTNAME");
            args.rocpSchoolName = nameOf(*rows, "HIGHSCHOOL");
        } else if (kind == RocpRow::Participation) {
            args.rocpDist = idOf(*rows, "rop_district", missing);
            args.rocpDistName = nameOf(*rows, "ropdistname");
        }
        if (missing) {
            // The row is left out but the walk goes on, so one incomplete row costs one call and
            // not the whole step. notes is used through a pointer, so the context has to supply
            // it.
            lea.notes->push_back("a ROC/P row without its ids is left out");
            continue;
        }
        calls.push_back(args);
    }
    return calls;
}

// Step 36: the small-school rows when the district has any, else its ROC/P rows with their
// member districts; walked only when the first row's ROC/P is not a county office's (gate).
std::vector<StepArgs> participationCalls(const LeaContext& lea, const StepArgs& base) {
    // Serves only to choose the source: its rows are not walked. When it finds any, the full
    // small-school rows are read in their place.
    const auto small = read(lea,
                            "Select distinct ROP,school_district_id,ropname,county_id from "
                            "rocpschoolrevlocal where " +
                                rocpCondition(lea));
    const auto rows =
        found(small) ? read(lea, "Select * from rocpschoolrevlocal where " + rocpCondition(lea) +
                                     "  order by school_district_id,school_id ")
                     : read(lea,
                            "Select distinct ROP,school_district_id,ropname,county_id,rop_district,"
                            "ropdistname from Rocplocal where " +
                                rocpCondition(lea));
    // Has to come before MoveFirst, which raises an error on an empty ADO recordset.
    if (!found(rows)) return {};
    rows->MoveFirst();
    const vb::Variant rop = rows->Value("rop");
    // The first row decides for the whole step. Without an id there the gate can't be asked, and
    // no call is made.
    if (rop.isNull()) return {};
    // The gate asks for this ROC/P in the same fiscal year with a type other than 1. A Null
    // rocp_type doesn't pass either, since in SQL a comparison with Null is not true.
    const auto gate =
        read(lea, "select * from qvn_leas where rocp = " + num(rop.asLong()) +
                      " and rocp_type <> 1  and fiscal_year = " + num(lea.options.year));
    if (!found(gate)) return {};
    // The cursor still stands on the first row, as the gate used a recordset of its own, so the
    // walk takes in every row.
    return rocpCalls(lea, base, rows, RocpRow::Participation);
}

}  // namespace

std::string districtLeaQuery(const RunOptions& options, int32_t selectedDistrict) {
    std::string sql =
        "Select school_district_id, school_district_name from qvn_leas where  LEA_TYPE= 3 and "
        "stat_type='OPEN'  and COUNTY_ID=" +
        num(options.county);
    // Only group 2 gets all open districts of the county. Any other group is narrowed to
    // selectedDistrict, which must then hold a real id or the list comes back empty.
    if (options.logonUserGroup == 2)
        return sql + " and fiscal_year = " + num(options.year) + "  order by school_district_name ";
    return sql + " and school_district_id = " + num(selectedDistrict) +
           " and fiscal_year = " + num(options.year) + "   order by school_district_name ";
}

// Appends the four ROC/P steps to the list of the district run or the county run. The percentages
// and widths are those of the district run; the county run replaces them afterwards.
void addRocpSteps(std::vector<StepSpec>& s) {
    auto add = [](std::vector<StepSpec>& s, std::string caption, std::string table, int16_t form,
                  std::string percent, int width) -> StepSpec& {
        StepSpec step;
        step.caption = std::move(caption);
        step.table = std::move(table);
        step.formNo = form;
        step.percent = std::move(percent);
        step.width = width;
        s.push_back(std::move(step));
        return s.back();
    };
    // This reference is good only until the next add, which may move the vector's elements. Each
    // step is therefore finished before the next one is appended.
    StepSpec& small =
        add(s, "Small School Service Allocation", "RocpAllSmallSchl", 36, "89 %", 8500);
    // perRow is set on the steps whose calls function returns an entry for each row found. Steps
    // that make at most one call leave it alone.
    small.perRow = true;
    small.calls = [](const LeaContext& lea, const StepArgs& base) {
        return rocpCalls(lea, base,
                         read(lea, "Select * from RocpSchoolRevLocal where " + rocpCondition(lea) +
                                       "  order by school_district_id,school_id "),
                         RocpRow::SmallSchool);
    };
    StepSpec& rocp =
        add(s, "Regional Occupational Classes/Programs (ROC/P)", "RocpAll", 32, "90 %", 8660);
    rocp.perRow = true;
    // distinct leaves out the member district columns, so the rows of one ROC/P fold into one. If
    // ROC/P 12 has three member districts and the other columns agree, the step makes one call for
    // it, not three.
    rocp.calls = [](const LeaContext& lea, const StepArgs& base) {
        return rocpCalls(lea, base,
                         read(lea,
                              "Select distinct ROP,school_district_id,ropname,county_id "
                              "from Rocplocal where " +
                                  rocpCondition(lea) + " order by ROP"),
                         RocpRow::Rocp);
    };
    StepSpec& smallRocp = add(s, "Small Regional Occupational Centers and Programs (ROC/P)",
                              "RocpAllSmall", 33, "93 %", 8600);
    smallRocp.perRow = true;
    // Takes the same columns from the small-school table, where distinct folds the rows of several
    // schools in the same way. The kind is therefore Rocp and not SmallSchool, as no school column
    // is read.
    smallRocp.calls = [](const LeaContext& lea, const StepArgs& base) {
        return rocpCalls(lea, base,
                         read(lea,
                              "Select distinct ROP,school_district_id,ropname,county_id "
                              "from RocpSchoolRevLocal where " +
                                  rocpCondition(lea) + " order by ROP"),
                         RocpRow::Rocp);
    };
    StepSpec& participation =
        add(s, "School Districts Participating in a JPA or Single School District ROC/P Funding",
            "SchA", 31, "95 %", 8660);
    participation.perRow = true;
    participation.calls = participationCalls;
}

// Makes the row condition available to the county run, which uses it for its
// HandicappedRocpProcess, HighRiskYouthBP and GateProcess steps.
std::function<std::vector<StepArgs>(const LeaContext&, const StepArgs&)> whenPeriodRows(
    const char* table) {
    return periodRows(table, "  order by school_district_id,school_id ");
}

const std::vector<StepSpec>& districtSteps() {
    // Built once on the first call and shared by every later one. The calls functions hold table
    // names and grades only; district, year and period reach them through the context at the time
    // of the call.
    static const std::vector<StepSpec> steps = [] {
        std::vector<StepSpec> s;
        auto add = [&s](std::string caption, std::string table, int16_t form, std::string percent,
                        int width) -> StepSpec& {
            StepSpec step;
            step.caption = std::move(caption);
            step.table = std::move(table);
            step.formNo = form;
            step.percent = std::move(percent);
            step.width = width;
            s.push_back(std::move(step));
            return s.back();
        };
        // The calculation appears three times with the same table and form 123: at the start,
        // after the adjustment report, and after the class size steps. The position in the list,
        // not the form number, tells these passes apart.
        const char* revCalc = "School District Revenue Limit Calculation";
        StepSpec& first = add(revCalc, "RevCalc", 123, "1 %", 200);
        first.abortBeforeCall = true;
        first.pumpsAfter = 2;
        add("Handicapped ROCP Process", "HandicappedRocpProcess", 20, "3 %", 300).calls =
            periodRows("SE_SDCOE_ROCPH", "  order by school_district_id,school_id ");
        add("School District Meals for Needy Pupil", "DistMeals", 67, "4 %", 500).abortBeforeCall =
            true;
        // The reference is used for two settings and is done with before the next add, which could
        // leave it pointing at moved storage.
        StepSpec& high = add("School District Necessary Small High School Allowance", "BrlSdNshs",
                             66, "7 %", 600);
        high.calls = smallSchools("brl_sd_nshs_ada", 1);
        high.perRow = true;
        StepSpec& elementary = add("School District Necessary Small Elementary School Allowance",
                                   "BrlSdNshs", 66, "14 %", 700);
        elementary.calls = smallSchools("brl_sd_nses_ada", 2);
        elementary.perRow = true;
        StepSpec& continuation = add("New Necessary Small Continuation High School Revenue",
                                     "BrlSdNschs", 64, "20 %", 800);
        continuation.calls = continuationSchools;
        continuation.perRow = true;
        add("School District Revenue Limit ADA", "BrlSdRlada", 62, "25 %", 900);
        add("School District Local Revenue", "DistLoRev", 122, "30 %", 1000).calls = localRevenue;
        add("Unemployment Insurance", "RevUnemployment", 124, "35 %", 1100);
        add("School District PERS and PERS Safety Personnel", "PersSfty", 68, "40 %", 1200);
        add("School District Beginning Teachers Salary", "DistBTS", 76, "45 %", 1300);
        add("School District Supplemental Instruction", "SuppIns", 63, "50 %", 1400);
        add("High Risk Youth Education and Public Safety Program", "HighRiskYouthBP", 213, "55 %",
            1500)
            .calls = periodRows("HighRiskYouth", "  order by school_district_id,school_id ");
        add("GATE Calculation", "GateProcess", 56, "60 %", 2000).calls =
            periodRows("Gate", "  order by school_district_id,school_id ");
        add("Basic Aid Choice / Court-Ordered Voluntary Pupil Transfer Calculation",
            "BasicAidChoiceCalculation", 7, "63 %", 2500)
            .calls = periodRows("att_sd_bs", "  order by res_county_id,res_school_district_id asc");
        // This step is called for two kinds of district, those with supplement rows of their own
        // and those named as DeniedLEA by a charter school. The denial code in the arguments tells
        // which district the call goes back to.
        add("Basic Aid Supplemental Charter School Calculation", "BasicAidSupplementCalculation",
            318, "62 %", 2500)
            .calls = basicAidSupplement;
        add("School District Adult Education", "AeSd", 35, "65 %", 3000);
        add("Apprenticeship Funding Report", "ApprenticePgm", 57, "68 %", 3500);
        add("School District Revenue Limit Adjustment Report", "RevLtAdj", 121, "70 %", 4000);
        add(revCalc, "RevCalc", 123, "73 %", 4500).abortBeforeCall = true;
        add("Grades four through eight Class Size Penalties", "G48ClsPenalty", 38, "75 %", 5000)
            .calls = classSizeRows("F");
        add("Kindergarten Class Size Average", "GKClsPenaltyO31", 39, "78 %", 5500).calls =
            classSizeRows("K");
        add("Kindergarten Class Size Penalty", "GKPenalty", 42, "80 %", 6000).calls =
            classSizeRows("K");
        StepSpec& g13 =
            add("Grades one through three Class Size Penalty", "G13Penalty", 43, "83 %", 6500);
        g13.calls = classSizeRows("O");
        g13.pumpsAfter = 2;
        StepSpec& third = add(revCalc, "RevCalc", 123, "83 %", 6500);
        third.abortBeforeCall = true;
        third.pumpsAfter = 2;
        StepSpec& charter = add("Charter School Revenue Limit Adjustment Report",
                                "CharterRevenueAdj", 5, "84 %", 6501);
        // The condition reads ADARlNR, the table the charter run names for its non-resident
        // revenue limit worksheet. Whether this step is called thus depends on rows there for the
        // district, year and period.
        charter.calls = periodRows("ADARlNR", "");
        charter.pumpsAfter = 0;
        add("School District Community Day School Funding", "CdsSd", 73, "85 %", 6800);
        add("County Office Funds Transfer", "FundsTr", 70, "86 %", 7000);
        add("School District Revenue Limit", "DistRevLt", 61, "86 %", 7500).pumpsAfter = 0;
        StepSpec& funding =
            add("Basic Aid Supplemental Funding", "BasicAidSupplementFunding", 319, "86 %", 7500);
        // Looks only at the district's own rows in ADACsBa. A district reached just through a
        // charter school's DeniedLEA gets the calculation, form 318, but no call here.
        funding.calls = whenRows([](const LeaContext& lea) {
            return "Select distinct school_district_id from ADACsBa where  school_district_id = " +
                   num(lea.district) + " and   COUNTY_ID=" + num(lea.options.county) +
                   " and fiscal_year = " + num(lea.options.year) +
                   " and period_id = " + num(lea.options.period);
        });
        funding.captionOnlyWhenCalled = true;
        funding.pumpsAfter = 0;
        add("School District Basic Aid Guarantee Adjustment", "BAidGAdj", 82, "87 %", 7775);
        // The revenue limit, form 61, runs a second time, after the basic aid funding and
        // guarantee steps that follow its first run.
        add("School District Revenue Limit", "DistRevLt", 61, "89 %", 8000);
        // The ROC/P steps go in before the summary, which closes the list here as it does in the
        // charter run.
        addRocpSteps(s);
        add("Tessary Summary", "AppSummary", 37, "98 %", 8700).pumpsAfter = 0;
        return s;
    }();
    return steps;
}

}  // namespace app::batch
