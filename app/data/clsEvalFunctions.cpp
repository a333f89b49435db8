// clsEval: the built-in functions and their arguments.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/data/clsEval.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Rounding.h"
#include "vb/Strings.h"

namespace app {

namespace {

// Carries out the built-in functions that an expression can call. EvalFunction compares the name
// with upper-case literals and receives the text between the brackets unevaluated, so each
// function decides which parts are evaluated, in what order and how often. GetArgument cuts that
// text at its top-level commas, and evaluate computes the pieces as nested evaluations. Wrong
// arguments and unknown names are raised as vb::Err, while a nested evaluation that fails is
// reported through nestedFailed. The random generator keeps its state in the object, so RND
// results depend on earlier calls.
struct ArgumentFailure {
    std::string description;
};

// Turns the silent floating-point results into errors: NaN raises InvalidProcedureCall and
// infinity raises Overflow. EXP of 1000, for example, exceeds a double and ends in Overflow.
double checked(double v) {
    if (std::isnan(v)) throw vb::Err(vb::errnum::InvalidProcedureCall);
    if (std::isinf(v)) throw vb::Err(vb::errnum::Overflow);
    return v;
}

}  // namespace

// Returns the k-th argument, counted from 1, as unevaluated text. Pieces between commas are joined
// until their quotes are even and their brackets balance, so a comma inside a text or an inner
// call does not split. A missing optional argument gives an empty text; a missing or blank
// required one raises.
std::string clsEval::GetArgument(const std::string& text, int k, bool required,
                                 const std::string& name) {
    int complete = 0;
    std::string current;
    bool inArgument = false;
    std::string result;
    bool found = false;
    int16_t start = 0;
    const long length = vb::Len(text);
    while (start <= length && length > 0) {
        const std::string piece = Token(text, 0, ",", start);
        // Token has consumed the comma, so it is put back when a piece continues an argument.
        current = inArgument ? current + "," + piece : piece;
        inArgument = true;
        int32_t from = 1;
        const bool oddQuotes = CountChr(current, "\"", from) % 2 == 1;
        from = 1;
        const int32_t opening = CountChr(current, "(", from);
        from = 1;
        const int32_t closing = CountChr(current, ")", from);
        // With A,"x,y" and k = 2, the piece "x has one quote and stays open; joined with y" it has
        // two and becomes argument 2.
        if (oddQuotes || opening != closing) {
            if (start > length) {
                throw vb::Err(
                    vb::errnum::InvalidProcedureCall,
                    name + " error  ( \" ) in Argument ( " + std::to_string(complete) + " )");
            }
            continue;
        }
        ++complete;
        inArgument = false;
        if (complete == k) {
            result = current;
            found = true;
            break;
        }
        current.clear();
    }
    if (!found) result.clear();
    if (vb::Trim(result).empty() && required) {
        throw vb::Err(vb::errnum::InvalidProcedureCall,
                      name + " Argument ( " + std::to_string(complete) + " ) not given");
    }
    return result;
}

// Zero repeats the last number without advancing, a positive argument advances the sequence, and a
// negative one restarts it, so the same negative argument gives the same number each time.
vb::Variant clsEval::nextRandom(const vb::Variant& x) {
    // A 24-bit linear congruential generator; a negative argument seeds it from its value.
    const double v = vb::CDbl(x);
    if (v == 0.0) return vb::Variant(rndLast_);
    if (v < 0.0) {
        const float f = static_cast<float>(v);
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        rndSeed_ = (bits + (bits >> 24)) & 0xFFFFFF;
    }
    // The unsigned product may wrap at 32 bits; the low 24 bits kept by the mask are not affected
    // by that.
    rndSeed_ = (rndSeed_ * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFF;
    // 16777216 is 2 to the 24th, so the result lies from 0 up to but not including 1, and a float
    // holds it exactly.
    rndLast_ = static_cast<float>(rndSeed_) / 16777216.0f;
    return vb::Variant(rndLast_);
}

// After a nested failure the function carries on with Empty in place of the value, so the result
// means nothing once nestedFailed is set.
vb::Variant clsEval::EvalFunction(const std::string& args, const std::string& name,
                                  bool& nestedFailed) {
    auto eval = [&](const std::string& text) {
        bool failed = false;
        vb::Variant v = evaluate(text, failed);
        if (failed) {
            nestedFailed = true;
            return vb::Variant();
        }
        return v;
    };
    auto arg = [&](int k, bool required) { return GetArgument(args, k, required, name); };
    auto math = [&](double (*fn)(double)) {
        return vb::Variant(checked(fn(vb::CDbl(eval(args)))));
    };

    if (name == "INT") return vb::Int(eval(args));
    if (name == "FIX") return vb::Fix(eval(args));
    if (name == "ABS") return vb::Abs(eval(args));
    if (name == "ATN") return math([](double v) { return std::atan(v); });
    if (name == "COS") return math([](double v) { return std::cos(v); });
    if (name == "EXP") return math([](double v) { return std::exp(v); });
    if (name == "LOG") {
        const double v = vb::CDbl(eval(args));
        // Tested before the call, because the logarithm of 0 is minus infinity and checked would
        // report it as Overflow.
        if (v <= 0.0) throw vb::Err(vb::errnum::InvalidProcedureCall);
        return vb::Variant(std::log(v));
    }
    if (name == "RND") return nextRandom(eval(args));
    if (name == "SGN") return vb::Variant::Integer(vb::Sgn(eval(args)));
    if (name == "SIN") return math([](double v) { return std::sin(v); });
    if (name == "SQR") {
        const double v = vb::CDbl(eval(args));
        if (v < 0.0) throw vb::Err(vb::errnum::InvalidProcedureCall);
        return vb::Variant(std::sqrt(v));
    }
    if (name == "TAN") return math([](double v) { return std::tan(v); });
    if (name == "CHR") return vb::Variant(vb::Chr(vb::CLng(eval(args))));
    if (name == "VAL") return vb::Variant(vb::Val(std::string_view(vb::CStr(eval(args)))));
    if (name == "LEN") {
        return vb::Variant::Long(static_cast<int32_t>(vb::Len(vb::CStr(eval(args)))));
    }
    if (name == "DATE") return vb::Variant(vb::Today());
    if (name == "NOW") return vb::Variant(vb::Now());
    if (name == "TIME") return vb::Variant(vb::Time());
    if (name == "CURDIR") {
        std::error_code ec;
        // The error_code overload does not throw when the directory cannot be read; the result is
        // then an empty text.
        return vb::Variant(std::filesystem::current_path(ec).string());
    }
    if (name == "STR") return vb::Variant(vb::Str(eval(args)));
    if (name == "FORMAT") {
        const vb::Variant x = eval(arg(1, true));
        // The pattern is taken as written and is not evaluated, so a variable name in it is not
        // looked up.
        const std::string pattern = StripEnds(arg(2, false));
        return vb::Variant(vb::Format(x, pattern));
    }
    if (name == "INSTR") {
        // The second argument is evaluated before the first, which shows when the arguments assign
        // or increment variables.
        const vb::Variant t = eval(arg(2, true));
        const vb::Variant s = eval(arg(1, true));
        return vb::Variant::Long(static_cast<int32_t>(vb::InStr(vb::CStr(s), vb::CStr(t))));
    }
    if (name == "STRING") {
        const vb::Variant n = eval(arg(1, true));
        const vb::Variant c = eval(arg(2, true));
        // A number is passed on as a character code, so STRING(3, 65) gives AAA; anything else is
        // passed as text.
        if (c.isNumeric())
            return vb::Variant(vb::String(vb::CLng(n), static_cast<int>(vb::CLng(c))));
        return vb::Variant(vb::String(vb::CLng(n), vb::CStr(c)));
    }
    if (name == "COUNTCHR") {
        const vb::Variant s = eval(arg(1, true));
        const vb::Variant t = eval(arg(2, true));
        int32_t from = 1;
        return vb::Variant::Long(CountChr(vb::CStr(s), vb::CStr(t), from));
    }
    if (name == "IIF") {
        const vb::Variant c = eval(arg(1, true));
        // Only the chosen branch is evaluated, so an assignment in the other one does not happen.
        // A branch left out yields Empty.
        return eval(arg(c.truthy() ? 2 : 3, false));
    }
    if (name == "ASC")
        return vb::Variant::Integer(static_cast<int16_t>(vb::Asc(vb::CStr(eval(args)))));
    if (name == "RUP") {
        const vb::Variant x = eval(args);
        vb::Variant whole = vb::Int(x);
        // A decimal point in the text form marks a fraction: 2.1 becomes 2 + 1 = 3, -2.5 becomes
        // -3 + 1 = -2, and 4 stays 4.
        if (vb::Str(x).find('.') != std::string::npos) whole = whole + vb::Variant::Integer(1);
        return whole;
    }
    if (name == "MYROUND") {
        const vb::Variant x = eval(arg(1, true));
        const vb::Variant forAddend = eval(arg(2, true));
        // The addend is one unit two places beyond the requested ones and lifts a tie before
        // rounding: with 2 places it is 0.0001, so 0.125 becomes 0.1251 and rounds to 0.13.
        const vb::Variant addend =
            vb::Variant::Integer(1) /
            vb::Variant::Pow(vb::Variant::Integer(10), forAddend + vb::Variant::Integer(2));
        // Evaluated a second time, so an increment inside this argument takes effect twice.
        const vb::Variant places = eval(arg(2, true));
        return vb::Round(x + addend, vb::CInt(places));
    }
    // The argument is converted as written, without evaluation.
    if (name == "CDATE") return vb::Variant(vb::CDate(vb::Variant(vb::Trim(args))));
    if (name == "CSTR") return vb::Variant(vb::CStr(eval(args)));
    throw vb::Err(vb::errnum::InvalidProcedureCall, "Function " + name + "  Is NOT Supported!");
}

}  // namespace app
