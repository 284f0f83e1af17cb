/*
 * Ties five activity pages to their dialog templates and box tables and joins them into one sheet,
 * leaving the filling and the modal run to the base classes.
 */
#include "dialogs/activitysheet.h"

#include "dialogs/pagetables.h"
#include "res/resource.h"

CActivity1::CActivity1() : RecordPage(IDD_ACTIVITY_GENERAL, dorvane::kActivityGeneralBoxes) {}

CActivity2::CActivity2() : RecordPage(IDD_ACTIVITY_TIMES, dorvane::kActivityTimesBoxes) {}

CActivity3::CActivity3() : RecordPage(IDD_ACTIVITY_REQUIREMENTS, dorvane::kActivityRequirementsBoxes) {}

CActivity4::CActivity4() : RecordPage(IDD_ACTIVITY_ACTUALS, dorvane::kActivityActualsBoxes) {}

CActivity5::CActivity5() : RecordPage(IDD_ACTIVITY_CALL, dorvane::kActivityCallBoxes) {}

// The order of the list is the tab order; the sheet receives pointers to the members, not copies.
CActivitySheet::CActivitySheet()
{
    // The pages exist by now.
    m_pSheet = dorvane::MakeDetailSheet("Service Order Activity",
                                        {&m_activity1, &m_activity2, &m_activity3, &m_activity4, &m_activity5});
}
