/*
 * Runs the school rows of forms 110, 111 and 112 by overriding steps of MultiRowScreen, with the
 * differences between the forms read from a SmallSchoolKind. A new school passes from ChooseNewRow
 * through newSchool_ to SetNewRowNames, so the choice must come first. SaveAllowed judges the
 * typed values and CheckPrerequisite the district's attendance data; both show a message and
 * return false to refuse. The free functions behind them return the refusal as text, empty for
 * none, and leave the showing to their callers.
 */
#include "app/screens/small_schools/frmSmallSchool.h"

#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/status/FormsStatus.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Rounding.h"

namespace app {

namespace {

constexpr const char* kCannot = "\r\nCannot process edit check(s) now.";
constexpr const char* kNoAttendance = "No records in School District Attendance.";
constexpr const char* kNotPassed =
    "School District Attendance has not passed the edit check process.";
constexpr const char* kAdaRange =
    "School District Attendance ADA (Elementary + High) must be greater than 0 and less than "
    "2501 to be eligible to complete this entry screen.";
constexpr const char* kRevalidate = "If you change the School District Attendance data, \r\n";
constexpr const char* kInvalidDate = "Invalid date provided";
constexpr const char* kDateRange =
    "Date Range should be between July 1st and June 30th of the current fiscal year.";
// Must match the date box name in continuationPage, as the box is found by it.
constexpr const char* kDateColumn = "DaterApproved";

// A null figure counts as 0 instead of reaching the number conversion.
double numberOr0(const ado::RecordsetPtr& rs, const char* field) {
    const vb::Variant v = rs->Value(field);
    return v.isNull() ? 0.0 : vb::CDbl(v);
}

}  // namespace

// Static because the constructor calls it to build the base's argument, before the screen's own
// members exist.
EntryScreenSpec frmSmallSchool::Spec(const SmallSchoolKind& kind) {
    EntryScreenSpec spec;
    spec.module = kind.table;
    spec.table = kind.table;
    spec.formNo = kind.formNo;
    spec.calculate = false;
    // The page factory keeps this pointer and the screen keeps a reference to the same kind, so
    // the kind must outlive both. A temporary would leave them dangling.
    const SmallSchoolKind* k = &kind;
    spec.pages = {
        {"Regular ADA", kind.pageInstance, kind.helpContext,
         [k](QWidget* parent) { return new SmallSchoolPage(k->page(), parent); }, {}},
    };
    return spec;
}

frmSmallSchool::frmSmallSchool(const SmallSchoolKind& kind, ScreenContext context,
                               QWidget* parent)
    : MultiRowScreen(Spec(kind), std::move(context), parent), kind_(kind) {
    revalidationNotice = QString::fromLatin1(kRevalidate) + QString::fromLatin1(kind.noticeLine);
    // Picker and ADA source are called through these members, so a caller can replace them after
    // construction. Neither may be left empty: calling an empty std::function throws.
    pickSchool = &frmBRL_SD_NSES_ADA_NewRec::PickSchool;
    districtAda = &districtAdaTotal;
}

// Gives null when the page is absent or of another type, and the callers here test for that.
SmallSchoolPage* frmSmallSchool::schoolPage() const {
    return dynamic_cast<SmallSchoolPage*>(page(QString::fromLatin1(kind_.pageInstance)));
}

Statement frmSmallSchool::LoadQuery() const {
    // Every school row of the district; the school's id orders them.
    Statement s = RecordKey::of(context().param, key::Year | key::Period | key::County |
                                                     key::District)
                      .where("Select * from " + spec().table);
    // Added after where() has built the conditions, since the ordering must close the statement.
    s.sql += " order by SCHOOL_ID";
    return s;
}

std::vector<std::string> frmSmallSchool::RowKeyColumns() const {
    return {"SCHOOL_ID"};
}

// The keys follow RowKeyColumns, which names one column, so the front one is the school id. No
// keys means no row, and the empty id clears both heading labels.
void frmSmallSchool::KeysShown(const std::vector<QString>& keys) {
    SmallSchoolPage* p = schoolPage();
    if (!p) return;
    p->setSCHOOL_ID(keys.empty() ? QString() : keys.front());
}

bool frmSmallSchool::ChooseNewRow() {
    const SchoolPick pick = pickSchool(GParam());
    // An id of 0 or less is refused even when accepted: 0 is the default of SchoolPick and stands
    // for the district's own row in the attendance check. newSchool_ keeps its former value on
    // refusal.
    if (!pick.accepted || pick.schoolId <= 0) return false;
    newSchool_ = pick.schoolId;
    if (SmallSchoolPage* p = schoolPage()) p->setSCHOOL_ID(QString::number(newSchool_));
    return true;
}

// Relies on newSchool_ from an accepted ChooseNewRow. FundingModel is named just for the kinds
// that carry the flag.
void frmSmallSchool::SetNewRowNames(ado::Recordset& rs) {
    rs.setValue("SCHOOL_ID", vb::Variant::Long(newSchool_));
    if (kind_.fundingModel) rs.setValue("FundingModel", vb::Variant::Integer(1));
}

// The advice comes before the date check, so a single save can show two warnings and then still be
// refused for its date.
bool frmSmallSchool::SaveAllowed() {
    SmallSchoolPage* p = schoolPage();
    if (!p) return false;
    // The warnings are advice: the row is saved with what was typed.
    if (fteWarns(kind_, p->ColumnValue("NumberOfTeacher"))) {
        forms::MsgBox(QString::fromLatin1(kind_.fteWarning), forms::vbInformation);
    }
    if (adaWarns(kind_, p->ColumnValue(QString::fromLatin1(kind_.adaColumn)))) {
        forms::MsgBox(QString::fromLatin1(kind_.adaWarning), forms::vbInformation);
    }
    if (!kind_.approvalDate) return true;
    QString normalized;
    const QString refusal =
        approvalDateRefusal(p->DateText(kDateColumn), GParam().ReportYear, &normalized);
    // On refusal the box keeps the text as typed, and the normalized form is not written.
    if (!refusal.isEmpty()) {
        forms::MsgBox(refusal, forms::vbInformation);
        return false;
    }
    // A write by code: the user's next keystroke still marks the screen changed.
    p->setDateText(kDateColumn, normalized);
    return true;
}

QString checkSaveRefusal(const SmallSchoolKind& kind, const clsGlobalParam& gp,
                         const std::function<double(const clsGlobalParam&)>& districtAda) {
    QString refusal = districtAttendanceRefusal(gp);
    // The tests run from left to right: the exception query is skipped when attendance already
    // refuses or the kind has no ADA rule, and the ADA is fetched last.
    if (refusal.isEmpty() && kind.districtAdaRule && districtHasAdaException(gp)) {
        const double ada = districtAda(gp);
        // Both ends are open: 0 is refused, 2500.99 passes and 2501 is refused. The negated form
        // also refuses a value that is not a number.
        if (!(ada > 0 && ada < 2501)) refusal = QString::fromLatin1(kAdaRange) + kCannot;
    }
    return refusal;
}

bool frmSmallSchool::CheckPrerequisite() {
    const QString refusal = checkSaveRefusal(kind_, GParam(), districtAda);
    if (refusal.isEmpty()) return true;
    forms::MsgBox(refusal, forms::vbInformation);
    return false;
}

// The switch has no default, so a state added to FormCheck without a case here would fall through
// to the empty text and count as passed.
QString districtAttendanceRefusal(const clsGlobalParam& gp) {
    // The district's own attendance row (school 0).
    switch (formCheckState(gp, 21, "ATT_SD", gp.ReportPeriod, 0)) {
        case FormCheck::NoRecords:
            return QString::fromLatin1(kNoAttendance) + kCannot;
        case FormCheck::NotPassed:
            return QString::fromLatin1(kNotPassed) + kCannot;
        case FormCheck::Passed:
            break;
    }
    return {};
}

bool districtHasAdaException(const clsGlobalParam& gp) {
    Statement s = RecordKey::of(gp, key::Year | key::County | key::District)
                      .where("select EXCEPTION_SD_2501 from QVN_LEAS");
    // The key conditions already stand in the statement, so these are joined with "and". A
    // district without a matching row counts as having no exception, and checkSaveRefusal then
    // skips the ADA limit.
    s.sql += " and stat_type = 'OPEN' and lea_type = 3 and EXCEPTION_SD_2501 = -1";
    return paramquery::hasRows(paramquery::query(s));
}

double districtAdaTotal(const clsGlobalParam& gp) {
    Statement s = RecordKey::of(gp, key::Year | key::Period | key::County | key::District)
                      .where(
                          "select ELEM_REGSCHL_KINDER + ELEM_REGSCHL_GRADE1TO3 + "
                          "ELEM_REGSCHL_GRADE4TO6 + ELEM_REGSCHL_GRADE7TO8 + ELEM_REGSCHL_OPP + "
                          "ELEM_REGSCHL_HOME + ELEM_SP_EDU_SP_DAY_CLASS + "
                          "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS as elem, HIGH_REGSCHL_GRADE9TO12 + "
                          "HIGH_REGSCHL_OPP + HIGH_REGSCHL_HOME + HIGH_SP_EDU_SP_DAY_CLASS + "
                          "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS as high from ATT_SD");
    // School is not among the keys, so several rows can match. Ascending order puts school 0, the
    // district's own row, ahead of positive ids, and the figures are read without moving on from
    // there.
    s.sql += " order by SCHOOL_ID";
    auto rs = paramquery::query(s);
    // The 0 returned here lies outside the open range in checkSaveRefusal, so a missing row is
    // refused, not let through.
    if (!paramquery::hasRows(rs)) return 0.0;
    // The figures carry two decimals: the sum is rounded to them, so that 2500.99 stays below
    // the limit whatever the binary digits of its parts.
    return vb::CDbl(vb::RoundValue(vb::Variant(numberOr0(rs, "elem") + numberOr0(rs, "high")), 2));
}

QString approvalDateRefusal(const QString& boxText, int32_t reportYear, QString* normalized) {
    QString t = boxText;
    // Unfilled mask places become blanks. An untouched "__/__/____" turns into two blanks, a
    // slash, two blanks, a slash and four blanks, which trims to the text compared below. The
    // length of 10 guards the fixed positions read later.
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (t.trimmed() == QLatin1String("/  /") || t.size() < 10) {
        return QString::fromLatin1(kInvalidDate);
    }
    vb::Date date;
    if (!vb::TryParseDate(t.toStdString(), date)) return QString::fromLatin1(kInvalidDate);
    // The parts are read by position, so "07/01/2004" gives 7, 1 and 2004, and are compared with
    // the converted date. If "02/30/2005" were rolled over to March 2, month 3 would differ from
    // 2; if "13/01/2004" were read as January 13, month 1 would differ from 13.
    bool okMonth = false, okDay = false, okYear = false;
    const int month = t.mid(0, 2).trimmed().toInt(&okMonth);
    const int day = t.mid(3, 2).trimmed().toInt(&okDay);
    const int year = t.mid(6, 4).trimmed().toInt(&okYear);
    // A text the conversion reads only by rolling it over, or in another order, is no date.
    if (!okMonth || !okDay || !okYear || vb::Month(date) != month || vb::Day(date) != day ||
        vb::Year(date) != year) {
        return QString::fromLatin1(kInvalidDate);
    }
    // The report year is the one in which the fiscal year starts. For 2004 the range runs from
    // 07/01/2004 to 06/30/2005, both days included.
    const vb::Date first = vb::DateSerial(reportYear, 7, 1);
    const vb::Date last = vb::DateSerial(reportYear + 1, 6, 30);
    if (date < first || date > last) return QString::fromLatin1(kDateRange);
    // The caller may pass null when it wants just the verdict. The target is written on success
    // alone, with zeros added, so month 7 becomes "07".
    if (normalized) {
        *normalized = QStringLiteral("%1/%2/%3")
                          .arg(month, 2, 10, QLatin1Char('0'))
                          .arg(day, 2, 10, QLatin1Char('0'))
                          .arg(year, 4, 10, QLatin1Char('0'));
    }
    return {};
}

namespace {

// The form number must have a kind, as the result is dereferenced untested. The screen deletes
// itself on unload, so the pointer must not be used once Show has returned.
void openKind(int32_t formNo, ScreenContext context, QWidget* owner) {
    auto* screen = new frmSmallSchool(*smallSchoolKind(formNo), std::move(context), owner);
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace

// The number selects table, page and rules together, so each opener must keep the number of its
// own form.
void OpenBRL_SD_NSCHS_ADA(ScreenContext context, QWidget* owner) {
    openKind(110, std::move(context), owner);
}
void OpenBRL_SD_NSES_ADA(ScreenContext context, QWidget* owner) {
    openKind(111, std::move(context), owner);
}
void OpenBRL_SD_NSHS_ADA(ScreenContext context, QWidget* owner) {
    openKind(112, std::move(context), owner);
}

}  // namespace app
