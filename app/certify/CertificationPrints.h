#pragma once
// The certification letters of the main window: for each marked entry screen and marked LEA,
// the screen's status row decides whether its data is certified, and a certified one prints the
// certificate page of its certification group (the screen's form code) for the LEA.

#include <cstdint>
#include <string>

#include "app/navigation/SelectionLists.h"
#include "vb/Date.h"
#include "vb/Variant.h"

namespace report {
struct PrintOutcome;
}

namespace app {

class clsGlobalParam;

// The columns of an LEA_FORMS_STATUS row that decide whether its data is certified.
struct CertificationStatus {
    vb::Variant numRecord, numError, lastEditCheck, lastModified, lastExport, lastImport;
};

// Checked without errors after its last change, exported after that check, and exported again
// after any import.
bool CertificationReady(const CertificationStatus& status);
// Why the row is not ready, in the clerk's words ("it has no records", "its last edit check
// found 2 error(s)", ...); "" when it is.
std::string CertificationBlocker(const CertificationStatus& status);

// Prints the certificate page of `formGroup` for the LEA (its rows of EXPORT_FILE_INFO with a
// certificate number, in the main window's record's year and period). Sets own.FormGroupName.
// False when there is no such row: nothing printed. `job`, when given, gets what became of the
// page's print job.
bool PrintCertificatePages(clsGlobalParam& own, int32_t countyId, int32_t districtId,
                           int32_t schoolId, const std::string& formGroup,
                           report::PrintOutcome* job = nullptr);

// The run over the selection lists (screens outer, LEAs inner); prints each certified pair's
// page and answers the log text, stamped `stamp`. A pair that is not ready gets a second line
// with the screen and the reason; a page saved as a PDF file, a line with the file.
std::string PrintCertificationLetters(clsGlobalParam& own, const SelectionList& leas,
                                      const SelectionList& screens, vb::Date stamp);

// The blank certification pages: for each marked program with certification texts, one page
// per marked LEA in the LEA's wording (2 for a county office, whose district id begins with
// "10", else 1), or one page without LEA when `withoutLea` (programs marked, no LEA). Answers
// the log text, stamped `stamp`. An LEA whose wording has no text gets no page.
std::string PrintBlankCertification(const clsGlobalParam& own, const SelectionList& leas,
                                    const SelectionList& screens, bool withoutLea, vb::Date stamp);

// The county office's certification print: nothing is settled for it to print; it closes the
// wait window its command opened.
void PrintCoeCertification(int kind);

}  // namespace app
