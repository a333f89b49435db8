// Edit check of the charter block grant attendance record (ATT_CS_BG_U): first the days of
// operation of the resident and non-resident sides, then each row track by track and within its
// sections A and B. The lines compared are in AttCsBgULines.h.

#include "validate/rules/ValidateATT_CS_BG_U.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "validate/front/Condition.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleTable.h"
#include "validate/rules/AttCsBgULines.h"
#include "vb/Conversion.h"

namespace validate {

namespace {

using namespace bgu;

constexpr int32_t kResident = 1;
constexpr int32_t kNonResident = 11;
constexpr int32_t kHours = 2;

constexpr const char* kSchoolDays = "Number of school days from July 1 through June 30";
constexpr const char* kSchoolDaysMessage =
    "Number of school days cannot equal zero nor exceed the number of days in a year";
constexpr const char* kAdaAndDays = "Average Daily Attendance and Days of Operation";
constexpr const char* kAdaAndDaysResident =
    "Average Daily Attendance and Days of Operation - Resident";
constexpr const char* kAdaAndDaysNonResident =
    "Average Daily Attendance and Days of Operation - Non Resident";

bool isValue(const vb::Variant& value, int32_t n) {
    return vb::Variant::Eq(value, vb::Variant::Long(n)).truthy();
}

vb::Variant text(const std::string& s) {
    return vb::Variant(s);
}

// Whether `condition` is True on the current row of `row`.
bool holds(const Condition& condition, ado::Recordset& row) {
    std::vector<vb::Variant> values;
    values.reserve(condition.Columns().size());
    for (const std::string& column : condition.Columns()) values.push_back(row.Value(column));
    return condition.Evaluate(values) == Tri::True;
}

// A finding without key values, filed under `group`.
void report(RuleSetContext& ctx, const Finding& finding, const std::string& group) {
    ctx.Report(finding, KeyFields::None);
    ctx.Errors().setValue("Where_Clause", text(group));
}

// How a rule table's findings are written: no key values, filed under the group `group` gives at
// the time of the finding.
RuleTable::Options filedUnder(RuleSetContext& ctx, std::function<std::string()> group) {
    RuleTable::Options options;
    options.Keys = KeyFields::None;
    options.AfterFinding = [&ctx, group = std::move(group)] {
        ctx.Errors().setValue("Where_Clause", text(group()));
    };
    return options;
}
RuleTable::Options filedUnder(RuleSetContext& ctx, const std::string& group) {
    return filedUnder(ctx, std::function<std::string()>([group] { return group; }));
}

// Clears the recordset's filter on the way out unless Clear did.
class Unfiltered {
  public:
    explicit Unfiltered(ado::Recordset& rs) : rs_(rs) {}
    ~Unfiltered() {
        if (armed_) {
            try {
                rs_.setFilter(text(""));
            } catch (...) {
                // Leaving after a failure: the failure is what the caller learns about.
            }
        }
    }
    Unfiltered(const Unfiltered&) = delete;
    Unfiltered& operator=(const Unfiltered&) = delete;
    void Clear() {
        armed_ = false;
        rs_.setFilter(text(""));
    }

  private:
    ado::Recordset& rs_;
    bool armed_ = true;
};

void filterType(ado::Recordset& rows, int32_t type) {
    rows.setFilter(text("Type=" + std::to_string(type)));
}

// ---- stored rows

constexpr const char* kSelectSchool =
    "SELECT * FROM ATT_CS_BG_U WHERE Fiscal_Year = ? AND Period_ID = ? AND County_ID = ? AND "
    "School_District_ID = ? AND School_ID = ? AND Type = ?";

// Whether the school (`keys`: the first row's) has a stored second-period row of the type.
bool storedSecondPeriodExists(RuleSetContext& ctx, const vb::VariantArray& keys, int32_t type) {
    return !IsEmpty(*ctx.Query(kSelectSchool, {keys[0], vb::Variant::Long(2), keys[2], keys[3],
                                               keys[4], vb::Variant::Long(type)}));
}

// The stored row of `period` that corresponds to the row under check: the same school, record
// type and district of residence (a school has one non-resident row per district of residence),
// first in key order.
std::shared_ptr<ado::Recordset> storedRow(RuleSetContext& ctx, int32_t period, int32_t recordType) {
    ado::Recordset& row = ctx.CurrentValues();
    const vb::VariantArray keys = ctx.KeyValues();
    return ctx.Query(std::string(kSelectSchool) +
                         " AND RES_COUNTY_ID IS ? AND RES_SCHOOL_DISTRICT_ID IS ? ORDER BY FORM_NO",
                     {keys[0], vb::Variant::Long(period), keys[2], keys[3], keys[4],
                      vb::Variant::Long(recordType), row.Value("RES_COUNTY_ID"),
                      row.Value("RES_SCHOOL_DISTRICT_ID")});
}

// ---- days of operation of the two sides

// OptionDay above 0 on the first hours row. Only a stored Yes counts: a Null, a missing row or
// column, and a value that cannot be read or compared leave the school not ceased, so that the
// rules for a ceased school never fire on one that did not cease.
bool ceasedOperation(ado::Recordset& rows) {
    bool ceased = false;
    try {
        filterType(rows, kHours);
        if (!IsEmpty(rows))
            ceased = vb::Variant::Gt(rows.Value("OptionDay"), vb::Variant::Long(0)).truthy();
    } catch (...) {
        ceased = false;
    }
    try {
        rows.setFilter(text(""));
    } catch (...) {
        // The walk clears it again, and fails there if it cannot.
    }
    return ceased;
}

struct Side {
    bool found = false;
    bool singleTrack = false;
    vb::Decimal days;
};

// The first row of `type`: its single-track days (a Null cannot be compared with the other side
// and ends the check) and whether they make it single track. Without such a row, at Annual,
// `missing` when the stored second period has one.
Side sideOf(RuleSetContext& ctx, int32_t type, bool annual, const vb::VariantArray& keys,
            const Finding& missing, const char* group) {
    ado::Recordset& rows = ctx.CurrentValues();
    Side side;
    filterType(rows, type);
    if (!IsEmpty(rows)) {
        const vb::Variant days = rows.Value("NumberOfSchDayST");
        side.days = vb::CDec(days);
        side.singleTrack = vb::Variant::Gt(days, vb::Variant::Long(0)).truthy();
        side.found = true;
    } else if (annual && storedSecondPeriodExists(ctx, keys, type)) {
        report(ctx, missing, group);
    }
    rows.setFilter(text(""));
    return side;
}

// The two sides against each other; answers the single-track choice for the track checks: the
// non-resident side's where there is one, else the resident side's.
bool compareSides(RuleSetContext& ctx, bool annual, const vb::VariantArray& keys) {
    const Side resident =
        sideOf(ctx, kResident, annual, keys,
               {"C-1", "", kError, "Days of Operation", "Days of Operation - Resident",
                "Resident Days of Operation data must be entered when P-2 data is present"},
               kAdaAndDaysResident);
    const Side nonResident =
        sideOf(ctx, kNonResident, annual, keys,
               {"C-1", "", kError, "Days of Operation", "Days of Operation - Non Resident",
                "Non Resident Days of Operation data must be entered when P-2 data is present"},
               kAdaAndDaysNonResident);
    if (resident.found && nonResident.found) {
        constexpr const char* kBoth = "Days of Operation - Resident/Non Resident";
        if (resident.singleTrack != nonResident.singleTrack) {
            report(ctx,
                   {"C-1", "", kError, "Days of Operation", kBoth,
                    "Resident and Non Resident track data must be either single or multi-track"},
                   kAdaAndDays);
        }
        if (compare(resident.days, nonResident.days) != 0) {
            report(ctx,
                   {"C-1", "", kError, "Days of Operation", kBoth,
                    "Resident and Non Resident Days of Operation data must be equal"},
                   kAdaAndDays);
        }
    }
    return nonResident.found ? nonResident.singleTrack : resident.singleTrack;
}

// ---- Annual rows: days reported, and the multi-track total against the second period

std::string eachTrack(const std::string& base, const char* test, const char* join) {
    std::string out;
    for (const char* track : kTracks) {
        if (!out.empty()) out += join;
        out += std::string(track) + base + test;
    }
    return out;
}

// The sum of `columns` of the current row, each converted to decimal; a Null cannot be converted
// and ends the check.
vb::Decimal convertedSum(ado::Recordset& row, const std::vector<std::string>& columns) {
    vb::Decimal sum;
    for (const std::string& column : columns) sum = sum + vb::CDec(row.Value(column));
    return sum;
}

std::vector<std::string> secondPeriodTotals() {
    std::vector<std::string> columns;
    for (const GradeSpan& span : kGradeSpans) columns.push_back(std::string(span.Total) + "1");
    return columns;
}
std::vector<std::string> secondPeriodDeductions() {
    std::vector<std::string> columns;
    for (size_t i = 0; i < 20; i += 2) columns.emplace_back(kSectionB[i]);
    return columns;
}
std::vector<std::string> trackTotals() {
    std::vector<std::string> columns;
    for (const char* track : kTracks) {
        for (const char* base : kSecondPeriodBases) columns.push_back(std::string(track) + base);
    }
    return columns;
}

void annualChecks(RuleSetContext& ctx, int32_t recordType) {
    static const std::string noDays =
        "NumberOfSchDayST <= 0 AND " + eachTrack("NumberOfSchDayMT", " <= 0", " AND ");
    // The text goes into the message, so that the error log shows it.
    static const RuleTable residentDays({{"C-1", "A", "E", noDays, "NumberOfSchDayST", kSchoolDays,
                                          "Resident track data must be reported in Annual"}});
    static const RuleTable nonResidentDays(
        {{"C-1", "", "E", noDays, "NumberOfSchDayST", kSchoolDays,
          "Non Resident track data must be reported in Annual"}});
    static const Condition multiTrack(eachTrack("NumberOfSchDayMT", " > 0", " OR "));
    static const std::vector<std::string> totals = secondPeriodTotals();
    static const std::vector<std::string> deductions = secondPeriodDeductions();
    static const std::vector<std::string> tracks = trackTotals();

    const bool resident = recordType == kResident;
    const std::string group =
        resident ? "Days of Operation - Resident" : "Days of Operation - Non Resident";
    (resident ? residentDays : nonResidentDays).Apply(ctx, filedUnder(ctx, group));

    ado::Recordset& row = ctx.CurrentValues();
    if (!holds(multiTrack, row)) return;
    const auto stored = storedRow(ctx, 2, recordType);
    if (stored->IsEOF()) return;
    const vb::Decimal secondPeriod =
        convertedSum(*stored, totals) - convertedSum(*stored, deductions);
    if (compare(convertedSum(row, tracks), secondPeriod) == 0) return;
    report(ctx,
           {"C-3", "A", kError, "KADA", "Multi track ADA reported on lines C-3 to C-12",
            "Total ADA reported on lines C-3 to C-12 for all tracks must equal the ADA on lines "
            "A-1 to A-10 minus the ADA on lines B-1 to B-20 reported for the second period"},
           group);
}

// ---- the track procedure

std::string lineText(int line) {
    return "C-" + std::to_string(line);
}

// Whether the five track columns of `line` differ from its reference in `source`, less its
// deducted lines when `deduct`; a Null anywhere leaves it undecided (false).
bool trackSumDiffers(ado::Recordset& row, ado::Recordset& source, const TrackLine& line,
                     bool deduct) {
    Amount tracks = vb::Decimal();
    for (const char* track : kTracks) AddAmount(tracks, row.Value(std::string(track) + line.Base));
    Amount reference = vb::Decimal();
    for (const char* column : line.Reference) AddAmount(reference, source.Value(column));
    if (deduct) {
        Amount deducted = vb::Decimal();
        for (const char* column : line.Deducted) AddAmount(deducted, source.Value(column));
        reference = reference && deducted ? std::optional(*reference - *deducted) : std::nullopt;
    }
    return tracks && reference && compare(*tracks, *reference) != 0;
}

void reportTrackSum(RuleSetContext& ctx, const TrackLine& line, const char* caption,
                    const std::string& lines, const std::string& group) {
    const std::string message = "The sum of ADA reported on line " + lineText(line.Line) +
                                " for all Tracks must equal the ADA on " + lines;
    report(ctx, {lineText(line.Line), line.Column, kError, line.FieldName, caption, message},
           group);
}

// At Annual: the tracks against the stored rows of the row's own type and residence. Without a
// stored second period nothing is compared; without a stored Annual row the annual lines cannot
// be read, and the check fails.
void annualTrackSums(RuleSetContext& ctx, int32_t recordType) {
    ado::Recordset& row = ctx.CurrentValues();
    const auto secondPeriod = storedRow(ctx, 2, recordType);
    const auto annual = storedRow(ctx, 3, recordType);
    if (secondPeriod->IsEOF()) return;
    for (const TrackLine& line : kTrackLines) {
        const bool reportedAtP2 = line.Line <= 12;
        ado::Recordset& source = reportedAtP2 ? *secondPeriod : *annual;
        if (!trackSumDiffers(row, source, line, reportedAtP2)) continue;
        reportTrackSum(
            ctx, line, line.StoredCaption,
            std::string(line.StoredLines) + (reportedAtP2 ? " reported for the second period"
                                                          : " reported for the annual period"),
            GetDaysOfOperationCaption(row, recordType));
    }
}

// Outside Annual, for a school that ceased operation: no track above a year, and the tracks
// against the row's own sections A and B.
void multiTrackSums(RuleSetContext& ctx, int32_t recordType) {
    static const RuleTable days({{"C-2", "A", "E", eachTrack("NumberOfSchDayMT", " > 365", " OR "),
                                  "ANumberOfSchDayMT", kSchoolDays, kSchoolDaysMessage}});
    ado::Recordset& row = ctx.CurrentValues();
    days.Apply(ctx, filedUnder(ctx, [&] { return GetDaysOfOperationCaption(row, recordType); }));
    for (const TrackLine& line : kTrackLines) {
        if (trackSumDiffers(row, row, line, false))
            reportTrackSum(ctx, line, line.Caption, line.Lines,
                           GetDaysOfOperationCaption(row, recordType));
    }
}

// Each track's classroom-based lines within their totals, in pairs C-3/C-4 .. C-31/C-32 (the
// grades 9-12 pairs in column B); the track's days are tested after its fifth pair.
struct TrackRules {
    RuleTable secondPeriod;  // pairs 1 to 5: C-3 to C-12
    Condition invalidDays;
    RuleTable annual;  // pairs 6 to 15: C-13 to C-32
};

std::vector<Rule> trackPairs(const char* track, size_t first, size_t last) {
    std::vector<Rule> rules;
    for (size_t pair = first; pair < last; ++pair) {
        const TrackLine& total = kTrackLines[2 * pair];
        const TrackLine& classroom = kTrackLines[2 * pair + 1];
        const std::string classColumn = std::string(track) + classroom.Base;
        rules.push_back({lineText(classroom.Line), pair % 5 == 4 ? "B" : "A", "E",
                         classColumn + " > " + track + total.Base, classColumn,
                         "Classroom-based ADA included in line " + lineText(total.Line),
                         "Line " + lineText(classroom.Line) +
                             " must be less than or equal to line " + lineText(total.Line) +
                             " (Track " + track + ")"});
    }
    return rules;
}

// A track that reports second-period ADA needs 1 to 365 days; a negative or Null count is left
// alone here.
std::string invalidDaysOf(const char* track) {
    std::string ada;
    for (const char* base : kSecondPeriodBases) {
        ada += std::string(ada.empty() ? "" : " OR ") + track + base + " > 0";
    }
    const std::string days = std::string(track) + "NumberOfSchDayMT";
    return "(" + ada + ") AND (" + days + " = 0 OR " + days + " > 365)";
}

const std::vector<TrackRules>& perTrackRules() {
    static const std::vector<TrackRules> rules = [] {
        std::vector<TrackRules> out;
        for (const char* track : kTracks) {
            out.push_back({RuleTable(trackPairs(track, 0, 5)), Condition(invalidDaysOf(track)),
                           RuleTable(trackPairs(track, 5, 15))});
        }
        return out;
    }();
    return rules;
}

void perTrackLines(RuleSetContext& ctx, int32_t recordType) {
    ado::Recordset& row = ctx.CurrentValues();
    const RuleTable::Options options =
        filedUnder(ctx, [&] { return GetDaysOfOperationCaption(row, recordType); });
    bool InvalidTrackDays = false;
    for (const TrackRules& track : perTrackRules()) {
        track.secondPeriod.Apply(ctx, options);
        if (holds(track.invalidDays, row)) InvalidTrackDays = true;
        track.annual.Apply(ctx, options);
    }
    if (InvalidTrackDays) {
        report(ctx, {"C-2", "A", kError, "NumberOfSchDayMT", kSchoolDays, kSchoolDaysMessage},
               GetDaysOfOperationCaption(row, recordType));
    }
}

// Sections A and B, on every row: classroom-based lines within their totals, the cumulative
// enrollment, and section B within section A.
std::vector<Rule> sectionRules() {
    std::vector<Rule> rules;
    auto lineA = [](int n) { return "A-" + std::to_string(n); };
    auto lineB = [](int n) { return "B-" + std::to_string(n); };
    for (int set = 1; set <= 4; ++set) {
        const int base = 10 * (set - 1);
        int line = base + 1;
        for (const GradeSpan& span : kGradeSpans) {
            const std::string total = span.Total + std::to_string(set);
            const std::string classroom = span.Classroom + std::to_string(set);
            rules.push_back(
                {lineA(line + 1), span.Column, "E", classroom + " > " + total, classroom,
                 "Classroom-based ADA included in line " + lineA(line),
                 "Line " + lineA(line + 1) + " must be less than or equal to line " + lineA(line)});
            line += 2;
        }
    }
    for (int line = 1; line < 20; line += 2) {
        const std::string total = kSectionB[line - 1];
        const std::string classroom = kSectionB[line];
        const bool high = line == 9 || line == 19;
        rules.push_back(
            {lineB(line + 1), high ? "B" : "A", "E", classroom + " > " + total, classroom,
             "Classroom-based ADA included in line " + lineB(line),
             "Line " + lineB(line + 1) + " must be less than or equal to line " + lineB(line)});
    }
    constexpr const char* kEnrollment =
        "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in section A";
    rules.push_back({"A-43", "A", "E", "RES_ELEM_GRADE1TO12_ENROLL < G1to31 + G4to61 + G7to81",
                     "RES_ELEM_GRADE1TO12_ENROLL", kEnrollment,
                     "Elementary cumulative enrollment on line A-43 must be greater than or equal "
                     "to the sum of the Elementary ADA on lines A-3 + A-5 + A-7"});
    rules.push_back({"A-43", "B", "E", "RES_HIGH_GRADE1TO12_ENROLL < G9to121",
                     "RES_HIGH_GRADE1TO12_ENROLL", kEnrollment,
                     "High cumulative enrollment on line A-43 must be greater than or equal to "
                     "line A-9"});
    for (int n = 1; n <= 10; ++n) {
        const SectionBLimit& limit = kSectionBLimits[n - 1];
        const std::string b = kSectionB[n - 1];
        rules.push_back({lineB(n), limit.Column, "E",
                         std::string(limit.SectionA) + " < " + b + " + " + kSectionB[n + 9], b,
                         limit.Caption,
                         "Lines " + lineB(n) + " + " + lineB(n + 10) +
                             " must be less than or equal to line " + lineA(n)});
    }
    return rules;
}

}  // namespace

std::string GetDaysOfOperationCaption(ado::Recordset& CurrentValues, int32_t RecordType) {
    if (RecordType == kNonResident)
        return "Elementary and High School and Days of Operation - Non Resident";
    if (RecordType != kResident) return {};
    if (isValue(CurrentValues.Value("Form_No"), 43))
        return "Elementary and High School and Days of Operation";
    return "Elementary and High School and Days of Operation - Resident";
}

void ValidateAttCsBgUTracks(RuleSetContext& ctx, int32_t RecordType, bool CeasedOperation,
                            bool SingleTrack) {
    static const RuleTable singleTrackDays(
        {{"C-1", "A", "E", "NumberOfSchDayST < 1 OR NumberOfSchDayST > 365", "NumberOfSchDayST",
          kSchoolDays, kSchoolDaysMessage}});
    static const RuleTable sections(sectionRules());

    ado::Recordset& row = ctx.CurrentValues();
    const bool annual = isValue(row.Value("Period_ID"), 3);
    if (annual || CeasedOperation) {
        if (SingleTrack) {
            // Filed under the row's own side, as the other findings on days of operation are.
            const std::string group =
                RecordType == kNonResident ? kAdaAndDaysNonResident : kAdaAndDaysResident;
            singleTrackDays.Apply(ctx, filedUnder(ctx, group));
        } else if (annual) {
            annualTrackSums(ctx, RecordType);
        } else {
            multiTrackSums(ctx, RecordType);
            perTrackLines(ctx, RecordType);
        }
    }
    sections.Apply(ctx,
                   filedUnder(ctx, [&] { return GetDaysOfOperationCaption(row, RecordType); }));
}

RecordsetPtr ValidateATT_CS_BG_U(const RecordsetPtr& CurrentValues,
                                 const ParamCollectionPtr& Params) {
    return RunRuleSet({"ATT_CS_BG_U"}, CurrentValues, Params, [](RuleSetContext& ctx) {
        ado::Recordset& rows = ctx.CurrentValues();
        // Declared in this order, a failure clears the filter first and then puts the row back.
        RowPosition position(rows);
        Unfiltered unfiltered(rows);

        const bool CeasedOperation = ceasedOperation(rows);
        rows.MoveFirst();
        const bool annual = isValue(rows.Value("Period_ID"), 3);
        bool SingleTrack = false;
        if (annual || CeasedOperation) SingleTrack = compareSides(ctx, annual, ctx.KeyValues());

        ctx.ForEachRow([&] {
            const vb::Variant type = rows.Value("Type");
            const int32_t recordType = isValue(type, kResident)      ? kResident
                                       : isValue(type, kNonResident) ? kNonResident
                                                                     : 0;
            if (recordType == 0) return;
            if (isValue(rows.Value("Period_ID"), 3)) annualChecks(ctx, recordType);
            ValidateAttCsBgUTracks(ctx, recordType, CeasedOperation, SingleTrack);
        });
        unfiltered.Clear();
        position.Restore();
    });
}

}  // namespace validate
