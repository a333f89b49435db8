// A negative figure typed into every box of every entry page: a box of pupils, ADA, enrolment,
// hours, days or units (a count, or an average of counts, that is never below zero) refuses it
// with its tip and keeps nothing of it; a box of an amount of money or a parameter takes it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/screens/charter_basicaid/ctlCS_BA_1.h"
#include "app/screens/charter_bg_coe/CoeBlockGrantPages.h"
#include "app/screens/charter_block_grant/BlockGrantPages.h"
#include "app/screens/charter_county_program/ScicsPages.h"
#include "app/screens/charter_rl/RevenueLimitPages.h"
#include "app/screens/coe_residence/ResidencePages.h"
#include "app/screens/district_attendance/ctlATT_SD_1.h"
#include "app/screens/district_attendance/ctlATT_SD_2.h"
#include "app/screens/district_attendance/ctlATT_SD_3.h"
#include "app/screens/district_attendance/ctlATT_SD_4.h"
#include "app/screens/infant_funding/InfantPages.h"
#include "app/screens/programs/ctlEDS_CS_1.h"
#include "app/screens/programs/ctlHighRiskYouthPages.h"
#include "app/screens/programs/ctlSE_SDCOE_ROCPH_1.h"
#include "app/screens/residence_attendance/ResidencePages.h"
#include "app/screens/rocp/RocpPages.h"
#include "app/screens/selpa_params/ctlLeaSelpaParams_1.h"
#include "app/screens/small_schools/SmallSchoolPages.h"
#include "app/screens/sped_placements/ctlSeCostPool_1.h"
#include "app/screens/sped_placements/ctlSeNpsLci_1.h"
#include "forms/BoxTip.h"
#include "forms/NumBox.h"
#include "forms/entry/TrackPage.h"
#include "support/TestPresenter.h"

namespace {

using forms::entry::EntryPage;
using forms::entry::PageSpec;
using forms::entry::TrackPage;
using forms::entry::TrackPageSpec;

using Make = std::function<std::unique_ptr<EntryPage>()>;

template <class P>
Make page() {
    return [] { return std::make_unique<P>(); };
}
Make fromSpec(PageSpec (*spec)()) {
    return [spec] { return std::make_unique<EntryPage>(spec()); };
}
Make tracks(TrackPageSpec (*spec)()) {
    return [spec] { return std::make_unique<TrackPage>(spec()); };
}
Make residence(app::ResidencePageDesign design) {
    return [design] { return std::make_unique<app::ResidencePage>(design); };
}
Make smallSchool(app::SmallSchoolPageLayout (*layout)()) {
    return [layout] { return std::make_unique<app::SmallSchoolPage>(layout()); };
}

// A page, what its boxes hold by its Part, and whether they take a figure below zero.
struct PageFigures {
    const char* name;
    Make make;
    bool negatives;
    std::set<std::string> otherwise;  // columns that take them where the page's boxes do not
};

const std::vector<PageFigures>& pages() {
    using app::ResidencePageDesign;
    // clang-format off
    static const std::vector<PageFigures> all = {
        {"district attendance: regular ADA", page<app::ctlATT_SD_1>(), false, {}},
        {"district attendance: ROC/P and adult ADA", page<app::ctlATT_SD_2>(), false, {}},
        {"district attendance: supplemental hours", page<app::ctlATT_SD_3>(), false, {}},
        {"district attendance: other ADA and hours", page<app::ctlATT_SD_4>(), false, {}},
        {"basic aid choice: regular ADA", residence(ResidencePageDesign::ctlATT_SD_BS_1), false,
         {}},
        {"basic aid choice: other ADA and enrollment",
         residence(ResidencePageDesign::ctlATT_SD_BS_2), false, {}},
        {"supplemental attendance: regular ADA", residence(ResidencePageDesign::ctlATT_SD_SUPP_1),
         false, {}},
        {"supplemental attendance: other ADA and enrollment",
         residence(ResidencePageDesign::ctlATT_SD_SUPP_2), false, {}},
        {"charter block grant: ADA", fromSpec(app::blockgrant::adaPageSpec), false, {}},
        {"charter block grant: hours", page<app::blockgrant::ctlATT_CS_BG_U_2>(), false, {}},
        {"charter block grant: days and track ADA", tracks(app::blockgrant::daysPageSpec), false,
         {}},
        {"charter block grant: NPS/LCI ADA", fromSpec(app::blockgrant::npsLciPageSpec), false, {}},
        {"charter block grant: EHS NPS/LCI ADA", fromSpec(app::blockgrant::ehsNpsLciPageSpec),
         false, {}},
        {"charter revenue limit: section A ADA and enrollment",
         page<app::revenuelimit::ctlATT_CS_RL_1>(), false, {}},
        {"charter revenue limit: hours", fromSpec(app::revenuelimit::hoursPageSpec), false, {}},
        {"charter revenue limit: days and track ADA", tracks(app::revenuelimit::daysPageSpec),
         false, {}},
        {"charter additional funding: pupils", page<app::ctlEDS_CS_1>(), false, {}},
        {"basic aid supplement charter: ADA", page<app::ctlCS_BA_1>(), false, {}},
        {"county office charter block grant: ADA", page<app::coeblockgrant::ctlAttCsBgCoe_1>(),
         false, {}},
        {"county office charter block grant: hours", fromSpec(app::coeblockgrant::hoursPageSpec),
         false, {}},
        {"county office charter block grant: days and track ADA",
         tracks(app::coeblockgrant::daysPageSpec), false, {}},
        {"county office charter ADA allocation", page<app::ctlAttCoeBgADA_1>(), false, {}},
        {"county community school ADA", page<app::ctlAttCoeCcSe_1>(), false, {}},
        {"county-operated charter ADA", page<app::ctlAttCoeCHCcSe_1>(), false, {}},
        {"charter county program: ADA and hours", page<app::scics::ctlSciCs_1>(), false, {}},
        {"charter county program: ROC/P and adult ADA", fromSpec(app::scics::rocpPageSpec), false,
         {}},
        {"charter county program: hours", fromSpec(app::scics::hoursPageSpec), false, {}},
        {"charter county program: days and track ADA", tracks(app::scics::daysPageSpec), false,
         {}},
        // The expenditures' format has no negative section.
        {"ROC/P special education: ADA and expenditures", page<app::ctlSE_SDCOE_ROCPH_1>(), false,
         {}},
        {"high-risk youth: days and hours", page<app::ctlHighRisk_1>(), false, {}},
        {"high-risk youth: days and hours of the second page", page<app::ctlHighRisk_2>(), false,
         {}},
        {"ROC/P school: ADA and employees", page<app::ctlRocpSchool_1>(), false, {}},
        {"ROC/P school: estimated ADA", page<app::ctlRocpSchool_2>(), false, {}},
        {"ROC/P district: ADA", page<app::ctlRocpDistrict_1>(), false, {}},
        {"small continuation high school: teachers and ADA", smallSchool(app::continuationPage),
         false, {}},
        {"small elementary school: teachers and ADA", smallSchool(app::elementaryPage), false, {}},
        {"small high school: teachers and ADA", smallSchool(app::highPage), false, {}},
        {"infant funding: units and employees", page<app::ctlInfantFunding_1>(), false, {}},
        {"infant allocation: units and employees", page<app::ctlInfantFunding_2>(), false, {}},
        {"infant transfer: units", page<app::ctlInfantFunding_3>(), false, {}},
        {"special education infant units", page<app::ctlSeInfantFunding_1>(), false, {}},
        {"NPS/LCI placement: ADA and pupils, and its costs", page<app::ctlSeNpsLci_1>(), false,
         {"TuitionCosts", "RelatedCosts"}},
        {"extraordinary cost pool: costs and threshold", page<app::ctlSeCostPool_1>(), true, {}},
        {"SELPA parameters", page<app::ctlLeaSelpaParams_1>(), true, {}},
    };
    // clang-format on
    return all;
}

TEST(NegativeFigures, ACountRefusesAMinusWithItsTipAndAnAmountTakesIt) {
    rwtest::TestPresenter presenter;
    QWidget window;
    window.resize(1200, 900);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const PageFigures& c : pages()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EntryPage> p = c.make();
        p->setParent(&window);
        p->show();
        int boxes = 0;
        for (forms::NumBox* box : p->findChildren<forms::NumBox*>()) {
            const QString name = box->Name();
            if (!name.startsWith(QLatin1String("txt"))) continue;  // a cell bound to no column
            const std::string column = name.mid(3).toStdString();
            for (QWidget* w = box; w && w != p.get(); w = w->parentWidget()) {
                w->setEnabled(true);
                w->show();
            }
            box->setText(QString());
            box->SetFocus();
            QApplication::processEvents();
            ASSERT_TRUE(box->hasFocus()) << column;
            QTest::keyClicks(box, "-4");
            const bool takes = c.negatives != (c.otherwise.count(column) > 0);
            EXPECT_EQ(box->Text().toStdString(), takes ? "-4" : "") << column;
            EXPECT_EQ(forms::shownTip(box).toStdString(), takes ? "" : "No negative figures")
                << column;
            ++boxes;
        }
        EXPECT_GT(boxes, 0) << "no box tried";
    }
}

}  // namespace
