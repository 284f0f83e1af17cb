// The call frame and the paging loop, through two small operations built on
// them the way the gateway's operations are.
#include "erptest.h"

#include "erp/erpcall.h"
#include "erp/erpconnection.h"
#include "erp/erpui.h"
#include "tests/fixtures/scriptederp.h"

#include <QtTest>

#include <deque>
#include <new>

using fixtures::ErpObject;
using namespace dorvane;

namespace {

// Checks what an operation built on RunCall and PagedList sends to the ERP, what it returns and
// what it leaves behind when a step fails. TestRead makes one call and reads its holders;
// TestLoadList fetches a list round by round, with a detail call for each record. The tests script
// the answers by method and argument position, run one of the two, then compare the recorded
// calls, the results and the count of holders still alive. Scripts have to be set before the
// operation runs, and argument positions count from 1.
constexpr com::DISPID kRead = 4711;
constexpr com::DISPID kList = 4712;
constexpr com::DISPID kDetail = 4713;

// A read in the usual frame: the answer's records go into *out one by one,
// then a second holder is read.
int TestRead(CSessionContext context, std::vector<std::string>* out, std::string* note)
{
    // The holders are created inside the body, so a failed creation is caught by the frame and
    // ends as a failed operation, after the company call but before the read.
    return RunCall(context, [&] {
        TextHolder answer;
        NumberHolder count;
        TextHolder remark;
        Invoke(kRead, {"K 1 ", NumberTextArg(" -12abc"), NumberTextArg("abc"), TimeArg(1700000000), FlagArg(2),
                       FlagArg(0), answer, count, remark});
        // Records are stored before `remark` is read, so a failure there leaves them in `out`
        // while `note` keeps its old value.
        for (const std::string& record : AnswerRecords(answer.GetText()))
            out->push_back(record);
        *note = remark.GetText();
        return 1;
    });
}

struct Row {
    std::string code;
    std::string line;
    std::string detail;
};

// A list in the shape of the records that the model's lists hold.
struct RowList {
    // A deque, because AddHead and AddTail insert at either end.
    std::deque<Row> rows;
    void RemoveAll() { rows.clear(); }
    void AddHead(const Row& r) { rows.push_front(r); }
    void AddTail(const Row& r) { rows.push_back(r); }
    std::vector<std::string> codes() const
    {
        std::vector<std::string> out;
        for (const Row& r : rows)
            out.push_back(r.code);
        return out;
    }
};

// A paged list: flag; key (code, or code and line as a number); T never
// read; N more; BSTR centre; T answer. Records are "code 0x02 line"; each
// takes one detail call with its code.
int TestLoadList(CSessionContext context, RowList* list, ListOptions options, bool clearFirst, bool twoPartKey,
                 std::int32_t* count = nullptr)
{
    // All three holders are made once and serve every round; `page` only points to them, so they
    // have to outlive the PagedList call.
    const auto body = [&] {
        TextHolder unread;
        NumberHolder more;
        TextHolder answer;
        Page page;
        page.method = kList;
        // The first round's key is empty but already has as many parts as the later ones, so the
        // arguments behind it keep their positions in every round.
        page.key = twoPartKey ? PageKey{"", I4Arg(0)} : PageKey{""};
        page.args = {unread, more, "NORTH", answer};
        page.answer = &answer;
        page.more = &more;
        page.lastAnswer = count;
        return PagedList<Row>(
            page, list, options,
            [](Row& r, const std::string& text) {
                const std::vector<std::string> fields = AnswerFields(text);
                // A record may lack its line: "D4" gives the code D4 and an empty line.
                r.code = fields.size() > 0 ? fields[0] : "";
                r.line = fields.size() > 1 ? fields[1] : "";
            },
            [&](const Row& r) {
                // Builds the next round's key from the last record read. The line goes through
                // NumberTextArg, so "20 lines" is sent as 20.
                return twoPartKey ? PageKey{r.code, NumberTextArg(r.line)} : PageKey{r.code};
            },
            [](Row& r) {
                // A new holder for each record. This runs before the row joins the list, so a row
                // whose detail read fails is not added.
                TextHolder detail;
                Invoke(kDetail, {r.code, detail});
                r.detail = detail.GetText();
            });
    };
    // RunListCall empties the list before the rounds start; RunCall leaves the old rows in place.
    return clearFirst ? RunListCall(context, list, body) : RunCall(context, body);
}

}  // namespace

class TestErpCall : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void frameSendsCompanyAndArgumentForms();
    void frameFailures_data();
    void frameFailures();
    void frameFailureResultAndHook();
    void fieldsKeepTheirPlaces();
    void pagingRounds_data();
    void pagingRounds();
    void pagingEnds_data();
    void pagingEnds();
};

void TestErpCall::cleanup()
{
    // Runs after each test and each data row, so a frame that did not give back its wait cursor
    // shows up at the row that caused it.
    QCOMPARE(dorvane::WaitCursorDepth(), 0);
}

void TestErpCall::frameSendsCompanyAndArgumentForms()
{
    erptest::ConnectedErp erp;
    // Has the wait cursor's depth recorded with each call, to be read back as `probe`.
    erp.setProbe(dorvane::WaitCursorDepth);
    // The literals are split because a hex escape takes every hex digit that follows: "\x02b"
    // would be one character. The doubled 0x01 makes an empty record, which has to be dropped.
    erp.on(kRead)
        .text(7, "a\x02"
                 "b\x01\x01"
                 "c")
        .text(9, "done");

    std::vector<std::string> out;
    std::string note;
    QCOMPARE(TestRead(erptest::Context(33), &out, &note), 1);

    QCOMPARE(erp.dispids(), (std::vector<com::DISPID>{120, kRead}));
    QCOMPARE(erp.calls().at(0).argList(), std::string("I4(33)"));
    QCOMPARE(erp.calls().at(0).probe, 2);  // the company call nests its own wait cursor
    // " -12abc" is read up to the first character that is no digit and gives -12, "abc" gives 0,
    // and a flag of 2 is sent as 1.
    QCOMPARE(erp.calls().at(1).argList(), std::string("BSTR(\"K 1 \"), I4(-12), I4(0), I4(1700000000), I4(1), I4(0), "
                                                      "TextHolder#1, NumberHolder#1, TextHolder#2"));
    QCOMPARE(erp.calls().at(1).probe, 1);
    QCOMPARE(out, (std::vector<std::string>{"a\x02"
                                            "b",
                                            "c"}));
    QCOMPARE(note, std::string("done"));
    // Holders have to be released by the time the operation returns; the failure tests ask the
    // same.
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
    QCOMPARE(erp.alive(ErpObject::NumberHolder), 0);
}

void TestErpCall::frameFailures_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("expected");
    QTest::addColumn<std::vector<com::DISPID>>("calls");
    QTest::addColumn<std::vector<std::string>>("stored");

    using Ids = std::vector<com::DISPID>;
    using Texts = std::vector<std::string>;
    QTest::newRow("method fails") << 0 << 0 << Ids{120, kRead} << Texts{};
    QTest::newRow("text holder not created") << 1 << 0 << Ids{120} << Texts{};
    QTest::newRow("number holder not created") << 2 << 0 << Ids{120} << Texts{};
    // Without the framework not even the company call goes out, hence the empty list.
    QTest::newRow("no framework") << 3 << 0 << Ids{} << Texts{};
    QTest::newRow("fails after the records were read") << 4 << 0 << Ids{120, kRead} << Texts{"r1", "r2"};
    QTest::newRow("company call fails") << 5 << 1 << Ids{120, kRead} << Texts{"r1", "r2"};
}

void TestErpCall::frameFailures()
{
    QFETCH(int, failure);
    QFETCH(int, expected);
    QFETCH(std::vector<com::DISPID>, calls);
    QFETCH(std::vector<std::string>, stored);

    erptest::ConnectedErp erp;
    // The standing answer; a one-time script added with `on` goes before it.
    erp.always(kRead).text(7, "r1\x01r2");
    switch (failure) {
    case 0: erp.on(kRead).fail(com::E_INVALIDARG); break;
    case 1: erp.failCreation(ErpObject::TextHolder, 2); break;
    case 2: erp.failCreation(ErpObject::NumberHolder, 1); break;
    case 3: g_erpFramework = nullptr; break;
    case 4:
        // The first script lets the read of `answer` through, so that the second one fails the
        // read of `remark`.
        erp.on(ErpObject::TextHolder, 3);
        erp.on(ErpObject::TextHolder, 3).fail(com::E_OUTOFMEMORY);
        break;
    case 5: erp.on(120).fail(com::E_FAIL); break;
    }

    std::vector<std::string> out;
    std::string note = "untouched";
    QCOMPARE(TestRead(erptest::Context(), &out, &note), expected);
    // A failed company call is no failed operation: its answer is ignored.
    QCOMPARE(LastCallFailed(), expected == 0);

    QCOMPARE(erp.dispids(), calls);
    QCOMPARE(out, stored);
    if (expected == 0)
        QCOMPARE(note, std::string("untouched"));
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
    QCOMPARE(erp.alive(ErpObject::NumberHolder), 0);
}

void TestErpCall::frameFailureResultAndHook()
{
    erptest::ConnectedErp erp;
    erp.on(kRead).fail(com::E_FAIL);

    std::string error;
    CallFrame frame;
    frame.waitCursor = false;
    // Differs from the usual 0, so the 1 expected below can only come from the failure path.
    frame.failureResult = 1;
    frame.onFailure = [&] { error = "connection lost"; };
    QCOMPARE(RunCall(frame, [] { return Invoke(kRead, {}) == 5 ? 1 : 0; }), 1);
    QCOMPARE(error, std::string("connection lost"));
    QVERIFY(erp.dispids() == std::vector<com::DISPID>{kRead});  // no company call without a context
    QVERIFY(LastCallFailed());
    // An ERP answer of 0 is a refusal, not a failed call, even inside a frame
    // whose nested operation failed.
    erp.on(kRead).fail(com::E_FAIL);
    // The inner call uses up the scripted failure and its result is dropped. The outer call is
    // answered 0, and the outer frame's own outcome is what LastCallFailed reports.
    QCOMPARE(RunCall(frame, [&] {
                 RunCall(frame, [] { return Invoke(kRead, {}); });
                 return Invoke(kRead, {});
             }),
             0);
    QVERIFY(!LastCallFailed());

    // Failures that are no automation failures end the same way.
    QCOMPARE(RunCall(erptest::Context(), []() -> int { throw std::bad_alloc(); }), 0);
    // Even a thrown int has to stop at the frame and become the failure result.
    QCOMPARE(RunCall(erptest::Context(), []() -> int { throw 17; }), 0);
}

void TestErpCall::fieldsKeepTheirPlaces()
{
    // Both 0x01 and 0x02 part fields here. The empty field between North and East is kept so that
    // East stays fourth, while the separator at the end adds none.
    QCOMPARE(AnswerFields("A1\x01North\x02\x02"
                          "East\x01"),
             (std::vector<std::string>{"A1", "North", "", "East"}));
    QCOMPARE(AnswerFields(""), std::vector<std::string>{});
    QCOMPARE(AnswerRecords("\x01\x01"), std::vector<std::string>{});
}

void TestErpCall::pagingRounds_data()
{
    QTest::addColumn<bool>("head");
    QTest::addColumn<bool>("clearFirst");
    QTest::addColumn<bool>("twoPartKey");
    QTest::addColumn<std::vector<std::string>>("codes");
    QTest::addColumn<std::vector<std::string>>("keys");  // arguments 1 to 3 of rounds 2 and 3

    using Texts = std::vector<std::string>;
    // Round one brings A1 and B2, so round two asks from B2; that brings C3, the key of round
    // three.
    QTest::newRow("tail, cleared") << false << true << false << Texts{"A1", "B2", "C3", "D4"}
                                   << Texts{"I4(0), BSTR(\"B2\"), TextHolder#1", "I4(0), BSTR(\"C3\"), TextHolder#1"};
    // Inserting at the head turns the list round but not the keys, which follow the order of
    // reading.
    QTest::newRow("head, cleared") << true << true << false << Texts{"D4", "C3", "B2", "A1"}
                                   << Texts{"I4(0), BSTR(\"B2\"), TextHolder#1", "I4(0), BSTR(\"C3\"), TextHolder#1"};
    QTest::newRow("tail, kept") << false << false << false << Texts{"Z9", "A1", "B2", "C3", "D4"}
                                << Texts{"I4(0), BSTR(\"B2\"), TextHolder#1", "I4(0), BSTR(\"C3\"), TextHolder#1"};
    // The line of B2 is "20 lines" and gives 20; that of C3 is "x" and gives 0.
    QTest::newRow("two-part key") << false << true << true << Texts{"A1", "B2", "C3", "D4"}
                                  << Texts{"I4(0), BSTR(\"B2\"), I4(20)", "I4(0), BSTR(\"C3\"), I4(0)"};
}

void TestErpCall::pagingRounds()
{
    QFETCH(bool, head);
    QFETCH(bool, clearFirst);
    QFETCH(bool, twoPartKey);
    QFETCH(std::vector<std::string>, codes);
    QFETCH(std::vector<std::string>, keys);

    erptest::ConnectedErp erp;
    const int a = twoPartKey ? 7 : 6;  // answer and more holders move with the key's length
    const int m = twoPartKey ? 5 : 4;
    erp.on(kList)
        .answer(7)
        .text(a, "A1\x02"
                 "10\x01"
                 "B2\x02"
                 "20 lines")
        .number(m, 1);
    // Any value but 0 means more is to come, so -1 has to lead to a third round.
    erp.on(kList).answer(8).text(a, "C3\x02x").number(m, -1);
    erp.on(kList).answer(9).text(a, "D4").number(m, 0);
    erp.always(kDetail).text(2, "detail");

    RowList list;
    list.AddTail(Row{"Z9", "", ""});
    std::int32_t count = 0;
    QCOMPARE(
        TestLoadList(erptest::Context(), &list, {head ? Insert::Head : Insert::Tail}, clearFirst, twoPartKey, &count),
        1);

    QCOMPARE(list.codes(), codes);
    // Where the old row is kept, Z9 stands first without a detail, so the first loaded row is at
    // 1.
    QCOMPARE(list.rows.at(clearFirst ? 0 : 1).detail, std::string("detail"));
    // The rounds answer 7, 8 and 9; the count is the last answer, not a sum.
    QCOMPARE(count, 9);
    const auto rounds = erp.callsTo(kList);
    QCOMPARE(rounds.size(), std::size_t(3));
    const std::string firstKey = twoPartKey ? "I4(1), BSTR(\"\"), I4(0)" : "I4(1), BSTR(\"\"), TextHolder#1";
    // Only the start is compared, since the rest depends on the key's length; the flag is 1 in the
    // first round and 0 afterwards.
    QCOMPARE(rounds[0].argList().substr(0, firstKey.size()), firstKey);
    for (std::size_t i = 1; i < 3; ++i)
        QCOMPARE(rounds[i].argList().substr(0, keys[i - 1].size()), keys[i - 1]);
    QVERIFY(rounds[0].argList().ends_with("NumberHolder#1, BSTR(\"NORTH\"), TextHolder#2"));
    // One company call, one list call per round, one detail call per record, in that order.
    QCOMPARE(erp.dispids(), (std::vector<com::DISPID>{120, kList, kDetail, kDetail, kList, kDetail, kList, kDetail}));
    // Holders 1 and 2 are `unread` and `answer`, 3 took the detail of A1, so B2 gets the fourth.
    QCOMPARE(erp.callsTo(kDetail).at(1).argList(), std::string("BSTR(\"B2\"), TextHolder#4"));
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
}

void TestErpCall::pagingEnds_data()
{
    QTest::addColumn<int>("script");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<std::vector<std::string>>("codes");

    using Texts = std::vector<std::string>;
    QTest::newRow("empty first answer") << 0 << 1 << 1 << Texts{};
    // A round without records offers no new key, so going on would repeat it for ever; the load
    // has to fail instead.
    QTest::newRow("no record while more are reported") << 1 << 0 << 2 << Texts{"A1"};
    // The second A1 is stored before the unchanged key is noticed, hence two rows.
    QTest::newRow("key does not advance") << 2 << 0 << 2 << Texts{"A1", "A1"};
    QTest::newRow("second round fails") << 3 << 0 << 2 << Texts{"A1"};
    // B2 was in the answer, but its detail read failed, so only A1 is in the list.
    QTest::newRow("detail read fails") << 4 << 0 << 1 << Texts{"A1"};
}

void TestErpCall::pagingEnds()
{
    QFETCH(int, script);
    QFETCH(int, expected);
    QFETCH(int, rounds);
    QFETCH(std::vector<std::string>, codes);

    erptest::ConnectedErp erp;
    switch (script) {
    case 0: erp.on(kList).text(6, "").number(4, 0); break;
    case 1:
        erp.on(kList).text(6, "A1").number(4, 1);
        // A lone separator is an answer with text in it but no record.
        erp.always(kList).text(6, "\x01").number(4, 1);
        break;
    case 2: erp.always(kList).text(6, "A1").number(4, 1); break;
    case 3:
        erp.on(kList).text(6, "A1").number(4, 1);
        erp.on(kList).fail(com::E_FAIL);
        break;
    case 4:
        erp.on(kList)
            .text(6, "A1\x01"
                     "B2")
            .number(4, 0);
        erp.on(kDetail);
        erp.on(kDetail).fail(com::E_FAIL);
        break;
    }

    RowList list;
    // An old row that no case expects back: the list is emptied even when the load then fails.
    list.AddTail(Row{"Z9", "", ""});
    QCOMPARE(TestLoadList(erptest::Context(), &list, {}, true, false), expected);

    QCOMPARE(list.codes(), codes);
    QCOMPARE(int(erp.callsTo(kList).size()), rounds);
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
    QCOMPARE(erp.alive(ErpObject::NumberHolder), 0);
}

// Runs the tests without a GUI application, so they need no display.
QTEST_GUILESS_MAIN(TestErpCall)
#include "tst_erpcall.moc"
