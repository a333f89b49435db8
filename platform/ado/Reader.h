#pragma once
// ado::Reader: the rows of a query, or the groups of a SHAPE command that groups one query
// (COMPUTE ... BY, with or without SUMs), read forward-only straight from SQLite, one at a time:
// the reader holds the row it is on (for a group, the group's own rows, its chapter) and nothing
// before or after it. Its rows have the fields, values and chapters the client-side Recordset
// gives for the same command, in the same order.
//
// A group is the run of rows with equal BY values as the query gives them, so the query orders
// its rows by the BY columns (as every grouped report's command does); rows of a group that
// come apart raise vb::Err (adErrFeatureNotAvailable, GroupsApart) when the second run shows,
// and the caller reads the command through a Recordset instead. A reader is read once; another
// pass opens another reader.

#include <memory>
#include <string>
#include <string_view>

namespace ado {

class Connection;
class Recordset;

class Reader {
  public:
    // The text of the error a group whose rows come apart raises.
    static constexpr const char* GroupsApart =
        "The rows of a group do not come together: the command cannot be read forward.";

    // Whether `command` is one the reader takes: a query, or a SHAPE command of one query and a
    // COMPUTE ... BY (no APPEND, no nested SHAPE).
    static bool readsForward(std::string_view command);

    // Runs the command on `connection` (which the reader keeps for its life); vb::Err for a
    // command the reader does not take (adErrInvalidArgument) and for what the database answers.
    Reader(std::shared_ptr<Connection> connection, const std::string& command);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // On to the next row (the first on the first call); false after the last. The row before
    // goes.
    bool next();
    // The row it is on, as a read-only recordset of that one row (a group's chapter field gives
    // the group's rows); nullptr before the first next() and after the last.
    const std::shared_ptr<Recordset>& row() const;

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace ado
