/*
 * Builds a frame's status bar on a QStatusBar and fills it with one label per indicator id. Create
 * has to succeed before SetIndicators, which refuses to run without the widget. Ids and labels are
 * kept in two parallel lists, so a pane's index finds both its id and its text. The message pane
 * keeper writes the idle message back through pane 0.
 */
#include "platform/afx/statusbar.h"

#include "platform/afx/frame.h"
#include "platform/afx/messagepane.h"
#include "platform/afx/strings.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

// ---------------------------------------------------------------------------
// Status bar

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd);
    // A second Create on the same object fails here, before the frame's current bar is touched.
    if (frame == nullptr || frame->GetMainWindowWidget() == nullptr || GetSafeHwnd() != nullptr) {
        return FALSE;
    }
    auto* bar = new QStatusBar(frame->GetMainWindowWidget());
    bar->setProperty(afx::kCtrlIdProperty, nID);
    frame->GetMainWindowWidget()->setStatusBar(bar);
    Attach(bar, true);
    m_dwStyle = dwStyle;
    frame->m_pStatusBar = this;
    frame->m_bars.push_back(this);
    bar->setVisible(dwStyle & WS_VISIBLE);
    afx::detail::KeepMessagePane(bar);
    return TRUE;
}

QStatusBar* CStatusBar::GetStatusBarWidget() const
{
    return qobject_cast<QStatusBar*>(GetSafeHwnd());
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    QStatusBar* bar = GetStatusBarWidget();
    if (bar == nullptr || (lpIDArray == nullptr && nIDCount > 0)) {
        return FALSE;
    }
    // removeWidget only hides a label and leaves it owned by the bar, so each is deleted as well.
    for (QLabel* label : m_panes) {
        bar->removeWidget(label);
        delete label;
    }
    m_panes.clear();
    m_ids.assign(lpIDArray, lpIDArray + nIDCount);
    for (int i = 0; i < nIDCount; ++i) {
        const UINT id = lpIDArray[i];
        auto* label = new QLabel(bar);
        label->setProperty(afx::kCtrlIdProperty, id);
        // Only a leading separator becomes the stretching message pane, which temporary messages
        // cover; permanent widgets stay visible at the right.
        if (i == 0 && id == ID_SEPARATOR) {
            label->setText(afx::ToQt(LoadString(AFX_IDS_IDLEMESSAGE)));
            bar->addWidget(label, 1);
        } else {
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            if (id != ID_SEPARATOR) {
                label->setText(afx::ToQt(LoadString(id)));
                // The key-lock states cannot be read here; the pane shows
                // its name greyed, as an indicator that is off.
                label->setEnabled(false);
            }
            bar->addPermanentWidget(label);
        }
        m_panes.push_back(label);
    }
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int nIndex, const std::string& text, BOOL)
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        return FALSE;
    }
    m_panes[static_cast<std::size_t>(nIndex)]->setText(afx::ToQt(text));
    return TRUE;
}

std::string CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        return {};
    }
    return afx::FromQt(m_panes[static_cast<std::size_t>(nIndex)]->text());
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    // The first match wins: with ID_SEPARATOR at positions 0 and 2, looking it up answers 0.
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        if (m_ids[i] == nIDFind) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    // The bound counts labels but indexes ids, so both lists must stay equally long.
    return nIndex >= 0 && nIndex < GetCount() ? m_ids[static_cast<std::size_t>(nIndex)] : 0;
}
