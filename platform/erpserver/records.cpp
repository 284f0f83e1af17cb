/*
 * Maps plain structs to rows through the statements that Store caches by their SQL text. Lookups
 * bind a key, step once, copy the columns into a struct and clear the statement; a missing row
 * comes back as an empty optional. Saves run a single upsert, so callers need not know whether the
 * row exists. Nothing here opens a transaction, so a caller that needs several calls to succeed or
 * fail together wraps them in Store::transaction. SQL failures surface as StoreError.
 */
#include "records.h"

#include "store.h"

namespace erpserver {

// The settings are one row, fixed at id 1. Without that row the result is empty, and
// CErpSession::login then refuses the login.
std::optional<ServerSettings> LoadServerSettings(Store& store)
{
    Statement& q = store.prepare("SELECT host, runtime_program, environment FROM server_settings WHERE id = 1");
    if (!q.step())
        return std::nullopt;
    ServerSettings s{q.columnText(0), q.columnText(1), q.columnText(2)};
    // A statement left standing on a row keeps its read transaction open, so it is reset once the
    // values are copied out. The struct owns its strings and outlives the reset.
    q.clear();
    return s;
}

void SaveServerSettings(Store& store, const ServerSettings& settings)
{
    // Each numbered parameter appears in both the insert and the update branch, so one bind serves
    // both.
    store
        .prepare("INSERT INTO server_settings (id, host, runtime_program, environment) VALUES (1, ?1, ?2, ?3) "
                 "ON CONFLICT (id) DO UPDATE SET host = ?1, runtime_program = ?2, environment = ?3")
        .bind(1, settings.host)
        .bind(2, settings.runtimeProgram)
        .bind(3, settings.environment)
        .run();
}

namespace {

// Reads by position: both callers must select number, name, blocked, has_service_parameters in
// that order. A row 7, "North", 0, 1 gives company 7, not blocked, with service parameters.
// Stepping and clearing stay with the caller.
Company ReadCompany(const Statement& q)
{
    return Company{q.columnInt(0), q.columnText(1), q.columnInt(2) != 0, q.columnInt(3) != 0};
}

}  // namespace

std::optional<Company> FindCompany(Store& store, int number)
{
    Statement& q =
        store.prepare("SELECT number, name, blocked, has_service_parameters FROM companies WHERE number = ?1");
    q.bind(1, number);
    if (!q.step())
        return std::nullopt;
    Company c = ReadCompany(q);
    q.clear();
    return c;
}

std::vector<Company> ListCompanies(Store& store)
{
    Statement& q = store.prepare("SELECT number, name, blocked, has_service_parameters FROM companies ORDER BY number");
    std::vector<Company> companies;
    // Runs until no row is left, which ends the read without a clear.
    while (q.step())
        companies.push_back(ReadCompany(q));
    return companies;
}

void SaveCompany(Store& store, const Company& company)
{
    store
        .prepare("INSERT INTO companies (number, name, blocked, has_service_parameters) VALUES (?1, ?2, ?3, ?4) "
                 "ON CONFLICT (number) DO UPDATE SET name = ?2, blocked = ?3, has_service_parameters = ?4")
        .bind(1, company.number)
        .bind(2, company.name)
        .bind(3, company.blocked)
        .bind(4, company.hasServiceParameters)
        .run();
}

// An empty result means the company has no row; kDefaultBoardNumbers is not filled in here.
std::optional<BoardNumbers> FindBoardNumbers(Store& store, int company)
{
    Statement& q =
        store.prepare("SELECT first_day_of_week, drag_snap_minutes FROM company_parameters WHERE company = ?1");
    q.bind(1, company);
    if (!q.step())
        return std::nullopt;
    BoardNumbers n{q.columnInt(0), q.columnInt(1)};
    q.clear();
    return n;
}

// Stores both numbers as given, without a range check.
void SaveBoardNumbers(Store& store, int company, const BoardNumbers& numbers)
{
    store
        .prepare("INSERT INTO company_parameters (company, first_day_of_week, drag_snap_minutes) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (company) DO UPDATE SET first_day_of_week = ?2, drag_snap_minutes = ?3")
        .bind(1, company)
        .bind(2, numbers.firstDayOfWeek)
        .bind(3, numbers.dragSnapMinutes)
        .run();
}

std::optional<User> FindUser(Store& store, const std::string& name)
{
    Statement& q = store.prepare("SELECT id, name, password_hash FROM users WHERE name = ?1");
    q.bind(1, name);
    if (!q.step())
        return std::nullopt;
    User u{q.columnInt(0), q.columnText(1), q.columnText(2)};
    q.clear();
    return u;
}

int AddUser(Store& store, const std::string& name, const std::string& passwordHash)
{
    store.prepare("INSERT INTO users (name, password_hash) VALUES (?1, ?2)").bind(1, name).bind(2, passwordHash).run();
    // The id is read back by name, after the insert has succeeded.
    Statement& q = store.prepare("SELECT id FROM users WHERE name = ?1");
    q.bind(1, name);
    if (!q.step())
        throw StoreError("the new user " + name + " cannot be read back");
    const int id = q.columnInt(0);
    q.clear();
    return id;
}

// An id that matches no user changes nothing and raises no error.
void SetPasswordHash(Store& store, int userId, const std::string& passwordHash)
{
    store.prepare("UPDATE users SET password_hash = ?2 WHERE id = ?1").bind(1, userId).bind(2, passwordHash).run();
}

void GrantCompany(Store& store, int userId, int company)
{
    // OR IGNORE skips a row that would break a uniqueness constraint; a foreign key violation
    // still throws, as Store turns those checks on.
    store.prepare("INSERT OR IGNORE INTO user_companies (user_id, company) VALUES (?1, ?2)")
        .bind(1, userId)
        .bind(2, company)
        .run();
}

// The row's existence is the whole answer; the company's blocked flag is not consulted.
bool HasCompanyRight(Store& store, int userId, int company)
{
    Statement& q = store.prepare("SELECT 1 FROM user_companies WHERE user_id = ?1 AND company = ?2");
    q.bind(1, userId).bind(2, company);
    const bool found = q.step();
    q.clear();
    return found;
}

std::optional<Message> FindMessage(Store& store, const std::string& code)
{
    Statement& q = store.prepare("SELECT code, caption, text FROM erp_messages WHERE code = ?1");
    q.bind(1, code);
    if (!q.step())
        return std::nullopt;
    Message m{q.columnText(0), q.columnText(1), q.columnText(2)};
    q.clear();
    return m;
}

void SaveMessage(Store& store, const Message& message)
{
    store
        .prepare("INSERT INTO erp_messages (code, caption, text) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (code) DO UPDATE SET caption = ?2, text = ?3")
        .bind(1, message.code)
        .bind(2, message.caption)
        .bind(3, message.text)
        .run();
}

}  // namespace erpserver
