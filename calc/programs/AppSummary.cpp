// The apportionment summary (APPSUMMARY) of an LEA and period: one amount per program from the
// stored worksheets that ran before it, and their total. A district row (SCHOOL_ID 0) sums its
// district's worksheets, a county office row (SCHOOL_ID 0, district id beginning with 10) the
// county's, with the county office's own programs; a charter school row holds its block grants
// and its supplemental instruction. The sources are read once, for the kind of the row current on
// entry; a missing row or a Null amount counts as 0, except a district's DistRevLt row, which
// must be there.

#include <array>
#include <map>
#include <string>
#include <utility>

#include "ado/Recordset.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "calc/programs/ProgramCommon.h"
#include "calc/programs/Programs.h"
#include "vb/Err.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::Variant;

enum class Kind { District, CountyOffice, Charter };

Kind kindOf(ado::Recordset& rs) {
    if (!holds(Variant::Eq(rs.Value("SCHOOL_ID"), Variant::Long(0)))) return Kind::Charter;
    return isCountyOffice(rs.Value("SCHOOL_DISTRICT_ID")) ? Kind::CountyOffice : Kind::District;
}

// The block-grant worksheets: amount column; whether a district counts its directly funded
// charter schools too.
struct BlockGrant {
    const char* table;
    const char* amount;
    bool everyCharter;
};
constexpr std::array<BlockGrant, 3> kGeneralPurpose = {{
    {"BlkFundEhs", "STTotStAid", true},
    {"WsCsBg", "STTotStAid", false},
    {"BlkFund", "STTotStAid", false},
}};
constexpr std::array<BlockGrant, 3> kCategorical = {{
    {"CatBlkFundEhs", "STTotCatBlkFund", false},
    {"CatBlkFundCoe", "STTotCatBlkFund", false},
    {"CatBlkFund", "STTotCatBlkFund", false},
}};

// The summary's columns as the total adds them; CountyOfficeFundsTransfer is subtracted.
constexpr std::array<const char*, 20> kAddends = {
    "CtyRevLt",       "DistRevLt",        "CharterBlkGrntGenPurp", "CharterBlkGrntCat",
    "CoreAcc",        "RemedialPgm",      "PupilPromtion",         "IntensiveReading",
    "IntensiveAlgebra", "ApprenticeAllowance", "CommDaySchlAddlnFund", "Gate",
    "Rocp",           "AdltEd",           "SpEdAB602",             "SpEdInfants02",
    "SpEdNpsLci",     "SpEdRocpHandicapped", "BasicAidChoiceRevenue", "BasicAidSupplementAdj"};

// Where one row is taken, the first in key order.
const char* const kKeyOrder =
    " ORDER BY FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID";

// The amounts read for the call, by their alias (the table's prefix where two share one).
class Amounts {
  public:
    Amounts(WorksheetConnection& db, ado::Recordset& rs) : db_(db), rs_(rs) {}

    // The first row's value of each alias; no row or Null counts as 0. A required row is read
    // when an assignment takes the amount, so that its absence fails that assignment and the
    // columns assigned before it keep their values.
    void read(const std::string& sql, std::initializer_list<const char*> aliases,
              const std::string& prefix = "", bool rowRequired = false) {
        auto rows = db_.query(sql);
        if (rowRequired && rows->IsEOF()) {
            for (const char* alias : aliases) missing_[prefix + alias] = {rows, alias};
            return;  // closed with the connection
        }
        for (const char* alias : aliases) values_[prefix + alias] = ZeroIfMissing(*rows, alias);
        db_.close(rows);
    }
    // An amount the call row's kind did not read (a row of another kind) cannot be taken.
    Variant operator[](const std::string& key) const {
        const auto noRow = missing_.find(key);
        if (noRow != missing_.end())  // fails as a field read without a current row does
            return Dec(NullToZero(noRow->second.first->Fields().Item(noRow->second.second)));
        const auto found = values_.find(key);
        if (found == values_.end()) throw vb::Err(vb::errnum::ObjectNotSet);
        return found->second;
    }
    // The block grants of the charter schools the call row stands for.
    Variant blockGrants(const std::array<BlockGrant, 3>& tables, Kind kind) {
        Variant total = Zero();
        for (const BlockGrant& t : tables) {
            read(blockGrantQuery(t, kind), {"TotStAidBG1"}, t.table);
            total = total + values_[std::string(t.table) + "TotStAidBG1"];
        }
        return total;
    }

  private:
    std::string blockGrantQuery(const BlockGrant& t, Kind kind) const {
        const std::string n = t.table;
        if (kind == Kind::Charter)
            return "SELECT " + n + "." + t.amount + " AS TotStAidBG1 FROM " + n +
                   BuildWhereFyPeriodLea(rs_) + kKeyOrder;
        if (kind == Kind::CountyOffice)
            return "SELECT SUM(" + n + "." + t.amount + ") AS TotStAidBG1 FROM " + n +
                   BuildWhereFyCountyPeriod(rs_);
        // A district: every row of its charter schools, by their funding type in the directory.
        std::string sql = "SELECT SUM(" + n + "." + t.amount + ") AS TotStAidBG1 FROM " + n +
                          " INNER JOIN QVN_LEAS ON (" + n +
                          ".FISCAL_YEAR = QVN_LEAS.FISCAL_YEAR) AND (" + n +
                          ".COUNTY_ID = QVN_LEAS.COUNTY_ID) AND (" + n +
                          ".SCHOOL_DISTRICT_ID = QVN_LEAS.SCHOOL_DISTRICT_ID) AND (" + n +
                          ".SCHOOL_ID = QVN_LEAS.SCHOOL_ID) WHERE " + n +
                          ".FISCAL_YEAR = " + KeyText(rs_.Value("FISCAL_YEAR")) + " AND " + n +
                          ".PERIOD_ID = " + KeyText(rs_.Value("PERIOD_ID")) + " AND " + n +
                          ".COUNTY_ID = " + KeyText(rs_.Value("COUNTY_ID")) + " AND " + n +
                          ".SCHOOL_DISTRICT_ID = " + KeyText(rs_.Value("SCHOOL_DISTRICT_ID")) +
                          " AND QVN_LEAS.LEA_TYPE = " + std::to_string(kSchoolLea);
        if (!t.everyCharter) sql += " AND QVN_LEAS.CharterFundingType <> 'D'";
        return sql;
    }

    WorksheetConnection& db_;
    ado::Recordset& rs_;
    std::map<std::string, Variant> values_;
    std::map<std::string, std::pair<std::shared_ptr<ado::Recordset>, std::string>> missing_;
};

const char* const kSuppInsSums =
    "SELECT SUM(TotCoreFundAdj) AS CORE, SUM(TotCoreFundAdjD) AS IntensiveAlgebra, "
    "SUM(TotCoreFundAdjC3) AS ElemIntensiveReading, SUM(TotalRemedialFund) AS "
    "TotRemedialFunding, SUM(TotE) AS PupilPro FROM SuppIns";
const std::initializer_list<const char*> kSuppInsAliases = {
    "CORE", "IntensiveAlgebra", "ElemIntensiveReading", "TotRemedialFunding", "PupilPro"};

struct Sources {
    Variant generalPurpose, categorical;
};

void readDistrictOrCounty(Amounts& a, ado::Recordset& rs, bool county) {
    const std::string own = BuildWhereFyPeriodLea(rs);
    const std::string district = BuildWhereFyPeriodDistrict(rs);
    const std::string cty = BuildWhereFyCountyPeriod(rs);
    const std::string area = county ? cty : district;
    const std::string school0 = " AND SCHOOL_ID = 0";
    const std::string offices = " AND SCHOOL_DISTRICT_ID LIKE '10%'";
    const std::string districts = " AND SCHOOL_DISTRICT_ID NOT LIKE '10%'";
    // A district's own row, or a sum over the county.
    const auto amount = [&](const char* column, const char* alias) {
        return county ? std::string("SUM(") + column + ") AS " + alias
                      : std::string(column) + " AS " + alias;
    };
    a.read("SELECT SUM(BasicAidChoiceRevenue) AS MyAmount FROM BasicAidSupplementCalculation" +
               (county ? cty : own) + school0,
           {"MyAmount"});
    a.read("SELECT " + amount("AdjCalc", "MyCalc") + " FROM BasicAidSupplementFunding" +
               (county ? cty : own) + school0 + (county ? "" : kKeyOrder),
           {"MyCalc"});
    if (county) {
        a.read("SELECT SUM(TotCoreFundAdj) AS CORE, SUM(TotCoreFundAdjLaCourt) AS LACORE, "
               "SUM(TotCoreFundAdjC) AS ElemIntensiveReading, SUM(TotRetnFund) AS "
               "TotRemedialFunding FROM ctySuppIns" + cty,
               {"CORE", "LACORE", "ElemIntensiveReading", "TotRemedialFunding"}, "cty");
        a.read("SELECT SUM(CDSAddlnFund) AS CCDS FROM CtyCDS" + cty, {"CCDS"});
        a.read("SELECT SUM(AdultEdRevAdjusted) AS cAdultEd FROM CountyAdultEd" + cty,
               {"cAdultEd"});
        a.read("SELECT SUM(ROCPRevenueLimit) AS TotRevLt FROM RocpAllSmall" + cty + school0 +
                   offices,
               {"TotRevLt"}, "RocpAllSmall");
        a.read("SELECT SUM(ROCPRevenueLimit) AS TotRevLt FROM RocpAll" + cty + school0 + offices,
               {"TotRevLt"}, "RocpAll");
        a.read("SELECT SUM(RevLt) AS TotRevLt FROM SchA" + cty + school0 + districts,
               {"TotRevLt"}, "SchA");
        a.read(std::string("SELECT GrandTotal FROM CtyRevLmt") + district + kKeyOrder,
               {"GrandTotal"});
        a.read("SELECT SUM(StPortRevLt) AS DistTot FROM DistRevLt" + cty, {"DistTot"});
    } else {
        a.read("SELECT SUM(BasicAidChoiceRevenue) AS ADATotal FROM BasicAidChoiceCalculation" +
                   district + school0,
               {"ADATotal"});
        const std::string id = KeyText(rs.Value("SCHOOL_DISTRICT_ID"));
        a.read("SELECT RevLt AS TotRevLt FROM SchA" + cty + school0 + " AND rop_district = " + id +
                   " AND SCHOOL_DISTRICT_ID = " + id + kKeyOrder,
               {"TotRevLt"}, "SchA");
        a.read("SELECT StPortRevLt AS DistTot FROM DistRevLt" + district + school0 + kKeyOrder,
               {"DistTot"}, "", true);
    }
    a.read(kSuppInsSums + area, kSuppInsAliases);
    const std::string perDistrict = county ? cty : district + school0;
    const std::string firstRow = county ? "" : kKeyOrder;
    a.read("SELECT " + amount("Funding", "AppPgmFund") + " FROM ApprenticePgm" + perDistrict + firstRow,
           {"AppPgmFund"});
    a.read("SELECT " + amount("TotCommDayAdlFund", "CommCDS") + " FROM CdsSd" + perDistrict + firstRow,
           {"CommCDS"});
    a.read("SELECT " + amount("TotCoeTrans", "TransferAmount") + " FROM fundstr" + perDistrict + firstRow,
           {"TransferAmount"});
    a.read("SELECT " + amount("AdjustDistFunding", "GateTot") + " FROM GateProcess" + perDistrict + firstRow,
           {"GateTot"});
    a.read("SELECT SUM(HRocpTot) AS HRocp FROM HandicappedRocpProcess" + perDistrict, {"HRocp"});
    a.read("SELECT " + amount("TotalAdEdBlkEntit", "AdultEdTot") + " FROM AeSD" + perDistrict + firstRow,
           {"AdultEdTot"});
    a.read("SELECT SUM(C17) AS InfantTotal FROM InfantFundingBP" + area, {"InfantTotal"});
    if (county)
        a.read("SELECT SUM(BasicAidChoiceRevenue) AS ADATotal FROM BasicAidChoiceCalculation" +
                   cty + school0,
               {"ADATotal"});
    a.read("SELECT SUM(A84) AS AB602Total FROM AB602" + area, {"AB602Total"});
}

// Adds an amount to the value the row's column holds.
void addTo(ado::Recordset& rs, const char* column, const Variant& amount) {
    Put(rs, column, DecOf(rs, column) + amount);
}

void schoolZeroRow(ado::Recordset& rs, const Amounts& a, const Sources& s, bool county) {
    Put(rs, "CtyRevLt", county ? a["GrandTotal"] : Zero());
    Put(rs, "DistRevLt", a["DistTot"]);
    Put(rs, "CharterBlkGrntGenPurp", s.generalPurpose);
    Put(rs, "CharterBlkGrntCat", s.categorical);
    Put(rs, "CoreAcc", a["CORE"]);
    Put(rs, "RemedialPgm", a["TotRemedialFunding"]);
    Put(rs, "PupilPromtion", a["PupilPro"]);
    Put(rs, "IntensiveReading", a["ElemIntensiveReading"]);
    Put(rs, "IntensiveAlgebra", a["IntensiveAlgebra"]);
    if (county) {
        addTo(rs, "CoreAcc", a["ctyCORE"]);
        addTo(rs, "CoreAcc", a["ctyLACORE"]);
        addTo(rs, "IntensiveReading", a["ctyElemIntensiveReading"]);
        addTo(rs, "RemedialPgm", a["ctyTotRemedialFunding"]);
    }
    Put(rs, "ApprenticeAllowance", a["AppPgmFund"]);
    Put(rs, "CommDaySchlAddlnFund", a["CommCDS"]);
    if (county) addTo(rs, "CommDaySchlAddlnFund", a["CCDS"]);
    Put(rs, "Gate", a["GateTot"]);
    Put(rs, "Rocp", a["SchATotRevLt"]);
    if (county) {
        addTo(rs, "Rocp", a["RocpAllSmallTotRevLt"]);
        addTo(rs, "Rocp", a["RocpAllTotRevLt"]);
    }
    Put(rs, "AdltEd", a["AdultEdTot"]);
    if (county) addTo(rs, "AdltEd", a["cAdultEd"]);
    Put(rs, "SpEdAB602", a["AB602Total"]);
    Put(rs, "SpEdInfants02", vb::RoundValue(a["InfantTotal"], 0));
    Put(rs, "SpEdNpsLci", Zero());
    Put(rs, "SpEdRocpHandicapped", a["HRocp"]);
    Put(rs, "CountyOfficeFundsTransfer", a["TransferAmount"]);
    Put(rs, "BasicAidChoiceRevenue", a["ADATotal"]);
    // The supplemental funding when positive, else the supplemental charter school amount.
    const Variant adjusted = a["MyCalc"];
    Put(rs, "BasicAidSupplementAdj",
        holds(Variant::Gt(adjusted, Zero())) ? adjusted : a["MyAmount"]);
}

void charterRow(ado::Recordset& rs, const Amounts& a, const Sources& s) {
    for (const char* column : {"BasicAidChoiceRevenue", "BasicAidSupplementAdj", "CtyRevLt",
                               "DistRevLt"})
        Put(rs, column, Zero());
    Put(rs, "CharterBlkGrntGenPurp", s.generalPurpose);
    Put(rs, "CharterBlkGrntCat", s.categorical);
    Put(rs, "CoreAcc", a["CORE"]);
    Put(rs, "RemedialPgm", a["TotRemedialFunding"]);
    Put(rs, "PupilPromtion", a["PupilPro"]);
    Put(rs, "IntensiveReading", a["ElemIntensiveReading"]);
    Put(rs, "IntensiveAlgebra", a["IntensiveAlgebra"]);
    for (const char* column :
         {"ApprenticeAllowance", "CommDaySchlAddlnFund", "Gate", "Rocp", "AdltEd", "SpEdAB602",
          "SpEdInfants02", "SpEdNpsLci", "SpEdRocpHandicapped", "CountyOfficeFundsTransfer"})
        Put(rs, column, Zero());
}

void total(ado::Recordset& rs) {
    Variant sum = Zero();
    for (const char* column : kAddends) sum = sum + DecOf(rs, column);
    Put(rs, "TotalApp", sum - DecOf(rs, "CountyOfficeFundsTransfer"));
}

}  // namespace

bool CalcAPPSUMMARY(const std::shared_ptr<ado::Recordset>& CurrentValues,
                    const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        auto db = std::make_shared<WorksheetConnection>();
        auto a = std::make_shared<Amounts>(*db, rs);
        auto s = std::make_shared<Sources>();
        const Kind kind = kindOf(rs);
        if (kind == Kind::Charter) {
            a->read("SELECT TotCoreFundAdj AS CORE, TotCoreFundAdjD AS IntensiveAlgebra, "
                    "TotCoreFundAdjC3 AS ElemIntensiveReading, TotalRemedialFund AS "
                    "TotRemedialFunding, TotE AS PupilPro FROM SuppIns" +
                        BuildWhereFyPeriodLea(rs) + kKeyOrder,
                    kSuppInsAliases);
        } else {
            readDistrictOrCounty(*a, rs, kind == Kind::CountyOffice);
        }
        s->generalPurpose = a->blockGrants(kGeneralPurpose, kind);
        s->categorical = a->blockGrants(kCategorical, kind);
        return [&rs, db, a, s] {
            const Kind rowKind = kindOf(rs);
            if (rowKind == Kind::Charter) {
                charterRow(rs, *a, *s);
            } else {
                schoolZeroRow(rs, *a, *s, rowKind == Kind::CountyOffice);
            }
            total(rs);
        };
    });
}

}  // namespace calc
