// The event boundary: an error that a handler lets out is shown through the central handler, and
// the window goes on taking events.

#include <gtest/gtest.h>

#include <QTest>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <QTimer>
#include <stdexcept>

#include "ado/Connection.h"
#include "ado/MarkTable.h"
#include "ado/Recordset.h"
#include "ado/SaveMark.h"
#include "forms/Buttons.h"
#include "forms/ErrorDialog.h"
#include "forms/Form.h"
#include "forms/Presenter.h"
#include "forms/ScriptedPresenter.h"
#include "vb/Conversion.h"
#include "vb/ErrorHandler.h"

namespace {

struct Reported {
    long number;
    std::string description, module, procedure;
};

TEST(EventBoundary, AnErrorLeavingAHandlerIsShownAndTheProgramGoesOn) {
    std::vector<Reported> reported;
    vb::ScopedErrorHandler handler([&](const vb::Err& e, std::string_view module,
                                       std::string_view procedure) {
        reported.push_back({e.Number, e.Description, std::string(module), std::string(procedure)});
        return vb::ErrAction::Ignore;
    });
    forms::Form form;
    form.setName("frmQuestions");
    auto* ok = new forms::CommandButton(&form);
    ok->setName("cmdOK");
    ok->setCaption("OK");
    ok->Move(120, 120, 1215, 375);
    int clicks = 0;
    QObject::connect(ok, &forms::CommandButton::Click, [&] {
        if (++clicks == 1) throw vb::Err(-2147217887, "The field is too small to accept the data");
        if (clicks == 2) throw std::runtime_error("out of range");
    });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].number, -2147217887);
    EXPECT_EQ(reported[0].description, "The field is too small to accept the data");
    EXPECT_EQ(reported[0].module, "frmQuestions");
    EXPECT_EQ(reported[0].procedure, "cmdOK_MouseButtonRelease");

    QTest::mouseClick(ok, Qt::LeftButton);  // the button still takes clicks
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1].number, 51);
    EXPECT_EQ(reported[1].description, "out of range");

    // A queued call fails the same way.
    QTimer::singleShot(0, &form, [] { throw vb::Err(5, "Invalid procedure call"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.size() == 3; }));
    EXPECT_EQ(reported[2].number, 5);

    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(reported.size(), 3u);
}

}  // namespace

namespace {

QStringList* capturedLog = nullptr;

void captureLog(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (capturedLog && QByteArray(context.category) == "rollwerk.events") capturedLog->append(message);
}

// What reaches the boundary is logged with window, control, event, number and text, and the
// dialog offers Abort and Ignore: a Retry answered there goes on as Ignore, never again into the
// handler. A step's own error dialog still offers Retry.
TEST(EventBoundary, AnErrorIsLoggedAndItsDialogOffersNoRetry) {
    QStringList log;
    capturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(&captureLog);
    forms::ScriptedPresenter presenter;
    forms::PresenterScope scope(presenter);
    const vb::ErrorHandler before = forms::installErrorHandler();
    presenter.answerError(forms::vbIgnore).answerError(forms::vbRetry);

    forms::Form form;
    form.setName("frmAttCsBgCoe");
    auto* save = new forms::CommandButton(&form);
    save->setName("cmdRecalculate");
    save->Move(120, 120, 1215, 375);
    int clicks = 0;
    QObject::connect(save, &forms::CommandButton::Click, [&] {
        ++clicks;
        throw vb::Err(3021, "Either BOF or EOF is True");
    });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    qInstallMessageHandler(previous);
    capturedLog = nullptr;
    vb::setErrorHandler(before);

    EXPECT_EQ(clicks, 2);  // Retry ran nothing again
    ASSERT_EQ(presenter.calls().size(), 2u);
    for (const auto& call : presenter.calls()) EXPECT_FALSE(call.error.retryOffered);
    ASSERT_EQ(log.size(), 2);
    for (const char* part : {"frmAttCsBgCoe", "cmdRecalculate", "MouseButtonRelease", "3021",
                             "Either BOF or EOF is True"}) {
        EXPECT_TRUE(log[0].contains(QLatin1String(part))) << part << " in " << log[0].toStdString();
    }

    // An error of a procedure's step, shown afterwards, offers Retry again.
    forms::ScriptedPresenter steps;
    forms::PresenterScope stepScope(steps);
    steps.answerError(forms::vbIgnore);
    forms::showError(vb::Err(5, "Invalid procedure call"), "frmX", "cmdY_Click", {});
    ASSERT_EQ(steps.calls().size(), 1u);
    EXPECT_TRUE(steps.calls()[0].error.retryOffered);
}

}  // namespace

// What one event sets off is one of the clerk's saves, however many commits it makes; the next
// event's commits are the next save, named by the window the event went to.
TEST(EventBoundary, AnEventsCommitsAreOneSave) {
    const std::string folder = ::testing::TempDir() + "/rwforms-marks-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/marked.mdb";
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE T (K LONG);", nullptr, nullptr,
                     nullptr);
        ado::makeMarkTable(db);
        sqlite3_close(db);
    }
    auto conn = std::make_shared<ado::Connection>();
    conn->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
    ado::setWorkDescriber([](const void* source, std::string& lea, std::string& work) {
        const auto* widget = static_cast<const QObject*>(source);
        work = widget ? qobject_cast<const QWidget*>(widget)->window()->windowTitle().toStdString()
                      : "none";
        lea = "Larchmere Unified School District";
    });
    forms::Form form;
    form.setCaption("School District Attendance");
    auto* save = new forms::CommandButton(&form);
    save->setCaption("&Save");
    save->Move(120, 120, 1215, 375);
    QObject::connect(save, &forms::CommandButton::Click, [&] {
        for (int i = 0; i < 3; ++i) conn->Execute("INSERT INTO T (K) VALUES (1)");
    });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);

    auto mark = conn->Execute("SELECT COMMIT_NO, SAVE_NO, WORK FROM RW_SAVE_MARK");
    EXPECT_EQ(vb::CLng(mark->Fields().Item(0).Value()), 6);
    EXPECT_EQ(vb::CLng(mark->Fields().Item(1).Value()), 2);
    EXPECT_EQ(vb::CStr(mark->Fields().Item(2).Value()), "School District Attendance");
    ado::setWorkDescriber({});
    conn->Close();
    std::filesystem::remove_all(folder);
}
