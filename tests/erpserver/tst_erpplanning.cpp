// The framework's planning rules against a small database: the checks of a
// re-plan and a release passing and failing for their reasons, the saves
// and releases seen by the next query, the release lists, and nothing left
// behind by a refusal or a failed answer.
#include "erptestsupport.h"

#include "platform/erpserver/passwords.h"
#include "platform/erpserver/records.h"
#include "platform/erpserver/store.h"

#include <QtTest>

#include <cstdlib>
#include <ctime>
#include <limits>

using namespace com;
using namespace erptest;
using erpserver::Store;

namespace {

// Methods are called by number with arguments by position, and the compiler checks neither. Each
// constant therefore belongs to one argument list, and a wrong pairing shows up as a failing call
// or answer at run time.
constexpr DISPID kSetCompany = 120, kGetOrder = 72;
constexpr DISPID kCheckMoveToRow = 38, kCheckOrder = 16, kCheckActivity = 8, kCheckPlannedActivity = 22;
constexpr DISPID kCheckCalendar = 30, kCheckObjectCalendar = 12, kCheckOrderSkills = 36, kCheckActivitySkills = 26;
constexpr DISPID kCheckOrderOverlap = 20, kCheckActivityOverlap = 18, kCheckLocationAddress = 14;
constexpr DISPID kCheckOrderBlocking = 28, kCheckOrderMaterial = 34, kCheckActivityMaterial = 24;
constexpr DISPID kCheckUtilization = 32, kOrderActivitiesAssigned = 10, kGetReleaseSwitch = 110;
constexpr DISPID kSaveOrder = 122, kSaveActivity = 118, kSavePlannedActivity = 126, kOrderEngineerQuery = 4;
constexpr DISPID kOrderInterruptProceed = 124;
constexpr DISPID kListReleaseOrders = 108, kListReleaseActivities = 106, kReleaseOrder = 116;
constexpr DISPID kReleaseOrderPlain = 114, kReleaseEmergencyOrder = 112, kReleaseActivity = 2;

// initTestCase() stores the host, program, environment and user from here and then logs in with
// the same object, so the two sides cannot drift apart. The store receives the password as a hash.
const LoginData kPlanner{"erp-host", "planner", "planner secret", "env", "erprun"};

// Monday 2 March 2026, 00:00 in the test's time zone.
constexpr std::int32_t kMonday = 1772406000;
// `day` days after that Monday (5 Saturday, 6 Sunday) at hh:mm.
constexpr std::int32_t At(int day, int hour, int minute = 0)
{
    // Plain seconds, with no regard for clock changes, which is exact as long as the days stay
    // near that Monday: At(0, 9) is 1772406000 + 32400 = 1772438400. Negative days reach back, so
    // At(-3, 9) is the Friday before at 09:00.
    return kMonday + day * 86400 + hour * 3600 + minute * 60;
}

Variant S(const std::string& text)
{
    return Variant::BStr(text);
}
// The type matters to the calls: an activity line goes as text, S("10"), to the activity check and
// save, but as N(10) to the skills, overlap, material and release methods.
Variant N(std::int32_t value)
{
    return Variant::I4(value);
}
// Where a call takes a text holder; each one becomes a new holder holding "-".
const Variant T = Variant::Dispatch(nullptr);

// The holder is the server's own class, filled through its member 1. The starting "-" is no text
// that the rules produce, so finding it afterwards proves that the method wrote nothing, not even
// an empty text.
Ptr<IDispatch> TextHolder(const std::string& initial)
{
    auto holder = Create(erpserver::kTextHolderClass);
    CallBool(holder, 1, {Variant::BStr(initial)});
    return holder;
}

// A call that is described but not yet made. Its T places stay empty until the call runs, so
// building a table row creates no holder, and a row cannot find a text left over from another one.
struct MethodCall {
    DISPID id = 0;
    Args args;
};

// Runs the call with fresh holders in place of T; `reason` receives the text
// of the last of them ("-" when the method left it alone).
int Run(const Ptr<IDispatch>& fw, const MethodCall& call, std::string* reason = nullptr)
{
    // A copy, so that the placeholders of the caller's MethodCall stay in place for another run.
    Args args = call.args;
    Ptr<IDispatch> last;
    for (Variant& v : args)
        if (v.type() == VT_DISPATCH && !v.dispatch()) {
            // The last placeholder wins. With the two holders of the order and activity saves that
            // is the error holder; the planned-activity save has one holder, so there the saved
            // times come back as the reason.
            last = TextHolder("-");
            v = Variant::Dispatch(last);
        }
    const int answer = CallI4(fw, call.id, args);
    // A call without a holder gives an empty reason and not "-". The table rows for such methods
    // therefore have to expect "".
    if (reason)
        *reason = last ? HolderText(last) : std::string();
    return answer;
}

// Company 100 is the planning below; company 200 has an order O1 of its own.
const char* const kFixture = R"sql(
INSERT INTO planning_parameters (company, plain_release) VALUES (200, 1);
INSERT INTO calendars (company, code, description, day_start, day_end, work_days) VALUES
  (100, 'STD', 'Standard week', 480, 1020, '12345'), (100, '24X7', 'Round the clock', 0, 1440, '1234567');
INSERT INTO skills (company, code, description) VALUES (100, 'S1', 'Lifts'), (100, 'S2', 'High voltage');
INSERT INTO employees (company, code, name, service_center, calendar, utilization_factor) VALUES
  (100, 'E1', 'Ann Archer', 'C1', 'STD', 90), (100, 'E2', 'Bob Baker', 'C1', 'STD', 100),
  (100, 'E3', 'Cai Cooper', 'C2', '24X7', 100), (200, 'E1', 'Finn Fowler', 'C1', 'STD', 100);
INSERT INTO employee_skills (company, employee, skill) VALUES (100, 'E1', 'S1'), (100, 'E2', 'S1'), (100, 'E2', 'S2');
INSERT INTO addresses (company, code, name, street, city) VALUES
  (100, 'L1', 'Harbour View', '1 Quay Street', 'Leeds'), (100, 'L2', 'Harbour View', '', '');
INSERT INTO configurations (company, code, service_center, calendar, page_allowed) VALUES
  (100, 'K1', 'C1', 'STD', 1), (100, 'K2', 'C2', '24X7', 0), (200, 'K1', 'C1', 'STD', 0);
INSERT INTO orders (company, number, configuration, location_address, status, service_center, engineer, blocked,
                    emergency, planned_start, planned_finish, earliest_start, latest_finish, order_duration,
                    utilization) VALUES
  (100, 'O1', 'K1', 'L1', 10, 'C1', 'E1', 0, 0, :mon9, :mon11, :mon8, :wed17, 120, 25),
  (100, 'O2', 'K1', 'L1', 15, 'C1', 'E1', 0, 0, :mon13, :mon15, 0, 0, 120, 70),
  (100, 'O3', 'K2', 'L2', 5, 'C2', '', 0, 0, :tue10, :tue11, 0, 0, 60, 12),
  (100, 'O4', 'K1', 'L1', 10, 'C1', 'E2', 1, 0, :tue9, :tue17, 0, 0, 480, 100),
  (100, 'O5', 'K1', '', 20, 'C1', 'E1', 0, 0, :fri9, :fri10, 0, 0, 60, 12),
  (100, 'O6', 'K2', 'L1', 5, 'C2', 'E3', 0, 1, :wed10, :wed11, 0, 0, 60, 12),
  (100, 'O7', 'K1', 'L1', 5, 'C1', 'E1', 0, 1, :wed9, :wed10, 0, 0, 60, 12),
  (200, 'O1', 'K1', 'L1', 20, 'C1', 'E1', 0, 0, :mon9, :mon11, 0, 0, 120, 25);
INSERT INTO activities (company, order_number, line, status, engineer, skill_1, planned_start, planned_finish,
                        earliest_start, latest_finish) VALUES
  (100, 'O1', 10, 10, 'E1', 'S1', :mon9, :mon10, :mon8, :wed17),
  (100, 'O1', 20, 10, 'E2', 'S2', :mon10, :mon11, 0, 0),
  (100, 'O2', 10, 10, 'E1', 'S1', :mon13, :mon15, 0, 0),
  (100, 'O3', 10, 5, '', '', :tue10, :tue11, 0, 0),
  (100, 'O4', 10, 10, 'E2', 'S1', :tue9, :tue17, 0, 0),
  (100, 'O5', 10, 20, 'E1', '', :fri9, :fri10, 0, 0),
  (100, 'O6', 10, 5, '', '', :wed10, :wed11, 0, 0),
  (100, 'O7', 10, 5, '', '', :wed9, :wed10, 0, 0);
INSERT INTO order_material (company, order_number, line, position, item, available) VALUES
  (100, 'O1', 10, 1, 'P1', 1), (100, 'O4', 10, 1, 'P2', 0);
INSERT INTO planned_activities (company, configuration, activity, activity_number, status, earliest_start,
                                latest_finish, planned_start, planned_finish) VALUES
  (100, 'K1', 'PM-A', 1, 5, :mon0, :sat0, :mon9, :mon10),
  (100, 'K1', 'PM-A', 2, 15, 0, 0, :mon9, :mon10);
)sql";

// Rows that refer to others go first: activities before orders, employee_skills before employees
// and skills, calendars after the employees and configurations that name them. A table the fixture
// fills must be listed here, or its rows are still there when init() inserts them again.
// engineer_pages is listed because an emergency release writes to it.
const char* const kPlanningTables[] = {"engineer_pages",     "order_material", "activities", "orders",
                                       "planned_activities", "configurations", "addresses",  "employee_skills",
                                       "employees",          "skills",         "calendars",  "planning_parameters"};

// The fixture's times: the text with each :name replaced by its seconds.
std::string WithTimes(std::string sql)
{
    // These are the times behind the fixture. A name missing here stays in the SQL text as :name
    // and never becomes a number.
    const std::pair<const char*, std::int32_t> names[] = {
        {":mon0", At(0, 0)},    {":mon8", At(0, 8)},   {":mon9", At(0, 9)},   {":mon10", At(0, 10)},
        {":mon11", At(0, 11)},  {":mon13", At(0, 13)}, {":mon15", At(0, 15)}, {":tue9", At(1, 9)},
        {":tue10", At(1, 10)},  {":tue11", At(1, 11)}, {":tue17", At(1, 17)}, {":wed9", At(2, 9)},
        {":wed10", At(2, 10)},  {":wed11", At(2, 11)}, {":wed17", At(2, 17)}, {":fri9", At(-3, 9)},
        {":fri10", At(-3, 10)}, {":sat0", At(5, 0)},
    };
    // Longest names first, so that :mon1 never eats into :mon10.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [name, value] : names) {
            const std::string n = name;
            // The first pass takes the names of six characters, such as :mon10, the second the
            // others, such as :mon9. Names are skipped when pass and length do not match.
            if ((pass == 0) != (n.size() == 6))
                continue;
            // The search starts again after each replacement until the name is gone. It ends
            // because a number never contains a name.
            for (std::size_t at; (at = sql.find(n)) != std::string::npos;)
                sql.replace(at, n.size(), std::to_string(value));
        }
    return sql;
}

// Everything the rules may change, as one text.
std::string Digest(Store& store)
{
    // Comparing this text before and after a call shows a changed status, engineer, time or page
    // in any row, which a query for one expected value would miss. A column that a rule starts to
    // write must be added to its query.
    std::string out;
    for (const char* sql :
         {"SELECT company, number, status, engineer, planned_start, planned_finish, interrupted FROM orders",
          "SELECT company, order_number, line, status, engineer, planned_start, planned_finish FROM activities",
          "SELECT configuration, activity, activity_number, status, planned_start, planned_finish"
          " FROM planned_activities",
          "SELECT company, order_number, engineer, message FROM engineer_pages"}) {
        // Sorting by the first three columns makes the text depend on the contents alone and not
        // on the order in which rows were stored. An update that moves a row cannot then look like
        // a difference.
        erpserver::Statement& q = store.prepare(std::string(sql) + " ORDER BY 1, 2, 3");
        while (q.step()) {
            for (int c = 0; c < 7; ++c)
                out += q.columnText(c) + "|";
            out += "\n";
        }
        q.clear();
    }
    return out;
}

// Returns the first column of the first row. "(none)" for no row keeps a missing record apart from
// one whose column is empty.
std::string One(Store& store, const std::string& sql)
{
    erpserver::Statement& q = store.prepare(sql);
    // The value is copied out before the statement is cleared. Clearing matters here because the
    // query may have further rows that are never read.
    const std::string value = q.step() ? q.columnText(0) : std::string("(none)");
    q.clear();
    return value;
}

}  // namespace

// Needed so that a MethodCall can travel as a test-data column and be fetched again. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(MethodCall)

class TestErpPlanning : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void checks_data();
    void checks();
    void savesStoreTheNewPlan();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void aFailedAnswerLeavesNothingBehind_data();
    void aFailedAnswerLeavesNothingBehind();
    void handOverAndInterrupt();
    void releaseLists_data();
    void releaseLists();
    void releaseListCountsAtItsFirstPage();
    void releaseOrderAssignsActivities_data();
    void releaseOrderAssignsActivities();
    void emergencyReleasePagesWhereAllowed();
    void activityReleaseFollowsTheOrder();
    void companyScope();

private:
    // Declared first and so destroyed last: the directory goes away after the members that may
    // still use the database inside it.
    QTemporaryDir m_dir;
    std::unique_ptr<EnvironmentGuard> m_database;
    // The refusal texts print local times such as "02-03-2026 09:00", and At() counts from a local
    // midnight, so both need the same fixed zone on every machine.
    std::optional<fixtures::TimeZoneGuard> m_tz;
    // The test's own connection to the database. It fills the tables and reads them back, while
    // the calls go through m_fw, so a change seen here has really been committed by the server.
    std::unique_ptr<Store> m_store;
    Ptr<IDispatch> m_session;
    // Attached to m_session with company 100 set once in initTestCase(). The other slots rely on
    // that and do not set it again.
    Ptr<IDispatch> m_fw;
};

void TestErpPlanning::initTestCase()
{
    m_tz.emplace(fixtures::kCentralEurope);
    QVERIFY(m_dir.isValid());
    const std::string path = m_dir.filePath("erp.sqlite").toStdString();
    m_store = std::make_unique<Store>(path, Store::OpenMode::CreateIfMissing);
    // The settings, the user and the two companies are written before any login. OpenSession()
    // needs the first two, and setting a company needs the grant made in the loop.
    m_store->transaction([&] {
        SaveServerSettings(*m_store, {kPlanner.host, kPlanner.runtimeProgram, kPlanner.environment});
        const int id = AddUser(*m_store, kPlanner.user, erpserver::HashPassword(kPlanner.password));
        for (int c : {100, 200}) {
            SaveCompany(*m_store, {c, "Company " + std::to_string(c), false, true});
            GrantCompany(*m_store, id, c);
        }
    });
    // The variable tells the server which database to open, so it is set before the classes are
    // registered and the session is opened.
    m_database = std::make_unique<EnvironmentGuard>("DORVANE_ERP_DATABASE", path);
    CoInitialize(nullptr);
    erpserver::RegisterClasses();
    // COM has to be initialised and the classes registered first, since the session is made from
    // them. cleanupTestCase() undoes the steps in the opposite direction.
    m_session = OpenSession(kPlanner);
    QVERIFY(m_session);
    m_fw = AttachedFramework(m_session);
    QVERIFY(m_fw);
    QCOMPARE(CallI4(m_fw, kSetCompany, {N(100)}), 1);
}

void TestErpPlanning::cleanupTestCase()
{
    // The framework goes before the session it is attached to, and both before the classes are
    // unregistered and COM is shut down. A COM pointer released after CoUninitialize() could call
    // into an object that is no longer there.
    m_fw = nullptr;
    m_session = nullptr;
    erpserver::UnregisterClasses();
    CoUninitialize();
    m_store.reset();
    m_tz.reset();
}

void TestErpPlanning::init()
{
    // Every test starts from the fixture; the server sees it through its
    // own connection.
    m_store->transaction([&] {
        // Deleting and inserting share one transaction, so the server's connection sees either the
        // old rows or the complete fixture, never an empty planning.
        for (const char* table : kPlanningTables)
            m_store->exec(std::string("DELETE FROM ") + table);
        m_store->exec(WithTimes(kFixture));
    });
}

void TestErpPlanning::checks_data()
{
    QTest::addColumn<MethodCall>("call");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("reason");  // "-": the holder was left alone

    // "-" as the default suits rows that pass a holder and expect it untouched. Rows without T
    // have to give "" themselves, because Run() then has no holder to read.
    const auto row = [](const char* name, DISPID id, Args args, int answer, const char* reason = "-") {
        QTest::newRow(name) << MethodCall{id, std::move(args)} << answer << QString(reason);
    };

    // The order check: 1 passed, 0 with the reason.
    row("order: passes, number with trailing blanks", kCheckOrder, {S("O1  "), N(At(0, 9)), N(At(0, 11)), S("E1"), T},
        1);
    row("order: unknown", kCheckOrder, {S("O9"), N(At(0, 9)), N(At(0, 11)), S("E1"), T}, 0, "Order O9 does not exist.");
    // O2 has status 15 in the fixture, which the text calls Released. Planned, 10, is the last
    // status this check lets through, as O1 shows.
    row("order: past planned", kCheckOrder, {S("O2"), N(At(0, 13)), N(At(0, 15)), S("E1"), T}, 0,
        "Order O2 is already Released.");
    row("order: blocked", kCheckOrder, {S("O4"), N(At(1, 9)), N(At(1, 17)), S("E2"), T}, 0, "Order O4 is blocked.");
    row("order: finish before start", kCheckOrder, {S("O1"), N(At(0, 11)), N(At(0, 9)), S("E1"), T}, 0,
        "The planned finish of order O1 (02-03-2026 09:00) lies before its planned start (02-03-2026 11:00).");
    // O1 carries an earliest start of Monday 08:00, and the row asks for 07:00. Orders with 0 in
    // that column, such as O2, have no such limit.
    row("order: before earliest start", kCheckOrder, {S("O1"), N(At(0, 7)), N(At(0, 9)), S("E1"), T}, 0,
        "Order O1 cannot start before 02-03-2026 08:00, its earliest start.");
    // The finish is measured and not the start: Wednesday 16:00 is still within the limit of
    // 17:00, but the work would end at 18:00.
    row("order: after latest finish", kCheckOrder, {S("O1"), N(At(2, 16)), N(At(2, 18)), S("E1"), T}, 0,
        "Order O1 must be finished by 04-03-2026 17:00, its latest finish.");
    row("order: unknown engineer", kCheckOrder, {S("O1"), N(At(0, 9)), N(At(0, 11)), S("E9"), T}, 0,
        "Engineer E9 does not exist.");
    // An empty engineer has a reason of its own and is not reported as an engineer that does not
    // exist.
    row("order: no engineer", kCheckOrder, {S("O3"), N(At(1, 10)), N(At(1, 11)), S(""), T}, 0,
        "No service engineer is given for order O3.");

    row("activity: passes, line as text", kCheckActivity, {S("O1"), S("10"), N(At(0, 9)), N(At(0, 10)), S("E2"), T}, 1);
    row("activity: unknown line", kCheckActivity, {S("O1"), S("30"), N(At(0, 9)), N(At(0, 10)), S("E1"), T}, 0,
        "Activity 30 of order O1 does not exist.");
    row("activity: order blocked", kCheckActivity, {S("O4"), S("10"), N(At(1, 9)), N(At(1, 10)), S("E2"), T}, 0,
        "Order O4 is blocked.");
    row("activity: done", kCheckActivity, {S("O5"), S("10"), N(At(0, 9)), N(At(0, 10)), S("E1"), T}, 0,
        "Activity 10 of order O5 is already Completed.");

    // The planned-activity check answers 0 for passed.
    row("planned: passes", kCheckPlannedActivity, {S("K1"), S("PM-A"), N(1), N(At(1, 9)), N(At(1, 10)), T}, 0);
    // Here 1 means refused, the opposite of the order and activity checks above. Number 2 has
    // status 15, which a planned activity shows as Final and an order as Released.
    row("planned: final", kCheckPlannedActivity, {S("K1"), S("PM-A"), N(2), N(At(1, 9)), N(At(1, 10)), T}, 1,
        "Planned activity PM-A 2 of configuration K1 is already Final.");
    // The latest finish is Saturday 00:00, so the whole of Friday is allowed and Saturday 09:00 to
    // 10:00 is not.
    row("planned: after latest finish", kCheckPlannedActivity, {S("K1"), S("PM-A"), N(1), N(At(5, 9)), N(At(5, 10)), T},
        1, "Planned activity PM-A 1 of configuration K1 must be finished by 07-03-2026 00:00, its latest finish.");
    row("planned: unknown", kCheckPlannedActivity, {S("K1"), S("PM-B"), N(1), N(At(1, 9)), N(At(1, 10)), T}, 1,
        "Planned activity PM-B 1 of configuration K1 does not exist.");

    // Moving an order: 1 with a note worth showing, 0 with nothing to say.
    row("move: nothing to say", kCheckMoveToRow, {S("O2"), S("E2"), T}, 0);
    row("move: activities with other engineers", kCheckMoveToRow, {S("O1"), S("E2"), T}, 1,
        "Order O1 has 1 activity with other engineers; they keep their engineers.");
    row("move: other service centre", kCheckMoveToRow, {S("O2"), S("E3"), T}, 1,
        "Engineer E3 works for service centre C2, order O2 belongs to service centre C1.");
    // Even an engineer that does not exist comes back as 1 with a note. For this method 0 means
    // silence and not refusal.
    row("move: unknown engineer", kCheckMoveToRow, {S("O2"), S("E9"), T}, 1, "Engineer E9 does not exist.");

    // The engineer's calendar at the planned start.
    row("calendar: room on a working day", kCheckCalendar, {S("O1"), S("E1"), N(At(0, 9))}, 1, "");
    // Calendar STD has the work days 12345, Monday to Friday, so day 7 is closed.
    row("calendar: Sunday", kCheckCalendar, {S("O1"), S("E1"), N(At(6, 9))}, 0, "");
    // The STD day ends at minute 1020, which is 17:00. A start at exactly that minute is already
    // outside, so the closing time is exclusive for a start.
    row("calendar: after working hours", kCheckCalendar, {S("O1"), S("E1"), N(At(0, 17))}, 0, "");
    // O4 holds E2 on that Tuesday from 09:00 to 17:00. The hour lies within the calendar, so it is
    // the work already planned that refuses the order.
    row("calendar: day already full", kCheckCalendar, {S("O1"), S("E2"), N(At(1, 9))}, 0, "");
    row("calendar: unknown engineer", kCheckCalendar, {S("O1"), S("E9"), N(At(0, 9))}, 0, "");

    // The configuration's calendar over the interval.
    row("object calendar: inside", kCheckObjectCalendar, {S("O1"), N(At(0, 9)), N(At(0, 17)), T, T}, 1);
    // A finish of 0 is not read as a time before the start. It stands for no finish, and the start
    // alone is looked at.
    row("object calendar: finish 0 checks the start", kCheckObjectCalendar, {S("O1"), N(At(0, 9)), N(0), T, T}, 1);
    row("object calendar: closed on Saturday", kCheckObjectCalendar, {S("O1"), N(At(5, 9)), N(At(5, 10)), T, T}, 0,
        "Configuration K1 of order O1: calendar STD is closed on Saturday 07-03-2026.");
    // The text names the first moment that is not allowed, 17:00, and not the requested finish of
    // 18:00. A finish at exactly 17:00 passes, as the first object-calendar row shows.
    row("object calendar: past closing time", kCheckObjectCalendar, {S("O1"), N(At(0, 16)), N(At(0, 18)), T, T}, 0,
        "Configuration K1 of order O1: calendar STD allows no work at 17:00 on 02-03-2026 (working hours "
        "08:00-17:00).");
    // Start and finish both fall inside working hours, on Monday and on Tuesday. The refusal shows
    // that the time between them is checked too, beginning with Monday 17:00.
    row("object calendar: over night", kCheckObjectCalendar, {S("O1"), N(At(0, 9)), N(At(1, 10)), T, T}, 0,
        "Configuration K1 of order O1: calendar STD allows no work at 17:00 on 02-03-2026 (working hours "
        "08:00-17:00).");
    // O6 belongs to configuration K2 with calendar 24X7, open from minute 0 to 1440 on all seven
    // days.
    row("object calendar: round the clock on Sunday", kCheckObjectCalendar, {S("O6"), N(At(6, 1)), N(At(6, 23)), T, T},
        1);

    row("order skills: all held", kCheckOrderSkills, {S("O1"), S("E2")}, 1, "");
    row("order skills: one missing", kCheckOrderSkills, {S("O1"), S("E1")}, 0, "");
    row("order skills: unknown engineer", kCheckOrderSkills, {S("O1"), S("E9")}, 0, "");
    row("activity skills: held", kCheckActivitySkills, {S("O1"), N(10), S("E1")}, 1, "");
    row("activity skills: missing", kCheckActivitySkills, {S("O1"), N(20), S("E1")}, 0, "");

    // Noon to 14:00 runs into O2, planned for 13:00 to 15:00. The text gives the times of the
    // order in the way and not those asked for.
    row("order overlap: with another order", kCheckOrderOverlap, {S("O1"), S("E1"), N(At(0, 12)), N(At(0, 14)), T}, 0,
        "Overlaps with order O2 of engineer E1, 02-03-2026 13:00 to 02-03-2026 15:00.");
    // 11:00 is where O1 finishes and 13:00 is where O2 stands now. Two intervals that just meet do
    // not overlap, so work can follow without a gap.
    row("order overlap: itself excluded, touching is fine", kCheckOrderOverlap,
        {S("O2"), S("E1"), N(At(0, 11)), N(At(0, 13)), T}, 1);
    // O7 has status 5, still free, but it already has an engineer and times. 08:00 to 09:30 meets
    // its 09:00 to 10:00, so unreleased work blocks the time too.
    row("order overlap: a free order counts", kCheckOrderOverlap, {S("O1"), S("E1"), N(At(2, 8)), N(At(2, 9, 30)), T},
        0, "Overlaps with order O7 of engineer E1, 04-03-2026 09:00 to 04-03-2026 10:00.");
    row("activity overlap: with another activity", kCheckActivityOverlap,
        {S("O1"), N(10), S("E1"), N(At(0, 13, 30)), N(At(0, 14)), T}, 0,
        "Overlaps with activity 10 of order O2 of engineer E1, 02-03-2026 13:00 to 02-03-2026 15:00.");
    // The requested time is the one the activity already has. It passes because an activity is not
    // compared with itself; otherwise saving an unchanged plan would be refused.
    row("activity overlap: its own time", kCheckActivityOverlap,
        {S("O1"), N(10), S("E1"), N(At(0, 9)), N(At(0, 10)), T}, 1);

    // The location address check answers 1 for failed.
    row("location: known", kCheckLocationAddress, {S("O1")}, 0, "");
    // O3 points to address L2, which exists and has a name but an empty street. A known address
    // code is not enough to pass.
    row("location: without street", kCheckLocationAddress, {S("O3")}, 1, "");
    row("location: none", kCheckLocationAddress, {S("O5")}, 1, "");
    row("location: unknown order", kCheckLocationAddress, {S("O9")}, 1, "");
    row("blocking: free", kCheckOrderBlocking, {S("O1")}, 1, "");
    row("blocking: blocked", kCheckOrderBlocking, {S("O4")}, 0, "");
    row("material: in stock", kCheckOrderMaterial, {S("O1")}, 1, "");
    // The one material row of O4 has available 0, while that of O1 has 1.
    row("material: out of stock", kCheckOrderMaterial, {S("O4")}, 0, "");
    row("activity material: in stock", kCheckActivityMaterial, {S("O1"), N(10)}, 1, "");
    row("activity material: out of stock", kCheckActivityMaterial, {S("O4"), N(10)}, 0, "");
    row("activity material: unknown line", kCheckActivityMaterial, {S("O1"), N(30)}, 0, "");
    // O1 and O2 fill E1's Monday with 25 and 70, together 95, which is more than the factor of 90.
    row("utilization: over the engineer's factor", kCheckUtilization, {S("O1")}, 0, "");
    // O4 alone brings E2 to 100 against a factor of 100, so reaching the factor exactly still
    // passes.
    row("utilization: up to the factor", kCheckUtilization, {S("O4")}, 1, "");
    row("activities assigned: to another engineer", kOrderActivitiesAssigned, {S("O1"), S("E1")}, 1, "");
    row("activities assigned: none to others", kOrderActivitiesAssigned, {S("O2"), S("E1")}, 2, "");
    row("activities assigned: unknown order", kOrderActivitiesAssigned, {S("O9"), S("E1")}, 0, "");
    // The fixture has no planning_parameters row for company 100, so 2 is also what a company
    // without such a row gets. companyScope() sees 1 for company 200, whose plain_release is 1.
    row("release switch: full road", kGetReleaseSwitch, {}, 2, "");
}

void TestErpPlanning::checks()
{
    QFETCH(MethodCall, call);
    QFETCH(int, answer);
    QFETCH(QString, reason);
    // Taken anew for each row, after init() has restored the fixture.
    const std::string before = Digest(*m_store);
    std::string text;
    QCOMPARE(Run(m_fw, call, &text), answer);
    QCOMPARE(QString::fromStdString(text), reason);
    QCOMPARE(Digest(*m_store), before);  // a check only reads
}

void TestErpPlanning::savesStoreTheNewPlan()
{
    // An order moved to E2: times and engineer stored, its own work (held by
    // the previous engineer) goes along, the other engineer's work stays.
    auto result = TextHolder("-"), error = TextHolder("-");
    // Called directly and not through Run(), which would give back the text of the last holder
    // alone. Both are needed here: the result has to hold the times and the error has to stay "-".
    QCOMPARE(
        CallI4(m_fw, kSaveOrder,
               {S("O1"), N(At(0, 10)), N(At(0, 12)), S("E2"), Variant::Dispatch(result), Variant::Dispatch(error)}),
        1);
    // Start and finish as seconds with 0x01 between them: 1772442000 for 10:00 and 1772449200 for
    // 12:00.
    QCOMPARE(HolderText(result), std::to_string(At(0, 10)) + "\x01" + std::to_string(At(0, 12)));
    QCOMPARE(HolderText(error), std::string("-"));
    auto order = TextHolder("");
    QCOMPARE(CallI4(m_fw, kGetOrder, {S("O1"), Variant::Dispatch(order)}), 1);
    const QStringList fields = QString::fromStdString(HolderText(order)).split('\x02');
    // Fields are counted from 0 in a record split at 0x02. value() gives an empty text for an
    // index past the end, so a record that is too short fails the comparison instead of crashing.
    QCOMPARE(fields.value(8), QString("E2"));
    QCOMPARE(fields.value(16), QString::number(At(0, 10)));
    QCOMPARE(fields.value(17), QString::number(At(0, 12)));
    QCOMPARE(One(*m_store, "SELECT group_concat(engineer) FROM activities WHERE order_number = 'O1'"),
             std::string("E2,E2"));

    // A free order becomes planned once it has an engineer.
    QCOMPARE(Run(m_fw, {kSaveOrder, {S("O3"), N(At(1, 10)), N(At(1, 11)), S("E3"), T, T}}), 1);
    // Status and engineer are joined into one text, so both are compared at once: the free 5 has
    // become 10, planned, with engineer E3.
    QCOMPARE(One(*m_store, "SELECT status || engineer FROM orders WHERE company = 100 AND number = 'O3'"),
             std::string("10E3"));

    // An activity: times and the new engineer; free becomes planned.
    QCOMPARE(Run(m_fw, {kSaveActivity, {S("O3"), S("10"), N(At(1, 12)), N(At(1, 13)), S("E3"), S(""), T, T}}), 1);
    QCOMPARE(One(*m_store, "SELECT status || engineer || planned_start FROM activities WHERE order_number = 'O3'"),
             "10E3" + std::to_string(At(1, 12)));

    // A planned activity answers 0 for saved, with the saved times.
    std::string text;
    QCOMPARE(Run(m_fw, {kSavePlannedActivity, {S("K1"), S("PM-A"), N(1), N(At(2, 9)), N(At(2, 11)), T}}, &text), 0);
    // Run() hands back the only holder of this call, and on success that holds the saved times and
    // not a reason.
    QCOMPARE(text, std::to_string(At(2, 9)) + "\x01" + std::to_string(At(2, 11)));
    QCOMPARE(One(*m_store, "SELECT planned_start FROM planned_activities WHERE activity_number = 1"),
             std::to_string(At(2, 9)));
}

void TestErpPlanning::refusalsChangeNothing_data()
{
    QTest::addColumn<MethodCall>("call");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("reason");

    // No default reason here: a refusal has to give one, and leaving it out of a row does not
    // compile.
    const auto row = [](const char* name, DISPID id, Args args, int answer, const char* reason) {
        QTest::newRow(name) << MethodCall{id, std::move(args)} << answer << QString(reason);
    };
    row("save order: unknown", kSaveOrder, {S("O9"), N(At(0, 9)), N(At(0, 10)), S("E1"), T, T}, 0,
        "Order O9 does not exist.");
    // O5 has status 20. A save is refused with a text of its own, different from the "already
    // Completed" of the checks.
    row("save order: done", kSaveOrder, {S("O5"), N(At(0, 9)), N(At(0, 10)), S("E1"), T, T}, 0,
        "Order O5 is Completed and can no longer be re-planned.");
    row("save order: unknown engineer", kSaveOrder, {S("O1"), N(At(0, 9)), N(At(0, 10)), S("E9"), T, T}, 0,
        "Engineer E9 does not exist.");
    row("save activity: finish before start", kSaveActivity,
        {S("O1"), S("10"), N(At(0, 10)), N(At(0, 9)), S("E1"), S("E1"), T, T}, 0,
        "The planned finish of activity 10 of order O1 (02-03-2026 09:00) lies before its planned start (02-03-2026 "
        "10:00).");
    row("save planned: final", kSavePlannedActivity, {S("K1"), S("PM-A"), N(2), N(At(1, 9)), N(At(1, 10)), T}, 1,
        "Planned activity PM-A 2 of configuration K1 is Final and can no longer be re-planned.");
    // The lines of O1 are with E1 and E2. An order without work of the named engineer is refused
    // and not answered as a hand-over of nothing.
    row("hand-over: no activity of that engineer", kOrderEngineerQuery, {S("O1"), S("E3"), S("E2"), T}, 0,
        "Order O1 has no open activity of engineer E3.");
    row("hand-over: unknown engineer", kOrderEngineerQuery, {S("O1"), S("E1"), S("E9"), T}, 0,
        "Engineer E9 does not exist.");
    row("release: blocked", kReleaseOrder, {S("O4"), S("E2"), N(At(1, 9)), N(At(1, 17)), N(1), T}, 0,
        "Order O4 is blocked.");
    row("release: already released", kReleaseOrder, {S("O2"), S("E1"), N(At(0, 13)), N(At(0, 15)), N(0), T}, 0,
        "Order O2 is Released; only free and planned orders can be released.");
    row("release: engineer without a skill the order takes", kReleaseOrder,
        {S("O1"), S("E1"), N(At(0, 9)), N(At(0, 11)), N(1), T}, 0,
        "Engineer E1 has no skill S2 required by activity 20 of order O1.");
    row("release plain: no engineer", kReleaseOrderPlain, {S("O1"), S(""), N(At(0, 9)), N(At(0, 11)), T}, 0,
        "No service engineer is given for order O1.");
    // The refusal is -1 because 0 is taken: this method answers 0 for an order that was released
    // without a page. O1 is not marked as an emergency order.
    row("emergency: not an emergency order", kReleaseEmergencyOrder, {S("O1"), S("E1"), N(At(0, 9)), N(At(0, 11)), T},
        -1, "Order O1 is not a free emergency order.");
    // O1 is still planned, status 10. Its activities cannot go ahead of it, even with an engineer
    // who has the skill.
    row("activity release: order not released", kReleaseActivity,
        {S("O1"), N(10), S("E1"), N(At(0, 9)), N(At(0, 10)), T}, 0,
        "Order O1 is not released; release the order before its activities.");
    row("activity release: engineer without the skill", kReleaseActivity,
        {S("O2"), N(10), S("E3"), N(At(0, 13)), N(At(0, 15)), T}, 0,
        "Engineer E3 has no skill S1 required by activity 10 of order O2.");
}

void TestErpPlanning::refusalsChangeNothing()
{
    QFETCH(MethodCall, call);
    QFETCH(int, answer);
    QFETCH(QString, reason);
    // The picture covers the pages as well as the plan, so a refused release that had already
    // paged somebody would be found.
    const std::string before = Digest(*m_store);
    std::string text;
    QCOMPARE(Run(m_fw, call, &text), answer);
    QCOMPARE(QString::fromStdString(text), reason);
    QCOMPARE(Digest(*m_store), before);
}

void TestErpPlanning::aFailedAnswerLeavesNothingBehind_data()
{
    // The holder that takes the answer is a number holder, which refuses a
    // text: the call fails after the rows were written, and the transaction
    // takes them back.
    QTest::addColumn<MethodCall>("call");
    // A real holder and not a placeholder, so the loop that fills the T places leaves it where it
    // is.
    const Variant bad = Variant::Dispatch(Create(erpserver::kNumberHolderClass));
    // The number holder takes the place of the result holder, which is written when the order is
    // saved. The error holder stays a proper one.
    QTest::newRow("save order") << MethodCall{kSaveOrder, {S("O1"), N(At(0, 10)), N(At(0, 12)), S("E2"), bad, T}};
    QTest::newRow("save planned activity")
        << MethodCall{kSavePlannedActivity, {S("K1"), S("PM-A"), N(1), N(At(1, 9)), N(At(1, 10)), bad}};
    QTest::newRow("hand-over") << MethodCall{kOrderEngineerQuery, {S("O1"), S("E1"), S("E2"), bad}};
    // O7 is a free emergency order of K1, where paging is allowed, so this release writes a page
    // besides the order and its activity. All of them have to be gone afterwards.
    QTest::newRow("emergency release") << MethodCall{kReleaseEmergencyOrder,
                                                     {S("O7"), S("E1"), N(At(2, 9)), N(At(2, 10)), bad}};
}

void TestErpPlanning::aFailedAnswerLeavesNothingBehind()
{
    QFETCH(MethodCall, call);
    const std::string before = Digest(*m_store);
    Args args = call.args;
    // The same filling of placeholders as in Run(), repeated because the result code of the call
    // is wanted here and not its answer.
    for (Variant& v : args)
        if (v.type() == VT_DISPATCH && !v.dispatch())
            v = Variant::Dispatch(TextHolder("-"));
    // A refusal is a successful call with an answer such as 0. Here the call itself has to fail,
    // so the caller cannot take it for a refusal with a reason.
    QVERIFY(Failed(ResultOf(m_fw, call.id, args)));
    QCOMPARE(Digest(*m_store), before);
}

void TestErpPlanning::handOverAndInterrupt()
{
    // The hand-over moves the open activities the previous engineer holds.
    std::string text;
    QCOMPARE(Run(m_fw, {kOrderEngineerQuery, {S("O1"), S("E2"), S("E3"), T}}, &text), 1);
    QCOMPARE(text, std::string("1 activity of order O1 handed over from E2 to E3."));
    QCOMPARE(One(*m_store, "SELECT group_concat(engineer) FROM activities WHERE order_number = 'O1'"),
             std::string("E1,E3"));

    // Interrupt and proceed toggle a released order only.
    const auto interrupted = [&] {
        return One(*m_store, "SELECT interrupted FROM orders WHERE company = 100 AND number = 'O2'");
    };
    QCOMPARE(Run(m_fw, {kOrderInterruptProceed, {S("O2"), T}}), 1);
    QCOMPARE(interrupted(), std::string("1"));
    QCOMPARE(Run(m_fw, {kOrderInterruptProceed, {S("O2"), T}}), 1);
    QCOMPARE(interrupted(), std::string("0"));
    // Taken after the two switches, when O2 is back at 0, so the comparison covers just the two
    // refused calls that follow.
    const std::string before = Digest(*m_store);
    QCOMPARE(Run(m_fw, {kOrderInterruptProceed, {S("O1"), T}}, &text), 0);  // planned, not released
    QCOMPARE(text, std::string("Order O1 is Planned; only released orders can be interrupted or let proceed."));
    QCOMPARE(Run(m_fw, {kOrderInterruptProceed, {S("O9"), T}}, &text), 0);
    QCOMPARE(text, std::string("Order O9 does not exist."));
    QCOMPARE(Digest(*m_store), before);
}

void TestErpPlanning::releaseLists_data()
{
    QTest::addColumn<bool>("activities");
    QTest::addColumn<QString>("centre");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("expected");

    // The times are passed as 32-bit numbers, so this is the latest end a call can name. O4 is
    // blocked and still expected in the first row: blocking is refused at the release and does not
    // keep an order off the list.
    const int endOfTime = std::numeric_limits<std::int32_t>::max();
    // Free and planned orders with an engineer and times: not O3 (no
    // engineer), O2 (released) or O5 (done).
    QTest::newRow("orders, every centre") << false << "ALL" << 0 << endOfTime << QStringList{"O1", "O4", "O6", "O7"};
    // O3 belongs to C2 as well but has no engineer, so O6 stands alone.
    QTest::newRow("orders of a centre") << false << "C2" << 0 << endOfTime << QStringList{"O6"};
    // The range runs from Wednesday 00:00 to 23:00. O1 and O4 are planned for Monday and Tuesday
    // and drop out, although they appear in the full list.
    QTest::newRow("orders meeting Wednesday") << false << "ALL" << At(2, 0) << At(2, 23) << QStringList{"O6", "O7"};
    QTest::newRow("orders, none") << false << "C9" << 0 << endOfTime << QStringList{};
    // Open activities of released orders.
    QTest::newRow("activities") << true << "ALL" << 0 << endOfTime << QStringList{"O2/10"};
    QTest::newRow("activities of another centre") << true << "C2" << 0 << endOfTime << QStringList{};
}

void TestErpPlanning::releaseLists()
{
    QFETCH(bool, activities);
    QFETCH(QString, centre);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, expected);

    // One record a round: the restart key carries on, the answer is the
    // number of items in the whole list.
    EnvironmentGuard pageSize("DORVANE_ERP_PAGE_SIZE", "1");
    QStringList got;
    std::string order;
    int line = 0;
    // first is 1 for the opening round alone and 0 after that, which tells the server to go on
    // from the restart key. The loop ends when the holder for more records reads 0.
    for (int first = 1, more = 1, rounds = 0; more != 0; first = 0, ++rounds) {
        // Stops a list that keeps promising more. With one record a round, a list of four may take
        // one round beyond its four and no further.
        QVERIFY(rounds <= expected.size());
        auto answer = TextHolder(""), more_ = Create(erpserver::kNumberHolderClass);
        const Variant c = S(centre.toStdString());
        // The activity list takes a line number beside the order as its restart key and one number
        // holder more. The orders call leaves both out.
        const int count = activities ? CallI4(m_fw, kListReleaseActivities,
                                              {N(first), S(order), N(line), Variant::Dispatch(TextHolder("")),
                                               Variant::Dispatch(Create(erpserver::kNumberHolderClass)),
                                               Variant::Dispatch(more_), c, N(from), N(to), Variant::Dispatch(answer)})
                                     : CallI4(m_fw, kListReleaseOrders,
                                              {N(first), S(order), Variant::Dispatch(TextHolder("")),
                                               Variant::Dispatch(more_), c, N(from), N(to), Variant::Dispatch(answer)});
        // Every round has to answer the size of the whole list, although its page carries one
        // record at most.
        QCOMPARE(count, expected.size());
        more = HolderValue(more_);
        // Records are separated by 0x01 and their fields by 0x02. Skipping empty parts makes an
        // empty answer no record at all, where a plain split would give one empty record.
        for (const QString& record : QString::fromStdString(HolderText(answer)).split('\x01', Qt::SkipEmptyParts)) {
            const QStringList fields = record.split('\x02');
            got << fields.join('/');
            // The last record read becomes the key for the next round. An order record has no
            // second field, so line becomes 0 there and is not sent.
            order = fields.value(0).toStdString();
            line = fields.value(1).toInt();
        }
    }
    QCOMPARE(got, expected);
}

void TestErpPlanning::releaseListCountsAtItsFirstPage()
{
    EnvironmentGuard pageSize("DORVANE_ERP_PAGE_SIZE", "1");
    // Fetches one page and returns the answered count; numbers receives the order numbers on it.
    // With a page size of 1 that is a single number without a separator.
    const auto page = [&](int first, const std::string& restart, std::string* numbers) {
        auto answer = TextHolder("");
        const int count = CallI4(m_fw, kListReleaseOrders,
                                 {N(first), S(restart), Variant::Dispatch(TextHolder("")),
                                  Variant::Dispatch(Create(erpserver::kNumberHolderClass)), S("ALL"), N(0),
                                  N(std::numeric_limits<std::int32_t>::max()), Variant::Dispatch(answer)});
        *numbers = HolderText(answer);
        return count;
    };
    std::string numbers;
    // The four are O1, O4, O6 and O7, the same as in the full list above.
    QCOMPARE(page(1, "", &numbers), 4);
    QCOMPARE(numbers, std::string("O1"));
    // O3 gets an engineer between the pages: the next page lists it, and
    // answers the count of the list's first page; a new list counts it.
    m_store->exec("UPDATE orders SET engineer = 'E3' WHERE company = 100 AND number = 'O3'");
    // Going on after O1 finds O3, which now sorts before O4. The count is still 4, so a reader's
    // total does not change while paging.
    QCOMPARE(page(0, "O1", &numbers), 4);
    QCOMPARE(numbers, std::string("O3"));
    // Asking for a first page again counts afresh: the four from before and O3.
    QCOMPARE(page(1, "", &numbers), 5);
}

void TestErpPlanning::releaseOrderAssignsActivities_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("overwrite");
    QTest::addColumn<QString>("engineers");  // of lines 10, 20 after the release

    QTest::newRow("keeping the engineers") << int(kReleaseOrder) << 0 << "E1,E2";
    QTest::newRow("overwriting them") << int(kReleaseOrder) << 1 << "E2,E2";
    // The plain release has no such switch, and the 0 in this column is not sent. It leaves the
    // engineers of the activities alone.
    QTest::newRow("plain road") << int(kReleaseOrderPlain) << 0 << "E1,E2";
}

void TestErpPlanning::releaseOrderAssignsActivities()
{
    QFETCH(int, id);
    QFETCH(int, overwrite);
    QFETCH(QString, engineers);
    Args args = {S("O1"), S("E2"), N(At(0, 10)), N(At(0, 12))};
    // The switch stands between the finish and the text holder, so it has to be added before T.
    // With the plain release the holder follows the finish directly.
    if (id == kReleaseOrder)
        args.push_back(N(overwrite));
    args.push_back(T);
    std::string text;
    QCOMPARE(Run(m_fw, {id, args}, &text), 1);
    QCOMPARE(text, std::string("-"));
    // Company 200 has an order O1 too, so the query names the company. The expected text is status
    // 15, engineer E2 and the new start in one.
    QCOMPARE(One(*m_store, "SELECT status || engineer || planned_start FROM orders WHERE company = 100"
                           " AND number = 'O1'"),
             "15E2" + std::to_string(At(0, 10)));
    QCOMPARE(QString::fromStdString(One(*m_store, "SELECT group_concat(engineer) FROM (SELECT engineer FROM"
                                                  " activities WHERE order_number = 'O1' ORDER BY line)")),
             engineers);
    // The order leaves the release list; its activities join theirs.
    auto answer = TextHolder("");
    // Four orders were waiting for release; without O1 there are three.
    QCOMPARE(CallI4(m_fw, kListReleaseOrders,
                    {N(1), S(""), Variant::Dispatch(TextHolder("")),
                     Variant::Dispatch(Create(erpserver::kNumberHolderClass)), S("ALL"), N(0),
                     N(std::numeric_limits<std::int32_t>::max()), Variant::Dispatch(answer)}),
             3);
    QVERIFY(!QString::fromStdString(HolderText(answer)).split('\x01').contains("O1"));
    QCOMPARE(CallI4(m_fw, kListReleaseActivities,
                    {N(1), S(""), N(0), Variant::Dispatch(TextHolder("")),
                     Variant::Dispatch(Create(erpserver::kNumberHolderClass)),
                     Variant::Dispatch(Create(erpserver::kNumberHolderClass)), S("ALL"), N(0),
                     N(std::numeric_limits<std::int32_t>::max()), Variant::Dispatch(TextHolder(""))}),
             3);
}

void TestErpPlanning::emergencyReleasePagesWhereAllowed()
{
    // K1 allows paging: answer 1, the page is recorded.
    std::string text;
    QCOMPARE(Run(m_fw, {kReleaseEmergencyOrder, {S("O7"), S("E2"), N(At(2, 9)), N(At(2, 10)), T}}, &text), 1);
    QCOMPARE(text, std::string("Emergency order O7 is released to engineer E2; the engineer has been paged."));
    // The recorded page names the engineer who was given in the call, E2, and not E1 from the
    // fixture.
    QCOMPARE(One(*m_store, "SELECT engineer || ': ' || message FROM engineer_pages WHERE order_number = 'O7'"),
             std::string("E2: Emergency order O7 at configuration K1, start 04-03-2026 09:00."));
    // Both statuses and the engineer in one text: order 15, activity 15, engineer E2. The activity
    // had no engineer before, so the release has filled it in.
    QCOMPARE(One(*m_store, "SELECT o.status || a.status || a.engineer FROM orders o JOIN activities a"
                           " ON a.company = o.company AND a.order_number = o.number WHERE o.number = 'O7'"),
             std::string("1515E2"));

    // K2 does not: still released, answer 0, no page.
    QCOMPARE(Run(m_fw, {kReleaseEmergencyOrder, {S("O6"), S("E3"), N(At(2, 10)), N(At(2, 11)), T}}, &text), 0);
    // Answer 0 is no refusal here. The order is released, and the text tells the planner that the
    // engineer still has to be told.
    QCOMPARE(text, std::string("Emergency order O6 is released to engineer E3; configuration K2 allows no paging, so "
                               "tell the engineer by phone."));
    QCOMPARE(One(*m_store, "SELECT status FROM orders WHERE company = 100 AND number = 'O6'"), std::string("15"));
    // A count is always one row, so "0" means no page was written and cannot come from a failed
    // look-up.
    QCOMPARE(One(*m_store, "SELECT count(*) FROM engineer_pages WHERE order_number = 'O6'"), std::string("0"));

    // Released once, it is no free emergency order any more.
    QCOMPARE(Run(m_fw, {kReleaseEmergencyOrder, {S("O7"), S("E2"), N(At(2, 9)), N(At(2, 10)), T}}, &text), -1);
    QCOMPARE(text, std::string("Order O7 is not a free emergency order."));
}

void TestErpPlanning::activityReleaseFollowsTheOrder()
{
    std::string text;
    QCOMPARE(Run(m_fw, {kReleaseActivity, {S("O2"), N(10), S("E2"), N(At(0, 14)), N(At(0, 16)), T}}, &text), 1);
    QCOMPARE(text, std::string("-"));
    QCOMPARE(One(*m_store, "SELECT status || engineer || planned_finish FROM activities WHERE order_number = 'O2'"),
             "15E2" + std::to_string(At(0, 16)));
    // The same call again: the activity is now at 15 itself, so the second release is refused and
    // not repeated.
    QCOMPARE(Run(m_fw, {kReleaseActivity, {S("O2"), N(10), S("E2"), N(At(0, 14)), N(At(0, 16)), T}}, &text), 0);
    QCOMPARE(text, std::string("Activity 10 of order O2 is already Released."));
}

void TestErpPlanning::companyScope()
{
    // Without an accepted company the rules do not run.
    auto fresh = AttachedFramework(m_session);
    // A second framework on the same session, on which no company has been set yet.
    QVERIFY(fresh);
    // The call fails as a whole. An answer of 0 would look like a blocked order.
    QCOMPARE(ResultOf(fresh, kCheckOrderBlocking, {S("O1")}), E_FAIL);

    // Company 200 has its own order O1 and the plain release road.
    QCOMPARE(CallI4(fresh, kSetCompany, {N(200)}), 1);
    std::string text;
    // The same arguments pass for company 100. Company 200's own O1 has status 20, so the refusal
    // shows that this framework reads the other company's order.
    QCOMPARE(Run(fresh, {kCheckOrder, {S("O1"), N(At(0, 9)), N(At(0, 11)), S("E1"), T}}, &text), 0);
    QCOMPARE(text, std::string("Order O1 is already Completed."));
    QCOMPARE(CallI4(fresh, kGetReleaseSwitch), 1);
    // The first framework still works for company 100: the company belongs to the framework
    // object, and setting it on one does not change the other, though both share a session.
    QCOMPARE(Run(m_fw, {kCheckOrder, {S("O1"), N(At(0, 9)), N(At(0, 11)), S("E1"), T}}), 1);
}

// The rules need an event loop at most and no windows, so the guiless main does. The moc output is
// included below because the class with Q_OBJECT is declared in this source.
QTEST_GUILESS_MAIN(TestErpPlanning)
#include "tst_erpplanning.moc"
