// The release lists end to end: board windows of the planning view on the
// demo ERP in a temporary database, the lists opened by the board window's
// commands, orders and activities released by a planner who accepts what
// the dialogs propose and says Yes to every question, and the board and the
// ERP looked at afterwards. Also the rule by which a list follows the board
// windows, and a board window that closes while a list that follows it is
// open.
#include "releasetest.h"

#include "dialogs/releasedlg.h"
#include "dialogs/releaselists.h"
#include "dialogs/releasemanager.h"
#include "erp/erpboardqueries.h"
#include "tests/view/viewtest.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <functional>

using releasetest::DoubleClick;

namespace {

using Texts = std::vector<std::string>;

// The planner: accepts every single-release dialog as it opens and answers
// Yes (or OK) to every box, noting the texts.
class Planner {
public:
    Planner()
    {
        m_oldBox = afx::SetMessageBoxHook([this](const afx::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return (r.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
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
            dialog->OnOK();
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

}  // namespace

class TestReleaseDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void releaseOrdersOfTheDemo();
    void releaseAnActivityOfTheDemo();
    void listsFollowTheBoardWindows();
    void boardWindowClosedWhileItsListIsOpen();

private:
    std::unique_ptr<viewtest::DemoErp> m_erp;
};

void TestReleaseDemo::initTestCase()
{
    m_erp = std::make_unique<viewtest::DemoErp>();
}

void TestReleaseDemo::cleanupTestCase()
{
    m_erp.reset();
}

void TestReleaseDemo::cleanup()
{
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

QTEST_MAIN(TestReleaseDemo)
#include "tst_releasedemo.moc"
