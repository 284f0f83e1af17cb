// A block dragged on the board: where it was when the drag started, and the
// re-plan with the ERP once it is dropped (not yet part of this view: the
// block stays where the planner put it until the next Reload).
#include "view/dorvaneview.h"

void CDorvaneView::OnBlockMoving(int* /*block*/, short* /*unused1*/, short* /*unused2*/) {}

void CDorvaneView::OnBlockMoved(int* /*block*/) {}
