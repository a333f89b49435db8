// The window of an entry screen: layout, menus, tab pages and their events, load, Cancel, Close,
// Print, Help and Add Note. The data operations are in EntryScreenData.cpp.
#include "app/screens/common/EntryScreen.h"

#include <algorithm>

#include <QApplication>
#include <QKeySequence>
#include <QTextBrowser>

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/WinHelp.h"
#include "app/data/WindowUtilities.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/frmWait.h"
#include "app/screens/common/EntryPages.h"
#include "app/screens/common/ScreenPrint.h"
#include "app/status/FormNotes.h"
#include "app/status/FormsStatus.h"
#include "app/status/PYCorrection.h"
#include "app/status/PageBinding.h"
#include "app/status/StatusFlags.h"
#include "app/status/ctlTabCombo.h"
#include "forms/ComboBox.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "forms/TabStrip.h"
#include "forms/Twips.h"
#include "forms/focus/TypeAhead.h"
#include "vb/Procedure.h"
#include "win/Help.h"

namespace app {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

EntryScreen::EntryScreen(EntryScreenSpec spec, ScreenContext context, QWidget* parent)
    : forms::Form(parent), spec_(std::move(spec)), context_(std::move(context)) {
    setName(qs(spec_.module));
    if (context_.param.FormNo == 0) context_.param.FormNo = spec_.formNo;
    if (context_.param.formname.empty()) context_.param.formname = spec_.table;
    buildMenus();
    buildControls();
    built_ = true;
    // The window that had the window system's focus before this one got it: none for another
    // program's, but for the moment without one as a window that closes hands the focus back.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        if (now && now == windowHandle()) return;
        if (!now && cameFrom_ && !cameFrom_->isVisible()) return;
        cameFrom_ = now;
    });
}

EntryScreen::~EntryScreen() = default;

void EntryScreen::buildMenus() {
    struct Item {
        const char* parent;
        const char* name;
        const char* caption;
        QKeySequence key;
        void (EntryScreen::*action)();
        bool visible;
    };
    const Item items[] = {
        {nullptr, "mnuFile", "&File", {}, nullptr, true},
        {"mnuFile", "mnuFile_Save", "&Save", QKeySequence("Ctrl+S"),
         &EntryScreen::cmdRecalculate_Click, true},
        {"mnuFile", "mnuFile_SaveAndCheck", "Chec&k/Save", QKeySequence("Ctrl+K"),
         &EntryScreen::cmdEditCheck_Click, true},
        {"mnuFile", "mnuSep0", "-", {}, nullptr, false},
        // The ASCII commands belong to other screens: hidden here and without an action.
        {"mnuFile", "mnuFile_ImportAscii", "&Import ASCII", QKeySequence("Ctrl+I"), nullptr, false},
        {"mnuFile", "mnuFile_ExportAscii", "Expor&t ASCII", QKeySequence("Ctrl+T"), nullptr, false},
        {"mnuFile", "mnuSep1", "-", {}, nullptr, true},
        {"mnuFile", "mnuFile_Print", "&Print", QKeySequence("Ctrl+P"),
         &EntryScreen::mnuFile_Print_Click, true},
        {"mnuFile", "mnuPrinterSetup", "Printer Set&up", QKeySequence("Ctrl+U"),
         &EntryScreen::mnuPrinterSetup_Click, true},
        {"mnuFile", "mnuSep2", "-", {}, nullptr, true},
        {"mnuFile", "mnuFile_Close", "Clos&e", QKeySequence("Ctrl+E"), &EntryScreen::cmdClose_Click,
         true},
        {nullptr, "mnuNote", "&Note", {}, nullptr, true},
        {"mnuNote", "mnuNote_Add", "Add &Note", QKeySequence("Ctrl+N"),
         &EntryScreen::mnuNote_Add_Click, true},
        {nullptr, "mnuHelp", "&Help", {}, nullptr, true},
        {"mnuHelp", "mnuHelp_Help", "&Help", QKeySequence(Qt::Key_F1),
         &EntryScreen::mnuHelp_Help_Click, true},
    };
    forms::MenuBar* bar = Menus();
    for (const Item& i : items) {
        const std::string name = i.name;
        // An owner form's dialog prints, notes and checks nothing of its own.
        if (spec_.ownerFormDialog && name.rfind("mnuHelp", 0) != 0) continue;
        if (!spec_.hiddenAsciiEntries &&
            (name == "mnuSep0" || name == "mnuFile_ImportAscii" || name == "mnuFile_ExportAscii")) {
            continue;
        }
        forms::MenuItem* item =
            i.parent ? Menu(i.parent)->AddItem(i.name, i.caption) : bar->AddMenu(i.name, i.caption);
        if (!i.key.isEmpty()) item->action()->setShortcut(i.key);
        item->setVisible(i.visible);
        if (i.action == &EntryScreen::cmdEditCheck_Click) {
            item->setEnabled(spec_.checkSave && spec_.checkSaveInMenu);
        }
        if (i.action) {
            auto action = i.action;
            QObject::connect(item, &forms::MenuItem::Click, this,
                             [this, action] { (this->*action)(); });
        }
    }
}

void EntryScreen::buildControls() {
    QWidget* client = this->client();
    ctlTabCombo1 = new ctlTabCombo(client);
    ctlTabCombo1->setName("ctlTabCombo1");
    for (const EntryPageSlot& slot : spec_.pages) {
        forms::entry::EntryPage* p = slot.create(client);
        p->setName(slot.instanceName);
        p->setVisible(false);
        hostEntryPage(*p);
        const size_t index = pages_.size();
        pages_.push_back(p);
        QObject::connect(p, &forms::entry::EntryPage::OnReachEnd, this,
                         [this, p, index] { PageEndReached(*p, index); });
        p->StopsTabWalk = [this, p, index] { return TabsIntoPage(*p, index); };
        // An access key of a question on this page, pressed on another one: the page picked as
        // on the strip (or its list), where the strip is open.
        p->ShowPage = [this, p, index] {
            const int tab = static_cast<int>(index);
            if (!ctlTabCombo1->isEnabled()) return false;
            if (ctlTabCombo1->View() == QLatin1String("Combo")) {
                if (!ctlTabCombo1->cboCtl->isEnabled() || tab >= ctlTabCombo1->cboCtl->ListCount())
                    return false;
                ctlTabCombo1->cboCtl->setListIndex(tab);
            } else {
                forms::TabStrip* strip = ctlTabCombo1->tabCtl;
                if (!strip->isEnabled() || tab >= strip->TabCount() || !strip->isTabEnabled(tab))
                    return false;
                strip->setSelectedTab(tab + 1);
            }
            return p->isVisible();
        };
        QObject::connect(p, &forms::entry::EntryPage::PropChanged, this, [this] {
            changed_ = true;
            Edited();
        });
    }
    ctlTabCombo1->TabClick = [this] {
        ctlTabCombo1->SetFocus();
        TabChanged(ctlTabCombo1->TabNumber());
    };

    picFormheader = new forms::PictureBox(client);
    picFormheader->setName("picFormheader");
    picFormheader->setBorderStyle(0);
    picFormheader->Move(0, 0, 8775, 495);
    picControl = new forms::PictureBox(picFormheader);
    picControl->setName("picControl");
    picControl->setBorderStyle(0);
    picControl->Move(0, 0, 8700, 432);
    struct Button {
        forms::CommandButton*& button;
        const char* name;
        const char* caption;
        int left;
        void (EntryScreen::*click)();
    };
    const Button buttons[] = {
        {cmdRecalculate, "cmdRecalculate", "&Save", 2460, &EntryScreen::cmdRecalculate_Click},
        {cmdEditCheck, "cmdEditCheck", "Chec&k/Save", 3720, &EntryScreen::cmdEditCheck_Click},
        {cmdDelete, "cmdDelete", "&Delete", 4920, &EntryScreen::cmdDelete_Click},
        {cmdCancel, "cmdCancel", "&Cancel", 6120, &EntryScreen::cmdCancel_Click},
        {cmdClose, "cmdClose", "Clos&e", 7380, &EntryScreen::cmdClose_Click},
    };
    for (const Button& b : buttons) {
        b.button = new forms::CommandButton(picControl);
        b.button->setName(b.name);
        b.button->setCaption(b.caption);
        b.button->Move(b.left, 60, 1152, 312);
        auto click = b.click;
        QObject::connect(b.button, &forms::CommandButton::Click, this,
                         [this, click] { (this->*click)(); });
    }
    cmdEditCheck->setEnabled(spec_.checkSave);
    if (!spec_.deletesRows) cmdDelete->setEnabled(false);
    if (spec_.ownerFormDialog) {
        // Without Check/Save the buttons after it close up.
        cmdEditCheck->setVisible(false);
        const int gap = cmdDelete->Left() - cmdEditCheck->Left();
        for (forms::CommandButton* b : {cmdDelete, cmdCancel, cmdClose})
            b->setLeft(b->Left() - gap);
    }
    // The design's tab order: the strip, the five buttons, the pages.
    int tab = 0;
    ctlTabCombo1->setTabIndex(tab++);
    for (const Button& b : buttons) b.button->setTabIndex(tab++);
    for (forms::entry::EntryPage* p : pages_) p->setTabIndex(tab++);
}

forms::entry::EntryPage* EntryScreen::page(const QString& instanceName) const {
    for (forms::entry::EntryPage* p : pages_) {
        if (p->Name().compare(instanceName, Qt::CaseInsensitive) == 0) return p;
    }
    return nullptr;
}

bool EntryScreen::hasRow() const {
    return rs_ && !rs_->IsEOF() && rs_->RecordCount() >= 1;
}

bool EntryScreen::isRecordPage(size_t index) const {
    return index >= spec_.pages.size() || spec_.pages[index].recordPage;
}

void EntryScreen::fillPages(RowFill why) {
    if (!hasRow()) why = RowFill::Clear;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (isRecordPage(i)) PageFromRow(*pages_[i], why);
    }
    RowShown();
}

void EntryScreen::PageFromRow(forms::entry::EntryPage& page, RowFill why) {
    SetValuesFromRs(rs_, page.Controls(), why == RowFill::Clear);
}

void EntryScreen::PageToRow(forms::entry::EntryPage& page) {
    SetValuesInRs(rs_, page.Controls());
}

forms::entry::LeaFacts EntryScreen::PageFacts(const forms::entry::EntryPage& /*page*/) const {
    return leaFactsOf(context_.param);
}

bool EntryScreen::stepPage(int delta) {
    if (ctlTabCombo1->View() != QLatin1String("Combo")) return forms::Form::stepPage(delta);
    // The list view has no strip: its list steps.
    forms::ComboBox* list = ctlTabCombo1->cboCtl;
    const int count = list->ListCount();
    if (count < 1 || !list->isVisible() || !list->isEnabled()) return false;
    list->setListIndex(((std::max(0, list->ListIndex()) + delta) % count + count) % count);
    return true;
}

bool EntryScreen::TabsIntoPage(const forms::entry::EntryPage& /*page*/, size_t index) {
    const auto& tabOnEnter = spec_.pages[index].tabOnEnter;
    return !tabOnEnter || tabOnEnter(GParam());
}

void EntryScreen::PageEndReached(forms::entry::EntryPage& /*page*/, size_t /*index*/) {
    nextPage();
}

void EntryScreen::nextPage() {
    ctlTabCombo1->NextControl();
}

void EntryScreen::SetPagesUp() {
    for (forms::entry::EntryPage* p : pages_) p->SetLEAType(PageFacts(*p));
}

void EntryScreen::reloadRows() {
    rs_ = readRows();
    ReadOwnRows();
    pendingWrite_ = false;
    fillPages();
    changed_ = false;
}

void EntryScreen::addButtonRow(forms::PictureBox* row) {
    buttonRows_.push_back(row);
    if (!built_) return;
    keepButtonRowsReachable();
    Resize();
}

void EntryScreen::keepButtonRowsReachable() {
    // Room for the window's frame either side of a centred row, and for a few lines of the page.
    constexpr int kSideRoom = 240;
    constexpr int kLeastPage = 1500;
    int width = picFormheader->Width();
    int height = picFormheader->Height();
    for (const forms::PictureBox* row : buttonRows_) {
        width = std::max(width, row->Width());
        height = std::max(height, row->Height());
    }
    height += spec_.stripTop + ctlTabCombo1->Height() + kLeastPage;
    client()->setMinimumSize(forms::twipsToPixels(width + kSideRoom),
                             forms::twipsToPixels(height));
}

void EntryScreen::showButtonRow(forms::PictureBox* row) {
    picFormheader->setVisible(row == nullptr);
    for (forms::PictureBox* r : buttonRows_) r->setVisible(r == row);
    if (row) {
        row->raise();
    } else {
        picFormheader->raise();
    }
}

Statement EntryScreen::LoadQuery() const {
    return RecordKey::of(context_.param, key::Record).where("Select * from " + spec_.table);
}

ado::RecordsetPtr EntryScreen::readRows() {
    return clsDataAccess().GetRecordset(LoadQuery(), adoUtils().Conn(), false, ado::adUseClient,
                                        ado::adOpenStatic, ado::adLockBatchOptimistic);
}

void EntryScreen::Form_Load() {
    vb::Procedure proc(module(), "Form_Load");
    // Enabled again with the mouse on at the end, however the load ends.
    Busy busy(*this);
    proc.step([&] {
        // Never narrower than its row of buttons: Resize centres the row on the window's width,
        // and in a narrower window its first buttons would lie outside it.
        int width = std::max(spec_.widthPixels * forms::kTwipsPerPixel, picFormheader->Width());
        for (const forms::PictureBox* row : buttonRows_) width = std::max(width, row->Width());
        Move(Left(), Top(), width, spec_.heightPixels * forms::kTwipsPerPixel);
    });
    proc.step([&] { keepButtonRowsReachable(); });
    proc.step([&] {
        const clsGlobalParam& gp = GParam();
        if (!spec_.caption.empty()) {
            setCaption(qs(spec_.caption));
            return;
        }
        setCaption(qs(gp.FormDisplayName + " \\ " + gp.FiscalYearText + " \\ " + gp.PeriodText +
                      " \\ " + gp.CountyName + " \\ " + gp.DistrictName +
                      (spec_.captionWithSchool ? " \\ " + gp.SchoolName : std::string())));
    });
    proc.step([&] { rs_ = readRows(); });
    proc.step([&] { ReadOwnRows(); });
    proc.step([&] { ShowWaitMsg(""); });
    proc.step([&] { Resize(); });
    proc.step([&] { UseCtl(); });
    proc.step([&] { fillPages(); });
    proc.step([&] {
        changed_ = false;
        pendingWrite_ = false;
        if (!spec_.ownerFormDialog) statusFlags().PYCorrectionPending = false;
    });
}

void EntryScreen::UseCtl() {
    vb::Procedure proc(module(), "UseCtl");
    proc.step([&] { ctlTabCombo1->setParentForm(this); });
    for (const EntryPageSlot& slot : spec_.pages) {
        proc.step([&] { ctlTabCombo1->AddItem(slot.caption, slot.instanceName); });
    }
    proc.step([&] {
        if (!pages_.empty()) pages_.front()->setVisible(true);
    });
}

void EntryScreen::Form_Resize() {
    if (built_) Resize();
}

void EntryScreen::Resize() {
    // Each statement on its own: a window too small for one leaves the rest as it was.
    vb::Procedure proc(module(), "Resize", vb::Procedure::ResumeNext);
    proc.step([&] { picFormheader->setLeft((Width() - picFormheader->Width()) / 2); });
    proc.step([&] { picFormheader->setTop(ScaleHeight() - picFormheader->Height()); });
    for (forms::PictureBox* row : buttonRows_) {
        proc.step([&] { row->setLeft((Width() - row->Width()) / 2); });
        proc.step([&] { row->setTop(ScaleHeight() - row->Height()); });
    }
    proc.step([&] {
        ctlTabCombo1->Move(0, spec_.stripTop, ScaleWidth() - 20, ctlTabCombo1->Height());
    });
    for (size_t i = 0; i < pages_.size(); ++i) {
        forms::entry::EntryPage* p = pages_[i];
        const int allowance = spec_.pages[i].heightAllowance;
        proc.step([&] { p->setLeft(0); });
        proc.step([&] { p->setTop(ctlTabCombo1->Top() + ctlTabCombo1->Height()); });
        proc.step([&] {
            p->setHeight(picFormheader->Top() - allowance - ctlTabCombo1->Height());
        });
        proc.step([&] { p->setWidth(ScaleWidth() - 20); });
        if (spec_.setsLeaType) proc.step([&] { p->SetLEAType(PageFacts(*p)); });
    }
}

void EntryScreen::Form_Activate() {
    // Help asked from the screen is the screen's own work, as its boxes are: coming back from it
    // is no new activation (the clerk would have to answer the notice again).
    const QTextBrowser* help = win::HelpWindow();
    if (help && cameFrom_ && cameFrom_ == help->window()->windowHandle()) return;
    ActivationNotice();
}

void EntryScreen::cmdCancel_Click() {
    vb::Procedure proc(module(), "cmdCancel_Click");
    Busy busy(*this);
    // A refused write left its changes in the recordset: Cancel shows the row as last saved.
    proc.step([&] {
        if (pendingWrite_ && rs_) rs_->CancelBatch();
        pendingWrite_ = false;
    });
    proc.step([&] { Cancelled(); });
    proc.step([&] { fillPages(RowFill::Cancelled); });
    changed_ = false;
}

void EntryScreen::cmdClose_Click() {
    Unload();
}

void EntryScreen::recordCorrection() {
    const clsGlobalParam& gp = GParam();
    const int16_t count = rs_ ? static_cast<int16_t>(rs_->RecordCount()) : int16_t{0};
    UpdatePYCorrectionStatus(count, gp.ReportYear, gp.ReportPeriod, gp.CountyID, gp.DistrictID,
                             gp.SchoolId, static_cast<int16_t>(gp.FormNo), true, true, true);
}

void EntryScreen::Form_QueryUnload(int& Cancel, int /*UnloadMode*/) {
    vb::Procedure proc(module(), "Form_QueryUnload");
    // The opener's pending correction is the opener's to record.
    if (!spec_.ownerFormDialog) {
        proc.step([&] {
            if (!statusFlags().PYCorrectionPending) return;
            // Once the last row is deleted the status row stays as the delete reset it: the
            // record's figures of the deleted rows are not written back into it.
            if (!hasRow()) return;
            recordCorrection();
            UpdateCOEFormsStatus(GParam(), false);
        });
        statusFlags().PYCorrectionPending = false;
    }
    if (changed_) {
        // Cancel keeps the screen open; so does a save that was refused, with the edits kept.
        const int answer =
            forms::MsgBox(QStringLiteral("Do you want to save the data?"),
                          forms::vbQuestion | forms::vbYesNoCancel, QStringLiteral("Save Data?"));
        if (answer == forms::vbCancel || (answer == forms::vbYes && !saveOnClose())) {
            Cancel = 1;
            return;
        }
        // The answer closes the screen: it goes now, before the window system gives it the
        // activation back from the box, which a reader would tell as the screen once more
        // (disabled by the steps below) before the window the focus comes to.
        forms::focus::windowGoing(*this);
        hide();
    }
    proc.step([&] {
        setEnabled(false);
        rs_.reset();
        Time_Process();
        forms::DoEvents();
    });
}

void EntryScreen::mnuFile_Print_Click() {
    printForm(false);
}

void EntryScreen::printForm(bool flag) {
    vb::Procedure proc(module(), "mnuFile_Print_Click");
    if (changed_ && spec_.printRefusedWhileChanged) {
        forms::MsgBox(QStringLiteral("Current record not saved and cannot be printed"),
                      forms::vbInformation);
        return;
    }
    proc.step([&] {
        const clsGlobalParam& gp = GParam();
        auto status = paramquery::openShared(
            RecordKey::of(gp, key::Record | key::Form).where("select * from lea_forms_status"));
        // A missing status row is a form never saved, as a row without a date.
        const bool saved =
            !(status->IsBOF() && status->IsEOF()) && !status->Value("last_modified_date").isNull();
        status.reset();
        if (!saved) {
            forms::MsgBox(QStringLiteral("No records to print"), forms::vbInformation);
            return;
        }
        PrintReport(flag);
    });
}

void EntryScreen::PrintReport(bool flag) {
    printScreenReport(GParam(), spec_.table, flag);
}

void EntryScreen::mnuPrinterSetup_Click() {
    ShowPrinterSetup();
}

void EntryScreen::mnuNote_Add_Click() {
    vb::Procedure proc(module(), "mnuNote_Add_Click");
    proc.step([&] { ShowFormNote(GParam()); });
}

void EntryScreen::mnuHelp_Help_Click() {
    vb::Procedure proc(module(), "mnuHelp_Help_Click");
    proc.step([&] {
        const int index = ctlTabCombo1->CurrentIndex();
        if (index < 1 || index > static_cast<int>(spec_.pages.size())) return;
        const EntryPageSlot& slot = spec_.pages[static_cast<size_t>(index - 1)];
        const int32_t context = slot.helpContextFor ? slot.helpContextFor(GParam()) : slot.helpContext;
        if (context != 0) ShowHelpContext(1, context);
    });
}

}  // namespace app
