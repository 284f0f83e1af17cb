// The main window of a multi-document program: the MDI area, the child
// frames in it and the Window menu's commands.
#pragma once

#include "platform/afx/frame.h"

#include <vector>

class QMdiArea;
class QMenu;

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
    // The Window menu lists the board windows besides the recent files.
    void UpdateMenuSpecials(QMenu* menu) override;

private:
    QMdiArea* m_pMdiArea = nullptr;
    CMDIChildWnd* m_pActiveChild = nullptr;
};
