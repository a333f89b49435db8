// The revenue of a new necessary small continuation high school (BRLSDNSCHS): the foundation
// program amount of its teachers and ADA (the table below) less what its ADA earns at the
// foundation factor, raised by the cumulative cost of living, plus the district's prior-year
// add-ons and the current-year increase on its second-period continuation ADA. No value is
// rounded.

#include <iterator>
#include <optional>
#include <string>

#include "ado/Recordset.h"
#include "calc/district/Revenue.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"

namespace calc {

namespace {

using vb::Variant;

// The foundation program by certificated teachers 1 to 15: ADA band (both bounds included) and
// amount. The first three rows share one band.
struct Foundation {
    const char* lower;
    const char* upper;
    const char* amount;
};
constexpr Foundation kFoundation[] = {
    {"1", "19.49", "22240"},       {"1", "19.49", "44480"},       {"1", "19.49", "112020"},
    {"19.5", "38.49", "134260"},   {"38.5", "57.49", "156500"},   {"57.5", "71.49", "178740"},
    {"71.5", "86.49", "200980"},   {"86.5", "100.49", "223220"},  {"100.5", "114.49", "245460"},
    {"114.5", "129.49", "267700"}, {"129.5", "143.49", "289940"}, {"143.5", "171.49", "312180"},
    {"171.5", "210.49", "334420"}, {"210.5", "248.49", "356660"}, {"248.5", "286.49", "378900"},
};

bool inBand(const Variant& ada, const Foundation& row) {
    return holds(Variant::Ge(ada, DecimalOf(row.lower))) &&
           holds(Variant::Le(ada, DecimalOf(row.upper)));
}

// The lesser of the teachers' amount and the ADA's, where the teachers' row does not cover the
// ADA; an ADA below the fourth row's band or outside every band earns nothing.
Variant foundationAmount(const Variant& ada, const Variant& teachers) {
    std::optional<size_t> teacherRow;
    for (size_t i = 0; i < std::size(kFoundation); ++i)
        if (holds(Variant::Eq(teachers, Variant::Long(static_cast<int32_t>(i + 1)))))
            teacherRow = i;
    if (teacherRow && inBand(ada, kFoundation[*teacherRow]))
        return DecimalOf(kFoundation[*teacherRow].amount);
    for (size_t i = 3; i < std::size(kFoundation); ++i) {
        if (!inBand(ada, kFoundation[i])) continue;
        const Variant adaAmount = DecimalOf(kFoundation[i].amount);
        if (!teacherRow) return adaAmount;
        return LesserOf(DecimalOf(kFoundation[*teacherRow].amount), adaAmount);
    }
    return Zero();
}

struct Inputs {
    ado::Recordset& param;
    ado::Recordset& entry;
    ado::Recordset& preload;
};

void calculateRow(ado::Recordset& rs, Inputs& in) {
    Variant ada = Zero();
    Variant teachers = Zero();
    if (in.entry.IsEOF()) {
        rs.setValue("DateApp", Variant(WorksheetToday()));
        ada = Put(rs, "ADAContHighSchl", Zero());
        teachers = Put(rs, "FTECertified", Zero());
    } else {
        rs.setValue("DateApp", NullToZero(in.entry.Fields().Item("DATERAPPROVED")));
        ada = Put(rs, "ADAContHighSchl", DecOf(in.entry, "HIGH_ADA"));
        teachers = Put(rs, "FTECertified", DecOf(in.entry, "NumberOfTeacher"));
    }
    const Variant program = Put(rs, "ContFoundPgmAmt", foundationAmount(ada, teachers));
    const Variant factor = Put(rs, "FoundFactor", DecOf(in.param, "FoundFactor"));
    const Variant earned = Put(rs, "ContFound", ada * factor);
    Variant newFoundation = Put(rs, "NewContFound", program - earned);
    if (holds(Variant::Lt(newFoundation, Zero()))) newFoundation = Put(rs, "NewContFound", Zero());
    const Variant cola = Put(rs, "CumCOLA", DecOf(in.param, "CumCOLA"));
    const Variant revenue = Put(rs, "TotNSCHSRev", newFoundation * cola);
    const Variant addOns = Put(rs, "PriorYearAddOns", DecOf(in.preload, "PriorYearAddOns"));
    const Variant continuationAda = Put(rs, "P2ContADA", DecOf(in.preload, "P2ContADA"));
    const Variant perAda = Put(rs, "PriorYearAddOn", DecOf(in.param, "PriorYearAddOn"));
    const Variant increase = Put(rs, "CurrentYearIncrease", continuationAda * perAda);
    Put(rs, "NSCHSRev", revenue + addOns + increase);
}

}  // namespace

bool CalcBRLSDNSCHS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string leaPeriod = BuildWhereFyPeriodLea(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto param = db->query(ParamOfYear(rs));
        auto entry = db->query("SELECT * FROM BRL_SD_NSCHS_ADA" + leaPeriod);
        auto preload = db->query(PreloadOfLea(rs, 3));
        return [&rs, db, param, entry, preload] {
            Inputs in{*param, *entry, *preload};
            calculateRow(rs, in);
        };
    });
}

}  // namespace calc
