// The application object with an MDI main frame: menus that switch with the
// board window, documents and their windows, command routing and updates,
// accelerators, toolbar and status bar, the recent-file list, pop-up menus.
#include "tests/fixtures/dialogscript.h"

#include "ui_testform.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolTip>
#include <QtTest>

namespace {

// This one id keys the title string, the menu, the accelerators and the toolbar in
// RegisterResources, so LoadFrame needs nothing else to set up the frame.
constexpr UINT IDR_MAINFRAME = 128;
// Keys both the document string and the board menu, and is the id handed to the document template
// in Shell.
constexpr UINT IDR_PLANTYPE = 129;
constexpr UINT IDD_FORM = 101;
constexpr UINT ID_FILE_RELOAD = 32771;
constexpr UINT ID_DOC_ONLY = 32800;
constexpr UINT ID_FRAME_ONLY = 32801;
constexpr UINT ID_APP_ONLY = 32802;
constexpr UINT ID_VIEW_AND_APP = 32803;
constexpr UINT ID_DISABLED_BY_UPDATE = 32804;
// It has a menu item, but no class here maps a command for it, which is the case that must come
// out disabled.
constexpr UINT ID_NO_HANDLER = 32805;
constexpr UINT ID_CHECKED = 32806;
constexpr UINT ID_INTERRUPT = 32811;
constexpr UINT ID_DETAILS = 32812;

// Handlers of the document, view, frame and application all append here, so the order of entries
// is the order of calls. Tests that open a window first clear it again, because opening alone logs
// "initial update" and "activate".
std::vector<std::string> g_log;
// Goes up in the constructor and down in the destructor of CTestDoc. It is not reset between
// tests, so a document left over from one test would upset the counts of the next.
int g_docsAlive = 0;
// Every Shell that is torn down adds to this, so a test that compares it must set it to 0 first.
int g_mainFramesDestroyed = 0;

class CTestDoc : public CDocument {
public:
    CTestDoc()
    {
        ++g_docsAlive;
        MapCommand(ID_DOC_ONLY, [] { g_log.push_back("doc"); });
    }
    ~CTestDoc() override { --g_docsAlive; }
};

class CTestChild : public CMDIChildWnd {
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        // The style has to be in place before the window is made. It is what gives the maximized
        // child and the bracketed "dorvane - [Plan1]" title that the first test expects.
        cs.style |= WS_MAXIMIZE;
        return CMDIChildWnd::PreCreateWindow(cs);
    }
};

class CTestView : public CFormView {
public:
    CTestView() : CFormView(IDD_FORM)
    {
        MapCommand(ID_FILE_RELOAD, [] { g_log.push_back("view reload"); });
        MapCommand(ID_VIEW_AND_APP, [] { g_log.push_back("view"); });
        // The handler is mapped so that the command is refused because of the update handler below
        // and not for want of a handler. Its text in the log would show that the refusal failed.
        MapCommand(ID_DISABLED_BY_UPDATE, [] { g_log.push_back("should not run"); });
        MapUpdateCommandUI(ID_DISABLED_BY_UPDATE, [](CCmdUI* ui) { ui->Enable(FALSE); });
        MapUpdateCommandUI(ID_CHECKED, [](CCmdUI* ui) { ui->SetCheck(1); });
        // The empty handler counts as a handler, and that keeps the item enabled. The update
        // handler above sets only the check mark.
        MapCommand(ID_CHECKED, [] {});
        MapCommand(ID_INTERRUPT, [] { g_log.push_back("interrupt"); });
        MapCommand(ID_DETAILS, [] { g_log.push_back("details"); });
    }
    void OnInitialUpdate() override
    {
        // Logged before the base call, so the entry marks when the call arrived, ahead of anything
        // the base class causes.
        g_log.push_back("initial update");
        CFormView::OnInitialUpdate();
    }
    void OnActivateView(BOOL bActivate, CView* pActivate, CView* pDeactive) override
    {
        g_log.push_back(bActivate ? "activate" : "deactivate");
        CFormView::OnActivateView(bActivate, pActivate, pDeactive);
    }
};

class CTestMainFrame : public CMDIFrameWnd {
public:
    CTestMainFrame()
    {
        MapCommand(ID_FRAME_ONLY, [] { g_log.push_back("frame"); });
    }
    ~CTestMainFrame() override { ++g_mainFramesDestroyed; }
    // Returning -1 makes the window creation fail, and LoadFrame with it, so Shell::main stays
    // null. The base call comes first because the bars are created as children of this frame.
    int OnCreate(LPCREATESTRUCT cs) override
    {
        if (CMDIFrameWnd::OnCreate(cs) == -1) {
            return -1;
        }
        if (!m_toolbar.Create(this) || !m_toolbar.LoadToolBar(IDR_MAINFRAME) || !m_status.Create(this)) {
            return -1;
        }
        // The position in this array is the pane index: the two separators are text panes 0 and 1,
        // then CAPS is 2, NUM is 3 and SCRL is 4. Adding or moving an entry shifts the indexes
        // that toolbarAndStatusBar checks.
        static const UINT indicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                          ID_INDICATOR_SCRL};
        m_status.SetIndicators(indicators, 5);
        // The flags are added to the current style, so what Create set is kept.
        m_toolbar.SetBarStyle(m_toolbar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
        // Both sides must allow docking before DockControlBar: the bar here and the frame on the
        // next line.
        m_toolbar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_toolbar);
        return 0;
    }
    CToolBar m_toolbar;
    CStatusBar m_status;
};

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("dorvane")
    {
        MapCommand(ID_APP_ONLY, [] { g_log.push_back("app"); });
        // The view maps the same id, so the logged text tells which of the two was reached first.
        MapCommand(ID_VIEW_AND_APP, [] { g_log.push_back("app"); });
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Returning TRUE means the message has been dealt with, so it goes no further. The flag is
        // dropped at once, which limits the loss to a single key press, and messages other than
        // WM_KEYDOWN leave it set.
        if (swallowNextKey && pMsg->message == WM_KEYDOWN) {
            swallowNextKey = false;
            return TRUE;
        }
        return CWinApp::PreTranslateMessage(pMsg);
    }
    bool swallowNextKey = false;
};

// Fills the registries that are looked up by id, so it must run before the first Shell loads its
// frame. initTestCase calls it once for the whole run.
void RegisterResources()
{
    using afx::MenuItem;
    // For commands, the part before the line break is the status bar text and the part after it
    // the tooltip: "Reload data\nReload" gives the button the tip "Reload". In the document string
    // the second field, "Plan", is the base of new titles such as Plan1 and Plan2.
    AfxAddStrings({{IDR_MAINFRAME, "dorvane"},
                   {IDR_PLANTYPE, "\nPlan\nPlan\n\n\nDorvane.Document\nPlan Document"},
                   {ID_FILE_NEW, "Create a new document\nNew"},
                   {ID_FILE_RELOAD, "Reload data\nReload"},
                   {ID_APP_ABOUT, "Display program information\nAbout"}});
    // The menu shown while no board window is open. The recent-file entry and the two bar toggles
    // exist only here, so tests that look them up need the board windows closed.
    afx::RegisterMenu(
        IDR_MAINFRAME,
        {MenuItem::Popup("&File",
                         {MenuItem::Item("&New\tCtrl+N", ID_FILE_NEW), MenuItem::Item("&Open...\tCtrl+O", ID_FILE_OPEN),
                          MenuItem::Separator(), MenuItem::Item("Recent File", ID_FILE_MRU_FILE1),
                          MenuItem::Separator(), MenuItem::Item("E&xit", ID_APP_EXIT)}),
         MenuItem::Popup(
             "&View", {MenuItem::Item("&Toolbar", ID_VIEW_TOOLBAR), MenuItem::Item("&Status Bar", ID_VIEW_STATUS_BAR)}),
         MenuItem::Popup("&Help", {MenuItem::Item("&About dorvane...", ID_APP_ABOUT)})});
    // The Edit popup has one item for each routing or update case. Window must stay the last
    // popup, because newWindowAndClose picks it with back().
    afx::RegisterMenu(
        IDR_PLANTYPE,
        {MenuItem::Popup("&File", {MenuItem::Item("&New\tCtrl+N", ID_FILE_NEW), MenuItem::Item("&Close", ID_FILE_CLOSE),
                                   MenuItem::Item("&Reload\tF5", ID_FILE_RELOAD)}),
         MenuItem::Popup("&Edit", {MenuItem::Item("Doc", ID_DOC_ONLY), MenuItem::Item("Frame", ID_FRAME_ONLY),
                                   MenuItem::Item("App", ID_APP_ONLY), MenuItem::Item("Both", ID_VIEW_AND_APP),
                                   MenuItem::Item("Off", ID_DISABLED_BY_UPDATE), MenuItem::Item("None", ID_NO_HANDLER),
                                   MenuItem::Item("Checked", ID_CHECKED)}),
         MenuItem::Popup("&Window", {MenuItem::Item("&New Window", ID_WINDOW_NEW),
                                     MenuItem::Item("&Cascade", ID_WINDOW_CASCADE)})});
    // The final true makes Interrupt start out greyed; popupMenu relies on that for its first
    // round.
    afx::RegisterMenu(200, {MenuItem::Popup("TimeblockMenu", {MenuItem::Item("&Interrupt", ID_INTERRUPT, true),
                                                              MenuItem::Item("&Details...", ID_DETAILS)})});
    // The keys are registered under the frame's id, but they only yield a command id. F5 therefore
    // still reaches the view through the normal command routing.
    afx::RegisterAccelerators(
        IDR_MAINFRAME, {{QKeySequence(Qt::Key_F5), ID_FILE_RELOAD}, {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW}});
    afx::ToolBarResource toolbar;
    // The separator makes no button, so these four entries become three: index 0 is New, 1 is
    // Reload and 2 is About.
    toolbar.buttons = {ID_FILE_NEW, ID_SEPARATOR, ID_FILE_RELOAD, ID_APP_ABOUT};
    afx::RegisterToolBar(IDR_MAINFRAME, toolbar);
    afx::RegisterUiTemplate<Ui::TestForm, QWidget>(IDD_FORM);
}

QStringList MenuTitles(CFrameWnd* frame)
{
    QStringList titles;
    for (QAction* a : frame->GetMainWindowWidget()->menuBar()->actions()) {
        titles << a->text();
    }
    return titles;
}

// One application with its main frame per test.
struct Shell {
    Shell()
    {
        app.InitApplication();
        // The template ties document, child frame and view together, and it has to be there before
        // ID_FILE_NEW can make a board window.
        app.AddDocTemplate(CMultiDocTemplate::Make<CTestDoc, CTestChild, CTestView>(IDR_PLANTYPE));
        auto* frame = new CTestMainFrame;
        // When loading fails, main and m_pMainWnd both stay null. The first test checks main for
        // that before it uses the shell.
        if (frame->LoadFrame(IDR_MAINFRAME)) {
            main = frame;
            app.m_pMainWnd = frame;
            frame->ShowWindow(SW_SHOWMAXIMIZED);
            fixtures::Activate(frame->GetSafeHwnd());
        }
    }
    // The application's main window is already null when a test has closed it through Exit, so it
    // is not destroyed a second time. Sending the deferred deletes here removes the widgets now
    // and not during the next test. All this runs while the app member is still alive.
    ~Shell()
    {
        if (app.m_pMainWnd != nullptr) {
            app.m_pMainWnd->DestroyWindow();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CMDIChildWnd* Active() const { return main->MDIGetActive(); }
    QString Title(CWnd* w) const { return w->GetSafeHwnd()->windowTitle(); }

    CTestApp app;
    CTestMainFrame* main = nullptr;
};

}  // namespace

class TestAfxFrame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // setPath has no effect on QSettings objects that already exist, so it comes before
        // anything that reads or writes settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        RegisterResources();
    }
    // Qt Test calls this before each test function and again before each data row. Clearing the
    // stored settings makes the recent-file list start empty.
    void init()
    {
        g_log.clear();
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Dorvane", "dorvane").clear();
    }

    void menusSwitchWithBoardWindow();
    void newWindowAndClose();
    void commandRouting_data();
    void commandRouting();
    void updateHandlersCheckAndDisable();
    void acceleratorRunsCommand();
    void toolbarAndStatusBar();
    void recentFiles();
    void openThroughFileDialog();
    void preTranslateSwallowsInput();
    void popupMenu();
    void exitClosesEverything();

private:
    // Lives as long as the test object, because the settings path points into it during all the
    // tests. The directory is removed when the object goes.
    QTemporaryDir m_settings;
};

void TestAfxFrame::menusSwitchWithBoardWindow()
{
    Shell shell;
    QVERIFY(shell.main != nullptr);
    QCOMPARE(MenuTitles(shell.main), (QStringList{"&File", "&View", "&Help"}));
    QCOMPARE(shell.Title(shell.main), QString("dorvane"));

    shell.main->ExecuteCommand(ID_FILE_NEW);
    CMDIChildWnd* child = shell.Active();
    QVERIFY(child != nullptr);
    QVERIFY(child->GetSubWindow()->isMaximized());
    QCOMPARE(shell.Title(child), QString("Plan1"));
    QCOMPARE(shell.Title(shell.main), QString("dorvane - [Plan1]"));
    QCOMPARE(MenuTitles(shell.main), (QStringList{"&File", "&Edit", "&Window"}));
    // The view loads before its window is shown and activated.
    QCOMPARE(g_log, (std::vector<std::string>{"initial update", "activate"}));

    // This was the document's only window, so the document goes with it, and the frame takes back
    // its own menu and title.
    shell.main->ExecuteCommand(ID_FILE_CLOSE);
    QVERIFY(shell.Active() == nullptr);
    QCOMPARE(MenuTitles(shell.main), (QStringList{"&File", "&View", "&Help"}));
    QCOMPARE(shell.Title(shell.main), QString("dorvane"));
    QCOMPARE(g_docsAlive, 0);
}

void TestAfxFrame::newWindowAndClose()
{
    Shell shell;
    shell.main->ExecuteCommand(ID_FILE_NEW);
    // A second window on the same document: both titles get a number after a colon, while the
    // count of documents stays at 1.
    shell.main->ExecuteCommand(ID_WINDOW_NEW);
    QCOMPARE(shell.main->GetChildren().size(), std::size_t(2));
    QCOMPARE(shell.Title(shell.main->GetChildren()[0]), QString("Plan1:1"));
    QCOMPARE(shell.Title(shell.Active()), QString("Plan1:2"));
    QCOMPARE(g_docsAlive, 1);

    // The Window menu lists both, the active one checked.
    QMenu* windowMenu = shell.main->GetMenuBarMenus().back();
    // The marks are refreshed first, then only the checked entries are collected. Comparing them
    // with a one-item list also shows that Plan1:1 is not checked.
    shell.main->UpdateCommandUI();
    QStringList entries;
    for (QAction* a : windowMenu->actions()) {
        if (a->isChecked()) {
            entries << a->text();
        }
    }
    QCOMPARE(entries, QStringList{"&2 Plan1:2"});

    // Closing one window keeps the document; the other drops its number.
    shell.Active()->OnClose();
    QCOMPARE(shell.main->GetChildren().size(), std::size_t(1));
    QCOMPARE(shell.Title(shell.Active()), QString("Plan1"));
    QCOMPARE(g_docsAlive, 1);

    // Plan1 is still open, and the new document gets the next number, 2. Closing it takes the
    // count from 2 back to 1 and makes the Plan1 window active again.
    shell.main->ExecuteCommand(ID_FILE_NEW);
    QCOMPARE(shell.Title(shell.Active()), QString("Plan2"));
    QCOMPARE(g_docsAlive, 2);
    shell.main->ExecuteCommand(ID_FILE_CLOSE);
    QCOMPARE(g_docsAlive, 1);
    QCOMPARE(shell.Title(shell.Active()), QString("Plan1"));
}

// Each row pairs a command id with the one log text its handler writes. Qt Test checks the type of
// each streamed value against its column, hence the uint casts.
void TestAfxFrame::commandRouting_data()
{
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("handler");
    QTest::newRow("view") << uint(ID_FILE_RELOAD) << "view reload";
    QTest::newRow("document") << uint(ID_DOC_ONLY) << "doc";
    QTest::newRow("frame") << uint(ID_FRAME_ONLY) << "frame";
    QTest::newRow("application") << uint(ID_APP_ONLY) << "app";
    QTest::newRow("view before application") << uint(ID_VIEW_AND_APP) << "view";
}

void TestAfxFrame::commandRouting()
{
    QFETCH(uint, id);
    QFETCH(QString, handler);
    Shell shell;
    shell.main->ExecuteCommand(ID_FILE_NEW);
    // Drops the entries made by opening the window, so the comparison below sees this command
    // alone. A log with exactly one entry shows that the right handler ran, that it ran once, and
    // that no later one in the route ran too.
    g_log.clear();
    QVERIFY(shell.main->ExecuteCommand(id));
    QCOMPARE(g_log, std::vector<std::string>{handler.toStdString()});
}

void TestAfxFrame::updateHandlersCheckAndDisable()
{
    Shell shell;
    // Without a board window the view's commands have no handler.
    QVERIFY(!shell.main->ExecuteCommand(ID_FILE_RELOAD));
    shell.main->ExecuteCommand(ID_FILE_NEW);
    g_log.clear();
    // A handler is mapped, but ExecuteCommand still reports false, so it takes the update
    // handler's verdict into account. The next line is the other refusal, where there is no
    // handler. The empty log covers both.
    QVERIFY(!shell.main->ExecuteCommand(ID_DISABLED_BY_UPDATE));
    QVERIFY(!shell.main->ExecuteCommand(ID_NO_HANDLER));
    QVERIFY(g_log.empty());

    shell.main->UpdateCommandUI();
    QVERIFY(!shell.main->FindMenuAction(ID_DISABLED_BY_UPDATE)->isEnabled());
    QVERIFY(!shell.main->FindMenuAction(ID_NO_HANDLER)->isEnabled());
    QVERIFY(shell.main->FindMenuAction(ID_DOC_ONLY)->isEnabled());
    // An update handler that only checks leaves the item on, also after an
    // earlier update had turned it off.
    QVERIFY(shell.main->FindMenuAction(ID_CHECKED)->isEnabled());
    // Stands in for an earlier update that had turned the item off. The next pass must turn it on
    // again, although the update handler says nothing about enabling.
    shell.main->FindMenuAction(ID_CHECKED)->setEnabled(false);
    shell.main->UpdateCommandUI();
    QVERIFY(shell.main->FindMenuAction(ID_CHECKED)->isEnabled());
}

void TestAfxFrame::acceleratorRunsCommand()
{
    Shell shell;
    shell.main->ExecuteCommand(ID_FILE_NEW);
    g_log.clear();
    fixtures::Activate(shell.main->GetSafeHwnd());
    // The key goes to the frame's own widget and not to the view, so the command arrives by way of
    // the accelerator table.
    QTest::keyClick(shell.main->GetSafeHwnd(), Qt::Key_F5);
    QCOMPARE(g_log, std::vector<std::string>{"view reload"});
    // One board window is open already, so a New that ran gives two.
    QTest::keyClick(shell.main->GetSafeHwnd(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(shell.main->GetChildren().size(), std::size_t(2));
}

void TestAfxFrame::toolbarAndStatusBar()
{
    Shell shell;
    const std::vector<QAction*> buttons = shell.main->m_toolbar.GetButtons();
    QCOMPARE(buttons.size(), std::size_t(3));
    QCOMPARE(buttons[1]->toolTip(), QString("Reload"));
    QCOMPARE(buttons[1]->statusTip(), QString("Reload data"));
    // Without CBRS_TOOLTIPS the button's tip never comes up; with it, it does.
    QWidget* button = shell.main->m_toolbar.GetToolBarWidget()->widgetForAction(buttons[1]);
    // Saved so that the same flags can be put back for the second half of the tooltip check.
    const DWORD style = shell.main->m_toolbar.GetBarStyle();
    shell.main->m_toolbar.SetBarStyle(style & ~(CBRS_TOOLTIPS | CBRS_FLYBY));
    QVERIFY(buttons[1]->statusTip().isEmpty());
    // The help event is sent straight to the button, so the test doesn't have to wait for a mouse
    // to hover. It carries the same point twice, in button and in screen coordinates.
    QHelpEvent hidden(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &hidden);
    QVERIFY(QToolTip::text().isEmpty());
    shell.main->m_toolbar.SetBarStyle(style);
    QHelpEvent shown(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &shown);
    QCOMPARE(QToolTip::text(), QString("Reload"));
    // The tooltip text is global to the application, so it is cleared before the test goes on.
    QToolTip::hideText();
    // No board window: the view's Reload button is off, New is on.
    shell.main->UpdateToolBarCommandUI();
    QVERIFY(!buttons[1]->isEnabled());
    QVERIFY(buttons[0]->isEnabled());

    CStatusBar& status = shell.main->m_status;
    QCOMPARE(status.GetCount(), 5);
    QCOMPARE(status.GetPaneText(0), std::string("Ready"));
    QCOMPARE(status.GetPaneText(2), std::string("CAP"));
    QVERIFY(status.SetPaneText(1, "Company: 100"));
    QCOMPARE(status.GetPaneText(1), std::string("Company: 100"));
    // With five panes the last index is 4, so 5 is the first one out of range and must be refused.
    QVERIFY(!status.SetPaneText(5, "x"));
    QCOMPARE(status.CommandToIndex(ID_INDICATOR_NUM), 3);

    QToolBar* bar = shell.main->m_toolbar.GetToolBarWidget();
    shell.main->UpdateCommandUI();
    QVERIFY(shell.main->FindMenuAction(ID_VIEW_TOOLBAR)->isChecked());
    shell.main->ExecuteCommand(ID_VIEW_TOOLBAR);
    // isHidden tells whether the bar itself was hidden, whatever the state of its parent windows.
    QVERIFY(bar->isHidden());
    // The check mark follows the bar's visibility only after an update pass, so one is run before
    // looking again.
    shell.main->UpdateCommandUI();
    QVERIFY(!shell.main->FindMenuAction(ID_VIEW_TOOLBAR)->isChecked());
}

void TestAfxFrame::recentFiles()
{
    QTemporaryDir dir;
    std::vector<std::string> files;
    // The files only need to exist, so they stay empty. Each is closed when f goes out of scope at
    // the end of its round.
    for (int i = 1; i <= 5; ++i) {
        const QString path = dir.filePath(QString("plan%1.dvp").arg(i));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        files.push_back(path.toStdString());
    }
    {
        // The inner block ends the first application before the second one starts, so the second
        // can get its list only from the stored settings.
        Shell shell;
        // The limit is 4 and five files are opened. The newest goes to the front, so plan1 has
        // dropped off the end after the fifth.
        shell.app.LoadStdProfileSettings(4);
        for (const std::string& f : files) {
            QVERIFY(shell.app.OpenDocumentFile(f) != nullptr);
        }
        QCOMPARE(g_docsAlive, 5);
        QCOMPARE(shell.app.GetRecentFileList(), (std::vector<std::string>{files[4], files[3], files[2], files[1]}));
        // Opening a file that is open already only activates its window.
        QVERIFY(shell.app.OpenDocumentFile(files[0]) != nullptr);
        QCOMPARE(g_docsAlive, 5);
        // plan1 was not in the list any more, so it comes in at the front and plan2 falls out: the
        // list is now plan1, plan5, plan4, plan3. That is why plan5, files[4], is first once plan1
        // is removed below.
        QCOMPARE(shell.app.GetRecentFileList().front(), files[0]);

        shell.main->ExecuteCommand(ID_FILE_CLOSE);  // on the board menu: the entries show on the first one
        shell.app.CloseAllDocuments(FALSE);
        shell.main->UpdateCommandUI();
        QAction* first = shell.main->FindMenuAction(ID_FILE_MRU_FILE1);
        QVERIFY(first != nullptr);
        QCOMPARE(first->text(), QString("&1 ") + QString::fromStdString(files[0]));
    }
    QCOMPARE(g_docsAlive, 0);
    // The list is in the user's settings: a later start finds it.
    Shell again;
    again.app.LoadStdProfileSettings(4);
    QCOMPARE(again.app.GetRecentFileList().size(), std::size_t(4));
    QCOMPARE(again.app.GetRecentFileList().front(), files[0]);
    // A file that went away: a box, and it leaves the list.
    QFile::remove(QString::fromStdString(files[0]));
    fixtures::DialogScript script;
    // Queued before the command, because the box is modal and has to be answered while
    // ExecuteCommand is still running.
    script.Box(IDOK, "The document could not be opened.");
    again.main->ExecuteCommand(ID_FILE_MRU_FILE1);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(again.app.GetRecentFileList().front(), files[4]);
    // The cast gives both arguments the same type, which QCOMPARE requires.
    QCOMPARE(again.main->MDIGetActive(), static_cast<CMDIChildWnd*>(nullptr));
}

void TestAfxFrame::openThroughFileDialog()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("open.dvp");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    Shell shell;
    fixtures::DialogScript script;
    // The two dialogs are scripted in the order they will appear: the first picks the file, the
    // second cancels. A failing QVERIFY in here returns from the lambda, not from the test
    // function.
    script.Dialog<CFileDialog>([&](CFileDialog& d) {
        QVERIFY(d.IsOpenDialog());
        d.SetPathName(path.toStdString());
        d.EndDialog(IDOK);
    });
    script.Dialog<CFileDialog>([&](CFileDialog& d) { d.EndDialog(IDCANCEL); });
    shell.main->ExecuteCommand(ID_FILE_OPEN);
    QVERIFY(shell.Active() != nullptr);
    // The title is the file's name without its directory, not a numbered Plan title.
    QCOMPARE(shell.Title(shell.Active()), QString("open.dvp"));
    shell.main->ExecuteCommand(ID_FILE_OPEN);  // cancelled: nothing more opens
    QCOMPARE(shell.main->GetChildren().size(), std::size_t(1));
    QVERIFY2(script.Done(), script.Report().c_str());
}

void TestAfxFrame::preTranslateSwallowsInput()
{
    Shell shell;
    shell.main->ExecuteCommand(ID_FILE_NEW);
    auto* field = shell.Active()->GetActiveView()->GetControlAs<QLineEdit>(1001);
    fixtures::Activate(shell.main->GetSafeHwnd());
    field->setFocus();
    // Set after the focus is in place and right before the keys. The key-down of A uses it up, so
    // only B reaches the field, and without Shift it arrives as "b".
    shell.app.swallowNextKey = true;
    QTest::keyClick(field, Qt::Key_A);
    QTest::keyClick(field, Qt::Key_B);
    QCOMPARE(field->text(), QString("b"));
}

void TestAfxFrame::popupMenu()
{
    Shell shell;
    shell.main->ExecuteCommand(ID_FILE_NEW);
    CView* view = shell.Active()->GetActiveView();
    std::vector<UINT> answers = {ID_INTERRUPT, ID_DETAILS};
    std::vector<bool> grayedSeen;
    // The hook answers in place of a menu on screen. It notes whether the first item is greyed at
    // that moment and returns the next prepared id: Interrupt in the first round, Details in the
    // second.
    afx::PopupMenuHook old = afx::SetPopupMenuHook([&](const afx::PopupMenuRequest& r) {
        grayedSeen.push_back(r.menu->items.front().grayed);
        UINT chosen = answers.front();
        answers.erase(answers.begin());
        return chosen;
    });
    g_log.clear();
    CMenu menu;
    QVERIFY(menu.LoadMenu(200));
    CMenu* popup = menu.GetSubMenu(0);
    QVERIFY(popup != nullptr);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, view);  // "Interrupt" is greyed: nothing runs
    // The return value is the item's previous state, so MF_GRAYED shows that it was still greyed
    // up to this call.
    QCOMPARE(popup->EnableMenuItem(ID_INTERRUPT, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, view);
    // The hook refers to local variables of this test, so the old one must be back before the
    // function returns.
    afx::SetPopupMenuHook(std::move(old));
    QCOMPARE(grayedSeen, (std::vector<bool>{true, false}));
    // The first answer, Interrupt, was chosen while greyed and left no entry. Only the second
    // choice became a command.
    QCOMPARE(g_log, std::vector<std::string>{"details"});
}

void TestAfxFrame::exitClosesEverything()
{
    // The shells of earlier tests have already raised the counter.
    g_mainFramesDestroyed = 0;
    Shell shell;
    shell.main->ExecuteCommand(ID_FILE_NEW);
    shell.main->ExecuteCommand(ID_FILE_NEW);
    QCOMPARE(g_docsAlive, 2);
    shell.main->ExecuteCommand(ID_APP_EXIT);
    QCOMPARE(g_docsAlive, 0);
    // From here on shell.main points to a frame that has been deleted and must not be used. The
    // null main window also tells the destructor of Shell to leave it alone.
    QVERIFY(shell.app.m_pMainWnd == nullptr);
    QCOMPARE(g_mainFramesDestroyed, 1);
}

QTEST_MAIN(TestAfxFrame)
#include "platform/afx/mdichild.h"
#include "platform/afx/mdiframe.h"
#include "platform/afx/menu.h"
#include "platform/afx/statusbar.h"
#include "platform/afx/toolbar.h"
#include "tst_afx_frame.moc"
