/*
 * Copies the current row of a recordset into name and value pairs that no longer depend on its
 * position. Reads and writes both compare names through sameName, so they agree on case.
 */
#include "app/navigation/LeaRow.h"

#include "ado/Recordset.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace app {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return vb::StrComp(a, b, vb::CompareMode::Text) == 0;
}

}  // namespace

LeaRow LeaRow::fromCurrent(const ado::Recordset& rs) {
    LeaRow row;
    // State is tested first, so the position is asked of an open recordset only.
    if (rs.State() != ado::adStateOpen || rs.IsBOF() || rs.IsEOF()) return row;
    const ado::Fields& fields = rs.Fields();
    for (int i = 0; i < static_cast<int>(fields.Count()); ++i) {
        const ado::Field field = fields.Item(i);
        row.set(field.Name(), field.Value());
    }
    return row;
}

vb::Variant LeaRow::value(std::string_view field) const {
    for (const auto& [name, value] : fields_) {
        if (sameName(name, field)) return value;
    }
    return vb::Variant::Null();
}

std::string LeaRow::text(std::string_view field) const {
    const vb::Variant v = value(field);
    return v.isNull() || v.isEmpty() ? std::string() : vb::CStr(v);
}

// A name already held in another case keeps its spelling and place and only its value changes, so
// set never stores a field twice.
void LeaRow::set(std::string field, vb::Variant value) {
    for (auto& [name, held] : fields_) {
        if (sameName(name, field)) {
            held = std::move(value);
            return;
        }
    }
    fields_.emplace_back(std::move(field), std::move(value));
}

}  // namespace app
