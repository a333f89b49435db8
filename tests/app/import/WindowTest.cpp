// The import window driven as a user drives it: the file dialog, the messages, the overwrite
// question through the four-button box and the status log.
#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "app/import/frmImport.h"
#include "app/shell/frmMessageBox.h"
#include "app/shell/frmStatus.h"
#include "files/WorkFile.h"
#include "forms/Buttons.h"
#include "forms/Label.h"
#include "forms/LogView.h"
#include "forms/TextBox.h"
#include "support/FullFolder.h"
#include "support/StatusWindow.h"
#include "support/TestPresenter.h"

namespace importtest {
namespace {

// Drives the import window through a scripted presenter: a test queues the dialog answers first,
// then calls the handler of the file button and checks messages, log and tables once it returns.
// The fixture selects one LEA, and sealDistrictFile builds an export file for that same LEA. The
// refusal tests compare a snapshot of the working tables with their state after the click, while
// the successful import reads the replaced value back.
class ImportWindow : public ImportTest {
  protected:
    void SetUp() override {
        ImportTest::SetUp();
        program().BasePath = db.folder().string();
        // These two ids must match the row that sealDistrictFile inserts (98 and 98765); a file
        // for another district is refused.
        selected.CountyID = 98;
        selected.DistrictID = 98765;
        window.setGlobeParam(selected);
    }

    // Builds the file in a fixed order: the data row, its stamp and the certification go in before
    // seal writes them to the path. The value 60 is what a successful import must bring into the
    // working table.
    void sealDistrictFile(const std::filesystem::path& path) {
        exporter.exec("insert into ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                      "SCHOOL_ID, ELEM_REGSCHL_KINDER) values (2004, 2, 98, 98765, 0, 60)");
        exporter.stamp("ATT_SD");
        exporter.certify("ATT_SD", 21, Lea{});
        exporter.seal(path);
    }

    rwtest::TestPresenter presenter;
    app::clsGlobalParam selected;
    // Declared last, so it is destroyed first, while the presenter and the selected LEA still
    // exist.
    app::frmImport window;
};

const char kCriteria[] =
    "The file selected for import failed due to one or more of the following import criteria: \r\n"
    "1. Invalid LEA / Charter / Period has been selected\r\n"
    "2. Insufficient information in the import file\r\n"
    "3. Corrupted Data in the import file\r\n";

TEST_F(ImportWindow, CancelledMissingAndRefusedFilesLeaveTheWindowReadyAndTheDatabaseAlone) {
    EXPECT_EQ(window.Caption(), "Importing Certified Data");
    // An empty optional plays the user cancelling the file dialog. No message box answer is
    // queued, as none may appear.
    presenter.answerFile(std::nullopt);
    window.cmdfile_Click();
    EXPECT_TRUE(presenter.messages().empty());
    EXPECT_TRUE(window.txtFileName->Text().isEmpty());
    EXPECT_TRUE(window.isEnabled());
    const auto request = presenter.of(forms::ScriptedPresenter::Kind::FileDialog).at(0).file;
    EXPECT_EQ(request.title, "Import Data File");
    EXPECT_EQ(request.filter,
              "Export Files|PellvaneV*.;RollwerkV*.;DorvickV*.|All Files (*.*)|*.*");

    // Both answers are queued before the click because the handler asks for them while it runs.
    presenter.answerFile(QString::fromStdString(file("typed-but-absent").string()))
        .answerMsgBox(forms::vbOK);
    window.cmdfile_Click();
    EXPECT_EQ(presenter.messages().back(), "Import file is not available");
    EXPECT_TRUE(window.isEnabled());

    const auto other = file("RollwerkV4_05_2_98_98711_Jan_06_2005_09_00_00");
    Lea lea;
    // The certification carries district 98711 while the window has 98765 selected, which is the
    // mismatch the first refusal reports.
    lea.district = 98711;
    exporter.certify("ATT_SD", 21, lea);
    exporter.seal(other);
    const auto foreign = file("RollwerkV4_05_2_98_98765_Jan_06_2005_09_00_00");
    exporter.seal(foreign, "another password");
    const std::string before = workingTables();
    // The criteria as the message, the reason the check found as its detail.
    const std::pair<std::filesystem::path, std::string> refused[] = {
        {other, "a status row of another district"},
        {foreign,
         foreign.string() + " cannot be opened with the export password, or it is damaged"},
    };
    for (const auto& [path, reason] : refused) {
        SCOPED_TRACE(reason);
        presenter.answerFile(QString::fromStdString(path.string())).answerMsgBox(forms::vbOK);
        window.cmdfile_Click();
        // Both refusals show the same text, so the detail checked next is what tells the two
        // causes apart.
        EXPECT_EQ(presenter.messages().back(), kCriteria);
        EXPECT_EQ(presenter.last().detail.toStdString(), reason);
        EXPECT_EQ(workingTables(), before);
        EXPECT_TRUE(window.isEnabled());
    }
}

// The file's plain copy cannot be written: the disk of the temporary folder is full. The message
// says so in words, not as an import criterion, and names no work file.
TEST_F(ImportWindow, AFullTemporaryFolderIsSaidInWords) {
    const auto sealed = file("RollwerkV4_05_2_98_98765_Jan_06_2005_09_00_00");
    // Sealed before the folder is filled and TMPDIR is switched, so that the import is the step
    // that meets the full disk.
    sealDistrictFile(sealed);
    const std::string before = workingTables();
    rwtest::FullFolder full(file("full"));
    if (!full.ready()) GTEST_SKIP() << full.why;
    full.fill();
    // Read before TMPDIR changes, so that the setting can be put back right after the click. The
    // variable belongs to the whole process and would otherwise reach later tests.
    const std::string temporary = files::TemporaryFolder();
    ::setenv("TMPDIR", full.path().c_str(), 1);
    presenter.answerFile(QString::fromStdString(sealed.string())).answerMsgBox(forms::vbOK);
    window.cmdfile_Click();
    ::setenv("TMPDIR", temporary.c_str(), 1);

    EXPECT_EQ(presenter.messages().back(),
              "Import process cannot be completed: the disk holding the temporary folder " +
                  full.path().string() + " is full. Nothing was imported.");
    EXPECT_EQ(workingTables(), before);
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(ImportWindow, AnImportAsksThroughTheFourButtonBoxAndShowsItsLog) {
    const auto sealed = file("RollwerkV4_05_2_98_98765_Jan_06_2005_09_00_00");
    sealDistrictFile(sealed);
    // A row with the same keys as the sealed one but the value 1 brings up the overwrite question.
    exec("insert into ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ELEM_REGSCHL_KINDER) values (2004, 2, 98, 98765, 0, 1)");
    std::string question, log;
    presenter.answerFile(QString::fromStdString(sealed.string()))
        .answerModal([&](forms::Form& form) {
            auto& box = dynamic_cast<app::frmMessageBox&>(form);
            question = box.lblMessage->Caption().toStdString();
            box.cmdAction[0]->click();  // "&Yes"
        });
    // Queued third, matching the order in which the import asks: file, overwrite question, status
    // window.
    rwtest::answerStatusWindow(presenter, log);
    window.cmdfile_Click();
    EXPECT_EQ(question, "Record for School District Attendance already exists, Overwrite?");
    // Searching backwards from position 0 can match at the start alone, so this checks how the log
    // begins.
    EXPECT_EQ(log.rfind("Import Date & Time: ", 0), 0u) << log;
    EXPECT_NE(log.find("Certified Data FileName: " + sealed.string()), std::string::npos);
    EXPECT_NE(log.find("Number of Records Overwritten = 1"), std::string::npos);
    // The closing sentence is 27 characters long, so nothing may follow it, not even a line break.
    EXPECT_EQ(log.substr(log.size() - 27), "Import Operation Completed.");
    // The value 1 has become 60, so the row was really replaced and not merely counted as
    // overwritten.
    EXPECT_EQ(working("select ELEM_REGSCHL_KINDER from ATT_SD")[0][0], "60.0");
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(window.txtFileName->Text().toStdString(), sealed.string());
}

}  // namespace
}  // namespace importtest
