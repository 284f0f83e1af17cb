// The framework's queries against a small database: named settings,
// reference data and the board's lists and reads, with filters, paging and
// the company scope.
#include "erptestsupport.h"

#include "platform/erpserver/passwords.h"
#include "platform/erpserver/records.h"
#include "platform/erpserver/store.h"

#include <QtTest>

#include <functional>
#include <set>

using namespace com;
using namespace erptest;
using erpserver::Store;

namespace {

// These ids select the framework call that CallI4, ResultOf and Invoke make. Arguments are purely
// positional and the order differs from id to id: kCenters takes the answer holder before the more
// holder, while kAreas takes the more holder first and the answer last. A new test has to copy the
// layout of its own id and not that of a neighbour.
constexpr DISPID kSetCompany = 120;
constexpr DISPID kListSettings = 104, kLoadSetting = 102, kSaveSetting = 128, kDeleteSetting = 40;
constexpr DISPID kCodeTable1 = 78, kCodeTable2 = 84, kCodeList = 86, kProcedures = 100;
constexpr DISPID kCenters = 94, kAreas = 92, kEmployees = 98, kConfiguration = 48;
constexpr DISPID kConfigurationCodes = 50, kConfigurations = 52, kMaintenanceConfigurations = 54;
constexpr DISPID kOrdersOfEmployee = 76, kOrdersOfConfiguration = 74, kActivitiesOfEmployee = 42;
constexpr DISPID kPlannedOfConfiguration = 80;
constexpr DISPID kOrderBoardLine = 90, kActivityBoardLine = 88, kOrder = 72, kActivity = 44;
constexpr DISPID kPlannedActivity = 82, kServiceEmployee = 96;

// Both users share host, environment and runtime program and differ only in name and password.
// CreateFixture stores the planner's values as the server settings, so a change to one of the
// shared values here has to be made in both lines.
const LoginData kPlanner{"erp-host", "planner", "planner secret", "env", "erprun"};
const LoginData kColleague{"erp-host", "colleague", "colleague secret", "env", "erprun"};

// Company 100 holds the data below; company 200 has a few records under the
// same codes with other texts; company 300 has nothing.
void CreateFixture(const std::string& path)
{
    Store store(path, Store::OpenMode::CreateIfMissing);
    // The whole fixture is written in one transaction on a local Store, which is gone again when
    // the function returns, before initTestCase points the server at the file.
    store.transaction([&] {
        SaveServerSettings(store, {kPlanner.host, kPlanner.runtimeProgram, kPlanner.environment});
        for (int c : {100, 200, 300})
            SaveCompany(store, {c, "Company " + std::to_string(c), false, true});
        for (const LoginData* user : {&kPlanner, &kColleague}) {
            const int id = AddUser(store, user->user, erpserver::HashPassword(user->password));
            // Both users are granted all three companies. A difference between users or companies
            // in the setting tests therefore comes from the scope of the data and not from a
            // missing grant. Company 999, used later for a refusal, is never created.
            for (int c : {100, 200, 300})
                GrantCompany(store, id, c);
        }
        store.exec(R"sql(
INSERT INTO service_centers (company, code, description) VALUES
  (100, 'C1', 'North'), (100, 'C2', 'South'), (100, 'C3', 'West'), (200, 'C1', 'Other North');
INSERT INTO service_areas (company, code, description, service_center) VALUES
  (100, 'A1', 'Leeds', 'C1'), (100, 'A2', 'York', 'C1'), (100, 'A3', 'Reading', 'C2'),
  (100, 'A4', 'Oxford', 'C2'), (100, 'A5', 'Bristol', 'C3');
INSERT INTO service_cars (company, code, description) VALUES (100, 'V1', 'Panel van, KX19 ABC');
INSERT INTO skills (company, code, description) VALUES (100, 'S1', 'Lifts'), (100, 'S2', 'Fire alarms');
INSERT INTO employees (company, code, name, foreman, service_area, service_car, login_code, max_overtime,
                       service_center) VALUES
  (100, 'E1', 'Ann Archer', 'E3', 'A1', 'V1', 'aarcher', '2', 'C1'),
  (100, 'E2', 'Bob Baker', '', 'A2', '', 'bbaker', '1', 'C1'),
  (100, 'E3', 'Cai Cooper', '', 'A3', '', 'ccooper', '1', 'C2'),
  (100, 'E4', 'Dee Dyer', '', 'A3', '', 'ddyer', '1', 'C2'),
  (100, 'E5', 'Eve Evans', '', 'A5', '', 'eevans', '1', 'C3'),
  (200, 'E1', 'Finn Fowler', '', '', '', 'ffowler', '1', 'C1');
INSERT INTO employee_skills (company, employee, skill) VALUES (100, 'E1', 'S2'), (100, 'E1', 'S1');
INSERT INTO addresses (company, code, name, street, postcode, city) VALUES
  (100, 'L1', 'Harbour View', '1 Quay Street', 'LS1 4AB', 'Leeds'),
  (100, 'L2', 'Harbour View Accounts', '9 Mill Lane', 'LS2 7CD', 'Leeds');
INSERT INTO business_partners (company, code, name, address) VALUES (100, 'BP1', 'Harbour View Ltd', 'L2');
INSERT INTO contacts (company, code, name, business_partner) VALUES (100, 'CT1', 'Gail Green', 'BP1');
INSERT INTO configurations (company, code, description, service_center, service_area, responsible_engineer,
                            location_address, ownership_address, sold_to, contact, page_allowed, contract) VALUES
  (100, 'K1', 'Passenger lift', 'C1', 'A1', 'E1', 'L1', 'L2', 'BP1', 'CT1', 1, 'SC-1'),
  (100, 'K2', 'Boiler', 'C1', 'A2', '', '', '', '', '', 0, ''),
  (100, 'K3', 'Chiller', 'C2', 'A3', '', '', '', '', '', 0, ''),
  (100, 'K4', 'Fire panel', 'C2', 'A3', '', '', '', '', '', 0, ''),
  (100, 'K5', 'Generator', 'C3', 'A5', '', '', '', '', '', 0, '');
INSERT INTO orders (company, number, configuration, status, engineer, planned_start, planned_finish, blocked,
                    service_center, service_area) VALUES
  (100, 'O1', 'K1', 5, 'E1', 100, 200, 0, 'C1', 'A1'),
  (100, 'O2', 'K2', 10, 'E1', 300, 400, 0, 'C1', 'A2'),
  (100, 'O3', 'K1', 15, 'E1', 500, 600, 1, 'C1', 'A1'),
  (100, 'O4', 'K3', 20, 'E1', 700, 800, 0, 'C2', 'A3'),
  (100, 'O5', 'K1', 35, 'E1', 900, 1000, 0, 'C1', 'A1'),
  (100, 'O6', 'K1', 5, 'E2', 100, 200, 0, 'C1', 'A2'),
  (200, 'O1', 'K1', 5, 'E1', 100, 200, 0, 'C1', 'A1');
UPDATE orders SET description = 'Lift stuck', service_car = 'V1', location_address = 'L1', sold_to = 'BP1',
                  emergency = 1, duration_unit = 'min' WHERE company = 100 AND number = 'O1';
UPDATE orders SET description = 'Other company''s order' WHERE company = 200;
INSERT INTO activities (company, order_number, line, configuration, status, engineer, planned_start, planned_finish,
                        service_procedure, skill_1, duration_unit) VALUES
  (100, 'O1', 5, 'K1', 5, 'E1', 100, 150, 20, 'S1', 'min'),
  (100, 'O1', 10, 'K1', 5, 'E1', 150, 200, 20, '', 'min'),
  (100, 'O2', 10, 'K2', 10, 'E1', 300, 400, 10, '', 'min'),
  (100, 'O3', 10, 'K1', 15, 'E2', 500, 600, 10, '', 'min'),
  (100, 'O4', 10, 'K3', 20, 'E1', 700, 800, 10, '', 'min');
INSERT INTO planned_activities (company, configuration, activity, activity_number, status, service_center,
                                service_type, earliest_start, latest_finish, planned_start, planned_finish) VALUES
  (100, 'K1', 'PM-A', 1, 5, 'C1', '10', 11, 14, 12, 13),
  (100, 'K1', 'PM-A', 2, 10, 'C1', '10', 0, 0, 0, 0),
  (100, 'K1', 'PM-Q', 1, 15, 'C1', '30', 0, 0, 0, 0),
  (100, 'K1', 'PM-Q', 2, 5, 'C1', '30', 0, 0, 0, 0),
  (100, 'K1', 'PM-Q', 10, 5, 'C1', '30', 0, 0, 0, 0),
  (100, 'K3', 'PM-M', 1, 5, 'C2', '10', 0, 0, 0, 0);
INSERT INTO priority_timescale (company, position, threshold_hours, description) VALUES
  (100, 2, '24', 'Solution time to 24 hours'), (100, 1, '4', 'Solution time to 4 hours');
INSERT INTO service_procedures (company, code, description) VALUES (100, 20, 'Breakdown repair'),
  (100, 10, 'Preventive maintenance');
)sql");
    });
}

// A text holder is filled through its dispatch id 1. Tests seed it with a word such as "stale" or
// "untouched" to tell an answer that was written, even an empty one, from a holder the call left
// alone; without a seed those two look the same.
Ptr<IDispatch> Text(const std::string& initial = {})
{
    auto holder = Create(erpserver::kTextHolderClass);
    if (!initial.empty())
        CallBool(holder, 1, {Variant::BStr(initial)});
    return holder;
}

Ptr<IDispatch> Number()
{
    return Create(erpserver::kNumberHolderClass);
}

// Passing nullptr yields a null dispatch argument, which nullHoldersWriteNothing uses to stand in
// for an absent holder.
Variant D(const Ptr<IDispatch>& holder)
{
    return Variant::Dispatch(holder);
}
Variant S(const std::string& text)
{
    return Variant::BStr(text);
}
Variant N(int value)
{
    return Variant::I4(value);
}

// Empty text gives no parts at all, so an empty answer counts as zero records and not as one blank
// record. Otherwise empty parts are kept, also at the end: "a||b|" split at '|' gives "a", "",
// "b", "". The tests on field counts and field positions depend on that.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(separator, begin);
        // On the last part end is npos, so the length end - begin runs past the text; substr cuts
        // it to what is left.
        parts.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos)
            return parts;
        begin = end + 1;
    }
}

// The selection's flags and range as the board sends them by default.
struct Filter {
    // With the defaults nothing is filtered out: every status is wanted, blocked orders are
    // included, the range 0 to 100000 covers the fixture's times (100 to 1000), and "ALL" leaves a
    // configuration bound open. A test row changes just the part it is about.
    std::vector<int> orderFlags = {1, 1, 1, 1, 1, 1, 1};  // 5, 10, 15, 20, 23, 25, 35
    int blocked = 1;                                      // 1 yes, 2 no
    int from = 0, to = 100000;
    std::string configurationFrom = "ALL", configurationTo = "ALL";
};

// One call of a paged list: the answer holder's records, the more holder.
struct Round {
    std::vector<std::string> records;
    int more = -1;
};

// Arguments of one round of a paged list for a restart key of up to three
// parts (texts; a number part is its decimal text).
using ArgsFor = std::function<Args(int first, const std::vector<std::string>& key, const Ptr<IDispatch>& answer,
                                   const Ptr<IDispatch>& more)>;

struct ListCase {
    const char* name;
    DISPID id;
    // Must match the number of key parts that args reads from the restart key: 1 for plain codes,
    // 2 for order and line, 3 for configuration, activity and number.
    std::size_t keyParts;  // how many leading fields of a record make its key
    ArgsFor args;
    std::vector<std::string> expected;  // each record's key fields joined by '/'
    // Follows from the page size of 2 set in initTestCase: five records take 3 rounds, four take
    // 2, two take 1. An empty list still takes 1 round, because the first call is always made.
    int rounds;
};

// Joins the leading fields of a record, for example "K1", "PM-A" and "10" with 3 parts into
// "K1/PM-A/10". A record with fewer fields gives a shorter key, which then shows up as a mismatch
// in the comparison.
std::string KeyOf(const std::string& record, std::size_t parts)
{
    const auto fields = Split(record, '\x02');
    std::string key;
    for (std::size_t i = 0; i < parts && i < fields.size(); ++i)
        key += (i ? "/" : "") + fields[i];
    return key;
}

// The table is built on the first call and kept, so the index stored by pagedLists_data names the
// same case when pagedLists looks it up.
const std::vector<ListCase>& ListCases()
{
    // The first key part, or an empty text before any record has been read. The case lambdas
    // capture this helper by value because they live on in the static table after this function
    // has returned; a capture by reference would dangle.
    const auto key0 = [](const std::vector<std::string>& k) { return S(k.empty() ? "" : k[0]); };
    static const std::vector<ListCase> cases = {
        {"centres",
         kCenters,
         1,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             // The third argument is a holder the call never reads, as nullHoldersWriteNothing
             // shows by passing null there. The answer comes before the more holder here, the
             // reverse of the lists below.
             return Args{N(first), key0(k), D(Text()), D(answer), D(more)};
         },
         {"C1", "C2", "C3"},
         2},
        {"areas of all centres",
         kAreas,
         1,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             // "ALL" as the centre switches that filter off. Five areas at two a page give rounds
             // of 2, 2 and 1 records.
             return Args{N(first), key0(k), D(Text()), D(more), S("ALL"), D(answer)};
         },
         {"A1", "A2", "A3", "A4", "A5"},
         3},
        {"areas of a centre",
         kAreas,
         1,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             // Centre C2 has exactly two areas, so the single page is full and yet the last one.
             // More must be 0 here; a server that reports more whenever a page is full would fail
             // this case.
             return Args{N(first), key0(k), D(Text()), D(more), S("C2"), D(answer)};
         },
         {"A3", "A4"},
         1},
        {"engineers, all",
         kEmployees,
         1,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             // The four filters are centre, area, first engineer and last engineer. Company 200
             // also has an E1, who must not turn up as a sixth record.
             return Args{N(first), key0(k), D(Text()), D(more), S("ALL"), S("ALL"), S("ALL"), S("ALL"), D(answer)};
         },
         {"E1", "E2", "E3", "E4", "E5"},
         3},
        {"engineers of a centre and area",
         kEmployees,
         1,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             return Args{N(first), key0(k), D(Text()), D(more), S("C2"), S("A3"), S("ALL"), S("ALL"), D(answer)};
         },
         {"E3", "E4"},
         1},
        {"engineers of a centre, range inclusive",
         kEmployees,
         1,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             return Args{N(first), key0(k), D(Text()), D(more), S("ALL"), S("ALL"), S("E2"), S("E4"), D(answer)};
         },
         {"E2", "E3", "E4"},
         2},
        {"engineers, open upper bound",
         kEmployees,
         1,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             // Centre C1 has E1 and E2. The lower bound E2 removes E1, and the open upper bound
             // must not be taken as the code "ALL", which sorts before "E2" and would leave the
             // list empty.
             return Args{N(first), key0(k), D(Text()), D(more), S("C1"), S("ALL"), S("E2"), S("ALL"), D(answer)};
         },
         {"E2"},
         1},
        {"configuration codes of a centre",
         kConfigurationCodes,
         1,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             return Args{N(first), key0(k), D(Text()), D(more), S("C1"), S("ALL"), S("ALL"), S("ALL"), D(answer)};
         },
         {"K1", "K2"},
         1},
        {"configurations by range",
         kConfigurations,
         1,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             // Four records fill both pages, so this checks that the second page, full as it is,
             // ends the list.
             return Args{N(first), key0(k), D(Text()), D(more), S("ALL"), S("ALL"), S("K2"), S("K5"), D(answer)};
         },
         {"K2", "K3", "K4", "K5"},
         2},
        {"configurations with maintenance",
         kMaintenanceConfigurations,
         1,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             // One filter fewer than the configuration lists above. K1 has five planned activities
             // and K3 has one, yet each configuration is expected once.
             return Args{N(first), key0(k), D(Text()), D(more), S("ALL"), S("ALL"), S("ALL"), D(answer)};
         },
         {"K1", "K3"},
         1},
        {"orders of a configuration",
         kOrdersOfConfiguration,
         1,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             // After configuration, centre and area come seven status flags, the blocked choice
             // and then the time range. OrdersOfEmployeeArgs has the range before the flags, so
             // the two layouts can't be swapped. O6 belongs to another engineer than the rest and
             // is still expected, since this list goes by configuration.
             return Args{N(first), key0(k), D(Text()), D(more), S("K1"), S("ALL"), S("ALL"), N(1),      N(1),
                         N(1),     N(1),    N(1),      N(1),    N(1),    N(1),     N(0),     N(100000), D(answer)};
         },
         {"O1", "O3", "O5", "O6"},
         2},
        {"orders of a configuration, area, no blocked",
         kOrdersOfConfiguration,
         1,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             // Of K1's four orders, area A1 removes O6, which is in A2, and the 2 in the blocked
             // position removes O3. O1 and O5 remain.
             return Args{N(first), key0(k), D(Text()), D(more), S("K1"), S("C1"), S("A1"), N(1),      N(1),
                         N(1),     N(1),    N(1),      N(1),    N(1),    N(2),    N(0),    N(100000), D(answer)};
         },
         {"O1", "O5"},
         1},
        {"activities of an engineer, lines in numeric order",
         kActivitiesOfEmployee,
         2,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             // The key is order number plus line, and the line travels as a number, 0 on the first
             // round. The first page ends at O1/10, so the second call has to go on with O2/10
             // although its line is no higher. O3/10 is absent because the activity belongs to E2,
             // even though its order is E1's.
             return Args{N(first),  key0(k),     N(k.size() > 1 ? std::stoi(k[1]) : 0),
                         D(Text()), D(Number()), D(more),
                         S("E1"),   S("ALL"),    S("ALL"),
                         N(0),      N(100000),   N(1),
                         N(1),      N(1),        N(1),
                         N(1),      N(1),        N(1),
                         D(answer)};
         },
         {"O1/5", "O1/10", "O2/10", "O4/10"},
         2},
        {"activities of an engineer, statuses and configurations",
         kActivitiesOfEmployee,
         2,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             // The first of the seven status flags is off, which drops the two status 5 lines of
             // O1. The range K1 to K2 drops O4/10 on K3, leaving the status 10 activity O2/10.
             return Args{N(first),  key0(k),     N(k.size() > 1 ? std::stoi(k[1]) : 0),
                         D(Text()), D(Number()), D(more),
                         S("E1"),   S("K1"),     S("K2"),
                         N(0),      N(100000),   N(0),
                         N(1),      N(1),        N(1),
                         N(1),      N(1),        N(1),
                         D(answer)};
         },
         {"O2/10"},
         1},
        {"planned activities, numbers in numeric order",
         kPlannedOfConfiguration,
         3,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             // The restart key has three parts and must be compared as a whole. The first page
             // ends at PM-A/2 and the next record is PM-Q/1, whose number is lower; comparing the
             // number by itself would skip it. The holders for the three parts follow the key in
             // the same order.
             return Args{N(first),
                         key0(k),
                         S(k.size() > 1 ? k[1] : ""),
                         N(k.size() > 2 ? std::stoi(k[2]) : 0),
                         D(Text()),
                         D(Text()),
                         D(Number()),
                         D(more),
                         S("K1"),
                         S("ALL"),
                         N(1),
                         N(1),
                         N(1),
                         D(answer)};
         },
         {"K1/PM-A/1", "K1/PM-A/2", "K1/PM-Q/1", "K1/PM-Q/2", "K1/PM-Q/10"},
         3},
        {"planned activities, free only",
         kPlannedOfConfiguration,
         3,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             // Of the three status flags only the first is on, which keeps status 5: PM-A/1,
             // PM-Q/2 and PM-Q/10. PM-A/2 has status 10 and PM-Q/1 status 15.
             return Args{N(first),
                         key0(k),
                         S(k.size() > 1 ? k[1] : ""),
                         N(k.size() > 2 ? std::stoi(k[2]) : 0),
                         D(Text()),
                         D(Text()),
                         D(Number()),
                         D(more),
                         S("K1"),
                         S("C1"),
                         N(1),
                         N(0),
                         N(0),
                         D(answer)};
         },
         {"K1/PM-A/1", "K1/PM-Q/2", "K1/PM-Q/10"},
         2},
        {"planned activities, other centre",
         kPlannedOfConfiguration,
         3,
         [=](int first, const auto& k, const auto& answer, const auto& more) {
             // K1's planned activities are all in C1, so nothing matches. The single round must
             // end with an empty answer in place of the seeded text and with more at 0.
             return Args{N(first),
                         key0(k),
                         S(k.size() > 1 ? k[1] : ""),
                         N(k.size() > 2 ? std::stoi(k[2]) : 0),
                         D(Text()),
                         D(Text()),
                         D(Number()),
                         D(more),
                         S("K1"),
                         S("C2"),
                         N(1),
                         N(1),
                         N(1),
                         D(answer)};
         },
         {},
         1},
    };
    return cases;
}

// Builds the 18 arguments of the unpaged list: nine fixed ones ending in the time range, seven
// status flags, the blocked choice and the answer. There is no more holder among them, which is
// why ordersOfEmployee makes one call and expects the full list from it.
Args OrdersOfEmployeeArgs(const std::string& engineer, const Filter& f, const Ptr<IDispatch>& answer, int first = 1,
                          const std::string& restart = "")
{
    Args a{N(first),  S(restart), D(Text()), N(1), S(engineer), S(f.configurationFrom), S(f.configurationTo),
           N(f.from), N(f.to)};
    for (int flag : f.orderFlags)
        a.push_back(N(flag));
    a.push_back(N(f.blocked));
    a.push_back(D(answer));
    return a;
}

// The 48 values of a saved setting; texts at their positions.
Args SettingArgs(const std::string& code, const std::string& description)
{
    // The order of the pushes is the contract. Counting from 0: code and description at 0 and 1,
    // numbers at 2 to 5, texts at 6 to 9, numbers at 10 and 11, texts at 12 and 13, a number at
    // 14, then 6 values at 15, 10 at 21, the scheme at 31 and 16 colours at 32, which makes 48.
    // Loading counts from 1, so argument 2 here is position 3 there.
    Args a;
    a.push_back(S(code));
    a.push_back(S(description));
    for (int v : {3, 4, 1000, 2000})
        a.push_back(N(v));
    for (const char* t : {"C1", "A1", "E1", "E4"})
        a.push_back(S(t));
    a.push_back(N(1100));
    a.push_back(N(1900));
    a.push_back(S("K1"));
    a.push_back(S("ALL"));
    // Four separate bits, 0x542 together, so a bit lost or changed on the way through the database
    // shows in the round trip.
    a.push_back(N(0x002 | 0x040 | 0x100 | 0x400));
    for (int h : {10, 20, 30, 40, 50, 60})
        a.push_back(N(h));
    for (int p : {10, 5, 1, 1, 1, 5, 10, 1, 1, 1})
        a.push_back(N(p));
    a.push_back(N(2));  // colour scheme
    // Each colour has its own value, so a swap or a shift between the 16 positions is noticed.
    for (int c = 0; c < 16; ++c)
        a.push_back(N(0x100000 + c));
    return a;
}

// What load() read back, with texts and numbers gathered in order of position. So texts[0] is
// position 2, texts[1] to [4] are 7 to 10, texts[5] and [6] are 13 and 14, texts[7] to [9] are 16
// to 18; numbers[4] is position 11 and numbers[6] is 15.
struct LoadedSetting {
    int answer = -1;
    std::vector<std::string> texts;  // positions 2, 7-10, 13, 14, 16-18
    std::vector<int> numbers;        // positions 3-6, 11, 12, 15
};

}  // namespace

// Lets a Filter travel in a QVariant test column. The macro has to stand at global scope, after
// the type and before the first QVariant::fromValue<Filter>.
Q_DECLARE_METATYPE(Filter)

class TestErpQueries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test runs the slots in the order declared, and saved settings stay in the shared
    // database. settingRoundTrip expects the planner's list in company 100 to hold exactly ALPHA
    // and MINE, so it has to run before the tests that save further settings there.
    void settingRoundTrip();
    void settingScopedByUserAndCompany();
    void settingRefusals_data();
    void settingRefusals();
    void settingDelete();

    void codeTablesAndLists();
    void pagedLists_data();
    void pagedLists();
    void ordersOfEmployee_data();
    void ordersOfEmployee();

    void orderAnswers();
    void activityAnswers();
    void plannedActivityAnswers();
    void configurationAndEmployeeAnswers();
    void unknownKeysLeaveTheHolder_data();
    void unknownKeysLeaveTheHolder();

    void companyScope();
    void noCompany_data();
    void noCompany();
    void nullHoldersWriteNothing();

private:
    Ptr<IDispatch> framework(const LoginData& user = kPlanner, int company = 100);
    LoadedSetting load(const Ptr<IDispatch>& fw, const std::string& code);
    std::vector<std::string> listSettings(const Ptr<IDispatch>& fw);
    std::string read(const Ptr<IDispatch>& fw, DISPID id, Args args, std::size_t answerAt);

    // Declared first and therefore destroyed last, so the directory with the database outlives the
    // guards and any session still held.
    QTemporaryDir m_dir;
    std::unique_ptr<EnvironmentGuard> m_database;
    std::unique_ptr<EnvironmentGuard> m_pageSize;
    // Logged-in sessions by user name, filled on demand by framework(). cleanupTestCase empties
    // the map while COM is still running.
    std::map<std::string, Ptr<IDispatch>> m_sessions;
};

void TestErpQueries::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const std::string path = m_dir.filePath("erp.sqlite").toStdString();
    CreateFixture(path);
    m_database = std::make_unique<EnvironmentGuard>("DORVANE_ERP_DATABASE", path);
    // Two records a page makes the small fixture span several pages. The record limit and the
    // expected rounds in pagedLists rest on this value.
    m_pageSize = std::make_unique<EnvironmentGuard>("DORVANE_ERP_PAGE_SIZE", "2");
    // COM has to be initialised before the classes are registered and any object is created;
    // cleanupTestCase undoes the steps in reverse.
    CoInitialize(nullptr);
    erpserver::RegisterClasses();
}

void TestErpQueries::cleanupTestCase()
{
    // The cached interface pointers have to be released before the classes are unregistered and
    // COM is shut down, since a release after CoUninitialize would call into an object whose
    // apartment is gone.
    m_sessions.clear();
    erpserver::UnregisterClasses();
    CoUninitialize();
}

Ptr<IDispatch> TestErpQueries::framework(const LoginData& user, int company)
{
    // One login per user: a login checks the password hash, which is slow
    // on purpose.
    auto& session = m_sessions[user.user];
    // The reference points into the map, so assigning to it fills the cache. A failed login leaves
    // a null entry, and the next call for that user tries again.
    if (!session)
        session = OpenSession(user);
    if (!session)
        return nullptr;
    // Frameworks of one user share a session but each has SetCompany called on it separately.
    // settingScopedByUserAndCompany holds one for company 100 and one for 200 at the same time, so
    // the company must belong to the framework and not to the session.
    auto fw = AttachedFramework(session);
    // Company 0 skips SetCompany and hands out a framework without a company, as noCompany needs.
    // An answer other than 1 gives null, so callers check the result before use.
    if (fw && company != 0 && CallI4(fw, kSetCompany, {N(company)}) != 1)
        return nullptr;
    return fw;
}

// Passes the code and 17 holders for positions 2 to 18, with a number holder where the position is
// in the set and a seeded text holder elsewhere. The values are collected whatever the call
// answers, so a test can see that a failed load left "untouched" in place.
LoadedSetting TestErpQueries::load(const Ptr<IDispatch>& fw, const std::string& code)
{
    static const std::set<int> kNumberPositions = {3, 4, 5, 6, 11, 12, 15};
    std::vector<Ptr<IDispatch>> holders;
    Args args{S(code)};
    for (int position = 2; position <= 18; ++position) {
        holders.push_back(kNumberPositions.count(position) ? Number() : Text("untouched"));
        args.push_back(D(holders.back()));
    }
    LoadedSetting loaded;
    loaded.answer = CallI4(fw, kLoadSetting, args);
    for (int position = 2; position <= 18; ++position) {
        // Positions start at 2 because 1 is the code, so position 2 sits at index 0.
        const auto& holder = holders[static_cast<std::size_t>(position - 2)];
        if (kNumberPositions.count(position))
            loaded.numbers.push_back(HolderValue(holder));
        else
            loaded.texts.push_back(HolderText(holder));
    }
    return loaded;
}

// Returns one entry per setting, with code and description still joined by 0x02. A user without
// settings gives an empty vector, because Split returns no parts for empty text.
std::vector<std::string> TestErpQueries::listSettings(const Ptr<IDispatch>& fw)
{
    auto answer = Text();
    CallI4(fw, kListSettings, {D(answer)});
    return Split(HolderText(answer), '\x01');
}

// Inserts a fresh holder at answerAt, counted from 0 in the finished argument list: for kOrder
// with one key text it is 1, for kActivity with two it is 2. The fixed text "<answer 0>" stands
// for any answer but 1, which keeps a refusal apart from a successful but empty answer.
std::string TestErpQueries::read(const Ptr<IDispatch>& fw, DISPID id, Args args, std::size_t answerAt)
{
    auto answer = Text();
    args.insert(args.begin() + static_cast<std::ptrdiff_t>(answerAt), D(answer));
    if (CallI4(fw, id, args) != 1)
        return "<answer 0>";
    return HolderText(answer);
}

void TestErpQueries::settingRoundTrip()
{
    auto fw = framework();
    QVERIFY(fw);
    QCOMPARE(CallI4(fw, kSaveSetting, SettingArgs("MINE", "")), 1);
    const LoadedSetting s = load(fw, "MINE");
    QCOMPARE(s.answer, 1);
    // An empty description is stored as the code.
    QCOMPARE(s.texts[0], std::string("MINE"));
    QCOMPARE(s.texts[1], std::string("C1"));
    QCOMPARE(s.texts[4], std::string("E4"));
    QCOMPARE(s.texts[5], std::string("K1"));
    QCOMPARE(s.texts[6], std::string("ALL"));
    // The literals are cut after each \x01 because a hex escape takes in all hex digits that
    // follow: "\x0120" would be read as one character code. Text that starts with a letter from A
    // to F needs the cut as well, as with "First" below.
    QCOMPARE(s.texts[7], std::string("10\x01"
                                     "20\x01"
                                     "30\x01"
                                     "40\x01"
                                     "50\x01"
                                     "60"));
    QCOMPARE(s.texts[8], std::string("10\x01"
                                     "5\x01"
                                     "1\x01"
                                     "1\x01"
                                     "1\x01"
                                     "5\x01"
                                     "10\x01"
                                     "1\x01"
                                     "1\x01"
                                     "1"));
    const auto colours = Split(s.texts[9], '\x01');
    // The colour scheme comes first and the 16 colours after it, 17 values in one text.
    QCOMPARE(colours.size(), std::size_t(17));
    QCOMPARE(colours[0], std::string("2"));
    QCOMPARE(colours[1], std::to_string(0x100000));
    QCOMPARE(colours[16], std::to_string(0x100000 + 15));
    QCOMPARE(s.numbers, (std::vector<int>{3, 4, 1000, 2000, 1100, 1900, 0x002 | 0x040 | 0x100 | 0x400}));

    // Saving again under the same code replaces the setting.
    Args changed = SettingArgs("MINE", "My board");
    // Argument 2 is position 3 on loading and so numbers[0]. It changes from 3 to 2, which shows
    // that the second save replaced the numbers as well as the description.
    changed[2] = N(2);
    QCOMPARE(CallI4(fw, kSaveSetting, changed), 1);
    QCOMPARE(CallI4(fw, kSaveSetting, SettingArgs("ALPHA", "First")), 1);
    // The exact list proves two things: MINE appears once after being saved twice, and ALPHA comes
    // first although it was saved last.
    QCOMPARE(listSettings(fw), (std::vector<std::string>{"ALPHA\x02"
                                                         "First",
                                                         "MINE\x02My board"}));
    QCOMPARE(load(fw, "MINE").numbers[0], 2);
    QCOMPARE(load(fw, "MINE ").texts[0], std::string("My board"));  // trailing blanks are no part of a code
}

void TestErpQueries::settingScopedByUserAndCompany()
{
    auto mine = framework(kPlanner, 100);
    auto colleague = framework(kColleague, 100);
    auto otherCompany = framework(kPlanner, 200);
    QVERIFY(mine && colleague && otherCompany);
    QCOMPARE(CallI4(mine, kSaveSetting, SettingArgs("SCOPE", "Planner in 100")), 1);
    QCOMPARE(CallI4(colleague, kSaveSetting, SettingArgs("SCOPE", "Colleague in 100")), 1);

    QCOMPARE(load(mine, "SCOPE").texts[0], std::string("Planner in 100"));
    QCOMPARE(load(colleague, "SCOPE").texts[0], std::string("Colleague in 100"));
    // The same user in another company finds nothing: the answer is 0 and the holders keep their
    // seed.
    const LoadedSetting none = load(otherCompany, "SCOPE");
    QCOMPARE(none.answer, 0);
    QCOMPARE(none.texts[0], std::string("untouched"));
    for (const std::string& record : listSettings(otherCompany))
        QVERIFY2(!record.starts_with("SCOPE"), record.c_str());
}

void TestErpQueries::settingRefusals_data()
{
    // An index into SettingArgs, so 6 is the text "C1" and 13 the "ALL" of the upper configuration
    // bound. 0x01 and 0x02 separate records and fields in the answers; a stored text containing
    // one would split into false records when listed.
    QTest::addColumn<int>("position");  // from 0
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("blank code") << 0 << QByteArray("   ");
    QTest::newRow("code with 0x01") << 0
                                    << QByteArray("A\x01"
                                                  "B");
    QTest::newRow("description with 0x02") << 1 << QByteArray("Board\x02two");
    // The length 3 is given because the text holds a zero byte, at which QByteArray would
    // otherwise stop. The literal is cut after \0 since "\01" would be a single octal escape.
    QTest::newRow("centre with a zero byte") << 6
                                             << QByteArray("C\0"
                                                           "1",
                                                           3);
    QTest::newRow("configuration to with 0x01") << 13 << QByteArray("K\x01");
}

void TestErpQueries::settingRefusals()
{
    QFETCH(int, position);
    QFETCH(QByteArray, text);
    auto fw = framework();
    const auto before = listSettings(fw);
    Args args = SettingArgs("REFUSED", "Refused");
    // toStdString goes by the array's length, so the zero byte reaches the call and isn't cut off.
    args[static_cast<std::size_t>(position)] = S(text.toStdString());
    QCOMPARE(CallI4(fw, kSaveSetting, args), 0);
    // A refusal must leave no trace; comparing the whole list also catches a setting stored under
    // a shortened code.
    QCOMPARE(listSettings(fw), before);
}

void TestErpQueries::settingDelete()
{
    auto fw = framework();
    QCOMPARE(CallI4(fw, kSaveSetting, SettingArgs("GONE", "To delete")), 1);
    auto colleague = framework(kColleague, 100);
    QCOMPARE(CallI4(colleague, kDeleteSetting, {S("GONE")}), 0);  // not the colleague's
    QCOMPARE(CallI4(fw, kDeleteSetting, {S("GONE")}), 1);
    QCOMPARE(CallI4(fw, kDeleteSetting, {S("GONE")}), 0);
    QCOMPARE(load(fw, "GONE").answer, 0);
}

void TestErpQueries::codeTablesAndLists()
{
    auto fw = framework();
    // These calls have no key, so the answer holder is the sole argument, at position 0. The seven
    // codes are the statuses behind the seven order flags in Filter, in the same order.
    QCOMPARE(read(fw, kCodeTable1, {}, 0), std::string("5\x02"
                                                       "Free\x01"
                                                       "10\x02Planned\x01"
                                                       "15\x02Released\x01"
                                                       "20\x02"
                                                       "Completed\x01"
                                                       "23\x02"
                                                       "Costed\x01"
                                                       "25\x02"
                                                       "Closed\x01"
                                                       "35\x02"
                                                       "Canceled"));
    QCOMPARE(read(fw, kCodeTable2, {}, 0), std::string("5\x02"
                                                       "Free\x01"
                                                       "10\x02Released\x01"
                                                       "15\x02"
                                                       "Final"));
    // The time scale in its own order, the procedures by code.
    QCOMPARE(read(fw, kCodeList, {}, 0), std::string("4\x02Solution time to 4 hours\x01"
                                                     "24\x02Solution time to 24 hours"));
    QCOMPARE(read(fw, kProcedures, {}, 0), std::string("10\x02Preventive maintenance\x01"
                                                       "20\x02"
                                                       "Breakdown repair"));
    // Company 300 has no time scale: an empty answer.
    QCOMPARE(read(framework(kPlanner, 300), kCodeList, {}, 0), std::string());
}

void TestErpQueries::pagedLists_data()
{
    // A row carries just an index into ListCases(), since a case holds a std::function and would
    // need its own metatype to serve as a test column.
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < ListCases().size(); ++i)
        QTest::newRow(ListCases()[i].name) << int(i);
}

void TestErpQueries::pagedLists()
{
    QFETCH(int, index);
    const ListCase& c = ListCases()[static_cast<std::size_t>(index)];
    auto fw = framework();
    QVERIFY(fw);
    // The gateway's loop: first call with an empty key, then strictly after
    // the last record while more is reported.
    std::vector<std::string> keys;
    std::vector<std::string> restart;
    int rounds = 0;
    for (int first = 1, more = 0; first == 1 || more != 0; first = 0) {
        // Stops a list that keeps reporting more, for example one that ignores the restart key.
        // The longest case takes 3 rounds, so 10 leaves room.
        QVERIFY2(rounds < 10, "the list does not end");
        // The seed has to be overwritten even by an empty page. Left in place, "stale" would be
        // split into one record and appear among the keys.
        auto answer = Text("stale");
        auto moreHolder = Number();
        CallI4(fw, c.id, c.args(first, restart, answer, moreHolder));
        more = HolderValue(moreHolder);
        ++rounds;
        const auto records = Split(HolderText(answer), '\x01');
        QVERIFY(records.size() <= 2);
        // More must be set exactly when the page is full and further rounds are expected. For the
        // five areas that is 2 records with more, 2 with more, then 1 without. rounds has already
        // been raised for this page, so the last one compares as equal and demands 0.
        QCOMPARE(more != 0, records.size() == 2 && rounds < c.rounds);
        for (const std::string& record : records)
            keys.push_back(KeyOf(record, c.keyParts));
        // The whole last record becomes the restart key, and the case's args take the leading one
        // to three fields from it. An empty page has no last record, and calling back() on it
        // would be undefined.
        if (!records.empty())
            restart = Split(records.back(), '\x02');
    }
    QCOMPARE(keys, c.expected);
    QCOMPARE(rounds, c.rounds);
}

void TestErpQueries::ordersOfEmployee_data()
{
    QTest::addColumn<QString>("engineer");
    QTest::addColumn<QVariant>("filter");
    QTest::addColumn<QStringList>("expected");
    const Filter all;
    // Copies the default filter, lets the row change its part and wraps the result for the
    // QVariant column, so no row can affect another.
    auto with = [&](auto change) {
        Filter f = all;
        change(f);
        return QVariant::fromValue(f);
    };
    QTest::newRow("everything, in one round past the page size")
        << "E1" << QVariant::fromValue(all) << QStringList{"O1", "O2", "O3", "O4", "O5"};
    QTest::newRow("code with trailing blanks")
        << "E1  " << QVariant::fromValue(all) << QStringList{"O1", "O2", "O3", "O4", "O5"};
    QTest::newRow("no blocked orders") << "E1" << with([](Filter& f) { f.blocked = 2; })
                                       << QStringList{"O1", "O2", "O4", "O5"};
    QTest::newRow("free and canceled only")
        << "E1" << with([](Filter& f) { f.orderFlags = {1, 0, 0, 0, 0, 0, 1}; }) << QStringList{"O1", "O5"};
    // With all flags off the list must be empty; the flags are not read as "no filter".
    QTest::newRow("no status wanted") << "E1" << with([](Filter& f) { f.orderFlags = {0, 0, 0, 0, 0, 0, 0}; })
                                      << QStringList{};
    // O1 runs from 100 to 200 and O2 from 300 to 400, so a range of 200 to 300 meets both at one
    // point each. The ends count as overlap. The next row moves both ends inwards by one and finds
    // nothing.
    QTest::newRow("range touching two intervals at their ends") << "E1" << with([](Filter& f) {
        f.from = 200;
        f.to = 300;
    }) << QStringList{"O1", "O2"};
    QTest::newRow("range between two intervals") << "E1" << with([](Filter& f) {
        f.from = 201;
        f.to = 299;
    }) << QStringList{};
    // O3 runs from 500 to 600 and encloses the range 520 to 580. The filter has to test for
    // overlap, since a test for orders that start or end within the range would miss it.
    QTest::newRow("range inside an interval") << "E1" << with([](Filter& f) {
        f.from = 520;
        f.to = 580;
    }) << QStringList{"O3"};
    QTest::newRow("configurations K1 to K2") << "E1" << with([](Filter& f) {
        f.configurationFrom = "K1";
        f.configurationTo = "K2";
    }) << QStringList{"O1", "O2", "O3", "O5"};
    QTest::newRow("configurations from K2")
        << "E1" << with([](Filter& f) { f.configurationFrom = "K2"; }) << QStringList{"O2", "O4"};
    QTest::newRow("unknown engineer") << "E9" << QVariant::fromValue(all) << QStringList{};
}

void TestErpQueries::ordersOfEmployee()
{
    QFETCH(QString, engineer);
    QFETCH(QVariant, filter);
    QFETCH(QStringList, expected);
    auto fw = framework();
    auto answer = Text("stale");
    // The answer is 1 in every row, also for an unknown engineer or an empty list. An empty result
    // is no refusal here, unlike the reads by key in unknownKeysLeaveTheHolder.
    QCOMPARE(
        CallI4(fw, kOrdersOfEmployee, OrdersOfEmployeeArgs(engineer.toStdString(), filter.value<Filter>(), answer)), 1);
    QStringList numbers;
    for (const std::string& record : Split(HolderText(answer), '\x01'))
        numbers << QString::fromStdString(record);
    QCOMPARE(numbers, expected);
}

void TestErpQueries::orderAnswers()
{
    auto fw = framework();
    const auto full = Split(read(fw, kOrder, {S("O1")}, 1), '\x02');
    // Empty fields count too, because clients find a value by its place. A dropped or added field
    // would shift everything after it.
    QCOMPARE(full.size(), std::size_t(86));
    QCOMPARE(full[0], std::string("O1"));
    QCOMPARE(full[3], std::string());  // an empty project keeps its place
    QCOMPARE(full[5], std::string("5"));
    QCOMPARE(full[8], std::string("E1"));
    QCOMPARE(full[62], std::string("Lift stuck"));
    // After field 62 the answer carries 65, 66, 63, 64, then 71 onwards.
    QCOMPARE(full[63], std::string("North"));
    QCOMPARE(full[64], std::string("Leeds"));
    QCOMPARE(full[65], std::string("Ann Archer"));
    QCOMPARE(full[66], std::string("Panel van, KX19 ABC"));
    QCOMPARE(full[67], std::string("Harbour View Ltd"));
    // From index 67, which is field 71, index and field number differ by 4, so 82 is field 86.
    QCOMPARE(full[82], std::string("1"));  // 86 emergency
    QCOMPARE(full[85], std::string("min"));

    const auto line = Split(read(fw, kOrderBoardLine, {S("O1")}, 1), '\x02');
    // The line joins other tables into the order: name, street, postcode and city from address L1
    // and the engineer's name at the end.
    QCOMPARE(line, (std::vector<std::string>{"100", "200", "0", "0", "5", "E1", "1", "0", "0", "0", "0", "0", "0",
                                             "Harbour View", "1 Quay Street", "LS1 4AB", "Leeds", "Ann Archer"}));
}

void TestErpQueries::activityAnswers()
{
    auto fw = framework();
    const std::string text = read(fw, kActivity, {S("O1"), S("5")}, 2);
    // The full activity separates its fields with 0x01, unlike the order and the activity board
    // line, which use 0x02. Splitting at the wrong character would return a single field.
    QVERIFY(text.find('\x02') == std::string::npos);
    const auto full = Split(text, '\x01');
    QCOMPARE(full.size(), std::size_t(65));
    QCOMPARE(full[1], std::string("5"));
    QCOMPARE(full[27], std::string("5"));
    QCOMPARE(full[28], std::string("S1"));
    QCOMPARE(full[54], std::string("Lift stuck"));  // 59, the order's long text, before 58
    QCOMPARE(full[55], std::string("C1"));
    QCOMPARE(full[56], std::string("Lifts"));  // 60, the first skill's description
    QCOMPARE(full[63], std::string());         // 67, reserved
    QCOMPARE(full[64], std::string("min"));    // 72

    // The line goes as text and is read as a number.
    const auto line = Split(read(fw, kActivityBoardLine, {S("O1"), S("05")}, 2), '\x02');
    QCOMPARE(line, (std::vector<std::string>{"5", "0", "100", "150", "0", "0", "0", "", "20", "Harbour View",
                                             "1 Quay Street", "LS1 4AB", "Leeds", "E1", "1", "Ann Archer"}));
}

void TestErpQueries::plannedActivityAnswers()
{
    auto fw = framework();
    // Here the key goes in through text holders, the number as text too, where the other reads
    // take plain texts.
    auto configuration = Text("K1"), activity = Text("PM-A"), number = Text("1");
    const auto full = Split(read(fw, kPlannedActivity, {D(configuration), D(activity), D(number)}, 3), '\x02');
    QCOMPARE(full.size(), std::size_t(36));
    QCOMPARE(full[0], std::string("K1"));
    QCOMPARE(full[2], std::string("1"));
    QCOMPARE(full[12], std::string("11"));  // earliest start
    // The fixture gives this record four different times, 11 to 14, so each can be told from its
    // neighbours by value.
    QCOMPARE(full[13], std::string("12"));  // planned start before finish and latest finish
    QCOMPARE(full[14], std::string("13"));
    QCOMPARE(full[15], std::string("14"));
    QCOMPARE(full[26], std::string("5"));

    auto answer = Text(), more = Number();
    CallI4(fw, kPlannedOfConfiguration,
           {N(1), S(""), S(""), N(0), D(Text()), D(Text()), D(Number()), D(more), S("K1"), S("ALL"), N(1), N(0), N(0),
            D(answer)});
    const auto key = Split(Split(HolderText(answer), '\x01').front(), '\x02');
    // The list orders the times differently from the full read above: planned start 12 and finish
    // 13 come first, then earliest start 11 and latest finish 14.
    QCOMPARE(key, (std::vector<std::string>{"K1", "PM-A", "1", "10", "12", "13", "11", "14", "0", "5", "10"}));
}

void TestErpQueries::configurationAndEmployeeAnswers()
{
    auto fw = framework();
    const auto configuration = Split(read(fw, kConfiguration, {S("K1")}, 1), '\x02');
    QCOMPARE(configuration.size(), std::size_t(40));
    QCOMPARE(configuration[1], std::string("Passenger lift"));
    QCOMPARE(configuration[11], std::string("Ann Archer"));  // the responsible engineer's name
    QCOMPARE(configuration[30], std::string("1 Quay Street"));
    QCOMPARE(configuration[31], std::string("LS1 4AB Leeds"));
    QCOMPARE(configuration[33], std::string("Harbour View Ltd"));
    QCOMPARE(configuration[35], std::string("LS2 7CD Leeds"));  // 36 before 35
    QCOMPARE(configuration[36], std::string("LS2 7CD"));
    QCOMPARE(configuration[37], std::string("Gail Green"));
    QCOMPARE(configuration[38], std::string("SC-1"));  // 39 before 38
    QCOMPARE(configuration[39], std::string("1"));

    auto answer = Text(), skills = Text();
    // This call fills two holders, one for the employee and one for the skills, so read(), which
    // supplies a single one, can't be used.
    QCOMPARE(CallI4(fw, kServiceEmployee, {S("E1"), D(answer), D(skills)}), 1);
    QCOMPARE(Split(HolderText(answer), '\x02'),
             (std::vector<std::string>{"Ann Archer", "E3", "Cai Cooper", "A1", "Leeds", "V1", "Panel van, KX19 ABC",
                                       "aarcher", "2", "C1", "North"}));
    QCOMPARE(HolderText(skills), std::string("S1\x02Lifts\x01S2\x02"
                                             "Fire alarms"));
    // An engineer without skills, foreman or car: blanks hold the places.
    QCOMPARE(CallI4(fw, kServiceEmployee, {S("E2"), D(answer), D(skills)}), 1);
    // The holders still carry Ann Archer's answer and skills. The empty skills text below shows
    // that the second call overwrote them and did not just skip an empty result.
    QCOMPARE(Split(HolderText(answer), '\x02').size(), std::size_t(11));
    QCOMPARE(HolderText(skills), std::string());
}

void TestErpQueries::unknownKeysLeaveTheHolder_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("answerAt");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("order") << int(kOrder) << 1 << QStringList{"O9"};
    QTest::newRow("order board line") << int(kOrderBoardLine) << 1 << QStringList{"O9"};
    QTest::newRow("activity, unknown line") << int(kActivity) << 2 << QStringList{"O1", "7"};
    QTest::newRow("activity board line, no number") << int(kActivityBoardLine) << 2 << QStringList{"O1", "x"};
    QTest::newRow("configuration") << int(kConfiguration) << 1 << QStringList{"K9"};
}

void TestErpQueries::unknownKeysLeaveTheHolder()
{
    QFETCH(int, id);
    QFETCH(int, answerAt);
    QFETCH(QStringList, texts);
    auto fw = framework();
    Args args;
    for (const QString& t : texts)
        args.push_back(S(t.toStdString()));
    auto answer = Text("previous");
    // The call is made directly and not through read(), which hides the holder's content when the
    // answer isn't 1.
    args.insert(args.begin() + answerAt, D(answer));
    QCOMPARE(CallI4(fw, id, args), 0);
    QCOMPARE(HolderText(answer), std::string("previous"));
}

void TestErpQueries::companyScope()
{
    auto other = framework(kPlanner, 200);
    QVERIFY(other);
    const auto order = Split(read(other, kOrder, {S("O1")}, 1), '\x02');
    QCOMPARE(order.at(62), std::string("Other company's order"));
    auto answer = Text(), more = Number();
    CallI4(other, kCenters, {N(1), S(""), D(Text()), D(answer), D(more)});
    QCOMPARE(HolderText(answer), std::string("C1\x02Other North"));
    // O2 exists in company 100 but not in 200, so the order read must be limited to the
    // framework's company.
    QCOMPARE(read(other, kOrder, {S("O2")}, 1), std::string("<answer 0>"));

    // A refused SetCompany leaves the company as it was.
    QCOMPARE(CallI4(other, kSetCompany, {N(999)}), -1);
    QCOMPARE(Split(read(other, kOrder, {S("O1")}, 1), '\x02').at(62), std::string("Other company's order"));
}

void TestErpQueries::noCompany_data()
{
    QTest::addColumn<int>("id");
    // The HRESULT that Invoke itself returns. Saving a setting differs from the reads: the call
    // succeeds and reports its refusal through the result 0.
    QTest::addColumn<int>("hr");
    QTest::newRow("list settings") << int(kListSettings) << int(E_FAIL);
    QTest::newRow("save setting") << int(kSaveSetting) << int(S_OK);
    QTest::newRow("centres") << int(kCenters) << int(E_FAIL);
    QTest::newRow("orders of an engineer") << int(kOrdersOfEmployee) << int(E_FAIL);
    QTest::newRow("order") << int(kOrder) << int(E_FAIL);
    // The status texts are the same in every company.
    QTest::newRow("code table") << int(kCodeTable1) << int(S_OK);
}

void TestErpQueries::noCompany()
{
    QFETCH(int, id);
    QFETCH(int, hr);
    auto fw = framework(kPlanner, 0);
    QVERIFY(fw);
    auto answer = Text("previous");
    const std::map<int, Args> args = {
        {kListSettings, {D(answer)}},
        {kSaveSetting, SettingArgs("NOCOMPANY", "")},
        {kCenters, {N(1), S(""), D(Text()), D(answer), D(Number())}},
        {kOrdersOfEmployee, OrdersOfEmployeeArgs("E1", Filter{}, answer)},
        {kOrder, {S("O1"), D(answer)}},
        {kCodeTable1, {D(answer)}},
    };
    Variant result;
    // Invoke is called directly because the test needs both the HRESULT and the returned value.
    QCOMPARE(fw->Invoke(id, args.at(id), VT_I4, &result), hr);
    if (id == kSaveSetting)
        QCOMPARE(result.i4(), 0);  // refused
    if (id != kCodeTable1)
        QCOMPARE(HolderText(answer), std::string("previous"));
}

void TestErpQueries::nullHoldersWriteNothing()
{
    auto fw = framework();
    auto answer = Text("previous");
    auto more = Number();
    CallBool(more, 1, {N(7)});
    // The answer holder is valid and only the more holder is null. The check on "previous" below
    // demands that the call looks at its holders before it writes to any of them.
    QCOMPARE(ResultOf(fw, kCenters, {N(1), S(""), D(Text()), D(answer), D(nullptr)}), E_POINTER);
    QCOMPARE(ResultOf(fw, kAreas, {N(1), S(""), D(Text()), D(more), S("ALL"), D(nullptr)}), E_POINTER);
    QCOMPARE(ResultOf(fw, kServiceEmployee, {S("E1"), D(answer), D(nullptr)}), E_POINTER);
    auto untouched = Text("previous");
    Args load{S("MINE")};
    // The code, 16 holders and one null make up the 18 arguments, with the null at position 18.
    // MINE was saved by settingRoundTrip, so in a full run there is a setting whose values could
    // have been written before the null was met.
    for (int i = 0; i < 16; ++i)
        load.push_back(D(untouched));
    load.push_back(D(nullptr));
    QCOMPARE(ResultOf(fw, kLoadSetting, load), E_POINTER);
    QCOMPARE(HolderText(answer), std::string("previous"));
    QCOMPARE(HolderText(untouched), std::string("previous"));
    QCOMPARE(HolderValue(more), 7);

    // Holders that are passed and never read may be null.
    QCOMPARE(ResultOf(fw, kCenters, {N(1), S(""), D(nullptr), D(answer), D(more)}), S_OK);
    // Three centres at two a page leave one over, so the 7 is replaced by 1.
    QCOMPARE(HolderValue(more), 1);
}

QTEST_GUILESS_MAIN(TestErpQueries)
#include "tst_erpqueries.moc"
