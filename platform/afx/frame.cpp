#include "platform/afx/frame.h"

#include "platform/afx/app.h"
#include "platform/afx/strings.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace {

constexpr const char* kCmdId = "cmdId";
constexpr const char* kMruEntry = "afxMruEntry";
constexpr const char* kMruPlaceholder = "afxMruPlaceholder";
constexpr const char* kWindowEntry = "afxWindowEntry";

std::vector<CFrameWnd*>& Frames()
{
    static std::vector<CFrameWnd*> frames;
    return frames;
}

// The frame that owns a menu or toolbar action: the main frame of its window.
CFrameWnd* FrameOf(const QPointer<QWidget>& window)
{
    if (window == nullptr) {
        return nullptr;
    }
    return dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(window));
}

void ConnectCommand(QAction* action, QWidget* frameWidget)
{
    QPointer<QWidget> window = frameWidget;
    QObject::connect(action, &QAction::triggered, action, [window, action] {
        if (CFrameWnd* frame = FrameOf(window)) {
            frame->ExecuteCommand(action->property(kCmdId).toUInt());
        }
    });
}

// A command's prompt (status bar) and tip (tooltip): the two parts of its
// string.
std::string PromptOf(UINT id)
{
    return AfxExtractSubString(LoadString(id), 0);
}

std::string TipOf(UINT id)
{
    return AfxExtractSubString(LoadString(id), 1);
}

class EnableStateCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        enabled = bOn;
    }
    BOOL enabled = TRUE;
};

bool IsWindowMenu(const QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        const UINT id = a->property(kCmdId).toUInt();
        if (id == ID_WINDOW_NEW || id == ID_WINDOW_CASCADE || id == ID_WINDOW_TILE_HORZ || id == ID_WINDOW_ARRANGE) {
            return true;
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Toolbar

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_pFrame = dynamic_cast<CFrameWnd*>(pParentWnd);
    if (m_pFrame == nullptr || m_pFrame->GetMainWindowWidget() == nullptr || GetSafeHwnd() != nullptr) {
        return FALSE;
    }
    auto* bar = new QToolBar(m_pFrame->GetMainWindowWidget());
    bar->setObjectName(QStringLiteral("toolbar%1").arg(nID));
    bar->setMovable(false);
    bar->setProperty(afx::kCtrlIdProperty, nID);
    Attach(bar, true);
    m_dwStyle = dwStyle;
    m_pFrame->GetMainWindowWidget()->addToolBar(
        dwStyle & CBRS_ALIGN_BOTTOM ? Qt::BottomToolBarArea : Qt::TopToolBarArea, bar);
    m_pFrame->m_pToolBar = this;
    m_pFrame->m_bars.push_back(this);
    bar->setVisible(dwStyle & WS_VISIBLE);
    return TRUE;
}

QToolBar* CToolBar::GetToolBarWidget() const
{
    return qobject_cast<QToolBar*>(GetSafeHwnd());
}

BOOL CToolBar::LoadToolBar(UINT nID)
{
    QToolBar* bar = GetToolBarWidget();
    const afx::ToolBarResource* resource = afx::FindToolBar(nID);
    if (bar == nullptr || resource == nullptr) {
        return FALSE;
    }
    bar->clear();
    bar->setIconSize(resource->buttonSize);
    for (UINT id : resource->buttons) {
        if (id == ID_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        auto it = resource->icons.find(id);
        QAction* action = bar->addAction(it != resource->icons.end() ? it->second : QIcon(), QString());
        action->setProperty(kCmdId, id);
        ConnectCommand(action, m_pFrame->GetSafeHwnd());
    }
    ApplyTips();
    return TRUE;
}

void CToolBar::SetBarStyle(DWORD dwStyle)
{
    CControlBar::SetBarStyle(dwStyle);
    ApplyTips();
}

namespace {
// Keeps the tips of a toolbar's buttons hidden while the bar's style has no
// CBRS_TOOLTIPS.
class ToolTipGate : public QObject {
public:
    ToolTipGate(QToolBar* bar) : QObject(bar), m_bar(bar) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip) {
            return false;
        }
        auto* toolbar = dynamic_cast<CToolBar*>(CWnd::FromHandlePermanent(m_bar));
        return toolbar != nullptr && !(toolbar->GetBarStyle() & CBRS_TOOLTIPS);
    }

private:
    QPointer<QToolBar> m_bar;
};
}  // namespace

void CToolBar::ApplyTips()
{
    QToolBar* bar = GetToolBarWidget();
    for (QAction* action : GetButtons()) {
        if (QWidget* button = bar->widgetForAction(action);
            button != nullptr && !button->property("afxTipGate").toBool()) {
            button->setProperty("afxTipGate", true);
            button->installEventFilter(new ToolTipGate(bar));
        }
        const UINT id = action->property(kCmdId).toUInt();
        const std::string tip = TipOf(id);
        action->setText(afx::ToQt(tip.empty() ? PromptOf(id) : tip));
        action->setToolTip(m_dwStyle & CBRS_TOOLTIPS ? afx::ToQt(tip) : QString());
        action->setStatusTip(m_dwStyle & CBRS_FLYBY ? afx::ToQt(PromptOf(id)) : QString());
    }
}

std::vector<QAction*> CToolBar::GetButtons() const
{
    std::vector<QAction*> buttons;
    if (QToolBar* bar = GetToolBarWidget()) {
        for (QAction* action : bar->actions()) {
            if (!action->isSeparator()) {
                buttons.push_back(action);
            }
        }
    }
    return buttons;
}

// ---------------------------------------------------------------------------
// Status bar

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd);
    if (frame == nullptr || frame->GetMainWindowWidget() == nullptr || GetSafeHwnd() != nullptr) {
        return FALSE;
    }
    auto* bar = new QStatusBar(frame->GetMainWindowWidget());
    bar->setProperty(afx::kCtrlIdProperty, nID);
    frame->GetMainWindowWidget()->setStatusBar(bar);
    Attach(bar, true);
    m_dwStyle = dwStyle;
    frame->m_pStatusBar = this;
    frame->m_bars.push_back(this);
    bar->setVisible(dwStyle & WS_VISIBLE);
    return TRUE;
}

QStatusBar* CStatusBar::GetStatusBarWidget() const
{
    return qobject_cast<QStatusBar*>(GetSafeHwnd());
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    QStatusBar* bar = GetStatusBarWidget();
    if (bar == nullptr || (lpIDArray == nullptr && nIDCount > 0)) {
        return FALSE;
    }
    for (QLabel* label : m_panes) {
        bar->removeWidget(label);
        delete label;
    }
    m_panes.clear();
    m_ids.assign(lpIDArray, lpIDArray + nIDCount);
    for (int i = 0; i < nIDCount; ++i) {
        const UINT id = lpIDArray[i];
        auto* label = new QLabel(bar);
        label->setProperty(afx::kCtrlIdProperty, id);
        if (i == 0 && id == ID_SEPARATOR) {
            label->setText(afx::ToQt(LoadString(AFX_IDS_IDLEMESSAGE)));
            bar->addWidget(label, 1);
        } else {
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            if (id != ID_SEPARATOR) {
                label->setText(afx::ToQt(LoadString(id)));
                // The key-lock states cannot be read here; the pane shows
                // its name greyed, as an indicator that is off.
                label->setEnabled(false);
            }
            bar->addPermanentWidget(label);
        }
        m_panes.push_back(label);
    }
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int nIndex, const std::string& text, BOOL)
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        return FALSE;
    }
    m_panes[static_cast<std::size_t>(nIndex)]->setText(afx::ToQt(text));
    return TRUE;
}

std::string CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        return {};
    }
    return afx::FromQt(m_panes[static_cast<std::size_t>(nIndex)]->text());
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        if (m_ids[i] == nIDFind) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_ids[static_cast<std::size_t>(nIndex)] : 0;
}

// ---------------------------------------------------------------------------
// CFrameWnd

namespace {
CCreateContext* g_pendingContext = nullptr;
}  // namespace

CFrameWnd::CFrameWnd()
{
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

CFrameWnd::~CFrameWnd()
{
    auto& frames = Frames();
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
    }
}

std::vector<CFrameWnd*> CFrameWnd::AllFrames()
{
    return Frames();
}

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
    m_dwStyle = cs.style;
    m_bStartMaximized = (cs.style & WS_MAXIMIZE) != 0;
    QWidget* widget = MakeFrameWidget(cs.hwndParent);
    if (widget == nullptr) {
        delete this;
        return FALSE;
    }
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
    if (!view->CreateView(parent, pContext)) {
        delete view;
        return FALSE;
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parent)) {
        sub->setWidget(view->GetSafeHwnd());
    } else if (QMainWindow* main = GetMainWindowWidget()) {
        main->setCentralWidget(view->GetSafeHwnd());
    }
    m_pViewActive = view;
    return TRUE;
}

CView* CFrameWnd::GetActiveView() const
{
    return m_pViewActive;
}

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

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible)
{
    if (bMakeVisible) {
        QPointer<QWidget> widget = GetSafeHwnd();
        if (CView* view = GetActiveView()) {
            view->OnInitialUpdate();
        }
        if (widget == nullptr || GetSafeHwnd() != widget) {
            return;  // the initial update closed the frame
        }
        ActivateFrame();
    }
    OnUpdateFrameTitle(TRUE);
}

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
    SetMessageText(PromptOf(nID));
}

BOOL CFrameWnd::ExecuteCommand(UINT nID)
{
    if (nID == 0) {
        return FALSE;
    }
    EnableStateCmdUI state;
    state.m_nID = nID;
    state.DoUpdate(this, TRUE);
    if (!state.enabled) {
        return FALSE;
    }
    afx::RequestIdleUpdate();
    return OnCmdMsg(nID, CN_COMMAND, nullptr);  // may destroy this frame
}

void CFrameWnd::UpdateMenuCommandUI(QMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr || action->isSeparator() || !action->isVisible()) {
            continue;
        }
        if (action->property(kCmdId).toUInt() == 0) {
            continue;
        }
        CActionCmdUI ui(action);
        ui.DoUpdate(this, TRUE);
    }
}

void CFrameWnd::UpdateToolBarCommandUI()
{
    if (m_pToolBar == nullptr) {
        return;
    }
    for (QAction* action : m_pToolBar->GetButtons()) {
        CActionCmdUI ui(action);
        ui.DoUpdate(this, TRUE);
    }
}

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

QAction* CFrameWnd::FindMenuAction(UINT nID) const
{
    std::vector<QMenu*> pending = GetMenuBarMenus();
    while (!pending.empty()) {
        QMenu* menu = pending.back();
        pending.pop_back();
        for (QAction* action : menu->actions()) {
            if (action->menu() != nullptr) {
                pending.push_back(action->menu());
            } else if (action->property(kCmdId).toUInt() == nID && action->isVisible()) {
                return action;
            }
        }
    }
    return nullptr;
}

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
            action->setProperty(kCmdId, child.id);
            action->setEnabled(!child.grayed);
            if (child.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            action->setStatusTip(afx::ToQt(PromptOf(child.id)));
            if (child.id == ID_FILE_MRU_FILE1) {
                action->setProperty(kMruPlaceholder, true);
            }
            ConnectCommand(action, GetSafeHwnd());
        }
    }
    QPointer<QWidget> window = GetSafeHwnd();
    QObject::connect(menu, &QMenu::aboutToShow, menu, [window, menu] {
        if (CFrameWnd* frame = FrameOf(window)) {
            frame->UpdateMenuSpecials(menu);
            frame->UpdateMenuCommandUI(menu);
        }
    });
    return menu;
}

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
    main->menuBar()->clear();
    for (QMenu* menu : m_menuSets[nMenuID]) {
        main->menuBar()->addMenu(menu);
    }
    m_nShownMenu = nMenuID;
}

void CFrameWnd::InstallAccelerators(UINT nID)
{
    const std::vector<afx::Accelerator>* table = afx::FindAccelerators(nID);
    QWidget* widget = GetSafeHwnd();
    if (table == nullptr || widget == nullptr) {
        return;
    }
    for (const afx::Accelerator& accel : *table) {
        auto* action = new QAction(widget);
        action->setShortcut(accel.key);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setProperty(kCmdId, accel.id);
        action->setProperty("afxAccelerator", true);
        widget->addAction(action);
        ConnectCommand(action, widget);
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
        for (QAction* action : menu->actions()) {
            if (action->property(kMruEntry).toBool()) {
                menu->removeAction(action);
                delete action;
            }
        }
        CWinApp* app = AfxGetApp();
        const std::vector<std::string> files = app != nullptr ? app->GetRecentFileList() : std::vector<std::string>{};
        placeholder->setVisible(files.empty());
        for (std::size_t i = 0; i < files.size(); ++i) {
            auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(afx::ToQt(files[i])), menu);
            action->setProperty(kCmdId, static_cast<UINT>(ID_FILE_MRU_FILE1 + i));
            action->setProperty(kMruEntry, true);
            menu->insertAction(placeholder, action);
            ConnectCommand(action, GetSafeHwnd());
        }
    }
    // The Window menu lists the board windows.
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(this);
    if (mdi == nullptr || !IsWindowMenu(menu)) {
        return;
    }
    for (QAction* action : menu->actions()) {
        if (action->property(kWindowEntry).toBool()) {
            menu->removeAction(action);
            delete action;
        }
    }
    const std::vector<CMDIChildWnd*> children = mdi->GetChildren();
    if (children.empty()) {
        return;
    }
    QAction* separator = menu->addSeparator();
    separator->setProperty(kWindowEntry, true);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const QString title = children[i]->GetSafeHwnd() != nullptr ? children[i]->GetSafeHwnd()->windowTitle() : "";
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        action->setProperty(kCmdId, static_cast<UINT>(AFX_IDM_FIRST_MDICHILD + i));
        action->setProperty(kWindowEntry, true);
        action->setCheckable(true);
        action->setChecked(children[i] == mdi->MDIGetActive());
        ConnectCommand(action, GetSafeHwnd());
    }
}

BOOL CFrameWnd::RouteToViewAndSelf(UINT nID, int nCode, void* pExtra)
{
    if (CView* view = GetActiveView(); view != nullptr && view->OnCmdMsg(nID, nCode, pExtra)) {
        return TRUE;
    }
    return DispatchOwnCommand(nID, nCode, pExtra);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    if (RouteToViewAndSelf(nID, nCode, pExtra)) {
        return TRUE;
    }
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra);
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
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
        m_pViewActive = nullptr;
        view->DestroyWindow();  // deletes the view
    }
    m_pToolBar = nullptr;
    m_pStatusBar = nullptr;
    m_bars.clear();
    auto& frames = Frames();
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}

void CFrameWnd::PostNcDestroy()
{
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        if (app->IsRunning()) {
            QCoreApplication::quit();
        }
    }
    delete this;
}

// ---------------------------------------------------------------------------
// CMDIFrameWnd

CMDIFrameWnd::CMDIFrameWnd()
{
    MapCommand(ID_WINDOW_NEW, [this] { OnWindowNew(); });
    MapCommand(ID_WINDOW_CASCADE, [this] {
        if (m_pMdiArea != nullptr) {
            m_pMdiArea->cascadeSubWindows();
        }
    });
    MapCommand(ID_WINDOW_TILE_HORZ, [this] {
        if (m_pMdiArea != nullptr) {
            m_pMdiArea->tileSubWindows();
        }
    });
    MapCommand(ID_WINDOW_TILE_VERT, [this] {
        if (m_pMdiArea != nullptr) {
            m_pMdiArea->tileSubWindows();
        }
    });
    // Minimised board windows line up by themselves.
    MapCommand(ID_WINDOW_ARRANGE, [] {});
    auto needsChild = [this](CCmdUI* ui) { ui->Enable(MDIGetActive() != nullptr); };
    MapUpdateCommandUI(ID_WINDOW_NEW, needsChild);
    MapUpdateCommandUI(ID_WINDOW_CASCADE, needsChild);
    MapUpdateCommandUI(ID_WINDOW_TILE_HORZ, needsChild);
    MapUpdateCommandUI(ID_WINDOW_TILE_VERT, needsChild);
    MapUpdateCommandUI(ID_WINDOW_ARRANGE, needsChild);
    MapCommandRange(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + 0xFE, [this](UINT id) {
        const std::vector<CMDIChildWnd*> children = GetChildren();
        const std::size_t index = id - AFX_IDM_FIRST_MDICHILD;
        if (index < children.size()) {
            MDIActivate(children[index]);
        }
    });
    MapUpdateCommandUIRange(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + 0xFE, [this](CCmdUI* ui) {
        const std::vector<CMDIChildWnd*> children = GetChildren();
        const std::size_t index = ui->m_nID - AFX_IDM_FIRST_MDICHILD;
        ui->Enable(index < children.size());
        ui->SetCheck(index < children.size() && children[index] == MDIGetActive());
    });
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    QMainWindow* main = GetMainWindowWidget();
    if (main == nullptr) {
        return FALSE;
    }
    m_pMdiArea = new QMdiArea(main);
    main->setCentralWidget(m_pMdiArea);
    QPointer<QWidget> window = main;
    QObject::connect(m_pMdiArea, &QMdiArea::subWindowActivated, m_pMdiArea, [window](QMdiSubWindow* sub) {
        auto* frame = dynamic_cast<CMDIFrameWnd*>(FrameOf(window));
        if (frame == nullptr) {
            return;
        }
        auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(sub));
        if (child != nullptr) {
            frame->OnChildActivated(child);
            return;
        }
        // Nothing active: the area only lost the focus to another window
        // while its child is still there, or the active child went away.
        const std::vector<CMDIChildWnd*> children = frame->GetChildren();
        if (frame->m_pActiveChild != nullptr &&
            std::find(children.begin(), children.end(), frame->m_pActiveChild) != children.end()) {
            return;
        }
        frame->OnChildActivated(children.empty() ? nullptr : children.back());
    });
    return TRUE;
}

QMdiArea* CMDIFrameWnd::GetMdiArea() const
{
    return m_pMdiArea;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    return m_pActiveChild;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    return m_pActiveChild != nullptr ? static_cast<CFrameWnd*>(m_pActiveChild) : this;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildren() const
{
    std::vector<CMDIChildWnd*> children;
    if (m_pMdiArea == nullptr) {
        return children;
    }
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(sub))) {
            children.push_back(child);
        }
    }
    return children;
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* pChild)
{
    if (pChild == nullptr || m_pMdiArea == nullptr || pChild->GetSubWindow() == nullptr) {
        return;
    }
    m_pMdiArea->setActiveSubWindow(pChild->GetSubWindow());
    OnChildActivated(pChild);
}

void CMDIFrameWnd::OnChildActivated(CMDIChildWnd* pChild)
{
    if (pChild == m_pActiveChild) {
        return;
    }
    CMDIChildWnd* old = m_pActiveChild;
    m_pActiveChild = pChild;
    CView* oldView = old != nullptr ? old->GetActiveView() : nullptr;
    CView* newView = pChild != nullptr ? pChild->GetActiveView() : nullptr;
    // The menu of the active board window, or the frame's own without one.
    UINT menu = m_nIDResource;
    if (pChild != nullptr && pChild->GetDocTemplate() != nullptr &&
        afx::FindMenu(pChild->GetDocTemplate()->GetResourceId()) != nullptr) {
        menu = pChild->GetDocTemplate()->GetResourceId();
    }
    BuildMenuBar(menu);
    OnUpdateFrameTitle(TRUE);
    if (oldView != nullptr) {
        oldView->OnActivateView(FALSE, newView, oldView);
    }
    if (newView != nullptr && m_pActiveChild == pChild) {
        newView->OnActivateView(TRUE, newView, oldView);
    }
    afx::RequestIdleUpdate();
}

void CMDIFrameWnd::OnChildGone(CMDIChildWnd* pChild)
{
    if (m_pActiveChild != pChild) {
        OnUpdateFrameTitle(TRUE);
        return;
    }
    m_pActiveChild = nullptr;
    const std::vector<CMDIChildWnd*> children = GetChildren();
    CMDIChildWnd* next = nullptr;
    if (m_pMdiArea != nullptr) {
        next = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(m_pMdiArea->currentSubWindow()));
    }
    if (next == nullptr && !children.empty()) {
        next = children.back();
    }
    if (next == nullptr) {
        BuildMenuBar(m_nIDResource);
        OnUpdateFrameTitle(TRUE);
        afx::RequestIdleUpdate();
        return;
    }
    OnChildActivated(next);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL)
{
    // The frame keeps its own title; a maximised board window shows its
    // title in brackets after it ("dorvane - [Plan1]"), which the MDI area
    // adds and keeps up to date itself, and a board window that is not
    // maximised shows its title in its own caption.
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    if (m_pActiveChild != nullptr && m_pActiveChild->GetSubWindow() != nullptr &&
        m_pActiveChild->GetSubWindow()->isMaximized()) {
        return;
    }
    GetSafeHwnd()->setWindowTitle(afx::ToQt(m_strTitle));
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    if (m_pActiveChild != nullptr && m_pActiveChild->GetSafeHwnd() != nullptr) {
        if (m_pActiveChild->RouteToViewAndSelf(nID, nCode, pExtra)) {
            return TRUE;
        }
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra);
}

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active != nullptr ? active->GetActiveDocument() : nullptr;
    CDocTemplate* tmpl = doc != nullptr ? doc->GetDocTemplate() : nullptr;
    if (tmpl == nullptr) {
        return;
    }
    CFrameWnd* frame = tmpl->CreateNewFrame(doc, active);
    if (frame != nullptr) {
        tmpl->InitialUpdateFrame(frame, doc);
    }
}

void CMDIFrameWnd::OnClose()
{
    CFrameWnd::OnClose();
}

void CMDIFrameWnd::OnDestroy()
{
    for (CMDIChildWnd* child : GetChildren()) {
        child->DestroyWindow();
    }
    m_pActiveChild = nullptr;
    CFrameWnd::OnDestroy();
}

// ---------------------------------------------------------------------------
// CMDIChildWnd

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd() = default;

QMdiSubWindow* CMDIChildWnd::GetSubWindow() const
{
    return qobject_cast<QMdiSubWindow*>(GetSafeHwnd());
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_pMDIFrame = dynamic_cast<CMDIFrameWnd*>(pParentWnd != nullptr ? pParentWnd : AfxGetMainWnd());
    if (m_pMDIFrame == nullptr || m_pMDIFrame->GetMdiArea() == nullptr) {
        delete this;
        return FALSE;
    }
    m_strTitle = " ";  // the document's title replaces it
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, m_pMDIFrame, pContext);
}

QWidget* CMDIChildWnd::MakeFrameWidget(QWidget*)
{
    auto* sub = new QMdiSubWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    m_pMDIFrame->GetMdiArea()->addSubWindow(sub);
    return sub;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1) {
        nCmdShow = m_bStartMaximized ? SW_SHOWMAXIMIZED : SW_SHOW;
    }
    ShowWindow(nCmdShow);
    MDIActivate();
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame != nullptr) {
        m_pMDIFrame->MDIActivate(this);
    }
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL)
{
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    std::string title;
    if (CView* view = GetActiveView(); view != nullptr && view->GetDocument() != nullptr) {
        title = view->GetDocument()->GetTitle();
    }
    if (m_nWindow > 0) {
        title += ":" + std::to_string(m_nWindow);
    }
    GetSafeHwnd()->setWindowTitle(afx::ToQt(title));
    if (m_pMDIFrame != nullptr) {
        m_pMDIFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CMDIChildWnd::OnClose()
{
    CDocument* doc = GetActiveDocument();
    if (doc != nullptr && !doc->CanCloseFrame(this)) {
        return;
    }
    // The last frame of a document closes the document.
    if (doc != nullptr) {
        int frames = 0;
        for (CView* view : doc->GetViews()) {
            if (view->GetParentFrame() != nullptr && view->GetParentFrame() != this) {
                ++frames;
            }
        }
        if (frames == 0) {
            doc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

BOOL CMDIChildWnd::DestroyWindow()
{
    CMDIFrameWnd* mdi = m_pMDIFrame;
    QMdiSubWindow* sub = GetSubWindow();
    if (sub == nullptr) {
        return FALSE;
    }
    CDocument* doc = GetActiveDocument();
    sub->hide();
    if (mdi != nullptr && mdi->GetMdiArea() != nullptr) {
        mdi->GetMdiArea()->removeSubWindow(sub);
    }
    CMDIChildWnd* self = this;
    // The document may go with its last view; its other frames renumber.
    std::vector<CDocument*> docs;
    if (CDocTemplate* tmpl = m_pTemplate) {
        docs = tmpl->GetDocuments();
    }
    CFrameWnd::DestroyWindow();  // deletes this frame
    if (mdi != nullptr) {
        mdi->OnChildGone(self);
    }
    if (doc != nullptr && std::find(docs.begin(), docs.end(), doc) != docs.end()) {
        // Still alive only when it kept other views.
        for (CFrameWnd* frame : CFrameWnd::AllFrames()) {
            if (frame->GetActiveDocument() == doc) {
                doc->UpdateFrameCounts();
                break;
            }
        }
    }
    return TRUE;
}

BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    if (RouteToViewAndSelf(nID, nCode, pExtra)) {
        return TRUE;
    }
    return m_pMDIFrame != nullptr && m_pMDIFrame->CFrameWnd::OnCmdMsg(nID, nCode, pExtra);
}

// ---------------------------------------------------------------------------
// Pop-up menus

namespace afx {
namespace {
PopupMenuHook& MenuHook()
{
    static PopupMenuHook hook;
    return hook;
}

void FillMenu(QMenu* menu, const MenuItem& item)
{
    for (const MenuItem& child : item.items) {
        if (child.separator) {
            menu->addSeparator();
        } else if (child.IsPopup()) {
            FillMenu(menu->addMenu(ToQt(child.text)), child);
        } else {
            QAction* action = menu->addAction(ToQt(child.text));
            action->setProperty(kCmdId, child.id);
            action->setEnabled(!child.grayed);
            action->setCheckable(child.checked);
            action->setChecked(child.checked);
        }
    }
}
}  // namespace

PopupMenuHook SetPopupMenuHook(PopupMenuHook hook)
{
    PopupMenuHook old = std::move(MenuHook());
    MenuHook() = std::move(hook);
    return old;
}
}  // namespace afx

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    const afx::MenuResource* resource = afx::FindMenu(nIDResource);
    if (resource == nullptr) {
        return FALSE;
    }
    m_resource = *resource;
    m_popup = afx::MenuItem::Popup({}, m_resource);
    m_pItem = &m_popup;
    m_subMenus.clear();
    return TRUE;
}

CMenu* CMenu::GetSubMenu(int nPos)
{
    if (m_pItem == nullptr || nPos < 0 || static_cast<std::size_t>(nPos) >= m_pItem->items.size() ||
        !m_pItem->items[static_cast<std::size_t>(nPos)].IsPopup()) {
        return nullptr;
    }
    auto sub = std::make_unique<CMenu>();
    sub->m_pItem = &m_pItem->items[static_cast<std::size_t>(nPos)];
    m_subMenus.push_back(std::move(sub));
    return m_subMenus.back().get();
}

namespace {
afx::MenuItem* FindItem(afx::MenuItem* menu, UINT id)
{
    if (menu == nullptr) {
        return nullptr;
    }
    for (afx::MenuItem& child : menu->items) {
        if (child.IsPopup()) {
            if (afx::MenuItem* found = FindItem(&child, id)) {
                return found;
            }
        } else if (!child.separator && child.id == id) {
            return &child;
        }
    }
    return nullptr;
}
}  // namespace

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    afx::MenuItem* item = FindItem(m_pItem, nIDEnableItem);
    if (item == nullptr) {
        return static_cast<UINT>(-1);
    }
    const UINT previous = item->grayed ? MF_GRAYED : MF_ENABLED;
    item->grayed = (nEnable & (MF_GRAYED | MF_DISABLED)) != 0;
    return previous;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    afx::MenuItem* item = FindItem(m_pItem, nIDCheckItem);
    if (item == nullptr) {
        return static_cast<UINT>(-1);
    }
    const UINT previous = item->checked ? MF_CHECKED : MF_UNCHECKED;
    item->checked = (nCheck & MF_CHECKED) != 0;
    return previous;
}

UINT CMenu::GetMenuState(UINT nID, UINT) const
{
    afx::MenuItem* item = FindItem(m_pItem, nID);
    if (item == nullptr) {
        return static_cast<UINT>(-1);
    }
    return (item->grayed ? MF_GRAYED : 0) | (item->checked ? MF_CHECKED : 0);
}

BOOL CMenu::TrackPopupMenu(UINT, int x, int y, CWnd* pWnd)
{
    if (m_pItem == nullptr) {
        return FALSE;
    }
    UINT chosen = 0;
    if (afx::MenuHook()) {
        chosen = afx::MenuHook()({m_pItem, CPoint{x, y}, pWnd});
        // A greyed item cannot be chosen.
        if (const afx::MenuItem* item = FindItem(m_pItem, chosen); item == nullptr || item->grayed) {
            chosen = 0;
        }
    } else {
        QMenu menu(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr);
        afx::FillMenu(&menu, *m_pItem);
        if (QAction* action = menu.exec(QPoint(x, y))) {
            chosen = action->property(kCmdId).toUInt();
        }
    }
    if (chosen != 0 && pWnd != nullptr) {
        pWnd->OnCmdMsg(chosen, CN_COMMAND, nullptr);
    }
    return TRUE;
}

void CMenu::DestroyMenu()
{
    m_subMenus.clear();
    m_pItem = nullptr;
    m_resource.clear();
}
