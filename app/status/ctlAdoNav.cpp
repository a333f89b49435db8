#include "app/status/ctlAdoNav.h"

#include <QFont>
#include <QPainter>

#include "forms/Buttons.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "forms/TextBox.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kModule = "ctlAdoNav";

enum class Arrow { First, Previous, Next, Last };

QIcon arrowPicture(Arrow arrow) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    const bool left = arrow == Arrow::First || arrow == Arrow::Previous;
    const QPoint leftTriangle[] = {QPoint(10, 3), QPoint(10, 12), QPoint(5, 8)};
    const QPoint rightTriangle[] = {QPoint(5, 3), QPoint(5, 12), QPoint(10, 8)};
    p.drawPolygon(left ? leftTriangle : rightTriangle, 3);
    if (arrow == Arrow::First) p.drawRect(3, 3, 1, 9);
    if (arrow == Arrow::Last) p.drawRect(11, 3, 1, 9);
    return QIcon(pixmap);
}

bool numericType(int type) {
    switch (type) {
        case ado::adBigInt:
        case ado::adDecimal:
        case ado::adDouble:
        case ado::adInteger:
        case ado::adNumeric:
        case ado::adSingle:
        case ado::adSmallInt:
        case ado::adTinyInt:
        case ado::adUnsignedBigInt:
        case ado::adUnsignedInt:
        case ado::adUnsignedSmallInt:
        case ado::adUnsignedTinyInt:
            return true;
        default:
            return false;  // currency keeps its Null
    }
}

}  // namespace

ctlAdoNav::ctlAdoNav(QWidget* parent) : forms::UserControl(parent) {
    setName("ctlAdoNav");
    Move(0, 0, 3705, 1095);
    auto button = [this](const char* name, int left, int top, int width, int height) {
        auto* b = new forms::CommandButton(this);
        b->setName(name);
        b->Move(left, top, width, height);
        return b;
    };
    cmdMoveFirst = button("cmdMoveFirst", 0, 60, 375, 255);
    cmdMoveFirst->setIcon(arrowPicture(Arrow::First));
    cmdMoveFirst->setToolTipText("Move First");
    cmdMovePrevious = button("cmdMovePrevious", 360, 60, 375, 255);
    cmdMovePrevious->setIcon(arrowPicture(Arrow::Previous));
    cmdMovePrevious->setToolTipText("Move Previous");
    Text2 = new forms::TextBox(this);
    Text2->setName("Text2");
    Text2->setLocked(true);
    Text2->Move(720, 45, 795, 285);
    cmdMoveNext = button("cmdMoveNext", 1485, 60, 375, 255);
    cmdMoveNext->setIcon(arrowPicture(Arrow::Next));
    cmdMoveNext->setToolTipText("Move Next");
    cmdMoveLast = button("cmdMoveLast", 1845, 60, 375, 255);
    cmdMoveLast->setIcon(arrowPicture(Arrow::Last));
    cmdMoveLast->setToolTipText("Move Last");
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(6.75);
    small.setBold(true);
    cmdAddNew = button("cmdAddNew", 2205, 60, 735, 255);
    cmdAddNew->setCaption("Add New");
    cmdAddNew->setToolTipText("Add New Record");
    cmdAddNew->setFont(small);
    cmdDelete = button("cmdDelete", 2925, 60, 735, 255);
    cmdDelete->setCaption("Delete");
    cmdDelete->setToolTipText("Delete Current Record");
    cmdDelete->setFont(small);
    cmdUpdate = button("cmdUpdate", 840, 420, 735, 255);
    cmdUpdate->setCaption("Update");
    cmdUpdate->setVisible(false);
    cmdUpdate->setEnabled(false);
    cmdCancel = button("cmdCancel", 1680, 420, 735, 255);
    cmdCancel->setCaption("&Cancel");
    cmdCancel->setToolTipText("Cancel the changes");
    cmdCancel->setVisible(false);
    cmdCancel->setEnabled(false);
    cmdRefresh = button("cmdRefresh", 480, 780, 852, 372);
    cmdRefresh->setCaption("Refresh");
    cmdRefresh->setToolTipText("Refresh/Requery data");
    cmdRefresh->setVisible(false);

    int order = 0;
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             cmdMoveFirst, cmdMovePrevious, cmdMoveNext, cmdMoveLast, cmdAddNew, cmdDelete, Text2,
             cmdUpdate, cmdCancel, cmdRefresh}) {
        c->setTabIndex(order++);
    }

    QObject::connect(cmdMoveFirst, &forms::CommandButton::Click, this,
                     [this] { cmdMoveFirst_Click(); });
    QObject::connect(cmdMovePrevious, &forms::CommandButton::Click, this,
                     [this] { cmdMovePrevious_Click(); });
    QObject::connect(cmdMoveNext, &forms::CommandButton::Click, this,
                     [this] { cmdMoveNext_Click(); });
    QObject::connect(cmdMoveLast, &forms::CommandButton::Click, this,
                     [this] { cmdMoveLast_Click(); });
    QObject::connect(cmdAddNew, &forms::CommandButton::Click, this, [this] { cmdAddNew_Click(); });
    QObject::connect(cmdDelete, &forms::CommandButton::Click, this, [this] { cmdDelete_Click(); });
    QObject::connect(cmdUpdate, &forms::CommandButton::Click, this, [this] { Update(); });
    QObject::connect(cmdCancel, &forms::CommandButton::Click, this, [this] { Cancel(); });
    QObject::connect(cmdRefresh, &forms::CommandButton::Click, this,
                     [this] { cmdRefresh_Click(); });

    // A newly placed control offers Add New and not Delete.
    setCanAdd(true);
    setCanDelete(false);
}

ctlAdoNav::~ctlAdoNav() {
    detach();
}

void ctlAdoNav::detach() {
    if (!rs_) return;
    if (moveToken_) rs_->removeHandler(moveToken_);
    if (changeToken_) rs_->removeHandler(changeToken_);
    moveToken_ = changeToken_ = 0;
}

void ctlAdoNav::setRs(ado::RecordsetPtr recordset) {
    detach();
    rs_ = std::move(recordset);
    if (!rs_) return;
    moveToken_ = rs_->onMoveComplete([this](const ado::MoveCompleteEvent&) { rs_MoveComplete(); });
    changeToken_ =
        rs_->onWillChangeField([this](const ado::WillChangeFieldEvent&) { rs_WillChangeField(); });
    // Show where an already open recordset stands.
    if (rs_->State() == ado::adStateOpen) rs_MoveComplete();
}

ado::RecordsetPtr ctlAdoNav::newRecordSet() {
    ado::RecordsetPtr result;
    vb::Procedure proc(kModule, "newRecordSet");
    proc.step([&] {
        auto made = std::make_shared<ado::Recordset>();
        made->setCursorType(ado::adOpenDynamic);
        made->setCursorLocation(ado::adUseClient);
        made->setPageSize(1);
        made->setLockType(ado::adLockOptimistic);
        result = std::move(made);
    });
    return result;
}

void ctlAdoNav::raise(const std::function<void()>& event) {
    if (event) event();
}

void ctlAdoNav::EnableNavigation(bool on) {
    vb::Procedure proc(kModule, "EnableNavigation");
    proc.step([&] {
        const bool byPosition = on && rs_ && rs_->RecordCount() > 1;
        if (!byPosition) {
            for (auto* b : {cmdMoveFirst, cmdMovePrevious, cmdMoveNext, cmdMoveLast})
                b->setEnabled(false);
            return;
        }
        const long position = rs_->AbsolutePosition();
        const long count = rs_->RecordCount();
        cmdMovePrevious->setEnabled(position != 1);
        cmdMoveFirst->setEnabled(position != 1);
        cmdMoveNext->setEnabled(position != count);
        cmdMoveLast->setEnabled(position != count);
    });
    vb::Procedure quiet(kModule, "EnableNavigation", vb::Procedure::ResumeNext);
    quiet.step([&] { cmdDelete->setEnabled(rs_ && rs_->RecordCount() >= 1 && canDelete_); });
}

void ctlAdoNav::rs_MoveComplete() {
    vb::Procedure proc(kModule, "rs_MoveComplete");
    bool atEdge = false;
    proc.step([&] {
        atEdge = rs_->IsBOF() || rs_->IsEOF();
        if (!atEdge) return;
        Text2->setText(QStringLiteral("0 of 0"));
        EnableNavigation(false);
    });
    if (atEdge) return;
    vb::Procedure quiet(kModule, "rs_MoveComplete", vb::Procedure::ResumeNext);
    quiet.step([&] { EnableNavigation(true); });
    quiet.step([&] {
        long position = rs_->AbsolutePosition();
        long count = rs_->RecordCount();
        if (position == ado::adPosUnknown) position = count = rs_->RecordCount() + 1;
        Text2->setText(QStringLiteral("%1 of %2").arg(position).arg(count));
    });
    quiet.step([&] {
        cmdUpdate->setEnabled(false);
        cmdCancel->setEnabled(false);
    });
}

void ctlAdoNav::rs_WillChangeField() {
    vb::Procedure proc(kModule, "rs_WillChangeField");
    proc.step([&] {
        cmdUpdate->setEnabled(true);
        cmdCancel->setEnabled(true);
        setDirty(true);
    });
}

void ctlAdoNav::setDirty(bool on) {
    vb::Procedure proc(kModule, "Dirty");
    proc.step([&] {
        dirty_ = on;
        if (on) {
            EnableNavigation(false);
        } else {
            EnableNavigation(true);
            cmdAddNew->setEnabled(canAdd_);
        }
    });
}

void ctlAdoNav::setCanAdd(bool on) {
    vb::Procedure proc(kModule, "CanAdd");
    proc.step([&] {
        canAdd_ = on;
        cmdAddNew->setEnabled(on);
    });
}

void ctlAdoNav::setCanDelete(bool on) {
    vb::Procedure proc(kModule, "CanDelete");
    proc.step([&] {
        canDelete_ = on;
        cmdDelete->setEnabled(on);
    });
}

void ctlAdoNav::cmdMoveFirst_Click() {
    vb::Procedure quiet(kModule, "cmdMoveFirst_Click", vb::Procedure::ResumeNext);
    quiet.step([&] { rs_->MoveFirst(); });
    quiet.step([&] { raise(FirstRecord); });
}

void ctlAdoNav::cmdMovePrevious_Click() {
    vb::Procedure quiet(kModule, "cmdMovePrevious_Click", vb::Procedure::ResumeNext);
    quiet.step([&] { rs_->MovePrevious(); });
    quiet.step([&] { raise(PreviousRecord); });
    quiet.step([&] {
        if (rs_->IsBOF()) cmdMovePrevious->setEnabled(false);
    });
}

void ctlAdoNav::cmdMoveNext_Click() {
    vb::Procedure quiet(kModule, "cmdMoveNext_Click", vb::Procedure::ResumeNext);
    quiet.step([&] { rs_->MoveNext(); });
    quiet.step([&] { raise(NextRecord); });
    quiet.step([&] {
        if (rs_->IsEOF()) cmdMoveNext->setEnabled(false);
    });
}

void ctlAdoNav::cmdMoveLast_Click() {
    vb::Procedure quiet(kModule, "cmdMoveLast_Click", vb::Procedure::ResumeNext);
    quiet.step([&] { rs_->MoveLast(); });
    quiet.step([&] { raise(LastRecord); });
}

void ctlAdoNav::cmdAddNew_Click() {
    vb::Procedure quiet(kModule, "cmdAddNew_Click", vb::Procedure::ResumeNext);
    quiet.step([&] {
        positionBeforeAdd_ =
            static_cast<int16_t>(rs_->RecordCount() >= 1 ? rs_->AbsolutePosition() : 0);
    });
    quiet.step([&] { rs_->AddNew(); });
    quiet.step([&] { adding_ = true; });
    quiet.step([&] {
        if (OnAddNew) OnAddNew(rs_);
    });
    quiet.step([&] {
        cmdUpdate->setEnabled(true);
        cmdCancel->setEnabled(true);
    });
    // The host's answer to OnAddNew may be waiting in the event queue.
    quiet.step([&] {
        forms::DoEvents();
        forms::DoEvents();
    });
    quiet.step([&] { cmdAddNew->setEnabled(rs_->RecordCount() == 0 || !dirty_); });
}

void ctlAdoNav::Update() {
    vb::Procedure quiet(kModule, "Update", vb::Procedure::ResumeNext);
    quiet.step([&] {
        auto& fields = rs_->Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            ado::Field f = fields.Item(i);
            if (numericType(f.Type()) && f.Value().isNull()) f.setValue(vb::Variant::Long(0));
        }
    });
    quiet.step([&] {
        if (rs_->EditMode() != ado::adEditNone) rs_->Update();
    });
    quiet.step([&] { rs_->Move(0); });
    quiet.step([&] { adding_ = false; });
    quiet.step([&] { setDirty(false); });
    quiet.step([&] {
        cmdUpdate->setEnabled(false);
        cmdCancel->setEnabled(false);
    });
}

void ctlAdoNav::Cancel() {
    vb::Procedure proc(kModule, "Cancel");
    long kept = 0;
    proc.step([&] { kept = adding_ ? 0 : rs_->AbsolutePosition(); });
    proc.step([&] { setDirty(false); });
    proc.step([&] {
        if (rs_->EditMode() != ado::adEditNone) rs_->CancelUpdate();
    });
    proc.step([&] { rs_->Requery(); });
    proc.step([&] {
        if (adding_ && positionBeforeAdd_ > 1) {
            rs_->Move(positionBeforeAdd_ - 1);
        } else if (!adding_ && kept >= 1) {
            rs_->Move(kept - 1);
        }
    });
    proc.step([&] { adding_ = false; });
    proc.step([&] {
        cmdUpdate->setEnabled(false);
        cmdCancel->setEnabled(false);
    });
}

void ctlAdoNav::cmdDelete_Click() {
    vb::Procedure proc(kModule, "cmdDelete_Click");
    bool go = false;
    proc.step([&] {
        if (!rs_ || rs_->RecordCount() < 1) {
            forms::MsgBox("No record(s) to delete", forms::vbOKOnly | forms::vbInformation);
            return;
        }
        go = forms::MsgBox("Do you really want to delete?", forms::vbQuestion | forms::vbYesNo,
                           "Delete?") == forms::vbYes;
    });
    if (!go) return;
    vb::Procedure quiet(kModule, "cmdDelete_Click", vb::Procedure::ResumeNext);
    if (adding_) {
        // The new row is dropped; no stored row is deleted.
        quiet.step([&] { Cancel(); });
        quiet.step([&] { EnableNavigation(true); });
        quiet.step([&] { raise(OnDeleteRecord); });
        return;
    }
    quiet.step([&] { rs_->Delete(ado::adAffectCurrent); });
    quiet.step([&] { rs_->Update(); });
    quiet.step([&] {
        const long count = rs_->RecordCount();
        if (count <= 1) {
            rs_->MoveFirst();
        } else if (rs_->AbsolutePosition() == count) {
            rs_->MoveLast();
        } else {
            rs_->MoveNext();
        }
    });
    quiet.step([&] { EnableNavigation(true); });
    quiet.step([&] { raise(OnDeleteRecord); });
}

void ctlAdoNav::cmdRefresh_Click() {
    vb::Procedure quiet(kModule, "cmdRefresh_Click", vb::Procedure::ResumeNext);
    long kept = 0;
    quiet.step([&] { kept = rs_->AbsolutePosition(); });
    quiet.step([&] { rs_->Requery(); });
    quiet.step([&] {
        if (rs_->RecordCount() >= kept) {
            rs_->MoveFirst();
            rs_->Move(kept - 1);
        } else {
            rs_->MoveLast();
        }
    });
}

}  // namespace app
