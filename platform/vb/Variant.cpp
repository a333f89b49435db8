#include "vb/Variant.h"

#include <cstring>

#include "vb/Err.h"

namespace vb {

namespace {
[[noreturn]] void mismatch() {
    throw Err(errnum::TypeMismatch);
}
}  // namespace

Variant::Variant() noexcept : type_(VarType::Empty) {}

Variant Variant::Null() {
    Variant v;
    v.type_ = VarType::Null;
    return v;
}

Variant Variant::Byte(uint8_t b) {
    Variant v;
    v.type_ = VarType::Byte;
    v.u_.byte = b;
    return v;
}

Variant Variant::Integer(int16_t i) {
    return Variant(i);
}
Variant Variant::Long(int32_t i) {
    return Variant(i);
}

Variant::Variant(bool v) : type_(VarType::Boolean) {
    u_.b = v;
}
Variant::Variant(int16_t v) : type_(VarType::Integer) {
    u_.i16 = v;
}
Variant::Variant(int32_t v) : type_(VarType::Long) {
    u_.i32 = v;
}
Variant::Variant(float v) : type_(VarType::Single) {
    u_.f32 = v;
}
Variant::Variant(double v) : type_(VarType::Double) {
    u_.f64 = v;
}
Variant::Variant(vb::Currency v) : type_(VarType::Currency) {
    u_.cy = v.scaled;
}
Variant::Variant(vb::Decimal v) : type_(VarType::Decimal) {
    u_.dec = v;
}
Variant::Variant(vb::Date v) : type_(VarType::Date) {
    u_.f64 = v.serial;
}
Variant::Variant(std::string v)
    : type_(VarType::String), heap_(std::make_shared<std::string>(std::move(v))) {}
Variant::Variant(std::string_view v) : Variant(std::string(v)) {}
Variant::Variant(const char* v) : Variant(std::string(v ? v : "")) {}
Variant::Variant(ObjectPtr v)
    : type_(VarType::Object), heap_(std::make_shared<ObjectPtr>(std::move(v))) {}
Variant::Variant(VariantArray v)
    : type_(VarType::Array), heap_(std::make_shared<VariantArray>(std::move(v))) {}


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

bool Variant::asBoolean() const {
    if (type_ != VarType::Boolean) mismatch();
    return u_.b;
}
uint8_t Variant::asByte() const {
    if (type_ != VarType::Byte) mismatch();
    return u_.byte;
}
int16_t Variant::asInteger() const {
    if (type_ != VarType::Integer) mismatch();
    return u_.i16;
}
int32_t Variant::asLong() const {
    if (type_ != VarType::Long) mismatch();
    return u_.i32;
}
float Variant::asSingle() const {
    if (type_ != VarType::Single) mismatch();
    return u_.f32;
}
double Variant::asDouble() const {
    if (type_ != VarType::Double) mismatch();
    return u_.f64;
}
vb::Currency Variant::asCurrency() const {
    if (type_ != VarType::Currency) mismatch();
    return vb::Currency{u_.cy};
}
vb::Decimal Variant::asDecimal() const {
    if (type_ != VarType::Decimal) mismatch();
    return u_.dec;
}
vb::Date Variant::asDate() const {
    if (type_ != VarType::Date) mismatch();
    return vb::Date{u_.f64};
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
    if (heap_.use_count() > 1)
        heap_ = std::make_shared<VariantArray>(*static_cast<const VariantArray*>(heap_.get()));
    return *static_cast<VariantArray*>(heap_.get());
}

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
