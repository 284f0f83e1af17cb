// Reference data from the ERP against the scripted ERP: the argument list of
// every method, what each list becomes over the rounds, and what a failure
// leaves.
#include "erptest.h"

#include "erp/erpreference.h"

#include <QtTest>

using fixtures::ErpObject;

namespace {

// The order matters. pagedLists takes the distance from ServiceCenters as an index into its table
// of method ids, so the six entries from there on must stay together and in step with that table.
enum Op {
    CodeTable1,
    CodeTable2,
    CodeList,
    ServiceProcedures,
    ServiceCenters,
    ServiceAreas,
    Employees,
    ConfigurationCodes,
    Configurations,
    MaintenanceConfigurations,
};

// Puts "|" before a part only when something has been written already. An empty part in the middle
// or at the end keeps its separator, so "15", "" and "Released" give "15||Released", but an empty
// first part leaves no trace.
std::string Join(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "|") + p;
    return out;
}

// One overload per list type turns the entries into texts in list order, so that a test row can
// state content and order together as plain strings.
std::vector<std::string> Summary(const CCodeTable& l)
{
    std::vector<std::string> out;
    for (const CCodeTableEntry& e : l)
        out.push_back(Join({std::to_string(e.m_number), e.m_code, e.m_text}));
    return out;
}
std::vector<std::string> Summary(const CCodeList& l)
{
    std::vector<std::string> out;
    // The priority is shown although the answers carry none, which makes the value the load gives
    // it visible.
    for (const CCodeListEntry& e : l)
        out.push_back(Join({e.GetCode(), e.GetDescription(), std::to_string(e.GetPriority())}));
    return out;
}
std::vector<std::string> Summary(const CCodeDescList& l)
{
    std::vector<std::string> out;
    for (const CCodeDescPair& e : l)
        out.push_back(Join({e.GetCode(), e.GetDescription()}));
    return out;
}
std::vector<std::string> Summary(const CServiceCenterList& l)
{
    std::vector<std::string> out;
    for (const CServiceCenterRecord& e : l)
        out.push_back(Join({e.GetCode(), e.GetDescription()}));
    return out;
}
std::vector<std::string> Summary(const CServiceAreaList& l)
{
    std::vector<std::string> out;
    for (const CServiceAreaRecord& e : l)
        out.push_back(Join({e.GetCode(), e.GetDescription(), e.GetExtra()}));
    return out;
}
// Code and name; a record with any other field set shows it as "+".
std::vector<std::string> Summary(const CEmployeeList& l)
{
    std::vector<std::string> out;
    for (const CEmployeeRecord& e : l) {
        std::string s = Join({e.Field(CEmployeeRecord::kCode), e.Field(CEmployeeRecord::kName)});
        // Each further filled field adds one "+", so a load that stores more than code and name no
        // longer matches the expected text.
        for (int i = 0; i < CEmployeeRecord::kFieldCount; ++i)
            if (i != CEmployeeRecord::kCode && i != CEmployeeRecord::kName && !e.Field(i).empty())
                s += "+";
        out.push_back(s);
    }
    return out;
}
std::vector<std::string> Summary(const CConfigurationList& l)
{
    std::vector<std::string> out;
    for (const CConfigurationRecord& e : l)
        out.push_back(Join({e.Field(CConfigurationRecord::kCode), e.Field(CConfigurationRecord::kDescription)}));
    return out;
}

// Runs one operation on a list that already holds one entry "OLD" and
// answers the list's summary afterwards.
std::vector<std::string> RunOp(int op, const CSessionContext& context, int* result)
{
    // Each branch uses the list type of its load. The "OLD" entry tells a load that empties its
    // list from one that adds to it, and the summary is taken before the local list goes away.
    switch (op) {
    case CodeTable1:
    case CodeTable2: {
        CCodeTable table;
        table.AddHead(CCodeTableEntry(99, "OLD"));
        *result = op == CodeTable1 ? ErpLoadCodeTable1(context, &table) : ErpLoadCodeTable2(context, &table);
        return Summary(table);
    }
    case CodeList: {
        CCodeList list;
        list.Add(CCodeListEntry("OLD", "", 0));
        *result = ErpLoadCodeList(context, &list);
        return Summary(list);
    }
    case ServiceProcedures: {
        CCodeDescList list;
        list.Add(CCodeDescPair("OLD", ""));
        *result = ErpLoadServiceProcedures(context, &list);
        return Summary(list);
    }
    case ServiceCenters: {
        CServiceCenterList list;
        list.Add(CServiceCenterRecord("OLD", ""));
        *result = ErpLoadServiceCenters(context, &list);
        return Summary(list);
    }
    case ServiceAreas: {
        CServiceAreaList list;
        list.Add(CServiceAreaRecord("OLD", ""));
        *result = ErpLoadServiceAreas(context, &list);
        return Summary(list);
    }
    case Employees: {
        CEmployeeList list;
        list.Add(CEmployeeRecord("OLD"));
        *result = ErpLoadEmployees(context, &list);
        return Summary(list);
    }
    // Takes the three configuration loads, which share a list type. A value outside the enum would
    // also end up here and run the maintenance load.
    default: {
        CConfigurationList list;
        list.Add(CConfigurationRecord("OLD"));
        if (op == ConfigurationCodes)
            *result = ErpLoadConfigurationCodes(context, &list);
        else if (op == Configurations)
            *result = ErpLoadConfigurations(context, &list);
        else
            *result = ErpLoadMaintenanceConfigurations(context, &list);
        return Summary(list);
    }
    }
}

using Ids = std::vector<com::DISPID>;
using Texts = std::vector<std::string>;

}  // namespace

// The data slots name an operation, and RunOp carries it out against a scripted ERP that each test
// makes for itself. on() scripts one call and these are used up in order, while always() keeps
// answering the same method. The argument positions in the paged rows have to agree with the
// argument lists checked in argumentLists.
class TestErpReference : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void argumentLists_data();
    void argumentLists();
    void singleRoundLists_data();
    void singleRoundLists();
    void pagedLists_data();
    void pagedLists();
    void pagedListFailureKeepsEarlierRounds();
    void getConfiguration();
};

void TestErpReference::cleanup()
{
    QCOMPARE(dorvane::WaitCursorDepth(), 0);
}

void TestErpReference::argumentLists_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<Ids>("dispids");
    QTest::addColumn<std::string>("args");

    // The common beginning for the loads that come in rounds: the first-round flag, an empty
    // restart key and two holders. The selection's limits follow, and the holder for the answer
    // comes last.
    const std::string paged = "I4(1), BSTR(\"\"), TextHolder#1, NumberHolder#1, ";
    QTest::newRow("code table 1") << int(CodeTable1) << Ids{120, 78} << std::string("TextHolder#1");
    QTest::newRow("code table 2, no company call") << int(CodeTable2) << Ids{84} << std::string("TextHolder#1");
    QTest::newRow("code list") << int(CodeList) << Ids{120, 86} << std::string("TextHolder#1");
    QTest::newRow("service procedures") << int(ServiceProcedures) << Ids{120, 100} << std::string("TextHolder#1");
    // Takes no selection limits, and its number holder stands last instead of fourth. That is why
    // its row in pagedLists_data gives other positions than the rest.
    QTest::newRow("service centres") << int(ServiceCenters) << Ids{120, 94}
                                     << std::string("I4(1), BSTR(\"\"), TextHolder#1, TextHolder#2, NumberHolder#1");
    QTest::newRow("service areas") << int(ServiceAreas) << Ids{120, 92} << paged + "BSTR(\"C10\"), TextHolder#2";
    QTest::newRow("employees") << int(Employees) << Ids{120, 98}
                               << paged + "BSTR(\"C10\"), BSTR(\"A20\"), BSTR(\"E100\"), BSTR(\"E200\"), TextHolder#2";
    QTest::newRow("configuration codes")
        << int(ConfigurationCodes) << Ids{120, 50}
        << paged + "BSTR(\"C10\"), BSTR(\"A20\"), BSTR(\"CF1\"), BSTR(\"CF9\"), TextHolder#2";
    QTest::newRow("configurations") << int(Configurations) << Ids{120, 52}
                                    << paged +
                                           "BSTR(\"C10\"), BSTR(\"A20\"), BSTR(\"CF1\"), BSTR(\"CF9\"), TextHolder#2";
    // Takes the service centre and the configuration range but no service area, so its answer
    // holder is argument 8 and not 9.
    QTest::newRow("maintenance configurations") << int(MaintenanceConfigurations) << Ids{120, 54}
                                                << paged + "BSTR(\"C10\"), BSTR(\"CF1\"), BSTR(\"CF9\"), TextHolder#2";
}

void TestErpReference::argumentLists()
{
    QFETCH(int, op);
    QFETCH(Ids, dispids);
    QFETCH(std::string, args);

    erptest::ConnectedErp erp;
    // The probe notes the wait cursor depth while a call is being handled. After the load it would
    // be too late to see it.
    erp.setProbe(dorvane::WaitCursorDepth);
    // Starts at -1, which is neither success nor failure, so a result that was never written
    // cannot pass.
    int result = -1;
    RunOp(op, erptest::SelectionContext(31), &result);

    QCOMPARE(result, 1);
    // Compares the whole sequence of calls, so an extra round or a missing company call fails
    // here.
    QCOMPARE(erp.dispids(), dispids);
    // Two ids mean that the company is set first, with the number given to SelectionContext. Code
    // table 2 has one id and skips this check.
    if (dispids.size() == 2)
        QCOMPARE(erp.calls().front().argList(), std::string("I4(31)"));
    QCOMPARE(erp.callsTo(dispids.back()).at(0).argList(), args);
    QCOMPARE(erp.callsTo(dispids.back()).at(0).probe, 1);  // under the wait cursor
    // The holders made for the call must be gone once the load has returned.
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
    QCOMPARE(erp.alive(ErpObject::NumberHolder), 0);
}

void TestErpReference::singleRoundLists_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<std::string>("answer");
    QTest::addColumn<Texts>("expected");

    // The tables are not emptied and take each entry at the head; the lists
    // are emptied and keep the answer order.
    QTest::newRow("code table 1") << int(CodeTable1)
                                  << std::string("5\x02"
                                                 "Free\x01"
                                                 "15\x02Released")
                                  << Texts{"15||Released", "5||Free", "99||OLD"};
    // The closing 0x01 must not produce an empty entry.
    QTest::newRow("code table 2") << int(CodeTable2) << std::string("10\x02Released\x01")
                                  << Texts{"10||Released", "99||OLD"};
    // The answer holds only codes and descriptions. The 2 at the end of each expected text is the
    // priority the load itself gives.
    QTest::newRow("code list") << int(CodeList)
                               << std::string("4\x02Within 4 hours\x01"
                                              "24\x02Within a day")
                               << Texts{"4|Within 4 hours|2", "24|Within a day|2"};
    QTest::newRow("service procedures") << int(ServiceProcedures)
                                        << std::string("110\x02Preventive maintenance\x01"
                                                       "120\x02Inspection")
                                        << Texts{"110|Preventive maintenance", "120|Inspection"};
    // An empty answer is a success with no entries. The old entry is still removed.
    QTest::newRow("empty answer") << int(ServiceProcedures) << std::string() << Texts{};
}

void TestErpReference::singleRoundLists()
{
    QFETCH(int, op);
    QFETCH(std::string, answer);
    QFETCH(Texts, expected);

    erptest::ConnectedErp erp;
    // All four methods get the same answer, so the test body need not know which one the operation
    // calls.
    erp.always(78).text(1, answer);
    erp.always(84).text(1, answer);
    erp.always(86).text(1, answer);
    erp.always(100).text(1, answer);
    int result = -1;
    QCOMPARE(RunOp(op, erptest::Context(), &result), expected);
    QCOMPARE(result, 1);
}

void TestErpReference::pagedLists_data()
{
    // answerAt and moreAt are argument positions counted from 1. key2 is taken from the last
    // record of the first round, the point from which the second round goes on.
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("answerAt");
    QTest::addColumn<int>("moreAt");
    QTest::addColumn<std::string>("round1");
    QTest::addColumn<std::string>("round2");
    QTest::addColumn<Texts>("expected");
    QTest::addColumn<std::string>("key2");  // the restart key of the second round

    // Each record goes in at the head, across rounds as well: A1, B2 and then C3 end up as C3, B2,
    // A1.
    QTest::newRow("centres, at the head")
        << int(ServiceCenters) << 4 << 5
        << std::string("A1\x02North\x01"
                       "B2\x02South")
        << std::string("C3\x02West") << Texts{"C3|West", "B2|South", "A1|North"} << std::string("B2");
    QTest::newRow("areas, at the head") << int(ServiceAreas) << 6 << 4
                                        << std::string("N1\x02Harbour\x02H\x01N2\x02Old Town\x02O")
                                        << std::string("N3\x02"
                                                       "Airport\x02"
                                                       "A")
                                        << Texts{"N3|Airport|A", "N2|Old Town|O", "N1|Harbour|H"} << std::string("N2");
    // The third text "X" must be ignored. If it were stored, the summary would read "E100|Jana
    // Novak+".
    QTest::newRow("employees, code and name only")
        << int(Employees) << 9 << 4
        << std::string("E100\x02Jana Novak\x02X\x01"
                       "E110\x02Luis Ortega")
        << std::string("E120\x02Mia Berg") << Texts{"E100|Jana Novak", "E110|Luis Ortega", "E120|Mia Berg"}
        << std::string("E110");
    // The record is not split into fields here. "CF2", the 0x02 and "odd" together become the
    // code, and the restart key must carry the same whole text.
    QTest::newRow("configuration codes, whole record")
        << int(ConfigurationCodes) << 9 << 4
        << std::string("CF1\x01"
                       "CF2\x02odd")
        << std::string("CF3") << Texts{"CF1|", "CF2\x02odd|", "CF3|"} << std::string("CF2\x02odd");
    QTest::newRow("configurations") << int(Configurations) << 9 << 4
                                    << std::string("CF1\x02"
                                                   "Chiller hall\x01"
                                                   "CF2\x02"
                                                   "Boiler house")
                                    << std::string("CF3\x02Goods lift")
                                    << Texts{"CF1|Chiller hall", "CF2|Boiler house", "CF3|Goods lift"}
                                    << std::string("CF2");
    // The first round promises more and the second brings nothing. The load must end there,
    // succeed and keep the one record.
    QTest::newRow("maintenance configurations")
        << int(MaintenanceConfigurations) << 8 << 4 << std::string("CF4\x02Sprinkler system") << std::string("")
        << Texts{"CF4|Sprinkler system"} << std::string("CF4");
}

void TestErpReference::pagedLists()
{
    QFETCH(int, op);
    QFETCH(int, answerAt);
    QFETCH(int, moreAt);
    QFETCH(std::string, round1);
    QFETCH(std::string, round2);
    QFETCH(Texts, expected);
    QFETCH(std::string, key2);

    erptest::ConnectedErp erp;
    // ServiceCenters gives index 0 and method 94, MaintenanceConfigurations index 5 and method 54.
    // An operation outside these six makes at() throw.
    const com::DISPID method = std::vector<com::DISPID>{94, 92, 98, 50, 52, 54}.at(std::size_t(op - ServiceCenters));
    // The number 1 asks the load to come back for another round, and the 0 in the second answer
    // ends it.
    erp.on(method).text(answerAt, round1).number(moreAt, 1);
    erp.on(method).text(answerAt, round2).number(moreAt, 0);
    int result = -1;
    QCOMPARE(RunOp(op, erptest::SelectionContext(), &result), expected);
    QCOMPARE(result, 1);

    const auto rounds = erp.callsTo(method);
    QCOMPARE(rounds.size(), std::size_t(2));
    QCOMPARE(rounds[0].i4(1), 1);
    QCOMPARE(rounds[0].bstr(2), std::string());
    // The flag is 1 on the first round only. From then on the restart key tells the ERP where to
    // continue.
    QCOMPARE(rounds[1].i4(1), 0);
    QCOMPARE(rounds[1].bstr(2), key2);
    // Both scripted answers must have been used.
    QCOMPARE(erp.pending(), 0);
}

void TestErpReference::pagedListFailureKeepsEarlierRounds()
{
    erptest::ConnectedErp erp;
    erp.on(94)
        .text(4, "A1\x02North\x01"
                 "B2\x02South")
        .number(5, 1);
    // The first round succeeded and announced more, so this failure hits a load that has already
    // filled part of its list.
    erp.on(94).fail(com::E_FAIL);
    int result = -1;
    // The old entry is gone and the first round stays, although the load as a whole answers 0. The
    // parentheses keep the macro from splitting the braced list at its comma.
    QCOMPARE(RunOp(ServiceCenters, erptest::Context(), &result), (Texts{"B2|South", "A1|North"}));
    QCOMPARE(result, 0);
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
    QCOMPARE(erp.alive(ErpObject::NumberHolder), 0);
}

void TestErpReference::getConfiguration()
{
    erptest::ConnectedErp erp;
    std::string answer;
    // Builds t0 to t39 with 0x02 after even and 0x01 after odd numbers, so the answer contains
    // both separators in turn.
    for (int i = 0; i < 40; ++i)
        answer += "t" + std::to_string(i) + (i % 2 ? "\x01" : "\x02");
    // The three scripts serve the three reads below in this order: a full answer, an empty one and
    // a failure.
    erp.on(48).text(2, answer);
    erp.on(48).text(2, "");
    erp.on(48).fail(com::E_FAIL);

    CConfigurationRecord record("CF7 ");
    QCOMPARE(ErpGetConfiguration(erptest::Context(), &record), 1);
    // The trailing blank of the code must reach the ERP untrimmed.
    QCOMPARE(erp.callsTo(48).at(0).argList(), std::string("BSTR(\"CF7 \"), TextHolder#1"));
    QCOMPARE(record.Field(CConfigurationRecord::kCode), std::string("t0"));
    // A field's index is not its place in the answer: t36 lands in field 35 and t38 in field 39.
    // Copying the texts across by index would fail here.
    QCOMPARE(record.Field(35), std::string("t36"));
    QCOMPARE(record.Field(39), std::string("t38"));

    // An empty answer and a failed call leave the record as it was.
    const CConfigurationRecord before = record;
    // An empty answer counts as success and a failed call as 0. The record is compared once after
    // both, so neither may have touched a field.
    QCOMPARE(ErpGetConfiguration(erptest::Context(), &record), 1);
    QCOMPARE(ErpGetConfiguration(erptest::Context(), &record), 0);
    QVERIFY(record.Fields() == before.Fields());
}

QTEST_GUILESS_MAIN(TestErpReference)
#include "tst_erpreference.moc"
