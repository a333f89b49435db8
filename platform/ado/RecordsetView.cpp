// Recordset: the view of the rows and the position in it, Filter, Sort and Find, and the
// notifications. Opening, fields, Requery and Clone are in Recordset.cpp; editing and writing back
// in RecordsetEdit.cpp.

#include <algorithm>
#include <cassert>

#include "ado/Recordset.h"
#include "ado/RecordsetErrors.h"
#include "ado/detail/Criteria.h"
#include "ado/detail/RowStore.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace ado {

using detail::Row;
using detail::RowState;
using detail::noCurrentRecord;
using detail::raise;
using vb::Variant;

// ---- view and position

bool Recordset::visible(const Row& row, long group) const {
    // Removed and deleted rows drop out before the filter is looked at, so no filter can bring
    // them back.
    if (row.removed || row.state == RowState::Deleted) return false;
    // A criteria text takes precedence; the group is consulted only when there is none.
    if (criteria_) return criteria_->matches(row);
    switch (group) {
        case adFilterPendingRecords:
            return row.state != RowState::Unmodified;
        case adFilterAffectedRecords:
            return row.affected;
        case adFilterConflictingRecords:
            return row.conflict;
        default:
            return true;
    }
}

// Collects the rows that pass visible(), sorts them if there are keys, and notes the store's
// generation. It leaves pos_ alone, so callers must place it again afterwards.
void Recordset::rebuildView() const {
    view_.clear();
    if (!store_) return;
    // The filter group, read once for all rows.
    const long group = !criteria_ && filter_.isNumeric() ? vb::CLng(filter_) : adFilterNone;
    // With chapterRows_ set, candidates come from that list in its order; otherwise every row of
    // the store is tried in store order.
    if (chapterRows_) {
        for (Row* row : *chapterRows_)
            if (visible(*row, group)) view_.push_back(row);
    } else {
        for (Row& row : store_->rows)
            if (visible(row, group)) view_.push_back(&row);
    }
    if (!sortKeys_.empty()) sortView();
    // With the generations equal, syncView() returns early until the store's generation changes.
    viewGeneration_ = store_->generation;
}

namespace {

// One sort key over the rows of a view, read out once: numbers as doubles, texts folded to lower
// case (the order of a comparison without regard to case), anything else compared as Variants.
struct SortColumn {
    enum Kind { Number, Text, Mixed } kind = Number;
    bool descending = false;
    int field = 0;
    // These arrays run parallel to the view: element i belongs to view_[i]. Only the array
    // matching kind is sized; Mixed leaves both number and text empty.
    std::vector<double> number;
    std::vector<std::string> text;
    std::vector<char> null;
};

// Decides which cells sortView() may read through CDbl and compare as plain doubles.
bool numberKind(vb::VarType kind) {
    switch (kind) {
        case vb::VarType::Byte:
        case vb::VarType::Integer:
        case vb::VarType::Long:
        case vb::VarType::Single:
        case vb::VarType::Double:
        case vb::VarType::Currency:
        case vb::VarType::Decimal:
        case vb::VarType::Date:
        case vb::VarType::Boolean:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Reads each key column once, sorts a list of indices against those columns, then rearranges the
// row pointers. Conversions are thus done once per row instead of at each comparison.
void Recordset::sortView() const {
    const size_t n = view_.size();
    std::vector<SortColumn> keys;
    for (const auto& [field, descending] : sortKeys_) {
        SortColumn k;
        k.field = field;
        k.descending = descending;
        // Nulls have no say in the kind. A column holding nothing but Nulls stays Number, which
        // does no harm because the null flags settle its comparisons.
        bool allNumbers = true, allTexts = true;
        for (const Row* r : view_) {
            const size_t f = static_cast<size_t>(field);
            if (r->isNull(f)) continue;
            allNumbers = allNumbers && numberKind(r->kind(f));
            allTexts = allTexts && r->kind(f) == vb::VarType::String;
        }
        k.kind = allNumbers ? SortColumn::Number : allTexts ? SortColumn::Text : SortColumn::Mixed;
        k.null.resize(n);
        if (k.kind == SortColumn::Number) k.number.resize(n);
        if (k.kind == SortColumn::Text) k.text.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Row& r = *view_[i];
            const size_t f = static_cast<size_t>(field);
            k.null[i] = r.isNull(f);
            if (k.null[i]) continue;
            if (k.kind == SortColumn::Number) k.number[i] = vb::CDbl(r.get(f));
            if (k.kind == SortColumn::Text) k.text[i] = vb::LCase(r.text(f));
        }
        keys.push_back(std::move(k));
    }
    // Indices are sorted instead of the rows, so that the key arrays can stay in the view's old
    // order while the sort runs.
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
    // The first key that differs decides. Rows equal in every key keep their earlier order,
    // because the sort is stable.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        for (const SortColumn& k : keys) {
            int c = 0;
            if (k.null[a] || k.null[b]) {
                // Null counts as lowest, so a descending key puts it last: 2, Null, 1 becomes
                // Null, 1, 2 ascending and 2, 1, Null descending.
                c = k.null[a] == k.null[b] ? 0 : (k.null[a] ? -1 : 1);  // Null first
            } else if (k.kind == SortColumn::Number) {
                c = k.number[a] < k.number[b] ? -1 : k.number[a] > k.number[b] ? 1 : 0;
            } else if (k.kind == SortColumn::Text) {
                c = k.text[a].compare(k.text[b]);
            } else {
                try {
                    const size_t f = static_cast<size_t>(k.field);
                    c = Variant::Compare(view_[a]->get(f), view_[b]->get(f), vb::CompareMode::Text);
                } catch (const vb::Err&) {
                    c = 0;
                }
            }
            if (c != 0) return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<Row*> sorted(n);
    // order[i] is the old place of the row that now comes i-th: order {2, 0, 1} puts the old third
    // row first.
    for (size_t i = 0; i < n; ++i) sorted[i] = view_[order[i]];
    view_ = std::move(sorted);
}

// Rebuilds the view if the store has changed since the last build, and keeps the position on the
// same row where that row is still shown.
void Recordset::syncView() const {
    if (!store_ || viewGeneration_ == store_->generation) return;
    // This pointer is only compared with the new view's entries, not followed, so it doesn't
    // matter whether the row is still shown.
    const Row* current = (pos_ >= 0 && pos_ < static_cast<long>(view_.size()))
                             ? view_[static_cast<size_t>(pos_)]
                             : nullptr;
    long old = pos_;
    rebuildView();
    long found = current ? positionOf(current) : -1;
    if (found >= 0)
        pos_ = found;
    else
        pos_ = std::min<long>(std::max<long>(old, 0), static_cast<long>(view_.size()));
    checkState();
}

// Searches by the row's address, one entry after another, so the cost grows with the view. Returns
// -1 for a row the view does not hold.
long Recordset::positionOf(const Row* row) const {
    auto it = std::find(view_.begin(), view_.end(), row);
    return it == view_.end() ? -1 : static_cast<long>(it - view_.begin());
}

// Gives null when closed, before the first row, past the last, or while the current row is a
// deleted one. requireCurrent() turns that null into an error.
Row* Recordset::currentRow() const {
    if (!open_ || currentDeleted_) return nullptr;
    syncView();
    if (pos_ < 0 || pos_ >= static_cast<long>(view_.size())) return nullptr;
    return view_[static_cast<size_t>(pos_)];
}

Row& Recordset::requireCurrent() const {
    Row* r = currentRow();
    if (!r) noCurrentRecord();
    return *r;
}

// While a new row is being added, neither BOF nor EOF holds. In an empty view with pos_ at 0, both
// do.
bool Recordset::IsBOF() const {
    requireOpen();
    syncView();
    if (editMode_ == adEditAdd) return false;
    return view_.empty() || pos_ < 0;
}

bool Recordset::IsEOF() const {
    requireOpen();
    syncView();
    if (editMode_ == adEditAdd) return false;
    return pos_ >= static_cast<long>(view_.size());
}

// The common end of the moves. It clamps to -1 (BOF) through size (EOF): with 3 rows, 7 becomes 3
// and -5 becomes -1. Callers sync the view first, since size is taken from it as it stands.
void Recordset::setPosition(long pos, int reason) {
    long size = static_cast<long>(view_.size());
    pos_ = std::max<long>(-1, std::min(pos, size));
    currentDeleted_ = false;
    checkState();
    // Handlers run last, so they already see the new position and the cleared deleted flag.
    fireMove(reason);
}

void Recordset::MoveFirst() {
    requireOpen();
    // The pending edit is committed before the view is synced, so that any change the commit makes
    // to the store is in the view before an index is chosen. The other moves keep the same order.
    commitEdit();
    syncView();
    setPosition(0, adRsnMoveFirst);
}

void Recordset::MoveLast() {
    requireOpen();
    commitEdit();
    syncView();
    // An empty view has no last index; 0 equals its size there and so reads as EOF.
    setPosition(view_.empty() ? 0 : static_cast<long>(view_.size()) - 1, adRsnMoveLast);
}

void Recordset::MoveNext() {
    requireOpen();
    commitEdit();
    syncView();
    // After a Delete the current place is the gap the row left: the next row is the one at pos_,
    // or EOF when the last row went.
    if (!currentDeleted_ && pos_ >= static_cast<long>(view_.size())) noCurrentRecord();
    // With B deleted from A, B, C, the view is A, C and pos_ is 1: staying at 1 lands on C,
    // whereas adding 1 would skip it.
    setPosition(currentDeleted_ ? pos_ : pos_ + 1, adRsnMoveNext);
    // A walk reads the rows one after another: the next row's cells are on their way while
    // this one is read and written.
    if (pos_ + 1 < static_cast<long>(view_.size()))
        view_[static_cast<size_t>(pos_ + 1)]->prefetch();
}

void Recordset::MovePrevious() {
    requireOpen();
    commitEdit();
    syncView();
    // Standing at EOF is allowed when there are rows: with 3 rows, pos_ goes from 3 to 2, the last
    // row.
    if (!currentDeleted_ && (pos_ < 0 || view_.empty())) noCurrentRecord();
    // This also suits a deleted row: from a gap at index 1 it goes to 0, the row before the gap.
    setPosition(pos_ - 1, adRsnMovePrevious);
}

long Recordset::startIndex(const Variant& start) const {
    if (start.isEmpty()) return pos_;
    // An Integer or Long is read as an adBookmark constant, not as a row's bookmark. Bookmark()
    // hands out Doubles, which pass on to rowOfBookmark().
    if (start.type() == vb::VarType::Long || start.type() == vb::VarType::Integer) {
        switch (vb::CLng(start)) {
            case adBookmarkFirst:
                return 0;
            case adBookmarkLast:
                return static_cast<long>(view_.size()) - 1;
            default:
                return pos_;
        }
    }
    Row* row = rowOfBookmark(start);
    long p = positionOf(row);
    if (p < 0) raise(adErrInvalidArgument, "The bookmark names a row the recordset does not show.");
    return p;
}

void Recordset::Move(long rows, const Variant& start) {
    requireOpen();
    commitEdit();
    syncView();
    bool fromCurrent =
        start.isEmpty() ||
        ((start.type() == vb::VarType::Long || start.type() == vb::VarType::Integer) &&
         vb::CLng(start) == adBookmarkCurrent);
    long size = static_cast<long>(view_.size());
    if (fromCurrent) {
        // Moving by nothing keeps the place and still notifies the handlers, unless the current
        // row is deleted.
        if (rows == 0) {
            if (!currentDeleted_) fireMove(adRsnMove);
            return;
        }
        if (!currentDeleted_ && rows > 0 && pos_ >= size) noCurrentRecord();
        if (!currentDeleted_ && rows < 0 && (pos_ < 0 || size == 0)) noCurrentRecord();
        // After a delete, the gap already holds the next row, so a forward move counts from one
        // place earlier. With the gap at 1, Move 1 gives 0 + 1 = 1 and Move -1 gives 1 - 1 = 0.
        long base = currentDeleted_ && rows > 0 ? pos_ - 1 : pos_;
        setPosition(base + rows, adRsnMove);
        return;
    }
    // A target outside the rows is not an error here; setPosition() turns it into BOF or EOF.
    setPosition(startIndex(start) + rows, adRsnMove);
}

long Recordset::AbsolutePosition() const {
    requireOpen();
    syncView();
    long size = static_cast<long>(view_.size());
    if (editMode_ == adEditAdd || size == 0) return adPosUnknown;
    // Reports the gap's place counted from 1, but no higher than the count: deleting the last of 3
    // rows leaves pos_ 2 and size 2, giving 2.
    if (currentDeleted_) return std::min(pos_ + 1, size);
    if (pos_ < 0) return adPosBOF;
    if (pos_ >= size) return adPosEOF;
    return pos_ + 1;
}

void Recordset::setAbsolutePosition(long position) {
    requireOpen();
    commitEdit();
    syncView();
    // Positions count from 1. Unlike Move, this raises outside the rows instead of clamping, so in
    // an empty view every position raises.
    if (position < 1 || position > static_cast<long>(view_.size()))
        raise(adErrInvalidArgument,
              "AbsolutePosition " + std::to_string(position) + " is outside the recordset's rows.");
    setPosition(position - 1, adRsnMove);
}

// Counts the rows the view shows, so a filter lowers it.
long Recordset::RecordCount() const {
    requireOpen();
    syncView();
    return static_cast<long>(view_.size());
}

Variant Recordset::Bookmark() const {
    requireOpen();
    // A bookmark is the row's id plus one, as a Double: id 0 gives 1.0. It does not depend on the
    // row's place in the view, so it stays good when the sort changes.
    return Variant(static_cast<double>(requireCurrent().id) + 1.0);
}

Row* Recordset::rowOfBookmark(const Variant& bookmark) const {
    double d = 0;
    try {
        d = vb::CDbl(bookmark);
    } catch (const vb::Err&) {
        raise(adErrInvalidArgument, "That is no bookmark of this recordset.");
    }
    long id = static_cast<long>(d) - 1;
    // The range is checked before the row is touched. Passing here does not mean the row is shown:
    // one hidden by the filter is found too, and callers check that with positionOf().
    if (!store_ || id < 0 || id >= static_cast<long>(store_->rows.size()) ||
        store_->rows[static_cast<size_t>(id)].removed)
        raise(adErrInvalidArgument, "That is no bookmark of this recordset.");
    return &store_->rows[static_cast<size_t>(id)];
}

void Recordset::setBookmark(const Variant& bookmark) {
    requireOpen();
    commitEdit();
    syncView();
    long p = positionOf(rowOfBookmark(bookmark));
    if (p < 0) raise(adErrInvalidArgument, "The bookmark names a row the recordset does not show.");
    setPosition(p, adRsnMove);
}

// ---- filter, sort, find

void Recordset::setFilter(const Variant& filter) {
    requireOpen();
    commitEdit();
    // Filter and criteria are built in locals first, so an error raised below leaves the old
    // filter in force.
    std::unique_ptr<detail::Criteria> criteria;
    Variant value = Variant::Long(adFilterNone);
    // Text is tested before numbers, so the text "2" is parsed as criteria and not taken as a
    // filter group.
    if (filter.isString() && !filter.asString().empty()) {
        criteria = detail::Criteria::parse(filter.asString(), *store_);
        value = filter;
    } else if (filter.isNumeric()) {
        long group = vb::CLng(filter);
        if (group != adFilterNone && group != adFilterPendingRecords &&
            group != adFilterAffectedRecords && group != adFilterFetchedRecords &&
            group != adFilterConflictingRecords)
            raise(adErrInvalidArgument, "Filter " + std::to_string(group) + " is no filter group.");
        value = Variant::Long(static_cast<int32_t>(group));
    } else if (!filter.isEmpty() && !filter.isNull() && !filter.isString()) {
        raise(adErrInvalidArgument, "A filter is a criteria text or a filter group.");
    }
    criteria_ = std::move(criteria);
    filter_ = value;
    // The view is rebuilt outright, because a new filter does not change the store's generation
    // and syncView() would see nothing to do.
    rebuildView();
    setPosition(0, adRsnMove);
}

// Splits a text such as "Name, Age DESC" at its commas into field and direction: Name ascending,
// then Age descending. The old sort stays until all parts are read.
void Recordset::setSort(const std::string& sort) {
    requireOpen();
    commitEdit();
    std::vector<std::pair<int, bool>> keys;
    size_t start = 0;
    while (start <= sort.size()) {
        size_t comma = sort.find(',', start);
        if (comma == std::string::npos) comma = sort.size();
        std::string part = sort.substr(start, comma - start);
        start = comma + 1;
        size_t b = part.find_first_not_of(" \t");
        // Blank parts are passed over, so an empty text gives no keys and the rows return to their
        // unsorted order.
        if (b == std::string::npos) continue;
        size_t e = part.find_last_not_of(" \t");
        part = part.substr(b, e - b + 1);
        bool descending = false;
        size_t blank = part.find_last_of(" \t");
        if (blank != std::string::npos) {
            std::string dir = part.substr(blank + 1);
            // The last word is cut off only when it is a direction, so a field called Last Name
            // keeps both words.
            if (detail::iequals(dir, "desc") || detail::iequals(dir, "asc")) {
                descending = detail::iequals(dir, "desc");
                // Searching back from the blank drops a whole run of them: "Age  desc" has its
                // last blank at 4 and its last letter before that at 2, leaving "Age".
                part = part.substr(0, part.find_last_not_of(" \t", blank) + 1);
            }
        }
        // Brackets come off after the direction, so "[Last Name] DESC" ends up as Last Name.
        if (part.size() > 2 && part.front() == '[' && part.back() == ']')
            part = part.substr(1, part.size() - 2);
        keys.emplace_back(fieldIndex(part), descending);
    }
    sortKeys_ = std::move(keys);
    sort_ = sort;
    rebuildView();
    setPosition(0, adRsnMove);
}

// Walks the view from the start row in the given direction and stops at the first match. Without
// one it ends at EOF going forward or BOF going backward.
void Recordset::Find(const std::string& criteria, long skipRecords, int direction,
                     const Variant& start) {
    requireOpen();
    commitEdit();
    syncView();
    auto crit = detail::Criteria::parse(criteria, *store_);
    long size = static_cast<long>(view_.size());
    int step = direction == adSearchBackward ? -1 : 1;
    long from;
    if (start.isEmpty() ||
        ((start.type() == vb::VarType::Long || start.type() == vb::VarType::Integer) &&
         vb::CLng(start) == adBookmarkCurrent)) {
        from = pos_;
        // Going backward from a deleted row starts before the gap; going forward starts in it,
        // where the next row now stands.
        if (currentDeleted_ && step < 0) from = pos_ - 1;
        // A forward search from BOF starts at the first row, and a backward one from EOF at the
        // last. Searching onward past either end raises, unless the view is empty.
        if (from < 0 && step > 0) from = 0;
        if (from >= size && step < 0) from = size - 1;
        if ((from < 0 || from >= size) && size > 0) noCurrentRecord();
    } else {
        from = startIndex(start);
    }
    // The start row itself is tested when skipRecords is 0. From index 2 going backward, a skip of
    // 1 starts at 2 - 1 = 1.
    for (long i = from + skipRecords * step; i >= 0 && i < size; i += step) {
        if (crit->matches(*view_[static_cast<size_t>(i)])) {
            setPosition(i, adRsnMove);
            return;
        }
    }
    setPosition(step > 0 ? size : -1, adRsnMove);
}

// ---- notifications

int Recordset::onMoveComplete(MoveCompleteHandler handler) {
    // Both handler lists draw tokens from one counter, so a token belongs to a single handler and
    // removeHandler() can search both lists with it.
    moveHandlers_.emplace_back(nextToken_, std::move(handler));
    return nextToken_++;
}

int Recordset::onWillChangeField(WillChangeFieldHandler handler) {
    changeHandlers_.emplace_back(nextToken_, std::move(handler));
    return nextToken_++;
}

void Recordset::removeHandler(int token) {
    auto drop = [token](auto& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [token](const auto& h) { return h.first == token; }),
                   list.end());
    };
    drop(moveHandlers_);
    drop(changeHandlers_);
}

void Recordset::fireMove(int reason) {
    if (silenced_ > 0 || moveHandlers_.empty()) return;
    MoveCompleteEvent e;
    e.reason = reason;
    e.recordset = this;
    // The loop runs over a copy, so a handler may add or remove handlers meanwhile. One removed
    // during the round is still called in it.
    auto handlers = moveHandlers_;
    for (auto& [token, h] : handlers) h(e);
}

void Recordset::sendWillChange(int field) {
    WillChangeFieldEvent e;
    e.field = field;
    e.recordset = this;
    auto handlers = changeHandlers_;
    for (auto& [token, h] : handlers) h(e);
}

}  // namespace ado
