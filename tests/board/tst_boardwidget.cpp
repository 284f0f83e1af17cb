// The board control on the real scheduling control: the same filling gives
// the same board as on the recording control, the board reads back what the
// control shows, and a block dragged with the mouse comes back as a record
// with its new engineer and times.
#include "boardtesthelpers.h"
#include "platform/sched/schedwidget.h"
#include "tests/fixtures/gestures.h"
#include "tests/fixtures/guards.h"
#include "tests/fixtures/schedclock.h"

#include <QImage>
#include <QtTest>

using namespace boardtest;
using R = COrderRecord;
using A = CActivityRecord;

namespace {

using RefInvoke = CSchedOCX::RefInvoke;

// Passes each event to a function that can be set after the sink is made; without one the event is
// ignored. The arguments go on by reference, so a handler can write to them.
struct Sink : sched::SchedEventSink {
    std::function<void(com::DISPID, com::Args&)> handler;
    void OnEvent(com::DISPID id, com::Args& args) override
    {
        if (handler)
            handler(id, args);
    }
};

// Two engineers with orders (one released, with its progress), an activity
// and a block that a release took away.
void Fill(CBoardControl& board)
{
    board.m_context = TestContext();
    // Set before the activity with service procedure PD is added.
    board.m_stylePairs[3] = CCodeDescPair("PD", "");
    board.Clear("Service\nEngineer");
    board.SetTimeScale(2);
    board.SetTimeScaleStart(0, TimeToText(At(0)));
    board.SetTimeScaleEnd(0, TimeToText(At(0) + 3 * 86400));
    board.SetErpStartValue2(30);
    // Orders and activities go to the row added last, so each engineer's row has to come before
    // its blocks.
    board.AddEmployeeRow("Anna Berg", "E1");
    // Becomes three blocks, 0 to 2, because it has travel and execution starts besides its planned
    // time. The later additions give one block each: 4712 is block 3, 4711 on Ben's row 4, the
    // activity 5 and the last order 6. The tests rely on these numbers.
    board.AddOrderToCurrentRow("", Make<R>({{R::kOrderNumber, "4711"},
                                            {R::kEngineerCode, "E1"},
                                            {R::kStatus, "15"},
                                            {R::kPlannedStart, Sec(At(8))},
                                            {R::kPlannedFinish, Sec(At(12))},
                                            {R::kTravelStart, Sec(At(8))},
                                            {R::kExecutionStart, Sec(At(9))},
                                            {R::kInterrupted, "1"}}));
    board.AddOrderToCurrentRow("", Make<R>({{R::kOrderNumber, "4712"},
                                            {R::kEngineerCode, "E1"},
                                            {R::kStatus, "10"},
                                            {R::kBlocked, "1"},
                                            {R::kPlannedStart, Sec(At(13))},
                                            {R::kPlannedFinish, Sec(At(16))}}));
    // The blank after the code is deliberate: FindRow("E2") still finds this row, while
    // FindRowExact("E2") answers -1.
    board.AddEmployeeRow("Ben Carter", "E2 ");
    // The same order number as on Anna's row, so a search has to use the engineer as well to find
    // the right block.
    board.AddOrderToCurrentRow("", Make<R>({{R::kOrderNumber, "4711"},
                                            {R::kEngineerCode, "E2"},
                                            {R::kStatus, "5"},
                                            {R::kAppointment, "1"},
                                            {R::kPlannedStart, Sec(At(10))},
                                            {R::kPlannedFinish, Sec(At(11))}}));
    board.AddActivityToCurrentRow("", Make<A>({{A::kOrderNumber, "4713"},
                                               {A::kActivityLine, "10"},
                                               {A::kStatus, "10"},
                                               {A::kServiceProcedure, "PD"},
                                               {A::kPlannedStart, Sec(At(10, 30))},
                                               {A::kPlannedFinish, Sec(At(14))}}));
    board.AddOrderToCurrentRow("", Make<R>({{R::kOrderNumber, "4711"},
                                            {R::kEngineerCode, "E2"},
                                            {R::kStatus, "10"},
                                            {R::kPlannedStart, Sec(At(14, 30))},
                                            {R::kPlannedFinish, Sec(At(15))}}));
    // Stands for the block that was taken away. It has to follow all the additions, since 6 is the
    // number the last one received. The mark goes on the block and on its bar, and the searches
    // and overlap checks then pass over it.
    board.SetBlockMark(6, 1);
    board.SetBarMark(board.GetBlockBar(6), 1);
    // Switched on after the filling is complete; the comparison with the real control checks that
    // it stays on.
    board.SetRedraw(true);
}

// What the board's operations answer on a filled board, as one text.
std::string Answers(CBoardControl& board)
{
    std::string out;
    auto add = [&](const std::string& s) { out += s + "\n"; };
    add("rows " + std::to_string(board.FindRow("E2")) + " " + std::to_string(board.FindRowExact("E2")));
    const COrderRecord key = Make<R>({{R::kOrderNumber, "4711"}});
    // Blocks 4 and 6 both carry 4711 for E2; the answer is 4, as 6 is marked.
    add("order block " + std::to_string(board.FindOrderBlock(1, key, "E2")));
    add("activity block " +
        std::to_string(board.FindActivityBlock(1, Make<A>({{A::kOrderNumber, "4713"}, {A::kActivityLine, "10"}}))));
    // GetFoundBlock reads the list this call leaves behind, so the collecting has to come first.
    // Block 4 is the only one found: 0 is the block asked from, and 6 is marked.
    const int n = board.CollectOrderBlocks(0, key);
    add("others " + std::to_string(n) + " first " + std::to_string(board.GetFoundBlock(0)));
    std::string text;
    // 11:30 to 12:30 runs into 4711, planned until 12:00. The text is passed to the outer + by
    // reference and read only after the call inside has filled it.
    add("overlap " +
        std::to_string(board.CheckOverlap(0, -1, TimeToDateTime(At(11, 30)), TimeToDateTime(At(12, 30)), &text)) +
        text);
    // The text is not cleared first, so the expected line shows both the result 0 and that the
    // earlier text still stands when nothing overlaps.
    add("block overlap " + std::to_string(board.CheckBlockOverlap(3, &text)) + text);
    text.clear();
    // Between 14:15 and 14:45 Ben's row holds only the marked block that starts at 14:30; the
    // activity ended at 14:00. The answer is therefore 0.
    add("marked " +
        std::to_string(board.CheckOverlap(1, -1, TimeToDateTime(At(14, 15)), TimeToDateTime(At(14, 45)), &text)) +
        text);
    COrderRecord order;
    // Reads an order back from what the control shows, to check that number, engineer, status and
    // times survive the way through the block.
    board.GetBlockOrder(4, 1, &order);
    add("read " + order.Field(R::kOrderNumber) + " " + order.Field(R::kEngineerCode) + " " + order.Field(R::kStatus) +
        " " + order.Field(R::kPlannedStart) + " " + order.Field(R::kPlannedFinish));
    return out;
}

}  // namespace

class TestBoardWidget : public QObject {
    Q_OBJECT

    std::optional<fixtures::ZoneAndClock> m_time;
    // Optional, so that the guards start in initTestCase in a fixed order and end before the test
    // object does.
    std::optional<fixtures::SchedClockGuard> m_schedClock;

private slots:
    void initTestCase()
    {
        // At() reads local time, so the zone comes first.
        m_time.emplace(fixtures::kCentralEurope, 0);
        m_time->set(At(10, 30));
        // The scheduling control has a clock of its own, so it is set to half past ten as well;
        // otherwise progress drawn up to the present would depend on when the test runs.
        m_schedClock.emplace(QDateTime(QDate(2024, 5, 6), QTime(10, 30)));
    }
    void cleanupTestCase()
    {
        // Released in the reverse order of their making.
        m_schedClock.reset();
        m_time.reset();
    }

    void realControlAgreesWithTheRecordingControl()
    {
        com::Ptr<RecordingControl> fake = RecordingControl::Make();
        CBoardControl onFake;
        // The callback holds its own reference to the control, so the control lives at least as
        // long as the board can call it.
        onFake.SetDispatch(fake, [fake](com::DISPID id, com::Args& a, com::VARTYPE vt, com::Variant* r) {
            return fake->InvokeRef(id, a, vt, r);
        });
        Fill(onFake);

        sched::SchedWidget widget;
        CBoardControl onWidget;
        Bind(onWidget, widget);
        Fill(onWidget);

        // Same blocks and bars.
        const sched::SchedModel& m = widget.model();
        // Compared before the loop, which uses the widget's count to index the recorded blocks.
        QCOMPARE(m.blockCount(), static_cast<int>(fake->blocks.size()));
        for (int k = 0; k < m.blockCount(); ++k) {
            const sched::Block& real = m.block(k);
            const RecordingControl::Block& recorded = fake->blocks[static_cast<std::size_t>(k)];
            QCOMPARE(real.row, recorded.row);
            // The widget holds times as values and the recording control as text, so the widget's
            // are formatted before they are compared.
            QCOMPARE(sched::FormatDateTime(real.begin), recorded.begin);
            QCOMPARE(sched::FormatDateTime(real.end), recorded.end);
            QCOMPARE(real.bar, recorded.bar);
            QCOMPARE(real.group, recorded.group);
            QCOMPARE(real.user, recorded.user);
            QCOMPARE(real.mark, recorded.mark);
        }
        QCOMPARE(m.barCount(), static_cast<int>(fake->bars.size()));
        // Starts at 1, so bar 0 is not compared. The attributes are compared with their type in
        // front, so a colour passed as I2 instead of I4 would fail.
        for (int b = 1; b < m.barCount(); ++b) {
            const sched::Bar& real = m.bar(b);
            auto attr = [&](int n) { return fake->barAttribute(b, n); };
            QCOMPARE("I4(" + std::to_string(real.color) + ")", attr(5));
            QCOMPARE("I2(" + std::to_string(real.hatch) + ")", attr(6));
            QCOMPARE("I2(" + std::to_string(real.start.style) + ")", attr(17));
            QCOMPARE("I2(" + std::to_string(real.end.style) + ")", attr(22));
            QCOMPARE("I4(" + std::to_string(real.end.color) + ")", attr(24));
        }
        QCOMPARE(m.row(1).key, std::string("E2 "));
        QCOMPARE(m.columnHeading(1), std::string("Service\nEngineer"));
        QVERIFY(m.redraw());
        QCOMPARE(m.scale().lower.unit, int(sched::UnitDay));

        // Same answers.
        const std::string expected = Answers(onFake);
        QCOMPARE(Answers(onWidget), expected);
        QCOMPARE(
            QString::fromStdString(expected),
            QString::fromStdString("rows 1 -1\norder block 4\nactivity block 5\nothers 1 first 4\n"
                                   "overlap 1Overlapped with  4711\nblock overlap 0Overlapped with  4711\nmarked 0\n"
                                   "read 4711 E2 5 " +
                                   Sec(At(10)) + " " + Sec(At(11)) + "\n"));
    }

    void draggedBlockComesBackWithItsNewPlace()
    {
        sched::SchedWidget widget;
        widget.resize(1000, 400);
        widget.show();
        // The rectangles and mouse positions used below need a window that is really shown and
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        CBoardControl board;
        Bind(board, widget);
        Fill(board);
        // Replaces the scale chosen in Fill; the drag needs an hour that is several pixels wide.
        board.SetTimeScale(1);
        // Brings the morning into view, so that the block to drag and the place to drop it can be
        // reached with the mouse.
        widget.scrollToTime(sched::ParseDateTime(TimeToText(At(6))).value());

        // The hit test finds the block under the mouse.
        const QPoint from = widget.blockRect(5).toRect().center();
        // Starts at -1, which is no block, so a hit test that leaves it unset is noticed.
        int hit = -1;
        QVERIFY(board.HitTestBlock(static_cast<short>(from.x()), static_cast<short>(from.y()), &hit) > 0);
        QCOMPARE(hit, 5);

        // The view's handlers read the record at the drop, as the re-plan does.
        Sink sink;
        COrderRecord dropped;
        CEmployeeRecord engineer;
        std::string overlap;
        bool overlaps = false;
        sink.handler = [&](com::DISPID id, com::Args& args) {
            if (id != sched::event::BlockMoved)
                return;
            // The block number is converted first, so the handler does not depend on the integer
            // type the event carries.
            const int k = args[0].coercedTo(com::VT_I4).i4();
            // The moved block is an activity, yet it is read as an order: the planned start can be
            // read that way too, and it is checked below.
            board.GetBlockOrder(k, 1, &dropped);
            board.GetRowEmployee(board.GetBlockRow(k), &engineer);
            overlaps = board.CheckBlockOverlap(k, &overlap);
        };
        widget.setEventSink(&sink);

        // Activity 4713 (10:30-14:00 on Ben's row) is block 5; drag it one
        // hour later onto Anna's row, over her blocked order 4712.
        const double hourWidth = widget.xOfTime(sched::ParseDateTime(TimeToText(At(11, 30))).value()) -
                                 widget.xOfTime(sched::ParseDateTime(TimeToText(At(10, 30))).value());
        QVERIFY(hourWidth > 4);
        // One hour to the right in time, and down the middle of Anna's row.
        const QPoint to(from.x() + static_cast<int>(hourWidth), widget.rowRect(0).toRect().center().y());
        fixtures::DragAndDrop(widget.viewport(), from, to);
        // Waits for the value, since the drop may be reported only after the gesture returns. The
        // code can only come from the handler, so the other results are filled in by then.
        QTRY_COMPARE(engineer.Field(CEmployeeRecord::kCode), std::string("E1"));

        CActivityRecord activity;
        board.GetBlockActivity(5, &activity);
        // Both ends move by the same hour: 10:30 to 14:00 becomes 11:30 to 15:00, so the length is
        // kept.
        QCOMPARE(activity.Field(A::kPlannedStart), Sec(At(11, 30)));
        QCOMPARE(activity.Field(A::kPlannedFinish), Sec(At(15)));
        QCOMPARE(activity.Field(A::kServiceProcedure), std::string("PD"));
        QCOMPARE(engineer.Field(CEmployeeRecord::kName), std::string("Anna Berg"));
        QVERIFY(overlaps);
        QCOMPARE(overlap, std::string("Overlapped with  4711"));  // the execution progress runs until now
        QCOMPARE(dropped.Field(R::kPlannedStart), Sec(At(11, 30)));
        // The sink and the variables its handler refers to are destroyed before the widget, so the
        // widget has to let go of them first.
        widget.setEventSink(nullptr);

        // The board shows the blocked order in its colour.
        QImage image(widget.viewport()->size(), QImage::Format_RGB32);
        widget.viewport()->render(&image);
        const QRect blocked = widget.blockRect(3).toRect();
        QVERIFY(blocked.width() > 10);
        // Its last half hour, which the dropped activity does not cover.
        const int x = static_cast<int>(widget.xOfTime(sched::ParseDateTime(TimeToText(At(15, 40))).value()));
        const QColor seen = image.pixelColor(x, blocked.center().y());
        QCOMPARE(seen, QColor(0x07, 0x01, 0x00));  // status colour 7, 0x00BBGGRR = 0x107
    }

private:
    // Gives the board both ways to call the control: the dispatch itself, and a callback for
    // InvokeRef. The captured pointer keeps the dispatch object alive with the board.
    static void Bind(CBoardControl& board, sched::SchedWidget& widget)
    {
        const com::Ptr<sched::SchedDispatch> d = widget.dispatch();
        board.SetDispatch(d, [d](com::DISPID id, com::Args& a, com::VARTYPE vt, com::Variant* r) {
            return d->InvokeRef(id, a, vt, r);
        });
    }
};

QTEST_MAIN(TestBoardWidget)
#include "tst_boardwidget.moc"
