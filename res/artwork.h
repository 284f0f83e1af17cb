// The program's pictures, drawn in code: the splash picture, the legend's
// bars and markers, the hatch samples, the application, document and
// priority icons and the toolbar buttons.
#pragma once

#include "platform/afx/afxtypes.h"

#include <QIcon>
#include <QPixmap>

namespace dorvane {

// A bitmap resource by number (IDB_...); a null pixmap for an unknown one.
QPixmap LoadBitmapResource(UINT nID);
// The application icon (IDR_MAINFRAME), the document icon (IDR_PLANTYPE) or
// a priority icon (IDI_PRIORITY_...).
QIcon LoadIconResource(UINT nID);
// The picture of a toolbar button, by its command id.
QIcon ToolBarButtonIcon(UINT nCommand);

}  // namespace dorvane
