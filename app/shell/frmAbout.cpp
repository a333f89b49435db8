/*
 * Builds the About box with fixed positions, fills in its fiscal-year and version texts on load,
 * and starts the machine's system information program on request. That request runs from the
 * button through StartSysInfo, which asks GetKeyValue for up to two stored values and hands the
 * resulting path to launch. GetKeyValue reads the values through the settings store, with the
 * registry root's name in the place of an application name. Lookup and launch failures end in one
 * message, so the box itself stays usable.
 */
#include "app/shell/frmAbout.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProcess>

#include "app/shell/Main.h"
#include "app/shell/Settings.h"
#include "app/shell/Utilities.h"
#include "forms/Buttons.h"
#include "forms/Containers.h"
#include "forms/Label.h"
#include "forms/Presenter.h"
#include "forms/Twips.h"
#include "vb/Procedure.h"
#include "win/Settings.h"

namespace app {
namespace {

constexpr char kModule[] = "frmAbout";
const QString kCrLf = QStringLiteral("\r\n");

// The root arrives as a signed number, so 0x80000002 is negative until the cast makes it
// comparable with the unsigned cases. An unknown root gives an empty name, which GetKeyValue
// answers with false.
QString rootKeyName(int32_t root) {
    switch (static_cast<uint32_t>(root)) {
        case 0x80000000u:
            return QStringLiteral("HKEY_CLASSES_ROOT");
        case 0x80000001u:
            return QStringLiteral("HKEY_CURRENT_USER");
        case 0x80000002u:
            return QStringLiteral("HKEY_LOCAL_MACHINE");
        case 0x80000003u:
            return QStringLiteral("HKEY_USERS");
        default:
            return {};
    }
}

// The box's picture: the application title on a plain gradient.
QPixmap aboutPicture() {
    // The same 415 by 355 pixels that the constructor gives Picture3; change both together, or the
    // picture no longer matches its box.
    QPixmap picture(415, 355);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, QColor(0x2f, 0x5d, 0x8a));
    gradient.setColorAt(1, QColor(0x9c, 0xb8, 0xd4));
    painter.fillRect(picture.rect(), gradient);
    QFont font = painter.font();
    font.setPointSize(32);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::fromLatin1(kAppTitle));
    return picture;
}

// The whole text is taken as the program's path with no arguments, so a path holding blanks is not
// split. The program runs detached and outlives this one; true says only that it was started.
bool launch(const QString& program) {
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmAbout"));
    // In twips: the labels on the right end at 6480 + 4800 = 11280, which leaves the same margin
    // of 120 to the right as the picture has on the left.
    setFixedSize(forms::twipsToPixels(11400), forms::twipsToPixels(5700));

    Picture3 = new forms::PictureBox(this);
    Picture3->setName(QStringLiteral("Picture3"));
    Picture3->Move(120, 120, forms::pixelsToTwips(415), forms::pixelsToTwips(355));
    Picture3->setPicture(aboutPicture());

    lblSplashName = new forms::Label(this);
    lblSplashName->setName(QStringLiteral("lblSplashName"));
    lblSplashName->setAlignment(forms::Label::Center);
    lblSplashName->setWordWrap(true);
    lblSplashName->Move(6480, 120, 4800, 3000);

    lblVersion = new forms::Label(this);
    lblVersion->setName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(forms::Label::Center);
    lblVersion->Move(6480, 3240, 4800, 285);

    Label1 = new forms::Label(this);
    Label1->setName(QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral("Ostrelle"));
    Label1->setAlignment(forms::Label::Center);
    Label1->Move(6480, 3660, 4800, 285);

    Label6 = new forms::Label(this);
    Label6->setName(QStringLiteral("Label6"));
    Label6->setCaption(QStringLiteral("School Fiscal Services Division"));
    Label6->setAlignment(forms::Label::Center);
    Label6->Move(6480, 3960, 4800, 285);

    cmdOK = new forms::CommandButton(this);
    cmdOK->setName(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdOK->setCancel(true);
    cmdOK->Move(9840, 4560, 1260, 375);

    cmdSysInfo = new forms::CommandButton(this);
    cmdSysInfo->setName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setCaption(QStringLiteral("&System Info..."));
    cmdSysInfo->Move(9840, 5040, 1260, 375);

    connect(cmdOK, &forms::CommandButton::Click, this, [this] { cmdOK_Click(); });
    connect(cmdSysInfo, &forms::CommandButton::Click, this, [this] { cmdSysInfo_Click(); });
}

// The box has no parent and is kept between calls. If it has been deleted meanwhile, the QPointer
// is null and the next call makes a new one, so callers should not keep the reference.
frmAbout& frmAbout::Shared() {
    static QPointer<frmAbout> box;
    if (!box) box = new frmAbout;
    return *box;
}

void frmAbout::Form_Load() {
    vb::Procedure proc(kModule, "Form_Load");
    proc.step([&] {
        QFont font = lblSplashName->font();
        font.setPointSize(24);
        lblSplashName->setFont(font);
        // The leading line break leaves an empty line above the fiscal year.
        lblSplashName->setCaption(kCrLf + QString::fromStdString(GetFiscalYearCaption()) + kCrLf +
                                  QStringLiteral("Tessary") + kCrLf +
                                  QString::fromLatin1(kAppTitle));
    });
    proc.step([&] {
        // With version 4.0.5 this reads "Version 2004-4.05": the build's fiscal year, then minor
        // and revision side by side.
        lblVersion->setCaption(QStringLiteral("Version %1-%2")
                                   .arg(kBuildFiscalYear)
                                   .arg(QString::fromStdString(VersionText())));
    });
    proc.step([&] { setCaption(QString::fromLatin1(kAppTitle)); });
}

void frmAbout::cmdOK_Click() {
    vb::Procedure proc(kModule, "cmdOK_Click");
    proc.step([&] { Unload(); });
}

void frmAbout::cmdSysInfo_Click() {
    vb::Procedure proc(kModule, "cmdSysInfo_Click");
    proc.step([&] { StartSysInfo(); });
}

// The second place is read only when the first holds no value. A first value that is found but
// does not launch leads straight to the message.
void frmAbout::StartSysInfo() {
    bool started = false;
    try {
        std::string value;
        if (GetKeyValue(kHKeyLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH",
                        value)) {
            // This value names the program itself, so it is launched as it stands; an empty one is
            // refused by launch.
            started = launch(QString::fromStdString(value));
        } else if (GetKeyValue(kHKeyLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools Location",
                               "MSINFO", value)) {
            // This value names only a folder, so the program's name is added: "C:/Info" becomes
            // "C:/Info/MSINFO32.EXE". The check below keeps a missing file, or a folder of that
            // name, from being launched.
            const QString program = QString::fromStdString(value) + QStringLiteral("/MSINFO32.EXE");
            if (QFileInfo(program).isFile()) started = launch(program);
        }
    } catch (...) {
        // An exception counts as "not started", so it ends in the message below and does not leave
        // the click handler.
        started = false;
    }
    if (!started) {
        forms::MsgBox(QStringLiteral("System information is unavailable at this time"),
                      forms::vbOKOnly, QString::fromLatin1(kAppTitle));
    }
}

bool frmAbout::GetKeyValue(int32_t KeyRoot, const std::string& KeyName,
                           const std::string& SubKeyRef, std::string& KeyVal) {
    vb::Procedure proc(kModule, "GetKeyValue");
    bool found = false;
    proc.step([&] {
        // Cleared before any test, so each way out with false leaves KeyVal empty. A value stored
        // as empty text still answers true, so callers must look at the result and not at the
        // text.
        KeyVal.clear();
        const QString root = rootKeyName(KeyRoot);
        if (root.isEmpty() || KeyName.empty()) return;
        // A value that is absent reads back as this marker, which no stored text can equal.
        const QString absent = QStringLiteral("\x01absent\x01");
        const QString value = win::GetSetting(root, QString::fromStdString(KeyName),
                                              QString::fromStdString(SubKeyRef), absent);
        if (value == absent) return;
        KeyVal = value.toStdString();
        found = true;
    });
    return found;
}

}  // namespace app
