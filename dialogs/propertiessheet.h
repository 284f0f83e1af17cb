// The "Properties" sheet of a board window: the window's named setting
// (General), what the board shows (Display), the priority timescale and the
// hatch styles (Colors), and the selection (Selection). Its four pages work
// on one working context for the whole program; the holder copies the
// window's context and lists in before the sheet opens and back out after
// OK.
#pragma once

#include "dialogs/selectionpropertiesdlg.h"
#include "dialogs/systempropertiesdlg.h"
#include "dialogs/viewcolorproperties.h"
#include "dialogs/viewpropertiesdlg.h"
#include "model/servicecenterrecord.h"
#include "model/sessioncontext.h"

class CPropertySheet;

// The working context of the open sheet and the service areas of its
// service centre. Nothing but the holder and the four pages uses them.
extern CSessionContext g_propertiesContext;
extern CServiceAreaList g_propertiesAreaList;

class CPropertiesSheet {
public:
    // Caption "Properties", no Apply button, pages General, Display, Colors,
    // Selection in this order; General is shown first.
    CPropertiesSheet();
    ~CPropertiesSheet();
    CPropertiesSheet(const CPropertiesSheet&) = delete;
    CPropertiesSheet& operator=(const CPropertiesSheet&) = delete;

    void SetContext(CSessionContext context);
    CSessionContext* GetContext() { return &m_context; }
    void SetServiceCenterList(CServiceCenterList list);
    CServiceCenterList* GetServiceCenterList() { return &m_serviceCenters; }
    void SetServiceAreaList(CServiceAreaList list);
    CServiceAreaList* GetServiceAreaList() { return &m_serviceAreas; }

    // Runs the sheet on the working context; TRUE after OK, when the
    // holder's context and lists are the sheet's. After anything else they
    // stay as they were.
    BOOL DoModal();

    // The framework's sheet (for tests and callers that need the window).
    CPropertySheet* GetSheet() const { return m_pSheet; }

private:
    CPropertySheet* m_pSheet = nullptr;
    CViewPropertiesDialog m_displayPage;
    CSelectionPropertiesDialog m_selectionPage;
    CSystemPropertiesDialog m_generalPage;
    CViewColorProperties m_colorsPage;
    CSessionContext m_context;
    CServiceCenterList m_serviceCenters;
    CServiceAreaList m_serviceAreas;
};
