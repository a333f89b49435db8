// The contact window: a new contact from the logon window (its input rules and what it stores),
// and the logged-on contact's own details from the main window (with the rename of the export
// files' contact).

#include <QTest>

#include "WindowsFixture.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/frmLogon.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmNewUser.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/DataCombo.h"
#include "forms/Label.h"
#include "forms/MaskedBox.h"
#include "forms/StatusBar.h"
#include "support/Wait.h"
#include "vb/Conversion.h"

namespace shelltest {
namespace {

using app::appState;
using app::frmNewUser;
using app::globalParam;

// Tests that start from a hidden logon window and a contact window opened from it. They fill in
// the controls, save or cancel, and then read the CONTACTS table through text() to see what was
// really stored.
class ContactWindowTest : public WindowsTest {
  protected:
    // The contact window as New User opens it from the logon window.
    frmNewUser& openNewUser() {
        app::frmLogon* logon = openLogon();
        logon->cmdNewUser->click();
        EXPECT_FALSE(logon->isVisible());
        // The window is one shared object, so what an earlier opening left in it could show up in
        // the next one.
        frmNewUser& w = frmNewUser::Shared();
        EXPECT_TRUE(w.isVisible());
        return w;
    }
    // The queries join several columns with '/' into one value, so a single comparison checks a
    // whole row.
    std::string text(const std::string& sql) { return vb::CStr(value(sql)); }
};

// One attempt to save a new contact. An empty group, county, district or school leaves that box
// untouched, while name, phone and fax are written even when empty.
struct Entry {
    const char* name;
    const char* group;     // "" for none
    const char* county;    // "" for none
    const char* district;  // "" for none
    const char* school;    // "" for none
    const char* phone;     // as the box shows it
    const char* fax;
    const char* message;  // "" when the contact is stored
};

// Complete without an extension: the four places after the x may stay open, and just the ten
// digits are stored.
constexpr const char* kPhone = "(916) 555-0199 x ____";
constexpr const char* kCounty = "Larchmere County";
constexpr const char* kDistrict = "Larchmere Unified School District";

// Each refused entry breaks one rule, and the boxes before it are in order, so the message also
// shows which check comes first. In the third entry, for example, county and district are missing
// too, yet the group is asked for. Other tests use entries 1 and 11 by index, so a row added
// before them shifts what those tests use.
const Entry kEntries[] = {
    {"   ", "School District", kCounty, kDistrict, "", kPhone, "", "Contact Name cannot be blank"},
    {" 1st Reader ", "School District", kCounty, kDistrict, "", kPhone, "",
     "The first letter in the Contact Name field must be a character"},
    {"Alex Moreno", "", "", "", "", kPhone, "", "User Group cannot be blank "},
    {"Alex Moreno", "School District", "", "", "", kPhone, "", "County name cannot be blank "},
    {"Alex Moreno", "School District", kCounty, "", "", kPhone, "",
     "District name cannot be blank "},
    {"Alex Moreno", "Charter School", kCounty, kDistrict, "", kPhone, "",
     "School name cannot be blank "},
    {"Alex Moreno", "School District", kCounty, kDistrict, "", "", "",
     "Phone field cannot be blank "},
    {"Alex Moreno", "School District", kCounty, kDistrict, "", "(916) 555-____ x ____", "",
     "Incomplete phone number"},
    {"Alex Moreno", "School District", kCounty, kDistrict, "", kPhone, "(916) 55_-____",
     "Incomplete FAX number"},
    // Characters that typing cannot bring in.
    {"Alex O'Moreno", "School District", kCounty, kDistrict, "", kPhone, "", "Invalid data entry"},
    {"dana WHITFIELD", "School District", kCounty, kDistrict, "", kPhone, "",
     "Contact name already used. Please enter a different name."},
    {"Alex Moreno", "School District", kCounty, kDistrict, "", kPhone, "", ""},
    {"Jo Charter", "Charter School", kCounty, kDistrict, "Sycamore Ridge Charter Academy",
     "(916) 555-0123 x 45__", "(916) 555-0124", ""},
};

// The order of the boxes matters. Choosing a group empties the county and the district and opens
// the county list, and each further choice opens the next list; a county set before the group
// would be lost.
void fill(frmNewUser& w, const Entry& e) {
    w.txtContact->setText(e.name);
    if (*e.group) w.cboUserGroup->setText(e.group);
    if (*e.county) w.cboCounty->setText(e.county);
    if (*e.district) w.cboSDistId->setText(e.district);
    if (*e.school) w.cboSchool->setText(e.school);
    w.txtPhone->setText(e.phone);
    w.txtFax->setText(e.fax);
    w.txtEmail->setText("someone@example.org");
}

// The name and the address typed longer than their columns (CONTACTS.CONTACT 50, EMAIL 100):
// each box keeps what its column holds and beeps for the rest.
void typeBeyondTheColumns(frmNewUser& w, rwtest::TestPresenter& presenter) {
    struct Case {
        forms::MaskedBox* box;
        std::string typed;
        int columnSize;
    };
    // The name is 61 characters long, of which "Alex " and 45 letters m fit. The address is 123
    // characters long, so the first 100 are all the letter a and its domain is cut off.
    const Case cases[] = {
        {w.txtContact, "Alex " + std::string(56, 'm'), 50},
        {w.txtEmail, std::string(111, 'a') + "@example.org", 100},
    };
    for (const Case& c : cases) {
        // The box is emptied and the caret put at the start, because typed keys go in at the caret
        // and old text would use up part of the room.
        c.box->setText({});
        c.box->SetFocus();
        c.box->setSelStart(0);
        // The presenter's count runs on over the whole test, so just the growth during this typing
        // counts.
        const int beeps = presenter.beeps();
        QTest::keyClicks(c.box, QString::fromStdString(c.typed));
        EXPECT_EQ(c.box->Text().toStdString(), c.typed.substr(0, c.columnSize))
            << c.box->Name().toStdString();
        EXPECT_GT(presenter.beeps(), beeps) << c.box->Name().toStdString();
    }
}

TEST_F(ContactWindowTest, NewUserInputRules) {
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(std::string(e.name) + " / " + e.message);
        // The message count below is absolute, so the calls of the entry before must go first.
        presenter_.clear();
        frmNewUser& w = openNewUser();
        EXPECT_EQ(w.Caption(), "New User");
        EXPECT_EQ(w.cboUserGroup->ListCount(), 2);
        fill(w, e);
        // Counted before the save, so that a refused contact can be shown to have added no row.
        const long before = vb::CLng(value("SELECT COUNT(*) FROM CONTACTS"));
        // Queued before the click, because the message box waits for its answer inside the save.
        if (*e.message) presenter_.answerMsgBox(forms::vbOK);
        w.cmdSave->click();
        if (*e.message) {
            ASSERT_EQ(presenter_.calls().size(), 1u);
            EXPECT_EQ(presenter_.last().text, e.message);
            EXPECT_EQ(presenter_.last().title, "Rollwerk");
            EXPECT_EQ(vb::CLng(value("SELECT COUNT(*) FROM CONTACTS")), before);
            EXPECT_TRUE(w.isVisible());
            // A refused save leaves the window open. Cancel closes it and brings the logon window
            // back, so that the next entry starts like the first.
            w.cmdCancel->click();
        } else {
            EXPECT_TRUE(presenter_.calls().empty());
            EXPECT_FALSE(w.isVisible());
            // Back at the logon window, with the new contact chosen.
            app::frmLogon* logon = shownLogon();
            ASSERT_NE(logon, nullptr);
            // The name of the stored contact is handed to the logon window, which selects it.
            EXPECT_EQ(logon->dcmUser->Text(), e.name);
        }
        closeLogons();
    }
    // Read once after all entries. Group 3, county 98, district 98765, no school (0), the phone as
    // bare digits, an empty fax and the fiscal year 2004.
    EXPECT_EQ(text("SELECT USER_GROUP & '/' & COUNTY_ID & '/' & SCHOOL_DISTRICT_ID & '/' & "
                   "SCHOOL_ID & '/' & PHONE & '/' & FAX & '/' & FISCAL_YEAR FROM CONTACTS "
                   "WHERE CONTACT = 'Alex Moreno'"),
              "3/98/98765/0/9165550199//2004");
    // The extension follows the number directly: "(916) 555-0123 x 45__" becomes 916555012345,
    // with the open places dropped.
    EXPECT_EQ(text("SELECT USER_GROUP & '/' & SCHOOL_ID & '/' & PHONE & '/' & FAX FROM CONTACTS "
                   "WHERE CONTACT = 'Jo Charter'"),
              "4/9801001/916555012345/9165550124");
}

TEST_F(ContactWindowTest, NewUserTakesNoMoreThanTheColumnsHold) {
    frmNewUser& w = openNewUser();
    // Entry 11 is a complete, valid contact; its name and address are then replaced by the
    // overlong ones, so length is the one thing tested.
    fill(w, kEntries[11]);
    typeBeyondTheColumns(w, presenter_);
    w.cmdSave->click();
    EXPECT_FALSE(w.isVisible());
    // The stored name begins with "Alex m" but is otherwise a run of one letter, so the row is
    // found by its beginning. The full column sizes show that the save cut nothing further.
    EXPECT_EQ(text("SELECT LEN(CONTACT) & '/' & LEN(EMAIL) FROM CONTACTS WHERE CONTACT LIKE "
                   "'Alex m%'"),
              "50/100");
    closeLogons();
}

// Digits typed after a click at the phone box's right end go into its first open place, as
// after Tab.
TEST_F(ContactWindowTest, APhoneTypedAfterAClickAtTheRightEndFillsTheMask) {
    frmNewUser& w = openNewUser();
    // The click has to give the box the focus as it would for a user, which needs an active
    // window.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Three pixels from the right edge, past the open places of the mask. Without a correction the
    // caret would stay there and the digits would have no place to go.
    QTest::mouseClick(w.txtPhone, Qt::LeftButton, {},
                      QPoint(w.txtPhone->width() - 3, w.txtPhone->height() / 2));
    QTest::keyClicks(w.txtPhone, "9165550199");
    EXPECT_EQ(w.txtPhone->Text().toStdString(), "(916) 555-0199 x ____");
    w.cmdCancel->click();
    closeLogons();
}

TEST_F(ContactWindowTest, FirstLetterRuleLeavesTheTrimmedNameSelected) {
    // Uses " 1st Reader ", which has a blank at each end. The box must show it trimmed, and the 10
    // selected characters are the whole trimmed name, ready to be typed over.
    frmNewUser& w = openNewUser();
    fill(w, kEntries[1]);
    presenter_.answerMsgBox(forms::vbOK);
    w.cmdSave->click();
    EXPECT_EQ(presenter_.last().buttons, forms::vbCritical);
    EXPECT_EQ(w.txtContact->Text(), "1st Reader");
    EXPECT_EQ(w.txtContact->SelLength(), 10);
}

// Follows the chain of group, county, district and school. Each list opens when the one above it
// has a choice, except that the school list also depends on the group.
TEST_F(ContactWindowTest, LookUpsOpenOneAfterTheOther) {
    frmNewUser& w = openNewUser();
    EXPECT_FALSE(w.cboCounty->Enabled());
    w.cboUserGroup->setText("School District");
    EXPECT_TRUE(w.cboCounty->Enabled());
    EXPECT_EQ(w.cboCounty->ListCount(), 2);  // the two county offices of the year
    w.cboCounty->setText(kCounty);
    EXPECT_TRUE(w.cboSDistId->Enabled());
    EXPECT_EQ(w.cboSDistId->ListCount(), 4);
    w.cboSDistId->setText(kDistrict);
    EXPECT_EQ(w.cboSchool->ListCount(), 1);  // listed, but a district contact has no school
    EXPECT_FALSE(w.cboSchool->Enabled());
    // Another group empties everything below it.
    w.cboUserGroup->setText("Charter School");
    // The old county and district must not survive a change of group, or a contact could be saved
    // with a scope chosen for the other group.
    EXPECT_EQ(w.cboCounty->Text(), "");
    EXPECT_EQ(w.cboSDistId->Text(), "");
    EXPECT_FALSE(w.cboSDistId->Enabled());
    w.cboCounty->setText(kCounty);
    w.cboSDistId->setText(kDistrict);
    // The same county and district as before now open the school list, because the group is
    // Charter School.
    EXPECT_TRUE(w.cboSchool->Enabled());
}

TEST_F(ContactWindowTest, TheNameBoxTakesOnlyLettersDigitsAndBlanks) {
    frmNewUser& w = openNewUser();
    // The apostrophe, the hyphen and the underscore are dropped one by one while the rest goes in.
    // Text set by code does not pass this filter, which is why the save has its own "Invalid data
    // entry" check.
    QTest::keyClicks(w.txtContact, "O'Ne-il 2_x");
    EXPECT_EQ(w.txtContact->Text(), "ONeil 2x");
}

TEST_F(ContactWindowTest, ClosingWithoutSavingBringsBackTheLogon) {
    frmNewUser& w = openNewUser();
    w.cmdCancel->click();
    app::frmLogon* logon = shownLogon();
    ASSERT_NE(logon, nullptr);
    // The list shows no name, since no contact was stored that could be chosen.
    EXPECT_EQ(logon->dcmUser->Text(), "");
}

// The window opens at its first box, Contact Name, as its tab order begins, whatever box had the
// focus when it last closed (it is one window, shown again): a name typed at once goes there.
TEST_F(ContactWindowTest, NewUserOpensAtTheContactName) {
    frmNewUser* w = &openNewUser();
    // The text names how this pass closes the window, so each pass checks the focus left by the
    // one before. The first pass tests a first opening, the second the opening after Cancel, and
    // the last, with an empty text, the opening after a save.
    for (const char* closing : {"Cancel from E-Mail", "a save from E-Mail", ""}) {
        SCOPED_TRACE(closing);
        // The focus may arrive only after events have been handled, so the test waits for it and
        // does not look just once.
        ASSERT_TRUE(rwtest::waitFor([&] { return QApplication::focusWidget() == w->txtContact; }))
            << "the focus is in "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("no box"));
        QTest::keyClicks(QApplication::focusWidget(), "Alex Moreno");
        EXPECT_EQ(w->txtContact->Text(), "Alex Moreno");
        EXPECT_EQ(w->txtEmail->Text(), "");
        if (!*closing) break;
        fill(*w, {"Alex Moreno", "School District", kCounty, kDistrict, "", kPhone, "", ""});
        // Closes the window with the focus away from its first box; otherwise the next opening
        // could pass just because the focus had stayed there.
        w->txtEmail->SetFocus();
        ASSERT_EQ(QApplication::focusWidget(), w->txtEmail);
        // The label also works as the switch: a text containing "save" clicks Save, any other
        // Cancel.
        if (std::string(closing).find("save") != std::string::npos) {
            w->cmdSave->click();
            exec("DELETE FROM CONTACTS WHERE CONTACT = 'Alex Moreno'");
        } else {
            w->cmdCancel->click();
        }
        app::frmLogon* logon = shownLogon();
        ASSERT_NE(logon, nullptr);
        logon->cmdNewUser->click();
        w = &frmNewUser::Shared();
        ASSERT_TRUE(w->isVisible());
    }
}

// Starts each test with Dana Whitfield logged on and three export rows: two under that name and
// one under another. A rename must change both of the former and leave the latter alone.
class EditContactTest : public ContactWindowTest {
  protected:
    void SetUp() override {
        ContactWindowTest::SetUp();
        for (const char* contact : {"Dana Whitfield", "Dana Whitfield", "Someone Else"}) {
            exec(std::string("INSERT INTO EXPORT_FILE_INFO (form_group_name, CONTACT) VALUES "
                             "('ATT', '") +
                 contact + "')");
        }
        logOnAs("Dana Whitfield");
    }
    // Opens User Information and runs `edit` in it.
    void edit(const std::function<void(frmNewUser&)>& action) {
        // The menu command returns when the window has closed, so the action is queued first and
        // has to close the window itself. The cast to a reference throws if some other form comes
        // up.
        presenter_.answerModal([&](forms::Form& form) { action(dynamic_cast<frmNewUser&>(form)); });
        app::frmMain::Instance().mnuTools_UserInfo_Click();
    }
    // The export rows that carry exactly this name, letter case included.
    long exported(const std::string& contact) {
        ado::RecordsetPtr rs =
            app::adoUtils().Conn()->Execute("SELECT CONTACT FROM EXPORT_FILE_INFO");
        long n = 0;
        // The names are compared here and not in a WHERE clause, so letter case counts whatever
        // the database's own comparison does. Each comparison gives 0 or 1, which is added to the
        // count.
        for (; !rs->IsEOF(); rs->MoveNext()) n += vb::CStr(rs->Value("CONTACT")) == contact;
        return n;
    }
};

TEST_F(EditContactTest, ShowsTheLoggedOnContact) {
    edit([](frmNewUser& w) {
        EXPECT_EQ(w.Caption(), "User Information");
        EXPECT_EQ(w.txtContact->Text(), "Dana Whitfield");
        EXPECT_EQ(w.cboUserGroup->Text(), "School District");
        EXPECT_FALSE(w.cboUserGroup->Enabled());
        // isVisibleTo asks whether the box was hidden on purpose, apart from whether the window
        // itself is on screen. The county and district stand in Combo1 and Combo2 instead of the
        // lists.
        EXPECT_FALSE(w.cboCounty->isVisibleTo(&w));
        EXPECT_EQ(w.Combo1->Text(), "Larchmere County");
        EXPECT_EQ(w.Combo2->Text(), "Larchmere Unified School District");
        // The window gives the number as bare digits, as it is stored, without the brackets and
        // dashes of the mask.
        EXPECT_EQ(w.phoneText(), "9165550142");
        EXPECT_EQ(w.faxText(), "9165550143");
        w.cmdCancel->click();
    });
    EXPECT_EQ(globalParam().UserPhone, "9165550142");
}

TEST_F(EditContactTest, UserInformationTakesNoMoreThanTheColumnsHold) {
    edit([&](frmNewUser& w) {
        typeBeyondTheColumns(w, presenter_);
        w.cmdSave->click();
        EXPECT_FALSE(w.isVisible());
    });
    // Row 1 is the logged-on contact, found by its id because the name has just been replaced.
    EXPECT_EQ(text("SELECT LEN(CONTACT) & '/' & LEN(EMAIL) FROM CONTACTS WHERE id = 1"),
              "50/100");
}

TEST_F(EditContactTest, RenameReachesTheExportFiles) {
    edit([](frmNewUser& w) {
        // The blank at the end must be trimmed before the name is stored, and before it goes to
        // the export rows.
        w.txtContact->setText("Dana Ross ");
        w.txtPhone->setText("(916) 555-0777 x ____");
        w.cmdSave->click();
        EXPECT_FALSE(w.isVisible());
    });
    // The fax was not touched in the window and must come back unchanged from the save.
    EXPECT_EQ(text("SELECT CONTACT & '/' & PHONE & '/' & FAX FROM CONTACTS WHERE id = 1"),
              "Dana Ross/9165550777/9165550143");
    EXPECT_EQ(exported("Dana Ross"), 2);
    EXPECT_EQ(exported("Someone Else"), 1);
    // The program-wide record and the status bar must follow the rename as well; otherwise the
    // session would go on under a name that no longer exists.
    EXPECT_EQ(globalParam().Username, "Dana Ross");
    EXPECT_EQ(app::frmMain::Instance().StBarMain->PanelText(2), "Dana Ross");

    // The same name in other letter case is no other contact's name.
    edit([](frmNewUser& w) {
        w.txtContact->setText("DANA ROSS");
        w.cmdSave->click();
    });
    // Changing just the letter case is a real rename too: both export rows must carry the new
    // spelling, which the exact comparison in exported() can tell from the old one.
    EXPECT_EQ(exported("DANA ROSS"), 2);
    EXPECT_TRUE(presenter_.pending() == 0);
}

TEST_F(EditContactTest, AnotherContactsNameIsRefused) {
    edit([&](frmNewUser& w) {
        // Written in small letters to show that the check for a used name ignores letter case.
        w.txtContact->setText("robin ostrander");
        presenter_.answerMsgBox(forms::vbOK);
        w.cmdSave->click();
        EXPECT_TRUE(w.isVisible());
        // The refused save keeps the window open, so it must be cancelled for the modal call to
        // end.
        w.cmdCancel->click();
    });
    // Call 0 is the contact window itself and call 1 the message inside it.
    EXPECT_EQ(presenter_.calls()[1].text,
              "Contact name already used. Please enter a different name.");
    EXPECT_EQ(text("SELECT CONTACT FROM CONTACTS WHERE id = 1"), "Dana Whitfield");
    EXPECT_EQ(exported("Dana Whitfield"), 2);
}

TEST_F(EditContactTest, AMissingContactRowWritesNothing) {
    // No contact has this id, so the window finds no row to show. It then opens as "Update User"
    // with the group list filled for a choice, and not as "User Information" with fixed texts.
    globalParam().logonUserid = 999;
    edit([](frmNewUser& w) {
        EXPECT_EQ(w.Caption(), "Update User");
        EXPECT_EQ(w.cboUserGroup->ListCount(), 2);
        // Opened as another window of the program, it holds the main window still.
        EXPECT_FALSE(app::frmMain::Instance().isEnabled());
        w.txtContact->setText("Dana Ross");
        w.cboUserGroup->setText("School District");
        w.txtPhone->setText("(916) 555-0777 x ____");
        w.cmdSave->click();
        // The boxes are filled in validly, yet without a row to update the save must not close the
        // window as if it had worked.
        EXPECT_TRUE(w.isVisible());
        w.cmdCancel->click();
    });
    // The main window is held while the contact window is open and must be released once that is
    // closed.
    EXPECT_TRUE(app::frmMain::Instance().isEnabled());
    // The export rows and the record keep the old name too: a rename that reached no contact row
    // must not reach the places that follow it.
    EXPECT_EQ(exported("Dana Whitfield"), 2);
    EXPECT_EQ(text("SELECT CONTACT FROM CONTACTS WHERE id = 1"), "Dana Whitfield");
    EXPECT_EQ(globalParam().Username, "Dana Whitfield");
}

}  // namespace
}  // namespace shelltest
