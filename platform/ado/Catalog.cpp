/*
 * Mirrors the tables, columns and indexes of a SQLite database as objects and turns appends and
 * deletes on them into DDL statements. Reading is lazy: Tables::ensure lists the tables on first
 * use, and Table::load fills one table's columns and indexes when they are asked for. A table's
 * catalog_ pointer decides what an append does: while it is null, columns and indexes are just
 * collected until Tables::Append creates the table from them; once it is set, the statement runs
 * at once. The statement comes before the change to the in-memory list, so a failed one leaves the
 * list without the new item.
 */
#include "ado/Catalog.h"

#include "ado/Connection.h"
#include "ado/detail/Database.h"
#include "ado/detail/Names.h"
#include "ado/detail/Schema.h"
#include "ado/detail/TypeSpec.h"
#include "vb/Err.h"

namespace ado {

namespace {

[[noreturn]] void raise(long number, const std::string& text) {
    throw vb::Err(number, text, "ado");
}

[[noreturn]] void notFound(const std::string& what) {
    raise(
        adErrItemNotFound,
        "Item cannot be found in the collection corresponding to the requested name or ordinal: " +
            what);
}

// Positions count from 0: with three items, 0 to 2 answer and -1 or 3 raise the not-found error.
// Testing for a negative first keeps the cast to size_t from turning it into a huge position.
template <typename Ptr>
Ptr byIndex(const std::vector<Ptr>& items, long index) {
    if (index < 0 || index >= static_cast<long>(items.size())) notFound(std::to_string(index));
    return items[static_cast<size_t>(index)];
}

template <typename Ptr>
Ptr byName(const std::vector<Ptr>& items, std::string_view name) {
    for (const Ptr& p : items)
        if (detail::iequals(p->Name(), name)) return p;
    notFound(std::string(name));
}

// Quoted names joined by commas, as in "A", "B", without types, for use in key and index clauses.
// An empty collection gives an empty string.
std::string columnList(const Columns& cols) {
    std::string out;
    for (long i = 0; i < cols.Count(); ++i) {
        if (i > 0) out += ", ";
        out += detail::quoteName(cols.Item(i)->Name());
    }
    return out;
}

}  // namespace

// ---- Column

Column::Column(std::string name, int type, long definedSize)
    : name_(std::move(name)), type_(type), size_(definedSize) {}

std::string Column::declaration() const {
    // SQLite accepts AUTOINCREMENT just on an INTEGER PRIMARY KEY column, so a counter ignores its
    // own type, size and attributes, and carries the table's key with it.
    if (autoIncrement_) return detail::quoteName(name_) + " INTEGER PRIMARY KEY AUTOINCREMENT";
    detail::TypeSpec spec;
    spec.type = type_;
    spec.size = size_;
    spec.precision = precision_;
    spec.scale = scale_;
    std::string decl = detail::declForType(spec);
    std::string out = detail::quoteName(name_);
    if (!decl.empty()) out += " " + decl;
    // NOT NULL has to stay the last part of the text, because Table::addColumn cuts it off the
    // end.
    if (!(attributes_ & adColNullable)) out += " NOT NULL";
    return out;
}

ColumnPtr Columns::Item(long index) const {
    return byIndex(items_, index);
}
ColumnPtr Columns::Item(std::string_view name) const {
    return byName(items_, name);
}

void Columns::Append(ColumnPtr column) {
    if (!column) raise(adErrInvalidArgument, "No column to append.");
    for (const ColumnPtr& c : items_)
        if (detail::iequals(c->Name(), column->Name()))
            raise(adErrObjectInCollection, "The column '" + column->Name() + "' is already there.");
    // owner_ is null for the columns of an index and catalog_ is null for a table not yet created;
    // both cases just record the column. Otherwise ALTER TABLE runs first, and if it raises, the
    // column is not listed.
    if (owner_ && owner_->catalog_) owner_->addColumn(*column);
    items_.push_back(std::move(column));
}

void Columns::Append(const std::string& name, int type, long definedSize) {
    Append(std::make_shared<Column>(name, type, definedSize));
}

// ---- Index

Index::Index(std::string name) : name_(std::move(name)) {}

IndexPtr Indexes::Item(long index) const {
    return byIndex(items_, index);
}
IndexPtr Indexes::Item(std::string_view name) const {
    return byName(items_, name);
}

void Indexes::Append(IndexPtr index) {
    if (!index) raise(adErrInvalidArgument, "No index to append.");
    // As with columns, an index of a table not yet created waits for Table::create. For an
    // existing table addIndex runs before the push, so its loops over indexes_ see just the older
    // indexes.
    if (owner_ && owner_->catalog_) owner_->addIndex(*index);
    items_.push_back(std::move(index));
}

// ---- Table

Table::Table(std::string name) : name_(std::move(name)) {}
Table::~Table() = default;

// Statements and load find the table by name_, so changing it on a table bound to a catalog would
// cut the object off from its database table.
void Table::setName(std::string n) {
    if (catalog_) raise(adErrFeatureNotAvailable, "A table of the database is not renamed here.");
    name_ = std::move(n);
}

ado::Columns& Table::Columns() {
    load();
    return columns_;
}

ado::Indexes& Table::Indexes() {
    load();
    return indexes_;
}

// Fills columns_ and indexes_ once. A table built by the caller starts as loaded and keeps what
// was appended to it; one made by Tables::ensure starts unloaded. If the schema does not know the
// name, both collections stay empty.
void Table::load() {
    if (loaded_ || !catalog_) return;
    loaded_ = true;
    detail::Database& db = catalog_->connection().database();
    db.checkSchema();
    const detail::TableInfo* info = db.table(name_);
    if (!info) return;
    for (const detail::TableColumn& tc : info->columns) {
        detail::TypeSpec spec = tc.spec.known() ? tc.spec : detail::typeFromDecl("LONGTEXT");
        // The defined size is given for short text types alone: a declared size of 50 gives 50, a
        // text column without a size gives 255, and long text or a number gives 0.
        auto c =
            std::make_shared<Column>(tc.name, spec.type,
                                     detail::isTextType(spec.type) && !detail::isLongType(spec.type)
                                         ? (spec.size > 0 ? spec.size : 255)
                                         : 0);
        long attrs = tc.notNull ? 0 : adColNullable;
        if (detail::isFixedType(spec.type)) attrs |= adColFixed;
        c->setAttributes(attrs);
        c->setPrecision(spec.type == adNumeric ? spec.precision : detail::precisionOf(spec));
        c->setNumericScale(spec.scale);
        c->setAutoIncrement(tc.autoIncrement);
        // Pushed straight into items_: the table has its catalog_ set here, so Columns::Append
        // would run ALTER TABLE for a column that already exists.
        columns_.items_.push_back(std::move(c));
    }
    if (!info->pk.empty()) {
        auto pk = std::make_shared<Index>("PrimaryKey");
        pk->setPrimaryKey(true);
        // The key holds positions in info->columns, counted from 0 and taken in key order, so a
        // key over several columns keeps its order.
        for (int k : info->pk)
            pk->Columns().items_.push_back(
                std::make_shared<Column>(info->columns[static_cast<size_t>(k)].name));
        indexes_.items_.push_back(std::move(pk));
    }
    if (info->view) return;
    // The index names are collected first and the inner block ends the list statement before the
    // column queries are prepared. The query leaves out origin 'pk', since the primary key was
    // added above from the table info.
    std::vector<IndexPtr> others;
    {
        detail::Stmt list = db.prepare(
            "SELECT name, \"unique\" FROM pragma_index_list(?1) WHERE origin <> 'pk' ORDER BY seq "
            "DESC",
            "index list");
        sqlite3_bind_text(list.get(), 1, info->name.c_str(), static_cast<int>(info->name.size()),
                          SQLITE_TRANSIENT);
        while (list.step()) {
            auto idx = std::make_shared<Index>(
                reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0)));
            idx->setUnique(sqlite3_column_int(list.get(), 1) != 0);
            others.push_back(std::move(idx));
        }
    }
    for (IndexPtr& idx : others) {
        detail::Stmt cols =
            db.prepare("SELECT name FROM pragma_index_info(?1) ORDER BY seqno", "index columns");
        sqlite3_bind_text(cols.get(), 1, idx->Name().c_str(), static_cast<int>(idx->Name().size()),
                          SQLITE_TRANSIENT);
        while (cols.step())
            idx->Columns().items_.push_back(std::make_shared<Column>(
                reinterpret_cast<const char*>(sqlite3_column_text(cols.get(), 0))));
        indexes_.items_.push_back(std::move(idx));
    }
}

// Takes the name as an argument so that addIndex can build the same table under a temporary name.
// The columns come out in the order of columns_, which the row copy there depends on.
std::string Table::createText(const std::string& name, const Index* primaryKey) const {
    std::string out = "CREATE TABLE " + detail::quoteName(name) + " (";
    bool counter = false;
    for (long i = 0; i < columns_.Count(); ++i) {
        if (i > 0) out += ", ";
        out += columns_.Item(i)->declaration();
        counter = counter || columns_.Item(i)->AutoIncrement();
    }
    // A counter's declaration already says PRIMARY KEY, and SQLite rejects a table with two
    // primary keys, so the separate clause is left out then.
    if (primaryKey && !counter && primaryKey->Columns().Count() > 0)
        out += ", PRIMARY KEY (" + columnList(primaryKey->Columns()) + ")";
    return out + ")";
}

// Needs catalog_ set, as the connection is reached through it. The primary key goes into CREATE
// TABLE and the other indexes follow as statements of their own, with one commit after the last of
// them.
void Table::create() {
    detail::Database& db = catalog_->connection().database();
    const Index* pk = nullptr;
    for (const IndexPtr& idx : indexes_.items_)
        if (idx->PrimaryKey()) pk = idx.get();
    detail::Atomic work(db);
    db.exec(createText(name_, pk), "Tables.Append " + name_);
    for (const IndexPtr& idx : indexes_.items_) {
        if (idx->PrimaryKey()) continue;
        db.exec(std::string("CREATE ") + (idx->Unique() ? "UNIQUE " : "") + "INDEX " +
                    detail::quoteName(idx->Name()) + " ON " + detail::quoteName(name_) + " (" +
                    columnList(idx->Columns()) + ")",
                "Indexes.Append " + idx->Name());
    }
    work.commit();
    db.schemaChanged();
}

// Adds the column to the existing table, but without NOT NULL, which SQLite refuses in ADD COLUMN
// when there is no default value. A declaration ending in TEXT(50) NOT NULL is sent ending in
// TEXT(50).
void Table::addColumn(const Column& c) {
    load();
    std::string decl = c.declaration();
    const std::string notNull = " NOT NULL";
    // The length test comes first because the subtraction in the compare would wrap around for a
    // shorter text.
    if (decl.size() > notNull.size() &&
        decl.compare(decl.size() - notNull.size(), notNull.size(), notNull) == 0)
        decl.resize(decl.size() - notNull.size());  // existing rows would hold Null
    detail::Database& db = catalog_->connection().database();
    db.exec("ALTER TABLE " + detail::quoteName(name_) + " ADD COLUMN " + decl,
            "Columns.Append " + c.Name());
    db.schemaChanged();
}

void Table::addIndex(const Index& index) {
    // The rebuild below writes the new table from columns_ and indexes_, so both must be filled
    // before anything is dropped.
    load();
    detail::Database& db = catalog_->connection().database();
    if (!index.PrimaryKey()) {
        db.exec(std::string("CREATE ") + (index.Unique() ? "UNIQUE " : "") + "INDEX " +
                    detail::quoteName(index.Name()) + " ON " + detail::quoteName(name_) + " (" +
                    columnList(index.Columns()) + ")",
                "Indexes.Append " + index.Name());
        db.schemaChanged();
        return;
    }
    // SQLite keys a table when it is made: build it again around the key, rows and indexes kept.
    for (const IndexPtr& idx : indexes_.items_)
        if (idx->PrimaryKey())
            raise(adErrObjectInCollection, "The table '" + name_ + "' has a primary key.");
    // A table T is rebuilt as T_rw_rekey, filled, and renamed to T after the old one is gone. The
    // order matters: the rows must be copied before the drop, and the name is free just after it.
    std::string temp = name_ + "_rw_rekey";
    detail::Atomic work(db);
    db.exec(createText(temp, &index), "Indexes.Append " + index.Name());
    // SELECT * matches columns by position, which works because createText lists them in the order
    // they were loaded.
    db.exec("INSERT INTO " + detail::quoteName(temp) + " SELECT * FROM " + detail::quoteName(name_),
            "Indexes.Append " + index.Name());
    db.exec("DROP TABLE " + detail::quoteName(name_), "Indexes.Append " + index.Name());
    db.exec("ALTER TABLE " + detail::quoteName(temp) + " RENAME TO " + detail::quoteName(name_),
            "Indexes.Append " + index.Name());
    // Dropping the old table dropped its indexes too, so they are made again, after the rename so
    // that they name the final table.
    for (const IndexPtr& idx : indexes_.items_)
        db.exec(std::string("CREATE ") + (idx->Unique() ? "UNIQUE " : "") + "INDEX " +
                    detail::quoteName(idx->Name()) + " ON " + detail::quoteName(name_) + " (" +
                    columnList(idx->Columns()) + ")",
                "Indexes.Append " + index.Name());
    work.commit();
    db.schemaChanged();
}

// ---- Tables

void Tables::ensure() {
    if (loaded_) return;
    detail::Database& db = owner_->connection().database();
    items_.clear();
    for (const auto& [name, view] : detail::listTables(db)) {
        auto t = std::make_shared<Table>(name);
        t->type_ = detail::tableType(name, view);
        // A plain pointer that does not keep the catalog alive: the catalog must outlive the
        // tables taken from it as long as they are still loaded or changed.
        t->catalog_ = owner_;
        t->loaded_ = false;
        items_.push_back(std::move(t));
    }
    loaded_ = true;
}

long Tables::Count() {
    ensure();
    return static_cast<long>(items_.size());
}

TablePtr Tables::Item(long index) {
    ensure();
    return byIndex(items_, index);
}

TablePtr Tables::Item(std::string_view name) {
    ensure();
    return byName(items_, name);
}

void Tables::Append(TablePtr table) {
    if (!table) raise(adErrInvalidArgument, "No table to append.");
    ensure();
    for (const TablePtr& t : items_)
        if (detail::iequals(t->Name(), table->Name()))
            raise(adErrObjectInCollection, "The table '" + table->Name() + "' already exists.");
    if (table->catalog_) raise(adErrObjectInCollection, "The table belongs to a catalog already.");
    // Bound before create, which reaches the connection through this pointer. If create raises,
    // the pointer is cleared again, so the caller can correct the table and append it once more.
    table->catalog_ = owner_;
    try {
        table->create();
    } catch (...) {
        table->catalog_ = nullptr;
        throw;
    }
    table->loaded_ = true;
    items_.push_back(std::move(table));
}

// Item raises for an unknown name before any statement runs, and the type it finds picks DROP VIEW
// or DROP TABLE.
void Tables::Delete(std::string_view name) {
    TablePtr t = Item(name);
    detail::Database& db = owner_->connection().database();
    db.exec(std::string(t->Type() == "VIEW" ? "DROP VIEW " : "DROP TABLE ") +
                detail::quoteName(t->Name()),
            "Tables.Delete " + t->Name());
    db.schemaChanged();
    // Unbinds the object a caller may still hold, so later appends to it no longer reach the
    // database. Columns that were not loaded by now stay empty, since load does nothing without a
    // catalog.
    t->catalog_ = nullptr;
    loaded_ = false;
}

// Just marks the list as stale. The next access builds new Table objects, so pointers taken
// earlier are no longer the ones in the list.
void Tables::Refresh() {
    loaded_ = false;
}

// ---- Catalog

Catalog::Catalog() = default;
Catalog::~Catalog() = default;

void Catalog::setActiveConnection(std::shared_ptr<Connection> c) {
    connection_ = std::move(c);
    tables_.Refresh();
}

void Catalog::setActiveConnection(const std::string& connectionString) {
    auto c = std::make_shared<Connection>();
    c->Open(connectionString);
    setActiveConnection(std::move(c));
}

// The call to connection is there for its check: it raises before the collection is handed out if
// no open connection is bound.
ado::Tables& Catalog::Tables() {
    connection();
    return tables_;
}

Connection& Catalog::connection() const {
    if (!connection_ || connection_->State() != adStateOpen)
        raise(adErrInvalidConnection,
              "The catalog is not bound to an open connection (ActiveConnection).");
    return *connection_;
}

}  // namespace ado
