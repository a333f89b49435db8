#pragma once
// The user groups the batch run names in the "UserGroup" entry of the Params it hands to a
// calculation, and the calculations compare (upper-cased) with.

namespace usergroups {

inline constexpr const char* kKey = "UserGroup";
inline constexpr const char* kSchoolDistrict = "SchoolDistrict";
inline constexpr const char* kCounty = "County";

}  // namespace usergroups
