// The forward-only reader; the contract is in Reader.h.
#include "ado/Reader.h"

#include <unordered_set>
#include <vector>

#include "ado/Connection.h"
#include "ado/Enums.h"
#include "ado/Recordset.h"
#include "ado/detail/Database.h"
#include "ado/detail/FieldType.h"
#include "ado/detail/RowStore.h"
#include "ado/detail/Shape.h"
#include "ado/detail/ShapeParser.h"
#include "vb/Err.h"

namespace ado {

using detail::Row;
using detail::RowStore;

namespace {

// The one query of a command the reader takes, and its COMPUTE (nullptr for a plain query).
struct Forward {
    std::unique_ptr<detail::ShapeCommand> shape;
    std::string sql, source;
    const detail::ShapeCompute* compute = nullptr;
};

bool forwardOf(std::string_view command, Forward& out) {
    if (!detail::isShapeCommand(command)) {
        out.sql = out.source = std::string(command);
        return true;
    }
    out.shape = detail::parseShape(command);
    const detail::ShapeCommand& c = *out.shape;
    if (c.table.shape || !c.appends.empty() || !c.compute) return false;
    out.sql = c.table.sql;
    out.source = c.table.text;
    out.compute = c.compute.get();
    return true;
}

}  // namespace

struct Reader::State {
    std::shared_ptr<Connection> connection;
    Forward forward;
    std::shared_ptr<const detail::Plan> plan;
    detail::Stmt stmt;
    std::unique_ptr<detail::RowReader> reader;
    std::unique_ptr<detail::Grouping> grouping;
    std::string levelName;
    bool pending = false;  // the statement is on a row of the next group, not read yet
    bool done = false;
    std::unordered_set<std::string> finished;  // the keys of the groups read
    std::shared_ptr<Recordset> row;

    std::shared_ptr<RowStore> newStore() const {
        auto store = std::make_shared<RowStore>();
        store->columns = plan->columns;
        store->fieldCount = plan->fieldCount;
        return store;
    }
    // The rows read from the statement into their own store, which the recordset of the
    // current row holds.
    void readRow() {
        auto store = newStore();
        reader->read(stmt.get(), store->addRow());
        detail::typeUntypedColumns(*store);
        store->indexNames();
        row = Recordset::overRows(std::move(store), connection, forward.source);
    }
    void readGroup() {
        auto store = newStore();
        auto rows = std::make_shared<std::vector<Row*>>();
        std::string key, next;
        reader->read(stmt.get(), store->addRow());
        rows->push_back(&store->rows.back());
        if (!grouping) {
            store->indexNames();
            grouping = std::make_unique<detail::Grouping>(*store, *forward.compute, levelName);
        }
        grouping->key(*rows->front(), key);
        if (!finished.insert(key).second)
            throw vb::Err(adErrFeatureNotAvailable, GroupsApart, "ado");
        pending = false;
        while (stmt.step()) {
            Row& r = store->addRow();
            reader->read(stmt.get(), r);
            grouping->key(r, next);
            if (next != key) {
                // The statement stays on the next group's first row, read again into a store
                // of its own: this one keeps its group alone.
                pending = true;
                break;
            }
            rows->push_back(&r);
        }
        if (!pending) done = true;
        detail::typeUntypedColumns(*store);
        store->indexNames();
        auto parent = std::make_shared<RowStore>();
        parent->columns = grouping->columns();
        parent->fieldCount = parent->columns.size();
        grouping->fill(parent->addRow(), store, rows, forward.source);
        parent->indexNames();
        row = Recordset::overRows(std::move(parent), connection, forward.source);
    }
};

bool Reader::readsForward(std::string_view command) {
    Forward f;
    try {
        return forwardOf(command, f);
    } catch (const vb::Err&) {
        return false;
    }
}

Reader::Reader(std::shared_ptr<Connection> connection, const std::string& command)
    : s_(std::make_unique<State>()) {
    State& s = *s_;
    s.connection = std::move(connection);
    if (!forwardOf(command, s.forward))
        throw vb::Err(adErrInvalidArgument,
                      "The command is no query or grouped query that can be read forward.", "ado");
    if (s.forward.shape)
        s.levelName =
            s.forward.shape->alias.empty() ? s.forward.shape->table.text : s.forward.shape->alias;
    detail::Database& db = s.connection->database();
    s.plan = db.plan(s.forward.sql);
    // Only queries: a statement that changes data is refused before it runs.
    if (!s.plan->rows)
        throw vb::Err(adErrInvalidArgument,
                      "{" + s.forward.sql + "} is no query: it returns no rows.", "ado");
    s.stmt = db.prepare(s.plan->statements[0], s.forward.sql);
    s.reader = std::make_unique<detail::RowReader>(s.plan->columns);
}

Reader::~Reader() = default;

bool Reader::next() {
    State& s = *s_;
    s.row.reset();
    if (s.done) return false;
    if (!s.forward.compute) {
        if (!s.stmt.step()) {
            s.done = true;
            return false;
        }
        s.readRow();
        return true;
    }
    if (!s.pending && !s.stmt.step()) {
        s.done = true;
        return false;
    }
    s.readGroup();
    return true;
}

const std::shared_ptr<Recordset>& Reader::row() const {
    return s_->row;
}

}  // namespace ado
