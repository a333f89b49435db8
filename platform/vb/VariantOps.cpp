// VB's operators on Variants: the result kind of each operator, overflow promotion, Null
// propagation and the three-valued logic.

#include <algorithm>
#include <cmath>
#include <limits>

#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Variant.h"
#include "vb/detail/NumberText.h"
#include "vb/detail/Text.h"

namespace vb {
namespace {

// Being noreturn, it can end a function that must return a value, as kindOf and arith do, with no
// dummy return after it.
[[noreturn]] void raise(long n) {
    throw Err(n);
}

// The operand kinds that take part in arithmetic.
enum class K { Empty, Bool, Byte, Int, Long, Single, Double, Currency, Decimal, Date, String };

// Doubles as the type check for arithmetic and comparison: a VarType with no K of its own ends in
// TypeMismatch. Null has none either, so callers deal with Null before they ask for the kind.
K kindOf(const Variant& v) {
    switch (v.type()) {
        case VarType::Empty:
            return K::Empty;
        case VarType::Boolean:
            return K::Bool;
        case VarType::Byte:
            return K::Byte;
        case VarType::Integer:
            return K::Int;
        case VarType::Long:
            return K::Long;
        case VarType::Single:
            return K::Single;
        case VarType::Double:
            return K::Double;
        case VarType::Currency:
            return K::Currency;
        case VarType::Decimal:
            return K::Decimal;
        case VarType::Date:
            return K::Date;
        case VarType::String:
            return K::String;
        default:
            raise(errnum::TypeMismatch);
    }
}

// These are the kinds intValue can read. cmpNumbers relies on the two agreeing, since it calls
// intValue with no further check.
bool integral(K k) {
    return k == K::Empty || k == K::Bool || k == K::Byte || k == K::Int || k == K::Long;
}

// True reads as -1, so True + True is -2. The default branch serves Empty, but it gives 0 for an
// unlisted kind as well, without an error, so a caller has to narrow the kind first.
int64_t intValue(const Variant& v) {
    switch (v.type()) {
        case VarType::Boolean:
            return v.asBoolean() ? -1 : 0;
        case VarType::Byte:
            return v.asByte();
        case VarType::Integer:
            return v.asInteger();
        case VarType::Long:
            return v.asLong();
        default:
            return 0;
    }
}

// Empty counts as 0 here; the other kinds, text included, go through CDbl and raise whatever it
// raises.
double dblValue(const Variant& v) {
    return v.isEmpty() ? 0.0 : CDbl(v);
}
// Reached only when arith settles on rSingle, which leaves Single, Empty, Boolean, Byte and
// Integer. The integers among these fit a float exactly; a Long beside a Single has been moved to
// rDouble by then.
float sngValue(const Variant& v) {
    switch (v.type()) {
        case VarType::Single:
            return v.asSingle();
        default:
            return static_cast<float>(intValue(v));
    }
}

// Ranks of the result kinds, lowest first. + and - rank Currency above Double, * ranks it below.
enum Rank { rNone, rByte, rInt, rLong, rSingle, rCurrencyMul, rDouble, rCurrency, rDecimal };

// Empty gets the lowest rank so that the other operand decides. Text and Date count as Double.
// Currency + Double therefore gives Currency (rCurrency is above rDouble), while Currency * Double
// gives Double (rCurrencyMul is below it).
Rank rankOf(K k, bool mul) {
    switch (k) {
        case K::Empty:
            return rNone;
        case K::Byte:
            return rByte;
        case K::Bool:
        case K::Int:
            return rInt;
        case K::Long:
            return rLong;
        case K::Single:
            return rSingle;
        case K::Double:
        case K::String:
        case K::Date:
            return rDouble;
        case K::Currency:
            return mul ? rCurrencyMul : rCurrency;
        case K::Decimal:
            return rDecimal;
    }
    return rDouble;
}

enum class Op { Add, Sub, Mul };

// Picks the narrowest kind that holds r, going no lower than floor. With floor rByte, 200 + 100 =
// 300 becomes an Integer, and so does 5 - 10 = -5, as a Byte has no sign. With rInt, 30000 + 10000
// = 40000 becomes a Long. Beyond the Long range the result turns into a Double instead of raising
// Overflow.
Variant fromInt64(int64_t r, Rank floor) {
    if (floor == rByte && r >= 0 && r <= 255) return Variant::Byte(static_cast<uint8_t>(r));
    if (floor <= rInt && r >= INT16_MIN && r <= INT16_MAX) return Variant(static_cast<int16_t>(r));
    if (r >= INT32_MIN && r <= INT32_MAX) return Variant(static_cast<int32_t>(r));
    return Variant(static_cast<double>(r));
}

// Floating-point arithmetic yields infinity or NaN without complaint; this turns both into
// Overflow.
double checked(double r) {
    if (!std::isfinite(r)) raise(errnum::Overflow);
    return r;
}

Currency cyOp(Currency a, Currency b, Op op) {
    int64_t r;
    bool overflow = false;
    switch (op) {
        case Op::Add:
            overflow = __builtin_add_overflow(a.scaled, b.scaled, &r);
            break;
        case Op::Sub:
            overflow = __builtin_sub_overflow(a.scaled, b.scaled, &r);
            break;
        case Op::Mul: {
            // Each operand holds its value times 10000, so the product holds that factor twice and
            // can need more than 64 bits until one factor is divided out.
            __int128 p = static_cast<__int128>(a.scaled) * b.scaled;
            __int128 q = p / 10000, rem = p % 10000;
            if (rem < 0) rem = -rem;
            // Rounds half to even. 0.0003 * 0.5 is 3 * 5000 = 15000, so q = 1 and rem = 5000; q is
            // odd and goes up to 2, giving 0.0002. With 0.0001 * 0.5, q = 0 is even and stays 0.
            // The sign is taken from p because q may be 0 for a negative product.
            if (rem > 5000 || (rem == 5000 && (q & 1))) q += p < 0 ? -1 : 1;
            // Tested on the 128-bit value, since the range can no longer be judged after the cast
            // to 64 bits.
            overflow = q > INT64_MAX || q < INT64_MIN;
            r = static_cast<int64_t>(q);
            break;
        }
    }
    if (overflow) raise(errnum::Overflow);
    return Currency{r};
}

// The order of the tests decides the result: Null wins over everything, then joining of texts,
// then Date, and only what is left goes by rank.
Variant arith(const Variant& a, const Variant& b, Op op) {
    if (a.isNull() || b.isNull()) return Variant::Null();
    K ka = kindOf(a), kb = kindOf(b);
    // Only + on two texts, or on a text and Empty, joins: "2" + "3" is "23". A text beside a
    // number falls through to the ranking, so "2" + 3 is the Double 5.
    if (op == Op::Add && (ka == K::String || kb == K::String)) {
        if (ka == K::String && (kb == K::String || kb == K::Empty))
            return Variant(a.asString() + (kb == K::String ? b.asString() : std::string()));
        if (kb == K::String && ka == K::Empty) return b;
    }
    // Handled ahead of the ranking, which would treat a Date as a plain Double. The difference of
    // two Dates is a Double in days; other sums and differences with a Date stay a Date, even
    // beside a Currency or Decimal. A product with a Date goes by rank.
    if (op != Op::Mul && (ka == K::Date || kb == K::Date)) {
        double r = checked(op == Op::Add ? dblValue(a) + dblValue(b) : dblValue(a) - dblValue(b));
        if (op == Op::Sub && ka == K::Date && kb == K::Date) return Variant(r);
        return Variant(Date{r});
    }
    bool mul = op == Op::Mul;
    Rank r = std::max(rankOf(ka, mul), rankOf(kb, mul));
    // A float has 24 significant bits and cannot hold every Long: 16777217 would turn into
    // 16777216. The pair is therefore computed as Double.
    if ((ka == K::Single && kb == K::Long) || (ka == K::Long && kb == K::Single)) r = rDouble;
    switch (r) {
        case rNone:
        case rByte:
        case rInt:
        case rLong: {
            // In 64 bits even the product of two Longs, at most 2^62, cannot overflow, so
            // fromInt64 sees the exact result.
            int64_t x = intValue(a), y = intValue(b);
            int64_t v = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
            return fromInt64(v, r == rNone ? rInt : r);
        }
        case rSingle: {
            float x = sngValue(a), y = sngValue(b);
            double v = op == Op::Add   ? double(x) + y
                       : op == Op::Sub ? double(x) - y
                                       : double(x) * y;
            // The sum or product is formed in double, so leaving the Single range widens the
            // result instead of failing: 3E38 + 3E38 comes back as the Double 6E38.
            if (std::fabs(v) > std::numeric_limits<float>::max()) return Variant(checked(v));
            return Variant(static_cast<float>(v));
        }
        case rDouble: {
            double x = dblValue(a), y = dblValue(b);
            return Variant(checked(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y));
        }
        case rCurrency:
        case rCurrencyMul: {
            // Both operands become Currency before the operation, so a Double or text beside a
            // Currency in + or - is converted first and the result is computed on scaled integers.
            Currency x = a.isEmpty() ? Currency{} : CCur(a);
            Currency y = b.isEmpty() ? Currency{} : CCur(b);
            return Variant(cyOp(x, y, op));
        }
        case rDecimal: {
            Decimal x = a.isEmpty() ? Decimal() : CDec(a);
            Decimal y = b.isEmpty() ? Decimal() : CDec(b);
            return Variant(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y);
        }
    }
    raise(errnum::TypeMismatch);
}

// An operand of \, Mod and the bitwise operators as an integer: integral kinds as they are, the
// others rounded half to even to a Long. `wide` is set when the result must be a Long.
int64_t integerOperand(const Variant& v, bool& wide) {
    switch (v.type()) {
        case VarType::Empty:
        case VarType::Boolean:
        case VarType::Byte:
        case VarType::Integer:
            return intValue(v);
        case VarType::Long:
            // wide is only ever set, not cleared, so callers can pass one flag for both operands
            // and find it set if either needs a Long.
            wide = true;
            return v.asLong();
        default:
            wide = true;
            return CLng(v);
    }
}

enum class Logic { And, Or, Xor };

// A logical operand: Boolean, or an integer with the kind of its result.
struct LogicOperand {
    // With none of the three flags set, the operand counts as an Integer; Empty ends up there with
    // bits 0.
    bool isBool = false;
    bool isByte = false;
    bool wide = false;
    // Sign-extended, so -1 means all bits set for Boolean, Integer and Long. A Byte stays within 0
    // to 255.
    int64_t bits = 0;
};

LogicOperand logicOperand(const Variant& v) {
    LogicOperand o;
    switch (v.type()) {
        case VarType::Boolean:
            o.isBool = true;
            o.bits = v.asBoolean() ? -1 : 0;
            return o;
        case VarType::Byte:
            o.isByte = true;
            o.bits = v.asByte();
            return o;
        case VarType::String: {
            const std::string& s = v.asString();
            detail::NumberText nt;
            // Number text is tried first and counts as a Long, so "12" And 10 is the Long 8. Only
            // text that is no number reaches CBool.
            if (!detail::parseNumberText(s, nt)) {
                o.isBool = true;
                o.bits = CBool(v) ? -1 : 0;  // "True"/"False", else Err 13
                return o;
            }
            o.wide = true;
            o.bits = CLng(v);
            return o;
        }
        default:
            o.bits = integerOperand(v, o.wide);
            return o;
    }
}

// Boolean and Byte survive only when both operands share that kind; a Boolean with a Byte gives an
// Integer. The Byte cast matters for Not: ~5 is -6, and its low eight bits are 250. The Integer
// cast loses nothing, as even 255 Xor -1 is just -256.
Variant logicResult(int64_t bits, const LogicOperand& a, const LogicOperand& b) {
    if (a.isBool && b.isBool) return Variant(bits != 0);
    if (a.isByte && b.isByte) return Variant::Byte(static_cast<uint8_t>(bits));
    if (a.wide || b.wide) return Variant(static_cast<int32_t>(bits));
    return Variant(static_cast<int16_t>(bits));
}

Variant logic(const Variant& a, const Variant& b, Logic op) {
    if (a.isNull() && b.isNull()) return Variant::Null();
    if (a.isNull() || b.isNull()) {
        const Variant& other = a.isNull() ? b : a;
        // With Xor each result bit depends on the unknown side, so the answer is Null whatever the
        // other operand holds; its kind isn't even checked.
        if (op == Logic::Xor) return Variant::Null();
        LogicOperand o = logicOperand(other);
        // False And Null is False; True Or Null is True (bit by bit on integers: a zero And
        // Null is zero, all ones Or Null is all ones).
        if (op == Logic::And && o.bits == 0) return logicResult(0, o, o);
        if (op == Logic::Or && o.bits == -1) return logicResult(-1, o, o);
        return Variant::Null();
    }
    LogicOperand x = logicOperand(a), y = logicOperand(b);
    int64_t bits = op == Logic::And  ? (x.bits & y.bits)
                   : op == Logic::Or ? (x.bits | y.bits)
                                     : (x.bits ^ y.bits);
    return logicResult(bits, x, y);
}

int sgn(double d) {
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

// Chooses the domain that keeps the comparison as exact as the kinds allow: integers in 64 bits,
// double as soon as one side is floating or a Date, and Decimal for what remains, such as a
// Currency against a Long.
int cmpNumbers(const Variant& a, const Variant& b) {
    K ka = kindOf(a), kb = kindOf(b);
    if (integral(ka) && integral(kb)) {
        int64_t x = intValue(a), y = intValue(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    bool floating = ka == K::Single || ka == K::Double || ka == K::Date || kb == K::Single ||
                    kb == K::Double || kb == K::Date;
    if (floating) {
        double x = dblValue(a), y = dblValue(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    Decimal x = a.isEmpty() ? Decimal() : CDec(a);
    Decimal y = b.isEmpty() ? Decimal() : CDec(b);
    return compare(x, y);
}

// The number a text stands for, as the kind it is compared with needs it.
bool textAsNumber(const std::string& s, const Variant& other, Variant& out) {
    detail::NumberText nt;
    if (!detail::parseNumberText(s, nt)) return false;
    VarType t = other.type();
    // Beside a Currency or Decimal the text is read as a Decimal, so that cmpNumbers doesn't send
    // "0.1" through a binary double. Text with a radix takes the CDbl route.
    if (!nt.radix && (t == VarType::Currency || t == VarType::Decimal)) {
        Decimal d;
        if (!Decimal::parse(nt.plain, d)) return false;
        out = Variant(d);
    } else {
        out = Variant(CDbl(Variant(s)));
    }
    return true;
}

// -1, 0, 1; false when either side is Null.
bool compareCore(const Variant& a, const Variant& b, CompareMode mode, int& result) {
    if (a.isNull() || b.isNull()) return false;
    K ka = kindOf(a), kb = kindOf(b);
    if (ka == K::String && kb == K::String) {
        result = detail::compareText(a.asString(), b.asString(), mode);
        return true;
    }
    if (ka == K::String || kb == K::String) {
        bool textFirst = ka == K::String;
        const Variant& text = textFirst ? a : b;
        const Variant& other = textFirst ? b : a;
        // Empty compares with text as the empty string, not as 0.
        if (other.isEmpty()) {
            result = detail::compareText(a.isEmpty() ? "" : a.asString(),
                                         b.isEmpty() ? "" : b.asString(), mode);
            return true;
        }
        Variant number;
        if (textAsNumber(text.asString(), other, number)) {
            // The operands are handed over in their original order, since swapping them would turn
            // the sign of the result around.
            result = textFirst ? cmpNumbers(number, other) : cmpNumbers(other, number);
            return true;
        }
        // Tried only after the number reading has failed, so "5" is compared with a Date as a
        // serial number, while date text is converted to a serial first.
        if (other.type() == VarType::Date && IsDate(text)) {
            double t = CDate(text).serial, o = other.asDate().serial;
            result = textFirst ? sgn(t - o) : sgn(o - t);
            return true;
        }
        // A number is less than a text that is no number.
        result = textFirst ? 1 : -1;
        return true;
    }
    result = cmpNumbers(a, b);
    return true;
}

}  // namespace

Variant operator+(const Variant& a, const Variant& b) {
    return arith(a, b, Op::Add);
}
Variant operator-(const Variant& a, const Variant& b) {
    return arith(a, b, Op::Sub);
}
Variant operator*(const Variant& a, const Variant& b) {
    return arith(a, b, Op::Mul);
}

// Division gives a Decimal, a Single or a Double, not an integer kind: 6 / 3 is the Double 2.
// Decimal operands leave at once, and a zero divisor is then up to Decimal's own operator.
Variant operator/(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::Null();
    K ka = kindOf(a), kb = kindOf(b);
    if (ka == K::Decimal || kb == K::Decimal) {
        Decimal x = a.isEmpty() ? Decimal() : CDec(a);
        Decimal y = b.isEmpty() ? Decimal() : CDec(b);
        return Variant(x / y);
    }
    // Long is left out on purpose: a Single divided by a Long gives a Double, matching the rule in
    // arith.
    auto small = [](K k) {
        return k == K::Single || k == K::Int || k == K::Byte || k == K::Bool || k == K::Empty;
    };
    double x = dblValue(a), y = dblValue(b);
    // 0 / 0 raises Overflow, while any other number over 0 raises DivisionByZero.
    if (y == 0) raise(x == 0 ? errnum::Overflow : errnum::DivisionByZero);
    double r = checked(x / y);
    // A quotient too large for a Single stays a Double, as with 1E30 / 1E-30.
    if ((ka == K::Single || kb == K::Single) && small(ka) && small(kb) &&
        std::fabs(r) <= std::numeric_limits<float>::max())
        return Variant(static_cast<float>(r));
    return Variant(r);
}

// Unlike the binary operators, this reads the stored value directly, and the result may be of a
// wider kind than the operand: a Byte turns into an Integer, text into a Double.
Variant Variant::operator-() const {
    switch (type_) {
        case VarType::Null:
            return Null();
        case VarType::Empty:
            return Variant(int16_t{0});
        case VarType::Boolean:
            // True counts as -1, so its negation is 1.
            return Variant(static_cast<int16_t>(u_.b ? 1 : 0));
        case VarType::Byte:
            return Variant(static_cast<int16_t>(-u_.byte));
        case VarType::Integer:
            // Widened before negating, as -32768 has no positive Integer; it becomes the Long
            // 32768. In the same way the lowest Long becomes a Double.
            return fromInt64(-static_cast<int64_t>(u_.i16), rInt);
        case VarType::Long:
            return fromInt64(-static_cast<int64_t>(u_.i32), rLong);
        case VarType::Single:
            return Variant(-u_.f32);
        case VarType::Double:
            return Variant(-u_.f64);
        case VarType::Currency:
            // The lowest 64-bit value has no positive counterpart, and negating it would be
            // undefined behaviour.
            if (u_.cy == INT64_MIN) raise(errnum::Overflow);
            return Variant(vb::Currency{-u_.cy});
        case VarType::Decimal:
            return Variant(-u_.dec);
        case VarType::Date:
            return Variant(vb::Date{-u_.f64});
        case VarType::String:
            return Variant(-CDbl(*this));
        default:
            raise(errnum::TypeMismatch);
    }
}

Variant Variant::IntDiv(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Null();
    bool wide = false;
    int64_t x = integerOperand(a, wide), y = integerOperand(b, wide);
    if (y == 0) raise(errnum::DivisionByZero);
    int64_t q = x / y;
    if (a.type() == VarType::Byte && b.type() == VarType::Byte)
        return Byte(static_cast<uint8_t>(q));
    if (wide && (q > INT32_MAX || q < INT32_MIN)) raise(errnum::Overflow);
    return fromInt64(q, wide ? rLong : rInt);
}

Variant Variant::Mod(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Null();
    bool wide = false;
    int64_t x = integerOperand(a, wide), y = integerOperand(b, wide);
    if (y == 0) raise(errnum::DivisionByZero);
    // The remainder takes the sign of the dividend: -7 Mod 3 is -1. Working in 64 bits also keeps
    // the lowest Long Mod -1 well defined.
    int64_t r = x % y;
    if (a.type() == VarType::Byte && b.type() == VarType::Byte)
        return Byte(static_cast<uint8_t>(r));
    return fromInt64(r, wide ? rLong : rInt);
}

// The result is a Double for all operand kinds. The two cases with no real result, a negative base
// with a fractional exponent and zero with a negative one, are caught before std::pow; checked
// handles overflow.
Variant Variant::Pow(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Null();
    double x = dblValue(a), y = dblValue(b);
    if (x < 0 && y != std::floor(y)) raise(errnum::InvalidProcedureCall);
    if (x == 0 && y < 0) raise(errnum::InvalidProcedureCall);
    return Variant(checked(std::pow(x, y)));
}

// Null counts as an empty string here unless both sides are Null: Null & "x" is "x".
Variant Variant::Concat(const Variant& a, const Variant& b) {
    if (a.isNull() && b.isNull()) return Null();
    std::string s = a.isNull() ? std::string() : CStr(a);
    s += b.isNull() ? std::string() : CStr(b);
    return Variant(std::move(s));
}

// This and the five comparisons after it return Null instead of a Boolean when a side is Null, so
// the result can be fed to And, Or and Not.
Variant Variant::Eq(const Variant& a, const Variant& b, CompareMode m) {
    int r;
    return compareCore(a, b, m, r) ? Variant(r == 0) : Null();
}
Variant Variant::Ne(const Variant& a, const Variant& b, CompareMode m) {
    int r;
    return compareCore(a, b, m, r) ? Variant(r != 0) : Null();
}
Variant Variant::Lt(const Variant& a, const Variant& b, CompareMode m) {
    int r;
    return compareCore(a, b, m, r) ? Variant(r < 0) : Null();
}
Variant Variant::Le(const Variant& a, const Variant& b, CompareMode m) {
    int r;
    return compareCore(a, b, m, r) ? Variant(r <= 0) : Null();
}
Variant Variant::Gt(const Variant& a, const Variant& b, CompareMode m) {
    int r;
    return compareCore(a, b, m, r) ? Variant(r > 0) : Null();
}
Variant Variant::Ge(const Variant& a, const Variant& b, CompareMode m) {
    int r;
    return compareCore(a, b, m, r) ? Variant(r >= 0) : Null();
}
// An int cannot express Null, so here a Null operand raises an error.
int Variant::Compare(const Variant& a, const Variant& b, CompareMode m) {
    int r;
    if (!compareCore(a, b, m, r)) raise(errnum::InvalidUseOfNull);
    return r;
}

Variant Variant::And(const Variant& a, const Variant& b) {
    return logic(a, b, Logic::And);
}
Variant Variant::Or(const Variant& a, const Variant& b) {
    return logic(a, b, Logic::Or);
}
Variant Variant::Xor(const Variant& a, const Variant& b) {
    return logic(a, b, Logic::Xor);
}

// Works through the bits: True is -1 and its complement 0 is False, while Not 5 is -6.
Variant Variant::Not(const Variant& a) {
    if (a.isNull()) return Null();
    LogicOperand o = logicOperand(a);
    return logicResult(~o.bits, o, o);
}

// Null counts as false, so a condition that came out Null behaves as not met; other values go
// through CBool.
bool Variant::truthy() const {
    if (type_ == VarType::Null) return false;
    return CBool(*this);
}

}  // namespace vb
