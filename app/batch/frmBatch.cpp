// The batch window (frmBatch.h).

#include "app/batch/frmBatch.h"

#include "app/data/AppState.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmStatus.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Containers.h"
#include "forms/Label.h"
#include "forms/NumBox.h"
#include "forms/Screen.h"
#include "forms/Twips.h"
#include "vb/Conversion.h"

namespace app {

namespace {

// The caption labels of the tax frame are built through here without being kept in a member, so
// after the call they are reachable only through their parent.
forms::Label* label(QWidget* parent, const char* name, const char* caption, int l, int t, int w,
                    int h) {
    auto* x = new forms::Label(parent);
    x->setName(QString::fromLatin1(name));
    x->setCaption(QString::fromLatin1(caption));
    x->Move(l, t, w, h);
    return x;
}

forms::NumBox* numBox(QWidget* parent, const char* name, const char* format, int top) {
    auto* x = new forms::NumBox(parent);
    x->setName(QString::fromLatin1(name));
    x->setFormat(QString::fromLatin1(format));
    x->Move(3240, top, 1500, 300);
    return x;
}

// Null and Empty both count as 0. An emptied box therefore compares equal to a stored 0 in
// refresh(), which then leaves it empty instead of writing a 0 into it.
double numberOf(const forms::NumBox* box) {
    const vb::Variant v = box->Value();
    return v.isNull() || v.isEmpty() ? 0.0 : vb::CDbl(v);
}

}  // namespace

// Builds the controls first, then the two callbacks, then the screen, and connects the clicks
// last. The callbacks use the controls, and they must be set before `services` is moved into the
// screen. refresh() reads screen_, which is null until make_unique has returned, so `changed` may
// not be raised from BatchScreen's constructor.
frmBatch::frmBatch(clsGlobalParam context, batch::BatchScreenServices services, QWidget* parent)
    : forms::Form(parent) {
    setName(QStringLiteral("frmBatch"));
    setCaption(QStringLiteral("Calculate Revenue Limit "));
    setFixedWidth(forms::twipsToPixels(9600));

    Frame1 = new forms::Frame(this);
    Frame1->setName(QStringLiteral("Frame1"));
    Frame1->Move(120, 120, 8090, 2535);
    Label1 = label(Frame1, "Label1", "Select Revenue Limit Calculation Type", 2280, 300, 2745, 195);
    cboBatch = new forms::ComboBox(Frame1);
    cboBatch->setName(QStringLiteral("cboBatch"));
    cboBatch->Move(5160, 240, 2775, 315);
    lblStatus = label(Frame1, "lblStatus", "", 120, 1680, 3975, 255);
    lblBatchName = label(Frame1, "lblBatchName", "", 120, 1980, 1935, 195);
    lblPercent = label(Frame1, "lblPercent", "", 6870, 1980, 1065, 195);
    Picture1 = new forms::PictureBox(Frame1);
    Picture1->setName(QStringLiteral("Picture1"));
    Picture1->Move(120, 2220, 7815, 170);
    // The bar is a child of Picture1, so its position counts from that box's corner. It starts
    // with width 0 and is full at Picture1's width of 7815.
    Shape1 = new forms::PictureBox(Picture1);
    Shape1->setName(QStringLiteral("Shape1"));
    Shape1->setBackColor(forms::OleColor(0x00800000));
    Shape1->Move(0, 0, 0, 170);

    // The four arrays run in parallel: index 2 gives cmdAbort the caption "&Abort" and the top
    // 1230. A button added to one of them needs its entry at the same place in the others, and a
    // higher loop limit.
    const char* names[] = {"cmdStart", "cmdDelete", "cmdAbort", "cmdTax", "cmdClose"};
    const char* captions[] = {"&Start", "&Delete", "&Abort", "&Tax param", "&Close"};
    const int tops[] = {240, 720, 1230, 1725, 2220};
    forms::CommandButton** buttons[] = {&cmdStart, &cmdDelete, &cmdAbort, &cmdTax, &cmdClose};
    for (int i = 0; i < 5; ++i) {
        auto* b = new forms::CommandButton(this);
        b->setName(QString::fromLatin1(names[i]));
        b->setCaption(QString::fromLatin1(captions[i]));
        b->Move(8280, tops[i], 1215, 435);
        *buttons[i] = b;
    }

    Frame2 = new forms::Frame(this);
    Frame2->setName(QStringLiteral("Frame2"));
    Frame2->setCaption(QStringLiteral("Tax Parameters"));
    Frame2->Move(120, 2760, 9375, 1695);
    label(Frame2, "Label2", "Local Property Taxes", 240, 360, 2535, 255);
    label(Frame2, "Label5", "$", 2880, 360, 255, 255);
    label(Frame2, "Label3", "Miscellaneous Funds 50%", 240, 780, 2535, 255);
    label(Frame2, "Label6", "$", 2880, 780, 255, 255);
    label(Frame2, "Label4", "Total Charter Schools in Lieu Taxes", 240, 1200, 2535, 255);
    label(Frame2, "Label7", "$", 2880, 1200, 255, 255);
    // Each box shares its top with its caption and its "$" label. The two-part format of the last
    // one shows a negative amount in parentheses, -1200 as (1,200).
    txtLocRev = numBox(Frame2, "txtLocRev", "#,##0", 360);
    txtMisc = numBox(Frame2, "txtMisc", "#,##0", 780);
    txtTotCharter = numBox(Frame2, "txtTotCharter", "#,##0;(#,##0)", 1200);

    services.changed = [this] { refresh(); };
    services.focusType = [this] { cboBatch->SetFocus(); };
    screen_ = std::make_unique<batch::BatchScreen>(std::move(context), std::move(services));

    // A Click raised while refresh() fills the list or sets its selection is dropped. Otherwise
    // mirroring the state would count as a choice by the user and call back into the screen.
    connect(cboBatch, &forms::ComboBox::Click, this, [this] {
        if (!refreshing_) screen_->chooseType(cboBatch->ListIndex());
    });
    // The figures must be handed over before start(). Nothing else reads the tax boxes, and a
    // refresh() in between would put the state's old figures back over what was typed.
    connect(cmdStart, &forms::CommandButton::Click, this, [this] {
        takeTaxFigures();
        screen_->start();
    });
    connect(cmdDelete, &forms::CommandButton::Click, this, [this] { screen_->deleteWorksheets(); });
    connect(cmdAbort, &forms::CommandButton::Click, this, [this] { screen_->abort(); });
    // The focus moves last, because Qt gives none to a disabled control and taxParam() may first
    // change through `changed` what is enabled.
    connect(cmdTax, &forms::CommandButton::Click, this, [this] {
        screen_->taxParam();
        txtLocRev->setFocus();
    });
    connect(cmdClose, &forms::CommandButton::Click, this, [this] { Unload(); });
}

frmBatch::~frmBatch() = default;

void frmBatch::Form_Load() {
    screen_->load();
}

// The screen decides whether the window may close, and a Cancel other than 0 keeps it open. The
// unload mode is not looked at, so a refusal holds for every way of closing.
void frmBatch::Form_QueryUnload(int& Cancel, int) {
    if (!screen_->closeRequest()) Cancel = 1;
}

// Both boxes are read before setTaxFigures() is entered, so a refresh() raised from inside it
// cannot overwrite one that is still to be read.
void frmBatch::takeTaxFigures() {
    screen_->setTaxFigures(numberOf(txtLocRev), numberOf(txtMisc));
}

// Copies the whole state on every call instead of tracking what changed, so it can be called at
// any time once screen_ is set.
void frmBatch::refresh() {
    const batch::BatchScreenState& s = screen_->state();
    refreshing_ = true;
    // The list is compared by its length alone. It is refilled when the number of types differs;
    // other texts in the same number would leave the old entries standing.
    if (cboBatch->ListCount() != static_cast<int>(s.types.size())) {
        cboBatch->Clear();
        for (const std::string& type : s.types) cboBatch->AddItem(QString::fromStdString(type));
    }
    if (cboBatch->ListIndex() != s.selected) cboBatch->setListIndex(s.selected);
    refreshing_ = false;
    lblStatus->setCaption(QString::fromStdString(s.status));
    lblBatchName->setCaption(QString::fromStdString(s.step));
    lblPercent->setCaption(QString::fromStdString(s.percent));
    Shape1->setVisible(s.barVisible);
    // The width is capped at that of Picture1: a barWidth of 8000 is drawn as 7815.
    Shape1->Move(0, 0, std::min(s.barWidth, 7815), 170);
    cmdStart->setEnabled(s.startEnabled);
    cmdDelete->setEnabled(s.deleteEnabled);
    cmdClose->setEnabled(s.closeEnabled);
    cmdAbort->setEnabled(s.abortEnabled);
    cmdTax->setEnabled(s.taxEnabled);
    Frame1->setEnabled(s.frame1Enabled);
    Frame2->setEnabled(s.frame2Enabled);
    cboBatch->setEnabled(s.typeEnabled);
    txtMisc->setEnabled(s.miscEnabled);
    // A box is written only when its number differs, so a refresh in mid-run does not disturb a
    // box that already agrees with the state.
    if (numberOf(txtLocRev) != s.localPropertyTax) txtLocRev->setValue(s.localPropertyTax);
    if (numberOf(txtMisc) != s.miscFund) txtMisc->setValue(s.miscFund);
    setFixedHeight(forms::twipsToPixels(s.windowHeight));
}

// Leaves `changed` and `focusType` unset, since frmBatch's constructor fills them with calls on
// its own controls.
batch::BatchScreenServices programBatchServices() {
    batch::BatchScreenServices services;
    services.conn = adoUtils().Conn();
    // Makes one Time_Process() call for each second asked: 3 gives three calls, 0 or less gives
    // none.
    services.wait = [](int seconds) {
        for (int i = 0; i < seconds; ++i) Time_Process();
    };
    // Lets waiting events through in mid-run, without which a click on Abort would not be handled
    // until the run had ended.
    services.pump = [] { forms::DoEvents(); };
    services.showLog = [](const std::string& log) { TransferStatus(log); };
    return services;
}

}  // namespace app
