#pragma once
// vb::Variant: the value type of the whole program. Every database field, every page property and
// every argument that crosses the component boundary is one. It behaves as VB's Variant does:
// the same kinds, the same arithmetic per kind, Null propagation, text-to-number coercion, and
// comparisons that answer Null when either side is Null.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "vb/Currency.h"
#include "vb/Date.h"
#include "vb/Decimal.h"

namespace vb {

// Values as VB's VarType() reports them.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,  // 16-bit
    Long = 3,     // 32-bit
    Single = 4,
    Double = 5,
    Currency = 6,  // 64-bit scaled by 10,000
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,  // True is -1
    Decimal = 14,
    Byte = 17,
    Array = 8192,
};

// Base of everything a Variant can hold as an Object (recordsets, collections, components).
class Object {
  public:
    virtual ~Object() = default;
};
using ObjectPtr = std::shared_ptr<Object>;

class Variant;
using VariantArray = std::vector<Variant>;

// How texts compare: Binary (Option Compare Binary, the default) or Text (without regard to case).
enum class CompareMode { Binary, Text };

class Variant {
  public:
    Variant() noexcept;  // Empty
    static Variant Null();
    static Variant Empty() { return Variant(); }
    static Variant Byte(uint8_t v);
    static Variant Integer(int16_t v);
    static Variant Long(int32_t v);

    Variant(bool v);  // Boolean
    Variant(int16_t v);
    Variant(int32_t v);
    Variant(float v);
    Variant(double v);
    Variant(vb::Currency v);
    Variant(vb::Decimal v);
    Variant(vb::Date v);
    Variant(std::string v);  // String, UTF-8
    Variant(std::string_view v);
    Variant(const char* v);
    Variant(ObjectPtr v);
    Variant(VariantArray v);

    // Other integer widths are refused at compile time: the caller picks the VB kind.
    Variant(int64_t) = delete;
    Variant(uint32_t) = delete;
    Variant(uint64_t) = delete;

    // Inline (below): every value read from a recordset is a copy.
    Variant(const Variant&);
    Variant(Variant&&) noexcept;
    Variant& operator=(const Variant&);
    Variant& operator=(Variant&&) noexcept;
    ~Variant() = default;

    // Inline: the text forms and the data layer ask for every value.
    VarType type() const noexcept { return type_; }
    bool isNull() const noexcept { return type_ == VarType::Null; }
    bool isEmpty() const noexcept { return type_ == VarType::Empty; }
    bool isNumeric() const noexcept;  // a numeric kind (not text); see vb::IsNumeric for VB's test
    bool isString() const noexcept { return type_ == VarType::String; }
    bool isObject() const noexcept { return type_ == VarType::Object; }
    bool isArray() const noexcept { return type_ == VarType::Array; }

    // Exact accessors of the held kind; they throw vb::Err 13 (type mismatch) for another kind.
    bool asBoolean() const;
    uint8_t asByte() const;
    int16_t asInteger() const;
    int32_t asLong() const;
    float asSingle() const;
    double asDouble() const;
    vb::Currency asCurrency() const;
    vb::Decimal asDecimal() const;
    vb::Date asDate() const;
    const std::string& asString() const;
    const ObjectPtr& asObject() const;
    const VariantArray& asArray() const;
    VariantArray& asArray();

    // VB's arithmetic and text operators: result kind as VB gives it, Null propagates, Empty
    // counts as 0 (or "" for text), numeric text is converted; overflow raises Err 6, a
    // division by zero Err 11, a non-numeric text Err 13.
    friend Variant operator+(const Variant& a, const Variant& b);
    friend Variant operator-(const Variant& a, const Variant& b);
    friend Variant operator*(const Variant& a, const Variant& b);
    friend Variant operator/(const Variant& a, const Variant& b);
    Variant operator-() const;
    static Variant IntDiv(const Variant& a, const Variant& b);  // a \ b
    static Variant Mod(const Variant& a, const Variant& b);     // a Mod b
    static Variant Pow(const Variant& a, const Variant& b);     // a ^ b
    static Variant Concat(const Variant& a, const Variant& b);  // a & b (Null counts as "")

    // Comparisons as VB evaluates them: Null when either side is Null, else Boolean.
    // Numbers compare as numbers (a numeric text against a number too; a text that is no number
    // is greater than any number), texts as texts, Empty as 0 or "".
    static Variant Eq(const Variant& a, const Variant& b, CompareMode mode = CompareMode::Binary);
    static Variant Ne(const Variant& a, const Variant& b, CompareMode mode = CompareMode::Binary);
    static Variant Lt(const Variant& a, const Variant& b, CompareMode mode = CompareMode::Binary);
    static Variant Le(const Variant& a, const Variant& b, CompareMode mode = CompareMode::Binary);
    static Variant Gt(const Variant& a, const Variant& b, CompareMode mode = CompareMode::Binary);
    static Variant Ge(const Variant& a, const Variant& b, CompareMode mode = CompareMode::Binary);
    // -1, 0 or 1 by the same rules; Err 94 when either side is Null.
    static int Compare(const Variant& a, const Variant& b, CompareMode mode = CompareMode::Binary);

    // Three-valued logic (Null And False is False, Null Or True is True, Not Null is Null);
    // on integers these are bitwise, as in VB.
    static Variant And(const Variant& a, const Variant& b);
    static Variant Or(const Variant& a, const Variant& b);
    static Variant Xor(const Variant& a, const Variant& b);
    static Variant Not(const Variant& a);

    // The condition of an If: Null counts as False; a non-Boolean is converted (CBool).
    bool truthy() const;

    // Strict identity of kind and value, for containers and tests (not VB's "=").
    bool identical(const Variant& other) const;

  private:
    [[noreturn]] static void mismatch();  // Err 13

    // Numbers, Booleans, Currency, Decimal and Date live in the payload: copying them never
    // allocates. Texts, objects and arrays are shared, immutable payloads on the heap (an array
    // is copied on its first write through asArray()).
    union Payload {
        bool b;
        uint8_t byte;
        int16_t i16;
        int32_t i32;
        float f32;
        double f64;
        int64_t cy;
        vb::Decimal dec;
        Payload() : cy(0) {}
    };
    static_assert(std::is_trivially_copyable_v<vb::Decimal>);
    VarType type_;
    Payload u_;
    std::shared_ptr<void> heap_;
};

// Inline: a value read from or written to a recordset makes and asks one of these each time.
inline Variant::Variant() noexcept : type_(VarType::Empty) {}
inline Variant Variant::Null() {
    Variant v;
    v.type_ = VarType::Null;
    return v;
}
inline Variant Variant::Byte(uint8_t b) {
    Variant v;
    v.type_ = VarType::Byte;
    v.u_.byte = b;
    return v;
}
inline Variant Variant::Integer(int16_t i) {
    return Variant(i);
}
inline Variant Variant::Long(int32_t i) {
    return Variant(i);
}
inline Variant::Variant(bool v) : type_(VarType::Boolean) {
    u_.b = v;
}
inline Variant::Variant(int16_t v) : type_(VarType::Integer) {
    u_.i16 = v;
}
inline Variant::Variant(int32_t v) : type_(VarType::Long) {
    u_.i32 = v;
}
inline Variant::Variant(float v) : type_(VarType::Single) {
    u_.f32 = v;
}
inline Variant::Variant(double v) : type_(VarType::Double) {
    u_.f64 = v;
}
inline Variant::Variant(vb::Currency v) : type_(VarType::Currency) {
    u_.cy = v.scaled;
}
inline Variant::Variant(vb::Decimal v) : type_(VarType::Decimal) {
    u_.dec = v;
}
inline Variant::Variant(vb::Date v) : type_(VarType::Date) {
    u_.f64 = v.serial;
}

inline bool Variant::asBoolean() const {
    if (type_ != VarType::Boolean) mismatch();
    return u_.b;
}
inline uint8_t Variant::asByte() const {
    if (type_ != VarType::Byte) mismatch();
    return u_.byte;
}
inline int16_t Variant::asInteger() const {
    if (type_ != VarType::Integer) mismatch();
    return u_.i16;
}
inline int32_t Variant::asLong() const {
    if (type_ != VarType::Long) mismatch();
    return u_.i32;
}
inline float Variant::asSingle() const {
    if (type_ != VarType::Single) mismatch();
    return u_.f32;
}
inline double Variant::asDouble() const {
    if (type_ != VarType::Double) mismatch();
    return u_.f64;
}
inline vb::Currency Variant::asCurrency() const {
    if (type_ != VarType::Currency) mismatch();
    return vb::Currency{u_.cy};
}
inline vb::Decimal Variant::asDecimal() const {
    if (type_ != VarType::Decimal) mismatch();
    return u_.dec;
}
inline vb::Date Variant::asDate() const {
    if (type_ != VarType::Date) mismatch();
    return vb::Date{u_.f64};
}

inline Variant::Variant(const Variant& o) : type_(o.type_), u_(o.u_), heap_(o.heap_) {}
inline Variant::Variant(Variant&& o) noexcept
    : type_(o.type_), u_(o.u_), heap_(std::move(o.heap_)) {
    o.type_ = VarType::Empty;
}
inline Variant& Variant::operator=(const Variant& o) {
    type_ = o.type_;
    u_ = o.u_;
    heap_ = o.heap_;
    return *this;
}
inline Variant& Variant::operator=(Variant&& o) noexcept {
    type_ = o.type_;
    u_ = o.u_;
    heap_ = std::move(o.heap_);
    o.type_ = VarType::Empty;
    return *this;
}

}  // namespace vb
