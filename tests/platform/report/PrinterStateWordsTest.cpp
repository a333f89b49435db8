// A printer's state as the clerk reads it: the print system's state reasons (IPP keywords, with a
// severity after them) said in words, each once, what it only warns of said as a warning, and the
// reason its administrator or the printer gave, as given; never a keyword of the print system.

#include <gtest/gtest.h>

#include "report/PrintSystem.h"

namespace {

TEST(PrinterStateWords, AreTheClerksWordsNeverThePrintSystemsKeywords) {
    struct Case {
        const char* reasons;  // printer-state-reasons, as the scheduler joins them
        const char* message;  // printer-state-message
        const char* said;
    };
    const Case cases[] = {
        {"paused", "", "paused"},
        {"paused", "Paper jam", "paused; the reason given: Paper jam"},
        // The scheduler's own message for a stop with no reason given names the stop again.
        {"paused", "Paused", "paused"},
        // A warning is not what the printer is: it is said as one, after what it is.
        {"media-empty-warning,paused", "", "paused; a warning: out of paper"},
        {"toner-low-warning,media-low-warning", "Tray 2",
         "warnings: low on toner and low on "
         "paper; the reason given: Tray 2"},
        {"media-jam-error,media-jam-warning", "", "jammed"},
        {"toner-low-report,cover-open-error,offline-report", "",
         "low on toner, with a cover open and offline"},
        {"media-needed-error", "Load Letter paper in tray 1",
         "waiting for paper to be loaded; the reason given: Load Letter paper in tray 1"},
        // Reasons the program has no words of its own for: their keyword's words.
        {"fuser-over-temp-error", "", "fuser over temp"},
        {"com.example.tray-3-empty-warning", "", "a warning: tray 3 empty"},
        // Nothing said, or nothing to say.
        {"none", "", ""},
        {"other", "", ""},
        {"", "  Out for repair ", "the reason given: Out for repair"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reasons);
        report::printsystem::PrinterState state;
        state.found = true;
        state.stopped = true;
        state.reasons = QString::fromLatin1(c.reasons);
        state.message = QString::fromLatin1(c.message);
        EXPECT_EQ(report::printsystem::stateInWords(state).toStdString(), c.said);
    }
}

}  // namespace
