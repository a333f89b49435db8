// rollwerk405: the program's process.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/data/ProgramFolder.h"
#include "app/print/PrintServices.h"
#include "app/shell/Forecasting.h"
#include "app/shell/Main.h"
#include "app/shell/Version.h"
#include "app/shell/frmLogon.h"
#include "forms/Application.h"
#include "forms/DesignFont.h"
#include "forms/Form.h"
#include "forms/UiJournal.h"
#include "report/DataReport.h"
#include "report/Layout.h"

namespace {

constexpr char kEnvironment[] =
    "\nEnvironment:\n"
    "  ROLLWERK_SETTINGS_DIR        The folder of the settings (period, database, printer).\n"
    "                               Default: $XDG_CONFIG_HOME/Rollwerk (~/.config/Rollwerk).\n"
    "  ROLLWERK_COMPONENT_REGISTRY  The component registry, which names the calculation and\n"
    "                               validation components (rwregsvr writes it). Default:\n"
    "                               components.ini in $XDG_CONFIG_HOME/Rollwerk.\n"
    "  ROLLWERK_RUNTIME_DIR         The folder of the lock that lets one copy of this version\n"
    "                               run. Default: the user's runtime folder ($XDG_RUNTIME_DIR).\n"
    "\n"
    "The program works in its folder: Data/RADUZU.mdb (the working database), Import/,\n"
    "Export/, Printouts/ (prints made without a printer), Help/ and Reports/. Started through\n"
    "a link to it, it works in the link's folder. Diagnostics go to standard error.\n";

constexpr char kExitStatus[] =
    "\nExit status:\n"
    "  0  after --help or --version, and when the program ends normally.\n"
    "  1  when the start ends without the program: no display to show its windows on, a\n"
    "     working database or folder it refuses, or the window \"Open the Database\" ended by\n"
    "     Cancel, Escape or its close box (every file as it lay).\n"
    "  2  for a wrong command line.\n";

void print(std::FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

// --help and --version answered, or a command line refused, before any window or display is
// needed: the exit status, or -1 when the program goes on to its windows.
int answerCommandLine(int argc, char** argv) {
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rollwerk405"));
    QCoreApplication::setApplicationVersion(QString::fromStdString(app::VersionNumber()));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Rollwerk: enter, calculate, check, print, certify and submit the school-finance data\n"
        "of local education agencies. The program takes no arguments but its options."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        QString::fromLatin1(app::kOpenAsItLiesOption),
        QStringLiteral("Where the working database cannot be opened as it lies (a checkpoint "
                       "cut short without the log that completes it, a record and log of an "
                       "earlier moment than the database, or a database that is no moment of "
                       "the checkpoint its record and log describe), take the way the window "
                       "\"Open the Database\" would choose first (the most saves, SQLite's check "
                       "passing) without asking. Every file at the database's name is kept byte "
                       "for byte beside it first, and stays kept. With no display the program "
                       "prints what that window would show and ends with status 1, changing "
                       "nothing.")));
    const bool parsed = parser.parse(QCoreApplication::arguments());
    // --help-all (the parser's own) has no options of the toolkit to add: none are taken.
    if (parsed && (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))) {
        print(stdout, parser.helpText() + QString::fromLatin1(kEnvironment) +
                          QString::fromLatin1(kExitStatus));
        return 0;
    }
    if (parsed && parser.isSet(version)) {
        print(stdout,
              QStringLiteral("Rollwerk %1\n").arg(QString::fromStdString(app::VersionNumber())));
        return 0;
    }
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        const QString error =
            parsed ? QStringLiteral("The program takes no arguments.") : parser.errorText();
        print(stderr, QStringLiteral("rollwerk405: ") + error + QStringLiteral("\n") +
                          QStringLiteral("Try 'rollwerk405 --help'.\n"));
        return 2;
    }
    return -1;
}

// Started through a link to its executable (a user's own folder of an installed program links
// to it), the program works in the link's folder: its Data, Import, Export and Printouts are
// that user's. Empty when it was started as itself.
QString linkFolder(const char* startedAs) {
    namespace fs = std::filesystem;
    const std::string name = startedAs ? startedAs : "";
    if (name.find('/') == std::string::npos) return {};
    std::error_code ec;
    const fs::path path = fs::absolute(name, ec).lexically_normal();
    if (ec || !fs::is_symlink(path, ec) || !fs::equivalent(path, "/proc/self/exe", ec) || ec)
        return {};
    return QString::fromStdString(path.parent_path().string());
}

// Started where XDG_RUNTIME_DIR is not set, the toolkit warns of it at every look at the user's
// runtime folder, several times in every start: the program's log keeps the first.
QtMessageHandler toolkitMessages = nullptr;

void runtimeFolderWarnedOnce(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
    static std::atomic<bool> said{false};
    if (type == QtWarningMsg &&
        text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) &&
        said.exchange(true))
        return;
    toolkitMessages(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    toolkitMessages = qInstallMessageHandler(runtimeFolderWarnedOnce);
    if (const int status = answerCommandLine(argc, argv); status >= 0) return status;
    bool asItLies = false;
    for (int i = 1; i < argc; ++i)
        asItLies = asItLies || std::string(argv[i]) == std::string("--") + app::kOpenAsItLiesOption;
    const QString folder = linkFolder(argc > 0 ? argv[0] : nullptr);
    if (!app::DisplayAvailable()) {
        QCoreApplication core(argc, argv);
        if (!folder.isEmpty()) app::setProgramFolder(folder);
        return app::StartWithoutDisplay();
    }

    forms::Application application(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromStdString(app::VersionNumber()));
    if (!folder.isEmpty()) {
        app::setProgramFolder(folder);
        report::setPrintoutFolder(QDir(folder).filePath(QStringLiteral("Printouts")));
        report::setLayoutFolder(QDir(folder).filePath(QStringLiteral("Reports")));
    }
    forms::useDesignFont();
    forms::startUiJournal();

    app::installForecastingSwitch();
    app::InstallPrintServices();
    app::StartOptions options;
    options.openAsItLies = asItLies;
    options.showLogon = [] {
        auto* logon = new app::frmLogon;
        logon->Show(forms::vbModal);
    };
    if (const app::StartResult start = app::Main(options); start != app::StartResult::Ran)
        return app::ExitStatus(start);

    // The program lives on while one of its windows is loaded (the main window after a logon,
    // the contact window after New User); closing the last one ends it.
    int code = 0;
    if (app::AnyProgramWindowVisible()) code = QApplication::exec();
    app::CleanUpBeforeExit();
    return code;
}
