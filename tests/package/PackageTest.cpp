// The Debian package as a user gets it: built by CPack from this build, unpacked with dpkg-deb
// into a root of the test's own, its launcher started for a new user under an X server of the
// test's own until the logon window shows. The user's folder is made with its database, its own
// folders and the registered components; nothing in the unpacked root changes; --help and
// --version answer without a display; lintian finds nothing in it but its files under /opt; it
// asks for an SQLite that has every call its binaries make; its documentation and manual page
// carry README's account of the working database, which the program's refusal of a later layout
// names, and its way back to an earlier release works as it is written. The package is built once
// for the whole process (a few seconds' work), so the suite runs as one test. Beside it, the record
// of each release's sources (tools/release) on clones of this repository.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "gui/harness/Desktop.h"
#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"
#include "support/Wait.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    QString output;  // standard output and error
};

Outcome run(const QString& program, const QStringList& args,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
            int ms = 240000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Outcome r;
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished(5000);
        r.output = QString::fromLocal8Bit(p.readAll()) + "\n(did not end)";
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

// Every entry below `root` with what would show a change: type, size, permissions, time, target.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::end(it); ++it) {
        const fs::file_status st = it->symlink_status();
        std::string what = std::to_string(static_cast<int>(st.type())) + " " +
                           std::to_string(static_cast<int>(st.permissions()));
        if (fs::is_symlink(st)) {
            what += " -> " + fs::read_symlink(it->path()).string();
        } else {
            what +=
                " " + std::to_string(fs::last_write_time(it->path()).time_since_epoch().count());
            if (fs::is_regular_file(st)) what += " " + std::to_string(fs::file_size(it->path()));
        }
        entries[fs::relative(it->path(), root).string()] = what;
    }
    return entries;
}

class Package : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new fs::path(rwtest::makeTempFolder("rwtest-package-"));
        const fs::path out = *folder_ / "cpack";
        const Outcome built = run(QStringLiteral(RW_CPACK_COMMAND),
                                  {"--config", RW_BINARY_DIR "/CPackConfig.cmake", "-G", "DEB",
                                   "-B", QString::fromStdString(out.string())});
        buildLog_ = new QString(built.output);
        for (const auto& entry : fs::directory_iterator(out)) {
            if (entry.path().extension() == ".deb") deb_ = new fs::path(entry.path());
        }
        if (built.status != 0 || !deb_) return;
        root_ = new fs::path(*folder_ / "root");
        unpacked_ = run("dpkg-deb", {"-x", QString::fromStdString(deb_->string()),
                                     QString::fromStdString(root_->string())})
                        .status == 0;
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(*folder_, ignored);
        delete folder_;
        delete deb_;
        delete root_;
        delete buildLog_;
    }
    void SetUp() override {
        ASSERT_TRUE(deb_) << buildLog_->toStdString();
        ASSERT_TRUE(unpacked_);
    }

    static fs::path root() { return *root_; }
    static QString launcher() {
        return QString::fromStdString((root() / "usr/bin/rollwerk405").string());
    }
    static fs::path installed() { return root() / "opt/rollwerk405"; }
    static QString field(const char* name) {
        return run("dpkg-deb", {"-f", QString::fromStdString(deb_->string()), name})
            .output.trimmed();
    }

    // What a start of the installed program by the user of `home` first shows of the working
    // database, with no display (offscreen) and no print system: the UI journal's line of the
    // logon's or the ways' window, or of a box (a refusal); empty where it showed none. The
    // program is ended once it has shown it.
    struct Shown {
        QString line;
        QString log;  // the program's log, for a failure's message
    };
    static Shown firstShownOfTheDatabase(const fs::path& home) {
        fs::create_directories(home / "runtime");
        fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        const fs::path journal = home / "journal";
        fs::remove(journal);
        QProcessEnvironment user;
        user.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
        user.insert("HOME", QString::fromStdString(home.string()));
        user.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "runtime").string()));
        user.insert("QT_QPA_PLATFORM", "offscreen");
        user.insert("FONTCONFIG_FILE", RW_SOURCE_DIR "/tools/fontconfig/fonts.conf");
        user.insert("CUPS_SERVER", QString::fromStdString((home / "no-print-system").string()));
        user.insert("ROLLWERK_UI_JOURNAL", QString::fromStdString(journal.string()));
        QProcess program;
        program.setProcessEnvironment(user);
        program.start(launcher(), {});
        Shown shown;
        if (!program.waitForStarted(10000)) return shown;
        rwtest::waitFor([&] {
            QFile f(QString::fromStdString(journal.string()));
            if (!f.open(QIODevice::ReadOnly)) return false;
            for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
                if (line.startsWith("activated\tLogon\t") ||
                    line.startsWith("activated\tOpen the Database\t") || line.startsWith("box\t")) {
                    shown.line = line;
                    return true;
                }
            }
            return false;
        });
        program.kill();
        program.waitForFinished(10000);
        QFile log(
            QString::fromStdString((home / ".local/share/Rollwerk/rollwerk405.log").string()));
        if (log.open(QIODevice::ReadOnly)) shown.log = QString::fromLocal8Bit(log.readAll());
        return shown;
    }

    static fs::path* folder_;
    static fs::path* deb_;
    static fs::path* root_;
    static QString* buildLog_;
    static bool unpacked_;
};

fs::path* Package::folder_ = nullptr;
fs::path* Package::deb_ = nullptr;
fs::path* Package::root_ = nullptr;
QString* Package::buildLog_ = nullptr;
bool Package::unpacked_ = false;

TEST_F(Package, HoldsTheStrippedProgramFolderTheLauncherAndTheDesktopFiles) {
    const QString arch = run("dpkg", {"--print-architecture"}).output.trimmed();
    EXPECT_EQ(deb_->filename().string(),
              "rollwerk405_" RW_VERSION "_" + arch.toStdString() + ".deb");
    EXPECT_EQ(field("Package"), "rollwerk405");
    EXPECT_EQ(field("Version"), RW_VERSION);
    // Computed from what the binaries link, and what the program loads without linking it.
    const QString depends = field("Depends");
    for (const char* package :
         {"libqt6widgets6", "libqt6printsupport6", "libqt6network6", "libsqlite3-0", "libsodium23",
          "libcups2", "libcurl4", "libqt6keychain1", "qt6-qpa-plugins", "fonts-liberation2"}) {
        EXPECT_TRUE(
            depends.contains(QRegularExpression(QStringLiteral("(^|, )%1[ ,]|%1$").arg(package))))
            << package << " not in " << depends.toStdString();
    }
    // README's Installing names every package the package depends on, computed ones included.
    QFile readme(QStringLiteral(RW_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("\n## Installing\n"));
    ASSERT_GE(from, 0);
    const QString installing = text.mid(from, text.indexOf(QStringLiteral("\n## "), from + 1) - from);
    for (const QString& clause : depends.split(',')) {
        const QString package = clause.trimmed().section(' ', 0, 0);
        EXPECT_TRUE(installing.contains('`' + package + '`'))
            << "README's Installing does not name " << package.toStdString();
    }

    for (const char* file :
         {"rollwerk405", "rwregsvr", "OSBCalculate2004P2.so", "OSBValidate2004P2.so",
          "librwcore.so", "Template/RADUZU.mdb", "Help/kelphelp.html"}) {
        EXPECT_TRUE(fs::is_regular_file(installed() / file)) << file;
    }
    EXPECT_FALSE(fs::is_empty(installed() / "Reports"));
    // Never a working database, nor the folders of a user's work.
    for (const char* folder : {"Data", "Import", "Export", "Printouts"})
        EXPECT_FALSE(fs::exists(installed() / folder)) << folder;
    for (const char* file : {"usr/share/applications/rollwerk405.desktop",
                             "usr/share/icons/hicolor/scalable/apps/rollwerk405.svg",
                             "usr/share/man/man1/rollwerk405.1.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(root() / file)) << file;
    }
    // The manual page is of the version the package is.
    const Outcome manual = run(
        "gzip",
        {"-dc", QString::fromStdString((root() / "usr/share/man/man1/rollwerk405.1.gz").string())});
    EXPECT_EQ(manual.status, 0) << manual.output.toStdString();
    EXPECT_TRUE(manual.output.contains("\"Rollwerk " RW_VERSION "\""))
        << manual.output.toStdString();
    EXPECT_TRUE(fs::status(root() / "usr/bin/rollwerk405").permissions() != fs::perms::none &&
                (fs::status(root() / "usr/bin/rollwerk405").permissions() &
                 fs::perms::others_exec) != fs::perms::none);

    // The shipped database is the one the sources describe (its tables; the tests' database is
    // as the first start makes it a working one, with the program's mark).
    rwtest::TestDatabase demo;
    const char* tables =
        "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE tbl_name <> "
        "'RW_SAVE_MARK' ORDER BY name)";
    EXPECT_EQ(rwtest::scalar(installed() / "Template/RADUZU.mdb", tables),
              rwtest::scalar(demo.databasePath(), tables));

    // Stripped: no debugging sections left, in a list of sections that objdump did read.
    for (const char* binary : {"rollwerk405", "OSBCalculate2004P2.so", "librwcore.so"}) {
        const Outcome sections =
            run("objdump", {"-h", QString::fromStdString((installed() / binary).string())});
        ASSERT_EQ(sections.status, 0) << binary << ": " << sections.output.toStdString();
        EXPECT_TRUE(sections.output.contains(".text")) << binary;
        EXPECT_FALSE(sections.output.contains(".debug_info")) << binary;
    }
}

// A release number's leading numbers ("3.30.1+fossil191229" -> 3, 30, 1), compared with the
// missing ones as 0, as SQLite numbers its releases.
std::vector<int> releaseOf(const QString& version) {
    std::vector<int> parts;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^[0-9]+(\\.[0-9]+)*")).match(version);
    for (const QString& part : m.captured(0).split('.', Qt::SkipEmptyParts))
        parts.push_back(part.toInt());
    return parts;
}

int compareReleases(const QString& a, const QString& b) {
    std::vector<int> x = releaseOf(a), y = releaseOf(b);
    x.resize(std::max(x.size(), y.size()));
    y.resize(x.size());
    return x < y ? -1 : x > y ? 1 : 0;
}

// What the program asks of SQLite that no symbol shows, with the release that brought it and a
// source that asks it (so that a row outlives no use of it).
struct NoSymbol {
    const char* what;
    const char* release;
    const char* source;
};
const NoSymbol kNoSymbol[] = {
    {"SQLITE_FCNTL_CKPT_START", "3.32", "db/upgrade/RecordingVfs.cpp"},
    {"integrity_check('", "3.33", "db/upgrade/WholeCheck.cpp"},
};

// The SQLite release the package asks for is one that has every call its binaries make: each
// SQLite symbol they need, looked up in the library's list of the release that brought it (the
// symbols file of the machine's libsqlite3-0), and each thing they ask that no symbol shows (a
// file control's code, a pragma's form: kNoSymbol), is no newer than every version of
// libsqlite3-0 the Depends field names; and README and the changelog's latest word on it name the
// same release.
TEST_F(Package, AsksForTheSqliteReleaseThatHasEveryCallItsBinariesMake) {
    const Outcome listed = run("dpkg-query", {"--control-show", "libsqlite3-0", "symbols"});
    ASSERT_EQ(listed.status, 0) << listed.output.toStdString();
    std::map<QString, QString> since;  // symbol -> the release that brought it
    static const QRegularExpression entry(QStringLiteral("^ (sqlite3_\\w+)@\\S+ (\\S+)"));
    for (const QString& line : listed.output.split('\n')) {
        const QRegularExpressionMatch m = entry.match(line);
        if (m.hasMatch()) since[m.captured(1)] = m.captured(2);
    }
    ASSERT_FALSE(since.empty()) << listed.output.toStdString();

    QString needed = QStringLiteral("0"), neededBy;
    int binaries = 0;
    for (const auto& file : fs::recursive_directory_iterator(installed())) {
        if (!file.is_regular_file() || file.is_symlink()) continue;
        QFile binary(QString::fromStdString(file.path().string()));
        if (!binary.open(QIODevice::ReadOnly) || binary.read(4) != QByteArray("\177ELF"))
            continue;  // a layout, the database, help
        const Outcome symbols = run("nm", {"-D", "--undefined-only", binary.fileName()});
        ASSERT_EQ(symbols.status, 0) << symbols.output.toStdString();
        ++binaries;
        for (const QString& line : symbols.output.split('\n')) {
            const QString symbol = line.trimmed().section(' ', -1);
            if (!symbol.startsWith(QStringLiteral("sqlite3_"))) continue;
            ASSERT_TRUE(since.count(symbol)) << file.path() << " needs " << symbol.toStdString()
                                             << ", which libsqlite3-0 does not list";
            if (compareReleases(since[symbol], needed) > 0) {
                needed = since[symbol];
                neededBy = symbol;
            }
        }
    }
    ASSERT_GT(binaries, 3) << "nm read none of the program's binaries";
    ASSERT_FALSE(neededBy.isEmpty()) << "no binary needs SQLite";

    QStringList asked;
    static const QRegularExpression clause(
        QStringLiteral("(?:^|,)\\s*libsqlite3-0\\s*\\(>=\\s*([^)\\s]+)\\)"));
    for (auto it = clause.globalMatch(field("Depends")); it.hasNext();) {
        const QString version = it.next().captured(1);
        asked << version;
        EXPECT_GE(compareReleases(version, needed), 0)
            << "the package asks for libsqlite3-0 " << version.toStdString() << ", but "
            << neededBy.toStdString() << " came with " << needed.toStdString();
        for (const NoSymbol& use : kNoSymbol)
            EXPECT_GE(compareReleases(version, use.release), 0)
                << "the package asks for libsqlite3-0 " << version.toStdString() << ", but "
                << use.what << " of " << use.source << " came with " << use.release;
    }
    for (const NoSymbol& use : kNoSymbol) {
        QFile source(QStringLiteral(RW_SOURCE_DIR "/") + use.source);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << use.source;
        EXPECT_TRUE(source.readAll().contains(use.what)) << use.source << " asks no " << use.what;
    }
    ASSERT_FALSE(asked.isEmpty()) << field("Depends").toStdString();

    // What a clerk and an administrator read of it.
    QFile readmeFile(QStringLiteral(RW_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readmeFile.open(QIODevice::ReadOnly));
    const Outcome changelog =
        run("gzip", {"-dc", QString::fromStdString(
                                (root() / "usr/share/doc/rollwerk405/changelog.gz").string())});
    ASSERT_EQ(changelog.status, 0) << changelog.output.toStdString();
    const std::pair<const char*, QString> texts[] = {
        {"README", QString::fromUtf8(readmeFile.readAll())}, {"the changelog", changelog.output}};
    static const QRegularExpression stated(
        QStringLiteral("SQLite\\s+\\(?([0-9]+(?:\\.[0-9]+)+) or later"));
    for (const auto& [name, text] : texts) {
        const QRegularExpressionMatch m = stated.match(text);
        ASSERT_TRUE(m.hasMatch()) << name << " names no SQLite release";
        EXPECT_TRUE(std::any_of(
            asked.begin(), asked.end(),
            [&](const QString& version) { return compareReleases(version, m.captured(1)) == 0; }))
            << name << " says SQLite " << m.captured(1).toStdString() << ", the package asks for "
            << asked.join(", ").toStdString();
    }
}

// The package as a packager checks it: lintian, reading only the package (no configuration or
// overrides of the machine's or the user's), finds no error in it but that its files lie under
// /opt, where a package of this kind installs, and no warning. Its changelog begins with the
// package's version.
TEST_F(Package, LintianFindsNothingButItsFilesUnderOpt) {
    const Outcome r = run(
        "lintian", {"--no-cfg", "--no-user-dirs", "--no-override", "--tag-display-limit", "0",
                    "--fail-on", "none", "--jobs", "2", QString::fromStdString(deb_->string())});
    // What it found is judged below: a status but 0 is lintian failing to run.
    ASSERT_EQ(r.status, 0) << r.output.toStdString();
    QStringList found;
    for (const QString& line : r.output.split('\n')) {
        if (line.startsWith("W: ") ||
            (line.startsWith("E: ") && !line.contains(": dir-or-file-in-opt ")))
            found << line;
    }
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();

    const Outcome changelog =
        run("gzip", {"-dc", QString::fromStdString(
                                (root() / "usr/share/doc/rollwerk405/changelog.gz").string())});
    ASSERT_EQ(changelog.status, 0) << changelog.output.toStdString();
    EXPECT_TRUE(changelog.output.startsWith("rollwerk405 (" RW_VERSION ") "))
        << changelog.output.toStdString();
}

// The installed program carries README's "The working database" (its way back to an earlier
// release among it) in the package's documentation as the README of this build gives it, and in
// the manual page, whose text names the same steps; a database of a later layout with the copy kept
// before its upgrade beside it is not refused: the window of the ways offers the copy.
TEST_F(Package, CarriesTheWorkingDatabaseSectionAndOffersTheCopyKeptBeforeAnUpgrade) {
    const fs::path doc = root() / "usr/share/doc/rollwerk405/working-database.md";
    QFile docFile(QString::fromStdString(doc.string()));
    ASSERT_TRUE(docFile.open(QIODevice::ReadOnly)) << doc;
    const QString text = QString::fromUtf8(docFile.readAll());
    QFile readmeFile(QStringLiteral(RW_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readmeFile.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(readmeFile.readAll());
    const qsizetype from = readme.indexOf("\n## The working database\n");
    ASSERT_GE(from, 0);
    const qsizetype to = readme.indexOf("\n## ", from + 1);
    const QString section = readme.mid(from + 1, to < 0 ? -1 : to - from);
    EXPECT_TRUE(text.contains(section)) << "the package's text is not README's section:\n"
                                        << text.toStdString();
    // The manual page as a reader gets it, on a line long enough not to break a word.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MANWIDTH", "2000");
    env.insert("LC_ALL", "C.UTF-8");
    const Outcome manual = run(
        "man",
        {"-l", QString::fromStdString((root() / "usr/share/man/man1/rollwerk405.1.gz").string())},
        env);
    ASSERT_EQ(manual.status, 0) << manual.output.toStdString();
    // The way back's own words, which the refusal sends the clerk to.
    for (const QString* said : {&text, &manual.output}) {
        SCOPED_TRACE(said == &text ? "working-database.md" : "the manual page");
        for (const char* words :
             {"Going back to an earlier release", "RADUZU.mdb-record", "RADUZU.mdb-wal",
              "RADUZU.mdb-shm", "RADUZU-version1-20261228-091500.mdb",
              "~/.local/share/Rollwerk/Data", "RADUZU-version<N>-<date>-<time>.mdb"})
            EXPECT_TRUE(said->contains(QString::fromLatin1(words))) << words;
    }
    EXPECT_TRUE(manual.output.contains("THE WORKING DATABASE")) << manual.output.toStdString();

    // A user whose database a later release upgraded, the copy kept before the upgrade beside it.
    const fs::path home = *folder_ / "going-back";
    const fs::path data = home / ".local/share/Rollwerk/Data";
    fs::create_directories(data);
    fs::copy_file(installed() / "Template/RADUZU.mdb",
                  data / "RADUZU-version3-20270101-120000.mdb");
    fs::copy_file(installed() / "Template/RADUZU.mdb", data / "RADUZU.mdb");
    const int later = std::stoi(rwtest::scalar(data / "RADUZU.mdb", "PRAGMA user_version")) + 1;
    rwtest::exec(data / "RADUZU.mdb", "PRAGMA user_version = " + std::to_string(later));
    // Not refused: the copy kept before the upgrade is offered in its place.
    const Shown shown = firstShownOfTheDatabase(home);
    EXPECT_TRUE(shown.line.startsWith("activated\tOpen the Database\t"))
        << "no window of the ways: " << shown.line.toStdString() << "\nthe program's log:\n"
        << shown.log.toStdString();
}

// The installed way back to an earlier release, followed as the administrator reads it, with this
// package as the earlier release. First over a database of its own layout that a later release
// saved (installing is the whole way: the start opens it with every save in view); then over the
// same database once a later release of a later layout upgraded it and saved again, its copy kept
// beside it as an upgrade keeps one: steps 1 to 4 as the text gives them take the copy back, and
// the saves made since are left in the folder the text names before its steps.
TEST_F(Package, GoingBackToAnEarlierReleaseIsDoneAsItsTextSays) {
    QFile docFile(QString::fromStdString(
        (root() / "usr/share/doc/rollwerk405/working-database.md").string()));
    ASSERT_TRUE(docFile.open(QIODevice::ReadOnly));
    const QString doc = QString::fromUtf8(docFile.readAll());
    const qsizetype from = doc.indexOf("\n### Going back to an earlier release\n");
    ASSERT_GE(from, 0);
    const QString back = doc.mid(from + 1, doc.indexOf("\n### ", from + 1) - from);
    const QString intro = back.left(back.indexOf("\n1. "));
    auto step = [&](int n) {  // to the next step or the paragraph's end
        const qsizetype at = back.indexOf(QStringLiteral("\n%1. ").arg(n));
        if (at < 0) return QString();
        qsizetype to = back.indexOf(QStringLiteral("\n%1. ").arg(n + 1), at);
        if (to < 0) to = back.indexOf("\n\n", at);
        return back.mid(at + 1, to - at - 1);
    };
    auto named = [](const QString& text) {  // its `names`, in order
        QStringList names;
        static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
        for (auto it = code.globalMatch(text); it.hasNext();) names << it.next().captured(1);
        return names;
    };
    for (int n = 1; n <= 4; ++n)
        ASSERT_FALSE(step(n).isEmpty()) << "no step " << n << ":\n" << back.toStdString();

    // The layout this release has, which its changelog's entry names for the administrator.
    const fs::path home = *folder_ / "back-to-an-earlier-release";
    fs::create_directories(home);
    const fs::path shipped = home / "shipped.mdb";
    fs::copy_file(installed() / "Template/RADUZU.mdb", shipped);
    const std::string layout = rwtest::scalar(shipped, "PRAGMA user_version");
    const Outcome changelog =
        run("gzip", {"-dc", QString::fromStdString(
                                (root() / "usr/share/doc/rollwerk405/changelog.gz").string())});
    ASSERT_EQ(changelog.status, 0) << changelog.output.toStdString();
    const QString entry = changelog.output.left(changelog.output.indexOf("\n -- "));
    EXPECT_TRUE(entry.contains(QStringLiteral("(version %1)").arg(QString::fromStdString(layout))))
        << "the changelog's entry does not name layout " << layout << ":\n"
        << entry.toStdString();

    const fs::path data = home / ".local/share/Rollwerk/Data";
    const fs::path database = data / "RADUZU.mdb";
    fs::create_directories(data);
    fs::copy_file(shipped, database);
    // A save is told by the contact of one district.
    auto contactIn = [](const fs::path& file) {
        return rwtest::scalar(file,
                              "SELECT CONTACT FROM CONTACTS WHERE COUNTY_ID = 98 AND "
                              "SCHOOL_DISTRICT_ID = 98765 AND SCHOOL_ID = 0");
    };
    auto save = [](const fs::path& file, const std::string& contact) {
        rwtest::exec(file, "UPDATE CONTACTS SET CONTACT = '" + contact +
                               "' WHERE COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = 98765 AND "
                               "SCHOOL_ID = 0");
    };
    auto keptAsFound = [&] {
        QStringList kept;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().find("-as-found-") != std::string::npos)
                kept << QString::fromStdString(entry.path().filename().string());
        return kept;
    };

    {
        SCOPED_TRACE("an earlier release of the database's layout");
        // The way for it: the end of the program and the install, nothing else.
        EXPECT_TRUE(intro.simplified().contains(
            "every save in view: end the program (step 1) and install the earlier release (step "
            "4), nothing else"))
            << intro.toStdString();
        save(database, "Saved by a later release");
        const Shown shown = firstShownOfTheDatabase(home);
        ASSERT_TRUE(shown.line.startsWith("activated\tLogon\t"))
            << shown.line.toStdString() << "\nthe program's log:\n"
            << shown.log.toStdString();
        EXPECT_EQ(contactIn(database), "Saved by a later release");
        EXPECT_TRUE(keptAsFound().isEmpty()) << keptAsFound().join(' ').toStdString();
    }
    {
        SCOPED_TRACE("an earlier release of an earlier layout");
        // A later release's upgrade: the copy of the database first, then the later layout, and
        // a save in it after that. What the earlier release's start left beside it stays there.
        const fs::path copy = data / ("RADUZU-version" + layout + "-20270104-090000.mdb");
        rwtest::exec(database, "PRAGMA wal_checkpoint(TRUNCATE)");
        fs::copy_file(database, copy);
        rwtest::exec(database, "PRAGMA user_version = " + std::to_string(std::stoi(layout) + 1));
        save(database, "Saved since the upgrade");

        // Step 2: the database and the files beside it it names, into the folder it names, which
        // the text says before step 1 is where the saves made since are left.
        const QStringList moved = named(step(2));
        ASSERT_GE(moved.size(), 3) << step(2).toStdString();
        EXPECT_EQ(moved[0], "~/.local/share/Rollwerk/Data");
        const auto folder = std::find_if(moved.begin() + 1, moved.end(),
                                         [](const QString& name) { return name.startsWith("~/"); });
        ASSERT_NE(folder, moved.end()) << "step 2 names no folder: " << step(2).toStdString();
        EXPECT_TRUE(intro.contains('`' + *folder + '`'))
            << "the text says not before step 1 that the saves since are left in "
            << folder->toStdString();
        const fs::path later = home / folder->mid(2).toStdString();
        EXPECT_FALSE(fs::exists(later));
        fs::create_directories(later);
        QStringList files;
        for (const QString& name : moved) {
            if (!name.startsWith("RADUZU.mdb")) continue;
            files << name;
            if (fs::exists(data / name.toStdString()))
                fs::rename(data / name.toStdString(), later / name.toStdString());
        }
        EXPECT_TRUE(files.contains("RADUZU.mdb")) << step(2).toStdString();
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(name.rfind("RADUZU.mdb", 0) == 0) << name << " is left beside the copy";
        }
        // Step 3: the newest copy of the earlier release's layout to the database's name.
        const QStringList taken = named(step(3));
        EXPECT_TRUE(taken.contains("RADUZU-version<N>-<date>-<time>.mdb") &&
                    taken.contains("RADUZU.mdb"))
            << step(3).toStdString();
        fs::copy_file(copy, database);

        const Shown shown = firstShownOfTheDatabase(home);
        ASSERT_TRUE(shown.line.startsWith("activated\tLogon\t"))
            << shown.line.toStdString() << "\nthe program's log:\n"
            << shown.log.toStdString();
        EXPECT_EQ(contactIn(database), "Saved by a later release");
        EXPECT_EQ(rwtest::scalar(database, "PRAGMA user_version"), layout);
        EXPECT_TRUE(keptAsFound().isEmpty()) << keptAsFound().join(' ').toStdString();
        // The saves since, in the folder, as the later release left them.
        EXPECT_EQ(contactIn(later / "RADUZU.mdb"), "Saved since the upgrade");
        EXPECT_TRUE(fs::exists(copy));
    }
}

TEST_F(Package, HelpAndVersionNeedNoDisplayAndAWrongOptionIsAnError) {
    const QString home = QString::fromStdString((*folder_ / "answers").string());
    QDir().mkpath(home);
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
    env.insert("HOME", home);
    env.insert("QT_QPA_PLATFORM", "xcb");  // a window would need a display: there is none
    struct Case {
        QStringList args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"--version"}, 0, "Rollwerk " RW_VERSION},
        {{"--help"}, 0, "ROLLWERK_COMPONENT_REGISTRY"},
        {{"-h"}, 0, "--version"},
        {{"--help-all"}, 0, "ROLLWERK_RUNTIME_DIR"},
        {{"--print"}, 2, "Unknown option 'print'"},
        {{"Data/RADUZU.mdb"}, 2, "takes no arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = run(launcher(), c.args, env, 30000);
        EXPECT_EQ(r.status, c.status) << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(QString::fromLatin1(c.says))) << r.output.toStdString();
    }
    const Outcome help = run(launcher(), {"--help"}, env, 30000);
    for (const char* variable :
         {"ROLLWERK_SETTINGS_DIR", "ROLLWERK_COMPONENT_REGISTRY", "ROLLWERK_RUNTIME_DIR"}) {
        EXPECT_TRUE(help.output.contains(variable)) << variable;
    }
    // An answer on the command line makes no user's folder.
    EXPECT_FALSE(fs::exists(home.toStdString() + "/.local/share/Rollwerk"));
}

// Two users, each on a first start: the second with XDG_DATA_HOME set. Each gets a folder of
// their own with the shipped database, the folders of their work and links to the installed
// program, the components registered in their own registry, and the logon window. The second is
// started with --open-as-it-lies, which is a start of the user's own database like any other.
TEST_F(Package, TheLauncherGivesEachUserAFolderOfTheirOwnAndShowsTheLogon) {
    gui::Desktop desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error().toStdString();
    const auto before = snapshot(root());

    struct User {
        const char* name;
        bool dataHome;  // XDG_DATA_HOME set
        QStringList args;
    };
    const User users[] = {{"first", false, {}}, {"second", true, {"--open-as-it-lies"}}};
    std::vector<fs::path> folders;
    for (const User& u : users) {
        SCOPED_TRACE(u.name);
        const fs::path home = *folder_ / u.name;
        const fs::path runtime = home / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        QProcessEnvironment env = desktop.environment(QString::fromStdString(home.string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("FONTCONFIG_FILE", RW_SOURCE_DIR "/tools/fontconfig/fonts.conf");
        env.insert("CUPS_SERVER", QString::fromStdString((home / "no-print-system").string()));
        const fs::path user =
            u.dataHome ? home / "data" / "Rollwerk" : home / ".local" / "share" / "Rollwerk";
        if (u.dataHome)
            env.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
        folders.push_back(user);

        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(QString::fromStdString(home.string()));
        program.start(launcher(), u.args);
        ASSERT_TRUE(program.waitForStarted(10000));
        const auto logon = desktop.waitForWindow(QRegularExpression("^Logon$"), 60000);
        const QString log = QString::fromStdString(user.string()) + "/rollwerk405.log";
        auto logText = [&] {
            QFile f(log);
            return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
        };
        EXPECT_TRUE(logon.has_value()) << "no logon window; the program's log:\n"
                                       << logText().toStdString();
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(5000);
        }

        // The database is the user's own copy of the shipped one, and the user's alone, as the
        // folder of the settings is.
        const fs::path database = user / "Data" / "RADUZU.mdb";
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(database))) << database;
        EXPECT_EQ(fs::status(database).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(fs::status(home / ".config/Rollwerk").permissions(), fs::perms::owner_all);
        // The shipped one read from a copy: a read of it in place (in write-ahead mode) would
        // make files beside it in the installed folder, which the program never writes.
        const fs::path shipped = home / "shipped.mdb";
        fs::copy_file(installed() / "Template/RADUZU.mdb", shipped,
                      fs::copy_options::overwrite_existing);
        EXPECT_EQ(rwtest::scalar(database, "PRAGMA user_version"),
                  rwtest::scalar(shipped, "PRAGMA user_version"));
        EXPECT_EQ(rwtest::scalar(database,
                                 "SELECT CONTACT FROM CONTACTS WHERE COUNTY_ID = 98 AND "
                                 "SCHOOL_DISTRICT_ID = 98765 AND SCHOOL_ID = 0"),
                  "Dana Whitfield");
        for (const char* own : {"Data", "Import", "Export", "Printouts"}) {
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(user / own))) << own;
        }
        for (const char* linked :
             {"rollwerk405", "rwregsvr", "OSBCalculate2004P2.so", "Help", "Reports", "Template"}) {
            ASSERT_TRUE(fs::is_symlink(user / linked)) << linked;
            EXPECT_TRUE(fs::equivalent(user / linked, installed() / linked)) << linked;
        }
        // The components are registered in this user's registry (a library names the file it
        // is, its link resolved).
        QFile registry(QString::fromStdString((home / ".config/Rollwerk/components.ini").string()));
        ASSERT_TRUE(registry.open(QIODevice::ReadOnly)) << registry.fileName().toStdString();
        const QString registered = QString::fromUtf8(registry.readAll());
        const QString folder = QString::fromStdString(fs::canonical(installed()).string());
        for (const char* component :
             {"OSBCalculate2004P2.clsCalculate", "OSBValidate2004P2.clsValidate"}) {
            const QString name = QString::fromLatin1(component).section('.', 0, 0);
            EXPECT_TRUE(registered.contains(
                QStringLiteral("%1=%2/%3.so\n").arg(QString::fromLatin1(component), folder, name)))
                << registered.toStdString();
        }
        // The settings are the user's: the program folder they keep is the user's folder.
        QFile settings(QString::fromStdString((home / ".config/Rollwerk/OSB-QVN.ini").string()));
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        EXPECT_TRUE(
            QString::fromUtf8(settings.readAll()).contains(QString::fromStdString(user.string())));
    }
    EXPECT_NE(folders[0], folders[1]);
    EXPECT_EQ(snapshot(root()), before) << "the unpacked root changed";
}

// The launcher copies the shipped database into a work file it makes: a link planted at that
// name ends the start with a message naming it, and nothing is written through it. (The shell
// that plants the link runs the launcher in its own process, so the process id is the same.)
TEST_F(Package, TheLauncherNeverCopiesTheDatabaseThroughALinkAtItsWorkName) {
    const fs::path home = *folder_ / "planted";
    const fs::path data = home / ".local/share/Rollwerk/Data";
    fs::create_directories(data);
    const fs::path outside = home / "outside";
    {
        QFile f(QString::fromStdString(outside.string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own file");
    }
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
    env.insert("HOME", QString::fromStdString(home.string()));
    const Outcome r = run("/bin/sh",
                          {"-c", "ln -s \"$1\" \"$2/RADUZU.mdb.making-$$\" && exec \"$3\"", "sh",
                           QString::fromStdString(outside.string()),
                           QString::fromStdString(data.string()), launcher()},
                          env, 30000);
    EXPECT_EQ(r.status, 1) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QString::fromStdString(data.string()) + "/RADUZU.mdb.making-"))
        << r.output.toStdString();
    QFile f(QString::fromStdString(outside.string()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the user's own file"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "RADUZU.mdb")));
}

// The launcher's log holds what the program says of the clerk's work: it is made new, the user's
// alone, and a link at its name is never written through (nor is a file made where one leads).
// The program fails at once here (there is no display), so its message goes into the log.
TEST_F(Package, TheLauncherMakesItsLogAndNeverWritesThroughALinkAtItsName) {
    struct Case {
        const char* name;
        const char* plant;  // what stands at the log's name: "", "link", "dangling"
    };
    const Case cases[] = {{"no log yet", ""},
                          {"a link to the user's own file", "link"},
                          {"a link that leads nowhere", "dangling"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home = *folder_ / ("log-" + std::to_string(++n));
        const fs::path user = home / ".local/share/Rollwerk";
        fs::create_directories(user);
        const fs::path log = user / "rollwerk405.log";
        const fs::path outside = home / "outside";
        {
            QFile f(QString::fromStdString(outside.string()));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("the user's own file");
        }
        const fs::path nowhere = home / "nowhere";
        if (std::string(c.plant) == "link") fs::create_symlink(outside, log);
        if (std::string(c.plant) == "dangling") fs::create_symlink(nowhere, log);
        QProcessEnvironment env;
        env.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
        env.insert("HOME", QString::fromStdString(home.string()));
        const Outcome r = run("/bin/sh", {"-c", "umask 022; exec \"$1\"", "sh", launcher()}, env,
                              60000);
        EXPECT_NE(r.status, 0) << "the program started without a display";
        QFile f(QString::fromStdString(outside.string()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toStdString(), "the user's own file");
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
        if (*c.plant) {
            EXPECT_TRUE(fs::is_symlink(log));
            EXPECT_TRUE(r.output.contains(QString::fromStdString(log.string()) +
                                          " is not a plain file"))
                << r.output.toStdString();
        } else {
            ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(log)));
            EXPECT_EQ(fs::status(log).permissions(), fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_GT(fs::file_size(log), 0u) << "the program's message went elsewhere";
        }
    }
}

// The record of each release's sources, on a clone of this repository with the working
// tools/release and tools/package: a commit that changes or removes a recorded line, or gives a
// version a second one, fails the check of its history, on a branch merged too; the rewrites made
// before that rule (tools/release's known ones) pass, also carried in by a branch that forked
// before one; a clone without the whole history cannot tell, and neither records nor packages.
TEST(Release, AVersionOnceRecordedNamesItsSourcesForGood) {
    const QString source = QStringLiteral(RW_SOURCE_DIR);
    if (run("git", {"-C", source, "rev-parse", "--is-shallow-repository"}).output.trimmed() !=
        "false")
        GTEST_SKIP() << "the sources are no clone with git's whole history";
    const fs::path folder = rwtest::makeTempFolder("rwtest-release-");
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
    env.insert("HOME", QString::fromStdString(folder.string()));  // no configuration of the user's
    env.insert("TMPDIR", qEnvironmentVariable("TMPDIR"));
    for (const char* who : {"GIT_AUTHOR", "GIT_COMMITTER"}) {
        env.insert(QString::fromLatin1(who) + "_NAME", "Release test");
        env.insert(QString::fromLatin1(who) + "_EMAIL", "release-test@rollwerk.example");
    }
    // A script run in the folder `in`, its further words as $2, $3, ...
    auto sh = [&](const fs::path& in, const QString& script, const QStringList& words = {}) {
        return run(
            "/bin/sh",
            QStringList{"-c", "cd \"$1\" && " + script, "sh", QString::fromStdString(in.string())} +
                words,
            env, 120000);
    };
    const fs::path clone = folder / "clone";
    const Outcome made = sh(folder,
                            "git clone -q --shared \"$2\" clone && cp \"$2/tools/release\" "
                            "\"$2/tools/package\" clone/tools/ && cd clone && "
                            "git commit -q -a --allow-empty -m 'the tools' && git branch base",
                            {source});
    ASSERT_EQ(made.status, 0) << made.output.toStdString();

    // What each case commits on a branch of its own from that commit; $R is the record, $N the
    // number after the newest recorded.
    const char* line = "4.0.11 63293c255b54dd246f9eee598a520fb3fb88b1e4";  // a line recorded
    struct Case {
        const char* name;
        QString commits;
        int status;  // of tools/release --check-history
    };
    const Case cases[] = {
        {"the next version recorded",
         "echo \"$N 1111111111111111111111111111111111111111\" >>$R && git commit -qam next", 0},
        {"a recorded line changed",
         QStringLiteral("sed -i 's/^%1$/4.0.11 2222222222222222222222222222222222222222/' $R && "
                        "git commit -qam changed")
             .arg(line),
         1},
        {"a recorded line removed", "sed -i '/^4.0.10 /d' $R && git commit -qam removed", 1},
        {"a second line for a recorded version",
         "echo '4.0.11 3333333333333333333333333333333333333333' >>$R && git commit -qam second",
         1},
        {"the record removed", "git rm -q $R && git commit -qm gone", 1},
        {"a branch's changed line merged away",
         "git checkout -q -b side && echo \"$N 4444444444444444444444444444444444444444\" >>$R "
         "&& git commit -qam side && git checkout -q - && git merge -q -s ours side -m merged",
         1},
        {"a branch from before a known rewrite merged",
         "git checkout -q -b old 13ee214d3b2c684cdbd4006e286df37d939f2537^ && echo x >>STYLE.md && "
         "git commit -qam old && git checkout -q - && git merge -q old -m merged",
         0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome committed = sh(
            clone,
            QStringLiteral("git checkout -q -B case-%1 base && R=packaging/source-trees && "
                           "V=$(grep -v '^#' $R | sort -t. -k1,1n -k2,2n -k3,3n | tail -1 | "
                           "cut -d' ' -f1) && N=${V%%.*}.$(echo $V | cut -d. -f2).$(( ${V##*.} "
                           "+ 1 )) && ")
                    .arg(++n) +
                c.commits);
        ASSERT_EQ(committed.status, 0) << committed.output.toStdString();
        const Outcome checked = sh(clone, "tools/release --check-history");
        EXPECT_EQ(checked.status, c.status) << checked.output.toStdString();
    }

    // Recording: a number is given once, never below one recorded, and only to sources a clone
    // has; the version named and the record change only where it is given.
    auto recorded = [&] { return sh(clone, "grep -v '^#' packaging/source-trees").output; };
    auto named = [&] {
        return sh(clone,
                  "sed -n 's/^project(Rollwerk VERSION \\([0-9.]*\\) .*/\\1/p' CMakeLists.txt")
            .output.trimmed();
    };
    ASSERT_EQ(sh(clone, "git checkout -q -B recording base").status, 0);
    const QString newest =
        sh(clone, "grep -v '^#' packaging/source-trees | sort -t. -k1,1n -k2,2n -k3,3n | tail -1")
            .output.section(' ', 0, 0);
    const QString next =
        newest.section('.', 0, 1) + '.' + QString::number(newest.section('.', 2).toInt() + 1);
    struct Recording {
        const char* name;
        QString version;
        const char* change;  // of the sources, before tools/release runs
        bool given;
    };
    const Recording recordings[] = {
        {"a number below those recorded", "4.0.1", "echo changed >>README.md", false},
        {"a recorded number, the sources changed since", newest, "echo changed >>README.md", false},
        {"a file git does not track", next, "echo new >app/Untracked.cpp", false},
        {"the next number", next, "rm app/Untracked.cpp && echo changed >>README.md", true},
    };
    for (const Recording& r : recordings) {
        SCOPED_TRACE(r.name);
        const QString before = recorded(), version = named();
        ASSERT_EQ(sh(clone,
                     QString::fromLatin1(r.change) +
                         " && sed -i \"1i rollwerk405 ($2) stable; urgency=medium\" "
                         "packaging/changelog.in",
                     {r.version})
                      .status,
                  0);
        const Outcome given = sh(clone, "tools/release \"$2\"", {r.version});
        EXPECT_EQ(given.status == 0, r.given) << given.output.toStdString();
        EXPECT_EQ(named(), r.given ? r.version : version);
        EXPECT_EQ(
            recorded(),
            r.given ? before + r.version + ' ' + sh(clone, "tools/release --tree").output : before);
    }

    // A shallow clone: the check is skipped (77) and says why; no version is recorded, no package
    // built.
    const fs::path shallow = folder / "shallow";
    const Outcome cloned =
        sh(folder, "git clone -q --depth 1 --branch base \"file://$PWD/clone\" shallow");
    ASSERT_EQ(cloned.status, 0) << cloned.output.toStdString();
    const Outcome skipped = sh(shallow, "tools/release --check-history");
    EXPECT_EQ(skipped.status, 77) << skipped.output.toStdString();
    EXPECT_TRUE(skipped.output.contains("shallow")) << skipped.output.toStdString();
    for (const char* tool : {"tools/release 4.0.12", "tools/package"}) {
        SCOPED_TRACE(tool);
        const Outcome refused = sh(shallow, tool);
        EXPECT_NE(refused.status, 0) << refused.output.toStdString();
        EXPECT_TRUE(refused.output.contains("shallow")) << refused.output.toStdString();
        EXPECT_EQ(sh(shallow, "git status --porcelain --ignored").output, "");
    }
}

}  // namespace
