// The main window. Before it is made, SetUpSession runs the session set-up:
// login, connection to the ERP, company check, choice of the named setting
// and the status code tables.
#pragma once

#include "platform/afx/frame.h"
#include "platform/afx/mdiframe.h"
#include "platform/afx/statusbar.h"
#include "platform/afx/toolbar.h"

#include <string>

class CMainFrame : public CMDIFrameWnd {
public:
    CMainFrame();
    // Logs off the ERP session, once.
    ~CMainFrame() override;

    // Answers 0 when the program may go on, else the process's exit code
    // (1). Every failure after a successful connection logs off first.
    int SetUpSession();
    // The ERP session is open (from the connection to the log-off).
    bool IsConnected() const { return m_bConnected; }
    void LogOff();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    // Refused while a long operation runs: the windows it works on stay.
    void OnClose() override;
    // While a long operation runs no command can start another one.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    // The help commands: all open the same help pages; a box names their
    // place when they cannot be opened.
    void OnHelp();

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

private:
    bool m_bConnected = false;
};

namespace dorvane {
// Where the help pages are: the "Help/Path" entry of the user's settings,
// else the pages installed beside the program.
std::string HelpFilePath();
void SetHelpFilePath(const std::string& path);
// Sends the gateway's wait cursor and connection-failure box through the
// framework.
void InstallErpHooks();
}  // namespace dorvane
