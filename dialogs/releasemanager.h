// The two modeless release lists of the program: each exists at most once
// and follows the board window that last filled it. The board window's
// commands, its activation and Reload call these functions.
//
// A list is created hidden behind its command and shown at once; it is
// freed soon after it closes (Close, Esc or the close box). Refreshing
// reloads a list only when the calling board window is another one than the
// list follows, or that window's company, data view or selection changed
// since the list was filled.
#pragma once

#include "board/boardcontrol.h"
#include "model/sessioncontext.h"
#include "platform/afx/afxtypes.h"

class CReleaseOrdersDlg;
class CReleaseActivitiesDlg;

BOOL ReleaseOrdersIsOpen();
BOOL ReleaseActivitiesIsOpen();

// Makes a new list window over the main window; its first refresh loads it.
void ReleaseOrdersCreate();
void ReleaseActivitiesCreate();

// The refresh rule with the calling view's board and context; a flag of 0
// does nothing. TRUE when the list was reloaded and refilled.
BOOL ReleaseOrdersRefresh(CBoardControl* board, const CSessionContext* context, int flag);
BOOL ReleaseActivitiesRefresh(CBoardControl* board, const CSessionContext* context, int flag);

// Closes the list, if open, and frees it at once; answers 0. Not for use
// from inside the list's own handlers.
int ReleaseOrdersDestroy();
int ReleaseActivitiesDestroy();

// The open list, or nullptr.
CReleaseOrdersDlg* ReleaseOrdersWindow();
CReleaseActivitiesDlg* ReleaseActivitiesWindow();
