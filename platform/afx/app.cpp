/*
 * Runs the program from its arguments to its exit code: AfxWinMain hands the arguments to the one
 * application object, initialises it, runs Qt's event loop and lets ExitInstance supply the
 * result. The constructor binds the standard commands to methods, and those that open something
 * end at the first document template, which the application owns. The recent-file list lives in
 * memory and is written to the user's settings after a change made through its methods and again
 * at exit. InitApplication must come before the settings are used, because it may fill in the name
 * under which they are stored.
 */
#include "platform/afx/app.h"

#include "platform/afx/doc.h"
#include "platform/afx/filedialog.h"
#include "platform/afx/frame.h"
#include "platform/afx/mdichild.h"
#include "platform/afx/msgbox.h"
#include "platform/afx/strings.h"

#include <QApplication>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSettings>

#include <algorithm>
#include <cctype>

namespace {

int g_lockCount = 0;
int g_registerAll = 0;
int g_updateRegistry = 0;

// The sizes are compared first, so std::equal cannot run past the shorter text. The casts are
// needed because tolower is undefined for negative char values.
bool EqualsNoCase(const std::string& a, const char* b)
{
    const std::string other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Qt gives an empty canonical path for a file that does not exist; the absolute path then stands
// in, so vanished files can still be compared.
QString CanonicalPath(const std::string& path)
{
    const QFileInfo info(afx::ToQt(path));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace

void CCommandLineInfo::ParseParam(const std::string& param, BOOL bFlag, BOOL)
{
    if (bFlag) {
        if (EqualsNoCase(param, "Embedding")) {
            m_bRunEmbedded = TRUE;
            m_bShowSplash = FALSE;
            m_nShellCommand = FileNothing;
        } else if (EqualsNoCase(param, "Automation")) {
            m_bRunAutomated = TRUE;
            m_bShowSplash = FALSE;
            m_nShellCommand = FileNothing;
        }
        return;
    }
    if (m_strFileName.empty() && !param.empty()) {
        m_strFileName = param;
        // A file name replaces only the default command. With "/Automation plan" or "plan
        // /Automation" the name is stored but the command ends as FileNothing.
        if (m_nShellCommand == FileNew) {
            m_nShellCommand = FileOpen;
        }
    }
}

CWinApp::CWinApp(const std::string& appName) : AppServices(appName)
{
    // Looks the application up for each message and captures nothing, so the handler keeps no
    // pointer to an object that may be gone.
    afx::detail::SetPreTranslateHandler([](MSG* msg) {
        CWinApp* app = AfxGetApp();
        return app != nullptr && app->PreTranslateMessage(msg) != FALSE;
    });
    MapCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    MapCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    MapCommand(ID_APP_EXIT, [this] { OnAppExit(); });
    MapCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, [this](UINT id) { OnOpenRecentFile(id); });
    // The difference is unsigned and counts from 0: with two recent files, 0xE110 and 0xE111 are
    // enabled and 0xE112 onwards are greyed.
    MapUpdateCommandUIRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16,
                            [this](CCmdUI* ui) { ui->Enable(ui->m_nID - ID_FILE_MRU_FILE1 < m_recentFiles.size()); });
}

// Documents are closed while their templates still exist, and the templates go before the services
// are withdrawn. An object that is not the running application leaves the idle handler alone.
CWinApp::~CWinApp()
{
    for (auto& tmpl : m_templates) {
        tmpl->CloseAllDocuments(TRUE);
    }
    m_templates.clear();
    // Nothing asks a half-destroyed application for its services.
    if (afx::RunningApp() == this) {
        Retire();
        afx::SetIdleHandler({});
    }
}

BOOL CWinApp::InitApplication()
{
    if (m_pszAppName.empty()) {
        m_pszAppName = AfxExtractSubString(LoadString(AFX_IDS_APP_TITLE), 0);
    }
    afx::EnsureEventFilter();
    // Runs when the event loop is idle and refreshes the toolbars of the frames, leaving out MDI
    // child frames.
    afx::SetIdleHandler([] {
        for (CFrameWnd* frame : CFrameWnd::AllFrames()) {
            if (dynamic_cast<CMDIChildWnd*>(frame) == nullptr) {
                frame->UpdateToolBarCommandUI();
            }
        }
    });
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // The limit stays 0 until LoadStdProfileSettings is called, so a program without a recent-file
    // list writes no settings here.
    if (m_nMaxMRU > 0) {
        SaveStdProfileSettings();
    }
    return m_nExitCode;
}

// Without a live main window the loop is skipped and the program goes straight to ExitInstance.
// The value of exec is dropped; the exit code comes from m_nExitCode.
int CWinApp::Run()
{
    if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr && QCoreApplication::instance() != nullptr) {
        m_bRunning = true;
        QCoreApplication::exec();
        m_bRunning = false;
    }
    return ExitInstance();
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    // Climbs from the target to its parents. Widgets without a CWnd of their own are passed over,
    // and the first window to answer TRUE ends the walk.
    for (QWidget* w = pMsg->hwnd; w != nullptr; w = w->parentWidget()) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(w); wnd != nullptr && wnd->PreTranslateMessage(pMsg)) {
            return TRUE;
        }
    }
    return FALSE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const
{
    for (std::size_t i = 0; i < m_args.size(); ++i) {
        const std::string& arg = m_args[i];
        // "/Embedding" is passed on as "Embedding" with the flag set; the last argument is marked
        // by its position, flag or not.
        const bool flag = !arg.empty() && (arg[0] == '-' || arg[0] == '/');
        info.ParseParam(flag ? arg.substr(1) : arg, flag, i + 1 == m_args.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (m_templates.empty()) {
            return FALSE;
        }
        return m_templates.front()->OpenDocumentFile({}) != nullptr;
    case CCommandLineInfo::FileOpen: return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing: return TRUE;
    }
    return FALSE;
}

// Takes ownership, so the template must come from new and the caller must not delete it.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate != nullptr) {
        m_templates.emplace_back(pTemplate);
    }
}

CDocTemplate* CWinApp::GetFirstDocTemplate() const
{
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

CDocument* CWinApp::OpenDocumentFile(const std::string& path)
{
    if (m_templates.empty()) {
        return nullptr;
    }
    return m_templates.front()->OpenDocumentFile(path);
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (auto& tmpl : m_templates) {
        tmpl->CloseAllDocuments(bEndSession);
    }
}

BOOL CWinApp::SaveAllModified()
{
    for (auto& tmpl : m_templates) {
        // Loops over a copy of the list, so the iteration stays valid if saving changes the
        // template's own list. The first refusal stops everything; documents handled before it are
        // not rolled back.
        for (CDocument* doc : std::vector<CDocument*>(tmpl->GetDocuments())) {
            if (!doc->SaveModified()) {
                return FALSE;
            }
        }
    }
    return TRUE;
}

namespace {
QSettings ProfileSettings(const std::string& appName)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dorvane"),
                     afx::ToQt(appName.empty() ? std::string("dorvane") : appName));
}
}  // namespace

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // The cap is 0xE11F - 0xE110 + 1 = 16, one entry per menu id; a request for 20 gives 16.
    m_nMaxMRU = std::min<UINT>(nMaxMRU, ID_FILE_MRU_FILE16 - ID_FILE_MRU_FILE1 + 1);
    m_recentFiles.clear();
    QSettings settings = ProfileSettings(m_pszAppName);
    settings.beginGroup(QStringLiteral("Recent File List"));
    for (UINT i = 1; i <= m_nMaxMRU; ++i) {
        const QString file = settings.value(QStringLiteral("File%1").arg(i)).toString();
        // Empty slots are skipped, so gaps close up: stored File1 and File3 become entries 0 and
        // 1.
        if (!file.isEmpty()) {
            m_recentFiles.push_back(afx::FromQt(file));
        }
    }
}

void CWinApp::SaveStdProfileSettings() const
{
    QSettings settings = ProfileSettings(m_pszAppName);
    settings.beginGroup(QStringLiteral("Recent File List"));
    for (UINT i = 1; i <= m_nMaxMRU; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        if (i <= m_recentFiles.size()) {
            settings.setValue(key, afx::ToQt(m_recentFiles[i - 1]));
        } else {
            // Clears slots the list no longer fills: with a limit of 4 and two files, File3 and
            // File4 are removed, otherwise dropped entries would return at the next start.
            settings.remove(key);
        }
    }
    settings.endGroup();
    settings.sync();
}

void CWinApp::AddToRecentFileList(const std::string& path)
{
    if (m_nMaxMRU == 0 || path.empty()) {
        return;
    }
    // Entries are compared by canonical path, so two spellings of one file count as the same. The
    // old entry is erased before the new one goes in front, which moves a reopened file to the top
    // without a duplicate.
    const QString wanted = CanonicalPath(path);
    const std::string full = afx::FromQt(wanted);
    m_recentFiles.erase(std::remove_if(m_recentFiles.begin(), m_recentFiles.end(),
                                       [&](const std::string& f) { return CanonicalPath(f) == wanted; }),
                        m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), full);
    if (m_recentFiles.size() > m_nMaxMRU) {
        m_recentFiles.resize(m_nMaxMRU);
    }
    SaveStdProfileSettings();
}

void CWinApp::RemoveFromRecentFileList(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_recentFiles.size()) {
        return;
    }
    m_recentFiles.erase(m_recentFiles.begin() + index);
    SaveStdProfileSettings();
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty()) {
        m_templates.front()->OpenDocumentFile({});
    }
}

void CWinApp::OnFileOpen()
{
    CFileDialog dialog(TRUE);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    OpenDocumentFile(dialog.GetPathName());
}

void CWinApp::OnFilePrintSetup()
{
    // Static, so the chosen page settings last for the rest of the process; it is created at first
    // use, when the Qt application already exists.
    static QPrinter printer;
    QPageSetupDialog dialog(&printer, afx::SafeOwner(nullptr));
    dialog.setObjectName(QStringLiteral("printSetup"));
    afx::RunModal({nullptr, &dialog});
}

// Leaves through the main window's own close handler rather than stopping the event loop directly.
void CWinApp::OnAppExit()
{
    if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr) {
        m_pMainWnd->OnClose();
    }
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (index < 0 || static_cast<std::size_t>(index) >= m_recentFiles.size()) {
        return FALSE;
    }
    // A copy, because opening a file may reorder the list, which would spoil a reference and make
    // the index stale. For the same reason a failed file is searched for again by its path.
    const std::string path = m_recentFiles[static_cast<std::size_t>(index)];
    if (OpenDocumentFile(path) == nullptr) {
        // A file that cannot be opened any more leaves the list.
        auto it = std::find(m_recentFiles.begin(), m_recentFiles.end(), path);
        if (it != m_recentFiles.end()) {
            RemoveFromRecentFileList(static_cast<int>(it - m_recentFiles.begin()));
        }
        return FALSE;
    }
    return TRUE;
}

CWinApp* AfxGetApp()
{
    // Only the application object derives from the services.
    return static_cast<CWinApp*>(afx::RunningApp());
}

int AfxWinMain(int argc, char** argv)
{
    // Declared first so that a QApplication made here outlives everything below; one that exists
    // already is used and not destroyed.
    std::unique_ptr<QApplication> own;
    if (QCoreApplication::instance() == nullptr) {
        own = std::make_unique<QApplication>(argc, argv);
    }
    // The application object must have been constructed before this call, typically as a global;
    // otherwise the answer is -1.
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        return -1;
    }
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    app->SetCommandLine(std::move(args));
    // ExitInstance also runs after a failed start, so InitInstance has to set m_nExitCode if the
    // caller is to see the failure.
    if (!app->InitApplication() || !app->InitInstance()) {
        const int code = app->ExitInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return code;
    }
    const int code = app->Run();
    // Objects passed to deleteLater are normally destroyed by the event loop, which has ended;
    // this destroys them while the Qt application still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}

void AfxOleLockApp()
{
    ++g_lockCount;
}

// An unlock without a matching lock is ignored, so the count never drops below zero.
void AfxOleUnlockApp()
{
    if (g_lockCount > 0) {
        --g_lockCount;
    }
}

int AfxOleLockCount()
{
    return g_lockCount;
}

// Keeps a bare pointer and does not own the template; a second call replaces the first connection.
void COleTemplateServer::ConnectTemplate(const std::string& clsid, CDocTemplate* pTemplate, BOOL)
{
    m_clsid = clsid;
    m_pTemplate = pTemplate;
}

void COleTemplateServer::RegisterAll()
{
    ++g_registerAll;
}

void COleTemplateServer::UpdateRegistry(int)
{
    ++g_updateRegistry;
}

// Shares its counter with UpdateRegistry, so one call of each makes UpdateRegistryCount answer 2.
void COleTemplateServer::UpdateRegistryAll()
{
    ++g_updateRegistry;
}

int COleTemplateServer::RegisterAllCount()
{
    return g_registerAll;
}

int COleTemplateServer::UpdateRegistryCount()
{
    return g_updateRegistry;
}
