#pragma once
// Values written into SQL text, for the statements the program builds by concatenation. Values
// from users or files go in as Command parameters instead; where text must be built, these keep
// a value from changing what the statement does.

#include <string>
#include <string_view>

#include "vb/Variant.h"

namespace ado {

// A text literal: 'O''Brien' (single quotes doubled, enclosed in single quotes).
std::string sqlQuoted(std::string_view text);

// Any value as a literal: numbers as numbers (exactly), texts quoted, dates in the stored form
// ('2004-09-30 15:05:07'), Booleans as -1/0, Null and Empty as NULL. Err 13 for objects and arrays.
std::string sqlLiteral(const vb::Variant& value);

}  // namespace ado
