/*
 * Reduces the exported pairs to their distinct LEAs, asks the questions in one modal window on
 * behalf of the first and hands it the others as targets for the same answers.
 */
#include "app/certify/CertificationQuestions.h"

#include <memory>
#include <set>

#include "app/certify/frmQuestions.h"

namespace app {

bool RunCertificationQuestions(const std::vector<CertificationPair>& pairs,
                               const CertificationContext& context) {
    std::vector<frmQuestions::LeaKey> leas;
    std::set<frmQuestions::LeaKey> seen;
    for (const CertificationPair& pair : pairs) {
        const frmQuestions::LeaKey lea{pair.countyId, pair.districtId, pair.schoolId};
        // The set drops repeats while the vector keeps the order of the pairs: LEAs A, B, A give
        // A, B, so A's stored answers are shown and B receives the copy.
        if (seen.insert(lea).second) leas.push_back(lea);
    }
    if (leas.empty()) return true;
    auto form = std::make_unique<frmQuestions>();
    form->CtyId = leas.front().county;
    form->distid = leas.front().district;
    form->SchId = leas.front().school;
    form->YearId = context.fiscalYear;
    form->PeriodId = context.periodId;
    form->SchDistName = context.districtName;
    form->SchName = context.schoolName;
    form->sameAnswersFor.assign(leas.begin() + 1, leas.end());
    QuestionsCancelled() = false;
    form->Show(forms::vbModal);
    // Closed some other way than OK (no OK without stored rows): nothing may be exported.
    if (QuestionsCancelled() || !form->answered()) {
        QuestionsCancelled() = true;
        return false;
    }
    return true;
}

}  // namespace app
