// Recordset: opening, fields (their reads and writes), Requery and Clone. The view, the position,
// Filter, Sort, Find and the notifications are in RecordsetView.cpp; editing rows (Update, AddNew,
// Delete, the edit's copy) and writing back in RecordsetEdit.cpp.

#include "ado/Recordset.h"
#include "ado/RecordsetErrors.h"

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
using detail::noCurrentRecord;
using detail::raise;
using vb::Variant;

namespace detail {
long fieldAttributes(const ColumnInfo& c);
}

namespace {

// A source that is one table name ("ATT_SD", "[Error Log]").
bool singleName(const std::string& s, std::string& name) {
    // Blanks at both ends and a trailing semicolon are dropped first, so " [Error Log]; " gives
    // Error Log. A text of nothing but blanks is no name.
    size_t b = s.find_first_not_of(" \t\r\n");
    size_t e = s.find_last_not_of(" \t\r\n;");
    if (b == std::string::npos) return false;
    std::string t = s.substr(b, e - b + 1);
    if (t.size() > 2 && t.front() == '[' && t.back() == ']') {
        name = t.substr(1, t.size() - 2);
        // A bracket inside means more than one bracketed name: "[a], [b]" starts and ends with
        // brackets too, and is refused here. The name is written even then, so a caller must go by
        // the result.
        return name.find(']') == std::string::npos;
    }
    // Without brackets only letters, digits, underscore and dollar pass. One space or comma makes
    // the source a statement, and "[]" falls through to here and fails on its bracket.
    for (char c : t)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$')) return false;
    name = t;
    return true;
}

}  // namespace

Recordset::Recordset() : fields_(this) {}
Recordset::~Recordset() = default;

// The cursor type, lock type and source are fixed while the recordset is open; they are read when
// it opens.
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
    // The new connection takes the old one's place only after its Open returns, so a failed Open
    // leaves the recordset with the connection it had.
    connection_ = std::move(c);
}

// ---- open and close

void Recordset::Open(const std::string& source, std::shared_ptr<Connection> connection,
                     int cursorType, int lockType, int options) {
    if (open_) raise(adErrObjectOpen, "Operation is not allowed when the object is open.");
    // What the caller leaves out (a null connection, an unspecified type, an empty source) keeps
    // the value set before. Open without arguments depends on this: it passes nothing and runs on
    // the properties alone.
    if (connection) connection_ = std::move(connection);
    if (cursorType != adOpenUnspecified) cursorType_ = cursorType;
    if (lockType != adLockUnspecified) lockType_ = lockType;
    if (!source.empty()) source_ = source;
    params_.clear();
    // With neither source nor connection the recordset is one made in memory from the fields given
    // to appendField. A source without a connection is an error instead.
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
    // The command's type goes in as the options, so a command that names a table becomes a SELECT
    // in sqlOf just as a source opened with adCmdTable does.
    openQuery(connection_, command->CommandText(), command->parameterValues(),
              command->CommandType(), true);
}

void Recordset::Open() {
    Open(std::string(), std::shared_ptr<Connection>());
}

// Turns a source into the SQL to run. Options that say table always give SELECT * FROM the quoted
// name. With unspecified or unknown options a lone name does so only where the database has such a
// table; other sources come back unchanged.
std::string Recordset::sqlOf(const std::string& source, int options) const {
    std::string name;
    // ADO's adOptionUnspecified is -1, which has every bit set, so it must be ruled out before the
    // mask or it would pass as a table.
    bool table = options != adOptionUnspecified && (options & (adCmdTable | adCmdTableDirect));
    if (table) {
        // A name singleName refuses, such as one with a space and no brackets, is taken whole and
        // left to quoteName. The assignment also replaces whatever singleName wrote before it
        // refused.
        if (!singleName(source, name)) name = source;
        return "SELECT * FROM " + detail::quoteName(name);
    }
    if ((options == adOptionUnspecified || options == adCmdUnknown) && singleName(source, name) &&
        !detail::iequals(name, "select") && connection_ && connection_->State() == adStateOpen) {
        const detail::TableInfo* info = connection_->database().table(name);
        // The name is the one the database's table information gives, not the caller's spelling.
        // Where no table is found the source runs as it stands.
        if (info) return "SELECT * FROM " + detail::quoteName(info->name);
    }
    return source;
}

// The shared path of the Opens that run a source. It keeps source, options and parameters because
// Requery builds its statement from them again. A SHAPE command goes to openShape; an action
// statement runs and leaves the recordset closed; a query is read whole by load.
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
        // A failure is told to the connection's listeners and still reaches the caller, so both
        // hear of it.
        if (notify) connection_->fireExecuteComplete(0, &e, nullptr, this);
        throw;
    }
    if (notify) connection_->fireExecuteComplete(-1, nullptr, nullptr, this);
    // The move is announced last, when the rows are in place, and outside the try block: an error
    // raised by its handler is not reported as a failed execution.
    fireMove(adRsnMove);
}

namespace detail {

// Needs the rows already read, since the values decide the type. A column that holds Null, then 3,
// becomes LONG; one with only Nulls, or no rows at all, stays text of 255.
void typeUntypedColumns(RowStore& store) {
    // Expression columns SQLite leaves untyped take the type of their first value.
    for (size_t i = 0; i < store.columns.size(); ++i) {
        ColumnInfo& c = store.columns[i];
        if (c.typeKnown) continue;
        c.spec.type = adVarWChar;
        c.spec.size = 255;
        for (const Row& row : store.rows) {
            if (row.isNull(i)) continue;
            switch (row.kind(i)) {
                case vb::VarType::Long:
                case vb::VarType::Integer:
                    c.spec = typeFromDecl("LONG");
                    break;
                case vb::VarType::Double:
                    c.spec = typeFromDecl("DOUBLE");
                    break;
                default:
                    break;
            }
            // This leaves the loop over the rows at the first value that is not Null, whatever its
            // kind; the break inside the switch leaves only the switch.
            break;
        }
        // Computed again because the type has just changed; it must follow the choice of type
        // above.
        c.attributes = fieldAttributes(c);
    }
}

}  // namespace detail

// Reads all rows of the plan into a new store, and only then replaces the recordset's state. An
// error while preparing, binding or reading therefore leaves the recordset as it was, which
// matters to Requery, called on one that is open and in use.
void Recordset::load(const std::shared_ptr<const detail::Plan>& plan) {
    detail::Database& db = connection_->database();
    auto store = std::make_shared<RowStore>();
    store->columns = plan->columns;
    store->fieldCount = plan->fieldCount;
    store->tables = plan->tables;
    // Taken before the rows are read: a change between the two is seen as one after the read.
    if (sqlite3_get_autocommit(db.handle()) != 0) store->readAt = db.state();
    {
        const detail::RowReader reader(store->columns);
        detail::Stmt stmt = db.prepare(plan->statements[0], source_);
        // The parameters are the ones openQuery kept, so Requery runs with the same values as the
        // first open.
        stmt.bindAll(params_);
        while (stmt.step()) reader.read(stmt.get(), store->addRow());
    }
    detail::typeUntypedColumns(*store);
    store->indexNames();
    // Drops the old view, edit and filter before the store they belong to is replaced. The sort is
    // not dropped, which is why it can be applied again below.
    resetState();
    store_ = std::move(store);
    plan_ = plan;
    open_ = true;
    if (!sort_.empty()) {  // the field indexes of the sort keys, in the new rows
        SilenceEvents quiet(*this);
        setSort(sort_);
    }
    rebuildView();
    // Position 0 is the first row. With no rows it equals the size of the view, which is the
    // position after the last row, so a field read then raises the error for no current record.
    pos_ = 0;
    checkState();
}

void Recordset::openShape(const std::vector<Variant>& params, bool notify) {
    std::shared_ptr<RowStore> store;
    try {
        // Checked inside the try block, so that listeners are told of this refusal as of an error
        // from the SHAPE itself.
        if (!params.empty())
            raise(adErrInvalidArgument, "A SHAPE command takes no parameter values.");
        store = detail::runShape(connection_, source_);
    } catch (const vb::Err& e) {
        if (notify) connection_->fireExecuteComplete(0, &e, nullptr, this);
        throw;
    }
    resetState();
    store_ = std::move(store);
    // No plan goes with shaped rows, and Requery refuses them by the shaped_ flag before it would
    // look for one.
    plan_.reset();
    shaped_ = true;
    // Whatever cursor and lock the caller asked for, shaped rows are static and read-only.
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

// Wraps a store that is already filled, as the Reader does for each row or group. It runs nothing
// and announces nothing, and the result is read-only and cannot be requeried.
std::shared_ptr<Recordset> Recordset::overRows(std::shared_ptr<RowStore> store,
                                               std::shared_ptr<Connection> connection,
                                               std::string source) {
    auto rs = std::make_shared<Recordset>();
    rs->store_ = std::move(store);
    rs->shaped_ = true;
    rs->connection_ = std::move(connection);
    rs->source_ = std::move(source);
    rs->cursorType_ = adOpenStatic;
    rs->lockType_ = adLockReadOnly;
    rs->open_ = true;
    rs->rebuildView();
    rs->pos_ = 0;
    rs->checkState();
    return rs;
}

// A new recordset over one chapter's rows, sharing their store: each read of a chapter field
// starts on the chapter's first row, whatever an earlier reader did with its own.
Variant Recordset::chapterRecordset(const detail::Chapter& chapter) const {
    auto rs = std::make_shared<Recordset>();
    rs->store_ = chapter.store;
    // A group's rows are a list kept beside the store that owns them (Reader.cpp fills it with
    // pointers into the store), so the recordset must hold both for as long as it lives.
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

// Opens with the appended fields as columns and no rows. Having no plan, it cannot be requeried.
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

// Puts view, position, edit and filter back to their start. Store, sort and the open flag are left
// to the caller: load and openShape put a new store in and apply the sort again, while Close
// clears them itself.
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
    // Only this recordset's share of the rows goes; a clone or a chapter over the same store keeps
    // them. Source, connection and appended fields stay, so the recordset can be opened again
    // without arguments.
    store_.reset();
    chapterRows_.reset();
    shaped_ = false;
    sortKeys_.clear();
    sort_.clear();
    view_.clear();
    open_ = false;
    checkState();
}

// Takes the rows as they now stand for the unchanged ones, writing nothing to the database. With
// the originals dropped, originalValue gives the present values from then on. The rows belong to
// the store, so recordsets that share it see this too.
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
    // A closed recordset holds no store, no rows in view and no edit. Each change of state ends
    // with this check, which debug builds alone carry out.
    if (!open_) {
        assert(!store_ && !adding_ && !editBackup_ && view_.empty());
        assert(editMode_ == adEditNone && !currentDeleted_);
        return;
    }
    assert(store_);
    // The edit mode and the copies it needs go together: a new row exists exactly while adding, a
    // backup exactly while a row is being edited.
    assert((editMode_ == adEditAdd) == static_cast<bool>(adding_));
    assert((editMode_ == adEditInProgress) == static_cast<bool>(editBackup_));
    assert(editMode_ == adEditNone || !currentDeleted_);
    assert(!adding_ || (adding_->state == RowState::Added && !adding_->removed));
    // The position is checked only while the view matches the store's generation, since another
    // recordset on the same store may have changed it. With 3 rows in view, -1 (before the first)
    // to 3 (after the last) are valid, but an edit in progress needs 0 to 2.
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

// An open recordset looks in its store, a closed one through the appended fields without regard to
// case. An unknown name raises and never comes back as -1, so callers use the index unchecked.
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
        // The bound is fieldCount, not the number of columns: a store keeps the two apart, and a
        // column past fieldCount is not reachable as a field.
        if (index < 0 || static_cast<size_t>(index) >= store_->fieldCount) noSuchField(index);
        return store_->columns[static_cast<size_t>(index)];
    }
    if (index < 0 || static_cast<size_t>(index) >= appended_.size()) noSuchField(index);
    return appended_[static_cast<size_t>(index)];
}

const ColumnInfo& Recordset::column(int index) const {
    return columnAt(index);
}

// The row that field reads and writes go to. A row being added is held apart from the view, so it
// comes first. A deleted current row or an outdated view goes through requireCurrent; the usual
// case costs one bounds check.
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
    // Only text keeps a defined size, and only a size above 0 is enforced: text of 50 has its
    // width checked, text of 0 does not, and a number's size is stored as 0.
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

// The index is checked before the row, so an unknown field is reported as such even where there is
// no current record.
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
        // An object that is no chapter is handed back as it is.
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
    // Converted before anything is announced or changed: a value the field cannot take raises
    // here, with no edit begun and the row untouched.
    if (!asIs) converted = detail::coerceValue(c.spec, c.checkWidth, c.name, v);
    fireWillChange(index);
    if (editMode_ == adEditNone) {
        // The backup must be taken before the first write, as it holds the values originalValue
        // returns during the edit. Later writes in the same edit find the mode set and keep that
        // first backup.
        beginBackup(*row);
        editMode_ = adEditInProgress;
        touched_.clear();
        // A new stamp makes all marks of earlier edits void at once, without clearing the array.
        if (++editStamp_ == 0) {  // wrapped round: no mark may look like this edit's
            std::fill(touchedIn_.begin(), touchedIn_.end(), 0);
            editStamp_ = 1;
        }
    }
    const auto i = static_cast<size_t>(index);
    row->set(i, asIs ? v : converted);
    // Lists each changed field once, in the order first written: setting fields 2, 5 and 2 again
    // leaves 2, 5 in touched_. A row being added keeps no such list.
    if (editMode_ == adEditInProgress) {
        // New marks start at 0, which no edit has as its stamp, so they count as not touched.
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
    // Six indexes make one round of four here, and the loop after it takes the last two.
    for (; k + 4 <= fields.size(); k += 4)
        for (size_t j = 0; j < 4; ++j)
            largest[j] = std::max(largest[j], static_cast<unsigned>(fields[k + j]));
    for (; k < fields.size(); ++k)
        largest[0] = std::max(largest[0], static_cast<unsigned>(fields[k]));
    const unsigned most =
        std::max(std::max(largest[0], largest[1]), std::max(largest[2], largest[3]));
    // An index of -1 reads as 4294967295 and so fails this test too. The error comes before any
    // text is appended, so out is not left half written.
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
    // Called only for its check of the index.
    column(index);
    // A row not yet in the database has no original values, whether it is still being added or
    // already in the store as Added.
    if (editMode_ == adEditAdd) return Variant::Null();
    const Row& r = requireCurrent();
    if (r.state == RowState::Added) return Variant::Null();
    const size_t i = static_cast<size_t>(index);
    Variant v;
    // The row's own original comes first, as it is older than the backup, which holds only what
    // the row had when the present edit began. With neither, the row is unchanged and its own
    // value is the original.
    if (r.original()) {
        const auto [held, j] = r.originalAt(i);
        v = held->get(j);
    } else {
        v = editBackup_ ? editBackup_->row.get(i) : r.get(i);
    }
    return v.isEmpty() ? Variant::Null() : v;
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
    // Copied before load, whose resetState drops the filter. The sort needs no copy, because load
    // applies it again itself.
    Variant filter = filter_;
    detail::Database& db = connection_->database();
    auto plan = db.plan(sqlOf(source_, options_));
    // Raised before load, so the rows already held stay.
    if (!plan->rows) raise(adErrIllegalOperation, "The source no longer returns rows.");
    load(plan);
    // A filter may be a text of criteria, so it is tested for being a number before it is
    // converted and compared. It is set again in silence: listeners hear of one move, the
    // requery's.
    if (!(filter.isNumeric() && vb::CLng(filter) == adFilterNone)) {
        SilenceEvents quiet(*this);
        setFilter(filter);
    }
    pos_ = 0;
    fireMove(adRsnRequery);
}

// The clone shares the store, so both see the same rows, but it has its own view and position and
// takes over no filter, sort or edit. With the plan and parameters copied it can be requeried
// alone; load then gives it a store of its own and the sharing ends.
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
    // Shaped rows stay read-only whatever lock type is asked for.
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
