// The track lines C-3 to C-32 of the charter block grant attendance record. The two comparisons
// word some lines differently, and that is kept as it stands: within the row C-11 names "lines
// A-9"; against the stored rows the extended-year and NPS totals have longer captions and the
// classroom-based captions from C-14 on end with a blank. C-3 writes its field name in lower case.

#include "validate/rules/AttCsBgULines.h"

namespace validate::bgu {

namespace {
// Captions shared by entries of kTrackLines, so an edit here rewords the findings of more than one
// line. This one serves C-3 and C-13 as both Caption and StoredCaption: the extended-year
// kindergarten line keeps the plain wording against the stored rows, while C-15, C-17, C-19 and
// C-21 switch there to "Total Extended Year Grades ...". TrackLine holds bare pointers, which stay
// valid because string literals live as long as the program. Being constexpr, these constants are
// set before the vector is built at start-up.
constexpr const char* kTotalK = "Total Kindergarten";
// Both captions of C-5, but only the within-row one of C-15. C-5 shows how the two column lists
// work together: Reference is G1to31 (line A-3), and Deducted holds the columns of B-3 and B-13.
// With A-3 = 100, B-3 = 5 and B-13 = 3, the tracks should add up to 100 within the row, and to 100
// - 5 - 3 = 92 against the stored second period. StoredLines spells out that subtraction for the
// reader of the message, so the columns and the text have to change together.
constexpr const char* kTotal1to3 = "Total Grades 1 - 3";
// Both captions of C-7, but only the within-row one of C-17. C-17 has three Reference columns, one
// for each extended-year set, and nothing deducted. Set n covers lines A-(10n-9) to A-10n and this
// span's total is the fifth of its set, which gives A-15 for n = 2, A-25 for n = 3 and A-35 for n
// = 4, as the line text lists them. With 2, 1.5 and 0 in those columns the tracks should add up to
// 3.5.
constexpr const char* kTotal4to6 = "Total Grades 4 - 6";
// Both captions of C-11, but only the within-row one of C-21. Grades 7 - 8 have no constant
// because C-9 writes "7-8" without blanks and C-19 writes it with them. C-23 to C-32 take no
// caption from here; they add the two kinds of section B, whose lines lie ten apart. C-31 pairs
// B-9 with B-19, so 4 and 2.5 there make 6.5. The same two columns are the Deducted list of C-11,
// so a renamed column has to be changed in both entries.
constexpr const char* kTotal9to12 = "Total Grades 9 - 12";
}  // namespace

// clang-format off
const std::vector<TrackLine> kTrackLines = {
    // ---- ADA reported at the second period: section A, less its NPS/LCI lines when stored
    {3, "KADA", "akada", "A", {"Kinder1"}, {"AdaKSpEdNpsExLci", "RES_ELEM_SP_ED_KINDER"},
     kTotalK, "line A-1", kTotalK, "lines A-1 - B-1 - B-11"},
    {4, "KClassADA", "AKClassADA", "A", {"ClassKinder1"}, {"ClassB2Elem", "ClassAdaKSpEdNpsExLci"},
     "Classroom-based ADA included in line C-3", "line A-2",
     "Classroom-based ADA included in line C-3", "lines A-2 - B-2 - B-12"},
    {5, "G1to3ADA", "AG1to3ADA", "A", {"G1to31"},
     {"RES_ELEM_SP_ED_56836_1TO3", "Ada1to3SpEdNpsExLci"}, kTotal1to3, "line A-3", kTotal1to3,
     "lines A-3 - B-3 - B-13"},
    {6, "G1to3ClassADA", "AG1to3ClassADA", "A", {"ClassG1to31"},
     {"ClassB4Elem", "ClassAda1to3SpEdNpsExLci"}, "Classroom-based ADA included in line C-5",
     "line A-4", "Classroom-based ADA included in line C-5", "lines A-4 - B-4 - B-14"},
    {7, "G4to6ADA", "AG4to6ADA", "A", {"G4to61"},
     {"RES_ELEM_SP_ED_56836_4TO6", "Ada4to6SpEdNpsExLci"}, kTotal4to6, "line A-5", kTotal4to6,
     "lines A-5 - B-5 - B-15"},
    {8, "G4to6ClassADA", "AG4to6ClassADA", "A", {"ClassG4to61"},
     {"ClassB6Elem", "ClassAda4to6SpEdNpsExLci"}, "Classroom-based ADA included in line C-7",
     "line A-6", "Classroom-based ADA included in line C-7", "lines A-6 - B-6 - B-16"},
    {9, "G7to8ADA", "AG7to8ADA", "A", {"G7to81"},
     {"RES_ELEM_SP_ED_56836_7TO8", "Ada7to8SpEdNpsExLci"}, "Total Grades 7-8", "line A-7",
     "Total Grades 7-8", "lines A-7 - B-7 - B-17"},
    {10, "G7to8ClassADA", "AG7to8ClassADA", "A", {"ClassG7to81"},
     {"ClassB8Elem", "ClassAda7to8SpEdNpsExLci"}, "Classroom-based ADA included in line C-9",
     "line A-8", "Classroom-based ADA included in line C-9", "lines A-8 - B-8 - B-18"},
    {11, "G9to12ADA", "AG9to12ADA", "A", {"G9to121"},
     {"RES_HIGH_SP_ED_56836_9TO12", "Ada9to12SpEdNpsExLci"}, kTotal9to12, "lines A-9",
     kTotal9to12, "lines A-9 - B-9 - B-19"},
    {12, "G9to12ClassADA", "AG9to12ClassADA", "B", {"ClassG9to121"},
     {"ClassB10High", "ClassAda9to12SpEdNpsExLci"}, "Classroom-based ADA included in line C-11",
     "line A-10", "Classroom-based ADA included in line C-11", "lines A-10 - B-10 - B-20"},

    // ---- extended-year special-education ADA: sets 2 to 4 of section A
    {13, "AdaKExYrMulti", "AAdaKExYrMulti", "A", {"Kinder2", "Kinder3", "Kinder4"}, {}, kTotalK,
     "lines A-11 + A-21 + A-31", kTotalK, "lines A-11 + A-21 + A-31"},
    {14, "ClassAdaKExYrMulti", "AClassAdaKExYrMulti", "A",
     {"ClassKinder2", "ClassKinder3", "ClassKinder4"}, {},
     "Classroom-based ADA included in line C-13", "lines A-12 + A-22 + A-32",
     "Classroom-based ADA included in line C-13 ", "lines A-12 + A-22 + A-32"},
    {15, "Ada1to3ExYrMulti", "AAda1to3ExYrMulti", "A", {"G1to32", "G1to33", "G1to34"}, {},
     kTotal1to3, "lines A-13 + A-23 + A-33", "Total Extended Year Grades 1 - 3",
     "lines A-13 + A-23 + A-33"},
    {16, "ClassAda1to3ExYrMulti", "AClassAda1to3ExYrMulti", "A",
     {"ClassG1to32", "ClassG1to33", "ClassG1to34"}, {},
     "Classroom-based ADA included in line C-15", "lines A-14 + A-24 + A-34",
     "Classroom-based ADA included in line C-15 ", "lines A-14 + A-24 + A-34"},
    {17, "Ada4to6ExYrMulti", "AAda4to6ExYrMulti", "A", {"G4to62", "G4to63", "G4to64"}, {},
     kTotal4to6, "lines A-15 + A-25 + A-35", "Total Extended Year Grades 4 - 6",
     "lines A-15 + A-25 + A-35"},
    {18, "ClassAda4to6ExYrMulti", "AClassAda4to6ExYrMulti", "A",
     {"ClassG4to62", "ClassG4to63", "ClassG4to64"}, {},
     "Classroom-based ADA included in line C-17", "lines A-16 + A-26 + A-36",
     "Classroom-based ADA included in line C-17 ", "lines A-16 + A-26 + A-36"},
    {19, "Ada7to8ExYrMulti", "AAda7to8ExYrMulti", "A", {"G7to82", "G7to83", "G7to84"}, {},
     "Total Grades 7 - 8", "lines A-17 + A-27 + A-37", "Total Extended Year Grades 7 - 8",
     "lines A-17 + A-27 + A-37"},
    {20, "ClassAda7to8ExYrMulti", "AClassAda7to8ExYrMulti", "A",
     {"ClassG7to82", "ClassG7to83", "ClassG7to84"}, {},
     "Classroom-based ADA included in line C-19", "lines A-18 + A-28 + A-38",
     "Classroom-based ADA included in line C-19 ", "lines A-18 + A-28 + A-38"},
    {21, "Ada9to12ExYrMulti", "AAda9to12ExYrMulti", "A", {"G9to122", "G9to123", "G9to124"}, {},
     kTotal9to12, "lines A-19 + A-29 + A-39", "Total Extended Year Grades 9 - 12",
     "lines A-19 + A-29 + A-39"},
    {22, "ClassAda9to12ExYrMulti", "AClassAda9to12ExYrMulti", "A",
     {"ClassG9to122", "ClassG9to123", "ClassG9to124"}, {},
     "Classroom-based ADA included in line C-21", "lines A-20 + A-30 + A-40",
     "Classroom-based ADA included in line C-21 ", "lines A-20 + A-30 + A-40"},

    // ---- NPS and NPS/LCI ADA: the two kinds of section B
    {23, "AdaKNpsLciMulti", "AAdaKNpsLciMulti", "A", {"RES_ELEM_SP_ED_KINDER", "AdaKSpEdNpsExLci"},
     {}, "Kindergarten", "lines B-1 + B-11", "Total NPS and NPS/LCI Kindergarten",
     "lines B-1 + B-11"},
    {24, "ClassAdaKNpsLciMulti", "AClassAdaKNpsLciMulti", "A",
     {"ClassB2Elem", "ClassAdaKSpEdNpsExLci"}, {}, "Classroom-based ADA included in line C-23",
     "lines B-2 + B-12", "Classroom-based ADA included in line C-23 ", "lines B-2 + B-12"},
    {25, "Ada1to3NpsLciMulti", "AAda1to3NpsLciMulti", "A",
     {"RES_ELEM_SP_ED_56836_1TO3", "Ada1to3SpEdNpsExLci"}, {}, "Grades 1 - 3", "lines B-3 + B-13",
     "Total NPS and NPS/LCI Grades 1 - 3", "lines B-3 + B-13"},
    {26, "ClassAda1to3NpsLciMulti", "AClassAda1to3NpsLciMulti", "A",
     {"ClassB4Elem", "ClassAda1to3SpEdNpsExLci"}, {}, "Classroom-based ADA included in line C-25",
     "lines B-4 + B-14", "Classroom-based ADA included in line C-25 ", "lines B-4 + B-14"},
    {27, "Ada4to6NpsLciMulti", "AAda4to6NpsLciMulti", "A",
     {"RES_ELEM_SP_ED_56836_4TO6", "Ada4to6SpEdNpsExLci"}, {}, "Grades 4 - 6", "lines B-5 + B-15",
     "Total NPS and NPS/LCI Grades 4 - 6", "lines B-5 + B-15"},
    {28, "ClassAda4to6NpsLciMulti", "AClassAda4to6NpsLciMulti", "A",
     {"ClassB6Elem", "ClassAda4to6SpEdNpsExLci"}, {}, "Classroom-based ADA included in line C-27",
     "lines B-6 + B-16", "Classroom-based ADA included in line C-27 ", "lines B-6 + B-16"},
    {29, "Ada7to8NpsLciMulti", "AAda7to8NpsLciMulti", "A",
     {"RES_ELEM_SP_ED_56836_7TO8", "Ada7to8SpEdNpsExLci"}, {}, "Grades 7 - 8", "lines B-7 + B-17",
     "Total NPS and NPS/LCI Grades 7 - 8", "lines B-7 + B-17"},
    {30, "ClassAda7to8NpsLciMulti", "AClassAda7to8NpsLciMulti", "A",
     {"ClassB8Elem", "ClassAda7to8SpEdNpsExLci"}, {}, "Classroom-based ADA included in line C-29",
     "lines B-8 + B-18", "Classroom-based ADA included in line C-29 ", "lines B-8 + B-18"},
    {31, "Ada9to12NpsLciMulti", "AAda9to12NpsLciMulti", "A",
     {"RES_HIGH_SP_ED_56836_9TO12", "Ada9to12SpEdNpsExLci"}, {}, "Grades 9 - 12",
     "lines B-9 + B-19", "Total NPS and NPS/LCI Grades 9 - 12", "lines B-9 + B-19"},
    {32, "ClassAda9to12NpsLciMulti", "AClassAda9to12NpsLciMulti", "A",
     {"ClassB10High", "ClassAda9to12SpEdNpsExLci"}, {},
     "Classroom-based ADA included in line C-31", "lines B-10 + B-20",
     "Classroom-based ADA included in line C-31 ", "lines B-10 + B-20"},
};
// clang-format on

}  // namespace validate::bgu
