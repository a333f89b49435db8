// A message that asks for a box leaves the focus on that box once it is answered, not on the
// button that was pressed: the dialogs and screens that ask for a choice before they go on.

#include <QApplication>
#include <QTest>

#include "NavFixture.h"
#include "app/batch/frmBatch.h"
#include "app/print/frmInfantFundingPrintChoice.h"
#include "app/screens/small_schools/frmBRL_SD_NSES_ADA_NewRec.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/DataCombo.h"
#include "support/Wait.h"

namespace navtest {
namespace {

class AskedForBoxFocusTest : public NavTest {
  protected:
    // Shows `form`, presses `button` from the keyboard and answers the message; the message must
    // be `message` and the focus must end on `box`.
    void pressExpectingFocus(forms::Form& form, QWidget* button, const char* message,
                             QWidget* box) {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        button->setFocus();
        presenter_.answerMsgBox(forms::vbOK);
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(presenter_.last().text.toStdString(), message);
        EXPECT_TRUE(rwtest::waitFor([&] { return QApplication::focusWidget() == box; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                            : QStringLiteral("no focus"))
                   .toStdString();
    }
};

TEST_F(AskedForBoxFocusTest, AChoiceAskedForTakesTheFocus) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        // The small-school kinds share one picker; its list is what each asks for.
        {"small school picker",
         [this] {
             for (int32_t form : {110, 111, 112}) {
                 SCOPED_TRACE(form);
                 app::clsGlobalParam& p = atLea(3, 3, 98765);
                 p.FormNo = form;
                 const char* message = form == 110   ? "Please select a continuation high school"
                                       : form == 111 ? "Please select an elementary school"
                                                     : "Please select a high school";
                 presenter_.answerModal([&, this](forms::Form& f) {
                     auto& d = dynamic_cast<app::frmBRL_SD_NSES_ADA_NewRec&>(f);
                     pressExpectingFocus(d, d.cmdAddNew, message, d.dcoSCHOOL);
                     d.cmdCancel_Click();
                 });
                 app::frmBRL_SD_NSES_ADA_NewRec::PickSchool(p);
             }
         }},
        // No report type chosen: the first of them.
        {"infant funding print choice",
         [this] {
             presenter_.answerModal([this](forms::Form& f) {
                 auto& d = dynamic_cast<app::frmInfantFundingPrintChoice&>(f);
                 pressExpectingFocus(d, d.cmdView, "Please select report type",
                                     d.optAllocationData);
                 d.cmdClose_Click();
             });
             app::ShowInfantFundingPrintChoice(app::ScreenReportArgs{}, nullptr);
         }},
        // Start and Delete without a calculation type.
        {"batch calculation",
         [this] {
             app::frmBatch w(atLea(5, 5, 98765), app::programBatchServices());
             w.Load();
             pressExpectingFocus(w, w.cmdStart, "Please select a Batch process type!", w.cboBatch);
             pressExpectingFocus(w, w.cmdDelete, " Please select a Batch process type!",
                                 w.cboBatch);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

}  // namespace
}  // namespace navtest
