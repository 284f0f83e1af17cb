// The application framework in one include.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/afx/app.h"
#include "platform/afx/ddx.h"
#include "platform/afx/dialog.h"
#include "platform/afx/doc.h"
#include "platform/afx/filedialog.h"
#include "platform/afx/frame.h"
#include "platform/afx/help.h"
#include "platform/afx/msgbox.h"
#include "platform/afx/resources.h"
#include "platform/afx/strings.h"
#include "platform/afx/templates.h"
#include "platform/afx/waitcursor.h"
#include "platform/afx/wnd.h"
