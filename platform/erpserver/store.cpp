#include "store.h"

#include "deadlinetimer.h"
#include "migrations.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace erpserver {

namespace {

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The database holds the users' password hashes: a new one, and each
// folder made for it, is for its owner alone, whatever the umask. SQLite
// gives the -wal and -shm files the mode of the database file.
void CreatePrivately(const std::string& path)
{
    const std::filesystem::path file(path);
    std::filesystem::path folder;
    for (const auto& part : file.parent_path()) {
        folder /= part;
        if (::mkdir(folder.c_str(), 0700) == 0) {
            ::chmod(folder.c_str(), 0700);
        } else if (errno != EEXIST) {
            throw StoreError("cannot create the folder " + folder.string() + ": " + std::strerror(errno));
        }
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return;
        throw StoreError("cannot create the ERP database " + path + ": " + std::strerror(errno));
    }
    ::fchmod(fd, 0600);
    ::close(fd);
}

// The commits of every store of this process, counted after each has taken
// place: a shared read begun before the count moved on is outdated.
std::atomic<std::uint64_t> g_commits{0};

// SQLite calls this after each commit in write-ahead logging, with the
// write lock given up. It stands in for SQLite's own hook, which checkpoints
// the log once it holds 1,000 pages.
int AfterCommit(void*, sqlite3* db, const char* name, int pages)
{
    g_commits.fetch_add(1, std::memory_order_release);
    if (pages >= 1000)
        sqlite3_wal_checkpoint(db, name);
    return SQLITE_OK;
}

StoreError::Cause CauseOf(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return StoreError::Cause::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: return StoreError::Cause::ReadOnly;
    case SQLITE_FULL: return StoreError::Cause::DiskFull;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return StoreError::Cause::Damaged;
    case SQLITE_IOERR:
        // The shared-memory file beside a database in write-ahead mode
        // could not grow: the disk is full.
        return code == SQLITE_IOERR_SHMSIZE ? StoreError::Cause::DiskFull : StoreError::Cause::Other;
    default: return StoreError::Cause::Other;
    }
}

// The error of the last failed call on db, taken at once so that nothing
// run afterwards (a rollback) can replace it.
StoreError LastError(sqlite3* db, const std::string& what)
{
    return StoreError(what + ": " + sqlite3_errmsg(db), CauseOf(sqlite3_extended_errcode(db)));
}

}  // namespace

std::string StoreError::reason() const
{
    if (!m_reason.empty())
        return m_reason;
    switch (m_cause) {
    case Cause::Busy: return "The ERP database is busy: other saves kept it locked for more than 5 seconds.";
    case Cause::ReadOnly: return "The ERP database cannot be written (it is read-only).";
    case Cause::DiskFull: return "The ERP database cannot be written: the disk is full.";
    case Cause::Damaged: return "The ERP database file is damaged, or it is not a database.";
    case Cause::Other: break;
    }
    return std::string("The ERP database failed (") + what() + ").";
}

std::string DefaultDatabasePath()
{
    if (std::string path = EnvironmentValue("DORVANE_ERP_DATABASE"); !path.empty())
        return path;
    // A relative XDG_DATA_HOME is invalid and is ignored, as the XDG rules say.
    std::filesystem::path base = EnvironmentValue("XDG_DATA_HOME");
    if (base.empty() || base.is_relative()) {
        const std::string home = EnvironmentValue("HOME");
        if (home.empty())
            return {};
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return (base / "dorvane" / "erp.sqlite").string();
}

// ---------------------------------------------------------------------------

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db)
{
    if (sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail("cannot prepare a statement");
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::fail(const char* what) const
{
    throw LastError(m_db, what);
}

Statement& Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        fail("cannot bind a value");
    return *this;
}

Statement& Statement::bind(int index, std::string_view text)
{
    if (sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail("cannot bind a text");
    return *this;
}

bool Statement::step()
{
    switch (sqlite3_step(m_stmt)) {
    case SQLITE_ROW: return true;
    case SQLITE_DONE: return false;
    default: fail("statement failed");
    }
}

void Statement::run()
{
    while (step()) {
    }
}

std::int64_t Statement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

std::string Statement::columnText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column))) : std::string();
}

void Statement::appendColumnText(int column, std::string& out) const
{
    // Integers are written here rather than by SQLite, which would keep a
    // text copy of each one in the row until the statement is reset.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL: return;
    case SQLITE_INTEGER: {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(m_stmt, column)).ptr;
        out.append(digits, end);
        return;
    }
    default:
        if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)))
            out.append(text, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
    }
}

void Statement::clear()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::readOnly() const
{
    return sqlite3_stmt_readonly(m_stmt) != 0;
}

// ---------------------------------------------------------------------------

Store::Store(const std::string& path, OpenMode mode, int targetVersion) : m_path(path)
{
    if (path.empty())
        throw StoreError("no database path is given");
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::CreateIfMissing)
        CreatePrivately(path);
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        const std::string reason = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        std::error_code error;
        if (!std::filesystem::exists(path, error) && !error)
            throw StoreError("there is no ERP database at " + path, StoreError::Cause::Other,
                             "There is no ERP database at " + path + "; it is made with 'dorvane-erp init'.");
        throw StoreError("cannot open the ERP database " + path + ": " + reason);
    }
    try {
        sqlite3_busy_timeout(m_db, 5000);
        exec("PRAGMA foreign_keys = ON");
        m_version = m_versionWhenOpened = readVersion();
        migrate(targetVersion == kLatestVersion ? LatestVersion() : targetVersion);
        // Write-ahead logging: readers do not wait for a writer, and a read
        // costs fewer file-system calls. Where the file system cannot do it
        // the database stays in its journal mode.
        sqlite3_exec(m_db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        startSharing();
    } catch (...) {
        m_statements.clear();
        sqlite3_close(m_db);
        throw;
    }
}

Store::~Store()
{
    m_timer.reset();
    endSharedReadHeld();
    m_beginRead.reset();
    m_endRead.reset();
    m_statements.clear();
    sqlite3_close(m_db);
}

int Store::LatestVersion()
{
    return Migrations().empty() ? 0 : Migrations().back().version;
}

Statement& Store::prepare(const std::string& sql)
{
    if (m_callDepth == 0)
        endSharedRead();
    auto& slot = m_statements[sql];
    if (!slot)
        slot = std::make_unique<Statement>(m_db, sql);
    else
        slot->clear();
    if (!slot->readOnly())
        endSharedRead();
    return *slot;
}

void Store::exec(const std::string& sql)
{
    endSharedRead();
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string reason = message ? message : sqlite3_errmsg(m_db);
        sqlite3_free(message);
        throw StoreError("statement failed: " + reason, CauseOf(sqlite3_extended_errcode(m_db)));
    }
}

void Store::requireWritable()
{
    if (sqlite3_db_readonly(m_db, "main") == 1)
        throw StoreError("the ERP database " + m_path + " was opened read-only", StoreError::Cause::ReadOnly);
    // Taking the write lock shows a database that others hold, or whose
    // journal cannot be written; nothing is written.
    transaction([] {});
}

void Store::begin()
{
    // The outermost level is a write transaction; nested levels are
    // savepoints inside it. (exec ends a shared read first.)
    if (m_transactionDepth == 0)
        exec("BEGIN IMMEDIATE");
    else
        exec("SAVEPOINT level" + std::to_string(m_transactionDepth));
    ++m_transactionDepth;
}

void Store::commit()
{
    if (m_transactionDepth == 1)
        exec("COMMIT");
    else
        exec("RELEASE level" + std::to_string(m_transactionDepth - 1));
    --m_transactionDepth;
}

void Store::rollback()
{
    // Never throws: it runs while another exception is on its way. After
    // some errors (a full disk, an I/O error) SQLite has rolled the whole
    // transaction back itself: then there is nothing left to roll back.
    --m_transactionDepth;
    if (sqlite3_get_autocommit(m_db) != 0)
        return;
    if (m_transactionDepth == 0) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const std::string name = "level" + std::to_string(m_transactionDepth);
        sqlite3_exec(m_db, ("ROLLBACK TO " + name).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, ("RELEASE " + name).c_str(), nullptr, nullptr, nullptr);
    }
}

// ---------------------------------------------------------------------------
// Shared reads

Store::Call::Call(Store& store, Kind kind) : m_store(store), m_lock(store.m_connection)
{
    if (++m_store.m_callDepth == 1 && kind != Kind::Writes)
        m_store.renewSharedRead(kind == Kind::ReadsAhead ? m_store.m_bound / 2 : m_store.m_bound);
    else if (kind == Kind::Writes)
        m_store.endSharedReadHeld();
}

Store::Call::~Call()
{
    --m_store.m_callDepth;
}

void Store::setSharedReads(std::chrono::milliseconds bound, std::function<Clock::time_point()> now)
{
    // The timer reads the clock: it goes while the clock is changed.
    endSharedRead();
    m_timer.reset();
    m_bound = bound;
    m_now = std::move(now);
}

void Store::startSharing()
{
    Statement mode(m_db, "PRAGMA journal_mode");
    m_sharing = mode.step() && mode.columnText(0) == "wal";
    mode.clear();
    if (!m_sharing)
        return;
    sqlite3_wal_hook(m_db, AfterCommit, nullptr);
    m_beginRead = std::make_unique<Statement>(m_db, "BEGIN");
    m_endRead = std::make_unique<Statement>(m_db, "COMMIT");
}

void Store::renewSharedRead(std::chrono::milliseconds keepWithin)
{
    if (!m_sharing || m_transactionDepth != 0)
        return;
    const Clock::time_point now = m_now();
    const std::uint64_t commits = g_commits.load(std::memory_order_acquire);
    if (m_readOpen) {
        // SQLite ends a transaction itself after some errors.
        if (now - m_readStarted < keepWithin && commits == m_readWrites && sqlite3_get_autocommit(m_db) == 0)
            return;
        endSharedReadHeld();
    }
    if (!m_timer)
        m_timer = std::make_unique<DeadlineTimer>(m_now, [this] { endExpiredSharedRead(); });
    // BEGIN takes no lock yet: the first read of the call does. Its age is
    // counted from here, which is never later.
    try {
        m_beginRead->clear();
        m_beginRead->run();
    } catch (const StoreError&) {
        return;  // the call reads without sharing
    }
    m_readOpen = true;
    ++m_readSerial;
    m_readStarted = now;
    m_readWrites = commits;
    m_timer->arm(now + m_bound);
}

void Store::endSharedRead()
{
    // Without the timer no other thread reaches the connection.
    if (!m_timer)
        return;
    const std::lock_guard lock(m_connection);
    endSharedReadHeld();
}

void Store::endSharedReadHeld()
{
    if (!m_readOpen)
        return;
    m_readOpen = false;
    if (sqlite3_get_autocommit(m_db) != 0)
        return;
    // A read commits without writing; statements still running keep their
    // rows until they are reset.
    try {
        m_endRead->clear();
        m_endRead->run();
    } catch (const StoreError&) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Store::endExpiredSharedRead()
{
    // A read begun since the timer came due has armed it again.
    const std::lock_guard lock(m_connection);
    if (m_readOpen && m_now() - m_readStarted >= m_bound)
        endSharedReadHeld();
}

int Store::readVersion()
{
    Statement& query = prepare("PRAGMA user_version");
    const int version = query.step() ? query.columnInt(0) : 0;
    query.clear();
    return version;
}

void Store::migrate(int targetVersion)
{
    if (m_version > LatestVersion())
        throw StoreError("the ERP database " + m_path + " has schema version " + std::to_string(m_version) +
                             ", which is newer than this program supports (version " +
                             std::to_string(LatestVersion()) + ")",
                         StoreError::Cause::Other,
                         "The ERP database has schema version " + std::to_string(m_version) +
                             ", which is newer than this program supports (version " +
                             std::to_string(LatestVersion()) + "); it needs a newer program.");
    for (const Migration& step : Migrations()) {
        if (step.version <= m_version || step.version > targetVersion)
            continue;
        try {
            transaction([&] {
                step.apply(*this);
                // PRAGMA takes no parameters; the number is our own constant.
                exec("PRAGMA user_version = " + std::to_string(step.version));
            });
        } catch (const StoreError& e) {
            throw StoreError("cannot migrate the ERP database to version " + std::to_string(step.version) + " (" +
                                 step.description + "): " + e.what(),
                             e.cause());
        }
        m_version = step.version;
    }
}

}  // namespace erpserver
