// The ROC/P allocation to participating districts (SCHA): per row, the ADA that the ROC/P serves
// from the district and the district's share of the ROC/P revenue limit, the limit per estimated
// annual ADA of the ROC/P's stored worksheet (ROCPALL, or ROCPALLSMALL for a small ROC/P) times
// that ADA. Arithmetic is Decimal (Worksheet.h).

#include <exception>
#include <string>

#include "ado/Recordset.h"
#include "calc/front/FrontCalculations.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

using vb::RoundValue;
using vb::Variant;

// The ROC/P that is always treated as a small ROC/P.
constexpr int32_t kAlwaysSmallRocp = 74872;

// Of several matching rows (one per school of the LEA), the first by key.
constexpr const char* kBySchool = " ORDER BY School_ID";

void calculateRow(ado::Recordset& rs, WorksheetConnection& db, const std::string& where) {
    const Variant rop = rs.Value("ROP");
    const std::string ropText = KeyText(rop);
    const std::string rocpAndDistrict = " and rop = " + ropText + " and school_district_id = " +
                                        KeyText(rs.Value("SCHOOL_DISTRICT_ID"));
    const std::string participating =
        " and rop = " + ropText + " and rop_district = " + KeyText(rs.Value("ROP_DISTRICT")) +
        " and school_district_id = " + KeyText(rs.Value("SCHOOL_DISTRICT_ID"));

    std::shared_ptr<ado::Recordset> source;  // the ROC/P's worksheet row
    if (!holds(Variant::Eq(rop, Variant::Long(kAlwaysSmallRocp)))) {
        auto local = db.query("SELECT * FROM Rocplocal" + where + participating + kBySchool);
        if (!hasNoRows(*local)) {
            Put(rs, "ADA", DecOf(*local, "EstAnnADA"));
            source =
                db.query("SELECT EstimatedAnnualADA as EstAnnADA, ROCPRevenueLimit FROM RocpAll" +
                         where + rocpAndDistrict + kBySchool);
        }
        db.close(local);
    }
    if (!source) {
        auto local =
            db.query("SELECT * FROM rocpschoolrevlocal" + where + participating + kBySchool);
        if (!hasNoRows(*local)) {
            Put(rs, "ADA", DecOf(*local, "SDAllocatedROCPADA"));
            source = db.query("SELECT * FROM RocpAllSmall" + where + rocpAndDistrict + kBySchool);
        }
        db.close(local);
    }
    Variant ada = DecOf(rs, "ADA");
    if (ada.isNull() || ada.isEmpty()) ada = Put(rs, "ADA", Zero());
    if (!source) {
        // No local row serves the district: the row keeps its ADA, and with no worksheet of its
        // own to take a rate from (never the row before's) its share is 0.
        Put(rs, "RevLt", Zero());
        return;
    }
    // A missing worksheet row fails here.
    const Variant estimated = DecOf(*source, "EstAnnADA");
    Variant share = Zero();
    if (holds(Variant::Gt(estimated, Zero()))) {
        const Variant perAda = RoundValue(DecOf(*source, "ROCPRevenueLimit") / estimated, 10);
        share = RoundValue(perAda * ada, 0);
    }
    Put(rs, "RevLt", share);
    db.close(source);
}

}  // namespace

bool CalcSCHA(const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr&) {
    ado::Recordset& rs = requireRecordset(CurrentValues);
    return walkRows(rs, KeysFrom::CurrentRow, [&]() -> RowStep {
        const std::string where = BuildWhereFyCountyPeriod(rs);
        auto db = std::make_shared<WorksheetConnection>();
        return [&rs, db, where] { calculateRow(rs, *db, where); };
    });
}

}  // namespace calc
