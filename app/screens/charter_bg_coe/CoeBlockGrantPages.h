#pragma once
// The three pages of the county office charter block grant screen as data:
//  - ctlAttCsBgCoe_1 "Elementary and High School": the ceased-operation and first-year questions,
//    the date instruction commenced, lines A-1 to A-60 (each with a grey filler in the column it
//    does not use) and the totals, which the calculation fills;
//  - ctlAttCsBgCoe_2 "Supplemental Instructional Hours": lines B-1 to B-6 (the two B-6 totals
//    stand under the column the other one's name says, as the row keeps them);
//  - ctlAttCsBgCoe_3 "Days of Operation": a track page (single or multi track, tracks A to E, the
//    state board waiver, lines C-1 to C-32).
//
// Page 1's SetLEAType opens the date box for a first-year Yes, closes it for No, and closes the
// ceased-operation answer at Annual. Page 3 opens at Annual, and before it while the school ceased
// operation ("CeasedOperation"); page 2 keeps its design.

#include "forms/entry/EntryPage.h"
#include "forms/entry/TrackPage.h"

namespace app::coeblockgrant {

constexpr const char* kCeasedOperation = "CeasedOperation";

forms::entry::LeaFacts pageFacts(int period, bool ceasedOperation);

// The days and ADA of each track: the letters A to E before the 31 bases, in the order a save
// writes them (the regular lines, the extended-year lines, the NPS/LCI lines, the track's days).
const forms::entry::TrackColumns& coeTracks();

forms::entry::TrackAccess daysAccess(const forms::entry::LeaFacts& facts);

forms::entry::PageSpec hoursPageSpec();
forms::entry::TrackPageSpec daysPageSpec();

// The first page, with its questions as properties. Choosing "Yes" to the first-year question
// opens the date box; "No" closes it and empties it to its mask. The screen hears each answer as
// OptionChosen with the button's name (Opt1, Opt2, OpDayYes, OpDayNo), after that reaction.
class ctlAttCsBgCoe_1 : public forms::entry::EntryPage {
  public:
    explicit ctlAttCsBgCoe_1(QWidget* parent = nullptr);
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

}  // namespace app::coeblockgrant
