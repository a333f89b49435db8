// The revenue-limit ADA of a district (BRLSDRLADA): the prior-year regular ADA with the imported
// corrections, the regular ADA of the period from the attendance and supplemental attendance
// reports less the ADA of necessary small schools, paid on the greater of the two; the county
// office, nonpublic school and community day school lines; the ADA of the charter schools in the
// district (revenue-limit and block-grant, with a second district's for four districts, and the
// county office charters allocated to it). No value is rounded.

#include <iterator>
#include <string>

#include "ado/Recordset.h"
#include "calc/district/Revenue.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"

namespace calc {

namespace {

using vb::Variant;

// Districts that count the charter ADA of a second district of their county with their own.
struct SecondDistrict {
    int32_t district;
    const char* condition;
};
constexpr SecondDistrict kSecondDistricts[] = {
    {61259, " and school_district_id = 75622"},
    {73742, " and school_district_id = 75630"},
    {64634, " and school_district_id = 75671"},
    {68478, " and school_district_id = 75648"},
};

// The revenue-limit attendance lines, with their aliases in the supplemental sums. The last four
// are the extended-year lines.
struct Line {
    const char* column;
    const char* alias;
};
constexpr Line kLines[] = {
    {"ELEM_REGSCHL_KINDER", "A1"},
    {"ELEM_REGSCHL_GRADE1TO3", "A2"},
    {"ELEM_REGSCHL_GRADE4TO6", "A3"},
    {"ELEM_REGSCHL_GRADE7TO8", "A4"},
    {"HIGH_REGSCHL_GRADE9TO12", "A5"},
    {"HIGH_REGSCHL_CONT", "A6"},
    {"ELEM_REGSCHL_OPP", "A7"},
    {"HIGH_REGSCHL_OPP", "A8"},
    {"ELEM_REGSCHL_HOME", "A9"},
    {"HIGH_REGSCHL_HOME", "A10"},
    {"ELEM_SP_EDU_SP_DAY_CLASS", "A11"},
    {"HIGH_SP_EDU_SP_DAY_CLASS", "A12"},
    {"SpEdSNF56836Elem", "New1"},
    {"SpEdSNF56836High", "New2"},
    {"ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", "A13"},
    {"HIGH_EXT_YEAR_SP_EDU_DAY_CLASS", "A14"},
    {"ExtSpEdSNF56836Elem", "New3"},
    {"ExtSpEdSNF56836High", "New4"},
};
constexpr size_t kRegularLines = 14;

std::string supplementalSums() {
    std::string sql = "SELECT ";
    for (const Line& line : kLines) {
        if (&line != kLines) sql += ", ";
        sql += std::string("sum(") + line.column + ") as " + line.alias;
    }
    return sql + " FROM ATT_SD_SUPP";
}

// The imported corrections of the prior-year ADA and the county office lines: worksheet column,
// DISTRICTLIMITK12 column.
constexpr std::pair<const char*, const char*> kLimitColumns[] = {
    {"PYP2ADAStudent", "PriorYearADANonCharterSchlool"},
    {"PYP2ADAAtt", "PriorYearADAResidentPupilNonCharterSchlool"},
    {"AdjADA", "AdjustmentsOfADANecessarySmallSchool"},
    {"AnnCtyNpsLciExt", "CountyOfficeNPSLCIExt"},
    {"ADAAdjAudit", "ADAAdjustment"},
    {"GainLoss", "AverageDailyAttendanceADA"},
    {"P2CtySpEdADA", "SecondPrincipalCountyOfficeSpecialEd"},
    {"CountyOfficeSplClass", "CountyOfficeSplClass"},
    {"P2CtyCommADA", "SecondPrincipalCountyOfficeSchool"},
    {"AnnCtyNpsLci", "CountyOfficeNPSLCI"},
    {"P2CharterADAfundedthruBGnotSubmitted", "P2CharterADAfundedthruBGnotSubmitted"},
    {"SpEdNpNs56366", "SpEdNpNs56366"},
    {"ExtSpEdNpNs56366", "ExtSpEdNpNs56366"},
};

// The nonpublic school and community day school lines: worksheet column, ATT_SD columns.
constexpr const char* kPeriodLines[][3] = {
    {"AnnNonPubADA", "ELEM_SP_EDU_NONPUB_56366", "HIGH_SP_EDU_NONPUB_56366"},
    {"ExtAnnNonPubADA", "ELEM_EXT_YEAR_NONPUB_56366", "HIGH_EXT_YEAR_NONPUB_56366"},
    {"NpsLciAda", "ELEM_SP_EDU_NONPUB_56836", "HIGH_SP_EDU_NONPUB_56836"},
    {"NpsLciExYrAda", "ELEM_EXT_YEAR_NONPUB_56836", "HIGH_EXT_YEAR_NONPUB_56836"},
    {"AnnCommADA", "ELEM_COMM_DAYSCHL", "HIGH_COMM_DAYSCHL"},
};

// The funded ADA of a charter ADA worksheet's rows, added per row in the query, so that a row
// with an empty column adds nothing.
constexpr const char* kRevenueLimitCharterSum =
    "SELECT SUM(GKinderADA + GG1to3ADA + GG4to6ADA + GG7to8ADA + GG9to12ADA + GSpEdSDClassE + "
    "GSpEdNpNs56366E + GSpEdNpNs56836E + GExtSpEdSDClassE + GExtSpEdNpNs56366E + "
    "GExtSpEdNpNs56836E + GSpEdSDClassH + GSpEdNpNs56366H + GSpEdNpNs56836H + GExtSpEdSDClassH + "
    "GExtSpEdNpNs56366H + GExtSpEdNpNs56836H) FROM ";
constexpr const char* kBlockGrantSum =
    "SELECT SUM(GKinderADA + GG1to3ADA+GG4to6ADA+GG7to8ADA+GG9to12ADA) FROM ";

struct Inputs {
    ado::Recordset& preload;
    ado::Recordset& attPeriod;
    ado::Recordset& attP2;
    ado::Recordset& suppPeriod;
    ado::Recordset& suppP2;
    ado::Recordset& limit;
    bool migrant;
    WorksheetConnection& db;
    const std::string& districtPeriod;
    const std::string& countyPeriod;
    const char* secondDistrict;  // the condition of the district's second district, or null
};

// A charter sum of the district, with its second district's where it has one.
Variant charterSum(Inputs& in, const std::string& sumOver, const char* table) {
    auto sumOf = [&](const std::string& where) {
        return in.db.lookUp(sumOver + table + where,
                            [](ado::Recordset& r) { return ZeroIfMissing(r, 0); });
    };
    Variant sum = sumOf(in.districtPeriod);
    if (in.secondDistrict) sum = sum + sumOf(in.countyPeriod + in.secondDistrict);
    return sum;
}

// The ADA of the district's necessary small schools of one type: current, and on the funding
// basis (prior-year, current, or none).
enum class Basis { None, PriorYear, Current };

void smallSchoolAda(ado::Recordset& rs, Inputs& in, Basis basis, const char* type, const char* ada,
                    const char* basisAda) {
    in.db.lookUp("SELECT SUM( SSADA ),sum(PYAnnSSHAda) FROM BrlSdNshs" + in.districtPeriod +
                     " and type = " + type,
                 [&](ado::Recordset& r) {
                     Put(rs, ada, ZeroIfMissing(r, 0));
                     Put(rs, basisAda,
                         basis == Basis::PriorYear ? ZeroIfMissing(r, 1)
                         : basis == Basis::Current ? ZeroIfMissing(r, 0)
                                                   : Zero());
                     return Variant();
                 });
}

void calculateRow(ado::Recordset& rs, Inputs& in) {
    // Prior-year figures and the imported corrections.
    const Variant pyP2 = Put(rs, "PYP2ADA", DecOf(in.preload, "PYP2ADAStudent"));
    const Variant pyCharter = Put(rs, "PYADARl", DecOf(in.preload, "PYADARl"));
    for (const auto& [column, source] : kLimitColumns)
        Put(rs, column, ZeroIfMissing(in.limit, source));
    const Variant pyRegular =
        Put(rs, "PYTotRegP2ADA",
            pyP2 - DecOf(rs, "PYP2ADAStudent") + DecOf(rs, "PYP2ADAAtt") -
                DecOf(rs, "ADAAdjAudit") + DecOf(rs, "GainLoss") + DecOf(rs, "AdjADA"));

    // The regular ADA of the period. At the Annual period a district without a migrant
    // population is paid on its second-period regular lines with the Annual extended-year lines.
    const bool secondPeriodLines =
        holds(Variant::Eq(rs.Value("PERIOD_ID"), Variant::Long(3))) && !in.migrant;
    ado::Recordset& att = secondPeriodLines ? in.attP2 : in.attPeriod;
    ado::Recordset& supp = secondPeriodLines ? in.suppP2 : in.suppPeriod;
    Variant p2Ada = Zero();
    if (!att.IsEOF()) {
        for (size_t i = 0; i < std::size(kLines); ++i)
            p2Ada = p2Ada + DecOf(i < kRegularLines ? att : in.attPeriod, kLines[i].column);
    }
    p2Ada = Put(rs, "P2ADA", p2Ada);
    if (!supp.IsEOF() && !supp.Value("A1").isNull()) {
        Variant added = p2Ada;
        for (size_t i = 0; i < std::size(kLines); ++i)
            added = added + DecOf(i < kRegularLines ? supp : in.suppPeriod, kLines[i].alias);
        p2Ada = Put(rs, "P2ADA", added);
    }

    for (const auto& [column, elementary, high] : kPeriodLines) {
        Put(rs, column,
            in.attPeriod.IsEOF() ? Zero()
                                 : DecOf(in.attPeriod, elementary) + DecOf(in.attPeriod, high));
    }

    // Necessary small schools: the funding basis is the prior year's when its allowances are
    // the greater; equal sums give the current year's.
    Basis basis = Basis::None;
    in.db.lookUp(
        "SELECT sum(SsHighAllow1) as a,sum(SsHighAllow) as b FROM BrlSdNshs" + in.districtPeriod,
        [&](ado::Recordset& r) {
            if (r.IsEOF() || r.Value("a").isNull() || r.Value("b").isNull()) return Variant();
            basis = holds(Variant::Gt(DecOf(r, "a"), DecOf(r, "b"))) ? Basis::PriorYear
                                                                     : Basis::Current;
            return Variant();
        });
    smallSchoolAda(rs, in, basis, "2", "ElemAda", "ElemAda1");
    smallSchoolAda(rs, in, basis, "1", "HighAda", "HighAda1");
    const Variant excluded = Put(rs, "TotADAExl", DecOf(rs, "ElemAda") + DecOf(rs, "HighAda"));
    const Variant regular = Put(rs, "RegularADA", p2Ada - excluded);
    const Variant paidOn = Put(rs, "ADAPerEC", GreaterOf(pyRegular, regular));

    // Charter schools in the district.
    const Variant nonResident = charterSum(in, kRevenueLimitCharterSum, "ADARlNR");
    const Variant resident = charterSum(in, kRevenueLimitCharterSum, "ADARlR");
    const Variant charterRl = Put(rs, "ADARl", resident);
    const Variant charterNrl = Put(rs, "ADANRl", nonResident);
    const Variant ehs = Put(rs, "ADABgEhs", charterSum(in, kBlockGrantSum, "ADAEhs"));
    const Variant unifiedRes = Put(rs, "ADABgURes", charterSum(in, kBlockGrantSum, "ADABGUR"));
    const Variant unifiedNonRes = Put(rs, "ADABgUNRes", charterSum(in, kBlockGrantSum, "ADABGUNR"));
    // County office charters allocated to the district of residence, by the row's own keys.
    const Variant county =
        Put(rs, "ADABgCounty",
            in.db.lookUp(
                std::string(kBlockGrantSum) +
                    "ADABGCoeAllocation WHERE Fiscal_Year=" + KeyText(rs.Value("Fiscal_Year")) +
                    " AND Period_ID=" + KeyText(rs.Value("Period_ID")) +
                    " and res_school_district_id = " + KeyText(rs.Value("school_district_id")) +
                    " AND County_ID=" + KeyText(rs.Value("County_ID")),
                [](ado::Recordset& r) { return ZeroIfMissing(r, 0); }));
    const Variant blockGrant = Put(rs, "TotP2CharterSchlADA",
                                   ehs + unifiedRes + unifiedNonRes + county +
                                       DecOf(rs, "P2CharterADAfundedthruBGnotSubmitted"));

    // The revenue-limit charter ADA is paid on the greater of the current and the prior year's
    // (the prior year's on a tie); an empty figure cannot be converted.
    const Variant charter =
        Required(holds(Variant::Gt(charterRl, pyCharter)) ? charterRl : pyCharter);
    Put(rs, "TotP2ADA", charter + blockGrant);
    Put(rs, "RegChartADA", paidOn + charter + charterNrl + unifiedRes);
}

const char* secondDistrictOf(ado::Recordset& rs) {
    const Variant district = rs.Value("SCHOOL_DISTRICT_ID");
    for (const SecondDistrict& d : kSecondDistricts)
        if (holds(Variant::Eq(district, Variant::Long(d.district)))) return d.condition;
    return nullptr;
}

}  // namespace

bool CalcBRLSDRLADA(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::FirstRow, [&]() -> RowStep {
        const std::string leaPeriod = BuildWhereFyPeriodLea(rs);
        const std::string leaP2 = BuildWhereFyP2Lea(rs);
        std::string districtPeriod = BuildWhereFyPeriodDistrict(rs);
        std::string countyPeriod = BuildWhereFyCountyPeriod(rs);
        auto db = std::make_shared<WorksheetConnection>();
        auto migrant = db->query(
            "SELECT MigrantPopulation FROM QVN_Leas WHERE Fiscal_Year=" +
            KeyText(rs.Value("Fiscal_Year")) + " AND County_ID=" + KeyText(rs.Value("County_ID")) +
            " AND  MigrantPopulation = -1 and school_district_id =" +
            KeyText(rs.Value("school_district_id")) + "  and lea_type = 3 AND Stat_Type='OPEN'");
        const bool isMigrant = !migrant->IsEOF();
        db->close(migrant);
        auto preload = db->query(PreloadOfLea(rs, 3));
        auto attPeriod = db->query("SELECT * FROM ATT_SD" + leaPeriod);
        auto attP2 = db->query("SELECT * FROM ATT_SD" + leaP2);
        auto suppPeriod = db->query(supplementalSums() + leaPeriod);
        auto suppP2 = db->query(supplementalSums() + leaP2);
        auto limit = db->query("SELECT * FROM DistrictLimitK12" + leaPeriod);
        const char* second = secondDistrictOf(rs);
        return
            [&rs, db, preload, attPeriod, attP2, suppPeriod, suppP2, limit, isMigrant, second,
             districtPeriod = std::move(districtPeriod), countyPeriod = std::move(countyPeriod)] {
                Inputs in{*preload,  *attPeriod, *attP2,         *suppPeriod,  *suppP2, *limit,
                          isMigrant, *db,        districtPeriod, countyPeriod, second};
                calculateRow(rs, in);
            };
    });
}

}  // namespace calc
