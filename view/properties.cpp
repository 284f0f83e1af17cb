// The Properties command: the sheet runs on copies of the window's context
// and lists, and an accepted result goes to ApplyProperties.
#include "view/dorvaneview.h"

#include "dialogs/propertiessheet.h"
#include "platform/afx/wnd.h"

void CDorvaneView::OnFileProperties()
{
    CPropertiesSheet sheet;
    sheet.SetContext(m_context);
    sheet.SetServiceCenterList(m_serviceCenters);
    sheet.SetServiceAreaList(m_serviceAreas);
    if (sheet.DoModal()) {
        ApplyProperties(*sheet.GetContext(), *sheet.GetServiceCenterList(), *sheet.GetServiceAreaList());
    }
}

void CDorvaneView::OnUpdateFileProperties(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
