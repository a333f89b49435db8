/*
 * Holds one table entry for each necessary small school form and answers two questions about it:
 * which entry belongs to a form number, and whether an FTE or ADA figure deserves a warning. The
 * entries are filled by position, so their values must follow the member order of SmallSchoolKind;
 * two neighbouring flags swapped by mistake would still compile.
 */
#include "app/screens/small_schools/SmallSchoolKinds.h"

#include "app/navigation/LeaLookups.h"

namespace app {

namespace {

// Shared by forms 110 and 112, whose upper FTE limit is 15; form 111 has its own text for 4.
constexpr const char* kFte15 =
    "Warning - The Number of FTE Certificated Employees should be greater than 0 and less than "
    "or equal to 15.  You may enter more than 15, however, it will not increase the overall "
    "funding amounts.";

// The limits are 286.49 and 96.49 while the messages name the whole numbers: an ADA that rounds
// to the limit passes.
const SmallSchoolKind kKinds[] = {
    {"BRL_SD_NSCHS_ADA", 110, 55, "ctlBRL_SD_NSCHS_ADA_11", &continuationPage, "HIGH_ADA", 1.0,
     false, 15.0, kFte15, 286.49,
     "Warning - High School Continuation Education ADA should be greater than 0 and less than or "
     "equal to 286.  You may enter more than 286, however, it will not increase the overall "
     "funding amounts.",
     "you must revalidate New Necessary Small Continuation High School - ADA", true, false, false,
     "School List", &getRS_DistrictsNSCHS, "Please select a continuation high school"},
    {"BRL_SD_NSES_ADA", 111, 56, "ctlBRL_SD_NSES_ADA_11", &elementaryPage, "ELEM_ADA_GRADEK8", 0.0,
     true, 4.0,
     "Warning - The Number of FTE Certificated Teachers should be greater than 0 and less than or "
     "equal to 4.  You may enter more than 4, however, it will not increase the overall funding "
     "amounts.",
     96.49,
     "Warning - Elementary School ADA should be greater than 0 and less than or equal to 96.  You "
     "may enter more than 96, however, it will not increase the overall funding amounts.",
     "you must revalidate Necessary Small Elementary School - ADA", false, true, true,
     "Small Elementary School", &getRS_DistrictsNSES, "Please select an elementary school"},
    {"BRL_SD_NSHS_ADA", 112, 57, "ctlBRL_SD_NSHS_ADA_11", &highPage, "HIGH_ADA_GRADE9TO12", 0.0,
     true, 15.0, kFte15, 286.49,
     "Warning - High School ADA should be greater than 0 and less than or equal to 286.  You may "
     "enter more than 286, however, it will not increase the overall funding amounts.",
     "you must revalidate Necessary Small High School - ADA", false, true, true,
     "Small High School", &getRS_DistrictsNSHS, "Please select a high school"},
};

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and must not be
// deleted.
const SmallSchoolKind* smallSchoolKind(int32_t formNo) {
    for (const SmallSchoolKind& k : kKinds) {
        if (k.formNo == formNo) return &k;
    }
    return nullptr;
}

// Form 110 starts at 1 with the bound allowed, so 1.0 passes and 0.5 warns. Form 111 starts at 0
// with the bound excluded, so 0 warns and 0.5 passes. The upper limit itself passes.
bool fteWarns(const SmallSchoolKind& kind, double fte) {
    const bool low = kind.fteLowOpen ? fte <= kind.fteLow : fte < kind.fteLow;
    return low || fte > kind.fteHigh;
}

// For form 111, 96.49 passes and 96.5 warns; zero warns for every kind.
bool adaWarns(const SmallSchoolKind& kind, double ada) {
    return ada <= 0 || ada > kind.adaHigh;
}

}  // namespace app
