// A PDF written to a full disk (the preview's export, or the printout that stands in for a
// printer): the clerk is told the disk is full, once, and no empty or partial file is left.
// Without the right to mount a disk of the test's own (tests/support/FullDisk.h), it is skipped.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ReportTestUtil.h"
#include "support/FullDisk.h"
#include "support/TestPresenter.h"
#include "win/Printers.h"

using namespace rpttest;

namespace {

const char* kPage = R"({"name": "rptPage", "caption": "Page", "sections": [
    {"name": "Section1", "kind": "Detail", "height": 300, "controls": [
      {"type": "label", "name": "lblText", "caption": "Text", "width": 3000, "height": 240}]}]})";

TEST(FullDiskPdf, SaysTheDiskIsFullOnceAndLeavesNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).filePath("disk");
    rwtest::FullDisk disk(folder);
    if (!disk.full()) GTEST_SKIP() << "no right to mount a disk of the test's own";
    report::setPrintoutFolder(QDir(folder).filePath("Printouts"));

    struct Case {
        const char* name;
        std::function<void(TestReport&)> write;
        bool skipWithPrinter;  // the printout stands in only while no printer is installed
    };
    const QString exported = QDir(folder).filePath("out.pdf");
    const Case cases[] = {
        {"the preview's export", [&](TestReport& r) { EXPECT_FALSE(r.ExportPdf(exported)); },
         false},
        {"the printout in place of a printer",
         [](TestReport& r) {
             r.PrintReport(false);
             EXPECT_EQ(r.LastPrint().result, report::PrintOutcome::Result::Failed);
             EXPECT_EQ(r.LastPrint().reason, "the disk is full");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.skipWithPrinter && win::PrinterCount() > 0) continue;
        rwtest::TestPresenter presenter;
        presenter.answerMsgBox(forms::vbOK);
        TestReport r(kPage);
        c.write(r);
        ASSERT_EQ(presenter.calls().size(), 1u);
        EXPECT_TRUE(presenter.last().text.startsWith("The PDF could not be written: the disk is full ("))
            << presenter.last().text.toStdString();
        EXPECT_TRUE(disk.files().isEmpty()) << disk.files().join(", ").toStdString();
    }
    report::setPrintoutFolder(QString());
}

}  // namespace
