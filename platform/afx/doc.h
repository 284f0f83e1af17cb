// Documents, views and the document template that makes them with their
// frames. A document may be shown in several frames (New Window); it goes
// away with its last view.
#pragma once

#include "platform/afx/wnd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CMDIChildWnd;
class CView;

// Reading or writing a document; the planning documents carry no data, so
// this is only the direction and the file.
class CArchive {
public:
    enum Mode { load = 1, store = 0 };
    CArchive(Mode mode, std::string path) : m_mode(mode), m_path(std::move(path)) {}
    BOOL IsLoading() const { return m_mode == load; }
    BOOL IsStoring() const { return m_mode == store; }
    const std::string& GetFilePath() const { return m_path; }

private:
    Mode m_mode;
    std::string m_path;
};

struct CCreateContext {
    std::function<CView*()> m_pNewViewClass;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;

    const std::string& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const std::string& title);
    const std::string& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(const std::string& path, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    const std::vector<CView*>& GetViews() const { return m_views; }
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0);
    void UpdateFrameCounts();

    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; FALSE when it cannot be read.
    virtual BOOL OnOpenDocument(const std::string& path);
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual void Serialize(CArchive& ar);
    virtual void OnChangedViewList();

    void OnFileClose();

    BOOL m_bAutoDelete = TRUE;

private:
    friend class CDocTemplate;
    std::string m_strTitle;
    std::string m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_views;
};

class CView : public CWnd {
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    // Makes the view's window inside the frame and joins the document.
    virtual BOOL CreateView(QWidget* parent, CCreateContext* pContext);

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, void* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // The view first, then its document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    void PostNcDestroy() override;

protected:
    virtual QWidget* CreateViewWidget(QWidget* parent);

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
    CFrameWnd* m_pFrame = nullptr;
};

// A view whose controls come from a dialog template.
class CFormView : public CView {
public:
    explicit CFormView(UINT nIDTemplate);
    void OnInitialUpdate() override;
    UINT GetTemplateId() const { return m_nIDTemplate; }

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;

private:
    UINT m_nIDTemplate;
};

class CDocTemplate : public CCmdTarget {
public:
    // The parts of the document string: window title, document name, name
    // for File New, filter name, filter extension, type id, type name.
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    CDocTemplate(UINT nIDResource, std::function<CDocument*()> newDocument, std::function<CFrameWnd*()> newFrame,
                 std::function<CView*()> newView);
    ~CDocTemplate() override;

    UINT GetResourceId() const { return m_nIDResource; }
    BOOL GetDocString(std::string& out, DocStringIndex index) const;

    // An empty path makes a new document. A file already open is activated
    // instead of opened twice. Answers nullptr when that failed (the
    // reason has been shown).
    virtual CDocument* OpenDocumentFile(const std::string& path, BOOL bMakeVisible = TRUE);
    CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);

    const std::vector<CDocument*>& GetDocuments() const { return m_docs; }
    void AddDocument(CDocument* pDoc);
    void RemoveDocument(CDocument* pDoc);
    void CloseAllDocuments(BOOL bEndSession);

private:
    UINT m_nIDResource;
    std::function<CDocument*()> m_newDocument;
    std::function<CFrameWnd*()> m_newFrame;
    std::function<CView*()> m_newView;
    std::vector<CDocument*> m_docs;
    UINT m_nUntitledCount = 0;
};

// The template of an MDI program; the frame is an MDI child window.
class CMultiDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;

    template <class Doc, class Frame, class View> static CMultiDocTemplate* Make(UINT nIDResource)
    {
        return new CMultiDocTemplate(
            nIDResource, [] { return new Doc; }, [] { return new Frame; }, [] { return new View; });
    }
};
