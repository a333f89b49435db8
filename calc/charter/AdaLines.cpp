// The funded-ADA line engine (AdaLines.h) and the look-ups its members share.

#include "calc/charter/AdaLines.h"

#include "ado/Recordset.h"
#include "calc/charter/CharterColumns.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Rounding.h"

namespace calc::charter {

using vb::RoundValue;
using vb::Variant;

namespace {

// Position in this string is the index into LineColumns::line: 0 is A and 6 is G. The functions
// below address columns by that index, so the order must not change.
constexpr const char* kLetters = "ABCDEFG";

// The columns added in SQL, Null if any is Null. Grouped as a balanced tree: the SQL layer turns
// each "+" into a function call, and a chain of 44 nests too deep for SQLite's parser.
std::string sumList(const std::vector<std::string>& columns, size_t first, size_t count) {
    // The count must be at least 1, since zero halves to zero and the recursion would never end.
    // Five columns give ((c0 + c1) + (c2 + (c3 + c4))), and 44 nest only six deep.
    if (count == 1) return columns[first];
    const size_t half = count / 2;
    return "(" + sumList(columns, first, half) + " + " +
           sumList(columns, first + half, count - half) + ")";
}
std::string sumList(const std::vector<std::string>& columns) {
    return sumList(columns, 0, columns.size());
}

}  // namespace

Variant fullFundingShare() {
    return DecimalOf("0.8");
}

// Approval rests on whether the first query finds a row at all, not on a value read from it. The
// flag roundFactor is not set here, so it keeps its default until the caller changes it.
SchoolFunding readSchoolFunding(WorksheetConnection& db, ado::Recordset& rs) {
    SchoolFunding funding;
    auto approval = db.query(
        "SELECT SBEApproved FROM QVN_Leas WHERE SBEApproved= -1 and Fiscal_Year=" +
        KeyText(rs.Value("FISCAL_YEAR")) + " AND County_ID=" + KeyText(rs.Value("COUNTY_ID")) +
        " AND Charter_ID='Y' AND Stat_Type='OPEN' AND School_ID=" +
        KeyText(rs.Value("SCHOOL_ID")));
    funding.approved = !approval->IsEOF();
    db.close(approval);
    auto preload = db.query(PreloadOfLea(rs, 4, " AND ROP=0"));
    const Variant factor = FirstOr(*preload, "SBEFact", Zero());
    // A Null factor counts as zero, so an approved school with none gets a share of zero in
    // fundingFactor.
    funding.sbeFact = factor.isNull() ? Zero() : factor;
    return funding;
}

// The cases are tried in order and the first that fits decides. With a total of 100, a classroom
// total of 80 reaches the share exactly and gives 1. With 79, an approved school with sbeFact 70
// gets 0.7; one not approved gets 1 in the first period and 0 in any other.
Variant fundingFactor(const Variant& total, const Variant& classroomTotal, const Variant& period,
                      const SchoolFunding& funding) {
    // Must come before the division below.
    if (!holds(Variant::Ne(total, Zero()))) return Zero();
    if (holds(Variant::Ge(classroomTotal / total, fullFundingShare()))) return Dec(Variant::Long(1));
    if (funding.approved) {
        // sbeFact is a percentage: 66.666 becomes 0.66666, or 0.67 when roundFactor is set.
        const Variant share = funding.sbeFact / Dec(Variant::Long(100));
        return funding.roundFactor ? Dec(RoundValue(share, 2)) : share;
    }
    if (holds(Variant::Eq(period, Variant::Long(kFirstPeriod)))) return Dec(Variant::Long(1));
    return Zero();
}

// A stem X yields the names AX to GX, in the order of the stems given.
std::vector<LineColumns> stemColumns(const std::vector<std::string>& stems) {
    std::vector<LineColumns> columns;
    for (const auto& stem : stems) {
        LineColumns c;
        for (int i = 0; i < 7; ++i) c.line[i] = std::string(1, kLetters[i]) + stem;
        columns.push_back(std::move(c));
    }
    return columns;
}

// Returns what Put hands back, not the values passed in, so later steps can work from the result.
// Both lists in values need an entry for each of the columns.
ReportedLines putReportedLines(ado::Recordset& rs, const std::vector<LineColumns>& columns,
                               const ReportedLines& values) {
    ReportedLines stored;
    for (size_t i = 0; i < columns.size(); ++i)
        stored.reported.push_back(Put(rs, columns[i].line[0], values.reported[i]));
    for (size_t i = 0; i < columns.size(); ++i)
        stored.classroom.push_back(Put(rs, columns[i].line[1], values.classroom[i]));
    return stored;
}

ReportedLines readReportedLines(ado::Recordset& rs, const std::vector<LineColumns>& columns) {
    ReportedLines lines;
    for (const auto& c : columns) {
        lines.reported.push_back(DecOf(rs, c.line[0]));
        lines.classroom.push_back(DecOf(rs, c.line[1]));
    }
    return lines;
}

// Columns C to G follow from A and B. Reported 100, classroom 70 and factor 0.5 give C 30, D 0.7,
// E 0.5, F 15 and G 85. F and G are worked out from what Put returned for the earlier columns.
void putFundedLines(ado::Recordset& rs, const std::vector<LineColumns>& columns,
                    const ReportedLines& lines, const Variant& factor) {
    const size_t n = columns.size();
    std::vector<Variant> c(n), e(n), f(n);
    for (size_t i = 0; i < n; ++i)
        c[i] = Put(rs, columns[i].line[2], lines.reported[i] - lines.classroom[i]);
    for (size_t i = 0; i < n; ++i) {
        // A reported figure of zero or less gets a ratio of zero, which also avoids dividing by
        // zero.
        const bool divides = holds(Variant::Gt(lines.reported[i], Zero()));
        Put(rs, columns[i].line[3], divides ? lines.classroom[i] / lines.reported[i] : Zero());
    }
    for (size_t i = 0; i < n; ++i) e[i] = Put(rs, columns[i].line[4], factor);
    for (size_t i = 0; i < n; ++i) f[i] = Put(rs, columns[i].line[5], RoundValue(c[i] * e[i], 2));
    // Adds the already rounded F, so G agrees with the F beside it.
    for (size_t i = 0; i < n; ++i) Put(rs, columns[i].line[6], lines.classroom[i] + f[i]);
}

// Writes only the G column of each line; A to F keep what they held.
void putNoAttendance(ado::Recordset& rs, const std::vector<LineColumns>& columns) {
    for (const auto& c : columns) Put(rs, c.line[6], Zero());
}

Variant total(const std::vector<Variant>& values) {
    Variant sum = Zero();
    for (const auto& v : values) sum = sum + v;
    return sum;
}

SchoolTotals countyOfficeSchoolTotals(WorksheetConnection& db, ado::Recordset& rs,
                                      bool periodCondition) {
    const std::string where = " WHERE Fiscal_Year=" + KeyText(rs.Value("FISCAL_YEAR")) +
                              " AND County_ID=" + KeyText(rs.Value("COUNTY_ID")) +
                              "  AND School_ID=" + KeyText(rs.Value("SCHOOL_ID")) +
                              (periodCondition
                                   ? " and period_id = " + KeyText(rs.Value("PERIOD_ID"))
                                   : std::string());
    SchoolTotals totals{Zero(), Zero()};
    for (const SchoolAdaTable& table : schoolAdaTables()) {
        const auto reported = periodCondition ? table.periodReported : table.yearReported;
        const auto classroom = periodCondition ? table.periodClassroom : table.yearClassroom;
        std::string select;
        // A row with a Null in any column of a group adds nothing to that group's sum, because
        // SQL's sum skips Null.
        for (const auto& group : reported)
            select += (select.empty() ? "sum(" : ", sum(") + sumList(group) + ")";
        for (const auto& group : classroom) select += ", sum(" + sumList(group) + ")";
        auto sums = db.query("SELECT " + select + " FROM " + table.name + where);
        // One index runs through both loops, so they must read in the order the select list was
        // built: reported groups first, then classroom.
        int index = 0;
        for (size_t i = 0; i < reported.size(); ++i)
            totals.reported = totals.reported + ZeroIfMissing(*sums, index++);
        for (size_t i = 0; i < classroom.size(); ++i)
            totals.classroom = totals.classroom + ZeroIfMissing(*sums, index++);
        db.close(sums);
    }
    return totals;
}

}  // namespace calc::charter
