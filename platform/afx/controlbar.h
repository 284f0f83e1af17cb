// The base of the bars a frame docks: toolbar and status bar.
#pragma once

#include "platform/afx/wnd.h"

class CControlBar : public CWnd {
public:
    DWORD GetBarStyle() const { return m_dwStyle; }
    virtual void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
    DWORD GetDockStyle() const { return m_dwDockStyle; }

protected:
    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
};
