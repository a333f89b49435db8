// The dispatch of Calculate: upper-cased table name -> calculation. Each calculation, once built,
// takes its place in its row; until then its row answers False and names it.

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "calc/charter/BlockGrant.h"
#include "calc/charter/CharterAda.h"
#include "calc/district/Addons.h"
#include "calc/district/Revenue.h"
#include "calc/district/BasicAid.h"
#include "calc/district/Unclassified.h"
#include "calc/county/County.h"
#include "calc/front/Calculation.h"
#include "calc/front/FrontCalculations.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"

namespace calc {

namespace {

// One row of the dispatch table: the worksheet table a caller may name, and the function that
// calculates it. The function receives only the recordset and the parameters, not the table name
// that selected it. A calculation listed under several names, such as CalcADATRACK with its four,
// therefore has to tell its variants apart from what those two arguments carry.
struct Selector {
    // Compared with the upper-cased request character by character, so an entry containing a lower
    // case letter would never match. The view owns no text; the entries point at string literals,
    // which live as long as the program.
    std::string_view TableName;  // upper case
    // Used only to build the failure message, never for matching. It may therefore repeat across
    // rows, as CalcADAPENALTYFACTOR does for its four tables.
    std::string_view Name;       // the calculation, for the note of one not built
    // A plain function pointer, which keeps the table constexpr. A new calculation must have
    // exactly the Calculation signature and be declared in one of the included headers before it
    // can be entered here.
    calc::Calculation Run;       // null: not built
};

// In the order of testing. Several selectors share one calculation where it serves several
// worksheet tables.
constexpr std::array kSelectors = {
    Selector{"ATT_SD", "CalcATT_SD", &CalcATT_SD},
    Selector{"ATT_SD_BS", "CalcATT_SD_BS", &CalcATT_SD_BS},
    Selector{"ATT_SD_SUPP", "CalcATT_SD_SUPP", &CalcATT_SD_SUPP},
    Selector{"ATT_CS_RL", "CalcATT_CS_RL", &CalcATT_CS_RL},
    Selector{"ATT_CS_BG_U", "CalcATT_CS_BG_U", &CalcATT_CS_BG_U},
    Selector{"ATTCSBGCOE", "CalcATTCSBGCOE", &CalcATTCSBGCOE},
    Selector{"ATTCOECCSE", "CalcATTCOECCSE", &CalcATTCOECCSE},
    Selector{"SE_SDCOE_ROCPH", "CalcSE_SDCOE_ROCPH", &CalcSE_SDCOE_ROCPH},
    Selector{"GATE_ALL", "CalcGATE_ALL", &CalcGATE_ALL},
    Selector{"ATTCOECHCCSE", "CalcATTCOECHCCSE", &CalcATTCOECHCCSE},
    Selector{"SCICS", "CalcSCICS", &CalcSCICS},
    Selector{"ADACSBA", "CalcADACSBA", &CalcADACSBA},
    Selector{"BASICAIDSUPPLEMENTFUNDING", "CalcBASICAIDSUPPLEMENTFUNDING",
             &CalcBASICAIDSUPPLEMENTFUNDING},
    Selector{"BASICAIDSUPPLEMENTCALCULATION", "CalcBASICAIDSUPPLEMENTCALCULATION",
             &CalcBASICAIDSUPPLEMENTCALCULATION},
    Selector{"BASICAIDCHOICECALCULATION", "CalcBASICAIDCHOICECALCULATION",
             &CalcBASICAIDCHOICECALCULATION},
    Selector{"G48CLSPENALTY", "CalcG48CLSPENALTY", &CalcG48CLSPENALTY},
    Selector{"GKCLSPENALTYO31", "CalcGKCLSPENALTYO31", &CalcGKCLSPENALTYO31},
    Selector{"GKPENALTY", "CalcGKPENALTY", &CalcGKPENALTY},
    Selector{"G13PENALTY", "CalcG13PENALTY", &CalcG13PENALTY},
    Selector{"SCHA", "CalcSCHA", &CalcSCHA},
    Selector{"COUNTYADULTED", "CalcCOUNTYADULTED", &CalcCOUNTYADULTED},
    Selector{"GATEPROCESS", "CalcGATEPROCESS", &CalcGATEPROCESS},
    Selector{"HANDICAPPEDROCPPROCESS", "CalcHANDICAPPEDROCPPROCESS",
             &CalcHANDICAPPEDROCPPROCESS},
    Selector{"ADAPENALTYFACTORBGU", "CalcADAPENALTYFACTOR", &CalcADAPENALTYFACTOR},
    Selector{"ADAPENALTYFACTORBGCOE", "CalcADAPENALTYFACTOR", &CalcADAPENALTYFACTOR},
    Selector{"ADAPENALTYFACTOREHS", "CalcADAPENALTYFACTOR", &CalcADAPENALTYFACTOR},
    Selector{"ADAPENALTYFACTORRL", "CalcADAPENALTYFACTOR", &CalcADAPENALTYFACTOR},
    Selector{"ADATRACKEHS", "CalcADATRACK", &CalcADATRACK},
    Selector{"ADATRACKBGU", "CalcADATRACK", &CalcADATRACK},
    Selector{"ADATRACKRL", "CalcADATRACK", &CalcADATRACK},
    Selector{"ADATRACKBGCOE", "CalcADATRACK", &CalcADATRACK},
    Selector{"BLOCKGRANTEHSTRACK", "CalcBLOCKGRANTTRACK", &CalcBLOCKGRANTTRACK},
    Selector{"BLOCKGRANTBGCOETRACK", "CalcBLOCKGRANTTRACK", &CalcBLOCKGRANTTRACK},
    Selector{"BLOCKGRANTBGUTRACK", "CalcBLOCKGRANTTRACK", &CalcBLOCKGRANTTRACK},
    Selector{"BLOCKGRANTRLTRACK", "CalcBLOCKGRANTTRACK", &CalcBLOCKGRANTTRACK},
    Selector{"CATBLKFUNDEHSTRACK", "CalcCATBLKFUNDTRACK", &CalcCATBLKFUNDTRACK},
    Selector{"CATBLKFUNDBGUTRACK", "CalcCATBLKFUNDTRACK", &CalcCATBLKFUNDTRACK},
    Selector{"CATBLKFUNDRLTRACK", "CalcCATBLKFUNDTRACK", &CalcCATBLKFUNDTRACK},
    Selector{"CATBLKFUNDBGCOETRACK", "CalcCATBLKFUNDTRACK", &CalcCATBLKFUNDTRACK},
    Selector{"APPRENTICEPGM", "CalcAPPRENTICEPGM", &CalcAPPRENTICEPGM},
    Selector{"ADACOE", "CalcADACOE", &CalcADACOE},
    Selector{"ADAEHS", "CalcADAEHS", &CalcADAEHS},
    Selector{"ADABGUR", "CalcADABGUR", &CalcADABGUR},
    Selector{"ADABGUNR", "CalcADABGUNR", &CalcADABGUNR},
    Selector{"ADABGCOEALLOCATION", "CalcADABGCOEALLOCATION", &CalcADABGCOEALLOCATION},
    Selector{"ADAATTCOECHCSSE", "CalcADAATTCOECHCSSE", &CalcADAATTCOECHCSSE},
    Selector{"ADARLR", "CalcADARLR", &CalcADARLR},
    Selector{"ADARLNR", "CalcADARLNR", &CalcADARLNR},
    Selector{"APPSUMMARY", "CalcAPPSUMMARY", &CalcAPPSUMMARY},
    Selector{"AB602", "CalcAB602", &CalcAB602},
    Selector{"BLKFUNDEHS", "CalcBLKFUNDEHS", &CalcBLKFUNDEHS},
    Selector{"ADASCICS", "CalcADASCICS", &CalcADASCICS},
    Selector{"INLIEUPROPTAX", "CalcINLIEUPROPTAX", &CalcINLIEUPROPTAX},
    Selector{"CATBLKFUND", "CalcCATBLKFUND", &CalcCATBLKFUND},
    Selector{"CATBLKFUNDEHS", "CalcCATBLKFUNDEHS", &CalcCATBLKFUNDEHS},
    Selector{"CATBLKFUNDCOE", "CalcCATBLKFUNDCOE", &CalcCATBLKFUNDCOE},
    Selector{"BLKFUND", "CalcBLKFUND", &CalcBLKFUND},
    Selector{"CHARTERREVENUEADJ", "CalcCHARTERREVENUEADJ", &CalcCHARTERREVENUEADJ},
    Selector{"ROCPALL", "CalcROCPALL", &CalcROCPALL},
    Selector{"ROCPALLSMALL", "CalcROCPALLSMALL", &CalcROCPALLSMALL},
    Selector{"ROCPALLSMALLSCHL", "CalcROCPALLSMALLSCHL", &CalcROCPALLSMALLSCHL},
    Selector{"AESD", "CalcAESD", &CalcAESD},
    Selector{"DISTREVLT", "CalcDISTREVLT", &CalcDISTREVLT},
    Selector{"BRLSDRLADA", "CalcBRLSDRLADA", &CalcBRLSDRLADA},
    Selector{"SUPPINS", "CalcSUPPINS", &CalcSUPPINS},
    Selector{"BRLSDNSCHS", "CalcBRLSDNSCHS", &CalcBRLSDNSCHS},
    Selector{"BRLSDNSHS", "CalcBRLSDNSHS", &CalcBRLSDNSHS},
    Selector{"DISTMEALS", "CalcDISTMEALS", &CalcDISTMEALS},
    Selector{"PERSSFTY", "CalcPERSSFTY", &CalcPERSSFTY},
    Selector{"DISTBTS", "CalcDISTBTS", &CalcDISTBTS},
    Selector{"BAIDGADJ", "CalcBAIDGADJ", &CalcBAIDGADJ},
    Selector{"REVLTADJ", "CalcREVLTADJ", &CalcREVLTADJ},
    Selector{"DISTLOREV", "CalcDISTLOREV", &CalcDISTLOREV},
    Selector{"REVCALC", "CalcREVCALC", &CalcREVCALC},
    Selector{"REVUNEMPLOYMENT", "CalcREVUNEMPLOYMENT", &CalcREVUNEMPLOYMENT},
    Selector{"CTYREVLMT", "CalcCTYREVLMT", &CalcCTYREVLMT},
    Selector{"HIGHRISKYOUTHBP", "CalcHIGHRISKYOUTHBP", &CalcHIGHRISKYOUTHBP},
    Selector{"INFANTFUNDING", "CalcINFANTFUNDING", &CalcINFANTFUNDING},
    Selector{"INFANTFUNDINGBP", "CalcINFANTFUNDINGBP", &CalcINFANTFUNDINGBP},
    Selector{"SELPAMENTALHEALTH", "CalcSELPAMENTALHEALTH", &CalcSELPAMENTALHEALTH},
    Selector{"TAX", "CalcTAX", &CalcTAX},
    Selector{"TAXMISC", "CalcTAXMISC", &CalcTAXMISC},
    Selector{"CTYPERSSFTY", "CalcCTYPERSSFTY", &CalcCTYPERSSFTY},
    Selector{"CTYLOCREV", "CalcCTYLOCREV", &CalcCTYLOCREV},
    Selector{"CTYCDS", "CalcCTYCDS", &CalcCTYCDS},
    Selector{"CTYBTS", "CalcCTYBTS", &CalcCTYBTS},
    Selector{"CTYSUPPINS", "CalcCTYSUPPINS", &CalcCTYSUPPINS},
    Selector{"CTYSPCLASS", "CalcCTYSPCLASS", &CalcCTYSPCLASS},
    Selector{"WSCSBG", "CalcWSCSBG", &CalcWSCSBG},
    Selector{"FUNDSTR", "CalcFUNDSTR", &CalcFUNDSTR},
    Selector{"CDSSD", "CalcCDSSD", &CalcCDSSD},
    Selector{"COUNTYPPR", "CalcCOUNTYPPR", &CalcCOUNTYPPR},
};

// Works on a copy, because the argument is a view of text that belongs to the caller. Digits and
// underscores come through unchanged, so "att_sd_bs" becomes "ATT_SD_BS".
std::string upperCase(std::string_view text) {
    std::string result(text);
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF, which a plain char can hold for characters beyond ASCII.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

}  // namespace

// Finds the calculation for a table name, runs it and wraps its answer. There are three ways out:
// a failed result with a message for a row without a function, the calculation's own true or
// false, and true for a name the table does not hold. Nothing is caught here, so an error thrown
// by a calculation passes through to Calculate, which turns it into the raised result.
CalcResult DispatchCalculation(const std::string& TableName,
                               const std::shared_ptr<ado::Recordset>& CurrentValues,
                               const ParamCollectionPtr& Params) {
    // Nothing but upper-casing: no trimming, no prefix removal.
    const std::string name = upperCase(TableName);
    // A linear scan that ends at the first match. If a name were entered twice, the later row
    // would never be reached.
    for (const Selector& selector : kSelectors) {
        // The whole name must be equal; a common beginning is not enough. "att_sd" selects ATT_SD
        // and not ATT_SD_BS, and " FUNDSTR" with a leading space selects nothing. The order of the
        // rows thus does not affect which of two different names is found.
        if (selector.TableName != name) continue;
        // This test must stay ahead of the call below, since calling through a null function
        // pointer is undefined behaviour.
        if (!selector.Run) {
            return CalcResult::failed(std::string(selector.Name) +
                                      " is not built in OSBCalculate2004P2");
        }
        // The bool becomes the result as it is: false means that the calculation handled an error
        // itself, for instance in walkRows, and no message goes with it. CurrentValues is passed
        // on unchecked, so a null pointer is left for the calculation to deal with.
        return CalcResult::of(selector.Run(CurrentValues, Params));
    }
    // A table without a calculation is no error: the answer is true and CurrentValues stays
    // untouched. A misspelled name ends here too, so this result alone does not prove that
    // anything was calculated.
    return CalcResult::of(true);
}

}  // namespace calc
