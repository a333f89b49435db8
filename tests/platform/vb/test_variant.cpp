/*
 * Checks the Variant operators against VB's rules for mixed kinds. Most tests are tables: each row
 * holds an expression and the text show gives for its result, such as "Long:32768", so a right
 * value of the wrong kind fails too. Expressions that must fail are wrapped in lambdas and
 * compared by error number. The last test covers copying, moving and the typed accessors.
 */
#include <gtest/gtest.h>

#include <functional>

#include "VbTestUtil.h"
#include "vb/Variant.h"

using vb::Variant;
using vbtest::dec;
using vbtest::errNumber;
using vbtest::show;

namespace {
// The int16_t parameter makes the Variant an Integer; a bare literal such as Variant(5) would be a
// Long and change the result kinds under test.
const Variant I(int16_t v) {
    return Variant(v);
}
const Variant L(int32_t v) {
    return Variant(v);
}
const Variant Null = Variant::Null();
// A default-built Variant is Empty, which is distinct from Null: Empty + 5 is 5, while Null + 1 is
// Null.
const Variant Empty;
}  // namespace

TEST(Variant, ArithmeticResultKinds) {
    struct Case {
        const char* what;
        // Computed while the table is built, so an expression that throws ends the test before any
        // row is compared. Currency rows give the amount in ten-thousandths: Currency{15000} is
        // 1.5, and its square is 2.25. Adding 0.00004 to Currency{10000} leaves 1, as the sum
        // stays a Currency with four decimals.
        Variant result;
        // A Double shows at most 15 significant digits here, so 0.1 + 0.2 reads as 0.3 although
        // the stored value is slightly larger.
        const char* expected;
    } cases[] = {
        {"Int+Int", I(1) + I(2), "Integer:3"},
        {"Int+Int overflows to Long", I(32767) + I(1), "Long:32768"},
        {"Int*Int overflows to Long", I(300) * I(300), "Long:90000"},
        {"Long+Long overflows to Double", L(2147483647) + L(1), "Double:2147483648"},
        {"Byte+Byte", Variant::Byte(200) + Variant::Byte(50), "Byte:250"},
        {"Byte+Byte overflows to Integer", Variant::Byte(200) + Variant::Byte(100), "Integer:300"},
        {"Bool+Bool", Variant(true) + Variant(true), "Integer:-2"},
        {"Int+Double", I(1) + Variant(0.5), "Double:1.5"},
        {"Single+Int", Variant(1.5f) + I(1), "Single:2.5"},
        {"Single+Long", Variant(1.5f) + L(1), "Double:2.5"},
        {"Double+Double", Variant(0.1) + Variant(0.2), "Double:0.3"},
        {"Currency+Double", Variant(vb::Currency{10000}) + Variant(0.00004), "Currency:1"},
        {"Currency*Double", Variant(vb::Currency{10000}) * Variant(0.5), "Double:0.5"},
        {"Currency*Currency", Variant(vb::Currency{15000}) * Variant(vb::Currency{15000}),
         "Currency:2.25"},
        {"Decimal+Double", Variant(dec("0.1")) + Variant(0.2), "Decimal:0.3"},
        {"Decimal+Currency", Variant(dec("0.00001")) + Variant(vb::Currency{1}), "Decimal:0.00011"},
        {"Empty+Empty", Empty + Empty, "Integer:0"},
        {"Empty+Long", Empty + L(5), "Long:5"},
        {"text+text concatenates", Variant("1") + Variant("2"), "String:12"},
        {"text+number adds", Variant("1.5") + I(2), "Double:3.5"},
        {"text+Empty", Variant("a") + Empty, "String:a"},
        {"Null+1", Null + I(1), "Null"},
        {"text-text subtracts", Variant("5") - Variant("2"), "Double:3"},
        {"Int/Int is Double", I(1) / I(2), "Double:0.5"},
        {"Single/Int is Single", Variant(1.0f) / I(4), "Single:0.25"},
        {"Long/Single is Double", L(1) / Variant(4.0f), "Double:0.25"},
        {"Currency/Currency is Double", Variant(vb::Currency{10000}) / Variant(vb::Currency{30000}),
         "Double:0.333333333333333"},
        {"Decimal/Long", Variant(dec("8.28")) / L(2), "Decimal:4.14"},
        {"Null/0", Null / I(0), "Null"},
        {"7 \\ 2", Variant::IntDiv(I(7), I(2)), "Integer:3"},
        {"-7 \\ 2 truncates", Variant::IntDiv(I(-7), I(2)), "Integer:-3"},
        {"7.5 \\ 2 rounds first", Variant::IntDiv(Variant(7.5), I(2)), "Long:4"},
        {"-32768 \\ -1", Variant::IntDiv(I(-32768), I(-1)), "Long:32768"},
        {"7 Mod 3", Variant::Mod(I(7), I(3)), "Integer:1"},
        {"-7 Mod 3 keeps the sign", Variant::Mod(I(-7), I(3)), "Integer:-1"},
        {"5.5 Mod 2 rounds to 6", Variant::Mod(Variant(5.5), I(2)), "Long:0"},
        {"2 ^ 10", Variant::Pow(I(2), I(10)), "Double:1024"},
        {"-Int min", -I(-32768), "Long:32768"},
        {"-Bool", -Variant(true), "Integer:1"},
        {"-Currency", -Variant(vb::Currency{5}), "Currency:-0.0005"},
        {"-text", -Variant("2.5"), "Double:-2.5"},
        {"Date+1", Variant(vb::Date::fromParts(2004, 2, 28)) + I(1), "Date:2/29/2004"},
        {"Date-Date",
         Variant(vb::Date::fromParts(2004, 3, 1)) - Variant(vb::Date::fromParts(2004, 2, 1)),
         "Double:29"},
        {"Date-0.5", Variant(vb::Date::fromParts(2004, 3, 1)) - Variant(0.5),
         "Date:2/29/2004 12:00:00 PM"},
        {"Null & Null", Variant::Concat(Null, Null), "Null"},
        {"Null & text", Variant::Concat(Null, Variant("a")), "String:a"},
        {"number & Bool", Variant::Concat(Variant(1.5), Variant(true)), "String:1.5True"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.result), c.expected) << c.what;
}

// Division by zero raises 11, but 0/0 raises 6. Currency and Double do not widen as the integer
// kinds do: a Currency one unit past its maximum and 1e308 * 10 both raise 6. Plus joins two
// texts, but minus needs numbers, so "a" - "b" raises 13.
TEST(Variant, ArithmeticErrors) {
    struct Case {
        const char* what;
        // The lambda delays the expression until errNumber calls it; evaluated in the table, it
        // would throw out of the test.
        std::function<void()> f;
        long err;
    } cases[] = {
        {"1/0", [] { I(1) / I(0); }, 11},
        {"0/0", [] { I(0) / I(0); }, 6},
        {"1 \\ 0", [] { Variant::IntDiv(I(1), I(0)); }, 11},
        {"1 Mod 0", [] { Variant::Mod(I(1), I(0)); }, 11},
        {"Decimal/0", [] { Variant(dec("1")) / I(0); }, 11},
        {"Currency overflow", [] { Variant(vb::Currency{INT64_MAX}) + Variant(vb::Currency{1}); },
         6},
        {"Double overflow", [] { Variant(1e308) * I(10); }, 6},
        {"text that is no number", [] { Variant("abc") + I(1); }, 13},
        {"text - text", [] { Variant("a") - Variant("b"); }, 13},
        {"object in arithmetic", [] { Variant(vb::ObjectPtr()) + I(1); }, 13},
        {"-8 ^ 0.5", [] { Variant::Pow(I(-8), Variant(0.5)); }, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(errNumber(c.f), c.err) << c.what;
}

// A Null operand makes the result Null, even for Null = Null. Text beside a number is compared as
// a number if it reads as one, so "9" < 10; otherwise the number sorts below the text, so 5 <
// "abc". Two texts compare by character, so "9" > "10". Empty equals both 0 and "", though 0 does
// not equal "".
TEST(Variant, Comparisons) {
    using vb::CompareMode;
    struct Case {
        const char* what;
        // The Decimal 0.3 differs from the Double 0.1 + 0.2 because the comparison sees the binary
        // noise that the 15-digit text hides.
        Variant result;
        const char* expected;
    } cases[] = {
        {"1 = 1.0", Variant::Eq(I(1), Variant(1.0)), "Boolean:True"},
        {"Null = Null", Variant::Eq(Null, Null), "Null"},
        {"Null <> 1", Variant::Ne(Null, I(1)), "Null"},
        {"numeric text = number", Variant::Eq(Variant("10"), I(10)), "Boolean:True"},
        {"\" 10 \" = 10", Variant::Eq(Variant(" 10 "), L(10)), "Boolean:True"},
        {"\"9\" < 10 as numbers", Variant::Lt(Variant("9"), I(10)), "Boolean:True"},
        {"\"9\" > \"10\" as texts", Variant::Gt(Variant("9"), Variant("10")), "Boolean:True"},
        {"number < non-numeric text", Variant::Lt(I(5), Variant("abc")), "Boolean:True"},
        {"number = \"\"", Variant::Eq(I(0), Variant("")), "Boolean:False"},
        {"Empty = 0", Variant::Eq(Empty, I(0)), "Boolean:True"},
        {"Empty = \"\"", Variant::Eq(Empty, Variant("")), "Boolean:True"},
        {"binary: a > B", Variant::Gt(Variant("a"), Variant("B")), "Boolean:True"},
        {"text: a < B", Variant::Lt(Variant("a"), Variant("B"), CompareMode::Text), "Boolean:True"},
        {"text: ÄBC = äbc", Variant::Eq(Variant("ÄBC"), Variant("äbc"), CompareMode::Text),
         "Boolean:True"},
        {"True = -1", Variant::Eq(Variant(true), I(-1)), "Boolean:True"},
        {"Decimal 0.3 = Double 0.1+0.2",
         Variant::Eq(Variant(dec("0.3")), Variant(0.1) + Variant(0.2)), "Boolean:False"},
        {"Decimal 30.3 = 10.1+20.2 in Decimal",
         Variant::Eq(Variant(dec("30.3")), Variant(dec("10.1")) + Variant(dec("20.2"))),
         "Boolean:True"},
        {"Currency = Decimal", Variant::Eq(Variant(vb::Currency{15000}), Variant(dec("1.5"))),
         "Boolean:True"},
        {"Date = date text",
         Variant::Eq(Variant(vb::Date::fromParts(2004, 9, 30)), Variant("9/30/2004")),
         "Boolean:True"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.result), c.expected) << c.what;
    EXPECT_EQ(Variant::Compare(Variant("b"), Variant("a")), 1);
    // Compare yields a plain order number, so a Null operand raises 94 where Eq would return Null.
    EXPECT_EQ(errNumber([] { Variant::Compare(Null, I(1)); }), 94);
}

// Null means unknown: the result is known when the other operand settles it alone, as False does
// for And and True for Or. Numbers combine bit by bit, so 6 (110) and 3 (011) give 2, 7 and 5 for
// And, Or and Xor. The same rule makes 0 And Null 0, but 5 And Null stays Null. True has all bits
// set, so True And 3 is 3.
TEST(Variant, ThreeValuedLogic) {
    Variant T(true), F(false);
    struct Case {
        const char* what;
        Variant result;
        const char* expected;
    } cases[] = {
        {"False And Null", Variant::And(F, Null), "Boolean:False"},
        {"Null And False", Variant::And(Null, F), "Boolean:False"},
        {"True And Null", Variant::And(T, Null), "Null"},
        {"True Or Null", Variant::Or(T, Null), "Boolean:True"},
        {"Null Or True", Variant::Or(Null, T), "Boolean:True"},
        {"False Or Null", Variant::Or(F, Null), "Null"},
        {"Null Xor True", Variant::Xor(Null, T), "Null"},
        {"Not Null", Variant::Not(Null), "Null"},
        {"Not True", Variant::Not(T), "Boolean:False"},
        {"Null And Null", Variant::And(Null, Null), "Null"},
        {"6 And 3", Variant::And(I(6), I(3)), "Integer:2"},
        {"6 Or 3", Variant::Or(I(6), I(3)), "Integer:7"},
        {"6 Xor 3", Variant::Xor(I(6), I(3)), "Integer:5"},
        {"Not 0", Variant::Not(I(0)), "Integer:-1"},
        {"Long And Int", Variant::And(L(65535), I(255)), "Long:255"},
        {"0 And Null", Variant::And(I(0), Null), "Integer:0"},
        {"5 And Null", Variant::And(I(5), Null), "Null"},
        {"True And 3", Variant::And(T, I(3)), "Integer:3"},
        {"2.5 Or 0 rounds", Variant::Or(Variant(2.5), I(0)), "Long:2"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.result), c.expected) << c.what;
    // A condition that ends Null counts as false.
    EXPECT_FALSE(Variant::And(T, Null).truthy());
    // A comparison with Null is therefore not taken as true, whichever way it is asked.
    EXPECT_FALSE(Variant::Eq(Null, I(1)).truthy());
    EXPECT_TRUE(Variant("True").truthy());
    // The fraction is not rounded first; to the even neighbour, 0.5 would become 0 and count as
    // false.
    EXPECT_TRUE(Variant(0.5).truthy());
    EXPECT_EQ(errNumber([] { Variant("maybe").truthy(); }), 13);
}

TEST(Variant, KindsCopiesAndAccessors) {
    EXPECT_EQ(show(Variant(5)), "Long:5");
    EXPECT_EQ(show(Variant(int16_t{5})), "Integer:5");
    EXPECT_EQ(show(Variant(1.5f)), "Single:1.5");
    EXPECT_EQ(show(Variant("x")), "String:x");
    Variant a(dec("1.25"));
    Variant b = a;
    EXPECT_TRUE(b.identical(a));
    // identical compares the kind as well as the value, unlike Eq, which finds 1 and 1.0 equal.
    EXPECT_FALSE(Variant(1).identical(Variant(int16_t{1})));
    // The accessors do not convert: a Decimal is refused as a Double, and the text "1" as a Long,
    // although arithmetic would read such text as a number.
    EXPECT_EQ(errNumber([&] { a.asDouble(); }), 13);
    EXPECT_EQ(errNumber([] { Variant("1").asLong(); }), 13);
    // Arrays copy on write.
    Variant arr(vb::VariantArray{Variant(1), Variant("a")});
    Variant copy = arr;
    // Writing through the copy must give it an array of its own first; otherwise the change would
    // show in arr.
    copy.asArray()[0] = Variant(2);
    EXPECT_EQ(vb::CStr(arr.asArray()[0]), "1");
    EXPECT_EQ(vb::CStr(copy.asArray()[0]), "2");
    // Numbers live inside the Variant: no heap payload and a small footprint.
    static_assert(sizeof(Variant) <= 40);
    // b is not read after the move; the comparison uses a, the value b was copied from.
    Variant moved = std::move(b);
    EXPECT_TRUE(moved.identical(a));
}
