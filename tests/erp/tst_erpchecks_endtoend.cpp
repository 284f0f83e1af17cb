// The gateway's checks, saves and releases against the real ERP server on
// a demo database, paging with two records a round: each rule of the demo
// passes and fails on records a planner would pick, saves are seen by the
// next read, and the release road empties the release lists as it goes.
#include "erptest.h"

#include "erp/erpboardqueries.h"
#include "erp/erprelease.h"
#include "erp/erpreplan.h"
#include "platform/erpserver/session.h"
#include "platform/erpserver/store.h"
#include "tests/fixtures/demoerp.h"
#include "tests/fixtures/guards.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <sstream>

#include <sys/resource.h>

namespace {

// The demo fills both companies. Company 100 releases orders by the full road and company 200 by
// the plain one, so the release tests need the two.
constexpr int kCompany = 100;
constexpr int kOtherCompany = 200;
// The fixed clock stands before the demo's today: 1750000000 is less than kMonday, so records
// planned after kMonday lie in the future for code that reads this clock.
constexpr time32_t kNow = 1750000000;
// Monday 2 March 2026, 00:00 in the test's time zone: the demo's today.
constexpr time32_t kMonday = 1772406000;
// Offsets from kMonday are plain seconds, which holds as long as no clock change falls in between.
// Sunday 10:00, for instance, is kMonday + 6 * kDay + 10 * kHour = 1772960400.
constexpr time32_t kHour = 3600, kDay = 86400;

// Every centre, at any time.
CSessionContext PlannerContext(int company = kCompany)
{
    // The selection is widened after SetDefaults(), so the defaults cannot replace it. The window
    // runs from 0 to 2147483647, the largest time32_t, and so leaves out no record for its time.
    CSessionContext c;
    c.m_loginInfo = fixtures::DemoPlannerLogin(company);
    c.SetDefaults();
    c.m_selection.SetServiceCenter(std::string("ALL"));
    c.m_selection.SetFromTime(0);
    c.m_selection.SetToTime(std::numeric_limits<time32_t>::max());
    return c;
}

// Records that the server holds in full.
COrderRecord Order(const std::string& number, int company = kCompany)
{
    // Just the key is set before the call, so the other fields come from the server. Each call
    // reads anew, which is why the tests use it to see what a save or release left in the
    // database.
    COrderRecord o;
    o.SetField(COrderRecord::kOrderNumber, number);
    ErpGetOrder(PlannerContext(company), &o);
    return o;
}

std::vector<std::string> OrderNumbers(const COrderList& list)
{
    std::vector<std::string> out;
    for (const COrderRecord& o : list)
        out.push_back(o.Field(COrderRecord::kOrderNumber));
    return out;
}

std::vector<std::string> ActivityKeys(const CActivityList& list)
{
    std::vector<std::string> out;
    for (const CActivityRecord& a : list)
        out.push_back(a.Field(CActivityRecord::kOrderNumber) + "/" + a.Field(CActivityRecord::kActivityLine));
    return out;
}

bool Contains(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Selections that pick demo orders by what a planner sees in them.
const char* const kPlannedOrder =
    "o.company = 100 AND o.status = 10 AND o.blocked = 0 AND o.planned_start > 1772406000";
// True when the engineer holds each non-empty skill of each activity of order `o`. The inner
// select turns the three skill columns into rows: skills A, '' and B leave A and B, and an
// engineer with only A fails on B. An order without activities passes. The argument must be a
// string literal, since it is joined to the SQL at compile time, and the text has to follow AND or
// AND NOT in a query that names orders `o`.
#define ENGINEER_HOLDS_SKILLS(engineer)                                                                                \
    " NOT EXISTS (SELECT 1 FROM activities a WHERE a.company = o.company AND a.order_number = o.number AND EXISTS"     \
    " (SELECT 1 FROM (SELECT a.skill_1 AS k UNION SELECT a.skill_2 UNION SELECT a.skill_3) WHERE k <> '' AND NOT"      \
    " EXISTS (SELECT 1 FROM employee_skills s WHERE s.company = o.company AND s.employee = " engineer                  \
    " AND s.skill = k)))"

}  // namespace

// Qt Test runs the slots in the order they are declared, and they share one database and one
// gateway session. Saves and releases of an earlier test stay visible to later ones, so the tests
// look up a fitting record when they run instead of naming a fixed order. A test that breaks or
// replaces the session has to connect to the shared database again before it ends.
class TestErpChecksEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void rulesOfTheDemo_data();
    void rulesOfTheDemo();
    void replannedOrderIsSavedAndReadBack();
    void replannedActivityAndPlannedActivity();
    void releaseRoadEmptiesTheLists();
    void emergencyReleaseInterruptAndPlainRoad();
    void anUnwritableStoreSaysWhy();
    void aDatabaseThatCannotServeSaysWhy_data();
    void aDatabaseThatCannotServeSaysWhy();

private:
    // The first column of the first row of `sql`, or empty.
    std::string One(const std::string& sql);

    // The guards are members, so zone, clock and page size are in place before initTestCase()
    // connects, and they last until the test object is destroyed.
    fixtures::ZoneAndClock m_time{fixtures::kCentralEurope, kNow};
    // Lists come in pages of two.
    fixtures::EnvironmentGuard m_pageSize{"DORVANE_ERP_PAGE_SIZE", "2"};
    QTemporaryDir m_dir;
    QString m_oldDir;
    std::string m_path;
    // A second connection to the same file, apart from the gateway's session. The tests pick
    // records through it with plain SQL, so the choice of a record does not depend on the gateway
    // code under test.
    std::unique_ptr<erpserver::Store> m_store;
};

void TestErpChecksEndToEnd::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_oldDir = QDir::currentPath();
    // Relative paths now end in the temporary directory. The old directory is kept first, because
    // cleanupTestCase() has to return to it.
    QDir::setCurrent(m_dir.path());
    m_path = m_dir.filePath("erp.sqlite").toStdString();
    QCOMPARE(fixtures::MakeDemoErp(m_path, {kCompany, kOtherCompany}), std::string());
    // ExistingOnly fits here because MakeDemoErp() has just made the file. The gateway connects
    // after that, with the demo data already in place.
    m_store = std::make_unique<erpserver::Store>(m_path, erpserver::Store::OpenMode::ExistingOnly);
    QCOMPARE(ErpConnect(PlannerContext()), 1);
}

void TestErpChecksEndToEnd::cleanupTestCase()
{
    // The gateway's session goes first, then the registered classes, then the test's own
    // connection. All of this happens before m_dir is destroyed and deletes the database file.
    ErpDisconnect();
    erpserver::UnregisterClasses();
    m_store.reset();
    unsetenv("DORVANE_ERP_DATABASE");
    // The process must leave the temporary directory before m_dir removes it.
    QDir::setCurrent(m_oldDir);
}

// Runs after each test function and each data row. A gateway call that raises the wait cursor and
// returns early without lowering it, on a refusal for example, shows up here as a depth other than
// 0.
void TestErpChecksEndToEnd::cleanup()
{
    QCOMPARE(dorvane::WaitCursorDepth(), 0);
}

// The text is copied into `value` before clear(), which ends the read, so no open statement is
// left in the way of the gateway's later writes. Further rows are ignored, so a query needs ORDER
// BY for a definite pick, while LIMIT 1 is optional. No row gives an empty string, which several
// callers test for.
std::string TestErpChecksEndToEnd::One(const std::string& sql)
{
    erpserver::Statement& q = m_store->prepare(sql);
    const std::string value = q.step() ? q.columnText(0) : std::string();
    q.clear();
    return value;
}

// Each pick is SQL text that rulesOfTheDemo() completes with ORDER BY o.number LIMIT 1. A pick
// must therefore call the orders table `o`, end where an ORDER BY may follow, and give its columns
// in the order number, engineer, start, finish.
void TestErpChecksEndToEnd::rulesOfTheDemo_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("pick");  // SQL: order number, engineer, and optionally start and finish
    QTest::addColumn<int>("expected");

    // Ends inside the WHERE clause, so a row can narrow it by adding " AND ...".
    const QString planned = QString(" FROM orders o WHERE ") + kPlannedOrder;
    const auto row = [](const char* name, const char* check, const QString& pick, int expected) {
        QTest::newRow(name) << check << pick << expected;
    };
    row("location address known", "location", "SELECT o.number, o.engineer" + planned + " AND o.location_address <> ''",
        1);
    row("location address missing", "location",
        "SELECT o.number, o.engineer FROM orders o WHERE o.company = 100 AND o.location_address = ''", 0);
    row("not blocked", "blocking", "SELECT o.number, o.engineer" + planned, 1);
    // This row cannot build on `planned`, whose condition blocked = 0 would leave no order to
    // pick.
    row("blocked", "blocking", "SELECT o.number, o.engineer FROM orders o WHERE o.company = 100 AND o.blocked = 1", 0);
    // The EXISTS part demands at least one material line. Without it an order that needs no
    // material would satisfy the NOT EXISTS part, and the row would show nothing about stock.
    row("material in stock", "material",
        "SELECT o.number, o.engineer" + planned +
            " AND EXISTS (SELECT 1 FROM order_material m WHERE m.company = o.company AND m.order_number = o.number)"
            " AND NOT EXISTS (SELECT 1 FROM order_material m WHERE m.company = o.company"
            " AND m.order_number = o.number AND m.available = 0)",
        1);
    row("material out of stock", "material",
        "SELECT o.number, o.engineer" + planned +
            " AND EXISTS (SELECT 1 FROM order_material m WHERE m.company = o.company AND m.order_number = o.number"
            " AND m.available = 0)",
        0);
    row("engineer holds the skills", "skills",
        "SELECT o.number, o.engineer" + planned + " AND" ENGINEER_HOLDS_SKILLS("o.engineer"), 1);
    // The text is cut before " WHERE", leaving " FROM orders o", so that the join can come first
    // and the conditions after it. The second column is e.code, not the order's own engineer: the
    // order is checked for someone who lacks one of its skills.
    row("engineer lacks a skill", "skills",
        "SELECT o.number, e.code" + planned.left(planned.indexOf(" WHERE")) +
            " JOIN employees e ON e.company = o.company WHERE " + kPlannedOrder +
            " AND NOT" ENGINEER_HOLDS_SKILLS("e.code"),
        0);
    // STD configurations work Monday to Friday, 08:00 to 17:00.
    const QString standard = "SELECT o.number, o.engineer, %1, %2" + planned +
                             " AND (SELECT calendar FROM configurations c WHERE c.company = o.company"
                             " AND c.code = o.configuration) = 'STD'";
    // The two arg() calls fill %1 and then %2, here Monday 10:00 and 11:00, or 1772442000 and
    // 1772445600. Both lie inside the STD hours, so the only difference to the next row is the
    // day.
    row("object calendar on a Monday morning", "object calendar",
        standard.arg(kMonday + 10 * kHour).arg(kMonday + 11 * kHour), 1);
    row("object calendar closed on Sunday", "object calendar",
        standard.arg(kMonday + 6 * kDay + 10 * kHour).arg(kMonday + 6 * kDay + 11 * kHour), 0);
    // Only a start is given. rulesOfTheDemo() then uses it as the finish too, so the engineer's
    // calendar is asked about a single moment.
    row("engineer's calendar on a Sunday", "calendar",
        QString("SELECT o.number, o.engineer, %1" + planned).arg(kMonday + 6 * kDay + 10 * kHour), 0);
    // Utilization: an order that alone takes more of a day than the engineer
    // may be planned for, and one that leaves room.
    row("utilization over the engineer's factor", "utilization",
        "SELECT o.number, o.engineer" + planned +
            " AND o.utilization > (SELECT utilization_factor FROM employees e WHERE e.company = o.company"
            " AND e.code = o.engineer)",
        0);
    // Released orders of the same engineer on the same day would add to the load, so orders with
    // such a neighbour are left out. The integer division by 86400 numbers days in UTC: Monday
    // 10:00 local time gives 20514, while kMonday itself, an hour before midnight UTC, gives
    // 20513.
    row("utilization within the factor", "utilization",
        "SELECT o.number, o.engineer" + planned +
            " AND o.utilization < 20 AND NOT EXISTS (SELECT 1 FROM orders x WHERE x.company = o.company"
            " AND x.engineer = o.engineer AND x.status = 15 AND x.planned_start / 86400 = o.planned_start / 86400)",
        1);
}

void TestErpChecksEndToEnd::rulesOfTheDemo()
{
    QFETCH(QString, check);
    QFETCH(QString, pick);
    QFETCH(int, expected);
    erpserver::Statement& q = m_store->prepare(pick.toStdString() + " ORDER BY o.number LIMIT 1");
    // A pick without a result fails the row here, so a change to the demo data cannot turn a rule
    // into one that is tested on an empty order.
    QVERIFY2(q.step(), "the demo has such an order");
    const std::string number = q.columnText(0), engineer = q.columnText(1);
    const std::string start = q.columnText(2), finish = q.columnText(3);
    q.clear();

    const CSessionContext c = PlannerContext();
    COrderRecord order = Order(number);
    // Only the record in memory gets the picked engineer and times. Nothing is saved, so the rows
    // do not affect each other and the database stays as it was made.
    order.SetField(COrderRecord::kEngineerCode, engineer);
    // Rows that pick two columns leave `start` empty, and the order keeps the times that the
    // server holds.
    if (!start.empty()) {
        order.SetField(COrderRecord::kPlannedStart, start);
        order.SetField(COrderRecord::kPlannedFinish, finish.empty() ? start : finish);
    }
    // The value -1 matches neither expected answer, so a row whose check name fits no branch below
    // fails instead of passing unnoticed.
    int answer = -1;
    if (check == "location")
        answer = ErpCheckLocationAddress(c, order);
    else if (check == "blocking")
        answer = ErpCheckOrderBlocking(c, order);
    else if (check == "material")
        answer = ErpCheckOrderMaterial(c, order);
    else if (check == "skills")
        answer = ErpCheckOrderSkills(c, order);
    else if (check == "object calendar")
        answer = ErpCheckObjectCalendar(c, order);
    else if (check == "calendar")
        answer = ErpCheckCalendar(c, order);
    else if (check == "utilization")
        answer = ErpCheckUtilization(c, order);
    QVERIFY2(answer == expected, (number + " for " + engineer).c_str());
}

void TestErpChecksEndToEnd::replannedOrderIsSavedAndReadBack()
{
    const CSessionContext c = PlannerContext();
    const std::string number =
        One(std::string("SELECT o.number FROM orders o WHERE ") + kPlannedOrder +
            " AND (o.earliest_start = 0 OR o.earliest_start <= o.planned_start)"
            " AND (o.latest_finish = 0 OR o.planned_finish <= o.latest_finish) ORDER BY o.number LIMIT 1");
    // The query takes 0 in earliest_start or latest_finish as no limit. An order already outside
    // its own window could be refused for that reason, so the query leaves such orders out.
    QVERIFY(!number.empty());
    COrderRecord order = Order(number);
    const std::string engineer = order.Field(COrderRecord::kEngineerCode);
    // A different engineer is needed, or the read after the save could not tell a stored engineer
    // from an unchanged one.
    const std::string other =
        One("SELECT code FROM employees WHERE company = 100 AND code <> '" + engineer + "' ORDER BY code LIMIT 1");

    // The check passes for the times as they are; a later start is saved
    // with the new engineer and handed back.
    std::string error = "untouched";
    QCOMPARE(ErpCheckOrder(c, order, &error), 1);
    // A check that passes must not write to the error text. The marker set before the call would
    // reveal even an empty string written there.
    QCOMPARE(error, std::string("untouched"));
    // Both times move by 1800 seconds, so the order starts half an hour later and keeps its
    // length. Fields hold text, hence the conversion there and back.
    const long start = std::atol(order.Field(COrderRecord::kPlannedStart).c_str()) + 1800;
    const long finish = std::atol(order.Field(COrderRecord::kPlannedFinish).c_str()) + 1800;
    order.SetField(COrderRecord::kPlannedStart, std::to_string(start));
    order.SetField(COrderRecord::kPlannedFinish, std::to_string(finish));
    QCOMPARE(ErpSaveOrder(c, &order, other, &error), 1);
    QCOMPARE(order.Field(COrderRecord::kPlannedStart), std::to_string(start));
    // `order` already carried the new times before the save. Only this fresh read shows that they
    // and the new engineer reached the database.
    const COrderRecord saved = Order(number);
    QCOMPARE(saved.Field(COrderRecord::kEngineerCode), other);
    QCOMPARE(saved.Field(COrderRecord::kPlannedStart), std::to_string(start));
    QCOMPARE(saved.Field(COrderRecord::kPlannedFinish), std::to_string(finish));

    // Refusals come back with a reason and leave the order as it is.
    COrderRecord released = Order(One("SELECT number FROM orders WHERE company = 100 AND status = 15 LIMIT 1"));
    QCOMPARE(ErpCheckOrder(c, released, &error), 0);
    QCOMPARE(error, "Order " + released.Field(COrderRecord::kOrderNumber) + " is already Released.");
    // ErpSaveOrder() takes a pointer and may change the record, so the refused save works on a
    // copy. The read that follows shows that the stored order still has the engineer of the save
    // before.
    COrderRecord copy = saved;
    QCOMPARE(ErpSaveOrder(c, &copy, "NOBODY", &error), 0);
    QCOMPARE(error, std::string("Engineer NOBODY does not exist."));
    QCOMPARE(Order(number).Field(COrderRecord::kEngineerCode), other);
}

void TestErpChecksEndToEnd::replannedActivityAndPlannedActivity()
{
    const CSessionContext c = PlannerContext();
    // An activity of a planned order moves an hour later, same engineer.
    CActivityRecord activity;
    activity.SetField(CActivityRecord::kOrderNumber,
                      One(std::string("SELECT o.number FROM orders o WHERE ") + kPlannedOrder + " ORDER BY o.number"));
    // The order number has to be set already, because this query reads it back from the record.
    // Together they form the key by which ErpGetActivity() fills in the rest.
    activity.SetField(CActivityRecord::kActivityLine,
                      One("SELECT min(line) FROM activities WHERE company = 100 AND order_number = '" +
                          activity.Field(CActivityRecord::kOrderNumber) + "'"));
    QCOMPARE(ErpGetActivity(c, &activity), 1);
    const std::string engineer = activity.Field(CActivityRecord::kPreferredEngineer);
    // Start and finish move by the same hour, so the length stays the same. The engineer is passed
    // unchanged in both places, which leaves the times as the only change.
    const long start = std::atol(activity.Field(CActivityRecord::kPlannedStart).c_str()) + kHour;
    const long finish = std::atol(activity.Field(CActivityRecord::kPlannedFinish).c_str()) + kHour;
    activity.SetField(CActivityRecord::kPlannedStart, std::to_string(start));
    activity.SetField(CActivityRecord::kPlannedFinish, std::to_string(finish));
    std::string error;
    QCOMPARE(ErpSaveActivity(c, &activity, engineer, engineer, &error), 1);
    CActivityRecord saved = activity;
    QCOMPARE(ErpGetActivity(c, &saved), 1);
    QCOMPARE(saved.Field(CActivityRecord::kPlannedStart), std::to_string(start));
    QCOMPARE(saved.Field(CActivityRecord::kPlannedFinish), std::to_string(finish));

    // A free planned activity: checked and saved a day later; a final one is refused.
    CPlannedActivityRecord planned;
    erpserver::Statement& q =
        m_store->prepare("SELECT configuration, activity, activity_number FROM planned_activities WHERE company = 100"
                         " AND status = 5 AND planned_start > 1772406000 ORDER BY planned_start LIMIT 1");
    QVERIFY(q.step());
    // Fields 0 to 2 are the key, in the order of the selected columns: configuration, activity,
    // activity number. The two loops further down rely on the same order.
    for (int f = 0; f < 3; ++f)
        planned.SetField(f, q.columnText(f));
    q.clear();
    QCOMPARE(ErpGetPlannedActivity(c, &planned), 1);
    const long day = kDay;
    planned.SetField(CPlannedActivityRecord::kPlannedStart,
                     std::to_string(std::atol(planned.Field(CPlannedActivityRecord::kPlannedStart).c_str()) + day));
    planned.SetField(CPlannedActivityRecord::kPlannedFinish,
                     std::to_string(std::atol(planned.Field(CPlannedActivityRecord::kPlannedFinish).c_str()) + day));
    error = "untouched";
    QCOMPARE(ErpCheckPlannedActivity(c, planned, &error), 1);
    QCOMPARE(error, std::string("untouched"));
    std::string answer;
    QCOMPARE(ErpSavePlannedActivity(c, planned, &answer), 1);
    // Starts empty and receives only the three key fields, so the planned start compared below
    // must come from the server and not from the record that was saved.
    CPlannedActivityRecord reread;
    for (int f = 0; f < 3; ++f)
        reread.SetField(f, planned.Field(f));
    QCOMPARE(ErpGetPlannedActivity(c, &reread), 1);
    QCOMPARE(reread.Field(CPlannedActivityRecord::kPlannedStart), planned.Field(CPlannedActivityRecord::kPlannedStart));

    CPlannedActivityRecord final;
    erpserver::Statement& f = m_store->prepare("SELECT configuration, activity, activity_number FROM"
                                               " planned_activities WHERE company = 100 AND status = 15 LIMIT 1");
    QVERIFY(f.step());
    for (int i = 0; i < 3; ++i)
        final.SetField(i, f.columnText(i));
    f.clear();
    // The whole record is read before the check, since the three key fields alone do not carry the
    // status that the refusal is about.
    QCOMPARE(ErpGetPlannedActivity(c, &final), 1);
    QCOMPARE(ErpCheckPlannedActivity(c, final, &error), 0);
    // Only the end of the message is compared, as the text before it depends on which final
    // activity the query happened to pick.
    QVERIFY2(error.find("is already Final.") != std::string::npos, error.c_str());
}

void TestErpChecksEndToEnd::releaseRoadEmptiesTheLists()
{
    const CSessionContext c = PlannerContext();
    int count = 0;
    COrderList orders;
    QCOMPARE(ErpLoadReleaseOrders(c, &count, &orders), 1);
    // With two records a round, more than two orders need at least a second round. The comparison
    // of list and count then shows that the rounds together gave the full list.
    QVERIFY(count > 2);
    QCOMPARE(static_cast<int>(orders.GetCount()), count);

    // An order that passes the chain's hard stops, released by the full road
    // (company 100 does not use the plain one).
    const std::string number =
        One(std::string("SELECT o.number FROM orders o WHERE ") + kPlannedOrder +
            " AND o.location_address <> '' AND" ENGINEER_HOLDS_SKILLS("o.engineer") " ORDER BY o.number");
    QVERIFY(Contains(OrderNumbers(orders), number));
    COrderRecord order;
    order.SetField(COrderRecord::kOrderNumber, number);
    // `order` holds only the number so far. The lookup fills it from the loaded list, and the
    // checks, the release and the engineer code used further down work with that record.
    QVERIFY(orders.FindByKey(order));
    // The sum is 2 when both checks answer 1, the precondition for the release below.
    QCOMPARE(ErpCheckLocationAddress(c, order) + ErpCheckOrderBlocking(c, order), 2);
    QCOMPARE(ErpReleaseSwitch(c), 0);
    // Only an answer of exactly 1 asks the release to overwrite; any other answer counts as 0.
    const int overwrite = ErpOrderActivitiesAssigned(c, order) == 1 ? 1 : 0;
    std::string error = "untouched";
    QCOMPARE(ErpReleaseOrder(c, order, overwrite, &error), 1);
    QCOMPARE(Order(number).Field(COrderRecord::kStatus), std::string("15"));

    int after = 0;
    QCOMPARE(ErpLoadReleaseOrders(c, &after, &orders), 1);
    // The count drops by exactly one, so the release took this order off the list and no other.
    // The same list object is loaded again, and the check after this one also shows that its old
    // content is gone.
    QCOMPARE(after, count - 1);
    QVERIFY(!Contains(OrderNumbers(orders), number));

    // Its activities now wait for their detailed planning; releasing one
    // takes it off that list.
    CActivityList activities;
    QCOMPARE(ErpLoadReleaseActivities(c, &count, &activities), 1);
    QCOMPARE(static_cast<int>(activities.GetCount()), count);
    CActivityRecord activity;
    // The loop does not stop at the first match, so the last listed activity of the order is used.
    // If there is none, `activity` stays empty and the comparison after the loop fails.
    for (const CActivityRecord& a : activities)
        if (a.Field(CActivityRecord::kOrderNumber) == number)
            activity = a;
    QCOMPARE(activity.Field(CActivityRecord::kOrderNumber), number);
    const std::string key = number + "/" + activity.Field(CActivityRecord::kActivityLine);
    QCOMPARE(ErpCheckActivitySkills(c, activity, order.Field(COrderRecord::kEngineerCode)), 1);
    QCOMPARE(ErpReleaseActivity(c, activity, order.Field(COrderRecord::kEngineerCode), &error), 1);
    QCOMPARE(ErpLoadReleaseActivities(c, &after, &activities), 1);
    QCOMPARE(after, count - 1);
    QVERIFY(!Contains(ActivityKeys(activities), key));

    // A second release of the same order is refused with the reason.
    QCOMPARE(ErpReleaseOrder(c, order, 0, &error), 0);
    // `order` was read before the release, so the word "Released" in the message reflects the
    // stored status and not the one in the list.
    QCOMPARE(error, "Order " + number + " is Released; only free and planned orders can be released.");
}

void TestErpChecksEndToEnd::emergencyReleaseInterruptAndPlainRoad()
{
    const CSessionContext c = PlannerContext();
    // A free emergency order from the list goes out at once.
    const std::string emergency = One("SELECT number FROM orders WHERE company = 100 AND status = 5 AND emergency = 1"
                                      " AND engineer <> '' AND planned_start > 0 ORDER BY number");
    // The query asks for an engineer and a planned start as well, because the order is released as
    // it stands, with no planning step in between.
    QVERIFY(!emergency.empty());
    COrderRecord order = Order(emergency);
    std::string text;
    QCOMPARE(ErpReleaseEmergencyOrder(c, order, &text), 1);
    // rfind() with position 0 tests for a prefix. The text after "engineer" depends on the order
    // picked and is left open.
    QVERIFY2(text.rfind("Emergency order " + emergency + " is released to engineer", 0) == 0, text.c_str());
    QCOMPARE(Order(emergency).Field(COrderRecord::kStatus), std::string("15"));
    // The same call on the same record is refused this time, because the first one has changed the
    // stored status from 5 to 15.
    QCOMPARE(ErpReleaseEmergencyOrder(c, order, &text), 0);
    QCOMPARE(text, "Order " + emergency + " is not a free emergency order.");

    // Interrupt and proceed toggle the released order.
    QCOMPARE(ErpOrderInterruptProceed(c, order), 1);
    // Field 11 shows the toggle: "1" after the first call and "0" after the second, both made with
    // the same unchanged `order`. The direction thus follows from what is stored, not from the
    // record passed in.
    QCOMPARE(Order(emergency).Field(11), std::string("1"));
    QCOMPARE(ErpOrderInterruptProceed(c, order), 1);
    QCOMPARE(Order(emergency).Field(11), std::string("0"));
    // A planned order is not released yet, so there is nothing to interrupt and the answer is 0.
    QCOMPARE(ErpOrderInterruptProceed(c, Order(One(std::string("SELECT o.number FROM orders o WHERE ") + kPlannedOrder +
                                                   " ORDER BY o.number"))),
             0);

    // Company 200 releases by the plain road.
    const CSessionContext other = PlannerContext(kOtherCompany);
    QCOMPARE(ErpReleaseSwitch(other), 1);
    // The conditions are written out because kPlannedOrder is bound to company 100. The company
    // must also be passed to Order() below, which would otherwise look in company 100.
    const std::string plain =
        One("SELECT o.number FROM orders o WHERE o.company = 200 AND o.status = 10 AND o.blocked = 0"
            " AND" ENGINEER_HOLDS_SKILLS("o.engineer") " ORDER BY o.number");
    QVERIFY(!plain.empty());
    QCOMPARE(ErpReleaseOrderPlain(other, Order(plain, kOtherCompany), &text), 1);
    QCOMPARE(Order(plain, kOtherCompany).Field(COrderRecord::kStatus), std::string("15"));
}

void TestErpChecksEndToEnd::anUnwritableStoreSaysWhy()
{
    // A save the store cannot take comes back with the store's reason.
    const CSessionContext c = PlannerContext();
    COrderRecord order =
        Order(One("SELECT number FROM orders WHERE company = 100 AND status = 10 ORDER BY number LIMIT 1"));
    // The setting below acts on one connection only, so it has to reach the gateway's own session;
    // on m_store it would not touch the save. The cast gives null if the session is of another
    // class.
    auto* session = dynamic_cast<erpserver::CErpSession*>(g_erpSession.get());
    QVERIFY(session);
    session->store()->exec("PRAGMA query_only = 1");
    std::string error;
    // The answer is kept and compared only after the setting is undone. A failing QCOMPARE returns
    // from the function at once and would leave the session read-only for the tests that follow.
    const int saved = ErpSaveOrder(c, &order, order.Field(COrderRecord::kEngineerCode), &error);
    session->store()->exec("PRAGMA query_only = 0");
    QCOMPARE(saved, 0);
    QCOMPARE(error, std::string("The ERP database cannot be written (it is read-only). Nothing was saved."));

    // A database that cannot be written refuses the login, and the box says why.
    QTemporaryDir dir;
    const QString path = dir.filePath("erp.sqlite");
    QCOMPARE(fixtures::MakeDemoErp(path.toStdString(), {kCompany, kOtherCompany}), std::string());
    {
        // Byte 18 of the header: a file format this SQLite may read but not write.
        QFile file(path);
        // The value 3 lies above 2, the highest write version SQLite knows, and the read version
        // in the next byte stays as it is. The file is closed at the end of the block, so the byte
        // is on disk before the login opens the database.
        QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(18) && file.putChar(3));
    }
    // Made right before the login, so the count of one box below belongs to that login alone.
    erptest::MessageBoxRecorder boxes;
    QCOMPARE(ErpConnect(PlannerContext()), 0);
    QCOMPARE(boxes.boxes.size(), std::size_t(1));
    QCOMPARE(boxes.boxes[0].first,
             std::string("Not connected to framework\n\nThe ERP database cannot be written (it is read-only)."));
    // The directory of the refused database goes away with this function, so the variable and the
    // session return to the shared one for the later tests.
    setenv("DORVANE_ERP_DATABASE", m_path.c_str(), 1);
    QCOMPARE(ErpConnect(PlannerContext()), 1);
}

void TestErpChecksEndToEnd::aDatabaseThatCannotServeSaysWhy_data()
{
    // Names the way the database is spoilt; the test function branches on it. "none" is the only
    // value for which no file is made at all.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");  // %1: the database's path
    QTest::newRow("no database file") << "none" << "There is no ERP database at %1; it is made with 'dorvane-erp init'.";
    QTest::newRow("not a database") << "text" << "The ERP database file is damaged, or it is not a database.";
    QTest::newRow("cut short") << "truncated" << "The ERP database file is damaged, or it is not a database.";
    // arg() replaces the lowest numbers left, so the two calls fill %2 and then %3. %1 stays
    // reserved for the path that the test function puts in. If the latest version were 4, the text
    // would name version 5 as found and 4 as supported.
    QTest::newRow("newer schema")
        << "newer"
        << QString("The ERP database has schema version %2, which is newer than this program supports (version %3); "
                   "it needs a newer program.")
               .arg(erpserver::Store::LatestVersion() + 1)
               .arg(erpserver::Store::LatestVersion());
    QTest::newRow("no room for the shared memory")
        << "shm" << "The ERP database cannot be written: the disk is full.";
}

void TestErpChecksEndToEnd::aDatabaseThatCannotServeSaysWhy()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("erp.sqlite");
    if (file != "none" && file != "text")
        QCOMPARE(fixtures::MakeDemoErp(path.toStdString(), {kCompany}), std::string());
    if (file == "text") {
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // The 24 bytes repeated 64 times make 1536, well beyond the 100 bytes of an SQLite header.
        // The login thus meets a full header that is wrong, not a file too short to have one.
        text.write(QByteArray("# host\nhost = localhost\n").repeated(64));
    } else if (file == "truncated") {
        // Keeps the first 12288 bytes. The header survives and still describes the longer
        // database, so the damage lies in the missing pages.
        QVERIFY(QFile::resize(path, 3 * 4096));
    } else if (file == "newer") {
        // The store is a temporary, so its connection closes at the end of the statement, before
        // the gateway opens the file. Counting from LatestVersion() keeps the row one step ahead
        // when the schema grows.
        erpserver::Store(path.toStdString(), erpserver::Store::OpenMode::ExistingOnly)
            .exec("PRAGMA user_version = " + std::to_string(erpserver::Store::LatestVersion() + 1));
    }
    setenv("DORVANE_ERP_DATABASE", path.toLocal8Bit().constData(), 1);
    erptest::MessageBoxRecorder boxes;
    int connected = 0;
    if (file == "shm") {
        // No file may grow past 16 KiB: the shared-memory file that the
        // first read makes beside the database cannot take its 32 KiB.
        struct rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit small = old;
        // Only the soft limit is lowered. The hard limit keeps its old value, so the process may
        // raise the soft one again afterwards.
        small.rlim_cur = 16 * 1024;
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error that the store can report.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        connected = ErpConnect(PlannerContext());
        // The limit is lifted before the old handler returns, so no write can meet the small limit
        // with the default action in force. The answer is compared only later, since a failing
        // QCOMPARE would return with the limit still set.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    } else {
        connected = ErpConnect(PlannerContext());
    }
    // Restored before the comparisons, so a row that fails does not leave the variable pointing
    // into a directory that is about to be deleted.
    setenv("DORVANE_ERP_DATABASE", m_path.c_str(), 1);
    QCOMPARE(connected, 0);
    QCOMPARE(boxes.boxes.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(boxes.boxes[0].first),
             "Not connected to framework\n\n" + QString(reason).replace("%1", path));
    // For "none" the refused login must not have created a file as a side effect of opening it.
    // The other rows pass this line through its first half.
    QVERIFY(file != "none" || !QFile::exists(path));
    // A login that failed must not prevent the next one. This also gives the following row a
    // working session to start from.
    QCOMPARE(ErpConnect(PlannerContext()), 1);
}

// The main function without a GUI is enough, because the boxes are caught by the recorder and read
// as text.
QTEST_GUILESS_MAIN(TestErpChecksEndToEnd)
#include "tst_erpchecks_endtoend.moc"
