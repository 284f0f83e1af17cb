// The splash window shown while the main frame is made, the legend of the
// board's colours and symbols, and the about box.
#pragma once

#include "platform/afx/dialog.h"
#include "platform/afx/wnd.h"

#include <QPixmap>

class CSplashWnd : public CWnd {
public:
    ~CSplashWnd() override;

    // Set once at start-up from the command line.
    static void EnableSplashScreen(BOOL bEnable = TRUE);
    // Shows the one splash window over the parent, unless it is switched
    // off or already up.
    static void ShowSplashScreen(CWnd* pParentWnd = nullptr);
    // A key or mouse-button press for the main window (or the picture)
    // while the window is up hides it and is swallowed (TRUE); everything
    // else passes (FALSE), also a press for another window such as the
    // progress window or a message box.
    static BOOL PreTranslateAppMessage(MSG* pMsg);
    // Takes the window down now (the owner is going away).
    static void CloseSplashScreen();

    // The window now up, or nullptr.
    static CSplashWnd* Instance() { return c_pSplashWnd; }
    static BOOL IsEnabled() { return c_bShowSplashWnd; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void PostNcDestroy() override;

protected:
    CSplashWnd() = default;
    BOOL Create(CWnd* pParentWnd = nullptr);
    void HideSplashScreen();

private:
    QPixmap m_bitmap;
    static BOOL c_bShowSplashWnd;
    static CSplashWnd* c_pSplashWnd;
};

class CLegendDlg : public CDialog {
public:
    explicit CLegendDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
};

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    BOOL OnInitDialog() override;
};

namespace dorvane {
// Puts the pictures named by the labels' "bitmapId" and "iconId"
// properties into them.
void FillPictures(QWidget* window);
}  // namespace dorvane
