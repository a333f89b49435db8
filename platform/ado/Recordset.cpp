// Recordset: opening, fields (their reads and writes), position, filter, sort and find. Editing
// rows (Update, AddNew, Delete, the edit's copy) and writing back are in RecordsetEdit.cpp.

#include "ado/Recordset.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/detail/Criteria.h"
#include "ado/detail/Database.h"
#include "ado/detail/FieldType.h"
#include "ado/detail/Names.h"
#include "ado/detail/RowStore.h"
#include "ado/detail/Shape.h"
#include "ado/detail/ShapeParser.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace ado {

using detail::ColumnInfo;
using detail::Row;
using detail::RowState;
using detail::RowStore;
using vb::Variant;

namespace detail {
long fieldAttributes(const ColumnInfo& c);
}

namespace {

[[noreturn]] void raise(long number, const std::string& text) {
    throw vb::Err(number, text, "ado");
}

[[noreturn]] void noCurrentRecord() {
    raise(adErrNoCurrentRecord,
          "Either BOF or EOF is True, or the current record has been deleted. Requested operation "
          "requires a current record.");
}

// A source that is one table name ("ATT_SD", "[Error Log]").
bool singleName(const std::string& s, std::string& name) {
    size_t b = s.find_first_not_of(" \t\r\n");
    size_t e = s.find_last_not_of(" \t\r\n;");
    if (b == std::string::npos) return false;
    std::string t = s.substr(b, e - b + 1);
    if (t.size() > 2 && t.front() == '[' && t.back() == ']') {
        name = t.substr(1, t.size() - 2);
        return name.find(']') == std::string::npos;
    }
    for (char c : t)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$')) return false;
    name = t;
    return true;
}

}  // namespace

Recordset::Recordset() : fields_(this) {}
Recordset::~Recordset() = default;

void Recordset::setCursorType(int v) {
    if (open_) raise(adErrObjectOpen, "Operation is not allowed when the object is open.");
    cursorType_ = v;
}

void Recordset::setLockType(int v) {
    if (open_) raise(adErrObjectOpen, "Operation is not allowed when the object is open.");
    lockType_ = v;
}

void Recordset::setSource(const std::string& s) {
    if (open_) raise(adErrObjectOpen, "Operation is not allowed when the object is open.");
    source_ = s;
}

void Recordset::setActiveConnection(std::shared_ptr<Connection> connection) {
    connection_ = std::move(connection);
}

void Recordset::setActiveConnection(const std::string& connectionString) {
    auto c = std::make_shared<Connection>();
    c->Open(connectionString);
    connection_ = std::move(c);
}

// ---- open and close

void Recordset::Open(const std::string& source, std::shared_ptr<Connection> connection,
                     int cursorType, int lockType, int options) {
    if (open_) raise(adErrObjectOpen, "Operation is not allowed when the object is open.");
    if (connection) connection_ = std::move(connection);
    if (cursorType != adOpenUnspecified) cursorType_ = cursorType;
    if (lockType != adLockUnspecified) lockType_ = lockType;
    if (!source.empty()) source_ = source;
    params_.clear();
    if (source_.empty() && !connection_) {
        openFabricated();
        return;
    }
    if (!connection_)
        raise(adErrInvalidConnection,
              "The recordset has no connection to open '" + source_ + "' on.");
    if (source_.empty()) raise(adErrInvalidArgument, "The recordset has no Source to open.");
    openQuery(connection_, source_, {}, options, true);
}

void Recordset::Open(const std::string& source, const std::string& connectionString, int cursorType,
                     int lockType, int options) {
    auto c = std::make_shared<Connection>();
    c->Open(connectionString);
    Open(source, c, cursorType, lockType, options);
}

void Recordset::Open(const std::shared_ptr<Command>& command, int cursorType, int lockType) {
    if (open_) raise(adErrObjectOpen, "Operation is not allowed when the object is open.");
    if (!command || !command->ActiveConnection())
        raise(adErrInvalidConnection, "The command has no active connection.");
    if (cursorType != adOpenUnspecified) cursorType_ = cursorType;
    if (lockType != adLockUnspecified) lockType_ = lockType;
    connection_ = command->ActiveConnection();
    openQuery(connection_, command->CommandText(), command->parameterValues(),
              command->CommandType(), true);
}

void Recordset::Open() {
    Open(std::string(), std::shared_ptr<Connection>());
}

std::string Recordset::sqlOf(const std::string& source, int options) const {
    std::string name;
    bool table = options != adOptionUnspecified && (options & (adCmdTable | adCmdTableDirect));
    if (table) {
        if (!singleName(source, name)) name = source;
        return "SELECT * FROM " + detail::quoteName(name);
    }
    if ((options == adOptionUnspecified || options == adCmdUnknown) && singleName(source, name) &&
        !detail::iequals(name, "select") && connection_ && connection_->State() == adStateOpen) {
        const detail::TableInfo* info = connection_->database().table(name);
        if (info) return "SELECT * FROM " + detail::quoteName(info->name);
    }
    return source;
}

void Recordset::openQuery(const std::shared_ptr<Connection>& connection, const std::string& source,
                          const std::vector<Variant>& params, int options, bool notify) {
    if (open_) raise(adErrObjectOpen, "Operation is not allowed when the object is open.");
    connection_ = connection;
    source_ = source;
    options_ = options;
    params_ = params;
    if (detail::isShapeCommand(source)) {
        openShape(params, notify);
        return;
    }
    detail::Database& db = connection_->database();
    try {
        std::string sql = sqlOf(source, options);
        auto plan = db.plan(sql);
        if (!plan->rows) {
            long n = db.runAction(*plan, source, params_);
            if (notify) connection_->fireExecuteComplete(n, nullptr, nullptr, this);
            return;  // an action statement: the recordset stays closed
        }
        load(plan);
    } catch (const vb::Err& e) {
        if (notify) connection_->fireExecuteComplete(0, &e, nullptr, this);
        throw;
    }
    if (notify) connection_->fireExecuteComplete(-1, nullptr, nullptr, this);
    fireMove(adRsnMove);
}

void Recordset::load(const std::shared_ptr<const detail::Plan>& plan) {
    detail::Database& db = connection_->database();
    auto store = std::make_shared<RowStore>();
    store->columns = plan->columns;
    store->fieldCount = plan->fieldCount;
    store->tables = plan->tables;
    const size_t n = store->columns.size();
    // Taken before the rows are read: a change between the two is seen as one after the read.
    if (sqlite3_get_autocommit(db.handle()) != 0) store->readAt = db.state();
    {
        const detail::RowReader reader(store->columns);
        detail::Stmt stmt = db.prepare(plan->statements[0], source_);
        stmt.bindAll(params_);
        while (stmt.step()) reader.read(stmt.get(), store->addRow());
    }
    // Expression columns SQLite leaves untyped take the type of their first value.
    for (size_t i = 0; i < n; ++i) {
        ColumnInfo& c = store->columns[i];
        if (c.typeKnown) continue;
        c.spec.type = adVarWChar;
        c.spec.size = 255;
        for (const Row& row : store->rows) {
            if (row.isNull(i)) continue;
            switch (row.kind(i)) {
                case vb::VarType::Long:
                case vb::VarType::Integer:
                    c.spec = detail::typeFromDecl("LONG");
                    break;
                case vb::VarType::Double:
                    c.spec = detail::typeFromDecl("DOUBLE");
                    break;
                default:
                    break;
            }
            break;
        }
        c.attributes = detail::fieldAttributes(c);
    }
    store->indexNames();
    resetState();
    store_ = std::move(store);
    plan_ = plan;
    open_ = true;
    if (!sort_.empty()) {  // the field indexes of the sort keys, in the new rows
        SilenceEvents quiet(*this);
        setSort(sort_);
    }
    rebuildView();
    pos_ = 0;
    checkState();
}

void Recordset::openShape(const std::vector<Variant>& params, bool notify) {
    std::shared_ptr<RowStore> store;
    try {
        if (!params.empty())
            raise(adErrInvalidArgument, "A SHAPE command takes no parameter values.");
        store = detail::runShape(connection_, source_);
    } catch (const vb::Err& e) {
        if (notify) connection_->fireExecuteComplete(0, &e, nullptr, this);
        throw;
    }
    resetState();
    store_ = std::move(store);
    plan_.reset();
    shaped_ = true;
    cursorType_ = adOpenStatic;
    lockType_ = adLockReadOnly;
    open_ = true;
    if (!sort_.empty()) {
        SilenceEvents quiet(*this);
        setSort(sort_);
    }
    rebuildView();
    pos_ = 0;
    checkState();
    if (notify) connection_->fireExecuteComplete(-1, nullptr, nullptr, this);
    fireMove(adRsnMove);
}

// A new recordset over one chapter's rows, sharing their store: each read of a chapter field
// starts on the chapter's first row, whatever an earlier reader did with its own.
Variant Recordset::chapterRecordset(const detail::Chapter& chapter) const {
    auto rs = std::make_shared<Recordset>();
    rs->store_ = chapter.store;
    rs->chapterRows_ = chapter.rows;
    rs->shaped_ = true;
    rs->connection_ = connection_;
    rs->source_ = chapter.source;
    rs->cursorLocation_ = cursorLocation_;
    rs->cursorType_ = adOpenStatic;
    rs->lockType_ = adLockReadOnly;
    rs->filter_ = Variant::Long(adFilterNone);
    rs->open_ = true;
    rs->rebuildView();
    rs->pos_ = 0;
    rs->checkState();
    return Variant(vb::ObjectPtr(std::move(rs)));
}

void Recordset::openFabricated() {
    if (appended_.empty())
        raise(adErrInvalidConnection,
              "The recordset has neither fields nor a connection: nothing to open.");
    auto store = std::make_shared<RowStore>();
    store->columns = appended_;
    store->fieldCount = appended_.size();
    store->indexNames();
    resetState();
    store_ = std::move(store);
    plan_.reset();
    open_ = true;
    rebuildView();
    pos_ = 0;
    checkState();
    fireMove(adRsnMove);
}

void Recordset::resetState() {
    view_.clear();
    viewGeneration_ = 0;
    pos_ = 0;
    currentDeleted_ = false;
    adding_.reset();
    editBackup_.reset();
    editMode_ = adEditNone;
    criteria_.reset();
    filter_ = Variant::Long(adFilterNone);
}

void Recordset::Close() {
    requireOpen();
    resetState();
    store_.reset();
    chapterRows_.reset();
    shaped_ = false;
    sortKeys_.clear();
    sort_.clear();
    view_.clear();
    open_ = false;
    checkState();
}

void Recordset::acceptAll() {
    requireOpen();
    for (Row& row : store_->rows) {
        row.state = RowState::Unmodified;
        row.dropOriginal();
        row.checkState();
    }
}

void Recordset::checkState() const {
#ifndef NDEBUG
    if (!open_) {
        assert(!store_ && !adding_ && !editBackup_ && view_.empty());
        assert(editMode_ == adEditNone && !currentDeleted_);
        return;
    }
    assert(store_);
    assert((editMode_ == adEditAdd) == static_cast<bool>(adding_));
    assert((editMode_ == adEditInProgress) == static_cast<bool>(editBackup_));
    assert(editMode_ == adEditNone || !currentDeleted_);
    assert(!adding_ || (adding_->state == RowState::Added && !adding_->removed));
    if (viewGeneration_ == store_->generation) {
        assert(pos_ >= -1 && pos_ <= static_cast<long>(view_.size()));
        assert(!currentDeleted_ || pos_ >= 0);
        assert(editMode_ != adEditInProgress ||
               (pos_ >= 0 && pos_ < static_cast<long>(view_.size())));
    }
#endif
}

void Recordset::notOpen() {
    raise(adErrObjectClosed, "Operation is not allowed when the object is closed.");
}

// ---- fields

[[noreturn, gnu::cold]] static void noSuchName(std::string_view name) {
    raise(adErrItemNotFound,
          "Item cannot be found in the collection corresponding to the requested name or "
          "ordinal: " +
              std::string(name));
}

int Recordset::fieldIndex(std::string_view name) const {
    int i = -1;
    if (store_) {
        i = store_->find(name);
    } else {
        for (size_t k = 0; k < appended_.size() && i < 0; ++k)
            if (detail::iequals(appended_[k].name, name)) i = static_cast<int>(k);
    }
    if (i < 0) noSuchName(name);
    return i;
}

// Beside fieldIndex, so that a look-up by name is one call.
[[gnu::flatten]] Field Fields::Item(std::string_view name) const {
    return Field(rs_, rs_->fieldIndex(name));
}

void Recordset::noSuchField(int index) {
    raise(adErrItemNotFound,
          "Item cannot be found in the collection corresponding to the requested name or "
          "ordinal: " +
              std::to_string(index));
}

inline const ColumnInfo& Recordset::columnAt(int index) const {
    if (store_) {
        if (index < 0 || static_cast<size_t>(index) >= store_->fieldCount) noSuchField(index);
        return store_->columns[static_cast<size_t>(index)];
    }
    if (index < 0 || static_cast<size_t>(index) >= appended_.size()) noSuchField(index);
    return appended_[static_cast<size_t>(index)];
}

const ColumnInfo& Recordset::column(int index) const {
    return columnAt(index);
}

inline Row& Recordset::fieldRow() const {
    if (editMode_ == adEditAdd) return *adding_;
    if (currentDeleted_ || (viewGeneration_ != store_->generation)) return requireCurrent();
    if (pos_ < 0 || pos_ >= static_cast<long>(view_.size())) noCurrentRecord();
    return *view_[static_cast<size_t>(pos_)];
}

long Recordset::fieldCount() const {
    return static_cast<long>(store_ ? store_->fieldCount : appended_.size());
}

void Recordset::appendField(const std::string& name, int type, long definedSize, long attributes) {
    if (open_) raise(adErrObjectOpen, "Operation is not allowed when the object is open.");
    for (const ColumnInfo& c : appended_)
        if (detail::iequals(c.name, name))
            raise(adErrObjectInCollection,
                  "The field '" + name + "' is already in the collection.");
    ColumnInfo c;
    c.name = name;
    c.spec.type = type;
    c.spec.size = detail::isTextType(type) ? definedSize : 0;
    if (type == adNumeric || type == adDecimal) c.spec.scale = -1;  // no rounding in memory
    c.checkWidth = detail::isTextType(type) && definedSize > 0;
    c.nullable = true;
    c.attributes = attributes | adFldUpdatable;
    if (type == adChapter) c.attributes |= adFldIsChapter;
    appended_.push_back(std::move(c));
}

Variant Recordset::Value(std::string_view field) const {
    return fieldValue(fieldIndex(field));
}

void Recordset::setValue(std::string_view field, const Variant& v) {
    setFieldValue(fieldIndex(field), v);
}

Variant Recordset::fieldValue(int index) const {
    requireOpen();
    const ColumnInfo& c = columnAt(index);
    const Row& r = fieldRow();
    const auto i = static_cast<size_t>(index);
    if (r.isNull(i)) return Variant::Null();  // a value never set reads as Null too
    if (c.spec.type == adChapter) {
        Variant v = r.get(i);
        if (v.isObject())
            if (auto chapter = std::dynamic_pointer_cast<const detail::Chapter>(v.asObject()))
                return chapterRecordset(*chapter);
        return v;
    }
    return r.get(i);  // made where the caller wants it: no copy
}

// Beside fieldValue, so that the checks both make are inlined into both.
void Recordset::setFieldValue(int index, const Variant& v) {
    requireEditable();
    const ColumnInfo& c = columnAt(index);
    Row* row = &fieldRow();
    // A value of the field's own kind is stored as it is, without a converted copy.
    const bool asIs = detail::takenAsIs(c.spec, v.type());
    Variant converted;
    if (!asIs) converted = detail::coerceValue(c.spec, c.checkWidth, c.name, v);
    fireWillChange(index);
    if (editMode_ == adEditNone) {
        beginBackup(*row);
        editMode_ = adEditInProgress;
        touched_.clear();
        if (++editStamp_ == 0) {  // wrapped round: no mark may look like this edit's
            std::fill(touchedIn_.begin(), touchedIn_.end(), 0);
            editStamp_ = 1;
        }
    }
    const auto i = static_cast<size_t>(index);
    row->set(i, asIs ? v : converted);
    if (editMode_ == adEditInProgress) {
        if (touchedIn_.size() <= i) touchedIn_.resize(store_->fieldCount, 0);
        if (touchedIn_[i] != editStamp_) {
            touchedIn_[i] = editStamp_;
            touched_.push_back(i);
        }
    }
    checkState();
}

void Recordset::appendFieldTexts(std::span<const int> fields, std::string& out) const {
    requireOpen();
    const Row& r = editMode_ == adEditAdd ? *adding_ : requireCurrent();
    // One pass without branches finds whether any index is out of range (a negative one reads
    // as a large unsigned number); only then the indexes are looked at one by one. Four running
    // maxima, so that each step does not wait on the one before.
    unsigned largest[4] = {};
    size_t k = 0;
    for (; k + 4 <= fields.size(); k += 4)
        for (size_t j = 0; j < 4; ++j)
            largest[j] = std::max(largest[j], static_cast<unsigned>(fields[k + j]));
    for (; k < fields.size(); ++k)
        largest[0] = std::max(largest[0], static_cast<unsigned>(fields[k]));
    const unsigned most =
        std::max(std::max(largest[0], largest[1]), std::max(largest[2], largest[3]));
    if (!fields.empty() && most >= store_->fieldCount)
        for (int index : fields)
            if (index < 0 || index >= static_cast<long>(store_->fieldCount))
                column(index);  // raises
    // A walk over many rows reads each row's cells from memory: the next row's are on their
    // way while this one's texts are written.
    if (editMode_ != adEditAdd && pos_ + 1 < static_cast<long>(view_.size()))
        view_[static_cast<size_t>(pos_ + 1)]->prefetch();
    r.appendTexts(fields, out);
}

Variant Recordset::originalValue(int index) const {
    requireOpen();
    column(index);
    if (editMode_ == adEditAdd) return Variant::Null();
    const Row& r = requireCurrent();
    if (r.state == RowState::Added) return Variant::Null();
    const size_t i = static_cast<size_t>(index);
    Variant v;
    if (r.original()) {
        const auto [held, j] = r.originalAt(i);
        v = held->get(j);
    } else {
        v = editBackup_ ? editBackup_->row.get(i) : r.get(i);
    }
    return v.isEmpty() ? Variant::Null() : v;
}

// ---- view and position

bool Recordset::visible(const Row& row, long group) const {
    if (row.removed || row.state == RowState::Deleted) return false;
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

void Recordset::rebuildView() const {
    view_.clear();
    if (!store_) return;
    // The filter group, read once for all rows.
    const long group = !criteria_ && filter_.isNumeric() ? vb::CLng(filter_) : adFilterNone;
    if (chapterRows_) {
        for (Row* row : *chapterRows_)
            if (visible(*row, group)) view_.push_back(row);
    } else {
        for (Row& row : store_->rows)
            if (visible(row, group)) view_.push_back(&row);
    }
    if (!sortKeys_.empty()) sortView();
    viewGeneration_ = store_->generation;
}

namespace {

// One sort key over the rows of a view, read out once: numbers as doubles, texts folded to lower
// case (the order of a comparison without regard to case), anything else compared as Variants.
struct SortColumn {
    enum Kind { Number, Text, Mixed } kind = Number;
    bool descending = false;
    int field = 0;
    std::vector<double> number;
    std::vector<std::string> text;
    std::vector<char> null;
};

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

void Recordset::sortView() const {
    const size_t n = view_.size();
    std::vector<SortColumn> keys;
    for (const auto& [field, descending] : sortKeys_) {
        SortColumn k;
        k.field = field;
        k.descending = descending;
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
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        for (const SortColumn& k : keys) {
            int c = 0;
            if (k.null[a] || k.null[b]) {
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
    for (size_t i = 0; i < n; ++i) sorted[i] = view_[order[i]];
    view_ = std::move(sorted);
}

void Recordset::syncView() const {
    if (!store_ || viewGeneration_ == store_->generation) return;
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

long Recordset::positionOf(const Row* row) const {
    auto it = std::find(view_.begin(), view_.end(), row);
    return it == view_.end() ? -1 : static_cast<long>(it - view_.begin());
}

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

void Recordset::setPosition(long pos, int reason) {
    long size = static_cast<long>(view_.size());
    pos_ = std::max<long>(-1, std::min(pos, size));
    currentDeleted_ = false;
    checkState();
    fireMove(reason);
}

void Recordset::MoveFirst() {
    requireOpen();
    commitEdit();
    syncView();
    setPosition(0, adRsnMoveFirst);
}

void Recordset::MoveLast() {
    requireOpen();
    commitEdit();
    syncView();
    setPosition(view_.empty() ? 0 : static_cast<long>(view_.size()) - 1, adRsnMoveLast);
}

void Recordset::MoveNext() {
    requireOpen();
    commitEdit();
    syncView();
    // After a Delete the current place is the gap the row left: the next row is the one at pos_,
    // or EOF when the last row went.
    if (!currentDeleted_ && pos_ >= static_cast<long>(view_.size())) noCurrentRecord();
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
    if (!currentDeleted_ && (pos_ < 0 || view_.empty())) noCurrentRecord();
    setPosition(pos_ - 1, adRsnMovePrevious);
}

long Recordset::startIndex(const Variant& start) const {
    if (start.isEmpty()) return pos_;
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
        if (rows == 0) {
            if (!currentDeleted_) fireMove(adRsnMove);
            return;
        }
        if (!currentDeleted_ && rows > 0 && pos_ >= size) noCurrentRecord();
        if (!currentDeleted_ && rows < 0 && (pos_ < 0 || size == 0)) noCurrentRecord();
        long base = currentDeleted_ && rows > 0 ? pos_ - 1 : pos_;
        setPosition(base + rows, adRsnMove);
        return;
    }
    setPosition(startIndex(start) + rows, adRsnMove);
}

long Recordset::AbsolutePosition() const {
    requireOpen();
    syncView();
    long size = static_cast<long>(view_.size());
    if (editMode_ == adEditAdd || size == 0) return adPosUnknown;
    if (currentDeleted_) return std::min(pos_ + 1, size);
    if (pos_ < 0) return adPosBOF;
    if (pos_ >= size) return adPosEOF;
    return pos_ + 1;
}

void Recordset::setAbsolutePosition(long position) {
    requireOpen();
    commitEdit();
    syncView();
    if (position < 1 || position > static_cast<long>(view_.size()))
        raise(adErrInvalidArgument,
              "AbsolutePosition " + std::to_string(position) + " is outside the recordset's rows.");
    setPosition(position - 1, adRsnMove);
}

long Recordset::RecordCount() const {
    requireOpen();
    syncView();
    return static_cast<long>(view_.size());
}

Variant Recordset::Bookmark() const {
    requireOpen();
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
    std::unique_ptr<detail::Criteria> criteria;
    Variant value = Variant::Long(adFilterNone);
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
    rebuildView();
    setPosition(0, adRsnMove);
}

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
        if (b == std::string::npos) continue;
        size_t e = part.find_last_not_of(" \t");
        part = part.substr(b, e - b + 1);
        bool descending = false;
        size_t blank = part.find_last_of(" \t");
        if (blank != std::string::npos) {
            std::string dir = part.substr(blank + 1);
            if (detail::iequals(dir, "desc") || detail::iequals(dir, "asc")) {
                descending = detail::iequals(dir, "desc");
                part = part.substr(0, part.find_last_not_of(" \t", blank) + 1);
            }
        }
        if (part.size() > 2 && part.front() == '[' && part.back() == ']')
            part = part.substr(1, part.size() - 2);
        keys.emplace_back(fieldIndex(part), descending);
    }
    sortKeys_ = std::move(keys);
    sort_ = sort;
    rebuildView();
    setPosition(0, adRsnMove);
}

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
        if (currentDeleted_ && step < 0) from = pos_ - 1;
        if (from < 0 && step > 0) from = 0;
        if (from >= size && step < 0) from = size - 1;
        if ((from < 0 || from >= size) && size > 0) noCurrentRecord();
    } else {
        from = startIndex(start);
    }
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

// ---- Requery and Clone

void Recordset::Requery(int) {
    requireOpen();
    if (shaped_)
        raise(adErrFeatureNotAvailable,
              "A shaped recordset cannot be requeried: open its SHAPE command again.");
    if (!plan_) raise(adErrFeatureNotAvailable, "A recordset made in memory cannot be requeried.");
    if (!connection_)
        raise(adErrInvalidConnection, "The recordset has no active connection to requery on.");
    Variant filter = filter_;
    detail::Database& db = connection_->database();
    auto plan = db.plan(sqlOf(source_, options_));
    if (!plan->rows) raise(adErrIllegalOperation, "The source no longer returns rows.");
    load(plan);
    if (!(filter.isNumeric() && vb::CLng(filter) == adFilterNone)) {
        SilenceEvents quiet(*this);
        setFilter(filter);
    }
    pos_ = 0;
    fireMove(adRsnRequery);
}

std::shared_ptr<Recordset> Recordset::Clone(int lockType) {
    requireOpen();
    auto c = std::make_shared<Recordset>();
    c->store_ = store_;
    c->chapterRows_ = chapterRows_;
    c->shaped_ = shaped_;
    c->plan_ = plan_;
    c->connection_ = connection_;
    c->params_ = params_;
    c->source_ = source_;
    c->options_ = options_;
    c->appended_ = appended_;
    c->cursorLocation_ = cursorLocation_;
    c->cursorType_ = cursorType_;
    c->lockType_ = (lockType == adLockUnspecified || shaped_) ? lockType_ : lockType;
    c->marshalOptions_ = marshalOptions_;
    c->pageSize_ = pageSize_;
    c->filter_ = Variant::Long(adFilterNone);
    c->open_ = true;
    c->rebuildView();
    c->pos_ = 0;
    c->checkState();
    return c;
}

}  // namespace ado
