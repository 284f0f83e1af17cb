// A child frame inside the MDI frame; it holds a view of a document.
#pragma once

#include "platform/afx/frame.h"

class CMDIFrameWnd;
class QMdiSubWindow;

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
