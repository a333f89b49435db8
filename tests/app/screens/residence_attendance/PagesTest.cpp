// The pages of the attendance screens by district of residence: which boxes each design opens
// for a grade span, and the grade span a row's residence puts in force.

#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "app/data/DataFixture.h"
#include "app/screens/common/EntryPages.h"
#include "app/screens/common/ResidenceGradeSpan.h"
#include "app/screens/residence_attendance/ResidencePages.h"

namespace {

using app::ResidencePage;
using app::ResidencePageDesign;

QStringList openBoxes(const ResidencePage& page) {
    QStringList open;
    for (const QString& c : page.Columns()) {
        if (page.Box(c)->isEnabled()) open << c;
    }
    open.sort();
    return open;
}

std::map<QString, QString> tips(const ResidencePage& page) {
    std::map<QString, QString> t;
    for (const QString& c : page.Columns()) t[c] = page.Box(c)->ToolTipText();
    return t;
}

TEST(ResidencePages, OpenBoxesFollowTheGradeSpan) {
    struct Case {
        int low, high;
        int regularOpen;  // of the 34 boxes of "Regular ADA"
        int otherOpen;    // of the 14 boxes of "ROC/P, Adult and Other ADA"
        const char* openOnRegular;
        const char* closedOnRegular;
    };
    // Kindergarten to 8: the elementary column but lines; 9 to 12: the high school
    // column but lines; the B-6 totals never.
    const Case cases[] = {
        {0, 8, 15, 1, "ELEM_REGSCHL_KINDER", "HIGH_REGSCHL_GRADE9TO12"},
        {9, 12, 13, 6, "ExtSpEdSNF56836High", "ELEM_REGSCHL_OPP"},
        {0, 12, 28, 7, "HIGH_REGSCHL_CONT", "HIGH_REGSCHL_KINDER"},
        {7, 8, 12, 1, "ELEM_REGSCHL_GRADE7TO8", "ELEM_REGSCHL_GRADE4TO6"},
        {0, 0, 12, 1, "ELEM_SP_EDU_COMM", "ELEM_REGSCHL_GRADE1TO3"},
        {2, 2, 12, 1, "ELEM_REGSCHL_GRADE1TO3", "ELEM_REGSCHL_KINDER"},
        {12, 0, 0, 0, "", "ELEM_REGSCHL_OPP"},
    };
    const std::pair<ResidencePageDesign, ResidencePageDesign> designs[] = {
        {ResidencePageDesign::ctlATT_SD_BS_1, ResidencePageDesign::ctlATT_SD_BS_2},
        {ResidencePageDesign::ctlATT_SD_SUPP_1, ResidencePageDesign::ctlATT_SD_SUPP_2},
    };
    for (const auto& [first, second] : designs) {
        ResidencePage regular(first);
        ResidencePage other(second);
        ASSERT_EQ(regular.Columns().size(), 34);
        ASSERT_EQ(other.Columns().size(), 14);
        const auto regularTips = tips(regular);
        const auto otherTips = tips(other);
        for (const Case& c : cases) {
            app::clsGlobalParam gp;
            gp.GradeEditLow = static_cast<int16_t>(c.low);
            gp.GradeEditHigh = static_cast<int16_t>(c.high);
            app::SetLEAType(regular, gp);
            app::SetLEAType(other, gp);
            const QString where =
                regular.spec().module + QStringLiteral(" %1-%2").arg(c.low).arg(c.high);
            EXPECT_EQ(openBoxes(regular).size(), c.regularOpen) << where.toStdString();
            EXPECT_EQ(openBoxes(other).size(), c.otherOpen) << where.toStdString();
            if (*c.openOnRegular) {
                EXPECT_TRUE(regular.Box(c.openOnRegular)->isEnabled()) << where.toStdString();
            }
            EXPECT_FALSE(regular.Box(c.closedOnRegular)->isEnabled()) << where.toStdString();
            EXPECT_FALSE(other.Box("ELEM_ADA_TOT")->isEnabled());
            EXPECT_FALSE(other.Box("HIGH_ADA_TOT")->isEnabled());
            EXPECT_EQ(tips(regular), regularTips);
            EXPECT_EQ(tips(other), otherTips);
        }
    }
}

TEST(ResidencePages, DesignsShareColumnsAndDifferInText) {
    ResidencePage bs(ResidencePageDesign::ctlATT_SD_BS_1);
    ResidencePage supp(ResidencePageDesign::ctlATT_SD_SUPP_1);
    QStringList a = bs.Columns(), b = supp.Columns();
    a.sort();
    b.sort();
    EXPECT_EQ(a, b);
    EXPECT_EQ(bs.Box("ELEM_REGSCHL_HOME")->ToolTipText(), "Home and Hospital:");
    EXPECT_EQ(supp.Box("ELEM_REGSCHL_HOME")->ToolTipText(), "Home and Hospital");
    EXPECT_EQ(bs.Box("HIGH_EXT_YEAR_NONPUB_56836")->Top(), 9120);
    EXPECT_EQ(supp.Box("HIGH_EXT_YEAR_NONPUB_56836")->Top(), 9060);
    EXPECT_EQ(bs.picParent()->Top(), 120);
    ASSERT_NE(bs.header(), nullptr);
    ResidencePage other(ResidencePageDesign::ctlATT_SD_SUPP_2);
    EXPECT_EQ(other.header(), nullptr);
    EXPECT_EQ(other.Box("ELEM_GRADE1TO12_CUM_ADA")->Format().toStdString(), "#,##0;(#,##0)");
}

class ResidenceGradeSpan : public apptest::DataTest {};

TEST_F(ResidenceGradeSpan, UnifiedReportersTakeTheResidenceSpan) {
    // A district of residence with its grades left open, and one whose row is closed.
    execute(
        "INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
        "STAT_TYPE, LOWEST_GRADE, HIGHEST_GRADE) VALUES (2004, 98, 98744, 0, 3, 'OPEN', NULL, "
        "NULL), "
        "(2004, 98, 98755, 0, 3, 'CLOSED', 4, 6)");
    struct Case {
        const char* type;
        long reporter, residence;
        int low, high;
    };
    // The span before the step is 3 to 5: what a residence without an open row leaves.
    const Case cases[] = {
        {"UNIFIED", 98765, 98722, 9, 12},   {"UNIF", 98765, 98711, 0, 8},
        {"Unified", 98711, 98722, 0, 8},  // compared as stored: the reporter's own span
        {"ELEMENTARY", 98711, 98722, 0, 8}, {"HIGH", 98722, 98711, 9, 12},
        {"UNIFIED", 98765, 98744, 0, 12},  // Null grades
        {"UNIFIED", 98765, 98755, 3, 5},   // no open row
        {"UNIFIED", 98765, 98799, 3, 5},
    };
    for (const Case& c : cases) {
        app::clsGlobalParam gp;
        gp.ReportYear = 2004;
        gp.CountyID = 98;
        gp.DistrictID = static_cast<int32_t>(c.reporter);
        gp.DistrictType = c.type;
        gp.GradeEditLow = 3;
        gp.GradeEditHigh = 5;
        app::applyResidenceGradeSpan(gp, 98, c.residence);
        EXPECT_EQ(gp.GradeEditLow, c.low) << c.type << " " << c.residence;
        EXPECT_EQ(gp.GradeEditHigh, c.high) << c.type << " " << c.residence;
    }
}

}  // namespace
