// The frame window (CFrameWnd): title, menu bar, accelerators and docked
// bars of resource nID around a view. Commands from menus, toolbar buttons
// and accelerators go to the active view, its document, the active child
// frame, the main frame and the application, in that order; a command whose
// update handler disabled it does not run.
#pragma once

#include "platform/afx/doc.h"
#include "platform/afx/resources.h"
#include "platform/afx/wnd.h"

#include <map>
#include <string>
#include <vector>

class QMainWindow;
class QMenu;
class CControlBar;
class CMDIChildWnd;
class CStatusBar;
class CToolBar;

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
    // Fills what a menu lists at the time it opens: the recent files.
    virtual void UpdateMenuSpecials(QMenu* menu);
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

namespace afx::detail {
// The frame that owns a menu or toolbar action: the frame of its window.
CFrameWnd* FrameOf(const QPointer<QWidget>& window);
// Triggering the action runs its command (kCmdIdProperty) in that frame.
void ConnectCommand(QAction* action, QWidget* frameWidget);
// A command's prompt (status bar) and tip (tooltip): the two parts of its
// string.
std::string CommandPrompt(UINT id);
std::string CommandTip(UINT id);
}  // namespace afx::detail
