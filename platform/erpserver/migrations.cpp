#include "migrations.h"

#include "messages.h"
#include "records.h"
#include "store.h"

namespace erpserver {

namespace {

void CreateCoreTables(Store& store)
{
    store.exec(R"sql(
CREATE TABLE server_settings (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    host TEXT NOT NULL,
    runtime_program TEXT NOT NULL,
    environment TEXT NOT NULL
);
CREATE TABLE companies (
    number INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    blocked INTEGER NOT NULL DEFAULT 0 CHECK (blocked IN (0, 1)),
    has_service_parameters INTEGER NOT NULL DEFAULT 0 CHECK (has_service_parameters IN (0, 1))
);
CREATE TABLE company_parameters (
    company INTEGER PRIMARY KEY REFERENCES companies (number) ON DELETE CASCADE,
    first_day_of_week INTEGER NOT NULL CHECK (first_day_of_week BETWEEN 1 AND 7),
    drag_snap_minutes INTEGER NOT NULL CHECK (drag_snap_minutes > 0)
);
CREATE TABLE users (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL
);
CREATE TABLE user_companies (
    user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    PRIMARY KEY (user_id, company)
);
)sql");
}

void CreateMessages(Store& store)
{
    store.exec(R"sql(
CREATE TABLE erp_messages (
    code TEXT PRIMARY KEY,
    caption TEXT NOT NULL,
    text TEXT NOT NULL
);
)sql");
    for (const MessageText& m : BuiltInMessages())
        SaveMessage(store, ErpMessage{m.code, m.caption, m.text});
}

}  // namespace

const std::vector<Migration>& Migrations()
{
    static const std::vector<Migration> steps = {
        {1, "server settings, companies and users", CreateCoreTables},
        {2, "ERP messages", CreateMessages},
    };
    return steps;
}

}  // namespace erpserver
