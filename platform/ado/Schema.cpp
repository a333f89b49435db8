// Connection::OpenSchema: the schema rowsets of tables, columns and primary keys, with the column
// names ADO gives them.

#include <algorithm>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/detail/Database.h"
#include "ado/detail/Names.h"
#include "ado/detail/Schema.h"
#include "vb/Conversion.h"

namespace ado {

namespace detail {

// The order of the tests decides: a view is VIEW whatever its name, and only then do the name's
// first letters count, without regard to case. So sqlite_sequence gives SYSTEM TABLE, MSysObjects
// gives ACCESS TABLE, and a name shorter than the prefix falls through to TABLE.
std::string tableType(const std::string& name, bool view) {
    if (view) return "VIEW";
    if (name.size() >= 7 && iequals(name.substr(0, 7), "sqlite_")) return "SYSTEM TABLE";
    if (name.size() >= 4 && iequals(name.substr(0, 4), "msys")) return "ACCESS TABLE";
    return "TABLE";
}

// Gives each table or view as its name and whether it is a view, sorted by name without regard to
// case. checkSchema comes first: it drops the cached table descriptions if the schema version has
// moved, so that the db.table() calls OpenSchema makes afterwards fit the names listed here.
std::vector<std::pair<std::string, bool>> listTables(Database& db) {
    db.checkSchema();
    std::vector<std::pair<std::string, bool>> out;
    Stmt stmt = db.prepare(
        "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name "
        "COLLATE NOCASE",
        "table list");
    while (stmt.step()) {
        // Copied into strings at once, because the text SQLite hands out is valid only until the
        // next step.
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        std::string type = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
        out.emplace_back(name, type == "view");
    }
    return out;
}

}  // namespace detail

namespace {

using vb::Variant;

// One filter of the rowset. Left unset it lets every name through; once set it wants the whole
// name, without regard to case and without wildcards.
struct Restriction {
    bool set = false;
    std::string value;
    bool matches(const std::string& s) const { return !set || detail::iequals(value, s); }
};

// A position past the end of the list, an Empty or a Null leaves the filter unset, so a caller may
// pass a short list or skip places. Anything else is compared as text: the number 12 matches the
// name "12".
Restriction restriction(const std::vector<Variant>& r, size_t i) {
    Restriction out;
    if (i < r.size() && !r[i].isEmpty() && !r[i].isNull()) {
        out.set = true;
        out.value = vb::CStr(r[i]);
    }
    return out;
}

// Builds a rowset in memory. The calls must come in the order field() for each column, open(),
// row() for each record, then done().
struct Builder {
    std::shared_ptr<Recordset> rs = std::make_shared<Recordset>();
    void field(const char* name, int type, long size = 0) {
        rs->Fields().Append(name, type, size, adFldIsNullable | adFldMayBeNull);
    }
    void open() { rs->Open(); }
    // Values go in by position, so they must follow the order of the field() calls. The list may
    // be shorter than the fields: the tables rowset has nine fields and gives four values, and the
    // other five are not set here.
    void row(const std::vector<Variant>& values) {
        rs->AddNew();
        for (size_t i = 0; i < values.size(); ++i)
            rs->setFieldValue(static_cast<int>(i), values[i]);
        rs->Update();
    }
    // Ends the filling. Adding rows leaves the cursor at the last one, so it is moved back to the
    // first before the caller gets the recordset; the guard is a named object so that it lives
    // through that move.
    std::shared_ptr<Recordset> done() {
        rs->acceptAll();
        Recordset::SilenceEvents quiet(*rs);
        rs->MoveFirst();
        return rs;
    }
};

Variant text(const std::string& s) {
    return Variant(s);
}
Variant lng(long v) {
    return Variant::Long(static_cast<int32_t>(v));
}

}  // namespace

// The places in `r` follow the first columns of each rowset: r[2] is the table name in all three,
// r[3] the table type or the column name. The catalog and schema places, r[0] and r[1], are not
// looked at. {Empty, Empty, "COUNTY"} with adSchemaColumns lists the columns of COUNTY alone.
std::shared_ptr<Recordset> Connection::OpenSchema(int schema, const std::vector<Variant>& r) {
    detail::Database& db = database();
    auto tables = detail::listTables(db);
    Builder b;
    Restriction tableName = restriction(r, 2);
    switch (schema) {
        case adSchemaTables: {
            Restriction type = restriction(r, 3);
            for (const char* f : {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE"})
                b.field(f, adVarWChar, 255);
            b.field("TABLE_GUID", adVarWChar, 38);
            b.field("DESCRIPTION", adLongVarWChar);
            b.field("TABLE_PROPID", adInteger);
            b.field("DATE_CREATED", adDate);
            b.field("DATE_MODIFIED", adDate);
            b.open();
            // Held as type and then name, the reverse of the rowset's columns, because the type is
            // the sort key.
            std::vector<std::pair<std::string, std::string>> rows;
            for (const auto& [name, view] : tables) {
                std::string t = detail::tableType(name, view);
                if (tableName.matches(name) && type.matches(t)) rows.emplace_back(t, name);
            }
            // The sort must be stable: the names arrive in order from listTables and keep it
            // within each type. The types come out as ACCESS TABLE, SYSTEM TABLE, TABLE, VIEW.
            std::stable_sort(rows.begin(), rows.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [t, name] : rows)
                b.row({Variant::Null(), Variant::Null(), text(name), text(t)});
            return b.done();
        }
        case adSchemaColumns: {
            Restriction column = restriction(r, 3);
            for (const char* f : {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "COLUMN_NAME"})
                b.field(f, adVarWChar, 255);
            b.field("COLUMN_GUID", adVarWChar, 38);
            b.field("COLUMN_PROPID", adInteger);
            b.field("ORDINAL_POSITION", adInteger);
            b.field("COLUMN_HASDEFAULT", adBoolean);
            b.field("COLUMN_DEFAULT", adLongVarWChar);
            b.field("COLUMN_FLAGS", adInteger);
            b.field("IS_NULLABLE", adBoolean);
            b.field("DATA_TYPE", adSmallInt);
            b.field("TYPE_GUID", adVarWChar, 38);
            b.field("CHARACTER_MAXIMUM_LENGTH", adInteger);
            b.field("CHARACTER_OCTET_LENGTH", adInteger);
            b.field("NUMERIC_PRECISION", adSmallInt);
            b.field("NUMERIC_SCALE", adSmallInt);
            b.field("DATETIME_PRECISION", adInteger);
            for (const char* f :
                 {"CHARACTER_SET_CATALOG", "CHARACTER_SET_SCHEMA", "CHARACTER_SET_NAME",
                  "COLLATION_CATALOG", "COLLATION_SCHEMA", "COLLATION_NAME", "DOMAIN_CATALOG",
                  "DOMAIN_SCHEMA", "DOMAIN_NAME"})
                b.field(f, adVarWChar, 255);
            b.field("DESCRIPTION", adLongVarWChar);
            b.open();
            for (const auto& [name, view] : tables) {
                if (!tableName.matches(name)) continue;
                // The description belongs to the database's cache and stays valid while further
                // tables are looked up in this loop; a schema change noticed by checkSchema would
                // free it. It is null when the name is no longer found, and the table is then
                // passed over.
                const detail::TableInfo* info = db.table(name);
                if (!info) continue;
                // The index runs over all columns, also those filtered out, so ORDINAL_POSITION
                // does not depend on the filter: the third column asked for alone still reports 3.
                for (size_t i = 0; i < info->columns.size(); ++i) {
                    const detail::TableColumn& c = info->columns[i];
                    if (!column.matches(c.name)) continue;
                    // A column whose declared type is not recognized is described as LONGTEXT.
                    // `spec` is a copy, so setting its size below leaves the cached description
                    // alone.
                    detail::TypeSpec spec =
                        c.spec.known() ? c.spec : detail::typeFromDecl("LONGTEXT");
                    if (detail::isTextType(spec.type) && !detail::isLongType(spec.type) &&
                        spec.size == 0)
                        spec.size = 255;
                    bool isText = detail::isTextType(spec.type);
                    // The bits add up from the column's description: a nullable column of a fixed
                    // type gets 0x4 + 0x20 + 0x40 + 0x10 = 0x74, a NOT NULL column of a long type
                    // that is not fixed 0x84.
                    long flags = 0x4;  // writable
                    if (!c.notNull) flags |= 0x20 | 0x40;
                    if (detail::isFixedType(spec.type)) flags |= 0x10;
                    if (detail::isLongType(spec.type)) flags |= 0x80;
                    // In the order of the fields above, 24 values for 28 fields, ending at
                    // COLLATION_NAME; a field added above needs its value at the same place here.
                    // Octets are counted as two for each character, so 50 characters give 100.
                    std::vector<Variant> values = {
                        Variant::Null(),
                        Variant::Null(),
                        text(info->name),
                        text(c.name),
                        Variant::Null(),
                        Variant::Null(),
                        lng(static_cast<long>(i) + 1),
                        Variant(c.hasDefault),
                        c.hasDefault ? text(c.defaultText) : Variant::Null(),
                        lng(flags),
                        Variant(!c.notNull),
                        Variant::Integer(static_cast<int16_t>(spec.type)),
                        Variant::Null(),
                        isText ? lng(detail::definedSizeOf(spec)) : Variant::Null(),
                        isText ? lng(detail::definedSizeOf(spec) * 2) : Variant::Null(),
                        detail::isFixedType(spec.type) && spec.type != adDate &&
                                spec.type != adBoolean
                            ? Variant::Integer(static_cast<int16_t>(detail::precisionOf(spec)))
                            : Variant::Null(),
                        spec.type == adNumeric ? Variant::Integer(static_cast<int16_t>(spec.scale))
                                               : Variant::Null(),
                        Variant::Null(),
                        Variant::Null(),
                        Variant::Null(),
                        Variant::Null(),
                        Variant::Null(),
                        Variant::Null(),
                        c.collation.empty() ? Variant::Null() : text(c.collation)};
                    b.row(values);
                }
            }
            return b.done();
        }
        case adSchemaPrimaryKeys: {
            for (const char* f : {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "COLUMN_NAME"})
                b.field(f, adVarWChar, 255);
            b.field("COLUMN_GUID", adVarWChar, 38);
            b.field("COLUMN_PROPID", adInteger);
            b.field("ORDINAL", adInteger);
            b.field("PK_NAME", adVarWChar, 255);
            b.open();
            for (const auto& [name, view] : tables) {
                // Views are left out, and a table without a primary key adds no row.
                if (view || !tableName.matches(name)) continue;
                const detail::TableInfo* info = db.table(name);
                if (!info) continue;
                // Database::table sorts `pk` by place in the key, so ORDINAL is the place in the
                // key and not in the table. With columns A, B and PRIMARY KEY (B, A), pk is {1, 0}
                // and the rows are B with 1, then A with 2. PK_NAME is the same fixed text for
                // each table, whatever the SQL calls the constraint.
                for (size_t k = 0; k < info->pk.size(); ++k)
                    b.row({Variant::Null(), Variant::Null(), text(info->name),
                           text(info->columns[static_cast<size_t>(info->pk[k])].name),
                           Variant::Null(), Variant::Null(), lng(static_cast<long>(k) + 1),
                           text("PrimaryKey")});
            }
            return b.done();
        }
        default:
            // Raised rather than answered with an empty recordset, so that a caller can tell "not
            // provided" from "nothing found".
            throw vb::Err(adErrFeatureNotAvailable,
                          "The schema rowset " + std::to_string(schema) + " is not provided.",
                          "ado");
    }
}

}  // namespace ado
