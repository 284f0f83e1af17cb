// The application object: command line, start-up, the message loop,
// document templates, the recent-file list and the application's commands
// (New, Open, the recent files, Print Setup, Exit).
#pragma once

#include "platform/afx/appservices.h"
#include "platform/afx/wnd.h"

#include <memory>
#include <string>
#include <vector>

class CDocTemplate;
class CDocument;

class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FileNothing = -1 };

    virtual ~CCommandLineInfo() = default;

    // One argument: bFlag when it started with '-' or '/' (then without that
    // character). Embedding and Automation (any case) switch the splash
    // window off and ask for no document; the first plain argument names a
    // file to open; everything else is ignored.
    virtual void ParseParam(const std::string& param, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
};

class CWinApp : public afx::AppServices {
public:
    // An empty name takes the application title string (AFX_IDS_APP_TITLE)
    // when the application starts.
    explicit CWinApp(const std::string& appName = {});
    ~CWinApp() override;

    // What ExitInstance answers, the process's exit code.
    int m_nExitCode = 0;

    // The arguments after the program's name.
    void SetCommandLine(std::vector<std::string> args) { m_args = std::move(args); }
    const std::vector<std::string>& GetCommandLineArgs() const { return m_args; }

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop, while the main window exists; answers ExitInstance.
    virtual int Run();
    // Offered every key and mouse-button press first; TRUE swallows it. The
    // default offers it to the windows from the target up.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    void ParseCommandLine(CCommandLineInfo& info) const;
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    // The application owns its templates.
    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocTemplate* GetFirstDocTemplate() const;
    virtual CDocument* OpenDocumentFile(const std::string& path);
    void CloseAllDocuments(BOOL bEndSession) override;
    BOOL SaveAllModified() override;

    // The recent-file list, kept in the user's settings of this program.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings() const;
    void AddToRecentFileList(const std::string& path) override;
    void RemoveFromRecentFileList(int index);
    const std::vector<std::string>& GetRecentFileList() const override { return m_recentFiles; }
    UINT GetRecentFileListSize() const { return m_nMaxMRU; }

    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    BOOL OnOpenRecentFile(UINT nID);

private:
    std::vector<std::string> m_args;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::vector<std::string> m_recentFiles;
    UINT m_nMaxMRU = 0;
};

CWinApp* AfxGetApp();

// The program's entry: makes the Qt application when there is none yet,
// hands the arguments to the application object, runs InitInstance and the
// message loop; answers the exit code.
int AfxWinMain(int argc, char** argv);

// The application stays up while the lock count is above zero.
void AfxOleLockApp();
void AfxOleUnlockApp();
int AfxOleLockCount();

// Automation registration stands in here without a registry to write to:
// it keeps what was asked so callers and tests can see it.
class COleTemplateServer {
public:
    void ConnectTemplate(const std::string& clsid, CDocTemplate* pTemplate, BOOL bMultiInstance);
    static void RegisterAll();
    void UpdateRegistry(int nAppType = 0);
    static void UpdateRegistryAll();
    bool IsConnected() const { return m_pTemplate != nullptr; }
    static int RegisterAllCount();
    static int UpdateRegistryCount();

private:
    std::string m_clsid;
    CDocTemplate* m_pTemplate = nullptr;
};
