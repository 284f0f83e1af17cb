// The board window's keys in the running program, pressed as the window
// system delivers them (shortcut override to the focus widget, then the
// shortcuts, then the key): every key of the accelerator table runs its
// command in the active board window, with one board window or two and from
// every control of the window; the boxes keep their editing keys and their
// text; a reload leaves the focus and the active window where they were; the
// message pane reads "Ready" again once a menu closes.
//
// The same program runs a second time on an X11 desktop of its own, with a
// window manager (tst_view_keys_x11): the key bindings of X11, where a line
// edit takes Ctrl+U to erase its line, and a window manager that gives the
// activation back to the main window when a window of the program goes.
#include "viewtest.h"

#include "app/splashwnd.h"
#include "dialogs/propertiessheet.h"
#include "dialogs/releaselists.h"
#include "dialogs/releasemanager.h"
#include "platform/afx/help.h"
#include "res/resource.h"
#include "tests/app/apptest.h"
#include "tests/fixtures/dialogscript.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

using viewtest::ViewOf;

namespace {

std::string Centre(CDorvaneView* view)
{
    std::string code;
    view->m_context.m_selection.GetServiceCenter(code);
    return code;
}

std::string Area(CDorvaneView* view)
{
    std::string code;
    view->m_context.m_selection.GetServiceArea(code);
    return code;
}

std::string TitleOf(CMDIChildWnd* child)
{
    return child->GetSafeHwnd()->windowTitle().toStdString();
}

// A key of the accelerator table and the command it stands for, as the
// watch below names what ran.
struct CommandKey {
    const char* name;
    QKeyCombination key;
    const char* command;  // "reload" ... ; "%" stands for the active window's title
};

const CommandKey kCommandKeys[] = {
    {"Ctrl+N", Qt::CTRL | Qt::Key_N, "new window"},
    {"Ctrl+P", Qt::CTRL | Qt::Key_P, "print %"},
    {"F5", QKeyCombination(Qt::Key_F5), "reload %"},
    {"Alt+Return", Qt::ALT | Qt::Key_Return, "properties %"},
    {"Alt+Enter", Qt::ALT | Qt::Key_Enter, "properties %"},
    {"Ctrl+H", Qt::CTRL | Qt::Key_H, "hours %"},
    {"Ctrl+D", Qt::CTRL | Qt::Key_D, "days %"},
    {"Ctrl+W", Qt::CTRL | Qt::Key_W, "weeks %"},
    {"Ctrl+M", Qt::CTRL | Qt::Key_M, "months %"},
    {"Ctrl+Q", Qt::CTRL | Qt::Key_Q, "quarters %"},
    {"Ctrl+Y", Qt::CTRL | Qt::Key_Y, "years %"},
    {"Ctrl+U", Qt::CTRL | Qt::Key_U, "release orders %"},
    {"Ctrl+A", Qt::CTRL | Qt::Key_A, "release activities %"},
    {"F1", QKeyCombination(Qt::Key_F1), "help"},
    {"Shift+F1", Qt::SHIFT | Qt::Key_F1, "help"},
};

std::string Expected(const CommandKey& key, CMDIChildWnd* active)
{
    std::string text = key.command;
    if (const auto at = text.find('%'); at != std::string::npos)
        text.replace(at, 1, TitleOf(active));
    return text;
}

// Watches what one key did in the running program. Before the key every
// board window gets a row that only a reload takes away and a timescale
// that no command sets, and the help, the print dialog and the Properties
// sheet are answered here; afterwards the watch names each command that ran
// and the board window it ran in ("reload Plan2"), in a fixed order.
class CommandWatch {
public:
    explicit CommandWatch(CMainFrame* main) : m_main(main)
    {
        // Timescales outside 1 to 6, one for each window.
        int unset = 7;
        for (CMDIChildWnd* child : main->GetChildren()) {
            CDorvaneView* view = ViewOf(child);
            view->m_board.AddEmployeeRow("Only on the board", "KEYS");
            view->m_context.m_viewSettings.TimeView(unset);
            m_windows.push_back({child, view, unset++});
        }
        m_oldHelp = afx::SetHelpHook([this](const afx::HelpRequest&) {
            m_ran.push_back("help");
            return true;
        });
        m_oldModal = afx::SetModalHook([this](const afx::ModalRequest& r) {
            if (auto* dialog = qobject_cast<QPrintDialog*>(r.dialog))
                m_ran.push_back("print " + WindowOf(dialog->parentWidget()));
            else if (dynamic_cast<CPropertySheet*>(r.window) != nullptr)
                m_ran.push_back("properties " + WindowWithTimescale(g_propertiesContext.m_viewSettings.TimeView()));
            else
                m_ran.push_back("unexpected dialog");
            return IDCANCEL;
        });
    }
    ~CommandWatch()
    {
        afx::SetHelpHook(std::move(m_oldHelp));
        afx::SetModalHook(std::move(m_oldModal));
        ReleaseOrdersDestroy();
        ReleaseActivitiesDestroy();
        // A window that the key opened goes again.
        for (CMDIChildWnd* child : m_main->GetChildren()) {
            if (!Known(child))
                child->OnClose();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CommandWatch(const CommandWatch&) = delete;
    CommandWatch& operator=(const CommandWatch&) = delete;

    std::string Ran() const
    {
        std::vector<std::string> ran = m_ran;
        for (CMDIChildWnd* child : m_main->GetChildren()) {
            if (!Known(child))
                ran.push_back("new window");
        }
        for (const Window& w : m_windows) {
            if (w.view->m_board.FindRow("KEYS") == -1) {
                ran.push_back("reload " + TitleOf(w.child));
            } else if (const int t = w.view->m_context.m_viewSettings.TimeView(); t != w.unset) {
                static const char* const names[] = {"", "hours", "days", "weeks", "months", "quarters", "years"};
                ran.push_back(std::string(t >= 1 && t <= 6 ? names[t] : "timescale ?") + " " + TitleOf(w.child));
            }
        }
        if (CReleaseOrdersDlg* list = ReleaseOrdersWindow())
            ran.push_back("release orders " + WindowOfBoard(list->GetBoard()));
        if (CReleaseActivitiesDlg* list = ReleaseActivitiesWindow())
            ran.push_back("release activities " + WindowOfBoard(list->GetBoard()));
        std::string text;
        for (const std::string& r : ran)
            text += (text.empty() ? "" : ", ") + r;
        return text;
    }

private:
    struct Window {
        CMDIChildWnd* child;
        CDorvaneView* view;
        int unset;
    };

    bool Known(CMDIChildWnd* child) const
    {
        for (const Window& w : m_windows)
            if (w.child == child)
                return true;
        return false;
    }
    std::string WindowOf(QWidget* widget) const
    {
        for (const Window& w : m_windows)
            if (widget != nullptr && w.view->GetSafeHwnd()->isAncestorOf(widget))
                return TitleOf(w.child);
        return "?";
    }
    std::string WindowOfBoard(const CBoardControl* board) const
    {
        for (const Window& w : m_windows)
            if (board == &w.view->m_board)
                return TitleOf(w.child);
        return "?";
    }
    // The sheet works on a copy of its window's context; the timescale the
    // watch left there tells the window.
    std::string WindowWithTimescale(int timescale) const
    {
        for (const Window& w : m_windows)
            if (w.unset == timescale)
                return TitleOf(w.child);
        return "?";
    }

    CMainFrame* m_main;
    std::vector<Window> m_windows;
    std::vector<std::string> m_ran;
    afx::HelpHook m_oldHelp;
    afx::ModalHook m_oldModal;
};

}  // namespace

class TestViewKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void eachKeyRunsItsCommandInTheActiveWindow_data();
    void eachKeyRunsItsCommandInTheActiveWindow();
    void keysReachTheCommandsFromEveryControl_data();
    void keysReachTheCommandsFromEveryControl();
    void boxesKeepTheirEditingKeys();
    void ctrlF4AndTheMenuCloseABoardWindow();
    void reloadLeavesTheActiveWindowAndTheFocus_data();
    void reloadLeavesTheActiveWindowAndTheFocus();
    void messagePaneIsReadyAgainWhenAMenuCloses();
    void boardKeepsTheFocusOverTheReplanOfADrop_data();
    void boardKeepsTheFocusOverTheReplanOfADrop();

private:
    CMainFrame* Main() const { return m_run->Main(); }
    // Board windows: the first one, then `count` - 1 more, each by New (a
    // document of its own) or by New Window (Plan1:1, Plan1:2).
    void OpenWindows(int count, UINT command = ID_FILE_NEW);
    // A key pressed as the planner presses it. The window manager gives the
    // activation back to the main window when a window of the program that
    // had it (the progress window, a list) goes.
    void Press(QKeyCombination key);
    void GiveBackActivation();
    // Gives a control the focus with a click, as the planner does.
    void ClickInto(QWidget* control);
    QString ShownMessage() const;
    void MovePointerOnto(QWidget* widget);

    std::unique_ptr<viewtest::DemoErp> m_erp;
    std::unique_ptr<apptest::WorkFolder> m_folder;
    std::unique_ptr<apptest::AppRun> m_run;
};

void TestViewKeys::initTestCase()
{
    if (QGuiApplication::platformName() == "xcb") {
        // The X11 bindings, under which a line edit erases its line on Ctrl+U.
        QVERIFY(QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine)
                    .contains(QKeySequence(Qt::CTRL | Qt::Key_U)));
    }
    m_erp = std::make_unique<viewtest::DemoErp>(viewtest::DemoErp::ForTheShell);
    apptest::ResetProgramState();
    erpserver::RegisterClasses();
    dorvane::InstallPlanningView();
    m_folder = std::make_unique<apptest::WorkFolder>();
    m_folder->WriteIni(apptest::kDemoIni);
    fixtures::DialogScript script;
    apptest::ScriptFirstDemoStart(script, fixtures::kDemoPassword);
    m_run = std::make_unique<apptest::AppRun>();
    QVERIFY(m_run->Start());
    QVERIFY2(script.Done(), script.Report().c_str());
    CSplashWnd::CloseSplashScreen();
}

void TestViewKeys::cleanupTestCase()
{
    m_run.reset();
    m_folder.reset();
    m_erp.reset();
}

void TestViewKeys::init()
{
    OpenWindows(1);
}

void TestViewKeys::OpenWindows(int count, UINT command)
{
    // Every test starts from the one board window of a fresh start.
    while (Main()->MDIGetActive() != nullptr)
        QVERIFY(Main()->ExecuteCommand(ID_FILE_CLOSE));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Main()->ExecuteCommand(ID_FILE_NEW));
    for (int i = 1; i < count; ++i)
        QVERIFY(Main()->ExecuteCommand(command));
    QCOMPARE(Main()->GetChildren().size(), std::size_t(count));
    GiveBackActivation();
}

void TestViewKeys::GiveBackActivation()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fixtures::Activate(Main()->GetSafeHwnd());
    QCoreApplication::processEvents();
}

void TestViewKeys::Press(QKeyCombination key)
{
    QTest::keyClick(Main()->GetSafeHwnd()->windowHandle(), key.key(), key.keyboardModifiers());
    QCoreApplication::processEvents();
    GiveBackActivation();
}

void TestViewKeys::ClickInto(QWidget* control)
{
    fixtures::Activate(control->window());
    auto* combo = qobject_cast<QComboBox*>(control);
    QWidget* target = combo != nullptr ? combo->lineEdit() : control;
    if (auto* board = qobject_cast<sched::SchedWidget*>(control))
        target = board->viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() - 4));
    QCoreApplication::processEvents();
}

QString TestViewKeys::ShownMessage() const
{
    QStatusBar* bar = Main()->m_wndStatusBar.GetStatusBarWidget();
    return bar->currentMessage().isEmpty() ? QString::fromStdString(Main()->m_wndStatusBar.GetPaneText(0))
                                           : bar->currentMessage();
}

void TestViewKeys::MovePointerOnto(QWidget* widget)
{
    // On a desktop the pointer itself moves, and the window system tells
    // the widgets under it; offscreen only the events come.
    QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
    QTest::mouseMove(widget);
    QCoreApplication::processEvents();
}

void TestViewKeys::eachKeyRunsItsCommandInTheActiveWindow_data()
{
    QTest::addColumn<int>("windows");
    QTest::addColumn<int>("key");
    for (int windows : {1, 2}) {
        for (std::size_t i = 0; i < std::size(kCommandKeys); ++i)
            QTest::addRow("%s, %d window%s", kCommandKeys[i].name, windows, windows > 1 ? "s" : "")
                << windows << int(i);
    }
}

void TestViewKeys::eachKeyRunsItsCommandInTheActiveWindow()
{
    QFETCH(int, windows);
    QFETCH(int, key);
    const CommandKey& k = kCommandKeys[key];
    OpenWindows(windows);
    CMDIChildWnd* active = Main()->MDIGetActive();
    QTest::failOnWarning(QRegularExpression("Ambiguous shortcut"));
    std::string ran;
    {
        CommandWatch watch(Main());
        Press(k.key);
        ran = watch.Ran();
    }
    QCOMPARE(ran, Expected(k, active));
    if (ran != "new window")
        QCOMPARE(TitleOf(Main()->MDIGetActive()), TitleOf(active));
}

void TestViewKeys::keysReachTheCommandsFromEveryControl_data()
{
    QTest::addColumn<int>("control");
    QTest::newRow("service centre box") << IDC_VIEW_SERVICE_CENTER;
    QTest::newRow("service area box") << IDC_VIEW_SERVICE_AREA;
    QTest::newRow("title box") << IDC_VIEW_TITLE;
    QTest::newRow("resource box") << IDC_VIEW_RESOURCE;
    QTest::newRow("board") << IDC_VIEW_BOARD;
}

void TestViewKeys::keysReachTheCommandsFromEveryControl()
{
    QFETCH(int, control);
    OpenWindows(2);
    CMDIChildWnd* active = Main()->MDIGetActive();
    CDorvaneView* view = ViewOf(active);
    auto* centres = view->GetControlAs<QComboBox>(IDC_VIEW_SERVICE_CENTER);
    auto* areas = view->GetControlAs<QComboBox>(IDC_VIEW_SERVICE_AREA);
    const bool box = control == IDC_VIEW_SERVICE_CENTER || control == IDC_VIEW_SERVICE_AREA;
    const bool detail = !box && control != IDC_VIEW_BOARD;
    // The planner picks a centre and an area from the lists.
    if (box) {
        ClickInto(centres);
        centres->setCurrentIndex(centres->findText("NORTH"));
        afx::SendControlNotify(centres, CBN_CLOSEUP);
        QCOMPARE(Centre(view), std::string("NORTH"));
    }
    if (control == IDC_VIEW_SERVICE_AREA) {
        ClickInto(areas);
        QVERIFY(areas->count() > 0);
        areas->setCurrentIndex(0);
        afx::SendControlNotify(areas, CBN_CLOSEUP);
    }
    const std::string centre = Centre(view);
    const std::string area = Area(view);

    QWidget* holder = view->GetControl(control);
    QVERIFY(holder != nullptr);
    for (const CommandKey& k : kCommandKeys) {
        if (detail) {
            // A block selected fills the detail boxes (a reload empties
            // them, as it empties the board).
            QVERIFY(view->GetBoardWidget()->model().blockCount() > 0);
            int block = 0;
            view->OnBlockSelected(&block);
        }
        const QString text = afx::ToQt(afx::GetWidgetText(holder));
        QVERIFY(control == IDC_VIEW_BOARD || !text.isEmpty());
        ClickInto(holder);
        QVERIFY2(holder->hasFocus(), k.name);
        std::string ran;
        {
            CommandWatch watch(Main());
            Press(k.key);
            ran = watch.Ran();
        }
        const std::string expected = Expected(k, active);
        QVERIFY2(ran == expected, (std::string(k.name) + " ran \"" + ran + "\", not \"" + expected + "\"").c_str());
        if (!(detail && expected.rfind("reload", 0) == 0))
            QVERIFY2(afx::ToQt(afx::GetWidgetText(holder)) == text, k.name);
        // A command that opens no window of its own leaves the focus where
        // it was.
        if (expected != "new window" && expected.rfind("release", 0) != 0)
            QVERIFY2(holder->hasFocus(), k.name);
    }
    // Leaving the box takes what it shows.
    ClickInto(view->GetBoardWidget());
    QCOMPARE(Centre(view), centre);
    QCOMPARE(Area(view), area);
}

void TestViewKeys::boxesKeepTheirEditingKeys()
{
    CDorvaneView* view = ViewOf(Main()->MDIGetActive());
    auto* centres = view->GetControlAs<QComboBox>(IDC_VIEW_SERVICE_CENTER);
    ClickInto(centres);
    QLineEdit* edit = centres->lineEdit();
    edit->setText("SOU");
    QApplication::clipboard()->clear();
    CommandWatch watch(Main());
    const auto press = [this](QKeyCombination key) {
        QTest::keyClick(Main()->GetSafeHwnd()->windowHandle(), key.key(), key.keyboardModifiers());
    };
    const auto selectAll = [&] {
        press(QKeyCombination(Qt::Key_End));
        press(Qt::SHIFT | Qt::Key_Home);
    };
    selectAll();
    press(Qt::CTRL | Qt::Key_C);
    QCOMPARE(QApplication::clipboard()->text(), QString("SOU"));
    press(QKeyCombination(Qt::Key_End));
    press(Qt::CTRL | Qt::Key_V);
    QCOMPARE(edit->text(), QString("SOUSOU"));
    press(Qt::CTRL | Qt::Key_Z);
    QCOMPARE(edit->text(), QString("SOU"));
    selectAll();
    press(Qt::CTRL | Qt::Key_X);
    QCOMPARE(edit->text(), QString());
    press(Qt::SHIFT | Qt::Key_Insert);
    QCOMPARE(edit->text(), QString("SOU"));
    selectAll();
    press(Qt::CTRL | Qt::Key_Insert);
    press(Qt::SHIFT | Qt::Key_Delete);
    QCOMPARE(edit->text(), QString());
    press(Qt::ALT | Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString("SOU"));
    QCOMPARE(watch.Ran(), std::string());
    QVERIFY(centres->hasFocus());
}

void TestViewKeys::ctrlF4AndTheMenuCloseABoardWindow()
{
    OpenWindows(3, ID_WINDOW_NEW);
    std::string plan = TitleOf(Main()->GetChildren().front());
    plan.erase(plan.find(':'));
    QCOMPARE(TitleOf(Main()->MDIGetActive()), plan + ":3");
    Press(Qt::CTRL | Qt::Key_F4);
    QCOMPARE(Main()->GetChildren().size(), std::size_t(2));
    Press(Qt::CTRL | Qt::Key_W);  // a timescale, never Close
    QCOMPARE(Main()->GetChildren().size(), std::size_t(2));
    QCOMPARE(ViewOf(Main()->MDIGetActive())->m_context.m_viewSettings.TimeView(), int(CViewSettings::Weeks));
    // The board window's own menu still closes it.
    QMdiSubWindow* sub = Main()->MDIGetActive()->GetSubWindow();
    QAction* close = nullptr;
    for (QAction* action : sub->systemMenu()->actions())
        if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
            close = action;
    QVERIFY(close != nullptr);
    close->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(Main()->GetChildren().size(), std::size_t(1));
    QCOMPARE(TitleOf(Main()->MDIGetActive()), plan);
}

void TestViewKeys::reloadLeavesTheActiveWindowAndTheFocus_data()
{
    QTest::addColumn<uint>("command");
    QTest::addColumn<int>("control");
    QTest::newRow("Plan1:2 after Plan1:1, the board") << uint(ID_WINDOW_NEW) << IDC_VIEW_BOARD;
    QTest::newRow("Plan2 after Plan1, the board") << uint(ID_FILE_NEW) << IDC_VIEW_BOARD;
    QTest::newRow("Plan2 after Plan1, the area box") << uint(ID_FILE_NEW) << IDC_VIEW_SERVICE_AREA;
}

void TestViewKeys::reloadLeavesTheActiveWindowAndTheFocus()
{
    QFETCH(uint, command);
    QFETCH(int, control);
    OpenWindows(2, command);
    CMDIChildWnd* second = Main()->MDIGetActive();
    QVERIFY(second != Main()->GetChildren().front());
    QWidget* holder = ViewOf(second)->GetControl(control);
    ClickInto(holder);
    for (int round = 0; round < 2; ++round) {
        std::string ran;
        {
            CommandWatch watch(Main());
            Press(QKeyCombination(Qt::Key_F5));
            ran = watch.Ran();
        }
        QCOMPARE(ran, "reload " + TitleOf(second));
        QCOMPARE(Main()->MDIGetActive(), second);
        QVERIFY(holder->hasFocus());
    }
}

void TestViewKeys::messagePaneIsReadyAgainWhenAMenuCloses()
{
    QToolBar* bar = Main()->m_wndToolBar.GetToolBarWidget();
    QWidget* months = nullptr;
    QWidget* weeks = nullptr;
    for (QAction* button : Main()->m_wndToolBar.GetButtons()) {
        if (button->property(afx::kCmdIdProperty).toUInt() == ID_BUTTON_MONTH)
            months = bar->widgetForAction(button);
        if (button->property(afx::kCmdIdProperty).toUInt() == ID_BUTTON_WEEK)
            weeks = bar->widgetForAction(button);
    }
    QVERIFY(months != nullptr && weeks != nullptr);
    QCOMPARE(ShownMessage(), QString("Ready"));

    // The pointer rests on a toolbar button while the planner opens a menu
    // from the keyboard, goes through it and closes it again.
    MovePointerOnto(months);
    QTRY_COMPARE(ShownMessage(), QString("Set planning view to months"));
    QTest::keyClick(Main()->GetSafeHwnd()->windowHandle(), Qt::Key_T, Qt::AltModifier);
    QCoreApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QVERIFY(menu->activeAction() != nullptr);
    QCOMPARE(ShownMessage(), menu->activeAction()->statusTip());
    QVERIFY(!ShownMessage().isEmpty());
    QTest::keyClick(menu, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(ShownMessage(), QString("Ready"));

    // The toolbar's prompts come back as the pointer moves on.
    MovePointerOnto(weeks);
    QTRY_COMPARE(ShownMessage(), QString("Set planning view to weeks"));
    MovePointerOnto(ViewOf(Main()->MDIGetActive())->GetBoardWidget()->viewport());
    QTRY_COMPARE(ShownMessage(), QString("Ready"));
}

void TestViewKeys::boardKeepsTheFocusOverTheReplanOfADrop_data()
{
    QTest::addColumn<int>("firstAnswer");
    QTest::newRow("moved: Yes to every box") << int(Qt::Key_Return);
    QTest::newRow("not moved: No to the re-plan") << int(Qt::Key_Escape);
}

void TestViewKeys::boardKeepsTheFocusOverTheReplanOfADrop()
{
    QFETCH(int, firstAnswer);
    OpenWindows(2);
    CMDIChildWnd* second = Main()->MDIGetActive();
    CDorvaneView* view = ViewOf(second);
    sched::SchedWidget* board = view->GetBoardWidget();
    const int block = viewtest::FindOrderBlock(*view, 10);
    QVERIFY(block >= 0);
    viewtest::ShowBlock(*view, block);
    // The planner drags the block to the next engineer and answers the
    // boxes of the re-plan as they come; the window manager gives the
    // activation back once the last one and the progress window are gone.
    std::vector<std::string> boxes;
    {
        fixtures::RealBoxAnswers answers({Qt::Key(firstAnswer), Qt::Key_Return});
        viewtest::DragBlock(*view, block, view->m_board.GetBlockRow(block) + 1, 60);
        boxes = answers.Texts();
    }
    GiveBackActivation();
    QVERIFY(!boxes.empty());
    QCOMPARE(boxes.front(), std::string("Do you want to re-plan this service order?"));
    QCOMPARE(Main()->MDIGetActive(), second);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus == board, focus != nullptr ? focus->metaObject()->className() : "no focus");
    // Home goes to the board: it scrolls to the current time.
    QScrollBar* across = board->horizontalScrollBar();
    board->scrollToCurrentTime();
    const int now = across->value();
    across->setValue(now > across->minimum() ? across->minimum() : across->maximum());
    QVERIFY(across->value() != now);
    Press(QKeyCombination(Qt::Key_Home));
    QCOMPARE(across->value(), now);
}

QTEST_MAIN(TestViewKeys)
#include "tst_view_keys.moc"
