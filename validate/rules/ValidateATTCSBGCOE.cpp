// Edit check of the county office charter block grant record (ATTCSBGCOE), on the row the dispatch
// stands on. Section A must equal the ADA allocated to the districts of residence; section C
// (days of operation, and each track's ADA) is checked at Annual, and in any period for a school
// that ceased operation: one track by its days, several by their sums against the stored P-2 and
// Annual rows and by each track's own lines. Every classroom-based line of section A is checked
// against its total in every period. No finding carries the row's key values.

#include "validate/rules/ValidateATTCSBGCOE.h"

#include <array>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleTable.h"
#include "validate/rules/ValidateATTCOECHCCSE.h"
#include "vb/Conversion.h"
#include "vb/Err.h"

namespace validate {

namespace {

constexpr std::array<const char*, 5> kTracks = {"A", "B", "C", "D", "E"};

// The grade spans as the columns spell them: section A's extended-year lines of the block grant
// row ("G1to3" + "2"), and the allocation and NPS lines ("Ada" + "1to3" + "NpsLci").
constexpr const char* kGridSpans[] = {"Kinder", "G1to3", "G4to6", "G7to8", "G9to12"};
constexpr const char* kSpans[] = {"K", "1to3", "4to6", "7to8", "9to12"};
constexpr const char* kSpanCaptions[] = {"Total Kindergarten", "Total Grades 1 - 3",
                                         "Total Grades 4 - 6", "Total Grades 7 - 8",
                                         "Total Grades 9 - 12"};

// Lines: each span's total and its classroom-based part, with the field names the
// allocation rules give them (A-2 and A-4 without "(3)").
struct RegularLine {
    const char* Column;
    const char* FieldName;
};
constexpr RegularLine kRegularLines[] = {
    {"KindergartenElementary", "KindergartenElementary(3)"},
    {"KClassRoomADAElem", "KClassRoomADAElem"},
    {"Grades1to3Elementary", "Grades1to3Elementary(3)"},
    {"G1to3ClassRoomADAElem", "G1to3ClassRoomADAElem"},
    {"Grades4to6Elementary", "Grades4to6Elementary(3)"},
    {"G4to6ClassRoomADAElem", "G4to6ClassRoomADAElem(3)"},
    {"Grades7to8Elementary", "Grades7to8Elementary(3)"},
    {"G7to8ClassRoomADAElem", "G7to8ClassRoomADAElem(3)"},
    {"Grades9to12High", "Grades9to12High(3)"},
    {"G9to12ClassRoomADAHigh", "G9to12ClassRoomADAHigh(3)"},
};

// The allocation columns of the extended-year lines, by ten lines.
constexpr const char* kExtendedYear[] = {"ExYrSdc", "ExYrSpEd56366", "ExYrSpEd56836"};

std::string columnOf(int span) {
    return span == 4 ? "B" : "A";
}

std::string spanCaption(int line, int span) {
    return line % 2 ? kSpanCaptions[span]
                    : "Classroom-based ADA included in line A-" + std::to_string(line - 1);
}

// ---- section A against the sums of the allocation rows

struct AllocationLine {
    int Line;
    std::string Column;     // of the block grant row
    std::string Allocated;  // of the allocation rows
    std::string FieldName;
};

// In the order the rules run: span by span, its six totals (A-1, A-11, ... A-51), then their
// six classroom-based parts.
std::vector<AllocationLine> allocationLines() {
    std::vector<AllocationLine> lines;
    for (int span = 0; span < 5; ++span) {
        for (int classroom = 0; classroom < 2; ++classroom) {
            const std::string classPrefix = classroom ? "Class" : "";
            for (int kind = 0; kind < 6; ++kind) {
                const int line = kind * 10 + span * 2 + 1 + classroom;
                if (kind == 0) {
                    const RegularLine& l = kRegularLines[span * 2 + classroom];
                    lines.push_back({line, l.Column, l.Column, l.FieldName});
                } else if (kind <= 3) {
                    const std::string column =
                        classPrefix + kGridSpans[span] + std::to_string(kind + 1);
                    lines.push_back({line, column,
                                     classPrefix + "Ada" + kSpans[span] + kExtendedYear[kind - 1],
                                     column});
                } else {
                    const std::string column =
                        classPrefix + "Ada" + kSpans[span] + (kind == 4 ? "NpsLci" : "Nps");
                    lines.push_back({line, column, column, column});
                }
            }
        }
    }
    return lines;
}

// A value as an exact decimal. A Null is no ADA reported (an imported row may leave a line
// empty): it counts as 0, so that one empty column does not end the check before its other
// findings.
vb::Decimal exactly(const vb::Variant& value) {
    const Amount amount = AmountOf(value);
    return amount ? *amount : vb::Decimal();
}

void applyAllocations(RuleSetContext& ctx) {
    static const std::vector<AllocationLine> lines = allocationLines();
    ado::Recordset& row = ctx.CurrentValues();
    // The school's allocation rows of the row's own year and period, in key order.
    const auto allocation = ctx.Query(
        "SELECT * FROM AttCsBgCoeAda WHERE Fiscal_Year = ? AND Period_ID = ? AND County_ID = ? "
        "AND School_District_ID = ? AND School_ID = ? "
        "ORDER BY RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID",
        ctx.KeyValues());
    std::vector<vb::Decimal> sums(lines.size());
    if (!IsEmpty(*allocation)) {
        for (allocation->MoveFirst(); !allocation->IsEOF(); allocation->MoveNext()) {
            // A residence's own classroom findings come before the sums' findings.
            ValidateAttCsBgCoeClassroomAda(ctx, *allocation);
            for (size_t i = 0; i < lines.size(); ++i) {
                sums[i] = sums[i] + exactly(allocation->Value(lines[i].Allocated));
            }
        }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const AllocationLine& l = lines[i];
        if (exactly(row.Value(l.Column)) == sums[i]) continue;
        const int span = (l.Line - 1) % 10 / 2;
        const std::string line = "A-" + std::to_string(l.Line);
        const std::string message = "The sum of ADA allocated on line " + line +
                                    (span == 1 ? " must equal the ADA on lines " :
                                                 " must equal the ADA on line ") +
                                    line;
        ctx.Report({line, columnOf(span), kError, l.FieldName, spanCaption(l.Line, span), message},
                   KeyFields::None);
    }
}

// ---- section C: the tracks' sums against the stored P-2 and Annual rows

// One C line: the five track columns of Base (track letter in front) against the sum of
// Compared in a stored row. The grade row (0 to 9) gives field name, caption and column.
struct TrackSum {
    int Line;
    const char* Base;
    std::vector<const char*> Compared;
    const char* Lines;  // the section A lines as the message names them
};

// Rules 1 to 10 against the stored P-2 row; 11 to 30 against the P-2 row at P-2 and the Annual
// row at Annual. The messages' irregular spellings of the A lines are the screens' own.
const std::vector<TrackSum> kTrackSums = {
    {3, "KADA", {"KindergartenElementary"}, "line A-1"},
    {4, "KClassADA", {"KClassRoomADAElem"}, "line A-2"},
    {5, "G1to3ADA", {"Grades1to3Elementary"}, "line A-3"},
    {6, "G1to3ClassADA", {"G1to3ClassRoomADAElem"}, "line A-4"},
    {7, "G4to6ADA", {"Grades4to6Elementary"}, "line A-5"},
    {8, "G4to6ClassADA", {"G4to6ClassRoomADAElem"}, "line A-6"},
    {9, "G7to8ADA", {"Grades7to8Elementary"}, "line A-7"},
    {10, "G7to8ClassADA", {"G7to8ClassRoomADAElem"}, "line A-8"},
    {11, "G9to12ADA", {"Grades9to12High"}, "line A-9"},
    {12, "G9to12ClassADA", {"G9to12ClassRoomADAHigh"}, "line A-10"},
    {13, "AdaKExYrMulti", {"Kinder2", "Kinder3", "Kinder4"}, "lines A-11 + A-21 + A31"},
    {14, "ClassAdaKExYrMulti", {"ClassKinder2", "ClassKinder3", "ClassKinder4"},
     "lines A-12 + A-22 + A32"},
    {15, "Ada1to3ExYrMulti", {"G1to32", "G1to33", "G1to34"}, "lines A-13 + A-23 + A33"},
    {16, "ClassAda1to3ExYrMulti", {"ClassG1to32", "ClassG1to33", "ClassG1to34"},
     "lines A-14 + A-24 + A34"},
    {17, "Ada4to6ExYrMulti", {"G4to62", "G4to63", "G4to64"}, "lines A-15 + A-25 + A35"},
    {18, "ClassAda4to6ExYrMulti", {"ClassG4to62", "ClassG4to63", "ClassG4to64"},
     "lines A-16 + A-26 + A-36"},
    {19, "Ada7to8ExYrMulti", {"G7to82", "G7to83", "G7to84"}, "lines A-17 + A-27 + A37"},
    {20, "ClassAda7to8ExYrMulti", {"ClassG7to82", "ClassG7to83", "ClassG7to84"},
     "lines A-18 + A-28 + A38"},
    {21, "Ada9to12ExYrMulti", {"G9to122", "G9to123", "G9to124"}, "lines A-19 + A-29 + A39"},
    {22, "ClassAda9to12ExYrMulti", {"ClassG9to122", "ClassG9to123", "ClassG9to124"},
     "lines A-20 + A-30 + A40"},
    {23, "AdaKNpsLciMulti", {"AdaKNpsLci", "AdaKNps"}, "lines A41 + A51"},
    {24, "ClassAdaKNpsLciMulti", {"ClassAdaKNpsLci", "ClassAdaKNps"}, "lines A42 + A52"},
    {25, "Ada1to3NpsLciMulti", {"Ada1to3NpsLci", "Ada1to3Nps"}, "lines A43 + A53"},
    {26, "ClassAda1to3NpsLciMulti", {"ClassAda1to3NpsLci", "ClassAda1to3Nps"}, "lines A44 + A54"},
    {27, "Ada4to6NpsLciMulti", {"Ada4to6NpsLci", "Ada4to6Nps"}, "lines A45 + A55"},
    {28, "ClassAda4to6NpsLciMulti", {"ClassAda4to6NpsLci", "ClassAda4to6Nps"}, "lines A46 + A56"},
    {29, "Ada7to8NpsLciMulti", {"Ada7to8NpsLci", "Ada7to8Nps"}, "lines A47 + A57"},
    {30, "ClassAda7to8NpsLciMulti", {"ClassAda7to8NpsLci", "ClassAda7to8Nps"}, "lines A48 + A58"},
    {31, "Ada9to12NpsLciMulti", {"Ada9to12NpsLci", "Ada9to12Nps"}, "lines A49 + A59"},
    {32, "ClassAda9to12NpsLciMulti", {"ClassAda9to12NpsLci", "ClassAda9to12Nps"},
     "lines A50 + A60"},
};

constexpr const char* kGradeRowFields[] = {
    "AKADA(1)",     "AKClassADA(1)",  "AG1to3ADA(1)",  "AG1to3ClassADA(1)",  "AG4to6ADA(1)",
    "AG4to6ClassADA(1)", "AG7to8ADA(1)", "AG7to8ClassADA(1)", "AG9to12ADA(1)", "AG9to12ClassADA(1)"};
constexpr const char* kGradeRowCaptions[] = {
    "Kindergarten", "Classroom-based", "Grades 1 - 3",  "Classroom-based", "Grades 4 - 6",
    "Classroom-based", "Grades 7-8", "Classroom-based", "Grades 9 - 12", "Classroom-based"};

class TrackSumRule {
  public:
    explicit TrackSumRule(const TrackSum& sum) : sum_(sum), when_(conditionOf(sum)) {}

    void Apply(RuleSetContext& ctx, ado::Recordset& stored, const std::string& suffix) const {
        const std::vector<std::string>& columns = when_.Columns();
        std::vector<vb::Variant> values;
        values.reserve(columns.size());
        // The condition names the five track columns first.
        for (size_t i = 0; i < columns.size(); ++i)
            values.push_back((i < kTracks.size() ? ctx.CurrentValues() : stored).Value(columns[i]));
        if (when_.Evaluate(values) != Tri::True) return;
        const int gradeRow = (sum_.Line - 3) % 10;
        const std::string line = "C-" + std::to_string(sum_.Line);
        ctx.Report({line, gradeRow == 9 ? "B" : "A", kError, kGradeRowFields[gradeRow],
                    kGradeRowCaptions[gradeRow],
                    "The sum of ADA reported on line " + line +
                        " for all Tracks must equal the ADA on " + sum_.Lines},
                   KeyFields::None, suffix);
    }

  private:
    static std::string conditionOf(const TrackSum& sum) {
        std::string text;
        for (const char* track : kTracks)
            text += (text.empty() ? "" : " + ") + std::string(track) + sum.Base;
        text += " <>";
        for (size_t i = 0; i < sum.Compared.size(); ++i)
            text += std::string(i ? " + " : " ") + sum.Compared[i];
        return text;
    }

    const TrackSum& sum_;
    Condition when_;
};

bool isPeriod(const vb::Variant& period, int32_t value) {
    return vb::Variant::Eq(period, vb::Variant::Long(value)).truthy();
}

// At P-2 and Annual, when the school's P-2 row is stored: the regular lines against it, then the
// Annual lines against the P-2 row (at P-2) or the stored Annual row (at Annual). A stored Annual
// row that is missing at Annual ends the check at its first read.
void applyTrackSums(RuleSetContext& ctx, bool annual) {
    static const std::vector<TrackSumRule> rules = [] {
        std::vector<TrackSumRule> r;
        for (const TrackSum& sum : kTrackSums) r.emplace_back(sum);
        return r;
    }();
    const vb::VariantArray keys = ctx.KeyValues();
    auto stored = [&](int period) {
        return ctx.Query(
            "SELECT * FROM AttCsBgCoe WHERE Fiscal_Year = ? AND County_ID = ? AND "
            "School_District_ID = ? AND School_ID = ? AND Period_ID = ? "
            "ORDER BY Fiscal_Year, Period_ID, County_ID, School_District_ID, School_ID",
            {keys[0], keys[2], keys[3], keys[4], vb::Variant::Long(period)});
    };
    const auto secondPeriod = stored(2);
    const auto annualRow = annual ? stored(3) : nullptr;
    if (IsEmpty(*secondPeriod)) return;
    for (size_t i = 0; i < 10; ++i)
        rules[i].Apply(ctx, *secondPeriod, annual ? " reported for the second period" : "");
    for (size_t i = 10; i < rules.size(); ++i) {
        if (annual)
            rules[i].Apply(ctx, *annualRow, " reported for the annual period");
        else
            rules[i].Apply(ctx, *secondPeriod, "");
    }
}

// ---- section C: each track's own lines and days

struct TrackPair {
    int Line;
    const char* ClassBase;
    const char* TotalBase;
};
constexpr TrackPair kTrackPairs[] = {
    {4, "KClassADA", "KADA"},
    {6, "G1to3ClassADA", "G1to3ADA"},
    {8, "G4to6ClassADA", "G4to6ADA"},
    {10, "G7to8ClassADA", "G7to8ADA"},
    {12, "G9to12ClassADA", "G9to12ADA"},
    {14, "ClassAdaKExYrMulti", "AdaKExYrMulti"},
    {16, "ClassAda1to3ExYrMulti", "Ada1to3ExYrMulti"},
    {18, "ClassAda4to6ExYrMulti", "Ada4to6ExYrMulti"},
    {20, "ClassAda7to8ExYrMulti", "Ada7to8ExYrMulti"},
    {22, "ClassAda9to12ExYrMulti", "Ada9to12ExYrMulti"},
    {24, "ClassAdaKNpsLciMulti", "AdaKNpsLciMulti"},
    {26, "ClassAda1to3NpsLciMulti", "Ada1to3NpsLciMulti"},
    {28, "ClassAda4to6NpsLciMulti", "Ada4to6NpsLciMulti"},
    {30, "ClassAda7to8NpsLciMulti", "Ada7to8NpsLciMulti"},
    {32, "ClassAda9to12NpsLciMulti", "Ada9to12NpsLciMulti"},
};

RuleTable trackRules(const std::string& track) {
    std::vector<Rule> rules;
    for (const TrackPair& p : kTrackPairs) {
        const std::string line = "C-" + std::to_string(p.Line);
        const std::string total = "C-" + std::to_string(p.Line - 1);
        const std::string classColumn = track + p.ClassBase;
        rules.push_back({line, p.Line % 10 == 2 ? "B" : "A", "E",
                         classColumn + " > " + track + p.TotalBase, classColumn,
                         "Classroom-based ADA included in line " + total,
                         "Line " + line + " must be less than or equal to line " + total +
                             " (Track " + track + ")"});
    }
    return RuleTable(std::move(rules));
}

// The regular and extended-year totals: a track with any of them above 0 needs its days.
constexpr const char* kDaysAda[] = {"KADA",          "G1to3ADA",         "G4to6ADA",
                                    "G7to8ADA",      "G9to12ADA",        "AdaKExYrMulti",
                                    "Ada1to3ExYrMulti", "Ada4to6ExYrMulti", "Ada7to8ExYrMulti",
                                    "Ada9to12ExYrMulti"};

// Whether the track's days fail: it has ADA and a count of 0 or above 365 (a negative count
// passes, a Null count too).
bool trackDaysFail(ado::Recordset& row, const std::string& track) {
    bool hasAda = false;
    for (const char* base : kDaysAda) {
        const Amount ada = AmountOf(row.Value(track + base));
        if (ada && ada->sign() > 0) hasAda = true;
    }
    const Amount days = AmountOf(row.Value(track + "NumberOfSchDayMT"));
    return hasAda && days && (days->isZero() || vb::Decimal::fromInt(365) < *days);
}

constexpr const char* kSchoolDays = "Number of school days from July 1 through June 30";
constexpr const char* kSchoolDaysMessage =
    "Number of school days cannot equal zero nor exceed the number of days in a year";

void applyTracks(RuleSetContext& ctx) {
    static const std::vector<RuleTable> perTrack = [] {
        std::vector<RuleTable> tables;
        for (const char* track : kTracks) tables.push_back(trackRules(track));
        return tables;
    }();
    RuleTable::Options options;
    options.Keys = KeyFields::None;
    bool daysFail = false;
    for (size_t t = 0; t < kTracks.size(); ++t) {
        perTrack[t].Apply(ctx, options);
        if (trackDaysFail(ctx.CurrentValues(), kTracks[t])) daysFail = true;
    }
    // One finding however many tracks fail, naming none.
    if (daysFail) {
        ctx.Report({"C-2", "A", kError, "NumberOfSchDayMT", kSchoolDays,
                    std::string(kSchoolDaysMessage) +
                        " (For each individual Track if any ADA Reported at P-2 > 0), Can be "
                        "Zero if no P-2 ADA Reported"},
                   KeyFields::None);
    }
}

// ---- section A: each classroom-based line against its total

Rule classroomRule(int line, int span, const std::string& classColumn, const std::string& total,
                   const std::string& fieldName) {
    const std::string name = "A-" + std::to_string(line);
    const std::string totalLine = "A-" + std::to_string(line - 1);
    return {name,
            columnOf(span),
            "E",
            classColumn + " > " + total,
            fieldName,
            "Classroom-based ADA included in line " + totalLine,
            "Line " + name + " must be less than or equal to line " + totalLine};
}

// Lines, then by ten lines. Lines carry "(2)"
// in their field names.
std::vector<Rule> classroomLimits() {
    std::vector<Rule> rules;
    for (int span = 0; span < 5; ++span) {
        rules.push_back(classroomRule(span * 2 + 2, span, kRegularLines[span * 2 + 1].Column,
                                      kRegularLines[span * 2].Column,
                                      std::string(kRegularLines[span * 2 + 1].Column) + "(2)"));
    }
    for (const char* suffix : {"NpsLci", "Nps"}) {
        const int base = std::string(suffix) == "NpsLci" ? 40 : 50;
        for (int span = 0; span < 5; ++span) {
            const std::string classColumn = std::string("ClassAda") + kSpans[span] + suffix;
            rules.push_back(classroomRule(base + span * 2 + 2, span, classColumn,
                                          std::string("Ada") + kSpans[span] + suffix,
                                          classColumn));
        }
    }
    for (int r = 2; r <= 4; ++r) {
        for (int span = 0; span < 5; ++span) {
            const std::string total = kGridSpans[span] + std::to_string(r);
            rules.push_back(classroomRule((r - 1) * 10 + span * 2 + 2, span, "Class" + total,
                                          total, "Class" + total + "(2)"));
        }
    }
    return rules;
}

// Whether the school ceased operation: an OptionDay above 0. A missing column or a value that
// cannot be compared leaves it clear.
bool ceasedOperation(const RecordsetPtr& CurrentValues) {
    try {
        return CurrentValues &&
               vb::Variant::Gt(CurrentValues->Value("OptionDay"), vb::Variant::Long(0)).truthy();
    } catch (...) {
        return false;
    }
}

}  // namespace

RecordsetPtr ValidateATTCSBGCOE(const RecordsetPtr& CurrentValues,
                                const ParamCollectionPtr& Params) {
    const bool ceased = ceasedOperation(CurrentValues);
    // The track choice is read before the error recordset exists: without it there is none.
    if (!Params || !Params->Contains("SingleTrack")) return nullptr;
    const bool singleTrack =
        vb::Variant::Eq(Params->Item("SingleTrack"), vb::Variant(true)).truthy();
    return RunRuleSet({"ATT_CS_BG_COE"}, CurrentValues, Params, [&](RuleSetContext& ctx) {
        static const RuleTable schoolDays(
            {{"C-1", "A", "E", "NumberOfSchDayST < 1 OR NumberOfSchDayST > 365",
              "NumberOfSchDayST", kSchoolDays, kSchoolDaysMessage}});
        static const RuleTable limits(classroomLimits());
        RuleTable::Options options;
        options.Keys = KeyFields::None;

        applyAllocations(ctx);
        const vb::Variant period = ctx.CurrentValues().Value("Period_ID");
        const bool annual = isPeriod(period, 3);
        if (annual || ceased) {
            if (singleTrack) {
                schoolDays.Apply(ctx, options);
            } else {
                if (annual || isPeriod(period, 2)) applyTrackSums(ctx, annual);
                applyTracks(ctx);
            }
        }
        limits.Apply(ctx, options);
    });
}

}  // namespace validate
