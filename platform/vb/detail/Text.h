#pragma once
// UTF-8 and case helpers shared by the string functions and the comparisons (internal).

#include <string>
#include <string_view>

#include "vb/Variant.h"

namespace vb::detail {

// The code point at byte i (advancing i); a malformed byte reads as U+FFFD and advances by one.
char32_t decodeUtf8(std::string_view s, size_t& i);
void appendUtf8(std::string& out, char32_t c);
size_t codePointCount(std::string_view s);
// Byte offset of code point `index` (0-based); s.size() when past the end.
size_t byteOffset(std::string_view s, size_t index);

char32_t toLower(char32_t c);
char32_t toUpper(char32_t c);
std::string lower(std::string_view s);
std::string upper(std::string_view s);

// -1, 0, 1: binary compares code points, text compares them without regard to case.
int compareText(std::string_view a, std::string_view b, CompareMode mode);

}  // namespace vb::detail
