// The second to fourth pages: which boxes the grade span, the ROC/P type and the directory's
// adult-education and apprenticeship rows open, the focus running from page to page, and a save of
// all four pages read back from ATT_SD.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "ScreenFixture.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/screens/district_attendance/ctlATT_SD_2.h"
#include "app/screens/district_attendance/ctlATT_SD_3.h"
#include "app/screens/district_attendance/ctlATT_SD_4.h"
#include "app/status/ctlTabCombo.h"
#include "vb/Conversion.h"

namespace {

using forms::entry::EntryPage;
using forms::entry::LeaFacts;

// The open boxes of a page: "E" for the elementary half of its columns, "H" for the high school
// half, with the line's number ("E1 H5": the elementary box of the first line, the high school
// box of the fifth).
std::string openLines(const EntryPage& page) {
    const QStringList columns = page.Columns();
    const int lines = static_cast<int>(columns.size()) / 2;
    std::string open;
    for (int i = 0; i < columns.size(); ++i) {
        if (!page.Box(columns[i])->Enabled()) continue;
        if (!open.empty()) open += ' ';
        open += (i < lines ? "E" : "H") + std::to_string(i % lines + 1);
    }
    return open;
}

class LaterPageRules : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // Beside the demo districts (98765 with both programs, 98722 with adult education only,
        // 98711 with neither): rows that must not count.
        const char* const rows[] = {
            "2004, 98, 97001, 9700101, 4, 'OPEN'",  // a school of the district
            "2003, 98, 97002, 0, 3, 'OPEN'",        // another year
            "2004, 98, 97003, 0, 3, 'CLOSED'",
            "2004, 97, 97004, 0, 3, 'OPEN'",  // another county
        };
        for (const char* row : rows) {
            execute(std::string("INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                "SCHOOL_ID, LEA_TYPE, STAT_TYPE, AdultEdCOEParticipation, "
                                "ApprenticeProgram) VALUES (") +
                    row + ", -1, -1)");
        }
    }

    // The program-wide record, where the pages take the LEA's facts from.
    static void lea(int district, int rocpType) {
        app::clsGlobalParam& gp = app::globalParam();
        gp.ReportYear = 2004;
        gp.CountyID = 98;
        gp.DistrictID = district;
        gp.RocpType = rocpType;
    }
};

constexpr const char* kElemOther = "E1 E5 E6 E7 E8 E9 E10 E11";

TEST_F(LaterPageRules, SpanRocpTypeAndDirectoryRowsOpenTheBoxesOfPagesTwoAndFour) {
    struct Case {
        int district, low, high, rocpType;
        std::string second, fourth;
    };
    const Case cases[] = {
        {98711, 0, 8, 0, "", kElemOther},
        {98711, 9, 12, 0, "H1 H2 H3 H4 H5", "H1 H2 H3 H5 H6 H7 H8 H9 H10 H11"},
        {98711, 9, 12, 5, "H2 H3 H4 H5", "H1 H3 H5 H6 H7 H8 H9 H10 H11"},
        {98765, 0, 12, 1, "H5", std::string(kElemOther) + " H1 H3 H4 H5 H6 H7 H8 H9 H10 H11"},
        {98765, 7, 12, 2, "H1 H5", std::string(kElemOther) + " H1 H2 H3 H4 H5 H6 H7 H8 H9 H10 H11"},
        {98722, 9, 12, 3, "H1 H5", "H1 H2 H3 H5 H6 H7 H8 H9 H10 H11"},
        // A school's row counts for adult education, not for the apprenticeship program.
        {97001, 9, 12, 0, "H1 H5", "H1 H2 H3 H5 H6 H7 H8 H9 H10 H11"},
        {97002, 9, 12, 0, "H1 H2 H3 H4 H5", "H1 H2 H3 H5 H6 H7 H8 H9 H10 H11"},
        {97003, 9, 12, 0, "H1 H2 H3 H4 H5", "H1 H2 H3 H5 H6 H7 H8 H9 H10 H11"},
        {97004, 9, 12, 0, "H1 H2 H3 H4 H5", "H1 H2 H3 H5 H6 H7 H8 H9 H10 H11"},
    };
    app::ctlATT_SD_2 second;
    app::ctlATT_SD_4 fourth;
    ASSERT_EQ(second.Columns().size(), 12);
    ASSERT_EQ(fourth.Columns().size(), 22);
    for (const Case& c : cases) {
        lea(c.district, c.rocpType);
        for (int repeat = 0; repeat < 2; ++repeat) {  // every resize lays the pages out again
            second.SetLEAType(LeaFacts{c.low, c.high});
            fourth.SetLEAType(LeaFacts{c.low, c.high});
            EXPECT_EQ(openLines(second), c.second) << c.district << " " << c.low << "-" << c.high;
            EXPECT_EQ(openLines(fourth), c.fourth) << c.district << " " << c.low << "-" << c.high;
        }
    }
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
}

TEST_F(LaterPageRules, AFailedDirectoryQueryClosesTheBoxesItGuards) {
    execute("ALTER TABLE QVN_LEAS RENAME TO QVN_LEAS_GONE");
    lea(98711, 0);
    app::ctlATT_SD_2 second;
    app::ctlATT_SD_4 fourth;
    second.SetLEAType(LeaFacts{9, 12});
    fourth.SetLEAType(LeaFacts{9, 12});
    EXPECT_EQ(openLines(second), "H1 H5");
    EXPECT_EQ(openLines(fourth), "H1 H2 H3 H5 H6 H7 H8 H9 H10 H11");
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[0].module, "ctlATT_SD_2");
    EXPECT_EQ(reports_[1].module, "ctlATT_SD_4");
    EXPECT_EQ(reports_[1].procedure, "SetLEAType");
}

TEST(ctlATT_SD_3, GradeSpansOpenTheirLines) {
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{0, 8}, "E1 E2 E3 E4 E5"},
        {{9, 12}, "H1 H2 H3"},
        {{0, 12}, "E1 E2 E3 E4 E5 H1 H2 H3"},
        {{7, 12}, "E1 E2 E3 H1 H2 H3"},
        {{0, 6}, "E1 E3 E4 E5"},
        {{0, 1}, "E1"},
        {{9, 9}, "H1 H2 H3"},
        {{10, 12}, "H1 H2"},
        {{9, 8}, ""},
    };
    app::ctlATT_SD_3 page;
    ASSERT_EQ(page.Columns().size(), 16);
    // As laid out: the untagged C-6 and C-7 and every total are closed.
    EXPECT_EQ(openLines(page), "E1 E2 E3 E4 E5 H1 H2 H3");
    for (const auto& [span, open] : cases) {
        page.SetLEAType(LeaFacts{span.first, span.second});
        EXPECT_EQ(openLines(page), open) << span.first << "-" << span.second;
    }
    EXPECT_EQ(page.Box("ELEM_SUMMERSCHL_PLOM_2TO6")->ToolTipText(),
              "Grades 2 - 6 Low PLOM Score (Report only hours served prior to January 1, 2003):");
}

class LaterPagesScreen : public atttest::AttSdScreen {
  protected:
    void SetUp() override {
        AttSdScreen::SetUp();
        // The demo unified district: adult education through the county office (B-2 to B-4
        // closed) and an apprenticeship program (D-4 open).
        app::clsGlobalParam& gp = app::globalParam();
        gp.ReportYear = 2004;
        gp.CountyID = atttest::kCounty;
        gp.DistrictID = atttest::kDistrict;
    }

    EntryPage& pageNo(int n) { return *screen_->pages().at(static_cast<size_t>(n - 1)); }

    // Types into a box of any page, the page picked first as the user would.
    void typeOn(int n, const char* column, const char* text) {
        for (int i = 0; i < 4 && screen_->ctlTabCombo1->CurrentIndex() != n; ++i) {
            screen_->ctlTabCombo1->NextControl();
            QApplication::processEvents();
        }
        forms::NumBox* box = pageNo(n).Box(column);
        ASSERT_NE(box, nullptr) << column;
        ASSERT_TRUE(box->isEnabled()) << column;
        box->SetFocus();
        QTest::keyClicks(box, text);
    }
};

TEST_F(LaterPagesScreen, TabFromTheLastBoxOfEachPageGoesOnIntoTheNextPage) {
    statusRows(1);
    app::frmATT_SD& screen = open(context());
    struct Step {
        int page;
        const char* lastBox;
        int nextPage;
        const char* firstBox;
    };
    const Step steps[] = {
        {1, "HIGH_EXT_YEAR_NONPUB_56836", 2, "HIGH_REG_OCCU_ADA"},
        {2, "HIGH_ADULT_EDU_CORRECTIONAL", 3, "ELEM_SUMMERSCHL_GRADEK12_CORE"},
        {3, "HIGH_SUMMERSCHL_RISK_7TO9", 4, "ELEM_ADA_IND_STUDY"},
        {4, "HIGH_COMM_AFTER_8TH_HR", 1, "ELEM_REGSCHL_KINDER"},
    };
    for (const Step& s : steps) {
        ASSERT_EQ(screen.ctlTabCombo1->CurrentIndex(), s.page);
        pageNo(s.page).Box(s.lastBox)->SetFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(screen.ctlTabCombo1->CurrentIndex(), s.nextPage) << s.lastBox;
        EXPECT_FALSE(pageNo(s.page).Visible()) << s.page;
        EXPECT_EQ(QApplication::focusWidget(), pageNo(s.nextPage).Box(s.firstBox)) << s.lastBox;
    }
    EXPECT_FALSE(screen.Changed());
}

TEST_F(LaterPagesScreen, SaveWritesEveryPageAndShowsTheTotals) {
    statusRows(1);
    savedRow(1);
    // Values in boxes that stay closed: saved again as they were.
    execute(
        "UPDATE ATT_SD SET HIGH_ADULT_EDU_CONCURR = 1, ELEM_SUMMERSCHL_INT_K4 = 3, "
        "HIGH_SUMMERSCHL_RISK_2TO6 = 7, ELEM_APPRENTICE_HR = 9");
    app::frmATT_SD& screen = open(context());
    EXPECT_EQ(pageNo(2).ColumnValue("HIGH_ADULT_EDU_CONCURR"), 1);
    EXPECT_FALSE(pageNo(2).Box("HIGH_ADULT_EDU_CONCURR")->isEnabled());

    const std::tuple<int, const char*, const char*, double> typed[] = {
        {1, "ELEM_REGSCHL_KINDER", "10.5", 10.5},
        {1, "HIGH_REGSCHL_GRADE9TO12", "50", 50},
        {2, "HIGH_REG_OCCU_ADA", "5.25", 5.25},
        {2, "HIGH_ADULT_EDU_CORRECTIONAL", "2.5", 2.5},
        {3, "ELEM_SUMMERSCHL_GRADEK12_CORE", "100", 100},
        {3, "ELEM_SUMMERSCHL_GRADE7TO12", "20", 20},
        {3, "HIGH_SUMMERSCHL_GRADEK12_CORE", "30", 30},
        {3, "HIGH_SUMMERSCHL_RISK_7TO9", "4", 4},
        {4, "ELEM_ADA_IND_STUDY", "1.5", 1.5},
        {4, "HIGH_APPRENTICE_HR", "1234", 1234},
        {4, "HIGH_COMM_AFTER_8TH_HR", "12", 12},
    };
    for (const auto& [n, column, text, value] : typed) typeOn(n, column, text);
    EXPECT_TRUE(screen.Changed());
    screen.cmdRecalculate->click();
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
    EXPECT_FALSE(screen.Changed());

    for (const auto& [n, column, text, value] : typed) {
        EXPECT_EQ(vb::CDbl(attSd(column)), value) << column;
    }
    const std::pair<const char*, double> kept[] = {
        {"HIGH_ADULT_EDU_CONCURR", 1},    {"ELEM_SUMMERSCHL_INT_K4", 3},
        {"HIGH_SUMMERSCHL_RISK_2TO6", 7}, {"ELEM_APPRENTICE_HR", 9},
        {"HIGH_ADA_ORVWORK1", 5},         {"HIGH_CUM_ADA_TOT", 60},
    };
    for (const auto& [column, value] : kept) EXPECT_EQ(vb::CDbl(attSd(column)), value) << column;

    // The totals of B-6 and C-8, in the row and on the pages.
    const std::tuple<int, const char*, double> totals[] = {
        {2, "ELEM_ADA_TOT", 10.5},
        {2, "HIGH_ADA_TOT", 58.75},          // A-5, B-1, B-2 (closed), B-5
        {3, "ELEM_SUMMERSCHL_HR_TOT", 123},  // C-1, C-2, C-6 (closed)
        {3, "HIGH_SUMMERSCHL_HR_TOT", 34},   // C-1 to C-3 only
    };
    for (const auto& [n, column, value] : totals) {
        EXPECT_EQ(vb::CDbl(attSd(column)), value) << column;
        EXPECT_EQ(pageNo(n).ColumnValue(column), value) << column;
    }
}

}  // namespace
