/*
 * Keeps the rows of a recordset in compact form and finds fields by name. A row is a run of cells,
 * one per column, followed by one tag byte per column, cut from zeroed blocks that the store owns.
 * What does not fit a cell, namely texts and the rarer kinds of value, lies in the row's own
 * RowExtra, and the cell holds an offset and length or a slot into it. An edited row carries its
 * former values in a RowOriginal, a smaller Row behind a bitmap of the columns it holds. Names are
 * found only after indexNames has run on the final columns, and a row from newRow joins the store
 * through adopt.
 */
#include "ado/detail/RowStore.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <new>

#include "ado/Enums.h"
#include "ado/detail/Names.h"
#include "vb/Conversion.h"

namespace ado::detail {

namespace {

using vb::Variant;
using vb::VarType;

// Blocks grow from a few rows to 256 KiB, so a one-row recordset stays small, a large one costs
// few allocations, and the unused end of the last block stays small beside the rows. (A little
// under 256 KiB: a block that large is mapped on its own, with the allocator's header in front,
// and a block of exactly 256 KiB would take a page more.)
constexpr size_t kFirstBlockRows = 8;
constexpr size_t kLargestBlockWords = ((256u << 10) - 64) / sizeof(Cell);

// The tag that holds a kind in the cell itself; Side for the others.
Tag tagOf(VarType k) {
    switch (k) {
        case VarType::Empty:
            return Tag::Empty;
        case VarType::Null:
            return Tag::Null;
        case VarType::Boolean:
            return Tag::Boolean;
        case VarType::Byte:
            return Tag::Byte;
        case VarType::Integer:
            return Tag::Integer;
        case VarType::Long:
            return Tag::Long;
        case VarType::Single:
            return Tag::Single;
        case VarType::Double:
            return Tag::Double;
        case VarType::Currency:
            return Tag::Currency;
        case VarType::Date:
            return Tag::Date;
        case VarType::String:
            return Tag::String;
        default:
            // A kind without a case here is kept whole as a Variant in RowExtra::side. A new tag
            // needs its case here, in Row::kind, in holds and in appendTexts.
            return Tag::Side;
    }
}

// 8-byte words of one row: the payloads, then the tags rounded up to whole words.
size_t rowWords(size_t width) {
    // Ten columns take 10 words of payload and (10 + 7) / 8 = 2 words for their tags, 12 in all.
    return width + (width + sizeof(Cell) - 1) / sizeof(Cell);
}

}  // namespace

// Reads the type, the key flag and nullability, so buildRowsPlan calls it last, when these are
// settled and the hidden rowid column has been added.
long fieldAttributes(const ColumnInfo& c) {
    long a = adFldUpdatable;
    if (c.nullable) a |= adFldIsNullable | adFldMayBeNull;
    if (isFixedType(c.spec.type)) a |= adFldFixed;
    if (isLongType(c.spec.type)) a |= adFldLong;
    if (c.key) a |= adFldKeyColumn;
    if (c.spec.type == adChapter) a |= adFldIsChapter;
    return a;
}

// ---- Row

Row::Row(Row&&) noexcept = default;
// A move takes over the extra and the original but only copies the pointer to the cells, which
// stay in their block. The moved-from row still points at them and must not be written through.
Row& Row::operator=(Row&&) noexcept = default;
Row::~Row() = default;

// Made on first need, so a row whose values all fit their cells never allocates one.
RowExtra& Row::more() {
    if (!extra) extra = std::make_unique<RowExtra>();
    return *extra;
}

// For cells tagged String or Side only: with another tag the cell holds no slot, and extra may be
// null.
Variant Row::getApart(size_t i) const {
    if (tag(i) == Tag::String) return Variant(std::string(text(i)));
    return extra->side[cells[i].slot];
}

// The reverse of tagOf; for Side the stored Variant knows its own type.
VarType Row::kind(size_t i) const {
    switch (tag(i)) {
        case Tag::Empty:
            return VarType::Empty;
        case Tag::Null:
            return VarType::Null;
        case Tag::Boolean:
            return VarType::Boolean;
        case Tag::Byte:
            return VarType::Byte;
        case Tag::Integer:
            return VarType::Integer;
        case Tag::Long:
            return VarType::Long;
        case Tag::Single:
            return VarType::Single;
        case Tag::Double:
            return VarType::Double;
        case Tag::Currency:
            return VarType::Currency;
        case Tag::Date:
            return VarType::Date;
        case Tag::String:
            return VarType::String;
        case Tag::Side:
            break;
    }
    return extra->side[cells[i].slot].type();
}

// The view points into the row's text buffer, so it holds only until the next text is set in this
// row.
std::string_view Row::text(size_t i) const {
    assert(tag(i) == Tag::String);
    const Cell& c = cells[i];
    if (c.text.length == 0) return {};
    return std::string_view(extra->text.data() + c.text.offset, c.text.length);
}

// Asks for the cells and tags only, not the extra: a row of 12 words is 96 bytes, so two requests,
// at 0 and 64.
void Row::prefetch() const {
    const auto* bytes = reinterpret_cast<const char*>(cells);
    const size_t size = rowWords(width) * sizeof(Cell);
    for (size_t at = 0; at < size; at += 64) __builtin_prefetch(bytes + at);
}

// Values follow one another in the order of `columns` with nothing between them; Null and Empty
// add nothing.
void Row::appendTexts(std::span<const int> columns, std::string& out) const {
    // Numbers are written into a buffer that goes to `out` when it runs short (a number takes
    // at most kCStrOfMax bytes), so a row of numbers costs a few appends, not one per value.
    constexpr size_t kBuffer = 1024;
    char buf[kBuffer];
    char* p = buf;
    const auto flush = [&] {
        out.append(buf, p);
        p = buf;
    };
    constexpr size_t kRun = 16;  // Doubles written by one call
    double run[kRun];
    for (size_t k = 0; k < columns.size(); ++k) {
        // Checked once per turn, so it leaves room for the longest thing one turn writes, a full
        // run of 16 Doubles.
        if (p + kRun * vb::kCStrOfMax > buf + kBuffer) flush();
        const auto i = static_cast<size_t>(columns[k]);
        const Cell& c = cells[i];
        switch (tag(i)) {
            case Tag::Empty:
            case Tag::Null:
                break;
            case Tag::Boolean:
                p = vb::writeCStrOf(p, c.i != 0);
                break;
            case Tag::Byte:
            case Tag::Integer:
            case Tag::Long:
                p = vb::writeCStrOf(p, c.i);
                break;
            case Tag::Single:
                p = vb::writeCStrOf(p, c.f);
                break;
            case Tag::Double: {  // with the Doubles that follow it
                size_t n = 0;
                run[n++] = c.d;
                // Steps k past each column it takes: for Double, Double, Long both Doubles go out
                // in one call and the outer loop goes on at the Long.
                while (n < kRun && k + 1 < columns.size() &&
                       tag(static_cast<size_t>(columns[k + 1])) == Tag::Double)
                    run[n++] = cells[static_cast<size_t>(columns[++k])].d;
                p = vb::writeCStrOfEach(p, run, n);
                break;
            }
            case Tag::Currency:
                p = vb::writeCStrOf(p, vb::Currency::fromScaled(c.i));
                break;
            case Tag::Date:
                p = vb::writeCStrOf(p, vb::Date::fromSerial(c.d));
                break;
            case Tag::String:
                // Texts go straight to `out`, so the numbers written before them must get there
                // first.
                flush();
                out += text(i);
                break;
            case Tag::Side: {
                flush();
                const Variant& v = extra->side[c.slot];
                if (!v.isNull() && !v.isEmpty()) vb::appendCStr(out, v);
                break;
            }
        }
    }
    flush();
}

void Row::setText(size_t i, const char* bytes, size_t length) {
    RowExtra& x = more();
    if (length > 0 && bytes >= x.text.data() && bytes < x.text.data() + x.text.size()) {
        const std::string copy(bytes, length);  // from this very row: the buffer may move
        // The copy lies outside the buffer, so this second call passes the test above.
        setText(i, copy.data(), copy.size());
        return;
    }
    Cell& c = cells[i];
    if (tag(i) == Tag::String && c.text.length >= length) {
        // A text no longer than the one it replaces takes its place; nothing else refers to it.
        std::copy(bytes, bytes + length, x.text.begin() + c.text.offset);
    } else {
        // The bytes of the old text stay behind unused. With "abc" at offset 0, "abcdef" goes to
        // offset 3; a later "xy" is written at 3 with length 2, and from then on only two bytes
        // count as room there.
        c.text.offset = static_cast<uint32_t>(x.text.size());
        x.text.append(bytes, length);
    }
    c.text.length = static_cast<uint32_t>(length);
    // Set last, because the choice above depends on the cell's former tag.
    tags()[i] = static_cast<unsigned char>(Tag::String);
}

void Row::setApart(size_t i, const Variant& v) {
    if (v.isString()) {
        const std::string& s = v.asString();
        setText(i, s.data(), s.size());
        return;
    }
    RowExtra& x = more();
    Cell& c = cells[i];
    // A cell already on the side keeps its slot. Any other gets a new one at the end, and slots
    // are not handed back when a cell later changes to another tag.
    if (tag(i) == Tag::Side) {
        x.side[c.slot] = v;
    } else {
        const auto slot = static_cast<uint32_t>(x.side.size());
        x.side.push_back(v);
        c.slot = slot;
    }
    tags()[i] = static_cast<unsigned char>(Tag::Side);
}

// Same kind and same value, without conversion: an Integer 5 does not hold a Long 5, and texts
// must match byte for byte, case included.
bool Row::holds(size_t i, const Variant& v) const {
    const Tag t = tag(i);
    if (t != tagOf(v.type())) return false;
    const Cell& c = cells[i];
    switch (t) {
        case Tag::Empty:
        case Tag::Null:
            return true;
        case Tag::Boolean:
            return (c.i != 0) == v.asBoolean();
        case Tag::Byte:
            return c.i == v.asByte();
        case Tag::Integer:
            return c.i == v.asInteger();
        case Tag::Long:
            return c.i == v.asLong();
        case Tag::Single:
            return c.f == v.asSingle();
        case Tag::Double:
            return c.d == v.asDouble();
        case Tag::Currency:
            return c.i == v.asCurrency().scaled;
        case Tag::Date:
            return c.d == v.asDate().serial;
        case Tag::String:
            return text(i) == v.asString();
        case Tag::Side:
            break;
    }
    return extra->side[c.slot].identical(v);
}

// Both cells must carry the same tag, String or Side; only this row's tag is looked at.
bool Row::sameApart(size_t i, const Row& other, size_t j) const {
    if (tag(i) == Tag::String) return text(i) == other.text(j);
    return extra->side[cells[i].slot].identical(other.extra->side[other.cells[j].slot]);
}

void Row::copyApart(size_t i, const Row& from, size_t j) {
    if (from.tag(j) == Tag::String) {
        // `from` may be this very row: setText copies a text that lies in its own buffer.
        const std::string_view t = from.text(j);
        setText(i, t.data(), t.size());
        return;
    }
    set(i, from.extra->side[from.cells[j].slot]);
}

// Offsets and slots are copied as they stand, so they are right only together with the whole text
// buffer and side list of `from`. The row's state, id and original are left alone.
void Row::restore(const Row& from) {
    assert(from.width == width);
    std::copy(from.cells, from.cells + rowWords(width), cells);
    if (from.extra) {
        RowExtra& x = more();
        x.text = from.extra->text;
        x.side = from.extra->side;
    } else if (extra) {
        // Without an extra, `from` has every value in its cells, so nothing refers to the old
        // texts and side values any more.
        extra->text.clear();
        extra->side.clear();
    }
}

// The copy owns its cells and so does not depend on the store's blocks. The width is set before
// restore, which requires equal widths.
RowCopy::RowCopy(const Row& from) : storage(std::make_unique<Cell[]>(rowWords(from.width))) {
    row.cells = storage.get();
    row.width = from.width;
    row.restore(from);
}

// Takes ownership and drops an earlier original. The bitmap must cover this row's width: 70
// columns need (70 + 63) / 64 = 2 words.
void Row::setOriginal(RowOriginalPtr original) {
    assert(original && original->heldWords == (width + 63u) / 64);
    original_ = std::move(original);
}

// Gives the row and the column in it where the former value is read. With columns 3 and 7 held, 7
// gives slot 1 of the original, while 4, which is not held, is read from this row itself.
std::pair<const Row*, size_t> Row::originalAt(size_t i) const {
    const RowOriginal* o = original();
    assert(o);
    if (o->holds(i)) return {&o->values, o->slot(i)};
    return {this, i};
}

void Row::restoreOriginal() {
    const RowOriginal* o = original();
    if (!o) return;
    // Ascending, so the j-th column is the one in slot j.
    const std::vector<size_t> columns = o->columns();
    for (size_t j = 0; j < columns.size(); ++j) copyValue(columns[j], o->values, j);
}

// ---- RowOriginal

void RowOriginalDelete::operator()(RowOriginal* o) const {
    // Counterpart of allocate: the object was built in raw memory with its words behind it, so it
    // is destroyed by hand and the memory returned to the plain operator delete.
    o->~RowOriginal();
    ::operator delete(static_cast<void*>(o));
}

// One piece of memory holds the object, the bitmap and the cells. For 70 columns of which 3 are
// held, that is 2 bitmap words and rowWords(3) = 4 words behind the object.
RowOriginalPtr RowOriginal::allocate(size_t width, size_t count) {
    const size_t held = (width + 63) / 64;
    const size_t words = held + rowWords(count);
    void* memory = ::operator new(sizeof(RowOriginal) + words * sizeof(Cell));
    RowOriginalPtr o(new (memory) RowOriginal);
    // Needed because operator new leaves the memory unset, while setText and setApart read a
    // cell's former tag before writing.
    std::fill_n(o->storage(), words, Cell{});  // nothing held, every tag Empty
    o->heldWords = held;
    o->values.cells = o->storage() + held;
    o->values.width = static_cast<uint16_t>(count);
    return o;
}

// `columns` must ascend without duplicates: value j is stored at j, but slot() later finds it by
// counting the bits below its column.
RowOriginalPtr RowOriginal::make(const Row& from, const std::vector<size_t>& columns,
                                 size_t width) {
    RowOriginalPtr o = allocate(width, columns.size());
    for (size_t j = 0; j < columns.size(); ++j) {
        assert(j == 0 || columns[j - 1] < columns[j]);
        o->hold(columns[j]);
        o->values.copyValue(j, from, columns[j]);
    }
    return o;
}

// Widens an original when further columns are about to change, so it must run before `from` gets
// their new values. `more` may not name a column already held, which would take two places for one
// bit and shift those after it. Holding 2 and 5 and adding 3 gives slots 0, 1 and 2 for columns 2,
// 3 and 5.
RowOriginalPtr RowOriginal::make(const RowOriginal& before, const Row& from,
                                 const std::vector<size_t>& more) {
    std::vector<size_t> all = before.columns();
    all.insert(all.end(), more.begin(), more.end());
    std::sort(all.begin(), all.end());
    // The exact width is not kept, but whole words serve as well: 2 words give 128 columns, which
    // need 2 words again, as setOriginal expects.
    RowOriginalPtr o = allocate(before.heldWords * 64, all.size());
    for (size_t j = 0; j < all.size(); ++j) {
        o->hold(all[j]);
        // A column held before keeps its older value; `from` already has the edited one.
        if (before.holds(all[j]))
            o->values.copyValue(j, before.values, before.slot(all[j]));
        else
            o->values.copyValue(j, from, all[j]);
    }
    return o;
}

RowOriginalPtr RowOriginal::whole(const Row& from) {
    std::vector<size_t> all(from.width);
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    return make(from, all, from.width);
}

// The number of held columns below i. With 1, 3 and 66 held, slot(66) counts 2 in the first word
// and none below bit 2 of the second, so 2.
size_t RowOriginal::slot(size_t i) const {
    assert(holds(i));
    size_t n = 0;
    for (size_t w = 0; w < i / 64; ++w) n += static_cast<size_t>(std::popcount(word(w)));
    const uint64_t below = (uint64_t{1} << (i % 64)) - 1;
    return n + static_cast<size_t>(std::popcount(word(i / 64) & below));
}

// Each turn takes the lowest set bit and clears it, so bits 1010 give 1, then 3. Callers rely on
// this ascending order.
std::vector<size_t> RowOriginal::columns() const {
    std::vector<size_t> out;
    for (size_t w = 0; w < heldWords; ++w)
        for (uint64_t bits = word(w); bits != 0; bits &= bits - 1)
            out.push_back(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
    return out;
}

// An original is kept exactly while the row is Modified or Deleted, and a removed row has none.
// Does nothing where asserts are compiled out.
void Row::checkState() const {
    const bool kept = original() != nullptr;
    assert(kept == (state == RowState::Modified || state == RowState::Deleted));
    assert(!removed || state == RowState::Unmodified || state == RowState::Added);
    assert(!removed || !kept);
    assert(!addedDeleted || (removed && state == RowState::Added));
    (void)kept;
}

// ---- RowStore

namespace {

// A hash of the name that letters of either case give alike: its length and its first and last
// eight bytes (all of a name up to 16), with the bit set in every byte that tells a lower-case
// ASCII letter from its capital. (Other characters that differ only in that bit hash alike too,
// and so do long names that differ only in the middle; the look-up compares the names.)
uint64_t foldedHash(std::string_view name) {
    constexpr uint64_t kCaseBits = 0x2020202020202020ull;
    const size_t n = name.size();
    uint64_t head = 0, tail = 0;
    if (n >= 8) {
        head = word8(name.data());
        tail = word8(name.data() + n - 8);
    } else if (n > 0) {
        head = wordOf(name.data(), n);
    }
    // The length tells apart names whose words agree: wordOf gives the same word for "aa" and
    // "aaa".
    const uint64_t h = ((head | kCaseBits) * 0x9E3779B97F4A7C15ull) ^
                       ((tail | kCaseBits) * 0xC2B2AE3D27D4EB4Full) ^ n;
    return h * 0xD6E8FEB86659FD93ull;  // the top bits, which every byte reaches, choose the slot
}

}  // namespace

// The table has at least twice as many slots as fields, so each probe ends at a free one. Ten
// fields give 32 slots and a shift of 59, which leaves the top 5 bits of the hash as the slot. A
// slot holds the field's index plus one, 0 meaning free. Columns from fieldCount on are not
// entered and so cannot be found by name.
void RowStore::indexNames() {
    size_t size = 8;
    nameShift_ = 61;
    while (size < 2 * fieldCount) {
        size *= 2;
        --nameShift_;
    }
    nameSlots_.assign(size, 0);
    // What was noted about the order of look-ups refers to the former field indexes, so it starts
    // afresh.
    askedAfter_.assign(fieldCount, -1);
    lastAsked_ = -1;
    const size_t mask = size - 1;
    for (size_t i = 0; i < fieldCount; ++i) {
        const std::string& name = columns[i].name;
        for (size_t at = foldedHash(name) >> nameShift_;; at = (at + 1) & mask) {
            const uint32_t held = nameSlots_[at];
            if (held == 0) {
                nameSlots_[at] = static_cast<uint32_t>(i + 1);
                break;
            }
            if (iequals(columns[held - 1].name, name)) break;  // the first field keeps the name
        }
    }
}

// Gives -1 for an unknown name or before indexNames has run. A hit also notes which field followed
// the last one found: field 0 and then field 1 sets askedAfter_[0] to 1. A miss leaves these notes
// unchanged.
int RowStore::findByHash(std::string_view name) const {
    if (nameSlots_.empty()) return -1;
    const size_t mask = nameSlots_.size() - 1;
    for (size_t at = foldedHash(name) >> nameShift_;; at = (at + 1) & mask) {
        const uint32_t held = nameSlots_[at];
        if (held == 0) return -1;
        const int i = static_cast<int>(held - 1);
        if (iequals(columns[static_cast<size_t>(i)].name, name)) {
            if (lastAsked_ >= 0) askedAfter_[static_cast<size_t>(lastAsked_)] = i;
            return lastAsked_ = i;
        }
    }
}

Cell* RowStore::allocate() {
    const size_t words = rowWords(columns.size());
    if (blocks_.empty() || blockUsed_ + words > blockWords_) {
        size_t size = blocks_.empty() ? kFirstBlockRows * words : 2 * blockWords_;
        // Whole rows only, and at least one even if it exceeds the largest block. Rows of 12 words
        // get blocks of 96, 192 and so on, doubling up to 32760 words, which is 2730 rows.
        size = std::max(words, std::min(size, kLargestBlockWords / words * words));
        blocks_.push_back(std::make_unique<Cell[]>(size));  // zeroed: every tag Empty
        blockWords_ = size;
        blockUsed_ = 0;
    }
    // Blocks never move, even when the list of them grows, so the cell pointers of earlier rows
    // stay valid.
    Cell* out = blocks_.back().get() + blockUsed_;
    blockUsed_ += words;
    return out;
}

// The row is not yet in `rows`; its cells stay taken even if it is never adopted.
Row RowStore::newRow() {
    Row row;
    row.cells = allocate();
    row.width = static_cast<uint16_t>(columns.size());
    return row;
}

Row& RowStore::adopt(Row&& row) {
    assert(row.width == columns.size());
    // The id is the row's position at the moment it is added, 0 for the first.
    row.id = static_cast<uint32_t>(rows.size());
    rows.push_back(std::move(row));
    return rows.back();
}

Row& RowStore::addRow() {
    return adopt(newRow());
}

}  // namespace ado::detail
