/*
 * Translates between declared SQL column types and ADO type codes, and answers questions about a
 * type's size, precision, label and family. typeFromDecl has splitDecl reduce a declaration to
 * upper-case type words and numbers, then looks the words up as a whole. declForType goes the
 * other way with fewer distinct names, so a round trip can change the type: adBigInt is written as
 * DOUBLE and read back as adDouble. The functions depend on their arguments alone and keep no
 * state.
 */
#include "ado/detail/TypeSpec.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "ado/Enums.h"

namespace ado::detail {

namespace {

struct DeclParts {
    std::string words;  // upper case, single blanks, without the parenthesised part
    // The numbers between the parentheses in order, so DECIMAL(10,2) gives 10 and 2.
    std::vector<long> args;
};

DeclParts splitDecl(std::string_view decl) {
    DeclParts p;
    size_t i = 0;
    bool blank = false;
    while (i < decl.size()) {
        char c = decl[i];
        // The parenthesised part goes to args and leaves no trace in the words. If it is not
        // closed, it runs to the end of the declaration.
        if (c == '(') {
            size_t close = decl.find(')', i);
            std::string inside(decl.substr(
                i + 1, (close == std::string_view::npos ? decl.size() : close) - i - 1));
            size_t s = 0;
            // The <= lets the last piece through: for "10,2" s goes 0, 3, 5 and yields 10 and 2.
            // Empty parentheses yield a single 0, as does a piece that is no number, and
            // typeFromDecl treats a length of 0 as none given.
            while (s <= inside.size()) {
                size_t comma = inside.find(',', s);
                if (comma == std::string::npos) comma = inside.size();
                p.args.push_back(std::strtol(inside.substr(s, comma - s).c_str(), nullptr, 10));
                s = comma + 1;
            }
            i = close == std::string_view::npos ? decl.size() : close + 1;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A blank is only remembered here and written when another character follows, so runs
            // shrink to one and blanks at either end vanish.
            blank = !p.words.empty();
        } else {
            if (blank) p.words += ' ';
            blank = false;
            p.words += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        ++i;
    }
    // "TEXT COLLATE NOCASE", "LONG NOT NULL": only the type words count.
    static const char* const stops[] = {" COLLATE", " NOT ",   " NULL",  " PRIMARY",
                                        " DEFAULT", " UNIQUE", " CHECK", " REFERENCES"};
    // Each hit shortens the words for the stops after it, so order matters: " NOT " needs its
    // trailing blank and must be tried before " NULL". Were " NULL" first, "LONG NOT NULL" would
    // be left as "LONG NOT" and match no type.
    for (const char* stop : stops) {
        size_t at = p.words.find(stop);
        if (at != std::string::npos) p.words.resize(at);
    }
    return p;
}

TypeSpec spec(int type, long size = 0, int precision = 0, int scale = 0) {
    TypeSpec t;
    t.type = type;
    t.size = size;
    t.precision = precision;
    t.scale = scale;
    return t;
}

// Compares whole strings, so the names listed must be upper case with single blanks, as splitDecl
// produces them.
bool oneOf(const std::string& w, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (w == n) return true;
    return false;
}

}  // namespace

// Words that match no list give a default TypeSpec, the same as an empty declaration.
TypeSpec typeFromDecl(std::string_view decl) {
    DeclParts p = splitDecl(decl);
    const std::string& w = p.words;
    long n = p.args.empty() ? 0 : p.args[0];
    if (w.empty()) return {};
    if (oneOf(w, {"LONG", "LONG INTEGER", "INT", "INTEGER4", "COUNTER", "AUTOINCREMENT", "IDENTITY",
                  "MEDIUMINT"}))
        return spec(adInteger);
    // INTEGER is the 16-bit type here, as in VB, whereas INT and LONG in the list above are
    // 32-bit.
    if (oneOf(w, {"INTEGER", "SHORT", "SMALLINT", "INTEGER2"})) return spec(adSmallInt);
    if (oneOf(w, {"BYTE", "TINYINT", "INTEGER1"})) return spec(adUnsignedTinyInt);
    if (oneOf(w, {"SINGLE", "FLOAT4", "IEEESINGLE"})) return spec(adSingle);
    // The 8-byte integer names are read as Double too, in line with declForType, which writes
    // adBigInt as DOUBLE.
    if (oneOf(w, {"DOUBLE", "DOUBLE PRECISION", "FLOAT", "FLOAT8", "REAL", "NUMBER", "IEEEDOUBLE",
                  "BIGINT", "INTEGER8"}))
        return spec(adDouble);
    if (oneOf(w, {"CURRENCY", "MONEY"})) return spec(adCurrency);
    if (oneOf(w, {"DECIMAL", "NUMERIC", "DEC"})) {
        // A bare DECIMAL has precision 18 and scale 0; DECIMAL(10,2) has 10 and 2, and DECIMAL(10)
        // keeps scale 0.
        int precision = p.args.empty() ? 18 : static_cast<int>(p.args[0]);
        int scale = p.args.size() > 1 ? static_cast<int>(p.args[1]) : 0;
        return spec(adNumeric, 0, precision, scale);
    }
    if (oneOf(w, {"DATETIME", "DATE", "TIME", "TIMESTAMP"})) return spec(adDate);
    if (oneOf(w, {"YESNO", "BIT", "BOOLEAN", "LOGICAL", "LOGICAL1"})) return spec(adBoolean);
    if (oneOf(w, {"LONGTEXT", "LONGCHAR", "MEMO", "NOTE", "NTEXT", "CLOB"}))
        return spec(adLongVarWChar);
    if (oneOf(w, {"TEXT", "VARCHAR", "NVARCHAR", "CHARACTER VARYING", "ALPHANUMERIC", "STRING",
                  "NATIONAL CHARACTER VARYING", "VARYING CHARACTER"})) {
        // A positive length makes any of these names a sized text, so TEXT(50) is adVarWChar of
        // 50. Without one TEXT is a memo, while the others get 255.
        if (n > 0) return spec(adVarWChar, n);
        return w == "TEXT" ? spec(adLongVarWChar) : spec(adVarWChar, 255);
    }
    if (oneOf(w, {"CHAR", "NCHAR", "CHARACTER", "NATIONAL CHARACTER"}))
        return spec(adChar, n > 0 ? n : 1);
    if (oneOf(w, {"BLOB", "LONGBINARY", "OLEOBJECT", "GENERAL", "IMAGE", "BINARY", "VARBINARY"}))
        return spec(adLongVarBinary);
    if (oneOf(w, {"GUID", "UNIQUEIDENTIFIER"})) return spec(adVarWChar, 38);
    return {};
}

// Several ADO types share one declaration. Signed tiny integers go to SHORT because BYTE is read
// back as unsigned, and the unsigned 16-bit type goes to LONG because its upper half does not fit
// SHORT.
std::string declForType(const TypeSpec& t) {
    switch (t.type) {
        case adSmallInt:
        case adTinyInt:
            return "SHORT";
        case adInteger:
        case adUnsignedSmallInt:
        case adUnsignedInt:
            return "LONG";
        case adUnsignedTinyInt:
            return "BYTE";
        case adSingle:
            return "SINGLE";
        case adDouble:
        case adBigInt:
        case adUnsignedBigInt:
            return "DOUBLE";
        case adCurrency:
            return "CURRENCY";
        case adNumeric:
        case adDecimal:
            // An unset precision is written as 18, the default typeFromDecl uses for a bare
            // DECIMAL.
            return "DECIMAL(" + std::to_string(t.precision > 0 ? t.precision : 18) + "," +
                   std::to_string(t.scale) + ")";
        case adDate:
        case adDBDate:
        case adDBTime:
        case adDBTimeStamp:
            return "DATETIME";
        case adBoolean:
            return "YESNO";
        case adVarWChar:
        case adVarChar:
        case adBSTR:
            // Sizes outside 1 to 255 are written as 255, so both 0 and 300 give TEXT(255). The
            // collation makes SQLite compare the column without regard to ASCII case; splitDecl
            // drops it when the declaration is read back.
            return "TEXT(" + std::to_string(t.size > 0 && t.size <= 255 ? t.size : 255) +
                   ") COLLATE NOCASE";
        case adChar:
        case adWChar:
            return "CHAR(" + std::to_string(t.size > 0 ? t.size : 1) + ") COLLATE NOCASE";
        case adLongVarWChar:
        case adLongVarChar:
            return "LONGTEXT COLLATE NOCASE";
        case adLongVarBinary:
        case adVarBinary:
        case adBinary:
            return "BLOB";
        case adGUID:
            return "TEXT(38) COLLATE NOCASE";
        default:
            return {};
    }
}

// For numbers, dates and Booleans the answer depends on the type alone and t.size is ignored;
// sized texts and types not listed report t.size.
long definedSizeOf(const TypeSpec& t) {
    switch (t.type) {
        case adSmallInt:
        case adBoolean:
            return 2;
        case adInteger:
        case adSingle:
            return 4;
        case adUnsignedTinyInt:
            return 1;
        case adDouble:
        case adCurrency:
        case adDate:
            return 8;
        case adNumeric:
        case adDecimal:
            return 19;
        case adVarWChar:
        case adChar:
        case adWChar:
        case adVarChar:
            return t.size;
        case adLongVarWChar:
        case adLongVarChar:
            return 536870910;
        case adLongVarBinary:
            return 1073741823;
        default:
            return t.size;
    }
}

// Only adNumeric and adDecimal take the precision from the spec. The other numeric types listed
// have a fixed one, and everything else, such as texts, dates and Booleans, reports 255.
int precisionOf(const TypeSpec& t) {
    switch (t.type) {
        case adSmallInt:
            return 5;
        case adInteger:
            return 10;
        case adUnsignedTinyInt:
            return 3;
        case adSingle:
            return 7;
        case adDouble:
            return 15;
        case adCurrency:
            return 19;
        case adNumeric:
        case adDecimal:
            return t.precision;
        default:
            return 255;
    }
}

// The labels are string literals, so the pointer stays valid and the caller must not free it.
const char* typeLabel(int type) {
    switch (type) {
        case adSmallInt:
            return "Integer";
        case adInteger:
            return "Long";
        case adUnsignedTinyInt:
            return "Byte";
        case adSingle:
            return "Single";
        case adDouble:
            return "Double";
        case adCurrency:
            return "Currency";
        case adNumeric:
        case adDecimal:
            return "Decimal";
        case adDate:
            return "Date";
        case adBoolean:
            return "Yes/No";
        case adLongVarWChar:
        case adLongVarChar:
            return "Memo";
        case adLongVarBinary:
            return "Binary";
        default:
            // The memo types are already handled above, so only the sized text types become "Text"
            // here.
            return isTextType(type) ? "Text" : "Variant";
    }
}

bool isTextType(int type) {
    return type == adVarWChar || type == adLongVarWChar || type == adChar || type == adWChar ||
           type == adVarChar || type == adLongVarChar || type == adBSTR;
}

// Covers the memo types and long binary only; sized texts and adVarBinary are not long.
bool isLongType(int type) {
    return type == adLongVarWChar || type == adLongVarChar || type == adLongVarBinary;
}

// Builds on isIntegerType, so an integer type added there counts as fixed here as well.
bool isFixedType(int type) {
    return isIntegerType(type) || type == adSingle || type == adDouble || type == adCurrency ||
           type == adNumeric || type == adDecimal || type == adDate || type == adBoolean;
}

bool isIntegerType(int type) {
    return type == adSmallInt || type == adInteger || type == adUnsignedTinyInt ||
           type == adTinyInt || type == adUnsignedSmallInt || type == adUnsignedInt ||
           type == adBigInt;
}

}  // namespace ado::detail
