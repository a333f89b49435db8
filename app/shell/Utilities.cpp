#include "app/shell/Utilities.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QWidget>

#include "ado/Field.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "forms/Control.h"
#include "forms/OleColor.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"
#include "win/Printers.h"

namespace app {
namespace {

constexpr char kModule[] = "Utilities";

void setControlState(QWidget* widget, bool enabled, forms::OleColor back) {
    // Each statement on its own: a control without a back colour is still enabled or disabled.
    vb::Procedure proc(kModule, enabled ? "EnableControl" : "DisableControl",
                       vb::Procedure::ResumeNext);
    forms::Control* control = forms::Control::of(widget);
    proc.step([&] {
        if (control) {
            control->setEnabled(enabled);
        } else if (widget) {
            widget->setEnabled(enabled);
        }
    });
    proc.step([&] {
        if (control) control->setBackColor(back);
    });
}

bool allowedNameCharacter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == 8 || c == '_';
}

// A database file another connection holds open cannot be had exclusively. SQLite takes the
// locks itself, so that this process's own connections to the file keep theirs.
enum class DatabaseUse { NotADatabase, Free, InUse };

DatabaseUse databaseUse(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return DatabaseUse::InUse;
    }
    sqlite3_busy_timeout(db, 0);
    DatabaseUse use = DatabaseUse::Free;
    char* message = nullptr;
    int rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                          &message);
    sqlite3_free(message);
    if (rc == SQLITE_NOTADB) {
        use = DatabaseUse::NotADatabase;
    } else if (rc != SQLITE_OK) {
        use = DatabaseUse::InUse;
    } else {
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return use;
}

}  // namespace

void DisableControl(QWidget* control) {
    setControlState(control, false, forms::kDisabledGrey);
}

void EnableControl(QWidget* control) {
    setControlState(control, true, forms::syscolor::WindowBackground);
}

bool CharacterAsciiKeyCheck(const std::string& text) {
    const std::string bytes = vb::toWindows1252(text);
    if (bytes.empty()) return false;
    for (char c : bytes) {
        if (!allowedNameCharacter(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string GetCertKeyFormatted(std::string& certKey) {
    vb::Procedure proc(kModule, "GetCertKeyFormatted");
    proc.step([&] {
        const long length = vb::Len(vb::Trim(certKey));
        if (length == 0) return;
        const long missing = 8 - length;
        if (missing > 0) certKey = vb::String(missing, "0") + certKey;
    });
    return certKey;
}

vb::Variant Nz(const vb::Variant& value) {
    return Nz(value, vb::Variant::Integer(0));
}

vb::Variant Nz(const vb::Variant& value, const vb::Variant& substitute) {
    vb::Procedure proc(kModule, "Nz");
    vb::Variant result;
    proc.step([&] { result = value.isNull() ? substitute : value; });
    return result;
}

vb::Variant QuoteSql(const vb::Variant& value) {
    return vb::Variant(vb::Replace(vb::CStr(value), "'", "''"));
}

std::string PadLeft(const std::string& text, int32_t width) {
    const long length = vb::Len(text);
    if (length >= width) return text;
    return vb::Space(width - length) + text;
}

bool IsStringInArray(const std::vector<std::string>& items, const std::string& text,
                     int16_t firstIndex) {
    if (firstIndex < 0) throw vb::Err(vb::errnum::SubscriptOutOfRange);
    for (size_t i = static_cast<size_t>(firstIndex); i < items.size(); ++i) {
        if (items[i] == text) return true;
    }
    return false;
}

bool IsDateInFiscalYear(const std::string& text) {
    const vb::Variant value(text);
    if (!vb::IsDate(value)) return false;
    const vb::Date date = vb::CDate(value);
    const int32_t year = globalParam().ReportYear;
    const vb::Date first = vb::CDate(vb::Variant("07/01/" + std::to_string(year)));
    const vb::Date last = vb::CDate(vb::Variant("06/30/" + std::to_string(year + 1)));
    return date >= first && date <= last;
}

double GetFieldDouble(const ado::Field& field) {
    const vb::Variant value = field.Value();
    if (value.isNull()) return 0.0;
    return vb::CDbl(value);
}

bool SetPrinterOrientation(int32_t orientation) {
    return win::SetPrinterOrientation(orientation);
}

bool IsFileInUse(const std::string& path) {
    // A pipe, a folder or a device is no file to have: SQLite's open would wait for a pipe's
    // other end.
    struct stat there {};
    if (::stat(path.c_str(), &there) != 0 || !S_ISREG(there.st_mode)) return true;
    switch (databaseUse(path)) {
        case DatabaseUse::Free:
            return false;
        case DatabaseUse::InUse:
            return true;
        case DatabaseUse::NotADatabase:
            break;
    }
    // Any other file: no SQLite connection of this process holds it, so a lock of our own
    // cannot take one away. A pipe or anything but a plain file at the name is in use (it is no
    // file of ours to take), and is never waited on.
    const QByteArray name = QFile::encodeName(QString::fromStdString(path));
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return true;
    }
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

}  // namespace app
