/*
 * Keeps one slot per release list and runs the life of the window in it. A list that closes itself
 * reports through m_onClosed, which moves it to g_closedLists; a zero timer or the next create
 * destroys it there. A destroy call from outside skips that queue and frees the window at once.
 */
#include "dialogs/releasemanager.h"

#include "dialogs/dialogresources.h"
#include "dialogs/releaselists.h"
#include "platform/afx/app.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// Owns the window through dlg; open drops to FALSE before the window is queued or destroyed, so
// callers stop using it first.
template <class List> struct ListSlot {
    std::unique_ptr<List> dlg;
    BOOL open = FALSE;
};

ListSlot<CReleaseOrdersDlg> g_releaseOrders;
ListSlot<CReleaseActivitiesDlg> g_releaseActivities;
// Lists that have closed, freed once their handlers have returned.
std::vector<std::unique_ptr<dorvane::ReleaseListDialog>> g_closedLists;

void FreeClosedLists()
{
    // Swapping first means that a list queued while DestroyWindow runs lands in the emptied
    // global, not in the vector being looped over.
    std::vector<std::unique_ptr<dorvane::ReleaseListDialog>> closed;
    closed.swap(g_closedLists);
    for (auto& list : closed) {
        list->DestroyWindow();
    }
}

// Runs as a Qt post routine while the application object is torn down, so no window is left for
// static destruction.
void FreeAllLists()
{
    FreeClosedLists();
    ReleaseOrdersDestroy();
    ReleaseActivitiesDestroy();
}

// Called from the list's own closing code, so it only moves ownership; deleting here would destroy
// the object whose handler is still running.
template <class List> void Retire(ListSlot<List>& slot)
{
    slot.open = FALSE;
    if (slot.dlg == nullptr) {
        return;
    }
    g_closedLists.push_back(std::move(slot.dlg));
    QTimer::singleShot(0, [] { FreeClosedLists(); });
}

template <class List> void Create(ListSlot<List>& slot, UINT nIDTemplate)
{
    // One static per list type, so the routine may be registered twice; a second run finds nothing
    // left to free.
    static const bool cleanupAtExit = [] {
        qAddPostRoutine(FreeAllLists);
        return true;
    }();
    (void)cleanupAtExit;
    dorvane::RegisterDialogResources();
    FreeClosedLists();
    if (slot.dlg != nullptr) {
        Retire(slot);
    }
    auto dlg = std::make_unique<List>(nullptr);
    dlg->m_onClosed = [&slot] { Retire(slot); };
    slot.open = TRUE;
    List* list = dlg.get();
    slot.dlg = std::move(dlg);
    // Over the main window, so the list stays in front of it and goes
    // with it.
    list->Create(nIDTemplate, AfxGetMainWnd());
}

template <class List> BOOL Refresh(ListSlot<List>& slot, CBoardControl* board, const CSessionContext* context, int flag)
{
    if (flag == 0 || context == nullptr || !slot.open || slot.dlg == nullptr) {
        return FALSE;
    }
    return slot.dlg->Refresh(board, *context);
}

template <class List> int Destroy(ListSlot<List>& slot)
{
    slot.open = FALSE;
    // The slot is emptied before DestroyWindow, so an m_onClosed call raised by it finds no dialog
    // in Retire and queues nothing.
    if (std::unique_ptr<List> dlg = std::move(slot.dlg)) {
        dlg->DestroyWindow();
    }
    return 0;
}

}  // namespace

BOOL ReleaseOrdersIsOpen()
{
    return g_releaseOrders.open;
}

BOOL ReleaseActivitiesIsOpen()
{
    return g_releaseActivities.open;
}

void ReleaseOrdersCreate()
{
    Create(g_releaseOrders, IDD_RELEASE_ORDERS);
}

void ReleaseActivitiesCreate()
{
    Create(g_releaseActivities, IDD_RELEASE_ACTIVITIES);
}

BOOL ReleaseOrdersRefresh(CBoardControl* board, const CSessionContext* context, int flag)
{
    return Refresh(g_releaseOrders, board, context, flag);
}

BOOL ReleaseActivitiesRefresh(CBoardControl* board, const CSessionContext* context, int flag)
{
    return Refresh(g_releaseActivities, board, context, flag);
}

int ReleaseOrdersDestroy()
{
    return Destroy(g_releaseOrders);
}

int ReleaseActivitiesDestroy()
{
    return Destroy(g_releaseActivities);
}

CReleaseOrdersDlg* ReleaseOrdersWindow()
{
    return g_releaseOrders.open ? g_releaseOrders.dlg.get() : nullptr;
}

CReleaseActivitiesDlg* ReleaseActivitiesWindow()
{
    return g_releaseActivities.open ? g_releaseActivities.dlg.get() : nullptr;
}
