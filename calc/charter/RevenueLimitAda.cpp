// The ADA adjustment worksheets of revenue-limit charter schools: resident (ADARLR) and
// non-resident (ADARLNR) pupils, from the school's ATT_CS_RL rows. One calculation over two input
// maps: the variants differ only in the columns lines A and B take; the school totals behind
// line E add the line A (reported) and line B (classroom-based) columns of both residences.
//
// At Annual the five grade-span stems come from the period-2 row (0, and nothing in the totals,
// without one); special education always from the row of the run's period.

#include <string>
#include <vector>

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

constexpr size_t kGradeSpans = 5;

// One residence's attendance columns per stem: reported (line A) and classroom-based (line B).
struct Residence {
    std::vector<std::string> reported;
    std::vector<std::string> classroom;
};

const Residence& residentColumns() {
    static const Residence r = {
        {"ELEM_REGSCHL_KINDER", "ELEM_REGSCHL_GRADE1TO3", "ELEM_REGSCHL_GRADE4TO6",
         "ELEM_REGSCHL_GRADE7TO8", "HIGH_REGSCHL_GRADE9TO12", "ELEM_SP_ED_SP_DAY_CLASS",
         "HIGH_SP_ED_SP_DAY_CLASS", "ELEM_SP_ED_NONPUB_56366", "HIGH_SP_ED_NONPUB_56366",
         "ELEM_SP_ED_NONPUB_56836", "HIGH_SP_ED_NONPUB_56836", "SpDayElem", "SpDayHigh",
         "ExtYrNpNSElem", "ExtYrNpNSHigh", "ExtYrNpNS1Elem", "ExtYrNpNS1High"},
        {"AdaClassEK", "AdaClassE1to3", "AdaClassE4to6", "AdaClassE7to8", "AdaClassH9to12",
         "AdaSpEdDayClassE", "AdaSpEdDayClassH", "AdaSpEdNps56366E", "AdaSpEdNps56366H",
         "AdaSpEdNps56836E", "AdaSpEdNps56836H", "ClassSpDayElem", "ClassSpDayHigh",
         "ClassExtYrNpNSElem", "ClassExtYrNpNSHigh", "ClassExtYrNpNS1Elem",
         "ClassExtYrNpNS1High"}};
    return r;
}

// The non-resident special-education inputs are the screen's special-education totals.
const Residence& nonResidentColumns() {
    static const Residence r = {
        {"NRES_ELEM_KINDER", "NRES_ELEM_GRADE1TO3", "NRES_ELEM_GRADE4TO6", "NRES_ELEM_GRADE7TO8",
         "NRES_HIGH_GRADE9TO12", "TotSpEdSDCElem", "TotSpEdSDCHigh", "TotSpEdNPNS56366Elem",
         "TotSpEdNPNS56366High", "TotSpEdNPNS56836Elem", "TotSpEdNPNS56836High", "SpDayNRElem",
         "SpDayNRHigh", "ExtYrNpNSNRElem", "ExtYrNpNSNRHigh", "ExtYrNpNS1NRElem",
         "ExtYrNpNS1NRHigh"},
        {"AdaNonResClassEK", "AdaNonResClassE1to3", "AdaNonResClassE4to6", "AdaNonResClassE7to8",
         "AdaNonResClassH9to12", "ClassTotSpEdSDCElem", "ClassTotSpEdSDCHigh",
         "ClassTotSpEdNPNS56366Elem", "ClassTotSpEdNPNS56366High", "ClassTotSpEdNPNS56836Elem",
         "ClassTotSpEdNPNS56836High", "ClassSpDayNRElem", "ClassSpDayNRHigh",
         "ClassExtYrNpNSNRElem", "ClassExtYrNpNSNRHigh", "ClassExtYrNpNS1NRElem",
         "ClassExtYrNpNS1NRHigh"}};
    return r;
}

// The attendance rows a worksheet row reads: grade spans from `spans` (null: none, each 0),
// special education from `period`.
struct Sources {
    ado::Recordset* spans;
    ado::Recordset* period;
};

// Lines A and B of one residence, as the stored values (Null kept).
ReportedLines residenceLines(const Residence& residence, const Sources& from) {
    ReportedLines lines;
    for (size_t i = 0; i < residence.reported.size(); ++i) {
        ado::Recordset* row = i < kGradeSpans ? from.spans : from.period;
        lines.reported.push_back(row ? DecOf(*row, residence.reported[i]) : Zero());
        lines.classroom.push_back(row ? DecOf(*row, residence.classroom[i]) : Zero());
    }
    return lines;
}

// The school total of one kind: non-resident grade spans, non-resident special education,
// resident grade spans, resident special education, in this order; grade spans without a source
// are not added.
Variant schoolTotal(const std::vector<Variant>& nonResident, const std::vector<Variant>& resident,
                    bool withSpans) {
    std::vector<Variant> terms;
    for (const auto* lines : {&nonResident, &resident}) {
        for (size_t i = withSpans ? 0 : kGradeSpans; i < lines->size(); ++i)
            terms.push_back((*lines)[i]);
    }
    return total(terms);
}

bool revenueLimitWorksheet(const std::shared_ptr<ado::Recordset>& CurrentValues,
                           bool resident) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string w2 = BuildWhereFyP2Lea(rs);
        const std::string w = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto period = db->query("SELECT * FROM ATT_CS_RL" + w);
        auto p2 = db->query("SELECT * FROM ATT_CS_RL" + w2);
        const SchoolFunding funding = readSchoolFunding(*db, rs);
        const auto columns = stemColumns(revenueLimitStems());
        return [&rs, db, period, p2, funding, columns, resident] {
            if (hasNoRows(*period)) {
                putNoAttendance(rs, columns);
                return;
            }
            const Variant periodId = rs.Value("PERIOD_ID");
            const bool annual = holds(Variant::Eq(periodId, Variant::Long(kAnnual)));
            ado::Recordset* spans = annual ? (hasNoRows(*p2) ? nullptr : p2.get()) : period.get();
            const Sources from{spans, period.get()};
            const ReportedLines own = residenceLines(resident ? residentColumns()
                                                              : nonResidentColumns(), from);
            const ReportedLines other = residenceLines(resident ? nonResidentColumns()
                                                                : residentColumns(), from);
            const ReportedLines& nonRes = resident ? other : own;
            const ReportedLines& res = resident ? own : other;
            const bool withSpans = spans != nullptr;
            const Variant reported = schoolTotal(nonRes.reported, res.reported, withSpans);
            const Variant classroom = schoolTotal(nonRes.classroom, res.classroom, withSpans);
            const ReportedLines lines = putReportedLines(rs, columns, own);
            putFundedLines(rs, columns, lines,
                           fundingFactor(reported, classroom, periodId, funding));
        };
    });
}

}  // namespace

bool CalcADARLR(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    return revenueLimitWorksheet(CurrentValues, true);
}

bool CalcADARLNR(const std::shared_ptr<ado::Recordset>& CurrentValues,
                 const ParamCollectionPtr&) {
    return revenueLimitWorksheet(CurrentValues, false);
}

}  // namespace calc
