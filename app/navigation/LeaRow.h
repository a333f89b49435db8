#pragma once
// The cells of one row of the main window's LEA grid (DISTRICT_ID, SCHOOL_ID, SCHOOL_NAME,
// DISTRICT_NAME, SELPA_AU_REGION, SELPA_ID, ...), taken when the row is current, found by field
// name without regard to case.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vb/Variant.h"

namespace ado {
class Recordset;
}

namespace app {

class LeaRow {
  public:
    LeaRow() = default;
    // The current row of the recordset; an empty row when it has none.
    static LeaRow fromCurrent(const ado::Recordset& rs);

    bool empty() const { return fields_.empty(); }
    // Null for a field the row does not have.
    vb::Variant value(std::string_view field) const;
    // The value as text; "" for Null or a missing field.
    std::string text(std::string_view field) const;
    void set(std::string field, vb::Variant value);

  private:
    std::vector<std::pair<std::string, vb::Variant>> fields_;
};

}  // namespace app
