// A PDF written to a full disk (the preview's export, or the printout that stands in for a
// printer): the clerk is told the disk is full, once, and no empty or partial file is left.
// Without the right to mount a disk of the test's own (tests/support/FullFolder.h), it is
// skipped.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ReportTestUtil.h"
#include "support/FullFolder.h"
#include "support/TestPresenter.h"
#include "win/Printers.h"

using namespace rpttest;

namespace {

// The files on the disk besides the filler, in the folder and in Printouts/.
QStringList filesBesidesTheFiller(const QString& folder) {
    QStringList out;
    for (const QString& sub : {QString("."), QString("Printouts")})
        for (const QString& f : QDir(QDir(folder).filePath(sub)).entryList(QDir::Files))
            if (f != "filler") out << sub + "/" + f;
    return out;
}

const char* kPage = R"({"name": "rptPage", "caption": "Page", "sections": [
    {"name": "Section1", "kind": "Detail", "height": 300, "controls": [
      {"type": "label", "name": "lblText", "caption": "Text", "width": 3000, "height": 240}]}]})";

TEST(FullDiskPdf, SaysTheDiskIsFullOnceAndLeavesNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).filePath("disk");
    rwtest::FullFolder disk(folder.toStdString());
    if (!disk.ready()) GTEST_SKIP() << disk.why;
    // A folder for printouts, made while there is room.
    QDir().mkpath(QDir(folder).filePath("Printouts"));
    disk.fill();
    report::setPrintoutFolder(QDir(folder).filePath("Printouts"));

    struct Case {
        const char* name;
        std::function<void(TestReport&)> write;
    };
    const QString exported = QDir(folder).filePath("out.pdf");
    const Case cases[] = {
        {"the preview's export", [&](TestReport& r) { EXPECT_FALSE(r.ExportPdf(exported)); }},
        {"the printout in place of a printer",
         [](TestReport& r) {
             r.PrintReport(false);
             EXPECT_EQ(r.LastPrint().result, report::PrintOutcome::Result::Failed);
             EXPECT_EQ(r.LastPrint().reason, "the disk is full");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rwtest::TestPresenter presenter;
        presenter.answerMsgBox(forms::vbOK);
        TestReport r(kPage);
        c.write(r);
        ASSERT_EQ(presenter.calls().size(), 1u);
        EXPECT_TRUE(presenter.last().text.startsWith("The PDF could not be written: the disk is full ("))
            << presenter.last().text.toStdString();
        EXPECT_EQ(filesBesidesTheFiller(folder), QStringList());
    }
    report::setPrintoutFolder(QString());
}

}  // namespace
