/*
 * Reaches the shared connection through the program-wide holder and turns the zero date into Null
 * for storing.
 */
#include "app/status/StatusDb.h"

#include "app/data/AppState.h"
#include "app/data/clsMyAdoUtils.h"

namespace app::statusdb {

ado::ConnectionPtr conn() {
    return adoUtils().Conn();
}

std::string connectionString() {
    return adoUtils().ConnectionString;
}

// Compares exactly: a serial of 0.5, a time without a day, counts as set.
bool isZeroDate(const vb::Date& d) {
    return d.serial == 0.0;
}

vb::Variant dateValue(const vb::Date& d) {
    return isZeroDate(d) ? vb::Variant::Null() : vb::Variant(d);
}

}  // namespace app::statusdb
