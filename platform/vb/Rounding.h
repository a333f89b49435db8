#pragma once
// The one rounding routine of the program and of both components, and the typed zero for Null
// fields that the calculations read.

#include "vb/Variant.h"

namespace vb {

// RoundValue: the value taken as a double (a Null value stays Null, Empty counts as 0, a numeric
// text is converted), plus the double 0.00000000001 in double precision, then scaled by
// 10^places, rounded to the nearest integer with an exact half going to the even neighbour and
// scaled back. So 2.5 gives 3, -3.5 gives -3 and 0.125 to 2 places 0.13, but from 131072 upwards
// the added amount is lost and 131072.5 gives 131072, whatever kind the value has: a Decimal or
// Currency 924796.5 gives 924796 as the Double does. A Decimal result is a Decimal, a Currency a
// Currency, a Date a Date, every other kind a Double. Err 5 when places is negative, Err 13 for a
// text that is no number.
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
