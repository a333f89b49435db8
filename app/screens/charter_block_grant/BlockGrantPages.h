#pragma once
// The pages of the charter block grant screen as data: the ADA page "Elementary and High School"
// (ctlATT_CS_BG_U_1), the NPS/LCI page (ctlAttCsBgU4), the days-of-operation page
// (ctlATT_CS_BG_U_3, a track page) and the supplemental hours page (ctlATT_CS_BG_U_2), and the
// elementary/high school NPS/LCI page (ctlAttCsBgEhs4), which no screen places.
//
// What their SetLEAType follows is handed in as facts: the record type of the row shown
// ("RecordType": 1 resident, 11 non-resident, 2 supplemental hours; 0 before any row), the
// report period (3 Annual) and whether the school ceased operation during the year
// ("CeasedOperation"), which opens the days of operation before Annual.

#include "forms/entry/EntryPage.h"
#include "forms/entry/TrackPage.h"

namespace app::blockgrant {

constexpr const char* kRecordType = "RecordType";
constexpr const char* kCeasedOperation = "CeasedOperation";

forms::entry::LeaFacts pageFacts(int recordType, int period, bool ceasedOperation);

// The days and ADA of each track: letters A to E before the 31 bases.
const forms::entry::TrackColumns& blockGrantTracks();

// Which controls of the days page open, for a record type, period and ceased-operation answer.
forms::entry::TrackAccess daysAccess(const forms::entry::LeaFacts& facts);

forms::entry::PageSpec adaPageSpec();
forms::entry::PageSpec npsLciPageSpec();
forms::entry::PageSpec ehsNpsLciPageSpec();
forms::entry::TrackPageSpec daysPageSpec();

// The hours page: the ceased-operation and first-year questions, the date instruction commenced
// and section D. "Yes" to the first-year question opens the date box; "No" closes it and empties
// it to its mask.
// The four answers reach the screen as OptionChosen with the button's name (Opt1, Opt2,
// OpDayYes, OpDayNo), after the page's own reaction.
class ctlATT_CS_BG_U_2 : public forms::entry::EntryPage {
  public:
    explicit ctlATT_CS_BG_U_2(QWidget* parent = nullptr);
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
    // The focus to the D-1 elementary box (nothing when it cannot take it).
    void MoveToFirstTextBox();
};

}  // namespace app::blockgrant
