#pragma once
// The pages of the charter revenue-limit screen as data: section A "Elementary and High School"
// (ctlATT_CS_RL_1, with the ceased-operation question), the supplemental instructional hours
// (ctlATT_CS_RL_2) and the days of operation (ctlATT_CS_RL_3, a track page).
//
// What the days page's SetLEAType follows is handed in as facts: the report period (3 Annual)
// and whether the school ceased operation during the year ("CeasedOperation"). Its controls are
// chosen by tag: every control whose tag holds "A" or "B" (the track controls and the frame's
// panels) follows the period and the answer; then the mode found in the boxes (single-track days
// above 0, a track shown, neither) and, before Annual, the answer open the rest.

#include "forms/entry/EntryPage.h"
#include "forms/entry/TrackPage.h"

namespace app::revenuelimit {

constexpr const char* kCeasedOperation = "CeasedOperation";

forms::entry::LeaFacts daysFacts(int period, bool ceasedOperation);

// The days and section C ADA of each track: letters A to E before the 17 bases, in line order.
const forms::entry::TrackColumns& revenueLimitTracks();

forms::entry::PageSpec sectionAPageSpec();
forms::entry::PageSpec hoursPageSpec();
forms::entry::TrackPageSpec daysPageSpec();

// Section A. The answer to "Did the charter school cease operation during the current fiscal
// year?" reaches the screen as OptionChosen with the button's name (OpDayYes, OpDayNo); at
// Annual SetLEAType closes both buttons.
class ctlATT_CS_RL_1 : public forms::entry::EntryPage {
  public:
    explicit ctlATT_CS_RL_1(QWidget* parent = nullptr);

    bool OptionDayYes() const { return OptionValue(QStringLiteral("OpDayYes")); }
    void setOptionDayYes(bool on) { setOptionValue(QStringLiteral("OpDayYes"), on); }
    bool OptionDayNo() const { return OptionValue(QStringLiteral("OpDayNo")); }
    void setOptionDayNo(bool on) { setOptionValue(QStringLiteral("OpDayNo"), on); }
};

}  // namespace app::revenuelimit
