// The program's start-up road end to end, offscreen: against a demo ERP
// database for the way to the main window, against the scripted ERP for
// each exit with its boxes and exit code; the embedding start, the menus
// that follow the board window, the help commands and the shutdown.
#include "apptest.h"

#include "app/logindlg.h"
#include "app/progressdlg.h"
#include "app/settingdlgs.h"
#include "app/splashwnd.h"
#include "erp/erpconnection.h"
#include "model/loginsettings.h"
#include "platform/erpserver/admintool.h"
#include "platform/erpserver/classes.h"
#include "res/resource.h"
#include "tests/fixtures/demoerp.h"
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/guards.h"
#include "tests/fixtures/scriptederp.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

#include <sstream>

using fixtures::DialogScript;
using fixtures::ErpObject;
using fixtures::ScriptedErp;

namespace {

// Shared by both sides of the demo login: initTestCase gives it to the ERP user through the admin
// tool, and the login dialog types it. The two must stay equal or the demo starts are refused.
const char* kPassword = "a long demo passphrase";

// The titles come back in menu bar order with their ampersands kept, so a comparison checks order
// and mnemonics as well as the words.
QStringList MenuTitles(CMainFrame* frame)
{
    QStringList titles;
    for (QAction* a : frame->GetMainWindowWidget()->menuBar()->actions()) {
        titles << a->text();
    }
    return titles;
}

// Used directly as a dialog handler as well as called from other handlers. The text goes in before
// IDOK is pressed, because the press ends the dialog with whatever the field then holds.
void TypePasswordAndLogIn(CLoginDlg& d)
{
    fixtures::SetText(d, IDC_LOGIN_PASSWORD, kPassword);
    fixtures::Press(d, IDOK);
}

// The ERP accepts the company and lists one setting; the planner logs in
// and picks it.
void ScriptAcceptingErp(ScriptedErp& erp, DialogScript& script)
{
    erp.always(120).answer(1);
    // The literal is split on purpose. A hex escape takes every hex digit that follows, so
    // "\x02Board" would be read as the single character 0x2B followed by "oard", and the separator
    // between key and name would be lost.
    erp.always(104).text(1, "ABC\x02"
                            "Board north");
    // The handlers are queued in the order the dialogs come up: login first, then the choice of
    // setting. Index 0 is the single setting listed above.
    script.Dialog<CLoginDlg>(TypePasswordAndLogIn).Dialog<CSelectSettingDlg>([](CSelectSettingDlg& d) {
        d.GetControlAs<QComboBox>(IDC_SELECT_SETTING)->setCurrentIndex(0);
        fixtures::Press(d, IDOK);
    });
}

// Counts the paints of the "Connecting" window's text.
class ConnectingPaints : public QObject {
public:
    // Installed on the application object, the filter sees the events of every widget, so it can
    // watch a window that does not exist yet. It must be alive before the start begins.
    ConnectingPaints() { qApp->installEventFilter(this); }
    ~ConnectingPaints() override { qApp->removeEventFilter(this); }
    int count = 0;

    // Looks the window up by object name among the top-level widgets and wants it visible, so a
    // hidden window that still exists gives null just like one that was never made.
    static QWidget* Window()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("ConnectDialog") && w->isVisible()) {
                return w;
            }
        }
        return nullptr;
    }

protected:
    // Counts a paint only when the label, its window and its exact text all match; other labels in
    // that window are ignored. It returns false so that each event still reaches its widget and
    // the program behaves as it would without the filter.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* label = qobject_cast<QLabel*>(watched);
        if (event->type() == QEvent::Paint && label != nullptr &&
            label->window()->objectName() == QLatin1String("ConnectDialog") &&
            label->text() == QLatin1String("Connecting to the Vesk Server....")) {
            ++count;
        }
        return false;
    }
};

// Counts calls of member 3 on the session object, which is how the scripted ERP sees a log-off.
// Log-ins are member 1 on the same object.
int Logouts(const ScriptedErp& erp)
{
    return static_cast<int>(erp.callsTo(3, ErpObject::Session).size());
}

}  // namespace

// The demo database is built once and shared through the environment, while program state is reset
// before each test. Tests that need exact answers or call counts create a ScriptedErp of their
// own; the others run against the registered demo classes.
class TestAppStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void reachesTheMainWindowAgainstTheDemoErp();
    void settingsFileWithDoubledCarriageReturnsLogsIn();
    void wrongPasswordShowsBothConnectionBoxes();
    void connectingWindowIsPaintedBeforeTheLogin();
    void exitsOfTheRoad_data();
    void exitsOfTheRoad();
    void embeddingStartLogsOffAndEndsWithZero_data();
    void embeddingStartLogsOffAndEndsWithZero();
    void menusFollowTheBoardWindow();
    void helpCommandsOpenTheHelpPages();
    void commandsAndCloseAreRefusedDuringALongOperation();

private:
    // Holds the database file, so it must live as long as the test object: the directory and its
    // contents go when this member is destroyed.
    QTemporaryDir m_dbDir;
    std::string m_database;
};

void TestAppStartup::initTestCase()
{
    QVERIFY(m_dbDir.isValid());
    m_database = m_dbDir.filePath(QStringLiteral("erp.sqlite")).toStdString();
    std::istringstream none;
    // The admin tool reads the new user's password from its input stream, so the newline ends the
    // line it reads. The first call needs no input and gets the empty stream.
    std::istringstream password(std::string(kPassword) + "\n");
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(erpserver::RunAdminTool({"--database", m_database, "init", "--demo"}, none, out, err), 0);
    // The planner is allowed both companies, 100 and 200. This has to follow the init call, which
    // creates the database that the user is added to.
    QCOMPARE(erpserver::RunAdminTool(
                 {"--database", m_database, "user", "add", "planner", "--company", "100", "--company", "200"}, password,
                 out, err),
             0);
    // Set only after both admin calls succeeded, since a failed QCOMPARE returns early. The final
    // 1 replaces a value already present in the environment.
    setenv("DORVANE_ERP_DATABASE", m_database.c_str(), 1);
}

void TestAppStartup::cleanupTestCase()
{
    erpserver::UnregisterClasses();
    unsetenv("DORVANE_ERP_DATABASE");
}

// Qt calls this before every test function and again before every data row, so a row never starts
// with the state the previous one left behind.
void TestAppStartup::init()
{
    apptest::ResetProgramState();
    erpserver::RegisterClasses();
}

void TestAppStartup::reachesTheMainWindowAgainstTheDemoErp()
{
    apptest::WorkFolder folder;
    folder.WriteIni(apptest::kDemoIni);
    DialogScript script;
    apptest::ScriptFirstDemoStart(script, kPassword);

    apptest::AppRun run;
    QVERIFY(run.Start());
    QVERIFY2(script.Done(), script.Report().c_str());

    CMainFrame* main = run.Main();
    QVERIFY(main != nullptr);
    // These checks describe the finished start: a visible, connected frame with one maximized
    // board window, and the splash window still up. The splash has to be there for the key press
    // further down to mean anything.
    QVERIFY(main->IsWindowVisible());
    QVERIFY(main->IsConnected());
    QCOMPARE(main->GetChildren().size(), std::size_t(1));
    QVERIFY(main->GetChildren().front()->GetSubWindow()->isMaximized());
    QCOMPARE(main->m_wndStatusBar.GetCount(), 5);
    QVERIFY(CSplashWnd::Instance() != nullptr);

    // The chosen setting is current, the login kept no password, and the
    // status texts came from the ERP.
    const CSessionContext current;
    std::string code;
    // GetSettingCode hands the code back through its argument; the same string is filled again
    // from the saved settings below, so both comparisons test the same expected value.
    current.m_loginInfo.GetSettingCode(code);
    QCOMPARE(code, std::string("PLN"));
    QCOMPARE(current.m_loginInfo.GetCompany(), 100);
    QVERIFY(current.m_loginInfo.GetPassword().empty());
    QVERIFY(!StatusTableGetText(5).empty());
    QVERIFY(!PlannedStatusTableGetText(10).empty());
    // The new setting went into the settings file of the working folder.
    CLoginInfo saved;
    QCOMPARE(IniReadLoginSettings(kLoginSettingsFileName, &saved), 1);
    saved.GetSettingCode(code);
    QCOMPARE(code, std::string("PLN"));

    // A key press takes the splash window away and goes no further.
    QTest::keyClick(main->GetSafeHwnd(), Qt::Key_F5);
    QVERIFY(CSplashWnd::Instance() == nullptr);

    QCOMPARE(run.Shutdown(), 0);
    // Shutdown must have released the global session and closed COM as well as returned the exit
    // code, otherwise the next start in this process would begin with leftovers.
    QVERIFY(g_erpSession == nullptr);
    QVERIFY(!com::IsInitialized());
}

void TestAppStartup::settingsFileWithDoubledCarriageReturnsLogsIn()
{
    // An editor that doubled the line ends: the host is still "localhost".
    // A database of its own, for the first start's dialogs.
    fixtures::EnvironmentGuard database("DORVANE_ERP_DATABASE", m_database);
    QTemporaryDir dir;
    // MakeDemoErp reports problems as text, so an empty string means success and a failure prints
    // its reason in the comparison.
    QCOMPARE(fixtures::MakeDemoErp(dir.filePath("erp.sqlite").toStdString(), {100}), std::string());
    apptest::WorkFolder folder;
    // A line "x\n" becomes "x\r\r\n". A reader that drops just one carriage return would keep
    // "x\r" as the value, and a host name ending that way would not match "localhost".
    folder.WriteIni(QString(apptest::kDemoIni).replace("\n", "\r\r\n").toStdString());
    DialogScript script;
    apptest::ScriptFirstDemoStart(script, kPassword);
    apptest::AppRun run;
    QVERIFY(run.Start());
    QVERIFY2(script.Done(), script.Report().c_str());
    QVERIFY(run.Main() != nullptr && run.Main()->IsConnected());
    QCOMPARE(run.Shutdown(), 0);
}

// One refused login gives two boxes in turn: first the connection's own, captioned "Login", then
// the program's error box. The start then fails without leaving a main window.
void TestAppStartup::wrongPasswordShowsBothConnectionBoxes()
{
    apptest::WorkFolder folder;
    folder.WriteIni(apptest::kDemoIni);
    DialogScript script;
    script
        .Dialog<CLoginDlg>([](CLoginDlg& d) {
            fixtures::SetText(d, IDC_LOGIN_PASSWORD, "not the password");
            fixtures::Press(d, IDOK);
        })
        .Box(IDOK, "Not connected to framework")
        .Box(IDOK, LoadString(IDS_CONNECT_FAILED));

    apptest::AppRun run;
    QVERIFY(!run.Start());
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(script.Boxes()[0].caption, std::string("Login"));
    QCOMPARE(script.Boxes()[1].caption, std::string("Dorvane Error"));
    // The type also carries button bits, so the mask isolates the icon before it is compared.
    QCOMPARE(script.Boxes()[1].type & MB_ICONMASK, MB_ICONSTOP);
    QVERIFY(script.Boxes()[1].owner == nullptr);
    QCOMPARE(run.Shutdown(), 1);
    QVERIFY(run.app.m_pMainWnd == nullptr);
}

void TestAppStartup::connectingWindowIsPaintedBeforeTheLogin()
{
    apptest::WorkFolder folder;
    folder.WriteIni(apptest::kDemoIni);
    ScriptedErp erp;
    ConnectingPaints paints;
    // The scripted ERP records the probe's value with each call. That freezes the paint count as
    // it stood when the login was made, which a check after the start could no longer tell.
    erp.setProbe([&paints] { return paints.count; });
    erp.always(120).answer(1);
    erp.always(104).text(1, "ABC\x02"
                            "Board north");
    DialogScript script;
    // Starts as true so that the final check also fails if the selection handler never ran.
    bool shownAtSelection = true;
    script.Dialog<CLoginDlg>(TypePasswordAndLogIn).Dialog<CSelectSettingDlg>([&shownAtSelection](CSelectSettingDlg& d) {
        shownAtSelection = ConnectingPaints::Window() != nullptr;
        d.GetControlAs<QComboBox>(IDC_SELECT_SETTING)->setCurrentIndex(0);
        fixtures::Press(d, IDOK);
    });
    apptest::AppRun run;
    QVERIFY(run.Start());
    const auto logins = erp.callsTo(1, ErpObject::Session);
    QCOMPARE(logins.size(), std::size_t(1));
    // At least one paint had been counted when the login call arrived, so the planner saw the text
    // before the wait and not just an empty frame.
    QVERIFY(logins.front().probe > 0);
    QVERIFY(!shownAtSelection);
}

// Each way the session set-up can end before the main window: the boxes in
// order (the ERP messages by their code) and how often the session logged
// off. Every such exit has code 1.
void TestAppStartup::exitsOfTheRoad_data()
{
    QTest::addColumn<bool>("loginAccepted");
    QTest::addColumn<bool>("loginRefused");
    QTest::addColumn<int>("companyAnswer");
    QTest::addColumn<bool>("selectAccepted");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("erpMessage");
    QTest::addColumn<int>("logouts");

    // A marker in the box list, not a box text: exitsOfTheRoad replaces it with the loaded
    // IDS_CONNECT_FAILED string.
    const QString failed = QString::fromStdString("61458");
    // The log-off count follows from the login: 0 where no session was opened (cancelled or
    // refused), 1 in every row where the login succeeded and a later step ended the start.
    QTest::newRow("login cancelled") << false << false << 1 << true << QStringList{} << "" << 0;
    QTest::newRow("connection refused") << true << true << 1 << true
                                        << QStringList{"Not connected to framework", failed} << "" << 0;
    QTest::newRow("company check fails") << true << false << 0 << true << QStringList{failed} << "" << 1;
    // The answers -1 to -4 each have an ERP message of their own, numbered in step: -1 gives 2737,
    // -3 gives 2739. Answers 0 and 7 have none and end in the general connection box.
    QTest::newRow("company unknown") << true << false << -1 << true << QStringList{"refused"} << "svplnm2737" << 1;
    QTest::newRow("company not allowed") << true << false << -2 << true << QStringList{"refused"} << "svplnm2738" << 1;
    QTest::newRow("company without service parameters")
        << true << false << -3 << true << QStringList{"refused"} << "svplnm2739" << 1;
    QTest::newRow("company blocked") << true << false << -4 << true << QStringList{"refused"} << "svplnm2740" << 1;
    QTest::newRow("company answer out of range") << true << false << 7 << true << QStringList{failed} << "" << 1;
    QTest::newRow("select-setting cancelled") << true << false << 1 << false << QStringList{} << "" << 1;
}

void TestAppStartup::exitsOfTheRoad()
{
    QFETCH(bool, loginAccepted);
    QFETCH(bool, loginRefused);
    QFETCH(int, companyAnswer);
    QFETCH(bool, selectAccepted);
    QFETCH(QStringList, boxes);
    QFETCH(QString, erpMessage);
    QFETCH(int, logouts);

    apptest::WorkFolder folder;
    folder.WriteIni(apptest::kDemoIni);
    ScriptedErp erp;
    if (loginRefused) {
        // Must be set before the start. Without it the scripted session accepts the login, as the
        // other rows rely on.
        erp.always(ErpObject::Session, 1).answer(false);
    }
    erp.always(120).answer(companyAnswer);
    erp.always(104).text(1, "ABC\x02"
                            "Board north");
    // Texts 3 and 4 are what the ERP hands back for a message code: the box text and its caption.
    // The checks below find "refused" and "Vesk" in the box again.
    erp.always(58).answer(1).text(3, "refused").text(4, "Vesk");

    DialogScript script;
    script.Dialog<CLoginDlg>([loginAccepted](CLoginDlg& d) {
        if (loginAccepted) {
            TypePasswordAndLogIn(d);
        } else {
            fixtures::Press(d, IDCANCEL);
        }
    });
    for (const QString& box : boxes) {
        script.Box(IDOK, box == "61458" ? LoadString(IDS_CONNECT_FAILED) : box.toStdString());
    }
    // The selection dialog is scripted only for rows that get that far. With company answer 0, for
    // example, the start ends before it, and a queued handler would be left over.
    if (companyAnswer == 1 && !loginRefused && loginAccepted) {
        script.Dialog<CSelectSettingDlg>([](CSelectSettingDlg& d) { fixtures::Press(d, IDCANCEL); });
    }

    apptest::AppRun run;
    QVERIFY(!run.Start());
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(run.Shutdown(), 1);
    QCOMPARE(Logouts(erp), logouts);
    QVERIFY(run.app.m_pMainWnd == nullptr);
    // Rows with an ERP message ask for it exactly once and pass its code as argument 1. The box
    // shows an exclamation icon, unlike the stop icon of the general failure.
    if (!erpMessage.isEmpty()) {
        const auto messages = erp.callsTo(58);
        QCOMPARE(messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(messages[0].bstr(1)), erpMessage);
        QCOMPARE(messages[0].i4(2), 1);
        QCOMPARE(script.Boxes()[0].caption, std::string("Vesk"));
        QCOMPARE(script.Boxes()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    } else if (!boxes.isEmpty() && boxes.back() == "61458") {
        QCOMPARE(script.Boxes().back().caption, std::string("Dorvane Error"));
        QCOMPARE(script.Boxes().back().type & MB_ICONMASK, MB_ICONSTOP);
    }
    Q_UNUSED(selectAccepted);
}

void TestAppStartup::embeddingStartLogsOffAndEndsWithZero_data()
{
    QTest::addColumn<QString>("argument");
    QTest::newRow("embedding") << "/Embedding";
    QTest::newRow("automation") << "-automation";
}

// Both spellings of the switch must lead to the same start: the dialogs still run and the frame
// exists, but it stays hidden, with no board window and no splash.
void TestAppStartup::embeddingStartLogsOffAndEndsWithZero()
{
    QFETCH(QString, argument);
    apptest::WorkFolder folder;
    folder.WriteIni(apptest::kDemoIni);
    ScriptedErp erp;
    DialogScript script;
    ScriptAcceptingErp(erp, script);

    // The counter is static and may already have moved in this process, so the test compares it
    // with its value before the start instead of with zero.
    const int updatesBefore = COleTemplateServer::UpdateRegistryCount();
    apptest::AppRun run({argument.toStdString()});
    QVERIFY(run.Start());
    QVERIFY2(script.Done(), script.Report().c_str());
    QVERIFY(run.app.IsEmbedded());
    QVERIFY(CSplashWnd::Instance() == nullptr);
    QVERIFY(!run.Main()->IsWindowVisible());
    QVERIFY(run.Main()->GetChildren().empty());
    QCOMPARE(COleTemplateServer::UpdateRegistryCount(), updatesBefore);

    // Run is expected to return at once here. The log-off and the clearing of the main window must
    // have happened by then, since the next two checks follow without a Shutdown.
    QCOMPARE(run.app.Run(), 0);
    QCOMPARE(Logouts(erp), 1);
    QVERIFY(run.app.m_pMainWnd == nullptr);
    // Run has already ended the program, so the run is marked as shut down to keep it from being
    // ended a second time.
    run.shutDown = true;
}

void TestAppStartup::menusFollowTheBoardWindow()
{
    apptest::WorkFolder folder;
    folder.WriteIni(apptest::kDemoIni);
    ScriptedErp erp;
    DialogScript script;
    ScriptAcceptingErp(erp, script);
    apptest::AppRun run;
    QVERIFY(run.Start());
    CMainFrame* main = run.Main();
    const QStringList boardMenus{"&File", "&Edit", "&Timescale", "&Resources", "&View", "&Options", "&Window", "&Help"};
    const QStringList frameMenus{"&File", "&View", "&Help"};
    QCOMPARE(MenuTitles(main), boardMenus);

    // Closing the only board window leaves the frame without children, and its own shorter menu
    // bar comes back. The new board below must bring the full set back.
    QVERIFY(main->ExecuteCommand(ID_FILE_CLOSE));
    QVERIFY(main->GetChildren().empty());
    QCOMPARE(MenuTitles(main), frameMenus);

    QVERIFY(main->ExecuteCommand(ID_FILE_NEW));
    QCOMPARE(main->GetChildren().size(), std::size_t(1));
    QCOMPARE(MenuTitles(main), boardMenus);

    // The toolbar: tips, and greyed buttons where a command is disabled.
    const std::vector<QAction*> buttons = main->m_wndToolBar.GetButtons();
    QCOMPARE(buttons.size(), std::size_t(13));
    const QSize size = main->m_wndToolBar.GetToolBarWidget()->iconSize();
    for (QAction* button : buttons) {
        const UINT id = button->property("cmdId").toUInt();
        // The tip is the part of the command's prompt after the line break.
        const std::string prompt = LoadString(id);
        // With a prompt "Print\nPrint board" the break is at 5 and the tip starts at 6, giving
        // "Print board". A prompt without a break has no tip part and is not compared.
        if (const auto cut = prompt.find('\n'); cut != std::string::npos) {
            QCOMPARE(button->toolTip().toStdString(), prompt.substr(cut + 1));
        }
        // A disabled button is drawn greyed, not as an enabled one.
        const QImage normal = button->icon().pixmap(size, QIcon::Normal).toImage();
        const QImage greyed = button->icon().pixmap(size, QIcon::Disabled).toImage();
        // QImage compares pixels, so equal pictures mean that a disabled button would look just
        // like an enabled one. The prompt names the button in the failure text.
        QVERIFY2(normal != greyed, prompt.c_str());
    }

    // Closing the program logs off once, whatever else goes with it.
    QCOMPARE(run.Shutdown(), 0);
    QCOMPARE(Logouts(erp), 1);
}

void TestAppStartup::helpCommandsOpenTheHelpPages()
{
    apptest::WorkFolder folder;
    folder.WriteIni(apptest::kDemoIni);
    ScriptedErp erp;
    DialogScript script;
    ScriptAcceptingErp(erp, script);
    apptest::AppRun run;
    QVERIFY(run.Start());

    std::vector<afx::HelpRequest> opened;
    // The hook records each request and returns true, which counts as opened, so no browser or
    // help viewer starts. The previous hook is kept for the end of the test.
    const auto old = afx::SetHelpHook([&opened](const afx::HelpRequest& r) {
        opened.push_back(r);
        return true;
    });
    const std::string installed = dorvane::HelpFilePath();
    QVERIFY(QString::fromStdString(installed).endsWith("/help/index.html"));

    // F1, Shift+F1 and the toolbar's help button; Help Topics the same.
    QTest::keyClick(run.Main()->GetSafeHwnd(), Qt::Key_F1);  // takes the splash window away, nothing else
    // The splash window swallows the first key. Without that extra press, the count of three below
    // would come out one short.
    QVERIFY(opened.empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // as the main loop would
    fixtures::Activate(run.Main()->GetSafeHwnd());
    QTest::keyClick(run.Main()->GetSafeHwnd(), Qt::Key_F1);
    QTest::keyClick(run.Main()->GetSafeHwnd(), Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(run.Main()->ExecuteCommand(ID_HELP_FINDER));
    // One request for each of the three routes, and all must ask for the same page with context 0.
    QCOMPARE(opened.size(), std::size_t(3));
    for (const afx::HelpRequest& r : opened) {
        QCOMPARE(r.path, installed);
        QCOMPARE(r.command, HH_HELP_CONTEXT);
        QCOMPARE(r.data, DWORD_PTR(0));
    }

    // The help's place is a setting.
    const std::string elsewhere = std::string(400, 'x') + "/pages/index.html";
    // The path is 417 characters long, more than the classic MAX_PATH of 260, so a fixed-size path
    // buffer on the way would cut it and fail the comparison.
    dorvane::SetHelpFilePath(elsewhere);
    QVERIFY(run.Main()->ExecuteCommand(ID_CONTEXT_HELP));
    QCOMPARE(opened.back().path, elsewhere);
    // An empty path brings the installed place back, which the box text below depends on.
    dorvane::SetHelpFilePath({});

    // Pages that cannot be opened: a box says so and names their place.
    afx::SetHelpHook([](const afx::HelpRequest&) { return false; });
    script.Box(IDOK, "The help pages could not be opened. They are expected in:\n" + installed);
    QVERIFY(run.Main()->ExecuteCommand(ID_HELP));
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(script.Boxes().back().caption, std::string("Dorvane Error"));
    QVERIFY(script.Boxes().back().owner == run.Main()->GetSafeHwnd());
    // The hook is global and outlives this test, so the earlier one goes back in.
    afx::SetHelpHook(old);
}

void TestAppStartup::commandsAndCloseAreRefusedDuringALongOperation()
{
    apptest::WorkFolder folder;
    folder.WriteIni(apptest::kDemoIni);
    ScriptedErp erp;
    DialogScript script;
    ScriptAcceptingErp(erp, script);
    apptest::AppRun run;
    QVERIFY(run.Start());
    CMainFrame* main = run.Main();
    {
        // The inner block sets how long the operation lasts: the progress object's destruction at
        // its end is what enables the main window again.
        CProgress progress;
        progress.Start(3, 1, "Loading service employees data...");
        QVERIFY(!main->IsWindowEnabled());
        QVERIFY(!main->ExecuteCommand(ID_FILE_NEW));
        // Called directly, because a disabled window would get no close request from the user. The
        // frame must refuse by itself, keeping both the main window and its one board.
        main->OnClose();
        QVERIFY(run.app.m_pMainWnd == main);
        QCOMPARE(main->GetChildren().size(), std::size_t(1));
    }
    QVERIFY(main->IsWindowEnabled());
    QVERIFY(main->ExecuteCommand(ID_FILE_NEW));
    // The refused command left nothing behind: the board from the start plus the one just opened
    // make two.
    QCOMPARE(main->GetChildren().size(), std::size_t(2));
}

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAppStartup)
#include "tst_app_startup.moc"
