// The status window's log on a full disk: saved as a text file, or printed as a PDF in place of
// a printer. Each is refused with the reason in words and leaves no empty file. Without the right
// to mount a disk of the test's own (tests/support/FullFolder.h), it is skipped.

#include "PrintFixture.h"
#include "app/shell/frmStatus.h"
#include "forms/Buttons.h"
#include "support/FullFolder.h"

namespace printtest {
namespace {

using StatusWindowFullDisk = PrintTest;

TEST_F(StatusWindowFullDisk, ItsSaveAndItsPrintoutSayTheDiskIsFullAndLeaveNoFile) {
    const QString folder = temp.filePath("disk");
    rwtest::FullFolder disk(folder.toStdString());
    if (!disk.ready()) GTEST_SKIP() << disk.why;
    QDir().mkpath(QDir(folder).filePath("Printouts"));
    disk.fill();
    report::setPrintoutFolder(QDir(folder).filePath("Printouts"));
    struct Case {
        const char* name;
        std::function<void(app::frmStatus&)> press;
        std::function<void()> answer;
        QString text;    // the box's words
        QString detail;  // its detail
    };
    const QString file = QDir(folder).filePath("status.txt");
    const Case cases[] = {
        {"Save", [](app::frmStatus& s) { s.cmdSave->click(); },
         [&] {
             presenter.answerFile(file);
             presenter.answerMsgBox(forms::vbCancel);
         },
         "Unable to write to file. It may be in use or write protected. Try again",
         "The file could not be written: the disk is full"},
        {"Print", [](app::frmStatus& s) { s.cmdPrint->click(); },
         [&] { presenter.answerMsgBox(forms::vbOK); },
         "The PDF could not be written: the disk is full (" +
             QDir::toNativeSeparators(QDir(folder).filePath("Printouts/Status-")),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.clear();
        presenter.answerModal([&](forms::Form& f) {
            c.press(dynamic_cast<app::frmStatus&>(f));
            f.Unload();
        });
        c.answer();
        app::TransferStatus("Reports Printing..\r\nPrint Operation Completed.");
        const std::vector<rwtest::TestPresenter::Call> boxes =
            presenter.of(rwtest::TestPresenter::Kind::MsgBox);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.startsWith(c.text)) << boxes[0].text.toStdString();
        EXPECT_EQ(boxes[0].detail, c.detail);
        QStringList left;
        for (const QString& sub : {QString("."), QString("Printouts")})
            for (const QString& f : QDir(QDir(folder).filePath(sub)).entryList(QDir::Files))
                if (f != "filler") left << sub + "/" + f;
        EXPECT_EQ(left, QStringList());
    }
}

}  // namespace
}  // namespace printtest
