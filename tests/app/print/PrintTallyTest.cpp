// The last lines of a print run, from what its jobs came to: the printers in the order their
// first reports printed, the folder of the last report saved as a file, the printer found gone,
// and how many reports did not print.
#include <gtest/gtest.h>

#include "app/print/PrintState.h"

namespace {

using Result = report::PrintOutcome::Result;

report::PrintOutcome job(Result result, const char* printer, int id, const char* file = "",
                         const char* gone = "") {
    report::PrintOutcome o;
    o.result = result;
    o.printer = QString::fromLatin1(printer);
    o.job = id;
    o.file = QString::fromLatin1(file);
    o.chosenGone = QString::fromLatin1(gone);
    return o;
}

TEST(PrintTally, TheRunsLastLinesCountEveryJobInItsPlace) {
    app::PrintTally tally;
    tally.add(job(Result::Printed, "Office2", 11));
    tally.add(job(Result::Saved, "", 0, "/srv/first/a.pdf"));
    tally.add(job(Result::Printed, "Annex", 12, "", "Old Laser"));
    tally.add(job(Result::Sent, "Office2", 13));  // never followed: it did not print
    tally.add(job(Result::Cancelled, "Annex", 15));
    tally.add(job(Result::Printed, "Office2", 14));
    tally.add(job(Result::Failed, "Annex", 0, "", "Older Laser"));
    tally.add(job(Result::Saved, "", 0, "/srv/later/b.pdf"));
    tally.notPrinted = 1;

    report::PrintOutcome gone;
    gone.chosenGone = QStringLiteral("Older Laser");
    EXPECT_EQ(tally.closing(),
              "3 report(s) printed on \"Office2\", \"Annex\".\r\n"
              "2 report(s) saved as PDF files in /srv/later.\r\n" +
                  report::chosenGoneText(gone).toStdString() +
                  "; the reports went to the default printer.\r\n"
                  " Print Operation Ended: 3 report(s) not printed.");
    // The wait for the run's jobs counts the jobs the print system took.
    EXPECT_EQ(tally.sent, 4);
    EXPECT_EQ(tally.sentPrinted, 3);
}

}  // namespace
