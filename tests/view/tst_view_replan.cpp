// A block dragged with the mouse on the board and dropped, against the
// scripted ERP: for each data view the ERP's checks and saves in their
// order with the engineer they are asked for, the progress texts, the
// questions and what each answer does, and where the block ends up: at the
// times the ERP saved, or back at its row, begin and end.
#include "viewtest.h"

#include "app/progressdlg.h"
#include "erp/erprelease.h"
#include "erp/erpreplan.h"
#include "erp/erpui.h"
#include "model/codetables.h"
#include "platform/afx/propsheet.h"
#include "res/resource.h"
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/progresswindow.h"

#include <QAbstractButton>
#include <QtTest>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

using fixtures::DialogScript;
using viewtest::At;
using viewtest::Sec;
using viewtest::ViewWindow;

namespace {

using Texts = std::vector<std::string>;

// Short names for the tables below, as int so that they fit the QList<int> answer columns and go
// straight to DialogScript::Box.
constexpr int kYes = IDYES, kNo = IDNO, kOk = IDOK;

// The calls a re-plan makes, by name, with the engineers they are asked for.
std::string CallText(const fixtures::ScriptedErp::Call& c)
{
    // The position of the engineer among the arguments differs from call to call, so each case
    // picks its own: a call 4 with E3 as argument 2 and E2 as argument 3 reads "OrderEngineerQuery
    // E3>E2". A dispid without a name still gives a text, "call n", so an unexpected call shows up
    // in the comparison instead of vanishing.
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
    // Trace::Steps leaves these out of the expected steps. 72 and 82 are the ones for which the
    // savedBlock and savedMaintenance tests script an answer.
    return id == 72 || id == 44 || id == 82;
}

// What the planner meets during a drop, in order: the ERP's calls (with the
// progress text shown at the time, and "+Cancel" should Cancel be offered),
// the ERP's messages by code and every other box by its text.
class Trace {
public:
    // Clearing the call log here makes it start level with m_progress: the probe adds one entry
    // for each call, and Steps() pairs the two by index. A clearCalls() during the life of a Trace
    // would break that pairing. The session and the script are held by reference and must outlive
    // it.
    Trace(viewtest::ScriptedErpSession& erp, const DialogScript& script) : m_erp(erp), m_script(script)
    {
        erp.clearCalls();
        erp.setProbe([this] {
            std::string progress;
            if (QWidget* w = fixtures::ProgressWindow()) {
                progress = " [" + fixtures::ProgressText(w) + "]";
                // The button is found by its control id, not its caption, and counts only while
                // enabled. No expected step in this file ends in "+Cancel", so a Cancel that could
                // be pressed during a call fails the comparison.
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                    if (b->property(afx::kCtrlIdProperty).toInt() == IDCANCEL && b->isEnabled())
                        progress += "+Cancel";
                }
            }
            // Pushed for each call, also when no progress window is up and the text is empty;
            // skipping one would shift the texts of all later calls.
            m_progress.push_back(progress);
            // The number of boxes shown so far is kept with the call as its probe value. Steps()
            // needs it to put boxes and calls, which are logged apart, back into one order.
            return static_cast<int>(m_script.Boxes().size());
        });
    }
    // The probe captures this object, so it must not stay in the session, which lives on through
    // the other tests.
    ~Trace() { m_erp.setProbe(nullptr); }

    // Merges the two logs: before each call come the boxes that were up by then, after the last
    // call the rest. For a drop on E2 answered with No, CheckMoveToRow and the message call both
    // carry probe 0 and give "CheckMoveToRow E2" and "svplnm2734"; the box that follows has the
    // text "ERP" and is dropped, because its code already stands there.
    Texts Steps() const
    {
        Texts out;
        std::size_t box = 0;
        // The index box only moves forward, so a box is written once however often this runs.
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
            // Boxes go in ahead of the call, because the probe counted what had been shown before
            // the call was made.
            boxesUntil(static_cast<std::size_t>(c.probe));
            if (c.dispid == viewtest::ScriptedErpSession::kGetMessage)
                out.push_back(c.bstr(1));
            else
                out.push_back(CallText(c) + (i < m_progress.size() ? m_progress[i] : std::string()));
        }
        // Picks up what came after the last call, such as the refusal shown when a save is not
        // accepted.
        boxesUntil(m_script.Boxes().size());
        return out;
    }

private:
    viewtest::ScriptedErpSession& m_erp;
    const DialogScript& m_script;
    // Runs parallel to the whole call log, including the calls that Steps() skips, so it is
    // indexed with the position in calls() and not with the position among the steps.
    std::vector<std::string> m_progress;
};

// Scripts the ERP's replies: "dispid=answer" or "dispid=answer:text"
// entries separated by ";". The text goes into the holder that carries the
// ERP's word; a save's accepted text is "start,finish" (local hh:mm on the
// demo's Monday, or 0), written as the saved times.
void ScriptReplies(fixtures::ScriptedErp& erp, const QString& replies)
{
    // Maps a dispid to the argument position of its text. The saves 118 and 122 are not in it, as
    // they have a branch of their own below; a text for any other dispid that is missing here
    // makes at() throw.
    static const std::map<int, int> kTextHolder = {{38, 3}, {16, 5}, {8, 6}, {22, 6}, {126, 6}, {90, 2}, {4, 4}};
    // The semicolon always separates entries, so a scripted text cannot contain one. An empty
    // string queues nothing and leaves the replies set in initTestCase in force.
    for (const QString& entry : replies.split(';', Qt::SkipEmptyParts)) {
        const int dispid = entry.section('=', 0, 0).toInt();
        const QString rest = entry.section('=', 1);
        const int answer = rest.section(':', 0, 0).toInt();
        const bool hasText = rest.contains(':');
        // Takes everything after the first colon, so later colons stay in the text: "16=0:Order
        // SO1 is due at 10:00." keeps its time, and "122=1:10:30,11:45" splits into answer 1 and
        // text "10:30,11:45".
        const std::string text = rest.section(':', 1).toStdString();
        // Each on() serves one call, ahead of the standing always() reply, and repeated entries
        // are used in turn: with "4=1;4=0" the first call 4 gets 1 and the second gets 0. An entry
        // that is never used stays in pending(), which the tests compare with 0.
        auto reply = erp.on(dispid);
        reply.answer(answer);
        // Without a colon no text is written at all, which is how "122=0" plays a save refused
        // without a word.
        if (!hasText)
            continue;
        if (dispid == 122 || dispid == 118) {
            // The saves return their times and their refusal in neighbouring arguments: 5 and 6
            // for call 122, 7 and 8 for call 118.
            const int resultAt = dispid == 122 ? 5 : 7;
            if (answer == 0) {
                reply.text(resultAt + 1, text);
            } else {
                // "0" goes through unchanged, as the tests need a saved time of 0; anything else
                // is read as hours and minutes of the demo's Monday.
                const auto time = [](const QString& hhmm) {
                    return hhmm == "0" ? std::string("0")
                                       : Sec(At(hhmm.section(':', 0, 0).toInt(), hhmm.section(':', 1).toInt()));
                };
                const QString times = QString::fromStdString(text);
                // Start and finish travel in one text with \x01 between them. "10:30,11:45"
                // becomes the time text of 10:30, the separator and the time text of 11:45.
                reply.text(resultAt, time(times.section(',', 0, 0)) + "\x01" + time(times.section(',', 1)));
            }
        } else {
            reply.text(kTextHolder.at(dispid), text);
        }
    }
}

// Cuts the five characters hh:mm that follow a ten-character date and one separator. A shorter
// text comes back whole, so an empty or odd time shows up in the comparison instead of making
// substr throw.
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
    // Set before the context is assigned to the board in the next step; the other way round the
    // board would keep the previous data view while the window has the new one.
    view.m_context.m_viewSettings.DataView(dataView);
    b.m_context = view.m_context;
    // One window can be given several boards in turn, as everyCallRunsInTheWindowsCompany does, so
    // rows and blocks of the last one have to go first.
    b.Clear("");
    switch (dataView) {
    case 2: {
        using A = CActivityRecord;
        b.AddEmployeeRow("Anna Berg", "E1");
        b.AddEmployeeRow("Ben Carr", "E2");
        // Each triple is row index, order number and starting hour; the block lasts one hour, so
        // {0, "SO7", 9} gives SO7 on the first row from 09:00 to 10:00.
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
        // Goes in by the key of its configuration, not by row index as the orders do, so the row
        // C1 is added before it.
        b.AddPlannedActivity("C1", viewtest::Make<P>({{P::kConfiguration, "C1"},
                                                      {P::kActivity, "MAINT"},
                                                      {P::kActivityNumber, "1"},
                                                      {P::kStatus, "5"},
                                                      {P::kPlannedStart, Sec(At(9))},
                                                      {P::kPlannedFinish, Sec(At(10))}}));
        b.AddConfigurationRow(viewtest::Configuration("C2", "Pump"));
        break;
    }
    // Blocks are numbered in the order they are added, and the tests address them by that number.
    // SO3 is added twice with the same engineer E1, on row 0 and on row 2, which makes blocks 2
    // and 3 and the case of several engineers in one order. New blocks belong at the end, or the
    // block numbers in the tables change their meaning.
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
    void failedCallStopsTheReplan_data();
    void failedCallStopsTheReplan();
    void handOverGoesBackWithoutTheSave_data();
    void handOverGoesBackWithoutTheSave();
    void savedBlockShowsWhatTheErpHolds_data();
    void savedBlockShowsWhatTheErpHolds();
    void savedMaintenanceShowsWhatTheErpHolds();
    void savedPlannedActivityWithoutItsText();
    void everyCallRunsInTheWindowsCompany();

private:
    // One session serves all tests of the class, so its call log and queued replies carry over
    // from one test to the next. That is why the tests check pending() and clear the log.
    std::unique_ptr<viewtest::ScriptedErpSession> m_erp;
};

void TestViewReplan::initTestCase()
{
    // Made here, before any window, because the always() replies below have to stand when the
    // first board makes its calls. They last for the whole run; a test changes one of them for a
    // single call with on().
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
    // The session ends here and not in the destructor of the test object, after the last test has
    // closed its windows.
    m_erp.reset();
}

void TestViewReplan::droppedBlockGoesThroughTheErp_data()
{
    // dataView selects the board made by BuildBoard, block and row are indexes on that board, and
    // minutes is the shift along the time axis, with 0 for a drop that changes only the row.
    QTest::addColumn<int>("dataView");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("replies");
    // One answer for each box in the order they appear, including the boxes that have only OK. One
    // too many or one too few makes script.Done() fail.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("where");  // row key, begin-end, user text 2
    QTest::addColumn<QString>("other");  // block 2 or 3 of the orders board afterwards, or empty

    const QString orderChecksE1 = "CheckObjectCalendar [Checking Configuration/Object Calendar ...]|"
                                  "CheckCalendar E1 [Checking calender...]|CheckOrder E1 [Checking order...]";
    // The skills check stands only in the list for E2: a block that keeps its engineer is expected
    // to go straight to the calendars.
    const QString orderChecksE2 = "CheckOrderSkills E2 [Check Service Engineer skills...]|"
                                  "CheckObjectCalendar [Checking Configuration/Object Calendar ...]|"
                                  "CheckCalendar E2 [Checking calender...]|CheckOrder E2 [Checking order...]";
    const QString saveE1 = "SaveOrder E1 [Saving order...]";
    const QString saveE2 = "SaveOrder E2 [Saving order...]";
    // With a refusal text from the ERP this makes one box, as in "Order SO1 is due at 10:00." plus
    // the question. After a message known by its code, which has a box of its own, the question
    // follows with nothing before the line break, so such a case takes two answers, kOk and then
    // kYes or kNo.
    const QString goOn = "\nDo you want to continue?";
    // Empty parts are dropped when the steps are split, so a piece may begin or end with '|', and
    // an empty string means that nothing at all is expected to happen.
    const auto row = [](const char* name, int view, int block, int toRow, int minutes, const char* replies,
                        QList<int> answers, const QString& steps, const char* where, const char* other = "") {
        QTest::newRow(name) << view << block << toRow << minutes << QString(replies) << answers
                            << steps.split('|', Qt::SkipEmptyParts) << QString(where) << QString(other);
    };
    // A new row is checked with the ERP before the planner is asked to confirm. A drop on the
    // block's own row starts with svplnm2734 directly.
    const QString moveE2 = "CheckMoveToRow E2|svplnm2734|";

    // Orders by employee.
    row("own row, later", 1, 0, 0, 60, "", {kYes}, "svplnm2734|" + orderChecksE1 + "|" + saveE1, "E1 10:00-11:00 E1");
    // Answer 1 with a text is a note and not a refusal: OK, and the re-plan goes on. The block
    // lands at 11:00-12:00 and SO2 begins at 12:00; blocks that only touch raise no overlap
    // question.
    row("to another engineer, with the ERP's note", 1, 0, 1, 120, "38=1:Ben works in Hull today.", {kOk, kYes},
        "CheckMoveToRow E2|Ben works in Hull today.|svplnm2734|" + orderChecksE2 + "|" + saveE2, "E2 11:00-12:00 E2");
    // After No to the first question there is no check and no save, and the block is back at its
    // row and times.
    row("not confirmed", 1, 0, 1, 120, "", {kNo}, moveE2, "E1 09:00-10:00 E1");
    row("skills missing, stopped", 1, 0, 1, 120, "36=0", {kYes, kOk, kNo},
        moveE2 + "CheckOrderSkills E2 [Check Service Engineer skills...]|svplnm2701|" + goOn, "E1 09:00-10:00 E1");
    // mid() from the first '|' cuts the skills check off the front of the list, as it is already
    // written out with its refusal. The remaining checks are expected to run as if the skills had
    // been there.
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
    // Here the refusal and the question share one box, so a single kYes carries the re-plan on to
    // the save, where the calendar cases need two answers.
    row("order check refuses, planned all the same", 1, 0, 0, 60, "16=0:Order SO1 is due at 10:00.", {kYes, kYes},
        "svplnm2734|" + orderChecksE1 + "|Order SO1 is due at 10:00." + goOn + "|" + saveE1, "E1 10:00-11:00 E1");
    row("order check refuses, stopped", 1, 0, 0, 60, "16=0:Order SO1 is due at 10:00.", {kYes, kNo},
        "svplnm2734|" + orderChecksE1 + "|Order SO1 is due at 10:00." + goOn, "E1 09:00-10:00 E1");
    // The checks passed for E2, but only the save counts: the block returns to E1 at 09:00
    // although it was already dropped on the other row.
    row("save refused", 1, 0, 1, 120, "122=0:Engineer E2 is on leave.", {kYes, kOk},
        moveE2 + orderChecksE2 + "|" + saveE2 + "|Engineer E2 is on leave.", "E1 09:00-10:00 E1");
    // Call 122 answers 0 and leaves no text. The refusal of the order check before it must not
    // turn up again as the reason for the failed save, hence the general text.
    row("save fails without a word", 1, 0, 0, 60, "16=0:Order SO1 is due at 10:00.;122=0", {kYes, kYes, kOk},
        "svplnm2734|" + orderChecksE1 + "|Order SO1 is due at 10:00." + goOn + "|" + saveE1 +
            "|Unknow error!\nPlease reconnect to Vesk server or contact the manufacturer.",
        "E1 09:00-10:00 E1");
    // 180 minutes put the block at 12:00-13:00, the very hour of SO2 on that row. The overlap is
    // asked about before the ERP's checks, so No means that none of them is called.
    row("overlap, stopped", 1, 0, 1, 180, "", {kYes, kNo}, moveE2 + "Overlapped with  SO2" + goOn, "E1 09:00-10:00 E1");
    row("overlap, planned all the same", 1, 0, 1, 180, "", {kYes, kYes},
        moveE2 + "Overlapped with  SO2" + goOn + "|" + orderChecksE2 + "|" + saveE2, "E2 12:00-13:00 E2");
    // Dropped at 10:00-11:00, but the ERP saved 10:30-11:45, and the block has to show what was
    // saved.
    row("the ERP's saved times", 1, 0, 0, 60, "122=1:10:30,11:45", {kYes}, "svplnm2734|" + orderChecksE1 + "|" + saveE1,
        "E1 10:30-11:45 E1");
    row("a saved start of 0 keeps the dropped times", 1, 0, 0, 60, "122=1:0,0", {kYes},
        "svplnm2734|" + orderChecksE1 + "|" + saveE1, "E1 10:00-11:00 E1");
    // A finish of 9:00 lies before the start of 10:30. The block is expected to end where it
    // starts, with no length, and not to run backwards.
    row("a saved finish before its start", 1, 0, 0, 60, "122=1:10:30,9:00", {kYes},
        "svplnm2734|" + orderChecksE1 + "|" + saveE1, "E1 10:30-10:30 E1");

    // An order with blocks under several engineers.
    const QString several = "More than one engineer are responsible for the order." + goOn;
    // The order stays with its own engineer, E1: only E3's work goes to E2.
    row("several engineers: work handed over, then checked and saved", 1, 3, 1, 60, "", {kYes, kYes},
        moveE2 + several + "|OrderEngineerQuery E3>E2|" + orderChecksE1 + "|" + saveE1, "E2 15:00-16:00 E1",
        "E1 15:00-16:00");
    // Block 3 stays on E3's row, so no hand-over is asked for, and checks and save still name E1,
    // the engineer of the order. Block 2 moves from 14:00 to 15:00 with it.
    row("several engineers: other engineer's work later, order saved with its own engineer", 1, 3, 2, 60, "",
        {kYes, kYes}, "svplnm2734|" + several + "|" + orderChecksE1 + "|" + saveE1, "E3 15:00-16:00 E1",
        "E1 15:00-16:00");
    // A refused hand-over ends the re-plan without a further box, so two answers are enough. No
    // check and no save follow, and both blocks stay at 14:00-15:00.
    row("several engineers: hand-over refused", 1, 3, 1, 60, "4=0", {kYes, kYes},
        moveE2 + several + "|OrderEngineerQuery E3>E2", "E3 14:00-15:00 E1", "E1 14:00-15:00");
    row("several engineers: stopped", 1, 3, 1, 60, "", {kYes, kNo}, moveE2 + several, "E3 14:00-15:00 E1",
        "E1 14:00-15:00");
    row("several engineers: the order's engineer moves it", 1, 2, 0, 60, "", {kYes, kYes},
        "svplnm2734|" + several + "|" + orderChecksE1 + "|" + saveE1, "E1 15:00-16:00 E1", "E3 15:00-16:00");
    // Block 2 is dropped at 15:00, the ERP saves 16:00-17:00, and both blocks of the order go
    // there, also the one on E3's row that was not dragged.
    row("several engineers: the others take the saved times", 1, 2, 0, 60, "122=1:16:00,17:00", {kYes, kYes},
        "svplnm2734|" + several + "|" + orderChecksE1 + "|" + saveE1, "E1 16:00-17:00 E1", "E3 16:00-17:00");

    // Activities by employee.
    const QString saveActivity = "GetOrderBoardLine [Saving activity...]|SaveActivity ";
    row("activity on its own row", 2, 0, 0, 60, "", {kYes},
        "svplnm2735|CheckActivity E1 [Checking activity...]|" + saveActivity + "E1<E1 [Saving activity...]",
        "E1 10:00-11:00 10");
    // The new engineer's skills are checked, but unlike an order the activity asks for no
    // CheckMoveToRow first. The block ends at the ERP's 11:15-12:00 and not at the dropped
    // 11:00-12:00.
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
    // Moved by 180 minutes the activity covers SO8 at 12:00-13:00, and the overlap question again
    // comes ahead of any check.
    row("activity: overlap, stopped", 2, 0, 1, 180, "", {kYes, kNo}, "svplnm2735|Overlapped with  SO8" + goOn,
        "E1 09:00-10:00 10");
    row("activity: save refused", 2, 0, 0, 60, "118=0:Activity 10 is done.", {kYes, kOk},
        "svplnm2735|CheckActivity E1 [Checking activity...]|" + saveActivity +
            "E1<E1 [Saving activity...]|Activity 10 is done.",
        "E1 09:00-10:00 10");

    // Orders by configuration.
    row("order on its configuration", 3, 0, 0, 60, "", {kYes}, "svplnm2734|" + orderChecksE1 + "|" + saveE1,
        "C1 10:00-11:00 E1");
    // A change of configuration is turned down with one message: no question, no check, no save.
    // The shift of 0 minutes shows that the row alone is the reason.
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
    // The answers have the opposite sense here: for calls 22 and 126 a 1 refuses and a 0 accepts,
    // while for the order and activity calls 0 refuses.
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
    // Kept to show that a drop only moves blocks. A case that left a second block behind would
    // fail the count at the end, even with the dragged block in its right place.
    const int blocks = b.GetBlockCount();

    DialogScript script;
    // The script answers in the order of this list, so it has to be filled before the drag, which
    // does not return until all its boxes are closed.
    for (int answer : answers)
        script.Box(answer);
    ScriptReplies(*m_erp, replies);
    {
        // Lives only for this scope. Should a check fail, the test function returns at once and
        // the destructor still takes the probe out of the shared session.
        Trace trace(*m_erp, script);
        viewtest::DragBlock(view, block, row, minutes);
        // Checked before the steps, as its report tells which box was missing or unexpected; the
        // comparison of the steps would only show the consequence.
        QVERIFY2(script.Done(), script.Report().c_str());
        Texts expected;
        for (const QString& s : steps)
            expected.push_back(s.toStdString());
        QCOMPARE(trace.Steps(), expected);
    }
    // A reply still queued means that an expected call never came, and it would be handed to the
    // next case of the table.
    QCOMPARE(m_erp->pending(), 0);

    // Row key, begin and end in the form of the where column, for example "E2 11:00-12:00".
    const auto place = [&](int k) {
        return b.GetRowKey(b.GetBlockRow(k)) + " " + HourOf(b.GetBlockBegin(k)) + "-" + HourOf(b.GetBlockEnd(k));
    };
    QCOMPARE(place(block) + " " + b.GetBlockUser2(block), where.toStdString());
    // Only the cases that drag block 2 or 3 fill this column, so the block looked at is always the
    // other one of that pair.
    if (!other.isEmpty())
        QCOMPARE(place(block == 2 ? 3 : 2), other.toStdString());
    // Counts again after the drop; with the same number as before, no block was added or lost on
    // the way.
    QCOMPARE(b.GetBlockCount(), blocks);
    // Only in this data view is the second user text of a block its engineer, which makes it
    // comparable with the resource box.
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
    // GetTag writes the whole record into one text, the form in which call 90 hands the board line
    // over in its argument 2.
    viewtest::Order("SO7", "E1", At(9), At(10)).GetTag(line);

    // Both answers run in one test, each with a new window and board; the ERP session is shared,
    // so log and replies must be left empty between the rounds.
    for (const int answer : {kNo, kYes}) {
        ViewWindow window;
        CDorvaneView& view = window.view();
        BuildBoard(view, 2);
        CBoardControl& b = view.m_board;
        DialogScript script;
        // The first box is the usual confirmation. Only the second is compared with its text, as
        // it is the one that must appear for an activity leaving the engineer of its order.
        script.Box(kYes).Box(answer,
                             std::string("Activity is moved from order engineer to another engineer, Do you want "
                                         "to continue?"));
        m_erp->on(90).text(2, line);
        // Queued for the Yes round only: after No there is no save to use it up, and it would be
        // left in pending().
        if (answer == kYes)
            m_erp->on(118).answer(1).text(7, Sec(At(11)) + "\x01" + Sec(At(12)));
        viewtest::DragBlock(view, 0, 1, 120);
        QVERIFY2(script.Done(), script.Report().c_str());
        if (answer == kNo) {
            QCOMPARE(m_erp->callsTo(118).size(), std::size_t(0));
            QCOMPARE(b.GetRowKey(b.GetBlockRow(0)), std::string("E1"));
            QCOMPARE(b.GetBlockCount(), 2);
            // callsTo() counts since the last clear, so the calls of this round must not be seen
            // by the next one.
            m_erp->clearCalls();
            continue;
        }
        // Saved for E2, and still shown on the order engineer's row.
        QCOMPARE(b.GetRowKey(b.GetBlockRow(0)), std::string("E2"));
        // The board began with two blocks. The third is the added one on E1's row and has index 2,
        // as new blocks go to the end.
        QCOMPARE(b.GetBlockCount(), 3);
        QCOMPARE(b.GetRowKey(b.GetBlockRow(2)), std::string("E1"));
        CActivityRecord copy;
        b.GetBlockActivity(2, &copy);
        QCOMPARE(copy.Field(A::kOrderNumber), std::string("SO7"));
        // The added block carries the ERP's saved times, 11:00 to 12:00, like the activity on E2's
        // row.
        QCOMPARE(copy.Field(A::kPlannedStart), Sec(At(11)));
        QCOMPARE(copy.Field(A::kPlannedFinish), Sec(At(12)));
        // Adding a block in the middle of a re-plan must not leave drawing switched off, or the
        // board would stop showing changes.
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
    // Both start at the failing value, so the test cannot pass if the hook is never run.
    bool boardTookInput = true, reloaded = true;
    // Uses the hook directly and not a DialogScript, because the attempts have to happen while the
    // first question is still open.
    afx::MessageBoxHook old = afx::SetMessageBoxHook([&](const afx::MessageBoxRequest&) {
        // Only the first box makes the attempts. The counter also catches a question raised by the
        // second drag, since more than one box fails the test below.
        if (boxes++ == 0) {
            boardTookInput = board.isEnabled();
            const int rows = b.GetRowCount();
            view.OnCmdMsg(ID_FILE_RELOAD, CN_COMMAND, nullptr);
            // The board of data view 1 has four blocks; a reload that got through would replace
            // them with what the ERP returns.
            reloaded = b.GetRowCount() != rows || b.GetBlockCount() != 4;
            int second = 1;
            short unused = 0;
            // Calls the handler itself, as a disabled board takes no mouse input. Had this second
            // drag been accepted, it could have replaced the origin noted for the first, which is
            // why row and time of block 0 are checked afterwards.
            view.OnBlockMoving(&second, &unused, &unused);
        }
        return IDNO;
    });
    viewtest::DragBlock(view, 0, 1, 120);
    // The hook refers to local variables, so it has to go before the first check that can leave
    // the function.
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

namespace {

// Row, begin and end of every block of the board.
Texts Places(CBoardControl& b)
{
    Texts out;
    // Takes begin and end whole and not just their hours, so a block put back on the wrong day is
    // noticed too.
    for (int k = 0; k < b.GetBlockCount(); ++k)
        out.push_back(b.GetRowKey(b.GetBlockRow(k)) + " " + b.GetBlockBegin(k) + "-" + b.GetBlockEnd(k));
    return out;
}

// The window takes input again: nothing of the re-plan is left up.
void VerifyUsable(ViewWindow& window)
{
    // A failing check here returns from this helper only. The test is marked as failed, but its
    // caller goes on, so nothing after the call may rely on the window being usable.
    QVERIFY(fixtures::ProgressWindow() == nullptr);
    QVERIFY(window->GetBoardWidget()->isEnabled());
    QVERIFY(window.host().isEnabled());
    QVERIFY(!window->IsReplanRunning());
    // Each wait cursor set during the re-plan must have been taken back, also on the way out
    // through an error; a depth above 0 would leave the pointer busy.
    QCOMPARE(dorvane::WaitCursorDepth(), 0);
}

// The values index the kinds array in the data function and select the branch of the switch in the
// test, so their order has to match kinds.
enum Failure { CallFails, Throws, HolderNotMade, Garbled };

}  // namespace

void TestViewReplan::failedCallStopsTheReplan_data()
{
    QTest::addColumn<int>("dataView");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("dispid");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QList<int>>("answers");  // before the connection-failure box
    QTest::addColumn<bool>("handedOver");     // the hand-over went through before the failure

    // The answers given until the failing call is reached. A hand-over takes a second Yes for the
    // question about several engineers, and call 38 takes none, as it comes before the first
    // question.
    const QList<int> yes{kYes}, yesYes{kYes, kYes};
    // Order SO1 to E2; E3's work in SO3 to E2; activity SO7/10 to E2; the planned activity later.
    const std::vector<std::tuple<const char*, int, int, int, std::vector<std::pair<int, QList<int>>>>> chains = {
        {"order", 1, 0, 1, {{38, {}}, {36, yes}, {12, yes}, {30, yes}, {16, yes}, {122, yes}}},
        {"hand-over", 1, 3, 1, {{4, yesYes}, {12, yesYes}, {30, yesYes}, {16, yesYes}, {122, yesYes}}},
        {"activity", 2, 0, 1, {{26, yes}, {8, yes}, {90, yes}, {118, yes}}},
        {"planned activity", 4, 0, 0, {{22, yes}, {126, yes}}},
    };
    // These calls pass no text holder of their own, so there is no creation to let fail for them,
    // and the case is left out.
    const std::set<int> withoutText{36, 30, 26};
    const char* kinds[] = {"call fails", "throws", "holder not made", "garbled answer"};
    for (const auto& [name, dataView, block, row, calls] : chains) {
        for (const auto& [dispid, answers] : calls) {
            for (int failure : {CallFails, Throws, HolderNotMade, Garbled}) {
                if (failure == HolderNotMade && withoutText.count(dispid) != 0)
                    continue;
                // Names a row after chain, call and kind, for example "hand-over, 12: throws". The
                // last column is true for the calls after 4 in the hand-over chain: by then the
                // ERP has accepted the hand-over and it has to be undone.
                QTest::addRow("%s, %d: %s", name, dispid, kinds[failure])
                    << dataView << block << row << dispid << failure << answers
                    << (std::string(name) == "hand-over" && dispid != 4);
            }
        }
    }
}

void TestViewReplan::failedCallStopsTheReplan()
{
    QFETCH(int, dataView);
    QFETCH(int, block);
    QFETCH(int, row);
    QFETCH(int, dispid);
    QFETCH(int, failure);
    QFETCH(QList<int>, answers);
    QFETCH(bool, handedOver);
    using fixtures::ErpObject;
    // The planned activity is moved on its own row by an hour; the other chains go to the chosen
    // row two hours later.
    const int minutes = dataView == 4 ? 60 : 120;

    // A first drop that meets no failure finds where the failing call
    // comes and how many text holders are made up to it.
    std::size_t callIndex = 0;
    int holderOffset = 0;
    {
        // The trial drop has its own window and board, gone at the end of the scope, because it
        // really moves the block and the failing drop needs an untouched board.
        ViewWindow window;
        BuildBoard(window.view(), dataView);
        const int holdersBefore = m_erp->created(ErpObject::TextHolder);
        // Yes to each question and OK to everything else carries the trial drop to its end, so
        // that the call looked for is reached whichever chain it belongs to.
        afx::MessageBoxHook old = afx::SetMessageBoxHook(
            [](const afx::MessageBoxRequest& r) { return (r.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; });
        m_erp->clearCalls();
        std::vector<int> holdersAt;
        // Runs once for each call, so holdersAt[i] tells how many text holders existed when
        // calls()[i] was made.
        m_erp->setProbe([&] {
            holdersAt.push_back(m_erp->created(ErpObject::TextHolder));
            return 0;
        });
        viewtest::DragBlock(window.view(), block, row, minutes);
        afx::SetMessageBoxHook(std::move(old));
        // Has to be removed within this scope, as the probe writes to holdersAt, which ends with
        // it.
        m_erp->setProbe(nullptr);
        const auto& calls = m_erp->calls();
        bool found = false;
        // Stops at the first call with this dispid. The index counts all logged calls, those to
        // text holders included, and the throwing probe below counts in the same way.
        for (std::size_t i = 0; i < calls.size() && !found; ++i) {
            if (calls[i].object == ErpObject::Framework && calls[i].dispid == dispid) {
                callIndex = i;
                holderOffset = holdersAt[i] - holdersBefore;
                found = true;
            }
        }
        // Without a match callIndex would stay 0 and the failure would strike the wrong call.
        QVERIFY(found);
    }

    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, dataView);
    CBoardControl& b = view.m_board;
    const Texts before = Places(b);

    DialogScript script;
    for (int answer : answers)
        script.Box(answer);
    // The box about the lost connection must be the last one and carry exactly this text; a
    // further question after it would fail the script.
    script.Box(kOk, kErpConnectionFailedText);
    // callIndex was counted from an empty log, so the log has to be empty again when the second
    // drag starts.
    m_erp->clearCalls();
    switch (failure) {
    case CallFails: m_erp->on(dispid).fail(com::E_FAIL); break;
    case Garbled: m_erp->on(dispid).answer("garbled"); break;
    case Throws:
        // The probe runs before its call enters the log, so a log of index entries means that the
        // chosen call is about to be made. As a call that throws is not logged, the size stays the
        // same, and without the flag the next call, such as the one handing work back, would throw
        // too.
        m_erp->setProbe([this, index = callIndex, thrown = false]() mutable -> int {
            if (!thrown && m_erp->calls().size() == index) {
                thrown = true;
                throw std::runtime_error("the connection went");
            }
            return 0;
        });
        break;
    // The session has made more holders since the trial drop, so the offset found there is added
    // to the present count instead of using the old number.
    default: m_erp->failCreation(ErpObject::TextHolder, m_erp->created(ErpObject::TextHolder) + holderOffset); break;
    }
    viewtest::DragBlock(view, block, row, minutes);
    m_erp->setProbe(nullptr);
    QVERIFY2(script.Done(), script.Report().c_str());
    // Nothing was saved, and the board shows it so.
    QCOMPARE(Places(b), before);
    VerifyUsable(window);
    // Work handed over before the failure went back to its engineer.
    const auto handOvers = m_erp->callsTo(4);
    // A call that fails or returns garbage is still logged, whereas after an exception or a
    // missing holder it never reaches the ERP. So a failure at call 4 leaves one logged hand-over
    // or none, and a failure after an accepted hand-over leaves two, there and back.
    const bool handOverReached = dispid == 4 && (failure == CallFails || failure == Garbled);
    QCOMPARE(handOvers.size(), std::size_t(handedOver ? 2 : handOverReached ? 1 : 0));
    if (handedOver)
        QCOMPARE(handOvers.back().bstr(2) + ">" + handOvers.back().bstr(3), std::string("E2>E3"));
    // Shows that the scripted failure was really met and does not wait for the next row of the
    // table.
    QCOMPARE(m_erp->pending(), 0);
    m_erp->clearCalls();
}

void TestViewReplan::handOverGoesBackWithoutTheSave_data()
{
    QTest::addColumn<QString>("replies");
    QTest::addColumn<QList<int>>("answers");
    // handedBack tells whether the ERP accepts the return of the work to E3. Only if it does not
    // is rowsRead looked at, so it stays false in the first two rows.
    QTest::addColumn<bool>("handedBack");
    QTest::addColumn<bool>("rowsRead");  // after a refused hand-back
    // E3's work in SO3 is dropped on E2 and handed over; then the re-plan
    // ends without its save.
    QTest::newRow("no at the object calendar") << "12=0" << QList<int>{kYes, kYes, kOk, kNo} << true << false;
    // No question follows a refused save, so three answers suffice, the last one closing the
    // refusal.
    QTest::newRow("save refused") << "122=0:Engineer E2 is on leave." << QList<int>{kYes, kYes, kOk} << true << false;
    // Call 4 is scripted twice: 1 accepts the hand-over to E2, 0 refuses its return to E3. The
    // fifth answer closes the message that the work stayed where it is.
    QTest::newRow("no at the object calendar, hand-back refused")
        << "12=0;4=1;4=0" << QList<int>{kYes, kYes, kOk, kNo, kOk} << false << true;
    QTest::newRow("hand-back refused, the rows cannot be read")
        << "12=0;4=1;4=0" << QList<int>{kYes, kYes, kOk, kNo, kOk} << false << false;
}

void TestViewReplan::handOverGoesBackWithoutTheSave()
{
    QFETCH(QString, replies);
    QFETCH(QList<int>, answers);
    QFETCH(bool, handedBack);
    QFETCH(bool, rowsRead);

    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, 1);
    CBoardControl& b = view.m_board;
    const Texts before = Places(b);
    DialogScript script;
    for (int answer : answers)
        script.Box(answer);
    ScriptReplies(*m_erp, replies);
    // The condition does not change inside the loop, so it runs twice or not at all. Two failures
    // are needed because the rows of both engineers, E2 and E3, are read.
    for (int load = 0; !handedBack && !rowsRead && load < 2; ++load)
        m_erp->on(76).fail();
    m_erp->clearCalls();
    viewtest::DragBlock(view, 3, 1, 60);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(m_erp->pending(), 0);

    Texts handOvers;
    for (const auto& c : m_erp->callsTo(4))
        handOvers.push_back(c.bstr(1) + " " + c.bstr(2) + ">" + c.bstr(3));
    // The way back is asked for in each case, also where it is refused; the order number shows
    // that both calls speak of the same work.
    QCOMPARE(handOvers, (Texts{"SO3 E3>E2", "SO3 E2>E3"}));
    // Only the case that scripts a reply to call 122 gets as far as the save.
    QCOMPARE(m_erp->callsTo(122).size(), std::size_t(replies.contains("122") ? 1 : 0));
    if (handedBack) {
        // The ERP is as before the drag, and so is the board.
        QCOMPARE(Places(b), before);
        // With the work back at E3 the board needs nothing from the ERP; it puts the block back by
        // itself.
        QCOMPARE(m_erp->callsTo(76).size(), std::size_t(0));
    } else {
        // Both engineers' rows show what the ERP holds now (here: nothing),
        // unless they cannot be read.
        QCOMPARE(m_erp->callsTo(76).size(), std::size_t(2));
        for (int k = 0; k < b.GetBlockCount(); ++k) {
            const std::string key = b.GetRowKey(b.GetBlockRow(k));
            // After the rows were read, the blocks on E2 and E3 must carry a mark and those on E1
            // must not. If the reading failed, no block may be marked.
            QCOMPARE(b.GetBlockMark(k) != 0, rowsRead && (key == "E2" || key == "E3"));
        }
        if (!rowsRead)
            QCOMPARE(Places(b), before);
        // The last box has to name the engineers and the order, and to tell the planner whether
        // the board already shows the new state or has to be reloaded.
        const std::string said = script.Boxes().back().text;
        QVERIFY2(said.find("could not be handed back: the hand-over stayed in the ERP") != std::string::npos,
                 said.c_str());
        QVERIFY2(said.find("engineer E3 in order SO3 was handed over to engineer E2") != std::string::npos,
                 said.c_str());
        QVERIFY2(said.find(rowsRead ? "shows both engineers" : "Reload the board") != std::string::npos, said.c_str());
    }
    VerifyUsable(window);
    m_erp->clearCalls();
}

namespace {

// The ERP's full answer for an order (fields 0 to 62, the four
// descriptions, then 71 to 89).
std::string FullAnswer(const COrderRecord& o)
{
    using R = COrderRecord;
    // Lists the field numbers in the order of the answer, 63 + 4 + 19 = 86 in all. The order of
    // the pushes is the order on the wire, so a change here shifts each value behind it.
    std::vector<int> layout;
    for (int i = 0; i <= 62; ++i)
        layout.push_back(i);
    for (int i :
         {R::kServiceCenterDescription, R::kServiceAreaDescription, R::kEngineerName, R::kServiceCarDescription})
        layout.push_back(i);
    for (int i = 71; i <= 89; ++i)
        layout.push_back(i);
    std::string out;
    // \x02 stands between two values only, not before the first or after the last; empty fields
    // keep their place.
    for (std::size_t i = 0; i < layout.size(); ++i)
        out += (i ? "\x02" : "") + o.Field(layout[i]);
    return out;
}

}  // namespace

void TestViewReplan::savedBlockShowsWhatTheErpHolds_data()
{
    QTest::addColumn<int>("dataView");
    QTest::newRow("orders by employee") << 1;
    QTest::newRow("orders by configuration") << 3;
}

void TestViewReplan::savedBlockShowsWhatTheErpHolds()
{
    QFETCH(int, dataView);
    using R = COrderRecord;
    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, dataView);
    CBoardControl& b = view.m_board;
    // A free order on the first row, before the first block; the ERP then
    // holds it as planned, at the dropped times.
    const std::string row0 = b.GetRowKey(0);
    // Status 5 makes it differ from the planned orders, and the configuration C1 lets the same
    // record fit the first row of both boards. Moved by 60 minutes from 06:00 it ends at
    // 07:00-08:00, clear of the block at 09:00.
    const COrderRecord free =
        viewtest::Order("SO9", "E1", At(6), At(7), {{R::kStatus, "5"}, {R::kConfiguration, "C1"}});
    b.AddOrder(0, free);
    b.SetRedraw(true);
    // The block just added is the last one, whichever number of blocks the data view has.
    const int block = b.GetBlockCount() - 1;
    const int plannedBar = b.GetBlockBar(0);
    // The two colours must differ before the drop, or finding them equal afterwards would prove
    // nothing.
    QVERIFY(window.model().bar(b.GetBlockBar(block)).color != window.model().bar(plannedBar).color);

    COrderRecord held = viewtest::Order("SO9", "E1", At(7), At(8), {{R::kStatus, "10"}, {R::kConfiguration, "C1"}});
    // Queued for the read after the save. That pending() is 0 below shows that the record was
    // really read again and not just given the dropped times.
    m_erp->on(72).text(2, FullAnswer(held));
    DialogScript script;
    script.Box(kYes);
    viewtest::DragBlock(view, block, 0, 60);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(m_erp->pending(), 0);

    COrderRecord shown;
    // Looks at the record kept behind the block, not only at its drawing: the status has to be the
    // ERP's 10 and no longer 5.
    b.GetBlockOrder(block, dataView, &shown);
    QCOMPARE(shown.Field(R::kStatus), std::string("10"));
    QCOMPARE(HourOf(b.GetBlockBegin(block)) + "-" + HourOf(b.GetBlockEnd(block)), std::string("07:00-08:00"));
    // Coloured and marked as the planned order beside it.
    const sched::Bar& bar = window.model().bar(b.GetBlockBar(block));
    const sched::Bar& planned = window.model().bar(plannedBar);
    QCOMPARE(bar.color, planned.color);
    QCOMPARE(bar.frame, planned.frame);
    // The detail boxes say the status the ERP holds.
    std::string status;
    view.GetDlgItemText(IDC_VIEW_STATUS, status);
    QCOMPARE(status, StatusTableGetText(10));
    m_erp->clearCalls();
}

void TestViewReplan::savedMaintenanceShowsWhatTheErpHolds()
{
    using P = CPlannedActivityRecord;
    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, 4);
    CBoardControl& b = view.m_board;
    // Beside the free planned activity, one that is planned, for its look.
    const P plannedOne = viewtest::Make<P>({{P::kConfiguration, "C2"},
                                            {P::kActivity, "OIL"},
                                            {P::kActivityNumber, "2"},
                                            {P::kStatus, "10"},
                                            {P::kPlannedStart, Sec(At(12))},
                                            {P::kPlannedFinish, Sec(At(13))}});
    b.AddPlannedActivity("C2", plannedOne);
    b.SetRedraw(true);
    const int reference = b.GetBlockCount() - 1;
    // As with the orders, the free and the planned look have to differ at the start for the later
    // comparison to mean something.
    QVERIFY(window.model().bar(b.GetBlockBar(0)).color != window.model().bar(b.GetBlockBar(reference)).color);

    // The ERP now holds it as planned, with an appointment, at the dropped
    // times.
    P held;
    // Starts from the record the block holds and changes four fields only, so all the others come
    // back from the ERP as they were.
    b.GetBlockPlannedActivity(0, &held);
    held.SetField(P::kStatus, "10");
    held.SetField(P::kAppointment, "1");
    held.SetField(P::kPlannedStart, Sec(At(10)));
    held.SetField(P::kPlannedFinish, Sec(At(11)));
    std::string answer;
    for (int position = 0; position < P::kFieldCount; ++position) {
        // The answer follows the field numbers except at positions 13 to 15, where the two planned
        // times and the latest finish stand. Writing it by field number alone would put other
        // values into the times of the block.
        const int field = position == 13   ? P::kPlannedStart
                          : position == 14 ? P::kPlannedFinish
                          : position == 15 ? P::kLatestFinish
                                           : position;
        answer += (position ? "\x02" : "") + held.Field(field);
    }
    m_erp->on(82).text(4, answer);
    DialogScript script;
    script.Box(kYes);
    viewtest::DragBlock(view, 0, 0, 60);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(m_erp->pending(), 0);

    P shown;
    b.GetBlockPlannedActivity(0, &shown);
    QCOMPARE(shown.Field(P::kStatus), std::string("10"));
    QCOMPARE(shown.Field(P::kAppointment), std::string("1"));
    QCOMPARE(HourOf(b.GetBlockBegin(0)) + "-" + HourOf(b.GetBlockEnd(0)), std::string("10:00-11:00"));
    const sched::Bar& bar = window.model().bar(b.GetBlockBar(0));
    QCOMPARE(bar.color, window.model().bar(b.GetBlockBar(reference)).color);
    // Compared with a fixed style and not with the reference block, since that one was made
    // without an appointment.
    QCOMPARE(bar.start.style, int(sched::MarkerLeftPointing));
    std::string status;
    view.GetDlgItemText(IDC_VIEW_STATUS, status);
    QCOMPARE(status, PlannedStatusTableGetText(10));
    m_erp->clearCalls();
}

void TestViewReplan::savedPlannedActivityWithoutItsText()
{
    // The ERP saves (answers 0) but the text of its answer cannot be read:
    // the block stays at the saved times, without a refusal.
    ViewWindow window;
    CDorvaneView& view = window.view();
    BuildBoard(view, 4);
    CBoardControl& b = view.m_board;
    DialogScript script;
    script.Box(kYes);
    // The probe below looks at the last logged call, so calls of earlier tests must be gone.
    m_erp->clearCalls();
    m_erp->setProbe([this] {
        // The GetText right after the save.
        const auto& calls = m_erp->calls();
        // The probe runs before its call is logged, so a save at the end of the log means that the
        // next call is about to be made. The failure queued at this moment meets that call and
        // leaves earlier reads of text holders alone.
        if (!calls.empty() && calls.back().object == fixtures::ErpObject::Framework && calls.back().dispid == 126)
            m_erp->on(fixtures::ErpObject::TextHolder, 3).fail();
        return 0;
    });
    viewtest::DragBlock(view, 0, 0, 60);
    m_erp->setProbe(nullptr);
    QVERIFY2(script.Done(), script.Report().c_str());
    // The unreadable text must not lead to a second save of what the ERP has already accepted.
    QCOMPARE(m_erp->callsTo(126).size(), std::size_t(1));
    QCOMPARE(HourOf(b.GetBlockBegin(0)) + "-" + HourOf(b.GetBlockEnd(0)), std::string("10:00-11:00"));
    QCOMPARE(m_erp->pending(), 0);
    // The way through an unreadable answer has to release the window as well.
    VerifyUsable(window);
    m_erp->clearCalls();
}

void TestViewReplan::everyCallRunsInTheWindowsCompany()
{
    // One window in company 100, another in 200; before each drop in the
    // first, and before each of its menu choices, sheets, settings and
    // reloads, the second makes its own calls.
    ViewWindow first;
    ViewWindow second;
    // Changes the company of the second window only; the first one keeps its own, and both share
    // the one ERP session.
    second->m_context.m_loginInfo.SetCompany(viewtest::kOtherCompany);
    second->m_context.m_viewSettings.DataView(1);
    // Lets the second window speak last, so that the ERP is left in company 200. Callers clear the
    // log before it, so that the company found is from this reload, and after it, so that
    // verifyCompany sees the first window's calls alone.
    const auto otherWindowCalls = [&] {
        second->OnFileReload();
        QVERIFY(!m_erp->callsTo(120).empty());
        QCOMPARE(m_erp->callsTo(120).back().i4(1), viewtest::kOtherCompany);
    };
    // Each call to the ERP ran in the company last sent before it.
    const auto verifyCompany = [&](const char* what) {
        // Begins with the other company on purpose: a call made before the first window has sent
        // its own company is then reported, and not only one made after a wrong switch.
        int company = viewtest::kOtherCompany;  // as the other window left the ERP
        for (const auto& c : m_erp->calls()) {
            // Text holders and other objects have no company, so their calls do not count.
            if (c.object != fixtures::ErpObject::Framework)
                continue;
            if (c.dispid == 120)
                company = c.i4(1);
            else
                QVERIFY2(company == viewtest::kCompany, (std::string(what) + ": call " + std::to_string(c.dispid) +
                                                         " in company " + std::to_string(company))
                                                            .c_str());
        }
    };

    struct Drop {
        const char* what;
        int dataView, block, row, minutes;
        QString replies;
        QList<int> answers;
    };
    const Drop drops[] = {
        {"order to another engineer", 1, 0, 1, 120, "38=1:Ben works in Hull today.", {kOk, kYes}},
        {"hand-over, then no", 1, 3, 1, 60, "12=0", {kYes, kYes, kOk, kNo}},
        {"activity away from the order's engineer", 2, 0, 1, 120, "", {kYes}},
        {"order on its configuration", 3, 0, 0, 60, "", {kYes}},
        {"planned activity", 4, 0, 0, 60, "", {kYes}},
    };
    for (const Drop& drop : drops) {
        // The same window gets a new board for each data view, with its login info untouched,
        // which the next check confirms.
        BuildBoard(first.view(), drop.dataView);
        QCOMPARE(first->m_context.m_loginInfo.GetCompany(), viewtest::kCompany);
        m_erp->clearCalls();
        otherWindowCalls();
        m_erp->clearCalls();
        DialogScript script;
        for (int answer : drop.answers)
            script.Box(answer);
        ScriptReplies(*m_erp, drop.replies);
        viewtest::DragBlock(first.view(), drop.block, drop.row, drop.minutes);
        QVERIFY2(script.Done(), script.Report().c_str());
        // verifyCompany finds no fault in an empty log, so the drop must first be shown to have
        // made calls.
        QVERIFY(m_erp->calls().size() > 2);
        verifyCompany(drop.what);
        QCOMPARE(m_erp->pending(), 0);
    }

    // The releases' calls, with the first window's context.
    m_erp->clearCalls();
    otherWindowCalls();
    m_erp->clearCalls();
    const CSessionContext& c = first->m_context;
    COrderRecord order = viewtest::Order("SO1", "E1", At(9), At(10));
    CActivityRecord activity;
    first->m_board.GetBlockActivity(0, &activity);
    std::string text;
    int count = 0;
    COrderList orders;
    CActivityList activities;
    // The results are ignored, as only the company in force at each call matters here; that is
    // also why count and text can be used again and again.
    ErpLoadReleaseOrders(c, &count, &orders);
    ErpLoadReleaseActivities(c, &count, &activities);
    ErpReleaseSwitch(c);
    ErpOrderActivitiesAssigned(c, order);
    ErpReleaseOrder(c, order, 1, &text);
    ErpReleaseOrderPlain(c, order, &text);
    ErpReleaseEmergencyOrder(c, order, &text);
    ErpReleaseActivity(c, activity, "E1", &text);
    ErpCheckLocationAddress(c, order);
    ErpCheckOrderBlocking(c, order);
    ErpCheckOrderMaterial(c, order);
    ErpCheckActivityMaterial(c, activity);
    ErpCheckUtilization(c, order);
    ErpCheckOrderOverlap(c, "SO1", "E1", At(9), At(10), &text);
    ErpCheckActivityOverlap(c, activity, "E1", At(9), At(10), &text);
    verifyCompany("releases");
    m_erp->clearCalls();

    // The window's other calls, each after the other window spoke last.
    BuildBoard(first.view(), 1);
    CBoardControl& b = first->m_board;
    // Status 15 gives the menu actions below a block to interrupt and to proceed with. It stands
    // at 16:00 on E2's row, apart from SO2, and is the last block of the board.
    b.AddOrder(1, viewtest::Order("SO5", "E2", At(16), At(17), {{COrderRecord::kStatus, "15"}}));
    b.SetRedraw(true);
    const int released = b.GetBlockCount() - 1;
    sched::SchedWidget& board = *first->GetBoardWidget();
    // Standing replies, as the actions below may need them any number of times; being always()
    // they do not count in pending(), but they outlast this test unless they are set back.
    m_erp->always(104).answer(1).text(1, "PLN\x02Planning");
    m_erp->always(128).answer(1);
    const auto sheetOk = [](CPropertySheet& sheet) { sheet.PressButton(PSBTN_OK); };
    struct Action {
        const char* what;
        // Gets the script as an argument, so that an action can queue its dialog before the click
        // or command that opens it.
        std::function<void(DialogScript&)> run;
    };
    // The board is reloaded last, because the actions before it use block 0 and the block in
    // released, which a reload would replace.
    const Action actions[] = {
        {"interrupt",
         [&](DialogScript&) {
             m_erp->on(124).answer(1);
             // The menu has to return the command asked for. Otherwise the action might do
             // nothing, and the check of the companies would have little to look at.
             QCOMPARE(viewtest::ChooseFromBlockMenu(first.view(), released, ID_TIMEBLOCK_INTERRUPT),
                      UINT(ID_TIMEBLOCK_INTERRUPT));
         }},
        {"proceed",
         [&](DialogScript&) {
             m_erp->on(124).answer(1);
             QCOMPARE(viewtest::ChooseFromBlockMenu(first.view(), released, ID_TIMEBLOCK_PROCEED),
                      UINT(ID_TIMEBLOCK_PROCEED));
         }},
        {"order's sheet",
         [&](DialogScript& script) {
             script.Dialog<CPropertySheet>(sheetOk);
             const QPoint at = viewtest::BlockPoint(board, 0);
             QTest::mouseClick(board.viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(board.viewport(), Qt::LeftButton, {}, at);
         }},
        {"engineer's sheet",
         [&](DialogScript& script) {
             script.Dialog<CPropertySheet>(sheetOk);
             // At 20:00 the second row is empty, its blocks being at 12:00 and 16:00, so the right
             // click opens the menu of the row and not that of a block.
             const QPoint at = viewtest::RowPoint(board, 1, At(20));
             // The hook answers in place of the planner as soon as the menu would open; it is put
             // back right after the click, so that later actions get their usual menus.
             afx::PopupMenuHook old =
                 afx::SetPopupMenuHook([](const afx::PopupMenuRequest&) { return UINT(ID_RESOURCE_DETAILS); });
             viewtest::RightClick(board.viewport(), at);
             afx::SetPopupMenuHook(std::move(old));
         }},
        {"setting kept", [&](DialogScript&) { first->OnCmdMsg(ID_WINDOW_SET_DEFAULTS, CN_COMMAND, nullptr); }},
        {"setting read", [&](DialogScript&) { first->OnCmdMsg(ID_WINDOW_GET_DEFAULTS, CN_COMMAND, nullptr); }},
        {"properties",
         [&](DialogScript& script) {
             script.Dialog<CPropertySheet>(sheetOk);
             first->OnCmdMsg(ID_FILE_PROPERTIES, CN_COMMAND, nullptr);
         }},
        {"centres reloaded",
         [&](DialogScript&) { first->OnCmdMsg(ID_FILE_RELOAD_SERVICE_CENTERS, CN_COMMAND, nullptr); }},
        {"board reloaded", [&](DialogScript&) { first->OnCmdMsg(ID_FILE_RELOAD, CN_COMMAND, nullptr); }},
    };
    // Each action starts with the ERP in the other company, so none of them can profit from the
    // company sent by the action before.
    for (const Action& action : actions) {
        m_erp->clearCalls();
        otherWindowCalls();
        m_erp->clearCalls();
        DialogScript script;
        action.run(script);
        QVERIFY2(script.Done(), (std::string(action.what) + ": " + script.Report()).c_str());
        // An action that made no call would pass the company check unseen.
        QVERIFY2(!m_erp->calls().empty(), action.what);
        verifyCompany(action.what);
        QCOMPARE(m_erp->pending(), 0);
    }
    // The session is shared by the whole class, so the standing replies must not go on answering 1
    // after this test.
    m_erp->always(104).answer(0);
    m_erp->always(128).answer(0);
}

QTEST_MAIN(TestViewReplan)
#include "tst_view_replan.moc"
