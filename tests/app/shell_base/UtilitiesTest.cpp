// The shared utilities with behaviour of their own.

#include <QElapsedTimer>
#include <QTimer>
#include <ctime>
#include <fstream>

#include "ShellFixture.h"
#include "ado/Connection.h"
#include "app/shell/Utilities.h"
#include "vb/Err.h"

namespace shelltest {
namespace {

// Checks the shared helpers for text, dates, waiting and files by calling them directly. The text
// checks need no program state, whereas the date check reads the report year from the parameter
// record. The wait and the file check are judged by their side effects too: events that run,
// processor time used, a connection that still works and a file that is not created.
class ShellUtilities : public ShellTest {};

TEST_F(ShellUtilities, TextChecks) {
    struct NameCase {
        const char* text;
        bool ok;
    };
    // Letters, digits, underscore and space pass; an apostrophe, a hyphen, a letter outside ASCII
    // or an empty text does not.
    for (const NameCase& c :
         {NameCase{"Smith_1", true}, NameCase{"Ann Lee", true}, NameCase{"O'Brien", false},
          NameCase{"Smith-Jones", false}, NameCase{"", false}, NameCase{"Müller", false}}) {
        EXPECT_EQ(app::CharacterAsciiKeyCheck(c.text), c.ok) << c.text;
    }

    struct CertCase {
        const char* in;
        const char* out;
    };
    // Short keys are filled with zeros to eight characters, so the four of "1A2B" get four zeros;
    // empty and blank keys stay as they are.
    for (const CertCase& c : {CertCase{"1A2B", "00001A2B"}, CertCase{"12345678", "12345678"},
                              CertCase{"", ""}, CertCase{"   ", "   "}}) {
        std::string arg = c.in;
        EXPECT_EQ(app::GetCertKeyFormatted(arg), c.out) << c.in;
        EXPECT_EQ(arg, c.out) << "the caller's variable changes too";
    }

    EXPECT_EQ(app::PadLeft("Yolo", 20), std::string(16, ' ') + "Yolo");
    // Five characters in a width of 8 leave three spaces; the Ü takes two bytes in UTF-8, so
    // counting bytes would leave two.
    EXPECT_EQ(app::PadLeft("Ünter", 8), "   Ünter") << "width counts characters";
    const std::string long20(20, 'x');
    // A text longer than the width, here 21 characters for 20, comes back uncut.
    EXPECT_EQ(app::PadLeft(long20 + "y", 20), long20 + "y");

    const std::vector<std::string> items{"abc", "DEF", "ghi"};
    EXPECT_TRUE(app::IsStringInArray(items, "DEF", 0));
    EXPECT_FALSE(app::IsStringInArray(items, "ABC", 0)) << "letter case counts";
    // The last argument is the index where the search starts, so "abc" at 0 is missed from 1. A
    // start past the end finds nothing, but a negative one is an error.
    EXPECT_FALSE(app::IsStringInArray(items, "abc", 1));
    EXPECT_FALSE(app::IsStringInArray(items, "ghi", 5));
    EXPECT_THROW(app::IsStringInArray(items, "abc", -1), vb::Err);

    // Null without a replacement becomes the Integer 0; a value that is not Null passes through
    // unchanged.
    EXPECT_TRUE(app::Nz(vb::Variant::Null()).identical(vb::Variant::Integer(0)));
    EXPECT_TRUE(app::Nz(vb::Variant::Null(), "x").identical(vb::Variant("x")));
    EXPECT_TRUE(app::Nz(vb::Variant(2.5)).identical(vb::Variant(2.5)));
    EXPECT_EQ(app::QuoteSql(vb::Variant("O'Brien's")).asString(), "O''Brien''s");
    EXPECT_THROW(app::QuoteSql(vb::Variant::Null()), vb::Err);
}

TEST_F(ShellUtilities, DateInFiscalYearFollowsTheReportYear) {
    makeGlobalParam().ReportYear = 2004;
    // Fiscal year 2004 runs from 07/01/2004 to 06/30/2005, both days included; text that is no
    // date is outside it and raises no error.
    EXPECT_TRUE(app::IsDateInFiscalYear("07/01/2004"));
    EXPECT_TRUE(app::IsDateInFiscalYear("06/30/2005"));
    EXPECT_FALSE(app::IsDateInFiscalYear("06/30/2004"));
    EXPECT_FALSE(app::IsDateInFiscalYear("07/01/2005"));
    EXPECT_FALSE(app::IsDateInFiscalYear("no date"));
    // The day refused above is now accepted, so the year has to be read from the record at each
    // call.
    app::globalParam().ReportYear = 2005;
    EXPECT_TRUE(app::IsDateInFiscalYear("07/01/2005"));
}

TEST_F(ShellUtilities, TimeProcessWaitsWithoutSpinning) {
    bool timerRan = false;
    // Started before the wait and due well within its second, so it fires only if Time_Process
    // lets events run.
    QTimer::singleShot(100, [&] { timerRan = true; });
    QElapsedTimer wall;
    wall.start();
    // std::clock counts processor time, not elapsed time: a wait that sleeps uses little of it, a
    // busy loop nearly the whole second.
    const std::clock_t cpu = std::clock();
    app::Time_Process();
    const double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    // At least its second; how much longer a busy machine takes is no fault of the wait.
    EXPECT_GE(wall.elapsed(), 1000);
    EXPECT_TRUE(timerRan) << "events did not run during the wait";
    EXPECT_LT(cpuSeconds, 0.3) << "the wait spun";
}

TEST_F(ShellUtilities, FileInUse) {
    rwtest::TestDatabase db;
    const std::string path = db.databasePath().string();
    EXPECT_FALSE(app::IsFileInUse(path));
    {
        auto conn = std::make_shared<ado::Connection>();
        conn->Open(db.connectionString());
        EXPECT_TRUE(app::IsFileInUse(path)) << "an open connection holds the database";
        // Asking did not take the connection's hold away.
        EXPECT_TRUE(app::IsFileInUse(path));
        // Writes through the connection after both questions to show it still works; setting the
        // column to itself leaves the data as it was.
        conn->Execute("UPDATE CONTACTS SET CONTACT = CONTACT");
        conn->Close();
    }
    EXPECT_FALSE(app::IsFileInUse(path));

    const std::string text = (temp() / "log.txt").string();
    { std::ofstream(text) << "a log\n"; }
    EXPECT_FALSE(app::IsFileInUse(text));
    // A file that does not exist counts as in use, and asking about it must not create it.
    EXPECT_TRUE(app::IsFileInUse((temp() / "missing.txt").string()));
    EXPECT_FALSE(std::filesystem::exists(temp() / "missing.txt")) << "the test created the file";
}

}  // namespace
}  // namespace shelltest
