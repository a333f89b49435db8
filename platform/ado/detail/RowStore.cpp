#include "ado/detail/RowStore.h"

#include "ado/Enums.h"
#include "ado/detail/Names.h"

namespace ado::detail {

long fieldAttributes(const ColumnInfo& c) {
    long a = adFldUpdatable;
    if (c.nullable) a |= adFldIsNullable | adFldMayBeNull;
    if (isFixedType(c.spec.type)) a |= adFldFixed;
    if (isLongType(c.spec.type)) a |= adFldLong;
    if (c.key) a |= adFldKeyColumn;
    if (c.spec.type == adChapter) a |= adFldIsChapter;
    return a;
}

void RowStore::indexNames() {
    byName.clear();
    for (size_t i = 0; i < fieldCount; ++i)
        byName.emplace(lowerName(columns[i].name), static_cast<int>(i));
}

int RowStore::find(std::string_view name) const {
    // Field look-ups by name run for every value a calculation reads: no allocation per call.
    thread_local std::string key;
    key.assign(name);
    for (char& c : key) c = asciiLower(c);
    auto it = byName.find(key);
    return it == byName.end() ? -1 : it->second;
}

Row& RowStore::addRow() {
    auto row = std::make_unique<Row>();
    row->values.resize(columns.size());
    row->id = static_cast<uint32_t>(rows.size());
    rows.push_back(std::move(row));
    return *rows.back();
}

}  // namespace ado::detail
