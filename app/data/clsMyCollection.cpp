/*
 * Keeps values in a vector with a separate count and builds its set operations on ContainData and
 * AddUnique. Union, Intersect and Subtract leave both operands unchanged and return a new
 * collection in the order their walk meets the items. A Null is never found as a member, so
 * AddUnique appends every Null it is given. The store exists only after the first Add or
 * removeAll; walks that start from bounds() raise Err 9 before that, while ContainData and Join
 * simply find nothing.
 */
#include "app/data/clsMyCollection.h"

#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

constexpr const char* kModule = "clsMyCollection";

[[noreturn]] void outOfRange() {
    throw vb::Err(vb::errnum::SubscriptOutOfRange);
}

// The membership form of a value: its upper-case text.
std::string memberText(const vb::Variant& v) {
    // The comparison is on text, so the number 5 and the text 5 are one member.
    return vb::UCase(vb::CStr(v));
}

}  // namespace

void clsMyCollection::Add(const vb::Variant& value) {
    vb::Procedure proc(kModule, "Add");
    proc.step([&] {
        if (count_ == INT32_MAX) throw vb::Err(vb::errnum::Overflow);
        if (!store_) store_.emplace();
        // Sizing to count + 1, rather than appending, takes up the spare slot removeAll leaves:
        // with count 0 and one slot the size stays 1. count_ goes up last, so a failed resize or
        // assignment does not count an item that was not stored.
        store_->resize(static_cast<size_t>(count_) + 1);
        (*store_)[static_cast<size_t>(count_)] = value;
        ++count_;
    });
}

void clsMyCollection::AddUnique(const vb::Variant& value) {
    vb::Procedure proc(kModule, "AddUnique");
    proc.step([&] {
        // The first spelling wins: after Fiscal_Year, adding FISCAL_YEAR changes nothing.
        if (!ContainData(value)) Add(value);
    });
}

bool clsMyCollection::ContainData(const vb::Variant& value) const {
    bool found = false;
    vb::Procedure proc(kModule, "ContainData");
    proc.step([&] {
        if (value.isNull()) return;
        const std::string wanted = memberText(value);
        const int32_t n = count_;
        // Without a store count_ is 0, so the loop body never reaches into the empty optional.
        for (int32_t i = 0; i < n && !found; ++i) {
            const vb::Variant& item = (*store_)[static_cast<size_t>(i)];
            if (!item.isNull() && memberText(item) == wanted) found = true;
        }
    });
    return found;
}

void clsMyCollection::removeAll() {
    vb::Procedure proc(kModule, "removeAll");
    proc.step([&] {
        count_ = 0;
        // One unused slot is kept so that an emptied collection still has a store: bounds() gives
        // 1 and a walk from 1 to 0 does nothing, where a collection never filled raises Err 9.
        store_.emplace(1);
    });
}

std::string clsMyCollection::Join(const std::string& separator) const {
    std::string result;
    vb::Procedure proc(kModule, "Join");
    proc.step([&] {
        if (count_ == 0) return;
        const vb::Variant& first = (*store_)[0];
        // Null is an error only in first place. A later one adds its separator but no text: A,
        // Null, B joined with a comma gives A,,B.
        if (first.isNull()) throw vb::Err(vb::errnum::InvalidUseOfNull);
        result = vb::CStr(first);
        for (int32_t i = 1; i < count_; ++i) {
            result += separator;
            const vb::Variant& item = (*store_)[static_cast<size_t>(i)];
            if (!item.isNull()) result += vb::CStr(item);
        }
    });
    return result;
}

clsMyCollectionPtr clsMyCollection::Union(const clsMyCollection& other) const {
    auto result = std::make_shared<clsMyCollection>();
    vb::Procedure proc(kModule, "Union");
    proc.step([&] {
        // Both walks share one step, so if this collection has no store the error also skips the
        // items of other.
        for (int32_t i = bounds(), last = count_; i <= last; ++i) result->AddUnique(Item(i));
        for (int32_t i = other.bounds(), last = other.count_; i <= last; ++i)
            result->AddUnique(other.Item(i));
    });
    return result;
}

int32_t clsMyCollection::Count() const {
    return count_;
}

vb::Variant clsMyCollection::Item(const vb::Variant& index) const {
    vb::Variant result;
    vb::Procedure proc(kModule, "Item[Get]");
    proc.step([&] {
        const int32_t i = vb::CLng(index);
        // The upper end is tested first: in an empty collection index 1 reads as Null, while 0 or
        // -1 raises Err 9.
        if (i > count_) {
            result = vb::Variant::Null();
            return;
        }
        if (i < 1) outOfRange();
        result = (*store_)[static_cast<size_t>(i - 1)];
    });
    return result;
}

void clsMyCollection::setItem(const vb::Variant& index, const vb::Variant& value) {
    vb::Procedure proc(kModule, "Item[Let]");
    proc.step([&] {
        const int32_t i = vb::CLng(index);
        if (i > count_) {
            // The value goes to the next free position, not to the index asked for: with three
            // items, writing index 10 creates item 4.
            Add(value);
            return;
        }
        if (i < 1) outOfRange();
        (*store_)[static_cast<size_t>(i - 1)] = value;
    });
}

clsMyCollectionPtr clsMyCollection::Intersect(const clsMyCollection& other) const {
    auto result = std::make_shared<clsMyCollection>();
    vb::Procedure proc(kModule, "Intersect");
    proc.step([&] {
        for (int32_t i = other.bounds(), last = other.count_; i <= last; ++i) {
            const vb::Variant item = other.Item(i);
            // Order and spelling come from other: a, b intersected with B, A gives B, A.
            if (ContainData(item)) result->AddUnique(item);
        }
    });
    return result;
}

clsMyCollectionPtr clsMyCollection::Subtract(const clsMyCollection& other) const {
    auto result = std::make_shared<clsMyCollection>();
    vb::Procedure proc(kModule, "Subtract");
    proc.step([&] {
        for (int32_t i = bounds(), last = count_; i <= last; ++i) {
            const vb::Variant item = Item(i);
            if (!other.ContainData(item)) result->AddUnique(item);
        }
    });
    return result;
}

bool clsMyCollection::SameData(const clsMyCollection& other) const {
    bool same = false;
    vb::Procedure proc(kModule, "SameData");
    proc.step([&] {
        if (Count() != other.Count()) return;
        for (int32_t i = bounds(), last = count_; i <= last; ++i) {
            // A Null item makes the result false even when other holds a Null too, since
            // ContainData never finds one.
            if (!other.ContainData(Item(i))) return;
        }
        same = true;
    });
    return same;
}

bool clsMyCollection::SameDataAndOrder(const clsMyCollection& other) const {
    bool same = false;
    vb::Procedure proc(kModule, "SameDataAndOrder");
    proc.step([&] {
        if (Count() != other.Count()) return;
        // Unlike SameData, this compares position by position and with Variant::Ne instead of the
        // upper-case member text.
        for (int32_t i = bounds(), last = count_; i <= last; ++i) {
            // A Null on either side compares as Null, which does not count as a difference.
            if (vb::Variant::Ne(other.Item(i), Item(i)).truthy()) return;
        }
        same = true;
    });
    return same;
}

int32_t clsMyCollection::bounds() const {
    if (!store_) outOfRange();
    return 1;
}

int32_t clsMyCollection::i1() const {
    int32_t result = 0;
    vb::Procedure proc(kModule, "i1[Get]");
    proc.step([&] {
        if (!store_) outOfRange();
        result = 1;
    });
    return result;
}

int32_t clsMyCollection::i2() const {
    int32_t result = 0;
    vb::Procedure proc(kModule, "i2[Get]");
    proc.step([&] {
        if (!store_) outOfRange();
        const int32_t last = count_ - 1 + 1;
        // After removeAll the count gives 0, so a loop from i1 to i2 runs zero times.
        result = last < 0 ? 0 : last;
    });
    return result;
}

std::vector<std::string> clsMyCollection::texts() const {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(count_));
    // Positions are kept: A, Null, B gives three texts with the middle one empty.
    for (int32_t i = 0; i < count_; ++i) {
        const vb::Variant& item = (*store_)[static_cast<size_t>(i)];
        out.push_back(item.isNull() ? std::string() : vb::CStr(item));
    }
    return out;
}

}  // namespace app
