// clsEval: expressions and their values or failures, and the variable store and helpers.
#include <gtest/gtest.h>

#include "app/data/clsEval.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace {

using app::clsEval;
using vb::Variant;

// What an expression gives: a value (compared by kind and value) or a failure description.
struct Expect {
    Variant value;
    std::string error;  // empty: no failure
};
Expect val(Variant v) {
    return {std::move(v), {}};
}
Expect err(std::string description, Variant v = {}) {
    return {std::move(v), std::move(description)};
}

struct Case {
    const char* expr;
    Expect expect;
};

void run(clsEval& e, const Case& c) {
    const Variant got = e.EvalExpr(c.expr);
    EXPECT_EQ(e.Error(), !c.expect.error.empty()) << c.expr << " : " << e.ErrDescription();
    EXPECT_EQ(e.ErrDescription(), c.expect.error) << c.expr;
    EXPECT_TRUE(got.identical(c.expect.value))
        << c.expr << " gave " << vb::TypeName(got) << " " << (got.isNull() ? "" : vb::CStr(got));
}

TEST(Eval, OperatorsAndRanks) {
    const Case cases[] = {
        {"", val({})},
        {"   ", val({})},
        {"2+3*4", val(14.0)},
        {"2*3+4", val(10.0)},
        {"10-4-3", val(3.0)},
        {"1-2+3", val(2.0)},
        {"8 / 2 * 4", val(16.0)},
        {"8 * 2 / 4", val(4.0)},
        {"2^3^2", val(64.0)},
        {"7 MOD 3 + 1", val(2.0)},
        {"7 \\ 2", val(Variant::Long(3))},
        {"3 > 2 = 1", val(true)},
        {"1,5 + 1.5", val(3.0)},
        {"\"ab\" & 1", val(Variant("ab1"))},
        {"\"ab\" + \"cd\"", val(Variant("abcd"))},
        {"1 < 2 AND 2 < 3", val(true)},
        {"1 > 2 OR 2 > 3", val(false)},
        {"TRUE XOR FALSE", val(true)},
        {"TRUE IMP FALSE", val(false)},
        {"FALSE EQV FALSE", val(true)},
        {"(1 > 0)", val(-1.0)},
        {"1 > 0", val(true)},
        {"NOT 1 = 1 AND 2 = 2", val(false)},
        {"5+-3", val(2.0)},
        {"5--3", val(8.0)},
        {"5 * -3", val(-15.0)},
        {"-(2+1)", val(-3.0)},
        {"- \"ab\"", val(Variant("ab"))},
        {"-TRUE", val(true)},
        {"#1/2/2004# < #1/3/2004#", val(true)},
        {"5 'comment", val(5.0)},
        {"5 -", val(5.0)},
        {"\"b\" > 1", val(true)},
    };
    clsEval e;
    for (const auto& c : cases) run(e, c);
}

TEST(Eval, Failures) {
    const Case cases[] = {
        {"5*-3", err("*- NOT Expected!!")},
        {"5 +", err("+   Not Expected")},
        {"(1+2", err("Different Number of Brackets")},
        {"INT 5", err("Brackets Expected")},
        {"INT", err("Error in Expression")},
        {"NOW - 1", err("1   Not Expected")},  // the "-" waits as a sign
        {"5 AND", err("Error in Expression")},
        {"AND 5", err("No comparison Operand expected\nAND")},
        {"5 UNDEFINED", err("No Function Or MemVar Expected\nUNDEFINED")},
        {"< 5", err("<   NOT Expected!!")},
        {"\"abc", err("String Not Completed!\n( \" ) ")},
        {"#1/2/2004", err("String Not Completed!\n( # ) ")},
        {"5 $", err("$   Not Expected")},
        {"1/0", err("Division by zero")},
        {"(1/0) + 2", err("Error In Expression", 2.0)},
        {"1.2.3", err("Type mismatch")},
        {"CURDIRX", err("Function CURDIRX  Is NOT Supported!")},
        {"INSTR(\"abc\")", err("INSTR Argument ( 1 ) not given")},
        {"INSTR(\"a,b)", err("INSTR error  ( \" ) in Argument ( 0 )")},
        {"X + 1", err("Function Or Memvar NOT declared\n( X )")},
        {"5++", err("++ NOT Expected!!")},
    };
    clsEval e;
    for (const auto& c : cases) run(e, c);
    EXPECT_TRUE(e.EvalExpr(std::string(32768, '1')).isEmpty());
    EXPECT_EQ(e.ErrDescription(), "Overflow");
    e.EvalExpr("1");
    EXPECT_FALSE(e.Error());
    EXPECT_TRUE(e.ErrDescription().empty());
}

TEST(Eval, MemoryVariablesAssignmentsAndIncrements) {
    clsEval e;
    const Case steps[] = {
        {"X := 5", val(5.0)},
        {"X += 2", val(7.0)},
        {"X++", val(7.0)},
        {"X", val(8.0)},
        {"++X", val(9.0)},
        {"X", val(9.0)},
        {"x--", val(9.0)},
        {"--X", val(7.0)},
        {"-X", val(-7.0)},
        {"Y := X * 2 + 1", val(15.0)},
        {"S &= \"ab\"", val(Variant("ab"))},
        {"S &= \"cd\"", val(Variant("abcd"))},
        {"Q := 1; Q + 1", val(2.0)},
        {"Q", val(1.0)},
        {"N += 5", val(5.0)},  // an undefined variable starts as the zero of the other side
        // Both sides undefined: each takes the zero of the other as it then stands, the right
        // one passed through it twice, so "0" + "" is the text "0".
        {"P += R := 3", val(3.0)},
        {"P", val(Variant("0"))},
        {"R", val(Variant::Integer(0))},
        {"S", val(Variant("abcd"))},
    };
    for (const auto& c : steps) run(e, c);
}

TEST(Eval, FunctionsAndTheNumericRule) {
    const Case cases[] = {
        {"INT(-2.5)", val(-3.0)},
        {"FIX(-2.5)", val(-2.0)},
        {"ABS(-3)", val(3.0)},
        {"INT(1,5)", val(1.0)},
        {"SGN(-4)", val(-1.0)},
        {"SQR(16)", val(4.0)},
        {"EXP(0)", val(1.0)},
        {"LOG(1)", val(0.0)},
        {"COS(0) + SIN(0) + TAN(0) + ATN(0)", val(1.0)},
        {"CHR(65)", val(Variant("A"))},
        {"ASC(\"A\")", val(65.0)},
        {"VAL(\"12abc\")", val(12.0)},
        {"LEN(\"abcd\")", val(4.0)},
        {"STR(5)", val(5.0)},
        {"LEN(STR(5))", val(1.0)},
        {"CSTR(2.5) & \"x\"", val(Variant("2.5x"))},
        {"INSTR(\"abc\", \"c\")", val(3.0)},
        {"INSTR(\"a,bc\", \",\")", val(2.0)},
        {"STRING(3, \"xy\")", val(Variant("xxx"))},
        {"STRING(2, 66)", val(Variant("BB"))},
        {"COUNTCHR(\"abcab\", \"ab\")", val(2.0)},
        // Quotes do not hide brackets from the bracket group.
        {"COUNTCHR(\"a(\", \"(\")", err("Different Number of Brackets")},
        {"IIF(1 > 2, UNDEFINEDNAME, 5)", val(5.0)},
        {"IIF(1 < 2, \"yes\")", val(Variant("yes"))},
        {"IIF(1 > 2, \"yes\")", val(0.0)},
        {"RUP(2.1)", val(3.0)},
        {"RUP(-2.5)", val(-2.0)},
        {"RUP(4)", val(4.0)},
        {"MYROUND(2.5, 0)", val(3.0)},
        {"MYROUND(2.345, 2)", val(2.35)},
        {"FORMAT(1234.5, \"#,##0.00\")", val(1234.5)},
        {"FORMAT(#1/2/2004#, \"yyyy-mm-dd\") & \"\"", val(Variant("2004-01-02"))},
        {"CDATE(1/2/2004) = #1/2/2004#", val(true)},
        {"-INT(2.5)", val(-2.0)},
        {"NOW > 1", val(true)},
        {"LEN(CURDIR) > 0", val(true)},
        {"DATE <= NOW", val(true)},
        {"RND(1) < 1", val(true)},
        {"SQR(-1)", err("Invalid procedure call or argument")},
    };
    clsEval e;
    for (const auto& c : cases) run(e, c);
    // The same negative argument repeats its number; 0 repeats the last one.
    const Variant a = e.EvalExpr("RND(-3)");
    EXPECT_TRUE(e.EvalExpr("RND(-3)").identical(a));
    EXPECT_TRUE(e.EvalExpr("RND(0)").identical(a));
}

TEST(Eval, ReturnBooleanAndParameterList) {
    clsEval e;
    e.setReturnBoolean(true);
    run(e, {"3 AND 5", val(true)});
    run(e, {"3 + 5", val(8.0)});
    run(e, {"0 OR 0", val(false)});
    e.setReturnBoolean(false);
    run(e, {"3 AND 5", val(Variant::Long(1))});

    run(e, {"A * B", err("Function Or Memvar NOT declared\n( A )")});
    const vb::VariantArray params = {Variant(), Variant("a"), Variant(2.0), Variant("b"),
                                     Variant(3.0)};
    EXPECT_TRUE(e.EvalExpr("A * B", params).identical(Variant(6.0)));
    EXPECT_TRUE(e.EvalExpr("", {Variant(), Variant("C")}).isEmpty());  // blank: list not used
    e.EvalExpr("1", {Variant(), Variant("C")});
    EXPECT_EQ(e.ErrDescription(), "Subscript out of range");
    // An unallocated list has no upper bound; a blank text never reads it.
    EXPECT_TRUE(e.EvalExpr("1", {}).isEmpty());
    EXPECT_EQ(e.ErrDescription(), "Subscript out of range");
    e.EvalExpr(" ", {});
    EXPECT_FALSE(e.Error());
}

TEST(Eval, VariableStore) {
    clsEval e;
    EXPECT_THROW(e.VarNames(), vb::Err);
    EXPECT_TRUE(e.VarValues().empty());
    EXPECT_EQ(e.VarAndVal1D().size(), 2u);
    ASSERT_EQ(e.VarNamesAndValues().size(), 1u);
    EXPECT_EQ(e.VarNamesAndValues()[0].size(), 3u);

    e.setVarNamesAndValues({{Variant("x"), Variant(1.0)}, {Variant("y"), Variant(2.0)}});
    const auto names = e.VarNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(vb::CStr(names[0]), "X");
    EXPECT_EQ(vb::CStr(names[1]), "Y");
    const auto flat = e.VarAndVal1D();
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_EQ(vb::CStr(flat[0]), "X");
    EXPECT_EQ(vb::CDbl(flat[3]), 2.0);

    // Writing back what was read pairs the first value with the second name.
    clsEval back;
    EXPECT_THROW(back.setVarAndVal1D(flat), vb::Err);  // "2" is left without a value
    EXPECT_EQ(vb::CStr(back.VarNames()[0]), "1");
    EXPECT_EQ(vb::CStr(back.VarValues()[0]), "Y");

    clsEval nested;
    nested.setVarAndVal1D({Variant(),
                           Variant(vb::VariantArray{Variant(""), Variant("A"), Variant(1.0)}),
                           Variant("B"), Variant(2.0)});
    EXPECT_EQ(vb::CDbl(nested.EvalExpr("A + B")), 3.0);

    clsEval dangling;
    EXPECT_THROW(dangling.setVarAndVal1D({Variant(""), Variant("A"), Variant(1.0), Variant("B")}),
                 vb::Err);
    EXPECT_EQ(vb::CDbl(dangling.EvalExpr("A")), 1.0);
    dangling.ClearMemVars();
    EXPECT_TRUE(dangling.VarValues().empty());
}

TEST(Eval, ArrayAndTextHelpers) {
    clsEval e;
    vb::VariantArray a;
    e.aAdd(a, Variant("p"));
    ASSERT_EQ(a.size(), 1u);
    e.aAdd(a);
    EXPECT_TRUE(a[1].isEmpty());
    EXPECT_TRUE(e.tUbound(a).identical(Variant::Long(1)));
    EXPECT_TRUE(e.tUbound({}).identical(Variant::Integer(-1)));
    EXPECT_EQ(e.aFind(a, Variant("p")), 0);
    EXPECT_EQ(e.aFind(a, Variant("P")), -1);
    EXPECT_EQ(e.aFind({}, Variant("p")), -1);

    vb::VariantArray d = {Variant(0.0), Variant(1.0), Variant(2.0), Variant(3.0)};
    int32_t two = 2;
    e.aDel(d, 1, two);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(vb::CDbl(d[1]), 3.0);
    int32_t all = 2;
    e.aDel(d, 0, all);
    EXPECT_EQ(d.size(), 2u);

    struct Fix {
        int32_t len;
        const char* pad;
        std::string expected;
        int32_t lenAfter;
    };
    for (const Fix& f : {Fix{5, "*", "abc**", 5}, Fix{2, "*", "ab", 2}, Fix{-1, " ", "ab", 2},
                         Fix{-5, " ", "", -2}}) {
        int32_t len = f.len;
        EXPECT_EQ(e.FixSize("abc", len, f.pad), f.expected) << f.len;
        EXPECT_EQ(len, f.lenAfter) << f.len;
    }

    int16_t start = 0;
    EXPECT_EQ(e.Token("INT^FIX^ABS", 0, "^", start), "INT");
    EXPECT_EQ(start, 5);
    EXPECT_EQ(e.Token("INT^FIX^ABS", 0, "^", start), "FIX");
    EXPECT_EQ(start, 9);
    start = 0;
    EXPECT_EQ(e.Token("DATE^NOW^TIME", 1, "^", start), "NOW");
    start = 0;
    EXPECT_THROW(e.Token(std::string(40000, 'a'), 0, "^", start), vb::Err);

    int32_t from = 1;
    EXPECT_EQ(e.CountChr("aaaa", "aa", from), 2);
    from = 0;
    EXPECT_EQ(e.CountChr("f(a(b", "(", from), 2);
    EXPECT_EQ(from, 1);

    Variant x;
    EXPECT_TRUE(e.InLine(x, Variant(4.0)).identical(Variant(4.0)));
    EXPECT_TRUE(x.identical(Variant(4.0)));
}

}  // namespace
