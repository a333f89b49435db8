#pragma once
// The one rounding routine of the program and of both components, and the typed zero for Null
// fields that the calculations read.

#include "vb/Variant.h"

namespace vb {

// RoundValue: the value plus the double 0.00000000001, added with Variant arithmetic (a Null
// value stays Null, Empty counts as 0, a numeric text is converted; an integer, Single or Double
// sum is a Double, a Decimal sum is an exact Decimal, a Currency sum a Currency), then rounded to
// `places` decimals with an exact half going to the even neighbour. So a Double 2.5 gives 3 and
// -2.5 gives -2, but 1000000.5 gives 1000000 (the constant is lost in a Double that large),
// whereas the Decimal 1000000.5 gives 1000001. Err 5 when places is negative, Err 13 for a text
// that is no number.
Variant RoundValue(const Variant& value, int16_t places);

// VB's Round(value, places): half to even on the exact value of the number, kind kept (integers
// stay integers, a text gives a Double); Null stays Null.
Variant Round(const Variant& value, int places = 0);

// Round half to even of a double at `places` decimals, on the double's exact binary value.
double roundHalfEven(double value, int places);

// NullToZero: the field value itself when it is not Null; for Null the zero of the field's ADO
// type: 3 (32-bit integer) gives a 16-bit Integer 0, 4 a Single 0, 5 a Double 0, 14 and 131 a
// Decimal 0; every other type keeps the Null.
Variant NullToZero(const Variant& value, int adoType);

}  // namespace vb
