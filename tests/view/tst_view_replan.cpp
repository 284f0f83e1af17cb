// A block dragged with the mouse on the board and dropped, against the
// scripted ERP: for each data view the ERP's checks and saves in their
// order with the engineer they are asked for, the progress texts, the
// questions and what each answer does, and where the block ends up: at the
// times the ERP saved, or back at its row, begin and end.
#include "viewtest.h"

#include "app/progressdlg.h"
#include "res/resource.h"
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/progresswindow.h"

#include <QAbstractButton>
#include <QtTest>

#include <map>

using fixtures::DialogScript;
using viewtest::At;
using viewtest::Sec;
using viewtest::ViewWindow;

namespace {

using Texts = std::vector<std::string>;

constexpr int kYes = IDYES, kNo = IDNO, kOk = IDOK;

// The calls a re-plan makes, by name, with the engineers they are asked for.
std::string CallText(const fixtures::ScriptedErp::Call& c)
{
    switch (c.dispid) {
    case 38: return "CheckMoveToRow " + c.bstr(2);
    case 4: return "OrderEngineerQuery " + c.bstr(2) + ">" + c.bstr(3);
    case 36: return "CheckOrderSkills " + c.bstr(2);
    case 12: return "CheckObjectCalendar";
    case 30: return "CheckCalendar " + c.bstr(2);
    case 16: return "CheckOrder " + c.bstr(4);
    case 122: return "SaveOrder " + c.bstr(4);
    case 26: return "CheckActivitySkills " + c.bstr(3);
    case 8: return "CheckActivity " + c.bstr(5);
    case 90: return "GetOrderBoardLine";
    case 118: return "SaveActivity " + c.bstr(5) + "<" + c.bstr(6);
    case 22: return "CheckPlannedActivity";
    case 126: return "SavePlannedActivity";
    default: return "call " + std::to_string(c.dispid);
    }
}

// The single-record reads of an order, an activity and a planned activity.
bool IsRecordRead(com::DISPID id)
{
    return id == 72 || id == 44 || id == 82;
}

// What the planner meets during a drop, in order: the ERP's calls (with the
// progress text shown at the time, and "+Cancel" should Cancel be offered),
// the ERP's messages by code and every other box by its text.
class Trace {
public:
    Trace(viewtest::ScriptedErpSession& erp, const DialogScript& script) : m_erp(erp), m_script(script)
    {
        erp.clearCalls();
        erp.setProbe([this] {
            std::string progress;
            if (QWidget* w = fixtures::ProgressWindow()) {
                progress = " [" + fixtures::ProgressText(w) + "]";
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                    if (b->property(afx::kCtrlIdProperty).toInt() == IDCANCEL && b->isEnabled())
                        progress += "+Cancel";
                }
            }
            m_progress.push_back(progress);
            return static_cast<int>(m_script.Boxes().size());
        });
    }
    ~Trace() { m_erp.setProbe(nullptr); }

    Texts Steps() const
    {
        Texts out;
        std::size_t box = 0;
        const auto boxesUntil = [&](std::size_t n) {
            for (; box < n && box < m_script.Boxes().size(); ++box) {
                if (m_script.Boxes()[box].text != "ERP")
                    out.push_back(m_script.Boxes()[box].text);
            }
        };
        const auto& calls = m_erp.calls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const auto& c = calls[i];
            // The company calls, and the reads of a saved record, which the
            // tests of the board after a save look at.
            if (c.object != fixtures::ErpObject::Framework || c.dispid == 120 || IsRecordRead(c.dispid))
                continue;
            boxesUntil(static_cast<std::size_t>(c.probe));
            if (c.dispid == viewtest::ScriptedErpSession::kGetMessage)
                out.push_back(c.bstr(1));
            else
                out.push_back(CallText(c) + (i < m_progress.size() ? m_progress[i] : std::string()));
        }
        boxesUntil(m_script.Boxes().size());
        return out;
    }

private:
    viewtest::ScriptedErpSession& m_erp;
    const DialogScript& m_script;
    std::vector<std::string> m_progress;
};

// Scripts the ERP's replies: "dispid=answer" or "dispid=answer:text"
// entries separated by ";". The text goes into the holder that carries the
// ERP's word; a save's accepted text is "start,finish" (local hh:mm on the
// demo's Monday, or 0), written as the saved times.
void ScriptReplies(fixtures::ScriptedErp& erp, const QString& replies)
{
    static const std::map<int, int> kTextHolder = {{38, 3}, {16, 5}, {8, 6}, {22, 6}, {126, 6}, {90, 2}, {4, 4}};
    for (const QString& entry : replies.split(';', Qt::SkipEmptyParts)) {
        const int dispid = entry.section('=', 0, 0).toInt();
        const QString rest = entry.section('=', 1);
        const int answer = rest.section(':', 0, 0).toInt();
        const bool hasText = rest.contains(':');
        const std::string text = rest.section(':', 1).toStdString();
        auto reply = erp.on(dispid);
        reply.answer(answer);
        if (!hasText)
            continue;
        if (dispid == 122 || dispid == 118) {
            const int resultAt = dispid == 122 ? 5 : 7;
            if (answer == 0) {
                reply.text(resultAt + 1, text);
            } else {
                const auto time = [](const QString& hhmm) {
                    return hhmm == "0" ? std::string("0")
                                       : Sec(At(hhmm.section(':', 0, 0).toInt(), hhmm.section(':', 1).toInt()));
                };
                const QString times = QString::fromStdString(text);
                reply.text(resultAt, time(times.section(',', 0, 0)) + "\x01" + time(times.section(',', 1)));
            }
        } else {
            reply.text(kTextHolder.at(dispid), text);
        }
    }
}

std::string HourOf(const std::string& timeText)
{
    return timeText.size() >= 16 ? timeText.substr(11, 5) : timeText;
}

// The boards of the four data views (9: the orders board under a view
// that is none of the four).
//   1, 9: rows E1 Anna, E2 Ben, E3 Cleo; block 0 SO1 on E1 09-10, block 1
//         SO2 on E2 12-13, blocks 2 and 3 SO3 14-15 on E1 (its engineer)
//         and on E3 (work of E3 in the order of E1).
//   2:    rows E1, E2; block 0 SO7/10 on E1 09-10, block 1 SO8/10 on E2
//         12-13.
//   3:    rows C1, C2; block 0 SO1 of engineer E1 on C1 09-10.
//   4:    rows C1, C2; block 0 planned activity C1 MAINT 1 on C1 09-10.
void BuildBoard(CDorvaneView& view, int dataView)
{
    CBoardControl& b = view.m_board;
    view.m_context.m_viewSettings.DataView(dataView);
    b.m_context = view.m_context;
    b.Clear("");
    switch (dataView) {
    case 2: {
        using A = CActivityRecord;
        b.AddEmployeeRow("Anna Berg", "E1");
        b.AddEmployeeRow("Ben Carr", "E2");
        for (auto [row, number, from] : {std::tuple{0, "SO7", 9}, std::tuple{1, "SO8", 12}})
            b.AddActivity(row, viewtest::Make<A>({{A::kOrderNumber, number},
                                                  {A::kActivityLine, "10"},
                                                  {A::kStatus, "10"},
                                                  {A::kPlannedStart, Sec(At(from))},
                                                  {A::kPlannedFinish, Sec(At(from + 1))}}));
        break;
    }
    case 3: {
        b.AddConfigurationRow(viewtest::Configuration("C1", "Boiler"));
        b.AddConfigurationRow(viewtest::Configuration("C2", "Pump"));
        b.AddOrder(0, viewtest::Order("SO1", "E1", At(9), At(10), {{COrderRecord::kConfiguration, "C1"}}));
        break;
    }
    case 4: {
        using P = CPlannedActivityRecord;
        b.AddConfigurationRow(viewtest::Configuration("C1", "Boiler"));
        b.AddPlannedActivity("C1", viewtest::Make<P>({{P::kConfiguration, "C1"},
                                                      {P::kActivity, "MAINT"},
                                                      {P::kActivityNumber, "1"},
                                                      {P::kStatus, "5"},
                                                      {P::kPlannedStart, Sec(At(9))},
                                                      {P::kPlannedFinish, Sec(At(10))}}));
        b.AddConfigurationRow(viewtest::Configuration("C2", "Pump"));
        break;
    }
    default: {
        b.AddEmployeeRow("Anna Berg", "E1");
        b.AddEmployeeRow("Ben Carr", "E2");
        b.AddEmployeeRow("Cleo Dunn", "E3");
        b.AddOrder(0, viewtest::Order("SO1", "E1", At(9), At(10)));
        b.AddOrder(1, viewtest::Order("SO2", "E2", At(12), At(13)));
        b.AddOrder(0, viewtest::Order("SO3", "E1", At(14), At(15)));
        b.AddOrder(2, viewtest::Order("SO3", "E1", At(14), At(15)));
        break;
    }
    }
    b.SetRedraw(true);
    viewtest::ShowMonday(view);
}

}  // namespace

class TestViewReplan : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void droppedBlockGoesThroughTheErp_data();
    void droppedBlockGoesThroughTheErp();
    void activityLeavingTheOrdersEngineerShowsOnBothRows();
    void noSecondDragWhileAReplanRuns();

private:
    std::unique_ptr<viewtest::ScriptedErpSession> m_erp;
};

void TestViewReplan::initTestCase()
{
    m_erp = std::make_unique<viewtest::ScriptedErpSession>();
    // The ERP passes every check and takes every save unless a row says
    // otherwise (the planned activity's check and save answer 0 for that).
    for (com::DISPID id : {4, 8, 12, 16, 26, 30, 36, 118, 122})
        m_erp->always(id).answer(1);
    for (com::DISPID id : {22, 126})
        m_erp->always(id).answer(0);
}

void TestViewReplan::cleanupTestCase()
{
    m_erp.reset();
}

void TestViewReplan::droppedBlockGoesThroughTheErp_data()
{
    QTest::addColumn<int>("dataView");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("replies");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("where");  // row key, begin-end, user text 2
    QTest::addColumn<QString>("other");  // block 2 or 3 of the orders board afterwards, or empty

    const QString orderChecksE1 = "CheckObjectCalendar [Checking Configuration/Object Calendar ...]|"
                                  "CheckCalendar E1 [Checking calender...]|CheckOrder E1 [Checking order...]";
    const QString orderChecksE2 = "CheckOrderSkills E2 [Check Service Engineer skills...]|"
                                  "CheckObjectCalendar [Checking Configuration/Object Calendar ...]|"
                                  "CheckCalendar E2 [Checking calender...]|CheckOrder E2 [Checking order...]";
    const QString saveE1 = "SaveOrder E1 [Saving order...]";
    const QString saveE2 = "SaveOrder E2 [Saving order...]";
    const QString goOn = "\nDo you want to continue?";
    const auto row = [](const char* name, int view, int block, int toRow, int minutes, const char* replies,
                        QList<int> answers, const QString& steps, const char* where, const char* other = "") {
        QTest::newRow(name) << view << block << toRow << minutes << QString(replies) << answers
                            << steps.split('|', Qt::SkipEmptyParts) << QString(where) << QString(other);
    };
    const QString moveE2 = "CheckMoveToRow E2|svplnm2734|";

    // Orders by employee.
    row("own row, later", 1, 0, 0, 60, "", {kYes}, "svplnm2734|" + orderChecksE1 + "|" + saveE1, "E1 10:00-11:00 E1");
    row("to another engineer, with the ERP's note", 1, 0, 1, 120, "38=1:Ben works in Hull today.", {kOk, kYes},
        "CheckMoveToRow E2|Ben works in Hull today.|svplnm2734|" + orderChecksE2 + "|" + saveE2, "E2 11:00-12:00 E2");
    row("not confirmed", 1, 0, 1, 120, "", {kNo}, moveE2, "E1 09:00-10:00 E1");
    row("skills missing, stopped", 1, 0, 1, 120, "36=0", {kYes, kOk, kNo},
        moveE2 + "CheckOrderSkills E2 [Check Service Engineer skills...]|svplnm2701|" + goOn, "E1 09:00-10:00 E1");
    row("skills missing, planned all the same", 1, 0, 1, 120, "36=0", {kYes, kOk, kYes},
        moveE2 + "CheckOrderSkills E2 [Check Service Engineer skills...]|svplnm2701|" + goOn +
            orderChecksE2.mid(orderChecksE2.indexOf('|')) + "|" + saveE2,
        "E2 11:00-12:00 E2");
    row("object calendar refuses, planned all the same", 1, 0, 0, 60, "12=0", {kYes, kOk, kYes},
        "svplnm2734|CheckObjectCalendar [Checking Configuration/Object Calendar ...]|svplnm2762|" + goOn +
            "|CheckCalendar E1 [Checking calender...]|CheckOrder E1 [Checking order...]|" + saveE1,
        "E1 10:00-11:00 E1");
    row("calendar refuses, stopped", 1, 0, 0, 60, "30=0", {kYes, kOk, kNo},
        "svplnm2734|CheckObjectCalendar [Checking Configuration/Object Calendar ...]|"
        "CheckCalendar E1 [Checking calender...]|svplnm2294|" +
            goOn,
        "E1 09:00-10:00 E1");
    row("order check refuses, planned all the same", 1, 0, 0, 60, "16=0:Order SO1 is due at 10:00.", {kYes, kYes},
        "svplnm2734|" + orderChecksE1 + "|Order SO1 is due at 10:00." + goOn + "|" + saveE1, "E1 10:00-11:00 E1");
    row("order check refuses, stopped", 1, 0, 0, 60, "16=0:Order SO1 is due at 10:00.", {kYes, kNo},
        "svplnm2734|" + orderChecksE1 + "|Order SO1 is due at 10:00." + goOn, "E1 09:00-10:00 E1");
    row("save refused", 1, 0, 1, 120, "122=0:Engineer E2 is on leave.", {kYes, kOk},
        moveE2 + orderChecksE2 + "|" + saveE2 + "|Engineer E2 is on leave.", "E1 09:00-10:00 E1");
    row("save fails without a word", 1, 0, 0, 60, "16=0:Order SO1 is due at 10:00.;122=0", {kYes, kYes, kOk},
        "svplnm2734|" + orderChecksE1 + "|Order SO1 is due at 10:00." + goOn + "|" + saveE1 +
            "|Unknow error!\nPlease reconnect to Vesk server or contact the manufacturer.",
        "E1 09:00-10:00 E1");
    row("overlap, stopped", 1, 0, 1, 180, "", {kYes, kNo}, moveE2 + "Overlapped with  SO2" + goOn, "E1 09:00-10:00 E1");
    row("overlap, planned all the same", 1, 0, 1, 180, "", {kYes, kYes},
        moveE2 + "Overlapped with  SO2" + goOn + "|" + orderChecksE2 + "|" + saveE2, "E2 12:00-13:00 E2");
    row("the ERP's saved times", 1, 0, 0, 60, "122=1:10:30,11:45", {kYes}, "svplnm2734|" + orderChecksE1 + "|" + saveE1,
        "E1 10:30-11:45 E1");
    row("a saved start of 0 keeps the dropped times", 1, 0, 0, 60, "122=1:0,0", {kYes},
        "svplnm2734|" + orderChecksE1 + "|" + saveE1, "E1 10:00-11:00 E1");
    row("a saved finish before its start", 1, 0, 0, 60, "122=1:10:30,9:00", {kYes},
        "svplnm2734|" + orderChecksE1 + "|" + saveE1, "E1 10:30-10:30 E1");

    // An order with blocks under several engineers.
    const QString several = "More than one engineer are responsible for the order." + goOn;
    // The order stays with its own engineer, E1: only E3's work goes to E2.
    row("several engineers: work handed over, then checked and saved", 1, 3, 1, 60, "", {kYes, kYes},
        moveE2 + several + "|OrderEngineerQuery E3>E2|" + orderChecksE1 + "|" + saveE1, "E2 15:00-16:00 E1",
        "E1 15:00-16:00");
    row("several engineers: other engineer's work later, order saved with its own engineer", 1, 3, 2, 60, "",
        {kYes, kYes}, "svplnm2734|" + several + "|" + orderChecksE1 + "|" + saveE1, "E3 15:00-16:00 E1",
        "E1 15:00-16:00");
    row("several engineers: hand-over refused", 1, 3, 1, 60, "4=0", {kYes, kYes},
        moveE2 + several + "|OrderEngineerQuery E3>E2", "E3 14:00-15:00 E1", "E1 14:00-15:00");
    row("several engineers: stopped", 1, 3, 1, 60, "", {kYes, kNo}, moveE2 + several, "E3 14:00-15:00 E1",
        "E1 14:00-15:00");
    row("several engineers: the order's engineer moves it", 1, 2, 0, 60, "", {kYes, kYes},
        "svplnm2734|" + several + "|" + orderChecksE1 + "|" + saveE1, "E1 15:00-16:00 E1", "E3 15:00-16:00");
    row("several engineers: the others take the saved times", 1, 2, 0, 60, "122=1:16:00,17:00", {kYes, kYes},
        "svplnm2734|" + several + "|" + orderChecksE1 + "|" + saveE1, "E1 16:00-17:00 E1", "E3 16:00-17:00");

    // Activities by employee.
    const QString saveActivity = "GetOrderBoardLine [Saving activity...]|SaveActivity ";
    row("activity on its own row", 2, 0, 0, 60, "", {kYes},
        "svplnm2735|CheckActivity E1 [Checking activity...]|" + saveActivity + "E1<E1 [Saving activity...]",
        "E1 10:00-11:00 10");
    row("activity to another engineer", 2, 0, 1, 120, "118=1:11:15,12:00", {kYes},
        "svplnm2735|CheckActivitySkills E2 [Check Service Engineer skills...]|"
        "CheckActivity E2 [Checking activity...]|" +
            saveActivity + "E2<E1 [Saving activity...]",
        "E2 11:15-12:00 10");
    row("activity: skills missing, stopped", 2, 0, 1, 120, "26=0", {kYes, kOk, kNo},
        "svplnm2735|CheckActivitySkills E2 [Check Service Engineer skills...]|svplnm2701|" + goOn, "E1 09:00-10:00 10");
    row("activity check refuses, planned all the same", 2, 0, 0, 60, "8=0:Activity 10 is late.", {kYes, kYes},
        "svplnm2735|CheckActivity E1 [Checking activity...]|Activity 10 is late." + goOn + "|" + saveActivity +
            "E1<E1 [Saving activity...]",
        "E1 10:00-11:00 10");
    row("activity: overlap, stopped", 2, 0, 1, 180, "", {kYes, kNo}, "svplnm2735|Overlapped with  SO8" + goOn,
        "E1 09:00-10:00 10");
    row("activity: save refused", 2, 0, 0, 60, "118=0:Activity 10 is done.", {kYes, kOk},
        "svplnm2735|CheckActivity E1 [Checking activity...]|" + saveActivity +
            "E1<E1 [Saving activity...]|Activity 10 is done.",
        "E1 09:00-10:00 10");

    // Orders by configuration.
    row("order on its configuration", 3, 0, 0, 60, "", {kYes}, "svplnm2734|" + orderChecksE1 + "|" + saveE1,
        "C1 10:00-11:00 E1");
    row("order to another configuration", 3, 0, 1, 0, "", {kOk}, "svplnm2732", "C1 09:00-10:00 E1");
    row("order on its configuration, calendar refuses, stopped", 3, 0, 0, 60, "30=0", {kYes, kOk, kNo},
        "svplnm2734|CheckObjectCalendar [Checking Configuration/Object Calendar ...]|"
        "CheckCalendar E1 [Checking calender...]|svplnm2294|" +
            goOn,
        "C1 09:00-10:00 E1");

    // Maintenance planning.
    const QString checkPlanned = "CheckPlannedActivity [Checking planned activity...]";
    const QString savePlanned = "SavePlannedActivity [Saving planned activity...]";
    row("planned activity on its configuration", 4, 0, 0, 60, "", {kYes},
        "svplnm2736|" + checkPlanned + "|" + savePlanned, "C1 10:00-11:00 C1");
    row("planned activity to another configuration", 4, 0, 1, 0, "", {kOk}, "svplnm2733", "C1 09:00-10:00 C1");
    row("planned activity: check refuses, stopped", 4, 0, 0, 60, "22=1:MAINT 1 is final.", {kYes, kNo},
        "svplnm2736|" + checkPlanned + "|MAINT 1 is final." + goOn, "C1 09:00-10:00 C1");
    row("planned activity: save refused", 4, 0, 0, 60, "126=1:MAINT 1 is final.", {kYes, kOk},
        "svplnm2736|" + checkPlanned + "|" + savePlanned + "|MAINT 1 is final.", "C1 09:00-10:00 C1");

    // No data view: every drop goes back, without a word.
    row("no data view", 9, 0, 0, 60, "", {}, "", "E1 09:00-10:00 E1");
}

void TestViewReplan::droppedBlockGoesThroughTheErp()
{
    QFETCH(int, dataView);
    QFETCH(int, block);
    QFETCH(int, row);
    QFETCH(int, minutes);
    QFETCH(QString, replies);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, steps);
    QFETCH(QString, where);
    QFETCH(QString, other);

    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, dataView);
    CBoardControl& b = view.m_board;
    const int blocks = b.GetBlockCount();

    DialogScript script;
    for (int answer : answers)
        script.Box(answer);
    ScriptReplies(*m_erp, replies);
    {
        Trace trace(*m_erp, script);
        viewtest::DragBlock(view, block, row, minutes);
        QVERIFY2(script.Done(), script.Report().c_str());
        Texts expected;
        for (const QString& s : steps)
            expected.push_back(s.toStdString());
        QCOMPARE(trace.Steps(), expected);
    }
    QCOMPARE(m_erp->pending(), 0);

    const auto place = [&](int k) {
        return b.GetRowKey(b.GetBlockRow(k)) + " " + HourOf(b.GetBlockBegin(k)) + "-" + HourOf(b.GetBlockEnd(k));
    };
    QCOMPARE(place(block) + " " + b.GetBlockUser2(block), where.toStdString());
    if (!other.isEmpty())
        QCOMPARE(place(block == 2 ? 3 : 2), other.toStdString());
    QCOMPARE(b.GetBlockCount(), blocks);
    if (dataView == 1) {
        // The boxes name the engineer the block stands for now.
        std::string resource;
        view.GetDlgItemText(IDC_VIEW_RESOURCE, resource);
        QCOMPARE(resource, b.GetBlockUser2(block));
    }
    // The window is free again.
    QVERIFY(fixtures::ProgressWindow() == nullptr);
    QVERIFY(view.GetBoardWidget()->isEnabled());
    QVERIFY(!view.IsReplanRunning());
}

void TestViewReplan::activityLeavingTheOrdersEngineerShowsOnBothRows()
{
    using A = CActivityRecord;
    // The ERP's board line of order SO7 names E1 as its engineer.
    std::string line;
    viewtest::Order("SO7", "E1", At(9), At(10)).GetTag(line);

    for (const int answer : {kNo, kYes}) {
        ViewWindow window;
        CDorvaneView& view = window.view();
        BuildBoard(view, 2);
        CBoardControl& b = view.m_board;
        DialogScript script;
        script.Box(kYes).Box(answer,
                             std::string("Activity is moved from order engineer to another engineer, Do you want "
                                         "to continue?"));
        m_erp->on(90).text(2, line);
        if (answer == kYes)
            m_erp->on(118).answer(1).text(7, Sec(At(11)) + "\x01" + Sec(At(12)));
        viewtest::DragBlock(view, 0, 1, 120);
        QVERIFY2(script.Done(), script.Report().c_str());
        if (answer == kNo) {
            QCOMPARE(m_erp->callsTo(118).size(), std::size_t(0));
            QCOMPARE(b.GetRowKey(b.GetBlockRow(0)), std::string("E1"));
            QCOMPARE(b.GetBlockCount(), 2);
            m_erp->clearCalls();
            continue;
        }
        // Saved for E2, and still shown on the order engineer's row.
        QCOMPARE(b.GetRowKey(b.GetBlockRow(0)), std::string("E2"));
        QCOMPARE(b.GetBlockCount(), 3);
        QCOMPARE(b.GetRowKey(b.GetBlockRow(2)), std::string("E1"));
        CActivityRecord copy;
        b.GetBlockActivity(2, &copy);
        QCOMPARE(copy.Field(A::kOrderNumber), std::string("SO7"));
        QCOMPARE(copy.Field(A::kPlannedStart), Sec(At(11)));
        QCOMPARE(copy.Field(A::kPlannedFinish), Sec(At(12)));
        QVERIFY(window.model().redraw());
        m_erp->clearCalls();
    }
    QCOMPARE(m_erp->pending(), 0);
}

void TestViewReplan::noSecondDragWhileAReplanRuns()
{
    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, 1);
    CBoardControl& b = view.m_board;
    sched::SchedWidget& board = *view.GetBoardWidget();

    // While the first question is open, the planner tries to drag another
    // block and to reload: neither starts.
    int boxes = 0;
    bool boardTookInput = true, reloaded = true;
    afx::MessageBoxHook old = afx::SetMessageBoxHook([&](const afx::MessageBoxRequest&) {
        if (boxes++ == 0) {
            boardTookInput = board.isEnabled();
            const int rows = b.GetRowCount();
            view.OnCmdMsg(ID_FILE_RELOAD, CN_COMMAND, nullptr);
            reloaded = b.GetRowCount() != rows || b.GetBlockCount() != 4;
            int second = 1;
            short unused = 0;
            view.OnBlockMoving(&second, &unused, &unused);
        }
        return IDNO;
    });
    viewtest::DragBlock(view, 0, 1, 120);
    afx::SetMessageBoxHook(std::move(old));
    QCOMPARE(boxes, 1);
    QVERIFY(!boardTookInput);
    QVERIFY(!reloaded);
    // The first block went back to where its own drag started.
    QCOMPARE(b.GetRowKey(b.GetBlockRow(0)), std::string("E1"));
    QCOMPARE(HourOf(b.GetBlockBegin(0)), std::string("09:00"));
    QVERIFY(board.isEnabled());
    m_erp->clearCalls();
}

QTEST_MAIN(TestViewReplan)
#include "tst_view_replan.moc"
