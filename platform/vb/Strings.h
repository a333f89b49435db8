#pragma once
// VB's string functions on UTF-8 text. Positions and lengths count characters (code points),
// 1-based as in VB; a negative length or a start below 1 raises Err 5. Texts that may be Null
// are the caller's to convert (Null & "" gives "").

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vb/Variant.h"

namespace vb {

std::string Left(std::string_view s, long length);
std::string Right(std::string_view s, long length);
std::string Mid(std::string_view s, long start);               // to the end
std::string Mid(std::string_view s, long start, long length);  // at most `length` characters
long Len(std::string_view s);

// 1-based position of `find` in `s` from character `start`, 0 when absent; an empty `find`
// gives `start` (0 when start is past the end).
long InStr(std::string_view s, std::string_view find, CompareMode mode = CompareMode::Binary);
long InStr(long start, std::string_view s, std::string_view find,
           CompareMode mode = CompareMode::Binary);

// As VB: the result begins at character `start` of `s`; at most `count` replacements (-1: all).
std::string Replace(std::string_view s, std::string_view find, std::string_view with,
                    long start = 1, long count = -1, CompareMode mode = CompareMode::Binary);

// Trim removes blanks (spaces) only, as VB does.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
std::string Space(long n);
// String(n, c): n times the first character of `c` (Err 5 when `c` is empty), or of the
// Windows-1252 character code `code`.
std::string String(long n, std::string_view c);
std::string String(long n, int code);

// Split with VB's rules: an empty text gives no elements, an empty delimiter the whole text;
// at most `limit` elements (-1: all), the last holding the rest.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter = " ",
                               long limit = -1, CompareMode mode = CompareMode::Binary);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");

// Chr/Asc use the Windows-1252 code page (Chr(128) is the euro sign; a character outside the
// code page has Asc 63, "?"). ChrW/AscW use Unicode code points.
std::string Chr(long code);
int Asc(std::string_view s);
std::string ChrW(long code);
long AscW(std::string_view s);

// -1, 0, 1; the Variant form gives Null when either side is Null.
int StrComp(std::string_view a, std::string_view b, CompareMode mode = CompareMode::Binary);
Variant StrCompVariant(const Variant& a, const Variant& b, CompareMode mode = CompareMode::Binary);

// Upper-case hexadecimal as VB's Hex: a Long (and any non-integer kind, rounded to a Long) as
// its 32-bit two's complement ("FFFFFFFF" for -1), an Integer or Byte in 16 bits ("FFFF").
// The Variant form gives Null for Null.
std::string Hex(int32_t v);
Variant Hex(const Variant& v);

// VB's Str: a number with a leading blank when it is not negative.
std::string Str(const Variant& v);

// UTF-8 text to Windows-1252 bytes, one byte per character; a character outside the code page
// becomes '?'. And back.
std::string toWindows1252(std::string_view utf8);
std::string fromWindows1252(std::string_view bytes);

}  // namespace vb
