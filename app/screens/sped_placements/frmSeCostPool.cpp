/*
 * Runs the cost pool claims, one row per student, on top of the entry flow of MultiRowScreen. Add
 * New carries the chosen provider in pending_: ChooseNewRow fills it, NewRowChosen shows it, and
 * SetNewRowKeys writes it into the row and clears it, so they must run in that order. RowShown
 * puts the stored provider of an existing claim back on the page. SaveAllowed holds back a save
 * until the dates and the student id pass. The small SELPA flag is read once in the constructor
 * and applied to the page for shown and new rows alike.
 */
#include "app/screens/sped_placements/frmSeCostPool.h"

#include <QDate>

#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/screens/sped_placements/frmProviderChoice.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kTable = "SeCostPool";

QString textOf(const vb::Variant& v) {
    return QString::fromStdString(vb::TextOf(v)).trimmed();
}

}  // namespace

bool frmSeCostPool::CheckDateBox(const QString& text) {
    QString t = text;
    // Unfilled places of the mask become blanks that can be trimmed: "_5/1_/2004" reads as month
    // 5, day 1, year 2004.
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    // The length is tested before t[2] and t[5] are read, so a short text never reaches those
    // lines.
    if (t.trimmed() == QLatin1String("/  /") || t.size() != 10) return false;
    if (t[2] != QLatin1Char('/') || t[5] != QLatin1Char('/')) return false;
    bool okMonth = false, okDay = false, okYear = false;
    const int month = t.mid(0, 2).trimmed().toInt(&okMonth);
    const int day = t.mid(3, 2).trimmed().toInt(&okDay);
    const int year = t.mid(6, 4).trimmed().toInt(&okYear);
    // The year must fill its four places; QDate would take the year 204 as valid.
    if (!okMonth || !okDay || !okYear || t.mid(6, 4).trimmed().size() != 4) return false;
    return QDate(year, month, day).isValid();
}

EntryScreenSpec frmSeCostPool::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmSeCostPool";
    spec.table = kTable;
    spec.formNo = 100;
    spec.calculate = false;
    spec.residenceRows = false;
    spec.hiddenAsciiEntries = false;
    spec.pages = {
        {"Extraordinary Cost Pool Claim", "ctlSeCostPool_11", 180,
         [](QWidget* parent) { return new ctlSeCostPool_1(parent); }, {}},
    };
    return spec;
}

frmSeCostPool::frmSeCostPool(ScreenContext context, QWidget* parent)
    : MultiRowScreen(Spec(), std::move(context), parent) {
    // No type is passed, so the default 0 applies. The member can be replaced to supply a choice
    // without the dialog.
    providerDialog = [](const std::string& table) { return chooseProvider(table); };
    const clsGlobalParam& gp = GParam();
    try {
        // The query itself filters on the flag, so finding any row is the answer.
        necessarySmall_ = paramquery::hasRows(paramquery::readDetached(
            "select NSSelpa from QVN_LEAS where county_id = ? and school_district_id = ? and "
            "school_id = ? and fiscal_year = ? and NSSelpa = -1",
            {vb::Variant::Long(gp.CountyID), vb::Variant::Long(gp.DistrictID),
             vb::Variant::Long(gp.SchoolId), vb::Variant::Long(gp.ReportYear)}));
    } catch (const std::exception&) {
        // A directory without the flag names no necessary small SELPA.
        necessarySmall_ = false;
    }
}

ctlSeCostPool_1* frmSeCostPool::ctlSeCostPool_11() const {
    // The name must match the one given to the page in Spec(); the cast gives null for a page of
    // another class.
    return dynamic_cast<ctlSeCostPool_1*>(page(QStringLiteral("ctlSeCostPool_11")));
}

Statement frmSeCostPool::LoadQuery() const {
    // The order clause is added to the end of this text, so the base statement must not bring one
    // of its own.
    Statement s = EntryScreen::LoadQuery();
    // Key order, so that a claim keeps its place from one reading to the next.
    s.sql += " order by VELDRISStudentID";
    return s;
}

// The tests run from cheap to costly, and the first failure shows its message and ends the save;
// the database is asked only when the dates and the id are filled in properly.
bool frmSeCostPool::SaveAllowed() {
    ctlSeCostPool_1* p = ctlSeCostPool_11();
    const bool birth = CheckDateBox(p->DateText(QStringLiteral("StudentBirthDate")));
    const bool placement = CheckDateBox(p->DateText(QStringLiteral("StudentPlacementDate")));
    // One message covers both dates and does not say which one failed.
    if (!birth || !placement) {
        forms::MsgBox(QStringLiteral("Invalid date provided"), forms::vbInformation);
        return false;
    }
    const QString id = p->FieldText(QStringLiteral("VELDRISStudentID"));
    if (id.isEmpty()) {
        forms::MsgBox(QStringLiteral("Must enter a VELDRIS Student ID"), forms::vbInformation);
        return false;
    }
    // Unique per LEA and period on every save; the claim being saved does not count.
    Statement taken = RecordKey::of(GParam(), key::Record)
                          .where("select VELDRISStudentID from SeCostPool")
                          .append(" and VELDRISStudentID = ?", {vb::Variant(id.toStdString())});
    // A new claim has no id of its own to leave out, so for it any match is a duplicate.
    if (!NewRecord() && hasRow()) {
        const vb::Variant own = recordset()->Value("VELDRISStudentID");
        // A Null id must not be compared: in SQL "<> Null" is never true and would hide real
        // duplicates.
        if (!own.isNull()) taken.append(" and VELDRISStudentID <> ?", {own});
    }
    if (paramquery::hasRows(paramquery::readDetached(taken))) {
        forms::MsgBox(QStringLiteral("VELDRIS Student ID already exists"), forms::vbInformation);
        return false;
    }
    return true;
}

bool frmSeCostPool::ChooseNewRow() {
    // Cleared first, so that a cancelled dialog leaves no provider from an earlier attempt. A
    // blank name counts as no choice.
    pending_ = ProviderChoice{};
    ProviderChoice choice = providerDialog(kTable);
    if (!choice.chosen || choice.provider.name.trimmed().isEmpty()) return false;
    pending_ = choice;
    return true;
}

void frmSeCostPool::NewRowChosen(const NewRecordResult& /*chosen*/) {
    ctlSeCostPool_11()->showProvider(pending_.provider);
    ctlSeCostPool_11()->txtThreSmallSELPA_Enable(necessarySmall_);
}

void frmSeCostPool::SetNewRowKeys(ado::Recordset& rs) {
    // The base sets its keys first; the provider columns are then added to the same row.
    MultiRowScreen::SetNewRowKeys(rs);
    const Provider& p = pending_.provider;
    rs.setValue("UserAdded", vb::Variant::Integer(pending_.userAdded));
    putProviderColumns(rs,
                       {{"Name", p.name}, {"Address", p.address}, {"City", p.city},
                        {"State", p.state}, {"Zip", p.zip}, {"LicenseNumber", p.code}},
                       context().leaRow);
    // Cleared last, because p refers into pending_.
    pending_ = ProviderChoice{};
}

void frmSeCostPool::RowShown() {
    ctlSeCostPool_1* p = ctlSeCostPool_11();
    if (hasRow()) {
        ado::Recordset& rs = *recordset();
        // The values go by position: name, address, city, state, zip, then the license number as
        // code.
        p->showProvider({textOf(rs.Value("Name")), textOf(rs.Value("Address")),
                         textOf(rs.Value("City")), textOf(rs.Value("State")),
                         textOf(rs.Value("Zip")), textOf(rs.Value("LicenseNumber"))});
    } else {
        // An empty provider wipes the lines, so those of the last claim shown do not linger.
        p->showProvider({});
    }
    MultiRowScreen::RowShown();
    // Comes after the base call, so that the state set here is the one that stands.
    p->txtThreSmallSELPA_Enable(necessarySmall_);
}

void frmSeCostPool::Cancelled() {
    MultiRowScreen::Cancelled();
    // The abandoned choice must not reach a later new row.
    pending_ = ProviderChoice{};
}

void OpenSeCostPool(ScreenContext context, QWidget* owner) {
    auto* screen = new frmSeCostPool(std::move(context), owner);
    // The screen frees itself when it unloads, so the pointer must not be used once the modal Show
    // returns.
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
