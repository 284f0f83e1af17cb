// The read-only sheet of one planned (maintenance) activity: four pages
// over the fields of one planned-activity record.
#pragma once

#include "dialogs/detailpage.h"
#include "model/plannedactivityrecord.h"

// "General"
class CPlannedActivity1 : public dorvane::RecordPage<CPlannedActivityRecord> {
public:
    CPlannedActivity1();
};

// "Planning"
class CPlannedActivity2 : public dorvane::RecordPage<CPlannedActivityRecord> {
public:
    CPlannedActivity2();
};

// "Execution"
class CPlannedActivity3 : public dorvane::RecordPage<CPlannedActivityRecord> {
public:
    CPlannedActivity3();
};

// "Subcontracting"
class CPlannedActivity4 : public dorvane::RecordPage<CPlannedActivityRecord> {
public:
    CPlannedActivity4();
};

class CPlannedActivitySheet : public dorvane::DetailSheet<CPlannedActivityRecord> {
public:
    // The sheet "Planned Activity" with its pages in tab order; Show runs it.
    CPlannedActivitySheet();

    CPlannedActivity1 m_plannedActivity1;
    CPlannedActivity2 m_plannedActivity2;
    CPlannedActivity3 m_plannedActivity3;
    CPlannedActivity4 m_plannedActivity4;
};
