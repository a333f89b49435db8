/*
 * Supplies MultiRowScreen with what is particular to the RocpSchool rows of one LEA and period:
 * the query, the row keys, the names of a new row and the conditions of its edit check. The
 * constructor connects the page header to the LEA directory, and SetNewRowNames later copies the
 * names found there into the row. CheckPrerequisite shows whatever refusal attendanceRefusal
 * returns and blocks the check; an empty text lets it run. The estimated ADA and the certificate
 * number also draw on RocpSchoolAda, which is read apart from the screen's own recordset.
 */
#include "app/screens/rocp/frmRocpSchool.h"

#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/screens/rocp/RocpKeys.h"
#include "app/screens/rocp/RocpPages.h"
#include "app/status/CertificateNumber.h"
#include "app/status/FormsStatus.h"
#include "app/status/clsMyCRC32.h"
#include "forms/Presenter.h"
#include "forms/focus/PageFocus.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"

namespace app {

namespace {

constexpr const char* kRevalidateDistrict =
    "If you change the School District Attendance data, \r\n"
    "you must revalidate Small High School ROC/P ADA/Service Allocation";
constexpr const char* kRevalidateCounty =
    "If you change the Attendance COE data, \r\n"
    "you must revalidate Small High School ROC/P ADA/Service Allocation";


// A key without a directory name is stored as Null, not as an empty string.
vb::Variant nameOrNull(const QString& name) {
    return name.isEmpty() ? vb::Variant::Null() : vb::Variant(name.toStdString());
}

}  // namespace

EntryScreenSpec frmRocpSchool::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmRocpSchool";
    spec.table = "RocpSchool";
    spec.formNo = 95;
    spec.calculate = false;
    spec.switcherOffWithoutRows = true;
    spec.checkSaveInMenu = false;
    EntryPageSlot page{"Small High School ROC/P ADA", "ctlRocpSchool_11", 0,
                       [](QWidget* parent) { return new ctlRocpSchool_1(parent); }, {}};
    // The county office's topic and the districts'; other groups have none.
    page.helpContextFor = [](const clsGlobalParam& gp) {
        return gp.UserGroup == 2 ? 152 : gp.UserGroup == 3 ? 67 : 0;
    };
    // The list takes a copy of the slot, so helpContextFor has to be set before this line.
    spec.pages = {page};
    return spec;
}

frmRocpSchool::frmRocpSchool(ScreenContext context, QWidget* parent)
    : MultiRowScreen(Spec(), std::move(context), parent) {
    // The base constructor has already been given the pages of Spec(), so the page can be looked
    // up here. The look-ups keep the report year of this moment.
    if (ctlRocpSchool_1* p = ctlRocpSchool_11()) useRocpNames(p->header(), GParam().ReportYear);
    // Group 3 is the school district and group 2 the county office; for other groups the notice is
    // left as the base has it.
    if (GParam().UserGroup == 3) revalidationNotice = QString::fromLatin1(kRevalidateDistrict);
    if (GParam().UserGroup == 2) revalidationNotice = QString::fromLatin1(kRevalidateCounty);
}

// The name has to match the slot name in Spec(). If no page has it, or the page is of another
// class, the result is null.
ctlRocpSchool_1* frmRocpSchool::ctlRocpSchool_11() const {
    return dynamic_cast<ctlRocpSchool_1*>(page(QStringLiteral("ctlRocpSchool_11")));
}

Statement frmRocpSchool::LoadQuery() const {
    // Every small high school row of the LEA and period, whatever its school, in key order.
    Statement s = RecordKey::of(context().param,
                                key::Year | key::Period | key::County | key::District)
                      .where("Select * from RocpSchool");
    // The text can be added straight to the sql because it binds no parameter. Its columns follow
    // the order of RowKeyColumns.
    s.sql += " order by ROP, ROP_DISTRICT, SCHOOL_ID";
    return s;
}

std::vector<std::string> frmRocpSchool::RowKeyColumns() const {
    return {"ROP", "ROP_DISTRICT", "SCHOOL_ID"};
}

// The values must line up with RowKeyColumns: the county field of the choice carries the ROC/P,
// the district field the member district. newKeys() is read by the same positions.
std::vector<int32_t> frmRocpSchool::ChosenKeys(const NewRecordResult& chosen) const {
    return {chosen.ResCountyId, chosen.ResDistrictId, chosen.SelectedSchoolId};
}

void frmRocpSchool::SetNewRowNames(ado::Recordset& rs) {
    // Key 0 is the ROC/P. A ROC/P without a row in the report year is stored with type 0.
    rs.setValue("ROCPTYPE", vb::Variant::Integer(getROCPType(newKeys().at(0), GParam().ReportYear)));
    // The names the page shows for the new row's keys.
    const ctlRocpSchool_1* p = ctlRocpSchool_11();
    // These read the header as it stands, so the page must exist and already show the new row's
    // keys when this runs.
    rs.setValue("ROPNAME", nameOrNull(p->RopName()));
    rs.setValue("ROPDISTNAME", nameOrNull(p->SDName()));
    rs.setValue("HIGHSCHOOL", nameOrNull(p->SchoolName()));
}

void frmRocpSchool::cmdCancel_Click() {
    // The base goes first, because hasRow() below has to tell whether a row is left after the
    // cancel.
    MultiRowScreen::cmdCancel_Click();
    // Back on a row, the focus goes into the page, onto A-1. After Cancel's busy spell: the
    // window puts the focus back on Cancel when it is enabled again.
    if (ctlRocpSchool_1* p = ctlRocpSchool_11(); p && hasRow() && isEnabled() && p->isVisible())
        forms::focus::enter(*p, true);
}

QString attendanceRefusal(const clsGlobalParam& gp) {
    struct Prerequisite {
        int32_t group;
        int32_t form;
        const char* table;
        const char* name;
    };
    static const Prerequisite kPrerequisites[] = {
        {3, 21, "ATT_SD", "School District Attendance"},
        {2, 26, "ATTCOE", "Attendance COE"},
    };
    // Stays null for a group outside the table, and such a group may run the check at once. Group
    // 3, for example, gets form 21 with ATT_SD.
    const Prerequisite* pre = nullptr;
    for (const Prerequisite& p : kPrerequisites) {
        if (p.group == gp.UserGroup) pre = &p;
    }
    if (!pre) return {};
    const QString name = QString::fromLatin1(pre->name);
    const QString noRecords =
        QStringLiteral("No records in %1.\r\nCannot process edit check(s) now.").arg(name);
    const QString notPassed =
        QStringLiteral("%1 has not passed the edit check process.\r\nCannot process edit check(s) now.")
            .arg(name);
    FormCheck state = FormCheck::NotPassed;
    try {
        // The LEA's attendance form, whatever its school.
        state = formCheckState(gp, pre->form, pre->table, gp.ReportPeriod, std::nullopt);
    } catch (const std::exception&) {
        // An attendance form that cannot be read has not passed.
        return notPassed;
    }
    // Only Passed falls through to the empty text that means no refusal; having no rows and having
    // failed the check get different messages.
    switch (state) {
        case FormCheck::NoRecords:
            return noRecords;
        case FormCheck::NotPassed:
            return notPassed;
        case FormCheck::Passed:
            break;
    }
    return {};
}

bool frmRocpSchool::CheckPrerequisite() {
    const QString refusal = attendanceRefusal(GParam());
    if (refusal.isEmpty()) return true;
    forms::MsgBox(refusal, forms::vbInformation);
    return false;
}

ParamCollectionPtr frmRocpSchool::CheckParameters() {
    auto params = std::make_shared<ParamCollection>();
    // Every group other than 3 is passed on as "County", not just group 2.
    params->Add(vb::Variant(std::string(GParam().UserGroup == 3 ? "School District" : "County")),
                "UserGroup");
    return params;
}

double frmRocpSchool::getEstAnnualROCPAda(const QString& rop) const {
    bool ok = false;
    // The whole trimmed text has to be a number: "07" gives 7, while "" and "7a" leave ok false
    // and the result 0.
    const long id = rop.trimmed().toLong(&ok);
    if (!ok) return 0;
    try {
        const clsGlobalParam& gp = context().param;
        Statement s = RecordKey::of(gp, key::Year | key::Period | key::County | key::District)
                          .where("Select EstAnnualROCPADA from RocpSchoolAda");
        // The ROC/P is appended after the key conditions, so its value is bound after theirs.
        s.append(" and rop = ?", {vb::Variant::Long(static_cast<int32_t>(id))});
        auto rs = paramquery::readDetached(s);
        // No row, a Null and a stored zero all give 0; the caller cannot tell them apart.
        if (!paramquery::hasRows(rs)) return 0;
        const vb::Variant v = rs->Value("EstAnnualROCPADA");
        return v.isNull() ? 0.0 : vb::CDbl(v);
    } catch (const std::exception&) {
        return 0;
    }
}

int32_t frmRocpSchool::getRocpSmallGroupCertKey() {
    clsGlobalParam& gp = GParam();
    int32_t a = 0;
    const ado::RecordsetPtr& rs = recordset();
    if (hasRow()) {
        // GetGroupCertKey works on the recordset the screen itself is showing, so the current row
        // is noted first and restored afterwards. A position outside 1 to RecordCount is not set
        // again, since it names no row.
        const long position = rs->AbsolutePosition();
        a = GetGroupCertKey(rs, GetSortOrder(gp, "ROCPSCHOOL"));
        if (position >= 1 && position <= rs->RecordCount()) rs->setAbsolutePosition(position);
    }
    int32_t b = 0;
    // There is no catch here: unlike in getEstAnnualROCPAda, a failed read reaches the caller
    // instead of counting as no rows.
    auto ada = paramquery::readDetached(
        RecordKey::of(gp, key::Year | key::Period | key::County | key::District)
            .where("Select * from ROCPSCHOOLADA"));
    if (paramquery::hasRows(ada)) b = GetGroupCertKey(ada, GetSortOrder(gp, "ROCPSCHOOLADA"));
    // The two keys are joined as decimal text, the screen's rows first, and a zero key is left
    // out: 12 and 34 give "1234", 12 and 0 give "12". Changing the order or the handling of zero
    // would change the certificate numbers.
    const std::string joined =
        (a != 0 ? std::to_string(a) : std::string()) + (b != 0 ? std::to_string(b) : std::string());
    return clsMyCRC32().GetCRC32(joined);
}

void OpenRocpSchool(ScreenContext context, QWidget* owner) {
    auto* screen = new frmRocpSchool(std::move(context), owner);
    // Set before Show, as nothing here deletes the screen or touches it afterwards.
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
