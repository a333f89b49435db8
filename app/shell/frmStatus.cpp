#include "app/shell/frmStatus.h"

#include <QDir>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPointer>
#include <QTextDocument>

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/print/EntryPrint.h"
#include "app/shell/Main.h"
#include "forms/Buttons.h"
#include "forms/Label.h"
#include "forms/LogView.h"
#include "forms/Presenter.h"
#include "forms/Twips.h"
#include "forms/focus/TypeAhead.h"
#include "report/DataReport.h"
#include "report/Printing.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"
#include "win/Printers.h"

namespace app {
namespace {

constexpr char kModule[] = "frmStatus";
const QString kCrLf = QStringLiteral("\r\n");

QPointer<frmStatus>& current() {
    static QPointer<frmStatus> w;
    return w;
}

QString title() {
    return QString::fromLatin1(kAppTitle);
}

// The log as a print job on the reports' paper (Letter), named as every job is, in the
// program's orientation; without a printer it goes to Printouts/ as every report does.
report::Document statusDocument(const QString& text, const QString& jobName) {
    report::Document doc;
    doc.name = QStringLiteral("Status");
    doc.title = jobName;
    doc.landscape = win::PrinterOrientation() == win::vbPRORLandscape;
    doc.paper = doc.landscape ? QSizeF(15840, 12240) : QSizeF(12240, 15840);
    doc.paint = [text](QPdfWriter& writer, bool) {
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Courier New"), 10));
        document.setPlainText(text);
        document.print(&writer);
        return true;
    };
    return doc;
}

}  // namespace

QByteArray StatusFileContents(const QString& text) {
    QString lines = text;
    lines.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), kCrLf);
    lines += kCrLf;
    return QByteArray::fromStdString(vb::toWindows1252(lines.toStdString()));
}

frmStatus::frmStatus(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmStatus"));
    setCaption(QStringLiteral("Transfer Status"));
    setFixedSize(forms::twipsToPixels(9000), forms::twipsToPixels(6600));

    Label2 = new forms::Label(this);
    Label2->setName(QStringLiteral("Label2"));
    Label2->setCaption(QStringLiteral("Status for"));
    Label2->Move(120, 120, 1200, 285);

    Label1 = new forms::Label(this);
    Label1->setName(QStringLiteral("Label1"));
    Label1->Move(1380, 120, 7500, 285);

    txtStatus = new forms::LogView(this);
    txtStatus->setName(QStringLiteral("txtStatus"));
    txtStatus->Move(120, 480, 8760, 5280);

    const char* names[] = {"cmdSave", "cmdPrint", "cmdClose"};
    const char* captions[] = {"&Save", "&Print", "Clos&e"};
    forms::CommandButton** buttons[] = {&cmdSave, &cmdPrint, &cmdClose};
    for (int i = 0; i < 3; ++i) {
        auto* b = new forms::CommandButton(this);
        b->setName(QString::fromLatin1(names[i]));
        b->setCaption(QString::fromLatin1(captions[i]));
        b->Move(2340 + i * 1500, 5880, 1335, 405);
        *buttons[i] = b;
    }
    connect(cmdSave, &forms::CommandButton::Click, this, [this] { cmdSave_Click(); });
    connect(cmdPrint, &forms::CommandButton::Click, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &forms::CommandButton::Click, this, [this] { cmdClose_Click(); });
}

frmStatus* frmStatus::Current() {
    return current().data();
}

void frmStatus::Form_Load() {
    vb::Procedure proc(kModule, "Form_Load");
    proc.step([&] { GParam = &globalParam(); });
    proc.step([&] {
        const clsGlobalParam& gp = *GParam;
        std::string caption = "Status  \\ " + gp.FiscalYearText + " \\ " + gp.PeriodText + " \\ " +
                              gp.LogonCountyName;
        if (gp.LogonUserGroup == 3 || gp.LogonUserGroup == 4) {
            caption += " \\ " + gp.LogonDistrictName;
        }
        if (gp.LogonUserGroup == 4) caption += " \\ " + gp.SchoolName;
        setCaption(QString::fromStdString(caption));
    });
}

void frmStatus::cmdSave_Click() {
    vb::Procedure proc(kModule, "cmdSave_Click");
    proc.step([&] {
        expimpStatus.Filter = QStringLiteral("Text (*.txt)|*.txt");
        // A name typed without an extension becomes a text file, as the filter says.
        expimpStatus.DefaultExt = QStringLiteral("txt");
        expimpStatus.CancelError = true;
        expimpStatus.FileName.clear();
        expimpStatus.InitDir.clear();
        try {
            expimpStatus.ShowSave();
        } catch (const vb::Err& e) {
            if (e.Number == forms::cdlCancel) return;
            forms::MsgBox(QStringLiteral("Unable to show file creation dialog"), forms::vbCritical,
                          title());
            forms::MsgBox(QStringLiteral("Cannot proceed with copying. Check file and try again "),
                          forms::vbExclamation, title());
            return;
        }
        const QByteArray contents = StatusFileContents(txtStatus->Text());
        // Whole or not at all (a folder the clerk may not write in refuses it): a file cut by a
        // crash would be worse than none.
        for (QString why;
             !(why = report::writeFileWhole(expimpStatus.FileName, contents)).isEmpty();) {
            const int answer = forms::MsgBox(
                QStringLiteral(
                    "Unable to write to file. It may be in use or write protected. Try again"),
                forms::vbOKCancel | forms::vbQuestion, title(),
                QStringLiteral("The file could not be written: ") + why);
            if (answer != forms::vbOK) return;
        }
    });
}

void frmStatus::cmdPrint_Click() {
    vb::Procedure proc(kModule, "cmdPrint_Click");
    proc.step([&] {
        // Named as every job is: what it prints, the year, the period and the logon's LEA.
        const clsGlobalParam& gp = GParam ? *GParam : globalParam();
        JobLea lea;
        lea.county = gp.LogonCountyName;
        if (gp.LogonUserGroup == 3 || gp.LogonUserGroup == 4) lea.district = gp.LogonDistrictName;
        if (gp.LogonUserGroup == 4) lea.school = gp.SchoolName;
        const std::string name = PrintJobName("Status", gp.FiscalYearText, gp.PeriodText, lea);
        report::PrintOutcome job;
        {
            // The wait shows as a print run's does, and, as every print's of its own, takes no
            // keys: those struck meanwhile are dropped, one beep, never given to this window after.
            const forms::focus::KeysDropped dropped;
            PrintWaitNotice wait("Printing Status");
            job = report::printDocument(
                statusDocument(txtStatus->Text(), QString::fromStdString(name)), false);
        }
        const QString notice = report::printNotice(job, QStringLiteral("status"));
        if (notice.isEmpty()) return;
        // A printer's refusal, or a PDF that could not be written, said in words.
        const bool failed = job.result == report::PrintOutcome::Result::Failed;
        forms::MsgBox(notice, failed ? forms::vbExclamation : forms::vbInformation, title());
    });
}

void frmStatus::cmdClose_Click() {
    vb::Procedure proc(kModule, "cmdClose_Click");
    proc.step([&] { Unload(); });
}

void TransferStatus(const std::string& logText) {
    vb::Procedure proc("Utilities", "TransferStatus");
    QPointer<frmStatus> window;
    proc.step([&] {
        window = new frmStatus;
        window->setDeleteOnUnload(true);
        current() = window;
        window->Load();
    });
    proc.step([&] {
        if (window) window->txtStatus->setText(QString::fromStdString(logText));
    });
    if (!window) return;
    // A window that cannot be shown ends the call without a message.
    try {
        window->Show(forms::vbModal);
    } catch (const vb::Err&) {
    } catch (const std::exception&) {
    }
    // Closed without unloading (a test presenter): the window goes now.
    if (window && !window->Loaded()) return;
    if (window) window->deleteLater();
}

}  // namespace app
