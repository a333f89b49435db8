// The Get Latest import: a good file inserts and overwrites code-table rows whatever its line
// ends; a refused file changes nothing; a section that fails is left out whole and the other
// sections are imported.

#include <fstream>

#include "NavFixture.h"
#include "app/navigation/GetLatest.h"
#include "app/navigation/NavQuery.h"
#include "app/navigation/frmUpdateCDS.h"
#include "app/shell/frmLogon.h"
#include "app/shell/frmStatus.h"
#include "forms/Buttons.h"
#include "forms/Label.h"
#include "forms/LogView.h"
#include "forms/TextBox.h"
#include "support/StatusWindow.h"

namespace navtest {
namespace {

using app::GetLatestOutcome;

// The tests write a small import file into the database's folder, run ImportGetLatestFile on it
// and then look at three things: the outcome of the whole run, the log with its line for each
// section, and the rows now stored. The outcome alone is not enough, since a run counts as
// Imported even when one of its sections failed.
class GetLatestTest : public NavTest {
  protected:
    // Writes the lines, each followed by `end`, into a file of the test's folder.
    std::string file(const std::vector<std::string>& lines, const std::string& end = "\r\n",
                     const std::string& name = "latest.txt") {
        const std::string path = (db_->folder() / name).string();
        // Binary mode keeps the line ends as given; text mode would turn "\n" into "\r\n" on
        // Windows and spoil the line end cases.
        std::ofstream out(path, std::ios::binary);
        // The last line gets its end as well, and an empty list gives a file of no bytes.
        for (const std::string& line : lines) out << line << end;
        return path;
    }
    // Every row of the two code tables the files carry.
    std::string tables() {
        std::string all;
        // Both queries are sorted by key, so two results can be compared as plain text whatever
        // order the rows were stored in.
        for (const char* sql : {"select county_id & '|' & loc_county_id & '|' & county_name as r "
                                "from taxcoe order by county_id, loc_county_id",
                                "select PY_REASON_CODE & '|' & PY_REASON_DESC as r from "
                                "PY_CORRECTION_REASON order by PY_REASON_CODE"}) {
            ado::RecordsetPtr rs = app::nav::readDetached(sql);
            for (const std::string& row : column(rs, "r")) all += row + "\n";
        }
        return all;
    }
};

// Two sections, each a header line and its data lines, closed by a blank line, then the
// terminator. Other tests replace lines by index and expect the matching line number in the log,
// so adding or moving a line here shifts those numbers. The names in the header do not steer the
// import: other tests use "taxcoe,a" above three-value rows.
const std::vector<std::string> kGood = {
    "taxcoe,county_id,loc_county_id,county_name",
    "taxcoe,98,97,Fenwick County Updated",
    "taxcoe,98,96,\"Quoted\"",
    "",
    "PY_CORRECTION_REASON,PY_REASON_CODE,PY_REASON_DESC",
    "PY_CORRECTION_REASON,4,Late attendance records",
    "PY_CORRECTION_REASON,1,",
    "",
    "End,",
};

TEST_F(GetLatestTest, AGoodFileInsertsAndOverwritesWhateverItsLineEnds) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        // The two added rows are removed so that each kind of line end has to insert them again.
        // The renamed county 97 stays from the first round and is overwritten with the same name.
        exec("delete from taxcoe where loc_county_id = 96");
        exec("delete from PY_CORRECTION_REASON where PY_REASON_CODE = 4");
        const app::GetLatestRun run = app::ImportGetLatestFile(file(kGood, end));
        ASSERT_EQ(run.outcome, GetLatestOutcome::Imported) << run.log;
        // The log has its own line ends, "\r\n", even when the file used "\n" or "\r".
        EXPECT_NE(run.log.find("taxcoe Imported Successfully\r\n"), std::string::npos);
        EXPECT_NE(run.log.find("PY_CORRECTION_REASON Imported Successfully\r\n"),
                  std::string::npos);
        EXPECT_NE(run.log.find("Operation Completed."), std::string::npos);
        // Overwritten, added with its quotes, and an empty value keeps the stored one.
        EXPECT_EQ(tables(),
                  "97|98|Larchmere County\n98|96|\"Quoted\"\n98|97|Fenwick County Updated\n"
                  "0|\n1|Data entry error\n2|Revised attendance records\n3|Audit finding\n"
                  "4|Late attendance records\n");
    }
}

// The faulty line often stands in the second section, after a complete and valid taxcoe section.
// Unchanged tables therefore show that a refused file does not leave its good sections behind
// either.
TEST_F(GetLatestTest, ARefusedFileChangesNothing) {
    struct Case {
        const char* name;
        std::string path;
        GetLatestOutcome outcome;
        // Empty where the outcome is the only thing to check; the search for it then succeeds on
        // whatever log there is.
        const char* logged;
    };
    auto with = [&](std::vector<std::string> lines, size_t at, std::string line) {
        lines[at] = std::move(line);
        return lines;
    };
    std::string binary = file({"taxcoe,1"}, "\r\n", "binary.txt");
    // The length is passed because the first byte is a zero, which would end an ordinary C string.
    // The temporary stream closes at the end of the statement, before the import reads the file.
    std::ofstream(binary, std::ios::binary | std::ios::app).write("\0\x01\x02", 3);
    const Case cases[] = {
        {"no such file", (db_->folder() / "none.txt").string(), GetLatestOutcome::NoFile, ""},
        {"a csv file", file(kGood, "\r\n", "latest.csv"), GetLatestOutcome::InvalidFile, ""},
        {"an empty file", file({}, "\r\n", "empty.txt"), GetLatestOutcome::InvalidFile, ""},
        {"a blank first line", file(with(kGood, 0, "  "), "\r\n", "blank.txt"),
         GetLatestOutcome::InvalidFile, ""},
        {"not a text file", binary, GetLatestOutcome::InvalidFile, ""},
        {"a line without a comma",
         file(with(kGood, 6, "PY_CORRECTION_REASON"), "\r\n", "comma.txt"),
         GetLatestOutcome::FormatFailure, "Invalid File Format. (line 7)"},
        {"no section", file({"taxcoe,a", "End,"}, "\r\n", "nosection.txt"),
         GetLatestOutcome::FormatFailure, "Invalid File Format."},
        {"no terminator", file(with(kGood, 8, "Finish,"), "\r\n", "noend.txt"),
         GetLatestOutcome::FormatFailure, "Invalid File Format. (line 9)"},
        {"a table the database lacks",
         file(with(kGood, 5, "NoSuchTable,4,x"), "\r\n", "notable.txt"),
         GetLatestOutcome::MissingTable,
         "NoSuchTable  : TableName Not Available in the Database (line 6)"},
        {"a junk line, echoed cut short",
         file(with(kGood, 5, std::string(5000, 'x') + ",4,x"), "\r\n", "junk.txt"),
         GetLatestOutcome::MissingTable,
         "\r\n\r\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...  : TableName "
         "Not Available in the Database (line 6)"},
    };
    // Taken once for all the cases: as none may change a row, each is compared with the same
    // starting state.
    const std::string before = tables();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const app::GetLatestRun run = app::ImportGetLatestFile(c.path);
        EXPECT_EQ(run.outcome, c.outcome);
        EXPECT_NE(run.log.find(c.logged), std::string::npos) << run.log;
        if (*c.logged) {
            EXPECT_NE(run.log.find("Import Aborted!"), std::string::npos);
        }
        EXPECT_EQ(tables(), before);
    }
}

// Where a section has two data lines the first is valid and would rename county 97, and the second
// is the faulty one. The old name must still be there afterwards, so a row accepted before the
// fault does not stay.
TEST_F(GetLatestTest, AFailingSectionIsLeftOutWholeAndTheOthersAreImported) {
    struct Case {
        const char* name;
        std::vector<std::string> taxLines;  // the data lines of the taxcoe section
        const char* logged;
    };
    const Case cases[] = {
        {"letters in a number",
         {"taxcoe,98,97,Changed", "taxcoe,abc,95,X"},
         "Improper Data Provided for Table taxcoe. Import Failed (line 3)"},
        {"an empty key value",
         {"taxcoe,98,97,Changed", "taxcoe,,95,X"},
         "Improper Data Provided for Table taxcoe. Import Failed (line 3)"},
        {"one value too many",
         {"taxcoe,98,97,Changed", "taxcoe,98,95,X,extra"},
         "Ascii File Do not match with the Columns in the table taxcoe (line 3)"},
        {"one value too few",
         {"taxcoe,98,97"},
         "Ascii File Do not match with the Columns in the table taxcoe (line 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed for each case, so that the row found at the end comes from this run and not from
        // the one before.
        exec("delete from PY_CORRECTION_REASON where PY_REASON_CODE = 4");
        const std::string taxBefore = vb::CStr(
            value("select county_name from taxcoe where county_id = 98 and loc_county_id = 97"));
        std::vector<std::string> lines = {"taxcoe,county_id,loc_county_id,county_name"};
        lines.insert(lines.end(), c.taxLines.begin(), c.taxLines.end());
        // The healthy section comes after the failing one, which shows that the import goes on
        // past a failure.
        lines.insert(lines.end(),
                     {"", "PY_CORRECTION_REASON,a,b", "PY_CORRECTION_REASON,4,Four", "", "End,"});
        const app::GetLatestRun run = app::ImportGetLatestFile(file(lines));
        // A failed section does not change the outcome of the run; only the log tells of it.
        ASSERT_EQ(run.outcome, GetLatestOutcome::Imported);
        EXPECT_NE(run.log.find(c.logged), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("taxcoe Imported Successfully"), std::string::npos);
        EXPECT_EQ(vb::CStr(value("select county_name from taxcoe where county_id = 98 and "
                                 "loc_county_id = 97")),
                  taxBefore);
        EXPECT_EQ(count("taxcoe where loc_county_id = 95"), 0);
        EXPECT_EQ(vb::CStr(value("select PY_REASON_DESC from PY_CORRECTION_REASON where "
                                 "PY_REASON_CODE = 4")),
                  "Four");
    }
}

// The refusal is by table and not by content, and it is made section by section: the taxcoe rows
// after the two refused tables are still stored.
TEST_F(GetLatestTest, OnlyTheCodeTablesAreWritten) {
    // Whole, well-formed rows for a contact and a status row: refused all the same.
    const app::GetLatestRun run = app::ImportGetLatestFile(file({
        "CONTACTS,a",
        "CONTACTS,1,,2,,,,,,,",
        "",
        "LEA_FORMS_STATUS,a",
        "LEA_FORMS_STATUS,2004,1,98,98765,0,21,,,,,,,,,,,",
        "",
        "taxcoe,a",
        "taxcoe,98,95,Added",
        "",
        "End,",
    }));
    ASSERT_EQ(run.outcome, GetLatestOutcome::Imported);
    EXPECT_NE(run.log.find("Improper Data Provided for Table CONTACTS. Import Failed (line 2: not "
                           "a code table)"),
              std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("Improper Data Provided for Table LEA_FORMS_STATUS. Import Failed "
                           "(line 5: not a code table)"),
              std::string::npos);
    EXPECT_NE(run.log.find("taxcoe Imported Successfully"), std::string::npos);
    // The file's row for contact 1 carried a 2; the stored group must still be 3.
    EXPECT_EQ(vb::CLng(value("select USER_GROUP from CONTACTS where id = 1")), 3);
    EXPECT_EQ(count("LEA_FORMS_STATUS where FORM_NO = 21 and SCHOOL_DISTRICT_ID = 98765"), 0);
    EXPECT_EQ(count("taxcoe where loc_county_id = 95"), 1);
}

TEST_F(GetLatestTest, ARunOfBlankLinesCountsAsOne) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* logged;  // besides "taxcoe Imported Successfully"
        // Checked both ways, so a stray failure line in a case that should pass is caught as well.
        bool failure;        // whether `logged` is the log's one failure line
    };
    const Case cases[] = {
        {"between sections",
         {"taxcoe,a", "taxcoe,98,95,Added", "", "", "PY_CORRECTION_REASON,7,The header line",
          "PY_CORRECTION_REASON,4,Four", "", "End,"},
         "PY_CORRECTION_REASON Imported Successfully",
         false},
        {"before the terminator",
         {"taxcoe,a", "taxcoe,98,95,Added", "", "", "", "End,"},
         "",
         false},
        {"after a terminator right after the last row",
         {"taxcoe,a", "taxcoe,98,95,Added", "End,", "", ""},
         "",
         false},
        {"around a section without data lines",
         {"taxcoe,a", "taxcoe,98,95,Added", "", "", "PY_CORRECTION_REASON,a", "", "", "End,"},
         "Improper Data Provided for Table PY_CORRECTION_REASON. Import Failed (line 5: no data "
         "lines)",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("delete from taxcoe where loc_county_id = 95");
        // Code 7 is in the header line of the first case, written like a valid row; it is cleared
        // so that finding it later can only mean the header was imported.
        exec("delete from PY_CORRECTION_REASON where PY_REASON_CODE in (4, 7)");
        const app::GetLatestRun run = app::ImportGetLatestFile(file(c.lines));
        ASSERT_EQ(run.outcome, GetLatestOutcome::Imported);
        EXPECT_NE(run.log.find("taxcoe Imported Successfully"), std::string::npos) << run.log;
        EXPECT_NE(run.log.find(c.logged), std::string::npos) << run.log;
        // A failing section is logged in one of two wordings, so both are looked for.
        const bool failed = run.log.find("Import Failed") != std::string::npos ||
                            run.log.find("Ascii File") != std::string::npos;
        EXPECT_EQ(failed, c.failure) << run.log;
        EXPECT_EQ(count("taxcoe where loc_county_id = 95"), 1);
        // A section's first line is never a row.
        EXPECT_EQ(count("PY_CORRECTION_REASON where PY_REASON_CODE = 7"), 0);
    }
}

TEST_F(GetLatestTest, ALineOfTooManyValuesIsRefusedHoweverManyThereAre) {
    // 65,539 values: a 16-bit count would take them for the table's three.
    const app::GetLatestRun run = app::ImportGetLatestFile(
        file({"taxcoe,a", "taxcoe,98,93,Wrapped" + std::string(65536, ','), "", "End,"}));
    EXPECT_NE(run.log.find("Ascii File Do not match with the Columns in the table taxcoe (line 2)"),
              std::string::npos)
        << run.log.substr(0, 300);
    EXPECT_EQ(count("taxcoe where loc_county_id = 93"), 0);
    // One value more than there are separators: 65,538 commas give 65,539.
    EXPECT_EQ(app::CountColumns("1" + std::string(65538, ','), ","), 65539);
}

TEST_F(GetLatestTest, ATerminatorRightAfterTheLastRowEndsTheSection) {
    const app::GetLatestRun run = app::ImportGetLatestFile(
        file({"taxcoe,a", "taxcoe,98,95,Added", "taxcoe,98,94,Also added", "End,"}));
    EXPECT_NE(run.log.find("taxcoe Imported Successfully"), std::string::npos) << run.log;
    // Both rows count, so the row next to the terminator is not lost when no blank line stands
    // between them.
    EXPECT_EQ(count("taxcoe where loc_county_id in (94, 95)"), 2);
}

TEST_F(GetLatestTest, TheLogonWindowsGetLatestImportsTheChosenFileAndShowsTheLog) {
    const std::string path = file(kGood);
    std::string shownLog;
    // The answers have to be in place before the clicks that need them, as each window or message
    // is answered while the click that opened it is still running. The outer answer is given
    // before the logon button is pressed for the same reason.
    presenter_.answerModal([&](forms::Form& f) {
        auto& window = dynamic_cast<app::frmUpdateCDS&>(f);
        EXPECT_EQ(window.Caption(), "Importing data for Get Latest");
        presenter_.answerFile(QString::fromStdString(path));
        presenter_.answerMsgBox(forms::vbOK);
        rwtest::answerStatusWindow(presenter_, shownLog);
        // This one click asks for the file, imports it and shows the log; the file's path is left
        // in the text box afterwards.
        window.cmdAction[0]->click();
        EXPECT_EQ(window.txtFile->Text().toStdString(), path);
        window.cmdAction[2]->click();
    });
    openLogon()->cmdGetLatest->click();
    // The calls are kept in the order they were made: the import window, the file choice, then
    // this message.
    EXPECT_EQ(presenter_.calls()[2].text,
              "Import process completed. Click OK to see the Status Report.");
    EXPECT_NE(shownLog.find("taxcoe Imported Successfully"), std::string::npos) << shownLog;
    EXPECT_EQ(count("taxcoe where loc_county_id = 96"), 1);
}

// The first section is long enough to report more than once. With a header, 4,500 rows and five
// closing lines the file has 4,506 lines, and each report must give that total.
TEST_F(GetLatestTest, ProgressIsReportedForEachSectionAndWithinALongOne) {
    std::vector<std::string> lines = {"taxcoe,a"};
    // The second key runs from 1000 to 5499, so no row overwrites another.
    for (int i = 0; i < 4500; ++i) lines.push_back("taxcoe,90," + std::to_string(1000 + i) + ",x");
    lines.insert(lines.end(),
                 {"", "PY_CORRECTION_REASON,a", "PY_CORRECTION_REASON,4,Four", "", "End,"});
    std::vector<app::GetLatestProgress> seen;
    const app::GetLatestRun run = app::ImportGetLatestFile(
        file(lines), [&](const app::GetLatestProgress& p) { seen.push_back(p); });
    EXPECT_NE(run.log.find("PY_CORRECTION_REASON Imported Successfully"), std::string::npos);
    // At least the start of taxcoe, one report from inside it and the start of the second section.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().table, "taxcoe");
    // The first report names the first data line, not the header.
    EXPECT_EQ(seen.front().line, 2);
    EXPECT_EQ(seen[1].table, "taxcoe");  // within the section, not only at its start
    EXPECT_EQ(seen.back().table, "PY_CORRECTION_REASON");
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].lines, static_cast<long>(lines.size()));
        // The line number must rise strictly from one report to the next; the first has none
        // before it to compare with.
        if (i) {
            EXPECT_GT(seen[i].line, seen[i - 1].line);
        }
    }
}

TEST_F(GetLatestTest, TheWindowShowsProgressAndStaysOpenUntilTheImportEnds) {
    const std::string path = file(kGood);
    // The flags start as true, the opposite of what is expected, so the test fails if the queued
    // call never runs during the import.
    struct During {
        QString progress;
        bool buttonsEnabled = true;
        bool unloaded = true;
    } during;
    bool openAfter = false;
    presenter_.answerModal([&](forms::Form& f) {
        auto& window = dynamic_cast<app::frmUpdateCDS&>(f);
        presenter_.answerFile(QString::fromStdString(path));
        presenter_.answerMsgBox(forms::vbOK);
        // Closes the status window at once; its log is not what this test is about.
        presenter_.answerModal([&](forms::Form& status) { status.Unload(); });
        // Runs when the import first lets events through.
        QMetaObject::invokeMethod(
            &window,
            [&] {
                during.progress = window.progressLabel->Caption();
                during.buttonsEnabled =
                    window.cmdAction[0]->isEnabled() || window.cmdAction[2]->isEnabled();
                // Tries to close the window in the middle of the import. The result must be false,
                // meaning the window refused.
                during.unloaded = window.Unload();
            },
            Qt::QueuedConnection);
        // Returns only when the import is over. The queued call above runs inside it, and the line
        // below sees the state after it.
        window.cmdAction[0]->click();
        openAfter = window.Loaded() && window.cmdAction[2]->isEnabled();
        window.cmdAction[2]->click();
    });
    openLogon()->cmdGetLatest->click();
    EXPECT_EQ(during.progress, "Importing taxcoe: line 2 of 9");
    EXPECT_FALSE(during.buttonsEnabled);
    EXPECT_FALSE(during.unloaded);
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(presenter_.calls()[2].text,
              "Import process completed. Click OK to see the Status Report.");
}

TEST_F(GetLatestTest, FieldsOfALine) {
    // Empty values at the end count: three commas make four values.
    EXPECT_EQ(app::CountColumns("a,b,,", ","), 4);
    // A line of blanks has no values at all, not one blank value.
    EXPECT_EQ(app::CountColumns("  ", ","), 0);
    EXPECT_EQ(app::CountColumns("a,b", ""), 0);
    // Values are numbered from 1 and keep their spaces.
    EXPECT_EQ(app::GetColValue("a, b,,d", ",", 2), " b");
    EXPECT_EQ(app::GetColValue("a, b,,d", ",", 3), "");
    EXPECT_EQ(app::GetColValue("a, b,,d", ",", 4), "d");
    // A number past the last value gives the same empty text as an empty value, so only
    // CountColumns can tell the two apart.
    EXPECT_EQ(app::GetColValue("a, b,,d", ",", 5), "");
    EXPECT_EQ(app::GetColValue("a;b", ";", 1), "");
}

}  // namespace
}  // namespace navtest
