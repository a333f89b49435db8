/*
 * Shows the user's parameter rows beside the state's and lets the user save or restore them.
 * selpaScope() builds the condition shared by the load, the state read and the restore, so all
 * three work on the same set of rows. The state's rows are kept in state_, whose cursor
 * findStatePartner() places on the match for the current user row before PageFromRow() reads from
 * it. On a save, SaveAllowed() has to accept the texts before PageToRow() converts them and works
 * out the total. A restore replaces the rows in one transaction and then reads both sets again.
 */
#include "app/screens/selpa_params/frmLeaSelpaParams.h"

#include "ado/Transaction.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/screens/selpa_params/ctlLeaSelpaParams_1.h"
#include "forms/ControlCollection.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/Decimal.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kTable = "LeaSelpaParams";
constexpr const char* kStateTable = "LeaSelpaParamsActual";
constexpr const char* kNoRows = "No matching parameters available for this login. Cannot continue..";
constexpr const char* kRestoreQuestion =
    "Do you want to restore the original parameters?\r\n"
    "If Yes, all user entered parameter information in the database will be overwritten!";
constexpr const char* kRestoreFailed =
    "The original parameters could not be restored. Your parameters were left as they were.";
// The columns of A-1 to A-4, which PageToRow() adds up into InAllocTotal.
const char* const kUnits[] = {"InAllocSDC1", "InAllocSDC2", "InAllocRs", "InAllocDIS"};
// All four must agree before a state row counts as the partner of a user row.
const char* const kKey[] = {"fiscal_year", "Au_County", "school_district_id",
                            "SELPA_DistrictRegion"};

// A bound box of the page: "txt" + its property; the state's boxes end in "Actual".
struct BoundBox {
    forms::NumBox* box;
    QString column;
    bool state;
};

// Finds the boxes by name instead of from a list, so a box added to the page is filled and saved
// without a change here. Controls that are not number boxes drop out at the cast.
std::vector<BoundBox> boundBoxes(const forms::entry::EntryPage& page) {
    std::vector<BoundBox> out;
    for (forms::Control* c : page.Controls()) {
        auto* box = dynamic_cast<forms::NumBox*>(c ? c->asWidget() : nullptr);
        if (!box) continue;
        const QString name = box->Name();
        if (!name.startsWith(QLatin1String("txt")) || name.startsWith(QLatin1String("txtDUMMY")))
            continue;
        QString column = name.mid(3);
        // "txtSDCrateActual" gives column "SDCrate" with state set, "txtSDCrate" gives the same
        // column without it. The word is looked for anywhere but cut from the end, so a column's
        // own name must not contain it.
        const bool state = column.toUpper().contains(QLatin1String("ACTUAL"));
        if (state) column.chop(6);
        out.push_back({box, column, state});
    }
    return out;
}

// Null matches only Null. Other values are compared as text without regard to case, so a number 19
// in one table matches the text "19" in the other.
bool sameKeyValue(const vb::Variant& a, const vb::Variant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    return QString::fromStdString(vb::CStr(a))
               .compare(QString::fromStdString(vb::CStr(b)), Qt::CaseInsensitive) == 0;
}

// Serves the message about a bad entry; a column that is on no line gives an empty label.
const char* lineOf(const QString& column) {
    for (const SelpaLine& l : selpaLines()) {
        if (column.compare(QLatin1String(l.column), Qt::CaseInsensitive) == 0) return l.label;
    }
    return "";
}

}  // namespace

// head may be any statement that can take a where clause at its end: the callers pass a select, a
// delete and an insert with a select. The values must stay in the order of the question marks,
// county before year, with the group's own value last. An empty result means no access to any row,
// and callers must then run nothing without a condition.
std::optional<Statement> selpaScope(const std::string& head, int32_t group,
                                    const clsGlobalParam& own) {
    Statement s{head + " where AU_county = ? and fiscal_year = ?",
                {vb::Variant::Long(own.CountyID), vb::Variant::Long(own.ReportYear)}};
    switch (group) {
        case 2: break;
        case 3: s.append(" and school_district_id = ?", {vb::Variant::Long(own.DistrictID)}); break;
        case 5: s.append(" and SELPA_AURegion = ?", {vb::Variant(own.AURegion)}); break;
        default: return std::nullopt;
    }
    return s;
}

// "(1,234.50)" loses its parentheses and comma and becomes -1234.5. Blank text is 0, but "()"
// gives nothing, because the test for empty text comes before the parentheses are removed. Commas
// are dropped wherever they stand, so "1,2" reads as 12.
std::optional<double> selpaBoxNumber(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return 0.0;
    bool negative = false;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return negative ? -v : v;
}

EntryScreenSpec frmLeaSelpaParams::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmLeaSelpaParams";
    spec.table = kTable;
    spec.calculate = false;
    spec.checkSave = false;
    spec.statusRow = false;
    spec.addsRows = false;
    spec.deletesRows = false;
    spec.residenceRows = false;
    spec.hiddenAsciiEntries = false;
    // The page name given here is the one ctlLeaSelpaParams_11() looks up, so the two must change
    // together.
    spec.pages = {
        {"SELPA Parameters", "ctlLeaSelpaParams_11", 117,
         [](QWidget* parent) { return new ctlLeaSelpaParams_1(parent); }, {}},
    };
    return spec;
}

// context has already been moved into the base when group_ is set, which is why the group is read
// through globalParam(). It is read once and stays the same for the life of the screen.
frmLeaSelpaParams::frmLeaSelpaParams(ScreenContext context, QWidget* parent)
    : MultiRowScreen(Spec(), std::move(context), parent), group_(globalParam().LogonUserGroup) {
    // The menu items the screen has no use for stay hidden, as designed.
    for (const char* item : {"mnuFile_SaveAndCheck", "mnuSep1", "mnuFile_Print",
                             "mnuPrinterSetup", "mnuNote"}) {
        Menu(item)->setVisible(false);
    }
    Menu("mnuFile_Save")->setCaption(QStringLiteral("Save"));
    // Restore takes the place of the edit check, which the screen does not have.
    cmdEditCheck->setVisible(false);
    cmdRestore = new forms::CommandButton(picControl);
    cmdRestore->setName("cmdRestore");
    cmdRestore->setCaption(QStringLiteral("&Restore"));
    cmdRestore->Move(cmdEditCheck->Left(), cmdEditCheck->Top(), cmdEditCheck->Width(),
                     cmdEditCheck->Height());
    cmdRestore->setTabIndex(cmdEditCheck->TabIndex());
    QObject::connect(cmdRestore, &forms::CommandButton::Click, this, [this] { cmdRestore_Click(); });
}

ctlLeaSelpaParams_1* frmLeaSelpaParams::ctlLeaSelpaParams_11() const {
    // Null when the page is absent or of another type; RowShown() tests for that.
    return dynamic_cast<ctlLeaSelpaParams_1*>(page(QStringLiteral("ctlLeaSelpaParams_11")));
}

Statement frmLeaSelpaParams::LoadQuery() const {
    std::optional<Statement> s = selpaScope(std::string("Select * from ") + kTable, group_, context().param);
    // A group without a scope sees no row.
    if (!s) return Statement{std::string("Select * from ") + kTable + " where 0 = 1", {}};
    // The order clause can only be added after selpaScope() has finished the condition, since text
    // appended later would otherwise follow it.
    s->sql += " order by SELPA_DistrictRegion";
    return *s;
}

// state_ is cleared first, so a group without a scope or a failed read leaves no rows from an
// earlier read behind.
void frmLeaSelpaParams::readStateRows() {
    state_.reset();
    std::optional<Statement> s =
        selpaScope(std::string("Select * from ") + kStateTable, group_, GParam());
    if (!s) return;
    s->sql += " order by SELPA_DistrictRegion";
    try {
        state_ = paramquery::readDetached(*s);
    } catch (const std::exception&) {
        // A database without the state's table shows no state values.
        state_.reset();
    }
}

// Searches from the first state row and stops at the first match, leaving the cursor of state_ on
// it. PageFromRow() relies on that position, so nothing may move state_ between the two. The check
// for rows comes first because state_ can be null.
bool frmLeaSelpaParams::findStatePartner() {
    if (!paramquery::hasRows(state_) || !hasRow()) return false;
    ado::Recordset& user = *recordset();
    for (state_->MoveFirst(); !state_->IsEOF(); state_->MoveNext()) {
        bool same = true;
        for (const char* k : kKey) same = same && sameKeyValue(state_->Value(k), user.Value(k));
        if (same) return true;
    }
    return false;
}

void frmLeaSelpaParams::Form_Load() {
    vb::Procedure proc(module(), "Form_Load");
    // The state's rows are read before the base class loads the user's, so they are at hand
    // whenever a page is filled.
    proc.step([&] { readStateRows(); });
    MultiRowScreen::Form_Load();
    setCaption(QStringLiteral("SELPA Parameters"));
    if (!hasRow()) forms::MsgBox(QString::fromLatin1(kNoRows), forms::vbInformation);
}

// An empty state box means that there is no partner row, while 0 means a stored zero or a Null.
// User boxes show 0 for a Null and when the page is cleared. Unless clearing, a current row is
// needed, since the user's values are read from recordset().
void frmLeaSelpaParams::PageFromRow(forms::entry::EntryPage& page, RowFill why) {
    const bool clear = why == RowFill::Clear;
    vb::Procedure proc(module(), "SetValuesFromRsParam");
    const bool partner = !clear && findStatePartner();
    for (const BoundBox& b : boundBoxes(page)) {
        proc.step([&] {
            if (b.state) {
                if (!partner) return b.box->setText(QString());
                const vb::Variant v = state_->Value(b.column.toStdString());
                return b.box->setValue(v.isNull() ? 0.0 : vb::CDbl(v));
            }
            if (clear) return b.box->setValue(0.0);
            const vb::Variant v = recordset()->Value(b.column.toStdString());
            b.box->setValue(v.isNull() ? 0.0 : vb::CDbl(v));
        });
    }
}

bool frmLeaSelpaParams::SaveAllowed() {
    for (forms::entry::EntryPage* p : pages()) {
        for (const BoundBox& b : boundBoxes(*p)) {
            // Tests whether there is a number, not what it is, so 0 and an empty box pass. The
            // first bad user box stops the save, and its line label is named in the message.
            if (b.state || selpaBoxNumber(b.box->Text())) continue;
            forms::MsgBox(QStringLiteral("Line %1 does not hold a number: \"%2\". The parameters "
                                         "were not saved.")
                              .arg(QString::fromLatin1(lineOf(b.column)), b.box->Text()),
                          forms::vbExclamation);
            return false;
        }
    }
    return true;
}

// Expects SaveAllowed() to have passed; otherwise a text that is no number would be stored as 0.
void frmLeaSelpaParams::PageToRow(forms::entry::EntryPage& page) {
    ado::Recordset& rs = *recordset();
    for (const BoundBox& b : boundBoxes(page)) {
        if (b.state) continue;
        rs.setValue(b.column.toStdString(), vb::Variant(selpaBoxNumber(b.box->Text()).value_or(0)));
    }
    // The total of the units, exact to their cents whatever the box showed.
    vb::Decimal total;
    // The units are read back from the row, so this has to follow the loop that stores them. The
    // loop also stores the A-5 box's own figure, which the sum then replaces. Adding as Decimal
    // keeps 0.10 + 0.20 at 0.30, where doubles would give 0.30000000000000004.
    for (const char* unit : kUnits) total = total + vb::CDec(rs.Value(unit));
    rs.setValue("InAllocTotal", vb::Variant(total.toDouble()));
}

// The county name comes from the logon's parameters, the other header values from the row. Without
// a row the header keeps its last text, but the position display is still refreshed.
void frmLeaSelpaParams::RowShown() {
    ctlLeaSelpaParams_1* p = ctlLeaSelpaParams_11();
    if (hasRow() && p) {
        ado::Recordset& rs = *recordset();
        p->setAuCty(vb::CLng(rs.Value("Au_County")));
        p->setAuCtyName(QString::fromStdString(GParam().CountyName));
        p->setDistid(vb::CLng(rs.Value("school_district_id")));
        p->setDistName(QString::fromStdString(vb::TextOf(rs.Value("SchoolDistrictName"))));
        p->setSELPAcodeId(QString::fromStdString(vb::TextOf(rs.Value("SELPA_DistrictRegion"))));
    }
    ShowRecordPosition();
}

void frmLeaSelpaParams::cmdRestore_Click() {
    vb::Procedure proc(module(), "cmdRestore_Click");
    if (forms::MsgBox(QString::fromLatin1(kRestoreQuestion), forms::vbQuestion | forms::vbYesNo,
                      QStringLiteral("Forecasting")) != forms::vbYes) {
        return;
    }
    const std::optional<Statement> remove =
        selpaScope(std::string("delete from ") + kTable, group_, GParam());
    // The condition lands on the select, so only state rows in scope are copied. Without a column
    // list the values go in by position, so both tables need the same columns in the same order.
    const std::optional<Statement> insert = selpaScope(
        std::string("Insert into ") + kTable + " select * from " + kStateTable, group_, GParam());
    // Both statements must exist before either runs, so a group without a scope deletes nothing.
    if (!remove || !insert) return;
    Busy busy(*this);
    // The user's rows go and the state's come in one transaction: a refused insert leaves the
    // user's rows in place.
    bool restored = false;
    try {
        ado::Transaction tx(adoUtils().Conn());
        paramquery::execute(*remove);
        paramquery::execute(*insert);
        tx.commit();
        restored = true;
    } catch (const std::exception&) {
        restored = false;
    }
    if (!restored) {
        forms::MsgBox(QString::fromLatin1(kRestoreFailed), forms::vbExclamation);
        return;
    }
    // The state's rows come first again, because the reload fills the boxes from them as well.
    proc.step([&] { readStateRows(); });
    proc.step([&] { reloadRows(); });
}

void OpenLeaSelpaParams(ScreenContext context, QWidget* owner) {
    auto* screen = new frmLeaSelpaParams(std::move(context), owner);
    // The screen is set to delete itself when it unloads, so the pointer is not deleted here.
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
