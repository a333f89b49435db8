/*
 * Checks the orientation, current printer name and setup handler that the process holds for its
 * print jobs. This state outlives a test, so both tests put back what they changed, and the first
 * needs to find portrait on entry.
 */
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>

#include "win/Printers.h"

namespace {

TEST(WinPrinters, OrientationBelongsToThisProcessOnly) {
    EXPECT_EQ(win::PrinterOrientation(), win::vbPRORPortrait);
    EXPECT_TRUE(win::SetPrinterOrientation(win::vbPRORLandscape));
    // Values outside the two constants are refused and leave the earlier landscape in force.
    EXPECT_FALSE(win::SetPrinterOrientation(3));
    EXPECT_FALSE(win::SetPrinterOrientation(0));
    EXPECT_EQ(win::PrinterOrientation(), win::vbPRORLandscape);

    // The print job takes it; another process still starts in portrait.
    QPrinter job(QPrinter::ScreenResolution);
    job.setOutputFormat(QPrinter::PdfFormat);
    win::ConfigurePrinter(job);
    EXPECT_EQ(job.pageLayout().orientation(), QPageLayout::Landscape);
    QProcess other;
    other.start(WIN_TEST_HELPER, {"orientation"});
    ASSERT_TRUE(other.waitForFinished(15000));
    EXPECT_EQ(other.readAllStandardOutput().trimmed(), "1");

    // An already configured job follows a later change only once ConfigurePrinter runs on it
    // again.
    EXPECT_TRUE(win::SetPrinterOrientation(win::vbPRORPortrait));
    win::ConfigurePrinter(job);
    EXPECT_EQ(job.pageLayout().orientation(), QPageLayout::Portrait);
}

TEST(WinPrinters, CurrentPrinterAndSetupDialog) {
    const QString systemDefault = win::CurrentPrinterName();
    EXPECT_EQ(win::PrinterCount(), win::PrinterNames().size());
    // A machine without printers may give an empty name.
    EXPECT_TRUE(systemDefault.isEmpty() || win::PrinterNames().contains(systemDefault));

    int shown = 0;
    // The handler holds a reference to the local count, so it must be removed before this test
    // returns.
    win::SetPrinterSetupHandler([&](QWidget*) {
        ++shown;
        win::SetCurrentPrinterName("Office");
    });
    win::ShowPrinterSetup();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(win::CurrentPrinterName(), "Office");

    // Without a handler a test run shows no dialog and changes nothing.
    win::SetPrinterSetupHandler(nullptr);
    win::ShowPrinterSetup();
    EXPECT_EQ(win::CurrentPrinterName(), "Office");
    win::SetCurrentPrinterName(systemDefault);
}

}  // namespace
