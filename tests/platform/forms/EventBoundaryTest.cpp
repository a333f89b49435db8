// The event boundary: an error that a handler lets out is shown through the central handler, and
// the window goes on taking events.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "forms/Buttons.h"
#include "forms/Form.h"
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
