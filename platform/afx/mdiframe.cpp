/*
 * Hosts the child frames of a multi-document program in a QMdiArea and keeps one of them as the
 * active child. The area's activation signal, MDIActivate and OnChildGone all end in
 * OnChildActivated, which swaps the menu bar, refreshes the title and tells the old and new views.
 * Commands go to the active child first and then to the frame's own map, filled in the
 * constructor. The children are not stored: GetChildren reads them from the area in creation
 * order, and that order numbers the Window menu entries and their command ids. OnCreateClient has
 * to run before there is an area; until then the child operations do nothing.
 */
#include "platform/afx/mdiframe.h"

#include "platform/afx/mdichild.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>

namespace {

// Marks the actions that UpdateMenuSpecials adds, so that its next run can remove those and leave
// the fixed items alone.
constexpr const char* kWindowEntry = "afxWindowEntry";

// Recognises the menu by the commands directly in it, as its title may differ; pop-ups nested
// inside it are not searched.
bool IsWindowMenu(const QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        const UINT id = a->property(afx::kCmdIdProperty).toUInt();
        if (id == ID_WINDOW_NEW || id == ID_WINDOW_CASCADE || id == ID_WINDOW_TILE_HORZ || id == ID_WINDOW_ARRANGE) {
            return true;
        }
    }
    return false;
}

}  // namespace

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
    // These commands are greyed while no child is active.
    auto needsChild = [this](CCmdUI* ui) { ui->Enable(MDIGetActive() != nullptr); };
    MapUpdateCommandUI(ID_WINDOW_NEW, needsChild);
    MapUpdateCommandUI(ID_WINDOW_CASCADE, needsChild);
    MapUpdateCommandUI(ID_WINDOW_TILE_HORZ, needsChild);
    MapUpdateCommandUI(ID_WINDOW_TILE_VERT, needsChild);
    MapUpdateCommandUI(ID_WINDOW_ARRANGE, needsChild);
    // The id's distance from the first one is the child's place in creation order:
    // AFX_IDM_FIRST_MDICHILD + 2 activates the third child. The bounds check covers an id that has
    // no child, for instance after one was closed.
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
    // The handler holds the window through a QPointer, which turns null when the window dies, and
    // looks the frame up afresh on each signal instead of capturing this.
    QPointer<QWidget> window = main;
    QObject::connect(m_pMdiArea, &QMdiArea::subWindowActivated, m_pMdiArea, [window](QMdiSubWindow* sub) {
        auto* frame = dynamic_cast<CMDIFrameWnd*>(afx::detail::FrameOf(window));
        if (frame == nullptr) {
            return;
        }
        // Qt sends a null subwindow when none is active any more, which is the case handled below.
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
        // The newest child takes over; with none left, null brings back the frame's own menu.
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

// Builds a new list on each call, so callers may destroy children while they walk it. Subwindows
// that do not belong to a CMDIChildWnd are left out, and the list is empty before the area exists.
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
    // Called directly as well, since Qt sends no signal when the subwindow is already its active
    // one. If the signal did arrive, this second call returns at once because the child is already
    // recorded.
    OnChildActivated(pChild);
}

void CMDIFrameWnd::OnChildActivated(CMDIChildWnd* pChild)
{
    if (pChild == m_pActiveChild) {
        return;
    }
    CMDIChildWnd* old = m_pActiveChild;
    // Recorded before the menu, title and views are touched, so code they run already sees the new
    // child through MDIGetActive.
    m_pActiveChild = pChild;
    CView* oldView = old != nullptr ? old->GetActiveView() : nullptr;
    CView* newView = pChild != nullptr ? pChild->GetActiveView() : nullptr;
    // The menu of the active board window, or the frame's own without one.
    UINT menu = m_nIDResource;
    // The template's resource id is taken only if a menu exists under it; otherwise the frame's
    // own menu stays in use.
    if (pChild != nullptr && pChild->GetDocTemplate() != nullptr &&
        afx::FindMenu(pChild->GetDocTemplate()->GetResourceId()) != nullptr) {
        menu = pChild->GetDocTemplate()->GetResourceId();
    }
    BuildMenuBar(menu);
    OnUpdateFrameTitle(TRUE);
    if (oldView != nullptr) {
        oldView->OnActivateView(FALSE, newView, oldView);
    }
    // The old view's handler may itself have activated another child. That nested call has then
    // told its own view, and this one must not announce an outdated choice.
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
    // Cleared first so that OnChildActivated finds no old child and does not ask the departing one
    // for its view.
    m_pActiveChild = nullptr;
    const std::vector<CMDIChildWnd*> children = GetChildren();
    CMDIChildWnd* next = nullptr;
    if (m_pMdiArea != nullptr) {
        next = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(m_pMdiArea->currentSubWindow()));
    }
    // Without a current subwindow the newest child is next: of A, B and C it is C.
    if (next == nullptr && !children.empty()) {
        next = children.back();
    }
    // OnChildActivated(nullptr) would return early here, as the active child is already null, so
    // the menu, title and idle update are done in place.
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

void CMDIFrameWnd::UpdateMenuSpecials(QMenu* menu)
{
    CFrameWnd::UpdateMenuSpecials(menu);
    // The Window menu lists the board windows.
    if (!IsWindowMenu(menu)) {
        return;
    }
    // actions() returns a copy of the list, so removing and deleting entries does not disturb the
    // loop.
    for (QAction* action : menu->actions()) {
        if (action->property(kWindowEntry).toBool()) {
            menu->removeAction(action);
            delete action;
        }
    }
    const std::vector<CMDIChildWnd*> children = GetChildren();
    if (children.empty()) {
        return;
    }
    QAction* separator = menu->addSeparator();
    separator->setProperty(kWindowEntry, true);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const QString title = children[i]->GetSafeHwnd() != nullptr ? children[i]->GetSafeHwnd()->windowTitle() : "";
        // The first child titled Plan1 becomes "&1 Plan1", with its number as the access key.
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        // The id must use the same index as the command range set up in the constructor, or the
        // entry would activate a different child.
        action->setProperty(afx::kCmdIdProperty, static_cast<UINT>(AFX_IDM_FIRST_MDICHILD + i));
        action->setProperty(kWindowEntry, true);
        action->setCheckable(true);
        action->setChecked(children[i] == MDIGetActive());
        afx::detail::ConnectCommand(action, GetSafeHwnd());
    }
}

// The active child and its view get the first chance; the frame handles what they leave, so a
// child can override a frame command.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    if (m_pActiveChild != nullptr && m_pActiveChild->GetSafeHwnd() != nullptr) {
        if (m_pActiveChild->RouteToViewAndSelf(nID, nCode, pExtra)) {
            return TRUE;
        }
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra);
}

// Opens a further frame on the active child's document, through that document's template. Without
// an active child, a document or a template nothing happens.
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
    // The children go while the frame and its area still exist, since closing one can call back
    // into the frame.
    for (CMDIChildWnd* child : GetChildren()) {
        child->DestroyWindow();
    }
    // Cleared again after the loop, because a child activated while others were closing may be
    // gone by now.
    m_pActiveChild = nullptr;
    CFrameWnd::OnDestroy();
}
