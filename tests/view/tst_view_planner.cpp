// A planner's day on the demo ERP in a temporary database, with the mouse
// on the board: an order dragged to another engineer is saved and still
// there after Reload, one the ERP refuses comes back and stays back, an
// order interrupted and let proceed from the context menu keeps that over
// Reload, a double-click opens the order's sheet, a drag in a window of one
// company runs there while another window is in another company, a free
// order saved at new times shows as planned at once, a failed call leaves
// the ERP and the board as they were, and a second engineer's block never
// takes the order from its engineer: a hand-over the planner stops goes
// back, a move in time saves the order with its own engineer.
#include "viewtest.h"

#include "erp/erpboardqueries.h"
#include "erp/erpconnection.h"
#include "erp/erpreference.h"
#include "erp/erpreplan.h"
#include "erp/erpui.h"
#include "model/codetables.h"
#include "platform/afx/menu.h"
#include "platform/afx/msgbox.h"
#include "platform/afx/propsheet.h"
#include "platform/erpserver/session.h"
#include "platform/erpserver/store.h"
#include "res/resource.h"
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/failingframework.h"
#include "tests/fixtures/progresswindow.h"

#include <QContextMenuEvent>
#include <QtTest>

#include <algorithm>
#include <map>
#include <set>

using viewtest::FindOrderBlock;
using viewtest::ShowBlock;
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

// The status of a block's order, or of its activity in the activities view.
int StatusOf(CDorvaneView& view, int block)
{
    if (view.m_context.m_viewSettings.DataView() == CViewSettings::ActivitiesByEmployee) {
        CActivityRecord activity;
        view.m_board.GetBlockActivity(block, &activity);
        return StrToLong(activity.Field(CActivityRecord::kStatus));
    }
    COrderRecord order;
    view.m_board.GetBlockOrder(block, 1, &order);
    return StrToLong(order.Field(R::kStatus));
}

// The first main block in `status` of the board's data view, on a row with
// another row below it; -1 when none.
int FindBlockIn(CDorvaneView& view, int status)
{
    const sched::SchedModel& model = view.GetBoardWidget()->model();
    for (int k = 0; k < model.blockCount(); ++k) {
        if (!model.isDependent(k) && model.block(k).row + 1 < model.rowCount() && StatusOf(view, k) == status)
            return k;
    }
    return -1;
}

// The first main block on a row with another row below it; -1 when none.
int FirstMainBlock(CDorvaneView& view)
{
    const sched::SchedModel& model = view.GetBoardWidget()->model();
    for (int k = 0; k < model.blockCount(); ++k) {
        if (!model.isDependent(k) && model.block(k).row + 1 < model.rowCount())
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
    void interruptThatFailsSaysWhy_data();
    void interruptThatFailsSaysWhy();
    void doubleClickOpensTheOrdersSheet();
    void dragWhileAnotherWindowIsInAnotherCompany();
    void freeWorkSavedShowsAsPlanned_data();
    void freeWorkSavedShowsAsPlanned();
    void failedCallLeavesTheErpAsItWas_data();
    void failedCallLeavesTheErpAsItWas();
    void secondEngineersBlockKeepsTheOrdersEngineer();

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
        QCOMPARE(viewtest::ChooseFromBlockMenu(view, k, command), command);
        QCOMPARE(interrupted(k), after);
        view.OnFileReload();
        k = BlockOf(view, number);
        QVERIFY(k >= 0);
        QCOMPARE(interrupted(k), after);
    }
}

void TestViewPlanner::interruptThatFailsSaysWhy_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("said");
    QTest::newRow("read-only") << "read-only"
                               << "The ERP database cannot be written (it is read-only). Nothing was saved.";
    QTest::newRow("busy") << "busy"
                          << "The ERP database is busy: other saves kept it locked for more than 5 seconds. "
                             "Nothing was saved.";
    QTest::newRow("disk full") << "full"
                               << "The ERP database cannot be written: the disk is full. Nothing was saved.";
    QTest::newRow("connection lost") << "unreached" << kErpConnectionFailedText;
}

void TestViewPlanner::interruptThatFailsSaysWhy()
{
    QFETCH(QString, store);
    QFETCH(QString, said);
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
    const auto interrupt = [&] {
        QCOMPARE(viewtest::ChooseFromBlockMenu(view, block, ID_TIMEBLOCK_INTERRUPT), ID_TIMEBLOCK_INTERRUPT);
    };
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
    } else if (store == "unreached") {
        fixtures::FrameworkFailures failures;
        failures.fail(124);
        interrupt();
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
    QCOMPARE(planner.texts, (std::vector<std::string>{said.toStdString()}));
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

void TestViewPlanner::dragWhileAnotherWindowIsInAnotherCompany()
{
    viewtest::DemoErp::ResetCurrent(viewtest::PlannerContext(viewtest::kOtherCompany));
    ViewWindow other;
    viewtest::DemoErp::ResetCurrent(viewtest::PlannerContext(viewtest::kCompany));
    ViewWindow window;
    CDorvaneView& view = window.view();
    view.OnTimescaleHour();
    CBoardControl& b = view.m_board;
    // A planned order of company 100 whose number company 200 does not have.
    std::set<std::string> otherNumbers;
    for (int k = 0; k < other->m_board.GetBlockCount(); ++k)
        otherNumbers.insert(other->m_board.GetBlockUser1(k));
    const sched::SchedModel& model = window.model();
    int block = -1;
    for (int k = 0; k < model.blockCount() && block < 0; ++k) {
        COrderRecord order;
        b.GetBlockOrder(k, 1, &order);
        if (!model.isDependent(k) && model.block(k).row + 1 < model.rowCount() &&
            StrToLong(order.Field(R::kStatus)) == 10 && otherNumbers.count(b.GetBlockUser1(k)) == 0)
            block = k;
    }
    QVERIFY(block >= 0);
    const std::string number = b.GetBlockUser1(block);
    const int toRow = b.GetBlockRow(block) + 1;
    const std::string engineer = b.GetRowKey(toRow);
    ShowBlock(view, block);
    // The other window was the last to speak to the ERP.
    other->OnFileReload();

    YesToAll planner;
    viewtest::DragBlock(view, block, toRow, 60);
    for (const std::string& text : planner.texts)
        QVERIFY2(text.find("does not exist") == std::string::npos, text.c_str());
    QCOMPARE(b.GetRowKey(b.GetBlockRow(block)), engineer);
    view.OnFileReload();
    const int again = BlockOf(view, number);
    QVERIFY(again >= 0);
    QCOMPARE(b.GetRowKey(b.GetBlockRow(again)), engineer);
}

void TestViewPlanner::freeWorkSavedShowsAsPlanned_data()
{
    QTest::addColumn<int>("dataView");
    QTest::newRow("order") << int(CViewSettings::OrdersByEmployee);
    QTest::newRow("activity") << int(CViewSettings::ActivitiesByEmployee);
}

void TestViewPlanner::freeWorkSavedShowsAsPlanned()
{
    QFETCH(int, dataView);
    ViewWindow window;
    CDorvaneView& view = window.view();
    if (dataView == CViewSettings::ActivitiesByEmployee)
        view.OnResourcesActivitiesByEmployee();
    view.OnTimescaleHour();
    CBoardControl& b = view.m_board;
    const int block = FindBlockIn(view, 5);
    QVERIFY(block >= 0);
    const int planned = FindBlockIn(view, 10);
    QVERIFY(planned >= 0);
    const std::string number = b.GetBlockUser1(block);
    const std::string user2 = b.GetBlockUser2(block);
    ShowBlock(view, block);

    YesToAll planner;
    viewtest::DragBlock(view, block, b.GetBlockRow(block), 60);
    QCOMPARE(StatusOf(view, block), 10);
    std::string status;
    view.GetDlgItemText(IDC_VIEW_STATUS, status);
    QCOMPARE(status, StatusTableGetText(10));
    // Coloured as the ERP's planned work is, without a Reload.
    const sched::SchedModel& model = window.model();
    QCOMPARE(model.bar(b.GetBlockBar(block)).color, model.bar(b.GetBlockBar(planned)).color);
    const std::string begin = b.GetBlockBegin(block);
    view.OnFileReload();
    int again = -1;
    for (int k = 0; k < model.blockCount() && again < 0; ++k) {
        if (!model.isDependent(k) && b.GetBlockUser1(k) == number && b.GetBlockUser2(k) == user2)
            again = k;
    }
    QVERIFY(again >= 0);
    QCOMPARE(b.GetBlockBegin(again), begin);
    QCOMPARE(StatusOf(view, again), 10);
    QCOMPARE(model.bar(b.GetBlockBar(again)).color, model.bar(b.GetBlockBar(planned)).color);
}

namespace {

// Every block the board shows: order, row, begin, end and user text 2.
std::vector<std::string> Places(CDorvaneView& view)
{
    CBoardControl& b = view.m_board;
    std::vector<std::string> out;
    for (int k = 0; k < b.GetBlockCount(); ++k) {
        if (b.GetBlockMark(k) == 0)
            out.push_back(b.GetBlockUser1(k) + " " + b.GetRowKey(b.GetBlockRow(k)) + " " + b.GetBlockBegin(k) + "-" +
                          b.GetBlockEnd(k) + " " + b.GetBlockUser2(k));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

void TestViewPlanner::failedCallLeavesTheErpAsItWas_data()
{
    using F = fixtures::FrameworkFailures;
    QTest::addColumn<int>("dataView");
    QTest::addColumn<int>("dispid");
    QTest::addColumn<int>("how");
    const std::initializer_list<std::tuple<const char*, int, int>> calls = {
        {"move to row", 1, 38},      {"skills", 1, 36},         {"object calendar", 1, 12}, {"calendar", 1, 30},
        {"order check", 1, 16},      {"order save", 1, 122},    {"activity skills", 2, 26}, {"activity check", 2, 8},
        {"order's engineer", 2, 90}, {"activity save", 2, 118}, {"planned check", 4, 22},   {"planned save", 4, 126}};
    // Each call fails once, the ways of failing taking turns (the scripted
    // ERP's tests fail each call every way).
    const std::pair<const char*, F::How> ways[] = {{"fails", F::Fails}, {"throws", F::Throws}, {"garbled", F::Garbled}};
    std::size_t turn = 0;
    for (const auto& [name, dataView, dispid] : calls) {
        const auto& [how, kind] = ways[turn++ % std::size(ways)];
        QTest::addRow("%s %s", name, how) << dataView << dispid << int(kind);
    }
}

void TestViewPlanner::failedCallLeavesTheErpAsItWas()
{
    QFETCH(int, dataView);
    QFETCH(int, dispid);
    QFETCH(int, how);
    ViewWindow window;
    CDorvaneView& view = window.view();
    if (dataView == CViewSettings::ActivitiesByEmployee)
        view.OnResourcesActivitiesByEmployee();
    if (dataView == CViewSettings::PlannedActivitiesByConfiguration)
        view.OnResourcesMaintenancePlanning();
    view.OnTimescaleHour();
    CBoardControl& b = view.m_board;
    // Planned work, moved to the next engineer; maintenance stays with
    // its configuration.
    const int block =
        dataView == CViewSettings::PlannedActivitiesByConfiguration ? FirstMainBlock(view) : FindBlockIn(view, 10);
    QVERIFY(block >= 0);
    const int toRow = b.GetBlockRow(block) + (dataView == CViewSettings::PlannedActivitiesByConfiguration ? 0 : 1);
    const std::vector<std::string> before = Places(view);
    ShowBlock(view, block);
    {
        // The planner wants the move; the ERP's connection fails at one call.
        fixtures::FrameworkFailures failures;
        failures.fail(dispid, static_cast<fixtures::FrameworkFailures::How>(how));
        YesToAll planner;
        viewtest::DragBlock(view, block, toRow, 60);
        QVERIFY(!planner.texts.empty());
        QCOMPARE(planner.texts.back(), std::string(kErpConnectionFailedText));
    }
    QCOMPARE(Places(view), before);
    QVERIFY(fixtures::ProgressWindow() == nullptr);
    QVERIFY(view.GetBoardWidget()->isEnabled());
    QVERIFY(!view.IsReplanRunning());
    QCOMPARE(dorvane::WaitCursorDepth(), 0);
    // The ERP holds what the board shows.
    view.OnFileReload();
    QCOMPARE(Places(view), before);
}

void TestViewPlanner::secondEngineersBlockKeepsTheOrdersEngineer()
{
    using A = CActivityRecord;
    using E = CEmployeeRecord;
    ViewWindow window;
    CDorvaneView& view = window.view();
    const CSessionContext context = view.m_context;

    // An open order of one engineer with open work of a second engineer in
    // it, and a third engineer with no work in that order.
    CEmployeeList employees;
    QCOMPARE(ErpLoadEmployees(context, &employees), 1);
    std::map<std::string, CEmployeeRecord> byCode;
    std::map<std::string, std::set<std::string>> holders;  // order number: engineers with work in it
    for (const CEmployeeRecord& e : employees) {
        byCode[e.Field(E::kCode)] = e;
        CActivityList activities;
        ErpLoadActivitiesOfEmployee(context, e, &activities);
        for (const CActivityRecord& a : activities) {
            if (StrToLong(a.Field(A::kStatus)) <= 10)
                holders[a.Field(A::kOrderNumber)].insert(e.Field(E::kCode));
        }
    }
    COrderRecord order;
    std::string own, from, to;
    for (const auto& [number, engineers] : holders) {
        COrderRecord o;
        o.SetField(R::kOrderNumber, number);
        if (ErpGetOrder(context, &o) != 1 || StrToLong(o.Field(R::kStatus)) > 10 ||
            StrToLong(o.Field(R::kPlannedStart)) == 0 || o.Field(R::kEngineerCode).empty())
            continue;
        own = o.Field(R::kEngineerCode);
        from.clear();
        to.clear();
        for (const std::string& e : engineers) {
            if (e != own)
                from = e;
        }
        for (const auto& [code, e] : byCode) {
            if (code != own && code != from && engineers.count(code) == 0 &&
                e.Field(E::kServiceCenter) == byCode[from].Field(E::kServiceCenter))
                to = code;
        }
        if (!from.empty() && !to.empty()) {
            order = o;
            break;
        }
    }
    QVERIFY(!to.empty());
    const std::string number = order.Field(R::kOrderNumber);
    // What the ERP holds of the order: its engineer and times, and who
    // holds each of its activities.
    const auto held = [&](bool withTimes = true) {
        std::vector<std::string> out;
        for (const std::string& code : {own, from, to}) {
            CActivityList activities;
            ErpLoadActivitiesOfEmployee(context, byCode[code], &activities);
            for (const CActivityRecord& a : activities) {
                if (a.Field(A::kOrderNumber) == number)
                    out.push_back(a.Field(A::kActivityLine) + " " + code);
            }
        }
        COrderRecord now;
        now.SetField(R::kOrderNumber, number);
        ErpGetOrder(context, &now);
        out.push_back(now.Field(R::kEngineerCode) +
                      (withTimes ? " " + now.Field(R::kPlannedStart) + "-" + now.Field(R::kPlannedFinish) : ""));
        std::sort(out.begin(), out.end());
        return out;
    };

    // The board: the order under its engineer and under the second one;
    // the third has other work at that time.
    CBoardControl& b = view.m_board;
    b.Clear("");
    for (const std::string& code : {own, from, to})
        b.AddEmployeeRow(byCode[code].Field(E::kName), code);
    b.AddOrder(0, order);
    b.AddOrder(1, order);
    COrderRecord other = order;
    other.SetField(R::kOrderNumber, "OTHER");
    other.SetField(R::kEngineerCode, to);
    b.AddOrder(2, other);
    b.SetRedraw(true);
    view.OnTimescaleHour();
    ShowBlock(view, 1);
    const std::vector<std::string> board = Places(view);
    const std::vector<std::string> erp = held();

    // Yes to the hand-over; No when the block overlaps the third one's work.
    std::vector<std::string> texts;
    afx::MessageBoxHook old = afx::SetMessageBoxHook([&](const afx::MessageBoxRequest& r) {
        texts.push_back(r.text);
        if (r.text.rfind("Overlapped with", 0) == 0)
            return IDNO;
        return (r.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    });
    viewtest::DragBlock(view, 1, 2, 0);
    afx::SetMessageBoxHook(std::move(old));
    const auto shown = [&](const char* start) {
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(start, 0) == 0; });
    };
    QVERIFY(shown("More than one engineer"));
    QVERIFY(shown("Overlapped with"));
    QCOMPARE(held(), erp);
    QCOMPARE(Places(view), board);

    // The second engineer's block moved only in time: the order is saved
    // at the new times with its own engineer, and no work changes hands.
    const std::string begin = b.GetBlockBegin(1);
    const std::vector<std::string> workBefore = held(false);
    YesToAll planner;
    viewtest::DragBlock(view, 1, 1, 60);
    QVERIFY(!planner.texts.empty());
    QVERIFY(b.GetBlockBegin(1) != begin);
    QCOMPARE(held(false), workBefore);
    COrderRecord saved;
    saved.SetField(R::kOrderNumber, number);
    QCOMPARE(ErpGetOrder(context, &saved), 1);
    QCOMPARE(TimeToText(StrToLong(saved.Field(R::kPlannedStart))), b.GetBlockBegin(1));
    QCOMPARE(b.GetRowKey(b.GetBlockRow(1)), from);
}

QTEST_MAIN(TestViewPlanner)
#include "tst_view_planner.moc"
