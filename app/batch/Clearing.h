#pragma once
// ClearCalculatedWorksheets: the worksheet rows a batch type produces, deleted for the logon
// scope and the report year and period before a run (and on the screen's Delete). The tables are
// those the form catalogue marks as batch worksheets of the type ('S', or 'RS' for county offices
// and districts). The clearing is one transaction: a table that cannot be cleared leaves every
// table as it was and says why. A type and logon group the scope table does not know delete
// nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ado/Connection.h"

namespace app::batch {

struct ClearScope {
    std::string batchType;
    int16_t logonUserGroup = 0;
    int32_t year = 0;
    int32_t period = 0;
    int32_t logonCounty = 0;
    int32_t logonDistrict = 0;
    int32_t logonSchool = 0;
};

struct ClearResult {
    bool cleared = false;
    std::vector<std::string> tables;  // the tables cleared, in catalogue order
    std::string failure;
};

// Called after each table (the screen shows its progress and lets events run).
ClearResult ClearCalculatedWorksheets(const ado::ConnectionPtr& conn, const ClearScope& scope,
                                      const std::function<void()>& afterTable = nullptr);

}  // namespace app::batch
