#pragma once
// The data reports of the program. Each is a report::DataReport laid out from its layout file
// (Reports/<name>.json) and carries the event code of its own: the printer-error event that most
// of them share, the landscape orientation of the charter summaries, and the cease-operation
// question of the charter reports that prints only outside the Annual period.
//
// Entry-screen reports share one frame: the page header "Section1" with the labels lblFormName,
// lblCountyName, lblDistrictName, lblCountyID, lblDistrictID, lblSchoolID, lblFiscalYear,
// lblPeriod and lblCertKey, the detail "Section3" and the page footer "Sec45" with lblVersion and
// Label4; the print code fills them by name.

#include <QString>

#include "report/DataReport.h"

namespace app {

// How a report answers the runtime's error event.
enum class PrinterErrors {
    // Not handled: the runtime shows its own message.
    None,
    // With no printer installed: the printer-setup message and nothing from the runtime; a
    // failure of the handler itself goes to the central error handler (module: the report's
    // name, procedure "DataReport_Error").
    Full,
    // The same without the error trap: a failure of the handler goes back to the runtime.
    Compact,
};

// The message of a missing or broken printer set-up (five lines, CR LF between them).
QString PrinterSetupMessage();
// Shows it: information icon, OK, titled "Rollwerk".
void ShowPrinterSetupMessage();

class ProgramReport : public report::DataReport {
  public:
    ProgramReport(const char* name, PrinterErrors errors);

  protected:
    void DataReport_Error(int JobType, long Cookie, const vb::Err& ErrObj,
                          bool& ShowError) override;

  private:
    PrinterErrors errors_;
};

// The cease-operation question ("Did the charter school cease operation during the current
// fiscal year?", its CEASE value and underline: lbl200, txt200, ln200 of "Section3"): hidden,
// then shown again unless the program-wide record's period is 3 (Annual).
void ApplyCeaseLineRule(report::DataReport& report);

#define RW_PROGRAM_REPORT(cls, errors)                        \
    class cls : public ProgramReport {                        \
      public:                                                 \
        cls() : ProgramReport(#cls, PrinterErrors::errors) {} \
    }

// ---- Entry-screen reports
RW_PROGRAM_REPORT(rptATT_SD, Full);
RW_PROGRAM_REPORT(rptATT_SD_BS, Full);
RW_PROGRAM_REPORT(rptATT_SD_SUPP, Full);
RW_PROGRAM_REPORT(rptCS_BA, Full);
RW_PROGRAM_REPORT(rptATT_CS_BG_U_11, Full);
RW_PROGRAM_REPORT(rptATT_CS_BG_U_22, Full);
RW_PROGRAM_REPORT(rptBRL_SD_NSES_ADA, Full);
RW_PROGRAM_REPORT(rptBRL_SD_NSHS_ADA, Full);
RW_PROGRAM_REPORT(rptBRL_SD_NSCHS_ADA, Full);
RW_PROGRAM_REPORT(rptBRL_SD_CSP_NEW, Full);
RW_PROGRAM_REPORT(rptAttCoeBgADA, Full);
RW_PROGRAM_REPORT(rptSE_SDCOE_ROCPH, Full);
RW_PROGRAM_REPORT(rptEDS_CS, Full);
RW_PROGRAM_REPORT(rptGATE, Full);
RW_PROGRAM_REPORT(rptRocpSchool, None);
RW_PROGRAM_REPORT(rptHighRiskYouth, None);
RW_PROGRAM_REPORT(rptAttCoeCHCcSe, None);
RW_PROGRAM_REPORT(rptSciCs, None);
RW_PROGRAM_REPORT(rptSciCsTrack, Full);
RW_PROGRAM_REPORT(rptAttCoeCcSe, None);
RW_PROGRAM_REPORT(rptVemoLeaNotes, None);
RW_PROGRAM_REPORT(rptCertPage, None);

// ---- Infant funding reports
RW_PROGRAM_REPORT(rptInfantFundingAllocation, Full);
RW_PROGRAM_REPORT(rptInfantFundingTransfer, Full);
RW_PROGRAM_REPORT(rptInfantFundingJustification, Full);

// ---- Blank forms and summaries
RW_PROGRAM_REPORT(rptCS_BA_Blank, Full);
RW_PROGRAM_REPORT(rptJ7_1TO3_BLANK, Compact);
RW_PROGRAM_REPORT(rptRocpSchoolBlank, None);
RW_PROGRAM_REPORT(rptROCPSUMMARY, Compact);
RW_PROGRAM_REPORT(rptBRL_SD_NSES_ADASUMMARY_11, Compact);
RW_PROGRAM_REPORT(rptBRL_SD_NSHS_ADASUMMARY_11, Compact);
RW_PROGRAM_REPORT(rptBRL_SD_NSCHS_ADASUMMARY_11, Compact);

#undef RW_PROGRAM_REPORT

// The charter reports with the cease-operation question, applied when they are made.
class rptATT_CS_RL : public ProgramReport {
  public:
    rptATT_CS_RL() : ProgramReport("rptATT_CS_RL", PrinterErrors::Full) {}

  protected:
    void DataReport_Initialize() override;
};

class rptAttCsBgCoe : public ProgramReport {
  public:
    rptAttCsBgCoe() : ProgramReport("rptAttCsBgCoe", PrinterErrors::Full) {}

  protected:
    void DataReport_Initialize() override;
};

// The supplemental-hours report of the charter block grant screen: its design shows the cease
// question; Init applies the rule anew for the period in force (call it before every print).
class rptATT_CS_BG_U_33 : public ProgramReport {
  public:
    rptATT_CS_BG_U_33() : ProgramReport("rptATT_CS_BG_U_33", PrinterErrors::Full) {}
    void Init();

  protected:
    void DataReport_Initialize() override;
};

// The charter summaries always print landscape.
class LandscapeSummary : public ProgramReport {
  public:
    explicit LandscapeSummary(const char* name) : ProgramReport(name, PrinterErrors::None) {}

  protected:
    void DataReport_Initialize() override;
};

class rptCS_BASUMMARY_11 : public LandscapeSummary {
  public:
    rptCS_BASUMMARY_11() : LandscapeSummary("rptCS_BASUMMARY_11") {}
};

class rptCS_BACHARTERSUMMARY_11 : public LandscapeSummary {
  public:
    rptCS_BACHARTERSUMMARY_11() : LandscapeSummary("rptCS_BACHARTERSUMMARY_11") {}
};

class rptCSBACOUNTYSUMMARY_11 : public LandscapeSummary {
  public:
    rptCSBACOUNTYSUMMARY_11() : LandscapeSummary("rptCSBACOUNTYSUMMARY_11") {}
};

}  // namespace app
