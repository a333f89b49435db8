/*
 * Builds the frame settings and the closing rules that a page puts into its spec. A rule keeps its
 * box names, and its query if it has one, from the time it is made, but reads the program-wide
 * record only when it runs, so each run judges the district current at that moment. It first
 * decides in one guarded step, then closes its boxes one by one.
 */
#include "app/screens/district_attendance/AttSdPages.h"

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/clsGlobalParam.h"
#include "forms/entry/BoxLook.h"
#include "forms/entry/EntryPage.h"
#include "vb/Procedure.h"

namespace app {

const char* const kAdultEdCoeSql =
    "select * from qvn_leas  where  stat_type = 'OPEN' and AdultEdCOEParticipation = -1";
const char* const kApprenticeSql =
    "select * from qvn_leas  where  stat_type = 'OPEN' and ApprenticeProgram = -1 and "
    "LEA_TYPE = 3";

namespace {

using forms::entry::EntryPage;
using forms::entry::LeaFacts;

// Each box closed in a step of its own under the page's SetLEAType, as its statements are.
void closeBoxes(vb::Procedure& proc, EntryPage& page, const QStringList& boxes) {
    for (const QString& name : boxes) {
        proc.step([&] { forms::entry::DisableControl(*page.Controls().Item(name)); });
    }
}

// The directory rows of the program's district in the year that the query also selects.
long directoryRows(const char* sql) {
    Statement s{sql, {}};
    // The key is joined on with "and", so the query text must already have a where clause, as both
    // constants do.
    RecordKey::of(globalParam(), key::Year | key::County | key::District).appendAnd(s);
    return paramquery::query(s)->RecordCount();
}

}  // namespace

forms::entry::FrameSettings laterPageFrame() {
    forms::entry::FrameSettings frame;
    frame.cornerHeight = forms::entry::FrameSettings::CornerHeight::BarHeight;
    frame.contentDesignLeft = 0;
    frame.contentDesignTop = 0;
    frame.frameTabsFirst = true;
    return frame;
}

forms::entry::LeaRule rocpRule(QStringList boxes) {
    return [boxes = std::move(boxes)](EntryPage& page, const LeaFacts&) {
        vb::Procedure proc(page.spec().module.toStdString(), "SetLEAType");
        // Stays false when the step fails, so a failure here closes nothing, unlike in
        // directoryRule.
        bool applies = false;
        proc.step([&] {
            const int32_t type = globalParam().RocpType;
            applies = type == 1 || type == 5;
        });
        if (applies) closeBoxes(proc, page, boxes);
    };
}

forms::entry::LeaRule directoryRule(const char* sql, CloseWhen when, QStringList boxes) {
    // Only the pointer to the query is kept: the text must outlive the rule, as a string literal
    // does.
    return [sql, when, boxes = std::move(boxes)](EntryPage& page, const LeaFacts&) {
        vb::Procedure proc(page.spec().module.toStdString(), "SetLEAType");
        long rows = 0;
        // A failed query goes on into the closing steps.
        const bool read = proc.step([&] { rows = directoryRows(sql); });
        const bool found = rows > 0;
        // With Found, 2 rows give true == true and close; with NotFound, 0 rows give false ==
        // false and close.
        if (!read || found == (when == CloseWhen::Found)) closeBoxes(proc, page, boxes);
    };
}

}  // namespace app
