// Recordset: editing rows in memory and writing the changes back.

#include <algorithm>
#include <map>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/RecordsetErrors.h"
#include "ado/detail/Database.h"
#include "ado/detail/FieldType.h"
#include "ado/detail/Names.h"
#include "ado/detail/RowStore.h"
#include "ado/detail/SqlFunctions.h"

namespace ado {

using detail::BaseTable;
using detail::ColumnInfo;
using detail::Row;
using detail::RowState;
using detail::RowStore;
using detail::noCurrentRecord;
using detail::raise;
using vb::Variant;

namespace {

struct Fill {
    Row* row;
    size_t column;
    Variant value;
};

// The statements of one write-back. Each is worked out once per table and shape (the columns an
// insert gives, the columns an update changes) and reused for every row of that shape with the
// row's values bound: no statement text is built per row. An update finds its row by the key's
// original values (or the rowid) and checks that each changed column still holds the value the
// row was read with, all in one call of rw_unchanged on the row's originals (unless nothing can
// have changed the rows since they were read: see writeBack).
class Writer {
  public:
    // `checkValues`: whether an update checks the changed columns' values (see writeBack).
    Writer(detail::Database& db, const RowStore& store, bool checkValues)
        : db_(db),
          store_(store),
          checkValues_(checkValues),
          group_(store.fieldCount),
          table_(store.fieldCount),
          taken_(store.fieldCount, 0) {
        for (size_t i = 0; i < store.fieldCount; ++i) {
            const ColumnInfo& c = store.columns[i];
            group_[i] = static_cast<int>(i);
            table_[i] = c.table;
            if (c.table < 0) continue;
            for (size_t j = 0; j < i; ++j) {  // a column shown twice is written once
                const ColumnInfo& o = store.columns[j];
                if (o.table == c.table && detail::iequals(o.baseColumn, c.baseColumn)) {
                    group_[i] = static_cast<int>(j);
                    break;
                }
            }
        }
    }

    void insert(Row& row, std::vector<Fill>& fills) {
        if (store_.tables.empty())
            raise(adErrFeatureNotAvailable,
                  "The recordset has no base table to add its new rows to.");
        for (size_t t = 0; t < store_.tables.size(); ++t) {
            shape_.assign({kInsert, static_cast<int>(t)});
            for (size_t i = 0; i < store_.fieldCount; ++i)
                if (store_.columns[i].table == static_cast<int>(t) &&
                    group_[i] == static_cast<int>(i) && row.kind(i) != vb::VarType::Empty)
                    shape_.push_back(static_cast<int>(i));
            Prepared& p = prepared(t);
            sqlite3_stmt* s = p.stmt.get();
            for (size_t k = 0; k < p.fields.size(); ++k)
                detail::bindCell(s, static_cast<int>(k + 1), row, static_cast<size_t>(p.fields[k]));
            run(p, false, "inserting");
            sqlite3_int64 rowid = sqlite3_last_insert_rowid(db_.handle());
            Variant id = rowid >= INT32_MIN && rowid <= INT32_MAX
                             ? Variant::Long(static_cast<int32_t>(rowid))
                             : Variant(static_cast<double>(rowid));
            const BaseTable& bt = store_.tables[t];
            if (bt.rowidColumn >= 0)
                fills.push_back({&row, static_cast<size_t>(bt.rowidColumn), id});
            // Counters and defaults the database filled in, so the row shows what was stored.
            for (int c : p.counters) fills.push_back({&row, static_cast<size_t>(c), id});
            if (!p.readBack.get()) continue;
            sqlite3_stmt* r = p.readBack.get();
            sqlite3_bind_int64(r, 1, rowid);
            if (p.readBack.step()) {
                for (size_t k = 0; k < p.filled.size(); ++k) {
                    const ColumnInfo& c = store_.columns[static_cast<size_t>(p.filled[k])];
                    fills.push_back({&row, static_cast<size_t>(p.filled[k]),
                                     detail::readValue(sqlite3_column_value(r, static_cast<int>(k)),
                                                       c.spec.type, c.spec.scale)});
                }
            }
            p.readBack.reset();
        }
    }

    void update(Row& row) {
        const detail::RowOriginal* orig = row.original();
        if (!orig) return;  // nothing was changed
        changed_.clear();
        bool writable = false;
        // Only a held column can differ from its original; held values are in column order.
        size_t j = 0;
        orig->eachHeld([&](size_t i) {
            if (i >= store_.fieldCount) return;  // hidden columns come last
            if (row.same(i, orig->values, j++)) return;
            changed_.push_back(static_cast<int>(i));
            writable = writable || table_[i] >= 0;
        });
        if (changed_.empty()) return;
        if (!writable)  // nothing of the change has a column to go to: refuse, lose nothing
            raise(adErrFeatureNotAvailable,
                  "Insufficient base table information for updating or refreshing: the changed "
                  "fields are not columns of a table.");
        for (size_t t = 0; t < store_.tables.size(); ++t) {
            shape_.assign({checkValues_ ? kUpdate : kUpdateByKey, static_cast<int>(t)});
            ++stamp_;
            for (int i : changed_) {
                if (table_[static_cast<size_t>(i)] != static_cast<int>(t)) continue;
                uint32_t& mark = taken_[static_cast<size_t>(group_[i])];
                if (mark == stamp_) continue;  // the column is written from an earlier field
                mark = stamp_;
                shape_.push_back(static_cast<int>(i));
            }
            if (shape_.size() == 2) continue;
            Prepared& p = prepared(t);
            sqlite3_stmt* s = p.stmt.get();
            const int m = static_cast<int>(p.fields.size());
            for (int k = 0; k < m; ++k)
                detail::bindCell(s, k + 1, row,
                                 static_cast<size_t>(p.fields[static_cast<size_t>(k)]));
            const int next = bindIdentity(s, m + 1, store_.tables[t], row);
            if (checkValues_) {
                check_ = {&row, &p.fields, &store_.columns};  // read while the statement runs
                sqlite3_bind_pointer(s, next, &check_, detail::kUnchangedCheck, nullptr);
            }
            run(p, true, "updating");
        }
    }

    void remove(Row& row) {
        if (store_.tables.size() != 1)
            raise(adErrFeatureNotAvailable,
                  store_.tables.empty()
                      ? "The recordset has no base table to delete its rows from."
                      : "A row of a recordset over several tables cannot be deleted.");
        shape_.assign({kDelete, 0});
        Prepared& p = prepared(0);
        bindIdentity(p.stmt.get(), 1, store_.tables[0], row);
        run(p, true, "deleting");
    }

  private:
    enum { kInsert, kUpdate, kUpdateByKey, kDelete };

    struct Prepared {
        detail::Stmt stmt;
        std::string sql;
        std::vector<int> fields;    // the fields bound first, in order
        std::vector<int> counters;  // insert: counter columns left to the database
        std::vector<int> filled;    // insert: other columns left to the database, read back
        detail::Stmt readBack;
    };

    // Whether a row of `bt` is found by its rowid: where it has no usable key, and where nothing
    // can have changed the rows since they were read (the key's original values and the rowid
    // then find the same row, the rowid without a search of the key's index).
    bool byRowid(const BaseTable& bt) const {
        return bt.rowidColumn >= 0 && (!bt.keyComplete || !checkValues_);
    }

    // The WHERE text that finds a row of `bt` by its key's original values, or by its rowid, with
    // numbered parameters from `first`.
    std::string identity(const BaseTable& bt, int first) const {
        std::string where;
        if (!byRowid(bt) && bt.keyComplete) {
            for (int k : bt.keyColumns) {
                if (!where.empty()) where += " AND ";
                where += detail::quoteName(store_.columns[static_cast<size_t>(k)].baseColumn) +
                         " = ?" + std::to_string(first++);
            }
            return where;
        }
        if (bt.rowidColumn >= 0) return "_rowid_ = ?" + std::to_string(first);
        raise(adErrFeatureNotAvailable,
              "Insufficient key column information for updating or refreshing: the rows of '" +
                  bt.name + "' cannot be told apart without its primary key columns.");
    }

    // Binds what identity() asks for (the key's original values, or the rowid); the next free
    // parameter.
    int bindIdentity(sqlite3_stmt* s, int first, const BaseTable& bt, const Row& row) const {
        if (!byRowid(bt) && bt.keyComplete) {
            for (int k : bt.keyColumns) {
                const auto [held, j] = row.originalAt(static_cast<size_t>(k));
                detail::bindCell(s, first++, *held, j);
            }
            return first;
        }
        detail::bindCell(s, first, row, static_cast<size_t>(bt.rowidColumn));
        return first + 1;
    }

    Prepared& prepared(size_t t) {
        // Rows of one batch mostly share their shape: the last one is tried first.
        if (last_ && last_->first == shape_) return last_->second;
        auto it = cache_.find(shape_);
        if (it != cache_.end()) {
            last_ = &*it;
            return it->second;
        }
        const BaseTable& bt = store_.tables[t];
        const std::string table = detail::quoteName(bt.name);
        Prepared p;
        p.fields.assign(shape_.begin() + 2, shape_.end());
        auto name = [&](int i) {
            return detail::quoteName(store_.columns[static_cast<size_t>(i)].baseColumn);
        };
        const int m = static_cast<int>(p.fields.size());
        if (shape_[0] == kInsert) {
            std::string cols, marks;
            for (int k = 0; k < m; ++k) {
                cols += (k ? ", " : "") + name(p.fields[static_cast<size_t>(k)]);
                marks += (k ? ", ?" : "?") + std::to_string(k + 1);
            }
            p.sql = "INSERT INTO " + table +
                    (m == 0 ? std::string(" DEFAULT VALUES")
                            : " (" + cols + ") VALUES (" + marks + ")");
            std::string readBack;
            for (size_t i = 0; i < store_.fieldCount; ++i) {
                const ColumnInfo& c = store_.columns[i];
                if (c.table != static_cast<int>(t) || group_[i] != static_cast<int>(i) ||
                    std::find(p.fields.begin(), p.fields.end(), static_cast<int>(i)) !=
                        p.fields.end())
                    continue;
                if (c.autoIncrement) {
                    p.counters.push_back(static_cast<int>(i));
                    continue;
                }
                readBack += (readBack.empty() ? "" : ", ") + name(static_cast<int>(i));
                p.filled.push_back(static_cast<int>(i));
            }
            const detail::TableInfo* info = db_.table(bt.name);
            if (!p.filled.empty() && info && !info->withoutRowid) {
                std::string select = "SELECT " + readBack + " FROM " + table + " WHERE _rowid_ = ?";
                p.readBack = db_.prepare(select, select);
            }
        } else if (shape_[0] == kUpdate || shape_[0] == kUpdateByKey) {
            const int originals =
                m + 1 + (!byRowid(bt) && bt.keyComplete ? static_cast<int>(bt.keyColumns.size()) : 1);
            // SQLite takes at most 127 arguments a call: wide rows are checked in groups.
            constexpr int kGroup = 100;
            std::string set, check;
            for (int k = 0; k < m; ++k) {
                const std::string col = name(p.fields[static_cast<size_t>(k)]);
                set += (k ? ", " : "") + col + " = ?" + std::to_string(k + 1);
                if (k % kGroup == 0)
                    check += std::string(k ? ")" : "") + " AND rw_unchanged(?" +
                             std::to_string(originals) + ", " + std::to_string(k);
                check += ", " + col;
            }
            if (m) check += ")";
            if (shape_[0] == kUpdateByKey) check.clear();
            p.sql = "UPDATE " + table + " SET " + set + " WHERE " + identity(bt, m + 1) + check;
        } else {
            p.sql = "DELETE FROM " + table + " WHERE " + identity(bt, 1);
        }
        p.stmt = db_.prepare(p.sql, p.sql);
        last_ = &*cache_.emplace(shape_, std::move(p)).first;
        return last_->second;
    }

    void run(Prepared& p, bool mustChange, const char* what) {
        while (p.stmt.step()) {
        }
        p.stmt.rewind();
        if (mustChange && sqlite3_changes(db_.handle()) == 0)
            throw vb::Err(adErrRowNotLocated,
                          std::string("Row cannot be located for ") + what +
                              ". Some values may have been changed since it was last read."
                              "\nStatement: " +
                              p.sql,
                          "ado");
    }

    detail::Database& db_;
    const RowStore& store_;
    const bool checkValues_;
    detail::UnchangedCheck check_;  // of the current update: outlives the statements
    std::vector<int> group_;        // per field: the first field of the same table column
    std::vector<int> table_;        // per field: its base table (ColumnInfo::table)
    std::vector<uint32_t> taken_;
    std::vector<int> changed_;  // the fields the current update changes
    uint32_t stamp_ = 0;
    std::vector<int> shape_;  // kind, table, then the fields bound: the key of cache_
    std::map<std::vector<int>, Prepared> cache_;
    std::pair<const std::vector<int>, Prepared>* last_ = nullptr;  // the entry used last
};

}  // namespace

// ---- the write-back

void Recordset::writeBack(const std::vector<Row*>& rows) {
    detail::Database& db = connection_->database();
    std::vector<Fill> fills;
    {
        detail::Atomic work(db);
        // Rows read from one table with its whole key, when no other connection has committed
        // anything and this one has changed no row nor the schema since: every row is still as
        // it was read, so an update need not check its columns' values (the write lock is held
        // from here on: nothing can come between). Otherwise each is checked, and a row another
        // connection (or this one) changed is refused.
        const bool unchanged = store_->readAt.known() && store_->tables.size() == 1 &&
                               store_->tables[0].keyComplete && db.state() == store_->readAt;
        Writer writer(db, *store_, !unchanged);
        for (Row* r : rows) {
            try {
                switch (r->state) {
                    case RowState::Added:
                        writer.insert(*r, fills);
                        break;
                    case RowState::Modified:
                        writer.update(*r);
                        break;
                    case RowState::Deleted:
                        writer.remove(*r);
                        break;
                    default:
                        break;
                }
            } catch (const vb::Err&) {
                r->conflict = true;
                throw;  // the transaction rolls back; every change stays pending
            }
        }
        work.commit();
    }
    for (Fill& f : fills) f.row->set(f.column, f.value);
    for (Row* r : rows) {
        if (r->state == RowState::Deleted) r->removed = true;
        r->state = RowState::Unmodified;
        r->dropOriginal();
        r->affected = true;
        r->checkState();
    }
    ++store_->generation;
}

// ---- editing

void Recordset::notEditable() {
    raise(adErrFeatureNotAvailable,
          "Current Recordset does not support updating. This may be a limitation of the "
          "provider, or of the selected locktype.");
}

bool Recordset::immediate() const {
    return connection_ && plan_ &&
           (lockType_ == adLockOptimistic || lockType_ == adLockPessimistic);
}

void Recordset::beginBackup(const Row& row) {
    // The copy of the last edit is reused: a walk that edits every row copies without allocating.
    if (spareBackup_ && spareBackup_->row.width == row.width) {
        editBackup_ = std::move(spareBackup_);
        editBackup_->row.restore(row);
    } else {
        editBackup_ = std::make_unique<detail::RowCopy>(row);
    }
}

void Recordset::endBackup() {
    spareBackup_ = std::move(editBackup_);
}

void Recordset::commitEdit() {
    if (editMode_ != adEditNone) Update();
}

void Recordset::AddNew() {
    requireEditable();
    commitEdit();
    syncView();
    posBeforeAdd_ = pos_;
    adding_ = std::make_unique<Row>(store_->newRow());
    adding_->state = RowState::Added;
    editMode_ = adEditAdd;
    currentDeleted_ = false;
    checkState();
    fireMove(adRsnAddNew);
}

void Recordset::Update() {
    requireOpen();
    if (editMode_ == adEditNone) return;
    syncView();
    if (editMode_ == adEditAdd) {
        if (immediate()) writeBack({adding_.get()});  // a refused row stays new and in edit
        Row* r = &store_->adopt(std::move(*adding_));
        adding_.reset();
        ++store_->generation;
        view_.push_back(r);
        viewGeneration_ = store_->generation;
        pos_ = static_cast<long>(view_.size()) - 1;
        editMode_ = adEditNone;
        r->checkState();
        checkState();
        return;
    }
    Row& r = requireCurrent();
    // A value changes only through a field this edit set: those that now differ are the change.
    std::vector<size_t>& changed = touched_;
    changed.erase(std::remove_if(changed.begin(), changed.end(),
                                 [&](size_t c) { return r.same(c, editBackup_->row); }),
                  changed.end());
    editMode_ = adEditNone;
    if (changed.empty()) {
        endBackup();
        checkState();
        return;
    }
    if (!std::is_sorted(changed.begin(), changed.end()))  // set in column order, mostly
        std::sort(changed.begin(), changed.end());
    if (r.state == RowState::Unmodified) {
        r.setOriginal(detail::RowOriginal::make(editBackup_->row, changed, r.width));
        r.state = RowState::Modified;
    } else if (const detail::RowOriginal* o = r.original()) {
        // Columns changed for the first time keep their values from before this edit.
        std::vector<size_t> more;
        for (size_t c : changed)
            if (!o->holds(c)) more.push_back(c);
        if (!more.empty()) r.setOriginal(detail::RowOriginal::make(*o, editBackup_->row, more));
    }
    endBackup();
    r.checkState();
    checkState();
    if (immediate()) writeBack({&r});  // a refused row stays changed and pending
}

void Recordset::CancelUpdate() {
    requireOpen();
    if (editMode_ == adEditAdd) {
        adding_.reset();
        editMode_ = adEditNone;
        syncView();
        setPosition(posBeforeAdd_, adRsnUndoAddNew);
        return;
    }
    if (editMode_ == adEditInProgress) {
        Row* r = currentRow();
        if (r && editBackup_) r->restore(editBackup_->row);
        endBackup();
        editMode_ = adEditNone;
    }
    checkState();
}

void Recordset::Delete(int affect) {
    requireEditable();
    if (editMode_ == adEditAdd) {  // the new row goes, nothing else
        CancelUpdate();
        return;
    }
    CancelUpdate();
    syncView();
    std::vector<Row*> targets;
    if (affect == adAffectCurrent)
        targets.push_back(&requireCurrent());
    else
        targets = view_;
    if (immediate()) {
        std::vector<RowState> before;
        for (Row* t : targets) {
            before.push_back(t->state);
            if (!t->original()) t->setOriginal(detail::RowOriginal::whole(*t));
            t->state = RowState::Deleted;
        }
        try {
            writeBack(targets);
        } catch (...) {
            for (size_t k = 0; k < targets.size(); ++k) {
                targets[k]->state = before[k];
                if (before[k] != RowState::Modified) targets[k]->dropOriginal();
            }
            throw;
        }
    } else {
        for (Row* t : targets) {
            if (t->state == RowState::Added) {
                t->addedDeleted = true;
                t->removed = true;
                continue;
            }
            if (!t->original()) t->setOriginal(detail::RowOriginal::whole(*t));
            t->state = RowState::Deleted;
            t->checkState();
        }
        ++store_->generation;
    }
    if (affect == adAffectCurrent) {
        view_.erase(view_.begin() + pos_);
    } else {
        view_.clear();
        pos_ = 0;
    }
    viewGeneration_ = store_->generation;
    currentDeleted_ = true;
    checkState();
}

void Recordset::UpdateBatch(int affect) {
    requireOpen();
    commitEdit();
    syncView();
    if (!connection_)
        raise(adErrInvalidConnection,
              "The recordset has no active connection to write its changes to.");
    auto pending = [](const Row* r) { return !r->removed && r->state != RowState::Unmodified; };
    std::vector<Row*> rows;
    if (affect == adAffectCurrent) {
        Row* r = currentRow();
        if (r && pending(r)) rows.push_back(r);
    } else if (affect == adAffectGroup) {
        for (Row* r : view_)
            if (pending(r)) rows.push_back(r);
    }
    // One pass over the rows: the marks of the last batch go, and (for all rows) the pending
    // ones are taken.
    const bool all = affect != adAffectCurrent && affect != adAffectGroup;
    for (Row& r : store_->rows) {
        r.affected = r.conflict = false;
        if (all && pending(&r)) rows.push_back(&r);
    }
    if (rows.empty()) return;
    writeBack(rows);
    syncView();
}

void Recordset::CancelBatch(int affect) {
    requireOpen();
    CancelUpdate();
    syncView();
    std::vector<Row*> rows;
    if (affect == adAffectCurrent) {
        if (Row* r = currentRow()) rows.push_back(r);
    } else if (affect == adAffectGroup) {
        rows = view_;
    } else {
        for (Row& r : store_->rows) rows.push_back(&r);
    }
    for (Row* r : rows) {
        if (r->removed) continue;
        if (r->state == RowState::Added) {
            r->removed = true;
        } else if (r->state != RowState::Unmodified) {
            r->restoreOriginal();
            r->dropOriginal();
            r->state = RowState::Unmodified;
        }
        r->checkState();
    }
    ++store_->generation;
    rebuildView();
    setPosition(0, adRsnMove);
}

int Recordset::EditMode() const {
    requireOpen();
    if (currentDeleted_) return adEditDelete;
    return editMode_;
}

int Recordset::Status() const {
    requireOpen();
    if (editMode_ == adEditAdd) return adRecNew;
    if (currentDeleted_) return adRecDeleted;
    const Row& r = requireCurrent();
    int s = adRecUnmodified;
    switch (r.state) {
        case RowState::Added:
            s = adRecNew;
            break;
        case RowState::Modified:
            s = adRecModified;
            break;
        case RowState::Deleted:
            s = adRecDeleted;
            break;
        default:
            break;
    }
    if (r.conflict) s |= adRecConcurrencyViolation;
    return s;
}

}  // namespace ado
