// The board's context menus: a block's menu with Interrupt, Proceed and
// Details, a row's menu with Details; interrupt and proceed of a released
// order; and the Legend and Help Topics commands.
#include "view/dorvaneview.h"

#include "app/mainfrm.h"
#include "app/messagehelper.h"
#include "app/splashwnd.h"
#include "erp/erpcall.h"
#include "erp/erpreplan.h"
#include "platform/afx/app.h"
#include "platform/afx/help.h"
#include "platform/afx/menu.h"
#include "res/resource.h"

namespace {

// The status an order needs before Interrupt or Proceed is offered; with status 10, for example,
// both entries are greyed.
constexpr int kReleased = 15;

// Only the value 1 counts as interrupted. Both "0" and the "2" that ToggleOrderInterrupted writes
// after a proceed read as not interrupted.
bool IsInterrupted(const COrderRecord& order)
{
    return StrToLong(order.Field(COrderRecord::kInterrupted)) == 1;
}

}  // namespace

void CDorvaneView::MapBoardEventCommands()
{
    MapCommand(ID_TIMEBLOCK_INTERRUPT, [this] { OnTimeblockInterrupt(); });
    MapCommand(ID_TIMEBLOCK_PROCEED, [this] { OnTimeblockProceed(); });
    MapCommand(ID_TIMEBLOCK_DETAILS, [this] { OnTimeblockDetails(); });
    MapCommand(ID_RESOURCE_DETAILS, [this] { OnResourceDetails(); });
    MapCommand(ID_VIEW_LEGEND, [this] { OnViewLegend(); });
    MapCommand(ID_HELP_FINDER, [this] { OnHelpTopics(); });
}

void CDorvaneView::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    // Only a request on the board itself opens one of its menus; from the
    // keyboard the board has just said where its selected block is.
    sched::SchedWidget* board = m_boardWidget;
    QWidget* viewport = board != nullptr ? board->viewport() : nullptr;
    const bool fromKey = m_bMouseDownFromKey;
    // Cleared before the early returns, so one key press serves one request even if that request
    // is passed on to the base class.
    m_bMouseDownFromKey = false;
    // While a re-plan runs no board menu opens, so none of its commands can start in the middle of
    // it.
    if (viewport == nullptr || m_bReplanRunning) {
        CFormView::OnContextMenu(pWnd, pos);
        return;
    }
    if (fromKey) {
        // The stored point is in viewport coordinates, as the hit tests need it, while the popup
        // needs screen coordinates.
        const QPoint screen = viewport->mapToGlobal(QPoint(static_cast<int>(m_xMouse), static_cast<int>(m_yMouse)));
        TrackBoardMenu(m_xMouse, m_yMouse, CPoint{screen.x(), screen.y()});
        return;
    }
    const QPoint at = viewport->mapFromGlobal(QPoint(pos.x, pos.y));
    if (!viewport->rect().contains(at)) {
        CFormView::OnContextMenu(pWnd, pos);
        return;
    }
    TrackBoardMenu(at.x(), at.y(), pos);
}

// Takes the same point twice, in viewport coordinates for the hit tests and in screen coordinates
// for the popup. The block or row found is kept in m_nMenuBlock or m_nMenuRow, where the menu's
// commands pick it up.
void CDorvaneView::TrackBoardMenu(long x, long y, CPoint screen)
{
    m_nMenuBlock = -1;
    const short px = static_cast<short>(x);
    const short py = static_cast<short>(y);
    CMenu menu;
    // Blocks are tested before rows, because a block lies on a row and would otherwise never get
    // its own menu.
    if (m_board.HitTestBlock(px, py, &m_nMenuBlock) > 0) {
        switch (m_context.m_viewSettings.DataView()) {
        case CViewSettings::OrdersByEmployee:
        case CViewSettings::OrdersByConfiguration:
        case CViewSettings::ActivitiesByEmployee:
        case CViewSettings::PlannedActivitiesByConfiguration: break;
        default: return;  // no kind of block to offer anything for
        }
        menu.LoadMenu(IDR_TIMEBLOCK_MENU);
        CMenu* popup = menu.GetSubMenu(0);
        if (popup == nullptr)
            return;
        // MenuOrderOffers reads m_nMenuBlock, which the hit test has just set, so the entries can
        // be set only after it. Details is left as the menu resource has it.
        for (UINT command : {ID_TIMEBLOCK_INTERRUPT, ID_TIMEBLOCK_PROCEED})
            popup->EnableMenuItem(command, MF_BYCOMMAND | (MenuOrderOffers(command) ? MF_ENABLED : MF_GRAYED));
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
        return;
    }
    // The hit test had the address of this member, so it is reset after a miss; block commands
    // then find no block.
    m_nMenuBlock = -1;
    m_nMenuRow = m_board.HitTestRow(px, py);
    if (m_nMenuRow < 0)
        return;
    menu.LoadMenu(IDR_RESOURCE_MENU);
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// Tells whether the command fits the menu's block: it must exist, show an order and be released.
// Blocks of the activity views get false.
bool CDorvaneView::MenuOrderOffers(UINT command)
{
    const int dataView = m_context.m_viewSettings.DataView();
    if (m_nMenuBlock < 0 || m_nMenuBlock >= m_board.GetBlockCount() ||
        (dataView != CViewSettings::OrdersByEmployee && dataView != CViewSettings::OrdersByConfiguration))
        return false;
    COrderRecord order;
    m_board.GetBlockOrder(m_nMenuBlock, dataView, &order);
    if (StrToLong(order.Field(COrderRecord::kStatus)) != kReleased)
        return false;
    // An interrupted order gives true, which equals the right side only for Proceed; one that is
    // not interrupted gives false, which matches only Interrupt.
    return IsInterrupted(order) == (command == ID_TIMEBLOCK_PROCEED);
}

// Asks again instead of relying on the greyed entry, since the order may have changed and the
// toggle itself checks nothing.
void CDorvaneView::OnTimeblockInterrupt()
{
    if (MenuOrderOffers(ID_TIMEBLOCK_INTERRUPT))
        ToggleOrderInterrupted();
}

void CDorvaneView::OnTimeblockProceed()
{
    if (MenuOrderOffers(ID_TIMEBLOCK_PROCEED))
        ToggleOrderInterrupted();
}

void CDorvaneView::ToggleOrderInterrupted()
{
    COrderRecord order;
    m_board.GetBlockOrder(m_nMenuBlock, m_context.m_viewSettings.DataView(), &order);
    // A refusal says why, a call that failed says so as a failed check
    // does; the block and its markers stay as they were either way.
    std::string reason;
    if (ErpOrderInterruptProceed(m_context, order, &reason) == 0) {
        CMessageHelper(m_context).ShowErrorBox(dorvane::LastCallFailed() ? kErpConnectionFailedText : reason, 1, MB_OK);
        return;
    }
    if (IsInterrupted(order)) {
        order.SetField(COrderRecord::kInterrupted, "2");
        m_board.MarkOrderProceeding(m_nMenuBlock, order);
    } else {
        order.SetField(COrderRecord::kInterrupted, "1");
        m_board.MarkOrderInterrupted(m_nMenuBlock, order);
    }
}

void CDorvaneView::OnTimeblockDetails()
{
    if (m_nMenuBlock >= 0) {
        int block = m_nMenuBlock;
        // Hands over a local copy, because the handler has the pointer signature of the control's
        // event.
        OnBlockDetails(&block);
    }
}

void CDorvaneView::OnResourceDetails()
{
    if (m_nMenuRow >= 0) {
        int row = m_nMenuRow;
        short value = 1;
        OnRowDetails(&row, &value);
    }
}

void CDorvaneView::OnViewLegend()
{
    CLegendDlg legend(nullptr);
    legend.DoModal();
}

void CDorvaneView::OnHelpTopics()
{
    // The same pages as the main window's help commands, with the same box
    // when they cannot be opened.
    if (auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
        main->OnHelp();
        return;
    }
    // Reached only when the application's main window is not a CMainFrame.
    HtmlHelp(nullptr, dorvane::HelpFilePath(), HH_HELP_CONTEXT, 0);
}
