#pragma once
// VB's Like operator: "?" any one character, "*" any run of characters, "#" one digit,
// "[list]" one character of the list (ranges "a-z"), "[!list]" one character not in it; "[*]"
// matches a literal "*". Binary compare by default (Option Compare Binary); Text ignores case.
// A "[" without its "]" raises Err 93.

#include <string_view>

#include "vb/Variant.h"

namespace vb {

bool Like(std::string_view text, std::string_view pattern, CompareMode mode = CompareMode::Binary);
// Null when either side is Null; other values are taken as text (CStr).
Variant LikeVariant(const Variant& text, const Variant& pattern,
                    CompareMode mode = CompareMode::Binary);

}  // namespace vb
