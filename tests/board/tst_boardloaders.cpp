// The four loaders against the scripted ERP and the recording control: the
// rows in the ERP's order with their items, items without a planned start
// left out, the progress window's texts, Cancel between rows, rows whose
// items the ERP could not give, a control that fails half-way, no rows.
#include "boardtesthelpers.h"

#include "app/progressdlg.h"
#include "platform/afx/afx.h"
#include "res/resource.h"
#include "res/resources.h"
#include "tests/erp/erptest.h"
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/progresswindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

using boardtest::FakeBoard;
using fixtures::DialogScript;
using fixtures::ProgressText;
using fixtures::ProgressWindow;

namespace {

// Runs four board loaders against ERP answers queued in advance and compares what the control
// recorded with what those answers held. ScriptLoad() queues the row list and then the items row
// by row, RunLoader() makes the matching call, and small readers such as RowKeys() and
// BlocksPerRow() turn the recording into plain values to compare. The answers must be queued
// before the load starts, and so must a ProgressWatch, which looks at the window from inside the
// ERP calls. A Loader value picks script and call together, so one test body can serve all four.
enum Loader { OrdersByEmployee, ActivitiesByEmployee, OrdersByConfiguration, PlannedByConfiguration };

// 08:00 UTC on that day; the planned starts below are whole hours after it.
constexpr time32_t kStart = 1714982400;  // 6 May 2024

// A record text of n fields, all "0" but the ones given; the tokenizer
// drops empty fields, so none is left empty.
std::string Line(int n, std::initializer_list<std::pair<int, std::string>> fields, char sep)
{
    // Indexes are not checked against n, so a caller must keep them below it. Line(3, {{1, "x"}},
    // '|') gives "0|x|0".
    std::vector<std::string> f(static_cast<std::size_t>(n), "0");
    for (const auto& [i, v] : fields)
        f[static_cast<std::size_t>(i)] = v;
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i)
        out += (i ? std::string(1, sep) : std::string()) + f[i];
    return out;
}

// The board line of an order, of an activity, and the full planned
// activity, planned from `start` for an hour (0: not planned).
std::string OrderLine(time32_t start)
{
    // With start 0 the end field still reads 3600, so the zero start alone marks the order as not
    // planned. The activity lines below work the same way.
    return Line(18, {{0, std::to_string(start)}, {1, std::to_string(start + 3600)}, {4, "10"}}, '\x01');
}
std::string ActivityLine(time32_t start)
{
    return Line(16, {{0, "10"}, {2, std::to_string(start)}, {3, std::to_string(start + 3600)}}, '\x01');
}
std::string PlannedLine(time32_t start)
{
    return Line(36, {{13, std::to_string(start)}, {14, std::to_string(start + 3600)}, {26, "5"}}, '\x02');
}

// Rows "<prefix>1".."<prefix>n" as the row query answers them.
std::string Rows(const std::string& prefix, int n)
{
    // Rows("E", 2) gives "E1\x02Name 1\x01E2\x02Name 2": \x01 parts the rows, \x02 the key from
    // the name.
    std::string out;
    for (int i = 1; i <= n; ++i)
        out += (i > 1 ? "\x01" : "") + prefix + std::to_string(i) + "\x02Name " + std::to_string(i);
    return out;
}

// Scripts the row query and, for each row, the items: a planned one and
// one without a planned start (or, with secondPlanned, a second planned
// one) for the first row, one planned for the rest.
void ScriptLoad(fixtures::ScriptedErp& erp, Loader loader, int rows, bool secondPlanned = false)
{
    // The first row's first item runs from kStart + 7200 to kStart + 10800, and 3 * 3600 is 10800,
    // so a planned second item starts exactly where the first ends and the two do not overlap.
    const time32_t second = secondPlanned ? kStart + 3 * 3600 : 0;
    const bool engineers = loader == OrdersByEmployee || loader == ActivitiesByEmployee;
    const std::string rowAnswer = Rows(engineers ? "E" : "C", rows);
    switch (loader) {
    case OrdersByEmployee:
    case ActivitiesByEmployee: erp.on(98).text(9, rowAnswer); break;
    case OrdersByConfiguration: erp.on(52).text(9, rowAnswer); break;
    case PlannedByConfiguration: erp.on(54).text(8, rowAnswer); break;
    }
    // Item answers are queued in row order, the list of a row before the lines of its items. A
    // change in the order in which a loader asks for items has to be followed here.
    for (int r = 1; r <= rows; ++r) {
        const bool two = r == 1;
        const time32_t start = kStart + r * 7200;
        switch (loader) {
        case OrdersByEmployee:
        case OrdersByConfiguration:
            // Row 1 takes O1 and O2, so later rows count on from r + 1: row 2 has O3, row 3 has
            // O4, and no order number comes up twice.
            erp.on(loader == OrdersByEmployee ? 76 : 74).text(18, two ? "O1\x01O2" : "O" + std::to_string(r + 1));
            erp.on(90).text(2, OrderLine(start));
            if (two)
                erp.on(90).text(2, OrderLine(second));
            break;
        case ActivitiesByEmployee:
            // The literals are split because a hex escape takes in every hex digit after it:
            // "\x02" followed directly by 10 would be read as the single escape \x0210. The split
            // before "C1" further down is there for the same reason, as C is a hex digit too.
            erp.on(42).text(19, two ? "O1\x02"
                                      "10\x01O1\x02"
                                      "20"
                                    : "O" + std::to_string(r + 1) + "\x02" + "10");
            erp.on(88).text(3, ActivityLine(start));
            if (two)
                erp.on(88).text(3, ActivityLine(second));
            break;
        case PlannedByConfiguration:
            // Row 1 repeats its own key C1 in both items and differs in the second and third
            // field; row 2 gets C2, M3 and 3.
            erp.on(80).text(14, two ? "C1\x02M1\x02"
                                      "1\x01"
                                      "C1\x02M2\x02"
                                      "2"
                                    : "C" + std::to_string(r) + "\x02M3\x02" + "3");
            erp.on(82).text(4, PlannedLine(start));
            if (two)
                erp.on(82).text(4, PlannedLine(second));
            break;
        }
    }
}

// The last loader sits under default so that each path returns a value.
int RunLoader(CBoardControl& board, Loader loader, const CSessionContext& context)
{
    switch (loader) {
    case OrdersByEmployee: return board.LoadOrdersByEmployee(context);
    case ActivitiesByEmployee: return board.LoadActivitiesByEmployee(context);
    case OrdersByConfiguration: return board.LoadOrdersByConfiguration(context);
    default: return board.LoadPlannedActivitiesByConfiguration(context);
    }
}

void PressCancel(QWidget* window)
{
    // Finds the button by its control id rather than its caption, at any depth below the window.
    // click() runs the connected slots before it returns, so the cancel is registered by the time
    // the ERP call goes on.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->property(afx::kCtrlIdProperty).toInt() == IDCANCEL)
            b->click();
    }
}

// The progress texts shown while the ERP was asked, each once, in order.
struct ProgressWatch {
    std::vector<std::string> texts;
    // Called from inside an ERP call, once the new text has been stored, so a test can act on the
    // window while the loader waits for its answer.
    std::function<void(const std::string&, QWidget*)> onText;
    explicit ProgressWatch(fixtures::ScriptedErp& erp)
    {
        // The probe captures this, so the watch must stay where it is and outlive the load.
        erp.setProbe([this] {
            if (QWidget* w = ProgressWindow()) {
                const std::string text = ProgressText(w);
                // Compares with the last text only: several ERP calls under one step give one
                // entry, while a text that came back after another would be listed again.
                if (texts.empty() || texts.back() != text) {
                    texts.push_back(text);
                    if (onText)
                        onText(text, w);
                }
            }
            return 0;
        });
    }
};

std::vector<std::string> RowKeys(const boardtest::RecordingControl& c)
{
    std::vector<std::string> keys;
    for (const auto& r : c.rows)
        keys.push_back(r.key);
    return keys;
}

std::vector<int> BlocksPerRow(const boardtest::RecordingControl& c)
{
    // One count per recorded row, zeros included. Three rows with blocks in rows 0, 0 and 2 give
    // {2, 0, 1}; a block outside the recorded rows is not counted.
    std::vector<int> n(c.rows.size(), 0);
    for (const auto& b : c.blocks)
        if (b.row >= 0 && static_cast<std::size_t>(b.row) < n.size())
            ++n[static_cast<std::size_t>(b.row)];
    return n;
}

std::string Heading(const boardtest::RecordingControl& c)
{
    // A heading that was not set reads "(none)", which makes the failed comparison show the cause
    // instead of an empty text.
    auto it = c.indexed.find({186, 1});
    return it == c.indexed.end() ? std::string("(none)") : it->second.bstr();
}

bool RedrawLeftOn(const boardtest::RecordingControl& c)
{
    // Looks at the last Redraw call, since a load may switch drawing off and on in between. With
    // no Redraw call at all the answer is false.
    const auto redraws = c.callsOf("Redraw");
    return !redraws.empty() && redraws.back() == "Redraw(BOOL(true))";
}

using Texts = std::vector<std::string>;

}  // namespace

// Lets addColumn() and QFETCH carry the enum. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Loader)

class TestBoardLoaders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void loadersFillTheirRowsInOrder_data();
    void loadersFillTheirRowsInOrder();
    void cancelDuringTheThirdRowKeepsThatRowOnly();
    void rowsWhoseItemsFailedAreShadedAndNamed_data();
    void rowsWhoseItemsFailedAreShadedAndNamed();
    void aFailingControlStopsTheLoadAndSaysWhere();
    void aRowStoppedHalfWayIsShaded_data();
    void aRowStoppedHalfWayIsShaded();
    void noRowsLeaveAnEmptyBoardWithItsHeading();
};

void TestBoardLoaders::initTestCase()
{
    dorvane::RegisterResources();
}

// Qt Test runs this after each test and each data row, so the cancelled and failed loads are also
// checked for a wait cursor, a busy state or a progress window left behind.
void TestBoardLoaders::cleanup()
{
    QCOMPARE(afx::WaitCursorDepth(), 0);
    QVERIFY(!CProgress::IsBusy());
    QVERIFY(ProgressWindow() == nullptr);
}

// Qt Test pairs this with the test of the same name by the _data suffix. The values streamed into
// a row must follow the order and types of the columns.
void TestBoardLoaders::loadersFillTheirRowsInOrder_data()
{
    QTest::addColumn<Loader>("loader");
    QTest::addColumn<std::string>("heading");
    // The step texts the ERP saw up (the first text gives way to the first
    // step before any item is asked for).
    QTest::addColumn<Texts>("progress");
    QTest::addColumn<std::string>("user2");  // of the first block

    QTest::newRow("orders by employee") << OrdersByEmployee << std::string("Service\nEngineer")
                                        << Texts{"Loading order data of employee: E1",
                                                 "Loading order data of employee: E2",
                                                 "Loading order data of employee: E3"}
                                        << std::string("0");
    QTest::newRow("activities by employee")
        << ActivitiesByEmployee << std::string("Service\nEngineer")
        << Texts{"Loading activity data of employee: E1", "Loading activity data of employee: E2",
                 "Loading activity data of employee: E3"}
        << std::string("10");
    QTest::newRow("orders by configuration")
        << OrdersByConfiguration << std::string("Configuration")
        << Texts{"Loading order data of: C1", "Loading order data of: C2", "Loading order data of: C3"}
        << std::string("0");
    QTest::newRow("maintenance planning")
        << PlannedByConfiguration << std::string("Configuration")
        << Texts{"Loading Planned Activity data of: C1", "Loading Planned Activity data of: C2",
                 "Loading Planned Activity data of: C3"}
        << std::string("C1");
}

void TestBoardLoaders::loadersFillTheirRowsInOrder()
{
    QFETCH(Loader, loader);
    QFETCH(std::string, heading);
    QFETCH(Texts, progress);
    QFETCH(std::string, user2);

    erptest::ConnectedErp erp;
    ScriptLoad(erp, loader, 3);
    ProgressWatch watch(erp);
    FakeBoard f;
    CSessionContext context = boardtest::TestContext();
    // A recognisable value, looked for further down in the board's own context to show that the
    // loader took over the one it was given.
    context.m_loginInfo.SetCompany(44);
    // No box is scripted, so Done() further down stands for a load without any message.
    DialogScript script;

    QCOMPARE(RunLoader(f.board, loader, context), 1);

    QVERIFY2(script.Done(), script.Report().c_str());
    // No answer may be left over. That covers the first row's unplanned item as well: the loader
    // has to ask for it before it can leave it out.
    QCOMPARE(erp.pending(), 0);
    QCOMPARE(Heading(*f.control), heading);
    const bool engineers = loader == OrdersByEmployee || loader == ActivitiesByEmployee;
    QCOMPARE(RowKeys(*f.control), engineers ? (Texts{"E1", "E2", "E3"}) : (Texts{"C1", "C2", "C3"}));
    QCOMPARE(f.control->rows[1].name, std::string("Name 2"));
    // The first row's second item has no planned start.
    QCOMPARE(BlocksPerRow(*f.control), (std::vector<int>{1, 1, 1}));
    QCOMPARE(f.control->blocks[0].user[1], user2);
    QCOMPARE(f.board.m_context.m_loginInfo.GetCompany(), 44);
    QCOMPARE(watch.texts, progress);
    QVERIFY(RedrawLeftOn(*f.control));
}

void TestBoardLoaders::cancelDuringTheThirdRowKeepsThatRowOnly()
{
    erptest::ConnectedErp erp;
    ScriptLoad(erp, OrdersByEmployee, 4);
    ProgressWatch watch(erp);
    // The text for E3 is first seen during an ERP call for that row, so Cancel arrives with the
    // row already begun. The loader is expected to finish it and stop before E4.
    watch.onText = [](const std::string& text, QWidget* window) {
        if (text == "Loading order data of employee: E3")
            PressCancel(window);
    };
    FakeBoard f;
    DialogScript script;

    f.board.LoadOrdersByEmployee(boardtest::TestContext());

    QVERIFY2(script.Done(), script.Report().c_str());  // Cancel is no failure: no box
    QCOMPARE(RowKeys(*f.control), (Texts{"E1", "E2", "E3"}));
    QCOMPARE(BlocksPerRow(*f.control), (std::vector<int>{1, 1, 1}));
    // One item list per loaded row and none for E4. Its queued answers stay unused, which is why
    // pending() is not compared here.
    QCOMPARE(erp.callsTo(76).size(), std::size_t(3));
    QVERIFY(RedrawLeftOn(*f.control));
}

void TestBoardLoaders::rowsWhoseItemsFailedAreShadedAndNamed_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<std::vector<int>>("failing");
    QTest::addColumn<std::string>("named");

    QTest::newRow("one row") << 3 << std::vector<int>{2} << std::string("E2");
    // Seven rows fail; the message names the first five and counts the rest, 7 - 5 = 2. Rows 4 and
    // 9 succeed, so the load is seen to go on after a failure.
    QTest::newRow("more than five") << 9 << std::vector<int>{1, 2, 3, 5, 6, 7, 8}
                                    << std::string("E1, E2, E3, E5, E6 and 2 more");
}

void TestBoardLoaders::rowsWhoseItemsFailedAreShadedAndNamed()
{
    QFETCH(int, rows);
    QFETCH(std::vector<int>, failing);
    QFETCH(std::string, named);

    erptest::ConnectedErp erp;
    erp.on(98).text(9, Rows("E", rows));
    for (int r = 1; r <= rows; ++r) {
        if (std::find(failing.begin(), failing.end(), r) != failing.end()) {
            // A failed list gives no items to ask about, so no order line is queued for this row;
            // one left in the queue would go to the next good row.
            erp.on(76).fail(com::E_FAIL);
        } else {
            erp.on(76).text(18, "O" + std::to_string(r));
            erp.on(90).text(2, OrderLine(kStart));
        }
    }
    FakeBoard f;
    DialogScript script;
    script.Box(IDOK, "The ERP could not give the items of " + named +
                         ". Their rows are shaded and show none of their blocks; reload to try again.");

    // The result is 0 although all rows are added: unread items count as a failed load, but unlike
    // a failing control they do not end it.
    QCOMPARE(f.board.LoadOrdersByEmployee(boardtest::TestContext()), 0);

    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(script.Boxes()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    QCOMPARE(static_cast<int>(f.control->rows.size()), rows);
    // Each failing row is drawn in the tint, after it was added; the others
    // keep the resource-view colour.
    const std::string tint = "I4(" + std::to_string(CBoardControl::kUnreadRowColor) + ")";
    std::vector<int> tinted;
    // The first I4 argument of a SetRow call is the row's index from 0, and stoi() stops at the
    // closing bracket, so index 1 becomes row 2. The comparison is ordered, so failing must list
    // its rows in ascending order, and each must be tinted just once.
    for (const std::string& call : f.control->callsOf("SetRow")) {
        if (call.find(tint) != std::string::npos)
            tinted.push_back(std::stoi(call.substr(call.find("I4(") + 3)) + 1);
    }
    QCOMPARE(tinted, failing);
    const std::vector<int> perRow = BlocksPerRow(*f.control);
    for (int r : failing)
        QCOMPARE(perRow[static_cast<std::size_t>(r - 1)], 0);
}

void TestBoardLoaders::aFailingControlStopsTheLoadAndSaysWhere()
{
    erptest::ConnectedErp erp;
    ScriptLoad(erp, OrdersByEmployee, 3);
    FakeBoard f;
    // Fails from the first block on, so the load breaks off inside E1 after the row itself was
    // added.
    f.control->failOn(110);  // SetTimeBlock
    DialogScript script;
    script.Box(IDOK, "Loading the board stopped at E1 after a failure; the rows after it are missing. Reload "
                     "to try again.");

    QCOMPARE(f.board.LoadOrdersByEmployee(boardtest::TestContext()), 0);

    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(RowKeys(*f.control), (Texts{"E1"}));
    // Drawing must be back on after the early stop too, or the board would stay frozen behind the
    // message.
    QVERIFY(RedrawLeftOn(*f.control));
}

void TestBoardLoaders::aRowStoppedHalfWayIsShaded_data()
{
    QTest::addColumn<Loader>("loader");
    QTest::addColumn<std::string>("code");

    QTest::newRow("orders by employee") << OrdersByEmployee << std::string("E1");
    QTest::newRow("activities by employee") << ActivitiesByEmployee << std::string("E1");
    QTest::newRow("orders by configuration") << OrdersByConfiguration << std::string("C1");
    QTest::newRow("maintenance planning") << PlannedByConfiguration << std::string("C1");
}

void TestBoardLoaders::aRowStoppedHalfWayIsShaded()
{
    QFETCH(Loader, loader);
    QFETCH(std::string, code);

    erptest::ConnectedErp erp;
    // Both items of the first row are planned here, as the failure needs a second block to hit.
    // The second row is there to show that it is not loaded.
    ScriptLoad(erp, loader, 2, true);
    FakeBoard f;
    // The first row's first block goes in, its second one fails.
    f.control->failOn(110, com::E_FAIL, 1);  // SetTimeBlock
    DialogScript script;
    script.Box(IDOK, "Loading the board stopped at " + code +
                         " after a failure; the rows after it are missing. Reload to try again.");

    QCOMPARE(RunLoader(f.board, loader, boardtest::TestContext()), 0);

    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(RowKeys(*f.control), (Texts{code}));
    // The block that went in before the failure stays; the tint tells the user that the row is
    // incomplete.
    QCOMPARE(BlocksPerRow(*f.control), (std::vector<int>{1}));
    // The row was last drawn in the tint, under its own name and key.
    const Texts rows = f.control->callsOf("SetRow");
    QVERIFY(!rows.empty());
    QVERIFY2(rows.back().find("I4(" + std::to_string(CBoardControl::kUnreadRowColor) + ")") != std::string::npos,
             rows.back().c_str());
    // Shading goes through SetRow again, which passes the name along with the colour, so a wrong
    // name there would overwrite the right one.
    QCOMPARE(f.control->rows[0].name, std::string("Name 1"));
    QVERIFY(RedrawLeftOn(*f.control));
}

void TestBoardLoaders::noRowsLeaveAnEmptyBoardWithItsHeading()
{
    erptest::ConnectedErp erp;
    erp.on(54).text(8, "");
    FakeBoard f;
    // A row from an earlier load, put in directly so that the test can tell a cleared board from
    // one that was empty all along.
    f.control->rows.push_back({"old", "OLD", 20});
    DialogScript script;

    // Finding no rows counts as success: the result is 1 and no box is expected.
    QCOMPARE(f.board.LoadPlannedActivitiesByConfiguration(boardtest::TestContext()), 1);

    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(Heading(*f.control), std::string("Configuration"));
    QVERIFY(f.control->rows.empty());
    QVERIFY(f.control->blocks.empty());
    QCOMPARE(f.board.m_nRowCount, 0);
    QVERIFY(RedrawLeftOn(*f.control));
}

// Supplies main() with the application object that the progress window and the boxes need. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestBoardLoaders)
#include "tst_boardloaders.moc"
