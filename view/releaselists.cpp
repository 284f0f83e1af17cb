// The two release commands and the refresh of the release-orders list that
// Reload and activation ask for. The lists and their manager come with the
// planning dialogs; until they are there the commands stay disabled and no
// list is open to refresh. Then: Release Orders creates the orders list
// when it is not open and refreshes it from this board and context (the
// activities list the same), and RefreshReleaseOrdersList refreshes an
// open orders list.
#include "view/dorvaneview.h"

#include "platform/afx/wnd.h"

void CDorvaneView::OnResourcesReleaseOrders() {}

void CDorvaneView::OnResourcesReleaseActivities() {}

void CDorvaneView::OnUpdateResourcesRelease(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void CDorvaneView::RefreshReleaseOrdersList() {}
