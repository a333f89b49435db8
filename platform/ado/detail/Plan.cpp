// Working out once per statement text what a Jet statement takes to run: its SQLite form, its
// result columns with types and Jet's names, and how changed rows find their way back.

#include <cctype>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "ado/Enums.h"
#include "ado/detail/Database.h"
#include "ado/detail/JetSql.h"
#include "ado/detail/Names.h"
#include "ado/detail/SelectShape.h"
#include "vb/Err.h"

namespace ado::detail {

namespace {

constexpr size_t kPlanCacheSize = 512;

const char* columnText(const char* s) {
    return s ? s : "";
}

int entryByName(const SelectShape& shape, std::string_view name) {
    for (size_t e = 0; e < shape.from.size(); ++e)
        if (iequals(shape.from[e].written(), name)) return static_cast<int>(e);
    for (size_t e = 0; e < shape.from.size(); ++e)
        if (iequals(shape.from[e].table, name)) return static_cast<int>(e);
    return -1;
}

// The table column a result column is read from (nullptr for an expression); `table` receives
// its table.
const TableColumn* originColumn(Database& db, sqlite3_stmt* s, int i, const TableInfo*& table) {
    const char* otab = sqlite3_column_table_name(s, i);
    const char* ocol = sqlite3_column_origin_name(s, i);
    table = otab ? db.table(otab) : nullptr;
    int tc = table && ocol ? table->find(ocol) : -1;
    return tc >= 0 ? &table->columns[static_cast<size_t>(tc)] : nullptr;
}

// The declared type of a column that an expression names, looked up in the FROM tables.
TypeSpec columnType(Database& db, const SelectShape& shape, const std::string& qualifier,
                    const std::string& column) {
    for (size_t e = 0; e < shape.from.size(); ++e) {
        if (!qualifier.empty() && !iequals(shape.from[e].written(), qualifier) &&
            !iequals(shape.from[e].table, qualifier))
            continue;
        const TableInfo* ti = db.table(shape.from[e].table);
        int c = ti ? ti->find(column) : -1;
        if (c >= 0) return ti->columns[static_cast<size_t>(c)].spec;
    }
    return {};
}

// Which FROM entry and which select item each of the n result columns comes from (stars
// expanded by the tables' columns); false when the statement's parts were not all understood.
bool attribute(Database& db, const SelectShape& shape, int n, std::vector<int>& entryOf,
               std::vector<int>& itemOf) {
    entryOf.clear();
    itemOf.clear();
    if (!shape.ok) return false;
    bool good = true;
    for (size_t k = 0; k < shape.items.size() && good; ++k) {
        const SelectItem& item = shape.items[k];
        auto expand = [&](int e) {
            const TableInfo* ti =
                e >= 0 ? db.table(shape.from[static_cast<size_t>(e)].table) : nullptr;
            if (!ti) {
                good = false;
                return;
            }
            for (size_t c = 0; c < ti->columns.size(); ++c) {
                entryOf.push_back(e);
                itemOf.push_back(static_cast<int>(k));
            }
        };
        if (item.kind == SelectItem::Star) {
            for (size_t e = 0; e < shape.from.size(); ++e) expand(static_cast<int>(e));
        } else if (item.kind == SelectItem::TableStar) {
            expand(entryByName(shape, item.qualifier));
        } else {
            int e = -1;
            if (!item.column.empty()) {
                if (!item.qualifier.empty()) {
                    e = entryByName(shape, item.qualifier);
                } else {
                    for (size_t f = 0; f < shape.from.size() && e < 0; ++f) {
                        const TableInfo* ti = db.table(shape.from[f].table);
                        if (ti && ti->find(item.column) >= 0) e = static_cast<int>(f);
                    }
                }
            }
            entryOf.push_back(e);
            itemOf.push_back(static_cast<int>(k));
        }
    }
    return good && static_cast<int>(entryOf.size()) == n;
}

// Jet reads "qvn_leas.county_id" in a query over a stored query as that query's column of this
// name (Jet's name for a column that two of its tables have); SQLite would look for a table
// qvn_leas that the FROM clause lacks. Such a reference becomes the quoted column name.
void resolveStoredQueryNames(Database& db, std::string& sql) {
    SelectShape shape = analyzeSelect(sql);
    if (!shape.ok || shape.from.empty()) return;
    std::unordered_map<std::string, std::string> dotted;  // lower-case name -> the column's
    for (const FromEntry& e : shape.from) {
        const TableInfo* ti = e.table.empty() ? nullptr : db.table(e.table);
        if (!ti) continue;
        for (const TableColumn& c : ti->columns)
            if (c.name.find('.') != std::string::npos) dotted.emplace(lowerName(c.name), c.name);
    }
    if (dotted.empty()) return;
    bool changed = false;
    std::function<void(NodeList&)> walk = [&](NodeList& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].kind == TokKind::Group) {
                walk(list[i].kids);
                continue;
            }
            bool qualified = i + 2 < list.size() && list[i].isNameLike() &&
                             list[i + 1].kind == TokKind::Dot && list[i + 2].isNameLike() &&
                             (i == 0 || list[i - 1].kind != TokKind::Dot) &&
                             (i + 3 == list.size() || list[i + 3].kind != TokKind::Dot);
            if (!qualified || entryByName(shape, list[i].text) >= 0) continue;
            auto it = dotted.find(lowerName(list[i].text + "." + list[i + 2].text));
            if (it == dotted.end()) continue;
            Node name;
            name.kind = TokKind::Name;
            name.text = it->second;
            list[i] = std::move(name);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                       list.begin() + static_cast<std::ptrdiff_t>(i) + 3);
            changed = true;
        }
    };
    walk(shape.nodes);
    if (changed) sql = renderSql(shape.nodes);
}

}  // namespace

long fieldAttributes(const ColumnInfo& c);

std::shared_ptr<const Plan> Database::plan(const std::string& jetSql) {
    checkSchema();
    auto it = plans_.find(jetSql);
    if (it != plans_.end()) return it->second;
    auto plan = std::make_shared<Plan>();
    JetStatement js = rewriteJet(jetSql);
    if (js.trailingText)
        throw vb::Err(adErrProvider,
                      "Characters found after end of SQL statement.\nStatement: " + jetSql, "ado");
    plan->statements = std::move(js.statements);
    plan->intoTable = std::move(js.intoTable);
    if (plan->statements.size() == 1) resolveStoredQueryNames(*this, plan->statements[0]);
    if (plan->intoTable.empty() && plan->statements.size() == 1) {
        Stmt stmt = prepare(plan->statements[0], jetSql);
        if (sqlite3_column_count(stmt.get()) > 0) {
            plan->rows = true;
            buildRowsPlan(*plan, stmt, jetSql);
        }
    }
    if (plans_.size() >= kPlanCacheSize) plans_.clear();
    plans_[jetSql] = plan;
    return plan;
}

void Database::buildRowsPlan(Plan& plan, Stmt& stmt, const std::string& jet) {
    sqlite3_stmt* s = stmt.get();
    const int n = sqlite3_column_count(s);
    SelectShape shape = analyzeSelect(plan.statements[0]);

    // Which FROM entry and which select item each result column comes from.
    std::vector<int> entryOf, itemOf;
    bool attributed = attribute(*this, shape, n, entryOf, itemOf);

    ColumnTypeLookup lookup = [&](const std::string& qualifier, const std::string& column) {
        return columnType(*this, shape, qualifier, column);
    };

    bool readOnly = shape.distinct || shape.grouped || shape.compound || shape.aggregate;
    plan.columns.clear();
    for (int i = 0; i < n; ++i) {
        ColumnInfo c;
        c.name = columnText(sqlite3_column_name(s, i));
        const char* decl = sqlite3_column_decltype(s, i);
        const TableInfo* ti = nullptr;
        if (const TableColumn* origin = originColumn(*this, s, i, ti)) {
            const TableColumn& col = *origin;
            c.spec = col.spec;
            c.baseTable = ti->name;
            c.baseColumn = col.name;
            c.key = col.pk > 0;
            c.autoIncrement = col.autoIncrement;
            c.nullable = !col.notNull;
        } else if (decl) {
            c.spec = typeFromDecl(decl);
        }
        if (!c.spec.known() && attributed) {
            const SelectItem& item =
                shape.items[static_cast<size_t>(itemOf[static_cast<size_t>(i)])];
            if (item.kind == SelectItem::Expr)
                c.spec = inferType(shape.nodes, item.begin, item.end, lookup);
        }
        if (isTextType(c.spec.type) && !isLongType(c.spec.type) && c.spec.size == 0)
            c.spec.size = 255;
        c.typeKnown = c.spec.known();
        if (readOnly) c.baseTable.clear();
        c.checkWidth = !c.baseTable.empty();
        plan.columns.push_back(std::move(c));
    }

    // Jet's names: a name that occurs twice is qualified by its table as the FROM clause wrote it.
    std::unordered_map<std::string, int> counts;
    for (const ColumnInfo& c : plan.columns) ++counts[lowerName(c.name)];
    for (int i = 0; i < n; ++i) {
        ColumnInfo& c = plan.columns[static_cast<size_t>(i)];
        if (counts[lowerName(c.name)] < 2) continue;
        std::string qualifier;
        if (attributed && entryOf[static_cast<size_t>(i)] >= 0) {
            qualifier = shape.from[static_cast<size_t>(entryOf[static_cast<size_t>(i)])].written();
        } else if (sqlite3_column_table_name(s, i)) {
            std::string base = columnText(sqlite3_column_table_name(s, i));
            int e = entryByName(shape, base);
            qualifier = e >= 0 ? shape.from[static_cast<size_t>(e)].written() : base;
        }
        if (!qualifier.empty()) c.name = qualifier + "." + c.name;
    }

    // The tables that changes go back to, and how a row is found in each.
    plan.tables.clear();
    for (ColumnInfo& c : plan.columns) {
        if (c.baseTable.empty()) continue;
        int found = -1;
        for (size_t t = 0; t < plan.tables.size(); ++t)
            if (iequals(plan.tables[t].name, c.baseTable)) found = static_cast<int>(t);
        if (found < 0) {
            BaseTable bt;
            bt.name = c.baseTable;
            plan.tables.push_back(bt);
            found = static_cast<int>(plan.tables.size() - 1);
        }
        c.table = found;
    }
    for (size_t t = 0; t < plan.tables.size(); ++t) {
        BaseTable& bt = plan.tables[t];
        const TableInfo* ti = table(bt.name);
        bt.keyComplete = ti && !ti->pk.empty();
        if (!ti) continue;
        for (int pk : ti->pk) {
            const std::string& keyName = ti->columns[static_cast<size_t>(pk)].name;
            int col = -1;
            for (int i = 0; i < n && col < 0; ++i) {
                const ColumnInfo& c = plan.columns[static_cast<size_t>(i)];
                if (c.table == static_cast<int>(t) && iequals(c.baseColumn, keyName)) col = i;
            }
            if (col < 0)
                bt.keyComplete = false;
            else
                bt.keyColumns.push_back(col);
        }
    }

    // The rowid fetched alongside: a table without a usable key has its rows written by it, so
    // that each row is written once; a keyed one whose key is not its rowid, where nothing can
    // have changed its rows since they were read (RecordsetEdit.cpp), so that a write finds its
    // row without a search of the key's index.
    const TableInfo* single = plan.tables.size() == 1 ? table(plan.tables[0].name) : nullptr;
    const bool keyIsRowid = single && single->pk.size() == 1 &&
                            single->columns[static_cast<size_t>(single->pk[0])].autoIncrement;
    if (shape.ok && !readOnly && shape.from.size() == 1 && single && !keyIsRowid) {
        const TableInfo* ti = single;
        if (!ti->view && !ti->withoutRowid && iequals(shape.from[0].table, ti->name) &&
            shape.fromPos < shape.nodes.size()) {
            std::string sql = renderRange(shape.nodes, 0, shape.fromPos) + ", " +
                              quoteName(shape.from[0].written()) + "._rowid_ " +
                              renderRange(shape.nodes, shape.fromPos, shape.nodes.size());
            bool usable = true;
            try {
                Stmt check = prepare(sql, jet);
            } catch (const vb::Err&) {
                usable = false;
            }
            if (usable) {
                plan.statements[0] = sql;
                ColumnInfo rowid;
                rowid.name = "_rowid_";
                rowid.spec = typeFromDecl("LONG");
                rowid.hidden = true;
                rowid.table = 0;
                plan.columns.push_back(rowid);
                plan.tables[0].rowidColumn = n;
            }
        }
    }
    plan.fieldCount = static_cast<size_t>(n);
    for (ColumnInfo& c : plan.columns) c.attributes = fieldAttributes(c);
}

namespace {

// A statement that changes rows and may run inside a transaction (not VACUUM, nor a PRAGMA).
bool writesRows(sqlite3_stmt* stmt) {
    if (sqlite3_stmt_readonly(stmt)) return false;
    const char* sql = sqlite3_sql(stmt);
    while (sql && std::isspace(static_cast<unsigned char>(*sql))) ++sql;
    for (const char* word : {"VACUUM", "PRAGMA", "ANALYZE", "REINDEX"})
        if (sql && sqlite3_strnicmp(sql, word, static_cast<int>(std::strlen(word))) == 0)
            return false;
    return true;
}

}  // namespace

long Database::runAction(const Plan& plan, const std::string& shown,
                         const std::vector<vb::Variant>& params) {
    sqlite3_int64 before = sqlite3_total_changes64(db_);
    if (!plan.intoTable.empty()) {
        // SELECT ... INTO: a new table with the declared types of the selected columns.
        Atomic work(*this);
        std::string columns;
        {
            Stmt sel = prepare(plan.statements[0], shown);
            SelectShape shape = analyzeSelect(plan.statements[0]);
            int n = sqlite3_column_count(sel.get());
            std::vector<int> entryOf, itemOf;
            bool attributed = attribute(*this, shape, n, entryOf, itemOf);
            for (int i = 0; i < n; ++i) {
                sqlite3_stmt* s = sel.get();
                std::string decl;
                const TableInfo* ti = nullptr;
                if (const TableColumn* origin = originColumn(*this, s, i, ti)) {
                    const TableColumn& col = *origin;
                    decl = col.autoIncrement ? "LONG" : col.decl;
                    if (!col.collation.empty() && !iequals(col.collation, "BINARY"))
                        decl += " COLLATE " + col.collation;
                } else if (const char* d = sqlite3_column_decltype(s, i)) {
                    decl = d;
                } else if (attributed) {
                    const SelectItem& item =
                        shape.items[static_cast<size_t>(itemOf[static_cast<size_t>(i)])];
                    decl = declForType(inferType(shape.nodes, item.begin, item.end,
                                                 [&](const std::string& q, const std::string& col) {
                                                     return columnType(*this, shape, q, col);
                                                 }));
                }
                if (i > 0) columns += ", ";
                columns += quoteName(columnText(sqlite3_column_name(s, i)));
                if (!decl.empty()) columns += " " + decl;
            }
        }
        exec("CREATE TABLE " + quoteName(plan.intoTable) + " (" + columns + ")", shown);
        {
            Stmt insert = prepare(
                "INSERT INTO " + quoteName(plan.intoTable) + " " + plan.statements[0], shown);
            insert.bindAll(params);
            while (insert.step()) {
            }
        }
        // Counted before the commit, which adds the program's mark.
        const long changed = static_cast<long>(sqlite3_total_changes64(db_) - before);
        work.commit();
        schemaChanged();
        return changed;
    }
    bool several = plan.statements.size() > 1;
    std::unique_ptr<Atomic> work;
    if (several) work = std::make_unique<Atomic>(*this);
    size_t used = 0;
    for (const std::string& text : plan.statements) {
        Stmt stmt = prepare(text, shown);
        // A write on its own is a transaction of its own too, so that its commit carries the
        // program's mark (commit()).
        if (!work && level_ == 0 && sqlite3_get_autocommit(db_) && writesRows(stmt.get()))
            work = std::make_unique<Atomic>(*this);
        int count = sqlite3_bind_parameter_count(stmt.get());
        std::vector<vb::Variant> mine;
        for (int i = 0; i < count && used < params.size(); ++i) mine.push_back(params[used++]);
        stmt.bindAll(mine);
        while (stmt.step()) {
        }
    }
    const long changed = static_cast<long>(sqlite3_total_changes64(db_) - before);
    if (work) work->commit();
    return changed;
}

}  // namespace ado::detail
