// The record sources of the entry-screen reports and the small caption routines that fill them.

#include "app/data/RecordKey.h"
#include "app/print/EntryPrint.h"
#include "app/print/EntryReports.h"
#include "app/print/modMain.h"
#include "report/DataReport.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "vb/Rounding.h"
#include "vb/Strings.h"

namespace app {

namespace {

// The record key of the printed year, period and LEA; callers leave out what a table lacks.
RecordKey keyOf(std::string alias, int32_t Y, int32_t C, int32_t P, int32_t D, int32_t S) {
    return RecordKey(std::move(alias)).year(Y).period(P).county(C).district(D).school(S);
}

RecordKey keyOf(const SourceArgs& a, std::string alias = {}) {
    return keyOf(std::move(alias), a.Y, a.C, a.P, a.D, a.S);
}

// `head` (ending in " from T,qvn_leas") with the conditions that tie T to its directory row.
Statement joined(const std::string& head, const SourceArgs& a, const Statement& own = {}) {
    Statement s{head, {}};
    return AppendLeaJoin(s, a.tableName, a.Y, a.C, a.P, a.D, a.S, own);
}

}  // namespace

Statement& AppendLeaJoin(Statement& s, const std::string& T, int32_t Y, int32_t C, int32_t P,
                         int32_t D, int32_t S, const Statement& own) {
    // The LEA row of the year printed: a directory holding two years gives each row once.
    keyOf(T, Y, C, P, D, S).appendWhere(s);
    s.append(own.sql, own.values);
    return keyOf("qvn_leas", Y, C, P, D, S).without(key::Period).appendAnd(s);
}

std::string CharterLeaColumns() {
    return ".*, qvn_leas.CharterFundingType , qvn_leas.school_district_name , qvn_leas.county_id "
           ", qvn_leas.school_district_id , qvn_leas.school_id , qvn_leas.charter_no , "
           "qvn_leas.county_name , qvn_leas.school_name ";
}

Statement GeneralSource(SourceArgs& a) {
    return joined("select * from " + a.tableName + ",qvn_leas", a);
}

Statement CharterCeaseSource(SourceArgs& a) {
    const std::string& T = a.tableName;
    return joined("select iif(OptionDay=1, 'Yes' , 'No') as CEASE," + T + CharterLeaColumns() +
                      " from " + T + ",qvn_leas",
                  a);
}

Statement ClassSizePenaltySource(SourceArgs& a) {
    return keyOf(a).where(
        "select DISTINCT SCHOOL_DISTRICT_ID,PERIOD_ID,FISCAL_YEAR,COUNTY_ID,SCHOOL_ID from "
        "BRL_SD_CSP_NEW");
}

Statement RocpSchoolSource(SourceArgs& a) {
    // Every row of the district, whatever its school, with the LEA row of the school.
    const std::string& T = a.tableName;
    Statement s = keyOf(a, T).without(key::School).where("select * from " + T + ",qvn_leas");
    keyOf(a, "qvn_leas").without(key::Period).appendAnd(s);
    return s;
}

Statement RocpSummaryLocalSource(SourceArgs& a) {
    Statement s =
        keyOf(a, "Rocpsummary").without(key::School).where("SELECT * From Rocpsummary, qvn_leas ");
    s.sql +=
        " And  ((Rocpsummary.SCHOOL_ID) = [qvn_leas].[SCHOOL_ID])"
        " And ((Rocpsummary.FISCAL_YEAR) = [qvn_leas].[FISCAL_YEAR])";
    return s;
}

Statement RocpLocalSource(SourceArgs& a) {
    Statement s =
        RecordKey("RocpLocal")
            .year(a.Y)
            .period(a.P)
            .county(a.C)
            .where(
                "SELECT QVN_LEAS.*, RocpLocal.FISCAL_YEAR, RocpLocal.PERIOD_ID, "
                "RocpLocal.COUNTY_ID, RocpLocal.SCHOOL_DISTRICT_ID,  RocpLocal.SCHOOL_ID, "
                "RocpLocal.ROP, RocpLocal.ROP_DISTRICT, RocpLocal.ROPNAME, RocpLocal.ROPDISTNAME, "
                "RocpLocal.EstAnnADA,  RocpLocal.OrvWorksADAActual, RocpLocalAda.OrvWORKSADA FROM "
                "(RocpLocal INNER JOIN RocpLocalAda ON (RocpLocal.FISCAL_YEAR = "
                "RocpLocalAda.FISCAL_YEAR) AND  (RocpLocal.PERIOD_ID = RocpLocalAda.PERIOD_ID) AND "
                " (RocpLocal.COUNTY_ID = RocpLocalAda.COUNTY_ID) AND (RocpLocal.SCHOOL_DISTRICT_ID "
                "= RocpLocalAda.SCHOOL_DISTRICT_ID) AND (RocpLocal.ROP = RocpLocalAda.ROP)) INNER "
                "JOIN QVN_LEAS ON (RocpLocal.SCHOOL_ID = QVN_LEAS.SCHOOL_ID) AND  "
                "(RocpLocal.SCHOOL_DISTRICT_ID = QVN_LEAS.SCHOOL_DISTRICT_ID) AND "
                "(RocpLocal.COUNTY_ID = QVN_LEAS.COUNTY_ID) AND  (RocpLocal.FISCAL_YEAR = "
                "QVN_LEAS.FISCAL_YEAR) ");
    RecordKey("RocpLocalAda").district(a.D).appendAnd(s);
    s.sql += " And [RocpLocal].SCHOOL_DISTRICT_ID = [qvn_leas].[SCHOOL_DISTRICT_ID]";
    return s;
}

Statement DistrictSchoolLimitSource(SourceArgs& a) {
    // The district's rows carry school id 0 like every district's directory row: the join
    // takes the district, county and year as well, or each row would print once per district.
    Statement s = keyOf(a, "DISTSCHLLIMITK12")
                      .without(key::School)
                      .where("SELECT *  From DISTSCHLLIMITK12, qvn_leas ");
    s.sql +=
        " And  ((DISTSCHLLIMITK12.SCHOOL_ID) = [qvn_leas].[SCHOOL_ID])"
        " And ((DISTSCHLLIMITK12.SCHOOL_DISTRICT_ID) = [qvn_leas].[SCHOOL_DISTRICT_ID])"
        " And ((DISTSCHLLIMITK12.COUNTY_ID) = [qvn_leas].[COUNTY_ID])"
        " And ((DISTSCHLLIMITK12.FISCAL_YEAR) = [qvn_leas].[FISCAL_YEAR])";
    return s;
}

Statement TaxSource(SourceArgs& a) {
    const std::string& T = a.tableName;
    Statement s = joined(
        "select  iif(TaxType=0,'County','School District') as TaxType , * from " + T + ",qvn_leas",
        a, Statement{" and " + T + ".taxtype = ?", {vb::Variant(a.taxType)}});
    s.sql += " order by TaxType,rescountyname,resschooldistname asc";
    return s;
}

Statement NonpublicSchoolSource(SourceArgs& a) {
    const std::string names =
        a.detail ? "select  iif(NpsNpaTypeID=0,'NPS','NPA') as NpsNpaTypeID ,   "
                   "iif(UserAddedNpsNpa=-1, code + chr(13) + Name & ' (User Added)', code + "
                   "chr(13) + Name) as Name , iif(UserAddedLCI=-1, LCIName & ' (User "
                   "Added)',LCIName)  + chr(13) +  LCIAddress + chr(13) + LCICity + chr(13) + "
                   "LCIState + space(2) + LCIZip as LCIName   , * from "
                 : "select  iif(NpsNpaTypeID=0,'NPS','NPA') as NpsNpaTypeID ,   "
                   "iif(UserAddedNpsNpa=-1, Name & ' (User Added)',Name) as Name , "
                   "iif(UserAddedLCI=-1, LCIName & ' (User Added)',LCIName) as LCIName , * "
                   "from ";
    return joined(names + a.tableName + ",qvn_leas", a);
}

Statement CostPoolSource(SourceArgs& a) {
    return joined("select iif(UserAdded=-1, Name & ' (User Added)',Name) as Name , * from " +
                      a.tableName + ",qvn_leas",
                  a);
}

Statement CharterBlockGrantResidentSource(SourceArgs& a) {
    const std::string& T = a.tableName;
    return joined("select " + T + CharterLeaColumns() + " from " + T + ",qvn_leas", a,
                  Statement{" and " + T + ".type = 1", {}});
}

Statement SelpaAdaAllocationSource(SourceArgs& a) {
    Statement s =
        keyOf(a, "SelpaADAAlloc")
            .without(key::District | key::School)
            .where(
                "SELECT SelpaADAAlloc.COUNTY_ID, QVN_LEAS.COUNTY_NAME, "
                "SelpaADAAlloc.SCHOOL_DISTRICT_ID, SelpaADAAlloc.SCHOOL_ID, "
                "QVN_LEAS.SCHOOL_DISTRICT_NAME, SelpaADAAlloc.PERIOD_ID, "
                "SelpaADAAlloc.FISCAL_YEAR, SelpaADAAlloc.SCHOOL_ID, "
                "SelpaADAAlloc.RES_SCHOOL_DISTRICT_ID, SelpaADAAlloc.ResSchoolDistName,"
                "SelpaADAAlloc.AttCOE, SelpaADAAlloc.AttCOEOP, SelpaADAAlloc.DistADA, "
                "SelpaADAAlloc.ADAAdjust, SelpaADAAlloc.Total,*  FROM QVN_LEAS INNER JOIN "
                "SelpaADAAlloc ON (QVN_LEAS.SCHOOL_ID = SelpaADAAlloc.SCHOOL_ID) AND "
                "(QVN_LEAS.SCHOOL_DISTRICT_ID = SelpaADAAlloc.RES_SCHOOL_DISTRICT_ID) AND "
                "(QVN_LEAS.COUNTY_ID = SelpaADAAlloc.COUNTY_ID) AND (QVN_LEAS.FISCAL_YEAR = "
                "SelpaADAAlloc.FISCAL_YEAR) ");
    s.sql +=
        " AND (qvn_leas.selpa_au_region is not null) AND (QVN_LEAS.LEA_TYPE=5 or "
        "QVN_LEAS.LEA_TYPE=3 or QVN_LEAS.LEA_TYPE=2);";
    return s;
}

Statement SpedTaxAllocationSource(SourceArgs& a) {
    Statement s =
        keyOf(a, "SPEDTAXALLOC")
            .without(key::District | key::School)
            .where(
                "SELECT SPEDTAXALLOC.COUNTY_ID, QVN_LEAS.COUNTY_NAME, "
                "SPEDTAXALLOC.SCHOOL_DISTRICT_ID, SPEDTAXALLOC.SCHOOL_ID, "
                "QVN_LEAS.SCHOOL_DISTRICT_NAME, SPEDTAXALLOC.PERIOD_ID, SPEDTAXALLOC.FISCAL_YEAR, "
                "SPEDTAXALLOC.SCHOOL_ID, SPEDTAXALLOC.RES_SCHOOL_DISTRICT_ID, "
                "SPEDTAXALLOC.ResSchoolDistName, SPEDTAXALLOC.TaxPer,*  FROM QVN_LEAS INNER JOIN "
                "SPEDTAXALLOC ON (QVN_LEAS.SCHOOL_ID = SPEDTAXALLOC.SCHOOL_ID) AND "
                "(QVN_LEAS.SCHOOL_DISTRICT_ID = SPEDTAXALLOC.RES_SCHOOL_DISTRICT_ID) AND "
                "(QVN_LEAS.COUNTY_ID = SPEDTAXALLOC.COUNTY_ID) AND (QVN_LEAS.FISCAL_YEAR = "
                "SPEDTAXALLOC.FISCAL_YEAR) ");
    s.sql += " AND ((QVN_LEAS.LEA_TYPE)=5);";
    return s;
}

Statement GateSource(SourceArgs& a) {
    return joined("select iif(GateParticipation=1, 'YES' , 'No') as GateParticipation ,* from " +
                      a.tableName + ",qvn_leas",
                  a);
}

Statement CountyCharterBlockGrantSource(SourceArgs& a) {
    if (a.reportChoice == 1) return CharterCeaseSource(a);
    if (a.reportChoice == 2) {
        a.formName = "ATTCSBGCOEADA";
        a.tableName = "ATTCSBGCOEADA";
    }
    return GeneralSource(a);
}

Statement BuildReportRecordSource(std::string& formName, std::string& tableName, int32_t fiscalYear,
                                  int32_t countyId, int32_t periodId, int32_t districtId,
                                  int32_t schoolId, bool detail, int16_t reportChoice,
                                  int16_t taxType) {
    const EntryReport* row = entryReport(formName);
    SourceArgs args{formName,   tableName, fiscalYear, countyId,     periodId,
                    districtId, schoolId,  detail,     reportChoice, taxType};
    return row && row->source ? row->source(args) : GeneralSource(args);
}

void SetReportFormNameCaption(const std::string& title, report::DataReport& report,
                              const std::string& displayName, const std::string& displayTitle) {
    std::string caption;
    if (title.empty()) {
        caption = displayName + "\r\n" + displayTitle;
    } else if (vb::InStr(title, displayName, vb::CompareMode::Text) > 0) {
        caption = title;
    } else {
        caption = displayName + "\r\n" + title;
    }
    setLabel(report, "Section1", "lblFormName", caption);
}

std::string AppendSelectedSumLine(const vb::Variant& valueA, const vb::Variant& valueB, bool flagB,
                                  bool flagA, const std::string& text) {
    bool any = false;
    double sum = 0;
    auto take = [&](const vb::Variant& v, bool selected) {
        if (!selected || v.isNull() || !vb::IsNumeric(v)) return;
        sum += vb::CDbl(v);
        any = true;
    };
    take(valueB, flagB);
    take(valueA, flagA);
    const std::string figure =
        any ? vb::Format(vb::RoundValue(vb::Variant(sum), 1), "#,##0") : std::string("0");
    return text + figure + "\r\n";
}

}  // namespace app
