// Shared helpers of the shell's tests: a working folder with a settings
// file, the program's resources, and one application run.
#pragma once

#include "app/dorvaneapp.h"
#include "app/logindlg.h"
#include "app/mainfrm.h"
#include "app/settingdlgs.h"
#include "model/codetables.h"
#include "model/sessioncontext.h"
#include "platform/afx/afx.h"
#include "res/resource.h"
#include "res/resources.h"
#include "tests/fixtures/dialogscript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace apptest {

// A temporary working folder for the length of a test, optionally with a
// login settings file.
class WorkFolder {
public:
    WorkFolder() : m_old(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~WorkFolder() { QDir::setCurrent(m_old); }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    void WriteIni(const std::string& text) const
    {
        QFile file(m_dir.filePath(QStringLiteral("dorvane.ini")));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(text.c_str());
        }
    }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

inline const char* kDemoIni = "# host\nhost = localhost\n\n# vrunner\nvrunner = erprun\n\n# user \nuser = \n"
                              "# Company\ncompany = 100\n# Username\nusername = planner\n# VRE\nvre = demo\n";

// The start-up dialogs of a first run against the demo ERP: the planner
// logs in with the password, creates the setting "PLN" and picks it.
inline void ScriptFirstDemoStart(fixtures::DialogScript& script, const std::string& password)
{
    script
        .Dialog<CLoginDlg>([password](CLoginDlg& d) {
            fixtures::SetText(d, IDC_LOGIN_PASSWORD, password);
            fixtures::Press(d, IDOK);
        })
        .Dialog<CNewSettingDlg>([](CNewSettingDlg& d) {
            fixtures::SetText(d, IDC_NEW_CODE, "pln");
            fixtures::SetText(d, IDC_NEW_DESCRIPTION, "Planning north");
            fixtures::Press(d, IDOK);
        })
        .Box(IDOK, "The user setting has been saved.")
        .Dialog<CSelectSettingDlg>([](CSelectSettingDlg& d) { fixtures::Press(d, IDOK); });
}

// Fresh process-wide state for a test: the current context, the status
// tables, the user's settings kept away from the real ones.
inline void ResetProgramState()
{
    QStandardPaths::setTestModeEnabled(true);
    CSessionContext::s_current = dorvane::SessionContextParts{};
    g_statusTable.RemoveAll();
    g_plannedStatusTable.RemoveAll();
    dorvane::RegisterResources();
    dorvane::InstallErpHooks();
}

// One run of the program's start-up and shutdown, as its main would do it.
struct AppRun {
    explicit AppRun(std::vector<std::string> args = {})
    {
        app.SetCommandLine(std::move(args));
        app.InitApplication();
    }
    ~AppRun() { Shutdown(); }
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    bool Start()
    {
        started = app.InitInstance() != FALSE;
        return started;
    }
    CMainFrame* Main() const { return dynamic_cast<CMainFrame*>(app.m_pMainWnd); }
    // Closes the main window as the planner would, then ends the program.
    int Shutdown()
    {
        if (!shutDown) {
            shutDown = true;
            if (app.m_pMainWnd != nullptr) {
                app.m_pMainWnd->OnClose();
            }
            exitCode = app.ExitInstance();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return exitCode;
    }

    CDorvaneApp app;
    bool started = false;
    bool shutDown = false;
    int exitCode = -1;
};

}  // namespace apptest
