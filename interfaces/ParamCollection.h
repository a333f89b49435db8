#pragma once
// The optional parameter collection that the program hands to Calculate and Validate: values under
// text keys, found without regard to letter case, kept in the order they were added (VB's
// Collection used with keys).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vb/Err.h"
#include "vb/Variant.h"

class ParamCollection : public vb::Object {
  public:
    // Adds a value under a key. A key already present, in any letter case, raises Err 457.
    void Add(vb::Variant item, std::string key) {
        if (Contains(key)) {
            throw vb::Err(457, "This key is already associated with an element of this collection",
                          "Collection");
        }
        items_.emplace_back(std::move(key), std::move(item));
    }

    // The value under the key. A key that is not present raises Err 5, as VB's Collection does;
    // callers that allow an absent key test Contains first.
    const vb::Variant& Item(std::string_view key) const {
        for (const auto& [k, v] : items_) {
            if (sameKey(k, key)) return v;
        }
        throw vb::Err(vb::errnum::InvalidProcedureCall, "Invalid procedure call or argument",
                      "Collection");
    }

    bool Contains(std::string_view key) const {
        return std::any_of(items_.begin(), items_.end(),
                           [&](const auto& entry) { return sameKey(entry.first, key); });
    }

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }

  private:
    static bool sameKey(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (lower(a[i]) != lower(b[i])) return false;
        }
        return true;
    }
    static char lower(char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }

    std::vector<std::pair<std::string, vb::Variant>> items_;
};

using ParamCollectionPtr = std::shared_ptr<ParamCollection>;
