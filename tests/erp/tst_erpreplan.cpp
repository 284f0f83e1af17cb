// The re-plan checks and saves against the scripted ERP: what each operation
// sends, which ERP answers count as passed, the texts handed back or left
// alone, what a failed call leaves, the saved times written back, and the
// planned times the ERP's 32 bits cannot carry.
#include "operations.h"

#include <QtTest>

#include <climits>

using fixtures::ErpObject;
using namespace erptest;

namespace {

using Ids = std::vector<com::DISPID>;

// The checks whose failure leaves the connection-failure text for the box.
bool SetsConnectionText(int op)
{
    // failures() uses this to pick the expected text: the connection-failure text for these five,
    // the caller's own text for the others. The saves are not in the set, so a failed save has to
    // leave the text as it was.
    return op == CheckOrder || op == CheckActivity || op == CheckPlanned || op == OrderOverlap || op == ActivityOverlap;
}

// The default planned start and finish, an hour apart, as argList() prints them. savedTimes_data()
// repeats both numbers as the unchanged field values, so a change to the defaults of Input must be
// carried to both places.
const std::string kTimes = "I4(1700000000), I4(1700003600)";

}  // namespace

// The slots build their ERP script and records as locals, so a row starts without the calls,
// answers or saved fields of the row before it. Operations travel as integers, which lets one body
// serve many methods.
class TestErpReplan : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    // QtTest finds the table of a slot by name, the slot's own name plus _data. Renaming one
    // without the other leaves the slot without its rows, and its QFETCH lines then fail.
    void arguments_data();
    void arguments();
    void answerSense_data();
    void answerSense();
    void textsHandedBack_data();
    void textsHandedBack();
    void failures_data();
    void failures();
    void neverConnected();
    void savedTimes_data();
    void savedTimes();
    void engineerMoved_data();
    void engineerMoved();
    void timesBeyond32Bits_data();
    void timesBeyond32Bits();
};

// QtTest runs this after every data row, the rows with a failing or refused call included.
// Whichever way an operation returns, it must have taken back the wait cursor as often as it set
// it.
void TestErpReplan::cleanup()
{
    QCOMPARE(dorvane::WaitCursorDepth(), 0);
}

void TestErpReplan::arguments_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<std::string>("args");
    QTest::addColumn<bool>("company");
    QTest::addColumn<int>("cursor");  // wait-cursor depth while the method runs

    // The trailing blank belongs to the expectation: these calls have to send the order number
    // just as the record holds it. The engineer-moved row below expects "ORD-7" instead, because
    // that operation trims first.
    const std::string order = "BSTR(\"ORD-7 \")";
    QTest::newRow("move to row: company, no wait cursor")
        << int(MoveToRow) << std::string("BSTR(\"ORD-7 \"), BSTR(\"E20\"), TextHolder#1") << true << 0;
    QTest::newRow("engineer query") << int(EngineerQuery) << order + ", BSTR(\"E5\"), BSTR(\"E20\"), TextHolder#1"
                                    << true << 1;
    QTest::newRow("check order") << int(CheckOrder) << order + ", " + kTimes + ", BSTR(\"E12\"), TextHolder#1" << true
                                 << 1;
    // Counting arguments from 1 gives the positions the other tables use: order 1, start 2, finish
    // 3, engineer 4, the result holder 5 and the error holder 6. Swapping the two holders would
    // hand the saved times back as an error text.
    QTest::newRow("save order, engineer given")
        << int(SaveOrder) << order + ", " + kTimes + ", BSTR(\"E20\"), TextHolder#1, TextHolder#2" << true << 1;
    // The activity line goes out as the text "010", leading zero kept. The skills and overlap
    // calls below send the same line as the number 10, so the two forms cannot be exchanged
    // between methods.
    QTest::newRow("check activity, line as text")
        << int(CheckActivity) << "BSTR(\"ORD-7\"), BSTR(\"010\"), " + kTimes + ", BSTR(\"E20\"), TextHolder#1" << true
        << 1;
    // Both engineers are plain texts side by side, so only their order tells them apart: E20, the
    // new one, is argument 5 and E12, the previous one, argument 6. The result holder follows at 7
    // and the error holder at 8.
    QTest::newRow("save activity, new then previous")
        << int(SaveActivity)
        << "BSTR(\"ORD-7\"), BSTR(\"010\"), " + kTimes + ", BSTR(\"E20\"), BSTR(\"E12\"), TextHolder#1, TextHolder#2"
        << true << 1;
    QTest::newRow("check planned activity, number as number")
        << int(CheckPlanned) << "BSTR(\"CF1\"), BSTR(\"PM-A\"), I4(42), " + kTimes + ", TextHolder#1" << true << 1;
    QTest::newRow("save planned activity")
        << int(SavePlanned) << "BSTR(\"CF1\"), BSTR(\"PM-A\"), I4(42), " + kTimes + ", TextHolder#1" << true << 1;
    QTest::newRow("engineer moved, order number trimmed")
        << int(EngineerMoved) << std::string("BSTR(\"ORD-7\"), TextHolder#1") << true << 0;
    QTest::newRow("interrupt and proceed") << int(InterruptProceed) << order + ", TextHolder#1" << true << 1;
    // The finish is not sent here, and there is no text holder. That is why this operation has no
    // holder-failure row in failures_data().
    QTest::newRow("calendar, start only")
        << int(CheckCalendar) << order + ", BSTR(\"E12\"), I4(1700000000)" << true << 1;
    // The company goes first here too, so another window's company is never checked.
    QTest::newRow("object calendar: company, no wait cursor")
        << int(CheckObjectCalendar) << order + ", " + kTimes + ", AuxHolder#1, TextHolder#1" << true << 0;
    QTest::newRow("order skills") << int(OrderSkills) << order + ", BSTR(\"E12\")" << true << 1;
    QTest::newRow("activity skills, line as number")
        << int(ActivitySkills) << std::string("BSTR(\"ORD-7\"), I4(10), BSTR(\"E20\")") << true << 1;
    // The engineer stands before the two times here, whereas the order check sends it after them.
    QTest::newRow("order overlap") << int(OrderOverlap)
                                   << "BSTR(\"ORD-7 \"), BSTR(\"E20\"), " + kTimes + ", TextHolder#1" << true << 1;
    QTest::newRow("activity overlap, line as number")
        << int(ActivityOverlap) << "BSTR(\"ORD-7\"), I4(10), BSTR(\"E20\"), " + kTimes + ", TextHolder#1" << true << 1;
}

void TestErpReplan::arguments()
{
    QFETCH(int, op);
    QFETCH(std::string, args);
    QFETCH(bool, company);
    QFETCH(int, cursor);

    erptest::ConnectedErp erp;
    // The depth has to be sampled while the ERP is being called. Once Run() has returned it is
    // back to 0 for every operation, so a reading taken then could not tell a cursor of 1 from
    // none.
    erp.setProbe([] { return dorvane::WaitCursorDepth(); });
    Input in;
    std::string text;
    // 44 is the company for the run; it must come back below as the single argument of call 120.
    Run(op, in, &text, 44);

    const com::DISPID method = MethodOf(op);
    // The whole sequence is compared, so an extra call fails as surely as a missing company or one
    // set after the method. The outer parentheses keep the commas inside the braces from being
    // read as further macro arguments.
    QCOMPARE(erp.dispids(), (company ? Ids{120, method} : Ids{method}));
    if (company)
        QCOMPARE(erp.calls().front().argList(), std::string("I4(44)"));
    QCOMPARE(erp.callsTo(method).at(0).argList(), args);
    QCOMPARE(erp.callsTo(method).at(0).probe, cursor);
    // A holder still alive after the operation has returned means a reference was not released.
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
    QCOMPARE(erp.alive(ErpObject::AuxHolder), 0);
}

void TestErpReplan::answerSense_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("expected");

    // Only exactly 1 counts for the move to another row.
    QTest::newRow("move to row 1") << int(MoveToRow) << 1 << 1;
    // 2 and -1 are both nonzero, so these two rows fail if the move is ever tested like an
    // ordinary yes or no.
    QTest::newRow("move to row 2") << int(MoveToRow) << 2 << 0;
    QTest::newRow("move to row -1") << int(MoveToRow) << -1 << 0;
    // The planned activity's check and save: 0 is the ERP's yes.
    QTest::newRow("check planned 0") << int(CheckPlanned) << 0 << 1;
    QTest::newRow("check planned 5") << int(CheckPlanned) << 5 << 0;
    // The sense is turned round: the ERP's 0 becomes 1 for the caller, and its 1 becomes 0. The
    // caller thus reads 1 as success for the saves alike, whatever the ERP method means by its
    // number.
    QTest::newRow("save planned 0") << int(SavePlanned) << 0 << 1;
    QTest::newRow("save planned 1") << int(SavePlanned) << 1 << 0;
    // The engineer query answers what the ERP said of the hand-over.
    QTest::newRow("engineer query refused") << int(EngineerQuery) << 0 << 0;
    // The ERP's 3 comes back as 1, so the answer is folded to yes or no and not passed through.
    QTest::newRow("engineer query accepted") << int(EngineerQuery) << 3 << 1;
    // Everything else: any nonzero answer.
    for (int op : {CheckOrder, SaveOrder, CheckActivity, SaveActivity, InterruptProceed, CheckCalendar,
                   CheckObjectCalendar, OrderSkills, ActivitySkills, OrderOverlap, ActivityOverlap}) {
        // The formatted name keeps the rows of the different operations apart in the output. -2 in
        // the second row shows that a negative answer counts as a yes too, and that the caller
        // still receives exactly 1.
        QTest::addRow("%s: 0", NameOf(op)) << op << 0 << 0;
        QTest::addRow("%s: -2", NameOf(op)) << op << -2 << 1;
    }
}

void TestErpReplan::answerSense()
{
    QFETCH(int, op);
    QFETCH(int, answer);
    QFETCH(int, expected);

    erptest::ConnectedErp erp;
    erp.on(MethodOf(op)).answer(answer);
    Input in;
    std::string text;
    QCOMPARE(Run(op, in, &text), expected);
}

void TestErpReplan::textsHandedBack_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("position");  // where the ERP writes its text
    QTest::addColumn<std::string>("erpText");
    QTest::addColumn<std::string>("expected");

    // This has to equal the text that textsHandedBack() starts with. Rows expecting it prove that
    // the ERP's text was ignored.
    const std::string kept = "caller's";
    QTest::newRow("move to row: 1 hands back the text")
        << int(MoveToRow) << 1 << 3 << std::string("info") << std::string("info");
    QTest::newRow("move to row: 1 with an empty text")
        << int(MoveToRow) << 1 << 3 << std::string("") << std::string("");
    QTest::newRow("move to row: 2 leaves it") << int(MoveToRow) << 2 << 3 << std::string("info") << kept;
    QTest::newRow("check order refused") << int(CheckOrder) << 0 << 5 << std::string("no capacity")
                                         << std::string("no capacity");
    // An empty text from the ERP still replaces the caller's. Copying the text just when it is not
    // empty would leave "caller's" standing and fail this row.
    QTest::newRow("check order refused, empty") << int(CheckOrder) << 0 << 5 << std::string("") << std::string("");
    QTest::newRow("check order passed") << int(CheckOrder) << 1 << 5 << std::string("unused") << kept;
    QTest::newRow("check activity refused")
        << int(CheckActivity) << 0 << 6 << std::string("blocked") << std::string("blocked");
    QTest::newRow("check activity passed") << int(CheckActivity) << 1 << 6 << std::string("unused") << kept;
    QTest::newRow("check planned refused")
        << int(CheckPlanned) << 5 << 6 << std::string("calendar") << std::string("calendar");
    QTest::newRow("check planned passed") << int(CheckPlanned) << 0 << 6 << std::string("unused") << kept;
    // This save hands its text back whether the activity was saved or refused, unlike the order
    // and activity saves, whose error text counts on a refusal alone.
    QTest::newRow("save planned saved") << int(SavePlanned) << 0 << 6 << std::string("saved") << std::string("saved");
    QTest::newRow("save planned refused")
        << int(SavePlanned) << 1 << 6 << std::string("not saved") << std::string("not saved");
    // Position 6 is the second holder of the call. The first one, at 5, takes the saved times and
    // is covered by savedTimes().
    QTest::newRow("save order refused: the error holder")
        << int(SaveOrder) << 0 << 6 << std::string("locked") << std::string("locked");
    QTest::newRow("save order saved") << int(SaveOrder) << 1 << 6 << std::string("unused") << kept;
    QTest::newRow("save activity refused")
        << int(SaveActivity) << 0 << 8 << std::string("locked") << std::string("locked");
    QTest::newRow("save activity saved") << int(SaveActivity) << 1 << 8 << std::string("unused") << kept;
    QTest::newRow("order overlap refused")
        << int(OrderOverlap) << 0 << 5 << std::string("ORD-9") << std::string("ORD-9");
    QTest::newRow("order overlap passed") << int(OrderOverlap) << 1 << 5 << std::string("unused") << kept;
    QTest::newRow("activity overlap refused")
        << int(ActivityOverlap) << 0 << 6 << std::string("ORD-9/20") << std::string("ORD-9/20");
    QTest::newRow("activity overlap passed") << int(ActivityOverlap) << 1 << 6 << std::string("unused") << kept;
    QTest::newRow("interrupt refused")
        << int(InterruptProceed) << 0 << 2 << std::string("busy") << std::string("busy");
    QTest::newRow("interrupt done") << int(InterruptProceed) << 1 << 2 << std::string("unused") << kept;
}

void TestErpReplan::textsHandedBack()
{
    QFETCH(int, op);
    QFETCH(int, answer);
    QFETCH(int, position);
    QFETCH(std::string, erpText);
    QFETCH(std::string, expected);

    erptest::ConnectedErp erp;
    erp.on(MethodOf(op)).answer(answer).text(position, erpText);
    Input in;
    std::string text = "caller's";
    Run(op, in, &text);
    QCOMPARE(text, expected);
}

void TestErpReplan::failures_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("holderFails");  // else the method call fails

    // The loop counts through the integers from the first operation to the last, so an operation
    // added outside that range gets no failure rows.
    for (int op = MoveToRow; op <= ActivityOverlap; ++op) {
        QTest::addRow("%s: call fails", NameOf(op)) << op << false;
        // The calendar and the two skills checks pass no text holder, as their argument lists
        // above show, so there is no creation that could fail for them.
        if (op != CheckCalendar && op != OrderSkills && op != ActivitySkills && op != EngineerMoved)
            QTest::addRow("%s: text holder not created", NameOf(op)) << op << true;
    }
}

void TestErpReplan::failures()
{
    QFETCH(int, op);
    QFETCH(bool, holderFails);

    erptest::ConnectedErp erp;
    // Two different moments of failure: the first text holder cannot be made, or the holder exists
    // and the method itself fails. In both cases the counts at the end must be 0, so holders made
    // before the failure have to be released as well.
    if (holderFails)
        erp.failCreation(ErpObject::TextHolder, 1);
    else
        erp.on(MethodOf(op)).fail();
    Input in;
    // A default Input always has the same contents, so a second one serves as the picture of the
    // records before the run. A save that wrote its times before knowing the outcome would differ
    // from it.
    const Input before;
    std::string text = "caller's";
    // Every failure answers 0, the object calendar included.
    QCOMPARE(Run(op, in, &text), 0);
    QCOMPARE(text, SetsConnectionText(op) ? std::string(kErpConnectionFailedText) : std::string("caller's"));
    QVERIFY(in.order.Fields() == before.order.Fields());
    QVERIFY(in.activity.Fields() == before.activity.Fields());
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
    QCOMPARE(erp.alive(ErpObject::AuxHolder), 0);
}

void TestErpReplan::neverConnected()
{
    fixtures::ScriptedErp erp;  // registered, but the gateway never logged in
    Input in;
    std::string text;
    // Without a login the order check reports just as it does for a failed call: 0 and the
    // connection text. The object calendar has no such text, so its answer alone is compared.
    QCOMPARE(Run(CheckOrder, in, &text), 0);
    QCOMPARE(text, std::string(kErpConnectionFailedText));
    QCOMPARE(Run(CheckObjectCalendar, in, &text), 0);
}

void TestErpReplan::savedTimes_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("answer");
    QTest::addColumn<std::string>("result");
    QTest::addColumn<bool>("resultUnreadable");
    QTest::addColumn<int>("expected");
    QTest::addColumn<std::string>("start");
    QTest::addColumn<std::string>("finish");

    // The literal is split because a hex escape takes in every hex digit that follows. Written in
    // one piece, \x01 would swallow the digits of the finish time. Both times differ from the
    // defaults by 7200 seconds, so a write-back shows.
    const std::string saved = "1700007200\x01"
                              "1700010800";
    for (int op : {SaveOrder, SaveActivity}) {
        const char* name = op == SaveOrder ? "order" : "activity";
        QTest::addRow("%s: the saved times", name)
            << op << 1 << saved << false << 1 << std::string("1700007200") << std::string("1700010800");
        // The answer 7 still yields 1, and 0x02 between the times is taken as well as 0x01.
        QTest::addRow("%s: saved times at 0x02", name)
            << op << 7
            << std::string("1700007200\x02"
                           "1700010800")
            << false << 1 << std::string("1700007200") << std::string("1700010800");
        // Saved, but with an empty result: there is nothing to write back, so the record keeps its
        // planned times and is not blanked.
        QTest::addRow("%s: no times handed back", name)
            << op << 1 << std::string() << false << 1 << std::string("1700000000") << std::string("1700003600");
        // The result holder is filled although the save is refused. The times in it must not reach
        // the record.
        QTest::addRow("%s: refused", name)
            << op << 0 << saved << false << 0 << std::string("1700000000") << std::string("1700003600");
        // Saved in the ERP: a result that cannot be read does not make it a refusal.
        QTest::addRow("%s: result unreadable", name)
            << op << 1 << saved << true << 1 << std::string("1700000000") << std::string("1700003600");
    }
    // The planned activity's save answers 0 for saved; its text is its only answer holder.
    QTest::addRow("planned activity: saved, its text unreadable")
        << int(SavePlanned) << 0 << saved << true << 1 << std::string("1700000000") << std::string("1700003600");
}

void TestErpReplan::savedTimes()
{
    QFETCH(int, op);
    QFETCH(int, answer);
    QFETCH(std::string, result);
    QFETCH(bool, resultUnreadable);
    QFETCH(int, expected);
    QFETCH(std::string, start);
    QFETCH(std::string, finish);

    erptest::ConnectedErp erp;
    // The position is that of the holder with the saved times: 5 for an order, 7 for an activity
    // with its two engineers and its line, and 6 for a planned activity.
    erp.on(MethodOf(op)).answer(answer).text(op == SaveOrder ? 5 : op == SaveActivity ? 7 : 6, result);
    // The method still answers; what fails is member 3 of the text holder, used when its text is
    // read back. The operation therefore already knows that the ERP has saved when it meets the
    // error.
    if (resultUnreadable)
        erp.on(ErpObject::TextHolder, 3).fail();
    Input in;
    std::string text = "caller's";
    QCOMPARE(Run(op, in, &text), expected);
    // The planned-activity row takes the else branch too. There it shows that saving a planned
    // activity leaves the separate activity record at its default times.
    if (op == SaveOrder) {
        QCOMPARE(in.order.Field(COrderRecord::kPlannedStart), start);
        QCOMPARE(in.order.Field(COrderRecord::kPlannedFinish), finish);
    } else {
        QCOMPARE(in.activity.Field(CActivityRecord::kPlannedStart), start);
        QCOMPARE(in.activity.Field(CActivityRecord::kPlannedFinish), finish);
    }
    // A refusal may replace the text with the one from the error holder, so the comparison is made
    // for saved rows alone.
    if (expected)
        QCOMPARE(text, std::string("caller's"));
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
}

// The answer is 1 just where the board line still names the previous engineer and the new one is
// somebody else: line E12, previous E12, new E20. With previous E30 the line does not match, which
// gives 0.
void TestErpReplan::engineerMoved_data()
{
    QTest::addColumn<std::string>("lineEngineer");
    QTest::addColumn<std::string>("newEngineer");
    QTest::addColumn<std::string>("previousEngineer");
    QTest::addColumn<int>("expected");

    QTest::newRow("to the order's engineer") << std::string("E12") << std::string("E12") << std::string("E12") << 0;
    QTest::newRow("away from the order's engineer")
        << std::string("E12") << std::string("E20") << std::string("E12") << 1;
    QTest::newRow("between two others") << std::string("E12") << std::string("E20") << std::string("E30") << 0;
    // Codes are compared letter for letter: e12 on the line is not the previous engineer E12, so
    // this is no move.
    QTest::newRow("letter case differs") << std::string("e12") << std::string("E20") << std::string("E12") << 0;
    QTest::newRow("no board line") << std::string() << std::string("E20") << std::string("E12") << 0;
}

void TestErpReplan::engineerMoved()
{
    QFETCH(std::string, lineEngineer);
    QFETCH(std::string, newEngineer);
    QFETCH(std::string, previousEngineer);
    QFETCH(int, expected);

    erptest::ConnectedErp erp;
    COrderRecord line;
    line.SetField(COrderRecord::kOrderNumber, "ORD-7");
    line.SetField(COrderRecord::kEngineerCode, lineEngineer);
    std::string tag;
    line.GetTag(tag);
    // The ERP answers with the whole line as a tag in the holder after the order number. An empty
    // engineer in the row stands for no line at all, so the text stays empty instead of carrying a
    // tag without an engineer.
    erp.on(90).text(2, lineEngineer.empty() ? std::string() : tag);
    QCOMPARE(ErpIsOrderEngineerMoved(erptest::Context(7), "ORD-7", newEngineer, previousEngineer), expected);
}

void TestErpReplan::timesBeyond32Bits_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<std::string>("start");  // planned start field, or start for the overlaps
    QTest::addColumn<bool>("sent");

    for (int op : {CheckOrder, SaveOrder, CheckActivity, SaveActivity, CheckPlanned, SavePlanned, CheckCalendar,
                   CheckObjectCalendar, OrderOverlap, ActivityOverlap}) {
        // The three rows sit on the edges of a signed 32-bit number: 2147483648 and -2147483649
        // are one step outside it and must not be sent, 2147483647 is the largest that may be. A
        // wrapped value would reach the ERP as a quite different time.
        QTest::addRow("%s: 2^31", NameOf(op)) << op << std::string("2147483648") << false;
        QTest::addRow("%s: below -2^31", NameOf(op)) << op << std::string("-2147483649") << false;
        QTest::addRow("%s: 2^31 - 1 still fits", NameOf(op)) << op << std::string("2147483647") << true;
    }
    // The leading blank and more digits than 64 bits can hold check the reading of the field
    // itself, before any range test. The row uses the order check because the overlaps get their
    // start through std::stol, which throws on such a number.
    QTest::newRow("many digits") << int(CheckOrder) << std::string(" 99999999999999999999999") << false;
    QTest::newRow("-2^31 fits") << int(CheckOrder) << std::string("-2147483648") << true;
}

void TestErpReplan::timesBeyond32Bits()
{
    QFETCH(int, op);
    QFETCH(std::string, start);
    QFETCH(bool, sent);

    erptest::ConnectedErp erp;
    erp.always(MethodOf(op)).answer(1);
    Input in;
    // The same start goes into all three records, and each operation reads the one it works on.
    // The finish keeps its default, so at 2^31 - 1 the start lies after it, and the call is still
    // expected to go out.
    in.order.SetField(COrderRecord::kPlannedStart, start);
    in.activity.SetField(CActivityRecord::kPlannedStart, start);
    in.planned.SetField(CPlannedActivityRecord::kPlannedStart, start);
    if (op == OrderOverlap || op == ActivityOverlap)
        in.start = std::stol(start);
    // Taken after the start was put in, so the comparison below finds changes made by the
    // operation and not those made here.
    const Input before = in;
    std::string text = "caller's";

    const int result = Run(op, in, &text);
    if (!sent) {
        // A time that does not fit stops the operation before its first call, the company
        // included. The text stays the caller's even for the checks that report a failed
        // connection, since nothing was wrong with the connection.
        QCOMPARE(result, 0);
        QCOMPARE(erp.dispids(), Ids{});
        QCOMPARE(text, std::string("caller's"));
        QVERIFY(in.order.Fields() == before.order.Fields());
        QVERIFY(in.activity.Fields() == before.activity.Fields());
        return;
    }
    QCOMPARE(result, op == CheckPlanned || op == SavePlanned ? 0 : 1);  // those two take 0 for yes
    const auto call = erp.callsTo(MethodOf(op)).at(0);
    // The start stands at a different position from one operation to another, so its printed form
    // is looked for among all the arguments.
    const bool seen = std::find(call.args.begin(), call.args.end(), "I4(" + std::to_string(std::stol(start)) + ")") !=
                      call.args.end();
    QVERIFY(seen);
}

// The class with Q_OBJECT is declared in this source, so the moc output has to be included below
// it; without that the link lacks its meta-object code.
QTEST_GUILESS_MAIN(TestErpReplan)
#include "tst_erpreplan.moc"
