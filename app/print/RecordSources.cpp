// The record sources of the entry-screen reports and the small caption routines that fill them.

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

std::string n(int32_t v) {
    return std::to_string(v);
}

}  // namespace

std::string LeaJoinConditions(const std::string& T, int32_t Y, int32_t C, int32_t P, int32_t D,
                              int32_t S, const std::string& beforeSchool,
                              const std::string& afterSchool) {
    // The LEA row of the year printed: a directory holding two years gives each row once.
    return " qvn_leas.school_district_id =  " + n(D) + " and qvn_leas.county_id = " + n(C) +
           " and " + T + ".fiscal_year = " + n(Y) + " and " + T + ".county_id = " + n(C) +
           " and period_id = " + n(P) + " and " + T + ".school_district_id = " + n(D) + "  " +
           beforeSchool + " and " + T + ".school_id = " + n(S) + afterSchool +
           " and qvn_leas.school_district_id = " + n(D) + " " +
           " and  qvn_leas.school_id = " + n(S) + " and qvn_leas.fiscal_year = " + n(Y);
}

std::string CharterLeaColumns() {
    return ".*, qvn_leas.CharterFundingType , qvn_leas.school_district_name , qvn_leas.county_id "
           ", qvn_leas.school_district_id , qvn_leas.school_id , qvn_leas.charter_no , "
           "qvn_leas.county_name , qvn_leas.school_name ";
}

std::string GeneralSource(SourceArgs& a) {
    const std::string& T = a.tableName;
    return "select * from " + T + ",qvn_leas where" + LeaJoinConditions(T, a.Y, a.C, a.P, a.D, a.S);
}

std::string CharterCeaseSource(SourceArgs& a) {
    const std::string& T = a.tableName;
    return "select iif(OptionDay=1, 'Yes' , 'No') as CEASE," + T + CharterLeaColumns() + " from " +
           T + ",qvn_leas where" + LeaJoinConditions(T, a.Y, a.C, a.P, a.D, a.S);
}

std::string ClassSizePenaltySource(SourceArgs& a) {
    return "select DISTINCT SCHOOL_DISTRICT_ID,PERIOD_ID,FISCAL_YEAR,COUNTY_ID,SCHOOL_ID from "
           "BRL_SD_CSP_NEW WHERE fiscal_year = " +
           n(a.Y) + " and county_id = " + n(a.C) + " and period_id = " + n(a.P) +
           " and school_district_id = " + n(a.D) + "   and school_id = " + n(a.S);
}

std::string RocpSchoolSource(SourceArgs& a) {
    // Every row of the district, whatever its school, with the LEA row of the school.
    const std::string& T = a.tableName;
    return "select * from " + T + ",qvn_leas where qvn_leas.school_district_id =  " + n(a.D) +
           " and qvn_leas.county_id = " + n(a.C) + " and " + T + ".fiscal_year = " + n(a.Y) +
           " and " + T + ".county_id = " + n(a.C) + " and period_id = " + n(a.P) + " and " + T +
           ".school_district_id = " + n(a.D) + "   and  qvn_leas.school_id = " + n(a.S) +
           " and qvn_leas.fiscal_year = " + n(a.Y);
}

std::string RocpSummaryLocalSource(SourceArgs& a) {
    return "SELECT * From Rocpsummary, qvn_leas  Where (Rocpsummary.SCHOOL_DISTRICT_ID) = " +
           n(a.D) + "  And  ((Rocpsummary.COUNTY_ID) = " + n(a.C) +
           " ) And  ((Rocpsummary.FISCAL_YEAR) = " + n(a.Y) +
           " ) And  ((Rocpsummary.PERIOD_ID) = " + n(a.P) +
           " ) And  ((Rocpsummary.SCHOOL_ID) = [qvn_leas].[SCHOOL_ID])"
           " And ((Rocpsummary.FISCAL_YEAR) = [qvn_leas].[FISCAL_YEAR])";
}

std::string RocpLocalSource(SourceArgs& a) {
    return "SELECT QVN_LEAS.*, RocpLocal.FISCAL_YEAR, RocpLocal.PERIOD_ID, "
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
           "QVN_LEAS.FISCAL_YEAR)  Where ([RocpLocalAda].SCHOOL_DISTRICT_ID = " +
           n(a.D) + " And [RocpLocal].COUNTY_ID = " + n(a.C) +
           " And [RocpLocal].FISCAL_YEAR = " + n(a.Y) + " And [RocpLocal].PERIOD_ID = " + n(a.P) +
           " And [RocpLocal].SCHOOL_DISTRICT_ID = [qvn_leas].[SCHOOL_DISTRICT_ID] )";
}

std::string DistrictSchoolLimitSource(SourceArgs& a) {
    // The district's rows carry school id 0 like every district's directory row: the join
    // takes the district, county and year as well, or each row would print once per district.
    return "SELECT *  From DISTSCHLLIMITK12, qvn_leas  Where  "
           "(DISTSCHLLIMITK12.SCHOOL_DISTRICT_ID) = " +
           n(a.D) + "  And  ((DISTSCHLLIMITK12.COUNTY_ID) = " + n(a.C) +
           " ) And  ((DISTSCHLLIMITK12.FISCAL_YEAR) = " + n(a.Y) +
           " ) And  ((DISTSCHLLIMITK12.PERIOD_ID) = " + n(a.P) +
           " ) And  ((DISTSCHLLIMITK12.SCHOOL_ID) = [qvn_leas].[SCHOOL_ID])"
           " And ((DISTSCHLLIMITK12.SCHOOL_DISTRICT_ID) = [qvn_leas].[SCHOOL_DISTRICT_ID])"
           " And ((DISTSCHLLIMITK12.COUNTY_ID) = [qvn_leas].[COUNTY_ID])"
           " And ((DISTSCHLLIMITK12.FISCAL_YEAR) = [qvn_leas].[FISCAL_YEAR])";
}

std::string TaxSource(SourceArgs& a) {
    const std::string& T = a.tableName;
    return "select  iif(TaxType=0,'County','School District') as TaxType , * from " + T +
           ",qvn_leas where" +
           LeaJoinConditions(T, a.Y, a.C, a.P, a.D, a.S,
                             " and " + T + ".taxtype = " + n(a.taxType)) +
           " order by TaxType,rescountyname,resschooldistname asc";
}

std::string NonpublicSchoolSource(SourceArgs& a) {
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
    const std::string& T = a.tableName;
    return names + T + ",qvn_leas where" + LeaJoinConditions(T, a.Y, a.C, a.P, a.D, a.S);
}

std::string CostPoolSource(SourceArgs& a) {
    const std::string& T = a.tableName;
    return "select iif(UserAdded=-1, Name & ' (User Added)',Name) as Name , * from " + T +
           ",qvn_leas where" + LeaJoinConditions(T, a.Y, a.C, a.P, a.D, a.S);
}

std::string CharterBlockGrantResidentSource(SourceArgs& a) {
    const std::string& T = a.tableName;
    return "select " + T + CharterLeaColumns() + " from " + T + ",qvn_leas where" +
           LeaJoinConditions(T, a.Y, a.C, a.P, a.D, a.S, "", " and " + T + ".type = 1");
}

std::string SelpaAdaAllocationSource(SourceArgs& a) {
    return "SELECT SelpaADAAlloc.COUNTY_ID, QVN_LEAS.COUNTY_NAME, "
           "SelpaADAAlloc.SCHOOL_DISTRICT_ID, SelpaADAAlloc.SCHOOL_ID, "
           "QVN_LEAS.SCHOOL_DISTRICT_NAME, SelpaADAAlloc.PERIOD_ID, "
           "SelpaADAAlloc.FISCAL_YEAR, SelpaADAAlloc.SCHOOL_ID, "
           "SelpaADAAlloc.RES_SCHOOL_DISTRICT_ID, SelpaADAAlloc.ResSchoolDistName,"
           "SelpaADAAlloc.AttCOE, SelpaADAAlloc.AttCOEOP, SelpaADAAlloc.DistADA, "
           "SelpaADAAlloc.ADAAdjust, SelpaADAAlloc.Total,*  FROM QVN_LEAS INNER JOIN "
           "SelpaADAAlloc ON (QVN_LEAS.SCHOOL_ID = SelpaADAAlloc.SCHOOL_ID) AND "
           "(QVN_LEAS.SCHOOL_DISTRICT_ID = SelpaADAAlloc.RES_SCHOOL_DISTRICT_ID) AND "
           "(QVN_LEAS.COUNTY_ID = SelpaADAAlloc.COUNTY_ID) AND (QVN_LEAS.FISCAL_YEAR = "
           "SelpaADAAlloc.FISCAL_YEAR)  WHERE (((SelpaADAAlloc.COUNTY_ID)= " +
           n(a.C) + ") AND ((SelpaADAAlloc.PERIOD_ID)= " + n(a.P) +
           ") AND ((SelpaADAAlloc.FISCAL_YEAR)= " + n(a.Y) +
           ") AND (qvn_leas.selpa_au_region is not null) AND (QVN_LEAS.LEA_TYPE=5 or "
           "QVN_LEAS.LEA_TYPE=3 or QVN_LEAS.LEA_TYPE=2));";
}

std::string SpedTaxAllocationSource(SourceArgs& a) {
    return "SELECT SPEDTAXALLOC.COUNTY_ID, QVN_LEAS.COUNTY_NAME, "
           "SPEDTAXALLOC.SCHOOL_DISTRICT_ID, SPEDTAXALLOC.SCHOOL_ID, "
           "QVN_LEAS.SCHOOL_DISTRICT_NAME, SPEDTAXALLOC.PERIOD_ID, SPEDTAXALLOC.FISCAL_YEAR, "
           "SPEDTAXALLOC.SCHOOL_ID, SPEDTAXALLOC.RES_SCHOOL_DISTRICT_ID, "
           "SPEDTAXALLOC.ResSchoolDistName, SPEDTAXALLOC.TaxPer,*  FROM QVN_LEAS INNER JOIN "
           "SPEDTAXALLOC ON (QVN_LEAS.SCHOOL_ID = SPEDTAXALLOC.SCHOOL_ID) AND "
           "(QVN_LEAS.SCHOOL_DISTRICT_ID = SPEDTAXALLOC.RES_SCHOOL_DISTRICT_ID) AND "
           "(QVN_LEAS.COUNTY_ID = SPEDTAXALLOC.COUNTY_ID) AND (QVN_LEAS.FISCAL_YEAR = "
           "SPEDTAXALLOC.FISCAL_YEAR)  WHERE (((SPEDTAXALLOC.COUNTY_ID)= " +
           n(a.C) + ") AND ((SPEDTAXALLOC.PERIOD_ID)= " + n(a.P) +
           ") AND ((SPEDTAXALLOC.FISCAL_YEAR)= " + n(a.Y) + ") AND ((QVN_LEAS.LEA_TYPE)=5));";
}

std::string GateSource(SourceArgs& a) {
    const std::string& T = a.tableName;
    return "select iif(GateParticipation=1, 'YES' , 'No') as GateParticipation ,* from " + T +
           ",qvn_leas where" + LeaJoinConditions(T, a.Y, a.C, a.P, a.D, a.S);
}

std::string CountyCharterBlockGrantSource(SourceArgs& a) {
    if (a.reportChoice == 1) return CharterCeaseSource(a);
    if (a.reportChoice == 2) {
        a.formName = "ATTCSBGCOEADA";
        a.tableName = "ATTCSBGCOEADA";
    }
    return GeneralSource(a);
}

std::string BuildReportRecordSource(std::string& formName, std::string& tableName,
                                    int32_t fiscalYear, int32_t countyId, int32_t periodId,
                                    int32_t districtId, int32_t schoolId, bool detail,
                                    int16_t reportChoice, int16_t taxType) {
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
