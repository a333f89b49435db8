/*
 * Turns a connection string into an open detail::Database and runs statements on it. Open reads
 * the pairs, settles the provider, opens the file and rewrites the string; from then on a non-null
 * db_ is what being open means. Execute, handle and the transaction calls reach the database
 * through database(), which raises when db_ is null. Execute sorts a command into shape,
 * row-returning or action and tells the handlers how it ended.
 */
#include "ado/Connection.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "ado/Recordset.h"
#include "ado/detail/Database.h"
#include "ado/detail/Names.h"
#include "ado/detail/ShapeParser.h"

namespace ado {

namespace {

int gBusyTimeoutMs = 5000;

[[noreturn]] void raise(long number, const std::string& text) {
    throw vb::Err(number, text, "ado");
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Strips one pair of equal quotes: 'x y' in apostrophes gives x y. A lone quote or an unequal pair
// stays as it is.
std::string unquote(std::string s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// Splits at semicolons outside quotes, keeping order and repeated keys. Data
// Source="a;b.mdb";Mode=Read gives two pairs, the first with the value a;b.mdb. A piece without
// '=' or with a blank key is dropped.
std::vector<std::pair<std::string, std::string>> parsePairs(const std::string& cs) {
    std::vector<std::pair<std::string, std::string>> out;
    std::string part;
    char quote = 0;
    auto flush = [&] {
        // Only the first '=' separates, so a=b=c gives the key a and the value b=c.
        size_t eq = part.find('=');
        if (eq != std::string::npos) {
            std::string key = trim(part.substr(0, eq));
            if (!key.empty()) out.emplace_back(key, unquote(trim(part.substr(eq + 1))));
        }
        part.clear();
    };
    for (char c : cs) {
        if (quote) {
            // Only the character that opened the quote closes it, so an apostrophe inside double
            // quotes is plain text. The quotes stay in part because unquote removes them after
            // trimming.
            if (c == quote) quote = 0;
            part += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            part += c;
        } else if (c == ';') {
            flush();
        } else {
            part += c;
        }
    }
    // The last pair needs no closing semicolon.
    flush();
    return out;
}

bool isJetProvider(const std::string& p) {
    std::string l = detail::lowerName(p);
    return l.find("jet.oledb") != std::string::npos || l.find("ace.oledb") != std::string::npos;
}

bool isSecret(const std::string& key) {
    std::string k = detail::lowerName(key);
    return k == "password" || k == "pwd" || k == "jet oledb:database password";
}

}  // namespace

std::string connectionStringValue(const std::string& connectionString, const std::string& key) {
    // The first match wins when a key is repeated.
    for (const auto& [k, v] : parsePairs(connectionString))
        if (detail::iequals(k, trim(key))) return v;
    return {};
}

void setBusyTimeout(int milliseconds) {
    gBusyTimeoutMs = milliseconds;
}
int busyTimeout() {
    return gBusyTimeoutMs;
}

void setDamagedFileHandler(std::function<std::string(const std::string& file, bool saving)> handler) {
    detail::setDamagedFileHandler(std::move(handler));
}

void setLockWait(LockWait wait) {
    detail::setLockWait(std::move(wait));
}
bool lockWaitGivenUp(const std::string& description) {
    return detail::lockWaitGivenUp(description);
}

Connection::Connection() = default;
// Releases the database as Close does, but without the closed check, whose exception must not
// leave a destructor.
Connection::~Connection() {
    detail::Database::release(std::move(db_));
}

void Connection::setConnectionString(const std::string& s) {
    // While open, the string describes the file in use, so it cannot be replaced.
    if (db_) raise(adErrObjectOpen, "Operation is not allowed when the object is open.");
    connectionString_ = s;
}

void Connection::setProvider(const std::string& p) {
    if (db_) raise(adErrObjectOpen, "Operation is not allowed when the object is open.");
    std::string v = trim(p);
    while (!v.empty() && (v.back() == ';' || v.back() == ' ')) v.pop_back();
    provider_ = v;
}

int Connection::State() const {
    return db_ ? adStateOpen : adStateClosed;
}

// The unnamed user, password and options arguments are ignored. An empty connectionString means
// the one set earlier. A new string is stored before it is checked, so it stays even when the open
// fails.
void Connection::Open(const std::string& connectionString, const std::string&, const std::string&,
                      int) {
    if (db_) raise(adErrObjectOpen, "Operation is not allowed when the object is open.");
    if (!connectionString.empty()) connectionString_ = connectionString;
    auto pairs = parsePairs(connectionString_);
    // provider_ is only the starting value: a Provider key in the string overrides it, and the
    // last of repeated keys wins.
    std::string provider = provider_, dataProvider, source;
    bool persist = false;
    for (const auto& [k, v] : pairs) {
        if (detail::iequals(k, "provider")) provider = v;
        if (detail::iequals(k, "data provider")) dataProvider = v;
        if (detail::iequals(k, "data source")) source = v;
        if (detail::iequals(k, "persist security info")) persist = detail::iequals(v, "true");
    }
    if (provider.empty()) provider = "Microsoft.Jet.OLEDB.4.0";
    bool shaping = detail::iequals(provider, "MSDATASHAPE");
    if (shaping && dataProvider.empty()) dataProvider = "Microsoft.JET.OLEDB.4.0";
    // With shaping, the provider that must be Jet or ACE is the data provider behind it.
    if (!(isJetProvider(provider) || (shaping && isJetProvider(dataProvider))))
        raise(adErrProviderNotFound,
              "Provider cannot be found. It may not be properly installed: '" +
                  (shaping ? dataProvider : provider) + "'.");
    if (source.empty())
        raise(adErrProvider, "The connection string names no database file (Data Source).");
    std::error_code ec;
    // The error_code form does not throw for a failed lookup; the source is then used as given.
    std::filesystem::path path = std::filesystem::absolute(source, ec);
    std::string file = ec ? source : path.lexically_normal().string();
    // When this throws, db_ stays null and provider_ and dataSource_ keep their earlier values.
    db_ = detail::Database::open(file, gBusyTimeoutMs);
    provider_ = provider;
    dataSource_ = file;

    std::string completed = "Provider=" + provider + ";";
    if (shaping) completed += "Data Provider=" + dataProvider + ";";
    completed += "Data Source=" + file;
    // With /app as the current directory, Data Source=a.mdb;Pwd=x;Mode=Read ends as Data
    // Source=/app/a.mdb;Mode=Read after the provider.
    for (const auto& [k, v] : pairs) {
        if (detail::iequals(k, "provider") || detail::iequals(k, "data provider") ||
            detail::iequals(k, "data source") || (!persist && isSecret(k)))
            continue;
        completed += ";" + k + "=" + v;
    }
    connectionString_ = completed;
}

void Connection::Close() {
    if (!db_) raise(adErrObjectClosed, "Operation is not allowed when the object is closed.");
    // connectionString_ is kept, so a later Open without arguments finds the same absolute path.
    detail::Database::release(std::move(db_));
    dataSource_.clear();
}

detail::Database& Connection::database() {
    if (!db_)
        raise(adErrInvalidConnection,
              "The connection cannot be used to perform this operation. It is either closed or "
              "invalid in this context.");
    return *db_;
}

sqlite3* Connection::handle() { return database().handle(); }

std::shared_ptr<Recordset> Connection::Execute(const std::string& commandText,
                                               long* recordsAffected, int options) {
    detail::Database& db = database();
    // openQuery is handed a shared pointer to this connection, so one not owned by a shared_ptr is
    // refused. This check and the closed check come before the try, so neither failure reaches the
    // handlers.
    auto self = weak_from_this().lock();
    if (!self) raise(adErrIllegalOperation, "A Connection is to be held by a std::shared_ptr.");
    std::shared_ptr<Recordset> rs;
    long n = 0;
    try {
        // adOptionUnspecified is -1, with all bits set, so it must be ruled out before testing
        // flags.
        bool table = options != adOptionUnspecified && (options & (adCmdTable | adCmdTableDirect));
        std::string sql = table ? "SELECT * FROM " + detail::quoteName(commandText) : commandText;
        bool shape = !table && detail::isShapeCommand(commandText);
        // A shape command has no plan, so the shape branch must be tested before plan->rows.
        auto plan = shape ? nullptr : db.plan(sql);
        if (shape) {
            rs = std::make_shared<Recordset>();
            rs->setCursorLocation(cursorLocation_);
            rs->openQuery(self, commandText, {}, adCmdText, false);
            n = -1;
        } else if (plan->rows) {
            if (options != adOptionUnspecified && (options & adExecuteNoRecords)) {
                detail::Stmt stmt = db.prepare(plan->statements[0], commandText);
                // Steps through all rows and discards them; n stays 0, whereas an opened recordset
                // reports -1.
                while (stmt.step()) {
                }
            } else {
                rs = std::make_shared<Recordset>();
                rs->setCursorLocation(cursorLocation_);
                rs->openQuery(self, commandText, {}, table ? adCmdTable : adCmdText, false);
                n = -1;
            }
        } else {
            n = db.runAction(*plan, commandText, {});
        }
    } catch (const vb::Err& e) {
        // Handlers hear of the failure before the caller does, and recordsAffected is left
        // untouched.
        fireExecuteComplete(0, &e, nullptr, nullptr);
        throw;
    }
    if (recordsAffected) *recordsAffected = n;
    fireExecuteComplete(n, nullptr, nullptr, rs.get());
    return rs;
}

int Connection::BeginTrans() {
    return database().begin();
}
void Connection::CommitTrans() {
    database().commit();
}
void Connection::RollbackTrans() {
    database().rollback();
}

int Connection::onExecuteComplete(ExecuteCompleteHandler handler) {
    // Tokens start at 1 and are not reused after a removal.
    handlers_.emplace_back(nextToken_, std::move(handler));
    return nextToken_++;
}

// An unknown token removes nothing.
void Connection::removeHandler(int token) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [token](const auto& h) { return h.first == token; }),
                    handlers_.end());
}

void Connection::fireExecuteComplete(long recordsAffected, const vb::Err* error, Command* command,
                                     Recordset* recordset) {
    if (handlers_.empty()) return;
    ExecuteCompleteEvent e;
    e.recordsAffected = recordsAffected;
    e.error = error;
    e.status = error ? adStatusErrorsOccurred : adStatusOK;
    e.command = command;
    e.recordset = recordset;
    e.connection = this;
    // Iterates over a copy, so a handler may add or remove handlers during the call; one removed
    // meanwhile still gets this event.
    auto handlers = handlers_;
    for (auto& [token, h] : handlers) h(e);
}

}  // namespace ado
