// The board's other events, its context menus, Legend and Help Topics (not
// yet part of this view: the events are received and change nothing).
#include "view/dorvaneview.h"

void CDorvaneView::MapBoardEventCommands() {}

void CDorvaneView::OnBlockDetails(int* /*block*/) {}

void CDorvaneView::OnRowDetails(int* /*row*/, short* /*value*/) {}

void CDorvaneView::OnToggleDisplayMode(short* /*unused*/) {}

void CDorvaneView::OnBoardMouseDown(short /*button*/, short /*shift*/, long /*x*/, long /*y*/) {}

void CDorvaneView::OnBlockSelected(int* /*block*/) {}

void CDorvaneView::OnRowSelected(int* /*row*/, short* /*value*/) {}

void CDorvaneView::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    CFormView::OnContextMenu(pWnd, pos);
}

void CDorvaneView::OnTimeblockInterrupt() {}

void CDorvaneView::OnTimeblockProceed() {}

void CDorvaneView::OnTimeblockDetails() {}

void CDorvaneView::OnResourceDetails() {}

void CDorvaneView::OnViewLegend() {}

void CDorvaneView::OnHelpTopics() {}

void CDorvaneView::ToggleOrderInterrupted() {}
