// The single-release dialogs against the scripted ERP and a board on the
// recording control: what they open with, the engineer box, and the checks
// of OK in their order (engineer given, start not after finish, engineer
// known, overlap on the board or in the ERP with Yes and No, a failed ERP
// check), with the record written back only on IDOK.
#include "releasetest.h"

#include "boardtesthelpers.h"
#include "dialogs/releasedlg.h"
#include "dialogs/releasesupport.h"
#include "erp/erpreplan.h"
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/guards.h"
#include "tests/fixtures/textprint.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

using boardtest::At;
using boardtest::Sec;
using fixtures::DialogScript;
using fixtures::HasFocus;
using fixtures::Text;
using releasetest::Type;

namespace {

using Texts = std::vector<std::string>;

// Dispatch ids the scripted ERP answers on. okChecks uses the two overlap ids to replace an answer
// and to count the calls made, so each must be the id the dialogs really call.
constexpr com::DISPID kListEmployees = 98;
constexpr com::DISPID kCheckActivityOverlap = 18;
constexpr com::DISPID kCheckOrderOverlap = 20;

// The data functions run before the time zone is set: they give times as
// seconds of the test's day, turned into times here (0 stays 0: no time).
time32_t OfDay(qint64 seconds)
{
    // Since 0 is kept for "no time", a data row cannot name midnight of the test's day. 28800
    // becomes At(0) plus eight hours.
    return seconds == 0 ? 0 : At(0) + static_cast<time32_t>(seconds);
}

// Seconds since midnight, independent of any time zone, so it may be used in the data functions:
// H(7, 15) is 25200 + 900 = 26100.
constexpr qint64 H(int hour, int minute = 0)
{
    return hour * 3600 + minute * 60;
}

// Puts one moment into a pair of pickers. Both get the complete date and time, so neither keeps an
// old value in the part it does not show.
void SetPicked(CDateTimeCtrl& date, CDateTimeCtrl& time, time32_t t)
{
    const SYSTEMTIME st = dorvane::ToSystemTime(TimeToDateTime(t));
    date.SetTime(&st);
    time.SetTime(&st);
}

// Company 100 is the one init() gives the board. A row that wants the board ignored changes the
// board's company, not this one.
CSessionContext DialogContext(int dataView)
{
    CSessionContext context;
    context.m_loginInfo.SetCompany(100);
    context.m_viewSettings.DataView(dataView);
    context.m_selection.SetServiceCenter(std::string("C1"));
    return context;
}

// Keeps the order in which the boxes appeared, so comparing the result with a row's list catches a
// missing, an extra and a misplaced box at once.
Texts BoxTexts(const DialogScript& script)
{
    Texts texts;
    for (const auto& box : script.Boxes()) {
        texts.push_back(box.text);
    }
    return texts;
}

}  // namespace

// Qt Test calls each _data function once for its rows, then runs init(), the test and cleanup()
// for each row, so no row sees another's ERP script or board. A test first scripts what will
// happen inside the dialog, then calls DoModal, which returns when the scripted handler has ended
// the dialog, and checks the record and the recorded calls afterwards.
class TestReleaseDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithTheRecord_data();
    void opensWithTheRecord();
    void engineerBoxOnLeaving_data();
    void engineerBoxOnLeaving();
    void okChecks_data();
    void okChecks();
    void dialogOpenedFromTheListTakesTheFocus_data();
    void dialogOpenedFromTheListTakesTheFocus();

private:
    // Optionals, so that init() can build the three afresh for each row and cleanup() can take
    // them down in a chosen order.
    std::optional<fixtures::TimeZoneGuard> m_tz;
    std::optional<releasetest::ScriptedSession> m_session;
    std::optional<boardtest::FakeBoard> m_board;

    // Valid between init() and cleanup() only: it dereferences m_session, which is empty while the
    // data functions run.
    fixtures::ScriptedErp& Erp() { return m_session->erp; }
};

void TestReleaseDialogs::init()
{
    // Must come first: the board's times below are made with At(), and the tests compare local
    // times.
    m_tz.emplace(fixtures::kCentralEurope);
    m_session.emplace();
    // E10 comes before E1, so a code must never pick a longer one.
    Erp()
        .always(kListEmployees)
        .answer(1)
        .text(9, "E10\x02"
                 "Cara Lind\x01"
                 "E1\x02"
                 "Anna Berg\x01"
                 "E2\x02"
                 "Ben Olsen");
    // By default both overlap checks pass. Rows of okChecks that need a refusal or a failure
    // script the same id again with another answer.
    Erp().always(kCheckOrderOverlap).answer(1);
    Erp().always(kCheckActivityOverlap).answer(1);
    // The board: E1 holds the order being released at 8:00 to 9:00 and the
    // activity being released at 12:00 to 13:00, E2 has order 900 from 10:00
    // to 11:00.
    m_board.emplace();
    CBoardControl& board = m_board->board;
    // Equal to the company of DialogContext, without which the board would not be used for the
    // overlap check.
    board.m_context.m_loginInfo.SetCompany(100);
    // The rows are addressed by index below: 0 is E1, 1 is E2. E10 is known to the ERP but gets no
    // row, which okChecks needs for its "engineer without a row" case.
    board.AddEmployeeRow("Anna Berg", "E1");
    board.AddEmployeeRow("Ben Olsen", "E2");
    COrderRecord own = boardtest::Make<COrderRecord>({{COrderRecord::kOrderNumber, "4711"},
                                                      {COrderRecord::kEngineerCode, "E1"},
                                                      {COrderRecord::kStatus, "10"},
                                                      {COrderRecord::kPlannedStart, Sec(At(8))},
                                                      {COrderRecord::kPlannedFinish, Sec(At(9))}});
    // Same order number as the dialogs are opened with, so this is the block that has to be left
    // out when the order is checked against the board.
    board.AddOrder(0, own);
    CActivityRecord ownActivity = boardtest::Make<CActivityRecord>({{CActivityRecord::kOrderNumber, "4712"},
                                                                    {CActivityRecord::kActivityLine, "20"},
                                                                    {CActivityRecord::kStatus, "10"},
                                                                    {CActivityRecord::kPlannedStart, Sec(At(12))},
                                                                    {CActivityRecord::kPlannedFinish, Sec(At(13))}});
    board.AddActivity(0, ownActivity);
    COrderRecord other = boardtest::Make<COrderRecord>({{COrderRecord::kOrderNumber, "900"},
                                                        {COrderRecord::kEngineerCode, "E2"},
                                                        {COrderRecord::kStatus, "10"},
                                                        {COrderRecord::kPlannedStart, Sec(At(10))},
                                                        {COrderRecord::kPlannedFinish, Sec(At(11))}});
    board.AddOrder(1, other);
}

void TestReleaseDialogs::cleanup()
{
    // The reverse of init(): the board goes before the session, and the time zone is restored
    // last, when nothing built under it is left.
    m_board.reset();
    m_session.reset();
    m_tz.reset();
}

void TestReleaseDialogs::opensWithTheRecord_data()
{
    QTest::addColumn<bool>("activity");
    QTest::addColumn<QString>("engineer");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("finish");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("shownStart");
    QTest::addColumn<qint64>("shownFinish");

    // Has to match the clock set in opensWithTheRecord(); change both together.
    const qint64 now = H(7, 15);
    QTest::newRow("order with its times")
        << false << "E1" << qint64(H(8)) << qint64(H(9)) << "Anna Berg" << qint64(H(8)) << qint64(H(9));
    QTest::newRow("no finish: the start")
        << false << "E1" << qint64(H(8)) << qint64(0) << "Anna Berg" << qint64(H(8)) << qint64(H(8));
    QTest::newRow("no times: now for both") << false << "E1" << qint64(0) << qint64(0) << "Anna Berg" << now << now;
    // E7 is not among the employees scripted in init(). The code stays in the box and only the
    // name is blank.
    QTest::newRow("unknown engineer: no name")
        << false << "E7" << qint64(H(8)) << qint64(H(9)) << "" << qint64(H(8)) << qint64(H(9));
    QTest::newRow("activity") << true << "E2" << qint64(H(8)) << qint64(H(9)) << "Ben Olsen" << qint64(H(8))
                              << qint64(H(9));
    QTest::newRow("activity, unknown engineer") << true << "E7" << qint64(0) << qint64(0) << "" << now << now;
}

void TestReleaseDialogs::opensWithTheRecord()
{
    QFETCH(bool, activity);
    QFETCH(QString, engineer);
    QFETCH(qint64, start);
    QFETCH(qint64, finish);
    QFETCH(QString, name);
    QFETCH(qint64, shownStart);
    QFETCH(qint64, shownFinish);

    // Stops the clock before the dialog is built, so that a record without times shows exactly
    // 7:15 and not the moment of the run.
    fixtures::ClockGuard clock(At(7, 15));
    start = OfDay(start);
    finish = OfDay(finish);
    shownStart = OfDay(shownStart);
    shownFinish = OfDay(shownFinish);
    DialogScript script;
    // Shared by both dialogs and run while the dialog is open; the control ids are passed in
    // because each dialog has its own.
    const auto check = [&](dorvane::ReleaseEntryDialog& d, int startDate, int engineerBox, int nameBox) {
        QCOMPARE(Text(d, engineerBox), engineer.toStdString());
        QCOMPARE(Text(d, nameBox), name.toStdString());
        QVERIFY(d.GetControl(startDate) != nullptr);
        SYSTEMTIME st;
        d.m_startDate.GetTime(&st);
        // The start is read from the date picker alone, for the day and for the time, so that
        // picker must hold the complete start. The finish below is put together from its two
        // pickers.
        QCOMPARE(qint64(TimeFromDateTime(dorvane::DateWithTime(st, st))), shownStart);
        SYSTEMTIME day;
        SYSTEMTIME time;
        d.m_finishDate.GetTime(&day);
        d.m_finishTime.GetTime(&time);
        QCOMPARE(qint64(TimeFromDateTime(dorvane::DateWithTime(day, time))), shownFinish);
        // Lets DoModal return; IDCANCEL goes past the checks of OK.
        d.EndDialog(IDCANCEL);
    };
    if (activity) {
        // The handler has to be scripted before DoModal, which does not return until the dialog
        // has ended.
        script.Dialog<CReleaseActivityDlg>([&](CReleaseActivityDlg& d) {
            QCOMPARE(Text(d, IDC_RELACT_ORDER_NUMBER), std::string("4712"));
            QCOMPARE(Text(d, IDC_RELACT_LINE), std::string("20"));
            check(d, IDC_RELACT_START_DATE, IDC_RELACT_EMPLOYEE, IDC_RELACT_EMPLOYEE_NAME);
        });
        CReleaseActivityDlg dlg;
        // Data view 2 goes with activities and 1 with orders; okChecks shows what a mismatch leads
        // to.
        dlg.m_context = DialogContext(2);
        dlg.m_activity.SetField(CActivityRecord::kOrderNumber, "4712");
        dlg.m_activity.SetField(CActivityRecord::kActivityLine, "20");
        // Records hold times as decimal seconds in text, so a missing time arrives here as "0".
        dlg.m_activity.SetField(CActivityRecord::kPlannedStart, std::to_string(start));
        dlg.m_activity.SetField(CActivityRecord::kPlannedFinish, std::to_string(finish));
        // For an activity the engineer travels beside the record in m_employee, while an order
        // carries the code in a field of its own.
        dlg.m_employee = CEmployeeRecord(engineer.toStdString());
        QCOMPARE(int(dlg.DoModal()), IDCANCEL);
    } else {
        script.Dialog<CReleaseOrderDlg>([&](CReleaseOrderDlg& d) {
            QCOMPARE(Text(d, IDC_RELORDER_NUMBER), std::string("4711"));
            check(d, IDC_RELORDER_START_DATE, IDC_RELORDER_EMPLOYEE, IDC_RELORDER_EMPLOYEE_NAME);
        });
        CReleaseOrderDlg dlg;
        dlg.m_context = DialogContext(1);
        dlg.m_order.SetField(COrderRecord::kOrderNumber, "4711");
        dlg.m_order.SetField(COrderRecord::kEngineerCode, engineer.toStdString());
        dlg.m_order.SetField(COrderRecord::kPlannedStart, std::to_string(start));
        dlg.m_order.SetField(COrderRecord::kPlannedFinish, std::to_string(finish));
        QCOMPARE(int(dlg.DoModal()), IDCANCEL);
        // Cancel hands nothing back.
        QCOMPARE(dlg.m_order.Field(COrderRecord::kEngineerCode), engineer.toStdString());
    }
    // Checked after DoModal: without it a dialog that never opened would skip the comparisons in
    // the handler unnoticed.
    QVERIFY2(script.Done(), script.Report().c_str());
    // The engineers of every centre and area are offered.
    const auto lists = Erp().callsTo(kListEmployees);
    // Guards front() below, which is undefined on an empty list.
    QVERIFY(!lists.empty());
    QCOMPARE(lists.front().bstr(5), std::string("ALL"));
    QCOMPARE(lists.front().bstr(6), std::string("ALL"));
}

void TestReleaseDialogs::engineerBoxOnLeaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("picked");  // item index picked from the list, -1 none
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // The dialog opens with E2 in the test, hence the code and name expected here.
    QTest::newRow("cleared: the engineer it opened with") << "" << -1 << "E2"
                                                          << "Ben Olsen";
    QTest::newRow("a known code typed") << "E1" << -1 << "E1"
                                        << "Anna Berg";
    QTest::newRow("an unknown code typed stays without a name") << "E7" << -1 << "E7"
                                                                << "";
    // Index 0 is E10 because the box keeps the order of the ERP's list. The typed text is not used
    // in this row.
    QTest::newRow("picked from the list") << "" << 0 << "E10"
                                          << "Cara Lind";
}

void TestReleaseDialogs::engineerBoxOnLeaving()
{
    QFETCH(QString, typed);
    QFETCH(int, picked);
    QFETCH(QString, code);
    QFETCH(QString, name);

    DialogScript script;
    script.Dialog<CReleaseOrderDlg>([&](CReleaseOrderDlg& d) {
        // The box needs the focus first, since its text is resolved when the focus leaves it.
        fixtures::Focus(d, IDC_RELORDER_EMPLOYEE);
        if (picked >= 0) {
            d.GetControlAs<QComboBox>(IDC_RELORDER_EMPLOYEE)->setCurrentIndex(picked);
        } else {
            Type(d, IDC_RELORDER_EMPLOYEE, typed.toStdString());
        }
        // Moving on to another control is the step under test: with "E1" typed, it is what brings
        // up "Anna Berg".
        fixtures::Focus(d, IDC_RELORDER_START_DATE);
        QCOMPARE(Text(d, IDC_RELORDER_EMPLOYEE), code.toStdString());
        QCOMPARE(Text(d, IDC_RELORDER_EMPLOYEE_NAME), name.toStdString());
        d.EndDialog(IDCANCEL);
    });
    CReleaseOrderDlg dlg;
    dlg.m_context = DialogContext(1);
    dlg.m_order.SetField(COrderRecord::kOrderNumber, "4711");
    dlg.m_order.SetField(COrderRecord::kEngineerCode, "E2");
    dlg.m_order.SetField(COrderRecord::kPlannedStart, Sec(At(8)));
    // The result is not compared, as the handler always cancels; the checks are in the handler.
    dlg.DoModal();
    QVERIFY2(script.Done(), script.Report().c_str());
}

void TestReleaseDialogs::okChecks_data()
{
    QTest::addColumn<bool>("activity");
    QTest::addColumn<int>("dataView");      // of the list's context and the board
    QTest::addColumn<int>("boardCompany");  // 0: no board
    QTest::addColumn<QString>("engineer");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("finish");
    QTest::addColumn<QString>("erpOverlap");  // "", "refuse" or "fail"
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<Texts>("boxes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("focus");  // the control with the focus when refused
    // Number of overlap calls expected at the ERP. 0 shows that the board gave the answer or that
    // an earlier check stopped OK.
    QTest::addColumn<int>("erpChecks");

    const qint64 s8 = H(8);
    const qint64 s9 = H(9);
    // Follows the ERP's own text in the question. Boxes are compared character by character, so
    // the two blanks in the board's "Overlapped with  900" count as well.
    const std::string ask = "\nDo you want to continue?";
    const std::string noOrderEngineer = "Employee should be filled to plan the order";
    const std::string unknown = "Employee is not available in the employee list";
    const std::string later = "Planned startime is more than planned finish time";
    const int start = IDC_RELORDER_START_DATE;

    // Blanks alone count as no engineer.
    QTest::newRow("no engineer") << false << 1 << 100 << "  " << s8 << s9 << "" << QStringList{"OK"}
                                 << Texts{noOrderEngineer} << false << int(IDC_RELORDER_EMPLOYEE) << 0;
    QTest::newRow("activity, no engineer")
        << true << 2 << 100 << "" << s8 << s9 << "" << QStringList{"OK"}
        << Texts{"Employee should be filled to plan the activity"} << false << int(IDC_RELACT_EMPLOYEE) << 0;
    // 9:00:01 against 9:00:00: the comparison goes down to the second.
    QTest::newRow("start a second after the finish")
        << false << 1 << 100 << "E1" << s9 + 1 << s9 << "" << QStringList{"OK"} << Texts{later} << false << start << 0;
    // Start equal to finish is allowed. The board is used here, and the order's own block, which
    // ends at 9:00, raises no question.
    QTest::newRow("start equal to the finish")
        << false << 1 << 100 << "E1" << s9 << s9 << "" << QStringList{} << Texts{} << true << 0 << 0;
    // The span would hit order 900 and the ERP would refuse too, yet a single box appears and no
    // ERP call is made: an unknown engineer ends the checks first.
    QTest::newRow("unknown engineer, before any overlap")
        << false << 1 << 100 << "E7" << qint64(H(10, 30)) << qint64(H(11, 30)) << "refuse" << QStringList{"OK"}
        << Texts{unknown} << false << int(IDC_RELORDER_EMPLOYEE) << 0;
    QTest::newRow("activity, unknown engineer") << true << 2 << 100 << "E7" << s8 << s9 << "refuse" << QStringList{"OK"}
                                                << Texts{unknown} << false << int(IDC_RELACT_EMPLOYEE) << 0;
    // 8:30 to 9:30 cuts into the 8:00 to 9:00 block of order 4711, which is the order being
    // released.
    QTest::newRow("own block is not counted") << false << 1 << 100 << "E1" << qint64(H(8, 30)) << qint64(H(9, 30)) << ""
                                              << QStringList{} << Texts{} << true << 0 << 0;
    // 10:30 lies within order 900 (10:00 to 11:00). No keeps the dialog open with the focus on the
    // start date.
    QTest::newRow("board overlap, No") << false << 1 << 100 << "E2" << qint64(H(10, 30)) << qint64(H(11, 30)) << ""
                                       << QStringList{"N"} << Texts{"Overlapped with  900"} << false << start << 0;
    // Yes settles the matter: the ERP is not asked a second time.
    QTest::newRow("board overlap, Yes") << false << 1 << 100 << "E2" << qint64(H(10, 30)) << qint64(H(11, 30)) << ""
                                        << QStringList{"Y"} << Texts{"Overlapped with  900"} << true << 0 << 0;
    QTest::newRow("equal begins overlap") << false << 1 << 100 << "E2" << qint64(H(10)) << qint64(H(10, 15)) << ""
                                          << QStringList{"N"} << Texts{"Overlapped with  900"} << false << start << 0;
    // 11:00 is where order 900 ends. A finish does not belong to its block, so back-to-back work
    // passes.
    QTest::newRow("touching does not overlap") << false << 1 << 100 << "E2" << qint64(H(11)) << qint64(H(12)) << ""
                                               << QStringList{} << Texts{} << true << 0 << 0;
    // E10 is in the employee list, so it passes the "known" check, but has no row on the board. It
    // must not be matched with the row of E1 either.
    QTest::newRow("engineer without a row: the ERP is asked")
        << false << 1 << 100 << "E10" << s8 << s9 << "refuse" << QStringList{"N"}
        << Texts{"Overlapped with order 900 of E10" + ask} << false << start << 1;
    // The same span as the board overlap above, but no question comes: blocks of company 200 say
    // nothing about company 100, and the ERP's default answer passes.
    QTest::newRow("board of another company: the ERP is asked")
        << false << 1 << 200 << "E2" << qint64(H(10, 30)) << qint64(H(11, 30)) << "" << QStringList{} << Texts{} << true
        << 0 << 1;
    QTest::newRow("no board: the ERP is asked") << false << 1 << 0 << "E2" << qint64(H(10, 30)) << qint64(H(11, 30))
                                                << "" << QStringList{} << Texts{} << true << 0 << 1;
    // An order while the view is 2: the board is passed over even though it belongs to the right
    // company.
    QTest::newRow("ERP overlap, No") << false << 2 << 100 << "E2" << s8 << s9 << "refuse" << QStringList{"N"}
                                     << Texts{"Overlapped with order 900 of E2" + ask} << false << start << 1;
    QTest::newRow("ERP overlap, Yes") << false << 2 << 100 << "E2" << s8 << s9 << "refuse" << QStringList{"Y"}
                                      << Texts{"Overlapped with order 900 of E2" + ask} << true << 0 << 1;
    QTest::newRow("configuration board: the ERP is asked")
        << false << 3 << 100 << "E2" << qint64(H(10, 30)) << qint64(H(11, 30)) << "" << QStringList{} << Texts{} << true
        << 0 << 1;
    // A failed call gets a plain OK box, not a Yes/No question, and leaves the dialog open. It
    // still counts as one call.
    QTest::newRow("ERP check failed: neither overlap nor passed")
        << false << 4 << 100 << "E2" << s8 << s9 << "fail" << QStringList{"OK"}
        << Texts{"Failed to connect to the Vesk Environment\n\n- Maybe the server has no connection.\n- Login or  "
                 "Password is incorrect. \n- Host Name or Vrunner Name is incorrect.\n- Company invalid or does not "
                 "exists."}
        << false << start << 1;
    // An activity is checked against order blocks on the board too, here order 900.
    QTest::newRow("activity, board overlap with the order block")
        << true << 2 << 100 << "E2" << qint64(H(10, 30)) << qint64(H(11, 30)) << "" << QStringList{"N"}
        << Texts{"Overlapped with  900"} << false << int(IDC_RELACT_START_DATE) << 0;
    // 12:30 to 13:30 cuts into the activity's own block of 12:00 to 13:00, which is left out by
    // its number and line.
    QTest::newRow("activity, own block is not counted")
        << true << 2 << 100 << "E1" << qint64(H(12, 30)) << qint64(H(13, 30)) << "" << QStringList{} << Texts{} << true
        << 0 << 0;
    // The counterpart of the order with view 2: with view 1 an activity is checked by the ERP.
    QTest::newRow("activity, ERP overlap on an orders board")
        << true << 1 << 100 << "E2" << s8 << s9 << "refuse" << QStringList{"Y"}
        << Texts{"Overlapped with order 900 of E2" + ask} << true << 0 << 1;
}

void TestReleaseDialogs::okChecks()
{
    QFETCH(bool, activity);
    QFETCH(int, dataView);
    QFETCH(int, boardCompany);
    QFETCH(QString, engineer);
    QFETCH(qint64, start);
    QFETCH(qint64, finish);
    QFETCH(QString, erpOverlap);
    QFETCH(QStringList, answers);
    QFETCH(Texts, boxes);
    QFETCH(bool, accepted);
    QFETCH(int, focus);
    QFETCH(int, erpChecks);

    start = OfDay(start);
    finish = OfDay(finish);
    const com::DISPID overlapId = activity ? kCheckActivityOverlap : kCheckOrderOverlap;
    // Position of the ERP's overlap text in the call. The activity call has it one place later
    // than the order call, as it has the engineer at the end of this test.
    const int textAt = activity ? 6 : 5;
    // Answer 0 with a text means an overlap. With an empty erpOverlap the passing answer from
    // init() stays in force.
    if (erpOverlap == QLatin1String("refuse")) {
        Erp().always(overlapId).answer(0).text(textAt, "order 900 of " + engineer.toStdString());
    } else if (erpOverlap == QLatin1String("fail")) {
        Erp().always(overlapId).fail();
    }
    CBoardControl& board = m_board->board;
    // The board and the dialog get the same data view; the company is what may differ between
    // them.
    board.m_context.m_viewSettings.DataView(dataView);
    board.m_context.m_loginInfo.SetCompany(boardCompany);

    DialogScript script;
    // The starting values matter: ended stays false if the dialog never opens, so an accepted row
    // fails, and focused stays true for accepted rows, where no focus is checked.
    bool ended = false;
    bool focused = true;
    // Fills in the dialog and presses OK. The scripted boxes are answered during Press, so
    // afterwards the dialog has either ended or been refused.
    const auto run = [&](dorvane::ReleaseEntryDialog& d, int engineerBox) {
        Type(d, engineerBox, engineer.toStdString());
        SetPicked(d.m_startDate, d.m_startTime, static_cast<time32_t>(start));
        SetPicked(d.m_finishDate, d.m_finishTime, static_cast<time32_t>(finish));
        fixtures::Press(d, IDOK);
        ended = d.IsEnded();
        // A refused OK leaves the dialog open. The focus is read before EndDialog, and the cancel
        // makes DoModal return something other than IDOK.
        if (!ended) {
            focused = HasFocus(d, focus);
            d.EndDialog(IDCANCEL);
        }
    };
    if (activity) {
        script.Dialog<CReleaseActivityDlg>([&](CReleaseActivityDlg& d) { run(d, IDC_RELACT_EMPLOYEE); });
    } else {
        script.Dialog<CReleaseOrderDlg>([&](CReleaseOrderDlg& d) { run(d, IDC_RELORDER_EMPLOYEE); });
    }
    // Queued in the order the boxes are expected, and before DoModal, inside which they appear.
    // Anything but Y or N presses OK.
    for (const QString& answer : answers) {
        script.Box(answer == QLatin1String("Y") ? IDYES : answer == QLatin1String("N") ? IDNO : IDOK);
    }

    // Company 0 stands for no board: the dialog gets a null pointer.
    CBoardControl* boardGiven = boardCompany != 0 ? &board : nullptr;
    if (activity) {
        CReleaseActivityDlg dlg;
        dlg.m_context = DialogContext(dataView);
        dlg.m_board = dorvane::BoardRef(boardGiven);
        // The key of the block init() put on the board. The times and engineer below differ from
        // those of most rows, so a write-back can be told from an untouched record.
        dlg.m_activity.SetField(CActivityRecord::kOrderNumber, "4712");
        dlg.m_activity.SetField(CActivityRecord::kActivityLine, "20");
        dlg.m_activity.SetField(CActivityRecord::kPlannedStart, Sec(At(8)));
        dlg.m_activity.SetField(CActivityRecord::kPlannedFinish, Sec(At(9)));
        dlg.m_employee = CEmployeeRecord("E1");
        QCOMPARE(dlg.DoModal() == IDOK, accepted);
        if (accepted) {
            // On IDOK the picked values must be back in the record, again as decimal seconds.
            QCOMPARE(dlg.m_activity.Field(CActivityRecord::kPlannedStart), std::to_string(start));
            QCOMPARE(dlg.m_activity.Field(CActivityRecord::kPlannedFinish), std::to_string(finish));
            QCOMPARE(dlg.m_employee.Field(CEmployeeRecord::kCode), engineer.toStdString());
        }
    } else {
        CReleaseOrderDlg dlg;
        dlg.m_context = DialogContext(dataView);
        dlg.m_board = dorvane::BoardRef(boardGiven);
        dlg.m_order.SetField(COrderRecord::kOrderNumber, "4711");
        dlg.m_order.SetField(COrderRecord::kEngineerCode, "E1");
        dlg.m_order.SetField(COrderRecord::kPlannedStart, Sec(At(8)));
        dlg.m_order.SetField(COrderRecord::kPlannedFinish, Sec(At(9)));
        QCOMPARE(dlg.DoModal() == IDOK, accepted);
        if (accepted) {
            QCOMPARE(dlg.m_order.Field(COrderRecord::kPlannedStart), std::to_string(start));
            QCOMPARE(dlg.m_order.Field(COrderRecord::kPlannedFinish), std::to_string(finish));
            QCOMPARE(dlg.m_order.Field(COrderRecord::kEngineerCode), engineer.toStdString());
        } else {
            // After a refusal the record still holds the 8:00 it was opened with, whatever was
            // picked in the dialog.
            QCOMPARE(dlg.m_order.Field(COrderRecord::kPlannedStart), Sec(At(8)));
        }
    }
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(BoxTexts(script), boxes);
    QCOMPARE(ended, accepted);
    QVERIFY(focused);
    QCOMPARE(int(Erp().callsTo(overlapId).size()), erpChecks);
    // Runs no checks if the ERP was not asked; the count above covers that case.
    for (const auto& call : Erp().callsTo(overlapId)) {
        QCOMPARE(call.bstr(activity ? 3 : 2), engineer.toStdString());
    }
}

void TestReleaseDialogs::dialogOpenedFromTheListTakesTheFocus_data()
{
    QTest::addColumn<bool>("activity");
    QTest::newRow("order, from the orders list") << false;
    // The activity dialog has a tool window's frame.
    QTest::newRow("activity, from the activities list") << true;
}

void TestReleaseDialogs::dialogOpenedFromTheListTakesTheFocus()
{
    QFETCH(bool, activity);

    // Held by the common base, so that everything after the scripting is the same for both lists.
    std::unique_ptr<dorvane::ReleaseListDialog> list;
    if (activity) {
        // Number and line are parted by \x02. The literal is split because "\x0220" would be read
        // as one escape.
        Erp().always(106).answer(1).text(10, "4712\x02" "20").number(6, 0);
        // Sized to the highest field set here. Fields not set stay empty but keep their separator,
        // so the later ones land at their own index.
        std::vector<std::string> fields(CActivityRecord::kPreferredEngineer + 1);
        fields[CActivityRecord::kOrderNumber] = "4712";
        fields[CActivityRecord::kActivityLine] = "20";
        fields[CActivityRecord::kStatus] = "10";
        fields[CActivityRecord::kPreferredEngineer] = "E1";
        // Starts with the first field and puts \x01 before each further one, so there is no
        // separator at either end.
        std::string answer = fields.front();
        for (std::size_t i = 1; i < fields.size(); ++i) {
            answer += "\x01" + fields[i];
        }
        Erp().always(44).answer(1).text(3, answer);
        list = std::make_unique<CReleaseActivitiesDlg>();
    } else {
        Erp().always(108).answer(1).text(8, "4711").number(4, 0);
        Erp().always(72).answer(1).text(2, "4711\x01" "0\x01" "0\x01" "0\x01" "0\x01" "10\x01" "C1\x01" "A1\x01" "E1");
        list = std::make_unique<CReleaseOrdersDlg>();
    }
    QVERIFY(list->Create(activity ? IDD_RELEASE_ACTIVITIES : IDD_RELEASE_ORDERS, nullptr));
    // The list must be the active window first; the test is about the focus passing from it to the
    // dialog.
    fixtures::Activate(list->GetSafeHwnd());
    // Loads the rows from the ERP answers scripted above. Without it there would be no row 0 to
    // double-click.
    QVERIFY(list->Refresh(nullptr, DialogContext(activity ? 2 : 1)));

    // Leaving the engineer box names the engineer; a refused OK gives the
    // box the focus back.
    const int employee = activity ? IDC_RELACT_EMPLOYEE : IDC_RELORDER_EMPLOYEE;
    const int name = activity ? IDC_RELACT_EMPLOYEE_NAME : IDC_RELORDER_EMPLOYEE_NAME;
    const int start = activity ? IDC_RELACT_START_DATE : IDC_RELORDER_START_DATE;
    // Stays false if the handler never runs, so the check at the end fails then too.
    bool active = false;
    const auto inDialog = [&](dorvane::ReleaseEntryDialog& d) {
        // Read before any typing or focus call, which could activate the dialog by itself.
        active = QApplication::activeWindow() == d.GetSafeHwnd();
        Type(d, employee, "E2");
        fixtures::Focus(d, start);
        QCOMPARE(Text(d, name), std::string("Ben Olsen"));
        // Cleared while the focus is on the start date. Emptying the box and then leaving it would
        // bring back the engineer the dialog opened with, and OK would not find it empty.
        d.SetDlgItemText(employee, std::string());
        // Return sent to the dialog itself stands for OK. The scripted box is answered within this
        // call, so the result can be checked right after it.
        QTest::keyClick(d.GetSafeHwnd(), Qt::Key_Return);
        QVERIFY(!d.IsEnded());
        QVERIFY(HasFocus(d, employee));
        d.EndDialog(IDCANCEL);
    };
    DialogScript script;
    if (activity) {
        // The box is scripted with its text, so a refusal for another reason does not pass as this
        // one.
        script.Dialog<CReleaseActivityDlg>(inDialog).Box(IDOK, "Employee should be filled to plan the activity");
    } else {
        script.Dialog<CReleaseOrderDlg>(inDialog).Box(IDOK, "Employee should be filled to plan the order");
    }
    // Opens the modal dialog from row 0 and comes back once the handler has ended it.
    releasetest::DoubleClick(*list, 0);
    QVERIFY2(script.Done(), script.Report().c_str());
    QVERIFY(active);
    // The list was opened with Create, not DoModal, so its window has to be closed here, while the
    // session it uses is still alive.
    list->DestroyWindow();
}

// Supplies main() with a QApplication, which the dialogs need. The .moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestReleaseDialogs)
#include "tst_releasedialogs.moc"
