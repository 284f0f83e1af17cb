/*
 * Builds the server's database schema in four numbered steps and fills in the rows that every
 * database needs. Migrations hands out the list; each entry pairs a number and a name with a
 * function that works on the Store it is given. The order matters: step 3 refers to the companies
 * and users of step 1, and step 4 puts indexes on the orders and activities of step 3. The tables
 * are created without IF NOT EXISTS, so a step that runs a second time on the same database fails
 * at its first table.
 */
#include "migrations.h"

#include "messages.h"
#include "records.h"
#include "store.h"

namespace erpserver {

namespace {

// Creates the tables that a login and a choice of company rest on. user_companies links users to
// companies: its key is the pair, so the same link cannot be stored twice, and deleting either the
// user or the company takes the link along. company_parameters is keyed by the company alone,
// which allows one row per company at most. Its two values have no default, so an insert must
// supply both; a first day of 0 or 8 and a snap of 0 minutes are rejected by the checks.
void CreateCoreTables(Store& store)
{
    // The whole text goes to exec in one call and holds several statements, each ended by its
    // semicolon. In server_settings the primary key together with CHECK (id = 1) leaves room for a
    // single row: a second insert fails either on the key, with id 1, or on the check, with
    // another id. A company inserted with only a number and a name is not blocked but also has no
    // service parameters, because both flags start at 0. User names are compared exactly by
    // UNIQUE, so "Anna" and "anna" are two users.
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

// Creates the message table and fills it from the table in messages.cpp, in that order, since the
// rows need the table to exist. The texts are copied at the moment the step runs. A database that
// has taken this step does not follow later edits of messages.cpp by itself; a new or changed text
// reaches it only when something saves it again.
void CreateMessages(Store& store)
{
    // The three columns match the three members of MessageText, in the same order. The code is the
    // primary key, so a lookup by code finds one row at most and needs no further index. Caption
    // and text may be empty but not null, so a reader of a found row gets both.
    store.exec(R"sql(
CREATE TABLE erp_messages (
    code TEXT PRIMARY KEY,
    caption TEXT NOT NULL,
    text TEXT NOT NULL
);
)sql");
    // Each row becomes a Message with its members given by position: code, caption, text. All
    // three are texts, so a swapped pair would still compile and would store the caption as the
    // message or the other way round. A new member in MessageText is not carried over until it is
    // added here and to the table.
    for (const MessageText& m : BuiltInMessages())
        SaveMessage(store, Message{m.code, m.caption, m.text});
}

// The planning data of each company: reference data, the installed base,
// service orders with their activities, planned maintenance, and the
// planners' named settings. Every table is keyed by company first.
void CreatePlanningTables(Store& store)
{
    // The company leads the keys, so two companies can use the same code; only status_texts has no
    // company and holds for all of them. Deleting an order removes its activities, and these
    // remove their material, by the cascades. Codes such as orders.service_center are plain texts
    // without a foreign key: an unknown code is accepted, and '' means none. The key of
    // user_settings is also the conflict target of SaveUserSetting, which fails if the two differ.
    // Notes after -- end at the line break, so the lines of this text must not be joined.
    store.exec(R"sql(
CREATE TABLE status_texts (
    kind INTEGER NOT NULL CHECK (kind IN (1, 2)),  -- 1 orders and activities, 2 planned activities
    number INTEGER NOT NULL,
    text TEXT NOT NULL,
    PRIMARY KEY (kind, number)
);
CREATE TABLE service_centers (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    code TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (company, code)
);
CREATE TABLE service_areas (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    code TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    service_center TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (company, code)
);
CREATE TABLE service_cars (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    code TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (company, code)
);
CREATE TABLE skills (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    code TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (company, code)
);
-- Working time: minutes after midnight, and the working days as digits
-- 1 (Monday) to 7 (Sunday).
CREATE TABLE calendars (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    code TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    day_start INTEGER NOT NULL DEFAULT 480,
    day_end INTEGER NOT NULL DEFAULT 1020,
    work_days TEXT NOT NULL DEFAULT '12345',
    PRIMARY KEY (company, code)
);
CREATE TABLE employees (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    code TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT '',
    foreman TEXT NOT NULL DEFAULT '',
    service_area TEXT NOT NULL DEFAULT '',
    service_car TEXT NOT NULL DEFAULT '',
    login_code TEXT NOT NULL DEFAULT '',
    max_overtime TEXT NOT NULL DEFAULT '',
    service_center TEXT NOT NULL DEFAULT '',
    calendar TEXT NOT NULL DEFAULT '',
    utilization_factor INTEGER NOT NULL DEFAULT 100,  -- percent of the calendar time that may be planned
    PRIMARY KEY (company, code)
);
CREATE INDEX employees_by_center ON employees (company, service_center, service_area, code);
CREATE TABLE employee_skills (
    company INTEGER NOT NULL,
    employee TEXT NOT NULL,
    skill TEXT NOT NULL,
    PRIMARY KEY (company, employee, skill),
    FOREIGN KEY (company, employee) REFERENCES employees (company, code) ON DELETE CASCADE
);
CREATE TABLE addresses (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    code TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT '',
    street TEXT NOT NULL DEFAULT '',
    postcode TEXT NOT NULL DEFAULT '',
    city TEXT NOT NULL DEFAULT '',
    country TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (company, code)
);
CREATE TABLE business_partners (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    code TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT '',
    address TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (company, code)
);
CREATE TABLE contacts (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    code TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT '',
    business_partner TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (company, code)
);
CREATE TABLE service_contracts (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    code TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    business_partner TEXT NOT NULL DEFAULT '',
    start_date INTEGER NOT NULL DEFAULT 0,
    end_date INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (company, code)
);
CREATE TABLE interruption_reasons (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    code TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (company, code)
);
-- Service procedures double as the hatch codes of the board, so their
-- codes are numbers.
CREATE TABLE service_procedures (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    code INTEGER NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (company, code)
);
-- The priority time scale: "solution time to" a number of hours.
CREATE TABLE priority_timescale (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    threshold_hours TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (company, position)
);
CREATE TABLE configurations (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    code TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    search_argument TEXT NOT NULL DEFAULT '',
    start_date INTEGER NOT NULL DEFAULT 0,
    maintenance_planned_till INTEGER NOT NULL DEFAULT 0,
    service_center TEXT NOT NULL DEFAULT '',
    service_area TEXT NOT NULL DEFAULT '',
    responsible_engineer TEXT NOT NULL DEFAULT '',
    preferred_engineer_1 TEXT NOT NULL DEFAULT '',
    preferred_engineer_2 TEXT NOT NULL DEFAULT '',
    usage_class TEXT NOT NULL DEFAULT '',
    owner TEXT NOT NULL DEFAULT '',
    sold_to TEXT NOT NULL DEFAULT '',
    contact TEXT NOT NULL DEFAULT '',
    location_address TEXT NOT NULL DEFAULT '',
    ownership_address TEXT NOT NULL DEFAULT '',
    distance_zone TEXT NOT NULL DEFAULT '',
    travel_distance INTEGER NOT NULL DEFAULT 0,
    travelling_time INTEGER NOT NULL DEFAULT 0,
    extra_information TEXT NOT NULL DEFAULT '',
    call_out_charge INTEGER NOT NULL DEFAULT 0,
    call_out_currency TEXT NOT NULL DEFAULT '',
    modem TEXT NOT NULL DEFAULT '',
    work_center TEXT NOT NULL DEFAULT '',
    calendar TEXT NOT NULL DEFAULT '',
    priority TEXT NOT NULL DEFAULT '',
    page_allowed INTEGER NOT NULL DEFAULT 0,
    contract TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (company, code)
);
CREATE INDEX configurations_by_center ON configurations (company, service_center, service_area, code);
CREATE TABLE orders (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    number TEXT NOT NULL,
    configuration TEXT NOT NULL DEFAULT '',
    location_address TEXT NOT NULL DEFAULT '',
    project TEXT NOT NULL DEFAULT '',
    order_date INTEGER NOT NULL DEFAULT 0,
    status INTEGER NOT NULL DEFAULT 5,
    service_center TEXT NOT NULL DEFAULT '',
    service_area TEXT NOT NULL DEFAULT '',
    engineer TEXT NOT NULL DEFAULT '',
    service_car TEXT NOT NULL DEFAULT '',
    blocked INTEGER NOT NULL DEFAULT 0,
    interrupted INTEGER NOT NULL DEFAULT 0,
    interruption_reason TEXT NOT NULL DEFAULT '',
    order_duration INTEGER NOT NULL DEFAULT 0,
    travel_duration INTEGER NOT NULL DEFAULT 0,
    planned_start INTEGER NOT NULL DEFAULT 0,
    planned_finish INTEGER NOT NULL DEFAULT 0,
    earliest_start INTEGER NOT NULL DEFAULT 0,
    latest_finish INTEGER NOT NULL DEFAULT 0,
    overtime INTEGER NOT NULL DEFAULT 0,
    appointment INTEGER NOT NULL DEFAULT 0,
    reschedule_with_detail INTEGER NOT NULL DEFAULT 0,
    travel_start INTEGER NOT NULL DEFAULT 0,
    execution_start INTEGER NOT NULL DEFAULT 0,
    execution_finish INTEGER NOT NULL DEFAULT 0,
    blank_order_sheet TEXT NOT NULL DEFAULT '',
    sales_representative TEXT NOT NULL DEFAULT '',
    line_of_business TEXT NOT NULL DEFAULT '',
    sales_price_list TEXT NOT NULL DEFAULT '',
    terms_of_payment TEXT NOT NULL DEFAULT '',
    late_payment_surcharge TEXT NOT NULL DEFAULT '',
    currency TEXT NOT NULL DEFAULT '',
    currency_rate_factor TEXT NOT NULL DEFAULT '',
    currency_rate TEXT NOT NULL DEFAULT '',
    currency_rate_unit TEXT NOT NULL DEFAULT '',
    rate_method TEXT NOT NULL DEFAULT '',
    country TEXT NOT NULL DEFAULT '',
    tax INTEGER NOT NULL DEFAULT 0,
    tax_code TEXT NOT NULL DEFAULT '',
    service_contract TEXT NOT NULL DEFAULT '',
    quotation TEXT NOT NULL DEFAULT '',
    total_invoice INTEGER NOT NULL DEFAULT 0,
    sold_to TEXT NOT NULL DEFAULT '',
    sold_to_address TEXT NOT NULL DEFAULT '',
    sold_to_contact TEXT NOT NULL DEFAULT '',
    reference_a TEXT NOT NULL DEFAULT '',
    reference_b TEXT NOT NULL DEFAULT '',
    invoice_to TEXT NOT NULL DEFAULT '',
    invoice_to_address TEXT NOT NULL DEFAULT '',
    invoice_to_contact TEXT NOT NULL DEFAULT '',
    pay_by TEXT NOT NULL DEFAULT '',
    pay_by_address TEXT NOT NULL DEFAULT '',
    pay_by_contact TEXT NOT NULL DEFAULT '',
    ship_to TEXT NOT NULL DEFAULT '',
    ship_to_address TEXT NOT NULL DEFAULT '',
    ship_to_contact TEXT NOT NULL DEFAULT '',
    cancel_reason TEXT NOT NULL DEFAULT '',
    cancel_date TEXT NOT NULL DEFAULT '',
    order_text INTEGER NOT NULL DEFAULT 0,
    cancel_text INTEGER NOT NULL DEFAULT 0,
    invoice_text INTEGER NOT NULL DEFAULT 0,
    description TEXT NOT NULL DEFAULT '',
    emergency INTEGER NOT NULL DEFAULT 0,
    page_frequency TEXT NOT NULL DEFAULT '',
    dispatch_time INTEGER NOT NULL DEFAULT 0,
    duration_unit TEXT NOT NULL DEFAULT '',
    utilization INTEGER NOT NULL DEFAULT 0,  -- percent of the engineer's day the order takes
    PRIMARY KEY (company, number)
);
CREATE INDEX orders_by_engineer ON orders (company, engineer, number);
CREATE INDEX orders_by_configuration ON orders (company, configuration, number);
CREATE TABLE activities (
    company INTEGER NOT NULL,
    order_number TEXT NOT NULL,
    line INTEGER NOT NULL,
    reference_activity TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    service_type TEXT NOT NULL DEFAULT '',
    search_argument TEXT NOT NULL DEFAULT '',
    activity_group TEXT NOT NULL DEFAULT '',
    configuration TEXT NOT NULL DEFAULT '',
    object TEXT NOT NULL DEFAULT '',
    object_number TEXT NOT NULL DEFAULT '',
    model TEXT NOT NULL DEFAULT '',
    planned_activity TEXT NOT NULL DEFAULT '',
    call TEXT NOT NULL DEFAULT '',
    field_change_order TEXT NOT NULL DEFAULT '',
    coverage_time INTEGER NOT NULL DEFAULT 0,
    response_time TEXT NOT NULL DEFAULT '',
    problem_priority TEXT NOT NULL DEFAULT '',
    customer_priority TEXT NOT NULL DEFAULT '',
    object_priority TEXT NOT NULL DEFAULT '',
    problem TEXT NOT NULL DEFAULT '',
    solution TEXT NOT NULL DEFAULT '',
    change_method TEXT NOT NULL DEFAULT '',
    former_object TEXT NOT NULL DEFAULT '',
    former_object_number TEXT NOT NULL DEFAULT '',
    new_object TEXT NOT NULL DEFAULT '',
    new_object_number TEXT NOT NULL DEFAULT '',
    status INTEGER NOT NULL DEFAULT 5,
    skill_1 TEXT NOT NULL DEFAULT '',
    skill_2 TEXT NOT NULL DEFAULT '',
    skill_3 TEXT NOT NULL DEFAULT '',
    buy_from TEXT NOT NULL DEFAULT '',
    service_item TEXT NOT NULL DEFAULT '',
    measurement_type TEXT NOT NULL DEFAULT '',
    checklist TEXT NOT NULL DEFAULT '',
    norm_value_i TEXT NOT NULL DEFAULT '',
    norm_value_d TEXT NOT NULL DEFAULT '',
    actual_value_i TEXT NOT NULL DEFAULT '',
    actual_value_d TEXT NOT NULL DEFAULT '',
    main_counter TEXT NOT NULL DEFAULT '',
    downtime_ratio INTEGER NOT NULL DEFAULT 0,
    duration INTEGER NOT NULL DEFAULT 0,
    appointment INTEGER NOT NULL DEFAULT 0,
    planned_start INTEGER NOT NULL DEFAULT 0,
    planned_finish INTEGER NOT NULL DEFAULT 0,
    earliest_start INTEGER NOT NULL DEFAULT 0,
    latest_finish INTEGER NOT NULL DEFAULT 0,
    execution_start INTEGER NOT NULL DEFAULT 0,
    execution_finish INTEGER NOT NULL DEFAULT 0,
    activity_text INTEGER NOT NULL DEFAULT 0,
    call_text INTEGER NOT NULL DEFAULT 0,
    solution_text INTEGER NOT NULL DEFAULT 0,
    service_procedure INTEGER NOT NULL DEFAULT 0,
    tax_code TEXT NOT NULL DEFAULT '',
    engineer TEXT NOT NULL DEFAULT '',
    duration_unit TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (company, order_number, line),
    FOREIGN KEY (company, order_number) REFERENCES orders (company, number) ON DELETE CASCADE
);
CREATE INDEX activities_by_engineer ON activities (company, engineer, order_number, line);
-- Material that an order's activities need; the release checks read it.
CREATE TABLE order_material (
    company INTEGER NOT NULL,
    order_number TEXT NOT NULL,
    line INTEGER NOT NULL,
    position INTEGER NOT NULL,
    item TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    quantity INTEGER NOT NULL DEFAULT 1,
    available INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (company, order_number, line, position),
    FOREIGN KEY (company, order_number, line) REFERENCES activities (company, order_number, line) ON DELETE CASCADE
);
CREATE TABLE planned_activities (
    company INTEGER NOT NULL,
    configuration TEXT NOT NULL,
    activity TEXT NOT NULL,
    activity_number INTEGER NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    text_exists INTEGER NOT NULL DEFAULT 0,
    search_argument TEXT NOT NULL DEFAULT '',
    activity_group TEXT NOT NULL DEFAULT '',
    service_type TEXT NOT NULL DEFAULT '',
    service_center TEXT NOT NULL DEFAULT '',
    checklist TEXT NOT NULL DEFAULT '',
    object TEXT NOT NULL DEFAULT '',
    object_number TEXT NOT NULL DEFAULT '',
    earliest_start INTEGER NOT NULL DEFAULT 0,
    latest_finish INTEGER NOT NULL DEFAULT 0,
    planned_start INTEGER NOT NULL DEFAULT 0,
    planned_finish INTEGER NOT NULL DEFAULT 0,
    measurement_type TEXT NOT NULL DEFAULT '',
    independent_value TEXT NOT NULL DEFAULT '',
    dependent_value TEXT NOT NULL DEFAULT '',
    actual_duration INTEGER NOT NULL DEFAULT 0,
    travel_duration INTEGER NOT NULL DEFAULT 0,
    skill_1 TEXT NOT NULL DEFAULT '',
    skill_2 TEXT NOT NULL DEFAULT '',
    skill_3 TEXT NOT NULL DEFAULT '',
    disturbance_factor INTEGER NOT NULL DEFAULT 0,
    appointment INTEGER NOT NULL DEFAULT 0,
    status INTEGER NOT NULL DEFAULT 5,
    buy_from TEXT NOT NULL DEFAULT '',
    subcontracting_item TEXT NOT NULL DEFAULT '',
    change_method TEXT NOT NULL DEFAULT '',
    former_object TEXT NOT NULL DEFAULT '',
    former_object_number TEXT NOT NULL DEFAULT '',
    new_object TEXT NOT NULL DEFAULT '',
    new_object_number TEXT NOT NULL DEFAULT '',
    service_order TEXT NOT NULL DEFAULT '',
    activity_line TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (company, configuration, activity, activity_number),
    FOREIGN KEY (company, configuration) REFERENCES configurations (company, code) ON DELETE CASCADE
);
-- A planner's named settings, per company and user. The lists hold
-- decimal numbers separated by blanks: six hatch codes, ten priority
-- values, and sixteen colours (status 0 to 11, background 0 to 3).
CREATE TABLE user_settings (
    company INTEGER NOT NULL REFERENCES companies (number) ON DELETE CASCADE,
    user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    code TEXT NOT NULL,
    description TEXT NOT NULL,
    data_view INTEGER NOT NULL,
    time_view INTEGER NOT NULL,
    begin_date INTEGER NOT NULL,
    end_date INTEGER NOT NULL,
    service_center TEXT NOT NULL,
    service_area TEXT NOT NULL,
    employee_from TEXT NOT NULL,
    employee_to TEXT NOT NULL,
    from_date INTEGER NOT NULL,
    to_date INTEGER NOT NULL,
    configuration_from TEXT NOT NULL,
    configuration_to TEXT NOT NULL,
    status_mask INTEGER NOT NULL,
    hatch_codes TEXT NOT NULL,
    priorities TEXT NOT NULL,
    colour_scheme INTEGER NOT NULL,
    colours TEXT NOT NULL,
    PRIMARY KEY (company, user_id, code)
);
)sql");
    // The status texts are the ERP's own; every database has them.
    static const struct {
        // Chooses the list a number belongs to, and must be 1 or 2 to pass the table's check. Kind
        // 1 has seven rows here and kind 2 has three. A third kind would need a change of that
        // check as well as new rows.
        int kind;
        // Has a meaning only together with the kind: 10 is "Planned" for an order or activity but
        // "Released" for a planned activity, and 15 is "Released" for the first and "Final" for
        // the second. A lookup by number alone would find two rows for 5, 10 and 15. The status
        // columns of orders, activities and planned_activities start at 5, which is "Free" in both
        // kinds. The numbers have gaps, so they cannot serve as positions in a list.
        int number;
        // The wording stored for the status. The column is NOT NULL, so a row without a text would
        // make the insert, and with it the step, fail.
        const char* text;
    } kStatusTexts[] = {
        {1, 5, "Free"},    {1, 10, "Planned"},  {1, 15, "Released"}, {1, 20, "Completed"}, {1, 23, "Costed"},
        {1, 25, "Closed"}, {1, 35, "Canceled"}, {2, 5, "Free"},      {2, 10, "Released"},  {2, 15, "Final"},
    };
    // The loop must follow the exec above, because the INSERT cannot be prepared before
    // status_texts exists. It is a plain INSERT with no conflict clause: a repeated pair of kind
    // and number in the list breaks the primary key and stops the step instead of replacing the
    // earlier text. The first pass, for example, binds 1, 5 and "Free" to ?1, ?2 and ?3 and stores
    // one row; ten passes store the ten rows.
    for (const auto& s : kStatusTexts)
        store.prepare("INSERT INTO status_texts (kind, number, text) VALUES (?1, ?2, ?3)")
            .bind(1, s.kind)
            .bind(2, s.number)
            .bind(3, s.text)
            .run();
}

// The release road of each company and the pages sent to engineers on
// emergency releases.
void CreateReleaseTables(Store& store)
{
    // The key of engineer_pages is the order, without the engineer, so an order holds one page at
    // most: a second plain insert for it fails even when it names another engineer. The page goes
    // away with its order, but the engineer is not tied to the employees table. A
    // planning_parameters row that leaves out plain_release gets 0, while a company may have no
    // row at all. The two indexes sort an engineer's work by planned start, where those of step 3
    // sort it by order number. They also take in rows already stored, so the step works on a
    // filled database.
    store.exec(R"sql(
CREATE TABLE planning_parameters (
    company INTEGER PRIMARY KEY REFERENCES companies (number) ON DELETE CASCADE,
    plain_release INTEGER NOT NULL DEFAULT 0 CHECK (plain_release IN (0, 1))
);
CREATE TABLE engineer_pages (
    company INTEGER NOT NULL,
    order_number TEXT NOT NULL,
    engineer TEXT NOT NULL,
    message TEXT NOT NULL,
    PRIMARY KEY (company, order_number),
    FOREIGN KEY (company, order_number) REFERENCES orders (company, number) ON DELETE CASCADE
);
CREATE INDEX orders_by_engineer_start ON orders (company, engineer, planned_start);
CREATE INDEX activities_by_engineer_start ON activities (company, engineer, planned_start);
)sql");
}

}  // namespace

// The list is a static inside the function, built on the first call and kept until the program
// ends. It is therefore ready even when it is asked for before main runs, and a caller may hold on
// to the reference. The list is const, so a caller cannot add or reorder steps.
const std::vector<Migration>& Migrations()
{
    // The entries stand in the order of their numbers, and a later step may use whatever an
    // earlier one created. A new step belongs at the end, with number 5, and has to be a function
    // that takes a Store. Editing the SQL of an older step does not change a database that already
    // has its tables, because CREATE TABLE does not alter an existing one; a new column for
    // orders, for example, needs a step of its own with ALTER TABLE. Otherwise old and new
    // databases would end up with different schemas.
    static const std::vector<Migration> steps = {
        {1, "server settings, companies and users", CreateCoreTables},
        {2, "ERP messages", CreateMessages},
        {3, "planning data and named settings", CreatePlanningTables},
        {4, "release road and engineer pages", CreateReleaseTables},
    };
    return steps;
}

}  // namespace erpserver
