#include "app/certify/CertificationQuestions.h"

#include <memory>
#include <set>
#include <tuple>

#include "app/certify/frmQuestions.h"

namespace app {

bool RunCertificationQuestions(const std::vector<CertificationPair>& pairs,
                               const CertificationContext& context) {
    std::set<std::tuple<int32_t, int32_t, int32_t>> asked;
    for (const CertificationPair& pair : pairs) {
        if (!asked.insert({pair.countyId, pair.districtId, pair.schoolId}).second) continue;
        auto form = std::make_unique<frmQuestions>();
        form->CtyId = pair.countyId;
        form->distid = pair.districtId;
        form->SchId = pair.schoolId;
        form->YearId = context.fiscalYear;
        form->PeriodId = context.periodId;
        form->SchDistName = context.districtName;
        form->SchName = context.schoolName;
        QuestionsCancelled() = false;
        form->Show(forms::vbModal);
        // Closed some other way than OK (no OK without a stored row): nothing may be exported.
        if (QuestionsCancelled() || !form->answered()) {
            QuestionsCancelled() = true;
            return false;
        }
    }
    return true;
}

}  // namespace app
