// ADA by track (ADATrackEHS, -BGU, -BGCOE, -RL): lines A to G per grade span and track A to E
// through the one line engine, from the school's days-of-operation entry row of the period.
//
// Line A adds a track's reported ADA of the span (P-2, extended year, NPS/LCI), line B their
// classroom-based parts; the factor E is the school's, from all 25 columns, with the SBE factor
// unrounded. A revenue-limit record keeps each track as K-12 figures by residence: its six figures
// (regular, NPS/LCI, extended year, of residents and non-residents) make the track's kindergarten
// column of line A, their classroom-based twins that of line B, and the other spans are 0.
// A unified school's track ADA stands in its record-type-2 row; where that row holds none, the
// screen has written it into the resident and non-resident rows, which are added.

#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "calc/charter/AdaLines.h"
#include "calc/charter/BlockGrant.h"
#include "calc/charter/CharterColumns.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"

namespace calc {

namespace {

using namespace charter;
using vb::Variant;

// Per grade span the entry base names of a track's reported figures and of their classroom-based
// parts (the track letter goes in front).
struct SpanSources {
    std::array<const char*, 3> reported, classroom;
};
const std::array<SpanSources, 5> kSpanSources = {{
    {{"KADA", "AdaKExYrMulti", "AdaKNpsLciMulti"},
     {"KClassAda", "ClassAdaKExYrMulti", "ClassAdaKNpsLciMulti"}},
    {{"G1to3ADA", "Ada1to3ExYrMulti", "Ada1to3NpsLciMulti"},
     {"G1to3ClassADA", "ClassAda1to3ExYrMulti", "ClassAda1to3NpsLciMulti"}},
    {{"G4to6ADA", "Ada4to6ExYrMulti", "Ada4to6NpsLciMulti"},
     {"G4to6ClassADA", "ClassAda4to6ExYrMulti", "ClassAda4to6NpsLciMulti"}},
    {{"G7to8ADA", "Ada7to8ExYrMulti", "Ada7to8NpsLciMulti"},
     {"G7to8ClassADA", "ClassAda7to8ExYrMulti", "ClassAda7to8NpsLciMulti"}},
    {{"G9to12ADA", "Ada9to12ExYrMulti", "Ada9to12NpsLciMulti"},
     {"G9to12ClassADA", "ClassAda9to12ExYrMulti", "ClassAda9to12NpsLciMulti"}},
}};
// The revenue-limit track figures that make line A (and, with "Class" after the letter, B).
constexpr std::array<const char*, 6> kRevenueLimitFigures = {
    "AdaKto12Res", "AdaNpsRes", "AdaExYrRes", "AdaKto12NRes", "AdaNpsNRes", "AdaExYrNRes"};

// The stems of the 25 columns of a line: the spans of track A, then of tracks B to E.
std::vector<std::string> trackStems() {
    std::vector<std::string> stems;
    for (const char* suffix : kTrackSuffixes)
        for (const auto& span : gradeSpanStems()) stems.push_back(span + suffix);
    return stems;
}

// The school's source row: the first row of the query, or all its rows added (a unified
// school's resident and non-resident rows); no rows: no source row.
struct SourceRows {
    std::shared_ptr<ado::Recordset> rows;
    bool addAll = false;
    bool empty() const { return hasNoRows(*rows); }
};

Variant sourceValue(const SourceRows& source, const std::string& column) {
    if (!source.addAll) return DecOf(*source.rows, column);
    Variant sum = Zero();
    for (source.rows->MoveFirst(); !source.rows->IsEOF(); source.rows->MoveNext())
        sum = sum + DecOf(*source.rows, column);
    return sum;
}

bool holdsTrackAda(ado::Recordset& row) {
    for (const auto& span : kSpanSources)
        for (const auto* names : {&span.reported, &span.classroom})
            for (const char* base : *names)
                for (const char* letter : kTrackLetters) {
                    const Variant v = DecOf(row, std::string(letter) + base);
                    if (!v.isNull() && !IsZero(v)) return true;
                }
    return false;
}

SourceRows sourceRows(WorksheetConnection& db, ado::Recordset& rs, size_t variant) {
    const std::string where = BuildWhereFyPeriodLea(rs);
    auto firstOf = [&](const std::string& select) { return SourceRows{db.query(select)}; };
    switch (variant) {
        case kEhs:
            return firstOf("SELECT * FROM ATT_CS_BG_U" + where + " and form_no = " +
                           std::to_string(kEhsForm) + " and type= " +
                           std::to_string(kResidentType));
        case kBgu: {
            const std::string form = " and form_no = " + std::to_string(kBguForm);
            SourceRows own = firstOf("SELECT * FROM ATT_CS_BG_U" + where + form + " and type= " +
                                     std::to_string(kDaysRowType));
            if (!own.empty() && holdsTrackAda(*own.rows)) return own;
            SourceRows byResidence{
                db.query("SELECT * FROM ATT_CS_BG_U" + where + form + " and type IN (" +
                         std::to_string(kResidentType) + ", " +
                         std::to_string(kNonResidentType) + ") ORDER BY type"),
                true};
            return byResidence.empty() ? own : byResidence;
        }
        case kBgcoe:
            return firstOf("SELECT * FROM AttCsBgCoe" + where);
        default:
            return firstOf("SELECT * FROM Att_Cs_Rl" + where);
    }
}

ReportedLines trackLines(const SourceRows& rows, size_t variant) {
    ReportedLines lines;
    for (const char* letter : kTrackLetters) {
        for (size_t s = 0; s < kSpanSources.size(); ++s) {
            Variant reported = Zero(), classroom = Zero();
            if (variant != kRl) {
                for (const char* base : kSpanSources[s].reported)
                    reported = reported + sourceValue(rows, std::string(letter) + base);
                for (const char* base : kSpanSources[s].classroom)
                    classroom = classroom + sourceValue(rows, std::string(letter) + base);
            } else if (s == 0) {
                for (const char* figure : kRevenueLimitFigures) {
                    reported = reported + sourceValue(rows, std::string(letter) + figure);
                    classroom =
                        classroom + sourceValue(rows, std::string(letter) + "Class" + figure);
                }
            }
            lines.reported.push_back(reported);
            lines.classroom.push_back(classroom);
        }
    }
    return lines;
}

}  // namespace

bool CalcADATRACK(const std::shared_ptr<ado::Recordset>& CurrentValues,
                  const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        const size_t variant = variantFromSource(
            rs, {"ADATrackEHS", "ADATrackBGU", "ADATrackBGCOE", "ADATrackRL"});
        const SourceRows source = sourceRows(*db, rs, variant);
        SchoolFunding funding = readSchoolFunding(*db, rs);
        funding.roundFactor = false;
        const auto columns = stemColumns(trackStems());
        return [&rs, db, source, variant, funding, columns] {
            if (source.empty()) {
                putNoAttendance(rs, columns);
                return;
            }
            const ReportedLines lines =
                putReportedLines(rs, columns, trackLines(source, variant));
            putFundedLines(rs, columns, lines,
                           fundingFactor(total(lines.reported), total(lines.classroom),
                                         rs.Value("PERIOD_ID"), funding));
        };
    });
}

}  // namespace calc
