/*
 * Describes four page designs as data: a regular ADA page and a page of other ADA, each in a basic
 * aid and a supplemental variant. Spec() picks one of two builders by page and passes it a flag
 * for the variant, then adds the module name. The builders put most boxes in a table of lines,
 * which a line layout positions, and push a box that stands off its line separately. The
 * constructor hands the spec to EntryPage and then adds a residence header to the first page of
 * either screen. The captions of that header and the header itself are positioned in different
 * places and have to be kept in step.
 */
#include "app/screens/residence_attendance/ResidencePages.h"

#include "app/screens/district_attendance/AttSdLines.h"

namespace app {

namespace {

using forms::entry::BoxSpec;
using forms::entry::FrameSettings;
using forms::entry::LabelSpec;
using forms::entry::LineBox;
using forms::entry::LineSpec;
using forms::entry::PageSpec;
using namespace attsd;

// Serves as caption and tip of A-12 in both variants, so a change here shows in four places.
constexpr const char* kA12 = "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]";
// Shared by the elementary line A-1 and the separate high school kindergarten box.
constexpr const char* kKinder = "Kindergarten";

// Tells the variant, not the page: both pages of the basic aid screen give true.
bool isBs(ResidencePageDesign d) {
    return d == ResidencePageDesign::ctlATT_SD_BS_1 || d == ResidencePageDesign::ctlATT_SD_BS_2;
}

// Gives each design its own module name although one class serves all four. A new design needs a
// case here, or its module name is empty.
const char* moduleOf(ResidencePageDesign d) {
    switch (d) {
        case ResidencePageDesign::ctlATT_SD_BS_1:
            return "ctlATT_SD_BS_1";
        case ResidencePageDesign::ctlATT_SD_SUPP_1:
            return "ctlATT_SD_SUPP_1";
        case ResidencePageDesign::ctlATT_SD_BS_2:
            return "ctlATT_SD_BS_2";
        case ResidencePageDesign::ctlATT_SD_SUPP_2:
            return "ctlATT_SD_SUPP_2";
    }
    // Reached only by a value that is none of the four designs.
    return "";
}

// Lines, an elementary and a high school box each: the elementary column takes tab
// indexes 1 to 17, the high school column 18 to 34. The column properties run down the
// elementary column, then the high school column, then the skilled nursing facility boxes of
// A-10 and A-15 (slots 35 to 38, high school first). The two designs differ in a few captions,
// tips and tops.
PageSpec regularAda(bool bs) {
    PageSpec spec;
    spec.contentWidth = 10800;
    // Has to reach past the lowest line, A-17, whose top is 9120 on the basic aid page and 9060 on
    // the supplemental one. Lines added below it need a larger height.
    spec.contentHeight = 9720;
    // These texts go in as both caption and tip. A-16 is also addressed further down by its
    // position, index 15, to widen its caption, so a line inserted before it means changing that
    // index.
    const char* a16 =
        bs ? kA16
           : "Extended Year Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]";
    const char* a17 = bs ? "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56836.16]"
                         : "Extended Year Special Ed - Nonpublic, Nonsectarian Schools [E.C. "
                           "56836.16]";
    // (label, caption, tip of the boxes, top, boxes (column, tag, tab index, left, own tip, look,
    // slot), caption height, label left, caption tip, format, caption width, box top)
    // clang-format off
    spec.lines = {
        {"A-1", kKinder, "Kindergarten:", 1410, {{"ELEM_REGSCHL_KINDER", "K", 1, 6840}}},
        {"A-2", "Grades 1 - 3", "Grades 1 - 3:", 1860,
         {{"ELEM_REGSCHL_GRADE1TO3", "O;T;3", 2}, {"HIGH_REGSCHL_GRADE1TO3", "disabled", 19}}},
        {"A-3", "Grades 4 - 6", "Grades 4 - 6:", 2310,
         {{"ELEM_REGSCHL_GRADE4TO6", "4;5;6", 3}, {"HIGH_REGSCHL_GRADE4TO6", "disabled", 20}}},
        {"A-4", "Grades 7 - 8", "Grades 7 - 8:", 2760,
         {{"ELEM_REGSCHL_GRADE7TO8", "7;8", 4}, {"HIGH_REGSCHL_GRADE7TO8", "disabled", 21}}},
        {"A-5", "Grades 9 - 12", "Grades 9 - 12:", 3210,
         {{"ELEM_REGSCHL_GRADE9TO12", "disabled", 5}, {"HIGH_REGSCHL_GRADE9TO12", kHigh, 22}}},
        {"A-6", "Continuation Education", "Continuation Education:", 3660,
         {{"ELEM_REGSCHL_CONT", "disabled", 6}, {"HIGH_REGSCHL_CONT", kHigh, 23}}},
        {"A-7", kA7, "Opportunity Schools and Full-Day Opportunity Classes:", 4110,
         {{"ELEM_REGSCHL_OPP", kElem, 7}, {"HIGH_REGSCHL_OPP", kHigh, 24}}},
        {"A-8", "Home and Hospital", bs ? "Home and Hospital:" : "Home and Hospital", 4530,
         {{"ELEM_REGSCHL_HOME", kElem, 8}, {"HIGH_REGSCHL_HOME", kHigh, 25}}},
        {"A-9", "Special Education - Special Day Class", "Special Education - Special Day Class:",
         4950, {{"ELEM_SP_EDU_SP_DAY_CLASS", kElem, 9}, {"HIGH_SP_EDU_SP_DAY_CLASS", kHigh, 26}}},
        {"A-10", kA10, kA10, 5400,
         {{"SpEdSNF56836Elem", kElem, 10, 0, nullptr, {}, 36},
          {"SpEdSNF56836High", kHigh, 27, 0, nullptr, {}, 35}}},
        {"A-11", kA11, kA11, 6000,
         {{"ELEM_SP_EDU_NONPUB_56366", kElem, 11}, {"HIGH_SP_EDU_NONPUB_56366", kHigh, 28}}},
        {"A-12", kA12, kA12, 6420,
         {{"ELEM_SP_EDU_NONPUB_56836", kElem, 12}, {"HIGH_SP_EDU_NONPUB_56836", kHigh, 29}}},
        {"A-13", kA13, "Community Day School (Divisor 70/135/180):", 6840,
         {{"ELEM_SP_EDU_COMM", kElem, 13}, {"HIGH_SP_EDU_COMM", kHigh, 30}}},
        {"A-14", kA14, "Extended Year Special Education - Special Day Class:", 7740,
         {{"ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", kElem, 14},
          {"HIGH_EXT_YEAR_SP_EDU_DAY_CLASS", kHigh, 31}}},
        {"A-15", kA15, kA15, 8220,
         {{"ExtSpEdSNF56836Elem", kElem, 15, 0, nullptr, {}, 37},
          {"ExtSpEdSNF56836High", kHigh, 32, 0, nullptr, {}, 38}},
         300, 0, nullptr, nullptr, 0, 8160},
        {"A-16", a16, a16, 8640,
         {{"ELEM_EXT_YEAR_NONPUB_56366", kElem, 16}, {"HIGH_EXT_YEAR_NONPUB_56366", kHigh, 33}}},
        {"A-17", a17, a17, bs ? 9120 : 9060,
         {{"ELEM_EXT_YEAR_NONPUB_56836", kElem, 17}, {"HIGH_EXT_YEAR_NONPUB_56836", kHigh, 34}}},
    };
    // clang-format on
    // The supplemental design's A-16 caption takes the room up to its line label.
    if (!bs) spec.lines[15].captionWidth = 5925;
    // The high school kindergarten box: never open, and on the basic aid choice page 30 twips
    // below its line.
    spec.boxes.push_back(BoxSpec{"HIGH_REGSCHL_KINDER", "", kKinder, "disabled", 18, 8445,
                                 bs ? 1440 : 1410, "Kindergarten:"});
    // The county caption must stand level with the county fields of the residence header: 120 as
    // in kBsHeader, 60 as in kSuppHeader. The district caption is at 480 in both variants, as in
    // both headers.
    const int headerTop = bs ? 120 : 60;
    spec.labels = {
        {"lblFields", 1001, "County of Residence", 180, headerTop, 5805, 330,
         "County of Residence:", LabelSpec::Bold},
        {"lblFields", 1002, "District of Residence", 180, 480, 5805, 330,
         "District of Residence:", LabelSpec::Bold},
        {"lblFieldsH", 1503,
         bs ? "Regular Elementary and High School ADA" : "Regular Elementary and High School (ADA)",
         180, 960, 6600, 330, "", LabelSpec::Bold},
        {"lblFieldsH", 1515,
         bs ? "Extended Year ADA (Divisor 175)" : "Extended Year (ADA)  (Divisor 175)", 180, 7290,
         6600, 330, "", LabelSpec::Bold},
        {"lblFieldsHE", 5001, "Elementary", 6825, 960, 1500, 330, "", LabelSpec::BoldCentered},
        {"lblFieldsHH", 5002, "High School", 8445, 960, 1500, 330, "", LabelSpec::BoldCentered},
    };
    // From a left of 180, which the labels above use, a caption of 5805 ends at 5985, 120 short of
    // the line label at 6105. The wider 5925 of the supplemental A-16 ends exactly at 6105, so it
    // cannot grow further without running into the label.
    spec.lineLayout.captionWidth = 5805;
    spec.lineLayout.labelLeft = 6105;
    spec.lineLayout.labelStyle = LabelSpec::Bold;
    // The lefts of a line's first and second box, under the Elementary and High School headings.
    // They serve the boxes that give no left of their own; A-1 gives 6840 and so stands 15 to the
    // right of its column.
    spec.lineLayout.boxLefts = {6825, 8445};
    spec.lineLayout.captionIndex = 0;
    spec.lineLayout.labelIndex = 0;
    // The viewport begins 120 below the page's top edge; a box on the visible top pages back.
    spec.frame.viewportTop = 120;
    spec.frame.pageUpAtTopEdge = true;
    spec.frame.contentDesignLeft = bs ? 60 : 0;
    spec.frame.contentDesignTop = 0;
    return spec;
}

// Lines B-1 to B-7: ROC/P, the four adult lines, the ADA totals (never open: the save
// calculates them) and the cumulative enrollment. The two designs differ in captions, tips,
// tops, the tag of the high school total and the extent of the content.
PageSpec otherAda(bool bs) {
    // Tab indexes run down the elementary column (11, 16, 20, 24, 28, 32, 36) and then down the
    // high school column (37 to 43). The elementary total is pushed after the lines, but its index
    // 32 keeps it between B-5 and B-7.
    PageSpec spec;
    spec.contentWidth = bs ? 10800 : 10440;
    spec.contentHeight = bs ? 4740 : 4470;
    // The doubled ampersand shows as a single one in a caption, where one alone would mark an
    // access key. The tip is shown as plain text and has just one.
    const char* b1 = bs ? "Regional Occupational Centers/Progs ADA (Divisor 85/135/175)"
                        : "Regional Occupational Centers && Programs (Divisor 85/135/175)";
    const char* b1Tip = bs ? "Regional Occupational Centers/Progs ADA (Divisor 85/135/175):"
                           : "Regional Occupational Centers & Programs (Divisor 85/135/175):";
    constexpr const char* b2 = "Concurrently Enrolled Secondary Students";
    constexpr const char* b3 = "Adults Enrolled, State Apportioned";
    // The two captions differ only in the capital of "Continuously"; the tip below is shared and
    // has the small letter.
    const char* b4 =
        bs ? "Students 21 Years or Older and Students 19 or Older Not Continuously Enrolled Since "
             "Their 18th Birthday, Participating in Full-Time Independent Study"
           : "Students 21 Years or Older and Students 19 or Older Not continuously Enrolled Since "
             "Their 18th Birthday, Participating in Full-Time Independent Study";
    constexpr const char* b4Tip =
        "Students 21 Years or Older and Students 19 or Older Not continuously Enrolled Since Their "
        "18th Birthday, Participating in Full-Time Independent Study:";
    constexpr const char* b5 = "Adults in Correctional Facilities ADA";
    const char* b7 = bs ? "Grades 1 - 12 Cumulative Enrollment Related to the ADA Reported in "
                          "Section A"
                        : "Grades 1-12 Cumulative Enrollment Related to the ADA Reported in "
                          "Section A";
    // The basic aid tip is the caption itself, without the closing colon that the supplemental tip
    // has.
    const char* b7Tip = bs ? b7
                           : "Grades 1-12 Cumulative Enrollment Related to the ADA Reported in "
                             "Section A:";
    // Entry 0 is B-1 and entry 6 is B-7. B-4 has a caption 480 high, which limits B-5: on the
    // basic aid page it ends at 2280 + 480 = 2760, ahead of B-5 at 2880, but on the supplemental
    // page at 2370 + 480 = 2850, exactly where B-5 begins.
    const int tops[7] = {540,
                         bs ? 1410 : 1380,
                         bs ? 1860 : 1830,
                         bs ? 2280 : 2370,
                         bs ? 2880 : 2850,
                         bs ? 3510 : 3270,
                         bs ? 3960 : 3720};
    // clang-format off
    spec.lines = {
        {"B-1", b1, b1Tip, tops[0],
         {{"ELEM_REG_OCCU_ADA", "disabled", 11, 6820}, {"HIGH_REG_OCCU_ADA", kHigh, 37, bs ? 8440 : 8400}},
         300, 6100},
        {"B-2", b2, b2, tops[1],
         {{"ELEM_ADULT_EDU_CONCURR", "disabled", 16}, {"HIGH_ADULT_EDU_CONCURR", kHigh, 38}}},
        {"B-3", b3, b3, tops[2],
         {{"ELEM_ADULT_EDU_NOT_CONCURR", "disabled", 20}, {"HIGH_ADULT_EDU_NOT_CONCURR", kHigh, 39}}},
        {"B-4", b4, b4Tip, tops[3],
         {{"ELEM_ADULT_STU_18TH_FULL_STUDY", "disabled", 24},
          {"HIGH_ADULT_STU_18TH_FULL_STUDY", kHigh, 40}},
         480},
        {"B-5", b5, b5, tops[4],
         {{"ELEM_ADULT_EDU_CORRECTIONAL", "disabled", 28}, {"HIGH_ADULT_EDU_CORRECTIONAL", kHigh, 41}}},
        {"B-6", "ADA Totals", "ADA Totals:", tops[5],
         {{"HIGH_ADA_TOT", bs ? "high;disabled" : "disabled", 42, 8445}},
         300, 0, "ADA Totals"},
        {"B-7", b7, b7Tip, tops[6],
         {{"ELEM_GRADE1TO12_CUM_ADA", kElem, 36, bs ? 0 : 6840}, {"HIGH_GRADE1TO12_CUM_ADA", kHigh, 43}},
         300, 0, nullptr, forms::entry::kHoursFormat},
    };
    // clang-format on
    // The elementary total stands on its own: 30 twips above its line on the supplemental page.
    spec.boxes.push_back(BoxSpec{"ELEM_ADA_TOT", "", "ADA Totals", "disabled", 32, 6825,
                                 bs ? tops[5] : 3240, "ADA Totals:"});
    spec.labels = {
        {"lblFieldsHE", -1, "Elementary", 6820, 300, 1500, 336, "", LabelSpec::BoldCentered},
        {"lblFieldsHH", -1, "High School", 8440, 300, 1500, 336, "", LabelSpec::BoldCentered},
        {"lblFieldsH", -1,
         bs ? "Classes for Adults ADA (Divisor 85/135/175)"
            : "Classes for Adults (ADA) (Divisor 85/135/175)",
         180, 960, 7995, 330, "", LabelSpec::Bold},
    };
    spec.lineLayout.captionWidth = 5805;
    spec.lineLayout.labelLeft = 6105;
    // Boxes take these lefts in the order they are listed. B-6 lists only the high school total,
    // so it has to give 8445 itself; as the first box of its line it would otherwise stand in the
    // elementary column.
    spec.lineLayout.boxLefts = {6825, 8445};
    spec.frame.pageUpAtTopEdge = true;
    spec.frame.frameTabsFirst = true;
    spec.frame.contentDesignLeft = bs ? 0 : -60;
    spec.frame.contentDesignTop = bs ? 0 : 60;
    return spec;
}

// Each entry is a name, left, top, width and height. The county number ends at 6180 + 700 = 6880,
// before its name at 6960, and the name ends at 10760, inside the content width of 10800.
const ResidenceHeaderLayout kBsHeader{
    {"LBLRESCOUNTYID", 6180, 120, 700, 195},
    {"LBLRESSCHOOLDISTID", 6180, 480, 700, 195},
    {"LBLRESCOUNTYNAME", 6960, 120, 3800, 195},
    {"LBLRESSCHOOLDISTNAME", 6960, 480, 3800, 195},
    false,
};

// The number fields are wider here, 950, so the names begin further right: 6120 + 950 = 7070, then
// the name from 7140 to 10740. A change to the county top also has to be made in headerTop.
const ResidenceHeaderLayout kSuppHeader{
    {"LBLRESCOUNTYID", 6120, 60, 950, 195},
    {"LBLRESSCHOOLDISTID", 6120, 480, 950, 195},
    {"LBLRESCOUNTYNAME", 7140, 60, 3600, 195},
    {"LBLRESSCHOOLDISTNAME", 7140, 480, 3600, 195},
    false,
};

}  // namespace

PageSpec ResidencePage::Spec(ResidencePageDesign design) {
    const bool firstPage = design == ResidencePageDesign::ctlATT_SD_BS_1 ||
                           design == ResidencePageDesign::ctlATT_SD_SUPP_1;
    // The page chooses the builder and the variant is only a flag, so the two screens share one
    // table for each page.
    PageSpec spec = firstPage ? regularAda(isBs(design)) : otherAda(isBs(design));
    // Set here for all four designs, as neither builder fills it in.
    spec.module = QString::fromLatin1(moduleOf(design));
    spec.negativeFigures = false;  // ADA and enrollment
    return spec;
}

// The base class is built first, from the static Spec(), so picParent() and picChild() can be used
// in the body.
ResidencePage::ResidencePage(ResidencePageDesign design, QWidget* parent)
    : forms::entry::EntryPage(Spec(design), parent), design_(design) {
    // Only the two regular designs get a header; the other two go through neither branch and leave
    // header_ as it was declared. Code that uses it has to allow for that.
    if (design == ResidencePageDesign::ctlATT_SD_BS_1) {
        // The header is created on the same inner picture that holds the page's content, so its
        // positions are meant in content coordinates, like those of the captions beside it.
        header_ = new ResidenceHeader(picParent()->picChild(), kBsHeader);
    } else if (design == ResidencePageDesign::ctlATT_SD_SUPP_1) {
        header_ = new ResidenceHeader(picParent()->picChild(), kSuppHeader);
    }
}

}  // namespace app
