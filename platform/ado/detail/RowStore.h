#pragma once
// The rows of a client-side recordset (internal). Clones share one store; each recordset keeps
// its own view (filter, sort, position) over it.
//
// A row's values are cells, allocated for many rows at once in the store's blocks, as SQLite lays
// out a record: the row's 8-byte payloads, then one tag byte per value. Numbers, Booleans,
// Currency and Dates sit in the payload; a text is a slice of the row's text bytes; Decimals,
// objects (chapters) and arrays are Variants beside the row, the payload holding their index. A
// row with neither texts, side values nor changes has nothing but its cells (9 bytes a value).
// The values as last read from (or written to) the database are kept only while a row has
// changes, and only for the columns that changed (a stamped key keeps one value, not the row),
// in one allocation of their own: editing a column of every row costs one small block a row.

#include <bit>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ado/detail/Names.h"
#include "ado/detail/TypeSpec.h"
#include "vb/Variant.h"

namespace ado::detail {

struct ColumnInfo {
    std::string name;  // as Jet names the result column ("ATT_SD.FISCAL_YEAR" for duplicates)
    TypeSpec spec;
    long attributes = 0;
    bool typeKnown = true;  // false for an expression column typed by its first value
    std::string baseTable;  // the table the column is read from; empty for expressions
    std::string baseColumn;
    int table = -1;    // index into RowStore::tables
    bool key = false;  // part of its table's primary key
    bool autoIncrement = false;
    bool nullable = true;
    bool hidden = false;     // the rowid fetched for row identity; not a field
    bool checkWidth = true;  // texts longer than the column raise
};

// A base table that changed rows are written back to.
struct BaseTable {
    std::string name;
    std::vector<int> keyColumns;  // result columns of the primary key, in key order
    bool keyComplete = false;     // every key column is in the result
    int rowidColumn = -1;         // the hidden rowid column, for tables without a usable key
};

// The payload of one value; which member holds it follows from the value's tag.
union Cell {
    int64_t i;  // Boolean (0 or 1), Byte, Integer, Long, Currency (scaled by 10,000)
    double d;   // Double, Date (serial)
    float f;    // Single
    struct {
        uint32_t offset, length;
    } text;         // String: bytes of RowExtra::text
    uint32_t slot;  // any other kind: index into RowExtra::side
};
static_assert(sizeof(Cell) == 8, "a payload is 8 bytes");

enum class Tag : uint8_t {
    Empty,
    Null,
    Boolean,
    Byte,
    Integer,
    Long,
    Single,
    Double,
    Currency,
    Date,
    String,
    Side
};

struct RowCopy;
struct RowOriginal;

// What a row holds beyond its cells; made on first need.
struct RowExtra {
    std::string text;               // the bytes of the row's texts
    std::vector<vb::Variant> side;  // values that do not fit a cell
};

// Frees a row's originals (RowOriginal::make allocates them with their cells).
struct RowOriginalDelete {
    void operator()(RowOriginal* o) const;
};
using RowOriginalPtr = std::unique_ptr<RowOriginal, RowOriginalDelete>;

enum class RowState : uint8_t { Unmodified, Modified, Added, Deleted };

// A row's state and flags (the recordset's header lists which combinations occur):
//  - state: Unmodified as read or written; Modified with changes pending; Added, a new row not yet
//    written; Deleted, a delete pending;
//  - removed: gone for good (a written delete, an added row deleted or cancelled again): in no
//    view and never back; addedDeleted tells the deleted added row from a cancelled one;
//  - affected / conflict: written, or refused, by the last batch.
// original() is set only in the states Modified (always) and Deleted (the values the delete
// finds the row by).
struct Row {
    Row() = default;
    Row(Row&&) noexcept;
    Row& operator=(Row&&) noexcept;
    ~Row();
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    // Inline for the values that sit in their cell (below): a screen reads and writes a field
    // through these for every box.
    vb::Variant get(size_t i) const;
    void set(size_t i, const vb::Variant& v);
    vb::VarType kind(size_t i) const;
    bool isNull(size_t i) const { return tag(i) == Tag::Empty || tag(i) == Tag::Null; }
    // The cell holds exactly `v` (Variant::identical), without making a Variant of it.
    bool holds(size_t i, const vb::Variant& v) const;
    // The same for the value at `i` of another row of the same columns.
    bool same(size_t i, const Row& other) const { return same(i, other, i); }
    // The same for the value at `j` of any row.
    bool same(size_t i, const Row& other, size_t j) const;  // inline (below)
    // The stored bytes of a text value.
    std::string_view text(size_t i) const;
    // The texts of the values at `columns` as vb::CStr writes them added to `out`, Empty and
    // Null as nothing, without a Variant for the cell kinds; raises what CStr raises for a value
    // that has no text. The columns are valid indexes.
    void appendTexts(std::span<const int> columns, std::string& out) const;
    Tag tag(size_t i) const { return static_cast<Tag>(tags()[i]); }
    const Cell& cell(size_t i) const { return cells[i]; }
    // Starts reading the row's cells into the cache, for a walk that reads them next.
    void prefetch() const;

    // Fast stores for reading rows in.
    void setNull(size_t i) { tags()[i] = static_cast<unsigned char>(Tag::Null); }
    void setDouble(size_t i, double d) { put(i, Tag::Double).d = d; }
    void setLong(size_t i, int32_t v) { put(i, Tag::Long).i = v; }
    void setInteger(size_t i, int16_t v) { put(i, Tag::Integer).i = v; }
    void setBoolean(size_t i, bool b) { put(i, Tag::Boolean).i = b ? 1 : 0; }
    void setText(size_t i, const char* bytes, size_t length);

    // Every value of `from` (a row of the same columns), texts and side values with them.
    void restore(const Row& from);
    // The value at `j` of `from` (any row) as the value at `i`. Inline (below).
    void copyValue(size_t i, const Row& from, size_t j);

    // Asserts that state, original and flags form one of the states the recordset lists.
    void checkState() const;

    const RowOriginal* original() const { return original_.get(); }
    void setOriginal(RowOriginalPtr original);
    void dropOriginal() { original_.reset(); }
    // Where the original value of column `i` is: in the original's own values when the column
    // changed, else in the row itself. The row must have an original.
    std::pair<const Row*, size_t> originalAt(size_t i) const;
    // Every changed column back to its original value.
    void restoreOriginal();

    Cell* cells = nullptr;  // `width` payloads and then `width` tags, in the store's blocks
    std::unique_ptr<RowExtra> extra;
    uint32_t id = 0;  // the bookmark: index in RowStore::rows
    uint16_t width = 0;
    RowState state = RowState::Unmodified;
    bool addedDeleted : 1 = false;
    bool removed : 1 = false;
    bool affected : 1 = false;
    bool conflict : 1 = false;

  private:
    // get, set and same for texts and the values beside the row.
    vb::Variant getApart(size_t i) const;
    void setApart(size_t i, const vb::Variant& v);
    bool sameApart(size_t i, const Row& other, size_t j) const;
    void copyApart(size_t i, const Row& from, size_t j);
    // Bytes, read and written as unsigned char: they may alias the block's payloads.
    unsigned char* tags() const { return reinterpret_cast<unsigned char*>(cells + width); }
    Cell& put(size_t i, Tag t) {
        tags()[i] = static_cast<unsigned char>(t);
        return cells[i];
    }
    RowExtra& more();

    RowOriginalPtr original_;  // while the row has changes
};

static_assert(sizeof(Row) <= 32, "a row's own part stays small: most of it is its cells");

[[gnu::always_inline]] inline vb::Variant Row::get(size_t i) const {
    const Cell& c = cells[i];
    switch (tag(i)) {
        case Tag::Empty:
            return vb::Variant();
        case Tag::Null:
            return vb::Variant::Null();
        case Tag::Boolean:
            return vb::Variant(c.i != 0);
        case Tag::Byte:
            return vb::Variant::Byte(static_cast<uint8_t>(c.i));
        case Tag::Integer:
            return vb::Variant(static_cast<int16_t>(c.i));
        case Tag::Long:
            return vb::Variant(static_cast<int32_t>(c.i));
        case Tag::Single:
            return vb::Variant(c.f);
        case Tag::Double:
            return vb::Variant(c.d);
        case Tag::Currency:
            return vb::Variant(vb::Currency::fromScaled(c.i));
        case Tag::Date:
            return vb::Variant(vb::Date::fromSerial(c.d));
        default:
            return getApart(i);
    }
}

[[gnu::always_inline]] inline void Row::set(size_t i, const vb::Variant& v) {
    using vb::VarType;
    switch (v.type()) {
        case VarType::Empty:
            put(i, Tag::Empty).i = 0;
            return;
        case VarType::Null:
            put(i, Tag::Null).i = 0;
            return;
        case VarType::Boolean:
            put(i, Tag::Boolean).i = v.asBoolean() ? 1 : 0;
            return;
        case VarType::Byte:
            put(i, Tag::Byte).i = v.asByte();
            return;
        case VarType::Integer:
            put(i, Tag::Integer).i = v.asInteger();
            return;
        case VarType::Long:
            put(i, Tag::Long).i = v.asLong();
            return;
        case VarType::Single:
            put(i, Tag::Single).f = v.asSingle();
            return;
        case VarType::Double:
            put(i, Tag::Double).d = v.asDouble();
            return;
        case VarType::Currency:
            put(i, Tag::Currency).i = v.asCurrency().scaled;
            return;
        case VarType::Date:
            put(i, Tag::Date).d = v.asDate().serial;
            return;
        default:
            setApart(i, v);
    }
}

inline void Row::copyValue(size_t i, const Row& from, size_t j) {
    const Tag t = from.tag(j);
    if (t == Tag::String || t == Tag::Side) return copyApart(i, from, j);
    cells[i] = from.cells[j];  // a value in its cell: the cell and its tag
    tags()[i] = static_cast<unsigned char>(t);
}

inline bool Row::same(size_t i, const Row& other, size_t j) const {
    const Tag t = tag(i);
    if (t != other.tag(j)) return false;
    const Cell& a = cells[i];
    const Cell& b = other.cells[j];
    switch (t) {
        case Tag::Empty:
        case Tag::Null:
            return true;
        case Tag::Boolean:
        case Tag::Byte:
        case Tag::Integer:
        case Tag::Long:
        case Tag::Currency:
            return a.i == b.i;
        case Tag::Single:
            return a.f == b.f;
        case Tag::Double:
        case Tag::Date:
            return a.d == b.d;
        default:
            return sameApart(i, other, j);
    }
}

// A row's values copied apart from its store, in the row's own form: the values of the current
// row before an edit began, the originals of a changed row.
struct RowCopy {
    explicit RowCopy(const Row& from);
    std::unique_ptr<Cell[]> storage;
    Row row;  // its cells are in storage; it has no original of its own
};

// The originals of a changed row: the values its changed columns had when it was last read from
// or written to the database. Every other column of the row still holds its original value.
// The bit per column that says it is held and the held values' cells follow the object in its
// own allocation.
struct RowOriginal {
    // The values at `columns` (ascending, no repeats) of `from`, a row of the same columns as
    // the row they will be the originals of, `width` columns wide.
    static RowOriginalPtr make(const Row& from, const std::vector<size_t>& columns, size_t width);
    // These originals and the values at `more` (columns not held yet) of `from`.
    static RowOriginalPtr make(const RowOriginal& held, const Row& from,
                               const std::vector<size_t>& more);
    // Every column of `from`.
    static RowOriginalPtr whole(const Row& from);

    bool holds(size_t i) const { return i / 64 < heldWords && ((word(i / 64) >> (i % 64)) & 1u); }
    size_t slot(size_t i) const;          // of a held column, in `values`
    std::vector<size_t> columns() const;  // the held columns, ascending
    // `f(column)` for each held column, ascending (the order of `values`).
    template <class F>
    void eachHeld(F f) const {
        for (size_t w = 0; w < heldWords; ++w)
            for (uint64_t bits = word(w); bits != 0; bits &= bits - 1)
                f(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
    }

    size_t heldWords = 0;  // words of the bit per column that says it is held
    Row values;            // the held columns' values, in column order

  private:
    RowOriginal() = default;
    // Room for `width` columns' bits and `count` held values after the object, zeroed.
    static RowOriginalPtr allocate(size_t width, size_t count);
    Cell* storage() { return reinterpret_cast<Cell*>(this + 1); }
    const Cell* storage() const { return reinterpret_cast<const Cell*>(this + 1); }
    uint64_t word(size_t w) const { return static_cast<uint64_t>(storage()[w].i); }
    void hold(size_t i) {
        storage()[i / 64].i = static_cast<int64_t>(word(i / 64) | uint64_t{1} << (i % 64));
    }
    friend struct RowOriginalDelete;
};
static_assert(sizeof(RowOriginal) % alignof(Cell) == 0, "the cells follow the object");

// What tells whether a database changed between two moments (Database::state): the commits of
// every other connection, the rows its own handle changed and its schema. `handle` numbers the
// open handle (0: not known).
struct DataState {
    uint64_t handle = 0;
    int64_t commits = 0, rows = 0, schema = 0;
    bool known() const { return handle != 0; }
    bool operator==(const DataState&) const = default;
};

struct RowStore {
    std::vector<ColumnInfo> columns;  // visible fields first, hidden columns last
    size_t fieldCount = 0;            // visible fields
    std::vector<BaseTable> tables;
    std::deque<Row> rows;     // never shrinks: row ids and addresses stay valid
    uint64_t generation = 0;  // bumped when rows leave or come back
    // The database as it was when the rows were read, outside any transaction; not known for
    // rows from anywhere else.
    DataState readAt;

    // Indexes the visible fields' names (the first field of a name wins), for find.
    void indexNames();
    // -1 when no field has the name, any case. Inline where the look-ups by name are: the field
    // asked for after the last one the time before is tried first (field look-ups run for every
    // value a calculation reads and a screen writes, mostly in the same order row after row).
    int find(std::string_view name) const {
        if (lastAsked_ >= 0) {
            const int next = askedAfter_[static_cast<size_t>(lastAsked_)];
            if (next >= 0 && iequals(columns[static_cast<size_t>(next)].name, name))
                return lastAsked_ = next;
        }
        return findByHash(name);
    }
    Row& addRow();                          // a new row with Empty values, at the end of rows
    Row newRow();                           // the same, not yet in rows (AddNew before Update)
    Row& adopt(Row&& row);                  // a row of newRow() put at the end of rows

  private:
    int findByHash(std::string_view name) const;
    Cell* allocate();
    // Open addressing by the case-folded name's hash: a slot holds a field's index + 1 (0:
    // free). At least twice as many slots as fields, a power of two. A look-up folds the name as it
    // hashes it: it neither copies nor allocates.
    std::vector<uint32_t> nameSlots_;
    int nameShift_ = 61;  // a hash's top bits that number a slot: 64 - log2(slots)
    // The field found last, and per field the one found right after it the last time: find's
    // first guess. Only ever fields that find gave, so the first field of a name.
    mutable int lastAsked_ = -1;
    mutable std::vector<int> askedAfter_;
    std::vector<std::unique_ptr<Cell[]>> blocks_;
    size_t blockWords_ = 0;  // 8-byte words of the last block
    size_t blockUsed_ = 0;   // of which in use
};

// Gives the expression columns SQLite left untyped (ColumnInfo::typeKnown false) the type of
// their first value in the store's rows, as a recordset's load does.
void typeUntypedColumns(RowStore& store);

}  // namespace ado::detail
