// Consecutive calls of the framework share one read transaction for a short
// time at most: what another program writes is seen once that time has
// passed, what the planner's own connection or another store of this
// process writes is seen at once, and a connection left idle gives its read
// up, so that it holds off no checkpoint. What a list reads ahead for the
// calls after it is answered only as long as a read of its own would give
// the same, and the pages of a list read on from their key whatever
// changed between them.
#include "erptestsupport.h"

#include "platform/erpserver/passwords.h"
#include "platform/erpserver/records.h"
#include "platform/erpserver/store.h"

#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <chrono>

using namespace com;
using namespace erptest;
using erpserver::Store;
using namespace std::chrono_literals;

namespace {

constexpr DISPID kSetCompany = 120, kGetOrder = 72, kSaveOrder = 122, kListSettings = 104, kDeleteSetting = 40;
constexpr DISPID kListOrdersOfEmployee = 76, kGetOrderBoardLine = 90;
constexpr DISPID kListReleaseOrders = 108, kListReleaseActivities = 106, kGetActivity = 44, kReleaseOrder = 116;
constexpr DISPID kReleaseActivity = 2;
constexpr std::chrono::milliseconds kBound = 20ms;

const LoginData kPlanner{"erp-host", "planner", "planner secret", "env", "erprun"};

// The rows the tests look at, written afresh before each test.
const char* const kRows = R"sql(
DELETE FROM activities;
DELETE FROM orders;
DELETE FROM user_settings;
INSERT INTO orders (company, number, configuration, status, engineer, planned_start, planned_finish) VALUES
  (100, 'O1', 'K1', 10, 'E1', 1000, 2000), (100, 'O2', 'K1', 10, 'E2', 1000, 2000),
  (100, 'O3', 'K1', 5, 'E2', 1100, 2100), (100, 'O4', 'K1', 10, 'E2', 1200, 2200),
  (100, 'O9', 'K1', 15, 'E2', 1000, 3000);
INSERT INTO activities (company, order_number, line, status, engineer, planned_start, planned_finish) VALUES
  (100, 'O9', 10, 10, 'E2', 1000, 1500), (100, 'O9', 20, 10, 'E2', 1500, 2000), (100, 'O9', 30, 5, 'E2', 2000, 3000);
INSERT INTO user_settings (company, user_id, code, description, data_view, time_view, begin_date, end_date,
                           service_center, service_area, employee_from, employee_to, from_date, to_date,
                           configuration_from, configuration_to, status_mask, hatch_codes, priorities,
                           colour_scheme, colours)
  SELECT 100, id, 'MINE', 'Mine', 0, 0, 0, 0, 'ALL', 'ALL', 'ALL', 'ALL', 0, 0, 'ALL', 'ALL', 0, '', '', 0, ''
  FROM users WHERE name = 'planner';
)sql";

void CreateFixture(Store& store)
{
    store.transaction([&] {
        SaveServerSettings(store, {kPlanner.host, kPlanner.runtimeProgram, kPlanner.environment});
        SaveCompany(store, {100, "Company 100", false, true});
        const int id = AddUser(store, kPlanner.user, erpserver::HashPassword(kPlanner.password));
        GrantCompany(store, id, 100);
        store.exec("INSERT INTO employees (company, code, name) VALUES (100, 'E1', 'Ann Archer');"
                   "INSERT INTO configurations (company, code) VALUES (100, 'K1');");
    });
}

// A clock that moves only when the test moves it; both the store's thread
// and its timer read it.
class TestClock {
public:
    Store::Clock::time_point now() const { return Store::Clock::time_point(Store::Clock::duration(m_ticks.load())); }
    void advance(Store::Clock::duration by) { m_ticks += by.count(); }

private:
    std::atomic<Store::Clock::rep> m_ticks{Store::Clock::duration(1h).count()};
};

// Another program on the same database: a plain SQLite connection, which
// none of the store's bookkeeping knows of.
class OtherProgram {
public:
    explicit OtherProgram(const std::string& path)
    {
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~OtherProgram() { sqlite3_close(m_db); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // A checkpoint that copies the whole log into the database and empties
    // it: it cannot finish while any connection still reads from the log.
    bool checkpointCompletes()
    {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(m_db, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &q, nullptr);
        const bool done = sqlite3_step(q) == SQLITE_ROW && sqlite3_column_int(q, 0) == 0;
        sqlite3_finalize(q);
        return done;
    }

private:
    sqlite3* m_db = nullptr;
};

enum class Writer { OwnSave, OwnSettingDelete, OtherStore, OtherProgram };

// Who changes which lines a release list holds between two of its pages.
enum class ListChange { None, OwnRelease, OtherStore, OtherProgram };

// A release list: orders ("O1") or activities ("O9/10").
enum class ReleaseList { Orders, Activities };

}  // namespace

Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(ListChange)
Q_DECLARE_METATYPE(ReleaseList)

class TestErpSharedReads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void writesAreSeen_data();
    void writesAreSeen();
    void boardLinesReadWithTheirListAreNoOlder_data();
    void boardLinesReadWithTheirListAreNoOlder();
    void releaseLinesReadWithTheirPageAreNoOlder_data();
    void releaseLinesReadWithTheirPageAreNoOlder();
    void aPageReadsAheadWithTimeLeft();
    void releasePagesReadOnFromTheirKey_data();
    void releasePagesReadOnFromTheirKey();
    void aWriteCallReadsTheStoreAsItIs();
    void anIdleConnectionGivesUpItsRead();

private:
    // What the planner sees: the order and the list of settings.
    std::string view();
    // The numbers of E1's orders, and the board line of O1.
    std::string ordersOfEngineer();
    std::string boardLine();
    // The page of a release list after `restart` ("" for the first page),
    // as "O1" or "O9/10" records joined by spaces, with " +" when more come.
    std::string releasePage(ReleaseList list, const std::string& restart);
    // The same lines as a fresh read of the whole list gives them.
    std::string releaseLinesAfter(ReleaseList list, const std::string& restart, std::size_t count);
    // The single read of a release list's line.
    std::string releaseLine(ReleaseList list, const std::string& line);
    // What the database holds, read through another store.
    std::string stored();
    void write(Writer writer);

    QTemporaryDir m_dir;
    std::string m_path;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<EnvironmentGuard> m_database;
    TestClock m_clock;
    Ptr<IDispatch> m_session;
    Ptr<IDispatch> m_fw;
};

void TestErpSharedReads::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath("erp.sqlite").toStdString();
    m_store = std::make_unique<Store>(m_path, Store::OpenMode::CreateIfMissing);
    CreateFixture(*m_store);
    m_database = std::make_unique<EnvironmentGuard>("DORVANE_ERP_DATABASE", m_path);
    CoInitialize(nullptr);
    erpserver::RegisterClasses();
    m_session = OpenSession(kPlanner);
    QVERIFY(m_session);
    dynamic_cast<erpserver::CErpSession&>(*m_session).store()->setSharedReads(kBound, [this] { return m_clock.now(); });
    m_fw = AttachedFramework(m_session);
    QVERIFY(m_fw);
    QCOMPARE(CallI4(m_fw, kSetCompany, {Variant::I4(100)}), 1);
}

void TestErpSharedReads::cleanupTestCase()
{
    m_fw = nullptr;
    m_session = nullptr;
    erpserver::UnregisterClasses();
    CoUninitialize();
    m_store.reset();
}

void TestErpSharedReads::init()
{
    // Written through another store of this process: the server's next
    // call sees it.
    m_store->transaction([&] { m_store->exec(kRows); });
}

std::string TestErpSharedReads::view()
{
    auto order = Create(erpserver::kTextHolderClass);
    auto settings = Create(erpserver::kTextHolderClass);
    CallI4(m_fw, kGetOrder, {Variant::BStr("O1"), Variant::Dispatch(order)});
    CallI4(m_fw, kListSettings, {Variant::Dispatch(settings)});
    return HolderText(order) + "\n" + HolderText(settings);
}

std::string TestErpSharedReads::ordersOfEngineer()
{
    auto answer = Create(erpserver::kTextHolderClass);
    Args args{Variant::I4(1),       Variant::BStr(""),   Variant::Dispatch(Create(erpserver::kTextHolderClass)),
              Variant::I4(1),       Variant::BStr("E1"), Variant::BStr("ALL"),
              Variant::BStr("ALL"), Variant::I4(0),      Variant::I4(100000)};
    for (int status = 0; status < 7; ++status)
        args.push_back(Variant::I4(1));
    args.push_back(Variant::I4(1));
    args.push_back(Variant::Dispatch(answer));
    CallI4(m_fw, kListOrdersOfEmployee, args);
    return HolderText(answer);
}

std::string TestErpSharedReads::boardLine()
{
    auto line = Create(erpserver::kTextHolderClass);
    CallI4(m_fw, kGetOrderBoardLine, {Variant::BStr("O1"), Variant::Dispatch(line)});
    return HolderText(line);
}

std::string TestErpSharedReads::releasePage(ReleaseList list, const std::string& restart)
{
    const auto slash = restart.find('/');
    const std::string order = restart.substr(0, slash);
    const int line = slash == std::string::npos ? 0 : std::stoi(restart.substr(slash + 1));
    const Variant first = Variant::I4(restart.empty() ? 1 : 0);
    auto answer = Create(erpserver::kTextHolderClass);
    auto more = Create(erpserver::kNumberHolderClass);
    const Variant unread = Variant::Dispatch(Create(erpserver::kTextHolderClass));
    const Variant unreadNumber = Variant::Dispatch(Create(erpserver::kNumberHolderClass));
    const Variant all = Variant::BStr("ALL"), from = Variant::I4(0), to = Variant::I4(100000);
    if (list == ReleaseList::Orders)
        CallI4(
            m_fw, kListReleaseOrders,
            {first, Variant::BStr(order), unread, Variant::Dispatch(more), all, from, to, Variant::Dispatch(answer)});
    else
        CallI4(m_fw, kListReleaseActivities,
               {first, Variant::BStr(order), Variant::I4(line), unread, unreadNumber, Variant::Dispatch(more), all,
                from, to, Variant::Dispatch(answer)});
    QString text = QString::fromStdString(HolderText(answer)).replace('\x01', ' ').replace('\x02', '/');
    if (HolderValue(more) != 0)
        text += " +";
    return text.toStdString();
}

std::string TestErpSharedReads::releaseLinesAfter(ReleaseList list, const std::string& restart, std::size_t count)
{
    const EnvironmentGuard wholeList("DORVANE_ERP_PAGE_SIZE", "1000");
    QStringList lines = QString::fromStdString(releasePage(list, "")).split(' ', Qt::SkipEmptyParts);
    // "O9/10" sorts before "O9/20" as the list does, for lines below 100.
    lines.erase(lines.begin(), std::find_if(lines.begin(), lines.end(),
                                            [&](const QString& l) { return l > QString::fromStdString(restart); }));
    const bool more = static_cast<std::size_t>(lines.size()) > count;
    return (lines.mid(0, static_cast<qsizetype>(count)).join(' ') + (more ? " +" : "")).toStdString();
}

std::string TestErpSharedReads::releaseLine(ReleaseList list, const std::string& line)
{
    auto answer = Create(erpserver::kTextHolderClass);
    const auto slash = line.find('/');
    if (list == ReleaseList::Orders)
        CallI4(m_fw, kGetOrder, {Variant::BStr(line), Variant::Dispatch(answer)});
    else
        CallI4(
            m_fw, kGetActivity,
            {Variant::BStr(line.substr(0, slash)), Variant::BStr(line.substr(slash + 1)), Variant::Dispatch(answer)});
    return HolderText(answer);
}

std::string TestErpSharedReads::stored()
{
    erpserver::Statement& q = m_store->prepare("SELECT (SELECT group_concat(planned_start || description) FROM orders),"
                                               " (SELECT group_concat(code) FROM user_settings)");
    q.step();
    const std::string text = q.columnText(0) + "\n" + q.columnText(1);
    q.clear();
    return text;
}

void TestErpSharedReads::write(Writer writer)
{
    switch (writer) {
    case Writer::OwnSave: {
        auto result = Create(erpserver::kTextHolderClass), error = Create(erpserver::kTextHolderClass);
        QCOMPARE(CallI4(m_fw, kSaveOrder,
                        {Variant::BStr("O1"), Variant::I4(3000), Variant::I4(4000), Variant::BStr("E1"),
                         Variant::Dispatch(result), Variant::Dispatch(error)}),
                 1);
        break;
    }
    case Writer::OwnSettingDelete: QCOMPARE(CallI4(m_fw, kDeleteSetting, {Variant::BStr("MINE")}), 1); break;
    case Writer::OtherStore:
        m_store->transaction([&] {
            m_store->exec("UPDATE orders SET description = 'Changed here', planned_finish = 2500;"
                          "UPDATE activities SET description = 'Changed here'");
        });
        break;
    case Writer::OtherProgram:
        QVERIFY(OtherProgram(m_path).exec("UPDATE orders SET description = 'Changed elsewhere', planned_finish = 2600;"
                                          "UPDATE activities SET description = 'Changed elsewhere'"));
        break;
    }
}

void TestErpSharedReads::writesAreSeen_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<bool>("atOnce");
    QTest::newRow("the planner's save") << Writer::OwnSave << true;
    QTest::newRow("the planner's one-statement change") << Writer::OwnSettingDelete << true;
    QTest::newRow("another store of this process") << Writer::OtherStore << true;
    QTest::newRow("another program, once the bound has passed") << Writer::OtherProgram << false;
}

void TestErpSharedReads::writesAreSeen()
{
    QFETCH(Writer, writer);
    QFETCH(bool, atOnce);

    // The clock stands still unless the test moves it.
    const std::string before = view();
    const std::string storedBefore = stored();
    write(writer);
    // Every write is in the database at once, the planner's own included.
    QVERIFY(stored() != storedBefore);
    if (!atOnce) {
        QCOMPARE(view(), before);
        m_clock.advance(kBound - 1ms);
        QCOMPARE(view(), before);
        m_clock.advance(1ms);
    }
    const std::string after = view();
    QVERIFY2(after != before, after.c_str());
    QCOMPARE(view(), after);
}

void TestErpSharedReads::boardLinesReadWithTheirListAreNoOlder_data()
{
    writesAreSeen_data();
}

void TestErpSharedReads::boardLinesReadWithTheirListAreNoOlder()
{
    QFETCH(Writer, writer);
    QFETCH(bool, atOnce);

    // The list of an engineer's orders reads their board lines with it: the
    // line answered then is the one a read of its own gives.
    const std::string before = boardLine();
    QCOMPARE(ordersOfEngineer(), std::string("O1"));
    QCOMPARE(boardLine(), before);

    // A line read ahead before a write is not answered after it: the line
    // answered is again the one a read of its own gives.
    ordersOfEngineer();
    write(writer);
    if (!atOnce)
        m_clock.advance(kBound);
    const std::string answered = boardLine();
    QCOMPARE(answered, boardLine());
}

void TestErpSharedReads::releaseLinesReadWithTheirPageAreNoOlder_data()
{
    writesAreSeen_data();
}

void TestErpSharedReads::releaseLinesReadWithTheirPageAreNoOlder()
{
    QFETCH(Writer, writer);
    QFETCH(bool, atOnce);

    // A page of a release list reads its lines whole with it: the line
    // answered then is the one a read of its own gives.
    const EnvironmentGuard pageSize("DORVANE_ERP_PAGE_SIZE", "1");
    for (const auto& [list, line] : {std::pair{ReleaseList::Orders, std::string("O1")},
                                     std::pair{ReleaseList::Activities, std::string("O9/10")}}) {
        const std::string before = releaseLine(list, line);
        QCOMPARE(releasePage(list, ""), line + " +");
        QCOMPARE(releaseLine(list, line), before);
        QCOMPARE(releaseLine(list, line), before);

        // A line read ahead before a write is not answered after it.
        QCOMPARE(releasePage(list, ""), line + " +");
        write(writer);
        if (!atOnce)
            m_clock.advance(kBound);
        const std::string answered = releaseLine(list, line);
        QCOMPARE(answered, releaseLine(list, line));
        const bool changed = writer == Writer::OtherStore || writer == Writer::OtherProgram ||
                             (writer == Writer::OwnSave && list == ReleaseList::Orders);
        QCOMPARE(answered != before, changed);
        init();
        m_clock.advance(kBound);
    }
}

void TestErpSharedReads::aPageReadsAheadWithTimeLeft()
{
    // A page that reads ahead begins a new read once half the bound has
    // passed, so that its lines last for the calls after it; a plain read
    // keeps the read it shares.
    const EnvironmentGuard pageSize("DORVANE_ERP_PAGE_SIZE", "1");
    const std::string before = view();
    QVERIFY(OtherProgram(m_path).exec("UPDATE orders SET description = 'Changed elsewhere'"));
    m_clock.advance(kBound / 2);
    QCOMPARE(view(), before);
    QCOMPARE(releasePage(ReleaseList::Orders, ""), std::string("O1 +"));
    QVERIFY(QString::fromStdString(releaseLine(ReleaseList::Orders, "O1")).contains("Changed elsewhere"));
}

void TestErpSharedReads::releasePagesReadOnFromTheirKey_data()
{
    QTest::addColumn<ReleaseList>("list");
    QTest::addColumn<ListChange>("change");
    const std::pair<const char*, ListChange> changes[] = {
        {"unchanged", ListChange::None},
        {"the planner's release", ListChange::OwnRelease},
        {"another store of this process", ListChange::OtherStore},
        {"another program", ListChange::OtherProgram},
    };
    for (const auto& [name, change] : changes) {
        QTest::addRow("orders, %s", name) << ReleaseList::Orders << change;
        QTest::addRow("activities, %s", name) << ReleaseList::Activities << change;
    }
}

void TestErpSharedReads::releasePagesReadOnFromTheirKey()
{
    QFETCH(ReleaseList, list);
    QFETCH(ListChange, change);

    // Lines leave the list and join it between its pages, before and after
    // the key the next page starts from.
    const EnvironmentGuard pageSize("DORVANE_ERP_PAGE_SIZE", "2");
    const bool orders = list == ReleaseList::Orders;
    QCOMPARE(releasePage(list, ""), std::string(orders ? "O1 O2 +" : "O9/10 O9/20 +"));
    const std::string changes =
        orders ? "UPDATE orders SET engineer = '' WHERE number IN ('O2', 'O4');"
                 "INSERT INTO orders (company, number, configuration, status, engineer, planned_start, planned_finish)"
                 " VALUES (100, 'O2A', 'K1', 10, 'E2', 1000, 2000)"
               : "UPDATE activities SET engineer = '' WHERE order_number = 'O9' AND line IN (20, 30);"
                 "INSERT INTO activities (company, order_number, line, status, engineer, planned_start,"
                 " planned_finish) VALUES (100, 'O9', 25, 10, 'E2', 1000, 2000)";
    switch (change) {
    case ListChange::None: break;
    case ListChange::OwnRelease: {
        // Released, the first line leaves its list.
        auto reason = Create(erpserver::kTextHolderClass);
        if (orders)
            QCOMPARE(CallI4(m_fw, kReleaseOrder,
                            {Variant::BStr("O1"), Variant::BStr("E1"), Variant::I4(1000), Variant::I4(2000),
                             Variant::I4(0), Variant::Dispatch(reason)}),
                     1);
        else
            QCOMPARE(CallI4(m_fw, kReleaseActivity,
                            {Variant::BStr("O9"), Variant::I4(10), Variant::BStr("E1"), Variant::I4(1000),
                             Variant::I4(1500), Variant::Dispatch(reason)}),
                     1);
        break;
    }
    case ListChange::OtherStore: m_store->transaction([&] { m_store->exec(changes); }); break;
    case ListChange::OtherProgram:
        QVERIFY(OtherProgram(m_path).exec(("BEGIN;" + changes + ";COMMIT").c_str()));
        m_clock.advance(kBound);
        break;
    }
    // In order, again, back to the start, and from a key no longer listed:
    // each page holds the lines a fresh read gives after its key.
    const std::vector<std::string> restarts = orders ? std::vector<std::string>{"O2", "O3", "O2", "O1", "O2A", "O4"}
                                                     : std::vector<std::string>{"O9/20", "O9/25", "O9/20", "O9/10"};
    for (const std::string& restart : restarts)
        QCOMPARE(releasePage(list, restart), releaseLinesAfter(list, restart, 2));
}

void TestErpSharedReads::aWriteCallReadsTheStoreAsItIs()
{
    // A setting another program saves while the planner's connection shares
    // a read: the planner's delete finds it and deletes it.
    view();
    QVERIFY(OtherProgram(m_path).exec(
        "INSERT INTO user_settings (company, user_id, code, description, data_view, time_view, begin_date, end_date,"
        " service_center, service_area, employee_from, employee_to, from_date, to_date, configuration_from,"
        " configuration_to, status_mask, hatch_codes, priorities, colour_scheme, colours)"
        " SELECT 100, id, 'THEIRS', 'Theirs', 0, 0, 0, 0, 'ALL', 'ALL', 'ALL', 'ALL', 0, 0, 'ALL', 'ALL', 0, '', '',"
        " 0, '' FROM users WHERE name = 'planner'"));
    QCOMPARE(CallI4(m_fw, kDeleteSetting, {Variant::BStr("THEIRS")}), 1);
    QVERIFY(stored().ends_with("\nMINE"));
}

void TestErpSharedReads::anIdleConnectionGivesUpItsRead()
{
    // The read begins where the log holds a page written by another program.
    OtherProgram other(m_path);
    QVERIFY(other.exec("UPDATE orders SET description = 'In the log'"));
    QVERIFY(QString::fromStdString(view()).contains("In the log"));
    QVERIFY(!other.checkpointCompletes());

    // No call comes: once the bound has passed, the store's timer ends the read.
    m_clock.advance(kBound);
    QTRY_VERIFY_WITH_TIMEOUT(other.checkpointCompletes(), 5000);
    QVERIFY(QString::fromStdString(view()).contains("In the log"));
}

QTEST_GUILESS_MAIN(TestErpSharedReads)
#include "tst_erpsharedreads.moc"
