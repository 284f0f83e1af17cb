// The release road against the scripted ERP: the paged release lists (their
// arguments, rounds, restart keys, detail reads and count), what each check
// and release sends, which answers count as passed, and the texts handed
// back or left alone.
#include "operations.h"
#include "tests/fixtures/records.h"

#include <QtTest>

using fixtures::ErpObject;
using namespace erptest;

namespace {

using Ids = std::vector<com::DISPID>;
using Texts = std::vector<std::string>;

using fixtures::Column;
using fixtures::Tokens;

// The first n arguments of a call.
std::string FirstArgs(const fixtures::ScriptedErp::Call& call, std::size_t n)
{
    std::string out;
    // The second bound keeps a call with fewer than n arguments from being read past its end; the
    // result is then just shorter. The separator goes in front of every argument but the first, so
    // n = 2 gives I4(0), BSTR("ORD-2").
    for (std::size_t i = 0; i < n && i < call.args.size(); ++i)
        out += (i ? ", " : "") + call.args[i];
    return out;
}

// The four arguments that the three order releases share. The blank after ORD-7 is expected: these
// calls send the order number untrimmed, while the activity calls below expect it without the
// blank. The two times lie 3600 seconds apart.
const std::string kOrderArgs = "BSTR(\"ORD-7 \"), BSTR(\"E12\"), I4(1700000000), I4(1700003600)";

}  // namespace

// Qt Test runs a slot once for each row of the _data slot with the same name, and cleanup() after
// each run. Every test builds its own ConnectedErp, so no scripted answer or recorded call reaches
// the next row.
class TestErpRelease : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void arguments_data();
    void arguments();
    void answerSense_data();
    void answerSense();
    void textsHandedBack_data();
    void textsHandedBack();
    void failuresLeaveTheText_data();
    void failuresLeaveTheText();
    void timesBeyond32Bits_data();
    void timesBeyond32Bits();

    void listArguments_data();
    void listArguments();
    void releaseOrdersPageAndReadEach();
    void releaseActivitiesPageByOrderAndLine();
    void listFailureKeepsWhatCompleted_data();
    void listFailureKeepsWhatCompleted();
};

void TestErpRelease::cleanup()
{
    // Checked after every row, so a path that raises the wait cursor and returns early without
    // lowering it fails in its own row instead of upsetting the depths expected later.
    QCOMPARE(dorvane::WaitCursorDepth(), 0);
}

void TestErpRelease::arguments_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("overwrite");
    // The complete recorded argument list; an empty string means the method takes no arguments.
    QTest::addColumn<std::string>("args");
    QTest::addColumn<int>("cursor");  // wait-cursor depth while the method runs

    QTest::newRow("release switch: no wait cursor") << int(ReleaseSwitch) << 1 << std::string() << 0;
    QTest::newRow("activities assigned: no wait cursor")
        << int(ActivitiesAssigned) << 1 << std::string("BSTR(\"ORD-7 \"), BSTR(\"E12\")") << 0;
    // This row and the next differ only in the I4 before the holder, which shows that the caller's
    // overwrite flag reaches the ERP unchanged.
    QTest::newRow("release order, overwrite 1") << int(ReleaseOrder) << 1 << kOrderArgs + ", I4(1), TextHolder#1" << 1;
    QTest::newRow("release order, overwrite 0") << int(ReleaseOrder) << 0 << kOrderArgs + ", I4(0), TextHolder#1" << 1;
    // Without the overwrite flag the text holder moves from sixth to fifth place;
    // textsHandedBack() depends on that position.
    QTest::newRow("plain release") << int(ReleaseOrderPlain) << 1 << kOrderArgs + ", TextHolder#1" << 1;
    QTest::newRow("emergency release") << int(ReleaseEmergency) << 1 << kOrderArgs + ", TextHolder#1" << 1;
    // The activity carries its own engineer, E20, and its line goes out as the number 10, not as
    // text.
    QTest::newRow("release activity, line as number")
        << int(ReleaseActivity) << 1
        << std::string("BSTR(\"ORD-7\"), I4(10), BSTR(\"E20\"), I4(1700000000), I4(1700003600), TextHolder#1") << 1;
    QTest::newRow("location address: no wait cursor")
        << int(LocationAddress) << 1 << std::string("BSTR(\"ORD-7 \")") << 0;
    QTest::newRow("order blocking") << int(OrderBlocking) << 1 << std::string("BSTR(\"ORD-7 \")") << 1;
    QTest::newRow("order material") << int(OrderMaterial) << 1 << std::string("BSTR(\"ORD-7 \")") << 1;
    QTest::newRow("activity material, line as number")
        << int(ActivityMaterial) << 1 << std::string("BSTR(\"ORD-7\"), I4(10)") << 1;
    QTest::newRow("utilization") << int(Utilization) << 1 << std::string("BSTR(\"ORD-7 \")") << 1;
}

void TestErpRelease::arguments()
{
    QFETCH(int, op);
    QFETCH(int, overwrite);
    QFETCH(std::string, args);
    QFETCH(int, cursor);

    erptest::ConnectedErp erp;
    // The probe is sampled while the scripted method runs. Reading the depth after Run() would be
    // too late, since it must be back at 0 by then.
    erp.setProbe([] { return dorvane::WaitCursorDepth(); });
    Input in;
    in.overwrite = overwrite;
    std::string text;
    // 44 is the company number, expected back as the only argument of the first call.
    Run(op, in, &text, 44);

    const com::DISPID method = MethodOf(op);
    // Every one of them sends the company first, the ones without wait cursor too.
    QCOMPARE(erp.dispids(), (Ids{120, method}));
    QCOMPARE(erp.calls().front().argList(), std::string("I4(44)"));
    QCOMPARE(erp.callsTo(method).at(0).argList(), args);
    QCOMPARE(erp.callsTo(method).at(0).probe, cursor);
    // A holder still alive here would mean that a reference was not released after the call.
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
}

void TestErpRelease::answerSense_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("expected");

    // The answer 2 separates a test for exactly 1 from a test for any nonzero value.
    for (int op : {ReleaseSwitch, ActivitiesAssigned}) {  // exactly 1 is yes
        QTest::addRow("%s: 1", NameOf(op)) << op << 1 << 1;
        QTest::addRow("%s: 2", NameOf(op)) << op << 2 << 0;
        QTest::addRow("%s: 0", NameOf(op)) << op << 0 << 0;
    }
    // 1 means the address check failed.
    QTest::newRow("location 1") << int(LocationAddress) << 1 << 0;
    // Every answer but 1 passes the location check, negative ones included, so the test must be on
    // 1 itself and not on the sign or on zero.
    QTest::newRow("location 0") << int(LocationAddress) << 0 << 1;
    QTest::newRow("location 2") << int(LocationAddress) << 2 << 1;
    QTest::newRow("location -1") << int(LocationAddress) << -1 << 1;
    // 0 and 1 both release an emergency order.
    QTest::newRow("emergency 0") << int(ReleaseEmergency) << 0 << 1;
    QTest::newRow("emergency 1") << int(ReleaseEmergency) << 1 << 1;
    // With -1 in the next row this fences the accepted pair from both sides: a test such as "at
    // most 1" would wrongly let -1 through.
    QTest::newRow("emergency 2") << int(ReleaseEmergency) << 2 << 0;
    QTest::newRow("emergency -1") << int(ReleaseEmergency) << -1 << 0;
    // For these any nonzero answer is a yes. The -3 would expose a test for greater than zero, and
    // the expected 1 shows that the raw answer is not passed on.
    for (int op : {ReleaseOrder, ReleaseOrderPlain, ReleaseActivity, OrderBlocking, OrderMaterial, ActivityMaterial,
                   Utilization}) {
        QTest::addRow("%s: 0", NameOf(op)) << op << 0 << 0;
        QTest::addRow("%s: -3", NameOf(op)) << op << -3 << 1;
    }
}

void TestErpRelease::answerSense()
{
    QFETCH(int, op);
    QFETCH(int, answer);
    QFETCH(int, expected);

    erptest::ConnectedErp erp;
    erp.on(MethodOf(op)).answer(answer);
    std::string text;
    QCOMPARE(Run(op, Input(), &text), expected);
}

void TestErpRelease::textsHandedBack_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("answer");
    QTest::addColumn<std::string>("erpText");
    QTest::addColumn<std::string>("expected");

    const std::string kept = "caller's";
    // A refusal replaces the caller's text even when the ERP's text is empty; a release leaves it
    // alone although the ERP wrote something.
    for (int op : {ReleaseOrder, ReleaseOrderPlain, ReleaseActivity}) {
        QTest::addRow("%s: refused", NameOf(op)) << op << 0 << std::string("no stock") << std::string("no stock");
        QTest::addRow("%s: refused, empty", NameOf(op)) << op << 0 << std::string() << std::string();
        QTest::addRow("%s: released", NameOf(op)) << op << 1 << std::string("unused") << kept;
    }
    // Unlike the other releases, the emergency release hands its text back on success too, and an
    // empty one clears the caller's text.
    QTest::newRow("emergency released with a text")
        << int(ReleaseEmergency) << 1 << std::string("E12 paged") << std::string("E12 paged");
    QTest::newRow("emergency released, empty") << int(ReleaseEmergency) << 0 << std::string() << std::string();
    // The fixed sentence stands in only when the order is refused and the ERP gave no text; the
    // next row shows that a text from the ERP wins.
    QTest::newRow("emergency refused, empty")
        << int(ReleaseEmergency) << 2 << std::string() << std::string("Order is not released");
    QTest::newRow("emergency refused with a text")
        << int(ReleaseEmergency) << -1 << std::string("not free") << std::string("not free");
}

void TestErpRelease::textsHandedBack()
{
    QFETCH(int, op);
    QFETCH(int, answer);
    QFETCH(std::string, erpText);
    QFETCH(std::string, expected);

    erptest::ConnectedErp erp;
    // Positions count from 1. The holder comes sixth after the overwrite flag or in the activity's
    // longer list, and fifth in the plain and emergency releases.
    erp.on(MethodOf(op)).answer(answer).text(op == ReleaseOrder ? 6 : op == ReleaseActivity ? 6 : 5, erpText);
    // A preset text lets the comparison tell "left alone" from "set to empty".
    std::string text = "caller's";
    Run(op, Input(), &text);
    QCOMPARE(text, expected);
}

void TestErpRelease::failuresLeaveTheText_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("holderFails");

    // The loop relies on the release operations being numbered without gaps from ReleaseSwitch to
    // Utilization. A new one placed between them is covered automatically, one outside is not.
    for (int op = ReleaseSwitch; op <= Utilization; ++op)
        QTest::addRow("%s: call fails", NameOf(op)) << op << false;
    // Only these four pass a text holder, so only they can fail before the method is called.
    for (int op : {ReleaseOrder, ReleaseOrderPlain, ReleaseEmergency, ReleaseActivity})
        QTest::addRow("%s: text holder not created", NameOf(op)) << op << true;
}

void TestErpRelease::failuresLeaveTheText()
{
    QFETCH(int, op);
    QFETCH(bool, holderFails);

    erptest::ConnectedErp erp;
    if (holderFails)
        erp.failCreation(ErpObject::TextHolder, 1);
    else
        erp.on(MethodOf(op)).fail();
    std::string text = "caller's";
    // For the location check a failed call must not be taken for the answer 0, which would be a
    // pass.
    QCOMPARE(Run(op, Input(), &text), 0);  // the location check too: no answer is no pass
    QCOMPARE(text, std::string("caller's"));
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
}

void TestErpRelease::timesBeyond32Bits_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("finish");  // else the start is out of range

    // Start and finish go out of range one at a time, so a range check on only one of them fails a
    // row.
    for (int op : {ReleaseOrder, ReleaseOrderPlain, ReleaseEmergency, ReleaseActivity}) {
        QTest::addRow("%s: start", NameOf(op)) << op << false;
        QTest::addRow("%s: finish", NameOf(op)) << op << true;
    }
}

void TestErpRelease::timesBeyond32Bits()
{
    QFETCH(int, op);
    QFETCH(bool, finish);

    erptest::ConnectedErp erp;
    Input in;
    // 4102444800 is above 2147483647, the largest signed 32-bit value. Cut to 32 bits it would
    // become -192522496, a time before 1970. The same value goes into both records, whichever the
    // operation reads.
    in.order.SetField(finish ? COrderRecord::kPlannedFinish : COrderRecord::kPlannedStart, "4102444800");
    in.activity.SetField(finish ? CActivityRecord::kPlannedFinish : CActivityRecord::kPlannedStart, "4102444800");
    std::string text = "caller's";
    QCOMPARE(Run(op, in, &text), 0);
    // The refusal comes before anything is sent, even the company call.
    QCOMPARE(erp.dispids(), Ids{});
    QCOMPARE(text, std::string("caller's"));
}

void TestErpRelease::listArguments_data()
{
    QTest::addColumn<bool>("activities");
    QTest::addColumn<com::DISPID>("method");
    QTest::addColumn<std::string>("args");

    // The first round sends 1 and an empty restart key. The activity list has one more key part,
    // the line, which starts at 0 and brings a second number holder with it.
    QTest::newRow("orders") << false << 108
                            << std::string("I4(1), BSTR(\"\"), TextHolder#1, NumberHolder#1, BSTR(\"C10\"), "
                                           "I4(1700000000), I4(1710000000), TextHolder#2");
    QTest::newRow("activities") << true << 106
                                << std::string("I4(1), BSTR(\"\"), I4(0), TextHolder#1, NumberHolder#1, "
                                               "NumberHolder#2, BSTR(\"C10\"), I4(1700000000), I4(1710000000), "
                                               "TextHolder#2");
}

void TestErpRelease::listArguments()
{
    QFETCH(bool, activities);
    QFETCH(com::DISPID, method);
    QFETCH(std::string, args);

    erptest::ConnectedErp erp;
    // Neither a list text nor a sign of further records is scripted, so the load must stop after
    // one round.
    erp.on(method).answer(3);  // no record, nothing more
    int count = -1;
    int result = -1;
    std::size_t size = 99;
    if (activities) {
        CActivityList list;
        // A record is put in beforehand, so the size of 0 below proves that the load empties the
        // list first.
        list.Add(CActivityRecord());
        result = ErpLoadReleaseActivities(erptest::SelectionContext(44), &count, &list);
        size = list.GetCount();
    } else {
        COrderList list;
        list.Add(COrderRecord());
        result = ErpLoadReleaseOrders(erptest::SelectionContext(44), &count, &list);
        size = list.GetCount();
    }
    QCOMPARE(result, 1);
    QCOMPARE(size, std::size_t(0));
    QCOMPARE(count, 3);  // the ERP's number, not the records appended
    QCOMPARE(erp.dispids(), (Ids{120, method}));
    QCOMPARE(erp.calls().front().argList(), std::string("I4(44)"));
    QCOMPARE(erp.callsTo(method).at(0).argList(), args);
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
    QCOMPARE(erp.alive(ErpObject::NumberHolder), 0);
}

void TestErpRelease::releaseOrdersPageAndReadEach()
{
    erptest::ConnectedErp erp;
    // In the list text 0x01 separates the orders and 0x02 the fields, of which the first is the
    // order number. The 1 written to the fourth argument announces another round.
    erp.on(108).answer(9).text(8, "ORD-1\x02unused\x01ORD-2").number(4, 1);
    erp.on(108).answer(9).text(8, "ORD-3").number(4, 1);
    erp.on(108).answer(5).text(8, "").number(4, 0);
    // Tokens numbers its fields from 0, so the detail for ORD-1 holds a0, a8 and a16 in the
    // columns checked below.
    erp.on(72).text(2, Tokens("a", 86, '\x02'));
    erp.on(72).text(2, "");  // no detail for the second order
    erp.on(72).text(2, Tokens("c", 86, '\x02'));

    int count = 0;
    COrderList list;
    QCOMPARE(ErpLoadReleaseOrders(erptest::Context(), &count, &list), 1);

    // The details of a round are read before the next round is asked for: two orders give two
    // reads of 72, the single order of the second round gives one, and the empty third round none.
    QCOMPARE(erp.dispids(), (Ids{120, 108, 72, 72, 108, 72, 108}));
    const auto rounds = erp.callsTo(108);
    // Later rounds send 0 in place of 1 and restart from the last order of the round before.
    QCOMPARE(FirstArgs(rounds[1], 2), std::string("I4(0), BSTR(\"ORD-2\")"));
    QCOMPARE(FirstArgs(rounds[2], 2), std::string("I4(0), BSTR(\"ORD-3\")"));
    QCOMPARE(erp.callsTo(72).at(0).argList(), std::string("BSTR(\"ORD-1\"), TextHolder#3"));
    // The count is the last round's answer, neither the first 9 nor the sum 23.
    QCOMPARE(count, 5);
    // The detail's order number replaces the listed one; with an empty detail the record still
    // carries ORD-2 from the list.
    QCOMPARE(Column(list, COrderRecord::kOrderNumber), (Texts{"a0", "ORD-2", "c0"}));
    // Each order starts afresh: the second keeps nothing of the first.
    QCOMPARE(Column(list, COrderRecord::kEngineerCode), (Texts{"a8", "", "c8"}));
    QCOMPARE(Column(list, COrderRecord::kPlannedStart), (Texts{"a16", "", "c16"}));
}

void TestErpRelease::releaseActivitiesPageByOrderAndLine()
{
    erptest::ConnectedErp erp;
    // The literals are split because a hex escape takes in every hex digit that follows: "\x02"
    // and "20" written together would be one escape. ORD-1 comes last on purpose, so that the
    // restart key is seen to be the last record and not the highest.
    erp.on(106)
        .answer(2)
        .text(10, "ORD-2\x02"
                  "20\x01"
                  "ORD-1\x02"
                  "010")
        .number(6, 1);
    erp.on(106).answer(2).text(10, "").number(6, 0);
    // This detail text separates its fields with 0x01, where the order detail uses 0x02. Both
    // reads get the same answer, hence t27 twice.
    erp.always(44).text(3, Tokens("t", 65, '\x01'));

    int count = 0;
    CActivityList list;
    QCOMPARE(ErpLoadReleaseActivities(erptest::Context(), &count, &list), 1);

    QCOMPARE(erp.dispids(), (Ids{120, 106, 44, 44, 106}));
    // The detail read takes the line as text, the restart key as a number.
    QCOMPARE(erp.callsTo(44).at(1).argList(), std::string("BSTR(\"ORD-1\"), BSTR(\"010\"), TextHolder#4"));
    QCOMPARE(FirstArgs(erp.callsTo(106).at(1), 3), std::string("I4(0), BSTR(\"ORD-1\"), I4(10)"));
    QCOMPARE(count, 2);
    QCOMPARE(list.GetCount(), std::size_t(2));
    QCOMPARE(Column(list, CActivityRecord::kStatus), (Texts{"t27", "t27"}));
}

void TestErpRelease::listFailureKeepsWhatCompleted_data()
{
    QTest::addColumn<bool>("detailFails");  // else the second listing call fails

    QTest::newRow("detail read fails") << true;
    QTest::newRow("second round fails") << false;
}

void TestErpRelease::listFailureKeepsWhatCompleted()
{
    QFETCH(bool, detailFails);

    erptest::ConnectedErp erp;
    // The first round completes its listing with two orders and announces more, so both the second
    // detail read and the second round can be made to fail.
    erp.on(108).answer(4).text(8, "ORD-1\x01ORD-2").number(4, 1);
    erp.on(108).fail();
    erp.on(72).text(2, "ORD-1");
    if (detailFails)
        erp.on(72).fail();

    int count = -9;
    COrderList list;
    QCOMPARE(ErpLoadReleaseOrders(erptest::Context(), &count, &list), 0);
    // The count keeps the answer of the round that succeeded, although the load as a whole returns
    // 0.
    QCOMPARE(count, 4);
    // An order whose detail read fails is not appended, but those before it stay. When the second
    // round fails, both orders of the first remain.
    QCOMPARE(Column(list, COrderRecord::kOrderNumber), detailFails ? Texts{"ORD-1"} : (Texts{"ORD-1", "ORD-2"}));
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
    QCOMPARE(erp.alive(ErpObject::NumberHolder), 0);
}

// Runs the tests with a QCoreApplication and no GUI. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestErpRelease)
#include "tst_erprelease.moc"
