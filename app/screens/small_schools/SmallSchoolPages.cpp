/*
 * Builds the pages on which one school's row is entered. Three layout functions return plain data,
 * a page spec plus heading positions, and SmallSchoolPage hands the spec to its EntryPage base
 * before putting its own bold labels on the content widget. The layouts take their common settings
 * from frameOf and differ in sizes, lines and heading text. An id given to the page goes to
 * SchoolHeader, which formats it and looks up the name in QVN_LEAS. The captions are the header's
 * storage, so reading the id back returns the padded text.
 */
#include "app/screens/small_schools/SmallSchoolPages.h"

#include <QFont>

#include "app/data/ParamQuery.h"
#include "forms/Label.h"
#include "vb/Conversion.h"

namespace app {

namespace {

using forms::entry::DateBoxSpec;
using forms::entry::LabelSpec;
using forms::entry::LineSpec;
using forms::entry::PageSpec;

constexpr int kHeadingTop = 480;

// Bold is set on a copy of the label's own font, so its family and size stay as they were.
// Autosize is on, which makes the width of 100 a starting value; a caller that needs a fixed width
// must turn it off and move the label again.
forms::Label* boldLabel(QWidget* content, const char* name, int left, int top) {
    auto* l = new forms::Label(content);
    l->setName(QString::fromLatin1(name));
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    l->setAutoSize(true);
    l->Move(left, top, 100, 255);
    return l;
}

// The frame of all three pages: no page-up at the top edge, no rules.
PageSpec frameOf(const char* module, int width, int height, int contentWidth, int contentHeight) {
    PageSpec spec;
    spec.module = QString::fromLatin1(module);
    spec.negativeFigures = false;  // teachers and ADA
    spec.width = width;
    spec.height = height;
    spec.contentWidth = contentWidth;
    spec.contentHeight = contentHeight;
    spec.frame.pageUpAtTopEdge = false;
    spec.leaRules.clear();
    spec.lineLayout.labelLeft = 6105;
    spec.lineLayout.labelWidth = 600;
    return spec;
}

}  // namespace

SchoolHeader::SchoolHeader(QWidget* content, int idLeft, int nameLeft, int top)
    : lblSchoolId(boldLabel(content, "lblSchoolId", idLeft, top)),
      lblSchoolName(boldLabel(content, "lblSchoolName", nameLeft, top)) {}

QString SchoolHeader::SCHOOL_ID() const {
    return lblSchoolId->Caption();
}

QString SchoolHeader::schoolName() const {
    return lblSchoolName->Caption();
}

// Surrounding blanks are dropped first. "12345" is a number and shows as "0012345"; "A12" is not,
// so it shows as typed with an empty name and no query is run. Seven is a minimum width: 12345678
// keeps its eight digits.
void SchoolHeader::setSCHOOL_ID(const QString& id) {
    bool number = false;
    const qlonglong value = id.trimmed().toLongLong(&number);
    if (id.trimmed().isEmpty()) {
        lblSchoolId->setCaption({});
        lblSchoolName->setCaption({});
        return;
    }
    // Seven digits with leading zeros; a longer id is shown whole.
    lblSchoolId->setCaption(number ? QStringLiteral("%1").arg(value, 7, 10, QLatin1Char('0'))
                                   : id.trimmed());
    if (!number) {
        lblSchoolName->setCaption({});
        return;
    }
    try {
        auto rs = paramquery::query(
            "select SCHOOL_NAME from QVN_LEAS where SCHOOL_ID = ? and CHARTER_ID = 'N' "
            "order by FISCAL_YEAR",
            {vb::Variant(static_cast<double>(value))});
        // Starts empty, so a missing row or a null name clears the label. Rows come in ascending
        // FISCAL_YEAR and the code does not move on to later ones.
        QString name;
        if (paramquery::hasRows(rs) && !rs->Value("SCHOOL_NAME").isNull()) {
            name = QString::fromStdString(vb::CStr(rs->Value("SCHOOL_NAME")));
        }
        lblSchoolName->setCaption(name);
    } catch (const std::exception&) {
        // A name that cannot be read leaves the one shown before.
    }
}

// The staff column is called NumberOfTeacher in all three layouts because
// frmSmallSchool::SaveAllowed reads it by that name whatever the kind.
SmallSchoolPageLayout continuationPage() {
    PageSpec spec = frameOf("ctlBRL_SD_NSCHS_ADA_1", 10200, 7860, 10800, 4500);
    spec.lineLayout.boxLefts = {6825};
    // (label, caption, tip, top, boxes (column, tag, tab index))
    spec.lines = {
        {"A-1", "Date Approved", "", 960, {}},
        {"A-2", "Number of FTE Certificated Employees", "Number of FTE Certificated Employees:",
         1440, {{"NumberOfTeacher", "", 2}}, 300, 0, nullptr, "#,##0; (#,##0)"},
        {"A-3", "High School Continuation Education ADA",
         "High School Continuation Education ADA:", 1920, {{"HIGH_ADA", "", 3}}, 300, 0, nullptr,
         "#,##0.00; (#,##0.00)"},
    };
    // Line A-1 has no number box; this date box fills the gap by repeating its top of 960. Tab
    // index 1 puts it ahead of the boxes numbered 2 and 3. The name must equal kDateColumn in
    // frmSmallSchool.cpp, which reads and writes the date through it.
    spec.dateBoxes = {DateBoxSpec{"DaterApproved", 6840, 960, 1}};
    return {spec, "New Necessary Small Continuation High School", 180, 4515, 6240, 6600};
}

SmallSchoolPageLayout elementaryPage() {
    PageSpec spec = frameOf("ctlBRL_SD_NSES_ADA_1", 13005, 2850, 10800, 2820);
    spec.lineLayout.boxLefts = {6840};
    spec.lines = {
        {"A-1", "Number of Teachers", "Number of FTE Certificated Teachers:", 960,
         {{"NumberOfTeacher", "", 1}}, 300, 0, nullptr, "0"},
        {"A-2", "Elementary  ADA", "Elementary  ADA:", 1440,
         {{"ELEM_ADA_GRADEK8", "", 2, 6825}}, 300, 0, nullptr, "#0.00"},
    };
    return {spec, "Necessary Small Elementary School [E.C. 42280]", 120, 4455, 5760, 6720};
}

SmallSchoolPageLayout highPage() {
    PageSpec spec = frameOf("ctlBRL_SD_NSHS_ADA_1", 9495, 4740, 10800, 3780);
    spec.lineLayout.boxLefts = {6840};
    spec.lines = {
        {"A-1", "Number of FTE Certificated Employees", "Number of FTE Certificated Employees:",
         960, {{"NumberOfTeacher", "", 1}}, 300, 0, nullptr, "#0"},
        {"A-2", "High School ADA", "High School ADA:", 1440,
         {{"HIGH_ADA_GRADE9TO12", "", 2, 6825}}, 300, 0, nullptr, "#,##0.00"},
    };
    return {spec, "Necessary Small High School [E.C. 42280]", 120, 4455, 5760, 6720};
}

// The base is constructed before header_, so the content widget already exists when the header's
// labels are placed on it.
SmallSchoolPage::SmallSchoolPage(const SmallSchoolPageLayout& layout, QWidget* parent)
    : forms::entry::EntryPage(layout.spec, parent),
      header_(picParent()->picChild(), layout.idLeft, layout.nameLeft, kHeadingTop) {
    forms::Label* heading = boldLabel(picParent()->picChild(), "Label1", layout.headingLeft,
                                      kHeadingTop);
    // Autosize goes off before the move so that the layout's width holds whatever the caption. On
    // the continuation page the heading ends at 180 + 4515 = 4695, clear of the id at 6240.
    heading->setAutoSize(false);
    heading->Move(layout.headingLeft, kHeadingTop, layout.headingWidth, 255);
    heading->setCaption(QString::fromLatin1(layout.heading));
}

}  // namespace app
