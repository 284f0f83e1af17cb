// Windows. A CWnd stands for one widget; controls inside a dialog or form are
// found by their control id (the dynamic property "ctrlId" set in the .ui
// template). Control notifications are registered like commands (MapControl,
// MapNotify); a later registration for the same id wins, so a derived class
// overrides its base.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/afx/cmdtarget.h"
#include "platform/afx/controltext.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDataExchange;

// Thrown by CDataExchange::Fail; UpdateData catches it.
class CUserException : public std::exception {
public:
    const char* what() const noexcept override { return "data exchange failed"; }
};

struct CREATESTRUCT {
    DWORD dwExStyle = 0;
    std::string lpszClass;
    std::string lpszName;
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    HWND hwndParent = nullptr;
    UINT nID = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

inline constexpr UINT SIZE_RESTORED = 0;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    // The widget, or nullptr when there is no window.
    HWND GetSafeHwnd() const { return m_hWnd.data(); }
    // The object attached to a widget; for a widget without one a wrapper is
    // made that lives as long as the widget.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Takes over a widget; with owns the window is destroyed with the object.
    BOOL Attach(HWND hWnd, bool owns = false);
    HWND Detach();
    // Attaches this object to the control nID of the parent.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // A plain window (WS_POPUP: a frameless top-level window owned by the
    // parent; WS_CHILD: a child of the parent). Runs OnCreate; -1 from it
    // destroys the window again and answers FALSE.
    BOOL CreateEx(DWORD dwExStyle, const std::string& className, const std::string& windowName, DWORD dwStyle, int x,
                  int y, int nWidth, int nHeight, HWND hWndParent, UINT nID = 0);
    virtual BOOL DestroyWindow();

    int GetDlgCtrlID() const;
    void SetDlgCtrlID(int nID);
    // The control with that id among this window's descendants.
    QWidget* GetControl(int nID) const;
    template <class W> W* GetControlAs(int nID) const { return qobject_cast<W*>(GetControl(nID)); }
    CWnd* GetDlgItem(int nID) const;
    void SetDlgItemText(int nID, const std::string& text);
    int GetDlgItemText(int nID, std::string& text) const;
    void CheckDlgButton(int nID, UINT nCheck);
    UINT IsDlgButtonChecked(int nID) const;

    void SetWindowText(const std::string& text);
    void GetWindowText(std::string& text) const;
    std::string GetWindowText() const;
    int GetWindowTextLength() const;

    // Answers nonzero when the window was disabled before.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    BOOL IsWindow() const { return m_hWnd != nullptr; }
    // Answers nonzero when the window was visible before.
    BOOL ShowWindow(int nCmdShow);
    void UpdateWindow();
    void Invalidate(BOOL bErase = TRUE);
    // Over the owner when that is visible, else on the screen.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    CRect GetClientRect() const;

    // Answers the window that had the focus.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* GetParent() const;
    CWnd* GetTopLevelParent() const;

    int MessageBox(const std::string& text, const std::string& caption = {}, UINT nType = MB_OK);

    // Timer events reach OnTimer; setting an id again restarts it.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // Exchanges every member with its control (TRUE: controls to members,
    // with validation). Control notifications of this window are held back
    // meanwhile. Answers FALSE when a value was refused.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // Registers the handler of a command-style control notification
    // (EN_KILLFOCUS, CBN_CLOSEUP, BN_CLICKED, ...) or of a notify-style one
    // (NM_DBLCLK, LVN_ITEMCHANGED, NM_KILLFOCUS, ...).
    void MapControl(UINT nCtrlID, UINT nCode, std::function<void()> handler);
    void MapNotify(UINT nCtrlID, int nCode, std::function<void(NMHDR*, LRESULT*)> handler);

    // Delivers a notification as the control would; answers TRUE when a
    // handler took it. A BN_CLICKED without a handler goes on as a command.
    virtual BOOL OnControlNotify(UINT nCtrlID, UINT nCode);
    virtual BOOL OnNotifyMessage(UINT nCtrlID, NMHDR* pNMHDR, LRESULT* pResult);

    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Message handlers. The defaults do what the window would do without a
    // handler of its own.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnClose();
    virtual void OnDestroy();
    virtual void PostNcDestroy();
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnPaint();
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnContextMenu(CWnd* pWnd, CPoint pos);

    // Whether control notifications reach this window now (not while it is
    // hidden or being closed).
    virtual bool CanNotify() const;

    // Connects every control that carries an id to this window's
    // notification handlers; called once the template's controls exist.
    void HookControls();

protected:
    // The widget being created; used by CreateEx and by subclasses that make
    // their own kind of widget.
    void InstallEventBridge();
    bool m_bDefaultHandlerRan = false;

private:
    friend class CWndEventBridge;
    friend class CAppEventFilter;
    void UnhookControls();
    bool HandleBridgedEvent(QObject* watched, QEvent* event);
    void TrackFocusIn(QWidget* control);
    void TrackFocusOut(QWidget* control);

    QPointer<QWidget> m_hWnd;
    bool m_bOwnsWidget = false;
    QPointer<QObject> m_pBridge;              // event filter on the widget, owned by it
    std::unique_ptr<QObject> m_pConnections;  // context of signal connections
    std::map<UINT_PTR, int> m_timers;         // our id -> Qt timer id
    std::vector<QPointer<QWidget>> m_hookedControls;
    QPointer<QWidget> m_focusControl;
    QPointer<QWidget> m_focusWhileDisabled;  // had the focus when EnableWindow(FALSE) came
    QPointer<QWidget> m_focusHandedOn;       // where Qt put the focus then
    int m_nLockoutNotify = 0;

    struct ControlEntry {
        UINT ctrl;
        UINT code;
        std::function<void()> handler;
    };
    struct NotifyEntry {
        UINT ctrl;
        int code;
        std::function<void(NMHDR*, LRESULT*)> handler;
    };
    std::vector<ControlEntry> m_controlMap;
    std::vector<NotifyEntry> m_notifyMap;
};

namespace afx {
// Fires the notification that a control would send on user input, as a
// test or a control wrapper needs it (the same path real input takes).
void SendControlNotify(QWidget* control, UINT nCode);
void SendNotify(QWidget* control, int nCode, NMHDR* header = nullptr, LRESULT* result = nullptr);
// Installs the framework's application-wide event filter (idempotent).
void EnsureEventFilter();
// Asks for a command-UI update of every frame at the next idle moment.
void RequestIdleUpdate();
void SetIdleHandler(std::function<void()> handler);

namespace detail {
// Connects the notifications of the richer controls (list controls) as the
// window hooks its controls.
void HookControlExtras(CWnd* owner, QWidget* control, QObject* context);
// Root property of a window that hooks its own controls, so an enclosing
// window leaves them alone.
inline constexpr const char* kHooksControlsProperty = "afxHooksControls";
// Key and mouse-button presses are offered to this first (the running
// application's PreTranslateMessage); true swallows the input. Set by the
// application object.
using PreTranslateHandler = std::function<bool(MSG*)>;
void SetPreTranslateHandler(PreTranslateHandler handler);
}  // namespace detail
}  // namespace afx
