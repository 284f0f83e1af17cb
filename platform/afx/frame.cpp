/*
 * Builds frame windows over Qt widgets, keeps their menus, toolbar and title current, and routes
 * commands. LoadFrame makes the widget, attaches it, builds menus and accelerators, then lets
 * OnCreate make the view. A click reaches ExecuteCommand, which first runs the update handlers to
 * learn whether the command is enabled and then sends it through OnCmdMsg: active view, frame,
 * application. The update functions send CCmdUI objects along the same route. Frames live on the
 * heap and delete themselves, in PostNcDestroy or when LoadFrame fails early, so callers must not
 * touch a frame after such a call.
 */
#include "platform/afx/frame.h"

#include "platform/afx/accelerators.h"
#include "platform/afx/appservices.h"
#include "platform/afx/controlbar.h"
#include "platform/afx/statusbar.h"
#include "platform/afx/strings.h"
#include "platform/afx/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

namespace {

// Dynamic properties that mark actions for UpdateMenuSpecials: an entry is generated and is
// deleted at the next refresh, while the placeholder comes from the menu resource and stays as the
// anchor for the entries.
constexpr const char* kMruEntry = "afxMruEntry";
constexpr const char* kMruPlaceholder = "afxMruPlaceholder";

// Frames in order of creation, not owned. LoadFrame adds a frame once it has a window; OnDestroy
// and the destructor take it out.
std::vector<CFrameWnd*>& Frames()
{
    static std::vector<CFrameWnd*> frames;
    return frames;
}

// Stands in for a menu item when only the enabled state is wanted. It starts enabled, so an update
// handler that never calls Enable leaves the command runnable.
class EnableStateCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        enabled = bOn;
    }
    BOOL enabled = TRUE;
};

}  // namespace

namespace afx::detail {

// The QPointer turns null when Qt deletes the widget, and the cast gives null for a window that is
// no frame, so callers need only test the result.
CFrameWnd* FrameOf(const QPointer<QWidget>& window)
{
    if (window == nullptr) {
        return nullptr;
    }
    return dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(window));
}

// The action is also the connection's context object, so the connection ends with it. The frame is
// looked up again at each click instead of being captured, because it may be gone by then, and the
// id is read from the action at that moment.
void ConnectCommand(QAction* action, QWidget* frameWidget)
{
    QPointer<QWidget> window = frameWidget;
    QObject::connect(action, &QAction::triggered, action, [window, action] {
        if (CFrameWnd* frame = FrameOf(window)) {
            frame->ExecuteCommand(action->property(afx::kCmdIdProperty).toUInt());
        }
    });
}

std::string CommandPrompt(UINT id)
{
    return AfxExtractSubString(LoadString(id), 0);
}

std::string CommandTip(UINT id)
{
    return AfxExtractSubString(LoadString(id), 1);
}

}  // namespace afx::detail

using afx::detail::CommandPrompt;
using afx::detail::ConnectCommand;
using afx::detail::FrameOf;

// ---------------------------------------------------------------------------
// CFrameWnd

namespace {
// Hands the creation context from LoadFrame to OnCreate, whose only parameter is the create
// struct. It is set just around that call and null otherwise.
CCreateContext* g_pendingContext = nullptr;
}  // namespace

// Registers the frame's standard commands; the lambdas that capture this sit in the frame's own
// command map.
CFrameWnd::CFrameWnd()
{
    // The editing commands work on the edit control that has the focus.
    for (UINT id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_UNDO}) {
        MapCommand(id, [id] { afx::RunEditCommand(id); });
        MapUpdateCommandUI(id, [id](CCmdUI* ui) { ui->Enable(afx::CanRunEditCommand(id)); });
    }
    MapCommand(ID_VIEW_TOOLBAR, [this] {
        if (m_pToolBar != nullptr) {
            ShowControlBar(m_pToolBar, !m_pToolBar->IsWindowVisible());
        }
    });
    MapUpdateCommandUI(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) {
        if (m_pToolBar == nullptr) {
            ui->ContinueRouting();
            return;
        }
        // Tests isHidden instead of visibility: a bar whose frame is not on screen yet is not
        // visible, but counts as hidden only when it was hidden itself, so the check mark stays
        // right.
        ui->SetCheck(m_pToolBar->GetSafeHwnd() != nullptr && !m_pToolBar->GetSafeHwnd()->isHidden());
    });
    MapCommand(ID_VIEW_STATUS_BAR, [this] {
        if (m_pStatusBar != nullptr) {
            ShowControlBar(m_pStatusBar, !m_pStatusBar->IsWindowVisible());
        }
    });
    MapUpdateCommandUI(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) {
        if (m_pStatusBar == nullptr) {
            ui->ContinueRouting();
            return;
        }
        ui->SetCheck(m_pStatusBar->GetSafeHwnd() != nullptr && !m_pStatusBar->GetSafeHwnd()->isHidden());
    });
}

// The removal is repeated here for a frame that is deleted without passing through OnDestroy;
// after OnDestroy it finds nothing and does nothing.
CFrameWnd::~CFrameWnd()
{
    auto& frames = Frames();
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
    if (afx::AppServices* app = afx::RunningApp(); app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
    }
}

// Answers a copy, so a caller can close frames while looping over it; the pointers in the copy are
// not updated when that happens.
std::vector<CFrameWnd*> CFrameWnd::AllFrames()
{
    return Frames();
}

// Null without a window and for frames over another widget, such as an MDI child's QMdiSubWindow.
// LoadFrame relies on this to give menus and accelerators to main windows only.
QMainWindow* CFrameWnd::GetMainWindowWidget() const
{
    return qobject_cast<QMainWindow*>(GetSafeHwnd());
}

QWidget* CFrameWnd::MakeFrameWidget(QWidget* parent)
{
    return new QMainWindow(parent);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

// After FALSE the frame no longer exists: it was deleted here directly, or through DestroyWindow
// once it had a window. It must therefore have been allocated with new.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDResource = nIDResource;
    CREATESTRUCT cs;
    cs.style = dwDefaultStyle;
    cs.hwndParent = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    cs.nID = nIDResource;
    if (m_strTitle.empty()) {
        m_strTitle = AfxExtractSubString(LoadString(nIDResource), 0);
    }
    cs.lpszName = m_strTitle;
    if (!PreCreateWindow(cs)) {
        delete this;
        return FALSE;
    }
    // Read back only now, because PreCreateWindow may have changed the style.
    m_dwStyle = cs.style;
    m_bStartMaximized = (cs.style & WS_MAXIMIZE) != 0;
    QWidget* widget = MakeFrameWidget(cs.hwndParent);
    if (widget == nullptr) {
        delete this;
        return FALSE;
    }
    // Must come before the menus and OnCreate, which find the widget through GetSafeHwnd; menu
    // actions connected earlier would hold a null window.
    Attach(widget, true);
    Frames().push_back(this);
    widget->setWindowTitle(afx::ToQt(m_strTitle));
    if (QIcon icon = afx::FindIcon(nIDResource); !icon.isNull()) {
        widget->setWindowIcon(icon);
    }
    if (GetMainWindowWidget() != nullptr) {
        BuildMenuBar(nIDResource);
        InstallAccelerators(nIDResource);
    }
    g_pendingContext = pContext;
    const int created = OnCreate(&cs);
    g_pendingContext = nullptr;
    if (created == -1) {
        DestroyWindow();  // deletes this frame
        return FALSE;
    }
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return OnCreateClient(lpCreateStruct, g_pendingContext) ? 0 : -1;
}

// Having no context or no view factory is a success: the frame simply starts without a view. FALSE
// makes OnCreate answer -1, and LoadFrame then destroys the frame.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext == nullptr || !pContext->m_pNewViewClass) {
        return TRUE;
    }
    CView* view = pContext->m_pNewViewClass();
    if (view == nullptr) {
        return FALSE;
    }
    pContext->m_pCurrentFrame = this;
    QWidget* parent = GetSafeHwnd();
    // m_pViewActive is not set yet, so OnDestroy would not reach a view that failed here; it has
    // to be deleted on the spot.
    if (!view->CreateView(parent, pContext)) {
        delete view;
        return FALSE;
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parent)) {
        sub->setWidget(view->GetSafeHwnd());
    } else if (QMainWindow* main = GetMainWindowWidget()) {
        main->setCentralWidget(view->GetSafeHwnd());
    }
    // Set directly, not through SetActiveView, so the new view gets no OnActivateView call at this
    // point.
    m_pViewActive = view;
    return TRUE;
}

CView* CFrameWnd::GetActiveView() const
{
    return m_pViewActive;
}

// The member changes before anyone is told, so GetActiveView already answers the new view inside
// both handlers. The old view hears of it first. Setting the same view again notifies nobody.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = m_pViewActive;
    if (old == pViewNew) {
        return;
    }
    m_pViewActive = pViewNew;
    if (bNotify) {
        if (old != nullptr) {
            old->OnActivateView(FALSE, pViewNew, old);
        }
        if (pViewNew != nullptr) {
            pViewNew->OnActivateView(TRUE, pViewNew, old);
        }
    }
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CFrameWnd* frame = GetActiveFrame();
    CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
    return view != nullptr ? view->GetDocument() : nullptr;
}

// With bMakeVisible FALSE the view gets no OnInitialUpdate and the frame is not shown; only the
// title is refreshed.
void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible)
{
    if (bMakeVisible) {
        QPointer<QWidget> widget = GetSafeHwnd();
        if (CView* view = GetActiveView()) {
            view->OnInitialUpdate();
        }
        // The order of the tests matters: when the widget is gone this frame may be deleted too,
        // and GetSafeHwnd would then read freed memory.
        if (widget == nullptr || GetSafeHwnd() != widget) {
            return;  // the initial update closed the frame
        }
        ActivateFrame();
    }
    OnUpdateFrameTitle(TRUE);
}

// nCmdShow -1 means the state chosen at creation: maximized when the style held WS_MAXIMIZE, else
// a plain show.
void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1) {
        nCmdShow = m_bStartMaximized ? SW_SHOWMAXIMIZED : SW_SHOW;
    }
    ShowWindow(nCmdShow);
    if (GetSafeHwnd() != nullptr) {
        GetSafeHwnd()->raise();
        GetSafeHwnd()->activateWindow();
    }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    // Starts from the stored title, not the caption on screen, so repeated calls do not pile up
    // names. With FWS_ADDTOTITLE, "Planner" and a document "Week 12" give "Planner - Week 12".
    std::string title = m_strTitle;
    if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE)) {
        if (CDocument* doc = GetActiveDocument(); doc != nullptr && !doc->GetTitle().empty()) {
            title += " - " + doc->GetTitle();
        }
    }
    GetSafeHwnd()->setWindowTitle(afx::ToQt(title));
}

void CFrameWnd::DockControlBar(CControlBar* pBar)
{
    auto* toolbar = dynamic_cast<CToolBar*>(pBar);
    QMainWindow* main = GetMainWindowWidget();
    if (toolbar == nullptr || main == nullptr || toolbar->GetToolBarWidget() == nullptr) {
        return;
    }
    QToolBar* bar = toolbar->GetToolBarWidget();
    Qt::ToolBarAreas areas;
    // A side counts only when both the bar and the frame allow it. A bar allowing top and left in
    // a frame allowing top and bottom may dock at the top only; with no side in common the bar is
    // fixed and its allowed area falls back to the top.
    const DWORD dock = toolbar->GetDockStyle() & m_dwDockStyle;
    if (dock & CBRS_ALIGN_TOP) {
        areas |= Qt::TopToolBarArea;
    }
    if (dock & CBRS_ALIGN_BOTTOM) {
        areas |= Qt::BottomToolBarArea;
    }
    if (dock & CBRS_ALIGN_LEFT) {
        areas |= Qt::LeftToolBarArea;
    }
    if (dock & CBRS_ALIGN_RIGHT) {
        areas |= Qt::RightToolBarArea;
    }
    bar->setAllowedAreas(areas == Qt::ToolBarAreas() ? Qt::TopToolBarArea : areas);
    bar->setMovable(areas != Qt::ToolBarAreas());
    // The starting side comes from the bar style, not the dock style. When several bits are set,
    // bottom wins over left and left over right; with none of these it is the top.
    const DWORD side = toolbar->GetBarStyle() & CBRS_ALIGN_ANY;
    main->addToolBar(side & CBRS_ALIGN_BOTTOM  ? Qt::BottomToolBarArea
                     : side & CBRS_ALIGN_LEFT  ? Qt::LeftToolBarArea
                     : side & CBRS_ALIGN_RIGHT ? Qt::RightToolBarArea
                                               : Qt::TopToolBarArea,
                     bar);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr) {
        pBar->GetSafeHwnd()->setVisible(bShow != FALSE);
    }
}

void CFrameWnd::SetMessageText(const std::string& text)
{
    if (m_pStatusBar != nullptr) {
        m_pStatusBar->SetPaneText(0, text);
    }
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SetMessageText(CommandPrompt(nID));
}

BOOL CFrameWnd::ExecuteCommand(UINT nID)
{
    if (nID == 0) {
        return FALSE;
    }
    // Asks the update handlers afresh, since the state shown on the menu item may be out of date.
    // A command without any handler comes out disabled and is refused here.
    EnableStateCmdUI state;
    state.m_nID = nID;
    state.DoUpdate(this, TRUE);
    if (!state.enabled) {
        return FALSE;
    }
    afx::RequestIdleUpdate();
    // Has to stay the last step: after it no member may be used.
    return OnCmdMsg(nID, CN_COMMAND, nullptr);  // may destroy this frame
}

void CFrameWnd::UpdateMenuCommandUI(QMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    for (QAction* action : menu->actions()) {
        // Submenus refresh through their own aboutToShow. Hidden items are passed over, among them
        // the recent-file placeholder while real entries stand in for it.
        if (action->menu() != nullptr || action->isSeparator() || !action->isVisible()) {
            continue;
        }
        if (action->property(afx::kCmdIdProperty).toUInt() == 0) {
            continue;
        }
        afx::ActionCmdUI ui(action);
        ui.DoUpdate(this, TRUE);
    }
}

void CFrameWnd::UpdateToolBarCommandUI()
{
    if (m_pToolBar == nullptr) {
        return;
    }
    for (QAction* action : m_pToolBar->GetButtons()) {
        afx::ActionCmdUI ui(action);
        ui.DoUpdate(this, TRUE);
    }
}

// Walks the menus with a stack instead of recursion. UpdateMenuSpecials goes first in each menu,
// so that recent-file entries it has just made also get their state.
void CFrameWnd::UpdateCommandUI()
{
    UpdateToolBarCommandUI();
    std::vector<QMenu*> pending = GetMenuBarMenus();
    while (!pending.empty()) {
        QMenu* menu = pending.back();
        pending.pop_back();
        UpdateMenuSpecials(menu);
        UpdateMenuCommandUI(menu);
        for (QAction* action : menu->actions()) {
            if (action->menu() != nullptr) {
                pending.push_back(action->menu());
            }
        }
    }
}

std::vector<QMenu*> CFrameWnd::GetMenuBarMenus() const
{
    auto it = m_menuSets.find(m_nShownMenu);
    return it == m_menuSets.end() ? std::vector<QMenu*>{} : it->second;
}

// Looks through a menu's own items before its submenus, and starts with the last menu of the bar.
// The visibility test matters for ID_FILE_MRU_FILE1, which the placeholder and the first recent
// file share: whichever of them is showing is found.
QAction* CFrameWnd::FindMenuAction(UINT nID) const
{
    std::vector<QMenu*> pending = GetMenuBarMenus();
    while (!pending.empty()) {
        QMenu* menu = pending.back();
        pending.pop_back();
        for (QAction* action : menu->actions()) {
            if (action->menu() != nullptr) {
                pending.push_back(action->menu());
            } else if (action->property(afx::kCmdIdProperty).toUInt() == nID && action->isVisible()) {
                return action;
            }
        }
    }
    return nullptr;
}

// Calls itself for nested popups. Each menu has a parent, which deletes it, because QMenu::addMenu
// does not take ownership. The frame's widget must be attached already, as the connections hold on
// to it.
QMenu* CFrameWnd::BuildPopup(const afx::MenuItem& item, QWidget* parent)
{
    auto* menu = new QMenu(afx::ToQt(item.text), parent);
    for (const afx::MenuItem& child : item.items) {
        if (child.separator) {
            menu->addSeparator();
        } else if (child.IsPopup()) {
            menu->addMenu(BuildPopup(child, menu));
        } else {
            QAction* action = menu->addAction(afx::ToQt(child.text));
            action->setProperty(afx::kCmdIdProperty, child.id);
            action->setEnabled(!child.grayed);
            if (child.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            action->setStatusTip(afx::ToQt(CommandPrompt(child.id)));
            if (child.id == ID_FILE_MRU_FILE1) {
                action->setProperty(kMruPlaceholder, true);
            }
            ConnectCommand(action, GetSafeHwnd());
        }
    }
    QPointer<QWidget> window = GetSafeHwnd();
    // Refreshes the menu just before it opens. The menu itself is the context object, and the
    // frame is looked up through the QPointer in case it has gone.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [window, menu] {
        if (CFrameWnd* frame = FrameOf(window)) {
            frame->UpdateMenuSpecials(menu);
            frame->UpdateMenuCommandUI(menu);
        }
    });
    return menu;
}

// Each menu set is built once per id and kept, so switching back reuses the same QMenu objects. An
// id without a menu resource leaves the present bar as it is.
void CFrameWnd::BuildMenuBar(UINT nMenuID)
{
    QMainWindow* main = GetMainWindowWidget();
    if (main == nullptr) {
        return;
    }
    if (m_menuSets.count(nMenuID) == 0) {
        const afx::MenuResource* resource = afx::FindMenu(nMenuID);
        if (resource == nullptr) {
            return;
        }
        std::vector<QMenu*> set;
        for (const afx::MenuItem& item : *resource) {
            set.push_back(BuildPopup(item, main));
        }
        m_menuSets[nMenuID] = std::move(set);
    }
    if (m_nShownMenu == nMenuID && !main->menuBar()->actions().isEmpty()) {
        return;
    }
    // Only takes the menus off the bar; they belong to the main window and stay alive in
    // m_menuSets.
    main->menuBar()->clear();
    for (QMenu* menu : m_menuSets[nMenuID]) {
        main->menuBar()->addMenu(menu);
    }
    m_nShownMenu = nMenuID;
}

void CFrameWnd::InstallAccelerators(UINT nID)
{
    const std::vector<afx::Accelerator>* table = afx::FindAccelerators(nID);
    if (table != nullptr && GetSafeHwnd() != nullptr) {
        afx::detail::InstallAcceleratorKeys(GetSafeHwnd(), *table);
    }
}

void CFrameWnd::UpdateMenuSpecials(QMenu* menu)
{
    // The recent files stand in place of their placeholder item.
    QAction* placeholder = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->property(kMruPlaceholder).toBool()) {
            placeholder = action;
        }
    }
    if (placeholder != nullptr) {
        // actions() answers a copy of the list, so deleting entries inside the loop does not
        // disturb it.
        for (QAction* action : menu->actions()) {
            if (action->property(kMruEntry).toBool()) {
                menu->removeAction(action);
                delete action;
            }
        }
        afx::AppServices* app = afx::RunningApp();
        const std::vector<std::string> files = app != nullptr ? app->GetRecentFileList() : std::vector<std::string>{};
        placeholder->setVisible(files.empty());
        for (std::size_t i = 0; i < files.size(); ++i) {
            // Two files a.dat and b.dat become "&1 a.dat" with ID_FILE_MRU_FILE1 and "&2 b.dat"
            // with the id after it. The number is filled in first, so a percent sign in a path is
            // not taken for a place marker.
            auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(afx::ToQt(files[i])), menu);
            action->setProperty(afx::kCmdIdProperty, static_cast<UINT>(ID_FILE_MRU_FILE1 + i));
            action->setProperty(kMruEntry, true);
            // Inserting before the placeholder each time keeps the entries in list order.
            menu->insertAction(placeholder, action);
            ConnectCommand(action, GetSafeHwnd());
        }
    }
}

BOOL CFrameWnd::RouteToViewAndSelf(UINT nID, int nCode, void* pExtra)
{
    if (CView* view = GetActiveView(); view != nullptr && view->OnCmdMsg(nID, nCode, pExtra)) {
        return TRUE;
    }
    // Uses the frame's own map; calling OnCmdMsg here would come back to this function without
    // end.
    return DispatchOwnCommand(nID, nCode, pExtra);
}

// The application comes last, so a view or frame handler for the same id takes precedence over it.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    if (RouteToViewAndSelf(nID, nCode, pExtra)) {
        return TRUE;
    }
    afx::AppServices* app = afx::RunningApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra);
}

// Closing the main frame closes the whole program, so SaveAllModified comes first: when it answers
// false nothing has been closed yet and the frame stays. Any other frame is destroyed straight
// away.
void CFrameWnd::OnClose()
{
    afx::AppServices* app = afx::RunningApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        if (!app->SaveAllModified()) {
            return;
        }
        app->CloseAllDocuments(FALSE);
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    if (m_pViewActive != nullptr) {
        CView* view = m_pViewActive;
        // Cleared before the view is destroyed, so nothing that runs during its destruction can
        // reach it through GetActiveView.
        m_pViewActive = nullptr;
        view->DestroyWindow();  // deletes the view
    }
    m_pToolBar = nullptr;
    m_pStatusBar = nullptr;
    m_bars.clear();
    // Leaves the list now and not only in the destructor, so AllFrames stops listing a frame whose
    // window is going away.
    auto& frames = Frames();
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}

// Losing the main frame ends the event loop, but only while the application is running. The delete
// comes last because everything before it may still use the frame.
void CFrameWnd::PostNcDestroy()
{
    if (afx::AppServices* app = afx::RunningApp(); app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        if (app->IsRunning()) {
            QCoreApplication::quit();
        }
    }
    delete this;
}
