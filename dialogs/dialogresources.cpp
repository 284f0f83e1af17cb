/*
 * Registers the planning dialogs' templates and row bitmap with the framework in one batch, at
 * most once.
 */
#include "dialogs/dialogresources.h"

#include "platform/afx/imagelist.h"
#include "platform/afx/templates.h"
#include "res/artwork.h"
#include "res/resource.h"

#include "ui_releaseactivities.h"
#include "ui_releaseactivity.h"
#include "ui_releaseorder.h"
#include "ui_releaseorders.h"

namespace dorvane {

void RegisterDialogResources()
{
    // One template id stands for the whole batch, so a new resource belongs below this check and
    // needs no check of its own.
    if (afx::HasTemplate(IDD_RELEASE_ORDERS)) {
        return;
    }
    afx::RegisterUiTemplate<Ui::ReleaseOrdersDialog>(IDD_RELEASE_ORDERS);
    afx::RegisterUiTemplate<Ui::ReleaseOrderDialog>(IDD_RELEASE_ORDER);
    afx::RegisterUiTemplate<Ui::ReleaseActivitiesDialog>(IDD_RELEASE_ACTIVITIES);
    afx::RegisterUiTemplate<Ui::ReleaseActivityDialog>(IDD_RELEASE_ACTIVITY);
    afx::RegisterBitmap(IDB_RELEASE_ROW, LoadBitmapResource(IDB_RELEASE_ROW));
}

}  // namespace dorvane
