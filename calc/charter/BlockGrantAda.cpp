// The block grant ADA adjustment worksheets of unified-form (ADABGUR resident, ADABGUNR
// non-resident) and elementary/high-school-form (ADAEHS) charter schools, from ATT_CS_BG_U.
//
// A school may have several entry rows of one type in a period (one per district of residence):
// lines A and B add all the rows of the worksheet's type, the school totals T and TC all rows of
// both types. At Annual the regular ADA (column 1 of a span) comes from the period-2 row of the
// same district of residence, and adds nothing where that row is missing.

#include <string>

#include "ado/Recordset.h"
#include "calc/charter/AdaLines.h"
#include "calc/charter/CharterAda.h"
#include "calc/charter/CharterColumns.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"

namespace calc {

namespace {

using namespace charter;
using vb::Variant;

constexpr int kResident = 1;
constexpr int kNonResident = 11;

// The entry stem of a result stem: "KinderADA" -> "Kinder".
std::string entryStem(const std::string& stem) {
    return stem.substr(0, stem.size() - 3);
}

bool sameResidence(ado::Recordset& a, ado::Recordset& b) {
    for (const char* column : {"RES_COUNTY_ID", "RES_SCHOOL_DISTRICT_ID"}) {
        const Variant x = a.Value(column), y = b.Value(column);
        if (x.isNull() != y.isNull()) return false;
        if (!x.isNull() && !holds(Variant::Eq(x, y))) return false;
    }
    return true;
}

// Column 1 of the span from the period-2 row of the period row's district of residence; Empty
// when there is none (it then adds nothing).
Variant regularFromSecondPeriod(ado::Recordset& row, ado::Recordset& p2,
                                const std::string& column) {
    if (hasNoRows(p2)) return Variant();
    for (p2.MoveFirst(); !p2.IsEOF(); p2.MoveNext()) {
        if (sameResidence(row, p2)) return DecOf(p2, column);
    }
    return Variant();
}

// Per span the sum over the entry rows of one type of the four reported columns (Kinder1 to
// Kinder4 ...) and of their classroom-based twins; 0 without rows.
ReportedLines spanSums(ado::Recordset& period, ado::Recordset& p2, bool annual) {
    const auto& stems = gradeSpanStems();
    ReportedLines sums{std::vector<Variant>(stems.size(), Zero()),
                       std::vector<Variant>(stems.size(), Zero())};
    if (hasNoRows(period)) return sums;
    for (period.MoveFirst(); !period.IsEOF(); period.MoveNext()) {
        for (size_t s = 0; s < stems.size(); ++s) {
            const std::string stem = entryStem(stems[s]);
            for (int classroom = 0; classroom < 2; ++classroom) {
                const std::string prefix = (classroom ? "Class" : "") + stem;
                Variant sum = Zero();
                for (int k = 1; k <= 4; ++k) {
                    const std::string column = prefix + std::to_string(k);
                    if (k == 1 && annual) {
                        const Variant regular = regularFromSecondPeriod(period, p2, column);
                        if (!regular.isEmpty()) sum = sum + regular;
                    } else {
                        sum = sum + DecOf(period, column);
                    }
                }
                auto& target = classroom ? sums.classroom[s] : sums.reported[s];
                target = target + sum;
            }
        }
    }
    return sums;
}

// One block grant worksheet: lines A and B from the rows of `ownType`, the totals with the rows
// of `otherType` (0: none) beside them.
bool blockGrantWorksheet(const std::shared_ptr<ado::Recordset>& CurrentValues, int form,
                         int ownType, int otherType) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string w = BuildWhereFyPeriodLea(rs);
        const std::string w2 = BuildWhereFyP2Lea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto entry = [&](const std::string& where, int type) {
            return db->query("SELECT * FROM ATT_CS_BG_U" + where + " and form_no = " +
                             std::to_string(form) + " and type= " + std::to_string(type) +
                             " ORDER BY RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID");
        };
        auto own = entry(w, ownType);
        auto ownP2 = entry(w2, ownType);
        std::shared_ptr<ado::Recordset> other, otherP2;
        if (otherType) {
            other = entry(w, otherType);
            otherP2 = entry(w2, otherType);
        }
        const SchoolFunding funding = readSchoolFunding(*db, rs);
        const auto columns = stemColumns(gradeSpanStems());
        return [&rs, db, own, ownP2, other, otherP2, funding, columns] {
            if (hasNoRows(*own)) {
                putNoAttendance(rs, columns);
                return;
            }
            const Variant period = rs.Value("PERIOD_ID");
            const bool annual = holds(Variant::Eq(period, Variant::Long(kAnnual)));
            const ReportedLines lines =
                putReportedLines(rs, columns, spanSums(*own, *ownP2, annual));
            Variant schoolTotal = total(lines.reported);
            Variant classroomTotal = total(lines.classroom);
            if (other) {
                const ReportedLines others = spanSums(*other, *otherP2, annual);
                schoolTotal = schoolTotal + total(others.reported);
                classroomTotal = classroomTotal + total(others.classroom);
            }
            putFundedLines(rs, columns, lines,
                           fundingFactor(schoolTotal, classroomTotal, period, funding));
        };
    });
}

}  // namespace

bool CalcADABGUR(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    return blockGrantWorksheet(CurrentValues, 45, kResident, kNonResident);
}

bool CalcADABGUNR(const std::shared_ptr<ado::Recordset>& CurrentValues,
                  const ParamCollectionPtr&) {
    return blockGrantWorksheet(CurrentValues, 45, kNonResident, kResident);
}

bool CalcADAEHS(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    return blockGrantWorksheet(CurrentValues, 43, kResident, 0);
}

}  // namespace calc
