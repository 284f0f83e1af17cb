#include "platform/afx/mdichild.h"

#include "platform/afx/appservices.h"
#include "platform/afx/mdiframe.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>

namespace {

// The board window's own menu (Restore, Move, ..., Close): Ctrl+F4 closes
// the window on every platform, and no item holds a key that the frame's
// accelerator table gives to a command. (Qt's Close also holds Ctrl+W, the
// key of a timescale, and a key that two actions hold runs neither.)
void ReleaseFrameKeys(QMenu* menu, UINT frameResource)
{
    if (menu == nullptr) {
        return;
    }
    const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    const std::vector<afx::Accelerator>* table = afx::FindAccelerators(frameResource);
    for (QAction* action : menu->actions()) {
        if (!closeKeys.isEmpty() && action->shortcuts() == closeKeys) {
            action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F4)});
        }
        if (table == nullptr) {
            continue;
        }
        QList<QKeySequence> keys = action->shortcuts();
        keys.removeIf([table](const QKeySequence& key) {
            return std::any_of(table->begin(), table->end(),
                               [&key](const afx::Accelerator& accel) { return accel.key == key; });
        });
        if (keys.size() != action->shortcuts().size()) {
            action->setShortcuts(keys);
        }
    }
}

}  // namespace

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
        // A failed load frees the object: it must come from new, and the caller must not touch it
        // after FALSE.
        delete this;
        return FALSE;
    }
    m_strTitle.assign(1, ' ');  // the document's title replaces it
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, m_pMDIFrame, pContext);
}

QWidget* CMDIChildWnd::MakeFrameWidget(QWidget*)
{
    auto* sub = new QMdiSubWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    ReleaseFrameKeys(sub->systemMenu(), m_pMDIFrame->GetResourceId());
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
    // Window number 2 of a document titled Plan gives "Plan:2"; number 0 adds nothing.
    if (m_nWindow > 0) {
        // Appended piece by piece: "literal" + std::string&& trips GCC's
        // -Wrestrict in an optimised build (a false alarm, but a warning).
        title += ':';
        title += std::to_string(m_nWindow);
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
        // Counts views rather than frames, which is enough because only zero matters.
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
    // Copied to locals, since the members are gone once the base class call below has deleted this
    // frame.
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
        // Here self is only an address to compare or look up; the object behind it no longer
        // exists.
        mdi->OnChildGone(self);
    }
    // The pointer may be stale by now, so it is only compared; it is used once a remaining frame
    // names it as its active document.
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
    // Last stop after the view and this frame. The qualified call runs CFrameWnd's own handling on
    // the main frame, without virtual dispatch.
    return m_pMDIFrame != nullptr && m_pMDIFrame->CFrameWnd::OnCmdMsg(nID, nCode, pExtra);
}
