// The necessary small school allowances (BRLSDNSHS): for a high school (Type 1) or an elementary
// school (Type 2) the allowance of the current and of the prior year, from the school's ADA and
// its full-time-equivalent certificated teachers in the fixed allowance tables below, plus an
// add-on per ADA at the district's rate from its revenue-limit calculation.

#include <iterator>
#include <optional>
#include <string>

#include "ado/Recordset.h"
#include "calc/district/Revenue.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// The school whose elementary bands for one and two teachers are narrower than everyone's.
constexpr int32_t kNarrowBandSchool = 6008759;

// The lowest band's lower limit: "a >= limit" or "a > limit".
struct Lowest {
    const char* limit;
    bool inclusive;
};

// An allowance table row: an ADA band (an empty upper limit: no limit) and the amount.
struct Band {
    const char* lower;
    const char* upper;
    const char* amount;
};

// High school allowance table, by teacher count 0 to 15. Rows 0 to 3 share the lowest band,
// whose lower limit depends on the use (see kHighLowest).
constexpr Band kHighTable[] = {
    {nullptr, "19.49", "88460"},    {nullptr, "19.49", "88460"},    {nullptr, "19.49", "88460"},
    {nullptr, "19.49", "393180"},   {"19.5", "38.49", "481640"},    {"38.5", "57.49", "570100"},
    {"57.5", "71.49", "658560"},    {"71.5", "86.49", "747020"},    {"86.5", "100.49", "835480"},
    {"100.5", "114.49", "923940"},  {"114.5", "129.49", "1012400"}, {"129.5", "143.49", "1100860"},
    {"143.5", "171.49", "1189320"}, {"171.5", "210.49", "1277780"}, {"210.5", "248.49", "1366240"},
    {"248.5", nullptr, "1454700"},
};
constexpr const char* kHighTopAmount = "1454700";
constexpr const char* kHighPerTeacher = "88460";  // up to two teachers: this amount per teacher

// Elementary allowance table, by teacher count 1 to 4 (4: every count above 3 too); 0 teachers
// get nothing. The 1-teacher band's lower limit depends on the use, and school 6008759 has its
// own upper limits for 1 and 2 teachers.
struct ElementaryRow {
    const char* lower;
    const char* upper;
    const char* narrowLower;
    const char* narrowUpper;
    const char* amount;
};
constexpr ElementaryRow kElementaryTable[] = {
    {nullptr, "24.49", nullptr, "20.49", "108975"},
    {"24.5", "48.49", "20.5", "48.49", "217950"},
    {"48.5", "72.49", "48.5", "72.49", "326925"},
    {"72.5", "96.49", "72.5", "96.49", "326925"},
};
constexpr const char* kElementaryTopAmount = "326925";

enum class Year { Current, Prior };

bool inBand(const Variant& a, const Lowest& lowest, const char* lower, const char* upper) {
    const bool aboveLower = lower
                                ? holds(Variant::Ge(a, DecimalOf(lower)))
                                : holds(lowest.inclusive ? Variant::Ge(a, DecimalOf(lowest.limit))
                                                         : Variant::Gt(a, DecimalOf(lowest.limit)));
    return aboveLower && (!upper || holds(Variant::Le(a, DecimalOf(upper))));
}

// A teacher count that is a row of a table of `rows` rows from 0: its index.
std::optional<int> teacherRow(const Variant& t, int rows) {
    for (int i = 0; i < rows; ++i)
        if (holds(Variant::Eq(t, Variant::Long(i)))) return i;
    return std::nullopt;
}

// The high school allowance of ADA a with t teachers.
Variant highAllowance(const Variant& a, const Variant& t) {
    constexpr Lowest direct{"0", true};  // the direct lookup, either year
    constexpr Lowest byAda{"0", false};  // the ADA amount, either year
    constexpr int rows = static_cast<int>(std::size(kHighTable));
    const std::optional<int> row = teacherRow(t, rows);
    Variant result = Zero();
    if (row && inBand(a, direct, kHighTable[*row].lower, kHighTable[*row].upper))
        result = DecimalOf(kHighTable[*row].amount);
    if (holds(Variant::Eq(result, Zero()))) {
        const Variant teacherAmount = DecimalOf(row ? kHighTable[*row].amount : kHighTopAmount);
        Variant adaAmount = Zero();
        if (inBand(a, byAda, nullptr, kHighTable[0].upper)) {
            adaAmount = holds(Variant::Le(t, Variant::Long(2))) ? DecimalOf(kHighPerTeacher) * t
                                                                : DecimalOf(kHighTable[3].amount);
        } else {
            for (int i = 4; i < rows; ++i)
                if (inBand(a, byAda, kHighTable[i].lower, kHighTable[i].upper))
                    adaAmount = DecimalOf(kHighTable[i].amount);
        }
        result = holds(Variant::Lt(teacherAmount, adaAmount)) &&
                         !holds(Variant::Eq(teacherAmount, Zero()))
                     ? teacherAmount
                     : adaAmount;
    }
    if (holds(Variant::Le(t, Variant::Long(2)))) result = DecimalOf(kHighPerTeacher) * t;
    return result;
}

// The elementary allowance of ADA a with t teachers, in the school's bands.
Variant elementaryAllowance(const Variant& a, const Variant& t, Year year, bool narrow) {
    // The 1-teacher band's lower limit: direct lookup and ADA amount.
    const Lowest direct = year == Year::Prior ? Lowest{"1", true}
                          : narrow            ? Lowest{"0", false}
                                              : Lowest{"1", true};
    const Lowest byAda = year == Year::Prior ? Lowest{"1", true} : Lowest{"0", false};
    auto band = [&](int i, const Lowest& lowest, bool open) {
        const ElementaryRow& r = kElementaryTable[i];
        return inBand(a, lowest, narrow ? r.narrowLower : r.lower,
                      open ? nullptr : (narrow ? r.narrowUpper : r.upper));
    };
    const std::optional<int> counted = teacherRow(t, 4);  // 0 to 3 teachers
    Variant result = Zero();
    if (counted && *counted > 0) {
        if (band(*counted - 1, direct, false))
            result = DecimalOf(kElementaryTable[*counted - 1].amount);
    } else if (!counted && !t.isNull()) {
        if (band(3, direct, false)) result = DecimalOf(kElementaryTable[3].amount);
    }
    if (!holds(Variant::Eq(result, Zero()))) return result;

    const Variant teacherAmount =
        counted ? (*counted == 0 ? Zero() : DecimalOf(kElementaryTable[*counted - 1].amount))
                : DecimalOf(kElementaryTopAmount);
    Variant adaAmount = Zero();
    for (int i = 0; i < 3; ++i)
        if (band(i, byAda, false)) adaAmount = DecimalOf(kElementaryTable[i].amount);
    if (band(3, byAda, true)) adaAmount = DecimalOf(kElementaryTopAmount);
    const bool teacherBelow = holds(Variant::Lt(teacherAmount, adaAmount));
    if (year == Year::Current) return teacherBelow ? teacherAmount : adaAmount;
    return teacherBelow && !holds(Variant::Eq(teacherAmount, Zero())) ? teacherAmount : adaAmount;
}

struct Inputs {
    ado::Recordset& entry;
    ado::Recordset& preload;
    ado::Recordset& revCalc;
    bool elementary;  // Type 2; every other Type is a high school
    WorksheetConnection& db;
};

// A Type 2 school that the directory lists to be calculated with the high school table.
bool calculatedAsHighSchool(ado::Recordset& rs, WorksheetConnection& db) {
    return db
        .lookUp("SELECT CalculateAsHighSchoolList FROM  qvn_leas where school_district_id = " +
                    KeyText(rs.Value("school_district_id")) +
                    " and stat_type = 'OPEN'  and lea_type = 4 and charter_id = 'N' and "
                    "CalculateAsHighSchoolList = -1  and school_id = " +
                    KeyText(rs.Value("school_id")) +
                    " and fiscal_year = " + KeyText(rs.Value("fiscal_year")),
                [](ado::Recordset& r) { return Variant(!r.IsEOF()); })
        .asBoolean();
}

// An allowance from an ADA and a teacher count. An empty ADA or count lies in no band and is
// no teacher count of the tables: no allowance.
Variant allowance(bool highTable, const Variant& a, const Variant& t, Year year, bool narrow) {
    if (a.isNull() || t.isNull()) return Zero();
    return highTable ? highAllowance(a, t) : elementaryAllowance(a, t, year, narrow);
}

void calculateRow(ado::Recordset& rs, Inputs& in) {
    const bool preload = !in.preload.IsEOF();
    const bool entry = !in.entry.IsEOF();
    const Variant pyAda =
        Put(rs, "PYAnnSsHADA",
            preload ? DecOf(in.preload, in.elementary ? "PYAnnSsADA" : "PYAnnSsHADA") : Zero());
    const Variant pyTeachers =
        Put(rs, "PYAnnCerTechH",
            preload ? DecOf(in.preload, in.elementary ? "PYAnnCerTech" : "PYAnnCerTechH") : Zero());
    const Variant ada =
        Put(rs, "SsADA",
            entry ? DecOf(in.entry, in.elementary ? "ELEM_ADA_GRADEK8" : "HIGH_ADA_GRADE9TO12")
                  : Zero());
    const Variant teachers =
        Put(rs, "SsCerTeach", entry ? DecOf(in.entry, "NumberOfTeacher") : Zero());

    const bool highTable = !in.elementary || calculatedAsHighSchool(rs, in.db);
    const bool narrow = holds(Variant::Eq(rs.Value("SCHOOL_ID"), Variant::Long(kNarrowBandSchool)));
    const Variant current =
        Put(rs, "SsAllow", allowance(highTable, ada, teachers, Year::Current, narrow));
    const Variant prior =
        Put(rs, "SsAllow1", allowance(highTable, pyAda, pyTeachers, Year::Prior, narrow));

    const Variant rate = Put(rs, "AddOnProration", FirstOr(in.revCalc, "TotRedADANSS", Zero()));
    const Variant rate1 = Put(rs, "AddOnProration1", rate);
    Variant addOn = Put(rs, "SsAlloAddOn", ada * rate);
    if (holds(Variant::Eq(current, Zero()))) addOn = Put(rs, "SsAlloAddOn", Zero());
    Variant pyAddOn = pyAda * rate1;
    if (!in.elementary) pyAddOn = RoundValue(pyAddOn, 0);
    pyAddOn = Put(rs, "SsAlloAddOn1", pyAddOn);
    if (holds(Variant::Eq(prior, Zero()))) pyAddOn = Put(rs, "SsAlloAddOn1", Zero());
    Put(rs, "SsHighAllow", current + addOn);
    Put(rs, "SsHighAllow1", prior + pyAddOn);
}

}  // namespace

bool CalcBRLSDNSHS(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const bool elementary = holds(Variant::Eq(rs.Value("Type"), Variant::Long(2)));
        auto db = std::make_shared<WorksheetConnection>();
        auto migrantRow = db->query("select * from qvn_leas where school_district_id = " +
                                    KeyText(rs.Value("school_district_id")) +
                                    " and stat_type = 'OPEN' and lea_type = 3 and "
                                    "migrantpopulation = -1 and fiscal_year = " +
                                    KeyText(rs.Value("fiscal_year")));
        const bool annual = holds(Variant::Eq(rs.Value("PERIOD_ID"), Variant::Long(3)));
        const bool migrant = annual && !migrantRow->IsEOF();
        db->close(migrantRow);
        // At the Annual period a district without a migrant population is calculated from the
        // schools' second-period rows.
        auto entry =
            db->query(std::string(elementary ? "SELECT * FROM BRL_SD_NSES_ADA"
                                             : "SELECT * FROM BRL_SD_NSHS_ADA") +
                      (annual && !migrant ? BuildWhereFyP2Lea(rs) : BuildWhereFyPeriodLea(rs)));
        auto preload = db->query(PreloadOfLea(rs, 4));
        auto revCalc = db->query("select * from revcalc " + BuildWhereFyPeriodDistrict(rs));
        return [&rs, db, entry, preload, revCalc, elementary] {
            Inputs in{*entry, *preload, *revCalc, elementary, *db};
            calculateRow(rs, in);
        };
    });
}

}  // namespace calc
