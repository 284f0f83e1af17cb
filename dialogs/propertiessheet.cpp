/*
 * Lends the holder's context and lists to the pages for one modal run: DoModal copies them into
 * the two globals and the selection page, and copies them back only after IDOK.
 */
#include "dialogs/propertiessheet.h"

#include "platform/afx/propsheet.h"

CSessionContext g_propertiesContext;
CServiceAreaList g_propertiesAreaList;

CPropertiesSheet::CPropertiesSheet()
{
    m_pSheet = new CPropertySheet(std::string("Properties"), nullptr, 0);
    m_pSheet->m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_pSheet->AddPage(&m_generalPage);
    m_pSheet->AddPage(&m_displayPage);
    m_pSheet->AddPage(&m_colorsPage);
    m_pSheet->AddPage(&m_selectionPage);
}

CPropertiesSheet::~CPropertiesSheet()
{
    // The sheet was given pointers to the page members, so it goes while they still exist.
    delete m_pSheet;
}

void CPropertiesSheet::SetContext(CSessionContext context)
{
    m_context = context;
}

void CPropertiesSheet::SetServiceCenterList(CServiceCenterList list)
{
    m_serviceCenters.Copy(list);
}

void CPropertiesSheet::SetServiceAreaList(CServiceAreaList list)
{
    m_serviceAreas.Copy(list);
}

BOOL CPropertiesSheet::DoModal()
{
    g_propertiesContext = m_context;
    m_selectionPage.m_serviceCenters.Copy(m_serviceCenters);
    g_propertiesAreaList.Copy(m_serviceAreas);
    // Edits of a cancelled run stay in the working copies until the next DoModal overwrites them.
    if (m_pSheet->DoModal() != IDOK) {
        return FALSE;
    }
    m_context = g_propertiesContext;
    m_serviceCenters.Copy(m_selectionPage.m_serviceCenters);
    m_serviceAreas.Copy(g_propertiesAreaList);
    return TRUE;
}
