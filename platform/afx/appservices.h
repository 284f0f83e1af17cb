// The running application as its windows, documents and message boxes see
// it: its name, its main window, whether its message loop runs, its recent
// files and its open documents. The application object (app.h) is the one
// implementation; the classes below it ask for it here, so that they need
// not know the application object, which knows them.
#pragma once

#include "platform/afx/cmdtarget.h"

#include <string>
#include <vector>

class CWnd;

namespace afx {

class AppServices : public CCmdTarget {
public:
    std::string m_pszAppName;
    CWnd* m_pMainWnd = nullptr;

    // The message loop of the application is running.
    bool IsRunning() const { return m_bRunning; }

    virtual void AddToRecentFileList(const std::string& path) = 0;
    virtual const std::vector<std::string>& GetRecentFileList() const = 0;
    // Asks to save every modified document; FALSE when the user cancels.
    virtual BOOL SaveAllModified() = 0;
    virtual void CloseAllDocuments(BOOL bEndSession) = 0;

protected:
    // The newest application object is the running one until it goes.
    explicit AppServices(std::string appName);
    ~AppServices() override;
    // From now on RunningApp() answers nullptr, unless a newer application
    // object is the running one.
    void Retire();

    bool m_bRunning = false;
};

// The running application, or nullptr before it is made and after it went.
AppServices* RunningApp();

}  // namespace afx

CWnd* AfxGetMainWnd();
