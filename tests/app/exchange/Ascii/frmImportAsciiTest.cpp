// The import window through the presenter: a rejected file shows the four-line box and stores
// nothing; an accepted file is stored and its log shows in the status window.
#include <gtest/gtest.h>

#include "AsciiFixture.h"
#include "app/data/clsTableCols.h"
#include "app/exchange/frmImportAscii.h"
#include "forms/Form.h"
#include "support/SqliteQuery.h"

namespace {

class ImportWindow : public rwtest::AsciiTest {
  protected:
    std::string attSdLine(const std::string& district) {
        std::string l = "ATT_SD,2004,2,98," + district + ",0,5";
        const int columns = app::clsTableCols().getCols("ATT_SD")->Count();
        for (int i = 6; i < columns; ++i) l += ",";
        return l;
    }
    rwtest::TestPresenter presenter;
};

TEST_F(ImportWindow, RejectedFileShowsTheBoxWithItsRuleAndLineAndStoresNothing) {
    const int columns = app::clsTableCols().getCols("ATT_SD")->Count();
    struct Case {
        std::vector<std::string> lines;
        std::string detail;
    };
    // A main section past its 32,767 lines is refused at the first line past them: the line
    // after that one, longer than the reader takes, is never read.
    std::vector<std::string> overLong{"ATT_SD,x"};
    overLong.insert(overLong.end(), 32768, attSdLine("98765"));
    overLong.push_back("ATT_SD," + std::string(40000, '1'));
    overLong.insert(overLong.end(), 1000, attSdLine("98711"));
    const Case cases[] = {
        {{"LEA_FORMS_STATUS,x", attSdLine("98765")},
         "the first line names no form of the catalogue (line 1)"},
        {overLong, "the main section holds more than 32,767 lines (line 32769)"},
        {{"ATT_SD,x", attSdLine("98765"), "ATT_SD,2004,2,98"},
         "the line holds 3 values for " + std::to_string(columns) + " columns (line 3)"},
        // The row could never be stored under its key.
        {{"ATT_SD,x", attSdLine("98765"), attSdLine("")},
         "empty key column SCHOOL_DISTRICT_ID (line 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        presenter.clear();
        const auto path = writeFile("bad.txt", c.lines);
        presenter.answerFile(QString::fromStdString(path.string())).answerMsgBox(forms::vbOK);
        app::frmImportAscii window;
        window.Load();
        window.cmdAction_Click();
        ASSERT_EQ(presenter.messages().size(), 1u);
        EXPECT_EQ(presenter.messages()[0].rfind("The file selected for import failed due to one "
                                                "or more of the following import criteria: "
                                                "\r\n1. ",
                                                0),
                  0u);
        // The box's own text is the same for every cause; the rule and its line are the detail.
        EXPECT_EQ(presenter.last().detail.toStdString(), c.detail);
        EXPECT_EQ(window.lastRejection, c.detail);
        EXPECT_EQ(count("ATT_SD"), 0);
        EXPECT_TRUE(window.mstrImportLog.empty());
        EXPECT_TRUE(window.isEnabled());
    }
}

TEST_F(ImportWindow, AcceptedFileIsStoredAndItsLogShown) {
    const auto path = writeFile("good.txt", {"ATT_SD,x", attSdLine("98765"), "End"});
    presenter.answerFile(QString::fromStdString(path.string()))
        .answerModal([](forms::Form& f) { f.Unload(); });
    app::frmImportAscii window;
    window.Load();
    EXPECT_EQ(window.windowTitle().toStdString(), "Importing ASCII Data");
    window.cmdAction_Click();
    EXPECT_EQ(count("ATT_SD WHERE SCHOOL_DISTRICT_ID = 98765"), 1);
    // The file's line, four empty lines, the summary and its line break, the closing line.
    const std::string body = "ASCII Data FileName: " + path.string() + "\r\n\r\n\r\n\r\n\r\n" +
                             window.mstrImportSummary + "\r\nImport Operation Completed.";
    EXPECT_EQ(window.mstrImportLog.substr(window.mstrImportLog.find("ASCII Data FileName")), body);
    EXPECT_NE(window.mstrImportSummary.find("Number of Records Copied      = 1"), std::string::npos)
        << window.mstrImportSummary;
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The program's own export with its CR LF made CR (or LF) on the way is read line by line.
TEST_F(ImportWindow, AFileWhoseLinesEndInCrOrLfAloneIsReadAsLines) {
    for (const std::string end : {"\r", "\n"}) {
        SCOPED_TRACE(end == "\r" ? "CR" : "LF");
        exec("DELETE FROM ATT_SD WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98");
        presenter.clear();
        const auto path = file("ends.txt");
        {
            std::ofstream out(path, std::ios::binary);
            for (const std::string& l : {std::string("ATT_SD,x"), attSdLine("98765"),
                                         attSdLine("98711"), std::string("End")})
                out << l << end;
        }
        presenter.answerFile(QString::fromStdString(path.string()))
            .answerModal([](forms::Form& f) { f.Unload(); });
        app::frmImportAscii window;
        window.Load();
        window.cmdAction_Click();
        EXPECT_TRUE(presenter.messages().empty()) << presenter.messages().front();
        for (const char* district : {"98765", "98711"})
            EXPECT_EQ(count(std::string("ATT_SD WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND "
                                        "COUNTY_ID = 98 AND SCHOOL_ID = 0 AND "
                                        "SCHOOL_DISTRICT_ID = ") + district),
                      1);
    }
}

TEST_F(ImportWindow, AStoreTheDatabaseRefusesIsToldInWordsWithTheDatabasesTextAsDetail) {
    rwtest::query(db.databasePath(),
                  "CREATE TRIGGER refuse BEFORE INSERT ON ATT_SD BEGIN SELECT "
                  "RAISE(ABORT, 'refused by the county'); END");
    const auto path = writeFile("good.txt", {"ATT_SD,x", attSdLine("98765"), "End"});
    presenter.answerFile(QString::fromStdString(path.string())).answerMsgBox(forms::vbOK);
    app::frmImportAscii window;
    window.Load();
    window.cmdAction_Click();
    EXPECT_EQ(presenter.messages(), std::vector<std::string>{"The import failed; no data was "
                                                             "changed.\r\nThe database refused "
                                                             "the change."});
    EXPECT_TRUE(presenter.last().detail.startsWith("refused by the county\nStatement: INSERT"))
        << presenter.last().detail.toStdString();
    EXPECT_EQ(count("ATT_SD"), 0);
    EXPECT_TRUE(window.mstrImportLog.empty());
}

TEST_F(ImportWindow, CancelledDialogLeavesNoLog) {
    presenter.answerFile(std::nullopt);
    app::frmImportAscii window;
    window.Load();
    window.cmdAction_Click();
    EXPECT_TRUE(window.mstrImportLog.empty());
    EXPECT_TRUE(window.isEnabled());
}

}  // namespace
