#pragma once
// The column type vocabulary (internal): declared type names as the schema writes them (Jet's
// names, kept by SQLite as the declared type) and the ADO data types they stand for.

#include <string>
#include <string_view>

namespace ado::detail {

struct TypeSpec {
    int type = 0;   // ADO data type; 0 when not known
    long size = 0;  // DefinedSize of text columns (characters)
    int precision = 0;
    int scale = 0;
    bool known() const { return type != 0; }
};

// LONG 3, SHORT and INTEGER 2, BYTE 17, SINGLE 4, DOUBLE and REAL 5, CURRENCY 6,
// DECIMAL(p,s) 131, TEXT(n) 202, CHAR(n) 129, LONGTEXT, MEMO and TEXT without a width 203,
// DATETIME 7, YESNO 11, BLOB 205. Type 0 for a name outside the vocabulary.
TypeSpec typeFromDecl(std::string_view decl);

// The declared type that gives `t` back ("LONG", "TEXT(50) COLLATE NOCASE", ...); empty for a
// type without a column form.
std::string declForType(const TypeSpec& t);

long definedSizeOf(const TypeSpec& t);  // DefinedSize as ADO reports it
int precisionOf(const TypeSpec& t);
const char* typeLabel(int type);  // "Long", "Double", "Text", ... for messages

bool isTextType(int type);   // fixed, variable and long text
bool isLongType(int type);   // memo and binary
bool isFixedType(int type);  // numbers, dates, Booleans
bool isIntegerType(int type);

}  // namespace ado::detail
