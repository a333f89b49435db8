// The controls of every entry page that holds questions and dates, page by page: each Yes/No
// pair holds at most one answer, and each date box takes a date typed with or without its
// separators.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>

#include "app/screens/charter_bg_coe/CoeBlockGrantPages.h"
#include "app/screens/charter_block_grant/BlockGrantPages.h"
#include "app/screens/charter_county_program/ScicsPages.h"
#include "app/screens/charter_rl/RevenueLimitPages.h"
#include "app/screens/common/MaskedDate.h"
#include "app/screens/small_schools/SmallSchoolPages.h"
#include "app/screens/sped_placements/ctlSeCostPool_1.h"
#include "forms/MaskedBox.h"
#include "forms/entry/TrackPage.h"
#include "support/TestPresenter.h"

namespace {

using forms::entry::EntryPage;
using forms::entry::TrackPage;

// Pairs a label for failure messages with a factory. Holding a factory rather than a page means no
// widget exists until a test calls make, and each call hands the caller a fresh page that it owns.
struct PageCase {
    const char* name;
    std::function<std::unique_ptr<EntryPage>()> make;
};

template <class P>
PageCase page(const char* name) {
    return {name, [] { return std::make_unique<P>(); }};
}

// For pages described by a spec function instead of a class of their own. The function pointer is
// captured by value and called only inside make, so each page gets a newly built spec.
PageCase trackPage(const char* name, forms::entry::TrackPageSpec (*spec)()) {
    return {name, [spec] { return std::make_unique<TrackPage>(spec()); }};
}

const std::vector<PageCase>& questionPages() {
    // Built once, on the first call, and kept for the rest of the run. That is fine for factories,
    // whereas widgets held here would outlive the test that uses them.
    static const std::vector<PageCase> pages = {
        page<app::blockgrant::ctlATT_CS_BG_U_2>("charter block grant hours"),
        trackPage("charter block grant days", app::blockgrant::daysPageSpec),
        page<app::coeblockgrant::ctlAttCsBgCoe_1>("county office block grant page 1"),
        trackPage("county office block grant days", app::coeblockgrant::daysPageSpec),
        page<app::scics::ctlSciCs_1>("charter county program page 1"),
        trackPage("charter county program days", app::scics::daysPageSpec),
        page<app::revenuelimit::ctlATT_CS_RL_1>("charter revenue limit page 1"),
        trackPage("charter revenue limit days", app::revenuelimit::daysPageSpec),
    };
    return pages;
}

class EntryControls : public ::testing::Test {
  protected:
    rwtest::TestPresenter presenter_;
};

// A row stored with one answer opens with it chosen; a click on the other answer clears it, and a
// click on the chosen answer keeps it.
TEST_F(EntryControls, EveryQuestionPairHoldsAtMostOneAnswer) {
    // Counts the pairs really exercised. A page whose spec lists no option groups would skip the
    // inner loop and pass unnoticed without this.
    int pairs = 0;
    for (const PageCase& c : questionPages()) {
        std::unique_ptr<EntryPage> p = c.make();
        p->show();
        for (const forms::entry::OptionGroupSpec& g : p->spec().optionGroups) {
            // The next lines index buttons 0 and 1, so a group of another size has to end the test
            // here.
            ASSERT_EQ(g.buttons.size(), 2u) << c.name;
            const QString first = QString::fromUtf8(g.buttons[0].name);
            const QString second = QString::fromUtf8(g.buttons[1].name);
            forms::OptionButton* a = p->Option(first);
            forms::OptionButton* b = p->Option(second);
            for (forms::OptionButton* o : {a, b}) {
                // In Qt a widget inside a disabled parent is disabled too, so the containers
                // between the button and the page are enabled along with it.
                for (QWidget* w = o; w && w != p.get(); w = w->parentWidget()) w->setEnabled(true);
            }
            // First answer, then second: "10" is only the first chosen, "01" only the second. "11"
            // would be two answers at once and "00" none.
            auto answers = [&] { return QString("%1%2").arg(a->Value()).arg(b->Value()); };
            const std::string what = std::string(c.name) + " " + g.buttons[0].name;
            p->setOptionValue(first, true);  // as a stored row opens
            EXPECT_EQ(answers(), "10") << what;
            b->click();
            EXPECT_EQ(answers(), "01") << what;
            // A button that merely toggled would give "00" here.
            b->click();
            EXPECT_EQ(answers(), "01") << what << ": a click on the chosen answer";
            a->click();
            EXPECT_EQ(answers(), "10") << what;
            ++pairs;
        }
    }
    // The total over all the listed pages; it has to change whenever a question is added or
    // removed.
    EXPECT_EQ(pairs, 11);
}

struct DatePage {
    PageCase page;
    const char* column;
};

// Every date box of the program. Each is typed into as a clerk does: the box cleared, digits with
// or without the separators.
TEST_F(EntryControls, EveryDateBoxTakesTheDateAsTyped) {
    const DatePage boxes[] = {
        {page<app::blockgrant::ctlATT_CS_BG_U_2>("charter block grant hours"), "Dater"},
        {page<app::coeblockgrant::ctlAttCsBgCoe_1>("county office block grant"), "Dater"},
        {page<app::scics::ctlSciCs_1>("charter county program"), "Dater"},
        {page<app::ctlSeCostPool_1>("cost pool"), "StudentBirthDate"},
        {page<app::ctlSeCostPool_1>("cost pool"), "StudentPlacementDate"},
        {{"small continuation high school",
          [] { return std::make_unique<app::SmallSchoolPage>(app::continuationPage()); }},
         "DaterApproved"},
    };
    struct Typed {
        const char* keys;
        const char* shown;
    };
    // Digits alone flow past the separators, while a typed slash closes a short part: in
    // "9/1/2004" the 9 leaves one place blank, giving "9_/1_/2004". A slash after the full date
    // changes nothing.
    const Typed typed[] = {
        {"09/01/2004", "09/01/2004"},
        {"09012004", "09/01/2004"},
        {"9/1/2004", "9_/1_/2004"},
        {"09/1/2004", "09/1_/2004"},
        {"9/01/2004", "9_/01/2004"},
        {"12/31/2004/", "12/31/2004"},
    };
    // Keyboard focus needs an active window, so the pages are shown inside this one.
    QWidget window;
    window.resize(900, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const DatePage& d : boxes) {
        std::unique_ptr<EntryPage> p = d.page.make();
        // Setting a parent hides a widget, hence the show afterwards. The page is destroyed at the
        // end of each pass, before the window, and so leaves the window's children without being
        // deleted twice.
        p->setParent(&window);
        p->show();
        forms::MaskedBox* box = p->DateBox(d.column);
        ASSERT_NE(box, nullptr) << d.page.name << " " << d.column;
        for (QWidget* w = box; w && w != p.get(); w = w->parentWidget()) w->setEnabled(true);
        for (const Typed& t : typed) {
            // Clears what the previous case typed, since the same box serves all the cases.
            p->setDateText(d.column, app::kEmptyDateMask);
            box->SetFocus();
            QApplication::processEvents();
            ASSERT_TRUE(box->hasFocus()) << d.page.name;
            // Comes after the focus change, so that typing starts at the first place of the mask
            // wherever focusing left the caret.
            box->setSelStart(0);
            QTest::keyClicks(box, t.keys);
            EXPECT_EQ(box->Text().toStdString(), t.shown) << d.page.name << " " << d.column << " " << t.keys;
            // Blanks left in the mask must still read as a date, as with "9_/1_/2004". Only the
            // year is compared here; month and day are covered by the text check above.
            const std::optional<QDate> date = app::maskedDate(box->Text());
            EXPECT_TRUE(date && date->year() == 2004) << d.page.name << " " << t.keys;
        }
    }
}

}  // namespace
