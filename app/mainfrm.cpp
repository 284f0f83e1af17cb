/*
 * Opens the ERP session before the main window exists, then builds the frame and guards it during
 * long work. SetUpSession gathers everything in a local session context and makes it the current
 * one only after login, connection, company check and choice of setting have all succeeded.
 * m_bConnected marks the open session, and LogOff is the one place that ends it. While a progress
 * window is up, closing and commands are refused. The help path and the ERP hooks are kept here as
 * well.
 */
#include "app/mainfrm.h"

#include "app/logindlg.h"
#include "app/messagehelper.h"
#include "app/progressdlg.h"
#include "app/settingdlgs.h"
#include "app/splashwnd.h"
#include "erp/erpconnection.h"
#include "erp/erpreference.h"
#include "erp/erpsettings.h"
#include "erp/erpui.h"
#include "model/codetables.h"
#include "platform/afx/help.h"
#include "platform/afx/mdiframe.h"
#include "platform/afx/msgbox.h"
#include "platform/afx/strings.h"
#include "platform/afx/waitcursor.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace dorvane {
namespace {

// QSettings cannot be copied, so the object has to be returned straight from the expression that
// makes it.
QSettings ProgramSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dorvane"),
                     QStringLiteral("dorvane"));
}

const QString kHelpPathKey = QStringLiteral("Help/Path");

}  // namespace

std::string HelpFilePath()
{
    const QString configured = ProgramSettings().value(kHelpPathKey).toString();
    if (!configured.isEmpty()) {
        return afx::FromQt(configured);
    }
    return afx::FromQt(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/index.html")));
}

void SetHelpFilePath(const std::string& path)
{
    QSettings settings = ProgramSettings();
    // An empty path removes the entry, which sends HelpFilePath back to the pages beside the
    // program.
    if (path.empty()) {
        settings.remove(kHelpPathKey);
    } else {
        settings.setValue(kHelpPathKey, afx::ToQt(path));
    }
    // Writes the change out now instead of at some later moment.
    settings.sync();
}

void InstallErpHooks()
{
    // Has to run before the first ERP call that may wait or fail; InitApplication does so ahead of
    // SetUpSession.
    dorvane::SetWaitCursorHooks([] { AfxBeginWaitCursor(); }, [] { AfxEndWaitCursor(); });
    dorvane::SetGatewayMessageHook(
        [](const std::string& text, const std::string& caption) { MessageBox(nullptr, text, caption, MB_OK); });
}

}  // namespace dorvane

namespace {

const UINT kIndicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

void ShowConnectionFailure()
{
    // No owner is given, since the frame has no window yet during the session set-up.
    MessageBox(nullptr, LoadString(IDS_CONNECT_FAILED), LoadString(IDS_ERROR_CAPTION), MB_OK | MB_ICONSTOP);
}

// The login that follows blocks the thread: the window system must have put
// the window on screen before it can be painted for good. Waits a bounded
// time for that, taking no input meanwhile.
void WaitUntilShown(QWidget* widget)
{
    if (widget == nullptr) {
        return;
    }
    QElapsedTimer waited;
    waited.start();
    // Ends when the widget is hidden, when its native window is exposed, or after 2000 ms. The
    // handle is tested first because it is null until the native window exists.
    while (widget->isVisible() && !(widget->windowHandle() != nullptr && widget->windowHandle()->isExposed()) &&
           waited.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
}

// The "Connecting" window for the length of a scope (or until closed): on
// screen and painted before the connection starts.
class ConnectingWindow {
public:
    ConnectingWindow()
    {
        // If the window cannot be made, the login simply goes on without it.
        if (m_dialog.Create(IDD_CONNECT)) {
            m_dialog.ShowWindow(SW_SHOWNORMAL);
            WaitUntilShown(m_dialog.GetSafeHwnd());
            m_dialog.UpdateWindow();
        }
    }
    // Covers the early returns of SetUpSession; after an explicit Close it calls DestroyWindow a
    // second time.
    ~ConnectingWindow() { Close(); }
    ConnectingWindow(const ConnectingWindow&) = delete;
    ConnectingWindow& operator=(const ConnectingWindow&) = delete;
    void Close() { m_dialog.DestroyWindow(); }

private:
    CConnectDlg m_dialog;
};

}  // namespace

CMainFrame::CMainFrame()
{
    MapCommand(ID_CONTEXT_HELP, [this] { OnHelp(); });
    MapCommand(ID_HELP, [this] { OnHelp(); });
    MapCommand(ID_HELP_FINDER, [this] { OnHelp(); });
}

CMainFrame::~CMainFrame()
{
    LogOff();
}

void CMainFrame::LogOff()
{
    if (!m_bConnected) {
        return;
    }
    // Cleared before the call, so the destructor or a repeated LogOff does not disconnect again.
    m_bConnected = false;
    ErpDisconnect();
}

int CMainFrame::SetUpSession()
{
    CSessionContext local;
    CCodeTable orderStatuses;
    CCodeTable plannedStatuses;
    {
        // The inner block ends the dialog's life before the connection starts, and its destructor
        // wipes its copies of the password.
        CLoginDlg login;
        if (login.DoModal() != IDOK) {
            return 1;
        }
        local.SetLoginInfo(login.GetLoginInfo());
    }
    local.SetDefaults();

    ConnectingWindow connecting;
    const int connected = ErpConnect(local);
    // The password has done its work: it is kept nowhere after the login.
    local.m_loginInfo.ClearPassword();
    CSessionContext::s_current.m_loginInfo.ClearPassword();
    if (connected == 0) {
        connecting.Close();
        ShowConnectionFailure();
        return 1;
    }
    // From here on each failing return has to call LogOff first.
    m_bConnected = true;

    // Copies the context after the password was cleared, so the helper carries none.
    CMessageHelper messages(local);
    switch (const int answer = ErpSetCompany(local, local.m_loginInfo.GetCompany())) {
    case 1: break;
    case -1:
    case -2:
    case -3:
    case -4:
        // Subtracting the negative answer counts upwards: -1 gives 36 + 1 = 37 and the code
        // "svplnm2737", -4 gives "svplnm2740".
        messages.ShowErpMessage("svplnm27" + std::to_string(36 - answer), 1, MB_OK);
        LogOff();
        return 1;
    default:
        // 0, and any answer the ERP should not give, end as a failed
        // connection.
        ShowConnectionFailure();
        LogOff();
        return 1;
    }

    CSelectSettingDlg select;
    select.m_context = local;
    // Closed before the next dialog opens, so the two are not on screen together.
    connecting.Close();
    if (select.DoModal() != IDOK) {
        LogOff();
        return 1;
    }
    // Takes back the dialog's copy with the chosen setting. The user setting is loaded into it
    // before StoreAsCurrent, so that the current context includes it.
    local = select.m_context;
    ErpLoadUserSetting(&local);
    local.StoreAsCurrent();

    ErpLoadCodeTable1(local, &orderStatuses);
    StatusTableFill(orderStatuses);
    ErpLoadCodeTable2(local, &plannedStatuses);
    PlannedStatusTableFill(plannedStatuses);
    return 0;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The style passed to LoadFrame is replaced, which is where WS_MAXIMIZE comes in.
    cs.style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | WS_MAXIMIZE;
    return CMDIFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Answering -1 here or below stops the creation; LoadFrame then fails and InitInstance ends
    // the program.
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) {
        return -1;
    }
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)))) {
        return -1;
    }
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // Both the toolbar and the frame must allow docking before DockControlBar can place the bar.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    CSplashWnd::ShowSplashScreen(this);
    return 0;
}

void CMainFrame::OnDestroy()
{
    // The splash window was shown with this frame as its parent, so it is closed before the frame
    // goes.
    CSplashWnd::CloseSplashScreen();
    CMDIFrameWnd::OnDestroy();
}

void CMainFrame::OnClose()
{
    if (CProgress::IsBusy()) {
        return;
    }
    CMDIFrameWnd::OnClose();
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    if (CProgress::IsBusy()) {
        // An update request is answered with a disabled item and counts as handled, so menus and
        // buttons turn grey; a real command is reported as not handled and goes no further.
        if (nCode == CN_UPDATE_COMMAND_UI && pExtra != nullptr) {
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
            return TRUE;
        }
        return FALSE;
    }
    return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra);
}

void CMainFrame::OnHelp()
{
    const std::string path = dorvane::HelpFilePath();
    if (HtmlHelp(nullptr, path, HH_HELP_CONTEXT, 0) == FALSE) {
        // Where the desktop cannot show the pages, the planner learns where
        // they are.
        ::MessageBox(GetSafeHwnd(), AfxFormatString2(LoadString(IDS_HELP_NOT_OPENED), path),
                     LoadString(IDS_ERROR_CAPTION), MB_OK | MB_ICONEXCLAMATION);
    }
}
