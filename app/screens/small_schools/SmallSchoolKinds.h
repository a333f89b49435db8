#pragma once
// The three necessary small school screens as data: everything in which the continuation high
// school (form 110), elementary school (111) and high school (112) screens differ. The screen,
// its page and the school picker read their differences from here and nowhere else.

#include <QString>
#include <cstdint>

#include "ado/Recordset.h"
#include "app/screens/small_schools/SmallSchoolPages.h"
#include "vb/Variant.h"

namespace app {

struct SmallSchoolKind {
    const char* table;  // also the form code and the module of error reports
    int32_t formNo;
    int32_t helpContext;
    const char* pageInstance;
    SmallSchoolPageLayout (*page)();
    const char* adaColumn;
    // The FTE warning: below fteLow (at or below it when fteLowOpen), or above fteHigh.
    double fteLow;
    bool fteLowOpen;
    double fteHigh;
    const char* fteWarning;
    // The ADA warning: 0 or less, or above adaHigh.
    double adaHigh;
    const char* adaWarning;
    // The second line of the revalidation notice.
    const char* noticeLine;
    // The approval date must be a real date inside the report's fiscal year.
    bool approvalDate;
    // Check/Save requires 0 < district ADA < 2501 when the district carries the exception.
    bool districtAdaRule;
    // New rows are funded under the necessary small school model (FundingModel 1).
    bool fundingModel;
    // The picker: its label, its list of qualifying schools, its message for no choice.
    const char* pickerLabel;
    ado::RecordsetPtr (*pickList)(vb::Variant& countyId);
    const char* pickerNoChoice;
};

// The kind of a form number (110, 111, 112), or nullptr.
const SmallSchoolKind* smallSchoolKind(int32_t formNo);

// Whether an FTE count or an ADA brings the kind's warning. Warnings never stop a save.
bool fteWarns(const SmallSchoolKind& kind, double fte);
bool adaWarns(const SmallSchoolKind& kind, double ada);

}  // namespace app
