// The status log, the four-button question, the wait window, the About box and help.

#include <sys/stat.h>

#include <QFile>
#include <QTest>
#include <QTextBrowser>
#include <fstream>

#include "ShellFixture.h"
#include "app/data/WinHelp.h"
#include "app/data/frmWait.h"
#include "app/shell/Main.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmMessageBox.h"
#include "app/shell/frmStatus.h"
#include "forms/Buttons.h"
#include "forms/Label.h"
#include "forms/LogView.h"
#include "forms/Screen.h"
#include "support/ProjectVersion.h"
#include "win/Help.h"
#include "win/Settings.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

// Windows that wait for the user are driven by a script: the answers for modal windows, file
// dialogs and message boxes are queued in presenter_ first, then the window is opened, and the
// calls the presenter recorded are checked afterwards. The status, wait, About and help windows
// are also read directly through their controls.
class ShellSmallWindows : public ShellTest {};

// The file is opened without text translation, so carriage returns and code page bytes are
// compared as they lie on disk. A file that cannot be opened gives a marker text, which shows in
// the failure message and cannot be mistaken for an empty file.
QByteArray readAll(const fs::path& path) {
    QFile f(QString::fromStdString(path.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TEST_F(ShellSmallWindows, StatusLogIsSavedAsATextFile) {
    app::clsGlobalParam& gp = makeGlobalParam();
    // Group 3 makes the caption end at the district name; see the caption test below for the other
    // groups.
    gp.LogonUserGroup = 3;
    gp.PeriodText = "P-2";
    gp.LogonCountyName = "Alder";
    gp.LogonDistrictName = "Brook Unified";

    // The older file has 52 bytes and the saved log 50, so a save that overwrote without
    // truncating would leave two old bytes at the end and fail the comparison.
    const fs::path file = temp() / "status.txt";
    { std::ofstream(file.string()) << "an older and much longer text that must go entirely\n"; }
    const std::string log = "Export of 3 tables\r\nCONTACTS: 4 rows\r\nDone. Café";

    // Queued before TransferStatus, because the handler runs while that call has the window open.
    // It has to close the window itself for the call to return.
    presenter_.answerModal([&](forms::Form& form) {
        auto& status = dynamic_cast<app::frmStatus&>(form);
        EXPECT_EQ(status.Caption(), "Status  \\ FY 2004-05 \\ P-2 \\ Alder \\ Brook Unified");
        status.cmdSave->click();  // saved over the older file
        status.cmdSave->click();  // cancelled: nothing written, no message
        status.cmdSave->click();  // a name typed without an extension
        status.cmdClose->click();
    });
    // The three file answers are taken in order, one for each click on Save: a path, a cancelled
    // dialog, and a name without an extension.
    presenter_.answerFile(QString::fromStdString(file.string()));
    presenter_.answerFile(std::nullopt);
    presenter_.answerFile(QString::fromStdString((temp() / "export-log").string()));
    // With a mask of 022 a file made in the ordinary way would be readable by everyone, so
    // owner-only rights can come only from the save itself. The mask belongs to the whole process,
    // which is why the old one is put back right after the call.
    const mode_t mask = ::umask(022);
    app::TransferStatus(log);
    ::umask(mask);

    // Zero pending answers shows that the window and all three file dialogs really came up.
    EXPECT_EQ(presenter_.pending(), 0u);
    // Three file dialogs and the window; no message box.
    for (const auto& call : presenter_.calls())
        EXPECT_NE(call.kind, forms::ScriptedPresenter::Kind::MsgBox) << call.text.toStdString();
    // The é is expected as the single byte E9, and a line break follows the last line although the
    // log text ends without one.
    const QByteArray expected = "Export of 3 tables\r\nCONTACTS: 4 rows\r\nDone. Caf\xE9\r\n";
    EXPECT_EQ(readAll(file), expected);
    // Call 0 is the status window itself, so call 1 is the first file dialog.
    EXPECT_EQ(presenter_.calls()[1].file.filter, "Text (*.txt)|*.txt");
    // The log is a text file, as the filter says, and holds a clerk's figures: the clerk's alone.
    EXPECT_FALSE(fs::exists(temp() / "export-log"));
    EXPECT_EQ(readAll(temp() / "export-log.txt"), expected);
    // One file existed before the save and the other was created by it; both must end with read
    // and write rights for the owner and none for others.
    for (const fs::path& saved : {file, temp() / "export-log.txt"})
        EXPECT_EQ(fs::status(saved).permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << saved;
}

// The logon group decides how deep the caption goes: 4 reaches the school, 3 the district, and 2
// and 5 stop at the county.
TEST_F(ShellSmallWindows, StatusCaptionFollowsTheLogonGroup) {
    struct Case {
        int group;
        const char* caption;
    };
    for (const Case& c : {Case{4, "Status  \\ FY 2004-05 \\ Annual \\ Alder \\ Brook \\ Creek CS"},
                          Case{3, "Status  \\ FY 2004-05 \\ Annual \\ Alder \\ Brook"},
                          Case{2, "Status  \\ FY 2004-05 \\ Annual \\ Alder"},
                          Case{5, "Status  \\ FY 2004-05 \\ Annual \\ Alder"}}) {
        app::clsGlobalParam& gp = makeGlobalParam();
        // Period, county, district and school are filled in for each case, so a name absent from
        // the caption was left out because of the group and not because its field was empty.
        gp.LogonUserGroup = c.group;
        gp.PeriodText = "Annual";
        gp.LogonCountyName = "Alder";
        gp.LogonDistrictName = "Brook";
        gp.SchoolName = "Creek CS";
        app::frmStatus status;
        status.Load();
        EXPECT_EQ(status.Caption(), c.caption) << c.group;
        // Compares addresses, so a window working on its own copy of the record would fail even
        // with equal contents.
        EXPECT_EQ(status.GParam, &gp) << "the program-wide record itself";
    }
}

TEST_F(ShellSmallWindows, StatusSaveAsksAgainWhileTheFileCannotBeWritten) {
    makeGlobalParam();
    // The parent folder does not exist, so the write fails whatever rights the test runs with.
    const fs::path file = temp() / "no-such-folder" / "status.txt";
    presenter_.answerModal([&](forms::Form& form) {
        auto& status = dynamic_cast<app::frmStatus&>(form);
        status.cmdSave->click();
        status.cmdClose->click();
    });
    // One file answer serves both tries: OK repeats the write to the same path without asking for
    // a name again.
    presenter_.answerFile(QString::fromStdString(file.string()));
    presenter_.answerMsgBox(forms::vbOK);      // try again: fails again
    presenter_.answerMsgBox(forms::vbCancel);  // give up
    app::TransferStatus("line");

    const auto& calls = presenter_.calls();
    // The window, one file dialog and two message boxes, in that order; the loop below looks at
    // the last two.
    ASSERT_EQ(calls.size(), 4u);
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ(calls[i].text,
                  "Unable to write to file. It may be in use or write protected. Try again");
        EXPECT_EQ(calls[i].title, "Rollwerk");
        EXPECT_EQ(calls[i].buttons, forms::vbOKCancel | forms::vbQuestion);
    }
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(ShellSmallWindows, FourButtonQuestion) {
    // An empty text and a Null both return 0 without opening the window. Closing the window
    // unanswered gives 0 as well, so a caller cannot tell these cases apart by the result.
    EXPECT_EQ(app::MessageBox(vb::Variant(""), vb::Variant("Import")), 0);
    EXPECT_EQ(app::MessageBox(vb::Variant::Null(), vb::Variant("Import")), 0);
    EXPECT_TRUE(presenter_.calls().empty()) << "an empty question shows nothing";

    struct Case {
        const char* what;
        std::function<void(app::frmMessageBox&)> act;
        int16_t answer;
    };
    // Each way out of the window with the result it must give. Enter and Esc are sent to the form
    // and not to a button, so they test its key handling, while the two "to All" answers are
    // clicked.
    const Case cases[] = {
        {"Enter", [](app::frmMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, 6},
        {"Esc", [](app::frmMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, 7},
        {"Yes to All", [](app::frmMessageBox& b) { b.cmdAction[2]->click(); }, 1},
        {"No to All", [](app::frmMessageBox& b) { b.cmdAction[3]->click(); }, 2},
        {"closed", [](app::frmMessageBox& b) { b.close(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter_.answerModal([&](forms::Form& form) {
            auto& box = dynamic_cast<app::frmMessageBox&>(form);
            EXPECT_EQ(box.lblMessage->Caption(), "Overwrite the row of Alder?");
            EXPECT_EQ(box.Caption(), "Certified Import");
            // Gives each case the same starting focus, whichever button the window would choose by
            // itself.
            box.cmdAction[0]->setFocus();
            // The handler refers to the loop's case, which is still alive because MessageBox runs
            // it before returning.
            c.act(box);
        });
        EXPECT_EQ(app::MessageBox(vb::Variant("Overwrite the row of Alder?"),
                                  vb::Variant("Certified Import")),
                  c.answer);
    }
}

TEST_F(ShellSmallWindows, WaitWindowShowsAndGoes) {
    // Set first, so that the check for the default pointer further down proves that the empty
    // message resets it.
    forms::setScreenMousePointer(forms::vbHourglass);
    app::ShowWaitMsg("Please wait...");
    app::frmWait* wait = app::frmWait::Existing();
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->isVisible());
    EXPECT_EQ(wait->lblMsg->Caption(), "Please wait...");
    app::ShowWaitMsg("Logging Out...");
    // A second message must change the text of the window already shown; the pointer taken above
    // therefore stays good for the rest of the test.
    EXPECT_EQ(app::frmWait::Existing(), wait) << "one wait window";
    EXPECT_EQ(wait->lblMsg->Caption(), "Logging Out...");

    app::ShowWaitMsg("");
    // The empty message hides and unloads the window, but the object must outlive that, since it
    // is still read here.
    EXPECT_FALSE(wait->isVisible());
    EXPECT_FALSE(wait->Loaded());
    EXPECT_EQ(forms::screenMousePointer(), forms::vbDefault);
    app::ShowWaitMsg("");  // with no wait window shown: only the pointer
    EXPECT_TRUE(presenter_.calls().empty());
}

TEST_F(ShellSmallWindows, AboutBox) {
    app::frmAbout about;
    // Load without Show is enough: the captions are filled in while the form loads.
    about.Load();
    EXPECT_EQ(about.Caption(), "Rollwerk");
    EXPECT_EQ(about.lblSplashName->Caption(), "\r\n2004 - 05\r\nTessary\r\nRollwerk");
    EXPECT_EQ(about.lblVersion->Caption(),
              QString::fromStdString("Version 2004-" + rwtest::windowsVersion()));
    // OK is both the default and the cancel button, so Enter and Esc close the box alike.
    EXPECT_TRUE(about.cmdOK->Default());
    EXPECT_TRUE(about.cmdOK->Cancel());

    // System Info: the machine's values decide; without them the user is told.
    const fs::path folder = temp() / "msinfo";
    fs::create_directories(folder);
    struct Case {
        const char* what;
        const char* path;    // "PATH" value, nullptr: absent
        bool folderValue;    // "MSINFO" value naming `folder`
        bool folderHasFile;  // MSINFO32.EXE in it
        bool unavailable;
    };
    // In the last case the folder value is set too but names a folder without the program. No
    // message appears, so the PATH value must have been used.
    const Case cases[] = {
        {"no values", nullptr, false, false, true},
        {"folder without the program", nullptr, true, false, true},
        {"folder with the program", nullptr, true, true, false},
        {"PATH wins", "/bin/true", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the calls of the case before, so that the counts below belong to this case alone.
        presenter_.clear();
        // Both values and the copied program are removed before each case. The third case leaves
        // MSINFO32.EXE behind, and with it in the folder the fourth could succeed without its PATH
        // value.
        win::DeleteSetting("HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
        win::DeleteSetting("HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Shared Tools Location");
        fs::remove(folder / "MSINFO32.EXE");
        if (c.path)
            win::SaveSetting("HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
                             "PATH", c.path);
        if (c.folderValue)
            win::SaveSetting("HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Shared Tools Location",
                             "MSINFO", QString::fromStdString(folder.string()));
        // /bin/true serves as a program that starts and ends at once without showing a window.
        if (c.folderHasFile) fs::copy_file("/bin/true", folder / "MSINFO32.EXE");
        if (c.unavailable) presenter_.answerMsgBox(forms::vbOK);
        about.cmdSysInfo->click();
        if (c.unavailable) {
            ASSERT_EQ(presenter_.calls().size(), 1u);
            EXPECT_EQ(presenter_.last().text, "System information is unavailable at this time");
            EXPECT_EQ(presenter_.last().title, "Rollwerk");
        } else {
            EXPECT_TRUE(presenter_.calls().empty());
        }
    }
    // Starts with a text in it to show that a failed look-up empties the output and does not leave
    // the old value.
    std::string value = "stale";
    EXPECT_FALSE(about.GetKeyValue(app::kHKeyLocalMachine, "SOFTWARE\\Nothing", "PATH", value));
    EXPECT_EQ(value, "");
}

TEST_F(ShellSmallWindows, HelpOpensTheStagedFileAtTheTopic) {
    // RW_STAGE_DIR is a string literal, which the next check joins with the rest of the path at
    // compile time.
    app::setProgramFolder(QStringLiteral(RW_STAGE_DIR));
    EXPECT_EQ(app::SetHelpStrings(1), RW_STAGE_DIR "/help/kelphelp.hlp");
    // A number without a help file gives an empty path and no error.
    EXPECT_EQ(app::SetHelpStrings(2), "");
    app::ShowHelpSecondary(1, 43);
    QTextBrowser* help = win::HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // Topic number 43 must arrive as this named anchor. Comparing just the end keeps the check
    // independent of the folder and the page name.
    EXPECT_TRUE(help->source().toString().endsWith("#att-sd-regular"))
        << help->source().toString().toStdString();
    // Closes the top-level window around the browser, not just the browser, so that it does not
    // stay open after the test.
    help->window()->close();
}

}  // namespace
}  // namespace shelltest
