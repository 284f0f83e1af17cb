// A planner's day on the demo ERP in a temporary database, with the mouse
// on the board: an order dragged to another engineer is saved and still
// there after Reload, one the ERP refuses comes back and stays back, an
// order interrupted and let proceed from the context menu keeps that over
// Reload, and a double-click opens the order's sheet.
#include "viewtest.h"

#include "erp/erpconnection.h"
#include "platform/afx/menu.h"
#include "platform/afx/msgbox.h"
#include "platform/afx/propsheet.h"
#include "platform/erpserver/session.h"
#include "platform/erpserver/store.h"
#include "res/resource.h"
#include "tests/fixtures/dialogscript.h"

#include <QContextMenuEvent>
#include <QtTest>

using viewtest::ViewWindow;

namespace {

using R = COrderRecord;

// The order of a block as the board holds it.
COrderRecord OrderOf(CDorvaneView& view, int block)
{
    COrderRecord order;
    view.m_board.GetBlockOrder(block, 1, &order);
    return order;
}

// The first main block of the board whose order is in `status`, on a row
// with another row below it; -1 when none.
int FindOrderBlock(CDorvaneView& view, int status, bool interrupted = false)
{
    CBoardControl& b = view.m_board;
    const sched::SchedModel& model = view.GetBoardWidget()->model();
    for (int k = 0; k < model.blockCount(); ++k) {
        if (model.isDependent(k) || model.block(k).row + 1 >= model.rowCount())
            continue;
        COrderRecord order;
        b.GetBlockOrder(k, 1, &order);
        if (StrToLong(order.Field(R::kStatus)) == status &&
            (StrToLong(order.Field(R::kInterrupted)) == 1) == interrupted)
            return k;
    }
    return -1;
}

// The main block of an order after a reload.
int BlockOf(CDorvaneView& view, const std::string& number)
{
    const sched::SchedModel& model = view.GetBoardWidget()->model();
    for (int k = 0; k < model.blockCount(); ++k) {
        if (!model.isDependent(k) && view.m_board.GetBlockUser1(k) == number)
            return k;
    }
    return -1;
}

// Brings a block into sight, a little right of the board's left edge.
void ShowBlock(CDorvaneView& view, int block)
{
    sched::SchedWidget& board = *view.GetBoardWidget();
    board.scrollToRow(board.model().block(block).row);
    board.scrollToTime(board.model().block(block).begin);
}

// Answers every box as a planner who wants the move: Yes to each question,
// OK to each note; keeps their texts.
class YesToAll {
public:
    YesToAll()
    {
        m_old = afx::SetMessageBoxHook([this](const afx::MessageBoxRequest& r) {
            texts.push_back(r.text);
            return (r.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
        });
    }
    ~YesToAll() { afx::SetMessageBoxHook(std::move(m_old)); }
    YesToAll(const YesToAll&) = delete;
    YesToAll& operator=(const YesToAll&) = delete;
    std::vector<std::string> texts;

private:
    afx::MessageBoxHook m_old;
};

// Chooses a command of the next pop-up menu.
UINT ChooseFromMenu(CDorvaneView& view, int block, UINT command)
{
    UINT chosen = 0;
    afx::PopupMenuHook old = afx::SetPopupMenuHook([&](const afx::PopupMenuRequest& r) {
        for (const afx::MenuItem& item : r.menu->items) {
            if (item.id == command && !item.grayed)
                chosen = command;
        }
        return chosen;
    });
    QWidget* viewport = view.GetBoardWidget()->viewport();
    const QPoint at = viewtest::BlockPoint(*view.GetBoardWidget(), block);
    QTest::mousePress(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &request);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
    afx::SetPopupMenuHook(std::move(old));
    return chosen;
}

}  // namespace

class TestViewPlanner : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void orderDraggedToAnotherEngineerStaysAfterReload();
    void orderTheErpRefusesComesBack();
    void interruptAndProceedStayAfterReload();
    void interruptTheStoreCannotTakeSaysWhy_data();
    void interruptTheStoreCannotTakeSaysWhy();
    void doubleClickOpensTheOrdersSheet();

private:
    std::unique_ptr<viewtest::DemoErp> m_erp;
};

void TestViewPlanner::initTestCase()
{
    m_erp = std::make_unique<viewtest::DemoErp>();
}

void TestViewPlanner::cleanupTestCase()
{
    m_erp.reset();
}

void TestViewPlanner::init()
{
    viewtest::DemoErp::ResetCurrent();
}

void TestViewPlanner::orderDraggedToAnotherEngineerStaysAfterReload()
{
    ViewWindow window;
    CDorvaneView& view = window.view();
    view.OnTimescaleHour();
    CBoardControl& b = view.m_board;
    const int block = FindOrderBlock(view, 10);
    QVERIFY(block >= 0);
    const std::string number = b.GetBlockUser1(block);
    const int toRow = b.GetBlockRow(block) + 1;
    const std::string engineer = b.GetRowKey(toRow);
    ShowBlock(view, block);

    YesToAll planner;
    viewtest::DragBlock(view, block, toRow, 60);
    QVERIFY(!planner.texts.empty());
    QCOMPARE(b.GetRowKey(b.GetBlockRow(block)), engineer);
    const std::string begin = b.GetBlockBegin(block);
    const std::string end = b.GetBlockEnd(block);

    view.OnFileReload();
    const int again = BlockOf(view, number);
    QVERIFY(again >= 0);
    QCOMPARE(b.GetRowKey(b.GetBlockRow(again)), engineer);
    QCOMPARE(b.GetBlockBegin(again), begin);
    QCOMPARE(b.GetBlockEnd(again), end);
    QCOMPARE(b.GetBlockUser2(again), engineer);
}

void TestViewPlanner::orderTheErpRefusesComesBack()
{
    ViewWindow window;
    CDorvaneView& view = window.view();
    view.OnTimescaleHour();
    CBoardControl& b = view.m_board;
    // Completed work can no longer be re-planned.
    const int block = FindOrderBlock(view, 20);
    QVERIFY(block >= 0);
    const std::string number = b.GetBlockUser1(block);
    const std::string row = b.GetRowKey(b.GetBlockRow(block));
    const std::string begin = b.GetBlockBegin(block);
    ShowBlock(view, block);

    YesToAll planner;
    viewtest::DragBlock(view, block, b.GetBlockRow(block) + 1, 60);
    QCOMPARE(planner.texts.back(), "Order " + number + " is Completed and can no longer be re-planned.");
    QCOMPARE(b.GetRowKey(b.GetBlockRow(block)), row);
    QCOMPARE(b.GetBlockBegin(block), begin);

    view.OnFileReload();
    const int again = BlockOf(view, number);
    QCOMPARE(b.GetRowKey(b.GetBlockRow(again)), row);
    QCOMPARE(b.GetBlockBegin(again), begin);
}

void TestViewPlanner::interruptAndProceedStayAfterReload()
{
    ViewWindow window;
    CDorvaneView& view = window.view();
    CBoardControl& b = view.m_board;
    const int block = FindOrderBlock(view, 15);
    QVERIFY(block >= 0);
    const std::string number = b.GetBlockUser1(block);
    const auto interrupted = [&](int k) { return StrToLong(OrderOf(view, k).Field(R::kInterrupted)) == 1; };

    int k = block;
    for (const auto& [command, after] : {std::pair{ID_TIMEBLOCK_INTERRUPT, true}, {ID_TIMEBLOCK_PROCEED, false}}) {
        ShowBlock(view, k);
        QCOMPARE(ChooseFromMenu(view, k, command), command);
        QCOMPARE(interrupted(k), after);
        view.OnFileReload();
        k = BlockOf(view, number);
        QVERIFY(k >= 0);
        QCOMPARE(interrupted(k), after);
    }
}

void TestViewPlanner::interruptTheStoreCannotTakeSaysWhy_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only") << "read-only" << "The ERP database cannot be written (it is read-only).";
    QTest::newRow("busy") << "busy" << "The ERP database is busy: other saves kept it locked for more than 5 seconds.";
    QTest::newRow("disk full") << "full" << "The ERP database cannot be written: the disk is full.";
}

void TestViewPlanner::interruptTheStoreCannotTakeSaysWhy()
{
    QFETCH(QString, store);
    QFETCH(QString, reason);
    ViewWindow window;
    CDorvaneView& view = window.view();
    const int block = FindOrderBlock(view, 15);
    QVERIFY(block >= 0);
    const std::string number = view.m_board.GetBlockUser1(block);
    // The order's flag, the marker of its bar and where the block begins.
    const auto shown = [&](int k) {
        const sched::SchedModel& model = view.GetBoardWidget()->model();
        return OrderOf(view, k).Field(R::kInterrupted) + "/" +
               std::to_string(model.bar(view.m_board.GetBlockBar(k)).start.style) + "/" + view.m_board.GetBlockBegin(k);
    };
    const std::string before = shown(block);
    auto* session = dynamic_cast<erpserver::CErpSession*>(g_erpSession.get());
    QVERIFY(session != nullptr);
    erpserver::Store& server = *session->store();
    erpserver::Store other(m_erp->DatabasePath(), erpserver::Store::OpenMode::ExistingOnly);

    ShowBlock(view, block);
    YesToAll planner;
    const auto interrupt = [&] { QCOMPARE(ChooseFromMenu(view, block, ID_TIMEBLOCK_INTERRUPT), ID_TIMEBLOCK_INTERRUPT); };
    if (store == "read-only") {
        server.exec("PRAGMA query_only = 1");
        interrupt();
        server.exec("PRAGMA query_only = 0");
    } else if (store == "busy") {
        // Another planner's save holds the database past the wait.
        server.exec("PRAGMA busy_timeout = 50");
        other.transaction([&] {
            other.exec("CREATE TABLE held (x)");
            interrupt();
        });
        server.exec("PRAGMA busy_timeout = 5000");
    } else {
        // The store fills up while the order is written.
        other.exec("CREATE TABLE filler (x BLOB)");
        other.exec("CREATE TRIGGER fill AFTER UPDATE ON orders BEGIN INSERT INTO filler VALUES (zeroblob(100000)); END");
        erpserver::Statement& pages = server.prepare("PRAGMA page_count");
        QVERIFY(pages.step());
        const std::string count = std::to_string(pages.columnInt(0));
        pages.clear();
        server.exec("PRAGMA max_page_count = " + count);
        interrupt();
        server.exec("PRAGMA max_page_count = 1073741823");
        other.exec("DROP TRIGGER fill");
        other.exec("DROP TABLE filler");
    }
    QCOMPARE(planner.texts, (std::vector<std::string>{reason.toStdString() + " Nothing was saved."}));
    QCOMPARE(shown(block), before);
    view.OnFileReload();
    const int again = BlockOf(view, number);
    QVERIFY(again >= 0);
    QCOMPARE(shown(again), before);
}

void TestViewPlanner::doubleClickOpensTheOrdersSheet()
{
    ViewWindow window;
    CDorvaneView& view = window.view();
    const int block = FindOrderBlock(view, 10);
    QVERIFY(block >= 0);
    ShowBlock(view, block);
    fixtures::DialogScript script;
    std::string caption;
    script.Dialog<CPropertySheet>([&](CPropertySheet& sheet) {
        sheet.GetWindowText(caption);
        sheet.PressButton(PSBTN_OK);
    });
    QWidget* viewport = view.GetBoardWidget()->viewport();
    const QPoint at = viewtest::BlockPoint(*view.GetBoardWidget(), block);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(caption, std::string("Service Order"));
}

QTEST_MAIN(TestViewPlanner)
#include "tst_view_planner.moc"
