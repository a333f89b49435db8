/*
 * Checks the VB string functions on UTF-8 text, where positions and lengths count characters from
 * 1 and not bytes. The tests cover searching and cutting, replacing and splitting, then character
 * codes, hexadecimal text and the conversion to and from Windows-1252. Arguments out of range must
 * raise error 5.
 */
#include <gtest/gtest.h>

#include <functional>

#include "VbTestUtil.h"
#include "vb/Strings.h"

using vb::CompareMode;
using vb::Variant;
using vbtest::errNumber;

TEST(Strings, PositionsCountCharacters) {
    const std::string s = "Müller-Straße";  // 13 characters, 15 bytes
    EXPECT_EQ(vb::Len(s), 13);
    EXPECT_EQ(vb::Left(s, 2), "Mü");
    EXPECT_EQ(vb::Right(s, 6), "Straße");
    EXPECT_EQ(vb::Mid(s, 2, 5), "üller");
    EXPECT_EQ(vb::Mid(s, 8), "Straße");
    EXPECT_EQ(vb::Mid(s, 20), "");
    EXPECT_EQ(vb::Left(s, 99), s);
    EXPECT_EQ(vb::Right("abc", 0), "");
    // ß is the 12th character but the 13th byte, since ü before it takes two bytes.
    EXPECT_EQ(vb::InStr(s, "ß"), 12);
    EXPECT_EQ(vb::InStr(s, "STRASSE"), 0);
    EXPECT_EQ(vb::InStr(s, "MÜLLER", CompareMode::Text), 1);
    // The result counts from the beginning of the text, not from the start position: 5, not 3.
    EXPECT_EQ(vb::InStr(3, "abcabc", "b"), 5);
    // An empty search text is found at the start position itself.
    EXPECT_EQ(vb::InStr(2, "abc", ""), 2);
    EXPECT_EQ(vb::InStr(9, "abc", "a"), 0);
    EXPECT_EQ(vb::UCase(s), "MÜLLER-STRAßE");  // ß has no single upper-case letter
    EXPECT_EQ(vb::LCase("ÄÖÜ Abc"), "äöü abc");
    EXPECT_EQ(vb::UCase("éa"), "ÉA");

    struct Case {
        const char* what;
        std::function<void()> f;
    } bad[] = {
        {"Left -1", [] { vb::Left("a", -1); }},      {"Mid 0", [] { vb::Mid("a", 0); }},
        {"Mid len -1", [] { vb::Mid("a", 1, -1); }}, {"InStr 0", [] { vb::InStr(0, "a", "a"); }},
        {"String empty", [] { vb::String(3, ""); }}, {"Chr 256", [] { vb::Chr(256); }},
        {"Asc empty", [] { vb::Asc(""); }},
    };
    for (const Case& c : bad) EXPECT_EQ(errNumber(c.f), 5) << c.what;
}

TEST(Strings, ReplaceTrimSplitJoin) {
    EXPECT_EQ(vb::Replace("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(vb::Replace("a-b-c", "-", ""), "abc");
    EXPECT_EQ(vb::Replace("a-b-c", "-", "+", 3), "b+c");  // begins at the start position
    EXPECT_EQ(vb::Replace("a-b-c", "-", "+", 1, 1), "a+b-c");
    EXPECT_EQ(vb::Replace("aXbx", "x", "_", 1, -1, CompareMode::Text), "a_b_");
    EXPECT_EQ(vb::Replace("O'Brien", "'", "''"), "O''Brien");
    EXPECT_EQ(vb::Trim("  a b  "), "a b");
    EXPECT_EQ(vb::LTrim("  a "), "a ");
    EXPECT_EQ(vb::RTrim("  a "), "  a");
    EXPECT_EQ(vb::Trim("\ta\t"), "\ta\t");  // only blanks
    EXPECT_EQ(vb::Space(3), "   ");
    EXPECT_EQ(vb::String(3, "ab"), "aaa");
    EXPECT_EQ(vb::String(2, "ü"), "üü");
    EXPECT_EQ(vb::String(8 - 6, '0'), "00");

    using V = std::vector<std::string>;
    EXPECT_EQ(vb::Split("a,b,,c", ","), (V{"a", "b", "", "c"}));
    // An empty text gives no pieces at all, while an empty delimiter gives the whole text as one
    // piece.
    EXPECT_EQ(vb::Split("", ","), V{});
    EXPECT_EQ(vb::Split("abc", ""), V{"abc"});
    // The limit counts pieces, not cuts, and the last piece keeps the remaining delimiters.
    EXPECT_EQ(vb::Split("a b c", " ", 2), (V{"a", "b c"}));
    EXPECT_EQ(vb::Split("1and2AND3", "and", -1, CompareMode::Text), (V{"1", "2", "3"}));
    EXPECT_EQ(vb::Join({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(vb::Join({}, ","), "");
}

TEST(Strings, CodesHexAndCodePage) {
    EXPECT_EQ(vb::Chr(65), "A");
    EXPECT_EQ(vb::Chr(13), "\r");
    EXPECT_EQ(vb::Chr(128), "€");
    EXPECT_EQ(vb::Chr(233), "é");
    EXPECT_EQ(vb::Asc("€uro"), 128);
    EXPECT_EQ(vb::Asc("é"), 233);
    EXPECT_EQ(vb::Asc("ā"), 63);  // outside the code page
    EXPECT_EQ(vb::AscW("ā"), 0x101);
    EXPECT_EQ(vb::ChrW(0x101), "ā");
    // Binary order goes by character code, so a (97) comes after B (66); Text mode reverses this.
    EXPECT_EQ(vb::StrComp("a", "B"), 1);
    EXPECT_EQ(vb::StrComp("a", "B", CompareMode::Text), -1);
    EXPECT_EQ(vb::StrComp("abc", "ABC", CompareMode::Text), 0);
    EXPECT_TRUE(vb::StrCompVariant(Variant::Null(), Variant("a")).isNull());
    EXPECT_EQ(vb::Hex(255), "FF");
    EXPECT_EQ(vb::Hex(-1), "FFFFFFFF");
    // Written as a subtraction because 2147483648 does not fit an int32_t before the minus is
    // applied.
    EXPECT_EQ(vb::Hex(int32_t{-2147483647 - 1}), "80000000");
    // The width follows the kind: -1 has 4 digits as an Integer and 8 as a Long.
    EXPECT_EQ(vb::CStr(vb::Hex(Variant(int16_t{-1}))), "FFFF");
    EXPECT_EQ(vb::CStr(vb::Hex(Variant(-1))), "FFFFFFFF");
    // The half goes to the even neighbour, 254; rounding up would give FF.
    EXPECT_EQ(vb::CStr(vb::Hex(Variant(254.5))), "FE");
    EXPECT_TRUE(vb::Hex(Variant::Null()).isNull());
    EXPECT_EQ(vb::Str(Variant(5)), " 5");
    EXPECT_EQ(vb::Str(Variant(-5)), "-5");

    // One byte per character; characters outside Windows-1252 become '?'.
    std::string bytes = vb::toWindows1252("Zoë €5 ā✓");
    // The literal is split because a hex escape takes in every hex digit that follows, and the 5
    // would become part of \x80.
    EXPECT_EQ(bytes, std::string("Zo\xEB \x80"
                                 "5 ??"));
    EXPECT_EQ(vb::fromWindows1252(bytes), "Zoë €5 ??");
    // Byte 81 has no character in Windows-1252, so it maps to the code point of the same number
    // and comes back unchanged.
    EXPECT_EQ(vb::fromWindows1252("\x81\x9F"), "\xC2\x81Ÿ");
    EXPECT_EQ(vb::toWindows1252("\xC2\x81"), "\x81");
}
