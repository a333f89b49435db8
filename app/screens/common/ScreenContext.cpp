/*
 * Assembles a screen's starting context from program-wide state: the parameter record is copied
 * first, and the copy's year and LEA then select the directory row.
 */
#include "app/screens/common/ScreenContext.h"

#include "app/data/AppState.h"
#include "app/data/RecordKey.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsMyAdoUtils.h"

namespace app {

ScreenContext currentScreenContext() {
    ScreenContext context;
    globalParam().CopyTo(context.param);
    // Tests the prefix only: rfind from position 0 can match nowhere else.
    context.correctionMode = appState().gstrPeriod.rfind("PY", 0) == 0;
    const clsGlobalParam& gp = context.param;
    auto row = clsDataAccess().GetRecordset(
        RecordKey::of(gp, key::Year | key::Lea).where("select * from QVN_LEAS"), adoUtils().Conn());
    if (row && !(row->IsBOF() && row->IsEOF())) context.leaRow = row;
    return context;
}

}  // namespace app
