// The read-only sheet of one service order activity: five pages over the
// fields of one activity record.
#pragma once

#include "dialogs/detailpage.h"
#include "model/activityrecord.h"

// "General"
class CActivity1 : public dorvane::RecordPage<CActivityRecord> {
public:
    CActivity1();
};

// "Times"
class CActivity2 : public dorvane::RecordPage<CActivityRecord> {
public:
    CActivity2();
};

// "Requirements"
class CActivity3 : public dorvane::RecordPage<CActivityRecord> {
public:
    CActivity3();
};

// "Actuals"
class CActivity4 : public dorvane::RecordPage<CActivityRecord> {
public:
    CActivity4();
};

// "Call"
class CActivity5 : public dorvane::RecordPage<CActivityRecord> {
public:
    CActivity5();
};

class CActivitySheet : public dorvane::DetailSheet<CActivityRecord> {
public:
    // The sheet "Service Order Activity" with its pages in tab order; Show runs it.
    CActivitySheet();

    CActivity1 m_activity1;
    CActivity2 m_activity2;
    CActivity3 m_activity3;
    CActivity4 m_activity4;
    CActivity5 m_activity5;
};
