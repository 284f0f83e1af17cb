/*
 * Shows a start-up picture for a short time and fills the picture labels of the legend and about
 * boxes. At most one splash window is registered, in c_pSplashWnd, and it is shown only after
 * EnableSplashScreen has set the flag, which starts as FALSE. The timer, a key or mouse press, or
 * CloseSplashScreen takes it down. Destroying the window deletes the object through PostNcDestroy,
 * and the destructor clears the pointer, so no member may be used after DestroyWindow succeeds.
 */
#include "app/splashwnd.h"

#include "platform/afx/app.h"
#include "res/artwork.h"
#include "res/resource.h"

#include <QLabel>
#include <QPainter>

BOOL CSplashWnd::c_bShowSplashWnd = FALSE;
CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;

namespace {
constexpr UINT_PTR kSplashTimer = 1;
constexpr UINT kSplashMilliseconds = 750;
}  // namespace

CSplashWnd::~CSplashWnd()
{
    if (c_pSplashWnd == this) {
        c_pSplashWnd = nullptr;
    }
}

void CSplashWnd::EnableSplashScreen(BOOL bEnable)
{
    c_bShowSplashWnd = bEnable;
}

void CSplashWnd::ShowSplashScreen(CWnd* pParentWnd)
{
    if (!c_bShowSplashWnd || c_pSplashWnd != nullptr) {
        return;
    }
    // The object has to come from new, because PostNcDestroy deletes it.
    c_pSplashWnd = new CSplashWnd;
    if (!c_pSplashWnd->Create(pParentWnd)) {
        delete c_pSplashWnd;  // clears the instance
        return;
    }
    // Paints at once, without waiting for the message loop, which may not run for a while during
    // start-up.
    c_pSplashWnd->UpdateWindow();
}

BOOL CSplashWnd::PreTranslateAppMessage(MSG* pMsg)
{
    if (c_pSplashWnd == nullptr || pMsg == nullptr) {
        return FALSE;
    }
    // Only input meant for the main window (or the picture) takes the
    // picture away: a click on the progress window's Cancel or a key for a
    // message box reaches its window while the picture is still up.
    if (pMsg->hwnd != nullptr) {
        // Comparing top-level windows makes a press on any child control of the main window count
        // as one for the main window. A message without a window skips this test and is judged by
        // its kind alone.
        const QWidget* target = pMsg->hwnd->window();
        const CWnd* main = AfxGetMainWnd();
        const bool forMain =
            main != nullptr && main->GetSafeHwnd() != nullptr && target == main->GetSafeHwnd()->window();
        if (!forMain && target != c_pSplashWnd->GetSafeHwnd()) {
            return FALSE;
        }
    }
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN: c_pSplashWnd->HideSplashScreen(); return TRUE;
    default: return FALSE;
    }
}

void CSplashWnd::CloseSplashScreen()
{
    if (c_pSplashWnd == nullptr) {
        return;
    }
    // The local copy is needed because a successful DestroyWindow deletes the object and sets
    // c_pSplashWnd to null. Only when it answers FALSE is the object still there to delete.
    CSplashWnd* splash = c_pSplashWnd;
    if (!splash->DestroyWindow()) {
        delete splash;  // its window had gone already
    }
}

BOOL CSplashWnd::Create(CWnd* pParentWnd)
{
    // The picture is loaded before the window is made, since its size is used both here and in
    // OnCreate.
    m_bitmap = dorvane::LoadBitmapResource(IDB_SPLASH);
    if (m_bitmap.isNull()) {
        return FALSE;
    }
    return CreateEx(0, "DorvaneSplash", "", WS_POPUP | WS_VISIBLE, 0, 0, m_bitmap.width(), m_bitmap.height(),
                    pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr);
}

int CSplashWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    if (QWidget* widget = GetSafeHwnd()) {
        // OnPaint covers the whole window, which is fixed to the picture's size, so Qt need not
        // clear the background first.
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
        // The main window keeps the keyboard while the picture is up.
        widget->setAttribute(Qt::WA_ShowWithoutActivating);
        widget->setWindowFlag(Qt::SplashScreen);
        widget->setFixedSize(m_bitmap.size());
    }
    // Centring follows setFixedSize because it depends on the final size.
    CenterWindow();
    SetTimer(kSplashTimer, kSplashMilliseconds);
    return 0;
}

void CSplashWnd::OnPaint()
{
    QPainter painter(GetSafeHwnd());
    painter.drawPixmap(0, 0, m_bitmap);
}

void CSplashWnd::OnTimer(UINT_PTR)
{
    // No test of the timer number is needed: the window starts one timer, and its first tick
    // destroys the window.
    HideSplashScreen();
}

void CSplashWnd::HideSplashScreen()
{
    DestroyWindow();  // deletes this object
    // From here on only the main window is touched, as this object is gone. A main window not yet
    // shown is not activated.
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->IsWindowVisible()) {
        // As an owned pop-up that goes away, the keyboard returns to the
        // main window.
        main->GetSafeHwnd()->activateWindow();
        main->UpdateWindow();
    }
}

void CSplashWnd::PostNcDestroy()
{
    delete this;
}

// ---------------------------------------------------------------------------

void dorvane::FillPictures(QWidget* window)
{
    if (window == nullptr) {
        return;
    }
    // The search also reaches labels nested in other widgets. A label with both properties gets
    // the bitmap, and one with neither keeps its content.
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (const QVariant id = label->property("bitmapId"); id.isValid()) {
            label->setPixmap(LoadBitmapResource(id.toUInt()));
        } else if (const QVariant icon = label->property("iconId"); icon.isValid()) {
            label->setPixmap(LoadIconResource(icon.toUInt()).pixmap(32, 32));
        }
    }
}

CLegendDlg::CLegendDlg(CWnd* pParent) : CDialog(IDD_LEGEND, pParent) {}

BOOL CLegendDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    dorvane::FillPictures(GetSafeHwnd());
    return TRUE;
}

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    dorvane::FillPictures(GetSafeHwnd());
    return TRUE;
}
