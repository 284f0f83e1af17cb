// The board's queries against the scripted ERP: the argument list of every
// list method, the rounds and restart keys, one detail read per item, and
// the single reads with what a failure or an empty answer leaves.
#include "erptest.h"
#include "tests/fixtures/records.h"

#include "erp/erpboardqueries.h"

#include <QtTest>

using fixtures::ErpObject;

namespace {

using Ids = std::vector<com::DISPID>;
using Texts = std::vector<std::string>;

using fixtures::Column;
using fixtures::Tokens;

// Number of fields set besides the ones named.
template <class Record> int OtherFieldsSet(const Record& r, std::initializer_list<int> except)
{
    // A result of 0 means that each field outside the exception list is empty. An excepted index
    // is skipped without a look at its value, so that value has to be compared separately.
    int n = 0;
    for (int i = 0; i < Record::kFieldCount; ++i)
        if (std::find(except.begin(), except.end(), i) == except.end() && !r.Field(i).empty())
            ++n;
    return n;
}

// The first n arguments of a call, as argList shows them.
std::string FirstArgs(const fixtures::ScriptedErp::Call& call, std::size_t n)
{
    // A call with fewer than n arguments gives a shorter text instead of reading past the end, so
    // a missing argument shows up in a test as a plain difference.
    std::string out;
    for (std::size_t i = 0; i < n && i < call.args.size(); ++i)
        out += (i ? ", " : "") + call.args[i];
    return out;
}

// The values travel through the data table as int. PlannedActivitiesOfConfiguration has no case of
// its own in RunList and takes the default branch, so a value added here without a case would run
// the planned activities unnoticed.
enum ListOp { OrdersOfEmployee, OrdersOfConfiguration, ActivitiesOfEmployee, PlannedActivitiesOfConfiguration };

// Runs one list method on a list that lives just for its case, so only the result and the calls
// recorded by the scripted ERP remain to be checked. The engineer's number carries a trailing
// blank, which the expected arguments repeat as BSTR("E100 "): this value goes out untrimmed,
// unlike the order numbers taken from an answer.
int RunList(int op, const CSessionContext& context)
{
    CEmployeeRecord engineer("E100 ");
    CConfigurationRecord configuration("CF7");
    switch (op) {
    case OrdersOfEmployee: {
        COrderList list;
        return ErpLoadOrdersOfEmployee(context, engineer, &list);
    }
    case OrdersOfConfiguration: {
        COrderList list;
        return ErpLoadOrdersOfConfiguration(context, configuration, &list);
    }
    case ActivitiesOfEmployee: {
        CActivityList list;
        return ErpLoadActivitiesOfEmployee(context, engineer, &list);
    }
    default: {
        CPlannedActivityList list;
        return ErpLoadPlannedActivitiesOfConfiguration(context, configuration, &list);
    }
    }
}

}  // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name plus _data, so both must be renamed together. cleanup is no test of its own but runs after
// each row.
class TestErpBoardQueries : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void listArguments_data();
    void listArguments();
    void ordersOfEmployeeReadOneLinePerOrder();
    void ordersOfConfigurationPage();
    void activitiesOfEmployeePageByOrderAndLine();
    void plannedActivitiesTakeAFullReadEach();
    void plannedActivityReadFailureStopsTheList();
    void listFailureKeepsEarlierItems();
    void singleReads_data();
    void singleReads();
    void singleReadLeavesRecord_data();
    void singleReadLeavesRecord();
};

// A depth other than 0 means that some path through a query left a wait cursor set; the check
// covers the failure tests as well as the good ones.
void TestErpBoardQueries::cleanup()
{
    QCOMPARE(dorvane::WaitCursorDepth(), 0);
}

// Holders are shown by kind and running number: TextHolder#1 is the first text holder created in
// the row, NumberHolder#1 the first number holder. The expected texts therefore fix the order of
// creation as well as the argument places.
void TestErpBoardQueries::listArguments_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("blocked");
    QTest::addColumn<com::DISPID>("method");
    QTest::addColumn<std::string>("args");

    // Order statuses 5, 10, 15, 20, 23, 25, 35 of the selection: 1, 0, 1, 0, 1, 0, 1.
    const std::string statuses = "I4(1), I4(0), I4(1), I4(0), I4(1), I4(0), I4(1)";
    // This method takes no number holder. Its answer holder is the last argument, the 18th. With
    // blocked at 1, the argument after the seven status flags is I4(1); compare the I4(2) in the
    // next row.
    QTest::newRow("orders of an engineer")
        << int(OrdersOfEmployee) << 1 << 76
        << "I4(1), BSTR(\"\"), TextHolder#1, I4(1), BSTR(\"E100 \"), BSTR(\"CF1\"), BSTR(\"CF9\"), I4(1700000000), "
           "I4(1710000000), " +
               statuses + ", I4(1), TextHolder#2";
    // Here blocked is 0, and the argument after the seven status flags is I4(2), not I4(0). The
    // number holder at place 4 is the one through which the paging test reports more.
    QTest::newRow("orders of a configuration, blocked not wanted")
        << int(OrdersOfConfiguration) << 0 << 74
        << "I4(1), BSTR(\"\"), TextHolder#1, NumberHolder#1, BSTR(\"CF7\"), BSTR(\"C10\"), BSTR(\"A20\"), " + statuses +
               ", I4(2), I4(1700000000), I4(1710000000), TextHolder#2";
    // The key has two parts, an order number and a line, so the first round sends an empty text
    // and I4(0). Of the two number holders, the second, at place 6, reports more in the paging
    // test.
    QTest::newRow("activities of an engineer")
        << int(ActivitiesOfEmployee) << 1 << 42
        << "I4(1), BSTR(\"\"), I4(0), TextHolder#1, NumberHolder#1, NumberHolder#2, BSTR(\"E100 \"), BSTR(\"CF1\"), "
           "BSTR(\"CF9\"), I4(1700000000), I4(1710000000), " +
               statuses + ", TextHolder#2";
    // The key has three parts, sent at first as two empty texts and I4(0). The seven status flags
    // of the other rows are absent here, and the answer holder is at place 14.
    QTest::newRow("planned activities of a configuration")
        << int(PlannedActivitiesOfConfiguration) << 1 << 80
        << std::string("I4(1), BSTR(\"\"), BSTR(\"\"), I4(0), TextHolder#1, TextHolder#2, NumberHolder#1, "
                       "NumberHolder#2, BSTR(\"CF7\"), BSTR(\"C10\"), I4(1), I4(0), I4(1), TextHolder#3");
}

void TestErpBoardQueries::listArguments()
{
    QFETCH(int, op);
    QFETCH(int, blocked);
    QFETCH(com::DISPID, method);
    QFETCH(std::string, args);

    erptest::ConnectedErp erp;
    // 44 must turn up as the only argument of call 120, which comes before the list method.
    CSessionContext context = erptest::SelectionContext(44);
    context.m_selection.SetBlocked(blocked);
    // Nothing is scripted for the list method, so its answer stays empty. That counts as success
    // with no items: the result is 1 and no detail read follows.
    QCOMPARE(RunList(op, context), 1);

    QCOMPARE(erp.dispids(), (Ids{120, method}));  // an empty answer ends the list
    QCOMPARE(erp.calls().front().argList(), std::string("I4(44)"));
    QCOMPARE(erp.callsTo(method).at(0).argList(), args);
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
    QCOMPARE(erp.alive(ErpObject::NumberHolder), 0);
}

void TestErpBoardQueries::ordersOfEmployeeReadOneLinePerOrder()
{
    erptest::ConnectedErp erp;
    // The two blanks after ORD-1001 are trimmed before the number is used, both for the detail
    // call and in the stored record. 0x01 parts the records. Places count from 1 here, so 18 is
    // the answer holder.
    erp.on(76).text(18, "ORD-1001  \x01ORD-1002");
    const std::string tag = Tokens("s", 18, '\x01');
    erp.on(90).text(2, tag);
    erp.on(90).text(2, "");  // no board line for the second order

    COrderList list;
    // The blank record shows that the load empties the list first: afterwards it holds just the
    // two orders of the answer.
    list.Add(COrderRecord());
    QCOMPARE(ErpLoadOrdersOfEmployee(erptest::Context(), CEmployeeRecord("E100"), &list), 1);

    // Method 76 gets no holder to report more through, so one round ends the list.
    QCOMPARE(erp.dispids(), (Ids{120, 76, 90, 90}));
    // Text holders 1 and 2 belong to the list call, and each detail read creates one more, hence 3
    // and then 4.
    QCOMPARE(erp.callsTo(90).at(0).argList(), std::string("BSTR(\"ORD-1001\"), TextHolder#3"));
    QCOMPARE(erp.callsTo(90).at(1).argList(), std::string("BSTR(\"ORD-1002\"), TextHolder#4"));
    QCOMPARE(Column(list, COrderRecord::kOrderNumber), (Texts{"ORD-1001", "ORD-1002"}));
    COrderRecord first, second;
    QVERIFY(list.GetAt(0, first) && list.GetAt(1, second));
    std::string back;
    first.GetTag(back);
    QCOMPARE(back, tag);
    // The second order starts afresh: nothing of the first one's line.
    QCOMPARE(OtherFieldsSet(second, {COrderRecord::kOrderNumber}), 0);
}

void TestErpBoardQueries::ordersOfConfigurationPage()
{
    erptest::ConnectedErp erp;
    // The number at place 4 decides on another round: 1 leads to a second one, 0 ends the list.
    erp.on(74).text(18, "ORD-1 \x01ORD-2  ").number(4, 1);
    erp.on(74).text(18, "ORD-3").number(4, 0);
    erp.always(90).text(2, Tokens("s", 18, '\x02'));

    COrderList list;
    QCOMPARE(ErpLoadOrdersOfConfiguration(erptest::Context(), CConfigurationRecord("CF7"), &list), 1);

    // The detail reads of a round come before the next round starts: two after the first, one
    // after the second.
    QCOMPARE(erp.dispids(), (Ids{120, 74, 90, 90, 74, 90}));
    const auto rounds = erp.callsTo(74);
    // The flag is 1 with an empty key in the first round, and 0 when the key says where to go on.
    QCOMPARE(rounds[1].i4(1), 0);
    QCOMPARE(rounds[1].bstr(2), std::string("ORD-2"));  // trimmed, as the detail read got it
    QCOMPARE(Column(list, COrderRecord::kOrderNumber), (Texts{"ORD-1", "ORD-2", "ORD-3"}));
    QCOMPARE(Column(list, COrderRecord::kEngineerName), (Texts{"s17", "s17", "s17"}));
}

void TestErpBoardQueries::activitiesOfEmployeePageByOrderAndLine()
{
    erptest::ConnectedErp erp;
    // The literals are cut after \x02 because a hex escape takes in every hex digit that follows:
    // \x0210 would be one oversized escape, not a separator and the text 10. Keep a cut wherever a
    // digit or a letter from A to F comes next.
    erp.on(42)
        .text(19, "ORD-1\x02"
                  "10\x01"
                  "ORD-2\x02x")
        .number(6, 1);
    erp.on(42)
        .text(19, "ORD-3\x02"
                  "30")
        .number(6, 0);
    erp.on(88).text(3, Tokens("a", 16, '\x01'));
    // An empty answer to a detail read is no failure. ORD-2 stays in the list with the order and
    // line from the list's answer, while its status and description are empty and do not repeat
    // those of the activity before it.
    erp.on(88).text(3, "");
    erp.on(88).text(3, Tokens("c", 16, '\x01'));

    CActivityList list;
    QCOMPARE(ErpLoadActivitiesOfEmployee(erptest::Context(), CEmployeeRecord("E100"), &list), 1);

    QCOMPARE(erp.dispids(), (Ids{120, 42, 88, 88, 42, 88}));
    // The detail read passes the line as the text it came as, BSTR("10"), while the restart key
    // carries it as a number.
    QCOMPARE(erp.callsTo(88).at(0).argList(), std::string("BSTR(\"ORD-1\"), BSTR(\"10\"), TextHolder#3"));
    // The restart key: the order number and the line as a number (0 for a line that is none).
    QCOMPARE(FirstArgs(erp.callsTo(42).at(1), 3), std::string("I4(0), BSTR(\"ORD-2\"), I4(0)"));
    QCOMPARE(Column(list, CActivityRecord::kOrderNumber), (Texts{"ORD-1", "ORD-2", "ORD-3"}));
    QCOMPARE(Column(list, CActivityRecord::kActivityLine), (Texts{"10", "x", "30"}));
    QCOMPARE(Column(list, CActivityRecord::kStatus), (Texts{"a0", "", "c0"}));
    QCOMPARE(Column(list, CActivityRecord::kEngineerDescription), (Texts{"a15", "", "c15"}));
}

void TestErpBoardQueries::plannedActivitiesTakeAFullReadEach()
{
    erptest::ConnectedErp erp;
    // Key records: configuration, activity, number, service type, then the rest of the tag.
    erp.on(80)
        .text(14, "CF7\x02MAINT-A\x02"
                  "10\x02"
                  "110\x02\x02\x02\x02\x02\x02\x02"
                  "110\x02\x01"
                  "CF7\x02MAINT-B\x02"
                  "20\x02"
                  "120")
        .number(8, 1);
    // A key record may stop after the number: this one has three fields, and its read still gets
    // the whole key CF7, MAINT-C, 5.
    erp.on(80)
        .text(14, "CF7\x02MAINT-C\x02"
                  "5")
        .number(8, 0);
    erp.on(82).text(4, Tokens("a", 36, '\x02'));
    erp.on(82).text(4, Tokens("b", 36, '\x02'));
    erp.on(82).text(4, Tokens("c", 36, '\x01'));

    CPlannedActivityList list;
    QCOMPARE(ErpLoadPlannedActivitiesOfConfiguration(erptest::Context(), CConfigurationRecord("CF7"), &list), 1);

    // Each item is a full read of its own, company call included.
    QCOMPARE(erp.dispids(), (Ids{120, 80, 120, 82, 120, 82, 80, 120, 82}));
    // The restart key must come from the last key record of the answer, not from the item as
    // stored. The full read of MAINT-B has by now turned its configuration into b0, yet round two
    // goes on from CF7, MAINT-B, 20. A key built from the changed record would send b0.
    const auto round2 = erp.callsTo(80).at(1);
    QCOMPARE(FirstArgs(round2, 4), std::string("I4(0), BSTR(\"CF7\"), BSTR(\"MAINT-B\"), I4(20)"));
    // The read hands over the item's key through three text holders.
    Texts handed;
    // Method 1 of a text holder takes the text handed in. Nine entries mean three holders set for
    // each of three items, with the number going in as text, "10" and not I4(10).
    for (const auto& call : erp.callsTo(1, ErpObject::TextHolder))
        handed.push_back(call.bstr(1));
    QCOMPARE(handed, (Texts{"CF7", "MAINT-A", "10", "CF7", "MAINT-B", "20", "CF7", "MAINT-C", "5"}));
    // The first three text holders are those of the list call. The read adds four: three for the
    // key and one, at place 4, for the answer.
    QCOMPARE(erp.callsTo(82).at(0).argList(), std::string("TextHolder#4, TextHolder#5, TextHolder#6, TextHolder#7"));
    QCOMPARE(Column(list, CPlannedActivityRecord::kConfiguration), (Texts{"a0", "b0", "c0"}));
    QCOMPARE(Column(list, CPlannedActivityRecord::kLatestFinish), (Texts{"a15", "b15", "c15"}));
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
}

// The second of three reads fails. The item before it stays, the failing one is not added, the
// third is not tried, and no second round follows although the answer reports more.
void TestErpBoardQueries::plannedActivityReadFailureStopsTheList()
{
    erptest::ConnectedErp erp;
    erp.on(80)
        .text(14, "CF7\x02MAINT-A\x02"
                  "10\x01"
                  "CF7\x02MAINT-B\x02"
                  "20\x01"
                  "CF7\x02MAINT-C\x02"
                  "30")
        .number(8, 1);
    erp.on(82).text(4, Tokens("a", 36, '\x02'));
    erp.on(82).fail(com::E_FAIL);

    CPlannedActivityList list;
    QCOMPARE(ErpLoadPlannedActivitiesOfConfiguration(erptest::Context(), CConfigurationRecord("CF7"), &list), 0);
    QCOMPARE(erp.dispids(), (Ids{120, 80, 120, 82, 120, 82}));
    QCOMPARE(Column(list, CPlannedActivityRecord::kConfiguration), (Texts{"a0"}));
    QCOMPARE(dorvane::WaitCursorDepth(), 0);
}

// An order goes into the list only after its detail read has succeeded, so ORD-2 leaves no
// half-filled record behind. The result 0 therefore does not mean an empty list: ORD-1 is still
// there.
void TestErpBoardQueries::listFailureKeepsEarlierItems()
{
    erptest::ConnectedErp erp;
    erp.on(74).text(18, "ORD-1\x01ORD-2").number(4, 1);
    erp.on(90).text(2, Tokens("s", 18, '\x01'));
    erp.on(90).fail(com::E_FAIL);

    COrderList list;
    QCOMPARE(ErpLoadOrdersOfConfiguration(erptest::Context(), CConfigurationRecord("CF7"), &list), 0);
    QCOMPARE(Column(list, COrderRecord::kOrderNumber), (Texts{"ORD-1"}));
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
    QCOMPARE(erp.alive(ErpObject::NumberHolder), 0);
}

// The first three values index the method table in singleReadLeavesRecord_data, so their order
// must match it. ReadEmployee takes the default branch of RunRead.
enum ReadOp { ReadOrder, ReadActivity, ReadPlannedActivity, ReadEmployee };

namespace {

// Runs one single read on a record keyed "K0", "K1", "K2" (as far as the
// record has a key), answering the record's fields.
std::array<std::string, 90> RunRead(int op, const CSessionContext& context, int* result)
{
    // Places beyond the record's own fields stay empty. The size must be no less than the largest
    // kFieldCount, as take writes by index without a bounds check; the order row looks as far as
    // index 89.
    std::array<std::string, 90> fields;
    const auto take = [&](const auto& record) {
        for (int i = 0; i < record.kFieldCount; ++i)
            fields[std::size_t(i)] = record.Field(i);
    };
    switch (op) {
    case ReadOrder: {
        COrderRecord r;
        r.SetField(0, "K0");
        // The answer does not supply field 67, so this text must still be there after a successful
        // read. Field 73 of the activity is set for the same check.
        r.SetField(67, "location");
        *result = ErpGetOrder(context, &r);
        take(r);
        break;
    }
    case ReadActivity: {
        CActivityRecord r;
        r.SetField(0, "K0");
        r.SetField(1, "K1");
        r.SetField(73, "1");
        *result = ErpGetActivity(context, &r);
        take(r);
        break;
    }
    case ReadPlannedActivity: {
        CPlannedActivityRecord r;
        r.SetField(0, "K0");
        r.SetField(1, "K1");
        r.SetField(2, "K2");
        *result = ErpGetPlannedActivity(context, &r);
        take(r);
        break;
    }
    default: {
        CEmployeeRecord r("K0");
        // A successful read must replace this text with the one from its second holder.
        r.SetField(CEmployeeRecord::kSkills, "old skills");
        *result = ErpGetServiceEmployee(context, &r);
        take(r);
        break;
    }
    }
    return fields;
}

}  // namespace

void TestErpBoardQueries::singleReads_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<com::DISPID>("method");
    QTest::addColumn<std::string>("args");
    QTest::addColumn<std::string>("answer");
    QTest::addColumn<int>("answerAt");
    QTest::addColumn<Texts>("expected");  // "index=value" of some fields afterwards

    // The 86 texts t0 to t85 do not go in index for index: field 63 takes t65, field 65 takes t63,
    // and the last, t85, lands in field 89. The sampled fields sit where a shifted mapping would
    // show.
    QTest::newRow("order") << int(ReadOrder) << 72 << std::string("BSTR(\"K0\"), TextHolder#1")
                           << Tokens("t", 86, '\x02') << 2
                           << Texts{"0=t0", "62=t62", "65=t63", "63=t65", "67=location", "89=t85"};
    // t54 goes to field 59 and t55 to field 58, a swapped pair, and the last text, t64, to field
    // 72.
    QTest::newRow("activity, fields at 0x01 only")
        << int(ReadActivity) << 44 << std::string("BSTR(\"K0\"), BSTR(\"K1\"), TextHolder#1") << Tokens("t", 65, '\x01')
        << 3 << Texts{"0=t0", "53=t53", "59=t54", "58=t55", "72=t64", "73=1"};
    // The key goes in through three text holders instead of plain texts, so the answer is at place
    // 4. Three texts are rotated: t13 goes to field 14, t14 to 15 and t15 to 13.
    QTest::newRow("planned activity") << int(ReadPlannedActivity) << 82
                                      << std::string("TextHolder#1, TextHolder#2, TextHolder#3, TextHolder#4")
                                      << Tokens("t", 36, '\x02') << 4
                                      << Texts{"0=t0", "13=t15", "14=t13", "15=t14", "35=t35"};
    // Field 0 keeps the key K0, because t0 goes to field 7. The text of the second holder lands in
    // field 12 whole, with its 0x01 and 0x02 still inside.
    QTest::newRow("service engineer, skills as they come")
        << int(ReadEmployee) << 96 << std::string("BSTR(\"K0\"), TextHolder#1, TextHolder#2") << Tokens("t", 11, '\x02')
        << 2
        << Texts{"0=K0", "7=t0", "1=t1", "11=t10",
                 "12=EL\x02"
                 "Electrical\x01HV\x02High voltage\x01"};
}

void TestErpBoardQueries::singleReads()
{
    QFETCH(int, op);
    QFETCH(com::DISPID, method);
    QFETCH(std::string, args);
    QFETCH(std::string, answer);
    QFETCH(Texts, expected);

    erptest::ConnectedErp erp;
    QFETCH(int, answerAt);
    auto reply = erp.on(method).text(answerAt, answer);
    // The employee read has a second text holder at place 3. It is added to the same reply, so
    // that one call fills both.
    if (op == ReadEmployee)
        reply.text(3, "EL\x02"
                      "Electrical\x01HV\x02High voltage\x01");
    // -1 is neither of the results checked here, so a result left unwritten cannot pass for a
    // success.
    int result = -1;
    const auto fields = RunRead(op, erptest::Context(), &result);
    QCOMPARE(result, 1);
    QCOMPARE(erp.dispids(), (Ids{120, method}));
    QCOMPARE(erp.callsTo(method).at(0).argList(), args);
    for (const std::string& e : expected) {
        // The cut is at the first equals sign, so a value may contain one itself. The part before
        // it must be a number, or stoi throws.
        const std::size_t eq = e.find('=');
        QCOMPARE(fields[std::size_t(std::stoi(e.substr(0, eq)))], e.substr(eq + 1));
    }
}

void TestErpBoardQueries::singleReadLeavesRecord_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<com::DISPID>("method");
    QTest::addColumn<int>("script");

    const std::pair<const char*, int> ops[] = {
        {"order", ReadOrder}, {"activity", ReadActivity}, {"planned activity", ReadPlannedActivity}};
    for (const auto& [name, op] : ops) {
        // op serves as the index: 0 gives 72, 1 gives 44, 2 gives 82. The engineer's rows stand
        // apart because that read has a third case, the failure at its second text.
        const com::DISPID method = std::vector<com::DISPID>{72, 44, 82}.at(std::size_t(op));
        QTest::addRow("%s: call fails", name) << op << method << 0;
        QTest::addRow("%s: empty answer", name) << op << method << 1;
    }
    QTest::newRow("engineer: call fails") << int(ReadEmployee) << 96 << 0;
    QTest::newRow("engineer: empty answers") << int(ReadEmployee) << 96 << 1;
    QTest::newRow("engineer: skills read fails") << int(ReadEmployee) << 96 << 2;
}

void TestErpBoardQueries::singleReadLeavesRecord()
{
    QFETCH(int, op);
    QFETCH(com::DISPID, method);
    QFETCH(int, script);

    erptest::ConnectedErp erp;
    int result = -1;
    // The reference is the record after an empty answer. It has to be taken before the script is
    // set up, since this run makes the same calls and would use up the queued replies.
    const auto before = RunRead(op, erptest::Context(), &result);  // nothing scripted: empty answers
    switch (script) {
    case 0: erp.on(method).fail(com::E_FAIL); break;
    case 1: break;
    case 2:
        erp.on(method).text(2, Tokens("t", 11, '\x02'));
        // The bare reply lets the first text read, that of the main answer, go through; the
        // second, that of the skills, fails. As the record must come out unchanged, no field may
        // be filled before both texts have been read.
        erp.on(ErpObject::TextHolder, 3);
        erp.on(ErpObject::TextHolder, 3).fail(com::E_FAIL);
        break;
    }
    const auto after = RunRead(op, erptest::Context(), &result);
    // An empty answer is a success that changes nothing, hence 1; the two failure scripts give 0.
    QCOMPARE(result, script == 1 ? 1 : 0);
    QVERIFY(after == before);
    // The comparison above would also hold if both runs had lost the key, so the key is checked by
    // itself.
    QCOMPARE(after[0], std::string("K0"));
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
}

// The class with Q_OBJECT is defined in this .cpp, so the output of moc has to be included after
// it.
QTEST_GUILESS_MAIN(TestErpBoardQueries)
#include "tst_erpboardqueries.moc"
