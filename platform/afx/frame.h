// Frames: the main window (CFrameWnd, CMDIFrameWnd), the MDI child window
// that holds a view (CMDIChildWnd), the toolbar and the status bar.
// Commands from menus, toolbar buttons and accelerators go to the active
// view, its document, the active child frame, the main frame and the
// application, in that order; a command whose update handler disabled it
// does not run.
#pragma once

#include "platform/afx/doc.h"
#include "platform/afx/resources.h"
#include "platform/afx/wnd.h"

#include <map>
#include <vector>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QStatusBar;
class QLabel;
class CFrameWnd;

class CControlBar : public CWnd {
public:
    DWORD GetBarStyle() const { return m_dwStyle; }
    virtual void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
    DWORD GetDockStyle() const { return m_dwDockStyle; }

protected:
    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
};

class CToolBar : public CControlBar {
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = 0xE800);
    // The buttons of toolbar resource nID, each with its command's tip (the
    // text after '\n' in the command's string) and status-bar prompt.
    BOOL LoadToolBar(UINT nID);
    void SetBarStyle(DWORD dwStyle) override;
    QToolBar* GetToolBarWidget() const;
    // The button actions in order (separators left out).
    std::vector<QAction*> GetButtons() const;

private:
    void ApplyTips();
    CFrameWnd* m_pFrame = nullptr;
};

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = 0xE801);
    // Pane 0 (ID_SEPARATOR first) is the message pane; ID_SEPARATOR elsewhere
    // is a pane the program fills; ID_INDICATOR_* are the key-state panes.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    BOOL SetPaneText(int nIndex, const std::string& text, BOOL bUpdate = TRUE);
    std::string GetPaneText(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    QStatusBar* GetStatusBarWidget() const;

private:
    std::vector<UINT> m_ids;
    std::vector<QLabel*> m_panes;
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the window: title, menu, accelerators and icon of resource nID,
    // then OnCreate (-1 from it fails the load and destroys the window).
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);

    QMainWindow* GetMainWindowWidget() const;
    DWORD GetStyle() const { return m_dwStyle; }
    UINT GetResourceId() const { return m_nIDResource; }

    virtual CView* GetActiveView() const;
    virtual void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    // The active child frame of an MDI frame; this frame otherwise.
    virtual CFrameWnd* GetActiveFrame();
    virtual CDocument* GetActiveDocument();

    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    std::string GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }

    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
    void DockControlBar(CControlBar* pBar);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay = FALSE);
    void RecalcLayout() {}

    // Pane 0 of the status bar.
    void SetMessageText(const std::string& text);
    void SetMessageText(UINT nID);

    // Runs a command as a menu item would: only when its update leaves it
    // enabled. Answers TRUE when a handler ran.
    BOOL ExecuteCommand(UINT nID);
    // Updates the checks and enabling of a menu's items, or of the toolbar.
    void UpdateMenuCommandUI(QMenu* menu);
    void UpdateToolBarCommandUI();
    // Toolbar and every menu of the current menu bar.
    void UpdateCommandUI();
    // The pop-ups of the menu bar now shown.
    std::vector<QMenu*> GetMenuBarMenus() const;
    // The menu item of a command in the current menu bar (for tests and
    // context lookups), or nullptr.
    QAction* FindMenuAction(UINT nID) const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    void OnClose() override;
    void OnDestroy() override;
    void PostNcDestroy() override;

    // Every frame that exists, main and child.
    static std::vector<CFrameWnd*> AllFrames();

    // The command route of this frame alone: active view (and its document),
    // then this frame's own handlers.
    BOOL RouteToViewAndSelf(UINT nID, int nCode, void* pExtra);

protected:
    // The kind of window this frame is; a QMainWindow by default.
    virtual QWidget* MakeFrameWidget(QWidget* parent);
    void BuildMenuBar(UINT nMenuID);
    void InstallAccelerators(UINT nID);
    void UpdateMenuSpecials(QMenu* menu);
    QMenu* BuildPopup(const afx::MenuItem& item, QWidget* parent);

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    UINT m_nIDResource = 0;
    std::string m_strTitle;
    CView* m_pViewActive = nullptr;
    std::vector<CControlBar*> m_bars;
    std::map<UINT, std::vector<QMenu*>> m_menuSets;
    UINT m_nShownMenu = 0;
    bool m_bStartMaximized = false;

private:
    friend class CToolBar;
    friend class CStatusBar;
    CToolBar* m_pToolBar = nullptr;
    CStatusBar* m_pStatusBar = nullptr;
};

class CMDIFrameWnd : public CFrameWnd {
public:
    CMDIFrameWnd();
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    QMdiArea* GetMdiArea() const;

    CFrameWnd* GetActiveFrame() override;
    CMDIChildWnd* MDIGetActive() const;
    std::vector<CMDIChildWnd*> GetChildren() const;
    void MDIActivate(CMDIChildWnd* pChild);
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    void OnWindowNew();
    void OnClose() override;
    // The board windows go with the frame.
    void OnDestroy() override;

    // Called as a child comes or goes or another becomes active.
    void OnChildActivated(CMDIChildWnd* pChild);
    void OnChildGone(CMDIChildWnd* pChild);

protected:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

private:
    QMdiArea* m_pMdiArea = nullptr;
    CMDIChildWnd* m_pActiveChild = nullptr;
};

class CMDIChildWnd : public CFrameWnd {
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Made inside the MDI frame (the main window when pParentWnd is none).
    BOOL LoadFrame(UINT nIDResource,
                   DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    QMdiSubWindow* GetSubWindow() const;
    CDocTemplate* GetDocTemplate() const { return m_pTemplate; }
    void SetDocTemplate(CDocTemplate* pTemplate) { m_pTemplate = pTemplate; }

    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void MDIActivate();
    void OnClose() override;
    BOOL DestroyWindow() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    // The frame's number among the frames of its document (0 when alone).
    int m_nWindow = 0;

protected:
    QWidget* MakeFrameWidget(QWidget* parent) override;

private:
    CMDIFrameWnd* m_pMDIFrame = nullptr;
    CDocTemplate* m_pTemplate = nullptr;
};

// A pop-up menu from a menu resource, tracked through the pop-up hook.
class CMenu {
public:
    CMenu() = default;
    BOOL LoadMenu(UINT nIDResource);
    // Pop-up number nPos of the loaded menu, or nullptr.
    CMenu* GetSubMenu(int nPos);
    // MF_BYCOMMAND | MF_GRAYED or MF_ENABLED; answers the previous state.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    // Shows the pop-up at the screen point; a chosen command goes to the
    // owner as a command. Answers TRUE when the menu was shown.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd);
    void DestroyMenu();
    const afx::MenuItem* GetItem() const { return m_pItem; }

private:
    afx::MenuResource m_resource;
    afx::MenuItem m_popup;
    afx::MenuItem* m_pItem = nullptr;
    std::vector<std::unique_ptr<CMenu>> m_subMenus;
};

inline constexpr UINT MF_BYCOMMAND = 0x0;
inline constexpr UINT MF_ENABLED = 0x0;
inline constexpr UINT MF_GRAYED = 0x1;
inline constexpr UINT MF_DISABLED = 0x2;
inline constexpr UINT MF_CHECKED = 0x8;
inline constexpr UINT MF_UNCHECKED = 0x0;
inline constexpr UINT TPM_LEFTALIGN = 0x0;
inline constexpr UINT TPM_RIGHTBUTTON = 0x2;

namespace afx {
struct PopupMenuRequest {
    const MenuItem* menu = nullptr;  // the pop-up with its items' current states
    CPoint point;
    CWnd* owner = nullptr;
};
// Answers the chosen command, or 0 for none.
using PopupMenuHook = std::function<UINT(const PopupMenuRequest&)>;
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook);
}  // namespace afx
