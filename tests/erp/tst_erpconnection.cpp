// The ERP connection: log-in and log-off, the company call, message texts
// and the two board numbers, against the scripted ERP.
#include "erptest.h"

#include "erp/erpconnection.h"
#include "erp/erpui.h"
#include "tests/fixtures/scriptederp.h"

#include <QtTest>

using fixtures::ErpObject;
using fixtures::ScriptedErp;

// Calls are checked by their dispatch numbers. On the session, 1 logs in, 2 opens and 3 logs off.
// On the framework, which is meant where no object is named, 1 attaches the session, 120 sets the
// company, 58 fetches a message and 56 the board numbers.
class TestErpConnection : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void connectLogsInOpensAndAttaches();
    void connectFailures_data();
    void connectFailures();
    void passwordIsClearedOnceSent();
    void disconnectLogsOffReleasesAndUninitialises();
    void disconnectLetsNoFailureEscape();
    void setCompanyPassesTheAnswerThrough_data();
    void setCompanyPassesTheAnswerThrough();
    void getMessage_data();
    void getMessage();
    void boardNumbers_data();
    void boardNumbers();
};

void TestErpConnection::init()
{
    // A COM initialisation left over from before would hide a missing one in the test and spoil
    // its final check.
    QVERIFY(!com::IsInitialized());
}

void TestErpConnection::cleanup()
{
    // Whatever a test left behind: no objects, no initialisation.
    g_erpSession = nullptr;
    g_erpFramework = nullptr;
    // COM counts its initialisations and each needs its own CoUninitialize, hence the loop. The
    // objects are released first, since they must not outlive COM.
    while (com::IsInitialized())
        com::CoUninitialize();
    QCOMPARE(dorvane::WaitCursorDepth(), 0);
}

void TestErpConnection::connectLogsInOpensAndAttaches()
{
    ScriptedErp erp;
    erptest::MessageBoxRecorder boxes;

    QCOMPARE(ErpConnect(erptest::Context()), 1);

    QCOMPARE(erp.dispids(ErpObject::Session), (std::vector<com::DISPID>{1, 2}));
    QCOMPARE(erp.dispids(ErpObject::Framework), (std::vector<com::DISPID>{1}));
    QCOMPARE(erp.callsTo(1, ErpObject::Session).at(0).argList(),
             std::string("BSTR(\"erp-host\"), I4(512), BSTR(\"planner\"), BSTR(\"s3cret\"), BSTR(\"prod\"), "
                         "BSTR(\"vrun\"), BSTR(\"-set VAPI_SERVER=1 -nodebug ovxgatewayd\"), I4(2), BSTR(\"\")"));
    // The framework is handed the session object itself, so the session has to be logged in and
    // open by then.
    QCOMPARE(erp.callsTo(1).at(0).argList(), std::string("Session#1"));
    QVERIFY(g_erpSession && g_erpFramework);
    QVERIFY(com::IsInitialized());
    QVERIFY(boxes.boxes.empty());

    // A second connection replaces both objects.
    QCOMPARE(ErpConnect(erptest::Context()), 1);
    // Two sessions were created and one is alive, so the first was released and not leaked.
    QCOMPARE(erp.alive(ErpObject::Session), 1);
    QCOMPARE(erp.alive(ErpObject::Framework), 1);
    QCOMPARE(erp.created(ErpObject::Session), 2);
}

// Each row breaks one step, and the call lists show how far the connection got. A call that fails
// returns an error code, while a refused one succeeds and answers false; both must end the same
// way.
void TestErpConnection::connectFailures_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<std::vector<com::DISPID>>("sessionCalls");
    QTest::addColumn<std::vector<com::DISPID>>("frameworkCalls");

    using Ids = std::vector<com::DISPID>;
    QTest::newRow("session not created") << 0 << Ids{} << Ids{};
    QTest::newRow("login fails") << 1 << Ids{1} << Ids{};
    QTest::newRow("login refused") << 2 << Ids{1} << Ids{};
    // Once the login was accepted, a failure logs the session off again (3).
    QTest::newRow("open refused") << 3 << Ids{1, 2, 3} << Ids{};
    QTest::newRow("framework not created") << 4 << Ids{1, 2, 3} << Ids{};
    QTest::newRow("attach refused") << 5 << Ids{1, 2, 3} << Ids{1};
    QTest::newRow("attach fails") << 6 << Ids{1, 2, 3} << Ids{1};
}

void TestErpConnection::connectFailures()
{
    QFETCH(int, failure);
    QFETCH(std::vector<com::DISPID>, sessionCalls);
    QFETCH(std::vector<com::DISPID>, frameworkCalls);

    ScriptedErp erp;
    erptest::MessageBoxRecorder boxes;
    // The number given to failCreation says which creation of that object fails, here the first.
    switch (failure) {
    case 0: erp.failCreation(ErpObject::Session, 1); break;
    case 1: erp.on(ErpObject::Session, 1).fail(com::E_ACCESSDENIED); break;
    case 2: erp.on(ErpObject::Session, 1).answer(false); break;
    case 3: erp.on(ErpObject::Session, 2).answer(false); break;
    case 4: erp.failCreation(ErpObject::Framework, 1, com::REGDB_E_CLASSNOTREG); break;
    case 5: erp.on(ErpObject::Framework, 1).answer(false); break;
    case 6: erp.on(ErpObject::Framework, 1).fail(); break;
    }

    QCOMPARE(ErpConnect(erptest::Context()), 0);

    QCOMPARE(erp.dispids(ErpObject::Session), sessionCalls);
    QCOMPARE(erp.dispids(ErpObject::Framework), frameworkCalls);
    // One box for each failure, whichever step broke, with the same text.
    QCOMPARE(boxes.boxes.size(), std::size_t(1));
    QCOMPARE(boxes.boxes[0].first, std::string("Not connected to framework"));
    QCOMPARE(boxes.boxes[0].second, std::string("Login"));
    // Nothing stays behind.
    QVERIFY(!g_erpSession && !g_erpFramework);
    QVERIFY(!com::IsInitialized());
    QCOMPARE(erp.alive(ErpObject::Session), 0);
}

void TestErpConnection::passwordIsClearedOnceSent()
{
    for (const bool refused : {false, true}) {
        ScriptedErp erp;
        erptest::MessageBoxRecorder boxes;
        // The refused round fails at the open, after the login has been sent, so the password must
        // be gone on that path too.
        if (refused)
            erp.on(ErpObject::Session, 2).fail();
        // A named context and not a temporary, because the password is cleared in the caller's own
        // login data and is looked at afterwards.
        CSessionContext context = erptest::Context();

        QCOMPARE(dorvane::ConnectWithLogin(context.m_loginInfo), refused ? 0 : 1);

        // Arguments count from 1: host, 512, user, password. The script recorded the password as
        // it was sent, before it was cleared.
        QCOMPARE(erp.callsTo(1, ErpObject::Session).at(0).bstr(4), std::string("s3cret"));
        QCOMPARE(context.m_loginInfo.GetPassword(), std::string());
        QCOMPARE(context.m_loginInfo.GetUserName(), std::string("planner"));
        ErpDisconnect();
    }
}

void TestErpConnection::disconnectLogsOffReleasesAndUninitialises()
{
    ScriptedErp erp;
    QCOMPARE(ErpConnect(erptest::Context()), 1);
    // The probe runs at the moment of each call and its result is kept with the call, which shows
    // the order of log-off and uninitialising. Clearing the calls next removes those of the
    // connection.
    erp.setProbe([] { return com::IsInitialized() ? 1 : 0; });
    erp.clearCalls();

    ErpDisconnect();

    QCOMPARE(erp.dispids(ErpObject::Session), (std::vector<com::DISPID>{3}));
    QCOMPARE(erp.callsTo(3, ErpObject::Session).at(0).probe, 1);  // logged off before uninitialising
    QVERIFY(erp.dispids(ErpObject::Framework).empty());
    QVERIFY(!g_erpSession && !g_erpFramework);
    QCOMPARE(erp.alive(ErpObject::Session), 0);
    QCOMPARE(erp.alive(ErpObject::Framework), 0);
    QVERIFY(!com::IsInitialized());
}

void TestErpConnection::disconnectLetsNoFailureEscape()
{
    {
        ScriptedErp erp;
        QCOMPARE(ErpConnect(erptest::Context()), 1);
        // Even when the log-off fails, the session must be released and COM uninitialised.
        erp.on(ErpObject::Session, 3).fail(com::E_FAIL);
        ErpDisconnect();
        QCOMPARE(erp.alive(ErpObject::Session), 0);
        QVERIFY(!com::IsInitialized());
    }
    // Never connected: nothing to log off.
    ErpDisconnect();
    QVERIFY(!com::IsInitialized());
}

void TestErpConnection::setCompanyPassesTheAnswerThrough_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("expected");

    // Negative answers reach the caller unchanged, while a failed call gives 0 and so looks the
    // same as an answer of 0.
    for (int answer : {1, 0, -1, -2, -3, -4})
        QTest::addRow("answer %d", answer) << answer << false << answer;
    QTest::newRow("failed call") << 1 << true << 0;
}

void TestErpConnection::setCompanyPassesTheAnswerThrough()
{
    QFETCH(int, answer);
    QFETCH(bool, fails);
    QFETCH(int, expected);

    erptest::ConnectedErp erp;
    // The wait cursor's depth is taken during the call: 1 inside it and 0 once ErpSetCompany has
    // returned.
    erp.setProbe(dorvane::WaitCursorDepth);
    if (fails)
        erp.on(120).fail(com::E_FAIL);
    else
        erp.on(120).answer(answer);

    QCOMPARE(ErpSetCompany(erptest::Context(), 42), expected);

    QCOMPARE(erp.dispids(), (std::vector<com::DISPID>{120}));
    QCOMPARE(erp.calls().at(0).argList(), std::string("I4(42)"));
    QCOMPARE(erp.calls().at(0).probe, 1);
    QCOMPARE(dorvane::WaitCursorDepth(), 0);
}

void TestErpConnection::getMessage_data()
{
    QTest::addColumn<int>("failure");  // 0 none, 1 the method fails, 2 reading the caption fails
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("expected");
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("caption");

    QTest::newRow("answer 1") << 0 << 1 << 1 << std::string("Company unknown") << std::string("Vesk");
    // Any answer other than 0 counts as a message found, so -5 also returns 1.
    QTest::newRow("answer -5") << 0 << -5 << 1 << std::string("Company unknown") << std::string("Vesk");
    QTest::newRow("answer 0") << 0 << 0 << 0 << std::string("old text") << std::string("old caption");
    QTest::newRow("method fails") << 1 << 1 << 0 << std::string("old text") << std::string("old caption");
    // The text could be read here, but both strings keep their old values: they are replaced
    // together or not at all.
    QTest::newRow("caption unreadable") << 2 << 1 << 0 << std::string("old text") << std::string("old caption");
}

void TestErpConnection::getMessage()
{
    QFETCH(int, failure);
    QFETCH(int, answer);
    QFETCH(int, expected);
    QFETCH(std::string, text);
    QFETCH(std::string, caption);

    erptest::ConnectedErp erp;
    if (failure == 1)
        erp.on(58).fail(com::E_FAIL);
    else
        erp.on(58).answer(answer).text(3, "Company unknown").text(4, "Vesk");
    // Each `on` for the same number queues one more answer. The first read, of the text, gets the
    // first and works; the second, of the caption, fails.
    if (failure == 2) {
        erp.on(ErpObject::TextHolder, 3);  // the text reads as usual
        erp.on(ErpObject::TextHolder, 3).fail(com::E_OUTOFMEMORY);
    }

    std::string gotText = "old text";
    std::string gotCaption = "old caption";
    QCOMPARE(ErpGetMessage(erptest::Context(5), "svplnm2739", 1, &gotText, &gotCaption), expected);

    QCOMPARE(gotText, text);
    QCOMPARE(gotCaption, caption);
    // The company from the context is set before the message is asked for.
    QCOMPARE(erp.callsTo(120).at(0).argList(), std::string("I4(5)"));
    QCOMPARE(erp.callsTo(58).at(0).argList(), std::string("BSTR(\"svplnm2739\"), I4(1), TextHolder#1, TextHolder#2"));
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
}

void TestErpConnection::boardNumbers_data()
{
    QTest::addColumn<int>("failure");  // 0 none, 1 the method fails, 2 holder B not created, 3 B unreadable
    QTest::addColumn<std::vector<com::DISPID>>("calls");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");

    using Ids = std::vector<com::DISPID>;
    // The ERP's first number 1 arrives as 0, one lower, while the second, 60, is passed on as it
    // is.
    QTest::newRow("1 and 60") << 0 << Ids{56} << 0 << 60;
    QTest::newRow("method fails") << 1 << Ids{56} << -7 << -8;
    // Without the second holder the ERP is not called at all. In the failing rows both numbers
    // keep the caller's -7 and -8, even when only the second could not be read.
    QTest::newRow("holder not created") << 2 << Ids{} << -7 << -8;
    QTest::newRow("second unreadable") << 3 << Ids{56} << -7 << -8;
}

void TestErpConnection::boardNumbers()
{
    QFETCH(int, failure);
    QFETCH(std::vector<com::DISPID>, calls);
    QFETCH(int, first);
    QFETCH(int, second);

    erptest::ConnectedErp erp;
    erp.setProbe(dorvane::WaitCursorDepth);
    if (failure == 1)
        erp.on(56).fail(com::E_FAIL);
    else
        erp.on(56).number(1, 1).number(2, 60);
    if (failure == 2)
        erp.failCreation(ErpObject::NumberHolder, 2);
    if (failure == 3) {
        erp.on(ErpObject::NumberHolder, 3);
        erp.on(ErpObject::NumberHolder, 3).fail(com::E_FAIL);
    }

    std::int32_t a = -7;
    std::int32_t b = -8;
    ErpGetBoardNumbers(&a, &b);

    QCOMPARE(a, first);
    QCOMPARE(b, second);
    QCOMPARE(erp.dispids(), calls);  // no company call
    // The row without a holder makes no call, so there is no first call to look at.
    if (!calls.empty()) {
        QCOMPARE(erp.calls().at(0).argList(), std::string("NumberHolder#1, NumberHolder#2"));
        QCOMPARE(erp.calls().at(0).probe, 0);  // no wait cursor
    }
    QCOMPARE(erp.alive(ErpObject::NumberHolder), 0);
}

QTEST_GUILESS_MAIN(TestErpConnection)
#include "tst_erpconnection.moc"
