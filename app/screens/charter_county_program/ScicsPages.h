#pragma once
// The four pages of the charter county-program screen as data:
//  - ctlSciCs_1 "Elementary and High School": the cease-operation and first-year questions, the
//    date instruction commenced and lines in two columns (68 boxes);
//  - ctlSciCs_2 "ROC/P, Adults and OrvWORKS": lines B-1 to B-12, the Elementary column closed;
//  - ctlSciCs_3 "Supplemental Instructional Hours and Other": lines C-1 to C-9, with the totals of
//    C-8 and four cells (ST1, ST3, ST5, ST6) that the row binding passes over;
//  - ctlSciCs_4 "Days of Operation": the track page, one ScicsTrack row shown at a time.
// Pages 2 and 3 keep their design states: they have no rules of their own.

#include "forms/entry/EntryPage.h"
#include "forms/entry/TrackPage.h"

namespace app::scics {

// The fact the days page follows besides the period: days of operation are reported (the
// cease-operation answer is Yes, or the period is Annual).
constexpr const char* kDaysReported = "DaysReported";

forms::entry::LeaFacts pageFacts(int period, bool daysReported);

// The days page's boxes: the multi-track days and the 44 per-track values, each named as its
// ScicsTrack column (a track row holds them under the same names: no letters).
const forms::entry::TrackColumns& scicsTrackColumns();

// Which controls of the days page open, by period and whether days are reported.
forms::entry::TrackAccess daysAccess(const forms::entry::LeaFacts& facts);

forms::entry::PageSpec rocpPageSpec();
forms::entry::PageSpec hoursPageSpec();
forms::entry::TrackPageSpec daysPageSpec();

// The first page. "Yes" to the first-year question opens the date box, "No" closes it and
// empties it to its mask; its SetLEAType closes the boxes tagged "disabled", sets the date box by
// the first-year answer and closes the cease-operation buttons at Annual. The answers reach the
// screen as OptionChosen (Opt1, Opt2, OpDayYes, OpDayNo), after the page's own reaction. The
// first box of each column scrolls the page back to its top when it takes the focus.
class ctlSciCs_1 : public forms::entry::EntryPage {
  public:
    explicit ctlSciCs_1(QWidget* parent = nullptr);
    static forms::entry::PageSpec Spec();

    bool OptionYes() const { return OptionValue(QStringLiteral("Opt1")); }
    void setOptionYes(bool on) { setOptionValue(QStringLiteral("Opt1"), on); }
    bool OptionNo() const { return OptionValue(QStringLiteral("Opt2")); }
    void setOptionNo(bool on) { setOptionValue(QStringLiteral("Opt2"), on); }
    bool OptionDayYes() const { return OptionValue(QStringLiteral("OpDayYes")); }
    void setOptionDayYes(bool on) { setOptionValue(QStringLiteral("OpDayYes"), on); }
    bool OptionDayNo() const { return OptionValue(QStringLiteral("OpDayNo")); }
    void setOptionDayNo(bool on) { setOptionValue(QStringLiteral("OpDayNo"), on); }
    QString Dater() const { return DateText(QStringLiteral("Dater")); }
    void setDater(const QString& text) { setDateText(QStringLiteral("Dater"), text); }
};

}  // namespace app::scics
