#pragma once
// The signer's certification questions before a certified export. The logon group decides who
// signs (county superintendent, district superintendent, charter administrator, SELPA
// administrator, county auditor); the answers are kept in VemoLeaNotes, one row per LEA, year,
// period and signer type.

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// True when the questions were last left with Cancel: no export may run.
bool& QuestionsCancelled();

// One LEA of an export and the group of forms exported for it.
struct CertificationPair {
    int32_t countyId = 0;
    int32_t districtId = 0;
    int32_t schoolId = 0;
    std::string formGroup;
};

// What the questions need besides the LEA: the period, and the names written with a new row.
struct CertificationContext {
    int32_t fiscalYear = 0;
    int32_t periodId = 0;
    std::string districtName;  // the SELPA's administrative unit for a SELPA signer
    std::string schoolName;    // the charter school's name for a charter signer, else empty
};

// Shows the questions modally once for the whole export, with the stored answers of the first
// LEA of `pairs`, and stores the signer's answers for every LEA of `pairs` (each once). True when
// the signer completed them with OK; false after Cancel (and QuestionsCancelled() is then true).
// Answers the database refused keep the questions open, so a true result means the answers of
// every LEA are stored. No pair: nothing is asked, and the result is true.
bool RunCertificationQuestions(const std::vector<CertificationPair>& pairs,
                               const CertificationContext& context);

}  // namespace app
