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
    // Year, county, period, district and school arrive in that order, with county ahead of period.
    // All five are int32_t, so a swapped pair compiles without complaint and simply selects other
    // rows.
    return RecordKey(std::move(alias)).year(Y).period(P).county(C).district(D).school(S);
}

RecordKey keyOf(const SourceArgs& a, std::string alias = {}) {
    return keyOf(std::move(alias), a.Y, a.C, a.P, a.D, a.S);
}

// `head` (ending in " from T,qvn_leas") with the conditions that tie T to its directory row.
Statement joined(const std::string& head, const SourceArgs& a, const Statement& own = {}) {
    // The head starts with an empty value list, so a head holding a placeholder of its own would
    // shift every value bound after it.
    Statement s{head, {}};
    return AppendLeaJoin(s, a.tableName, a.Y, a.C, a.P, a.D, a.S, own);
}

}  // namespace

// Adds three groups of conditions to s in a fixed order: the key on T, the caller's own condition,
// then the key on qvn_leas. The two tables are not compared with each other; each is held to the
// same bound values. s must not have a where clause yet, because the first group opens it.
Statement& AppendLeaJoin(Statement& s, const std::string& T, int32_t Y, int32_t C, int32_t P,
                         int32_t D, int32_t S, const Statement& own) {
    // The LEA row of the year printed: a directory holding two years gives each row once.
    keyOf(T, Y, C, P, D, S).appendWhere(s);
    // Placeholders are matched by position, so the own values have to go in here, after those of T
    // and before those of qvn_leas. The own text brings its leading " and ".
    s.append(own.sql, own.values);
    // The directory is matched without a period, so one LEA row serves every period of the year.
    return keyOf("qvn_leas", Y, C, P, D, S).without(key::Period).appendAnd(s);
}

// A fragment that begins with ".*" and therefore has to follow a table name directly: with T as
// ABC the text reads "ABC.*, qvn_leas.CharterFundingType ...".
std::string CharterLeaColumns() {
    return ".*, qvn_leas.CharterFundingType , qvn_leas.school_district_name , qvn_leas.county_id "
           ", qvn_leas.school_district_id , qvn_leas.school_id , qvn_leas.charter_no , "
           "qvn_leas.county_name , qvn_leas.school_name ";
}

// The plain form: all columns of both tables. The table name is put into the text because a
// placeholder can stand for a value but not for a table. BuildReportRecordSource falls back on
// this when a report has no source of its own.
Statement GeneralSource(SourceArgs& a) {
    return joined("select * from " + a.tableName + ",qvn_leas", a);
}

// An OptionDay of 1 prints as Yes; any other value, Null included, prints as No.
Statement CharterCeaseSource(SourceArgs& a) {
    const std::string& T = a.tableName;
    return joined("select iif(OptionDay=1, 'Yes' , 'No') as CEASE," + T + CharterLeaColumns() +
                      " from " + T + ",qvn_leas",
                  a);
}

// Reads a fixed table whatever a.tableName says, and does not join the directory. DISTINCT folds
// rows that agree on the five key columns into one.
Statement ClassSizePenaltySource(SourceArgs& a) {
    return keyOf(a).where(
        "select DISTINCT SCHOOL_DISTRICT_ID,PERIOD_ID,FISCAL_YEAR,COUNTY_ID,SCHOOL_ID from "
        "BRL_SD_CSP_NEW");
}

Statement RocpSchoolSource(SourceArgs& a) {
    // Every row of the district, whatever its school, with the LEA row of the school.
    const std::string& T = a.tableName;
    // where opens the clause and appendAnd extends it, so the two calls cannot change places. With
    // the school dropped on this side only, each row of the district is paired with the directory
    // row of the school printed.
    Statement s = keyOf(a, T).without(key::School).where("select * from " + T + ",qvn_leas");
    keyOf(a, "qvn_leas").without(key::Period).appendAnd(s);
    return s;
}

Statement RocpSummaryLocalSource(SourceArgs& a) {
    Statement s =
        keyOf(a, "Rocpsummary").without(key::School).where("SELECT * From Rocpsummary, qvn_leas ");
    // These conditions compare column with column and bring no values, so extending the text alone
    // keeps placeholders and values in step. They begin with And and rely on the where clause
    // built above.
    s.sql +=
        " And  ((Rocpsummary.SCHOOL_ID) = [qvn_leas].[SCHOOL_ID])"
        " And ((Rocpsummary.FISCAL_YEAR) = [qvn_leas].[FISCAL_YEAR])";
    return s;
}

// The key is built by hand because its parts fall on two tables: year, period and county on
// RocpLocal, the district on RocpLocalAda. The school is not bound, so all schools of the district
// come back. The joins are inner: a RocpLocal row lacking its RocpLocalAda row or its directory
// row is left out.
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
    // The join equates the district of both tables, so binding it on RocpLocalAda restricts
    // RocpLocal as well.
    RecordKey("RocpLocalAda").district(a.D).appendAnd(s);
    s.sql += " And [RocpLocal].SCHOOL_DISTRICT_ID = [qvn_leas].[SCHOOL_DISTRICT_ID]";
    return s;
}

// Values are bound on the DISTSCHLLIMITK12 side only; the directory side is reached through the
// column equalities added after them.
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
    // The own condition names T.taxtype with its table, so it tests the stored number and not the
    // caption computed under the same name. For a taxType of 0 the rows kept are captioned County;
    // for any other value, School District.
    Statement s = joined(
        "select  iif(TaxType=0,'County','School District') as TaxType , * from " + T + ",qvn_leas",
        a, Statement{" and " + T + ".taxtype = ?", {vb::Variant(a.taxType)}});
    // Can be added only after joined has finished the conditions. One tax type is selected, so
    // every row has the same caption and the order really comes from the county name, then the
    // district name.
    s.sql += " order by TaxType,rescountyname,resschooldistname asc";
    return s;
}

Statement NonpublicSchoolSource(SourceArgs& a) {
    // Both forms give the same column names, so a report can read either. The detail form packs
    // several lines into one column with chr(13): code A7 and a user-added name Oak become "A7", a
    // line break, "Oak (User Added)". The flags are compared with -1, the value of True in VB and
    // Access.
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
    // The type is a literal in the own condition, so its value list stays empty.
    const std::string& T = a.tableName;
    return joined("select " + T + CharterLeaColumns() + " from " + T + ",qvn_leas", a,
                  Statement{" and " + T + ".type = 1", {}});
}

// District and school are both left out of the key, so the report covers the whole county. The
// directory is joined on RES_SCHOOL_DISTRICT_ID, which makes the district name printed that of the
// RES_ district, not of SCHOOL_DISTRICT_ID.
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
    // The brackets around the three LEA types matter: And binds tighter than Or, so without them
    // types 3 and 2 would escape the county, year and period. The semicolon ends the statement;
    // further conditions must go before it.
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
    // Unlike SelpaAdaAllocationSource, this keeps LEA type 5 alone and does not test the region.
    // Here too the semicolon has to stay last.
    s.sql += " AND ((QVN_LEAS.LEA_TYPE)=5);";
    return s;
}

Statement GateSource(SourceArgs& a) {
    return joined("select iif(GateParticipation=1, 'YES' , 'No') as GateParticipation ,* from " +
                      a.tableName + ",qvn_leas",
                  a);
}

// Choice 1 reads the table passed in, with the CEASE column. Choice 2 changes to another table
// first, and the names must be set before GeneralSource runs, since it builds its text from
// a.tableName. Other choices print the passed table as it is.
Statement CountyCharterBlockGrantSource(SourceArgs& a) {
    if (a.reportChoice == 1) return CharterCeaseSource(a);
    if (a.reportChoice == 2) {
        a.formName = "ATTCSBGCOEADA";
        a.tableName = "ATTCSBGCOEADA";
    }
    return GeneralSource(a);
}

// Chooses the builder by form name and hands it the arguments as one SourceArgs. A form without an
// entry, or whose entry has no source, gets GeneralSource.
Statement BuildReportRecordSource(std::string& formName, std::string& tableName, int32_t fiscalYear,
                                  int32_t countyId, int32_t periodId, int32_t districtId,
                                  int32_t schoolId, bool detail, int16_t reportChoice,
                                  int16_t taxType) {
    // Looked up before any builder runs, because a builder may assign a new form name.
    const EntryReport* row = entryReport(formName);
    // Filled by position, so this list has to follow the field order of SourceArgs; the five
    // neighbouring int32_t values would not reveal a swap.
    SourceArgs args{formName,   tableName, fiscalYear, countyId,     periodId,
                    districtId, schoolId,  detail,     reportChoice, taxType};
    return row && row->source ? row->source(args) : GeneralSource(args);
}

void SetReportFormNameCaption(const std::string& title, report::DataReport& report,
                              const std::string& displayName, const std::string& displayTitle) {
    std::string caption;
    // Three cases: no title gives the display name above the display title; a title that already
    // contains the display name, in any letter case, stands alone; any other title goes below the
    // display name. The name is thus not printed twice.
    if (title.empty()) {
        caption = displayName + "\r\n" + displayTitle;
    } else if (vb::InStr(title, displayName, vb::CompareMode::Text) > 0) {
        caption = title;
    } else {
        caption = displayName + "\r\n" + title;
    }
    setLabel(report, "Section1", "lblFormName", caption);
}

// Note the parameter order: the values come as A, B but the flags as B, A. Both flags are bool, so
// a call that mixes them up still compiles.
std::string AppendSelectedSumLine(const vb::Variant& valueA, const vb::Variant& valueB, bool flagB,
                                  bool flagA, const std::string& text) {
    bool any = false;
    double sum = 0;
    auto take = [&](const vb::Variant& v, bool selected) {
        // An unselected, Null or non-numeric value is passed over; the numeric test must precede
        // CDbl.
        if (!selected || v.isNull() || !vb::IsNumeric(v)) return;
        sum += vb::CDbl(v);
        any = true;
    };
    take(valueB, flagB);
    take(valueA, flagA);
    // Values 1200 and 34, both selected, give "1,234"; with only A selected, "1,200". When nothing
    // was taken the figure is "0", so each call adds exactly one line.
    const std::string figure =
        any ? vb::Format(vb::RoundValue(vb::Variant(sum), 1), "#,##0") : std::string("0");
    return text + figure + "\r\n";
}

}  // namespace app

// ---- The infant funding prints

namespace app {
namespace {

// One setting of the allocation rows: the column stem and whether its operated average is an
// A line of its own (DIS: its full-time equivalents are A-19).
const char* const kInfantSettings[] = {"SDC1Se", "SDC2Se", "SDC1NSe", "SDC2Nse", "ResSplt", "DIS"};

// The outer brackets let the result be placed inside a larger formula. Dividing by 2.0 keeps the
// fraction: 3 and 4 average to 3.5.
std::string avg(const std::string& p1, const std::string& p2) {
    return "((" + p1 + " + " + p2 + ") / 2.0)";
}

// min with two arguments works within one row, unlike the aggregate: 4 allocated and 3 operated
// give 3.
std::string lesser(const std::string& a, const std::string& b) {
    return "min(" + a + ", " + b + ")";
}

}  // namespace

// Builds a query around a query. The inner one, named b, supplies clean column names; the outer
// one computes over them. Each A, B and C string holds a complete SQL expression, so a cell built
// from others carries their whole text and no cell depends on the alias of its neighbour.
Statement InfantAllocationSource(SourceArgs& a) {
    // The rows as stored, each unit and rate Null as 0, then every cell the report prints
    // computed from them: the averages, B the rates and ratios, C the entitlements.
    std::string base = "SELECT LSP.county_id AS county_id, LSP.school_district_id AS "
                       "school_district_id, LSP.SchoolDistrictName AS SchoolDistrictName, "
                       "IFA.SelpaAUDist AS SelpaAUDist, LSP.AU_county AS AU_county, "
                       "LSP.AU_county AS Actual_County";
    // Gives 2 x 6 x 2 = 24 columns, from P1AllocSDC1Se to P2AllocDISOp. Nz is needed because a
    // single Null would turn every sum and product it enters into Null.
    for (const char* p : {"P1", "P2"}) {
        for (const char* s : kInfantSettings) {
            for (const char* op : {"", "Op"}) {
                const std::string c = std::string(p) + "Alloc" + s + op;
                base += ", Nz(IFA." + c + ", 0) AS " + c;
            }
        }
    }
    for (const char* c : {"InDTSCert", "InDTSClass"}) base += ", Nz(IFA." + std::string(c) + ", 0) AS " + c;
    for (const char* c : {"COLASDC", "COLARSP", "COLADIS", "COLAAides"})
        base += ", Nz(Param." + std::string(c) + ", 0) AS " + c;
    for (const char* c : {"SDCrate", "RSPrate", "DISrate", "SSR", "NSSSR", "SSSR"})
        base += ", Nz(LSP." + std::string(c) + ", 0) AS " + c;
    base += ", Nz(LSP.Aiderate, 0) AS AideRate";
    base +=
        " FROM (InfantFundingAllocation IFA INNER JOIN LeaSelpaParams LSP ON "
        "(IFA.SelpaAUDist = LSP.school_district_id) AND (IFA.SelpaAUDistSchoolId = LSP.school_id) "
        "AND (IFA.COUNTY_ID = LSP.AU_county) AND (IFA.FISCAL_YEAR = LSP.FISCAL_YEAR)) INNER JOIN "
        "Param ON IFA.FISCAL_YEAR = Param.FISCAL_YEAR WHERE IFA.COUNTY_ID = ? AND IFA.SCHOOL_ID = ? "
        "AND IFA.SCHOOL_DISTRICT_ID = ? AND IFA.FISCAL_YEAR = ? AND IFA.PERIOD_ID = ?";

    // Each rate is its COLA amount plus the stored rate. B13 is the aide rate taken twice, for the
    // settings with two aides.
    const std::string B6 = "(COLASDC + SDCrate)", B8 = "(COLARSP + RSPrate)",
                      B10 = "(COLADIS + DISrate)", B12 = "(COLAAides + AideRate)",
                      B13 = "(" + B12 + " * 2)";
    // A("SDC1Se", "Op") yields ((P1AllocSDC1SeOp + P2AllocSDC1SeOp) / 2.0); an empty op gives the
    // allocated average.
    auto A = [](const char* s, const char* op) {
        return avg(std::string("P1Alloc") + s + op, std::string("P2Alloc") + s + op);
    };
    // the DIS full-time equivalents operated, classified units weighted by B-12 / B-10.
    const std::string A19 = "(InDTSCert + InDTSClass * " + B12 + " / " + B10 + ")";
    // Units are paid at the lesser of allocated and operated. With 4 allocated, 3 operated, B6 at
    // 100 and B12 at 20, the result is 3 * (100 + 20) = 360.
    const std::string C1 = "(" + lesser(A("SDC1Se", ""), A("SDC1Se", "Op")) + " * (" + B6 + " + " + B12 + "))";
    // As C1, but with two aides: the same figures give 3 * (100 + 40) = 420.
    const std::string C2 = "(" + lesser(A("SDC2Se", ""), A("SDC2Se", "Op")) + " * (" + B6 + " + " + B13 + "))";
    const std::string C3 = "(" + C1 + " + " + C2 + ")";
    // The ratio is applied to the subtotal and then added to it: C3 of 500 and SSSR of 0.1 give C4
    // of 50 and C5 of 550.
    const std::string C4 = "(" + C3 + " * SSSR)";
    const std::string C5 = "(" + C3 + " + " + C4 + ")";
    // C6 to C10 repeat the steps of C1 to C5 for the NSe settings, with NSSSR as the ratio.
    const std::string C6 = "(" + lesser(A("SDC1NSe", ""), A("SDC1NSe", "Op")) + " * (" + B6 + " + " + B12 + "))";
    const std::string C7 = "(" + lesser(A("SDC2Nse", ""), A("SDC2Nse", "Op")) + " * (" + B6 + " + " + B13 + "))";
    const std::string C8 = "(" + C6 + " + " + C7 + ")";
    const std::string C9 = "(" + C8 + " * NSSSR)";
    const std::string C10 = "(" + C8 + " + " + C9 + ")";
    const std::string C11 = "(" + lesser(A("ResSplt", ""), A("ResSplt", "Op")) + " * (" + B8 + " + " + B12 + "))";
    const std::string C12 = "(" + C11 + " * NSSSR)";
    const std::string C13 = "(" + C11 + " + " + C12 + ")";
    // Differs from the other settings twice: the operated side is A19 instead of an average, and
    // no aide rate is added. With InDTSCert 2, InDTSClass 1, B12 30 and B10 60, A19 is 2 + 1 * 30
    // / 60 = 2.5.
    const std::string C14 = "(" + lesser(A("DIS", ""), A19) + " * " + B10 + ")";
    const std::string C15 = "(" + C14 + " * NSSSR)";
    const std::string C16 = "(" + C14 + " + " + C15 + ")";
    // Adds only the four totals that already include their ratio amounts; adding C3 or C4 as well
    // would count them twice.
    const std::string C17 = "(" + C5 + " + " + C10 + " + " + C13 + " + " + C16 + ")";

    std::string outer = "SELECT b.*";
    std::string allocated, operated;
    for (const char* s : kInfantSettings) {
        outer += ", " + A(s, "") + " AS P1P2Alloc" + std::string(s);
        allocated += (allocated.empty() ? "" : " + ") + A(s, "");
        // Must come after the allocated total has grown: DIS belongs in that total, while its
        // operated side enters through A19 below.
        if (std::string(s) == "DIS") continue;
        outer += ", " + A(s, "Op") + " AS P1P2Alloc" + std::string(s) + "Op";
        operated += (operated.empty() ? "" : " + ") + A(s, "Op");
    }
    outer += ", " + A19 + " AS P1P2AllocDISOp";
    outer += ", (" + allocated + ") AS P1P2TotalAlloc, (" + operated + " + " + A19 + ") AS P1P2TotalOp";
    outer += ", " + B6 + " AS CYSDCrate, " + B8 + " AS CYRSPrate, " + B10 + " AS CYDISrate, " +
             B12 + " AS CY1AideRate, " + B13 + " AS CY2AideRate";
    // The position decides the column name, C1 first, so the order here and the 17 of the loop
    // have to change together.
    const std::string cs[] = {C1, C2, C3, C4, C5, C6, C7, C8, C9, C10, C11, C12, C13, C14, C15, C16, C17};
    for (int i = 0; i < 17; ++i) outer += ", " + cs[i] + " AS C" + std::to_string(i + 1);
    // Values follow the placeholders of the inner query: county, school, district, year, period,
    // which is not the order of keyOf. WHERE 1 = 1 gives the outer query a clause that further And
    // conditions can extend.
    return Statement{outer + " FROM (" + base + ") AS b WHERE 1 = 1",
                     {vb::Variant::Long(a.C), vb::Variant::Long(a.S), vb::Variant::Long(a.D),
                      vb::Variant::Long(a.Y), vb::Variant::Long(a.P)}};
}

// Type 1 captions the partner as sending and the district as transferring in; every other type
// gets the receiving and transferring out pair. There is no order by, so the row order is left to
// the database.
Statement InfantTransferSource(SourceArgs& a) {
    // The partners' names as the transfer rows keep them.
    return Statement{
        "SELECT IFT.SelpaAU, IFT.SelpaAUName, IFT.SelpaAUSchoolId, IFT.SelpaDist, "
            "IFT.SelpaDistrictName, IFT.SelpaDistSchoolId, IFT.TrSDC1, IFT.TrSDC2, IFT.TrRs, "
            "IFT.TrDIS, IIF(TrType=1, 'Sending SELPA AU', 'Receiving SELPA AU') AS SELPACaption, "
            "IIF(TrType=1, 'Transferring in SELPA District', 'Transferring out SELPA District') AS "
            "DISTRICTCaption, IFT.TrType FROM InfantFundingTransfer IFT WHERE IFT.COUNTY_ID = ? AND "
            "IFT.SCHOOL_ID = ? AND IFT.SCHOOL_DISTRICT_ID = ? AND IFT.FISCAL_YEAR = ? AND "
            "IFT.PERIOD_ID = ?",
        {vb::Variant::Long(a.C), vb::Variant::Long(a.S), vb::Variant::Long(a.D),
         vb::Variant::Long(a.Y), vb::Variant::Long(a.P)}};
}

// Uses the key columns of one table without the directory, with the values in the same county,
// school, district, year, period order as the two sources above.
Statement InfantJustificationSource(SourceArgs& a) {
    return Statement{"SELECT Justification FROM InfantFunding IF WHERE IF.COUNTY_ID = ? AND "
                     "IF.SCHOOL_ID = ? AND IF.SCHOOL_DISTRICT_ID = ? AND IF.FISCAL_YEAR = ? AND "
                     "IF.PERIOD_ID = ?",
                     {vb::Variant::Long(a.C), vb::Variant::Long(a.S), vb::Variant::Long(a.D),
                      vb::Variant::Long(a.Y), vb::Variant::Long(a.P)}};
}

}  // namespace app
