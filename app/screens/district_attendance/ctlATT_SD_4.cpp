#include "app/screens/district_attendance/ctlATT_SD_4.h"

#include <iterator>

#include "app/screens/district_attendance/AttSdPages.h"

namespace app {

namespace {

using forms::entry::BoxSpec;
using forms::entry::kAdaFormat;
using forms::entry::kHoursFormat;
using forms::entry::LabelSpec;

constexpr const char* kElem = "K;O;T;3;4;5;6;7;8";
constexpr const char* kHigh = "9;A;B;C";

// One line: its captions, tips, place and the two boxes' columns, format and tags.
struct Line {
    const char* label;
    const char* caption;
    const char* tip;         // the boxes' tip
    const char* captionTip;  // the caption label's
    int top;
    int captionHeight;
    const char* elemColumn;
    const char* highColumn;
    const char* format;
    const char* elemTag;
};

const Line kLines[] = {
    {"D-1", "ADA for students on full-time independent study included in Section A",
     "ADA for students on full-time independent study included in Section A:",
     "ADA for students on full-time independent study included in Section A", 540, 300,
     "ELEM_ADA_IND_STUDY", "HIGH_ADA_IND_STUDY", kAdaFormat, kElem},
    {"D-2",
     "ADA for Students Participating  in the ORVWORKS Program Pursuant to E.C. 33117.5 Included "
     "in B-1",
     "ADA for Students Participating  in the ORVWORKS Program Pursuant to E.C. 33117.5 Included "
     "in B-1",
     "ADA for Students Participating  in the ORVWORKS Program Pursuant to E.C. 33117.5 Included "
     "in B-1",
     960, 600, "ELEM_ADA_ORVWORK1", "HIGH_ADA_ORVWORK1", kAdaFormat, "disabled"},
    {"D-3",
     "ADA for Students Participating in the ORVWORKS Program Pursuant to E.C. 33117.5 Included "
     "in B-3 and B-4",
     "ADA for Students Participating in the ORVWORKS Program Pursuant to E.C. 33117.5 Included "
     "in B-3 and B-4",
     "ADA for Students Participating in the ORVWORKS Program Pursuant to E.C. 33117.5 Included "
     "in B-3 and B-4",
     1680, 600, "ELEM_ADA_ORVWORK2", "HIGH_ADA_ORVWORK2", kAdaFormat, "disabled"},
    {"D-4", "Apprentice Hours Pursuant to Section 3074 of the Labor Code",
     "Apprentice Hours Pursuant to Section 3074 of the Labor Code:",
     "Apprentice Hours Pursuant to Section 3074 of the Labor Code:", 2400, 300,
     "ELEM_APPRENTICE_HR", "HIGH_APPRENTICE_HR", kHoursFormat, "disabled"},
    {"D-5", "Grades 1-12 Cumulative Enrollment Related to the ADA Reported in Section A",
     "Grades 1-12 Cumulative Enrollment Related to the ADA Reported in Section A:",
     "Grades 1-12 Cumulative Enrollment Related to the ADA Reported in Section A:", 2820, 600,
     "ELEM_CUM_ADA_TOT", "HIGH_CUM_ADA_TOT", kHoursFormat, kElem},
    {"D-6", "5th Hour ADA", "5th Hour ADA:", "5th Hour ADA:", 3960, 300,
     "ELEM_COMM_MAND_5TH_HR_ADA", "HIGH_COMM_MAND_5TH_HR_ADA", kAdaFormat, kElem},
    {"D-7", "6th Hour ADA", "6th Hour ADA:", "6th Hour ADA:", 4380, 300,
     "ELEM_COMM_MAND_6TH_HR_ADA", "HIGH_COMM_MAND_6TH_HR_ADA", kAdaFormat, kElem},
    {"D-8", "5th Hour ADA", "5th Hour ADA:", "5th Hour ADA:", 5220, 300,
     "ELEM_COMM_ALL_OTHR_5TH_HR_ADA", "HIGH_COMM_ALL_OTHR_5TH_HR_ADA", kAdaFormat, kElem},
    {"D-9", "6th Hour ADA", "6th Hour ADA:", "6th Hour ADA:", 5640, 300,
     "ELEM_COMM_ALL_OTHR_6TH_HR_ADA", "HIGH_COMM_ALL_OTHR_6TH_HR_ADA", kAdaFormat, kElem},
    {"D-10", "Pupil Hours for 7th Hour", "Pupil Hours for 7th Hour:", "Pupil Hours for 7th Hour:",
     6480, 300, "ELEM_COMM_AFTER_7TH_HR", "HIGH_COMM_AFTER_7TH_HR", kHoursFormat, kElem},
    {"D-11", "Pupil Hours for 8th Hour", "Pupil Hours for 8th Hour:", "Pupil Hours for 8th Hour:",
     6900, 300, "ELEM_COMM_AFTER_8TH_HR", "HIGH_COMM_AFTER_8TH_HR", kHoursFormat, kElem},
};

constexpr int kLineCount = static_cast<int>(std::size(kLines));

// The elementary boxes D-1 to D-11, then the high school boxes: the slot order of the column
// properties and the tab order.
std::vector<BoxSpec> boxes() {
    std::vector<BoxSpec> out;
    for (int i = 0; i < kLineCount; ++i) {
        const Line& l = kLines[i];
        out.push_back(
            {l.elemColumn, "", l.caption, l.elemTag, 1 + i, 6820, l.top, l.tip, l.format});
    }
    for (int i = 0; i < kLineCount; ++i) {
        const Line& l = kLines[i];
        out.push_back(
            {l.highColumn, "", l.caption, kHigh, 1 + kLineCount + i, 8440, l.top, l.tip, l.format});
    }
    return out;
}

std::vector<LabelSpec> labels() {
    std::vector<LabelSpec> out = {
        {"lblFieldsH", 0, "Community Day School - Additional Funds (Divisor 70/135/180) ", 180,
         3360, 8000, 300, "", LabelSpec::Bold},
        {"lblFieldsH", 1506, "Mandatory Expelled Pupils- [E.C. 48915 (d)]", 180, 3660, 8000, 300,
         "", LabelSpec::Bold},
        {"lblFieldsH", 1508, "All Other Community Day School Pupils", 180, 4800, 8000, 300, "",
         LabelSpec::Bold},
        {"lblFieldsH", 1510, "After-School Supervised Attendance", 180, 6060, 8000, 300, "",
         LabelSpec::Bold},
        {"lblFieldsHE", 5001, "Elementary", 6820, 300, 1500, 336, "", LabelSpec::BoldCentered},
        {"lblFieldsHH", 5002, "High School", 8440, 300, 1500, 336, "", LabelSpec::BoldCentered},
    };
    for (int i = 0; i < kLineCount; ++i) {
        const Line& l = kLines[i];
        out.push_back(
            {"lblFields", 1001 + i, l.caption, 180, l.top, 5800, l.captionHeight, l.captionTip});
        out.push_back(
            {"lblFields1", 1501 + i, l.label, 6100, l.top, 600, 300, "", LabelSpec::BoldCentered});
        out.push_back({"lblFields2", 1501 + i, "", 6700, l.top, 120, 300});
    }
    return out;
}

}  // namespace

forms::entry::PageSpec ctlATT_SD_4::Spec() {
    forms::entry::PageSpec spec;
    spec.module = QStringLiteral("ctlATT_SD_4");
    spec.contentHeight = 7440;
    spec.boxes = boxes();
    spec.labels = labels();
    spec.frame = laterPageFrame();
    // D-2 is the ORVWORKS part of B-1, closed with it; apprentice hours come only from a district
    // that runs an apprenticeship program.
    spec.leaRules.push_back(rocpRule({"txtELEM_ADA_ORVWORK1", "txtHIGH_ADA_ORVWORK1"}));
    spec.leaRules.push_back(directoryRule(kApprenticeSql, CloseWhen::NotFound,
                                          {"txtHIGH_APPRENTICE_HR", "txtELEM_APPRENTICE_HR"}));
    return spec;
}

ctlATT_SD_4::ctlATT_SD_4(QWidget* parent) : forms::entry::EntryPage(Spec(), parent) {}

}  // namespace app
