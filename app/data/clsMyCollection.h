#pragma once
// clsMyCollection: an ordered list of values, mostly names. Membership is decided on the upper-case
// text of the values ('Fiscal_Year' and 'FISCAL_YEAR' are one member); positions run from 1 to
// Count, an index beyond the end reads Null and appends when written.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vb/Variant.h"

namespace app {

class clsMyCollection;
using clsMyCollectionPtr = std::shared_ptr<clsMyCollection>;

class clsMyCollection : public vb::Object {
  public:
    void Add(const vb::Variant& value);
    void AddUnique(const vb::Variant& value);
    bool ContainData(const vb::Variant& value) const;
    void removeAll();
    std::string Join(const std::string& separator) const;
    clsMyCollectionPtr Union(const clsMyCollection& other) const;
    int32_t Count() const;
    vb::Variant Item(const vb::Variant& index) const;
    void setItem(const vb::Variant& index, const vb::Variant& value);
    clsMyCollectionPtr Intersect(const clsMyCollection& other) const;
    clsMyCollectionPtr Subtract(const clsMyCollection& other) const;
    bool SameData(const clsMyCollection& other) const;
    bool SameDataAndOrder(const clsMyCollection& other) const;
    // The bounds of the store: 1 and the count. Err 9 on a collection that never held an item.
    int32_t i1() const;
    int32_t i2() const;

    // The items as texts, for callers that walk names (no error handling; Null reads as "").
    std::vector<std::string> texts() const;

  private:
    // The first index of the store for the walks; Err 9 without a store, reported under the
    // walking member's name.
    int32_t bounds() const;

    int32_t count_ = 0;
    // Index 0 of the vector is the store's index 1; empty optional: no store yet.
    std::optional<std::vector<vb::Variant>> store_;
};

}  // namespace app
