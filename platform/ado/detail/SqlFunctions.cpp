/*
 * Lets SQL text call VB's string, conversion, date and arithmetic functions. registerSqlFunctions
 * walks one static table and gives SQLite a pointer to each entry as user data. When a statement
 * calls such a function, callEntry gets its entry back, turns the SQLite values into Variants,
 * runs the handler and passes the result or the error to SQLite. Handlers index their arguments
 * directly, relying on the argument count in the table and on callEntry turning away empty calls.
 * rw_unchanged stands outside the table: it reads its row through a bound pointer and compares
 * stored forms without making Variants.
 */
#include "ado/detail/SqlFunctions.h"

#include <exception>
#include <string>
#include <vector>

#include "ado/detail/FieldType.h"
#include "ado/detail/RowStore.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Err.h"
#include "vb/Format.h"
#include "vb/Rounding.h"
#include "vb/Strings.h"

namespace ado::detail {

namespace {

using vb::Variant;
using Args = std::vector<Variant>;
using Fn = Variant (*)(const Args&);

Variant text(const Variant& v) {
    return Variant(vb::CStr(v));
}

// Looks at the first count arguments but stops at the end of the list, so a caller may name more
// than were passed.
bool anyNull(const Args& a, size_t count) {
    for (size_t i = 0; i < count && i < a.size(); ++i)
        if (a[i].isNull()) return true;
    return false;
}

vb::Date dateOf(const Variant& v) {
    return vb::CDate(v);
}

// A stored date ("2004-06-30 00:00:00") as the Date it stands for, so that date + 1 works.
bool storedDate(const Variant& v, vb::Date& out) {
    // fromIso both tests the text and fills out, so out is to be used only after a true result.
    // Numbers and other non-text values are refused without a parse.
    return v.isString() && vb::Date::fromIso(v.asString(), out);
}

// Null is handed back before CStr sees it, so a Null column gives a Null result instead of
// reaching the conversion. The other text functions below keep the same rule.
Variant fnUCase(const Args& a) {
    return a[0].isNull() ? a[0] : Variant(vb::UCase(vb::CStr(a[0])));
}
Variant fnLCase(const Args& a) {
    return a[0].isNull() ? a[0] : Variant(vb::LCase(vb::CStr(a[0])));
}
Variant fnTrim(const Args& a) {
    return a[0].isNull() ? a[0] : Variant(vb::Trim(vb::CStr(a[0])));
}
Variant fnLTrim(const Args& a) {
    return a[0].isNull() ? a[0] : Variant(vb::LTrim(vb::CStr(a[0])));
}
Variant fnRTrim(const Args& a) {
    return a[0].isNull() ? a[0] : Variant(vb::RTrim(vb::CStr(a[0])));
}
Variant fnLeft(const Args& a) {
    if (anyNull(a, 2)) return Variant::Null();
    return Variant(vb::Left(vb::CStr(a[0]), vb::CLng(a[1])));
}
Variant fnRight(const Args& a) {
    if (anyNull(a, 2)) return Variant::Null();
    return Variant(vb::Right(vb::CStr(a[0]), vb::CLng(a[1])));
}
// Two arguments take everything from the start position and three add a length: Mid("abcdef", 3)
// is "cdef" and Mid("abcdef", 3, 2) is "cd". A Null in any position makes the result Null.
Variant fnMid(const Args& a) {
    if (anyNull(a, a.size())) return Variant::Null();
    if (a.size() < 3) return Variant(vb::Mid(vb::CStr(a[0]), vb::CLng(a[1])));
    return Variant(vb::Mid(vb::CStr(a[0]), vb::CLng(a[1]), vb::CLng(a[2])));
}
// Counts the characters of the value's text, so the number 123 has length 3.
Variant fnLen(const Args& a) {
    if (a[0].isNull()) return a[0];
    return Variant::Long(static_cast<int32_t>(vb::Len(vb::CStr(a[0]))));
}
Variant fnCDbl(const Args& a) {
    return Variant(vb::CDbl(a[0]));
}
Variant fnCLng(const Args& a) {
    return Variant(vb::CLng(a[0]));
}
Variant fnCInt(const Args& a) {
    return Variant(vb::CInt(a[0]));
}
Variant fnCSng(const Args& a) {
    return Variant(vb::CSng(a[0]));
}
Variant fnCCur(const Args& a) {
    return Variant(vb::CCur(a[0]));
}
Variant fnCDec(const Args& a) {
    return Variant(vb::CDec(a[0]));
}
Variant fnCByte(const Args& a) {
    return Variant::Byte(vb::CByte(a[0]));
}
Variant fnCStr(const Args& a) {
    return text(a[0]);
}
Variant fnCBool(const Args& a) {
    return Variant(vb::CBool(a[0]));
}
Variant fnCDate(const Args& a) {
    return Variant(vb::CDate(a[0]));
}
Variant fnStr(const Args& a) {
    return a[0].isNull() ? a[0] : Variant(vb::Str(a[0]));
}
Variant fnVal(const Args& a) {
    return Variant(vb::Val(a[0]));
}
// Gives the first argument back unless it is Null, so Nz(5, 0) is 5 and Nz(Null, 0) is 0. The
// second argument is read only when the call has one.
Variant fnNz(const Args& a) {
    if (!a[0].isNull()) return a[0];
    return a.size() > 1 ? a[1] : Variant("");
}
Variant fnIsNull(const Args& a) {
    return Variant(a[0].isNull());
}
Variant fnChr(const Args& a) {
    return Variant(vb::Chr(vb::CLng(a[0])));
}
Variant fnAsc(const Args& a) {
    return Variant::Integer(static_cast<int16_t>(vb::Asc(vb::CStr(a[0]))));
}
Variant fnSpace(const Args& a) {
    return Variant(vb::Space(vb::CLng(a[0])));
}
Variant fnString(const Args& a) {
    if (anyNull(a, 2)) return Variant::Null();
    long n = vb::CLng(a[0]);
    // The second argument may be a text or a character code, and its type picks the overload:
    // String(3, "*") and String(3, 42) both give "***".
    if (a[1].isString()) return Variant(vb::String(n, a[1].asString()));
    return Variant(vb::String(n, static_cast<int>(vb::CLng(a[1]))));
}
Variant fnHex(const Args& a) {
    return vb::Hex(a[0]);
}
Variant fnInt(const Args& a) {
    return vb::Int(a[0]);
}
Variant fnFix(const Args& a) {
    return vb::Fix(a[0]);
}
// The number of places is optional and defaults to 0. A Null value returns before the places are
// converted.
Variant fnRound(const Args& a) {
    if (a[0].isNull()) return a[0];
    return vb::Round(a[0], a.size() > 1 ? vb::CInt(a[1]) : 0);
}
// With three arguments the first is the start position, with two the search begins at the first
// character. Positions count from 1 either way: InStr("banana", "n") is 3 and InStr(4, "banana",
// "n") is 5.
Variant fnInStr(const Args& a) {
    if (anyNull(a, a.size())) return Variant::Null();
    if (a.size() >= 3)
        return Variant::Long(
            static_cast<int32_t>(vb::InStr(vb::CLng(a[0]), vb::CStr(a[1]), vb::CStr(a[2]))));
    return Variant::Long(static_cast<int32_t>(vb::InStr(vb::CStr(a[0]), vb::CStr(a[1]))));
}
Variant fnYear(const Args& a) {
    return a[0].isNull() ? a[0] : Variant::Integer(static_cast<int16_t>(vb::Year(dateOf(a[0]))));
}
Variant fnMonth(const Args& a) {
    return a[0].isNull() ? a[0] : Variant::Integer(static_cast<int16_t>(vb::Month(dateOf(a[0]))));
}
Variant fnDay(const Args& a) {
    return a[0].isNull() ? a[0] : Variant::Integer(static_cast<int16_t>(vb::Day(dateOf(a[0]))));
}
Variant fnSgn(const Args& a) {
    return Variant::Integer(vb::Sgn(a[0]));
}
Variant fnIsNumeric(const Args& a) {
    return Variant(vb::IsNumeric(a[0]));
}
Variant fnNow(const Args&) {
    return Variant(vb::Now());
}
Variant fnDate(const Args&) {
    return Variant(vb::Today());
}
Variant fnFormat(const Args& a) {
    // A missing pattern and a Null pattern are treated alike, so a Null never reaches CStr here.
    return Variant(vb::Format(a[0], a.size() > 1 && !a[1].isNull() ? vb::CStr(a[1]) : ""));
}

// a & b & ...: Null counts as "" unless every part is Null.
Variant fnConcat(const Args& a) {
    // The fold starts from the first argument, so a single argument comes back unchanged, Null
    // included.
    Variant acc = a[0];
    for (size_t i = 1; i < a.size(); ++i) acc = Variant::Concat(acc, a[i]);
    return acc;
}

// Jet's +: numbers add, texts concatenate, Null propagates, a stored date plus days is a date.
Variant fnAdd(const Args& a) {
    if (a[0].isNull() || a[1].isNull()) return Variant::Null();
    vb::Date d;
    // Date arithmetic applies only when the other operand is not text: "2004-06-30 00:00:00" + 1
    // is 1 July 2004. Two texts fall through to the last line and concatenate, even when both look
    // like dates.
    if (storedDate(a[0], d) && !a[1].isString()) return Variant(d) + a[1];
    if (storedDate(a[1], d) && !a[0].isString()) return a[0] + Variant(d);
    return a[0] + a[1];
}

// Numeric text against a number compares as numbers; texts without regard to case.
Variant fnCmp(const Args& a) {
    // Null on either side gives Null, so an SQL test of the result against a number is unknown
    // rather than true or false.
    if (a[0].isNull() || a[1].isNull()) return Variant::Null();
    return Variant::Integer(
        static_cast<int16_t>(Variant::Compare(a[0], a[1], vb::CompareMode::Text)));
}

// One SQL function. SQLite itself enforces a fixed args count; with -1 it accepts any number of
// arguments, and the handler decides by a.size().
struct Entry {
    const char* name;
    int args;  // -1: variable
    Fn fn;
    // True allows SQLite to reuse a result for equal arguments, so it must be false for a handler
    // that reads the clock, as vb_now and vb_date do.
    bool deterministic;
};

// SQLite holds pointers to these entries while the functions stay registered, so the table must
// keep static storage. Every name has to begin with "vb_", because callEntry cuts three characters
// off it for error messages.
const Entry kFunctions[] = {
    {"vb_ucase", 1, fnUCase, true},
    {"vb_lcase", 1, fnLCase, true},
    {"vb_trim", 1, fnTrim, true},
    {"vb_ltrim", 1, fnLTrim, true},
    {"vb_rtrim", 1, fnRTrim, true},
    {"vb_left", 2, fnLeft, true},
    {"vb_right", 2, fnRight, true},
    {"vb_mid", -1, fnMid, true},
    {"vb_len", 1, fnLen, true},
    {"vb_cdbl", 1, fnCDbl, true},
    {"vb_clng", 1, fnCLng, true},
    {"vb_cint", 1, fnCInt, true},
    {"vb_csng", 1, fnCSng, true},
    {"vb_ccur", 1, fnCCur, true},
    {"vb_cdec", 1, fnCDec, true},
    {"vb_cbyte", 1, fnCByte, true},
    {"vb_cstr", 1, fnCStr, true},
    {"vb_cbool", 1, fnCBool, true},
    {"vb_cdate", 1, fnCDate, true},
    {"vb_str", 1, fnStr, true},
    {"vb_val", 1, fnVal, true},
    {"vb_nz", -1, fnNz, true},
    {"vb_isnull", 1, fnIsNull, true},
    {"vb_chr", 1, fnChr, true},
    {"vb_asc", 1, fnAsc, true},
    {"vb_space", 1, fnSpace, true},
    {"vb_string", 2, fnString, true},
    {"vb_hex", 1, fnHex, true},
    {"vb_int", 1, fnInt, true},
    {"vb_fix", 1, fnFix, true},
    {"vb_round", -1, fnRound, true},
    {"vb_instr", -1, fnInStr, true},
    {"vb_year", 1, fnYear, true},
    {"vb_month", 1, fnMonth, true},
    {"vb_day", 1, fnDay, true},
    {"vb_sgn", 1, fnSgn, true},
    {"vb_isnumeric", 1, fnIsNumeric, true},
    {"vb_now", 0, fnNow, false},
    {"vb_date", 0, fnDate, false},
    {"vb_format", -1, fnFormat, true},
    {"vb_concat", -1, fnConcat, true},
    {"vb_add", 2, fnAdd, true},
    {"vb_cmp", 2, fnCmp, true},
};

// Exceptions must not travel through SQLite's C frames, so both kinds caught here become an SQL
// error of the running statement.
void callEntry(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const Entry* e = static_cast<const Entry*>(sqlite3_user_data(ctx));
    try {
        // Handlers with a variable count read a[0] unconditionally, and SQLite would let an empty
        // call through. Functions declared with 0 arguments are not affected.
        if (e->args < 0 && argc == 0) throw vb::Err(vb::errnum::InvalidProcedureCall);
        Args a;
        a.reserve(static_cast<size_t>(argc));
        for (int i = 0; i < argc; ++i) a.push_back(readValue(argv[i], 0, -1));
        resultValue(ctx, e->fn(a));
    } catch (const vb::Err& err) {
        // Skips the "vb_" prefix, so a failure in vb_left is reported as "left: ...". SQLite
        // copies the message, so the local string may go out of scope.
        std::string msg = std::string(e->name + 3) + ": " + err.Description;
        sqlite3_result_error(ctx, msg.c_str(), -1);
    } catch (const std::exception& err) {
        sqlite3_result_error(ctx, err.what(), -1);
    }
}

// rw_unchanged(check, first, c1, c2, ...): 1 when every column still holds its original
// (sameStored), 0 at the first that does not; c1 is the check's field number `first`. One call per
// row (or per group of columns: SQLite takes at most 127 arguments), reading the originals where
// the row keeps them: the check costs no bound value per column.
void unchanged(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Yields null unless the argument was bound as a pointer under the same type name, so an
    // ordinary SQL value cannot pass for a check.
    const auto* check =
        static_cast<const UnchangedCheck*>(sqlite3_value_pointer(argv[0], kUnchangedCheck));
    // Without a second argument first becomes -1, which the next test refuses.
    const sqlite3_int64 first = argc > 1 ? sqlite3_value_int64(argv[1]) : -1;
    // The sign is tested before the cast to size_t, where a negative number would turn huge. With
    // 10 fields and first = 8, two columns reach 10 and pass, while three reach 11 and are
    // refused.
    if (!check || first < 0 ||
        static_cast<size_t>(first) + static_cast<size_t>(argc - 2) > check->fields->size()) {
        sqlite3_result_error(ctx, "rw_unchanged: no row to check", -1);
        return;
    }
    try {
        std::string buffer;
        for (int k = 2; k < argc; ++k) {
            // Column arguments start at argv[2], and the entry found in fields is itself an index
            // into columns and the row. With first = 120, argv[2] is checked against field
            // (*fields)[120].
            const size_t f = static_cast<size_t>(
                (*check->fields)[static_cast<size_t>(first) + static_cast<size_t>(k - 2)]);
            const ColumnInfo& c = (*check->columns)[f];
            const auto [held, j] = check->row->originalAt(f);
            if (!sameStored(storedOf(argv[k]), storedForm(*held, j, buffer), c.spec.type,
                            c.spec.scale)) {
                sqlite3_result_int(ctx, 0);
                return;
            }
        }
    } catch (const std::exception& err) {
        sqlite3_result_error(ctx, err.what(), -1);
        return;
    }
    sqlite3_result_int(ctx, 1);
}

}  // namespace

// Stops at the first function SQLite refuses; those created before it stay registered on the
// connection.
bool registerSqlFunctions(sqlite3* db) {
    for (const Entry& e : kFunctions) {
        int flags = SQLITE_UTF8 | (e.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, e.name, e.args, flags, const_cast<Entry*>(&e), callEntry,
                                       nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    }
    // Has no user data, because the state comes in as the first argument of each call.
    return sqlite3_create_function_v2(db, "rw_unchanged", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                      nullptr, unchanged, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace ado::detail
