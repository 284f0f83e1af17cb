// The read-only sheet of one service engineer (a board row of the employee
// views): the pages "Engineer" and "Skills".
#pragma once

#include "dialogs/detailpage.h"
#include "model/employeerecord.h"
#include "platform/afx/listctrl.h"

// "Engineer"
class CServiceEngineer : public dorvane::RecordPage<CEmployeeRecord> {
public:
    CServiceEngineer();
};

// "Skills": the code and name, and a list of the engineer's skills with
// their descriptions.
class CServiceEngineerSkills : public dorvane::RecordPage<CEmployeeRecord> {
public:
    CServiceEngineerSkills();

    void DoDataExchange(CDataExchange* pDX) override;
    // The skills text holds one record per skill, records separated by
    // 0x01, each {code, description} separated by 0x02; one row per record.
    // A field left empty stays in its place, so a skill without a
    // description shows an empty description.
    BOOL OnInitDialog() override;

    CListCtrl m_listSkills;

private:
    // The columns as wide as their texts, the list and the sheet as wide
    // as the columns.
    void ShowSkillsWhole();
};

class CEngineerSheet : public dorvane::DetailSheet<CEmployeeRecord> {
public:
    // The sheet "Service Engineers" with its pages in tab order; Show runs it.
    CEngineerSheet();

    CServiceEngineer m_serviceEngineer;
    CServiceEngineerSkills m_serviceEngineerSkills;
};
