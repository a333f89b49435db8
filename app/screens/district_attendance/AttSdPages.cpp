#include "app/screens/district_attendance/AttSdPages.h"

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsGlobalParam.h"
#include "forms/entry/BoxLook.h"
#include "forms/entry/EntryPage.h"
#include "vb/Procedure.h"

namespace app {

const char* const kAdultEdCoeSql =
    "select * from qvn_leas  where  stat_type = 'OPEN' and AdultEdCOEParticipation = -1 and "
    "fiscal_year = ? and school_district_id = ? and county_id = ?";
const char* const kApprenticeSql =
    "select * from qvn_leas  where  stat_type = 'OPEN' and ApprenticeProgram = -1 and "
    "fiscal_year = ? and LEA_TYPE = 3 AND school_district_id = ? and county_id = ?";

namespace {

using forms::entry::EntryPage;
using forms::entry::LeaFacts;

// Each box closed in a step of its own under the page's SetLEAType, as its statements are.
void closeBoxes(vb::Procedure& proc, EntryPage& page, const QStringList& boxes) {
    for (const QString& name : boxes) {
        proc.step([&] { forms::entry::DisableControl(*page.Controls().Item(name)); });
    }
}

long directoryRows(const char* sql) {
    const clsGlobalParam& gp = globalParam();
    return paramquery::query(sql,
                             {vb::Variant::Long(gp.ReportYear), vb::Variant::Long(gp.DistrictID),
                              vb::Variant::Long(gp.CountyID)})
        ->RecordCount();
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
        bool applies = false;
        proc.step([&] {
            const int32_t type = globalParam().RocpType;
            applies = type == 1 || type == 5;
        });
        if (applies) closeBoxes(proc, page, boxes);
    };
}

forms::entry::LeaRule directoryRule(const char* sql, CloseWhen when, QStringList boxes) {
    return [sql, when, boxes = std::move(boxes)](EntryPage& page, const LeaFacts&) {
        vb::Procedure proc(page.spec().module.toStdString(), "SetLEAType");
        long rows = 0;
        // A failed query goes on into the closing steps.
        const bool read = proc.step([&] { rows = directoryRows(sql); });
        const bool found = rows > 0;
        if (!read || found == (when == CloseWhen::Found)) closeBoxes(proc, page, boxes);
    };
}

}  // namespace app
