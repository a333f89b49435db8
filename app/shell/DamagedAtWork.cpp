/*
 * Carries news of a damaged page from the data layer, which meets it as a statement fails, to the
 * error handler, which can act on it. Two hooks share one pending record: the damaged-file handler
 * fills it, and the error handler's first question empties it and settles the damage. Settling
 * closes the shared connection, checks the file and offers the ways. It then either opens the
 * connection again and answers Retry, or cleans up, exits and answers Abort.
 */
#include "app/shell/DamagedAtWork.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "ado/Connection.h"
#include "app/data/AppState.h"
#include "app/data/ProgramFolder.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Main.h"
#include "app/shell/Refusals.h"
#include "app/shell/frmOpenWays.h"
#include "forms/Presenter.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/RecordingVfs.h"

namespace app {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The damaged page met, not yet settled: the file, and whether a save was under way.
struct Met {
    std::string file;
    bool saving = false;
};
// Empty means that the error in hand did not come from a damaged page of the working database.
std::optional<Met>& met() {
    static std::optional<Met> pending;
    return pending;
}

// Compares the files themselves, not the spelling of their paths, so a link or a relative path
// still matches. A comparison that fails, as for a file that is gone, counts as no match.
bool isWorkingDatabase(const std::string& file) {
    if (!appState().gGlobalParam) return false;
    std::error_code ec;
    return std::filesystem::equivalent(file, globalParam().RegMDBFile(), ec);
}

// What the window says first: what was met, and what became of the save in hand.
QString whatWasMet(const Met& m, std::string_view module) {
    QString text = QStringLiteral("SQLite found a page of the database damaged as the program read "
                                  "it (in ") +
                   QString::fromUtf8(module.data(), qsizetype(module.size())) +
                   QStringLiteral("). ");
    text += m.saving ? QStringLiteral(
                           "The save in hand was not made: what was on the screen is still there, "
                           "and is saved once the database opens again.")
                     : QStringLiteral("No save was in hand: every save made before is as it was.");
    return text + QStringLiteral(" The database was closed and checked whole.");
}

std::optional<vb::ErrAction> settle(const Met& m, std::string_view module,
                                    const forms::ErrorHandlerSettings& handler) {
    const QString path = QString::fromStdString(m.file);
    const std::string shipped = ShippedDatabase();
    auto check = [&](const rwdb::CheckChoice& choice) {
        return rwdb::checkWorkingDatabase(m.file, shipped, std::time(nullptr), choice);
    };
    // An empty text shows no message: the window of the ways was already shown and no way was
    // taken. Clean-up comes before the exit, which may end the process; Abort serves an exit that
    // returns.
    auto end = [&](const QString& said) -> std::optional<vb::ErrAction> {
        if (!said.isEmpty())
            forms::MsgBox(said + kCrLf + QStringLiteral("Cannot continue."), forms::vbCritical,
                          QString::fromLatin1(kAppTitle));
        if (handler.cleanUp) handler.cleanUp();
        if (handler.exit) handler.exit(1);
        return vb::ErrAction::Abort;
    };
    // Its connection closes, so that the start's check and the ways read the file alone; the same
    // connection opens again once a way is taken, the windows that hold it with it.
    const ado::ConnectionPtr conn = appState().gAdoUtils ? adoUtils().Conn() : nullptr;
    if (conn && conn->State() == ado::adStateOpen) conn->Close();
    rwdb::stopKeepingWriteRecord(m.file);
    rwdb::DatabaseCheck r = check({});
    if (ShowsTheWays(path, r) &&
        !TakeAWayToOpen(path, r, false, check, nullptr, whatWasMet(m, module)))
        return end({});
    // Just these two outcomes let the program go on; any other ends it with the refusal text.
    if (r.outcome != rwdb::DatabaseCheck::Outcome::Current &&
        r.outcome != rwdb::DatabaseCheck::Outcome::Upgraded)
        return end(RefusalText(path, r));
    if (!r.wentBackTo.empty())
        forms::MsgBox(QStringLiteral("The copy kept beside the database") + kCrLf +
                          QString::fromStdString(r.wentBackTo) + kCrLf +
                          QStringLiteral("took its place, at your choosing; the saves made since "
                                         "that copy was kept are not in it.") +
                          kCrLf + kCrLf + FilesKeptText(r),
                      forms::vbExclamation, QString::fromLatin1(kAppTitle));
    if (conn) conn->Open();
    return vb::ErrAction::Retry;
}

}  // namespace

void SettleDamageAtWork(forms::ErrorHandlerSettings& handler) {
    ado::setDamagedFileHandler([](const std::string& file, bool saving) {
        if (!isWorkingDatabase(file)) return std::string();
        // Owed at once: the next start checks it whole, whatever ends this run.
        rwdb::oweWholeCheck(file);
        // The first damage met is kept. If a save fails on it and a read fails after that, the
        // message still says that the save was not made.
        if (!met()) met() = Met{file, saving};
        return std::string();
    });
    // The settings are copied before `first` is set, so the copy does not hold this function. The
    // clean-up and exit must therefore be filled in before SettleDamageAtWork is called.
    handler.first = [settings = handler](const vb::Err&, std::string_view module,
                                         std::string_view) -> std::optional<vb::ErrAction> {
        if (!met()) return std::nullopt;
        // Emptied before settling, so that damage met again in the retried step is recorded anew.
        const Met m = *std::exchange(met(), std::nullopt);
        return settle(m, module, settings);
    };
}

}  // namespace app
