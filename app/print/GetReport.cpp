// The one place that knows which data report prints which entry screen.

#include <functional>

#include "app/print/DataReports.h"
#include "app/print/modMain.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {
namespace {

struct ReportEntry {
    const char* key;  // upper case
    const char* report;
    std::function<std::unique_ptr<report::DataReport>()> make;
};

template <class T>
std::function<std::unique_ptr<report::DataReport>()> maker() {
    return [] { return std::unique_ptr<report::DataReport>(report::New<T>()); };
}

// In the order the keys are compared. MIGRANTCERT and TAX are entry screens without a report.
const std::vector<ReportEntry>& reportTable() {
    static const std::vector<ReportEntry> table = {
        {"ROCPSCHOOL", "rptRocpSchool", maker<rptRocpSchool>()},
        {"BRL_SD_CSP_NEW", "rptBRL_SD_CSP_NEW", maker<rptBRL_SD_CSP_NEW>()},
        {"BRL_SD_NSES_ADASUMMARY_11", "rptBRL_SD_NSES_ADASUMMARY_11",
         maker<rptBRL_SD_NSES_ADASUMMARY_11>()},
        {"BRL_SD_NSES_ADA", "rptBRL_SD_NSES_ADA", maker<rptBRL_SD_NSES_ADA>()},
        {"BRL_SD_NSHS_ADA", "rptBRL_SD_NSHS_ADA", maker<rptBRL_SD_NSHS_ADA>()},
        {"BRL_SD_NSCHS_ADA", "rptBRL_SD_NSCHS_ADA", maker<rptBRL_SD_NSCHS_ADA>()},
        {"ATT_SD", "rptATT_SD", maker<rptATT_SD>()},
        {"ATT_SD_BS", "rptATT_SD_BS", maker<rptATT_SD_BS>()},
        {"ATT_SD_SUPP", "rptATT_SD_SUPP", maker<rptATT_SD_SUPP>()},
        {"EDS_CS", "rptEDS_CS", maker<rptEDS_CS>()},
        {"ATT_CS_BG_U", "rptATT_CS_BG_U_11", maker<rptATT_CS_BG_U_11>()},
        {"ATT_CS_RL", "rptATT_CS_RL", maker<rptATT_CS_RL>()},
        {"SE_SDCOE_ROCPH", "rptSE_SDCOE_ROCPH", maker<rptSE_SDCOE_ROCPH>()},
        {"GATE", "rptGATE", maker<rptGATE>()},
        {"CS_BA", "rptCS_BA", maker<rptCS_BA>()},
        {"HIGHRISKYOUTH", "rptHighRiskYouth", maker<rptHighRiskYouth>()},
        {"MIGRANTCERT", "", nullptr},
        {"ATTCOECHCCSE", "rptAttCoeCHCcSe", maker<rptAttCoeCHCcSe>()},
        {"SCICS", "rptSciCs", maker<rptSciCs>()},
        {"ATTCSBGCOE", "rptAttCsBgCoe", maker<rptAttCsBgCoe>()},
        {"ATTCSBGCOEADA", "rptAttCoeBgADA", maker<rptAttCoeBgADA>()},
        {"ATTCOECCSE", "rptAttCoeCcSe", maker<rptAttCoeCcSe>()},
        {"TAX", "", nullptr},
        {"RPTCERTPAGE", "rptCertPage", maker<rptCertPage>()},
        {"VEMOLEANOTES", "rptVemoLeaNotes", maker<rptVemoLeaNotes>()},
        {"INFANTFUNDINGJUSTIFICATION", "rptInfantFundingJustification",
         maker<rptInfantFundingJustification>()},
        {"INFANTFUNDINGTRANSFER", "rptInfantFundingTransfer", maker<rptInfantFundingTransfer>()},
        {"INFANTFUNDINGALLOCATIONDATA", "rptInfantFundingAllocation",
         maker<rptInfantFundingAllocation>()},
    };
    return table;
}

const ReportEntry* entryFor(const std::string& formName) {
    const std::string key = vb::UCase(formName);
    for (const ReportEntry& e : reportTable())
        if (key == e.key) return e.make ? &e : nullptr;
    return nullptr;
}

}  // namespace

bool HasReport(const std::string& formName) {
    return entryFor(formName) != nullptr;
}

std::string ReportNameFor(const std::string& formName) {
    const ReportEntry* e = entryFor(formName);
    return e ? e->report : "";
}

std::unique_ptr<report::DataReport> GetReport(const std::string& formName) {
    const ReportEntry* e = entryFor(formName);
    if (!e) return nullptr;
    std::unique_ptr<report::DataReport> result;
    vb::Procedure proc("modMain", "GetReport");
    proc.step([&] { result = e->make(); });
    return result;
}

}  // namespace app
