// The status bar of a frame: the message pane and the indicator panes.
#pragma once

#include "platform/afx/controlbar.h"

#include <string>
#include <vector>

class QLabel;
class QStatusBar;

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = 0xE801);
    // Pane 0 (ID_SEPARATOR first) is the message pane; ID_SEPARATOR elsewhere
    // is a pane the program fills; ID_INDICATOR_* are the key-state panes.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    BOOL SetPaneText(int nIndex, const std::string& text, BOOL bUpdate = TRUE);
    std::string GetPaneText(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    QStatusBar* GetStatusBarWidget() const;

private:
    std::vector<UINT> m_ids;
    std::vector<QLabel*> m_panes;
};
