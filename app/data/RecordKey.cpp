/*
 * Keeps one optional value per key column, in a slot numbered by the column's bit. conditions()
 * and values() walk the slots in the same order, so each '?' meets its own value whatever the
 * order of the set calls. The append functions add the text and the values to a Statement
 * together.
 */
#include "app/data/RecordKey.h"

#include "app/data/clsGlobalParam.h"

namespace app {

namespace {

// Indexed by bit number: the entries must stay in the order of key::Column, one for each of the
// kColumns slots.
constexpr const char* kNames[] = {
    "FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID",     "SCHOOL_DISTRICT_ID",
    "SCHOOL_ID",   "FORM_NO",   "RES_COUNTY_ID", "RES_SCHOOL_DISTRICT_ID",
};

// Counts the shifts that bring the bit down to 1: School is 16, so 4. It expects a single column;
// a combination such as Lea (28) would also give 4, its highest bit.
size_t indexOf(key::Column column) {
    size_t i = 0;
    for (unsigned bit = column; bit > 1; bit >>= 1) ++i;
    return i;
}

}  // namespace

RecordKey::RecordKey(std::string alias) : alias_(std::move(alias)) {}

RecordKey RecordKey::of(const clsGlobalParam& gp, unsigned columns, std::string alias) {
    RecordKey k(std::move(alias));
    const std::pair<key::Column, int32_t> record[] = {
        {key::Year, gp.ReportYear},       {key::Period, gp.ReportPeriod},
        {key::County, gp.CountyID},       {key::District, gp.DistrictID},
        {key::School, gp.SchoolId},       {key::Form, gp.FormNo},
        {key::ResCounty, gp.RescountyId}, {key::ResDistrict, gp.ReschdistId},
    };
    // A selected column is set even when the record holds 0, so the clause then asks for 0 and
    // does not leave the column out.
    for (const auto& [column, value] : record) {
        if (columns & column) k.set(column, value);
    }
    return k;
}

RecordKey& RecordKey::set(key::Column column, int32_t value) {
    values_[indexOf(column)] = value;
    return *this;
}

RecordKey& RecordKey::without(unsigned columns) {
    for (size_t i = 0; i < kColumns; ++i) {
        if (columns & (1u << i)) values_[i].reset();
    }
    return *this;
}

bool RecordKey::empty() const {
    for (const auto& v : values_) {
        if (v) return false;
    }
    return true;
}

std::string RecordKey::conditions() const {
    std::string text;
    const std::string prefix = alias_.empty() ? std::string() : alias_ + ".";
    for (size_t i = 0; i < kColumns; ++i) {
        if (!values_[i]) continue;
        if (!text.empty()) text += " and ";
        text += prefix + kNames[i] + " = ?";
    }
    return text;
}

vb::VariantArray RecordKey::values() const {
    vb::VariantArray out;
    for (const auto& v : values_) {
        if (v) out.push_back(vb::Variant::Long(*v));
    }
    return out;
}

// An empty key leaves the statement without a filter, so it applies to all the rows its text
// names.
Statement& RecordKey::appendWhere(Statement& s) const {
    if (empty()) return s;
    return s.append(" where " + conditions(), values());
}

// The statement must already have a where clause for this text to continue.
Statement& RecordKey::appendAnd(Statement& s) const {
    if (empty()) return s;
    return s.append(" and " + conditions(), values());
}

Statement RecordKey::where(std::string head) const {
    Statement s{std::move(head), {}};
    appendWhere(s);
    return s;
}

}  // namespace app
