// Recordset: editing rows in memory and writing the changes back.

#include <algorithm>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/detail/Database.h"
#include "ado/detail/FieldType.h"
#include "ado/detail/Names.h"
#include "ado/detail/RowStore.h"

namespace ado {

using detail::BaseTable;
using detail::ColumnInfo;
using detail::Row;
using detail::RowState;
using detail::RowStore;
using vb::Variant;

namespace {

[[noreturn]] void raise(long number, const std::string& text) {
    throw vb::Err(number, text, "ado");
}

struct Fill {
    Row* row;
    size_t column;
    Variant value;
};

// WHERE text finding the row in `bt` by its key's original values, or by its rowid.
std::string identity(const RowStore& store, const BaseTable& bt, const Row& row,
                     const std::vector<Variant>& orig, std::vector<Variant>& binds) {
    std::string where;
    if (bt.keyComplete) {
        for (int k : bt.keyColumns) {
            if (!where.empty()) where += " AND ";
            where += detail::quoteName(store.columns[static_cast<size_t>(k)].baseColumn) + " = ?";
            binds.push_back(orig[static_cast<size_t>(k)]);
        }
        return where;
    }
    if (bt.rowidColumn >= 0) {
        binds.push_back(row.values[static_cast<size_t>(bt.rowidColumn)]);
        return "_rowid_ = ?";
    }
    raise(adErrFeatureNotAvailable,
          "Insufficient key column information for updating or refreshing: the rows of '" +
              bt.name + "' cannot be told apart without its primary key columns.");
}

void run(detail::Database& db, const std::string& sql, const std::vector<Variant>& binds,
         bool mustChange, const char* what) {
    detail::Stmt stmt = db.prepare(sql, sql);
    stmt.bindAll(binds);
    while (stmt.step()) {
    }
    if (mustChange && sqlite3_changes(db.handle()) == 0)
        throw vb::Err(
            adErrRowNotLocated,
            std::string("Row cannot be located for ") + what +
                ". Some values may have been changed since it was last read.\nStatement: " + sql,
            "ado");
}

void insertRow(detail::Database& db, const RowStore& store, Row& row, std::vector<Fill>& fills) {
    if (store.tables.empty())
        raise(adErrFeatureNotAvailable, "The recordset has no base table to add its new rows to.");
    for (size_t t = 0; t < store.tables.size(); ++t) {
        const BaseTable& bt = store.tables[t];
        std::string cols, marks;
        std::vector<Variant> binds;
        std::vector<size_t> unassigned;
        std::vector<std::string> seen;
        for (size_t i = 0; i < store.fieldCount; ++i) {
            const ColumnInfo& c = store.columns[i];
            if (c.table != static_cast<int>(t)) continue;
            bool dup = std::any_of(seen.begin(), seen.end(), [&](const std::string& s) {
                return detail::iequals(s, c.baseColumn);
            });
            if (dup) continue;
            seen.push_back(c.baseColumn);
            if (row.values[i].isEmpty()) {
                unassigned.push_back(i);
                continue;
            }
            if (!cols.empty()) {
                cols += ", ";
                marks += ", ";
            }
            cols += detail::quoteName(c.baseColumn);
            marks += "?";
            binds.push_back(row.values[i]);
        }
        std::string sql = "INSERT INTO " + detail::quoteName(bt.name) +
                          (cols.empty() ? std::string(" DEFAULT VALUES")
                                        : " (" + cols + ") VALUES (" + marks + ")");
        run(db, sql, binds, false, "inserting");
        sqlite3_int64 rowid = sqlite3_last_insert_rowid(db.handle());
        Variant id = rowid >= INT32_MIN && rowid <= INT32_MAX
                         ? Variant::Long(static_cast<int32_t>(rowid))
                         : Variant(static_cast<double>(rowid));
        if (bt.rowidColumn >= 0) fills.push_back({&row, static_cast<size_t>(bt.rowidColumn), id});
        // Counters and defaults the database filled in, so the row shows what was stored.
        std::string readBack;
        std::vector<size_t> readCols;
        for (size_t i : unassigned) {
            const ColumnInfo& c = store.columns[i];
            if (c.autoIncrement) {
                fills.push_back({&row, i, id});
                continue;
            }
            if (!readBack.empty()) readBack += ", ";
            readBack += detail::quoteName(c.baseColumn);
            readCols.push_back(i);
        }
        const detail::TableInfo* info = db.table(bt.name);
        if (readCols.empty() || !info || info->withoutRowid) continue;
        std::string select =
            "SELECT " + readBack + " FROM " + detail::quoteName(bt.name) + " WHERE _rowid_ = ?";
        detail::Stmt stmt = db.prepare(select, select);
        sqlite3_bind_int64(stmt.get(), 1, rowid);
        if (stmt.step()) {
            for (size_t k = 0; k < readCols.size(); ++k) {
                const ColumnInfo& c = store.columns[readCols[k]];
                fills.push_back(
                    {&row, readCols[k],
                     detail::readValue(sqlite3_column_value(stmt.get(), static_cast<int>(k)),
                                       c.spec.type, c.spec.scale)});
            }
        }
    }
}

void updateRow(detail::Database& db, const RowStore& store, Row& row) {
    const std::vector<Variant>& orig = row.original ? *row.original : row.values;
    bool writable = false, changed = false;
    for (size_t i = 0; i < store.fieldCount; ++i) {
        if (row.values[i].identical(orig[i])) continue;
        changed = true;
        writable = writable || store.columns[i].table >= 0;
    }
    if (changed && !writable)  // nothing of the change has a column to go to: refuse, lose nothing
        raise(adErrFeatureNotAvailable,
              "Insufficient base table information for updating or refreshing: the changed fields "
              "are not columns of a table.");
    for (size_t t = 0; t < store.tables.size(); ++t) {
        const BaseTable& bt = store.tables[t];
        std::string set, check;
        std::vector<Variant> binds, checkBinds;
        std::vector<std::string> seen;
        for (size_t i = 0; i < store.fieldCount; ++i) {
            const ColumnInfo& c = store.columns[i];
            if (c.table != static_cast<int>(t) || row.values[i].identical(orig[i])) continue;
            bool dup = std::any_of(seen.begin(), seen.end(), [&](const std::string& s) {
                return detail::iequals(s, c.baseColumn);
            });
            if (dup) continue;
            seen.push_back(c.baseColumn);
            std::string name = detail::quoteName(c.baseColumn);
            if (!set.empty()) set += ", ";
            set += name + " = ?";
            binds.push_back(row.values[i].isEmpty() ? Variant::Null() : row.values[i]);
            // Optimistic check: the column still holds the value the row was read with.
            check += " AND rw_same(" + name + ", ?, " + std::to_string(c.spec.type) + ", " +
                     std::to_string(c.spec.scale) + ")";
            checkBinds.push_back(orig[i]);
        }
        if (set.empty()) continue;
        std::string where = identity(store, bt, row, orig, binds);
        binds.insert(binds.end(), checkBinds.begin(), checkBinds.end());
        std::string sql =
            "UPDATE " + detail::quoteName(bt.name) + " SET " + set + " WHERE " + where + check;
        run(db, sql, binds, true, "updating");
    }
}

void deleteRow(detail::Database& db, const RowStore& store, Row& row) {
    if (store.tables.size() != 1)
        raise(adErrFeatureNotAvailable,
              store.tables.empty() ? "The recordset has no base table to delete its rows from."
                                   : "A row of a recordset over several tables cannot be deleted.");
    const std::vector<Variant>& orig = row.original ? *row.original : row.values;
    std::vector<Variant> binds;
    std::string where = identity(store, store.tables[0], row, orig, binds);
    run(db, "DELETE FROM " + detail::quoteName(store.tables[0].name) + " WHERE " + where, binds,
        true, "deleting");
}

}  // namespace

// ---- the write-back

void Recordset::writeBack(const std::vector<Row*>& rows) {
    detail::Database& db = connection_->database();
    std::vector<Fill> fills;
    {
        detail::Atomic work(db);
        for (Row* r : rows) {
            try {
                switch (r->state) {
                    case RowState::Added:
                        insertRow(db, *store_, *r, fills);
                        break;
                    case RowState::Modified:
                        updateRow(db, *store_, *r);
                        break;
                    case RowState::Deleted:
                        deleteRow(db, *store_, *r);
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
    for (Fill& f : fills) f.row->values[f.column] = std::move(f.value);
    for (Row* r : rows) {
        if (r->state == RowState::Deleted) r->removed = true;
        r->state = RowState::Unmodified;
        r->original.reset();
        r->affected = true;
    }
    ++store_->generation;
}

// ---- editing

void Recordset::requireEditable() const {
    requireOpen();
    if (lockType_ == adLockReadOnly && (plan_ || shaped_))
        raise(adErrFeatureNotAvailable,
              "Current Recordset does not support updating. This may be a limitation of the "
              "provider, or of the selected locktype.");
}

bool Recordset::immediate() const {
    return connection_ && plan_ &&
           (lockType_ == adLockOptimistic || lockType_ == adLockPessimistic);
}

void Recordset::setFieldValue(int index, const Variant& v) {
    requireEditable();
    const ColumnInfo& c = column(index);
    Row* row = editMode_ == adEditAdd ? adding_.get() : &requireCurrent();
    Variant converted = detail::coerceValue(c.spec, c.checkWidth, c.name, v);
    fireWillChange(index);
    if (editMode_ == adEditNone) {
        editBackup_ = std::make_unique<std::vector<Variant>>(row->values);
        editMode_ = adEditInProgress;
    }
    row->values[static_cast<size_t>(index)] = std::move(converted);
}

void Recordset::commitEdit() {
    if (editMode_ != adEditNone) Update();
}

void Recordset::AddNew() {
    requireEditable();
    commitEdit();
    syncView();
    posBeforeAdd_ = pos_;
    adding_ = std::make_unique<Row>();
    adding_->values.resize(store_->columns.size());
    adding_->state = RowState::Added;
    editMode_ = adEditAdd;
    currentDeleted_ = false;
    fireMove(adRsnAddNew);
}

void Recordset::Update() {
    requireOpen();
    if (editMode_ == adEditNone) return;
    syncView();
    if (editMode_ == adEditAdd) {
        Row* r = adding_.get();
        if (immediate()) writeBack({r});  // a refused row stays new and in edit
        r->id = static_cast<uint32_t>(store_->rows.size());
        store_->rows.push_back(std::move(adding_));
        ++store_->generation;
        view_.push_back(r);
        viewGeneration_ = store_->generation;
        pos_ = static_cast<long>(view_.size()) - 1;
        editMode_ = adEditNone;
        return;
    }
    Row& r = requireCurrent();
    bool changed = false;
    for (size_t i = 0; i < r.values.size() && !changed; ++i)
        changed = !r.values[i].identical((*editBackup_)[i]);
    editMode_ = adEditNone;
    if (!changed) {
        editBackup_.reset();
        return;
    }
    if (r.state == RowState::Unmodified) {
        r.original = std::move(editBackup_);
        r.state = RowState::Modified;
    }
    editBackup_.reset();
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
        if (r && editBackup_) r->values = *editBackup_;
        editBackup_.reset();
        editMode_ = adEditNone;
    }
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
            t->state = RowState::Deleted;
        }
        try {
            writeBack(targets);
        } catch (...) {
            for (size_t k = 0; k < targets.size(); ++k) targets[k]->state = before[k];
            throw;
        }
    } else {
        for (Row* t : targets) {
            if (t->state == RowState::Added) {
                t->addedDeleted = true;
                t->removed = true;
                continue;
            }
            if (!t->original) t->original = std::make_unique<std::vector<Variant>>(t->values);
            t->state = RowState::Deleted;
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
    } else {
        for (auto& r : store_->rows)
            if (pending(r.get())) rows.push_back(r.get());
    }
    for (auto& r : store_->rows) r->affected = r->conflict = false;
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
        for (auto& r : store_->rows) rows.push_back(r.get());
    }
    for (Row* r : rows) {
        if (r->removed) continue;
        if (r->state == RowState::Added) {
            r->removed = true;
        } else if (r->state != RowState::Unmodified) {
            if (r->original) r->values = *r->original;
            r->original.reset();
            r->state = RowState::Unmodified;
        }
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
