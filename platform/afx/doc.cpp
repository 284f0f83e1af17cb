/*
 * Ties documents, their views and their frames together. CDocTemplate creates a document, then a
 * frame whose context carries the document and the view factory, and CreateView adds the view to
 * the document. Pointers run both ways between template and document and between document and
 * view, and each destructor unhooks its object from the other side. Lifetime runs backwards from
 * the windows: a destroyed view deletes itself and leaves its document, and a document with
 * m_bAutoDelete set closes and deletes itself when its last view goes.
 */
#include "platform/afx/doc.h"

#include "platform/afx/appservices.h"
#include "platform/afx/frame.h"
#include "platform/afx/mdichild.h"
#include "platform/afx/msgbox.h"
#include "platform/afx/strings.h"
#include "platform/afx/templates.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// ---------------------------------------------------------------------------
// CDocument

CDocument::CDocument()
{
    MapCommand(ID_FILE_CLOSE, [this] { OnFileClose(); });
}

// Clears the pointer in views that remain, so that their destructors do not call RemoveView on a
// deleted document.
CDocument::~CDocument()
{
    if (m_pDocTemplate != nullptr) {
        m_pDocTemplate->RemoveDocument(this);
    }
    for (CView* view : m_views) {
        view->m_pDocument = nullptr;
    }
}

void CDocument::SetTitle(const std::string& title)
{
    m_strTitle = title;
    UpdateFrameCounts();
}

// Stores the absolute path, so a later change of the working directory does not matter, and takes
// the file name as the title: "plans/a.dat" gives the title "a.dat".
void CDocument::SetPathName(const std::string& path, BOOL bAddToMRU)
{
    const QFileInfo info(afx::ToQt(path));
    m_strPathName = afx::FromQt(info.absoluteFilePath());
    SetTitle(afx::FromQt(info.fileName()));
    if (bAddToMRU) {
        if (afx::AppServices* app = afx::RunningApp()) {
            app->AddToRecentFileList(m_strPathName);
        }
    }
}

// Null and a view already in the list are ignored, so a view is listed once.
void CDocument::AddView(CView* pView)
{
    if (pView == nullptr || std::find(m_views.begin(), m_views.end(), pView) != m_views.end()) {
        return;
    }
    m_views.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end()) {
        return;
    }
    m_views.erase(it);
    pView->m_pDocument = nullptr;
    // Must stay the last step: without views left, and with m_bAutoDelete set, this call deletes
    // the document.
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    if (m_views.empty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint)
{
    // Runs over a copy, because an OnUpdate that adds or removes views would invalidate the
    // iteration over m_views itself.
    for (CView* view : std::vector<CView*>(m_views)) {
        if (view != pSender) {
            view->OnUpdate(pSender, lHint, nullptr);
        }
    }
}

// Numbers the child frames that show this document, in the order of its views; a frame with
// several views counts once. Two frames get 1 and 2. When one of them closes, the other goes back
// to 0, which stands for no number.
void CDocument::UpdateFrameCounts()
{
    std::vector<CMDIChildWnd*> frames;
    for (CView* view : m_views) {
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
            frame != nullptr && std::find(frames.begin(), frames.end(), frame) == frames.end()) {
            frames.push_back(frame);
        }
    }
    const bool numbered = frames.size() > 1;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i]->m_nWindow = numbered ? static_cast<int>(i) + 1 : 0;
        frames[i]->OnUpdateFrameTitle(TRUE);
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const std::string& path)
{
    QFile file(afx::ToQt(path));
    // Tries the file before DeleteContents, so a file that cannot be opened leaves the present
    // contents alone.
    if (!file.open(QIODevice::ReadOnly)) {
        return FALSE;
    }
    file.close();
    DeleteContents();
    CArchive ar(CArchive::load, path);
    Serialize(ar);
    // Comes after Serialize, so that changes marked while loading do not leave a fresh document
    // modified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Closes the windows of all views and then, with m_bAutoDelete set, deletes the document. A caller
// must not touch the document afterwards unless it knows that the flag is off.
void CDocument::OnCloseDocument()
{
    // Closing the frames removes the views; the document must not go away
    // with the last of them before the loop ends.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // Takes the front view anew in each pass, since destroying one frame can remove several views
    // from the list at once.
    while (!m_views.empty()) {
        CView* view = m_views.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr) {
            frame->DestroyWindow();
        } else {
            view->DestroyWindow();
        }
        // A view that stayed (no window) leaves the list all the same.
        if (!m_views.empty() && m_views.front() == view) {
            RemoveView(view);
        }
    }
    m_bAutoDelete = autoDelete;
    // Called here and not from the destructor, where an override in a derived class would no
    // longer be reached.
    DeleteContents();
    if (m_bAutoDelete) {
        delete this;
    }
}

void CDocument::DeleteContents() {}

// Asked before a close: FALSE from an override stops OnFileClose and makes CanCloseFrame refuse.
// The base has nothing to save and agrees.
BOOL CDocument::SaveModified()
{
    return TRUE;
}

BOOL CDocument::CanCloseFrame(CFrameWnd*)
{
    return SaveModified();
}

void CDocument::Serialize(CArchive&) {}

void CDocument::OnFileClose()
{
    if (!SaveModified()) {
        return;
    }
    OnCloseDocument();
}

// ---------------------------------------------------------------------------
// CView

CView::CView() = default;

CView::~CView()
{
    if (m_pDocument != nullptr) {
        // Can delete the document, if this was its last view.
        m_pDocument->RemoveView(this);
    }
}

CFrameWnd* CView::GetParentFrame() const
{
    return m_pFrame;
}

// A subclass overrides this to supply its own widget; null makes CreateView fail before anything
// is attached.
QWidget* CView::CreateViewWidget(QWidget* parent)
{
    return new QWidget(parent);
}

BOOL CView::CreateView(QWidget* parent, CCreateContext* pContext)
{
    QWidget* widget = CreateViewWidget(parent);
    if (widget == nullptr) {
        return FALSE;
    }
    widget->setProperty(afx::detail::kHooksControlsProperty, true);
    Attach(widget, true);
    HookControls();
    if (pContext != nullptr) {
        // Set before AddView, which renumbers the frames and asks this view for its parent frame.
        m_pFrame = pContext->m_pCurrentFrame;
        if (pContext->m_pCurrentDoc != nullptr) {
            pContext->m_pCurrentDoc->AddView(this);
        }
    }
    return TRUE;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, void*)
{
    Invalidate();
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    if (bActivate && pActivateView == this && GetSafeHwnd() != nullptr) {
        QWidget* focus = QApplication::focusWidget();
        // A control inside the view that already has the focus keeps it; otherwise each activation
        // would take the planner out of the field.
        if (focus == nullptr || !GetSafeHwnd()->isAncestorOf(focus)) {
            GetSafeHwnd()->setFocus(Qt::OtherFocusReason);
        }
    }
}

// The view's own handlers come first; the document gets only the commands they leave unhandled.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra)) {
        return TRUE;
    }
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra);
}

void CView::PostNcDestroy()
{
    // Views must therefore be created with new, and nobody else may delete one that has had a
    // window.
    delete this;
}

// ---------------------------------------------------------------------------
// CFormView

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

QWidget* CFormView::CreateViewWidget(QWidget* parent)
{
    auto* widget = new QWidget(parent);
    if (!afx::BuildTemplate(m_nIDTemplate, widget)) {
        delete widget;
        return nullptr;
    }
    widget->setProperty("afxTemplateId", m_nIDTemplate);
    return widget;
}

void CFormView::OnInitialUpdate()
{
    // Fills the controls from the members before OnUpdate runs, so an override of OnUpdate finds
    // them loaded.
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

// ---------------------------------------------------------------------------
// CDocTemplate

CDocTemplate::CDocTemplate(UINT nIDResource, std::function<CDocument*()> newDocument,
                           std::function<CFrameWnd*()> newFrame, std::function<CView*()> newView)
    : m_nIDResource(nIDResource), m_newDocument(std::move(newDocument)), m_newFrame(std::move(newFrame)),
      m_newView(std::move(newView))
{
}

CDocTemplate::~CDocTemplate()
{
    CloseAllDocuments(TRUE);
    for (CDocument* doc : m_docs) {
        doc->m_pDocTemplate = nullptr;
    }
}

// Picks one part of the template's resource string; FALSE when that part is empty, so the caller
// can choose a substitute.
BOOL CDocTemplate::GetDocString(std::string& out, DocStringIndex index) const
{
    out = AfxExtractSubString(LoadString(m_nIDResource), static_cast<int>(index));
    return !out.empty();
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    m_docs.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

// Also called from the document's destructor, so it only unhooks and does not delete.
void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), pDoc), m_docs.end());
    pDoc->m_pDocTemplate = nullptr;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    while (!m_docs.empty()) {
        CDocument* doc = m_docs.front();
        doc->OnCloseDocument();
        // Only compares the pointer: a document that deleted itself has already left the list
        // through its destructor. Each pass thus shortens the list, and the loop ends.
        if (!m_docs.empty() && m_docs.front() == doc) {
            // A document that does not delete itself leaves the list.
            RemoveDocument(doc);
        }
    }
}

// Answers a loaded frame or null. The document stays with the caller in both cases.
CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd*)
{
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = this;
    context.m_pNewViewClass = m_newView;
    CFrameWnd* frame = m_newFrame();
    if (frame == nullptr) {
        return nullptr;
    }
    if (auto* child = dynamic_cast<CMDIChildWnd*>(frame)) {
        // The child frame learns its template before LoadFrame, so it is known while the window is
        // being made.
        child->SetDocTemplate(this);
    }
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // A frame that never got a window is deleted here; one that did has
        // been destroyed (and deleted itself) on the way.
        if (frame->GetSafeHwnd() == nullptr) {
            delete frame;
        }
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Opens a file, or a new untitled document for an empty path. Answers null on failure.
CDocument* CDocTemplate::OpenDocumentFile(const std::string& path, BOOL bMakeVisible)
{
    if (!path.empty()) {
        const QFileInfo wanted(afx::ToQt(path));
        for (CDocument* doc : m_docs) {
            // Compares the files and not the spelling of their paths, so a relative path finds a
            // document stored with its absolute one. That document is brought to the front and
            // returned instead of a second copy.
            if (!doc->GetPathName().empty() && QFileInfo(afx::ToQt(doc->GetPathName())) == wanted) {
                if (afx::AppServices* app = afx::RunningApp()) {
                    app->AddToRecentFileList(doc->GetPathName());
                }
                if (!doc->GetViews().empty()) {
                    if (auto* frame = dynamic_cast<CMDIChildWnd*>(doc->GetViews().front()->GetParentFrame())) {
                        frame->MDIActivate();
                    }
                }
                return doc;
            }
        }
    }
    CDocument* doc = m_newDocument();
    if (doc == nullptr) {
        return nullptr;
    }
    AddDocument(doc);
    // The document must outlive a failure on the way; it is closed at the end.
    const BOOL autoDelete = doc->m_bAutoDelete;
    // If the frame fails after its view was added, the departing view would otherwise delete the
    // document, and the delete below would be a second one.
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (frame == nullptr) {
        delete doc;
        return nullptr;
    }
    if (path.empty()) {
        std::string name;
        if (!GetDocString(name, docName)) {
            name = LoadString(AFX_IDS_UNTITLED);
        }
        // The counter goes up with each new document of this template and never down: the name
        // "Plan" gives "Plan1", then "Plan2", even when the first is closed.
        doc->SetTitle(name + std::to_string(++m_nUntitledCount));
        if (!doc->OnNewDocument()) {
            // No delete here: destroying the frame removes the last view, and with m_bAutoDelete
            // on again the document goes with it.
            frame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(path)) {
            AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC, MB_OK | MB_ICONEXCLAMATION);
            frame->DestroyWindow();
            return nullptr;
        }
        // Path and title are set only once the file has been read, so a failed open leaves no
        // trace in them.
        doc->SetPathName(path);
    }
    // Comes last, so the first update of the views already finds the loaded contents.
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
