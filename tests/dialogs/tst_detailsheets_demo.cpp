// The detail sheets over records of the demo service department, read from
// the ERP server on a demo database as the board window reads them before
// it shows a sheet: every box of every page shows what the sheets' design
// says for that record.
#include "sheetexpectations.h"

#include "dialogs/activitysheet.h"
#include "dialogs/configurationsheet.h"
#include "dialogs/engineersheet.h"
#include "dialogs/ordersheet.h"
#include "dialogs/plannedactivitysheet.h"
#include "erp/erpboardqueries.h"
#include "erp/erpconnection.h"
#include "erp/erpreference.h"
#include "res/resource.h"
#include "res/resources.h"
#include "tests/fixtures/demoerp.h"
#include "tests/fixtures/guards.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace sheettest;

namespace {

// The demo database is built for both companies while the session works on this one, so the
// records are picked from a database that holds more than one company.
constexpr int kCompany = 100;
constexpr int kOtherCompany = 200;
// Monday 2 March 2026, 10:30 in central European time.
constexpr time32_t kNow = 1772443800;

// Every centre, area, engineer and configuration, at any date.
CSessionContext PlannerContext()
{
    CSessionContext c = fixtures::DemoPlannerContext(kCompany);
    c.m_selection.SetFromTime(0);
    c.m_selection.SetToTime(std::numeric_limits<time32_t>::max());
    return c;
}

// How many of the table's boxes with a field of their own show something:
// a demo record that leaves most of them empty would prove little.
template <class Record> int FilledBoxes(const std::vector<Expect>& table, const Record& r)
{
    // Expected() gives the text the design asks for. Brackets with nothing or one blank between
    // them count as empty, like a blank text.
    int filled = 0;
    for (const Expect& e : table) {
        const QString shown = Expected(e, r);
        filled += !shown.isEmpty() && shown != "[ ]" && shown != "[]";
    }
    return filled;
}

// The record with, in every box that shows a field as text, the longest
// text that field has in any of the candidates: the widest the demo's data
// can make each box.
template <class Record>
Record WithLongestTexts(Record base, const std::vector<Record>& candidates, const std::vector<Expect>& table)
{
    // The result mixes fields of several records and need not match any of them. Boxes with other
    // rules keep what the base record has.
    for (const Expect& e : table) {
        if (e.rule != Text && e.rule != Trimmed && e.rule != IfLocation)
            continue;
        std::string longest = base.Field(e.field);
        for (const Record& c : candidates) {
            // Strictly longer, so on a tie the earlier text stays: with base "Pump" and candidates
            // "Valve" and "Motor", "Valve" wins and "Motor" does not replace it.
            if (c.Field(e.field).size() > longest.size())
                longest = c.Field(e.field);
        }
        base.SetField(e.field, longest);
    }
    return base;
}

// Every item that `load` lists for the rows, each read in full by `get`;
// the calls that do not answer 1 are counted in *failed.
template <class List, class Rows, class Load, class Get> auto ReadInFull(const Rows& rows, Load load, Get get, int* failed)
{
    // The element type is worked out from the list's iterator in an unevaluated expression, so
    // callers name just the List. Const and reference are stripped off, as the vector stores
    // copies.
    std::vector<std::decay_t<decltype(*std::declval<List&>().begin())>> items;
    for (const auto& row : rows) {
        List list;
        *failed += load(row, &list) != 1;
        // The loop variable is a copy: get fills it in place and the list keeps the item as it was
        // loaded.
        for (auto item : list) {
            *failed += get(&item) != 1;
            items.push_back(item);
        }
    }
    return items;
}

enum Kind { Orders, Activities, PlannedActivities, Configurations, Engineers };

}  // namespace

// addColumn and QFETCH carry the value as a Qt meta type. The macro specialises a Qt template and
// so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class TestDetailSheetsDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void order();
    void activity();
    void plannedActivity();
    void configuration();
    void engineer();
    void longestTextsShowWhole_data();
    void longestTextsShowWhole();

private:
    // Holder is named by the caller, Record is deduced from the argument. A failed check returns
    // from this helper alone, so the calling test runs on with the failure already recorded.
    template <class Holder, class Record> void ShowsAsSpecified(const Record& r, const std::vector<Expect>& table);

    // The guards are built with the test object, before initTestCase() connects, and last until it
    // is destroyed, so they cover all the tests.
    fixtures::ZoneAndClock m_time{fixtures::kCentralEurope, kNow};
    fixtures::EnvironmentGuard m_locale{"LC_ALL", "C"};
    // Lists come in pages of two.
    fixtures::EnvironmentGuard m_pageSize{"DORVANE_ERP_PAGE_SIZE", "2"};
    // Holds the database file. QTemporaryDir removes the folder with the test object, which comes
    // after cleanupTestCase() has disconnected.
    QTemporaryDir m_dir;
    CSessionContext m_context;
    CEmployeeList m_engineers;
};

// The loads need the connection, and the connection needs the database, which fixes the order of
// the steps. Qt Test runs none of the tests if a check here fails.
void TestDetailSheetsDemo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // MakeDemoErp answers with a text that is empty on success; comparing it puts any other answer
    // into the test report.
    QCOMPARE(fixtures::MakeDemoErp(m_dir.filePath("erp.sqlite").toStdString(), {kCompany, kOtherCompany}),
             std::string());
    QVERIFY(dorvane::RegisterResources());
    m_context = PlannerContext();
    QCOMPARE(ErpConnect(m_context), 1);
    CCodeTable statuses, planned;
    QCOMPARE(ErpLoadCodeTable1(m_context, &statuses), 1);
    QCOMPARE(ErpLoadCodeTable2(m_context, &planned), 1);
    // The two tables are global, so they are emptied before the demo's codes go in, and again in
    // cleanupTestCase().
    g_statusTable.RemoveAll();
    g_plannedStatusTable.RemoveAll();
    StatusTableFill(statuses);
    PlannedStatusTableFill(planned);
    QCOMPARE(ErpLoadEmployees(m_context, &m_engineers), 1);
    QVERIFY(m_engineers.GetCount() > 0);
}

void TestDetailSheetsDemo::cleanupTestCase()
{
    ErpDisconnect();
    erpserver::UnregisterClasses();
    unsetenv("DORVANE_ERP_DATABASE");
    g_statusTable.RemoveAll();
    g_plannedStatusTable.RemoveAll();
}

template <class Holder, class Record>
void TestDetailSheetsDemo::ShowsAsSpecified(const Record& r, const std::vector<Expect>& table)
{
    // The script's result is checked before the rest: if it did not run to its end, the values
    // read from the sheet prove nothing.
    const SheetView view = ShowAndRead<Holder>(r);
    QVERIFY2(view.scriptDone, view.scriptReport.c_str());
    QCOMPARE(view.answer, 1);
    QVERIFY2(view.clipped.isEmpty(), qPrintable(view.clipped.join('\n')));
    CompareWithTable(view, table, r);
    // More than half of the boxes must be filled: of 20, 11 are enough and 10 are not, as 10 * 2
    // is not above 20.
    QVERIFY2(FilledBoxes(table, r) * 2 > static_cast<int>(table.size()), "the demo record leaves most boxes empty");
}

void TestDetailSheetsDemo::order()
{
    // The order of a block, as the board keeps it, read in full; one with a
    // location, so the location boxes are shown too.
    COrderRecord order;
    bool found = false;
    for (const CEmployeeRecord& e : m_engineers) {
        COrderList orders;
        QCOMPARE(ErpLoadOrdersOfEmployee(m_context, e, &orders), 1);
        for (const COrderRecord& o : orders) {
            COrderRecord full = o;
            QCOMPARE(ErpGetOrder(m_context, &full), 1);
            // The address code is trimmed first, so a code made of blanks alone counts as no
            // location.
            if (!TrimRight(full.Field(COrderRecord::kLocationAddressCode)).empty() &&
                !full.Field(COrderRecord::kLocationName).empty()) {
                order = full;
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    QVERIFY(found);
    // Without a text for the status, an empty box would match an empty expectation and the lookup
    // would go untested.
    QVERIFY(!StatusTableGetText(StrToLong(order.Field(COrderRecord::kStatus))).empty());
    ShowsAsSpecified<COrderSheet>(order, OrderSpec());
}

void TestDetailSheetsDemo::activity()
{
    CActivityRecord activity;
    bool found = false;
    for (const CEmployeeRecord& e : m_engineers) {
        CActivityList activities;
        QCOMPARE(ErpLoadActivitiesOfEmployee(m_context, e, &activities), 1);
        // GetFirst answers whether there is an item, so engineers without activities are passed
        // over.
        if (activities.GetFirst(activity)) {
            QCOMPARE(ErpGetActivity(m_context, &activity), 1);
            found = true;
            break;
        }
    }
    QVERIFY(found);
    QVERIFY(!StatusTableGetText(StrToLong(activity.Field(CActivityRecord::kStatus))).empty());
    ShowsAsSpecified<CActivitySheet>(activity, ActivitySpec());
}

void TestDetailSheetsDemo::plannedActivity()
{
    CConfigurationList configurations;
    QCOMPARE(ErpLoadMaintenanceConfigurations(m_context, &configurations), 1);
    CPlannedActivityRecord planned;
    bool found = false;
    for (const CConfigurationRecord& c : configurations) {
        CPlannedActivityList list;
        QCOMPARE(ErpLoadPlannedActivitiesOfConfiguration(m_context, c, &list), 1);
        if (list.GetFirst(planned)) {
            QCOMPARE(ErpGetPlannedActivity(m_context, &planned), 1);
            found = true;
            break;
        }
    }
    QVERIFY(found);
    QVERIFY(!PlannedStatusTableGetText(StrToLong(planned.Field(CPlannedActivityRecord::kStatus))).empty());
    ShowsAsSpecified<CPlannedActivitySheet>(planned, PlannedActivitySpec());
}

void TestDetailSheetsDemo::configuration()
{
    CConfigurationList configurations;
    QCOMPARE(ErpLoadConfigurations(m_context, &configurations), 1);
    CConfigurationRecord configuration;
    QVERIFY(configurations.GetFirst(configuration));
    QCOMPARE(ErpGetConfiguration(m_context, &configuration), 1);
    ShowsAsSpecified<CConfigurationSheet>(configuration, ConfigurationSpec());
}

void TestDetailSheetsDemo::engineer()
{
    // An engineer with skills: one list row per skill, code and description.
    CEmployeeRecord engineer;
    for (const CEmployeeRecord& e : m_engineers) {
        // Starts from the code alone, so the skills found below come from the full read and not
        // from the list.
        CEmployeeRecord full(e.Field(CEmployeeRecord::kCode));
        QCOMPARE(ErpGetServiceEmployee(m_context, &full), 1);
        if (full.Field(CEmployeeRecord::kSkills).find('\x02') != std::string::npos) {
            engineer = full;
            break;
        }
    }
    // Without a match the engineer is still the default record, and the test stops here.
    QVERIFY(!engineer.Field(CEmployeeRecord::kSkills).empty());
    ShowsAsSpecified<CEngineerSheet>(engineer, EngineerSpec());

    // Shown a second time, because ShowsAsSpecified() does not hand back its view and the rows of
    // the list are needed here.
    const SheetView view = ShowAndRead<CEngineerSheet>(engineer);
    const std::vector<std::string> skills = SplitRecords(engineer.Field(CEmployeeRecord::kSkills));
    const Control& list = view.pages.at(1).at(IDC_SKILLS_LIST);
    QCOMPARE(list.background, QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(list.rows.size(), static_cast<qsizetype>(skills.size()));
    for (std::size_t i = 0; i < skills.size(); ++i) {
        const std::string& skill = skills[i];
        const std::size_t sep = skill.find('\x02');
        const QStringList row = list.rows.at(static_cast<qsizetype>(i));
        QCOMPARE(row.at(0), QString::fromStdString(skill.substr(0, sep)));
        QVERIFY(!row.at(0).isEmpty());
        // For "W1\x02Welding" sep is 2, so the row must read "W1" and "Welding". Without a
        // separator substr(0, npos) is the whole text, taken as the code, and the description must
        // be empty.
        QCOMPARE(row.at(1), sep == std::string::npos ? QString() : QString::fromStdString(skill.substr(sep + 1)));
    }
}

void TestDetailSheetsDemo::longestTextsShowWhole_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("service order") << Orders;
    QTest::newRow("activity") << Activities;
    QTest::newRow("planned activity") << PlannedActivities;
    QTest::newRow("configuration") << Configurations;
    QTest::newRow("engineer") << Engineers;
}

// Every record of the kind that the demo's board shows is read in full;
// the sheet then shows the longest text of each field at once.
void TestDetailSheetsDemo::longestTextsShowWhole()
{
    QFETCH(Kind, kind);
    int failed = 0;  // ERP calls that did not answer 1
    // The last argument is a null pointer that just carries the sheet's type. ReadInFull runs
    // while the arguments are evaluated, so the count of failed calls is complete when the first
    // check reads it.
    const auto show = [&failed](const auto& records, const std::vector<Expect>& table, auto* holder) {
        using Holder = std::remove_pointer_t<decltype(holder)>;
        QCOMPARE(failed, 0);
        QVERIFY(!records.empty());
        const auto record = WithLongestTexts(records.front(), records, table);
        const SheetView view = ShowAndRead<Holder>(record);
        QVERIFY2(view.scriptDone, view.scriptReport.c_str());
        QVERIFY2(view.clipped.isEmpty(), qPrintable(view.clipped.join('\n')));
        CompareWithTable(view, table, record);
    };
    const CSessionContext& c = m_context;
    switch (kind) {
    case Orders:
        show(ReadInFull<COrderList>(
                 m_engineers, [&](const CEmployeeRecord& e, COrderList* l) { return ErpLoadOrdersOfEmployee(c, e, l); },
                 [&](COrderRecord* o) { return ErpGetOrder(c, o); }, &failed),
             OrderSpec(), static_cast<COrderSheet*>(nullptr));
        break;
    case Activities:
        show(ReadInFull<CActivityList>(
                 m_engineers,
                 [&](const CEmployeeRecord& e, CActivityList* l) { return ErpLoadActivitiesOfEmployee(c, e, l); },
                 [&](CActivityRecord* a) { return ErpGetActivity(c, a); }, &failed),
             ActivitySpec(), static_cast<CActivitySheet*>(nullptr));
        break;
    case PlannedActivities: {
        CConfigurationList configurations;
        failed += ErpLoadMaintenanceConfigurations(c, &configurations) != 1;
        show(ReadInFull<CPlannedActivityList>(
                 configurations,
                 [&](const CConfigurationRecord& r, CPlannedActivityList* l) {
                     return ErpLoadPlannedActivitiesOfConfiguration(c, r, l);
                 },
                 [&](CPlannedActivityRecord* p) { return ErpGetPlannedActivity(c, p); }, &failed),
             PlannedActivitySpec(), static_cast<CPlannedActivitySheet*>(nullptr));
        break;
    }
    case Configurations:
        // One list: the company's configurations.
        show(ReadInFull<CConfigurationList>(
                 std::vector<int>{0}, [&](int, CConfigurationList* l) { return ErpLoadConfigurations(c, l); },
                 [&](CConfigurationRecord* r) { return ErpGetConfiguration(c, r); }, &failed),
             ConfigurationSpec(), static_cast<CConfigurationSheet*>(nullptr));
        break;
    case Engineers: {
        std::vector<CEmployeeRecord> engineers;
        for (const CEmployeeRecord& e : m_engineers) {
            CEmployeeRecord full(e.Field(CEmployeeRecord::kCode));
            failed += ErpGetServiceEmployee(c, &full) != 1;
            engineers.push_back(full);
        }
        // The longest skills too, on the list page.
        std::sort(engineers.begin(), engineers.end(), [](const CEmployeeRecord& a, const CEmployeeRecord& b) {
            // Puts the longest skills in front, because show() takes records.front() as the base
            // and fields that the table does not replace come from there.
            return a.Field(CEmployeeRecord::kSkills).size() > b.Field(CEmployeeRecord::kSkills).size();
        });
        show(engineers, EngineerSpec(), static_cast<CEngineerSheet*>(nullptr));
        break;
    }
    }
}

// Creates the application object that the sheets need as widgets and runs the private slots. The
// include after it brings in the meta-object code of a class defined in a .cpp file.
QTEST_MAIN(TestDetailSheetsDemo)
#include "tst_detailsheets_demo.moc"
