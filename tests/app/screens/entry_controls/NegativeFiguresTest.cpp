// A negative figure typed into every box of every entry page the program has: each window of the
// opener's table is opened over the demo database (with the SELPA parameter window, which the main
// window's own command opens, and the few pages no window of the table shows), and every numeric
// box of it is tried. A box of pupils, ADA,
// enrolment, hours, days, units, teachers or employees (a count, or an average of counts, that is
// never below zero) refuses it with its tip and keeps nothing of it; only the boxes of amounts of
// money and of parameters take it, where their page says so. A page added later that takes
// negatives by mistake fails here without being named.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/data/DataFixture.h"
#include "app/navigation/ScreenWindows.h"
#include "app/screens/charter_block_grant/BlockGrantPages.h"
#include "app/screens/coe_residence/ResidencePages.h"
#include "app/screens/infant_funding/InfantPages.h"
#include "app/screens/rocp/RocpPages.h"
#include "app/screens/selpa_params/frmLeaSelpaParams.h"
#include "app/screens/sped_placements/ctlSeNpsLci_1.h"
#include "forms/BoxTip.h"
#include "forms/Form.h"
#include "forms/NumBox.h"
#include "forms/entry/EntryPage.h"
#include "support/SqliteQuery.h"

namespace {

using forms::entry::EntryPage;

// The pages whose boxes take negatives: the amounts and the parameters. An empty set of
// columns: every box of the page.
const std::map<std::string, std::set<std::string>>& takingNegatives() {
    static const std::map<std::string, std::set<std::string>> pages = {
        // A student's nonpublic school costs and the threshold of the extraordinary cost pool.
        {"ctlSeCostPool_1", {}},
        // The SELPA's parameters: rates, ratios and amounts.
        {"ctlLeaSelpaParams_1", {}},
        // The placements' tuition and related costs beside their ADA and pupils.
        {"ctlSeNpsLci_1", {"TuitionCosts", "RelatedCosts"}},
    };
    return pages;
}

bool takes(const std::string& page, const std::string& column) {
    const auto p = takingNegatives().find(page);
    return p != takingNegatives().end() && (p->second.empty() || p->second.count(column) > 0);
}

// Types "-4" into every numeric box bound to a column under `root`; the page of each box is its
// nearest entry page, or the window for a box outside any. Answers the number of boxes tried and
// notes the pages met in `met`.
int tryEveryBox(QWidget& root, const std::string& window, std::set<std::string>& met) {
    int boxes = 0;
    for (forms::NumBox* box : root.findChildren<forms::NumBox*>()) {
        const QString name = box->Name();
        if (!name.startsWith(QLatin1String("txt"))) continue;  // a cell bound to no column
        const std::string column = name.mid(3).toStdString();
        std::string page = window;
        for (QWidget* w = box; w && w != &root; w = w->parentWidget()) {
            if (auto* p = qobject_cast<EntryPage*>(w); p && page == window)
                page = p->spec().module.toStdString();
        }
        met.insert(page);
        for (QWidget* w = box; w && w != &root; w = w->parentWidget()) {
            w->setEnabled(true);
            w->show();
        }
        box->setText(QString());
        box->SetFocus();
        QApplication::processEvents();
        if (!box->hasFocus()) {
            ADD_FAILURE() << page << ": " << column << " takes no focus";
            continue;
        }
        QTest::keyClicks(box, "-4");
        const bool negatives = takes(page, column);
        EXPECT_EQ(box->Text().toStdString(), negatives ? "-4" : "") << page << ": " << column;
        EXPECT_EQ(forms::shownTip(box).toStdString(), negatives ? "" : "No negative figures")
            << page << ": " << column;
        ++boxes;
    }
    return boxes;
}

class NegativeFigures : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // The windows' notices and questions get their harmless answers.
        presenter_.onFailure = [](const QString&) {};
    }

    // The window of `code` for the first open LEA of the kind its catalogue row names (the
    // district 98765 for a window without one), at P-2 of 2004.
    app::ScreenContext contextFor(const std::string& code) {
        app::ScreenContext c;
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = 2;
        gp.FiscalYearText = "2004-05";
        gp.PeriodText = "P-2";
        gp.formname = code;
        std::string type = "3";
        const auto form = rwtest::query(db_.databasePath(),
                                        "select FORM_NO, FORM_DISPLAY_NAME, program_type from "
                                        "OSB_VEMO_FORMS where upper(FORM_NAME) = '" +
                                            code + "' order by FORM_NO");
        if (!form.empty()) {
            gp.FormNo = std::stoi(form[0][0]);
            gp.FormDisplayName = form[0][1];
            if (!form[0][2].empty()) type = form[0][2];
        }
        const auto lea = rwtest::query(
            db_.databasePath(),
            "select COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, SCHOOL_DISTRICT_NAME, "
            "SCHOOL_NAME, LOWEST_GRADE, HIGHEST_GRADE from QVN_LEAS where FISCAL_YEAR = 2004 and "
            "COUNTY_ID = 98 and STAT_TYPE = 'OPEN' and LEA_TYPE = " +
                type + " order by SCHOOL_DISTRICT_ID, SCHOOL_ID");
        EXPECT_FALSE(lea.empty()) << code << ": no open LEA of type " << type;
        if (lea.empty()) return c;
        gp.CountyID = std::stoi(lea[0][0]);
        gp.DistrictID = std::stoi(lea[0][1]);
        gp.SchoolId = std::stoi(lea[0][2]);
        gp.CountyName = lea[0][3];
        gp.DistrictName = lea[0][4];
        gp.SchoolName = lea[0][5];
        gp.GradeEditLow = static_cast<int16_t>(std::stoi(lea[0][6]));
        gp.GradeEditHigh = static_cast<int16_t>(std::stoi(lea[0][7]));
        gp.UserGroup = std::stoi(type);
        gp.LogonUserGroup = gp.UserGroup;
        return c;
    }

    // Opens the window and tries every box of it while it is shown; false when it showed none.
    bool tryWindow(const std::string& code, const app::ScreenOpener& open,
                   std::set<std::string>& met, int& boxes) {
        bool shown = false;
        presenter_.clear();
        presenter_.answerModal([&](forms::Form& form) {
            shown = true;
            boxes += tryEveryBox(form, form.Name().toStdString(), met);
            form.Unload();
        });
        open(contextFor(code), nullptr);
        return shown;
    }
};

TEST_F(NegativeFigures, ACountRefusesAMinusWithItsTipAndOnlyAnAmountOrParameterTakesIt) {
    std::set<std::string> met;
    int boxes = 0;
    for (const app::ScreenWindow& window : app::screenWindows()) {
        SCOPED_TRACE(window.code);
        EXPECT_TRUE(tryWindow(window.code, window.open, met, boxes)) << "the window did not show";
    }
    // The SELPA parameter window, which the main window's own command opens (in forecasting
    // mode), as it is made; and the placements' page, which no window opens yet.
    const auto shownActive = [](QWidget& w) {
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    };
    app::frmLeaSelpaParams selpa(contextFor("LEASELPAPARAMS"));
    selpa.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&selpa));
    boxes += tryEveryBox(selpa, "frmLeaSelpaParams", met);
    selpa.hide();
    // The pages the walk does not reach, each on its own: the allocation dialog's, which the
    // county office block grant window opens by a command; the block grant's page for the
    // extended-hours schools; and those no window opens yet.
    const std::vector<std::function<EntryPage*(QWidget*)>> unreached = {
        [](QWidget* w) { return new app::ctlAttCoeBgADA_1(w); },
        [](QWidget* w) { return new EntryPage(app::blockgrant::ehsNpsLciPageSpec(), w); },
        [](QWidget* w) { return new app::ctlRocpSchool_2(w); },
        [](QWidget* w) { return new app::ctlRocpDistrict_1(w); },
        [](QWidget* w) { return new app::ctlSeInfantFunding_1(w); },
        [](QWidget* w) { return new app::ctlSeNpsLci_1(w); },
    };
    for (const auto& make : unreached) {
        QWidget holder;
        holder.resize(1200, 900);
        make(&holder)->show();
        ASSERT_TRUE(shownActive(holder));
        boxes += tryEveryBox(holder, "", met);
    }

    EXPECT_GT(boxes, 0);
    for (const auto& [page, columns] : takingNegatives())
        EXPECT_TRUE(met.count(page)) << page << " was not reached";
}

}  // namespace
