#pragma once
// Captions and grade tags that the regular ADA pages of the district attendance screens share:
// the district's own report and the reports by district of residence list the same lines.

namespace app::attsd {

inline constexpr const char* kElem = "K;O;T;3;4;5;6;7;8";
inline constexpr const char* kHigh = "9;A;B;C";

inline constexpr const char* kA7 = "Opportunity Schools and Full-Day Opportunity Classes";
inline constexpr const char* kA10 = "Special Education - Skilled Nursing Facility [E.C. 56836.16]";
inline constexpr const char* kA11 =
    "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]";
inline constexpr const char* kA13 = "Community Day School (Divisor 70/135/180)";
inline constexpr const char* kA14 = "Extended Year Special Education - Special Day Class";
inline constexpr const char* kA15 =
    "Extend Year Special Education - Skilled Nursing Facility [E.C. 56836.16]";
inline constexpr const char* kA16 =
    "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]";

}  // namespace app::attsd
