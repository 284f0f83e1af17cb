// The release chains of orders and activities against the scripted ERP:
// which checks run in which order, each failing check with its message and,
// where the planner is asked, Yes and No; the emergency road, the release
// road the ERP wants and the overwrite question, and a release the ERP
// refuses with and without a reason.
#include "releasetest.h"

#include "dialogs/releaselists.h"
#include "platform/afx/strings.h"
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/textprint.h"

#include <QtTest>

#include <map>

using fixtures::DialogScript;

namespace {

using Texts = std::vector<std::string>;
using Ids = std::vector<int>;

// What a check answers when the test does not say otherwise: every check
// passes (the location check passes on anything but 1), the ERP wants the
// release with the activity hand-over, no activity has an engineer yet.
const std::map<int, int> kPassing = {{14, 0}, {12, 1},  {30, 1},  {28, 1},  {34, 1}, {36, 1}, {32, 1}, {110, 0},
                                     {10, 0}, {116, 1}, {114, 1}, {112, 1}, {24, 1}, {26, 1}, {2, 1}};

// "id=answer" pairs; "id=fail" for a call that fails.
void Script(fixtures::ScriptedErp& erp, const QString& answers, const std::string& refusal)
{
    // Works on a copy, so a row names just the ids it changes. "34=0" leaves the other fourteen at
    // their passing answers, and an empty string changes nothing because empty parts are skipped.
    // A pair must hold an equals sign, since parts.at(1) is read without a length check.
    std::map<int, int> wanted = kPassing;
    std::vector<int> failing;
    for (const QString& pair : answers.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(QLatin1Char('='));
        if (parts.at(1) == QLatin1String("fail")) {
            failing.push_back(parts.at(0).toInt());
        } else {
            wanted[parts.at(0).toInt()] = parts.at(1).toInt();
        }
    }
    // A failing id leaves the map before the second loop runs; otherwise that loop would script an
    // ordinary answer for it on top of the failure.
    for (int id : failing) {
        wanted.erase(id);
        erp.always(id).fail();
    }
    // Scripts every remaining id, also those the chain under test should not reach. A wrong extra
    // call then gets an answer and shows up in the compared list of methods.
    for (const auto& [id, answer] : wanted) {
        // The refusal is attached whatever the answer is, so rows without a refusal hand back an
        // empty reason. The index differs by method: 6 for 116 and 2, but 5 for 114 and 112.
        auto reply = erp.always(id).answer(static_cast<std::int32_t>(answer));
        // The releases hand their reason back in their last argument.
        if (id == 116 || id == 2) {
            reply.text(6, refusal);
        } else if (id == 114 || id == 112) {
            reply.text(5, refusal);
        }
    }
}

// Box answers "Y", "N" or "OK" in order; a box text is checked when given
// after a colon.
void Answer(DialogScript& script, const QStringList& boxes)
{
    // Queues one answer per expected box, in the order they appear. Plain message boxes count too,
    // so a message followed by a question needs "OK" and then "N" or "Y".
    for (const QString& box : boxes) {
        // Just the first letter decides, and whatever starts with neither Y nor N becomes IDOK.
        const int answer = box.startsWith(QLatin1String("Y"))   ? IDYES
                           : box.startsWith(QLatin1String("N")) ? IDNO
                                                                : IDOK;
        script.Box(answer);
    }
}

// Collects the texts in the order the boxes were shown, so one comparison checks wording, number
// and sequence together.
Texts BoxTexts(const DialogScript& script)
{
    Texts texts;
    for (const auto& box : script.Boxes()) {
        texts.push_back(box.text);
    }
    return texts;
}

// Company 100 is the baseline. The test of failed loads passes a context with company 200 and then
// expects to find 100 still in the list.
CSessionContext ListContext()
{
    CSessionContext context;
    context.m_loginInfo.SetCompany(100);
    return context;
}

// Starts with a line break because it is appended to the text of a check; the rows for calendar
// and capacity build their expected boxes this way.
const std::string kQuestion = "\nDo you want to continue?";
// Compared character by character with the box shown, so the line breaks and the double space in
// "or  Password" count. Rows whose ERP call fails expect this one text in place of the check's own
// message or question.
const std::string kCallFailed =
    "Failed to connect to the Vesk Environment\n\n- Maybe the server has no connection.\n- Login or  Password is "
    "incorrect. \n- Host Name or Vrunner Name is incorrect.\n- Company invalid or does not exists.";

}  // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. As the class is declared in a .cpp file, its moc output has to be included
// after it, at the end.
class TestReleaseChains : public QObject {
    Q_OBJECT

private slots:
    void orderChain_data();
    void orderChain();
    void activityChain_data();
    void activityChain();
    void progressShowsEachStepAndOffersNoCancel_data();
    void progressShowsEachStepAndOffersNoCancel();
    void failedLoadsAndReadsKeepWhatTheListHas();
};

void TestReleaseChains::orderChain_data()
{
    // Each row streams its values in the order of these columns and with exactly their types.
    // orderChain fetches them by name, so a renamed column must be renamed there as well.
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("emergency");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("boxes");  // the planner's answers
    // 1 when the order was released, 0 when a check, the planner, a refusal or a failed call
    // stopped it.
    QTest::addColumn<int>("result");
    QTest::addColumn<Ids>("methods");
    QTest::addColumn<Texts>("texts");  // the boxes shown ("erp text" for an ERP message)
    QTest::addColumn<Texts>("codes");  // the ERP messages asked for

    // Seven checks come first, then 110 chooses the release road. With its passing answer 0,
    // method 10 asks about assigned activities and 116 releases. Rows that stop early list a
    // prefix of this sequence, ending with the call that stopped them.
    const Ids full = {14, 12, 30, 28, 34, 36, 32, 110, 10, 116};
    const std::string erp = "erp text";
    const std::string objectCalendar =
        "Required Intervals NOT available with Configuration/Object Calendar!!." + kQuestion;
    const std::string capacity = "Required capacity not available (in calenders) for planning." + kQuestion;
    const std::string inventory = "Inventory not available Do you want to release the Order ?";
    const std::string overwrite =
        "Already some activities are assigned to engineers Do you want to overwrite with the new engineer ?";

    // The baseline: no box, no ERP message, result 1. The other rows change one answer, or the
    // status and emergency fields, against this one.
    QTest::newRow("all checks pass") << "10"
                                     << "0"
                                     << ""
                                     << "" << QStringList{} << 1 << full << Texts{} << Texts{};
    // For method 14 the failing answer is 1, not 0. The chain ends after this first call, and the
    // column of codes shows which ERP message was fetched for the box.
    QTest::newRow("location address fails")
        << "10"
        << "0"
        << "14=1"
        << "" << QStringList{"OK"} << 0 << Ids{14} << Texts{erp} << Texts{"svplnm2302"};
    QTest::newRow("object calendar, No") << "10"
                                         << "0"
                                         << "12=0"
                                         << "" << QStringList{"N"} << 0 << Ids{14, 12} << Texts{objectCalendar}
                                         << Texts{};
    // After Yes the chain resumes with the next check and repeats nothing, so the methods equal
    // the full list.
    QTest::newRow("object calendar, Yes goes on")
        << "10"
        << "0"
        << "12=0"
        << "" << QStringList{"Y"} << 1 << full << Texts{objectCalendar} << Texts{};
    QTest::newRow("calendar capacity, No")
        << "10"
        << "0"
        << "30=0"
        << "" << QStringList{"N"} << 0 << Ids{14, 12, 30} << Texts{capacity} << Texts{};
    QTest::newRow("calendar capacity, Yes goes on")
        << "10"
        << "0"
        << "30=0"
        << "" << QStringList{"Y"} << 1 << full << Texts{capacity} << Texts{};
    // A blocked order is not put to the planner: there is a message with OK, no question, and
    // nothing after 28 is called.
    QTest::newRow("order blocked") << "10"
                                   << "0"
                                   << "28=0"
                                   << "" << QStringList{"OK"} << 0 << Ids{14, 12, 30, 28} << Texts{erp}
                                   << Texts{"svplnm2138"};
    QTest::newRow("material, No") << "10"
                                  << "0"
                                  << "34=0"
                                  << "" << QStringList{"N"} << 0 << Ids{14, 12, 30, 28, 34} << Texts{inventory}
                                  << Texts{};
    QTest::newRow("material, Yes goes on") << "10"
                                           << "0"
                                           << "34=0"
                                           << "" << QStringList{"Y"} << 1 << full << Texts{inventory} << Texts{};
    QTest::newRow("engineer lacks the skills")
        << "10"
        << "0"
        << "36=0"
        << "" << QStringList{"OK"} << 0 << Ids{14, 12, 30, 28, 34, 36} << Texts{erp} << Texts{"svplnm2701"};
    // The text here is the dialog's own and not an ERP message, so the list of codes stays empty
    // although a box is shown.
    QTest::newRow("utilization exceeded")
        << "10"
        << "0"
        << "32=0"
        << "" << QStringList{"OK"} << 0 << Ids{14, 12, 30, 28, 34, 36, 32}
        << Texts{"The utilization factor of the service engineer does not allow this order on its planned day."}
        << Texts{};
    // Answer 1 from 110 leads to 114 in place of the pair 10 and 116. The question about assigned
    // activities is therefore never reached on this road.
    QTest::newRow("the ERP wants the plain release")
        << "10"
        << "0"
        << "110=1"
        << "" << QStringList{} << 1 << Ids{14, 12, 30, 28, 34, 36, 32, 110, 114} << Texts{} << Texts{};
    // orderChain recognises this row by its name to expect an overwrite flag of 1, so renaming the
    // row means changing the string there too.
    QTest::newRow("activities assigned, overwrite Yes")
        << "10"
        << "0"
        << "10=1"
        << "" << QStringList{"Y"} << 1 << full << Texts{overwrite} << Texts{};
    // No to this question declines just the overwriting. The release still runs and returns 1,
    // unlike No to the calendar, capacity or material question, which ends the chain.
    QTest::newRow("activities assigned, No still releases")
        << "10"
        << "0"
        << "10=1"
        << "" << QStringList{"N"} << 1 << full << Texts{overwrite} << Texts{};
    // The scripted reason ends in two spaces and the expected box text does not: trailing blanks
    // are removed before the reason is shown.
    QTest::newRow("release refused with a reason")
        << "10"
        << "0"
        << "116=0"
        << "Order 4711 is blocked.  " << QStringList{"OK"} << 0 << full << Texts{"Order 4711 is blocked."} << Texts{};
    // With an empty reason the box falls back to a general text, so the planner never gets an
    // empty message.
    QTest::newRow("release refused without a reason")
        << "10"
        << "0"
        << "116=0"
        << "" << QStringList{"OK"} << 0 << full
        << Texts{"Unknow error!\nPlease reconnect to Vesk server or contact the manufacturer."} << Texts{};
    // Status 5 together with emergency 1 takes the short road: the location check, then release
    // 112. Emergency 1 with status 10 runs the whole chain, as the last row shows.
    QTest::newRow("free emergency order: location and release only")
        << "5"
        << "1"
        << ""
        << "" << QStringList{} << 1 << Ids{14, 112} << Texts{} << Texts{};
    QTest::newRow("free emergency order without location address")
        << "5"
        << "1"
        << "14=1"
        << "" << QStringList{"OK"} << 0 << Ids{14} << Texts{erp} << Texts{"svplnm2302"};
    // Uses -1 where the other refusals use 0, so a negative answer has to count as a refusal too.
    QTest::newRow("emergency release refused")
        << "5"
        << "1"
        << "112=-1"
        << "Order 4711 is not a free emergency order." << QStringList{"OK"} << 0 << Ids{14, 112}
        << Texts{"Order 4711 is not a free emergency order."} << Texts{};
    // A call that fails is no refusal: nothing is asked, and nothing after it runs.
    QTest::newRow("object calendar call fails")
        << "10"
        << "0"
        << "12=fail"
        << "" << QStringList{"OK"} << 0 << Ids{14, 12} << Texts{kCallFailed} << Texts{};
    QTest::newRow("material call fails") << "10"
                                         << "0"
                                         << "34=fail"
                                         << "" << QStringList{"OK"} << 0 << Ids{14, 12, 30, 28, 34} << Texts{kCallFailed}
                                         << Texts{};
    // Without an answer from 110 the road is unknown, so none of the releases 114, 116 and 112 may
    // be called.
    QTest::newRow("release road call fails")
        << "10"
        << "0"
        << "110=fail"
        << "" << QStringList{"OK"} << 0 << Ids{14, 12, 30, 28, 34, 36, 32, 110} << Texts{kCallFailed} << Texts{};
    QTest::newRow("assigned activities call fails")
        << "10"
        << "0"
        << "10=fail"
        << "" << QStringList{"OK"} << 0 << Ids{14, 12, 30, 28, 34, 36, 32, 110, 10} << Texts{kCallFailed} << Texts{};
    // The failed call is still recorded, hence the full list of methods, but the box shows the
    // connection text and not a refusal.
    QTest::newRow("release call fails") << "10"
                                        << "0"
                                        << "116=fail"
                                        << "" << QStringList{"OK"} << 0 << full << Texts{kCallFailed} << Texts{};
    QTest::newRow("emergency release call fails")
        << "5"
        << "1"
        << "112=fail"
        << "" << QStringList{"OK"} << 0 << Ids{14, 112} << Texts{kCallFailed} << Texts{};
    QTest::newRow("planned emergency order: the whole chain") << "10"
                                                              << "1"
                                                              << ""
                                                              << "" << QStringList{} << 1 << full << Texts{} << Texts{};
}

void TestReleaseChains::orderChain()
{
    QFETCH(QString, status);
    QFETCH(QString, emergency);
    QFETCH(QString, answers);
    QFETCH(QString, refusal);
    QFETCH(QStringList, boxes);
    QFETCH(int, result);
    QFETCH(Ids, methods);
    QFETCH(Texts, texts);
    QFETCH(Texts, codes);

    // The session and the box script are set up before the list exists and outlive it, since
    // locals are destroyed in reverse order. Any call or box from the dialog's whole life
    // therefore meets the script.
    releasetest::ScriptedSession session;
    Script(session.erp, answers, refusal.toStdString());
    DialogScript script;
    Answer(script, boxes);

    CReleaseOrdersDlg list;
    list.m_context = ListContext();
    list.m_order.SetField(COrderRecord::kOrderNumber, "4711");
    list.m_order.SetField(COrderRecord::kStatus, status.toStdString());
    list.m_order.SetField(COrderRecord::kEmergency, emergency.toStdString());
    list.m_order.SetField(COrderRecord::kEngineerCode, "E1");
    list.m_order.SetField(COrderRecord::kPlannedStart, "1772443800");
    list.m_order.SetField(COrderRecord::kPlannedFinish, "1772447400");

    // Runs the complete chain, boxes included, before it returns, so everything below examines a
    // finished run. A failing comparison leaves the function at once and the later ones are not
    // reached.
    QCOMPARE(list.ReleaseOrder(), result);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(session.Methods(), methods);
    QCOMPARE(BoxTexts(script), texts);
    QCOMPARE(session.MessageCodes(), codes);
    // Rows that stop early or release through 114 or 112 have no call to 116, and front() on an
    // empty list would be undefined.
    if (!session.erp.callsTo(116).empty()) {
        // Comparing with a QByteArray compares the characters of the tag, not the pointers.
        // Argument 5 must be 0 for all other rows that reach 116, including the one where the
        // planner answers No.
        const int overwrite = QTest::currentDataTag() == QByteArray("activities assigned, overwrite Yes") ? 1 : 0;
        QCOMPARE(session.erp.callsTo(116).front().i4(5), overwrite);
    }
    // Checked for every row, so the progress must be closed after a refusal, a No or a failed call
    // just as after a release.
    QVERIFY(!CProgress::IsBusy());
}

void TestReleaseChains::activityChain_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("result");
    QTest::addColumn<Ids>("methods");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<Texts>("codes");

    // The first four checks are those of the order chain. Material and skills go through 24 and 26
    // here, and method 2, the planning run, takes the place of the release; there is no
    // utilization check and no choice of road.
    const Ids full = {14, 12, 30, 28, 24, 26, 2};
    const std::string erp = "erp text";
    const std::string ignore =
        "Required Interval NOT available with Configuration/Object calendar!!! Do you want Ignore and continue ?";
    const std::string inventory = "Inventory not available Do you want to release the Activity ?";

    QTest::newRow("all checks pass") << ""
                                     << "" << QStringList{} << 1 << full << Texts{} << Texts{};
    QTest::newRow("location address fails")
        << "14=1"
        << "" << QStringList{"OK"} << 0 << Ids{14} << Texts{erp} << Texts{"svplnm2302"};
    // One failing check gives two boxes here: first the ERP message with OK, then the question.
    // The order chain asks its question directly, without a message.
    QTest::newRow("object calendar, No") << "12=0"
                                         << "" << QStringList{"OK", "N"} << 0 << Ids{14, 12} << Texts{erp, ignore}
                                         << Texts{"svplnm2762"};
    QTest::newRow("object calendar, Yes goes on")
        << "12=0"
        << "" << QStringList{"OK", "Y"} << 1 << full << Texts{erp, ignore} << Texts{"svplnm2762"};
    // The same answer that makes the order chain ask the planner ends this chain with a message.
    QTest::newRow("calendar capacity stops without a question")
        << "30=0"
        << "" << QStringList{"OK"} << 0 << Ids{14, 12, 30} << Texts{erp} << Texts{"svplnm2294"};
    QTest::newRow("order blocked") << "28=0"
                                   << "" << QStringList{"OK"} << 0 << Ids{14, 12, 30, 28} << Texts{erp}
                                   << Texts{"svplnm2138"};
    QTest::newRow("material, No") << "24=0"
                                  << "" << QStringList{"N"} << 0 << Ids{14, 12, 30, 28, 24} << Texts{inventory}
                                  << Texts{};
    QTest::newRow("material, Yes goes on") << "24=0"
                                           << "" << QStringList{"Y"} << 1 << full << Texts{inventory} << Texts{};
    QTest::newRow("engineer lacks the skills")
        << "26=0"
        << "" << QStringList{"OK"} << 0 << Ids{14, 12, 30, 28, 24, 26} << Texts{erp} << Texts{"svplnm2701"};
    QTest::newRow("object calendar call fails")
        << "12=fail"
        << "" << QStringList{"OK"} << 0 << Ids{14, 12} << Texts{kCallFailed} << Texts{};
    QTest::newRow("planning run call fails")
        << "2=fail"
        << "" << QStringList{"OK"} << 0 << full << Texts{kCallFailed} << Texts{};
    // The reason comes back in argument 6, as it does for 116. Method 2 is the last call, so a
    // refused run still lists the full chain.
    QTest::newRow("planning run refused") << "2=0"
                                          << "Order 4711 is not released." << QStringList{"OK"} << 0 << full
                                          << Texts{"Order 4711 is not released."} << Texts{};
}

void TestReleaseChains::activityChain()
{
    QFETCH(QString, answers);
    QFETCH(QString, refusal);
    QFETCH(QStringList, boxes);
    QFETCH(int, result);
    QFETCH(Ids, methods);
    QFETCH(Texts, texts);
    QFETCH(Texts, codes);

    releasetest::ScriptedSession session;
    Script(session.erp, answers, refusal.toStdString());
    DialogScript script;
    Answer(script, boxes);

    CReleaseActivitiesDlg list;
    list.m_context = ListContext();
    list.m_activity.SetField(CActivityRecord::kOrderNumber, "4711");
    list.m_activity.SetField(CActivityRecord::kActivityLine, "20");
    list.m_activity.SetField(CActivityRecord::kPlannedStart, "1772443800");
    list.m_activity.SetField(CActivityRecord::kPlannedFinish, "1772447400");
    list.m_employee = CEmployeeRecord("E2");
    list.m_order.SetField(COrderRecord::kOrderNumber, "4711");
    list.m_order.SetField(COrderRecord::kEngineerCode, "E2");
    list.m_order.SetField(COrderRecord::kPlannedStart, "1772443800");
    list.m_order.SetField(COrderRecord::kPlannedFinish, "1772447400");

    QCOMPARE(list.ReleaseActivity(), result);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(session.Methods(), methods);
    QCOMPARE(BoxTexts(script), texts);
    QCOMPARE(session.MessageCodes(), codes);
    // The skills check and the planning run name the engineer of the release.
    for (com::DISPID id : {26, 2}) {
        for (const auto& call : session.erp.callsTo(id)) {
            QCOMPARE(call.bstr(3), std::string("E2"));
        }
    }
}

void TestReleaseChains::progressShowsEachStepAndOffersNoCancel_data()
{
    QTest::addColumn<bool>("activity");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("steps");  // the message shown at each ERP call
    // The test sets the emergency flag to 1 for both order rows, so the status alone separates the
    // two: 5 gives these two steps, 10 the ten steps of the next row.
    QTest::newRow("free emergency order")
        << false << "5" << QStringList{"Checking Location Address ...", "Releasing emergency order.."};
    QTest::newRow("order") << false << "10"
                           << QStringList{"Checking Location Address ...",
                                          "Checking Configuration/Object Calendar ...",
                                          "Checking calender...",
                                          "Check Order blocking...",
                                          "Check material...",
                                          "Check Service Engineer skills...",
                                          "Check utilization factor...",
                                          "Releasing order...",
                                          "Releasing order...",
                                          "Releasing order..."};
    QTest::newRow("activity") << true << ""
                              << QStringList{"Checking Location Address ...",
                                             "Checking Configuration/Object Calendar ...",
                                             "Checking calender...",
                                             "Check Order blocking...",
                                             "Check material...",
                                             "Check Service Engineer skills...",
                                             "Running Detailed SRP for the activity..."};
}

void TestReleaseChains::progressShowsEachStepAndOffersNoCancel()
{
    QFETCH(bool, activity);
    QFETCH(QString, status);
    QFETCH(QStringList, steps);

    releasetest::ScriptedSession session;
    Script(session.erp, "", "");
    QStringList shown;
    bool cancelOffered = false;
    // The probe looks at the screen while an ERP call is in progress, the moment at which a step's
    // message should be visible. After the release returns the progress is gone and could no
    // longer be examined.
    session.erp.setProbe([&] {
        shown << QString::fromStdString(releasetest::ProgressMessage());
        if (CProgress::IsBusy()) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                for (QWidget* child : window->findChildren<QWidget*>()) {
                    // Finds the progress window by its template id and the button by its control
                    // id. The flag is never reset, so one enabled Cancel during any call is enough
                    // to fail the test.
                    if (window->isVisible() && window->property("afxTemplateId").toUInt() == IDD_PROGRESS &&
                        child->property("ctrlId").toInt() == IDCANCEL && child->isEnabled()) {
                        cancelOffered = true;
                    }
                }
            }
        }
        return 0;
    });
    // No answers are queued, because with every check passing no box is expected.
    DialogScript script;
    int result = 0;
    if (activity) {
        CReleaseActivitiesDlg list;
        list.m_context = ListContext();
        list.m_activity.SetField(CActivityRecord::kOrderNumber, "4711");
        list.m_order.SetField(COrderRecord::kOrderNumber, "4711");
        result = list.ReleaseActivity();
    } else {
        CReleaseOrdersDlg list;
        list.m_context = ListContext();
        list.m_order.SetField(COrderRecord::kOrderNumber, "4711");
        list.m_order.SetField(COrderRecord::kStatus, status.toStdString());
        list.m_order.SetField(COrderRecord::kEmergency, "1");
        result = list.ReleaseOrder();
    }
    // The probe holds references to shown and cancelOffered, which are destroyed before the
    // session because they are declared after it. It is removed here so that no later call can
    // reach them.
    session.erp.setProbe(nullptr);
    QCOMPARE(result, 1);
    QVERIFY2(script.Done(), script.Report().c_str());
    // One message per call of any object: keep those of the chain's
    // framework methods.
    QStringList perMethod;
    // Counts every recorded call, also the ones skipped below, because shown has one entry for
    // each. If a set-company call is number 0 and the location check number 1, the check must take
    // shown[1]; moving the increment inside the condition would shift all messages.
    int k = 0;
    for (const auto& call : session.erp.calls()) {
        if (call.object == fixtures::ErpObject::Framework && call.dispid != releasetest::kSetCompany &&
            call.dispid != releasetest::kGetMessage) {
            // value() gives an empty string for an index past the end, so a missing message
            // becomes a failed comparison and not an out-of-range access.
            perMethod << shown.value(k);
        }
        ++k;
    }
    QCOMPARE(perMethod, steps);
    QVERIFY(!cancelOffered);
    QVERIFY(!CProgress::IsBusy());
}

void TestReleaseChains::failedLoadsAndReadsKeepWhatTheListHas()
{
    // The two order numbers come back in one text, separated by the character 0x01. The literal is
    // split after \x01 because a hex escape takes in all hex digits that follow, and 4712 would
    // become part of it.
    releasetest::ScriptedSession session;
    // Two orders; the ERP's detail for the second has no planned times.
    session.erp.on(108)
        .answer(2)
        .text(8, "4711\x01"
                 "4712")
        .number(4, 0);
    // One scripted reply for the detail of each of the two orders.
    session.erp.on(72);
    session.erp.on(72);
    CReleaseOrdersDlg list;
    // The window is created before the first load, because Refresh fills its list control and sets
    // its caption.
    QVERIFY(list.Create(IDD_RELEASE_ORDERS, nullptr));
    QVERIFY(list.Refresh(nullptr, ListContext()));
    QCOMPARE(list.m_listCtrl.GetItemCount(), 2);
    QCOMPARE(list.GetWindowText(), std::string("Release Orders: 2"));
    // A time of 0 shows as an empty cell.
    QCOMPARE(list.m_listCtrl.GetItemText(1, 1), std::string());

    // A load that fails keeps the lines, the caption and the context.
    session.erp.on(108).fail();
    // A different company makes it visible whether the context is taken over: it may replace the
    // old one only when the load succeeds.
    CSessionContext other = ListContext();
    other.m_loginInfo.SetCompany(200);
    QVERIFY(!list.Refresh(nullptr, other));
    QCOMPARE(list.m_listCtrl.GetItemCount(), 2);
    QCOMPARE(list.GetWindowText(), std::string("Release Orders: 2"));
    QCOMPARE(list.m_context.m_loginInfo.GetCompany(), 100);

    // An order the ERP cannot give is not released: an error box, no dialog.
    session.erp.always(72).fail();
    DialogScript script;
    script.Box(IDOK, LoadString(IDS_CONNECT_FAILED));
    // Double-clicking a line reads the order's detail through 72 first, and that read now fails.
    releasetest::DoubleClick(list, 0);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(list.m_listCtrl.GetItemCount(), 2);
    // Method 14 is the first check of the chain, so no call to it proves that the release was
    // never started.
    QVERIFY(session.erp.callsTo(14).empty());
    list.DestroyWindow();
}

// Supplies main(), which sets up the Qt application the dialogs need and runs the slots of the
// class.
QTEST_MAIN(TestReleaseChains)
#include "tst_releasechains.moc"
