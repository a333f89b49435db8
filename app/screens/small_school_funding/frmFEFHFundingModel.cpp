/*
 * Divides a district's schools between two funding lists and writes the outcome back to two
 * tables, one for elementary and one for high schools. Choosing a district drives the dialog: the
 * change handler settles which period applies, LoadSchools fills both lists for it, and the
 * buttons are enabled if a school was found. TwoLists moves items between the boxes and signals
 * through a callback that sets changed_, which decides whether closing asks about a save.
 * SaveSchools matches table rows to list items by item data alone, so loading and saving must
 * build that number in the same way.
 */
#include "app/screens/small_school_funding/frmFEFHFundingModel.h"

#include <array>

#include "ado/Transaction.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/WindowUtilities.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/navigation/LeaLookups.h"
#include "app/screens/small_school_funding/TwoLists.h"
#include "app/shell/Main.h"
#include "app/status/CertKeys.h"
#include "app/status/CertificateNumber.h"
#include "forms/Buttons.h"
#include "forms/DataCombo.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kModule = "frmFEFHFundingModel";

// The two tables, by the index the item data carries.
struct Table {
    const char* name;
    const char* type;  // the TYPE column of its list rows
    int32_t formNo;
};
// The position in this array is the table number that LoadSchools packs into item data and
// SaveSchools counts through. Names and types are joined into the SQL text instead of being bound
// as values, so they must stay constants without quotes.
constexpr std::array<Table, 2> kTables = {{
    {"BRL_SD_NSES_ADA", "Elementary School", 111},
    {"BRL_SD_NSHS_ADA", "High School", 112},
}};

constexpr long kTableStep = 100000000;  // above every seven-digit school id

// The school whose rows the two tables may both hold: its items name their table.
constexpr int32_t kSchoolInBothTables = 2730133;

// The parent owns the new button, so nothing here deletes it. The height is fixed at 375 for all
// callers.
forms::CommandButton* button(QWidget* parent, const char* name, const char* caption, int left,
                             int top, int width) {
    auto* b = new forms::CommandButton(parent);
    b->setName(QString::fromLatin1(name));
    b->setCaption(QString::fromLatin1(caption));
    b->Move(left, top, width, 375);
    return b;
}

void information(const char* text) {
    forms::MsgBox(QString::fromLatin1(text), forms::vbInformation, QString::fromLatin1(kAppTitle));
}

}  // namespace

// Packs table and school into one number: table 1 and school 2730133 give 102730133, while table 0
// leaves the bare 2730133. The same school therefore has two different keys when it has rows in
// both tables. The cast comes first so that the product is computed as long.
long frmFEFHFundingModel::itemData(int table, int32_t schoolId) {
    return long(table) * kTableStep + schoolId;
}

frmFEFHFundingModel::frmFEFHFundingModel(clsGlobalParam& globeParam, QWidget* parent)
    : forms::Form(parent), gp_(globeParam) {
    setName(QString::fromLatin1(kModule));
    setCaption(QStringLiteral("Necessary Small School Funding Model"));
    Move(0, 0, 11400, 6000);
    QWidget* c = client();
    Label3 = new forms::Label(c);
    Label3->setName("Label3");
    Label3->setCaption("School District");
    Label3->Move(120, 180, 1500, 255);
    dcoDistrict = new forms::DataCombo(c);
    dcoDistrict->setName("dcoDistrict");
    dcoDistrict->Move(1680, 120, 4500, 315);
    Label2 = new forms::Label(c);
    Label2->setName("Label2");
    Label2->setCaption("Fund as Necessary Small School");
    Label2->Move(120, 600, 4500, 255);
    lstNSSSchools = new forms::ListBox(c);
    lstNSSSchools->setName("lstNSSSchools");
    lstNSSSchools->Move(120, 900, 4500, 3900);
    Label1 = new forms::Label(c);
    Label1->setName("Label1");
    Label1->setCaption("Fund as Revenue Limit");
    Label1->Move(6600, 600, 4500, 255);
    lstRevSchools = new forms::ListBox(c);
    lstRevSchools->setName("lstRevSchools");
    lstRevSchools->Move(6600, 900, 4500, 3900);
    for (forms::Label* l : {Label1, Label2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    cmdRightAll = button(c, "cmdRightAll", ">>", 5040, 1200, 1140);
    cmdRight = button(c, "cmdRight", ">", 5040, 1800, 1140);
    cmdLeft = button(c, "cmdLeft", "<", 5040, 2400, 1140);
    cmdLeftAll = button(c, "cmdLeftAll", "<<", 5040, 3000, 1140);
    cmdAddNew = button(c, "cmdAddNew", "&Update Funding Model", 3240, 5040, 2300);
    cmdCancel = button(c, "cmdCancel", "&Close", 5760, 5040, 1500);
    // Stays disabled until dcoDistrict_Change has found at least one school to save.
    cmdAddNew->setEnabled(false);
    // TwoLists is handed the boxes and buttons as pointers, so all six must have been created by
    // now.
    lists_ = std::make_unique<TwoLists>(lstNSSSchools, lstRevSchools, cmdRightAll, cmdRight,
                                        cmdLeft, cmdLeftAll);
    lists_->moved = [this] { changed_ = true; };
    // Connected here, before Form_Load runs, because the text set there for a district user has to
    // reach the change handler.
    QObject::connect(dcoDistrict, &forms::DataCombo::Change, this, [this] { dcoDistrict_Change(); });
    QObject::connect(cmdAddNew, &forms::CommandButton::Click, this, [this] { cmdAddNew_Click(); });
    QObject::connect(cmdCancel, &forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
}

// Defined here, where TwoLists is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
frmFEFHFundingModel::~frmFEFHFundingModel() = default;

// Reads the bound column of the combo, not the visible text. An empty or non-numeric value fails
// the conversion and gives 0, which callers take as no district chosen.
int32_t frmFEFHFundingModel::districtId() const {
    const QString bound = dcoDistrict->BoundText();
    bool ok = false;
    const int32_t id = bound.toInt(&ok);
    return ok ? id : 0;
}

// Both LoadSchools and SaveSchools ask here, so rows are written back to the same period they were
// listed from. With ReportPeriod 3 and currentPeriod_ false the result is 2.
int32_t frmFEFHFundingModel::period() const {
    return currentPeriod_ ? gp_.ReportPeriod : 2;
}

void frmFEFHFundingModel::Form_Load() {
    vb::Procedure proc(kModule, "Form_Load");
    proc.step([&] {
        changed_ = false;
        // Assumes the record's own period at first; dcoDistrict_Change decides again only when the
        // report period is 3.
        currentPeriod_ = true;
        setCaption(QStringLiteral("New Necessary Small School Funding Model selection"));
    });
    proc.step([&] {
        vb::Variant county = vb::Variant::Long(gp_.CountyID);
        ado::RecordsetPtr districts = getRS_Districts(county);
        // The columns and the row source must be in place before the text is set below, since the
        // change handler looks up the district through the bound column.
        dcoDistrict->setListField("DISTRICT");
        dcoDistrict->setBoundColumn("DISTRICT_ID");
        dcoDistrict->setRowSource(districts);
        if (paramquery::hasRows(districts) && globalParam().LogonUserGroup == 3) {
            // A district user works on the own district only; the text's change loads it.
            dcoDistrict->setText(QString::fromStdString(gp_.DistrictName));
            dcoDistrict->setEnabled(false);
        }
    });
}

void frmFEFHFundingModel::dcoDistrict_Change() {
    const int32_t district = districtId();
    if (district == 0) {
        // No district named: nothing to list or save.
        lstNSSSchools->Clear();
        lstRevSchools->Clear();
        lists_->setMovesEnabled(false);
        cmdAddNew->setEnabled(false);
        changed_ = false;
        return;
    }
    const clsGlobalParam& g = globalParam();
    // Must run before LoadSchools, which reads the outcome through period(). No matching row makes
    // currentPeriod_ false, and the lists then come from period 2. For other report periods the
    // flag is left as it was.
    if (g.ReportPeriod == 3) {
        // At Annual only a district with a migrant population reports the Annual rows.
        currentPeriod_ = paramquery::hasRows(paramquery::readDetached(
            RecordKey::of(g, key::Year)
                .district(district)
                .where("select * from qvn_leas")
                .append(" and stat_type = 'OPEN' and lea_type = 3 and migrantpopulation = -1")));
    }
    LoadSchools();
    ScreenMouseEnabled(true);
    // One filled list is enough: with every school on one side there is still something to move
    // back.
    const bool any = lstNSSSchools->ListCount() > 0 || lstRevSchools->ListCount() > 0;
    lists_->setMovesEnabled(any);
    cmdAddNew->setEnabled(any);
    changed_ = false;
}

void frmFEFHFundingModel::LoadSchools() {
    const clsGlobalParam& g = globalParam();
    // The loop value is the FundingModel being read: 0 fills the left list, 1 the right.
    // SaveSchools relies on the same pairing when it turns a list back into a value.
    for (int model = 0; model <= 1; ++model) {
        forms::ListBox* list = model == 0 ? lstNSSSchools : lstRevSchools;
        list->Clear();
        Statement s;
        // Counts down with an unsigned index: the test sees 2 and 1 and the body runs with 1 and
        // 0, then the test sees 0 and stops. The high school SELECT thus comes first.
        for (size_t t = kTables.size(); t-- > 0;) {
            const Table& table = kTables[t];
            // UNION drops identical rows, but the TYPE literal differs between the two SELECTs, so
            // a school present in both tables under the same model still yields two rows.
            if (!s.sql.empty()) s.append(" UNION ");
            s.append(std::string("SELECT d.county_id as COUNTY_ID, d.SCHOOL_DISTRICT_ID as "
                                 "DISTRICT_ID, d.SCHOOL_ID, '") +
                     table.type +
                     "' as TYPE, d.SCHOOL_DISTRICT_NAME as DISTRICT_NAME, d.SCHOOL_NAME FROM "
                     "QVN_LEAS d WHERE d.Stat_type = 'OPEN' and d.fiscal_year = ? and "
                     "d.COUNTY_ID = ? and d.LEA_TYPE = 4 and d.school_id in (select school_id "
                     "from " +
                     table.name +
                     " where county_id = ? and SCHOOL_DISTRICT_ID = ? and fiscal_year = ? and "
                     "period_id = ? and fundingmodel = ?)",
                     {vb::Variant::Long(g.ReportYear), vb::Variant::Long(g.CountyID),
                      vb::Variant::Long(gp_.CountyID), vb::Variant::Long(districtId()),
                      vb::Variant::Long(gp_.ReportYear), vb::Variant::Long(period()),
                      vb::Variant::Long(model)});
        }
        ado::RecordsetPtr rows = paramquery::readDetached(s);
        // The list was cleared above, so a model without schools simply leaves its box empty.
        if (!paramquery::hasRows(rows)) continue;
        for (rows->MoveFirst(); !rows->IsEOF(); rows->MoveNext()) {
            const int32_t school = vb::CLng(rows->Value("SCHOOL_ID"));
            const std::string type = vb::TextOf(rows->Value("TYPE"));
            // The id is padded to seven digits, so 123456 shows as 0123456 and the names line up.
            std::string text = vb::TextOf(rows->Value("DISTRICT_ID")) + "    " +
                               vb::Format(rows->Value("SCHOOL_ID"), "0000000") + "    " +
                               vb::TextOf(rows->Value("SCHOOL_NAME"));
            if (school == kSchoolInBothTables) text += "  " + type;
            const int at = list->AddItem(QString::fromStdString(text));
            // The table number is recovered from the TYPE literal that the query added, because
            // the rows of both tables arrive mixed in one recordset.
            list->setItemData(at, itemData(type == kTables[1].type ? 1 : 0, school));
        }
        TwoLists::lstAddHScroll(*list);
    }
}

bool frmFEFHFundingModel::SaveSchools() {
    vb::Procedure proc(kModule, "SaveSchools");
    // The form is locked while the save runs so that no item can move between lists halfway
    // through. The Restore object below unlocks it on every way out, early returns included.
    ScreenMouseEnabled(false);
    setEnabled(false);
    struct Restore {
        frmFEFHFundingModel& f;
        ~Restore() {
            ScreenMouseEnabled(true);
            f.setEnabled(true);
        }
    } restore{*this};
    // The funding model of each item: 0 on the left, 1 on the right.
    auto modelOf = [&](long data, int& model) {
        for (int m = 0; m <= 1; ++m) {
            const forms::ListBox* list = m == 0 ? lstNSSSchools : lstRevSchools;
            for (int i = 0; i < list->ListCount(); ++i) {
                // Compares the whole number, table part included, so an elementary item never
                // answers for a high school row. The left list is searched first and the first hit
                // wins.
                if (list->ItemData(i) == data) {
                    model = m;
                    return true;
                }
            }
        }
        return false;
    };
    // Carries the outcome out of the lambda. It turns true only after the commit, so a step that
    // ends early for whatever reason counts as a refused save.
    bool committed = false;
    proc.step([&] {
        const ado::ConnectionPtr& conn = adoUtils().Conn();
        ado::Transaction tx(conn);
        for (size_t t = 0; t < kTables.size(); ++t) {
            const Table& table = kTables[t];
            // The same key selects the rows to change and, with the form number added, the status
            // row to update, so both concern one year, county, district and period.
            const RecordKey rowsKey = RecordKey::of(gp_, key::Year | key::County)
                                          .district(districtId())
                                          .period(period());
            ado::RecordsetPtr rs =
                paramquery::readDetached(rowsKey.where(std::string("select * from ") + table.name));
            // A table without rows of the district keeps its status row as it is.
            if (!paramquery::hasRows(rs)) continue;
            for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
                int model = 0;
                // A row whose school stands in neither list keeps its FundingModel. It remains in
                // the recordset, so it still takes part in the certificate keys below.
                if (modelOf(itemData(int(t), vb::CLng(rs->Value("SCHOOL_ID"))), model))
                    rs->setValue("FundingModel", vb::Variant::Integer(int16_t(model)));
            }
            // Runs after the model values are set and before the submit, so the keys are stamped
            // on the rows in the state in which they are written.
            SetCertKeysInRs(table.name, rs, false);
            // Returning here leaves the lambda before the commit, so work already done for the
            // first table is not committed either.
            if (!clsDataAccess().SubmitRecordset(rs, "", conn)) return;
            gp_.formname = table.name;
            const int32_t certificate = GetGroupCertKey(rs, GetSortOrder(gp_, table.name));
            Statement update{"update LEA_FORMS_STATUS set CERTIFICATE_NUMBER = ?",
                             {vb::Variant::Long(certificate)}};
            // Works on a copy of the key, which leaves rowsKey without the form number. The
            // certificate is the first bound value and the key's conditions come after it in the
            // statement.
            RecordKey(rowsKey).form(table.formNo).appendWhere(update);
            paramquery::execute(conn, update.sql, update.values);
        }
        // One commit after the loop covers both tables and their status rows.
        tx.commit();
        committed = true;
    });
    if (!committed) return false;
    forms::DoEvents();
    information("Record(s) saved");
    return true;
}

void frmFEFHFundingModel::cmdAddNew_Click() {
    vb::Procedure proc(kModule, "cmdAddNew_Click");
    proc.step([&] { SaveSchools(); });
    changed_ = false;
}

void frmFEFHFundingModel::cmdCancel_Click() {
    vb::Procedure proc(kModule, "cmdCancel_Click");
    bool stay = false;
    proc.step([&] {
        if (changed_ &&
            forms::MsgBox(QStringLiteral("Do you want to save the data?"),
                          forms::vbQuestion | forms::vbYesNo,
                          QStringLiteral("Save Data?")) == forms::vbYes) {
            // A refused save keeps the dialog open with the moves, to try again or close.
            stay = !SaveSchools();
            if (stay) return;
            currentPeriod_ = true;
        }
        changed_ = false;
    });
    // The return inside the lambda ends only that step, so the flag is tested again here to keep
    // Unload from running.
    if (stay) return;
    forms::DoEvents();
    forms::DoEvents();
    Unload();
}

// The dialog lives on the stack and is destroyed when the modal Show returns. It holds globeParam
// by reference, so the caller's record must outlive this call.
void OpenFundingModel(clsGlobalParam& globeParam, QWidget* owner) {
    frmFEFHFundingModel dialog(globeParam, owner);
    dialog.Show(forms::vbModal);
}

}  // namespace app
