// The upload screen against a real FTP server on 127.0.0.1 that serves both the signed component
// (in /VEMO) and the submission folder: the file goes up only after the component, verified, has
// accepted the county password; every refusal before it uploads nothing, and a refused upload
// logs nothing. Passwords live in the test's secret store, never in a settings file.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "Signing.h"
#include "app/data/AppState.h"
#include "app/data/ProgramFolder.h"
#include "app/data/clsGlobalParam.h"
#include "app/shell/frmStatus.h"
#include "app/upload/SecretStore.h"
#include "app/upload/frmTransfer.h"
#include "forms/Buttons.h"
#include "forms/Label.h"
#include "forms/LogView.h"
#include "forms/TextBox.h"
#include "support/FtpTestServer.h"
#include "support/ProgramState.h"
#include "support/StatusWindow.h"
#include "support/TestPresenter.h"
#include "vb/ErrorHandler.h"
#include "win/Settings.h"

namespace {

using app::upload::frmTransfer;
using Kind = forms::ScriptedPresenter::Kind;

// Drives frmTransfer from its stored settings to the file on the server, with scripted answers in
// place of dialogs and message boxes. The fixture provides the server, the folders, a signed
// component and an in-memory secret store; a test adds accounts, scripts its answers, loads the
// window and calls the click handlers directly. Results are read from the server's folders, the
// component's marker file, the status line, the settings and the store. Answers must be scripted
// before the click that needs them. This one password is what the server expects for both
// accounts.
constexpr char kPassword[] = "Upl0ad-Pw";
const QString kQvn = QStringLiteral("OSB-QVN");
const QString kOsb = QStringLiteral("OSB");
const QString kSetting = QStringLiteral("Setting");

// A file that cannot be opened reads as empty, so a missing upload fails the comparison with its
// expected bytes.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function that returns void and leaves only this one: after a failed open the
// failure is recorded but the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each test starts with a running server and a component signed by state_, but with no user names
// or passwords. A test whose log-on should succeed calls configureAccounts first.
class UploadScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        root_ = tmp_.filePath("root");
        QDir().mkpath(root_ + "/VEMO");
        QDir().mkpath(root_ + "/incoming");
        QDir().mkpath(tmp_.filePath("program/Export"));
        app::setProgramFolder(tmp_.filePath("program"));
        marker_ = tmp_.filePath("component-loaded");
        // The component reads this variable in its constructor, inside the test's own process, so
        // it has to be set before the first click that may load the library.
        qputenv("ROLLWERK_COMPONENT_MARKER", marker_.toUtf8());
        // The test component accepts its password for this county only.
        app::globalParam().CountyName = "Larchmere";
        // The server starts before the settings are written because they need its port number.
        server_ = std::make_unique<rwtest::FtpTestServer>(root_, kPassword);
        ASSERT_GT(server_->port(), 0);
        // The installation's values: where the component comes from, and who signs it.
        win::SaveSetting(kOsb, kSetting, "FtpOsbServer", "127.0.0.1");
        win::SaveSetting(kOsb, kSetting, "FtpOsbPort", QString::number(server_->port()));
        win::SaveSetting(kQvn, kSetting, "ComponentPublicKey",
                         QString::fromStdString(state_.publicKey()));
        publish(state_);
    }
    // The environment belongs to the whole process and would outlast the fixture.
    void TearDown() override { qunsetenv("ROLLWERK_COMPONENT_MARKER"); }

    // The component on the server, signed by `signer`.
    void publish(const uploadtest::Signer& signer) {
        // Library and signature are both rewritten, so publishing with state_ again undoes a
        // foreign or missing signature. The library's bytes are the same for any signer; only the
        // signature differs.
        const std::string lib = uploadtest::library();
        writeFile(root_ + "/VEMO/OsbSubmitPassword.so", QByteArray::fromStdString(lib));
        // The signature file holds the raw signature bytes, while the public key in the settings
        // is base64 text.
        writeFile(root_ + "/VEMO/OsbSubmitPassword.so.sig",
                  QByteArray::fromStdString(signer.sign(lib)));
    }

    // Both accounts set up as a working installation has them.
    void configureAccounts(const QString& uploader = "clerk") {
        // User names go into the settings and passwords straight into the store, as if they had
        // been moved there earlier. Only the upload account's name can be varied; the component is
        // still fetched as clerk, so another uploader changes nothing until the upload itself.
        win::SaveSetting(kOsb, kSetting, "FtpOsbUsername", "clerk");
        // The store's key is application, section and setting in lower case, joined by slashes:
        // OSB, Setting and FtpOsbPassword give osb/setting/ftposbpassword.
        secrets_.values["osb/setting/ftposbpassword"] = kPassword;
        win::SaveSetting(kQvn, kSetting, "FTPServer", "127.0.0.1");
        win::SaveSetting(kQvn, kSetting, "FTPPort", QString::number(server_->port()));
        win::SaveSetting(kQvn, kSetting, "FTPDirectory", "/incoming");
        win::SaveSetting(kQvn, kSetting, "FTPUsername", uploader);
        secrets_.values["osb-qvn/setting/ftppassword"] = kPassword;
    }

    // Returns the full path, which is what the scripted file dialog hands to the window.
    QString exportFile(const QString& name, const QByteArray& bytes) {
        const QString path = tmp_.filePath("program/Export/" + name);
        writeFile(path, bytes);
        return path;
    }

    // Every settings file's text, to show that no password is in any.
    QByteArray allSettings() {
        QByteArray all;
        // Hidden files are included, but subfolders are not searched.
        QDirIterator it(program_.settingsDir(), QDir::Files | QDir::Hidden);
        while (it.hasNext()) all += readAll(it.next());
        return all;
    }

    // The whole text arrives in one change, as with a paste, not key by key.
    static void typePassword(frmTransfer& w, const QString& text) {
        w.txtLeaPassword->setText(text);
    }

    // Declared first and so destroyed last: the server and the other members are gone before their
    // folder is deleted.
    QTemporaryDir tmp_;
    rwtest::ProgramState program_;
    QString root_, marker_;
    // Makes a new key pair for each test, since gtest builds a new fixture each time; SetUp
    // therefore has to store the matching public key every time.
    uploadtest::Signer state_;
    app::upload::MemorySecretStore secrets_;
    // Has to follow secrets_, which it refers to: it is built after the store and ends before the
    // store is destroyed.
    app::upload::SecretStoreScope scope_{secrets_};
    std::unique_ptr<rwtest::FtpTestServer> server_;
    rwtest::TestPresenter presenter_;
    // An error that reaches the central handler fails the test unless the test expects it.
    vb::ScopedErrorHandler unexpected_{
        [](const vb::Err& e, std::string_view module, std::string_view procedure) {
            // ADD_FAILURE records the failure and goes on, so it can stand in a lambda that
            // returns a value, where an ASSERT would not compile.
            ADD_FAILURE() << module << "." << procedure << ": " << e.Number << " "
                          << e.Description;
            return vb::ErrAction::Ignore;
        }};
};

TEST_F(UploadScreen, AcceptedPasswordUploadsTheChosenFileAndLogsIt) {
    configureAccounts();
    const QByteArray bytes(2345, 'x');
    // The name contains spaces and no extension, and has to reach the server, the confirmation and
    // the log unchanged.
    const QString path = exportFile("RollwerkV405_P-2_19_Sep-30-2004 150507", bytes);
    std::string log;
    presenter_.answerFile(path).answerMsgBox(forms::vbYes);
    // The status window opens during the click and its text ends up in log, so log must outlive
    // the click and is read only afterwards.
    rwtest::answerStatusWindow(presenter_, log);
    frmTransfer w;
    w.Load();
    EXPECT_EQ(w.Caption().toStdString(), "Submit Datafile");
    typePassword(w, "goodpass");
    // The component compares exact case, so the lower-case entry is accepted only because the
    // window hands on the upper-case form.
    EXPECT_EQ(w.countyPassword(), "GOODPASS");
    w.cmdSelectFile_Click();

    EXPECT_TRUE(QFile::exists(marker_));
    EXPECT_EQ(readAll(root_ + "/incoming/RollwerkV405_P-2_19_Sep-30-2004 150507"), bytes);
    EXPECT_EQ(w.lblStatus->Caption().toStdString(), "Upload Complete");
    EXPECT_EQ(w.txtExportMDB->Text(), path);
    const auto files = presenter_.of(Kind::FileDialog);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].file.title.toStdString(), "Select Datafile to Submit");
    // The export files first, by their prefixes (the names have no extension), then every file.
    EXPECT_EQ(files[0].file.filter.toStdString(),
              "Export Files|PellvaneV*.;RollwerkV*.;DorvickV*.|All Files (*.*)|*.*");
    EXPECT_EQ(files[0].file.initDir, tmp_.filePath("program/Export"));
    // The confirmation is the only message box: success is told by the status line and the status
    // window.
    ASSERT_EQ(presenter_.messages().size(), 1u);
    EXPECT_EQ(presenter_.messages()[0],
              "You are uploading a file to be submitted to OSB for processing.\r\nAre you sure you "
              "want to upload the following data file:\r\nRollwerkV405_P-2_19_Sep-30-2004 "
              "150507?");
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // log begins with this text.
    EXPECT_EQ(log.rfind("Submit Datafile.. Date & Time:  ", 0), 0u) << log;
    // The log names the file with its full path, while the confirmation shows the bare name.
    EXPECT_NE(log.find(path.toStdString()), std::string::npos) << log;
    EXPECT_NE(log.find("Operation Completed."), std::string::npos) << log;
    EXPECT_FALSE(w.busy());
    EXPECT_TRUE(w.cmdSelectFile->isEnabled());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(allSettings().contains(kPassword));
}

// Each case ends with exactly one message and before the file dialog, so the component and the
// password are settled before the user can choose a file.
TEST_F(UploadScreen, NothingIsUploadedUnlessAVerifiedComponentAcceptsThePassword) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString countyPassword;
        std::string message;
        // True only where the component itself has to say no. A bad signature or a refused log-on
        // stops the process earlier, so the marker must then be missing.
        bool componentLoaded;
    };
    const uploadtest::Signer stranger;
    const Case cases[] = {
        {"no password typed", [] {}, "", "Please enter your password", false},
        {"password refused by the component", [] {}, "wrongpw",
         "The password to submit your datafile is incorrect", true},
        {"component signed by another key",
         [&] { publish(stranger); }, "goodpass", "Unable to update dll",
         false},
        {"component unsigned",
         [this] { QFile::remove(root_ + "/VEMO/OsbSubmitPassword.so.sig"); },
         "goodpass", "Unable to update dll", false},
        {"component account refused by the server",
         [this] { secrets_.values["osb/setting/ftposbpassword"] = "wrong"; },
         "goodpass", "Unable to update dll", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case with the wrong password leaves a marker behind, which would make the next case
        // look as if its component had been loaded.
        QFile::remove(marker_);
        // Restores the store's password and the properly signed component, which earlier cases
        // change; the case's own setUp must run after this or its change would be lost.
        configureAccounts();
        publish(state_);
        c.setUp();
        // Without this the messages of earlier cases would be counted in the exact comparison
        // below.
        presenter_.clear();
        presenter_.answerMsgBox(forms::vbOK);
        frmTransfer w;
        w.Load();
        typePassword(w, c.countyPassword);
        w.cmdSelectFile_Click();
        EXPECT_EQ(presenter_.messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(presenter_.of(Kind::FileDialog).empty());
        EXPECT_EQ(QFile::exists(marker_), c.componentLoaded);
        EXPECT_TRUE(QDir(root_ + "/incoming").isEmpty());
        EXPECT_FALSE(w.busy());
        EXPECT_TRUE(w.cmdSelectFile->isEnabled());
        EXPECT_TRUE(w.cmdCancel->isEnabled());
    }
}

TEST_F(UploadScreen, RefusedUploadShowsTheReasonAndLogsNothing) {
    // The content differs from what the cases try to send, so an overwrite would show even though
    // the name is the same.
    writeFile(root_ + "/incoming/RollwerkV405_sent", "first copy");
    struct Case {
        const char* name;
        QString account, directory, file;
        std::string status;  // what the status line begins with
    };
    const Case cases[] = {
        {"read-only account", "reader", "/incoming", "RollwerkV405_new", "550"},
        {"file already on a server that keeps it", "keeper", "/incoming", "RollwerkV405_sent",
         "RollwerkV405_sent already on server: 550 RollwerkV405_sent already exists."},
        {"upload folder missing", "clerk", "/nowhere", "RollwerkV405_new", "550"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configureAccounts(c.account);
        // Must follow configureAccounts, which writes /incoming back each time.
        win::SaveSetting(kQvn, kSetting, "FTPDirectory", c.directory);
        const QString path = exportFile(c.file, "the export");
        presenter_.clear();
        // The user agrees to the upload in every case, so the refusal comes from the server and
        // not from the window.
        presenter_.answerFile(path).answerMsgBox(forms::vbYes);
        frmTransfer w;
        w.Load();
        typePassword(w, "GOODPASS");
        w.cmdSelectFile_Click();
        const std::string status = w.lblStatus->Caption().toStdString();
        EXPECT_NE(status.find(c.status), std::string::npos) << status;
        // The status line passes on the server's reply, which must not carry the password with it.
        EXPECT_EQ(status.find(kPassword), std::string::npos);
        // The log is written through the modal status window, so no modal form means no log entry.
        // None is scripted either.
        EXPECT_TRUE(presenter_.of(Kind::ModalForm).empty());
        EXPECT_FALSE(QFile::exists(root_ + "/incoming/RollwerkV405_new"));
        EXPECT_EQ(readAll(root_ + "/incoming/RollwerkV405_sent"), QByteArray("first copy"));
        EXPECT_FALSE(w.busy());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_TRUE(w.cmdSelectFile->isEnabled());
    }
}

TEST_F(UploadScreen, ChoiceNotConfirmedOrFileGoneUploadsNothing) {
    configureAccounts();
    const QString path = exportFile("RollwerkV405_x", "data");
    // This path is never created; the scripted dialog returns it as if the file had vanished after
    // being chosen.
    const QString gone = tmp_.filePath("program/Export/RollwerkV405_gone");
    struct Case {
        const char* name;
        // No value stands for a cancelled dialog.
        std::optional<QString> chosen;
        std::vector<int> answers;
        // Only the endings of the expected messages, in order. A lone question mark stands for the
        // confirmation, which ends with the file name and that character.
        std::vector<std::string> messages;
        QString fileBox;
    };
    const Case cases[] = {
        {"dialog cancelled", std::nullopt, {}, {}, ""},
        {"confirmation answered No", path, {forms::vbNo}, {"?"}, ""},
        {"file removed before the upload", gone, {forms::vbYes, forms::vbOK},
         {"?", "FTP file is not available"}, gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter_.clear();
        presenter_.answerFile(c.chosen);
        // Each case scripts one answer per expected message: none for the cancelled dialog, Yes
        // and then OK for the vanished file.
        for (int a : c.answers) presenter_.answerMsgBox(a);
        frmTransfer w;
        w.Load();
        typePassword(w, "GOODPASS");
        w.cmdSelectFile_Click();
        const auto shown = presenter_.messages();
        // Has to be fatal, because the loop below uses the index for both lists.
        ASSERT_EQ(shown.size(), c.messages.size());
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].substr(shown[i].size() - c.messages[i].size()), c.messages[i]);
        // The path gets into the box only after Yes: answering No leaves it empty, while the
        // vanished file's path stays visible.
        EXPECT_EQ(w.txtExportMDB->Text(), c.fileBox);
        EXPECT_TRUE(QDir(root_ + "/incoming").isEmpty());
        EXPECT_TRUE(w.isEnabled());
    }
}

// configureAccounts is left out on purpose here: only the component server's address and port and
// the public key are stored, so everything else read below was filled in by the window.
TEST_F(UploadScreen, WithoutSettingsTheDefaultsAreStoredAndNoPasswordIsInvented) {
    presenter_.answerMsgBox(forms::vbOK);
    frmTransfer w;
    w.Load();
    EXPECT_EQ(win::GetSetting(kQvn, kSetting, "FTPDirectory").toStdString(), "/");
    EXPECT_EQ(win::GetSetting(kQvn, kSetting, "FTPUsername").toStdString(), "LEAUser");
    EXPECT_EQ(win::GetSetting(kQvn, kSetting, "FTPPort").toStdString(), "21");
    EXPECT_EQ(win::GetSetting(kQvn, kSetting, "FTPServer").toStdString(),
              app::upload::kSubmitServer);
    EXPECT_TRUE(w.account().password.empty());

    // The component account has no password: its server refuses the log-on.
    typePassword(w, "GOODPASS");
    // SetUp has pointed the component account at the local server, so the log-on is tried there,
    // and the submission server's default address is stored but not reached.
    w.cmdSelectFile_Click();
    EXPECT_EQ(presenter_.messages(), std::vector<std::string>{"Unable to update dll"});
    // 530 is the FTP reply for a log-on that was not accepted.
    EXPECT_NE(w.lblStatus->Caption().toStdString().find("530"), std::string::npos)
        << w.lblStatus->Caption().toStdString();
    EXPECT_EQ(win::GetSetting(kOsb, kSetting, "FtpOsbUsername").toStdString(), "VEMOUpload");
    EXPECT_EQ(win::GetSetting(kOsb, kSetting, "FtpOsbDirectory").toStdString(), "/VEMO");
    EXPECT_TRUE(win::GetSetting(kOsb, kSetting, "FtpOsbPassword").isEmpty());
    EXPECT_TRUE(win::GetSetting(kQvn, kSetting, "FTPPassword").isEmpty());
    // Not even an empty entry may be made in the store for a password nobody gave.
    EXPECT_TRUE(secrets_.values.empty());
}

TEST_F(UploadScreen, LegacyClearPasswordsMoveIntoTheStore) {
    configureAccounts();
    // Drops the two stored passwords but keeps the user names and addresses, so that the clear
    // values set next are the only passwords there are.
    secrets_.values.clear();
    win::SaveSetting(kQvn, kSetting, "FTPPassword", kPassword);
    win::SaveSetting(kOsb, kSetting, "FtpOsbPassword", kPassword);
    const QString path = exportFile("RollwerkV405_legacy", "data");
    // The status window's text does not matter here, so the scripted answer just closes it.
    presenter_.answerFile(path).answerMsgBox(forms::vbYes).answerModal(
        [](forms::Form& f) { f.Unload(); });
    frmTransfer w;
    w.Load();
    typePassword(w, "GOODPASS");
    w.cmdSelectFile_Click();
    // The upload needs both accounts, so its success shows that each moved password is usable in
    // the same run that moves it.
    EXPECT_TRUE(QFile::exists(root_ + "/incoming/RollwerkV405_legacy"));
    EXPECT_FALSE(allSettings().contains(kPassword));
    // Indexing a missing key yields an empty value, so a password that was not moved fails here as
    // a plain mismatch.
    EXPECT_EQ(secrets_.values["osb-qvn/setting/ftppassword"], kPassword);
    EXPECT_EQ(secrets_.values["osb/setting/ftposbpassword"], kPassword);
}

TEST_F(UploadScreen, CountyPasswordBoxKeepsAtMostEightCharactersInUpperCase) {
    struct Case {
        const char* name;
        QString before, typed;
        QString box;
        // What countyPassword returns, which can differ from the box: an accepted Pass1234 stays
        // as typed in the box and is kept as PASS1234. A longer entry is replaced by the kept
        // value, so abcdefghi after abcdefgh shows ABCDEFGH.
        std::string kept;
    };
    const Case cases[] = {
        {"a ninth character is undone", "abcdefgh", "abcdefghi", "ABCDEFGH", "ABCDEFGH"},
        {"ten characters pasted into an empty box", "", "0123456789", "", ""},
        {"eight characters fit", "", "Pass1234", "Pass1234", "PASS1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmTransfer w;
        w.Load();
        // Sets the value that an over-long entry falls back to.
        typePassword(w, c.before);
        typePassword(w, c.typed);
        EXPECT_EQ(w.txtLeaPassword->Text(), c.box);
        EXPECT_EQ(w.countyPassword(), c.kept);
        // The cursor ends up behind the last character, also when the text was put back, so typing
        // goes on at the end: 8 for a full box, 0 for an empty one.
        EXPECT_EQ(w.txtLeaPassword->SelStart(), c.box.size());
    }
}

TEST_F(UploadScreen, ConfigurationIsStoredOnlyByOkAndGuardedOnClose) {
    configureAccounts();
    frmTransfer w;
    w.Load();
    // The window is 2000 high with the FTP boxes folded away and 4215 with them open, so the
    // height tells which state it is in.
    EXPECT_EQ(w.Height(), 2000);
    w.cmdConfigure_Click();
    EXPECT_EQ(w.Height(), 4215);
    EXPECT_EQ(w.txtServer->Text(), "127.0.0.1");
    EXPECT_EQ(w.txtPassword->Text(), kPassword);
    // Filling the boxes from the stored values must not count as a change by the user.
    EXPECT_FALSE(w.changed());
    EXPECT_TRUE(w.cmdSelectFile->isEnabled());

    // Only digits reach the port box, however they are typed.
    w.txtPort->setText("");
    // Key events go to the inner line edit one by one, so each character is filtered by itself: of
    // 2, a, 1, space, minus and 0 only 210 remains.
    QTest::keyClicks(w.txtPort->lineEdit(), "2a1 -0");
    EXPECT_EQ(w.txtPort->Text(), "210");
    EXPECT_TRUE(w.changed());
    // Unsaved changes block both submitting and the window's Cancel until they are stored or
    // dropped.
    EXPECT_FALSE(w.cmdSelectFile->isEnabled());
    EXPECT_FALSE(w.cmdCancel->isEnabled());

    struct Blank {
        forms::TextBox* box;
        QString text;
    };
    // Each box is blanked alone and then restored, so a disabled OK can be blamed on that box.
    // Spaces alone count as blank. The port still holds 210 throughout, so there is a change to
    // store each time OK comes back.
    for (const Blank& b : {Blank{w.txtServer, "  "}, Blank{w.txtDirectory, ""},
                           Blank{w.txtUsername, " "}, Blank{w.txtPassword, ""}}) {
        const QString was = b.box->Text();
        b.box->setText(b.text);
        EXPECT_FALSE(w.cmdOkFTP->isEnabled()) << b.box->Name().toStdString();
        b.box->setText(was);
        EXPECT_TRUE(w.cmdOkFTP->isEnabled()) << b.box->Name().toStdString();
    }

    // Closing with changed boxes asks; No keeps the window and stores nothing.
    presenter_.answerMsgBox(forms::vbNo);
    // False means that the window stayed open, so the same window and its changed boxes are used
    // further on.
    EXPECT_FALSE(w.Unload());
    EXPECT_EQ(presenter_.messages().back(),
              "Some of the FTP parameters have changed. Close this form and lose changes?");
    EXPECT_EQ(win::GetSetting(kQvn, kSetting, "FTPPort"), QString::number(server_->port()));

    w.txtUsername->setText("newclerk");
    w.txtPassword->setText("n3w-Pw");
    // Stores the port changed before the refused close along with the new name and password, which
    // shows that answering No kept the edits.
    w.cmdOkFTP_Click();
    EXPECT_EQ(w.Height(), 2000);
    EXPECT_FALSE(w.changed());
    EXPECT_TRUE(w.cmdCancel->isEnabled());
    EXPECT_EQ(win::GetSetting(kQvn, kSetting, "FTPPort").toStdString(), "210");
    EXPECT_EQ(win::GetSetting(kQvn, kSetting, "FTPUsername").toStdString(), "newclerk");
    EXPECT_EQ(secrets_.values["osb-qvn/setting/ftppassword"], "n3w-Pw");
    EXPECT_FALSE(allSettings().contains("n3w-Pw"));

    // Cancel puts the stored values back and stores nothing.
    w.cmdConfigure_Click();
    w.txtServer->setText("elsewhere");
    w.cmdCancelFTP_Click();
    EXPECT_EQ(w.txtServer->Text(), "127.0.0.1");
    EXPECT_EQ(win::GetSetting(kQvn, kSetting, "FTPServer").toStdString(), "127.0.0.1");
    // The boxes match the stored values again, so closing needs no question, and no answer is
    // scripted for one.
    EXPECT_TRUE(w.Unload());
}

TEST_F(UploadScreen, WithoutAKeyringTheUserIsToldAndNoPasswordIsWritten) {
    configureAccounts();
    // From here on the store gives out and takes nothing, although configureAccounts has just put
    // values into it.
    secrets_.available = false;
    presenter_.answerMsgBox(forms::vbOK);
    frmTransfer w;
    w.Load();  // stores the (empty) password: nothing to keep, nothing said
    EXPECT_TRUE(presenter_.messages().empty());
    w.cmdConfigure_Click();
    w.txtPassword->setText("kept-Pw");
    w.cmdOkFTP_Click();
    // The scripted OK is used up by this one notice, which comes when a password is saved and not
    // when the window opens.
    ASSERT_EQ(presenter_.messages().size(), 1u);
    EXPECT_NE(presenter_.messages()[0].find("kept only until Rollwerk closes"), std::string::npos);
    EXPECT_FALSE(allSettings().contains("kept-Pw"));
    // The next opening in this run still has it.
    frmTransfer again;
    again.Load();
    // Neither the settings nor the store can supply this password, so the second window must get
    // it from what the run keeps in memory.
    EXPECT_EQ(again.account().password, "kept-Pw");
}

TEST_F(UploadScreen, StoredPortThatIsNoNumberIsReportedAndOverwritesNothing) {
    configureAccounts();
    win::SaveSetting(kQvn, kSetting, "FTPPort", "2x1");
    std::vector<std::string> errors;
    // Takes the place of the fixture's handler until the end of the test; that one would count the
    // expected error as a failure.
    vb::ScopedErrorHandler handler([&](const vb::Err& e, std::string_view, std::string_view proc) {
        errors.push_back(std::to_string(e.Number) + " " + std::string(proc));
        return vb::ErrAction::Ignore;
    });
    frmTransfer w;
    w.Load();
    // 13 is Visual Basic's type mismatch, raised when the text 2x1 is turned into a number.
    EXPECT_EQ(errors, std::vector<std::string>{"13 LoadParameters"});
    // The bad text stays as it was: the default port must not replace it, and the server's address
    // below is untouched too.
    EXPECT_EQ(win::GetSetting(kQvn, kSetting, "FTPPort").toStdString(), "2x1");
    EXPECT_EQ(win::GetSetting(kQvn, kSetting, "FTPServer").toStdString(), "127.0.0.1");
}

}  // namespace
