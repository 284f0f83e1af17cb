// The ERP server's SQLite store: one connection, a cache of prepared
// statements, a transaction helper and the numbered schema migrations.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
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

private:
    [[noreturn]] void fail(const char* what) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

class Store {
public:
    enum class OpenMode { ExistingOnly, CreateIfMissing };
    static constexpr int kLatestVersion = -1;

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

    std::string m_path;
    sqlite3* m_db = nullptr;
    int m_version = 0;
    int m_versionWhenOpened = 0;
    std::map<std::string, std::unique_ptr<Statement>> m_statements;
    int m_transactionDepth = 0;
};

}  // namespace erpserver
