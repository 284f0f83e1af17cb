/*
 * Carries the program from start to end. Resources and ERP hooks go in first, then automation
 * starts, the document template is registered and the session is set up; only then does the frame
 * get its window. InitInstance depends on that order, because the frame loads on top of an open
 * session. m_bEmbedded and m_bOleStarted carry what InitInstance found on to Run and ExitInstance.
 */
#include "app/dorvaneapp.h"

#include "app/dorvanedoc.h"
#include "app/mainfrm.h"
#include "app/splashwnd.h"
#include "erp/erpconnection.h"
#include "platform/afx/doc.h"
#include "platform/afx/msgbox.h"
#include "res/resource.h"
#include "res/resources.h"

namespace {
constexpr int OAT_DISPATCH_OBJECT = 1;
}  // namespace

CDorvaneApp::CDorvaneApp()
{
    MapCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
}

BOOL CDorvaneApp::InitApplication()
{
    dorvane::RegisterResources();
    dorvane::InstallErpHooks();
    return CWinApp::InitApplication();
}

BOOL CDorvaneApp::InitOle()
{
    return dorvane::InitializeAutomation() ? TRUE : FALSE;
}

BOOL CDorvaneApp::Fail()
{
    m_nExitCode = 1;
    // InitInstance sets m_pMainWnd only once LoadFrame has succeeded; a failure before that just
    // sets the exit code.
    if (m_pMainWnd != nullptr) {
        m_pMainWnd->DestroyWindow();  // logs off
    }
    return FALSE;
}

BOOL CDorvaneApp::InitInstance()
{
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    CSplashWnd::EnableSplashScreen(cmdInfo.m_bShowSplash);

    if (!InitOle()) {
        AfxMessageBox(IDP_OLE_INIT_FAILED);
        return Fail();
    }
    m_bOleStarted = true;

    LoadStdProfileSettings(4);
    auto* docTemplate = new CMultiDocTemplate(
        IDR_PLANTYPE, [] { return new CDorvaneDoc; }, [] { return new CChildFrame; },
        [] { return dorvane::CreateBoardView(); });
    AddDocTemplate(docTemplate);
    m_server.ConnectTemplate(kDocumentClassId, docTemplate, FALSE);
    COleTemplateServer::RegisterAll();

    auto* frame = new CMainFrame;
    // No window exists at this point, so the frame object is deleted by hand.
    if (const int code = frame->SetUpSession(); code != 0) {
        delete frame;
        m_nExitCode = code;
        return FALSE;
    }
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        return Fail();  // the frame has gone, and logged off on its way
    }
    m_pMainWnd = frame;

    CCommandLineInfo again;
    ParseCommandLine(again);
    // Such a start returns before the registry update and the shell command and leaves the frame
    // unshown.
    if (again.m_bRunEmbedded || again.m_bRunAutomated) {
        m_bEmbedded = true;
        return TRUE;
    }
    m_server.UpdateRegistry(OAT_DISPATCH_OBJECT);
    COleTemplateServer::UpdateRegistryAll();
    if (!ProcessShellCommand(cmdInfo)) {
        return Fail();
    }
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    return TRUE;
}

int CDorvaneApp::Run()
{
    if (m_bEmbedded) {
        if (m_pMainWnd != nullptr) {
            m_pMainWnd->DestroyWindow();
        }
        return ExitInstance();
    }
    return CWinApp::Run();
}

int CDorvaneApp::ExitInstance()
{
    const int code = CWinApp::ExitInstance();
    // The flag is true only after a successful InitOle, and clearing it first keeps a second call
    // from shutting automation down twice.
    if (m_bOleStarted) {
        m_bOleStarted = false;
        dorvane::UninitializeAutomation();
    }
    return code;
}

BOOL CDorvaneApp::PreTranslateMessage(MSG* pMsg)
{
    if (CSplashWnd::PreTranslateAppMessage(pMsg)) {
        return TRUE;
    }
    return CWinApp::PreTranslateMessage(pMsg);
}

void CDorvaneApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}
