/*
 * Runs the NPS/LCI placements, showing those of one provider type at a time. The shared state is
 * type_, -1 until cboType_Click sets it to 0 or 1: it picks the rows in LoadQuery, the box rule in
 * PageFacts, the provider list for Add New and the type stored in a new row. A new placement's
 * choice waits in pending_, which ChooseNewRow fills, NewRowChosen shows, and SetNewRowKeys writes
 * and clears, in that order. The type list is locked while a placement is edited or added, and
 * RowShown opens it again. The menus gain two reports and a Copy Data command that tells what the
 * previous period holds.
 */
#include "app/screens/sped_placements/frmSeNpsLci.h"

#include <QKeySequence>
#include <QMenuBar>

#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/screens/common/RecordNavigator.h"
#include "forms/ComboBox.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kTable = "SeNpsLci";
constexpr const char* kClickAddNew = "Click Add New to add a new record";

// Trimmed, so padding stored in a column does not reach the page.
QString textOf(const ado::Recordset& rs, const char* column) {
    return QString::fromStdString(vb::TextOf(rs.Value(column))).trimmed();
}

}  // namespace

EntryScreenSpec frmSeNpsLci::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmSeNpsLci";
    spec.table = kTable;
    spec.formNo = 101;
    spec.calculate = false;
    spec.residenceRows = false;
    spec.hiddenAsciiEntries = false;
    // Only the button reaches Check/Save; the menu item stays disabled.
    spec.checkSaveInMenu = false;
    // Room above the page switcher for the Type list.
    spec.stripTop = 420;
    // The key after the provider type, so that a placement keeps its place between readings.
    spec.rowOrder = "SelpaLocation, Code, LCILicenseNumber";
    spec.pages = {
        {"NPS/LCI", "ctlSeNpsLci_11", 134, [](QWidget* parent) { return new ctlSeNpsLci_1(parent); },
         {}},
    };
    return spec;
}

frmSeNpsLci::frmSeNpsLci(ScreenContext context, QWidget* parent)
    : MultiRowScreen(Spec(), std::move(context), parent) {
    // The type goes along because it decides between the school list (0) and the agency list (1).
    providerDialog = [](int16_t type) { return chooseProvider(kTable, type); };
    // Both builders add to the client area and menus of the base screen, which its constructor has
    // set up by now.
    buildTypeList();
    buildMenus();
}

void frmSeNpsLci::buildTypeList() {
    QWidget* area = client();
    lblCaption = new forms::Label(area);
    lblCaption->setName("lblCaption");
    lblCaption->setCaption(QStringLiteral("Select Type"));
    lblCaption->Move(120, 90, 1000, 255);
    cboType = new forms::ComboBox(area);
    cboType->setName("cboType");
    cboType->setStyle(forms::ComboBase::DropdownList);
    // cboType_Click compares these two texts, so a change here must be made there too.
    cboType->AddItem(QStringLiteral("NPS"));
    cboType->AddItem(QStringLiteral("NPA"));
    cboType->Move(1200, 30, 1215, 315);
    QObject::connect(cboType, &forms::ComboBox::Click, this, [this] { cboType_Click(); });
}

void frmSeNpsLci::buildMenus() {
    // Print opens its two reports.
    forms::MenuItem* print = Menu(QStringLiteral("mnuFile_Print"));
    // Print now only opens a submenu, so its own shortcut goes; the two reports below carry
    // theirs.
    print->action()->setShortcut(QKeySequence());
    struct Item {
        forms::MenuItem* parent;
        const char* name;
        const char* caption;
        const char* key;
        // Each entry holds its handler as a member pointer, so one loop can connect them all.
        void (frmSeNpsLci::*click)();
    };
    forms::MenuBar* bar = Menus();
    forms::MenuItem* tools = bar->AddMenu(QStringLiteral("mnu_Tools"), QStringLiteral("Tools"));
    // Tools stands before Help.
    if (forms::MenuItem* help = Menu(QStringLiteral("mnuHelp"))) {
        // Taking the action off the bar and inserting it again moves the menu to its place;
        // without a Help menu it stays where AddMenu put it.
        bar->bar()->removeAction(tools->action());
        bar->bar()->insertAction(help->action(), tools->action());
    }
    const Item items[] = {
        {print, "mnu_Report", "Report", "Ctrl+R", &frmSeNpsLci::mnu_Report_Click},
        {print, "mnu_Summary", "Summary", "Ctrl+M", &frmSeNpsLci::mnu_Summary_Click},
        {tools, "mnu_Copy", "Copy Data", "Ctrl+C", &frmSeNpsLci::mnu_Copy_Click},
    };
    for (const Item& i : items) {
        forms::MenuItem* item = i.parent->AddItem(QString::fromLatin1(i.name),
                                                  QString::fromLatin1(i.caption));
        item->action()->setShortcut(QKeySequence(QString::fromLatin1(i.key)));
        // Copied out because the lambda outlives the local items array that i refers to.
        auto click = i.click;
        QObject::connect(item, &forms::MenuItem::Click, this, [this, click] { (this->*click)(); });
    }
}

ctlSeNpsLci_1* frmSeNpsLci::ctlSeNpsLci_11() const {
    // Finds the page by the name given in Spec(), so the two must stay the same.
    return dynamic_cast<ctlSeNpsLci_1*>(page(QStringLiteral("ctlSeNpsLci_11")));
}

Statement frmSeNpsLci::LoadQuery() const {
    // Before the first choice the type is -1, which no placement has.
    Statement s = RecordKey::of(context().param, key::Record)
                      .where(std::string("Select * from ") + kTable)
                      .append(" and NpsNpaTypeID = ?", {vb::Variant::Integer(type_)});
    // The type condition has to be appended before this, since nothing may follow the order clause
    // in the where part.
    s.sql += " order by " + spec().rowOrder;
    return s;
}

forms::entry::LeaFacts frmSeNpsLci::PageFacts(const forms::entry::EntryPage& page) const {
    forms::entry::LeaFacts facts = MultiRowScreen::PageFacts(page);
    // While no type is chosen the flag is left out, and openForNps then leaves the "C" boxes as
    // they are.
    if (type_ >= 0) facts.flags[ctlSeNpsLci_1::kTypeFlag] = type_;
    return facts;
}

void frmSeNpsLci::cboType_Click() {
    vb::Procedure proc(module(), "cboType_Click");
    const QString text = cboType->Text();
    // Any other text keeps the type as it was, so before the first real choice the method stops at
    // the test below.
    if (text == QLatin1String("NPS")) type_ = 0;
    if (text == QLatin1String("NPA")) type_ = 1;
    if (type_ < 0) return;
    // Set before the rows are read, so the captions fit the type even when it has no placements
    // and the method ends early.
    proc.step([&] { ctlSeNpsLci_11()->SetCaptions(type_); });
    // Each choice reads the type's placements anew and shows the first.
    proc.step([&] { reloadRows(); });
    if (!hasRow()) {
        forms::MsgBox(QString::fromLatin1(kClickAddNew), forms::vbInformation);
        return;
    }
    // Reached only with a row on the page, since otherwise there is nothing to type into.
    proc.step([&] { forms::focusFirstInside(ctlSeNpsLci_11()); });
}

void frmSeNpsLci::RowShown() {
    ctlSeNpsLci_1* p = ctlSeNpsLci_11();
    if (hasRow()) {
        const ado::Recordset& rs = *recordset();
        // The four empty texts are the provider's address, city, state and zip, which a placement
        // does not keep; the code follows as the sixth value.
        p->showPlacement({textOf(rs, "Name"), "", "", "", "", textOf(rs, "Code")},
                         {textOf(rs, "LCIName"), textOf(rs, "LCIAddress"), textOf(rs, "LCICity"),
                          textOf(rs, "LCIState"), textOf(rs, "LCIZip"),
                          textOf(rs, "LCILicenseNumber")});
    } else {
        // Two empty providers blank the eight lines, so a type without rows does not show the last
        // placement.
        p->showPlacement({}, {});
    }
    // The base goes first, so that the settings made below are the ones that stand, above all the
    // disabled Add New.
    MultiRowScreen::RowShown();
    SetPagesUp();
    // Undoes the lock set by Edited and NewRowChosen.
    cboType->setEnabled(true);
    if (type_ < 0) {
        // Nothing to add to before a type is chosen; the position box stays empty.
        navigator().cmdAddNew->setEnabled(false);
        navigator().Text2->setText(QString());
    }
}

void frmSeNpsLci::Edited() {
    MultiRowScreen::Edited();
    // A change of type reads the rows anew, so the list is locked while the placement has unsaved
    // edits.
    cboType->setEnabled(false);
}

bool frmSeNpsLci::ChooseNewRow() {
    pending_ = ProviderChoice{};
    // Without a type there is no telling which provider list to offer, nor what to store in
    // NpsNpaTypeID.
    if (type_ < 0) return false;
    const ProviderChoice choice = providerDialog(type_);
    // A placement needs both a provider and an LCI.
    if (!choice.chosen || choice.provider.name.trimmed().isEmpty() ||
        choice.lci.name.trimmed().isEmpty()) {
        return false;
    }
    pending_ = choice;
    return true;
}

void frmSeNpsLci::NewRowChosen(const NewRecordResult& /*chosen*/) {
    // Shown from pending_, which is kept here because SetNewRowKeys still has to store it.
    ctlSeNpsLci_11()->showPlacement(pending_.provider, pending_.lci);
    SetPagesUp();
    // The type stays as chosen until the new placement is saved or cancelled.
    cboType->setEnabled(false);
}

void frmSeNpsLci::SetNewRowKeys(ado::Recordset& rs) {
    MultiRowScreen::SetNewRowKeys(rs);
    const Provider& p = pending_.provider;
    const Provider& l = pending_.lci;
    // Still the type the provider was chosen for, because NewRowChosen locked the type list.
    rs.setValue("NpsNpaTypeID", vb::Variant::Integer(type_));
    rs.setValue("UserAddedNpsNpa", vb::Variant::Integer(pending_.userAdded));
    rs.setValue("UserAddedLci", vb::Variant::Integer(pending_.userAddedLci));
    // The two codes part here: the provider's goes to Code and the LCI's to LCILicenseNumber.
    putProviderColumns(rs,
                       {{"Name", p.name}, {"Code", p.code}, {"LCIName", l.name},
                        {"LCIAddress", l.address}, {"LCICity", l.city}, {"LCIState", l.state},
                        {"LCIZip", l.zip}, {"LCILicenseNumber", l.code}},
                       context().leaRow);
    // p and l refer into pending_, so it may be cleared only after the columns are written.
    pending_ = ProviderChoice{};
}

void frmSeNpsLci::Cancelled() {
    MultiRowScreen::Cancelled();
    // Forgets the provider and LCI of the abandoned placement, so that the next new row starts
    // from its own choice.
    pending_ = ProviderChoice{};
}

bool frmSeNpsLci::CheckPrerequisite() {
    // The validation library has no rule set for the placements: nothing is checked, and the
    // status row keeps no check date.
    forms::MsgBox(QStringLiteral("The data has been saved. There is no edit check for NPS/LCI "
                                 "placements, so no edit check was run or recorded."),
                  forms::vbInformation);
    return false;
}

// Gathers the placements of both types for the status. With type 0 on screen, the query brings the
// rows of type 1 and those without a type, and the shown NPS rows are added to them. The "is null"
// test is needed because in SQL a Null type is not "<>" anything and such rows would drop out.
ado::RecordsetPtr frmSeNpsLci::StatusRows(const ado::RecordsetPtr& shown) {
    // The other type's placements as the database holds them, and this type's as the screen
    // holds them (with the save's edits).
    ado::RecordsetPtr all = paramquery::readDetached(
        RecordKey::of(GParam(), key::Record)
            .where(std::string("select * from ") + kTable)
            .append(" and (NpsNpaTypeID is null or NpsNpaTypeID <> ?)",
                    {vb::Variant::Integer(type_)}));
    // With no rows on screen, those of the other type are the whole answer.
    if (!paramquery::hasRows(shown)) return all;
    ado::Recordset& from = *shown;
    // The loop below walks the recordset it was handed, so its place is noted here and put back
    // afterwards.
    const long position = from.AbsolutePosition();
    const ado::Fields& fields = from.Fields();
    for (from.MoveFirst(); !from.IsEOF(); from.MoveNext()) {
        all->AddNew();
        for (int i = 0; i < static_cast<int>(fields.Count()); ++i) {
            // Copied by column name, so the two recordsets need the same columns but not in the
            // same order.
            const std::string name = fields.Item(i).Name();
            all->setValue(name, from.Value(name));
        }
        all->Update();
    }
    // Positions count from 1. A value outside 1 to RecordCount, such as ADO's negative marks for
    // before the first or after the last row, names no row to return to.
    if (position >= 1 && position <= from.RecordCount()) from.setAbsolutePosition(position);
    return all;
}

void frmSeNpsLci::mnu_Report_Click() {
    // The argument tells the two reports apart: false for Report, true for Summary.
    printForm(false);
}

void frmSeNpsLci::mnu_Summary_Click() {
    printForm(true);
}

void frmSeNpsLci::mnu_Copy_Click() {
    vb::Procedure proc(module(), "mnuCopyP1P2_Click");
    // Lives until the method returns, so it spans the query and the messages.
    Busy busy(*this);
    proc.step([&] {
        // The school is left out of the key on purpose of the wider search, and the period is one
        // less than the current: period 2 looks at period 1.
        const clsGlobalParam& gp = GParam();
        // The previous period's placements of the county and district, of every school and type.
        const ado::RecordsetPtr rows = paramquery::readDetached(
            RecordKey::of(gp, key::Year | key::County | key::District)
                .period(gp.ReportPeriod - 1)
                .where(std::string("select * from ") + kTable));
        if (!paramquery::hasRows(rows)) {
            forms::MsgBox(QStringLiteral("Data does not exist"), forms::vbInformation);
            // Leaves the lambda only, which is enough because nothing follows the step.
            return;
        }
        forms::MsgBox(QStringLiteral("The previous period holds %1 placement(s) for this LEA, "
                                     "but copying them is not available: no data was copied.")
                          .arg(rows->RecordCount()),
                      forms::vbInformation);
    });
}

void frmSeNpsLci::ActivationNotice() {
    // Before a type is chosen there is nothing to add to.
    if (type_ < 0) return;
    MultiRowScreen::ActivationNotice();
}

void frmSeNpsLci::Form_Activate() {
    // P-1 has no previous period to copy from.
    if (GParam().ReportPeriod == 1) {
        // In period 1 the command would ask for period 0, so it is disabled here; the test covers
        // a menu without the item.
        if (forms::MenuItem* copy = Menu(QStringLiteral("mnu_Copy"))) copy->setEnabled(false);
    }
    MultiRowScreen::Form_Activate();
}

}  // namespace app
