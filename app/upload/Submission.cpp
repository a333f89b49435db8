// The submission upload's accounts, component refresh and upload; the contract is in Submission.h.
#include "app/upload/Submission.h"

#include <QFile>
#include <QString>

#include "app/exchange/Seal.h"
#include "ftp/clsFTP.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Variant.h"
#include "win/Settings.h"

namespace app::upload {

namespace {

const QString kQvn = QStringLiteral("OSB-QVN");
const QString kOsb = QStringLiteral("OSB");
const QString kSection = QStringLiteral("Setting");

QString setting(const QString& app, const char* key, const QString& fallback = QString()) {
    const QString v = win::GetSetting(app, kSection, QString::fromLatin1(key));
    return v.isEmpty() ? fallback : v;
}

std::string text(const QString& s) {
    return s.toStdString();
}

// A port as the settings hold it: empty and "0" are the FTP default.
int32_t portOf(const QString& stored) {
    const QString t = stored.trimmed();
    if (t.isEmpty() || t == QLatin1String("0")) return 21;
    return vb::CLng(vb::Variant(t.toStdString()));
}

// The server's reply line that the client's LastError ends with, after its carriage return.
std::string replyLine(const std::string& lastError) {
    const size_t cr = lastError.rfind('\r');
    return cr == std::string::npos ? std::string() : lastError.substr(cr + 1);
}

bool containsNoCase(const std::string& haystack, const std::string& needle) {
    return !needle.empty() && QString::fromStdString(haystack).contains(
                                  QString::fromStdString(needle), Qt::CaseInsensitive);
}

std::string readBytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return std::string();
    return f.readAll().toStdString();
}

// The client for one transfer with an account's server, port and credentials.
template <class Account>
void configure(ftp::clsFTP& f, const Account& account, const StatusFn& status) {
    f.setServer(account.server);
    f.setPort(account.port);
    f.setUsername(account.username);
    f.setPassword(account.password);
    f.Status = status;
}

}  // namespace

UploadAccount readUploadAccount() {
    UploadAccount a;
    a.server = text(setting(kQvn, "FTPServer", QString::fromLatin1(kSubmitServer)));
    a.directory = text(setting(kQvn, "FTPDirectory", QStringLiteral("/")));
    a.username = text(setting(kQvn, "FTPUsername", QStringLiteral("LEAUser")));
    a.password = text(GetProtectedSetting(kQvn, kSection, QStringLiteral("FTPPassword")));
    a.port = portOf(setting(kQvn, "FTPPort"));
    return a;
}

SecretKept storeUploadAccount(const UploadAccount& a) {
    win::SaveSetting(kQvn, kSection, QStringLiteral("FTPServer"), QString::fromStdString(a.server));
    win::SaveSetting(kQvn, kSection, QStringLiteral("FTPDirectory"),
                     QString::fromStdString(a.directory));
    win::SaveSetting(kQvn, kSection, QStringLiteral("FTPUsername"),
                     QString::fromStdString(a.username));
    win::SaveSetting(kQvn, kSection, QStringLiteral("FTPPort"), QString::number(a.port));
    return SaveProtectedSetting(kQvn, kSection, QStringLiteral("FTPPassword"),
                                QString::fromStdString(a.password));
}

ComponentAccount readComponentAccount() {
    try {
        ComponentAccount a;
        a.password = text(GetProtectedSetting(kOsb, kSection, QStringLiteral("FtpOsbPassword")));
        QString user = setting(kOsb, "FtpOsbUsername");
        if (user.isEmpty()) {
            user = QStringLiteral("VEMOUpload");
            win::SaveSetting(kOsb, kSection, QStringLiteral("FtpOsbUsername"), user);
        }
        QString dir = setting(kOsb, "FtpOsbDirectory");
        if (dir.isEmpty()) {
            dir = QStringLiteral("/VEMO");
            win::SaveSetting(kOsb, kSection, QStringLiteral("FtpOsbDirectory"), dir);
        }
        a.username = text(user);
        a.directory = text(dir);
        a.server = text(setting(kOsb, "FtpOsbServer", QString::fromLatin1(kComponentServer)));
        a.port = portOf(setting(kOsb, "FtpOsbPort"));
        return a;
    } catch (const vb::Err& e) {
        throw vb::Err(666, e.Description, "frmTransfer");
    } catch (const std::exception& e) {
        throw vb::Err(666, e.what(), "frmTransfer");
    }
}

ComponentRefresh refreshComponent(const ComponentAccount& account, const StatusFn& status) {
    ComponentRefresh out;
    const std::string folder = exchange::MakePrivateFolder("rollwerk-component-download-");
    struct Cleanup {
        const std::string& folder;
        ~Cleanup() { exchange::RemovePrivateFolder(folder); }
    } cleanup{folder};
    const std::string library = folder + "/" + kComponentLibrary;
    const std::string signature = folder + "/" + kComponentSignature;

    ftp::clsFTP f;
    configure(f, account, status);
    const bool downloaded = f.Connect() && f.SetDirectory(account.directory) &&
                            f.GetFile(kComponentLibrary, library) &&
                            f.GetFile(kComponentSignature, signature);
    if (!downloaded) out.statusLine = f.LastError();
    f.Disconnect();
    if (!downloaded) return out;
    try {
        out.component =
            SubmitComponent::Load(readBytes(library), readBytes(signature), ComponentPublicKey());
    } catch (const ComponentError& e) {
        out.statusLine = e.what();
    }
    return out;
}

UploadResult uploadFile(const UploadAccount& account, const std::string& path,
                        const StatusFn& status) {
    UploadResult out;
    ftp::clsFTP f;
    configure(f, account, status);
    std::string remote;
    if (!f.Connect() || !f.SetDirectory(account.directory)) {
        out.statusLine = f.LastError();
    } else if (f.SendFile(path, remote)) {
        out.uploaded = true;
        out.statusLine = "Upload Complete";
    } else {
        const std::string name = dataFileName(path);
        const std::string& error = f.LastError();
        if (containsNoCase(error, name)) {
            out.statusLine = name + " already on server";
            const std::string reply = replyLine(error);
            if (!reply.empty()) out.statusLine += ": " + reply;
        } else {
            out.statusLine = error;
        }
    }
    f.Disconnect();
    return out;
}

std::string dataFileName(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string uploadLog(const std::string& path, const std::string& when) {
    return "Submit Datafile.. Date & Time:  " + when + "\r\n\r\n" + path + "\r\n\r\n" +
           "Operation Completed.\r\n";
}

}  // namespace app::upload
