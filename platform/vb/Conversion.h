#pragma once
// VB's conversion and number functions on Variants. Each raises what VB raises: Err 94 (invalid
// use of Null) for Null where a value is needed, Err 13 (type mismatch) for a text that is no
// number, Err 6 (overflow) for a value out of the target's range. CByte, CInt and CLng round
// halves to even. Texts are read as VB reads them in an English (United States) setting:
// blanks around, a sign before or after, parentheses for negative, thousands separators, a
// leading "$", an exponent, "&H" and "&O" forms.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vb/Currency.h"
#include "vb/Date.h"
#include "vb/Decimal.h"
#include "vb/Rounding.h"
#include "vb/Variant.h"

namespace vb {

bool CBool(const Variant& v);
uint8_t CByte(const Variant& v);
int16_t CInt(const Variant& v);
int32_t CLng(const Variant& v);
float CSng(const Variant& v);
double CDbl(const Variant& v);
Currency CCur(const Variant& v);
Decimal CDec(const Variant& v);
Date CDate(const Variant& v);  // numbers as serials, texts as IsDate reads them
// VB's text forms: a Double to 15 significant digits ("0.3", "1E+15", "1.5E-05"), a Single to 7,
// "True"/"False", a Currency with up to 4 decimals, a Date as "m/d/yyyy h:mm:ss AM/PM" without
// the time at midnight and without the date for a time of 30 December 1899. Empty gives "".
std::string CStr(const Variant& v);
// CStr(v) added to the end of `out`, for texts made of many values.
void appendCStr(std::string& out, const Variant& v);
// CStr of a value of one kind written at `out` without a Variant, for texts made of many stored
// values: `out` has room for kCStrOfMax bytes; gives the end of the text. appendCStr writes
// these kinds through them, so the bytes are the same.
constexpr size_t kCStrOfMax = 40;
char* writeCStrOf(char* out, bool v);     // "True" / "False"
char* writeCStrOf(char* out, int64_t v);  // Byte, Integer, Long
char* writeCStrOf(char* out, float v);
char* writeCStrOf(char* out, double v);
char* writeCStrOf(char* out, Currency v);
char* writeCStrOf(char* out, Date v);
// The texts of n Doubles one after another, as writeCStrOf writes each (room for
// n * kCStrOfMax bytes): for rows of figures.
char* writeCStrOfEach(char* out, const double* values, size_t n);
// The text of a value with Null as empty text (VB's `v & ""`).
std::string TextOf(const Variant& v);

// The leading number of a text as Val reads it: blanks anywhere are skipped, "&H"/"&O" forms,
// an exponent with E or D; reading stops at the first character that cannot continue the number.
// A number gives its value; Null raises Err 94.
double Val(const Variant& v);
double Val(std::string_view text);

// VB's IsNumeric: numbers, Booleans and Empty are; a text is when it reads as a number (see the
// header comment); Null, dates, objects and arrays are not.
bool IsNumeric(const Variant& v);
bool IsNull(const Variant& v);
bool IsEmpty(const Variant& v);
bool IsDate(const Variant& v);  // a Date, or a text that CDate reads
bool IsObject(const Variant& v);
bool IsArray(const Variant& v);

// Int (towards minus infinity) and Fix (towards zero) keep the kind of their argument (a text
// gives a Double); Null gives Null.
Variant Int(const Variant& v);
Variant Fix(const Variant& v);
Variant Abs(const Variant& v);  // Null gives Null
int16_t Sgn(const Variant& v);  // -1, 0, 1; Null raises Err 94

// VB's TypeName: "Integer", "Long", "Double", "String", "Null", "Empty", ...
std::string TypeName(const Variant& v);

// IIf of VB: both branches are already evaluated.
inline Variant IIf(const Variant& condition, const Variant& whenTrue, const Variant& whenFalse) {
    return condition.truthy() ? whenTrue : whenFalse;
}

}  // namespace vb
