/*
 * The constructors pair each page's dialog template with the box table that tells which record
 * fields it shows, so a template and its table must change together; the sheet is then built on
 * pointers to its own page members.
 */
#include "dialogs/plannedactivitysheet.h"

#include "dialogs/pagetables.h"
#include "res/resource.h"

CPlannedActivity1::CPlannedActivity1() : RecordPage(IDD_PLANNED_GENERAL, dorvane::kPlannedGeneralBoxes) {}

CPlannedActivity2::CPlannedActivity2() : RecordPage(IDD_PLANNED_PLANNING, dorvane::kPlannedPlanningBoxes) {}

CPlannedActivity3::CPlannedActivity3() : RecordPage(IDD_PLANNED_EXECUTION, dorvane::kPlannedExecutionBoxes) {}

CPlannedActivity4::CPlannedActivity4() : RecordPage(IDD_PLANNED_SUBCONTRACTING, dorvane::kPlannedSubcontractingBoxes) {}

CPlannedActivitySheet::CPlannedActivitySheet()
{
    // The pages exist by now.
    m_pSheet = dorvane::MakeDetailSheet(
        "Planned Activity", {&m_plannedActivity1, &m_plannedActivity2, &m_plannedActivity3, &m_plannedActivity4});
}
