// The stored period and base folder, the period text and the fiscal-year texts of captions.

#include "ShellFixture.h"
#include "app/shell/Settings.h"
#include "forms/ErrorDialog.h"
#include "vb/ErrorHandler.h"
#include "win/Settings.h"

namespace shelltest {
namespace {

// Drives ReadSettings, SaveSettings and the caption functions through the state they share: the
// stored settings, app::appState() and the parameter record. A test makes the record and stores
// its values before it calls ReadSettings, then looks at the period in both places and at what is
// stored afterwards. The fiscal-year texts need no stored settings, as the year comes in as an
// argument or, for GetFiscalYearCaption, does not follow the record.
class ShellSettings : public ShellTest {};

TEST_F(ShellSettings, StoredPeriodRoundTrips) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        const char* period;
        int reportPeriod;
        const char* periodText;
        const char* storedAfterSave;
    };
    const Case cases[] = {
        {nullptr, "", 1, "P-1", "1"},
        {"1", "1", 1, "P-1", "1"},
        {"2", "2", 2, "P-2", "2"},
        {"3", "3", 3, "Annual", "3"},
        {"PY_P2", "PY_P2", 2, "P-2", "PY_P2"},
        {"PY_ANNUAL", "PY_ANNUAL", 3, "Annual", "PY_ANNUAL"},
        {"7", "7", 7, "", "7"},
        {"2.5", "2.5", 2, "P-2", "2"},  // a fraction goes to the even number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(nothing)");
        // Dropped before makeGlobalParam, since the record lives in this state; without the reset
        // the period of the case before would still be there.
        app::appState() = app::AppState{};
        app::clsGlobalParam& gp = makeGlobalParam();
        // Clears the Period saved by the case before, so that the cases do not depend on their
        // order.
        win::DeleteSetting("OSB-QVN", "Setting");
        // BasePath has to be there: when it is missing, ReadSettings stores a folder and also
        // Period "1", and the check below that reading stores nothing would fail.
        win::SaveSetting("OSB-QVN", "Setting", "BasePath", "/opt/rollwerk");
        if (c.stored) win::SaveSetting("OSB-QVN", "Setting", "Period", c.stored);

        app::ReadSettings();
        EXPECT_EQ(app::appState().gstrPeriod, c.period);
        EXPECT_EQ(gp.ReportPeriod, c.reportPeriod);
        EXPECT_EQ(gp.BasePath, "/opt/rollwerk");
        EXPECT_EQ(app::getPeriodText(), c.periodText);
        EXPECT_EQ(gp.PeriodText, c.periodText);
        // Reading stores nothing; the first period command does.
        if (!c.stored) {
            // The last argument is the default handed back for a missing value, so "-" shows that
            // no Period was stored.
            EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "Period", "-"), "-");
        }

        app::SaveSettings();
        // The PY_ forms come back whole although ReportPeriod holds just 2 or 3, while "2.5" is
        // saved as the rounded "2".
        EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "Period"), c.storedAfterSave);
    }
    // Even "7", which has no period text, is read and saved without a dialog.
    EXPECT_TRUE(presenter_.calls().empty());
}

TEST_F(ShellSettings, PeriodThatIsNoNumberGoesToTheHandlerAndKeepsTheRecord) {
    app::clsGlobalParam& gp = makeGlobalParam();
    win::SaveSetting("OSB-QVN", "Setting", "BasePath", "/opt/rollwerk");
    // The PY_ forms are matched by letter case: "PY_P2" is period 2, but this spelling is taken
    // for a number and fails to convert.
    win::SaveSetting("OSB-QVN", "Setting", "Period", "py_p2");
    // Scripted before the read, because the presenter fails the test on a dialog it has no answer
    // for.
    presenter_.answerError(forms::vbIgnore);
    vb::ErrorHandler previous = forms::installErrorHandler();

    app::ReadSettings();
    // An assertion that stops the test, as last() below needs a recorded call.
    ASSERT_EQ(presenter_.calls().size(), 1u);
    EXPECT_EQ(presenter_.last().error.source, "modMain");
    EXPECT_EQ(presenter_.last().error.procedure, "ReadSettings");
    // The text is already in the state when the conversion fails, so it stays, while ReportPeriod
    // keeps its 0 and the stored BasePath still reaches the record.
    EXPECT_EQ(app::appState().gstrPeriod, "py_p2");
    EXPECT_EQ(gp.ReportPeriod, 0);
    EXPECT_EQ(gp.BasePath, "/opt/rollwerk");
    vb::setErrorHandler(previous);
}

TEST_F(ShellSettings, MissingBasePathBecomesTheYearFolderAndIsStored) {
    app::clsGlobalParam& gp = makeGlobalParam();
    app::ReadSettings();
    EXPECT_EQ(gp.BasePath, "C:\\OSB-QVN\\FY2004");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "BasePath"), "C:\\OSB-QVN\\FY2004");
    // The period is stored along with the folder here, unlike a read that finds a BasePath.
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "Period"), "1");
}

TEST_F(ShellSettings, FiscalYearPlaceholders) {
    struct Case {
        const char* text;
        vb::Variant year;
        const char* current;
        const char* previous;
        const char* priorPrior;
    };
    // Each function fills in its own placeholder and leaves the other two, and "$YEAR$" in
    // capitals is no placeholder. For 2004 the current year shows the last two digits of the next
    // one, "2004 - 05", and the earlier years are written in full, "2003 - 2004" and "2002 -
    // 2003". The year may be a whole number, a double or text; 2099 wraps to "00".
    const Case cases[] = {
        {"$year$, $pyear$, $ppyear$", vb::Variant::Long(2004), "2004 - 05, $pyear$, $ppyear$",
         "$year$, 2003 - 2004, $ppyear$", "$year$, $pyear$, 2002 - 2003"},
        {"$year$ and $year$ $YEAR$", vb::Variant(2004.0), "2004 - 05 and 2004 - 05 $YEAR$",
         "$year$ and $year$ $YEAR$", "$year$ and $year$ $YEAR$"},
        {"FY $year$", vb::Variant("2099"), "FY 2099 - 00", "FY $year$", "FY $year$"},
        {"$year$", vb::Variant::Integer(98), "98 - ", "$year$", "$year$"},
        {"none", vb::Variant::Long(2004), "none", "none", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::ReplaceFYTextCurrent(std::string(c.text), c.year), c.current);
        EXPECT_EQ(app::ReplaceFYTextPrevious(std::string(c.text), c.year), c.previous);
        EXPECT_EQ(app::ReplaceFYTextPriorPrior(std::string(c.text), c.year), c.priorPrior);
    }
    // The three in turn, as a page does for its captions.
    const vb::Variant year = vb::Variant::Long(2004);
    // Nesting works because the inner calls leave the placeholders that the outer ones look for.
    EXPECT_EQ(
        app::ReplaceFYTextPriorPrior(
            app::ReplaceFYTextPrevious(
                app::ReplaceFYTextCurrent(std::string("$year$, $pyear$, $ppyear$"), year), year),
            year),
        "2004 - 05, 2003 - 2004, 2002 - 2003");
}

TEST_F(ShellSettings, FiscalYearCaptionIsTheBuildsWhateverTheReportYear) {
    // A report year far from the caption's shows that the record is not consulted.
    makeGlobalParam().ReportYear = 2010;
    EXPECT_EQ(app::GetFiscalYearCaption(), "2004 - 05");
}

}  // namespace
}  // namespace shelltest
