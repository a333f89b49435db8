#pragma once
// The rules of the class size penalties screen apart from its window: the district's grade span
// and the tabs it opens, the entry check of a class row, the delete question of the district's
// last class row, and the district's excluded necessary small schools (grade 'S' rows of
// BRL_SD_CSP_NEW), read and replaced as a whole.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace app {

class clsGlobalParam;

// The stretch of "KLLLMMMMMHHHH" (K kindergarten, L grades 1-3, M 4-8, H 9-12) from grade `low`
// to grade `high`; empty when low is above high.
QString gradeSpanString(int low, int high);

enum class ClassSizeTab { GradesKto3, Grades4to8, SmallSchools };
enum class Grade { Kindergarten, Grades1to3 };

// Whether the span opens a tab for entry; the K-3 tab by the chosen grade.
bool spanOpens(const QString& span, ClassSizeTab tab, std::optional<Grade> grade = {});

// The entry check of a K-3 class row: "" when it may be saved, else the message. The digit
// limits test the values (at most 99 and 9999), not the characters of the boxes' text.
QString classRowRefusal(double averageSize, double classes, double fraction, bool lessThanFull);

// The question of a class row's delete: true when it is the district's last class row (of any
// grade and period) while excluded schools exist and the district is no small district, so that
// the delete takes the excluded schools too. Raises when a count cannot be read.
bool deleteTakesExcludedSchools(const clsGlobalParam& gp);

struct SchoolEntry {
    int32_t id;
    QString name;
    // "0012345     Name": the id with seven digits, five blanks, the name.
    QString text() const;
};

struct SchoolLists {
    std::vector<SchoolEntry> available;
    std::vector<SchoolEntry> excluded;
};

// The district's eligible schools (open non-charter elementary and middle schools of the year),
// split by whether a row of the period excludes them; each list in name order.
SchoolLists loadSchoolLists(const clsGlobalParam& gp);

enum class ExcludedSave { Refused, NothingToSave, Saved };
// Replaces the district's excluded schools of the period by `excluded`, in one transaction: a
// failure part-way leaves the stored exclusions as they were (and raises). Refused, with nothing
// written, when the district has no row of the period and is no small district.
ExcludedSave saveExcludedSchools(const clsGlobalParam& gp, const std::vector<int32_t>& excluded,
                                 bool bothListsEmpty);

}  // namespace app
