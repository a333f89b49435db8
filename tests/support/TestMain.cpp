// The main of every test program (rw_add_test builds it into each one). Before any test runs it
// gives the process what the tests may not share with each other or take from the machine:
//   - a temporary folder of its own (TMPDIR), made in the temporary folder the process was given
//     and removed at the end, and recorded as the program records its work (files/WorkRecord.h)
//     in a record folder there that every test process of the user shares: a folder that an ended
//     test process left (crashed, killed at a timeout) is removed first, by the program's own
//     removal of ended runs' work; the work the tests make is recorded in a record folder inside
//     the process's own folder, unless a test sets another;
//   - no print system of the machine: CUPS_SERVER names a socket in that folder where none
//     listens, and the printer that PRINTER or LPDEST would name is none of the tests' business;
//   - the fonts the layouts are designed for, the offscreen platform unless the caller names
//     another, and ROLLWERK_TEST set (a test run shows no dialog of the print system).
// A test folder's differences are settings of rw_add_test, compiled in here:
//   RW_TEST_APPLICATION 0   no application object
//                       1   a QApplication
//                       2   the program's forms::Application, with its event boundary
//   RW_TEST_DESIGN_FONT     the design font as the program's default font, as the program sets it
//   RW_TEST_CHILD           started with "--child", the program is a child process of the tests
//                           instead (RW_TEST_CHILD_HEADER declares the function that runs it)
//   RW_TEST_DESKTOP         the windows go to an X server of the test's own with a window manager
//                           (gui/recordlist/OwnDesktop.h), on the xcb platform, with the journal
// Listing the tests (--gtest_list_tests, as ctest's discovery does) makes none of this.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/exchange/Seal.h"
#include "files/WorkFile.h"
#include "files/WorkRecord.h"

#if RW_TEST_APPLICATION == 1
#include <QApplication>
#elif RW_TEST_APPLICATION == 2
#include "forms/Application.h"
#endif
#if RW_TEST_DESIGN_FONT
#include "forms/DesignFont.h"
#endif
#ifdef RW_TEST_CHILD
#include RW_TEST_CHILD_HEADER
#endif
#if RW_TEST_DESKTOP
#include <QString>

#include "gui/recordlist/OwnDesktop.h"

namespace gui {

Desktop* ownDesktop = nullptr;
QString ownJournal;

}  // namespace gui
#endif

namespace {

void setDefault(const char* name, const std::string& value) {
    const char* set = std::getenv(name);
    if (!set || !*set) ::setenv(name, value.c_str(), 1);
}

// The temporary folder of this process, made in the one it was given; the folder.
std::string ownTemporaryFolder() {
    std::error_code ec;
    std::filesystem::create_directories(files::TemporaryFolder(), ec);
    files::SetRecordFolder(files::TemporaryFolder() + "/rollwerk-test-work-" +
                           std::to_string(::geteuid()));
    files::RemoveLeftovers();
    const std::string folder = exchange::MakePrivateFolder("rollwerk-test-");
    files::SetRecordFolder(folder + "/work");
    // Others may pass through it, not list it: a print system of a test's own runs its filters
    // as a user of its own, in a folder below this one.
    ::chmod(folder.c_str(), 0711);
    ::setenv("TMPDIR", folder.c_str(), 1);
    return folder;
}

void setEnvironment(const std::string& temp) {
    const std::string printSystem = temp + "/no-print-system";
    std::filesystem::create_directories(printSystem);
    ::setenv("CUPS_SERVER", (printSystem + "/cups.sock").c_str(), 1);
    ::unsetenv("PRINTER");
    ::unsetenv("LPDEST");
    ::setenv("ROLLWERK_TEST", "1", 1);
    setDefault("FONTCONFIG_FILE", RW_SOURCE_DIR "/tools/fontconfig/fonts.conf");
#if !RW_TEST_DESKTOP
    setDefault("QT_QPA_PLATFORM", "offscreen");
#endif
}

int runTests(int argc, char** argv) {
#if RW_TEST_DESKTOP
    gui::Desktop desktop;
    if (!desktop.ok()) {
        std::fprintf(stderr, "no desktop: %s\n", qPrintable(desktop.error()));
        return 1;
    }
    gui::ownDesktop = &desktop;
    gui::ownJournal = qEnvironmentVariable("TMPDIR") + QStringLiteral("/journal");
    qputenv("DISPLAY", desktop.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("ROLLWERK_UI_JOURNAL", gui::ownJournal.toLocal8Bit());
#endif
#if RW_TEST_APPLICATION == 1
    QApplication app(argc, argv);
#elif RW_TEST_APPLICATION == 2
    forms::Application app(argc, argv);
#endif
#if RW_TEST_DESIGN_FONT
    forms::useDesignFont();
#endif
    (void)argc;
    (void)argv;
    return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef RW_TEST_CHILD
    // A child runs in the folders and the environment its parent test gave it.
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
        setDefault("QT_QPA_PLATFORM", "offscreen");
#if RW_TEST_APPLICATION == 1
        QApplication app(argc, argv);
#elif RW_TEST_APPLICATION == 2
        forms::Application app(argc, argv);
#endif
        return RW_TEST_CHILD(argc, argv);
    }
#endif
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    const std::string temp = ownTemporaryFolder();
    setEnvironment(temp);
    const int result = runTests(argc, argv);
    exchange::RemovePrivateFolder(temp);
    return result;
}
