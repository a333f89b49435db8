/*
 * Lays out the section D page as data. kLines gives each line its captions, position, two boxes
 * and, where needed, the hours format; kHeadings gives the group headings between the lines and
 * the two column headings. Spec() copies both tables into a PageSpec, sets the size and frame, and
 * adds two rules that can close boxes for certain districts. The constructor hands that PageSpec
 * to EntryPage, so this class holds no event or save code of its own, and a change to the page is
 * a change to the tables or to Spec().
 */
#include "app/screens/district_attendance/ctlATT_SD_4.h"

#include "app/screens/district_attendance/AttSdPages.h"

namespace app {

namespace {

using forms::entry::kHoursFormat;
using forms::entry::LabelSpec;
using forms::entry::LineSpec;

// Tag words of the elementary boxes, separated by semicolons. The elementary boxes of D-2, D-3 and
// D-4 carry the word "disabled" instead, so no grade word is attached to them.
constexpr const char* kElem = "K;O;T;3;4;5;6;7;8";
// Carried by the high school box of all eleven lines. It shares no word with kElem, so a grade
// word belongs to one column or the other: 8 to elementary, 9 to high school.
constexpr const char* kHigh = "9;A;B;C";

// Lines D-1 to D-11, an elementary and a high school box each; the column properties and the tab
// order run down the elementary column, then the high school column.
// (label, caption, tip of the boxes, top, boxes (column, tag, tab index), caption height, label
// left, caption tip, format)
// clang-format off
const std::vector<LineSpec> kLines = {
    {"D-1", "ADA for students on full-time independent study included in Section A",
     "ADA for students on full-time independent study included in Section A:", 540,
     {{"ELEM_ADA_IND_STUDY", kElem, 1}, {"HIGH_ADA_IND_STUDY", kHigh, 12}},
     300, 0, "ADA for students on full-time independent study included in Section A"},
    {"D-2",
     "ADA for Students Participating  in the ORVWORKS Program Pursuant to E.C. 33117.5 Included "
     "in B-1",
     "ADA for Students Participating  in the ORVWORKS Program Pursuant to E.C. 33117.5 Included "
     "in B-1",
     960,
     {{"ELEM_ADA_ORVWORK1", "disabled", 2}, {"HIGH_ADA_ORVWORK1", kHigh, 13}},
     600},
    {"D-3",
     "ADA for Students Participating in the ORVWORKS Program Pursuant to E.C. 33117.5 Included "
     "in B-3 and B-4",
     "ADA for Students Participating in the ORVWORKS Program Pursuant to E.C. 33117.5 Included "
     "in B-3 and B-4",
     1680,
     {{"ELEM_ADA_ORVWORK2", "disabled", 3}, {"HIGH_ADA_ORVWORK2", kHigh, 14}},
     600},
    {"D-4", "Apprentice Hours Pursuant to Section 3074 of the Labor Code",
     "Apprentice Hours Pursuant to Section 3074 of the Labor Code:", 2400,
     {{"ELEM_APPRENTICE_HR", "disabled", 4}, {"HIGH_APPRENTICE_HR", kHigh, 15}},
     300, 0, nullptr, kHoursFormat},
    {"D-5", "Grades 1-12 Cumulative Enrollment Related to the ADA Reported in Section A",
     "Grades 1-12 Cumulative Enrollment Related to the ADA Reported in Section A:", 2820,
     {{"ELEM_CUM_ADA_TOT", kElem, 5}, {"HIGH_CUM_ADA_TOT", kHigh, 16}},
     600, 0, nullptr, kHoursFormat},
    {"D-6", "5th Hour ADA", "5th Hour ADA:", 3960,
     {{"ELEM_COMM_MAND_5TH_HR_ADA", kElem, 6}, {"HIGH_COMM_MAND_5TH_HR_ADA", kHigh, 17}}},
    {"D-7", "6th Hour ADA", "6th Hour ADA:", 4380,
     {{"ELEM_COMM_MAND_6TH_HR_ADA", kElem, 7}, {"HIGH_COMM_MAND_6TH_HR_ADA", kHigh, 18}}},
    {"D-8", "5th Hour ADA", "5th Hour ADA:", 5220,
     {{"ELEM_COMM_ALL_OTHR_5TH_HR_ADA", kElem, 8}, {"HIGH_COMM_ALL_OTHR_5TH_HR_ADA", kHigh, 19}}},
    {"D-9", "6th Hour ADA", "6th Hour ADA:", 5640,
     {{"ELEM_COMM_ALL_OTHR_6TH_HR_ADA", kElem, 9}, {"HIGH_COMM_ALL_OTHR_6TH_HR_ADA", kHigh, 20}}},
    {"D-10", "Pupil Hours for 7th Hour", "Pupil Hours for 7th Hour:", 6480,
     {{"ELEM_COMM_AFTER_7TH_HR", kElem, 10}, {"HIGH_COMM_AFTER_7TH_HR", kHigh, 21}},
     300, 0, nullptr, kHoursFormat},
    {"D-11", "Pupil Hours for 8th Hour", "Pupil Hours for 8th Hour:", 6900,
     {{"ELEM_COMM_AFTER_8TH_HR", kElem, 11}, {"HIGH_COMM_AFTER_8TH_HR", kHigh, 22}},
     300, 0, nullptr, kHoursFormat},
};
// clang-format on

const LabelSpec kHeadings[] = {
    {"lblFieldsH", 0, "Community Day School - Additional Funds (Divisor 70/135/180) ", 180, 3360,
     8000, 300, "", LabelSpec::Bold},
    {"lblFieldsH", 1506, "Mandatory Expelled Pupils- [E.C. 48915 (d)]", 180, 3660, 8000, 300, "",
     LabelSpec::Bold},
    {"lblFieldsH", 1508, "All Other Community Day School Pupils", 180, 4800, 8000, 300, "",
     LabelSpec::Bold},
    {"lblFieldsH", 1510, "After-School Supervised Attendance", 180, 6060, 8000, 300, "",
     LabelSpec::Bold},
    {"lblFieldsHE", 5001, "Elementary", 6820, 300, 1500, 336, "", LabelSpec::BoldCentered},
    {"lblFieldsHH", 5002, "High School", 8440, 300, 1500, 336, "", LabelSpec::BoldCentered},
};

}  // namespace

// Each call builds a new PageSpec from the tables. kLines is a vector filled at program start, so
// a call from another file's static initializer could find it still empty.
forms::entry::PageSpec ctlATT_SD_4::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlATT_SD_4");
    spec.negativeFigures = false;  // ADA and hours
    // The last line, D-11, has its top at 6900, which leaves 540 units for its row. A line added
    // below it needs a larger height here.
    spec.contentHeight = 7440;
    spec.labels.assign(std::begin(kHeadings), std::end(kHeadings));
    spec.lines = kLines;
    spec.lineLayout.spacers = true;
    spec.frame = laterPageFrame();
    // D-2 is the ORVWORKS part of B-1, closed with it; apprentice hours come only from a district
    // that runs an apprenticeship program.
    spec.leaRules.push_back(rocpRule({"txtELEM_ADA_ORVWORK1", "txtHIGH_ADA_ORVWORK1"}));
    // The rules name a box as "txt" plus its column in kLines, so renaming a column means renaming
    // it here too. NotFound closes both D-4 boxes when the apprenticeship query finds nothing for
    // the district. D-3 is in neither rule, although it is an ORVWORKS line like D-2.
    spec.leaRules.push_back(directoryRule(kApprenticeSql, CloseWhen::NotFound,
                                          {"txtHIGH_APPRENTICE_HR", "txtELEM_APPRENTICE_HR"}));
    return spec;
}

// Spec() is static because its result is an argument of the base constructor, evaluated before any
// part of this object exists. It therefore cannot depend on members of the page.
ctlATT_SD_4::ctlATT_SD_4(QWidget* parent) : forms::entry::EntryPage(Spec(), parent) {}

}  // namespace app
