/*
 * Puts a Win32-style window object, CWnd, on top of a Qt widget. One map leads from a widget to
 * its object, another from a control to the window that receives its notifications. A filter on
 * the window's own widget turns close, timer, size, paint and context-menu events into virtual
 * calls, while a filter on the application follows the focus and offers key and mouse presses to
 * the pre-translate handler. HookControls connects control signals that end in OnControlNotify or
 * OnNotifyMessage. A widget must be attached before timers and hooks work, and Detach ends both.
 */
#include "platform/afx/wnd.h"

#include "platform/afx/controltext.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QTimerEvent>

// ---------------------------------------------------------------------------
// Widget registry

namespace {

// Holds real window objects and the wrappers of FromHandle alike, one object per widget. Like the
// maps below it is a function-local static, built on first use, so it does not depend on the order
// in which globals are initialized.
QHash<QWidget*, CWnd*>& Attached()
{
    static QHash<QWidget*, CWnd*> map;
    return map;
}

// Wrappers made by FromHandle for widgets without an object; each lives as
// long as its widget.
std::map<QWidget*, std::unique_ptr<CWnd>>& Shadows()
{
    static std::map<QWidget*, std::unique_ptr<CWnd>> map;
    return map;
}

// Which window receives the notifications of a control.
QHash<QWidget*, CWnd*>& ControlOwners()
{
    static QHash<QWidget*, CWnd*> map;
    return map;
}

// Climbs from a widget to the nearest registered control, starting with the widget itself. The
// line edit inside an editable combo box thus answers the combo box, unless the edit is registered
// on its own. Null means that neither the widget nor a parent is registered.
QWidget* ControlOf(QWidget* widget)
{
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (ControlOwners().contains(w)) {
            return w;
        }
    }
    return nullptr;
}

// What the running application makes of input first (its
// PreTranslateMessage).
afx::detail::PreTranslateHandler& AppPreTranslate()
{
    static afx::detail::PreTranslateHandler handler;
    return handler;
}

// Command codes go through OnControlNotify as a plain number; Notify codes go through
// OnNotifyMessage with an NMHDR.
enum class NotifyStyle { Command, Notify };
struct FocusCodes {
    NotifyStyle style;
    int setFocus;
    int killFocus;
};

// Picks the code family by widget class. Date edits and item views report focus as WM_NOTIFY-style
// codes, combo boxes and buttons have command codes of their own, and whatever is left, such as a
// line edit or a plain spin box, counts as an edit control.
FocusCodes FocusCodesOf(const QWidget* control)
{
    if (qobject_cast<const QComboBox*>(control) != nullptr) {
        return {NotifyStyle::Command, static_cast<int>(CBN_SETFOCUS), static_cast<int>(CBN_KILLFOCUS)};
    }
    if (qobject_cast<const QDateTimeEdit*>(control) != nullptr ||
        qobject_cast<const QAbstractItemView*>(control) != nullptr) {
        return {NotifyStyle::Notify, NM_SETFOCUS, NM_KILLFOCUS};
    }
    if (qobject_cast<const QAbstractButton*>(control) != nullptr) {
        return {NotifyStyle::Command, static_cast<int>(BN_SETFOCUS), static_cast<int>(BN_KILLFOCUS)};
    }
    return {NotifyStyle::Command, static_cast<int>(EN_SETFOCUS), static_cast<int>(EN_KILLFOCUS)};
}

void Deliver(CWnd* owner, QWidget* control, NotifyStyle style, int code)
{
    const UINT id = static_cast<UINT>(afx::CtrlIdOf(control));
    if (style == NotifyStyle::Command) {
        owner->OnControlNotify(id, static_cast<UINT>(code));
    } else {
        NMHDR header{control, id, code};
        // A focus notification has no use for an answer, but the handler is still given a place to
        // write one.
        LRESULT result = 0;
        owner->OnNotifyMessage(id, &header, &result);
    }
}

}  // namespace

// Per-window event filter: close, timer, size, paint and context-menu events
// of the window's own widget become the window's handlers.
class CWndEventBridge : public QObject {
public:
    // The bridge is a child of the widget and so dies with it, not with the window object. Hence
    // Disown: a bridge that outlives its owner must not call it any more.
    CWndEventBridge(CWnd* owner, QWidget* widget) : QObject(widget), m_owner(owner) {}
    void Disown() { m_owner = nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only events of the widget the bridge was made for count; its children's events are not
        // the window's.
        if (m_owner == nullptr || watched != parent()) {
            return false;
        }
        return m_owner->HandleBridgedEvent(watched, event);
    }

private:
    CWnd* m_owner;
};

// Application-wide: focus changes of controls, input for PreTranslateMessage
// and the idle update after input.
class CAppEventFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        // Focus moves are only observed: each path here returns false, so Qt still handles the
        // event. The inner part that got the focus is first mapped to its control, because
        // notifications are sent for whole controls.
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            auto* widget = qobject_cast<QWidget*>(watched);
            QWidget* control = widget != nullptr ? ControlOf(widget) : nullptr;
            if (control == nullptr) {
                return false;
            }
            CWnd* owner = ControlOwners().value(control);
            if (owner == nullptr) {
                return false;
            }
            if (event->type() == QEvent::FocusIn) {
                owner->TrackFocusIn(control);
                return false;
            }
            // A menu or the control's own drop-down list does not take the
            // focus away.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) {
                return false;
            }
            // Moving between parts of one control is no loss of focus, for example from a
            // control's frame to the editor inside it. With no focus widget left, as when the
            // application becomes inactive, the loss is reported.
            QWidget* now = QApplication::focusWidget();
            if (now != nullptr && ControlOf(now) == control) {
                return false;
            }
            owner->TrackFocusOut(control);
            return false;
        }
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        // The idle update is requested before the handler is asked, so it also runs after input
        // that the handler swallows.
        case QEvent::NonClientAreaMouseButtonPress: afx::RequestIdleUpdate(); return PreTranslate(watched, event);
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease: afx::RequestIdleUpdate(); return false;
        default: return false;
        }
    }

private:
    bool PreTranslate(QObject* watched, QEvent* event)
    {
        // An event that travels up to the parents passes here once for each;
        // the first answer counts for all of them.
        // A new event at the address of the last one is told apart by its
        // receiver: the travel goes only from a widget to its parents.
        auto* input = static_cast<QInputEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event == m_lastEvent && input->timestamp() == m_lastTimestamp && event->type() == m_lastType &&
            widget != nullptr && m_lastReceiver != nullptr && widget != m_lastReceiver &&
            widget->isAncestorOf(m_lastReceiver)) {
            // The remembered receiver climbs along with the event. For a press on a label in a
            // page in a dialog, the label asks the handler; the page and then the dialog, each a
            // parent of the last receiver, get the stored answer.
            m_lastReceiver = widget;
            return m_lastResult;
        }
        m_lastEvent = event;
        m_lastTimestamp = input->timestamp();
        m_lastType = event->type();
        m_lastReceiver = widget;
        // Set before the early returns below, so that the parents also get false when there is no
        // handler or the mouse button has no message.
        m_lastResult = false;
        const afx::detail::PreTranslateHandler& handler = AppPreTranslate();
        if (!handler || widget == nullptr) {
            return false;
        }
        MSG msg;
        msg.hwnd = widget;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // F10 counts as a system key even without Alt, as in Win32. wParam takes the Qt::Key
            // value unchanged.
            const bool alt = key->modifiers().testFlag(Qt::AltModifier) || key->key() == Qt::Key_F10;
            msg.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
            msg.wParam = static_cast<WPARAM>(key->key());
        } else {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool client = event->type() == QEvent::MouseButtonPress;
            switch (mouse->button()) {
            case Qt::LeftButton: msg.message = client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN; break;
            case Qt::RightButton: msg.message = client ? WM_RBUTTONDOWN : WM_NCRBUTTONDOWN; break;
            case Qt::MiddleButton: msg.message = client ? WM_MBUTTONDOWN : WM_NCMBUTTONDOWN; break;
            default: return false;
            }
            const QPoint pos = mouse->position().toPoint();
            // x goes into the low 16 bits and y into the high 16 bits, relative to the receiving
            // widget: (10, 20) gives 20 * 65536 + 10 = 1310730. The masks keep a negative x from
            // overwriting the y half; -1 becomes 0xFFFF.
            msg.lParam = static_cast<LPARAM>((pos.x() & 0xFFFF) | ((pos.y() & 0xFFFF) << 16));
        }
        m_lastResult = handler(&msg);
        return m_lastResult;
    }

    // Serves only for comparing addresses and is not dereferenced, since the event is gone once
    // its delivery ends.
    const QEvent* m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
    QEvent::Type m_lastType = QEvent::None;
    bool m_lastResult = false;
    // Becomes null when the receiver is deleted during delivery; the next widget then asks the
    // handler anew.
    QPointer<QWidget> m_lastReceiver;
};

namespace afx {

namespace {
// True from the request until the queued call starts, so a burst of input leads to one update.
bool g_idlePending = false;
std::function<void()>& IdleHandler()
{
    static std::function<void()> handler;
    return handler;
}
}  // namespace

// Called by each CWnd constructor, but installs one filter per application object. Without an
// application it does nothing and a later call tries again. The filter is a child of the
// application, so the guarded pointer turns null with it and a new application gets its own
// filter.
void EnsureEventFilter()
{
    static QPointer<CAppEventFilter> filter;
    if (filter != nullptr || QCoreApplication::instance() == nullptr) {
        return;
    }
    filter = new CAppEventFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

// Queues one run of the idle handler for the next turn of the event loop. Three key presses
// handled before that turn cause a single run. Without a handler or an application nothing is
// queued.
void RequestIdleUpdate()
{
    if (g_idlePending || QCoreApplication::instance() == nullptr || !IdleHandler()) {
        return;
    }
    g_idlePending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        // Cleared before the handler runs, so that a request made inside the handler queues
        // another run instead of being lost.
        g_idlePending = false;
        // Looked up again, because the handler may have been replaced by an empty one since the
        // request.
        if (IdleHandler()) {
            IdleHandler()();
        }
    });
}

void SetIdleHandler(std::function<void()> handler)
{
    IdleHandler() = std::move(handler);
}

void detail::SetPreTranslateHandler(PreTranslateHandler handler)
{
    AppPreTranslate() = std::move(handler);
}

// Looks up the owner at the moment of sending, so a control that was unhooked meanwhile sends
// nothing.
void SendControlNotify(QWidget* control, UINT nCode)
{
    if (CWnd* owner = ControlOwners().value(control)) {
        owner->OnControlNotify(static_cast<UINT>(CtrlIdOf(control)), nCode);
    }
}

// Sends a notification with the caller's header or, when that is null, with a plain one on the
// stack. The three common fields of the caller's header are overwritten here, so the caller fills
// in only what goes beyond them. A null result is replaced by a dummy, which lets handlers write
// their answer without a test. Without an owner neither header nor result is touched.
void SendNotify(QWidget* control, int nCode, NMHDR* header, LRESULT* result)
{
    CWnd* owner = ControlOwners().value(control);
    if (owner == nullptr) {
        return;
    }
    const UINT id = static_cast<UINT>(CtrlIdOf(control));
    NMHDR plain{control, id, nCode};
    LRESULT ignored = 0;
    if (header == nullptr) {
        header = &plain;
    } else {
        header->hwndFrom = control;
        header->idFrom = id;
        header->code = nCode;
    }
    owner->OnNotifyMessage(id, header, result != nullptr ? result : &ignored);
}

}  // namespace afx

// ---------------------------------------------------------------------------
// CWnd

CWnd::CWnd()
{
    afx::EnsureEventFilter();
}

// The controls are unhooked first so that the owner map keeps no pointer to this object. An owned
// widget is hidden at once but deleted later, because the destructor may run inside one of that
// widget's own events. OnDestroy and PostNcDestroy are not called from here; that is the work of
// DestroyWindow.
CWnd::~CWnd()
{
    UnhookControls();
    if (m_bOwnsWidget && m_hWnd != nullptr) {
        QWidget* widget = Detach();
        widget->hide();
        widget->deleteLater();
    } else {
        Detach();
    }
}

// Finds an existing object without making one. The answer may also be a wrapper that FromHandle
// made earlier.
CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd != nullptr ? Attached().value(hWnd) : nullptr;
}

// Answers the object of a widget and makes a wrapper when there is none, so a null answer means a
// null handle. The wrapper belongs to the Shadows map; callers must not delete it.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == nullptr) {
        return nullptr;
    }
    if (CWnd* wnd = FromHandlePermanent(hWnd)) {
        return wnd;
    }
    auto shadow = std::make_unique<CWnd>();
    CWnd* raw = shadow.get();
    raw->Attach(hWnd);
    Shadows()[hWnd] = std::move(shadow);
    QObject::connect(hWnd, &QObject::destroyed, [hWnd] { Shadows().erase(hWnd); });
    return raw;
}

// Ties this object to a widget. It fails for a null widget, for an object that already has one,
// and for a widget held by another real object. A wrapper is only detached, not deleted, so a
// pointer got earlier from FromHandle stays valid but has no window any more.
BOOL CWnd::Attach(HWND hWnd, bool owns)
{
    if (hWnd == nullptr || m_hWnd != nullptr) {
        return FALSE;
    }
    // A wrapper made earlier for this widget gives way to the real object.
    if (CWnd* previous = Attached().value(hWnd); previous != nullptr && previous != this) {
        if (auto it = Shadows().find(hWnd); it != Shadows().end() && it->second.get() == previous) {
            it->second->Detach();
        } else {
            return FALSE;
        }
    }
    m_hWnd = hWnd;
    m_bOwnsWidget = owns;
    Attached().insert(hWnd, this);
    // Context object for the connections of this window; resetting it in Detach cuts them all at
    // once, so no lambda runs with a stale this.
    m_pConnections = std::make_unique<QObject>();
    // A widget that Qt deletes before it is detached takes its entry along.
    QObject::connect(hWnd, &QObject::destroyed, m_pConnections.get(), [this, hWnd] {
        // The entry may meanwhile belong to another object, so it is removed only if it is still
        // ours.
        if (Attached().value(hWnd) == this)
            Attached().remove(hWnd);
    });
    InstallEventBridge();
    return TRUE;
}

// Releases the widget without destroying it and returns it, or null when Qt has already deleted
// it. The bridge is disowned, timers are stopped and connections cut, so nothing of the widget
// reaches this object afterwards. The control-owner entries are not removed here: the destructor
// and DestroyWindow call UnhookControls first.
HWND CWnd::Detach()
{
    QWidget* widget = m_hWnd.data();
    if (m_pBridge != nullptr) {
        static_cast<CWndEventBridge*>(m_pBridge.data())->Disown();
        if (widget != nullptr) {
            widget->removeEventFilter(m_pBridge);
        }
        m_pBridge = nullptr;
    }
    if (widget != nullptr) {
        // The timers were started on the widget and would go on ticking there after the object has
        // let go.
        for (const auto& [id, qtId] : m_timers) {
            widget->killTimer(qtId);
        }
    }
    m_timers.clear();
    m_pConnections.reset();
    if (widget != nullptr && Attached().value(widget) == this) {
        Attached().remove(widget);
    }
    m_hWnd = nullptr;
    m_bOwnsWidget = false;
    return widget;
}

void CWnd::InstallEventBridge()
{
    if (m_hWnd == nullptr || m_pBridge != nullptr) {
        return;
    }
    auto* bridge = new CWndEventBridge(this, m_hWnd);
    m_hWnd->installEventFilter(bridge);
    m_pBridge = bridge;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == nullptr) {
        return FALSE;
    }
    return Attach(pParent->GetControl(static_cast<int>(nID)));
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

// Lets PreCreateWindow change the parameters, builds a child or a top-level widget from them,
// attaches it as owned and calls OnCreate. The window is shown only after OnCreate has succeeded.
// From PreCreateWindow on, values must be read from cs, not from the arguments, or the changes are
// lost.
BOOL CWnd::CreateEx(DWORD dwExStyle, const std::string& className, const std::string& windowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, UINT nID)
{
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.nID = nID;
    if (!PreCreateWindow(cs)) {
        return FALSE;
    }
    QWidget* widget = nullptr;
    if (cs.style & WS_CHILD) {
        widget = new QWidget(cs.hwndParent);
    } else {
        Qt::WindowFlags flags = Qt::Window;
        // Compared as a whole mask, because in Win32 WS_CAPTION consists of two bits: a style with
        // only the border bit has no caption and becomes frameless.
        if ((cs.style & WS_CAPTION) != WS_CAPTION) {
            flags |= Qt::FramelessWindowHint;
        }
        widget = new QWidget(cs.hwndParent, flags);
    }
    // A Qt widget without a cursor of its own shows that of its parent; setting the arrow stops
    // this.
    widget->setCursor(Qt::ArrowCursor);
    widget->setWindowTitle(afx::ToQt(cs.lpszName));
    widget->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
    if (cs.nID != 0) {
        widget->setProperty(afx::kCtrlIdProperty, cs.nID);
    }
    Attach(widget, true);
    // OnCreate may itself destroy the window. DestroyWindow clears m_hWnd at once while the widget
    // lives on until its deferred deletion, so the checks below test both the widget and the
    // attachment.
    QPointer<QWidget> guard = widget;
    if (OnCreate(&cs) == -1) {
        if (guard != nullptr && m_hWnd == guard) {
            DestroyWindow();
        }
        return FALSE;
    }
    if (guard == nullptr || m_hWnd != guard) {
        return FALSE;
    }
    if (cs.style & WS_VISIBLE) {
        widget->show();
    }
    return TRUE;
}

// OnDestroy runs while the widget is still attached, so handlers can still read controls. Then the
// controls are unhooked and the widget is released. A widget that is not owned is only let go and
// stays as it is. PostNcDestroy comes last, and no member may be used after it.
BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    OnDestroy();
    UnhookControls();
    // Saved beforehand, since Detach resets the flag.
    const bool owned = m_bOwnsWidget;
    QWidget* widget = Detach();
    if (widget != nullptr && owned) {
        widget->hide();
        widget->deleteLater();
    }
    PostNcDestroy();  // may delete this object
    return TRUE;
}

int CWnd::GetDlgCtrlID() const
{
    return afx::CtrlIdOf(m_hWnd);
}

void CWnd::SetDlgCtrlID(int nID)
{
    if (m_hWnd != nullptr) {
        m_hWnd->setProperty(afx::kCtrlIdProperty, nID);
    }
}

QWidget* CWnd::GetControl(int nID) const
{
    return afx::FindControl(m_hWnd, nID);
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(GetControl(nID));
}

void CWnd::SetDlgItemText(int nID, const std::string& text)
{
    afx::SetWidgetText(GetControl(nID), text);
}

int CWnd::GetDlgItemText(int nID, std::string& text) const
{
    text = afx::GetWidgetText(GetControl(nID));
    return static_cast<int>(text.size());
}

// Takes 0 for unchecked, 1 for checked and 2 for the third state, which only a check box can show;
// on other buttons 2 counts as checked. The button is made checkable first, as Qt ignores
// setChecked on one that is not. No BN_CLICKED follows, because the hook listens to clicked, which
// setChecked does not emit.
void CWnd::CheckDlgButton(int nID, UINT nCheck)
{
    auto* button = qobject_cast<QAbstractButton*>(GetControl(nID));
    if (button == nullptr) {
        return;
    }
    if (auto* box = qobject_cast<QCheckBox*>(button); box != nullptr && nCheck == 2) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    button->setCheckable(true);
    button->setChecked(nCheck != 0);
}

// Answers 0, 1 or 2 in the same sense as CheckDlgButton, and 0 when the id is unknown or not a
// button.
UINT CWnd::IsDlgButtonChecked(int nID) const
{
    auto* button = qobject_cast<QAbstractButton*>(GetControl(nID));
    if (button == nullptr) {
        return 0;
    }
    if (auto* box = qobject_cast<QCheckBox*>(button); box != nullptr && box->checkState() == Qt::PartiallyChecked) {
        return 2;
    }
    return button->isChecked() ? 1 : 0;
}

void CWnd::SetWindowText(const std::string& text)
{
    afx::SetWidgetText(m_hWnd, text);
}

void CWnd::GetWindowText(std::string& text) const
{
    text = afx::GetWidgetText(m_hWnd);
}

std::string CWnd::GetWindowText() const
{
    return afx::GetWidgetText(m_hWnd);
}

// Counts the bytes of the std::string, not the characters shown.
int CWnd::GetWindowTextLength() const
{
    return static_cast<int>(GetWindowText().size());
}

// Returns whether the window was disabled before the call, not whether the call succeeded. Qt also
// reports a widget as disabled when one of its parents is.
BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    const BOOL wasDisabled = !m_hWnd->isEnabled();
    const bool disabling = !bEnable && !wasDisabled;
    if (disabling) {
        // Qt takes the focus from a control that is disabled, or whose
        // window is: a control disabled itself hands it on to the next
        // control of the window (the board to the Service Center box), a
        // disabled window keeps none, and when it is active again Qt gives
        // it to its first control, which in the main window may lie in
        // another board window, which then becomes the active one. The
        // control that had the focus keeps it: it gets it back when this
        // window is enabled again, unless the focus went on elsewhere
        // meanwhile.
        QWidget* focus = m_hWnd->window()->focusWidget();
        // Must be read before setEnabled, which moves the focus. Focus outside this window's
        // widget tree is not remembered.
        m_focusWhileDisabled = focus != nullptr && (focus == m_hWnd || m_hWnd->isAncestorOf(focus)) ? focus : nullptr;
    }
    m_hWnd->setEnabled(bEnable != FALSE);
    if (disabling) {
        // Where Qt put the focus by itself; null when no control kept it. This later tells Qt's
        // own move from one made by the user.
        m_focusHandedOn = m_focusWhileDisabled != nullptr ? m_hWnd->window()->focusWidget() : nullptr;
    }
    if (bEnable && wasDisabled) {
        // Copied and cleared before setFocus, whose focus events may run handlers that call back
        // into this object.
        const QPointer<QWidget> focus = m_focusWhileDisabled;
        const QPointer<QWidget> handedOn = m_focusHandedOn;
        m_focusWhileDisabled = nullptr;
        m_focusHandedOn = nullptr;
        QWidget* now = m_hWnd->window()->focusWidget();
        // Say A had the focus and Qt handed it to B. If B still has it when the window is enabled,
        // A gets it back; if the user went on to C, C keeps it. A control that was deleted, hidden
        // or disabled meanwhile is passed over.
        if (focus != nullptr && focus->isEnabled() && focus->isVisible() &&
            (now == nullptr || (handedOn != nullptr && now == handedOn))) {
            focus->setFocus(Qt::OtherFocusReason);  // shown once the window is active
        }
    }
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_hWnd != nullptr && m_hWnd->isEnabled();
}

BOOL CWnd::IsWindowVisible() const
{
    return m_hWnd != nullptr && m_hWnd->isVisible();
}

// Returns the visibility before the call, so a first show answers FALSE.
BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    const BOOL wasVisible = m_hWnd->isVisible();
    switch (nCmdShow) {
    case SW_HIDE: m_hWnd->hide(); break;
    case SW_SHOWMAXIMIZED: m_hWnd->showMaximized(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: m_hWnd->showMinimized(); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        // A restored state makes sense only for a top-level widget; a child is simply shown.
        if (m_hWnd->isWindow()) {
            m_hWnd->showNormal();
        } else {
            m_hWnd->show();
        }
        break;
    default: m_hWnd->show(); break;
    }
    return wasVisible;
}

// Paints at once, whereas Invalidate only queues a paint that Qt may merge with others.
void CWnd::UpdateWindow()
{
    if (m_hWnd != nullptr && m_hWnd->isVisible()) {
        m_hWnd->repaint();
    }
}

void CWnd::Invalidate(BOOL)
{
    if (m_hWnd != nullptr) {
        m_hWnd->update();
    }
}

// Centers on the whole frame of the owner's top-level window, or on the usable screen area when
// there is no visible owner. In an area of 1000 x 800 at (0, 0), a frame of 400 x 300 goes to
// (300, 250). The frame geometry is used so that title bar and borders count too.
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    if (m_hWnd == nullptr) {
        return;
    }
    QWidget* owner = pAlternateOwner != nullptr ? pAlternateOwner->GetSafeHwnd() : m_hWnd->parentWidget();
    QRect area;
    if (owner != nullptr && owner->isVisible()) {
        area = owner->window()->frameGeometry();
    } else if (QScreen* screen = m_hWnd->screen() != nullptr ? m_hWnd->screen() : QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (!area.isValid()) {
        return;
    }
    QRect frame = m_hWnd->frameGeometry();
    frame.moveCenter(area.center());
    m_hWnd->move(frame.topLeft());
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL)
{
    if (m_hWnd != nullptr) {
        m_hWnd->setGeometry(x, y, nWidth, nHeight);
    }
}

CRect CWnd::GetClientRect() const
{
    if (m_hWnd == nullptr) {
        return {};
    }
    return {0, 0, m_hWnd->width(), m_hWnd->height()};
}

// Returns the window that had the focus before, or null. A top-level window is activated first,
// since a widget gets keyboard input only in the active window.
CWnd* CWnd::SetFocus()
{
    CWnd* previous = GetFocus();
    if (m_hWnd != nullptr) {
        if (m_hWnd->isWindow()) {
            m_hWnd->activateWindow();
        }
        m_hWnd->setFocus(Qt::OtherFocusReason);
    }
    return previous;
}

// Answers the control rather than its inner part, so the result can be compared with what
// GetDlgItem returns.
CWnd* CWnd::GetFocus()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        return nullptr;
    }
    QWidget* control = ControlOf(focus);
    return FromHandle(control != nullptr ? control : focus);
}

CWnd* CWnd::GetParent() const
{
    if (m_hWnd == nullptr) {
        return nullptr;
    }
    return FromHandle(m_hWnd->parentWidget());
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (m_hWnd == nullptr) {
        return nullptr;
    }
    return FromHandle(m_hWnd->window());
}

// Starts a timer under the caller's number, while Qt assigns its own id; m_timers joins the two.
// If SetTimer(1, 500) gets Qt id 7, a timer event with id 7 calls OnTimer(1). Returns 0 without a
// window or when Qt starts no timer.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse)
{
    if (m_hWnd == nullptr) {
        return 0;
    }
    // A number used again replaces its timer. Otherwise the old Qt id would drop out of the map
    // and go on ticking with nothing left to stop it.
    KillTimer(nIDEvent);
    const int qtId = m_hWnd->startTimer(static_cast<int>(nElapse));
    if (qtId == 0) {
        return 0;
    }
    m_timers[nIDEvent] = qtId;
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    auto it = m_timers.find(nIDEvent);
    if (it == m_timers.end()) {
        return FALSE;
    }
    if (m_hWnd != nullptr) {
        m_hWnd->killTimer(it->second);
    }
    m_timers.erase(it);
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// Appends without looking for duplicates. The search runs from the back, so a handler mapped later
// for the same control and code, as by a derived class after its base, takes precedence.
void CWnd::MapControl(UINT nCtrlID, UINT nCode, std::function<void()> handler)
{
    m_controlMap.push_back({nCtrlID, nCode, std::move(handler)});
}

void CWnd::MapNotify(UINT nCtrlID, int nCode, std::function<void(NMHDR*, LRESULT*)> handler)
{
    m_notifyMap.push_back({nCtrlID, nCode, std::move(handler)});
}

// Runs the newest handler mapped for this control and code, and that one only. A click without a
// handler goes on as a command through OnCmdMsg, with the control id as the command number. While
// notifications are locked out or the window is not visible, the notification is dropped, not kept
// for later.
BOOL CWnd::OnControlNotify(UINT nCtrlID, UINT nCode)
{
    if (m_nLockoutNotify > 0 || !CanNotify()) {
        return FALSE;
    }
    for (auto it = m_controlMap.rbegin(); it != m_controlMap.rend(); ++it) {
        if (it->ctrl == nCtrlID && it->code == nCode) {
            auto handler = it->handler;  // the handler may destroy this object
            handler();
            return TRUE;
        }
    }
    if (nCode == BN_CLICKED) {
        return OnCmdMsg(nCtrlID, CN_COMMAND, nullptr);
    }
    return FALSE;
}

// Same search and same conditions as OnControlNotify, but an unmatched notification ends here with
// FALSE. pNMHDR must not be null, since its code is compared.
BOOL CWnd::OnNotifyMessage(UINT nCtrlID, NMHDR* pNMHDR, LRESULT* pResult)
{
    if (m_nLockoutNotify > 0 || !CanNotify()) {
        return FALSE;
    }
    for (auto it = m_notifyMap.rbegin(); it != m_notifyMap.rend(); ++it) {
        if (it->ctrl == nCtrlID && it->code == pNMHDR->code) {
            auto handler = it->handler;
            handler(pNMHDR, pResult);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    return 0;
}

void CWnd::OnClose()
{
    DestroyWindow();
}

void CWnd::OnDestroy() {}

void CWnd::PostNcDestroy() {}

void CWnd::OnTimer(UINT_PTR) {}

// The base version only records that it was reached. An override that does not call it takes over
// the painting, and the widget then does not paint itself.
void CWnd::OnPaint()
{
    m_bDefaultHandlerRan = true;
}

void CWnd::OnSize(UINT, int, int) {}

void CWnd::OnContextMenu(CWnd*, CPoint)
{
    m_bDefaultHandlerRan = true;
}

// A window that is not yet shown does not notify, so filling its controls before the first show
// triggers no handlers.
bool CWnd::CanNotify() const
{
    return m_hWnd != nullptr && m_hWnd->isVisible();
}

// The return value decides whether Qt goes on with the event: true keeps it from the widget, false
// lets the widget handle it too.
bool CWnd::HandleBridgedEvent(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close:
        // Qt must not close the widget by itself: whether the window goes away is up to OnClose,
        // and an override that does nothing keeps it open.
        event->ignore();
        OnClose();  // may delete this object
        return true;
    case QEvent::Timer: {
        const int qtId = static_cast<QTimerEvent*>(event)->timerId();
        // Looks up the caller's number for the Qt id. A timer that is not in the map belongs to
        // the widget itself and is passed on. The loop is left right after the handler, which may
        // change m_timers, for instance through KillTimer.
        for (const auto& [id, value] : m_timers) {
            if (value == qtId) {
                OnTimer(id);  // may delete this object
                return true;
            }
        }
        return false;
    }
    case QEvent::Resize: {
        const QSize size = m_hWnd->size();
        // Reports SIZE_RESTORED for each resize, also when the window was maximized.
        OnSize(SIZE_RESTORED, size.width(), size.height());
        return false;
    }
    case QEvent::Paint:
        m_bDefaultHandlerRan = false;
        OnPaint();
        return !m_bDefaultHandlerRan;
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        m_bDefaultHandlerRan = false;
        // The handler gets the child under the pointer, or the window itself where there is none.
        // The position it receives is in screen coordinates.
        QWidget* target = m_hWnd->childAt(menu->pos());
        OnContextMenu(FromHandle(target != nullptr ? target : m_hWnd.data()),
                      CPoint{menu->globalPos().x(), menu->globalPos().y()});
        return !m_bDefaultHandlerRan;
    }
    default: return false;
    }
}

// Reports a gain only when the control changes. When a drop-down list closes and the focus returns
// to the same box, no second set-focus code is sent, just as no kill-focus was sent on opening.
void CWnd::TrackFocusIn(QWidget* control)
{
    if (m_focusControl == control) {
        return;
    }
    // Stored before the handler runs: if the handler moves the focus on, the loss of this control
    // is still recognized.
    m_focusControl = control;
    const FocusCodes codes = FocusCodesOf(control);
    Deliver(this, control, codes.style, codes.setFocus);
}

// Answers a reported gain with one loss; a control that is not the current one is ignored, so the
// two codes stay paired.
void CWnd::TrackFocusOut(QWidget* control)
{
    if (m_focusControl != control) {
        return;
    }
    m_focusControl = nullptr;
    const FocusCodes codes = FocusCodesOf(control);
    Deliver(this, control, codes.style, codes.killFocus);
}

namespace {

// Watches a combo box's drop-down list: opening it is CBN_DROPDOWN, closing
// it CBN_CLOSEUP. The close-up arrives once the box has taken the picked
// item, as the handlers read the selection.
class ComboPopupWatcher : public QObject {
public:
    // The parent is the window's connection object, so the watcher ends with the attachment while
    // the combo box may live on.
    ComboPopupWatcher(QComboBox* combo, QObject* parent) : QObject(parent), m_combo(combo) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (m_combo == nullptr) {
            return false;
        }
        if (event->type() == QEvent::Show) {
            afx::SendControlNotify(m_combo, CBN_DROPDOWN);
        } else if (event->type() == QEvent::Hide) {
            QPointer<QComboBox> combo = m_combo;
            QTimer::singleShot(0, combo, [combo] {
                if (combo != nullptr) {
                    afx::SendControlNotify(combo, CBN_CLOSEUP);
                }
            });
        }
        return false;
    }

private:
    QPointer<QComboBox> m_combo;
};

}  // namespace

// Registers this window as owner of the controls below it that carry an id, and connects their
// signals. It may be called again after controls were added: those that already have an owner are
// skipped, so no signal is connected twice.
void CWnd::HookControls()
{
    if (m_hWnd == nullptr) {
        return;
    }
    if (m_pConnections == nullptr) {
        m_pConnections = std::make_unique<QObject>();
    }
    QObject* ctx = m_pConnections.get();
    const QList<QWidget*> widgets = m_hWnd->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (afx::CtrlIdOf(widget) == 0 || ControlOwners().contains(widget)) {
            continue;
        }
        // A control of a nested window (a page of a sheet, a dialog made on
        // top of this one) belongs to that window.
        bool nested = false;
        for (QWidget* p = widget->parentWidget(); p != nullptr && p != m_hWnd; p = p->parentWidget()) {
            if (p->isWindow() ||
                (FromHandlePermanent(p) != nullptr && p->property(afx::detail::kHooksControlsProperty).toBool())) {
                nested = true;
                break;
            }
        }
        if (nested) {
            continue;
        }
        ControlOwners().insert(widget, this);
        m_hookedControls.emplace_back(widget);
        // Made without a context object, so the entry disappears with the widget even if this
        // window is already gone.
        QObject::connect(widget, &QObject::destroyed, [widget] { ControlOwners().remove(widget); });
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            QObject::connect(button, &QAbstractButton::clicked, ctx,
                             [button] { afx::SendControlNotify(button, BN_CLICKED); });
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // activated reports only choices by the user; a selection set by the program sends no
            // CBN_SELCHANGE. textChanged further down differs: it also reports text set by the
            // program, as long as the window can notify.
            QObject::connect(combo, &QComboBox::activated, ctx,
                             [combo] { afx::SendControlNotify(combo, CBN_SELCHANGE); });
            if (QLineEdit* edit = combo->lineEdit()) {
                QObject::connect(edit, &QLineEdit::textEdited, ctx,
                                 [combo] { afx::SendControlNotify(combo, CBN_EDITCHANGE); });
            }
            if (QAbstractItemView* view = combo->view(); view != nullptr && view->parentWidget() != nullptr) {
                // The list view sits in a popup container, and it is that container which is shown
                // and hidden, so the watcher is installed there.
                view->parentWidget()->installEventFilter(new ComboPopupWatcher(combo, ctx));
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            QObject::connect(edit, &QLineEdit::textChanged, ctx, [edit] { afx::SendControlNotify(edit, EN_CHANGE); });
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
            QObject::connect(plain, &QPlainTextEdit::textChanged, ctx,
                             [plain] { afx::SendControlNotify(plain, EN_CHANGE); });
        } else if (auto* dt = qobject_cast<QDateTimeEdit*>(widget)) {
            QObject::connect(dt, &QDateTimeEdit::dateTimeChanged, ctx,
                             [dt] { afx::SendNotify(dt, DTN_DATETIMECHANGE); });
        }
        afx::detail::HookControlExtras(this, widget, ctx);
    }
}

// Removes the owner entries that still point to this window, so later events of these controls no
// longer reach it. Deleted controls are null by now and are skipped. The signal connections
// themselves end in Detach.
void CWnd::UnhookControls()
{
    for (const QPointer<QWidget>& control : m_hookedControls) {
        if (control != nullptr && ControlOwners().value(control) == this) {
            ControlOwners().remove(control);
        }
    }
    m_hookedControls.clear();
    m_focusControl = nullptr;
}
