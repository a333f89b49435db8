// GetReport: which report each form name gets, as a table; a new report on every call; a report
// whose layout is missing is none, named in the log, and Print says "No report available"; a
// broken layout goes to the error handler.

#include <QLoggingCategory>

#include "PrintFixture.h"
#include "app/print/DataReports.h"
#include "app/print/modMain.h"
#include "support/LogCapture.h"

namespace printtest {
namespace {

struct Entry {
    const char* form;
    const char* report;  // "" for none
};

const Entry kTable[] = {
    {"ROCPSCHOOL", "rptRocpSchool"},
    {"BRL_SD_CSP_NEW", "rptBRL_SD_CSP_NEW"},
    {"BRL_SD_NSES_ADASUMMARY_11", "rptBRL_SD_NSES_ADASUMMARY_11"},
    {"BRL_SD_NSES_ADA", "rptBRL_SD_NSES_ADA"},
    {"BRL_SD_NSHS_ADA", "rptBRL_SD_NSHS_ADA"},
    {"BRL_SD_NSCHS_ADA", "rptBRL_SD_NSCHS_ADA"},
    {"att_sd", "rptATT_SD"},
    {"Att_Sd", "rptATT_SD"},
    {"ATT_SD_BS", "rptATT_SD_BS"},
    {"ATT_SD_SUPP", "rptATT_SD_SUPP"},
    {"EDS_CS", "rptEDS_CS"},
    {"ATT_CS_BG_U", "rptATT_CS_BG_U_11"},
    {"ATT_CS_RL", "rptATT_CS_RL"},
    {"SE_SDCOE_ROCPH", "rptSE_SDCOE_ROCPH"},
    {"GATE", "rptGATE"},
    {"CS_BA", "rptCS_BA"},
    {"HighRiskYouth", "rptHighRiskYouth"},
    {"ATTCOECHCCSE", "rptAttCoeCHCcSe"},
    {"SCICS", "rptSciCs"},
    {"AttCsBgCoe", "rptAttCsBgCoe"},
    {"ATTCSBGCOEADA", "rptAttCoeBgADA"},
    {"ATTCOECCSE", "rptAttCoeCcSe"},
    {"rptcertpage", "rptCertPage"},
    {"VEMOLEANOTES", "rptVemoLeaNotes"},
    {"INFANTFUNDINGJUSTIFICATION", "rptInfantFundingJustification"},
    {"INFANTFUNDINGTRANSFER", "rptInfantFundingTransfer"},
    {"INFANTFUNDINGALLOCATIONDATA", "rptInfantFundingAllocation"},
    {"MIGRANTCERT", ""},
    {"TAX", ""},
    {"DISTRICTLIMITK12", ""},
    {"DISTRICTLIMITK12CERT", ""},
    {"SECOSTPOOL", ""},
    {"ROCPLOCAL", ""},
    {"ATT_SD ", ""},
    {"", ""},
};

using rwtest::LogCapture;

class ReportLookup : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        // Every report of the table with the smallest layout (rptATT_SD keeps its own), and the
        // two the charter block grant print makes beside its own.
        std::vector<QString> names;
        for (const Entry& e : kTable) names.push_back(QString::fromLatin1(e.report));
        names.insert(names.end(), {"rptATT_CS_BG_U_22", "rptATT_CS_BG_U_33"});
        for (const QString& name : names) {
            if (name.isEmpty() || QFile::exists(QDir(layouts()).filePath(name + ".json"))) continue;
            writeFrameLayout(name, R"({"type": "label", "name": "lbl200", "width": 900,
                                       "height": 240},
                                      {"type": "textbox", "name": "txt200", "dataField": "CEASE", "width": 900,
                                       "height": 240},
                                      {"type": "line", "name": "ln200", "width": 900})");
        }
    }
};

TEST_F(ReportLookup, EachFormNameGetsItsReportOrNone) {
    for (const Entry& e : kTable) {
        SCOPED_TRACE(e.form);
        EXPECT_EQ(app::ReportNameFor(e.form), e.report);
        EXPECT_EQ(app::HasReport(e.form), *e.report != 0);
        std::unique_ptr<report::DataReport> r = app::GetReport(e.form);
        if (*e.report) {
            ASSERT_NE(r, nullptr) << (errors.empty() ? std::string() : errors.back());
            EXPECT_EQ(r->Name().toStdString(), e.report);
        } else {
            EXPECT_EQ(r, nullptr);
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
    // A new report on every call, of the report's own class.
    auto first = app::GetReport("ATT_CS_RL");
    auto second = app::GetReport("ATT_CS_RL");
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<app::rptATT_CS_RL*>(first.get()), nullptr);
}

TEST_F(ReportLookup, AReportWithoutItsLayoutIsNoneAndTheLogNamesTheLayout) {
    struct Case {
        const char* form;
        const char* removed;  // the layout file taken away
    };
    for (const Case& c : {Case{"GATE", "rptGATE.json"},
                          // The print of three reports needs all three.
                          Case{"ATT_CS_BG_U", "rptATT_CS_BG_U_33.json"}}) {
        SCOPED_TRACE(c.form);
        const QString removed = QDir(layouts()).filePath(c.removed);
        ASSERT_TRUE(QFile::remove(removed));
        LogCapture log;
        EXPECT_FALSE(app::HasReport(c.form));
        EXPECT_EQ(app::GetReport(c.form), nullptr);
        EXPECT_TRUE(errors.empty()) << errors.front();
        ASSERT_EQ(log.lines().size(), 1) << log.lines().join('\n').toStdString();
        EXPECT_TRUE(log.lines()[0].contains(QDir::toNativeSeparators(removed)))
            << log.lines()[0].toStdString();
    }

    // Print says so as it does for a form without a report; no "Exception" dialog.
    for (app::clsGlobalParam* r : {&app::globalParam(), &gp}) r->formname = "GATE";
    presenter.answerMsgBox(forms::vbOK);
    std::string table = "GATE";
    app::mPrintForm(gp, table, false);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(presenter.calls().size(), 1u);
    EXPECT_EQ(presenter.last().text, "No report available");
    EXPECT_EQ(presenter.last().title, "Rollwerk");
    EXPECT_EQ(presenter.last().buttons, forms::vbInformation);
}

TEST_F(ReportLookup, ABrokenLayoutGoesToTheErrorHandlerAndGivesNone) {
    QFile broken(QDir(layouts()).filePath("rptGATE.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("{\"name\": \"rptGATE\"");
    broken.close();
    EXPECT_EQ(app::GetReport("GATE"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("modMain.GetReport: ", 0), 0u) << errors[0];
}

}  // namespace
}  // namespace printtest
