/*
 * Turns a screen's record into the LEA facts its pages read, and ties pages to the program's key
 * handling and current residence.
 */
#include "app/screens/common/EntryPages.h"

#include "app/data/WindowUtilities.h"
#include "app/navigation/NavigationState.h"

namespace app {

forms::entry::LeaFacts leaFactsOf(const clsGlobalParam& gp) {
    forms::entry::LeaFacts facts;
    facts.gradeLow = gp.GradeEditLow;
    facts.gradeHigh = gp.GradeEditHigh;
    facts.period = gp.ReportPeriod;
    return facts;
}

void SetLEAType(forms::entry::EntryPage& page, const clsGlobalParam& gp) {
    page.SetLEAType(leaFactsOf(gp));
}

void hostEntryPage(forms::entry::EntryPage& page) {
    page.BoxKeyPress = [](int& keyAscii) { MySendKey(static_cast<int16_t>(keyAscii)); };
    page.ResidenceIds = [] {
        // Read at each call, so the page gets the residence current then, not the one at hosting
        // time.
        const NavigationState& nav = navigationState();
        return std::pair<long, long>(nav.SharedResCountyId, nav.SharedResDistrictId);
    };
}

}  // namespace app
