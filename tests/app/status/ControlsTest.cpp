// The page switcher and the record navigator on a small host window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "StatusFixture.h"
#include "app/status/ctlAdoNav.h"
#include "app/status/ctlTabCombo.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Form.h"
#include "forms/TabStrip.h"
#include "forms/TextBox.h"
#include "vb/Conversion.h"

using namespace app;

namespace rwtest {
namespace {

// A form with three pages named ctlP1 to ctlP3, each holding one text box that can take the focus,
// and a switcher whose clicks are counted. The children are created with the form as their
// ancestor, so the raw pointers are good only while the form lives. The callback captures this, so
// a Host must stay where it was built.
struct Host {
    Host() {
        for (int i = 1; i <= 3; ++i) {
            auto* page = new forms::UserControl(&form);
            page->setName(QString("ctlP%1").arg(i));
            auto* box = new forms::TextBox(page);
            box->setName("txtBox");
            pages.push_back(page);
        }
        tabs = new ctlTabCombo(&form);
        tabs->setParentForm(&form);
        tabs->TabClick = [this] { ++clicks; };
    }
    // The number of the one visible page, 0 when none or several are.
    int shown() const {
        // Counts from 1 like CurrentIndex, so the two compare directly. A second visible page
        // gives 0, which makes a page left showing after a switch fail the test.
        int found = 0;
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pages[i]->Visible()) {
                if (found) return 0;
                found = static_cast<int>(i) + 1;
            }
        }
        return found;
    }
    forms::Form form;
    std::vector<forms::UserControl*> pages;
    ctlTabCombo* tabs;
    int clicks = 0;
};

// Gathers reported errors as "procedure: description" and answers Ignore, so the code under test
// carries on. The list is declared before the handler and so outlives it. The tests create this
// ahead of the Host to cover its construction and destruction too.
struct Collect {
    std::vector<std::string> list;
    vb::ScopedErrorHandler handler{[this](const vb::Err& e, std::string_view, std::string_view p) {
        list.push_back(std::string(p) + ": " + e.Description);
        return vb::ErrAction::Ignore;
    }};
};

TEST(ctlTabCombo, PicksPagesInBothViews) {
    Collect errors;
    Host host;
    EXPECT_EQ(host.tabs->TabNumber(), 0);
    for (int i = 1; i <= 3; ++i)
        host.tabs->AddItem(QString("Page %1").arg(i), QString("ctlP%1").arg(i));
    host.form.show();
    host.form.activateWindow();
    // Qt reports a focus widget only for an active window, so the focus check further down depends
    // on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.form));
    // CurrentIndex already answers 1 before any pick, so currentPage, still 0, is what tells that
    // no page was chosen.
    EXPECT_EQ(host.tabs->CurrentIndex(), 1);  // nothing shown yet
    EXPECT_EQ(host.tabs->currentPage(), 0);
    EXPECT_EQ(host.clicks, 0);

    // The strip counts from 0 and CurrentIndex from 1: index 1 is page 2.
    host.tabs->tabCtl->setCurrentIndex(1);  // the user clicks the second tab
    EXPECT_EQ(host.shown(), 2);
    EXPECT_EQ(host.tabs->CurrentIndex(), 2);
    EXPECT_EQ(host.clicks, 1);
    EXPECT_TRUE(host.pages[1]->isAncestorOf(QApplication::focusWidget()));

    // From page 2 the two steps go to 3 and then round to 1, and each one raises TabClick: 1 + 2 =
    // 3 clicks.
    host.tabs->NextControl();
    host.tabs->NextControl();  // after the last, the first
    EXPECT_EQ(host.shown(), 1);
    EXPECT_EQ(host.tabs->TabNumber(), 1);
    EXPECT_EQ(host.clicks, 3);

    host.tabs->cmdCombo->click();  // to the list, which shows the current page
    EXPECT_EQ(host.tabs->View(), "Combo");
    EXPECT_TRUE(host.tabs->cboCtl->Visible());
    EXPECT_FALSE(host.tabs->tabCtl->Visible());
    EXPECT_TRUE(host.tabs->cmdTab->Visible());
    EXPECT_FALSE(host.tabs->cmdCombo->Visible());
    EXPECT_EQ(host.tabs->cbotext(), "Page 1");
    // Changing the view is not a page change, so the count stays at 3.
    EXPECT_EQ(host.clicks, 3);

    host.tabs->cboCtl->setListIndex(2);  // a pick in the list
    EXPECT_EQ(host.shown(), 3);
    EXPECT_EQ(host.clicks, 4);
    host.tabs->NextControl();  // on the last entry: the first
    EXPECT_EQ(host.tabs->cboCtl->ListIndex(), 0);
    EXPECT_EQ(host.tabs->CurrentIndex(), 1);
    // Moves the list to page 2 while the strip was last used on page 1, so the next checks show
    // that the page is carried over from the list.
    host.tabs->cboCtl->setListIndex(1);

    host.tabs->cmdTab->click();  // back to the strip, on the list's page
    EXPECT_EQ(host.tabs->View(), "Tab");
    EXPECT_EQ(host.tabs->TabNumber(), 2);
    EXPECT_EQ(host.tabs->CurrentIndex(), 2);

    host.tabs->EnableCtl(false);
    // Page 1 is not the current page here, so EnableCtl must reach beyond the page being shown.
    EXPECT_FALSE(host.pages[0]->Enabled());
    host.tabs->cboCTL_Disable();
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             host.tabs->tabCtl, host.tabs->cboCtl, host.tabs->cmdTab, host.tabs->cmdCombo})
        EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
    EXPECT_TRUE(errors.list.empty()) << errors.list.front();
}

TEST(ctlTabCombo, LayoutAndCapacity) {
    Collect errors;
    Host host;
    host.form.show();
    // The width is followed but the height is not: 1200 is asked for and 315 results. The strip
    // and the list come out 500 narrower than the 9000 given.
    host.tabs->Move(0, 0, 9000, 1200);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.tabs->Height(), 315);
    EXPECT_EQ(host.tabs->cboCtl->Left(), 50);
    EXPECT_EQ(host.tabs->cboCtl->Width(), 8500);
    EXPECT_EQ(host.tabs->tabCtl->Width(), 8500);
    EXPECT_EQ(host.tabs->cmdCombo->Left(), 8500);
    EXPECT_EQ(host.tabs->cmdCombo->Width(), 495);

    // The same page name may be added repeatedly; what is limited is the number of entries. 101
    // fit and the next one raises the error.
    for (int i = 0; i < 101; ++i) host.tabs->AddItem("p", "ctlP1");
    EXPECT_TRUE(errors.list.empty());
    host.tabs->AddItem("one too many", "ctlP2");
    ASSERT_EQ(errors.list.size(), 1u);
    EXPECT_EQ(errors.list[0], "arrayAdd: Subscript out of range");
    EXPECT_EQ(host.tabs->tabCtl->TabCount(), 102);  // the caption went in before the failure
}

// Each test starts with ten stored rows, IDs 1 to 10, and a navigator whose three callbacks are
// counted.
class Navigator : public StatusTest {
  protected:
    void SetUp() override {
        StatusTest::SetUp();
        exec("CREATE TABLE NavRows (ID LONG PRIMARY KEY, N DOUBLE, C CURRENCY)");
        for (int i = 1; i <= 10; ++i)
            exec("INSERT INTO NavRows VALUES (" + std::to_string(i) + ", 1, 2)");
        // The new row needs a key before it can be stored, and 100 cannot clash with IDs 1 to 10.
        // N and C stay Null so that a test can see what Update does with them.
        nav.OnAddNew = [this](const ado::RecordsetPtr& rs) {
            ++added;
            rs->setValue("ID", vb::Variant::Long(100));
        };
        nav.OnDeleteRecord = [this] { ++deleted; };
        nav.LastRecord = [this] { ++lasts; };
    }
    // The condition is appended as it stands, so it must begin with a space. The recordset comes
    // from the navigator and is handed back to it once open.
    void open(const std::string& where = "") {
        rs = nav.newRecordSet();
        rs->Open("select * from NavRows" + where + " order by ID", conn());
        nav.setRs(rs);
    }
    // One digit per button in the order first, previous, next, last, delete, with 1 for enabled.
    // "00110" means only next and last can be used.
    std::string buttons() const {
        std::string s;
        for (auto* b : {nav.cmdMoveFirst, nav.cmdMovePrevious, nav.cmdMoveNext, nav.cmdMoveLast,
                        nav.cmdDelete})
            s += b->Enabled() ? '1' : '0';
        return s;
    }
    std::string text() const { return nav.Text2->Text().toStdString(); }

    ctlAdoNav nav;
    ado::RecordsetPtr rs;
    TestPresenter presenter;
    int added = 0, deleted = 0, lasts = 0;
};

TEST_F(Navigator, PositionAndButtons) {
    open();
    EXPECT_EQ(text(), "1 of 10");
    EXPECT_EQ(buttons(), "00110");  // first row; Delete is not offered
    nav.cmdMoveLast->click();
    EXPECT_EQ(text(), "10 of 10");
    EXPECT_EQ(buttons(), "11000");
    EXPECT_EQ(lasts, 1);
    nav.setCanDelete(true);
    // The row is changed on the recordset itself, not through a button, and the navigator must
    // still follow. Row 7 has neighbours on both sides, so all four moves are offered.
    rs->setAbsolutePosition(7);
    EXPECT_EQ(buttons(), "11111");

    // An edit switches navigation off until Cancel, which goes back to row 7.
    rs->setValue("N", vb::Variant(99.0));
    EXPECT_TRUE(nav.Dirty());
    // Delete stays available during an edit; only the four moves are switched off.
    EXPECT_EQ(buttons(), "00001");
    nav.Cancel();
    EXPECT_EQ(rs->AbsolutePosition(), 7);
    EXPECT_EQ(vb::CDbl(rs->Value("N")), 1.0);
    EXPECT_EQ(buttons(), "11111");

    // A new row begun on row 7 reads 11 of 11; Cancel returns to row 7.
    nav.cmdAddNew->click();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(text(), "11 of 11");
    nav.Cancel();
    EXPECT_EQ(rs->AbsolutePosition(), 7);
    EXPECT_EQ(count("NavRows"), 10);

    // Delete on a new row drops it and deletes nothing stored.
    nav.cmdAddNew->click();
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled.
    presenter.answerMsgBox(forms::vbYes);
    nav.cmdDelete->click();
    // The delete callback runs even though the row was never stored.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(count("NavRows"), 10);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Update gives Null numbers 0 but leaves a Null currency Null.
TEST_F(Navigator, UpdateCommitsTheNewRow) {
    open();
    nav.cmdAddNew->click();
    nav.Update();
    EXPECT_FALSE(nav.Dirty());
    EXPECT_EQ(count("NavRows"), 11);
    EXPECT_EQ(vb::CDbl(value("select N from NavRows where ID = 100")), 0.0);
    EXPECT_TRUE(value("select C from NavRows where ID = 100").isNull());
}

TEST_F(Navigator, EmptyAndLastRow) {
    // Deleting is allowed from the start, so the disabled button below is due to the empty
    // recordset and not to the permission.
    nav.setCanDelete(true);
    open(" where ID > 10");
    EXPECT_EQ(text(), "0 of 0");
    EXPECT_EQ(buttons(), "00000");
    presenter.answerMsgBox(forms::vbOK);
    nav.cmdDelete_Click();  // the button is disabled; its action still says why
    EXPECT_EQ(presenter.messages(), (std::vector<std::string>{"No record(s) to delete"}));

    open(" where ID = 4");
    EXPECT_EQ(text(), "1 of 1");
    // A single row is both first and last, so no move is possible, yet it can be deleted.
    EXPECT_EQ(buttons(), "00001");
    presenter.answerMsgBox(forms::vbYes);
    nav.cmdDelete->click();
    EXPECT_EQ(count("NavRows"), 9);
    // Nine rows remain in the table, but the recordset held only ID 4 and is now empty.
    EXPECT_EQ(buttons(), "00000");
    // Only the second attempt counts: the one on the empty recordset ended with its message and
    // did not run the callback.
    EXPECT_EQ(deleted, 1);
}

}  // namespace
}  // namespace rwtest
