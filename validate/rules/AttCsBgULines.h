#pragma once
// The lines of the charter block grant attendance record (ATT_CS_BG_U) that its edit checks
// compare: the track lines of section C, the grade spans of section A, the lines of section B and
// the limits of section B within section A. The rules themselves are in ValidateATT_CS_BG_U.cpp.

#include <array>
#include <vector>

namespace validate::bgu {

// The tracks of a multi-track school, in the order they are checked.
inline constexpr std::array<const char*, 5> kTracks = {"A", "B", "C", "D", "E"};

// One line C-3 .. C-32: five track columns (the track letter in front of Base) that together hold
// the school's section A or B line(s). Odd lines are totals, each even line the classroom-based
// part of the line before it.
struct TrackLine {
    int Line;
    const char* Base;
    const char* FieldName;               // of its track-sum findings
    const char* Column;                  // report column of its track-sum findings
    std::vector<const char*> Reference;  // the section A or B columns the tracks add up to
    // Lines C-3 to C-12 against the stored second period: the two B lines that its A line
    // includes come off it.
    std::vector<const char*> Deducted;
    const char* Caption;  // the sums within the row (multi-track school that ceased operation)
    const char* Lines;    // the lines its message names there
    const char* StoredCaption;  // the sums against the stored rows (Annual)
    const char* StoredLines;
};

// C-3 to C-32, in line order.
extern const std::vector<TrackLine> kTrackLines;

// The lines of section C that a track reports at the second period (C-3, C-5, .. C-11): a track
// with any of them above 0 needs its days of operation.
inline constexpr std::array<const char*, 5> kSecondPeriodBases = {"KADA", "G1to3ADA", "G4to6ADA",
                                                                  "G7to8ADA", "G9to12ADA"};

// The five grade spans of a set of section A (set n: lines A-(10n-9) .. A-10n), total and
// classroom-based column names without the set's digit, and the report column.
struct GradeSpan {
    const char* Total;
    const char* Classroom;
    const char* Column;
};
inline constexpr GradeSpan kGradeSpans[] = {
    {"Kinder", "ClassKinder", "A"}, {"G1to3", "ClassG1to3", "A"},   {"G4to6", "ClassG4to6", "A"},
    {"G7to8", "ClassG7to8", "A"},   {"G9to12", "ClassG9to12", "B"},
};

// Lines B-1 .. B-20 in line order.
inline constexpr const char* kSectionB[20] = {
    "RES_ELEM_SP_ED_KINDER",      "ClassB2Elem",
    "RES_ELEM_SP_ED_56836_1TO3",  "ClassB4Elem",
    "RES_ELEM_SP_ED_56836_4TO6",  "ClassB6Elem",
    "RES_ELEM_SP_ED_56836_7TO8",  "ClassB8Elem",
    "RES_HIGH_SP_ED_56836_9TO12", "ClassB10High",
    "AdaKSpEdNpsExLci",           "ClassAdaKSpEdNpsExLci",
    "Ada1to3SpEdNpsExLci",        "ClassAda1to3SpEdNpsExLci",
    "Ada4to6SpEdNpsExLci",        "ClassAda4to6SpEdNpsExLci",
    "Ada7to8SpEdNpsExLci",        "ClassAda7to8SpEdNpsExLci",
    "Ada9to12SpEdNpsExLci",       "ClassAda9to12SpEdNpsExLci",
};

// Line B-n: B-n + B-(n+10) is at most A-n (n = index + 1).
struct SectionBLimit {
    const char* SectionA;
    const char* Column;
    const char* Caption;
};
inline constexpr SectionBLimit kSectionBLimits[10] = {
    {"Kinder1", "A", "Kindergarten"},
    {"ClassKinder1", "A", "Classroom-based ADA included in line B-1"},
    {"G1to31", "A", "Grades 1 - 3"},
    {"ClassG1to31", "A", "Classroom-based ADA included in line B-3"},
    {"G4to61", "A", "Grades 4 - 6"},
    {"ClassG4to61", "A", "Classroom-based ADA included in line B-5"},
    {"G7to81", "A", "Grades 7 - 8"},
    {"ClassG7to81", "A", "Classroom-based ADA included in line B-7"},
    {"G9to121", "B", "Grades 9 - 12"},
    {"ClassG9to121", "B", "Classroom-based ADA included in line B-9"},
};

}  // namespace validate::bgu
