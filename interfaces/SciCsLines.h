#pragma once
// The 44 county-program attendance lines of a SciCs record, in line order: each the name of the
// total reported, whose classroom-based twin is the same name with "Class" in front. The program's
// batch step builds worksheet rows from them and the calculation library reads them, so both
// take the one list.

namespace interfaces {

inline constexpr const char* kSciCsLines[] = {
    "CountySchoolTuitionFundElementary",
    "CountySchoolTuitionFundHigh",
    "JuvenileHallsHomesCampsElementary",
    "JuvenileHallsHomesCampsHigh",
    "CountyGroupHomeInstitutionPupilsElementary",
    "CountyGroupHomeInstitutionPupilsHigh",
    "CommunitySchoolsPupilsElementary1",
    "CommunitySchoolsPupilsHigh1",
    "CommunitySchoolsPupilsElementary2",
    "CommunitySchoolsPupilsHigh2",
    "CommunitySchoolsPupilsElementary3",
    "CommunitySchoolsPupilsHigh3",
    "OpportunitySchoolsElementary",
    "OpportunitySchoolsHigh",
    "SpecializedSchoolsElementary",
    "SpecializedSchoolsHigh",
    "TechAGNationalResourceElementary",
    "TechAGNationalResourceHigh",
    "ADAStudentsOrvSafeElementary",
    "ADAStudentsOrvSafeHigh",
    "MandatoryExpelledPupilsElementary",
    "MandatoryExpelledPupilsHigh",
    "AllOtherPupilsElementary",
    "AllOtherPupilsHigh",
    "Th5hourADAElementary1",
    "Th5hourADAHigh1",
    "Th6hourADAElementary1",
    "Th6hourADAHigh1",
    "Th5hourADAElementary2",
    "Th5hourADAHigh2",
    "Th6hourADAElementary2",
    "Th6hourADAHigh2",
    "ROCPElementary",
    "ROCPHigh",
    "AdultsCorrectionalFacilitiesElementary",
    "AdultsCorrectionalFacilitiesHigh",
    "HandicappedAdultsElementary",
    "HandicappedAdultsHigh",
    "AdultsElementary",
    "AdultsHigh",
    "ADAIncludedROCPElementary",
    "ADAIncludedROCPHigh",
    "ADAIncludedAdultsElementary",
    "ADAIncludedAdultsHigh",
};

}  // namespace interfaces
