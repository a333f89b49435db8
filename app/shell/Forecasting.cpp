/*
 * Moves the program between the working database and the forecast copies, one per year, and makes
 * and removes those copies. The switch is a chain of steps sharing local variables: the first sets
 * the mode, menus and caption, the next finishes a return to certification, and the rest ask about
 * an existing copy, make a new one and open it. The shared connection is closed before a forecast
 * file is deleted or written. A failure handled in these steps calls the switch again with
 * `force`, which ends in the certification branch, and `done` then stops the outer run.
 */
#include "app/shell/Forecasting.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "app/data/AppState.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/frmWait.h"
#include "app/shell/Main.h"
#include "app/shell/Settings.h"
#include "app/shell/Utilities.h"
#include "build/Sqlite.h"
#include "files/WorkFile.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "upgrade/DatabaseCopy.h"
#include "vb/Procedure.h"

namespace app {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr char kForecastingTitle[] = "Forecasting";

// The three tables a forecast database made from the working database keeps of that moment.
constexpr const char* kActualCopies[] = {
    "SELECT Param.* INTO ParamActual FROM Param",
    "SELECT Preload.* INTO PreloadActual FROM Preload",
    "SELECT LeaSelpaParams.* INTO LeaSelpaParamsActual FROM LeaSelpaParams",
};

bool fileExists(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).isFile();
}

// "2004-2005" for the year index 0: the form of the questions and the status bar.
QString longYearText(int yearIndex) {
    const int year = kBuildFiscalYear + yearIndex;
    return QStringLiteral("%1-%2").arg(year).arg(year + 1);
}

int info(const QString& text, const char* title) {
    return forms::MsgBox(text, forms::vbInformation, QString::fromLatin1(title));
}

QString native(const std::string& path) {
    return QDir::toNativeSeparators(QString::fromStdString(path));
}

void setParamsEnabled(const ForecastingMenus& menus, bool enabled) {
    if (menus.mnuTools_Forecasting_Param) menus.mnuTools_Forecasting_Param->setEnabled(enabled);
}

// The index must be 0 to 3, as `at` throws outside that range; a menu item that was not given is
// passed over.
void setYearChecked(const ForecastingMenus& menus, int index, bool checked) {
    if (forms::MenuItem* item = menus.mnuFY.at(static_cast<size_t>(index))) {
        item->setChecked(checked);
    }
}

// A missing item counts as unchecked, so the switch enters the year rather than leaving it.
bool yearChecked(const ForecastingMenus& menus, int index) {
    forms::MenuItem* item = menus.mnuFY.at(static_cast<size_t>(index));
    return item && item->Checked();
}

void logout(const ForecastingMenus& menus) {
    if (menus.mnuNew_Logout_Click) menus.mnuNew_Logout_Click();
}

// SQLite gives no handle when it cannot allocate one; the text then comes from the result code
// alone.
std::string sqliteError(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// SQLite finds these files by the database's name, so old ones left behind could be taken for
// those of a new file put under that name. A file that is not there is no error.
void removeJournals(const QString& path) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) QFile::remove(path + suffix);
}

}  // namespace

std::string ForecastYearText(int yearIndex) {
    return FiscalYearShortText(
        vb::Variant::Integer(static_cast<int16_t>(kBuildFiscalYear + yearIndex)));
}

std::string ForecastDatabase(int yearIndex) {
    return globalParam().BasePath + "/Data/RADUZU_Forecast" + ForecastYearText(yearIndex) + ".mdb";
}

bool CopyDatabase(const std::string& source, const std::string& target, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!fileExists(source)) return fail("The file does not exist: " + source);

    sqlite3* from = nullptr;
    // Opened for reading only, so a missing source is not created. SQLite usually returns a handle
    // even when opening fails, which is why the message is read first and the handle closed after
    // it.
    int rc = sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = sqliteError(from, rc);
        sqlite3_close(from);
        return fail(why);
    }
    // A lock held by another connection is waited for up to five seconds before it counts as a
    // failure.
    sqlite3_busy_timeout(from, 5000);

    // Written under a name of its own into a file made for it and renamed when complete, so that
    // no half copy ever carries the target's name; the name says which process wrote it
    // (files/WorkFile.h). The copy holds the clerk's figures: it has the database's mode. The
    // program works in it as in the working database, so it is in write-ahead mode as that one is.
    const QString targetPath = QString::fromStdString(target);
    // Eight random hex digits end the name, so that two copies for the same target do not write
    // into one file.
    const QString partial = QString::fromStdString(files::DatabaseWorkName(target, "copy")) +
                            QStringLiteral("-") +
                            QUuid::createUuid().toString(QUuid::Id128).left(8);
    // The reason is kept until the source is closed, so that success and failure share the one
    // close.
    std::string why;
    try {
        rwdb::copyDatabase(from, partial.toStdString(), rwdb::filePermissions(source),
                           rwdb::CopyFor::Working);
    } catch (const rwdb::SqliteError& e) {
        why = e.what();
    }
    sqlite3_close(from);
    if (!why.empty()) return fail(why);

    // Done once the copy is complete and before it takes the name, so that the old target's log
    // never lies beside the new file.
    removeJournals(targetPath);
    if (files::RenameIntoPlace(partial.toStdString(), target) != 0) {
        files::RemoveWork(partial.toStdString());
        return fail("Cannot write " + target);
    }
    return true;
}

bool DeleteDatabase(const std::string& path, std::string* error) {
    const QString file = QString::fromStdString(path);
    // Removing a database that a connection still has open would take it away from under that
    // connection's writes.
    if (fileExists(path) && IsFileInUse(path)) {
        if (error) *error = vb::errorDescription(vb::errnum::PermissionDenied);
        return false;
    }
    // A file that is not there counts as deleted, and stray journals are still cleared.
    QFile f(file);
    if (f.exists() && !f.remove()) {
        if (error) *error = f.errorString().toStdString();
        return false;
    }
    // Reached only when the database itself is gone. A file that could not be removed keeps its
    // log, which may hold saves not yet in the main file.
    removeJournals(file);
    return true;
}

void ToggleForecastingMode(bool force, int16_t& mintForecastFY, const ForecastingMenus& menus) {
    vb::Procedure proc("frmMain", "ToggleForecastingMode");
    AppState& st = appState();
    // A return inside a step leaves just that step; this flag carries the end of the switch out to
    // the function.
    bool done = false;
    std::string yearText;
    std::string forecastFile;
    bool markedForCopy = false;

    // 1, 2: the new mode.
    proc.step([&] {
        // -1 falls outside 0 to 3, so the branch below clears all four check marks whatever year
        // was on.
        if (force) mintForecastFY = -1;
        clsGlobalParam& gp = globalParam();
        if (mintForecastFY < 0 || mintForecastFY > 3) {
            gp.ForecastingMode = false;
            for (int i = 0; i < 4; ++i) setYearChecked(menus, i, false);
            setParamsEnabled(menus, false);
            st.gstrModeCaption.clear();
        } else if (yearChecked(menus, mintForecastFY)) {
            // The check mark tells entering from leaving. With year 1 checked, choosing 1 again
            // leaves forecasting, while choosing 2 stays in it and moves the mark to 2.
            gp.ForecastingMode = false;
            setYearChecked(menus, mintForecastFY, false);
            st.gstrModeCaption.clear();
        } else {
            gp.ForecastingMode = true;
            for (int i = 0; i < 4; ++i) setYearChecked(menus, i, i == mintForecastFY);
            setParamsEnabled(menus, true);
            yearText = ForecastYearText(mintForecastFY);
            st.gstrModeCaption = "Forecasting Mode " + yearText;
            st.gstrModeSplash = "Forecasting Mode\r\n" + yearText;
        }
    });

    // 3: leaving.
    proc.step([&] {
        if (globalParam().ForecastingMode) return;
        ShowWaitMsg("Switching to Certification mode! Please wait...");
        clsMyAdoUtils& holder = adoUtils();
        // The connection is closed before its file is changed and opened only after that; the
        // logout follows once the database is in use.
        holder.CloseConn();
        holder.ResetMDBFile();
        holder.OpenConn();
        setParamsEnabled(menus, false);
        ShowWaitMsg("");
        logout(menus);
        done = true;
    });
    if (done) return;

    // 4: entering, or another year.
    proc.step([&] {
        ShowWaitMsg("Switching to Forecasting mode for the year " + yearText + "! Please wait...");
        // Closed first, so that this connection does not hold the forecast file when the next step
        // tests whether it is in use and deletes it.
        adoUtils().CloseConn();
        forecastFile = ForecastDatabase(mintForecastFY);
        // Copying is the default, so a year without a forecast file gets one with no question;
        // only the answer No clears the mark.
        markedForCopy = true;
    });

    // 5: an existing forecast database is kept or overwritten.
    proc.step([&] {
        if (!fileExists(forecastFile)) return;
        QString question;
        // The wording follows the source that the copy step will choose. Year 2 names the
        // forecasted 2005-2006 data; year 1 names the plain 2004-2005 data if there is no forecast
        // for year 0.
        if (mintForecastFY == 0) {
            question = QStringLiteral("Do you want to copy the ") + longYearText(0);
        } else if (mintForecastFY == 1 && !fileExists(ForecastDatabase(0))) {
            question = QStringLiteral("Do you want to copy the ") + longYearText(0);
        } else {
            question = QStringLiteral("Do you want to copy the forecasted ") +
                       longYearText(mintForecastFY - 1);
        }
        question += QStringLiteral(" year's latest data to the forecasting database? ");
        ShowWaitMsg("");
        const int answer = forms::MsgBox(
            question + kCrLf +
                QStringLiteral("If Yes, all data in the forecasting database will be overwritten!"),
            forms::vbYesNo | forms::vbQuestion, QString::fromLatin1(kForecastingTitle));
        if (answer != forms::vbYes) {
            markedForCopy = false;
            return;
        }
        std::string why;
        if (!DeleteDatabase(forecastFile, &why)) {
            ShowWaitMsg("");
            info(QStringLiteral("Deleting old Forecasting database: ") +
                     QString::fromStdString(why) + kCrLf +
                     QStringLiteral("Click OK to switch back to Certification mode..."),
                 kForecastingTitle);
            // The forced call sets mintForecastFY to -1 through the reference, reopens the
            // connection and logs out. Without `done`, this run would go on to open a forecast
            // with that index.
            ToggleForecastingMode(true, mintForecastFY, menus);
            done = true;
        }
    });
    if (done) return;

    // 6: the copy. Its failures are looked at here, not handed to the central handler.
    bool repointed = false;
    proc.step([&] {
        if (!markedForCopy) return;
        clsGlobalParam& gp = globalParam();
        std::string source;
        bool fromWorking = false;
        // Year 0 starts from the working database and year 1 prefers the forecast of year 0. Years
        // 2 and 3 need the year before: for 3, a missing forecast of year 2 ends the switch even
        // if year 1 has one.
        switch (mintForecastFY) {
            case 0:
                source = gp.RegMDBFile();
                fromWorking = true;
                break;
            case 1:
                if (fileExists(ForecastDatabase(0))) {
                    source = ForecastDatabase(0);
                } else {
                    source = gp.RegMDBFile();
                    fromWorking = true;
                }
                break;
            default:
                source = ForecastDatabase(mintForecastFY - 1);
                if (!fileExists(source)) {
                    ShowWaitMsg("");
                    info(QStringLiteral("Prior year ") +
                             QString::fromStdString(ForecastYearText(mintForecastFY - 1)) +
                             QStringLiteral(" forecasted database is not available. ") +
                             QStringLiteral("Cannot continue.."),
                         kForecastingTitle);
                    ToggleForecastingMode(true, mintForecastFY, menus);
                    done = true;
                    return;
                }
                break;
        }
        if (!CopyDatabase(source, forecastFile, nullptr)) {
            ShowWaitMsg("");
            info(
                native(source) + QStringLiteral(" is currently open and locked by another process. "
                                                "Cannot continue."),
                kAppTitle);
            ToggleForecastingMode(true, mintForecastFY, menus);
            done = true;
            return;
        }
        // A copy of an earlier forecast brings along whatever Actual tables that file holds, so
        // they are made only in a copy of the working database.
        if (!fromWorking) return;
        clsMyAdoUtils& holder = adoUtils();
        std::string file = forecastFile;
        holder.ResetMDBFile(file);
        holder.OpenConn();
        for (const char* statement : kActualCopies) {
            clsDataAccess access;
            access.ExecuteQuery(statement, holder.Conn()->ConnectionString());
            forms::DoEvents();
        }
        repointed = true;
    });
    if (done) return;

    // 8, 9: the forecast database in use, then the logout.
    proc.step([&] {
        clsMyAdoUtils& holder = adoUtils();
        // Still false when the existing forecast was kept or when the copy came from another
        // forecast.
        if (!repointed) {
            std::string file = forecastFile;
            holder.ResetMDBFile(file);
            setParamsEnabled(menus, true);
        }
        holder.OpenConn();
        ShowWaitMsg("");
        logout(menus);
    });
}

}  // namespace app
