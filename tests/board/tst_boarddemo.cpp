// The planning board of the demo service department, end to end: the ERP
// server on a demo database, the gateway, the board control and the real
// scheduling control. The board a planner sees is rendered and read back
// pixel by pixel: one row per engineer, blocks in their status colours,
// hatched activities, orders with markers; it scrolls, prints and takes a
// block dragged with the mouse.
#include "board/boardcontrol.h"
#include "erp/erpboardqueries.h"
#include "erp/erpconnection.h"
#include "erp/erpreference.h"
#include "platform/erpserver/classes.h"
#include "platform/sched/schedwidget.h"
#include "tests/fixtures/demoerp.h"
#include "tests/fixtures/gestures.h"
#include "tests/fixtures/guards.h"
#include "tests/fixtures/schedclock.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

constexpr int kCompany = 100;
// Monday 2 March 2026, 10:30 in the time zone below.
constexpr time32_t kNow = 1772443800;

using R = COrderRecord;
using A = CActivityRecord;

// Status colour index of each order and activity status, as the legend
// shows them.
const std::map<int, int> kStatusColorIndex = {{5, 0}, {10, 1}, {15, 2}, {20, 3}, {23, 4}, {25, 5}, {35, 6}};
constexpr int kBlockedColorIndex = 7;
constexpr int kEmergencyColorIndex = 8;

QColor Qc(COLORREF c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// The planner's login and selection: a service centre (or "ALL"), every
// area and engineer, the default setting otherwise, with the hatch patterns given
// to the first six service procedures.
CSessionContext PlannerContext(const std::string& centre, const CCodeDescList& procedures)
{
    CSessionContext c = fixtures::DemoPlannerContext(kCompany);
    c.m_selection.SetServiceCenter(centre);
    int row = 1;
    for (const CCodeDescPair& p : procedures) {
        if (row > 6)
            break;
        c.m_colorConfig.SetHatch(row++, CCodeDescPair(p.GetCode(), ""));
    }
    return c;
}

// The board's event sink, recording every event with what had happened to
// the mouse by then.
struct Sink : sched::SchedEventSink {
    struct Event {
        com::DISPID id;
        int block;
        bool afterRelease;
    };
    std::vector<Event> events;
    bool released = false;
    void OnEvent(com::DISPID id, com::Args& args) override
    {
        int block = -1;
        if ((id == sched::event::BlockMoved || id == sched::event::BlockMoving) && !args.empty())
            block = args[0].coercedTo(com::VT_I4).i4();
        events.push_back({id, block, released});
    }
    int count(com::DISPID id) const
    {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [id](const Event& e) { return e.id == id; }));
    }
};

// The real control with the board control bound to it, filled the way the
// loaders fill it.
struct DemoBoard {
    sched::SchedWidget widget;
    CBoardControl board;
    CEmployeeList engineers;
    // Per block: the order or activity it shows (progress blocks that of
    // their main block), and the main blocks.
    std::vector<COrderRecord> orders;
    std::vector<CActivityRecord> activities;
    std::vector<int> mainBlocks;

    DemoBoard()
    {
        widget.resize(1600, 520);
        widget.show();
        const com::Ptr<sched::SchedDispatch> d = widget.dispatch();
        board.SetDispatch(d, [d](com::DISPID id, com::Args& a, com::VARTYPE vt, com::Variant* r) {
            return d->InvokeRef(id, a, vt, r);
        });
    }

    void load(const CSessionContext& context, int dataView)
    {
        CSessionContext c = context;
        c.m_viewSettings.DataView(dataView);
        board.m_context = c;
        for (int i = 1; i <= 6; ++i)
            c.m_colorConfig.GetHatch(i, &board.m_stylePairs[static_cast<std::size_t>(i - 1)]);
        board.Clear("Service\nEngineer");
        board.SetTimeScale(CViewSettings::Hours);
        const CViewSettings& v = c.m_viewSettings;
        board.SetTimeScaleStart(0, TimeToText(v.BeginDate()));
        board.SetTimeScaleEnd(0, TimeToText(v.EndDate()));
        board.SetTimeScaleCurrent(0, TimeToText(v.ViewDate()));
        std::int32_t first = 0, second = 0;
        ErpGetBoardNumbers(&first, &second);
        board.SetErpStartValue2(second);
        board.SetErpStartValue1(static_cast<short>(first));
        COLORREF background[CViewSettings::kBackgroundColorCount] = {};
        for (int i = 0; i < CViewSettings::kBackgroundColorCount; ++i)
            v.GetBackgroundColor(i, &background[i]);
        board.SetBarAreaColor(background[0]);
        board.SetResourceHeaderColor(background[1]);
        board.SetResourceViewColor(background[2]);
        board.SetTimeScaleColor(0, background[3]);

        ErpLoadEmployees(c, &engineers);
        for (const CEmployeeRecord& e : engineers) {
            board.AddEmployeeRow(e.Field(CEmployeeRecord::kName), e.Field(CEmployeeRecord::kCode));
            if (dataView == CViewSettings::OrdersByEmployee) {
                COrderList list;
                if (ErpLoadOrdersOfEmployee(c, e, &list) != 1)
                    continue;
                for (const COrderRecord& o : list) {
                    const int before = board.m_nBlockCount;
                    board.AddOrderToCurrentRow("", o);
                    if (board.m_nBlockCount > before)
                        note(before, board.m_nBlockCount, o, CActivityRecord());
                }
            } else {
                CActivityList list;
                if (ErpLoadActivitiesOfEmployee(c, e, &list) != 1)
                    continue;
                for (const CActivityRecord& a : list) {
                    const int before = board.m_nBlockCount;
                    board.AddActivityToCurrentRow("", a);
                    if (board.m_nBlockCount > before)
                        note(before, board.m_nBlockCount, COrderRecord(), a);
                }
            }
        }
        board.SetRedraw(true);
        QCoreApplication::processEvents();
    }

    const sched::SchedModel& model() const { return widget.model(); }

    // The main blocks whose rectangle lies wholly inside the bar area of
    // the viewport, wide enough to show their fill.
    std::vector<int> visibleMainBlocks(double minWidth = 12) const
    {
        const QRect area(widget.resourceWidth() + 1, widget.headerHeight() + 1,
                         widget.viewport()->width() - widget.resourceWidth() - 2,
                         widget.viewport()->height() - widget.headerHeight() - 2);
        std::vector<int> out;
        for (int k : mainBlocks) {
            const QRectF r = widget.blockRect(k);
            if (r.width() >= minWidth && area.contains(r.toAlignedRect()))
                out.push_back(k);
        }
        return out;
    }

    // The first row at the top of the bar area, and the time at its left edge.
    int firstVisibleRow() const { return widget.hitTestRow(widget.resourceWidth() + 1, widget.headerHeight() + 1); }
    sched::LocalSeconds firstVisibleTime() const { return widget.timeAtX(widget.resourceWidth()); }

private:
    void note(int first, int end, const COrderRecord& o, const CActivityRecord& a)
    {
        orders.resize(static_cast<std::size_t>(end));
        activities.resize(static_cast<std::size_t>(end));
        for (int k = first; k < end; ++k) {
            orders[static_cast<std::size_t>(k)] = o;
            activities[static_cast<std::size_t>(k)] = a;
        }
        mainBlocks.push_back(first);
    }
};

// The pixels strictly inside a block's frame.
QRect Interior(const QRectF& r)
{
    return r.toAlignedRect().adjusted(2, 2, -2, -2);
}

// The colour that covers the most pixels of the rectangle.
QColor DominantColor(const QImage& image, const QRect& rect)
{
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    QRgb best = 0;
    int most = -1;
    for (const auto& [rgb, n] : counts)
        if (n > most) {
            best = rgb;
            most = n;
        }
    return QColor(best);
}

// The share of the rectangle's pixels for which `match` holds.
template <class Match> double Share(const QImage& image, const QRect& rect, Match match)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += match(image.pixelColor(x, y)) ? 1 : 0;
    return rect.isEmpty() ? 0 : static_cast<double>(n) / (rect.width() * rect.height());
}

}  // namespace

class TestBoardDemo : public QObject {
    Q_OBJECT

    std::optional<fixtures::ZoneAndClock> m_time;
    std::optional<fixtures::SchedClockGuard> m_schedClock;
    QTemporaryDir m_dir;
    std::string m_centre;
    CCodeDescList m_procedures;
    bool m_connected = false;

    CSessionContext context() const { return PlannerContext(m_centre, m_procedures); }

private slots:
    void initTestCase();
    void cleanupTestCase();

    void boardShowsTheEngineersAndTheirOrders();
    void activitiesAreHatchedByServiceProcedure();
    void scrollsThroughRowsAndTime();
    void printsEveryRowToPdf();
    void draggedBlockLandsOnAnotherRowAndTime();
};

void TestBoardDemo::initTestCase()
{
    m_time.emplace(fixtures::kCentralEurope, kNow);
    m_schedClock.emplace(QDateTime::fromSecsSinceEpoch(kNow));
    sched::SchedWidget::setPrintDialogHook([](QPrinter&, QWidget*) { return false; });

    QVERIFY(m_dir.isValid());
    const std::string path = m_dir.filePath("erp.sqlite").toStdString();
    QCOMPARE(fixtures::MakeDemoErp(path, {kCompany}, std::to_string(kNow)), std::string());
    QCOMPARE(ErpConnect(PlannerContext("ALL", {})), 1);
    m_connected = true;

    CServiceCenterList centres;
    QCOMPARE(ErpLoadServiceCenters(PlannerContext("ALL", {}), &centres), 1);
    CServiceCenterRecord centre;
    QVERIFY(centres.GetAt(0, centre));
    m_centre = centre.GetCode();
    QCOMPARE(ErpLoadServiceProcedures(PlannerContext(m_centre, {}), &m_procedures), 1);
    QVERIFY(m_procedures.GetCount() >= 6);
}

void TestBoardDemo::cleanupTestCase()
{
    if (m_connected)
        ErpDisconnect();
    erpserver::UnregisterClasses();
    unsetenv("DORVANE_ERP_DATABASE");
    sched::SchedWidget::setPrintDialogHook(nullptr);
    m_schedClock.reset();
    m_time.reset();
}

void TestBoardDemo::boardShowsTheEngineersAndTheirOrders()
{
    DemoBoard demo;
    QVERIFY(QTest::qWaitForWindowExposed(&demo.widget));
    demo.load(context(), CViewSettings::OrdersByEmployee);

    // One row per engineer, in the ERP's order, named and keyed.
    QVERIFY(demo.engineers.GetCount() >= 5);
    QCOMPARE(demo.model().rowCount(), demo.engineers.GetCount());
    QCOMPARE(demo.board.GetRowCount(), demo.engineers.GetCount());
    int r = 0;
    for (const CEmployeeRecord& e : demo.engineers) {
        QCOMPARE(demo.board.GetRowName(r), e.Field(CEmployeeRecord::kName));
        QCOMPARE(demo.board.GetRowKey(r), e.Field(CEmployeeRecord::kCode));
        QVERIFY(!e.Field(CEmployeeRecord::kName).empty());
        ++r;
    }

    const QImage image = demo.widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(image.save(m_dir.filePath("board.png")));
    // DORVANE_BOARDDEMO_PNG names a file to keep the picture in, for a look.
    if (const char* keep = std::getenv("DORVANE_BOARDDEMO_PNG"))
        image.save(QString::fromLocal8Bit(keep));

    // The board opens at the current time, with blocks of several
    // engineers in sight.
    const std::vector<int> visible = demo.visibleMainBlocks();
    std::set<int> rowsInSight;
    for (int k : visible)
        rowsInSight.insert(demo.model().block(k).row);
    QVERIFY2(visible.size() >= 8, std::to_string(visible.size()).c_str());
    QVERIFY(rowsInSight.size() >= 4);

    // Each block in sight is painted in the colour its order's status,
    // blocked flag or emergency flag gives, at the place the hit test finds.
    const CSessionContext c = context();
    std::set<int> statusesSeen;
    int withMarkers = 0;
    for (int k : visible) {
        const COrderRecord& o = demo.orders[static_cast<std::size_t>(k)];
        const int status = StrToLong(o.Field(R::kStatus));
        const auto known = kStatusColorIndex.find(status);
        QVERIFY2(known != kStatusColorIndex.end(), std::to_string(status).c_str());
        int index = known->second;
        if (o.Field(R::kBlocked) == "1")
            index = kBlockedColorIndex;
        else if (o.Field(R::kEmergency) == "1" && status != 20 && status != 23 && status != 25 && status != 35)
            index = kEmergencyColorIndex;
        COLORREF expected = 0;
        c.m_viewSettings.GetStatusColor(index, &expected);

        const QRectF rect = demo.widget.blockRect(k);
        const QPoint centre = rect.toRect().center();
        int hit = -1;
        QVERIFY(demo.board.HitTestBlock(static_cast<short>(centre.x()), static_cast<short>(centre.y()), &hit) > 0);
        QCOMPARE(demo.board.GetBlockRow(hit), demo.board.GetBlockRow(k));
        QCOMPARE(demo.board.GetBlockUser1(hit), o.Field(R::kOrderNumber));
        QVERIFY(demo.widget.rowRect(demo.model().block(k).row).contains(QPointF(0, rect.center().y())));

        const QColor seen = DominantColor(image, Interior(rect));
        QVERIFY2(seen == Qc(expected), qPrintable(QString("block %1 order %2 status %3: %4 instead of %5")
                                                      .arg(k)
                                                      .arg(QString::fromStdString(o.Field(R::kOrderNumber)))
                                                      .arg(status)
                                                      .arg(seen.name(), Qc(expected).name())));
        statusesSeen.insert(index);

        // Markers: dark outlines in the block's last pixels, where the label,
        // which starts at the left, does not reach on a long block.
        const bool marked =
            o.Field(R::kAppointment) == "1" || o.Field(R::kInterrupted) == "1" || o.Field(R::kBlocked) == "1";
        const QRect inner = Interior(rect);
        const QRect endBox(inner.right() - 9, inner.top(), 10, inner.height());
        const int fillValue = Qc(expected).value();
        const double dark =
            Share(image, endBox, [fillValue](const QColor& p) { return p.value() < fillValue * 6 / 10; });
        if (marked) {
            QVERIFY2(dark > 0.05, qPrintable(QString("markers of %1").arg(QString::fromStdString(o.Field(0)))));
            ++withMarkers;
        } else if (rect.width() >= 100) {
            QCOMPARE(dark, 0.0);
        }
    }
    QVERIFY(statusesSeen.size() >= 3);
    QVERIFY(withMarkers >= 1);
}

void TestBoardDemo::activitiesAreHatchedByServiceProcedure()
{
    DemoBoard demo;
    QVERIFY(QTest::qWaitForWindowExposed(&demo.widget));
    const CSessionContext c = context();
    demo.load(c, CViewSettings::ActivitiesByEmployee);
    QCOMPARE(demo.model().rowCount(), demo.engineers.GetCount());
    const std::vector<int> visible = demo.visibleMainBlocks(20);
    QVERIFY(visible.size() >= 4);
    const QImage hatched = demo.widget.grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The hatch of each block is the pattern whose service procedure the
    // activity has; the same board without hatches shows what it adds.
    std::map<int, int> hatchOf;
    for (int k : visible) {
        const std::string procedure = demo.activities[static_cast<std::size_t>(k)].Field(A::kServiceProcedure);
        int expected = 0;
        for (int i = 1; i <= 6; ++i)
            if (c.m_colorConfig.GetHatchCodeBuffer(i) == procedure)
                expected = i;
        const int bar = demo.board.GetBlockBar(k);
        QCOMPARE(demo.model().bar(bar).hatch, expected);
        hatchOf[k] = expected;
        demo.widget.model().editBar(bar).hatch = sched::HatchNone;
    }
    demo.widget.model().barChanged();
    const QImage plain = demo.widget.grab().toImage().convertToFormat(QImage::Format_RGB32);

    std::set<int> patterns;
    for (int k : visible) {
        const QRect inner = Interior(demo.widget.blockRect(k));
        int differing = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                differing += hatched.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
        const double share = static_cast<double>(differing) / (inner.width() * inner.height());
        if (hatchOf[k] == 0) {
            QCOMPARE(share, 0.0);
        } else {
            QVERIFY2(share > 0.08, qPrintable(QString("block %1 hatch %2: %3").arg(k).arg(hatchOf[k]).arg(share)));
            patterns.insert(hatchOf[k]);
        }
    }
    QVERIFY(patterns.size() >= 2);
}

void TestBoardDemo::scrollsThroughRowsAndTime()
{
    // The whole department, more rows than the window shows.
    DemoBoard demo;
    demo.widget.resize(1200, 400);
    QVERIFY(QTest::qWaitForWindowExposed(&demo.widget));
    demo.load(PlannerContext("ALL", m_procedures), CViewSettings::OrdersByEmployee);
    const int rows = demo.model().rowCount();
    QVERIFY(rows > (demo.widget.viewport()->height() - demo.widget.headerHeight()) / 20);

    const auto wheel = [&](QPoint angle) {
        const QPointF at(demo.widget.viewport()->width() / 2.0, demo.widget.viewport()->height() / 2.0);
        QWheelEvent e(at, demo.widget.viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(demo.widget.viewport(), &e);
        QCoreApplication::processEvents();
    };

    // Down by the wheel: later rows come to the top, names and blocks alike.
    QCOMPARE(demo.firstVisibleRow(), 0);
    const int block = demo.board.GetNextBlock(-1, 5);
    QVERIFY(block >= 0);
    const double blockTop = demo.widget.blockRect(block).top();
    wheel(QPoint(0, -120));
    const int first = demo.firstVisibleRow();
    QVERIFY(first > 0);
    const double moved = demo.widget.rowRect(0).top() - demo.widget.headerHeight();
    QVERIFY(moved < 0);
    QCOMPARE(demo.widget.blockRect(block).top(), blockTop + moved);

    // To the end with the scroll bar: the last row is in sight, then back.
    demo.widget.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    QCoreApplication::processEvents();
    const QRectF last = demo.widget.rowRect(rows - 1);
    QVERIFY(last.bottom() <= demo.widget.viewport()->height());
    QCOMPARE(demo.widget.hitTestRow(10, static_cast<int>(last.center().y())), rows - 1);
    demo.widget.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(demo.firstVisibleRow(), 0);

    // In time: the sideways wheel moves on, the page step moves a page on.
    const sched::LocalSeconds t0 = demo.firstVisibleTime();
    wheel(QPoint(-120, 0));
    const sched::LocalSeconds t1 = demo.firstVisibleTime();
    QVERIFY(t1 > t0);
    const sched::LocalSeconds shown = demo.widget.timeAtX(demo.widget.viewport()->width()) - t1;
    demo.widget.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCoreApplication::processEvents();
    const sched::LocalSeconds t2 = demo.firstVisibleTime();
    QVERIFY(std::abs((t2 - t1) - shown) <= 3600);
    QCOMPARE(demo.firstVisibleRow(), 0);
}

void TestBoardDemo::printsEveryRowToPdf()
{
    DemoBoard demo;
    QVERIFY(QTest::qWaitForWindowExposed(&demo.widget));
    demo.load(PlannerContext("ALL", m_procedures), CViewSettings::OrdersByEmployee);
    QVERIFY(demo.model().rowCount() >= 30);

    const QString file = m_dir.filePath("board.pdf");
    int dialogs = 0;
    sched::SchedWidget::setPrintDialogHook([&](QPrinter& printer, QWidget*) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    });
    demo.board.SetPrintEnable(true);
    demo.board.SetPrintAction(1);
    sched::SchedWidget::setPrintDialogHook([](QPrinter&, QWidget*) { return false; });
    QCOMPARE(dialogs, 1);

    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.size() > 10000);
    const int pages = static_cast<int>(
        QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
    QVERIFY2(pages >= 2, std::to_string(pages).c_str());
}

void TestBoardDemo::draggedBlockLandsOnAnotherRowAndTime()
{
    DemoBoard demo;
    QVERIFY(QTest::qWaitForWindowExposed(&demo.widget));
    demo.load(context(), CViewSettings::OrdersByEmployee);
    Sink sink;
    demo.widget.setEventSink(&sink);

    // An order in sight that can be moved, and a row two rows away.
    const QRect bars(demo.widget.resourceWidth(), demo.widget.headerHeight(),
                     demo.widget.viewport()->width() - demo.widget.resourceWidth(),
                     demo.widget.viewport()->height() - demo.widget.headerHeight());
    const double twoHours = demo.widget.xOfTime(kNow + 7200) - demo.widget.xOfTime(kNow);
    int k = -1;
    for (int candidate : demo.visibleMainBlocks(20)) {
        const QRectF r = demo.widget.blockRect(candidate);
        if (demo.model().isDraggable(candidate) &&
            bars.contains(QPoint(static_cast<int>(r.right() + twoHours), bars.top() + 1)) &&
            demo.model().block(candidate).row + 2 < demo.model().rowCount()) {
            k = candidate;
            break;
        }
    }
    QVERIFY(k >= 0);
    COrderRecord before;
    demo.board.GetBlockOrder(k, 1, &before);
    const int fromRow = demo.board.GetBlockRow(k);
    const int toRow = fromRow + 2;
    const QPoint from = demo.widget.blockRect(k).toRect().center();
    const QPoint to(from.x() + static_cast<int>(std::lround(twoHours)),
                    demo.widget.rowRect(toRow).toRect().center().y());

    fixtures::DragAndDrop(demo.widget.viewport(), from, to);
    sink.released = true;
    QTRY_COMPARE(sink.count(sched::event::BlockMoved), 1);

    // 45 while dragging, 46 for the same block only after the release.
    QCOMPARE(sink.count(sched::event::BlockMoving), 1);
    for (const Sink::Event& e : sink.events) {
        if (e.id == sched::event::BlockMoving)
            QVERIFY(!e.afterRelease && e.block == k);
        if (e.id == sched::event::BlockMoved)
            QVERIFY(e.afterRelease && e.block == k);
    }

    // The order now lies on the other engineer's row, two hours later
    // (to the control's snap), as long as before.
    QCOMPARE(demo.board.GetBlockRow(k), toRow);
    CEmployeeRecord engineer;
    demo.board.GetRowEmployee(toRow, &engineer);
    CEmployeeRecord expectedEngineer;
    QVERIFY(demo.engineers.GetAt(toRow, expectedEngineer));
    QCOMPARE(engineer.Field(CEmployeeRecord::kCode), expectedEngineer.Field(CEmployeeRecord::kCode));
    COrderRecord after;
    demo.board.GetBlockOrder(k, 1, &after);
    QCOMPARE(after.Field(R::kOrderNumber), before.Field(R::kOrderNumber));
    const time32_t start = StrToLong(before.Field(R::kPlannedStart));
    const time32_t finish = StrToLong(before.Field(R::kPlannedFinish));
    const time32_t newStart = StrToLong(after.Field(R::kPlannedStart));
    const int snap = demo.model().snapMinutes() * 60;
    // A pixel is 90 seconds on the hours scale.
    QVERIFY2(std::abs(newStart - (start + 7200)) <= snap / 2 + 90,
             qPrintable(QString("%1 -> %2, snap %3").arg(start).arg(newStart).arg(snap)));
    QCOMPARE(StrToLong(after.Field(R::kPlannedFinish)) - newStart, finish - start);

    // And it is painted there in its colour.
    const QImage image = demo.widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRectF landed = demo.widget.blockRect(k);
    QVERIFY(demo.widget.rowRect(toRow).contains(QPointF(0, landed.center().y())));
    QCOMPARE(DominantColor(image, Interior(landed)), Qc(demo.model().barOf(demo.model().block(k)).color));
    demo.widget.setEventSink(nullptr);
}

QTEST_MAIN(TestBoardDemo)
#include "tst_boarddemo.moc"
