// The toolbar of a frame: buttons from a toolbar resource, each running its
// command in the frame, with tips and status-bar prompts from the string
// table.
#pragma once

#include "platform/afx/controlbar.h"

#include <vector>

class CFrameWnd;
class QAction;
class QToolBar;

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
