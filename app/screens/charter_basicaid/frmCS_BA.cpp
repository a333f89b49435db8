/*
 * Sets up the one-page basic aid supplement screen on top of MultiRowScreen and decides whether
 * its edit check may run. The constructor stores the district type in one agreed spelling, which
 * CheckPrerequisite and CheckParameters both use. blockGrantRefusal does the deciding without any
 * dialog: it returns the text to show, or an empty string to go ahead. CheckPrerequisite shows
 * that text and turns it into a yes or no.
 */
#include "app/screens/charter_basicaid/frmCS_BA.h"

#include "app/data/ParamQuery.h"
#include "app/screens/charter_basicaid/ctlCS_BA_1.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace app {

namespace {

constexpr const char* kNoRecords =
    "No records in Attendance Charter School Block Grant.\r\nCannot process edit check(s) now.";
constexpr const char* kNonResident =
    "Attendance Charter School Block Grant with non resident data has not passed the edit check "
    "process.\r\nCannot process edit check(s) now.";
constexpr const char* kNpsLci =
    "Attendance Charter School Block Grant with NPS/LCI ADA has not passed the edit check "
    "process.\r\nCannot process edit check(s) now.";
constexpr const char* kRevalidate =
    "If you change any of the Attendance Charter School Block Grant data, \r\n"
    "you must revalidate Basic Aid Supplement Charter School";

// "unif" gives "UNIFIED" and "Elem" gives "ELEM". blockGrantRefusal compares with "UNIFIED"
// exactly, so a raw type must pass through here first.
std::string checkedDistrictType(const std::string& stored) {
    std::string type = vb::UCase(stored);
    return type == "UNIF" ? std::string("UNIFIED") : type;
}

}  // namespace

EntryScreenSpec frmCS_BA::Spec() {
    EntryScreenSpec spec;
    spec.module = "CS_BA";
    spec.table = "CS_BA";
    spec.formNo = 50;
    spec.calculate = false;
    spec.captionWithSchool = true;
    spec.pages = {
        {"ADA", "ctlCS_BA_11", 77, [](QWidget* parent) { return new ctlCS_BA_1(parent); }, {}},
    };
    return spec;
}

// The context is moved into the base, so the district type is read through GParam() once the base
// is built.
frmCS_BA::frmCS_BA(ScreenContext context, QWidget* parent)
    : MultiRowScreen(Spec(), std::move(context), parent),
      districtType_(checkedDistrictType(GParam().DistrictType)) {
    revalidationNotice = QString::fromLatin1(kRevalidate);
}

// The name has to equal the one given to the page in Spec; otherwise the answer is nullptr.
ctlCS_BA_1* frmCS_BA::ctlCS_BA_11() const {
    return dynamic_cast<ctlCS_BA_1*>(page(QStringLiteral("ctlCS_BA_11")));
}

QString blockGrantRefusal(const clsGlobalParam& gp, const std::string& districtType) {
    ado::RecordsetPtr rs;
    try {
        // The values are bound in the order of the question marks: year, period, county, district,
        // school. The inner join gives no row when either table lacks the school, which ends in
        // the no-records text.
        rs = paramquery::readDetached(
            "SELECT A.last_edit_check_date, A.num_error, A.num_record, A.LAST_MODIFIED_DATE, "
            "B.Type FROM LEA_Forms_Status AS A INNER JOIN Att_CS_BG_U AS B "
            "ON A.Fiscal_Year = B.Fiscal_Year AND A.Period_ID = B.Period_ID "
            "AND A.County_ID = B.County_ID AND A.School_District_ID = B.School_District_ID "
            "AND A.School_ID = B.School_ID "
            "WHERE A.Form_No = 45 AND A.FISCAL_YEAR = ? AND A.period_id = ? AND A.county_id = ? "
            "AND A.School_District_ID = ? AND A.School_ID = ?",
            {vb::Variant::Long(gp.ReportYear), vb::Variant::Long(gp.ReportPeriod),
             vb::Variant::Long(gp.CountyID), vb::Variant::Long(gp.DistrictID),
             vb::Variant::Long(gp.SchoolId)});
    } catch (const std::exception&) {
        // Block grant data that cannot be read has not passed its check.
        return QString::fromLatin1(kNoRecords);
    }
    if (!paramquery::hasRows(rs)) return QString::fromLatin1(kNoRecords);
    const vb::Variant count = rs->Value("num_record");
    // A null or zero record count lets the check run without a look at the dates.
    if (count.isNull() || vb::CDbl(count) <= 0) return {};
    const bool unified = districtType == "UNIFIED";
    // Unified districts are judged by the row of type 11, others by type 1, each with its own
    // refusal text.
    const int32_t type = unified ? 11 : 1;
    const QString refusal = QString::fromLatin1(unified ? kNonResident : kNpsLci);
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
        const vb::Variant t = rs->Value("Type");
        // Null is tested first, so that CLng only gets a value.
        if (t.isNull() || vb::CLng(t) != type) continue;
        const vb::Variant checked = rs->Value("last_edit_check_date");
        const vb::Variant errors = rs->Value("num_error");
        const vb::Variant modified = rs->Value("LAST_MODIFIED_DATE");
        if (checked.isNull() || errors.isNull() || vb::CDbl(errors) > 0) return refusal;
        // Equal times pass; a check at 10:00 with a change at 10:05 is refused. A null change date
        // counts as unchanged.
        if (!modified.isNull() && vb::CDate(checked) < vb::CDate(modified)) return refusal;
        // The first row of the wanted type decides; later ones are not read.
        return {};
    }
    // Having no row of the wanted type refuses as well.
    return refusal;
}

bool frmCS_BA::CheckPrerequisite() {
    if (GParam().LogonDistrictID == kExemptLogonDistrict) return true;
    const QString refusal = blockGrantRefusal(GParam(), districtType_);
    if (refusal.isEmpty()) return true;
    forms::MsgBox(refusal, forms::vbInformation);
    return false;
}

ParamCollectionPtr frmCS_BA::CheckParameters() {
    auto params = std::make_shared<ParamCollection>();
    params->Add(vb::Variant(districtType_), "DistrictType");
    params->Add(vb::Variant::Long(GParam().LogonDistrictID), "LogonDistrictID");
    return params;
}

void OpenCS_BA(ScreenContext context, QWidget* owner) {
    auto* screen = new frmCS_BA(std::move(context), owner);
    // Set before Show, because a modal Show returns only after the screen has closed; nothing here
    // deletes the screen.
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
