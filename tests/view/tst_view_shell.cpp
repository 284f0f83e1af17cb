// Board windows in the running shell: the commands of the board window's
// menu and toolbar reach the active window, each window keeps its own
// company and board, activation rewrites the company pane; tiled windows
// keep their labels and boxes apart.
#include "viewtest.h"

#include "app/logindlg.h"
#include "app/settingdlgs.h"
#include "dialogs/releaselists.h"
#include "dialogs/releasemanager.h"
#include "res/resource.h"
#include "tests/app/apptest.h"
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/layoutcheck.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <optional>

using fixtures::DialogScript;
using viewtest::ViewOf;

namespace {

int Rows(CDorvaneView* view)
{
    return view->GetBoardWidget()->model().rowCount();
}

QLabel* CompanyPane(CMainFrame* main)
{
    for (QLabel* label : main->m_wndStatusBar.GetStatusBarWidget()->findChildren<QLabel*>()) {
        if (label->text().startsWith("Company:"))
            return label;
    }
    return nullptr;
}

// The program on the demo ERP as on the planner's first day: logged in,
// the first setting made and picked, one board window open. The working
// folder and the script last as long as the program.
struct FirstStart {
    apptest::WorkFolder folder;
    DialogScript script;
    std::optional<apptest::AppRun> run;

    bool Start()
    {
        folder.WriteIni(apptest::kDemoIni);
        apptest::ScriptFirstDemoStart(script, fixtures::kDemoPassword);
        run.emplace();
        return run->Start() && script.Done();
    }
};

}  // namespace

class TestViewShell : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void boardWindowsKeepTheirOwnCompanyAndBoard();
    void tiledBoardWindowsKeepTheirTextsApart();

private:
    std::unique_ptr<viewtest::DemoErp> m_erp;
};

void TestViewShell::init()
{
    m_erp = std::make_unique<viewtest::DemoErp>(viewtest::DemoErp::ForTheShell);
    apptest::ResetProgramState();
    erpserver::RegisterClasses();
    dorvane::InstallPlanningView();
}

void TestViewShell::cleanup()
{
    m_erp.reset();
}

void TestViewShell::boardWindowsKeepTheirOwnCompanyAndBoard()
{
    FirstStart program;
    QVERIFY2(program.Start(), program.script.Report().c_str());
    DialogScript& script = program.script;
    apptest::AppRun& run = *program.run;
    CMainFrame* main = run.Main();
    QCOMPARE(main->GetChildren().size(), std::size_t(1));
    CMDIChildWnd* first = main->GetChildren().front();
    CDorvaneView* firstView = ViewOf(first);
    QVERIFY(firstView != nullptr);
    const int companyRows = Rows(firstView);
    QVERIFY(companyRows > 10);
    QCoreApplication::processEvents();
    QLabel* pane = CompanyPane(main);
    QVERIFY(pane != nullptr);
    QCOMPARE(pane->text(), QString("Company: 100"));
    QVERIFY(pane->width() >= pane->fontMetrics().horizontalAdvance(pane->text()));

    // A second window starts from the current context and changes company
    // alone.
    QVERIFY(main->ExecuteCommand(ID_FILE_NEW));
    QCOMPARE(main->GetChildren().size(), std::size_t(2));
    CMDIChildWnd* second = main->MDIGetActive();
    QVERIFY(second != first);
    CDorvaneView* secondView = ViewOf(second);
    QCOMPARE(Rows(secondView), companyRows);
    viewtest::ScriptChangeToCompanyWithoutSetting(script, viewtest::kOtherCompany);
    QVERIFY(main->ExecuteCommand(ID_OPTIONS_CHANGE_COMPANY));
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(secondView->m_context.m_loginInfo.GetCompany(), 200);
    QCOMPARE(Rows(secondView), 12);
    QCOMPARE(Rows(firstView), companyRows);
    QCOMPARE(pane->text(), QString("Company: 200"));

    // Activation rewrites the pane; the commands go to the active window.
    main->MDIActivate(first);
    QCOMPARE(pane->text(), QString("Company: 100"));
    QVERIFY(main->ExecuteCommand(ID_TIMESCALE_WEEK));
    QCOMPARE(firstView->m_context.m_viewSettings.TimeView(), int(CViewSettings::Weeks));
    QCOMPARE(secondView->m_context.m_viewSettings.TimeView(), int(CViewSettings::Days));
    main->UpdateCommandUI();
    QVERIFY(main->FindMenuAction(ID_TIMESCALE_WEEK)->isChecked());
    QVERIFY(!main->FindMenuAction(ID_TIMESCALE_DAY)->isChecked());
    QVERIFY(main->FindMenuAction(ID_RESOURCES_ORDERS_BY_EMPLOYEE)->isChecked());
    // Properties and the release lists are there.
    QVERIFY(main->FindMenuAction(ID_FILE_PROPERTIES)->isEnabled());
    QVERIFY(main->FindMenuAction(ID_RESOURCES_RELEASE_ORDERS)->isEnabled());
    QVERIFY(main->FindMenuAction(ID_RESOURCES_RELEASE_ACTIVITIES)->isEnabled());
    QVERIFY(main->FindMenuAction(ID_FILE_RELOAD)->isEnabled());

    // The toolbar, disabled while the load ran, follows the window again
    // once the progress window has gone, without waiting for input.
    firstView->m_board.AddEmployeeRow("Not from the ERP", "X1");
    QTimer::singleShot(0, [main] { main->UpdateCommandUI(); });
    QVERIFY(main->ExecuteCommand(ID_BUTTON_RELOAD));
    QCOMPARE(firstView->m_board.FindRow("X1"), -1);
    QCOMPARE(Rows(firstView), companyRows);
    QAction* reload = nullptr;
    for (QAction* button : main->m_wndToolBar.GetButtons())
        if (button->property(afx::kCmdIdProperty).toUInt() == ID_BUTTON_RELOAD)
            reload = button;
    QVERIFY(reload != nullptr);
    QTRY_VERIFY(reload->isEnabled());

    // The same after a re-plan, whose question took the input that would
    // have refreshed the toolbar while the window's commands were held.
    {
        afx::MessageBoxHook scripted = afx::SetMessageBoxHook([main](const afx::MessageBoxRequest&) {
            main->UpdateCommandUI();
            return IDNO;
        });
        QVERIFY(firstView->GetBoardWidget()->model().blockCount() > 0);
        int block = 0;
        short unused = 0;
        firstView->OnBlockMoving(&block, &unused, &unused);
        firstView->OnBlockMoved(&block);
        QVERIFY(!reload->isEnabled());
        afx::SetMessageBoxHook(std::move(scripted));
    }
    QTRY_VERIFY(reload->isEnabled());

    main->MDIActivate(second);
    QCOMPARE(pane->text(), QString("Company: 200"));
    QVERIFY(main->ExecuteCommand(ID_RESOURCES_ORDERS_BY_CONFIGURATION));
    QCOMPARE(secondView->GetBoardWidget()->model().columnHeading(1), std::string("Configuration"));
    QCOMPARE(firstView->GetBoardWidget()->model().columnHeading(1), std::string("Service\nEngineer"));

    // The release-orders list follows the board window that is activated,
    // and a window that closes leaves it on the one that is active then.
    QVERIFY(main->ExecuteCommand(ID_RESOURCES_RELEASE_ORDERS));
    CReleaseOrdersDlg* list = ReleaseOrdersWindow();
    QVERIFY(list != nullptr);
    QCOMPARE(list->GetBoard(), &secondView->m_board);
    QCOMPARE(list->m_context.m_loginInfo.GetCompany(), 200);
    main->MDIActivate(first);
    QCOMPARE(list->GetBoard(), &firstView->m_board);
    QCOMPARE(list->m_context.m_loginInfo.GetCompany(), 100);
    QVERIFY(main->ExecuteCommand(ID_FILE_CLOSE));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(list->GetBoard(), &secondView->m_board);

    // The list goes with the main window.
    QCOMPARE(run.Shutdown(), 0);
}

void TestViewShell::tiledBoardWindowsKeepTheirTextsApart()
{
    FirstStart program;
    QVERIFY2(program.Start(), program.script.Report().c_str());
    apptest::AppRun& run = *program.run;
    CMainFrame* main = run.Main();
    QWidget* window = main->GetMainWindowWidget();

    struct Case {
        std::size_t windows;
        int width;  // of the main window
    };
    // One window on a small screen, two side by side on it (each as narrow
    // as its form allows), three on a wide screen.
    for (const Case c : {Case{1, 800}, Case{2, 1024}, Case{3, 1920}}) {
        window->resize(c.width, 740);
        while (main->GetChildren().size() < c.windows)
            QVERIFY(main->ExecuteCommand(ID_FILE_NEW));
        fixtures::SettleLayouts(window);
        QVERIFY(main->ExecuteCommand(ID_WINDOW_TILE_VERT));
        fixtures::SettleLayouts(window);

        QStringList found;
        for (CMDIChildWnd* child : main->GetChildren()) {
            QWidget* form = ViewOf(child)->GetSafeHwnd();
            found << fixtures::OverlappingControls(form) << fixtures::CutTexts(form, false);
            QWidget* frame = child->GetSafeHwnd();
            if (form->width() < form->minimumSizeHint().width() ||
                !frame->rect().contains(QRect(form->mapTo(frame, QPoint()), form->size())))
                found << QString("a form %1 wide in a window %2 wide").arg(form->width()).arg(frame->width());
        }
        QVERIFY2(found.isEmpty(), qPrintable(QString("%1 windows, %2 wide:\n").arg(c.windows).arg(c.width) + found.join('\n')));
    }
    QCOMPARE(run.Shutdown(), 0);
}

QTEST_MAIN(TestViewShell)
#include "tst_view_shell.moc"
