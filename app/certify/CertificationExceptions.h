#pragma once
// The certification exception reports: the signers' answers (VemoLeaNotes) of one signer type,
// one page per LEA, each stored question with "YES" or "NO" and the comment beneath it, shown in
// a modal preview the user prints from.

#include <cstdint>
#include <memory>
#include <string>

#include "ado/Recordset.h"

namespace report {
class DataReport;
}

namespace app {

class clsGlobalParam;

enum class ExceptionReport {
    County,    // the county superintendent's answers of the record's LEA
    District,  // the district superintendents' answers: the county's districts for a county
               // office contact, else the record's district
};

// The SHAPE command of the answers of signer type `type` (VemoLeaNotes.TYPE) of the county, year
// and period, of the district `districtId` alone unless it is 0: one parent row per LEA, its
// answers in the chapter Command1.
std::string ExceptionCommand(int32_t countyId, int32_t districtId, int32_t year, int32_t period,
                             const std::string& type);

// The grouped rows of the report, for the main window's record `own`.
ado::RecordsetPtr ExceptionRows(const clsGlobalParam& own, ExceptionReport kind);

// The report laid out and labelled over its rows; nullptr when there are none.
std::unique_ptr<report::DataReport> MakeExceptionReport(const clsGlobalParam& own,
                                                        ExceptionReport kind);

// The menu command: the report in a modal preview, or "No records to print".
void PrintCertificationExceptions(const clsGlobalParam& own, ExceptionReport kind);

}  // namespace app
