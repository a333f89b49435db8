#pragma once
// The pages of the necessary small school screens: one school per row. The heading shows the
// school's seven-digit id and its name (SchoolHeader); below it the school's lines: the approval
// date (continuation schools only), the certificated staff (FTE) and the school's ADA. The
// pages have no rules of their own: SetLEAType leaves every box as it is.

#include <QString>

#include "forms/entry/EntryPage.h"

namespace forms {
class Label;
}

namespace app {

// The heading of a school row: the id written with seven digits ("0012345") and the name of the
// school's non-charter directory row (of any year). Writing it raises no change of the page.
class SchoolHeader {
  public:
    SchoolHeader(QWidget* content, int idLeft, int nameLeft, int top);

    // The id as shown; "" when no school is shown.
    QString SCHOOL_ID() const;
    // Shows a school by its id ("" for none: both labels empty). An id that the directory does
    // not hold as a non-charter school shows with an empty name.
    void setSCHOOL_ID(const QString& id);
    QString schoolName() const;

    forms::Label* lblSchoolId;
    forms::Label* lblSchoolName;
};

// The layout of one small school page.
struct SmallSchoolPageLayout {
    forms::entry::PageSpec spec;
    const char* heading;  // the bold label in front of the school
    int headingLeft;
    int headingWidth;
    int idLeft;
    int nameLeft;
};

SmallSchoolPageLayout continuationPage();  // ctlBRL_SD_NSCHS_ADA_1
SmallSchoolPageLayout elementaryPage();    // ctlBRL_SD_NSES_ADA_1
SmallSchoolPageLayout highPage();          // ctlBRL_SD_NSHS_ADA_1

class SmallSchoolPage : public forms::entry::EntryPage {
  public:
    explicit SmallSchoolPage(const SmallSchoolPageLayout& layout, QWidget* parent = nullptr);

    SchoolHeader& header() { return header_; }
    QString SCHOOL_ID() const { return header_.SCHOOL_ID(); }
    void setSCHOOL_ID(const QString& id) { header_.setSCHOOL_ID(id); }

  private:
    SchoolHeader header_;
};

}  // namespace app
