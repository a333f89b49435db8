/*
 * Checks the Like operator from a table of texts and patterns matched case-sensitively, then Text
 * mode, the error for a malformed pattern, and the Variant form that passes Null through.
 */
#include <gtest/gtest.h>

#include "VbTestUtil.h"
#include "vb/Like.h"

using vb::CompareMode;
using vb::Variant;

// Inside brackets * is an ordinary character and a trailing hyphen stands for itself, so "-"
// matches [a-]. Empty brackets take up no character, so "ab" matches a[]b.
TEST(Like, Patterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"abc", "abc", true},
        {"abc", "ABC", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"abc", "a*", true},
        {"a", "a*", true},
        {"", "*", true},
        {"", "?", false},
        {"abcde", "a*e", true},
        {"abcdf", "a*e", false},
        {"a1b", "a#b", true},
        {"axb", "a#b", false},
        {"b", "[abc]", true},
        {"d", "[abc]", false},
        {"d", "[!abc]", true},
        {"m", "[a-z]", true},
        {"M", "[a-z]", false},
        {"-", "[a-]", true},
        {"*", "[*]", true},
        {"x", "[*]", false},
        {"ab", "a[]b", true},
        {"19-501", "##-###", true},
        {"F1234", "[A-Z]####", true},
        {"aXbXc", "*X*X*", true},
        {"aXb", "*X*X*", false},
        {"Müller", "M?ller", true},
        {"ß", "[ß]", true},
        {"ATT_SD", "ATT*", true},
        {"xATT", "ATT*", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::Like(c.text, c.pattern), c.match) << c.text << " Like " << c.pattern;
    EXPECT_TRUE(vb::Like("ABC", "a*", CompareMode::Text));
    EXPECT_TRUE(vb::Like("m", "[A-Z]", CompareMode::Text));
    // An unclosed bracket raises error 93 instead of counting as no match.
    EXPECT_EQ(vbtest::errNumber([] { vb::Like("a", "[a"); }), 93);
    EXPECT_TRUE(vb::LikeVariant(Variant::Null(), Variant("*")).isNull());
    // A number is matched by its text, so 123 fits 1#3.
    EXPECT_TRUE(vb::LikeVariant(Variant(123), Variant("1#3")).asBoolean());
}
