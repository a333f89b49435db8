#pragma once
// The entry-screen reports as one table (EntryReports.cpp): for each form code the print is
// asked for, the report that prints it, where its rows come from, how it is headed and printed,
// and what it adds. GetReport, BuildReportRecordSource, ChooseReportType and mPrintForm read it;
// the print compares no form code or report name of its own. A new report is a new row.
// Not for use outside app/print.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/data/ParamQuery.h"
#include "report/DataReport.h"

namespace app {

// What a record source is built from. It may rename the form and the table (the ADA allocation
// report of the county office charter block grant screen prints another table).
struct SourceArgs {
    std::string& formName;
    std::string& tableName;
    int32_t Y, C, P, D, S;  // fiscal year, county, period, district, school
    bool detail;
    int16_t reportChoice;
    int16_t taxType;
};
using RecordSource = Statement (*)(SourceArgs&);

using MakeReport = std::unique_ptr<report::DataReport> (*)();

// What lblFormName holds above the funding-type line.
enum class Heading {
    Title,         // the display title
    NameAndTitle,  // the display name, a line break and the display title
};

// Where the LEA labels of the page header come from.
enum class LeaLabels {
    FromRows,           // the directory columns of the report's first row
    FromProgramRecord,  // names and district id of the program-wide record (the ROC/P school)
    // The rows, with the district id of the county office when the county's charters are filled
    // in by their district (the form code compared exactly as written).
    FillingDistrict,
};

// The course of the print after its rows are read.
enum class PrintFlow {
    Entry,             // heading, LEA labels, preview or report-run print
    ClassSizePenalty,  // its tables, its own heading and LEA row, landscape
    CharterBlockGrant  // three reports by record type, straight to the printer
};

// A screen with two reports: the dialog that asks which, and the answer that prints the second.
struct ReportChoice {
    int dialog;      // frmCharterBlockGrantPrint's report type
    int16_t second;  // the answer that prints the second report
    std::string_view secondKey;
    const char* secondTitle;  // the display title of that print; nullptr keeps the screen's
};

struct EntryReport {
    std::string_view key;              // the form code, upper case
    std::string_view reportName = {};  // the report's class name; empty: the form has none
    MakeReport make = nullptr;         // nullptr: the form has no report
    RecordSource source = nullptr;     // nullptr: the entry table joined with its directory row
    int orientation = report::rptOrientPortrait;
    Heading heading = Heading::Title;
    LeaLabels lea = LeaLabels::FromRows;
    PrintFlow flow = PrintFlow::Entry;
    // Fills what the report adds of its own, once its data source is set.
    void (*extra)(report::DataReport&) = nullptr;
    const ReportChoice* choice = nullptr;
    // The other reports the print makes (by class name): the form has a report only when every
    // one of them is laid out.
    std::span<const std::string_view> companions = {};
};

// The row of a form code (compared in upper case, untrimmed), or nullptr.
const EntryReport* entryReport(const std::string& formName);
// Every row, in lookup order.
std::span<const EntryReport> entryReports();

// ---- The record sources of the table's rows (RecordSources.cpp)

// The entry table joined with the LEA's directory row of the same year.
Statement GeneralSource(SourceArgs& a);
// The entry table with the cease-operation answer as CEASE and the charter directory columns.
Statement CharterCeaseSource(SourceArgs& a);
Statement ClassSizePenaltySource(SourceArgs& a);
Statement RocpSchoolSource(SourceArgs& a);
Statement RocpSummaryLocalSource(SourceArgs& a);
Statement RocpLocalSource(SourceArgs& a);
Statement DistrictSchoolLimitSource(SourceArgs& a);
Statement TaxSource(SourceArgs& a);
Statement NonpublicSchoolSource(SourceArgs& a);
Statement CostPoolSource(SourceArgs& a);
Statement CharterBlockGrantResidentSource(SourceArgs& a);
Statement SelpaAdaAllocationSource(SourceArgs& a);
Statement SpedTaxAllocationSource(SourceArgs& a);
Statement GateSource(SourceArgs& a);
// Report choice 1: the block grant with its CEASE answer; 2: the ADA allocation table (form
// and table become "ATTCSBGCOEADA"); any other: the general text.
Statement CountyCharterBlockGrantSource(SourceArgs& a);
// The infant funding prints: the allocation rows with every cell of the report computed, the
// transfer rows with their partners' names and captions (order by TrType after the conditions),
// and the justification text.
Statement InfantAllocationSource(SourceArgs& a);
Statement InfantTransferSource(SourceArgs& a);
Statement InfantJustificationSource(SourceArgs& a);

}  // namespace app
