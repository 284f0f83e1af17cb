// One rule for every list load that empties its list: whatever fails (any
// call, any holder), the list holds exactly the items added before the
// failure, and never what it held before the load.
#include "erp/erpboardqueries.h"
#include "erp/erpreference.h"
#include "erp/erprelease.h"
#include "erptest.h"

#include <QtTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using fixtures::ErpObject;
using fixtures::ScriptedErp;

namespace {

constexpr com::DISPID kSetCompany = 120;

template <class Record> std::string KeyOf(const Record& r)
{
    if constexpr (requires { r.Field(0); })
        return r.Field(0);
    else
        return r.GetCode();
}

template <class List> std::string Describe(const List& list)
{
    std::string text;
    for (const auto& r : list)
        text += KeyOf(r) + ";";
    return text;
}

// A list load as a row of the table: how the ERP answers it, and the load
// run on a list that holds one stale item. The probe records the list as
// each call comes in.
struct ListLoad {
    std::function<void(ScriptedErp&)> script;
    std::function<int(ScriptedErp&, std::vector<std::string>& states, std::string& final)> run;
};

template <class List> ListLoad Load(std::function<void(ScriptedErp&)> script, int (*load)(CSessionContext, List*))
{
    return {std::move(script), [load](ScriptedErp& erp, std::vector<std::string>& states, std::string& final) {
                List list;
                typename List::value_type stale;
                if constexpr (requires { stale.SetField(0, std::string()); })
                    stale.SetField(0, "STALE");
                else
                    stale.SetCode("STALE");
                list.AddTail(stale);
                erp.setProbe([&] {
                    states.push_back(Describe(list));
                    return 0;
                });
                const int result = load(erptest::Context(), &list);
                erp.setProbe(nullptr);
                final = Describe(list);
                return result;
            }};
}

// Two rounds of records (answer holder at `answer`, more holder at `more`),
// or one when the method reports no more.
void TwoRounds(ScriptedErp& erp, com::DISPID method, int answer, int more, const std::string& first,
               const std::string& second)
{
    if (more == 0) {
        erp.on(method).text(answer, first + "\x01" + second);
        return;
    }
    erp.on(method).text(answer, first).number(more, 1);
    erp.on(method).text(answer, second).number(more, 0);
}

std::function<void(ScriptedErp&)> Paged(com::DISPID method, int answer, int more, com::DISPID detail = 0,
                                        int detailAnswer = 0)
{
    return [=](ScriptedErp& erp) {
        TwoRounds(erp, method, answer, more,
                  "K1\x02"
                  "10\x02x\x01K2\x02"
                  "20\x02y",
                  "K3\x02"
                  "30\x02z");
        if (detail != 0)
            erp.always(detail).text(detailAnswer, "D\x02"
                                                  "d");
    };
}

// Adapters where a load takes more than the context and the list.
int OrdersOfEmployee(CSessionContext c, COrderList* l)
{
    return ErpLoadOrdersOfEmployee(c, CEmployeeRecord(), l);
}
int OrdersOfConfiguration(CSessionContext c, COrderList* l)
{
    return ErpLoadOrdersOfConfiguration(c, CConfigurationRecord(), l);
}
int ActivitiesOfEmployee(CSessionContext c, CActivityList* l)
{
    return ErpLoadActivitiesOfEmployee(c, CEmployeeRecord(), l);
}
int PlannedActivities(CSessionContext c, CPlannedActivityList* l)
{
    return ErpLoadPlannedActivitiesOfConfiguration(c, CConfigurationRecord(), l);
}
int ReleaseOrders(CSessionContext c, COrderList* l)
{
    int count = 0;
    return ErpLoadReleaseOrders(c, &count, l);
}
int ReleaseActivities(CSessionContext c, CActivityList* l)
{
    int count = 0;
    return ErpLoadReleaseActivities(c, &count, l);
}

}  // namespace

Q_DECLARE_METATYPE(ListLoad)

class TestErpListLoads : public QObject {
    Q_OBJECT

private slots:
    void init() { com::CoInitialize(nullptr); }
    void cleanup() { com::CoUninitialize(); }
    void eachFailureLeavesWhatWasAdded_data();
    void eachFailureLeavesWhatWasAdded();
};

void TestErpListLoads::eachFailureLeavesWhatWasAdded_data()
{
    QTest::addColumn<ListLoad>("load");
    QTest::newRow("service centres") << Load(Paged(94, 4, 5), &ErpLoadServiceCenters);
    QTest::newRow("service areas") << Load(Paged(92, 6, 4), &ErpLoadServiceAreas);
    QTest::newRow("engineers") << Load(Paged(98, 9, 4), &ErpLoadEmployees);
    QTest::newRow("configuration codes") << Load(Paged(50, 9, 4), &ErpLoadConfigurationCodes);
    QTest::newRow("configurations") << Load(Paged(52, 9, 4), &ErpLoadConfigurations);
    QTest::newRow("maintenance configurations") << Load(Paged(54, 8, 4), &ErpLoadMaintenanceConfigurations);
    QTest::newRow("code list") << Load(Paged(86, 1, 0), &ErpLoadCodeList);
    QTest::newRow("service procedures") << Load(Paged(100, 1, 0), &ErpLoadServiceProcedures);
    QTest::newRow("orders of an engineer") << Load(Paged(76, 18, 0, 90, 2), &OrdersOfEmployee);
    QTest::newRow("orders of a configuration") << Load(Paged(74, 18, 4, 90, 2), &OrdersOfConfiguration);
    QTest::newRow("activities of an engineer") << Load(Paged(42, 19, 6, 88, 3), &ActivitiesOfEmployee);
    QTest::newRow("planned activities") << Load(Paged(80, 14, 8, 82, 4), &PlannedActivities);
    QTest::newRow("release orders") << Load(Paged(108, 8, 4, 72, 2), &ReleaseOrders);
    QTest::newRow("release activities") << Load(Paged(106, 10, 6, 44, 3), &ReleaseActivities);
}

void TestErpListLoads::eachFailureLeavesWhatWasAdded()
{
    QFETCH(ListLoad, load);

    // Untouched, the load lists three items.
    std::vector<std::string> states;
    std::string complete;
    std::vector<ScriptedErp::Call> calls;
    std::vector<std::pair<ErpObject, int>> creations;
    {
        erptest::ConnectedErp erp;
        load.script(erp);
        QCOMPARE(load.run(erp, states, complete), 1);
        QCOMPARE(int(std::count(complete.begin(), complete.end(), ';')), 3);
        calls = erp.calls();
        for (ErpObject kind : {ErpObject::TextHolder, ErpObject::NumberHolder, ErpObject::AuxHolder}) {
            for (int n = 1; n <= erp.created(kind); ++n)
                creations.emplace_back(kind, n);
        }
    }
    QCOMPARE(states.size(), calls.size());
    QVERIFY(states.front().empty());

    // Each call fails in turn: what the list held when it came in stays. A
    // failed company call changes nothing.
    for (std::size_t n = 1; n <= calls.size(); ++n) {
        erptest::ConnectedErp erp;
        load.script(erp);
        erp.failCall(static_cast<int>(n));
        std::vector<std::string> unused;
        std::string final;
        const bool company = calls[n - 1].object == ErpObject::Framework && calls[n - 1].dispid == kSetCompany;
        const int result = load.run(erp, unused, final);
        const QByteArray where =
            "call " + QByteArray::number(qulonglong(n)) + " (DISPID " + QByteArray::number(calls[n - 1].dispid) + ")";
        QVERIFY2(result == (company ? 1 : 0), where.constData());
        QVERIFY2(final == (company ? complete : states[n - 1]), (where + ": " + final.c_str()).constData());
    }

    // Each holder fails to be made in turn: the list is one of those the
    // load went through, and never the stale one.
    for (const auto& [kind, nth] : creations) {
        erptest::ConnectedErp erp;
        load.script(erp);
        erp.failCreation(kind, nth);
        std::vector<std::string> unused;
        std::string final;
        QCOMPARE(load.run(erp, unused, final), 0);
        QVERIFY2(std::find(states.begin(), states.end(), final) != states.end(), final.c_str());
    }
}

QTEST_GUILESS_MAIN(TestErpListLoads)
#include "tst_erplistloads.moc"
