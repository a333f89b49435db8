/*
 * Writes, resets and evaluates the status rows of the entry screens. UpdateCOEFormsStatus brings
 * the rows of a form up to date inside one transaction, with a path of its own for form 113, whose
 * rows are rebuilt from the countymodel table. UpdateSetCOEFormsStatus instead changes an existing
 * row with a single UPDATE, and formCheckState only reads, judging from the dates and error count
 * that the writers leave behind. The writers use the shared connection of statusdb, so their
 * statements can belong to one transaction.
 */
#include "app/status/FormsStatus.h"

#include <memory>

#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsGlobalParam.h"
#include "app/status/StatusDb.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

using statusdb::num;
using statusdb::perDistrictForm;

constexpr const char* kModule = "modCOE";

// Gives one row per district of the county, with its number of model rows in NumCount; a district
// with 12 model rows yields 12. The key can stand in HAVING because year, period and county are
// all grouping columns.
Statement countyModelCounts(const clsGlobalParam& gp) {
    Statement s{
        " select FISCAL_YEAR,PERIOD_ID,COUNTY_ID,SCHOOL_DISTRICT_ID, count(*) as NumCount from "
        "countymodel  group by FISCAL_YEAR,PERIOD_ID,COUNTY_ID,SCHOOL_DISTRICT_ID  having ",
        {}};
    const RecordKey having = RecordKey::of(gp, key::Year | key::Period | key::County);
    return s.append(having.conditions(), having.values())
        .append(" order by county_id, school_district_id");
}

// Covers both a missing recordset and one that exists but was not opened.
bool isOpen(const ado::RecordsetPtr& rs) {
    return rs && rs->State() == ado::adStateOpen;
}

}  // namespace

bool UpdateCOEFormsStatus(const clsGlobalParam& gp, bool editCheck) {
    vb::Procedure proc(kModule, "UpdateCOEFormsStatus");
    const int32_t form = gp.FormNo;
    const bool countyForm = form == 113;

    // The county model form keeps one row per district of the county.
    RecordKey rowKey =
        RecordKey::of(gp, countyForm ? key::Year | key::Period | key::County | key::Form
                                     : key::Record | key::Form);
    // For form 113 this adds school 0 to a key without a district, so it matches the rows of all
    // the county's districts. For forms 110 to 112 it replaces the record's school.
    if (countyForm || perDistrictForm(form)) rowKey.school(0);
    auto statement = [&](const std::string& head, const std::string& tail = {}) {
        Statement s = rowKey.where(head);
        return s.append(tail);
    };

    std::unique_ptr<statusdb::Transaction> tx;
    // Opened before the first read, so that deletes, inserts, the batch and the purge stand or
    // fall together. A return before the commit leaves them uncommitted.
    if (!proc.step([&] { tx = std::make_unique<statusdb::Transaction>(); })) return false;

    ado::RecordsetPtr rs;
    ado::RecordsetPtr counts;
    bool ok = true;
    // Chains the steps: once one has failed, ok stays false and the later bodies are skipped, the
    // commit included.
    auto run = [&](const std::function<void()>& body) {
        if (ok) ok = proc.step(body);
        return ok;
    };

    // 1: the rows of the key.
    rs = statusdb::read(statement(" select * from LEA_FORMS_STATUS"));
    if (!isOpen(rs)) return false;
    bool empty = statusdb::isEmpty(rs);

    // 2: the county model form rebuilds its rows from the model every time.
    if (countyForm && !empty) {
        run([&] { statusdb::execute(statement(" delete * from LEA_FORMS_STATUS")); });
        // Sends form 113 into the rebuild below, just as if there had been no rows.
        empty = true;
    }

    // 3: a missing row is added with its key and no correction.
    if (empty && !countyForm) {
        run([&] {
            // Only the key and the correction columns are set here. The new row stays current in
            // the recordset; step 6 fills in its status columns and the submit sends it.
            rs->AddNew();
            rs->setValue("FISCAL_YEAR", vb::Variant::Long(gp.ReportYear));
            rs->setValue("PERIOD_ID", vb::Variant::Long(gp.ReportPeriod));
            rs->setValue("COUNTY_ID", vb::Variant::Long(gp.CountyID));
            rs->setValue("SCHOOL_DISTRICT_ID", vb::Variant::Long(gp.DistrictID));
            rs->setValue("PY_REASON_CODE", vb::Variant::Integer(0));
            rs->setValue("PY_FORMS_CORRECTED", "No");
            rs->setValue("SCHOOL_ID", vb::Variant::Long(perDistrictForm(form) ? 0 : gp.SchoolId));
            rs->setValue("FORM_NO", vb::Variant::Long(form));
        });
    }

    // 4 and 5: one row per district that has county model rows, then those rows anew.
    if (countyForm && empty) {
        run([&] {
            counts = statusdb::read(countyModelCounts(gp));
            // Thrown so that the step fails and ok turns false; a plain return would count as
            // success.
            if (!isOpen(counts)) throw vb::Err(ado::adErrObjectClosed);
            // A county without model rows gets no status rows; the re-read then finds nothing and
            // step 6 has nothing to do.
            if (statusdb::isEmpty(counts)) return;
            counts->MoveFirst();
            while (!counts->IsEOF()) {
                // Eleven values fill the eleven question marks; the school, the reason code and
                // the corrected flag are literals. A change to the column list must keep the order
                // of the values in step.
                statusdb::execute(
                    " insert into lea_forms_status(FISCAL_YEAR,PERIOD_ID,COUNTY_ID,"
                    "SCHOOL_DISTRICT_ID,SCHOOL_ID,FORM_NO,CERTIFICATE_NUMBER,NUM_RECORD,NUM_ERROR,"
                    "NUM_WARNING,LAST_MODIFIED_DATE,LAST_EDIT_CHECK_DATE,py_reason_code,"
                    "py_forms_corrected) values(?,?,?,?,0,?,?,?,?,?,?,?,0,'No')",
                    {vb::Variant::Long(gp.ReportYear), vb::Variant::Long(gp.ReportPeriod),
                     vb::Variant::Long(gp.CountyID), counts->Value("SCHOOL_DISTRICT_ID"),
                     vb::Variant::Long(form), vb::Variant::Long(gp.CertKey),
                     counts->Value("NumCount"), vb::Variant::Integer(gp.NumError),
                     vb::Variant::Integer(gp.NumWarning), statusdb::dateValue(gp.LastModifiedDate),
                     statusdb::dateValue(gp.EditCheckDate)});
                counts->MoveNext();
            }
        });
        run([&] {
            // The recordset of step 1 predates the delete and the inserts, so the rows are read
            // again before they are edited.
            rs = statusdb::read(statement(" select * from LEA_FORMS_STATUS",
                                          " and CERTIFICATE_NUMBER is not null"));
            if (!isOpen(rs)) throw vb::Err(ado::adErrObjectClosed);
        });
    }

    // 6 and 7: the status columns of every row.
    run([&] {
        if (statusdb::isEmpty(rs)) return;
        rs->MoveFirst();
        while (!rs->IsEOF()) {
            // Without an edit check the date already in the row is kept.
            if (editCheck)
                rs->setValue("LAST_EDIT_CHECK_DATE", statusdb::dateValue(gp.EditCheckDate));
            if (countyForm) {
                // Narrows the counts to the row's district to pick up its NumCount. The filter is
                // taken off again straight away, so the next row searches the whole set.
                counts->setFilter("school_district_id = " +
                                  vb::CStr(rs->Value("SCHOOL_DISTRICT_ID")));
                vb::Variant count = counts->Value("NumCount");
                counts->setFilter("");
                rs->setValue("NUM_RECORD", count);
            } else {
                rs->setValue("NUM_RECORD", vb::Variant::Integer(gp.NumRecord));
            }
            rs->setValue("CERTIFICATE_NUMBER", vb::Variant::Long(gp.CertKey));
            rs->setValue("NUM_ERROR", vb::Variant::Integer(gp.NumError));
            rs->setValue("NUM_WARNING", vb::Variant::Integer(gp.NumWarning));
            rs->setValue("LAST_MODIFIED_DATE", statusdb::dateValue(gp.LastModifiedDate));
            rs->Update();
            rs->MoveNext();
        }
    });

    // 8: a refused batch stops here, before the purge, and nothing of the call is kept.
    if (!ok) return false;
    // Submitted on the connection that holds the transaction, so that a later failure can still
    // undo the batch.
    if (!clsDataAccess().SubmitRecordset(rs, "", statusdb::conn())) return false;

    // 9: placeholder and reset rows of every LEA and form go.
    run([&] {
        // The rows written above carry gp.CertKey and so escape this. It does reach rows that
        // UpdateSetCOEFormsStatus has reset and those that ValidateDeleteFormStatus has blanked,
        // whichever form they belong to.
        statusdb::execute("delete * from LEA_FORMS_STATUS where CERTIFICATE_NUMBER is null");
    });
    run([&] { tx->commit(); });
    return ok;
}

// Asks first whether the form's table has rows at all, then judges the status row. NoRecords
// therefore wins even if a status row with a good check exists.
FormCheck formCheckState(const clsGlobalParam& gp, int32_t formNo, const std::string& table,
                         int32_t period, std::optional<int32_t> school) {
    vb::VariantArray lea = {vb::Variant::Long(gp.ReportYear), vb::Variant::Long(period),
                            vb::Variant::Long(gp.CountyID), vb::Variant::Long(gp.DistrictID)};
    std::string where =
        " where fiscal_year = ? and period_id = ? and county_id = ? and school_district_id = ?";
    // Without a school the count takes in all schools of the district, and the status query's sort
    // puts the lowest school first.
    if (school) {
        where += " and school_id = ?";
        lea.push_back(vb::Variant::Long(*school));
    }
    // `table` is the program's own name of the form's table.
    const ado::RecordsetPtr rows =
        paramquery::readDetached("select count(*) as n from " + table + where, lea);
    if (!paramquery::hasRows(rows) || vb::CDbl(rows->Value("n")) <= 0) return FormCheck::NoRecords;
    vb::VariantArray values = lea;
    // The form number goes last, matching the question mark added after the shared conditions.
    values.push_back(vb::Variant::Long(formNo));
    const ado::RecordsetPtr status = paramquery::readDetached(
        "select last_edit_check_date,num_error,LAST_MODIFIED_DATE from lea_forms_status" + where +
            " and form_no = ? order by school_id",
        values);
    if (!paramquery::hasRows(status)) return FormCheck::NotPassed;
    const vb::Variant checked = status->Value("last_edit_check_date");
    const vb::Variant errors = status->Value("num_error");
    const vb::Variant modified = status->Value("LAST_MODIFIED_DATE");
    // Passed needs a check date, a known error count of 0 and no later change; warnings do not
    // matter. Checked at 10:00 and modified at 10:05 fails, while equal times pass, as does a row
    // without a modification date.
    const bool passed = !checked.isNull() && !errors.isNull() && vb::CDbl(errors) <= 0 &&
                        (modified.isNull() || !(vb::CDate(checked) < vb::CDate(modified)));
    return passed ? FormCheck::Passed : FormCheck::NotPassed;
}

// Changes only a row that already exists. The reset blanks the certificate number, so the row
// falls to the purge of the next successful UpdateCOEFormsStatus call.
bool UpdateSetCOEFormsStatus(const clsGlobalParam& gp, bool reset) {
    vb::Procedure proc(kModule, "UpdateSetCOEFormsStatus");
    std::string sql = "Update LEA_FORMS_STATUS set ";
    vb::VariantArray values;
    if (reset) {
        sql +=
            " CERTIFICATE_NUMBER=null,  NUM_RECORD=null,  NUM_ERROR=null,  NUM_WARNING=null,  "
            "LAST_EDIT_CHECK_DATE=null,  LAST_EXPORT_DATE=null,  LAST_MODIFIED_DATE=null,  "
            "LAST_IMPORT_DATE=null,  PY_REASON_CODE=0,  PY_CORRECTION_NOTE=null,  "
            "PY_FORMS_CORRECTED='No' ";
    } else {
        // The check date is left alone, so a modification date later than it makes formCheckState
        // answer NotPassed until the form is checked again.
        sql += " CERTIFICATE_NUMBER=" + num(gp.CertKey) + ",  NUM_RECORD=" + num(gp.NumRecord) +
               ",  LAST_MODIFIED_DATE=?";
        values.push_back(statusdb::dateValue(gp.LastModifiedDate));
    }
    Statement s{sql, values};
    // Extends s in place; the key's values come after the date, as their conditions come after the
    // SET list.
    RecordKey::of(gp, key::Record | key::Form).appendWhere(s);
    // The shared connection, so that a screen's delete and this reset can be one transaction.
    return proc.step([&] { statusdb::execute(s); });
}

int32_t getFormDetails(const std::string& formCode) {
    int32_t result = 0;
    vb::Procedure proc(kModule, "getFormDetails");
    proc.step([&] {
        auto rs = paramquery::query(
            statusdb::conn(),
            "select  FORM_NO from OSB_VEMO_FORMS where ucase(FORM_NAME)= ? order by FORM_NO",
            {vb::Variant(vb::UCase(formCode))});
        // The sort makes this the lowest number if several rows share the name. If the step fails
        // before this assignment, the function returns 0.
        result = vb::CLng(rs->Value("FORM_NO"));
    });
    return result;
}

}  // namespace app
