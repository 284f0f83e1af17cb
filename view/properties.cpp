// The Properties command. The sheet that edits the window's setting comes
// with the planning dialogs; until it is there the command stays disabled.
// Once it is, OnFileProperties runs the sheet on copies of the context and
// the two lists and hands an accepted result to ApplyProperties.
#include "view/dorvaneview.h"

#include "platform/afx/wnd.h"

void CDorvaneView::OnFileProperties() {}

void CDorvaneView::OnUpdateFileProperties(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
