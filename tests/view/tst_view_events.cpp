// The board's events through the planner's mouse on the real control,
// against the scripted ERP: a block or row clicked fills the detail boxes
// per data view, a double-click opens the sheet of a record read from the
// ERP, the context menus offer what the block's order allows and run
// interrupt and proceed, a tier click steps the timescale, the lane switch
// toggles the display mode of its own window.
#include "viewtest.h"

#include "erp/erpreplan.h"
#include "model/codetables.h"
#include "platform/afx/menu.h"
#include "platform/afx/propsheet.h"
#include "res/resource.h"
#include "tests/fixtures/dialogscript.h"

#include <QContextMenuEvent>
#include <QtTest>

using fixtures::DialogScript;
using viewtest::At;
using viewtest::Sec;
using viewtest::ViewWindow;

namespace {

using Texts = std::vector<std::string>;
using R = COrderRecord;

// The tests use these ids to script answers on the shared session and to count the calls it
// recorded, so each must equal the id under which the view makes its call.
constexpr com::DISPID kGetOrder = 72;
constexpr com::DISPID kGetActivity = 44;
constexpr com::DISPID kGetPlannedActivity = 82;
constexpr com::DISPID kGetServiceEmployee = 96;
constexpr com::DISPID kGetConfiguration = 48;
constexpr com::DISPID kOrderInterruptProceed = 124;

// The seven detail boxes as the form shows them: Title, Name, Address,
// City, Status, Resource, Description.
Texts Boxes(CDorvaneView& view)
{
    // The result keeps the order of the id list below. The expected lists in the data tables are
    // compared with it position by position, so a box added or moved here means changing each of
    // those lists too.
    Texts out;
    for (int id : {IDC_VIEW_TITLE, IDC_VIEW_NAME, IDC_VIEW_ADDRESS, IDC_VIEW_CITY, IDC_VIEW_STATUS, IDC_VIEW_RESOURCE,
                   IDC_VIEW_DESCRIPTION}) {
        std::string text;
        view.GetDlgItemText(id, text);
        out.push_back(text);
    }
    return out;
}

// A board of each data view with one block on row 0 (block 0) and a second
// row; in the employee views the rows are E1 Anna Berg and E2 Ben Carr, in
// the configuration views C1 Boiler and C2 Pump. `order` fields go into the
// order of views 1 and 3.
void BuildBoard(CDorvaneView& view, int dataView, std::initializer_list<std::pair<int, std::string>> order = {})
{
    CBoardControl& b = view.m_board;
    // The data view is set before the context is handed to the board. The other way round, the
    // board would be assigned a context that still names the previous view.
    view.m_context.m_viewSettings.DataView(dataView);
    b.m_context = view.m_context;
    b.Clear("");
    const bool employees = dataView == 1 || dataView == 2;
    if (employees)
        b.AddEmployeeRow("Anna Berg", "E1");
    else
        b.AddConfigurationRow(viewtest::Configuration("C1", "Boiler"));
    // The first row has to exist by now: activities and orders are added to row index 0, and the
    // planned activity names its row by the code C1. The second row follows after the switch, so
    // block 0 sits on row 0 in each view.
    switch (dataView) {
    case 2: {
        using A = CActivityRecord;
        b.AddActivity(0, viewtest::Make<A>({{A::kOrderNumber, "SO7"},
                                            {A::kActivityLine, "20"},
                                            {A::kStatus, "15"},
                                            {A::kLocationName, "Mill"},
                                            {A::kLocationAddress, "2 Dock Road"},
                                            {A::kLocationCity, "Hull"},
                                            {A::kPlannedStart, Sec(At(9))},
                                            {A::kPlannedFinish, Sec(At(10))}}));
        break;
    }
    case 4: {
        using P = CPlannedActivityRecord;
        b.AddPlannedActivity("C1", viewtest::Make<P>({{P::kConfiguration, "C1"},
                                                      {P::kActivity, "MAINT"},
                                                      {P::kActivityNumber, "3"},
                                                      {P::kStatus, "5"},
                                                      {P::kPlannedStart, Sec(At(9))},
                                                      {P::kPlannedFinish, Sec(At(10))}}));
        break;
    }
    // Views 1 and 3 share this branch. The order is made for E1 in both, though in view 3 the rows
    // are configurations and no row carries that code. Views 2 and 4 ignore `order`.
    default: b.AddOrder(0, viewtest::Order("SO1", "E1", At(9), At(10), order)); break;
    }
    if (employees)
        b.AddEmployeeRow("Ben Carr", "E2");
    else
        b.AddConfigurationRow(viewtest::Configuration("C2", "Pump"));
    b.SetRedraw(true);
    viewtest::ShowMonday(view);
}

void Click(CDorvaneView& view, QPoint at)
{
    QTest::mouseClick(view.GetBoardWidget()->viewport(), Qt::LeftButton, {}, at);
}

void DoubleClick(CDorvaneView& view, QPoint at)
{
    // A real double-click begins with an ordinary press and release, so whatever the view does on
    // a single click has run before the double-click event arrives.
    QWidget* viewport = view.GetBoardWidget()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

// A right click as Qt delivers it: the press, then the menu request that
// goes up from the control to the form when the control leaves it.
QPoint RowName(CDorvaneView& view, int row)
{
    return view.GetBoardWidget()->rowRect(row).center().toPoint();
}

// The menus shown while it lives: the pop-up's title and its items (a "-"
// before a grayed one); `choose` answers the command to run.
class MenuWatch {
public:
    // With the default of 0 the hook names no command, as when a menu is closed without a choice.
    // Tests that only read the menu rely on this.
    explicit MenuWatch(UINT choose = 0)
    {
        // The hook stands in for the pop-up, so the right click returns without waiting for a
        // user. The lambda holds `this`, which is why the watch must stay at one address and can't
        // be copied.
        m_old = afx::SetPopupMenuHook([this, choose](const afx::PopupMenuRequest& r) {
            // For a block whose order can be interrupted this builds "TimeblockMenu: &Interrupt
            // -&Proceed &Details...": title and colon, then a space before each item and a dash in
            // front of the grayed ones.
            std::string shown = r.menu->text + ":";
            for (const afx::MenuItem& item : r.menu->items)
                shown += std::string(" ") + (item.grayed ? "-" : "") + item.text;
            menus.push_back(shown);
            return choose;
        });
    }
    // Puts back the hook found at construction, so watches have to end in the reverse order of
    // their making. The tests keep each one in a scope of its own.
    ~MenuWatch() { afx::SetPopupMenuHook(std::move(m_old)); }
    MenuWatch(const MenuWatch&) = delete;
    MenuWatch& operator=(const MenuWatch&) = delete;

    Texts menus;

private:
    afx::PopupMenuHook m_old;
};

}  // namespace

// All tests share one scripted ERP session and the status tables filled at the start, but each
// builds its own window and board. Standing answers set in one test can therefore reach a later
// one, while board contents can't.
class TestViewEvents : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void blockClickedFillsTheBoxes_data();
    void blockClickedFillsTheBoxes();
    void rowClickedShowsTheResource_data();
    void rowClickedShowsTheResource();
    void doubleClicksOpenTheSheetsOfFreshRecords_data();
    void doubleClicksOpenTheSheetsOfFreshRecords();
    void blockMenuOffersWhatTheOrderAllows_data();
    void blockMenuOffersWhatTheOrderAllows();
    void menusOnlyOnTheBoard();
    void keyboardMenuIsTheSelectedBlocks();
    void interruptThenProceed();
    void detailsFromTheMenus();
    void tierClicksStepThroughTheSixScales();
    void laneSwitchTogglesItsOwnWindow();

private:
    std::unique_ptr<viewtest::ScriptedErpSession> m_erp;
};

void TestViewEvents::initTestCase()
{
    m_erp = std::make_unique<viewtest::ScriptedErpSession>();
    // Two separate tables feed the Status box: 10 and 15 on orders and activities read "Planned"
    // and "Released", and 5 on a planned activity reads "Free". The expected boxes depend on these
    // texts.
    CCodeTable statuses;
    statuses.AddTail(CCodeTableEntry(10, "Planned"));
    statuses.AddTail(CCodeTableEntry(15, "Released"));
    StatusTableFill(statuses);
    CCodeTable planned;
    planned.AddTail(CCodeTableEntry(5, "Free"));
    PlannedStatusTableFill(planned);
}

void TestViewEvents::cleanupTestCase()
{
    m_erp.reset();
}

// Runs after each data row as well as after each plain test, so call counts such as "exactly one
// read" start from zero every time.
void TestViewEvents::cleanup()
{
    // Something still pending means a scripted answer that the view never asked for. A failed
    // compare returns at once, and the recorded calls then stay for the next row.
    QCOMPARE(m_erp->pending(), 0);
    m_erp->clearCalls();
}

void TestViewEvents::blockClickedFillsTheBoxes_data()
{
    QTest::addColumn<int>("dataView");
    QTest::addColumn<QString>("engineer");  // of the order in views 1 and 3
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("orders by employee") << 1 << "E1" << QStringList{"SO1",     "Site of SO1", "1 High Street", "Leeds",
                                                                    "Planned", "E1",          "Anna Berg"};
    // The engineer has no row here: the code alone, never the text that
    // was there before.
    QTest::newRow("orders by employee, engineer without a row")
        << 1 << "E9" << QStringList{"SO1", "Site of SO1", "1 High Street", "Leeds", "Planned", "E9", ""};
    // The title joins order number and line, SO7 and 20. The record built for the block names no
    // engineer, so E1 and Anna Berg are those of row 0.
    QTest::newRow("activities by employee")
        << 2 << "" << QStringList{"SO7/20", "Mill", "2 Dock Road", "Hull", "Released", "E1", "Anna Berg"};
    // The rows are configurations here, so the engineer's name can't be looked up among them as in
    // view 1, and the text differs from the row name "Anna Berg".
    QTest::newRow("orders by configuration")
        << 3 << "E1" << QStringList{"SO1", "Site of SO1", "1 High Street", "Leeds", "Planned", "E1", "Engineer E1"};
    // The block has no location and no engineer, so five boxes must end up empty. The row click
    // before it left C2 and Pump in two of them, which shows that a block click also clears what
    // it has no value for.
    QTest::newRow("maintenance planning") << 4 << "" << QStringList{"MAINT/3", "", "", "", "Free", "", ""};
}

void TestViewEvents::blockClickedFillsTheBoxes()
{
    QFETCH(int, dataView);
    QFETCH(QString, engineer);
    QFETCH(QStringList, boxes);

    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, dataView, {{R::kEngineerCode, engineer.toStdString()}});
    // What a row click left in the boxes before.
    Click(view, RowName(view, 1));
    Click(view, viewtest::BlockPoint(*view.GetBoardWidget(), 0));
    Texts expected;
    for (const QString& s : boxes)
        expected.push_back(s.toStdString());
    QCOMPARE(Boxes(view), expected);
}

void TestViewEvents::rowClickedShowsTheResource_data()
{
    QTest::addColumn<int>("dataView");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("engineer") << 2 << QStringList{"", "", "", "", "", "E2", "Ben Carr"};
    QTest::newRow("configuration") << 3 << QStringList{"", "", "", "", "", "C2", "Pump"};
}

void TestViewEvents::rowClickedShowsTheResource()
{
    QFETCH(int, dataView);
    QFETCH(QStringList, boxes);
    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, dataView);
    // The reverse order of the block test: the block fills the order boxes first, and the row
    // click must then empty all five of them and show only its own code and name.
    Click(view, viewtest::BlockPoint(*view.GetBoardWidget(), 0));
    Click(view, RowName(view, 1));
    Texts expected;
    for (const QString& s : boxes)
        expected.push_back(s.toStdString());
    QCOMPARE(Boxes(view), expected);
}

void TestViewEvents::doubleClicksOpenTheSheetsOfFreshRecords_data()
{
    QTest::addColumn<int>("dataView");
    QTest::addColumn<bool>("onRow");
    QTest::addColumn<int>("read");  // the ERP's single read
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("name");  // as the box of a failed read names it

    QTest::newRow("order") << 1 << false << int(kGetOrder) << "SO1"
                           << "Service Order"
                           << "SO1";
    // The read is keyed by the order number alone, while the box of a failed read names the
    // activity with its line, so the two columns differ.
    QTest::newRow("activity") << 2 << false << int(kGetActivity) << "SO7"
                              << "Service Order Activity"
                              << "SO7/20";
    // An empty key skips the check of the argument; the number of reads is still checked.
    QTest::newRow("planned activity") << 4 << false << int(kGetPlannedActivity) << ""
                                      << "Planned Activity"
                                      << "MAINT/3";
    QTest::newRow("engineer") << 2 << true << int(kGetServiceEmployee) << "E2"
                              << "Service Engineers"
                              << "E2";
    QTest::newRow("configuration") << 3 << true << int(kGetConfiguration) << "C2"
                                   << "Configuration"
                                   << "C2";
}

void TestViewEvents::doubleClicksOpenTheSheetsOfFreshRecords()
{
    QFETCH(int, dataView);
    QFETCH(bool, onRow);
    QFETCH(int, read);
    QFETCH(QString, key);
    QFETCH(QString, sheet);
    QFETCH(QString, name);

    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, dataView);
    const QPoint at = onRow ? RowName(view, 1) : viewtest::BlockPoint(*view.GetBoardWidget(), 0);

    // Read from the ERP, then shown.
    {
        // The script must be in place before the double-click, because its handler runs while that
        // call is still under way: it notes the caption and presses OK, which lets DoubleClick
        // return.
        DialogScript script;
        std::string caption;
        script.Dialog<CPropertySheet>([&](CPropertySheet& s) {
            s.GetWindowText(caption);
            s.PressButton(PSBTN_OK);
        });
        DoubleClick(view, at);
        QVERIFY2(script.Done(), script.Report().c_str());
        QCOMPARE(caption, sheet.toStdString());
        // The board already holds a record of its own for the block or row. Exactly one call shows
        // that the sheet asked the ERP again, and did so once.
        const auto calls = m_erp->callsTo(read);
        QCOMPARE(calls.size(), std::size_t(1));
        if (!key.isEmpty())
            QCOMPARE(calls[0].bstr(1), key.toStdString());
    }
    // A read that fails opens nothing.
    {
        // Only a message box is scripted this time, with its full text, so the name in it is
        // checked along with the box itself.
        DialogScript script;
        script.Box(IDOK,
                   "The ERP could not give the details of " + name.toStdString() + ". Try again, or reload the board.");
        m_erp->on(read).fail();
        DoubleClick(view, at);
        QVERIFY2(script.Done(), script.Report().c_str());
        QCOMPARE(script.Boxes().at(0).caption, std::string("Dorvane Error"));
    }
}

void TestViewEvents::blockMenuOffersWhatTheOrderAllows_data()
{
    QTest::addColumn<int>("dataView");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("interrupted");
    QTest::addColumn<QString>("menu");

    // Status and flag decide together. With status 15, flags 0 and 2 offer Interrupt and flag 1
    // offers Proceed; status 10 grays both. Details is offered in each case.
    QTest::newRow("released, going on") << 1 << "15"
                                        << "0"
                                        << "TimeblockMenu: &Interrupt -&Proceed &Details...";
    QTest::newRow("released, flag 2") << 3 << "15"
                                      << "2"
                                      << "TimeblockMenu: &Interrupt -&Proceed &Details...";
    QTest::newRow("released, interrupted") << 1 << "15"
                                           << "1"
                                           << "TimeblockMenu: -&Interrupt &Proceed &Details...";
    QTest::newRow("planned") << 1 << "10"
                             << "0"
                             << "TimeblockMenu: -&Interrupt -&Proceed &Details...";
    // Blocks of views 2 and 4 are activities and not orders, so there is nothing to interrupt or
    // proceed with. The empty status and flag are not used, as BuildBoard leaves them out for
    // these views.
    QTest::newRow("activity") << 2 << ""
                              << ""
                              << "TimeblockMenu: -&Interrupt -&Proceed &Details...";
    QTest::newRow("planned activity") << 4 << ""
                                      << ""
                                      << "TimeblockMenu: -&Interrupt -&Proceed &Details...";
}

void TestViewEvents::blockMenuOffersWhatTheOrderAllows()
{
    QFETCH(int, dataView);
    QFETCH(QString, status);
    QFETCH(QString, interrupted);
    QFETCH(QString, menu);

    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, dataView, {{R::kStatus, status.toStdString()}, {R::kInterrupted, interrupted.toStdString()}});
    MenuWatch watch;
    viewtest::RightClick(view.GetBoardWidget()->viewport(), viewtest::BlockPoint(*view.GetBoardWidget(), 0));
    // Comparing the whole list also proves that one right click opened one menu and no second.
    QCOMPARE(watch.menus, (Texts{menu.toStdString()}));
    // The view remembers the block its menu was opened for; the commands of the menu act on that
    // block.
    QCOMPARE(view.m_nMenuBlock, 0);
}

void TestViewEvents::menusOnlyOnTheBoard()
{
    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, 1);
    sched::SchedWidget& board = *view.GetBoardWidget();
    MenuWatch watch;

    // An empty part of a row: the row's menu.
    viewtest::RightClick(board.viewport(), viewtest::RowPoint(board, 1, At(11)));
    QCOMPARE(watch.menus, (Texts{"ResourceMenu: &Details..."}));
    QCOMPARE(view.m_nMenuRow, 1);
    // -1 stands for no block: a row's menu must not leave a block behind as the target.
    QCOMPARE(view.m_nMenuBlock, -1);

    // Below the last row, and on the form beside the board after a right
    // click on a block: nothing.
    watch.menus.clear();
    // Five pixels above the bottom of the viewport, which is below the two rows of this board.
    viewtest::RightClick(board.viewport(), QPoint(board.resourceWidth() + 40, board.viewport()->height() - 5));
    // Only the press is sent, without a menu request to the control. It leaves a block as the last
    // thing pressed, and the request that the form gets next must not open that block's menu.
    QTest::mousePress(board.viewport(), Qt::RightButton, {}, viewtest::BlockPoint(board, 0));
    QWidget* box = view.GetControl(IDC_VIEW_SERVICE_CENTER_DESC);
    // The box's point (2, 2) moved 6 to the left lies 4 pixels outside its left edge and 2 below
    // its top, so it falls on the form and not on a control's own area.
    const QPoint beside = view.GetSafeHwnd()->mapFromGlobal(box->mapToGlobal(QPoint(2, 2))) + QPoint(-6, 0);
    QContextMenuEvent request(QContextMenuEvent::Mouse, beside, view.GetSafeHwnd()->mapToGlobal(beside));
    QCoreApplication::sendEvent(view.GetSafeHwnd(), &request);
    // The list was emptied before both requests, so this one compare covers the click below the
    // rows and the one on the form.
    QCOMPARE(watch.menus, Texts{});
}

void TestViewEvents::keyboardMenuIsTheSelectedBlocks()
{
    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, 1, {{R::kStatus, "15"}});
    sched::SchedWidget& board = *view.GetBoardWidget();
    // Selects block 0. The later press on empty time in row 1 must not change which block the menu
    // key means.
    Click(view, viewtest::BlockPoint(board, 0));
    // The mouse rests on another row when the menu key is pressed.
    QTest::mousePress(board.viewport(), Qt::LeftButton, {}, viewtest::RowPoint(board, 1, At(15)));
    QTest::mouseRelease(board.viewport(), Qt::LeftButton, {}, viewtest::RowPoint(board, 1, At(15)));
    MenuWatch watch;
    // The event carries the middle of the control as its position, so neither that point nor the
    // last mouse position may choose the menu. It goes to the control itself, as Qt sends keyboard
    // requests to the widget with the focus and not to its viewport.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(board.width() / 2, board.height() / 2),
                          board.mapToGlobal(QPoint(board.width() / 2, board.height() / 2)));
    QCoreApplication::sendEvent(&board, &key);
    QCOMPARE(watch.menus, (Texts{"TimeblockMenu: &Interrupt -&Proceed &Details..."}));
    QCOMPARE(view.m_nMenuBlock, 0);
}

// The steps build on each other and can't be reordered: the flag stays 0 through the refusal and
// the failed calls, becomes 1 with Interrupt, stays 1 through a failed Proceed, becomes 2 with
// Proceed, and is set back to 1 by hand for the last step.
void TestViewEvents::interruptThenProceed()
{
    ViewWindow window;
    CDorvaneView& view = window.view();
    // Status 15 is needed for the menu to offer Interrupt at all.
    BuildBoard(view, 1, {{R::kStatus, "15"}});
    CBoardControl& b = view.m_board;
    sched::SchedWidget& board = *view.GetBoardWidget();
    const QPoint at = viewtest::BlockPoint(board, 0);
    // Reads the order back from the board on each call, so it shows what the board holds now and
    // not a copy taken earlier.
    const auto flag = [&] {
        COrderRecord order;
        b.GetBlockOrder(0, 1, &order);
        return order.Field(R::kInterrupted);
    };
    // The marker comes from the control's model, so each step checks what is drawn as well as what
    // is stored.
    const auto startMarker = [&] { return window.model().bar(b.GetBlockBar(0)).start.style; };

    // The ERP refuses: a box says why, and nothing changes.
    {
        MenuWatch watch(ID_TIMEBLOCK_INTERRUPT);
        // An answer of 0 is a refusal, and the reason comes back in argument 2; the box must show
        // that text unchanged. An answer of 1, used further down, is consent.
        m_erp->on(kOrderInterruptProceed).answer(0).text(2, "Order SO1 is held.");
        DialogScript script;
        script.Box(IDOK, "Order SO1 is held.");
        viewtest::RightClick(board.viewport(), at);
        QVERIFY2(script.Done(), script.Report().c_str());
        QCOMPARE(script.Boxes()[0].caption, std::string("Dorvane Error"));
        QCOMPARE(flag(), std::string("0"));
        QCOMPARE(startMarker(), int(sched::MarkerNone));
    }
    // The call itself fails (the connection, the reason's holder, an answer
    // that is no number): the box says the connection failed, and nothing
    // changes.
    const auto callFails = [&](UINT command, const char* how, const std::string& flagNow, int markerNow) {
        // Any name other than the two compared below makes the next text holder fail to be
        // created. The count is relative: if three have been made so far, the fourth fails.
        const std::string what = how;
        if (what == "call fails")
            m_erp->on(kOrderInterruptProceed).fail(com::E_FAIL);
        else if (what == "garbled answer")
            m_erp->on(kOrderInterruptProceed).answer("garbled");
        else
            m_erp->failCreation(fixtures::ErpObject::TextHolder, m_erp->created(fixtures::ErpObject::TextHolder) + 1);
        MenuWatch watch(command);
        DialogScript script;
        script.Box(IDOK, kErpConnectionFailedText);
        viewtest::RightClick(board.viewport(), at);
        // The name of the failure leads the message, since the loop below runs the same lines for
        // three of them.
        QVERIFY2(script.Done(), (what + ": " + script.Report()).c_str());
        QCOMPARE(flag(), flagNow);
        QCOMPARE(startMarker(), markerNow);
        // Checked here and not just in cleanup, so that a scripted failure that was never used is
        // blamed on its own case and can't spill into the next step.
        QCOMPARE(m_erp->pending(), 0);
    };
    // A failed check inside the lambda returns from the lambda only. The loop therefore asks
    // whether the test has failed and stops, or later steps would run on a wrong state.
    for (const char* how : {"call fails", "holder not made", "garbled answer"}) {
        callFails(ID_TIMEBLOCK_INTERRUPT, how, "0", sched::MarkerNone);
        if (QTest::currentTestFailed())
            return;
    }
    // Interrupt, then Proceed.
    m_erp->always(kOrderInterruptProceed).answer(1);
    {
        // The consent set above stands for every later call, so this Interrupt and the Proceed
        // further down both use it.
        MenuWatch watch(ID_TIMEBLOCK_INTERRUPT);
        viewtest::RightClick(board.viewport(), at);
        QCOMPARE(flag(), std::string("1"));
        QCOMPARE(startMarker(), int(sched::MarkerInterrupted));
    }
    // The single failure takes precedence over the standing consent and is used up by this call;
    // the flag and the marker must stay as Interrupt left them.
    callFails(ID_TIMEBLOCK_PROCEED, "call fails", "1", sched::MarkerInterrupted);
    {
        MenuWatch watch(ID_TIMEBLOCK_PROCEED);
        viewtest::RightClick(board.viewport(), at);
        QCOMPARE(watch.menus, (Texts{"TimeblockMenu: -&Interrupt &Proceed &Details..."}));
        // Proceed leaves 2 and doesn't return to 0. The menu treats both alike, as the "flag 2"
        // row of the menu test shows.
        QCOMPARE(flag(), std::string("2"));
        QCOMPARE(startMarker(), int(sched::MarkerNone));
    }
    // A stale Interrupt on an order that is interrupted by now asks the
    // ERP nothing.
    m_erp->clearCalls();
    // Brings the board to the state in which the order was interrupted after the menu had been
    // opened: the record is read, flagged 1 and put back on block 0.
    COrderRecord order;
    b.GetBlockOrder(0, 1, &order);
    order.SetField(R::kInterrupted, "1");
    b.MarkOrderInterrupted(0, order);
    // Sent straight to the view, because a menu opened now would gray Interrupt. The target is
    // still block 0 from the last right click.
    view.OnCmdMsg(ID_TIMEBLOCK_INTERRUPT, CN_COMMAND, nullptr);
    QCOMPARE(m_erp->callsTo(kOrderInterruptProceed).size(), std::size_t(0));
    QCOMPARE(flag(), std::string("1"));
    // The session outlives this test, so the standing consent is replaced by a refusal before the
    // tests that follow.
    m_erp->always(kOrderInterruptProceed).answer(0);
}

void TestViewEvents::detailsFromTheMenus()
{
    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, 1);
    sched::SchedWidget& board = *view.GetBoardWidget();
    for (const auto& [point, command, read, caption] :
         {std::tuple{viewtest::BlockPoint(board, 0), ID_TIMEBLOCK_DETAILS, kGetOrder, "Service Order"},
          std::tuple{viewtest::RowPoint(board, 1, At(12)), ID_RESOURCE_DETAILS, kGetServiceEmployee,
                     "Service Engineers"}}) {
        DialogScript script;
        std::string shown;
        // The sheet opens from the command that the menu watch answers, within the right click, so
        // script and watch must both be in place before it.
        script.Dialog<CPropertySheet>([&](CPropertySheet& s) {
            s.GetWindowText(shown);
            s.PressButton(PSBTN_CANCEL);
        });
        MenuWatch watch(command);
        viewtest::RightClick(board.viewport(), point);
        QVERIFY2(script.Done(), script.Report().c_str());
        QCOMPARE(shown, std::string(caption));
        // Each round looks up a different read, so the count is 1 both times although the calls
        // are not cleared between the rounds.
        QCOMPARE(m_erp->callsTo(read).size(), std::size_t(1));
    }
}

void TestViewEvents::tierClicksStepThroughTheSixScales()
{
    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, 1);
    sched::SchedWidget& board = *view.GetBoardWidget();
    const sched::SchedModel& model = window.model();
    const QPoint upper(board.resourceWidth() + 30, board.upperTierHeight() / 2);
    // One upper-tier height down plus half of another: with an upper tier of 20 pixels the two
    // points lie at 10 and 30. The lower tier must be higher than half the upper one for this to
    // hit it.
    const QPoint lower(board.resourceWidth() + 30, board.upperTierHeight() + board.upperTierHeight() / 2);
    CCmdUI ui;
    // The update handler is called directly, standing in for the menu or toolbar refresh that
    // applies the rest of a scale.
    ui.m_nID = ID_TIMESCALE_DAY;

    // From hours, each click on the upper tier steps to the next scale:
    // the control takes the new upper unit at once, the rest follows at the
    // next update of the Timescale menu or toolbar.
    view.OnTimescaleHour();
    // Each row is the state after one click, starting from timescale 1: 2, 3, 4, 5, 6 and round to
    // 1 again. Timescales 4, 5 and 6 all have upper unit 0, so between them the upper unit doesn't
    // change and only the time view and the lower unit tell them apart.
    const struct {
        int timescale, upperUnit, lowerUnit, upperFormat, lowerFormat;
    } next[] = {{2, 3, 4, 6, 2}, {3, 2, 3, 5, 0}, {4, 0, 2, 0, 5}, {5, 0, 1, 0, 3}, {6, 0, 0, 0, 0}, {1, 4, 5, 2, 0}};
    for (const auto& n : next) {
        QTest::mouseClick(board.viewport(), Qt::LeftButton, {}, upper);
        QCOMPARE(view.m_context.m_viewSettings.TimeView(), n.timescale);
        // Checked before the update handler runs, as the upper unit must change with the click
        // itself; the lower unit and the formats are compared only after it.
        QCOMPARE(model.scale().upper.unit, n.upperUnit);
        view.OnUpdateTimescaleDay(&ui);
        QCOMPARE(model.scale().lower.unit, n.lowerUnit);
        QCOMPARE(model.scale().upper.format, n.upperFormat);
        QCOMPARE(model.scale().lower.format, n.lowerFormat);
    }
    // A click on the lower tier: the lower unit at once, the upper one at
    // the update.
    QTest::mouseClick(board.viewport(), Qt::LeftButton, {}, lower);
    // The loop ended on timescale 1, so this click leads to 2, and the figures are those of the
    // first row above: lower unit 4 at once, then upper unit 3 with format 6.
    QCOMPARE(view.m_context.m_viewSettings.TimeView(), 2);
    QCOMPARE(model.scale().lower.unit, 4);
    view.OnUpdateTimescaleDay(&ui);
    QCOMPARE(model.scale().upper.unit, 3);
    QCOMPARE(model.scale().upper.format, 6);
}

void TestViewEvents::laneSwitchTogglesItsOwnWindow()
{
    ViewWindow first;
    ViewWindow second;
    for (ViewWindow* w : {&first, &second})
        BuildBoard(w->view(), 1);
    const auto clickSwitch = [](ViewWindow& w) {
        sched::SchedWidget& board = *w.view().GetBoardWidget();
        const int hh = board.headerHeight();
        // The switch lies in the header above the resource column, so the point is counted from
        // that corner: 15 pixels in from the column's right edge and 13 up from the header's
        // bottom.
        QTest::mouseClick(board.viewport(), Qt::LeftButton, {}, QPoint(board.resourceWidth() - 15, hh - 13));
    };
    clickSwitch(first);
    QCOMPARE(first.model().displayMode(), sched::kDisplayLanes);
    clickSwitch(second);  // its own first toggle
    QCOMPARE(second.model().displayMode(), sched::kDisplayLanes);
    // Three clicks in all, two here and one in the second window. With a shared toggle the second
    // window's first click would have gone back to a single line, and this one would have turned
    // lanes on.
    clickSwitch(first);
    QCOMPARE(first.model().displayMode(), sched::kDisplaySingleLine);
    QCOMPARE(second.model().displayMode(), sched::kDisplayLanes);
}

// Supplies main() with the application object that the widgets need. The test class is declared in
// a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(TestViewEvents)
#include "tst_view_events.moc"
