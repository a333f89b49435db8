/*
 * Covers the kinds whose payload lives on the heap, and the strict comparison of all kinds. The
 * payload is held as shared_ptr<void>, so type_ alone tells what to cast it back to, and each
 * accessor checks it first. Copies of a Variant share the payload until the writable asArray()
 * separates them.
 */
#include "vb/Variant.h"

#include <cstring>

#include "vb/Err.h"

namespace vb {

void Variant::mismatch() {
    throw Err(errnum::TypeMismatch);
}

Variant::Variant(std::string v)
    : type_(VarType::String), heap_(std::make_shared<std::string>(std::move(v))) {}
Variant::Variant(std::string_view v) : Variant(std::string(v)) {}
// A null pointer becomes "". Without this overload a string literal would pick the bool
// constructor.
Variant::Variant(const char* v) : Variant(std::string(v ? v : "")) {}
Variant::Variant(ObjectPtr v)
    : type_(VarType::Object), heap_(std::make_shared<ObjectPtr>(std::move(v))) {}
Variant::Variant(VariantArray v)
    : type_(VarType::Array), heap_(std::make_shared<VariantArray>(std::move(v))) {}

// Boolean, Date and Empty are not numeric here, though arithmetic accepts Empty as 0.
bool Variant::isNumeric() const noexcept {
    switch (type_) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Decimal:
        case VarType::Byte:
            return true;
        default:
            return false;
    }
}

const std::string& Variant::asString() const {
    if (type_ != VarType::String) mismatch();
    return *static_cast<const std::string*>(heap_.get());
}
const ObjectPtr& Variant::asObject() const {
    if (type_ != VarType::Object) mismatch();
    return *static_cast<const ObjectPtr*>(heap_.get());
}
const VariantArray& Variant::asArray() const {
    if (type_ != VarType::Array) mismatch();
    return *static_cast<const VariantArray*>(heap_.get());
}
VariantArray& Variant::asArray() {
    if (type_ != VarType::Array) mismatch();
    // Only the outer array is copied; nested arrays stay shared until their own asArray(). Call
    // this again after copying the Variant: a reference taken earlier still writes into the
    // payload both now share.
    if (heap_.use_count() > 1)
        heap_ = std::make_shared<VariantArray>(*static_cast<const VariantArray*>(heap_.get()));
    return *static_cast<VariantArray*>(heap_.get());
}

// No conversion takes place: an Integer 1 and a Long 1 differ, and Null is identical to Null,
// where Eq would answer Null.
bool Variant::identical(const Variant& o) const {
    if (type_ != o.type_) return false;
    switch (type_) {
        case VarType::Empty:
        case VarType::Null:
            return true;
        case VarType::Boolean:
            return u_.b == o.u_.b;
        case VarType::Byte:
            return u_.byte == o.u_.byte;
        case VarType::Integer:
            return u_.i16 == o.u_.i16;
        case VarType::Long:
            return u_.i32 == o.u_.i32;
        case VarType::Single:
            return u_.f32 == o.u_.f32;
        case VarType::Double:
        case VarType::Date:
            return u_.f64 == o.u_.f64;
        case VarType::Currency:
            return u_.cy == o.u_.cy;
        case VarType::Decimal:
            return u_.dec == o.u_.dec;
        case VarType::String:
            return asString() == o.asString();
        case VarType::Object:
            // Compares the pointers: two objects with equal content are still different.
            return asObject() == o.asObject();
        case VarType::Array: {
            const auto& a = asArray();
            const auto& b = o.asArray();
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (!a[i].identical(b[i])) return false;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace vb
