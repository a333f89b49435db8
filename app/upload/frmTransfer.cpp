// The upload screen (frmTransfer.h).
#include "app/upload/frmTransfer.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <filesystem>

#include "app/data/AppState.h"
#include "app/data/ProgramFolder.h"
#include "app/data/WindowUtilities.h"
#include "app/data/clsGlobalParam.h"
#include "app/export/ExportName.h"
#include "app/shell/Main.h"
#include "app/shell/frmStatus.h"
#include "forms/Buttons.h"
#include "forms/Containers.h"
#include "forms/Label.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "forms/TextBox.h"
#include "forms/focus/TypeAhead.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Err.h"
#include "vb/Format.h"
#include "vb/Procedure.h"

namespace app::upload {

namespace {

constexpr const char* kModule = "frmTransfer";
constexpr int kCollapsed = 2000;
constexpr int kExpanded = 4215;
constexpr int kWidth = 9705;
constexpr int kMaxCountyPassword = 8;

int inform(const QString& text, int buttons = forms::vbInformation) {
    return forms::MsgBox(text, buttons, QString::fromLatin1(kAppTitle));
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

forms::Label* label(QWidget* parent, const char* name, const char* caption, int l, int t, int w,
                    int h) {
    auto* x = new forms::Label(parent);
    x->setName(QString::fromLatin1(name));
    x->setCaption(QString::fromLatin1(caption));
    x->Move(l, t, w, h);
    return x;
}

forms::TextBox* box(QWidget* parent, const char* name, int maxLength, int l, int t, int w, int h) {
    auto* x = new forms::TextBox(parent);
    x->setName(QString::fromLatin1(name));
    x->setMaxLength(maxLength);
    x->Move(l, t, w, h);
    return x;
}

forms::CommandButton* button(QWidget* parent, const char* name, const char* caption, int l, int t,
                             int w, int h) {
    auto* x = new forms::CommandButton(parent);
    x->setName(QString::fromLatin1(name));
    x->setCaption(QString::fromLatin1(caption));
    x->Move(l, t, w, h);
    return x;
}

bool isWholeNumber(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text.trimmed()).hasMatch();
}

}  // namespace

frmTransfer::frmTransfer(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmTransfer"));
    setCaption(QStringLiteral("Submit Datafile"));
    Move(0, 0, kWidth, kCollapsed);

    label(this, "Label1", "Datafile to Submit:", 120, 240, 1455, 285);
    txtExportMDB = box(this, "txtExportMDB", 0, 1605, 195, 6510, 345);
    txtExportMDB->setLocked(true);
    label(this, "Label2", "County Password:", 120, 705, 1455, 285);
    txtLeaPassword = box(this, "txtLeaPassword", 0, 1605, 645, 2655, 375);
    txtLeaPassword->setPasswordChar(QStringLiteral("*"));
    label(this, "Label3", "Status:", 120, 1155, 1455, 285);
    lblStatus = label(this, "lblStatus", "", 1605, 1110, 6540, 375);
    QFont bold = lblStatus->font();
    bold.setBold(true);
    lblStatus->setFont(bold);
    cmdSelectFile = button(this, "cmdSelectFile", "&Select File", 8280, 150, 1215, 435);
    cmdCancel = button(this, "cmdCancel", "&Close", 8280, 615, 1215, 435);
    cmdConfigure = button(this, "cmdConfigure", "&Advanced..", 8280, 1080, 1215, 435);

    Frame1 = new forms::Frame(this);
    Frame1->setName(QStringLiteral("Frame1"));
    Frame1->setCaption(QStringLiteral("FTP Configuration"));
    Frame1->Move(120, 1680, 9375, 2150);
    label(Frame1, "Label4", "Server:", 240, 510, 1155, 255);
    txtServer = box(Frame1, "txtServer", 100, 1485, 480, 2685, 285);
    label(Frame1, "Label5", "Directory:", 240, 855, 1155, 255);
    txtDirectory = box(Frame1, "txtDirectory", 50, 1500, 825, 2685, 285);
    label(Frame1, "Label6", "Port:", 240, 1215, 1155, 255);
    txtPort = box(Frame1, "txtPort", 10, 1500, 1185, 600, 285);
    label(Frame1, "Label7", "Username:", 5040, 510, 1275, 255);
    txtUsername = box(Frame1, "txtUsername", 30, 6390, 480, 2685, 285);
    label(Frame1, "Label8", "Password:", 5040, 855, 1275, 255);
    txtPassword = box(Frame1, "txtPassword", 30, 6405, 825, 2685, 285);
    txtPassword->setPasswordChar(QStringLiteral("*"));
    cmdOkFTP = button(Frame1, "cmdOkFTP", "&OK", 7000, 1680, 975, 315);
    cmdCancelFTP = button(Frame1, "cmdCancelFTP", "&Cancel", 8115, 1680, 975, 315);
    // Whatever way text arrives (typed, pasted by keyboard or mouse), the port box keeps digits.
    if (QLineEdit* edit = txtPort->lineEdit())
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));

    int tab = 0;
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             txtLeaPassword, txtServer, txtDirectory, txtPort, txtUsername, txtPassword, cmdOkFTP,
             cmdCancelFTP, txtExportMDB, cmdCancel, cmdSelectFile, cmdConfigure})
        c->setTabIndex(tab++);

    connect(cmdSelectFile, &forms::CommandButton::Click, this, [this] { cmdSelectFile_Click(); });
    connect(cmdCancel, &forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
    connect(cmdConfigure, &forms::CommandButton::Click, this, [this] { cmdConfigure_Click(); });
    connect(cmdOkFTP, &forms::CommandButton::Click, this, [this] { cmdOkFTP_Click(); });
    connect(cmdCancelFTP, &forms::CommandButton::Click, this, [this] { cmdCancelFTP_Click(); });
    connect(txtLeaPassword, &forms::TextBox::Change, this, [this] { txtLeaPassword_Change(); });
    const std::initializer_list<forms::TextBox*> config{txtServer, txtDirectory, txtPort,
                                                        txtUsername, txtPassword};
    for (forms::TextBox* b : config) {
        connect(b, &forms::TextBox::Change, this, [this] { configurationChanged(); });
        connect(b, &forms::TextBox::GotFocus, this, [b] {
            b->setSelStart(0);
            b->setSelLength(b->Text().size());
        });
    }
    for (forms::TextBox* b : {txtServer, txtDirectory, txtUsername})
        connect(b, &forms::TextBox::KeyPress, this, [](int& KeyAscii) {
            if (KeyAscii == 13) {
                MySendKey(13);
                KeyAscii = 0;
            }
        });
    connect(txtPort, &forms::TextBox::KeyPress, this,
            [this](int& KeyAscii) { txtPort_KeyPress(KeyAscii); });
    connect(txtPassword, &forms::TextBox::KeyPress, this, [this](int& KeyAscii) {
        if (KeyAscii == 13) {
            txtServer->SetFocus();
            KeyAscii = 0;
        }
    });
}

void frmTransfer::Form_Load() {
    vb::Procedure proc(kModule, "Form_Load");
    setExpanded(false);
    lblStatus->setCaption(QString());
    proc.step([&] { LoadParameters(); });
}

void frmTransfer::LoadParameters() {
    vb::Procedure proc(kModule, "LoadParameters");
    // A stored value that cannot be read is not overwritten with defaults.
    if (proc.step([&] { account_ = readUploadAccount(); })) SaveParameters();
}

void frmTransfer::SaveParameters() {
    vb::Procedure proc(kModule, "SaveParameters");
    proc.step([&] {
        const QString notice = NoKeyringNotice(storeUploadAccount(account_));
        if (!notice.isEmpty()) inform(notice);
    });
}

void frmTransfer::setExpanded(bool expanded) {
    setHeight(expanded ? kExpanded : kCollapsed);
}

void frmTransfer::enableCommands(bool enabled) {
    cmdSelectFile->setEnabled(enabled);
    cmdCancel->setEnabled(enabled);
}

void frmTransfer::fillConfiguration() {
    txtUsername->setText(q(account_.username));
    txtPassword->setText(q(account_.password));
    txtServer->setText(q(account_.server));
    txtDirectory->setText(q(account_.directory));
    txtPort->setText(QString::number(account_.port));
}

void frmTransfer::configurationChanged() {
    bool complete = isWholeNumber(txtPort->Text());
    for (forms::TextBox* b : {txtServer, txtDirectory, txtPort, txtUsername, txtPassword})
        complete = complete && !b->Text().trimmed().isEmpty();
    cmdOkFTP->setEnabled(complete);
    enableCommands(false);
    changed_ = true;
}

void frmTransfer::cmdConfigure_Click() {
    vb::Procedure proc(kModule, "cmdConfigure_Click");
    proc.step([&] {
        setExpanded(true);
        fillConfiguration();
        enableCommands(true);
        changed_ = false;
    });
}

void frmTransfer::cmdOkFTP_Click() {
    vb::Procedure proc(kModule, "cmdOkFTP_Click");
    proc.step([&] {
        UploadAccount a;
        a.username = txtUsername->Text().toStdString();
        a.password = txtPassword->Text().toStdString();
        a.server = txtServer->Text().toStdString();
        a.directory = txtDirectory->Text().toStdString();
        a.port = vb::CLng(vb::Variant(txtPort->Text().toStdString()));
        account_ = a;
    });
    SaveParameters();
    enableCommands(true);
    setExpanded(false);
    changed_ = false;
}

void frmTransfer::cmdCancelFTP_Click() {
    fillConfiguration();
    setExpanded(false);
    enableCommands(true);
    changed_ = false;
}

void frmTransfer::txtLeaPassword_Change() {
    const QString text = txtLeaPassword->Text();
    if (text.size() > kMaxCountyPassword) {
        const QString kept = q(countyPassword_);
        txtLeaPassword->setText(kept);  // raises Change again, with the kept text
        txtLeaPassword->setSelStart(std::min<int>(kMaxCountyPassword, kept.size()));
        return;
    }
    countyPassword_ = text.toUpper().toStdString();
}

void frmTransfer::txtPort_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) {
        MySendKey(13);
        KeyAscii = 0;
        return;
    }
    if ((KeyAscii < '0' || KeyAscii > '9') && KeyAscii != 8) KeyAscii = 0;
}

void frmTransfer::objFTP_Status(const std::string& Message) {
    lblStatus->setCaption(q(Message));
    // The transfer is on the stack: the window repaints, and the clerk's keys and clicks (an
    // Escape, the window's close) wait until it is over.
    forms::DoEvents();
}

void frmTransfer::setBusy(bool busy) {
    busy_ = busy;
    for (QWidget* w : std::initializer_list<QWidget*>{txtExportMDB, cmdConfigure, cmdSelectFile,
                                                      cmdCancel})
        w->setEnabled(!busy);
    ScreenMouseEnabled(!busy);
}

void frmTransfer::TerminateTransfer() {
    setBusy(false);
}

bool frmTransfer::GetOsbFtpStuff() {
    component_ = readComponentAccount();
    return true;
}

bool frmTransfer::GetOsbDll() {
    setBusy(true);
    struct End {
        frmTransfer* f;
        ~End() { f->TerminateTransfer(); }
    } end{this};
    dll_.reset();
    ComponentRefresh r;
    try {
        r = refreshComponent(component_,
                             [this](const std::string& m) { objFTP_Status(m); });
    } catch (const std::exception& e) {
        throw vb::Err(6666, e.what(), kModule);
    }
    if (!r.component) {
        QApplication::beep();
        lblStatus->setCaption(q(r.statusLine));
        return false;
    }
    dll_ = std::move(r.component);
    return true;
}

void frmTransfer::ExportFile(const std::string& path) {
    vb::Procedure proc(kModule, "ExportFile");
    setBusy(true);
    struct End {
        frmTransfer* f;
        ~End() { f->TerminateTransfer(); }
    } end{this};
    proc.step([&] {
        const UploadResult r =
            uploadFile(account_, path, [this](const std::string& m) { objFTP_Status(m); });
        lblStatus->setCaption(q(r.statusLine));
        if (!r.uploaded) {
            QApplication::beep();
            return;
        }
        ScreenMouseEnabled(true);
        const vb::Variant now(vb::Now());
        TransferStatus(uploadLog(path, vb::Format(now, "mmm-dd-yyyy") + " " +
                                           vb::Format(now, "hh:mm:ss")));
    });
}

void frmTransfer::cmdSelectFile_Click() {
    vb::Procedure proc(kModule, "cmdSelectFile_Click");
    if (countyPassword_.empty()) {
        inform(QStringLiteral("Please enter your password"));
        txtLeaPassword->SetFocus();
        return;
    }
    // The component's download lets events through before the dialog shows: what the clerk
    // types meanwhile is for the dialog, not for this window's boxes.
    forms::focus::DialogComing dialogComing;
    if (!proc.step([&] { GetOsbFtpStuff(); })) return;
    bool refreshed = false;
    if (!proc.step([&] { refreshed = GetOsbDll(); })) return;
    if (!refreshed) {
        inform(QStringLiteral("Unable to update dll"));
        return;
    }
    // The component is asked once and let go; a new check downloads it afresh.
    const std::string county = globalParam().CountyName;
    const bool accepted = dll_->CheckPassword(county, countyPassword_);
    dll_.reset();
    if (!accepted) {
        inform(QStringLiteral("The password to submit your datafile is incorrect"),
               forms::vbExclamation);
        txtLeaPassword->SetFocus();
        txtLeaPassword->setSelStart(0);
        txtLeaPassword->setSelLength(txtLeaPassword->Text().size());
        return;
    }
    lblStatus->setCaption(QString());

    forms::FileDialogRequest request;
    request.title = QStringLiteral("Select Datafile to Submit");
    request.filter = exporting::ExportFileFilter();
    request.initDir = QDir(ProgramFolder()).filePath(QStringLiteral("Export"));
    request.flags = forms::cdlOFNHideReadOnly;
    const forms::FileDialogResult chosen = forms::presenter().fileDialog(request);
    if (!chosen.accepted || chosen.fileName.isEmpty()) return;

    const std::string path = chosen.fileName.toStdString();
    dataFile_ = dataFileName(path);
    const int answer = inform(
        QStringLiteral("You are uploading a file to be submitted to OSB for processing.\r\n"
                       "Are you sure you want to upload the following data file:\r\n") +
            q(dataFile_) + QStringLiteral("?"),
        forms::vbQuestion | forms::vbYesNo);
    if (answer != forms::vbYes) return;
    txtExportMDB->setText(chosen.fileName);

    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        inform(QStringLiteral("FTP file is not available"));
        setEnabled(true);
        return;
    }
    setEnabled(false);
    ScreenMouseEnabled(false);
    ExportFile(txtExportMDB->Text().toStdString());
    setEnabled(true);
    ScreenMouseEnabled(true);
}

void frmTransfer::cmdCancel_Click() {
    Unload();
}

void frmTransfer::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)UnloadMode;
    if (busy_) {
        inform(QStringLiteral("Cannot close while uploading files\rTry again later"));
        Cancel = 1;
        return;
    }
    if (changed_ &&
        inform(QStringLiteral("Some of the FTP parameters have changed. Close this form and lose "
                              "changes?"),
               forms::vbQuestion | forms::vbYesNo) != forms::vbYes)
        Cancel = 1;
}

void mnuUploadCertifiedData_Click() {
    vb::Procedure proc("frmMain", "mnuUploadCertifiedData_Click");
    proc.step([] {
        frmTransfer form;
        form.Show(forms::vbModal);
    });
}

}  // namespace app::upload
