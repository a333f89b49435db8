// The table of the entry-screen reports: one row per form code the print knows.

#include "app/print/EntryReports.h"

#include <array>

#include "app/print/DataReports.h"
#include "app/print/EntryPrint.h"
#include "vb/Strings.h"

namespace app {
namespace {

// Wraps the making of a report class in a plain function without arguments, so that its address
// fits MakeReport and can stand in a constexpr table. Building the table makes no report:
// GetReport calls the pointer only after it has found the row's layout files.
template <class T>
std::unique_ptr<report::DataReport> make() {
    // The derived report is handed back as a DataReport that the caller owns.
    return report::New<T>();
}

// Rows that name no orientation keep the portrait default of EntryReport, so a landscape form has
// to say so in its row.
constexpr int kLandscape = report::rptOrientLandscape;

// The answer 2 has to agree with CountyCharterBlockGrantSource, which switches form and table to
// ATTCSBGCOEADA for that same number. That code has a row of its own below, so answer 1 stays with
// rptAttCsBgCoe and answer 2 leads to rptAttCoeBgADA. The nullptr keeps the screen's title for
// both.
constexpr ReportChoice kCountyCharterChoice{0, 2, "ATTCSBGCOEADA", nullptr};
// Its answers are 0 and 3, not 1 and 2, so that one ReportTypeChoice value tells the two dialogs'
// answers apart. The second key has no row below, so entryReport gives nullptr for it.
constexpr ReportChoice kRevenueLimitChoice{1, 3, "DISTRICTLIMITK12CERT",
                                           "Certified District Revenue Limit Data"};

// These are class names, not form codes: missingLayout turns each into a layout path. If only the
// file of rptATT_CS_BG_U_33 is absent, HasReport is false for ATT_CS_BG_U and GetReport logs that
// path. The row keeps just a span, so the array must outlive it, as it does at namespace scope.
constexpr std::string_view kCharterBlockGrantCompanions[] = {"rptATT_CS_BG_U_22",
                                                             "rptATT_CS_BG_U_33"};

// Rows without a report still give their record source (and the choice dialog, for the
// revenue-limit form, whose two answers both end in "No report available").
constexpr std::array kReports = {
    EntryReport{.key = "ROCPSCHOOL",
                .reportName = "rptRocpSchool",
                .make = &make<rptRocpSchool>,
                .source = &RocpSchoolSource,
                .lea = LeaLabels::FromProgramRecord},
    EntryReport{.key = "BRL_SD_CSP_NEW",
                .reportName = "rptBRL_SD_CSP_NEW",
                .make = &make<rptBRL_SD_CSP_NEW>,
                .source = &ClassSizePenaltySource,
                .orientation = kLandscape,
                .flow = PrintFlow::ClassSizePenalty},
    EntryReport{.key = "BRL_SD_NSES_ADASUMMARY_11",
                .reportName = "rptBRL_SD_NSES_ADASUMMARY_11",
                .make = &make<rptBRL_SD_NSES_ADASUMMARY_11>},
    EntryReport{.key = "BRL_SD_NSES_ADA",
                .reportName = "rptBRL_SD_NSES_ADA",
                .make = &make<rptBRL_SD_NSES_ADA>},
    EntryReport{.key = "BRL_SD_NSHS_ADA",
                .reportName = "rptBRL_SD_NSHS_ADA",
                .make = &make<rptBRL_SD_NSHS_ADA>},
    EntryReport{.key = "BRL_SD_NSCHS_ADA",
                .reportName = "rptBRL_SD_NSCHS_ADA",
                .make = &make<rptBRL_SD_NSCHS_ADA>},
    EntryReport{.key = "ATT_SD", .reportName = "rptATT_SD", .make = &make<rptATT_SD>},
    EntryReport{.key = "ATT_SD_BS", .reportName = "rptATT_SD_BS", .make = &make<rptATT_SD_BS>},
    EntryReport{
        .key = "ATT_SD_SUPP", .reportName = "rptATT_SD_SUPP", .make = &make<rptATT_SD_SUPP>},
    EntryReport{.key = "EDS_CS", .reportName = "rptEDS_CS", .make = &make<rptEDS_CS>},
    EntryReport{.key = "ATT_CS_BG_U",
                .reportName = "rptATT_CS_BG_U_11",
                .make = &make<rptATT_CS_BG_U_11>,
                .source = &CharterBlockGrantResidentSource,
                .heading = Heading::NameAndTitle,
                .flow = PrintFlow::CharterBlockGrant,
                .companions = kCharterBlockGrantCompanions},
    EntryReport{.key = "ATT_CS_RL",
                .reportName = "rptATT_CS_RL",
                .make = &make<rptATT_CS_RL>,
                .source = &CharterCeaseSource,
                .heading = Heading::NameAndTitle},
    EntryReport{.key = "SE_SDCOE_ROCPH",
                .reportName = "rptSE_SDCOE_ROCPH",
                .make = &make<rptSE_SDCOE_ROCPH>},
    EntryReport{.key = "GATE",
                .reportName = "rptGATE",
                .make = &make<rptGATE>,
                .source = &GateSource,
                .extra = &FillGateSchoolsList},
    EntryReport{.key = "CS_BA",
                .reportName = "rptCS_BA",
                .make = &make<rptCS_BA>,
                .orientation = kLandscape,
                .heading = Heading::NameAndTitle,
                .lea = LeaLabels::FillingDistrict},
    EntryReport{
        .key = "HIGHRISKYOUTH", .reportName = "rptHighRiskYouth", .make = &make<rptHighRiskYouth>},
    EntryReport{.key = "MIGRANTCERT"},
    EntryReport{
        .key = "ATTCOECHCCSE", .reportName = "rptAttCoeCHCcSe", .make = &make<rptAttCoeCHCcSe>},
    EntryReport{.key = "SCICS", .reportName = "rptSciCs", .make = &make<rptSciCs>},
    EntryReport{.key = "ATTCSBGCOE",
                .reportName = "rptAttCsBgCoe",
                .make = &make<rptAttCsBgCoe>,
                .source = &CountyCharterBlockGrantSource,
                .heading = Heading::NameAndTitle,
                .choice = &kCountyCharterChoice},
    EntryReport{
        .key = "ATTCSBGCOEADA", .reportName = "rptAttCoeBgADA", .make = &make<rptAttCoeBgADA>},
    EntryReport{.key = "ATTCOECCSE", .reportName = "rptAttCoeCcSe", .make = &make<rptAttCoeCcSe>},
    EntryReport{.key = "TAX", .source = &TaxSource},
    EntryReport{.key = "RPTCERTPAGE", .reportName = "rptCertPage", .make = &make<rptCertPage>},
    EntryReport{
        .key = "VEMOLEANOTES", .reportName = "rptVemoLeaNotes", .make = &make<rptVemoLeaNotes>},
    EntryReport{.key = "INFANTFUNDINGJUSTIFICATION",
                .reportName = "rptInfantFundingJustification",
                .make = &make<rptInfantFundingJustification>,
                .source = &InfantJustificationSource},
    EntryReport{.key = "INFANTFUNDINGTRANSFER",
                .reportName = "rptInfantFundingTransfer",
                .make = &make<rptInfantFundingTransfer>,
                .source = &InfantTransferSource},
    EntryReport{.key = "INFANTFUNDINGALLOCATIONDATA",
                .reportName = "rptInfantFundingAllocation",
                .make = &make<rptInfantFundingAllocation>,
                .source = &InfantAllocationSource},
    EntryReport{.key = "DISTRICTLIMITK12", .choice = &kRevenueLimitChoice},
    EntryReport{.key = "ROCPSCHOOLREVLOCAL", .source = &RocpSummaryLocalSource},
    EntryReport{.key = "ROCPLOCAL", .source = &RocpLocalSource},
    EntryReport{.key = "DISTSCHLLIMITK12", .source = &DistrictSchoolLimitSource},
    EntryReport{.key = "SENPSLCI", .source = &NonpublicSchoolSource},
    EntryReport{.key = "SECOSTPOOL", .source = &CostPoolSource},
    EntryReport{.key = "SELPAADAALLOC", .source = &SelpaAdaAllocationSource},
    EntryReport{.key = "SPEDTAXALLOC", .source = &SpedTaxAllocationSource},
};

}  // namespace

// The span looks straight into the constant table, so it and pointers to its rows stay valid for
// the whole run of the program.
std::span<const EntryReport> entryReports() {
    return kReports;
}

// A row found does not mean that there is a report: TAX has a row with a source but no make.
// Callers that want to print must test make too, as withReport does. The pointer leads into the
// table and is not the caller's to delete.
const EntryReport* entryReport(const std::string& formName) {
    // Only the argument is folded, so a key written with a lower-case letter in a new row would
    // never be found. "Gate" finds GATE, while "GATE " with a trailing blank finds nothing.
    const std::string key = vb::UCase(formName);
    // Whole codes are compared, so ATT_SD does not catch ATT_SD_SUPP; of two rows with the same
    // key the first would win. The loop must go by reference, because the address of a copy would
    // be dead on return.
    for (const EntryReport& row : kReports)
        if (row.key == key) return &row;
    // For an unknown or empty code HasReport then says false, ReportNameFor gives "" and GetReport
    // returns nullptr without a log line.
    return nullptr;
}

}  // namespace app
