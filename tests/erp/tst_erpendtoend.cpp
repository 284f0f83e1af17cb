// The gateway against the real ERP server on a demo database, paging with
// two records per round: reference data, named settings (round trip,
// refusal, scoping by company) and the board's query road with its filters.
#include "erptest.h"

#include "erp/erpboardqueries.h"
#include "erp/erpreference.h"
#include "erp/erpsettings.h"
#include "model/conversions.h"
#include "tests/fixtures/demoerp.h"
#include "tests/fixtures/guards.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>

namespace {

// The demo database is built with both companies. The tests work in 100 and use 200 only to show
// that settings do not cross over.
constexpr int kCompany = 100;
constexpr int kOtherCompany = 200;
// 2025-06-15 15:06:40 UTC. The clock fixture is set to this moment, and the setting round trip
// also stores it as the view date.
constexpr time32_t kNow = 1750000000;

// Everything the demo holds, at any time.
CSessionContext PlannerContext(int company = kCompany)
{
    CSessionContext c = fixtures::DemoPlannerContext(company);
    // The range runs from 0 to the largest time32_t, so a test that wants a date filter has to
    // narrow the range itself.
    c.m_selection.SetFromTime(0);
    c.m_selection.SetToTime(std::numeric_limits<time32_t>::max());
    return c;
}

// Turns a list of records into strings in list order with duplicates kept, so that two loads can
// be compared with one == and a repeated or misplaced record shows up as a difference.
template <class List, class Key> std::vector<std::string> Keys(const List& list, Key key)
{
    std::vector<std::string> out;
    for (const auto& r : list)
        out.push_back(key(r));
    return out;
}

bool StrictlyAscending(const std::vector<std::string>& v)
{
    // Looks for a neighbouring pair whose left value is greater than or equal to the right one.
    // Equal neighbours count too, so "A", "B", "B" is refused, which catches a record sent again
    // at a page boundary. An empty or one-item list passes, so callers check the size first.
    return std::adjacent_find(v.begin(), v.end(), std::greater_equal<>()) == v.end();
}

std::string Code(const CEmployeeRecord& r)
{
    return r.Field(CEmployeeRecord::kCode);
}
std::string Code(const CConfigurationRecord& r)
{
    return r.Field(CConfigurationRecord::kCode);
}

}  // namespace

// Qt Test runs initTestCase first, then the test slots in declaration order with cleanup after
// each, and cleanupTestCase last. The tests share one database and one connection, so a setting
// saved by one test is still there for the next unless it is deleted. The time and page size
// guards are members and therefore in place before initTestCase builds the demo.
class TestErpEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void statusTablesAndCodeLists();
    void pagedListsMatchOneBigPage();
    void settingRoundTrip();
    void settingRefusalsAndScoping();
    void ordersOfEngineersFollowTheSelection();
    void activitiesAndSingleReads();
    void configurationRowsAndMaintenance();

private:
    // The demo is placed around a fixed day, seen in a fixed time zone.
    fixtures::ZoneAndClock m_time{fixtures::kCentralEurope, kNow};
    // Lists come in pages of two.
    fixtures::EnvironmentGuard m_pageSize{"DORVANE_ERP_PAGE_SIZE", "2"};
    // Holds the database and the settings file. It is removed when the test object is destroyed,
    // after cleanupTestCase has disconnected and left the directory.
    QTemporaryDir m_dir;
    QString m_oldDir;
    std::string m_path;
};

void TestErpEndToEnd::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_oldDir = QDir::currentPath();
    // Has to happen before the first save, because the tests look for "dorvane.ini" by its
    // relative name and remove it the same way.
    QDir::setCurrent(m_dir.path());  // where a save writes the settings file
    m_path = m_dir.filePath("erp.sqlite").toStdString();
    // The maker answers a text that must be empty. Comparing it with an empty string, rather than
    // testing a flag, puts that text into the test output when the demo cannot be built.
    QCOMPARE(fixtures::MakeDemoErp(m_path, {kCompany, kOtherCompany}), std::string());
    QCOMPARE(ErpConnect(PlannerContext()), 1);
}

void TestErpEndToEnd::cleanupTestCase()
{
    // The connection is given up before the server's classes are unregistered. The database
    // variable has no guard member to look after it, unlike the page size, so it is cleared by
    // hand.
    ErpDisconnect();
    erpserver::UnregisterClasses();
    unsetenv("DORVANE_ERP_DATABASE");
    QDir::setCurrent(m_oldDir);
}

void TestErpEndToEnd::cleanup()
{
    // Runs after each test, so a gateway call that returns early, such as a refused save or a
    // delete that finds nothing, must also have given back its wait cursor.
    QCOMPARE(dorvane::WaitCursorDepth(), 0);
}

void TestErpEndToEnd::statusTablesAndCodeLists()
{
    const CSessionContext c = PlannerContext();
    CCodeTable orders, planned;
    QCOMPARE(ErpLoadCodeTable1(c, &orders), 1);
    QCOMPARE(ErpLoadCodeTable2(c, &planned), 1);
    // A set, because only the presence of a status number matters here, not its place in the
    // table.
    std::set<int> numbers;
    for (const CCodeTableEntry& e : orders) {
        numbers.insert(e.m_number);
        QVERIFY(!e.m_text.empty());
    }
    // These are the order statuses that the selection test switches on and off later. Further
    // statuses in the table are allowed.
    for (int status : {5, 10, 15, 20, 23, 25, 35})
        QVERIFY2(numbers.count(status), std::to_string(status).c_str());
    // Without this, 5, 10 and 15 from the order table would satisfy the check on the planned
    // activity table.
    numbers.clear();
    for (const CCodeTableEntry& e : planned)
        numbers.insert(e.m_number);
    QVERIFY(numbers.count(5) && numbers.count(10) && numbers.count(15));

    CCodeList timescale;
    QCOMPARE(ErpLoadCodeList(c, &timescale), 1);
    QVERIFY(timescale.GetCount() >= 3);
    // Starts below zero so that a first threshold of 0 hours passes. The comparison is strict, so
    // two equal thresholds fail.
    double previous = -1;
    for (const CCodeListEntry& e : timescale) {  // "Solution time to": rising hours
        QVERIFY(e.GetThresholdHours() > previous);
        previous = e.GetThresholdHours();
    }

    // Service procedures stand for the hatch patterns, so their codes are numbers.
    CCodeDescList procedures;
    QCOMPARE(ErpLoadServiceProcedures(c, &procedures), 1);
    QVERIFY(procedures.GetCount() >= 6);
    // The code must survive the trip to a number and back unchanged. "110" does, while "007" would
    // come back as "7" and fail.
    for (const CCodeDescPair& p : procedures)
        QCOMPARE(std::to_string(StrToLong(p.GetCode())), p.GetCode());
}

void TestErpEndToEnd::pagedListsMatchOneBigPage()
{
    // Paging two records a round gives every record once, in order, exactly
    // as one round with everything does.
    CSessionContext c = PlannerContext();
    // Runs the same loader twice, first under the page size of two set by the member guard, then
    // under a size large enough for one round. The first load must be finished before the second
    // guard is created.
    const auto both = [](auto load) {
        auto paged = load();
        // The server reads the page size at every list call.
        fixtures::EnvironmentGuard big("DORVANE_ERP_PAGE_SIZE", "100000");
        // The second load runs inside the return statement, while the larger page size is still in
        // force.
        return std::make_pair(paged, load());
    };

    const auto centres = both([&] {
        CServiceCenterList l;
        ErpLoadServiceCenters(c, &l);
        return Keys(l, [](const CServiceCenterRecord& r) { return r.GetCode(); });
    });
    // The loaders' results are not looked at, and two failed loads would give two equal empty
    // lists. The size check is what rules that out.
    QVERIFY(centres.first.size() >= 2);
    QCOMPARE(centres.first, centres.second);
    QVERIFY(StrictlyAscending({centres.first.rbegin(), centres.first.rend()}));  // held in reverse

    // The list is held in reverse, so its last entry is the lowest code. The later loaders capture
    // c by reference and so run with this service centre selected.
    c.m_selection.SetServiceCenter(centres.first.back());
    const auto areas = both([&] {
        CServiceAreaList l;
        ErpLoadServiceAreas(c, &l);
        return Keys(l, [](const CServiceAreaRecord& r) { return r.GetCode(); });
    });
    QVERIFY(!areas.first.empty());
    QCOMPARE(areas.first, areas.second);

    // The name is part of the key so that it is compared as well. The ascending check then needs
    // codes that are not the beginning of one another, because "|" sorts after digits and letters:
    // "E10|" would come after "E100|".
    const auto engineers = both([&] {
        CEmployeeList l;
        ErpLoadEmployees(c, &l);
        return Keys(l, [](const CEmployeeRecord& r) { return Code(r) + "|" + r.Field(CEmployeeRecord::kName); });
    });
    QVERIFY(engineers.first.size() >= 3);
    QCOMPARE(engineers.first, engineers.second);
    QVERIFY(StrictlyAscending(engineers.first));

    // The three loads fill the same list type, so they share one body: 0 loads the codes, 1 the
    // configurations and 2 the maintenance configurations.
    for (int which = 0; which < 3; ++which) {
        const auto configurations = both([&] {
            CConfigurationList l;
            which == 0   ? ErpLoadConfigurationCodes(c, &l)
            : which == 1 ? ErpLoadConfigurations(c, &l)
                         : ErpLoadMaintenanceConfigurations(c, &l);
            return Keys(l, [](const CConfigurationRecord& r) { return Code(r); });
        });
        // Three records at two per round need a second round, so the restart after a full page is
        // really exercised.
        QVERIFY(configurations.first.size() >= 3);
        QCOMPARE(configurations.first, configurations.second);
        QVERIFY(StrictlyAscending(configurations.first));
    }
}

void TestErpEndToEnd::settingRoundTrip()
{
    CCodeDescList procedures;
    QCOMPARE(ErpLoadServiceProcedures(PlannerContext(), &procedures), 1);

    // The values set below must differ from what a fresh PlannerContext holds, or a field lost on
    // the way would go unnoticed. TimeView is set to 3, for example, while the built-in default is
    // 2.
    CSessionContext saved = PlannerContext();
    saved.m_loginInfo.SetSettingCode("E2E-NORTH");
    saved.m_loginInfo.SetSettingDescription("North, early shift");
    CViewSettings& v = saved.m_viewSettings;
    v.DataView(2);
    v.TimeView(3);
    // The view runs from 2025-01-01 00:00:00 to 2025-12-31 23:59:59 UTC.
    v.BeginDate(1735689600);
    v.EndDate(1767225599);
    v.ViewDate(kNow);
    v.SetColorScheme(2);
    // The three bytes of the colour all differ, so a swapped channel would show in the comparison.
    v.SetStatusColor(8, 0x1234FF);
    v.SetBackgroundColor(3, 0xFAFAFA);
    CSelection& s = saved.m_selection;
    s.SetServiceCenter(std::string("C-NORTH"));
    s.SetEmployeeFrom(std::string("E1000"));
    // 2025-01-01 to 2025-02-01 UTC, in place of the wide range that PlannerContext sets.
    s.SetFromTime(1735689600);
    s.SetToTime(1738368000);
    s.SetOrderStatus(25, 0);
    s.SetBlocked(1);
    s.SetPlannedActivityStatus(10, 1);
    s.SetPlannedActivityStatus(15, 0);
    // Hatch rows count from 1 and the list from 0, so row 6 takes entry 5 and the demo needs at
    // least six procedures. The description is left empty, as only the code is compared after
    // loading.
    for (int row = 1; row <= 6; ++row) {
        CCodeDescPair p;
        QVERIFY(procedures.GetAt(row - 1, p));
        saved.m_colorConfig.SetHatch(row, CCodeDescPair(p.GetCode(), ""));
    }
    // Indexed by timescale row, which counts from 0. Code and description are saved empty, and the
    // check after loading expects the code from the ERP's own list and only the priority from the
    // setting.
    const int priorities[10] = {0, 0, 1, 1, 2, 2, 2, 2, 2, 2};
    for (int row = 0; row < 10; ++row)
        saved.m_colorConfig.SetTimescale(row, CCodeListEntry("", "", priorities[row]));

    // An old file is removed first, so the one read below can only come from this save.
    QFile::remove("dorvane.ini");
    QCOMPARE(ErpSaveUserSetting(saved), 1);
    QFile ini("dorvane.ini");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains("user = E2E-NORTH"));

    CSettingList list;
    QCOMPARE(ErpListUserSettings(PlannerContext(), &list), 1);
    // Only the code is given. FindByCode fills in the description of the entry it finds, which the
    // next check relies on.
    CSettingPair found("E2E-NORTH", "");
    QVERIFY(list.FindByCode(found));
    QCOMPARE(found.GetDescription(), std::string("North, early shift"));

    // Starts from a fresh context that knows nothing but the setting code, so whatever matches the
    // saved context below has come through the ERP.
    CSessionContext loaded = PlannerContext();
    loaded.m_loginInfo.SetSettingCode("E2E-NORTH");
    QCOMPARE(ErpLoadUserSetting(&loaded), 1);
    std::string description;
    loaded.m_loginInfo.GetSettingDescription(description);
    QCOMPARE(description, std::string("North, early shift"));
    QVERIFY(loaded.m_viewSettings == saved.m_viewSettings);
    QVERIFY(loaded.m_selection == saved.m_selection);
    for (int row = 1; row <= 6; ++row)
        QCOMPARE(std::string(loaded.m_colorConfig.GetHatchCodeBuffer(row)),
                 std::string(saved.m_colorConfig.GetHatchCodeBuffer(row)));
    CCodeList timescale;
    QCOMPARE(ErpLoadCodeList(PlannerContext(), &timescale), 1);
    // Stops at the shorter of the ten rows and the code list, since a row beyond the list has no
    // code to compare with.
    for (int row = 0; row < std::min(10, timescale.GetCount()); ++row) {
        CCodeListEntry entry, expected;
        loaded.m_colorConfig.GetTimescale(row, &entry);
        QVERIFY(timescale.GetAt(row, expected));
        QCOMPARE(entry.GetPriority(), priorities[row]);
        QCOMPARE(entry.GetCode(), expected.GetCode());
    }

    // Saving again replaces the setting; deleting it leaves the defaults.
    saved.m_viewSettings.TimeView(6);
    QCOMPARE(ErpSaveUserSetting(saved), 1);
    QCOMPARE(ErpLoadUserSetting(&loaded), 1);
    QCOMPARE(loaded.m_viewSettings.TimeView(), 6);
    QCOMPARE(ErpDeleteUserSetting(loaded), 1);
    // The first delete answers 1. The second finds nothing left and answers 0.
    QCOMPARE(ErpDeleteUserSetting(loaded), 0);
    // Loading a setting that does not exist still succeeds. The context held 6 before the call, so
    // the 2 checked below was written by the load and was not simply left over.
    QCOMPARE(ErpLoadUserSetting(&loaded), 1);
    QCOMPARE(loaded.m_viewSettings.TimeView(), 2);  // the built-in default
}

void TestErpEndToEnd::settingRefusalsAndScoping()
{
    CSessionContext c = PlannerContext();
    c.m_loginInfo.SetSettingCode("SCOPED");
    c.m_loginInfo.SetSettingDescription("Only in company 100");
    // This setting is not deleted, so it stays in company 100 after the test.
    QCOMPARE(ErpSaveUserSetting(c), 1);

    CSettingList here, there;
    QCOMPARE(ErpListUserSettings(PlannerContext(), &here), 1);
    QCOMPARE(ErpListUserSettings(PlannerContext(kOtherCompany), &there), 1);
    CSettingPair probe("SCOPED", "");
    QVERIFY(here.FindByCode(probe));
    QVERIFY(!there.FindByCode(probe));
    CSessionContext elsewhere = PlannerContext(kOtherCompany);
    elsewhere.m_loginInfo.SetSettingCode("SCOPED");
    // The same code asked for from the other company finds nothing to delete. The count at the end
    // confirms that the setting of company 100 survived.
    QCOMPARE(ErpDeleteUserSetting(elsewhere), 0);

    // Texts that would break the answer format are refused, and the
    // settings file is not rewritten for a refused save.
    QFile::remove("dorvane.ini");
    // 0x01 and 0x02 separate records and fields in the ERP's answers. Each is tried in the code
    // and then, with a good code, in the description, so both texts must be checked on their own.
    for (const char* bad : {"BAD\x01", "BAD\x02X"}) {
        CSessionContext b = PlannerContext();
        b.m_loginInfo.SetSettingCode(bad);
        QCOMPARE(ErpSaveUserSetting(b), 0);
        b.m_loginInfo.SetSettingCode("FINE");
        b.m_loginInfo.SetSettingDescription(std::string("desc") + bad);
        QCOMPARE(ErpSaveUserSetting(b), 0);
    }
    QVERIFY(!QFile::exists("dorvane.ini"));
    CSettingList after;
    QCOMPARE(ErpListUserSettings(PlannerContext(), &after), 1);
    // Equal counts show that neither the refused saves nor the delete from the other company
    // changed the stored settings.
    QCOMPARE(after.GetCount(), here.GetCount());
}

void TestErpEndToEnd::ordersOfEngineersFollowTheSelection()
{
    CSessionContext c = PlannerContext();
    CEmployeeList engineers;
    QCOMPARE(ErpLoadEmployees(c, &engineers), 1);

    // Every status and blocked orders: the board road, one line per order.
    std::vector<COrderRecord> all;
    for (const CEmployeeRecord& e : engineers) {
        COrderList orders;
        QCOMPARE(ErpLoadOrdersOfEmployee(c, e, &orders), 1);
        for (const COrderRecord& o : orders) {
            QCOMPARE(o.Field(COrderRecord::kEngineerCode), Code(e));
            // Copied out because the list ends with each pass. Further down a pointer is kept into
            // this vector, so nothing may be added to it after that.
            all.push_back(o);
        }
    }
    // The demo has to offer enough orders, statuses and at least one blocked order, or the filter
    // checks below would prove little.
    QVERIFY(all.size() >= 20);
    std::set<std::string> statuses;
    bool anyBlocked = false;
    for (const COrderRecord& o : all) {
        statuses.insert(o.Field(COrderRecord::kStatus));
        anyBlocked = anyBlocked || o.Field(COrderRecord::kBlocked) == "1";
    }
    QVERIFY(statuses.size() >= 5);
    QVERIFY(anyBlocked);

    // The full read agrees with the board line.
    COrderRecord full;
    // Only the order number is filled in, so the fields compared afterwards must come from the
    // full read.
    full.SetField(COrderRecord::kOrderNumber, all.front().Field(COrderRecord::kOrderNumber));
    QCOMPARE(ErpGetOrder(c, &full), 1);
    QCOMPARE(full.Field(COrderRecord::kStatus), all.front().Field(COrderRecord::kStatus));
    QCOMPARE(full.Field(COrderRecord::kPlannedStart), all.front().Field(COrderRecord::kPlannedStart));
    QCOMPARE(full.Field(COrderRecord::kEngineerName), all.front().Field(COrderRecord::kEngineerName));

    // Only released orders, no blocked ones, and a date range that one
    // planned order just meets.
    const COrderRecord* planned = nullptr;
    // Picks the first order that has a planned start and is not blocked.
    for (const COrderRecord& o : all)
        if (StrToLong(o.Field(COrderRecord::kPlannedStart)) > 0 && o.Field(COrderRecord::kBlocked) != "1") {
            planned = &o;
            break;
        }
    QVERIFY(planned);
    CSessionContext narrow = c;
    // Leaves 15 as the only status switched on. The work is done on a copy, because the date
    // checks below need c with its wide selection.
    for (int status : {5, 10, 15, 20, 23, 25, 35})
        narrow.m_selection.SetOrderStatus(status, status == 15 ? 1 : 0);
    narrow.m_selection.SetBlocked(0);
    for (const CEmployeeRecord& e : engineers) {
        COrderList orders;
        QCOMPARE(ErpLoadOrdersOfEmployee(narrow, e, &orders), 1);
        for (const COrderRecord& o : orders) {
            QCOMPARE(o.Field(COrderRecord::kStatus), std::string("15"));
            QVERIFY(o.Field(COrderRecord::kBlocked) != "1");
        }
    }
    const time32_t finish = StrToLong(planned->Field(COrderRecord::kPlannedFinish));
    CEmployeeRecord engineer(planned->Field(COrderRecord::kEngineerCode));
    // Lists the engineer's orders for one date range with everything else left wide, so that only
    // the dates can decide whether the order appears.
    const auto numbers = [&](time32_t from, time32_t to) {
        CSessionContext dated = c;
        dated.m_selection.SetFromTime(from);
        dated.m_selection.SetToTime(to);
        COrderList orders;
        ErpLoadOrdersOfEmployee(dated, engineer, &orders);
        return Keys(orders, [](const COrderRecord& o) { return o.Field(COrderRecord::kOrderNumber); });
    };
    const std::string number = planned->Field(COrderRecord::kOrderNumber);
    // Exactly one hit is wanted, so an order listed twice fails as well.
    const auto has = [&](const std::vector<std::string>& v) { return std::count(v.begin(), v.end(), number) == 1; };
    // The range counts its ends. With a finish of 1000, the range 1000 to 1000 still meets the
    // order, while one starting at 1001 does not.
    QVERIFY(has(numbers(finish, finish)));
    QVERIFY(!has(numbers(finish + 1, std::numeric_limits<time32_t>::max())));
}

void TestErpEndToEnd::activitiesAndSingleReads()
{
    const CSessionContext c = PlannerContext();
    CEmployeeList engineers;
    QCOMPARE(ErpLoadEmployees(c, &engineers), 1);

    int activities = 0;
    // The single read is tried on the first activity only. The others are checked from the list
    // alone.
    bool readOne = false;
    for (const CEmployeeRecord& e : engineers) {
        CActivityList list;
        QCOMPARE(ErpLoadActivitiesOfEmployee(c, e, &list), 1);
        std::vector<std::string> keys;
        for (const CActivityRecord& a : list) {
            // An order can have several activities, so order number and line together make the
            // key.
            keys.push_back(a.Field(CActivityRecord::kOrderNumber) + "/" + a.Field(CActivityRecord::kActivityLine));
            QVERIFY(!a.Field(CActivityRecord::kStatus).empty());
            ++activities;
            if (!readOne) {
                CActivityRecord full;
                full.SetField(CActivityRecord::kOrderNumber, a.Field(CActivityRecord::kOrderNumber));
                full.SetField(CActivityRecord::kActivityLine, a.Field(CActivityRecord::kActivityLine));
                QCOMPARE(ErpGetActivity(c, &full), 1);
                QCOMPARE(full.Field(CActivityRecord::kOrderNumber), a.Field(CActivityRecord::kOrderNumber));
                QCOMPARE(full.Field(CActivityRecord::kStatus), a.Field(CActivityRecord::kStatus));
                QCOMPARE(full.Field(CActivityRecord::kPlannedStart), a.Field(CActivityRecord::kPlannedStart));
                readOne = true;
            }
        }
        // The set drops repeats, so three keys with one repeated would give 2 against 3.
        QCOMPARE(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());  // no item twice
    }
    QVERIFY(activities >= 20);

    // The engineer read: the list's name, and skills as code 0x02 description records.
    CEmployeeRecord first;
    QVERIFY(engineers.GetAt(0, first));
    // Built from the code alone, so the name compared below must come from the read.
    CEmployeeRecord full(Code(first));
    QCOMPARE(ErpGetServiceEmployee(c, &full), 1);
    QCOMPARE(full.Field(CEmployeeRecord::kName), first.Field(CEmployeeRecord::kName));
    int withSkills = 0;
    for (const CEmployeeRecord& e : engineers) {
        CEmployeeRecord r(Code(e));
        QCOMPARE(ErpGetServiceEmployee(c, &r), 1);
        const std::string& skills = r.Field(CEmployeeRecord::kSkills);
        // A 0x02 means at least one skill with its description. Engineers without skills are
        // allowed, but their read must succeed too.
        if (skills.find('\x02') != std::string::npos)
            ++withSkills;
    }
    QVERIFY(withSkills > 0);
}

void TestErpEndToEnd::configurationRowsAndMaintenance()
{
    const CSessionContext c = PlannerContext();
    CConfigurationList configurations;
    QCOMPARE(ErpLoadConfigurations(c, &configurations), 1);
    int orders = 0;
    for (const CConfigurationRecord& conf : configurations) {
        COrderList list;
        QCOMPARE(ErpLoadOrdersOfConfiguration(c, conf, &list), 1);
        for (const COrderRecord& o : list) {
            COrderRecord full;
            full.SetField(COrderRecord::kOrderNumber, o.Field(COrderRecord::kOrderNumber));
            // Each order is counted, but only the first three, at counts 0, 1 and 2, are read in
            // full.
            if (orders++ < 3) {
                QCOMPARE(ErpGetOrder(c, &full), 1);
                QCOMPARE(full.Field(COrderRecord::kConfiguration), Code(conf));
            }
        }
    }
    QVERIFY(orders >= 20);

    CConfigurationRecord first;
    QVERIFY(configurations.GetAt(0, first));
    CConfigurationRecord full(Code(first));
    QCOMPARE(ErpGetConfiguration(c, &full), 1);
    QCOMPARE(full.Field(CConfigurationRecord::kDescription), first.Field(CConfigurationRecord::kDescription));

    CConfigurationList maintained;
    QCOMPARE(ErpLoadMaintenanceConfigurations(c, &maintained), 1);
    int planned = 0;
    for (const CConfigurationRecord& conf : maintained) {
        CPlannedActivityList list;
        QCOMPARE(ErpLoadPlannedActivitiesOfConfiguration(c, conf, &list), 1);
        for (const CPlannedActivityRecord& p : list) {
            QCOMPARE(p.Field(CPlannedActivityRecord::kConfiguration), Code(conf));
            QVERIFY(!p.Field(CPlannedActivityRecord::kDescription).empty());  // from the full read
            ++planned;
        }
    }
    QVERIFY(planned >= 10);

    // Only final planned activities.
    CSessionContext finals = c;
    finals.m_selection.SetPlannedActivityStatus(5, 0);
    finals.m_selection.SetPlannedActivityStatus(10, 0);
    for (const CConfigurationRecord& conf : maintained) {
        CPlannedActivityList list;
        QCOMPARE(ErpLoadPlannedActivitiesOfConfiguration(finals, conf, &list), 1);
        for (const CPlannedActivityRecord& p : list)
            QCOMPARE(p.Field(CPlannedActivityRecord::kStatus), std::string("15"));
    }
}

// No GUI is needed, so the tests run with a core application. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestErpEndToEnd)
#include "tst_erpendtoend.moc"
