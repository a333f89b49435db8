/*
 * Reduces the CERT_KEY values of a form's rows to one 32-bit number by joining them as text and
 * taking the CRC of the result. Row order changes that number, so GetSortOrder supplies the
 * primary key order that GetGroupCertKey sorts by. Forms spread over several tables get a number
 * per table through foldAs, and the texts of those numbers are joined in a fixed order and
 * digested again. The row keys must be stamped beforehand, since nothing here computes them. The
 * WHERE clause helpers narrow a query by the logon's user group.
 */
#include "app/status/CertificateNumber.h"

#include "app/data/RecordKey.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsTableCols.h"
#include "app/status/CertKeys.h"
#include "app/status/StatusDb.h"
#include "app/status/clsMyCRC32.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

// Zero becomes empty text, so a table without rows adds nothing to a combined number: 0 and 123
// join as "123", not "0123".
std::string numberText(int32_t number) {
    return number == 0 ? std::string() : statusdb::num(number);
}

using paramquery::hasRows;

// GetGroupCertKey with the sort order of `formCode`, the record's formname switched for the call.
int32_t foldAs(clsGlobalParam& gp, const std::string& formCode, const ado::RecordsetPtr& rs) {
    if (!hasRows(rs)) return 0;
    const std::string previous = gp.formname;
    gp.formname = formCode;
    std::string order;
    // The empty table name makes GetSortOrder fall back on gp.formname, which is why the form code
    // is put there first. The old name goes back on failure too, as the caller keeps using the
    // record.
    try {
        order = GetSortOrder(gp, "");
    } catch (...) {
        gp.formname = previous;
        throw;
    }
    gp.formname = previous;
    return GetGroupCertKey(rs, order);
}

// The rows of the record's LEA and period in a table.
Statement leaRows(const clsGlobalParam& gp, const std::string& table) {
    return RecordKey::of(gp, key::Record).where("Select * from " + table);
}

}  // namespace

// Leaves the recordset unsorted and off its starting row, so a caller that needs its own sort or
// position must set them again. A Null key adds no text.
int32_t GetGroupCertKey(const ado::RecordsetPtr& rs, const std::string& sortOrder) {
    int32_t result = 0;
    vb::Procedure proc("modCOE", "GetGroupCertKey");
    if (!hasRows(rs)) return 0;
    clsMyCRC32 crc;
    std::string fold;
    proc.step([&] { rs->MoveFirst(); });
    proc.step([&] {
        // The sort property takes bare column names: " Order by A, B" becomes "A, B".
        rs->setSort(vb::Trim(vb::Replace(sortOrder, "Order by", "")));
        if (!(rs->IsBOF() && rs->IsEOF())) rs->MoveFirst();
    });
    proc.step([&] {
        while (!rs->IsEOF()) {
            fold += certValueText(rs->Value("CERT_KEY"));
            rs->MoveNext();
        }
    });
    result = crc.GetCRC32(fold);
    proc.step([&] { rs->setSort(""); });
    return result;
}

// Unlike GetGroupCertKey, this folds the rows in the order the recordset already has, so the
// caller's order decides the number.
int32_t genFormCertKey(const ado::RecordsetPtr& rs) {
    vb::Procedure proc("modMain", "genFormCertKey");
    if (!hasRows(rs)) return 0;
    clsMyCRC32 crc;
    std::string fold;
    proc.step([&] { rs->MoveFirst(); });
    while (!rs->IsEOF()) {
        // A Null key cannot be written as a number; ignoring it leaves the row out.
        proc.step([&] { fold += vb::CStr(vb::Variant(vb::CLng(rs->Value("CERT_KEY")))); });
        // Without the break, a failed move that is ignored would fold the same row forever.
        if (!proc.step([&] { rs->MoveNext(); })) break;
    }
    return crc.GetCRC32(fold);
}

// Keys A and B give " Order by A, B", with a leading space so that it can follow a select. A table
// without primary keys gives empty text.
std::string GetSortOrder(const clsGlobalParam& gp, const std::string& table_name) {
    std::string result;
    vb::Procedure proc("modMain", "GetSortOrder");
    proc.step([&] {
        const std::string table = table_name.empty() ? gp.formname : table_name;
        auto keys = clsTableCols().getPKeys(table);
        const auto names = keys ? keys->texts() : std::vector<std::string>();
        for (size_t i = 0; i < names.size(); ++i)
            result += (i == 0 ? " Order by " : ", ") + names[i];
    });
    return result;
}

// Year, period and county are in every result. Logon groups 2 and 7 stop there; group 3 stops at
// the district only while UserGroup is 3 as well, so logon group 3 with UserGroup 4 also gets the
// school.
unsigned whereClauseColumns(const clsGlobalParam& gp) {
    unsigned columns = key::Year | key::Period | key::County;
    if (gp.LogonUserGroup == 2 || gp.LogonUserGroup == 7) return columns;
    columns |= key::District;
    if (gp.LogonUserGroup == 3 && gp.UserGroup == 3) return columns;
    return columns | key::School;
}

std::string GetWhereClause(const clsGlobalParam& gp) {
    std::string result;
    vb::Procedure proc("modMain", "GetWhereClause");
    proc.step([&] {
        // The clause is text for its callers; its numbers are the record's own.
        const unsigned columns = whereClauseColumns(gp);
        result = " Where PERIOD_ID = " + statusdb::num(gp.ReportPeriod) +
                 " and FISCAL_YEAR = " + statusdb::num(gp.ReportYear) +
                 " and COUNTY_ID = " + statusdb::num(gp.CountyID);
        if (columns & key::District)
            result += " and SCHOOL_DISTRICT_ID = " + statusdb::num(gp.DistrictID);
        if (columns & key::School) result += " and SCHOOL_ID = " + statusdb::num(gp.SchoolId);
    });
    return result;
}

// The caller holds the rows of one table and the other's are read from the database.
int32_t getAttCsBgCoeGroupCertKey(clsGlobalParam& gp, const ado::RecordsetPtr& rs,
                                  bool rsIsAttCsBgCoe) {
    int32_t result = 0;
    vb::Procedure proc("modCOE", "getAttCsBgCoeGroupCertKey");
    ado::RecordsetPtr other;
    proc.step([&] {
        other = statusdb::read(leaRows(gp, rsIsAttCsBgCoe ? "AttcsbgCoeADA" : "AttCsBgCoe"));
    });
    // Sorting the two into fixed roles gives the same number from either side: 12 for coe and 34
    // for ada are digested as "1234" whichever one the caller passed.
    const ado::RecordsetPtr& coe = rsIsAttCsBgCoe ? rs : other;
    const ado::RecordsetPtr& ada = rsIsAttCsBgCoe ? other : rs;
    int32_t coeNumber = 0, adaNumber = 0;
    proc.step([&] { coeNumber = foldAs(gp, "ATTCSBGCOE", coe); });
    proc.step([&] { adaNumber = foldAs(gp, "ATTCSBGCOEADA", ada); });
    proc.step([&] {
        // The record's row count covers both tables.
        const long rows =
            (hasRows(coe) ? coe->RecordCount() : 0) + (hasRows(ada) ? ada->RecordCount() : 0);
        gp.NumRecord = vb::CInt(vb::Variant(static_cast<double>(rows)));
    });
    proc.step(
        [&] { result = clsMyCRC32().GetCRC32(numberText(coeNumber) + numberText(adaNumber)); });
    return result;
}

int32_t getSciCsGroupCertKey(clsGlobalParam& gp, const ado::RecordsetPtr& rs) {
    int32_t result = 0;
    vb::Procedure proc("modCOE", "getSciCsGroupCertKey");
    ado::RecordsetPtr tracks;
    proc.step([&] { tracks = statusdb::read(leaRows(gp, "SciCsTrack")); });
    int32_t sciNumber = 0, trackNumber = 0;
    proc.step([&] { sciNumber = foldAs(gp, "SCICS", rs); });
    proc.step([&] { trackNumber = foldAs(gp, "SCICSTRACK", tracks); });
    proc.step([&] {
        // Track rows enter the checksum but not this count.
        gp.NumRecord =
            vb::CInt(vb::Variant(static_cast<double>(hasRows(rs) ? rs->RecordCount() : 0)));
    });
    proc.step(
        [&] { result = clsMyCRC32().GetCRC32(numberText(sciNumber) + numberText(trackNumber)); });
    return result;
}

// A null recordset leaves its number at 0 and so adds no text. NumRecord is not touched here.
int32_t getInfantFundingGroupCertKey(clsGlobalParam& gp, const ado::RecordsetPtr& funding,
                                     const ado::RecordsetPtr& allocation,
                                     const ado::RecordsetPtr& transfer) {
    int32_t result = 0;
    vb::Procedure proc("frmInfantFunding", "getInfantFundingGroupCertKey");
    int32_t numbers[3] = {0, 0, 0};
    const std::pair<const char*, const ado::RecordsetPtr*> tables[] = {
        {"INFANTFUNDING", &funding},
        {"INFANTFUNDINGALLOCATION", &allocation},
        {"INFANTFUNDINGTRANSFER", &transfer}};
    for (size_t i = 0; i < 3; ++i) {
        const ado::RecordsetPtr& rs = *tables[i].second;
        proc.step([&] {
            if (!rs) return;
            const vb::Variant filter = rs->Filter();
            // The fold must cover rows that the current filter hides, so the filter is lifted for
            // the call and put back even when the fold throws.
            rs->setFilter(vb::Variant(std::string()));
            try {
                numbers[i] = foldAs(gp, tables[i].first, rs);
            } catch (...) {
                rs->setFilter(filter);
                throw;
            }
            rs->setFilter(filter);
        });
    }
    proc.step([&] {
        result = clsMyCRC32().GetCRC32(numberText(numbers[0]) + numberText(numbers[1]) +
                                       numberText(numbers[2]));
    });
    return result;
}

// Each table is counted in its own step, so if one count fails and is ignored, the other still
// enters the sum.
long getAllocationTranferRecCount(const clsGlobalParam& gp) {
    long result = 0;
    vb::Procedure proc("frmInfantFunding", "getAllocationTranferRecCount");
    for (const char* table : {"InfantFundingAllocation", "InfantFundingTransfer"}) {
        proc.step([&] {
            auto rs = statusdb::read(
                RecordKey::of(gp, key::Record).where(std::string("Select count(*) as N from ") +
                                                     table));
            if (hasRows(rs)) result += vb::CLng(rs->Value("N"));
        });
    }
    return result;
}

}  // namespace app
