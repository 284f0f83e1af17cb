// The release lists end to end: board windows of the planning view on the
// demo ERP in a temporary database, the lists opened by the board window's
// commands, orders and activities released by a planner who accepts what
// the dialogs propose and says Yes to every question, and the board and the
// ERP looked at afterwards. Also the rule by which a list follows the board
// windows, and a board window that closes while a list that follows it is
// open; and releases whose ERP calls fail on the way, one call at a time.
#include "faultyerp.h"
#include "releasetest.h"

#include "dialogs/releasedlg.h"
#include "dialogs/releaselists.h"
#include "dialogs/releasemanager.h"
#include "erp/erpboardqueries.h"
#include "erp/erprelease.h"
#include "platform/afx/strings.h"
#include "tests/view/viewtest.h"

#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

using releasetest::DoubleClick;
using releasetest::Fault;

namespace {

using Texts = std::vector<std::string>;

// The planner: accepts every single-release dialog as it opens (unless the
// dialog's action has ended it) and answers Yes (or OK) to every box but
// the one it declines, noting the texts.
class Planner {
public:
    Planner()
    {
        m_oldBox = afx::SetMessageBoxHook([this](const afx::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            if (onBox) {
                onBox();
            }
            if ((r.type & MB_TYPEMASK) != MB_YESNO) {
                return IDOK;
            }
            return r.text == declines ? IDNO : IDYES;
        });
        m_oldModal = afx::SetModalHook([this](const afx::ModalRequest& r) {
            auto* dialog = dynamic_cast<CDialog*>(r.window);
            ++dialogs;
            if (dialog == nullptr) {
                return IDCANCEL;
            }
            if (onDialog) {
                onDialog(*dialog);
            }
            if (!dialog->IsEnded()) {
                dialog->OnOK();
            }
            return dialog->IsEnded() ? dialog->GetModalResult() : IDCANCEL;
        });
    }
    ~Planner()
    {
        afx::SetMessageBoxHook(std::move(m_oldBox));
        afx::SetModalHook(std::move(m_oldModal));
    }
    Planner(const Planner&) = delete;
    Planner& operator=(const Planner&) = delete;

    Texts boxes;
    int dialogs = 0;
    std::function<void(CDialog&)> onDialog;
    std::function<void()> onBox;
    // The question answered No.
    std::string declines;

private:
    afx::MessageBoxHook m_oldBox;
    afx::ModalHook m_oldModal;
};

int Lines(dorvane::ReleaseListDialog& list)
{
    return list.m_listCtrl.GetItemCount();
}

// The blocks of the board that show the order (not taken out of view).
std::vector<int> BlocksOf(CBoardControl& board, const std::string& number, const std::string& user2)
{
    std::vector<int> blocks;
    const int count = board.GetBlockCount();
    for (int k = 0; k < count; ++k) {
        if (board.GetBlockUser1(k) == number && board.GetBlockUser2(k) == user2 && board.GetBlockMark(k) == 0) {
            blocks.push_back(k);
        }
    }
    return blocks;
}

std::string OrderStatus(const std::string& number)
{
    COrderRecord order;
    order.SetField(COrderRecord::kOrderNumber, number);
    ErpGetOrder(viewtest::PlannerContext(), &order);
    return order.Field(COrderRecord::kStatus);
}

// The blocks in view, by row, order and times: what a Reload shows as well.
Texts Shown(CBoardControl& board)
{
    Texts shown;
    const int count = board.GetBlockCount();
    for (int k = 0; k < count; ++k) {
        if (board.GetBlockMark(k) == 0) {
            shown.push_back(board.GetRowKey(board.GetBlockRow(k)) + " | " + board.GetBlockUser1(k) + " | " +
                            board.GetBlockUser2(k) + " | " + board.GetBlockBegin(k) + " | " + board.GetBlockEnd(k));
        }
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

// What the board shows is what a Reload shows.
void AgreesWithReload(viewtest::ViewWindow& window)
{
    const Texts shown = Shown(window->m_board);
    window->OnFileReload();
    QCOMPARE(Shown(window->m_board), shown);
}

// The blocks in view of an order, whatever their row.
std::vector<int> OrderBlocks(CBoardControl& board, const std::string& number)
{
    std::vector<int> blocks;
    const int count = board.GetBlockCount();
    for (int k = 0; k < count; ++k) {
        if (board.GetBlockUser1(k) == number && board.GetBlockMark(k) == 0) {
            blocks.push_back(k);
        }
    }
    return blocks;
}

std::string ActivityStatus(const std::string& number, const std::string& line)
{
    CActivityRecord activity;
    activity.SetField(CActivityRecord::kOrderNumber, number);
    activity.SetField(CActivityRecord::kActivityLine, line);
    ErpGetActivity(viewtest::PlannerContext(), &activity);
    return activity.Field(CActivityRecord::kStatus);
}

// A free emergency order, which takes the emergency road.
bool FreeEmergency(CReleaseOrdersDlg& list, int row)
{
    COrderRecord listed;
    listed.SetField(COrderRecord::kOrderNumber, list.m_listCtrl.GetItemText(row, 0));
    list.m_orderList.FindByKey(listed);
    return listed.Field(COrderRecord::kStatus) == "5" && listed.Field(COrderRecord::kEmergency) == "1";
}

// The release call of the order chain: the road the demo company's ERP wants.
com::DISPID OrderReleaseCall()
{
    return ErpReleaseSwitch(viewtest::PlannerContext()) == 1 ? 114 : 116;
}

enum Chain { OrderChain, EmergencyChain, ActivityChain };

// The ERP calls of a chain in their order.
std::vector<com::DISPID> ChainCalls(int chain)
{
    switch (chain) {
    case OrderChain:
        return OrderReleaseCall() == 114 ? std::vector<com::DISPID>{14, 12, 30, 28, 34, 36, 32, 110, 114}
                                         : std::vector<com::DISPID>{14, 12, 30, 28, 34, 36, 32, 110, 10, 116};
    case EmergencyChain: return {14, 112};
    default: return {14, 12, 30, 28, 24, 26, 2};
    }
}

// The read of the line's own record when it is double-clicked.
com::DISPID LineReadCall(int chain)
{
    return chain == ActivityChain ? 44 : 72;
}

// The calls of the road that are given a text holder.
bool MakesTextHolder(com::DISPID method)
{
    return method == 12 || method == 44 || method == 72 || method == 2 || method == 112 || method == 114 ||
           method == 116;
}

// The release list of a chain, opened from the window; activities are
// released on a board of activities by employee.
dorvane::ReleaseListDialog* OpenList(viewtest::ViewWindow& window, int chain)
{
    if (chain == ActivityChain) {
        window->OnResourcesActivitiesByEmployee();
        window->OnResourcesReleaseActivities();
        return ReleaseActivitiesWindow();
    }
    window->OnResourcesReleaseOrders();
    return ReleaseOrdersWindow();
}

// Whether a line of the list goes through the chain.
bool OnChain(dorvane::ReleaseListDialog& list, int row, int chain)
{
    auto* orders = dynamic_cast<CReleaseOrdersDlg*>(&list);
    return orders == nullptr || FreeEmergency(*orders, row) == (chain == EmergencyChain);
}

// The ERP's status of the line's order or activity.
std::string LineStatus(dorvane::ReleaseListDialog& list, int row, int chain)
{
    const std::string number = list.m_listCtrl.GetItemText(row, 0);
    return chain == ActivityChain ? ActivityStatus(number, list.m_listCtrl.GetItemText(row, 1)) : OrderStatus(number);
}

// The planner types an engineer into the dialog's box and presses Enter.
void Choose(CDialog& dialog, const std::string& engineer)
{
    releasetest::Type(dialog, IDC_RELORDER_EMPLOYEE, engineer);
    QTest::keyClick(dialog.GetSafeHwnd(), Qt::Key_Return);
}

// One row per chain.
void AddChainRows()
{
    QTest::addColumn<int>("chain");
    QTest::newRow("order") << int(OrderChain);
    QTest::newRow("emergency order") << int(EmergencyChain);
    QTest::newRow("activity") << int(ActivityChain);
}

const std::string kNotReleased = "The release did not take place.";

std::string Joined(const Texts& texts)
{
    std::string joined;
    for (const std::string& text : texts) {
        joined += "[" + text + "] ";
    }
    return joined;
}

}  // namespace

class TestReleaseDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void releaseOrdersOfTheDemo();
    void everyRefusalNamesItsReason();
    void releaseAnActivityOfTheDemo();
    void listsFollowTheBoardWindows();
    void boardWindowClosedWhileItsListIsOpen();
    void boardWindowClosedWhileTheDialogIsOpen();
    void retryStartsFromTheLinesOwnRecord();
    void releasedItemShowsWhenItsReadFails_data();
    void releasedItemShowsWhenItsReadFails();
    void failedCallStopsTheChain_data();
    void failedCallStopsTheChain();
    void acceptedReleaseWithoutItsText_data();
    void acceptedReleaseWithoutItsText();
    void everyCallRunsInTheListsCompany_data();
    void everyCallRunsInTheListsCompany();

private:
    std::unique_ptr<viewtest::DemoErp> m_erp;
    std::unique_ptr<viewtest::ViewWindow> m_chainWindow;
    int m_windowChain = -1;
};

void TestReleaseDemo::initTestCase()
{
    m_erp = std::make_unique<viewtest::DemoErp>();
}

void TestReleaseDemo::cleanupTestCase()
{
    m_chainWindow.reset();
    m_erp.reset();
}

void TestReleaseDemo::cleanup()
{
    // The rows of one chain share their board window and list.
    if (QTest::currentTestFunction() == QByteArray("failedCallStopsTheChain")) {
        return;
    }
    m_chainWindow.reset();
    ReleaseOrdersDestroy();
    ReleaseActivitiesDestroy();
    viewtest::DemoErp::ResetCurrent();
    // A list that closed is freed by a posted call, its window by a deferred
    // delete.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestReleaseDemo::releaseOrdersOfTheDemo()
{
    viewtest::ViewWindow window;
    CBoardControl& board = window->m_board;
    window->OnResourcesReleaseOrders();
    CReleaseOrdersDlg* list = ReleaseOrdersWindow();
    QVERIFY(list != nullptr);
    QVERIFY(list->GetSafeHwnd()->isVisible());
    QVERIFY(Lines(*list) > 2);
    QCOMPARE(list->GetWindowText(), "Release Orders: " + std::to_string(Lines(*list)));
    QCOMPARE(list->GetBoard(), &board);
    // No heading and no time is cut off.
    QTreeWidget* tree = list->m_listCtrl.GetList();
    for (int column = 0; column < tree->columnCount(); ++column) {
        QVERIFY(tree->columnWidth(column) >= tree->header()->sectionSizeHint(column));
        QVERIFY(tree->columnWidth(column) >= static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(column));
    }

    // The free emergency orders go by the emergency road, the others through
    // the whole chain; a release the ERP refuses leaves its line.
    bool releasedEmergency = false;
    bool releasedPlain = false;
    bool refused = false;
    for (int row = 0; row < Lines(*list) && !(releasedEmergency && releasedPlain && refused);) {
        const std::string number = list->m_listCtrl.GetItemText(row, 0);
        const std::string engineer = list->m_listCtrl.GetItemText(row, 3);
        COrderRecord listed;
        listed.SetField(COrderRecord::kOrderNumber, number);
        list->m_orderList.FindByKey(listed);
        const bool emergency =
            listed.Field(COrderRecord::kStatus) == "5" && listed.Field(COrderRecord::kEmergency) == "1";
        if ((emergency && releasedEmergency) || (!emergency && releasedPlain && refused)) {
            ++row;
            continue;
        }
        const int before = Lines(*list);
        const std::size_t oldBlocks = BlocksOf(board, number, engineer).size();
        Planner planner;
        DoubleClick(*list, row);
        QCOMPARE(planner.dialogs, 1);
        QVERIFY(!list->IsReleasing());
        if (Lines(*list) == before) {
            // Refused: the release did not take place, and the order is as it was.
            refused = true;
            QVERIFY(!planner.boxes.empty());
            QCOMPARE(planner.boxes.back(), std::string("The release did not take place."));
            QCOMPARE(OrderStatus(number), listed.Field(COrderRecord::kStatus));
            ++row;
            continue;
        }
        QCOMPARE(Lines(*list), before - 1);
        QCOMPARE(list->GetWindowText(), "Release Orders: " + std::to_string(before - 1));
        QCOMPARE(OrderStatus(number), std::string("15"));
        // The old block is out of view, the new one on the engineer's row.
        const std::vector<int> blocks = BlocksOf(board, number, engineer);
        QCOMPARE(blocks.size(), oldBlocks);
        QVERIFY(!blocks.empty());
        QCOMPARE(board.GetBlockRow(blocks.front()), board.FindRowExact(engineer));
        (emergency ? releasedEmergency : releasedPlain) = true;
    }
    QVERIFY(releasedPlain);
    QVERIFY(releasedEmergency);
    QVERIFY(refused);

    // A double click beside the first column does nothing.
    Planner planner;
    DoubleClick(*list, 0, 2);
    QCOMPARE(planner.dialogs, 0);
}

void TestReleaseDemo::releaseAnActivityOfTheDemo()
{
    viewtest::ViewWindow window;
    window->OnResourcesActivitiesByEmployee();
    CBoardControl& board = window->m_board;
    window->OnResourcesReleaseActivities();
    CReleaseActivitiesDlg* list = ReleaseActivitiesWindow();
    QVERIFY(list != nullptr);
    QVERIFY(Lines(*list) > 0);
    QCOMPARE(list->GetWindowText(), "Release Activities:" + std::to_string(Lines(*list)));

    bool released = false;
    for (int row = 0; row < Lines(*list) && !released; ++row) {
        const std::string number = list->m_listCtrl.GetItemText(row, 0);
        const std::string line = list->m_listCtrl.GetItemText(row, 1);
        const int before = Lines(*list);
        Planner planner;
        DoubleClick(*list, row);
        if (Lines(*list) == before) {
            continue;
        }
        released = true;
        CActivityRecord activity;
        activity.SetField(CActivityRecord::kOrderNumber, number);
        activity.SetField(CActivityRecord::kActivityLine, line);
        QCOMPARE(ErpGetActivity(viewtest::PlannerContext(), &activity), 1);
        QCOMPARE(activity.Field(CActivityRecord::kStatus), std::string("15"));
        const int engineerRow = board.FindRowExact(list->m_employee.Field(CEmployeeRecord::kCode));
        QVERIFY(engineerRow >= 0);
        QVERIFY(board.FindActivityBlock(engineerRow, activity) >= 0);
    }
    QVERIFY(released);
}

void TestReleaseDemo::listsFollowTheBoardWindows()
{
    viewtest::ViewWindow first;
    viewtest::DemoErp::ResetCurrent(viewtest::PlannerContext(viewtest::kOtherCompany));
    viewtest::ViewWindow second;

    first->OnResourcesReleaseOrders();
    CReleaseOrdersDlg* list = ReleaseOrdersWindow();
    QVERIFY(list != nullptr);
    QCOMPARE(list->GetBoard(), &first->m_board);
    const auto mark = [&] { list->SetWindowText("not reloaded"); };

    // The same command again, a Reload and a new activation of the window
    // that filled it reload nothing.
    mark();
    first->OnResourcesReleaseOrders();
    first->OnFileReload();
    first->OnActivateView(TRUE, &first.view(), &second.view());
    QCOMPARE(list->GetWindowText(), std::string("not reloaded"));

    // Every switch to the other window reloads it from there.
    second->OnActivateView(TRUE, &second.view(), &first.view());
    QCOMPARE(list->GetBoard(), &second->m_board);
    QCOMPARE(list->m_context.m_loginInfo.GetCompany(), viewtest::kOtherCompany);
    QVERIFY(list->GetWindowText() != "not reloaded");
    first->OnActivateView(TRUE, &first.view(), &second.view());
    QCOMPARE(list->GetBoard(), &first->m_board);
    QCOMPARE(list->m_context.m_loginInfo.GetCompany(), viewtest::kCompany);

    // A change of the window's data view or selection reloads it.
    mark();
    first->m_context.m_selection.SetServiceCenter(std::string("NOWHERE"));
    first->OnFileReload();
    QCOMPARE(list->GetWindowText(), std::string("Release Orders: 0"));

    // The activities list is refreshed by its own command only, and keeps
    // the window it was filled from.
    second->OnResourcesReleaseActivities();
    CReleaseActivitiesDlg* activities = ReleaseActivitiesWindow();
    QVERIFY(activities != nullptr);
    QCOMPARE(activities->GetBoard(), &second->m_board);
    first->OnActivateView(TRUE, &first.view(), &second.view());
    QCOMPARE(activities->GetBoard(), &second->m_board);
    QCOMPARE(activities->m_context.m_loginInfo.GetCompany(), viewtest::kOtherCompany);

    // Closed and opened again from the same window, the list loads anew.
    list->OnCancel();
    QVERIFY(!ReleaseOrdersIsOpen());
    first->OnResourcesReleaseOrders();
    QVERIFY(ReleaseOrdersIsOpen());
    QVERIFY(ReleaseOrdersWindow() != nullptr);
    QCOMPARE(ReleaseOrdersWindow()->GetBoard(), &first->m_board);
}

void TestReleaseDemo::boardWindowClosedWhileItsListIsOpen()
{
    auto window = std::make_unique<viewtest::ViewWindow>();
    (*window)->OnResourcesReleaseOrders();
    CReleaseOrdersDlg* list = ReleaseOrdersWindow();
    QVERIFY(list != nullptr && Lines(*list) > 0);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(list->GetBoard(), static_cast<CBoardControl*>(nullptr));

    // A release from the list still goes to the ERP; no board is touched.
    bool released = false;
    for (int row = 0; row < Lines(*list) && !released; ++row) {
        const std::string number = list->m_listCtrl.GetItemText(row, 0);
        const int before = Lines(*list);
        Planner planner;
        // Without a board the dialog asks the ERP about overlaps.
        planner.onDialog = [](CDialog& dialog) {
            QCOMPARE(dynamic_cast<CReleaseOrderDlg&>(dialog).m_board.get(), static_cast<CBoardControl*>(nullptr));
        };
        DoubleClick(*list, row);
        released = Lines(*list) == before - 1;
        if (released) {
            QCOMPARE(OrderStatus(number), std::string("15"));
        }
    }
    QVERIFY(released);
}

void TestReleaseDemo::everyRefusalNamesItsReason()
{
    // SO100002 lacks material, and its engineer's day is full.
    viewtest::ViewWindow window;
    window->OnResourcesReleaseOrders();
    CReleaseOrdersDlg* list = ReleaseOrdersWindow();
    QVERIFY(list != nullptr);
    int row = 0;
    while (row < Lines(*list) && list->m_listCtrl.GetItemText(row, 0) != "SO100002") {
        ++row;
    }
    QVERIFY(row < Lines(*list));
    Planner planner;
    DoubleClick(*list, row);
    QCOMPARE(planner.boxes, (Texts{"Inventory not available Do you want to release the Order ?",
                                   LoadString(IDS_UTILIZATION_EXCEEDED), kNotReleased}));
    QCOMPARE(list->m_listCtrl.GetItemText(row, 0), std::string("SO100002"));
}

void TestReleaseDemo::boardWindowClosedWhileTheDialogIsOpen()
{
    auto window = std::make_unique<viewtest::ViewWindow>();
    (*window)->OnResourcesReleaseOrders();
    CReleaseOrdersDlg* list = ReleaseOrdersWindow();
    QVERIFY(list != nullptr);
    bool released = false;
    for (int row = 0; row < Lines(*list) && !released; ++row) {
        if (FreeEmergency(*list, row)) {
            continue;
        }
        const std::string number = list->m_listCtrl.GetItemText(row, 0);
        const int before = Lines(*list);
        Planner planner;
        // The board window closes while the planner looks at the dialog;
        // then Enter.
        planner.onDialog = [&](CDialog& dialog) {
            window.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            fixtures::Activate(dialog.GetSafeHwnd());
            QTest::keyClick(dialog.GetSafeHwnd(), Qt::Key_Return);
        };
        DoubleClick(*list, row);
        QCOMPARE(planner.dialogs, 1);
        released = Lines(*list) == before - 1;
        if (released) {
            QCOMPARE(OrderStatus(number), std::string("15"));
        }
    }
    QVERIFY(released);
    QCOMPARE(list->GetBoard(), static_cast<CBoardControl*>(nullptr));
}

void TestReleaseDemo::retryStartsFromTheLinesOwnRecord()
{
    viewtest::ViewWindow window;
    CBoardControl& board = window->m_board;
    window->OnResourcesReleaseOrders();
    CReleaseOrdersDlg* list = ReleaseOrdersWindow();
    QVERIFY(list != nullptr);
    releasetest::FaultyErp erp;
    const std::string objectCalendar =
        "Required Intervals NOT available with Configuration/Object Calendar!!.\nDo you want to continue?";
    bool released = false;
    for (int row = 0; row < Lines(*list) && !released; ++row) {
        if (FreeEmergency(*list, row)) {
            continue;
        }
        const std::string number = list->m_listCtrl.GetItemText(row, 0);
        const std::string engineer = list->m_listCtrl.GetItemText(row, 3);
        std::string other;
        for (int r = 0; r < board.GetRowCount() && other.empty(); ++r) {
            if (board.GetRowKey(r) != engineer) {
                other = board.GetRowKey(r);
            }
        }
        const std::size_t blocks = OrderBlocks(board, number).size();
        const int before = Lines(*list);
        {
            // Another engineer, and No to the object calendar's question.
            erp.Arm(12, Fault::Refused);
            Planner planner;
            planner.declines = objectCalendar;
            planner.onDialog = [&](CDialog& dialog) { Choose(dialog, other); };
            DoubleClick(*list, row);
            if (!erp.Met()) {
                continue;
            }
            QCOMPARE(Lines(*list), before);
            QCOMPARE(planner.boxes.back(), kNotReleased);
        }
        // The retry opens with the line's own engineer and times.
        std::string opened;
        std::string start;
        Planner planner;
        planner.onDialog = [&](CDialog& dialog) {
            opened = fixtures::Text(dialog, IDC_RELORDER_EMPLOYEE);
            start = dynamic_cast<CReleaseOrderDlg&>(dialog).m_order.Field(COrderRecord::kPlannedStart);
            Choose(dialog, other);
        };
        DoubleClick(*list, row);
        if (Lines(*list) == before) {
            continue;
        }
        released = true;
        QCOMPARE(opened, engineer);
        COrderRecord listed;
        listed.SetField(COrderRecord::kOrderNumber, number);
        list->m_orderList.FindByKey(listed);
        QCOMPARE(start, listed.Field(COrderRecord::kPlannedStart));
        // One block of the order, on the new engineer's row.
        const std::vector<int> shown = OrderBlocks(board, number);
        QCOMPARE(shown.size(), blocks);
        for (int block : shown) {
            QCOMPARE(board.GetRowKey(board.GetBlockRow(block)), other);
        }
        window->OnFileReload();
        QCOMPARE(OrderBlocks(board, number).size(), blocks);
    }
    QVERIFY(released);
}

void TestReleaseDemo::releasedItemShowsWhenItsReadFails_data()
{
    QTest::addColumn<int>("chain");
    QTest::addColumn<int>("fault");  // -1: the answer holder cannot be made
    for (int chain : {OrderChain, ActivityChain}) {
        const char* name = chain == OrderChain ? "order" : "activity";
        QTest::addRow("%s: failed call", name) << chain << int(Fault::FailedCall);
        QTest::addRow("%s: thrown", name) << chain << int(Fault::Thrown);
        QTest::addRow("%s: garbled answer", name) << chain << int(Fault::Garbled);
        QTest::addRow("%s: text unreadable", name) << chain << int(Fault::UnreadableText);
        QTest::addRow("%s: no holder", name) << chain << -1;
    }
}

void TestReleaseDemo::releasedItemShowsWhenItsReadFails()
{
    QFETCH(int, chain);
    QFETCH(int, fault);

    viewtest::ViewWindow window;
    dorvane::ReleaseListDialog* list = OpenList(window, chain);
    QVERIFY(list != nullptr);
    CBoardControl& board = window->m_board;
    const com::DISPID release = ChainCalls(chain).back();
    const com::DISPID read = LineReadCall(chain);
    releasetest::FaultyErp erp;
    bool released = false;
    for (int row = 0; row < Lines(*list) && !released; ++row) {
        if (!OnChain(*list, row, chain)) {
            continue;
        }
        const std::string number = list->m_listCtrl.GetItemText(row, 0);
        if (fault < 0) {
            erp.ArmHolder(release);
        } else {
            erp.Arm(read, static_cast<Fault>(fault), release);
        }
        const int before = Lines(*list);
        Planner planner;
        DoubleClick(*list, row);
        if (Lines(*list) == before) {
            continue;
        }
        released = true;
        QVERIFY(erp.Met());
        QVERIFY(!OrderBlocks(board, number).empty());
        AgreesWithReload(window);
    }
    QVERIFY(released);
}

void TestReleaseDemo::failedCallStopsTheChain_data()
{
    QTest::addColumn<int>("chain");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("fault");  // -1: the call's text holder cannot be made

    const char* names[] = {"order", "emergency order", "activity"};
    for (int chain : {OrderChain, EmergencyChain, ActivityChain}) {
        // The line's own record, read when it is double-clicked, comes first.
        const com::DISPID read = LineReadCall(chain);
        QTest::addRow("%s, %d: failed call", names[chain], read) << chain << read << int(Fault::FailedCall);
        QTest::addRow("%s, %d: thrown", names[chain], read) << chain << read << int(Fault::Thrown);
        QTest::addRow("%s, %d: garbled answer", names[chain], read) << chain << read << int(Fault::Garbled);
        QTest::addRow("%s, %d: text unreadable", names[chain], read) << chain << read << int(Fault::UnreadableText);
        QTest::addRow("%s, %d: no holder", names[chain], read) << chain << read << -1;
        for (com::DISPID method : ChainCalls(chain)) {
            QTest::addRow("%s, %d: failed call", names[chain], method) << chain << method << int(Fault::FailedCall);
            QTest::addRow("%s, %d: thrown", names[chain], method) << chain << method << int(Fault::Thrown);
            QTest::addRow("%s, %d: garbled answer", names[chain], method) << chain << method << int(Fault::Garbled);
            if (MakesTextHolder(method)) {
                QTest::addRow("%s, %d: no holder", names[chain], method) << chain << method << -1;
            }
        }
    }
}

void TestReleaseDemo::failedCallStopsTheChain()
{
    QFETCH(int, chain);
    QFETCH(int, method);
    QFETCH(int, fault);

    if (m_chainWindow == nullptr || m_windowChain != chain) {
        m_chainWindow.reset();
        ReleaseOrdersDestroy();
        ReleaseActivitiesDestroy();
        QCoreApplication::sendPostedEvents();
        m_chainWindow = std::make_unique<viewtest::ViewWindow>();
        m_windowChain = chain;
        OpenList(*m_chainWindow, chain);
    }
    viewtest::ViewWindow& window = *m_chainWindow;
    dorvane::ReleaseListDialog* list = chain == ActivityChain
                                           ? static_cast<dorvane::ReleaseListDialog*>(ReleaseActivitiesWindow())
                                           : ReleaseOrdersWindow();
    QVERIFY(list != nullptr);
    const std::vector<com::DISPID> calls = ChainCalls(chain);
    const bool read = method == LineReadCall(chain);
    // A holder is made after the call before the one that fails.
    const auto at = std::find(calls.begin(), calls.end(), method);
    const com::DISPID before = read || at == calls.begin() ? 0 : *(at - 1);
    releasetest::FaultyErp erp;
    bool met = false;
    for (int row = 0; row < Lines(*list) && !met; ++row) {
        if (!OnChain(*list, row, chain)) {
            continue;
        }
        const std::string number = list->m_listCtrl.GetItemText(row, 0);
        const std::string status = LineStatus(*list, row, chain);
        // The line is selected (and read) before the fault is set up.
        list->m_listCtrl.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        if (fault < 0) {
            erp.ArmHolder(before);
        } else {
            erp.Arm(method, static_cast<Fault>(fault));
        }
        const int lines = Lines(*list);
        Planner planner;
        DoubleClick(*list, row);
        // A line whose chain stops before the call is refused for a reason
        // of the ERP's own.
        QCOMPARE(Lines(*list), lines);
        met = erp.Met();
        if (!met) {
            continue;
        }
        QCOMPARE(list->m_listCtrl.GetItemText(row, 0), number);
        QCOMPARE(LineStatus(*list, row, chain), status);
        if (read) {
            // Nothing is released on a record the ERP could not give.
            QCOMPARE(planner.dialogs, 0);
            QCOMPARE(planner.boxes, Texts{LoadString(IDS_CONNECT_FAILED)});
        } else {
            QVERIFY2(std::count(planner.boxes.begin(), planner.boxes.end(), LoadString(IDS_CONNECT_FAILED)) == 1,
                     Joined(planner.boxes).c_str());
            QCOMPARE(planner.boxes.back(), kNotReleased);
        }
        // The windows take input again.
        QVERIFY(window.host().isEnabled());
        QVERIFY(list->m_listCtrl.GetList()->isEnabled());
        QVERIFY(!list->IsReleasing());
        QCOMPARE(QApplication::overrideCursor(), static_cast<QCursor*>(nullptr));
        QVERIFY(!CProgress::IsBusy());
        QCOMPARE(releasetest::ProgressMessage(), std::string());
        AgreesWithReload(window);
    }
    QVERIFY(met);
}

void TestReleaseDemo::acceptedReleaseWithoutItsText_data()
{
    AddChainRows();
}

void TestReleaseDemo::acceptedReleaseWithoutItsText()
{
    QFETCH(int, chain);

    viewtest::ViewWindow window;
    dorvane::ReleaseListDialog* list = OpenList(window, chain);
    QVERIFY(list != nullptr);
    releasetest::FaultyErp erp;
    bool met = false;
    for (int row = 0; row < Lines(*list) && !met; ++row) {
        if (!OnChain(*list, row, chain)) {
            continue;
        }
        const std::string number = list->m_listCtrl.GetItemText(row, 0);
        const std::string line = list->m_listCtrl.GetItemText(row, 1);
        erp.Arm(ChainCalls(chain).back(), Fault::UnreadableText);
        const int before = Lines(*list);
        Planner planner;
        DoubleClick(*list, row);
        met = erp.Met();
        if (!met) {
            continue;
        }
        QCOMPARE(Lines(*list), before - 1);
        QCOMPARE(chain == ActivityChain ? ActivityStatus(number, line) : OrderStatus(number), std::string("15"));
        QVERIFY2(std::find(planner.boxes.begin(), planner.boxes.end(), kNotReleased) == planner.boxes.end(),
                 Joined(planner.boxes).c_str());
    }
    QVERIFY(met);
}

void TestReleaseDemo::everyCallRunsInTheListsCompany_data()
{
    AddChainRows();
}

void TestReleaseDemo::everyCallRunsInTheListsCompany()
{
    QFETCH(int, chain);

    // Two board windows in two companies; the list follows the first.
    viewtest::ViewWindow window;
    viewtest::DemoErp::ResetCurrent(viewtest::PlannerContext(viewtest::kOtherCompany));
    viewtest::ViewWindow other;
    dorvane::ReleaseListDialog* list = OpenList(window, chain);
    QVERIFY(list != nullptr);
    QCOMPARE(list->m_context.m_loginInfo.GetCompany(), viewtest::kCompany);
    const Texts otherShown = Shown(other->m_board);
    releasetest::FaultyErp erp;
    // Whenever the planner or the event loop could turn to the other window,
    // its work leaves the ERP in its own company.
    const auto otherWindowWorks = [&] { erp.SwitchCompany(viewtest::kOtherCompany); };
    int betweenSteps = 0;
    QTimer otherWork;
    QObject::connect(&otherWork, &QTimer::timeout, [&] {
        otherWindowWorks();
        ++betweenSteps;
    });
    bool released = false;
    for (int row = 0; row < Lines(*list) && !released; ++row) {
        if (!OnChain(*list, row, chain)) {
            continue;
        }
        const std::string number = list->m_listCtrl.GetItemText(row, 0);
        const std::string line = list->m_listCtrl.GetItemText(row, 1);
        const int before = Lines(*list);
        otherWindowWorks();
        betweenSteps = 0;
        erp.ClearCalls();
        Planner planner;
        planner.onBox = otherWindowWorks;
        planner.onDialog = [&](CDialog&) { otherWindowWorks(); };
        otherWork.start(0);
        DoubleClick(*list, row);
        otherWork.stop();
        QCOMPARE(planner.dialogs, 1);
        std::vector<com::DISPID> made;
        for (const auto& call : erp.Calls()) {
            QVERIFY2(call.company == viewtest::kCompany,
                     qPrintable(QStringLiteral("call %1 ran in company %2").arg(call.method).arg(call.company)));
            made.push_back(call.method);
        }
        released = Lines(*list) == before - 1;
        if (!released) {
            continue;
        }
        // The whole road ran: the line's read, the dialog, the chain and the
        // read of the released item.
        for (com::DISPID method : ChainCalls(chain)) {
            QVERIFY2(std::count(made.begin(), made.end(), method) > 0, qPrintable(QString::number(method)));
        }
        QVERIFY(std::count(made.begin(), made.end(), LineReadCall(chain)) >= 2);
        // The progress window let the other window in between the steps.
        QVERIFY(betweenSteps > 0);
        QCOMPARE(chain == ActivityChain ? ActivityStatus(number, line) : OrderStatus(number), std::string("15"));
    }
    QVERIFY(released);
    AgreesWithReload(window);
    QCOMPARE(Shown(other->m_board), otherShown);
}

QTEST_MAIN(TestReleaseDemo)
#include "tst_releasedemo.moc"
