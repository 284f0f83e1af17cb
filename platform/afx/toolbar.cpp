/*
 * Builds a Qt tool bar inside a frame's main window and fills it with command buttons from a
 * resource. Create has to succeed first, since LoadToolBar needs both the widget and m_pFrame.
 * ApplyTips then derives the buttons' texts and tips from the command strings and the bar style,
 * and runs again on a style change, so the buttons follow the style without a reload.
 */
#include "platform/afx/toolbar.h"

#include "platform/afx/frame.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>

using afx::detail::CommandPrompt;
using afx::detail::CommandTip;

// ---------------------------------------------------------------------------
// Toolbar

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_pFrame = dynamic_cast<CFrameWnd*>(pParentWnd);
    if (m_pFrame == nullptr || m_pFrame->GetMainWindowWidget() == nullptr || GetSafeHwnd() != nullptr) {
        return FALSE;
    }
    auto* bar = new QToolBar(m_pFrame->GetMainWindowWidget());
    bar->setObjectName(QStringLiteral("toolbar%1").arg(nID));
    bar->setMovable(false);
    bar->setProperty(afx::kCtrlIdProperty, nID);
    // The bar is attached as owned, so destroying this object or its window also deletes the Qt
    // widget.
    Attach(bar, true);
    m_dwStyle = dwStyle;
    m_pFrame->GetMainWindowWidget()->addToolBar(
        dwStyle & CBRS_ALIGN_BOTTOM ? Qt::BottomToolBarArea : Qt::TopToolBarArea, bar);
    m_pFrame->m_pToolBar = this;
    m_pFrame->m_bars.push_back(this);
    bar->setVisible(dwStyle & WS_VISIBLE);
    return TRUE;
}

QToolBar* CToolBar::GetToolBarWidget() const
{
    return qobject_cast<QToolBar*>(GetSafeHwnd());
}

BOOL CToolBar::LoadToolBar(UINT nID)
{
    QToolBar* bar = GetToolBarWidget();
    const afx::ToolBarResource* resource = afx::FindToolBar(nID);
    if (bar == nullptr || resource == nullptr) {
        return FALSE;
    }
    // Old buttons go first, so a second load replaces the set instead of adding to it.
    bar->clear();
    bar->setIconSize(resource->buttonSize);
    for (UINT id : resource->buttons) {
        if (id == ID_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        auto it = resource->icons.find(id);
        // A command without an icon gets an empty one; the text stays empty until ApplyTips runs
        // below.
        QAction* action = bar->addAction(it != resource->icons.end() ? it->second : QIcon(), QString());
        action->setProperty(afx::kCmdIdProperty, id);
        afx::detail::ConnectCommand(action, m_pFrame->GetSafeHwnd());
    }
    ApplyTips();
    return TRUE;
}

void CToolBar::SetBarStyle(DWORD dwStyle)
{
    CControlBar::SetBarStyle(dwStyle);
    ApplyTips();
}

namespace {
// Keeps the tips of a toolbar's buttons hidden while the bar's style has no
// CBRS_TOOLTIPS.
class ToolTipGate : public QObject {
public:
    ToolTipGate(QToolBar* bar) : QObject(bar), m_bar(bar) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip) {
            return false;
        }
        // The style is read at the moment of the event, so a later SetBarStyle takes effect
        // without a new filter. Returning true swallows the tip.
        auto* toolbar = dynamic_cast<CToolBar*>(CWnd::FromHandlePermanent(m_bar));
        return toolbar != nullptr && !(toolbar->GetBarStyle() & CBRS_TOOLTIPS);
    }

private:
    QPointer<QToolBar> m_bar;
};
}  // namespace

void CToolBar::ApplyTips()
{
    QToolBar* bar = GetToolBarWidget();
    for (QAction* action : GetButtons()) {
        // The property marks a button that already has its gate, so repeated calls do not stack
        // filters.
        if (QWidget* button = bar->widgetForAction(action);
            button != nullptr && !button->property("afxTipGate").toBool()) {
            button->setProperty("afxTipGate", true);
            button->installEventFilter(new ToolTipGate(bar));
        }
        const UINT id = action->property(afx::kCmdIdProperty).toUInt();
        const std::string tip = CommandTip(id);
        action->setText(afx::ToQt(tip.empty() ? CommandPrompt(id) : tip));
        // An empty tool tip alone hides nothing, because QAction then falls back to its text; the
        // gate stops that tip.
        action->setToolTip(m_dwStyle & CBRS_TOOLTIPS ? afx::ToQt(tip) : QString());
        action->setStatusTip(m_dwStyle & CBRS_FLYBY ? afx::ToQt(CommandPrompt(id)) : QString());
    }
}

std::vector<QAction*> CToolBar::GetButtons() const
{
    std::vector<QAction*> buttons;
    if (QToolBar* bar = GetToolBarWidget()) {
        for (QAction* action : bar->actions()) {
            if (!action->isSeparator()) {
                buttons.push_back(action);
            }
        }
    }
    return buttons;
}
