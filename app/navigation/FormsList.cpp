/*
 * Builds the parameterised SQL behind the entry-screen list and adds the status rows that list
 * joins to. Callers get a flag column from the record's user groups and pass it into the list
 * statements, where it is spliced in as a column name, while the period, category and key travel
 * as bound values. Values are bound by position, so each piece of SQL must be appended together
 * with its values and in the same order. The list joins the catalogue to the status table, so a
 * form appears only once its status row exists.
 */
#include "app/navigation/FormsList.h"

#include <cctype>
#include <vector>

#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/navigation/NavQuery.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

using nav::num;

constexpr char kCR = '\r';

// Shows the number as hexadecimal, left-padded with zeros to eight digits: 6699 is 1A2B in hex, so
// four zeros go in front and the result is 00001A2B. Null is passed through as Null.
const char* const kCertificate =
    " IIF(ISNULL(s.CERTIFICATE_NUMBER),s.CERTIFICATE_NUMBER,IIf(Len(Hex(s.CERTIFICATE_NUMBER))=8,"
    "Hex(s.CERTIFICATE_NUMBER),String$(8-Len(Hex(s.CERTIFICATE_NUMBER)),'0') & "
    "Hex(s.CERTIFICATE_NUMBER))) as CERTIFICATE_NUMBER, ";

// The period text as the LIKE pattern of the catalogue's REPORTING_PERIOD.
vb::Variant periodPattern(const clsGlobalParam& g) {
    // The wildcards on both sides let the period match anywhere in a column that names several
    // periods. An empty period text gives "%%", which matches every value but Null.
    return vb::Variant("%" + g.PeriodText + "%");
}

// The key part every list variant ends with.
void appendKeyPart(Statement& s, const clsGlobalParam& g) {
    // This must be the last piece added, because it ends in the ORDER BY. The alias s means the
    // statement before it must name the status table s and the catalogue f.
    RecordKey::of(g, key::Record, "s").appendAnd(s);
    // The catalogue's column of the year ("FY_2004") is a name, not a value.
    s.append(
        " and f.FY_" + num(g.ReportYear) + " = 'Y' and REPORTING_PERIOD like ? order by f.OrderNo ",
        {periodPattern(g)});
}

}  // namespace

bool isCountyOfficeDistrict(int32_t districtId) {
    // Compares at most the first two characters, so 10 and 1012345 match, while 1 and 2100000 do
    // not.
    return num(districtId).compare(0, 2, "10") == 0;
}

FormKind formKind(const clsGlobalParam& g) {
    // Tested before the switch because it depends on both groups: here the flag is COE whatever
    // the district id, whereas case 4 below could choose CHARTER.
    if (g.LogonUserGroup == 2 && g.UserGroup == 4) return {"COE", "Charter School(s)"};
    switch (g.UserGroup) {
        case 2:
            return {"COE", "County Offices of Education"};
        case 7:
            return {"COE", "County Auditor"};
        case 3:
            return {"SCHD", "District(s)"};
        case 4:
            return {isCountyOfficeDistrict(g.DistrictID) ? "COE" : "CHARTER", "Charter School(s)"};
        case 5:
            return {"SELPA", "SELPA LEA(s)"};
        default:
            return {"SCHD", "School District(s)"};
    }
}

std::string formNumberList(const std::string& list) {
    std::string out;
    // Only digits and commas can leave this loop, which is why the callers may join the result
    // into an IN list as text. For example, " 29,x,,-5,030" becomes "29,30"; duplicates are kept.
    for (const std::string& item : vb::Split(list, ",")) {
        const std::string t = vb::Trim(item);
        bool digits = !t.empty();
        // The cast matters for bytes above 127: isdigit is undefined for a negative char.
        for (char c : t) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (!digits) continue;
        if (!out.empty()) out += ",";
        out += num(std::stoll(t));
    }
    return out;
}

Statement formsAvailabilityQuery(const clsGlobalParam& g, const std::string& formNoList,
                                 const char* kindFlag, bool priorYearP2) {
    Statement s;
    const std::string numbers = formNumberList(formNoList);
    // A number list takes precedence over both the kind flag and the prior-year mode, so forms 27
    // and 28 can be returned when they are listed.
    if (!numbers.empty()) {
        s.sql =
            "SELECT   f.FORM_NO  from OSB_VEMO_FORMS f  WHERE f.REPORTING_PERIOD like ? and "
            "f.FORM_NO in (" +
            numbers + ")";
    } else if (priorYearP2) {
        s.sql = std::string("SELECT   f.FORM_NO  from OSB_VEMO_FORMS f  WHERE f.") + kindFlag +
                " = 'Y'  and f.form_no <> 27 and f.form_no <> 28 and f.REPORTING_PERIOD like ?";
    } else {
        s.sql = std::string("SELECT   f.FORM_NO  from OSB_VEMO_FORMS f  WHERE f.") + kindFlag +
                " = 'Y'  and f.REPORTING_PERIOD like ? ";
    }
    // Each of the three variants holds exactly one marker, so this single value serves whichever
    // was built.
    s.values.push_back(periodPattern(g));
    return s;
}

Statement formsListQuery(const clsGlobalParam& g, const std::string& formNoList,
                         const std::string& categoryCode, const char* kindFlag, bool priorYearP2) {
    Statement s;
    const std::string numbers = formNumberList(formNoList);
    const std::string counts = " s.NUM_RECORD, s.NUM_ERROR, s.NUM_WARNING, s.LAST_MODIFIED_DATE, ";
    if (!numbers.empty()) {
        s.sql = std::string(
                    "SELECT f.SELECTED, f.FORM_DISPLAY_NAME, f.FORM_TITLE1,  f.FORM_NAME , "
                    "F.FORM_NO,") +
                kCertificate + counts +
                " s.LAST_EDIT_CHECK_DATE, s.LAST_EXPORT_DATE, s.LAST_IMPORT_DATE  , "
                "f.program_type  from OSB_VEMO_FORMS f, LEA_FORMS_STATUS s  WHERE f.FORM_NO = "
                "s.FORM_NO  and f.FORM_NO in (" +
                numbers + ")";
        appendKeyPart(s, g);
        return s;
    }
    // Looks at the group that logged on, not the group being viewed. Group 7 loses form 89 in both
    // modes, and form 30 only outside prior-year P-2 mode.
    const bool auditor = g.LogonUserGroup == 7;
    // The texts of the two modes differ in blanks only; the exclusions differ in form numbers.
    const std::string head =
        priorYearP2 ? "SELECT  f.SELECTED, f.FORM_DISPLAY_NAME, s.PY_FORMS_CORRECTED as "
                      "CORRECTED,T.PY_REASON_DESC  AS REASON_CODE,f.FORM_TITLE1, f.FORM_NAME "
                      ",F.FORM_NO, "
                    : "SELECT   f.SELECTED, f.FORM_DISPLAY_NAME, s.PY_FORMS_CORRECTED as "
                      "CORRECTED,T.PY_REASON_DESC AS REASON_CODE,f.FORM_TITLE1, f.FORM_NAME "
                      ",F.FORM_NO, ";
    const std::string dateTail =
        std::string(
            " s.LAST_EDIT_CHECK_DATE, s.LAST_EXPORT_DATE, "
            "s.LAST_IMPORT_DATE,s.PY_CORRECTION_NOTE,s.PY_REASON_CODE ,f.program_type ") +
        (priorYearP2 ? " " : "");
    const std::string whereHead = priorYearP2 ? " WHERE  S.PY_REASON_CODE = T.PY_REASON_CODE AND "
                                              : " WHERE S.PY_REASON_CODE = T.PY_REASON_CODE AND ";
    std::string exclusion;
    if (priorYearP2) {
        exclusion = auditor ? " = 'Y'  And f.form_no <> 89 and f.form_no <> 27 And f.form_no <> 28 "
                            : " = 'Y'  And f.form_no <> 27 And f.form_no <> 28 ";
    } else {
        exclusion = auditor ? " = 'Y'  And f.form_no <> 89 And f.form_no <> 30 " : " = 'Y' ";
    }
    // The flag lands between the AND that ends whereHead and the "= 'Y'" that starts the
    // exclusion. It has no alias here, so its name must be unique among the three tables. A status
    // row whose reason code is Null or missing from the reason table drops out of the list.
    s.sql = head + kCertificate + counts + dateTail +
            " from OSB_VEMO_FORMS f, LEA_FORMS_STATUS s,PY_CORRECTION_REASON T " + whereHead +
            kindFlag + exclusion + " and f.FORM_NO = s.FORM_NO ";
    // The category marker comes before those of the key part, so its value has to be stored before
    // appendKeyPart runs.
    if (!categoryCode.empty()) {
        s.sql += " and f.CATEGORY = ? ";
        s.values.emplace_back(categoryCode);
    }
    appendKeyPart(s, g);
    return s;
}

Statement statusCatalogueQuery(const clsGlobalParam& g, bool charterAttendanceChecked) {
    struct Pair {
        const char* category;
        const char* flag;
    };
    std::vector<Pair> pairs;
    switch (g.LogonUserGroup) {
        case 2:
            pairs = {{"A", "COE"},  {"A", "schd"}, {"CA", "COE"}, {"R", "COE"},
                     {"R", "schd"}, {"T", "COE"},  {"S", "selpa"}};
            break;
        case 7:
            pairs = {{"T", "COE"}};
            break;
        case 3:
            pairs = {{"A", "schd"}, {"R", "schd"}, {"CA", "charter"}, {"S", "selpa"}};
            break;
        case 5:
            pairs = {{"S", "selpa"}};
            break;
        case 4:
            // Without the check the pairs stay empty, and so does the statement, which tells
            // Initialize_Forms_status that there is nothing to do.
            if (charterAttendanceChecked) {
                pairs = {{"CA", isCountyOfficeDistrict(g.DistrictID) ? "COE" : "charter"}};
            }
            break;
        default:
            break;
    }
    Statement s;
    // Each member adds one marker and one copy of the period pattern: logon group 2 gives seven of
    // both. UNION removes duplicate rows, so a form flagged for both COE and schd comes back once.
    for (const Pair& p : pairs) {
        if (!s.sql.empty()) {
            s.sql += " union ";
            s.sql += kCR;
        }
        // The single-member cut below relies on this exact shape, one character before the SELECT
        // and two after the last marker: of 100 characters it keeps 97, starting at the second.
        s.sql += std::string("(SELECT * from osb_vemo_forms where category = '") + p.category +
                 "' and " + p.flag + " = 'Y' and reporting_period like ?) ";
        s.values.push_back(periodPattern(g));
    }
    // A single member stands without its parentheses (the data layer takes them around the
    // members of a union only).
    if (pairs.size() == 1) s.sql = s.sql.substr(1, s.sql.size() - 3);
    return s;
}

void Initialize_Forms_status(bool charterAttendanceChecked) {
    vb::Procedure proc("frmMain", "Initialize_Forms_status");
    Statement catalogue;
    ado::RecordsetPtr rows;
    // It runs inside the LEA grid's row change: no window events are let in meanwhile.
    proc.step([&] { catalogue = statusCatalogueQuery(globalParam(), charterAttendanceChecked); });
    if (catalogue.sql.empty()) return;
    proc.step([&] { rows = nav::openShared(catalogue.sql, catalogue.values); });
    // A failed open leaves no usable recordset, and the loop below would call IsEOF on it.
    if (!rows || rows->State() != ado::adStateOpen) return;
    proc.step([&] {
        if (!rows->IsEOF()) rows->MoveFirst();
    });
    // The advance is a step of its own, so a failure while handling one form still moves on to the
    // next. If the advance itself fails the loop ends, since it would otherwise repeat the same
    // form forever.
    while (!rows->IsEOF()) {
        proc.step([&] {
            const clsGlobalParam& g = globalParam();
            const vb::Variant formNo = rows->Value("FORM_NO");
            ado::RecordsetPtr status = adoUtils().getNewRecordSet();
            status->setLockType(ado::adLockBatchOptimistic);
            const Statement row = RecordKey::of(g, key::Record)
                                      .form(vb::CLng(formNo))
                                      .where(" select * from LEA_FORMS_STATUS");
            status->Open(paramquery::command(row.sql, row.values));
            // Only a missing row is added, so running this again neither duplicates rows nor
            // resets corrections already entered.
            if (status->IsEOF()) {
                status->AddNew();
                status->setValue("COUNTY_ID", vb::Variant(g.CountyID));
                status->setValue("SCHOOL_DISTRICT_ID", vb::Variant(g.DistrictID));
                status->setValue("SCHOOL_ID", vb::Variant(g.SchoolId));
                status->setValue("PERIOD_ID", vb::Variant(g.ReportPeriod));
                status->setValue("FISCAL_YEAR", vb::Variant(g.ReportYear));
                status->setValue("FORM_NO", formNo);
                status->setValue("PY_FORMS_CORRECTED", vb::Variant("No"));
                // The form list joins on this code, so a Null here would keep the new row out of
                // it.
                status->setValue("PY_REASON_CODE", vb::Variant::Integer(0));
                status->Update();
                // Under batch locking Update only completes the row in the recordset; UpdateBatch
                // sends it to the database.
                status->UpdateBatch();
            }
            status->Close();
        });
        // A form whose row could not be made is passed over; the next refresh tries again.
        if (!proc.step([&] { rows->MoveNext(); })) break;
    }
}

}  // namespace app
