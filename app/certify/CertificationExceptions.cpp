/*
 * Builds the exception report from a SHAPE command over the Access file named by the caller's
 * record. The report kind and the logon group settle which rows are taken, and the same command
 * text first tests for a row and then feeds the report. The heading comes from a separate query on
 * the LEA directory. PrintCertificationExceptions ties this together for the menu, while
 * ExceptionRows hands out the same rows as a recordset.
 */
#include "app/certify/CertificationExceptions.h"

#include "ado/Connection.h"
#include "ado/Reader.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/frmWait.h"
#include "app/print/EntryPrint.h"
#include "forms/Presenter.h"
#include "report/DataReport.h"
#include "vb/Conversion.h"
#include "vb/Format.h"

namespace app {

namespace {

using paramquery::num;

// The word serves twice: as the TYPE value the answers are matched on and as the ending of the
// report's title. Rewording it for the title would also change which rows are found.
const char* typeOf(ExceptionReport kind) {
    return kind == ExceptionReport::County ? "COUNTY" : "DISTRICT";
}

// The LEA whose directory row heads the pages.
Statement headerRow(const clsGlobalParam& own, ExceptionReport kind, int32_t logonGroup) {
    // Values are bound in the order of the question marks, so a condition appended with a
    // placeholder has to bring its value along in the same call, as the district branch does.
    Statement s{
        "SELECT LEA_TYPE, stat_type, county_id, school_district_id, school_id, "
        "county_name, school_district_name, school_name, charter_no FROM QVN_LEAS WHERE "
        "FISCAL_YEAR = ? AND county_id = ?",
        {vb::Variant::Long(own.ReportYear), vb::Variant::Long(own.CountyID)}};
    if (kind == ExceptionReport::County) {
        s.append(" AND LEA_TYPE = 2");
    } else if (logonGroup == 2) {
        // For logon group 2 the district report covers the whole county, so it is headed by the
        // open county office row and not by a single district.
        s.append(" AND LEA_TYPE = 2 AND stat_type = 'OPEN' AND school_id = 0");
    } else {
        s.append(
            " AND LEA_TYPE = 3 AND stat_type = 'OPEN' AND school_id = 0 AND "
            "SCHOOL_DISTRICT_ID = ?",
            {vb::Variant::Long(own.DistrictID)});
    }
    // Only the first row is read, so the order makes the lowest district id, then the lowest
    // school id, head the pages.
    s.append(" ORDER BY school_district_id, school_id");
    return s;
}

}  // namespace

// The values are written into the text, not bound. `type` goes between the quotes as it stands and
// so must hold no apostrophe; typeOf() supplies one of two fixed words.
std::string ExceptionCommand(int32_t countyId, int32_t districtId, int32_t year, int32_t period,
                             const std::string& type) {
    std::string where = " where COUNTY_ID = " + num(countyId);
    if (districtId != 0) where += " and SCHOOL_DISTRICT_ID = " + num(districtId);
    where += " and FISCAL_YEAR = " + num(year) + " and PERIOD_ID = " + num(period) +
             " and TYPE = '" + type + "'";
    // An answer of 1 becomes YES and anything else, Null included, NO. School ids of 0 or less
    // turn blank. County 7 with district 12345 reads "07  12345", the zero keeping the county at
    // two digits. The COMPUTE names must match columns of the inner select, because the parent
    // rows are made from them.
    return "SHAPE {select *, iif(qn1=1,'YES','NO') as qn1, iif(qn2=1,'YES','NO') as qn2, "
           "iif(qn3=1,'YES','NO') as qn3, iif(qn4=1,'YES','NO') as qn4, "
           "iif(SCHOOL_ID<=0,'',SCHOOL_ID) as SCHOOL_ID, iif(COUNTY_ID < 10,'0' & COUNTY_ID & '  ' "
           "& SCHOOL_DISTRICT_ID ,COUNTY_ID & '  ' & SCHOOL_DISTRICT_ID) as SCHOOL_DISTRICT_ID "
           "from VemoLeaNotes" +
           where +
           "}  AS Command1 COMPUTE Command1 BY 'FISCAL_YEAR','PERIOD_ID','COUNTY_ID',"
           "'SCHOOL_DISTRICT_ID','SCHOOL_ID','SCHOOL_DISTRICT_NAME','SCHOOL_NAME'";
}

namespace {

std::string exceptionCommand(const clsGlobalParam& own, ExceptionReport kind) {
    // Only the district report of logon group 2 drops the district condition, by passing 0. The
    // county report keeps the record's district whoever is logged on.
    const bool wholeCounty = kind == ExceptionReport::District && globalParam().LogonUserGroup == 2;
    return ExceptionCommand(own.CountyID, wholeCounty ? 0 : own.DistrictID, own.ReportYear,
                            own.ReportPeriod, typeOf(kind));
}

// SHAPE is understood by the data shaping provider and not by Jet itself, so the connection names
// both: MSDATASHAPE for the command, Jet for the file beneath it.
std::shared_ptr<ado::Connection> shapeConnection(const clsGlobalParam& own) {
    auto conn = std::make_shared<ado::Connection>();
    conn->Open("Provider=MSDATASHAPE; Data Provider=Microsoft.JET.OLEDB.4.0;Data Source=" +
               own.MDBFile());
    return conn;
}

}  // namespace

// The client cursor holds the rows on this side, so they can be counted and moved through in both
// directions. They are handed over open.
ado::RecordsetPtr ExceptionRows(const clsGlobalParam& own, ExceptionReport kind) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(exceptionCommand(own, kind), shapeConnection(own));
    return rs;
}

std::unique_ptr<report::DataReport> MakeExceptionReport(const clsGlobalParam& own,
                                                        ExceptionReport kind) {
    // The report reads its rows forward as it lays its pages out; only whether there is one is
    // read here.
    const std::string command = exceptionCommand(own, kind);
    const std::shared_ptr<ado::Connection> conn = shapeConnection(own);
    // The reader is a temporary and is gone at the end of this statement, before the report runs
    // the same command again on this connection. With no row the function leaves before a report
    // is made.
    if (!ado::Reader(conn, command).next()) return nullptr;
    auto rpt = report::New<report::DataReport>(
        QString(kind == ExceptionReport::County ? "rptVemoLeaNotes" : "rptVemoLeaNotesDistrict"));
    rpt->setDataSource(report::DataReport::ForwardSource{conn, command});
    const std::string fiscalYear = FiscalYearCaption(own.FiscalYearText);
    setLabel(*rpt, "Section1", "lblFormName",
             std::string("Certification Exception Report - ") + typeOf(kind));
    setLabel(*rpt, "Section1", "LBLFISCALYEAR", fiscalYear);
    setLabel(*rpt, "Section1", "LBLPERIOD", own.PeriodText);
    setLabel(*rpt, "Sec45", "lblVersion", VersionCaption(own.ReportYear));
    setLabel(*rpt, "Sec45", "label4", TitleLine());
    rpt->setCaption(QString::fromStdString(
        "Certification Exception Report \\ " + fiscalYear + " \\ " + own.PeriodText +
        " \\ County : " + own.CountyName + " \\ District : " + own.DistrictName));
    NameJobs(*rpt, PrintJobName(std::string("Certification Exception Report - ") + typeOf(kind), own));
    rpt->setWidth(740 * 15);
    rpt->setHeight(520 * 15);
    const int32_t group = globalParam().LogonUserGroup;
    const Statement header = headerRow(own, kind, group);
    auto lea = paramquery::query(header.sql, header.values);
    // Without a directory row the LEA labels keep what the layout gives them, and the report is
    // still returned.
    if (!lea->IsEOF()) {
        SetLeaNameLabels(*rpt, lea->Value("school_district_name"), lea->Value("county_id"),
                         lea->Value("county_name"));
        setLabel(*rpt, "Section1", "lblDistrictID", vb::TextOf(lea->Value("school_district_id")));
        const vb::Variant school = lea->Value("school_id");
        if (group == 5) {
            setLabel(*rpt, "Section1", "lblSchoolID", "");
        } else {
            // A school id of -1 gets an empty separator where others get " : ". Null is tested
            // first because CDbl raises an error on it.
            const bool ownName = !school.isNull() && vb::CDbl(school) == -1;
            SetSchoolLabels(*rpt, school, lea->Value("charter_no"),
                            lea->Value("school_district_name"), lea->Value("school_name"),
                            ownName ? "" : " : ");
        }
    }
    return rpt;
}

void PrintCertificationExceptions(const clsGlobalParam& own, ExceptionReport kind) {
    ShowWaitMsg("Printing Certificate Exception Report...");
    auto rpt = MakeExceptionReport(own, kind);
    // The wait text has to go before the message or the preview opens, since both hold this
    // function until the user answers.
    ShowWaitMsg("");
    if (!rpt) {
        forms::MsgBox("No records to print", forms::vbInformation, "Rollwerk");
        return;
    }
    rpt->Show(forms::vbModal);
}

}  // namespace app
