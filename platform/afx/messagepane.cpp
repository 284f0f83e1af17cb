#include "platform/afx/messagepane.h"

#include "platform/afx/statusbar.h"
#include "platform/afx/strings.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QWindow>

namespace {

class MessagePaneKeeper : public QObject {
public:
    explicit MessagePaneKeeper(QStatusBar* bar) : QObject(bar), m_bar(bar) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_bar == nullptr) {
            return false;
        }
        switch (event->type()) {
        case QEvent::Show:
            if (IsOwnMenu(watched)) {
                m_held = false;
            }
            return false;
        case QEvent::Hide:
            // The last menu of the window closes (a submenu leaves its
            // parent open).
            if (IsOwnMenu(watched) && QApplication::activePopupWidget() == nullptr) {
                ShowIdleMessage();
                m_held = true;
                m_heldAt = m_pointer;
            }
            return false;
        case QEvent::MouseMove:
            if (watched->isWindowType()) {
                m_pointer = static_cast<QMouseEvent*>(event)->globalPosition();
                if (m_held && m_pointer != m_heldAt) {
                    m_held = false;
                }
            }
            return false;
        case QEvent::StatusTip:
            // A prompt that reaches the window while the pointer has not
            // moved since the menu closed comes from the widget it rests on.
            return m_held && watched == m_bar->window() &&
                   !static_cast<QStatusTipEvent*>(event)->tip().isEmpty();
        default: return false;
        }
    }

private:
    bool IsOwnMenu(QObject* watched) const
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu == nullptr) {
            return false;
        }
        QWidget* owner = menu;
        while (qobject_cast<QMenu*>(owner) != nullptr) {
            owner = owner->parentWidget();
        }
        return owner != nullptr && owner->window() == m_bar->window();
    }

    void ShowIdleMessage()
    {
        if (auto* bar = qobject_cast<QStatusBar*>(m_bar.data())) {
            bar->clearMessage();
        }
        if (auto* status = dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(m_bar)); status != nullptr) {
            status->SetPaneText(0, AfxExtractSubString(LoadString(AFX_IDS_IDLEMESSAGE), 0));
        }
    }

    // A plain widget pointer: the filter still sees events while the bar is
    // being destroyed, when it is no longer a status bar.
    QPointer<QWidget> m_bar;
    bool m_held = false;
    QPointF m_heldAt;
    QPointF m_pointer;
};

}  // namespace

void afx::detail::KeepMessagePane(QStatusBar* bar)
{
    if (bar != nullptr) {
        new MessagePaneKeeper(bar);
    }
}
