#pragma once
// One transaction on a connection, as a scope: the work between construction and commit() is all
// or nothing. The destructor rolls back unless commit() ran, so every exit other than the commit
// (an exception, an early return) leaves the database as it was. Transactions nest through the
// connection's savepoints, so a guard inside another guard's scope commits into the outer one.

#include "ado/Connection.h"

namespace ado {

class Transaction {
  public:
    explicit Transaction(ConnectionPtr conn) : conn_(std::move(conn)) {
        conn_->BeginTrans();
        open_ = true;
    }
    ~Transaction() {
        if (!open_) return;
        try {
            conn_->RollbackTrans();
        } catch (...) {
            // A rollback that fails leaves nothing of ours to undo; a destructor must not throw.
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits; a refused commit raises and the destructor then rolls back.
    void commit() {
        if (!open_) return;
        conn_->CommitTrans();
        open_ = false;
    }
    // The connection the work runs on.
    const ConnectionPtr& connection() const { return conn_; }

  private:
    ConnectionPtr conn_;
    bool open_ = false;
};

}  // namespace ado
