// The ERP server's SQLite store: one connection, a cache of prepared
// statements, a transaction helper, the numbered schema migrations and the
// read transaction that consecutive calls of the framework share.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace erpserver {

// Where the ERP database lives: $DORVANE_ERP_DATABASE when set, else
// $XDG_DATA_HOME/dorvane/erp.sqlite, with ~/.local/share as the XDG default.
// Empty when neither the variables nor a home folder give a place.
std::string DefaultDatabasePath();

// Any failure of the store: the database cannot be opened, has a schema this
// program does not know, or a statement failed. what() is the technical
// account; reason() says in a planner's words why a change was not stored.
class StoreError : public std::runtime_error {
public:
    enum class Cause {
        Other,
        Busy,      // other writers held the database past the wait
        ReadOnly,  // the file, its folder or the connection cannot be written
        DiskFull,
        Damaged,  // the file is no database, or a damaged one
    };
    // `reason`, when given, replaces the reason of the cause.
    explicit StoreError(const std::string& what, Cause cause = Cause::Other, std::string reason = {})
        : std::runtime_error(what), m_cause(cause), m_reason(std::move(reason))
    {
    }
    Cause cause() const noexcept { return m_cause; }
    std::string reason() const;

private:
    Cause m_cause;
    std::string m_reason;
};

// A prepared statement owned by its Store. Parameters are numbered from 1,
// columns from 0.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }

    // Steps once: true while a row is there, false when the statement is done.
    bool step();
    // Steps to the end, for statements that return no rows.
    void run();

    std::int64_t columnInt64(int column) const;
    int columnInt(int column) const { return static_cast<int>(columnInt64(column)); }
    std::string columnText(int column) const;
    // Appends the column's text, the same as columnText gives, without
    // making a string of it first.
    void appendColumnText(int column, std::string& out) const;

    // Ready for the next use: reset and without bindings.
    void clear();

    // False for a statement that may change the database.
    bool readOnly() const;

private:
    [[noreturn]] void fail(const char* what) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

class DeadlineTimer;

// Shared reads: the calls of the framework are short and come in long runs
// (a board row is one list call and a detail call per item), and starting
// and ending a read transaction for each call costs file locks and a file
// check each time. So consecutive calls (each holding a Store::Call) share
// one read transaction, under three rules:
//   - it is never older than the bound (kSharedReadBound, 20 ms): the first
//     call after that begins a new one, and the store's timer thread ends
//     it when no call comes, so an idle connection holds no read and never
//     holds off a checkpoint for longer than the bound;
//   - a call that writes (Call::Kind::Writes) ends it before it runs, so
//     that all the call reads is the store as it is now; and any write of
//     this connection (a transaction, or a statement that may change the
//     database) ends it first, so the next read sees the write;
//   - a write by any other store of this process ends it at the next call;
//   - a call that reads ahead for the calls after it (Call::Kind::ReadsAhead)
//     keeps a shared read only while it has at least half the bound left,
//     else begins a new one, so that what it read ahead lasts for them.
// A write by another program is thus seen at the latest by the first call
// once the bound has passed. Only a database in write-ahead logging shares
// reads (in other journal modes a read would hold writers off).
//
// Threads: the store belongs to one thread. Its timer thread touches the
// connection only to end a shared read, with the connection held; a Call
// holds it for its whole call, and outside calls prepare(), exec() and
// transaction() end a shared read first, so that none is open while
// statements run outside a call.
class Store {
public:
    enum class OpenMode { ExistingOnly, CreateIfMissing };
    static constexpr int kLatestVersion = -1;
    // How old a shared read may grow. The calls of a Reload take a few
    // microseconds each, so within 20 ms thousands of them share one read;
    // and 20 ms is less than a planner can notice, so no planner reads the
    // store older than that and no checkpoint is held off for longer.
    static constexpr std::chrono::milliseconds kSharedReadBound{20};
    using Clock = std::chrono::steady_clock;

    // Opens the database and migrates it up to `targetVersion` (the newest by
    // default). A database newer than this program is refused. A database
    // that CreateIfMissing makes, and any folder made for it, can be read
    // by its owner only (0600, 0700).
    Store(const std::string& path, OpenMode mode, int targetVersion = kLatestVersion);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The newest schema version this program knows.
    static int LatestVersion();

    const std::string& path() const { return m_path; }
    // The schema version now, and the one found when the database was opened.
    int version() const { return m_version; }
    int versionWhenOpened() const { return m_versionWhenOpened; }

    // A cached statement for `sql`, reset and without bindings. Use it before
    // asking for the same statement again.
    Statement& prepare(const std::string& sql);

    // Holds the store for one call of the framework: the reads made during
    // the call may share the read transaction that the calls before it
    // began (see above).
    class Call {
    public:
        // A call that writes reads nothing from a shared read.
        enum class Kind { Reads, ReadsAhead, Writes };
        Call(Store& store, Kind kind);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        Store& m_store;
        std::unique_lock<std::recursive_mutex> m_lock;
    };

    // Names the shared read open now (a new number for each), 0 when none
    // is: what a call read in one shared read, a later call in the same
    // one would read again. Inside a call.
    std::uint64_t sharedRead() const { return m_readOpen ? m_readSerial : 0; }

    // The bound of a shared read and the clock it is measured by (the
    // clock is called from the timer thread too). For tests.
    void setSharedReads(std::chrono::milliseconds bound, std::function<Clock::time_point()> now);

    // Runs statements without parameters (schema changes).
    void exec(const std::string& sql);

    // Throws the StoreError a write would meet now when the database
    // cannot be written at all (read-only, or held by other writers past
    // the wait); writes nothing.
    void requireWritable();

    // Runs `body` in one write transaction: committed when it returns,
    // rolled back when it throws (the exception goes on). Nested calls run
    // as savepoints inside the outer transaction.
    template <class F> decltype(auto) transaction(F&& body)
    {
        begin();
        try {
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                commit();
            } else {
                decltype(auto) result = body();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

private:
    void begin();
    void commit();
    void rollback();
    int readVersion();
    void migrate(int targetVersion);
    void startSharing();
    // At the start of a call: keeps a shared read that is still good and
    // younger than `keepWithin`, or begins a new one. Connection held.
    void renewSharedRead(std::chrono::milliseconds keepWithin);
    // Ends the shared read, if one is open.
    void endSharedRead();
    // Ends it with the connection held.
    void endSharedReadHeld();
    // The timer's expiry: ends the shared read once the bound has passed.
    void endExpiredSharedRead();

    std::string m_path;
    sqlite3* m_db = nullptr;
    int m_version = 0;
    int m_versionWhenOpened = 0;
    std::map<std::string, std::unique_ptr<Statement>> m_statements;
    int m_transactionDepth = 0;

    // Shared reads. Everything below is the connection's: guarded by
    // m_connection once the timer exists.
    bool m_sharing = false;  // the journal mode allows shared reads
    std::chrono::milliseconds m_bound = kSharedReadBound;
    std::function<Clock::time_point()> m_now = [] { return Clock::now(); };
    std::recursive_mutex m_connection;
    int m_callDepth = 0;  // Calls on the store's thread; only that thread reads it
    bool m_readOpen = false;
    std::uint64_t m_readSerial = 0;
    Clock::time_point m_readStarted;
    std::uint64_t m_readWrites = 0;  // the process's write count when it began
    std::unique_ptr<Statement> m_beginRead;
    std::unique_ptr<Statement> m_endRead;
    std::unique_ptr<DeadlineTimer> m_timer;  // made at the first shared read; goes first
};

}  // namespace erpserver
