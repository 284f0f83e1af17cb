// The two release commands and the refresh of the release-orders list that
// Reload and activation ask for: Release Orders creates the orders list
// when it is not open and refreshes it from this board and context (the
// activities list the same), and RefreshReleaseOrdersList refreshes an open
// orders list. A list reloads only when it follows another board, or this
// board's company, data view or selection changed since it was filled.
#include "view/dorvaneview.h"

#include "dialogs/releasemanager.h"
#include "platform/afx/wnd.h"

void CDorvaneView::OnResourcesReleaseOrders()
{
    if (!ReleaseOrdersIsOpen()) {
        ReleaseOrdersCreate();
    }
    ReleaseOrdersRefresh(&m_board, &m_context, 1);
}

void CDorvaneView::OnResourcesReleaseActivities()
{
    if (!ReleaseActivitiesIsOpen()) {
        ReleaseActivitiesCreate();
    }
    ReleaseActivitiesRefresh(&m_board, &m_context, 1);
}

void CDorvaneView::OnUpdateResourcesRelease(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CDorvaneView::RefreshReleaseOrdersList()
{
    if (ReleaseOrdersIsOpen()) {
        ReleaseOrdersRefresh(&m_board, &m_context, 1);
    }
}
