#pragma once
// ado::Connection: a connection to one database file, opened from an ADO connection string
// ("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>;..." or the data-shaping form
// "Provider=MSDATASHAPE; Data Provider=Microsoft.JET.OLEDB.4.0;Data Source=<file>"). The file is
// an SQLite 3 database whatever its extension. Connections are held by std::shared_ptr (make them
// with std::make_shared); several connections to one file are normal (WAL mode, busy timeout).
// The last connection to close leaves the file in rollback-journal mode, so that it opens again
// from read-only storage or for a user who may only read it (such a connection reads; its writes
// fail with SQLite's "attempt to write a readonly database").

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ado/Enums.h"
#include "vb/Err.h"
#include "vb/Variant.h"

struct sqlite3;

namespace ado {

class Command;
class Recordset;
class Connection;
namespace detail {
class Database;
}

// What the execute-complete notification reports, after every Execute, Command.Execute and
// Recordset.Open on the connection, whether it succeeded or not.
struct ExecuteCompleteEvent {
    long recordsAffected = 0;
    const vb::Err* error = nullptr;  // the failure, or nullptr
    int status = adStatusOK;         // adStatusOK or adStatusErrorsOccurred
    Command* command = nullptr;
    Recordset* recordset = nullptr;
    Connection* connection = nullptr;
};

class Connection : public vb::Object, public std::enable_shared_from_this<Connection> {
  public:
    Connection();
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The string set before Open; after Open the completed form: Provider, Data Provider (shaping
    // form), Data Source as the absolute file path, then the other keys as given (without
    // passwords unless "Persist Security Info=True").
    const std::string& ConnectionString() const { return connectionString_; }
    void setConnectionString(const std::string& s);
    const std::string& Provider() const { return provider_; }
    void setProvider(const std::string& p);
    int CursorLocation() const { return cursorLocation_; }
    void setCursorLocation(int v) { cursorLocation_ = v; }
    int State() const;

    // Opens the file named by Data Source. A missing file, a file that is no database, an empty
    // file or one locked by another program raises vb::Err naming the file; no file is ever
    // created. Err 3705 when already open.
    void Open(const std::string& connectionString = {}, const std::string& userId = {},
              const std::string& password = {}, int options = adOptionUnspecified);
    void Close();

    // Runs a Jet statement. A query gives a static, read-only recordset (nullptr with
    // adExecuteNoRecords); any other statement gives nullptr. `recordsAffected` receives the
    // number of rows changed. A refused statement raises vb::Err with the provider's message and
    // the statement text.
    std::shared_ptr<Recordset> Execute(const std::string& commandText,
                                       long* recordsAffected = nullptr,
                                       int options = adOptionUnspecified);

    // Transactions nest (savepoints inside); BeginTrans answers the new level.
    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    // Schema rowsets: adSchemaTables (TABLE_NAME, TABLE_TYPE "TABLE"/"VIEW"/"SYSTEM TABLE"/
    // "ACCESS TABLE", ...), adSchemaColumns (COLUMN_NAME, ORDINAL_POSITION, DATA_TYPE,
    // CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE, ...), adSchemaPrimaryKeys (COLUMN_NAME, ORDINAL,
    // PK_NAME). Restrictions in ADO's order (catalog, schema, table, column or table type); Empty
    // leaves one open. Names match without regard to case.
    std::shared_ptr<Recordset> OpenSchema(int schema,
                                          const std::vector<vb::Variant>& restrictions = {});

    // Execute-complete handlers: a token to remove it with.
    using ExecuteCompleteHandler = std::function<void(const ExecuteCompleteEvent&)>;
    int onExecuteComplete(ExecuteCompleteHandler handler);
    void removeHandler(int token);

    // The absolute path of the open database file; empty when closed.
    const std::string& DataSource() const { return dataSource_; }
    // The open database's SQLite handle, for work no statement of the layer does (a database
    // attached beside it); raises like database() when the connection is closed.
    sqlite3* handle();

    // For the layer's own classes: the open database (Err 3709 when the connection is closed)
    // and the notification.
    detail::Database& database();
    void fireExecuteComplete(long recordsAffected, const vb::Err* error, Command* command,
                             Recordset* recordset);

  private:
    std::string connectionString_;
    std::string provider_;
    std::string dataSource_;
    int cursorLocation_ = adUseServer;
    std::unique_ptr<detail::Database> db_;
    std::vector<std::pair<int, ExecuteCompleteHandler>> handlers_;
    int nextToken_ = 1;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// The value of one key of a connection string ("Data Source"), trimmed; "" when absent. Keys
// match without regard to case and blanks around them.
std::string connectionStringValue(const std::string& connectionString, const std::string& key);

// The busy timeout (milliseconds) of connections opened from now on; 5000 unless set: how long a
// call waits for another program's lock where the program does not answer for the wait.
void setBusyTimeout(int milliseconds);
int busyTimeout();

// A statement or an open that meets another program's lock on the database waits for it, on
// every connection of the process, the components' too. The first kQuietLockWaitMs it waits by
// itself, trying again every few milliseconds; from then on, where the program has set a lock
// wait, it asks the program at each try, on the thread of the call, which waits a moment and
// answers:
//  - Wait: try again; the busy timeout no longer bounds the wait, the program's answer does;
//  - GiveUp: the call fails, as any failure of the database does (what it had begun is undone),
//    its error saying that the wait was given up (lockWaitGivenUp);
//  - NotShown: the program leaves this wait alone (another thread's): the busy timeout bounds it,
//    and it is not asked again.
// `first` is true at the first ask of a wait. `ended` is told once a wait that was answered Wait
// or GiveUp is over (the lock had, given up, or the call failed otherwise), after the call's
// error is read; a wait in a call the layer did not make (SQLite's handle used directly) is told
// ended at the layer's next call on that connection. While the program is asked, the
// waiting connection refuses every other call of its own (SQLite's connection is not reentrant
// in its wait): the call raises, saying the database is locked by another program.
enum class LockWaitAnswer { Wait, GiveUp, NotShown };
struct LockWait {
    std::function<LockWaitAnswer(const std::string& file, bool first)> ask;
    std::function<void()> ended;
};
inline constexpr int kQuietLockWaitMs = 1000;
void setLockWait(LockWait wait);
// Whether an error's text is that of a call whose wait for another program's lock was given up.
bool lockWaitGivenUp(const std::string& description);

// A statement or an open that meets a page SQLite finds damaged raises "The database file
// '<file>' is damaged (<SQLite's words>)." followed by what `handler` answers for the file (empty
// for nothing), then the statement. The handler is told first, as the statement fails (`saving`:
// it ran in a transaction, which goes undone), so that the program settles the file once the
// error has reached its handler. For every connection of the process, the components' too.
void setDamagedFileHandler(std::function<std::string(const std::string& file, bool saving)> handler);

}  // namespace ado
