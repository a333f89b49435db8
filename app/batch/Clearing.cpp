// The clearing of calculated worksheets (Clearing.h).

#include "app/batch/Clearing.h"

#include <algorithm>
#include <exception>

#include "ado/Transaction.h"
#include "app/batch/BaseRevenue.h"
#include "app/data/ParamQuery.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace app::batch {

namespace {

using paramquery::num;

// The catalogue condition of a type; empty for a type that is none of the three.
std::string catalogueCondition(const std::string& type) {
    // Each text is a bare condition without "where". The caller puts it in parentheses. For the
    // charter type only 'S' counts, while the other two also take 'RS'.
    if (type == kCountyType) return " coe='S' or coe = 'RS'";
    if (type == kDistrictType) return " schd='S' or schd = 'RS'";
    if (type == kCharterType) return " Charter='S' ";
    return {};
}

// Two row conditions for one scope: summary applies to the tables named in summaryTables, main to
// the others. The names there are in upper case because they are compared with an upper-cased
// name. An empty main marks a type and group with nothing to delete.
struct Conditions {
    std::string main, summary;
    std::vector<std::string> summaryTables;
};

Conditions conditionsOf(const ClearScope& s) {
    const std::string y = num(s.year), c = num(s.logonCounty), d = num(s.logonDistrict),
                      p = num(s.period);
    Conditions k;
    if (s.batchType == kCountyType && s.logonUserGroup == 2) {
        k.main = " fiscal_year = " + y + " and   COUNTY_ID = " + c +
                 " and  SCHOOL_DISTRICT_ID = " + d + " AND PERIOD_ID = " + p;
        k.summary = k.main + " and school_id =0 ";
        k.summaryTables = {"APPSUMMARY"};
    } else if (s.batchType == kDistrictType && (s.logonUserGroup == 2 || s.logonUserGroup == 3)) {
        // A county office clears every district of the county except its own id, a district only
        // itself. With logonDistrict 500, group 2 gets <> 500 and group 3 gets = 500.
        k.main = " fiscal_year = " + y + " and  COUNTY_ID = " + c + " and  SCHOOL_DISTRICT_ID " +
                 (s.logonUserGroup == 2 ? "<> " : "= ") + d + " AND PERIOD_ID = " + p;
        k.summary = k.main + (s.logonUserGroup == 2 ? " and school_id =0 " : " and school_id = 0 ");
        // The charter steps use SuppIns and AppSummary as well. The added school_id = 0 keeps the
        // charter schools' rows in them when a district run is cleared; the charter conditions
        // take the rows with a school.
        k.summaryTables = {"SUPPINS", "APPSUMMARY"};
    } else if (s.batchType == kCharterType && s.logonUserGroup == 2) {
        k.main = " fiscal_year = " + y + " and  COUNTY_ID = " + c + " AND PERIOD_ID = " + p +
                 " and school_id <> 0";
    } else if (s.batchType == kCharterType && s.logonUserGroup == 3) {
        k.main = " fiscal_year = " + y + " and  COUNTY_ID = " + c + " AND PERIOD_ID = " + p +
                 " AND SCHOOL_DISTRICT_ID = " + d + " and school_id <> 0 ";
    } else if (s.batchType == kCharterType && s.logonUserGroup == 4) {
        k.main = " fiscal_year = " + y + " and  COUNTY_ID = " + c + " AND PERIOD_ID = " + p +
                 " AND SCHOOL_DISTRICT_ID = " + d + " AND SCHOOL_ID = " + num(s.logonSchool);
    }
    return k;
}

// Expects the name already in upper case. These tables are passed over even when the catalogue
// marks them for the type.
bool neverCleared(const std::string& upper) {
    return upper == "ADASCICSN" || upper == "SENPSLCIESTIMATEREPORT" ||
           upper == "SENPSLCIESTIMATEREPORTSUMMARY2";
}

}  // namespace

ClearResult ClearCalculatedWorksheets(const ado::ConnectionPtr& conn, const ClearScope& scope,
                                      const std::function<void()>& afterTable) {
    ClearResult result;
    const std::string condition = catalogueCondition(scope.batchType);
    const Conditions k = conditionsOf(scope);
    // Both tests come before the transaction, so an unknown scope never reaches a DELETE with
    // nothing after its WHERE.
    if (condition.empty() || k.main.empty()) {
        result.cleared = true;  // nothing of this type and group is the batch's to delete
        return result;
    }
    try {
        // All deletes lie between here and commit(). An exception from one of them skips the
        // commit and ends in a handler below.
        ado::Transaction transaction(conn);
        auto forms = paramquery::readDetached(conn, "Select FORM_NAME from osb_vemo_forms where (" +
                                                        condition + ") order by FORM_NO");
        for (; !forms->IsEOF(); forms->MoveNext()) {
            const vb::Variant name = forms->Value("FORM_NAME");
            const std::string table = name.isNull() ? std::string() : name.asString();
            const std::string upper = vb::UCase(table);
            if (!table.empty() && !neverCleared(upper)) {
                const bool summary = std::find(k.summaryTables.begin(), k.summaryTables.end(),
                                               upper) != k.summaryTables.end();
                paramquery::execute(
                    conn, "DELETE FROM " + table + " WHERE " + (summary ? k.summary : k.main));
                result.tables.push_back(table);
            }
            // Runs for skipped names too, and while the transaction is still open. An exception
            // thrown by the callback therefore stops the clearing like a failed delete.
            if (afterTable) afterTable();
        }
        transaction.commit();
        result.cleared = true;
    } catch (const vb::Err& e) {
        // The list is emptied because the deletes before the failure were not committed; cleared
        // is still false.
        result.tables.clear();
        result.failure = e.Description;
    } catch (const std::exception& e) {
        result.tables.clear();
        result.failure = e.what();
    }
    return result;
}

}  // namespace app::batch
